#pragma once

// Typing into a grid as a user does.

#include <QString>
#include <optional>

namespace qp::grid::ui
{
class GridView;
}

namespace qp::test
{

// A value typed into the cell of `column` on the grid's current row: the
// first key opens the cell's editor, the rest is typed there, then `fin`
// ends the edit (none: the editor stays open).
void taperCellule(grid::ui::GridView &grille, int column, const QString &texte,
                  std::optional<Qt::Key> fin = Qt::Key_Return);

} // namespace qp::test
