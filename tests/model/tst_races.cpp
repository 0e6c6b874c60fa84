/*
 * Checks how a race's parameters are read, checked, saved, split and shown, by driving the race
 * code against a test database and comparing returned values, stored rows, in-memory objects and
 * recorded user-interface calls. Before each test function, and before each of its data rows,
 * init() resets the base and builds a workspace state and a competition list on it. Small helpers
 * then add a competition, races, athletes, results and reference criteria. Many tests also change
 * rows with plain SQL after the objects exist, so memory and table differ on purpose. Functions
 * ending in _data supply the rows that the function of the same name fetches.
 */
#include "ModelFixture.h"

#include "core/Performance.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/ChallengeNat.h"
#include "model/races/PageCourse.h"
#include "model/races/ParamCourse.h"
#include "model/races/RequetesRecordObjet.h"
#include "model/races/ScinderCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Error.h"
#include "rules/Cascades.h"
#include "rules/CriteresEquipe.h"
#include "rules/CriteresQualif.h"
#include "rules/RequetesRecord.h"
#include "rules/Validation.h"

#include <QTest>

using namespace qp;
using namespace qp::competition;
using namespace qp::races;

namespace
{
// Character 5 ends an item in the stored category lists, the last one included: "SE" + kSep + "CA"
// + kSep holds two items, while text after the last separator is not counted as one.
const QString kSep = QString(QChar(5));
}

// The rules of a race's parameters: official event defaults, team-ranking
// criteria, the page's checks and its save, the authorised categories, the
// split into sub-races and the national cross challenge, and the rewrite of
// stored performances when the competition's mask changes.
class TestRaces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function, and around each data row of a
    // data-driven one, so no row sees what the row before it stored.
    void init();
    void cleanup();

    void officialDefaults_data();
    void officialDefaults();
    void officialLock_data();
    void officialLock();
    void officialEventInfo_data();
    void officialEventInfo();
    void criteriaTexts_data();
    void criteriaTexts();
    void criteriaCoherence_data();
    void criteriaCoherence();
    void referenceCategoryIsAWholeItem();
    void pageChecks_data();
    void pageChecks();
    void saveWritesTheRow();
    void saveOfADeletedRaceCreatesNothing();
    void authorisedCategories_data();
    void authorisedCategories();

    void splitByCategoryAndSex();
    void splitTwiceAddsNothing();
    void splitVeteransGoToTheVeteransRow();
    void splitRecognisesAConformRace();
    void splitWayByTheAthletesOfTheResults_data();
    void splitWayByTheAthletesOfTheResults();
    void splitRanksTheTeamsOnTheWorkstationsTimes_data();
    void splitRanksTheTeamsOnTheWorkstationsTimes();
    void failedSplitLeavesNothing();
    void deletingASplitRaceDeletesItsSubRaces();
    void challengeConformity();
    void challengeOnAndOff();
    void challengeWorkShowsTheBusyPointerAndItsProgress_data();
    void challengeWorkShowsTheBusyPointerAndItsProgress();

    void formatCascadeSkipsDurationRaces();

    void recordCandidates_data();
    void recordCandidates();
    void recordCandidateColumns();
    void recordResultsAndRaces();
    void recordQueriesOfAnEventWithoutRace();
    void officialCodesOffered();
    void recordQueriesOfTheObject();

    void qualificationImport_data();
    void qualificationImport();
    void proposedCriteriaMatch_data();
    void proposedCriteriaMatch();
    void qualificationCriteriaAddedAndDeleted();

    void pageShowsTheRace_data();
    void pageShowsTheRace();
    void pageOfADeletedRaceStaysCleared();
    void pageShowsTheNameAfterALockedOne();
    void pageShowsTheDay_data();
    void pageShowsTheDay();
    void dayListFollowsTheStoredNumberOfDays_data();
    void dayListFollowsTheStoredNumberOfDays();
    void pageFollowsItsControls();
    void selectAllCategoriesTakesTheDefaultCriteria_data();
    void selectAllCategoriesTakesTheDefaultCriteria();
    void pageEmptiesWhatItHides();
    void pageTakesAnOfficialEventWhoseDurationTheMaskRefuses();
    void pageSave_data();
    void pageSave();
    void pageSaveRefusesATextANumberBoxCannotTake_data();
    void pageSaveRefusesATextANumberBoxCannotTake();

private:
    // A new workspace state and competitions, with the workstation's
    // real-time setting.
    void ouvrirEspace(bool modeTempsReel);
    // Adds another competition on each call. A test that needs a single one must keep the returned
    // reference instead of calling cross() again.
    cCompetition &cross();
    // The race joins the competition's first event, which is created when there is none yet.
    // Several calls on one competition therefore give several races of the same event.
    cCourse &course(cCompetition &c, const QString &categorie = "SE", const QString &sexe = "F");
    // A race of a road race, where "épreuve codifiée" shows, and an official
    // event that may be changed: its code, name, sort order and distance.
    cCourse &courseRoute(const QVariantList &epreuve);
    // Returns the new row's key. The athlete exists in the table alone; nothing is added to the
    // competition object.
    qint32 athlete(cCompetition &c, const QString &categorie, const QString &sexe);
    // Enters the athlete in the race's event and gives the entry a result in that race. Two calls
    // for one athlete make two entries.
    qint32 resultat(cCourse &r, qint32 noAthlete, qint32 place);
    // Adds a team-ranking reference row, the criteria that the split and the page look up by
    // category, sex, type, level and cross type. The aut list says which categories the row takes.
    void reference(const QString &categorie, const QString &sexe, const QString &aut, const QString &typeCross = {});
    // Record detection: a competition with an event without race first, then
    // an event with race 1 (official event 901) and race 2 (a code that is
    // not an official event), candidates k1 to k4 on their results, and a
    // second competition with a candidate of its own.
    struct Records {
        // These pointers lead to objects held through m_competitions, so they are of use until
        // ouvrirEspace() or cleanup() resets it.
        cCompetition *c = nullptr;
        events::cEpreuve *vide = nullptr;
        events::cEpreuve *e = nullptr;
        cCourse *r1 = nullptr;
        cCourse *r2 = nullptr;
        qint32 res1 = 0, res2 = 0, res3 = 0;
        QMap<QString, qint32> k; // candidate numbers by name
    };
    // Builds the whole record scene and returns it by value. It also adds the second competition,
    // so a query without a proper scope would show a fifth candidate.
    Records records();
    // Runs the statement and returns the candidate numbers in the order the query gives them, so a
    // caller can check the sort as well as the content.
    QList<qint32> candidats(const SqlStatement &s);

    // Members are destroyed in reverse order: the competitions, then the state they were built on,
    // then the base that supplied the state's services. Keep this order when adding a member.
    modeltest::Base m_base;
    std::unique_ptr<WorkspaceState> m_state;
    std::unique_ptr<cCompetitions> m_competitions;
};

void TestRaces::init()
{
    // Tests count whole tables, such as exactly one row in tCourse after a recognised race, so
    // they depend on the base starting without the rows of the previous test.
    m_base.fresh();
    // Replacing the recorder drops scripted answers and recorded messages. Tests that expect no
    // message, or exactly one, rely on this.
    m_base.ui = {};
    ouvrirEspace(false);
}

void TestRaces::ouvrirEspace(bool modeTempsReel)
{
    // The competitions were constructed from *m_state, so they go before the state is replaced. In
    // the other order they would outlive the object they were built on.
    m_competitions.reset();
    m_state = std::make_unique<WorkspaceState>(m_base.services(modeTempsReel));
    // The races here belong to individual events, with entries in tEngagement_Individuel, hence
    // the individual management type before the competitions are created.
    m_state->typeGestion = TypeGestion::Individuel;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
}

void TestRaces::cleanup()
{
    // Same order as in ouvrirEspace(): first the competitions, then the state they were given.
    m_competitions.reset();
    m_state.reset();
}

cCompetition &TestRaces::cross()
{
    cCompetition &c = m_competitions->Item(m_competitions->AddNew(TypeCompetition::Cross));
    // The level "D" matches the niveaucompet that reference() writes. With another level the split
    // would not find those criteria rows.
    c.param().niveauCompet = "D";
    return c;
}

cCourse &TestRaces::course(cCompetition &c, const QString &categorie, const QString &sexe)
{
    // Reuses the first event, so a second race of the same competition lands beside the first one.
    // The new event's name "Cross" later opens the names of the sub-races, as in "Cross CA-JU /F -
    // 5000m CL".
    events::cEpreuve *e = c.epreuves().Count() ? c.epreuves().items().front() : nullptr;
    if (!e)
        e = &c.epreuves().Item(c.epreuves().AddNew("Cross").key);
    // The dictionary works with lower-case keys, which is how the field names below are written.
    OrderedDict f(KeyMode::LowerCase);
    f.insert("nomcourse", "Course " + categorie);
    f.insert("categorie", categorie);
    f.insert("sexe", sexe);
    // 5000 m passes the page's minimum distance of 100 m and appears in the sub-race names as
    // "5000m".
    f.insert("distancecourse", 5000);
    return e->courses().Item(e->courses().AddNew(f));
}

cCourse &TestRaces::courseRoute(const QVariantList &epreuve)
{
    // The four bound values are, in order, the code, the name, the sort order and the distance.
    // The family 'Mo' is fixed because the page offers official events by family, and modifiable =
    // -1 leaves the event open to change.
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, codefamille, ordretri, distance, modifiable)"
                   " VALUES (?, ?, 'Mo', ?, ?, -1)",
                   epreuve);
    cCompetition &c = cross();
    // Type 3 is the road race of pageShowsTheRace_data(), for which the "modifiable" box is shown;
    // for type 1 it is hidden. The value is set before the race is created.
    c.param().noTypeCompetition = 3;
    return course(c);
}

qint32 TestRaces::athlete(cCompetition &c, const QString &categorie, const QString &sexe)
{
    // The number comes back from the insert as a wide integer, while the objects and the helpers
    // work with qint32.
    return static_cast<qint32>(
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) VALUES (?, 'X', 'Y', ?, ?)",
                      {c.NoCompetition(), categorie, sexe}));
}

qint32 TestRaces::resultat(cCourse &r, qint32 noAthlete, qint32 place)
{
    // A result hangs on an entry, and the entry on the event rather than on the race. That is why
    // a sub-race of the same event can hold a copied result under the same NoEngagement.
    const qlonglong engagement =
        m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (?, ?)",
                      {r.epreuve().NoEpreuveCompetition(), noAthlete});
    // The performance is derived from the place, 1000 + place: place 1 gives 1001 and place 2
    // gives 1002, as number and as text. Tests that expect 1001 depend on this.
    return static_cast<qint32>(m_base.insert(
        "INSERT INTO tResultat (noengagement, nocourse, place, performancen, performance) VALUES (?, ?, ?, ?, ?)",
        {engagement, r.NoCourse(), place, 1000 + place, QString::number(1000 + place)}));
}

void TestRaces::reference(const QString &categorie, const QString &sexe, const QString &aut, const QString &typeCross)
{
    // The default typeCross is a null text, which COALESCE turns into the empty text. The women's
    // minimum is left NULL and the men's is 0, so a test can tell "no rule" from "zero".
    m_base.db.exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, typecross,"
                   " classementpt, nbathleteind, nbhind, nbfind, nbathleteeq, categorieaut)"
                   " VALUES (?, ?, '1', 'D', COALESCE(?, ''), 'P', 6, 0, NULL, 4, ?)",
                   {categorie, sexe, typeCross, aut});
}

void TestRaces::officialDefaults_data()
{
    // The codes refer to the events that officialDefaults() inserts; 999 is absent from them on
    // purpose.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("dureeRemplie");
    QTest::addColumn<int>("refus"); // the duration's refusal, 0 for none
    // Event 901 has sort order 'D' and the value 10000. For such an event the 10000 is read as a
    // duration, so the distance comes back empty; for 902, of order 'C', the same 10000 is the
    // distance.
    QTest::newRow("run over a duration") << "901" << true << "" << true << 0;
    QTest::newRow("run over a distance") << "902" << false << "10000" << false << 0;
    QTest::newRow("unknown code") << "999" << false << "" << false << 0;
    QTest::newRow("no code") << "" << false << "" << false << 0;
    // The flag and the distance are the event's; only the duration is lost.
    QTest::newRow("a duration the mask refuses") << "904" << true << "" << false << 1013;
}

void TestRaces::officialDefaults()
{
    QFETCH(QString, code);
    QFETCH(bool, duree);
    QFETCH(QString, distance);
    QFETCH(bool, dureeRemplie);
    QFETCH(int, refus);
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, distance, modifiable)"
                   " VALUES ('901', 'Heure', 'D', 10000, 0), ('902', '10 km', 'C', 10000, -1),"
                   " ('904', 'Heure faussée', 'D', -5, 0)");
    // The result carries the flag, the distance, the duration text and a refusal side by side. A
    // duration that the mask cannot write is reported in refusDuree rather than thrown, so the
    // rest of the defaults still reaches the caller.
    const DefautsEpreuveOfficielle d = defautsEpreuveOfficielle(m_base.db, code, kMasqueTemps);
    QCOMPARE(d.epreuveDuree, duree);
    QCOMPARE(d.distance, distance);
    // The expected text is built with the same mask instead of being written out, so the test
    // checks which value is formatted and not how the format looks.
    QCOMPARE(d.duree, dureeRemplie ? FormaterPerformance(kMasqueTemps, "10000").texte : QString());
    // customError() turns the plain number of the data row into the number an Error carries. Zero
    // stays zero and stands for no refusal.
    QCOMPARE(d.refusDuree ? d.refusDuree->number() : 0, refus ? customError(refus) : 0);
}

