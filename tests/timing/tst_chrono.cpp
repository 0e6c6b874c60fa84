// The chronometer: lap numbers and kinds kept by recording, deleting and
// shifting; the offset; the clock that resumes after a restart and ignores
// the wall clock; the hand-over of the records to a race's results and lap
// details; each workstation's own rows, also with two processes on one file;
// the window driven from the menu with a test clock.

#include "../results/ResultsFixture.h"
#include "core/AttenteBase.h"
#include "core/Clock.h"
#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "core/Settings.h"
#include "database/NewDatabase.h"
#include "exchange/ChronoFile.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/results/ImpressionDetailTours.h"
#include "model/results/ListesChrono.h"
#include "platform/Database.h"
#include "printing/Impression.h"
#include "printing/PrintRequest.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "rules/DetailTours.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/GridTyping.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "timing/ChronoStore.h"
#include "timing/HorlogeChrono.h"
#include "timing/SessionChrono.h"
#include "timing/ui/ChronoModel.h"
#include "timing/ui/ChronoWindow.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <filesystem>
#include <numeric>

using namespace qp;
using namespace qp::timing;

namespace
{

const char *kWorkerFile = "QP_CHRONO_WORKER_FILE";
const char *kWorkerPoste = "QP_CHRONO_WORKER_POSTE";
const char *kPresseurInstallation = "QP_CHRONO_PRESSEUR";
constexpr int kAppuisPresseur = 6;
constexpr int kRecordsPerWorker = 300;

// A clock the tests move: the wall clock and the monotonic reading apart, so
// that a change of the wall clock can be told from time passing.
struct TestClock {
    QDateTime wall{QDate(2025, 10, 26), QTime(1, 30), QTimeZone("Europe/Paris")};
    qint64 monotonic = 1'000'000;
    Clock clock;
    TestClock()
    {
        clock.set([this] { return wall; });
        clock.setMonotonic([this] { return monotonic; });
    }
    void advance(qint64 seconds)
    {
        wall = wall.addSecs(seconds);
        monotonic += seconds * 1000;
    }
};

// "bib:lap:kind:time" of a workstation's rows, by bib and lap.
QStringList rows(Database &db, const QString &poste = QStringLiteral("A"))
{
    QStringList out;
    QSqlQuery q = db.query("SELECT dossard, notour, typetour, performancen FROM tChrono WHERE poste = ? "
                           "ORDER BY dossard, notour, nochrono",
                           {poste});
    while (q.next())
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    return out;
}

// "bib:lap:kind:time:lap time" of a workstation's rows, by bib and lap.
QStringList tours(Database &db)
{
    QStringList out;
    QSqlQuery q = db.query("SELECT dossard, notour, typetour, performancen, alluretemps FROM tChrono WHERE poste = 'A' "
                           "ORDER BY dossard, notour, nochrono");
    while (q.next())
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString());
    return out;
}

// Rows written as a time file may bring them, "bib:lap:kind:time" (an empty
// bib or kind for none).
void ecrireLignes(Database &db, const QStringList &lignes)
{
    for (const QString &r : lignes) {
        const QStringList c = r.split(u':');
        db.exec("INSERT INTO tChrono (poste, dossard, notour, typetour, performancen) VALUES ('A', ?, ?, ?, ?)",
                {c[0].isEmpty() ? QVariant() : QVariant(c[0].toInt()), c[1].toInt(),
                 c[2].isEmpty() ? QVariant() : QVariant(c[2].toInt()), c[3].toInt()});
    }
}

qint64 noChrono(Database &db, int bib, int lap)
{
    return db.scalar("SELECT nochrono FROM tChrono WHERE dossard = ? AND notour = ? AND poste = 'A'", {bib, lap})
        .toLongLong();
}

// One workstation of the two-process test: records its bibs, each process
// its own, then deletes half of them; prints what it kept.
int worker()
{
    Database db;
    db.open(qEnvironmentVariable(kWorkerFile));
    const QString poste = qEnvironmentVariable(kWorkerPoste);
    ChronoStore store(db, poste);
    const int base = poste == u"POSTE-A" ? 1000 : 5000;
    try {
        for (int i = 0; i < kRecordsPerWorker; ++i) {
            SaisieChrono s;
            s.dossard = QString::number(base + i % 30);
            s.temps = 100 + i;
            store.EnregistrerTemps(ModeChrono::Duree, s);
        }
        // Every bib loses its lap 0: the others move down.
        QList<qint64> premiers;
        for (int b = 0; b < 30; ++b)
            premiers << db.scalar("SELECT nochrono FROM tChrono WHERE poste = ? AND dossard = ? AND notour = 0",
                                  {poste, base + b})
                            .toLongLong();
        store.SupprimerTemps(ModeChrono::Duree, premiers);
    } catch (const Error &e) {
        fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    printf("%lld\n", store.nombreLignes());
    return 0;
}

// The whole program started headless on the test clock.
std::unique_ptr<shell::Application> programme(test::TempInstall &install, test::ScriptedInteraction &ui, TestClock &t)
{
    auto app = test::demarrerProgramme(install, ui, [&t] { return t.wall; });
    app->context().clock.setMonotonic([&t] { return t.monotonic; });
    return app;
}

// The chronometer window alone on the fixture's file, with a test clock.
struct FenetreChrono {
    TestClock t;
    test::ScriptedInteraction ui;
    // The base's waits for another workstation told through the window's
    // port, as the program sets them on its working base: their steps are
    // the scripted port's, which never sleeps.
    AttenteBase attente{ui};
    Database &base;
    std::unique_ptr<ChronoWindow> f;
    FenetreChrono(Database &db, ModeChrono mode)
        : base(db), f(std::make_unique<ChronoWindow>(db, t.clock, ui, QStringLiteral("A"),
                                                     [] { return workspace::DossiersEchange{}; }))
    {
        base.setBusyWaiter(&attente);
        f->InitForm(mode);
        f->show();
        f->activateWindow();
    }
    ~FenetreChrono()
    {
        f.reset();
        base.setBusyWaiter(nullptr);
    }
    FenetreChrono(const FenetreChrono &) = delete;
    FenetreChrono &operator=(const FenetreChrono &) = delete;
    // How long the program has waited for the file so far, in all.
    int attendu() const { return std::accumulate(ui.blockedWaits.cbegin(), ui.blockedWaits.cend(), 0); }
    QLineEdit *dossard() const { return f->findChild<QLineEdit *>("txtDossard"); }
    QTableView *grille() const { return f->grille(); }
    // A bib typed and Enter.
    void enregistrer(const QString &bib)
    {
        QTest::keyClicks(dossard(), bib);
        QTest::keyClick(dossard(), Qt::Key_Return);
    }
    QModelIndex cellule(qint64 no, ColonneChrono colonne) const
    {
        const auto *m = qobject_cast<ChronoModel *>(grille()->model());
        return m->index(m->ligneDe(no), static_cast<int>(colonne));
    }
    // Types into a cell as the user does: the first key opens its editor.
    void taper(const QModelIndex &cell, const QString &texte)
    {
        grille()->setFocus();
        grille()->setCurrentIndex(cell);
        QTest::keyClick(grille(), texte.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), texte.mid(1));
    }
};

// A key pressed and released with the window system's timestamp `ts`.
void toucheDatee(QWidget *w, int key, const QString &texte, quint64 ts)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key, Qt::NoModifier, texte);
        e.setTimestamp(ts);
        QApplication::sendEvent(w, &e);
    }
}

// The program of the kill test, started by it on its installation: the
// chronometer started, it says "pret" and waits for the test to hold the
// file; then it takes its presses, each told once its bib box is empty
// ("bib hhmmss"), says "fin" and waits to be killed.
int presseur()
{
    TestClock t;
    test::ScriptedInteraction ui;
    auto app = test::demarrerProgramme(qEnvironmentVariable(kPresseurInstallation), ui, [&t] { return t.wall; });
    app->context().clock.setMonotonic([&t] { return t.monotonic; });
    app->mainWindow().action(shell::menu::chronometre(0))->trigger();
    ChronoWindow *f = app->chronoWindow();
    if (!f)
        return 2;
    auto *bib = f->findChild<QLineEdit *>("txtDossard");
    toucheDatee(bib, Qt::Key_F8, {}, 0);
    const auto dire = [](const QByteArray &ligne) {
        fputs((ligne + '\n').constData(), stdout);
        fflush(stdout);
    };
    dire("pret");
    char ligne[16];
    if (!fgets(ligne, sizeof ligne, stdin))
        return 3;
    for (int i = 1; i <= kAppuisPresseur; ++i) {
        t.advance(61);
        QTest::keyClicks(bib, QString::number(100 + i));
        toucheDatee(bib, Qt::Key_Return, {}, 0);
        if (!bib->text().isEmpty())
            return 4;
        dire(QByteArray::number(100 + i) + ' ' + QByteArray::number(tempsDeSecondes(61 * i)));
    }
    dire("fin");
    return fgets(ligne, sizeof ligne, stdin) ? 0 : 5;
}

// Another workstation's connection, holding the file for writing.
void tenir(Database &autre, const QString &chemin)
{
    autre.open(chemin);
    autre.begin();
    autre.exec("UPDATE tChronoEtat SET repertoireexport = 'tenu'");
}

// Another workstation's hold through a connection this program knows
// nothing of (a box may show while it lasts, as on a real network): a write
// transaction, or the whole file locked (a commit in progress, a long
// write, or "BEGIN EXCLUSIVE" in the sqlite3 tool), which stops reads too.
class AutrePoste
{
public:
    explicit AutrePoste(const QString &chemin)
        : m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre poste")))
    {
        m_db.setDatabaseName(chemin);
        m_db.open();
    }
    ~AutrePoste()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("autre poste"));
    }
    AutrePoste(const AutrePoste &) = delete;
    AutrePoste &operator=(const AutrePoste &) = delete;
    bool tenir(bool exclusif = false)
    {
        QSqlQuery q(m_db);
        return exclusif ? q.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                        : q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                              q.exec(QStringLiteral("UPDATE tChronoEtat SET repertoireexport = 'tenu'"));
    }
    bool lacher() { return QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK")); }

private:
    QSqlDatabase m_db;
};

// What the window shows when a command could not use a file another
// workstation holds past the program's wait for it.
const QString kFichierOccupe = QStringLiteral("La base de données est occupée par un autre poste : rien n'a été "
                                              "enregistré. Recommencez dans quelques instants.");

// The window answers within this time whatever the file does: the program's
// own waits for the file go through the scripted port and take none.
constexpr qint64 kRepondSousMs = 1000;

// One press a minute for each bib, the file held or not.
void appuyerChaqueMinute(SessionChrono &s, TestClock &t, const QStringList &dossards)
{
    for (const QString &d : dossards) {
        t.advance(60);
        s.dossard = d;
        s.EnregistrerTemps();
    }
}

// The next line the process writes.
QByteArray ligneDe(QProcess &p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(60000))
            return {};
    return p.readLine().trimmed();
}

// "bib|performance|performancen|comment" of a row.
// Bib 12's time 12'34'' with the comment "chute", or after it his final
// partial lap of 350 m with that comment; the commented record's number.
qint64 tempsCommente(Database &db, ModeChrono mode, bool dernierTour)
{
    ChronoStore store(db, "A");
    qint64 no = store.EnregistrerTemps(mode, {.dossard = "12", .temps = 1234}).noChrono;
    if (dernierTour) {
        no = store.EnregistrerTemps(mode, {.dossard = "12", .dernierTour = true}).noChrono;
        store.modifierPerformance(no, "350");
    }
    store.modifierCommentaire(no, "chute");
    return no;
}

QString ligne(Database &db, qint64 no)
{
    return db
        .scalar("SELECT COALESCE(dossard, '') || '|' || COALESCE(performance, '') || '|' || "
                "COALESCE(performancen, '') || '|' || COALESCE(commentaire, '') FROM tChrono WHERE nochrono = ?",
                {no})
        .toString();
}

} // namespace

class TestChrono : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void lapsInTheStore_data();
    void lapsInTheStore();
    void raceModeNumbersAndRefusals();
    void lapTimes_data();
    void lapTimes();
    void negativeLapsAreTold();
    void offsetReading_data();
    void offsetReading();
    void offsetRefusedBelowZero();
    void clockAcrossTwentyFourHoursAndWallJumps();
    void clockResumesAfterRestart();
    void lapDistancesComeBackAfterRestart();
    void lapDistanceBoxTakesDigitsAlone_data();
    void lapDistanceBoxTakesDigitsAlone();
    void refusedDistanceToldOnce_data();
    void refusedDistanceToldOnce();
    void stoppedClockRecordsNothing();
    void handOverToResults();
    void bibGivenTwiceInTheListIsToldAtTheImport();
    void handOverToLapDetails();
    void lapDetailsPrintInPlaceThenEntryOrder();
    void workstationsSeeOnlyTheirRows();
    void modeSwitchKeepsEverything();
    void reopeningSortsByTime_data();
    void reopeningSortsByTime();
    void twoProcessesOnOneFile();
    void fileRoundTrip();
    void windowFromTheMenu();

    void perfTyped_data();
    void perfTyped();
    void lapMovedToAnotherBib_data();
    void lapMovedToAnotherBib();
    void pressAndStateInOneTransaction_data();
    void pressAndStateInOneTransaction();
    void pressKeepsTheKeyTimeUnderAHeldWrite_data();
    void pressKeepsTheKeyTimeUnderAHeldWrite();
    void pressesWaitWhileTheBaseCannotBeWritten_data();
    void pressesWaitWhileTheBaseCannotBeWritten();
    void commandsOnAHeldFile_data();
    void commandsOnAHeldFile();
    void keyInstants_data();
    void keyInstants();
    void perfTakenIntoEditing_data();
    void perfTakenIntoEditing();
    void deleteKeyInACell_data();
    void deleteKeyInACell();
    void blanksTypedInACell_data();
    void blanksTypedInACell();
    void ctrlKeysTakenByTheWindow_data();
    void ctrlKeysTakenByTheWindow();
    void refusedBibStaysSelected_data();
    void refusedBibStaysSelected();
    void keysTypedUnderARefusalAreEachAPress_data();
    void keysTypedUnderARefusalAreEachAPress();
    void recordBeforeTheFirstStartDoesNothing();
    void lapTimeHeaderAndRaceRowsInLapMode();
    void cellCorrectedInPlace_data();
    void cellCorrectedInPlace();
    void cellCheckOfTheWorkspace_data();
    void cellCheckOfTheWorkspace();
    void cellLeftEachWay_data();
    void cellLeftEachWay();
    void lapDistanceTypedInItsCell();
    void enterInACellRecords_data();
    void enterInACellRecords();
    void importStopsTheClock();
    void deleteQuestionsDefaultToNo_data();
    void deleteQuestionsDefaultToNo();
    void quitGoesThroughTheClearing_data();
    void quitGoesThroughTheClearing();
    void pressesSurviveAKillWhileTheFileIsHeld();
    void journalNeverWritesAPressTwice_data();
    void journalNeverWritesAPressTwice();
    void journalNotReadWhole_data();
    void journalNotReadWhole();
    void journalWithItsFirstBlockZeroed_data();
    void journalWithItsFirstBlockZeroed();
    void damagedJournalInAFullFolder();
    void damagedJournalReadAgainUntilWritten();
    void addAsFirstPassageGivesTheCommonTime_data();
    void addAsFirstPassageGivesTheCommonTime();
    void rowSelectedAfterDeleting_data();
    void rowSelectedAfterDeleting();
    void ctrlASelectsTheBoxText_data();
    void ctrlASelectsTheBoxText();
    void journalOfAnEarlierBuildRead();
    void deletingSeveralLaps_data();
    void deletingSeveralLaps();
    void deletingSeveralLapsInTheGrid_data();
    void deletingSeveralLapsInTheGrid();
    void deletedLapsAfterARestart_data();
    void deletedLapsAfterARestart();
    void lapsShiftedOrMovedBesideOtherRows_data();
    void lapsShiftedOrMovedBesideOtherRows();
    void commonTimeAfterEveryRowDeleted_data();
    void commonTimeAfterEveryRowDeleted();

private:
    resultstest::Fixture m_base;
};

void TestChrono::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestChrono::init()
{
    m_base.fresh();
}

// Each step is "bib time" (a passage, time in hhmmss), "bib F" (the final
// partial lap), "-bib lap" (deleted, several joined by "+"), ">bib lap" or
// "<bib lap" (shift toward the end or the start from that lap), "C" (the
// first time given to every bib). The store's rows after the steps, and the
// message of the last step's refusal.
void TestChrono::lapsInTheStore_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("refusal");
    QTest::newRow("new bib: start segment then laps")
        << QStringList{"7 500", "7 1010"} << QStringList{"7:0:0:500", "7:1:1:1010"} << 0;
    QTest::newRow("common first time for later bibs")
        << QStringList{"C", "1 450", "2 958"} << QStringList{"1:0:0:450", "2:0:0:450", "2:1:1:958"} << 0;
    QTest::newRow("after the final lap: 1018")
        << QStringList{"7 500", "7 F", "7 1010"} << QStringList{"7:0:0:500", "7:1:2:"} << 1018;
    QTest::newRow("no bib: 1017") << QStringList{"0 500"} << QStringList{} << 1017;
    QTest::newRow("deleting lap 0 of three")
        << QStringList{"7 500", "7 1000", "7 1500", "-7 0"} << QStringList{"7:0:0:1000", "7:1:1:1500"} << 0;
    QTest::newRow("deleting several laps leaves no gap")
        << QStringList{"7 500", "7 1000", "7 1500", "7 2000", "-7 0+7 2"} << QStringList{"7:0:0:1000", "7:1:1:2000"}
        << 0;
    QTest::newRow("final lap made lap 0 keeps its kind")
        << QStringList{"7 500", "7 F", "-7 0"} << QStringList{"7:0:2:"} << 0;
    QTest::newRow("shift toward the end") << QStringList{"7 500", "7 1000", "7 1500", ">7 1"}
                                          << QStringList{"7:0:0:500", "7:1:1:", "7:2:1:1000", "7:3:1:1500"} << 0;
    QTest::newRow("shift there and back") << QStringList{"7 500", "7 1000", "7 1500", ">7 1", "<7 1"}
                                          << QStringList{"7:0:0:500", "7:1:1:1000", "7:2:1:1500"} << 0;
    QTest::newRow("insert before lap 0") << QStringList{"7 500", "7 1000", ">7 0"}
                                         << QStringList{"7:0:0:", "7:1:1:500", "7:2:1:1000"} << 0;
    QTest::newRow("shift toward the start on lap 0")
        << QStringList{"7 500", "7 1000", "7 F", "<7 0"} << QStringList{"7:0:0:1000", "7:1:2:"} << 0;
    QTest::newRow("other bibs untouched") << QStringList{"7 500", "8 510", "7 1000", "8 1020", "-7 0", ">8 1"}
                                          << QStringList{"7:0:0:1000", "8:0:0:510", "8:1:1:", "8:2:1:1020"} << 0;
}

void TestChrono::lapsInTheStore()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(int, refusal);
    ChronoStore store(m_base.db, "A");
    ChronoStore other(m_base.db, "B");
    SaisieChrono autre{.dossard = "7", .temps = 300};
    other.EnregistrerTemps(ModeChrono::Duree, autre); // another workstation's bib 7
    bool commun = false;
    std::optional<qint32> tempsCommun;
    int refused = 0;
    for (const QString &step : steps) {
        refused = 0;
        try {
            if (step == u"C") {
                commun = true;
            } else if (step.startsWith(u'-')) {
                QList<qint64> nos;
                for (const QString &part : step.mid(1).split(u'+')) {
                    const QStringList bl = part.split(u' ');
                    nos << noChrono(m_base.db, bl[0].toInt(), bl[1].toInt());
                }
                store.SupprimerTemps(ModeChrono::Duree, nos);
            } else if (step.startsWith(u'>') || step.startsWith(u'<')) {
                const QStringList bl = step.mid(1).split(u' ');
                store.DecalerTempsDossard(noChrono(m_base.db, bl[0].toInt(), bl[1].toInt()), step.startsWith(u'>'));
            } else {
                const QStringList bt = step.split(u' ');
                SaisieChrono s{.dossard = bt[0], .tempsCommunATous = commun, .tempsCommun = tempsCommun};
                if (bt[1] == u"F") {
                    s.dernierTour = true;
                    s.temps = 0;
                } else {
                    s.temps = bt[1].toInt();
                }
                const Enregistrement e = store.EnregistrerTemps(ModeChrono::Duree, s);
                if (e.tempsCommun)
                    tempsCommun = e.tempsCommun;
            }
        } catch (const Error &e) {
            refused = e.number() - kErrorBase;
        }
    }
    QCOMPARE(rows(m_base.db), expected);
    QCOMPARE(refused, refusal);
    QCOMPARE(rows(m_base.db, "B"), QStringList{"7:0:0:300"});
}

