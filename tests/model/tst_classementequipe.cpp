#include "TeamFixture.h"

#include "model/results/ListesChrono.h"
#include "model/teams/Equipes.h"
#include "model/teams/EtatListeEquipes.h"
#include "model/teams/EtatResultatsEquipe.h"
#include "model/teams/PageResultatsEquipe.h"
#include "model/teams/cResultatEq.h"
#include "rules/ClassementEquipe.h"
#include "rules/EditionResultats.h"
#include "rules/FiltresEquipe.h"
#include "rules/ImpressionEquipe.h"
#include "rules/Numerotation.h"
#include "rules/QualifCourse.h"
#include "rules/QualifEquipe.h"
#include "rules/ReglesEquipe.h"
#include "rules/ScoreEquipe.h"

#include "database/Catalogue.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "printing/Impression.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "reference/CategoryList.h"
#include "reference/ui/PickListWidgets.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/GridTyping.h"
#include "testsupport/PageText.h"
#include "workspace/CommandesResultats.h"
#include "workspace/Workspace.h"
#include "workspace/ui/PageResultatsEquipe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using namespace qp;
using namespace qp::teams;
using qp::test::firstColumn;
using qp::test::taperCellule;
using teamtest::Finisher;

// The team ranking of a race: the composition test, scoring, numbering and
// ties, automatic blocks, league and department teams, stored filters and
// the qualification, each on a small race.
class TestClassementEquipe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { base.fresh(); }

    void composition_data();
    void composition();
    void teamResultsJoin_data();
    void teamResultsJoin();
    void ranking_data();
    void ranking();
    void details_data();
    void details();
    void automaticBlocks();
    void automaticBlocksUnderAFilter();
    void rebuildKeepsRowsAndNames();
    void oneTeamPerAthleteAndEntryMarks();
    void membersInFinishOrder_data();
    void membersInFinishOrder();
    void teamRowsReadAsStored();
    void leagueAndDepartmentTeams_data();
    void leagueAndDepartmentTeams();
    void awkwardTeamNames_data();
    void awkwardTeamNames();
    void filterPositions();
    void storedFilters();
    void filterLeavesUnplacedResultsOut();
    void qualification_data();
    void qualification();
    void rowsLeftOutLoseTheirPlace();
    void qualifiedTeamsQualifyTheirAthletes();
    void errorLeavesEveryRowAsItWas();
    void rulesComeFromTheRacesCompetition();
    void printRows_data();
    void printRows();
    void detailedPrintWritesNothing();
    void teamList();
    void teamResultsPrints_data();
    void teamResultsPrints();
    void teamResultsSheet_data();
    void teamResultsSheet();
    void teamResultsPrintByTeamName();
    void teamRankingUnderTheResults_data();
    void teamRankingUnderTheResults();
    void teamListPrint();
    void pageCommands();
    void teamResultsPage();
    void adaptedYouthPointsTyped_data();
    void adaptedYouthPointsTyped();
    void teamPlaceEmptiedKeepsThePodiums_data();
    void teamPlaceEmptiedKeepsThePodiums();
    void rankingsTellWhatTheyCannotWrite_data();
    void rankingsTellWhatTheyCannotWrite();
    void placeTypedOnTheTeamResults_data();
    void placeTypedOnTheTeamResults();
    void adaptedYouthPointsDeleted_data();
    void adaptedYouthPointsDeleted();
    void adaptedYouthFinishEachWay_data();
    void adaptedYouthFinishEachWay();
    void adaptedYouthTotalsThatWereNotTyped();
    void adaptedYouthLapsTypedTeamAfterTeam();
    void placesAndPodiumsGoTogether_data();
    void placesAndPodiumsGoTogether();
    void pageRankingFollowsTheRealTimeMode_data();
    void pageRankingFollowsTheRealTimeMode();
    void teamResultsPageLists();
    void deletingTheFilterShownEmptiesItsFields_data();
    void deletingTheFilterShownEmptiesItsFields();
    void storedFilterChangedElsewhere_data();
    void storedFilterChangedElsewhere();
    void teamResultsChallengeOfFiveCharactersAtMost_data();
    void teamResultsChallengeOfFiveCharactersAtMost();
    void teamResultsPageKeepsItsCriteria();
    void raceQualificationOnThePlainRanking();
    void teamResultsCommentTypedInTheFilter_data();
    void teamResultsCommentTypedInTheFilter();
    void teamResultsPageQualifiesTheAthletes_data();
    void teamResultsPageQualifiesTheAthletes();

private:
    modeltest::Base base;
};

// ---------------------------------------------------------------------------

void TestClassementEquipe::composition_data()
{
    QTest::addColumn<int>("composant");
    QTest::addColumn<int>("nbHomme");
    QTest::addColumn<int>("nbFemme");
    QTest::addColumn<int>("nbEtranger");
    QTest::addColumn<bool>("gestion");
    QTest::addColumn<int>("n");
    // Athletes: sex, then "E" for a foreigner or "I" for an individual entry.
    QTest::addColumn<QString>("athletes");
    QTest::addColumn<QString>("accepted");

    QTest::newRow("members limit") << 4 << -1 << -1 << -1 << false << 1 << "M M M M M"
                                   << "11110";
    QTest::newRow("no rule for women") << 5 << -1 << -1 << -1 << false << 1 << "M M M M M"
                                       << "11111";
    QTest::newRow("two places kept for women") << 5 << -1 << 2 << -1 << false << 1 << "M M M M F F"
                                               << "111011";
    QTest::newRow("NbFemme 0") << 3 << -1 << 0 << -1 << false << 1 << "M M M"
                               << "111";
    QTest::newRow("one place kept for men") << 3 << 1 << -1 << -1 << false << 1 << "F F F M"
                                            << "1101";
    QTest::newRow("NbHomme 0") << 2 << 0 << -1 << -1 << false << 1 << "F F"
                               << "11";
    QTest::newRow("no foreigner") << 4 << -1 << -1 << 0 << false << 1 << "ME M ME"
                                  << "010";
    QTest::newRow("any foreigners") << 4 << -1 << -1 << -1 << false << 1 << "ME ME ME"
                                    << "111";
    QTest::newRow("two foreigners") << 4 << -1 << -1 << 2 << false << 1 << "ME ME ME M"
                                    << "1101";
    QTest::newRow("individual, team results managed") << 4 << -1 << -1 << -1 << true << 1 << "MI M"
                                                      << "01";
    QTest::newRow("individual, not managed") << 4 << -1 << -1 << -1 << false << 1 << "MI M"
                                             << "11";
    QTest::newRow("unknown sex meets no limit") << 2 << -1 << 0 << -1 << false << 1 << "X X X"
                                                << "110";
    QTest::newRow("two teams, n = 2") << 2 << -1 << 1 << -1 << false << 2 << "M M M F F"
                                      << "11011";
    QTest::newRow("n = 0") << 4 << -1 << -1 << -1 << false << 0 << "M"
                           << "0";
}

void TestClassementEquipe::composition()
{
    QFETCH(int, composant);
    QFETCH(int, nbHomme);
    QFETCH(int, nbFemme);
    QFETCH(int, nbEtranger);
    QFETCH(bool, gestion);
    QFETCH(int, n);
    QFETCH(QString, athletes);
    QFETCH(QString, accepted);

    rules::ReglesEquipe r;
    r.nbAthleteComposantEq = composant;
    r.nbHomme = nbHomme;
    r.nbFemme = nbFemme;
    r.nbEtranger = nbEtranger;
    r.gestionResEquipe = gestion;
    rules::CompteursEquipe c;
    QString got;
    for (const QString &a : athletes.split(' ')) {
        const rules::AthleteCompose athlete{a.left(1), a.contains('I') ? "I" : "", a.contains('E') ? 2 : 0};
        const rules::CompteursEquipe before = c;
        const bool ok = rules::IsAthleteComposeResEquipe(r, athlete, n, c);
        got += ok ? '1' : '0';
        if (!ok)
            QCOMPARE(c, before); // a refusal changes no counter
    }
    QCOMPARE(got, accepted);
}

// ---------------------------------------------------------------------------

void TestClassementEquipe::ranking_data()
{
    QTest::addColumn<QVariantMap>("race");
    QTest::addColumn<QVariantMap>("compet");
    QTest::addColumn<QString>("finishers");
    QTest::addColumn<bool>("allTeams");
    QTest::addColumn<bool>("realTime");
    QTest::addColumn<QString>("expected");

    const QVariantMap places;
    const QVariantMap times{{"classementpt", "T"}};
    const QVariantMap duration{{"classementpt", "T"}, {"epreuveduree", -1}};
    const QVariantMap none;
    QTest::newRow("sum of places") << places << none << "A:M:1;B:M:2;A:M:3;B:M:4;A:M:5;B:M:6;B:M:7;A:M:8" << false
                                   << false << "A 1 9; B 2 12";
    QTest::newRow("equal sums: better last scorer first")
        << places << none << "A:M:1;B:M:2;B:M:3;A:M:5;A:M:6;B:M:7" << false << false << "A 1 12; B 2 12";
    QTest::newRow("equal sums and last places: by name")
        << places << none << "Z:M:2;Z:M:3;Z:M:6;Y:M:1;Y:M:4;Y:M:6" << false << false << "Y 1 11; Z 2 11";
    QTest::newRow("incomplete team not numbered")
        << places << none << "A:M:1;A:M:2;A:M:3;B:M:4;B:M:5" << false << false << "A 1 6; B - Nc";
    QTest::newRow("classer toutes les équipes")
        << places << none << "A:M:1;A:M:2;A:M:3;B:M:4;B:M:5" << true << false << "A 1 6; B 2 Nc";
    QTest::newRow("a status place does not score")
        << places << none << "A:M:1;A:M:2;A:M:3;B:M:4;B:M:5;B:M:9999991" << false << false << "A 1 6; B - Nc";
    QTest::newRow("hors concours do not score")
        << places << none << "A:M:1;A:M:2;A:M:3:0:H;A:M:4;B:M:5;B:M:6;B:M:7" << false << false << "A 1 7; B 2 18";
    QTest::newRow("times") << times << none << "B:M:1:2959;A:M:2:3000;A:M:3:3100;B:M:4:3130;A:M:5:3200;B:M:6:3150"
                           << false << false << "A 1 13300; B 2 13319";
    QTest::newRow("equal times: better last scorer first")
        << times << none << "B:M:1:2900;A:M:2:3000;A:M:3:3100;B:M:4:3100;A:M:5:3200;B:M:6:3300" << false << false
        << "A 1 13300; B 2 13300";
    QTest::newRow("fixed duration: longest first")
        << duration << none << "A:M:1:15000;B:M:2:16000;A:M:3:14000;A:M:4:13000;B:M:5:12000;B:M:6:12500" << false
        << false << "A 1 42000; B 2 40500";
    QTest::newRow("fixed duration, equal distances: larger last scorer first")
        << duration << none << "B:M:1:16000;A:M:2:15000;A:M:3:14000;B:M:4:14000;A:M:5:13000;B:M:6:12000" << false
        << false << "A 1 42000; B 2 42000";
    QTest::newRow("real-time mode ranks on official times")
        << times << none << "A:M:1:0:T3000;A:M:2:0:T3100;A:M:3:0:T3200;B:M:4:0:T2900;B:M:5:0:T3000;B:M:6:0:T3050"
        << false << true << "B 1 12950; A 2 13300";
    QTest::newRow("real-time mode, missing official time")
        << times << none << "A:M:1:0:T3000;A:M:2:0:T3100;A:M:3:0:T3200;B:M:4:0:T2900;B:M:5:0:T3000;B:M:6:0" << false
        << true << "A 1 13300; B - 99999999";
    QTest::newRow("adapted youth event: largest first")
        << QVariantMap{{"epadaptejeune", -1}} << none << "A:M:1;A:M:2;A:M:3;B:M:4;B:M:5;B:M:6" << false << false
        << "B 1 15; A 2 6";
    QTest::newRow("fourth man refused, two places kept for women")
        << QVariantMap{{"nbathleteind", 5}, {"nbathleteeq", 4}, {"nbfind", 2}} << none
        << "A:M:1;A:M:2;A:M:3;A:M:4;A:F:5;A:F:6" << false << false << "A 1 11";
    QTest::newRow("no foreigner") << QVariantMap{{"nbetrangeraut", 0}} << none << "A:M:1:0:E;A:M:2;A:M:3;A:M:4" << false
                                  << false << "A 1 9";
    QTest::newRow("individual entries, team results managed")
        << places << QVariantMap{{"gestioneiresequipe", -1}} << "A:M:1:0:I;A:M:2;A:M:3;A:M:4" << false << false
        << "A 1 9";
    QTest::newRow("individual entries, not managed")
        << places << none << "A:M:1:0:I;A:M:2;A:M:3;A:M:4" << false << false << "A 1 6";
}

void TestClassementEquipe::ranking()
{
    QFETCH(QVariantMap, race);
    QFETCH(QVariantMap, compet);
    QFETCH(QString, finishers);
    QFETCH(bool, allTeams);
    QFETCH(bool, realTime);
    QFETCH(QString, expected);

    teamtest::Race r(base);
    r.create(race, compet);
    r.addAll(finishers);
    rules::CriteresFiltreEquipe criteres;
    criteres.equipeTouteClasse = allTeams;
    rules::ClasserEquipes(base.db, r.course, {.criteres = criteres, .modeTempsReel = realTime});
    const bool onPlaces = race.value("classementpt", "P").toString() == "P";
    QCOMPARE(r.summary({}, onPlaces), expected);
    // A second run gives the same places to the same rows.
    const auto before = base.db.rows("SELECT * FROM tResultatEquipe ORDER BY NoResultatEquipe");
    rules::ClasserEquipes(base.db, r.course, {.criteres = criteres, .modeTempsReel = realTime});
    QCOMPARE(base.db.rows("SELECT * FROM tResultatEquipe ORDER BY NoResultatEquipe"), before);
}

// ---------------------------------------------------------------------------

void TestClassementEquipe::details_data()
{
    QTest::addColumn<QVariantMap>("race");
    QTest::addColumn<QString>("finishers");
    QTest::addColumn<QString>("row"); // PlaceCumul | PerformanceCumul | DetailC | DetailNc | lastplace | lastperfn

    QTest::newRow("places") << QVariantMap() << "A:M:3:1512;A:M:7:1533;A:M:12:1600;A:M:15:1700"
                            << "22|46'45''|3 (101), 7 (102), 12 (103)|15 (104)|12|1600";
    QTest::newRow("times") << QVariantMap{{"classementpt", "T"}} << "A:M:3:1512;A:M:7:1533;A:M:12:1600;A:M:15:1700"
                           << "22|46'45''|15'12'' (101), 15'33'' (102), 16'00'' (103)|17'00'' (104)|12|1600";
    QTest::newRow("metres") << QVariantMap{{"classementpt", "T"}, {"epreuveduree", -1}}
                            << "A:M:1:12500;A:M:2:12000;A:M:3:11500"
                            << "6|36km000m|12km500m (101), 12km000m (102), 11km500m (103)||3|11500";
    QTest::newRow("incomplete") << QVariantMap() << "A:M:3;A:M:7"
                                << "Nc|Nc|3 (101), 7 (102)|||";
    QTest::newRow("complete without places on performances")
        << QVariantMap{{"classementpt", "T"}} << "A:M:0:1512;A:M:0:1533;A:M:0:1600"
        << "|46'45''|15'12'' (101), 15'33'' (102), 16'00'' (103)||0|1600";
}

