#include "core/Layout.h"
#include "core/Settings.h"
#include "exchange/PerformanceExport.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "jury/ui/FenetreJury.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "model/teams/cEquipe.h"
#include "model/teams/cResultatEq.h"
#include "printing/Impression.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportDesign.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "rules/ClassementEquipe.h"
#include "shell/Application.h"
#include "shell/CommandesImpression.h"
#include "shell/FenetreRecord.h"
#include "shell/LayoutWidgets.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "shell/OpenDialog.h"
#include "testsupport/FenetresEnregistrees.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ListesACocher.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "testsupport/WidgetTexts.h"
#include "timing/ui/ChronoWindow.h"
#include "workspace/Commandes.h"
#include "workspace/CommandesReseau.h"
#include "workspace/PopupMenus.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/FormPanel.h"
#include "workspace/ui/PageCompetition.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <functional>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;
using qp::reference::TypeGestion;

namespace
{

// One run of the program on a new installation, driven as a user would.
struct Run {
    TempInstall install;
    ScriptedInteraction ui;
    QDateTime now{QDate(2025, 3, 10), QTime(9, 0)};
    std::unique_ptr<Application> app;

    Run()
    {
        app = demarrerProgramme(install, ui, [this] { return now; });
    }
    ~Run() { app.reset(); }

    MainWindow &window() { return app->mainWindow(); }
    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    workspace::CompetitionWindow *compet() { return app->competitionWindow(); }
    QTreeWidget *tree() { return compet()->tree(); }
    QAction *menu(const QString &name) { return window().action(name); }
    void trigger(const QString &name)
    {
        QAction *a = menu(name);
        QVERIFY2(a && a->isEnabled(), qPrintable(name));
        a->trigger();
    }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    QTreeWidgetItem *item(const QString &key) { return compet()->item(key); }
    // The keys of every node of the tree, parents first (the tree expanded).
    QStringList nodes()
    {
        tree()->expandAll();
        QStringList out;
        QList<QTreeWidgetItem *> parcours;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            parcours << tree()->topLevelItem(i);
        for (qsizetype i = 0; i < parcours.size(); ++i) {
            out << compet()->keyOf(parcours[i]);
            for (int c = 0; c < parcours[i]->childCount(); ++c)
                parcours << parcours[i]->child(c);
        }
        return out;
    }
    QStringList childTexts(const QString &key)
    {
        QStringList out;
        QTreeWidgetItem *i = item(key);
        for (int c = 0; i && c < i->childCount(); ++c)
            out << i->child(c)->text(0);
        return out;
    }
    void click(const QString &key)
    {
        QTreeWidgetItem *i = item(key);
        QVERIFY2(i, qPrintable(key));
        tree()->scrollToItem(i);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(i).center());
    }
    // A right click over a node: the popup of the selected node opens.
    QMenu *rightClick(const QString &key)
    {
        QTreeWidgetItem *i = item(key);
        const QPoint at = tree()->visualItemRect(i).center();
        QTest::mousePress(tree()->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree()->viewport(), Qt::RightButton, {}, at);
        for (QMenu *m : window().findChildren<QMenu *>())
            if (m->isVisible())
                return m;
        return nullptr;
    }
    QAction *popupItem(const QString &name) { return app->popups().action(name); }
    void choose(QMenu *menu, const QString &item)
    {
        QAction *a = popupItem(item);
        QVERIFY2(a && a->isEnabled() && a->isVisible(), qPrintable(item));
        menu->hide();
        a->trigger();
    }
};

// Whether a button's click reaches anything (a button nobody listens to has
// no effect).
struct Ecoute : QAbstractButton {
    static bool ecoutee(const QAbstractButton *b)
    {
        const auto receivers = &Ecoute::receivers;
        return (b->*receivers)(SIGNAL(clicked(bool))) + (b->*receivers)(SIGNAL(pressed())) +
                   (b->*receivers)(SIGNAL(released())) + (b->*receivers)(SIGNAL(toggled(bool))) >
               0;
    }
};

// Every leaf item under a menu, with the caption path that leads to it.
void feuilles(QMenu *menu, const QString &chemin, QList<std::pair<QAction *, QString>> &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        const QString ici = chemin + QStringLiteral(" > ") + a->text().remove(QLatin1Char('&'));
        if (a->menu())
            feuilles(a->menu(), ici, out);
        else
            out.append({a, ici});
    }
}

// The items of a popup as "name shown", "name hidden" (it or a submenu it
// is in hidden) or "name disabled".
void etatsPopup(QMenu *menu, bool montre, QStringList &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        const bool ici = montre && a->isVisible();
        if (a->menu())
            etatsPopup(a->menu(), ici, out);
        else
            out << a->objectName() + (!ici ? " hidden" : a->isEnabled() ? " shown" : " disabled");
    }
}

// The keys of every node of the tree, parents first.
void cles(QTreeWidgetItem *item, QStringList &out)
{
    for (int i = 0; i < item->childCount(); ++i) {
        out << item->child(i)->data(0, Qt::UserRole).toString();
        cles(item->child(i), out);
    }
}

} // namespace

// The workspace window and the opening dialog, through the main window's
// menus and the tree's popups, on a new installation.
class TestWorkspaceWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void popupMenusOfTheMainWindow();
    void everyItemAndButtonOfAFilledCompetition_data();
    void everyItemAndButtonOfAFilledCompetition();
    void crossCompetitionFromTheMenu();
    void typingHelpTimerFollowsItsBoxAndPage();
    void ekidenCompetitionWithItsLegs();
    void menuWindowsOnAHeldFile_data();
    void menuWindowsOnAHeldFile();
    void shortcutsNeverReachTheControls_data();
    void shortcutsNeverReachTheControls();
    void ctrlASelectsTheTextOfABox_data();
    void ctrlASelectsTheTextOfABox();
    void juryInFrontOfTheWorkspace();
    void previewClosedGivesTheFocusBack();
    void wheelOverABoxScrollsThePage();
    void popupEntriesOfEkidenAndIndividual_data();
    void popupEntriesOfEkidenAndIndividual();
    void popupFollowsTheSelectedNode();
    void bibAssignmentItemsFollowTheLock();
    void openingDialogOpensTheChosenOnes();
    void largeWindowsRestoredToTheScreenRule();
    void openingDialogFilters();
    void openingDialogLeagueTypeAhead();
    void openingDialogWithoutCompetition();
    void deleteFromTheTree();
    void deleteFromTheOpeningDialogClosesItFirst();
    void racePageSavesItsParameters();
    void racePageAdaptedYouthEvent();
    void racePageCaptions();
    void racePageLabelsAtEightHundred();
    void racePageStaysStillUnderTheMouse();
    void teamFilterAppliedStaysUnderTheMouse();
    void treeShowsItsCountsWhole_data();
    void treeShowsItsCountsWhole();
    void resultsPageOfAFixedDurationRace_data();
    void resultsPageOfAFixedDurationRace();
    void everyPageFitsTheWindow_data();
    void everyPageFitsTheWindow();
    void windowsUsableAtEightHundred();
    void competitionPageShowsItsValuesWhole_data();
    void competitionPageShowsItsValuesWhole();
    void racePageOfficialEventAndAuthorisedCategories();
    void racePageOfficialEventWithALeadingZero();
    void racePageCrossType();
    void racePageDayUnitAndWarning();
    void racePageBoxesLeft();
    void racePageBoxesTakeNumbersAlone_data();
    void racePageBoxesTakeNumbersAlone();
    void racePageSavedWithTheCursorInTheDuration_data();
    void racePageSavedWithTheCursorInTheDuration();
    void racePageRefusedBoxDroppedWithNo_data();
    void racePageRefusedBoxDroppedWithNo();
    void racePageCategoryLeft_data();
    void racePageCategoryLeft();
    void racePageOfficialCodeLeft();
    void racePageCodifiedBoxMovesNoField();
    void racePageShownWithItsCursorAndQualifiedTeams_data();
    void racePageShownWithItsCursorAndQualifiedTeams();
    void categoryListsSelectAll();
    void everyCheckListTicksInPlace();
    void competitionPageDatePicker();
    void competitionPageCaptions();
    void competitionPageListsTakeNoTyping_data();
    void competitionPageListsTakeNoTyping();
    void competitionFurtherParametersTabs_data();
    void competitionFurtherParametersTabs();
    void deleteAllEntriesOfTheEvent();
    void competitionPrintsGoToTheFirstEventWithARace();
    void podiumPreviewInFrontOfThePodiumWindow();
    void printCommandsRouteTheirCode_data();
    void printCommandsRouteTheirCode();
    void qualifiedSheetFollowsTheCriteriaGrid();
    void printWithNothingToRouteEndsQuietly_data();
    void printWithNothingToRouteEndsQuietly();
    void entriesOfTheEventStartFromThisWorkstationsBibs();
    void emptyPrintSaysSoBeforeAnyWait_data();
    void emptyPrintSaysSoBeforeAnyWait();
    void lapDetailsFromTheRaceNode_data();
    void lapDetailsFromTheRaceNode();
    void competitionRacePrintsRoute();
    void duplicateBibsOfTheCompetition();
    void foreignListFromThePopupToThePreview();
    void entriesLabelsListTheStoredFormats();
    void placingTablePointsEditedThenPreviewed();
    void racePageAppliesTheReferenceTeamCriteria();
    void racePageQualificationCriteria();
    void racePageCriteriaSortShowsTheFirstRow();
    void racePageCriteriaTypingHelp_data();
    void racePageCriteriaTypingHelp();
    void leavingAParameterPageAsksAboutItsEdits_data();
    void leavingAParameterPageAsksAboutItsEdits();
    void newEventAfterRefusedSavesIsMadeOnce();
    void addingFromAnEditedPageAsksFirst_data();
    void addingFromAnEditedPageAsksFirst();
    void refreshingTheTreeAsksAboutPageEdits_data();
    void refreshingTheTreeAsksAboutPageEdits();
    void eventPageSavesItsParameters_data();
    void eventPageSavesItsParameters();
    void eventPageStoresTheBoxesAsTyped_data();
    void eventPageStoresTheBoxesAsTyped();
    void eventPageListsTheNetworkRanges();
    void rangeCommandsWorkOnTheSelectedLine();
    void rangesListDrawsClosedRangesAndKeepsTheSelectionInView();
    void competitionPageRewritesThePerformances();
    void competitionSavedUnderItsDepartment();
    void competitionPageSplitsTheRacesForTheChallenge();
};

void TestWorkspaceWindow::popupMenusOfTheMainWindow()
{
    Run r;
    // Every menu, hidden, owned by the main window, with its items named as
    // the windows that show them address them; without a command, an item
    // stays disabled.
    for (const workspace::PopupMenu &def : workspace::popupMenus()) {
        QMenu *m = r.app->popups().menu(def.name);
        QVERIFY2(m, qPrintable(def.name));
        QCOMPARE(m->parentWidget(), &r.window());
        QVERIFY(!m->isVisible());
        QCOMPARE(m->title(), def.caption);
        QCOMPARE(m->actions().size(), def.items.size());
    }
    QCOMPARE(r.popupItem("mnuSaisieAthleteRelais_sm1(8)")->text(), QString("9ème position"));
    QVERIFY(r.popupItem("mnuSaisieEngage_sm1(0)")->isEnabled()); // entries are built
    QVERIFY(r.popupItem("mnuSaisieEngage_sm1(1)")->isEnabled()); // "Effacer l'engagement"
    QVERIFY(r.popupItem("mnuTvwCompetition_sm1(12)")->isEnabled());
    QVERIFY(r.popupItem("mnuTvwEpreuve_sm1(0)")->isEnabled());
    // The wiring, on menus of the test's own over commands of its own: an
    // item without its command is disabled; adding the command enables it,
    // and the item starts it with its arguments.
    QWidget proprietaire;
    workspace::Commandes commandes(r.ui);
    workspace::PopupMenuWidgets menus(&proprietaire, commandes, [] { return reference::TypeGestion::Individuel; });
    // An item that starts its command with arguments.
    const workspace::PopupItem *item = nullptr;
    std::function<void(const QList<workspace::PopupItem> &)> chercher = [&](const QList<workspace::PopupItem> &items) {
        for (const workspace::PopupItem &i : items) {
            if (i.isSubmenu())
                chercher(i.items);
            else if (!item && !i.command.isEmpty() && !i.args.isEmpty())
                item = &i;
        }
    };
    for (const workspace::PopupMenu &def : workspace::popupMenus())
        chercher(def.items);
    QVERIFY(item);
    QAction *action = menus.action(item->name);
    QVERIFY(action);
    menus.refreshEnabled();
    QVERIFY2(!action->isEnabled(), qPrintable(item->name));
    QList<QVariantList> lances;
    commandes.add(item->command, [&lances](const QVariantList &args) { lances << args; });
    menus.refreshEnabled();
    QVERIFY2(action->isEnabled(), qPrintable(item->name));
    action->trigger();
    QCOMPARE(lances, QList<QVariantList>{item->args});
}

void TestWorkspaceWindow::everyItemAndButtonOfAFilledCompetition_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("cross") << 0;
    QTest::newRow("hors stade") << 2;
}

// A competition with a team, athletes, entries and results: at every node,
// each item its popup shows that can be chosen starts a command, and each
// button its page shows does something; so does every item of the grids'
// and lists' popups and of the main menus. The items that wait for their
// subsystem are listed.
void TestWorkspaceWindow::everyItemAndButtonOfAFilledCompetition()
{
    QFETCH(int, type);
    Run r;
    r.trigger(menu::nouvelleCompetition(type));
    QVERIFY(r.ws().commandes().run("AddEpreuve"));
    QVERIFY(r.ws().commandes().run("AddCourse"));
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint32 course = r.ws().course()->NoCourse();
    const QVariant epreuve = r.db().scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {course});
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept) VALUES (?, 'AC Lyon', 'ARA', '069')",
                {compet});
    const QVariant equipe = r.db().scalar("SELECT last_insert_rowid()");
    for (int bib = 1; bib <= 4; ++bib) {
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) VALUES (?, ?, 'Jo', 'SE', ?)",
                    {compet, QString("COUREUR%1").arg(bib), bib % 2 ? "M" : "F"});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc, "
                    "typeengagement) VALUES (?, last_insert_rowid(), ?, ?, 0, 'E')",
                    {epreuve, equipe, bib});
        r.db().exec("INSERT INTO tResultat (nocourse, noengagement, place, performancen) VALUES (?, "
                    "last_insert_rowid(), ?, ?)",
                    {course, bib, 900 + bib});
    }
    QTest::mouseClick(r.compet()->refresh(), Qt::LeftButton);
    const workspace::Commandes &commandes = r.ws().commandes();
    const auto commande = [&](QAction *a) {
        const workspace::PopupItem *item = workspace::popupItem(a->objectName());
        return item && commandes.has(item->command);
    };
    QStringList enAttente;
    const auto attend = [&](const QString &chemin) {
        if (!enAttente.contains(chemin))
            enAttente << chemin;
    };

    QStringList noeuds;
    cles(r.tree()->invisibleRootItem(), noeuds);
    QVERIFY(noeuds.size() >= 8);
    QSet<QString> menusVus;
    for (const QString &key : noeuds) {
        r.click(key);
        QCOMPARE(r.ws().state().tree().selected(), key);
        // The buttons of the node's page.
        if (QWidget *page = r.compet()->currentPage()) {
            for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
                if (!b->isVisibleTo(page) || qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
                    continue;
                QVERIFY2(Ecoute::ecoutee(b), qPrintable(page->objectName() + " " + b->objectName() + " " + b->text()));
            }
        }
        QMenu *popup = r.rightClick(key);
        if (!popup)
            continue;
        menusVus << popup->objectName();
        QList<std::pair<QAction *, QString>> items;
        feuilles(popup, popup->objectName(), items);
        popup->hide();
        for (const auto &[a, chemin] : items) {
            if (!a->isVisible())
                continue;
            if (a->isEnabled())
                QVERIFY2(commande(a), qPrintable(chemin));
            else if (!commande(a))
                attend(chemin);
        }
    }
    // Each kind of node with a popup was met.
    for (const char *m : {"mnuTvwCompetition", "mnuTvwEquipe", "mnuTvwEpreuve", "mnuTvwCourse", "mnuTvwEngagementInd",
                          "mnuTvwResultatInd", "mnuTvwResultatEq"})
        QVERIFY2(menusVus.contains(m), m);

    // The popups of the grids and lists, every item.
    for (const workspace::PopupMenu &def : workspace::popupMenus()) {
        if (def.name.startsWith("mnuTvw"))
            continue;
        r.app->popups().refreshEnabled();
        QList<std::pair<QAction *, QString>> items;
        feuilles(r.app->popups().menu(def.name), def.name, items);
        for (const auto &[a, chemin] : items) {
            if (a->isEnabled())
                QVERIFY2(commande(a), qPrintable(chemin));
            else if (!commande(a))
                attend(chemin);
        }
    }
    // The main menus, as they stand with the competition open.
    for (const QString &name : r.window().actionNames()) {
        QAction *a = r.menu(name);
        if (a->menu() || a->isSeparator() || !a->isVisible())
            continue;
        if (a->isEnabled())
            QVERIFY2(r.window().hasCommand(name), qPrintable(name));
        else if (!r.window().hasCommand(name))
            attend(name + " " + a->text());
    }
    qInfo().noquote() << "Items waiting for their command:\n  " + enAttente.join("\n  ");
}

void TestWorkspaceWindow::crossCompetitionFromTheMenu()
{
    Run r;
    QVERIFY(!r.menu(menu::competition(8))->isVisible());
    r.trigger(menu::nouvelleCompetition(0));
    QVERIFY(r.compet());
    QCOMPARE(r.compet()->windowTitle(), QString("Gestion des courses"));
    QCOMPARE(r.window().mdiArea()->currentSubWindow()->widget(), r.compet());
    QVERIFY(r.window().mdiArea()->currentSubWindow()->isMaximized());
    QCOMPARE(r.tree()->topLevelItemCount(), 1);
    const qint32 no = r.db().scalar("SELECT NoCompetition FROM tCompetition").toInt();
    const QString key = QString("%1_1").arg(no);
    QCOMPARE(r.childTexts(key), (QStringList{"Equipe (1)", "Athlète (0)"}));
    QCOMPARE(r.tree()->currentItem(), r.item(key));
    QVERIFY(r.compet()->currentPage());
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(2)"));
    // The menus follow the open management type.
    QVERIFY(r.menu(menu::competition(8))->isVisible());
    QVERIFY(r.menu(menu::nouvelleCompetition(0))->isEnabled());
    QVERIFY(!r.menu(menu::nouvelleCompetition(1))->isEnabled());
    QVERIFY(r.menu(menu::nouvelleCompetition(2))->isEnabled());
    QVERIFY(!r.menu(menu::base(2))->isEnabled());

    // A new event from the competition's popup, then a race from the event's.
    QMenu *popup = r.rightClick(key);
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnuTvwCompetition"));
    QVERIFY(r.popupItem("mnuTvwCompetition_sm1(2)")->isEnabled()); // "Jury..."
    r.choose(popup, "mnuTvwCompetition_sm1(1)");
    QCOMPARE(r.tree()->topLevelItem(0)->childCount(), 3);
    const QString event = r.ws().state().tree().selected();
    QCOMPARE(r.tree()->currentItem(), r.item(event));
    QCOMPARE(r.childTexts(event), QStringList{"Engagement (0)"});
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(1)"));
    r.choose(r.rightClick(event), "mnuTvwEpreuve_sm1(0)");
    const QString race = r.ws().state().tree().selected();
    QCOMPARE(r.childTexts(race), (QStringList{"Résultats individuels(0)", "Résultats par équipe(0)"}));
    // An individual event with a race keeps the criteria on its races.
    r.click(event);
    QVERIFY(!r.compet()->currentPage()->findChild<QWidget *>("cmdActionEpreuve(1)")->isVisibleTo(r.compet()));
    r.click(race);
    // A second competition while the workspace is the current window is added to it.
    r.trigger(menu::nouvelleCompetition(2));
    QCOMPARE(r.tree()->topLevelItemCount(), 2);
    QCOMPARE(r.count("SELECT count(*) FROM tCompetition WHERE NoTypeCompet = 3"), 1);
    QVERIFY(r.ui.messages.isEmpty());

    // Closing the workspace gives the three kinds of new competition back.
    r.trigger(menu::competition(8));
    QTRY_VERIFY(!r.compet());
    QCOMPARE(r.ws().typeGestion(), TypeGestion::Aucune);
    QVERIFY(!r.menu(menu::competition(8))->isVisible());
    QVERIFY(r.menu(menu::nouvelleCompetition(1))->isEnabled());
    QVERIFY(r.menu(menu::base(2))->isEnabled());
}

// The typing-help timer waits 1.5 s while "activer la recherche automatique
// des noms" is ticked and a page with typing help is shown; unticked, or on
// another node's page, it is stopped.
void TestWorkspaceWindow::typingHelpTimerFollowsItsBoxAndPage()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString competition = r.ws().state().tree().selected();
    r.choose(r.rightClick(competition), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    QVERIFY(r.item(event) && r.item(event)->childCount() == 1);
    const QString entries = r.compet()->keyOf(r.item(event)->child(0));
    r.click(entries);
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(0)"));
    auto *box = r.compet()->currentPage()->findChild<QCheckBox *>("chkSaisieAuto(0)");
    QVERIFY(box);
    const QTimer *timer = r.compet()->timerAideSaisie();
    QCOMPARE(timer->objectName(), QString("timAideSaisie"));
    const auto basculer = [box] {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    };
    if (box->isChecked())
        basculer();
    QVERIFY(!box->isChecked());
    QVERIFY(!timer->isActive());
    basculer();
    QVERIFY(box->isChecked());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1500);
    // Another node's page stops it; the entries page starts it again.
    r.click(competition);
    QVERIFY(!timer->isActive());
    r.click(entries);
    QVERIFY(timer->isActive());
    basculer();
    QVERIFY(!timer->isActive());
}

// Another workstation holds the file while a window of the main menu opens:
// its failure is told through the central handler and the program goes on
// (the exception never reaches Qt's event loop, which would end it).
void TestWorkspaceWindow::menuWindowsOnAHeldFile_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("clubs") << menu::competition(2);
    QTest::newRow("categories") << menu::competition(3);
}

void TestWorkspaceWindow::menuWindowsOnAHeldFile()
{
    QFETCH(QString, item);
    Run r;
    // Refused at once rather than after the wait for the file.
    r.db().exec("PRAGMA busy_timeout = 0");
    HeldFile autre(r.db().path());
    QVERIFY(autre.held());
    r.trigger(item);
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(r.ui.lastMessage(), QString("La base de données est occupée par un autre poste : rien n'a été "
                                         "enregistré. Recommencez dans quelques instants.\r\n"));
    QVERIFY(autre.release());
    // The next command works as usual.
    r.trigger(menu::nouvelleCompetition(0));
    QVERIFY(r.compet());
}

void TestWorkspaceWindow::ekidenCompetitionWithItsLegs()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(1));
    const QString key = r.ws().competition()->key();
    QCOMPARE(r.ws().typeGestion(), TypeGestion::Ekiden);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    QCOMPARE(r.childTexts(event),
             (QStringList{"Engagement (0)", "Résultats : ", "5km", "10km", "5km", "10km", "5km", "7km"}));
    QCOMPARE(r.count("SELECT count(*) FROM tCourse"), 6);
    QCOMPARE(r.db().scalar("SELECT sum(distancecourse) FROM tCourse").toInt(), 42195);
    // The Ekiden competition offers its own podium item, and a leg only "Supprimer...".
    QMenu *popup = r.rightClick(key);
    QVERIFY(r.popupItem("mnuTvwCompetition_sm1(5)")->isVisible());
    QVERIFY(!r.popupItem("mnuTvwCompetition_sm1(6)")->isVisible());
    popup->hide();
    const QString leg = r.item(event)->child(2)->data(0, Qt::UserRole).toString();
    r.click(leg);
    // A leg shows its event's qualification criteria, those of the Ekiden.
    QWidget *page = r.compet()->currentPage();
    QVERIFY(page && page->objectName() == "fraPropriete(7)");
    QVERIFY(page->findChild<QWidget *>("dbgDonnee(18)")->isVisibleTo(page));
    QVERIFY(page->findChild<QWidget *>("cmdActionQualifCourse(0)")->isVisibleTo(page));
    QCOMPARE(page->findChild<QLabel *>("lblTitreQualif")->text(),
             QStringLiteral("Critères de qualification par catégorie sur l'Ekiden"));
    popup = r.rightClick(leg);
    QCOMPARE(popup->objectName(), QString("mnuTvwCourse"));
    QVERIFY(r.popupItem("mnuTvwCourse_sm1(5)")->isVisible());
    QVERIFY(!r.popupItem("mnuTvwCourse_sm1(0)")->isVisible());
    popup->hide();
    // With legs, "Nouvelle course" waits for several races per list to be
    // allowed; the tree's refresh reads the competition again.
    r.click(event);
    popup = r.rightClick(event);
    QVERIFY(!r.popupItem("mnuTvwEpreuve_sm1(0)")->isVisible());
    popup->hide();
    r.db().exec("UPDATE tCompetition SET multicourse = -1");
    QTest::mouseClick(r.compet()->refresh(), Qt::LeftButton);
    QVERIFY(r.item(event)->isExpanded());
    r.click(event);
    // A tenth leg is refused.
    r.choose(r.rightClick(event), "mnuTvwEpreuve_sm1(0)");
    r.choose(r.rightClick(event), "mnuTvwEpreuve_sm1(0)");
    r.choose(r.rightClick(event), "mnuTvwEpreuve_sm1(0)");
    r.choose(r.rightClick(event), "mnuTvwEpreuve_sm1(0)");
    QCOMPARE(r.count("SELECT count(*) FROM tCourse"), 9);
    QCOMPARE(r.ui.messageTexts(), QStringList{"Vous avez atteint le nombre maximum de courses pour un Ekiden\r\n"});
}

namespace
{
// Popup items whose state follows the management type: shown (and enabled),
// hidden, in a cross and in an Ekiden competition.
struct EtatsItem {
    const char *item;
    const char *cross;
    const char *ekiden;
};
constexpr EtatsItem kEtatsPopup[] = {
    {"mnuTvwCompetition_sm10(0)", "shown", "hidden"},   // Affecter les dossards sur la compétition...
    {"mnuTvwCompetition_sm1(3)", "shown", "shown"},     // Calcul des qualifications
    {"mnuTvwCompetition_sm1(5)", "hidden", "shown"},    // &Podiums sur la compétition...
    {"mnuTvwCompetition_sm1Pod(0)", "shown", "hidden"}, // Individuels...
    {"mnuTvwCompetition_sm13(0)", "shown", "shown"},    // Nombre d'engagés par épreuve...
    {"mnuTvwCompetition_sm13(1)", "shown", "hidden"},   // Nombre d'engagés par équipe...
    {"mnuTvwCompetition_sm13(4)", "shown", "hidden"},   // ... challenges par course...
    {"mnuTvwCompetition_sm13(5)", "shown", "shown"},    // ... challenges par équipe...
    {"mnuTvwCompetition_sm13(6)", "shown", "hidden"},   // Classement aux points...
    {"mnuTvwCompetition_sm13(9)", "shown", "shown"},    // Liste des étrangers et mutés
    {"mnuTvwCompetition_sm14(0)", "shown", "hidden"},   // Engagements de la compétition ...
    {"mnuTvwCompetition_sm14(1)", "shown", "hidden"},   // Résultats sur la compétition ...
    {"mnuTvwCompetition_sm14(2)", "shown", "hidden"},   // Résultats presse...
    {"mnuTvwCompetition_sm14(3)", "shown", "hidden"},   // Qualifiés sur la compétition...
    {"mnuTvwCompetition_sm14(4)", "shown", "shown"},    // Records...
    {"mnuTvwCompetition_sm14(5)", "shown", "shown"},    // Podiums...
    {"mnuTvwCompetition_sm16(1)", "shown", "hidden"},   // Exporter > Engagé(e)s...
    {"mnuTvwCompetition_sm16(4)", "shown", "shown"},    // Performances de la compétition (SI-ZAT)...
    {"mnuTvwEpreuve_sm12(0)", "shown", "hidden"},       // Résultats sur la liste d'engagé(e)s ...
    {"mnuTvwEpreuve_sm12(1)", "shown", "shown"},        // Qualifiés sur la liste d'engagé(e)s...
    {"mnuTvwEpreuve_sm13(1)", "shown", "shown"},        // Exporter > Qualifié(e)s...
    {"mnuTvwEpreuve_sm13(3)", "hidden", "shown"},       // Performances de l'Ekiden (SI-ZAT)...
    {"mnuTvwEngagementInd_sm10(0)", "shown", "hidden"}, // Affecter les dossards sur l'engagement...
    {"mnuTvwEngagementInd_sm10(1)", "shown", "hidden"}, // Tester l'unicité des dossards
    {"mnuTvwEngagementInd_sm10(2)", "shown", "hidden"}, // Supprimer les dossards sur l'engagement...
    {"mnuTvwEngagementInd_sm1(1)", "shown", "shown"},   // Imprimer ...
    {"mnuTvwCourse_sm11(0)", "shown", "hidden"},        // Imprimer > Qualifié(e)s...
    {"mnuTvwCourse_sm12(2)", "shown", "hidden"},        // Performances de la course (SI-ZAT)...
    {"mnuTvwCourse_sm1(5)", "shown", "shown"},          // Supprimer...
    {"mnuTvwResultatInd_sm1(0)", "shown", "shown"},     // Imprimer les résultats ...
    {"mnuTvwResultatInd_sm11(0)", "shown", "hidden"},   // Importer des dossards et des temps...
    {"mnuTvwResultatInd_sm11(1)", "shown", "shown"},    // Importer des temps...
    {"mnuTvwResultatInd_sm1(2)", "shown", "hidden"},    // Exporter les résultats...
    {"mnuTvwResultatEq_sm10(0)", "shown", "shown"},     // Simplifiés
    {"mnuTvwResultatEq_sm10(2)", "hidden", "shown"},    // Intermédiaires
    {"mnuTvwResultatEq_sm1(1)", "hidden", "shown"},     // Importer des résultats...
};
} // namespace

