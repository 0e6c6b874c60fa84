// The one reader of the imported tab-separated files: what a sound file
// gives whatever its encoding, line ends, blank lines and spaces, and how a
// line with a byte that does not decode, with fields past the format's, or
// with a key an earlier line gave, is refused and told.

#include "core/TabFile.h"
#include "platform/Error.h"
#include "testsupport/TestFiles.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;

namespace
{

QString ecrire(const QTemporaryDir &dir, const QByteArray &bytes)
{
    return test::writeFile(dir.filePath("f.txt"), bytes);
}

// Each record as "number:cell|cell" or "number!refusal" (the refusal
// without its indent).
QStringList lire(const QString &path, const TabFileOptions &options, QStringList *entetes = nullptr)
{
    TabFileReader reader(path, options);
    if (entetes)
        *entetes = reader.headers();
    QStringList out;
    while (reader.next()) {
        const TabLine &l = reader.line();
        if (!l.readable()) {
            out << QStringLiteral("%1!%2").arg(l.number).arg(l.refusal.trimmed());
            continue;
        }
        QStringList cells;
        for (const QStringView c : l.cells)
            cells << c.toString();
        out << QStringLiteral("%1:%2").arg(l.number).arg(cells.join(u'|'));
    }
    if (reader.linesRead() != out.size())
        return {QStringLiteral("lines read miscounted")};
    return out;
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

QByteArray cp1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    return encoder(text);
}

} // namespace

class TestTabFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void records_data();
    void records();
    void trailingTab();
    void damagedUtf16_data();
    void damagedUtf16();
    void keys();
};