void TestClassementEquipe::details()
{
    QFETCH(QVariantMap, race);
    QFETCH(QString, finishers);
    QFETCH(QString, row);

    teamtest::Race r(base);
    r.create(race);
    r.addAll(finishers);
    rules::ClasserEquipes(base.db, r.course);
    const QVariantMap got = base.db.rows("SELECT * FROM tResultatEquipe").value(0);
    QStringList fields;
    for (const char *f : {"placecumul", "performancecumul", "detailc", "detailnc", "lastplace", "lastperfn"})
        fields << got.value(f).toString();
    QCOMPARE(fields.join('|'), row);
    // Every member's result points to the team row.
    QCOMPARE(base.count("SELECT count(*) FROM tResultat WHERE NoResultatEquipe = ?", {got.value("noresultatequipe")}),
             finishers.count(';') + 1);
}

void TestClassementEquipe::automaticBlocks()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 6}, {"nbathleteeq", 4}}, {{"compositionautoequipe", -1}});
    // Thirteen finishers of one club, one without a place; another club.
    QString list = "A:M:0";
    for (int p = 1; p <= 12; ++p)
        list += QStringLiteral(";A:M:%1").arg(p * 2);
    list += ";B:M:1;B:M:3;B:M:5;B:M:7";
    r.addAll(list);
    rules::ClasserEquipes(base.db, r.course);
    // Blocks of six results, the unplaced first: three teams A. Scoring
    // takes the placed finishers in place order, team 1 first: A#1 has
    // 2,4,6,8 scoring and 10,12 not; A#2 14...20 and 22,24; A#3 is left
    // with nobody.
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NomEquipe = 'A'"), 3);
    QCOMPARE(r.summary(), QString("B 1 16; A 2 20; A#2 3 68; A#3 - Nc"));
    QCOMPARE(
        base.db.scalar("SELECT DetailNc FROM tResultatEquipe WHERE NomEquipe = 'A' AND IndiceEquipe = 1").toString(),
        QString("10 (106), 12 (107)"));

    // Every result its own team when a team has no members.
    base.db.exec("UPDATE tCourse SET NbAthleteInd = 0");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NomEquipe = 'A'"), 13);
    QCOMPARE(base.count("SELECT max(IndiceEquipe) FROM tResultatEquipe WHERE NomEquipe = 'A'"), 13);
}

// Under a stored filter that does not rank every team, the results of a
// team excluded from the ranking are not counted in the automatic blocks:
// the other team of that name makes its blocks of its own results (2 and
// 4, then 5), whoever finished between them.
void TestClassementEquipe::automaticBlocksUnderAFilter()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}}, {{"compositionautoequipe", -1}});
    r.team("A", {{"classementeq", -1}});
    const qint32 a2 = r.team("A", {{"indiceequipe", 2}});
    r.add({"A", "M", 1});
    r.add({"A", "M", 2}, {}, {{"noequipe", a2}});
    r.add({"A", "M", 3});
    r.add({"A", "M", 4}, {}, {{"noequipe", a2}});
    r.add({"A", "M", 5}, {}, {{"noequipe", a2}});
    const rules::FiltreAjoute f = AjouterFiltre(base.db, rules::LireReglesEquipe(base.db, r.course, false), {});
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NoFiltre = ? AND NoEquipe = ?", {f.noFiltre, a2}),
             2);
    QCOMPARE(r.summary(f.noFiltre), QString("A 1 3; A#2 2 7"));
}

void TestClassementEquipe::rebuildKeepsRowsAndNames()
{
    teamtest::Race r(base);
    r.create();
    r.addAll("A:M:1;A:M:2;A:M:3;B:M:4;B:M:5;B:M:6");
    const qint32 c = r.add({"C", "M", 7});
    rules::ClasserEquipes(base.db, r.course);
    const auto keys = base.db.rows("SELECT NoResultatEquipe, NomEquipe FROM tResultatEquipe ORDER BY 1");
    QCOMPARE(keys.size(), 3);

    // Renaming a team renames its row; a team whose results are gone loses it.
    base.db.exec("UPDATE tEquipe SET NomEquipe = 'Alpha', NoLigue = 'IDF', NoDept = '075' WHERE NomEquipe = 'A'");
    base.db.exec("DELETE FROM tResultat WHERE NoResultat = ?", {c});
    rules::ClasserEquipes(base.db, r.course);
    const auto after = base.db.rows("SELECT NoResultatEquipe, NomEquipe, LigueDept FROM tResultatEquipe ORDER BY 1");
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0].value("noresultatequipe"), keys[0].value("noresultatequipe"));
    QCOMPARE(after[0].value("nomequipe").toString(), QString("Alpha"));
    QCOMPARE(after[0].value("liguedept").toString(), QString("IDF / 075"));
    QCOMPARE(after[1].value("noresultatequipe"), keys[1].value("noresultatequipe"));

    // A race without results keeps no team row; deleting by layer.
    base.db.exec("DELETE FROM tResultat");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe"), 0);
}

void TestClassementEquipe::oneTeamPerAthleteAndEntryMarks()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}, {"nbetrangeraut", 0}});
    r.addAll("A:M:1;A:M:2:0:E;A:M:3;A:M:4:0:I");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), QString("A 1 4"));
    // The foreigner is marked as not taken; the fourth (members limit) too;
    // the individual entry never is.
    const auto marks = base.db.rows("SELECT Dossard, TypeEngagement FROM tEngagement_Individuel ORDER BY Dossard");
    QStringList got;
    for (const auto &m : marks)
        got << m.value("typeengagement").toString();
    QCOMPARE(got.join(','), QString("E,-,E,I"));

    // Once accepted again, the mark goes.
    base.db.exec("UPDATE tCourse SET NbEtrangerAut = -1, NbAthleteInd = 4");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(base.count("SELECT count(*) FROM tEngagement_Individuel WHERE TypeEngagement = '-'"), 0);
    QVERIFY(base.db.scalar("SELECT TypeEngagement FROM tEngagement_Individuel WHERE Dossard = 102").isNull());
}

void TestClassementEquipe::membersInFinishOrder_data()
{
    QTest::addColumn<QVariantMap>("race");
    QTest::addColumn<QString>("finishers");
    QTest::addColumn<QString>("change"); // run after the finishers are added
    QTest::addColumn<bool>("realTime");
    QTest::addColumn<QString>("detail"); // DetailC | DetailNc

    const QVariantMap places;
    const QVariantMap times{{"classementpt", "T"}};
    const QVariantMap duration{{"classementpt", "T"}, {"epreuveduree", -1}};
    QTest::newRow("places typed out of order") << places << "A:M:5;A:M:1;A:M:4;A:M:2;A:M:3"
                                               << "" << false << "1 (102), 2 (104), 3 (105)|4 (103)";
    QTest::newRow("equal places: the first typed first") << places << "A:M:3;A:M:2;A:M:3;A:M:1;A:M:3"
                                                         << "" << false << "1 (104), 2 (102), 3 (101)|3 (103)";
    QTest::newRow("times typed out of order")
        << times << "A:M:4:1530;A:M:3:1510;A:M:1:1520;A:M:2:1500"
        << "" << false << "15'00'' (104), 15'10'' (102), 15'20'' (103)|15'30'' (101)";
    QTest::newRow("equal times: by place")
        << times << "A:M:3:1500;A:M:1:1500;A:M:2:1500;A:M:4:1600"
        << "" << false << "15'00'' (102), 15'00'' (103), 15'00'' (101)|16'00'' (104)";
    QTest::newRow("fixed duration: longest first, equal by place")
        << duration << "A:M:2:12000;A:M:1:11000;A:M:3:12000;A:M:4:13000"
        << "" << false << "13km000m (104), 12km000m (101), 12km000m (103)|11km000m (102)";
    QTest::newRow("fixed duration in real time: a missing official time last")
        << QVariantMap{{"classementpt", "T"}, {"epreuveduree", -1}, {"nbathleteind", 3}}
        << "A:M:1:0:T12000;A:M:2;A:M:3:0:T13000;A:M:4:0:T11000"
        << "" << true << "13km000m (103), 12km000m (101), 11km000m (104)|";
    QTest::newRow("a decimal place between two whole ones")
        << times << "A:M:2:1500;A:M:1:1500;A:M:3:1500;A:M:4:1600"
        << "UPDATE tResultat SET Place = 1.5 WHERE NoResultat = (SELECT min(NoResultat) FROM tResultat)" << false
        << "15'00'' (102), 15'00'' (101), 15'00'' (103)|16'00'' (104)";
}

void TestClassementEquipe::membersInFinishOrder()
{
    QFETCH(QVariantMap, race);
    QFETCH(QString, finishers);
    QFETCH(QString, change);
    QFETCH(bool, realTime);
    QFETCH(QString, detail);

    teamtest::Race r(base);
    r.create(race);
    r.addAll(finishers);
    if (!change.isEmpty())
        base.db.exec(change);
    rules::ClasserEquipes(base.db, r.course, {.modeTempsReel = realTime});
    const QVariantMap got = base.db.rows("SELECT DetailC, DetailNc FROM tResultatEquipe").value(0);
    QCOMPARE(got.value("detailc").toString() + '|' + got.value("detailnc").toString(), detail);
}

void TestClassementEquipe::teamRowsReadAsStored()
{
    teamtest::Race r(base);
    r.create();
    r.addAll("A:M:1;A:M:2;A:M:3;B:M:4");
    rules::ClasserEquipes(base.db, r.course);
    // Bytes written by another tool into a team row, and a Null text.
    base.db.exec("UPDATE tResultatEquipe SET DetailNc = X'4142', LigueDept = NULL WHERE NomEquipe = 'B'");
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    const QList<rules::ResultatEquipeRow> rows = rules::LireResultatsEquipe(base.db, regles, {r.course, std::nullopt},
                                                                            {}, {.ordre = rules::OrdreResEq::Scoring});
    // Each row whole, in its own columns: the bytes read as their text, the
    // Null as no value, the columns after them unshifted.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).nomEquipe, QString("A"));
    QCOMPARE(rows.at(0).place.toInt(), 1);
    QCOMPARE(rows.at(0).placeCumul.toString(), QString("6"));
    QCOMPARE(rows.at(0).detailC.toString(), QString("1 (101), 2 (102), 3 (103)"));
    QCOMPARE(rows.at(1).nomEquipe, QString("B"));
    QCOMPARE(rows.at(1).detailNc.toString(), QString("AB"));
    QVERIFY(rows.at(1).ligueDept.isNull());
    QCOMPARE(rows.at(1).placeCumul.toString(), QString("Nc"));
}

void TestClassementEquipe::leagueAndDepartmentTeams_data()
{
    QTest::addColumn<int>("methode");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leagues") << 1 << false << "Ile-de-France 1 6; Bretagne 2 15";
    QTest::newRow("departments") << 2 << false << "Paris 1 6; Finistere 2 15";
    QTest::newRow("leagues, automatic") << 1 << true << "Ile-de-France 1 6; Bretagne 2 15";
}

void TestClassementEquipe::leagueAndDepartmentTeams()
{
    QFETCH(int, methode);
    QFETCH(bool, automatic);
    QFETCH(QString, expected);

    teamtest::Race r(base);
    r.create({}, {{"methodecompositionequipe", methode}, {"compositionautoequipe", automatic ? -1 : 0}});
    base.db.exec("DELETE FROM tLigue WHERE NoLigue IN ('ZZA', 'ZZB')");
    base.db.exec("INSERT INTO tLigue (NoLigue, NomLigue) VALUES ('ZZA', 'Ile-de-France'), ('ZZB', 'Bretagne')");
    base.db.exec("INSERT INTO tDept (NoDept, NomDept, NoLigue) VALUES ('Z75', 'Paris', 'ZZA'), "
                 "('Z29', 'Finistere', 'ZZB')");
    r.team("P", {{"nodept", "Z75"}, {"noligue", "ZZA"}});
    r.team("F", {{"nodept", "Z29"}, {"noligue", "ZZB"}});
    for (int p = 1; p <= 6; ++p) {
        const bool paris = p <= 3;
        r.add({paris ? "P" : "F", "M", p}, {{"noligue", paris ? "ZZA" : "ZZB"}, {"nodept", paris ? "Z75" : "Z29"}});
    }
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), expected);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NoEquipe IS NOT NULL"), 0);
}

void TestClassementEquipe::awkwardTeamNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "L'Étoile";
    QTest::newRow("quotes") << "Le \"Club\"";
    QTest::newRow("column name") << "nomequipe";
}

void TestClassementEquipe::awkwardTeamNames()
{
    QFETCH(QString, name);
    // Automatic composition finds members by name: the name is bound.
    teamtest::Race r(base);
    r.create({}, {{"compositionautoequipe", -1}});
    r.addAll(name + ":M:1;" + name + ":M:3;" + name + ":M:5;B:M:2;B:M:4;B:M:6");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), name + " 1 9; B 2 12");
}

void TestClassementEquipe::filterPositions()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 1}});
    r.addAll("A:M:1;A:M:2;B:M:3;B:M:4;B:M:5;A:M:6;B:M:7;B:M:8;B:M:9;B:M:10;A:F:11;B:F:12");
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    rules::CriteresFiltreEquipe women;
    women.sexe = "F";
    const auto places = rules::GetPlaceFiltre(base.db, regles, women);
    QVERIFY(places.has_value());
    QCOMPARE(places->size(), 2);
    // The woman eleventh of the race is first among women.
    const auto athleteAt = [&](int place) {
        return base.db
            .scalar("SELECT e.NoAthlete FROM tResultat r JOIN tEngagement_Individuel e "
                    "ON e.NoEngagement = r.NoEngagement WHERE r.Place = ?",
                    {place})
            .toInt();
    };
    QCOMPARE(places->value(athleteAt(11)), 1);
    QCOMPARE(places->value(athleteAt(12)), 2);
    QVERIFY(!rules::GetPlaceFiltre(base.db, regles, {}).has_value());
    rules::CriteresFiltreEquipe all;
    all.categories = QString("TC") + QChar(5);
    QVERIFY(!rules::GetPlaceFiltre(base.db, regles, all).has_value());
}