void TestWorkspaceWindow::popupEntriesOfEkidenAndIndividual_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("cross") << 0;
    QTest::newRow("ekiden") << 1;
}

// The tree's popups of a competition with an event and its race(s), right
// clicked node by node: each item shown or hidden as the management type
// asks; a shown item has its command, and a shown print item opens the print
// dialog on a request of that management type.
void TestWorkspaceWindow::popupEntriesOfEkidenAndIndividual()
{
    QFETCH(int, type);
    Run r;
    r.trigger(menu::nouvelleCompetition(type));
    QVERIFY(r.ws().commandes().run("AddEpreuve"));
    const bool ekiden = r.ws().typeGestion() == TypeGestion::Ekiden;
    if (!ekiden)
        QVERIFY(r.ws().commandes().run("AddCourse"));
    QTest::mouseClick(r.compet()->refresh(), Qt::LeftButton);
    printing::cImpression &moteur = *r.app->impression();
    printing::FenetresImpression *fenetresProgramme = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    QStringList noeuds;
    cles(r.tree()->invisibleRootItem(), noeuds);
    std::map<QString, QString> etats;
    for (const QString &key : noeuds) {
        r.click(key);
        QMenu *popup = r.rightClick(key);
        if (!popup)
            continue;
        QStringList vus;
        etatsPopup(popup, true, vus);
        popup->hide();
        for (const QString &v : vus) {
            const QString nom = v.section(' ', 0, 0);
            const QString etat = v.section(' ', 1);
            etats.insert({nom, etat});
            QVERIFY2(etat != QLatin1String("disabled") || !r.ws().commandes().has(workspace::popupItem(nom)->command),
                     qPrintable(nom));
            if (etat != QLatin1String("shown"))
                continue;
            const QString commande = workspace::popupItem(nom)->command;
            QVERIFY2(r.ws().commandes().has(commande), qPrintable(nom));
            if (!commande.startsWith("Imprime"))
                continue;
            // A print item asks the dialog, for this competition's kind.
            const qsizetype avant = fenetres.ouvertures.size();
            r.popupItem(nom)->trigger();
            QVERIFY2(fenetres.ouvertures.size() == avant + 1, qPrintable(nom + " " + r.ui.lastMessage()));
            QCOMPARE(fenetres.ouvertures.last().second.ekiden(), ekiden);
            moteur.CloseImpression();
            QCOMPARE(r.ws().state().tree().selected(), key);
        }
    }
    for (const EtatsItem &e : kEtatsPopup) {
        QVERIFY2(etats.count(e.item), e.item);
        QCOMPARE(etats.at(e.item), QString(ekiden ? e.ekiden : e.cross));
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    moteur.setFenetres(fenetresProgramme);
}

void TestWorkspaceWindow::popupFollowsTheSelectedNode()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(1)"));
    // A right click over the competition node selects it first: its page and
    // its popup.
    QMenu *popup = r.rightClick(key);
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnuTvwCompetition"));
    QCOMPARE(r.ws().state().tree().selected(), key);
    QCOMPARE(r.compet()->keyOf(r.tree()->currentItem()), key);
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(2)"));
    popup->hide();
    // Over the event node again: the event's popup.
    popup = r.rightClick(event);
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnuTvwEpreuve"));
    QCOMPARE(r.ws().state().tree().selected(), event);
    popup->hide();
    // Below the last node: the popup of the selected node, which stays
    // selected.
    const QPoint vide(5, r.tree()->viewport()->height() - 2);
    QVERIFY(!r.tree()->itemAt(vide));
    const auto clicDroit = [&r](const QPoint &presse, const QPoint &lache) -> QMenu * {
        QTest::mousePress(r.tree()->viewport(), Qt::RightButton, {}, presse);
        QTest::mouseRelease(r.tree()->viewport(), Qt::RightButton, {}, lache);
        for (QMenu *m : r.window().findChildren<QMenu *>())
            if (m->isVisible())
                return m;
        return nullptr;
    };
    popup = clicDroit(vide, vide);
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnuTvwEpreuve"));
    QCOMPARE(r.ws().state().tree().selected(), event);
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(1)"));
    popup->hide();
    // Pressed below the nodes, released over another: the selected node's
    // popup, the selection unchanged.
    const QPoint surCompetition = r.tree()->visualItemRect(r.item(key)).center();
    popup = clicDroit(vide, surCompetition);
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnuTvwEpreuve"));
    QCOMPARE(r.ws().state().tree().selected(), event);
    popup->hide();
    // The selection of the node under the pointer refused (the event's name
    // being typed, kept): the event stays selected, and its popup opens.
    auto *nom = r.compet()->currentPage()->findChild<QLineEdit *>("txtNomEpreuve(1)");
    QVERIFY(nom);
    QTest::keyClicks(nom, " bis");
    r.ui.answer(Answer::Cancel);
    popup = clicDroit(surCompetition, surCompetition);
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnuTvwEpreuve"));
    QCOMPARE(r.ui.messageTexts().value(0), QString("Voulez-vous enregistrer vos modifications ?"));
    QCOMPARE(r.ws().state().tree().selected(), event);
    popup->hide();
    // Below the nodes then: the event's popup still.
    popup = clicDroit(vide, vide);
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnuTvwEpreuve"));
    popup->hide();
    r.ui.messages.clear();
    r.ui.answer(Answer::No);
    // The athletes node has no popup, over it or below the nodes.
    const QString athletes = QString("%1_0").arg(r.ws().competition()->NoCompetition());
    r.click(athletes);
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(5)"));
    QVERIFY(!r.rightClick(athletes));
    QVERIFY(!clicDroit(vide, vide));
}

// The automatic bib assignment items follow the competition's lock at each
// node selection; their neighbours are left alone.
void TestWorkspaceWindow::bibAssignmentItemsFollowTheLock()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    competition::cCompetition &c = *r.ws().competition();
    const QString key = c.key();
    const QString athletes = QString("%1_0").arg(c.NoCompetition());
    const QStringList items{"mnuTvwCompetition_sm10(0)", "mnuTvwEngagementInd_sm10(0)"};
    const QStringList voisins{"mnuTvwCompetition_sm10(1)", "mnuTvwCompetition_sm10(2)", "mnuTvwEngagementInd_sm10(1)",
                              "mnuTvwEngagementInd_sm10(2)"};
    QMap<QString, bool> avant;
    for (const QString &v : voisins)
        avant[v] = r.popupItem(v)->isEnabled();
    for (const QString &i : items)
        QVERIFY2(r.popupItem(i)->isEnabled(), qPrintable(i));
    c.param().blocageAffectDossAuto = true;
    r.click(athletes);
    for (const QString &i : items)
        QVERIFY2(!r.popupItem(i)->isEnabled(), qPrintable(i));
    for (const QString &v : voisins)
        QCOMPARE(r.popupItem(v)->isEnabled(), avant[v]);
    c.param().blocageAffectDossAuto = false;
    r.click(key);
    for (const QString &i : items)
        QVERIFY2(r.popupItem(i)->isEnabled(), qPrintable(i));
}

// The workspace and the qualifiables open maximised; restored, they take
// the screen less 10 by 60 pixels (on 800x600), within the window area.
void TestWorkspaceWindow::largeWindowsRestoredToTheScreenRule()
{
    Run r;
    QMdiArea *zone = r.window().mdiArea();
    const QSize ecran = QGuiApplication::primaryScreen()->size();
    const QSize attendu = shell::taillePleinEcran(ecran, zone->size());
    QCOMPARE(attendu, QSize(ecran.width() - 10, ecran.height() - qRound(60 * std::max(1.0, ecran.height() / 600.0)))
                          .boundedTo(zone->size()));
    for (const auto &[commande, nom] :
         {std::pair{menu::nouvelleCompetition(0), "fCompetSub"}, std::pair{menu::competition(6), "fQualifiableSub"}}) {
        r.trigger(commande);
        auto *sub = r.window().findChild<QMdiSubWindow *>(nom);
        QVERIFY2(sub, nom);
        QVERIFY2(sub->isMaximized(), nom);
        sub->showNormal();
        QCOMPARE(sub->size(), attendu);
    }
    // Made active again, the workspace is maximised again.
    auto *espace = r.window().findChild<QMdiSubWindow *>("fCompetSub");
    QVERIFY(!espace->isMaximized());
    zone->setActiveSubWindow(espace);
    QVERIFY(espace->isMaximized());
}

void TestWorkspaceWindow::openingDialogOpensTheChosenOnes()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    r.trigger(menu::nouvelleCompetition(2));
    r.trigger(menu::nouvelleCompetition(0));
    const QList<qint32> numbers = {1, 2, 3};
    QCOMPARE(r.count("SELECT count(*) FROM tCompetition"), 3);
    r.db().exec("UPDATE tCompetition SET nomcompetition = 'Cross ' || nocompetition, "
                "debutcompetition = '2025-0' || nocompetition || '-01'");
    r.trigger(menu::competition(8));
    QTRY_VERIFY(!r.compet());

    r.trigger(menu::competition(0));
    OpenDialog *d = r.app->openDialog();
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->windowTitle(), QString("Ouverture des compétitions"));
    // The same heading on both lists (each has its count below it).
    QCOMPARE(d->liste(0)->headerItem()->text(0), QString("Compétitions disponibles"));
    QCOMPARE(d->liste(1)->headerItem()->text(0), QString("Compétitions disponibles"));
    // Its lists 4800 x 4395 twips on the reference screen, widened in
    // proportion to a larger screen, the dialog fitted to them.
    const QSize listes = shell::tailleListesOuvrir(QGuiApplication::primaryScreen()->size());
    for (int i : {0, 1}) {
        QVERIFY2(d->liste(i)->width() >= listes.width() && d->liste(i)->height() == listes.height(),
                 qPrintable(QString("%1x%2").arg(d->liste(i)->width()).arg(d->liste(i)->height())));
    }
    for (const auto &[ecran, liste] :
         {std::pair{QSize(800, 600), QSize(320, 293)}, std::pair{QSize(1280, 1024), QSize(512, 500)}}) {
        d->adapterEcran(ecran);
        QApplication::processEvents();
        for (int i : {0, 1})
            QVERIFY(d->liste(i)->width() >= liste.width() && d->liste(i)->height() == liste.height());
    }
    // Usable on an 800x600 screen.
    const QStringList dehors = unusableOnScreen(*d, QSize(800, 600));
    QVERIFY2(dehors.isEmpty(), qPrintable(dehors.join(", ")));
    QTreeWidget *dispo = d->liste(0);
    QCOMPARE(dispo->topLevelItemCount(), 3);
    // Latest first.
    QCOMPARE(dispo->topLevelItem(0)->text(0), QString("Cross 3"));
    QCOMPARE(dispo->topLevelItem(0)->text(1), QString("01/03/2025"));
    QCOMPARE(d->compte(0)->text(), QString("3 compétitions disponibles"));
    QCOMPARE(d->compte(1)->text(), QString("0 compétition sélectionnée"));
    QVERIFY(!d->ouvrirButton()->isEnabled());
    // Two chosen: they arrive in the reverse of their order.
    dispo->topLevelItem(0)->setSelected(true);
    dispo->topLevelItem(2)->setSelected(true);
    QTest::mouseClick(d->transfert(0), Qt::LeftButton);
    QCOMPARE(d->liste(1)->topLevelItemCount(), 2);
    QCOMPARE(d->liste(1)->topLevelItem(0)->text(0), QString("Cross 1"));
    QCOMPARE(d->compte(0)->text(), QString("1 compétition disponible"));
    QCOMPARE(d->compte(1)->text(), QString("2 compétitions sélectionnées"));
    QVERIFY(d->ouvrirButton()->isEnabled());
    // Sorting on "Date" uses the hidden date column; a second click reverses.
    QHeaderView *entete = d->liste(1)->header();
    const auto clicEntete = [entete](int section) {
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                          QPoint(entete->sectionViewportPosition(section) + 4, entete->height() / 2));
    };
    clicEntete(1);
    QCOMPARE(d->liste(1)->topLevelItem(0)->text(0), QString("Cross 3"));
    clicEntete(0);
    QCOMPARE(d->liste(1)->topLevelItem(0)->text(0), QString("Cross 1"));

    QTest::mouseClick(d->ouvrirButton(), Qt::LeftButton);
    QTRY_VERIFY(!r.app->openDialog());
    QVERIFY(r.compet());
    QCOMPARE(r.tree()->topLevelItemCount(), 2);
    QCOMPARE(r.ws().competitions()->Item(1).NoCompetition(), numbers[0]);
    QCOMPARE(r.ws().competitions()->Item(2).NoCompetition(), numbers[2]);
    QCOMPARE(r.compet()->titre()->text(), QString("Cross 1"));
    QCOMPARE(Settings(r.install.settingsFile()).raw("Ouvrir_TypeCompet"), QString("1"));
    QCOMPARE(r.app->context().settings.startup.ouvrirAnnee, QString(" "));
}

void TestWorkspaceWindow::openingDialogFilters()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    r.trigger(menu::competition(8));
    r.trigger(menu::nouvelleCompetition(1));
    r.trigger(menu::competition(8));
    QTRY_VERIFY(!r.compet());
    r.db().exec("UPDATE tCompetition SET debutcompetition = '2010-05-01' WHERE notypecompet = 2");

    r.trigger(menu::competition(0));
    OpenDialog *d = r.app->openDialog();
    QCOMPARE(d->liste(0)->topLevelItemCount(), 1);
    // The Ekiden kind lists the Ekiden competition; a change empties the choice.
    d->liste(0)->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(d->transfert(0), Qt::LeftButton);
    d->findChild<QRadioButton *>("optIC(1)")->click();
    QCOMPARE(d->liste(1)->topLevelItemCount(), 0);
    QCOMPARE(d->liste(0)->topLevelItemCount(), 1);

    // A year out of the period is corrected to the last year.
    d->findChild<QRadioButton *>("optAn(0)")->click();
    QLineEdit *annee = d->annee();
    QVERIFY(annee->isVisible());
    annee->clear();
    QTest::keyClicks(annee, "1900");
    QTest::keyClick(annee, Qt::Key_Return);
    QCOMPARE(r.ui.lastMessage(), QString("Il n'y a pas de compétition en dehors de la période: 2010 - 2025"));
    QCOMPARE(annee->text(), QString("2025"));
    QCOMPARE(d->liste(0)->topLevelItemCount(), 0);
    QCOMPARE(d->compte(0)->text(), QString("0 compétition disponible"));
    QVERIFY(d->isVisible()); // Enter applied the year, it did not open anything
    // The box takes any text typed; one that is no number is told at Enter
    // and changes nothing.
    annee->clear();
    QTest::keyClicks(annee, "20a9");
    QCOMPARE(annee->text(), QString("20a9"));
    QTest::keyClick(annee, Qt::Key_Return);
    QCOMPARE(r.ui.lastMessage(), QString("Le champ Année doit être numérique !\r\n"));
    QCOMPARE(annee->text(), QString("20a9"));
    QCOMPARE(d->compte(0)->text(), QString("0 compétition disponible"));
    // A year is its digits alone: "+2010" listed 2010, "2e3" was the year 2000.
    for (const char *pas : {"+2010", "2010.0", "2e3", ".5"}) {
        annee->clear();
        QTest::keyClicks(annee, pas);
        QTest::keyClick(annee, Qt::Key_Return);
        QCOMPARE(r.ui.lastMessage(), QString("Le champ Année doit être numérique !\r\n"));
        QCOMPARE(d->compte(0)->text(), QString("0 compétition disponible"));
    }
    annee->setText("2010");
    QTest::keyClick(annee, Qt::Key_Return);
    QCOMPARE(d->liste(0)->topLevelItemCount(), 1);

    // "Ouvrir" keeps the filters for the next opening.
    QTest::mouseClick(d->transfert(1), Qt::LeftButton);
    QTest::mouseClick(d->ouvrirButton(), Qt::LeftButton);
    QTRY_VERIFY(r.compet());
    QCOMPARE(r.ws().typeGestion(), TypeGestion::Ekiden);
    Settings s(r.install.settingsFile());
    QCOMPARE(s.raw("Ouvrir_TypeCompet"), QString("2"));
    QCOMPARE(s.raw("Ouvrir_Annee"), QString("2010"));
    r.trigger(menu::competition(0));
    d = r.app->openDialog();
    QCOMPARE(d->annee()->text(), QString("2010"));
    QVERIFY(d->findChild<QRadioButton *>("optIC(1)")->isChecked());
    QCOMPARE(d->liste(0)->topLevelItemCount(), 1);
    d->close();
}

// The league box completes its code after every key, End and Backspace
// included; a code the completion picks refills the lists as a click does,
// and "Ouvrir" keeps the code whose competitions it opens.
void TestWorkspaceWindow::openingDialogLeagueTypeAhead()
{
    Run r;
    for (int i = 0; i < 2; ++i) {
        r.trigger(menu::nouvelleCompetition(0));
        r.trigger(menu::competition(8));
    }
    QTRY_VERIFY(!r.compet());
    r.db().exec("UPDATE tCompetition SET nomcompetition = 'Cross ' || nocompetition, "
                "nodept = CASE nocompetition WHEN 1 THEN '069' ELSE '044' END");
    r.trigger(menu::competition(0));
    OpenDialog *d = r.app->openDialog();
    QVERIFY(d);
    d->findChild<QRadioButton *>("optLigue(0)")->click();
    auto *ligue = d->findChild<QComboBox *>("cboLigue");
    QVERIFY(ligue->isVisible());
    QLineEdit *texte = ligue->lineEdit();
    const auto disponibles = [d] {
        QStringList noms;
        for (int i = 0; i < d->liste(0)->topLevelItemCount(); ++i)
            noms << d->liste(0)->topLevelItem(i)->text(0);
        return noms;
    };
    // Typed where the user types: the box that has the focus.
    QTRY_VERIFY(ligue->hasFocus());
    const auto taper = [](const QString &touches) { QTest::keyClicks(QApplication::focusWidget(), touches); };
    const auto touche = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    texte->selectAll();
    taper("a");
    QCOMPARE(texte->text(), QString("ARA"));
    QCOMPARE(texte->selectedText(), QString("RA"));
    QCOMPARE(disponibles(), QStringList{"Cross 1"});
    touche(Qt::Key_End);
    touche(Qt::Key_Backspace);
    QCOMPARE(texte->text(), QString("ARA"));
    QCOMPARE(texte->selectedText(), QString("A"));

    // A text no code begins with stays as the user has it: the caret moved
    // back and a selection made with the keyboard survive each key.
    texte->selectAll();
    taper("zq");
    QCOMPARE(texte->text(), QString("zq"));
    QVERIFY(disponibles().isEmpty());
    touche(Qt::Key_Left);
    QCOMPARE(texte->cursorPosition(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(texte->selectedText(), QString("z"));
    touche(Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(texte->selectedText(), QString("zq"));
    taper("a");
    QCOMPARE(texte->text(), QString("ARA"));
    QCOMPARE(disponibles(), QStringList{"Cross 1"});

    QTest::mouseClick(d->transfert(1), Qt::LeftButton);
    QCOMPARE(d->liste(1)->topLevelItemCount(), 1);
    // Back in the box, its text selected whole and typed over.
    ligue->setFocus();
    QTRY_VERIFY(ligue->hasFocus());
    texte->selectAll();
    taper("p-l");
    QCOMPARE(texte->text(), QString("P-L"));
    QCOMPARE(disponibles(), QStringList{"Cross 2"});
    QCOMPARE(d->liste(1)->topLevelItemCount(), 0);
    QTest::mouseClick(d->transfert(1), Qt::LeftButton);
    QTest::mouseClick(d->ouvrirButton(), Qt::LeftButton);
    QTRY_VERIFY(r.compet());
    QCOMPARE(r.ws().competitions()->Count(), 1);
    QCOMPARE(r.ws().competitions()->Item(1).NoCompetition(), 2);
    QCOMPARE(Settings(r.install.settingsFile()).raw("Ouvrir_Ligue"), QString("P-L"));
}

void TestWorkspaceWindow::openingDialogWithoutCompetition()
{
    Run r;
    r.trigger(menu::competition(0));
    QCOMPARE(r.ui.messageTexts(), QStringList{"Il n'y a pas de compétition dans la base de données."});
    QVERIFY(!r.app->openDialog());
}

void TestWorkspaceWindow::deleteFromTheTree()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.click(key);
    r.ui.answer(Answer::Yes);
    r.ui.answer(Answer::No);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(12)");
    QCOMPARE(r.count("SELECT count(*) FROM tCompetition"), 1);
    r.ui.answer(Answer::Yes);
    r.ui.answer(Answer::Yes);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(12)");
    QCOMPARE(r.tree()->topLevelItemCount(), 0);
    QVERIFY(!r.compet()->currentPage());
    for (const char *table : {"tCompetition", "tEquipe", "tEpreuveCompetitionInd"})
        QCOMPARE(r.count(QString("SELECT count(*) FROM %1").arg(table)), 0);
}

void TestWorkspaceWindow::deleteFromTheOpeningDialogClosesItFirst()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const qint32 gone = r.ws().competition()->NoCompetition();
    r.choose(r.rightClick(r.ws().competition()->key()), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    r.trigger(menu::nouvelleCompetition(0));
    const qint32 kept = r.ws().competition()->NoCompetition();
    // Entries and results of the competition to delete.
    const qint32 event = r.db().scalar("SELECT NoEpreuveCompetition FROM tEpreuveCompetitionInd").toInt();
    const qint32 race = r.db().scalar("SELECT NoCourse FROM tCourse").toInt();
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, anneenaissance, noclubreel) "
                "VALUES (?, '1', '1990', '1')",
                {gone});
    r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) "
                "VALUES (?, last_insert_rowid(), 1)",
                {event});
    r.db().exec("INSERT INTO tResultat (noengagement, nocourse, performance) VALUES (last_insert_rowid(), ?, 'DNF')",
                {race});

    r.trigger(menu::competition(0));
    OpenDialog *d = r.app->openDialog();
    QTreeWidget *dispo = d->liste(0);
    QTreeWidgetItem *cible = nullptr;
    for (int i = 0; i < dispo->topLevelItemCount(); ++i)
        if (dispo->topLevelItem(i)->data(0, Qt::UserRole).toString() == QString("%1_c").arg(gone))
            cible = dispo->topLevelItem(i);
    QVERIFY(cible);
    dispo->setCurrentItem(cible);
    cible->setSelected(true);
    const QPoint at = dispo->visualItemRect(cible).center();
    QMenu *popup = r.app->popups().menu("mnuLvwCompetition");
    // A deletion the database refuses deletes nothing and keeps the list.
    r.db().exec("CREATE TEMP TRIGGER refus BEFORE DELETE ON tCompetition BEGIN "
                "SELECT RAISE(ABORT, 'suppression refusée'); END");
    r.ui.answer(Answer::Yes);
    r.ui.answer(Answer::Yes);
    QTest::mouseRelease(dispo->viewport(), Qt::RightButton, {}, at);
    QVERIFY(popup->isVisible());
    r.choose(popup, "mnuLvwCompetition_sm1(0)");
    QVERIFY2(r.ui.lastMessage().contains("suppression refusée"), qPrintable(r.ui.lastMessage()));
    QCOMPARE(dispo->topLevelItemCount(), 2);
    QCOMPARE(r.count("SELECT count(*) FROM tCompetition WHERE nocompetition = ?", {gone}), 1);
    r.db().exec("DROP TRIGGER temp.refus");
    r.ui.messages.clear();
    dispo->setCurrentItem(cible);
    cible->setSelected(true);
    r.ui.answer(Answer::Yes);
    r.ui.answer(Answer::Yes);
    QTest::mouseRelease(dispo->viewport(), Qt::RightButton, {}, at);
    QVERIFY(popup->isVisible());
    r.choose(popup, "mnuLvwCompetition_sm1(0)");
    QCOMPARE(r.ui.messageTexts().first(),
             QString("Vous allez supprimer les compétitions sélectionnées.\r\nTous les éléments liés à la compétition "
                     "(épreuves, résultats, athlètes créés sur la compétition) seront effacés !\r\nVoulez-vous "
                     "continuer ?"));
    QCOMPARE(dispo->topLevelItemCount(), 1);
    QCOMPARE(d->compte(0)->text(), QString("1 compétition disponible"));
    // Gone from the workspace, and no row of it left anywhere.
    QCOMPARE(r.ws().competitions()->Count(), 1);
    QCOMPARE(r.ws().competition()->NoCompetition(), kept);
    QCOMPARE(r.tree()->topLevelItemCount(), 1);
    for (const QString &table : r.db().tables()) {
        if (table.startsWith("sqlite_"))
            continue;
        const QStringList columns = [&] {
            QStringList c;
            for (const QVariantMap &row : r.db().rows(QString("PRAGMA table_info(\"%1\")").arg(table)))
                c << row["name"].toString().toLower();
            return c;
        }();
        if (columns.contains("nocompetition"))
            QCOMPARE(r.count(QString("SELECT count(*) FROM \"%1\" WHERE nocompetition = ?").arg(table), {gone}), 0);
    }
    for (const char *table : {"tEpreuveCompetitionInd", "tCourse", "tEngagement_Individuel", "tResultat", "tAthlete"})
        QCOMPARE(r.count(QString("SELECT count(*) FROM %1").arg(table)), 0);
    QCOMPARE(r.count("SELECT count(*) FROM tEquipe"), 1);
    d->close();
}

void TestWorkspaceWindow::racePageSavesItsParameters()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    r.choose(r.rightClick(event), "mnuTvwEpreuve_sm1(0)");
    const QString race = r.ws().state().tree().selected();
    QWidget *page = r.compet()->currentPage();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QString("fraPropriete(7)"));
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    auto *distance = page->findChild<QLineEdit *>("txtDistanceCourse");
    auto *duree = page->findChild<QLineEdit *>("txtDuree");
    auto *epreuveDuree = page->findChild<QCheckBox *>("chkEpreuveDuree");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCourse(0)");
    QVERIFY(nom && distance && duree && epreuveDuree && enregistrer);
    QVERIFY(!duree->isVisibleTo(page));
    QVERIFY(!enregistrer->isVisibleTo(page));

    // A fixed duration shows the duration and the laps.
    QTest::mouseClick(epreuveDuree, Qt::LeftButton, {}, QPoint(5, epreuveDuree->height() / 2));
    QVERIFY(epreuveDuree->isChecked());
    QVERIFY(duree->isVisibleTo(page));
    QVERIFY(page->findChild<QLineEdit *>("txtDistanceTour")->isVisibleTo(page));
    QVERIFY(enregistrer->isVisibleTo(page));
    QTest::mouseClick(epreuveDuree, Qt::LeftButton, {}, QPoint(5, epreuveDuree->height() / 2));
    QVERIFY(!duree->isVisibleTo(page));

    // A distance under 100 m is refused, nothing written.
    nom->clear();
    QTest::keyClicks(nom, "Cross court");
    QTest::keyClicks(distance, "99");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY(r.ui.messageTexts().last().startsWith(
        "La distance de la course est manquante ou incorrecte (distance en mètres >= 100m)"));
    const qint32 no = r.db().scalar("SELECT NoCourse FROM tCourse").toInt();
    QVERIFY(r.db().scalar("SELECT NomCourse FROM tCourse WHERE NoCourse = ?", {no}).toString() != "Cross court");
    QVERIFY(enregistrer->isVisibleTo(page));

    distance->clear();
    QTest::keyClicks(distance, "4200");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT DistanceCourse FROM tCourse WHERE NoCourse = ?", {no}), 4200);
    QCOMPARE(r.db().scalar("SELECT NomCourse FROM tCourse WHERE NoCourse = ?", {no}).toString(),
             QString("Cross court"));
    QCOMPARE(r.item(race)->text(0), QString("Cross court"));
    QVERIFY(!enregistrer->isVisibleTo(page));

    // A new print order with a new name: the races are read again in their
    // order, the race's node is selected and its page shows the saved name.
    auto *ordre = page->findChild<QLineEdit *>("txtOrdreEdit");
    QVERIFY(ordre);
    ordre->clear();
    QTest::keyClicks(ordre, "7");
    QTest::keyClicks(nom, " 2");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT OrdreEdit FROM tCourse WHERE NoCourse = ?", {no}), 7);
    QCOMPARE(r.ws().state().tree().selected(), race);
    QVERIFY(r.ws().course());
    QCOMPARE(r.ws().course()->NomCourse(), QString("Cross court 2"));
    QCOMPARE(r.item(race)->text(0), QString("Cross court 2"));
    QCOMPARE(r.compet()->currentPage(), page);
    QCOMPARE(qp::test::caption(page->findChild<QWidget *>("lblTitrePropriete(7)")),
             QString("Paramètres de la course : Cross court 2"));
    QVERIFY(!enregistrer->isVisibleTo(page));

    // Saved after another workstation deleted the race: a new row of its
    // event takes what the page holds; the event's races are read again, the
    // new race's node selected and its page shown as saved, nothing told.
    QTest::keyClicks(nom, " bis");
    r.db().exec("DELETE FROM tCourse WHERE NoCourse = ?", {no});
    r.ui.messages.clear();
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tCourse"), 1);
    const qint32 nouvelle = r.db().scalar("SELECT NoCourse FROM tCourse").toInt();
    QVERIFY(nouvelle != no);
    QCOMPARE(r.db().scalar("SELECT NomCourse FROM tCourse").toString(), QString("Cross court 2 bis"));
    QCOMPARE(r.count("SELECT OrdreEdit FROM tCourse"), 7);
    QVERIFY(!r.item(race));
    const QString recree = r.ws().state().tree().selected();
    QVERIFY(r.item(recree));
    QCOMPARE(r.item(recree)->text(0), QString("Cross court 2 bis"));
    QVERIFY(r.ws().course());
    QCOMPARE(r.ws().course()->NoCourse(), nouvelle);
    QCOMPARE(r.compet()->currentPage(), page);
    QVERIFY(!enregistrer->isVisibleTo(page));
}

