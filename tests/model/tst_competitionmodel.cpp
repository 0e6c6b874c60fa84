/*
 * Checks the competition model by driving it over a real database and comparing three things: the
 * rows it stores, the nodes it puts in the tree and the messages the fixture's user interface
 * records. Qt Test runs init() before and cleanup() after each data row, so a test starts from a
 * fresh base with no model open. A test then calls open() to build the workspace state and the
 * collection of competitions on it, nouvelle() to add a competition, and goes down through its
 * events and races. Situations the model is not asked to create itself are written straight in
 * SQL, after which the model is asked to act on them.
 */
#include "ModelFixture.h"

#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "grid/GridModel.h"
#include "model/athletes/AthleteSearch.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/CompetitionList.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetitions.h"
#include "model/ekiden/cEquipeEk.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "model/teams/cEquipe.h"
#include "rules/EquipesSaisie.h"
#include "testsupport/DatabaseRows.h"

#include <QTest>

using namespace qp;
using namespace qp::competition;

// The competition model: keys, the defaults of new competitions, events and
// races, the Ekiden race limit, lookups by number, deletion and the removal
// of athletes without entries.
class TestCompetitionModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void realTimeRanking_data();
    void realTimeRanking();
    void newCompetition_data();
    void newCompetition();
    void defaultLicenceTypes_data();
    void defaultLicenceTypes();
    void rowNullsAndFederation();
    void federationCodes_data();
    void federationCodes();
    void keyAlreadyOpenIsRefused();
    void teamsObjectFollowsTheManagementType();
    void entriesPageIsChosenOnce();

    void ekidenEventGetsItsLegs();
    void ekidenRaceLimit_data();
    void ekidenRaceLimit();
    void individualEventHasNoLegs();
    void newRaceDefaults_data();
    void newRaceDefaults();
    void ordreEdit_data();
    void ordreEdit();
    void splitGroupMark();
    void courseSelected();

    void lookupsByNumber();
    void recordOwnerInEkiden();
    void cleanAthlete_data();
    void cleanAthlete();
    void cleanAthleteFailureIsReported();
    void deleteCompetitionLeavesNoRow();
    void failedDeleteKeepsTheCompetition();
    void deleteEventAndRace();
    void defaultTeamIsNotDoubled();
    void newEntryBib_data();
    void newEntryBib();
    void newEntryFailures_data();
    void newEntryFailures();
    void newEntrySavedThoughNotShown();
    void rangeAnswersReadAsWholeNumbers_data();
    void rangeAnswersReadAsWholeNumbers();
    void athleteRacesOfAnEvent();
    void openingList();
    void tickedAthleteBib_data();
    void tickedAthleteBib();
    void tickedAthleteBibBeyondABibsRange_data();
    void tickedAthleteBibBeyondABibsRange();
    void tickedAthletesAlreadyEntered();
    void tickedLicenseeTeamAndClub_data();
    void tickedLicenseeTeamAndClub();
    void tickedAthleteOfAnotherCompetition();
    void tickedAthleteEnteredElsewhereWhileAsked();
    void tickedAthleteOfAnotherCompetitionWhoseLicenceIsEntered_data();
    void tickedAthleteOfAnotherCompetitionWhoseLicenceIsEntered();
    void insertAtTheCurrentBib_data();
    void insertAtTheCurrentBib();
    void deleteEntriesWithoutResults_data();
    void deleteEntriesWithoutResults();

private:
    // Has to be called before nouvelle(), which goes through m_competitions; that pointer is empty
    // after cleanup().
    void open(TypeGestion type);
    cCompetition &nouvelle(TypeCompetition type);
    QString cle(const QString &sql, const QVariantList &params = {});
    // Stands in for a line of the athlete search list. The tests pass either an athlete number
    // followed by "_A" or a licence number followed by "_L" as the key.
    static athletes::AthleteTrouve coche(const QString &key, bool ticked = true, const QString &nomClub = {});

    // One fixture object serves the whole run, so whatever a test changes in it (queued answers,
    // recorded messages, the legs of an Ekiden) reaches the next test unless init() puts it back.
    modeltest::Base m_base;
    // Declared before the collection built on it: members are destroyed in reverse order, so the
    // collection goes first even when cleanup() has not run.
    std::unique_ptr<WorkspaceState> m_state;
    std::unique_ptr<cCompetitions> m_competitions;
};

// Qt Test calls this before each data row as well as before each test without data, so rows of one
// table cannot see each other's records.
void TestCompetitionModel::init()
{
    m_base.fresh();
    // Replacing the whole object drops recorded messages, unused answers and the onMessage hook.
    // The hook matters: tickedAthleteEnteredElsewhereWhileAsked() installs one that refers to its
    // local variables, which are gone once that test returns.
    m_base.ui = {};
    // Several tests empty or replace the legs to control how many races a new Ekiden event gets;
    // the default ones come back here.
    m_base.legs = modeltest::legsParDefaut();
}

// Runs after a failed test too, since a failing QCOMPARE or QVERIFY merely returns from the test
// function.
void TestCompetitionModel::cleanup()
{
    // The collection was built on *m_state, so it goes before the state does.
    m_competitions.reset();
    m_state.reset();
}

// Gives the test a new state and an empty collection for one management type. It may be called
// twice in a test, as entriesPageIsChosenOnce() does; references taken from the earlier collection
// are then no longer valid.
void TestCompetitionModel::open(TypeGestion type)
{
    // Assigning m_state below destroys the previous state, so a collection still built on it has
    // to be gone by then.
    m_competitions.reset();
    m_state = std::make_unique<WorkspaceState>(m_base.services());
    // Set before the collection exists, because the collection settles some choices from it once,
    // such as the entries page, and does not follow a later change.
    m_state->typeGestion = type;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
}

// AddNew() answers the key of the new competition and Item() turns that key into the object. The
// reference belongs to the collection and ends with Delete() or with the next open().
cCompetition &TestCompetitionModel::nouvelle(TypeCompetition type)
{
    return m_competitions->Item(m_competitions->AddNew(type));
}

// A key lists numbers from the object up to its competition, then the node's type, joined by
// underscores: "301_40_12_6" is race 301 of event 40 of competition 12, with type 6. The keys are
// built here, while the table is filled, so keys() just compares strings.
void TestCompetitionModel::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("competition 7") << objectKey(7, NodeType::Competition) << "7_1";
    // nodeKey() keeps the numbers and changes the last part alone: "7_1" becomes "7_8" for the
    // teams and "7_0" for the athletes.
    QTest::newRow("its teams") << nodeKey("7_1", NodeType::Teams) << "7_8";
    QTest::newRow("its athletes") << nodeKey("7_1", NodeType::Athletes) << "7_0";
    // The parent's type is dropped and the new number goes in front: 40 with parent "12_1" gives
    // "40_12_2".
    QTest::newRow("event 40 of 12") << objectKey(40, NodeType::Event, "12_1") << "40_12_2";
    QTest::newRow("its entries") << nodeKey("40_12_2", NodeType::Entries) << "40_12_5";
    QTest::newRow("its Ekiden results") << nodeKey("40_12_2", NodeType::EkidenTeamResults) << "40_12_4";
    QTest::newRow("race 301") << objectKey(301, NodeType::Race, "40_12_2") << "301_40_12_6";
    QTest::newRow("its results") << nodeKey("301_40_12_6", NodeType::IndividualResults) << "301_40_12_3";
    QTest::newRow("its team results") << nodeKey("301_40_12_6", NodeType::RaceTeamResults) << "301_40_12_7";
    // Going up removes the leading number and sets the parent's type, so "301_40_12_6" becomes
    // "40_12_2".
    QTest::newRow("event of a race") << parentObjectKey("301_40_12_6", NodeType::Event) << "40_12_2";
    QTest::newRow("competition of an event") << parentObjectKey("40_12_2", NodeType::Competition) << "12_1";
    // A competition has nothing above it, and the answer is an empty key, not an error.
    QTest::newRow("no parent of a root") << parentObjectKey("12_1", NodeType::Competition) << "";
    // Works from any depth, since the competition is the last number before the type: 12 in
    // "301_40_12_3" as well as in "12_8".
    QTest::newRow("competition of a race") << competitionKeyOf("301_40_12_3") << "12_1";
    QTest::newRow("competition of teams") << competitionKeyOf("12_8") << "12_1";
}

void TestCompetitionModel::keys()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(key, expected);
    // An empty key has neither number nor type to read back, so the row without a parent skips
    // these checks.
    if (!expected.isEmpty()) {
        QCOMPARE(keyNumber(expected), expected.section('_', 0, 0).toInt());
        QVERIFY(nodeType(expected).has_value());
    }
    // The table above uses the types 0 to 8; 9 is the first digit beyond them and must give no
    // type, as must an empty key.
    QVERIFY(!nodeType("12_9"));
    QVERIFY(!nodeType(""));
}

// An invalid QVariant in the multicourse column means that the stored column is expected to be
// Null; -1 and 0 are the yes and no of this database.
void TestCompetitionModel::newCompetition_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("multicourse");
    QTest::addColumn<QString>("image");
    QTest::newRow("cross") << 1 << QVariant(-1) << "Compet_cross";
    QTest::newRow("ekiden keeps the table's default") << 2 << QVariant() << "Compet_ekiden";
    QTest::newRow("road race") << 3 << QVariant(0) << "Compet_horsstade";
}

// Follows one new competition through everything AddNew() leaves behind: its row, its default team
// and its nodes. A change to any default breaks the matching line here.
void TestCompetitionModel::newCompetition()
{
    QFETCH(int, type);
    QFETCH(QVariant, multicourse);
    QFETCH(QString, image);
    // The management type has to suit the competition type: Ekiden for type 2, individual for the
    // two others.
    open(type == 2 ? TypeGestion::Ekiden : TypeGestion::Individuel);
    const QString key = m_competitions->AddNew(static_cast<TypeCompetition>(type));
    // The base was fresh and a single competition has just been added, so the highest number is
    // that competition's; the key must be that number followed by "_1".
    const qint32 no = m_base.db.scalar("SELECT max(NoCompetition) FROM tCompetition").toInt();
    QCOMPARE(key, QString("%1_1").arg(no));

    const QVariantMap row = m_base.db.rows("SELECT * FROM tCompetition WHERE NoCompetition = ?", {no}).first();
    QCOMPARE(row["notypecompet"].toInt(), type);
    QCOMPARE(row["debutcompetition"].toDate(), QDate(2025, 3, 10));
    QCOMPARE(row["formatperf"].toString(), QString("xxhxx'xx''"));
    QCOMPARE(row["uniteallure"].toString(), QString("0"));
    QCOMPARE(row["methodecompositionequipe"].toInt(), 0);
    QCOMPARE(row["nbjour"].toInt(), 1);
    QCOMPARE(row["nodept"].toString(), QString("001"));
    // Yes/no columns hold -1 for yes and 0 for no. Comparing with 1 would fail for a setting that
    // is on.
    QCOMPARE(row["affectdossardauto"].toInt(), 0);
    QCOMPARE(row["dossardunique"].toInt(), -1);
    QCOMPARE(row["gestioneiresequipe"].toInt(), 0);
    QCOMPARE(row["clubmaitre"].toInt(), -1);
    QCOMPARE(row["implibclubmsl"].toInt(), -1);
    QCOMPARE(row["compositionautoequipe"].toInt(), 0);
    QCOMPARE(row["controlelicenceaut"].toInt(), -1);
    // Null is compared apart from the value because a Null read with toInt() gives 0, which is the
    // very value expected for a road race.
    QCOMPARE(row["multicourse"].isNull(), multicourse.isNull());
    if (!multicourse.isNull())
        QCOMPARE(row["multicourse"].toInt(), multicourse.toInt());
    // The expected mask is asked of the same function AddNew() relies on, so this line follows the
    // authorisations in the base; defaultLicenceTypes() checks the mask itself.
    QCOMPARE(row["typelicenceaut"].toInt(), cCompetitions::GetTypeLicenceAutorisedefault(m_base.db, type).masque);
    QVERIFY(row["nomcompetition"].isNull());

    // The default team, its name in proper case.
    const QList<QVariantMap> teams = m_base.db.rows("SELECT * FROM tEquipe WHERE NoCompetition = ?", {no});
    QCOMPARE(teams.size(), 1);
    QCOMPARE(teams.first()["nomequipe"].toString(), QString("Non Licencié(e)"));
    QCOMPARE(teams.first()["classementeq"].toInt(), -1);

    // The node, its image, and its two children counting what is there.
    NodeTree &tree = m_state->tree();
    QCOMPARE(tree.roots(), QStringList{key});
    // The competition has no name yet (Null above), and its node shows an empty text.
    QCOMPARE(tree.text(key), QString());
    QCOMPARE(tree.image(key), image);
    // The order counts: teams first, athletes second. The team node already shows 1 because of the
    // default team, the athlete node 0.
    QCOMPARE(tree.children(key), (QStringList{QString("%1_8").arg(no), QString("%1_0").arg(no)}));
    QCOMPARE(tree.text(QString("%1_8").arg(no)), QString("Equipe (1)"));
    QCOMPARE(tree.image(QString("%1_8").arg(no)), QString("Equipe"));
    QCOMPARE(tree.text(QString("%1_0").arg(no)), QString("Athlète (0)"));
    QCOMPARE(tree.image(QString("%1_0").arg(no)), QString("Athlete"));
    QVERIFY(m_base.ui.messages.isEmpty());
}

