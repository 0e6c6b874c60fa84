/*
 * Checks how a typed performance (time, distance, percentage or status code) becomes display text,
 * and which inputs are refused. FormaterPerformance takes a mask and a raw text and returns both
 * the text to show and the cleaned raw value; when it refuses, it throws an Error, which the tests
 * pass to TraiteErreur with a ScriptedInteraction that records the messages. The other slots check
 * the helpers around it: the carrying of seconds and minutes, the status codes, the empty values,
 * and the reading of a number back from text.
 */
#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "testsupport/Failures.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTest>

using namespace qp;
using qp::test::ScriptedInteraction;

namespace
{
// The line end belongs to the expected text, because refusedValues() compares the whole message.
const QString kInvalid = QStringLiteral("Format de performance non valide\r\n");
}

class TestPerformance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatting_data();
    void formatting();
    void refusedValues_data();
    void refusedValues();
    void silentRefusalShowsNothing();
    void overflowIsReported();
    void normaliserTemps_data();
    void normaliserTemps();
    void normaliserTempsOverflow();
    void statusCodes_data();
    void statusCodes();
    void emptyPerformance();
    void extraireNombre_data();
    void extraireNombre();
    void extraireNombreOverflow();
    void forwarderIsSilentWithoutZeroFill();
};

// Digits fill the mask from the right: "10203" gives 03 seconds, 02 minutes, 1 hour. rawAfter is
// the cleaned number before any carry, so it can differ from what the text shows.
void TestPerformance::formatting_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("zeroFill");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("rawAfter");
    QTest::newRow("time") << "10203"
                          << "xxhxx'xx''" << false << "1h02'03''"
                          << "10203";
    QTest::newRow("clock mask") << "10203"
                                << "xx:xx:xx" << false << "1:02:03"
                                << "10203";
    // Mask positions left of the last digit disappear along with their separators, here the hours
    // and the h.
    QTest::newRow("minutes") << "203"
                             << "xxhxx'xx''" << false << "2'03''"
                             << "203";
    // With zero fill the unused positions show 0 instead of disappearing.
    QTest::newRow("zero fill") << "203"
                               << "xxhxx'xx''" << true << "00h02'03''"
                               << "203";
    // 99 seconds make 1 minute 39, and the resulting 100 minutes make 1 hour 40. The raw value
    // keeps 9999 as entered.
    QTest::newRow("carried") << "9999"
                             << "xxhxx'xx''" << false << "1h40'39''"
                             << "9999";
    // 99 seconds leave 39 and carry 1 minute; 60 minutes carry 1 hour; 100 hours need one digit
    // more than the mask has, so the leading group widens.
    QTest::newRow("widened") << "995999"
                             << "xxhxx'xx''" << false << "100h00'39''"
                             << "995999";
    QTest::newRow("seconds") << "5"
                             << "xxhxx'xx''" << false << "5''"
                             << "5";
    QTest::newRow("seconds clock") << "5"
                                   << "xx:xx:xx" << false << "5"
                                   << "5";
    QTest::newRow("distance") << "12345"
                              << "xxxkmxxxm" << false << "12km345m"
                              << "12345";
    QTest::newRow("metres") << "800"
                            << "xxxkmxxxm" << false << "800m"
                            << "800";
    // Groups of three digits are already decimal, so metres never carry: 9999 is simply 9 km and
    // 999 m.
    QTest::newRow("distance not carried") << "9999"
                                          << "xxxkmxxxm" << false << "9km999m"
                                          << "9999";
    QTest::newRow("percent") << "120"
                             << "xxxx%" << false << "120%"
                             << "120";
    QTest::newRow("double zero") << "00"
                                 << "xxhxx'xx''" << false << "0''"
                                 << "0";
    QTest::newRow("leading zero") << "0203"
                                  << "xxhxx'xx''" << false << "2'03''"
                                  << "203";
    // The value that means "no time" is recognised by its text: a leading zero makes it an
    // ordinary time. 9999 hours, 99 minutes and 99 seconds then carry to 10000h40'39''.
    QTest::newRow("leading zero is not the empty performance") << "099999999"
                                                               << "xxhxx'xx''" << false << "10000h40'39''"
                                                               << "99999999";
    QTest::newRow("nine digits, widened") << "123456789"
                                          << "xxxkmxxxm" << false << "123456km789m"
                                          << "123456789";
    QTest::newRow("ten digits") << "1234567890"
                                << "xxxkmxxxm" << false << "1234567km890m"
                                << "1234567890";
    QTest::newRow("empty mask") << "10203"
                                << "" << false << "10203"
                                << "10203";
    QTest::newRow("upper X literal, widened") << "123"
                                              << "Xx" << false << "2X3"
                                              << "123";
    QTest::newRow("upper X counts as a position") << "12"
                                                  << "Xx-x" << true << "1-2"
                                                  << "12";
    // A half goes to the even neighbour: 202.5 gives 202 here, while 203,5 below gives 204. The
    // raw value takes the rounded number too.
    QTest::newRow("rounded half even") << "202.5"
                                       << "xxhxx'xx''" << false << "2'02''"
                                       << "202";
    QTest::newRow("rounded up") << "202.6"
                                << "xxhxx'xx''" << false << "2'03''"
                                << "203";
    QTest::newRow("decimal comma") << "203,5"
                                   << "xxhxx'xx''" << false << "2'04''"
                                   << "204";
    QTest::newRow("leading blank number") << " 203"
                                          << "xxhxx'xx''" << false << "2'03''"
                                          << "203";
    // A status is shown in capitals, but the raw value keeps the case it was typed in, and the
    // mask plays no part.
    QTest::newRow("dnf") << "dnf"
                         << "xxhxx'xx''" << false << "DNF"
                         << "dnf";
    QTest::newRow("Dq") << "Dq"
                        << "xxhxx'xx''" << false << "DQ"
                        << "Dq";
    QTest::newRow("DNS") << "DNS"
                         << "xxxkmxxxm" << false << "DNS"
                         << "DNS";
    QTest::newRow("nm") << "nm"
                        << "xx:xx:xx" << false << "NM"
                        << "nm";
    QTest::newRow("empty performance") << "99999999"
                                       << "xxhxx'xx''" << false << ""
                                       << "99999999";
    // For a distance 0 is the empty value, so nothing is shown even with zero fill.
    QTest::newRow("zero") << "0"
                          << "xxxkmxxxm" << true << ""
                          << "0";
    QTest::newRow("empty") << ""
                           << "xxhxx'xx''" << false << ""
                           << "";
}

