/*
 * Checks how a performance is turned into a level: the category mapping, the choice between two
 * threshold grids by date, the search for the grid row, and the comparison with its thresholds.
 * initTestCase builds both grids and a small event table in a temporary database, and the later
 * tests read the rows it stored. Most expected values follow from one arithmetic series of
 * thresholds, so a change to that series or to the order of the levels shifts many results. The
 * same grids are read through three entry points, the full calculation, the raw threshold lookup
 * and the level of a result, whose answers differ in some edge cases.
 */
#include "platform/Error.h"
#include "records/NiveauPerformance.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::records;

namespace
{
// The order matters twice: it gives the column order of both grids and the position of each
// threshold in the lists passed to addRow. The index also enters the expected numbers, with IA at
// 0, N2 at 3, IR4 at 9 and D8 at 23.
const QStringList kLevels = {"IA", "IB", "N1", "N2", "N3", "N4", "IR1", "IR2", "IR3", "IR4", "R1", "R2",
                             "R3", "R4", "R5", "R6", "D1", "D2", "D3",  "D4",  "D5",  "D6",  "D7", "D8"};
// The two dates are neighbouring days on either side of the change of grid, so a comparison that
// is off by one day fails gridChosenByDate.
const QDate k2010(2010, 1, 1);
const QDate k2009(2009, 12, 31);
} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, and calls a
// slot named with _data first to fill the table of its test. The tests share one database, so a
// row added by one of them stays there for those that follow.
class TestNiveau : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void categoryMapping_data();
    void categoryMapping();
    void levelOfATime_data();
    void levelOfATime();
    void categoryPiecesOfTheGrid();
    void overlappingRowsInTableOrder_data();
    void overlappingRowsInTableOrder();
    void manualTiming();
    void gridChosenByDate();
    void oldGridCategoryLetter_data();
    void oldGridCategoryLetter();
    void quotesAreFoundLiterally();
    void rawThreshold();
    void levelOfAResult_data();
    void levelOfAResult();
    void levelOfAResultEdges();
    void missingGrids();

private:
    void addRow(const QString &table, const QString &code, const QString &sexe, const QString &categ,
                const QString &chrono, const QList<QVariant> &thresholds);
    // Declared before m_db so that the database is destroyed first, while the directory holding
    // its file still exists.
    QTemporaryDir m_dir;
    Database m_db;
};

