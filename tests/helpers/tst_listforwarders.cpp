/*
 * Checks the helpers that fill lists and look up values in the reference tables, with codes and
 * names that hold quotes and percent signs. The list tests build their own Fixture, fill it
 * through clubs() and compare the texts of the returned PickList in order; clubList and
 * indexInList run once for each row their _data method adds. indexInList needs no database, since
 * it searches a PickList it fills itself, and eventMask inserts the event it reads. Text that
 * looks like SQL must match nothing.
 */
#include "reference/RefFixture.h"

#include "reference/AthleteLookup.h"
#include "reference/Clubs.h"

#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// Adds two leagues, one department in each, and four clubs. The clubs are given no department of
// their own; their numbers start with its code, as 0'1001 does with 0'1. Club 002001 is there so
// that a prefix of 002% read as a wildcard would bring back one club too many.
void clubs(Database &db)
{
    db.exec("INSERT INTO tLigue VALUES (?,?,?)", {"L'A", "Ligue d'Azur", "I1"});
    db.exec("INSERT INTO tLigue VALUES (?,?,?)", {"L%B", "Ligue B", "I2"});
    db.exec("INSERT INTO tDept VALUES (?,?,?)", {"0'1", "Apostrophe", "L'A"});
    db.exec("INSERT INTO tDept VALUES (?,?,?)", {"002", "Deux", "L%B"});
    const QString sql = "INSERT INTO tClub (NoClub, NomClub, NoClubMaitre, NoLigue) VALUES (?,?,?,?)";
    db.exec(sql, {"0'1001", "Club d'en haut", QVariant(), "L'A"});
    // The only club that names a master, so the one a masters-only list has to drop.
    db.exec(sql, {"0'1002", "Section \"bas\"", "0'1001", "L'A"});
    db.exec(sql, {"002%01", "Cent pour cent", QVariant(), "L%B"});
    db.exec(sql, {"002001", "Autre", QVariant(), "L%B"});
}
} // namespace

class TestListForwarders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsOnTheWorkingDatabase();
    void clubList_data();
    void clubList();
    void indexInList_data();
    void indexInList();
    void eventMask();
};

void TestListForwarders::listsOnTheWorkingDatabase()
{
    Fixture f(false);
    clubs(f.db);
    PickList combo = reference::RemplirListeLigue(f.db, true, true);
    QCOMPARE(combo.texts(), (QStringList{"", "L'A - Ligue d'Azur", "L%B - Ligue B"}));
    // The longest text is counted in characters: L'A, the separator and Ligue d'Azur give 3 + 3 +
    // 12 = 18, against 13 for the other league.
    QCOMPARE(combo.longueurMax(), 18);
    combo = reference::RemplirListeDepartement(f.db, "L'A", false);
    QCOMPARE(combo.texts(), QStringList{"0'1"});
    QCOMPARE(combo.longueurMax(), 3);
    // A quote or a wildcard in a value is matched as typed, not as SQL.
    combo = reference::RemplirListeDepartement(f.db, "L' OR ''='", false);
    QVERIFY(combo.isEmpty());
}

void TestListForwarders::clubList_data()
{
    QTest::addColumn<QString>("league");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("masters");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("league with a quote") << "L'A"
                                         << ""
                                         << "" << false
                                         << QStringList{"0'1001 - Club d'en haut", "0'1002 - Section \"bas\""};
    QTest::newRow("department with a quote, masters") << ""
                                                      << "0'1"
                                                      << "" << true << QStringList{"0'1001 - Club d'en haut"};
    // League L%B alone would give the two 002 clubs, and both filters together would give none, so
    // this result shows that the department replaces the league.
    QTest::newRow("department wins over league")
        << "L%B"
        << "0'1"
        << "" << false << QStringList{"0'1001 - Club d'en haut", "0'1002 - Section \"bas\""};
    QTest::newRow("prefix with a wildcard") << ""
                                            << ""
                                            << "002%" << false << QStringList{"002%01 - Cent pour cent"};
    QTest::newRow("prefix with a quote") << ""
                                         << ""
                                         << "0'10" << false
                                         << QStringList{"0'1001 - Club d'en haut", "0'1002 - Section \"bas\""};
    // No club has this text as its league, so the list is empty; spliced into the query it would
    // lift the filter instead.
    QTest::newRow("injection attempt") << "' OR 1=1 --"
                                       << ""
                                       << "" << false << QStringList{};
}

void TestListForwarders::clubList()
{
    QFETCH(QString, league);
    QFETCH(QString, dept);
    QFETCH(QString, prefix);
    QFETCH(bool, masters);
    QFETCH(QStringList, texts);
    Fixture f(false);
    clubs(f.db);
    const PickList combo = reference::RemplirListeClub(f.db, {.maitresSeuls = masters,
                                                              .avecNumeros = true,
                                                              .avecNoms = true,
                                                              .noLigue = league,
                                                              .noDept = dept,
                                                              .prefixeNoClub = prefix});
    QCOMPARE(combo.texts(), texts);
}

void TestListForwarders::indexInList_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("byData");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("index");
    // Two entries start with 750, at 1 and 2, and the first one is returned.
    QTest::newRow("first three characters") << QVariant("750") << false << 3 << 1;
    QTest::newRow("whole text, case ignored") << QVariant("abcde") << false << 0 << 3;
    QTest::newRow("whole text needs all of it") << QVariant("750") << false << 0 << -1;
    // A non-zero n never compares the text less its last n characters.
    QTest::newRow("not all but the last n") << QVariant("AB") << false << 3 << -1;
    QTest::newRow("by data, n ignored") << QVariant(30) << true << 3 << 2;
    QTest::newRow("by data, none") << QVariant(99) << true << 0 << -1;
}

void TestListForwarders::indexInList()
{
    QFETCH(QVariant, value);
    QFETCH(bool, byData);
    QFETCH(int, n);
    QFETCH(int, index);
    PickList combo;
    combo.addText("7490 Nord", 10);
    combo.addText("75012 Paris", 20);
    combo.addText("7501 Paris", 30);
    combo.addText("ABCDE", 40);
    // No match comes back as an empty optional, which value_or turns into the -1 used in the
    // table, a value no index can have.
    QCOMPARE(reference::RechercherIndexListe(combo, value, byData, n).value_or(-1), index);
}

void TestListForwarders::eventMask()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, FormatPerf) VALUES (?,?,?)", {"1'0", "Cote", "xxhxx'xx''"});
    QCOMPARE(reference::GetFormatPerfEpreuve(f.db, "1'0"), QString("xxhxx'xx''"));
    QCOMPARE(reference::GetFormatPerfEpreuve(f.db, "999"), QString(""));
    // Read as SQL this would be true for the stored event and return its mask; as a code it
    // matches nothing, and an unknown code gives an empty text.
    QCOMPARE(reference::GetFormatPerfEpreuve(f.db, "' OR ''='"), QString(""));
}

QTEST_MAIN(TestListForwarders)
#include "tst_listforwarders.moc"