void TestClassementEquipe::storedFilters()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.team("X", {{"classementeq", -1}});
    r.addAll("A:F:1;B:M:2;A:M:3;B:F:4;A:F:5;B:F:6;X:F:7;X:F:8;C:F:9");
    rules::ClasserEquipes(base.db, r.course);
    // X is excluded from the ranking, C incomplete.
    QCOMPARE(r.summary(), QString("A 1 4; B 2 6; C - Nc; X - 15"));
    const auto plain = base.db.rows("SELECT * FROM tResultatEquipe WHERE NoFiltre IS NULL ORDER BY 1");

    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    rules::CriteresFiltreEquipe women;
    women.sexe = "F";
    women.categories = QString("SE") + QChar(5) + "JU" + QChar(5);
    const rules::FiltreAjoute f = AjouterFiltre(base.db, regles, women);
    // Positions among women: A 1, B 2, A 3, B 4, X 5, X 6, C 7.
    QCOMPARE(r.summary(f.noFiltre), QString("A 1 4; B 2 6"));
    QCOMPARE(rules::GetFiltre(base.db, r.course, f.noFiltre)->nomFiltre, QString("SE-JU F"));

    rules::CriteresFiltreEquipe everyTeam;
    everyTeam.equipeTouteClasse = true;
    everyTeam.typeLicences = QString("A") + QChar(5);
    const rules::FiltreAjoute g = AjouterFiltre(base.db, regles, everyTeam);
    QCOMPARE(rules::GetFiltre(base.db, r.course, g.noFiltre)->nomFiltre, QString("  (A)"));
    // No athlete has licence type A: every team is incomplete, but kept.
    QCOMPARE(r.summary(g.noFiltre), QString("A 1 Nc; B 2 Nc; C 3 Nc; X 4 Nc"));

    // The plain ranking is untouched by the filters and by their rebuild.
    UpdateFiltre(base.db, regles);
    QCOMPARE(base.db.rows("SELECT * FROM tResultatEquipe WHERE NoFiltre IS NULL ORDER BY 1"), plain);
    QCOMPARE(rules::GetFiltres(base.db, r.course).size(), 2);

    // Each filter renamed or deleted as stored now.
    const auto lu = [this](qint32 no) { return *schema::readRow(base.db, "tFiltreEquipe", no); };
    QVERIFY(!rules::RenommerFiltre(base.db, f.noFiltre, "", lu(f.noFiltre)));
    QVERIFY(rules::RenommerFiltre(base.db, f.noFiltre, QString(300, 'n'), lu(f.noFiltre)));
    QCOMPARE(rules::GetFiltre(base.db, r.course, f.noFiltre)->nomFiltre.size(), 255);
    QCOMPARE(rules::LibelleNbFiltre(2), QString("Filtre(s) impression(2)"));
    // The filters by name in French order, in the page's list as in the
    // print dialog's: Élan before Zèbre.
    QVERIFY(rules::RenommerFiltre(base.db, f.noFiltre, "Zèbre", lu(f.noFiltre)));
    QVERIFY(rules::RenommerFiltre(base.db, g.noFiltre, "Élan", lu(g.noFiltre)));
    QStringList noms;
    for (const rules::FiltreEquipeRow &x : rules::GetFiltres(base.db, r.course))
        noms << x.nomFiltre;
    QCOMPARE(noms, (QStringList{"Élan", "Zèbre"}));
    printing::ImpressionResultatsInd impression(base.db, base.ui);
    printing::PrintRequest demande;
    demande.noCourse = r.course;
    noms.clear();
    for (const printing::FiltreNomme &x : impression.GetFiltreEquipe(demande))
        noms << x.nomfiltre;
    QCOMPARE(noms, (QStringList{"Élan", "Zèbre"}));

    // Deleting a filter deletes its rows only.
    rules::SupprimerFiltre(base.db, g.noFiltre, lu(g.noFiltre));
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NoFiltre = ?", {g.noFiltre}), 0);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NoFiltre = ?", {f.noFiltre}), 2);
    rules::DeleteResEquipe(base.db, r.course, 0);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NoFiltre IS NULL"), 0);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe"), 2);
    rules::DeleteResEquipe(base.db, r.course, -1);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe"), 0);
}

// ---------------------------------------------------------------------------

// A filtered team ranking scores on the places within the filter of the
// ranked results alone: a result without a place (not numbered yet, its
// place cleared) takes no position among them, ahead of every finisher.
void TestClassementEquipe::filterLeavesUnplacedResultsOut()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("C:F:0:2999;A:F:1;B:M:2;A:F:3;B:F:4;B:F:5");
    rules::ClasserEquipes(base.db, r.course);
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    rules::CriteresFiltreEquipe women;
    women.sexe = "F";
    const rules::FiltreAjoute f = AjouterFiltre(base.db, regles, women);
    // Positions among the placed women: A 1, A 2, B 3, B 4.
    QCOMPARE(r.summary(f.noFiltre), QString("A 1 3; B 2 7"));
    QCOMPARE(base.db.scalar("SELECT DetailC FROM tResultatEquipe WHERE NoFiltre = ? AND NomEquipe = 'A'", {f.noFiltre})
                 .toString(),
             QStringLiteral("1 (102), 2 (104)"));
}

void TestClassementEquipe::qualification_data()
{
    QTest::addColumn<int>("methode");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("nbQ");
    QTest::addColumn<QString>("expected"); // key=value, in order

    QTest::newRow("three of five") << 0 << false << 3 << "A=1,B=1,C=1";
    QTest::newRow("none") << 0 << false << 0 << "";
    QTest::newRow("automatic: teams per club") << 0 << true << 4 << "A=2,B=1,C=1";
    QTest::newRow("departments") << 2 << false << 2 << "Paris=,Finistere=";
}

void TestClassementEquipe::qualification()
{
    QFETCH(int, methode);
    QFETCH(bool, automatic);
    QFETCH(int, nbQ);
    QFETCH(QString, expected);

    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}, {"nbqeq", nbQ}},
             {{"methodecompositionequipe", methode}, {"compositionautoequipe", automatic ? -1 : 0}});
    base.db.exec("INSERT INTO tDept (NoDept, NomDept) VALUES ('Z75', 'Paris'), ('Z29', 'Finistere')");
    const QStringList clubs{"A", "B", "A", "C", "D", "E"};
    qint32 place = 0;
    for (const QString &club : clubs) {
        const QString dept = club == "A" || club == "C" ? "Z75" : "Z29";
        r.team(club, {{"nodept", dept}});
        for (int i = 0; i < 2; ++i)
            r.add({club, "M", ++place}, {{"nodept", dept}});
    }
    rules::ClasserEquipes(base.db, r.course);
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    const rules::CoucheEquipe plain{r.course, std::nullopt};
    const OrderedDict q = rules::GetQualifEquipe(base.db, regles, plain, {}, true);
    QStringList got;
    for (const auto &[key, value] : q) {
        QString k = key.chopped(2);
        if (methode == 0)
            k = base.db.scalar("SELECT NomEquipe FROM tEquipe WHERE NoEquipe = ?", {k.toInt()}).toString();
        got << k + "=" + value.toString();
        QVERIFY(key.endsWith("_K"));
    }
    QCOMPARE(got.join(','), expected);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE Qualif = 'q'"), std::min(nbQ, methode ? 2 : 5));
    // Reading the marks gives the same teams and writes nothing.
    const auto rows = base.db.rows("SELECT * FROM tResultatEquipe ORDER BY 1");
    QCOMPARE(rules::GetQualifEquipe(base.db, regles, plain, {}, false).keys(), q.keys());
    QCOMPARE(base.db.rows("SELECT * FROM tResultatEquipe ORDER BY 1"), rows);
}

void TestClassementEquipe::rowsLeftOutLoseTheirPlace()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}, {"nbqeq", 3}});
    r.addAll("A:M:1;A:M:2;B:M:3;B:M:4;C:M:5;C:M:6");
    rules::ClasserEquipes(base.db, r.course);
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    rules::GetQualifEquipe(base.db, regles, {r.course, std::nullopt}, {}, true);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE Qualif = 'q'"), 3);
    // Team B is excluded from the ranking: it loses its place and its mark,
    // and C moves up; no two teams share a place.
    base.db.exec("UPDATE tEquipe SET ClassementEq = -1 WHERE NomEquipe = 'B'");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), QString("A 1 3; C 2 11; B - 7"));
    QVERIFY(base.db.scalar("SELECT Qualif FROM tResultatEquipe WHERE NomEquipe = 'B'").isNull());
    // A Null exclusion flag is a team that is ranked.
    base.db.exec("UPDATE tEquipe SET ClassementEq = NULL WHERE NomEquipe = 'B'");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), QString("A 1 3; B 2 7; C 3 11"));
}

void TestClassementEquipe::qualifiedTeamsQualifyTheirAthletes()
{
    teamtest::Race r(base);
    r.create({{"nbqeq", 1}});
    r.addAll("A:M:1;A:M:2;A:M:3;B:M:4;A:M:5;B:M:6;B:M:7");
    rules::ClasserEquipes(base.db, r.course);
    const rules::Qualification q = rules::CalculQualif(base.db, r.course);
    QCOMPARE(q.parEquipe, 4);
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE Qualif = 'q' AND NomEquipe = 'A'"), 1);
    QCOMPARE(base.count("SELECT count(*) FROM tResultat WHERE Qualif = 'qe' AND Place IN (1, 2, 3, 5)"), 4);
}

void TestClassementEquipe::errorLeavesEveryRowAsItWas()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:M:1;A:M:2;B:M:3;B:M:4;C:M:5;C:M:6;D:M:7;D:M:8;E:M:9;E:M:10");
    rules::ClasserEquipes(base.db, r.course);
    // New results reverse the order; the fifth team's row cannot be written.
    base.db.exec("UPDATE tResultat SET Place = 11 - Place");
    const auto before = base.db.rows("SELECT * FROM tResultatEquipe ORDER BY 1");
    const auto links = base.db.rows("SELECT NoResultat, NoResultatEquipe FROM tResultat ORDER BY 1");
    base.db.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF PlaceCumul ON tResultatEquipe "
                 "WHEN NEW.NomEquipe = 'E' BEGIN SELECT RAISE(ABORT, 'refus'); END");
    QVERIFY_THROWS_EXCEPTION(Error, rules::ClasserEquipes(base.db, r.course));
    QCOMPARE(base.db.rows("SELECT * FROM tResultatEquipe ORDER BY 1"), before);
    QCOMPARE(base.db.rows("SELECT NoResultat, NoResultatEquipe FROM tResultat ORDER BY 1"), links);
    QCOMPARE(base.db.transactionDepth(), 0);
}

void TestClassementEquipe::rulesComeFromTheRacesCompetition()
{
    teamtest::Race r(base);
    r.create({{"classementpt", "T"}}, {{"formatperf", "xx:xx:xx"}, {"gestioneiresequipe", -1}});
    // Another competition with other settings changes nothing.
    r.insertRow("tCompetition", {{"nomcompetition", "Autre"}, {"formatperf", "xxhxx'xx''"}});
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, true);
    QCOMPARE(regles.formatPerf, QString("xx:xx:xx"));
    QVERIFY(regles.gestionResEquipe);
    QVERIFY(regles.modeTempsReel);
    QVERIFY(!regles.classementPlace);
    QCOMPARE(regles.noCompetition, r.compet);
    QVERIFY_THROWS_EXCEPTION(Error, rules::LireReglesEquipe(base.db, 999999, false));
}

// ---------------------------------------------------------------------------

void TestClassementEquipe::printRows_data()
{
    QTest::addColumn<QVariantMap>("race");
    QTest::addColumn<bool>("detail");
    // Lines as "nomequipe|cumul|libperfcumul|placerupture|placedetail|placecompte|detailc".
    QTest::addColumn<QStringList>("expected");

    const QString finishers = "A:M:1:1500;A:M:2:1510;A:M:3:1520;B:M:4:1530;A:M:5:1540;B:M:6:1550;B:M:7:1600";
    QTest::newRow("simple, places") << QVariantMap() << false
                                    << QStringList{"A 1|6 pt|Nb points|1|||1 (101), 2 (102), 3 (103)",
                                                   "B 1|17 pt|Nb points|2|||4 (104), 6 (106), 7 (107)"};
    QTest::newRow("detailed, places")
        << QVariantMap() << true
        << QStringList{"A 1|6 pt|Nb points|1|1|-1|",  "A 1|6||1|2|-1|",  "A 1|6||1|3|-1|", "A 1|6||1|5|0|",
                       "B 1|17 pt|Nb points|2|4|-1|", "B 1|17||2|6|-1|", "B 1|17||2|7|-1|"};
    QTest::newRow("simple, times") << QVariantMap{{"classementpt", "T"}} << false
                                   << QStringList{"A 1|45'30''|Temps|1|||15'00'' (101), 15'10'' (102), 15'20'' (103)",
                                                  "B 1|47'20''|Temps|2|||15'30'' (104), 15'50'' (106), 16'00'' (107)"};
    QTest::newRow("adapted youth event") << QVariantMap{{"epadaptejeune", -1}, {"uniteresequipe", "tours"}} << false
                                         << QStringList{"B 1|17tours|tours|0|||4 (104), 6 (106), 7 (107)",
                                                        "A 1|6tours|tours|1|||1 (101), 2 (102), 3 (103)"};
}

void TestClassementEquipe::printRows()
{
    QFETCH(QVariantMap, race);
    QFETCH(bool, detail);
    QFETCH(QStringList, expected);

    teamtest::Race r(base);
    r.create(race);
    r.addAll("A:M:1:1500;A:M:2:1510;A:M:3:1520;B:M:4:1530;A:M:5:1540;B:M:6:1550;B:M:7:1600");
    rules::ClasserEquipes(base.db, r.course);
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    const auto lines = rules::LignesResultatsEquipe(base.db, regles, {r.course, std::nullopt}, {}, {.detail = detail});
    QStringList got;
    for (const QVariantMap &l : lines) {
        QStringList f;
        for (const char *c :
             {"nomequipe", "cumul", "libperfcumul", "placerupture", "placedetail", "placecompte", "detailc"})
            f << l.value(c).toString();
        got << f.join('|');
    }
    QCOMPARE(got, expected);
}

void TestClassementEquipe::detailedPrintWritesNothing()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:M:1;A:M:2;B:M:3;A:M:4;B:M:5");
    rules::ClasserEquipes(base.db, r.course);
    // Links and marks changed since the ranking stay as they are.
    base.db.exec("UPDATE tResultat SET NoResultatEquipe = NULL");
    base.db.exec("UPDATE tEngagement_Individuel SET TypeEngagement = 'E'");
    const auto teams = base.db.rows("SELECT * FROM tResultatEquipe ORDER BY 1");
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    const auto lines = rules::LignesResultatsEquipe(base.db, regles, {r.course, std::nullopt}, {}, {.detail = true});
    QCOMPARE(lines.size(), 4); // A: 1, 2 (4 is not a member); B: 3, 5
    QCOMPARE(lines[1].value("nomprenom").toString(), QString("NOM102 P102"));
    QCOMPARE(base.db.rows("SELECT * FROM tResultatEquipe ORDER BY 1"), teams);
    QCOMPARE(base.count("SELECT count(*) FROM tResultat WHERE NoResultatEquipe IS NOT NULL"), 0);
    QCOMPARE(base.count("SELECT count(*) FROM tEngagement_Individuel WHERE TypeEngagement <> 'E'"), 0);
}

