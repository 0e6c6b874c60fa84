/*
 * Drives the application's main window and its satellites (status panes, progress display, about
 * box, splash, document and save dialogs) through real widgets and checks what a user would see.
 * The tests share no fields: what a test needs it builds locally, so they can be run alone.
 * Questions and messages go through an interaction port: ScriptedInteraction records them and
 * gives prepared answers, while QtInteraction is used where the real widgets or dialogs are under
 * test. A modal dialog blocks its caller, so the tests that open one queue a zero timer first,
 * which acts from inside the dialog's event loop.
 */
#include "core/StatusMessage.h"
#include "database/maintenance/ProgramVersion.h"
#include "platform/Documents.h"
#include "platform/Error.h"
#include "shell/AboutBox.h"
#include "shell/HelpCommands.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "shell/ProgressPane.h"
#include "shell/QtInteraction.h"
#include "shell/SplashWindow.h"
#include "shell/StatusPanes.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/WidgetTexts.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
using namespace qp;
using namespace qp::maintenance;
using namespace qp::shell;
using namespace qp::test;

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot ending in _data is not a test: it fills the table for the slot of the same name,
// which then runs once per row. A test that is not declared under Q_SLOTS is not run.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyMenuAndItem_data();
    void everyMenuAndItem();
    void itemsWithoutCommandStayDisabled();
    void menuStatesFollowTheLevelAndTheCompetitions();
    void statusPanes();
    void operationPaneWidthOnActivation();
    void waitTextsAreReadWhole_data();
    void waitTextsAreReadWhole();
    void statusMessageReachesTheOperationPane();
    void progressDisplay();
    void progressCanBeStopped();
    void closeBoxAsksAndNoKeepsTheProgram();
    void quitterAsksNothing();
    void secondCommandDoesNotStartWhileOneRuns();
    void extractionAnimation();
    void windowMenuListsTheChildWindows();
    void aboutBox();
    void splashWhileCompetitionsOpen();
    void shortcutHelpText();
    void openingDocuments();
    void textWindowOfTheProgram();
    void saveDialogAsksOnlyWhenAsked_data();
    void saveDialogAsksOnlyWhenAsked();
};

// One row per menu or item, each naming its parent, so together the rows describe a tree. The
// indices have gaps: competition(9), for one, is a separator, checked in
// itemsWithoutCommandStayDisabled, and has no caption to compare.
void TestMainWindow::everyMenuAndItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parent"); // empty: the menu bar
    // The object name doubles as the row's tag, so a failure names the item at fault; names must
    // therefore stay distinct. Captions go through fromUtf8 because many carry accents.
    const auto row = [](const QString &name, const char *caption, const QString &parent) {
        QTest::newRow(qPrintable(name)) << name << QString::fromUtf8(caption) << parent;
    };
    row(menu::kCompetition, "Compétition", {});
    row(menu::competition(0), "Ouvrir...", menu::kCompetition);
    row(menu::competition(1), "Nouvelle compétition", menu::kCompetition);
    // Here the parent is itself an item of another menu: competition(1) has its own row above and
    // must also answer to w.menu() as a submenu.
    row(menu::nouvelleCompetition(0), "Cross", menu::competition(1));
    row(menu::nouvelleCompetition(1), "Ekiden", menu::competition(1));
    row(menu::nouvelleCompetition(2), "Hors Stade", menu::competition(1));
    row(menu::competition(2), "Clubs...", menu::kCompetition);
    row(menu::competition(3), "Catégories...", menu::kCompetition);
    row(menu::competition(4), "Records...", menu::kCompetition);
    row(menu::competition(5), "Importer...", menu::kCompetition);
    row(menu::competition(6), "Gestion des qualifiables...", menu::kCompetition);
    row(menu::competition(7), "Paramètres...", menu::kCompetition);
    row(menu::competition(8), "Fermer", menu::kCompetition);
    row(menu::competition(10), "Quitter", menu::kCompetition);
    row(menu::kMaj, "Mise à jour", {});
    row(menu::maj(0), "Licenciés", menu::kMaj);
    row(menu::majLicencies(0), "Remplacer la base des licenciés...", menu::maj(0));
    row(menu::majLicencies(1), "Mise à jour de la base des licenciés...", menu::maj(0));
    row(menu::maj(1), "Clubs...", menu::kMaj);
    row(menu::maj(2), "Critères de classement par équipe...", menu::kMaj);
    row(menu::maj(3), "Critères de qualification...", menu::kMaj);
    row(menu::maj(6), "Records", menu::kMaj);
    row(menu::majRecords(0), "Remplacer le référentiel...", menu::maj(6));
    row(menu::majRecords(1), "Ajouter au référentiel...", menu::maj(6));
    row(menu::maj(7), "Référentiel DEO...", menu::kMaj);
    row(menu::maj(8), "Référentiel Nationalité...", menu::kMaj);
    row(menu::maj(9), "Table des prénoms féminins", menu::kMaj);
    row(menu::majPrenomsF(0), "Remplacer la table à partir du fichier des licenciés...", menu::maj(9));
    row(menu::majPrenomsF(1), "Ajouter à la table à partir du fichier des licenciés...", menu::maj(9));
    row(menu::maj(12), "Référentiels des fichiers fédéraux...", menu::kMaj);
    row(menu::kChronometre, "Chronomètre", {});
    row(menu::chronometre(0), "Course", menu::kChronometre);
    row(menu::chronometre(1), "Course en durée", menu::kChronometre);
    row(menu::kLecteurCodeBar, "Lecteur codeBarre", {});
    row(menu::lecteurCodeBar(0), "Activer", menu::kLecteurCodeBar);
    row(menu::lecteurCodeBar(1), "Tester la configuration", menu::kLecteurCodeBar);
    row(menu::kFermerImp, "Fermer l'impression", {});
    row(menu::kBase, "Base", {});
    row(menu::base(0), "Archiver...", menu::kBase);
    row(menu::base(1), "Charger...", menu::kBase);
    row(menu::base(2), "Compacter la base de données", menu::kBase);
    row(menu::kFenetre, "Fenêtre", {});
    row(menu::kAide, "?", {});
    row(menu::aide(0), "Sommaire...", menu::kAide);
    row(menu::aide(1), "Afficher le fichier ErrImport.log", menu::kAide);
    row(menu::aide(2), "Raccourci clavier...", menu::kAide);
    row(menu::aide(3), "A propos de Quorel Pedral...", menu::kAide);
}