void TestRaces::officialLock_data()
{
    QTest::addColumn<bool>("codifiee");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("nonModifiable");
    QTest::addColumn<bool>("distanceFixe");
    // Event 901 is locked in the table, but a race that is not codified ignores the code, so
    // neither lock applies.
    QTest::newRow("not codified") << false << "901" << false << false;
    QTest::newRow("locked, no distance") << true << "903" << true << false;
    QTest::newRow("locked with its distance") << true << "901" << true << true;
    // The two locks are independent: 902 may be changed, yet its distance of 10000 is set and so
    // is fixed. 903 is the reverse case, locked with a NULL distance.
    QTest::newRow("open event") << true << "902" << false << true;
    QTest::newRow("nothing chosen") << true << "" << false << false;
}

void TestRaces::officialLock()
{
    QFETCH(bool, codifiee);
    QFETCH(QString, code);
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, distance, modifiable)"
                   " VALUES ('901', 'Heure', 'D', 10000, 0), ('902', '10 km', 'C', 10000, -1),"
                   " ('903', 'Relais', 'C', NULL, 0)");
    // The first lock needs a codified race and modifiable = 0 in the event; the second needs a
    // codified race and an event with a distance. An empty code finds no event and sets neither.
    const VerrouEpreuveOfficielle v = IsEpreuveOfficielleNonModifiable(m_base.db, codifiee, code);
    // QTEST compares with the column of that name in the current data row, so these two columns
    // need no QFETCH.
    QTEST(v.nonModifiable, "nonModifiable");
    QTEST(v.distanceNonModifiable, "distanceFixe");
}

void TestRaces::officialEventInfo_data()
{
    // In these rows a Null field gives error 94 and a code without an event gives 3021. An empty
    // text is a value and gives no error.
    QTest::addColumn<QString>("code");
    QTest::addColumn<InfoEpreuveOff>("info"); // the fields copied
    QTest::addColumn<int>("erreur");          // -1: none
    QTest::newRow("every field") << "901" << InfoEpreuveOff{"Heure", "Fo", "D"} << -1;
    QTest::newRow("an empty family") << "905" << InfoEpreuveOff{"Famille vide", "", "C"} << -1;
    // The copy stops at the Null field; the name before it is copied.
    QTest::newRow("a Null family") << "904" << InfoEpreuveOff{"Sans famille", "", ""} << 94;
    // The name is copied first, so a Null there leaves the whole result empty although the family
    // 'Fo' and the order 'C' are present in the row.
    QTest::newRow("a Null name") << "906" << InfoEpreuveOff{} << 94;
    QTest::newRow("no such code") << "999" << InfoEpreuveOff{} << 3021;
    // A code is a value, never SQL.
    QTest::newRow("a code with SQL") << "901' OR '1'='1" << InfoEpreuveOff{} << 3021;
}

// The name, family and sort order of an official event by its call code,
// or the number of the error that stopped the copy.
void TestRaces::officialEventInfo()
{
    QFETCH(QString, code);
    QFETCH(InfoEpreuveOff, info);
    QFETCH(int, erreur);
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, codefamille, ordretri) VALUES "
                   "('901', 'Heure', 'Fo', 'D'), ('904', 'Sans famille', NULL, 'C'), "
                   "('905', 'Famille vide', '', 'C'), ('906', NULL, 'Fo', 'C')");
    // The call returns what was copied together with the error that stopped it, so a caller can
    // keep the partial copy. With 904 the name is filled, and the family and sort order stay
    // empty.
    const ReponseInfoEpreuveOff r = GetInfoEpreuveOff(m_base.db, code);
    QCOMPARE(r.info, info);
    QCOMPARE(r.erreur ? r.erreur->number() : -1, erreur);
}

void TestRaces::criteriaTexts_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("place");
    QTest::addColumn<QString>("hommes");
    QTest::addColumn<QString>("femmes");
    QTest::addColumn<QString>("composant");
    // A minimum of -1 means that there is no rule and is shown as an empty text. In the next row
    // NULL gives an empty text too, while 0 is a real minimum and is shown as "0".
    QVariantMap a{{"classementpt", "P"}, {"nbhind", 2}, {"nbfind", -1}, {"nbathleteind", 6}};
    QTest::newRow("no woman rule") << a << true << "2"
                                   << ""
                                   << "6";
    QVariantMap b{{"classementpt", "T"}, {"nbhind", QVariant()}, {"nbfind", 0}};
    QTest::newRow("on times, zero kept") << b << false << ""
                                         << "0"
                                         << "";
    // Fields missing from the map must behave like Null ones: with nothing but the mode given, the
    // three numbers come out as empty texts.
    QVariantMap c{{"classementpt", QVariant()}};
    QTest::newRow("null mode is times") << c << false << ""
                                        << ""
                                        << "";
}

void TestRaces::criteriaTexts()
{
    // The map stands for a database row; fromFields() reads it by lower-case field names, and
    // textesCriteresEquipe() turns the criteria into what the boxes show.
    QFETCH(QVariantMap, row);
    const rules::TextesCriteresEquipe t = rules::textesCriteresEquipe(rules::CriteresEquipe::fromFields(row));
    QTEST(t.classementPlace, "place");
    QTEST(t.nbHInd, "hommes");
    QTEST(t.nbFInd, "femmes");
    QTEST(t.nbAthleteInd, "composant");
    // Without any reference row: on places, nothing typed.
    QCOMPARE(rules::textesCriteresEquipe(std::nullopt), rules::TextesCriteresEquipe{});
}

void TestRaces::criteriaCoherence_data()
{
    QTest::addColumn<QVariant>("taille");
    QTest::addColumn<QVariant>("hommes");
    QTest::addColumn<QVariant>("femmes");
    QTest::addColumn<bool>("coherent");
    // The rule compares the sum of the minima with the team size: 2 + 2 = 4 does not fit in 3,
    // while in the next row it just fits in 4.
    QTest::newRow("2+2 in 3") << QVariant(3) << QVariant(2) << QVariant(2) << false;
    QTest::newRow("2+2 in 4") << QVariant(4) << QVariant(2) << QVariant(2) << true;
    // -1 is "no rule", so the women's minimum of 2 is what has to fit in 3.
    QTest::newRow("no men rule") << QVariant(3) << QVariant(-1) << QVariant(2) << true;
    // Without a team size there is nothing to exceed, so the criteria hold whatever the minima
    // are.
    QTest::newRow("no size") << QVariant() << QVariant(2) << QVariant(2) << true;
    // The limit is inclusive: 3 + 3 = 6 fits in 6, and 4 + 3 = 7 in the next row does not.
    QTest::newRow("3+3 in 6") << QVariant(6) << QVariant(3) << QVariant(3) << true;
    QTest::newRow("4+3 in 6") << QVariant(6) << QVariant(4) << QVariant(3) << false;
    // A minimum alone is compared, the other counting 0.
    QTest::newRow("4 men in 3, no women rule") << QVariant(3) << QVariant(4) << QVariant() << false;
    QTest::newRow("3 women in 3, no men rule") << QVariant(3) << QVariant() << QVariant(3) << true;
    QTest::newRow("no minimum") << QVariant(1) << QVariant() << QVariant() << true;
    // Minima too large for their sum in a whole number still exceed the size.
    QTest::newRow("the largest minima") << QVariant(6) << QVariant(2147483647) << QVariant(2147483647) << false;
    QTest::newRow("a minimum at the largest") << QVariant(6) << QVariant(1) << QVariant(2147483647) << false;
}

void TestRaces::criteriaCoherence()
{
    QFETCH(QVariant, taille);
    QFETCH(QVariant, hommes);
    QFETCH(QVariant, femmes);
    // Invalid variants stand for Null columns, so the rows cover the unset cases as well as -1.
    const rules::CriteresEquipe c =
        rules::CriteresEquipe::fromFields({{"nbathleteind", taille}, {"nbhind", hommes}, {"nbfind", femmes}});
    QTEST(rules::TestCoherenceCritereEquipe(c), "coherent");
}

void TestRaces::referenceCategoryIsAWholeItem()
{
    // "ASE" followed by the separator contains "SE" followed by the separator. A plain substring
    // search would return this row too, and the size check below would find 2.
    reference("ASE", "M", "ASE" + kSep);
    reference("SE", "F", "JU" + kSep + "SE" + kSep);
    // The filter is given in lower case while the lists hold capitals, so the match has to ignore
    // case as well as respect item limits.
    const QList<rules::ClassementEquipeRow> rows = rules::GetReqClassementEquipe(
        m_base.db, {.noTypeCompet = "1", .niveauCompet = "D", .categInCategAut = QString("se")});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().sexe, QString("F"));
    QCOMPARE(rows.first().criteres.nbAthleteComposant.value_or(0), 6);
    // The NULL that reference() stores must arrive as an unset minimum and not as 0.
    QVERIFY(!rows.first().criteres.nbFemmeMin);
}

void TestRaces::pageChecks_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("champ");
    // "cas" picks the change made to a valid entry in pageChecks(); "message" is the expected
    // refusal, with 0 for none, and "champ" is the box it names.
    QTest::newRow("valid") << "valid" << 0 << "";
    QTest::newRow("distance under 100 m") << "99" << 631 << "distancecourse";
    QTest::newRow("100 m") << "100" << 0 << "";
    // A race adapted to young athletes may be saved with an empty distance; elsewhere a distance
    // is needed unless the race is run over a duration.
    QTest::newRow("young athletes without distance") << "jeunes" << 0 << "";
    QTest::newRow("no name") << "nom" << 660 << "nomcourse";
    QTest::newRow("codified without event") << "codifiee" << 619 << "codeappel";
    // Here both lap boxes are empty. The start lap is reported, so the order of the checks is part
    // of what is tested.
    QTest::newRow("duration, start lap first") << "tours" << 622 << "distancedepart";
    QTest::newRow("duration without lap") << "tour" << 621 << "distancetour";
    QTest::newRow("duration missing") << "duree" << 659 << "duree";
    // A duration is a time: what the box refused when it was left, or a
    // time of zero, is none.
    QTest::newRow("duration no time") << "1e3" << 659 << "duree";
    QTest::newRow("duration lap digits") << "1h00" << 659 << "duree";
    QTest::newRow("duration of zero") << "000000" << 659 << "duree";
    // "6000" holds digits alone and passes, whereas "000000" is a time of zero and is refused.
    QTest::newRow("duration typed") << "6000" << 0 << "";
    QTest::newRow("cross type not chosen") << "type" << 655 << "typecross";
}

void TestRaces::pageChecks()
{
    QFETCH(QString, cas);
    QFETCH(int, message);
    // The starting entry passes every check, so a refusal can come from nothing but the change
    // that the case makes below.
    SaisieCourse s{.nomCourse = QString("Cross court"), .distance = "5000"};
    if (cas == "99" || cas == "100")
        s.distance = cas;
    else if (cas == "jeunes") {
        s.distance.clear();
        s.epAdapteJeune = true;
    } else if (cas == "nom")
        s.nomCourse = QString("  ");
    else if (cas == "codifiee")
        s.codifiee = true;
    else if (cas == "type")
        s.typeCross = QString();
    else if (cas == "tours" || cas == "tour" || cas == "duree") {
        // Three cases share this branch. "tours" has a duration and no lap at all; "tour" adds a
        // start lap of 400 and still lacks the lap of 1000; "duree" has both laps and an empty
        // duration.
        s.epreuveDuree = true;
        s.distance.clear();
        s.duree = cas == "duree" ? "" : "1h00'00''";
        s.distanceDepart = cas == "tours" ? "" : "400";
        s.distanceTour = cas == "duree" ? "1000" : "";
    } else if (cas == "1e3" || cas == "1h00" || cas == "000000" || cas == "6000") {
        s.epreuveDuree = true;
        s.distance.clear();
        s.duree = cas;
        s.distanceDepart = "400";
        s.distanceTour = "1000";
    }
    const std::optional<Finding> f = ControleParamCourse(m_base.db, s);
    QCOMPARE(f ? f->message : 0, message);
    // The field is compared when there is a finding. Should an expected one be missing, the
    // message comparison above has already failed.
    if (f)
        QTEST(f->field, "champ");
}

void TestRaces::saveWritesTheRow()
{
    cCourse &r = course(cross());
    // Laps are filled in although the race is not run over a duration, to show that the save
    // leaves them out of the row.
    SaisieCourse s{.nomCourse = QString("Cross long"),
                   .distance = "8000",
                   .distanceDepart = "400",
                   .distanceTour = "1000",
                   .categorie = "SE",
                   .sexe = "M",
                   .ordreEdit = "3"};
    s.nbAthleteInd = "6";
    // The first save covers an uncodified race over a distance. The same entry, changed further
    // down, then covers a codified race over a duration.
    QCOMPARE(EnregistrerCourse(m_base.db, r.NoCourse(), s, false).etat, EnregistrementCourse::Enregistree);
    QVariantMap row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    QCOMPARE(row["nomcourse"].toString(), QString("Cross long"));
    QCOMPARE(row["distancecourse"].toInt(), 8000);
    // The sort order follows from the race: 'C' when it is run over a distance, 'D' after the
    // second save, when it is run over a duration.
    QCOMPARE(row["ordretri"].toString(), QString("C"));
    QVERIFY(row["distancedepart"].isNull()); // not a duration race
    // A race without a duration stores kPerformanceVide and not Null, so code that reads the
    // column must test for that value.
    QCOMPARE(row["duree"].toInt(), kPerformanceVide);
    // A minimum left blank is stored as -1, the "no rule" value that the criteria texts show as
    // empty.
    QCOMPARE(row["nbhind"].toInt(), -1);
    QCOMPARE(row["nbathleteind"].toInt(), 6);
    // The column reads the opposite way to the "codifiee" flag: -1 for an ordinary race, 0 for one
    // tied to an official event.
    QCOMPARE(row["modifiable"].toInt(), -1);
    QVERIFY(row["codeappel"].isNull());

    s.epreuveDuree = true;
    // The typed time is stored as digits: one minute and no seconds, 1'00'', becomes 100 and not a
    // count of seconds.
    s.duree = "1'00''";
    s.codifiee = true;
    // The code is completed to three characters when it is saved, so "7" is stored as "007".
    s.codeAppel = "7";
    QCOMPARE(EnregistrerCourse(m_base.db, r.NoCourse(), s, false).etat, EnregistrementCourse::Enregistree);
    row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    QCOMPARE(row["ordretri"].toString(), QString("D"));
    QCOMPARE(row["distancetour"].toInt(), 1000);
    QCOMPARE(row["duree"].toInt(), 100);
    QCOMPARE(row["codeappel"].toString(), QString("007"));
    QCOMPARE(row["modifiable"].toInt(), 0);
}

