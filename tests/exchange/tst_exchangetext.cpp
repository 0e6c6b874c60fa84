// The exchange text: field reader, name cleaner, the form of written values
// and the writer that leaves no half file.

#include "exchange/ExchangeText.h"
#include "exchange/ExchangeWriter.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::exchange;

class TestExchangeText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labels();
    void fields_data();
    void fields();
    void importValue_data();
    void importValue();
    void cleaner_data();
    void cleaner();
    void exportText_data();
    void exportText();
    void yesNo();
    void writerBytes();
    void writerLeavesOldFileUntilDone();
};

void TestExchangeText::labels()
{
    const OrderedMap<QString> l = GetLibelleChampExport();
    QCOMPARE(l.size(), 53);
    QCOMPARE(l.at(0).first, QStringLiteral("dossard"));
    QCOMPARE(l.at(0).second, QStringLiteral("Dossard"));
    QCOMPARE(l.value("nomepreuve"), QStringLiteral("Nom liste d'engagé(e)s"));
    QCOMPARE(l.at(52).first, QStringLiteral("tpsreel"));
}

void TestExchangeText::fields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty line") << "" << QStringList{""};
    QTest::newRow("trailing tab") << "a\t" << QStringList{"a", ""};
    QTest::newRow("two fields") << "a\tb" << QStringList{"a", "b"};
    QTest::newRow("empty middle") << "a\t\tc" << QStringList{"a", "", "c"};
    QTest::newRow("spaces kept") << " 0 \t0" << QStringList{" 0 ", "0"};
}

void TestExchangeText::fields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const QStringView f : LireChampsImport(line))
        got << f.toString();
    QCOMPARE(got, expected);
}

void TestExchangeText::importValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 is empty") << "0"
                                << "";
    QTest::newRow("0 between spaces stays") << " 0 "
                                            << "0";
    QTest::newRow("trimmed") << "  Dupont "
                             << "Dupont";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("00 stays") << "00"
                              << "00";
}

void TestExchangeText::importValue()
{
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const QString got = valeurImport(field);
    QCOMPARE(got, expected);
    QVERIFY(!got.isNull());
}

void TestExchangeText::cleaner_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accents and comma") << "Müller-Lüdenscheid, Jr"
                                       << "Muller-Ludenscheid Jr";
    QTest::newRow("accented capital") << "ÉLODIE"
                                      << "eLODIE";
    QTest::newRow("kept characters") << "O'Brien (Fr)"
                                     << "O'Brien (Fr)";
    QTest::newRow("double quote dropped") << "a\"b"
                                          << "ab";
    QTest::newRow("n tilde folded") << "Núñez"
                                    << "Nunez";
    QTest::newRow("sharp s") << "Strauß"
                             << "Strauss";
    QTest::newRow("ligatures") << "Æsa Œuvre"
                               << "aesa oeuvre";
    QTest::newRow("slashed o, caron") << "Øster Šimon"
                                      << "oster simon";
    QTest::newRow("y and z") << "ŸÝýÿŽž"
                             << "yyyyzz";
    QTest::newRow("signs dropped") << "a!#$%&:;<=>?[\\]^{}`@b"
                                   << "ab";
    QTest::newRow("digits and marks") << "A-1.2/3_4*+"
                                      << "A-1.2/3_4*+";
    QTest::newRow("outside code page") << "Łukasz"
                                       << "ukasz";
}

void TestExchangeText::cleaner()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NettoyerTexteImport(text), expected);
}

void TestExchangeText::exportText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    QTest::newRow("crlf pair is one space") << "a\r\nb"
                                            << "a b";
    QTest::newRow("cr") << "a\rb"
                        << "a b";
    QTest::newRow("lf") << "a\nb"
                        << "a b";
    QTest::newRow("lf cr is two") << "a\n\rb"
                                  << "a  b";
    QTest::newRow("code page kept") << "é€Œ"
                                    << "é€Œ";
    QTest::newRow("folded to base letter") << "Dvořák Őrs"
                                           << "Dvorák Ors";
    QTest::newRow("no base letter") << "Łódź"
                                    << "?ódz";
    QTest::newRow("outside the plane") << "a😀b"
                                       << "a?b";
    QTest::newRow("cjk") << "東"
                         << "?";
}

void TestExchangeText::exportText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(texteExport(text), expected);
}

void TestExchangeText::yesNo()
{
    QCOMPARE(valeurExport(QVariant(0), true), QStringLiteral("Non"));
    QCOMPARE(valeurExport(QVariant(-1), true), QStringLiteral("Oui"));
    QCOMPARE(valeurExport(QVariant(), true), QString());
    QCOMPARE(valeurExport(QVariant(0)), QStringLiteral("0"));
    QCOMPARE(valeurExport(QVariant(12345)), QStringLiteral("12345"));
    QCOMPARE(valeurExport(QVariant(QDate(2025, 3, 15))), QStringLiteral("15/03/2025"));
    // What the export writes comes back; "0" of an older file too.
    QCOMPARE(lireOuiNon(valeurExport(QVariant(0), true)), std::optional<bool>(false));
    QCOMPARE(lireOuiNon(valeurExport(QVariant(-1), true)), std::optional<bool>(true));
    QCOMPARE(lireOuiNon(QStringLiteral("-1")), std::optional<bool>(true));
    QCOMPARE(lireOuiNon(QStringLiteral("0")), std::optional<bool>(false));
    QCOMPARE(lireOuiNon(QString()), std::nullopt);
    QCOMPARE(lireOuiNon(QStringLiteral("peut-être")), std::nullopt);
}

void TestExchangeText::writerBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    {
        ExchangeWriter w(path);
        w.writeRecord({"Prénom", "a\tb", "Œ€", "Dvořák"});
        w.writeRecord({"", ""});
        w.finish();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes, QByteArray("Pr\xE9nom\ta b\t\x8C\x80\tDvor\xE1k\r\n\t\r\n"));
    QVERIFY(!QFile::exists(path + ".tmp"));
}

void TestExchangeText::writerLeavesOldFileUntilDone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    {
        ExchangeWriter w(path);
        w.writeRecord({"half"});
        // Dropped without finishing, as after a failure.
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old\r\n"));
    QVERIFY(!QFile::exists(path + ".tmp"));
}

QTEST_GUILESS_MAIN(TestExchangeText)
#include "tst_exchangetext.moc"
