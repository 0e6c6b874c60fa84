/*
 * Takes the program through whole runs, from start-up to shut-down, over a temporary installation
 * with a fixed clock. A test writes settings, prepares a database and queues answers in a Run,
 * calls start(), then looks at the boxes shown, the settings written back, the menus and the
 * tables. Start-up is a chain of steps (settings, opening the base, structure check, data patch,
 * reminders), and many tests show that a step which fails or is refused stops those after it. The
 * structure check is a fake unless a test asks for the program's own. Some tests start the program
 * twice over one installation, or fork a child that dies in mid-work.
 */
#include "maintenance/Fixtures.h"

#include "core/ProgramSettings.h"
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/SchemaReader.h"
#include "database/maintenance/PresenceMarker.h"
#include "database/maintenance/ProgramVersion.h"
#include "exchange/ImportTable.h"
#include "exchange/Leftovers.h"
#include "platform/PrivateFolder.h"
#include "printing/Impression.h"
#include "printing/PrintDoubles.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "shell/AboutBox.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/LockHeldElsewhere.h"
#include "testsupport/PlainStructure.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/TestFiles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

using namespace qp;
using namespace qp::schema;
using namespace qp::maintenance;
using namespace qp::shell;
using namespace qp::test;

namespace
{

// Two tests recognise the data patch question by this beginning alone, so the rest of its wording
// can change without touching them.
const QString kPatchQuestionStart = "Le patch de la version 3.5.0";

// One run of the program over a temporary installation.
struct Run {
    // Destruction runs from the last member to the first. The application keeps a pointer to ui
    // and a clock that captures this Run, so app has to be destroyed before them, and a Run must
    // stay at one address once started.
    TempInstall install;
    ScriptedInteraction ui;
    // Owned by the application, which receives it in start(). Null before that and when
    // realStructure is set; it dangles once app has been reset.
    FakeStructure *structure = nullptr;
    // The program's today. The clock reads it at each call, so a test sets it before start() to
    // place the run on a given day.
    QDateTime now{QDate(2025, 3, 10), QTime(9, 0)};
    std::unique_ptr<Application> app;

    QString defaultDb() const { return install.root() + "/base/Vindar.db"; }
    // The installation's own store, as the program keeps it, or one of the test's.
    bool sharedStore = false;
    // Both the tests and the program go through this one path. Set sharedStore before the first
    // call to set(), or the values land in a store the program will not read.
    QString settingsFile() const
    {
        return sharedStore ? Settings::installationFile(install.root()) : install.settingsFile();
    }
    void set(const QString &name, const QString &value) { Settings(settingsFile()).writeRaw(name, value); }
    QString setting(const QString &name) const { return Settings(settingsFile()).raw(name); }

    // Creates and starts a new application over the same installation. Settings and files stay
    // from one call to the next, so a test can reset app and start again to play a second session.
    Application &start()
    {
        ApplicationOptions o;
        o.programFolder = install.programFolder();
        // With a shared store the option is left unset, so the program works out the location
        // itself; that choice is what those tests are about.
        if (!sharedStore)
            o.settingsFile = install.settingsFile();
        o.interaction = &ui;
        o.clock = [this] { return now; };
        if (!realStructure) {
            // The raw pointer is taken before the unique_ptr is moved into the options, since the
            // tests still need to reach the fake afterwards.
            auto s = std::make_unique<FakeStructure>();
            structure = s.get();
            o.structure = std::move(s);
        }
        app = std::make_unique<Application>(std::move(o));
        // The licensee and club reminders are asked only where a test
        // gives them their imports.
        app->importerLicencie = {};
        app->importerClub = {};
        // The one moment when the application and the fake check exist but start-up has not run.
        // It comes after the importers are emptied, so a test can put its own back.
        if (prepare)
            prepare(*this);
        app->start();
        return *app;
    }
    std::function<void(Run &)> prepare;
    bool realStructure = false; // the program's own structure check

    MainWindow &window() { return app->mainWindow(); }
    // The update menu stands for the others that depend on the level: enabled at level 2, disabled
    // at level 0 or when no database is open.
    bool usableMenus() { return window().action(menu::kMaj)->isEnabled(); }
    Database &db() { return app->context().session.database; }
};

// An existing working database in the default place, its athletes with the
// given nationality.
void existingDatabase(Run &r, const QVariant &nationalite = "Fra")
{
    // The defaults chosen here keep start-up silent, so that a test changes just the one thing it
    // wants to hear about. Fra is already the form the data patch aims at, and a null nationality
    // brings up its question.
    createFixtureDatabase(r.defaultDb());
    // A connection of its own, gone at the end of the function, so that the program later opens
    // the base with no other user on it.
    Database db;
    db.open(r.defaultDb());
    db.exec("UPDATE tAthlete SET nationalite = ?", {nationalite});
    r.set("base", r.defaultDb());
    // Seasons begin on 1 November. An archive of 2 November 2024 therefore belongs to the season
    // of the default date, 10 March 2025, and the season question is not asked.
    r.set("DateArchivage", "02/11/2024");
    // Measured after the update, so that the recorded size is the real one. A base that has grown
    // well past it brings the compaction question at closing.
    r.set("TailleBdd", QString::number(QFileInfo(r.defaultDb()).size()));
}

} // namespace

