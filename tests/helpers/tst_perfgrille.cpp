/*
 * Checks how a performance typed in a grid cell or a form box becomes a number, a displayed text
 * and, for a status such as dnf, a code. AffecterPerfGrille with a text, a mask and an order
 * returns these together, with a refusal when the entry is not valid; its other overload writes
 * them into a row under the column names it is given. The box functions start from the text a box
 * holds and give back its digits, and LirePerformanceBoite reports a refusal by throwing.
 */
#include "core/ErrorHandler.h"
#include "core/HelpersPerfGrille.h"
#include "core/Performance.h"
#include "platform/Error.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTest>

using namespace qp;

class TestPerfGrille : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedPerformance_data();
    void typedPerformance();
    void invalidEntryShowsTheMessage();
    void typedNumberIsItsDigitsAlone_data();
    void typedNumberIsItsDigitsAlone();
    void boxReadsBackWhatItShows_data();
    void boxReadsBackWhatItShows();
    void writesTheRow();
};

// The order decides the number of an entry without a performance: C gives 99999999, D gives 0 and
// an empty order gives an invalid QVariant. A status and an empty cell share that number, but only
// the status brings a code.
void TestPerfGrille::typedPerformance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: the code column is left alone
    QTest::newRow("dnf, order C") << "dnf"
                                  << "xxhxx'xx''"
                                  << "C" << QVariant(99999999) << "DNF" << 9999991;
    QTest::newRow("dns, order D") << "dns"
                                  << "xxxkmxxxm"
                                  << "D" << QVariant(0) << "DNS" << 9999993;
    QTest::newRow("status, other order") << "DQ"
                                         << "xxhxx'xx''"
                                         << "" << QVariant() << "DQ" << 9999992;
    // Digits are taken in pairs from the right, so 9999 is 99 minutes 99 seconds, or 6039 seconds,
    // shown as 1h40'39''. The number keeps the digits as typed and does not become 14039.
    QTest::newRow("time not carried") << "9999"
                                      << "xxhxx'xx''"
                                      << "C" << QVariant(9999LL) << "1h40'39''" << -1;
    // 3412.5 lies halfway between 3412 and 3413 and goes to the even one; rounding up would show
    // 34'13''.
    QTest::newRow("rounded half to even") << "3412.5"
                                          << "xxhxx'xx''"
                                          << "C" << QVariant(3412LL) << "34'12''" << -1;
    QTest::newRow("empty, order C") << ""
                                    << "xxhxx'xx''"
                                    << "C" << QVariant(99999999) << "" << -1;
    QTest::newRow("empty, order D") << ""
                                    << "xxxkmxxxm"
                                    << "D" << QVariant(0) << "" << -1;
}

void TestPerfGrille::typedPerformance()
{
    QFETCH(QString, typed);
    QFETCH(QString, mask);
    QFETCH(QString, order);
    QFETCH(int, code);
    const auto p = AffecterPerfGrille(typed, mask, order);
    QTEST(p.numerique, "number");
    QTEST(p.texte, "text");
    // A failed QCOMPARE returns from the test, so the optional is dereferenced below only when it
    // holds a code.
    QCOMPARE(p.codeStatut.has_value(), code >= 0);
    if (code >= 0)
        QCOMPARE(*p.codeStatut, code);
    QVERIFY(!p.refus);
}

// A refused entry still has the number and the empty text of an emptied cell, so refus is what
// tells the two apart.
void TestPerfGrille::invalidEntryShowsTheMessage()
{
    test::ScriptedInteraction ui;
    const auto p = AffecterPerfGrille("abc", "xxhxx'xx''", "C");
    QCOMPARE(p.numerique, QVariant(99999999));
    QCOMPARE(p.texte, QString(""));
    QVERIFY(!p.codeStatut);
    QVERIFY(p.refus);
    TraiteErreur(ui, *p.refus); // the grid shows the refusal
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.messages[0].text.startsWith("Format de performance non valide"));
}

void TestPerfGrille::typedNumberIsItsDigitsAlone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    // A decimal separator needs a digit on both sides: .5 and 12. are refused while 0.5 passes.
    // Blanks are accepted around the number but not inside it.
    for (const char *refused :
         {"1e3", "1E3", "+5", "5-", "-5", "0x10", "inf", "nan", "12.7.3", ".", "4 5", "1e0", ".5", "12.", ",5"})
        QTest::newRow(refused) << QString::fromLatin1(refused) << false;
    for (const char *taken : {"3500", " 3500 ", "3412.5", "3412,5", "0.5", "dnf"})
        QTest::newRow(taken) << QString::fromLatin1(taken) << true;
}

