#pragma once

#include <QPoint>
#include <functional>

class QTreeWidget;

namespace qp::workspace
{

class Workspace;

// A right-button release over a category list that has items opens the
// popup "Sélectionner tout" / "Déselectionner tout" for that list (`ouvrir`
// at the mouse position), after telling the workspace which list it is;
// nothing in a competition of the national cross challenge, whose
// authorised categories are fixed.
void popupSurListeCategories(Workspace &ws, QTreeWidget &liste, int index,
                             std::function<void(const QPoint &at)> ouvrir);

} // namespace qp::workspace
