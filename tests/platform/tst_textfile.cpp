/*
 * Feeds small files through the line reader, the line counter and the text writer, and plain
 * strings through the code page and field functions. For the readers, write() puts a row's bytes
 * in a temporary folder, readAll() drains the file with LineReader, and countLines() must reach
 * the same number on its own. readAll() folds its checks on the line number and the progress into
 * the list it returns, so a fault there shows up as a failed comparison of lines.
 */
#include "platform/TextFile.h"
#include "testsupport/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp;

namespace
{

QString write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    return test::writeFile(dir.filePath("f.txt"), bytes);
}

// QCOMPARE normally leaves by a bare return, which a function with a result cannot use. A fault
// comes back as a one-item list that no row expects.
QStringList readAll(const QString &path)
{
    LineReader reader(path);
    QStringList lines;
    QString line;
    while (reader.readLine(line)) {
        lines << line;
        // The number is that of the line just read, counted from 1: after the first readLine it
        // must be 1, as the list then holds one line.
        if (reader.lineNumber() != lines.size())
            return {"bad line number"};
    }
    // The "empty" row comes through here too, so a file of 0 bytes must also answer 100.
    if (reader.percentRead() != 100)
        return {"not all read"};
    return lines;
}

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void lineEndAcrossTheBuffer_data();
    void lineEndAcrossTheBuffer();
    void missingFile();
    void codePage();
    void fields_data();
    void fields();
    void writer();
};

void TestTextFile::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("one line without end") << QByteArray("a") << QStringList{"a"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\rb\r\n\r\nc\n") << QStringList{"a", "b", "", "c"};
    QTest::newRow("empty line") << QByteArray("\r\n") << QStringList{""};
    // The first CR is not followed by LF and ends an empty line by itself; the CR LF after it ends
    // a second one. Taking the three bytes as one end would give a single line.
    QTest::newRow("CR then CR LF") << QByteArray("\r\r\n") << QStringList{"", ""};
    QTest::newRow("LF then CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("code page") << QByteArray("\xE9t\xE9 \x80\x9C\x81")
                               << QStringList{QString::fromUtf8("été €œ\u0081")};
    // The length 11 (8 letters, the NUL, 2 letters) has to be given, since QByteArray would
    // otherwise stop at the NUL.
    QTest::newRow("stray NUL kept") << QByteArray("abcdefgh\0ij", 11)
                                    << QStringList{QString("abcdefgh") + QChar(0) + "ij"};
    // Files saved by a spreadsheet or an editor of today.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                              "01\tRivi\xC3\xA8res\r\n02\tx")
                                << QStringList{QString::fromUtf8("01\tRivières"), "02\tx"};
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    QTest::newRow("UTF-8 mark then CR LF") << QByteArray("\xEF\xBB\xBF\r\n") << QStringList{""};
    // The encoding is settled line by line: the first line is valid UTF-8, while the second, in
    // the same file, is not and falls back to the code page.
    QTest::newRow("UTF-8 without mark") << QByteArray("C\xC3\xB4te\r\n\xE9t\xE9\r\nplain")
                                        << QStringList{QString::fromUtf8("Côte"), QString::fromUtf8("été"), "plain"};
    QTest::newRow("code page that looks like UTF-8 lead")
        << QByteArray("\xC3t\xE9") << QStringList{QString::fromUtf8("Ãté")};
    // C0 AF is a two-byte form of "/" that UTF-8 forbids, so a strict decoder refuses it and both
    // bytes are read as code page characters.
    QTest::newRow("overlong UTF-8 is code page") << QByteArray("\xC0\xAF") << QStringList{QString::fromUtf8("À¯")};
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE"
                                                  "C\0\xF4\0t\0e\0\r\0\n\0"
                                                  "b\0",
                                                  16)
                                    << QStringList{QString::fromUtf8("Côte"), "b"};
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0C\0\xF4\0t\0e\0\n\x20\xAC", 14)
                                    << QStringList{QString::fromUtf8("Côte"), QString::fromUtf8("€")};
    // Nothing announces UTF-16 here: the reader has to tell it from the bytes, where every second
    // one is 0.
    QTest::newRow("UTF-16 LE without mark") << QByteArray("1\0\t\0"
                                                          "5\0\r\0\n\0"
                                                          "2\0\t\0"
                                                          "6\0",
                                                          16)
                                            << QStringList{"1\t5", "2\t6"};
    QTest::newRow("UTF-16 mark alone") << QByteArray("\xFF\xFE") << QStringList{};
    // The first unit is 0A 01, that is U+010A, and the next is 0A 00, the real line feed.
    // Searching for a lone 0A byte would cut the character in two, so ends must be compared as
    // 16-bit units.
    QTest::newRow("UTF-16 line feed byte inside a character")
        << QByteArray("\xFF\xFE\x0A\x01\n\0", 6) << QStringList{QString(QChar(0x010A))};
}

