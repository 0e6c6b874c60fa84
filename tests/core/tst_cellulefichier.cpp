/*
 * Feeds raw cell texts to the integer, decimal and time readers and checks how each reader sorts
 * them: empty, read or refused. A _data table gives the cells with their expected outcome, and the
 * test of the same name runs once per row, checking the three states and the value together. Each
 * reader returns a NombreCellule, which raisonCelluleRefusee turns into the French sentence that
 * explains a refusal. The tests share no state, so their order does not matter.
 */
#include "core/CelluleFichier.h"

#include <QTest>

using namespace qp;

// Every importer reads its number cells here: one table of hostile cells
// shows what the reader takes and what it refuses.
class TestCelluleFichier : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entier_data();
    void entier();
    void decimal_data();
    void decimal();
    void temps_data();
    void temps();
    void raison();
};

namespace
{
// The tests compare vide(), lue() and refusee() with the one value expected, so exactly one of the
// three must hold for a cell.
enum Attendu { Vide, Lue, Refusee };
}
Q_DECLARE_METATYPE(Attendu)

void TestCelluleFichier::entier_data()
{
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<Attendu>("attendu");
    QTest::addColumn<qint64>("valeur");
    QTest::addColumn<bool>("tropGrand");

    // Qt Test checks the type streamed into each column: a plain int in a qint64 column would stop
    // the run, hence the qint64(...) around the literals.
    const qint64 max = kMaxEntierCellule;
    QTest::newRow("digits") << "123" << max << Lue << qint64(123) << false;
    QTest::newRow("blanks around") << " \t42 " << max << Lue << qint64(42) << false;
    QTest::newRow("leading zeros") << "0130" << max << Lue << qint64(130) << false;
    QTest::newRow("zero") << "0" << max << Lue << qint64(0) << false;
    QTest::newRow("empty") << "" << max << Vide << qint64(0) << false;
    QTest::newRow("spaces") << "   " << max << Vide << qint64(0) << false;
    QTest::newRow("letters") << "abc" << max << Refusee << qint64(0) << false;
    QTest::newRow("NULL") << "NULL" << max << Refusee << qint64(0) << false;
    QTest::newRow("exponent") << "1e3" << max << Refusee << qint64(0) << false;
    QTest::newRow("trailing minus") << "5-" << max << Refusee << qint64(0) << false;
    QTest::newRow("negative") << "-500" << max << Refusee << qint64(0) << false;
    QTest::newRow("plus sign") << "+5" << max << Refusee << qint64(0) << false;
    QTest::newRow("decimal") << "1,5" << max << Refusee << qint64(0) << false;
    QTest::newRow("clock") << "12:30:45" << max << Refusee << qint64(0) << false;
    QTest::newRow("inner space") << "1 2" << max << Refusee << qint64(0) << false;
    // U+0661 is a digit for Unicode, and QChar::isDigit accepts it, but the reader takes only 0 to
    // 9.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661") << max << Refusee << qint64(0) << false;
    QTest::newRow("largest Long") << "2147483647" << max << Lue << qint64(2147483647) << false;
    QTest::newRow("beyond a Long") << "2147483648" << max << Refusee << qint64(0) << true;
    // The digits alone pass the maximum, yet tropGrand stays false because the x makes the cell no
    // number at all. The reader must not settle on "too big" before it has seen the rest.
    QTest::newRow("beyond a Long, then a letter") << "99999999999x" << max << Refusee << qint64(0) << false;
    QTest::newRow("two million digits") << QString(2'000'000, u'9') << max << Refusee << qint64(0) << true;
    // The maximum itself is allowed: with 99, the cell 99 is read and 100 is refused as too big.
    QTest::newRow("column maximum") << "99" << qint64(99) << Lue << qint64(99) << false;
    QTest::newRow("beyond column maximum") << "100" << qint64(99) << Refusee << qint64(0) << true;
}

void TestCelluleFichier::entier()
{
    QFETCH(QString, cellule);
    QFETCH(qint64, maximum);
    QFETCH(Attendu, attendu);
    QFETCH(qint64, valeur);
    QFETCH(bool, tropGrand);
    const NombreCellule n = lireEntierCellule(cellule, maximum);
    QCOMPARE(n.vide(), attendu == Vide);
    QCOMPARE(n.lue(), attendu == Lue);
    QCOMPARE(n.refusee(), attendu == Refusee);
    // Empty and refused cells leave 0 here, as a real "0" does, so the number means something only
    // when lue() is true.
    QCOMPARE(n.entier, valeur);
    QCOMPARE(n.tropGrand, tropGrand);
    // A message never copies a huge cell whole.
    QVERIFY(n.texte.size() <= 41);
}