// Inserts one grid row by position, so the values must follow the column order set in
// initTestCase. A list shorter than kLevels is padded: value(i) past its end gives an invalid
// QVariant, stored as NULL. With {800, 780, 760} only IA, IB and N1 are filled and the 21 other
// levels stay NULL.
void TestNiveau::addRow(const QString &table, const QString &code, const QString &sexe, const QString &categ,
                        const QString &chrono, const QList<QVariant> &thresholds)
{
    QVariantList params{code, sexe, categ, chrono};
    for (int i = 0; i < kLevels.size(); ++i)
        params << thresholds.value(i);
    QStringList marks;
    // One mark for each value: 4 descriptive columns and 24 levels make 28.
    for (int i = 0; i < params.size(); ++i)
        marks << "?";
    // The table name is put into the text because SQL cannot bind an identifier; the values are
    // bound, which lets a code such as O'K be stored as it is.
    m_db.exec(QString("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')), params);
}

void TestNiveau::initTestCase()
{
    m_db.open(m_dir.filePath("n.db"), true);
    // NOCASE makes comparisons on these three columns ignore ASCII case; Chrono keeps the default,
    // exact comparison.
    QStringList columns = {"CodeAppel TEXT COLLATE NOCASE", "Sexe TEXT COLLATE NOCASE", "CategAut TEXT COLLATE NOCASE",
                           "Chrono TEXT"};
    for (const QString &l : kLevels)
        columns << l + " INTEGER";
    for (const QString &table : {QString("tNiveau2010"), QString("tNiveau")})
        m_db.exec(QString("CREATE TABLE %1 (%2)").arg(table, columns.join(", ")));
    m_db.exec("CREATE TABLE tEpreuve (CodeAppel TEXT COLLATE NOCASE, FormatPerf TEXT)");
    // Each doubled quote in the SQL literal stands for one, so the stored mask is xx''x. It holds
    // the ''x that manualTiming relies on, while the mask of event 400 does not.
    m_db.exec("INSERT INTO tEpreuve VALUES ('110', 'xx''''x')");
    m_db.exec("INSERT INTO tEpreuve VALUES ('400', 'xxm')");

    // 10 km road, men: thresholds in hundredths, IA best.
    QList<QVariant> road;
    // Gives IA 170000, IB 180000, N1 190000, N2 200000 and so on up to D8 at 170000 + 23 * 10000 =
    // 400000.
    for (int i = 0; i < kLevels.size(); ++i)
        road << 170000 + i * 10000;
    addRow("tNiveau2010", "261", "M", "SEESV1", "E", road);
    // Women: IA and IB missing.
    QList<QVariant> women = road;
    women[0] = QVariant();
    women[1] = QVariant();
    addRow("tNiveau2010", "261", "F", "SE", "E", women);
    // A row that holds "EV" only across pieces ("SE" + "V1"): no match for EV.
    addRow("tNiveau2010", "262", "M", "SEV1", "E", road);
    // Only IA is filled, and the lower-case "ev" also checks that a piece is matched without
    // regard to case.
    addRow("tNiveau2010", "262", "M", "XXev", "E", QList<QVariant>{1000});
    // Jump (order D): larger is better.
    addRow("tNiveau2010", "400", "M", "SE", "E", QList<QVariant>{800, 780, 760});
    // Manual timing row of an event whose mask holds ''x.
    addRow("tNiveau2010", "110", "M", "SE", "M", QList<QVariant>{1050, 1100, 1150, 1200});
    // Old grid: one letter per category.
    addRow("tNiveau", "261", "M", "SEV", "E", QList<QVariant>{QVariant(), 200000});
    addRow("tNiveau", "261", "F", "ES", "E", QList<QVariant>{300000});
    addRow("tNiveau", "262", "M", "JC", "E", QList<QVariant>{5});
    // The quote in the code is the point of this row; its single threshold, 5, is met by equality
    // in quotesAreFoundLiterally.
    addRow("tNiveau2010", "O'K", "M", "SE", "E", QList<QVariant>{5});
}

// An M or F followed by a digit is a master category: the 2010 grid keeps the digit, the older one
// reads V. Other codes, the empty one included, come back unchanged in both cases.
void TestNiveau::categoryMapping_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("for2010");
    QTest::addColumn<QString>("before2010");
    QTest::newRow("M1") << "M1"
                        << "1"
                        << "V";
    QTest::newRow("f2") << "f2"
                        << "2"
                        << "V";
    QTest::newRow("SE") << "SE"
                        << "SE"
                        << "SE";
    QTest::newRow("V1") << "V1"
                        << "V1"
                        << "V1";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestNiveau::categoryMapping()
{
    QFETCH(QString, category);
    QTEST(records::CategorieNiveau(category, true), "for2010");
    QTEST(records::CategorieNiveau(category, false), "before2010");
}

// For order C the level is the first one whose threshold is not below the performance; for order
// D, the first whose threshold is not above it. The "row" column tells apart a grid row that was
// not found and a row found whose thresholds are all missed: both give a Null level.
void TestNiveau::levelOfATime_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("perf");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("categorySex");
    QTest::addColumn<bool>("row");
    QTest::addColumn<QVariant>("level");
    QTest::newRow("better than IA") << "261" << 150000 << "C"
                                    << "SEM" << true << QVariant("IA");
    QTest::newRow("equal to N2") << "261" << 200000 << "C"
                                 << "SEM" << true << QVariant("N2");
    // 195000 is over the 190000 of N1 and within the 200000 of N2, so the level is the next one
    // down, not the nearest.
    QTest::newRow("between N1 and N2") << "261" << 195000 << "C"
                                       << "SEM" << true << QVariant("N2");
    QTest::newRow("D8 exactly") << "261" << 400000 << "C"
                                << "SEM" << true << QVariant("D8");
    QTest::newRow("worse than all") << "261" << 400001 << "C"
                                    << "SEM" << true << QVariant();
    // A NULL threshold is passed over, not read as 0 or as met: even a time of 100 gets N1, the
    // first level filled for women.
    QTest::newRow("no IA nor IB: at best N1") << "261" << 100 << "C"
                                              << "SEF" << true << QVariant("N1");
    QTest::newRow("distance: at least IA") << "400" << 812 << "D"
                                           << "SEM" << true << QVariant("IA");
    // 790 misses the 800 of IA and reaches the 780 of IB.
    QTest::newRow("distance: IB") << "400" << 790 << "D"
                                  << "SEM" << true << QVariant("IB");
    QTest::newRow("distance: none") << "400" << 700 << "D"
                                    << "SEM" << true << QVariant();
    // An order that is neither C nor D finds the row but gives no level.
    QTest::newRow("other order") << "261" << 150000 << "X"
                                 << "SEM" << true << QVariant();
    // "SEESV1" is cut into the pieces SE, ES and V1.
    QTest::newRow("category in the 3rd piece") << "261" << 150000 << "C"
                                               << "V1M" << true << QVariant("IA");
    QTest::newRow("piece, case ignored") << "261" << 150000 << "C"
                                         << "v1M" << true << QVariant("IA");
    QTest::newRow("sex alone: first row") << "261" << 150000 << "C"
                                          << "M" << true << QVariant("IA");
    QTest::newRow("no row for the sex") << "400" << 800 << "D"
                                        << "SEF" << false << QVariant();
    QTest::newRow("no row for the category") << "261" << 150000 << "C"
                                             << "CAM" << false << QVariant();
    QTest::newRow("no row for the event") << "999" << 150000 << "C"
                                          << "SEM" << false << QVariant();
}

void TestNiveau::levelOfATime()
{
    QFETCH(QString, code);
    QFETCH(int, perf);
    QFETCH(QString, order);
    QFETCH(QString, categorySex);
    const auto n = records::CalculNiveauPerformance(m_db, {code, perf, order, categorySex, k2010, true});
    QTEST(n.ligneTrouvee, "row");
    QTEST(n.niveau, "level");
}

void TestNiveau::categoryPiecesOfTheGrid()
{
    // "EV" only across the pieces of "SEV1": that row is passed over, the
    // next one ("XXev") holds it as a piece.
    const auto n = records::CalculNiveauPerformance(m_db, {"262", 500, "C", "EVM", k2010, true});
    QVERIFY(n.ligneTrouvee);
    QCOMPARE(n.niveau, QVariant("IA"));
    // "SV" is in neither row's pieces: SE and V1, then XX and ev.
    const auto none = records::CalculNiveauPerformance(m_db, {"262", 500, "C", "SVM", k2010, true});
    QVERIFY(!none.ligneTrouvee);
}

void TestNiveau::overlappingRowsInTableOrder_data()
{
    QTest::addColumn<QString>("categorySex");
    QTest::addColumn<QVariant>("level"); // IA: the first row, IB: the second, N1: the third
    QTest::newRow("SE: the first row that holds it") << "SEM" << QVariant("IA");
    QTest::newRow("ES: the second row") << "ESM" << QVariant("IB");
    QTest::newRow("V1: a piece of the first row") << "V1M" << QVariant("IA");
    QTest::newRow("1M: its first two characters") << "1M" << QVariant("N1");
    // With one letter before the sex, the two characters sought are "SM", which no row of this
    // event holds as a piece.
    QTest::newRow("S alone: no piece") << "SM" << QVariant();
}

// Rows of one event and sex whose categories overlap are read in the order of
// the table (not of their categories), and the category sought is the first
// two characters of the code.
void TestNiveau::overlappingRowsInTableOrder()
{
    QFETCH(QString, categorySex);
    QFETCH(QVariant, level);
    // This function runs once for each data row, so the guard keeps the three grid rows from being
    // inserted again. It also works when a single data row is run alone.
    if (m_db.scalar("SELECT COUNT(*) FROM tNiveau2010 WHERE CodeAppel = '263'").toInt() == 0) {
        addRow("tNiveau2010", "263", "M", "SEV1", "E", {1000});
        addRow("tNiveau2010", "263", "M", "ESSE", "E", {QVariant(), 1000});
        addRow("tNiveau2010", "263", "M", "1M2M", "E", {QVariant(), QVariant(), 1000});
    }
    const auto n = records::CalculNiveauPerformance(m_db, {"263", 500, "C", categorySex, k2010, true});
    // 500 is below every threshold filled here, so a row that is found must give a level, and the
    // validity of the expected level can stand for "row found".
    QCOMPARE(n.ligneTrouvee, level.isValid());
    QCOMPARE(n.niveau, level);
    // The raw threshold reads the table's first row too.
    if (categorySex == "SEM")
        QCOMPARE(records::GetNiveau(m_db, {"263", "SE", "M", k2010}, "IA"), QVariant(1000));
}

void TestNiveau::manualTiming()
{
    // 11000 compared as 1100 on a manual row of an event masked with ''x.
    auto n = records::CalculNiveauPerformance(m_db, {"110", 11000, "C", "SEM", k2010, false});
    // 1100 misses the 1050 of IA and equals the 1100 of IB.
    QCOMPARE(n.niveau, QVariant("IB"));
    n = records::CalculNiveauPerformance(m_db, {"110", 11000, "C", "SEM", k2010, true});
    // With the last argument true the time stays 11000, beyond 1200, the slowest threshold filled
    // in this row.
    QCOMPARE(n.niveau, QVariant());
    n = records::CalculNiveauPerformance(m_db, {"110", 1101, "C", "SEM", k2010, true});
    // Compared unreduced, 1101 is just over IB's 1100 and within N1's 1150.
    QCOMPARE(n.niveau, QVariant("N1"));
}

void TestNiveau::gridChosenByDate()
{
    // ES has a row in the old grid only.
    auto n = records::CalculNiveauPerformance(m_db, {"261", 150000, "C", "ESF", k2009, true});
    QVERIFY(n.ligneTrouvee);
    // The women's old row has 300000 for IA, which 150000 meets. On the next day the only women's
    // row of event 261 is "SE", so ES finds nothing.
    QCOMPARE(n.niveau, QVariant("IA"));
    n = records::CalculNiveauPerformance(m_db, {"261", 150000, "C", "ESF", k2010, true});
    QVERIFY(!n.ligneTrouvee);
    QVERIFY(records::IsGrille2010(k2010));
    QVERIFY(!records::IsGrille2010(k2009));
}

void TestNiveau::oldGridCategoryLetter_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("categorieSexe");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVariant>("level");
    // The row "SEV" has no IA threshold, so its best level is IB.
    QTest::newRow("veteran: V of SEV") << "261"
                                       << "VM" << true << QVariant("IB");
    QTest::newRow("senior woman: S of ES") << "261"
                                           << "SEF" << true << QVariant("IA");
    QTest::newRow("cadet: C of JC") << "262"
                                    << "CAM" << true << QVariant("IA");
    QTest::newRow("junior: no J in SEV") << "261"
                                         << "JUM" << false << QVariant();
    QTest::newRow("sex alone: the first row") << "261"
                                              << "M" << true << QVariant("IB");
}

