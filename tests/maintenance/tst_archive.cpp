/*
 * Runs ArchiverBdd on real temporary database files and checks what it leaves behind: the archive,
 * the working base, the settings and the boxes shown. A test builds a MaintenanceSession, opens a
 * base through it, queues the user's answers and then makes the call; the answers must be queued
 * first because the run asks its questions before it returns. The expected course is file dialog,
 * compaction into the chosen file, reset question and, on Yes, the deletion followed by a second
 * compaction in place. Tests about sharing use a second MaintenanceSession that opens the same
 * file.
 */
#include "Fixtures.h"

#include "database/NewDatabase.h"
#include "database/maintenance/Archive.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace qp;
using namespace qp::schema;
using namespace qp::maintenance;
using namespace qp::test;

namespace
{
// Compared character for character, line break included. It also serves as a trigger in
// resetRefusedWhenAnotherSessionCameInMeanwhile: if the program's wording changes and this does
// not, the second session there is never created.
const QString kResetQuestion =
    "L'archivage a été effectué avec succès.\r\n"
    "Voulez-vous supprimer les compétitions de votre base de travail maintenant que celles-ci sont archivées ?Il est "
    "très important de nettoyer la base (en répondant oui) pour repartir sur une base 'propre' dans laquelle il "
    "faudra le plus vite possible remplacer la base des licenciés et des clubs.";
// Closes a compaction, whether into an archive or in place, so a run that archives and then resets
// shows it twice.
const QString kDone = "Compactage de la base de données terminé avec succès.";
} // namespace

// Qt Test calls the private slots in turn, and a slot ending in _data feeds rows to the test of
// the same name. The tests share no members: each builds its own session, so their order does not
// matter.
class TestArchive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void archiveKeepingTheCompetitions();
    void archiveAndReset();
    void archiveOverAnExistingFile();
    void archiveNamedWithoutExtension();
    void cancelledDialogDoesNothing();
    void withoutDatabaseReports1113();
    void failedResetLeavesTheBaseUntouched();
    void resetOfTheProgramsDatabaseKeepsTheReferenceTables();
    void archiveNeedsTheFileAlone();
    void resetRefusedWhenAnotherSessionCameInMeanwhile();
    void archiveOverAFileInUseElsewhere_data();
    void archiveOverAFileInUseElsewhere();
};

// Answering No to the reset must still leave a complete archive, with the working base and the
// last archiving date as they were.
void TestArchive::archiveKeepingTheCompetitions()
{
    MaintenanceSession s;
    s.openFixture();
    // An earlier date is planted so that the check after the run can tell "left alone" from "never
    // written".
    s.ctx.settings.store().writeRaw("DateArchivage", "01/11/2024");
    const QString archive = s.install.path("base/Archive/saison.db");
    // The answers follow the order of the run: the file dialog, the box that ends the compaction,
    // then the reset question.
    s.ui.answerFile(archive);
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    QCOMPARE(s.ui.fileRequests.size(), 1);
    QCOMPARE(s.ui.fileRequests.first().title, QString("Archivage de la base"));
    QCOMPARE(s.ui.fileRequests.first().folder, s.install.root() + "/base/Archive");
    // The dialog itself asks before an archive of that name is replaced.
    QVERIFY(s.ui.fileRequests.first().confirmOverwrite);
    // The test has only built the archive's path as a string, so the folder must be there by the
    // end of the run.
    QVERIFY(QFileInfo(s.install.root() + "/base/Archive").isDir());
    QCOMPARE(s.ui.messageTexts(), (QStringList{kDone, kResetQuestion}));
    QCOMPARE(s.ui.messages.last().title, QString("Réinitialisation de la base"));
    QCOMPARE(s.ui.messages.last().icon, Icon::Question);
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
    // The date goes with the reset, not with the archive: after No it is still the planted one.
    QCOMPARE(s.setting("DateArchivage"), QString("01/11/2024"));
    // TailleBdd records the size of the working file, not that of the archive just written.
    QCOMPARE(s.setting("TailleBdd"), QString::number(QFileInfo(s.dbPath()).size()));
    QCOMPARE(s.ui.statusTexts.first().second, QString("Archivage base de données en cours.  Veuillez patienter ..."));
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    // The archive is opened through a connection of its own, which shows that it is a usable
    // database and not merely a file that exists.
    Database copy;
    copy.open(archive);
    QCOMPARE(count(copy, "tCompetition"), 2);
}