void TestRaces::saveOfADeletedRaceCreatesNothing()
{
    cCourse &r = course(cross());
    // The row goes away behind the object's back, as when another workstation deletes it; r still
    // exists and still knows its number.
    m_base.db.exec("DELETE FROM tCourse WHERE NoCourse = ?", {r.NoCourse()});
    const SaisieCourse s{.nomCourse = QString("Cross"), .distance = "5000"};
    // A save that finds no row must say so and not insert one. Adding the race again is left to
    // the page, as pageSave() shows.
    QCOMPARE(EnregistrerCourse(m_base.db, r.NoCourse(), s, false).etat, EnregistrementCourse::Supprimee);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 0);
}

void TestRaces::authorisedCategories_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<bool>("autorisee");
    // "TC" in the list stands for every category, so JU is accepted without being listed.
    QTest::newRow("all categories") << "TC" + kSep << "JU" << true;
    QTest::newRow("lower case code") << "SE" + kSep + "CA" + kSep << "se" << true;
    QTest::newRow("not listed") << "SE" + kSep + "CA" + kSep << "JU" << false;
    QTest::newRow("empty list") << ""
                                << "SE" << false;
    // Items are recognised by the separator that ends them. In "SE", separator, "JU" the last text
    // has none, so JU is not authorised.
    QTest::newRow("item after the last separator") << "SE" + kSep + "JU"
                                                   << "JU" << false;
}

void TestRaces::authorisedCategories()
{
    QFETCH(QString, liste);
    QFETCH(QString, categorie);
    cCourse &r = course(cross());
    // The list is set on the object's parameters and not in the table, which is where the check
    // reads it.
    r.param().categorieAut = liste;
    QTEST(r.IsCategIsInListeCategAut(categorie), "autorisee");
}

void TestRaces::splitByCategoryAndSex()
{
    cCompetition &c = cross();
    // Two criteria rows could take a junior: JU's own, and CA's, whose list also names JU. The
    // second carries the cross type "CL", which ends up in the sub-race's name.
    reference("JU", "F", "JU" + kSep);
    reference("CA", "F", "CA" + kSep + "JU" + kSep, "CL");
    cCourse &r = course(c, "SE", "F");
    const qint32 ju = athlete(c, "JU", "F");
    const qint32 ca = athlete(c, "CA", "F");
    const qint32 mi = athlete(c, "MI", "M");
    // The CA athlete comes first and opens the CA/JU sub-race. The juniors in places 2 and 4 then
    // join it, so the JU row opens none of its own. No row fits the man, who goes to the
    // all-categories race.
    resultat(r, ca, 1);
    resultat(r, ju, 2);
    resultat(r, mi, 3);
    resultat(r, athlete(c, "JU", "F"), 4);
    // The qualification criteria proposed for the CA/JU sub-race.
    m_base.db.exec("INSERT INTO tClassementQualif (notypecompet, categorie, sexe, niveaucompet, typecross, codecommun, "
                   "nbathleteqind, nbqeq) VALUES ('1', 'CA', 'F', 'D', 'CL', 1, 12, 2), ('1', 'JU', 'F', 'D', 'CL', 1, "
                   "8, 2)");
    // A proposal for every category: the all-categories sub-race takes none.
    m_base.db.exec("INSERT INTO tClassementQualif (notypecompet, categorie, sexe, niveaucompet, typecross, codecommun, "
                   "nbathleteqind, nbqeq) VALUES ('1', 'TC', NULL, 'D', '', 2, 5, 3)");
    // Kept because the sub-races are found below through CourseScinder, which holds the number of
    // the race they were split from.
    const qint32 no = r.NoCourse();
    const ResultatScission s = ScinderCourse(r);
    QCOMPARE(s.voie, VoieScission::Scindee);
    QCOMPARE(s.sousCourses.size(), 2); // the CA/JU row takes the juniors too; the man goes to TC
    // The event's list in memory must follow the table: the split race plus its two sub-races make
    // 3.
    QCOMPARE(r.epreuve().courses().Count(), 3);
    const QList<QVariantMap> subs =
        m_base.db.rows("SELECT * FROM tCourse WHERE CourseScinder = ? ORDER BY NoCourse", {no});
    QCOMPARE(subs.size(), 2);
    // The name is put together from the event, the row's categories, the sex, the distance and the
    // cross type: "Cross", "CA-JU", "F", 5000 m and "CL". The all-categories race is named after
    // the split race instead.
    QCOMPARE(subs[0]["nomcourse"].toString(), QString("Cross CA-JU /F - 5000m CL"));
    // The reference row holds NULL for the women's minimum; in the race it becomes -1, the stored
    // form of "no rule".
    QCOMPARE(subs[0]["nbfind"].toInt(), -1);
    QCOMPARE(subs[0]["nbathleteind"].toInt(), 6);
    QCOMPARE(subs[1]["nomcourse"].toString(), QString("Course SE TC"));
    QCOMPARE(rules::LireCriteresCourse(m_base.db, subs[0]["nocourse"].toInt()).size(), 2);
    QCOMPARE(subs[0]["nbqeq"].toInt(), 2);
    // The criteria are written for the first sub-race and for nothing else: neither the split race
    // nor the all-categories one receives a row.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse WHERE NoCourse <> ?", {subs[0]["nocourse"]}), 0);
    QCOMPARE(subs[1]["categorieaut"].toString(), "TC" + kSep);
    QVERIFY(subs[1]["nbqeq"].isNull());
    // Copies numbered from 1 in the order of the split race; the race keeps its own.
    const QList<QVariantMap> copies = m_base.db.rows(
        "SELECT Place, NoEngagement FROM tResultat WHERE NoCourse = ? ORDER BY Place", {subs[0]["nocourse"]});
    // The places copied are 1, 2 and 4, since place 3 is the man's. The sub-race numbers them
    // again, so its third result has place 3 and not 4.
    QCOMPARE(copies.size(), 3);
    QCOMPARE(copies[2]["place"].toInt(), 3);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE NoCourse = ?", {subs[1]["nocourse"]}), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE NoCourse = ?", {no}), 4);
    // The split race does not mark itself. A race that carries its own number in CourseScinder is
    // one that was recognised as conforming.
    QVERIFY(!r.CourseScinder());
}

void TestRaces::splitTwiceAddsNothing()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    resultat(r, athlete(c, "JU", "F"), 1);
    // This man fits no criteria row, so the first split makes two sub-races, one for the junior
    // and one for all categories.
    resultat(r, athlete(c, "SE", "M"), 2);
    QCOMPARE(ScinderCourse(r).voie, VoieScission::Scindee);
    // Counted after the first split. The second call must report the existing split and leave both
    // tables at these numbers, or results would be doubled.
    const int courses = m_base.count("SELECT COUNT(*) FROM tCourse");
    const int resultats = m_base.count("SELECT COUNT(*) FROM tResultat");
    QCOMPARE(ScinderCourse(r).voie, VoieScission::DejaScindee);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), courses);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), resultats);
}

// A criteria row whose list is "VE" is the row of every veteran category:
// the V1 and V3 men, whichever comes first, and the VE man share its
// sub-race; the senior, whom no row fits, goes to the all-categories one.
void TestRaces::splitVeteransGoToTheVeteransRow()
{
    cCompetition &c = cross();
    // The list names "VE" alone, while the athletes below are V1, V3 and VE. The sub-race name
    // shows how the split widens it: VE, then V1 to V5.
    reference("VE", "M", "VE" + kSep);
    cCourse &r = course(c, "SE", "M");
    // A V1 comes first on purpose: the sub-race must still be opened under category "VE", not
    // under the category of the athlete who caused it.
    resultat(r, athlete(c, "V1", "M"), 1);
    resultat(r, athlete(c, "SE", "M"), 2);
    resultat(r, athlete(c, "V3", "M"), 3);
    resultat(r, athlete(c, "VE", "M"), 4);
    resultat(r, athlete(c, "V1", "M"), 5);
    const ResultatScission s = ScinderCourse(r);
    QCOMPARE(s.voie, VoieScission::Scindee);
    const QList<QVariantMap> subs =
        m_base.db.rows("SELECT * FROM tCourse WHERE CourseScinder = ? ORDER BY NoCourse", {r.NoCourse()});
    // Two sub-races in all. One per veteran category would give more, and the V1 in place 5 must
    // join the V1 from place 1.
    QCOMPARE(subs.size(), 2);
    QCOMPARE(subs[0]["nomcourse"].toString(), QString("Cross VE-V1-V2-V3-V4-V5 /M - 5000m"));
    QCOMPARE(subs[0]["categorie"].toString(), QString("VE"));
    QCOMPARE(subs[1]["nomcourse"].toString(), QString("Course SE TC"));
    // The veterans in the order of their places, numbered from 1.
    const QList<QVariantMap> veterans = m_base.db.rows(
        "SELECT r.Place, a.Categorie FROM tResultat r JOIN tEngagement_Individuel e ON e.NoEngagement = "
        "r.NoEngagement JOIN tAthlete a ON a.NoAthlete = e.NoAthlete WHERE r.NoCourse = ? ORDER BY r.Place",
        {subs[0]["nocourse"]});
    QStringList vus;
    for (const QVariantMap &v : veterans)
        vus << v["place"].toString() + ":" + v["categorie"].toString();
    // The senior's place 2 is left out and the rest closes up: places 1, 3, 4 and 5 become 1, 2, 3
    // and 4.
    QCOMPARE(vus, (QStringList{"1:V1", "2:V3", "3:VE", "4:V1"}));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE NoCourse = ?", {subs[1]["nocourse"]}), 1);
}

void TestRaces::splitRecognisesAConformRace()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep + "CA" + kSep);
    // The race is itself JU women, like the criteria row, and its one runner is a CA that the
    // row's list accepts. Nothing needs to be split off.
    cCourse &r = course(c, "JU", "F");
    resultat(r, athlete(c, "CA", "F"), 1);
    QCOMPARE(ScinderCourse(r).voie, VoieScission::Reconnue);
    // A recognised race points to itself. The object and the row must agree, since later code may
    // read either one.
    QCOMPARE(r.CourseScinder().value_or(0), r.NoCourse());
    QVariantMap row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    QCOMPARE(row["coursescinder"].toInt(), r.NoCourse());
    // Recognition also turns on the category check and stores the reference row's list, so the
    // race then accepts the same categories as the criteria it was matched with.
    QCOMPARE(row["controlecateg"].toInt(), -1);
    QCOMPARE(row["categorieaut"].toString(), "JU" + kSep + "CA" + kSep);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 1);
}

void TestRaces::splitWayByTheAthletesOfTheResults_data()
{
    // An empty text in these rows asks for an athlete whose value is unknown; the test passes it
    // to the insert as a null text.
    QTest::addColumn<QString>("categorie"); // of the second result's athlete, "" for none
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<bool>("reconnue");
    QTest::newRow("one of the row") << "JU"
                                    << "F" << true;
    QTest::newRow("sex unknown") << "JU"
                                 << "" << true;
    QTest::newRow("category unknown") << ""
                                      << "F" << true;
    QTest::newRow("the other sex") << "JU"
                                   << "M" << false;
    QTest::newRow("another category") << "SE"
                                      << "F" << false;
}

// A race whose criteria row fits every athlete of its results is recognised
// as it stands; an athlete of another sex or category makes it split, one
// whose sex or category is unknown does not.
void TestRaces::splitWayByTheAthletesOfTheResults()
{
    QFETCH(QString, categorie);
    QFETCH(QString, sexe);
    QFETCH(bool, reconnue);
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep + "CA" + kSep);
    cCourse &r = course(c, "JU", "F");
    // The first athlete fits the row, so the way taken depends on the second one alone.
    resultat(r, athlete(c, "CA", "F"), 1);
    // QString() is null whereas "" is merely empty. Passing the null one stands for an unknown
    // category or sex, not for a category that happens to have no name.
    resultat(r, athlete(c, categorie.isEmpty() ? QString() : categorie, sexe.isEmpty() ? QString() : sexe), 2);
    QCOMPARE(ScinderCourse(r).voie, reconnue ? VoieScission::Reconnue : VoieScission::Scindee);
}

void TestRaces::splitRanksTheTeamsOnTheWorkstationsTimes_data()
{
    QTest::addColumn<bool>("realTime");
    QTest::newRow("performances") << false;
    QTest::newRow("official times") << true;
}

// The split ranks the race's teams on the times the workstation ranks on.
void TestRaces::splitRanksTheTeamsOnTheWorkstationsTimes()
{
    QFETCH(bool, realTime);
    // init() opened the workspace without real time. It is opened again with the wanted setting
    // before a competition exists, so that everything below works under it.
    ouvrirEspace(realTime);
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "JU", "F");
    // One athlete makes a team here, with no minimum and ranking on times, so a single result is
    // enough for a team result.
    m_base.db.exec("UPDATE tCourse SET classementpt = 'T', nbathleteind = 1, nbathleteeq = 1, nbhind = -1, "
                   "nbfind = -1, nbetrangeraut = -1 WHERE nocourse = ?",
                   {r.NoCourse()});
    // The local variable hides the helper of the same name, hence this->.
    const qint32 resultat = this->resultat(r, athlete(c, "JU", "F"), 1);
    const qlonglong equipe = m_base.insert(
        "INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe, classementeq) VALUES (?, 'A', 1, 0)",
        {c.NoCompetition()});
    // The entry was made inside resultat(), which returns the result's number, so it is found
    // again through the result before it is tied to the team.
    m_base.db.exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE noengagement = (SELECT noengagement FROM "
                   "tResultat WHERE noresultat = ?)",
                   {equipe, resultat});
    // The official time of 3000 differs from the performance of 1001. The team's total then shows
    // which of the two the ranking read.
    m_base.db.exec("UPDATE tResultat SET tpsofficiel = 3000 WHERE noresultat = ?", {resultat});
    QCOMPARE(ScinderCourse(r).voie, VoieScission::Reconnue);
    // count() returns the first value of the query, so it also serves to read a single number such
    // as this total.
    QCOMPARE(m_base.count("SELECT performancecumuln FROM tResultatEquipe WHERE nocourse = ?", {r.NoCourse()}),
             realTime ? 3000 : 1001);
}