void TestClassementEquipe::teamList()
{
    teamtest::Race r(base);
    r.create();
    r.team("Zèbre");
    r.team("Alpha", {{"classementeq", -1}});
    const qint32 b = r.team("Bravo");
    r.add({"Bravo", "M", 1});
    r.add({"Bravo", "F", 2});
    const auto lines = rules::LignesListeEquipes(base.db, r.compet);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].value("nomequipe").toString(), QString("Alpha"));
    QCOMPARE(lines[1].value("classementeq").toString(), QString("Oui"));
    QCOMPARE(lines[0].value("classementeq").toString(), QString());
    QCOMPARE(LibelleNbEquipe(0), QString("0 équipe"));
    QCOMPARE(LibelleNbEquipe(1), QString("1 équipe"));
    QCOMPARE(LibelleNbEquipe(3), QString("3 équipes"));

    // Deleting a team with entries keeps the entries, without a team.
    QCOMPARE(GetNbAthlete(base.db, b, TypeGestion::Individuel), 2);
    SupprimerEquipe(base.db, b, TypeGestion::Individuel);
    QCOMPARE(base.count("SELECT count(*) FROM tEquipe WHERE NoEquipe = ?", {b}), 0);
    QCOMPARE(base.count("SELECT count(*) FROM tEngagement_Individuel WHERE NoEquipe IS NULL"), 2);
}

namespace
{
// The print engine of a test, its print database in a folder of its own.
struct Moteur {
    QTemporaryDir dir;
    qp::test::ScriptedInteraction ui;
    printing::cImpression moteur{ui, dir.filePath(QStringLiteral("posteImpr.db"))};
    Moteur() { moteur.base().setAttenteEssai(0); }
    QStringList colonne(const QString &sql) { return qp::test::firstColumn(moteur.base().bdd(), sql); }
    // The request of `code` on the race, as the commands make it.
    static printing::PrintRequest demande(const teamtest::Race &r, printing::TypeImpression code)
    {
        printing::PrintRequest d = printing::PrintRequest::of(code);
        d.noCompetition = r.compet;
        d.noEpreuve = r.epreuve;
        d.noCourse = r.course;
        return d;
    }
    // The pages of the design over the print database, as text.
    QStringList textes(reports::ReportDesign &etat)
    {
        const auto pages =
            reports::layoutReport(etat, reports::ReportData::load(moteur.base().bdd(), etat.tablesRead()));
        QStringList out;
        for (int p = 0; pages && p < pages->pageCount(); ++p)
            out += pages->texts(p);
        return out;
    }
};
} // namespace

void TestClassementEquipe::teamResultsPrints_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("filtre");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("lignes");
    QTest::newRow("simple") << false << false << "Résultats par équipe : Seniors"
                            << QStringList{"1|A 1|6 pt|1 (101), 2 (102), 3 (103)|",
                                           "2|B 1|17 pt|4 (104), 6 (106), 7 (107)|"};
    QTest::newRow("detailed") << true << false << "Résultats par équipe : Seniors"
                              << QStringList{"1|A 1|6 pt||NOM101 P101",  "1|A 1|6||NOM102 P102",
                                             "1|A 1|6||NOM103 P103",     "1|A 1|6||NOM105 P105",
                                             "2|B 1|17 pt||NOM104 P104", "2|B 1|17||NOM106 P106",
                                             "2|B 1|17||NOM107 P107"};
    // The women's stored filter: its own ranking, its name on every line.
    QTest::newRow("stored filter") << false << true << "Résultats par équipe : Seniors (F)"
                                   << QStringList{"1|B 1|6 pt|1 (102), 2 (105), 3 (106)|"};
}

void TestClassementEquipe::teamResultsPrints()
{
    QFETCH(bool, detail);
    QFETCH(bool, filtre);
    QFETCH(QString, titre);
    QFETCH(QStringList, lignes);
    teamtest::Race r(base);
    r.create();
    if (filtre)
        r.addAll("A:M:1;B:F:2;A:M:3;A:M:4;B:F:5;B:F:6;A:M:7");
    else
        r.addAll("A:M:1:1500;A:M:2:1510;A:M:3:1520;B:M:4:1530;A:M:5:1540;B:M:6:1550;B:M:7:1600");
    rules::ClasserEquipes(base.db, r.course);
    Moteur m;
    rules::VueResultatsEquipe vue;
    if (filtre) {
        rules::CriteresFiltreEquipe f;
        f.sexe = "F";
        vue.criteres = f;
        vue.noFiltre = AjouterFiltre(base.db, rules::LireReglesEquipe(base.db, r.course, false), f).noFiltre;
    }
    EtatResultatsEquipe imprimable(base.db, base.ui, vue);
    printing::PrintRequest d =
        m.demande(r, detail ? printing::TypeImpression::ResultatEqDetail : printing::TypeImpression::ResultatEqSimple);
    reports::ReportDesign *etat = imprimable.Imprime(m.moteur, d);
    QVERIFY(etat);
    QCOMPARE(m.colonne("SELECT titre5 FROM tTitre2"), QStringList{titre});
    QCOMPARE(m.colonne("SELECT Place || '|' || nomequipe || '|' || cumul || '|' || COALESCE(DetailC, '') || '|' || "
                       "COALESCE(nomprenom, '') FROM tImprime2 ORDER BY rowid"),
             lignes);
    if (filtre)
        QCOMPARE(m.colonne("SELECT DISTINCT nomfiltreselected FROM tImprime2"), QStringList{" F"});
    // The design shows the captions of its kind of print and the teams.
    QCOMPARE(etat->suppress("Texte5"), detail);
    QCOMPARE(etat->suppress("Texte8"), !detail);
    const QStringList textes = m.textes(*etat);
    QVERIFY(textes.contains(titre));
    QVERIFY(textes.contains(detail ? "Athlète" : "Comptent"));
    QVERIFY(textes.contains(filtre ? "B 1" : "A 1"));

    // Another code prints nothing; a ranking without placed team says so.
    QVERIFY(!imprimable.Imprime(m.moteur, m.demande(r, printing::TypeImpression::ResultatEkidenInter)));
    base.db.exec("UPDATE tResultatEquipe SET Place = NULL");
    QVERIFY(!imprimable.Imprime(m.moteur, m.demande(r, printing::TypeImpression::ResultatEqSimple)));
    QCOMPARE(base.ui.lastMessage(), QString("Aucune donnée à imprimer !"));
}

void TestClassementEquipe::teamRankingUnderTheResults_data()
{
    QTest::addColumn<QVariantMap>("race");
    QTest::addColumn<QString>("finishers");
    QTest::addColumn<QStringList>("lignes"); // "nomequipe|cumul" in place order
    QTest::newRow("places") << QVariantMap() << "A:M:1:1500;A:M:2:1510;B:M:3:1520;A:M:4:1530;B:M:5:1540;B:M:6:1550"
                            << QStringList{"A 1|7 pt", "B 1|14 pt"};
    QTest::newRow("times") << QVariantMap{{"classementpt", "T"}}
                           << "A:M:1:1500;A:M:2:1510;B:M:3:1520;A:M:4:1530;B:M:5:1540;B:M:6:1550"
                           << QStringList{"A 1|45'40''", "B 1|46'50''"};
    // Distances in metres, the longest first: totals in kilometres.
    QTest::newRow("fixed duration") << QVariantMap{{"classementpt", "T"}, {"epreuveduree", -1}}
                                    << "A:M:1:15000;B:M:2:16000;A:M:3:14000;A:M:4:13000;B:M:5:12000;B:M:6:12500"
                                    << QStringList{"A 1|42km000m", "B 1|40km500m"};
    // Every team ranked: the team short of a runner has no total.
    QTest::newRow("fixed duration, a team incomplete")
        << QVariantMap{{"classementpt", "T"}, {"epreuveduree", -1}}
        << "A:M:1:15000;B:M:2:16000;A:M:3:14000;A:M:4:13000;B:M:5:12000" << QStringList{"A 1|42km000m", "B 1|Nc"};
}

// The team ranking printed under a race's individual results gives each
// team the total its own print gives it.
void TestClassementEquipe::teamRankingUnderTheResults()
{
    QFETCH(QVariantMap, race);
    QFETCH(QString, finishers);
    QFETCH(QStringList, lignes);
    teamtest::Race r(base);
    race.insert("nbathleteind", 3);
    race.insert("nbathleteeq", 3);
    r.create(race);
    r.addAll(finishers);
    rules::CriteresFiltreEquipe toutes;
    toutes.equipeTouteClasse = true;
    rules::ClasserEquipes(base.db, r.course, {.criteres = toutes});

    QStringList equipes;
    const rules::ReglesEquipe regles = rules::LireReglesEquipe(base.db, r.course, false);
    for (const QVariantMap &l : rules::LignesResultatsEquipe(base.db, regles, {r.course, std::nullopt}, toutes, {}))
        equipes << l.value("nomequipe").toString() + '|' + l.value("cumul").toString();
    QCOMPARE(equipes, lignes);

    Moteur m;
    printing::ImpressionResultatsInd resultats(base.db, base.ui);
    printing::PrintRequest d = m.demande(r, printing::TypeImpression::ResultatIndCourse);
    d.classe = printing::ClasseImprimable::cResultatInd;
    d.portee = printing::Portee::Course;
    d.tri = printing::TriImpression::CoursePlace;
    d.resultats.affichClEqImp = true;
    QVERIFY(resultats.Imprime(m.moteur, d));
    QCOMPARE(m.colonne("SELECT nomequipe || '|' || cumul FROM tImprime2 ORDER BY rowid"), lignes);
}

// Sorted on "Equipe", the print lists the teams in French order; a team
// without index reads its name and a blank on its own line, the name alone
// on its members' lines, and its members stay under its one heading.
void TestClassementEquipe::teamResultsPrintByTeamName()
{
    teamtest::Race r(base);
    r.create();
    r.team("Zèbre", {{"indiceequipe", QVariant()}});
    r.team("Élan", {{"indiceequipe", 2}});
    r.addAll("Zèbre:M:1;Zèbre:M:2;Zèbre:M:3;Élan:M:4;Élan:M:5;Élan:M:6");
    rules::ClasserEquipes(base.db, r.course);
    Moteur m;
    rules::VueResultatsEquipe vue;
    vue.champTri = QStringLiteral("nomequipe");
    EtatResultatsEquipe imprimable(base.db, base.ui, vue);
    reports::ReportDesign *etat =
        imprimable.Imprime(m.moteur, m.demande(r, printing::TypeImpression::ResultatEqDetail));
    QVERIFY(etat);
    QCOMPARE(m.colonne("SELECT nomequipe || '|' || nomprenom || '|' || PlaceRupture FROM tImprime2 ORDER BY rowid"),
             (QStringList{"Élan 2|NOM104 P104|2", "Élan 2|NOM105 P105|2", "Élan 2|NOM106 P106|2",
                          "Zèbre |NOM101 P101|1", "Zèbre|NOM102 P102|1", "Zèbre|NOM103 P103|1"}));
    const QStringList textes = m.textes(*etat);
    const auto ligne = [&textes](const QString &t) {
        for (qsizetype i = 0; i < textes.size(); ++i)
            if (textes.at(i).trimmed() == t)
                return i;
        return qsizetype(-1);
    };
    QCOMPARE(textes.count("Élan 2"), 1);
    QCOMPARE(std::count_if(textes.cbegin(), textes.cend(), [](const QString &t) { return t.trimmed() == "Zèbre"; }), 1);
    QVERIFY(ligne("Élan 2") < ligne("NOM104 P104") && ligne("NOM106 P106") < ligne("Zèbre"));
    QVERIFY(ligne("Zèbre") < ligne("NOM101 P101") && ligne("NOM101 P101") < ligne("NOM103 P103"));
}

void TestClassementEquipe::teamResultsSheet_data()
{
    QTest::addColumn<bool>("detail");
    QTest::addColumn<QString>("golden");
    QTest::newRow("simple") << false << "reports/golden/resultats_equipe_simple.txt";
    QTest::newRow("detailed") << true << "reports/golden/resultats_equipe_detail.txt";
}

// The team results sheet as a reader sees it: one heading line per team
// (place, team, structure, total), its members indented under it, those who
// count told from those who do not, no text cut or running over the next.
void TestClassementEquipe::teamResultsSheet()
{
    QFETCH(bool, detail);
    QFETCH(QString, golden);
    teamtest::Race r(base);
    r.create({{"classementpt", "T"}, {"nbathleteind", 10}, {"nbathleteeq", 7}});
    r.team("Athletic Club de Vindar", {{"noligue", "PRO"}, {"nodept", "089"}});
    r.team("US Ivry", {{"noligue", "IDF"}, {"nodept", "094"}});
    r.addAll("Athletic Club de Vindar:M:1:3105;Athletic Club de Vindar:M:2:3112;US Ivry:M:3:3120;"
             "Athletic Club de Vindar:M:4:3131;US Ivry:M:5:3142;Athletic Club de Vindar:M:6:3150;"
             "US Ivry:M:7:3201;Athletic Club de Vindar:M:8:3210;US Ivry:M:9:3222;US Ivry:M:10:3230;"
             "Athletic Club de Vindar:M:11:3245;Athletic Club de Vindar:M:12:3301;US Ivry:M:13:3315;"
             "Athletic Club de Vindar:M:14:3320;US Ivry:M:15:3340");
    rules::ClasserEquipes(base.db, r.course);
    Moteur m;
    EtatResultatsEquipe imprimable(base.db, base.ui);
    reports::ReportDesign *etat =
        imprimable.Imprime(m.moteur, m.demande(r, detail ? printing::TypeImpression::ResultatEqDetail
                                                         : printing::TypeImpression::ResultatEqSimple));
    QVERIFY(etat);
    const auto pages =
        reports::layoutReport(*etat, reports::ReportData::load(m.moteur.base().bdd(), etat->tablesRead()));
    QVERIFY(pages);
    const QString ecart = qp::test::compareGolden(qp::test::pageText(*pages), golden);
    QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
}

void TestClassementEquipe::teamListPrint()
{
    teamtest::Race r(base);
    r.create();
    r.team("Zèbre");
    r.team("Alpha", {{"classementeq", -1}});
    r.team("Élan");
    Moteur m;
    const auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptEquipe_Ind"));
    printing::PrintRequest d = m.demande(r, printing::TypeImpression::Equipes);
    d.portee = printing::Portee::Competition;
    QVERIFY(PreparerListeEquipes(base.db, m.moteur, d, *etat));
    QCOMPARE(m.colonne("SELECT titre5 FROM tTitre"), QStringList{"Liste des équipes"});
    // Every column of the teams, in the grid's order.
    QStringList colonnes;
    for (const auto &f : schema::table("tEquipe").fields)
        colonnes << f.name;
    QCOMPARE(m.colonne("SELECT name FROM pragma_table_info('tImprime1') ORDER BY cid"), colonnes);
    // Names in French order, as the grid lists them: Élan between Alpha and Zèbre.
    QCOMPARE(m.colonne("SELECT nomequipe || '|' || classementeq FROM tImprime1 ORDER BY rowid"),
             (QStringList{"Alpha|Oui", "Élan|", "Zèbre|"}));
    const QStringList textes = m.textes(*etat);
    QVERIFY(textes.contains("Liste des équipes"));
    QVERIFY(textes.contains("Cross test"));
    QVERIFY(textes.indexOf("Alpha") < textes.indexOf("Zèbre"));

    // Descending, as the grid sorted with Shift; another competition has nothing.
    d.triGrille = {QStringLiteral("nomequipe"), true};
    QVERIFY(PreparerListeEquipes(base.db, m.moteur, d, *etat));
    QCOMPARE(m.colonne("SELECT nomequipe FROM tImprime1 ORDER BY rowid"), (QStringList{"Zèbre", "Élan", "Alpha"}));
    // By the exclusion flag (stored -1 for a Yes), an empty one a No, then by
    // team number, as the grid.
    d.triGrille = {QStringLiteral("classementeq"), false};
    QVERIFY(PreparerListeEquipes(base.db, m.moteur, d, *etat));
    QCOMPARE(m.colonne("SELECT nomequipe FROM tImprime1 ORDER BY rowid"), (QStringList{"Alpha", "Zèbre", "Élan"}));
    d.noCompetition = r.compet + 1;
    QVERIFY(!PreparerListeEquipes(base.db, m.moteur, d, *etat));
}