// Each authorised licence type v sets bit v of the mask, so the list 0, 1 and 3 gives 1 + 2 + 8 =
// 11. The last column says whether an error must come back with the mask.
void TestCompetitionModel::defaultLicenceTypes_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("error");
    QTest::newRow("none") << QList<int>{} << 0 << false;
    QTest::newRow("0, 1 and 3") << QList<int>{0, 1, 3} << 11 << false;
    // Bit 30 is the highest one below the sign bit of a 32-bit integer, so 30 is the last value
    // that can be held.
    QTest::newRow("30 fits") << QList<int>{30} << (1 << 30) << false;
    // Value 2 sets 4, then 31 cannot be held: the error is reported while the 4 already gathered
    // is kept, so the caller gets both.
    QTest::newRow("31 does not: what came before stays") << QList<int>{2, 31} << 4 << true;
}

void TestCompetitionModel::defaultLicenceTypes()
{
    QFETCH(QList<int>, values);
    QFETCH(int, mask);
    QFETCH(bool, error);
    // With foreign keys off, SQLite lets the authorisations be emptied and filled with values that
    // need not exist in another table.
    m_base.db.exec("PRAGMA foreign_keys = OFF");
    // Emptied first, so that the mask depends on the values of the data row and on nothing the
    // fixture brought.
    m_base.db.exec("DELETE FROM tAutorisationLicence");
    for (int v : values)
        m_base.db.exec(
            "INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser) VALUES (?, 1, -1)", {v});
    // Not authorised, or for another type: not counted.
    m_base.db.exec("INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser) VALUES (5, 1, 0)");
    m_base.db.exec("INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser) VALUES (6, 3, -1)");
    // The two rows just added would show if they were counted: type 5 would add 32 to the mask and
    // type 6 would add 64.
    const MasqueLicences m = cCompetitions::GetTypeLicenceAutorisedefault(m_base.db, 1);
    QCOMPARE(m.masque, mask);
    QCOMPARE(m.erreur.has_value(), error);

    // A new competition stores the mask and hands the error back.
    open(TypeGestion::Individuel);
    // The list is optional in AddNew(). When it is given, a mask error lands in it and the
    // competition is created all the same, with the partial mask.
    QList<Error> findings;
    const QString key = m_competitions->AddNew(TypeCompetition::Cross, &findings);
    QCOMPARE(m_competitions->Item(key).param().typeLicenceAut, mask);
    QCOMPARE(findings.size(), error ? 1 : 0);
}

// Null columns have to become plain values in the row structure, 0 for numbers and "" for texts,
// so that the code using it need not test for Null.
void TestCompetitionModel::rowNullsAndFederation()
{
    // Four columns are written as Null on purpose; they are the ones read back below as 0 or as an
    // empty text.
    const qint32 no = m_base.insert("INSERT INTO tCompetition (notypecompet, nodept, nomcompetition, nbjour, "
                                    "lieucompetition, typelicenceaut, codefederation, debutcompetition) "
                                    "VALUES (1, '001', 'Cross', NULL, NULL, NULL, NULL, '2024-11-17')");
    // GetParamCompetition() answers an optional. It is dereferenced here because the row was
    // inserted just above; for a number without a row it is empty, as checked further down.
    const rules::CompetitionRow row = *rules::GetParamCompetition(m_base.db, no);
    QCOMPARE(row.noCompetition, no);
    QCOMPARE(row.nbJour, 0);
    QCOMPARE(row.lieuCompetition, QString(""));
    QCOMPARE(row.typeLicenceAut, 0);
    QCOMPARE(row.codeFederation, QString(""));
    QCOMPARE(row.categorieVx, false);
    QCOMPARE(row.debutCompetition, QDate(2024, 11, 17));
    QCOMPARE(row.methodeCompositionEquipe, QString("0"));
    QVERIFY(!rules::GetParamCompetition(m_base.db, no + 1));
    // Written back, the national federation is Null again.
    QVERIFY(row.toFields()["codefederation"].isNull());
}

// The index is the position in the combo list, counted from 0; -1 means that nothing is selected.
void TestCompetitionModel::federationCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    // A Null code selects the first entry, not "no entry": the national federation is stored as
    // Null and shown at index 0.
    QTest::newRow("national (Null)") << QString() << 0;
    QTest::newRow("FSGT") << "FSGT" << 5;
    QTest::newRow("ENTR") << "ENTR" << 8;
    QTest::newRow("lower case is not in the list") << "fsgt" << -1;
}

// Goes round the full circle of the form: code to index, index to shown text, shown text back to
// code. For "FSGT" that is index 5, "FSG TRAVAIL", then "FSGT" again.
void TestCompetitionModel::federationCodes()
{
    QFETCH(QString, code);
    QFETCH(int, index);
    const ComboState combo = cCompetition::ChargerComboFederation(code);
    // The whole list is compared in order because currentIndex is a position in it; moving an
    // entry changes the index expected for every entry after it.
    QCOMPARE(combo.items, (QStringList{"ZAT", "UNS SCOLAIRE", "FFS UNIVERSITAIRE", "UGSEL", "USE PRIMAIRE",
                                       "FSG TRAVAIL", "FSCF", "UFOLEP", "ENTREPRISE"}));
    QCOMPARE(combo.currentIndex, index);
    // Saving what the list shows gives the code back, "" for none.
    const QString saved = cCompetition::GetCodeFederation(combo.currentText());
    // An unknown code does not survive: nothing is selected, so saving gives an empty code and not
    // the text it came from.
    QCOMPARE(saved, index < 0 ? QString() : code);
    QCOMPARE(cCompetition::GetCodeFederation("FSG TRAVAIL"), QString("FSGT"));
    QCOMPARE(cCompetition::GetCodeFederation("ZAT"), QString());
    // The match on the shown text respects letter case, so a lower-case label gives no code.
    QCOMPARE(cCompetition::GetCodeFederation("fsg travail"), QString());
}

// Adding an open competition a second time must throw and leave both the collection and the tree
// as they were.
void TestCompetitionModel::keyAlreadyOpenIsRefused()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    // Counted before the attempt, since a refusal that came after the nodes were made would leave
    // extra ones behind.
    const int nodes = m_state->tree().count();
    try {
        m_competitions->Add(c.param(), c.NoCompetition());
        QFAIL("a second competition under one key");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kKeyAlreadyUsed);
    }
    QCOMPARE(m_competitions->Count(), 1);
    QCOMPARE(m_state->tree().count(), nodes);
}

// equipe() is declared with the base type cEquipe, but which class stands behind it depends on the
// management type; under Ekiden it must be cEquipeEk.
void TestCompetitionModel::teamsObjectFollowsTheManagementType()
{
    open(TypeGestion::Ekiden);
    cCompetition &c = nouvelle(TypeCompetition::Ekiden);
    teams::cEquipe &equipe = c.equipe();
    QVERIFY(dynamic_cast<ekiden::cEquipeEk *>(&equipe));
    // Addresses are compared: a second call has to give the same object, since callers keep
    // references to it.
    QCOMPARE(&c.equipe(), &equipe);
    QCOMPARE(equipe.key, nodeKey(c.key(), NodeType::Teams));
    QCOMPARE(c.infoAthlete().key, nodeKey(c.key(), NodeType::Athletes));
}

// The page is settled at the first call and then kept by the collection, even if the management
// type changes under it.
void TestCompetitionModel::entriesPageIsChosenOnce()
{
    open(TypeGestion::Ekiden);
    QCOMPARE(m_competitions->PageEngagement(), Page::EkidenEntries);
    // Changing the type on a living collection has no effect on the page; the new collection made
    // by the next open() chooses afresh.
    m_state->typeGestion = TypeGestion::Individuel;
    QCOMPARE(m_competitions->PageEngagement(), Page::EkidenEntries);
    open(TypeGestion::Individuel);
    QCOMPARE(m_competitions->PageEngagement(), Page::EntryList);
}

// A new Ekiden event creates one race for each leg the services supply. Here these are the default
// legs init() has set.
void TestCompetitionModel::ekidenEventGetsItsLegs()
{
    open(TypeGestion::Ekiden);
    cCompetition &c = nouvelle(TypeCompetition::Ekiden);
    // AddNew() answers two things: the key of the event and the list of refused races. An empty
    // list means that every leg became a race.
    const events::NouvelleEpreuve n = c.epreuves().AddNew(QString());
    QVERIFY(n.refus.isEmpty());
    events::cEpreuve &e = c.epreuves().Item(n.key);
    QCOMPARE(n.key, QString("%1_%2_2").arg(e.NoEpreuveCompetition()).arg(c.NoCompetition()));
    QCOMPARE(m_base.db.scalar("SELECT codeappel FROM tEpreuveCompetitionEk").toString(), QString("296"));
    QVERIFY(m_base.db.scalar("SELECT nomepreuve FROM tEpreuveCompetitionEk").isNull());

    // Sorted by ordreedit so that row i can be compared with entry i of the two lists below.
    const QList<QVariantMap> races = m_base.db.rows(
        "SELECT nomcourse, distancecourse, ordreedit, classementpt, modifiable FROM tCourse ORDER BY ordreedit");
    QCOMPARE(races.size(), 6);
    const QStringList names{"5km", "10km", "5km", "10km", "5km", "7km"};
    // The name is not computed from the distance: the last leg is called "7km" and measures 7195.
    // Together the six make 42195, the marathon distance in metres.
    const QList<int> distances{5000, 10000, 5000, 10000, 5000, 7195};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(races[i]["nomcourse"].toString(), names[i]);
        QCOMPARE(races[i]["distancecourse"].toInt(), distances[i]);
        QCOMPARE(races[i]["ordreedit"].toInt(), i + 1);
        QCOMPARE(races[i]["classementpt"].toString(), QString("T"));
        QCOMPARE(races[i]["modifiable"].toInt(), -1);
    }

    // The event's nodes: entries, its team results, then the legs, each
    // with its results node only.
    NodeTree &tree = m_state->tree();
    QCOMPARE(tree.text(n.key), QString(""));
    QCOMPARE(tree.image(n.key), QString("Epreuve"));
    const QStringList children = tree.children(n.key);
    // Eight children: the entries node, the event's team results node and six legs. The legs
    // therefore start at index 2, which is why the loop below reads children[i + 2].
    QCOMPARE(children.size(), 8);
    QCOMPARE(children[0], e.KeyEngagement());
    QCOMPARE(tree.text(e.KeyEngagement()), QString("Engagement (0)"));
    QCOMPARE(tree.image(e.KeyEngagement()), QString("Engagement"));
    QCOMPARE(children[1], e.KeyResultatEkiden());
    QCOMPARE(tree.text(e.KeyResultatEkiden()), QString("Résultats : "));
    QCOMPARE(tree.image(e.KeyResultatEkiden()), QString("ResultatEq"));
    for (int i = 0; i < 6; ++i) {
        const QString race = children[i + 2];
        QCOMPARE(tree.text(race), names[i]);
        QCOMPARE(tree.image(race), QString("Course"));
        QCOMPARE(tree.children(race), QStringList{nodeKey(race, NodeType::IndividualResults)});
        QCOMPARE(tree.text(tree.children(race).first()), QString("Résultats individuels(0)"));
    }
}

// An Ekiden holds at most nine races. The rows take one below the limit, exactly the limit and two
// above it.
void TestCompetitionModel::ekidenRaceLimit_data()
{
    QTest::addColumn<int>("legs");
    QTest::addColumn<int>("created");
    QTest::newRow("eight") << 8 << 8;
    QTest::newRow("nine") << 9 << 9;
    QTest::newRow("eleven: two refused") << 11 << 9;
}

