/*
 * These tests drive an Ekiden event held in a database: teams are entered, runners become legs,
 * results are ranked, and sheets, labels and statistics are built from them. Before a test, init()
 * makes one competition with one event, "Relais", behind m_ep; teams and runners are then written
 * straight into the tables with equipe() and athlete(). The object under test runs next, and its
 * effect is read back from the tables, from the messages kept by the scripted interface, or from
 * the print engine's own database and the laid-out page. Expected bibs and names follow from
 * equipe()'s numbering, so the order in which teams are created matters.
 */
#include "ModelFixture.h"

#include "grid/GridModel.h"
#include "model/athletes/AthleteSearch.h"
#include "model/competition/FormState.h"
#include "model/competition/ImpressionStatistiques.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/ekiden/EtatsEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuves.h"
#include "model/races/PageCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Error.h"
#include "printing/Impression.h"
#include "printing/ListeMutes.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "rules/ClassementEkiden.h"
#include "rules/TableauxStatistiques.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/PageText.h"
#include "workspace/CommandesResultats.h"
#include "workspace/Workspace.h"

#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using namespace qp;
using namespace qp::competition;

// The Ekiden event's objects: persons ticked in the athlete search entered
// as legs of the open team entry; the leg checks of the event; the
// qualification commands of the workspace on relay teams.
class TestEkidenModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before a test function, once per data row, and cleanup() after it, so a
    // row does not see the teams, messages or triggers left by another.
    void init();
    void cleanup();

    // A slot ending in _data is not run as a test: Qt Test calls it to fill the table of rows for
    // the slot of the same name without the suffix, which then runs once per row.
    void listEntersLegsInOrder_data();
    void listEntersLegsInOrder();
    void listAsksAboutTheLicencesItReaches();
    void listWithoutTeamEntry();
    void listFailureKeepsTheLegsBefore();
    void legChecks();
    void qualificationCommandsQualifyTheRelayTeams();
    void criteriaOnEveryLegPage();
    void teamResultsPrint_data();
    void teamResultsPrint();
    void entriesPrint();
    void labelsPrint_data();
    void labelsPrint();
    void labelsWithoutTeamOrFormat();
    void entriesPrintNamesAsStored();
    void qualifiedTeamsPrint_data();
    void qualifiedTeamsPrint();
    void statisticsTables();
    void statisticsInFrenchOrder();
    void entriesPrintByTeamInFrenchOrder();
    void athleteLegsOfTheEvent();
    void foreignListOfTheRunners();

private:
    qint32 athlete(const QString &nom);
    // Returns the number of the team entry (NoEngagement), not that of the team itself (NoEquipe).
    // Tests that change the team's own row have to look the team up by name or through its entry.
    qint32 equipe(const QString &nom, int legs);
    athletes::AthleteTrouve trouve(qint32 noAthlete, bool coche = true);
    QStringList legNames(qint32 noEngagement);
    printing::PrintRequest demandeEngagements(qint32 noEpreuve) const;
    printing::PrintRequest demandeEtiquettes(quint8 contenu, qint32 format) const;

    // Declared first so that it is destroyed last: the state is built on its services and the
    // competitions on the state, and members go in reverse order of declaration.
    modeltest::Base m_base;
    std::unique_ptr<WorkspaceState> m_state;
    std::unique_ptr<cCompetitions> m_competitions;
    // Borrowed from m_competitions, like m_ep below: neither is deleted here, and neither may be
    // used once cleanup() has run.
    cCompetition *m_compet = nullptr;
    ekiden::cEpreuveEk *m_ep = nullptr;
};

void TestEkidenModel::init()
{
    m_base.fresh();
    // A new scripted interface starts with no message and no prepared answer. The tests compare
    // exact message counts, so what an earlier test left would make them fail.
    m_base.ui = test::ScriptedInteraction();
    m_state = std::make_unique<WorkspaceState>(m_base.services());
    m_state->typeGestion = TypeGestion::Ekiden;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
    m_compet = &m_competitions->Item(m_competitions->AddNew(TypeCompetition::Ekiden));
    // With automatic bibs on, the run in listEntersLegsInOrder gives its new legs the bibs that
    // the test expects, such as 31, 32 and 33.
    m_compet->param().affectDossardAuto = true;
    events::cEpreuve &e = m_compet->epreuves().Item(m_compet->epreuves().AddNew("Relais").key);
    // AddNew hands back the event by its general type. The cast yields null if the competition did
    // not create an Ekiden event, and the check below then fails init(), which keeps Qt Test from
    // running the test on a null pointer.
    m_ep = dynamic_cast<ekiden::cEpreuveEk *>(&e);
    QVERIFY(m_ep);
}

void TestEkidenModel::cleanup()
{
    // The competitions refer to the state they were built with, so they go first. Resetting an
    // empty pointer does nothing, which lets a test call cleanup() itself before Qt Test calls it
    // again.
    m_competitions.reset();
    m_state.reset();
}

qint32 TestEkidenModel::athlete(const QString &nom)
{
    // Every runner made here is a "Jean" of category SE and sex M. The expected texts such as
    // "AIGLES1 Jean" and "SE M" come from these fixed values; a test needing others updates the
    // row afterwards.
    return qint32(m_base.insert("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Sexe, Categorie, Pratiquant) "
                                "VALUES (?, ?, 'Jean', 'M', 'SE', -1)",
                                {m_compet->NoCompetition(), nom}));
}

qint32 TestEkidenModel::equipe(const QString &nom, int legs)
{
    // Three levels are written in the order of their keys: the team, its entry in the event of
    // m_ep, then the legs, which carry the entry's number.
    const qint64 eq =
        m_base.insert("INSERT INTO tEquipe (NoCompetition, NomEquipe) VALUES (?, ?)", {m_compet->NoCompetition(), nom});
    const qint32 en =
        qint32(m_base.insert("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)",
                             {m_ep->NoEpreuveCompetition(), eq}));
    // Runner k is named after the team plus k and wears bib 10 * entry + k: for entry 1 of team
    // "T", leg 2 is T2 with bib 12. Up to nine legs the bibs stay within the entry's own block of
    // ten. With legs at 0 the loop writes nothing and the team entry stands alone.
    for (int k = 1; k <= legs; ++k)
        m_base.insert("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, Dossard) "
                      "VALUES (?, ?, ?, ?)",
                      {en, athlete(QString("%1%2").arg(nom).arg(k)), k, 10 * en + k});
    return en;
}

athletes::AthleteTrouve TestEkidenModel::trouve(qint32 noAthlete, bool coche)
{
    // The key is the athlete's number followed by "_A", for example "12_A" for athlete 12. Only
    // the key and the tick are filled in; the other fields keep their defaults.
    athletes::AthleteTrouve t;
    t.key = QString::number(noAthlete) + "_A";
    t.coche = coche;
    return t;
}