void TestClassementEquipe::pageCommands()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}, {"nbqeq", 1}});
    r.addAll("A:F:1;B:M:2;A:M:3;B:F:4;A:F:5;B:F:6");
    PageResultatsEquipe page(base.db, base.ui, r.course);
    // Ranked on places: the points column, so captioned.
    QCOMPARE(page.grille().column(ResEqCol::placecumul).caption, QString("point"));
    QVERIFY(page.grille().column(ResEqCol::placecumul).visible);
    QVERIFY(page.Update());
    // Rows without places until "Calcul place".
    QCOMPARE(r.summary(), QString("A - ; B - "));
    QVERIFY(!page.supprimerNonFiltresVisible());
    QVERIFY(page.CalculPlace());
    QCOMPARE(page.lignes().size(), 2);
    QVERIFY(page.supprimerNonFiltresVisible());
    QVERIFY(page.CalculQualif(false));
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE Qualif = 'q'"), 1);

    // Store a filter on women; it becomes the page's ranking.
    QVERIFY(page.AjouterFiltre({.sexe = "F"}));
    QCOMPARE(page.criteres().sexe, QString("F"));
    QVERIFY(page.noFiltreImp().has_value());
    QCOMPARE(page.filtres().size(), 1);
    QCOMPARE(page.filtres()[0].nomFiltre, QString(" F"));
    QCOMPARE(r.summary(*page.noFiltreImp()), QString("A 1 4; B 2 6"));
    QVERIFY(!page.supprimerNonFiltresVisible());

    // Rename: an empty answer keeps the name.
    base.ui.answerInput(QString());
    QVERIFY(!page.UpdateNomFiltre());
    base.ui.answerInput(QString("Féminines"));
    QVERIFY(page.UpdateNomFiltre());
    QCOMPARE(page.filtres()[0].nomFiltre, QString("Féminines"));
    QCOMPARE(base.ui.inputPrompts.last(), QString("Entrer le nouveau nom de filtre"));

    // No item chosen (a field edited): the plain ranking under the
    // criteria in force; the blank item clears them.
    page.SetFiltre(std::nullopt);
    QVERIFY(!page.noFiltreImp().has_value());
    QCOMPARE(page.criteres().sexe, QString("F"));
    page.SetFiltre(0);
    QCOMPARE(page.criteres(), rules::CriteresFiltreEquipe{});
    page.SetFiltre(page.filtres()[0].noFiltre);
    QCOMPARE(page.criteres().sexe, QString("F"));

    // Delete: No keeps it, Yes deletes it and its rows.
    base.ui.answer(Answer::No);
    QVERIFY(!page.DelteFiltre());
    QCOMPARE(page.filtres().size(), 1);
    base.ui.answer(Answer::Yes);
    QVERIFY(page.DelteFiltre());
    QVERIFY(base.ui.messageTexts().contains("Vous allez supprimer le filtre sélectionné.\nVoulez-vous continuer ?"));
    QVERIFY(page.filtres().isEmpty());
    QVERIFY(!page.noFiltreImp().has_value());
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE NoFiltre IS NOT NULL"), 0);

    // "Supprimer résultats non filtrés": the rows come back, without places.
    QVERIFY(page.SupprimerNonFiltres());
    QCOMPARE(r.summary(), QString("A - ; B - "));
}

namespace
{

// The key of the race's team results node, which a click in the tree selects.
QString cleResultatsEquipe(const teamtest::Race &r)
{
    const QString raceKey = QStringLiteral("%1_%2_%3_6").arg(r.course).arg(r.epreuve).arg(r.compet);
    return competition::nodeKey(raceKey, competition::NodeType::RaceTeamResults);
}

// A race of two teams of two finishers, two of each sex, its team results
// node selected on the page; `avant` runs on the base before the workspace
// reads it.
struct PageDeuxEquipes {
    explicit PageDeuxEquipes(modeltest::Base &base, const char *avant = nullptr) : r(base)
    {
        r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
        r.addAll("A:F:1;B:M:2;A:M:3;B:F:4");
        if (avant)
            base.db.exec(avant);
        ws = std::make_unique<workspace::Workspace>(base.services());
        ws->InitForm({r.compet}, 0);
        page = std::make_unique<workspace::PageResultatsEquipe>(*ws);
        ws->NodeClick(cleResultatsEquipe(r));
    }

    teamtest::Race r;
    std::unique_ptr<workspace::Workspace> ws;
    std::unique_ptr<workspace::PageResultatsEquipe> page; // goes before its workspace
};

} // namespace

// The page, driven as a user would: the node selected, buttons clicked.
void TestClassementEquipe::teamResultsPage()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:F:1;B:M:2;A:M:3;B:F:4;A:F:5;B:F:6");
    workspace::Workspace ws(base.services());
    ws.InitForm({r.compet}, 0);
    workspace::PageResultatsEquipe page(ws);
    const QString key = cleResultatsEquipe(r);
    QVERIFY(ws.state().tree().contains(key));
    ws.NodeClick(key);
    QCOMPARE(page.findChild<QLabel *>("lblTitrePage(8)")->text(),
             QString("Résultats par équipe sur la course : Seniors"));
    const auto button = [&page](const char *name) {
        auto *b = page.findChild<QPushButton *>(name);
        Q_ASSERT(b);
        return b;
    };
    grid::GridModel *grid = page.modele();
    QVERIFY(grid);
    // Rebuilt, not numbered: no complete total yet, so nothing listed.
    QCOMPARE(grid->rowCount(), 0);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(button("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->value(0, "nomequipe").toString(), QString("A"));
    QCOMPARE(grid->value(0, "place").toInt(), 1);
    QCOMPARE(grid->value(1, "detailc").toString(), QString("2 (102), 4 (104)"));
    QVERIFY(!button("cmdActionCritereFiltreClassementEq(5)")->isHidden());
    // The intermediate print is the Ekiden's: none for a race.
    QVERIFY(!button("cmdActionResEq(1)")->isHidden());
    QVERIFY(button("cmdActionResEq(3)")->isHidden());
    // "Calcul place" again: the places are new, the race's team podiums go.
    base.db.exec("INSERT INTO tPodium (noresultat3) SELECT noresultatequipe FROM tResultatEquipe WHERE nocourse = ?",
                 {r.course});
    QVERIFY(base.count("SELECT count(*) FROM tPodium") > 0);
    QTest::mouseClick(button("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(base.count("SELECT count(*) FROM tPodium"), 0);
    QCOMPARE(grid->value(0, "place").toInt(), 1);

    // Store a filter on women: it is listed, chosen and ranked.
    auto *sexe = page.findChild<QComboBox *>("cboSexe(14)");
    sexe->setCurrentText("F");
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(1)"), Qt::LeftButton);
    auto *filtres = page.findChild<QComboBox *>("cboFilreImp");
    QCOMPARE(filtres->count(), 2);
    QCOMPARE(filtres->currentText(), QString(" F"));
    QCOMPARE(page.findChild<QLabel *>("lblNbFiltreEq")->text(), QString("Filtre(s) impression(1)"));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->value(1, "placecumul").toString(), QString("6"));
    QVERIFY(button("cmdActionCritereFiltreClassementEq(5)")->isHidden());
    QVERIFY(button("cmdActionResEq(0)")->isHidden());

    // Rename it.
    base.ui.answerInput(QString("Dames"));
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(4)"), Qt::LeftButton);
    QCOMPARE(filtres->currentText(), QString("Dames"));

    // Back to the plain ranking, then the filter again, then delete it.
    filtres->setCurrentIndex(0);
    Q_EMIT filtres->activated(0);
    QVERIFY(!button("cmdActionResEq(0)")->isHidden());
    QCOMPARE(sexe->currentText(), QString());
    filtres->setCurrentIndex(1);
    Q_EMIT filtres->activated(1);
    base.ui.answer(Answer::Yes);
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(2)"), Qt::LeftButton);
    QCOMPARE(filtres->count(), 1);
    QCOMPARE(base.count("SELECT count(*) FROM tFiltreEquipe"), 0);

    // "Supprimer résultats non filtrés": rebuilt without places, so the
    // grid is empty and the button goes.
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(5)"), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 0);
    QVERIFY(button("cmdActionCritereFiltreClassementEq(5)")->isHidden());
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE Place IS NULL"), 2);
    // Every team listed: the rebuilt rows stay in the grid, the button
    // still goes once used.
    page.findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(true);
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(0)"), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(!button("cmdActionCritereFiltreClassementEq(5)")->isHidden());
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(5)"), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(button("cmdActionCritereFiltreClassementEq(5)")->isHidden());
}

void TestClassementEquipe::teamResultsPageLists()
{
    PageDeuxEquipes course(base);
    workspace::PageResultatsEquipe &page = *course.page;
    auto *categories = page.findChild<QTreeWidget *>("lvwCategorieAut(14)");
    auto *licences = page.findChild<QTreeWidget *>("lvwTypeLicence(14)");
    auto *filtres = page.findChild<QComboBox *>("cboFilreImp");
    auto *appliquer = page.findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)");
    QVERIFY(categories && licences && categories->topLevelItemCount() > 2 && licences->topLevelItemCount() > 0);
    // The plain ranking shown: its criteria may be applied.
    QVERIFY(!appliquer->isHidden());
    const auto item = [](QTreeWidget *list, const QString &key) -> QTreeWidgetItem * {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, reference::kRoleCle).toString() == key)
                return list->topLevelItem(i);
        return nullptr;
    };

    // A tick is a change of the criteria: "Appliquer filtre" is offered and
    // no stored filter is chosen.
    QTreeWidgetItem *se = item(categories, "SE_C");
    QVERIFY(se);
    se->setCheckState(0, Qt::Checked);
    QVERIFY(!appliquer->isHidden());
    QCOMPARE(filtres->currentIndex(), -1);
    QTest::mouseClick(appliquer, Qt::LeftButton);
    QVERIFY(appliquer->isHidden());

    // The all-categories item ticks and greys the others; a greyed item keeps its tick.
    QTreeWidgetItem *tc = item(categories, reference::kCleToutesCategories);
    tc->setCheckState(0, Qt::Checked);
    QTreeWidgetItem *autre = categories->topLevelItem(categories->indexOfTopLevelItem(tc) == 0 ? 1 : 0);
    QCOMPARE(autre->checkState(0), Qt::Checked);
    QVERIFY(!(autre->flags() & Qt::ItemIsEnabled));
    autre->setCheckState(0, Qt::Unchecked);
    QCOMPARE(autre->checkState(0), Qt::Checked);
    tc->setCheckState(0, Qt::Unchecked);
    QVERIFY(autre->flags() & Qt::ItemIsEnabled);
    QCOMPARE(se->checkState(0), Qt::Checked);

    // Stored with its categories and licence types (by their code), and
    // shown again when chosen.
    for (int i = 0; i < categories->topLevelItemCount(); ++i)
        if (categories->topLevelItem(i) != se)
            categories->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    QTreeWidgetItem *licence = licences->topLevelItem(0);
    const QString code = licence->data(0, reference::kRoleCle).toString();
    licence->setCheckState(0, Qt::Checked);
    QTest::mouseClick(page.findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(1)"), Qt::LeftButton);
    const QVariantMap f = base.db.rows("SELECT * FROM tFiltreEquipe").value(0);
    QCOMPARE(f.value("categories").toString(), QString("SE") + kSeparateurListe);
    QCOMPARE(f.value("typelicences").toString(), code + kSeparateurListe);
    filtres->setCurrentIndex(0);
    Q_EMIT filtres->activated(0);
    // (The lists are filled anew.)
    QCOMPARE(item(categories, "SE_C")->checkState(0), Qt::Unchecked);
    QCOMPARE(licences->topLevelItem(0)->checkState(0), Qt::Unchecked);
    filtres->setCurrentIndex(1);
    Q_EMIT filtres->activated(1);
    QCOMPARE(item(categories, "SE_C")->checkState(0), Qt::Checked);
    QCOMPARE(licences->topLevelItem(0)->checkState(0), Qt::Checked);
    QVERIFY(appliquer->isHidden());
}

void TestClassementEquipe::storedFilterChangedElsewhere_data()
{
    QTest::addColumn<QString>("bouton");      // 4: "Libellé du filtre..." answered "Nouveau"; 2: "Supprimer", "Oui"
    QTest::addColumn<QString>("autre");       // what the other workstation writes meanwhile
    QTest::addColumn<QString>("dit");         // told once (nothing when empty)
    QTest::addColumn<QStringList>("filtres"); // the names stored afterwards, and shown in the list
    const QString modifiee("Cette ligne a été modifiée sur un autre poste");
    const QString supprimee("Cette ligne a été supprimée sur un autre poste");
    const QString autreFiltre("INSERT INTO tFiltreEquipe (nocourse, nomfiltre) SELECT nocourse, 'Autre' FROM "
                              "tFiltreEquipe");
    QTest::newRow("renamed, deleted elsewhere") << "4"
                                                << "DELETE FROM tFiltreEquipe" << supprimee << QStringList{};
    QTest::newRow("renamed, renamed elsewhere")
        << "4"
        << "UPDATE tFiltreEquipe SET nomfiltre = 'Dames'" << modifiee << QStringList{"Dames"};
    QTest::newRow("renamed, another filter added elsewhere")
        << "4" << autreFiltre << QString() << QStringList{"Autre", "Nouveau"};
    QTest::newRow("deleted, renamed elsewhere")
        << "2"
        << "UPDATE tFiltreEquipe SET nomfiltre = 'Dames'" << modifiee << QStringList{"Dames"};
    // Gone as asked: nothing to tell.
    QTest::newRow("deleted, deleted elsewhere") << "2"
                                                << "DELETE FROM tFiltreEquipe" << QString() << QStringList{};
    QTest::newRow("deleted, another filter added elsewhere") << "2" << autreFiltre << QString() << QStringList{"Autre"};
}