// Legs beyond the ninth are refused one by one without undoing the event: with eleven legs, nine
// races exist and two errors come back in refus.
void TestCompetitionModel::ekidenRaceLimit()
{
    QFETCH(int, legs);
    QFETCH(int, created);
    // The legs have to be in place before the event is added, since its races are made during
    // AddNew().
    m_base.legs.clear();
    for (int i = 0; i < legs; ++i)
        m_base.legs << EkidenLeg{QString("%1km").arg(i + 1), 1000 * (i + 1)};
    open(TypeGestion::Ekiden);
    cCompetition &c = nouvelle(TypeCompetition::Ekiden);
    const events::NouvelleEpreuve n = c.epreuves().AddNew("Ekiden de la ville");
    events::cEpreuve &e = c.epreuves().Item(n.key);
    QCOMPARE(e.courses().Count(), created);
    QCOMPARE(m_base.count("SELECT count(*) FROM tCourse"), created);
    QCOMPARE(n.refus.size(), legs - created);
    // Each refused leg has its own error with the same number and text; refusals are not merged
    // into one.
    for (const Error &refus : n.refus) {
        QCOMPARE(refus.number(), customError(816));
        QCOMPARE(Description(refus), QString("Vous avez atteint le nombre maximum de courses pour un Ekiden"));
    }
    // A further race is refused before anything is written.
    if (created == 9) {
        try {
            e.courses().AddNew();
            QFAIL("a tenth race");
        } catch (const Error &refus) {
            QCOMPARE(refus.number(), customError(816));
        }
        // The count in the table shows that the refusal left no row behind.
        QCOMPARE(m_base.count("SELECT count(*) FROM tCourse"), 9);
    } else {
        QVERIFY(!e.courses().AddNew().isEmpty());
    }
}

// The fixture still supplies its default legs here, so the zero races show that an individual
// event leaves them alone. It has no Ekiden results node either, and the key of that node is
// empty.
void TestCompetitionModel::individualEventHasNoLegs()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    const events::NouvelleEpreuve n = c.epreuves().AddNew("Cross court");
    events::cEpreuve &e = c.epreuves().Item(n.key);
    QCOMPARE(e.courses().Count(), 0);
    QCOMPARE(m_state->tree().text(n.key), QString("Cross court"));
    QCOMPARE(m_state->tree().children(n.key), QStringList{e.KeyEngagement()});
    QVERIFY(e.KeyResultatEkiden().isEmpty());
}

// The defaults depend on the competition type and, for controlecateg, on its belonging to the
// challenge. An invalid QVariant means that Null is expected.
void TestCompetitionModel::newRaceDefaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("challenge");
    QTest::addColumn<QString>("classement");
    QTest::addColumn<int>("modifiable");
    QTest::addColumn<QVariant>("controle");
    QTest::newRow("cross") << 1 << false << "P" << -1 << QVariant();
    QTest::newRow("cross of the challenge") << 1 << true << "P" << -1 << QVariant(-1);
    QTest::newRow("road race") << 3 << false << "T" << 0 << QVariant();
    QTest::newRow("ekiden") << 2 << false << "T" << -1 << QVariant();
}

// Creates one race in an otherwise empty event and compares its row, its object and its nodes.
void TestCompetitionModel::newRaceDefaults()
{
    QFETCH(int, type);
    QFETCH(bool, challenge);
    QFETCH(QString, classement);
    QFETCH(int, modifiable);
    QFETCH(QVariant, controle);
    // Without legs an Ekiden event starts with no race, so the first row of tCourse is the one
    // this test adds.
    m_base.legs.clear();
    open(type == 2 ? TypeGestion::Ekiden : TypeGestion::Individuel);
    cCompetition &c = nouvelle(static_cast<TypeCompetition>(type));
    // Set on the open object, not in the table: the new race takes the setting from the
    // competition's parameters in memory.
    c.param().cpteInChallengeNat = challenge;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    const QString key = e.courses().AddNew();
    const QVariantMap row = m_base.db.rows("SELECT * FROM tCourse").first();
    // The key carries the whole path: race, event, competition, then 6 as the type of a race.
    QCOMPARE(key,
             QString("%1_%2_%3_6").arg(row["nocourse"].toInt()).arg(e.NoEpreuveCompetition()).arg(c.NoCompetition()));
    QCOMPARE(row["classementpt"].toString(), classement);
    QCOMPARE(row["modifiable"].toInt(), modifiable);
    QCOMPARE(row["controlecateg"].isNull(), controle.isNull());
    QCOMPARE(row["jourcourse"].toInt(), 1);
    QCOMPARE(row["uniteresequipe"].toString(), QString("tours"));
    // A race refers to its event through one of two columns, since Ekiden events and individual
    // events are held in different tables.
    QCOMPARE(row[type == 2 ? "noepreuvecompetitionek" : "noepreuvecompetitionind"].toInt(), e.NoEpreuveCompetition());
    QVERIFY(row["coursescinder"].isNull());
    races::cCourse &course = e.courses().Item(key);
    QCOMPARE(course.param().ordreTri, QString("C"));
    // The letter stored in classementpt becomes a flag in the object, true for "P" and false for
    // "T".
    QCOMPARE(course.param().classementPlace, classement == "P");
    // Team results under the race only for cross and road races.
    QCOMPARE(m_state->tree().children(key).size(), type == 2 ? 1 : 2);
    if (type != 2)
        QCOMPARE(m_state->tree().text(nodeKey(key, NodeType::RaceTeamResults)), QString("Résultats par équipe(0)"));
}

// A new race goes after the highest order present, not after the number of races: with 1, 4 and 2
// the next is 5, although there are three races. An order supplied by the caller is taken as it
// is.
void TestCompetitionModel::ordreEdit_data()
{
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<int>("expected");
    QTest::newRow("first race") << QList<int>{} << QVariant() << 1;
    QTest::newRow("after 1, 4 and 2") << QList<int>{1, 4, 2} << QVariant() << 5;
    QTest::newRow("given by the caller") << QList<int>{1, 4, 2} << QVariant(3) << 3;
}

// Checks that the chosen order is the same whether it is read from the race, from its parameters
// or used to find the race again.
void TestCompetitionModel::ordreEdit()
{
    QFETCH(QList<int>, existing);
    QFETCH(QVariant, given);
    QFETCH(int, expected);
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    for (int o : existing) {
        // The dictionary folds its keys to lower case, so a field is found whatever letter case
        // its name was written in.
        OrderedDict f(KeyMode::LowerCase);
        f.insert("ordreedit", o);
        e.courses().AddNew(f);
    }
    OrderedDict f(KeyMode::LowerCase);
    if (given.isValid())
        f.insert("ordreedit", given);
    const QString key = e.courses().AddNew(f);
    QCOMPARE(e.courses().Item(key).OrdreEdit(), expected);
    QCOMPARE(e.courses().Item(key).param().ordreEdit, expected);
    // With an empty name the search goes by order alone. The expected orders, 1, 5 and 3, are each
    // carried by one race, so the race found must be the new one.
    QCOMPARE(e.IsCourseExists({}, expected), &e.courses().Item(key));
}

// results set to -1 means that the event gets no race at all, which is not the same as a race with
// 0 results.
void TestCompetitionModel::realTimeRanking_data()
{
    QTest::addColumn<int>("results");
    QTest::addColumn<int>("withRealTime"); // -1: one empty real time (99999999)
    QTest::addColumn<int>("empty");        // rows nobody typed
    QTest::addColumn<bool>("expected");
    QTest::newRow("no race") << -1 << 0 << 0 << false;
    QTest::newRow("1000 results, no real time") << 1000 << 0 << 0 << false;
    QTest::newRow("999 results with real times") << 999 << 999 << 0 << false;
    QTest::newRow("1000 results, one real time") << 1000 << 1 << 0 << true;
    // A thousand rows in the table but 999 results: the untyped row must not bring the race up to
    // the threshold.
    QTest::newRow("999 results and a row nobody typed") << 999 << 999 << 1 << false;
    // A status typed in "Tps réel", or the cell emptied, stores the empty
    // time: no real time.
    QTest::newRow("1000 results, one empty real time") << 1000 << -1 << 0 << false;
}

// A race is ranked on real times from 1000 results, one of them timed so;
// the event and the competition are as soon as one of their races is. A
// row nobody typed is no result.
void TestCompetitionModel::realTimeRanking()
{
    // The question is put to the race, the event and the competition in turn, and the three must
    // agree.
    QFETCH(int, results);
    QFETCH(int, withRealTime);
    QFETCH(int, empty);
    QFETCH(bool, expected);
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::HorsStade);
    // An event without a race stands in front of the one under test, so the competition has to
    // look past its first event.
    c.epreuves().AddNew("Vide");
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    if (results >= 0) {
        // Likewise a first race without results: the event must go on to the second race, which
        // holds the rows.
        e.courses().AddNew();
        races::cCourse &r = e.courses().Item(e.courses().AddNew());
        // One transaction for the whole batch; otherwise SQLite would commit each of the thousand
        // inserts on its own, which is far slower.
        Transaction t(m_base.db);
        // With withRealTime at 1, row 0 gets a real time and the rest Null. With -1 no index is
        // below it, so row 0 gets the empty time instead. performancen is 1000 + i throughout,
        // which makes each row a typed result.
        for (int i = 0; i < results; ++i)
            m_base.db.exec("INSERT INTO tResultat (nocourse, performancen, tpsreel) VALUES (?, ?, ?)",
                           {r.NoCourse(), 1000 + i,
                            i < withRealTime             ? QVariant(1000 + i)
                            : withRealTime < 0 && i == 0 ? QVariant(kPerformanceVide)
                                                         : QVariant()});
        // These rows carry 99999999 as their performance, the mark of a row nobody typed.
        for (int i = 0; i < empty; ++i)
            m_base.db.exec("INSERT INTO tResultat (nocourse, performancen) VALUES (?, 99999999)", {r.NoCourse()});
        t.commit();
        QCOMPARE(r.IsCourseWithTempsReel(), expected);
    }
    QCOMPARE(e.IsCourseWithTempsReel(), expected);
    QCOMPARE(c.IsCourseWithTempsReel(), expected);
}

// The caller asks for a split race by passing -1 in coursescinder; what is kept is not that -1 but
// the race's own number, in the object and in the table alike.
void TestCompetitionModel::splitGroupMark()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    OrderedDict f(KeyMode::LowerCase);
    f.insert("coursescinder", -1);
    f.insert("nomcourse", "Cross long");
    // The mark can only be settled once the race has its number, which is why the value passed in
    // and the value stored differ.
    const QString split = e.courses().AddNew(f);
    const QString plain = e.courses().AddNew();
    races::cCourse &s = e.courses().Item(split);
    QCOMPARE(s.CourseScinder(), std::optional<qint32>(s.NoCourse()));
    QCOMPARE(m_base.db.scalar("SELECT coursescinder FROM tCourse WHERE nocourse = ?", {s.NoCourse()}).toInt(),
             s.NoCourse());
    QCOMPARE(m_state->tree().image(split), QString("CourseScinder"));
    QCOMPARE(m_state->tree().text(split), QString("Cross long"));
    // A race added without the field carries no mark, and the tree shows it with the ordinary
    // image.
    QVERIFY(!e.courses().Item(plain).CourseScinder());
    QCOMPARE(m_state->tree().image(plain), QString("Course"));
    // A name that differs only in letter case is another race.
    QCOMPARE(e.IsCourseExists("Cross long"), &s);
    QCOMPARE(e.IsCourseExists("cross long"), nullptr);
}

// Without an explicit choice the first race counts as selected; an event without races answers a
// null pointer, which callers have to test for.
void TestCompetitionModel::courseSelected()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    QCOMPARE(e.courses().CourseSelected(), nullptr);
    const QString first = e.courses().AddNew();
    const QString second = e.courses().AddNew();
    QCOMPARE(e.courses().CourseSelected(), &e.courses().Item(first));
    e.courses().setCourseSelected(&e.courses().Item(second));
    QCOMPARE(e.courses().CourseSelected(), &e.courses().Item(second));
    // Removing the selected race leaves no dangling selection.
    e.courses().Remove(e.courses().Item(second));
    QCOMPARE(e.courses().CourseSelected(), &e.courses().Item(first));
}