void TestTextFile::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = write(dir, bytes);
    QCOMPARE(readAll(path), lines);
    QCOMPARE(countLines(path), lines.size());
}

void TestTextFile::lineEndAcrossTheBuffer_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<int>("count");
    QTest::newRow("CR LF split") << QByteArray("\r\n") << 2;
    QTest::newRow("CR alone at the edge") << QByteArray("\r") << 2;
    QTest::newRow("LF at the edge") << QByteArray("\n") << 2;
}

void TestTextFile::lineEndAcrossTheBuffer()
{
    QFETCH(QByteArray, end);
    QFETCH(int, count);
    // The reader's buffer holds 256 KiB: the line end falls on its edge.
    QTemporaryDir dir;
    // With 262143 letters, the first byte of the line end is byte 262144, the last one the buffer
    // can hold. For CR LF the LF arrives with the next fill, and a reader that forgot the CR would
    // count 3 lines instead of 2.
    const QByteArray first(256 * 1024 - 1, 'a');
    const QString path = write(dir, first + end + "b");
    const QStringList lines = readAll(path);
    QCOMPARE(lines.size(), count);
    QCOMPARE(lines.first().size(), first.size());
    QCOMPARE(lines.last(), QString("b"));
    QCOMPARE(countLines(path), count);
}

void TestTextFile::missingFile()
{
    QTemporaryDir dir;
    try {
        // The constructor itself must throw, before any line is asked for.
        LineReader reader(dir.filePath("absent.txt"));
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kFileNotFoundNumber);
    }
    QVERIFY_THROWS_EXCEPTION(Error, countLines(dir.filePath("absent.txt")));
}

void TestTextFile::codePage()
{
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    // All 256 byte values must come back unchanged, including those to which Windows-1252 gives no
    // character, such as 0x81.
    QCOMPARE(toWindows1252(fromWindows1252(every)), every);
    // The sum sign has no place in the code page and becomes "?"; the euro sign is 0x80 and ü is
    // 0xFC.
    QCOMPARE(toWindows1252(QString::fromUtf8("€ ∑ ü")), QByteArray("\x80 ? \xFC"));
}

void TestTextFile::fields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("empty line") << "" << QStringList{""};
    QTest::newRow("three") << "a\tb\tc" << QStringList{"a", "b", "c"};
    QTest::newRow("empty middle") << "a\t\tc" << QStringList{"a", "", "c"};
    // A TAB at the very end closes the last field without opening another, so this gives two
    // fields and a lone TAB gives one empty field.
    QTest::newRow("TAB at the end") << "a\tb\t" << QStringList{"a", "b"};
    QTest::newRow("TAB alone") << "\t" << QStringList{""};
    QTest::newRow("spaces kept") << " a \t b " << QStringList{" a ", " b "};
}

void TestTextFile::fields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QStringList out;
    for (QStringView f : splitFields(line))
        out << f.toString();
    QCOMPARE(out, fields);
    QCOMPARE(referenceLine("41\t42"), QString("41\t42"));
    // Text without a TAB is read as pairs of hexadecimal digits: 41 09 42 43 gives A, TAB, B, C.
    // Text that already has a TAB, as in the check before, is returned as it stands.
    QCOMPARE(referenceLine("41094243"), QString("A\tBC"));
}

void TestTextFile::writer()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    {
        // This writer is never closed by hand: leaving the block ends it before the next one opens
        // the same path, whose Replace mode must drop "ancien".
        TextWriter w(path, TextWriter::Mode::Replace);
        w.writeLine(u"ancien");
    }
    {
        TextWriter w(path, TextWriter::Mode::Replace);
        w.writeFields({QString::fromUtf8("été"), "a\tb", "c\r\nd", ""});
        w.close();
    }
    {
        TextWriter w(path, TextWriter::Mode::Append);
        w.write(u"suite");
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The TAB inside a field became one space, and CR LF became two. TABs stand between the
    // fields, so the empty fourth one leaves a TAB before the line end. write() adds no line end
    // after "suite".
    QCOMPARE(f.readAll(), QByteArray("\xE9t\xE9\ta b\tc  d\t\r\nsuite"));
    QVERIFY_THROWS_EXCEPTION(Error, TextWriter(dir.filePath("absent/x.txt"), TextWriter::Mode::Replace));
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
