/*
 * Gives the event its Ekiden form: the engagement is a team entry, and athletes and bibs are
 * looked up among its legs. Lookups go to the rules functions with this event's number, while the
 * deletions and the entry from a list also keep the grids in step with the database. A deletion
 * gets back the entries deleted, kept and changed elsewhere, and from these decides what the grid
 * drops, reads again or leaves. The entry from a list needs noEngagementRelais set beforehand and
 * writes one leg per ticked person, each in its own transaction.
 */
#include "model/ekiden/cEpreuveEk.h"

#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"
#include "grid/GridModel.h"
#include "model/athletes/ConstatsAthlete.h"
#include "model/athletes/Contextes.h"
#include "model/competition/DataControls.h"
#include "model/competition/Pages.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/EngageFromList.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/ReferenceAdapter.h"
#include "rules/Dossards.h"
#include "rules/RelaisEkiden.h"
#include "rules/RequetesRecord.h"

namespace qp::ekiden
{

// The names are looked up in the schema on the first call and kept in a static object, so the
// reference returned stays valid between calls.
const events::TablesEpreuve &cEpreuveEk::tablesEk()
{
    static const events::TablesEpreuve t{
        schema::table(QStringLiteral("tEpreuveCompetitionEk")).name,
        schema::table(QStringLiteral("tEngagementEkiden")).name,
        schema::field(QStringLiteral("tCourse"), QStringLiteral("noepreuvecompetitionek")).name};
    return t;
}

void cEpreuveEk::SetNomResultat()
{
    competition::NodeTree &tree = state().tree();
    if (tree.contains(KeyResultatEkiden()))
        tree.setText(KeyResultatEkiden(), QStringLiteral("Résultats : ") + NomEpreuve());
}

std::optional<SqlStatement> cEpreuveEk::GetRequeteRecord(const rules::OptionsRequeteRecord &options) const
{
    return rules::RequeteRecordEkiden(options, NoEpreuveCompetition());
}

std::optional<SqlStatement> cEpreuveEk::GetRequeteResForRecord(qint32 noCompetition) const
{
    return rules::RequeteResForRecordEkiden(noCompetition, NoEpreuveCompetition());
}

std::optional<SqlStatement> cEpreuveEk::GetReqEpreuveRecord(qint32 noCompetition) const
{
    return rules::RequeteEpreuveRecordEkiden(noCompetition, NoEpreuveCompetition());
}

bool cEpreuveEk::IsDossardUnique(const QVariant &dossard, qint32 noEngagement) const
{
    // With dossardUnique set, the competition's number widens the search to the whole competition;
    // otherwise 0 is passed and the search stays within this event.
    const competition::cCompetition &c = competition();
    return rules::IsDossardRelaisUnique(state().db(), NoEpreuveCompetition(),
                                        c.param().dossardUnique ? c.NoCompetition() : 0, dossard, noEngagement);
}

QList<events::LigneResultatAthlete> cEpreuveEk::GetReqResFromAthlete(qint32 noAthlete) const
{
    // Races are joined through the event and not through the result, so an athlete with one leg
    // and one result in an event of three races gives three rows, each with the race as nocoursec
    // and the result's race as nocourser. The left join on tResultat keeps an athlete who has no
    // result yet, with null place and performance.
    const QList<QVariantMap> rows = state().db().rows(
        QStringLiteral("SELECT DISTINCT P.nomepreuve, C.nomcourse, C.nocourse AS nocoursec, R.place, "
                       "R.performanceind AS performance, R.nocourse AS nocourser, Q.nomequipe, Q.indiceequipe, "
                       "C.ordreedit FROM tEpreuveCompetitionEk P "
                       "INNER JOIN tCourse C ON C.noepreuvecompetitionek = P.noepreuvecompetition "
                       "INNER JOIN tEngagementEkiden E ON E.noepreuvecompetition = P.noepreuvecompetition "
                       "LEFT JOIN tEquipe Q ON Q.noequipe = E.noequipe "
                       "LEFT JOIN tCompositionRelais CR ON CR.noengagement = E.noengagement "
                       "LEFT JOIN tResultat R ON R.nocompositionrelais = CR.nocompositionrelais "
                       "WHERE P.noepreuvecompetition = ? AND CR.noathlete = ? "
                       "ORDER BY C.ordreedit, C.nocourse, R.nocourse"),
        {NoEpreuveCompetition(), noAthlete});
    return events::LigneResultatAthlete::fromRows(rows);
}

QString cEpreuveEk::TestUniciteDossard() const
{
    return rules::TestUniciteDossardEkiden(state().db(), NoEpreuveCompetition(), NomEpreuve());
}

bool cEpreuveEk::IsAthleteEngager(const QVariant &noAthlete, const QVariant &excluded) const
{
    return rules::IsAthleteRelais(state().db(), NoEpreuveCompetition(), noAthlete,
                                  excluded.isNull() ? 0 : excluded.toInt());
}

qint32 cEpreuveEk::GetEngagement(const QVariant &value, events::CleEngagement cle, qint32 noEpreuve) const
{
    // Dossard is the fallback: a key kind other than NoLicence and NoAthlete is searched as a bib.
    rules::CleRelais c = rules::CleRelais::Dossard;
    if (cle == events::CleEngagement::NoLicence)
        c = rules::CleRelais::NoLicence;
    else if (cle == events::CleEngagement::NoAthlete)
        c = rules::CleRelais::NoAthlete;
    // A noEpreuve of 0 stands for this event, and a result of 0 means nothing was found.
    return rules::RelaisDe(state().db(), noEpreuve != 0 ? noEpreuve : NoEpreuveCompetition(), c, value).value_or(0);
}

void cEpreuveEk::RefreshEngagement(qint32 selected, bool)
{
    competition::DataControls &donnees = state().donnees();
    grid::GridModel *m = donnees.model(grid::Grille::EngagementEkiden);
    if (!m)
        return;
    // A selected of 0 reloads without a row to look for. When the reload finds no row, the first
    // one is taken if the grid has any; on an empty grid the value is passed on as it came.
    int row = m->reload(selected != 0 ? QVariant(selected) : QVariant());
    if (row < 0 && m->rowCount() > 0)
        row = 0;
    donnees.moveTo(grid::Grille::EngagementEkiden, row);
}

// With several set, the selected rows are deleted as far as the rules allow; otherwise the current
// row alone. The refusals are thrown as errors so that they reach the one handler at the end,
// after the grid has been brought up to date where something changed.
void cEpreuveEk::DeleteEngagement(bool several)
{
    competition::WorkspaceState &s = state();
    competition::DataControls &donnees = s.donnees();
    grid::GridModel *m = donnees.model(grid::Grille::EngagementEkiden);
    if (!m)
        return;
    try {
        if (several) {
            QList<qint32> engagements;
            QHash<qint32, schema::FieldValues> lus;
            // Rows without a key are not in the database yet and are passed over. The values the
            // grid read are kept by key, so that the rules can tell an entry changed elsewhere
            // since.
            for (const int row : donnees.selectedRows(grid::Grille::EngagementEkiden))
                if (const QVariant cle = m->key(row); !cle.isNull()) {
                    engagements << cle.toInt();
                    lus.insert(cle.toInt(), m->recordOf(row, QStringLiteral("tEngagementEkiden")));
                }
            // The team entry being typed, or the one whose leg is.
            const int courante = donnees.currentRow(grid::Grille::EngagementEkiden);
            // Keys are taken before the deletion because row numbers shift once rows leave the
            // grid. A leg being typed belongs to the current entry, so that entry's key stands for
            // it.
            const int tapee = donnees.typedRow(grid::Grille::EngagementEkiden);
            const QVariant cleTapee = tapee >= 0 ? m->key(tapee) : QVariant();
            const QVariant cleCourante = courante >= 0 ? m->key(courante) : QVariant();
            const QVariant cleRelaisTape =
                donnees.typedRow(grid::Grille::CompositionRelais) >= 0 ? cleCourante : QVariant();
            // Those with a leg result stay, without a word; one another
            // workstation changed since stays and is told, the others go.
            const rules::SuppressionEngagementsEkiden bilan =
                rules::SupprimerEngagementsEkiden(s.db(), engagements, lus);
            // A null key, meaning nothing is being typed, never counts as kept.
            const auto garde = [&bilan](const QVariant &cle) {
                return !cle.isNull() && (bilan.gardes.contains(cle.toInt()) || bilan.changees.contains(cle.toInt()));
            };
            // With entries 4, 7 and 9 selected, 7 being typed and holding a leg result, the lists
            // come back as 4 and 9 deleted and 7 kept: rows 4 and 9 are forgotten and 7 keeps its
            // typing.
            if (garde(cleTapee) || garde(cleRelaisTape)) {
                // One being typed among them stays as typed, as when it alone
                // is refused: the others leave the grid, which is not read
                // again (that dropped what was typed without a word); those
                // changed elsewhere show as they now stand.
                QList<QVariant> parties;
                for (const qint32 no : bilan.supprimes)
                    parties << no;
                m->forgetRows(parties);
                for (const qint32 no : bilan.changees)
                    m->refreshRow(no);
                // The current entry may be among those deleted; its key is then not found and the
                // typed entry becomes current. When it is a leg that is being typed, its entry is
                // the current one and was kept, so it is found.
                const int ligne = m->rowOfKey(cleCourante);
                donnees.moveTo(grid::Grille::EngagementEkiden, ligne >= 0 ? ligne : m->rowOfKey(cleTapee));
            } else {
                // No kept entry is being typed here, so the grid can be read again in full.
                RefreshEngagement(0, true);
            }
            if (!bilan.changees.isEmpty())
                throw schema::notDeleted(bilan.changees.size(), QStringLiteral("tEngagementEkiden"),
                                         bilan.supprimes.size());
            return;
        }
        // A row without a key has nothing stored to delete, so the call ends without a word.
        const int row = donnees.currentRow(grid::Grille::EngagementEkiden);
        if (row < 0 || m->key(row).isNull())
            return;
        // The check for leg results and the deletion are one transaction;
        // the refusal is told once it is over.
        const rules::SuppressionEngagementsEkiden bilan = rules::SupprimerEngagementsEkiden(
            s.db(), {m->key(row).toInt()},
            {{m->key(row).toInt(), m->recordOf(row, QStringLiteral("tEngagementEkiden"))}});
        // The changed entry still exists: the reload shows its present values and selects it again
        // before the refusal is told.
        if (!bilan.changees.isEmpty()) {
            RefreshEngagement(m->key(row).toInt(), true);
            throw schema::notDeleted(1, QStringLiteral("tEngagementEkiden"));
        }
        if (!bilan.gardes.isEmpty())
            throw messageError(rules::message::kAthleteAvecResultat);
        // The team entry or a leg of it being typed went with what was
        // typed; refused (a leg has a result), they stay as typed.
        if (donnees.typedRow(grid::Grille::EngagementEkiden) == row)
            donnees.dropRow(grid::Grille::EngagementEkiden);
        donnees.dropRow(grid::Grille::CompositionRelais);
        // The entry to select next is worked out before the reload begins, as the argument is
        // evaluated first; the row number would no longer mean the same place afterwards.
        RefreshEngagement(engagementApresSuppression(*m, row), true);
    } catch (const Error &e) {
        TraiteErreur(s.ui(), e);
    }
}

void cEpreuveEk::DeleteAllEngagement()
{
    Database &db = state().db();
    QList<qint32> engagements;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoEngagement FROM tEngagementEkiden WHERE NoEpreuveCompetition = ?"),
                           {NoEpreuveCompetition()});
    while (q.next())
        engagements << q.value(0).toInt();
    // No read values are passed, unlike in DeleteEngagement. The grid is reloaded before the error
    // is thrown, so the entries kept are in view when it is told; nothing is caught here, so the
    // caller has to handle it.
    const QList<qint32> gardes = rules::SupprimerEngagementsEkiden(db, engagements).gardes;
    RefreshEngagement(0, true);
    if (!gardes.isEmpty())
        throw messageError(rules::message::kEngagementsGardes);
}

