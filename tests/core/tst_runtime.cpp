/*
 * Checks the runtime helpers: an ordered dictionary, an index from names to places, and the
 * conversions of text, numbers and dates. Most conversion tests come in pairs: a slot ending in
 * _data fills a table, and the slot it is named after fetches one row at a time and compares the
 * result with the expected column. The tests share no changing state; parseDate and isDate are
 * given the fixed date kToday, so their results do not depend on the day of the run. Three rules
 * come back in several tables: halves go to the even neighbour, the day comes before the month,
 * and a failed CLng or CInt throws an Error whose number is checked.
 */
#include "core/FieldIndex.h"
#include "core/Runtime.h"

#include <QTest>

using namespace qp;

namespace
{
// The clock's date in these tests.
const QDate kToday(2025, 3, 10);
} // namespace

// Qt Test runs the private slots in the order of their declaration, and calls X_data to build the
// table before it runs X. A new test must be declared here, because moc finds the slots in the
// class body.
class TestRuntime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void orderedDictKeepsInsertionOrder();
    void orderedDictKeyModes();
    void orderedDictOfManyKeys_data();
    void orderedDictOfManyKeys();
    void orderedDictCapitalAtEveryPlace();
    void fieldIndexFindsEachName();
    void val_data();
    void val();
    void isNumeric_data();
    void isNumeric();
    void isNumericVariant();
    void roundHalfEven_data();
    void roundHalfEven();
    void roundHalfEvenDecimals_data();
    void roundHalfEvenDecimals();
    void clngAndCint_data();
    void clngAndCint();
    void properCase_data();
    void properCase();
    void nullAndEmptyText();
    void expandYear_data();
    void expandYear();
    void parseDate_data();
    void parseDate();
    void isDate_data();
    void isDate();
    void standardDescriptions();
};

// Starts from b, a, c. Replacing a changes its value but not its place, while add refuses a key
// that is already there and leaves its value alone, so b still reads 1.
void TestRuntime::orderedDictKeepsInsertionOrder()
{
    OrderedDict d;
    d.insert("b", 1);
    d.insert("a", 2);
    d.insert("c", 3);
    d.insert("a", 20); // replacing keeps the place
    QCOMPARE(d.keys(), QStringList({"b", "a", "c"}));
    QCOMPARE(d.value("a").toInt(), 20);
    QVERIFY(!d.add("b", 5));
    QCOMPARE(d.value("b").toInt(), 1);
    QVERIFY(d.remove("b"));
    QCOMPARE(d.keys(), QStringList({"a", "c"}));
    QCOMPARE(d.value("c").toInt(), 3);
    QVERIFY(!d.contains("b"));
    // An absent key reads as a null value and raises no error.
    QVERIFY(d.value("zz").isNull());
    // Assigning through [] to an absent key creates it at the end. With b removed, the dictionary
    // then holds a, c and d, hence the size of 3.
    d["d"] = 4;
    QCOMPARE(d.keys().last(), QString("d"));
    QCOMPARE(d.size(), 3);
}

// The mode decides which spellings meet and which spelling keys() gives back: exact keeps Nom and
// nom apart, case-insensitive keeps the first spelling given, lower case stores the lowered text.
void TestRuntime::orderedDictKeyModes()
{
    OrderedDict exact;
    exact.insert("Nom", 1);
    QVERIFY(!exact.contains("nom"));

    OrderedDict ci(KeyMode::CaseInsensitive);
    ci.insert("Nom", 1);
    // The same key in another case: the value becomes 2 and the stored spelling stays Nom.
    ci.insert("NOM", 2);
    QCOMPARE(ci.size(), 1);
    QCOMPARE(ci.keys(), QStringList({"Nom"}));
    QCOMPARE(ci.value("nOm").toInt(), 2);

    OrderedDict lower(KeyMode::LowerCase);
    lower.insert("NoCompetition", 7);
    QCOMPARE(lower.keys(), QStringList({"nocompetition"}));
    QCOMPARE(lower.value("NOCOMPETITION").toInt(), 7);
    QVERIFY(lower.remove("NoCompetition"));
    QVERIFY(lower.isEmpty());
}

