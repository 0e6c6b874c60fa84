/*
 * Drives ChargerBdd, which replaces the working database by a file chosen in a dialog, and checks
 * both what changes and what must stay. Except where the dialog is cancelled, a test queues the
 * chosen file in the session's ui before the call, then reads back messages, open path, stored
 * settings or the count of structure checks. Candidate files are raw bytes or databases built
 * through a separate connection that is closed before the load. A refused file must leave the
 * former database in use; an accepted one becomes the working file, and the data patch then runs
 * on it.
 */
#include "Fixtures.h"

#include "database/maintenance/LoadDatabase.h"
#include "database/maintenance/PresenceMarker.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::maintenance;
using namespace qp::test;

class TestLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsAnotherFile();
    void refusesAFileThatIsNotADatabase_data();
    void refusesAFileThatIsNotADatabase();
    void cancelledDialogDoesNothing();
    void loadsWithoutWorkingDatabase();
    void refusedUpgradeLeavesTheFileLoadedAtLevelZero();
    void fileWithoutVersionGoesToTheVersionCheck();
};

void TestLoad::loadsAnotherFile()
{
    MaintenanceSession s;
    s.openFixture();
    const QString other = s.install.path("ailleurs/autre.db");
    QDir().mkpath(s.install.path("ailleurs"));
    createFixtureDatabase(other);
    {
        Database db;
        db.open(other);
        // With every nationality set to "FRA" there is no gap to ask about, yet the case
        // correction leaves a visible trace: "Fra" after the load.
        db.exec("UPDATE tAthlete SET nationalite = 'FRA'");
    }
    int menuCalls = 0;
    s.base->menuLevelChanged = [&] { ++menuCalls; };
    s.ui.answerFile(other);

    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);

    QCOMPARE(s.ui.fileRequests.first().title, QString("Chargement de la base"));
    QCOMPARE(s.ui.fileRequests.first().folder, s.install.root() + "/base/Archive");
    // Comparing the whole list also proves that the data patch asked nothing.
    QCOMPARE(s.ui.messageTexts(), QStringList{QString("Chargement de la base : %1 effectué avec succès!").arg(other)});
    QCOMPARE(s.base->path(), other);
    QCOMPARE(s.ctx.session.databasePath, other);
    QCOMPARE(s.setting("base"), other);
    QCOMPARE(s.setting("TailleBdd"), QString::number(QFileInfo(other).size()));
    QCOMPARE(s.structure.checks, 1);
    QCOMPARE(menuCalls, 1);
    // The data patch ran on the loaded file.
    QCOMPARE(s.ctx.session.database.scalar("SELECT group_concat(DISTINCT nationalite) FROM tAthlete").toString(),
             QString("Fra"));
    // The presence marker moved with the working file.
    QVERIFY(!QFileInfo::exists(PresenceMarker::markerPath(s.dbPath())));
    QVERIFY(QFileInfo::exists(PresenceMarker::markerPath(other)));
}

namespace
{
// The bytes of an SQLite file made by `build` (another tool's database).
QByteArray sqliteFile(const std::function<void(Database &)> &build)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.db");
    {
        // The block closes the connection before the bytes are read, so the main file is complete;
        // the temporary folder then disappears with the function.
        Database db;
        // No file exists at this path yet, unlike in the other helpers, which open one made by
        // createFixtureDatabase.
        db.open(path, true);
        build(db);
    }
    return fileBytes(path);
}

// A database of the program whose data pages are damaged: the engine opens
// it, its check finds the damage.
QByteArray damagedDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.db");
    createFixtureDatabase(path);
    {
        Database db;
        db.open(path);
        Transaction t(db);
        // 200 names of 200 characters take at least 40,000 bytes, so the file is well over the
        // three pages of 4096 bytes that the damage below counts back from its end.
        for (int i = 0; i < 200; ++i)
            db.exec("INSERT INTO tLicencie (nolicence, nom) VALUES (?, ?)",
                    {QString::number(100000 + i), QString(200, 'N')});
        t.commit();
    }
    QByteArray bytes = fileBytes(path);
    const qsizetype page = 4096;
    // Overwrites one byte in seven over the second and third blocks of 4096 bytes from the end,
    // 8192 bytes in all. The start of the file stays intact, so it is still recognised as SQLite
    // and the damage has to be found by the check.
    for (qsizetype at = bytes.size() - 3 * page; at < bytes.size() - page; at += 7)
        bytes[at] = char(0xA5);
    return bytes;
}
// A database of the program to which another tool added `sql`.
QByteArray programDatabaseWith(const QString &sql)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.db");
    createFixtureDatabase(path);
    {
        Database db;
        db.open(path);
        db.exec(sql);
    }
    return fileBytes(path);
}
} // namespace

void TestLoad::refusesAFileThatIsNotADatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    // The message is searched for inside the shown text, so a row may give just its beginning.
    QTest::addColumn<QString>("message"); // %1: the file
    const QString notADatabase = "Le fichier %1 n'est pas une base de données.";
    const QString notOurs = "Le fichier %1 n'est pas une base de données de QUOREL.";
    QTest::newRow("text file") << QByteArray("NoLicence;Nom;Prenom\r\n123456;MARTIN;Paul\r\n") << notADatabase;
    // The explicit length 10 is needed because the literal contains zero bytes; without it the
    // array would stop at the first one.
    QTest::newRow("zip archive") << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10).append(QByteArray(4096, 'x'))
                                 << notADatabase;
    // SQLite opens a zero-length file as a database without tables, hence the refusal as a foreign
    // database and not as a non-database.
    QTest::newRow("empty file") << QByteArray() << notOurs;
    QTest::newRow("another tool's database")
        << sqliteFile([](Database &db) { db.exec("CREATE TABLE tLicencie (nolicence TEXT PRIMARY KEY)"); }) << notOurs;
    // A version entry does not make up for missing tables. The reverse case, all tables but no
    // qp_property, is accepted in fileWithoutVersionGoesToTheVersionCheck().
    QTest::newRow("tables missing") << sqliteFile([](Database &db) {
        db.exec("CREATE TABLE qp_property (name TEXT PRIMARY KEY, value TEXT)");
        db.exec("INSERT INTO qp_property VALUES ('VersionStructure', '3.33')");
        db.exec("CREATE TABLE tLicencie (nolicence TEXT PRIMARY KEY)");
    }) << notOurs;
    QTest::newRow("damaged database") << damagedDatabase() << "La base de données %1 est endommagée";
    // Code handed in with the file would run inside the program's writes.
    QTest::newRow("trigger of its own")
        << programDatabaseWith("CREATE TRIGGER vide AFTER INSERT ON tResultat BEGIN DELETE FROM tLicencie; END")
        << "Le fichier %1 est refusé : il contient le déclencheur « vide » (table tResultat), que ce programme ne "
           "crée pas.";
    QTest::newRow("view of its own") << programDatabaseWith("CREATE VIEW vLicencies AS SELECT * FROM tLicencie")
                                     << "Le fichier %1 est refusé : il contient la vue « vLicencies »";
}

void TestLoad::refusesAFileThatIsNotADatabase()
{
    QFETCH(QByteArray, content);
    MaintenanceSession s;
    s.openFixture();
    // Gives the setting a known value, so that the comparison after the refusal can show it was
    // not replaced.
    s.ctx.settings.store().writeRaw("base", s.dbPath());
    const QString bad = s.install.path("licencies.db");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    s.ui.answerFile(bad);

    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);

    QFETCH(QString, message);
    QCOMPARE(s.ui.messages.size(), 1);
    QVERIFY2(s.ui.lastMessage().contains(message.arg(bad)), qPrintable(s.ui.lastMessage()));
    QCOMPARE(s.ui.messages.first().icon, Icon::Exclamation);
    QCOMPARE(s.base->path(), s.dbPath());
    QCOMPARE(s.setting("base"), s.dbPath());
    // A query on the session's connection shows that the former database is still open and
    // readable, beyond its path being unchanged.
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
    QCOMPARE(s.structure.checks, 0);
    // The refused file must come out byte for byte as it went in: the checks may not write to it.
    QCOMPARE(fileBytes(bad), content);
}

void TestLoad::cancelledDialogDoesNothing()
{
    MaintenanceSession s;
    s.openFixture();
    // No file was queued, which the ui treats as a cancelled dialog.
    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);
    QVERIFY(s.ui.messages.isEmpty());
    QCOMPARE(s.base->path(), s.dbPath());
    QCOMPARE(s.structure.checks, 0);
}

void TestLoad::loadsWithoutWorkingDatabase()
{
    // openFixture() is left out on purpose: the load must work with no former database to close,
    // and reach menu level 2.
    MaintenanceSession s;
    const QString other = s.install.path("autre.db");
    createFixtureDatabase(other);
    s.ui.answerFile(other);
    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);
    QVERIFY(s.base->isOpen());
    QCOMPARE(s.base->path(), other);
    QCOMPARE(s.ctx.session.niveauMenu, 2);
}

void TestLoad::refusedUpgradeLeavesTheFileLoadedAtLevelZero()
{
    MaintenanceSession s;
    s.openFixture();
    const QString old = s.install.path("ancienne.db");
    createFixtureDatabase(old);
    {
        Database db;
        db.open(old);
        // Creates a gap, so that the data patch has a question to ask and its run can be seen in
        // the messages.
        db.exec("UPDATE tAthlete SET nationalite = NULL WHERE nocompetition = 1");
    }
    // Makes the structure check report the file as unusable, which must lower the menu level to 0
    // without undoing the load.
    s.structure.usable = false;
    s.ui.answerFile(old);
    // Answers are used in order: Ok closes the load's message, No goes to the patch question.
    // Swapping them would answer the wrong box.
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);

    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);

    QCOMPARE(s.base->path(), old);
    QCOMPARE(s.ctx.session.niveauMenu, 0);
    // The data patch is still attempted: its question comes after the load's message.
    QCOMPARE(s.ui.messages.size(), 2);
    QVERIFY(s.ui.lastMessage().startsWith("Le patch de la version 3.5.0"));
}

// A base of the first structure carries no version: it is the program's all
// the same, and the version check (which reads it as 1.1) offers its upgrade.
void TestLoad::fileWithoutVersionGoesToTheVersionCheck()
{
    MaintenanceSession s;
    s.openFixture();
    const QString old = s.install.path("premiere.db");
    createFixtureDatabase(old);
    {
        Database db;
        db.open(old);
        // Removes the stored version with its table and leaves the other tables, by which the file
        // is still accepted.
        db.exec("DROP TABLE qp_property");
    }
    s.ui.answerFile(old);

    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);

    QCOMPARE(s.ui.messageTexts(), QStringList{QString("Chargement de la base : %1 effectué avec succès!").arg(old)});
    QCOMPARE(s.base->path(), old);
    QCOMPARE(s.setting("base"), old);
    // One check shows that the file got past the refusal stage and was handed to the version
    // check.
    QCOMPARE(s.structure.checks, 1);
}

// The guiless main creates no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestLoad)
#include "tst_load.moc"