void TestMainWindow::everyMenuAndItem()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, parent);
    MainWindow w;
    // The action is found twice, through Qt's object names and through the window's own lookup,
    // and both must give the same object. A duplicate carrying the same name would otherwise let
    // the two drift apart unnoticed.
    auto *action = w.findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action, w.action(name));
    QCOMPARE(action->text(), caption);
    // An empty parent means the menu bar. Otherwise w.menu(parent) is used directly, so the parent
    // column must name something that really has a menu.
    const QList<QAction *> siblings = parent.isEmpty() ? w.menuBar()->actions() : w.menu(parent)->actions();
    QVERIFY(siblings.contains(action));
}

void TestMainWindow::itemsWithoutCommandStayDisabled()
{
    MainWindow w;
    // Level 2 is the one where everything can be used, so an item found disabled below is disabled
    // for want of a command and not because of the level. Only base(1) receives a command here.
    w.GestionMenuPrincipal(2);
    w.setCommand(menu::base(1), [] {});
    QVERIFY(w.action(menu::base(1))->isEnabled());
    QVERIFY(!w.action(menu::base(0))->isEnabled());
    // The test gives "Quitter" no command and yet it is enabled: the window handles it itself, as
    // quitterAsksNothing relies on.
    QVERIFY(w.action(menu::competition(10))->isEnabled());
    QVERIFY(w.action(menu::competition(9))->isSeparator());
    // The indices left out are the special ones: 1 is a submenu, tested just below, 8 is hidden, 9
    // is the separator and 10 is "Quitter".
    for (int i : {0, 2, 3, 4, 5, 6, 7})
        QVERIFY2(!w.action(menu::competition(i))->isEnabled(), qPrintable(menu::competition(i)));
    // A submenu none of whose items works is disabled with them.
    QVERIFY(!w.action(menu::competition(1))->isEnabled());
    QVERIFY(!w.action(menu::maj(0))->isEnabled());
    // The top-level menus open, showing what is there.
    for (const QString &top : {menu::kCompetition, menu::kMaj, menu::kBase, menu::kFenetre, menu::kAide})
        QVERIFY(w.action(top)->isEnabled());
    QVERIFY(!w.action(menu::competition(8))->isVisible());
    QVERIFY(!w.action(menu::kFermerImp)->isVisible());

    // A subsystem that arrives later enables its item.
    w.setCommand(menu::nouvelleCompetition(1), [] {});
    QVERIFY(w.action(menu::nouvelleCompetition(1))->isEnabled());
    // One working item is enough to bring its submenu back: nouvelleCompetition(1) now has a
    // command, so its parent competition(1), disabled a few lines above, opens again.
    QVERIFY(w.action(menu::competition(1))->isEnabled());
}