void TestTabFile::records_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entetes");
    QTest::addColumn<int>("champs");
    QTest::addColumn<QStringList>("lignes");

    const QString sain = QString::fromUtf8("nom\tprénom\tdossard\r\nDUPONT\tÉlodie\t5\r\nMARTIN\tJean\t12\r\n");
    const QStringList attendu{QString::fromUtf8("2:DUPONT|Élodie|5"), "3:MARTIN|Jean|12"};
    // One sound file as a secretary's tools write it: the same records.
    QTest::newRow("Windows-1252, CR LF") << cp1252(sain) << 1 << 3 << attendu;
    QTest::newRow("LF") << cp1252(sain).replace("\r\n", "\n") << 1 << 3 << attendu;
    QTest::newRow("lone CR") << cp1252(sain).replace("\r\n", "\r") << 1 << 3 << attendu;
    QTest::newRow("no final line end") << cp1252(sain).chopped(2) << 1 << 3 << attendu;
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + sain.toUtf8() << 1 << 3 << attendu;
    QTest::newRow("UTF-8 without mark") << sain.toUtf8() << 1 << 3 << attendu;
    QTest::newRow("UTF-16 LE with mark") << utf16(sain, QStringConverter::Utf16LE) << 1 << 3 << attendu;
    QTest::newRow("UTF-16 BE with mark") << utf16(sain, QStringConverter::Utf16BE) << 1 << 3 << attendu;
    QTest::newRow("a blank line at the end") << cp1252(sain + QStringLiteral("\r\n")) << 1 << 3 << attendu;
    QTest::newRow("blank lines of spaces and TABs anywhere")
        << cp1252(QString::fromUtf8(
               "nom\tprénom\tdossard\r\n \t \r\nDUPONT\tÉlodie\t5\r\n\t\t\r\n\r\nMARTIN\tJean\t12\r\n  \r\n"))
        << 1 << 3 << QStringList{QString::fromUtf8("3:DUPONT|Élodie|5"), "6:MARTIN|Jean|12"};
    QTest::newRow("a trailing TAB") << cp1252(QString(sain).replace("\r\n", "\t\r\n")) << 1 << 3 << attendu;
    QTest::newRow("TABs past the last column")
        << cp1252(QString::fromUtf8("nom\tprénom\tdossard\r\nDUPONT\tÉlodie\t5\t\t \t\r\nMARTIN\tJean\t12\r\n")) << 1
        << 3 << attendu;
    QTest::newRow("spaces around the values")
        << cp1252(QString::fromUtf8("nom\tprénom\tdossard\r\n DUPONT \t Élodie\t  5  \r\nMARTIN  \tJean\t 12\r\n")) << 1
        << 3 << attendu;
    QTest::newRow("an empty last column, its TAB left out")
        << QByteArray("h\r\nDUPONT\tElodie\r\nMARTIN\tJean\t\r\n") << 1 << 3
        << QStringList{"2:DUPONT|Elodie", "3:MARTIN|Jean"};
    // A blank header is still the header: the first record keeps its place.
    QTest::newRow("blank header line") << QByteArray("\r\nDUPONT\tElodie\t5\r\n") << 1 << 3
                                       << QStringList{"2:DUPONT|Elodie|5"};
    QTest::newRow("a mark at the start of a line further on")
        << QByteArray("\xEF\xBB\xBFh\r\n7528091\tA\r\n\xEF\xBB\xBF"
                      "900006\tB\r\n")
        << 1 << 2 << QStringList{"2:7528091|A", "3:900006|B"};
    QTest::newRow("a mark pasted in a Windows-1252 file")
        << QByteArray("h\r\nA\t\xE9t\xE9\r\n\xEF\xBB\xBF"
                      "B\t\xE9t\xE9\r\n")
        << 1 << 2 << QStringList{QString::fromUtf8("2:A|été"), QString::fromUtf8("3:B|été")};

    const QString trop = QStringLiteral("La ligne compte %1 champs alors que le fichier en a 3 : ses valeurs seraient "
                                        "décalées, elle n'est pas lue!");
    QTest::newRow("a field past the columns") << QByteArray("h\r\nDUPONT\tElodie\t5\t9\r\nMARTIN\tJean\t12\r\n") << 1
                                              << 3 << QStringList{"2!" + trop.arg(4), "3:MARTIN|Jean|12"};
    QTest::newRow("a cell of 10,000 TABs")
        << "h\r\nDUPONT" + QByteArray(10'000, '\t') + "Elodie\t5\r\nMARTIN\tJean\t12\r\n"
        << 1 << 3 << QStringList{"2!" + trop.arg(10'002), "3:MARTIN|Jean|12"};
    QTest::newRow("any number of fields without a count")
        << QByteArray("a\tb\tc\td\te\r\n") << 0 << 0 << QStringList{"1:a|b|c|d|e"};

    const QString octet = QStringLiteral("L'octet 0x%1 ne correspond à aucun caractère : la ligne n'est pas lue!");
    QTest::newRow("a byte Windows-1252 leaves without a character")
        << QByteArray("h\r\nM\x81LLER\tA\r\nB\tC\r\n") << 1 << 2 << QStringList{"2!" + octet.arg("81"), "3:B|C"};
    QTest::newRow("0x9D") << QByteArray("A\x9D\r\n") << 0 << 0 << QStringList{"1!" + octet.arg("9D")};
    QTest::newRow("a Windows-1252 line in a UTF-8 file")
        << QByteArray("\xEF\xBB\xBFh\r\nB\xE9LIER\tA\r\nB\tC\r\n") << 1 << 2
        << QStringList{"2!L'octet 0xE9 ne se lit pas en UTF-8, l'encodage du fichier : la ligne n'est pas lue!",
                       "3:B|C"};
    // Without the mark, the same: UTF-8 letters beside a byte that is none
    // (a spreadsheet's UTF-8 file with one Windows-1252 byte pasted in) is
    // refused, whether the byte comes before or after them, and whether the
    // lines before it read as UTF-8 or as plain ASCII.
    const QString pasUtf8 = QStringLiteral("L'octet 0x%1 ne se lit pas en UTF-8, l'encodage du fichier : la ligne "
                                           "n'est pas lue!");
    QTest::newRow("a stray byte beside UTF-8 letters, no mark")
        << QByteArray("pr\xC3\xA9nom\r\nH\xC3\xA9l\xC3\xA8ne\x92s\tA\r\nB\tC\r\n") << 1 << 2
        << QStringList{"2!" + pasUtf8.arg("92"), "3:B|C"};
    QTest::newRow("the stray byte first, ASCII header") << QByteArray("h\r\n\xC9"
                                                                      "cole\tH\xC3\xA9l\xC3\xA8ne\r\nB\tC\r\n")
                                                        << 1 << 2 << QStringList{"2!" + pasUtf8.arg("C9"), "3:B|C"};
    // A Windows-1252 file stays one: a capital with its accent followed by a
    // sign reads as UTF-8 (É’), but the lines before it read as
    // Windows-1252, and so does it.
    QTest::newRow("a Windows-1252 capital and sign after Windows-1252 lines")
        << QByteArray("pr\xE9nom\r\nJOS\xC9\x92S\t\xE9t\xE9\r\nB\tC\r\n") << 1 << 2
        << QStringList{QString::fromUtf8("2:JOSÉ’S|été"), "3:B|C"};
}

void TestTabFile::records()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entetes);
    QFETCH(int, champs);
    QFETCH(QStringList, lignes);
    QTemporaryDir dir;
    QCOMPARE(lire(ecrire(dir, bytes), {.headerLines = entetes, .fields = champs}), lignes);
}

