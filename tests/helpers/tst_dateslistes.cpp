/*
 * Checks how typed birth dates are read and how lists of items packed into one text are written,
 * read back and turned into an SQL list. The date tests pass a fixed current day, so their results
 * do not change with the calendar. The list tests follow one format from the ticked items, through
 * the dictionary and the display text, to placeholders with bound values, and the last one runs
 * that SQL against a real temporary database.
 */
#include "core/DatesNaissance.h"
#include "core/HelpersListe.h"
#include "platform/Error.h"

#include "platform/Database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;

namespace
{
// Ends an item in a packed list. It follows the last item too, so it is a terminator and not a
// mere separator.
const QString S = QString(QChar(5));
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs first and fills
// the table for its namesake, which is then called once per row.
class TestDatesListes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void birthData_data();
    void birthData();
    void invalidBirthDataLeavesTheOutputs();
    void birthDataValidity_data();
    void birthDataValidity();
    void tickedItems();
    void itemListReadings_data();
    void itemListReadings();
    void duplicateItemIsAnError();
    void sqlListIsBoundAndFindsQuotesLiterally();
};

// The stored text is either the date or a bare year, and yearOnly tells which; a bare year gets 1
// January as its date. Dates typed with separators keep their text, while those typed as digits
// alone are rewritten with slashes.
void TestDatesListes::birthData_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("yearOnly");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full date") << "15/03/1985"
                               << "15/03/1985" << 0 << QDate(1985, 3, 15);
    QTest::newRow("date kept as typed") << "5/3/1985"
                                        << "5/3/1985" << 0 << QDate(1985, 3, 5);
    QTest::newRow("two-digit year in a date") << "15/03/85"
                                              << "15/03/85" << 0 << QDate(1985, 3, 15);
    // Dates as the regional settings read them, kept as typed.
    QTest::newRow("dashes") << "15-03-1985"
                            << "15-03-1985" << 0 << QDate(1985, 3, 15);
    QTest::newRow("dots") << "15.03.1985"
                          << "15.03.1985" << 0 << QDate(1985, 3, 15);
    QTest::newRow("year first") << "1985-03-15"
                                << "1985-03-15" << 0 << QDate(1985, 3, 15);
    QTest::newRow("ddmmyy") << "150385"
                            << "15/03/1985" << 0 << QDate(1985, 3, 15);
    QTest::newRow("ddmmyy recent") << "010105"
                                   << "01/01/2005" << 0 << QDate(2005, 1, 1);
    QTest::newRow("ddmmyyyy") << "15031985"
                              << "15/03/1985" << 0 << QDate(1985, 3, 15);
    QTest::newRow("ddmmyyyy 29 feb") << "29022000"
                                     << "29/02/2000" << 0 << QDate(2000, 2, 29);
    QTest::newRow("yy 85") << "85"
                           << "1985" << 1 << QDate(1985, 1, 1);
    QTest::newRow("yy 00") << "00"
                           << "2000" << 1 << QDate(2000, 1, 1);
    // This row and the next fix the border between the centuries for the day used in the test: 15
    // becomes 2015, 16 becomes 1916.
    QTest::newRow("yy 15") << "15"
                           << "2015" << 1 << QDate(2015, 1, 1);
    QTest::newRow("yy 16") << "16"
                           << "1916" << 1 << QDate(1916, 1, 1);
    QTest::newRow("yy 99") << "99"
                           << "1999" << 1 << QDate(1999, 1, 1);
    QTest::newRow("yyyy") << "1985"
                          << "1985" << 1 << QDate(1985, 1, 1);
    // Read as ddmmyy this would be month 34, so the reading falls back to the first four digits as
    // a year, 1234. The same happens below to 30021985, which gives 3002 because 30 February does
    // not exist.
    QTest::newRow("no date: month 34") << "123456"
                                       << "1234" << 1 << QDate(1234, 1, 1);
    QTest::newRow("no date: 30 feb") << "30021985"
                                     << "3002" << 1 << QDate(3002, 1, 1);
    QTest::newRow("five digits") << "19851"
                                 << "1985" << 1 << QDate(1985, 1, 1);
}

void TestDatesListes::birthData()
{
    QFETCH(QString, typed);
    const std::optional<DateNaissance> d = ConvertirDateNaissance(typed, QDate(2025, 3, 10));
    QVERIFY(d);
    QTEST(d->texte, "stored");
    // QTEST needs the value to have the same type as the column, hence the cast to the int that
    // the table declares.
    QTEST(int(d->anneeSeule), "yearOnly");
    QTEST(d->date, "date");
}

void TestDatesListes::invalidBirthDataLeavesTheOutputs()
{
    // The fallback to a year is for digits alone: 30021985 is accepted as the year 3002, but
    // 1985-02-30 and 31/02/1985 are refused. So are a leading blank, a three-digit year and two
    // different separators in one date.
    for (const QString &typed :
         {QString("abc"), QString(""), QString("-85"), QString("19,5"), QString("31/02/1985"), QString("0"),
          // Without a year a date would depend on the day it is typed.
          QString("15/03"), QString("8.5"), QString("15-03"), QString("15/03/198"), QString(" 85"),
          QString("1985-02-30"), QString("15-03.1985")}) {
        QVERIFY(!ConvertirDateNaissance(typed, QDate(2025, 3, 10)));
    }
}