// The stored filter "SE F" shown, then changed or deleted by another
// workstation, then renamed or deleted here: it is renamed or deleted only
// while it holds the name the list showed; else nothing is written and that
// is told once. Either way the list and its count show the race's filters
// as they now stand.
void TestClassementEquipe::storedFilterChangedElsewhere()
{
    QFETCH(QString, bouton);
    QFETCH(QString, autre);
    QFETCH(QString, dit);
    QFETCH(QStringList, filtres);
    PageDeuxEquipes course(base);
    workspace::PageResultatsEquipe &page = *course.page;
    auto *categories = page.findChild<QTreeWidget *>("lvwCategorieAut(14)");
    auto *liste = page.findChild<QComboBox *>("cboFilreImp");
    auto *nombre = page.findChild<QLabel *>("lblNbFiltreEq");
    QVERIFY(categories && liste && nombre);
    for (int i = 0; i < categories->topLevelItemCount(); ++i)
        if (categories->topLevelItem(i)->data(0, reference::kRoleCle).toString() == "SE_C")
            categories->topLevelItem(i)->setCheckState(0, Qt::Checked);
    page.findChild<QComboBox *>("cboSexe(14)")->setCurrentText("F");
    QTest::mouseClick(page.findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(1)"), Qt::LeftButton);
    QCOMPARE(liste->currentText(), QString("SE F"));
    {
        Database poste;
        poste.open(base.db.path());
        poste.exec(autre);
    }
    base.ui.messages.clear();
    base.ui.errorDialogs.clear();
    if (bouton == "4")
        base.ui.answerInput(QString("Nouveau"));
    else
        base.ui.answer(Answer::Yes);
    QTest::mouseClick(page.findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(" + bouton + ")"),
                      Qt::LeftButton);
    base.ui.forgetAnswers();
    QStringList dits;
    for (const auto &m : base.ui.messages)
        if (m.text.contains("autre poste"))
            dits << m.text;
    for (const auto &e : base.ui.errorDialogs)
        if (e.message.contains("autre poste"))
            dits << e.message;
    if (dit.isEmpty()) {
        QCOMPARE(dits, QStringList{});
    } else {
        QCOMPARE(dits.size(), 1);
        QVERIFY2(dits.first().contains(dit), qPrintable(dits.first()));
    }
    QCOMPARE(firstColumn(base.db, "SELECT nomfiltre FROM tFiltreEquipe ORDER BY nomfiltre"), filtres);
    QStringList montres;
    for (int i = 1; i < liste->count(); ++i)
        montres << liste->itemText(i);
    QCOMPARE(montres, filtres);
    QCOMPARE(liste->itemText(0), QString());
    QCOMPARE(nombre->text(), QString("Filtre(s) impression(%1)").arg(filtres.size()));
}

void TestClassementEquipe::deletingTheFilterShownEmptiesItsFields_data()
{
    QTest::addColumn<QString>("categorie");
    QTest::newRow("one category") << "SE_C";
    // Ticked, it greys the others: they must come back free and unticked.
    QTest::newRow("all categories") << reference::kCleToutesCategories;
}

// "Supprimer" on the stored filter shown: the plain ranking comes back with
// no criteria, in the fields and lists too, so that the next "Ajouter
// filtre" stores none of the deleted filter's criteria.
void TestClassementEquipe::deletingTheFilterShownEmptiesItsFields()
{
    QFETCH(QString, categorie);
    PageDeuxEquipes course(base, "UPDATE tEngagement_Individuel SET Commentaire = 'Scolaire'");
    workspace::Workspace &ws = *course.ws;
    workspace::PageResultatsEquipe &page = *course.page;
    auto *categories = page.findChild<QTreeWidget *>("lvwCategorieAut(14)");
    auto *licences = page.findChild<QTreeWidget *>("lvwTypeLicence(14)");
    auto *sexe = page.findChild<QComboBox *>("cboSexe(14)");
    auto *type = page.findChild<QComboBox *>("cboTypeParticipant(14)");
    auto *commentaire = page.findChild<QComboBox *>("cboCommentaire");
    auto *toutes = page.findChild<QCheckBox *>("chkFiltreEqClassement");
    auto *filtres = page.findChild<QComboBox *>("cboFilreImp");
    QVERIFY(categories && licences && sexe && type && commentaire && toutes && filtres);
    QVERIFY(licences->topLevelItemCount() > 0);
    const auto button = [&page](const char *name) {
        auto *b = page.findChild<QPushButton *>(name);
        Q_ASSERT(b);
        return b;
    };
    const auto cochees = [](QTreeWidget *list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << list->topLevelItem(i)->data(0, reference::kRoleCle).toString();
        return out;
    };
    const auto grisees = [](QTreeWidget *list) {
        int n = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n += (list->topLevelItem(i)->flags() & Qt::ItemIsEnabled) ? 0 : 1;
        return n;
    };

    for (int i = 0; i < categories->topLevelItemCount(); ++i)
        if (categories->topLevelItem(i)->data(0, reference::kRoleCle).toString() == categorie)
            categories->topLevelItem(i)->setCheckState(0, Qt::Checked);
    QCOMPARE(cochees(categories).isEmpty(), false);
    licences->topLevelItem(0)->setCheckState(0, Qt::Checked);
    sexe->setCurrentText("F");
    type->setEditText("X");
    commentaire->setCurrentText("Scolaire");
    toutes->setChecked(true);
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(1)"), Qt::LeftButton);
    QCOMPARE(filtres->currentIndex(), 1);
    QCOMPARE(base.count("SELECT count(*) FROM tFiltreEquipe WHERE sexe = 'F' AND typeparticipant = 'X' AND "
                        "commentaire = 'Scolaire' AND equipetouteclasse <> 0 AND categories IS NOT NULL AND "
                        "typelicences IS NOT NULL"),
             1);

    base.ui.answer(Answer::Yes);
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(2)"), Qt::LeftButton);
    QCOMPARE(base.count("SELECT count(*) FROM tFiltreEquipe"), 0);
    QCOMPARE(filtres->count(), 1);
    QCOMPARE(filtres->currentIndex(), 0);
    teams::cResultatEq *resultats = ws.resultatEq();
    QVERIFY(resultats);
    QVERIFY(!resultats->vue.noFiltre.has_value());
    QCOMPARE(resultats->vue.criteres, rules::CriteresFiltreEquipe{});
    QCOMPARE(cochees(categories), QStringList());
    QCOMPARE(grisees(categories), 0);
    QCOMPARE(cochees(licences), QStringList());
    QCOMPARE(sexe->currentText(), QString());
    QCOMPARE(type->currentText(), QString());
    QCOMPARE(commentaire->currentText(), QString());
    QVERIFY(!toutes->isChecked());
    // The plain ranking, under no criteria.
    QVERIFY(!button("cmdActionResEq(0)")->isHidden());
    QCOMPARE(page.modele()->rowCount(), base.count("SELECT count(*) FROM tResultatEquipe WHERE NoFiltre IS NULL "
                                                   "AND Place IS NOT NULL"));

    // Stored again at once: a filter of no criteria.
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(1)"), Qt::LeftButton);
    const QVariantMap f = base.db.rows("SELECT * FROM tFiltreEquipe").value(0);
    QVERIFY(f.value("categories").isNull());
    QVERIFY(f.value("sexe").isNull());
    QVERIFY(f.value("typeparticipant").isNull());
    QVERIFY(f.value("commentaire").isNull());
    QVERIFY(f.value("typelicences").isNull());
    QCOMPARE(f.value("equipetouteclasse").toInt(), 0);
}

// The criteria in force, the stored filter shown and the sort are the race's:
// leaving the node and coming back shows them again. A field edited does not
// change the criteria the grid, the prints and "Calcul qualif." follow: only
// "Appliquer filtre" does.
void TestClassementEquipe::teamResultsPageKeepsItsCriteria()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
    // C has one finisher: an incomplete team.
    r.addAll("A:F:1;B:M:2;A:M:3;B:F:4;C:M:5");
    workspace::Workspace ws(base.services());
    ws.InitForm({r.compet}, 0);
    workspace::PageResultatsEquipe page(ws);
    const QString key = cleResultatsEquipe(r);
    const QString raceKey = QStringLiteral("%1_%2_%3_6").arg(r.course).arg(r.epreuve).arg(r.compet);
    ws.NodeClick(key);
    const auto button = [&page](const char *name) {
        auto *b = page.findChild<QPushButton *>(name);
        Q_ASSERT(b);
        return b;
    };
    auto *toutes = page.findChild<QCheckBox *>("chkFiltreEqClassement");
    auto *sexe = page.findChild<QComboBox *>("cboSexe(14)");
    auto *filtres = page.findChild<QComboBox *>("cboFilreImp");
    QPushButton *appliquer = button("cmdActionCritereFiltreClassementEq(0)");
    QTest::mouseClick(button("cmdActionResEq(0)"), Qt::LeftButton);
    const auto noms = [&page] {
        QStringList out;
        for (int i = 0; i < page.modele()->rowCount(); ++i)
            out << page.modele()->value(i, "nomequipe").toString();
        return out;
    };
    QCOMPARE(noms(), (QStringList{"A", "B"}));
    teams::cResultatEq *resultats = ws.resultatEq();
    QVERIFY(resultats);
    // The teams of the simple print, in its order, with their place.
    const auto imprimees = [&] {
        Moteur m;
        EtatResultatsEquipe imprimable(base.db, base.ui, resultats->vue);
        if (!imprimable.Imprime(m.moteur, Moteur::demande(r, printing::TypeImpression::ResultatEqSimple)))
            return QStringList{base.ui.lastMessage()};
        return m.colonne("SELECT COALESCE(Place, '-') || ' ' || trim(nomequipe) FROM tImprime2 ORDER BY rowid");
    };
    QCOMPARE(imprimees(), (QStringList{"1 A 1", "2 B 1"}));

    // Every team listed, applied: C, incomplete and not placed, comes after
    // the placed teams, in the grid and in the print alike.
    toutes->setChecked(true);
    QVERIFY(!appliquer->isHidden());
    QCOMPARE(noms(), (QStringList{"A", "B"}));
    QTest::mouseClick(appliquer, Qt::LeftButton);
    QVERIFY(appliquer->isHidden());
    QCOMPARE(noms(), (QStringList{"A", "B", "C"}));
    QCOMPARE(imprimees(), (QStringList{"1 A 1", "2 B 1", "- C 1"}));
    // Sorted by place descending, the team without one stays last.
    const auto trier = [&page](const char *champ, Qt::KeyboardModifiers touches) {
        QHeaderView *entete = page.grille()->horizontalHeader();
        const int colonne = page.modele()->column(champ);
        QTest::mouseClick(
            entete->viewport(), Qt::LeftButton, touches,
            QPoint(entete->sectionViewportPosition(colonne) + entete->sectionSize(colonne) / 2, entete->height() / 2));
    };
    trier("place", Qt::ShiftModifier);
    QCOMPARE(noms(), (QStringList{"B", "A", "C"}));
    QCOMPARE(imprimees(), (QStringList{"2 B 1", "1 A 1", "- C 1"}));
    trier("place", {});

    // A field edited, not applied: the criteria in force stay, for the grid
    // and for what the prints and the qualification read.
    sexe->setCurrentText("F");
    QVERIFY(!appliquer->isHidden());
    QCOMPARE(filtres->currentIndex(), -1);
    QCOMPARE(noms(), (QStringList{"A", "B", "C"}));
    QVERIFY(resultats->vue.criteres.equipeTouteClasse);
    QCOMPARE(resultats->vue.criteres.sexe, QString());

    // Sorted by name, descending.
    trier("nomequipe", Qt::ShiftModifier);
    QCOMPARE(noms(), (QStringList{"C", "B", "A"}));

    // Away and back: the criteria in force, the ranking and the sort again.
    ws.NodeClick(raceKey);
    ws.NodeClick(key);
    QVERIFY(toutes->isChecked());
    QCOMPARE(sexe->currentText(), QString());
    QCOMPARE(noms(), (QStringList{"C", "B", "A"}));

    // A stored filter shown comes back shown, with its criteria.
    sexe->setCurrentText("F");
    QTest::mouseClick(button("cmdActionCritereFiltreClassementEq(1)"), Qt::LeftButton);
    QCOMPARE(filtres->currentIndex(), 1);
    const std::optional<qint32> filtre = resultats->vue.noFiltre;
    QVERIFY(filtre.has_value());
    ws.NodeClick(raceKey);
    ws.NodeClick(key);
    QCOMPARE(filtres->currentIndex(), 1);
    QCOMPARE(resultats->vue.noFiltre, filtre);
    QCOMPARE(sexe->currentText(), QString("F"));
    QVERIFY(toutes->isChecked());
    QVERIFY(button("cmdActionResEq(0)")->isHidden());
}

// The race's qualification asked from the workspace qualifies its plain
// ranking, listed under the criteria in force on its team results page, and
// leaves that page on the plain ranking.
void TestClassementEquipe::raceQualificationOnThePlainRanking()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}, {"nbqeq", 2}});
    r.team("A", {{"typeparticipant", "X"}});
    r.team("B", {{"typeparticipant", "Y"}});
    r.addAll("A:M:1;B:M:2;A:M:3;B:M:4");
    workspace::Workspace ws(base.services());
    workspace::ajouterCommandesResultats(ws, {});
    ws.InitForm({r.compet}, 0);
    workspace::PageResultatsEquipe page(ws);
    ws.NodeClick(cleResultatsEquipe(r));
    QTest::mouseClick(page.findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    // Challenge X only, applied, then stored and shown.
    page.findChild<QComboBox *>("cboTypeParticipant(14)")->setCurrentText("X");
    QTest::mouseClick(page.findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)"), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(1)"), Qt::LeftButton);
    teams::cResultatEq *resultats = ws.resultatEq();
    QVERIFY(resultats && resultats->vue.noFiltre.has_value());
    QVERIFY(ws.commandes().run("CalculQualifCourse", {true}));
    QVERIFY(!resultats->vue.noFiltre.has_value());
    QCOMPARE(firstColumn(base.db, "SELECT nomequipe FROM tResultatEquipe WHERE NoFiltre IS NULL AND Qualif = 'q'"),
             QStringList{"A"});
}

// The free comment of the filter: typed letters choose the first comment
// they begin; left with a text that is none of the list's, it is emptied.
void TestClassementEquipe::teamResultsCommentTypedInTheFilter_data()
{
    QTest::addColumn<QString>("frappe");
    QTest::addColumn<QString>("affiche");
    QTest::addColumn<QString>("laisse");
    QTest::newRow("beginning of a comment") << "lic"
                                            << "Licence club"
                                            << "Licence club";
    QTest::newRow("second comment") << "S"
                                    << "Scolaire"
                                    << "Scolaire";
    QTest::newRow("no comment begins so") << "Lx"
                                          << "Lx"
                                          << "";
    QTest::newRow("nothing typed") << ""
                                   << ""
                                   << "";
}

void TestClassementEquipe::teamResultsCommentTypedInTheFilter()
{
    QFETCH(QString, frappe);
    QFETCH(QString, affiche);
    QFETCH(QString, laisse);
    PageDeuxEquipes course(base, "UPDATE tEngagement_Individuel SET Commentaire = CASE WHEN Dossard % 2 = 0 THEN "
                                 "'Scolaire' ELSE 'Licence club' END");
    workspace::PageResultatsEquipe &page = *course.page;
    page.show();
    // Hidden before it goes: the focus leaves its boxes while it is whole.
    const auto cacher = qScopeGuard([&page] { page.hide(); });
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto *commentaire = page.findChild<QComboBox *>("cboCommentaire");
    auto *sexe = page.findChild<QComboBox *>("cboSexe(14)");
    QVERIFY(commentaire && sexe);
    QCOMPARE(commentaire->findText("Licence club"), commentaire->findText("Scolaire") - 1);
    commentaire->setFocus();
    QVERIFY(commentaire->hasFocus());
    QTest::keyClicks(commentaire, frappe);
    QCOMPARE(commentaire->currentText(), affiche);
    sexe->setFocus();
    QCOMPARE(commentaire->currentText(), laisse);
}