void TestNiveau::oldGridCategoryLetter()
{
    // The old grid's categories are single letters: the row is the first
    // that holds the first letter of the category.
    QFETCH(QString, code);
    QFETCH(QString, categorieSexe);
    // A performance of 1 meets any threshold filled in the old grid, so the level shows which row
    // was read: it is that row's first filled column.
    const auto n = records::CalculNiveauPerformance(m_db, {code, 1, "C", categorieSexe, k2009, true});
    QTEST(n.ligneTrouvee, "found");
    QTEST(n.niveau, "level");
}

void TestNiveau::quotesAreFoundLiterally()
{
    const auto n = records::CalculNiveauPerformance(m_db, {"O'K", 5, "C", "SEM", k2010, true});
    QCOMPARE(n.niveau, QVariant("IA"));
    // The whole string is compared as an event code, its quotes included, and no row has that
    // code.
    const auto injected = records::CalculNiveauPerformance(m_db, {"x' OR '1'='1", 5, "C", "SEM", k2010, true});
    QVERIFY(!injected.ligneTrouvee);
    QCOMPARE(records::GetNiveau(m_db, {"O'K", "SE", "M", k2010}, "IA"), QVariant(5));
}

void TestNiveau::rawThreshold()
{
    // IR4 has index 9, hence 170000 + 90000 = 260000. The next check shows that the level name may
    // be in lower case.
    QCOMPARE(records::GetNiveau(m_db, {"261", "SE", "M", k2010}, "IR4").toInt(), 260000);
    QCOMPARE(records::GetNiveau(m_db, {"261", "SE", "F", k2010}, "ir4").toInt(), 260000);
    QVERIFY(records::GetNiveau(m_db, {"261", "SE", "F", k2010}, "IA").isNull());
    QVERIFY(records::GetNiveau(m_db, {"999", "SE", "M", k2010}, "IR4").isNull());
    // A name that is not one of the levels gives Null and no error, and so does the longer text
    // after it that merely begins with a level.
    QVERIFY(records::GetNiveau(m_db, {"261", "SE", "M", k2010}, "ZZ").isNull());
    QVERIFY(records::GetNiveau(m_db, {"261", "SE", "M", k2010}, "IA FROM tNiveau --").isNull());
    // Before 2010 the old grid, where M1 reads as V.
    QCOMPARE(records::GetNiveau(m_db, {"261", "M1", "M", k2009}, "IB").toInt(), 200000);
    // The mapped category "1" is found inside "SEESV1" by this lookup, whereas levelOfAResult
    // expects no level for the same M1 on the same date. The two entry points do not search alike
    // here.
    QCOMPARE(records::GetNiveau(m_db, {"261", "M1", "M", k2010}, "IB").toInt(), 180000);
    QCOMPARE(records::GetNiveau(m_db, {"261", "M1", "M", k2010}, "N1").toInt(), 190000); // "1" in "SEESV1"
}