// A name typed without ".db" is written with it, so that "Charger...",
// which lists the *.db files, finds the archive.
void TestArchive::archiveNamedWithoutExtension()
{
    // Same answers as for an archive without reset; the typed name, which lacks its extension, is
    // the point here.
    MaintenanceSession s;
    s.openFixture();
    s.ui.answerFile(s.install.path("base/Archive/Saison2026"));
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    // Two checks are needed: nothing may be left under the bare name, and the folder must list
    // exactly one .db file, the completed name.
    QVERIFY(!QFileInfo::exists(s.install.path("base/Archive/Saison2026")));
    QCOMPARE(QDir(s.install.path("base/Archive")).entryList({"*.db"}), QStringList{"Saison2026.db"});
    Database copy;
    copy.open(s.install.path("base/Archive/Saison2026.db"));
    QCOMPARE(count(copy, "tCompetition"), 2);
}

// The full course with Yes: the archive is written first, then the working base is emptied and
// compacted, so the rows must be found in the one and gone from the other.
void TestArchive::archiveAndReset()
{
    MaintenanceSession s;
    s.openFixture();
    const QString archive = s.install.path("base/Archive/saison.db");
    s.ui.answerFile(archive);
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::Yes);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    // The archive compaction, the question, then the in-place compaction.
    QCOMPARE(s.ui.messageTexts(), (QStringList{kDone, kResetQuestion, kDone}));
    Database &db = s.ctx.session.database;
    // In the fixture, deleting a competition cascades to its events, then their races, then their
    // results, and directly to its athletes. tQualifiable has no competition key, so no cascade
    // can empty it.
    for (const char *table :
         {"tCompetition", "tEpreuveCompetitionInd", "tCourse", "tResultat", "tAthlete", "tQualifiable"})
        QVERIFY2(count(db, table) == 0, table);
    // The reset deletes the competitions and the qualifiable athletes: rows
    // tied to a competition by their key fields only, in a base without the
    // relations that would take them along, are not its to delete.
    QCOMPARE(count(db, "tJury"), 2);
    // Licensees and clubs are reference data and must come through the reset with the counts
    // fillFixture gave them.
    QCOMPARE(count(db, "tLicencie"), 2);
    QCOMPARE(count(db, "tClub"), 1);
    // The session's clock stands at 10 March 2025, which gives 10/03/2025, day first.
    QCOMPARE(s.setting("DateArchivage"), QString("10/03/2025"));
    // The size is read from the disk now, after the second compaction, so a value recorded before
    // the reset would not match if the file has shrunk since.
    QCOMPARE(s.setting("TailleBdd"), QString::number(QFileInfo(s.dbPath()).size()));

    Database copy;
    copy.open(archive);
    // The copy predates the deletion, so it still holds both competitions and the rows that the
    // reset removed or left.
    QCOMPARE(count(copy, "tCompetition"), 2);
    QCOMPARE(count(copy, "tJury"), 2);
    QCOMPARE(count(copy, "tQualifiable"), 1);
}

// An archive may be written over an earlier one that nobody has open.
void TestArchive::archiveOverAnExistingFile()
{
    MaintenanceSession s;
    s.openFixture();
    const QString archive = s.install.path("ancienne.db");
    // The earlier archive has the tables but no rows, so finding two competitions afterwards
    // proves that its content was replaced.
    createFixtureDatabase(archive, false);
    s.ui.answerFile(archive);
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    Database copy;
    copy.open(archive);
    QCOMPARE(count(copy, "tCompetition"), 2);
}