// Race mode: the running number since the last stop, kept by a deletion; a
// bib recorded twice is refused; rows without bib pass.
void TestChrono::raceModeNumbersAndRefusals()
{
    ChronoStore store(m_base.db, "A");
    qint32 nb = 0;
    for (const char *bib : {"", "", "12", ""}) {
        const Enregistrement e =
            store.EnregistrerTemps(ModeChrono::Course, {.dossard = bib, .temps = 1234, .nbSaisie = nb});
        nb = e.nbSaisie;
    }
    QCOMPARE(nb, 4);
    try {
        store.EnregistrerTemps(ModeChrono::Course, {.dossard = "12", .temps = 1300, .nbSaisie = nb});
        QFAIL("bib 12 recorded twice");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(kDossardAttribue));
        QCOMPARE(Description(e), QStringLiteral("Le dossard est déjà attribué"));
    }
    store.SupprimerTemps(ModeChrono::Course,
                         {m_base.db.scalar("SELECT nochrono FROM tChrono WHERE notour = 2").toLongLong()});
    QCOMPARE(test::firstColumn(m_base.db, "SELECT notour FROM tChrono ORDER BY notour"), (QStringList{"1", "3", "4"}));
    QCOMPARE(m_base.db.scalar("SELECT performance FROM tChrono WHERE dossard = 12").toString(),
             QStringLiteral("12'34''"));
}

void TestChrono::lapTimes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("time");
    QTest::addColumn<QVariant>("previous");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negative");
    QTest::newRow("start segment: its own time") << 0 << QVariant(612) << QVariant() << "6'12''" << false;
    QTest::newRow("full lap") << 1 << QVariant(1010) << QVariant(500) << "5'10''" << false;
    QTest::newRow("across the 24 hours") << 1 << QVariant(241000) << QVariant(235000) << "20'00''" << false;
    QTest::newRow("no previous lap") << 1 << QVariant(1010) << QVariant() << "" << false;
    QTest::newRow("previous without time") << 1 << QVariant(1010) << QVariant(99999999) << "" << false;
    QTest::newRow("final partial lap") << 2 << QVariant(350) << QVariant(1000) << "" << false;
    QTest::newRow("earlier than the previous") << 1 << QVariant(900) << QVariant(1000) << "" << true;
}

void TestChrono::lapTimes()
{
    QFETCH(int, kind);
    QFETCH(QVariant, time);
    QFETCH(QVariant, previous);
    QFETCH(QString, text);
    QFETCH(bool, negative);
    const TempsTour t = CalculTempsTour(kind, time, previous, {2000, 1000});
    QCOMPARE(t.texte, text);
    QCOMPARE(t.texteN, text.isEmpty() ? 99999999 : ExtraireNombre(text));
    QCOMPARE(t.negatif, negative);
}

// Laps typed out of order: each lap that comes out negative gets no time
// and is told ("Format de performance non valide"): by "Maj allure", once
// for each such lap; by a time typed in the grid that makes one, and by a
// press that does.
void TestChrono::negativeLapsAreTold()
{
    ChronoStore store(m_base.db, "A");
    for (const int t : {500, 1000, 1500, 2000})
        store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "7", .temps = t});
    store.modifierPerformance(noChrono(m_base.db, 7, 1), "400");
    store.modifierPerformance(noChrono(m_base.db, 7, 3), "1200");
    const QList<Finding> f = store.MajAllure({2000, 1000});
    QCOMPARE(f, (QList<Finding>{{1013, "performance", int(noChrono(m_base.db, 7, 1))},
                                {1013, "performance", int(noChrono(m_base.db, 7, 3))}}));
    QCOMPARE(test::firstColumn(m_base.db, "SELECT alluretemps FROM tChrono ORDER BY notour"),
             (QStringList{"5'00''", "", "11'00''", ""}));

    m_base.fresh();
    TestClock t;
    test::ScriptedInteraction ui;
    SessionChrono s(m_base.db, t.clock, ui, "A");
    s.InitForm(ModeChrono::Duree);
    s.distanceDepart = "2000";
    s.distanceTour = "1000";
    s.DemarrerChrono();
    for (int i = 0; i < 2; ++i) {
        t.advance(300);
        s.dossard = "8";
        QVERIFY(s.EnregistrerTemps());
    }
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
    const QString message = QStringLiteral("Format de performance non valide");
    // Lap 0 typed later than lap 1: lap 1 comes out negative.
    QVERIFY(s.modifier(noChrono(m_base.db, 8, 0), ColonneChrono::Perf, "1200"));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.lastMessage().trimmed(), message);
    QCOMPARE(m_base.db.scalar("SELECT alluretempsn FROM tChrono WHERE notour = 1").toInt(), kPerformanceVide);
    // Lap 1 typed at 13'00'': right again, nothing told.
    QVERIFY(s.modifier(noChrono(m_base.db, 8, 1), ColonneChrono::Perf, "1300"));
    QCOMPARE(ui.messages.size(), 1);
    ui.messages.clear();
    // The next press, at 11'00'', is earlier than lap 1.
    t.advance(60);
    s.dossard = "8";
    QVERIFY(s.EnregistrerTemps());
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.lastMessage().trimmed(), message);
    QCOMPARE(rows(m_base.db), (QStringList{"8:0:0:1200", "8:1:1:1300", "8:2:1:1100"}));
    // A comment typed tells nothing.
    ui.messages.clear();
    QVERIFY(s.modifier(noChrono(m_base.db, 8, 2), ColonneChrono::Commentaire, "vu"));
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
}

void TestChrono::offsetReading_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("seconds"); // 0: refused (893)
    QTest::newRow("1 min 30 s") << "130" << qint64(90);
    QTest::newRow("back 1 min 30 s") << "-130" << qint64(-90);
    QTest::newRow("seconds alone") << "45" << qint64(45);
    QTest::newRow("hours") << "13000" << qint64(5400);
    QTest::newRow("rounded") << "44.6" << qint64(45);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("no number") << "abc" << qint64(0);
    QTest::newRow("seconds over 59") << "190" << qint64(0);
    QTest::newRow("minutes over 59") << "7000" << qint64(0);
    QTest::newRow("over six digits") << "1000000" << qint64(0);
    // The answer is its digits alone, a minus sign before them aside: read
    // by its leading number, "1e3" moved every time by 10 minutes.
    QTest::newRow("exponent") << "1e3" << qint64(0);
    QTest::newRow("plus sign") << "+130" << qint64(0);
    QTest::newRow("letters after") << "130abc" << qint64(0);
    QTest::newRow("sign after") << "130-" << qint64(0);
    QTest::newRow("blank after the sign") << "- 130" << qint64(0);
    QTest::newRow("blanks around") << " -130 " << qint64(-90);
}

void TestChrono::offsetReading()
{
    QFETCH(QString, answer);
    QFETCH(qint64, seconds);
    QCOMPARE(lireDecalage(answer).value_or(0), seconds);
}

// A negative offset that would make a time negative changes nothing; a final
// partial lap's distance never moves.
void TestChrono::offsetRefusedBelowZero()
{
    ChronoStore store(m_base.db, "A");
    store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "7", .temps = 100});
    store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "7", .dernierTour = true});
    store.modifierPerformance(noChrono(m_base.db, 7, 1), "350");
    QVERIFY(store.DecalerTemps(90));
    QCOMPARE(rows(m_base.db), (QStringList{"7:0:0:230", "7:1:2:350"}));
    QCOMPARE(m_base.db.scalar("SELECT performance FROM tChrono WHERE notour = 1").toString(), QString("350m"));
    QVERIFY(!store.DecalerTemps(-200));
    QCOMPARE(rows(m_base.db), (QStringList{"7:0:0:230", "7:1:2:350"}));
    QVERIFY(store.DecalerTemps(-150));
    QCOMPARE(rows(m_base.db), (QStringList{"7:0:0:0", "7:1:2:350"}));
}

// Hours count on past 24; a jump of the wall clock (daylight saving ends in
// the night of the race) moves neither the clock nor the times recorded.
void TestChrono::clockAcrossTwentyFourHoursAndWallJumps()
{
    TestClock t;
    test::ScriptedInteraction ui;
    SessionChrono s(m_base.db, t.clock, ui, "A");
    s.InitForm(ModeChrono::Duree);
    s.DemarrerChrono();
    t.advance(23 * 3600 + 50 * 60);
    s.dossard = "7";
    QVERIFY(s.EnregistrerTemps());
    t.advance(20 * 60);
    t.wall = t.wall.addSecs(-3600); // the wall clock goes back one hour
    QCOMPARE(s.texteHorloge(), QString("24:10:00"));
    s.dossard = "7";
    s.distanceDepart = "2000";
    s.distanceTour = "1000";
    QVERIFY(s.EnregistrerTemps());
    t.advance(50 * 60);
    QCOMPARE(s.texteHorloge(), QString("25:00:00"));
    s.dossard = "7";
    QVERIFY(s.EnregistrerTemps());
    QCOMPARE(rows(m_base.db), (QStringList{"7:0:0:235000", "7:1:1:241000", "7:2:1:250000"}));
    QCOMPARE(m_base.db.scalar("SELECT alluretemps FROM tChrono WHERE notour = 1").toString(), QString("20'00''"));
    QCOMPARE(m_base.db.scalar("SELECT performance FROM tChrono WHERE notour = 2").toString(), QString("25h00'00''"));
    QVERIFY(ui.messages.isEmpty());
}

// A new window (a restart, or the program after a crash) resumes the running
// clock, its record count and its common time from the file.
void TestChrono::clockResumesAfterRestart()
{
    TestClock t;
    test::ScriptedInteraction ui;
    {
        SessionChrono s(m_base.db, t.clock, ui, "A");
        s.InitForm(ModeChrono::Course);
        s.DemarrerChrono();
        t.advance(125);
        QVERIFY(s.EnregistrerTemps());
        s.MemoriserTop();
    }
    t.advance(3600);
    t.monotonic = 42; // a new process: another monotonic origin
    SessionChrono s(m_base.db, t.clock, ui, "A");
    QVERIFY(s.enMarche());
    QCOMPARE(s.mode(), ModeChrono::Course);
    QCOMPARE(s.texteHorloge(), QString("01:02:05"));
    QCOMPARE(s.texteTop(), std::optional<QString>("01:00:00"));
    QVERIFY(s.EnregistrerTemps());
    QCOMPARE(test::firstColumn(m_base.db, "SELECT notour || ':' || performancen FROM tChrono ORDER BY nochrono"),
             (QStringList{"1:205", "2:10205"}));
    // Another workstation's clock is its own.
    SessionChrono b(m_base.db, t.clock, ui, "B");
    QVERIFY(!b.enMarche());
}

// The lap mode's two distance boxes come back after a restart, as its laps
// and its clock do; each workstation keeps its own.
void TestChrono::lapDistancesComeBackAfterRestart()
{
    {
        FenetreChrono w(m_base.db, ModeChrono::Duree);
        QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
        for (const auto &[nom, texte] : {std::pair{"txtDistanceDepart", "150"}, std::pair{"txtDistanceTour", "400"}}) {
            auto *boite = w.f->findChild<QLineEdit *>(nom);
            QVERIFY(boite);
            boite->setFocus();
            QTest::keyClicks(boite, texte);
            // Left for the bib box: the box is taken as typed.
            w.dossard()->setFocus();
        }
        QVERIFY2(w.ui.messages.isEmpty(), qPrintable(w.ui.lastMessage()));
    }
    FenetreChrono w(m_base.db, ModeChrono::Duree);
    QCOMPARE(w.f->findChild<QLineEdit *>("txtDistanceDepart")->text(), QString("150"));
    QCOMPARE(w.f->findChild<QLineEdit *>("txtDistanceTour")->text(), QString("400"));
    TestClock t;
    test::ScriptedInteraction ui;
    SessionChrono s(m_base.db, t.clock, ui, "A");
    QCOMPARE(s.distances().depart, 150);
    QCOMPARE(s.distances().tour, 400);
    SessionChrono b(m_base.db, t.clock, ui, "B");
    QCOMPARE(b.distanceTour, QString());
}

void TestChrono::lapDistanceBoxTakesDigitsAlone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");  // the start distance afterwards
    QTest::addColumn<QString>("label"); // of lap 0
    QTest::newRow("digits") << "1500"
                            << "1500"
                            << "1500 m";
    QTest::newRow("blanks around") << " 1500 "
                                   << " 1500 "
                                   << "1500 m";
    QTest::newRow("rounded to whole metres") << "149.6"
                                             << "149.6"
                                             << "150 m";
    QTest::newRow("emptied") << ""
                             << ""
                             << "0 m";
    // Read by its leading number, "1e3" was a start of 1000 m, kept for the
    // next opening.
    for (const char *typed : {"1e3", "+1500", "-400", "400m", ".5"})
        QTest::addRow("\"%s\" refused", typed) << typed << "150"
                                               << "150 m";
}

// A distance box left with a text that is not its digits is refused and
// told ("Valeur incorrecte."): the box shows the distance it held, which
// the laps and the next opening keep.
void TestChrono::lapDistanceBoxTakesDigitsAlone()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, label);
    {
        FenetreChrono w(m_base.db, ModeChrono::Duree);
        QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
        auto *depart = w.f->findChild<QLineEdit *>("txtDistanceDepart");
        depart->setFocus();
        QTest::keyClicks(depart, "150");
        w.dossard()->setFocus();
        QTest::keyClick(w.dossard(), Qt::Key_F8);
        w.t.advance(100);
        w.enregistrer("7");
        depart->setFocus();
        depart->selectAll();
        QTest::keyClick(depart, Qt::Key_Delete);
        QTest::keyClicks(depart, typed);
        w.dossard()->setFocus();
        const bool refused = kept != typed;
        QCOMPARE(w.ui.messageTexts(), refused ? QStringList{"Valeur incorrecte.\r\n"} : QStringList{});
        QCOMPARE(depart->text(), kept);
        QCOMPARE(w.f->session().lignes().value(0).libTour, label);
    }
    FenetreChrono w(m_base.db, ModeChrono::Duree);
    QCOMPARE(w.f->findChild<QLineEdit *>("txtDistanceDepart")->text(), kept);
}

// A distance box refused as it is left, the next keys typed with no pause:
// one box tells the refusal, and that what was typed after it was not taken.
// The box the Tab went to lost the focus only to that box: not left, it is
// not read (a second "Valeur incorrecte." came, for the same text).
void TestChrono::refusedDistanceToldOnce_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("distance to the first lap") << "txtDistanceDepart";
    QTest::newRow("lap distance") << "txtDistanceTour";
}

void TestChrono::refusedDistanceToldOnce()
{
    QFETCH(QString, box);
    FenetreChrono w(m_base.db, ModeChrono::Duree);
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    QMainWindow principale; // the program's main window, under the boxes
    auto *boite = w.f->findChild<QLineEdit *>(box);
    boite->setFocus();
    QTest::keyClicks(boite, "1e3");
    quint64 temps = 100000;
    const auto tab = [&temps] {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        k.setTimestamp(temps += 30);
        QApplication::sendEvent(QApplication::focusWidget(), &k);
    };
    QString lue;
    w.ui.onMessage = [&](const MessageBox &m) {
        test::montrerBoite(principale, m, [&] {
            if (!lue.isNull())
                return;
            for (const QChar c : QStringLiteral("99"))
                test::toucheA(c, temps += 30);
            tab();
            QApplication::processEvents();
            lue = test::texteBoiteModale();
        });
    };
    tab();
    QTRY_VERIFY(!lue.isNull());
    QCOMPARE(w.ui.messageTexts(), QStringList{"Valeur incorrecte.\r\n"});
    QCOMPARE(lue, QString("Valeur incorrecte.\nCe qui a été saisi ensuite n'a pas été pris en compte."));
    QCOMPARE(w.f->findChild<QLineEdit *>("txtDistanceDepart")->text(), QString());
    QCOMPARE(w.f->findChild<QLineEdit *>("txtDistanceTour")->text(), QString());
}

// While the clock is stopped nothing is recorded: before its first start
// nothing at all happens, after a stop a message says so; "Ajouter" still
// adds a row without time. The common time is never a stop's.
void TestChrono::stoppedClockRecordsNothing()
{
    TestClock t;
    test::ScriptedInteraction ui;
    SessionChrono s(m_base.db, t.clock, ui, "A");
    s.InitForm(ModeChrono::Duree);
    s.dossard = "5";
    QVERIFY(!s.EnregistrerTemps());
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(s.dossard, QString("5"));
    QVERIFY(!s.dossardAChoisir);
    QVERIFY(s.Ajouter());
    QCOMPARE(rows(m_base.db), QStringList{"5:0:0:"});
    QVERIFY(!s.etat().tempsCommun);
    s.DemarrerChrono();
    t.advance(300);
    s.tempsCommunATous = true;
    s.dossard = "6";
    QVERIFY(s.EnregistrerTemps());
    ui.answer(Answer::Yes);
    ui.answer(Answer::Yes);
    s.RemiseAZero();
    QVERIFY(!s.etat().tempsCommun);
    QCOMPARE(s.texteHorloge(), QString("00:00:00"));
    s.dossard = "7";
    QVERIFY(!s.EnregistrerTemps());
    QVERIFY(ui.lastMessage().startsWith("Le chronomètre est arrêté : aucun temps n'a été enregistré."));
    QCOMPARE(s.dossard, QString("7")); // kept, to be replaced by the next bib typed
    QVERIFY(s.dossardAChoisir);
}

// Race mode: the records go to the race as a bib list, in time order.
void TestChrono::handOverToResults()
{
    m_base.competition();
    const qint32 course = m_base.course();
    for (const int bib : {3, 4, 5})
        m_base.entree(bib);
    ChronoStore store(m_base.db, "A");
    qint32 nb = 0;
    for (const auto &[bib, time] : {std::pair{4, 1502}, {3, 1450}, {5, 1710}})
        nb =
            store.EnregistrerTemps(ModeChrono::Course, {.dossard = QString::number(bib), .temps = time, .nbSaisie = nb})
                .nbSaisie;
    ChronoStore(m_base.db, "B").EnregistrerTemps(ModeChrono::Course, {.dossard = "9", .temps = 100});
    const results::BilanDossards bilan = results::ImportDossard(
        m_base.db, m_base.contexte(course), store.lignesResultats(ModeChrono::Course), [](qint32) { return false; });
    QCOMPARE(bilan.ajoutes, 3);
    QCOMPARE(m_base.classement(course), (QStringList{"3:1", "4:2", "5:3"}));
    QCOMPARE(test::firstColumn(m_base.db, "SELECT performance FROM tResultat ORDER BY place"),
             (QStringList{"14'50''", "15'02''", "17'10''"}));
}

// A bib the list holds twice (typed over another row's bib in the grid):
// the import places its first time and tells the second, which it skips.
void TestChrono::bibGivenTwiceInTheListIsToldAtTheImport()
{
    m_base.competition();
    const qint32 course = m_base.course();
    for (const int bib : {3, 4})
        m_base.entree(bib);
    ChronoStore store(m_base.db, "A");
    qint32 nb = 0;
    for (const auto &[bib, time] : {std::pair{3, 1450}, {4, 1502}})
        nb =
            store.EnregistrerTemps(ModeChrono::Course, {.dossard = QString::number(bib), .temps = time, .nbSaisie = nb})
                .nbSaisie;
    store.modifierDossard(ModeChrono::Course,
                          m_base.db.scalar("SELECT nochrono FROM tChrono WHERE dossard = 3").toLongLong(), "4");
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono WHERE dossard = 4"), 2);
    const results::BilanDossards bilan = results::ImportDossard(
        m_base.db, m_base.contexte(course), store.lignesResultats(ModeChrono::Course), [](qint32) { return false; });
    QCOMPARE(bilan.ajoutes, 1);
    QCOMPARE(m_base.classement(course), QStringList{"4:1"});
    QCOMPARE(m_base.db.scalar("SELECT performance FROM tResultat").toString(), QString("14'50''"));
    QCOMPARE(bilan.findings.size(), 1);
    QCOMPARE(bilan.findings.first().message, 637);
    QCOMPARE(bilan.findings.first().context, QString(" (Dossard 4)"));
}