// "épreuve adaptée jeunes": ticked on a race with results, the user is told
// the places will go; saved, every runner is placed first, the podiums of the
// former places are deleted and the teams are ranked again; unticked and
// saved, no place changes.
void TestWorkspaceWindow::racePageAdaptedYouthEvent()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.choose(r.rightClick(r.ws().competition()->key()), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    r.choose(r.rightClick(event), "mnuTvwEpreuve_sm1(0)");
    const QString race = r.ws().state().tree().selected();
    QWidget *page = r.compet()->currentPage();
    auto *jeunes = page->findChild<QCheckBox *>("chkEpAdapteJeune");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCourse(0)");
    QVERIFY(jeunes && enregistrer && jeunes->isVisibleTo(page));
    const auto cocher = [jeunes] { QTest::mouseClick(jeunes, Qt::LeftButton, {}, QPoint(5, jeunes->height() / 2)); };
    // No result yet: nothing to say.
    cocher();
    QVERIFY(r.ui.messages.isEmpty());
    cocher();

    // Three runners of one club placed 1, 2, 3; teams of two.
    const qint32 noCourse = r.db().scalar("SELECT NoCourse FROM tCourse").toInt();
    const qint32 epreuve = r.db().scalar("SELECT NoEpreuveCompetition FROM tEpreuveCompetitionInd").toInt();
    r.db().exec("UPDATE tCourse SET nomcourse = 'Poussins', distancecourse = 1000, nbathleteind = 2, "
                "nbathleteeq = 2 WHERE nocourse = ?",
                {noCourse});
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'AC', 1)", {compet});
    const qint32 equipe = r.db().scalar("SELECT last_insert_rowid()").toInt();
    for (int place = 1; place <= 3; ++place) {
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, sexe, categorie) VALUES (?, ?, 'M', 'PO')",
                    {compet, QString("P%1").arg(place)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc) "
                    "VALUES (?, last_insert_rowid(), ?, ?, 0)",
                    {epreuve, equipe, place});
        r.db().exec("INSERT INTO tResultat (nocourse, noengagement, place, performancen) "
                    "VALUES (?, last_insert_rowid(), ?, ?)",
                    {noCourse, place, 1000 + place});
    }
    // The box ticked and unticked is not saved: "Non" on leaving.
    r.ui.answer(Answer::No);
    r.click(event);
    QCOMPARE(r.ui.messageTexts(), QStringList{"Voulez-vous enregistrer vos modifications ?"});
    r.ui.messages.clear();
    r.click(race);
    page = r.compet()->currentPage();
    cocher();
    QCOMPARE(r.ui.messageTexts(), QStringList{"En cochant cette option, La place des coureurs va être effacée lorsque "
                                              "vous allez enregistrer les paramètres de la course."});
    QCOMPARE(r.ui.messages.last().icon, Icon::Information);
    // Nothing changes before the save.
    const auto places = [&] {
        return r.db()
            .scalar("SELECT group_concat(place, ',') FROM (SELECT place FROM tResultat ORDER BY noresultat)")
            .toString();
    };
    QCOMPARE(places(), QString("1,2,3"));
    QCOMPARE(r.count("SELECT count(*) FROM tResultatEquipe"), 0);
    // The podiums detected on the former places go with them.
    r.db().exec("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) "
                "SELECT noresultat, place, 0 FROM tResultat");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(places(), QString("1,1,1"));
    QCOMPARE(r.count("SELECT count(*) FROM tPodium"), 0);
    QCOMPARE(r.count("SELECT place FROM tResultatEquipe WHERE noequipe = ? AND nofiltre IS NULL", {equipe}), 1);
    QVERIFY(r.db().scalar("SELECT epadaptejeune FROM tCourse").toInt() != 0);

    // Unticked and saved: the places stay.
    r.db().exec("UPDATE tResultat SET place = 3 WHERE noresultat = (SELECT max(noresultat) FROM tResultat)");
    cocher();
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(places(), QString("1,1,3"));
    QCOMPARE(r.ui.messages.size(), 1);
}

void TestWorkspaceWindow::racePageCaptions()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    QWidget *page = r.compet()->currentPage();
    QCOMPARE(page->objectName(), QString("fraPropriete(7)"));
    const QString nom = r.ws().course()->NomCourse();

    // Each control with the caption a user reads beside it.
    const QList<std::pair<const char *, QString>> captions = {
        {"lblTitrePropriete(7)", "Paramètres de la course : " + nom},
        {"chkModifiable", "épreuve codifiée"},
        {"cboCodeAppel", "(Selon les codes ZAT)"},
        {"txtNomCourse", "nom course"},
        {"txtDistanceCourse", "distance (m)"},
        {"cboJourCourse", "jour"},
        {"txtHeureCourse", "heure"},
        {"txtCommentaire", "commentaire"},
        {"cboCategorie", "Cat. course"},
        {"cboSexe", "Sexe course"},
        {"cboTypeCross", "type cross"},
        {"txtOrdreEdit", "ordre édition"},
        {"chkControleCateg", "contrôle de la catégorie"},
        {"lvwCategorieAut", "Cat. autorisée(s)"},
        {"chkEpAdapteJeune", "épreuve adaptée jeunes"},
        {"chkEpreuveDuree", "épreuve en durée"},
        {"txtDistanceDepart", "distance du départ au 1er tour (m)"},
        {"txtDistanceTour", "distance d'un tour (m)"},
        {"fraSousPropriete(13)", "Critères de classement par équipe"},
        {"optClassementPT(0)", "classement à la place"},
        {"optClassementPT(1)", "classement au temps"},
        {"txtNbAthleteInd", "nb. athlètes composant l'équipe"},
        {"txtNbAthleteEq", "nb. athlètes comptant dans l'équipe"},
        {"txtNbHInd", "nb. hommes Min. dans la composition de l'équipe"},
        {"txtNbFInd", "nb. femmes Min. dans la composition de l'équipe"},
        {"txtNbEtrangerAut", "nb. athlètes autorisés dans la composition de l'équipe (étrangers ou mutés)"},
        {"txtNbQEq", "nb. équipes qualifiées sur la course"},
        {"cmdActionCourse(0)", "Enregistrer"},
    };
    for (const auto &[name, expected] : captions) {
        const QWidget *w = page->findChild<QWidget *>(name);
        QVERIFY2(w, name);
        QCOMPARE(caption(w), expected);
    }
    // The days of a one-day competition.
    auto *jour = page->findChild<QComboBox *>("cboJourCourse");
    QCOMPARE(jour->count(), 1);
    QCOMPARE(jour->currentText(), QString("1"));

    // Over a duration, the duration box takes the distance box's place and label.
    auto *epreuveDuree = page->findChild<QCheckBox *>("chkEpreuveDuree");
    QTest::mouseClick(epreuveDuree, Qt::LeftButton, {}, QPoint(5, epreuveDuree->height() / 2));
    QVERIFY(page->findChild<QWidget *>("txtDuree")->isVisibleTo(page));
    QVERIFY(!page->findChild<QWidget *>("txtDistanceCourse")->isVisibleTo(page));
    QCOMPARE(page->findChild<QLabel *>("lblCourse(2)")->text(), QString("durée (hhmmss)"));
    QTest::mouseClick(epreuveDuree, Qt::LeftButton, {}, QPoint(5, epreuveDuree->height() / 2));
    QCOMPARE(page->findChild<QLabel *>("lblCourse(2)")->text(), QString("distance (m)"));
}

namespace
{

// The controls of the main window out of reach, once it is laid out.
QStringList horsDePortee(MainWindow &w)
{
    QApplication::processEvents();
    w.layout()->activate();
    QApplication::processEvents();
    return controlsOutside(w);
}

// The main window at `taille`, a new competition in it.
void nouvelleCompetitionALaTaille(Run &r, QSize taille)
{
    MainWindow &w = r.window();
    w.showNormal();
    w.resize(taille);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    r.trigger(menu::nouvelleCompetition(0));
}

// The main window at `taille`, a new cross with an event and a race, the
// race's page shown.
void nouvelleCourseALaTaille(Run &r, QSize taille)
{
    nouvelleCompetitionALaTaille(r, taille);
    if (QTest::currentTestFailed())
        return;
    r.choose(r.rightClick(r.ws().competition()->key()), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
}

} // namespace

// At 800x600 the race page's team criteria and its number of qualified
// teams read on one line each, two for the longest.
void TestWorkspaceWindow::racePageLabelsAtEightHundred()
{
    Run r;
    nouvelleCourseALaTaille(r, QSize(800, 600));
    QWidget *page = r.compet()->currentPage();
    QVERIFY(page);
    QApplication::processEvents();
    auto *criteres = page->findChild<QGroupBox *>("fraSousPropriete(13)");
    QVERIFY(criteres);
    const int ligne = criteres->fontMetrics().lineSpacing();
    QList<QLabel *> libelles = criteres->findChildren<QLabel *>();
    libelles << page->findChild<QLabel *>("lblNbEquipeQualif");
    for (const QLabel *l : libelles) {
        const bool long_ = l->text().contains("(étrangers ou mutés)");
        QVERIFY2(l->height() < (long_ ? 3 : 2) * ligne, qPrintable(l->text() + " : " + QString::number(l->height())));
    }
}

// At 800x600 the race page does not move under the mouse: a race shown
// again starts at the top of its fields, however far the last one was
// scrolled, and the first change, which shows "Enregistrer", leaves the
// fields where they were. The competition's page starts at its top too.
void TestWorkspaceWindow::racePageStaysStillUnderTheMouse()
{
    Run r;
    nouvelleCourseALaTaille(r, QSize(800, 600));
    const QString race = r.ws().state().tree().selected();
    QWidget *page = r.compet()->currentPage();
    QVERIFY(page);
    QApplication::processEvents();
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    QVERIFY(nom);
    QScrollArea *defilement = nullptr;
    for (QWidget *w = nom->parentWidget(); w && !defilement; w = w->parentWidget())
        defilement = qobject_cast<QScrollArea *>(w);
    QVERIFY(defilement);
    QScrollBar *barre = defilement->verticalScrollBar();
    QVERIFY2(barre->maximum() > 0, "the race's fields fit at 800x600: nothing to scroll");
    barre->setValue(barre->maximum());
    r.click(r.ws().competition()->key());
    r.click(race);
    page = r.compet()->currentPage();
    QApplication::processEvents();
    QCOMPARE(barre->value(), 0);

    const QPoint avant = nom->mapTo(page, QPoint(0, 0));
    const int hauteur = defilement->height();
    nom->setFocus();
    QTest::keyClicks(nom, "Cross court");
    QApplication::processEvents();
    QVERIFY(page->findChild<QPushButton *>("cmdActionCourse(0)")->isVisible());
    QCOMPARE(nom->mapTo(page, QPoint(0, 0)), avant);
    QCOMPARE(defilement->height(), hauteur);

    // The competition's page too starts at its top when shown again.
    r.ui.answer(Answer::No); // the race's change left unsaved
    const QString competition = r.ws().competition()->key();
    r.click(competition);
    QWidget *pageCompetition = r.compet()->currentPage();
    QVERIFY(pageCompetition);
    QApplication::processEvents();
    auto *barreCompetition =
        pageCompetition->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly)->verticalScrollBar();
    QVERIFY2(barreCompetition->maximum() > 0, "the competition's page fits at 800x600: nothing to scroll");
    barreCompetition->setValue(barreCompetition->maximum());
    r.click(race);
    r.click(competition);
    QApplication::processEvents();
    QCOMPARE(barreCompetition->value(), 0);
}

// At 800x600 "Appliquer filtre" on the team results page leaves the buttons
// where they were clicked: the criteria do not scroll to their bottom, so a
// second click where "Calcul place" stood still reaches it (not a category).
void TestWorkspaceWindow::teamFilterAppliedStaysUnderTheMouse()
{
    Run r;
    nouvelleCourseALaTaille(r, QSize(800, 600));
    r.click(r.ws().course()->resultatEq().key);
    QWidget *page = r.compet()->currentPage();
    QVERIFY(page);
    // A click gives the focus, as on a desktop.
    r.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    auto *calcul = page->findChild<QPushButton *>("cmdActionResEq(0)");
    auto *appliquer = page->findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)");
    auto *ajouter = page->findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(1)");
    auto *filtre = page->findChild<QTreeWidget *>("lvwCategorieAut(14)");
    QVERIFY(calcul && appliquer && ajouter && filtre && filtre->topLevelItemCount() > 1);
    QApplication::processEvents();
    const QPoint ajouterVu = ajouter->mapTo(page, QPoint(0, 0));
    QScrollArea *defilement = nullptr;
    for (QWidget *w = calcul->parentWidget(); w && !defilement; w = w->parentWidget())
        defilement = qobject_cast<QScrollArea *>(w);
    QVERIFY(defilement);
    QScrollBar *barre = defilement->verticalScrollBar();
    QVERIFY2(barre->maximum() > 0, "the team criteria fit at 800x600: nothing to scroll");

    for (int fois = 0; fois < 2; ++fois) {
        cliquerCase(*filtre, filtre->model()->index(0, 0));
        QApplication::processEvents();
        QVERIFY(appliquer->isVisible());
        QCOMPARE(ajouter->mapTo(page, QPoint(0, 0)), ajouterVu);
        const int valeur = barre->value();
        const QPoint calculVu = calcul->mapTo(page, calcul->rect().center());
        QVERIFY2(page->rect().contains(calculVu) && calcul->visibleRegion().contains(calcul->rect().center()),
                 "\"Calcul place\" out of view before the filter is applied");
        QTest::mouseClick(appliquer, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!appliquer->isVisible());
        QCOMPARE(barre->value(), valeur);
        QCOMPARE(calcul->mapTo(page, calcul->rect().center()), calculVu);
        QVERIFY(calcul->visibleRegion().contains(calcul->rect().center()));
        // The next click there is "Calcul place"'s.
        QCOMPARE(page->childAt(calculVu), calcul);
        QCOMPARE(ajouter->mapTo(page, QPoint(0, 0)), ajouterVu);
    }
}

void TestWorkspaceWindow::treeShowsItsCountsWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

// The tree opens wide enough for a race's results nodes with their counts.
void TestWorkspaceWindow::treeShowsItsCountsWhole()
{
    QFETCH(QSize, size);
    Run r;
    nouvelleCourseALaTaille(r, size);
    r.tree()->expandAll();
    QApplication::processEvents();
    const QString race = r.ws().state().tree().selected();
    QVERIFY(r.item(race));
    QTreeWidgetItem *resultats = r.item(race)->child(0);
    QVERIFY(resultats);
    // Room for four digits of count.
    const QString texte = QStringLiteral("Résultats individuels(1234)");
    const int fin = r.tree()->visualItemRect(resultats).x() + r.tree()->style()->pixelMetric(QStyle::PM_SmallIconSize) +
                    8 + r.tree()->fontMetrics().horizontalAdvance(texte);
    QVERIFY2(fin <= r.tree()->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(fin).arg(r.tree()->viewport()->width())));
}

void TestWorkspaceWindow::competitionPageShowsItsValuesWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("800x600") << QSize(800, 600);
}

// Each list of the competition page shows its longest value whole (a list
// too narrow scrolls its text: "ors Stade", "temental"), and every control
// of the page stays reachable.
void TestWorkspaceWindow::competitionPageShowsItsValuesWhole()
{
    QFETCH(QSize, size);
    Run r;
    MainWindow &w = r.window();
    w.showNormal();
    w.resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    r.trigger(menu::nouvelleCompetition(2));
    QWidget *page = r.compet()->currentPage();
    QVERIFY(page);
    if (auto *complements = page->findChild<QPushButton *>("cmdActionCompet(1)"))
        complements->click();
    QApplication::processEvents();
    w.layout()->activate();
    QApplication::processEvents();
    const QStringList dehors = controlsOutside(w);
    QVERIFY2(dehors.isEmpty(), qPrintable(dehors.join(", ")));
    int listes = 0;
    for (QComboBox *c : page->findChildren<QComboBox *>()) {
        if (!c->isVisibleTo(page))
            continue;
        ++listes;
        // The text area: the editor's, less its two margins of 2 pixels, or
        // the drop-down list's field, less the label's margins of 1 pixel.
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        const int place =
            c->lineEdit()
                ? c->lineEdit()->width() - 4
                : c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c).width() - 2;
        for (int i = 0; i < c->count(); ++i) {
            const int texte = c->fontMetrics().horizontalAdvance(c->itemText(i));
            QVERIFY2(
                texte <= place,
                qPrintable(QString("%1 \"%2\": %3 > %4").arg(c->objectName(), c->itemText(i)).arg(texte).arg(place)));
        }
    }
    // Type, department, level, pace, format, workstation, federation; the
    // team composition of the further parameters.
    QCOMPARE(listes, 8);
    auto *type = page->findChild<QComboBox *>("cbo_notypecompet");
    QVERIFY(type);
    QCOMPARE(type->currentText(), QString("Hors Stade"));
}

void TestWorkspaceWindow::resultsPageOfAFixedDurationRace_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
}

// The results page of a race run over a fixed duration: its results grid
// 2500 twips high (167 pixels) whatever the screen, the laps' panel under
// the results buttons down to the page's bottom, its grid taking what the
// panel's buttons leave. A race over a distance: no panel, the results grid
// down to its buttons. (The two shared the page half and half.)
void TestWorkspaceWindow::resultsPageOfAFixedDurationRace()
{
    QFETCH(QSize, size);
    Run r;
    nouvelleCourseALaTaille(r, size);
    races::cCourse *distance = r.ws().course();
    QVERIFY(distance);
    const QString resultatsDistance = distance->resultat().key;
    r.choose(r.rightClick(r.ws().state().tree().parentKey(distance->key)), "mnuTvwEpreuve_sm1(0)");
    races::cCourse *duree = r.ws().course();
    QVERIFY(duree && duree != distance);
    r.db().exec("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', duree = 10000, distancedepart = 400, "
                "distancetour = 1000 WHERE nocourse = ?",
                {duree->NoCourse()});
    duree->param().epreuveDuree = true;
    duree->param().ordreTri = QStringLiteral("D");
    duree->param().duree = 10000;
    duree->param().distanceDepart = 400;
    duree->param().distanceTour = 1000;
    const QString resultatsDuree = duree->resultat().key;
    const int hauteur = layout::enPixels({0, layout::kHauteurResultatsDuree}).height();
    QCOMPARE(hauteur, 167);
    for (const QString &noeud : {resultatsDuree, resultatsDistance, resultatsDuree, resultatsDistance}) {
        r.click(noeud);
        QWidget *page = r.compet()->currentPage();
        QVERIFY(page);
        QApplication::processEvents();
        auto *grille = page->findChild<grid::ui::GridView *>("dbgDonnee(6)");
        auto *tours = page->findChild<QGroupBox *>("fraSousPropriete(17)");
        auto *boutons = page->findChild<QPushButton *>("cmdActionResInd(0)");
        QVERIFY(grille && tours && boutons);
        const QRect vueGrille(grille->mapTo(page, QPoint(0, 0)), grille->size());
        const int basBoutons = boutons->mapTo(page, QPoint(0, boutons->height())).y();
        const QString ou = QStringLiteral("%1 %2x%3").arg(noeud).arg(size.width()).arg(size.height());
        if (noeud == resultatsDuree) {
            QVERIFY2(tours->isVisible(), qPrintable(ou));
            QCOMPARE(grille->height(), hauteur);
            // The panel under the buttons, down to the page's bottom.
            const QRect vueTours(tours->mapTo(page, QPoint(0, 0)), tours->size());
            QVERIFY2(vueTours.top() >= basBoutons, qPrintable(ou));
            QVERIFY2(page->height() - vueTours.bottom() <= 20,
                     qPrintable(ou + QStringLiteral(": panel ends %1 above the page's bottom")
                                         .arg(page->height() - vueTours.bottom())));
            QVERIFY2(vueTours.height() > hauteur / 2, qPrintable(ou));
            auto *tourGrille = tours->findChild<grid::ui::GridView *>("dbgDonnee(17)");
            QVERIFY(tourGrille);
            QVERIFY2(tourGrille->height() >= 3 * tourGrille->verticalHeader()->defaultSectionSize(),
                     qPrintable(ou + QStringLiteral(": lap grid %1 high").arg(tourGrille->height())));
        } else {
            QVERIFY2(!tours->isVisible(), qPrintable(ou));
            QVERIFY2(grille->height() > hauteur, qPrintable(ou));
            // The grid down to its buttons, the buttons near the bottom.
            QVERIFY2(
                page->height() - basBoutons <= 3 * boutons->height(),
                qPrintable(
                    ou + QStringLiteral(": buttons end %1 above the page's bottom").arg(page->height() - basBoutons)));
            QVERIFY(vueGrille.bottom() < basBoutons);
        }
    }
}

void TestWorkspaceWindow::everyPageFitsTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("longues"); // long names, in network use with ranges
    QTest::newRow("800x600") << QSize(800, 600) << false;
    QTest::newRow("1280x1024") << QSize(1280, 1024) << false;
    QTest::newRow("800x600, long names and ranges") << QSize(800, 600) << true;
}

void TestWorkspaceWindow::everyPageFitsTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(bool, longues);
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    MainWindow &w = r.window();
    w.showNormal();
    w.resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString nomLong = QStringLiteral("Championnat départemental de cross-country de la Haute-Garonne à "
                                           "Saint-Gaudens, parc des expositions");
    if (longues) {
        // The competition's longest name, a race named as long, twenty more
        // races, in network use with a bib range and result ranges; the
        // tree read again.
        const qint32 compet = r.ws().competition()->NoCompetition();
        const qint32 course = r.ws().course()->NoCourse();
        const qint32 epreuve =
            r.db().scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {course}).toInt();
        r.db().exec("UPDATE tCompetition SET nomcompetition = ?, utilisationreseau = -1 WHERE nocompetition = ?",
                    {nomLong.left(100), compet});
        r.db().exec(
            "UPDATE tCourse SET nomcourse = ? WHERE nocourse = ?",
            {QStringLiteral("Poussines et poussins nés en 2016 et 2017, toutes catégories confondues"), course});
        for (int i = 1; i <= 20; ++i)
            r.db().exec("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, distancecourse, ordreedit) "
                        "VALUES (?, ?, 2000, ?)",
                        {epreuve, QStringLiteral("Course %1").arg(i), i + 1});
        r.db().exec("INSERT INTO tGestionReseau (noepreuvecompetitionind, poste, plageinf, plagesup) "
                    "VALUES (?, 'POSTE-ACCUEIL-12', 1001, 1999)",
                    {epreuve});
        r.db().exec("INSERT INTO tGestionReseau (noepreuvecompetitionind, nocourse, poste, noplageresultat) "
                    "VALUES (?, ?, 'POSTE-ARRIVEE-3', 12)",
                    {epreuve, course});
        QTest::mouseClick(r.compet()->refresh(), Qt::LeftButton);
        r.click(key);
        QCOMPARE(r.ws().titre(), nomLong.left(100));
        QVERIFY(r.compet()->titre()->isVisible());
    }
    auto *separateur = r.compet()->findChild<QSplitter *>();
    QVERIFY(separateur);
    const QList<int> largeurs = separateur->sizes();
    int listesPlages = 0;

    // Every control of the page in view lies inside the window, reached
    // without scrolling across.
    const auto verifier = [&](const QString &where) {
        const QStringList dehors = horsDePortee(w);
        QVERIFY2(dehors.isEmpty(), qPrintable(where + " : " + dehors.join(", ")));
        // The grid of a results page, of the entry form and the race's
        // qualification grid have room for some rows in view, not their
        // header alone.
        for (const grid::ui::GridView *grille : r.compet()->currentPage()->findChildren<grid::ui::GridView *>()) {
            const QStringList resultats{"dbgDonnee(4)", "dbgDonnee(6)", "dbgDonnee(8)", "dbgDonnee(18)"};
            if (!grille->isVisible() || !resultats.contains(grille->objectName()))
                continue;
            const int vue = grille->viewport()->visibleRegion().boundingRect().height();
            const int lignes = vue / grille->verticalHeader()->defaultSectionSize();
            QVERIFY2(lignes >= 5,
                     qPrintable(where + " : " + grille->objectName() + " shows " + QString::number(lignes) + " rows"));
        }
        // The tree can be narrowed to give the page more room: nothing in
        // its pane (the competition's name above it) holds it wide.
        const int total = separateur->sizes().value(0) + separateur->sizes().value(1);
        separateur->setSizes({150, total - 150});
        QApplication::processEvents();
        QVERIFY2(separateur->sizes().value(0) <= 150,
                 qPrintable(where + " : tree pane kept at " + QString::number(separateur->sizes().value(0))));
        separateur->setSizes(largeurs);
        QApplication::processEvents();
        // The ranges list shows five lines, its columns in view.
        auto *plages = r.compet()->currentPage()->findChild<QTreeWidget *>("lvwUtilisationReseau");
        if (plages && plages->isVisible()) {
            ++listesPlages;
            const int ligne = plages->visualItemRect(plages->topLevelItem(0)).height();
            QVERIFY2(plages->viewport()->height() >= 5 * ligne,
                     qPrintable(where + " : ranges list " + QString::number(plages->viewport()->height())));
            const QHeaderView *entete = plages->header();
            for (int c = 0; c < 4; ++c)
                QVERIFY2(entete->sectionViewportPosition(c) + entete->sectionSize(c) <= plages->viewport()->width(),
                         qPrintable(where + " : " + plages->headerItem()->text(c) + " out of view"));
            // Scrolled down, a right press on the line half in view at the
            // bottom, the list read again (as every four seconds) before the
            // release: the lines stay where they were, the menu opens over the
            // line it concerns.
            QScrollBar *barre = plages->verticalScrollBar();
            QVERIFY(barre->maximum() > 1);
            barre->setValue(barre->maximum() / 2);
            const int defilement = barre->value();
            const QPoint bas(plages->viewport()->width() / 2, plages->viewport()->height() - 2);
            QTreeWidgetItem *sous = plages->itemAt(bas);
            QVERIFY(sous);
            const QString ligneSous = sous->text(0);
            QTest::mousePress(plages->viewport(), Qt::RightButton, {}, bas);
            // Held, the line stays half in view: the view scrolls nothing
            // until the release.
            QVERIFY(!plages->hasAutoScroll());
            RafraichirReseau(r.ws());
            QCOMPARE(barre->value(), defilement);
            QVERIFY(plages->itemAt(bas));
            QCOMPARE(plages->itemAt(bas)->text(0), ligneSous);
            QCOMPARE(plages->currentItem(), plages->itemAt(bas));
            QTest::mouseRelease(plages->viewport(), Qt::RightButton, {}, bas);
            QVERIFY(plages->hasAutoScroll());
            for (QMenu *m : w.findChildren<QMenu *>())
                m->hide();
        }
    };
    // Every node of the tree, each showing its page.
    const QStringList noeuds = r.nodes();
    QVERIFY(noeuds.size() >= 7);
    for (const QString &noeud : noeuds) {
        r.tree()->expandAll();
        QTreeWidgetItem *n = r.item(noeud);
        QVERIFY2(n, qPrintable(noeud));
        const QString texte = n->text(0);
        r.click(noeud);
        QVERIFY(r.compet()->currentPage());
        verifier(texte + " / " + r.compet()->currentPage()->objectName());
        QWidget *page = r.compet()->currentPage();
        // The competition's further parameters, and the entry form.
        if (auto *complements = page->findChild<QPushButton *>("cmdActionCompet(1)");
            complements && complements->isVisible()) {
            complements->click();
            // Each of its tabs, as the user picks it.
            auto *onglets = page->findChild<QTabWidget *>("SSTab1");
            QVERIFY(onglets);
            for (int i = 0; i < onglets->count(); ++i) {
                QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglets->tabBar()->tabRect(i).center());
                QCOMPARE(onglets->currentIndex(), i);
                verifier(texte + " / paramètres complémentaires / " + onglets->tabText(i));
            }
        }
        if (auto *fiche = page->findChild<QPushButton *>("cmdActionEngagement(1)"); fiche && fiche->isVisible()) {
            fiche->click();
            QVERIFY(r.compet()->currentPage());
            verifier(texte + " / " + r.compet()->currentPage()->objectName());
        }
    }
    QCOMPARE(listesPlages > 0, longues);
}

// The windows of the main menus and of the workspace, each on an 800x600
// screen with its frames shown: every control within reach (the pages have
// the test above; the dialogs of their own subsystems theirs).
void TestWorkspaceWindow::windowsUsableAtEightHundred()
{
    Run r;
    nouvelleCompetitionALaTaille(r, QSize(800, 600));
    MainWindow &w = r.window();
    // The windows inside the main window.
    const auto dansLaFenetre = [&](const QString &quoi) {
        const QStringList dehors = horsDePortee(w);
        QVERIFY2(dehors.isEmpty(), qPrintable(quoi + " : " + dehors.join(", ")));
    };
    r.trigger(menu::competition(6));
    dansLaFenetre("Gestion des qualifiables");
    r.trigger(menu::chronometre(0));
    QVERIFY(r.app->chronoWindow());
    dansLaFenetre("Chronomètre");
    r.trigger(menu::chronometre(1));
    dansLaFenetre("Chronomètre, course en durée");
    QVERIFY(r.ws().commandes().run("GestionJury"));
    QVERIFY(r.app->fenetreJury());
    r.app->fenetreJury()->actionMenu(0)->trigger();
    dansLaFenetre("Saisie du jury");
    // The records window, its update frame shown.
    r.trigger(menu::competition(4));
    auto *records = w.findChild<shell::FenetreRecord *>();
    QVERIFY(records);
    records->menu()->actions().at(0)->trigger();
    const QStringList defauts = unusableOnScreen(*records, QSize(800, 600));
    QVERIFY2(defauts.isEmpty(), qPrintable("Saisie des records : " + defauts.join(", ")));
}

void TestWorkspaceWindow::eventPageSavesItsParameters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("ekiden");
    QTest::newRow("cross") << 0 << "tEpreuveCompetitionInd" << false;
    QTest::newRow("ekiden") << 1 << "tEpreuveCompetitionEk" << true;
    QTest::newRow("hors stade") << 2 << "tEpreuveCompetitionInd" << false;
}

