/*
 * Tags deletion buttons with dynamic properties that the window's event filter reads at the press,
 * before any click.
 */
#include "workspace/ui/BoutonSuppression.h"

#include "grid/ui/GridView.h"

#include <QAbstractButton>

namespace qp::workspace
{

void marquerSuppression(QAbstractButton &bouton, const QString &commande)
{
    bouton.setProperty(kCommandeDeSuppression, commande);
    bouton.setProperty(grid::ui::kLaisseLaCellule, true);
}

void marquerSuppression(QAbstractButton &bouton, grid::Grille grille)
{
    // Stored as an int; CompetitionWindow::boutonRetenu casts it back.
    bouton.setProperty(kSupprimeLaLigne, static_cast<int>(grille));
    bouton.setProperty(grid::ui::kLaisseLaCellule, true);
}

} // namespace qp::workspace