QStringList TestEkidenModel::legNames(qint32 noEngagement)
{
    // One string per leg, "order:bib:name", such as "1:11:T1". The left join keeps a leg whose
    // athlete is missing and shows it with an empty name, so a half-written leg cannot hide from
    // the comparisons.
    QStringList out;
    QSqlQuery q = m_base.db.query("SELECT c.OrdreAthlete, c.Dossard, a.Nom FROM tCompositionRelais c "
                                  "LEFT JOIN tAthlete a ON a.NoAthlete = c.NoAthlete WHERE c.NoEngagement = ? "
                                  "ORDER BY c.OrdreAthlete",
                                  {noEngagement});
    while (q.next())
        out << QString("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    return out;
}

void TestEkidenModel::listEntersLegsInOrder_data()
{
    // "legs" is how many legs the open team already has, "ajoutes" the legs the run must add as
    // legNames() writes them, and "message636" whether the run ends with the notice about athletes
    // already entered.
    QTest::addColumn<int>("legs");
    QTest::addColumn<QStringList>("ajoutes");
    QTest::addColumn<bool>("message636");

    // The other team's bib 21 is the event's highest: the new team takes the block 30.
    QTest::newRow("empty team") << 0 << QStringList{"1:31:ALPHA", "2:32:BETA", "3:33:GAMMA"} << true;
    // The ninth leg stops the run: the athlete already entered, skipped on
    // the way, is told only at a run's normal end.
    QTest::newRow("seven legs: two more, then stop") << 7 << QStringList{"8:18:ALPHA", "9:19:BETA"} << false;
    // The first ticked person meets the ninth leg: the run stops there,
    // before the athlete already entered is reached.
    QTest::newRow("full team") << 9 << QStringList{} << false;
}

// Ticked persons become legs in list order at the next positions with the
// team's bibs; an athlete already running a leg of the event is skipped and
// told once at the end (636) when the run ends normally; nine legs stop the
// run without a word.
void TestEkidenModel::listEntersLegsInOrder()
{
    QFETCH(int, legs);
    QFETCH(QStringList, ajoutes);
    QFETCH(bool, message636);
    // The order of these two calls fixes the bibs in the data rows: the open team takes the first
    // entry number and the other team the second, hence 18 and 19 after seven legs and 21 for the
    // other team's runner.
    const qint32 team = equipe("T", legs);
    const qint32 other = equipe("U", 1);
    const qint32 deja =
        m_base.db.scalar("SELECT NoAthlete FROM tCompositionRelais WHERE NoEngagement = ?", {other}).toInt();
    // Five cases in one list: to enter, not ticked, already running for the other team, and two
    // more to enter. With seven legs, ALPHA becomes the 8th, the next two are passed over, BETA
    // becomes the 9th, and GAMMA meets the full team.
    QList<athletes::AthleteTrouve> items{trouve(athlete("ALPHA")), trouve(athlete("NONCOCHE"), false), trouve(deja),
                                         trouve(athlete("BETA")), trouve(athlete("GAMMA"))};
    // Taken before the run, so that the comparison also proves that the legs already there kept
    // their position, bib and runner. For the full team it is the whole expected result.
    const QStringList avant = legNames(team);
    // The run adds to the team entry named here. It is set by hand, in place of a user opening a
    // team; listWithoutTeamEntry leaves it alone to get the refusal.
    m_ep->noEngagementRelais = team;
    m_ep->EngageAthleteFromListe(items, false);
    QCOMPARE(legNames(team), avant + ajoutes);
    QCOMPARE(m_base.ui.messages.size(), message636 ? 1 : 0);
    if (message636)
        QVERIFY(m_base.ui.lastMessage().startsWith(
            QStringLiteral("Certains athlètes sélectionnés étaient déjà présents dans la liste d'engagé(e)s.")));
    // Only an entered item's key changes, to the athlete's own.
    QCOMPARE(items.at(0).key.endsWith("_A"), true);
}

// The licence question is asked person by person as the run reaches each:
// never about one past the ninth leg.
void TestEkidenModel::listAsksAboutTheLicencesItReaches()
{
    // The licence check has to be on in the competition's settings for the run to ask its
    // question; the other list tests do not switch it on and expect no such message.
    m_compet->param().controleLicenceAut = true;
    // Seven legs leave room for two of the four persons: the third finds the team full and the
    // fourth is not reached, which separates "asked when reached" from "asked for the whole list
    // beforehand".
    const qint32 team = equipe("T", 7);
    QList<athletes::AthleteTrouve> items;
    for (const char *nom : {"ALPHA", "BETA", "GAMMA", "DELTA"}) {
        const qint32 no = athlete(nom);
        // athlete() leaves the licence type unset. The type written here is one that makes the run
        // ask about the person.
        m_base.db.exec("UPDATE tAthlete SET TypeLicence = 'ZZ' WHERE NoAthlete = ?", {no});
        items << trouve(no);
    }
    // One answer for each of the four persons although three questions are expected: a fourth
    // question would also have its answer, and would then show in the message count.
    for (int i = 0; i < 4; ++i)
        m_base.ui.answer(Answer::Yes);
    m_ep->noEngagementRelais = team;
    m_ep->EngageAthleteFromListe(items, false);
    QCOMPARE(legNames(team).size(), 9);
    // Asked about the two entered and about the third, which met the ninth
    // leg; never about the fourth.
    QCOMPARE(m_base.ui.messages.size(), 3);
    // The messages must name the persons in list order, ALPHA, BETA, then GAMMA. The count alone
    // would not tell whether the right three were asked about.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(
            m_base.ui.messages.at(i).text.contains(QString("%1 Jean").arg(QStringList{"ALPHA", "BETA", "GAMMA"}[i])),
            qPrintable(m_base.ui.messages.at(i).text));
}

// No team entry open: 813, nothing written.
void TestEkidenModel::listWithoutTeamEntry()
{
    // m_ep is used as init() left it, with no team entry chosen. The person is ticked and
    // otherwise fit to be entered, so the missing team is the only reason for refusing.
    QList<athletes::AthleteTrouve> items{trouve(athlete("ALPHA"))};
    const int before = m_base.count("SELECT count(*) FROM tCompositionRelais");
    m_ep->EngageAthleteFromListe(items, false);
    QVERIFY(m_base.ui.lastMessage().startsWith(QStringLiteral("Sélectionner une équipe avant d'engager un athlète.")));
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompositionRelais"), before);
}

// A failure on the third person stops the run: the legs of the first two
// stay, the third leaves no leg without its athlete; the message comes once
// the write is over.
void TestEkidenModel::listFailureKeepsTheLegsBefore()
{
    const qint32 team = equipe("T", 2);
    // This person is created before the trigger, because the trigger's condition needs the
    // athlete's number.
    const qint32 panne = athlete("PANNE");
    // The trigger fires only when an existing leg receives this athlete, so inserting a leg row
    // still succeeds and the failure falls between the two steps. That is the moment at which a
    // leg without a runner could be left behind. The number is put into the text with arg()
    // because SQLite refuses bound parameters inside a trigger.
    m_base.db.exec(QString("CREATE TRIGGER tPanne BEFORE UPDATE OF NoAthlete ON tCompositionRelais "
                           "WHEN NEW.NoAthlete = %1 BEGIN SELECT RAISE(ABORT, 'panne'); END")
                       .arg(panne));
    QList<athletes::AthleteTrouve> items{trouve(athlete("ALPHA")), trouve(athlete("BETA")), trouve(panne)};
    const QStringList avant = legNames(team);
    m_ep->noEngagementRelais = team;
    m_ep->EngageAthleteFromListe(items, false);
    const QStringList apres = legNames(team);
    // Two legs more, not three: a row inserted for the third person and left without its athlete
    // would be listed by legNames() and make the difference 3.
    QCOMPARE(apres.size(), avant.size() + 2);
    QVERIFY(apres.at(2).endsWith(":ALPHA"));
    QVERIFY(apres.at(3).endsWith(":BETA"));
    // A single message for the whole run, and it carries the text raised by the trigger, so the
    // cause of the failure reaches the user.
    QCOMPARE(m_base.ui.messages.size(), 1);
    QVERIFY(m_base.ui.lastMessage().contains("panne"));
    QCOMPARE(items.at(1).key.endsWith("_A"), true);
    // The person who could not be entered keeps the key it came with, whereas a successful entry
    // may rewrite it.
    QCOMPARE(items.at(2).key, QString::number(panne) + "_A");
}