// No file answer is queued, which stands for a cancelled dialog. The run must stop there, before
// any box or status text.
void TestArchive::cancelledDialogDoesNothing()
{
    MaintenanceSession s;
    s.openFixture();
    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);
    QCOMPARE(s.ui.fileRequests.size(), 1);
    QVERIFY(s.ui.messages.isEmpty());
    QVERIFY(s.ui.statusTexts.isEmpty());
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
}

// The base is built but never opened. The run must say so before it shows the file dialog, since
// there would be nothing to archive.
void TestArchive::withoutDatabaseReports1113()
{
    MaintenanceSession s;
    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);
    QVERIFY(s.ui.fileRequests.isEmpty());
    QCOMPARE(s.ui.messageTexts(), QStringList{"Aucune base de données définie\r\n"});
    QCOMPARE(s.ui.messages.first().icon, Icon::Exclamation);
}

// The archive succeeds and the user says Yes, but the deletion meets a missing table. The reset
// must then be all or nothing: no competition may be gone.
void TestArchive::failedResetLeavesTheBaseUntouched()
{
    MaintenanceSession s;
    s.openFixture();
    // The reset has to empty tQualifiable, so dropping the table makes it fail on a real database
    // error rather than a simulated one.
    s.ctx.session.database.exec("DROP TABLE tQualifiable"); // a base of an older structure
    s.ui.answerFile(s.install.path("a.db"));
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::Yes);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    // Three boxes: the end of the archive, the reset question, then the error. A second success
    // box in place of the error would mean that the failure went unnoticed.
    QCOMPARE(s.ui.messages.size(), 3);
    QVERIFY(s.ui.lastMessage().contains("Erreur base de données."));
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
    QCOMPARE(count(s.ctx.session.database, "tJury"), 2);
    // The setting was never written in this test, so null shows that a failed reset does not
    // record its date.
    QVERIFY(s.setting("DateArchivage").isNull());
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
}

// Uses the program's own schema instead of the fixture tables, because its relations reach further
// and it comes with reference rows that must survive.
void TestArchive::resetOfTheProgramsDatabaseKeepsTheReferenceTables()
{
    MaintenanceSession s;
    qp::schema::createDatabase(s.dbPath());
    s.base->open(s.dbPath());
    // A reference to the session's own member, so it can be used both before the run and after it.
    Database &db = s.ctx.session.database;
    const QStringList reference = {"tCategorie", "tTypeCompetition", "tEpreuve"};
    QMap<QString, int> before;
    // Counts are taken before the run and compared after it, so the test does not depend on how
    // many reference rows the schema brings.
    for (const QString &t : reference)
        before[t] = count(db, t);
    // Without this guard an empty tCategorie would pass the later comparison as 0 equals 0 and
    // prove nothing.
    QVERIFY(before["tCategorie"] > 0);
    // One chain of rows with a different key at each level: competition 7, event 3, race 5, result
    // 9. A relation that pointed at the wrong column would not find its parent.
    db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nomcompetition) VALUES (7, 1, 'Cross de Lyon')");
    db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition) VALUES (3, 7)");
    db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind) VALUES (5, 3)");
    db.exec("INSERT INTO tResultat (noresultat, nocourse) VALUES (9, 5)");
    db.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour) VALUES (9, 1)");
    db.exec("INSERT INTO tJury (nocompetition, nom) VALUES (7, 'Durand')");
    db.exec("INSERT INTO tAthlete (nocompetition, nom) VALUES (7, 'Martin')");
    s.ui.answerFile(s.install.path("base/Archive/2025.db"));
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::Yes);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    for (const char *table : {"tCompetition", "tEpreuveCompetitionInd", "tCourse", "tResultat", "tAthlete"})
        QVERIFY2(count(db, table) == 0, table);
    // The program's base carries relations down to the lap details and the
    // jury: they go with their competition.
    QCOMPARE(count(db, "tJury"), 0);
    // The lap detail hangs on result 9, four steps below the competition, so zero here shows that
    // the cascade runs the whole way down.
    QCOMPARE(count(db, "tResultatDetailIndCrDuree"), 0);
    for (const QString &t : reference)
        QCOMPARE(count(db, t), before[t]);
    QCOMPARE(s.setting("DateArchivage"), QString("10/03/2025"));
}

