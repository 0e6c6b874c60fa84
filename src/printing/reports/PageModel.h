#pragma once

#include "printing/reports/ReportDesign.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace qp::reports
{

// How an item is drawn; items share their style through PageModel::styles.
struct ItemStyle {
    FontSpec font;
    QColor color = Qt::black;
    QColor fill;
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    int lineWidth = 15;       // twips
    bool barcodeText = false; // a bar code with its text under the bars

    bool operator==(const ItemStyle &) const = default;
};

struct PageItem {
    enum class Kind : quint8 { Text, PageNumber, Picture, Barcode, Line, Box };
    Kind kind = Kind::Text;
    QRect rect;   // twips, from the top-left corner of the paper
    QString text; // the text; a page number's pattern; a bar code's value
    int style = 0;
    int picture = -1; // into PageModel::pictures
};

struct Page {
    QList<PageItem> items;
};

// A laid-out report: what goes where on each page, in twips, ready for one
// painter to draw on a PDF writer, a printer or the screen.
class PageModel
{
public:
    QString name;     // of the design
    QString title{};  // of the print, when it gives one
    QSizeF paperSize; // twips
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ItemStyle> styles;
    QList<QImage> pictures;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The index of the style, added when new.
    int styleIndex(const ItemStyle &style);
    // The text an item shows on page `page` (0-based): {n} and {N} of a page
    // number become the page's number and the number of pages.
    QString itemText(int page, const PageItem &item) const;
    // The texts of a page from top to bottom, left to right (bar codes give
    // their value between asterisks).
    QStringList texts(int page) const;
};

} // namespace qp::reports