// No slot relies on another having run: each test builds its own Run, with a new installation and
// a clock that does not follow the real date.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesTheDefaultDatabase();
    void secondStartOpensIt();
    void firstStartWhileAnotherWriterHoldsTheSettings();
    void qtDialogsSpeakFrench();
    void missingDatabaseElsewhere_data();
    void missingDatabaseElsewhere();
    void olderStructureRefused();
    void olderStructureAccepted();
    void newerStructure();
    void dataPatchQuestion();
    void noDataPatchWhileAnotherStationHasTheDatabase();
    void remindersDue_data();
    void remindersDue();
    void seasonChange_data();
    void seasonChange();
    void unreadableReminderDateReleasesTheDatabase_data();
    void unreadableReminderDateReleasesTheDatabase();
    void realTimeMode_data();
    void realTimeMode();
    void settingsSharedByTheUsersOfTheInstallation();
    void firstUserBringsInHisEarlierSettings();
    void shutDownWithoutCompaction();
    void shutDownWithCompaction_data();
    void shutDownWithCompaction();
    void closeBoxAnsweredNoKeepsRunning();
    void aboutBoxFromTheMenu();
    void programsOwnStructureCheck_data();
    void programsOwnStructureCheck();
    void femaleFirstNamesFromTheMenu();
    void databaseCommandsFromTheMenu();
    void printViewerAndItsMenuItem();
    void abandonedWorkFoldersClearedAtStart();
};

// Without any settings the program has to make everything itself: the base in its default place,
// the settings that describe it and Update.ini, all without a single box.
void TestStartup::firstStartCreatesTheDefaultDatabase()
{
    Run r;
    Application &app = r.start();
    AppContext &ctx = app.context();

    QVERIFY(r.ui.messages.isEmpty());
    QCOMPARE(r.setting("base"), r.defaultDb());
    QCOMPARE(ctx.session.databasePath, r.defaultDb());
    QVERIFY(app.workingDatabase().isOpen());
    QCOMPARE(app.workingDatabase().path(), r.defaultDb());
    QVERIFY(ctx.session.database.tableExists("tCompetition"));
    // The marker lies beside the base for as long as the program has it open; other stations go by
    // it.
    QVERIFY(QFileInfo::exists(PresenceMarker::markerPath(r.defaultDb())));
    // A new base counts as archived on the day it is made, the Run's 10 March 2025, so it does not
    // ask about the season at once.
    QCOMPARE(r.setting("DateArchivage"), QString("10/03/2025"));
    QCOMPARE(r.setting("TailleBdd"), QString::number(QFileInfo(r.defaultDb()).size()));
    QCOMPARE(r.setting("IntervalMaj"), QString("15"));
    QVERIFY(QFileInfo::exists(r.install.programFolder() + "/Update.ini"));
    QCOMPARE(ctx.session.statutPerf, (QStringList{"DNF", "DQ", "DNS", "NM"}));
    QCOMPARE(ctx.session.niveauCompet,
             (QStringList{"Départemental", "Régional", "InterRégional", "National", "Europe", "Mondial"}));
    QCOMPARE(ctx.session.baseFolder, r.install.root());
    QCOMPARE(app.files().fichierErrImport, r.install.programFolder() + "/ErrImport.log");
    QCOMPARE(app.files().fichierErrImportRefOff, r.install.programFolder() + "/ErrImportRefOff.log");
    QCOMPARE(app.files().fichierAide, r.install.root() + "/Aide/DocQuorelPD.pdf");
    // A setting that is absent reads as one blank here, not as an empty string.
    QCOMPARE(ctx.settings.startup.ouvrirTypeCompet, QString(" "));
    QVERIFY(app.impression());
    QCOMPARE(ctx.session.niveauMenu, 2);
    QCOMPARE(r.structure->checks, 1);

    MainWindow &w = r.window();
    QVERIFY(w.isVisible());
    // Tested as a bit, since the window state is a set of flags and others may be on with it.
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(w.windowTitle(), QString("Quorel Pedral"));
    QVERIFY(r.usableMenus());
    for (int i = 0; i <= 2; ++i)
        QVERIFY(w.action(menu::base(i))->isEnabled());
    QVERIFY(w.action(menu::competition(10))->isEnabled());
    QVERIFY(!w.action(menu::competition(8))->isVisible());
}

// Another user's program holds the shared settings' lock (stopped or hung
// in its write) as this one starts for the first time: the start-up's
// writes wait with the main window shown and the status bar saying why,
// and go in once the other lets go.
void TestStartup::firstStartWhileAnotherWriterHoldsTheSettings()
{
    Run r;
    // The lock is held by something other than the program under test, so the first write of the
    // settings has to wait. It must be in place before start().
    LockHeldElsewhere other(r.install.settingsFile() + ".lock", 60000);
    QVERIFY(other.held());
    const QString attente = texteParametresOccupes() + "  Veuillez patienter ...";
    bool fenetreVue = false;
    // Called while the program waits. The lock is let go only once the status bar shows the
    // expected text, so the test goes on just when the wait has been announced, and whether the
    // window was visible is noted at that same moment.
    r.ui.onPause = [&](int) {
        if (r.ui.lastStatus("Operation") == attente) {
            fenetreVue = r.window().isVisible();
            other.release();
        }
    };
    r.start();
    QVERIFY(fenetreVue);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.setting("base"), r.defaultDb());
    QCOMPARE(r.setting("IntervalMaj"), QString("15"));
    QVERIFY(r.app->workingDatabase().isOpen());
    // The waiting text must not stay behind: once the writes have gone in, the status bar is back
    // to ready.
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
}

void TestStartup::secondStartOpensIt()
{
    Run r;
    existingDatabase(r);
    r.start();
    QVERIFY(r.ui.messages.isEmpty());
    // The two competitions of the fixture are still there, and the archive date keeps its old
    // value where a first start would have written 10/03/2025. An existing base is opened, not
    // made anew.
    QCOMPARE(count(r.db(), "tCompetition"), 2);
    QCOMPARE(r.setting("DateArchivage"), QString("02/11/2024"));
}

