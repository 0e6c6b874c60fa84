/*
 * Checks the club functions on small databases: the next free club number, the printed label, an
 * athlete's real club, the switch to a master club and back, and the league, department and club
 * lists. Tests that need tables build their own Fixture, fill it with plain SQL or the insert
 * helpers below, call the function and compare the rows or list that come back. No rows are
 * shared, so the tests can run in any order. Where a test drops a table to force a database error,
 * it does so last, because nothing could read that table afterwards.
 */
#include "RefFixture.h"
#include "testsupport/DatabaseRows.h"

#include "database/upgrade/ClubLabels.h"
#include "reference/Clubs.h"
#include "testsupport/Failures.h"

#include <QSet>
#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// A default maitre is stored as NULL, while QString("") or QString(" ") stores a blank text. The
// tests use all of these, since a blank master has to count as no master.
void club(Database &db, const QString &no, const QString &nom, const QVariant &maitre = {}, const QString &sigle = {},
          const QString &ligue = "IDF")
{
    db.exec("INSERT INTO tClub (NoClub, NomClub, NoClubMaitre, SigleClub, NoLigue) VALUES (?,?,?,?,?)",
            {no, nom, maitre, sigle, ligue});
}
// NoAthlete is left to the database. The tests sort by it, so their expected lists rely on it
// rising in the order of insertion.
void athlete(Database &db, int compet, const QVariant &club, const QVariant &reel = {}, const QVariant &licence = {})
{
    db.exec("INSERT INTO tAthlete (NoCompetition, NoClub, NoClubReel, NoLicence) VALUES (?,?,?,?)",
            {compet, club, reel, licence});
}
// A NULL comes back as the text "<null>", which lets an expected list tell it from an empty
// string.
QStringList column(Database &db, const QString &sql)
{
    return test::firstColumn(db, sql);
}
} // namespace

class TestClubs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freeNumbers_data();
    void freeNumbers();
    void freeNumberInTheClubTable();
    void printLabel_data();
    void printLabel();
    void recomputesEveryLabel();
    void realClubOfAthletes();
    void switchToMasterClubAndBack();
    void clubOrMasterClub();
    void leagueLookups();
    void departmentAndLeagueLists();
    void clubList_data();
    void clubList();
};

void TestClubs::freeNumbers_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("number");
    QStringList full;
    // Fills 07501A to 07599A, so that no number is left under the letter A; i = 7 gives 07507A
    // through the two-digit zero padding.
    for (int i = 1; i <= 99; ++i)
        full << QString("075%1A").arg(i, 2, 10, QChar('0'));
    QTest::newRow("empty table") << QStringList() << "075"
                                 << "00A"
                                 << "07501A";
    // With 01A to 99A taken, the count restarts at 01 and the letter moves on to B.
    QTest::newRow("first letter full") << full << "075"
                                       << "00A"
                                       << "07501B";
    // Three blanks take the place of the department, which keeps the number six characters long.
    QTest::newRow("no department") << QStringList() << "   "
                                   << "00A"
                                   << "   01A";
    QTest::newRow("gap reused") << QStringList{"07501A", "07503A"} << "075"
                                << "00A"
                                << "07502A";
    // The start is the number before the first one tried: 05A gives 06A, even though 01A to 05A
    // are free.
    QTest::newRow("goes on from a counter") << QStringList() << "075"
                                            << "05A"
                                            << "07506A";
    // 98Z makes 99Z the first try, and it is taken. The count restarts at 01 and the letter moves
    // to the next character code, which after Z is the bracket.
    QTest::newRow("after 99Z") << QStringList{"07599Z"} << "075"
                               << "98Z"
                               << "07501[";
    QTest::newRow("other prefixes ignored") << QStringList{"09201A"} << "075"
                                            << "00A"
                                            << "07501A";
}

void TestClubs::freeNumbers()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, prefix);
    QFETCH(QString, start);
    QFETCH(QString, number);
    // The lookup is asked for whole numbers, prefix included, so the set holds them in that form.
    const QSet<QString> set(taken.begin(), taken.end());
    QCOMPARE(reference::GetNoClubLibre([&set](const QString &n) { return set.contains(n); }, prefix, start), number);
}