void TestMainWindow::menuStatesFollowTheLevelAndTheCompetitions()
{
    MainWindow w;
    // Every leaf gets an empty command, so the disabled states checked below can only come from
    // the level or the type. Submenus are skipped because w.menu() finds a menu for them, and
    // competition(9) because it is a separator.
    for (const QString &name : w.actionNames())
        if (!w.menu(name) && name != menu::competition(9))
            w.setCommand(name, [] {});
    int type = 0;
    // The hook reads the local variable by reference, so assigning to type changes the answer. The
    // menus are checked only after a new call to GestionMenuPrincipal, which must follow each
    // change of type.
    w.typeGestion = [&] { return type; };

    // At level 0 competitions, updates, stopwatch and bar code reader are closed, while the three
    // "Base" items, the help and "Quitter" stay usable: the database can still be loaded or
    // repaired by its own commands, and the program left.
    w.GestionMenuPrincipal(0);
    for (int i = 0; i <= 8; ++i)
        QVERIFY(!w.action(menu::competition(i))->isEnabled());
    QVERIFY(w.action(menu::competition(10))->isEnabled());
    QVERIFY(!w.action(menu::kChronometre)->isEnabled());
    QVERIFY(!w.action(menu::kLecteurCodeBar)->isEnabled());
    QVERIFY(!w.action(menu::kMaj)->isEnabled());
    for (int i = 0; i <= 2; ++i)
        QVERIFY(w.action(menu::base(i))->isEnabled());
    QVERIFY(w.action(menu::kFenetre)->isEnabled());
    QVERIFY(w.action(menu::aide(3))->isEnabled());

    // Back to a usable database: everything usable again, "Fermer" hidden.
    w.GestionMenuPrincipal(2);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10})
        QVERIFY2(w.action(menu::competition(i))->isEnabled(), qPrintable(menu::competition(i)));
    QVERIFY(!w.action(menu::competition(8))->isVisible());
    QVERIFY(w.action(menu::kChronometre)->isEnabled());

    // With type 2 only the "Ekiden" entry of the new competition submenu stays enabled. "Fermer"
    // appears since there is something to close, and compacting is refused until type is 0 again.
    type = 2; // Ekiden competitions open
    w.GestionMenuPrincipal(2);
    QVERIFY(!w.action(menu::nouvelleCompetition(0))->isEnabled());
    QVERIFY(w.action(menu::nouvelleCompetition(1))->isEnabled());
    QVERIFY(!w.action(menu::nouvelleCompetition(2))->isEnabled());
    QVERIFY(w.action(menu::competition(8))->isVisible());
    QVERIFY(!w.action(menu::base(2))->isEnabled());

    w.GestionMenuPrincipal(2, {1});
    QVERIFY(w.action(menu::kFermerImp)->isVisible());
    // Passing 0 shows the item just as passing 1 does, so the value must not be tested as a
    // boolean. The item goes once the argument is left out and type is back to 0.
    w.GestionMenuPrincipal(2, {0});
    QVERIFY(w.action(menu::kFermerImp)->isVisible());
    type = 0;
    w.GestionMenuPrincipal(2);
    QVERIFY(!w.action(menu::kFermerImp)->isVisible());
    QVERIFY(w.action(menu::base(2))->isEnabled());
}

void TestMainWindow::statusPanes()
{
    MainWindow w;
    StatusPanes &p = w.statusPanes();
    QCOMPARE(w.statusBar()->objectName(), QString("stbMessage"));
    // The key is also the failure message, so a missing pane is named. These strings are what
    // callers pass to setText and AffichePanneauStatut, so renaming a pane breaks them.
    for (const char *key : {"Operation", "Progression", "Chrono", "Lcb", "Time", "Date", "lt"})
        QVERIFY2(p.pane(key), key);
    QCOMPARE(p.text("Operation"), QString("Prêt"));
    QVERIFY(p.isPaneVisible("Operation"));
    QVERIFY(!p.isPaneVisible("Chrono"));
    QVERIFY(!p.isPaneVisible("Lcb"));
    w.AffichePanneauStatut(true, "Lcb");
    QVERIFY(p.isPaneVisible("Lcb"));
    w.AffichePanneauStatut(false, "Lcb");
    QVERIFY(!p.isPaneVisible("Lcb"));

    // A fixed clock makes the two texts exact: 9:05:30 on 1 November 2025 reads "09:05",
    // zero-padded and without its seconds, and "01/11/2025", day first.
    p.setClock(Clock([] { return QDateTime(QDate(2025, 11, 1), QTime(9, 5, 30)); }));
    QCOMPARE(p.text("Time"), QString("09:05"));
    QCOMPARE(p.text("Date"), QString("01/11/2025"));
}