void TestCelluleFichier::decimal_data()
{
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<Attendu>("attendu");
    QTest::addColumn<double>("valeur");

    QTest::newRow("whole") << "12" << Lue << 12.0;
    QTest::newRow("comma") << "1,5" << Lue << 1.5;
    QTest::newRow("point") << " 12.25 " << Lue << 12.25;
    QTest::newRow("empty") << "" << Vide << 0.0;
    // A separator needs digits on both sides: ",5" is not read as 0.5, nor "5," as 5.
    QTest::newRow("leading separator") << ",5" << Refusee << 0.0;
    QTest::newRow("trailing separator") << "5," << Refusee << 0.0;
    QTest::newRow("two separators") << "1,5,2" << Refusee << 0.0;
    QTest::newRow("exponent") << "1e3" << Refusee << 0.0;
    QTest::newRow("negative") << "-500" << Refusee << 0.0;
    QTest::newRow("trailing minus") << "5-" << Refusee << 0.0;
    QTest::newRow("clock") << "12:30:45" << Refusee << 0.0;
    QTest::newRow("letters") << "abc" << Refusee << 0.0;
    // Only digits, but 5000 of them exceed the range of a double (about 1.8e308), so the cell is
    // refused.
    QTest::newRow("very long") << QString(5000, u'1') << Refusee << 0.0;
}

void TestCelluleFichier::decimal()
{
    QFETCH(QString, cellule);
    QFETCH(Attendu, attendu);
    QFETCH(double, valeur);
    const NombreCellule n = lireDecimalCellule(cellule);
    QCOMPARE(n.vide(), attendu == Vide);
    QCOMPARE(n.lue(), attendu == Lue);
    QCOMPARE(n.refusee(), attendu == Refusee);
    QCOMPARE(n.valeur, valeur);
}

void TestCelluleFichier::temps_data()
{
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<Attendu>("attendu");
    QTest::addColumn<qint64>("valeur");
    QTest::newRow("seconds") << "59" << Lue << qint64(59);
    QTest::newRow("minutes and seconds") << "5959" << Lue << qint64(5959);
    // The digits split two by two from the right, and the value keeps that packed form: 10205 is 1
    // h 02 min 05 s and stays 10205, not 3725 seconds.
    QTest::newRow("hours") << "10205" << Lue << qint64(10205);
    QTest::newRow("a hundred hours") << "1000000" << Lue << qint64(1000000);
    QTest::newRow("leading zeros") << "000001" << Lue << qint64(1);
    QTest::newRow("empty") << "" << Vide << qint64(0);
    QTest::newRow("spaces") << "  " << Vide << qint64(0);
    // The empty performance the program writes for no time.
    QTest::newRow("empty performance") << "99999999" << Vide << qint64(0);
    QTest::newRow("zero") << "0" << Refusee << qint64(0);
    QTest::newRow("zeros") << "000000" << Refusee << qint64(0);
    QTest::newRow("sixty seconds") << "60" << Refusee << qint64(0);
    QTest::newRow("sixty minutes") << "006000" << Refusee << qint64(0);
    // One nine fewer than the empty performance above, and refused for its 99 minutes. The value
    // with eight nines must be recognised before the limit of 59 applies, or it would be refused
    // too.
    QTest::newRow("99 minutes 99 seconds") << "9999999" << Refusee << qint64(0);
    QTest::newRow("clock") << "1:02:05" << Refusee << qint64(0);
    QTest::newRow("exponent") << "1e3" << Refusee << qint64(0);
    QTest::newRow("negative") << "-1000" << Refusee << qint64(0);
    QTest::newRow("tenths") << "1000.5" << Refusee << qint64(0);
    // This splits into 214748 h 36 min 48 s, with minutes and seconds in range: only its size
    // refuses it.
    QTest::newRow("beyond a Long") << "2147483648" << Refusee << qint64(0);
}

// One reading of an imported time: hours, minutes and seconds, minutes and
// seconds below 60, a time of zero none.
void TestCelluleFichier::temps()
{
    QFETCH(QString, cellule);
    QFETCH(Attendu, attendu);
    QFETCH(qint64, valeur);
    const NombreCellule n = lireTempsCellule(cellule);
    QCOMPARE(n.vide(), attendu == Vide);
    QCOMPARE(n.lue(), attendu == Lue);
    QCOMPARE(n.refusee(), attendu == Refusee);
    QCOMPARE(n.entier, valeur);
}

void TestCelluleFichier::raison()
{
    // The sentence quotes the cell as written; rebuilt from the number, 006000 would lose its
    // leading zeros.
    QCOMPARE(raisonCelluleRefusee(lireTempsCellule(u"006000"), QStringLiteral("performancen")),
             QStringLiteral("« 006000 » n'est pas un temps : ses minutes et ses secondes vont de 00 à 59 "
                            "(colonne « performancen »)"));
    QCOMPARE(raisonCelluleRefusee(lireTempsCellule(u"000000"), QStringLiteral("performancen")),
             QStringLiteral("« 000000 » est un temps nul, qui n'est pas un temps (colonne « performancen »)"));
    QCOMPARE(raisonCelluleRefusee(lireTempsCellule(u"1e3"), QStringLiteral("performancen")),
             QStringLiteral("« 1e3 » n'est pas un nombre (colonne « performancen »)"));
    QCOMPARE(raisonCelluleRefusee(lireEntierCellule(u"1e3"), QStringLiteral("temps")),
             QStringLiteral("« 1e3 » n'est pas un nombre (colonne « temps »)"));
    // No maximum is passed, so the default one applies and the reason is the size, not the form.
    QCOMPARE(raisonCelluleRefusee(lireEntierCellule(u"99999999999"), QStringLiteral("dossard")),
             QStringLiteral("« 99999999999 » est trop grand (colonne « dossard »)"));
}

QTEST_APPLESS_MAIN(TestCelluleFichier)
#include "tst_cellulefichier.moc"