// The archive is a compaction: while another workstation has the file open
// it is refused as in use, and nothing is asked nor deleted under it.
void TestArchive::archiveNeedsTheFileAlone()
{
    // Two runs over the same base: one refused while a second session has it open, one accepted
    // once that session has closed it.
    MaintenanceSession s;
    s.openFixture();
    s.ctx.settings.store().writeRaw("DateArchivage", "01/11/2024");
    // The second session has its own folder, settings and scripted answers; the two share nothing
    // but the database file.
    MaintenanceSession other;
    other.base->open(s.dbPath());
    const QString archive = s.install.path("base/Archive/saison.db");
    s.ui.answerFile(archive);
    // This Ok answers the refusal. Nothing is queued for the reset question, which must not
    // appear.
    s.ui.answer(Answer::Ok);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    QCOMPARE(s.ui.messageTexts(),
             QStringList{QString("La base de données %1 est en cours d'utilisation...").arg(s.dbPath())});
    QCOMPARE(s.ui.messages.first().title, QString("Compactage de la base de données"));
    QVERIFY(!QFileInfo::exists(archive));
    QCOMPARE(count(other.ctx.session.database, "tCompetition"), 2);
    QCOMPARE(count(other.ctx.session.database, "tQualifiable"), 1);
    QCOMPARE(s.setting("DateArchivage"), QString("01/11/2024"));
    // TailleBdd stays unset because no compaction took place.
    QVERIFY(s.setting("TailleBdd").isNull());
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    // Alone again, the archive is made.
    other.base->close();
    // The first run used up its answers, so the second needs a full set of its own.
    s.ui.answerFile(archive);
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);
    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);
    QVERIFY(QFileInfo::exists(archive));
}

// A workstation that opened the file while the reset was being asked keeps
// its competitions: the archive stays, the reset is refused and told, and the
// season's question comes back at the next start.
void TestArchive::resetRefusedWhenAnotherSessionCameInMeanwhile()
{
    // The file is free when the archive is made and taken when the reset is due, so the check made
    // for the archive cannot stand for the reset.
    MaintenanceSession s;
    s.openFixture();
    s.ctx.settings.store().writeRaw("DateArchivage", "01/11/2024");
    // Held outside the callback: a session local to it would be destroyed on return, and the file
    // would be free again by the time the reset is tried.
    std::unique_ptr<MaintenanceSession> other;
    // Called for the boxes the run shows, which lets the test act at an exact point in the middle
    // of ArchiverBdd.
    s.ui.onMessage = [&](const MessageBox &box) {
        if (box.text == kResetQuestion) {
            other = std::make_unique<MaintenanceSession>();
            other->base->open(s.dbPath());
        }
    };
    const QString archive = s.install.path("base/Archive/saison.db");
    s.ui.answerFile(archive);
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::Yes);
    // The last Ok is for the refusal that takes the place of the second compaction's success box.
    s.ui.answer(Answer::Ok);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    // Proves that the callback recognised the question; otherwise the checks on the other session
    // would have nothing to work on.
    QVERIFY(other);
    QCOMPARE(s.ui.messageTexts(),
             (QStringList{kDone, kResetQuestion,
                          QString("La base de données %1 est en cours d'utilisation sur un autre poste : les "
                                  "compétitions n'ont pas été supprimées.")
                              .arg(s.dbPath())}));
    QCOMPARE(s.ui.messages.last().title, QString("Réinitialisation de la base"));
    QCOMPARE(s.ui.messages.last().icon, Icon::Exclamation);
    QVERIFY(QFileInfo::exists(archive));
    QCOMPARE(count(other->ctx.session.database, "tCompetition"), 2);
    QCOMPARE(count(other->ctx.session.database, "tQualifiable"), 1);
    // The reset did not happen, so the date stays at the earlier archiving.
    QCOMPARE(s.setting("DateArchivage"), QString("01/11/2024"));
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
}

