#include "workspace/CommandesReseau.h"

#include "core/ErrorHandler.h"

#include "model/competition/WorkspaceState.h"
#include "model/events/cEpreuve.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "workspace/Workspace.h"

namespace qp::workspace
{

namespace
{

using Action = std::function<void(events::cEpreuve &, const events::LigneReseau &)>;

// Runs the action on the current event's selected line of the ranges list.
Commandes::Run surLigne(Workspace &ws, Action action)
{
    return [&ws, action = std::move(action)](const QVariantList &) {
        events::cEpreuve *e = ws.epreuve();
        if (!e)
            return;
        // A copy: the action refills the list.
        const events::LigneReseau *ligne = e->listeReseau().ligneSelectionnee();
        if (!ligne)
            return;
        const events::LigneReseau copie = *ligne;
        action(*e, copie);
    };
}

} // namespace

std::optional<std::map<QString, EtatItem>> etatsPopupReseau(Workspace &ws)
{
    events::cEpreuve *e = ws.epreuve();
    if (!e)
        return std::nullopt;
    const events::LigneReseau *ligne = e->listeReseau().ligneSelectionnee();
    if (!ligne)
        return std::nullopt;
    LigneReseau etat;
    etat.key = ligne->key;
    etat.poste = ligne->poste;
    etat.plage = ligne->noPlageResultat;
    etat.cloturee = ligne->cloturee;
    etat.plageDejaDefinie = e->IsReseauPlageAlreadyDefined(*ligne);
    if (ligne->type() == events::TypeLigneReseau::PlageResultat && !ligne->noPlageResultat.isEmpty()) {
        try {
            etat.resultatsDansPlage = e->gestionReseau().resultatsDansPlage(
                ligne->keybdd.toInt(), static_cast<qint16>(ligne->noPlageResultat.toInt()));
        } catch (const Error &err) {
            // Told in the error dialog; the deletion offered then checks the
            // range's results again before it deletes anything.
            TraiteErreur(
                ws.ui(), err,
                {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("IsCourseHaveResultatIndivForPlage")});
            etat.resultatsDansPlage = false;
        }
    }
    return popupReseau(etat, ws.state().nomPoste());
}

void RafraichirReseau(Workspace &ws)
{
    events::cEpreuve *e = ws.epreuve();
    if (!e)
        return;
    try {
        e->RefreshParamReseau();
    } catch (const Error &) {
        // Another workstation holds the file: the next tick reads again.
    }
}

void ajouterCommandesReseau(Workspace &ws)
{
    Commandes &c = ws.commandes();
    c.add(QStringLiteral("AddPlageGestionReseau"),
          surLigne(ws, [](events::cEpreuve &e, const events::LigneReseau &l) { e.AddReseauPlageSaisie(l, 0); }));
    c.add(QStringLiteral("ModifyPlageGestionReseau"),
          surLigne(ws, [](events::cEpreuve &e, const events::LigneReseau &l) {
              if (l.estPlage())
                  e.AddReseauPlageSaisie(l, l.numero());
          }));
    c.add(QStringLiteral("DeletePlageGestionReseau"),
          surLigne(ws, [](events::cEpreuve &e, const events::LigneReseau &l) { e.DeleteReseauPlageSaisie(l); }));
    c.add(QStringLiteral("UsePlageResultatGestionReseau"),
          surLigne(ws, [](events::cEpreuve &e, const events::LigneReseau &l) { e.UseReseauPlageResultat(l); }));
    c.add(QStringLiteral("FreePlageResultatGestionReseau"),
          surLigne(ws, [](events::cEpreuve &e, const events::LigneReseau &l) { e.FreeReseauPlageResultat(l); }));
    c.add(QStringLiteral("CloturePlageResultatGestionReseau"),
          surLigne(ws, [](events::cEpreuve &e, const events::LigneReseau &l) { e.ClotureReseauPlageResultat(l); }));
    c.add(QStringLiteral("OpenPlageResultatGestionReseau"),
          surLigne(ws, [&ws](events::cEpreuve &e, const events::LigneReseau &l) {
              if (ws.ui().message(QStringLiteral("Vous allez effacer toutes les places de la course.\r\n"
                                                 "Voulez-vous continuer ?"),
                                  Buttons::YesNo, Icon::Question) != Answer::Yes)
                  return;
              // The places go in the same transaction as the reopening, and
              // only when it succeeds: erased after a refused reopening (the
              // range gone, or reopened meanwhile elsewhere), the places of
              // the race, typed ones too, would be lost for nothing.
              e.OpenReseauPlageResultat(l);
          }));
}

} // namespace qp::workspace
