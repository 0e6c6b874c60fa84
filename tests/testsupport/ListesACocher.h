#pragma once

// Ticking the rows of a list as a user does: a click on a row's box, Space
// on the current row, then the arrow keys.

#include <QPoint>
#include <QString>

class QAbstractItemView;
class QModelIndex;

namespace qp::test
{

// The centre of the row's check box, in the view's viewport.
QPoint caseACocher(const QAbstractItemView &vue, const QModelIndex &index);
// A click on the row's check box.
void cliquerCase(QAbstractItemView &vue, const QModelIndex &index);

// The last row ticked by a click on its box, then unticked; then Space on the
// row before it and Down. Each tick must change the row where it stands: the
// rows stay (no refill under the click), the current row stays where the
// keys put it. Answers what went wrong, "" when nothing. The view must show
// at least two rows with check boxes.
QString cocherSurPlace(QAbstractItemView &vue);

} // namespace qp::test