void TestTabFile::trailingTab()
{
    // The exchange text's rule: a TAB at the end of a line opens one more,
    // empty, field; the federation's files: it opens none.
    QTemporaryDir dir;
    const QString path = ecrire(dir, "a\tb\t\r\n\t\r\nc\r\n");
    QCOMPARE(lire(path, {.trailingTabField = true}), (QStringList{"1:a|b|", "3:c"}));
    QCOMPARE(lire(path, {}), (QStringList{"1:a|b", "3:c"}));
    QCOMPARE(tabLine("a\t\tb\t").cells.size(), 3);
    QCOMPARE(tabLine("a\t\tb\t", {.trailingTabField = true}).cells.size(), 4);
}

void TestTabFile::damagedUtf16_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("raison");
    const QByteArray sain =
        utf16(QStringLiteral("code\tpays\r\nBEL\tBelgique\r\nFRA\tFrance\r\n"), QStringConverter::Utf16LE);
    QTest::newRow("an odd byte at the end") << sain + "x"
                                            << "un octet y manque ou y est de trop";
    QTest::newRow("a byte lost mid-file") << QByteArray(sain).remove(30, 1) << "un octet y manque ou y est de trop";
    QTest::newRow("two bytes lost apart")
        << QByteArray(sain).remove(40, 1).remove(20, 1) << "des octets y manquent ou y sont de trop";
    QTest::newRow("half a surrogate pair")
        << QByteArray(sain).insert(20, QByteArray("\x00\xD8", 2)) << "un caractère y est coupé";
}

void TestTabFile::damagedUtf16()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, raison);
    QTemporaryDir dir;
    const QString path = ecrire(dir, bytes);
    try {
        TabFileReader reader(path, {.headerLines = 1, .fields = 2});
        QFAIL("read");
    } catch (const Error &e) {
        QCOMPARE(e.description(),
                 QStringLiteral("Le fichier %1 ne peut pas être lu : il est écrit en UTF-16 et %2.").arg(path, raison));
    }
}

void TestTabFile::keys()
{
    FileKeys cles;
    QCOMPARE(cles.take(numberKey(u"5"), 3), std::nullopt);
    // "05" and " 5 " are bib 5; the first line keeps it.
    QCOMPARE(cles.take(numberKey(u"05"), 7), std::optional<qint64>(3));
    QCOMPARE(cles.take(numberKey(u" 5 "), 9), std::optional<qint64>(3));
    QCOMPARE(cles.take(numberKey(u"50"), 9), std::nullopt);
    // A licence compares letter case aside; leading zeros are its own.
    QCOMPARE(cles.take(textKey(u"ab123"), 4), std::nullopt);
    QCOMPARE(cles.take(textKey(u" AB123"), 5), std::optional<qint64>(4));
    QCOMPARE(cles.take(textKey(u"0123"), 6), std::nullopt);
    QCOMPARE(cles.take(textKey(u"123"), 6), std::nullopt);
    // An empty cell gives no key, however often.
    QCOMPARE(cles.take(numberKey(u"  "), 8), std::nullopt);
    QCOMPARE(cles.take(numberKey(u""), 8), std::nullopt);
    QCOMPARE(keyTwiceReason(QStringLiteral("dossard"), u" 05 ", 3),
             QString::fromUtf8("     Doublon dans la clé (dossard) : « 05 » est déjà donné ligne 3 !"));
}

QTEST_GUILESS_MAIN(TestTabFile)
#include "tst_tabfile.moc"