void TestNiveau::levelOfAResult_data()
{
    // The result's level reads the row that the raw lookup reads for the
    // same mapped category.
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("perf");
    QTest::addColumn<QVariant>("level");
    QTest::newRow("senior") << "SE"
                            << "M" << k2010 << 185000 << QVariant("N1");
    // M1 reads "1M" (its first two characters with the sex) in the 2010
    // grid: a piece that "SEESV1" does not hold.
    QTest::newRow("master M1, 2010 grid") << "M1"
                                          << "M" << k2010 << 185000 << QVariant();
    QTest::newRow("master m1, 2010 grid") << "m1"
                                          << "M" << k2010 << 175000 << QVariant();
    // M1 becomes V before 2010 and finds "SEV", where IA is empty and 150000 is within the 200000
    // of IB.
    QTest::newRow("master M1, old grid") << "M1"
                                         << "M" << k2009 << 150000 << QVariant("IB");
    QTest::newRow("senior, old grid") << "SE"
                                      << "M" << k2009 << 150000 << QVariant("IB");
    QTest::newRow("senior woman, old grid: S of ES") << "SE"
                                                     << "F" << k2009 << 1 << QVariant("IA");
    QTest::newRow("ES, old grid") << "ES"
                                  << "F" << k2009 << 1 << QVariant("IA");
}

