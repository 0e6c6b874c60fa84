/*
 * Exercises CompacterBdd, which rewrites a database without its free space either in place or into
 * a target file, and the helpers that decide whether it is worth doing. Tests usually free space
 * with growAndFree, run the compaction, then compare sizes, rows, settings and boxes. Refusals are
 * provoked by a second session, by a plain SQLite connection holding a transaction, by a limit on
 * file size or by a hook that throws; after them the bytes on disk must be those from before. Some
 * checks rely on POSIX calls for the file's inode, mode and owner.
 */
#include "Fixtures.h"

#include "database/maintenance/Compaction.h"
#include "database/maintenance/PresenceMarker.h"
#include "testsupport/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qp;
using namespace qp::maintenance;
using namespace qp::test;

// The _data slots supply rows to the tests they are named after. No state is kept in the class, so
// a test can be run alone.
class TestCompaction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compactsInPlaceAndKeepsTheData();
    void removesTheLeftoverOfAnInterruptedRun();
    void busyFileIsRefusedAndLeftWhole();
    void plainConnectionKeepsItsRowsAndTheFileItsOwner();
    void refusedWhileAnotherSessionHasTheFile();
    void copyReplacesAnExistingTargetOnlyWhenComplete();
    void copyOntoTheWorkingFileIsRefused();
    void diskThatRefusesTheCopyToldInFrench();
    void runsToItsEndWhateverTheKeys_data();
    void runsToItsEndWhateverTheKeys();
    void doesNothingWithoutDatabase();
    void growth_data();
    void growth();
    void exitTestAsksOnlyWhenTheFileHasGrown();
};

// The plain success case: space comes back, rows stay, and the session can go on working with the
// same open base.
void TestCompaction::compactsInPlaceAndKeepsTheData()
{
    MaintenanceSession s;
    s.openFixture();
    // Inserts 512 rows of 1 KiB and deletes them. SQLite keeps the freed pages in the file, which
    // leaves something for the compaction to recover.
    growAndFree(s.ctx.session.database, 512);
    const qint64 before = QFileInfo(s.dbPath()).size();

    QVERIFY(maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));

    const qint64 after = QFileInfo(s.dbPath()).size();
    // The freed half megabyte far outweighs the few fixture rows, so a drop below a quarter is a
    // wide margin; the message gives both sizes if it fails.
    QVERIFY2(after < before / 4, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
    QVERIFY(s.base->isOpen());
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
    QCOMPARE(count(s.ctx.session.database, "tLicencie"), 2);
    // The recorded size is the one after the compaction, which later growth is measured from.
    QCOMPARE(s.setting("TailleBdd"), QString::number(after));
    QCOMPARE(s.ui.messageTexts(), QStringList{"Compactage de la base de données terminé avec succès."});
    QCOMPARE(s.ui.messages.first().icon, Icon::Information);
    QCOMPARE(s.ui.statusTexts.first().second,
             QString("Compactage de la base de données en cours.  Veuillez patienter ..."));
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(s.ui.pointer, Pointer::Default);
    QVERIFY(!QFileInfo::exists(s.dbPath() + ".compact"));
    // The session still holds its marker, and the reopened file takes writes.
    QVERIFY(QFileInfo::exists(PresenceMarker::markerPath(s.dbPath())));
    // Reading alone would not show that the base came back writable, hence an insert and a second
    // club.
    s.ctx.session.database.exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075001', 'Paris')");
    QCOMPARE(count(s.ctx.session.database, "tClub"), 2);
}

void TestCompaction::removesTheLeftoverOfAnInterruptedRun()
{
    MaintenanceSession s;
    s.openFixture();
    // The leftover sits at the name the run uses for its temporary copy. Its content is not a
    // database, so it cannot be reused; it has to be cleared away.
    QFile leftover(s.dbPath() + ".compact");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a copy");
    leftover.close();

    QVERIFY(maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));
    QVERIFY(!leftover.exists());
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
}

namespace
{
// A connection of another tool: plain SQLite, no presence marker.
class PlainConnection
{
public:
    // Opened read-write without the create flag, so a wrong path fails the check instead of making
    // a new empty database.
    explicit PlainConnection(const QString &path)
    {
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
    }
    // Closing a connection also rolls back a transaction it still has open. SQLite accepts a null
    // handle here.
    ~PlainConnection() { sqlite3_close(m_db); }
    // The object owns its handle; a copy would close the same one twice.
    PlainConnection(const PlainConnection &) = delete;
    PlainConnection &operator=(const PlainConnection &) = delete;
    // Returns SQLite's result code instead of throwing, so the caller compares it with SQLITE_OK.
    // Several statements can go in one string; the first error stops the rest.
    int exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    // Null until the constructor has opened the file.
    sqlite3 *m_db = nullptr;
};
} // namespace