// A bib is taken only by a leg of another team entry; an athlete runs one
// leg of the event; a leg is found by bib, licence or athlete.
void TestEkidenModel::legChecks()
{
    // With entry numbers 1 and 2, team A wears 11, 12 and 13 and team B wears 21 and 22. The
    // checks below write the bibs as 10 * a + k so that they hold for other numbers too.
    const qint32 a = equipe("A", 3);
    const qint32 b = equipe("B", 2);
    // The second argument is the team entry that wants the bib. Bib 11 is worn in A, so A may keep
    // it while B may not take it.
    QVERIFY(m_ep->IsDossardUnique(10 * a + 1, a));
    QVERIFY(!m_ep->IsDossardUnique(10 * a + 1, b));
    // A leg without a bib competes with nobody: a null bib counts as unique, just like 999, which
    // no leg wears.
    QVERIFY(m_ep->IsDossardUnique(QVariant(), b));
    QVERIFY(m_ep->IsDossardUnique(999, b));
    // This is the key of the leg's row, not its position in the team. GetEngagement returns that
    // same key whichever way the leg is looked for.
    const qint32 leg =
        m_base.db.scalar("SELECT NoCompositionRelais FROM tCompositionRelais WHERE Dossard = ?", {10 * a + 2}).toInt();
    const QVariant runner =
        m_base.db.scalar("SELECT NoAthlete FROM tCompositionRelais WHERE NoCompositionRelais = ?", {leg});
    QVERIFY(m_ep->IsAthleteEngager(runner));
    // Passing the runner's own leg leaves it out of the search. Without this, saving a leg
    // unchanged would find its own runner as already entered.
    QVERIFY(!m_ep->IsAthleteEngager(runner, leg));
    QCOMPARE(m_ep->GetEngagement(10 * a + 2, events::CleEngagement::Dossard), leg);
    QCOMPARE(m_ep->GetEngagement(runner, events::CleEngagement::NoAthlete), leg);
    // The double quote inside the licence number must reach the search as plain data; a search
    // that pasted the value between quotes would break on it or miss the leg.
    m_base.db.exec("UPDATE tAthlete SET NoLicence = '123\"4' WHERE NoAthlete = ?", {runner});
    QCOMPARE(m_ep->GetEngagement("123\"4", events::CleEngagement::NoLicence), leg);
    // A null key finds no leg and gives 0, not the first leg whose bib happens to be empty.
    QCOMPARE(m_ep->GetEngagement(QVariant(), events::CleEngagement::Dossard), 0);
}

// "Calcul des qualifications" of an Ekiden event or competition qualifies
// the relay teams against the event's criteria.
void TestEkidenModel::qualificationCommandsQualifyTheRelayTeams()
{
    const qint32 a = equipe("A", 6);
    const qint32 b = equipe("B", 6);
    // Both teams get the category and sex of the criterion inserted below, so that only their
    // times can tell them apart.
    m_base.db.exec("UPDATE tEquipe SET Categorie = 'SE', Sexe = 'M'");
    m_base.db.exec("UPDATE tAthlete SET NoClub = '075001'");
    // The event's races in running order, so that index k matches the runner whose OrdreAthlete is
    // k + 1.
    const QList<qint32> legs = [this] {
        QList<qint32> l;
        QSqlQuery q =
            m_base.db.query("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit",
                            {m_ep->NoEpreuveCompetition()});
        while (q.next())
            l << q.value(0).toInt();
        return l;
    }();
    // Times are cumulated along the relay: 1000, 2000 and so on, with the team's final time on the
    // last leg, 20000 for A and 21000 for B. Taking the leg from tCompositionRelais means that a
    // race without a matching runner simply gets no result.
    for (const auto &[team, fin] : QList<QPair<qint32, int>>{{a, 20000}, {b, 21000}})
        for (int k = 0; k < legs.size(); ++k)
            m_base.db.exec("INSERT INTO tResultat (NoCourse, NoCompositionRelais, PerformanceN) "
                           "SELECT ?, NoCompositionRelais, ? FROM tCompositionRelais WHERE NoEngagement = ? "
                           "AND OrdreAthlete = ?",
                           {legs.at(k), k == legs.size() - 1 ? fin : 1000 * (k + 1), team, k + 1});
    // The limit equals A's time exactly. A is expected to qualify, so reaching the limit is
    // enough, while B's 21000 is beyond it.
    m_base.db.exec("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, PerfMinN) "
                   "VALUES (?, 'SE', 'M', 20000)",
                   {m_ep->NoEpreuveCompetition()});
    // The ranking is calculated from the results just inserted before the command is run on the
    // teams.
    rules::CalculerPlaceEkiden(m_base.db, m_ep->NoEpreuveCompetition());
    // The objects made by init() are dropped before a workspace is built on the same services.
    // From here on m_compet and m_ep point to nothing, which is why the competition's number is
    // read from the table below.
    cleanup();
    workspace::Workspace ws(m_base.services());
    workspace::ajouterCommandesResultats(ws, {});
    const qint32 compet = m_base.db.scalar("SELECT NoCompetition FROM tCompetition").toInt();
    ws.InitForm({compet}, 0);
    // The tree node of a competition is named by its number followed by "_1". It is clicked first
    // so that the command has a current competition to work on.
    ws.NodeClick(QString("%1_1").arg(compet));
    QVERIFY(ws.commandes().run("CalculQualifCompet"));
    // One character per team in the order of entry, with "-" standing for a null mark: "q-" means
    // that A is qualified and B is not. The inner query sorts first because group_concat joins the
    // rows in the order in which they reach it.
    QCOMPARE(m_base.db
                 .scalar("SELECT group_concat(ifnull(Qualif, '-'), '') FROM "
                         "(SELECT Qualif FROM tEngagementEkiden ORDER BY NoEngagement)")
                 .toString(),
             QStringLiteral("q-"));
}

// The criteria of an Ekiden event on the page of each leg: one added on leg
// 2 shows on leg 1, keyed by the event; the proposals of the Ekiden code
// replace them whichever leg imports them.
void TestEkidenModel::criteriaOnEveryLegPage()
{
    races::cCourse &leg1 = m_ep->courses().Item(1);
    races::cCourse &leg2 = m_ep->courses().Item(2);
    const qint32 ep = m_ep->NoEpreuveCompetition();
    {
        // The page of leg 2 lives only in this block. It is gone before the page of leg 1 is
        // built, so leg 1 cannot take the new criterion from the other page's grid.
        races::PageCourse page(*m_state, [&leg2] { return &leg2; });
        // The page is displayed before its criteria grid is asked for; the check that follows
        // makes sure that the grid exists.
        page.AfficheParam();
        QVERIFY(page.grilleQualif());
        page.AddCritereQualif();
    }
    QCOMPARE(
        m_base.count("SELECT count(*) FROM tQualifCourse WHERE NoEpreuveCompetition = ? AND NoCourse IS NULL", {ep}),
        1);
    races::PageCourse page(*m_state, [&leg1] { return &leg1; });
    page.AfficheParam();
    QVERIFY(page.grilleQualif());
    // The single row is the criterion added from leg 2, now read from leg 1.
    QCOMPARE(page.grilleQualif()->rowCount(), 1);
    // Two proposals for this type and level of competition, 3 qualified for SE M and 2 for VE M.
    // They are bound to the competition's real values so that the import can find them.
    m_base.db.exec("INSERT INTO tClassementQualif (NoTypeCompet, CodeAppel, Categorie, Sexe, NiveauCompet, CodeCommun, "
                   "NbAthleteQInd) VALUES (?, '296', 'SE', 'M', ?, 'G', 3), (?, '296', 'VE', 'M', ?, 'G', 2)",
                   {QString::number(m_compet->NoTypeCompetition()), m_compet->param().niveauCompet,
                    QString::number(m_compet->NoTypeCompetition()), m_compet->param().niveauCompet});
    // The form holds SE and M, yet both proposals are expected afterwards: what is typed in the
    // category and sex fields does not narrow the import.
    page.form().setText("categorie", "SE");
    page.form().setText("sexe", "M");
    page.importerCriteresQualif();
    QCOMPARE(
        m_base.count("SELECT count(*) FROM tQualifCourse WHERE NoEpreuveCompetition = ? AND NoCourse IS NULL", {ep}),
        2);
    // Two rows in the table could still include the criterion added by hand. The text proves that
    // they are the two proposals, written as category and sex, then the number of qualified teams.
    QCOMPARE(rules::ConditionsQualifEkiden(m_base.db, ep), QStringLiteral("Qualif: SEM->3; VEM->2"));
    // The replacement takes place without a question or a notice to the user.
    QVERIFY(m_base.ui.messages.isEmpty());
}