void TestRuntime::orderedDictOfManyKeys_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("exact") << int(KeyMode::Exact);
    QTest::newRow("case-insensitive") << int(KeyMode::CaseInsensitive);
    QTest::newRow("lower case") << int(KeyMode::LowerCase);
}

void TestRuntime::orderedDictOfManyKeys()
{
    // Past a few keys a dictionary finds them through a table of its own:
    // the same answers through growth, removals and replacements as a small
    // one, in every key mode.
    QFETCH(int, mode);
    const auto keyMode = static_cast<KeyMode>(mode);
    // In the two modes other than exact, a key asked for in capitals must be found; in exact mode
    // CHAMP3 must not find Champ3.
    const bool anyCase = keyMode != KeyMode::Exact;
    OrderedDict d(keyMode);
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        const QString key = QStringLiteral("Champ%1").arg(i);
        d.insert(key, i);
        // The list holds the spelling that keys() gives back, lowered in lower-case mode, so the
        // checks below can use it whatever the mode.
        expected << (keyMode == KeyMode::LowerCase ? key.toLower() : key);
    }
    QCOMPARE(d.keys(), expected);
    for (int i = 0; i < 40; ++i) {
        QCOMPARE(d.value(QStringLiteral("Champ%1").arg(i)).toInt(), i);
        QCOMPARE(d.contains(QStringLiteral("CHAMP%1").arg(i)), anyCase);
    }
    QVERIFY(!d.contains("Champ40"));
    // Removals from the front and the middle, then back under a few keys.
    QVERIFY(d.remove("Champ0"));
    QVERIFY(d.remove("Champ20"));
    QCOMPARE(d.value("Champ21").toInt(), 21);
    // Champ21 stood at place 21. Champ0 and Champ20 were both before it, so their removal brings
    // it to 19.
    QCOMPARE(d.keys().indexOf(expected[21]), 19);
    for (int i = 1; i < 35; ++i)
        if (i != 20)
            QVERIFY(d.remove(QStringLiteral("Champ%1").arg(i)));
    // The first two removals left 38 keys and the loop takes 33 more (1 to 34 without 20), which
    // leaves Champ35 to Champ39.
    QCOMPARE(d.size(), 5);
    QCOMPARE(d.value("Champ37").toInt(), 37);
    // Growing again: a replacement keeps its place, a new key goes last.
    for (int i = 0; i < 30; ++i)
        d[QStringLiteral("Autre%1").arg(i)] = 100 + i;
    d.insert("Champ35", -1);
    // Champ35 has been the first key since the removals, and replacing its value after thirty new
    // keys must not move it.
    QCOMPARE(d.keys().first(), expected[35]);
    QCOMPARE(d.value("Champ35").toInt(), -1);
    QCOMPARE(d.value("Autre29").toInt(), 129);
    QCOMPARE(d.size(), 35);
    QVERIFY(!d.add("Autre3", 0));
    QVERIFY(d.add("Autre30", 0));
    QCOMPARE(d.keys().last(), keyMode == KeyMode::LowerCase ? QString("autre30") : QString("Autre30"));
}