void TestPerformance::formatting()
{
    QFETCH(QString, raw);
    QFETCH(QString, mask);
    QFETCH(bool, zeroFill);
    QFETCH(QString, expected);
    QFETCH(QString, rawAfter);
    // The mask comes first in the call although raw is the first data column; both are QString, so
    // a swap would still compile.
    const PerformanceFormatee f = FormaterPerformance(mask, raw, zeroFill);
    QCOMPARE(f.texte, expected);
    QCOMPARE(f.brut, rawAfter);
}

void TestPerformance::refusedValues_data()
{
    QTest::addColumn<QString>("raw");
    QTest::newRow("negative") << "-5";
    QTest::newRow("negative fraction rounded first") << "-5.5";
    QTest::newRow("letters") << "1h02";
    // A number may have a leading blank, as a formatting row shows, but a status may not.
    QTest::newRow("status with leading blank") << " DNF";
    QTest::newRow("blank") << " ";
    // Text that has already been formatted is not valid input. To format a value again, pass brut,
    // not texte.
    QTest::newRow("formatted text") << "1:02:03";
}

void TestPerformance::refusedValues()
{
    QFETCH(QString, raw);
    ScriptedInteraction ui;
    try {
        FormaterPerformance(kMasqueTemps, raw);
        // Reached only when nothing was thrown. QFAIL marks the test as failed instead of letting
        // a missing exception pass unnoticed.
        QFAIL("accepted");
    } catch (const Error &e) {
        TraiteErreur(ui, e); // what the command that formats does
    }
    // Comparing the whole list proves there was exactly one message. It must come before
    // messages[0] is read, because a failed QCOMPARE leaves the slot and so avoids indexing an
    // empty list.
    QCOMPARE(ui.messageTexts(), QStringList({kInvalid}));
    QCOMPARE(ui.messages[0].icon, Icon::Exclamation);
}

