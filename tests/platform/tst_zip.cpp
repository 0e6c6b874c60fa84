/*
 * Compresses, lists, tests and extracts archives through the zip functions, and looks at the
 * results on disk and, for the encryption method, through libzip directly. Ordinary archives are
 * made by compressFile() or compressFiles(); those with hostile names or links come from
 * writeRawArchive(), which calls libzip without passing through the functions under test. Each
 * test works in a temporary folder of its own. A refusal is mostly checked twice: the result must
 * say so, and no file may have appeared.
 */
#include "platform/Zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <zip.h>

using namespace qp;

namespace
{

// Creates the parent folders first, so that tests can name nested paths freely. A failure ends the
// whole run by qFatal, because a function that returns a path cannot use QVERIFY.
QString writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(content);
    return path;
}

// A file that cannot be opened reads as empty, the same as an empty file, so compare the answer
// with content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive written member by member, as a foreign tool could make it
// (names and attributes that our own writer never produces).
struct Member {
    QByteArray name;
    QByteArray content;
    // When set, the content is the path the link points to.
    bool symlink = false;
};

// A failed QVERIFY returns from this helper alone: the calling test is marked as failed but goes
// on.
void writeRawArchive(const QString &path, const QList<Member> &members)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(z);
    // zip_source_buffer is told not to free the bytes (last argument 0) and does not copy them;
    // libzip reads them in zip_close. The list keeps every content alive until then. When it
    // grows, the QByteArray objects may move but the bytes they point to stay where they are.
    QList<QByteArray> keep = {};
    for (const Member &m : members) {
        keep << m.content;
        zip_source_t *s = zip_source_buffer(z, keep.last().constData(), keep.last().size(), 0);
        const zip_int64_t i = zip_file_add(z, m.name.constData(), s, ZIP_FL_OVERWRITE);
        QVERIFY(i >= 0);
        // For a Unix entry the file mode sits in the upper 16 bits of the external attributes,
        // hence the shift. S_IFLNK in that mode is what makes the entry a link.
        if (m.symlink)
            QCOMPARE(zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16), 0);
    }
    QCOMPARE(zip_close(z), 0);
}

zip_uint16_t encryptionOf(const QString &archive, const char *member)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    // 0xFFFF is neither of the two methods the tests compare with, so an archive that cannot be
    // opened fails the comparison.
    if (!z)
        return 0xFFFF;
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat(z, member, 0, &st);
    zip_discard(z);
    return st.encryption_method;
}

} // namespace

class TestZip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripWithPassword();
    void wrongPasswordIsRefusedAndLeavesNoFile();
    void archiveWithoutPassword();
    void membershipTest();
    void failuresAreReported();
    void newArchiveReplacesTheOldOne();
    void unsafeNames_data();
    void unsafeNames();
    void memberEscapingTheFolderIsRefused_data();
    void memberEscapingTheFolderIsRefused();
    void symlinkMemberIsRefused();
    void linkedSubfolderOutsideIsRefused();
    void memberInASubfolder();
    void extractionKeepsTheMembersDate();
    void sizeBoundRefusesALargerMember();
};

void TestZip::roundTripWithPassword()
{
    QTemporaryDir dir;
    // Random bytes hardly compress, so about 300 KiB really pass through compression and
    // encryption. The password has an accented letter, which both directions must turn into the
    // same bytes.
    QByteArray content(300 * 1024, Qt::Uninitialized);
    for (char &c : content)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    const QString source = writeFile(dir.filePath("src/Perf_Export.xml"), content);
    const QString archive = dir.filePath("export.zip");

    QVERIFY(zip::compressFile(source, archive, "mot de passé").ok);
    // The member is named by the file name alone; the "src" folder of the source is dropped.
    QCOMPARE(zip::memberNames(archive), QStringList{"Perf_Export.xml"});
    QCOMPARE(encryptionOf(archive, "Perf_Export.xml"), zip_uint16_t(ZIP_EM_TRAD_PKWARE));

    const zip::Result inside = zip::containsFile(archive, "Perf_Export.xml", "mot de passé");
    QVERIFY(inside.ok);
    QVERIFY(inside.found);

    // The "out" folder does not exist yet: extraction has to create it.
    const zip::Result r = zip::extractFile(archive, "Perf_Export.xml", dir.filePath("out"), "mot de passé");
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(readFile(dir.filePath("out/Perf_Export.xml")), content);
}