// Each time the window becomes active, "Operation" takes what the bar
// leaves once every pane is shown, the hidden indicators included: shown
// later, an indicator finds its room and nothing moves; "Progression" shows
// from the start, with or without the progress display laid over it.
void TestMainWindow::operationPaneWidthOnActivation()
{
    MainWindow w;
    w.resize(1000, 600);
    // The width is settled on activation, not on showing, so the test must wait until the window
    // is really active before it reads a geometry.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    StatusPanes &p = w.statusPanes();
    QVERIFY(!p.isPaneVisible("Chrono"));
    QVERIFY(!p.isPaneVisible("Lcb"));
    QVERIFY(p.progress()->isHidden());
    QVERIFY(p.isPaneVisible("Progression"));
    const QStringList panes{"Operation", "Chrono", "Lcb", "Progression", "Time", "Date"};
    // Where each shown pane stands in the bar, left to right.
    const auto placees = [&] {
        QList<std::pair<QString, QRect>> out;
        for (const QString &cle : panes)
            if (p.isPaneVisible(cle))
                out.append({cle, p.pane(cle)->geometry()});
        // The list of keys is not relied on for the order on screen: the panes are sorted by their
        // left edge, which lets coteACote compare neighbours only.
        std::sort(out.begin(), out.end(),
                  [](const auto &a, const auto &b) { return a.second.left() < b.second.left(); });
        return out;
    };
    // Side by side, none over another, the last one inside the bar, and
    // "Operation" first, the widest: it holds the status texts.
    const auto coteACote = [&](const char *quand) {
        // Pending layout work is done before geometries are read, otherwise the positions could be
        // those from before the last show or hide. The lambda has to return nothing, because
        // QVERIFY2 leaves it with a plain return.
        QApplication::processEvents();
        const auto vues = placees();
        QVERIFY2(!vues.isEmpty() && vues.first().first == "Operation", quand);
        // QRect::right() is the last pixel inside the rectangle, so the strict comparison means no
        // shared pixel: after a pane covering 0 to 99, one starting at 100 passes and one starting
        // at 99 fails.
        for (qsizetype i = 1; i < vues.size(); ++i)
            QVERIFY2(vues[i].second.left() > vues[i - 1].second.right(),
                     qPrintable(QStringLiteral("%1: %2 over %3").arg(quand, vues[i].first, vues[i - 1].first)));
        QVERIFY2(vues.last().second.right() < w.statusBar()->width(), quand);
        for (qsizetype i = 1; i < vues.size(); ++i)
            QVERIFY2(vues.first().second.width() > vues[i].second.width(), quand);
    };
    coteACote("as it opens");
    const QRect operation = p.pane("Operation")->geometry();
    // The indicators and the progress display shown: each in its room,
    // "Operation" where it was.
    p.progress()->Init();
    w.AffichePanneauStatut(true, "Chrono");
    w.AffichePanneauStatut(true, "Lcb");
    coteACote("indicators shown");
    QVERIFY(p.isPaneVisible("Progression"));
    // Their room was kept: "Operation" stays where it was and gives up no
    // more than the bar's spacing around them, less than they are wide.
    const int rendu = operation.width() - p.pane("Operation")->width();
    QCOMPARE(p.pane("Operation")->x(), operation.x());
    // The bound tells spacing from real room. If the indicators were 40 and 30 wide, giving up 12
    // pixels would pass, but 70 would mean "Operation" had been shrunk to make place for them.
    QVERIFY2(rendu >= 0 && rendu < p.pane("Chrono")->width() + p.pane("Lcb")->width(),
             qPrintable(QString::number(rendu)));
    // The progress display inside its pane.
    const QRect progression = p.pane("Progression")->geometry();
    // The pane's geometry is in the bar's coordinates, so the display's origin is mapped to the
    // bar before the two are compared.
    const QRect barre(p.progress()->mapTo(w.statusBar(), QPoint(0, 0)), p.progress()->size());
    QVERIFY(progression.contains(barre.topLeft()) && barre.right() <= progression.right());
    p.progress()->hide();
    w.AffichePanneauStatut(false, "Chrono");
    w.AffichePanneauStatut(false, "Lcb");
    coteACote("indicators hidden again");
    QVERIFY(p.isPaneVisible("Progression"));
    // The full rectangle is compared, not just the width: showing and hiding the indicators must
    // leave no trace on the layout.
    QCOMPARE(p.pane("Operation")->geometry(), operation);
}

// The texts of a wait for another workstation, in the status bar of a
// window of 800 pixels, the program's reference screen: shown cut, whole in
// the pane's tooltip.
void TestMainWindow::waitTextsAreReadWhole_data()
{
    QTest::addColumn<QString>("text");
    // Both texts end with the same two spaces and "Veuillez patienter ..." that
    // AfficheMessageStatut appends to a waiting message. Here the finished text is sent through
    // the port, so only the pane's display is tested.
    QTest::newRow("settings written by another user")
        << "Paramètres en cours d'enregistrement par un autre utilisateur  Veuillez patienter ...";
    QTest::newRow("base held by another workstation")
        << "Base de données occupée par un autre poste  Veuillez patienter ...";
}