namespace
{
// Puts the competition names in key order on one line, for example "Cross 1|Cross 2", so that one
// comparison covers content, count and order.
QString names(Database &db)
{
    QStringList out;
    for (const QVariantMap &r : db.rows("SELECT nomcompetition FROM tCompetition ORDER BY nocompetition"))
        out << r.value("nomcompetition").toString();
    return out.join('|');
}
} // namespace

// The archive's file is replaced only while nobody works in it: a
// workstation that has it open keeps it whole, and goes on writing there.
void TestArchive::archiveOverAFileInUseElsewhere_data()
{
    // The two flags give three cases; a leftover marker makes sense only once the file is closed.
    QTest::addColumn<bool>("openElsewhere");
    QTest::addColumn<bool>("markerLeft"); // by a run that ended without closing the file

    QTest::newRow("open on another workstation") << true << false;
    QTest::newRow("closed, marker left behind") << false << true;
    QTest::newRow("closed") << false << false;
}

// The file in question here is the archive being replaced, not the working base, which stays free
// throughout.
void TestArchive::archiveOverAFileInUseElsewhere()
{
    QFETCH(bool, openElsewhere);
    QFETCH(bool, markerLeft);

    MaintenanceSession s;
    s.openFixture();
    s.ctx.settings.store().writeRaw("DateArchivage", "01/11/2024");
    const QString archive = s.install.path("base/Archive/saison.db");
    // The earlier archive is created before the run, so its folder has to exist already.
    QVERIFY(QDir().mkpath(QFileInfo(archive).absolutePath()));
    createFixtureDatabase(archive, false);
    MaintenanceSession other;
    other.base->open(archive);
    // This row marks the old content: it must survive a refusal and be gone after a replacement.
    other.ctx.session.database.exec("INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (7, 'B avant')");
    if (!openElsewhere) {
        other.base->close();
        if (markerLeft) {
            // An empty file at the marker's path, made after the clean close, imitates a session
            // that ended without removing its own.
            QFile marker(PresenceMarker::markerPath(archive));
            QVERIFY(marker.open(QIODevice::WriteOnly));
        }
    }
    s.ui.answerFile(archive);
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);

    maintenance::ArchiverBdd(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    if (openElsewhere) {
        QCOMPARE(s.ui.messageTexts(),
                 QStringList{QString("La base de données %1 est en cours d'utilisation...").arg(archive)});
        QCOMPARE(s.ui.messages.first().title, QString("Compactage de la base de données"));
        QCOMPARE(s.ui.messages.first().icon, Icon::Critical);
        QVERIFY(s.setting("TailleBdd").isNull());
        Database &b = other.ctx.session.database;
        // Writing through the connection that was open during the refused run shows that it still
        // works and still sees its earlier row.
        b.exec("INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (8, 'B après')");
        QCOMPARE(names(b), QString("B avant|B après"));
    } else {
        QCOMPARE(s.ui.messageTexts(), (QStringList{kDone, kResetQuestion}));
        // A marker with no live session behind it must not block the archive, nor remain beside
        // the new file.
        QVERIFY(!QFileInfo::exists(PresenceMarker::markerPath(archive)));
        Database copy;
        copy.open(archive);
        // "B avant" is absent: the old archive was replaced, not merged with the new rows.
        QCOMPARE(names(copy), QString("Cross 1|Cross 2"));
    }
    // From here on the checks hold for the three cases, refused or not: the working base, the date
    // and the status end the same way, and no temporary copy remains.
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
    QCOMPARE(s.setting("DateArchivage"), QString("01/11/2024"));
    QCOMPARE(s.ui.lastStatus("Operation"), QString("Prêt"));
    QVERIFY(!QFileInfo::exists(archive + ".compact"));
}

// Dialogs and boxes are scripted, so no graphical application is needed. The moc include that
// follows is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