// Numbers are looked up among the open competitions, not in the database: a row that exists but is
// not open gives a null pointer.
void TestCompetitionModel::lookupsByNumber()
{
    open(TypeGestion::Individuel);
    // With nothing open, each lookup answers empty instead of throwing.
    QVERIFY(!m_competitions->GetObjCompet(1));
    QVERIFY(!m_competitions->GetObjEpreuve(1));
    QVERIFY(!m_competitions->GetObjCourse(1));
    QVERIFY(!m_competitions->GetObjEpreuveForRecord(1).found());

    cCompetition &a = nouvelle(TypeCompetition::Cross);
    cCompetition &b = nouvelle(TypeCompetition::HorsStade);
    // Each competition gets one event and one race, so a search that stopped at the first
    // competition would miss eb and rb.
    events::cEpreuve &ea = a.epreuves().Item(a.epreuves().AddNew("A").key);
    events::cEpreuve &eb = b.epreuves().Item(b.epreuves().AddNew("B").key);
    races::cCourse &ra = ea.courses().Item(ea.courses().AddNew());
    races::cCourse &rb = eb.courses().Item(eb.courses().AddNew());
    // A competition of the database that is not open.
    const qint32 closed = m_base.insert("INSERT INTO tCompetition (notypecompet, nodept) VALUES (1, '001')");
    const qint32 closedEvent =
        m_base.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'X')", {closed});

    // Addresses are compared, so a copy of the right competition would not do.
    QCOMPARE(m_competitions->GetObjCompet(b.NoCompetition()), &b);
    QCOMPARE(m_competitions->GetObjCompet(closed), nullptr);
    QCOMPARE(m_competitions->GetObjEpreuve(eb.NoEpreuveCompetition()), &eb);
    QCOMPARE(m_competitions->GetObjEpreuve(closedEvent), nullptr);
    QCOMPARE(m_competitions->GetObjCourse(ra.NoCourse()), &ra);
    QCOMPARE(m_competitions->GetObjCourse(rb.NoCourse()), &rb);
    // For an individual event a record belongs to the race: course is filled and epreuve stays
    // null. recordOwnerInEkiden() shows the opposite case.
    QCOMPARE(m_competitions->GetObjEpreuveForRecord(rb.NoCourse()).course, &rb);
    QCOMPARE(m_competitions->GetObjEpreuveForRecord(rb.NoCourse()).epreuve, nullptr);
}

// Record numbers alone do not tell an event from a race, so in an Ekiden the event has to win when
// both carry the number.
void TestCompetitionModel::recordOwnerInEkiden()
{
    // Without default legs the race added below is the only one of the event.
    m_base.legs.clear();
    open(TypeGestion::Ekiden);
    cCompetition &c = nouvelle(TypeCompetition::Ekiden);
    // An event and a race with the same number: records belong to the event.
    m_base.db.exec("INSERT INTO tEpreuveCompetitionEk (noepreuvecompetition, nocompetition, nomepreuve) "
                   "VALUES (500, ?, 'Ekiden')",
                   {c.NoCompetition()});
    // The event was written in SQL, so it is read with GetParam() and handed to Add(), which opens
    // an existing row where AddNew() would create one. GetParam() is dereferenced because the row
    // is known to be there.
    events::cEpreuve &e = c.epreuves().Add(*c.epreuves().GetParam(500), 500);
    m_base.db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionek, nomcourse) VALUES (500, 500, 'Leg')");
    e.courses().Add(*rules::GetParamCourse(m_base.db, 500), 500);
    const ObjetRecord found = m_competitions->GetObjEpreuveForRecord(500);
    QCOMPARE(found.epreuve, &e);
    QCOMPARE(found.course, nullptr);
}

// Three situations: entries held in the individual table, runners held in the relay table, and a
// competition without an event, where nobody may be deleted.
void TestCompetitionModel::cleanAthlete_data()
{
    QTest::addColumn<bool>("ekiden");
    QTest::addColumn<bool>("withEvent");
    QTest::newRow("individual") << false << true;
    QTest::newRow("ekiden keeps its relay runners") << true << true;
    QTest::newRow("no event: nothing deleted") << false << false;
}

// Of three athletes in the open competition two are entered and one is not. With an event the call
// must delete exactly that one and answer 1.
void TestCompetitionModel::cleanAthlete()
{
    QFETCH(bool, ekiden);
    QFETCH(bool, withEvent);
    m_base.legs.clear();
    open(ekiden ? TypeGestion::Ekiden : TypeGestion::Individuel);
    cCompetition &c = nouvelle(ekiden ? TypeCompetition::Ekiden : TypeCompetition::Cross);
    const qint32 no = c.NoCompetition();
    // The name serves as the licence number too, which gives each athlete a licence of his own.
    const auto athlete = [this](qint32 compet, const QString &nom) {
        return static_cast<qint32>(
            m_base.insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, anneenaissance, noclubreel) "
                          "VALUES (?, ?, ?, '1990', '001001')",
                          {compet, nom, nom}));
    };
    const qint32 engaged = athlete(no, "ENGAGE");
    const qint32 second = athlete(no, "SECOND");
    const qint32 alone = athlete(no, "SEUL");
    // The athletes of a competition that is not open stay.
    const qint32 other = m_base.insert("INSERT INTO tCompetition (notypecompet, nodept) VALUES (1, '001')");
    const qint32 elsewhere = athlete(other, "AILLEURS");
    // The default team made with the competition is used for the entries, so no team has to be
    // created.
    const qint32 team = m_base.db.scalar("SELECT NoEquipe FROM tEquipe WHERE NoCompetition = ?", {no}).toInt();
    if (withEvent) {
        events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
        if (ekiden) {
            // Entry numbers chosen apart from the athlete numbers: a join on
            // the wrong column would keep nobody.
            m_base.db.exec("INSERT INTO tEngagementEkiden (noengagement, noepreuvecompetition, noequipe) "
                           "VALUES (900, ?, ?)",
                           {e.NoEpreuveCompetition(), team});
            // In an Ekiden the entry belongs to the team and the runners hang below it in
            // tCompositionRelais, so that table has to be searched to know who is entered.
            for (qint32 a : {engaged, second})
                m_base.db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete) "
                               "VALUES (900, ?, 1)",
                               {a});
        } else {
            for (qint32 a : {engaged, second})
                m_base.db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe) "
                               "VALUES (?, ?, ?)",
                               {e.NoEpreuveCompetition(), a, team});
        }
    }
    const int deleted = m_competitions->CleanAthlete();
    const auto exists = [this](qint32 a) {
        return m_base.count("SELECT count(*) FROM tAthlete WHERE noathlete = ?", {a}) == 1;
    };
    // The answer is the number of athletes deleted. Without an event nobody can be entered yet, so
    // everyone would look superfluous; the expected 0 keeps them all.
    QCOMPARE(deleted, withEvent ? 1 : 0);
    QVERIFY(exists(engaged));
    QVERIFY(exists(second));
    QCOMPARE(exists(alone), !withEvent);
    QVERIFY(exists(elsewhere));
}

// A deletion the base refuses is told in a warning box; nothing is deleted
// and the caller goes on.
void TestCompetitionModel::cleanAthleteFailureIsReported()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    // The event is needed: without one CleanAthlete() deletes nothing, as cleanAthlete() shows,
    // and the trigger below would not fire.
    c.epreuves().AddNew("E");
    m_base.insert("INSERT INTO tAthlete (nocompetition, nom) VALUES (?, 'SEUL')", {c.NoCompetition()});
    // The trigger makes SQLite refuse any deletion in tAthlete with a known text, which must turn
    // up again in the message box.
    m_base.db.exec("CREATE TRIGGER bloque BEFORE DELETE ON tAthlete BEGIN SELECT RAISE(ABORT, 'bloqué'); END");
    // Starts at -1 so that the 0 checked below can only come from the call.
    int deleted = -1;
    try {
        deleted = m_competitions->CleanAthlete();
    } catch (const Error &) {
        QFAIL("the failure is reported, not thrown");
    }
    // A failure answers 0, the same as nothing to delete; the message is what tells the two apart.
    QCOMPARE(deleted, 0);
    QCOMPARE(m_base.ui.messages.size(), 1);
    QCOMPARE(m_base.ui.messages.first().icon, Icon::Exclamation);
    QVERIFY(m_base.ui.messages.first().text.contains("bloqué"));
    QCOMPARE(m_base.count("SELECT count(*) FROM tAthlete WHERE nom = 'SEUL'"), 1);
}

// One row goes into each table that depends on a competition, then the competition is deleted and
// each of those tables is checked. A new dependent table should be added to the setup and to the
// matching loop.
void TestCompetitionModel::deleteCompetitionLeavesNoRow()
{
    open(TypeGestion::Individuel);
    // A second competition stays open to show that the deletion stops at its own rows.
    cCompetition &keep = nouvelle(TypeCompetition::Cross);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    // Number and key are copied now, because c refers to an object that no longer exists after
    // Delete().
    const qint32 no = c.NoCompetition();
    const QString key = c.key();
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    races::cCourse &r = e.courses().Item(e.courses().AddNew());
    const qint32 team = m_base.db.scalar("SELECT NoEquipe FROM tEquipe WHERE NoCompetition = ?", {no}).toInt();
    const qint32 ath = m_base.insert(
        "INSERT INTO tAthlete (nocompetition, nolicence, anneenaissance, noclubreel) VALUES (?, '1', '1990', '1')",
        {no});
    const qint32 entry = m_base.insert(
        "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard) VALUES (?, ?, ?, 1)",
        {e.NoEpreuveCompetition(), ath, team});
    m_base.insert("INSERT INTO tResultat (noengagement, nocourse, performance) VALUES (?, ?, '00h10''00''''')",
                  {entry, r.NoCourse()});
    m_base.insert("INSERT INTO tResultatEquipe (nocourse, noequipe) VALUES (?, ?)", {r.NoCourse(), team});
    m_base.insert("INSERT INTO tJury (nocompetition, nolicence) VALUES (?, '42')", {no});

    c.Delete();
    QCOMPARE(m_competitions->Count(), 1);
    // Positions in the collection start at 1, so this is the first and only one left.
    QCOMPARE(&m_competitions->Item(1), &keep);
    QVERIFY(!m_state->tree().contains(key));
    QCOMPARE(m_state->tree().roots(), QStringList{keep.key()});
    // These tables carry the competition's number, so they can be searched for it directly.
    for (const char *table : {"tCompetition", "tEquipe", "tAthlete", "tJury", "tEpreuveCompetitionInd"})
        QCOMPARE(m_base.count(QString("SELECT count(*) FROM %1 WHERE nocompetition = ?").arg(table), {no}), 0);
    // These have no such filter here and are counted whole, which works because the competition
    // that is kept has no event and so nothing in them.
    for (const char *table : {"tCourse", "tEngagement_Individuel", "tResultat", "tResultatEquipe"})
        QCOMPARE(m_base.count(QString("SELECT count(*) FROM %1").arg(table)), 0);
    QCOMPARE(m_base.count("SELECT count(*) FROM tEquipe"), 1); // the other competition's default team
}

// The database decides first: if it refuses the deletion, the object, its place in the collection
// and its node all have to remain.
void TestCompetitionModel::failedDeleteKeepsTheCompetition()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    // The trigger guards the competition's own row, so the refusal comes from that table and not
    // from one that depends on it.
    m_base.db.exec("CREATE TRIGGER refus BEFORE DELETE ON tCompetition BEGIN SELECT RAISE(ABORT, 'refus'); END");
    QVERIFY_THROWS_EXCEPTION(Error, c.Delete());
    QCOMPARE(m_competitions->Count(), 1);
    QVERIFY(m_state->tree().contains(c.key()));
    // c is still valid after the failed attempt and can be selected and deleted again once the
    // trigger is gone.
    m_competitions->setCompetSelected(&c);
    m_base.db.exec("DROP TRIGGER refus");
    c.Delete();
    // The selection does not outlive the competition.
    QCOMPARE(m_competitions->CompetSelected(), nullptr);
}

// Deletes a race, then an event that holds another race, and looks for leftovers in the
// collections, the tree and the tables.
void TestCompetitionModel::deleteEventAndRace()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    // The keys are copied because e and r no longer exist once their Delete() has run.
    const QString eventKey = e.key;
    races::cCourse &r = e.courses().Item(e.courses().AddNew());
    const QString raceKey = r.key;
    r.Delete();
    QCOMPARE(e.courses().Count(), 0);
    QVERIFY(!m_state->tree().contains(raceKey));
    // The nodes below the race have to go with it, not just the race's own node.
    QVERIFY(!m_state->tree().contains(nodeKey(raceKey, NodeType::IndividualResults)));
    // A second race is added so that deleting the event has something below it to take along.
    e.courses().AddNew();
    c.epreuves().setEpreuveSelected(&e);
    e.Delete();
    QCOMPARE(c.epreuves().Count(), 0);
    QCOMPARE(c.epreuves().EpreuveSelected(), nullptr);
    QVERIFY(!m_state->tree().contains(eventKey));
    QCOMPARE(m_base.count("SELECT count(*) FROM tCourse"), 0);
    QCOMPARE(m_base.count("SELECT count(*) FROM tEpreuveCompetitionInd"), 0);
}