// Lap mode: each bib's passages become its result's laps, with the paces
// and the distance covered of the lap rules; a 600-lap result too.
void TestChrono::handOverToLapDetails()
{
    m_base.competition();
    const qint32 course = m_base.course({.duree = true});
    m_base.db.exec("UPDATE tCourse SET distancedepart = 2000, distancetour = 1000 WHERE nocourse = ?", {course});
    m_base.entree(7);
    m_base.entree(8);
    ChronoStore store(m_base.db, "A");
    for (const int t : {612, 1000})
        store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "7", .temps = t});
    store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "7", .dernierTour = true});
    store.modifierPerformance(noChrono(m_base.db, 7, 2), "350");
    for (int lap = 0; lap < 600; ++lap)
        store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "8", .temps = tempsDeSecondes(240 + lap * 240)});
    results::ImportDossard(m_base.db, m_base.contexte(course), store.lignesResultats(ModeChrono::Duree),
                           [](qint32) { return false; });
    const QString detail =
        "SELECT d.notour || ':' || d.typetour || ':' || COALESCE(REPLACE(d.allurevitesse, ',', '.'), '') || ':' || "
        "COALESCE(d.alluretemps, '') FROM tResultatDetailIndCrDuree d JOIN tResultat r ON "
        "r.noresultat = d.noresultat JOIN tEngagement_Individuel e ON e.noengagement = "
        "r.noengagement WHERE e.dossard = ? ORDER BY d.notour";
    QCOMPARE(test::firstColumn(m_base.db, detail, {7}), (QStringList{"0:0:19.4:3'06''", "1:1:15.8:3'48''", "2:2::"}));
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultatDetailIndCrDuree d JOIN tResultat r ON r.noresultat = "
                          "d.noresultat JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE "
                          "e.dossard = 8"),
             600);
    QCOMPARE(test::firstColumn(m_base.db,
                               "SELECT e.dossard || ':' || r.performancen || ':' || r.performance || ':' || r.place "
                               "FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                               "ORDER BY r.place"),
             (QStringList{"8:601000:601km000m:1", "7:3350:3km350m:2"}));

    // The 600 laps print: two columns of laps, the last at 601 km.
    const qint64 no8 = m_base.db
                           .scalar("SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e ON "
                                   "e.noengagement = r.noengagement WHERE e.dossard = 8")
                           .toLongLong();
    const QList<QVariantMap> lignes = results::LignesDetailTours(m_base.db, m_base.contexte(course), no8);
    QCOMPARE(lignes.size(), 301);
    QCOMPARE(lignes.at(298).value("cumul1").toString(), QString("601km000"));
    test::TempInstall install;
    printing::cImpression moteur(m_base.ui, install.path("base/posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    results::ImpressionDetailTours impression(m_base.db, m_base.ui);
    printing::PrintRequest demande = printing::PrintRequest::of(printing::TypeImpression::DetailResultat);
    demande.noCompetition = m_base.noCompetition;
    demande.noCourse = course;
    demande.noResultat = no8;
    reports::ReportDesign *etat = impression.Imprime(moteur, demande);
    QVERIFY(etat);
    const reports::ReportData donnees = reports::ReportData::load(moteur.base().bdd(), etat->tablesRead());
    const auto pages = reports::layoutReport(*etat, donnees);
    QVERIFY(pages);
    const QString pdf = install.path("tours.pdf");
    reports::ReportPainter(*pages).writePdf(pdf);
    QVERIFY(test::pdfText(pdf).contains("601km000"));
}

// The race's lap details print the results by place, equal places and the
// results without a place (after the placed ones) in entry order, whatever
// distance each covered.
void TestChrono::lapDetailsPrintInPlaceThenEntryOrder()
{
    m_base.competition();
    const qint32 course = m_base.course({.duree = true});
    m_base.db.exec("UPDATE tCourse SET distancedepart = 400, distancetour = 1000 WHERE nocourse = ?", {course});
    // Entry order AAA, BBB, CCC, DDD; AAA hors concours and 3rd with BBB,
    // who ran farther; CCC and DDD without a place, DDD farther.
    const struct {
        const char *nom;
        bool hc;
        QVariant place;
        int metres;
    } coureurs[] = {
        {"AAA", true, 3, 2000}, {"BBB", false, 3, 3000}, {"CCC", false, {}, 1000}, {"DDD", false, {}, 1500}};
    qint32 dossard = 0;
    for (const auto &c : coureurs) {
        const qint64 r = m_base.resultat(course, {.noEngagement = m_base.entree(++dossard, {.nom = c.nom, .hc = c.hc}),
                                                  .performancen = c.metres,
                                                  .place = c.place});
        m_base.db.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, performancen) VALUES "
                       "(?, 0, 0, 200)",
                       {r});
    }
    test::TempInstall install;
    printing::cImpression moteur(m_base.ui, install.path("base/posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    results::ImpressionDetailTours impression(m_base.db, m_base.ui);
    printing::PrintRequest demande = printing::PrintRequest::of(printing::TypeImpression::DetailCourse);
    demande.noCompetition = m_base.noCompetition;
    demande.noCourse = course;
    reports::ReportDesign *etat = impression.Imprime(moteur, demande);
    QVERIFY(etat);
    const QStringList ordre{"AAA", "BBB", "CCC", "DDD"};
    QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT nom FROM tImprime1 ORDER BY rowid"), ordre);
    const auto pages = reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
    QVERIFY(pages);
    const QString pdf = install.path("tours.pdf");
    reports::ReportPainter(*pages).writePdf(pdf);
    const QString texte = test::pdfText(pdf);
    qsizetype avant = -1;
    for (const QString &nom : ordre) {
        const qsizetype ici = texte.indexOf(nom);
        QVERIFY2(ici > avant, qPrintable(nom + u'\n' + texte));
        avant = ici;
    }
}

// Two workstations on one file: each records, lists, offsets, clears and
// exports only its own rows.
void TestChrono::workstationsSeeOnlyTheirRows()
{
    TestClock t;
    test::ScriptedInteraction ui;
    SessionChrono a(m_base.db, t.clock, ui, "A");
    SessionChrono b(m_base.db, t.clock, ui, "B");
    a.InitForm(ModeChrono::Course);
    b.InitForm(ModeChrono::Course);
    a.DemarrerChrono();
    t.advance(60);
    b.DemarrerChrono();
    t.advance(60);
    a.dossard = "1";
    b.dossard = "1"; // the same bib on each: no refusal
    QVERIFY(a.EnregistrerTemps());
    QVERIFY(b.EnregistrerTemps());
    QCOMPARE(a.lignes().size(), 1);
    QCOMPARE(a.lignes().first().performancen.toInt(), 200);
    QCOMPARE(b.lignes().first().performancen.toInt(), 100);
    ui.answerInput("130");
    a.DecalerChrono();
    QCOMPARE(a.lignes().first().performancen.toInt(), 330);
    QCOMPARE(b.lignes().first().performancen.toInt(), 100);
    ui.answer(Answer::Yes);
    QVERIFY(a.ViderChrono());
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 1);
    QCOMPARE(b.lignes().size(), 1);
}

// The other mode asked of the open window: nothing is asked, and the clock,
// the rows, the running number and the top stay as they were.
void TestChrono::modeSwitchKeepsEverything()
{
    FenetreChrono w(m_base.db, ModeChrono::Course);
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(30);
    w.enregistrer("12");
    QTest::mouseClick(w.f->findChild<QPushButton *>("cmdAction(3)"), Qt::LeftButton); // top
    w.t.advance(30);
    w.f->InitForm(ModeChrono::Duree);
    QVERIFY2(w.ui.messages.isEmpty(), qPrintable(w.ui.lastMessage()));
    QCOMPARE(w.f->session().mode(), ModeChrono::Duree);
    QVERIFY(w.f->session().enMarche());
    QCOMPARE(w.f->session().texteHorloge(), QString("00:01:00"));
    QCOMPARE(w.f->session().texteTop(), std::optional<QString>("00:00:30"));
    QCOMPARE(w.grille()->model()->rowCount(), 1);
    w.f->InitForm(ModeChrono::Course);
    w.t.advance(30);
    w.enregistrer("13");
    QVERIFY2(w.ui.messages.isEmpty(), qPrintable(w.ui.lastMessage()));
    QCOMPARE(rows(m_base.db), (QStringList{"12:1::30", "13:2::130"}));
}

// Two processes with two workstation names interleave their records on one
// file: nothing is lost and each one's deletions touch only its rows.
void TestChrono::reopeningSortsByTime_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("byBib");
    QTest::addColumn<QStringList>("byTime");
    QTest::addColumn<QStringList>("bibs"); // passing at 1', 2' and 3'
    // In lap mode the times come by lap kind, the first laps before the
    // others.
    QTest::newRow("race") << int(ModeChrono::Course) << QStringList{"1:2", "2:3", "3:1"}
                          << QStringList{"3:1", "1:2", "2:3"} << QStringList{"3", "1", "2"};
    QTest::newRow("laps") << int(ModeChrono::Duree) << QStringList{"1:0", "3:0", "3:1"}
                          << QStringList{"3:0", "1:0", "3:1"} << QStringList{"3", "1", "3"};
}

// The chronometer opened again from the menu lists its rows by time, after a
// header click sorted them otherwise.
void TestChrono::reopeningSortsByTime()
{
    QFETCH(int, mode);
    QFETCH(QStringList, byBib);
    QFETCH(QStringList, byTime);
    QFETCH(QStringList, bibs);
    const auto m = static_cast<ModeChrono>(mode);
    FenetreChrono w(m_base.db, m);
    ChronoStore store(m_base.db, "A");
    qint32 nb = 0;
    for (qint32 i = 0; i < bibs.size(); ++i)
        nb = store.EnregistrerTemps(m, {.dossard = bibs[i], .temps = 100 * (i + 1), .nbSaisie = nb}).nbSaisie;
    w.f->recharger();
    const auto ordre = [&w] {
        QStringList out;
        for (const LigneChrono &l : qobject_cast<ChronoModel *>(w.grille()->model())->lignes())
            out << l.dossard.toString() + ":" + QString::number(l.noTour);
        return out;
    };
    QCOMPARE(ordre(), byTime);
    QHeaderView *h = w.grille()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(int(ColonneChrono::Dossard)) + 5, 5));
    QCOMPARE(ordre(), byBib);
    w.f->InitForm(m);
    QCOMPARE(ordre(), byTime);
}

void TestChrono::twoProcessesOnOneFile()
{
    const QString path = m_base.db.path();
    m_base.db.close();
    QList<std::shared_ptr<QProcess>> processes;
    for (const QString &poste : {QStringLiteral("POSTE-A"), QStringLiteral("POSTE-B")}) {
        auto p = std::make_shared<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerPoste, poste);
        env.insert(kWorkerFile, path);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p->waitForStarted());
        processes << p;
    }
    for (const auto &p : processes) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        QCOMPARE(QString::fromLatin1(p->readAllStandardOutput()).trimmed().toInt(), kRecordsPerWorker - 30);
    }
    m_base.db.open(path);
    for (const QString &poste : {QStringLiteral("POSTE-A"), QStringLiteral("POSTE-B")}) {
        QCOMPARE(m_base.count("SELECT count(*) FROM tChrono WHERE poste = ?", {poste}), kRecordsPerWorker - 30);
        // Each bib's laps run 0, 1, 2 ... without a gap, the first the start segment.
        QCOMPARE(m_base.count("SELECT count(*) FROM (SELECT dossard FROM tChrono WHERE poste = ? GROUP BY dossard "
                              "HAVING max(notour) + 1 <> count(*) OR min(notour) <> 0)",
                              {poste}),
                 0);
        QCOMPARE(
            m_base.count("SELECT count(*) FROM tChrono WHERE poste = ? AND (notour = 0) <> (typetour = 0)", {poste}),
            0);
    }
    QCOMPARE(m_base.db.scalar("PRAGMA integrity_check").toString(), QString("ok"));
}

// The file written from one store and read into a fresh one gives the same
// rows, final partial laps shown as distances.
void TestChrono::fileRoundTrip()
{
    test::ScriptedInteraction ui;
    ChronoStore store(m_base.db, "A");
    for (const auto &[bib, time] : {std::pair{7, 612}, {8, 630}, {7, 1010}})
        store.EnregistrerTemps(ModeChrono::Duree, {.dossard = QString::number(bib), .temps = time});
    store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "7", .dernierTour = true});
    store.modifierPerformance(noChrono(m_base.db, 7, 2), "350");
    store.modifierCommentaire(noChrono(m_base.db, 8, 0), "chute");
    ChronoStore(m_base.db, "B").EnregistrerTemps(ModeChrono::Duree, {.dossard = "9", .temps = 100});
    const QString avant = rows(m_base.db).join(' ');
    const QString sql =
        "SELECT dossard || ':' || notour || ':' || typetour || ':' || COALESCE(performancen, '') || ':' "
        "|| COALESCE(performance, '') || ':' || COALESCE(commentaire, '') FROM tChrono WHERE poste = ? "
        "ORDER BY dossard, notour";
    const QStringList complet = test::firstColumn(m_base.db, sql, {"A"});

    test::TempInstall install;
    const QString fichier = install.path("Chrono.txt");
    QVERIFY(exchange::ExporterChrono(m_base.db, ui, fichier, true, "A"));
    m_base.fresh();
    exchange::ContexteFichier c;
    c.Fichier = fichier;
    exchange::ImportFichierChrono importeur(true, "C");
    test::ScriptedInteraction ui2;
    ui2.answer(Answer::Yes);
    exchange::ImporterFichierTexte(m_base.db, ui2, c, importeur, {.fichierLog = install.path("ErrImport.log")});
    QCOMPARE(rows(m_base.db, "C").join(' '), avant);
    QCOMPARE(test::firstColumn(m_base.db, sql, {"C"}), complet);
}

// The whole program: "Course en durée" from the menu, distances 2000 and
// 1000, F8, Enter records the bibs typed, offsets 130 and -130, one too
// negative refused, F10 stops and Enter then records nothing; race mode
// refuses a bib twice (632); a new window resumes the clock and the count.
void TestChrono::windowFromTheMenu()
{
    test::TempInstall install;
    test::ScriptedInteraction ui;
    TestClock t;
    auto app = programme(install, ui, t);
    Database &db = app->context().session.database;
    shell::MainWindow &w = app->mainWindow();
    QAction *duree = w.action(shell::menu::chronometre(1));
    QVERIFY(duree && duree->isEnabled());
    duree->trigger();
    ChronoWindow *f = app->chronoWindow();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Chronomètre"));
    // Opened centred in the main window's area.
    auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    QVERIFY(sub);
    const QRect zone = sub->parentWidget()->rect();
    QVERIFY(zone.width() > sub->width() && zone.height() > sub->height());
    QVERIFY(qAbs(sub->geometry().center().x() - zone.center().x()) <= 1);
    QVERIFY(qAbs(sub->geometry().center().y() - zone.center().y()) <= 1);
    auto *bib = f->findChild<QLineEdit *>("txtDossard");
    auto *clock = f->findChild<QLabel *>("lblTemps");
    QTest::keyClicks(f->findChild<QLineEdit *>("txtDistanceDepart"), "2000");
    QTest::keyClicks(f->findChild<QLineEdit *>("txtDistanceTour"), "1000");
    QTest::keyClick(bib, Qt::Key_F8);
    QVERIFY(f->session().enMarche());
    t.advance(372);
    QTest::keyClicks(bib, "7");
    QTest::keyClick(bib, Qt::Key_Return);
    QCOMPARE(bib->text(), QString());
    t.advance(240);
    QTest::keyClicks(bib, "7");
    QTest::keyClick(f->grille(), Qt::Key_Enter); // Enter records wherever the focus is
    QCOMPARE(clock->text(), QString("00:10:12"));
    QCOMPARE(test::firstColumn(db, "SELECT notour || ':' || performancen || ':' || alluretemps FROM tChrono "
                                   "ORDER BY notour"),
             (QStringList{"0:612:6'12''", "1:1012:4'00''"}));
    auto *offset = f->findChild<QPushButton *>("cmdAction(5)");
    ui.answerInput("130");
    QTest::mouseClick(offset, Qt::LeftButton);
    QCOMPARE(f->session().texteHorloge(), QString("00:11:42"));
    ui.answerInput("-130");
    QTest::mouseClick(offset, Qt::LeftButton);
    QCOMPARE(f->session().texteHorloge(), QString("00:10:12"));
    ui.answerInput("-1500");
    QTest::mouseClick(offset, Qt::LeftButton);
    QCOMPARE(ui.lastMessage(), QStringLiteral("Valeur incorrecte.\r\nLe décalage rendrait négatif le chronomètre ou un "
                                              "temps enregistré : rien n'a été modifié."));
    QCOMPARE(f->session().texteHorloge(), QString("00:10:12"));
    QCOMPARE(test::firstColumn(db, "SELECT performancen FROM tChrono ORDER BY notour"), (QStringList{"612", "1012"}));
    QCOMPARE(f->grille()->model()->rowCount(), 2);

    ui.answer(Answer::Yes); // remise à zéro
    ui.answer(Answer::No);  // keep the records
    QTest::keyClick(bib, Qt::Key_F10);
    QVERIFY(f->session().enMarche());
    ui.answer(Answer::Yes);
    ui.answer(Answer::Yes);
    QTest::keyClick(bib, Qt::Key_F10);
    QVERIFY(!f->session().enMarche());
    QCOMPARE(db.scalar("SELECT count(*) FROM tChrono").toInt(), 0);
    QTest::keyClicks(bib, "7");
    QTest::keyClick(bib, Qt::Key_Return);
    QCOMPARE(db.scalar("SELECT count(*) FROM tChrono").toInt(), 0);
    QVERIFY(ui.lastMessage().startsWith("Le chronomètre est arrêté"));

    // Race mode in the same window.
    w.action(shell::menu::chronometre(0))->trigger();
    QCOMPARE(f->session().mode(), ModeChrono::Course);
    QTest::keyClick(bib, Qt::Key_F8);
    t.advance(61);
    bib->clear();
    QTest::keyClicks(bib, "12");
    QTest::keyClick(bib, Qt::Key_Return);
    QTest::keyClicks(bib, "12");
    QTest::keyClick(bib, Qt::Key_Return);
    QCOMPARE(ui.lastMessage().trimmed(),
             QStringLiteral("Le dossard est déjà attribué\r\nLe temps a été enregistré sans dossard : complétez son "
                            "dossard dans la liste."));
    // The second press kept its time, on a row without bib.
    QCOMPARE(test::firstColumn(db, "SELECT COALESCE(dossard, '') || ':' || notour || ':' || performance FROM tChrono "
                                   "ORDER BY notour"),
             (QStringList{"12:1:1'01''", ":2:1'01''"}));

    // A restart: the new window resumes the clock and the running number.
    const QString path = db.path();
    ui.answer(Answer::No); // closing with records: kept, the window stays
    f->parentWidget()->close();
    QVERIFY(app->chronoWindow());
    app.reset();
    t.advance(60);
    t.monotonic = 5;
    auto again = test::demarrerProgramme(install, ui, [&t] { return t.wall; });
    again->context().clock.setMonotonic([&t] { return t.monotonic; });
    again->mainWindow().action(shell::menu::chronometre(0))->trigger();
    ChronoWindow *g = again->chronoWindow();
    QVERIFY(g->session().enMarche());
    QCOMPARE(g->findChild<QLabel *>("lblTemps")->text(), QString("00:02:01"));
    QTest::keyClick(g->findChild<QLineEdit *>("txtDossard"), Qt::Key_Return);
    QCOMPARE(test::firstColumn(again->context().session.database,
                               "SELECT COALESCE(dossard, '-') || ':' || notour || ':' || performancen FROM tChrono "
                               "ORDER BY nochrono"),
             (QStringList{"12:1:101", "-:2:101", "-:3:201"}));
}