void TestStartup::qtDialogsSpeakFrench()
{
    Run r;
    r.start();
    // Standard buttons, the file chooser and a text box's context menu.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Annuler"));
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QString("&Oui"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Voir dans :"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QString("Cop&ier"));
    // The program's end takes its translator with it.
    r.app.reset();
    // translate() gives back the source text when no translator knows it. One left installed would
    // follow the process into the tests that come after.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
}

void TestStartup::missingDatabaseElsewhere_data()
{
    QTest::addColumn<QString>("file"); // in the installation
    QTest::addColumn<bool>("sizeRecorded");
    QTest::addColumn<bool>("namesTheFile");
    // Without a recorded size the first-run defaults stop first, on the
    // size of the missing file.
    QTest::newRow("size recorded") << "serveur/ligue.db" << true << true;
    QTest::newRow("first start with that setting") << "serveur/ligue.db" << false << false;
    // Moved away after an earlier start: not replaced by an empty base.
    QTest::newRow("default file gone") << "base/Vindar.db" << true << true;
}

void TestStartup::missingDatabaseElsewhere()
{
    QFETCH(QString, file);
    QFETCH(bool, sizeRecorded);
    QFETCH(bool, namesTheFile);
    Run r;
    const QString elsewhere = r.install.path(file);
    r.set("base", elsewhere);
    r.set("IntervalMaj", "15");
    if (sizeRecorded)
        r.set("TailleBdd", "100000");
    // The importer is there to have the reminder asked if start-up went on that far. QFAIL returns
    // from the lambda alone but still marks the test as failed.
    r.prepare = [](Run &run) { run.app->importerLicencie = [](bool) { QFAIL("no reminder without a database"); }; };
    Application &app = r.start();

    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(r.ui.messages.first().icon, Icon::Exclamation);
    // The box names the missing file, not the presence marker beside it.
    const QString said = r.ui.messages.first().text;
    // With a recorded size, start-up reaches the opening of the base and names its path. Without
    // one it stops earlier, on the general text for a missing file.
    QVERIFY2(said.contains(namesTheFile ? QStringLiteral("Le fichier %1 est introuvable.").arg(elsewhere)
                                        : QStringLiteral("Fichier introuvable")),
             qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral(".lck")));
    // Opening must not create the file: an empty base in that place would hide the loss of the
    // real one.
    QVERIFY(!QFileInfo::exists(elsewhere));
    QVERIFY(!app.workingDatabase().isOpen());
    // The menus are set at level 0; the level itself stays as the defaults
    // left it, until another base is loaded.
    QCOMPARE(app.context().session.niveauMenu, 2);
    QVERIFY(app.impression());
    MainWindow &w = r.window();
    QVERIFY(w.isVisible());
    // The level is still 2, yet the menus are off: they follow the absence of a database, not the
    // stored level alone. Leaving the program and the three base commands remain, so that the user
    // can get out of it.
    QVERIFY(!r.usableMenus());
    QVERIFY(!w.action(menu::kChronometre)->isEnabled());
    QVERIFY(w.action(menu::competition(10))->isEnabled());
    for (int i = 0; i <= 2; ++i)
        QVERIFY(w.action(menu::base(i))->isEnabled());

    // Without a database the compaction does nothing and the archive says so.
    w.action(menu::base(2))->trigger();
    // Still the single box from start-up, so the compaction said nothing.
    QCOMPARE(r.ui.messages.size(), 1);
    w.action(menu::base(0))->trigger();
    QCOMPARE(r.ui.lastMessage(), QString("Aucune base de données définie\r\n"));

    // "Charger..." brings a database back, and the menus with it.
    const QString other = r.install.path("autre.db");
    createFixtureDatabase(other);
    r.ui.answerFile(other);
    w.action(menu::base(1))->trigger();
    QVERIFY(app.workingDatabase().isOpen());
    QCOMPARE(app.context().session.niveauMenu, 2);
    QVERIFY(r.usableMenus());
    QCOMPARE(r.setting("base"), other);
}

void TestStartup::olderStructureRefused()
{
    Run r;
    // The null nationalities would bring up the data patch question if start-up got that far; at
    // the end they must still be null.
    existingDatabase(r, QVariant());
    r.set("IntervalMaj", "15");
    r.prepare = [](Run &run) {
        // The fake's verdict is this flag. The callback only shows the box and its answer is not
        // used, so Cancel has to be matched by usable being false.
        run.structure->usable = false;
        run.structure->onCheck = [](Session &, Interaction &ui) {
            ui.message("Votre base de données (V3.20) n'est pas au format attendu .", Buttons::OkCancel,
                       Icon::Question);
        };
        // An importer is needed for the licensee reminder to be asked at all; giving one makes the
        // count of a single box mean that start-up stopped.
        run.app->importerLicencie = [](bool) {};
    };
    r.ui.answer(Answer::Cancel);
    Application &app = r.start();

    // The check's question only: no data patch question, no reminder.
    QCOMPARE(r.ui.messages.size(), 1);
    // A refused structure does not close the base: it stays open at level 0, with the menus that
    // work on it disabled.
    QVERIFY(app.workingDatabase().isOpen());
    QCOMPARE(app.context().session.niveauMenu, 0);
    QVERIFY(!r.usableMenus());
    QVERIFY(r.db().scalar("SELECT nationalite FROM tAthlete").isNull());
}

void TestStartup::olderStructureAccepted()
{
    Run r;
    existingDatabase(r, "FRA");
    r.set("IntervalMaj", "15");
    r.prepare = [](Run &run) {
        run.structure->onCheck = [](Session &, Interaction &ui) {
            ui.message("Votre base de données (V3.20) n'est pas au format attendu .", Buttons::OkCancel,
                       Icon::Question);
        };
        run.app->importerLicencie = [](bool) {};
    };
    // Ok goes to the structure question and No to the licensee reminder. Clubs have no importer in
    // this run, so no third question follows.
    r.ui.answer(Answer::Ok);
    r.ui.answer(Answer::No);
    r.start();
    QCOMPARE(r.ui.messages.size(), 2);
    QCOMPARE(r.ui.lastMessage(), QString("Votre fichier licenciés n'a jamais été mis à jour.\r\n"
                                         "Voulez-vous mettre à jour le fichier ?"));
    // FRA has become Fra without a question of its own, since the two boxes are accounted for.
    // DISTINCT gives one value only if all the athletes were changed.
    QCOMPARE(r.db().scalar("SELECT group_concat(DISTINCT nationalite) FROM tAthlete").toString(), QString("Fra"));
    QVERIFY(r.usableMenus());
}