void TestWorkspaceWindow::eventPageSavesItsParameters()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(bool, ekiden);
    Run r;
    r.trigger(menu::nouvelleCompetition(kind));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    const qint32 no = r.db().scalar(QString("SELECT NoEpreuveCompetition FROM %1").arg(table)).toInt();
    r.click(key);
    r.click(event);
    QWidget *page = r.compet()->currentPage();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QString("fraPropriete(1)"));
    auto *nom = page->findChild<QLineEdit *>("txtNomEpreuve(1)");
    auto *commentaire = page->findChild<QPlainTextEdit *>("txtCommentaire(1)");
    auto *officiel = page->findChild<QCheckBox *>("chkEkidenOfficiel");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionEpreuve(0)");
    auto *caption = page->findChild<QLabel *>("lblTitrePropriete(1)");
    QVERIFY(nom && commentaire && officiel && enregistrer && caption);
    QVERIFY(!enregistrer->isVisibleTo(page));
    QVERIFY(!page->findChild<QWidget *>("fraParamReseau")->isVisibleTo(page));
    QCOMPARE(officiel->isEnabled(), ekiden);
    QVERIFY(!officiel->isChecked());
    // Shown from its node, the page puts the cursor on the event's name.
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    r.click(key);
    r.click(event);
    QTRY_VERIFY(nom->hasFocus());

    // Named, commented (two lines) and saved: stored, the node follows.
    QTest::keyClicks(nom, "Cross des jeunes");
    QVERIFY(enregistrer->isVisibleTo(page));
    QTest::keyClicks(commentaire, "ligne 1");
    QTest::keyClick(commentaire, Qt::Key_Return);
    QTest::keyClicks(commentaire, "ligne 2");
    if (ekiden)
        QTest::mouseClick(officiel, Qt::LeftButton, {}, QPoint(5, officiel->height() / 2));
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    const QVariantMap row =
        r.db().rows(QString("SELECT * FROM %1 WHERE NoEpreuveCompetition = ?").arg(table), {no}).value(0);
    QCOMPARE(row["nomepreuve"].toString(), QString("Cross des jeunes"));
    QCOMPARE(row["commentaire"].toString(), QString("ligne 1\nligne 2"));
    if (ekiden)
        QVERIFY(row["ekidenofficiel"].toInt() != 0);
    QCOMPARE(r.item(event)->text(0), QString("Cross des jeunes"));
    if (ekiden)
        QVERIFY(r.childTexts(event).contains("Résultats : Cross des jeunes"));
    QCOMPARE(caption->text(), QString("Paramètres de la liste d'engagé(e)s : Cross des jeunes"));
    QVERIFY(!enregistrer->isVisibleTo(page));
    QVERIFY(r.ui.messages.isEmpty());

    // Shown again: the stored values, nothing to save.
    r.click(key);
    r.click(event);
    QCOMPARE(r.compet()->currentPage(), page);
    QCOMPARE(nom->text(), QString("Cross des jeunes"));
    QCOMPARE(commentaire->toPlainText(), QString("ligne 1\nligne 2"));
    QCOMPARE(officiel->isChecked(), ekiden);
    QVERIFY(!enregistrer->isVisibleTo(page));

    // The comment keeps to what the database holds.
    commentaire->clear();
    QTest::keyClicks(commentaire, QString(160, QChar('x')));
    QCOMPARE(commentaire->toPlainText(), QString(150, QChar('x')));

    // Saved after another workstation deleted the event: a new row of the
    // competition takes what the page holds (its entries and races went with
    // the row); the tree shows it in the former event's place, its page as
    // saved, nothing told.
    QTest::keyClicks(nom, " bis");
    r.db().exec(QString("DELETE FROM %1 WHERE NoEpreuveCompetition = ?").arg(table), {no});
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const QList<QVariantMap> rows = r.db().rows(QString("SELECT * FROM %1").arg(table));
    QCOMPARE(rows.size(), 1);
    const qint32 nouvelle = rows.first()["noepreuvecompetition"].toInt();
    QVERIFY(nouvelle != no);
    QCOMPARE(rows.first()["nocompetition"].toInt(), r.ws().competition()->NoCompetition());
    QCOMPARE(rows.first()["nomepreuve"].toString(), QString("Cross des jeunes bis"));
    QCOMPARE(rows.first()["commentaire"].toString(), QString(150, QChar('x')));
    QVERIFY(!r.item(event));
    const QString recree = r.ws().state().tree().selected();
    QVERIFY(r.item(recree));
    QCOMPARE(r.item(recree)->text(0), QString("Cross des jeunes bis"));
    QCOMPARE(r.compet()->currentPage(), page);
    QCOMPARE(nom->text(), QString("Cross des jeunes bis"));
    QVERIFY(!enregistrer->isVisibleTo(page));
    // Saved again, it is that row that is written.
    QTest::keyClicks(nom, "!");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.db().scalar(QString("SELECT nomepreuve FROM %1").arg(table)).toString(),
             QString("Cross des jeunes bis!"));
    QCOMPARE(r.count(QString("SELECT COUNT(*) FROM %1").arg(table)), 1);
    QVERIFY(r.ui.messages.isEmpty());
}

void TestWorkspaceWindow::eventPageStoresTheBoxesAsTyped_data()
{
    QTest::addColumn<QString>("typed"); // into the emptied name box, then the comment box
    QTest::newRow("spaces around") << " Cross ";
    QTest::newRow("spaces only") << "   ";
    QTest::newRow("emptied") << "";
}

// The event's name and comment are stored as the boxes hold them: spaces
// kept, an emptied box the empty text rather than no value.
void TestWorkspaceWindow::eventPageStoresTheBoxesAsTyped()
{
    QFETCH(QString, typed);
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    r.db().exec("UPDATE tEpreuveCompetitionInd SET commentaire = 'avant'");
    r.click(key);
    r.click(event);
    QWidget *page = r.compet()->currentPage();
    auto *nom = page->findChild<QLineEdit *>("txtNomEpreuve(1)");
    auto *commentaire = page->findChild<QPlainTextEdit *>("txtCommentaire(1)");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionEpreuve(0)");
    QVERIFY(nom && commentaire && enregistrer);
    nom->selectAll();
    QTest::keyClick(nom, Qt::Key_Delete);
    QTest::keyClicks(nom, typed);
    commentaire->selectAll();
    QTest::keyClick(commentaire, Qt::Key_Delete);
    QTest::keyClicks(commentaire, typed);
    QVERIFY(enregistrer->isVisibleTo(page));
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY(r.ui.messages.isEmpty());
    const QVariantMap row = r.db().rows("SELECT nomepreuve, commentaire FROM tEpreuveCompetitionInd").value(0);
    for (const char *champ : {"nomepreuve", "commentaire"}) {
        QVERIFY2(!row[champ].isNull(), champ);
        QCOMPARE(row[champ].toString(), typed);
    }
}

void TestWorkspaceWindow::eventPageListsTheNetworkRanges()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    const QString event = r.ws().state().tree().selected();
    const qint32 no = r.db().scalar("SELECT NoEpreuveCompetition FROM tEpreuveCompetitionInd").toInt();
    const QString poste = r.ws().state().nomPoste();
    QVERIFY(!poste.isEmpty());
    r.ws().competition()->param().utilisationReseau = true;
    const QString insert = "INSERT INTO tGestionReseau (NoEpreuveCompetitionInd, Poste, PlageInf, PlageSup) "
                           "VALUES (?, ?, ?, ?)";
    r.db().exec(insert, {no, "POSTE-B", 1, 50});
    r.db().exec(insert, {no, poste, 51, 100});
    r.click(key);
    r.click(event);
    QWidget *page = r.compet()->currentPage();
    QCOMPARE(page->objectName(), QString("fraPropriete(1)"));
    QVERIFY(page->findChild<QWidget *>("fraParamReseau")->isVisibleTo(page));
    auto *list = page->findChild<QTreeWidget *>("lvwUtilisationReseau");
    QVERIFY(list);
    QCOMPARE(list->headerItem()->text(0), QString("Engagement - Course"));
    QCOMPARE(list->headerItem()->text(3), QString("N° plage rés."));
    const auto lines = [list] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = list->topLevelItem(i);
            out << it->text(1) + " " + it->text(2) + (it->font(0).bold() ? " (ici)" : "");
        }
        out.sort();
        return out;
    };
    QCOMPARE(lines(), (QStringList{"POSTE-B 1->50", poste + " 51->100 (ici)"}));

    // Every range deleted only once confirmed; the list follows.
    auto *supprimer = page->findChild<QPushButton *>("cmdActionEpreuve(2)");
    QVERIFY(supprimer && supprimer->isVisibleTo(page));
    r.ui.answer(Answer::No);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tGestionReseau"), 2);
    QCOMPARE(lines().size(), 2);
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tGestionReseau"), 0);
    QCOMPARE(lines(), QStringList{" "});
    QCOMPARE(r.ui.messageTexts().size(), 2);
}

namespace
{

// A competition with an event and a race, made from the tree's popups; the
// race's key.
QString competitionWithARace(Run &r)
{
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    return r.ws().state().tree().selected();
}

// A finisher of the race: athlete, entry and result, its performance given.
qint32 finisher(Run &r, qint32 noCourse, const QString &categorie, const QString &sexe, qint32 place, qint32 perf,
                const QString &texte)
{
    const QVariant epreuve =
        r.db().scalar("SELECT NoEpreuveCompetitionInd FROM tCourse WHERE NoCourse = ?", {noCourse});
    const QVariant competition =
        r.db().scalar("SELECT NoCompetition FROM tEpreuveCompetitionInd WHERE NoEpreuveCompetition = ?", {epreuve});
    r.db().exec("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, Sexe) VALUES (?, 'X', 'Y', ?, ?)",
                {competition, categorie, sexe});
    const QVariant athlete = r.db().scalar("SELECT last_insert_rowid()");
    r.db().exec("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, Dossard) VALUES (?, ?, ?)",
                {epreuve, athlete, place});
    const QVariant engagement = r.db().scalar("SELECT last_insert_rowid()");
    r.db().exec("INSERT INTO tResultat (NoEngagement, NoCourse, Place, PerformanceN, Performance) "
                "VALUES (?, ?, ?, ?, ?)",
                {engagement, noCourse, place, perf, texte});
    return r.db().scalar("SELECT last_insert_rowid()").toInt();
}

QWidget *competitionPage(Run &r)
{
    r.click(r.ws().competition()->key());
    QWidget *page = r.compet()->currentPage();
    return page && page->objectName() == "fraPropriete(2)" ? page : nullptr;
}

void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

} // namespace

// Ctrl alone with a key of code 65 or more and F1 to F16 are the
// workspace's: the control with the focus never sees them, whether the page
// uses them or not (no cut, no paste), Ctrl+A aside, which selects the text
// of a box as everywhere on the desktop. Keys below 65 reach the control.
// With the barcode reader off, its "*" reaches no control.
void TestWorkspaceWindow::shortcutsNeverReachTheControls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The name box's text after the key and an "x", "abc" typed before.
    QTest::addColumn<QString>("text");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << "x";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "abcx";
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << ctrl << "xabc";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "abx";
    // The reader's "*" (off) is nobody's; the keypad's is an ordinary key.
    QTest::newRow("* of the main block") << int(Qt::Key_Asterisk) << 0 << "abcx";
    QTest::newRow("* of the numeric keypad") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << "abc*x";
}

void TestWorkspaceWindow::shortcutsNeverReachTheControls()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QWidget *page = competitionPage(r);
    QVERIFY(page);
    auto *nom = page->findChild<QLineEdit *>("txt_nomcompetition");
    QVERIFY(nom);
    nom->setFocus();
    nom->setText("abc");
    QApplication::clipboard()->setText("colle");
    QTest::keyClick(nom, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(nom, Qt::Key_X);
    QCOMPARE(nom->text(), text);
}

// The wheel turned over a combo box of a page that does not have the focus
// changes nothing and goes on to what holds the box: the page scrolls; the
// wheel never gives such a box the focus. A list chosen from keeps its
// value with the focus too (the wheel over "Sexe course" turned M into F);
// its own list, opened, takes the wheel. (Every box of every page: the typed
// boxes' sweep.)
void TestWorkspaceWindow::wheelOverABoxScrollsThePage()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QWidget *page = competitionPage(r);
    QVERIFY(page);
    auto *poste = page->findChild<QComboBox *>("cbo_multiposte");
    QVERIFY(poste);
    // A turn of the mouse's wheel over the box, as the window system
    // delivers it (the application gives the focus to a box that takes it
    // from the wheel only on such an event).
    const auto tourner = [poste] {
        const QPoint centre = poste->rect().center();
        QWheelEvent roue(centre, poste->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&roue);
        qApp->notify(poste, &roue);
    };
    // A window low enough for the page to scroll.
    QScrollArea *zone = nullptr;
    for (QWidget *w = poste->parentWidget(); w && !zone; w = w->parentWidget())
        zone = qobject_cast<QScrollArea *>(w);
    QVERIFY(zone);
    r.window().resize(800, 400);
    QTRY_VERIFY(zone->verticalScrollBar()->maximum() > 0);
    const int haut = zone->verticalScrollBar()->value();
    r.tree()->setFocus();
    QVERIFY(r.tree()->hasFocus());
    const QString avant = poste->currentText();
    tourner();
    QCOMPARE(poste->currentText(), avant);
    QVERIFY(zone->verticalScrollBar()->value() > haut);
    QVERIFY(!poste->hasFocus());
    QVERIFY(r.tree()->hasFocus());
    poste->setFocus();
    QVERIFY(!poste->isEditable());
    const int ensuite = zone->verticalScrollBar()->value();
    tourner();
    QCOMPARE(poste->currentText(), avant);
    QVERIFY(zone->verticalScrollBar()->value() > ensuite);
}

// The jury window is in front of the workspace whenever the workspace is
// activated again: the workspace takes no input while the jury is open.
void TestWorkspaceWindow::juryInFrontOfTheWorkspace()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QVERIFY(r.ws().commandes().run("GestionJury"));
    QVERIFY(r.app->fenetreJury());
    QMdiArea *zone = r.window().mdiArea();
    auto *jury = qobject_cast<QMdiSubWindow *>(r.app->fenetreJury()->parentWidget());
    auto *espace = qobject_cast<QMdiSubWindow *>(r.compet()->parentWidget());
    QVERIFY(jury && espace);
    QCOMPARE(zone->subWindowList(QMdiArea::StackingOrder).last(), jury);
    zone->setActiveSubWindow(espace);
    QCOMPARE(zone->activeSubWindow(), espace);
    QTRY_COMPARE(zone->subWindowList(QMdiArea::StackingOrder).last(), jury);
    // Whole in the area, whatever its size when it was opened.
    QVERIFY(zone->viewport()->rect().contains(jury->geometry()));
    QVERIFY(!r.compet()->isEnabled());
    // Nor the mouse: a right click on the tree opens no popup, whose
    // commands (the competition's deletion among them) would act on the
    // competition whose jury is open, or select another node.
    const QString key = r.ws().competition()->key();
    QVERIFY(!r.rightClick(key));
    QCOMPARE(r.ws().state().tree().selected(), key);
}

namespace
{

QTreeWidgetItem *categorieAut(QWidget *page, const QString &code)
{
    auto *vue = page->findChild<QTreeWidget *>("lvwCategorieAut");
    for (int i = 0; vue && i < vue->topLevelItemCount(); ++i)
        if (vue->topLevelItem(i)->data(0, Qt::UserRole).toString() == code + "_C")
            return vue->topLevelItem(i);
    return nullptr;
}

// Shows the race's page again, as selecting its node does.
// Unsaved edits of the race are dropped on the way ("Non" to the question
// on leaving the page).
QWidget *raceShownAgain(Run &r, const QString &race)
{
    if (r.ws().state().pages().buttonVisible("cmdActionCourse(0)"))
        r.ui.answer(Answer::No);
    r.click(r.ws().competition()->key());
    r.click(race);
    return r.compet()->currentPage();
}

} // namespace

// The day among the competition's days and the unit of a young athletes'
// team result are shown and saved; ticking "épreuve adaptée jeunes" on a
// race with results warns that its places go at the save.
void TestWorkspaceWindow::racePageDayUnitAndWarning()
{
    Run r;
    const QString race = competitionWithARace(r);
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    r.db().exec("UPDATE tCompetition SET NbJour = 3");
    r.ws().competition()->param().nbJour = 3;
    QWidget *page = raceShownAgain(r, race);
    auto *jour = page->findChild<QComboBox *>("cboJourCourse");
    auto *unite = page->findChild<QLineEdit *>("txtUniteResEquipe");
    auto *jeunes = page->findChild<QCheckBox *>("chkEpAdapteJeune");
    auto *temps = page->findChild<QRadioButton *>("optClassementPT(1)");
    auto *place = page->findChild<QRadioButton *>("optClassementPT(0)");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCourse(0)");
    QVERIFY(jour && unite && jeunes && temps && place && enregistrer);
    // A new race runs on the first day.
    QCOMPARE(jour->count(), 3);
    QCOMPARE(jour->currentText(), QString("1"));
    QVERIFY(!unite->isEnabled());
    jour->setCurrentIndex(2);
    QVERIFY(enregistrer->isVisibleTo(page));
    // The unit follows a young athletes' race ranked on places.
    tick(jeunes);
    QVERIFY(r.ui.messages.isEmpty()); // no result yet
    QVERIFY(unite->isEnabled());
    QTest::mouseClick(temps, Qt::LeftButton);
    QVERIFY(!unite->isEnabled());
    QTest::mouseClick(place, Qt::LeftButton);
    QVERIFY(unite->isEnabled());
    unite->selectAll();
    QTest::keyClicks(unite, "m");
    QTest::keyClicks(page->findChild<QLineEdit *>("txtNomCourse"), "Poussins");
    QTest::keyClicks(page->findChild<QLineEdit *>("txtDistanceCourse"), "1000");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT JourCourse FROM tCourse WHERE NoCourse = ?", {no}), 3);
    QCOMPARE(r.db().scalar("SELECT UniteResEquipe FROM tCourse WHERE NoCourse = ?", {no}).toString(), QString("m"));
    page = raceShownAgain(r, race);
    QCOMPARE(jour->currentText(), QString("3"));
    QCOMPARE(unite->text(), QString("m"));

    // With a result, ticking the box again warns; filling the page and
    // unticking do not.
    finisher(r, no, "SE", "M", 1, 100, "1'40''");
    page = raceShownAgain(r, race);
    QVERIFY(jeunes->isChecked());
    tick(jeunes);
    QVERIFY(r.ui.messages.isEmpty());
    tick(jeunes);
    QCOMPARE(r.ui.messageTexts(), QStringList{"En cochant cette option, La place des coureurs va être effacée lorsque "
                                              "vous allez enregistrer les paramètres de la course."});
    QCOMPARE(r.ui.messages.last().icon, Icon::Information);
    // An empty day is stored as none.
    jour->setCurrentIndex(-1);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY(r.db().scalar("SELECT JourCourse FROM tCourse WHERE NoCourse = ?", {no}).isNull());
}

// Leaving the start time writes it as hh:mm or refuses it; the duration is
// edited as digits and shown in the competition's mask; the team criteria
// are checked when left; in the national cross challenge a category tick is
// undone.
void TestWorkspaceWindow::racePageBoxesLeft()
{
    Run r;
    const QString race = competitionWithARace(r);
    QWidget *page = raceShownAgain(r, race);
    auto *heure = page->findChild<QLineEdit *>("txtHeureCourse");
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    auto *duree = page->findChild<QLineEdit *>("txtDuree");
    QVERIFY(heure && nom && duree);
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    const auto saisir = [&](QLineEdit *box, const QString &texte) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, texte);
        nom->setFocus(Qt::MouseFocusReason);
    };
    // A text field's box takes its size, a date field's its size plus 2.
    QCOMPARE(nom->maxLength(), 100);
    QCOMPARE(heure->maxLength(), 10);
    saisir(heure, "1430");
    QCOMPARE(heure->text(), QString("14:30"));
    saisir(page->findChild<QLineEdit *>("txtDistanceCourse"), "2000");
    heure->setFocus(Qt::MouseFocusReason);
    saisir(nom, "Benjamins");
    // The time typed is saved as a time of day and shown again as typed.
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCourse(0)");
    QVERIFY(enregistrer);
    r.ui.messages.clear();
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(u'|')));
    QCOMPARE(r.db().scalar("SELECT HeureCourse FROM tCourse").toString(), QString("1899-12-30T14:30:00"));
    page = raceShownAgain(r, race);
    heure = page->findChild<QLineEdit *>("txtHeureCourse");
    nom = page->findChild<QLineEdit *>("txtNomCourse");
    duree = page->findChild<QLineEdit *>("txtDuree");
    QVERIFY(heure && nom && duree);
    QCOMPARE(heure->text(), QString("14:30"));
    saisir(heure, "2590");
    QCOMPARE(heure->text(), QString("2590"));
    QVERIFY(r.ui.lastMessage().startsWith("Format horaire non valide (saisir 4 chiffres)"));
    QTRY_VERIFY(heure->hasFocus());
    heure->clear();
    nom->setFocus(Qt::MouseFocusReason);

    tick(page->findChild<QCheckBox *>("chkEpreuveDuree"));
    saisir(duree, "10000");
    QCOMPARE(duree->text(), QString("1h00'00''"));
    duree->setFocus(Qt::MouseFocusReason);
    QCOMPARE(duree->text(), QString("10000"));
    nom->setFocus(Qt::MouseFocusReason);

    // Team criteria: 6 with 3 and 3 hold, 6 with 4 and 3 do not; nor do 4
    // men alone in a team of 3. Each is told as it is typed, before its box
    // is left, and saved so, the page is refused with the same box before
    // anything is written.
    const QStringList incoherents{"Attention, les critères de classement par équipe ne sont pas cohérents"};
    const auto refuse = [&](const char *champ, int valeur) {
        r.ui.messages.clear();
        QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCourse(0)"), Qt::LeftButton);
        QCOMPARE(r.ui.messageTexts(), incoherents);
        QCOMPARE(r.ui.messages.last().icon, Icon::Information);
        QVERIFY(r.db().scalar(QString("SELECT %1 FROM tCourse").arg(champ)).toInt() != valeur);
        QVERIFY(page->findChild<QPushButton *>("cmdActionCourse(0)")->isVisibleTo(page));
    };
    r.ui.messages.clear();
    saisir(page->findChild<QLineEdit *>("txtNbAthleteInd"), "6");
    saisir(page->findChild<QLineEdit *>("txtNbHInd"), "3");
    saisir(page->findChild<QLineEdit *>("txtNbFInd"), "3");
    QVERIFY(r.ui.messages.isEmpty());
    auto *hommes = page->findChild<QLineEdit *>("txtNbHInd");
    hommes->setFocus(Qt::MouseFocusReason);
    hommes->selectAll();
    QTest::keyClick(hommes, '4');
    QCOMPARE(r.ui.messageTexts(), incoherents);
    nom->setFocus(Qt::MouseFocusReason);
    QCOMPARE(r.ui.messageTexts(), incoherents);
    refuse("NbHInd", 4);
    r.ui.messages.clear();
    auto *femmes = page->findChild<QLineEdit *>("txtNbFInd");
    femmes->setFocus(Qt::MouseFocusReason);
    femmes->selectAll();
    QTest::keyClick(femmes, Qt::Key_Delete);
    nom->setFocus(Qt::MouseFocusReason);
    QVERIFY(r.ui.messages.isEmpty());
    saisir(page->findChild<QLineEdit *>("txtNbAthleteInd"), "3");
    QCOMPARE(r.ui.messageTexts(), incoherents);
    refuse("NbAthleteInd", 3);

    // The national cross challenge: a tick is undone, with its message.
    r.db().exec("UPDATE tCompetition SET CpteInChallengeNat = -1");
    r.ws().competition()->param().cpteInChallengeNat = true;
    page = raceShownAgain(r, race);
    r.ui.messages.clear();
    QTreeWidgetItem *se = categorieAut(page, "SE");
    QVERIFY(se);
    const Qt::CheckState avant = se->checkState(0);
    se->setCheckState(0, avant == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    QCOMPARE(categorieAut(page, "SE")->checkState(0), avant);
    QCOMPARE(r.ui.messageTexts(),
             QStringList{"Les catégories autorisées ne sont pas modifiables en challenge national des cross"});
    QVERIFY(!page->findChild<QPushButton *>("cmdActionCourse(0)")->isVisibleTo(page));
}

void TestWorkspaceWindow::ctrlASelectsTheTextOfABox_data()
{
    QTest::addColumn<bool>("course"); // the race page, else the competition page
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ordre édition") << true << "txtOrdreEdit"
                                   << "2"
                                   << "SELECT OrdreEdit FROM tCourse"
                                   << "2";
    QTest::newRow("début de la compétition") << false << "txt_debutcompetition"
                                             << "12/03/2025"
                                             << "SELECT DebutCompetition FROM tCompetition"
                                             << "2025-03-12";
}

// Ctrl+A then a value typed replaces the box's text, and the save stores
// what was typed (the old text was kept in front of it: "1" then "2" saved
// 12, a new start date was not taken).
void TestWorkspaceWindow::ctrlASelectsTheTextOfABox()
{
    QFETCH(bool, course);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, sql);
    QFETCH(QString, stored);
    Run r;
    QWidget *page = nullptr;
    QString enregistrer;
    if (course) {
        const QString race = competitionWithARace(r);
        r.db().exec("UPDATE tCourse SET NomCourse = 'Course', DistanceCourse = 5000, OrdreEdit = 1");
        page = raceShownAgain(r, race);
        enregistrer = "cmdActionCourse(0)";
    } else {
        r.trigger(menu::nouvelleCompetition(0));
        page = competitionPage(r);
        enregistrer = "cmdActionCompet(0)";
        QVERIFY(page);
        // The other lists a save needs.
        auto *poste = page->findChild<QComboBox *>("cbo_multiposte");
        poste->setCurrentIndex(poste->findText("Monoposte"));
        page->findChild<QComboBox *>("cbo_niveaucompet")->setCurrentIndex(0);
        page->findChild<QLineEdit *>("txt_titrecompetition")->setText("123456");
    }
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    auto *boite = page->findChild<QLineEdit *>(box);
    if (!boite && !course)
        boite = qobject_cast<QLineEdit *>(
            qobject_cast<workspace::PageCompetition *>(page)->principal()->control("debutcompetition"));
    QVERIFY(boite && !boite->text().isEmpty());
    r.ui.messages.clear();
    boite->setFocus(Qt::MouseFocusReason);
    boite->setCursorPosition(boite->text().size());
    QTest::keyClick(boite, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(boite->selectedText(), boite->text());
    QTest::keyClicks(boite, typed);
    QCOMPARE(boite->text(), typed);
    QTest::mouseClick(page->findChild<QPushButton *>(enregistrer), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(u'|')));
    QCOMPARE(r.db().scalar(sql).toString(), stored);
}

void TestWorkspaceWindow::racePageBoxesTakeNumbersAlone_data()
{
    QTest::addColumn<bool>("duree"); // the race is run over a duration
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // the last message, "" for none
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("stored");
    const QString incorrecte = "Valeur incorrecte.";
    const QString duree = "La durée de la course est manquante ou incorrecte";
    // A duration refused when its box is left is refused again by the save,
    // which reads the box as leaving it does, the stored one kept: the save
    // read its digits ("1e3" was 13 seconds).
    for (const char *t : {"1e3", "+5", "-1", "4b", ".5", "12."})
        QTest::newRow(qPrintable(QStringLiteral("durée %1").arg(t)))
            << true << "txtDuree" << t << "Format de performance non valide"
            << "Duree" << 10000;
    // A time of zero is no time: the box is emptied, and a race over a
    // duration needs one.
    QTest::newRow("durée 000000") << true << "txtDuree"
                                  << "000000" << duree << "Duree" << 10000;
    QTest::newRow("durée typed") << true << "txtDuree"
                                 << "2000"
                                 << ""
                                 << "Duree" << 2000;
    const QString distance = "La distance de la course est manquante ou incorrecte (distance en mètres >= 100m)";
    for (const char *t : {"1e3", "1234,5"})
        QTest::newRow(qPrintable(QStringLiteral("distance %1").arg(t)))
            << false << "txtDistanceCourse" << t << distance << "DistanceCourse" << 4000;
    QTest::newRow("départ 1e3") << true << "txtDistanceDepart"
                                << "1e3"
                                << "La distance du départ au 1er tour est incorrecte (distance en mètres)"
                                << "DistanceDepart" << 100;
    for (const char *t : {"12,7", "+5"})
        QTest::newRow(qPrintable(QStringLiteral("tour %1").arg(t)))
            << true << "txtDistanceTour" << t << "La distance du tour est incorrecte (distance en mètres)"
            << "DistanceTour" << 400;
    QTest::newRow("ordre 4b") << false << "txtOrdreEdit"
                              << "4b" << incorrecte << "OrdreEdit" << 3;
    QTest::newRow("ordre 1e3") << false << "txtOrdreEdit"
                               << "1e3" << incorrecte << "OrdreEdit" << 3;
    // An empty print order is 0, as ever.
    QTest::newRow("ordre empty") << false << "txtOrdreEdit"
                                 << ""
                                 << ""
                                 << "OrdreEdit" << 0;
    QTest::newRow("composant 12,7") << false << "txtNbAthleteInd"
                                    << "12,7" << incorrecte << "NbAthleteInd" << 6;
    QTest::newRow("comptant +5") << false << "txtNbAthleteEq"
                                 << "+5" << incorrecte << "NbAthleteEq" << 4;
    // A minimum that is no number is said so, not weighed as the team
    // criteria's incoherence.
    QTest::newRow("hommes 1e3") << false << "txtNbHInd"
                                << "1e3" << incorrecte << "NbHInd" << -1;
    QTest::newRow("femmes 4b") << false << "txtNbFInd"
                               << "4b" << incorrecte << "NbFInd" << -1;
    QTest::newRow("autorisés 4b") << false << "txtNbEtrangerAut"
                                  << "4b" << incorrecte << "NbEtrangerAut" << 1;
    // An empty minimum is no rule (-1); blanks around a number are none of it.
    QTest::newRow("autorisés empty") << false << "txtNbEtrangerAut"
                                     << ""
                                     << ""
                                     << "NbEtrangerAut" << -1;
    QTest::newRow("autorisés blanks") << false << "txtNbEtrangerAut"
                                      << " 2 "
                                      << ""
                                      << "NbEtrangerAut" << 2;
    QTest::newRow("qualifiées .5") << false << "txtNbQEq"
                                   << ".5" << incorrecte << "NbQEq" << 2;
}