void TestPerformance::silentRefusalShowsNothing()
{
    // No interaction object is passed, so the refusal reaches the caller as an error number;
    // showing it is left to whoever catches it.
    QCOMPARE(test::numeroErreur([] { FormaterPerformance(kMasqueTemps, "abc"); }), customError(1013));
}

void TestPerformance::overflowIsReported()
{
    ScriptedInteraction ui;
    try {
        // 2147483648 is 2^31, one more than a signed 32-bit integer can hold.
        FormaterPerformance(kMasqueTemps, "2147483648");
        QFAIL("no overflow");
    } catch (const Error &e) {
        TraiteErreur(ui, e);
    }
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(
        ui.lastMessage().startsWith("L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6"));
    // The largest time whose carry still fits.
    QCOMPARE(FormaterPerformance(kMasqueTemps, "2147475959").texte, QString("214747h59'59''"));
}

// Times are packed as hours, minutes and seconds with two digits each for the last two, so 115
// means 1 minute 15 and not 115 seconds.
void TestPerformance::normaliserTemps_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("expected");
    QTest::newRow("75") << "75" << 115;
    QTest::newRow("9999") << "9999" << 14039;
    QTest::newRow("995999") << "995999" << 1000039;
    QTest::newRow("5") << "5" << 5;
    QTest::newRow("10203") << "10203" << 10203;
    QTest::newRow("6000") << "6000" << 10000;
    // The carry must run from seconds to minutes and then to hours: 60 seconds turn 59 minutes
    // into 60, which become 1 hour, 10000.
    QTest::newRow("5960") << "5960" << 10000;
    QTest::newRow("empty") << "" << 0;
}

void TestPerformance::normaliserTempsOverflow()
{
    // The input fits in 32 bits but its carried form does not: 214747 hours, 99 minutes and 99
    // seconds become 214748h40'39'', packed as 2147484039. The range must therefore be checked
    // after the carry.
    QVERIFY_THROWS_EXCEPTION(Error, NormaliserTemps("2147479999"));
    QVERIFY_THROWS_EXCEPTION(Error, NormaliserTemps(QString(30, u'9')));
    // Hours far beyond 64 bits once placed, as digits and as an exponent.
    QVERIFY_THROWS_EXCEPTION(Error, NormaliserTemps(QString(15, u'9') + QStringLiteral("0000")));
    // Only nine characters long, so a check on the length of the text alone would let this huge
    // number through.
    QVERIFY_THROWS_EXCEPTION(Error, NormaliserTemps(QStringLiteral("1e3000000")));
}

void TestPerformance::normaliserTemps()
{
    QFETCH(QString, time);
    QFETCH(int, expected);
    QCOMPARE(NormaliserTemps(time), expected);
}

void TestPerformance::statusCodes_data()
{
    // -7 stands for "no code" in the rows; statusCodes() puts the same number in value_or(), so
    // both must change together.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("code");
    QTest::newRow("DNF") << "DNF" << true << 9999991;
    QTest::newRow("dq") << "dq" << true << 9999992;
    QTest::newRow("Dns") << "Dns" << true << 9999993;
    QTest::newRow("nm") << "nm" << true << 9999994;
    // Case is ignored but blanks are not: a trailing space is enough for the text not to be a
    // status.
    QTest::newRow("NM with a space") << "NM " << false << -7;
    QTest::newRow("time") << "10203" << false << -7;
}