// A value typed in "Perf.": a status text or an empty value counts as no
// time (the empty performance of the row's order), never as a time of 0.
void TestChrono::perfTyped_data()
{
    QTest::addColumn<int>("kind"); // -1: race mode, 1: a lap, 2: the final partial lap
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // "performance|performancen"
    QTest::newRow("race: a time") << -1 << "1234"
                                  << "12'34''|1234";
    QTest::newRow("race: a status") << -1 << "dnf"
                                    << "DNF|99999999";
    QTest::newRow("race: zero") << -1 << "0"
                                << "|99999999";
    QTest::newRow("lap: emptied") << 1 << ""
                                  << "|99999999";
    QTest::newRow("lap: a status") << 1 << "DQ"
                                   << "DQ|99999999";
    QTest::newRow("final lap: a distance") << 2 << "350"
                                           << "350m|350";
    QTest::newRow("final lap: a status") << 2 << "dns"
                                         << "DNS|0";
    QTest::newRow("final lap: emptied") << 2 << ""
                                        << "|0";
}

void TestChrono::perfTyped()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    ChronoStore store(m_base.db, "A");
    const ModeChrono mode = kind < 0 ? ModeChrono::Course : ModeChrono::Duree;
    store.EnregistrerTemps(mode, {.dossard = "7", .temps = 500});
    const Enregistrement e = store.EnregistrerTemps(mode, {.dossard = "8", .temps = 600, .dernierTour = kind == 2});
    store.modifierPerformance(e.noChrono, typed);
    QCOMPARE(m_base.db.scalar("SELECT performance || '|' || performancen FROM tChrono WHERE nochrono = ?", {e.noChrono})
                 .toString(),
             expected);
}

// Lap mode: a passage typed against the wrong bib moves to the bib typed in
// its cell, in its place by time; both bibs' laps stay numbered from 0.
void TestChrono::lapMovedToAnotherBib_data()
{
    QTest::addColumn<int>("bib");
    QTest::addColumn<int>("lap");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("refusal");
    QTest::newRow("a lap between two of the other bib")
        << 45 << 1 << "54"
        << QStringList{"45:0:0:500", "45:1:1:1500", "54:0:0:510", "54:1:1:1000", "54:2:1:1520", "54:3:2:350"} << 0;
    QTest::newRow("the first lap, before the other's first")
        << 45 << 0 << "54"
        << QStringList{"45:0:0:1000", "45:1:1:1500", "54:0:0:500", "54:1:1:510", "54:2:1:1520", "54:3:2:350"} << 0;
    QTest::newRow("to a new bib") << 45 << 2 << "60" << QStringList{"45:0:0:500",  "45:1:1:1000", "54:0:0:510",
                                                                    "54:1:1:1520", "54:2:2:350",  "60:0:0:1500"}
                                  << 0;
    QTest::newRow("a second final lap: 1018")
        << 54 << 2 << "45" << QStringList{"45:0:0:500", "45:1:1:1000", "45:2:1:1500", "45:3:2:350",
                                          "54:0:0:510", "54:1:1:1520", "54:2:2:350"}
        << 1018;
    QTest::newRow("no bib: 1017") << 45 << 1 << "" << QStringList{"45:0:0:500", "45:1:1:1000", "45:2:1:1500",
                                                                  "54:0:0:510", "54:1:1:1520", "54:2:2:350"}
                                  << 1017;
}

void TestChrono::lapMovedToAnotherBib()
{
    QFETCH(int, bib);
    QFETCH(int, lap);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    QFETCH(int, refusal);
    ChronoStore store(m_base.db, "A");
    for (const auto &[b, temps] : {std::pair{45, 500}, {54, 510}, {45, 1000}, {45, 1500}, {54, 1520}})
        store.EnregistrerTemps(ModeChrono::Duree, {.dossard = QString::number(b), .temps = temps});
    for (const int b : {54, 45}) {
        if (b == 45 && refusal != 1018)
            continue;
        const Enregistrement f =
            store.EnregistrerTemps(ModeChrono::Duree, {.dossard = QString::number(b), .dernierTour = true});
        store.modifierPerformance(f.noChrono, "350");
    }
    int refused = 0;
    try {
        store.modifierDossard(ModeChrono::Duree, noChrono(m_base.db, bib, lap), to);
    } catch (const Error &e) {
        refused = e.number() - kErrorBase;
    }
    QCOMPARE(refused, refusal);
    QCOMPARE(rows(m_base.db), expected);
}

// A failure after the row of a press and before the clock's state that
// counts it: neither stays, so the running number and the common time never
// come back after a restart.
void TestChrono::pressAndStateInOneTransaction_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected"); // after the failed press and two good ones, one after a restart
    QTest::newRow("race: running number") << 0 << QStringList{"8:1:0", "9:2:0"};
    QTest::newRow("laps: common first time") << 1 << QStringList{"8:0:140", "9:0:140", "9:1:140"};
}

void TestChrono::pressAndStateInOneTransaction()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    TestClock t;
    test::ScriptedInteraction ui;
    {
        SessionChrono s(m_base.db, t.clock, ui, "A");
        s.InitForm(static_cast<ModeChrono>(mode));
        s.tempsCommunATous = true;
        s.DemarrerChrono();
        t.advance(60);
        // The disk refuses the second write of the press.
        m_base.db.exec("CREATE TRIGGER etat_refuse BEFORE UPDATE ON tChronoEtat BEGIN SELECT RAISE(ABORT, "
                       "'disque plein'); END");
        s.dossard = "7";
        QVERIFY(!s.EnregistrerTemps());
        QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 0);
        QVERIFY(!ui.messages.isEmpty() || !ui.errorDialogs.isEmpty());
        m_base.db.exec("DROP TRIGGER etat_refuse");
        t.advance(40);
        s.dossard = "8";
        QVERIFY(s.EnregistrerTemps());
    }
    SessionChrono again(m_base.db, t.clock, ui, "A");
    again.tempsCommunATous = true;
    again.dossard = "9";
    QVERIFY(again.EnregistrerTemps());
    const QString sql = mode == 0 ? "SELECT dossard || ':' || notour || ':' || COALESCE(typetour, 0) FROM tChrono "
                                    "ORDER BY nochrono"
                                  : "SELECT dossard || ':' || notour || ':' || performancen FROM tChrono ORDER BY "
                                    "dossard, notour";
    QCOMPARE(test::firstColumn(m_base.db, sql), expected);
}

// Another workstation holds the file (for writing, or locked whole, which
// stops even the grid's reading): the presses wait, in their order, and each
// keeps the time its key went down, however late its event is handled. The
// window goes on: no box, the clock runs, the status bar counts the waiting
// presses, the grid keeps its rows; once the file is free the retry writes
// them.
void TestChrono::pressKeepsTheKeyTimeUnderAHeldWrite_data()
{
    QTest::addColumn<bool>("exclusif");
    QTest::newRow("write transaction") << false;
    QTest::newRow("file locked whole") << true;
}

void TestChrono::pressKeepsTheKeyTimeUnderAHeldWrite()
{
    QFETCH(bool, exclusif);
    FenetreChrono w(m_base.db, ModeChrono::Course);
    auto *reessai = w.f->findChild<QTimer *>("timReessai");
    // The window system's clock: the test clock's at an arbitrary distance.
    const auto ts = [&w](qint64 retard = 0) { return quint64(w.t.monotonic + 7'000'000 - retard); };
    toucheDatee(w.dossard(), Qt::Key_F8, {}, ts());
    QVERIFY(w.f->session().enMarche());
    w.t.advance(60);
    AutrePoste autre(m_base.db.path());
    QElapsedTimer reponse;
    reponse.start();
    QVERIFY(autre.tenir(exclusif));
    toucheDatee(w.dossard(), Qt::Key_5, "5", ts());
    toucheDatee(w.dossard(), Qt::Key_Return, {}, ts());
    QCOMPARE(w.dossard()->text(), QString());
    QCOMPARE(w.f->session().appuisEnAttente(), 1);
    QCOMPARE(w.ui.lastStatus("Operation"), QString("Fichier occupé par un autre poste : 1 temps en attente "
                                                   "d'enregistrement"));
    QVERIFY(reessai->isActive());
    w.t.advance(2);
    toucheDatee(w.dossard(), Qt::Key_6, "6", ts());
    // Enter pressed now, its event handled three seconds later.
    w.t.advance(3);
    toucheDatee(w.dossard(), Qt::Key_Return, {}, ts(3000));
    QCOMPARE(w.f->session().appuisEnAttente(), 2);
    QCOMPARE(w.f->findChild<QLabel *>("lblTemps")->text(), QString("00:01:05"));
    // Still held at the retry: they wait on.
    w.f->reessayer();
    QCOMPARE(w.f->session().appuisEnAttente(), 2);
    QCOMPARE(w.ui.lastStatus("Operation"), QString("Fichier occupé par un autre poste : 2 temps en attente "
                                                   "d'enregistrement"));
    QCOMPARE(w.grille()->model()->rowCount(), 0);
    // The presses, the retry and the grid never waited for the file.
    QCOMPARE(w.attendu(), 0);
    QVERIFY2(reponse.elapsed() < kRepondSousMs, qPrintable(QString::number(reponse.elapsed())));
    QVERIFY(autre.lacher());
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 0);
    w.f->reessayer();
    QCOMPARE(w.f->session().appuisEnAttente(), 0);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || notour || ':' || performancen FROM tChrono "
                                          "ORDER BY nochrono"),
             (QStringList{"5:1:100", "6:2:102"}));
    QCOMPARE(w.grille()->model()->rowCount(), 2);
    QCOMPARE(w.ui.lastStatus("Operation"), QString("Prêt"));
    QVERIFY(!reessai->isActive());
    QVERIFY2(w.ui.messages.isEmpty(), qPrintable(w.ui.lastMessage()));
}

// The base cannot take a press for a while (its disk full, a size limit
// reached, the file made read-only): the presses are not refused but wait,
// in their order, told once while the failure lasts (why, in French where
// the engine's words are English), and go in once it can take them.
void TestChrono::pressesWaitWhileTheBaseCannotBeWritten_data()
{
    QTest::addColumn<QString>("panne"); // "full", "size limit" or "read-only"
    QTest::addColumn<QString>("statut");
    QTest::addColumn<QString>("raison"); // the engine's text in the box
    QTest::newRow("disk full") << "full"
                               << "Disque de la base de données plein : 3 temps en attente d'enregistrement"
                               << "Le disque de la base de données est plein : rien n'a pu y être enregistré.";
    QTest::newRow("file size limit") << "size limit"
                                     << "Base de données inaccessible : 3 temps en attente d'enregistrement"
                                     << "Le disque de la base de données a refusé l'écriture (erreur "
                                        "d'entrée-sortie) : rien n'a pu y être enregistré.";
    QTest::newRow("read-only base") << "read-only"
                                    << "Base de données en lecture seule : 3 temps en attente d'enregistrement"
                                    << "La base de données est en lecture seule : rien n'a pu y être enregistré.";
}

void TestChrono::pressesWaitWhileTheBaseCannotBeWritten()
{
    QFETCH(QString, panne);
    QFETCH(QString, statut);
    QFETCH(QString, raison);
    TestClock t;
    test::ScriptedInteraction ui;
    SessionChrono s(m_base.db, t.clock, ui, "A");
    s.DemarrerChrono();
    {
        std::optional<test::FileSizeLimit> limite;
        if (panne == u"full") {
            // The file may grow no more, as on a full disk, once another
            // workstation's rows fill the table's last page.
            m_base.db.exec(
                QStringLiteral("PRAGMA max_page_count = %1").arg(m_base.db.scalar("PRAGMA page_count").toLongLong()));
            const QVariant synchrone = m_base.db.scalar("PRAGMA synchronous");
            m_base.db.exec("PRAGMA synchronous = OFF");
            // Long rows first, then rows no longer than a press's.
            for (const int longueur : {200, 0}) {
                bool plein = false;
                for (int i = 0; i < 100000 && !plein; ++i) {
                    try {
                        m_base.db.exec("INSERT INTO tChrono (poste, dossard, notour, typetour, commentaire) VALUES "
                                       "('B', ?, 1, 1, ?)",
                                       {i, longueur > 0 ? QVariant(QString(longueur, QLatin1Char('x'))) : QVariant()});
                    } catch (const Error &e) {
                        QCOMPARE(writeRefusal(e), WriteRefusal::Full);
                        plein = true;
                    }
                }
                QVERIFY(plein);
            }
            m_base.db.exec(QStringLiteral("PRAGMA synchronous = %1").arg(synchrone.toInt()));
        } else if (panne == u"size limit") {
            limite.emplace(0);
        } else {
            m_base.db.exec("PRAGMA query_only = 1");
        }
        appuyerChaqueMinute(s, t, {"1", "2", "3"});
        QCOMPARE(s.appuisEnAttente(), 3);
        s.ecrireEnAttente();
        QCOMPARE(s.appuisEnAttente(), 3);
        QCOMPARE(s.texteAttente(), statut);
    }
    m_base.db.exec("PRAGMA query_only = 0");
    m_base.db.exec("PRAGMA max_page_count = 1073741823");
    m_base.db.exec("DELETE FROM tChrono WHERE poste = 'B'");
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY2(ui.lastMessage().startsWith("L'erreur suivante s'est déclenchée:\r\n\r\n" + raison + "\r\n No : 3146"),
             qPrintable(ui.lastMessage()));
    QVERIFY2(ui.lastMessage().endsWith("\r\n" + raison + "\r\nErreur base de données."), qPrintable(ui.lastMessage()));
    QCOMPARE(s.ecrireEnAttente().lignes.size(), 3);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || notour || ':' || performancen FROM tChrono "
                                          "ORDER BY nochrono"),
             (QStringList{"1:1:100", "2:2:200", "3:3:300"}));
    QCOMPARE(ui.messages.size(), 1);
}

// Another workstation locks the file whole while the user works in the
// window: what needs the file is told (why, and the presses still waiting),
// nothing stored changes, the grid keeps its rows, and the window stays; once
// the file is free the waiting press goes in and the grid is read again.
void TestChrono::commandsOnAHeldFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("attente"); // a press taken on the held file waits first
    QTest::addColumn<bool>("boite");   // a box tells what could not be done
    for (const bool attente : {false, true}) {
        const QString apres = attente ? QStringLiteral(", a press waiting") : QString();
        QTest::addRow("reset (F10)%s", qPrintable(apres)) << "F10" << attente << true;
        QTest::addRow("new race (F6)%s", qPrintable(apres)) << "F6" << attente << true;
        QTest::addRow("delete%s", qPrintable(apres)) << "supprimer" << attente << true;
        QTest::addRow("sorted by a header%s", qPrintable(apres)) << "tri" << attente << false;
        QTest::addRow("comment typed in a cell%s", qPrintable(apres)) << "cellule" << attente << true;
        QTest::addRow("window closed%s", qPrintable(apres)) << "fermer" << attente << true;
    }
    QTest::newRow("cell written, then the file held before the grid is read") << "cellule ecrite" << false << false;
}

void TestChrono::commandsOnAHeldFile()
{
    QFETCH(QString, action);
    QFETCH(bool, attente);
    QFETCH(bool, boite);
    FenetreChrono w(m_base.db, ModeChrono::Course);
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(60);
    w.enregistrer("1");
    const qint64 premier = m_base.db.scalar("SELECT max(nochrono) FROM tChrono").toLongLong();
    AutrePoste autre(m_base.db.path());
    // The whole command is timed, from the hold to the window's last answer:
    // the program's own wait for the file goes through the scripted port
    // and takes no time, so a window that freezes anywhere is seen.
    QElapsedTimer reponse;
    reponse.start();
    if (action == u"cellule ecrite") {
        w.taper(w.cellule(premier, ColonneChrono::Commentaire), "vu");
        w.dossard()->setFocus(); // the cell left: written, the grid read again later
        QVERIFY(autre.tenir(true));
        QCoreApplication::processEvents();
    } else {
        QVERIFY(autre.tenir(true));
    }
    if (attente) {
        w.t.advance(60);
        w.enregistrer("2");
        QCOMPARE(w.f->session().appuisEnAttente(), 1);
    }
    // Nothing so far waited for the file.
    QCOMPARE(w.attendu(), 0);
    // A command that writes waits for the file as long as the program does
    // (ten seconds) before it tells why it could not; what the window does
    // after that box (the grid read again among others) waits no more.
    int attenduALaBoite = -1;
    w.ui.onMessage = [&w, &attenduALaBoite](const MessageBox &b) {
        if (b.text.startsWith(kFichierOccupe))
            attenduALaBoite = w.attendu();
    };
    // The questions asked before anything is written are answered Yes.
    if (action == u"F10") {
        if (!attente)
            w.ui.answer(Answer::Yes);
        QTest::keyClick(w.dossard(), Qt::Key_F10);
    } else if (action == u"F6") {
        QTest::keyClick(w.dossard(), Qt::Key_F6);
    } else if (action == u"supprimer") {
        if (!attente)
            w.ui.answer(Answer::Yes);
        w.grille()->setCurrentIndex(w.cellule(premier, ColonneChrono::Dossard));
        w.f->findChild<QPushButton *>("cmdAction(7)")->click();
    } else if (action == u"tri") {
        QHeaderView *h = w.grille()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
    } else if (action == u"cellule") {
        w.taper(w.cellule(premier, ColonneChrono::Commentaire), "vu");
        w.dossard()->setFocus();
    } else if (action == u"fermer") {
        w.f->close();
    }
    QCoreApplication::processEvents();
    w.ui.onMessage = nullptr;
    QVERIFY2(reponse.elapsed() < kRepondSousMs, qPrintable(QString::number(reponse.elapsed())));
    QCOMPARE(attenduALaBoite, boite ? 10000 : -1);
    QCOMPARE(w.attendu(), boite ? 10000 : 0);
    QVERIFY(w.f->isVisible());
    QCOMPARE(w.grille()->model()->rowCount(), 1);
    // Told once, after the question asked first where there is one.
    const QStringList textes = w.ui.messageTexts();
    QCOMPARE(textes.filter(QRegularExpression("^La base de données est occupée")).size(), boite ? 1 : 0);
    // Why, in French, and the presses still waiting where there are.
    if (boite)
        QCOMPARE(textes.last(), kFichierOccupe + "\r\n" +
                                    (attente ? QString("Fichier occupé par un autre poste : 1 temps en attente "
                                                       "d'enregistrement.\r\nIls seront enregistrés dès que le "
                                                       "fichier sera libre ; recommencez ensuite.")
                                             : QString()));
    if (attente)
        QVERIFY(w.f->findChild<QTimer *>("timReessai")->isActive());

    QVERIFY(autre.lacher());
    w.f->reessayer();
    QVERIFY(!w.f->findChild<QTimer *>("timReessai")->isActive());
    const QStringList lignes{"1|1'00''|100|" + QString(action == u"cellule ecrite" ? "vu" : ""), "2|2'00''|200|"};
    QCOMPARE(test::firstColumn(m_base.db, "SELECT COALESCE(dossard, '') || '|' || COALESCE(performance, '') || '|' || "
                                          "performancen || '|' || COALESCE(commentaire, '') FROM tChrono ORDER BY "
                                          "nochrono"),
             lignes.mid(0, attente ? 2 : 1));
    QCOMPARE(w.grille()->model()->rowCount(), attente ? 2 : 1);
    QCOMPARE(w.grille()->model()->index(0, static_cast<int>(ColonneChrono::Commentaire)).data().toString(),
             QString(action == u"cellule ecrite" ? "vu" : ""));
}