// A number typed in a box of the race page is its digits alone: anything
// else is refused with the page's message and the stored value is kept,
// whether the box refused it when it was left or not.
void TestWorkspaceWindow::racePageBoxesTakeNumbersAlone()
{
    QFETCH(bool, duree);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(int, stored);
    Run r;
    const QString race = competitionWithARace(r);
    r.db().exec("UPDATE tCourse SET NomCourse = 'Course', DistanceCourse = 4000, OrdreEdit = 3, NbAthleteInd = 6, "
                "NbAthleteEq = 4, NbHInd = -1, NbFInd = -1, NbEtrangerAut = 1, NbQEq = 2, EpreuveDuree = ?, "
                "OrdreTri = ?, Duree = ?, DistanceDepart = ?, DistanceTour = ?",
                {Database::toStored(duree), duree ? "D" : "C", duree ? 10000 : 99999999,
                 duree ? QVariant(100) : QVariant(), duree ? QVariant(400) : QVariant()});
    QWidget *page = raceShownAgain(r, race);
    auto *boite = page->findChild<QLineEdit *>(box);
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    QVERIFY(boite && nom && boite->isVisibleTo(page));
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    r.ui.messages.clear();
    boite->setFocus(Qt::MouseFocusReason);
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Delete);
    QTest::keyClicks(boite, typed);
    nom->setFocus(Qt::MouseFocusReason);
    // Left, a duration the box refuses is told, the cursor back in the box.
    const qsizetype enQuittant = r.ui.messages.size();
    QCOMPARE(enQuittant, qsizetype(message.startsWith(QLatin1String("Format")) ? 1 : 0));
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCourse(0)"), Qt::LeftButton);
    if (message.isEmpty())
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(u'|')));
    else
        QVERIFY2(r.ui.lastMessage().startsWith(message), qPrintable(r.ui.messageTexts().join(u'|')));
    // The click on "Enregistrer" tells a refusal once (a duration refused
    // was told by the box, by the save, then by the box again).
    QCOMPARE(r.ui.messages.size() - enQuittant, qsizetype(message.isEmpty() ? 0 : 1));
    QCOMPARE(r.db().scalar(QString("SELECT %1 FROM tCourse").arg(field)).toInt(), stored);
}

void TestWorkspaceWindow::racePageSavedWithTheCursorInTheDuration_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages"); // after the question
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("closed");
    QTest::newRow("a time") << "txtDuree"
                            << "2000" << QStringList{} << "Duree"
                            << "2000" << true;
    QTest::newRow("the box's own text") << "txtDuree"
                                        << "20'00''" << QStringList{} << "Duree"
                                        << "2000" << true;
    // Read as leaving the box reads it: refused by the box's rule.
    QTest::newRow("no number") << "txtDuree"
                               << "1e3" << QStringList{"Format de performance non valide\r\n"} << "Duree"
                               << "10000" << false;
    QTest::newRow("blanks") << "txtDuree"
                            << "   " << QStringList{"La durée de la course est manquante ou incorrecte\r\n"} << "Duree"
                            << "10000" << false;
    // The start time's four digits are hh:mm, as "Enregistrer" (whose click
    // leaves the box first) reads them ("Valeur incorrecte.", nothing saved).
    QTest::newRow("start time of four digits") << "txtHeureCourse"
                                               << "1030" << QStringList{} << "HeureCourse"
                                               << "1899-12-30T10:30:00" << true;
    QTest::newRow("start time as shown") << "txtHeureCourse"
                                         << "10:30" << QStringList{} << "HeureCourse"
                                         << "1899-12-30T10:30:00" << true;
    // The category completed from its list as leaving it completes it ("1e3"
    // begins no category: none, where it was saved as typed); too long, told.
    QTest::newRow("category begun") << "cboCategorie"
                                    << "1e3" << QStringList{} << "Categorie"
                                    << "" << true;
    QTest::newRow("category too long") << "cboCategorie"
                                       << "SENIORS" << QStringList{"La valeur saisie est trop longue\r\n(5car.)"}
                                       << "Categorie"
                                       << "" << false;
    QTest::newRow("start time refused") << "txtHeureCourse"
                                        << "2590" << QStringList{"Format horaire non valide (saisir 4 chiffres)\r\n"}
                                        << "HeureCourse"
                                        << "1899-12-30T10:00:00" << false;
}

// The window closed with the cursor still in a box of the race page (its
// close button takes no focus) and "Oui" to saving: the box is read as
// leaving it reads it, the race saved and shown again, with nothing more
// said; a value the box refuses is told once, nothing saved, the window kept.
// Shown again while the cursor was in the duration box, the saved time was
// read as typed when the cursor left it: "Format de performance non valide"
// after the save, the cursor back in the box.
void TestWorkspaceWindow::racePageSavedWithTheCursorInTheDuration()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(bool, closed);
    Run r;
    const QString race = competitionWithARace(r);
    r.db().exec("UPDATE tCourse SET NomCourse = 'Course', EpreuveDuree = -1, OrdreTri = 'D', Duree = 10000, "
                "DistanceDepart = 100, DistanceTour = 400, HeureCourse = '1899-12-30T10:00:00'");
    QWidget *page = raceShownAgain(r, race);
    QLineEdit *boite = page->findChild<QLineEdit *>(box);
    if (auto *liste = page->findChild<QComboBox *>(box))
        boite = liste->lineEdit();
    QVERIFY(boite && boite->isVisibleTo(page));
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    boite->setFocus(Qt::MouseFocusReason);
    if (box == QLatin1String("txtDuree"))
        QCOMPARE(boite->text(), QString("10000"));
    boite->selectAll();
    QTest::keyClicks(boite, typed);
    QTest::keyClick(boite, Qt::Key_Return);
    QVERIFY(boite->hasFocus());
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes);
    auto *fenetre = qobject_cast<QMdiSubWindow *>(r.compet()->parentWidget());
    QVERIFY(fenetre);
    QCOMPARE(fenetre->close(), closed);
    QCOMPARE(r.ui.messageTexts(), QStringList{"Voulez-vous enregistrer vos modifications ?"} + messages);
    QCOMPARE(r.db().scalar(QString("SELECT %1 FROM tCourse").arg(field)).toString(), stored);
}

void TestWorkspaceWindow::racePageRefusedBoxDroppedWithNo_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("time of day") << "txtHeureCourse"
                                 << "2590"
                                 << "Format horaire non valide (saisir 4 chiffres)\r\n";
    QTest::newRow("duration") << "txtDuree"
                              << "1e3"
                              << "Format de performance non valide\r\n";
    QTest::newRow("category") << "cboCategorie"
                              << "SENIORS"
                              << "La valeur saisie est trop longue\r\n(5car.)";
}

// A value its box refuses when the tree is clicked, then "Non" to saving the
// race: the page is left with the value dropped, the refusal told once. It
// was told again as the page went, and the cursor sent back into the box of
// a page no longer shown.
void TestWorkspaceWindow::racePageRefusedBoxDroppedWithNo()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Run r;
    const QString race = competitionWithARace(r);
    r.db().exec("UPDATE tCourse SET NomCourse = 'Course', EpreuveDuree = ?, OrdreTri = 'D', Duree = 10000, "
                "DistanceDepart = 100, DistanceTour = 400, HeureCourse = '1899-12-30T10:00:00'",
                {Database::toStored(box == "txtDuree")});
    QWidget *page = raceShownAgain(r, race);
    auto *boite = page->findChild<QWidget *>(box);
    QVERIFY(boite && boite->isVisibleTo(page));
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    boite->setFocus(Qt::MouseFocusReason);
    if (auto *ligne = qobject_cast<QLineEdit *>(boite))
        ligne->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), typed);
    r.ui.messages.clear();
    r.ui.answer(Answer::Ok);
    r.ui.answer(Answer::No);
    r.click(r.ws().competition()->key());
    QCOMPARE(r.ui.messageTexts(), (QStringList{refusal, "Voulez-vous enregistrer vos modifications ?"}));
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(2)"));
    QVERIFY(QApplication::focusWidget() != boite && !boite->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(r.db().scalar("SELECT HeureCourse FROM tCourse").toString(), QString("1899-12-30T10:00:00"));
    QVERIFY(r.db().scalar("SELECT Categorie FROM tCourse").toString().isEmpty());
    QCOMPARE(r.db().scalar("SELECT Duree FROM tCourse").toInt(), 10000);
}

void TestWorkspaceWindow::racePageCategoryLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left"); // the text once the combo is left
    QTest::addColumn<QString>("message");
    QTest::newRow("beginning of an item") << "se"
                                          << "SE"
                                          << "";
    QTest::newRow("begins no item") << "zz"
                                    << ""
                                    << "";
    QTest::newRow("five characters") << "zzzzz"
                                     << ""
                                     << "";
    QTest::newRow("seven characters") << "SENIORS"
                                      << "SENIORS"
                                      << "La valeur saisie est trop longue\r\n(5car.)";
}

// The race's category, left: completed from its list, emptied when it
// begins no item; over five characters the message comes, the text stays
// and the cursor goes back into the combo.
void TestWorkspaceWindow::racePageCategoryLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, message);
    Run r;
    const QString race = competitionWithARace(r);
    QWidget *page = raceShownAgain(r, race);
    auto *categorie = page->findChild<QComboBox *>("cboCategorie");
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    QVERIFY(categorie && categorie->isEditable() && nom);
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    r.ui.messages.clear();
    categorie->setFocus(Qt::MouseFocusReason);
    categorie->lineEdit()->selectAll();
    QTest::keyClicks(categorie->lineEdit(), typed);
    nom->setFocus(Qt::MouseFocusReason);
    QCOMPARE(categorie->currentText(), left);
    QCOMPARE(r.ui.messages.isEmpty() ? QString() : r.ui.lastMessage(), message);
    QCOMPARE(categorie->hasFocus(), !message.isEmpty());
}

// A codified race left without its official event gets the first one, and
// that event's distance.
void TestWorkspaceWindow::racePageOfficialCodeLeft()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 3");
    r.ws().competition()->param().noTypeCompetition = 3;
    r.db().exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, OrdreTri, Distance, Modifiable, CodeFamille) VALUES "
                "('901', '10 km route', 'C', 10000, -1, 'Mo'), ('902', 'Semi-marathon', 'C', 21100, -1, 'Mo')");
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    QWidget *page = raceShownAgain(r, r.ws().state().tree().selected());
    auto *code = page->findChild<QComboBox *>("cboCodeAppel");
    auto *distance = page->findChild<QLineEdit *>("txtDistanceCourse");
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    QVERIFY(code && distance && nom);
    QVERIFY(page->findChild<QCheckBox *>("chkModifiable")->isChecked());
    QCOMPARE(code->currentIndex(), -1);
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    code->setFocus(Qt::TabFocusReason);
    nom->setFocus(Qt::TabFocusReason);
    QCOMPARE(code->currentIndex(), 0);
    QCOMPARE(code->currentText(), QString("10 km route"));
    QCOMPARE(distance->text(), QString("10000"));
    QVERIFY(page->findChild<QPushButton *>("cmdActionCourse(0)")->isVisibleTo(page));
    // Left again with its event chosen: it stays.
    code->setCurrentIndex(1);
    code->setFocus(Qt::TabFocusReason);
    nom->setFocus(Qt::TabFocusReason);
    QCOMPARE(code->currentText(), QString("Semi-marathon"));
}

// At 800x600 the coded-event box moves no field under the mouse: unticked,
// the official code goes but keeps its room, so a name typed where the name
// stood goes into the name (it went into the distance); ticked again, or a
// locked official event hiding the name, the fields stay too. Where the box
// never shows (a cross), the code takes no room.
void TestWorkspaceWindow::racePageCodifiedBoxMovesNoField()
{
    Run r;
    nouvelleCompetitionALaTaille(r, QSize(800, 600));
    MainWindow &w = r.window();
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 3");
    r.ws().competition()->param().noTypeCompetition = 3;
    r.db().exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, OrdreTri, Distance, Modifiable, CodeFamille) VALUES "
                "('901', '10 km route', 'C', 10000, -1, 'Mo'), ('902', '10 km label', 'C', 10000, 0, 'Mo')");
    r.choose(r.rightClick(r.ws().competition()->key()), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    const QString race = r.ws().state().tree().selected();
    QWidget *page = raceShownAgain(r, race);
    QVERIFY(page);
    auto *codifiee = page->findChild<QCheckBox *>("chkModifiable");
    auto *code = page->findChild<QComboBox *>("cboCodeAppel");
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    auto *distance = page->findChild<QLineEdit *>("txtDistanceCourse");
    QVERIFY(codifiee && code && nom && distance);
    // A click gives the focus, as on a desktop.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    code->setCurrentIndex(code->findText("10 km route"));
    QApplication::processEvents();
    QVERIFY(nom->isVisibleTo(page));
    const QPoint nomVu = nom->mapTo(page, QPoint(0, 0));
    const QPoint distanceVue = distance->mapTo(page, QPoint(0, 0));

    tick(codifiee);
    QApplication::processEvents();
    QVERIFY(!codifiee->isChecked() && !code->isVisibleTo(page));
    QCOMPARE(nom->mapTo(page, QPoint(0, 0)), nomVu);
    QCOMPARE(distance->mapTo(page, QPoint(0, 0)), distanceVue);
    // A click where the name stood, then the name typed.
    const QPoint clic = nomVu + QPoint(10, nom->height() / 2);
    QWidget *sous = page->childAt(clic);
    QVERIFY(sous);
    QTest::mouseClick(sous, Qt::LeftButton, {}, sous->mapFrom(page, clic));
    QVERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "Course libre");
    QCOMPARE(nom->text(), QString("Course libre"));
    QCOMPARE(distance->text(), QString("10000"));

    tick(codifiee);
    QApplication::processEvents();
    QVERIFY(code->isVisibleTo(page));
    QCOMPARE(nom->mapTo(page, QPoint(0, 0)), nomVu);
    QCOMPARE(distance->mapTo(page, QPoint(0, 0)), distanceVue);
    code->setCurrentIndex(code->findText("10 km label"));
    QApplication::processEvents();
    QVERIFY(!nom->isVisibleTo(page));
    QCOMPARE(distance->mapTo(page, QPoint(0, 0)), distanceVue);

    // A cross: neither the box nor the code, and no room left for them.
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 1");
    r.ws().competition()->param().noTypeCompetition = 1;
    page = raceShownAgain(r, race);
    QApplication::processEvents();
    QVERIFY(!codifiee->isVisibleTo(page) && !code->isVisibleTo(page) && nom->isVisibleTo(page));
    QVERIFY2(nom->mapTo(page, QPoint(0, 0)).y() <= nomVu.y() - codifiee->height() - code->height(),
             qPrintable(QString("%1 / %2").arg(nom->mapTo(page, QPoint(0, 0)).y()).arg(nomVu.y())));
}

// Shown, the race's page puts the cursor on its name, or on its official
// event when that names the race; the number of qualified teams shows as
// stored, none only when unset.
void TestWorkspaceWindow::racePageShownWithItsCursorAndQualifiedTeams_data()
{
    QTest::addColumn<QVariant>("nbQEq");
    QTest::addColumn<QString>("affiche");
    QTest::addColumn<bool>("officielle");
    QTest::addColumn<QString>("curseur");
    QTest::newRow("unset") << QVariant() << QString() << false << "txtNomCourse";
    QTest::newRow("none qualify") << QVariant(0) << "0" << false << "txtNomCourse";
    QTest::newRow("three") << QVariant(3) << "3" << false << "txtNomCourse";
    QTest::newRow("below zero") << QVariant(-1) << QString() << false << "txtNomCourse";
    QTest::newRow("official event names it") << QVariant(2) << "2" << true << "cboCodeAppel";
}

void TestWorkspaceWindow::racePageShownWithItsCursorAndQualifiedTeams()
{
    QFETCH(QVariant, nbQEq);
    QFETCH(QString, affiche);
    QFETCH(bool, officielle);
    QFETCH(QString, curseur);
    Run r;
    const QString race = competitionWithARace(r);
    r.db().exec("UPDATE tCourse SET NbQEq = ?", {nbQEq});
    if (officielle) {
        // A road race on an official event whose name may not be changed.
        r.db().exec("UPDATE tCompetition SET NoTypeCompet = 3");
        r.ws().competition()->param().noTypeCompetition = 3;
        r.db().exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, OrdreTri, Distance, Modifiable, CodeFamille) "
                    "VALUES ('901', '10 km route', 'C', 10000, 0, 'Mo')");
        r.db().exec("UPDATE tCourse SET Modifiable = 0, CodeAppel = '901', NomCourse = '10 km route'");
    }
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    QWidget *page = raceShownAgain(r, race);
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    QVERIFY(nom);
    QCOMPARE(nom->isVisibleTo(page), !officielle);
    QCOMPARE(page->findChild<QLineEdit *>("txtNbQEq")->text(), affiche);
    const auto focus = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    QTRY_COMPARE(focus(), curseur);
    QVERIFY(!page->findChild<QPushButton *>("cmdActionCourse(0)")->isVisibleTo(page));
}

// "Sélectionner tout" / "Déselectionner tout" on the race's authorised
// categories and on the team results filter's, from a right click on the
// list; none in a competition of the national cross challenge.
// On every page of the tree, every list whose rows have check boxes changes
// a tick where it stands: a click on the last row's box, Space then Down.
void TestWorkspaceWindow::everyCheckListTicksInPlace()
{
    Run r;
    competitionWithARace(r);
    // A leaving question (a page changed by the ticks) is answered No.
    r.ui.onMessage = [&r](const MessageBox &box) {
        if (box.buttons == Buttons::YesNo || box.buttons == Buttons::YesNoCancel)
            r.ui.answer(Answer::No);
    };
    const QStringList noeuds = r.nodes();
    QStringList vues;
    for (const QString &noeud : noeuds) {
        r.tree()->expandAll();
        r.click(noeud);
        QWidget *page = r.compet()->currentPage();
        QVERIFY(page);
        // What shows the page's lists: the competition's further
        // parameters (each tab), the race's category check.
        if (auto *complements = page->findChild<QPushButton *>("cmdActionCompet(1)");
            complements && complements->isVisible())
            complements->click();
        if (auto *controle = page->findChild<QCheckBox *>("chkControleCateg"); controle && controle->isVisible())
            tick(controle);
        auto *onglets = page->findChild<QTabWidget *>("SSTab1");
        const int nbOnglets = onglets && onglets->isVisible() ? onglets->count() : 1;
        for (int o = 0; o < nbOnglets; ++o) {
            if (nbOnglets > 1)
                onglets->setCurrentIndex(o);
            QApplication::processEvents();
            for (QAbstractItemView *vue : page->findChildren<QAbstractItemView *>()) {
                QAbstractItemModel *m = vue->model();
                if (!vue->isVisible() || qobject_cast<grid::ui::GridView *>(vue) || qobject_cast<QHeaderView *>(vue) ||
                    !m || m->rowCount() < 2 || !m->index(0, 0).data(Qt::CheckStateRole).isValid() ||
                    vues.contains(vue->objectName()))
                    continue;
                const QString faute = cocherSurPlace(*vue);
                QVERIFY2(faute.isEmpty(), qPrintable(page->objectName() + " : " + faute));
                vues << vue->objectName();
            }
        }
    }
    // The competition's licence types, the race's categories, the team
    // results' categories and licence types.
    QVERIFY2(vues.size() >= 4, qPrintable(vues.join(", ")));
}

void TestWorkspaceWindow::categoryListsSelectAll()
{
    Run r;
    const QString race = competitionWithARace(r);
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    QWidget *page = raceShownAgain(r, race);
    tick(page->findChild<QCheckBox *>("chkControleCateg"));
    auto *vue = page->findChild<QTreeWidget *>("lvwCategorieAut");
    QVERIFY(vue && vue->topLevelItemCount() > 3);
    const auto rightClick = [&r](QTreeWidget *liste) -> QMenu * {
        const QPoint at = liste->visualItemRect(liste->topLevelItem(0)).center();
        QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, at);
        QMenu *m = r.app->popups().menu("mnuLvwCategAut");
        return m && m->isVisible() ? m : nullptr;
    };
    const auto ticked = [](QTreeWidget *liste) {
        int n = 0;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            n += liste->topLevelItem(i)->checkState(0) == Qt::Checked;
        return n;
    };
    QCOMPARE(r.popupItem("mnuLvwCategAut_sm1(0)")->text(), QString("Sélectionner tout"));
    QCOMPARE(r.popupItem("mnuLvwCategAut_sm1(1)")->text(), QString("Désélectionner tout"));
    r.choose(rightClick(vue), "mnuLvwCategAut_sm1(0)");
    QCOMPARE(ticked(vue), vue->topLevelItemCount());
    // The all-categories item greys the others.
    QVERIFY(categorieAut(page, "SE")->data(0, Qt::ForegroundRole).isValid());
    QVERIFY(page->findChild<QPushButton *>("cmdActionCourse(0)")->isVisibleTo(page));
    r.choose(rightClick(vue), "mnuLvwCategAut_sm1(1)");
    QCOMPARE(ticked(vue), 0);
    r.choose(rightClick(vue), "mnuLvwCategAut_sm1(0)");
    QTest::keyClicks(page->findChild<QLineEdit *>("txtNomCourse"), "Toutes");
    QTest::keyClicks(page->findChild<QLineEdit *>("txtDistanceCourse"), "3000");
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCourse(0)"), Qt::LeftButton);
    QCOMPARE(r.db().scalar("SELECT CategorieAut FROM tCourse WHERE NoCourse = ?", {no}).toString(),
             QString("TC") + QChar(5));

    // The team results filter's list.
    r.click(r.ws().course()->resultatEq().key);
    QWidget *equipes = r.compet()->currentPage();
    auto *filtre = equipes->findChild<QTreeWidget *>("lvwCategorieAut(14)");
    QVERIFY(filtre && filtre->topLevelItemCount() > 0);
    r.choose(rightClick(filtre), "mnuLvwCategAut_sm1(0)");
    QCOMPARE(ticked(filtre), filtre->topLevelItemCount());
    QVERIFY(equipes->findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)")->isVisibleTo(equipes));
    r.choose(rightClick(filtre), "mnuLvwCategAut_sm1(1)");
    QCOMPARE(ticked(filtre), 0);

    // The national cross challenge fixes the categories: no popup.
    r.db().exec("UPDATE tCompetition SET CpteInChallengeNat = -1");
    r.ws().competition()->param().cpteInChallengeNat = true;
    QVERIFY(!rightClick(filtre));
    page = raceShownAgain(r, race);
    QVERIFY(!rightClick(page->findChild<QTreeWidget *>("lvwCategorieAut")));
}

// Each control of the competition page, its further parameters shown, with
// the caption a user reads beside it (misspellings of the original mended).
// The competition's lists are chosen from: a text typed into one is no value
// of it (the department alone is typed, and completes).
void TestWorkspaceWindow::competitionPageListsTakeNoTyping_data()
{
    QTest::addColumn<QString>("tag");
    for (const char *tag :
         {"niveaucompet", "uniteallure", "formatperf", "multiposte", "codefederation", "methodecompositionequipe"})
        QTest::newRow(tag) << QString::fromLatin1(tag);
}

void TestWorkspaceWindow::competitionPageListsTakeNoTyping()
{
    QFETCH(QString, tag);
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QWidget *page = competitionPage(r);
    QVERIFY(page);
    page->findChild<QPushButton *>("cmdActionCompet(1)")->click();
    auto *liste = page->findChild<QComboBox *>("cbo_" + tag);
    QVERIFY(liste);
    const QString avant = liste->currentText();
    liste->setFocus();
    QTest::keyClicks(liste, "#1");
    QCOMPARE(liste->currentText(), avant);
}

void TestWorkspaceWindow::competitionPageCaptions()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QWidget *page = competitionPage(r);
    QVERIFY(page);
    page->findChild<QPushButton *>("cmdActionCompet(1)")->click();
    const QList<std::pair<const char *, QString>> captions = {
        {"notypecompet", "type de compétition"},
        {"nomcompetition", "libellé  de la compétition"},
        {"titrecompetition", "n° compétition Kelvast"},
        {"organisateur", "organisateur"},
        {"lieucompetition", "lieu de la compétition"},
        {"nodept", "département"},
        {"debutcompetition", "début de la compétition"},
        {"nbjour", "nombre de jour(s)"},
        {"multiposte", "gestion multi-poste (bdd séparées)"},
        {"niveaucompet", "niveau compétition"},
        {"uniteallure", "unité allure"},
        {"formatperf", "format de performance"},
        {"codefederation", "fédération"},
        {"affectdossardauto", "incrémentation des numéros de dossard lors de la saisie des engagements"},
        {"clubmaitre", "utilisation des clubs maîtres"},
        {"implibclubmsl", "impression club maître - section locale"},
        {"utilisationreseau", "utilisation en réseau (bdd partagée)"},
        {"cpteinchallengenat", "compte pour le challenge nat. cross"},
        {"prenomfeminin", "utiliser la table des prénoms féminins"},
        {"multicourse", "autoriser plusieurs courses par engagement"},
        {"gestioneiresequipe", "utiliser le code E/I dans les résultats par équipe"},
        {"saisietempsparcours", "saisie des temps au parcours"},
        {"memoriserinfoengage", "mémoriser Sexe/Categ/Equipe sur un nouvel engagement"},
        {"compositionautoequipe", "composition automatique des équipes 1,2,3... si elles existent"},
        {"methodecompositionequipe", "méthode de composition des équipes"},
        {"categorievx", "utiliser des catégories vétéran (V0, V1, ...)"},
        {"categoriemx", "utiliser des catégories vétéran (M45, M50, ...)"},
        {"calculcategnoff", "calcul des catégories en priorité sur les âges des catégories non officielles"},
        {"blocageaffectdossauto", "bloquer l'affectation automatique des dossards sur la compétition"},
        {"dossardunique", "unicité des dossards sur la compétition"},
        {"controlelicenceaut", "contrôle des types de licence autorisés"},
        {"typelicenceaut", "type(s) de licence autorisé(s)"},
    };
    for (const auto &[tag, expected] : captions) {
        const QString suffix = QLatin1Char('_') + QLatin1String(tag);
        const QWidget *control = nullptr;
        for (const QWidget *w : page->findChildren<QWidget *>())
            if (w->objectName().size() == suffix.size() + 3 && w->objectName().endsWith(suffix))
                control = w;
        QVERIFY2(control, tag);
        QCOMPARE(caption(control), expected);
    }
    QCOMPARE(caption(page->findChild<QWidget *>("fraContainer(1)")), QString("Paramètres complémentaires"));
    QCOMPARE(caption(page->findChild<QWidget *>("cmdActionCompet(0)")), QString("Enregistrer"));
}

void TestWorkspaceWindow::competitionFurtherParametersTabs_data()
{
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("champs"); // top to bottom
    QTest::newRow("categories and bibs") << 0 << "&Catégorie - Dossard"
                                         << QStringList{"categorievx", "categoriemx", "calculcategnoff",
                                                        "blocageaffectdossauto", "dossardunique"};
    QTest::newRow("licence types") << 1 << "Type licence" << QStringList{"controlelicenceaut", "typelicenceaut"};
    QTest::newRow("other") << 2 << "Autre"
                           << QStringList{"multicourse",         "gestioneiresequipe",    "saisietempsparcours",
                                          "memoriserinfoengage", "compositionautoequipe", "methodecompositionequipe"};
}

// "Paramètres complémentaires ..." opens three tabs, "Autre" in front; the
// tab the user picks shows its own fields and no other.
void TestWorkspaceWindow::competitionFurtherParametersTabs()
{
    QFETCH(int, onglet);
    QFETCH(QString, titre);
    QFETCH(QStringList, champs);
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QWidget *page = competitionPage(r);
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCompet(1)"), Qt::LeftButton);
    auto *onglets = page->findChild<QTabWidget *>("SSTab1");
    QVERIFY(onglets && onglets->isVisibleTo(page));
    QCOMPARE(onglets->count(), 3);
    QCOMPARE(onglets->tabText(onglets->currentIndex()), QString("Autre"));
    QCOMPARE(onglets->tabText(onglet), titre);
    QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglets->tabBar()->tabRect(onglet).center());
    QCOMPARE(onglets->currentIndex(), onglet);
    // The field controls ("chk_dossardunique") that show, top to bottom.
    QList<std::pair<int, QString>> montres;
    for (QWidget *w : onglets->findChildren<QWidget *>()) {
        const QString nom = w->objectName();
        if (nom.size() > 4 && nom.at(3) == '_' && w->isVisibleTo(page))
            montres.append({w->mapTo(page, QPoint()).y(), nom.mid(4)});
    }
    std::sort(montres.begin(), montres.end());
    QStringList tags;
    for (const auto &[y, tag] : montres)
        tags << tag;
    QCOMPARE(tags, champs);
}

// The calendar button of the start date writes the chosen day into it.
void TestWorkspaceWindow::competitionPageDatePicker()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QWidget *page = competitionPage(r);
    QVERIFY(page);
    auto *debut = page->findChild<QLineEdit *>("txtDebutCompetition");
    if (!debut)
        debut = qobject_cast<QLineEdit *>(
            qobject_cast<workspace::PageCompetition *>(page)->principal()->control("debutcompetition"));
    QVERIFY(debut);
    QAction *bouton = debut->findChild<QAction *>("cmdCalendar(0)");
    QVERIFY(bouton);
    QCOMPARE(bouton->toolTip(), QString("Calendrier"));
    // On an 800x600 screen with the tree widened, the field starts far to
    // the right: the calendar still shows whole.
    r.window().showNormal();
    r.window().setGeometry(r.window().screen()->availableGeometry());
    auto *separation = r.compet()->findChild<QSplitter *>();
    QVERIFY(separation);
    separation->setSizes({460, separation->width() - 460});
    QApplication::processEvents();
    bouton->trigger();
    auto *cld = page->findChild<QCalendarWidget *>("cld");
    QVERIFY(cld && cld->isVisible());
    QVERIFY2(cld->screen()->availableGeometry().contains(cld->geometry()),
             qPrintable(QString("%1,%2 %3x%4").arg(cld->x()).arg(cld->y()).arg(cld->width()).arg(cld->height())));
    QCOMPARE(cld->selectedDate(), r.now.date());
    cld->setSelectedDate(QDate(2025, 4, 6));
    Q_EMIT cld->activated(cld->selectedDate());
    QVERIFY(!cld->isVisible());
    QCOMPARE(debut->text(), QString("06/04/2025"));
    QVERIFY(page->findChild<QPushButton *>("cmdActionCompet(0)")->isVisibleTo(page));
}

