/*
 * Orders tree rows by names::compare() on the sorted column, or on column 0 outside a tree.
 */
#include "reference/ui/FrenchOrderItem.h"

#include "core/Names.h"

#include <QTreeWidget>

namespace qp::reference::ui
{

bool FrenchOrderItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return names::compare(text(column), other.text(column)) < 0;
}

} // namespace qp::reference::ui