void TestEkidenModel::teamResultsPrint_data()
{
    // An expected line reads place, team, cumulated time, ordreedit, name of the line's first leg.
    // Only the detailed sheet fills the last one, and it has two lines per team: three legs two by
    // two give L1 with L2 at ordreedit 0, then L3 alone at 2.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("lignes");
    QTest::newRow("simple") << int(printing::TypeImpression::ResultatEqSimple) << "Résultats : Relais"
                            << QStringList{"1|AIGLES|30'00''|0|", "2|BUSES|33'00''|0|"};
    QTest::newRow("detailed") << int(printing::TypeImpression::ResultatEqDetail) << "Résultats : Relais"
                              << QStringList{"1|AIGLES|30'00''|0|L1 :", "1|AIGLES|30'00''|2|L3 :",
                                             "2|BUSES|33'00''|0|L1 :", "2|BUSES|33'00''|2|L3 :"};
    QTest::newRow("after leg 2") << int(printing::TypeImpression::ResultatEkidenInter)
                                 << "Résultats : Relais après le 2ème parcours (L1 - L2)"
                                 << QStringList{"1|AIGLES|20'00''|0|", "2|BUSES|22'00''|0|"};
}

// The team results sheet of the event: one line per ranked team, its legs
// two by two in detail, or the teams that ran the first two legs ranked on
// them; the heading names the legs.
void TestEkidenModel::teamResultsPrint()
{
    QFETCH(int, code);
    QFETCH(QString, titre);
    QFETCH(QStringList, lignes);
    const qint32 ep = m_ep->NoEpreuveCompetition();
    const QStringList legs = test::firstColumn(
        m_base.db, "SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit", {ep});
    QVERIFY(legs.size() >= 3);
    // Known race names replace those given at creation, since the heading "L1 - L2" and the detail
    // lines are compared letter for letter.
    for (int k = 0; k < legs.size(); ++k)
        m_base.db.exec("UPDATE tCourse SET NomCourse = ? WHERE NoCourse = ?", {QString("L%1").arg(k + 1), legs[k]});
    // AIGLES 10 minutes a leg, BUSES 11, CORBEAUX only the first leg; three legs.
    m_base.db.exec("DELETE FROM tCourse WHERE NoEpreuveCompetitionEk = ? AND NoCourse NOT IN (?, ?, ?)",
                   {ep, legs[0], legs[1], legs[2]});
    const QList<std::pair<QString, int>> equipes{{"AIGLES", 10}, {"BUSES", 11}, {"CORBEAUX", 12}};
    for (const auto &[nom, minutes] : equipes) {
        const qint32 en = equipe(nom, 3);
        // CORBEAUX has three runners but a result on the first leg only. It must be absent both
        // from the full ranking and from the one after leg 2.
        const int courues = nom == QLatin1String("CORBEAUX") ? 1 : 3;
        // Performance is the team's time since the start and PerformanceInd the runner's own: on
        // leg 2 AIGLES gets 20'00'' and 2000 for the first pair, 10'00'' and 1000 for the second.
        // Mixing them up would show at once, as the sheet expects 30'00'' over three legs.
        for (int k = 1; k <= courues; ++k)
            m_base.db.exec("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Performance, PerformanceN, "
                           "PerformanceInd, PerformanceIndN) SELECT ?, NoCompositionRelais, ?, ?, ?, ? "
                           "FROM tCompositionRelais WHERE NoEngagement = ? AND OrdreAthlete = ?",
                           {legs[k - 1], QString("%1'00''").arg(minutes * k), minutes * k * 100,
                            QString("%1'00''").arg(minutes), minutes * 100, en, k});
    }
    rules::CalculerPlaceEkiden(m_base.db, ep);
    m_base.db.exec("UPDATE tEpreuveCompetitionEk SET Commentaire = 'Départ groupé' WHERE NoEpreuveCompetition = ?",
                   {ep});
    // The record mark is set on one team only and through the team's name, because equipe()
    // returned the entry numbers inside the loop above.
    m_base.db.exec("UPDATE tEngagementEkiden SET Record = 'R' WHERE NoEquipe IN "
                   "(SELECT NoEquipe FROM tEquipe WHERE NomEquipe = 'AIGLES')");

    // Declared before the engine, so it is destroyed after it: the engine's database file lies in
    // this directory and must be closed before the directory is removed.
    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    printing::PrintRequest d = printing::PrintRequest::of(printing::TypeImpression(code), TypeGestion::Ekiden);
    d.noCompetition = m_compet->NoCompetition();
    d.noEpreuve = ep;
    // Set for all three rows, but only the "after leg 2" print uses it; the other two still give
    // the times of the whole relay, 30'00'' and 33'00''.
    d.indiceCourseResInterImp = 2;
    // The preparation receives the design as well as the data, since it also decides which
    // sections print. The same object is then examined and laid out below.
    const auto etat = reports::ReportDesign::loadNamed("crptResultat_Ekiden");
    QVERIFY(etat);
    QVERIFY(ekiden::PreparerResultatsEkiden(m_base.db, moteur, d, *etat));
    QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT titre5 FROM tTitre"), QStringList{titre});
    // Rows are read in the order in which they were written, which is the printing order. COALESCE
    // is needed because joining a null with || would turn the whole line into null.
    QCOMPARE(test::firstColumn(moteur.base().bdd(),
                               "SELECT place || '|' || nomequipe || '|' || performancecumul || '|' || ordreedit || "
                               "'|' || COALESCE(nomcourse0, '') FROM tImprime1 ORDER BY rowid"),
             lignes);
    // Every column of the team entry, the team's and the event's comment,
    // then the legs' columns.
    QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT name FROM pragma_table_info('tImprime1') ORDER BY cid"),
             (QStringList{"noengagement",
                          "noepreuvecompetition",
                          "noequipe",
                          "performancecumul",
                          "performancecumuln",
                          "commentaire",
                          "place",
                          "detailc",
                          "qualif",
                          "record",
                          "noclub",
                          "nomequipe",
                          "indiceequipe",
                          "noligue",
                          "nodept",
                          "typeparticipant",
                          "commentaireepreuve",
                          "categorie",
                          "sexe",
                          "ordreedit",
                          "dossarddiz",
                          "nomcourse0",
                          "performance0",
                          "nomprenom0",
                          "categoriesexe0",
                          "licence0",
                          "nomcourse1",
                          "performance1",
                          "nomprenom1",
                          "categoriesexe1",
                          "licence1"}));
    // In detail the team has two lines. DISTINCT leaves one string only if both carry the same
    // comment and record mark.
    QCOMPARE(test::firstColumn(moteur.base().bdd(),
                               "SELECT DISTINCT commentaireepreuve || '|' || COALESCE(record, '') FROM tImprime1 "
                               "WHERE nomequipe = 'AIGLES'"),
             QStringList{"Départ groupé|R"});
    // The two sections exclude each other: Section14 prints in the detailed sheet and Section10 in
    // the other two.
    const bool detail = code == int(printing::TypeImpression::ResultatEqDetail);
    QCOMPARE(etat->section("Section10")->suppress, detail);
    QCOMPARE(etat->section("Section14")->suppress, !detail);
    const auto pages = reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
    QVERIFY(pages);
    const QStringList textes = pages->texts(0);
    QVERIFY(textes.contains(titre));
    QVERIFY(textes.contains("AIGLES"));
    QVERIFY(!textes.contains("CORBEAUX"));
    QVERIFY(textes.contains("R")); // the team's record mark
    // AIGLES3 is the runner of leg 3. Runners' names appear in the detailed sheet only, and once
    // there.
    QCOMPARE(textes.filter("AIGLES3").size(), detail ? 1 : 0);
}