void TestMainWindow::waitTextsAreReadWhole()
{
    QFETCH(QString, text);
    MainWindow w;
    QtInteraction port;
    StatusPanes *panes = &w.statusPanes();
    // The sink is the link between port and status bar: setStatusText on the port ends in setText
    // on the panes. The lambda keeps a bare pointer into the window, so the window must outlive
    // the port's use of it; declaring it first ensures that.
    port.statusSink = [panes](const QString &key, const QString &t) { panes->setText(key, t); };
    w.resize(800, 600);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(panes->isPaneVisible("Progression"));
    port.setStatusText("Operation", text);
    QApplication::processEvents();
    auto *pane = qobject_cast<QLabel *>(panes->pane("Operation"));
    QVERIFY(pane);
    // StatusPanes::text gives the full message while the label's own text is the shortened one.
    // Code that wants the message back must ask the panes and not the label.
    QCOMPARE(panes->text("Operation"), text);
    // Narrower than the text at 800 pixels: cut, whole in its tooltip.
    QVERIFY2(pane->text().endsWith(QChar(0x2026)), qPrintable(pane->text()));
    // The shortened text is measured with its ellipsis, so the cut must leave room for that
    // character too.
    QVERIFY(pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->width());
    QCOMPARE(pane->toolTip(), text);
    QCOMPARE(w.width(), 800);
}

void TestMainWindow::statusMessageReachesTheOperationPane()
{
    MainWindow w;
    QtInteraction port;
    StatusPanes *panes = &w.statusPanes();
    port.statusSink = [panes](const QString &key, const QString &text) { panes->setText(key, text); };
    // The last argument asks for the waiting suffix: true appends two spaces and "Veuillez
    // patienter ...", false shows the text as given. An empty text brings back "Prêt" instead of
    // blanking the pane.
    AfficheMessageStatut(port, "Compactage de la base de données en cours.", true);
    QCOMPARE(panes->text("Operation"), QString("Compactage de la base de données en cours.  Veuillez patienter ..."));
    AfficheMessageStatut(port, "Patch sur les données.", false);
    QCOMPARE(panes->text("Operation"), QString("Patch sur les données."));
    AfficheMessageStatut(port, QString(), false);
    QCOMPARE(panes->text("Operation"), QString("Prêt"));

    // A text longer than the pane on an 800 pixels wide window: shown cut with
    // "…", whole in its tooltip, and the window keeps its width.
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString long_ = QStringLiteral("Importation du fichier C:/Federation/Exports/2026/Licencies_de_la_saison_"
                                         "complete_avec_les_mutations.txt en cours. Veuillez patienter ...");
    AfficheMessageStatut(port, long_, false);
    QApplication::processEvents();
    auto *pane = qobject_cast<QLabel *>(panes->pane("Operation"));
    QVERIFY(pane);
    QCOMPARE(panes->text("Operation"), long_);
    QCOMPARE(pane->toolTip(), long_);
    QVERIFY2(pane->text().endsWith(QChar(0x2026)), qPrintable(pane->text()));
    QVERIFY(pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->width());
    // A label's text normally counts in the window's minimum size. The hint must stay within 800
    // even with the long text in place, or the layout would force the window wider.
    QVERIFY(w.minimumSizeHint().width() <= 800);
    QCOMPARE(w.width(), 800);
    AfficheMessageStatut(port, QString(), false);
    QCOMPARE(pane->text(), QString("Prêt"));
    // A text that fits must also clear the tooltip, or the pane would go on showing the earlier
    // long message on hover.
    QVERIFY(pane->toolTip().isEmpty());
}

void TestMainWindow::progressDisplay()
{
    MainWindow w;
    w.show();
    ProgressPane *pane = w.statusPanes().progress();
    QVERIFY(pane->isHidden());
    pane->Init();
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->texte(), QString("0%"));
    pane->ChangeValeurProgress(42);
    QCOMPARE(pane->findChild<QProgressBar *>("prgAthlete")->value(), 42);
    QCOMPARE(pane->findChild<QLabel *>("lblPourcent")->text(), QString("42%"));
    // Values beyond the end are held at 100, in the bar and in the label alike, so a count that
    // runs over never reads 150%.
    pane->ChangeValeurProgress(150);
    QCOMPARE(pane->valeur(), 100);
    QCOMPARE(pane->texte(), QString("100%"));

    // The port turns a position among rows into a percentage.
    QtInteraction port;
    port.setProgressPane(pane);
    // 200 is the number of rows, not a percentage: position 50 then gives 50 * 100 / 200 = 25%.
    // Hiding through the port hides the pane itself.
    port.showProgress(200);
    QCOMPARE(pane->valeur(), 0);
    port.setProgress(50);
    QCOMPARE(pane->texte(), QString("25%"));
    port.hideProgress();
    QVERIFY(pane->isHidden());
}