void TestStartup::newerStructure()
{
    Run r;
    existingDatabase(r);
    r.prepare = [](Run &run) {
        run.structure->onCheck = [](Session &, Interaction &ui) {
            ui.message("La version de votre base de données est plus récente que celle de QUOREL.", Buttons::Ok,
                       Icon::Exclamation);
        };
    };
    Application &app = r.start();
    // A newer base gets a warning with an Ok button and nothing more: start-up goes on and the
    // menus come up at level 2.
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(app.context().session.niveauMenu, 2);
    QVERIFY(r.usableMenus());
}

void TestStartup::dataPatchQuestion()
{
    Run r;
    existingDatabase(r, QVariant());
    r.ui.answer(Answer::Yes);
    r.start();
    QCOMPARE(r.ui.messages.size(), 1);
    QVERIFY(r.ui.lastMessage().startsWith(kPatchQuestionStart));
    // Yes fills the missing nationality in both tables, two athletes and one qualifiable row in
    // the fixture.
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete WHERE nationalite = 'Fra'").toInt(), 2);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tQualifiable WHERE nationalite = 'Fra'").toInt(), 1);
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
}

void TestStartup::noDataPatchWhileAnotherStationHasTheDatabase()
{
    Run r;
    existingDatabase(r, "FRA");
    // Opened before the program and kept until the end of the test, so that its marker is there
    // when the program opens the base. That makes the program leave the data alone: FRA stays as
    // it is, where a start without another user turns it into Fra.
    MaintenanceSession other;
    other.base->open(r.defaultDb());
    r.start();
    QVERIFY(r.ui.messages.isEmpty());
    QVERIFY(r.app->workingDatabase().markerExistedAtOpen());
    QCOMPARE(r.db().scalar("SELECT group_concat(DISTINCT nationalite) FROM tAthlete").toString(), QString("FRA"));
}

void TestStartup::remindersDue_data()
{
    QTest::addColumn<QString>("majLicence");
    QTest::addColumn<QString>("majClub");
    QTest::addColumn<QStringList>("expected"); // imports started
    // The clock stands at 10 March 2025 and the interval is 15 days. 22 February is 16 days back
    // and due, while 23 February in the next row is exactly 15 days back and not due: the interval
    // has to be exceeded.
    QTest::newRow("both due") << "22/02/2025"
                              << "01/01/2025" << QStringList{"licencies true", "clubs"};
    QTest::newRow("neither due") << "23/02/2025"
                                 << "09/03/2025" << QStringList{};
    // A date that was never written counts as due, whatever the interval. The licensees, imported
    // 9 days before, are left out.
    QTest::newRow("clubs never imported") << "01/03/2025" << QString() << QStringList{"clubs"};
}

void TestStartup::remindersDue()
{
    QFETCH(QString, majLicence);
    QFETCH(QString, majClub);
    QFETCH(QStringList, expected);
    Run r;
    existingDatabase(r);
    r.set("IntervalMaj", "15");
    r.set("MajLicence", majLicence);
    if (!majClub.isEmpty())
        r.set("MajClub", majClub);
    QStringList started;
    r.prepare = [&](Run &run) {
        // The argument is recorded with the name, so the expected list also checks that the
        // reminder calls the licensee import with true.
        run.app->importerLicencie = [&](bool maj) { started << QString("licencies %1").arg(maj ? "true" : "false"); };
        run.app->importerClub = [&] { started << "clubs"; };
    };
    r.start();
    QCOMPARE(started, expected);
    // One question for each import that is due and no other box.
    QCOMPARE(r.ui.messages.size(), expected.size());
}

void TestStartup::seasonChange_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("asked");
    // The last archive is of 15 November 2024. 31 October 2025 is still in the season that began
    // on 1 November 2024; one day later a new season has begun and the question is due.
    QTest::newRow("day before the season start") << QDate(2025, 10, 31) << false;
    QTest::newRow("season start") << QDate(2025, 11, 1) << true;
}

void TestStartup::seasonChange()
{
    QFETCH(QDate, today);
    QFETCH(bool, asked);
    Run r;
    existingDatabase(r);
    r.set("DateArchivage", "15/11/2024");
    r.now = QDateTime(today, QTime(8, 30));
    r.ui.answer(Answer::No);
    r.start();
    QCOMPARE(r.ui.messages.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(r.ui.lastMessage().startsWith("La saison d'athlétisme a changé."));
    // After No nothing is recorded as archived, so the date and the two competitions stay as they
    // were.
    QCOMPARE(r.setting("DateArchivage"), QString("15/11/2024"));
    QCOMPARE(count(r.db(), "tCompetition"), 2);
}

void TestStartup::unreadableReminderDateReleasesTheDatabase_data()
{
    QTest::addColumn<QString>("setting");
    // A season has begun since the last archive: the season reminder, after
    // the failing one, would ask.
    QTest::newRow("licensee date") << "MajLicence";
    QTest::newRow("club date") << "MajClub";
    QTest::newRow("archive date") << "DateArchivage";
}

void TestStartup::unreadableReminderDateReleasesTheDatabase()
{
    QFETCH(QString, setting);
    Run r;
    existingDatabase(r);
    r.set("IntervalMaj", "15");
    // Both dates are 9 days old and so not due: whatever is shown comes from the one setting
    // overwritten below with text that is no date.
    r.set("MajLicence", "01/03/2025");
    r.set("MajClub", "01/03/2025");
    r.set("DateArchivage", "01/10/2024");
    r.set(setting, "le 3 mars");
    r.now = QDateTime(QDate(2025, 3, 10), QTime(8, 0));
    QStringList started;
    r.prepare = [&](Run &run) {
        run.app->importerLicencie = [&](bool) { started << "licencies"; };
        run.app->importerClub = [&] { started << "clubs"; };
    };
    Application &app = r.start();
    // One error box, and no question after it: the start-up ends there, as
    // at any other failing step, so that another base can be loaded.
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(r.ui.messages.first().icon, Icon::Exclamation);
    QVERIFY(r.ui.lastMessage().startsWith("L'erreur suivante s'est déclenchée:"));
    QVERIFY(started.isEmpty());
    // The base had been opened before the reminders were reached, so the error has to close it
    // again and disable the menus that need it.
    QVERIFY(!app.workingDatabase().isOpen());
    QVERIFY(!r.usableMenus());
    MainWindow &w = r.window();
    QVERIFY(!w.action(menu::competition(0))->isEnabled());
    QVERIFY(w.action(menu::competition(10))->isEnabled());
    for (int i = 0; i <= 2; ++i)
        QVERIFY(w.action(menu::base(i))->isEnabled());
}

namespace
{

// The user whose own store QSettings opens from now on (where earlier
// versions kept the settings).
struct Utilisateur {
    // Stands for the user's configuration folder and is removed with the object, so the program
    // using it must be gone by then.
    QTemporaryDir dossier;
    // Changes the path for the whole process, for both formats. QSettings objects that already
    // exist keep the old one, so call this before the program or a Settings is created.
    void entre() const
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dossier.path());
    }
    // Puts the usual location back, or later tests in the process would open their settings in a
    // folder that has been deleted.
    ~Utilisateur()
    {
        const QString defaut = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, defaut);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, defaut);
    }
};

} // namespace