// The entries sheet: each team entry's runners in leg order with the leg
// (their position, whatever their bib ends with: the second wears a bib
// typed by hand) and its race; a team entry without legs prints its line
// alone.
void TestEkidenModel::entriesPrint()
{
    const qint32 ep = m_ep->NoEpreuveCompetition();
    const QStringList legs = test::firstColumn(
        m_base.db, "SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit", {ep});
    QVERIFY(legs.size() >= 2);
    for (int k = 0; k < legs.size(); ++k)
        m_base.db.exec("UPDATE tCourse SET NomCourse = ? WHERE NoCourse = ?", {QString("L%1").arg(k + 1), legs[k]});
    // The entry number is kept because the first runner's expected bib, 10 * a + 1, is built from
    // it.
    const qint32 a = equipe("AIGLES", 2);
    equipe("BUSES", 0);
    // Only the second runner has a nationality: it must print as "(Esp)", and the first runner's
    // must stay empty rather than show empty brackets.
    m_base.db.exec("UPDATE tAthlete SET Nationalite = 'ESP' WHERE Nom = 'AIGLES2'");
    // A leg number taken from the bib's last digit would give 7 here. The sheet must say 2, the
    // stored position.
    m_base.db.exec("UPDATE tCompositionRelais SET dossard = 777 WHERE noathlete = "
                   "(SELECT noathlete FROM tAthlete WHERE nom = 'AIGLES2')");
    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    printing::PrintRequest d = demandeEngagements(ep);
    const auto etat = reports::ReportDesign::loadNamed("crptEngagement_Ek");
    QVERIFY(etat);
    QVERIFY(ekiden::PreparerEngagementsEkiden(m_base.db, moteur, d, *etat));
    QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT titre5 FROM tTitre"), QStringList{"Engagements - Relais"});
    // BUSES has neither runner nor leg, so its line keeps the team's name and the " :" that
    // follows a leg number, with the race, bib and nationality empty.
    QCOMPARE(
        test::firstColumn(moteur.base().bdd(),
                          "SELECT nomequipe || '|' || ordre || '|' || COALESCE(nomcourse, '') || '|' || "
                          "COALESCE(dossard, '') || '|' || COALESCE(nationalite, '') FROM tImprime1 ORDER BY rowid"),
        (QStringList{QString("AIGLES|1 :|L1|%1|").arg(10 * a + 1), QString("AIGLES|2 :|L2|777|(Esp)"), "BUSES| :|||"}));
    // The entries' columns in their order, then the leg and its race.
    QCOMPARE(
        test::firstColumn(moteur.base().bdd(), "SELECT name FROM pragma_table_info('tImprime1') ORDER BY cid"),
        (QStringList{"indiceequipe", "nomequipe", "noclubequipe", "categorieequipe", "sexeequipe", "typeparticipant",
                     "dossard",      "nom",       "prenom",       "anneenaissance",  "categorie",  "nationalite",
                     "sexe",         "nolicence", "noligue",      "nodept",          "noequipe",   "noclub",
                     "codepostal",   "adresse1",  "adresse2",     "ville",           "nomprenom",  "equipe",
                     "ordre",        "nomcourse"}));
    const auto pages = reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
    QVERIFY(pages);
    const QStringList textes = pages->texts(0);
    QVERIFY(textes.contains("Engagements - Relais"));
    QVERIFY(textes.contains("BUSES"));
    QVERIFY(textes.contains("L2"));
}

// The entries print of the event asked for labels of `contenu` on `format`
// (0: the first format by name).
// The entries print of event `noEpreuve`.
printing::PrintRequest TestEkidenModel::demandeEngagements(qint32 noEpreuve) const
{
    printing::PrintRequest d =
        printing::PrintRequest::of(printing::TypeImpression::EngagementEpreuve, TypeGestion::Ekiden);
    d.noCompetition = m_compet->NoCompetition();
    d.noEpreuve = noEpreuve;
    return d;
}

printing::PrintRequest TestEkidenModel::demandeEtiquettes(quint8 contenu, qint32 format) const
{
    // Labels are the entries print with three more settings, so the request starts from the one
    // for the entries sheet and the two stay alike in competition and event.
    printing::PrintRequest d = demandeEngagements(m_ep->NoEpreuveCompetition());
    // With this value the same request yields a label design instead of the entries sheet, as
    // labelsPrint checks on the design's name.
    d.engagements.impSpecif = 3;
    d.engagements.impTypeEtiq = contenu;
    d.engagements.impKeyEtiq = format;
    return d;
}

void TestEkidenModel::labelsPrint_data()
{
    // "montres" names the design objects that stay visible; the others in the test's list must be
    // suppressed. "dossardLu" is how a bib reads on the page, so that bib 11 is "11" on a plain
    // label and "*11*" as a bar code.
    QTest::addColumn<int>("contenu");
    QTest::addColumn<QStringList>("montres");
    QTest::addColumn<QString>("dossardLu");
    QTest::newRow("bib") << 1 << QStringList{"Nom0", "Dossard1", "CategSexe1", "Equipe1"} << "%1";
    QTest::newRow("bar code") << 3 << QStringList{"Nom0", "Dossard3", "CategSexe3", "Equipe1", "CodeBar3", "Section2"}
                              << "*%1*";
}

// The entries print asked for labels: one label per runner's leg (a team
// entry without legs gets its team's label), the design of the chosen
// format shaped for the content, the bib as text for the bar code.
void TestEkidenModel::labelsPrint()
{
    QFETCH(int, contenu);
    QFETCH(QStringList, montres);
    QFETCH(QString, dossardLu);
    const qint32 a = equipe("AIGLES", 2);
    equipe("BUSES", 0);
    // The index is printed after the team's name, "AIGLES 2". BUSES keeps none and prints its bare
    // name.
    m_base.db.exec("UPDATE tEquipe SET IndiceEquipe = 2 WHERE NomEquipe = 'AIGLES'");
    // The format is found by its name, since its number depends on the table's content. The check
    // below matters because a missing format would give 0, which asks for the first format by name
    // and not for this one.
    const qint32 format =
        m_base.db.scalar("SELECT noetiquette FROM tFormatEtiquette WHERE nomformat = '3 col x 8 lignes'").toInt();
    QVERIFY(format > 0);
    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    const printing::PrintRequest d = demandeEtiquettes(quint8(contenu), format);
    ekiden::ImpressionsEkiden impressions(m_base.db, m_base.ui);
    // The design comes back as a plain pointer that the test does not delete, so "impressions" has
    // to stay alive while it is used. Null means that there was nothing to print.
    reports::ReportDesign *etat = impressions.Imprime(moteur, d);
    QVERIFY(etat);
    // The design follows the format, three columns by eight rows, and not the content: both data
    // rows expect the same one.
    QCOMPARE(etat->name(), QStringLiteral("crptEtiquette_3_8"));
    const QString b1 = QString::number(10 * a + 1);
    const QString b2 = QString::number(10 * a + 2);
    // Two runners' labels, then one for BUSES with its name alone. The bib is read from
    // dossardtxt, the text column that the label prints.
    QCOMPARE(test::firstColumn(moteur.base().bdd(),
                               "SELECT COALESCE(nomprenom, '') || '|' || equipe || '|' || COALESCE(dossardtxt, '') "
                               "FROM tImprime1 ORDER BY rowid"),
             (QStringList{"AIGLES1 Jean|AIGLES 2|" + b1, "AIGLES2 Jean|AIGLES 2|" + b2, "|BUSES|"}));
    // The comparison works both ways: an object in "montres" must be visible and one outside it
    // hidden, so an object left over from another content fails the test too.
    const QStringList objets{"Nom0",    "Nom2",      "Dossard1",  "Dossard2", "Dossard3", "CategSexe1", "CategSexe3",
                             "Equipe1", "Adresse10", "Adresse20", "CpVille0", "CodeBar3", "Section2"};
    for (const QString &o : objets)
        QVERIFY2(etat->suppress(o) == !montres.contains(o), qPrintable(o));

    const auto pages = test::mettreEnPage(moteur, *etat);
    QVERIFY(pages);
    const QString texte = test::pageText(*pages);
    // What a reader finds on the page: a runner, his team with its index, the team without
    // runners, category and sex, and both bibs in the form of this content.
    for (const QString &lu : {QString("AIGLES1 Jean"), QString("AIGLES 2"), QString("BUSES"), QString("SE M"),
                              dossardLu.arg(b1), dossardLu.arg(b2)})
        QVERIFY2(texte.contains(lu), qPrintable(lu + "\n" + texte));
    QVERIFY(m_base.ui.messages.isEmpty());
}

