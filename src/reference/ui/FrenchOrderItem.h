#pragma once

#include <QTreeWidgetItem>

namespace qp::reference::ui
{

// A line of a list in columns that sorts on the text of the column the list
// is sorted by, names in French order (Émile between Élodie and Eric,
// accents and case aside).
class FrenchOrderItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

} // namespace qp::reference::ui