void TestStartup::settingsSharedByTheUsersOfTheInstallation()
{
    // The users are declared before the Run so that the program is destroyed first, while their
    // folders still exist.
    Utilisateur premier;
    Utilisateur second;
    Run r;
    // Must come before existingDatabase(), which already writes settings.
    r.sharedStore = true;
    existingDatabase(r);
    r.set("DateArchivage", "15/11/2024");
    r.now = QDateTime(QDate(2025, 11, 2), QTime(8, 0));

    // The first user archives at the season change and empties the base.
    premier.entre();
    // Five replies for one command started by the season question: agree, name the archive,
    // acknowledge it, empty the base, acknowledge its compaction. The order has to stay as it is.
    r.ui.answer(Answer::Yes);
    r.ui.answerFile(r.install.path("base/Archive/2024.db"));
    r.ui.answer(Answer::Ok);  // the archive's compaction
    r.ui.answer(Answer::Yes); // empty the working base
    r.ui.answer(Answer::Ok);  // its compaction
    r.start();
    QVERIFY(r.ui.messageTexts().first().startsWith("La saison d'athlétisme a changé."));
    QCOMPARE(count(r.db(), "tCompetition"), 0);
    QCOMPARE(r.setting("DateArchivage"), QString("02/11/2025"));
    // Gives the second session something to lose: an archive with reset asked again would take
    // this row away.
    r.db().exec("INSERT INTO tCompetition (nomcompetition) VALUES ('Cross de la saison')");
    // Ends the first session before the second user comes in, since both work on the same
    // installation through one Run.
    r.app.reset();

    // The second user of the workstation is not asked again: his "Oui" would
    // empty the base of the first one's new competitions.
    second.entre();
    r.ui.messages.clear();
    r.start();
    // The archive date is now 02/11/2025, the same day as the clock. Read from the shared store,
    // it holds for the second user too.
    QCOMPARE(r.ui.messageTexts(), QStringList());
    QCOMPARE(count(r.db(), "tCompetition"), 1);
}

void TestStartup::firstUserBringsInHisEarlierSettings()
{
    Utilisateur premier;
    Utilisateur second;
    Run r;
    r.sharedStore = true;
    existingDatabase(r);
    const QString ailleurs = r.install.path("ligue.db");
    // The base is copied outside the default place so that its path shows whose settings were
    // read.
    QFile::copy(r.defaultDb(), ailleurs);
    // existingDatabase() has just written the shared store. It has to go, because earlier settings
    // are taken over only where no shared store exists yet.
    QFile::remove(r.settingsFile());
    premier.entre();
    // Settings without a file name opens the store of whichever user was entered last, so each
    // write has to follow its own entre().
    Settings().writeRaw("base", ailleurs);
    second.entre();
    // This second path names a file that does not exist; if it were used, the second start could
    // not open the first user's base.
    Settings().writeRaw("base", r.install.path("autre.db"));

    premier.entre();
    r.start();
    QCOMPARE(r.app->workingDatabase().path(), ailleurs);
    QCOMPARE(r.setting("base"), ailleurs);
    r.app.reset();

    // The store exists now: the second user's own settings stay where they are.
    second.entre();
    r.start();
    QCOMPARE(r.app->workingDatabase().path(), ailleurs);
}

void TestStartup::realTimeMode_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("O") << "O" << true;
    QTest::newRow("o") << "o" << true;
    // The value is compared as a whole and only the single letter counts, in either case: the full
    // word leaves the mode off.
    QTest::newRow("Oui") << "Oui" << false;
    QTest::newRow("missing") << QString() << false;
}

void TestStartup::realTimeMode()
{
    QFETCH(QString, value);
    QFETCH(bool, on);
    Run r;
    // The null value of the last row means that the setting is not written at all, which is
    // different from writing an empty one.
    if (!value.isNull())
        r.set("Mode_Temps_Reel", value);
    r.set("Ouvrir_Annee", "2025");
    Application &app = r.start();
    QCOMPARE(app.context().settings.startup.modeTempsReel, on);
    QCOMPARE(app.context().settings.startup.ouvrirAnnee, QString("2025"));
}