// Labels of an event without team entry: nothing to print, said once; no
// label format at all: the dialog's message, nothing prepared.
void TestEkidenModel::labelsWithoutTeamOrFormat()
{
    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    // Format 0 leaves the choice to the program. The same request serves both halves of the test,
    // so only the database differs between them.
    const printing::PrintRequest d = demandeEtiquettes(1, 0);
    ekiden::ImpressionsEkiden impressions(m_base.db, m_base.ui);
    QVERIFY(!impressions.Imprime(moteur, d));
    QCOMPARE(m_base.ui.messages.size(), 1);
    QCOMPARE(m_base.ui.lastMessage(), QString("Aucune donnée à imprimer !"));

    // A team entry is needed now, otherwise the second attempt would stop again at "nothing to
    // print" and not reach the search for a format.
    equipe("AIGLES", 1);
    m_base.db.exec("DELETE FROM tFormatEtiquette");
    // The missing format comes as an exception, unlike the missing data above, which gives null
    // and a message. QFAIL leaves the test if nothing is thrown.
    try {
        impressions.Imprime(moteur, d);
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY2(e.description().contains("Aucun format"), qPrintable(e.description()));
    }
    // The engine's database is not open after the two attempts: the error came before any
    // preparation for printing.
    QVERIFY(!moteur.base().isOpen());
}

// The Ekiden entries print writes a runner's name and first name as they
// are stored, and the team with its index.
void TestEkidenModel::entriesPrintNamesAsStored()
{
    equipe("AIGLES", 2);
    // One first name in mixed case with an accent after the hyphen, one wholly in capitals: a
    // print that adjusted the case would change at least one of them.
    m_base.db.exec("UPDATE tAthlete SET Prenom = 'Jean-Édouard' WHERE Nom = 'AIGLES1'");
    m_base.db.exec("UPDATE tAthlete SET Prenom = 'ANNE-SOPHIE' WHERE Nom = 'AIGLES2'");
    m_base.db.exec("UPDATE tEquipe SET IndiceEquipe = 1 WHERE NomEquipe = 'AIGLES'");
    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    ekiden::ImpressionsEkiden impressions(m_base.db, m_base.ui);
    QVERIFY(impressions.Imprime(moteur, demandeEngagements(m_ep->NoEpreuveCompetition())));
    QCOMPARE(
        test::firstColumn(moteur.base().bdd(), "SELECT nomprenom || '|' || equipe FROM tImprime1 ORDER BY nomprenom"),
        (QStringList{"AIGLES1 Jean-Édouard|AIGLES 1", "AIGLES2 ANNE-SOPHIE|AIGLES 1"}));
}

void TestEkidenModel::qualifiedTeamsPrint_data()
{
    // The heading is made of two independent parts, the scope (one event or the whole competition)
    // and the level. A null level and an empty one are both tried, as the column can hold either.
    QTest::addColumn<bool>("competition");
    QTest::addColumn<QVariant>("niveau");
    QTest::addColumn<QString>("titre");
    QTest::newRow("event") << false << QVariant("1") << "Qualification sur : Relais - Niveau Régional";
    QTest::newRow("competition") << true << QVariant("1") << "Qualification sur la compétition - Niveau Régional";
    // Without a level the heading says nothing of it.
    QTest::newRow("event, no level") << false << QVariant() << "Qualification sur : Relais";
    QTest::newRow("competition, empty level") << true << QVariant("") << "Qualification sur la compétition";
}

// The qualified-teams sheet: one line per event on its first leg with its
// conditions, the teams marked "q" by place under it; an event without team
// entry prints nothing.
void TestEkidenModel::qualifiedTeamsPrint()
{
    QFETCH(bool, competition);
    QFETCH(QVariant, niveau);
    QFETCH(QString, titre);
    const qint32 ep = m_ep->NoEpreuveCompetition();
    // The level is written for the value of the row, null included, because the heading takes it
    // from the competition and not from the request.
    m_base.db.exec("UPDATE tCompetition SET NiveauCompet = ?", {niveau});
    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    printing::PrintRequest d = printing::PrintRequest::of(printing::TypeImpression::Qualifies, TypeGestion::Ekiden);
    d.portee = competition ? printing::Portee::Competition : printing::Portee::Epreuve;
    d.noCompetition = m_compet->NoCompetition();
    d.noEpreuve = ep;
    const auto etat = reports::ReportDesign::loadNamed("crptQualif");
    QVERIFY(etat);
    // No team is entered yet, so the preparation reports that there is nothing to print. The same
    // engine and design are used again below, which shows that this refusal does not spoil a later
    // print.
    QVERIFY(!ekiden::PreparerQualifiesEkiden(m_base.db, moteur, d, *etat));

    // The sheet attaches the event and its teams to a single race, the first leg. NoCourse settles
    // the order between legs of equal OrdreEdit.
    const QString premiere = m_base.db
                                 .scalar("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? "
                                         "ORDER BY OrdreEdit, NoCourse LIMIT 1",
                                         {ep})
                                 .toString();
    // Teams are created out of place order, so a list in order of entry would put AIGLES first.
    // BUSES has an empty mark and D'ÉTÉ a capital "Q": neither counts as qualified, and the
    // apostrophe also tries the handling of names.
    for (const auto &[nom, place, qualif] : QList<std::tuple<QString, int, QString>>{
             {"AIGLES", 2, "q"}, {"BUSES", 3, ""}, {"CORBEAUX", 1, "q"}, {"D'ÉTÉ", 4, "Q"}}) {
        const qint32 en = equipe(nom, 2);
        // The time follows from the place: CORBEAUX, first, gets 21'00'' and 2100, and AIGLES,
        // second, 22'00'' and 2200.
        m_base.db.exec("UPDATE tEngagementEkiden SET Place = ?, Qualif = ?, PerformanceCumul = ?, "
                       "PerformanceCumulN = ? WHERE NoEngagement = ?",
                       {place, qualif, QString("%1'00''").arg(20 + place), (20 + place) * 100, en});
    }
    // One criterion by number only and one by number or time, to obtain both forms of the
    // conditions: "SEM->3" and "SEF->2 ou 45'00''".
    m_base.db.exec("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd, PerfMin) "
                   "VALUES (?, 'SE', 'M', 3, NULL), (?, 'SE', 'F', 2, ?)",
                   {ep, ep, QString("45'00''")});
    QVERIFY(ekiden::PreparerQualifiesEkiden(m_base.db, moteur, d, *etat));
    QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT titre5 FROM tTitre"), QStringList{titre});
    // One line for the event, numbered by its first leg, with its conditions and the count of
    // teams marked "q", here AIGLES and CORBEAUX.
    QCOMPARE(test::firstColumn(moteur.base().bdd(),
                               "SELECT nocourse || '|' || nomepreuve || '|' || condqualif || '|' || nbequipesq "
                               "FROM tImprime1 ORDER BY rowid"),
             QStringList{premiere + "|Relais|Qualif: SEM->3; SEF->2 ou 45'00''|2"});
    // The teams carry the same race number as the event's line, which is what places them under
    // it.
    QCOMPARE(test::firstColumn(moteur.base().bdd(),
                               "SELECT place || '|' || nomequipe || '|' || libperfcumul || ' : ' || cumul || '|' || "
                               "nocourse FROM tImprime2 ORDER BY rowid"),
             (QStringList{"1|CORBEAUX|Temps : 21'00''|" + premiere, "2|AIGLES|Temps : 22'00''|" + premiere}));
    QCOMPARE(moteur.base().bdd().scalar("SELECT COUNT(*) FROM tImprime12").toInt(), 0);
    // The opening line for the whole competition only; neither the race
    // line, nor the athletes, nor the teams' heading of the individual sheet.
    QCOMPARE(etat->section("Section1")->suppress, !competition);
    QVERIFY(etat->section("Section3")->suppress);
    QVERIFY(etat->section("Section11")->suppress);
    QVERIFY(etat->section("Section12")->suppress);
    const auto pages = reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
    QVERIFY(pages);
    const QStringList textes = pages->texts(0);
    QVERIFY(textes.contains(titre));
    // This heading belongs to the opening line, which prints only for the whole competition.
    QCOMPARE(textes.contains("Qualifiés"), competition);
    QVERIFY(textes.contains("Relais"));
    QVERIFY(textes.contains("Qualif: SEM->3; SEF->2 ou 45'00''"));
    QVERIFY(textes.contains("Temps : 21'00''"));
    QVERIFY(!textes.filter("CORBEAUX").isEmpty());
    QVERIFY(!textes.contains("Equipes qualifiées"));
    QVERIFY(!textes.contains("Nom Prénom"));
    QVERIFY(textes.filter("BUSES").isEmpty());
    QVERIFY(textes.filter("D'ÉTÉ").isEmpty());
}