void TestClubs::freeNumberInTheClubTable()
{
    Fixture f(false);
    club(f.db, "07501A", "Un");
    club(f.db, "07502a", "Deux"); // numbers compare without regard to case
    club(f.db, "075012", "Fédéral");
    // 07501A is taken and 07502A is matched by 07502a, which leaves 07503A. The number 075012 ends
    // in a digit and does not block 07501A or 07502A.
    QCOMPARE(reference::GetNoClubLibre(f.db, "075"), QString("07503A"));
}

void TestClubs::printLabel_data()
{
    QTest::addColumn<bool>("master");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sigle");
    QTest::addColumn<QString>("label");
    // A master club is labelled by its trimmed name alone; the sigle passed with it is ignored.
    QTest::newRow("master, blanks trimmed") << true << "  AC Paris  "
                                            << "ACP"
                                            << "AC Paris";
    QTest::newRow("sub-section") << false << "Section Cross"
                                 << " AC "
                                 << "AC - Section Cross";
    // The separator stays when the sigle is empty, so the label begins with a blank.
    QTest::newRow("sub-section, no sigle") << false << "Section Cross"
                                           << ""
                                           << " - Section Cross";
    // The limit covers the whole label: "AC - " takes 5 characters, which leaves 38 of the 50
    // letters.
    QTest::newRow("cut to 43") << false << QString(50, 'n') << "AC"
                               << "AC - " + QString(38, 'n');
    QTest::newRow("master cut to 43") << true << QString(50, 'n') << "" << QString(43, 'n');
}

void TestClubs::printLabel()
{
    QFETCH(bool, master);
    QFETCH(QString, name);
    QFETCH(QString, sigle);
    QFETCH(QString, label);
    QCOMPARE(reference::GetLibImpClubMSL(master, name, sigle), label);
}

void TestClubs::recomputesEveryLabel()
{
    Fixture f(false);
    club(f.db, "075001", " Athlétic Club ", {}, "ACP");
    club(f.db, "075002", "Section Cross", "075001", "SC");
    club(f.db, "075003", "Orpheline", "099999"); // master missing from tClub
    club(f.db, "075004", "Blanc", QString(" ")); // a blank master names none
    upgrade::MajLibelleClubMaitre(f.db);
    // The prefix is the master's sigle, not the club's own: 075002 has SC but is printed with ACP.
    // A master that cannot be found still makes the club a sub-section, with nothing before the
    // dash.
    QCOMPARE(column(f.db, "SELECT LibImpClubMSL FROM tClub ORDER BY NoClub"),
             (QStringList{"Athlétic Club", "ACP - Section Cross", " - Orpheline", "Blanc"}));
    QVERIFY(f.ui.messages.isEmpty());

    // Without the table the statement must fail, and the failure has to reach the caller as
    // kDatabaseErrorNumber.
    f.db.exec("DROP TABLE tClub");
    QCOMPARE(test::numeroErreur([&] { upgrade::MajLibelleClubMaitre(f.db); }), kDatabaseErrorNumber);
}

void TestClubs::realClubOfAthletes()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tLicencie (NoLicence, NoClub) VALUES ('L1','075001'),('L2',NULL)");
    athlete(f.db, 1, "075009", {}, "L1");       // licence found: its club
    athlete(f.db, 1, "075009", {}, "L9");       // licence unknown: own club
    athlete(f.db, 1, "075009", {});             // no licence: own club
    athlete(f.db, 1, {}, {});                   // nothing: stays without
    athlete(f.db, 1, "075009", "092001", "L1"); // never overwritten
    athlete(f.db, 1, "075009", {}, "L2");       // licence without club
    athlete(f.db, 2, "075009", {}, "L1");       // other competition
    reference::MajNoClubReel(f.db, 1);
    // The sixth value is NULL because licence L2 exists: its missing club is taken as it is,
    // without falling back on 075009. The seventh is NULL because competition 2 was not asked for.
    QCOMPARE(column(f.db, "SELECT NoClubReel FROM tAthlete ORDER BY NoAthlete"),
             (QStringList{"075001", "075009", "075009", "<null>", "092001", "<null>", "<null>"}));
}