// The instant of a key on the context clock, from its event's timestamp:
// the clocks' distance is learnt from the event handled soonest; an event
// without a timestamp, or one no delay explains (a wrapped clock), is now.
void TestChrono::keyInstants_data()
{
    QTest::addColumn<QList<qint64>>("handled"); // the context clock when each event is handled
    QTest::addColumn<QList<qint64>>("stamps");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("handled at once") << QList<qint64>{1000, 2000} << QList<qint64>{501000, 502000}
                                     << QList<qint64>{1000, 2000};
    QTest::newRow("handled late") << QList<qint64>{1000, 5000} << QList<qint64>{501000, 502000}
                                  << QList<qint64>{1000, 2000};
    QTest::newRow("a sooner event corrects the distance")
        << QList<qint64>{5000, 6000, 7000} << QList<qint64>{502000, 506000, 503000} << QList<qint64>{5000, 6000, 3000};
    QTest::newRow("no timestamp") << QList<qint64>{1000, 2000} << QList<qint64>{501000, 0} << QList<qint64>{1000, 2000};
    QTest::newRow("the window system's clock wrapped")
        << QList<qint64>{1000, 2000, 3000} << QList<qint64>{4294966000, 200, 1200} << QList<qint64>{1000, 2000, 3000};
}

void TestChrono::keyInstants()
{
    QFETCH(QList<qint64>, handled);
    QFETCH(QList<qint64>, stamps);
    QFETCH(QList<qint64>, expected);
    TestClock t;
    InputTimeMapper instants(t.clock);
    QList<qint64> got;
    for (qsizetype i = 0; i < handled.size(); ++i) {
        t.monotonic = handled.at(i);
        got << instants.instant(quint64(stamps.at(i)));
    }
    QCOMPARE(got, expected);
}

// "Perf." is edited as the digits of its text, selected whole: a time or a
// distance as its number, a cell without one (never timed, emptied) as
// 99999999 until it is typed over.
void TestChrono::perfTakenIntoEditing_data()
{
    QTest::addColumn<int>("kind"); // -1: race mode, 1: a lap, 2: the final partial lap
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("edited");
    QTest::newRow("race: time") << -1 << "1234"
                                << "1234";
    QTest::newRow("race: never timed") << -1 << "-"
                                       << "99999999";
    QTest::newRow("race: emptied") << -1 << ""
                                   << "99999999";
    QTest::newRow("lap: emptied") << 1 << ""
                                  << "99999999";
    QTest::newRow("final lap: distance") << 2 << "350"
                                         << "350";
    QTest::newRow("final lap: emptied") << 2 << ""
                                        << "99999999";
}

void TestChrono::perfTakenIntoEditing()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, edited);
    const ModeChrono mode = kind < 0 ? ModeChrono::Course : ModeChrono::Duree;
    FenetreChrono w(m_base.db, mode);
    ChronoStore store(m_base.db, "A");
    qint64 no = 0;
    if (typed == u"-") {
        no = store.EnregistrerTemps(mode, {.dossard = "12"}).noChrono;
    } else {
        no = store.EnregistrerTemps(mode, {.dossard = "12", .temps = 1234}).noChrono;
        if (kind == 2)
            no = store.EnregistrerTemps(mode, {.dossard = "12", .dernierTour = true}).noChrono;
        store.modifierPerformance(no, typed);
    }
    w.f->recharger();
    const QModelIndex cell = w.cellule(no, ColonneChrono::Perf);
    w.grille()->setFocus();
    w.grille()->setCurrentIndex(cell);
    w.grille()->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(w.grille()->indexWidget(cell));
    QVERIFY(editor);
    QCOMPARE(editor->text(), edited);
    QCOMPARE(editor->selectedText(), edited);
}

// The Delete key on a cell of the grid, or in its editor with nothing or all
// of the text selected, clears the cell; a locked cell is never cleared.
void TestChrono::deleteKeyInACell_data()
{
    QTest::addColumn<int>("kind"); // -1: race mode, 1: a lap, 2: the final partial lap
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    const int perf = static_cast<int>(ColonneChrono::Perf);
    const int bib = static_cast<int>(ColonneChrono::Dossard);
    QTest::newRow("race: time") << -1 << perf << false << "12||99999999|chute"
                                << "";
    QTest::newRow("race: bib") << -1 << bib << false << "|12'34''|1234|chute"
                               << "";
    QTest::newRow("race: comment") << -1 << int(ColonneChrono::Commentaire) << false << "12|12'34''|1234|"
                                   << "";
    QTest::newRow("race: time being edited, all selected") << -1 << perf << true << "12||99999999|chute"
                                                           << "";
    QTest::newRow("race: running number, locked")
        << -1 << int(ColonneChrono::NoSaisie) << false << "12|12'34''|1234|chute"
        << "";
    QTest::newRow("lap: time") << 1 << perf << false << "12||99999999|chute"
                               << "";
    QTest::newRow("final lap: distance") << 2 << perf << false << "12||0|chute"
                                         << "";
    QTest::newRow("lap: lap label, locked") << 1 << int(ColonneChrono::Tour) << false << "12|12'34''|1234|chute"
                                            << "";
    QTest::newRow("lap: bib, needed") << 1 << bib << false << "12|12'34''|1234|chute"
                                      << "La saisie du dossard est obligatoire";
}

void TestChrono::deleteKeyInACell()
{
    QFETCH(int, kind);
    QFETCH(int, column);
    QFETCH(bool, editing);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    const ModeChrono mode = kind < 0 ? ModeChrono::Course : ModeChrono::Duree;
    FenetreChrono w(m_base.db, mode);
    const qint64 no = tempsCommente(m_base.db, mode, kind == 2);
    w.f->recharger();
    const QModelIndex cell = w.cellule(no, static_cast<ColonneChrono>(column));
    QVERIFY(cell.isValid());
    w.grille()->setFocus();
    w.grille()->setCurrentIndex(cell);
    if (editing) {
        w.grille()->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(w.grille()->indexWidget(cell));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
    } else {
        QTest::keyClick(w.grille(), Qt::Key_Delete);
    }
    QCOMPARE(ligne(m_base.db, no), expected);
    QCOMPARE(w.ui.lastMessage().trimmed(), message);
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), kind == 2 ? 2 : 1);
}

// Blanks alone typed in a cell, then the cell left, do what Delete does: a
// comment of blanks was kept, a text that shows nothing.
void TestChrono::blanksTypedInACell_data()
{
    QTest::addColumn<int>("kind"); // -1: race mode, 1: a lap, 2: the final partial lap
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    const int perf = static_cast<int>(ColonneChrono::Perf);
    const int bib = static_cast<int>(ColonneChrono::Dossard);
    const int comment = static_cast<int>(ColonneChrono::Commentaire);
    QTest::newRow("race: time") << -1 << perf << "12||99999999|chute"
                                << "";
    QTest::newRow("race: bib") << -1 << bib << "|12'34''|1234|chute"
                               << "";
    QTest::newRow("race: comment") << -1 << comment << "12|12'34''|1234|<null>"
                                   << "";
    QTest::newRow("lap: comment") << 1 << comment << "12|12'34''|1234|<null>"
                                  << "";
    QTest::newRow("lap: time") << 1 << perf << "12||99999999|chute"
                               << "";
    QTest::newRow("final lap: distance") << 2 << perf << "12||0|chute"
                                         << "";
    QTest::newRow("lap: bib, needed") << 1 << bib << "12|12'34''|1234|chute"
                                      << "La saisie du dossard est obligatoire";
}

void TestChrono::blanksTypedInACell()
{
    QFETCH(int, kind);
    QFETCH(int, column);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    const ModeChrono mode = kind < 0 ? ModeChrono::Course : ModeChrono::Duree;
    FenetreChrono w(m_base.db, mode);
    const qint64 no = tempsCommente(m_base.db, mode, kind == 2);
    w.f->recharger();
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    // The cell's editor opened, its text replaced by blanks, the cell left.
    const QModelIndex cell = w.cellule(no, static_cast<ColonneChrono>(column));
    w.grille()->setFocus();
    w.grille()->setCurrentIndex(cell);
    w.grille()->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(w.grille()->indexWidget(cell));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "   ");
    w.dossard()->setFocus();
    // The comment as stored: emptied is Null, as Delete leaves it.
    const QString commentaire =
        m_base.db.scalar("SELECT COALESCE(commentaire, '<null>') FROM tChrono WHERE nochrono = ?", {no}).toString();
    QCOMPARE(ligne(m_base.db, no).section('|', 0, 2) + '|' + commentaire, expected);
    QCOMPARE(w.ui.lastMessage().trimmed(), message);
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), kind == 2 ? 2 : 1);
}

// Ctrl alone with any key of code 65 or more is the window's, in the bib box
// as in a cell being corrected: the keypad's digits and signs never reach the
// control. Ctrl with Shift, and the keys below 65, do.
void TestChrono::ctrlKeysTakenByTheWindow_data()
{
    QTest::addColumn<bool>("inCell");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor");
    const int ctrl = Qt::ControlModifier;
    const int pave = Qt::KeypadModifier;
    for (const bool cell : {false, true}) {
        const char *ou = cell ? "cell: " : "bib box: ";
        QTest::addRow("%sCtrl+keypad 5, taken", ou) << cell << int(Qt::Key_5) << (ctrl | pave) << "5"
                                                    << "12" << 2;
        QTest::addRow("%sCtrl+keypad +, taken", ou) << cell << int(Qt::Key_Plus) << (ctrl | pave) << "+"
                                                    << "12" << 2;
        QTest::addRow("%skeypad 5 alone", ou) << cell << int(Qt::Key_5) << pave << "5"
                                              << "125" << 3;
        QTest::addRow("%sCtrl+Shift+keypad 5, no shortcut", ou)
            << cell << int(Qt::Key_5) << (ctrl | pave | int(Qt::ShiftModifier)) << "5"
            << "125" << 3;
        QTest::addRow("%sCtrl+Left, below 65", ou) << cell << int(Qt::Key_Left) << ctrl << ""
                                                   << "12" << 0;
    }
}

void TestChrono::ctrlKeysTakenByTheWindow()
{
    QFETCH(bool, inCell);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, cursor);
    FenetreChrono w(m_base.db, ModeChrono::Course);
    QLineEdit *boite = w.dossard();
    if (inCell) {
        ChronoStore store(m_base.db, "A");
        const qint64 no = store.EnregistrerTemps(ModeChrono::Course, {.dossard = "7", .temps = 1234}).noChrono;
        w.f->recharger();
        const QModelIndex cell = w.cellule(no, ColonneChrono::Commentaire);
        w.grille()->setFocus();
        w.grille()->setCurrentIndex(cell);
        w.grille()->edit(cell);
        boite = qobject_cast<QLineEdit *>(w.grille()->indexWidget(cell));
        QVERIFY(boite);
    }
    boite->setText("12");
    boite->setCursorPosition(2);
    QKeyEvent e(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(boite, &e);
    QCOMPARE(boite->text(), expected);
    QCOMPARE(boite->cursorPosition(), cursor);
}

// A refused record leaves its bib in the box, selected whole: the next bib
// typed replaces it instead of running into it. A press refused for its bib
// alone keeps its time all the same, on a row without bib, and the refusal
// says so: a finish time is never lost to its bib. A press with no time to
// keep (the clock stopped, the final lap's distance typed later) keeps no
// row.
void TestChrono::refusedBibStaysSelected_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("before"); // what happened before the refused record
    QTest::addColumn<QString>("bib");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("gardee"); // its time kept on a row without bib
    QTest::newRow("race: clock stopped after a start") << 0 << "stopped"
                                                       << "12"
                                                       << "Le chronomètre est arrêté" << false;
    QTest::newRow("race: bib already recorded (632)") << 0 << "12"
                                                      << "12"
                                                      << "Le dossard est déjà attribué" << true;
    QTest::newRow("laps: no bib (1017)") << 1 << ""
                                         << ""
                                         << "La saisie du dossard est obligatoire" << true;
    QTest::newRow("laps: bib not a number (1017)") << 1 << ""
                                                   << "x"
                                                   << "La saisie du dossard est obligatoire" << true;
    QTest::newRow("laps: final lap recorded (1018)") << 1 << "final 12"
                                                     << "12"
                                                     << "Le dernier tour est déjà saisi pour ce dossard" << true;
    QTest::newRow("laps: final lap of no bib (1017)") << 1 << "final"
                                                      << ""
                                                      << "La saisie du dossard est obligatoire" << false;
    // A number beyond a bib's range is refused as range bounds are.
    const QString depassement("L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6");
    QTest::newRow("race: bib beyond a bib's range") << 0 << ""
                                                    << "99999999999" << depassement << true;
    QTest::newRow("laps: bib beyond a bib's range") << 1 << ""
                                                    << "99999999999" << depassement << true;
    // A bib is its digits alone: read by its leading number, "1e3" was
    // recorded as bib 1000, ".5" as bib 1, "-1" as a bib nobody wears and a
    // letter in race mode as no bib at all.
    const QString format("Format de dossard non valide (format numérique)");
    for (const char *typed : {"1e3", "+5", ".5", "-1", "12abc", "x", "4b"})
        QTest::addRow("race: \"%s\" is no bib", typed) << 0 << "" << typed << format << true;
    for (const char *typed : {"1e3", "-1", "5-"})
        QTest::addRow("laps: \"%s\" is no bib", typed) << 1 << "" << typed << format << true;
}

void TestChrono::refusedBibStaysSelected()
{
    QFETCH(int, mode);
    QFETCH(QString, before);
    QFETCH(QString, bib);
    QFETCH(QString, message);
    QFETCH(bool, gardee);
    FenetreChrono w(m_base.db, static_cast<ModeChrono>(mode));
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(30);
    auto *dernier = w.f->findChild<QCheckBox *>("chkSaisieLastTour");
    if (before == u"stopped") {
        QTest::keyClick(w.dossard(), Qt::Key_F6); // no record, no top: the clock stops
        QVERIFY(!w.f->session().enMarche());
    } else if (before.startsWith(u"final ")) {
        QTest::mouseClick(dernier, Qt::LeftButton);
        w.enregistrer(before.mid(6));
        QTest::mouseClick(dernier, Qt::LeftButton);
    } else if (before == u"final") {
        QTest::mouseClick(dernier, Qt::LeftButton); // the final lap of the bib typed next
    } else if (!before.isEmpty()) {
        w.enregistrer(before);
    }
    const qint64 lignes = m_base.count("SELECT count(*) FROM tChrono");
    const qint64 dernierNo = m_base.count("SELECT COALESCE(MAX(nochrono), 0) FROM tChrono");
    w.ui.messages.clear();
    w.enregistrer(bib);
    const QString dit = w.ui.lastMessage().trimmed();
    QVERIFY2(dit.startsWith(message), qPrintable(dit));
    const QString garde("Le temps a été enregistré sans dossard : complétez son dossard dans la liste.");
    QCOMPARE(dit.endsWith(garde), gardee);
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), lignes + (gardee ? 1 : 0));
    if (gardee) {
        // Its time, 30 s after the start, without bib or lap; the row made
        // current in the grid.
        QCOMPARE(m_base.db
                     .scalar("SELECT COALESCE(dossard, '') || ':' || COALESCE(typetour, '') || ':' || performancen "
                             "|| ':' || performance FROM tChrono WHERE nochrono > ?",
                             {dernierNo})
                     .toString(),
                 QStringLiteral("::30:30''"));
        const auto *m = qobject_cast<ChronoModel *>(w.grille()->model());
        QCOMPARE(m->lignes().at(w.grille()->currentIndex().row()).noChrono,
                 m_base.count("SELECT MAX(nochrono) FROM tChrono"));
    }
    if (before == u"final")
        QTest::mouseClick(dernier, Qt::LeftButton);
    QCOMPARE(w.dossard()->text(), bib);
    QCOMPARE(w.dossard()->selectedText(), bib);
    if (!w.f->session().enMarche())
        QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(30);
    w.enregistrer("303");
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono WHERE dossard = 303"), 1);
    QCOMPARE(w.dossard()->text(), QString());
}

void TestChrono::keysTypedUnderARefusalAreEachAPress_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("avant");   // typed a minute after the start, a box opening at a refused bib
    QTest::addColumn<QString>("pendant"); // typed at a stretch as the box opens
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("rows"); // "bib:time" in the order taken
    const QString garde("\r\nLe temps a été enregistré sans dossard : complétez son dossard dans la liste.");
    QTest::newRow("race: bib already recorded, the next bib typed on")
        << 0 << "12\n12\n"
        << "7\n"
        << "Le dossard est déjà attribué" + garde << QStringList{"12:100", ":100", "7:100", "8:120"};
    QTest::newRow("race: bib refused, two finishers typed on")
        << 0 << "4b\n"
        << "7\n9\n"
        << "Format de dossard non valide (format numérique)" + garde << QStringList{":100", "7:100", "9:100", "8:120"};
    QTest::newRow("laps: no bib, the next bib typed on")
        << 1 << "\n"
        << "7\n"
        << "La saisie du dossard est obligatoire" + garde << QStringList{":100", "7:100", "8:120"};
}

// The keys typed with no pause after a press whose bib is refused come while
// its box opens: they never answer it, and none is lost either. Each Enter
// among them is a press, taken once the box is answered, with the time its
// key was pressed (the box read 20 s later), its bib typed before it; the
// refused press keeps its time on a row without bib.
void TestChrono::keysTypedUnderARefusalAreEachAPress()
{
    QFETCH(int, mode);
    QFETCH(QString, avant);
    QFETCH(QString, pendant);
    QFETCH(QString, box);
    QFETCH(QStringList, rows);
    FenetreChrono w(m_base.db, static_cast<ModeChrono>(mode));
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    QMainWindow principale; // the program's main window, under the boxes
    quint64 temps = 100000;
    QString lue;
    bool tapee = false;
    w.ui.onMessage = [&](const MessageBox &m) {
        test::montrerBoite(principale, m, [&] {
            tapee = true;
            for (const QChar c : pendant)
                test::toucheA(c, temps += 30);
            QApplication::processEvents();
            lue = test::texteBoiteModale();
            // Read 20 s later, then answered.
            w.t.advance(20);
            test::toucheA(QLatin1Char('\n'), temps += 20000);
        });
    };
    w.dossard()->setFocus();
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(60);
    for (const QChar c : avant)
        test::toucheA(c, temps += 30);
    QTRY_VERIFY(tapee);
    QTRY_COMPARE(m_base.count("SELECT count(*) FROM tChrono"), qint64(rows.size() - 1));
    QVERIFY2(lue.startsWith(QString(box).replace("\r\n", "\n").trimmed()), qPrintable(lue));
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages.first().text, box);
    // The next finisher, typed once the box is gone: the clock's time now.
    QApplication::setActiveWindow(w.f.get());
    QCOMPARE(QApplication::focusWidget(), w.dossard());
    for (const QChar c : QStringLiteral("8\n"))
        test::toucheA(c, temps += 1000);
    QCOMPARE(test::firstColumn(m_base.db,
                               "SELECT COALESCE(dossard, '') || ':' || performancen FROM tChrono ORDER BY nochrono"),
             rows);
    QCOMPARE(w.dossard()->text(), QString());
}

// Before the clock's first start, Enter and "Enregistrer temps" do nothing:
// no box, no row, the bib box as it was.
void TestChrono::recordBeforeTheFirstStartDoesNothing()
{
    for (const ModeChrono mode : {ModeChrono::Course, ModeChrono::Duree}) {
        FenetreChrono w(m_base.db, mode);
        QTest::keyClicks(w.dossard(), "12");
        QTest::keyClick(w.dossard(), Qt::Key_Return);
        QTest::mouseClick(w.f->findChild<QPushButton *>("cmdAction(4)"), Qt::LeftButton);
        QCOMPARE(w.ui.messageTexts(), QStringList{});
        QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 0);
        QCOMPARE(w.dossard()->text(), QString("12"));
        // "Ajouter" still adds a row without time.
        QTest::mouseClick(w.f->findChild<QPushButton *>("cmdAction(6)"), Qt::LeftButton);
        QCOMPARE(m_base.count("SELECT count(*) FROM tChrono WHERE dossard = 12 AND performancen IS NULL"), 1);
        m_base.db.exec("DELETE FROM tChrono");
    }
}