// With 3000 wrong passwords and one in 256 passing the header byte, about 12 get as far as the
// content, so the later check is really exercised. Fewer rounds could miss it.
void TestZip::wrongPasswordIsRefusedAndLeavesNoFile()
{
    QTemporaryDir dir;
    const QString source =
        writeFile(dir.filePath("Ref_EpreuveOff.txt"), QByteArray("ligne 1\r\nligne 2\r\n").repeated(50));
    const QString archive = dir.filePath("ref.zip");
    QVERIFY(zip::compressFile(source, archive, "secret").ok);

    // The format's own check is one byte: about one wrong password in 256
    // passes it and must still be refused by the content check.
    for (int i = 0; i < 3000; ++i) {
        const QString wrong = QStringLiteral("faux%1").arg(i);
        const zip::Result r = zip::extractFile(archive, "Ref_EpreuveOff.txt", dir.filePath("out"), wrong);
        QVERIFY2(!r.ok, qPrintable(wrong));
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("out/Ref_EpreuveOff.txt")));
    }
    // An empty password on an encrypted member is a refusal as well, not a request to read it as
    // plain data.
    QVERIFY(!zip::extractFile(archive, "Ref_EpreuveOff.txt", dir.filePath("out"), "").ok);
    // The membership test with a password proves it too, not by the header byte alone.
    for (int i = 0; i < 3000; ++i)
        QVERIFY2(!zip::containsFile(archive, "Ref_EpreuveOff.txt", QStringLiteral("faux%1").arg(i)).ok,
                 qPrintable(QString::number(i)));
    QVERIFY(zip::containsFile(archive, "Ref_EpreuveOff.txt", "secret").found);
    // Hidden files are listed too, so that a temporary file left under another name by a refused
    // extraction would be seen.
    QVERIFY(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestZip::archiveWithoutPassword()
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("licencies.txt"), "A\tB\r\n");
    const QString archive = dir.filePath("lic.zip");
    // An empty password means no encryption at all, as the method read back next shows.
    QVERIFY(zip::compressFile(source, archive, "").ok);
    QCOMPARE(encryptionOf(archive, "licencies.txt"), zip_uint16_t(ZIP_EM_NONE));
    QVERIFY(zip::extractFile(archive, "licencies.txt", dir.filePath("out"), "").ok);
    QCOMPARE(readFile(dir.filePath("out/licencies.txt")), QByteArray("A\tB\r\n"));
}

void TestZip::membershipTest()
{
    QTemporaryDir dir;
    const QString a = writeFile(dir.filePath("Ref_Niveau_2010.txt"), "x");
    const QString b = writeFile(dir.filePath("ligue.txt"), "y");
    const QString archive = dir.filePath("pack.zip");
    QVERIFY(zip::compressFiles({a, b}, archive, "pw").ok);

    zip::Result r = zip::containsFile(archive, "ligue.txt", "pw");
    QVERIFY(r.ok && r.found);
    // Member names are compared without regard to case.
    r = zip::containsFile(archive, "REF_NIVEAU_2010.TXT", "pw");
    QVERIFY(r.ok && r.found);
    r = zip::containsFile(archive, "Departement.txt", "pw");
    // A member that is not there is a normal answer here: ok stays true and found is false.
    // extractFile, in contrast, reports a missing member as a failure.
    QVERIFY(r.ok);
    QVERIFY(!r.found);
    // Without a password the member's presence can still be told.
    r = zip::containsFile(archive, "ligue.txt", "");
    QVERIFY(r.ok && r.found);
}

