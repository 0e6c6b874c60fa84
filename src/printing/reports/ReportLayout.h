#pragma once

#include "printing/reports/PageModel.h"

#include <QString>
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

// Lays the design out over the data: bands, groups, page breaks, label
// grids and subreports become positioned items on pages. Checks the design
// against the data first (ReportDesign::Verify). Nothing when stopped.
std::optional<PageModel> layoutReport(const ReportDesign &design, const ReportData &data,
                                      const LayoutOptions &options = {});

} // namespace qp::reports