void TestStartup::shutDownWithoutCompaction()
{
    Run r;
    existingDatabase(r);
    r.start();
    // The bytes are taken while the program runs and compared after it has ended, so closing
    // without compaction must not write to the base.
    const QByteArray before = fileBytes(r.defaultDb());
    r.window().action(menu::competition(10))->trigger();
    QVERIFY(!r.window().isVisible());
    // Leaving by the menu item asks nothing, while closing the window by its box first asks for
    // confirmation.
    QVERIFY(r.ui.messages.isEmpty());
    QVERIFY(!r.app->workingDatabase().isOpen());
    QVERIFY(!QFileInfo::exists(PresenceMarker::markerPath(r.defaultDb())));
    QCOMPARE(fileBytes(r.defaultDb()), before);
}

void TestStartup::shutDownWithCompaction_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestStartup::shutDownWithCompaction()
{
    QFETCH(bool, compact);
    Run r;
    existingDatabase(r);
    r.start();
    // Makes the file larger and then frees the space inside it, so it is far above the recorded
    // size while its useful content is unchanged.
    growAndFree(r.db(), 256);
    const qint64 grown = QFileInfo(r.defaultDb()).size();
    // Queued for the longer path: close question, compaction question, result. In the row that
    // answers No the last one is left unused.
    r.ui.answer(Answer::Yes); // close question
    r.ui.answer(compact ? Answer::Yes : Answer::No);
    r.ui.answer(Answer::Ok);

    QVERIFY(r.window().close());

    // Index 0 is the question about closing, so the one about lost space comes second.
    QVERIFY(r.ui.messages[1].text.startsWith("La base de données contient beaucoup d'espace perdu."));
    const qint64 after = QFileInfo(r.defaultDb()).size();
    if (compact) {
        QVERIFY(after < grown / 4);
        // The recorded size follows the compacted file; with the old value the next comparison
        // would start from the wrong size.
        QCOMPARE(r.setting("TailleBdd"), QString::number(after));
        QCOMPARE(r.ui.lastMessage(), QString("Compactage de la base de données terminé avec succès."));
    } else {
        QCOMPARE(after, grown);
        QCOMPARE(r.ui.messages.size(), 2);
    }
    QVERIFY(!r.app->workingDatabase().isOpen());
    // Opened anew once the program has let go of the file, to see that the competitions are intact
    // on disk with or without compaction.
    Database check;
    check.open(r.defaultDb());
    QCOMPARE(count(check, "tCompetition"), 2);
}

void TestStartup::closeBoxAnsweredNoKeepsRunning()
{
    Run r;
    existingDatabase(r);
    r.start();
    r.ui.answer(Answer::No);
    // close() returns false when the window refuses the close event. The program must then go on
    // with its base still open.
    QVERIFY(!r.window().close());
    QVERIFY(r.window().isVisible());
    QVERIFY(r.app->workingDatabase().isOpen());
}

void TestStartup::aboutBoxFromTheMenu()
{
    Run r;
    existingDatabase(r);
    r.set("MajClub", "03/02/2025");
    r.prepare = [](Run &run) { run.structure->version = "3.33"; };
    r.start();
    QString location;
    QString version;
    QString licences;
    QString clubs;
    // Armed before trigger(), because the box is modal and trigger() comes back only when it is
    // closed. The labels are copied out, as the box may be gone afterwards.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<AboutBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        location = box->lblInfo(1)->text();
        version = box->lblInfo(2)->text();
        licences = box->lblInfo(3)->text();
        clubs = box->lblInfo(4)->text();
        box->findChild<QPushButton *>("cmdFermer")->click();
    });
    r.window().action(menu::aide(3))->trigger();
    QCOMPARE(location, r.defaultDb());
    QCOMPARE(version, QString("3.33"));
    // The licensee file has no recorded date in this run and shows as one blank, while the clubs
    // show the date set above.
    QCOMPARE(licences, QString(" "));
    QCOMPARE(clubs, QString("03/02/2025"));
}

void TestStartup::databaseCommandsFromTheMenu()
{
    Run r;
    existingDatabase(r);
    r.start();
    MainWindow &w = r.window();

    w.action(menu::aide(2))->trigger();
    QCOMPARE(r.ui.messages.last().icon, Icon::Information);
    QVERIFY(r.ui.lastMessage().startsWith("Ctrl+N : créer un nouvel engagement"));

    w.action(menu::base(2))->trigger();
    QCOMPARE(r.ui.lastMessage(), QString("Compactage de la base de données terminé avec succès."));

    const QString archive = r.install.path("base/Archive/2025.db");
    r.ui.answerFile(archive);
    // Ok acknowledges the archive and No declines the reset, which is why the two competitions are
    // still in the working base afterwards.
    r.ui.answer(Answer::Ok);
    r.ui.answer(Answer::No);
    w.action(menu::base(0))->trigger();
    QVERIFY(QFileInfo::exists(archive));
    QCOMPARE(count(r.db(), "tCompetition"), 2);

    w.action(menu::aide(1))->trigger();
    QCOMPARE(r.ui.lastMessage(), QString("Aucun fichier d'erreur n'a été généré."));
}