void TestRuntime::orderedDictCapitalAtEveryPlace()
{
    // A key is looked at a few characters at a time for a capital or a
    // character past ASCII: one at any place of keys of every length, the
    // letters next to the capitals' bounds among them, is found whatever
    // the case it is asked in.
    const QString bornes = QStringLiteral("@AMZ[`az{\u00c9\u00e9\u0152");
    // Exact mode has no place here, since the lookups below ask for the keys in another case.
    for (const KeyMode mode : {KeyMode::CaseInsensitive, KeyMode::LowerCase}) {
        OrderedDict d(mode);
        QList<QString> keys;
        for (int length = 1; length <= 9; ++length)
            for (int at = 0; at < length; ++at)
                for (const QChar c : bornes) {
                    // A run of k with one character changed: length 3, place 1 and M give kMk. As
                    // k is not among the tested characters, two different places cannot give the
                    // same key.
                    QString key(length, u'k');
                    key[at] = c;
                    // Keys that differ only by case are one key.
                    if (d.contains(key))
                        continue;
                    // The value is the key's own number in the list, so a lookup that lands on
                    // another key shows up as a wrong number.
                    d.insert(key, int(keys.size()));
                    keys << key;
                }
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // The default of -1 marks a key that was not found, as the stored numbers start at 0.
            QCOMPARE(d.value(keys[i].toLower(), -1).toInt(), int(i));
            QCOMPARE(d.value(keys[i].toUpper(), -1).toInt(), int(i));
        }
        // Of the twelve characters, a, z and é fall on the keys already made with A, Z and É,
        // which leaves nine for a place. Lengths 1 to 9 have 45 places together, so 405 keys are
        // expected.
        QCOMPARE(d.size(), keys.size());
    }
}

void TestRuntime::fieldIndexFindsEachName()
{
    // Names that share their length and the letters a slot is made of fall
    // on one slot: each still has its own place, through growth; a name
    // given twice keeps its first place; names it was not given have none.
    FieldIndex index;
    QStringList names;
    // The second character runs from b to u and the third from 0 to 2, while the length and the
    // outer letters stay the same: i = 25 gives ag1z.
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("a%1%2z").arg(QChar(u'b' + i % 20)).arg(i / 20); // a?0z ... a?2z
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("champ%1").arg(i);
    for (qsizetype i = 0; i < names.size(); ++i)
        index.insert(names[i], i);
    // Neither call may change the answers: names[3] keeps place 3, and the empty name gets no
    // entry, so the size stays at 100.
    index.insert(names[3], 999);
    index.insert(QString(), 7);
    QCOMPARE(index.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(index.find(names[i]), i);
    // Near misses: shorter texts, ab0z and champ1 in another case, the number just after the last
    // one, and the empty name offered above.
    for (const QString &absent : {QStringLiteral("a"), QStringLiteral("abz"), QStringLiteral("aB0z"),
                                  QStringLiteral("champ40"), QStringLiteral("Champ1"), QString()})
        QCOMPARE(index.find(absent), -1);
    // An index that never received a name must answer -1 as well.
    QCOMPARE(FieldIndex().find(u"nom"), -1);
}

// val reads the number at the start of the text and stops at the first character that cannot
// continue it; without a number it gives 0 and no error. Blanks are passed over even between
// digits, and the comma is no decimal separator, so 1,5 gives 1.
void TestRuntime::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("leading number") << "12abc" << 12.0;
    QTest::newRow("leading blank decimal") << " 3.5" << 3.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("marker") << " " << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("inner blanks skipped") << "1 2 3" << 123.0;
    QTest::newRow("comma stops") << "1,5" << 1.0;
    QTest::newRow("negative") << "-42" << -42.0;
    QTest::newRow("plus") << "+7x" << 7.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An e with no digits after it does not belong to the number, which then ends before it.
    QTest::newRow("exponent without digits") << "5e" << 5.0;
    QTest::newRow("leading dot") << ".5" << 0.5;
    QTest::newRow("ekiden distance") << "5000_x" << 5000.0;
    QTest::newRow("name of a leg") << "10_Ekiden" << 10.0;
    QTest::newRow("zeros") << "007" << 7.0;
    QTest::newRow("blanks after the sign") << "- 4 2x" << -42.0;
    QTest::newRow("decimal after blanks") << "1 2 .5" << 12.5;
    QTest::newRow("exponent after blanks") << "2 e2" << 200.0;
    // This value is below 2 to the power 53, so a double holds it exactly.
    QTest::newRow("sixteen digits") << "1234567890123456" << 1234567890123456.0;
    QTest::newRow("sign alone") << "-x" << 0.0;
}

void TestRuntime::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(qp::val(text), expected);
}