// AddEquipeIfNotExist() answers the existing team when name and index match, and creates one
// otherwise.
void TestCompetitionModel::defaultTeamIsNotDoubled()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    OrderedDict equipe(KeyMode::LowerCase);
    // Written with a small l where the stored name has "Licencié(e)" with a capital: the
    // difference in case must not produce a second team.
    equipe.insert("nomequipe", "Non licencié(e)");
    const qint32 first = m_base.db.scalar("SELECT NoEquipe FROM tEquipe").toInt();
    QCOMPARE(rules::AddEquipeIfNotExist(m_base.db, c.NoCompetition(), equipe).noEquipe, first);
    // The same name with another index is another team. The first call creates it and the repeated
    // call finds it, which leaves two teams in all.
    equipe.insert("indiceequipe", 2);
    const qint32 second = rules::AddEquipeIfNotExist(m_base.db, c.NoCompetition(), equipe).noEquipe;
    QVERIFY(second != first);
    QCOMPARE(rules::AddEquipeIfNotExist(m_base.db, c.NoCompetition(), equipe).noEquipe, second);
    QCOMPARE(m_base.count("SELECT count(*) FROM tEquipe"), 2);
}

// A new entry's automatic bib is one above the highest of the scope in which
// bibs are unique: another event's bib is never given again when bibs are
// unique over the competition. Every way a new entry is made agrees.
void TestCompetitionModel::newEntryBib_data()
{
    // The event holds bib 3 and another event of the same competition holds bib 7. Unique over the
    // competition gives 7 + 1 = 8, unique in the event 3 + 1 = 4, and no automatic bibs gives
    // none.
    QTest::addColumn<bool>("auto_");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<int>("way"); // 0 new entry row, 1 athlete and team written, 2 form saved
    QTest::addColumn<QVariant>("expected");
    // Each setting runs through the three ways of making an entry, and the way's number is
    // appended to keep the row names distinct.
    for (int way = 0; way < 3; ++way) {
        const QByteArray w = QByteArray::number(way);
        QTest::newRow("unique over the competition " + w) << true << true << way << QVariant(8);
        QTest::newRow("unique in the event " + w) << true << false << way << QVariant(4);
        QTest::newRow("no automatic bibs " + w) << false << true << way << QVariant();
    }
}

void TestCompetitionModel::newEntryBib()
{
    QFETCH(bool, auto_);
    QFETCH(bool, unique);
    QFETCH(int, way);
    QFETCH(QVariant, expected);
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    // The settings are changed on the open competition without being saved; the events read them
    // from there.
    c.param().affectDossardAuto = auto_;
    c.param().dossardUnique = unique;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    events::cEpreuve &other = c.epreuves().Item(c.epreuves().AddNew("F").key);
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, 3)",
                  {e.NoEpreuveCompetition()});
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, 7)",
                  {other.NoEpreuveCompetition()});
    qint32 no = 0;
    // AddEngagement() makes a new row, UpdateEngagement() without an entry number creates one, and
    // UpdateEngagementAth() does so from the fields of the form. Each answers the number of the
    // new entry.
    if (way == 0) {
        no = e.AddEngagement(QVariant(), true);
    } else if (way == 1) {
        no = e.UpdateEngagement(QVariant(), QVariant(), QVariant());
    } else {
        OrderedDict fields(KeyMode::LowerCase);
        // The bib is present in the form but empty, which must lead to the automatic bib and not
        // to a stored blank.
        fields.insert("dossard", QVariant());
        fields.insert("hc", 0);
        no = e.UpdateEngagementAth(fields, QVariant(), QVariant(), QVariant());
    }
    // Checked before the number, so that a failure prints the message the model gave.
    QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));
    QVERIFY(no > 0);
    const QVariant bib = m_base.db.scalar("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {no});
    // Null is turned into an invalid QVariant and a number into an int, so that both sides of the
    // comparison have the same type.
    QCOMPARE(bib.isNull() ? QVariant() : QVariant(bib.toInt()), expected);
}

void TestCompetitionModel::newEntryFailures_data()
{
    QTest::addColumn<bool>("horsPlage");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("bib outside the workstation's range")
        << true << QStringList{"Le dossard est en dehors de la plage de saisie définie\r\n"};
    // The text includes the INSERT statement itself, so changing the columns of a new entry or
    // their order changes this expected message too.
    QTest::newRow("the row cannot be written")
        << false
        << QStringList{"L'erreur suivante s'est déclenchée:\r\n\r\ndisque plein\r\n No : 3146\r\n Source : INSERT "
                       "INTO tEngagement_Individuel (noepreuvecompetition,dossard,noequipe,hc) VALUES "
                       "(?,?,?,?)\r\n\r\ndisque plein\r\nErreur base de données."};
}

// A new entry that cannot be made saves nothing and answers 0, and says so:
// a bib outside this workstation's range as any other failure (unsaid, the
// entry asked for was lost with no word).
void TestCompetitionModel::newEntryFailures()
{
    // Both rows use a workstation range of 1 to 2. With bib 2 taken the next is 3, outside the
    // range; with bib 1 taken the next is 2, which fits, and the trigger then refuses the write.
    QFETCH(bool, horsPlage);
    QFETCH(QStringList, messages);
    // The steps of open() are repeated here because the services need a workstation name, and
    // open() takes them from the fixture as they are.
    competition::ModelServices services = m_base.services();
    // Must be the name written in the Poste column below, since a range belongs to one
    // workstation.
    services.nomPoste = [] { return QStringLiteral("POSTE-A"); };
    m_competitions.reset();
    m_state = std::make_unique<WorkspaceState>(services);
    m_state->typeGestion = TypeGestion::Individuel;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = true;
    // Network use is switched on so that the ranges of tGestionReseau count for this competition.
    c.param().utilisationReseau = true;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    m_base.db.exec(
        "INSERT INTO tGestionReseau (NoEpreuveCompetitionInd, Poste, PlageInf, PlageSup) VALUES (?, ?, 1, 2)",
        {e.NoEpreuveCompetition(), "POSTE-A"});
    // The range was written behind the event's back in SQL, so the event has to read it again. The
    // next line makes sure it did, otherwise the test would prove nothing.
    e.RefreshParamReseau();
    QVERIFY(e.PlageSaisieDefined());
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, ?)",
                  {e.NoEpreuveCompetition(), horsPlage ? 2 : 1});
    // Created after the entry above is in place, since the trigger would refuse that insert as
    // well.
    if (!horsPlage)
        m_base.db.exec("CREATE TEMP TRIGGER refus BEFORE INSERT ON tEngagement_Individuel "
                       "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    // 0 is the answer for no entry made; the count below shows that the entry inserted by the test
    // is still the only one.
    QCOMPARE(e.AddEngagement(QVariant(), false), 0);
    QCOMPARE(m_base.ui.messageTexts(), messages);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel"), 1);
}

// An empty stored value means that the answer is refused. The column called course chooses between
// the two questions: one number for a race, two bounds for an event.
void TestCompetitionModel::rangeAnswersReadAsWholeNumbers_data()
{
    QTest::addColumn<bool>("course");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("stored");  // empty: refused
    QTest::addColumn<QString>("message"); // the one box shown, empty for none
    const QString bib("Format de dossard non valide (format numérique)");
    const QString valeur("Valeur incorrecte.");
    const QString depassement(
        "L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6\r\n Source : Quorel Pedral\r\n");
    // The stored range is read back as lower bound, arrow, upper bound in one text, so a single
    // comparison covers both.
    QTest::newRow("bounds") << false << QStringList{"11", "20"} << "11->20" << QString();
    QTest::newRow("bounds with blanks and a leading zero")
        << false << QStringList{" 011 ", "20 "} << "11->20" << QString();
    QTest::newRow("range number") << true << QStringList{"3"} << "3" << QString();
    // A bound is a bib, the range number a number: their digits alone. Read
    // by their leading number, "10.6" was bound 11, "2.5e1" bound 25,
    // "12abc" bound 12 and "-5" a range of negative bibs nobody can wear.
    for (const char *texte : {"10.6", "12,7", "2.5e1", "12abc", "-5", "+5", "abc"}) {
        QTest::newRow(qPrintable(QString("lower bound %1").arg(texte)))
            << false << QStringList{texte, "40"} << QString() << bib;
        // The lower bound is a good one here, so the refusal can only come from the second answer.
        QTest::newRow(qPrintable(QString("upper bound %1").arg(texte)))
            << false << QStringList{"1", texte} << QString() << bib;
        QTest::newRow(qPrintable(QString("range number %1").arg(texte)))
            << true << QStringList{texte} << QString() << valeur;
    }
    // A bound beyond a bib's range: "Dépassement de capacité", no range.
    QTest::newRow("bound beyond a bib's range") << false << QStringList{"1", "99999999999"} << QString() << depassement;
}

// The answers of the range boxes are their digits alone, blanks around them
// aside; anything else is refused and told, and no range is made.
void TestCompetitionModel::rangeAnswersReadAsWholeNumbers()
{
    // Runs one range dialogue with prepared answers, then looks either for the stored range or for
    // one message and an empty table.
    QFETCH(bool, course);
    QFETCH(QStringList, answers);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    competition::ModelServices services = m_base.services();
    // Ranges are kept per workstation, so the services have to supply a name for it.
    services.nomPoste = [] { return QStringLiteral("POSTE-A"); };
    m_competitions.reset();
    m_state = std::make_unique<WorkspaceState>(services);
    m_state->typeGestion = TypeGestion::Individuel;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().utilisationReseau = true;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    races::cCourse &r = e.courses().Item(e.courses().AddNew());
    // Answers are queued in the order in which the boxes will ask: lower bound, then upper bound.
    for (const QString &a : answers)
        m_base.ui.answerInput(a);
    events::LigneReseau ligne;
    // The suffix tells what the line stands for: "_CV" after a race number, "_EV" after an event
    // number.
    ligne.key = course ? QString::number(r.NoCourse()) + "_CV" : QString::number(e.NoEpreuveCompetition()) + "_EV";
    ligne.texte = course ? r.NomCourse() : e.NomEpreuve();
    const bool fait = e.AddReseauPlageSaisie(ligne, 0);
    if (stored.isEmpty()) {
        QVERIFY(!fait);
        QCOMPARE(m_base.ui.messages.size(), 1);
        // Only the start is compared, so the same check serves a short message and one that
        // continues with error details.
        QVERIFY2(m_base.ui.lastMessage().startsWith(message), qPrintable(m_base.ui.lastMessage()));
        QCOMPARE(m_base.count("SELECT COUNT(*) FROM tGestionReseau"), 0);
        return;
    }
    QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));
    QVERIFY(fait);
    // A race keeps a single range number, an event a pair of bounds, and they are in different
    // columns of the same table.
    const QString sql =
        course ? "SELECT NoPlageResultat FROM tGestionReseau WHERE NoCourse = ?"
               : "SELECT PlageInf || '->' || PlageSup FROM tGestionReseau WHERE NoEpreuveCompetitionInd = ?";
    QCOMPARE(m_base.db.scalar(sql, {course ? r.NoCourse() : e.NoEpreuveCompetition()}).toString(), stored);
}

// The entry is written, then the entries grid cannot be read again: the
// new entry is still the answer, and nothing is told.
void TestCompetitionModel::newEntrySavedThoughNotShown()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    // Renaming the table makes the reading of the grid fail while tEngagement_Individuel stays
    // writable, which separates the saving of an entry from its display.
    m_base.db.exec("ALTER TABLE tClub RENAME TO tClubAilleurs");
    const qint32 no = e.AddEngagement(QVariant(), false);
    // Put back at once, before the checks that follow.
    m_base.db.exec("ALTER TABLE tClubAilleurs RENAME TO tClub");
    // A number above 0 tells the caller that the entry exists; answering 0 here would invite him
    // to enter the same person twice.
    QVERIFY(no > 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel WHERE noengagement = ?", {no}), 1);
    QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));
}

