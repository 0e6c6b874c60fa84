#pragma once

// The typing-help list of a data grid, on real widgets: the placement rule
// lives in src/core (ListeSurGrille.h).

class QAbstractItemView;
class QTableView;
class QWidget;

namespace qp::shell
{

// Places the list just under the grid's current cell, inside the list's own
// parent, `largeurCaracteres` characters wide, and raises it. Nothing
// happens while the grid has no current cell.
void positionnerListeSurGrille(QTableView *grid, QWidget *list, int largeurCaracteres);

// Ends the grid's cell edit (the typed value is kept), selects the list's
// first item and gives the list the focus.
void reinitialiserCombo(QAbstractItemView *list, QAbstractItemView *grid);

} // namespace qp::shell