// Here the value comes as a variant, so a number, a date and a date with time are accepted beside
// text. A yearOnly of -1 stands for a row without a result.
void TestDatesListes::birthDataValidity_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("yearOnly");
    QTest::newRow("null") << QVariant() << false << -1;
    QTest::newRow("empty") << QVariant(QString("")) << false << -1;
    QTest::newRow("text") << QVariant(QString("abc")) << false << -1;
    QTest::newRow("year as number") << QVariant(1985) << true << 1;
    QTest::newRow("date text") << QVariant(QString("15031985")) << true << 0;
    QTest::newRow("date value") << QVariant(QDate(1985, 3, 15)) << true << 0;
    QTest::newRow("date and time value") << QVariant(QDateTime(QDate(1985, 3, 15), QTime(0, 0))) << true << 0;
    // The variant does hold a QDate, so checking its type is not enough; the date itself must be
    // valid.
    QTest::newRow("invalid date value") << QVariant(QDate()) << false << -1;
}

void TestDatesListes::birthDataValidity()
{
    QFETCH(QVariant, value);
    const std::optional<DateNaissance> d = IsDateNaissanceValide(value, QDate(2025, 3, 10));
    QTEST(d.has_value(), "valid");
    QTEST(d ? int(d->anneeSeule) : -1, "yearOnly");
}

void TestDatesListes::tickedItems()
{
    const QList<QPair<QString, bool>> items = {{"A", false}, {"B", true}, {"C", false}, {"D", true}};
    QCOMPARE(GetListeCocheeTexte(items), QVariant("B" + S + "D" + S));
    // With nothing ticked the result is a null variant and not an empty text, and so it is for an
    // empty list.
    const QVariant none = GetListeCocheeTexte({{"A", false}, {"B", false}});
    QVERIFY(none.isNull());
    QVERIFY(GetListeCocheeTexte({}).isNull());
}

// Items come back in upper case, are shown joined by hyphens, and take one placeholder each. An
// extra placeholder bound to the empty text always comes first when there is a dictionary, so two
// items give three question marks.
void TestDatesListes::itemListReadings_data()
{
    QTest::addColumn<QVariant>("list");
    QTest::addColumn<bool>("hasDictionary");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::newRow("two items") << QVariant("a" + S + "b" + S) << true << QStringList{"A", "B"} << "A-B"
                               << "(?,?,?)" << QVariantList{"", "A", "B"};
    // What follows the last terminator is dropped, so b is lost here. In the next row nothing is
    // terminated, which leaves a dictionary that exists but is empty, and SQL that matches the
    // empty text alone.
    QTest::newRow("last without separator") << QVariant("a" + S + "b") << true << QStringList{"A"} << "A"
                                            << "(?,?)" << QVariantList{"", "A"};
    QTest::newRow("no separator at all") << QVariant("abc") << true << QStringList{} << ""
                                         << "(?)" << QVariantList{""};
    // Empty and null lists give no dictionary and no SQL text at all, so a caller must not append
    // the placeholders blindly after IN.
    QTest::newRow("empty text") << QVariant(QString("")) << false << QStringList{} << ""
                                << "" << QVariantList{};
    QTest::newRow("null") << QVariant() << false << QStringList{} << ""
                          << "" << QVariantList{};
    QTest::newRow("empty item kept") << QVariant(S + "x" + S) << true << QStringList{"", "X"} << "-X"
                                     << "(?,?,?)" << QVariantList{"", "", "X"};
}

void TestDatesListes::itemListReadings()
{
    QFETCH(QVariant, list);
    QFETCH(bool, hasDictionary);
    QFETCH(QStringList, items);
    const auto dico = GetDicoFromListe(list);
    QCOMPARE(dico.has_value(), hasDictionary);
    if (dico) {
        // Key and value are both the upper-cased item. The rows list their items in ascending
        // order, so this does not tell the typed order from a sorted one.
        QCOMPARE(dico->keys(), items);
        QCOMPARE(QStringList(dico->values()), items);
    }
    QTEST(GetLibListe(list), "display");
    const SqlInList in = GetSqlInListe(list);
    QTEST(in.placeholders, "sql");
    QTEST(in.values, "params");
}

// The two items differ only in case and become the same key A once upper-cased. The error comes
// out of each of the three readers.
void TestDatesListes::duplicateItemIsAnError()
{
    const QVariant list("a" + S + "A" + S);
    QVERIFY_THROWS_EXCEPTION(qp::Error, GetDicoFromListe(list));
    QVERIFY_THROWS_EXCEPTION(qp::Error, GetLibListe(list));
    QVERIFY_THROWS_EXCEPTION(qp::Error, GetSqlInListe(list));
}

void TestDatesListes::sqlListIsBoundAndFindsQuotesLiterally()
{
    // The directory is declared before the database, so it is destroyed after it, when the file is
    // no longer held by that object.
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("l.db"), true);
    db.exec("CREATE TABLE tCategorie (Categorie TEXT COLLATE NOCASE)");
    for (const QString &c : {QString("SE"), QString("O'B"), QString("X') OR ('1'='1"), QString("")})
        db.exec("INSERT INTO tCategorie VALUES (?)", {c});
    const SqlInList in = GetSqlInListe("o'b" + S + "x') or ('1'='1" + S);
    QCOMPARE(in.values, (QVariantList{"", "O'B", "X') OR ('1'='1"}));
    // Only question marks are joined to the statement; the items travel as bound values, so their
    // quotes cannot end a literal. Of the four rows, SE is the one left out.
    const int n = db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie IN " + in.placeholders, in.values).toInt();
    QCOMPARE(n, 3); // the empty one, O'B and the injection text itself
}

QTEST_GUILESS_MAIN(TestDatesListes)
#include "tst_dateslistes.moc"
