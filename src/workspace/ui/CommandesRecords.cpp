#include "workspace/ui/CommandesRecords.h"

#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/StatusMessage.h"
#include "grid/GridModel.h"
#include "model/competition/DataControls.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "rules/DetectionRecords.h"
#include "workspace/Workspace.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/PageResultatsEkiden.h"

#include <QPointer>
#include <memory>

namespace qp::workspace
{

namespace
{

// Detects the records of the competition (of one race), then shows what the
// detection could not read; a failure is shown once the work is rolled back.
bool detecter(Workspace &ws, qint32 noCompetition, qint32 noCourse)
{
    competition::WorkspaceState &etat = ws.state();
    Interaction &ui = ws.ui();
    AfficheMessageStatut(ui, QStringLiteral("Détection des records en cours."), true);
    ui.setPointer(Pointer::Busy);
    std::optional<Error> echec;
    rules::BilanDetection bilan;
    try {
        bilan = rules::DetecterRecords(etat.db(), {.noCompetition = noCompetition,
                                                   .noCourse = noCourse,
                                                   .calendrier = etat.calendrierSaison(),
                                                   .aujourdhui = etat.today()});
    } catch (const Error &e) {
        echec = e;
    }
    ui.setPointer(Pointer::Default);
    AfficheMessageStatut(ui, QString(), false);
    if (echec) {
        TraiteErreur(ui, *echec);
        return false;
    }
    for (const Finding &f : bilan.constats)
        TraiteErreur(ui, messageError(f.message, QStringLiteral("DetecterRecords")), {.contexte = f.context});
    return true;
}

const QString kPasDePerformance =
    QStringLiteral("Ce résultat n'a pas de performance : il ne peut pas être ajouté aux records.");

} // namespace

void ajouterCommandesRecords(Workspace &ws, QWidget *parent)
{
    auto fenetre = std::make_shared<QPointer<FenetreGestionRecord>>();
    const auto ouvrir = [&ws, parent, fenetre](const FenetreGestionRecord::Ouverture &o) {
        if (!*fenetre) {
            *fenetre = new FenetreGestionRecord(
                ws.state().db(), ws.ui(), [&ws] { return ws.competitions(); }, parent);
            // Its rows are the open competitions': it closes with them.
            QObject::connect(&ws, &Workspace::openChanged, *fenetre, [f = *fenetre](bool ouvert) {
                if (!ouvert && f)
                    f->close();
            });
        }
        (*fenetre)->InitForm(o);
    };
    Commandes &c = ws.commandes();
    c.add(QStringLiteral("GestionRecordCompet"), [&ws, ouvrir](const QVariantList &args) {
        competition::cCompetition *compet = ws.competition();
        if (!compet)
            return;
        if (args.value(0).toBool() && !detecter(ws, compet->NoCompetition(), 0))
            return;
        ouvrir({.titre = compet->NomCompetition(), .noCompetition = compet->NoCompetition()});
    });
    c.add(QStringLiteral("GestionRecordCourse"), [&ws, ouvrir](const QVariantList &args) {
        races::cCourse *course = ws.course();
        if (!course)
            return;
        const qint32 noCompetition = course->competition().NoCompetition();
        if (args.value(0).toBool() && !detecter(ws, noCompetition, course->NoCourse()))
            return;
        ouvrir({.titre = course->NomCourse(),
                .noCompetition = noCompetition,
                .vent = true,
                .noEpreuve = course->NoCourse()});
    });
    c.add(QStringLiteral("AjoutRecordResInd"), [&ws, ouvrir](const QVariantList &) {
        results::cResultat *resultat = ws.resultat();
        competition::DataControls &donnees = ws.state().donnees();
        grid::GridModel *modele = donnees.model(grid::Grille::Resultats);
        if (!resultat || !modele || !donnees.leaveRow(grid::Grille::Resultats))
            return;
        const int ligne = donnees.currentRow(grid::Grille::Resultats);
        const QVariant noResultat = modele->value(ligne, QStringLiteral("noresultat"));
        if (ligne < 0 || noResultat.isNull())
            return;
        try {
            // Only a runner's performance can be a record: a DNF, DQ, DNS or
            // NM, a row without time or without bib would be stored as a
            // record candidate of no performance (a wrong result); so would
            // a team without time below. The row must still be the runner
            // and time the grid shows: another workstation's change there is
            // told, the row shown as it stands and no window opened on it.
            if (!rules::MarquerRecordResultat(ws.state().db(), noResultat,
                                              modele->recordOf(ligne, QStringLiteral("tResultat")))) {
                ws.ui().message(kPasDePerformance, Buttons::Ok, Icon::Information);
                return;
            }
        } catch (const Error &e) {
            if (schema::collisionOf(e) && !modele->refreshRow(modele->key(ligne)))
                if (results::PageResultatsInd *s = resultat->saisie())
                    s->rafraichir();
            TraiteErreur(ws.ui(), e);
            return;
        }
        modele->refreshRow(modele->key(ligne));
        races::cCourse &course = resultat->Parent();
        ouvrir({.titre = course.NomCourse(),
                .noCompetition = course.competition().NoCompetition(),
                .noEpreuve = course.NoCourse(),
                .noResultat = noResultat.toInt()});
    });
    // The current team of the Ekiden team results marked as a record.
    c.add(QStringLiteral("AjoutRecordResEq"), [&ws, parent, ouvrir](const QVariantList &) {
        events::cEpreuve *epreuve = ws.epreuve();
        auto *page = parent ? parent->findChild<PageResultatsEkiden *>() : nullptr;
        if (!epreuve || !page || ws.typeGestion() != TypeGestion::Ekiden)
            return;
        const std::optional<qint32> noEngagement = page->engagementCourant();
        if (!noEngagement)
            return;
        try {
            if (!rules::MarquerRecordEngagement(ws.state().db(), *noEngagement)) {
                ws.ui().message(kPasDePerformance, Buttons::Ok, Icon::Information);
                return;
            }
        } catch (const Error &e) {
            TraiteErreur(ws.ui(), e);
            return;
        }
        page->relireCourant();
        ouvrir({.titre = epreuve->NomEpreuve(),
                .noCompetition = epreuve->competition().NoCompetition(),
                .noEpreuve = epreuve->NoEpreuveCompetition(),
                .noEngagement = *noEngagement});
    });
}

} // namespace qp::workspace