void TestClubs::switchToMasterClubAndBack()
{
    Fixture f(false);
    club(f.db, "075001", "Maître");
    club(f.db, "075002", "Section", "075001");
    club(f.db, "075003", "Blanc", QString(""));
    athlete(f.db, 1, "075002", "075002"); // sub-section
    athlete(f.db, 1, "075001", "075001"); // master club
    athlete(f.db, 1, "099999", "099999"); // club missing from tClub
    athlete(f.db, 1, {}, {});             // no club
    athlete(f.db, 1, "075003", {});       // blank master, no real club
    athlete(f.db, 2, "075002", "075002"); // other competition
    const QString sql = "SELECT NoClub FROM tAthlete ORDER BY NoAthlete";
    reference::RemplacerClubParClubMaitre(f.db, true, 1);
    // Only the first athlete moves, from 075002 to its master 075001. A club without a master, an
    // unknown club, a missing club and a blank master leave NoClub as it was.
    const QStringList master = {"075001", "075001", "099999", "<null>", "075003", "075002"};
    QCOMPARE(column(f.db, sql), master);
    reference::RemplacerClubParClubMaitre(f.db, true, 1); // a second run changes nothing
    QCOMPARE(column(f.db, sql), master);
    reference::RemplacerClubParClubMaitre(f.db, false, 1);
    // The way back restores NoClub from NoClubReel. The fifth athlete has no real club, so it
    // keeps 075003 instead of being emptied.
    QCOMPARE(column(f.db, sql), (QStringList{"075002", "075001", "099999", "<null>", "075003", "075002"}));

    f.db.exec("DROP TABLE tClub");
    QCOMPARE(test::numeroErreur([&] { reference::RemplacerClubParClubMaitre(f.db, true, 1); }), kDatabaseErrorNumber);
}

void TestClubs::clubOrMasterClub()
{
    Fixture f(false);
    club(f.db, "075001", "Maître");
    club(f.db, "075002", "Section", "075001");
    club(f.db, "075003", "Orpheline", "099999");
    QCOMPARE(reference::GetClub(f.db, "075002", true)->nomClub, QString("Section"));
    QCOMPARE(reference::GetClub(f.db, "075002", false)->nomClub, QString("Maître"));
    QCOMPARE(reference::GetClub(f.db, "075001", false)->noClub, QString("075001")); // a master club yields itself
    QCOMPARE(reference::GetClub(f.db, "075003", false)->noClub, QString("075003")); // master missing: the club itself
    QVERIFY(!reference::GetClub(f.db, "999999", false));
    // The quotes are part of the value looked up, so it is compared as one odd number and matches
    // no club.
    QVERIFY(!reference::GetClub(f.db, "x' OR '1'='1", true));
}

void TestClubs::leagueLookups()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tLigue VALUES ('IDF','Ile de France','I1')");
    f.db.exec("INSERT INTO tDept VALUES ('075','Paris','IDF')");
    QCOMPARE(reference::GetLigueDepartement(f.db, "075"), std::optional<QString>("IDF"));
    QVERIFY(!reference::GetLigueDepartement(f.db, "976"));
    // The league code is found without regard to case.
    QVERIFY(reference::IsLigueExiste(f.db, "idf"));
    QVERIFY(!reference::IsLigueExiste(f.db, "BRE"));
    f.db.exec("DROP TABLE tLigue");
    QCOMPARE(test::numeroErreur([&] { reference::IsLigueExiste(f.db, "IDF"); }), kDatabaseErrorNumber);
}

