/*
 * Places items from left to right and wraps them onto new lines. arrange() serves both sides of
 * the layout: heightForWidth() runs it without moving anything, setGeometry() runs it again to
 * place the items, so the height announced and the lines drawn follow the same rules. The items in
 * m_items belong to the layout until takeAt() gives one up.
 */
#include "reference/ui/FlowLayout.h"

#include <QHBoxLayout>
#include <QWidget>
#include <algorithm>

namespace qp::reference::ui
{

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_spacing(spacing) {}

FlowLayout::~FlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

void FlowLayout::addPair(QWidget *label, QWidget *field)
{
    // The pair lives in a widget of its own, so that it wraps as one.
    auto *pair = new QWidget;
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(field, 1);
    // Comes back through addItem() with the pair as a single item, and gives it a parent if the
    // layout has one.
    addWidget(pair);
}

int FlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

int FlowLayout::heightForWidth(int width) const
{
    // A height of 0 will do: arrange() reads only the origin and the width.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest single control: everything else wraps.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line when there is room for it.
    int width = 0;
    int height = 0;
    const int space = gap(QStyle::PM_LayoutHorizontalSpacing);
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // The gap counts only between items, not before the first.
        width += item->sizeHint().width() + (width > 0 ? space : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::gap(QStyle::PixelMetric metric) const
{
    if (m_spacing >= 0)
        return m_spacing;
    if (const QWidget *w = parentWidget())
        return w->style()->pixelMetric(metric, nullptr, w);
    return 6;
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int across = gap(QStyle::PM_LayoutHorizontalSpacing);
    const int down = gap(QStyle::PM_LayoutVerticalSpacing);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // A control never gets wider than the line, nor narrower than it may.
        const int width = std::clamp(item->sizeHint().width(), item->minimumSize().width(),
                                     std::max(area.width(), item->minimumSize().width()));
        // right() is one less than x + width, hence the + 1. In an area 100 wide with gaps of 10,
        // two items of 45 end exactly at 100 and share the line; a third wraps. The first item of
        // a line stays even when too wide, or it would leave an empty line above it.
        if (x > area.x() && x + width > area.right() + 1) {
            x = area.x();
            y += lineHeight + down;
            lineHeight = 0;
        }
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (apply)
            item->setGeometry(QRect(x, y, width, height));
        x += width + across;
        lineHeight = std::max(lineHeight, height);
    }
    // Counted from the top of rect, so both margins are in: 5 above, one line of 20 and 5 below
    // give 30.
    return y + lineHeight - rect.y() + m.bottom();
}

} // namespace qp::reference::ui