// "Supprimer les engagements": asked with the count, the entries without a
// result go in one transaction; those with one stay and are reported.
void TestWorkspaceWindow::deleteAllEntriesOfTheEvent()
{
    Run r;
    competitionWithARace(r);
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    finisher(r, no, "SE", "M", 1, 100, "1'40''");
    const QVariant epreuve = r.db().scalar("SELECT NoEpreuveCompetitionInd FROM tCourse WHERE NoCourse = ?", {no});
    for (int bib = 2; bib <= 4; ++bib)
        r.db().exec("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, Dossard) VALUES (?, ?)", {epreuve, bib});
    QTest::mouseClick(r.compet()->refresh(), Qt::LeftButton);
    const QString entries = r.ws().competition()->epreuves().Item(1).KeyEngagement();
    r.click(entries);
    // No: nothing goes.
    r.ui.answer(Answer::No);
    r.choose(r.rightClick(entries), "mnuTvwEngagementInd_sm1(2)");
    QCOMPARE(r.ui.lastMessage(), QString("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES ENGAGEMENTS DE L'EPREUVE "
                                         "(4 engagements).\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tEngagement_Individuel"), 4);
    r.ui.answer(Answer::Yes);
    r.choose(r.rightClick(entries), "mnuTvwEngagementInd_sm1(2)");
    QCOMPARE(r.count("SELECT COUNT(*) FROM tEngagement_Individuel"), 1);
    QVERIFY(r.ui.lastMessage().startsWith("Les engagements liés à des résultats n'ont pas été supprimés."));
    QCOMPARE(r.item(entries)->text(0), QString("Engagement (1)"));
}

// The podiums' preview, asked from "Gestion des podiums", shows in front of
// it: the podium window steps aside while the preview is open and comes back
// when it closes.
void TestWorkspaceWindow::podiumPreviewInFrontOfThePodiumWindow()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    const qint32 no = r.ws().course()->NoCourse();
    finisher(r, no, "SE", "M", 1, 1040, "10'40''");
    QVERIFY(r.ws().commandes().run(QStringLiteral("GestionPodiumCourse"), {0}));
    QWidget *podiums = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "fGestionPodium" && w->isVisible())
            podiums = w;
    QVERIFY(podiums);
    QVERIFY(QTest::qWaitForWindowActive(podiums));
    QTest::mouseClick(podiums->findChild<QPushButton *>("cmdAction(0)"), Qt::LeftButton); // detect
    QTest::mouseClick(podiums->findChild<QPushButton *>("cmdAction(4)"), Qt::LeftButton); // print
    printing::FenetresQt &fenetres = *r.app->fenetresImpression();
    printing::DialogueImpression *dialogue = fenetres.dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    QVERIFY2(fenetres.visualiseur(), qPrintable(r.ui.messageTexts().join('|')));
    QVERIFY(podiums->isMinimized());
    fenetres.fermerVisualiseur();
    QTRY_VERIFY(!fenetres.visualiseur());
    QVERIFY(podiums->isVisible() && !podiums->isMinimized());
}

// A print preview closed gives the window it was opened from (the workspace,
// the chronometer open beside it) its activation and its focus back: the
// next click or key never goes to the chronometer.
void TestWorkspaceWindow::previewClosedGivesTheFocusBack()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    finisher(r, r.ws().course()->NoCourse(), "SE", "M", 1, 1040, "10'40''");
    r.trigger(menu::chronometre(0));
    QMdiArea *zone = r.window().mdiArea();
    auto *espace = qobject_cast<QMdiSubWindow *>(r.compet()->parentWidget());
    QVERIFY(espace);
    r.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.window()));
    zone->setActiveSubWindow(espace);
    r.click(key);
    r.tree()->setFocus();
    QTRY_VERIFY(r.tree()->hasFocus());
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm14(1)");
    printing::FenetresQt &fenetres = *r.app->fenetresImpression();
    printing::DialogueImpression *dialogue = fenetres.dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    QVERIFY(fenetres.visualiseur());
    fenetres.fermerVisualiseur();
    QTRY_VERIFY(!fenetres.visualiseur());
    QCOMPARE(zone->activeSubWindow(), espace);
    QTRY_VERIFY(r.tree()->hasFocus());
}

// The competition's entries and results prints: nothing without an event
// (and nothing said: no object takes the request);
// the results go through the first event that has a race, even when an
// event without race comes first.
void TestWorkspaceWindow::competitionPrintsGoToTheFirstEventWithARace()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    printing::FenetresQt &fenetres = *r.app->fenetresImpression();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm14(0)");
    QVERIFY(!fenetres.dialogue() || !fenetres.dialogue()->isVisible());
    QCOMPARE(r.ui.messageTexts(), QStringList());
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)"); // an event without race
    r.click(key);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    const qint32 no = r.ws().course()->NoCourse();
    r.db().exec("UPDATE tCourse SET NomCourse = 'Cross court', DistanceCourse = 3000 WHERE NoCourse = ?", {no});
    finisher(r, no, "SE", "M", 1, 1040, "10'40''");
    r.db().exec("UPDATE tAthlete SET Nom = 'MARTIN', Prenom = 'Lou'");
    r.click(key);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm14(1)");
    printing::DialogueImpression *dialogue = fenetres.dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QCoreApplication::processEvents();
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    printing::FenetreEtat *etat = fenetres.visualiseur();
    QVERIFY(etat && etat->pages());
    QStringList textes;
    for (int p = 0; p < etat->pages()->pageCount(); ++p)
        textes += etat->pages()->texts(p);
    QVERIFY2(textes.join(' ').contains("MARTIN"), qPrintable(textes.join(' ')));
}

namespace
{

// The nodes a print command may start from.
enum class Noeud { Competition, Epreuve, Engagements, Resultats, ResultatsEquipe, Equipes };

} // namespace

Q_DECLARE_METATYPE(Noeud)

namespace
{

// A cross competition whose first event has one entry and no race, and
// whose second event has a race with four finishers of one team, ranked
// (beside the team of unlicensed athletes that every competition has); the
// key of each node.
QMap<Noeud, QString> competitionToPrint(Run &r)
{
    r.trigger(menu::nouvelleCompetition(0));
    competition::cCompetition *c = r.ws().competition();
    const QString key = c->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.click(key);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    races::cCourse *course = r.ws().course();
    const qint32 no = course->NoCourse();
    const qint32 compet = c->NoCompetition();
    const QVariant premiere = c->epreuves().Item(1).NoEpreuveCompetition();
    const QVariant epreuve = c->epreuves().Item(2).NoEpreuveCompetition();
    // Teams of four, all four scoring.
    r.db().exec("UPDATE tCourse SET NomCourse = 'Cross court', DistanceCourse = 3000, ClassementPT = 'P', "
                "NbAthleteInd = 4, NbAthleteEq = 4, NbHInd = -1, NbFInd = -1, NbEtrangerAut = -1, NbQEq = 0 "
                "WHERE NoCourse = ?",
                {no});
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept) VALUES (?, 'AC Lyon', 'ARA', '069')",
                {compet});
    const QVariant equipe = r.db().scalar("SELECT last_insert_rowid()");
    for (int bib = 1; bib <= 4; ++bib) {
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) VALUES (?, ?, 'Jo', 'SE', 'M')",
                    {compet, QString("COUREUR%1").arg(bib)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc, "
                    "typeengagement) VALUES (?, last_insert_rowid(), ?, ?, 0, 'E')",
                    {epreuve, equipe, bib});
        r.db().exec("INSERT INTO tResultat (nocourse, noengagement, place, performancen, performance) VALUES (?, "
                    "last_insert_rowid(), ?, ?, ?)",
                    {no, bib, 900 + bib, QString("15'0%1''").arg(bib)});
    }
    r.db().exec(
        "INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) VALUES (?, 'SEUL', 'Lu', 'SE', 'F')",
        {compet});
    r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, typeengagement) "
                "VALUES (?, last_insert_rowid(), 10, 0, 'I')",
                {premiere});
    rules::ClasserEquipes(r.db(), no);
    QTest::mouseClick(r.compet()->refresh(), Qt::LeftButton);
    c = r.ws().competition();
    events::cEpreuve &e = c->epreuves().Item(2);
    races::cCourse &cr = e.courses().Item(1);
    return {{Noeud::Competition, c->key()},
            {Noeud::Epreuve, e.key},
            {Noeud::Engagements, e.KeyEngagement()},
            {Noeud::Resultats, cr.resultat().key},
            {Noeud::ResultatsEquipe, cr.resultatEq().key},
            {Noeud::Equipes, c->equipe().key}};
}

} // namespace

void TestWorkspaceWindow::printCommandsRouteTheirCode_data()
{
    QTest::addColumn<Noeud>("noeud");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("portee");
    QTest::addColumn<int>("epreuve"); // the event of the request: 0 none, else its place in the competition
    QTest::addColumn<QString>("etat");
    QTest::addColumn<int>("lignes"); // rows of the design's first data table
    const int course = int(printing::Portee::Course), epreuve = int(printing::Portee::Epreuve),
              compet = int(printing::Portee::Competition);
    QTest::newRow("1 team results, simple") << Noeud::ResultatsEquipe << "ImprimeResultatEqSimple" << QVariantList{}
                                            << 1 << course << 2 << "crptResultat_Eq" << 1;
    QTest::newRow("2 team results, detailed")
        << Noeud::ResultatsEquipe << "ImprimeResultatEqDetail" << QVariantList{} << 2 << course << 2
        << "crptResultat_Eq" << 4; // the team and its four scorers
    QTest::newRow("3 results of the race")
        << Noeud::Resultats << "ImprimeResultatInd" << QVariantList{} << 3 << course << 2 << "crptResultat_Ind" << 4;
    QTest::newRow("4 entries of the event") << Noeud::Engagements << "ImprimeEngagementEp" << QVariantList{} << 4
                                            << epreuve << 2 << "CrptEngagement_Ind" << 4;
    QTest::newRow("5 entries of the competition") << Noeud::Competition << "ImprimeEngagementCompet" << QVariantList{}
                                                  << 5 << compet << 1 << "CrptEngagement_Ind" << 5;
    QTest::newRow("6 results of the competition") << Noeud::Competition << "ImprimeResultatIndCompet"
                                                  << QVariantList{false} << 6 << compet << 2 << "crptResultat_Ind" << 4;
    QTest::newRow("7 results of the event") << Noeud::Epreuve << "ImprimeResultatIndEpreuve" << QVariantList{} << 7
                                            << epreuve << 2 << "crptResultat_Ind" << 4;
    QTest::newRow("8 teams") << Noeud::Equipes << "ImprimeEquipeInd" << QVariantList{} << 8 << compet << 0
                             << "crptEquipe_Ind" << 2;
    QTest::newRow("9 press results") << Noeud::Competition << "ImprimeResultatIndCompet" << QVariantList{true} << 9
                                     << compet << 2 << "crptResultat_Ind" << 4;
    QTest::newRow("14 qualified of the competition")
        << Noeud::Competition << "ImprimeQualifCompet" << QVariantList{} << 14 << compet << 2 << "crptQualif" << 1;
    QTest::newRow("14 qualified of the event")
        << Noeud::Epreuve << "ImprimeQualifEpreuve" << QVariantList{} << 14 << epreuve << 2 << "crptQualif" << 1;
    // No points chosen: the teams are scored, none printed.
    QTest::newRow("21 placing table of the competition")
        << Noeud::Competition << "ImprimerStatPlacingTable" << QVariantList{} << 21 << compet << 2 << "crptStatPT" << 0;
    QTest::newRow("27 foreign and transferred athletes")
        << Noeud::Competition << "ImprimerStatListeMutes" << QVariantList{} << 27 << compet << 0 << "crptStatListeMute"
        << 0;
}

// Each print command asks the object of its node for its code: the
// competition's results go through the first event that has a race, its
// entries through its first event; the request reaches the printed object
// of its code, which prepares its design over the request's rows.
void TestWorkspaceWindow::printCommandsRouteTheirCode()
{
    QFETCH(Noeud, noeud);
    QFETCH(QString, commande);
    QFETCH(QVariantList, args);
    QFETCH(int, code);
    QFETCH(int, portee);
    QFETCH(int, epreuve);
    QFETCH(QString, etat);
    QFETCH(int, lignes);
    Run r;
    const QMap<Noeud, QString> noeuds = competitionToPrint(r);
    printing::cImpression &moteur = *r.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    r.click(noeuds.value(noeud));
    QVERIFY(r.ws().commandes().run(commande, args));
    QCOMPARE(fenetres.ouvertures.size(), 1);
    auto [objet, demande] = fenetres.ouvertures.first();
    QCOMPARE(int(demande.code), code);
    QCOMPARE(int(demande.portee), portee);
    QCOMPARE(demande.noCompetition, r.ws().competition()->NoCompetition());
    QCOMPARE(demande.noEpreuve, epreuve ? r.ws().competition()->epreuves().Item(epreuve).NoEpreuveCompetition() : 0);
    reports::ReportDesign *design = objet->Imprime(moteur, demande);
    QVERIFY2(design, qPrintable(r.ui.messageTexts().join('|')));
    QCOMPARE(design->name(), etat);
    QStringList donnees;
    for (const QString &table : design->tablesRead())
        if (!table.startsWith("tTitre", Qt::CaseInsensitive) && moteur.base().bdd().tableExists(table))
            donnees << table;
    QVERIFY(!donnees.isEmpty());
    QCOMPARE(moteur.base().bdd().scalar(QString("SELECT COUNT(*) FROM %1").arg(donnees.first())).toInt(), lignes);
    moteur.CloseImpression();
    moteur.setFenetres(avant);
}

// The qualified sheet of a race gives its conditions in the order its
// criteria grid shows them: by category, then as a header click sorts them.
void TestWorkspaceWindow::qualifiedSheetFollowsTheCriteriaGrid()
{
    Run r;
    competitionToPrint(r);
    races::cCourse &course = r.ws().competition()->epreuves().Item(2).courses().Item(1);
    r.db().exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) VALUES "
                "(?, 'JU', 'F', 3), (?, 'ES', 'F', 2)",
                {course.NoCourse(), course.NoCourse()});
    const auto conditions = [&r] {
        printing::cImpression &moteur = *r.app->impression();
        printing::FenetresImpression *avant = moteur.fenetres();
        FenetresEnregistrees fenetres;
        moteur.setFenetres(&fenetres);
        QString texte = QStringLiteral("no qualified sheet");
        if (r.ws().commandes().run("ImprimeQualifCourse") && fenetres.ouvertures.size() == 1) {
            auto [objet, demande] = fenetres.ouvertures.first();
            if (objet->Imprime(moteur, demande))
                texte = moteur.base().bdd().scalar("SELECT condqualifInd FROM tImprime1").toString();
            moteur.CloseImpression();
        }
        moteur.setFenetres(avant);
        return texte;
    };
    r.click(course.key);
    auto *grille = r.app->competitionWindow()->currentPage()->findChild<grid::ui::GridView *>("dbgDonnee(18)");
    QVERIFY(grille);
    QCOMPARE(conditions(), QString("ESF->2; JUF->3"));
    // Shift held: sorted on the category, descending.
    const int colonne = grille->gridModel()->column(QStringLiteral("categorie"));
    QHeaderView *entete = grille->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
    QCOMPARE(conditions(), QString("JUF->3; ESF->2"));
}

// In network use, the entries of one event start their bib range from the
// bibs inside this workstation's range, when it is defined and in force;
// those of the whole competition from all its bibs.
void TestWorkspaceWindow::entriesOfTheEventStartFromThisWorkstationsBibs()
{
    Run r;
    competitionWithARace(r);
    events::cEpreuve *e = r.ws().epreuve();
    QVERIFY(e);
    const qint32 no = e->NoEpreuveCompetition();
    for (const int bib : {5, 120, 150, 260})
        r.db().exec("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, Dossard) VALUES (?, ?)", {no, bib});
    r.ws().competition()->param().utilisationReseau = true;
    r.db().exec("INSERT INTO tGestionReseau (NoEpreuveCompetitionInd, Poste, PlageInf, PlageSup) VALUES (?, ?, 100, "
                "199)",
                {no, r.ws().state().nomPoste()});
    e->RefreshParamReseau();
    printing::cImpression &moteur = *r.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    const auto bornes = [&](const char *commande) {
        fenetres.ouvertures.clear();
        if (!r.ws().commandes().run(commande) || fenetres.ouvertures.size() != 1)
            return QString("pas de demande");
        const auto &[objet, demande] = fenetres.ouvertures.first();
        return objet->GetMinDossard(demande).toString() + "->" + objet->GetMaxDossard(demande).toString();
    };
    r.click(e->KeyEngagement());
    // The range not in force: every bib of the event.
    QCOMPARE(bornes("ImprimeEngagementEp"), QString("5->260"));
    e->UsePlageSaisie(true);
    QCOMPARE(bornes("ImprimeEngagementEp"), QString("120->150"));
    r.click(r.ws().competition()->key());
    QCOMPARE(bornes("ImprimeEngagementCompet"), QString("5->260"));
    moteur.setFenetres(avant);
}

void TestWorkspaceWindow::printWithNothingToRouteEndsQuietly_data()
{
    QTest::addColumn<bool>("evenement");
    QTest::addColumn<Noeud>("noeud");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QVariantList>("args");
    QTest::newRow("entries, no event") << false << Noeud::Competition << "ImprimeEngagementCompet" << QVariantList{};
    QTest::newRow("results, no event") << false << Noeud::Competition << "ImprimeResultatIndCompet"
                                       << QVariantList{false};
    QTest::newRow("press, no race") << true << Noeud::Competition << "ImprimeResultatIndCompet" << QVariantList{true};
    QTest::newRow("event results, no race") << true << Noeud::Epreuve << "ImprimeResultatIndEpreuve" << QVariantList{};
    QTest::newRow("podiums, no race") << true << Noeud::Competition << "ImprimerPodiumCompet" << QVariantList{};
    QTest::newRow("placing table, no event")
        << false << Noeud::Competition << "ImprimerStatPlacingTable" << QVariantList{};
    QTest::newRow("placing table, no race")
        << true << Noeud::Competition << "ImprimerStatPlacingTable" << QVariantList{};
}

// A competition without event or race, an event without race: the request
// has no object to take it; it ends there, no options dialog, no message.
void TestWorkspaceWindow::printWithNothingToRouteEndsQuietly()
{
    QFETCH(bool, evenement);
    QFETCH(Noeud, noeud);
    QFETCH(QString, commande);
    QFETCH(QVariantList, args);
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    if (evenement)
        r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.click(noeud == Noeud::Competition ? key : r.ws().competition()->epreuves().Item(1).key);
    printing::cImpression &moteur = *r.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    r.ui.messages.clear();
    QVERIFY(r.ws().commandes().run(commande, args));
    QVERIFY(fenetres.ouvertures.isEmpty());
    QCOMPARE(r.ui.messageTexts(), QStringList());
    moteur.setFenetres(avant);
}

void TestWorkspaceWindow::emptyPrintSaysSoBeforeAnyWait_data()
{
    QTest::addColumn<QString>("commande");
    QTest::newRow("13 jury") << "DemandeImpressionJury";
    QTest::newRow("25 records") << "ImprimerRecordCompet";
    QTest::newRow("8 teams") << "ImprimeEquipeInd";
    QTest::newRow("15 entries per event") << "ImprimerStatNbEngageEpreuve";
    QTest::newRow("23 qualifiables") << "ImprimerStatQualifiable";
}

// A print with nothing in it says so and nothing more: no wait message, no
// wait pointer before or after the box.
void TestWorkspaceWindow::emptyPrintSaysSoBeforeAnyWait()
{
    QFETCH(QString, commande);
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    r.db().exec("DELETE FROM tEquipe");
    r.click(r.ws().competition()->key());
    printing::cImpression &moteur = *r.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    QVERIFY(r.ws().commandes().run(commande));
    QCOMPARE(fenetres.ouvertures.size(), 1);
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    r.ui.progressValues.clear();
    auto [objet, demande] = fenetres.ouvertures.first();
    QVERIFY(!objet->Imprime(moteur, demande));
    QCOMPARE(r.ui.messageTexts(), QStringList{"Aucune donnée à imprimer !"});
    QCOMPARE(r.ui.statusTexts, (QList<QPair<QString, QString>>{}));
    QCOMPARE(r.ui.pointer, Pointer::Default);
    moteur.setFenetres(avant);
}

void TestWorkspaceWindow::lapDetailsFromTheRaceNode_data()
{
    QTest::addColumn<bool>("duree");
    QTest::newRow("a race over a fixed duration") << true;
    QTest::newRow("a race over a distance") << false;
}

// "Imprimer détail..." of the race selected on its node, no results node
// opened since the competition was loaded: the print of its lap details
// opens, or, for a race without laps, the user is told there is nothing.
void TestWorkspaceWindow::lapDetailsFromTheRaceNode()
{
    QFETCH(bool, duree);
    Run r;
    const QMap<Noeud, QString> noeuds = competitionToPrint(r);
    const QString course = r.ws().state().tree().parentKey(noeuds.value(Noeud::Resultats));
    if (duree) {
        r.db().exec("UPDATE tCourse SET epreuveduree = -1, duree = 10000, distancedepart = 400, distancetour = 1000");
        QTest::mouseClick(r.compet()->refresh(), Qt::LeftButton);
    }
    r.click(course);
    QVERIFY(!r.ws().resultat());
    printing::cImpression &moteur = *r.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    r.ui.messages.clear();
    QVERIFY(r.ws().commandes().run("ImprimeDetailResultat"));
    if (duree) {
        QCOMPARE(fenetres.ouvertures.size(), 1);
        const printing::PrintRequest &d = fenetres.ouvertures.first().second;
        QCOMPARE(d.code, printing::TypeImpression::DetailCourse);
        QCOMPARE(d.noCourse, r.ws().course()->NoCourse());
        QCOMPARE(r.ui.messageTexts(), QStringList());
    } else {
        QVERIFY(fenetres.ouvertures.isEmpty());
        QCOMPARE(r.ui.messageTexts(), QStringList{"Aucune donnée à imprimer !"});
    }
    moteur.setFenetres(avant);
}

// Where the competition's race prints go: the qualified to the first race of
// the last event that has one, the placing table and the podiums to the first
// race of the first event that has one, the entries to the first event, the
// results to the first race's results; a team results code is no
// competition print.
void TestWorkspaceWindow::competitionRacePrintsRoute()
{
    using printing::Portee;
    using T = printing::TypeImpression;
    Run r;
    const QMap<Noeud, QString> noeuds = competitionToPrint(r);
    const QString key = noeuds.value(Noeud::Competition);
    r.click(key);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    r.click(key);
    competition::cCompetition *c = r.ws().competition();
    QCOMPARE(c->epreuves().Count(), 3);
    const auto premiereCourse = [c](int epreuve) {
        return c->epreuves().Item(epreuve).courses().items().front()->NoCourse();
    };
    const shell::CommandesImpression &commandes = r.app->commandesImpression();
    const auto demandes = [&commandes](T code) {
        return commandes.demandes(code, Portee::Competition).value_or(std::vector<printing::PrintRequest>{});
    };
    // The sheet covers the whole competition: the last event that has a
    // race asks once (each request taking the dialog from the one before,
    // the last one is printed).
    const std::vector<printing::PrintRequest> qualifies = demandes(T::Qualifies);
    QCOMPARE(qualifies.size(), size_t(1));
    QCOMPARE(qualifies[0].noCourse, premiereCourse(3));
    QCOMPARE(qualifies[0].portee, Portee::Competition);
    for (T code : {T::PlacingTable, T::Podiums, T::ResultatIndCompetition, T::ResultatPresse}) {
        const std::vector<printing::PrintRequest> liste = demandes(code);
        QCOMPARE(liste.size(), size_t(1));
        QCOMPARE(liste[0].noCourse, premiereCourse(2));
        QCOMPARE(liste[0].portee, Portee::Competition);
        QCOMPARE(liste[0].classe, code == T::ResultatIndCompetition || code == T::ResultatPresse
                                      ? printing::ClasseImprimable::cResultatInd
                                      : printing::ClasseImprimable::cCourseInd);
    }
    QCOMPARE(demandes(T::PlacingTable)[0].cadre, printing::CadreImpression::PlacingTable);
    const std::vector<printing::PrintRequest> engages = demandes(T::EngagementCompetition);
    QCOMPARE(engages.size(), size_t(1));
    QCOMPARE(engages[0].noEpreuve, c->epreuves().Item(1).NoEpreuveCompetition());
    QVERIFY(!commandes.demandes(T::ResultatEqSimple, Portee::Competition));
}

// "Tester l'unicité des dossards" of the competition: every bib met again,
// with its event.
void TestWorkspaceWindow::duplicateBibsOfTheCompetition()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.click(key);
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    const QList<QVariantMap> epreuves =
        r.db().rows("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd ORDER BY noepreuvecompetition");
    QCOMPARE(epreuves.size(), 2);
    const QVariant a = epreuves[0].value("noepreuvecompetition");
    const QVariant b = epreuves[1].value("noepreuvecompetition");
    r.db().exec("UPDATE tEpreuveCompetitionInd SET nomepreuve = CASE WHEN noepreuvecompetition = ? THEN 'A' ELSE 'B' "
                "END",
                {a});
    for (const auto &[epreuve, dossard] : QList<std::pair<QVariant, QVariant>>{
             {a, 12}, {b, 12}, {b, 40}, {b, 40}, {a, 0}, {b, 0}, {a, QVariant()}, {b, QVariant()}, {a, 7}})
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, ?)",
                    {epreuve, dossard});
    r.click(key);
    r.ui.messages.clear();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm10(1)");
    QCOMPARE(r.ui.messageTexts(), QStringList{"dossard non unique : (B)12, (B)40"});
}

