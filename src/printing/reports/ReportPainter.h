#pragma once

#include "printing/reports/PageModel.h"

#include <QFont>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace qp::reports
{

// The font of a report object, in points: the same for the layout's
// measures and for the drawing.
QFont fontOf(const FontSpec &spec);

// Called after each page is drawn (pages done, number of pages); answering
// false stops the writing.
using PageProgress = std::function<bool(int done, int count)>;

// The one painter of the reports: the same drawing for the PDF file, the
// printer and the screen.
class ReportPainter
{
public:
    explicit ReportPainter(const PageModel &model) : m_model(model) {}

    // Draws a page with the paper's top-left corner at the painter's origin,
    // on a device of `dpiX` by `dpiY` dots per inch.
    void paintPage(QPainter &painter, int page, double dpiX, double dpiY) const;

    // Every page on a paged device (a PDF writer, a printer) set to the
    // design's paper and full-page coordinates. False when stopped; throws
    // qp::Error when the device cannot be drawn on.
    bool paintAll(QPagedPaintDevice &device, const PageProgress &progress = {}) const;

    // Writes the pages as a PDF file. The file appears only complete: when
    // stopped (false) or failing (qp::Error naming the file) nothing is left
    // at `path`, and a file already there stays as it was.
    bool writePdf(const QString &path, const PageProgress &progress = {}) const;

private:
    const PageModel &m_model;
};

} // namespace qp::reports