void TestRaces::failedSplitLeavesNothing()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    // Two results that end up in two sub-races. The first copy succeeds, so something is already
    // written when the second one fails.
    resultat(r, athlete(c, "JU", "F"), 1);
    resultat(r, athlete(c, "SE", "M"), 2);
    // The second copy fails.
    m_base.db.exec(QString("CREATE TEMP TRIGGER echec BEFORE INSERT ON tResultat WHEN NEW.NoEngagement ="
                           " (SELECT MAX(NoEngagement) FROM tEngagement_Individuel)"
                           " BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    QVERIFY_THROWS_EXCEPTION(Error, ScinderCourse(r));
    // The races, the results and the list in memory must all be back at their state before the
    // call: one race, two results, one object in the event.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), 2);
    QCOMPARE(r.epreuve().courses().Count(), 1);
}

void TestRaces::deletingASplitRaceDeletesItsSubRaces()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    resultat(r, athlete(c, "JU", "F"), 1);
    resultat(r, athlete(c, "SE", "M"), 2);
    ScinderCourse(r);
    // The list is taken before the deletion, because r is not to be used to reach its event once
    // it has been deleted.
    cCourses &courses = r.epreuve().courses();
    r.Delete();
    // Deleting the split race takes its two sub-races and the copied results with it, in the list
    // as well as in the tables.
    QCOMPARE(courses.Count(), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), 0);
}

void TestRaces::challengeConformity()
{
    cCompetition &c = cross();
    // The criteria exist for the cross type "CL", and the JU race has no cross type. That is why
    // it is reported for its type and not for its category.
    reference("JU", "F", "JU" + kSep, "CL");
    course(c, "", "F");
    course(c, "JU", "F");
    // This race has a category and no criteria row to ask for a cross type, so it gives no line in
    // the report.
    course(c, "SE", "F");
    // Listed by race name in French order, accents aside.
    for (const char *nom : {"Zoé", "Élan"})
        m_base.db.exec("UPDATE tCourse SET NomCourse = ? WHERE NoCourse = ?",
                       {QString(nom), course(c, "", "M").NoCourse()});
    const ConformiteChallenge conformite = IsCoursesConformesChallengeNat(m_base.db, c.NoCompetition());
    // The first name is "Course " with nothing after the blank, because the category is empty.
    // This explains the two blanks before its dash.
    QCOMPARE(
        conformite.lignes,
        QStringList({"\r\nCross->Course  - catégorie non définie", "\r\nCross->Course JU - type de cross non défini",
                     "\r\nCross->Élan - catégorie non définie", "\r\nCross->Zoé - catégorie non définie"}));
    // The report can also carry a failure of its own. It must be absent here, while the lines
    // alone are enough to make the races not conform.
    QVERIFY(!conformite.echec);
    QVERIFY(!conformite.conformes());
}

void TestRaces::challengeOnAndOff()
{
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    cCourse &r = course(c, "SE", "F");
    resultat(r, athlete(c, "JU", "F"), 1);
    // This race already fits the JU row, so the work marks it with its own number and adds no
    // sub-race for it. The other race gives one, which makes 3 races from 2.
    cCourse &conforme = course(c, "JU", "F");
    const qint32 noConforme = conforme.NoCourse();

    // The work asks before it starts, so an answer is queued ahead of each call.
    m_base.ui.answer(Answer::Yes);
    // The second argument chooses the direction: false splits the races, true removes the split.
    IssueChallenge issue = ScinderCoursesChallengeNat(c, false, m_base.ui);
    QVERIFY(issue.fait);
    QVERIFY(issue.refresh);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 3);
    QCOMPARE(m_base.count("SELECT CourseScinder FROM tCourse WHERE NoCourse = ?", {noConforme}), noConforme);

    // Run again: nothing doubled.
    m_base.ui.answer(Answer::Yes);
    QVERIFY(ScinderCoursesChallengeNat(c, false, m_base.ui).fait);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 3);

    // Declined: nothing changes.
    m_base.ui.answer(Answer::No);
    QVERIFY(!ScinderCoursesChallengeNat(c, true, m_base.ui).fait);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 3);

    m_base.ui.answer(Answer::Yes);
    QVERIFY(ScinderCoursesChallengeNat(c, true, m_base.ui).fait);
    // Removal deletes the sub-race with its copied result and clears the mark of the recognised
    // race, which itself stays. Two races and the one original result are left.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 2);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse WHERE CourseScinder IS NOT NULL"), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat"), 1);
    // The event's list in memory has to drop the sub-race too, and not just the table.
    QCOMPARE(r.epreuve().courses().Count(), 2);
}

void TestRaces::challengeWorkShowsTheBusyPointerAndItsProgress_data()
{
    QTest::addColumn<bool>("suppression");
    QTest::newRow("split") << false;
    QTest::newRow("removal") << true;
}

// Four races worked on: the bar goes 10, 32, 54, 76, 98 under the busy
// pointer, and Escape pressed meanwhile stops nothing; the pointer and
// "Prêt" come back at the end, with nothing else told.
void TestRaces::challengeWorkShowsTheBusyPointerAndItsProgress()
{
    QFETCH(bool, suppression);
    cCompetition &c = cross();
    reference("JU", "F", "JU" + kSep);
    // None of these races is JU, while each runner is, so in the split case each one has work to
    // do.
    for (const char *categorie : {"SE", "VE", "ES", "CA"}) {
        cCourse &r = course(c, categorie, "F");
        resultat(r, athlete(c, "JU", "F"), 1);
        if (suppression) {
            // Marked as the split marks a race it recognises.
            m_base.db.exec("UPDATE tCourse SET CourseScinder = NoCourse WHERE NoCourse = ?", {r.NoCourse()});
            r.param().courseScinder = r.NoCourse();
        }
    }
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse"), 4);
    m_base.ui.answer(Answer::Yes);
    // Escape is made ready from the very start. The work must still reach the last race, which the
    // full list of progress values proves.
    m_base.ui.pressEscapeAfter(0);
    const IssueChallenge issue = ScinderCoursesChallengeNat(c, suppression, m_base.ui);
    QVERIFY(issue.fait);
    // The bar starts at 10 and moves 22 for each of the four races: 10 + 4 × 22 = 98.
    QCOMPARE(m_base.ui.progressValues, (QList<int>{10, 32, 54, 76, 98}));
    QVERIFY(!m_base.ui.progressVisible);
    // The one message is the question answered above.
    QCOMPARE(m_base.ui.messages.size(), 1);
    const QString decoupage = "Découpage des courses pour le Challenge national des cross";
    // Set once a text with the title has been met. Without it the loop would pass even if the work
    // showed no status at all.
    bool vu = false;
    for (qsizetype i = 0; i < m_base.ui.statusTexts.size(); ++i)
        if (m_base.ui.statusTexts[i].second.contains(decoupage)) {
            // pointerAtStatus runs in step with statusTexts: entry i is the pointer shown at the
            // moment text i was set.
            QCOMPARE(m_base.ui.pointerAtStatus[i], Pointer::Busy);
            vu = true;
        }
    QVERIFY(vu);
    QCOMPARE(m_base.ui.pointer, Pointer::Default);
    QCOMPARE(m_base.ui.statusTexts.last().second, QString("Prêt"));
    // Each race worked on: split or recognised, or back to an ordinary race.
    QCOMPARE(m_base.count("SELECT COUNT(DISTINCT CourseScinder) FROM tCourse"), suppression ? 0 : 4);
}

void TestRaces::formatCascadeSkipsDurationRaces()
{
    cCompetition &c = cross();
    cCourse &distance = course(c, "SE", "M");
    cCourse &duree = course(c, "SE", "F");
    // Written to the row directly: the conversion must recognise a race over a duration from the
    // table, where its results are distances and not times.
    m_base.db.exec("UPDATE tCourse SET EpreuveDuree = -1, OrdreTri = 'D' WHERE NoCourse = ?", {duree.NoCourse()});
    const qint32 a = athlete(c, "SE", "M");
    const qint32 temps = resultat(distance, a, 1);
    const qint32 dnf = resultat(distance, a, 2);
    const qint32 metres = resultat(duree, athlete(c, "SE", "F"), 1);
    // 'ancien' is a text the mask could not produce, so it shows whether this row was rewritten
    // from its number.
    m_base.db.exec("UPDATE tResultat SET PerformanceN = 10203, Performance = 'ancien' WHERE NoResultat = ?", {temps});
    // Here the text is a status and not a time. The conversion must leave it alone although the
    // row belongs to a race over a distance.
    m_base.db.exec("UPDATE tResultat SET PerformanceN = 99999999, Performance = 'DNF' WHERE NoResultat = ?", {dnf});
    // 15250 would be formatted as a time if the race's kind were ignored; the text in metres has
    // to stay.
    m_base.db.exec("UPDATE tResultat SET PerformanceN = 15250, Performance = '15km250m' WHERE NoResultat = ?",
                   {metres});
    const QList<Finding> refus = rules::ConvertirFormatPerf(m_base.db, c.NoCompetition(), kMasqueHeure);
    QVERIFY(refus.isEmpty());
    auto texte = [this](qint32 no) {
        return m_base.db.scalar("SELECT Performance FROM tResultat WHERE NoResultat = ?", {no}).toString();
    };
    QCOMPARE(texte(temps), FormaterPerformance(kMasqueHeure, "10203").texte);
    // Guards the comparison above, which would also hold if the new format itself happened to give
    // 'ancien'.
    QVERIFY(texte(temps) != QString("ancien"));
    QCOMPARE(texte(dnf), QString("DNF"));
    QCOMPARE(texte(metres), QString("15km250m"));
}

TestRaces::Records TestRaces::records()
{
    Records f;
    f.c = &cross();
    // The event without a race comes first, so code that goes no further than the competition's
    // first event would find nothing.
    f.vide = &f.c->epreuves().Item(f.c->epreuves().AddNew("Aaa").key);
    f.e = &f.c->epreuves().Item(f.c->epreuves().AddNew("Cross").key);
    // Makes races without category, sex or distance, since the record queries are chosen by race
    // and result and not by these.
    const auto race = [&f](const QString &nom) -> cCourse & {
        OrderedDict fields(KeyMode::LowerCase);
        fields.insert("nomcourse", nom);
        return f.e->courses().Item(f.e->courses().AddNew(fields));
    };
    f.r1 = &race("Course 1");
    f.r2 = &race("Course 2");
    // The codes and flags go straight into the rows. Race 1 has an official event behind its code
    // and race 2 has none, which shows whether the queries keep races without a match.
    m_base.db.exec("UPDATE tCourse SET CodeAppel = '901', DetectionRecord = -1 WHERE NoCourse = ?", {f.r1->NoCourse()});
    m_base.db.exec("UPDATE tCourse SET CodeAppel = '999', DetectionRecord = 0 WHERE NoCourse = ?", {f.r2->NoCourse()});
    m_base.db.exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, OrdreTri, TypeRecord, CodeFamille) "
                   "VALUES ('901', '10 km', 'C', 'R', 'Mo')");
    m_base.db.exec("INSERT INTO tClub (NoClub, NomClub, LibImpClubMSL) VALUES ('C1', 'Club Un', 'UN MSL'), "
                   "('C2', 'Club Deux', 'DEUX MSL')");
    // This lambda hides the helper of the same name. It adds the names, the region, the birth year
    // and both clubs, which the record queries return.
    const auto athlete = [this](cCompetition &c, const QString &nom, const QString &prenom, const QString &categorie,
                                const QString &sexe, const QString &club, const QString &clubReel) {
        return static_cast<qint32>(
            m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe, nationalite, nodept, "
                          "noligue, anneenaissance, noclub, noclubreel) VALUES (?, ?, ?, ?, ?, 'FRA', '069', 'ARA', "
                          "2008, ?, ?)",
                          {c.NoCompetition(), nom, prenom, categorie, sexe, club, clubReel}));
    };
    // Anne's club is C1 and her real club C2, so the club label shows which of the two was read.
    f.res1 = resultat(*f.r1, athlete(*f.c, "Martin", "Anne", "CA", "F", "C1", "C2"), 1);
    f.res2 = resultat(*f.r1, athlete(*f.c, "Durand", "Paul", "JU", "M", "C2", "C1"), 2);
    f.res3 = resultat(*f.r2, athlete(*f.c, "Éluard", "Léa", "SE", "F", "C1", "C1"), 1);
    // nomref and prenomref name the holder of the record. The first name is fixed to 'Anne', so
    // nomref decides whether the holder is the athlete.
    const auto candidat = [this](qint32 res, const QString &record, const QString &nomRef, int statut) {
        return static_cast<qint32>(
            m_base.insert("INSERT INTO tRecordAthlete (noresultat1, record, typerecord, categorierecord, nomref, "
                          "prenomref, statutih) VALUES (?, ?, 'R', 'CA', ?, 'Anne', ?)",
                          {res, record, nomRef, statut}));
    };
    // Anne Martin is both the athlete of this result and the named holder, which gives k1
    // recordegalite = -1. k4 is on the same result with another holder and gives 0.
    f.k["k1"] = candidat(f.res1, "N", "Martin", -1);
    f.k["k2"] = candidat(f.res2, "R", "Autre", 0);
    f.k["k3"] = candidat(f.res3, "D", "Autre", -1);
    f.k["k4"] = candidat(f.res1, "F", "Autre", 0);
    // Another competition's candidate never shows.
    cCompetition &autre = cross();
    events::cEpreuve &ea = autre.epreuves().Item(autre.epreuves().AddNew("Autre").key);
    cCourse &ra = ea.courses().Item(ea.courses().AddNew());
    candidat(resultat(ra, athlete(autre, "Martin", "Anne", "CA", "F", "C1", "C1"), 1), "N", "Martin", -1);
    return f;
}