// The statistics of an Ekiden competition count its team entries: per event
// by the team's category and sex, per team its runners' foreign classes and
// its entries by participant type; a team entered in two events counts twice.
void TestEkidenModel::statisticsTables()
{
    const qint32 a = equipe("AIGLES", 2);
    const qint32 b = equipe("BUSES", 0);
    const qint32 c = equipe("CORBEAUX", 0);
    // equipe() gives the number of the entry, while the updates below need the team's own number.
    const auto noEquipe = [this](qint32 en) {
        return m_base.db.scalar("SELECT NoEquipe FROM tEngagementEkiden WHERE NoEngagement = ?", {en}).toInt();
    };
    m_base.db.exec("UPDATE tEquipe SET Categorie = 'SE', Sexe = 'M', TypeParticipant = 'Club' WHERE NoEquipe = ?",
                   {noEquipe(a)});
    m_base.db.exec("UPDATE tEquipe SET Categorie = 'SE', Sexe = 'F' WHERE NoEquipe = ?", {noEquipe(b)});
    // CORBEAUX gets a sex but no category. It therefore has no category column of its own and can
    // only appear in the totals.
    m_base.db.exec("UPDATE tEquipe SET Sexe = 'M', TypeParticipant = 'Club' WHERE NoEquipe = ?", {noEquipe(c)});
    m_base.db.exec("UPDATE tAthlete SET CodeEtranger = 1 WHERE Nom = 'AIGLES1'");
    events::cEpreuve &alpha = m_compet->epreuves().Item(m_compet->epreuves().AddNew("Alpha").key);
    // AIGLES is entered a second time, in Alpha, but without legs there: its entries become two
    // while its foreign runner is still found on one leg only.
    m_base.db.exec("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)",
                   {alpha.NoEpreuveCompetition(), noEquipe(a)});

    // Flattens a table for comparison: first the headings, then one string per line as
    // "name:values", with "*" closing the total line.
    const auto texte = [](const rules::TableauStat &t) {
        QStringList out{t.entetes.join(',')};
        for (const rules::TableauStat::Ligne &l : t.lignes)
            out << l.rupture + ':' + l.valeurs.join(',') + (l.total ? "*" : "");
        return out;
    };
    const qint32 no = m_compet->NoCompetition();
    const auto parEpreuve = rules::TableauStatCategorie(m_base.db, no, rules::StatCategorie::EngageEpreuve);
    QVERIFY(parEpreuve);
    // In Relais, SEM counts AIGLES alone, but Tot. M is 2 because CORBEAUX, without category, is a
    // man's team all the same; with BUSES the total is 3. Alpha adds AIGLES again, hence 4 in the
    // last line.
    QCOMPARE(texte(*parEpreuve), (QStringList{"SEF,Tot. F,SEM,Tot. M,Tot.", "Alpha:0,0,1,1,1", "Relais:1,1,1,2,3",
                                              "Total ttes épreuves:1,1,2,3,4*"}));
    // A category whose rows of the two sexes have different orders: still
    // one column per team category and sex.
    m_base.db.exec("UPDATE tCategorie SET Ordre = 19 WHERE Categorie = 'SE' AND Sexe = 'F'");
    const auto ordresDifferents = rules::TableauStatCategorie(m_base.db, no, rules::StatCategorie::EngageEpreuve);
    QVERIFY(ordresDifferents);
    QCOMPARE(texte(*ordresDifferents), texte(*parEpreuve));
    // On paper: each heading once.
    {
        QTemporaryDir dir;
        printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
        moteur.base().setAttenteEssai(0);
        printing::PrintRequest d = printing::PrintRequest::of(printing::TypeImpression::StatEngageEpreuve);
        d.noCompetition = no;
        const auto etat = reports::ReportDesign::loadNamed("CrptStat_Categ");
        QVERIFY(etat);
        QVERIFY(PreparerStatistiques(m_base.db, moteur, d, *etat));
        const auto pages = test::mettreEnPage(moteur, *etat);
        QVERIFY(pages);
        const QString pdf = test::textePdf(dir.path(), *pages);
        // Each heading is looked for in the text of the finished PDF: exactly one occurrence
        // excludes a missing column as well as one printed twice.
        for (const char *entete : {"SEF", "SEM"})
            QVERIFY2(pdf.count(QLatin1String(entete)) == 1, qPrintable(pdf));
    }
    const auto parEquipe = rules::TableauStatTypePart(m_base.db, no, rules::StatTypePart::Equipe);
    QVERIFY(parEquipe);
    // AIGLES has 2 under Club for its two entries and 1 for its foreign runner. CORBEAUX has one
    // entry as a club, and BUSES, without participant type, still has its line of zeros.
    QCOMPARE(
        texte(*parEquipe),
        (QStringList{"Etr. AELE,Etr. hors AELE,Muté,Etr. AELE muté ou nv. club,Etr. hors AELE muté ou nv. club,Club",
                     "AIGLES:1,0,0,0,0,2", "BUSES:0,0,0,0,0,0", "CORBEAUX:0,0,0,0,0,1",
                     "Total ttes équipes:1,0,0,0,0,3*"}));
    // The individual tables have nothing to count here.
    QVERIFY(!rules::TableauStatCategorie(m_base.db, no, rules::StatCategorie::ArrivantCourse));
    QVERIFY(!rules::TableauStatTypePart(m_base.db, no, rules::StatTypePart::Course));
}

