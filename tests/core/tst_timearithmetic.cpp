#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TimeArithmetic.h"
#include "testsupport/Failures.h"
#include "testsupport/ScriptedInteraction.h"

#include <QLocale>
#include <QTest>

using namespace qp;
using qp::test::ScriptedInteraction;

class TestTimeArithmetic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addition_data();
    void addition();
    void subtraction_data();
    void subtraction();
    void negativeOperandIsRefused();
    void scaling_data();
    void scaling();
    void scalingOverflowRises();
    void paceAndSpeed_data();
    void paceAndSpeed();
    void clockTime_data();
    void clockTime();
    void storedStartTime_data();
    void storedStartTime();
};

void TestTimeArithmetic::addition_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("carry seconds and minutes") << 10203 << 5958 << 20201;
    QTest::newRow("past 24 h") << 235959 << 1 << 240000;
    QTest::newRow("uncarried operand") << 99 << 1 << 140;
    QTest::newRow("zeros") << 0 << 0 << 0;
    QTest::newRow("hours beyond 23") << 250000 << 13000 << 263000;
    QTest::newRow("empty performance is a time here") << 99999999 << 0 << 100004039;
}

void TestTimeArithmetic::addition()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, expected);
    QCOMPARE(AjouterTemps(a, b), expected);
}

void TestTimeArithmetic::subtraction_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("lap") << 20201 << 10203 << 5958;
    QTest::newRow("negative") << 10203 << 20201 << -5958;
    QTest::newRow("across 24 h") << 241000 << 235000 << 2000;
    QTest::newRow("negative hours") << 13000 << 250000 << -233000;
    QTest::newRow("empty first") << 99999999 << 10203 << -10203;
    QTest::newRow("empty second") << 10203 << 99999999 << 10203;
    QTest::newRow("uncarried") << 9999 << 1 << 14038;
}

void TestTimeArithmetic::subtraction()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, expected);
    QCOMPARE(SoustraireTemps(a, b), expected);
}

void TestTimeArithmetic::negativeOperandIsRefused()
{
    ScriptedInteraction ui;
    try {
        AjouterTemps(-5, 10);
        QFAIL("accepted");
    } catch (const Error &e) {
        TraiteErreur(ui, e); // what the command that adds does
    }
    QCOMPARE(ui.messageTexts(), QStringList{"Format de performance non valide\r\n"});
    QCOMPARE(test::numeroErreur([] { SoustraireTemps(10, -13000); }), customError(1013));
    // A sum beyond 32 bits is refused, not wrapped.
    QCOMPARE(test::numeroErreur([] { AjouterTemps(2147000000, 2147000000); }), rt::kOverflow);
}

void TestTimeArithmetic::scaling_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("expected");
    QTest::newRow("120 %") << "10000" << 1.2 << 11200;
    QTest::newRow("half to even") << "5" << 0.5 << 2;
    QTest::newRow("half to even up") << "7" << 0.5 << 4;
    QTest::newRow("carry") << "9999" << 1.0 << 14039;
    QTest::newRow("zero") << "0" << 1.5 << 0;
    QTest::newRow("long hours") << "1000000" << 1.0 << 1000000;
}

void TestTimeArithmetic::scaling()
{
    QFETCH(QString, time);
    QFETCH(double, factor);
    QFETCH(int, expected);
    QCOMPARE(MultiplierTemps(time, factor), expected);
}

void TestTimeArithmetic::scalingOverflowRises()
{
    QVERIFY_THROWS_EXCEPTION(Error, MultiplierTemps("2000000000", 2.0));
}

