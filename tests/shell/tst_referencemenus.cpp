#include "core/Settings.h"
#include "database/NewDatabase.h"
#include "database/maintenance/WorkingDatabase.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace qp;
using namespace qp::schema;
using namespace qp::maintenance;
using namespace qp::shell;
using namespace qp::test;

namespace
{

// The program over a fresh installation, its own structure creating the
// working database.
struct Program {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;

    explicit Program(const QString &base = {})
    {
        if (!base.isEmpty())
            Settings(install.settingsFile()).writeRaw("base", base);
        ApplicationOptions o;
        o.programFolder = install.programFolder();
        o.settingsFile = install.settingsFile();
        o.interaction = &ui;
        app = std::make_unique<Application>(std::move(o));
        app->start();
    }
    MainWindow &window() { return app->mainWindow(); }
    QList<QWidget *> topLevel(const QString &name) const
    {
        QList<QWidget *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                found << w;
        return found;
    }
};

} // namespace

class TestReferenceMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clubsOpensTheModalClubWindow();
    void categoriesOpensOneModelessWindow();
    void categoryWindowClosesWithTheProgram();
    void categoryWindowClosesWhenAnotherDatabaseIsLoaded();
    void noUsableDatabaseKeepsBothItemsDisabled();
};

void TestReferenceMenus::clubsOpensTheModalClubWindow()
{
    Program p;
    QAction *clubs = p.window().action(menu::competition(2));
    QVERIFY(clubs->isEnabled());

    QString name, title;
    bool modal = false;
    QWidget *parent = nullptr;
    QTimer::singleShot(0, this, [&] {
        QWidget *seen = QApplication::activeModalWidget();
        if (!seen)
            return;
        name = seen->objectName();
        title = seen->windowTitle();
        modal = seen->isModal();
        parent = seen->parentWidget();
        QVERIFY(p.window().mdiArea()->subWindowList().isEmpty());
        auto *fermer = seen->findChild<QPushButton *>("cmdFermer");
        if (fermer)
            fermer->click();
        else if (auto *d = qobject_cast<QDialog *>(seen))
            d->reject();
    });
    clubs->trigger(); // returns once the window is closed
    QCOMPARE(name, QString("fCommunGestClub"));
    QCOMPARE(title, QString("Gestion des clubs"));
    QVERIFY(modal);
    QCOMPARE(parent, &p.window());
    QTRY_VERIFY(p.topLevel("fCommunGestClub").isEmpty());
}

void TestReferenceMenus::categoriesOpensOneModelessWindow()
{
    Program p;
    QAction *categories = p.window().action(menu::competition(3));
    QVERIFY(categories->isEnabled());
    categories->trigger();

    const auto open = p.topLevel("fCategorie");
    QCOMPARE(open.size(), 1);
    QWidget *w = open.first();
    QCOMPARE(w->windowTitle(), QString("Gestion des catégories"));
    QVERIFY(!w->isModal());
    QVERIFY(w->isWindow());
    QVERIFY(p.window().mdiArea()->subWindowList().isEmpty());
    // Filled from the working database's categories.
    auto *liste = w->findChild<QTreeWidget *>("lvwCategorie");
    QVERIFY(liste);
    QVERIFY(liste->topLevelItemCount() > 0);

    // Asked again: the same window.
    categories->trigger();
    QCOMPARE(p.topLevel("fCategorie"), open);

    QPointer<QWidget> guard(w);
    w->close();
    QTRY_VERIFY(!guard);
    categories->trigger();
    QCOMPARE(p.topLevel("fCategorie").size(), 1);
}

void TestReferenceMenus::categoryWindowClosesWithTheProgram()
{
    Program p;
    p.window().action(menu::competition(3))->trigger();
    QPointer<QWidget> w = p.topLevel("fCategorie").value(0);
    QVERIFY(w);
    p.window().action(menu::competition(10))->trigger();
    QVERIFY(!p.window().isVisible());
    QTRY_VERIFY(!w);
}

void TestReferenceMenus::categoryWindowClosesWhenAnotherDatabaseIsLoaded()
{
    Program p;
    p.window().action(menu::competition(3))->trigger();
    QPointer<QWidget> w = p.topLevel("fCategorie").value(0);
    QVERIFY(w);

    // A load cancelled at its dialog changes nothing.
    p.ui.answerFile(QString());
    p.window().action(menu::base(1))->trigger();
    QVERIFY(w && w->isVisible());

    const QString autre = p.install.path("autre.db");
    qp::schema::createDatabase(autre);
    p.ui.answerFile(autre);
    p.window().action(menu::base(1))->trigger();
    QCOMPARE(p.app->workingDatabase().path(), autre);
    QTRY_VERIFY(!w);
}

void TestReferenceMenus::noUsableDatabaseKeepsBothItemsDisabled()
{
    Program p("/nonexistent/elsewhere/Vindar.db");
    QVERIFY(!p.app->workingDatabase().isOpen());
    for (int i : {2, 3}) {
        QAction *a = p.window().action(menu::competition(i));
        QVERIFY(!a->isEnabled());
        a->trigger();
    }
    QVERIFY(p.topLevel("fCategorie").isEmpty());
    QVERIFY(p.topLevel("fCommunGestClub").isEmpty());
}

QTEST_MAIN(TestReferenceMenus)
#include "tst_referencemenus.moc"