// Unlike val, isNumeric wants the whole text to be a number, so 1h02 is refused. Blanks around it
// are accepted, and a decimal comma counts as well as a dot.
void TestRuntime::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("digits") << "10203" << true;
    QTest::newRow("blanks around") << " 12 " << true;
    QTest::newRow("decimal dot") << "1.5" << true;
    QTest::newRow("decimal comma") << "1,5" << true;
    QTest::newRow("negative") << "-3" << true;
    QTest::newRow("exponent") << "1E3" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("letters inside") << "1h02" << false;
    QTest::newRow("status") << "DNF" << false;
    QTest::newRow("two separators") << "1.2.3" << false;
    QTest::newRow("sign only") << "-" << false;
    QTest::newRow("dot only") << "." << false;
}

void TestRuntime::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(qp::isNumeric(text), expected);
}

// The type held matters too: numbers and numeric text pass, while a null, an empty text and a date
// do not.
void TestRuntime::isNumericVariant()
{
    QVERIFY(!qp::isNumeric(QVariant()));
    QVERIFY(!qp::isNumeric(QVariant(QString(""))));
    QVERIFY(qp::isNumeric(QVariant(12)));
    QVERIFY(qp::isNumeric(QVariant(2.5)));
    QVERIFY(qp::isNumeric(QVariant(QString("7"))));
    QVERIFY(!qp::isNumeric(QVariant(QDate(2020, 1, 1))));
}

// A half goes to the even neighbour for both signs: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Other
// fractions go to the nearest whole number.
void TestRuntime::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("2.4") << 2.4 << 2.0;
    QTest::newRow("2.6") << 2.6 << 3.0;
    QTest::newRow("-2.6") << -2.6 << -3.0;
}

void TestRuntime::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(qp::roundHalfEven(value), expected);
}

// The same rule on the last decimal kept: 9.75 is 97.5 tenths and goes to 98, 9.85 is 98.5 tenths
// and goes to 98 too. In binary 0.35 lies slightly below the half, yet it must count as one and
// give 0.4.
void TestRuntime::roundHalfEvenDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("9.75 -> 9.8") << 9.75 << 1 << 9.8;
    QTest::newRow("9.85 -> 9.8") << 9.85 << 1 << 9.8;
    QTest::newRow("0.25 -> 0.2") << 0.25 << 1 << 0.2;
    QTest::newRow("0.35 -> 0.4") << 0.35 << 1 << 0.4;
    QTest::newRow("9.74 -> 9.7") << 9.74 << 1 << 9.7;
    QTest::newRow("15 -> 15") << 15.0 << 1 << 15.0;
}

void TestRuntime::roundHalfEvenDecimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference, so the result need not have the very
    // same bits as the literal.
    QCOMPARE(qp::roundHalfEven(value, decimals), expected);
}

// When no error is expected, lng is the result of both CLng and CInt; when both fail it is not
// used and stays 0. A row where just CInt overflows still gives the CLng result in lng.
void TestRuntime::clngAndCint_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("lng");      // expected CLng, or the error number
    QTest::addColumn<int>("lngError"); // 0 when no error
    QTest::addColumn<int>("intError");
    QTest::newRow("half even") << QVariant(2.5) << 2 << 0 << 0;
    QTest::newRow("text half") << QVariant(QString("3.5")) << 4 << 0 << 0;
    QTest::newRow("text comma") << QVariant(QString("12,5")) << 12 << 0 << 0;
    QTest::newRow("blanks") << QVariant(QString(" 12 ")) << 12 << 0 << 0;
    // True converts to -1, not to 1.
    QTest::newRow("true") << QVariant(true) << -1 << 0 << 0;
    QTest::newRow("int16 overflow") << QVariant(40000) << 40000 << 0 << rt::kOverflow;
    QTest::newRow("int16 max") << QVariant(32767.4) << 32767 << 0 << 0;
    // 32767.5 is half-way, and its even neighbour 32768 is one beyond the 16-bit range, whereas
    // 32767.4 in the row above still fits.
    QTest::newRow("int16 half up overflows") << QVariant(32767.5) << 32768 << 0 << rt::kOverflow;
    QTest::newRow("long max") << QVariant(QString("2147483647")) << 2147483647 << 0 << rt::kOverflow;
    QTest::newRow("long overflow") << QVariant(QString("2147483648")) << 0 << rt::kOverflow << rt::kOverflow;
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    QTest::newRow("long min") << QVariant(-2147483648.0) << int(-2147483647 - 1) << 0 << rt::kOverflow;
    QTest::newRow("null") << QVariant() << 0 << rt::kTypeMismatch << rt::kTypeMismatch;
    QTest::newRow("empty text") << QVariant(QString("")) << 0 << rt::kTypeMismatch << rt::kTypeMismatch;
    QTest::newRow("letters") << QVariant(QString("1h02")) << 0 << rt::kTypeMismatch << rt::kTypeMismatch;
}