void TestTimeArithmetic::paceAndSpeed_data()
{
    QTest::addColumn<QVariant>("time");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariant>("distance");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected"); // '.' stands for the decimal separator
    QTest::newRow("pace 40 min") << QVariant(4000) << 1 << QVariant(10000) << kMasqueTemps << "4'00''";
    QTest::newRow("speed 40 min") << QVariant(4000) << 0 << QVariant(10000) << kMasqueTemps << "15.0";
    QTest::newRow("speed 1h02'03''") << QVariant(10203) << 0 << QVariant(10000) << kMasqueTemps << "9.7";
    QTest::newRow("pace 1h02'03''") << QVariant(10203) << 1 << QVariant(10000) << kMasqueTemps << "6'12''";
    QTest::newRow("pace clock mask") << QVariant(10203) << 1 << QVariant(10000) << kMasqueHeure << "6:12";
    QTest::newRow("pace below a minute") << QVariant(100) << 1 << QVariant(2000) << kMasqueTemps << "30''";
    QTest::newRow("pace over an hour") << QVariant(30000) << 1 << QVariant(2000) << kMasqueTemps << "1h30'00''";
    QTest::newRow("speed half to even") << QVariant(1000) << 0 << QVariant(1625) << kMasqueTemps << "9.8";
    // Exact ties that a floating-point product lands just off.
    QTest::newRow("pace tie up to even") << QVariant(2327) << 1 << QVariant(3216) << kMasqueTemps << "7'18''";
    QTest::newRow("pace tie down to even") << QVariant(22) << 1 << QVariant(1760) << kMasqueTemps << "12''";
    QTest::newRow("missing time") << QVariant() << 0 << QVariant(10000) << kMasqueTemps << "";
    QTest::newRow("null time") << QVariant(QMetaType(QMetaType::Int)) << 1 << QVariant(10000) << kMasqueTemps << "";
    QTest::newRow("missing distance") << QVariant(4000) << 0 << QVariant() << kMasqueTemps << "";
    QTest::newRow("time 0") << QVariant(0) << 0 << QVariant(10000) << kMasqueTemps << "";
    QTest::newRow("empty performance") << QVariant(99999999) << 1 << QVariant(10000) << kMasqueTemps << "";
    QTest::newRow("distance 0") << QVariant(4000) << 0 << QVariant(0) << kMasqueTemps << "";
    QTest::newRow("mode 2") << QVariant(4000) << 2 << QVariant(10000) << kMasqueTemps << "";
    QTest::newRow("pace of 0 s") << QVariant(1) << 1 << QVariant(5000) << kMasqueTemps << "";
}

void TestTimeArithmetic::paceAndSpeed()
{
    QFETCH(QVariant, time);
    QFETCH(int, mode);
    QFETCH(QVariant, distance);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    expected.replace(u'.', QLocale().decimalPoint());
    QCOMPARE(CalculAllureVitesse(time, mode, distance, mask), expected);
}

void TestTimeArithmetic::clockTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("refused");
    QTest::newRow("four digits") << "0930"
                                 << "09:30" << false;
    QTest::newRow("already a time") << "9:30"
                                    << "9:30" << false;
    QTest::newRow("24:60") << "2460"
                           << "" << true;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("letters") << "ab"
                             << "" << true;
    QTest::newRow("four letters") << "abcd"
                                  << "" << true;
}

void TestTimeArithmetic::clockTime()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, refused);
    ScriptedInteraction ui;
    QString heure;
    try {
        heure = FormaterHeure(typed, QDate(2025, 3, 10));
    } catch (const Error &e) {
        TraiteErreur(ui, e); // what the command that reads the time does
    }
    QCOMPARE(heure, expected);
    QCOMPARE(ui.messageTexts(),
             refused ? QStringList({"Format horaire non valide (saisir 4 chiffres)\r\n"}) : QStringList());
}

void TestTimeArithmetic::storedStartTime_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("time of day") << QVariant("1899-12-30T10:30:00") << "10:30";
    QTest::newRow("date and time") << QVariant("2026-12-14T09:05:00") << "09:05";
    QTest::newRow("time alone") << QVariant("14:00") << "14:00";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("other text kept") << QVariant("matin") << "matin";
}

// A start time stored in a date field is shown and printed as hh:mm.
void TestTimeArithmetic::storedStartTime()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QCOMPARE(texteHeure(stored), shown);
}

QTEST_GUILESS_MAIN(TestTimeArithmetic)
#include "tst_timearithmetic.moc"
