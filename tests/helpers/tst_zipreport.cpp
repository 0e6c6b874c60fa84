/*
 * Checks the zip helpers on archives made in a temporary folder for each test: compressing one
 * file, looking for a member and extracting it. CompresserFichier and DecompresserFichier return
 * false on failure and report it in one message through the interaction they are given, while
 * IsFichierDansZip takes none and just answers. The tests therefore look at the result, the
 * recorded messages and whether an output file is left.
 */
#include "core/HelpersZip.h"
#include "testsupport/ScriptedInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;

namespace
{
// The path is returned even when the file cannot be opened; the compression that follows would
// then fail the test. The QFile destructor closes the file, so the caller finds it complete.
QString writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}
} // namespace

class TestZipReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripIsSilent();
    void failedExtractionIsReportedAndReturned();
    void failedCompressionIsReportedAndReturned();
    void membershipTestIsSilent();
    void extractionBeyondTheLimitIsRefused();
};

void TestZipReport::roundTripIsSilent()
{
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    const QString source = writeFile(dir.filePath("Perf.xml"), "<x/>");
    QVERIFY(CompresserFichier(ui, source, dir.filePath("p.zip"), "pw"));
    QVERIFY(IsFichierDansZip(dir.filePath("p.zip"), "Perf.xml", "pw"));
    // The limit of 4 is exactly the size in bytes of the content written above, so a file as large
    // as the limit is still extracted.
    QVERIFY(DecompresserFichier(ui, dir.filePath("p.zip"), "Perf.xml", dir.filePath("out"), "pw", 4));
    QVERIFY(QFile::exists(dir.filePath("out/Perf.xml")));
    QVERIFY(ui.messages.isEmpty());
}

void TestZipReport::failedExtractionIsReportedAndReturned()
{
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    const QString source = writeFile(dir.filePath("Perf.xml"), "<x/>");
    QVERIFY(CompresserFichier(ui, source, dir.filePath("p.zip"), "pw"));
    // 1 << 20 leaves ample room for 4 bytes, so the wrong password is what makes this fail.
    QVERIFY(!DecompresserFichier(ui, dir.filePath("p.zip"), "Perf.xml", dir.filePath("out"), "faux", 1 << 20));
    QVERIFY(!QFile::exists(dir.filePath("out/Perf.xml")));
    QCOMPARE(ui.messages.size(), 1);
    const MessageBox &box = ui.messages[0];
    QCOMPARE(box.icon, Icon::Exclamation);
    QVERIFY(box.text.startsWith("L'erreur suivante s'est déclenchée:\r\n\r\n"));
    QVERIFY(box.text.contains(" No : " + QString::number(kErreurZip) + "\r\n"));
    QVERIFY(box.text.endsWith("\r\nLe fichier n'a pas pu être décompressé"));
}

void TestZipReport::failedCompressionIsReportedAndReturned()
{
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    QVERIFY(!CompresserFichier(ui, dir.filePath("absent.xml"), dir.filePath("p.zip"), ""));
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.messages[0].text.endsWith("\r\nLe fichier n'a pas pu être compressé"));
    QVERIFY(!QFile::exists(dir.filePath("p.zip")));
}

void TestZipReport::membershipTestIsSilent()
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("ligue.txt"), "x");
    test::ScriptedInteraction ui;
    QVERIFY(CompresserFichier(ui, source, dir.filePath("p.zip"), "pw"));
    // A missing member, a wrong password and a missing archive all give the same false.
    QVERIFY(!IsFichierDansZip(dir.filePath("p.zip"), "Departement.txt", "pw"));
    QVERIFY(!IsFichierDansZip(dir.filePath("p.zip"), "ligue.txt", "faux"));
    QVERIFY(!IsFichierDansZip(dir.filePath("absent.zip"), "ligue.txt", "pw"));
    QVERIFY(ui.messages.isEmpty());
}

void TestZipReport::extractionBeyondTheLimitIsRefused()
{
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    // Two megabytes of one letter: a few kilobytes once compressed.
    const QString source = writeFile(dir.filePath("LICENCE.txt"), QByteArray(2 << 20, 'x'));
    QVERIFY(CompresserFichier(ui, source, dir.filePath("p.zip"), ""));
    QVERIFY(QFileInfo(dir.filePath("p.zip")).size() < 100000);
    // The limit applies to the extracted size: the archive is under 100000 bytes, but its content
    // is 2097152 bytes against a limit of 1048576.
    QVERIFY(!DecompresserFichier(ui, dir.filePath("p.zip"), "LICENCE.txt", dir.filePath("out"), "", 1 << 20));
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.messages[0].text.contains("trop volumineux"));
    QVERIFY(!QFile::exists(dir.filePath("out/LICENCE.txt")));
    // With the limit raised to the exact size the same archive extracts, so the size alone caused
    // the refusal.
    QVERIFY(DecompresserFichier(ui, dir.filePath("p.zip"), "LICENCE.txt", dir.filePath("out"), "", 2 << 20));
}

QTEST_GUILESS_MAIN(TestZipReport)
#include "tst_zipreport.moc"