void TestMainWindow::progressCanBeStopped()
{
    MainWindow w;
    w.show();
    ProgressPane *pane = w.statusPanes().progress();
    QtInteraction port;
    port.setProgressPane(pane);
    auto *annuler = pane->findChild<QPushButton *>("cmdAnnulerProgression");
    QVERIFY(annuler);
    QCOMPARE(annuler->text(), QString("Annuler"));

    // An operation that does not listen for Escape offers no "Annuler".
    port.showProgress(100);
    QVERIFY(!annuler->isVisible());
    port.hideProgress();

    // Nor after a typing-help list or a search has listened without the
    // pane: an import that then runs to its end offers no dead "Annuler".
    port.resetEscape();
    // Escape is polled here before the display is shown. That earlier poll must not count for the
    // operation that follows, which never polls while its progress is on screen.
    QVERIFY(!port.escapePressed());
    port.showProgress(100);
    port.setProgress(50);
    QVERIFY(!annuler->isVisible());
    port.hideProgress();

    // One that listens: "Annuler" stops it, as Escape does.
    for (const bool parBouton : {true, false}) {
        // The reset matters on the second pass: the stop requested by the button in the first pass
        // would otherwise still be set, and the check below that nothing is pressed would fail.
        port.resetEscape();
        port.showProgress(100);
        // This poll is more than a check: asking for Escape while the display is up is what tells
        // the port that the operation listens, and the button is expected only after it. Moving it
        // below the visibility check would break the test.
        QVERIFY(!port.escapePressed());
        QVERIFY(annuler->isVisible());
        if (parBouton)
            QTest::mouseClick(annuler, Qt::LeftButton);
        else
            QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(port.escapePressed());
        port.hideProgress();
    }
}

void TestMainWindow::closeBoxAsksAndNoKeepsTheProgram()
{
    MainWindow w;
    ScriptedInteraction ui;
    w.setInteraction(&ui);
    int unloads = 0;
    w.onUnload = [&] { ++unloads; };
    w.show();
    auto *child = w.mdiArea()->addSubWindow(new QWidget);
    child->setWindowTitle("Compétitions");
    child->show();

    // The answer is queued before close() because the question is asked and answered inside that
    // call. On No, close() returns false, the child window survives and onUnload is not called.
    ui.answer(Answer::No);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(unloads, 0);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.lastMessage(), QString("Vous allez quitter Quorel Pedral.\r\nVoulez-vous continuer ?"));
    QCOMPARE(ui.messages.first().buttons, Buttons::YesNo);
    QCOMPARE(ui.messages.first().icon, Icon::Question);
    // The second button of a Yes/No question is No, so pressing Enter by reflex keeps the program
    // open.
    QCOMPARE(ui.messages.first().defaultButton, DefaultButton::Second);

    ui.answer(Answer::Yes);
    QVERIFY(w.close());
    QCOMPARE(unloads, 1);
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());
}

void TestMainWindow::quitterAsksNothing()
{
    MainWindow w;
    ScriptedInteraction ui;
    w.setInteraction(&ui);
    int unloads = 0;
    w.onUnload = [&] { ++unloads; };
    w.show();
    // Unlike the close box, the menu item leaves without a question; no answer is scripted, and
    // none must be needed. onUnload still runs, exactly once, so cleanup belongs there and not in
    // the question's handling.
    w.action(menu::competition(10))->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(unloads, 1);
}

void TestMainWindow::secondCommandDoesNotStartWhileOneRuns()
{
    MainWindow w;
    ScriptedInteraction ui;
    w.setInteraction(&ui);
    w.show();
    QStringList ran;
    w.setCommand(menu::base(1), [&] { ran << "charger"; });
    // The commands run inside trigger(), so the nested click arrives while this one is still on
    // the stack. It is dropped, not queued: "charger" is missing from the list afterwards. Closing
    // is refused too, without even asking.
    w.setCommand(menu::base(2), [&] {
        ran << "compacter";
        // The long operation lets events through: a click arrives.
        w.action(menu::base(1))->trigger();
        QVERIFY(!w.close());
    });
    w.action(menu::base(2))->trigger();
    QCOMPARE(ran, (QStringList{"compacter"}));
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(w.isVisible());
    // The guard is lifted when the command returns, so the same click now goes through.
    w.action(menu::base(1))->trigger();
    QCOMPARE(ran, (QStringList{"compacter", "charger"}));
}

void TestMainWindow::extractionAnimation()
{
    MainWindow w;
    ScriptedInteraction ui;
    w.setInteraction(&ui);
    QVERIFY(!w.timer1()->isActive());
    QCOMPARE(w.timer1()->interval(), 1000);
    // The animation step is called directly instead of waiting on the one-second timer. Each call
    // adds a dot, from one to ten, and the eleventh starts again at one.
    for (int i = 0; i < 11; ++i)
        w.animerExtraction();
    QCOMPARE(ui.statusTexts.size(), 11);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(ui.statusTexts[i],
                 qMakePair(QString("Operation"), "Extraction du zip en cours " + QString(i + 1, QLatin1Char('.'))));
    QCOMPARE(ui.statusTexts[10].second, QString("Extraction du zip en cours ."));
}