// A call that returns must have an expected error of 0, and a call that throws must carry the
// expected number. An error that fails to come is therefore caught by the second comparison, even
// if the value happened to match.
void TestRuntime::clngAndCint()
{
    QFETCH(QVariant, value);
    QFETCH(int, lng);
    QFETCH(int, lngError);
    QFETCH(int, intError);
    try {
        QCOMPARE(qp::CLng(value), lng);
        QCOMPARE(lngError, 0);
    } catch (const Error &e) {
        QCOMPARE(e.number(), lngError);
        QCOMPARE(e.description(), rt::standardDescription(lngError));
    }
    try {
        // The qint16 side is widened to int so that it can be compared with the column shared with
        // CLng.
        QCOMPARE(int(qp::CInt(value)), lng);
        QCOMPARE(intError, 0);
    } catch (const Error &e) {
        QCOMPARE(e.number(), intError);
    }
}

// A word starts at the beginning or after a blank, and the rest of it is lowered. Hyphens and
// apostrophes start nothing, accented letters change case like the others, and repeated blanks are
// kept.
void TestRuntime::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("simple") << "DUPONT jean"
                            << "Dupont Jean";
    QTest::newRow("hyphen does not start a word") << "jean-pierre"
                                                  << "Jean-pierre";
    QTest::newRow("apostrophe does not start a word") << "o'neil"
                                                      << "O'neil";
    QTest::newRow("accents") << "éLODIE ÉMILE"
                             << "Élodie Émile";
    QTest::newRow("double spaces") << "a  b"
                                   << "A  B";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRuntime::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(qp::properCase(text), expected);
}

void TestRuntime::nullAndEmptyText()
{
    QVERIFY(qp::isNull(QVariant()));
    QVERIFY(qp::isNull(QVariant(QMetaType(QMetaType::QString)))); // a database Null
    QVERIFY(!qp::isNull(QVariant(QString(""))));
    QCOMPARE(qp::nz(QVariant()).toString(), QString(""));
    // Needed beside the line above: a null QString compares equal to an empty one, so that
    // comparison alone could not tell whether nz really returned a text.
    QVERIFY(!qp::nz(QVariant()).isNull());
    QCOMPARE(qp::nz(QVariant(), 0).toInt(), 0);
    QCOMPARE(qp::nz(QVariant(5), 0).toInt(), 5);
    QCOMPARE(qp::nzText(QVariant()), QString(""));
    QCOMPARE(qp::nzText(QVariant(12)), QString("12"));
    QVERIFY(qp::isNullOrBlank(QVariant(QString("  "))));
    QVERIFY(!qp::isNullOrBlank(QVariant(QString(" a"))));
}

// Two-digit years turn at 30: 29 becomes 2029 and 30 becomes 1930. A year already on four digits
// is returned as it is.
void TestRuntime::expandYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("expected");
    QTest::newRow("00") << 0 << 2000;
    QTest::newRow("29") << 29 << 2029;
    QTest::newRow("30") << 30 << 1930;
    QTest::newRow("99") << 99 << 1999;
    QTest::newRow("four digits") << 1985 << 1985;
}

void TestRuntime::expandYear()
{
    QFETCH(int, year);
    QFETCH(int, expected);
    QCOMPARE(qp::expandYear(year), expected);
}