// The filter's challenge holds five characters at most: a longer text is
// told when the box is left, kept as typed and the cursor put back in the
// box (each try again tells it again); five characters or fewer are kept as
// typed, in the list or not.
void TestClassementEquipe::teamResultsChallengeOfFiveCharactersAtMost_data()
{
    QTest::addColumn<QString>("frappe");
    QTest::addColumn<bool>("refuse");
    QTest::newRow("six letters") << "ABCDEF" << true;
    QTest::newRow("six with a blank") << "UNSS F" << true;
    QTest::newRow("five not in the list") << "XYZW9" << false;
    QTest::newRow("one letter") << "Q" << false;
    QTest::newRow("nothing") << "" << false;
}

void TestClassementEquipe::teamResultsChallengeOfFiveCharactersAtMost()
{
    QFETCH(QString, frappe);
    QFETCH(bool, refuse);
    PageDeuxEquipes course(base);
    workspace::PageResultatsEquipe &page = *course.page;
    page.show();
    const auto cacher = qScopeGuard([&page] { page.hide(); });
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto *type = page.findChild<QComboBox *>("cboTypeParticipant(14)");
    auto *sexe = page.findChild<QComboBox *>("cboSexe(14)");
    QVERIFY(type && type->lineEdit() && sexe);
    type->setFocus();
    QVERIFY(type->hasFocus());
    type->lineEdit()->selectAll();
    QTest::keyClicks(type->lineEdit(), frappe);
    base.ui.messages.clear();
    for (int essai = 1; essai <= 2; ++essai) {
        QTest::keyClick(type->lineEdit(), Qt::Key_Tab);
        QCOMPARE(type->currentText(), frappe);
        QCOMPARE(base.ui.messages.size(), refuse ? essai : 0);
        if (refuse) {
            QCOMPARE(base.ui.lastMessage(), QString("La valeur saisie est trop longue\r\n(5car.)"));
            QVERIFY(type->hasFocus());
        } else {
            QVERIFY(!type->hasFocus());
            break;
        }
    }
}

// "Calcul qualif." on the page qualifies the teams of the ranking shown, then
// the athletes of the race, those of the qualified teams marked "qe"; all of
// it or nothing.
void TestClassementEquipe::teamResultsPageQualifiesTheAthletes_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("equipe");
    QTest::addColumn<QString>("dossards");
    QTest::newRow("plain ranking") << QString() << "A"
                                   << "101,102,103,104";
    QTest::newRow("women's stored filter") << "F"
                                           << "B"
                                           << "105,106,107,108";
}

void TestClassementEquipe::teamResultsPageQualifiesTheAthletes()
{
    QFETCH(QString, sexe);
    QFETCH(QString, equipe);
    QFETCH(QString, dossards);
    teamtest::Race r(base);
    r.create({{"nbqeq", 1}});
    r.addAll("A:M:1;A:M:2;A:M:3;A:M:4;B:F:5;B:F:6;B:F:7;B:F:8");
    workspace::Workspace ws(base.services());
    ws.InitForm({r.compet}, 0);
    workspace::PageResultatsEquipe page(ws);
    ws.NodeClick(cleResultatsEquipe(r));
    const auto click = [&page](const char *name) {
        auto *b = page.findChild<QPushButton *>(name);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    click("cmdActionResEq(0)");
    if (!sexe.isEmpty()) {
        page.findChild<QComboBox *>("cboSexe(14)")->setCurrentText(sexe);
        click("cmdActionCritereFiltreClassementEq(1)");
    }
    const auto qualifies = [this] {
        return qp::test::firstColumn(base.db,
                                     "SELECT e.dossard FROM tResultat r JOIN tEngagement_Individuel e "
                                     "ON e.noengagement = r.noengagement WHERE r.qualif = 'qe' ORDER BY e.dossard")
            .join(',');
    };
    const QString teamMarks = "SELECT group_concat(nomequipe) FROM tResultatEquipe WHERE qualif = 'q'";

    // A write of the athletes' marks fails: no mark is kept, the error is told.
    base.db.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF Qualif ON tResultat BEGIN SELECT RAISE(ABORT, "
                 "'refus'); END");
    base.ui.messages.clear();
    click("cmdActionResEq(4)");
    QCOMPARE(base.ui.messages.size(), 1);
    QVERIFY(base.db.scalar(teamMarks).isNull());
    QCOMPARE(qualifies(), QString());
    QCOMPARE(base.db.transactionDepth(), 0);
    base.db.exec("DROP TRIGGER refuse");

    click("cmdActionResEq(4)");
    QCOMPARE(base.db.scalar(teamMarks).toString(), equipe);
    QCOMPARE(qualifies(), dossards);
    // The grid shows the marks of the ranking shown.
    grid::GridModel *grid = page.modele();
    QVERIFY(grid);
    QCOMPARE(grid->value(0, "nomequipe").toString(), equipe);
    QCOMPARE(grid->value(0, "qualif").toString(), QString("q"));
}

void TestClassementEquipe::teamResultsJoin_data()
{
    QTest::addColumn<int>("methode");
    QTest::addColumn<QString>("cle"); // empty: no join for that method
    QTest::addColumn<bool>("equipesCompetition");
    QTest::newRow("teams of the competition") << int(rules::MethodeComposition::Club) << "team" << true;
    QTest::newRow("league teams") << int(rules::MethodeComposition::Ligue) << "ARA" << false;
    QTest::newRow("department teams") << int(rules::MethodeComposition::Dept) << "069" << false;
    QTest::newRow("another method") << int(rules::MethodeComposition::Autre) << "" << false;
}

// The join of team results and teams that the prints and the performance
// export build on: each method meets its team row and reads its key back.
void TestClassementEquipe::teamResultsJoin()
{
    QFETCH(int, methode);
    QFETCH(QString, cle);
    teamtest::Race race(base);
    race.create();
    const qint32 equipe = race.team("AC Lyon", {{"noligue", "ARA"}, {"nodept", "069"}});
    const QString nom = methode == int(rules::MethodeComposition::Ligue)  ? "ARA"
                        : methode == int(rules::MethodeComposition::Dept) ? "069"
                                                                          : "AC Lyon";
    race.insertRow("tResultatEquipe", {{"nocourse", race.course}, {"noequipe", equipe}, {"nomequipe", nom}});
    const std::optional<rules::JointureResEquipe> j =
        rules::GetJointureFromResEquipe(static_cast<rules::MethodeComposition>(methode));
    if (cle.isEmpty()) {
        QVERIFY(!j);
        return;
    }
    QVERIFY(j);
    QTEST(j->equipesCompetition, "equipesCompetition");
    const QList<QVariantMap> rows =
        base.db.rows("SELECT " + j->cle + " FROM TRESULTATEQUIPE INNER JOIN TEQUIPE ON " + j->jointure);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("keyequipequalif").toString(), cle == "team" ? QString::number(equipe) : cle);
}

namespace
{
// The page of a race's team results in a workspace, its node chosen.
struct PageEquipesCourse {
    PageEquipesCourse(modeltest::Base &b, const teamtest::Race &r, bool modeTempsReel = false)
        : base(b), course(r.course), ws(b.services(modeTempsReel))
    {
        ws.InitForm({r.compet}, 0);
        page = std::make_unique<workspace::PageResultatsEquipe>(ws);
        const QString raceKey = QStringLiteral("%1_%2_%3_6").arg(r.course).arg(r.epreuve).arg(r.compet);
        ws.NodeClick(competition::nodeKey(raceKey, competition::NodeType::RaceTeamResults));
    }
    // "Calcul place".
    void calculPlace() { QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton); }
    // "team:place" of the plain ranking in place order.
    QString classement() const
    {
        return firstColumn(base.db,
                           "SELECT nomequipe || ':' || COALESCE(CAST(place AS TEXT), '-') FROM tResultatEquipe "
                           "WHERE nocourse = ? AND nofiltre IS NULL ORDER BY place, nomequipe",
                           {course})
            .join(' ');
    }

    modeltest::Base &base;
    qint32 course;
    workspace::Workspace ws;
    std::unique_ptr<workspace::PageResultatsEquipe> page;
};

// Two teams of two runners on the race, A's before B's.
void deuxEquipesDeDeux(teamtest::Race &r)
{
    r.create({{"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:M:1;A:M:2;B:M:3;B:M:4");
}

// A podium of the race's team results for each team's place, `statut` its
// validation.
void podiumsDesEquipes(modeltest::Base &base, const teamtest::Race &r, int statut)
{
    base.db.exec("INSERT INTO tPodium (noresultat3, placepodium, statutvalid) SELECT noresultatequipe, place, ? "
                 "FROM tResultatEquipe WHERE nocourse = ?",
                 {statut, r.course});
}
} // namespace

void TestClassementEquipe::adaptedYouthPointsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("points");  // "placecumul:placecumuln" of team A
    QTest::addColumn<QString>("ranking"); // "team:place" in place order
    QTest::addColumn<int>("podiums");
    QTest::newRow("fewer points") << "5" << false << "5:5"
                                  << "B:1 A:2" << 0;
    QTest::newRow("decimal point") << "40.5" << false << "40,5:40.5"
                                   << "A:1 B:2" << 0;
    QTest::newRow("blanks around") << " 7 " << false << "7:7"
                                   << "B:1 A:2" << 0;
    QTest::newRow("not a number") << "4x" << true << "12:12"
                                  << "A:1 B:2" << 2;
    // Numbers only as the runtime reads them: none is a number of points.
    QTest::newRow("exponent") << "1e3" << true << "12:12"
                              << "A:1 B:2" << 2;
    QTest::newRow("negative") << "-5" << true << "12:12"
                              << "A:1 B:2" << 2;
    QTest::newRow("infinite") << "inf" << true << "12:12"
                              << "A:1 B:2" << 2;
    QTest::newRow("not a number, nan") << "nan" << true << "12:12"
                                       << "A:1 B:2" << 2;
    QTest::newRow("separator last") << "12." << true << "12:12"
                                    << "A:1 B:2" << 2;
    // The mark of an incomplete team is no number of points.
    QTest::newRow("incomplete mark") << "99999999" << true << "12:12"
                                     << "A:1 B:2" << 2;
}