QList<qint32> TestRaces::candidats(const SqlStatement &s)
{
    QList<qint32> out;
    for (const QVariantMap &r : m_base.db.rows(s.sql, s.params))
        out << r.value("norecordathlete").toInt();
    return out;
}

// Scope, filter, restriction and sort of the record candidates; without a
// sort the candidates are compared as a set.
void TestRaces::recordCandidates_data()
{
    // The columns fill an options object in recordCandidates(); an empty text leaves the matching
    // option unset.
    QTest::addColumn<QString>("portee"); // race 1, its event, the competition, or result 1 asked of race 2
    QTest::addColumn<QString>("tri");
    QTest::addColumn<bool>("desc");
    QTest::addColumn<QString>("autreTri");
    QTest::addColumn<QString>("filtre"); // res1, none (an empty list) or statut
    QTest::addColumn<bool>("challenge");
    QTest::addColumn<bool>("restriction");
    QTest::addColumn<QStringList>("attendus");
    const QStringList tous{"k1", "k2", "k3", "k4"};
    QTest::newRow("race") << "race"
                          << "" << false << ""
                          << "" << false << false << QStringList{"k1", "k2", "k4"};
    // Asked of the event, the query covers its first race. k3 belongs to race 2 and is missing,
    // just as when race 1 is asked.
    QTest::newRow("event's first race") << "event"
                                        << "" << false << ""
                                        << "" << false << false << QStringList{"k1", "k2", "k4"};
    QTest::newRow("competition") << "competition"
                                 << "" << false << ""
                                 << "" << false << false << tous;
    // The question is put to race 2, but the result given is one of race 1. The result decides, so
    // both of its candidates come back.
    QTest::newRow("one result over the competition") << "result"
                                                     << "" << false << ""
                                                     << "" << false << false << QStringList{"k1", "k4"};
    // The record codes are k1 N, k2 R, k3 D and k4 F, so the order D, F, N, R gives k3, k4, k1,
    // k2.
    QTest::newRow("sort") << "competition"
                          << "record" << false << ""
                          << "" << false << false << QStringList{"k3", "k4", "k1", "k2"};
    QTest::newRow("sort descending") << "competition"
                                     << "record" << true << ""
                                     << "" << false << false << QStringList{"k2", "k1", "k4", "k3"};
    // recordegalite is -1 for the holder and 0 otherwise, so an ascending sort puts the holder
    // first.
    QTest::newRow("holder of the record first") << "competition"
                                                << "recordegalite" << false << ""
                                                << "res1" << false << false << QStringList{"k1", "k4"};
    QTest::newRow("holder of the record last, descending") << "competition"
                                                           << "recordegalite" << true << ""
                                                           << "res1" << false << false << QStringList{"k4", "k1"};
    // The other sort replaces the ordinary one and ignores the descending flag: the result is by
    // record, ascending, although "nom" descending was also asked for.
    QTest::newRow("other sort as it stands, never descending")
        << "competition"
        << "nom" << true << "record"
        << "" << false << false << QStringList{"k3", "k4", "k1", "k2"};
    // The statut filter keeps k1 and k3, whose races are "Course 1" and "Course 2". Descending,
    // race 2 comes first.
    QTest::newRow("race name descending") << "competition"
                                          << "nomepreuve" << true << ""
                                          << "statut" << false << false << QStringList{"k3", "k1"};
    // Names in French order: Éluard before Martin.
    QTest::newRow("athlete's name") << "competition"
                                    << "nom" << false << ""
                                    << "statut" << false << false << QStringList{"k3", "k1"};
    QTest::newRow("athlete's name, as it stands") << "competition"
                                                  << "" << false << "nom"
                                                  << "statut" << false << false << QStringList{"k3", "k1"};
    QTest::newRow("athlete's category") << "competition"
                                        << "categorie" << false << ""
                                        << "statut" << false << false << QStringList{"k1", "k3"};
    QTest::newRow("filter on results") << "competition"
                                       << "" << false << ""
                                       << "res1" << false << false << QStringList{"k1", "k4"};
    // An empty list is a filter that nothing passes; it differs from having no filter, where the
    // list is not set.
    QTest::newRow("empty result list keeps nothing") << "competition"
                                                     << "" << false << ""
                                                     << "none" << false << false << QStringList{};
    QTest::newRow("validated only") << "competition"
                                    << "" << false << ""
                                    << "statut" << false << false << QStringList{"k1", "k3"};
    QTest::newRow("restriction outside the challenge") << "competition"
                                                       << "" << false << ""
                                                       << "" << false << true << tous;
    // The restriction needs the competition to be in the challenge. It then keeps races marked
    // with CourseScinder, here race 2 with its single candidate k3.
    QTest::newRow("restriction in the challenge: recognised races only") << "competition"
                                                                         << "" << false << ""
                                                                         << "" << true << true << QStringList{"k3"};
    QTest::newRow("challenge without restriction") << "competition"
                                                   << "" << false << ""
                                                   << "" << true << false << tous;
}

void TestRaces::recordCandidates()
{
    QFETCH(QString, portee);
    QFETCH(QString, tri);
    QFETCH(bool, desc);
    QFETCH(QString, autreTri);
    QFETCH(QString, filtre);
    QFETCH(bool, challenge);
    QFETCH(bool, restriction);
    QFETCH(QStringList, attendus);
    Records f = records();
    // Race 2 is recognised for the challenge (marked as its own split race).
    m_base.db.exec("UPDATE tCourse SET CourseScinder = NoCourse WHERE NoCourse = ?", {f.r2->NoCourse()});
    m_base.db.exec("UPDATE tCompetition SET CpteInChallengeNat = ? WHERE NoCompetition = ?",
                   {challenge ? -1 : 0, f.c->NoCompetition()});
    rules::OptionsRequeteRecord o;
    if (!tri.isEmpty())
        o.tri = rules::triRecord(tri);
    o.triDecroissant = desc;
    if (!autreTri.isEmpty())
        o.autreTri = rules::triRecord(autreTri);
    // Giving the optional list a value turns the filter on, even when the list is empty as in the
    // next branch.
    if (filtre == "res1")
        o.filtre.noResultat1 = QList<qint32>{f.res1};
    else if (filtre == "none")
        o.filtre.noResultat1 = QList<qint32>{};
    else if (filtre == "statut")
        o.filtre.statutIHSeulement = true;
    o.restrictionChallengeCross = restriction;
    std::optional<SqlStatement> s;
    if (portee == "race") {
        s = f.r1->GetRequeteRecord(o);
    } else if (portee == "event") {
        s = f.e->GetRequeteRecord(o);
    } else if (portee == "result") {
        // The result is looked up within a competition, so its number goes along with the
        // result's.
        o.noCompetition = f.c->NoCompetition();
        o.noResultat = f.res1;
        s = f.r2->GetRequeteRecord(o);
    } else {
        s = f.c->GetRequeteRecord(o);
    }
    // QVERIFY leaves the test on failure, so the statement is not dereferenced below when there is
    // none.
    QVERIFY(s);
    QList<qint32> expected;
    for (const QString &k : attendus)
        expected << f.k.value(k);
    QList<qint32> got = candidats(*s);
    // Without a sort the query promises no order. Both lists are then put in number order, which
    // compares them as sets.
    if (tri.isEmpty() && autreTri.isEmpty()) {
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
    }
    QCOMPARE(got, expected);
}

// The columns that record management, the record print and the export read.
void TestRaces::recordCandidateColumns()
{
    Records f = records();
    // The query is built again on each call, so a change made to the competition's parameters
    // between two calls takes effect.
    const auto ligne = [this, &f](const QString &k) {
        const SqlStatement s = *f.c->GetRequeteRecord({});
        for (const QVariantMap &r : m_base.db.rows(s.sql, s.params))
            if (r.value("norecordathlete").toInt() == f.k.value(k))
                return r;
        return QVariantMap{};
    };
    // This setting chooses the club column. When on, the print label of the real club C2 is
    // returned, "DEUX MSL"; when off, the plain name of club C1, "Club Un".
    f.c->param().impLibClubMSL = true;
    const QVariantMap k1 = ligne("k1");
    QCOMPARE(k1.value("noresultat1").toInt(), f.res1);
    QCOMPARE(k1.value("record").toString(), QString("N"));
    QCOMPARE(k1.value("statutih").toInt(), -1);
    QCOMPARE(k1.value("nom").toString(), QString("Martin"));
    QCOMPARE(k1.value("prenom").toString(), QString("Anne"));
    QCOMPARE(k1.value("categorie").toString(), QString("CA"));
    QCOMPARE(k1.value("sexe").toString(), QString("F"));
    QCOMPARE(k1.value("nationalite").toString(), QString("FRA"));
    QCOMPARE(k1.value("nodept").toString(), QString("069"));
    QCOMPARE(k1.value("noligue").toString(), QString("ARA"));
    QCOMPARE(k1.value("nomclub").toString(), QString("DEUX MSL")); // the real club's print label
    QCOMPARE(k1.value("nomepreuve").toString(), QString("Course 1"));
    QCOMPARE(k1.value("codeappel").toString(), QString("901"));
    QCOMPARE(k1.value("ordretri").toString(), QString("C"));
    QCOMPARE(k1.value("nomepreuveref").toString(), QString("10 km"));
    QCOMPARE(k1.value("recordegalite").toInt(), -1);
    QCOMPARE(k1.value("performance").toString(), QString("1001"));
    QCOMPARE(k1.value("performancen").toInt(), 1001);
    // k4 is on the same result as k1, but its holder is "Autre", so the equality flag is off.
    QCOMPARE(ligne("k4").value("recordegalite").toInt(), 0);
    f.c->param().impLibClubMSL = false;
    QCOMPARE(ligne("k1").value("nomclub").toString(), QString("Club Un"));
    // A race whose code is not an official event keeps its candidates.
    const QVariantMap k3 = ligne("k3");
    QCOMPARE(k3.value("nomepreuve").toString(), QString("Course 2"));
    // Code '999' has no row in tEpreuve. The candidate must still come back, with the event's
    // columns Null, rather than be lost with the missing event.
    QVERIFY(k3.value("codeappel").isNull());
    QVERIFY(k3.value("nomepreuveref").isNull());
    // A sort column is one of the candidates' columns, in any case.
    QCOMPARE(rules::triRecord("NomClub"), std::optional(rules::TriRecord::NomClub));
    // triRecord() maps a text to a fixed set of columns and returns nothing for the rest, so a
    // text that names no column cannot reach the ORDER BY.
    QCOMPARE(rules::triRecord("nom; DROP TABLE tResultat"), std::nullopt);
}

void TestRaces::recordResultsAndRaces()
{
    Records f = records();
    // A missing query gives an empty list, so the size checks below fail plainly instead of
    // dereferencing nothing.
    const auto rows = [this](const std::optional<SqlStatement> &s) {
        return s ? m_base.db.rows(s->sql, s->params) : QList<QVariantMap>{};
    };
    // Results to test: one row per result, race by race, in result order.
    QCOMPARE(rows(f.r1->GetRequeteResForRecord()).size(), 2);
    const QList<QVariantMap> compet = rows(f.c->GetRequeteResForRecord());
    QStringList ordre;
    // In these rows "noep" holds the race's number, as the expected pairs below show.
    for (const QVariantMap &r : compet)
        ordre << QString("%1:%2").arg(r.value("noep").toInt()).arg(r.value("noresultat").toInt());
    QCOMPARE(ordre, (QStringList{QString("%1:%2").arg(f.r1->NoCourse()).arg(f.res1),
                                 QString("%1:%2").arg(f.r1->NoCourse()).arg(f.res2),
                                 QString("%1:%2").arg(f.r2->NoCourse()).arg(f.res3)}));
    const QVariantMap &r1 = compet.first();
    QCOMPARE(r1.value("detectionrecord").toInt(), -1);
    QCOMPARE(r1.value("performancen").toInt(), 1001);
    QCOMPARE(r1.value("categorie").toString(), QString("CA"));
    QCOMPARE(r1.value("sexe").toString(), QString("F"));
    QCOMPARE(r1.value("nom").toString(), QString("Martin"));
    QCOMPARE(r1.value("anneenaissance").toInt(), 2008);
    QCOMPARE(r1.value("noligue").toString(), QString("ARA"));
    QCOMPARE(r1.value("nodept").toString(), QString("069"));
    QCOMPARE(r1.value("ordretri").toString(), QString("C"));
    QCOMPARE(r1.value("codeappel").toString(), QString("901"));
    QCOMPARE(r1.value("typerecord").toString(), QString("R"));
    QCOMPARE(r1.value("nomepreuveref").toString(), QString("10 km"));
    // The last row is race 2's result. Its code is no official event, so the code comes back Null
    // and the result is still listed.
    QVERIFY(compet.last().value("codeappel").isNull());
    // The races and their detection flag.
    const QList<QVariantMap> une = rows(f.e->GetReqEpreuveRecord());
    QCOMPARE(une.size(), 1);
    QCOMPARE(une.first().value("nocourse").toInt(), f.r1->NoCourse());
    QStringList courses;
    for (const QVariantMap &r : rows(f.c->GetReqEpreuveRecord()))
        courses << r.value("nomcourse").toString() + "=" + r.value("detectionrecord").toString();
    QCOMPARE(courses, (QStringList{"Course 1=-1", "Course 2=0"}));
}