void TestStartup::printViewerAndItsMenuItem()
{
    Run r;
    existingDatabase(r);
    r.start();
    MainWindow &w = r.window();
    // A plain window in the MDI area is enough here: what matters is that it is disabled while the
    // print dialogue is up and enabled again after.
    QMdiSubWindow *espace = w.mdiArea()->addSubWindow(new QWidget);
    espace->show();
    w.mdiArea()->setActiveSubWindow(espace);
    QVERIFY(!w.action(menu::kFermerImp)->isVisible());

    using namespace qp::printing;
    printtest::ImprimableTest equipes;
    equipes.etat = reports::ReportDesign::load(dataPath("reports/equipes_course.xml"));
    // Called by the printing code to fill its own database: first the base, then the table, then
    // the rows. Returning true lets the printing go on.
    equipes.preparation = [](cImpression &m) {
        m.CreerBaseImpression();
        m.base().CreerTableImpression(
            TableImpression::tImprime2,
            {schema::FieldDef::of("Place", schema::FieldType::Long), schema::FieldDef::text("nomequipe", 30)});
        // Values go in the order of the fields declared just above: 1 is the Place and the text is
        // nomequipe.
        m.base().ecrire(TableImpression::tImprime2)->ajouterLigne({1, "AC Paris 1"});
        return true;
    };
    QCOMPARE(r.app->context().impression, r.app->impression());
    r.app->context().impression->Imprime(equipes, PrintRequest::of(TypeImpression::ResultatEqSimple));
    // Imprime() has returned with the dialogue still open, so it can be reached and clicked
    // directly, without a timer.
    DialogueImpression *dialogue = r.app->fenetresImpression()->dialogue();
    QVERIFY(dialogue->isVisible());
    QVERIFY(!espace->isEnabled());
    dialogue->findChild<QPushButton *>("cmdPrinter(0)")->click();
    QVERIFY(r.app->fenetresImpression()->visualiseur());
    QVERIFY(w.action(menu::kFermerImp)->isVisible());
    QVERIFY(espace->isEnabled());
    // The print database of the workstation, beside the working database.
    QVERIFY(!QDir(r.install.path("base")).entryList({"*Impr.db"}).isEmpty());
    // The menu item is shown only while a viewer exists: it closes the viewer and is then hidden
    // again.
    w.action(menu::kFermerImp)->trigger();
    QTRY_VERIFY(!r.app->fenetresImpression()->visualiseur());
    QVERIFY(!w.action(menu::kFermerImp)->isVisible());
    QVERIFY(r.ui.messages.isEmpty());
}

void TestStartup::programsOwnStructureCheck_data()
{
    QTest::addColumn<QString>("stored"); // empty: a new database made at start
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("message");
    // The level expected after the check: 2 when the base can be used, 0 when its upgrade was
    // refused.
    QTest::addColumn<int>("niveau");
    QTest::addColumn<bool>("ailleurs"); // made by another installation: without the program's own additions
    QTest::newRow("new database") << QString() << Answer::Ok << QString() << 2 << false;
    QTest::newRow("same version") << "3.33" << Answer::Ok << QString() << 2 << false;
    QTest::newRow("same version, made elsewhere") << "3.33" << Answer::Ok << QString() << 2 << true;
    QTest::newRow("newer") << "3.40" << Answer::Ok
                           << "La version de votre base de données est plus récente que celle de QUOREL." << 2 << false;
    QTest::newRow("older, upgrade refused")
        << "3.20" << Answer::Cancel << "Votre base de données (V3.20)" << 0 << false;
    // A base of the first structure carries no version: it reads as 1.1.
    QTest::newRow("without version, upgrade refused")
        << "none" << Answer::Cancel << "Votre base de données (V1.1)" << 0 << false;
}

void TestStartup::programsOwnStructureCheck()
{
    QFETCH(QString, stored);
    QFETCH(Answer, answer);
    QFETCH(QString, message);
    QFETCH(int, niveau);
    QFETCH(bool, ailleurs);
    Run r;
    r.realStructure = true;
    // With nothing stored the base is left for the program to make. The other rows build one here
    // and alter it before start(), as if it came from an earlier use.
    if (!stored.isEmpty()) {
        QDir().mkpath(r.install.baseFolder());
        qp::schema::createDatabase(r.defaultDb());
        Database db;
        db.open(r.defaultDb());
        if (ailleurs)
            test::removeOwnAdditions(db);
        if (stored == "none")
            schema::removeProperty(db, "VersionStructure");
        else
            schema::setStructureVersion(db, stored);
        db.exec("INSERT INTO tCompetition (notypecompet, nomcompetition) VALUES (1, 'Cross')");
        // The missing nationality gives the data patch a reason to ask, so that its question shows
        // whether start-up went past the structure check.
        db.exec("INSERT INTO tAthlete (nocompetition, nom, nationalite) VALUES (1, 'Martin', NULL)");
        // Written by another tool: no search keys yet.
        db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('1', 'Émile', 'Zoé')");
    }
    r.set("IntervalMaj", "15");
    // Answers go to whichever question comes first. For a newer base, Ok goes to the warning and
    // No to the patch; with the same version there is no warning, so the patch question takes the
    // Ok.
    r.ui.answer(answer);
    r.ui.answer(Answer::No);
    Application &app = r.start();
    QCOMPARE(app.context().session.niveauMenu, niveau);
    QCOMPARE(r.usableMenus(), niveau == 2);
    QVERIFY(app.workingDatabase().isOpen());
    if (message.isEmpty()) {
        // Without a structure message the data patch question is the only box that may appear.
        QVERIFY(r.ui.messages.size() <= 1);
    } else {
        QVERIFY2(r.ui.messages.first().text.startsWith(message), qPrintable(r.ui.messages.first().text));
    }
    // The data patch follows a usable check only.
    const bool patchAsked = !r.ui.messages.isEmpty() && r.ui.lastMessage().startsWith(kPatchQuestionStart);
    QCOMPARE(patchAsked, niveau == 2 && !stored.isEmpty());
    // A usable database has its licensees' search keys in step.
    if (!stored.isEmpty() && !ailleurs)
        QCOMPARE(r.db().scalar("SELECT COALESCE(nomrecherche || ' ' || prenomrecherche, '') FROM tLicencie").toString(),
                 QString(niveau == 2 ? "emile zoe" : ""));
    // A base of this version made elsewhere opens without a word and gets
    // the program's own additions, its version unchanged.
    if (ailleurs) {
        // The comparison lists the differences between two structures, so an empty list means that
        // the base now matches the program's catalogue.
        QCOMPARE(schema::compareSchema(schema::catalogue(), schema::readSchema(r.db())), QStringList());
        QCOMPARE(schema::structureVersion(r.db()), std::optional<QString>("3.33"));
        QCOMPARE(r.db().scalar("SELECT nomrecherche || ' ' || prenomrecherche FROM tLicencie").toString(),
                 QString("emile zoe"));
    }
}