void TestMainWindow::windowMenuListsTheChildWindows()
{
    MainWindow w;
    w.show();
    auto *a = w.mdiArea()->addSubWindow(new QWidget);
    a->setWindowTitle("Cross de Lyon");
    a->show();
    auto *b = w.mdiArea()->addSubWindow(new QWidget);
    b->setWindowTitle("Qualifiables & podiums");
    b->show();
    w.mdiArea()->setActiveSubWindow(b);

    QMenu *fenetre = w.menu(menu::kFenetre);
    // The list is rebuilt when the menu is about to show, so the signal is emitted by hand;
    // without it the items would not reflect the two windows just added.
    emit fenetre->aboutToShow();
    const QList<QAction *> items = fenetre->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QString("Cross de Lyon"));
    // A single "&" in an action's text marks a keyboard mnemonic and would vanish from view, so
    // the window's title is escaped by doubling it.
    QCOMPARE(items[1]->text(), QString("Qualifiables && podiums"));
    QVERIFY(items[1]->isChecked());
    QVERIFY(!items[0]->isChecked());
    items[0]->trigger();
    QCOMPARE(w.mdiArea()->activeSubWindow(), a);
}

void TestMainWindow::aboutBox()
{
    AboutBox box;
    box.setInfo_Appli_Name("Quorel Pedral");
    box.setInfo_Appli_Descriptif("logiciel de gestion des compétitions de cross et des compétitions sur route");
    box.setInfo_Maj_Licence(" ");
    box.setInfo_Maj_Club("03/02/2025");
    // The setters come first and remplir then puts everything in the labels, along with the
    // database path and version given here. The path is repeated in a tooltip, where it can be
    // read whole however narrow the label.
    box.remplir("/srv/ligue/autre.db", "3.33");
    QCOMPARE(box.windowTitle(), QString("A propos de QUOREL"));
    {
        const QStringList defauts = qp::test::unusableOnScreen(box, QSize(800, 600));
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
    }
    QCOMPARE(box.lblInfo(6)->text(), QString("Quorel Pedral"));
    QVERIFY(box.lblInfo(6)->font().bold());
    QCOMPARE(box.lblInfo(6)->palette().color(QPalette::WindowText), QColor(145, 61, 111));
    QCOMPARE(box.lblInfo(0)->text(), kProgramVersion.texte());
    QCOMPARE(box.lblInfo(1)->text(), QString("/srv/ligue/autre.db"));
    QCOMPARE(box.lblInfo(1)->toolTip(), QString("/srv/ligue/autre.db"));
    QCOMPARE(box.lblInfo(2)->text(), QString("3.33"));
    // The single space set above is shown unchanged: the box neither trims it nor replaces it with
    // a text.
    QCOMPARE(box.lblInfo(3)->text(), QString(" "));
    QCOMPARE(box.lblInfo(4)->text(), QString("03/02/2025"));
    QCOMPARE(box.Info_Maj_Club(), QString("03/02/2025"));
    QCOMPARE(box.findChild<QLabel *>("Label1(2)")->text(), QString("emplacement :"));
    QCOMPARE(box.findChild<QLabel *>("Label1(4)")->text(), QString("dernières mises à jour"));
    QCOMPARE(ProgramVersion({3, 33, 2}).texte(), QString("3.33.2"));
}

void TestMainWindow::splashWhileCompetitionsOpen()
{
    MainWindow w;
    w.show();
    QList<qint32> opened;
    // Starting at -1 makes the later comparison with 0 meaningful: it passes only if the callback
    // was called with that type.
    int type = -1;
    bool splashShown = false;
    shell::OuvrirCompetitions(&w, {12, 15}, [&](const QList<qint32> &list, int t) {
        opened = list;
        type = t;
        // The splash exists only during the call, so it has to be looked up from inside the
        // callback. It is found as a child of the main window under the name "fSplash".
        auto *splash = w.findChild<SplashWindow *>("fSplash");
        splashShown = splash && splash->isVisible();
        if (splash)
            QCOMPARE(splash->versionText(), "Version " + kProgramVersion.texte());
    });
    QCOMPARE(opened, (QList<qint32>{12, 15}));
    QCOMPARE(type, 0);
    QVERIFY(splashShown);
    QVERIFY(!w.findChild<SplashWindow *>("fSplash"));

    // A failure of the workspace rises to the caller, and the splash goes.
    QVERIFY_THROWS_EXCEPTION(Error, shell::OuvrirCompetitions(&w, {1}, [](const QList<qint32> &, int) {
                                 throw Error(3021, "Aucun enregistrement en cours.");
                             }));
    // The exception leaves by another path than a normal return, and the splash must be removed on
    // that path as well or it would stay over the window while the error is shown.
    QVERIFY(!w.findChild<SplashWindow *>("fSplash"));
}

void TestMainWindow::shortcutHelpText()
{
    const QStringList lines = shell::GetTexteRaccourciClavier().split("\r\n");
    // Exactly six also means no line break at the end of the text, since split() would then give
    // an empty seventh element.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.first(), QString("Ctrl+N : créer un nouvel engagement, résultat ou équipe"));
    QCOMPARE(lines[3], QString("Ctrl+L : affecter à un athlète l'équipe par défaut (équipe non licencié(e))"));
    QCOMPARE(lines.last(), QString("F6 : changer de mode d'engagement (par fiche ou par tableau)"));
}