// This connection leaves no presence marker, so it is SQLite's own lock that must lead to the
// refusal.
void TestCompaction::busyFileIsRefusedAndLeftWhole()
{
    MaintenanceSession s;
    s.openFixture();
    growAndFree(s.ctx.session.database, 64);
    // A planted value that no real size would match here, to show that a refused run leaves the
    // setting alone.
    s.ctx.settings.store().writeRaw("TailleBdd", "1234");
    // Another tool is writing: its transaction holds the file.
    PlainConnection other(s.dbPath());
    // BEGIN IMMEDIATE takes the write lock at once, and without a COMMIT the lock is kept during
    // the compaction attempt.
    QCOMPARE(other.exec("BEGIN IMMEDIATE; INSERT INTO tClub (noclub, nomclub) VALUES ('075001', 'Paris')"), SQLITE_OK);
    s.ctx.session.database.exec("PRAGMA busy_timeout = 0"); // refused at once rather than after a wait
    // Read after the other tool's insert, so a difference found later can come only from the
    // refused run.
    const QByteArray original = fileBytes(s.dbPath());

    QVERIFY(!maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));

    QCOMPARE(s.ui.messages.size(), 1);
    QCOMPARE(s.ui.lastMessage(), QString("La base de données %1 est en cours d'utilisation...").arg(s.dbPath()));
    QCOMPARE(s.ui.messages.first().icon, Icon::Critical);
    QCOMPARE(s.ui.messages.first().title, QString("Compactage de la base de données"));
    // The status is captured at the moment the box is shown: it must still announce the work, and
    // turn to "Prêt" afterwards.
    QCOMPARE(s.ui.operationStatusAtBox,
             QStringList{"Compactage de la base de données en cours.  Veuillez patienter ..."});
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(s.setting("TailleBdd"), QString("1234"));
    QCOMPARE(fileBytes(s.dbPath()), original);
    // The other tool's write is kept, and a later compaction works.
    QCOMPARE(other.exec("COMMIT"), SQLITE_OK);
    QVERIFY(s.base->isOpen());
    // One club from the fixture plus the one just committed.
    QCOMPARE(count(s.ctx.session.database, "tClub"), 2);
    QVERIFY(maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));
    QCOMPARE(count(s.ctx.session.database, "tClub"), 2);
}

// An in-place compaction must keep the file itself, not just its content: replacing it by a new
// file would cut off open connections and lose its owner and mode.
void TestCompaction::plainConnectionKeepsItsRowsAndTheFileItsOwner()
{
    MaintenanceSession s;
    s.openFixture();
    growAndFree(s.ctx.session.database, 256);
    const QByteArray path = QFile::encodeName(s.dbPath());
    // The mode is set explicitly so that the later comparison is against a known value rather than
    // the default for new files.
    QCOMPARE(::chmod(path.constData(), 0640), 0);
    // Only root may give a file away. For another user the owner is still compared, but it is
    // simply the user running the test.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(path.constData(), 4321, 4322), 0); // a file shared with another user
    struct stat before {
    };
    QCOMPARE(::stat(path.constData(), &before), 0);

    // Stays open across the compaction. Its insert commits at once, so it holds no lock when the
    // run starts.
    PlainConnection other(s.dbPath());
    QCOMPARE(other.exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075001', 'Paris')"), SQLITE_OK);
    QVERIFY(maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));
    // Written through the connection opened earlier. Had the file been swapped, this row would go
    // to the old one and the count below would be 2, not 3.
    QCOMPARE(other.exec("INSERT INTO tClub (noclub, nomclub) VALUES ('013001', 'Marseille')"), SQLITE_OK);

    QCOMPARE(count(s.ctx.session.database, "tClub"), 3);
    QCOMPARE(s.ctx.session.database.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    // 256 KiB had been freed before the first measure, so the file must be smaller even with two
    // clubs added.
    QVERIFY(QFileInfo(s.dbPath()).size() < before.st_size);
    struct stat after {
    };
    QCOMPARE(::stat(path.constData(), &after), 0);
    // The same inode number means that the content was rewritten inside the existing file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
}

// Here the other user is another session of the program, idle and holding no transaction, and its
// presence alone must be enough for a refusal.
void TestCompaction::refusedWhileAnotherSessionHasTheFile()
{
    MaintenanceSession s;
    s.openFixture();
    const QByteArray original = fileBytes(s.dbPath());
    {
        // Lives in an inner block: leaving it ends the session, and the same compaction is then
        // accepted.
        MaintenanceSession other;
        other.base->open(s.dbPath());
        // Confirms the setup: the second opening found the marker of the first.
        QVERIFY(other.base->markerExistedAtOpen());

        QVERIFY(!maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));
        QCOMPARE(s.ui.lastMessage(), QString("La base de données %1 est en cours d'utilisation...").arg(s.dbPath()));
        QCOMPARE(s.ui.messages.last().title, QString("Compactage de la base de données"));
        QCOMPARE(fileBytes(s.dbPath()), original);
        QVERIFY(s.setting("TailleBdd").isNull());
        // The other session is not disturbed.
        QCOMPARE(count(other.ctx.session.database, "tCompetition"), 2);
    }
    QVERIFY(maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));
}