// What an athlete runs in an event: one line per race of the event and
// result of the athlete's entry; an event without race has none, even with
// the athlete entered.
void TestCompetitionModel::athleteRacesOfAnEvent()
{
    // The athlete is entered in two events, one without races and one with two, and has a single
    // result, in the second race.
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    events::cEpreuve &sansCourse = c.epreuves().Item(c.epreuves().AddNew("Sans course").key);
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("Cross").key);
    OrderedDict f(KeyMode::LowerCase);
    f.insert("nomcourse", "Court");
    races::cCourse &court = e.courses().Item(e.courses().AddNew(f));
    // The dictionary is used again: inserting under the same name replaces the earlier value, so
    // the second race is called "Long".
    f.insert("nomcourse", "Long");
    races::cCourse &long_ = e.courses().Item(e.courses().AddNew(f));
    const qint64 a =
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom) VALUES (?, 'MARTIN')", {c.NoCompetition()});
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 5)",
                  {sansCourse.NoEpreuveCompetition(), a});
    const qint64 eng =
        m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 6)",
                      {e.NoEpreuveCompetition(), a});
    m_base.insert("INSERT INTO tResultat (noengagement, nocourse, place, performance) VALUES (?, ?, 3, '1000')",
                  {eng, long_.NoCourse()});
    // Being entered is not enough to give a line here: without a race the list is empty.
    QVERIFY(sansCourse.GetReqResFromAthlete(static_cast<qint32>(a)).isEmpty());
    QStringList lignes;
    // Each line is written as the race name, 1 or 0 for whether noCourseC is the number of
    // "Court", and the place.
    for (const events::LigneResultatAthlete &l : e.GetReqResFromAthlete(static_cast<qint32>(a)))
        lignes << l.nomCourse + ' ' + QString::number(l.noCourseC == court.NoCourse()) + ' ' + l.place.toString();
    // Sorted because the test is about which lines exist, not about their order.
    lignes.sort();
    // Two races and one result give two lines. Both carry place 3, although the result belongs to
    // "Long", so a caller has to look at the race numbers to place it.
    QCOMPARE(lignes, (QStringList{"Court 1 3", "Long 0 3"}));
}

void TestCompetitionModel::openingList()
{
    // Cross and Ekiden competitions in two leagues and two years.
    m_base.db.exec("INSERT INTO tLigue (noligue, nomligue, nointerregion) VALUES ('ZZ1', 'Ligue Z', 'IR1')");
    m_base.db.exec("INSERT INTO tDept (nodept, nomdept, noligue) VALUES ('Z01', 'Dept Z', 'ZZ1')");
    // Name, type, date and department vary; the place is the same everywhere, so it plays no part
    // in the results.
    const auto compet = [this](int type, const QString &nom, const QString &debut, const QString &dept) {
        return static_cast<qint32>(m_base.insert(
            "INSERT INTO tCompetition (notypecompet, nomcompetition, debutcompetition, lieucompetition, nodept) "
            "VALUES (?, ?, ?, 'Lyon', ?)",
            {type, nom, debut, dept}));
    };
    const qint32 a = compet(1, "Cross A", "2024-11-17", "001");
    const qint32 b = compet(3, "Route B", "2025-03-02", "001");
    const qint32 c = compet(1, "Cross C", "2025-03-02", "Z01");
    const qint32 k = compet(2, "Ekiden K", "2023-05-01", "001");
    // Names of one day in French order: "Élan" before "Etoile" before "Zèbre".
    const qint32 z = compet(3, "Zèbre", "2025-03-02", "001");
    const qint32 e = compet(3, "Élan", "2025-03-02", "001");
    const qint32 t = compet(3, "Etoile", "2025-03-02", "001");
    // Reduces a list to its numbers, keeping the order, so that content and sorting are checked
    // together.
    const auto numbers = [](const QList<LigneCompetition> &l) {
        QList<qint32> n;
        for (const LigneCompetition &x : l)
            n << x.noCompetition;
        return n;
    };
    FiltreCompetitions f;
    // Latest date first, then by name: the five of 2 March 2025 run Cross C, Élan, Etoile, Route
    // B, Zèbre, and Cross A of 2024 comes last. The Ekiden is absent because the default filter is
    // for individual management.
    QCOMPARE(numbers(ListeCompetitions(m_base.db, f)), (QList<qint32>{c, e, t, b, z, a}));
    // The filter keeps its other fields, so this adds the year to what was set before. It removes
    // Cross A alone.
    f.annee = 2025;
    QCOMPARE(numbers(ListeCompetitions(m_base.db, f)), (QList<qint32>{c, e, t, b, z}));
    // The inter-region is reached through two steps: department Z01 belongs to league ZZ1, which
    // belongs to IR1. Only Cross C is there.
    f.zone = ZoneFiltre::InterRegion;
    f.code = "IR1";
    QCOMPARE(numbers(ListeCompetitions(m_base.db, f)), QList<qint32>{c});
    // A new filter drops the year and the zone of the earlier steps; Cross A of 2024 is therefore
    // back in the next list.
    f = {};
    f.zone = ZoneFiltre::Ligue;
    f.code = "ARA";
    QCOMPARE(numbers(ListeCompetitions(m_base.db, f)), (QList<qint32>{e, t, b, z, a}));
    f = {};
    f.typeGestion = TypeGestion::Ekiden;
    const QList<LigneCompetition> ek = ListeCompetitions(m_base.db, f);
    QCOMPARE(numbers(ek), QList<qint32>{k});
    // In this list a competition's key ends in "_c", unlike the "_1" of the tree.
    QCOMPARE(ek.first().key(), QString("%1_c").arg(k));
    QCOMPARE(ek.first().date(), QString("01/05/2023"));
    // The date is also given with the year first, a form in which sorting as text is sorting by
    // date.
    QCOMPARE(ek.first().dateInv(), QString("2023/05/01"));
    // A typed code is a value, never SQL.
    f = {};
    f.zone = ZoneFiltre::Ligue;
    f.code = "' OR 1=1 --";
    QVERIFY(ListeCompetitions(m_base.db, f).isEmpty());

    // The first year, 2023, comes from the Ekiden competition, so the period covers both kinds of
    // management. The result is an optional and is filled here because competitions exist.
    QCOMPARE(GetPeriode(m_base.db)->premiere, 2023);
    QCOMPARE(GetPeriode(m_base.db)->derniere, 2025);
    QVERIFY(GetListeLigue(m_base.db).contains("ZZ1"));
    QCOMPARE(GetListeInterRegion(m_base.db).contains("IR1"), true);
    // As usual in French, zero takes the singular; the plural starts at two. The flag chooses
    // between available and selected.
    QCOMPARE(LibelleNbCompet(0, false), QString("0 compétition disponible"));
    QCOMPARE(LibelleNbCompet(1, true), QString("1 compétition sélectionnée"));
    QCOMPARE(LibelleNbCompet(14, false), QString("14 compétitions disponibles"));
    QCOMPARE(LibelleNbCompet(2, true), QString("2 compétitions sélectionnées"));
}

// Fills just the three fields these tests depend on: the key, the tick and the club shown. The
// rest keeps its default.
athletes::AthleteTrouve TestCompetitionModel::coche(const QString &key, bool ticked, const QString &nomClub)
{
    athletes::AthleteTrouve t;
    t.key = key;
    t.coche = ticked;
    t.nomClub = nomClub;
    return t;
}

void TestCompetitionModel::tickedAthleteBib_data()
{
    // manual says whether the user is asked for a bib. When he is not, the typed column has no
    // part in the row.
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QVariant>("typed"); // invalid: the input box cancelled
    QTest::addColumn<bool>("auto_");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("taken");     // "Le dossard est déjà attribué" told
    QTest::addColumn<QVariant>("again"); // the answer when asked again; invalid: not asked again

    // The event holds bib 3, another event of the competition bib 9.
    const QVariant pas;
    QTest::newRow("typed bib") << true << QVariant("12") << false << true << QVariant(12) << false << pas;
    // Bib 3 is taken in the same event: the user is told, and the athlete is entered without a bib
    // instead of being left out.
    QTest::newRow("typed bib of the event, unique")
        << true << QVariant("3") << false << true << QVariant() << true << pas;
    // Automatic bibs are on in this row, and yet a refused typed bib is not replaced by an
    // automatic one: the entry stays without a bib.
    QTest::newRow("typed bib of another event, unique")
        << true << QVariant("9") << true << true << QVariant() << true << pas;
    // When bibs need not be unique, the same bib 3 is accepted a second time without a message.
    QTest::newRow("typed bib of the event, not unique")
        << true << QVariant("3") << false << false << QVariant(3) << false << pas;
    QTest::newRow("cancelled") << true << QVariant() << false << true << QVariant() << false << pas;
    QTest::newRow("left empty") << true << QVariant("  ") << false << true << QVariant() << false << pas;
    // A bib is its digits alone, blanks around them aside: anything else is
    // no bib, refused and told ("Valeur incorrecte.", as the entries grid
    // tells it) and asked again: left empty then, the entry has no bib;
    // answered a bib, it has that one.
    for (const char *texte : {"douze", "12,7", "12.7", "7.6", "1e3", "1e12", "-5", "-99999999999", "+5", "12abc"})
        QTest::newRow(qPrintable(QString("refused, then left empty: %1").arg(texte)))
            << true << QVariant(texte) << false << true << QVariant() << false << QVariant("");
    QTest::newRow("refused, then a bib") << true << QVariant("7.6") << false << true << QVariant(7) << false
                                         << QVariant("7");
    QTest::newRow("typed with blanks and a leading zero")
        << true << QVariant(" 012 ") << false << true << QVariant(12) << false << pas;
    QTest::newRow("not asked, no automatic bibs") << false << QVariant() << false << true << QVariant() << false << pas;
    // Highest bib of the event plus one: 3 + 1 = 4.
    QTest::newRow("not asked, automatic in the event")
        << false << QVariant() << true << false << QVariant(4) << false << pas;
    // Highest bib of the whole competition plus one: 9 + 1 = 10, because the other event counts as
    // well.
    QTest::newRow("not asked, automatic over the competition")
        << false << QVariant() << true << true << QVariant(10) << false << pas;
}

// An athlete ticked in the search list is entered with the bib typed for
// him, none when the box is cancelled, not a number or (bibs unique) a bib
// already worn; unasked, with the automatic bib or none.
void TestCompetitionModel::tickedAthleteBib()
{
    // Whatever happens to the bib, the athlete must end up with exactly one entry in the event.
    QFETCH(bool, manual);
    QFETCH(QVariant, typed);
    QFETCH(bool, auto_);
    QFETCH(bool, unique);
    QFETCH(QVariant, expected);
    QFETCH(bool, taken);
    QFETCH(QVariant, again);
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = auto_;
    c.param().dossardUnique = unique;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    events::cEpreuve &other = c.epreuves().Item(c.epreuves().AddNew("F").key);
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, 3)",
                  {e.NoEpreuveCompetition()});
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, 9)",
                  {other.NoEpreuveCompetition()});
    const qint64 a = m_base.insert(
        "INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) VALUES (?, 'MARTIN', 'Paul', 'M', 'SE')",
        {c.NoCompetition()});
    // Answers are queued before the call, since the boxes are answered while it runs. An empty
    // optional is a cancelled box, which differs from a box left blank.
    if (manual)
        m_base.ui.answerInput(typed.isValid() ? std::optional<QString>(typed.toString()) : std::nullopt);
    // The second answer is queued only where the first one is expected to be refused, so it cannot
    // be mistaken for the answer to another question.
    if (again.isValid())
        m_base.ui.answerInput(again.toString());
    m_base.ui.declineAll(true); // a third question is cancelled
    QList<athletes::AthleteTrouve> items{coche(QString::number(a) + "_A")};
    e.EngageAthleteFromListe(items, manual);

    const QString prompt = "N° de dossard pour MARTIN Paul";
    // The list of questions is compared whole: none when not manual, one in the normal case, two
    // after a refused answer.
    const QStringList prompts = !manual           ? QStringList{}
                                : again.isValid() ? QStringList{prompt, prompt}
                                                  : QStringList{prompt};
    QCOMPARE(m_base.ui.inputPrompts, prompts);
    // One message for a taken bib or for a refused text, and none for a cancelled or empty box.
    QCOMPARE(m_base.ui.messages.size(), taken || again.isValid() ? 1 : 0);
    if (taken)
        QVERIFY(m_base.ui.lastMessage().startsWith("Le dossard est déjà attribué"));
    if (again.isValid())
        QVERIFY2(m_base.ui.lastMessage().startsWith("Valeur incorrecte."), qPrintable(m_base.ui.lastMessage()));
    const QList<QVariantMap> rows =
        m_base.db.rows("SELECT dossard FROM tEngagement_Individuel WHERE noepreuvecompetition = ? AND noathlete = ?",
                       {e.NoEpreuveCompetition(), a});
    QCOMPARE(rows.size(), 1);
    const QVariant bib = rows.first().value("dossard");
    QCOMPARE(bib.isNull() ? QVariant() : QVariant(bib.toInt()), expected);
}

