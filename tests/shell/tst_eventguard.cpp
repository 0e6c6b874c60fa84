// An error that no handler caught reaches the program's application object:
// told through the central error handler's box, never over an open write,
// and the program goes on. Driven as a user's click, a timer and a key, in
// the program's own application object, with and without the whole program.

#include "core/MessageTable.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace qp;
using qp::shell::GuardedApplication;

namespace
{

// A window with two buttons: the first one's click runs what the test
// gives; the second one counts its clicks (the program goes on).
struct Fenetre {
    QTemporaryDir dir;
    Database db;
    test::ScriptedInteraction ui;
    QWidget fenetre;
    QPushButton *action = new QPushButton(QStringLiteral("Action"), &fenetre);
    QPushButton *suite = new QPushButton(QStringLiteral("Suite"), &fenetre);
    int suites = 0;

    Fenetre()
    {
        db.open(dir.filePath(QStringLiteral("base.db")), true);
        db.exec("CREATE TABLE t (x INTEGER)");
        suite->move(0, 40);
        QObject::connect(suite, &QPushButton::clicked, suite, [this] { ++suites; });
        fenetre.show();
        GuardedApplication::instance()->setReporting(&ui, &db);
    }
    ~Fenetre() { GuardedApplication::instance()->clearReporting(&ui); }

    void surAction(std::function<void()> f) { QObject::connect(action, &QPushButton::clicked, action, std::move(f)); }
    int lignes() { return db.scalar("SELECT COUNT(*) FROM t").toInt(); }
    // The program goes on: the next click is answered.
    void continuer()
    {
        const int avant = suites;
        QTest::mouseClick(suite, Qt::LeftButton);
        QCOMPARE(suites, avant + 1);
    }
};

} // namespace

class TestEventGuard : public QObject
{
    Q_OBJECT

private slots:
    // These tests raise errors on purpose: the test main's observer, which
    // fails a test on any, is taken away.
    void initTestCase() { GuardedApplication::instance()->setEscapeObserver({}); }
    void observerSeesEachError();
    void errorLeavingAClickIsTold_data();
    void errorLeavingAClickIsTold();
    void errorLeavingATimerIsTold();
    void writeLeftOpenIsRolledBackBeforeTheBox();
    void writeOfAWorkUnderWayHoldsTheBoxBack();
    void wholeProgramTellsAndGoesOn();
};

// The tests' observer is called with each error caught, before the box.
void TestEventGuard::observerSeesEachError()
{
    Fenetre f;
    QList<int> vus;
    GuardedApplication::instance()->setEscapeObserver([&](const Error &e) {
        vus << e.number();
        QVERIFY(f.ui.messages.isEmpty());
    });
    f.surAction([] { rt::raise(rt::kOverflow); });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Erreur non traitée")));
    QTest::mouseClick(f.action, Qt::LeftButton);
    GuardedApplication::instance()->setEscapeObserver({});
    QCOMPARE(vus, QList<int>{rt::kOverflow});
    QCOMPARE(f.ui.messages.size(), 1);
    f.continuer();
}

void TestEventGuard::errorLeavingAClickIsTold_data()
{
    QTest::addColumn<int>("genre");
    QTest::addColumn<QString>("message");
    QTest::newRow("the program's error") << 0 << "Format de performance non valide";
    QTest::newRow("a library's exception")
        << 1 << "L'erreur suivante s'est déclenchée:\r\n\r\nErreur interne : vector::_M_range_check";
    QTest::newRow("memory") << 2 << "L'erreur suivante s'est déclenchée:\r\n\r\nMémoire insuffisante";
}

void TestEventGuard::errorLeavingAClickIsTold()
{
    QFETCH(int, genre);
    QFETCH(QString, message);
    Fenetre f;
    f.surAction([genre] {
        if (genre == 0)
            raiseMessage(1013);
        if (genre == 1)
            throw std::out_of_range("vector::_M_range_check");
        throw std::bad_alloc();
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Erreur non traitée")));
    QTest::mouseClick(f.action, Qt::LeftButton);
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY2(f.ui.lastMessage().startsWith(message), qPrintable(f.ui.lastMessage()));
    QCOMPARE(f.ui.messages.last().icon, Icon::Exclamation);
    f.continuer();
    QVERIFY(f.fenetre.isVisible());
}

void TestEventGuard::errorLeavingATimerIsTold()
{
    Fenetre f;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Erreur non traitée")));
    QTimer::singleShot(0, &f.fenetre, [] { raiseMessage(637); });
    QTRY_COMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.lastMessage().trimmed(), QStringLiteral("L'athlète participe déjà à cette course"));
    f.continuer();
}

// The handler that failed had begun a write it never ended: rolled back
// before the box (the scripted port fails a box shown over a write).
void TestEventGuard::writeLeftOpenIsRolledBackBeforeTheBox()
{
    Fenetre f;
    f.surAction([&f] {
        f.db.begin();
        f.db.exec("INSERT INTO t VALUES (1)");
        f.db.begin();
        f.db.exec("INSERT INTO t VALUES (2)");
        raiseMessage(1013);
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Erreur non traitée")));
    QTest::mouseClick(f.action, Qt::LeftButton);
    QCOMPARE(f.db.transactionDepth(), 0);
    QCOMPARE(f.lignes(), 0);
    QCOMPARE(f.ui.messageTexts().size(), 1);
    f.continuer();
    // The base takes writes again.
    f.db.exec("INSERT INTO t VALUES (3)");
    QCOMPARE(f.lignes(), 1);
}

// A long work holds a write and lets events through; a click in between
// fails: its box waits until the work's write has ended, and the work goes
// on to its end, its write kept.
void TestEventGuard::writeOfAWorkUnderWayHoldsTheBoxBack()
{
    Fenetre f;
    bool fin = false;
    QObject::connect(f.suite, &QPushButton::clicked, f.suite, [] { raiseMessage(1013); });
    f.surAction([&f, &fin] {
        Transaction t(f.db);
        f.db.exec("INSERT INTO t VALUES (1)");
        QTest::mouseClick(f.suite, Qt::LeftButton); // a click the work's events let through
        QVERIFY(f.ui.messages.isEmpty());
        f.db.exec("INSERT INTO t VALUES (2)");
        t.commit();
        fin = true;
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Erreur non traitée")));
    QTest::mouseClick(f.action, Qt::LeftButton);
    QVERIFY(fin);
    QCOMPARE(f.lignes(), 2);
    QCOMPARE(f.ui.messageTexts().size(), 1);
    QCOMPARE(f.ui.lastMessage().trimmed(), QStringLiteral("Format de performance non valide"));
}

// The program gives the guard its port: an error out of a handler is told
// there, and the program's commands still run.
void TestEventGuard::wholeProgramTellsAndGoesOn()
{
    test::TempInstall install;
    test::ScriptedInteraction ui;
    auto programme = test::demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    const qsizetype avant = ui.messages.size();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Erreur non traitée")));
    QTimer::singleShot(0, &programme->mainWindow(), [] { rt::raise(rt::kOverflow); });
    QTRY_COMPARE(ui.messages.size(), avant + 1);
    QVERIFY2(ui.lastMessage().contains(QStringLiteral("Dépassement de capacité")), qPrintable(ui.lastMessage()));
    // A command of the menus: a new competition opens the workspace.
    programme->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    QVERIFY(programme->competitionWindow());
}

QP_PROGRAM_TEST_MAIN(TestEventGuard)
#include "tst_eventguard.moc"