// With a target, the working file is only read. The target changes once the copy is complete, and
// not at all if the run fails.
void TestCompaction::copyReplacesAnExistingTargetOnlyWhenComplete()
{
    MaintenanceSession s;
    s.openFixture();
    const QString target = s.install.path("archive.db");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older archive");
    old.close();
    const QByteArray working = fileBytes(s.dbPath());

    QVERIFY(maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui, target));

    QCOMPARE(fileBytes(s.dbPath()), working);
    // Even for a copy, the recorded size is that of the working file.
    QCOMPARE(s.setting("TailleBdd"), QString::number(working.size()));
    Database archive;
    archive.open(target);
    QCOMPARE(count(archive, "tCompetition"), 2);
    QVERIFY(!QFileInfo::exists(target + ".compact"));

    // A failure while writing the copy leaves the previous archive in place.
    const QByteArray previous = fileBytes(target);
    // The archive is closed before the next run, which would otherwise be refused because the
    // target is in use, or fail for a reason not under test.
    archive.close();
    maintenance::CompactionHooks hooks;
    // Simulates a failure late in the run, once the copy exists but before it takes the target's
    // place. The error must come back as a false result and not escape to the caller.
    hooks.afterCopy = [] { throw Error(61, "Disque plein", "test"); };
    QVERIFY(!maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui, target, hooks));
    QCOMPARE(fileBytes(target), previous);
}

// Copying a base onto itself could destroy it, so the run must refuse with an error box and leave
// the bytes alone.
void TestCompaction::copyOntoTheWorkingFileIsRefused()
{
    MaintenanceSession s;
    s.openFixture();
    const QByteArray working = fileBytes(s.dbPath());
    // The detour through the parent folder names the same file with different text, so comparing
    // the two paths as strings would not catch it.
    const QString samePath = s.install.baseFolder() + "/../base/Vindar.db";
    QVERIFY(!maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui, samePath));
    QCOMPARE(fileBytes(s.dbPath()), working);
    QVERIFY(s.ui.lastMessage().startsWith("Erreur : "));
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
}

// The disk refusing the archive's copy half-way: the box says why in French,
// not in the engine's English words, and the earlier archive stays.
void TestCompaction::diskThatRefusesTheCopyToldInFrench()
{
    // Provokes a genuine write failure in the engine, unlike the hook used in
    // copyReplacesAnExistingTargetOnlyWhenComplete.
    MaintenanceSession s;
    s.openFixture();
    growAndFree(s.ctx.session.database, 64);
    const QString target = s.install.path("archive.db");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older archive");
    old.close();
    {
        // A SQLite table takes at least one page, so with the usual 4096-byte pages 8192 bytes
        // hold two, far fewer than the fixture needs. The block ends the object's life before the
        // checks begin.
        const FileSizeLimit full(8192);
        QVERIFY(!maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui, target));
    }
    QCOMPARE(s.ui.messages.size(), 1);
    const QString shown = s.ui.lastMessage();
    // The start and the end are checked apart, leaving out the path between them, which changes
    // from run to run.
    QVERIFY2(shown.startsWith("Erreur : 3146  ;  Le disque de la base de données "), qPrintable(shown));
    QVERIFY2(shown.endsWith(" : rien n'a pu y être enregistré."), qPrintable(shown));
    QCOMPARE(s.ui.messages.first().title, QString("Compactage de la base de données"));
    QCOMPARE(fileBytes(target), QByteArray("an older archive"));
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
}

// The same expectations are run for both ways of compacting.
void TestCompaction::runsToItsEndWhateverTheKeys_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("in place") << false;
    QTest::newRow("archive copy") << true;
}