// Lap mode: the "tp/tour" header sorts on the lap time's text; a row
// recorded in race mode has no lap kind and shows no lap label.
void TestChrono::lapTimeHeaderAndRaceRowsInLapMode()
{
    FenetreChrono w(m_base.db, ModeChrono::Duree);
    w.f->findChild<QLineEdit *>("txtDistanceDepart")->setText("100");
    w.f->findChild<QLineEdit *>("txtDistanceTour")->setText("400");
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    for (const auto &[secondes, bib] : {std::pair{200, "1"}, {600, "1"}, {100, "2"}}) {
        w.t.advance(secondes);
        w.enregistrer(bib);
    }
    // Lap times 3'20'' and 10'00'' for bib 1, 15'00'' for bib 2.
    ChronoStore(m_base.db, "A").EnregistrerTemps(ModeChrono::Course, {.dossard = "9", .temps = 1234, .nbSaisie = 0});
    w.f->recharger();
    const int tpTour = static_cast<int>(ColonneChrono::TpTour);
    QHeaderView *h = w.grille()->horizontalHeader();
    QAbstractItemModel *m = w.grille()->model();
    const auto trier = [&](Qt::KeyboardModifiers touches) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, touches, QPoint(h->sectionViewportPosition(tpTour) + 5, 5));
        QStringList ordre;
        for (int r = 0; r < m->rowCount(); ++r)
            ordre << m->index(r, int(ColonneChrono::Dossard)).data().toString() + ":" +
                         m->index(r, int(ColonneChrono::Tour)).data().toString() + ":" +
                         m->index(r, tpTour).data().toString();
        return ordre;
    };
    // By the lap times' values (as texts 10'00'' came before 3'20''), the
    // rows without lap time with the empty ones: last, first with Shift.
    QCOMPARE(trier({}), (QStringList{"1:100 m:3'20''", "1:Tour n° 1:10'00''", "2:100 m:15'00''", "9::"}));
    QCOMPARE(trier(Qt::ShiftModifier),
             (QStringList{"9::", "2:100 m:15'00''", "1:Tour n° 1:10'00''", "1:100 m:3'20''"}));
}

// A cell of the list corrected in place: typed, then Enter, which ends the
// correction and records no time; the bib box gets the focus back.
void TestChrono::cellCorrectedInPlace_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // bib:performance:lap time, by bib and lap
    const int perf = static_cast<int>(ColonneChrono::Perf);
    QTest::newRow("race: time") << 0 << perf << "115" << QStringList{"7:1'15'':", "8:2'00'':"};
    QTest::newRow("race: bib") << 0 << int(ColonneChrono::Dossard) << "9" << QStringList{"8:2'00'':", "9:1'00'':"};
    // The list may hold a bib twice while it is being corrected (the bib of
    // the other row mended next): only a press is refused a bib already
    // recorded; the import of the list tells a bib given twice.
    QTest::newRow("race: bib of another row")
        << 0 << int(ColonneChrono::Dossard) << "8" << QStringList{"8:1'00'':", "8:2'00'':"};
    QTest::newRow("race: comment") << 0 << int(ColonneChrono::Commentaire) << "chute"
                                   << QStringList{"7:1'00'':chute", "8:2'00'':"};
    QTest::newRow("laps: time") << 1 << perf << "45" << QStringList{"7:45'':45''", "7:2'00'':1'15''"};
    QTest::newRow("laps: bib") << 1 << int(ColonneChrono::Dossard) << "8"
                               << QStringList{"7:2'00'':2'00''", "8:1'00'':1'00''"};
}

void TestChrono::cellCorrectedInPlace()
{
    QFETCH(int, mode);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    FenetreChrono w(m_base.db, static_cast<ModeChrono>(mode));
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    w.f->findChild<QLineEdit *>("txtDistanceDepart")->setText("1000");
    w.f->findChild<QLineEdit *>("txtDistanceTour")->setText("1000");
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(60);
    w.enregistrer("7");
    const qint64 premier = m_base.db.scalar("SELECT max(nochrono) FROM tChrono").toLongLong();
    w.t.advance(60);
    w.enregistrer(mode == 0 ? "8" : "7");
    w.taper(w.cellule(premier, static_cast<ColonneChrono>(column)), typed);
    w.dossard()->setFocus(); // the cell left
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 2);
    QCOMPARE(w.ui.messages.size(), 0);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || performance || ':' || (CASE WHEN typetour IS "
                                          "NULL THEN COALESCE(commentaire, '') ELSE alluretemps END) FROM tChrono "
                                          "ORDER BY dossard, notour"),
             expected);
}

void TestChrono::cellCheckOfTheWorkspace_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("row");     // "bib|comment" afterwards
    const int bib = static_cast<int>(ColonneChrono::Dossard);
    const int comment = static_cast<int>(ColonneChrono::Commentaire);
    QTest::newRow("bib with a letter") << bib << "12a"
                                       << "Format de dossard non valide (format numérique)"
                                       << "5|";
    // The list repeats bibs: one that an entry holds is no refusal.
    QTest::newRow("bib of an entry") << bib << "12"
                                     << ""
                                     << "12|";
    QTest::newRow("bib outside the workstation's range") << bib << "120"
                                                         << "Le dossard est en dehors de la plage de saisie définie"
                                                         << "5|";
    QTest::newRow("comment too long") << comment << QString(256, 'x') << "La valeur saisie est trop longue"
                                      << "5|";
    QTest::newRow("comment") << comment << "chute"
                             << ""
                             << "5|chute";
}

// The chronometer's list runs the workspace's cell check with its row's
// number: a bib is checked for its form and this workstation's range, not
// for uniqueness; a text for its field's size. Refused, the cell keeps its
// value.
void TestChrono::cellCheckOfTheWorkspace()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, row);
    test::TempInstall install;
    test::ScriptedInteraction ui;
    TestClock t;
    auto app = programme(install, ui, t);
    Database &db = app->context().session.database;
    app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    QVERIFY(app->workspace().commandes().run("AddEpreuve"));
    events::cEpreuve *e = app->workspace().epreuve();
    QVERIFY(e);
    db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, 12)",
            {e->NoEpreuveCompetition()});
    // Network use: this workstation types bibs 1 to 99.
    QVERIFY(app->context().settings.store().writeRaw("NomPoste", "POSTE-A"));
    db.exec("UPDATE tCompetition SET utilisationreseau = -1");
    app->workspace().competition()->param().utilisationReseau = true;
    db.exec("INSERT INTO tGestionReseau (noepreuvecompetitionind, poste, plageinf, plagesup) "
            "VALUES (?, 'POSTE-A', 1, 99)",
            {e->NoEpreuveCompetition()});
    e->RefreshParamReseau();

    app->mainWindow().action(shell::menu::chronometre(0))->trigger();
    ChronoWindow *f = app->chronoWindow();
    QVERIFY(f);
    auto *bib = f->findChild<QLineEdit *>("txtDossard");
    QTest::keyClick(bib, Qt::Key_F8);
    t.advance(60);
    QTest::keyClicks(bib, "5");
    QTest::keyClick(bib, Qt::Key_Return);
    const qint64 no = db.scalar("SELECT max(nochrono) FROM tChrono").toLongLong();
    const auto *m = qobject_cast<ChronoModel *>(f->grille()->model());
    QVERIFY(m);
    f->grille()->setFocus();
    f->grille()->setCurrentIndex(m->index(m->ligneDe(no), column));
    ui.messages.clear();
    QTest::keyClick(f->grille(), typed.at(0).toLatin1());
    QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
    bib->setFocus(); // the cell left
    // Shown as the grids show a refusal: the message, then its (empty) context.
    QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message + "\r\n"});
    QCOMPARE(db.scalar("SELECT COALESCE(dossard, '') || '|' || COALESCE(commentaire, '') FROM tChrono "
                       "WHERE nochrono = ?",
                       {no})
                 .toString(),
             row);
}

void TestChrono::cellLeftEachWay_data()
{
    QTest::addColumn<int>("touche"); // the key that leaves the cell, none for a click
    QTest::addColumn<int>("modifs");
    QTest::addColumn<int>("clic"); // 1 another cell of the row, 2 another row, 3 a header
    QTest::addColumn<bool>("derniere");
    QTest::addColumn<bool>("refusee");
    struct Voie {
        const char *nom;
        int touche, modifs, clic;
    };
    const QList<Voie> voies{
        {"Down", Qt::Key_Down, 0, 0},
        {"Up", Qt::Key_Up, 0, 0},
        {"PageDown", Qt::Key_PageDown, 0, 0},
        {"PageUp", Qt::Key_PageUp, 0, 0},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 0},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, 0},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, 0},
        {"Tab", Qt::Key_Tab, 0, 0},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 0},
        {"a click on another cell of the row", 0, 0, 1},
        {"a click on another row", 0, 0, 2},
        {"a header click", 0, 0, 3},
    };
    for (const Voie &v : voies)
        for (const bool derniere : {false, true})
            for (const bool refusee : {true, false})
                QTest::addRow("%s, %s, %s", v.nom, derniere ? "last row" : "first row", refusee ? "refused" : "taken")
                    << v.touche << v.modifs << v.clic << derniere << refusee;
}

// The chronometer's list, a bib typed into a row's cell (the first or the
// last row), the cell then left each way but Enter (which records a time
// wherever the focus is). A bib refused is told once and keeps the user in
// the cell, in edit with what was typed; nothing is stored. A bib taken is
// written before the way moves on, nothing told.
void TestChrono::cellLeftEachWay()
{
    QFETCH(int, touche);
    QFETCH(int, modifs);
    QFETCH(int, clic);
    QFETCH(bool, derniere);
    QFETCH(bool, refusee);
    FenetreChrono w(m_base.db, static_cast<ModeChrono>(0));
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(60);
    w.enregistrer("7");
    w.t.advance(60);
    w.enregistrer("8");
    const auto *m = qobject_cast<ChronoModel *>(w.grille()->model());
    QCOMPARE(m->rowCount(), 2);
    const int ligne = derniere ? 1 : 0;
    const qint64 no = m->lignes().at(ligne).noChrono;
    const QString avant = m_base.db.scalar("SELECT dossard FROM tChrono WHERE nochrono = ?", {no}).toString();
    const QString tape = refusee ? QStringLiteral("4b") : QStringLiteral("9");
    const int colonne = static_cast<int>(ColonneChrono::Dossard);
    w.ui.messages.clear();
    w.taper(m->index(ligne, colonne), tape);
    if (touche != 0) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(touche),
                        static_cast<Qt::KeyboardModifiers>(modifs));
    } else {
        QTableView *g = w.grille();
        const QModelIndex cible = m->index(clic == 2 ? 1 - ligne : ligne, static_cast<int>(ColonneChrono::Perf));
        if (clic == 3) {
            QHeaderView *h = g->horizontalHeader();
            const int c = static_cast<int>(ColonneChrono::Perf);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
        } else {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cible).center());
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString stocke = m_base.db.scalar("SELECT dossard FROM tChrono WHERE nochrono = ?", {no}).toString();
    if (!refusee) {
        QVERIFY2(w.ui.messages.isEmpty(), qPrintable(w.ui.lastMessage()));
        QCOMPARE(stocke, tape);
        return;
    }
    QCOMPARE(w.ui.messageTexts(), QStringList{"Format de dossard non valide (format numérique)\r\n"});
    QCOMPARE(stocke, avant);
    auto *editeur = qobject_cast<QLineEdit *>(w.grille()->indexWidget(w.grille()->currentIndex()));
    QVERIFY2(editeur, "the cell was left");
    QCOMPARE(w.grille()->currentIndex(), m->index(m->ligneDe(no), colonne));
    QCOMPARE(editeur->text(), tape);
    QCOMPARE(QApplication::focusWidget(), editeur);
}

// Lap mode: with "Saisie dernier tour" ticked, the bib's final lap is
// recorded without time and the bib box takes the focus again; the distance
// is typed into the lap's cell.
void TestChrono::lapDistanceTypedInItsCell()
{
    FenetreChrono w(m_base.db, ModeChrono::Duree);
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(300);
    w.enregistrer("7");
    QTest::mouseClick(w.f->findChild<QCheckBox *>("chkSaisieLastTour"), Qt::LeftButton);
    QCOMPARE(w.ui.lastStatus("Operation"), QString("Saisie de la distance parcourue dans le dernier tour"));
    w.t.advance(60);
    w.f->findChild<QCheckBox *>("chkSaisieLastTour")->setFocus();
    w.enregistrer("7");
    QCOMPARE(QApplication::focusWidget(), w.dossard());
    const qint64 final = m_base.db.scalar("SELECT nochrono FROM tChrono WHERE typetour = 2").toLongLong();
    w.taper(w.cellule(final, ColonneChrono::Perf), "450");
    w.dossard()->setFocus();
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || notour || ':' || typetour || ':' || performance "
                                          "FROM tChrono ORDER BY dossard, notour"),
             (QStringList{"7:0:0:5'00''", "7:1:2:450m"}));
    QVERIFY2(w.ui.messages.isEmpty(), qPrintable(w.ui.lastMessage()));
}

// Enter in a cell being corrected writes the cell, then records a time as it
// does wherever the focus is: with the bib box empty, a row without bib in
// race mode, the bib's refusal in lap mode.
void TestChrono::enterInACellRecords_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected"); // bib:performance, by bib and lap
    QTest::addColumn<QString>("message");
    QTest::newRow("race") << 0 << QStringList{":2'00''", "7:1'15''"} << "";
    // Lap mode needs a bib: the press is kept without one, and told.
    QTest::newRow("laps") << 1 << QStringList{":2'00''", "7:1'15''"}
                          << "La saisie du dossard est obligatoire\r\nLe temps a été enregistré sans dossard : "
                             "complétez son dossard dans la liste.";
}

void TestChrono::enterInACellRecords()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    FenetreChrono w(m_base.db, static_cast<ModeChrono>(mode));
    QVERIFY(QTest::qWaitForWindowActive(w.f.get()));
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(60);
    w.enregistrer("7");
    const qint64 premier = m_base.db.scalar("SELECT max(nochrono) FROM tChrono").toLongLong();
    w.t.advance(60);
    w.taper(w.cellule(premier, ColonneChrono::Perf), "115");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT COALESCE(dossard, '') || ':' || performance FROM tChrono "
                                          "ORDER BY dossard, notour"),
             expected);
    QCOMPARE(w.ui.lastMessage().trimmed(), message);
    QCOMPARE(QApplication::focusWidget(), w.dossard());
}

// "Importer un fichier temps...": the records' clearing agreed to stops the
// clock, even when no file is chosen after; the records stay until a file
// replaces them. Refused, nothing changes.
void TestChrono::importStopsTheClock()
{
    FenetreChrono w(m_base.db, ModeChrono::Course);
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(30);
    w.enregistrer("12");
    QAction *importer = w.f->findChild<QAction *>("mnuFichier_sm1(1)");
    w.ui.answer(Answer::No);
    importer->trigger();
    QVERIFY(w.f->session().enMarche());
    w.ui.answer(Answer::Yes);
    w.ui.answerFile(QString()); // the dialog cancelled
    importer->trigger();
    QVERIFY(!w.f->session().enMarche());
    QCOMPARE(w.f->findChild<QLabel *>("lblTemps")->text(), QString("00:00:00"));
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 1);
}

// Each question that deletes records has No as its default button: Enter
// pressed on it by habit keeps them.
void TestChrono::deleteQuestionsDefaultToNo_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("question");
    QTest::newRow("Fermer") << "Fermer"
                            << "Les données du chronomètre vont être effacées.\r\nVoulez-vous continuer ?";
    QTest::newRow("reset (F10)") << "F10"
                                 << "Le chronomètre va être remis à zéro.\r\nVoulez-vous continuer ?";
    QTest::newRow("Supprimer") << "Supprimer"
                               << "Vous allez supprimer les temps sélectionnés.\r\nVoulez-vous continuer ?";
    QTest::newRow("new race (F6)") << "F6"
                                   << "Les données du chronomètre vont être effacées.\r\nVoulez-vous continuer ?";
    QTest::newRow("time file import") << "import"
                                      << "Les données du chronomètre vont être effacées.\r\nVoulez-vous continuer ?";
}

void TestChrono::deleteQuestionsDefaultToNo()
{
    QFETCH(QString, how);
    QFETCH(QString, question);
    FenetreChrono w(m_base.db, ModeChrono::Course);
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    w.t.advance(30);
    w.enregistrer("12");
    w.f->recharger();
    if (how == u"Fermer") {
        w.f->findChild<QAction *>("mnuFichier_sm1(2)")->trigger();
        QVERIFY(w.f->isVisible());
    } else if (how == u"Supprimer") {
        w.grille()->setCurrentIndex(w.grille()->model()->index(0, 0));
        QTest::mouseClick(w.f->findChild<QPushButton *>("cmdAction(7)"), Qt::LeftButton);
    } else if (how == u"import") {
        w.f->findChild<QAction *>("mnuFichier_sm1(1)")->trigger();
    } else {
        QTest::keyClick(w.dossard(), how == u"F10" ? Qt::Key_F10 : Qt::Key_F6);
    }
    QVERIFY(!w.ui.messages.isEmpty());
    QCOMPARE(w.ui.messages.last().text, question);
    QCOMPARE(w.ui.messages.last().defaultButton, DefaultButton::Second);
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 1);
}

// Quitting with the window open goes through its clearing question: No
// keeps the program and the window open with their records; Yes clears them
// and quits, and the next start opens a chronometer as after a first start.
void TestChrono::quitGoesThroughTheClearing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Quitter") << false;
    QTest::newRow("the close box") << true;
}

void TestChrono::quitGoesThroughTheClearing()
{
    QFETCH(bool, closeBox);
    test::TempInstall install;
    test::ScriptedInteraction ui;
    TestClock t;
    const QString question =
        QStringLiteral("Les données du chronomètre vont être effacées.\r\nVoulez-vous continuer ?");
    {
        auto app = programme(install, ui, t);
        shell::MainWindow &w = app->mainWindow();
        w.action(shell::menu::chronometre(0))->trigger();
        ChronoWindow *f = app->chronoWindow();
        auto *bib = f->findChild<QLineEdit *>("txtDossard");
        QTest::keyClick(bib, Qt::Key_F8);
        for (const char *b : {"12", "13"}) {
            t.advance(30);
            QTest::keyClicks(bib, b);
            QTest::keyClick(bib, Qt::Key_Return);
        }
        QTest::mouseClick(f->findChild<QPushButton *>("cmdAction(3)"), Qt::LeftButton); // a top
        const auto quitter = [&](Answer effacer) {
            ui.messages.clear();
            if (closeBox) {
                ui.answer(Answer::Yes); // "Vous allez quitter Quorel Pedral."
                ui.answer(effacer);
                w.close();
            } else {
                ui.answer(effacer);
                w.action(shell::menu::competition(10))->trigger();
            }
            QCOMPARE(ui.messages.last().text, question);
        };
        quitter(Answer::No);
        QVERIFY(w.isVisible());
        QCOMPARE(app->chronoWindow(), f);
        QCOMPARE(f->grille()->model()->rowCount(), 2);
        QVERIFY(f->session().enMarche());
        quitter(Answer::Yes);
        QVERIFY(!w.isVisible());
        QCOMPARE(ui.messageTexts().count(question), 1);
    }
    t.advance(30);
    auto again = test::demarrerProgramme(install, ui, [&t] { return t.wall; });
    again->context().clock.setMonotonic([&t] { return t.monotonic; });
    again->mainWindow().action(shell::menu::chronometre(0))->trigger();
    ChronoWindow *g = again->chronoWindow();
    QCOMPARE(g->grille()->model()->rowCount(), 0);
    QVERIFY(!g->session().enMarche());
    QCOMPARE(g->session().texteHorloge(), QString("00:00:00"));
    QCOMPARE(g->session().texteTop(), std::nullopt);
}

