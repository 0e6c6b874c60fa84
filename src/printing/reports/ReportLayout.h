#pragma once

#include "printing/reports/PageModel.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QImage;

namespace qp::reports
{

class ReportData;
class ReportDesign;

// The report pictures of the parameters: each a file path, or " " (the
// settings store's mark of a missing value) for none.
struct ReportPictures {
    QString gauche; // ImgEtatg, left heading picture
    QString droite; // ImgEtatd, right heading picture
    QString pied;   // ImgEtatp, foot picture
};

struct LayoutOptions {
    ReportPictures pictures;
    // Called as rows are laid out (done, total); answering false stops the
    // layout, which then gives no pages.
    std::function<bool(qsizetype done, qsizetype total)> progress;
};

// The device texts are measured on: 1440 dots per inch, a dot per twip.
const QImage &twipDevice();

struct FontSpec;
// The width in twips a one-line text takes in the font, as laid out.
int textWidth(const FontSpec &font, const QString &text);

// The lines a text prints on in a box `width` twips wide, as the layout
// measures them and the painter draws them: the text's own line breaks and,
// when it wraps, a break at a blank or after a hyphen where a line is full,
// inside a word only where the word alone is wider than the box.
QStringList textLines(const FontSpec &font, const QString &text, int width, bool wrap);
// The height in twips of `lines` lines of the font.
int linesHeight(const FontSpec &font, qsizetype lines);
// Whether the text prints whole in a box of that size: every line as wide
// as the box at most, and all lines as tall.
bool textFits(const FontSpec &font, const QString &text, const QSize &box, bool wrap);
// The font a shrinking text prints in: its own size when the text fits its
// box, else the largest size, by half points, at which it fits (wrapped,
// with no word cut), down to kSmallestShrunkPoints.
FontSpec fittedFont(const FontSpec &font, const QString &text, const QSize &box, bool wrap);
inline constexpr double kSmallestShrunkPoints = 5;

// Lays the design out over the data: bands, groups, page breaks, label
// grids and subreports become positioned items on pages. Checks the design
// against the data first (ReportDesign::Verify). Nothing when stopped.
std::optional<PageModel> layoutReport(const ReportDesign &design, const ReportData &data,
                                      const LayoutOptions &options = {});

} // namespace qp::reports