// The official events offered on the race page: three families, never the
// Ekiden event, by code, each code kept as stored.
void TestRaces::officialCodesOffered()
{
    // Of six events three are offered. Ekiden is left out by rule, '110' because its family 'Sp'
    // is not one of the three, and '902' because its family is Null.
    m_base.db.exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, CodeFamille) VALUES ('905', 'Trail', 'Tr'), "
                   "('296', 'Ekiden', 'Mo'), ('110', '100m', 'Sp'), ('901', '10 km', 'Mo'), ('020', NULL, 'Fo'), "
                   "('902', 'Sans famille', NULL)");
    const reference::PickList l = ChargerCodesEpreuveOff(m_base.db);
    // A Null name is kept as an empty text and does not remove the entry; the order is that of the
    // codes 020, 901, 905.
    QCOMPARE(l.texts(), (QStringList{"", "10 km", "Trail"}));
    QCOMPARE(l.keys(), (QStringList{"020", "901", "905"}));
    // The key keeps the leading zero, "020", while the item data holds the number 20. Code that
    // must write the code back needs the key.
    QCOMPARE(l[0].itemData, std::optional(20));
    QCOMPARE(l[2].itemData, std::optional(905));
    QCOMPARE(l.selected, -1);
}

// The object a record query is asked of: a race by its number, a result
// through its race, or the competition; nothing when none is given or open.
void TestRaces::recordQueriesOfTheObject()
{
    Records f = records();
    const qint32 c = f.c->NoCompetition();
    struct Cas {
        qint32 compet, objet, resultat;
        QStringList candidats; // empty: no query
    };
    // The competition is needed for the whole competition or for a result. A race number is enough
    // alone, as the first case shows with 0 for the competition.
    const QList<Cas> cas = {
        {0, f.r1->NoCourse(), 0, {"k1", "k2", "k4"}},
        {c, f.r2->NoCourse(), 0, {"k3"}},
        {c, 0, 0, {"k1", "k2", "k3", "k4"}},
        {c, f.r2->NoCourse(), f.res1, {"k1", "k4"}},
        {0, 0, 0, {}},
        {c, 0, f.res1, {}},
        {0, 99999, 0, {}},
    };
    for (const Cas &k : cas) {
        rules::OptionsRequeteRecord o;
        o.noResultat = k.resultat;
        const auto s = GetRequeteRecordObjet(*m_competitions, k.compet, k.objet, o);
        // An empty list of candidates stands for "no query", which is not the same as a query that
        // finds nothing. A result given without a race is such a case, even with a competition
        // open.
        QCOMPARE(s.has_value(), !k.candidats.isEmpty());
        if (!s)
            continue;
        QList<qint32> got = candidats(*s), expected;
        for (const QString &n : k.candidats)
            expected << f.k.value(n);
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
    }
    const auto courses = [this](const std::optional<SqlStatement> &s) {
        QList<qint32> out;
        for (const QVariantMap &r : m_base.db.rows(s->sql, s->params))
            out << r.value("nocourse").toInt();
        return out;
    };
    // Given 0 as the race, the query covers the whole competition, and both races appear in the
    // order they were added.
    QCOMPARE(courses(GetReqEpreuveRecordObjet(*m_competitions, c, 0)),
             (QList<qint32>{f.r1->NoCourse(), f.r2->NoCourse()}));
    QCOMPARE(courses(GetReqEpreuveRecordObjet(*m_competitions, c, f.r2->NoCourse())), QList<qint32>{f.r2->NoCourse()});
    QVERIFY(!GetReqEpreuveRecordObjet(*m_competitions, 0, 0));
    // What the check before the export reads of them.
    const records::SourceDetection source = sourceDetection(*m_competitions, m_base.db);
    const auto epreuves = source.epreuves(c, 0);
    QVERIFY(epreuves);
    QCOMPARE(epreuves->size(), 2);
    QCOMPARE(epreuves->first().nomCourse.toString(), QString("Course 1"));
    QCOMPARE(epreuves->first().detectionRecord.toInt(), -1);
    QVERIFY(!source.epreuves(0, 0));
    QCOMPARE(source.statutsCandidats(c, 0).size(), 4);
    // Race 2 has k3 as its one candidate, stored with status -1.
    QCOMPARE(source.statutsCandidats(c, f.r2->NoCourse()), QList<QVariant>{-1});
}

void TestRaces::recordQueriesOfAnEventWithoutRace()
{
    Records f = records();
    // With no first race to ask, the event returns no statement at all. Callers must test for that
    // before they run it.
    QVERIFY(!f.vide->GetRequeteRecord({}));
    QVERIFY(!f.vide->GetRequeteResForRecord(f.c->NoCompetition()));
    QVERIFY(!f.vide->GetReqEpreuveRecord(f.c->NoCompetition()));
    // A competition whose events have no race has no query.
    cCompetition &c = cross();
    c.epreuves().AddNew("Sans course");
    QVERIFY(!c.GetRequeteRecord({}));
    QVERIFY(!c.GetRequeteResForRecord());
    QVERIFY(!c.GetReqEpreuveRecord());
}

namespace
{

// A proposed criterion: category, sex ("" Null), official code ("" Null),
// cross type, common code, qualified athletes and teams.
void propose(Database &db, const QString &categorie, const QString &sexe, const QString &code, const QString &cross,
             int commun, int athletes, int equipes = 2)
{
    // Type '1' and level '2' are fixed and match the keys used by the tests below. Empty sex and
    // code are stored as Null, whereas an empty cross type stays an empty text.
    db.exec("INSERT INTO tClassementQualif (notypecompet, codeappel, categorie, sexe, niveaucompet, typecross, "
            "codecommun, nbathleteqind, perfmin, nbqeq, conditionq, uniteconditionq) "
            "VALUES ('1', ?, ?, ?, '2', ?, ?, ?, '', ?, 10, 'Premier(s)')",
            {code.isEmpty() ? QVariant() : QVariant(code), categorie, sexe.isEmpty() ? QVariant() : QVariant(sexe),
             cross, commun, athletes, equipes});
}

// The fields are, in order, category, sex, competition type, level, official code and cross type.
const rules::CleQualif kCleSE{"SE", "F", "1", "2", "", ""};

} // namespace

void TestRaces::qualificationImport_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("proposals");
    QTest::addColumn<int>("remplaces");
    QTest::addColumn<int>("ajoutes");
    QTest::addColumn<int>("supprimes");
    // Own rows are reused first, then the difference is added or removed: 3 rows and 2 proposals
    // give 2 replaced and 1 deleted; 3 rows and 4 proposals give 3 replaced and 1 added.
    QTest::newRow("three rows, two proposals") << 3 << 2 << 2 << 0 << 1;
    QTest::newRow("three rows, four proposals") << 3 << 4 << 3 << 1 << 0;
    QTest::newRow("no proposal") << 2 << 0 << 0 << 0 << 2;
    QTest::newRow("no own row") << 0 << 2 << 0 << 2 << 0;
}

void TestRaces::qualificationImport()
{
    QFETCH(int, own);
    QFETCH(int, proposals);
    QFETCH(int, remplaces);
    QFETCH(int, ajoutes);
    QFETCH(int, supprimes);
    cCompetition &c = cross();
    const qint32 no = course(c).NoCourse();
    // A value that none of the proposals has, so it can be seen to stay when there is nothing to
    // import.
    m_base.db.exec("UPDATE tCourse SET NbQEq = 7 WHERE NoCourse = ?", {no});
    QList<qint32> keys;
    for (int i = 0; i < own; ++i) {
        keys << rules::AddCritereQualif(m_base.db, no);
        // Stored out of the grid's order: the import follows the grid's.
        m_base.db.exec("UPDATE tQualifCourse SET Categorie = ? WHERE NoQualifCourse = ?",
                       {QString("Z%1").arg(own - i), keys.last()});
    }
    const QStringList categories{"SE", "VE", "ES", "JU"};
    // The proposals share the common code 1, so the key for SE brings in the others as well. The
    // athlete and team numbers grow with the position, which tells them apart.
    for (int i = 0; i < proposals; ++i)
        propose(m_base.db, categories[i], "F", "", "", 1, 10 + i, 3 + i);
    const rules::BilanImportQualif b = rules::UpdateQualif(m_base.db, no, kCleSE);
    QCOMPARE(b.remplaces, remplaces);
    QCOMPARE(b.ajoutes, ajoutes);
    QCOMPARE(b.supprimes, supprimes);
    const QList<rules::QualifCourseRow> rows = rules::LireCriteresCourse(m_base.db, no);
    QCOMPARE(rows.size(), proposals);
    // The first row in the grid's order (the last inserted) took the first
    // proposal in category order and kept its key.
    QStringList proposees = categories.mid(0, proposals);
    proposees.sort();
    // Without both an own row and a proposal no key is carried over, so there is nothing to
    // compare.
    if (proposals > 0 && own > 0) {
        QCOMPARE(
            m_base.db.scalar("SELECT Categorie FROM tQualifCourse WHERE NoQualifCourse = ?", {keys.last()}).toString(),
            proposees.first());
    }
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse WHERE NoEpreuveCompetition IS NOT NULL"), 0);
    // The number of qualified teams of the first proposal (3 + its position).
    QCOMPARE(m_base.count("SELECT NbQEq FROM tCourse WHERE NoCourse = ?", {no}),
             proposals ? 3 + int(categories.indexOf(proposees.first())) : 7);
}

void TestRaces::proposedCriteriaMatch_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cross");
    QTest::addColumn<QStringList>("expected"); // category + sex, in order
    // The key asks for SE, and VE comes along because both rows have the common code 1. They are
    // returned in category order although VE was inserted first.
    QTest::newRow("grouped by common code") << "F"
                                            << ""
                                            << "" << QStringList{"SEF", "VEF"};
    // An empty sex in the key looks for rows whose sex is Null. Rows for women are not a match, so
    // the group found is the one with code 2.
    QTest::newRow("empty sex matches Null only") << ""
                                                 << ""
                                                 << "" << QStringList{"SE"};
    QTest::newRow("official code") << "F"
                                   << "296"
                                   << "" << QStringList{"SEF"};
    // A cross type not given at all is the empty text too.
    QTest::newRow("no cross type given") << "F"
                                         << "" << QString() << QStringList{"SEF", "VEF"};
    QTest::newRow("cross type as text") << "F"
                                        << ""
                                        << "CL" << QStringList{"CAF"};
}

void TestRaces::proposedCriteriaMatch()
{
    QFETCH(QString, sexe);
    QFETCH(QString, code);
    QFETCH(QString, cross);
    QFETCH(QStringList, expected);
    propose(m_base.db, "VE", "F", "", "", 1, 5);
    propose(m_base.db, "SE", "F", "", "", 1, 6);
    propose(m_base.db, "SE", "", "", "", 2, 7);
    propose(m_base.db, "SE", "F", "296", "", 3, 8);
    propose(m_base.db, "CA", "F", "", "CL", 4, 9);
    propose(m_base.db, "SE", "F", "", "CL", 4, 9);
    const rules::CleQualif cle{"SE", sexe, "1", "2", code, cross};
    QStringList got;
    for (const QVariantMap &r : rules::LireCriteresProposes(m_base.db, cle))
        got << r.value("categorie").toString() + r.value("sexe").toString();
    // Repeated pairs of category and sex are merged, so the expected lists name each pair once.
    got.removeDuplicates();
    // With the cross type "CL" the SE row is the direct match and the CA row comes with its group.
    // Dropping SEF leaves the row that proves the grouping.
    if (cross == "CL")
        got.removeAll("SEF");
    QCOMPARE(got, expected);
    // Sorted on the sex, descending: the proposals follow.
    if (sexe == "F" && code.isEmpty() && cross.isEmpty()) {
        // Gets the common code 1 like the two women's rows, so it is returned with them although
        // the key asks for women. The descending sort then puts M before F.
        propose(m_base.db, "SE", "M", "", "", 1, 4);
        QStringList sexes;
        for (const QVariantMap &r : rules::LireCriteresProposes(m_base.db, cle, {.champ = "sexe", .decroissant = true}))
            sexes << r.value("sexe").toString();
        QCOMPARE(sexes, (QStringList{"M", "F", "F"}));
    }
}

void TestRaces::qualificationCriteriaAddedAndDeleted()
{
    cCompetition &c = cross();
    const qint32 no = course(c).NoCourse();
    const qint32 a = rules::AddCritereQualif(m_base.db, no);
    const qint32 b = rules::AddCritereQualif(m_base.db, no);
    const qint32 d = rules::AddCritereQualif(m_base.db, no);
    QCOMPARE(
        m_base.count("SELECT COUNT(*) FROM tQualifCourse WHERE NoCourse = ? AND NoEpreuveCompetition IS NULL", {no}),
        3);
    // An empty selection must delete nothing; it must not be taken as "no condition", which would
    // empty the table.
    rules::DeleteCritereQualif(m_base.db, {});
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse"), 3);
    rules::DeleteCritereQualif(m_base.db, {a, d});
    // One row is left, so reading its number shows that it is b, the row not selected.
    QCOMPARE(m_base.count("SELECT NoQualifCourse FROM tQualifCourse"), b);
    rules::DeleteAllCritereQualif(m_base.db, no);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse"), 0);
    // The field name is put into lower case and accepted when it is a known column. Any text
    // beyond that, as in the next line, gives nothing.
    QVERIFY(rules::champTriQualif("Sexe") == QString("sexe"));
    QVERIFY(!rules::champTriQualif("sexe; DROP TABLE tCourse"));
}

// ---------------------------------------------------------------------------
// The race page without widgets

void TestRaces::pageShowsTheRace_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("codifiable"); // "épreuve codifiée" shown
    QTest::addColumn<bool>("jeunes");     // "épreuve adaptée jeunes" shown
    QTest::newRow("cross") << 1 << false << true;
    QTest::newRow("road race") << 3 << true << false;
}