// The points of an adapted youth event ranked by place are typed on the team
// results grid: the number follows the text ("." read as ","), and the
// teams are ranked on them as the row is written, the race's team podiums
// going with the old places.
void TestClassementEquipe::adaptedYouthPointsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, points);
    QFETCH(QString, ranking);
    QFETCH(int, podiums);
    teamtest::Race r(base);
    r.create({{"epadaptejeune", -1}, {"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:M:1;A:M:2;B:M:3;B:M:4");
    PageEquipesCourse p(base, r);
    p.calculPlace();
    // The points as the secretary typed them first: A 12, B 9.
    base.db.exec("UPDATE tResultatEquipe SET placecumul = CASE nomequipe WHEN 'A' THEN '12' ELSE '9' END, "
                 "placecumuln = CASE nomequipe WHEN 'A' THEN 12 ELSE 9 END WHERE nocourse = ?",
                 {r.course});
    p.calculPlace();
    QCOMPARE(p.classement(), QString("A:1 B:2"));
    base.db.exec("INSERT INTO tPodium (noresultat3) SELECT noresultatequipe FROM tResultatEquipe WHERE nocourse = ?",
                 {r.course});
    grid::GridModel *grid = p.page->modele();
    QVERIFY(grid);
    QCOMPARE(grid->value(0, "nomequipe").toString(), QString("A"));
    grid::ui::GridView &view = *p.page->grille();
    view.setCurrentCell(0, grid->column("placecumul"));
    base.ui.messages.clear();
    taperCellule(view, grid->column("placecumul"), typed);
    QCOMPARE(view.leaveRow(), !refused);
    // A refusal shows no message, the text left in the cell to be corrected.
    QCOMPARE(base.ui.lastMessage(), QString());
    if (refused) {
        QVERIFY(view.isEditing());
        QCOMPARE(view.currentText(), typed);
    }
    QTRY_COMPARE(p.classement(), ranking);
    QCOMPARE(
        base.db
            .scalar("SELECT placecumul || ':' || printf('%g', placecumuln) FROM tResultatEquipe WHERE nocourse = ? AND "
                    "nomequipe = 'A' AND nofiltre IS NULL",
                    {r.course})
            .toString(),
        points);
    QCOMPARE(base.count("SELECT count(*) FROM tPodium"), podiums);
}

// A team's place typed on the team results grid: the race's team podiums go
// with the places they followed. A place emptied (Delete, blanks alone, its
// text erased) types none: the podiums, validated ones too, stay.
void TestClassementEquipe::teamPlaceEmptiedKeepsThePodiums_data()
{
    QTest::addColumn<QString>("how"); // "suppr", or the text typed over the place
    QTest::addColumn<int>("podiums");
    QTest::newRow("a place typed") << "2" << 0;
    QTest::newRow("Delete") << "suppr" << 2;
    QTest::newRow("blanks") << "   " << 2;
    QTest::newRow("erased") << "" << 2;
}

void TestClassementEquipe::teamPlaceEmptiedKeepsThePodiums()
{
    QFETCH(QString, how);
    QFETCH(int, podiums);
    teamtest::Race r(base);
    deuxEquipesDeDeux(r);
    PageEquipesCourse p(base, r);
    p.calculPlace();
    QCOMPARE(p.classement(), QString("A:1 B:2"));
    podiumsDesEquipes(base, r, -1);
    grid::GridModel *grid = p.page->modele();
    QVERIFY(grid);
    grid::ui::GridView &view = *p.page->grille();
    const int place = grid->column("place");
    view.setFocus();
    view.setCurrentCell(0, place);
    base.ui.messages.clear();
    if (how == "suppr") {
        QTest::keyClick(&view, Qt::Key_Delete);
    } else {
        view.editCurrent();
        QLineEdit *editor = view.cellEditor();
        QVERIFY(editor);
        editor->selectAll();
        if (how.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, how);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QVERIFY(view.leaveRow());
    QCOMPARE(base.count("SELECT count(*) FROM tPodium WHERE statutvalid <> 0"), podiums);
    QCOMPARE(base.ui.lastMessage(), QString());
}

void TestClassementEquipe::rankingsTellWhatTheyCannotWrite_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Calcul place") << "cmdActionResEq(0)";
    QTest::newRow("Ajouter filtre") << "cmdActionCritereFiltreClassementEq(1)";
    QTest::newRow("Mettre à jour les résultats filtrés") << "cmdActionCritereFiltreClassementEq(3)";
}

// A performance the mask cannot write (a negative distance left in the
// base of a race over a fixed duration) is told by every button that ranks
// the teams, the stored filters' too; the ranking is written all the same.
void TestClassementEquipe::rankingsTellWhatTheyCannotWrite()
{
    QFETCH(QString, button);
    teamtest::Race r(base);
    r.create({{"classementpt", "T"}, {"epreuveduree", -1}, {"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:M:1:-100;A:M:2:200;B:M:3:300;B:M:4:400");
    r.insertRow("tFiltreEquipe", {{"nocourse", r.course}, {"nomfiltre", "Tous"}});
    PageEquipesCourse p(base, r);
    base.ui.messages.clear();
    QTest::mouseClick(p.page->findChild<QPushButton *>(button), Qt::LeftButton);
    QStringList shown;
    for (const auto &m : std::as_const(base.ui.messages))
        shown << m.text;
    QVERIFY2(shown.contains("Format de performance non valide\r\n-100"), qPrintable(shown.join(" | ")));
    // The ranking that was asked for is written: team B's 300 m and 400 m.
    QCOMPARE(base.count("SELECT count(*) FROM tResultatEquipe WHERE nocourse = ? AND nomequipe = 'B' AND "
                        "performancecumuln = 700",
                        {r.course}),
             1);
}

void TestClassementEquipe::placeTypedOnTheTeamResults_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ranking"); // "team:place" in place order; refused when B keeps 2
    QTest::newRow("a place") << "1"
                             << "A:1 B:1";
    QTest::newRow("blanks around") << " 3 "
                                   << "A:1 B:3";
    // A place is its digits alone.
    QTest::newRow("exponent") << "1e3"
                              << "A:1 B:2";
    QTest::newRow("negative") << "-5"
                              << "A:1 B:2";
    QTest::newRow("decimal") << "2,5"
                             << "A:1 B:2";
}

// A place typed on a race's team results is written as typed, and the
// race's team podiums go with it; the podiums of the runners stay. A text
// that is no place is refused with the grid's message, and nothing changes.
void TestClassementEquipe::placeTypedOnTheTeamResults()
{
    QFETCH(QString, typed);
    QFETCH(QString, ranking);
    const bool refused = ranking == "A:1 B:2";
    teamtest::Race r(base);
    deuxEquipesDeDeux(r);
    PageEquipesCourse p(base, r);
    p.calculPlace();
    base.db.exec("INSERT INTO tPodium (noresultat3) SELECT noresultatequipe FROM tResultatEquipe WHERE nocourse = ?",
                 {r.course});
    base.db.exec("INSERT INTO tPodium (noresultat1) SELECT noresultat FROM tResultat WHERE nocourse = ? AND place = 1",
                 {r.course});
    grid::GridModel *grid = p.page->modele();
    QVERIFY(grid);
    QCOMPARE(grid->value(1, "nomequipe").toString(), QString("B"));
    grid::ui::GridView &view = *p.page->grille();
    view.setFocus();
    view.setCurrentCell(1, grid->column("place"));
    base.ui.messages.clear();
    taperCellule(view, grid->column("place"), typed);
    QCOMPARE(view.leaveRow(), !refused);
    QTRY_COMPARE(p.classement(), ranking);
    QCOMPARE(base.count("SELECT count(*) FROM tPodium WHERE noresultat3 IS NOT NULL"), refused ? 2 : 0);
    QCOMPARE(base.count("SELECT count(*) FROM tPodium WHERE noresultat1 IS NOT NULL"), 1);
    QCOMPARE(base.ui.lastMessage(), refused ? QString("Valeur incorrecte.\r\n") : QString());
}

void TestClassementEquipe::adaptedYouthPointsDeleted_data()
{
    QTest::addColumn<bool>("editing"); // Delete in the cell's editor, all of its text selected
    QTest::newRow("cell") << false;
    QTest::newRow("editor") << true;
}

// Delete on the points of a team: the typed points go, in the text and in
// the number the ranking reads: the team counts its runners' places again
// (1 + 2), below B's 9 points.
void TestClassementEquipe::adaptedYouthPointsDeleted()
{
    QFETCH(bool, editing);
    teamtest::Race r(base);
    r.create({{"epadaptejeune", -1}, {"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:M:1;A:M:2;B:M:3;B:M:4");
    PageEquipesCourse p(base, r);
    p.calculPlace();
    base.db.exec("UPDATE tResultatEquipe SET placecumul = CASE nomequipe WHEN 'A' THEN '12' ELSE '9' END, "
                 "placecumuln = CASE nomequipe WHEN 'A' THEN 12 ELSE 9 END WHERE nocourse = ?",
                 {r.course});
    p.calculPlace();
    grid::GridModel *grid = p.page->modele();
    QVERIFY(grid);
    QCOMPARE(grid->value(0, "nomequipe").toString(), QString("A"));
    grid::ui::GridView &view = *p.page->grille();
    view.setFocus();
    view.setCurrentCell(0, grid->column("placecumul"));
    if (editing) {
        view.editCurrent();
        QVERIFY(view.cellEditor());
        view.cellEditor()->selectAll();
        QTest::keyClick(view.cellEditor(), Qt::Key_Delete);
    } else {
        QTest::keyClick(&view, Qt::Key_Delete);
    }
    QVERIFY(view.leaveRow());
    QCOMPARE(base.db
                 .scalar("SELECT COALESCE(placecumul, '-') || ':' || COALESCE(CAST(placecumuln AS TEXT), '-') FROM "
                         "tResultatEquipe WHERE nocourse = ? AND nomequipe = 'A' AND nofiltre IS NULL",
                         {r.course})
                 .toString(),
             QString("3:3.0"));
    QCOMPARE(p.classement(), QString("B:1 A:2"));
}

// An adapted youth race of two teams of three, the finish entered each way
// the secretary may: typed row by row (with a row deleted), as a bib list
// with times, or as distances placed by "Calcul place". Every finisher is
// first, the DNF keeps its code, so each complete team sums three places;
// the laps then typed for the teams rank them, most first.
void TestClassementEquipe::adaptedYouthFinishEachWay_data()
{
    QTest::addColumn<QString>("facon");
    QTest::newRow("typed") << "saisie";
    QTest::newRow("bib list with times") << "liste";
    QTest::newRow("Calcul place") << "calcul";
}

void TestClassementEquipe::adaptedYouthFinishEachWay()
{
    QFETCH(QString, facon);
    teamtest::Race r(base);
    // "Calcul place" places the distances of a race over a fixed duration.
    const bool duree = facon == "calcul";
    r.create({{"epadaptejeune", -1},
              {"nbathleteind", 3},
              {"nbathleteeq", 3},
              {"epreuveduree", duree ? -1 : 0},
              {"ordretri", duree ? "D" : "C"}});
    // Bibs 101 to 103 for A, 104 to 107 for B; the rows the fixture writes
    // go: the finish is entered below.
    r.addAll("A:M;A:M;A:M;B:M;B:M;B:M;B:M");
    base.db.exec("DELETE FROM tResultat");
    const rules::ContexteCourse c = rules::chargerContexte(base.db, r.course);
    const QList<qint32> arrivee{104, 101, 105, 102, 106, 103};
    const auto engagement = [&](qint32 dossard) {
        return base.db.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = ?", {dossard});
    };
    if (facon == "saisie") {
        for (qint32 dossard : arrivee) {
            const qint64 no = rules::AjouterEnFin(base.db, c);
            base.db.exec("UPDATE tResultat SET noengagement = ?, performancen = ? WHERE noresultat = ?",
                         {engagement(dossard), 1000 - dossard, no});
        }
        // A row typed by mistake, deleted: the race is numbered again.
        rules::Supprimer(base.db, c, {rules::AjouterEnFin(base.db, c)});
    } else if (facon == "liste") {
        QList<results::LigneDossardTemps> lignes;
        for (qint32 dossard : arrivee)
            lignes << results::LigneDossardTemps{
                .ligne = lignes.size() + 1, .dossard = dossard, .performancen = 1000 - dossard};
        QCOMPARE(results::ImportDossard(base.db, c, lignes, {}).ajoutes, 6);
    } else {
        for (qint32 dossard : arrivee)
            base.db.exec("INSERT INTO tResultat (noengagement, nocourse, performancen) VALUES (?, ?, ?)",
                         {engagement(dossard), r.course, 1000 - dossard});
        rules::CalculerPlace(base.db, c);
    }
    base.db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES (?, ?, "
                 "'DNF', 0, 9999991)",
                 {engagement(107), r.course});
    if (facon == "calcul")
        rules::CalculerPlace(base.db, c);
    QCOMPARE(firstColumn(base.db, "SELECT DISTINCT place FROM tResultat ORDER BY place"),
             (QStringList{"1", "9999991"}));
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(firstColumn(base.db, "SELECT placecumul FROM tResultatEquipe WHERE nofiltre IS NULL ORDER BY nomequipe"),
             (QStringList{"3", "3"}));
    // The laps typed for the teams (the team results grid's points column).
    base.db.exec("UPDATE tResultatEquipe SET placecumul = CASE nomequipe WHEN 'A' THEN '9' ELSE '12' END, "
                 "placecumuln = CASE nomequipe WHEN 'A' THEN 9 ELSE 12 END WHERE nocourse = ?",
                 {r.course});
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), QString("B 1 12; A 2 9"));
}

// In an adapted youth event only a result typed for a team stays as its
// total: neither the sums of the places the race had before it became one,
// nor the mark of a team once incomplete.
void TestClassementEquipe::adaptedYouthTotalsThatWereNotTyped()
{
    teamtest::Race r(base);
    r.create({{"nbathleteind", 3}, {"nbathleteeq", 3}});
    r.addAll("A:M:1;A:M:2;A:M:3;B:M:4;B:M:5;B:M:6");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), QString("A 1 6; B 2 15"));
    // Saved as an adapted youth event, as the race page does.
    base.db.exec("UPDATE tCourse SET epadaptejeune = -1 WHERE nocourse = ?", {r.course});
    rules::UpdatePlaceForEpAdapteJeune(base.db, r.course);
    rules::UpdatePlaceForEpAdapteJeune(base.db, r.course, false);
    QCOMPARE(firstColumn(base.db, "SELECT placecumul FROM tResultatEquipe WHERE nofiltre IS NULL ORDER BY nomequipe"),
             (QStringList{"3", "3"}));

    // A team of two finishers, then its third.
    r.add({.team = "C", .place = 1});
    r.add({.team = "C", .place = 1});
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(base.db.scalar("SELECT placecumul FROM tResultatEquipe WHERE nomequipe = 'C'").toString(), QString("Nc"));
    r.add({.team = "C", .place = 1});
    base.db.exec("UPDATE tResultatEquipe SET placecumul = '12', placecumuln = 12 WHERE nomequipe = 'B'");
    rules::ClasserEquipes(base.db, r.course);
    QCOMPARE(r.summary(), QString("B 1 12; A 2 3; C 3 3"));
}

// The laps of the teams typed one after the other on the team results grid:
// the laps typed in a row, then a click on the next team's cell. Each row
// written ranks the teams again; the cursor stays on the team clicked, so
// that what is typed next is that team's.
void TestClassementEquipe::adaptedYouthLapsTypedTeamAfterTeam()
{
    teamtest::Race r(base);
    r.create({{"epadaptejeune", -1}, {"nbathleteind", 2}, {"nbathleteeq", 2}});
    r.addAll("A:M:1;A:M:1;B:M:1;B:M:1;C:M:1;C:M:1");
    PageEquipesCourse p(base, r);
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    p.calculPlace();
    grid::GridModel *grid = p.page->modele();
    QVERIFY(grid);
    grid::ui::GridView &view = *p.page->grille();
    const int tours = grid->column("placecumul");
    const auto ligne = [&](const QString &equipe) {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->value(row, "nomequipe").toString() == equipe)
                return row;
        return -1;
    };
    const auto cliquer = [&](const QString &equipe) {
        const QRect cellule = view.visualRect(grid->index(ligne(equipe), tours));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellule.center());
    };
    cliquer("A");
    taperCellule(view, tours, "9");
    // The grid shown again once the write is over (a queued call).
    const auto apresEcriture = [] { QCoreApplication::processEvents(); };
    cliquer("B");
    apresEcriture();
    QCOMPARE(p.classement(), QString("A:1 B:2 C:3"));
    QCOMPARE(view.currentRow(), ligne("B"));
    taperCellule(view, tours, "12");
    cliquer("C");
    apresEcriture();
    QCOMPARE(p.classement(), QString("B:1 A:2 C:3"));
    QCOMPARE(view.currentRow(), ligne("C"));
    taperCellule(view, tours, "10.5");
    QVERIFY(view.leaveRow());
    apresEcriture();
    QCOMPARE(p.classement(), QString("B:1 C:2 A:3"));
    QCOMPARE(firstColumn(base.db, "SELECT nomequipe || ' ' || placecumul FROM tResultatEquipe WHERE nofiltre IS NULL "
                                  "ORDER BY nomequipe"),
             (QStringList{"A 9", "B 12", "C 10,5"}));
}

void TestClassementEquipe::placesAndPodiumsGoTogether_data()
{
    QTest::addColumn<bool>("failing"); // the podiums cannot be deleted
    QTest::addColumn<QString>("ranking");
    QTest::addColumn<int>("podiums");
    QTest::newRow("written") << false << "B:1 A:2" << 0;
    QTest::newRow("podiums refused") << true << "A:1 B:2" << 2;
}

// "Calcul place" of a race's team results ranks the teams and deletes the
// race's team podiums in one write: when the podiums cannot go, no place
// changes either.
void TestClassementEquipe::placesAndPodiumsGoTogether()
{
    QFETCH(bool, failing);
    QFETCH(QString, ranking);
    QFETCH(int, podiums);
    teamtest::Race r(base);
    deuxEquipesDeDeux(r);
    PageEquipesCourse p(base, r);
    p.calculPlace();
    QCOMPARE(p.classement(), QString("A:1 B:2"));
    podiumsDesEquipes(base, r, 0);
    // B's runners now come first.
    base.db.exec("UPDATE tResultat SET place = 5 - place, performancen = (5 - place) * 100 WHERE nocourse = ?",
                 {r.course});
    if (failing)
        base.db.exec("CREATE TRIGGER refus BEFORE DELETE ON tPodium BEGIN SELECT RAISE(ABORT, 'podium gardé'); END");
    base.ui.messages.clear();
    p.calculPlace();
    QCOMPARE(p.classement(), ranking);
    QCOMPARE(base.count("SELECT count(*) FROM tPodium"), podiums);
    QCOMPARE(base.ui.messages.size() + base.ui.errorDialogs.size(), failing ? 1 : 0);
}

void TestClassementEquipe::pageRankingFollowsTheRealTimeMode_data()
{
    QTest::addColumn<bool>("realTime");
    QTest::addColumn<QString>("ranking");
    QTest::newRow("performances") << false << "A:1 B:2";
    QTest::newRow("official times") << true << "B:1 A:2";
}

// "Calcul place" of the page ranks on the times the workstation ranks on,
// as "Calcul qualif." and the results import do.
void TestClassementEquipe::pageRankingFollowsTheRealTimeMode()
{
    QFETCH(bool, realTime);
    QFETCH(QString, ranking);
    teamtest::Race r(base);
    r.create({{"classementpt", "T"}});
    // A's runners arrive first, B's have the better official times.
    r.addAll("A:M:1:0:T3000;A:M:2:0:T3100;A:M:3:0:T3200;B:M:4:0:T2900;B:M:5:0:T3000;B:M:6:0:T3050");
    PageEquipesCourse p(base, r, realTime);
    p.calculPlace();
    QCOMPARE(p.classement(), ranking);
    QCOMPARE(base.count("SELECT performancecumuln FROM tResultatEquipe WHERE nomequipe = 'B' AND nofiltre IS NULL"),
             realTime ? 12950 : 1500);
}

QTEST_MAIN(TestClassementEquipe)
#include "tst_classementequipe.moc"