void TestZip::failuresAreReported()
{
    QTemporaryDir dir;
    const QString notZip = writeFile(dir.filePath("pas_un_zip.zip"), "ceci n'est pas une archive");
    const QString missing = dir.filePath("absent.zip");

    QVERIFY(!zip::containsFile(missing, "a.txt", "").ok);
    QVERIFY(!zip::containsFile(notZip, "a.txt", "").ok);
    QVERIFY(!zip::extractFile(missing, "a.txt", dir.filePath("out"), "").ok);
    QVERIFY(!zip::extractFile(notZip, "a.txt", dir.filePath("out"), "").ok);

    QVERIFY(!zip::compressFile(dir.filePath("absent.txt"), dir.filePath("x.zip"), "").ok);
    // A source that cannot be read must not leave an empty archive behind.
    QVERIFY(!QFile::exists(dir.filePath("x.zip")));
    const QString source = writeFile(dir.filePath("a.txt"), "a");
    // The folder of the archive is not created on demand, unlike the folder of an extraction.
    const zip::Result r = zip::compressFile(source, dir.filePath("no/such/folder/x.zip"), "");
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());

    const QString archive = dir.filePath("a.zip");
    QVERIFY(zip::compressFile(source, archive, "").ok);
    QVERIFY(!zip::extractFile(archive, "b.txt", dir.filePath("out"), "").ok);

    QDir().mkpath(dir.filePath("other"));
    // "a.txt" and "A.TXT" would be one and the same member for a lookup that ignores case, so the
    // pair is refused and no archive remains.
    const QString same = writeFile(dir.filePath("other/A.TXT"), "b");
    QVERIFY(!zip::compressFiles({source, same}, dir.filePath("two.zip"), "").ok);
    QVERIFY(!QFile::exists(dir.filePath("two.zip")));
}

// The second call must start a new archive, not add to the one found at that path: "old.txt" has
// to be gone.
void TestZip::newArchiveReplacesTheOldOne()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("a.zip");
    QVERIFY(zip::compressFile(writeFile(dir.filePath("old.txt"), "o"), archive, "").ok);
    QVERIFY(zip::compressFile(writeFile(dir.filePath("new.txt"), "n"), archive, "pw").ok);
    QCOMPARE(zip::memberNames(archive), QStringList{"new.txt"});
}

// Both slashes count as separators, whatever the platform. In "sub/../../a.txt" the depth goes 1,
// 0, then -1, which leaves the folder although the name begins inside it. "a..b.txt" passes
// because its dots are only a part of a name, "sub/" fails because no file name follows, and
// "C:a.txt" because a drive letter alone already leads elsewhere.
void TestZip::unsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "a.txt" << true;
    QTest::newRow("sub folder") << "sub/a.txt" << true;
    QTest::newRow("windows sub folder") << "sub\\a.txt" << true;
    QTest::newRow("dots inside a name") << "a..b.txt" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << "../a.txt" << false;
    QTest::newRow("windows parent") << "..\\a.txt" << false;
    QTest::newRow("parent inside") << "sub/../../a.txt" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("windows absolute") << "\\Windows\\a.txt" << false;
    QTest::newRow("drive") << "C:\\a.txt" << false;
    QTest::newRow("drive relative") << "C:a.txt" << false;
    QTest::newRow("folder entry") << "sub/" << false;
    QTest::newRow("current") << "./a.txt" << false;
}

void TestZip::unsafeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(zip::isSafeMemberName(name), safe);
}

void TestZip::memberEscapingTheFolderIsRefused_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("parent") << QByteArray("../evil.txt");
    QTest::newRow("deep parent") << QByteArray("sub/../../evil.txt");
    QTest::newRow("absolute") << QByteArray("/tmp/evil.txt");
}