void TestRaces::pageShowsTheRace()
{
    QFETCH(int, type);
    QFETCH(bool, codifiable);
    QFETCH(bool, jeunes);
    cCompetition &c = cross();
    // The type decides which special boxes are shown: type 1 has the box for young athletes, type
    // 3 the one for codified events.
    c.param().noTypeCompetition = static_cast<quint8>(type);
    c.param().categorieVx = true;
    c.param().categorieMx = true;
    cCourse &r = course(c);
    // The page receives a function that returns its race rather than the race itself, so the race
    // shown can change between two displays.
    PageCourse page(*m_state, [&r] { return &r; });
    // Shown beforehand on purpose: AfficheParam() must hide the save button again, since nothing
    // has been changed yet.
    m_state->pages().setButtonVisible("cmdActionCourse(0)", true);
    page.AfficheParam();
    const competition::FormState &f = page.form();
    QCOMPARE(f.text("nomcourse"), QString("Course SE"));
    QCOMPARE(f.text("distancecourse"), QString("5000"));
    QCOMPARE(f.text("sexe"), QString("F"));
    QCOMPARE(f.visible("modifiable"), codifiable);
    QCOMPARE(f.visible("epadaptejeune"), jeunes);
    // A blank, then each category of the table once, the detailed veteran
    // and master ones left out although the competition uses them.
    QCOMPARE(f.items("categorie").texts(),
             (QStringList{"", "TC", "BB", "EA", "PO", "BE", "MI", "CA", "JU", "ES", "SE", "VE"}));
    QCOMPARE(f.text("categorie"), QString("SE"));
    QVERIFY(!f.visible("duree") && !f.visible("categorieaut"));
    // Shown, nothing is changed yet; the race's own criteria are in the grid.
    QVERIFY(!m_state->pages().buttonVisible("cmdActionCourse(0)"));
    // The grid model that the page holds is the very one registered in the workspace for the
    // qualification criteria, so both show the same rows.
    QVERIFY(page.grilleQualif() && m_state->donnees().model(grid::Grille::QualifCourse) == page.grilleQualif());
    QVERIFY(f.enabled("cmdActionQualifCourse(0)") && f.visible("dbgDonnee(18)"));
    QVERIFY(page.erreurs().isEmpty());
    QVERIFY(m_base.ui.messages.isEmpty());
}

// Another workstation deleted the race: shown again, the page keeps none of
// the values it showed before, only its caption and its defaults.
void TestRaces::pageOfADeletedRaceStaysCleared()
{
    cCompetition &c = cross();
    c.param().noTypeCompetition = 3;
    cCourse &r = course(c);
    // Each box that the cleared page must empty first gets a value of its own, otherwise an empty
    // box would prove nothing.
    m_base.db.exec("UPDATE tCourse SET commentaire = 'Départ place', heurecourse = '2025-03-02T10:30:00', "
                   "nbathleteind = 6, nbqeq = 2, modifiable = 0, ordreedit = 4 WHERE nocourse = ?",
                   {r.NoCourse()});
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    const competition::FormState &f = page.form();
    QCOMPARE(f.text("commentaire"), QString("Départ place"));
    // The box is ticked when the column is 0: it shows "codified", the opposite of what the
    // column's name says.
    QVERIFY(f.checked("modifiable"));
    m_base.db.exec("DELETE FROM tCourse WHERE nocourse = ?", {r.NoCourse()});
    page.AfficheParam();
    // The caption still names the race, because it comes from the object, which outlives the row.
    QCOMPARE(f.text("lblTitrePropriete(7)"), QString("Paramètres de la course : Course SE"));
    for (const char *tag : {"nomcourse", "distancecourse", "commentaire", "heurecourse", "categorie", "sexe",
                            "ordreedit", "nbathleteind", "nbqeq"})
        QVERIFY2(f.text(tag).isEmpty(), tag);
    QVERIFY(!f.checked("modifiable") && !f.checked("epreuveduree") && !f.checked("controlecateg"));
    // The day goes back to its default of 1 rather than to an empty text, unlike the boxes checked
    // above.
    QCOMPARE(f.text("jourcourse"), QString("1"));
    // The team ranking on places, as a new race's.
    QVERIFY(f.checked("classementpt"));
    QVERIFY(page.erreurs().isEmpty());
    QVERIFY(m_base.ui.messages.isEmpty());
}

// A race named by a locked official event hides its name box; the next race
// shown on the page brings the box back with that race's own name.
void TestRaces::pageShowsTheNameAfterALockedOne()
{
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, codefamille, ordretri, distance, modifiable)"
                   " VALUES ('903', 'Marathon', 'Mo', 'C', 42195, 0)");
    cCompetition &c = cross();
    c.param().noTypeCompetition = 3;
    cCourse &officielle = course(c, "SE", "M");
    cCourse &libre = course(c, "CA", "F");
    // Codified with event 903, which may not be changed, so the race is shown under the event's
    // name and the box for a free name is hidden.
    m_base.db.exec("UPDATE tCourse SET modifiable = 0, codeappel = '903' WHERE nocourse = ?", {officielle.NoCourse()});
    cCourse *montree = &officielle;
    // The pointer is captured by reference. Changing montree is enough to make the next
    // AfficheParam() show the other race.
    PageCourse page(*m_state, [&montree] { return montree; });
    page.AfficheParam();
    const competition::FormState &f = page.form();
    QVERIFY(!f.visible("nomcourse"));
    montree = &libre;
    page.AfficheParam();
    QVERIFY(f.visible("nomcourse"));
    QCOMPARE(f.text("nomcourse"), QString("Course CA"));
    QVERIFY(page.erreurs().isEmpty());
}

void TestRaces::pageShowsTheDay_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("saved");
    QTest::newRow("second day") << QVariant(2) << "2" << QVariant(2);
    QTest::newRow("none") << QVariant() << "" << QVariant();
    // Day 3 does not exist in a competition of two days. The combo shows no day, and saving then
    // replaces the stored 3 with Null.
    QTest::newRow("past the last day") << QVariant(3) << "" << QVariant();
}

// The day combo of a two-day competition shows the race's day when it is one
// of the list, else no day, which the race is then saved with.
void TestRaces::pageShowsTheDay()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QVariant, saved);
    cCompetition &c = cross();
    // The number of days is written to the row and not to the object, since the list is built from
    // the stored value.
    m_base.db.exec("UPDATE tCompetition SET nbjour = 2 WHERE nocompetition = ?", {c.NoCompetition()});
    cCourse &r = course(c);
    m_base.db.exec("UPDATE tCourse SET jourcourse = ? WHERE nocourse = ?", {stored, r.NoCourse()});
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    competition::FormState &f = page.form();
    QCOMPARE(f.items("jourcourse").texts(), (QStringList{"1", "2"}));
    QCOMPARE(f.text("jourcourse"), shown);
    // setText() fills the box; modifie() tells the page which box changed. A comment is used here
    // because it has no bearing on the day under test.
    f.setText("commentaire", "x");
    page.modifie("commentaire");
    QCOMPARE(page.enregistrer().etat, EnregistrementPage::Etat::Enregistre);
    const QVariant jour = m_base.db.scalar("SELECT jourcourse FROM tCourse WHERE nocourse = ?", {r.NoCourse()});
    // The stored value is brought to a plain int before the comparison, so that the integer type
    // the database returns makes no difference.
    QCOMPARE(jour.isNull() ? QVariant() : QVariant(jour.toInt()), saved);
}

void TestRaces::dayListFollowsTheStoredNumberOfDays_data()
{
    QTest::addColumn<QVariant>("nbJour");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three days") << QVariant(3) << QStringList{"1", "2", "3"} << "1";
    QTest::newRow("one day") << QVariant(1) << QStringList{"1"} << "1";
    // Zero days and an unset number both give an empty list, and then there is no first day to
    // choose.
    QTest::newRow("no day") << QVariant(0) << QStringList{} << "";
    QTest::newRow("unset") << QVariant() << QStringList{} << "";
}

// The day list of a cleared race page holds "1" up to the competition's number
// of days as stored (another workstation may have changed it), the first one
// chosen.
void TestRaces::dayListFollowsTheStoredNumberOfDays()
{
    QFETCH(QVariant, nbJour);
    QFETCH(QStringList, days);
    QFETCH(QString, shown);
    cCompetition &c = cross();
    cCourse &r = course(c);
    // The object says 5 while the row holds the value of the test. A list of five days would mean
    // that the page read its memory instead of the table.
    c.param().nbJour = 5;
    m_base.db.exec("UPDATE tCompetition SET nbjour = ? WHERE nocompetition = ?", {nbJour, c.NoCompetition()});
    // Without its row the race is shown as a cleared page, where the day comes from the list's
    // default and not from the race.
    m_base.db.exec("DELETE FROM tCourse WHERE nocourse = ?", {r.NoCourse()});
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    const competition::FormState &f = page.form();
    QCOMPARE(f.items("jourcourse").texts(), days);
    QCOMPARE(f.text("jourcourse"), shown);
    QVERIFY(page.erreurs().isEmpty());
}

void TestRaces::pageFollowsItsControls()
{
    cCompetition &c = cross();
    cCourse &r = course(c);
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    competition::FormState &f = page.form();
    // Acts as a user would: fills the control, ticking it for a bool and setting its text
    // otherwise, and then reports the change so that the page reacts.
    const auto modifie = [&](const QString &tag, const auto &valeur) {
        if constexpr (std::is_same_v<std::decay_t<decltype(valeur)>, bool>)
            f.setChecked(tag, valeur);
        else
            f.setText(tag, valeur);
        page.modifie(tag);
    };
    // A race over a duration shows its duration and laps; the save button
    // shows with the first change.
    modifie("epreuveduree", true);
    QVERIFY(f.visible("duree") && f.visible("distancetour"));
    QVERIFY(m_state->pages().buttonVisible("cmdActionCourse(0)"));
    modifie("controlecateg", true);
    QVERIFY(f.visible("categorieaut"));
    // All categories: every other item ticked and greyed; a greyed one stays.
    const reference::PickList &items = f.items("categorieaut");
    // The items of this list are found by keys such as "SE_C", not by the bare category code.
    const qsizetype tc = *items.indexOfKey("TC_C");
    const qsizetype se = *items.indexOfKey("SE_C");
    // Ticking "TC" authorises everything. The other items are therefore ticked and greyed, and
    // unticking one of them is undone when the change is reported.
    f.setItemChecked("categorieaut", tc, true);
    page.modifie("categorieaut");
    QVERIFY(f.items("categorieaut")[se].checked && f.items("categorieaut")[se].ghosted);
    f.setItemChecked("categorieaut", se, false);
    page.modifie("categorieaut");
    QVERIFY(f.items("categorieaut")[se].checked);
    // A parameter that selects the criteria: the reference team criteria,
    // and the race's own qualification criteria put away.
    m_base.db.exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, codeappel, typecross, "
                   "classementpt, nbathleteind) VALUES ('SE', 'M', '1', 'D', NULL, '', 'P', 6)");
    modifie("sexe", QString("M"));
    QCOMPARE(f.text("nbathleteind"), QString("6"));
    QCOMPARE(r.ModeAffichQualif(), ModeQualif::Proposes);
    // The race's own criteria no longer fit the new sex, so their grid is withdrawn from the page
    // and from the workspace, and its buttons are disabled until the race is saved.
    QVERIFY(!page.grilleQualif() && !m_state->donnees().model(grid::Grille::QualifCourse));
    QVERIFY(!f.enabled("cmdActionQualifCourse(0)") && !f.enabled("dbgDonnee(18)"));
    QVERIFY(page.erreurs().isEmpty());
    QVERIFY(m_base.ui.messages.isEmpty());
}

// "Sélectionner tout" / "Déselectionner tout" of the authorised categories
// change a team-ranking criterion: the reference team criteria, and the
// race's own qualification criteria put away, as a change of its sex; the
// list keeps the command's ticks.
void TestRaces::selectAllCategoriesTakesTheDefaultCriteria_data()
{
    QTest::addColumn<bool>("selection");
    QTest::newRow("Sélectionner tout") << true;
    QTest::newRow("Désélectionner tout") << false;
}

void TestRaces::selectAllCategoriesTakesTheDefaultCriteria()
{
    QFETCH(bool, selection);
    cCompetition &c = cross();
    cCourse &r = course(c, "SE", "M");
    // The race's own team size, 9, differs from the reference's 6, so the box tells which criteria
    // are shown.
    m_base.db.exec("UPDATE tCourse SET controlecateg = -1, nbathleteind = 9 WHERE nocourse = ?", {r.NoCourse()});
    // The reference's own list is the seniors alone.
    m_base.db.exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, codeappel, typecross, "
                   "classementpt, nbathleteind, categorieaut) VALUES ('SE', 'M', '1', 'D', NULL, '', 'P', 6, ?)",
                   {QString("SE") + QChar(5)});
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    const competition::FormState &f = page.form();
    QCOMPARE(f.text("nbathleteind"), QString("9"));
    QCOMPARE(r.ModeAffichQualif(), ModeQualif::Propres);
    // Loading the reference criteria would by itself tick the list of that row, the seniors alone.
    // The command's own ticks have to win over it.
    page.SelectionAllCategAut(selection);
    QCOMPARE(f.text("nbathleteind"), QString("6"));
    QCOMPARE(r.ModeAffichQualif(), ModeQualif::Proposes);
    QVERIFY(!page.grilleQualif() && !f.enabled("cmdActionQualifCourse(0)"));
    const reference::PickList &items = f.items("categorieaut");
    // Makes sure that the loop below has items to check, since an empty list would pass it.
    QVERIFY(items.size() > 3);
    for (qsizetype i = 0; i < items.size(); ++i)
        QVERIFY2(items[i].checked == selection, qPrintable(items[i].key));
    QVERIFY(m_state->pages().buttonVisible("cmdActionCourse(0)"));
    QVERIFY(page.erreurs().isEmpty());
    QVERIFY(m_base.ui.messages.isEmpty());
}