// Presses taken while another workstation holds the file, then the program
// killed: the chronometer opened again writes every one of them, once, with
// the time of its key; opened once more, it writes none again.
void TestChrono::pressesSurviveAKillWhileTheFileIsHeld()
{
    test::TempInstall install;
    {
        test::ScriptedInteraction ui;
        test::demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 10, 26), QTime(1, 30)); });
    }
    QProcess presseur;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kPresseurInstallation, install.root());
    presseur.setProcessEnvironment(env);
    presseur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    presseur.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(presseur.waitForStarted());
    QCOMPARE(ligneDe(presseur), QByteArray("pret"));
    const QString base = install.path("base/Vindar.db");
    {
        Database autre;
        tenir(autre, base);
        presseur.write("go\n");
        QStringList pris;
        for (QByteArray l = ligneDe(presseur); l != "fin"; l = ligneDe(presseur)) {
            QVERIFY2(!l.isEmpty(), "the chronometer stopped before its last press");
            pris << QString::fromLatin1(l).replace(' ', ':');
        }
        QCOMPARE(pris.size(), kAppuisPresseur);
        presseur.kill();
        QVERIFY(presseur.waitForFinished());
        QCOMPARE(autre.scalar("SELECT count(*) FROM tChrono").toInt(), 0);
        autre.rollback();
        autre.close();

        for (int ouverture = 0; ouverture < 2; ++ouverture) {
            test::ScriptedInteraction ui;
            TestClock t;
            auto app = test::demarrerProgramme(install, ui, [&t] { return t.wall; });
            app->mainWindow().action(shell::menu::chronometre(0))->trigger();
            QVERIFY(app->chronoWindow());
            QCOMPARE(test::firstColumn(app->context().session.database,
                                       "SELECT dossard || ':' || performancen FROM tChrono ORDER BY nochrono"),
                     pris);
            QCOMPARE(app->chronoWindow()->grille()->model()->rowCount(), kAppuisPresseur);
        }
    }
}

// A journal left by a crash after its presses went into the file (its
// removal lost, and maybe the marks that say each press is finished): the
// chronometer opened again, on a free or a held file, writes none of them
// twice, and the press taken next is written after them.
void TestChrono::journalNeverWritesAPressTwice_data()
{
    QTest::addColumn<bool>("finsPerdues"); // the unforced finish marks lost too
    QTest::addColumn<bool>("tenu");        // the file held when the chronometer opens again
    QTest::newRow("removal lost") << false << false;
    QTest::newRow("finish marks lost") << true << false;
    QTest::newRow("removal lost, file held") << false << true;
    QTest::newRow("finish marks lost, file held") << true << true;
}

void TestChrono::journalNeverWritesAPressTwice()
{
    QFETCH(bool, finsPerdues);
    QFETCH(bool, tenu);
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    const auto journaux = [&prive] { return QDir(prive.path()).entryList(QDir::Files); };
    QString journal;
    QByteArray laisse;
    {
        SessionChrono s(m_base.db, t.clock, ui, "A", prive.path());
        s.DemarrerChrono();
        Database autre;
        tenir(autre, m_base.db.path());
        appuyerChaqueMinute(s, t, {"1", "2", "3"});
        QCOMPARE(s.appuisEnAttente(), 3);
        QCOMPARE(journaux().size(), 1);
        journal = prive.filePath(journaux().first());
        // A second name of the journal keeps what its removal would lose:
        // what a crash just before the removal leaves.
        std::filesystem::create_hard_link(journal.toStdString(), (journal + ".copie").toStdString());
        autre.rollback();
        QCOMPARE(s.ecrireEnAttente().lignes.size(), 3);
        QVERIFY(!QFileInfo::exists(journal));
        QFile f(journal + ".copie");
        QVERIFY(f.open(QIODevice::ReadOnly));
        while (!f.atEnd()) {
            const QByteArray ligne = f.readLine();
            if (!(finsPerdues && ligne.startsWith("F\t")))
                laisse += ligne;
        }
    }
    QVERIFY(laisse.contains("\nE\t"));
    QFile::remove(journal + ".copie");
    QFile f(journal);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(laisse);
    f.close();

    Database autre;
    if (tenu)
        tenir(autre, m_base.db.path());
    SessionChrono again(m_base.db, t.clock, ui, "A", prive.path());
    t.advance(60);
    again.dossard = QStringLiteral("4");
    again.EnregistrerTemps();
    if (tenu) {
        QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 3);
        autre.rollback();
        again.ecrireEnAttente();
    }
    QCOMPARE(again.appuisEnAttente(), 0);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || performancen FROM tChrono ORDER BY nochrono"),
             (QStringList{"1:100", "2:200", "3:300", "4:400"}));
    QVERIFY(journaux().isEmpty());
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
}

namespace
{

// A journal of three presses (bibs 1, 2, 3 at 1, 2, 3 minutes) that a
// stopped program left for the base `base`, the line of the second damaged.
QByteArray journalAbime(const QString &dossier, const QString &base)
{
    {
        JournalAppuis j(dossier, QStringLiteral("A"), base);
        for (int n = 1; n <= 3; ++n)
            j.noterAppui({.dossard = QString::number(n), .temps = n * 100, .numero = n});
    }
    QFile f(QDir(dossier).filePath(QDir(dossier).entryList(QDir::Files).value(0)));
    f.open(QIODevice::ReadOnly);
    QList<QByteArray> lignes = f.readAll().split('\n');
    f.close();
    lignes[2][0] = 'X';
    const QByteArray abime = lignes.join('\n');
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(abime);
    return abime;
}

// The one file of the folder, and what it holds.
std::pair<QString, QByteArray> seulFichier(const QTemporaryDir &dossier)
{
    const QStringList fichiers = QDir(dossier.path()).entryList(QDir::Files);
    if (fichiers.size() != 1)
        return {fichiers.join(' '), {}};
    QFile f(dossier.filePath(fichiers.first()));
    f.open(QIODevice::ReadOnly);
    return {f.fileName(), f.readAll()};
}

QString messageIllisible(const QString &perdus, const QString &fichier)
{
    return "Le journal des appuis du chronomètre n'a pas pu être lu en entier.\r\n" + perdus +
           " ; les appuis lisibles ont été repris.\r\nLe journal a été conservé dans le fichier :\r\n" +
           QDir::toNativeSeparators(fichier);
}

} // namespace

// A journal that cannot be read whole (its last line cut short by a stop, a
// damaged byte in its heading or in a press's line) is never deleted: its
// readable presses are written, the journal is kept aside as it was, and the
// user is told how many presses could not be read. A press taken after it,
// while another workstation holds the file, never joins a cut line.
void TestChrono::journalNotReadWhole_data()
{
    QTest::addColumn<QString>("degat");      // "cut", "cut 2" (the line after it gone), "heading" or "press 2"
    QTest::addColumn<bool>("appuiTenu");     // bib 4 pressed on a held file, then the program stopped
    QTest::addColumn<QStringList>("ecrits"); // bib:time written, in their order
    QTest::addColumn<QString>("perdus");
    // Cut, nothing tells how many lines went after the cut.
    QTest::newRow("last line cut") << "cut" << false << QStringList{"1:100", "2:200"}
                                   << "Au moins 1 appui n'a pas pu être lu";
    QTest::newRow("cut in press 2, the line after it gone")
        << "cut 2" << false << QStringList{"1:100"} << "Au moins 1 appui n'a pas pu être lu";
    QTest::newRow("heading damaged") << "heading" << false << QStringList{"1:100", "2:200", "3:300"}
                                     << "Tous ses appuis ont pu être lus";
    QTest::newRow("press line damaged") << "press 2" << false << QStringList{"1:100", "3:300"}
                                        << "1 appui n'a pas pu être lu";
    QTest::newRow("last line cut, then a press on a held file")
        << "cut" << true << QStringList{"1:100", "2:200", "4:400"} << "Au moins 1 appui n'a pas pu être lu";
}

void TestChrono::journalNotReadWhole()
{
    QFETCH(QString, degat);
    QFETCH(bool, appuiTenu);
    QFETCH(QStringList, ecrits);
    QFETCH(QString, perdus);
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    QString journal;
    {
        SessionChrono s(m_base.db, t.clock, ui, "A", prive.path());
        s.DemarrerChrono();
        Database autre;
        tenir(autre, m_base.db.path());
        appuyerChaqueMinute(s, t, {"1", "2", "3"});
        journal = prive.filePath(QDir(prive.path()).entryList(QDir::Files).value(0));
        autre.rollback();
    }
    // The heading, then one line for each press.
    QFile f(journal);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lignes = f.readAll().split('\n');
    f.close();
    QCOMPARE(lignes.size(), 5);
    QByteArray abime;
    if (degat.startsWith(u"cut")) {
        abime = lignes.mid(0, degat == u"cut" ? 4 : 3).join('\n');
        abime.chop(4);
    } else {
        lignes[degat == u"heading" ? 0 : 2][0] = 'X';
        abime = lignes.join('\n');
    }
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(abime);
    f.close();

    if (appuiTenu) {
        // A box may show while the other workstation's hold lasts.
        AutrePoste autre(m_base.db.path());
        QVERIFY(autre.tenir());
        SessionChrono s(m_base.db, t.clock, ui, "A", prive.path());
        t.advance(60);
        s.dossard = QStringLiteral("4");
        s.EnregistrerTemps();
        QCOMPARE(s.appuisEnAttente(), 3);
        QVERIFY(autre.lacher());
    }
    SessionChrono again(m_base.db, t.clock, ui, "A", prive.path());
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || performancen FROM tChrono ORDER BY nochrono"),
             ecrits);
    // The journal as the stop left it, beside the journal that is gone.
    const auto [aCote, garde] = seulFichier(prive);
    QVERIFY2(aCote.endsWith(".illisible"), qPrintable(aCote));
    QCOMPARE(garde, abime);
    QCOMPARE(ui.messageTexts(), QStringList{messageIllisible(perdus, aCote)});
}

// A crash can leave the first block of the journal zeroed: the heading and
// the presses whose lines began there are lost, and told by their number;
// those after it are written, and the journal kept aside as it was. The
// presses are numbered from 1 in each journal, a journal emptied before
// included.
void TestChrono::journalWithItsFirstBlockZeroed_data()
{
    QTest::addColumn<int>("octets");
    QTest::newRow("1,024 bytes") << 1024;
    QTest::newRow("4,096 bytes") << 4096;
    // Negative: the block ends where the n-th line after the heading begins.
    QTest::newRow("up to the 10th line's first byte") << -10;
}

void TestChrono::journalWithItsFirstBlockZeroed()
{
    QFETCH(int, octets);
    constexpr int kAppuis = 160;
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    QString journal;
    {
        SessionChrono s(m_base.db, t.clock, ui, "A", prive.path());
        s.DemarrerChrono();
        AutrePoste autre(m_base.db.path());
        QVERIFY(autre.tenir());
        appuyerChaqueMinute(s, t, {"900"});
        QVERIFY(autre.lacher());
        QCOMPARE(s.ecrireEnAttente().lignes.size(), 1);
        QVERIFY(QDir(prive.path()).isEmpty());
        QVERIFY(autre.tenir());
        QStringList dossards;
        for (int i = 1; i <= kAppuis; ++i)
            dossards << QString::number(i);
        appuyerChaqueMinute(s, t, dossards);
        journal = prive.filePath(QDir(prive.path()).entryList(QDir::Files).value(0));
        QVERIFY(autre.lacher());
    }
    QFile f(journal);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray abime = f.readAll();
    f.close();
    if (octets < 0) {
        qsizetype debut = abime.indexOf('\n') + 1;
        for (int n = 1; n < -octets; ++n)
            debut = abime.indexOf('\n', debut) + 1;
        octets = static_cast<int>(debut);
    }
    QVERIFY(abime.size() > octets);
    // The presses whose line begins in the zeroed block, after the heading's,
    // and the one that begins just after it: the line break before it is
    // zeroed, so it is read glued to the block. Where a line begins depends
    // on the length of the base's path written in the heading.
    int perdus = 0;
    for (qsizetype debut = abime.indexOf('\n') + 1; debut <= octets; debut = abime.indexOf('\n', debut) + 1)
        ++perdus;
    abime.replace(0, octets, QByteArray(octets, '\0'));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(abime);
    f.close();

    SessionChrono again(m_base.db, t.clock, ui, "A", prive.path());
    QStringList ecrits{"900:100"};
    for (int i = perdus + 1; i <= kAppuis; ++i)
        ecrits << QStringLiteral("%1:%2").arg(i).arg(tempsDeSecondes(60 * (i + 1)));
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || performancen FROM tChrono ORDER BY nochrono"),
             ecrits);
    const auto [aCote, garde] = seulFichier(prive);
    QVERIFY2(aCote.endsWith(".journal.illisible"), qPrintable(aCote));
    QCOMPARE(garde, abime);
    QCOMPARE(ui.messageTexts(),
             QStringList{messageIllisible(QStringLiteral("%1 appuis n'ont pas pu être lus").arg(perdus), aCote)});
}

// A damaged journal opened again while its folder is full (nothing can be
// written there, the base has room): its readable presses are written all the
// same, and the journal then goes aside as it was.
void TestChrono::damagedJournalInAFullFolder()
{
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    // A base that writes nothing on the disk, so that only the folder is full.
    Database memoire;
    memoire.open(QStringLiteral(":memory:"), true);
    schema::createSchema(memoire);
    const QByteArray abime = journalAbime(prive.path(), memoire.path());
    {
        test::FileSizeLimit plein(0);
        SessionChrono s(memoire, t.clock, ui, "A", prive.path());
        QCOMPARE(s.appuisEnAttente(), 0);
    }
    QCOMPARE(test::firstColumn(memoire, "SELECT dossard || ':' || performancen FROM tChrono ORDER BY nochrono"),
             (QStringList{"1:100", "3:300"}));
    const auto [aCote, garde] = seulFichier(prive);
    QVERIFY2(aCote.endsWith(".journal.illisible"), qPrintable(aCote));
    QCOMPARE(garde, abime);
    // Why the journal could not be written, then what was lost of it.
    QCOMPARE(ui.messages.size(), 2);
    QVERIFY2(ui.messages.first().text.contains("\r\nLe journal du chronomètre " +
                                               QDir::toNativeSeparators(aCote.chopped(10)) +
                                               " ne peut pas être écrit : le fichier dépasse la taille permise.\r\n"),
             qPrintable(ui.messages.first().text));
    QCOMPARE(ui.lastMessage(), messageIllisible("1 appui n'a pas pu être lu", aCote));
}

// A damaged journal opened again while its folder is full and another
// workstation holds the base, the program then stopped: it stays where it is
// and is read again at the next opening, which writes its presses once and
// puts it aside; the opening after finds nothing.
void TestChrono::damagedJournalReadAgainUntilWritten()
{
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    const QByteArray abime = journalAbime(prive.path(), m_base.db.path());
    const QString journal = seulFichier(prive).first;
    {
        AutrePoste autre(m_base.db.path());
        QVERIFY(autre.tenir());
        test::FileSizeLimit plein(0);
        SessionChrono s(m_base.db, t.clock, ui, "A", prive.path());
        QCOMPARE(s.appuisEnAttente(), 2);
    }
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 0);
    QCOMPARE(seulFichier(prive), std::make_pair(journal, abime));
    QCOMPARE(ui.lastMessage(), messageIllisible("1 appui n'a pas pu être lu", journal));
    ui.messages.clear();
    {
        SessionChrono again(m_base.db, t.clock, ui, "A", prive.path());
        QCOMPARE(again.appuisEnAttente(), 0);
    }
    QCOMPARE(test::firstColumn(m_base.db, "SELECT dossard || ':' || performancen FROM tChrono ORDER BY nochrono"),
             (QStringList{"1:100", "3:300"}));
    const auto [aCote, garde] = seulFichier(prive);
    QVERIFY2(aCote.endsWith(".journal.illisible"), qPrintable(aCote));
    QCOMPARE(garde, abime);
    QCOMPARE(ui.messageTexts(), QStringList{messageIllisible("1 appui n'a pas pu être lu", aCote)});
    ui.messages.clear();
    SessionChrono encore(m_base.db, t.clock, ui, "A", prive.path());
    QCOMPARE(m_base.count("SELECT count(*) FROM tChrono"), 2);
    QVERIFY(ui.messages.isEmpty());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kPresseurInstallation)) {
        shell::GuardedApplication app(argc, argv);
        return presseur();
    }
    if (qEnvironmentVariableIsSet(kWorkerPoste)) {
        QCoreApplication app(argc, argv);
        return worker();
    }
    shell::GuardedApplication app(argc, argv);
    app.setEscapeObserver(&test::escapeFailsTheTest);
    TestChrono t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_chrono.moc"

// Lap mode: the race's first record gives its clock time to the first lap of
// every bib recorded later, also when it is a row without time ("Ajouter"),
// and also when that press waited in the journal for a file another
// workstation held while the program stopped. Before the clock has run, the
// clock's 00:00:00 is no passage and gives no first lap.
void TestChrono::addAsFirstPassageGivesTheCommonTime_data()
{
    QTest::addColumn<QString>("premier"); // "Enter", "Ajouter" or "Ajouter" before the start
    QTest::addColumn<bool>("tenu");       // the first press waits for the file across a restart
    QTest::addColumn<QStringList>("expected");
    const QStringList commun{"1:0:0:", "2:0:0:450", "2:1:1:958"};
    QTest::newRow("Enter") << "Enter" << false << QStringList{"1:0:0:450", "2:0:0:450", "2:1:1:958"};
    QTest::newRow("Ajouter") << "Ajouter" << false << commun;
    QTest::newRow("Ajouter, waiting in the journal") << "Ajouter" << true << commun;
    QTest::newRow("Ajouter before the start") << "avant" << false << QStringList{"1:0:0:", "2:0:0:508"};
}

void TestChrono::addAsFirstPassageGivesTheCommonTime()
{
    QFETCH(QString, premier);
    QFETCH(bool, tenu);
    QFETCH(QStringList, expected);
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    auto s = std::make_unique<SessionChrono>(m_base.db, t.clock, ui, "A", prive.path());
    s->InitForm(ModeChrono::Duree);
    s->tempsCommunATous = true;
    if (premier != u"avant")
        s->DemarrerChrono();
    t.advance(290);
    Database autre;
    if (tenu)
        tenir(autre, m_base.db.path());
    s->dossard = QStringLiteral("1");
    if (premier == u"Enter")
        s->EnregistrerTemps();
    else
        s->Ajouter();
    if (tenu) {
        // The program stops with the press in its journal; the file is free
        // again when it opens the chronometer anew.
        QCOMPARE(s->appuisEnAttente(), 1);
        s.reset();
        autre.rollback();
        s = std::make_unique<SessionChrono>(m_base.db, t.clock, ui, "A", prive.path());
        s->InitForm(ModeChrono::Duree);
        s->tempsCommunATous = true;
    }
    if (premier == u"avant")
        s->DemarrerChrono();
    t.advance(308);
    s->dossard = QStringLiteral("2");
    s->EnregistrerTemps();
    QCOMPARE(s->appuisEnAttente(), 0);
    QCOMPARE(rows(m_base.db), expected);
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
}

// "Supprimer": the row before the current one (not before the first row
// selected) is the current row afterwards; when there is none, or it was
// deleted too, the first row.
void TestChrono::rowSelectedAfterDeleting_data()
{
    QTest::addColumn<QList<int>>("selection"); // the rows selected, by position; none: the current row alone
    QTest::addColumn<int>("courant");
    QTest::addColumn<QString>("expected"); // the bib of the current row afterwards
    QTest::newRow("two rows, the row before the current one kept") << QList<int>{1, 4} << 4 << "4";
    QTest::newRow("three rows from the current one") << QList<int>{4, 2, 3} << 4 << "1";
    QTest::newRow("the row before the current one deleted too") << QList<int>{2, 3} << 3 << "1";
    QTest::newRow("the current row alone") << QList<int>{} << 3 << "3";
    QTest::newRow("the first row") << QList<int>{} << 0 << "2";
}

void TestChrono::rowSelectedAfterDeleting()
{
    QFETCH(QList<int>, selection);
    QFETCH(int, courant);
    QFETCH(QString, expected);
    FenetreChrono w(m_base.db, ModeChrono::Course);
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    for (int bib = 1; bib <= 6; ++bib) {
        w.t.advance(30);
        w.enregistrer(QString::number(bib));
    }
    w.f->recharger();
    QTableView *g = w.grille();
    QCOMPARE(g->model()->rowCount(), 6);
    g->setFocus();
    g->selectionModel()->clear();
    for (const int r : selection)
        g->selectionModel()->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g->selectionModel()->setCurrentIndex(g->model()->index(courant, 0), QItemSelectionModel::NoUpdate);
    w.ui.answer(Answer::Yes);
    QTest::mouseClick(w.f->findChild<QPushButton *>("cmdAction(7)"), Qt::LeftButton);
    QCOMPARE(g->model()->rowCount(), 6 - std::max<qsizetype>(1, selection.size()));
    QVERIFY(g->currentIndex().isValid());
    QCOMPARE(g->model()->index(g->currentIndex().row(), int(ColonneChrono::Dossard)).data().toString(), expected);
}