// A bib is a signed 32-bit integer, whose largest value is 2147483647. The rows take that value,
// the one above it and a far larger one.
void TestCompetitionModel::tickedAthleteBibBeyondABibsRange_data()
{
    QTest::addColumn<QString>("typed"); // for the second athlete
    QTest::addColumn<QVariant>("bib");  // his bib, invalid: not entered
    const QVariant refuse;
    QTest::newRow("eleven digits") << "99999999999" << refuse;
    QTest::newRow("one above the largest") << "2147483648" << refuse;
    QTest::newRow("the largest") << "2147483647" << QVariant(2147483647);
}

// A bib typed for a ticked athlete beyond a bib's range is refused as range
// bounds are: "Dépassement de capacité", and the run stops before that
// athlete is entered; the athletes entered before keep their bibs.
void TestCompetitionModel::tickedAthleteBibBeyondABibsRange()
{
    // Two athletes are ticked and the difficult bib goes to the second, so the test can tell a run
    // that stops from one that undoes what it did.
    QFETCH(QString, typed);
    QFETCH(QVariant, bib);
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = false;
    c.param().dossardUnique = true;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    const auto athlete = [&](const char *nom) {
        return m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) VALUES (?, ?, "
                             "'Paul', 'M', 'SE')",
                             {c.NoCompetition(), nom});
    };
    const qint64 premier = athlete("MARTIN");
    const qint64 second = athlete("DURAND");
    // The answers are used in the order of the ticked list: 12 for the first athlete, the tested
    // bib for the second.
    m_base.ui.answerInput(QString("12"));
    m_base.ui.answerInput(typed);
    QList<athletes::AthleteTrouve> items{coche(QString::number(premier) + "_A"), coche(QString::number(second) + "_A")};
    e.EngageAthleteFromListe(items, true);

    // Both questions are asked in each row; the refusal comes after the second answer.
    QCOMPARE(m_base.ui.inputPrompts, (QStringList{"N° de dossard pour MARTIN Paul", "N° de dossard pour DURAND Paul"}));
    if (bib.isValid()) {
        QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));
    } else {
        QCOMPARE(m_base.ui.messages.size(), 1);
        QCOMPARE(m_base.ui.lastMessage(), QString("L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de "
                                                  "capacité\r\n No : 6\r\n Source : Quorel Pedral\r\n"));
    }
    // Sorted by entry number, so the text shows who was entered and in which order. After a
    // refusal MARTIN keeps bib 12 and DURAND is absent.
    QCOMPARE(test::firstColumn(m_base.db, "SELECT a.nom || ' ' || e.dossard FROM tEngagement_Individuel e JOIN "
                                          "tAthlete a ON a.noathlete = e.noathlete ORDER BY e.noengagement"),
             (bib.isValid() ? QStringList{"MARTIN 12", "DURAND 2147483647"} : QStringList{"MARTIN 12"}));
}

// Only ticked athletes are entered; those already entered in the event are
// skipped and told once, whatever their number; without automatic bibs the
// grid then lists the entries in the order they were made.
void TestCompetitionModel::tickedAthletesAlreadyEntered()
{
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = false;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    const auto athlete = [&](const char *nom) {
        return m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe) VALUES (?, ?, 'A', 'M')",
                             {c.NoCompetition(), nom});
    };
    // Four athletes: two entered already, one not ticked, one ticked and new.
    const qint64 deja1 = athlete("DEJA1");
    const qint64 deja2 = athlete("DEJA2");
    const qint64 nonCoche = athlete("NONCOCHE");
    const qint64 nouveau = athlete("NOUVEAU");
    for (const qint64 a : {deja1, deja2})
        m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (?, ?)",
                      {e.NoEpreuveCompetition(), a});
    // The two already entered stand first and last in the list. The new one between them must
    // still be entered, and the two together produce a single message.
    QList<athletes::AthleteTrouve> items{coche(QString::number(deja1) + "_A"),
                                         coche(QString::number(nonCoche) + "_A", false),
                                         coche(QString::number(nouveau) + "_A"), coche(QString::number(deja2) + "_A")};
    e.EngageAthleteFromListe(items, false);

    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel WHERE noathlete = ?", {deja1}), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel WHERE noathlete = ?", {deja2}), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel WHERE noathlete = ?", {nonCoche}), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel WHERE noathlete = ?", {nouveau}), 1);
    QCOMPARE(m_base.ui.messages.size(), 1);
    QVERIFY(m_base.ui.lastMessage().startsWith(
        "Certains athlètes sélectionnés étaient déjà présents dans la liste d'engagé(e)s."));
    // The grid model is a pointer that may be null; here the call has filled it.
    QVERIFY(e.engagements());
    // Entry numbers rise as entries are made, so an ascending sort on them gives the order of
    // entry.
    QCOMPARE(e.engagements()->sort().field, QString("noengagement"));
    QCOMPARE(e.engagements()->sort().descending, false);
}

// The expected team is written as name, league, department and club joined by a bar; the athlete's
// part is the same without the name.
void TestCompetitionModel::tickedLicenseeTeamAndClub_data()
{
    QTest::addColumn<QString>("nomClub"); // the club shown in the search list
    QTest::addColumn<bool>("teamBefore"); // the competition has a team of that name
    QTest::addColumn<QString>("team");    // the entry's team, "" for none
    QTest::addColumn<QString>("athleteClub");

    // With no team of that name, one is made from the licensee's club: its league ABC, its number
    // 011001 and the department 011, which are the first three characters of that number.
    QTest::newRow("team made from the club") << "CLUB A" << false << "CLUB A|ABC|011|011001"
                                             << "ABC|011|011001";
    // The existing team has other values than the licensee's club on purpose: the athlete must
    // take over the team's league, department and club, not those of his own club.
    QTest::newRow("team of that name") << "CLUB A" << true << "CLUB A|XYZ|099|099001"
                                       << "XYZ|099|099001";
    // Without a club in the list the entry has no team, and the athlete's three columns are empty,
    // which leaves just the two bars.
    QTest::newRow("no club shown") << "" << false << ""
                                   << "||";
}

// A ticked licensee becomes an athlete of the competition: his nationality
// in proper case, his own club kept as his real club; his team is the
// competition's team of the club shown, or one made from his club.
void TestCompetitionModel::tickedLicenseeTeamAndClub()
{
    // The licensee exists only in tLicencie at the start; being entered must create his row in
    // tAthlete.
    QFETCH(QString, nomClub);
    QFETCH(bool, teamBefore);
    QFETCH(QString, team);
    QFETCH(QString, athleteClub);
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = false;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    // The club's name has blanks around it, and still the team made from it must be called "CLUB
    // A" without them.
    m_base.db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('011001', ' CLUB A ', 'ABC')");
    m_base.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, categorie, nationalite) "
                   "VALUES ('123456', 'DUPONT', 'Marie', '011001', 'F', 'SE', 'FRA')");
    if (teamBefore)
        m_base.insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept, noclub) "
                      "VALUES (?, 'CLUB A', 'XYZ', '099', '099001')",
                      {c.NoCompetition()});
    // Counted beforehand because the default team is already there, and in one row the prepared
    // team as well.
    const int teamsBefore = m_base.count("SELECT COUNT(*) FROM tEquipe");
    QList<athletes::AthleteTrouve> items{coche("123456_L", true, nomClub)};
    e.EngageAthleteFromListe(items, false);

    QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));
    // The team is joined with LEFT JOIN, so that an entry without a team still gives a row instead
    // of vanishing from the result.
    const QList<QVariantMap> rows =
        m_base.db.rows("SELECT a.noathlete, a.nationalite, a.noclubreel, a.noligue, a.nodept, a.noclub, "
                       "q.nomequipe, q.noligue AS ligueq, q.nodept AS deptq, q.noclub AS clubq "
                       "FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete "
                       "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
                       "WHERE e.noepreuvecompetition = ? AND a.nocompetition = ? AND a.nolicence = '123456'",
                       {e.NoEpreuveCompetition(), c.NoCompetition()});
    QCOMPARE(rows.size(), 1);
    const QVariantMap &r = rows.first();
    QCOMPARE(r.value("nationalite").toString(), QString("Fra"));
    // The real club stays the licensee's own, 011001, even where the athlete's club column takes
    // the team's 099001.
    QCOMPARE(r.value("noclubreel").toString(), QString("011001"));
    const QString equipe = r.value("nomequipe").isNull()
                               ? QString()
                               : QStringList{r.value("nomequipe").toString(), r.value("ligueq").toString(),
                                             r.value("deptq").toString(), r.value("clubq").toString()}
                                     .join('|');
    QCOMPARE(equipe, team);
    QCOMPARE(QStringList({r.value("noligue").toString(), r.value("nodept").toString(), r.value("noclub").toString()})
                 .join('|'),
             athleteClub);
    // A team is added in one case alone: a club is shown and no team has its name.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe"), teamsBefore + (!nomClub.isEmpty() && !teamBefore ? 1 : 0));
    // The call changes the list it was given: the line "123456_L" now points to the athlete just
    // made, with the "_A" ending.
    QCOMPARE(items.first().key, r.value("noathlete").toString() + "_A");
}

// An athlete of another competition is entered as a new athlete of this
// one, a copy of his row; his own row stays with the other competition.
void TestCompetitionModel::tickedAthleteOfAnotherCompetition()
{
    // Two competitions are open; the athlete belongs to the first and is ticked for an event of
    // the second.
    open(TypeGestion::Individuel);
    cCompetition &autre = nouvelle(TypeCompetition::Cross);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = false;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    const qint64 a = m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie, nolicence, "
                                   "nationalite, noclub, noclubreel) "
                                   "VALUES (?, 'ROSSI', 'Luca', 'M', 'SE', '999', 'ITA', '022002', '022002')",
                                   {autre.NoCompetition()});
    QList<athletes::AthleteTrouve> items{coche(QString::number(a) + "_A")};
    e.EngageAthleteFromListe(items, false);

    QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));
    const QList<QVariantMap> rows =
        m_base.db.rows("SELECT a.noathlete, a.nocompetition, a.nom, a.nationalite, a.noclubreel "
                       "FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete "
                       "WHERE e.noepreuvecompetition = ?",
                       {e.NoEpreuveCompetition()});
    QCOMPARE(rows.size(), 1);
    const QVariantMap &r = rows.first();
    // The entry must refer to a new athlete number. Using the old one would tie the entry to a row
    // that belongs to the other competition.
    QVERIFY(r.value("noathlete").toLongLong() != a);
    QCOMPARE(r.value("nocompetition").toInt(), c.NoCompetition());
    QCOMPARE(r.value("nom").toString(), QString("ROSSI"));
    // The copy is not literal in each column: the nationality goes from "ITA" to "Ita", as for a
    // licensee.
    QCOMPARE(r.value("nationalite").toString(), QString("Ita"));
    QCOMPARE(r.value("noclubreel").toString(), QString("022002"));
    // The first athlete's row must still be there under its own competition, neither moved nor
    // deleted.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tAthlete WHERE noathlete = ? AND nocompetition = ?",
                          {a, autre.NoCompetition()}),
             1);
    // As for a licensee, the line of the list is changed to point to the new athlete.
    QCOMPARE(items.first().key, r.value("noathlete").toString() + "_A");
}