// Unticking "épreuve en durée" empties the duration, which the race is then
// saved without; unticking "épreuve codifiée" lets go of the official event,
// which ticking the box again does not bring back.
void TestRaces::pageEmptiesWhatItHides()
{
    cCourse &r = courseRoute({"902", "10 km", "C", QVariant()});
    // The row is both run over a duration and codified with event 902, so the two boxes can be
    // unticked one after the other.
    m_base.db.exec("UPDATE tCourse SET epreuveduree = -1, duree = 10000, distancedepart = 400, distancetour = 1000, "
                   "modifiable = 0, codeappel = '902' WHERE nocourse = ?",
                   {r.NoCourse()});
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    competition::FormState &f = page.form();
    QVERIFY(!f.text("duree").isEmpty());
    QCOMPARE(f.text("codeappel"), QString("10 km"));
    f.setChecked("epreuveduree", false);
    page.modifie("epreuveduree");
    QCOMPARE(f.text("duree"), QString());
    // Unticking drops the chosen event, leaving the selection at -1, and does not just hide the
    // list.
    f.setChecked("modifiable", false);
    page.modifie("modifiable");
    QCOMPARE(f.selected("codeappel"), qsizetype(-1));
    // Ticked again with no code chosen: the list's first code is taken.
    f.setChecked("modifiable", true);
    page.modifie("modifiable");
    QCOMPARE(f.selected("codeappel"), qsizetype(0));
    // The selection is cleared by hand to reach a state that ticking the box does not produce:
    // codified without an event.
    f.select("codeappel", -1);
    // A distance that the checks accept, so that the missing event is what refuses the save. The
    // same distance is saved a few lines below, once the box is unticked.
    f.setText("distancecourse", "10000");
    // Codified without an official event: refused.
    QCOMPARE(page.enregistrer().etat, EnregistrementPage::Etat::Refuse);
    f.setChecked("modifiable", false);
    page.modifie("modifiable");
    QCOMPARE(page.enregistrer().etat, EnregistrementPage::Etat::Enregistre);
    const QVariantMap row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    // The emptied duration is stored as kPerformanceVide, and the sort order goes back to 'C' now
    // that the race is over a distance.
    QCOMPARE(row["duree"].toInt(), kPerformanceVide);
    QCOMPARE(row["ordretri"].toString(), QString("C"));
    QVERIFY(row["codeappel"].isNull());
}

// Choosing an official event run over a duration that the competition's
// mask cannot write: the race is ticked as run over a duration and its
// distance emptied, then the refusal is told and the duration left empty.
void TestRaces::pageTakesAnOfficialEventWhoseDurationTheMaskRefuses()
{
    // The event is of sort order 'D', so its -5 is taken as a duration, one that the mask refuses.
    cCourse &r = courseRoute({"904", "Heure faussée", "D", -5});
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    competition::FormState &f = page.form();
    QCOMPARE(f.text("distancecourse"), QString("5000"));
    QVERIFY(!f.checked("epreuveduree"));
    f.setChecked("modifiable", true);
    // Ticking the box takes the list's first code, which may already report the refusal. The
    // errors so far are read and dropped on the next line, so that the one counted at the end
    // comes from the choice itself.
    page.modifie("modifiable");
    (void)page.erreurs();
    f.select("codeappel", *f.items("codeappel").indexOfKey("904"));
    page.modifie("codeappel");
    QCOMPARE(f.text("codeappel"), QString("Heure faussée"));
    // The flag and the emptied distance must be in place although the duration failed, so that the
    // user is left with a race over a duration whose box is still to be filled.
    QVERIFY(f.checked("epreuveduree"));
    QCOMPARE(f.text("distancecourse"), QString());
    QCOMPARE(f.text("duree"), QString());
    QVERIFY(f.visible("duree"));
    const QList<Error> erreurs = page.erreurs();
    QCOMPARE(erreurs.size(), 1);
    QCOMPARE(erreurs.first().number(), customError(1013));
    // The error is handed over through erreurs(), and the page shows no message of its own.
    QVERIFY(m_base.ui.messages.isEmpty());
}

void TestRaces::pageSave_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("equipe"); // team size, men and women minima
    QTest::addColumn<int>("supprimee");  // deleted elsewhere: 1 the race, 2 the race and its event
    QTest::addColumn<int>("etat");
    QTest::addColumn<QString>("champ");
    using Etat = EnregistrementPage::Etat;
    // Team of 6 with minima 3 + 3 = 6 holds; in the next row 4 + 3 = 7 exceeds 6 and the save
    // answers Incoherent.
    QTest::newRow("saved") << "4200"
                           << "6 3 3" << 0 << int(Etat::Enregistre) << "";
    QTest::newRow("team criteria that do not hold") << "4200"
                                                    << "6 4 3" << 0 << int(Etat::Incoherent) << "";
    QTest::newRow("distance under 100 m") << "99"
                                          << "" << 0 << int(Etat::Refuse) << "distancecourse";
    // A race deleted by another workstation is added again to its event,
    // with what the page holds; its event gone too, it would belong to no
    // list: nothing is written.
    QTest::newRow("deleted by another workstation") << "4200"
                                                    << "" << 1 << int(Etat::Recreee) << "";
    QTest::newRow("deleted with its event by another workstation") << "4200"
                                                                   << "" << 2 << int(Etat::Supprimee) << "";
}

void TestRaces::pageSave()
{
    QFETCH(QString, distance);
    QFETCH(QString, equipe);
    QFETCH(int, supprimee);
    QFETCH(int, etat);
    QFETCH(QString, champ);
    cCompetition &c = cross();
    cCourse &r = course(c);
    const qint32 no = r.NoCourse();
    const qint32 epreuve = r.epreuve().NoEpreuveCompetition();
    // One criterion of the race's own, which shows afterwards whether the save removed it.
    rules::AddCritereQualif(m_base.db, no);
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    competition::FormState &f = page.form();
    // The sex changed: the race's criteria go with the save.
    f.setText("sexe", "M");
    page.modifie("sexe");
    f.setText("nomcourse", "Cross long");
    f.setText("distancecourse", distance);
    const QStringList nombres = equipe.split(' ', Qt::SkipEmptyParts);
    // The numbers go to the team size, the men's and the women's minimum in that order. An empty
    // text gives no number, and the boxes stay as they are.
    for (qsizetype i = 0; i < nombres.size(); ++i)
        f.setText(QStringList{"nbathleteind", "nbhind", "nbfind"}[i], nombres[i]);
    // Deleted after the page was filled, so the save works from what the boxes hold and finds out
    // about the missing row by itself.
    if (supprimee >= 1)
        m_base.db.exec("DELETE FROM tCourse WHERE NoCourse = ?", {no});
    if (supprimee >= 2)
        m_base.db.exec("DELETE FROM tEpreuveCompetitionInd WHERE NoEpreuveCompetition = ?", {epreuve});
    const EnregistrementPage bilan = page.enregistrer();
    QCOMPARE(int(bilan.etat), etat);
    QCOMPARE(bilan.refus ? bilan.refus->field : QString(), champ);
    const bool ecrit = bilan.etat == EnregistrementPage::Etat::Enregistre;
    const bool recree = bilan.etat == EnregistrementPage::Etat::Recreee;
    // Read by the old number. A race added again has a new one, so this comparison is true for an
    // ordinary save alone.
    QCOMPARE(m_base.db.scalar("SELECT NomCourse FROM tCourse WHERE NoCourse = ?", {no}).toString() == "Cross long",
             ecrit);
    // A successful save removes the race's own criteria, because the sex changed. A refused one
    // leaves the criterion in place, and for a deleted race there is none left under the old
    // number.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifCourse WHERE NoCourse = ?", {no}), ecrit || supprimee ? 0 : 1);
    // The button stays on while the page holds changes that were not stored. It goes off after a
    // save and also after the race was added again.
    QCOMPARE(m_state->pages().buttonVisible("cmdActionCourse(0)"), !ecrit && !recree);
    if (ecrit) // shown again as saved, its own criteria back
        QVERIFY(f.text("nomcourse") == "Cross long" && r.ModeAffichQualif() == ModeQualif::Propres);
    // Added again: one row of the event, under a new number, as the page held it.
    const QList<QVariantMap> ajoutees =
        m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse <> ? AND NomCourse = 'Cross long'", {no});
    QCOMPARE(ajoutees.size(), recree ? 1 : 0);
    if (recree) {
        // The caller learns the new number through "nouvelle", since the old one no longer leads
        // to a row.
        QCOMPARE(bilan.nouvelle, ajoutees.first()["nocourse"].toInt());
        QCOMPARE(ajoutees.first()["noepreuvecompetitionind"].toInt(), epreuve);
        QCOMPARE(ajoutees.first()["distancecourse"].toInt(), 4200);
        QCOMPARE(ajoutees.first()["sexe"].toString(), QString("M"));
    }
    QVERIFY(page.erreurs().isEmpty());
    QVERIFY(m_base.ui.messages.isEmpty());
}

void TestRaces::pageSaveRefusesATextANumberBoxCannotTake_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("message");     // the refusal, 0 for a save
    QTest::addColumn<QVariant>("stored"); // what the row holds afterwards; invalid: Null
    // Most boxes share this message. The distance has one of its own, used in two of the rows
    // below.
    const int incorrecte = schema::kMessageValeurIncorrecte;
    // For a refused text, "stored" repeats the value that the test puts into the row first, which
    // shows that the save left it as it was.
    QTest::newRow("team size") << "nbathleteind"
                               << "abc" << incorrecte << QVariant(6);
    QTest::newRow("athletes counted") << "nbathleteeq"
                                      << "abc" << incorrecte << QVariant(4);
    QTest::newRow("qualified teams") << "nbqeq"
                                     << "deux" << incorrecte << QVariant(2);
    // A box left blank stores nothing, as an empty one does; blanks around a
    // number are none of it.
    QTest::newRow("blanks") << "nbqeq"
                            << "   " << 0 << QVariant();
    QTest::newRow("blanks around") << "nbathleteind"
                                   << " 5 " << 0 << QVariant(5);
    // A number is its digits alone: a decimal part, a sign or an exponent
    // makes none, and the stored value stays ("4.7" was stored as 5, "1e10"
    // refused only by the write).
    QTest::newRow("team size, decimal") << "nbathleteind"
                                        << "4.7" << incorrecte << QVariant(6);
    QTest::newRow("athletes counted, decimal comma") << "nbathleteeq"
                                                     << "3,6" << incorrecte << QVariant(4);
    QTest::newRow("men minimum, decimal") << "nbhind"
                                          << "2.7" << incorrecte << QVariant(-1);
    QTest::newRow("print order, decimal") << "ordreedit"
                                          << "2.7" << incorrecte << QVariant(1);
    QTest::newRow("distance, decimal") << "distancecourse"
                                       << "4200.6" << int(rules::message::kDistanceCourse) << QVariant(5000);
    QTest::newRow("team size, exponent") << "nbathleteind"
                                         << "9e9" << incorrecte << QVariant(6);
    QTest::newRow("qualified teams, sign") << "nbqeq"
                                           << "-9" << incorrecte << QVariant(2);
    QTest::newRow("men minimum, sign") << "nbhind"
                                       << "+2" << incorrecte << QVariant(-1);
    QTest::newRow("print order, exponent") << "ordreedit"
                                           << "1e10" << incorrecte << QVariant(1);
    // 3000000000 consists of digits alone, but it is above 2147483647, the largest 32-bit whole
    // number, and is refused like a text.
    QTest::newRow("distance beyond a whole number")
        << "distancecourse"
        << "3000000000" << int(rules::message::kDistanceCourse) << QVariant(5000);
}

// A text that a number box cannot take, or a number beyond a whole number,
// is refused by the save, its box named, and the stored row stays as it
// was; blanks are an empty box.
void TestRaces::pageSaveRefusesATextANumberBoxCannotTake()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, message);
    QFETCH(QVariant, stored);
    cCompetition &c = cross();
    cCourse &r = course(c);
    // These are the starting values that the data rows expect to find again after a refusal.
    // Change both together.
    m_base.db.exec("UPDATE tCourse SET nbathleteind = 6, nbathleteeq = 4, nbqeq = 2, ordreedit = 1, nbhind = -1, "
                   "distancecourse = 5000 WHERE nocourse = ?",
                   {r.NoCourse()});
    PageCourse page(*m_state, [&r] { return &r; });
    page.AfficheParam();
    competition::FormState &f = page.form();
    // A valid change made beside the tested one. After a refusal it must not be stored either,
    // which shows that the save writes the whole page or nothing.
    f.setText("nomcourse", "Cross long");
    page.modifie("nomcourse");
    f.setText(box, typed);
    page.modifie(box);
    const EnregistrementPage bilan = page.enregistrer();
    QCOMPARE(bilan.etat, message ? EnregistrementPage::Etat::Refuse : EnregistrementPage::Etat::Enregistre);
    QCOMPARE(bilan.refus ? bilan.refus->message : 0, message);
    QCOMPARE(bilan.refus ? bilan.refus->field : QString(), message ? box : QString());
    QVERIFY(page.erreurs().isEmpty());
    const QVariantMap row = m_base.db.rows("SELECT * FROM tCourse WHERE NoCourse = ?", {r.NoCourse()}).first();
    QCOMPARE(row["nomcourse"].toString(), message ? QString("Course SE") : QString("Cross long"));
    // An invalid variant in the data means that the column must be Null, as for a box left blank.
    if (stored.isValid())
        QCOMPARE(row[box].toLongLong(), stored.toLongLong());
    else
        QVERIFY(row[box].isNull());
    // After a refusal the save button stays, so the user can correct the box and try again.
    QCOMPARE(m_state->pages().buttonVisible("cmdActionCourse(0)"), message != 0);
    // A refusal must not leave a transaction open, or the writes that follow would be part of it.
    QCOMPARE(m_base.db.transactionDepth(), 0);
}

// Runs the tests on a QCoreApplication, without a display: the page is tested through its form
// state and a recording user interface. The .moc file included below is needed because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestRaces)
#include "tst_races.moc"
