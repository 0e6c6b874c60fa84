#pragma once

#include "grid/Grille.h"

#include <QString>

class QAbstractButton;

namespace qp::workspace
{

// The properties of a page button that deletes rows: the workspace command
// its click starts (kCommandeDeSuppression), or the grid whose current row
// its own code deletes (kSupprimeLaLigne). A row being typed that the press
// deletes is not written first: what was typed goes with it; the other rows
// typed are written first, as for every other button of the window.
inline constexpr char kCommandeDeSuppression[] = "commandeDeSuppression";
inline constexpr char kSupprimeLaLigne[] = "supprimeLaLigne";

// Makes `bouton` such a button. Its click leaves the cell being typed in
// edit: the focus leaving it for the button ended the edit, and a refused
// text was told again before the deletion's question.
void marquerSuppression(QAbstractButton &bouton, const QString &commande);
void marquerSuppression(QAbstractButton &bouton, grid::Grille grille);

} // namespace qp::workspace
