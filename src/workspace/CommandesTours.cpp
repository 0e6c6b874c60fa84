/*
 * Registers what changes the laps of the current result: a handler for the new-lap event and three
 * commands, two shifts and a deletion. Each run fetches the lap object again from the workspace
 * and does nothing when there is none. The lap object makes the change and may return a row, which
 * becomes the current one in the lap grid. An Error thrown on the way is caught there and shown to
 * the user.
 */
#include "workspace/CommandesTours.h"

#include "core/ErrorHandler.h"
#include "model/competition/DataControls.h"
#include "model/results/cResDetDuree.h"
#include "model/results/cResultat.h"
#include "platform/Interaction.h"
#include "workspace/Workspace.h"

namespace qp::workspace
{

namespace
{

constexpr grid::Grille kTours = grid::Grille::DetailTours;

results::cResDetDuree *tours(Workspace &ws)
{
    results::cResultat *r = ws.resultat();
    return r ? r->cResDetail() : nullptr;
}

// The lap made current after a change, the grid given the focus.
void montrerTour(Workspace &ws, std::optional<int> row)
{
    competition::DataControls &d = ws.state().donnees();
    // Without a row the current cell stays where it was, but the grid still takes the focus.
    if (row)
        d.moveTo(kTours, *row, QStringLiteral("performance"));
    d.focus(kTours);
}

} // namespace

void ajouterCommandesTours(Workspace &ws)
{
    Commandes &c = ws.commandes();
    ws.setHandler(Evenement::AddResDetail, [&ws](EvenementArgs &args) {
        results::cResDetDuree *t = tours(ws);
        // A refused leaveRow stops here, before Add, so no lap is added while the row being edited
        // cannot be left.
        if (!t || !ws.state().donnees().leaveRow(kTours))
            return;
        try {
            montrerTour(ws, t->Add(args.fin));
        } catch (const Error &e) {
            TraiteErreur(ws.ui(), e);
        }
    });
    const auto decaler = [&ws](bool versLaFin) {
        results::cResDetDuree *t = tours(ws);
        if (!t)
            return;
        try {
            montrerTour(ws, t->DecaleTour(ws.state().donnees().currentRow(kTours), versLaFin));
        } catch (const Error &e) {
            TraiteErreur(ws.ui(), e);
        }
    };
    c.add(QStringLiteral("DecaleTourBas"), [decaler](const QVariantList &) { decaler(true); });
    c.add(QStringLiteral("DecaleTourHaut"), [decaler](const QVariantList &) { decaler(false); });
    // The current lap deleted: being typed, it is not written first.
    c.setGarde(QStringLiteral("DeleteTourDetail"),
               {LignesEnCours::Supprimees, [&ws] { return ws.ligneTapeeCourante(kTours); }});
    c.add(QStringLiteral("DeleteTourDetail"), [&ws](const QVariantList &) {
        results::cResDetDuree *t = tours(ws);
        // Read before the question and before dropRow, so Delete receives the row that was current
        // when the command started. A negative row ends the command without asking.
        const int row = ws.state().donnees().currentRow(kTours);
        if (!t || row < 0 ||
            ws.ui().message(QStringLiteral("Attention, cette fonctionnalité est destinée à supprimer un tour qui "
                                           "apparaît en double. Aucun décalage ne sera effectué.\r\nVoulez-vous "
                                           "continuer ?"),
                            Buttons::YesNo, Icon::Question, DefaultButton::First) != Answer::Yes)
            return;
        // The lap being typed goes with what was typed on it.
        for (const grid::Grille g : ws.ligneTapeeCourante(kTours))
            ws.state().donnees().dropRow(g);
        try {
            montrerTour(ws, t->Delete(row));
        } catch (const Error &e) {
            TraiteErreur(ws.ui(), e);
        }
    });
}

} // namespace qp::workspace
