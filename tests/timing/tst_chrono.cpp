// The chronometer: lap numbers and kinds kept by recording, deleting and
// shifting; the offset; the clock that resumes after a restart and ignores
// the wall clock; the hand-over of the records to a race's results and lap
// details; each workstation's own rows, also with two processes on one file;
// the window driven from the menu with a test clock.

#include "../results/ResultsFixture.h"
#include "core/Clock.h"
#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "exchange/ChronoFile.h"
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
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "timing/ChronoStore.h"
#include "timing/HorlogeChrono.h"
#include "timing/SessionChrono.h"
#include "timing/ui/ChronoWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeZone>

using namespace qp;
using namespace qp::timing;

namespace
{

const char *kWorkerFile = "QP_CHRONO_WORKER_FILE";
const char *kWorkerPoste = "QP_CHRONO_WORKER_POSTE";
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
    void negativeLapsGiveOneFinding();
    void offsetReading_data();
    void offsetReading();
    void offsetRefusedBelowZero();
    void clockAcrossTwentyFourHoursAndWallJumps();
    void clockResumesAfterRestart();
    void stoppedClockRecordsNothing();
    void handOverToResults();
    void handOverToLapDetails();
    void workstationsSeeOnlyTheirRows();
    void twoProcessesOnOneFile();
    void fileRoundTrip();
    void windowFromTheMenu();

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

// Laps typed out of order: each lap that comes out negative gets no time,
// and the user hears of them once.
void TestChrono::negativeLapsGiveOneFinding()
{
    ChronoStore store(m_base.db, "A");
    for (const int t : {500, 1000, 1500, 2000})
        store.EnregistrerTemps(ModeChrono::Duree, {.dossard = "7", .temps = t});
    store.modifierPerformance(noChrono(m_base.db, 7, 1), "400");
    store.modifierPerformance(noChrono(m_base.db, 7, 3), "1200");
    const QList<Finding> f = store.MajAllure({2000, 1000});
    QCOMPARE(f.size(), 1);
    QCOMPARE(f.first().message, kFormatPerfInvalide);
    QCOMPARE(f.first().row, 2);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT alluretemps FROM tChrono ORDER BY notour"),
             (QStringList{"5'00''", "", "11'00''", ""}));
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
    QVERIFY(s.InitForm(ModeChrono::Duree));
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

// While the clock is stopped nothing is recorded: a message says so, and
// "Ajouter" still adds a row without time. The common time is never a stop's.
void TestChrono::stoppedClockRecordsNothing()
{
    TestClock t;
    test::ScriptedInteraction ui;
    SessionChrono s(m_base.db, t.clock, ui, "A");
    s.InitForm(ModeChrono::Duree);
    s.dossard = "5";
    QVERIFY(!s.EnregistrerTemps());
    QVERIFY(ui.lastMessage().startsWith("Le chronomètre est arrêté : aucun temps n'a été enregistré."));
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
    // A mode switch with rows of the other mode asks the clearing question.
    ui.answer(Answer::No);
    QVERIFY(!b.InitForm(ModeChrono::Duree));
    QCOMPARE(b.mode(), ModeChrono::Course);
    QCOMPARE(ui.lastMessage(),
             QStringLiteral("Les données du chronomètre vont être effacées.\r\nVoulez-vous continuer ?"));
}

// Two processes with two workstation names interleave their records on one
// file: nothing is lost and each one's deletions touch only its rows.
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
    auto app = test::demarrerProgramme(install, ui, [&t] { return t.wall; });
    app->context().clock.setMonotonic([&t] { return t.monotonic; });
    Database &db = app->context().session.database;
    shell::MainWindow &w = app->mainWindow();
    QAction *duree = w.action(shell::menu::chronometre(1));
    QVERIFY(duree && duree->isEnabled());
    duree->trigger();
    ChronoWindow *f = app->chronoWindow();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Chronomètre"));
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
    QCOMPARE(ui.lastMessage().trimmed(), QStringLiteral("Le dossard est déjà attribué"));
    QCOMPARE(test::firstColumn(db, "SELECT dossard || ':' || notour || ':' || performance FROM tChrono"),
             QStringList{"12:1:1'01''"});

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
             (QStringList{"12:1:101", "-:2:201"}));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kWorkerPoste)) {
        QCoreApplication app(argc, argv);
        return worker();
    }
    QApplication app(argc, argv);
    TestChrono t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_chrono.moc"