void TestClubs::departmentAndLeagueLists()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tLigue VALUES ('PDL','Pays de la Loire','I2'),('IDF','Ile de France','I1')");
    f.db.exec(
        "INSERT INTO tDept VALUES ('092','Hauts-de-Seine','IDF'),('075','Paris','IDF'),('044','Loire-Atl.','PDL')");
    PickList combo = reference::RemplirListeLigue(f.db, true, false);
    QCOMPARE(combo.texts(), (QStringList{"PDL - Pays de la Loire", "IDF - Ile de France"})); // table order
    // "PDL - Pays de la Loire" is the longest text: 3 + 3 + 16 = 22 characters.
    QCOMPARE(combo.longueurMax(), 22);
    combo = reference::RemplirListeLigue(f.db, false, true);
    // The last argument puts an empty entry first; without the names each league is just its code.
    QCOMPARE(combo.texts(), (QStringList{"", "PDL", "IDF"}));
    QCOMPARE(combo.longueurMax(), 3);

    PickList lv = reference::RemplirListeDepartement(f.db, "IDF", false, PickListKind::ListView);
    QVERIFY(lv.isListView());
    // Departments come back sorted by number, although 092 was inserted before 075.
    QCOMPARE(lv.texts(), (QStringList{"075", "092"}));
    QCOMPARE(lv[0].key, QString());
    QCOMPARE(lv.longueurMax(), 3);
    // An empty league means no filter, so 044 of the other league is listed too.
    lv = reference::RemplirListeDepartement(f.db, "", true, PickListKind::ListView);
    QCOMPARE(lv.texts(), (QStringList{"", "044", "075", "092"}));
}

void TestClubs::clubList_data()
{
    QTest::addColumn<bool>("masters");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<QString>("league");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<bool>("names");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("max");
    // 075001 and 075002 belong to IDF and are listed although the league asked for is PDL. The
    // order is by name, and 19 is the length of "0750_1 - Underscore" (6 + 3 + 10).
    QTest::newRow("department wins over league")
        << false << true << "PDL"
        << "075" << true << ""
        << QStringList{"075002 - Alpha", "07500% - Percent", "0750_1 - Underscore", "075001 - Zeta"} << 19;
    QTest::newRow("league") << false << true << "PDL"
                            << "" << false << "" << QStringList{"044001", "07500%", "0750_1"} << 6;
    // Alpha is left out because it is the only club below with a master.
    QTest::newRow("masters only, names") << true << false << ""
                                         << "" << true << "" << QStringList{"Beta", "Percent", "Underscore", "Zeta"}
                                         << 10;
    // The four clubs of 075 still give one entry each, with an empty text.
    QTest::newRow("neither shown") << false << false << ""
                                   << "075" << false << "" << QStringList{"", "", "", ""} << 0;
    // As a LIKE wildcard, % would also bring 075001 and 075002.
    QTest::newRow("prefix with % is literal") << false << true << ""
                                              << "" << false << "07500%" << QStringList{"07500%"} << 6;
    // As a wildcard, _ would match 075001, 075002 and 07500% as well.
    QTest::newRow("prefix with _ is literal") << false << true << ""
                                              << "" << false << "0750_" << QStringList{"0750_1"} << 6;
    QTest::newRow("prefix with apostrophe") << false << true << ""
                                            << "" << false << "07'" << QStringList() << 0;
}

void TestClubs::clubList()
{
    QFETCH(bool, masters);
    QFETCH(bool, numbers);
    QFETCH(QString, league);
    QFETCH(QString, dept);
    QFETCH(bool, names);
    QFETCH(QString, prefix);
    QFETCH(QStringList, items);
    QFETCH(int, max);
    Fixture f(false);
    club(f.db, "075001", "Zeta", {}, "", "IDF");
    club(f.db, "075002", "Alpha", "075001", "", "IDF");
    club(f.db, "044001", "Beta", {}, "", "PDL");
    club(f.db, "07500%", "Percent", {}, "", "PDL");
    club(f.db, "0750_1", "Underscore", {}, "", "PDL");
    // Designated initialisers must follow the order in which the members are declared.
    const PickList combo = reference::RemplirListeClub(f.db, {.maitresSeuls = masters,
                                                              .avecNumeros = numbers,
                                                              .avecNoms = names,
                                                              .noLigue = league,
                                                              .noDept = dept,
                                                              .prefixeNoClub = prefix});
    QCOMPARE(combo.texts(), items);
    QCOMPARE(combo.longueurMax(), max);
}

// Runs on a QCoreApplication, so a test that builds a widget cannot be added under this macro. The
// moc file is included here because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestClubs)
#include "tst_clubs.moc"