void TestStartup::femaleFirstNamesFromTheMenu()
{
    Run r;
    r.realStructure = true;
    r.start();
    Database &db = r.db();
    // Two women and one man, in mixed case. MARIE and anne are to come out as Marie and Anne, and
    // PAUL is left out by his sex.
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, sexe) VALUES ('1', 'A', 'MARIE', 'F'), "
            "('2', 'B', 'anne', 'F'), ('3', 'C', 'PAUL', 'M')");
    MainWindow &w = r.window();
    QVERIFY(w.action(menu::majPrenomsF(0))->isEnabled());
    QVERIFY(w.action(menu::maj(9))->isEnabled());
    r.ui.answer(Answer::Yes);
    w.action(menu::majPrenomsF(0))->trigger();
    QCOMPARE(db.scalar("SELECT group_concat(prenom) FROM (SELECT prenom FROM tPrenomF ORDER BY prenom)").toString(),
             QString("Anne,Marie"));
}

namespace
{
// The folder a program killed in the middle of its work leaves in `parent`:
// made by another process that ends without a word, its lock still there.
QString leftByAKilledProgram(const QString &parent, const QString &prefix)
{
    // The child cannot pass the folder's name back, so it is found by comparing the listing before
    // and after.
    const QStringList before = QDir(parent).entryList({prefix + "*"}, QDir::Dirs);
    const pid_t child = fork();
    if (child == 0) {
        PrivateFolder folder(parent, prefix);
        QFile(folder.filePath("copy.db")).open(QIODevice::WriteOnly);
        // _exit() ends the child without running destructors, so PrivateFolder does not remove its
        // folder or its lock. The exit code tells the parent whether the folder was made.
        _exit(folder.isValid() ? 0 : 1);
    }
    // Starts at -1 so that a failed fork or wait, which leaves it untouched, is not read as
    // success; the caller then gets an empty name.
    int status = -1;
    waitpid(child, &status, 0);
    if (status != 0)
        return {};
    for (const QString &e : QDir(parent).entryList({prefix + "*"}, QDir::Dirs))
        if (!before.contains(e))
            return QDir(parent).filePath(e);
    return {};
}

// What a text import killed while it holds its file's rows leaves in the
// temporary folder.
QStringList leftByAKilledImport(const QString &file)
{
    // Hidden entries are listed too, so nothing the import leaves can be missed whatever its name.
    const auto entries = [] { return QDir::temp().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };
    const QStringList before = entries();
    const pid_t child = fork();
    if (child == 0) {
        const auto table = exchange::ImportTable::load(file, {});
        // Leaves with the table still alive, so its storage stays on disk. The two rows expected
        // are the two athletes in the file written by the test.
        _exit(table->storedRows() == 2 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    if (status != 0)
        return {};
    QStringList left;
    for (const QString &e : entries())
        if (!before.contains(e))
            left << QDir::temp().filePath(e);
    return left;
}
} // namespace

// What killed imports and exports left is removed at the next start: only
// the folders of their own names whose lock nobody holds; one in use by a
// running program, and the user's files and links of like names, stay.
void TestStartup::abandonedWorkFoldersClearedAtStart()
{
    // The temporary folder is this test's own: the start-up below clears it,
    // and what it holds before and after a killed import is this test's
    // alone (other programs, or another run of this one, keep their files).
    const test::OwnTempFolder temporaire;
    // Has to be in force before anything is left behind, because the helpers and the program both
    // go by the process's temporary folder.
    QVERIFY(temporaire.isValid());
    Run r;
    existingDatabase(r);
    const QString base = r.install.path("base");
    const QString copy = leftByAKilledProgram(base, exchange::kPrefixeImportCompetition);
    const QString document = leftByAKilledProgram(QDir::tempPath(), exchange::kPrefixeExportPerf);
    const QString member = leftByAKilledProgram(QDir::tempPath(), exchange::kPrefixeExtractionPerf);
    QVERIFY(!copy.isEmpty() && !document.isEmpty() && !member.isEmpty());
    QFile entries(r.install.path("engages.txt"));
    QVERIFY(entries.open(QIODevice::WriteOnly));
    // A first line, a heading line and two athletes, which gives the two stored rows that
    // leftByAKilledImport() insists on.
    entries.write("l\r\nnom\tprenom\r\nDURAND\tLuc\r\nPETIT\tAnne\r\n");
    entries.close();
    const QStringList staging = leftByAKilledImport(entries.fileName());
    QCOMPARE(staging.size(), 1);
    QVERIFY(QFile::exists(copy + "/copy.db"));
    // Held by this process throughout the start, lock included: it has the same kind of name as
    // the abandoned ones and differs only in being in use.
    const PrivateFolder inUse(base, exchange::kPrefixeImportCompetition);
    QVERIFY(inUse.isValid());
    // These two endings have three and seven characters, while those of the link and the plain
    // file below have six. So the first two test the length of the name, and the others the kind
    // of entry.
    QVERIFY(QDir(base).mkpath("CompetTemp-abc"));
    QVERIFY(QDir(base).mkpath("CompetTemp-abcdefg"));
    QVERIFY(QDir(base).mkpath("mine"));
    QFile(base + "/mine/keep.txt").open(QIODevice::WriteOnly);
    // The link leads to a user's folder with a file in it. A clean-up that followed it would
    // delete keep.txt, which is why that file is among those checked at the end.
    QVERIFY(QFile::link(base + "/mine", base + "/CompetTemp-linked"));
    QFile(base + "/CompetTemp-zzzzzz").open(QIODevice::WriteOnly);

    r.start();
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(document));
    QVERIFY(!QFileInfo::exists(member));
    QVERIFY2(!QFileInfo::exists(staging.first()), qPrintable(staging.first()));
    QVERIFY(QFileInfo(inUse.path()).isDir());
    for (const char *kept :
         {"CompetTemp-abc", "CompetTemp-abcdefg", "CompetTemp-linked", "CompetTemp-zzzzzz", "mine/keep.txt"})
        QVERIFY2(QFileInfo::exists(base + "/" + kept), kept);
}

QP_PROGRAM_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