void TestNiveau::levelOfAResult()
{
    QFETCH(QString, category);
    QFETCH(QString, sex);
    QFETCH(QDate, start);
    QFETCH(int, perf);
    QTEST(records::GetNiveauResultat(m_db, {"261", category, sex, start}, perf, "C"), "level");
}

void TestNiveau::levelOfAResultEdges()
{
    QCOMPARE(records::GetNiveauResultat(m_db, {"261", "SE", "M", k2010}, 185000, "C"), QVariant("N1"));
    // A performance given as text is accepted when it reads as a number. Null and empty text give
    // no level, while text such as "abc" throws.
    QCOMPARE(records::GetNiveauResultat(m_db, {"261", "SE", "M", k2010}, QString("185000"), "C"), QVariant("N1"));
    QVERIFY(records::GetNiveauResultat(m_db, {"261", "SE", "M", k2010}, QVariant(), "C").isNull());
    QVERIFY(records::GetNiveauResultat(m_db, {"261", "SE", "M", k2010}, QString(""), "C").isNull());
    QVERIFY(records::GetNiveauResultat(m_db, {"999", "SE", "M", k2010}, 1, "C").isNull());
    // Beyond the 400000 of D8: the row exists but no level is reached.
    QVERIFY(records::GetNiveauResultat(m_db, {"261", "SE", "M", k2010}, 999999, "C").isNull());
    // The performance unchanged even on a manual row.
    QVERIFY(records::GetNiveauResultat(m_db, {"110", "SE", "M", k2010}, 11234, "C").isNull());
    QVERIFY_THROWS_EXCEPTION(qp::Error,
                             records::GetNiveauResultat(m_db, {"261", "SE", "M", k2010}, QString("abc"), "C"));
}

void TestNiveau::missingGrids()
{
    // A database of its own, without any grid table, so that m_db keeps its tables for the other
    // tests.
    QTemporaryDir dir;
    Database empty;
    empty.open(dir.filePath("e.db"), true);
    // No old grid in a current database: no level for a 2009 competition.
    const auto old = records::CalculNiveauPerformance(empty, {"261", 1, "C", "VM", k2009, true});
    QVERIFY(!old.ligneTrouvee);
    QVERIFY(records::GetNiveauResultat(empty, {"261", "M1", "M", k2009}, 1, "C").isNull());
    // The current grid missing is a failure.
    QVERIFY_THROWS_EXCEPTION(qp::Error, records::CalculNiveauPerformance(empty, {"261", 1, "C", "SEM", k2010, true}));
    // Unlike the calculation just above, which throws, the raw lookup answers Null when the 2010
    // grid is missing.
    QVERIFY(records::GetNiveau(empty, {"261", "SE", "M", k2010}, "IA").isNull());
}

// No test here needs a window, so the generated main creates a QCoreApplication. The .moc include
// that follows is required because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestNiveau)
#include "tst_niveau.moc"