// Entered while his bib is asked (another workstation, during the box that
// says the bib is worn): he is not entered a second time, and that is told
// as for an athlete already entered.
void TestCompetitionModel::tickedAthleteEnteredElsewhereWhileAsked()
{
    // The first check for existing entries is passed before the bib is asked, so the entry made in
    // the meantime has to be noticed by a later check.
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = false;
    c.param().dossardUnique = true;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    const auto athlete = [&](const char *nom) {
        return m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe) VALUES (?, ?, 'A', 'M')",
                             {c.NoCompetition(), nom});
    };
    const qint64 autre = athlete("AUTRE");
    const qint64 martin = athlete("MARTIN");
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 5)",
                  {e.NoEpreuveCompetition(), autre});
    // Bib 5 is worn by AUTRE, so this answer raises a message box, and that box gives the hook
    // below its moment to act.
    m_base.ui.answerInput(QString("5"));
    bool fait = false;
    m_base.ui.onMessage = [&](const MessageBox &) {
        // std::exchange lets the hook act on the first message alone. The second message, about
        // athletes already entered, would otherwise insert MARTIN again.
        if (std::exchange(fait, true))
            return;
        // A connection of its own to the same database file plays the other workstation.
        Database poste;
        poste.open(m_base.db.path());
        poste.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 9)",
                   {e.NoEpreuveCompetition(), martin});
    };
    QList<athletes::AthleteTrouve> items{coche(QString::number(martin) + "_A")};
    e.EngageAthleteFromListe(items, true);

    // MARTIN appears once, with the bib 9 given elsewhere; the run neither adds a second entry nor
    // overwrites that bib.
    QCOMPARE(test::firstColumn(m_base.db, "SELECT a.nom || ' ' || ifnull(e.dossard, '-') FROM tEngagement_Individuel "
                                          "e JOIN tAthlete a ON a.noathlete = e.noathlete ORDER BY e.noengagement"),
             (QStringList{"AUTRE 5", "MARTIN 9"}));
    // The order counts: first the taken bib, during which the other entry arrives, then the
    // athletes already present.
    QCOMPARE(m_base.ui.messages.size(), 2);
    QVERIFY(m_base.ui.messages.first().text.startsWith("Le dossard est déjà attribué"));
    QVERIFY2(m_base.ui.lastMessage().startsWith(
                 "Certains athlètes sélectionnés étaient déjà présents dans la liste d'engagé(e)s."),
             qPrintable(m_base.ui.lastMessage()));
}

// The ticked athlete has licence 999 in the other competition. The rows vary the licence of the
// athlete entered here.
void TestCompetitionModel::tickedAthleteOfAnotherCompetitionWhoseLicenceIsEntered_data()
{
    QTest::addColumn<QString>("licenceHere"); // the licence of the athlete entered in the event
    QTest::addColumn<bool>("entered");        // the athlete of the other competition is entered
    QTest::newRow("the same licence") << "999" << false;
    QTest::newRow("the same licence, blanks and case aside") << " 999 " << false;
    QTest::newRow("another licence") << "998" << true;
    // Stored as Null. Two people cannot be matched on an absent licence, so the ticked athlete is
    // entered.
    QTest::newRow("no licence") << "" << true;
}

// An athlete is entered once in an event: an athlete of another competition
// whose licence is entered here already is skipped, told once as athletes
// already entered are, and no athlete is made of him.
void TestCompetitionModel::tickedAthleteOfAnotherCompetitionWhoseLicenceIsEntered()
{
    // Both athletes carry the same name and first name in each row, so the licence alone decides
    // whether they count as one person.
    QFETCH(QString, licenceHere);
    QFETCH(bool, entered);
    open(TypeGestion::Individuel);
    cCompetition &autre = nouvelle(TypeCompetition::Cross);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = false;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    const qint64 ici = m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, nolicence) "
                                     "VALUES (?, 'ROSSI', 'Luca', 'M', ?)",
                                     {c.NoCompetition(), licenceHere.isEmpty() ? QVariant() : QVariant(licenceHere)});
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 1)",
                  {e.NoEpreuveCompetition(), ici});
    const qint64 a = m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, nolicence) "
                                   "VALUES (?, 'ROSSI', 'Luca', 'M', '999')",
                                   {autre.NoCompetition()});
    // Counted before the call, because a skipped athlete must not leave a copy in tAthlete either.
    const int athletesAvant = m_base.count("SELECT COUNT(*) FROM tAthlete");
    QList<athletes::AthleteTrouve> items{coche(QString::number(a) + "_A")};
    e.EngageAthleteFromListe(items, false);

    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel"), entered ? 2 : 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tAthlete"), athletesAvant + (entered ? 1 : 0));
    QCOMPARE(m_base.ui.messages.size(), entered ? 0 : 1);
    if (!entered)
        QVERIFY(m_base.ui.lastMessage().startsWith(
            "Certains athlètes sélectionnés étaient déjà présents dans la liste d'engagé(e)s."));
}

// The event starts with bibs 10 to 15, and the insertion is made on the entry of bib 12.
void TestCompetitionModel::insertAtTheCurrentBib_data()
{
    QTest::addColumn<bool>("auto_");
    QTest::addColumn<bool>("reseau");  // this workstation's range 10 to 15 in force
    QTest::addColumn<QString>("bibs"); // the event's bibs after the insertion, "-" for none
    QTest::addColumn<bool>("horsPlage");

    // Bibs 12 to 15 become 13 to 16 and the new entry takes 12, which gives seven bibs without a
    // gap.
    QTest::newRow("automatic bibs") << true << false << "10 11 12 13 14 15 16" << false;
    // SQLite sorts Null before any number, so the new entry without a bib comes first in the list
    // as "-".
    QTest::newRow("no automatic bibs") << false << false << "- 10 11 12 13 14 15" << false;
    // Moving up would push bib 15 to 16, outside the range 10 to 15, so nothing may change, and
    // the six bibs stay as they were.
    QTest::newRow("range already full") << true << true << "10 11 12 13 14 15" << true;
}

// "Insérer" on the entry of bib 12, the grid sorted on another column: with
// automatic bibs the bibs from 12 up move up by one and the new entry takes
// 12; without them nothing moves and the new entry has no bib; a range whose
// last bib is taken refuses the insertion and changes nothing.
void TestCompetitionModel::insertAtTheCurrentBib()
{
    // Runs the insertion with the current row chosen in a grid that is not in bib order, so a
    // result based on row position would come out wrong.
    QFETCH(bool, auto_);
    QFETCH(bool, reseau);
    QFETCH(QString, bibs);
    QFETCH(bool, horsPlage);
    // The state is built by hand as in newEntryFailures(), to give the workstation the name its
    // range is stored under.
    competition::ModelServices services = m_base.services();
    services.nomPoste = [] { return QStringLiteral("POSTE-A"); };
    m_competitions.reset();
    m_state = std::make_unique<WorkspaceState>(services);
    m_state->typeGestion = TypeGestion::Individuel;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    c.param().affectDossardAuto = auto_;
    c.param().utilisationReseau = reseau;
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    // Two steps are needed: read the range just written in the table, then put it in force.
    if (reseau) {
        m_base.db.exec("INSERT INTO tGestionReseau (NoEpreuveCompetitionInd, Poste, PlageInf, PlageSup) "
                       "VALUES (?, 'POSTE-A', 10, 15)",
                       {e.NoEpreuveCompetition()});
        e.RefreshParamReseau();
        e.UsePlageSaisie(true);
    }
    qint64 courante = 0;
    for (int bib = 10; bib <= 15; ++bib) {
        // The comment is a single letter that goes down as the bib goes up: bib 10 gets "p" and
        // bib 15 gets "k".
        const qint64 no = m_base.insert(
            "INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard, commentaire) VALUES (?, ?, ?)",
            {e.NoEpreuveCompetition(), bib, QString(QChar(u'z' - bib))});
        // Keeps the entry number of bib 12, since its bib is about to change and cannot identify
        // it afterwards.
        if (bib == 12)
            courante = no;
    }
    // Sorted on the comment, the bibs run backwards.
    e.setTriEngagements({QStringLiteral("commentaire"), false});
    // The grid has to be loaded before a current row can be set in it; the sort chosen above takes
    // effect here.
    e.AfficheEngagement(0);
    const grid::Grille grille = grid::Grille::EngagementListe;
    grid::GridModel *m = e.engagements();
    QVERIFY(m);
    // The row is found by entry number, not by bib or position.
    m_state->donnees().moveTo(grille, m->rowOfKey(courante));
    // Cleared so that the count below concerns the insertion alone.
    m_base.ui.messages.clear();
    e.InsereEngagement();

    QCOMPARE(m_base.ui.messages.size(), horsPlage ? 1 : 0);
    if (horsPlage)
        QVERIFY(m_base.ui.lastMessage().startsWith("Le dossard est en dehors de la plage de saisie définie"));
    QStringList apres;
    for (const QVariantMap &r : m_base.db.rows("SELECT dossard FROM tEngagement_Individuel "
                                               "WHERE noepreuvecompetition = ? ORDER BY dossard",
                                               {e.NoEpreuveCompetition()}))
        apres << (r.value("dossard").isNull() ? QString("-") : r.value("dossard").toString());
    QCOMPARE(apres.join(' '), bibs);
    // The insertion put the grid in bib order first.
    QCOMPARE(e.triEngagements().field, QString(auto_ ? "dossard" : "commentaire"));
    // The entry that was current is the one moved from 12 to 13, which shows that the bib 12 in
    // the list belongs to the new entry.
    if (auto_ && !horsPlage)
        QCOMPARE(
            m_base.db.scalar("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {courante}).toInt(),
            13);
}

// The selected column has two special forms: an empty list stands for the current row and a list
// holding just -1 for the whole event.
void TestCompetitionModel::deleteEntriesWithoutResults_data()
{
    QTest::addColumn<QList<int>>("selected"); // bibs of the selected rows; empty: the current row (bib 2)
    QTest::addColumn<QString>("left");        // bibs left in the event
    QTest::addColumn<QString>("message");

    // Bib 2 has a result (in the event's second race).
    QTest::newRow("three selected, one with a result") << QList<int>{1, 2, 3} << "2 4"
                                                       << "";
    QTest::newRow("current with a result") << QList<int>{} << "1 2 3 4"
                                           << "Suppression impossible: l'athlète possède des résultats";
    // Emptying the event removes 1, 3 and 4 and, unlike a deletion of selected rows, says that
    // something was kept.
    QTest::newRow("all of the event") << QList<int>{-1} << "2"
                                      << "Les engagements liés à des résultats n'ont pas été supprimés.";
}

// An entry with a result is never deleted: among selected rows it is left
// without a word; as the current row it is refused (763); emptying the
// event keeps it and says so (764).
void TestCompetitionModel::deleteEntriesWithoutResults()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, left);
    QFETCH(QString, message);
    open(TypeGestion::Individuel);
    cCompetition &c = nouvelle(TypeCompetition::Cross);
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("E").key);
    OrderedDict f(KeyMode::LowerCase);
    f.insert("nomcourse", "Court");
    e.courses().AddNew(f);
    f.insert("nomcourse", "Long");
    // The result will be in this second race, so looking at the event's first race alone would
    // miss it.
    races::cCourse &long_ = e.courses().Item(e.courses().AddNew(f));
    for (int bib = 1; bib <= 4; ++bib) {
        const qint64 no =
            m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, ?)",
                          {e.NoEpreuveCompetition(), bib});
        if (bib == 2)
            m_base.insert("INSERT INTO tResultat (noengagement, nocourse, place) VALUES (?, ?, 1)",
                          {no, long_.NoCourse()});
    }
    // Loads the entries grid. The rows are found through its model below, so this comes before
    // engagements() is used.
    e.AfficheEngagement(0);
    grid::GridModel *m = e.engagements();
    QVERIFY(m);
    const grid::Grille grille = grid::Grille::EngagementListe;
    // Goes from bib to entry number in the table, then from entry number to row in the grid.
    const auto ligne = [&](int bib) {
        return m->rowOfKey(
            m_base.db.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = ?", {bib}));
    };
    // A refusal may arrive as an exception or as a message the model shows itself. TraiteErreur()
    // turns the first into a message, so both are checked the same way below.
    try {
        if (selected == QList<int>{-1}) {
            e.DeleteAllEngagement();
        } else if (selected.isEmpty()) {
            m_state->donnees().moveTo(grille, ligne(2));
            e.DeleteEngagement(false);
        } else {
            // The row numbers are gathered in full before the deletion, because they shift as soon
            // as a row disappears.
            QList<int> rows;
            for (int bib : selected)
                rows << ligne(bib);
            m_state->donnees().setSelectedRows(grille, rows);
            e.DeleteEngagement(true);
        }
    } catch (const Error &err) {
        TraiteErreur(m_base.ui, err);
    }
    QStringList reste;
    for (const QVariantMap &r : m_base.db.rows("SELECT dossard FROM tEngagement_Individuel ORDER BY dossard"))
        reste << r.value("dossard").toString();
    QCOMPARE(reste.join(' '), left);
    // An empty expected message stands for silence: no box at all, not a box with an empty text.
    QCOMPARE(m_base.ui.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(m_base.ui.lastMessage().startsWith(message), qPrintable(m_base.ui.lastMessage()));
}

// Supplies main() with a QCoreApplication, so no display is needed. The generated moc code is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCompetitionModel)
#include "tst_competitionmodel.moc"
