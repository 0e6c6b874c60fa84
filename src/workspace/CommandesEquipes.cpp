/*
 * Registers the commands that add and delete teams of the current competition. Both do nothing
 * without a competition, and both raise EquipeCountChanged once the model has changed, so that
 * listeners see the new count. Deletion also sets a guard, which names the grid whose typed row is
 * about to be deleted and need not be written first.
 */
#include "workspace/CommandesEquipes.h"

#include "model/competition/DataControls.h"
#include "model/competition/cCompetition.h"
#include "model/teams/cEquipe.h"
#include "platform/Interaction.h"
#include "workspace/Workspace.h"

namespace qp::workspace
{

void ajouterCommandesEquipes(Workspace &ws)
{
    ws.commandes().add(QStringLiteral("AddEquipe"), [&ws](const QVariantList &) {
        if (competition::cCompetition *c = ws.competition()) {
            c->equipe().Add();
            ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
        }
    });
    // The teams chosen deleted: the one being typed among them is not
    // written first.
    ws.commandes().setGarde(QStringLiteral("DeleteEquipe"), {LignesEnCours::Supprimees, [&ws] {
                                                                 return ws.lignesTapeesChoisies(grid::Grille::Equipes);
                                                             }});
    ws.commandes().add(QStringLiteral("DeleteEquipe"), [&ws](const QVariantList &) {
        competition::cCompetition *c = ws.competition();
        if (!c)
            return;
        teams::cEquipe &equipe = c->equipe();
        // The rows are read once, before the question, so the athlete count, the warning and the
        // deletion all work on the same teams.
        const QList<int> rows = equipe.lignesChoisies();
        if (rows.isEmpty())
            return;
        QString message = QStringLiteral("Vous allez supprimer les équipes sélectionnées.");
        if (equipe.GetNbAthlete(rows) > 0)
            message += QStringLiteral("\r\nDes athlètes sont rattachés à ces équipes.");
        message += QStringLiteral("\r\nVoulez-vous continuer ?");
        if (ws.ui().message(message, Buttons::YesNo, Icon::Question, DefaultButton::First) != Answer::Yes)
            return;
        // The team being typed goes with what was typed.
        for (const grid::Grille g : ws.lignesTapeesChoisies(grid::Grille::Equipes))
            ws.state().donnees().dropRow(g);
        // Runs after the typed row is dropped, so no pending edit is left on a team that no longer
        // exists.
        equipe.Delete(rows);
        ws.raise(Evenement::EquipeCountChanged, equipe, -1);
    });
}

} // namespace qp::workspace
