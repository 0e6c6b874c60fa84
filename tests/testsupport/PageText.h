#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qp::reports
{
class PageModel;
class ReportDesign;
} // namespace qp::reports

namespace qp::printing
{
class cImpression;
}

namespace qp::test
{

// The pages of a laid-out report as plain text, for golden files: one line
// per distinct top of the texts, each text at the column of its left edge
// (one column per 100 twips), a wrapped text on the lines it wraps to,
// *bold* and _italic_ marked, and "[...]" after a text that does not fit its
// box (cut on the right, or wrapped below its bottom). Pictures, lines and
// boxes are left out.
QString pageText(const reports::PageModel &pages);

// Compares `actual` with the golden file tests/data/<relative>. On a
// difference the actual text is written beside it as <relative>.actual
// (to look at, or to copy over the golden file once checked) and the
// answer names both files and the first line that differs; empty when equal.
QString compareGolden(const QString &actual, const QString &relative);

// The design laid out over the print database as the preparation left it.
std::optional<reports::PageModel> mettreEnPage(printing::cImpression &moteur, const reports::ReportDesign &etat);
// The text pdftotext reads back from the pages, written to <dossier>/etat.pdf.
QString textePdf(const QString &dossier, const reports::PageModel &pages);

} // namespace qp::test
