#include "model/races/EnregistrementCompetition.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "database/RowWriter.h"
#include "model/competition/PageCompetition.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/ChallengeNat.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/ReferenceAdapter.h"
#include "rules/Cascades.h"
#include "rules/ClassementEquipe.h"
#include "rules/ReglesEquipe.h"

#include <QSet>

namespace qp::races
{

using competition::cCompetition;
using competition::FormState;
using competition::PageCompetition;
using competition::WorkspaceState;

namespace
{

const QString kStatutClub = QStringLiteral("Modification du club des athlètes (club maître ou sous-section).");

// One cascade as it runs: its text in the status bar with the wait notice
// and the busy pointer, then "Prêt" and the default pointer once it has
// ended. A cascade that fails leaves its text (the error handler puts the
// pointer back).
class EnCascade
{
public:
    EnCascade(Interaction &ui, const QString &texte) : m_ui(ui)
    {
        m_ui.setPointer(Pointer::Busy);
        AfficheMessageStatut(m_ui, texte, true);
    }
    void fin() { AfficheMessageStatut(m_ui, QString(), false); }

private:
    Interaction &m_ui;
};

// Every team ranking of every race rebuilt under the new composition rules;
// entries typed "-" are counted again.
void UpdateMethodeCompositionEquipe(cCompetition &c)
{
    Database &db = c.state().db();
    const bool tempsReel = c.state().modeTempsReel();
    EnCascade cascade(c.state().ui(), QStringLiteral("Modification de la méthode de composition des équipes"));
    for (events::cEpreuve *e : c.epreuves().items()) {
        e->InitTypeEngage();
        for (const cCourse *course : e->courses().items()) {
            const qint32 no = course->NoCourse();
            rules::DeleteResEquipe(db, no, -1);
            rules::ClasserEquipes(db, no, {.modeTempsReel = tempsReel});
            rules::UpdateFiltre(db, rules::LireReglesEquipe(db, no, tempsReel));
        }
    }
    cascade.fin();
}

void cascadeClub(cCompetition &c, const rules::CompetitionRow &row)
{
    Database &db = c.state().db();
    Interaction &ui = c.state().ui();
    {
        EnCascade cascade(ui, kStatutClub);
        rules::UpdateClubAthletes(db, row.noCompetition, row.clubMaitre);
        cascade.fin();
    }
    // Ekiden teams are not club teams.
    if (c.state().isIndividuel()) {
        EnCascade cascade(ui, kStatutClub);
        if (row.clubMaitre)
            rules::MajEquipeClubMaitre(db, row.noCompetition);
        else
            rules::MajEquipeClubReel(db, row.noCompetition);
        cascade.fin();
    }
}

// What the cascades of a save found, shown once the write has ended.
struct ConstatsCascades {
    QList<Finding> performances; // values the new mask could not write
    QList<Finding> naissances;   // birth texts no category could be read from
};

// The row written and the cascades of the changed settings, in one write:
// performance texts, athletes' categories, athletes' clubs and club teams,
// team composition. The competition holds the new settings as each cascade
// reads them. One write rather than the row and each cascade committed on
// their own: a cascade that fails half-way would leave the stored
// performances, categories or teams at odds with the settings saved.
ConstatsCascades ecrire(cCompetition &c, const rules::CompetitionRow &avant, const rules::CompetitionRow &row,
                        const std::optional<schema::FieldValues> &lue)
{
    WorkspaceState &state = c.state();
    Database &db = state.db();
    Interaction &ui = state.ui();
    ConstatsCascades constats;
    Transaction t(db);
    // What the user changed since the page read the row, written only while
    // the row still holds what was read of it: a setting another workstation
    // saved meanwhile is never written over.
    const schema::RowKey cle = schema::rowKey(QStringLiteral("tCompetition"), avant.noCompetition);
    if (lue)
        schema::writeTyped(db, QStringLiteral("tCompetition"), competition::champs(row), competition::champs(avant),
                           cle, *lue);
    else
        schema::writeRow(db, QStringLiteral("tCompetition"), competition::champs(row), cle, {});

    if (row.formatPerf != avant.formatPerf) {
        c.param().formatPerf = row.formatPerf;
        EnCascade cascade(ui, QStringLiteral("Modification du format des performances."));
        constats.performances = rules::ConvertirFormatPerf(db, row.noCompetition, row.formatPerf);
        cascade.fin();
    }
    // The categories are those of the start date saved: computed at the
    // former one, a date moved into another season would leave every
    // athlete in the former season's category (a wrong result). A new date
    // alone moves only the athletes it gives another category; those whose
    // category the date does not change keep theirs, typed ones included.
    const reference::OptionsCategorie optionsCategorie{.nonOfficielPrioritaire = row.calculCategNOff,
                                                       .vx = row.categorieVx,
                                                       .mx = row.categorieMx,
                                                       .reference = row.debutCompetition};
    const reference::OptionsCategorieCalcul calcul{.calendrier = state.calendrierSaison(), .aujourdhui = state.today()};
    const bool optionsChangees = row.categorieVx != avant.categorieVx || row.categorieMx != avant.categorieMx ||
                                 row.calculCategNOff != avant.calculCategNOff;
    QSet<QString> deplaces;
    if (!optionsChangees && row.debutCompetition.isValid() && row.debutCompetition != avant.debutCompetition)
        deplaces = reference::AthletesChangeantDeCategorie(db, calcul, row.noCompetition, optionsCategorie,
                                                           avant.debutCompetition);
    if (optionsChangees || !deplaces.isEmpty()) {
        c.param().categorieVx = row.categorieVx;
        c.param().categorieMx = row.categorieMx;
        c.param().calculCategNOff = row.calculCategNOff;
        EnCascade cascade(ui, QStringLiteral("Modification de la catégorie des athlètes."));
        constats.naissances = reference::RecalculerCategories(db, calcul,
                                                              {.table = reference::TableAthletes::Athlete,
                                                               .noCompetition = row.noCompetition,
                                                               .competition = optionsCategorie,
                                                               .selection = optionsChangees ? nullptr : &deplaces});
        cascade.fin();
    }
    if (row.methodeCompositionEquipe != avant.methodeCompositionEquipe ||
        row.compositionAutoEquipe != avant.compositionAutoEquipe || row.clubMaitre != avant.clubMaitre) {
        if (row.clubMaitre != avant.clubMaitre) {
            c.param().clubMaitre = row.clubMaitre;
            cascadeClub(c, row);
        }
        c.param().methodeCompositionEquipe = row.methodeCompositionEquipe;
        c.param().compositionAutoEquipe = row.compositionAutoEquipe;
        UpdateMethodeCompositionEquipe(c);
    }
    t.commit();
    return constats;
}

// The competition's row, gone, written again from the page under a new
// number: the competition then has no athletes, teams or performances for
// the cascades to bring in line. The open competitions are loaded again with
// the new number in place of the old one: the tree kept under the old key
// held the events and races deleted with the competition, and the object
// keyed by the new number was found by none of its nodes.
bool ajouter(cCompetition &c, PageCompetition &page)
{
    WorkspaceState &state = c.state();
    Database &db = state.db();
    const rules::CompetitionRow avant = page.ligneLue().value_or(c.param());
    const rules::CompetitionRow row = page.lire(avant, state.today());
    const qint32 ancien = c.NoCompetition();
    qint32 nouveau = 0;
    {
        Transaction t(db);
        nouveau = static_cast<qint32>(
            schema::writeRow(db, QStringLiteral("tCompetition"), competition::champs(row), std::nullopt));
        t.commit();
    }
    AfficheMessageStatut(state.ui(), QStringLiteral("Prêt"), false);
    c.container().RefreshListeCompet(std::pair{ancien, nouveau});
    return true;
}

} // namespace

bool Update(cCompetition &c, PageCompetition &page)
{
    WorkspaceState &state = c.state();
    Database &db = state.db();
    Interaction &ui = state.ui();
    FormState &principal = page.principal();
    const QString challenge = QStringLiteral("cpteinchallengenat");
    try {
        if (const std::optional<Finding> refus = ControleParamCompetition(db, page, state.today())) {
            TraiteErreur(ui, messageError(refus->message));
            if (FormState *f = page.form(refus->field); f && f->field(refus->field).visible)
                f->focus(refus->field);
            return false;
        }

        // A competition another workstation deleted meanwhile is added again
        // with the page's values under a new number (no row found, a new one
        // is written).
        if (db.scalar(QStringLiteral("SELECT NoCompetition FROM tCompetition WHERE NoCompetition = ?"),
                      {c.NoCompetition()})
                .isNull())
            return ajouter(c, page);

        // The page's values over the row it read: what the user changed is
        // what differs. A row another workstation changed there since is told
        // before anything is written (the races split for the challenge
        // included).
        const rules::CompetitionRow avant = page.ligneLue().value_or(c.param());
        std::optional<schema::FieldValues> lue;
        if (page.saisieLue().lue()) {
            lue = page.saisieLue().ligne();
            schema::checkRow(
                db, QStringLiteral("tCompetition"), c.NoCompetition(),
                schema::asReadOf(schema::changedSinceRead(QStringLiteral("tCompetition"),
                                                          competition::champs(page.lire(avant, state.today())),
                                                          competition::champs(avant))
                                     .first,
                                 *lue));
        }

        bool recharger = false;
        const bool nouveau = principal.checked(challenge);
        if (nouveau && !c.CpteInChallengeNat()) {
            const ConformiteChallenge conformite = IsCoursesConformesChallengeNat(db, c.NoCompetition());
            if (!conformite.conformes()) {
                // A check that failed is shown, then the races found so far.
                if (conformite.echec)
                    TraiteErreur(ui, *conformite.echec);
                TraiteErreur(ui, messageError(kMessageCoursesNonConformes),
                             {.contexte = conformite.lignes.join(QString())});
                return false;
            }
            // Failed half-way, the races are read again: the sub-races made
            // before were rolled back.
            const IssueChallenge issue = ScinderCoursesChallengeNat(c, false, ui);
            recharger = issue.refresh;
            if (!issue.fait)
                principal.setChecked(challenge, false);
        } else if (!nouveau && c.CpteInChallengeNat()) {
            const IssueChallenge issue = ScinderCoursesChallengeNat(c, true, ui);
            recharger = issue.refresh;
            if (!issue.fait)
                principal.setChecked(challenge, true);
        }

        const rules::CompetitionRow param = c.param();
        const rules::CompetitionRow row = page.lire(avant, state.today());
        ConstatsCascades constats;
        try {
            constats = ecrire(c, avant, row, lue);
        } catch (...) {
            // Nothing was written: the competition keeps its settings.
            c.param() = param;
            throw;
        }
        AfficheMessageStatut(ui, QStringLiteral("Prêt"), false);
        // Each value the new mask refused, now that the write has ended.
        for (qsizetype i = 0; i < constats.performances.size(); ++i)
            TraiteErreur(ui, messageError(1013));
        reference::AfficherNaissancesIllisibles(ui, constats.naissances);

        // The row as stored: what another workstation saved in the fields
        // left alone here is the competition's too.
        const std::optional<rules::CompetitionRow> stockee = rules::GetParamCompetition(db, c.NoCompetition());
        c.param() = stockee.value_or(row);
        c.container().ArbreElt().setText(c.key(), c.param().nomCompetition);
        // The page keeps what was typed ("1/3/2025" stays as typed); what
        // the next save compares with is the row as stored, read again.
        page.saisieLue().relire([&] {
            page.afficher(c.NomCompetition(), stockee, state.typeGestion, false,
                          schema::readRow(db, QStringLiteral("tCompetition"), c.NoCompetition()));
        });
        if (recharger)
            c.container().RefreshListeCompet();
        return true;
    } catch (const Error &e) {
        if (const std::optional<schema::RowCollision> collision = schema::collisionOf(e)) {
            // Told once: what changed, the page showing the row as it now
            // stands with what was typed kept over it, to be saved again.
            AfficheMessageStatut(ui, QStringLiteral("Prêt"), false);
            const Error dit = page.saisieLue().reprendre(
                e, *collision, QStringLiteral("Compétition « %1 »").arg(c.NomCompetition()), true, [&] {
                    page.afficher(c.NomCompetition(), rules::GetParamCompetition(db, c.NoCompetition()),
                                  state.typeGestion, false,
                                  schema::readRow(db, QStringLiteral("tCompetition"), c.NoCompetition()));
                });
            TraiteErreur(ui, dit);
            if (collision->deleted())
                c.container().RefreshListeCompet();
            return false;
        }
        // The status bar keeps the text of what failed.
        TraiteErreur(ui, e);
        return false;
    }
}

} // namespace qp::races