// An invalid QDate is the expected answer for text that is no date. A missing year is taken from
// kToday, so 5/1 is 5 January 2025 and 29/02 fails because 2025 has no such day.
void TestRuntime::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("dd/MM/yyyy") << "05/11/2023" << QDate(2023, 11, 5);
    QTest::newRow("d/M/yyyy") << "5/1/2023" << QDate(2023, 1, 5);
    QTest::newRow("yy 29") << "01/02/29" << QDate(2029, 2, 1);
    QTest::newRow("yy 30") << "01/02/30" << QDate(1930, 2, 1);
    QTest::newRow("dashes") << "01-02-2020" << QDate(2020, 2, 1);
    QTest::newRow("dots") << "01.02.2020" << QDate(2020, 2, 1);
    QTest::newRow("blanks") << " 01/02/2020 " << QDate(2020, 2, 1);
    QTest::newRow("day first, not month") << "13/01/2020" << QDate(2020, 1, 13);
    QTest::newRow("impossible day") << "31/02/2020" << QDate();
    QTest::newRow("month 13") << "01/13/2020" << QDate();
    QTest::newRow("mixed separators") << "01/02-2020" << QDate();
    QTest::newRow("three-digit year") << "01/02/202" << QDate();
    QTest::newRow("no year: the clock's") << "5/1" << QDate(2025, 1, 5);
    QTest::newRow("no year, 29 February of a common year") << "29/02" << QDate();
    QTest::newRow("text") << "abc" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestRuntime::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(qp::parseDate(text, kToday), expected);
    // A valid date must survive being formatted and parsed again, which ties the two functions to
    // the same day-first layout.
    if (expected.isValid())
        QCOMPARE(qp::parseDate(qp::formatDate(expected), kToday), expected);
}

// A time alone counts as a date here, with hours up to 23 and minutes up to 59; digits without a
// separator do not.
void TestRuntime::isDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("time") << "09:30" << true;
    QTest::newRow("short hour") << "9:30" << true;
    QTest::newRow("seconds") << "23:59:59" << true;
    QTest::newRow("24:00") << "24:00" << false;
    QTest::newRow("24:60") << "24:60" << false;
    QTest::newRow("minute 60") << "10:60" << false;
    QTest::newRow("date") << "29/02/2024" << true;
    QTest::newRow("not leap") << "29/02/2023" << false;
    QTest::newRow("date and time") << "01/02/2024 10:15" << true;
    QTest::newRow("digits") << "0930" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRuntime::isDate()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(qp::isDate(text, kToday), expected);
}

void TestRuntime::standardDescriptions()
{
    QCOMPARE(rt::standardDescription(11), QString("Division par zéro"));
    QCOMPARE(rt::standardDescription(6), QString("Dépassement de capacité"));
    // A number made by customError has no text of its own and gets the general message.
    QCOMPARE(rt::standardDescription(customError(637)), QString("Erreur définie par l'application ou par l'objet"));
    QCOMPARE(qp::formatDate(QDate(2024, 3, 7)), QString("07/03/2024"));
    QCOMPARE(qp::formatDate(QDate()), QString());
    // Every year as day/month/year, the year on four digits at least.
    const QList<QPair<QDate, QString>> dates = {{QDate(1, 1, 1), "01/01/0001"},      {QDate(987, 12, 31), "31/12/0987"},
                                                {QDate(1899, 12, 30), "30/12/1899"}, {QDate(2000, 2, 29), "29/02/2000"},
                                                {QDate(9999, 10, 5), "05/10/9999"},  {QDate(-44, 3, 15), "15/03/-0044"},
                                                {QDate(12345, 6, 7), "07/06/12345"}};
    // The years cover padding (987 gives 0987), a sign placed before the padding (-44 gives -0044)
    // and a fifth digit that must not be cut.
    for (const auto &[date, texte] : dates)
        QCOMPARE(qp::formatDate(date), texte);
}

// Runs without a GUI application, so no display is needed. The moc include below belongs here
// because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestRuntime)
#include "tst_runtime.moc"