// A number typed in a cell is its digits alone: the runtime's conversion
// reads "1e3" as 1000 and "+5" as 5, which no secretary means.
void TestPerfGrille::typedNumberIsItsDigitsAlone()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    for (const QString &mask : {QStringLiteral("xxhxx'xx''"), kMasqueDistance}) {
        const auto p = AffecterPerfGrille(typed, mask, "C");
        QCOMPARE(!p.refus, taken);
        if (!taken) {
            QCOMPARE(p.refus->number(), customError(1013));
            QCOMPARE(p.numerique, QVariant(99999999));
            QVERIFY(!tempsSansValeur(typed, mask)); // never taken as an emptied cell
        }
    }
}

void TestPerfGrille::boxReadsBackWhatItShows_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text"); // "!": refused
    QTest::addColumn<QString>("number");
    const QString temps = kMasqueTemps;
    QTest::newRow("time shown") << temps << "1h02'03''"
                                << "1h02'03''"
                                << "10203";
    // The carried text reads back as 14039, although 9999 typed in a grid cell shows the same
    // time: both stand for 6039 seconds.
    QTest::newRow("time carried, shown") << temps << "1h40'39''"
                                         << "1h40'39''"
                                         << "14039";
    QTest::newRow("digits typed") << temps << "10203"
                                  << "1h02'03''"
                                  << "10203";
    QTest::newRow("short time shown") << temps << "13''"
                                      << "13''"
                                      << "13";
    // The kilometres and metres are joined into metres: 4 x 1000 + 200 = 4200.
    QTest::newRow("distance shown") << kMasqueDistance << "4km200m"
                                    << "4km200m"
                                    << "4200";
    // The text is put in capitals while brut keeps the status as it was typed.
    QTest::newRow("status") << temps << "dnf"
                            << "DNF"
                            << "dnf";
    QTest::newRow("empty") << temps << ""
                           << ""
                           << "";
    // A text the box refused is refused again, never read for its digits.
    for (const char *refuse : {"1e3", "+5", "-13''", ".5", "12.", "4km200", "13'", "1h02'03''x", "abc"})
        QTest::newRow(refuse) << temps << refuse << "!"
                              << "";
}

// What a performance box holds when its form is saved: the text the box
// wrote reads back as its number; what it refused stays refused, and is not
// turned into its digits when the box takes the focus again.
void TestPerfGrille::boxReadsBackWhatItShows()
{
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(QString, number);
    // The digits the box shows while it has the focus; a refused text stays.
    // A status, or nothing, has no digits: the empty performance.
    const bool chiffres = !number.isEmpty() && number.front().isDigit();
    // Three outcomes: abc is refused and stays abc, 1h02'03'' gives 10203, and dnf or an empty box
    // gives 99999999.
    QCOMPARE(ChiffresPerformanceBoite(mask, shown), text == QLatin1String("!") ? shown
                                                    : chiffres                 ? number
                                                                               : QStringLiteral("99999999"));
    if (text == QLatin1String("!")) {
        // Returning normally is the failure here, hence QFAIL after the call; the error has to
        // carry the same number as a refusal in the grid.
        try {
            const PerformanceFormatee lu = LirePerformanceBoite(mask, shown);
            QFAIL(qPrintable(QStringLiteral("read as %1 (%2)").arg(lu.texte, lu.brut)));
        } catch (const Error &e) {
            QCOMPARE(e.number(), customError(1013));
        }
        return;
    }
    const PerformanceFormatee lu = LirePerformanceBoite(mask, shown);
    QCOMPARE(lu.texte, text);
    QCOMPARE(lu.brut, number);
}

void TestPerfGrille::writesTheRow()
{
    const ColonnesPerfGrille colonnes{"performance", "performancen", "codestatut"};
    QVariantMap row{{"performance", "x"}, {"performancen", 1}, {"codestatut", 42}};
    // The inner call converts the entry and the outer one writes it to the row. 1234 fills the
    // text and the number but has no status code, so the 42 placed there beforehand must survive.
    AffecterPerfGrille(row, colonnes, AffecterPerfGrille("1234", "xxhxx'xx''", "C"));
    QCOMPARE(row["performance"], QVariant("12'34''"));
    QCOMPARE(row["performancen"], QVariant(1234LL));
    QCOMPARE(row["codestatut"], QVariant(42)); // left as it was
    AffecterPerfGrille(row, colonnes, AffecterPerfGrille("nm", "xxhxx'xx''", "C"));
    QCOMPARE(row["codestatut"], QVariant(9999994));
    // Two of the three columns are absent. Assigning through QVariantMap's operator[] would add
    // them silently, so the writer has to throw instead.
    QVariantMap missing{{"performance", ""}};
    QVERIFY_THROWS_EXCEPTION(qp::Error,
                             AffecterPerfGrille(missing, colonnes, AffecterPerfGrille("1", "xxhxx'xx''", "C")));
}

QTEST_GUILESS_MAIN(TestPerfGrille)
#include "tst_perfgrille.moc"