// Ctrl+A selects the whole text of every box the user types into: the bib,
// the two distances, a cell being corrected. What is typed next replaces it.
void TestChrono::ctrlASelectsTheBoxText_data()
{
    QTest::addColumn<QString>("boite"); // a box's name, or the column of a cell being corrected
    QTest::addColumn<int>("mode");
    QTest::newRow("bib box") << "txtDossard" << 0;
    QTest::newRow("bib box, laps") << "txtDossard" << 1;
    QTest::newRow("distance to the first lap") << "txtDistanceDepart" << 1;
    QTest::newRow("lap distance") << "txtDistanceTour" << 1;
    QTest::newRow("cell: bib") << "Dossard" << 0;
    QTest::newRow("cell: time") << "Perf" << 0;
    QTest::newRow("cell: comment") << "Commentaire" << 1;
}

void TestChrono::ctrlASelectsTheBoxText()
{
    QFETCH(QString, boite);
    QFETCH(int, mode);
    FenetreChrono w(m_base.db, static_cast<ModeChrono>(mode));
    QLineEdit *e = w.f->findChild<QLineEdit *>(boite);
    if (!e) {
        ChronoStore store(m_base.db, "A");
        const qint64 no = store.EnregistrerTemps(static_cast<ModeChrono>(mode), {.dossard = "5", .temps = 12}).noChrono;
        w.f->recharger();
        const ColonneChrono colonne = boite == u"Dossard" ? ColonneChrono::Dossard
                                      : boite == u"Perf"  ? ColonneChrono::Perf
                                                          : ColonneChrono::Commentaire;
        const QModelIndex cell = w.cellule(no, colonne);
        w.grille()->setFocus();
        w.grille()->setCurrentIndex(cell);
        w.grille()->edit(cell);
        e = qobject_cast<QLineEdit *>(w.grille()->indexWidget(cell));
    }
    QVERIFY(e);
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    e->setText("12");
    e->setCursorPosition(2);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(e->selectedText(), QString("12"));
    QTest::keyClicks(e, "7");
    QCOMPARE(e->text(), QString("7"));
}

// A journal an earlier build left, whose presses have no clock time for a
// row without time, is read whole: its presses are written.
void TestChrono::journalOfAnEarlierBuildRead()
{
    QTemporaryDir prive;
    QString chemin;
    {
        JournalAppuis j(prive.path(), QStringLiteral("A"), m_base.db.path());
        j.noterAppui({.mode = ModeChrono::Duree, .dossard = "7", .temps = 500, .numero = 1});
        j.noterAppui({.mode = ModeChrono::Duree, .dossard = "8", .horloge = 600, .numero = 2});
        chemin = j.chemin();
    }
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lignes = f.readAll().split('\n');
    f.close();
    // The presses' lines as that build wrote them: nine fields, then the sum.
    for (QByteArray &l : lignes)
        if (l.startsWith("A\t")) {
            QList<QByteArray> champs = l.split('\t');
            champs = champs.mid(0, 9);
            const QByteArray corps = champs.join('\t');
            l = corps + '\t' + QByteArray::number(qChecksum(corps), 16);
        }
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lignes.join('\n'));
    f.close();
    JournalAppuis relu(prive.path(), QStringLiteral("A"), m_base.db.path());
    const ContenuJournal c = relu.relire();
    QVERIFY(c.entier);
    QCOMPARE(c.appuis.size(), 2);
    QCOMPARE(c.appuis.at(0).temps, std::optional<qint32>(500));
    QCOMPARE(c.appuis.at(1).dossard, QStringLiteral("8"));
    QVERIFY(!c.appuis.at(1).temps && !c.appuis.at(1).horloge);
}

// Two bibs whose laps were recorded one after the other: bib 7 at 5'00'',
// 10'10'', 15'30'', 21'00'', bib 8 at 5'10'', 10'30'', 16'00''.
const QStringList kDeuxDossards{"7:0:0:500",  "8:0:0:510",  "7:1:1:1010", "8:1:1:1030",
                                "7:2:1:1530", "8:2:1:1600", "7:3:1:2100"};

// Several rows deleted at once in lap mode: each row's later laps of its bib
// move down by one, the lap that becomes lap 0 the start segment; the laps
// before it, the other bibs and the lap times stay as they are until "Maj
// allure" computes them again. The rows are given as "bib:lap:kind:time"
// (written as a time file may bring them), the deleted ones as "bib:lap" in
// the order of their selection.
void TestChrono::deletingSeveralLaps_data()
{
    QTest::addColumn<QStringList>("avant");
    QTest::addColumn<QStringList>("supprimes");
    QTest::addColumn<QStringList>("apres");    // "bib:lap:kind:time:lap time"
    QTest::addColumn<QStringList>("recalcul"); // the lap times after "Maj allure"
    QTest::newRow("two bibs interleaved")
        << kDeuxDossards << QStringList{"7:1", "8:0", "7:3"}
        << QStringList{"7:0:0:500:5'00''", "7:1:1:1530:5'20''", "8:0:0:1030:5'20''", "8:1:1:1600:5'30''"}
        << QStringList{"5'00''", "10'30''", "10'30''", "5'30''"};
    QTest::newRow("first laps, the later one selected first")
        << kDeuxDossards << QStringList{"8:0", "7:1", "7:0"}
        << QStringList{"7:0:0:1530:5'20''", "7:1:1:2100:5'30''", "8:0:0:1030:5'20''", "8:1:1:1600:5'30''"}
        << QStringList{"15'30''", "5'30''", "10'30''", "5'30''"};
    QTest::newRow("last laps") << kDeuxDossards << QStringList{"7:3", "8:2"}
                               << QStringList{"7:0:0:500:5'00''", "7:1:1:1010:5'10''", "7:2:1:1530:5'20''",
                                              "8:0:0:510:5'10''", "8:1:1:1030:5'20''"}
                               << QStringList{"5'00''", "5'10''", "5'20''", "5'10''", "5'20''"};
    QTest::newRow("every lap of one bib") << kDeuxDossards << QStringList{"7:2", "7:0", "7:3", "7:1"}
                                          << QStringList{"8:0:0:510:5'10''", "8:1:1:1030:5'20''", "8:2:1:1600:5'30''"}
                                          << QStringList{"5'10''", "5'20''", "5'30''"};
    QTest::newRow("every lap but the final one")
        << QStringList{"7:0:0:500", "7:1:1:1010", "7:2:2:350"} << QStringList{"7:1", "7:0"} << QStringList{"7:0:2:350:"}
        << QStringList{""};
    QTest::newRow("a gap a file brought: only the later laps move")
        << QStringList{"7:0:0:500", "7:2:1:1530", "7:3:1:2100", "7:4:1:2630"} << QStringList{"7:3"}
        << QStringList{"7:0:0:500:5'00''", "7:2:1:1530:", "7:3:1:2630:5'30''"} << QStringList{"5'00''", "", "11'00''"};
    QTest::newRow("rows of race mode keep no lap kind")
        << QStringList{":1::1234", ":2::1300", "12:3::1310", ":4::1400"} << QStringList{":2"}
        << QStringList{":1::1234:", ":3::1400:", "12:3::1310:"} << QStringList{"", "", ""};
}

void TestChrono::deletingSeveralLaps()
{
    QFETCH(QStringList, avant);
    QFETCH(QStringList, supprimes);
    QFETCH(QStringList, apres);
    QFETCH(QStringList, recalcul);
    const DistancesTour d{1000, 1000};
    ecrireLignes(m_base.db, avant);
    ChronoStore store(m_base.db, "A");
    store.MajAllure(d);
    QList<qint64> nos;
    for (const QString &r : supprimes) {
        const QStringList c = r.split(u':');
        nos << m_base.db
                   .scalar("SELECT nochrono FROM tChrono WHERE COALESCE(dossard, 0) = ? AND notour = ?",
                           {c[0].toInt(), c[1].toInt()})
                   .toLongLong();
    }
    store.SupprimerTemps(ModeChrono::Duree, nos);
    QCOMPARE(tours(m_base.db), apres);
    store.MajAllure(d);
    QStringList tempsTours;
    for (const QString &r : tours(m_base.db))
        tempsTours << r.section(u':', 4);
    QCOMPARE(tempsTours, recalcul);
}

namespace
{

// The seconds between the passages of kDeuxDossards, bib 7 first.
const QList<std::pair<QString, int>> kPassages{{"7", 300}, {"8", 10}, {"7", 300}, {"8", 20},
                                               {"7", 300}, {"8", 30}, {"7", 300}};

// "bib|time|lap|lap time" of each row, in the order given.
QStringList lignesVues(const QList<LigneChrono> &lignes)
{
    QStringList out;
    for (const LigneChrono &l : lignes)
        out << QStringList{l.dossard.toString(), l.performance, l.libTour, l.allureTemps}.join(u'|');
    return out;
}

} // namespace

// "Supprimer" on several laps selected in the grid of lap mode: the grid
// shows the laps numbered again with their former lap times, by time within
// each lap kind, and the row before the current one is current.
void TestChrono::deletingSeveralLapsInTheGrid_data()
{
    QTest::addColumn<QStringList>("selection"); // "bib:lap"
    QTest::addColumn<QString>("courant");
    QTest::addColumn<QStringList>("grille");
    QTest::addColumn<QString>("ensuite"); // the current row afterwards
    QTest::newRow("two bibs interleaved") << QStringList{"7:1", "8:0", "7:3"} << "7:3"
                                          << QStringList{"7|5'00''|1000 m|5'00''", "8|10'30''|1000 m|5'20''",
                                                         "7|15'30''|Tour n° 1|5'20''", "8|16'00''|Tour n° 1|5'30''"}
                                          << "8|16'00''|Tour n° 1|5'30''";
    QTest::newRow("first laps") << QStringList{"8:0", "7:0"} << "8:0"
                                << QStringList{"7|10'10''|1000 m|5'10''", "8|10'30''|1000 m|5'20''",
                                               "7|15'30''|Tour n° 1|5'20''", "8|16'00''|Tour n° 1|5'30''",
                                               "7|21'00''|Tour n° 2|5'30''"}
                                << "7|10'10''|1000 m|5'10''";
    QTest::newRow("every lap of one bib") << QStringList{"8:1", "8:2", "8:0"} << "8:2"
                                          << QStringList{"7|5'00''|1000 m|5'00''", "7|10'10''|Tour n° 1|5'10''",
                                                         "7|15'30''|Tour n° 2|5'20''", "7|21'00''|Tour n° 3|5'30''"}
                                          << "7|15'30''|Tour n° 2|5'20''";
    QTest::newRow("every row") << QStringList{"7:0", "8:0", "7:1", "8:1", "7:2", "8:2", "7:3"} << "7:3" << QStringList{}
                               << "";
}

void TestChrono::deletingSeveralLapsInTheGrid()
{
    QFETCH(QStringList, selection);
    QFETCH(QString, courant);
    QFETCH(QStringList, grille);
    QFETCH(QString, ensuite);
    FenetreChrono w(m_base.db, ModeChrono::Duree);
    w.f->findChild<QLineEdit *>("txtDistanceDepart")->setText("1000");
    w.f->findChild<QLineEdit *>("txtDistanceTour")->setText("1000");
    QTest::keyClick(w.dossard(), Qt::Key_F8);
    for (const auto &[bib, secondes] : kPassages) {
        w.t.advance(secondes);
        w.enregistrer(bib);
    }
    QCOMPARE(rows(m_base.db), (QStringList{"7:0:0:500", "7:1:1:1010", "7:2:1:1530", "7:3:1:2100", "8:0:0:510",
                                           "8:1:1:1030", "8:2:1:1600"}));
    w.f->recharger();
    QTableView *g = w.grille();
    const auto *m = qobject_cast<ChronoModel *>(g->model());
    const auto ligneDe = [&](const QString &bibTour) {
        return m->ligneDe(noChrono(m_base.db, bibTour.section(u':', 0, 0).toInt(), bibTour.section(u':', 1).toInt()));
    };
    g->setFocus();
    g->selectionModel()->clear();
    for (const QString &r : selection)
        g->selectionModel()->select(m->index(ligneDe(r), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    g->selectionModel()->setCurrentIndex(m->index(ligneDe(courant), 0), QItemSelectionModel::NoUpdate);
    w.ui.answer(Answer::Yes);
    QTest::mouseClick(w.f->findChild<QPushButton *>("cmdAction(7)"), Qt::LeftButton);
    QCOMPARE(w.ui.lastMessage(),
             QStringLiteral("Vous allez supprimer les temps sélectionnés.\r\nVoulez-vous continuer ?"));
    QStringList vues;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cellules;
        for (const ColonneChrono c :
             {ColonneChrono::Dossard, ColonneChrono::Perf, ColonneChrono::Tour, ColonneChrono::TpTour})
            cellules << m->index(r, int(c)).data().toString();
        vues << cellules.join(u'|');
    }
    QCOMPARE(vues, grille);
    // "Supprimer" stays enabled while the grid has rows.
    QCOMPARE(w.f->findChild<QPushButton *>("cmdAction(7)")->isEnabled(), !grille.isEmpty());
    if (ensuite.isEmpty())
        return;
    QVERIFY(g->currentIndex().isValid());
    QCOMPARE(vues.at(g->currentIndex().row()), ensuite);
}

// Laps deleted, then a passage taken while another workstation holds the
// file and the program stopped before it could write it: opened again, the
// chronometer writes it as the bib's next lap after the laps numbered again,
// and shows the grid it would have shown without the stop.
void TestChrono::deletedLapsAfterARestart_data()
{
    QTest::addColumn<bool>("arret");
    QTest::newRow("written at once") << false;
    QTest::newRow("written after a restart") << true;
}

void TestChrono::deletedLapsAfterARestart()
{
    QFETCH(bool, arret);
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    auto s = std::make_unique<SessionChrono>(m_base.db, t.clock, ui, "A", prive.path());
    s->InitForm(ModeChrono::Duree);
    s->distanceDepart = "1000";
    s->distanceTour = "1000";
    s->MajAllure(); // the boxes left: kept for the next opening
    s->DemarrerChrono();
    for (const auto &[bib, secondes] : kPassages) {
        t.advance(secondes);
        s->dossard = bib;
        s->EnregistrerTemps();
    }
    ui.answer(Answer::Yes);
    QVERIFY(s->SupprimerTemps({noChrono(m_base.db, 7, 1), noChrono(m_base.db, 8, 0), noChrono(m_base.db, 7, 3)}));
    t.advance(240); // 25'00''
    Database autre;
    if (arret)
        tenir(autre, m_base.db.path());
    s->dossard = "7";
    s->EnregistrerTemps();
    if (arret) {
        QCOMPARE(s->appuisEnAttente(), 1);
        s.reset();
        autre.rollback();
        s = std::make_unique<SessionChrono>(m_base.db, t.clock, ui, "A", prive.path());
        s->InitForm(ModeChrono::Duree);
    }
    QCOMPARE(s->appuisEnAttente(), 0);
    QCOMPARE(tours(m_base.db), (QStringList{"7:0:0:500:5'00''", "7:1:1:1530:5'20''", "7:2:1:2500:9'30''",
                                            "8:0:0:1030:5'20''", "8:1:1:1600:5'30''"}));
    QCOMPARE(lignesVues(s->lignes()),
             (QStringList{"7|5'00''|1000 m|5'00''", "8|10'30''|1000 m|5'20''", "7|15'30''|Tour n° 1|5'20''",
                          "8|16'00''|Tour n° 1|5'30''", "7|25'00''|Tour n° 2|9'30''"}));
    QVERIFY2(ui.messages.size() == 1, qPrintable(ui.lastMessage())); // the question of "Supprimer" alone
}

// In lap mode, a shift of a bib's times moves only its laps from the current
// one; a passage given another bib leaves the rows without bib as they were.
// A row recorded in race mode keeps no lap kind of final partial lap (its
// time would be read as a distance). Operations: ">bib:lap" and "<bib:lap"
// (toward the end, toward the start), "=bib:lap:new bib".
void TestChrono::lapsShiftedOrMovedBesideOtherRows_data()
{
    QTest::addColumn<QStringList>("avant"); // "bib:lap:kind:time"
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("apres");
    QTest::newRow("toward the start over a gap a file brought")
        << QStringList{"7:0:0:500", "7:2:1:1530", "7:3:1:2100"} << "<7:2" << QStringList{"7:0:0:500", "7:2:1:2100"};
    QTest::newRow("toward the end over a gap") << QStringList{"7:0:0:500", "7:2:1:1530", "7:3:1:2100"} << ">7:2"
                                               << QStringList{"7:0:0:500", "7:2:1:", "7:3:1:1530", "7:4:1:2100"};
    QTest::newRow("toward the end on a row of race mode")
        << QStringList{"12:3::1310"} << ">12:3" << QStringList{"12:3:1:", "12:4::1310"};
    QTest::newRow("a bib typed on a row of race mode without bib")
        << QStringList{":1::1234", ":2::1300", ":3::1400"} << "=:2:7"
        << QStringList{":1::1234", ":3::1400", "7:0:0:1300"};
}

void TestChrono::lapsShiftedOrMovedBesideOtherRows()
{
    QFETCH(QStringList, avant);
    QFETCH(QString, operation);
    QFETCH(QStringList, apres);
    ecrireLignes(m_base.db, avant);
    ChronoStore store(m_base.db, "A");
    const QStringList c = operation.mid(1).split(u':');
    const qint64 no = m_base.db
                          .scalar("SELECT nochrono FROM tChrono WHERE COALESCE(dossard, 0) = ? AND notour = ?",
                                  {c[0].toInt(), c[1].toInt()})
                          .toLongLong();
    if (operation.startsWith(u'='))
        store.modifierDossard(ModeChrono::Duree, no, c[2]);
    else
        store.DecalerTempsDossard(no, operation.startsWith(u'>'));
    QCOMPARE(rows(m_base.db), apres);
}

// "Affectation du 1er temps à tous les dossards": once every row is deleted
// with "Supprimer", the next passage recorded is the race's first and gives
// its time to the bibs after it, a restart between them included.
void TestChrono::commonTimeAfterEveryRowDeleted_data()
{
    QTest::addColumn<bool>("arret");
    QTest::newRow("without a stop") << false;
    QTest::newRow("the program opened again") << true;
}

void TestChrono::commonTimeAfterEveryRowDeleted()
{
    QFETCH(bool, arret);
    QTemporaryDir prive;
    TestClock t;
    test::ScriptedInteraction ui;
    auto s = std::make_unique<SessionChrono>(m_base.db, t.clock, ui, "A", prive.path());
    s->InitForm(ModeChrono::Duree);
    s->tempsCommunATous = true;
    s->DemarrerChrono();
    for (const auto &[bib, secondes] : QList<std::pair<QString, int>>{{"1", 290}, {"2", 308}}) {
        t.advance(secondes);
        s->dossard = bib;
        s->EnregistrerTemps();
    }
    QCOMPARE(rows(m_base.db), (QStringList{"1:0:0:450", "2:0:0:450", "2:1:1:958"}));
    ui.answer(Answer::Yes);
    QList<qint64> tous;
    for (const QString &n : test::firstColumn(m_base.db, "SELECT nochrono FROM tChrono"))
        tous << n.toLongLong();
    QVERIFY(s->SupprimerTemps(tous));
    QVERIFY(rows(m_base.db).isEmpty());
    for (const auto &[bib, secondes] : QList<std::pair<QString, int>>{{"3", 102}, {"4", 100}}) {
        t.advance(secondes);
        if (arret) {
            s = std::make_unique<SessionChrono>(m_base.db, t.clock, ui, "A", prive.path());
            s->InitForm(ModeChrono::Duree);
            s->tempsCommunATous = true;
        }
        s->dossard = bib;
        s->EnregistrerTemps();
    }
    QCOMPARE(rows(m_base.db), (QStringList{"3:0:0:1140", "4:0:0:1140", "4:1:1:1320"}));
}