// The engine's compaction cannot be stopped: Escape held all along changes
// nothing. Its box is shown while the status still says it is at work, and
// "Prêt" comes after it.
void TestCompaction::runsToItsEndWhateverTheKeys()
{
    QFETCH(bool, copy);
    MaintenanceSession s;
    s.openFixture();
    growAndFree(s.ctx.session.database, 512);
    // Rows enough for the engine to take many steps.
    s.ctx.session.database.exec("INSERT INTO tBlob (data) SELECT zeroblob(16) FROM (WITH RECURSIVE n(x) AS "
                                "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) SELECT x FROM n)");
    // An empty target asks for compaction in place.
    const QString target = copy ? s.install.path("archive.db") : QString();
    // Measured after the extra rows, so the result must be smaller than a file that already holds
    // them.
    const qint64 before = QFileInfo(s.dbPath()).size();

    // A delay of 0 has Escape pressed from the very start of the run.
    s.ui.pressEscapeAfter(0);
    QVERIFY(maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui, target));

    QVERIFY(QFileInfo(copy ? target : s.dbPath()).size() < before);
    QCOMPARE(s.setting("TailleBdd"), QString::number(QFileInfo(s.dbPath()).size()));
    QCOMPARE(s.ui.messageTexts(), QStringList{"Compactage de la base de données terminé avec succès."});
    QCOMPARE(s.ui.operationStatusAtBox,
             QStringList{"Compactage de la base de données en cours.  Veuillez patienter ..."});
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(s.ui.pointer, Pointer::Default);
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
}

// Without an open base both functions return false in silence: no box and no status text.
void TestCompaction::doesNothingWithoutDatabase()
{
    MaintenanceSession s;
    QVERIFY(!maintenance::CompacterBdd(*s.base, s.ctx.settings, s.ui));
    QVERIFY(!maintenance::IsCompactageNecessaire(*s.base, s.ui, 1000));
    QVERIFY(s.ui.messages.isEmpty());
    QVERIFY(s.ui.statusTexts.isEmpty());
}

// Rows give a reference size, a current size and the growth expected in percent. Halves go to the
// even neighbour: 245000 more on 1000000 is 24.5 and gives 24, while 25.5 gives 26.
void TestCompaction::growth_data()
{
    QTest::addColumn<qint64>("reference");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<int>("growth");
    QTest::newRow("24.5 rounds down to even") << qint64(1000000) << qint64(1245000) << 24;
    QTest::newRow("25 exactly") << qint64(1000000) << qint64(1250000) << 25;
    QTest::newRow("25.5 rounds up to even") << qint64(1000000) << qint64(1255000) << 26;
    // A file that has shrunk gives a negative growth: 100000 less on 1000000 is -10.
    QTest::newRow("smaller file") << qint64(1000000) << qint64(900000) << -10;
    // With no recorded size there is nothing to compare with; the answer is 0 and no division by
    // zero takes place.
    QTest::newRow("no reference") << qint64(0) << qint64(5000000) << 0;
    // 99990 more on 10 is 999900 percent, held at 32767, the largest signed 16-bit value.
    QTest::newRow("beyond 16 bits is held at the top") << qint64(10) << qint64(100000) << 32767;
}

void TestCompaction::growth()
{
    QFETCH(qint64, reference);
    QFETCH(qint64, current);
    QFETCH(int, growth);
    QCOMPARE(maintenance::croissancePourcent(reference, current), growth);
}

// Three calls with the same reference size: no growth, growth answered No, growth answered Yes.
void TestCompaction::exitTestAsksOnlyWhenTheFileHasGrown()
{
    MaintenanceSession s;
    s.openFixture();
    const qint64 size = QFileInfo(s.dbPath()).size();
    // The reference equals the present size, so growth is 0 and no question may be asked. The
    // result can be tested as a yes or no and also carries the size it measured.
    const auto besoin = maintenance::IsCompactageNecessaire(*s.base, s.ui, size);
    QVERIFY(!besoin);
    QCOMPARE(besoin.tailleActuelle, size);
    QVERIFY(s.ui.messages.isEmpty());

    growAndFree(s.ctx.session.database, 256);
    s.ui.answer(Answer::No);
    // A No gives the same false as a file that has not grown, yet the measured size is still
    // filled in, now the larger one.
    const auto refus = maintenance::IsCompactageNecessaire(*s.base, s.ui, size);
    QVERIFY(!refus);
    QCOMPARE(refus.tailleActuelle, QFileInfo(s.dbPath()).size());
    QCOMPARE(s.ui.lastMessage(), QString("La base de données contient beaucoup d'espace perdu.\r\n"
                                         "Voulez-vous la compacter pour récupérer l'espace perdu ?"));
    QCOMPARE(s.ui.messages.last().defaultButton, DefaultButton::First);
    QCOMPARE(s.ui.messages.last().buttons, Buttons::YesNo);
    s.ui.answer(Answer::Yes);
    // The file has not changed since the refusal: the question is asked again and the Yes alone
    // turns the result to true.
    QVERIFY(maintenance::IsCompactageNecessaire(*s.base, s.ui, size));
}

// No window is opened, so the test runs without a graphical display.
QTEST_GUILESS_MAIN(TestCompaction)
#include "tst_compaction.moc"