// The statistics list the events and the teams by name in French order:
// Été before Relais and Zénith, Écureuils before Zèbres.
void TestEkidenModel::statisticsInFrenchOrder()
{
    // The teams are created in the reverse of the expected order, and "É" sorts after "Z" when
    // bytes are compared: neither the order of entry nor a plain SQL sort would give the right
    // list.
    const qint32 z = equipe("Zèbres", 0);
    const qint32 e = equipe("Écureuils", 0);
    m_base.db.exec("UPDATE tEquipe SET Categorie = 'SE', Sexe = 'M' WHERE NoEquipe IN "
                   "(SELECT NoEquipe FROM tEngagementEkiden WHERE NoEngagement IN (?, ?))",
                   {z, e});
    m_compet->epreuves().AddNew("Zénith");
    m_compet->epreuves().AddNew("Été");
    const auto ruptures = [](const rules::TableauStat &t) {
        QStringList out;
        for (const rules::TableauStat::Ligne &l : t.lignes)
            out << l.rupture;
        return out;
    };
    const qint32 no = m_compet->NoCompetition();
    const auto parEpreuve = rules::TableauStatCategorie(m_base.db, no, rules::StatCategorie::EngageEpreuve);
    QVERIFY(parEpreuve);
    // Été and Zénith have no team entry but keep their line. The total stays last and is not
    // sorted among the names.
    QCOMPARE(ruptures(*parEpreuve), (QStringList{"Été", "Relais", "Zénith", "Total ttes épreuves"}));
    const auto parEquipe = rules::TableauStatTypePart(m_base.db, no, rules::StatTypePart::Equipe);
    QVERIFY(parEquipe);
    QCOMPARE(ruptures(*parEquipe), (QStringList{"Écureuils", "Zèbres", "Total ttes équipes"}));
}

// Sorted on the team, the entries print lists the teams in French order,
// as the grid does.
void TestEkidenModel::entriesPrintByTeamInFrenchOrder()
{
    equipe("Zèbres", 1);
    equipe("Écureuils", 1);
    equipe("Aigles", 1);
    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    printing::PrintRequest d = demandeEngagements(m_ep->NoEpreuveCompetition());
    const auto etat = reports::ReportDesign::loadNamed("crptEngagement_Ek");
    QVERIFY(etat);
    // The second value is the direction: false sorts upwards, true downwards. The column is named
    // as in the grid.
    d.triGrille = {QStringLiteral("nomequipe"), false};
    QVERIFY(ekiden::PreparerEngagementsEkiden(m_base.db, moteur, d, *etat));
    QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT nomequipe FROM tImprime1 ORDER BY rowid"),
             (QStringList{"Aigles", "Écureuils", "Zèbres"}));
    d.triGrille = {QStringLiteral("nomequipe"), true};
    // The second preparation uses the same engine. Exactly three rows afterwards show that it
    // replaced the rows of the first one instead of adding to them.
    QVERIFY(ekiden::PreparerEngagementsEkiden(m_base.db, moteur, d, *etat));
    QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT nomequipe FROM tImprime1 ORDER BY rowid"),
             (QStringList{"Zèbres", "Écureuils", "Aigles"}));
}

// The athlete's panel lists a relay runner's legs: each race of the event
// beside his leg result, the one of its race giving his place and leg time.
void TestEkidenModel::athleteLegsOfTheEvent()
{
    const qint32 en = equipe("Aigles", 2);
    const QStringList legs =
        test::firstColumn(m_base.db, "SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY OrdreEdit",
                          {m_ep->NoEpreuveCompetition()});
    QVERIFY(legs.size() >= 2);
    const qint32 coureur = m_base.db.scalar("SELECT NoAthlete FROM tAthlete WHERE Nom = 'Aigles2'").toInt();
    // The result holds two different times, 40:00 for the team so far and 21:30 for the runner, so
    // the check below can tell which of them the panel shows.
    m_base.insert("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Place, Performance, PerformanceN, "
                  "PerformanceInd, PerformanceIndN) SELECT ?, NoCompositionRelais, 3, '40:00', 4000, '21:30', 2130 "
                  "FROM tCompositionRelais WHERE NoEngagement = ? AND OrdreAthlete = 2",
                  {legs[1], en});
    QStringList lignes;
    // The rows pair races of the event with results, so only those whose race and result agree are
    // kept. The null test comes first because a null result would read as race 0.
    for (const events::LigneResultatAthlete &l : m_ep->GetReqResFromAthlete(coureur))
        if (!l.noCourseR.isNull() && l.noCourseC == l.noCourseR.toInt())
            lignes << l.nomEpreuve + '|' + l.nomCourse + '|' + l.place.toString() + '|' + l.performance.toString() +
                          '|' + l.nomEquipe.toString();
    const QString course2 = m_base.db.scalar("SELECT NomCourse FROM tCourse WHERE NoCourse = ?", {legs[1]}).toString();
    // The leg time, not the team's cumulated time.
    QCOMPARE(lignes, QStringList{"Relais|" + course2 + "|3|21:30|Aigles"});
    // His teammate of the first leg has no result of this one.
    const qint32 autre = m_base.db.scalar("SELECT NoAthlete FROM tAthlete WHERE Nom = 'Aigles1'").toInt();
    // The races are listed even for a runner without any result. Their result side is null, which
    // a panel can show as an empty line.
    const QList<events::LigneResultatAthlete> autres = m_ep->GetReqResFromAthlete(autre);
    QVERIFY(!autres.isEmpty());
    for (const events::LigneResultatAthlete &l : autres)
        QVERIFY(l.noCourseR.isNull());
}

// The list of foreign and transferred athletes of an Ekiden competition
// lists the runners of its relay legs, each once; an athlete on no leg is
// not entered.
void TestEkidenModel::foreignListOfTheRunners()
{
    const qint32 a = equipe("AIGLES", 2);
    m_base.db.exec("UPDATE tAthlete SET CodeEtranger = 4, NoLicence = 'L1', Nationalite = 'BEL' WHERE Nom = 'AIGLES1'");
    m_base.db.exec("UPDATE tAthlete SET CodeEtranger = 3, NoLicence = 'L2' WHERE Nom = 'AIGLES2'");
    events::cEpreuve &alpha = m_compet->epreuves().Item(m_compet->epreuves().AddNew("Alpha").key);
    // The same runner takes a leg in a second event. The inner insert runs first and returns the
    // number of the new team entry, which then becomes the leg's NoEngagement. Counting legs
    // instead of persons would list AIGLES1 twice.
    m_base.db.exec("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, Dossard) SELECT ?, "
                   "NoAthlete, 1, 91 FROM tAthlete WHERE Nom = 'AIGLES1'",
                   {m_base.insert("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) SELECT ?, NoEquipe "
                                  "FROM tEngagementEkiden WHERE NoEngagement = ?",
                                  {alpha.NoEpreuveCompetition(), a})});
    // This athlete has a foreign code and a licence like the two runners. Having no leg is the
    // only thing that keeps him off the list.
    athlete("SANSRELAIS");
    m_base.db.exec("UPDATE tAthlete SET CodeEtranger = 1, NoLicence = 'L3' WHERE Nom = 'SANSRELAIS'");

    QTemporaryDir dir;
    printing::cImpression moteur(m_base.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    printing::PrintRequest d = printing::PrintRequest::of(printing::TypeImpression::ListeMutes, TypeGestion::Ekiden);
    d.portee = printing::Portee::Competition;
    d.noCompetition = m_compet->NoCompetition();
    QVERIFY(printing::PrepareListeMutes(m_base.db, moteur, d,
                                        *reports::ReportDesign::loadNamed(QStringLiteral("crptStatListeMute"))));
    // Lines come group by group and not in the order of creation: AIGLES2, code 3, is among
    // "Français mutés" before AIGLES1, code 4, among "Etrangers mutés". The nationality follows
    // the name only where one is stored.
    QCOMPARE(test::firstColumn(moteur.base().bdd(),
                               "SELECT NoLicence || '|' || Athlete || '|' || LibRupture FROM tStat ORDER BY rowid"),
             (QStringList{"L2|AIGLES2 Jean|Français mutés", "L1|AIGLES1 Jean (BEL)|Etrangers mutés"}));
}

// Provides main() and runs the slots of the class. The .moc file has to be included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestEkidenModel)
#include "tst_ekidenmodel.moc"