namespace
{

// "Aperçu" in the print dialog: the pages the viewer shows, as text.
QStringList apercu(Run &r)
{
    printing::DialogueImpression *d = r.app->fenetresImpression()->dialogue();
    if (!d || !d->isVisible())
        return {};
    QCoreApplication::processEvents();
    QTest::mouseClick(d->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    printing::FenetreEtat *etat = r.app->fenetresImpression()->visualiseur();
    if (!etat || !etat->pages())
        return {};
    QStringList textes;
    for (int p = 0; p < etat->pages()->pageCount(); ++p)
        textes += etat->pages()->texts(p);
    return textes;
}

} // namespace

// "Liste des étrangers et mutés" from the competition's popup, through the
// print dialog, to the preview.
void TestWorkspaceWindow::foreignListFromThePopupToThePreview()
{
    Run r;
    const QMap<Noeud, QString> noeuds = competitionToPrint(r);
    r.db().exec("UPDATE tAthlete SET nolicence = '321654', codeetranger = 4, nationalite = 'BEL' WHERE nom = "
                "'COUREUR2'");
    r.click(noeuds.value(Noeud::Competition));
    r.ui.messages.clear();
    r.choose(r.rightClick(noeuds.value(Noeud::Competition)), "mnuTvwCompetition_sm13(9)");
    const QStringList textes = apercu(r);
    QVERIFY2(textes.contains("Etrangers mutés"), qPrintable(textes.join('|')));
    QVERIFY(textes.contains("COUREUR2 Jo (BEL)"));
    QVERIFY(textes.contains("321654"));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// The entries print of an event, asked for labels: the label formats of the
// database are listed from the first opening of the dialog, none chosen.
void TestWorkspaceWindow::entriesLabelsListTheStoredFormats()
{
    Run r;
    const QMap<Noeud, QString> noeuds = competitionToPrint(r);
    r.click(noeuds.value(Noeud::Engagements));
    r.choose(r.rightClick(noeuds.value(Noeud::Engagements)), "mnuTvwEngagementInd_sm1(1)");
    printing::DialogueImpression *d = r.app->fenetresImpression()->dialogue();
    QVERIFY(d && d->isVisible());
    d->findChild<QCheckBox *>("chkEngagSpecif(3)")->click();
    auto *formats = d->findChild<QComboBox *>("cboFormatEtiq");
    QVERIFY(formats && formats->isVisible());
    const int stored = r.count("SELECT count(*) FROM tFormatEtiquette");
    QVERIFY(stored > 0);
    QCOMPARE(formats->count(), stored);
    QCOMPARE(formats->currentIndex(), -1);
}

// "Classement aux points..." of a race: the points typed in the dialog's
// list are saved and score the teams in the preview.
void TestWorkspaceWindow::placingTablePointsEditedThenPreviewed()
{
    Run r;
    const QMap<Noeud, QString> noeuds = competitionToPrint(r);
    const QString course = r.ws().state().tree().parentKey(noeuds.value(Noeud::Resultats));
    r.click(course);
    // On an 800x600 screen the dialog opens whole, its placing-table frame
    // included, after a print whose frame was smaller.
    r.window().showNormal();
    r.window().setGeometry(r.window().screen()->availableGeometry());
    r.choose(r.rightClick(course), "mnuTvwCourse_sm11(1)");
    printing::DialogueImpression *d = r.app->fenetresImpression()->dialogue();
    QVERIFY(d && d->isVisible());
    QApplication::processEvents();
    QVERIFY2(d->screen()->availableGeometry().contains(d->geometry()),
             qPrintable(QString("%1,%2 %3x%4").arg(d->x()).arg(d->y()).arg(d->width()).arg(d->height())));
    auto *liste = d->findChild<QTreeWidget *>("lvwPT");
    QVERIFY(liste && liste->isVisible());
    QPushButton *ajouter = d->findChild<QPushButton *>("cmdActionPT(0)");
    while (liste->topLevelItemCount() < 3)
        QTest::mouseClick(ajouter, Qt::LeftButton);
    // Typed over the first two places.
    for (const auto &[ligne, points] : QList<std::pair<int, QString>>{{0, "10"}, {1, "8"}}) {
        QTreeWidgetItem *item = liste->topLevelItem(ligne);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(item).center());
        auto *editeur = liste->findChild<QLineEdit *>();
        QVERIFY(editeur && editeur->isVisible());
        QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editeur, points);
        QTest::keyClick(editeur, Qt::Key_Return);
        // The list's delegate hands the value over on the next turn of the loop.
        QTRY_COMPARE(liste->topLevelItem(ligne)->text(0), points);
    }
    QCOMPARE(liste->topLevelItem(0)->text(0), QString("10"));
    const QStringList textes = apercu(r);
    QVERIFY2(textes.contains("Classement par points et par équipes - Cross court"), qPrintable(textes.join('|')));
    QVERIFY(textes.contains("AC Lyon"));
    const QString detail = QString("10(1), 8(2), %1(3)").arg(liste->topLevelItem(2)->text(0));
    QVERIFY2(textes.contains(detail), qPrintable(textes.join('|')));
    QCOMPARE(r.app->context().settings.GetPointsPlacingTable().value("1P"), 10);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

void TestWorkspaceWindow::racePageOfficialEventAndAuthorisedCategories()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    // A road race: its races may be codified official events.
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 3");
    r.ws().competition()->param().noTypeCompetition = 3;
    r.db().exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, OrdreTri, Distance, Modifiable, CodeFamille) VALUES "
                "('901', '10 km route', 'C', 10000, 0, 'Mo'), ('902', 'Heure route', 'D', 10000, -1, 'Mo'), "
                "('903', 'Route libre', 'C', NULL, 0, 'Fo')");
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    const QString race = r.ws().state().tree().selected();
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    QWidget *page = raceShownAgain(r, race);
    QVERIFY(page && page->objectName() == "fraPropriete(7)");
    auto *codifiee = page->findChild<QCheckBox *>("chkModifiable");
    auto *code = page->findChild<QComboBox *>("cboCodeAppel");
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    auto *distance = page->findChild<QLineEdit *>("txtDistanceCourse");
    auto *duree = page->findChild<QLineEdit *>("txtDuree");
    auto *epreuveDuree = page->findChild<QCheckBox *>("chkEpreuveDuree");
    auto *controle = page->findChild<QCheckBox *>("chkControleCateg");
    auto *vue = page->findChild<QTreeWidget *>("lvwCategorieAut");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCourse(0)");
    QVERIFY(codifiee && code && nom && distance && duree && epreuveDuree && controle && vue && enregistrer);
    // A new road race is a codified one, its official event still to choose.
    QVERIFY(codifiee->isVisibleTo(page) && codifiee->isChecked());
    QVERIFY(!vue->isVisibleTo(page));
    QCOMPARE(code->currentIndex(), -1);
    // Unticked, the race keeps no official event; ticked again without one,
    // it takes the first of the list (the lowest code), applied at once.
    code->setCurrentIndex(code->findText("Heure route"));
    tick(codifiee);
    QVERIFY(!code->isVisibleTo(page));
    QCOMPARE(code->currentIndex(), -1);
    tick(codifiee);
    QVERIFY(code->isVisibleTo(page));
    QCOMPARE(code->currentText(), QString("10 km route"));
    QVERIFY(!epreuveDuree->isChecked());
    QCOMPARE(distance->text(), QString("10000"));
    // Each official event: its defaults fill the page, its lock hides the
    // name and holds a fixed distance.
    struct Cas {
        const char *epreuve;
        bool duree;
        QString distance;
        QString dureeTexte;
        bool nomVisible;
        bool distanceLibre;
    };
    const QList<Cas> cas = {
        {"Heure route", true, "", "1h00'00''", true, false},
        {"10 km route", false, "10000", "", false, false},
        {"Route libre", false, "", "", false, true},
        {"10 km route", false, "10000", "", false, false},
    };
    for (const Cas &c : cas) {
        code->setCurrentIndex(code->findText(c.epreuve));
        QCOMPARE(epreuveDuree->isChecked(), c.duree);
        QCOMPARE(distance->text(), c.distance);
        QCOMPARE(duree->text(), c.dureeTexte);
        QCOMPARE(nom->isVisibleTo(page), c.nomVisible);
        QCOMPARE(distance->isEnabled(), c.distanceLibre);
        QCOMPARE(duree->isEnabled(), c.distanceLibre);
    }
    QVERIFY(enregistrer->isVisibleTo(page));

    // The authorised categories, shown with their control.
    tick(controle);
    QVERIFY(vue->isVisibleTo(page));
    QVERIFY(categorieAut(page, "SE") && categorieAut(page, "JU") && categorieAut(page, "TC"));
    categorieAut(page, "JU")->setCheckState(0, Qt::Checked);
    categorieAut(page, "SE")->setCheckState(0, Qt::Checked);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!enregistrer->isVisibleTo(page), qPrintable(r.ui.messageTexts().join('|')));
    const QVariantMap row =
        r.db()
            .rows("SELECT NomCourse, Modifiable, CodeAppel, DistanceCourse, ControleCateg, CategorieAut "
                  "FROM tCourse WHERE NoCourse = ?",
                  {no})
            .first();
    QCOMPARE(row["nomcourse"].toString(), QString("10 km route"));
    QCOMPARE(row["modifiable"].toInt(), 0);
    QCOMPARE(row["codeappel"].toString(), QString("901"));
    QCOMPARE(row["distancecourse"].toInt(), 10000);
    QCOMPARE(row["controlecateg"].toInt(), -1);
    QCOMPARE(row["categorieaut"].toString(), QString("JU\x05SE\x05"));

    // Shown again: the race's official event, its lock and its ticks.
    page = raceShownAgain(r, race);
    QVERIFY(codifiee->isChecked() && code->isVisibleTo(page));
    QCOMPARE(code->currentText(), QString("10 km route"));
    QVERIFY(!nom->isVisibleTo(page));
    QVERIFY(!distance->isEnabled());
    QCOMPARE(distance->text(), QString("10000"));
    QVERIFY(vue->isVisibleTo(page));
    QCOMPARE(categorieAut(page, "JU")->checkState(0), Qt::Checked);
    QCOMPARE(categorieAut(page, "SE")->checkState(0), Qt::Checked);
    QCOMPARE(categorieAut(page, "CA")->checkState(0), Qt::Unchecked);
    QVERIFY(!enregistrer->isVisibleTo(page));

    // An unticked "épreuve codifiée" stores no official code and frees the
    // name; it brings the reference team criteria (none here: no ticks).
    tick(codifiee);
    QVERIFY(!code->isVisibleTo(page));
    QVERIFY(nom->isVisibleTo(page) && nom->text().isEmpty() && distance->isEnabled());
    QCOMPARE(categorieAut(page, "JU")->checkState(0), Qt::Unchecked);
    // All categories: every other item ticked with it, "TC" alone saved.
    categorieAut(page, "TC")->setCheckState(0, Qt::Checked);
    QCOMPARE(categorieAut(page, "CA")->checkState(0), Qt::Checked);
    categorieAut(page, "CA")->setCheckState(0, Qt::Unchecked);
    QCOMPARE(categorieAut(page, "CA")->checkState(0), Qt::Checked);
    QTest::keyClicks(nom, "Course libre");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!enregistrer->isVisibleTo(page), qPrintable(r.ui.messageTexts().join('|')));
    const QVariantMap libre =
        r.db()
            .rows("SELECT NomCourse, Modifiable, CodeAppel, CategorieAut FROM tCourse WHERE NoCourse = ?", {no})
            .first();
    QCOMPARE(libre["nomcourse"].toString(), QString("Course libre"));
    QCOMPARE(libre["modifiable"].toInt(), -1);
    QVERIFY(libre["codeappel"].isNull());
    QCOMPARE(libre["categorieaut"].toString(), QString("TC\x05"));
}

// An official event whose code begins with a zero ("061") is the one the
// page applies and locks, chosen and saved as on the race shown again.
void TestWorkspaceWindow::racePageOfficialEventWithALeadingZero()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 3");
    r.ws().competition()->param().noTypeCompetition = 3;
    r.db().exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, OrdreTri, Distance, Modifiable, CodeFamille) VALUES "
                "('061', 'Semi piste', 'C', 7000, 0, 'Mo'), ('902', 'Heure route', 'D', 10000, -1, 'Mo')");
    r.choose(r.rightClick(r.ws().competition()->key()), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    const QString race = r.ws().state().tree().selected();
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    QWidget *page = raceShownAgain(r, race);
    auto *code = page->findChild<QComboBox *>("cboCodeAppel");
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    auto *distance = page->findChild<QLineEdit *>("txtDistanceCourse");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCourse(0)");
    QVERIFY(code && nom && distance && enregistrer);
    QVERIFY(code->isVisibleTo(page));
    code->setFocus();
    QTest::keyClicks(code, "Semi");
    QCOMPARE(code->currentText(), QString("Semi piste"));
    // Its distance, its lock: no free name, no other distance.
    QCOMPARE(distance->text(), QString("7000"));
    QVERIFY(!nom->isVisibleTo(page));
    QVERIFY(!distance->isEnabled());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!enregistrer->isVisibleTo(page), qPrintable(r.ui.messageTexts().join('|')));
    const QVariantMap row =
        r.db().rows("SELECT NomCourse, CodeAppel, DistanceCourse FROM tCourse WHERE NoCourse = ?", {no}).first();
    QCOMPARE(row["codeappel"].toString(), QString("061"));
    QCOMPARE(row["nomcourse"].toString(), QString("Semi piste"));
    QCOMPARE(row["distancecourse"].toInt(), 7000);
    // Shown again: still locked.
    page = raceShownAgain(r, race);
    QCOMPARE(code->currentText(), QString("Semi piste"));
    QVERIFY(!nom->isVisibleTo(page));
    QVERIFY(!distance->isEnabled());
    QCOMPARE(distance->text(), QString("7000"));
    QVERIFY(!enregistrer->isVisibleTo(page));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

void TestWorkspaceWindow::racePageCrossType()
{
    Run r;
    const QString race = competitionWithARace(r);
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 1");
    r.ws().competition()->param().noTypeCompetition = 1;
    // Only juniors have criteria that tell the cross types apart.
    r.db().exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, typecross, classementpt) "
                "VALUES ('ju', 'M', '1', '0', 'CC', 'P'), ('SE', 'M', '1', '0', '', 'P')");
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    QWidget *page = raceShownAgain(r, race);
    auto *typeCross = page->findChild<QComboBox *>("cboTypeCross");
    auto *categorie = page->findChild<QComboBox *>("cboCategorie");
    QVERIFY(typeCross && categorie);
    QVERIFY(!page->findChild<QCheckBox *>("chkModifiable")->isVisibleTo(page));
    QVERIFY(page->findChild<QCheckBox *>("chkEpAdapteJeune")->isVisibleTo(page));
    const QList<std::pair<QString, bool>> cas = {{"SE", false}, {"JU", true}, {"", false}, {"JU", true}};
    for (const auto &[categ, visible] : cas) {
        categorie->setCurrentText(categ);
        QCOMPARE(typeCross->isVisibleTo(page), visible);
    }
    typeCross->setCurrentIndex(typeCross->findText("Cross Long"));
    QTest::keyClicks(page->findChild<QLineEdit *>("txtNomCourse"), "Cross juniors");
    QTest::keyClicks(page->findChild<QLineEdit *>("txtDistanceCourse"), "6000");
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCourse(0)"), Qt::LeftButton);
    QCOMPARE(r.db().scalar("SELECT TypeCross FROM tCourse WHERE NoCourse = ?", {no}).toString(), QString("CL"));
    page = raceShownAgain(r, race);
    QVERIFY(typeCross->isVisibleTo(page));
    QCOMPARE(typeCross->currentText(), QString("Cross Long"));

    // Hidden, the cross type is not kept.
    categorie->setCurrentText("SE");
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCourse(0)"), Qt::LeftButton);
    QVERIFY(r.db().scalar("SELECT TypeCross FROM tCourse WHERE NoCourse = ?", {no}).isNull());
}

void TestWorkspaceWindow::racePageAppliesTheReferenceTeamCriteria()
{
    Run r;
    const QString race = competitionWithARace(r);
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 1");
    r.ws().competition()->param().noTypeCompetition = 1;
    const QString niveau = r.ws().competition()->param().niveauCompet;
    r.db().exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, typecross, classementpt, "
                "nbathleteind, nbathleteeq, nbhind, nbfind, categorieaut) VALUES "
                "('JU', 'M', '1', ?, 'CL', 'T', 6, 4, -1, NULL, 'JU' || char(5) || 'ES' || char(5)), "
                "('JU', 'M', '1', ?, 'CC', 'P', 5, 3, 2, -1, 'TC' || char(5))",
                {niveau, niveau});
    QWidget *page = raceShownAgain(r, race);
    auto *categorie = page->findChild<QComboBox *>("cboCategorie");
    auto *sexe = page->findChild<QComboBox *>("cboSexe");
    auto *typeCross = page->findChild<QComboBox *>("cboTypeCross");
    auto *composant = page->findChild<QLineEdit *>("txtNbAthleteInd");
    auto *comptant = page->findChild<QLineEdit *>("txtNbAthleteEq");
    auto *hommes = page->findChild<QLineEdit *>("txtNbHInd");
    auto *temps = page->findChild<QRadioButton *>("optClassementPT(1)");
    QVERIFY(categorie && sexe && typeCross && composant && comptant && hommes && temps);
    categorie->setCurrentText("JU");
    sexe->setCurrentText("M");
    struct Cas {
        const char *typeCross;
        QString composant, comptant, hommes;
        bool auTemps;
        const char *coche, *nonCoche;
    };
    const QList<Cas> cas = {
        {"Cross Long", "6", "4", "", true, "ES", "CA"},
        {"Cross Court", "5", "3", "2", false, "CA", "ZZ"},
    };
    for (const Cas &c : cas) {
        typeCross->setCurrentIndex(typeCross->findText(c.typeCross));
        QCOMPARE(composant->text(), c.composant);
        QCOMPARE(comptant->text(), c.comptant);
        QCOMPARE(hommes->text(), c.hommes);
        QCOMPARE(temps->isChecked(), c.auTemps);
        QCOMPARE(categorieAut(page, c.coche)->checkState(0), Qt::Checked);
        if (QTreeWidgetItem *item = categorieAut(page, c.nonCoche))
            QCOMPARE(item->checkState(0), Qt::Unchecked);
    }
    // No reference row for women: no criteria, nothing ticked.
    sexe->setCurrentText("F");
    QVERIFY(composant->text().isEmpty() && !temps->isChecked());
    QCOMPARE(categorieAut(page, "TC")->checkState(0), Qt::Unchecked);
}

namespace
{

// Types a value into the grid's current cell and presses Enter.
void typeCell(grid::ui::GridView *grille, const QString &text)
{
    QTest::keyClick(grille, text.at(0).toLatin1());
    QLineEdit *editor = grille->cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

// The criteria grid's category and condition unit are picked from their
// typing-help lists (F3), as in the other grids of the workspace.
void TestWorkspaceWindow::racePageCriteriaTypingHelp_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("lines"); // lines the list must hold
    QTest::addColumn<int>("count");         // its number of lines, -1: any
    QTest::addColumn<QString>("pick");
    QTest::newRow("condition unit") << "uniteconditionq" << QStringList{"", "Premier(s)", "%"} << 3 << "%";
    QTest::newRow("category") << "categorie" << QStringList{"SE", "CA", "BE"} << -1 << "CA";
}

void TestWorkspaceWindow::racePageCriteriaTypingHelp()
{
    QFETCH(QString, field);
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    QFETCH(QString, pick);
    Run r;
    const QString race = competitionWithARace(r);
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    QWidget *page = raceShownAgain(r, race);
    auto *grille = page->findChild<grid::ui::GridView *>("dbgDonnee(18)");
    auto *nouveau = page->findChild<QPushButton *>("cmdActionQualifCourse(0)");
    QVERIFY(grille && nouveau);
    QTest::mouseClick(nouveau, Qt::LeftButton);
    grille->setFocus();
    grille->setCurrentCell(0, grille->gridModel()->column(field));
    QTest::keyClick(grille, Qt::Key_F3);
    auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    QStringList shown;
    for (int i = 0; i < liste->count(); ++i)
        shown << liste->itemText(i);
    if (count >= 0)
        QCOMPARE(shown.size(), count);
    for (const QString &line : lines)
        QVERIFY2(shown.contains(line), qPrintable(shown.join('|')));
    liste->setCurrentRow(int(shown.indexOf(pick)));
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QVERIFY(grille->leaveRow());
    QCOMPARE(r.db().scalar(QString("SELECT %1 FROM tQualifCourse WHERE NoCourse = ?").arg(field), {no}).toString(),
             pick);
}

// A header click on the race's criteria reads them again in that order from
// the first one, whichever was current.
void TestWorkspaceWindow::racePageCriteriaSortShowsTheFirstRow()
{
    Run r;
    const QString race = competitionWithARace(r);
    QWidget *page = raceShownAgain(r, race);
    auto *grille = page->findChild<grid::ui::GridView *>("dbgDonnee(18)");
    auto *nouveau = page->findChild<QPushButton *>("cmdActionQualifCourse(0)");
    QVERIFY(grille && nouveau);
    for (const char *categorie : {"se", "ca", "be"}) {
        QTest::mouseClick(nouveau, Qt::LeftButton);
        grille->setFocus();
        grille->setCurrentCell(grille->currentRow(), grille->gridModel()->column("categorie"));
        typeCell(grille, categorie);
        QVERIFY(grille->leaveRow());
    }
    grid::GridModel *m = grille->gridModel();
    QCOMPARE(m->rowCount(), 3);
    grille->setCurrentCell(1, m->column("categorie"));
    QHeaderView *entete = grille->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(m->column("categorie")) + 5, entete->height() / 2));
    QStringList ordre;
    for (int row = 0; row < m->rowCount(); ++row)
        ordre << m->value(row, QStringLiteral("categorie")).toString();
    QCOMPARE(ordre, (QStringList{"BE", "CA", "SE"}));
    QCOMPARE(grille->currentRow(), 0);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

void TestWorkspaceWindow::racePageQualificationCriteria()
{
    Run r;
    const QString race = competitionWithARace(r);
    r.db().exec("UPDATE tCompetition SET NoTypeCompet = 1, NiveauCompet = '1'");
    r.ws().competition()->param().noTypeCompetition = 1;
    r.ws().competition()->param().niveauCompet = "1";
    const qint32 no = r.count("SELECT NoCourse FROM tCourse");
    QWidget *page = raceShownAgain(r, race);
    auto *grille = page->findChild<grid::ui::GridView *>("dbgDonnee(18)");
    auto *nouveau = page->findChild<QPushButton *>("cmdActionQualifCourse(0)");
    auto *importer = page->findChild<QPushButton *>("cmdActionQualifCourse(1)");
    auto *nbQEq = page->findChild<QLineEdit *>("txtNbQEq");
    auto *label = page->findChild<QLabel *>("lblNbEquipeQualif");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCourse(0)");
    QVERIFY(grille && nouveau && importer && nbQEq && label && enregistrer);
    auto model = [&] { return grille->gridModel(); };
    auto mode0 = [&] {
        return grille->isVisibleTo(page) && !grille->isLocked() && model() && nouveau->isEnabled() &&
               importer->isEnabled() && label->isEnabled();
    };
    QVERIFY(mode0());
    QCOMPARE(model()->rowCount(), 0);

    // "Nouveau": a criterion of the race stored at once, its Ekiden key Null.
    QTest::mouseClick(nouveau, Qt::LeftButton);
    QCOMPARE(r.count("SELECT count(*) FROM tQualifCourse WHERE NoCourse = ? AND NoEpreuveCompetition IS NULL", {no}),
             1);
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(grille->currentField(), QString("categorie"));
    typeCell(grille, "se");
    grille->setCurrentCell(0, model()->column("nbathleteqind"));
    typeCell(grille, "12");
    grille->setCurrentCell(0, model()->column("perfmin"));
    typeCell(grille, "1530");
    grille->setCurrentCell(0, model()->column("uniteconditionq"));
    typeCell(grille, "Premier(s)");
    QVERIFY(grille->leaveRow());
    // Letters in a number and a performance that is none are refused, the
    // row kept as written.
    const QList<std::pair<const char *, const char *>> refus = {{"conditionq", "dix"}, {"perfmin", "1h"}};
    const QStringList messages = {"Valeur incorrecte.", "Format de performance non valide"};
    for (qsizetype i = 0; i < refus.size(); ++i) {
        grille->setCurrentCell(0, model()->column(refus[i].first));
        typeCell(grille, refus[i].second);
        QVERIFY(r.ui.messageTexts().last().startsWith(messages[i]));
        QTest::keyClick(grille->cellEditor(), Qt::Key_Escape);
    }
    QVERIFY(grille->leaveRow());
    const QVariantMap ligne = r.db().rows("SELECT * FROM tQualifCourse WHERE NoCourse = ?", {no}).value(0);
    QCOMPARE(ligne["categorie"].toString(), QString("SE"));
    QCOMPARE(ligne["nbathleteqind"].toInt(), 12);
    QCOMPARE(ligne["perfminn"].toInt(), 1530);
    QVERIFY(ligne["perfmin"].toString().contains("15'30"));
    QCOMPARE(ligne["uniteconditionq"].toString(), QString("Premier(s)"));
    QVERIFY(ligne["conditionq"].isNull() && ligne["noepreuvecompetition"].isNull());

    // A second one; "Supprimer..." on the first, without a question.
    QTest::mouseClick(nouveau, Qt::LeftButton);
    QCOMPARE(model()->rowCount(), 2);
    const int premiere = model()->rowOfKey(ligne["noqualifcourse"]);
    grille->setCurrentCell(premiere, 0);
    grille->selectRow(premiere);
    QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, grille->visualRect(model()->index(premiere, 0)).center());
    QApplication::sendEvent(grille->viewport(), &clicDroit);
    QMenu *menu = r.app->popups().menu("mnuSaisieQualifCourse");
    QVERIFY(menu && menu->isVisible());
    r.choose(menu, "mnuSaisieQualifCourse_sm1(0)");
    QCOMPARE(r.count("SELECT count(*) FROM tQualifCourse WHERE NoCourse = ?", {no}), 1);
    QCOMPARE(r.count("SELECT count(*) FROM tQualifCourse WHERE NoQualifCourse = ?", {ligne["noqualifcourse"]}), 0);
    QCOMPARE(model()->rowCount(), 1);

    // A parameter that selects the criteria changed: they are hidden, the
    // buttons and the count locked; shown again, the race's own come back.
    nbQEq->setText("4");
    auto *sexe = page->findChild<QComboBox *>("cboSexe");
    auto *categorie = page->findChild<QComboBox *>("cboCategorie");
    sexe->setCurrentText("M");
    QVERIFY(!grille->isVisibleTo(page) && grille->isLocked() && !model());
    QVERIFY(!nouveau->isEnabled() && !importer->isEnabled() && !label->isEnabled());
    QVERIFY(nbQEq->text().isEmpty());
    QVERIFY(enregistrer->isVisibleTo(page));
    page = raceShownAgain(r, race);
    QVERIFY(mode0());
    QCOMPARE(model()->rowCount(), 1);

    // Saved in that mode: the race's criteria go.
    categorie->setCurrentText("SE");
    sexe->setCurrentText("M");
    QVERIFY(!model());
    QTest::keyClicks(page->findChild<QLineEdit *>("txtNomCourse"), "Cross seniors");
    QTest::keyClicks(page->findChild<QLineEdit *>("txtDistanceCourse"), "9000");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!enregistrer->isVisibleTo(page), qPrintable(r.ui.messageTexts().join('|')));
    QCOMPARE(r.count("SELECT count(*) FROM tQualifCourse WHERE NoCourse = ?", {no}), 0);
    QVERIFY(mode0());
    QCOMPARE(model()->rowCount(), 0);

    // "Importer critères qualification": the rules' criteria grouped with
    // the race's category and sex, and their number of qualified teams.
    r.db().exec("INSERT INTO tClassementQualif (notypecompet, codeappel, categorie, sexe, niveaucompet, typecross, "
                "codecommun, nbathleteqind, perfmin, perfminn, nbqeq, conditionq, uniteconditionq) VALUES "
                "('1', NULL, 'SE', 'M', '1', '', 7, 10, NULL, 99999999, 3, 20, 'Premier(s)'), "
                "('1', NULL, 'VE', 'M', '1', '', 7, 5, NULL, 99999999, 3, 10, '%'), "
                "('1', NULL, 'SE', 'F', '1', '', 8, 6, NULL, 99999999, 2, 10, '%')");
    QTest::mouseClick(importer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT count(*) FROM tQualifCourse WHERE NoCourse = ? AND NoEpreuveCompetition IS NULL", {no}),
             2);
    QCOMPARE(r.count("SELECT NbQEq FROM tCourse WHERE NoCourse = ?", {no}), 3);
    QCOMPARE(nbQEq->text(), QString("3"));
    QVERIFY(mode0());
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(model()->value(0, "categorie").toString(), QString("SE"));
    QCOMPARE(model()->value(1, "categorie").toString(), QString("VE"));
}

void TestWorkspaceWindow::rangeCommandsWorkOnTheSelectedLine()
{
    Run r;
    competitionWithARace(r);
    const QString key = r.ws().competition()->key();
    const QString event = r.ws().epreuve()->key;
    const qint32 no = r.db().scalar("SELECT NoEpreuveCompetition FROM tEpreuveCompetitionInd").toInt();
    const qint32 course = r.db().scalar("SELECT NoCourse FROM tCourse").toInt();
    const QString poste = r.ws().state().nomPoste();
    r.ws().competition()->param().utilisationReseau = true;
    r.db().exec("INSERT INTO tGestionReseau (NoEpreuveCompetitionInd, Poste, PlageInf, PlageSup) VALUES (?, ?, 1, 50)",
                {no, poste});
    const qint32 bib = r.db().scalar("SELECT last_insert_rowid()").toInt();
    const QString resultat = "INSERT INTO tGestionReseau (NoCourse, Poste, NoPlageResultat, PlageResultatCloture) "
                             "VALUES (?, ?, ?, 0)";
    r.db().exec(resultat, {course, "POSTE-B", 1});
    const qint32 autre = r.db().scalar("SELECT last_insert_rowid()").toInt();
    r.db().exec(resultat, {course, "", 2});
    const qint32 libre = r.db().scalar("SELECT last_insert_rowid()").toInt();
    r.click(key);
    r.click(event);
    events::cEpreuve *e = r.ws().epreuve();
    QVERIFY(e);
    const auto run = [&](qint32 numero, const char *suffixe, const char *commande) {
        e->listeReseau().selectionner(QString::number(numero) + suffixe);
        QVERIFY(e->listeReseau().ligneSelectionnee());
        QVERIFY(r.ws().commandes().run(commande));
    };
    const auto champ = [&](const char *colonne, qint32 numero) {
        return r.db()
            .scalar(QString("SELECT COALESCE(%1, '') FROM tGestionReseau WHERE NoGestionReseau = ?").arg(colonne),
                    {numero})
            .toString();
    };

    // A free result range: claimed (the race's other ranges freed, whoever
    // held them), freed, closed, reopened once confirmed.
    run(libre, "_CP", "UsePlageResultatGestionReseau");
    QCOMPARE(champ("Poste", libre), poste);
    QCOMPARE(champ("Poste", autre), QString());
    run(libre, "_CP", "FreePlageResultatGestionReseau");
    QCOMPARE(champ("Poste", libre), QString());
    run(libre, "_CP", "CloturePlageResultatGestionReseau");
    QCOMPARE(champ("PlageResultatCloture", libre), QString("-1"));
    r.ui.answer(Answer::No);
    run(libre, "_CP", "OpenPlageResultatGestionReseau");
    QCOMPARE(champ("PlageResultatCloture", libre), QString("-1"));
    r.ui.answer(Answer::Yes);
    run(libre, "_CP", "OpenPlageResultatGestionReseau");
    QCOMPARE(champ("PlageResultatCloture", libre), QString("0"));
    QCOMPARE(champ("Poste", libre), poste);
    QCOMPARE(r.ui.messages.size(), 2);
    QVERIFY(r.ui.errorDialogs.isEmpty());

    // Another workstation's range (claimed by it meanwhile) is refused, and
    // stays as it was.
    r.db().exec("UPDATE tGestionReseau SET Poste = 'POSTE-B' WHERE NoGestionReseau = ?", {autre});
    run(autre, "_CP", "UsePlageResultatGestionReseau");
    QCOMPARE(r.ui.lastMessage(), QString("Le n° de plage est déjà utilisé\r\n"));
    run(autre, "_CP", "FreePlageResultatGestionReseau");
    QCOMPARE(champ("Poste", autre), QString("POSTE-B"));
    QCOMPARE(r.ui.messages.size(), 4);
    QVERIFY2(r.ui.lastMessage().contains("POSTE-B"), qPrintable(r.ui.lastMessage()));
    // A closing that fails goes to the error dialog, which names it.
    run(autre, "_CP", "CloturePlageResultatGestionReseau");
    QCOMPARE(champ("PlageResultatCloture", autre), QString("0"));
    QCOMPARE(r.ui.messages.size(), 4);
    QCOMPARE(r.ui.errorDialogs.size(), 1);
    QCOMPARE(r.ui.errorDialogs[0].procedure, QString("ClotureReseauPlageResultat"));
    QVERIFY2(r.ui.errorDialogs[0].message.contains("POSTE-B"), qPrintable(r.ui.errorDialogs[0].message));

    // The bib range: changed from the answers, deleted, then a new one on
    // the event's line.
    r.ui.answerInput(QString("101"));
    r.ui.answerInput(QString("200"));
    run(bib, "_EP", "ModifyPlageGestionReseau");
    QCOMPARE(champ("PlageInf", bib) + "->" + champ("PlageSup", bib), QString("101->200"));
    run(bib, "_EP", "DeletePlageGestionReseau");
    QCOMPARE(r.count("SELECT COUNT(*) FROM tGestionReseau WHERE NoCourse IS NULL"), 0);
    r.ui.answerInput(QString("201"));
    r.ui.answerInput(QString("300"));
    run(no, "_EV", "AddPlageGestionReseau");
    QCOMPARE(r.count("SELECT COUNT(*) FROM tGestionReseau WHERE NoCourse IS NULL AND PlageInf = 201 "
                     "AND PlageSup = 300 AND Poste = '" +
                     poste + "'"),
             1);
    QCOMPARE(r.ui.messages.size(), 4);

    // The list's right click: the popup of the line under the pointer, with
    // the items that line allows.
    auto *list = r.compet()->currentPage()->findChild<QTreeWidget *>("lvwUtilisationReseau");
    QVERIFY(list);
    const auto rightClick = [&](const QString &ligne) -> QMenu * {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = list->topLevelItem(i);
            if (it->data(0, Qt::UserRole).toString() != ligne)
                continue;
            const QPoint at = list->visualItemRect(it).center();
            QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
            for (QMenu *m : r.window().findChildren<QMenu *>())
                if (m->isVisible())
                    return m;
        }
        return nullptr;
    };
    const auto etats = [&] {
        QString out;
        for (int i = 0; i <= 8; ++i) {
            const QAction *a = r.popupItem(QString("mnulvwGestionReseau_sm1(%1)").arg(i));
            out += !a->isVisible() ? '-' : a->isEnabled() ? 'X' : 'o';
        }
        return out;
    };
    QMenu *popup = rightClick(QString::number(autre) + "_CP");
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("mnulvwGestionReseau"));
    QCOMPARE(e->listeReseau().selection(), QString::number(autre) + "_CP");
    // Another's range: only its deletion (no result in it); this workstation
    // already holds a range of the race.
    QCOMPARE(etats(), QString("---oooooX"));
    popup->hide();
    popup = rightClick(QString::number(libre) + "_CP");
    QVERIFY(popup);
    QCOMPARE(etats(), QString("---ooXXoX"));
    r.choose(popup, "mnulvwGestionReseau_sm1(5)");
    QCOMPARE(champ("Poste", libre), QString());
    // Closed, it offers its reopening; this workstation holds no range of the
    // race any more, so it may add one.
    r.choose(rightClick(QString::number(libre) + "_CP"), "mnulvwGestionReseau_sm1(6)");
    QCOMPARE(champ("PlageResultatCloture", libre), QString("-1"));
    popup = rightClick(QString::number(libre) + "_CP");
    QVERIFY(popup);
    QCOMPARE(etats(), QString("---XoooXX"));
    popup->hide();
    // A range with a result typed in it cannot be deleted.
    const qint32 res = finisher(r, course, "SE", "M", 1, 1000, "10''00");
    r.db().exec("UPDATE tResultat SET NoPlageResultat = 1 WHERE NoResultat = ?", {res});
    popup = rightClick(QString::number(autre) + "_CP");
    QVERIFY(popup);
    QCOMPARE(etats(), QString("---Xooooo"));
    popup->hide();
    // The results of the range cannot be read: told in the error dialog, and
    // the deletion is offered (it checks them again before deleting).
    r.db().exec("ALTER TABLE tResultat RENAME TO tResultatAilleurs");
    popup = rightClick(QString::number(autre) + "_CP");
    r.db().exec("ALTER TABLE tResultatAilleurs RENAME TO tResultat");
    QVERIFY(popup);
    QCOMPARE(etats(), QString("---XooooX"));
    popup->hide();
    QCOMPARE(r.ui.errorDialogs.size(), 2);
    QCOMPARE(r.ui.errorDialogs.last().procedure, QString("IsCourseHaveResultatIndivForPlage"));
    const qint32 nouvelle = r.db().scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE PlageInf = 201").toInt();
    popup = rightClick(QString::number(nouvelle) + "_EP");
    QVERIFY(popup);
    QCOMPARE(etats(), QString("oXX------"));
    r.choose(popup, "mnulvwGestionReseau_sm1(2)");
    QCOMPARE(r.count("SELECT COUNT(*) FROM tGestionReseau WHERE NoCourse IS NULL"), 0);
    QCOMPARE(r.ui.messages.size(), 4);
}

