/*
 * Gives items a shared style by index and works out the text each one shows. A page number's text
 * is final only once every page is in the model, since {N} is read from the current page count.
 */
#include "printing/reports/PageModel.h"

#include <algorithm>

namespace qp::reports
{

int PageModel::styleIndex(const ItemStyle &style)
{
    // Designs use a handful of styles: a linear search is the fastest here.
    for (qsizetype i = 0; i < styles.size(); ++i)
        if (styles.at(i) == style)
            return int(i);
    // Styles are only appended here, so the indexes already held by items stay valid.
    styles.append(style);
    return int(styles.size() - 1);
}

QString PageModel::itemText(int page, const PageItem &item) const
{
    if (item.kind == PageItem::Kind::PageNumber) {
        QString t = item.text;
        // The replacement is case-sensitive, which keeps {n} and {N} apart.
        t.replace(QLatin1String("{n}"), QString::number(page + 1));
        t.replace(QLatin1String("{N}"), QString::number(pageCount()));
        return t;
    }
    if (item.kind == PageItem::Kind::Barcode)
        return QLatin1Char('*') + item.text + QLatin1Char('*');
    return item.text;
}

QStringList PageModel::texts(int page) const
{
    QList<const PageItem *> items;
    for (const PageItem &item : pages.at(page).items)
        if (item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::PageNumber ||
            item.kind == PageItem::Kind::Barcode)
            items << &item;
    // Stable, so items with the same top and left keep the order they were added in.
    std::stable_sort(items.begin(), items.end(), [](const PageItem *a, const PageItem *b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem *item : items)
        out << itemText(page, *item);
    return out;
}

} // namespace qp::reports