void TestMainWindow::openingDocuments()
{
    QTemporaryDir dir;
    ScriptedInteraction ui;
    const QString aide = dir.filePath("Aide/DocQuorelPD.pdf");
    // A missing help file is reported with its full path, whereas a missing log is announced as
    // plain information: having no error file is not an error.
    QVERIFY(!OuvrirDocument(ui, aide, TypeDocument::Aide));
    QCOMPARE(ui.lastMessage(), "Fichier d'aide introuvable !\r\n(" + aide + ")");
    QVERIFY(!OuvrirDocument(ui, dir.filePath("ErrImport.log"), TypeDocument::FichierTexte));
    QCOMPARE(ui.lastMessage(), QString("Aucun fichier d'erreur n'a été généré."));
    QCOMPARE(ui.messages.last().icon, Icon::Information);

    QFile log(dir.filePath("ErrImport.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("ligne 3 : licence inconnue\r\n");
    log.close();
    QVERIFY(OuvrirDocument(ui, log.fileName(), TypeDocument::FichierTexte));
    // An existing text file is shown through the port's text window, not handed over as a document
    // to open, and its final line break is not part of the text shown.
    QVERIFY(ui.openedDocuments.isEmpty());
    QCOMPARE(ui.textsShown.size(), 1);
    QCOMPARE(ui.textsShown[0].text, QString("ligne 3 : licence inconnue"));
}

// The program's own read-only window for a text (the import log where the
// desktop has no editor): the text shown, not editable, closed by "Fermer".
void TestMainWindow::textWindowOfTheProgram()
{
    QtInteraction port;
    QString title, text;
    bool readOnly = false;
    // showText does not return until its dialog is closed, so this is queued beforehand. Title,
    // text and read-only state are copied out before "Fermer" is clicked, for the checks that
    // follow once the call has returned.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        if (auto *zone = dialog->findChild<QPlainTextEdit *>("txtTexte")) {
            text = zone->toPlainText();
            readOnly = zone->isReadOnly();
        }
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == "Fermer")
                b->click();
    });
    port.showText("ErrImport.log", "Ligne 3 : licence inconnue\nNombre de lignes valides : 2");
    QCOMPARE(title, QString("ErrImport.log"));
    QCOMPARE(text, QString("Ligne 3 : licence inconnue\nNombre de lignes valides : 2"));
    QVERIFY(readOnly);
}

// The macro needs only the class declaration, so test definitions may still follow it. The moc
// file, included last, supplies the meta-object through which the slots are found.
QTEST_MAIN(TestMainWindow)
void TestMainWindow::saveDialogAsksOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("demandee");
    QTest::newRow("sans question") << false; // the command asks, or not, itself
    QTest::newRow("avec question") << true;  // the archive's dialog asks
}

// The save dialog chosen on an existing file asks whether to replace it only
// when the request says so; the command then asks once, not twice.
void TestMainWindow::saveDialogAsksOnlyWhenAsked()
{
    QFETCH(bool, demandee);
    QTemporaryDir dir;
    const QString existant = dir.filePath(QStringLiteral("jury.txt"));
    {
        // The inner block closes the file, so "ancien" is on disk before the dialog looks at the
        // folder.
        QFile f(existant);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    QtInteraction port;
    int questions = 0;
    QString dialogue;
    // The user types the name of the existing file and saves; a question
    // asked then is answered Yes.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        dialogue = d->windowTitle();
        // Queued before accept() because the replace question, if there is one, blocks inside that
        // call. When no question comes, the active modal widget is not a message box and the count
        // stays at 0.
        QTimer::singleShot(0, [&] {
            if (auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++questions;
                q->button(QMessageBox::Yes)->click();
            }
        });
        // The name is given without its extension: the expected result is jury.txt, so the suffix
        // has to be added before the check for an existing file is made.
        d->selectFile(QStringLiteral("jury"));
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
        // through the base class still runs the file dialog's own checks.
        static_cast<QDialog *>(d)->accept();
    });
    const QString choisi = port.chooseSaveFile({.title = QStringLiteral("Exportation du jury"),
                                                .folder = dir.path(),
                                                .fileName = {},
                                                .filter = QStringLiteral("Fichier texte (*.txt)"),
                                                .confirmOverwrite = demandee});
    QCOMPARE(dialogue, QStringLiteral("Exportation du jury"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which would make two spellings of the same file differ.
    QCOMPARE(QFileInfo(choisi).canonicalFilePath(), QFileInfo(existant).canonicalFilePath());
    QCOMPARE(questions, demandee ? 1 : 0);
    QFile f(existant);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Choosing a name must not touch the file, even after a Yes to replacing it: the old content
    // stays until the command itself writes.
    QCOMPARE(f.readAll(), QByteArray("ancien"));
}

#include "tst_mainwindow.moc"
