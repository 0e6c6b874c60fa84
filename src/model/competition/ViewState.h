#pragma once

#include <QString>
#include <QStringList>

namespace qp::competition
{

// What a page shows in a drop-down list: its items and the selected one
// (-1: none). The page renders it; the object fills it.
struct ComboState {
    QStringList items;
    int currentIndex = -1;

    QString currentText() const { return currentIndex >= 0 ? items.value(currentIndex) : QString(); }
    bool operator==(const ComboState &) const = default;
};

} // namespace qp::competition