// A new base knows France's departments: a cross in Saint-Brieuc is saved
// under the Côtes-d'Armor, and its performance file is named after it.
void TestWorkspaceWindow::rangesListDrawsClosedRangesAndKeepsTheSelectionInView()
{
    Run r;
    competitionWithARace(r);
    const QString key = r.ws().competition()->key();
    const QString event = r.ws().epreuve()->key;
    const qint32 no = r.db().scalar("SELECT NoEpreuveCompetitionInd FROM tCourse").toInt();
    const qint32 course = r.db().scalar("SELECT NoCourse FROM tCourse").toInt();
    const QString poste = r.ws().state().nomPoste();
    r.ws().competition()->param().utilisationReseau = true;
    // Enough bib ranges to scroll the list; the race's ranges come last.
    for (int i = 0; i < 40; ++i)
        r.db().exec("INSERT INTO tGestionReseau (NoEpreuveCompetitionInd, Poste, PlageInf, PlageSup) "
                    "VALUES (?, 'POSTE-B', ?, ?)",
                    {no, i * 10 + 1, i * 10 + 10});
    const QString resultat = "INSERT INTO tGestionReseau (NoCourse, Poste, NoPlageResultat, PlageResultatCloture) "
                             "VALUES (?, ?, ?, ?)";
    r.db().exec(resultat, {course, poste, 1, -1}); // closed, its holder's name left behind
    const qint32 fermee = r.db().scalar("SELECT last_insert_rowid()").toInt();
    r.db().exec(resultat, {course, poste, 2, 0});
    const qint32 tenue = r.db().scalar("SELECT last_insert_rowid()").toInt();
    r.click(key);
    r.click(event);
    auto *list = r.compet()->currentPage()->findChild<QTreeWidget *>("lvwUtilisationReseau");
    QVERIFY(list);
    list->setFixedHeight(120);
    const auto item = [list](qint32 numero) -> QTreeWidgetItem * {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == QString::number(numero) + "_CP")
                return list->topLevelItem(i);
        return nullptr;
    };
    QTreeWidgetItem *closed = item(fermee);
    QVERIFY(closed);
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(closed->foreground(column).color(), QColor(155, 155, 155));
        QVERIFY(!closed->font(column).bold());
    }
    QVERIFY(item(tenue)->font(1).bold());
    // Ghosted: the closed line's race icon is drawn grey, the open one keeps
    // its colour (a point of the icon's ground, beside its letter).
    const auto pointIcone = [](const QTreeWidgetItem *it) {
        return it->icon(0).pixmap(16, 16).toImage().pixelColor(3, 8);
    };
    QCOMPARE(pointIcone(item(tenue)), QColor(85, 139, 47));
    const QColor fantome = pointIcone(closed);
    QVERIFY2(fantome.red() == fantome.green() && fantome.green() == fantome.blue(), qPrintable(fantome.name()));

    // The selected line, far down, is scrolled into view by the refresh.
    r.ws().epreuve()->listeReseau().selectionner(QString::number(tenue) + "_CP");
    list->scrollToTop();
    r.ws().epreuve()->RefreshParamReseau();
    QTreeWidgetItem *selected = item(tenue);
    QCOMPARE(list->currentItem(), selected);
    QVERIFY(list->viewport()->rect().contains(list->visualItemRect(selected)));
}

void TestWorkspaceWindow::competitionSavedUnderItsDepartment()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    QWidget *page = competitionPage(r);
    QVERIFY(page);
    auto *dept = page->findChild<QComboBox *>("cbo_nodept");
    QVERIFY(dept);
    QCOMPARE(dept->currentText(), QString("001"));
    for (const char *code : {"022", "02A", "02B", "075", "971", "976"})
        QVERIFY2(dept->findText(code) >= 0, code);
    dept->setCurrentIndex(dept->findText("022"));
    page->findChild<QComboBox *>("cbo_multiposte")
        ->setCurrentIndex(page->findChild<QComboBox *>("cbo_multiposte")->findText("Monoposte"));
    page->findChild<QComboBox *>("cbo_niveaucompet")->setCurrentIndex(0);
    QTest::keyClicks(page->findChild<QLineEdit *>("txt_titrecompetition"), "123456");
    QTest::keyClicks(page->findChild<QLineEdit *>("txt_lieucompetition"), "Saint-Brieuc");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCompet(0)");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!enregistrer->isVisibleTo(page), qPrintable(r.ui.messageTexts().join('|')));
    QCOMPARE(r.db().scalar("SELECT NoDept FROM tCompetition").toString(), QString("022"));
    const qint32 no = r.count("SELECT NoCompetition FROM tCompetition");
    QVERIFY2(exchange::GetNomFichierExportPerf(r.db(), no, QString()).startsWith("022"),
             qPrintable(exchange::GetNomFichierExportPerf(r.db(), no, QString())));
    // Shown again as saved.
    r.click(r.ws().competition()->key());
    page = competitionPage(r);
    QCOMPARE(page->findChild<QComboBox *>("cbo_nodept")->currentText(), QString("022"));
}

void TestWorkspaceWindow::competitionPageRewritesThePerformances()
{
    Run r;
    competitionWithARace(r);
    const qint32 course = r.count("SELECT NoCourse FROM tCourse");
    r.choose(r.rightClick(r.ws().course()->epreuve().key), "mnuTvwEpreuve_sm1(0)");
    const qint32 duree = r.count("SELECT MAX(NoCourse) FROM tCourse");
    r.db().exec("UPDATE tCourse SET EpreuveDuree = -1 WHERE NoCourse = ?", {duree});
    const qint32 temps = finisher(r, course, "SE", "M", 1, 1500, "00h15'00''");
    const qint32 abandon = finisher(r, course, "SE", "M", 2, 99999999, "Ab");
    const qint32 metres = finisher(r, duree, "SE", "F", 1, 15250, "15km250m");

    QWidget *page = competitionPage(r);
    QVERIFY(page);
    auto *format = page->findChild<QComboBox *>("cbo_formatperf");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCompet(0)");
    QVERIFY(format && enregistrer);
    QCOMPARE(format->currentText(), QString("xxhxx'xx''"));
    QVERIFY(!enregistrer->isVisibleTo(page));
    format->setCurrentIndex(format->findText("xx:xx:xx"));
    QVERIFY(enregistrer->isVisibleTo(page));
    // What a new competition leaves to give.
    auto *poste = page->findChild<QComboBox *>("cbo_multiposte");
    poste->setCurrentIndex(poste->findText("Monoposte"));
    auto *niveau = page->findChild<QComboBox *>("cbo_niveaucompet");
    QCOMPARE(niveau->currentIndex(), -1);
    niveau->setCurrentIndex(0);
    QTest::keyClicks(page->findChild<QLineEdit *>("txt_titrecompetition"), "123456");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!enregistrer->isVisibleTo(page), qPrintable(r.ui.messageTexts().join('|')));
    auto texte = [&r](qint32 no) {
        return r.db().scalar("SELECT Performance FROM tResultat WHERE NoResultat = ?", {no}).toString();
    };
    QCOMPARE(r.db().scalar("SELECT FormatPerf FROM tCompetition").toString(), QString("xx:xx:xx"));
    QCOMPARE(texte(temps), QString("15:00"));
    QCOMPARE(texte(abandon), QString("Ab"));
    QCOMPARE(texte(metres), QString("15km250m"));

    // A check refuses the save, the cursor goes to the field.
    auto *titre = page->findChild<QLineEdit *>("txt_titrecompetition");
    titre->clear();
    QTest::keyClicks(titre, "12a");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY(r.ui.messageTexts().last().startsWith("Format du n° de compétition Kelvast incorrect (6 car numériques)"));
    QVERIFY(enregistrer->isVisibleTo(page));
}

void TestWorkspaceWindow::competitionPageSplitsTheRacesForTheChallenge()
{
    Run r;
    // A competition stored with the national cross challenge on.
    r.trigger(menu::nouvelleCompetition(0));
    r.db().exec("UPDATE tCompetition SET CpteInChallengeNat = -1");
    r.ws().competition()->param().cpteInChallengeNat = true;
    const QString key = r.ws().competition()->key();
    r.choose(r.rightClick(key), "mnuTvwCompetition_sm1(1)");
    r.choose(r.rightClick(r.ws().state().tree().selected()), "mnuTvwEpreuve_sm1(0)");
    const qint32 course = r.count("SELECT NoCourse FROM tCourse");
    QCOMPARE(r.count("SELECT CourseScinder FROM tCourse"), course); // a new race counts as it stands
    QWidget *race = r.compet()->currentPage();
    QTest::keyClicks(race->findChild<QLineEdit *>("txtNomCourse"), "Cross long");
    QTest::keyClicks(race->findChild<QLineEdit *>("txtDistanceCourse"), "4200");
    race->findChild<QComboBox *>("cboCategorie")->setCurrentText("SE");
    race->findChild<QComboBox *>("cboSexe")->setCurrentText("F");
    QTest::mouseClick(race->findChild<QPushButton *>("cmdActionCourse(0)"), Qt::LeftButton);
    QVERIFY2(r.db().scalar("SELECT Categorie FROM tCourse").toString() == "SE",
             qPrintable(r.ui.messageTexts().join('|')));
    // The federation's criteria: juniors women make a race of their own.
    r.db().exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, typecross, classementpt, "
                "nbathleteind, nbhind, nbfind, nbathleteeq, categorieaut) "
                "VALUES ('JU', 'F', '1', '0', '', 'P', 4, 0, NULL, 3, 'JU' || char(5))");
    finisher(r, course, "JU", "F", 1, 1500, "00h15'00''");
    finisher(r, course, "SE", "M", 2, 1600, "00h16'00''");
    finisher(r, course, "JU", "F", 3, 1700, "00h17'00''");

    QWidget *page = competitionPage(r);
    QVERIFY(page);
    auto *challenge = page->findChild<QCheckBox *>("chk_cpteinchallengenat");
    auto *enregistrer = page->findChild<QPushButton *>("cmdActionCompet(0)");
    QVERIFY(challenge && challenge->isVisibleTo(page) && challenge->isChecked());
    auto *poste = page->findChild<QComboBox *>("cbo_multiposte");
    poste->setCurrentIndex(poste->findText("Monoposte"));
    auto *niveau = page->findChild<QComboBox *>("cbo_niveaucompet");
    niveau->setCurrentIndex(niveau->findText("Départemental"));
    QTest::keyClicks(page->findChild<QLineEdit *>("txt_titrecompetition"), "123456");

    // Off: the mark of the race goes.
    tick(challenge);
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tCourse WHERE CourseScinder IS NOT NULL"), 0);
    QCOMPARE(r.count("SELECT CpteInChallengeNat FROM tCompetition"), 0);

    // On again: the race is split, its results copied by category and sex.
    tick(challenge);
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT CpteInChallengeNat FROM tCompetition"), -1);
    const QList<QVariantMap> subs = r.db().rows(
        "SELECT NoCourse, NomCourse, Categorie, Sexe FROM tCourse WHERE CourseScinder = ? ORDER BY NoCourse", {course});
    QCOMPARE(subs.size(), 2);
    QCOMPARE(subs[0]["categorie"].toString(), QString("JU"));
    const auto resultats = [&r](const QVariant &no) {
        return r.count("SELECT COUNT(*) FROM tResultat WHERE NoCourse = ?", {no});
    };
    QCOMPARE(resultats(subs[0]["nocourse"]), 2);
    QCOMPARE(resultats(subs[1]["nocourse"]), 1);
    QCOMPARE(resultats(course), 3);
    QCOMPARE(r.count("SELECT MAX(Place) FROM tResultat WHERE NoCourse = ?", {subs[0]["nocourse"]}), 2);
    // The tree shows the sub-races after the race they were split from.
    const QString eventKey = r.ws().competition()->epreuves().Item(1).key;
    QCOMPARE(r.childTexts(eventKey), (QStringList{"Engagement (3)", "Cross long", subs[0]["nomcourse"].toString(),
                                                  subs[1]["nomcourse"].toString()}));

    // Saved again, and split again after an off/on: never twice.
    page = competitionPage(r);
    enregistrer = page->findChild<QPushButton *>("cmdActionCompet(0)");
    challenge = page->findChild<QCheckBox *>("chk_cpteinchallengenat");
    auto *nom = page->findChild<QLineEdit *>("txt_nomcompetition");
    QTest::keyClicks(nom, " bis");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tCourse"), 3);
    tick(challenge);
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tCourse"), 1);
    tick(challenge);
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tCourse"), 3);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tResultat"), 6);
}

namespace
{

// The parameter pages of a competition with a race, by level (0 competition,
// 1 event, 2 race): the name box of each and how its stored name is read.
const char *const champsNom[] = {"nomcompetition", "txtNomEpreuve(1)", "txtNomCourse"};
const char *const lecturesNom[] = {"SELECT nomcompetition FROM tCompetition",
                                   "SELECT nomepreuve FROM tEpreuveCompetitionInd", "SELECT nomcourse FROM tCourse"};

// A competition with an event and a race, the race of 1000 m when `valide`
// (else without distance: its page's save is refused); the nodes of the
// three pages by level.
QStringList parameterNodes(Run &r, bool valide)
{
    const QString race = competitionWithARace(r);
    if (valide)
        r.db().exec("UPDATE tCourse SET distancecourse = 1000");
    return {r.ws().competition()->key(), r.ws().epreuve()->key, race};
}

// The name box of the parameter page of `niveau` shown.
QLineEdit *nameBox(QWidget *page, int niveau)
{
    if (niveau == 0)
        return qobject_cast<QLineEdit *>(
            qobject_cast<workspace::PageCompetition *>(page)->principal()->control(champsNom[0]));
    return page->findChild<QLineEdit *>(champsNom[niveau]);
}

// What a new competition leaves to give on its page before it can be saved.
void giveWhatANewCompetitionLacks(QWidget *page)
{
    auto *poste = page->findChild<QComboBox *>("cbo_multiposte");
    poste->setCurrentIndex(poste->findText("Monoposte"));
    page->findChild<QComboBox *>("cbo_niveaucompet")->setCurrentIndex(0);
    QTest::keyClicks(page->findChild<QLineEdit *>("txt_titrecompetition"), "123456");
}

} // namespace

void TestWorkspaceWindow::leavingAParameterPageAsksAboutItsEdits_data()
{
    QTest::addColumn<int>("niveau"); // 0 competition, 1 event, 2 race
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("valide"); // the page's other values pass the save's checks
    const QList<std::pair<Answer, const char *>> reponses{
        {Answer::Yes, "saved"}, {Answer::No, "dropped"}, {Answer::Cancel, "stays"}};
    const char *pages[] = {"competition", "event", "race"};
    for (int n = 0; n < 3; ++n)
        for (const auto &[a, nom] : reponses)
            QTest::newRow(qPrintable(QString("%1, %2").arg(pages[n], nom))) << n << int(a) << true;
    // Yes, but the save refuses the page (a race without distance): told,
    // and the page stays as typed.
    QTest::newRow("race, save refused") << 2 << int(Answer::Yes) << false;
}

// A name typed on a parameter page, then another node clicked in the tree:
// the edit is asked about before the page goes. Yes saves it, No drops it,
// Cancel keeps the page, its node and what was typed.
void TestWorkspaceWindow::leavingAParameterPageAsksAboutItsEdits()
{
    QFETCH(int, niveau);
    QFETCH(int, reponse);
    QFETCH(bool, valide);
    Run r;
    const QStringList noeuds = parameterNodes(r, valide);
    const QString &competition = noeuds[0];
    const QString &race = noeuds[2];
    const QString lecture = lecturesNom[niveau];
    r.click(noeuds[niveau]);
    QWidget *page = r.compet()->currentPage();
    QLineEdit *nom = nameBox(page, niveau);
    QVERIFY(nom);
    const QString avant = r.db().scalar(lecture).toString();
    if (niveau == 0)
        giveWhatANewCompetitionLacks(page);
    nom->selectAll();
    QTest::keyClicks(nom, "Nouveau nom");
    r.ui.messages.clear();
    r.ui.answer(Answer(reponse));
    const QString ailleurs = niveau == 0 ? race : competition;
    r.click(ailleurs);
    QCOMPARE(r.ui.messageTexts().value(0), QString("Voulez-vous enregistrer vos modifications ?"));
    QCOMPARE(r.ui.messages.first().buttons, Buttons::YesNoCancel);
    QCOMPARE(r.ui.messages.size(), valide ? 1 : 2); // a refusal says why
    const bool enregistre = Answer(reponse) == Answer::Yes && valide;
    QCOMPARE(r.db().scalar(lecture).toString(), enregistre ? QString("Nouveau nom") : avant);
    const bool reste = Answer(reponse) == Answer::Cancel || !valide;
    QCOMPARE(r.ws().state().tree().selected(), reste ? noeuds[niveau] : ailleurs);
    QCOMPARE(r.tree()->currentItem(), r.item(reste ? noeuds[niveau] : ailleurs));
    QCOMPARE(r.compet()->currentPage() == page, reste);
    if (reste)
        QCOMPARE(nom->text(), QString("Nouveau nom"));
    // Back on the page: what is shown is what is stored, nothing to save,
    // and leaving again asks nothing.
    if (!reste) {
        r.ui.messages.clear();
        r.click(noeuds[niveau]);
        QCOMPARE(nom->text(), r.db().scalar(lecture).toString());
        r.click(ailleurs);
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    }
}

// A new competition's name typed, then "Nouvelle liste d'engagé(e)s": Yes
// to the save, which the page refuses for want of its level, then of its
// multi-station choice, then of its Kelvast number, each given in turn:
// no event is made until the page is saved, then one.
void TestWorkspaceWindow::newEventAfterRefusedSavesIsMadeOnce()
{
    Run r;
    r.trigger(menu::nouvelleCompetition(0));
    const QString competition = r.ws().competition()->key();
    QWidget *page = r.compet()->currentPage();
    auto *nom = qobject_cast<QLineEdit *>(
        qobject_cast<workspace::PageCompetition *>(page)->principal()->control("nomcompetition"));
    auto *niveau = page->findChild<QComboBox *>("cbo_niveaucompet");
    auto *poste = page->findChild<QComboBox *>("cbo_multiposte");
    auto *kelvast = page->findChild<QLineEdit *>("txt_titrecompetition");
    QVERIFY(nom && niveau && poste && kelvast);
    nom->selectAll();
    QTest::keyClicks(nom, "Cross de la ville");
    const QList<std::function<void()>> manques{[&] { niveau->setCurrentIndex(0); },
                                               [&] { poste->setCurrentIndex(poste->findText("Monoposte")); },
                                               [&] { QTest::keyClicks(kelvast, "123456"); }};
    for (const std::function<void()> &donner : manques) {
        r.ui.messages.clear();
        r.ui.answer(Answer::Yes);
        r.choose(r.rightClick(competition), "mnuTvwCompetition_sm1(1)");
        QCOMPARE(r.ui.messageTexts().value(0), QString("Voulez-vous enregistrer vos modifications ?"));
        QCOMPARE(r.ui.messages.size(), 2); // the refusal says why
        QCOMPARE(r.count("SELECT COUNT(*) FROM tEpreuveCompetitionInd"), 0);
        QCOMPARE(r.ws().state().tree().selected(), competition);
        QCOMPARE(r.compet()->currentPage(), page);
        QCOMPARE(nom->text(), QString("Cross de la ville"));
        donner();
    }
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes);
    r.choose(r.rightClick(competition), "mnuTvwCompetition_sm1(1)");
    QCOMPARE(r.ui.messageTexts(), QStringList{"Voulez-vous enregistrer vos modifications ?"});
    QCOMPARE(r.db().scalar("SELECT nomcompetition FROM tCompetition").toString(), QString("Cross de la ville"));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tEpreuveCompetitionInd"), 1);
    QVERIFY(r.ws().epreuve());
    QCOMPARE(r.ws().state().tree().selected(), r.ws().epreuve()->key);
}

void TestWorkspaceWindow::addingFromAnEditedPageAsksFirst_data()
{
    QTest::addColumn<int>("niveau"); // the page edited: 0 competition, 1 event, 2 race
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("valide"); // the page's other values pass the save's checks
    const char *pages[] = {"competition page", "event page", "race page"};
    for (int n = 0; n < 3; ++n) {
        QTest::newRow(qPrintable(QString("%1, Cancel").arg(pages[n]))) << n << int(Answer::Cancel) << true;
        QTest::newRow(qPrintable(QString("%1, No").arg(pages[n]))) << n << int(Answer::No) << true;
        QTest::newRow(qPrintable(QString("%1, Yes").arg(pages[n]))) << n << int(Answer::Yes) << true;
    }
    // A race without distance: its save is refused.
    QTest::newRow("race page, save refused") << 2 << int(Answer::Yes) << false;
}

// A name typed on a parameter page, then the command of its popup that adds
// the object under it (an event, a race, a race beside it): the edit is
// asked about first. Cancel, or a save refused, adds nothing and keeps the
// page as typed; No drops the edit and adds; Yes saves it and adds. New
// competitions from the main menu likewise.
void TestWorkspaceWindow::addingFromAnEditedPageAsksFirst()
{
    QFETCH(int, niveau);
    QFETCH(int, reponse);
    QFETCH(bool, valide);
    Run r;
    const QStringList noeuds = parameterNodes(r, valide);
    const QString &competition = noeuds[0];
    const QString &race = noeuds[2];
    const QString lecture = lecturesNom[niveau];
    {
        r.click(competition);
        QWidget *page = r.compet()->currentPage();
        giveWhatANewCompetitionLacks(page);
        QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCompet(0)"), Qt::LeftButton);
        QVERIFY(!r.ws().state().pages().buttonVisible("cmdActionCompet(0)"));
    }
    // The popup item of each page's node that adds, and what it adds.
    const QStringList items{"mnuTvwCompetition_sm1(1)", "mnuTvwEpreuve_sm1(0)", "mnuTvwEpreuve_sm1(0)"};
    const QStringList comptes{"SELECT COUNT(*) FROM tEpreuveCompetitionInd", "SELECT COUNT(*) FROM tCourse",
                              "SELECT COUNT(*) FROM tCourse"};
    r.click(noeuds[niveau]);
    QWidget *page = r.compet()->currentPage();
    QLineEdit *nom = nameBox(page, niveau);
    QVERIFY(nom);
    const QString avant = r.db().scalar(lecture).toString();
    const int avantCompte = r.count(comptes[niveau]);
    nom->selectAll();
    QTest::keyClicks(nom, "Nouveau nom");
    r.ui.messages.clear();
    r.ui.answer(Answer(reponse));
    // The race's popup is its event's: the race added beside it.
    r.choose(r.rightClick(niveau == 2 ? race : noeuds[niveau]), items[niveau]);
    QCOMPARE(r.ui.messageTexts().value(0), QString("Voulez-vous enregistrer vos modifications ?"));
    QCOMPARE(r.ui.messages.size(), valide ? 1 : 2); // a refusal says why
    const bool enregistre = Answer(reponse) == Answer::Yes && valide;
    const bool reste = Answer(reponse) == Answer::Cancel || !valide;
    QCOMPARE(r.db().scalar(lecture).toString(), enregistre ? QString("Nouveau nom") : avant);
    QCOMPARE(r.count(comptes[niveau]), avantCompte + (reste ? 0 : 1));
    QCOMPARE(r.ws().state().tree().selected() == noeuds[niveau], reste);
    if (reste) {
        QCOMPARE(r.compet()->currentPage(), page);
        QCOMPARE(nom->text(), QString("Nouveau nom"));
    }
    // A new competition from the main menu, the page edited again.
    if (niveau != 0 || reste)
        return;
    r.click(competition);
    nom->selectAll();
    QTest::keyClicks(nom, "Autre nom");
    r.ui.messages.clear();
    r.ui.answer(Answer::Cancel);
    r.trigger(menu::nouvelleCompetition(0));
    QCOMPARE(r.ui.messageTexts(), QStringList{"Voulez-vous enregistrer vos modifications ?"});
    QCOMPARE(r.count("SELECT COUNT(*) FROM tCompetition"), 1);
    QCOMPARE(nom->text(), QString("Autre nom"));
}

void TestWorkspaceWindow::refreshingTheTreeAsksAboutPageEdits_data()
{
    QTest::addColumn<bool>("annule");
    QTest::newRow("No: dropped, tree read again") << false;
    QTest::newRow("Cancel: nothing read again") << true;
}

// The tree's refresh button with a race name typed and not saved: asked
// before the pages are read again.
void TestWorkspaceWindow::refreshingTheTreeAsksAboutPageEdits()
{
    QFETCH(bool, annule);
    Run r;
    const QString race = competitionWithARace(r);
    QWidget *page = r.compet()->currentPage();
    auto *nom = page->findChild<QLineEdit *>("txtNomCourse");
    QVERIFY(nom);
    nom->selectAll();
    QTest::keyClicks(nom, "Nouveau nom");
    const QString avant = r.db().scalar("SELECT nomcourse FROM tCourse").toString();
    r.ui.messages.clear();
    r.ui.answer(annule ? Answer::Cancel : Answer::No);
    QTest::mouseClick(r.compet()->findChild<QToolButton *>("cmdActionComp"), Qt::LeftButton);
    QCOMPARE(r.ui.messageTexts(), QStringList{"Voulez-vous enregistrer vos modifications ?"});
    QCOMPARE(r.db().scalar("SELECT nomcourse FROM tCourse").toString(), avant);
    QCOMPARE(r.ws().state().pages().buttonVisible("cmdActionCourse(0)"), annule);
    if (annule) {
        QCOMPARE(r.compet()->currentPage(), page);
        QCOMPARE(nom->text(), QString("Nouveau nom"));
        return;
    }
    // The race shown again: what is stored, with no question.
    r.click(race);
    QCOMPARE(nom->text(), avant);
    QCOMPARE(r.ui.messages.size(), 1);
}

QP_PROGRAM_TEST_MAIN(TestWorkspaceWindow)
#include "tst_workspacewindow.moc"