rules::TriQualif cEpreuveEk::triCriteresQualif()
{
    // The criteria of the first race serve the whole event. The count is tested first because an
    // event without races has no Item(1); it gets default criteria.
    races::cCourses &legs = courses();
    return legs.Count() > 0 ? legs.Item(1).triQualif : rules::TriQualif{};
}

std::optional<rules::PlageDossards> cEpreuveEk::plageRelais() const
{
    // A range applies when the competition is used over a network and this event has one defined;
    // no value means bibs are not limited.
    if (!competition().UtilisationReseau() || !PlageSaisieDefined())
        return std::nullopt;
    return rules::PlageDossards{PlageSaisieInf(), PlageSaisieSup()};
}

// Enters the ticked persons as legs of the chosen team entry. A person already on a leg of the
// event is skipped, a full team ends the run quietly, and another error ends it with a message;
// the legs committed before that stay.
void cEpreuveEk::EngageAthleteFromListe(QList<athletes::AthleteTrouve> &items, bool)
{
    competition::WorkspaceState &s = state();
    Interaction &ui = s.ui();
    Database &db = s.db();
    if (!noEngagementRelais) {
        TraiteErreur(ui, messageError(rules::message::kEquipeNonChoisie));
        return;
    }
    const athletes::AthleteContext ctx = athletes::contexteAthlete(competition());
    AfficheMessageStatut(ui, QStringLiteral("Engagement des athlètes."), true);
    ui.setPointer(Pointer::Busy);
    // The former value is restored at the end, not false, so a caller that had already set the
    // flag finds it as it was.
    const bool wasNotAffich = s.notAffichDonne;
    // The window takes no input while the events of the run go through.
    competition::WorkspaceDisabled fenetre(s.pages());
    s.notAffichDonne = true;
    // Both ends of the run call this before showing a message, so that the user meets it with the
    // window enabled and the normal pointer.
    const auto finish = [&] {
        s.notAffichDonne = wasNotAffich;
        fenetre.release();
        ui.hideProgress();
        ui.setPointer(Pointer::Default);
        AfficheMessageStatut(ui, QString(), false);
    };
    // Item after item, in list order: the person found and the licence
    // asked about with no write open, then its leg written in a transaction
    // of its own (a failure leaves no leg without its athlete), so that
    // nobody past the ninth leg or a failure is asked about.
    qsizetype coches = 0;
    for (const athletes::AthleteTrouve &item : items)
        coches += item.coche ? 1 : 0;
    ui.showProgress(100);
    ui.setProgress(0);
    ui.processEvents();
    QList<Finding> constats;
    bool dejaEngages = false;
    bool equipeComplete = false;
    // The composition shown lists its new legs, whatever ended the run.
    const auto rafraichir = [&] {
        if (grid::GridModel *relais = s.donnees().model(grid::Grille::CompositionRelais))
            relais->reload();
    };
    try {
        double progression = 0;
        for (athletes::AthleteTrouve &item : items) {
            if (!item.coche)
                continue;
            // Summed as a double so that the fractions are not lost: three ticked persons move the
            // bar to 33, then 66. The divisor cannot be zero, since an item that gets here is
            // ticked and was counted above.
            progression += 100.0 / static_cast<double>(coches);
            ui.setProgress(static_cast<int>(progression));
            ui.processEvents();
            const std::optional<events::PersonneDeListe> personne = events::TrouverPersonneDeListe(competition(), item);
            if (!personne)
                continue;
            // The check is for persons who are already athletes of the competition; the others
            // have no athlete number here yet and so cannot be on a leg.
            if (personne->ici && IsAthleteEngager(personne->row.value(QStringLiteral("noathlete")))) {
                dejaEngages = true;
                continue;
            }
            // Opened per person, after the search that may ask the user something. Leaving the
            // loop body by break or throw skips the commit, so the leg just added is not kept.
            Transaction t(db);
            rules::RelaisAjoute ajout;
            try {
                ajout = rules::AjouterRelais(
                    db, NoEpreuveCompetition(), *noEngagementRelais,
                    {.dossardAuto = competition().param().affectDossardAuto, .plage = plageRelais()});
            } catch (const Error &e) {
                // Nine legs stop the run: the remaining persons are not
                // entered, without a word.
                if (e.number() == customError(rules::message::kEquipeComplete)) {
                    equipeComplete = true;
                    break;
                }
                // Other failures go to the outer handler and end the run.
                throw;
            }
            QVariant noAthlete = personne->row.value(QStringLiteral("noathlete"));
            QList<Finding> constatsAthlete;
            if (!personne->ici) {
                // An unknown club does not stop the entry: deClub then stays empty and the athlete
                // is still created.
                const std::optional<reference::Club> club = reference::GetClubAvecMaitre(
                    db, personne->row.value(QStringLiteral("noclub")), std::nullopt, ctx.rules.clubMaitre);
                events::ClubAthlete deClub;
                if (club) {
                    deClub.noLigue = club->noLigue.isEmpty() ? QVariant() : QVariant(club->noLigue);
                    // The department is the first three characters of the club number: 038012
                    // gives 038.
                    deClub.noDept = club->noClub.left(3);
                    deClub.noClub = club->noClub;
                }
                const athletes::SavedAthlete saved = events::NouvelAthleteDeListe(ctx, personne->row, deClub);
                noAthlete = saved.noAthlete;
                constatsAthlete = saved.findings;
            }
            // The leg was added without its runner, so its key is used here to tie the athlete to
            // it, within the same transaction.
            db.exec(QStringLiteral("UPDATE tCompositionRelais SET NoAthlete = ? WHERE NoCompositionRelais = ?"),
                    {noAthlete, ajout.noCompositionRelais});
            t.commit();
            // Findings join the list after the commit, so a person whose writing failed leaves
            // none behind, and its list item keeps its former key.
            constats << constatsAthlete;
            // The list now names the athlete of the competition.
            item.key = noAthlete.toString() + QStringLiteral("_A");
        }
    } catch (const Error &e) {
        // The order matters: the screen is released, the new legs are shown, then come the
        // findings on the persons already written, and the error last.
        finish();
        rafraichir();
        athletes::AfficherConstatsAthlete(ui, constats);
        TraiteErreur(ui, e);
        return;
    }
    // Reached when the list is exhausted and also when the team is full; the findings are shown in
    // both cases.
    finish();
    rafraichir();
    athletes::AfficherConstatsAthlete(ui, constats);
    // Told at the run's normal end only.
    if (dejaEngages && !equipeComplete)
        TraiteErreur(ui, messageError(636));
}

} // namespace qp::ekiden