void TestPerformance::statusCodes()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, code);
    const std::optional<qint32> out = GetCodeStatutPerf(text);
    QCOMPARE(out.has_value(), found);
    QCOMPARE(out.value_or(-7), code);
    // Each real code must lie above kPlaceMaxi, so the same number can never be both a code and a
    // value within that limit. The first half lets the -7 rows pass.
    QVERIFY(code < 0 || code > kPlaceMaxi);
}

void TestPerformance::emptyPerformance()
{
    // These values match the formatting rows that show nothing: 99999999 under the time mask and 0
    // under the distance mask.
    QCOMPARE(GetPerformanceVide("C"), std::optional<qint32>(99999999));
    QCOMPARE(GetPerformanceVide("D"), std::optional<qint32>(0));
    // Unlike the status texts, the letter is case-sensitive, and an unknown one gives no value
    // rather than a default.
    QVERIFY(!GetPerformanceVide("c").has_value());
    QVERIFY(!GetPerformanceVide("").has_value());
}

void TestPerformance::extraireNombre_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("time") << "1h02'03''" << 10203;
    QTest::newRow("clock") << "12:34:56" << 123456;
    QTest::newRow("distance") << "012km345m" << 12345;
    // Without a single digit the result is the empty value of "C", so an empty text, letters and a
    // status cannot be told apart by this result.
    QTest::newRow("empty") << "" << 99999999;
    QTest::newRow("letters") << "abc" << 99999999;
    QTest::newRow("status") << "DNF" << 99999999;
    QTest::newRow("sign dropped") << "-12" << 12;
    // Separators are dropped, not read as a decimal point: "1,5" gives 15, whereas
    // FormaterPerformance takes the comma as decimal.
    QTest::newRow("comma") << "1,5" << 15;
    QTest::newRow("dot") << "1.5" << 15;
    QTest::newRow("leading zeros") << "00042" << 42;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("max") << "2147483647" << 2147483647;
    // The limit is on the value, not on the number of digits: 21 digits are fine when 20 of them
    // are leading zeros.
    QTest::newRow("twenty zeros then 7") << QString(20, u'0') + "7" << 7;
    // Only 0 to 9 count. Arabic-Indic digits are digits for Unicode too, so a test such as
    // QChar::isDigit would let them in.
    QTest::newRow("other digits ignored") << QString::fromUtf8("١٢3") << 3;
}

void TestPerformance::extraireNombre()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ExtraireNombre(text), expected);
}

void TestPerformance::extraireNombreOverflow()
{
    // One past the 32-bit maximum, then eleven digits, then 40,000 digits, far more than any
    // built-in integer holds, so the accumulation must stop before it wraps.
    for (const QString &text : {QString("2147483648"), QString("99999999999"), QString(40000, u'1')}) {
        try {
            ExtraireNombre(text);
            QFAIL("no overflow");
        } catch (const Error &e) {
            QCOMPARE(e.number(), rt::kOverflow);
        }
    }
}

void TestPerformance::forwarderIsSilentWithoutZeroFill()
{
    // Leaves out the third argument, so this pins its default: no zero fill, hence "2'03''" and
    // not "00h02'03''".
    QCOMPARE(FormaterPerformance(kMasqueTemps, "203").texte, QString("2'03''"));
    QCOMPARE(test::numeroErreur([] { FormaterPerformance(kMasqueTemps, "12:34"); }), customError(1013));
    // 10.5 rounds to the even 10, and the text and the raw value must agree on it.
    const PerformanceFormatee f = FormaterPerformance(kMasqueTemps, "10.5");
    QCOMPARE(f.texte, QString("10''"));
    QCOMPARE(f.brut, QString("10"));
}

// The guiless variant creates a QCoreApplication, so these tests run without a display; the
// messages go to the scripted object.
QTEST_GUILESS_MAIN(TestPerformance)
#include "tst_performance.moc"
