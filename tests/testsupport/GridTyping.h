#pragma once

// Typing into a grid as a user does.

#include <QString>

namespace qp::grid::ui
{
class GridView;
}

namespace qp::test
{

// A value typed into the cell of `column` on the grid's current row: the
// first key opens the cell's editor, the rest is typed there, then Return.
void taperCellule(grid::ui::GridView &grille, int column, const QString &texte);

} // namespace qp::test
