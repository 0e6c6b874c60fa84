#include "workspace/CommandesResultats.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "model/competition/DataControls.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "model/teams/cResultatEq.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "rules/ClassementEkiden.h"
#include "rules/EditionResultats.h"
#include "rules/Numerotation.h"
#include "rules/QualifCourse.h"
#include "workspace/Workspace.h"

#include <algorithm>

namespace qp::workspace
{

namespace
{

const QString kQualification = QStringLiteral("Calcul des équipes et des athlètes qualifiés.");

bool confirmer(Interaction &ui, const QString &message)
{
    return ui.message(message + QStringLiteral("\r\nVoulez-vous continuer ?"), Buttons::YesNo, Icon::Question,
                      DefaultButton::First) == Answer::Yes;
}

// The results of the race last selected on a results node, read when the
// results page was shown (it is shown first when it was not).
results::PageResultatsInd *saisie(Workspace &ws)
{
    results::cResultat *r = ws.resultat();
    if (!r)
        return nullptr;
    if (!r->saisie())
        r->Affiche();
    return r->saisie();
}

// After a change of the rows: the new row current on the bib column, and the
// node's count follows.
void montrerResultat(Workspace &ws, std::optional<int> row)
{
    competition::DataControls &d = ws.state().donnees();
    if (row)
        d.moveTo(grid::Grille::Resultats, *row, QStringLiteral("dossard"));
    d.focus(grid::Grille::Resultats);
    if (results::cResultat *r = ws.resultat())
        ws.raise(Evenement::ResultatIndCountChanged, *r, -1);
}

// The qualification of the individual races among `courses`, all or none: a
// failure in one race undoes the races already done.
void qualifier(Workspace &ws, const QList<races::cCourse *> &courses, bool calculEquipes, bool modeTempsReel)
{
    Interaction &ui = ws.ui();
    QList<qint32> numeros;
    // Each race qualifies on its plain ranking, under its team results'
    // criteria in force.
    QList<rules::CriteresFiltreEquipe> criteres;
    // Each against its criteria in the order of its criteria grid.
    QList<rules::TriQualif> tris;
    // The legs of a relay qualify its teams, once for the event, as its team
    // results page lists them, against the criteria in the order of its
    // first leg's criteria grid.
    struct QualifEkiden {
        qint32 epreuve = 0;
        rules::CriteresFiltreEquipe criteres{};
        rules::TriQualif triCriteres{};
    };
    QList<QualifEkiden> epreuvesEkiden;
    for (races::cCourse *c : courses) {
        if (c->typeGestion() == TypeGestion::Individuel) {
            teams::cResultatEq &equipes = c->resultatEq();
            equipes.vue.noFiltre = std::nullopt;
            numeros << c->NoCourse();
            criteres << equipes.vue.criteres;
            tris << c->triQualif;
            continue;
        }
        const qint32 epreuve = c->epreuve().NoEpreuveCompetition();
        if (std::none_of(epreuvesEkiden.cbegin(), epreuvesEkiden.cend(),
                         [epreuve](const QualifEkiden &e) { return e.epreuve == epreuve; })) {
            if (auto *ek = dynamic_cast<ekiden::cEpreuveEk *>(&c->epreuve()))
                epreuvesEkiden.append(QualifEkiden{
                    .epreuve = epreuve, .criteres = ek->criteresResultats, .triCriteres = ek->triCriteresQualif()});
            else
                epreuvesEkiden.append(QualifEkiden{.epreuve = epreuve});
        }
    }
    AfficheMessageStatut(ui, kQualification, true);
    {
        const BusyProgress progression(ui, static_cast<int>(numeros.size()));
        Database &db = ws.state().db();
        Transaction t(db);
        for (qsizetype i = 0; i < numeros.size(); ++i) {
            rules::CalculQualif(db, numeros[i],
                                {.calculEquipes = calculEquipes,
                                 .modeTempsReel = modeTempsReel,
                                 .criteres = criteres.at(i),
                                 .triCriteres = tris.at(i)});
            ui.setProgress(static_cast<int>(i + 1));
        }
        for (const QualifEkiden &e : epreuvesEkiden)
            rules::GetQualifEquipeEkiden(db, e.epreuve, e.criteres, e.triCriteres);
        t.commit();
    }
    AfficheMessageStatut(ui, pret(), false);
}

QList<races::cCourse *> coursesDe(events::cEpreuve &e)
{
    const std::vector<races::cCourse *> courses = e.courses().items();
    return QList<races::cCourse *>(courses.begin(), courses.end());
}

// ModifWhenHc: the places after an entry's hors-concours flag changed in
// that grid: every race of the current event from the entry grids, the
// current race from the results grid, which stays on its row.
void ModifWhenHc(Workspace &ws, grid::Grille grille)
{
    if (grille == grid::Grille::EngagementListe || grille == grid::Grille::EngagementFiche) {
        events::cEpreuve *e = ws.epreuve();
        if (!e)
            return;
        for (races::cCourse *c : coursesDe(*e)) {
            if (c->typeGestion() != TypeGestion::Individuel)
                continue;
            // A race whose results were shown renumbers through them, so
            // that their grid follows.
            if (results::PageResultatsInd *s = c->resultat().saisie()) {
                s->RenumeroterApresHc(std::nullopt);
                continue;
            }
            try {
                results::informerNumerotation(
                    ws.ui(), rules::CalculerPlace(ws.state().db(), c->NoCourse(),
                                                  {.mode = rules::ModeNumerotation::ApresHc, .supprimerPodiums = true},
                                                  {.defined = c->PlageSaisieDefined(),
                                                   .active = c->PlageSaisieActive(),
                                                   .numero = c->NoPlageSaisieRes()}));
            } catch (const Error &err) {
                TraiteErreur(ws.ui(), err,
                             {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("CalculerPlace")});
            }
        }
    } else if (grille == grid::Grille::Resultats) {
        results::cResultat *r = ws.resultat();
        results::PageResultatsInd *s = r ? r->saisie() : nullptr;
        competition::DataControls &d = ws.state().donnees();
        if (!s || d.model(grid::Grille::Resultats) != &s->grille())
            return;
        const int row = d.currentRow(grid::Grille::Resultats);
        const std::optional<qint64> garder =
            row >= 0 && row < s->grille().rowCount() ? std::optional(s->noResultat(row)) : std::nullopt;
        const int at = s->RenumeroterApresHc(garder);
        if (at >= 0)
            d.moveTo(grid::Grille::Resultats, at);
    }
}

} // namespace

void ajouterCommandesResultats(Workspace &ws, std::function<bool()> modeTempsReel)
{
    Commandes &c = ws.commandes();
    Database &db = ws.state().db();

    ws.state().modifWhenHc = [&ws](grid::Grille grille) { ModifWhenHc(ws, grille); };
    // A hors-concours flag answered with O or N in an entries grid.
    QObject::connect(&ws.state().donnees(), &competition::DataControls::yesNoWritten, &ws,
                     [&ws](grid::Grille grille, int, const QString &field) {
                         if (field == QLatin1String("hc") && ws.state().modifWhenHc)
                             ws.state().modifWhenHc(grille);
                     });

    ws.setHandler(Evenement::AddResultatInd, [&ws](EvenementArgs &) {
        if (results::PageResultatsInd *s = saisie(ws)) {
            try {
                montrerResultat(ws, s->Nouveau());
            } catch (const Error &e) {
                s->signaler(e);
            }
        }
    });
    c.add(QStringLiteral("InsereResultat"), [&ws](const QVariantList &) {
        // The row being typed is written first, never lost with the insertion.
        if (results::PageResultatsInd *s = saisie(ws); s && ws.state().donnees().leaveRow(grid::Grille::Resultats)) {
            try {
                montrerResultat(ws, s->Inserer(ws.state().donnees().currentRow(grid::Grille::Resultats)));
            } catch (const Error &e) {
                s->signaler(e);
            }
        }
    });
    // The rows chosen deleted, or every row of the race, with their laps: the
    // row or lap being typed among them is not written first.
    const auto supprimees = [&ws] {
        return ws.lignesTapeesChoisies(grid::Grille::Resultats, grid::Grille::DetailTours);
    };
    c.setGarde(QStringLiteral("DeleteResultat"), {LignesEnCours::Supprimees, supprimees});
    c.setGarde(QStringLiteral("DeleteAllResultat"),
               {LignesEnCours::Supprimees, [&ws] {
                    QList<grid::Grille> toutes;
                    for (const grid::Grille g : {grid::Grille::Resultats, grid::Grille::DetailTours})
                        if (ws.state().donnees().typedRow(g) >= 0)
                            toutes << g;
                    return toutes;
                }});
    c.add(QStringLiteral("DeleteResultat"), [&ws, supprimees](const QVariantList &) {
        results::PageResultatsInd *s = saisie(ws);
        if (!s)
            return;
        if (!s->DemanderSuppression())
            return;
        competition::DataControls &d = ws.state().donnees();
        // The row being typed goes with what was typed.
        for (const grid::Grille g : supprimees())
            d.dropRow(g);
        // The current row is deleted when none is selected.
        QList<int> rows = d.selectedRows(grid::Grille::Resultats);
        if (rows.isEmpty() && d.currentRow(grid::Grille::Resultats) >= 0)
            d.setSelectedRows(grid::Grille::Resultats, rows = {d.currentRow(grid::Grille::Resultats)});
        {
            const BusyPointer sablier(ws.ui());
            s->SupprimerConfirme(rows);
        }
        // The results page is loaded again, whatever was deleted.
        ws.NodeClick(ws.resultat()->key);
    });
    c.add(QStringLiteral("DeleteAllResultat"), [&ws](const QVariantList &) {
        results::PageResultatsInd *s = saisie(ws);
        if (!s || !confirmer(ws.ui(), QStringLiteral("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA "
                                                     "COURSE (%1 résultats).")
                                          .arg(s->grille().rowCount())))
            return;
        ws.ui().setPointer(Pointer::Busy);
        for (const grid::Grille g : {grid::Grille::Resultats, grid::Grille::DetailTours})
            ws.state().donnees().dropRow(g);
        s->SupprimerTout();
        ws.ui().setPointer(Pointer::Default);
        montrerResultat(ws, std::nullopt);
    });
    c.add(QStringLiteral("EffacerTempsRes"), [&ws, &db](const QVariantList &) {
        results::PageResultatsInd *s = saisie(ws);
        if (!s || !confirmer(ws.ui(), QStringLiteral("Vous allez effacer tous les temps de la course.")))
            return;
        s->grille().revertRow();
        rules::EffaceTemps(db, s->contexte());
        s->rafraichir();
    });
    c.add(QStringLiteral("EffacerPlaceRes"), [&ws, &db](const QVariantList &) {
        results::PageResultatsInd *s = saisie(ws);
        if (!s || !confirmer(ws.ui(), QStringLiteral("Vous allez effacer toutes les places de la course.")))
            return;
        // A time being typed is written, not lost with the places.
        if (!ws.state().donnees().leaveRow(grid::Grille::Resultats))
            return;
        rules::EffacePlace(db, s->contexte().noCourse());
        s->rafraichir();
    });
    const auto decaler = [&ws](bool versLaFin) {
        results::PageResultatsInd *s = saisie(ws);
        competition::DataControls &d = ws.state().donnees();
        // A time being typed is written before the times move.
        if (!s || !d.leaveRow(grid::Grille::Resultats))
            return;
        // The row shifted from stays current.
        const int at = s->DecaleTemps(d.currentRow(grid::Grille::Resultats), versLaFin);
        if (at >= 0)
            d.moveTo(grid::Grille::Resultats, at);
    };
    c.add(QStringLiteral("DecaleTempsResBas"), [decaler](const QVariantList &) { decaler(true); });
    c.add(QStringLiteral("DecaleTempsResHaut"), [decaler](const QVariantList &) { decaler(false); });

    c.add(QStringLiteral("CalculNiveauCourse"), [&ws, modeTempsReel](const QVariantList &) {
        // A time being typed is written first, and given its level.
        if (results::PageResultatsInd *s = saisie(ws); s && ws.state().donnees().leaveRow(grid::Grille::Resultats))
            s->CalculNiveau(modeTempsReel && modeTempsReel());
    });
    c.add(QStringLiteral("CalculQualifCourse"), [&ws, modeTempsReel](const QVariantList &a) {
        if (races::cCourse *course = ws.course())
            qualifier(ws, {course}, a.value(0, true).toBool(), modeTempsReel && modeTempsReel());
    });
    c.add(QStringLiteral("CalculQualifEpreuve"), [&ws, modeTempsReel](const QVariantList &) {
        if (events::cEpreuve *e = ws.epreuve())
            qualifier(ws, coursesDe(*e), true, modeTempsReel && modeTempsReel());
    });
    c.add(QStringLiteral("CalculQualifCompet"), [&ws, modeTempsReel](const QVariantList &) {
        competition::cCompetition *compet = ws.competition();
        if (!compet)
            return;
        QList<races::cCourse *> courses;
        for (events::cEpreuve *e : compet->epreuves().items())
            courses << coursesDe(*e);
        qualifier(ws, courses, true, modeTempsReel && modeTempsReel());
    });
}

} // namespace qp::workspace