void TestZip::memberEscapingTheFolderIsRefused()
{
    QFETCH(QByteArray, stored);
    QTemporaryDir dir;
    const QString archive = dir.filePath("evil.zip");
    writeRawArchive(archive, {{stored, "pwned"}});
    // The target lies two folders down, so that both climbing names would land in "a/b", still
    // inside the temporary folder, where the checks below can find the file.
    const QString out = dir.filePath("a/b/out");
    const zip::Result r = zip::extractFile(archive, QString::fromUtf8(stored), out, "");
    QVERIFY(!r.ok);
    QVERIFY(!QFile::exists(dir.filePath("a/b/evil.txt")));
    QVERIFY(!QFile::exists(dir.filePath("a/evil.txt")));
}

void TestZip::symlinkMemberIsRefused()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("link.zip");
    writeRawArchive(archive, {{"lien.txt", "/etc/passwd", true}});
    const zip::Result r = zip::extractFile(archive, "lien.txt", dir.filePath("out"), "");
    QVERIFY(!r.ok);
    // QFileInfo::exists follows links. The target named here is present on a Unix system, so a
    // link created by the extraction would be noticed.
    QVERIFY(!QFileInfo::exists(dir.filePath("out/lien.txt")));
}

// The member's name is harmless in itself. It is "out/sub", already on the disk as a link to
// another folder, that would carry the file outside, so a check of the name alone is not enough.
void TestZip::linkedSubfolderOutsideIsRefused()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString archive = dir.filePath("a.zip");
    writeRawArchive(archive, {{"sub/a.txt", "x"}});
    QDir().mkpath(dir.filePath("out"));
    QVERIFY(QFile::link(elsewhere.path(), dir.filePath("out/sub")));
    QVERIFY(!zip::extractFile(archive, "sub/a.txt", dir.filePath("out"), "").ok);
    QVERIFY(!QFile::exists(elsewhere.filePath("a.txt")));
}

void TestZip::memberInASubfolder()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("a.zip");
    writeRawArchive(archive, {{"Donnees/Ref_TableJeune.txt", "jeune"}});
    // The lookup ignores case and takes a backslash for a slash. The file is then written under
    // the spelling that was asked for, not the one stored in the archive.
    QVERIFY(zip::extractFile(archive, "donnees\\ref_tablejeune.txt", dir.filePath("out"), "").ok);
    QCOMPARE(readFile(dir.filePath("out/donnees/ref_tablejeune.txt")), QByteArray("jeune"));
}

void TestZip::extractionKeepsTheMembersDate()
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("LICENCE.txt"), "ligne\r\n");
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The time has an even number of seconds, so the format's two-second steps lose nothing
        // and the dates can be compared exactly. The file must be open for setFileTime to work.
        QVERIFY(f.setFileTime(QDateTime(QDate(2024, 12, 24), QTime(18, 30)), QFileDevice::FileModificationTime));
    }
    const QString archive = dir.filePath("l.zip");
    QVERIFY(zip::compressFile(source, archive, "mdp"));
    QVERIFY(zip::extractFile(archive, "LICENCE.txt", dir.filePath("out"), "mdp"));
    // The zip format keeps local time to the even second.
    QCOMPARE(QFileInfo(dir.filePath("out/LICENCE.txt")).lastModified(), QDateTime(QDate(2024, 12, 24), QTime(18, 30)));
}

void TestZip::sizeBoundRefusesALargerMember()
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("gros.txt"), QByteArray(10000, 'x'));
    const QString archive = dir.filePath("g.zip");
    QVERIFY(zip::compressFile(source, archive, QString()));
    // The bound is inclusive: 9999 refuses the 10000 bytes and 10000 lets them through. It applies
    // to the extracted size, since a run of one letter takes far less room than that in the
    // archive.
    const zip::Result refused = zip::extractFile(archive, "gros.txt", dir.filePath("out"), QString(), 9999);
    QVERIFY(!refused);
    QVERIFY(refused.error.contains("trop volumineux"));
    QVERIFY(!QFileInfo::exists(dir.filePath("out/gros.txt")));
    QVERIFY(zip::extractFile(archive, "gros.txt", dir.filePath("out"), QString(), 10000));
}

QTEST_GUILESS_MAIN(TestZip)
#include "tst_zip.moc"
