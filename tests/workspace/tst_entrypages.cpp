#include "core/Settings.h"
#include "database/SearchKeys.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/Contextes.h"
#include "model/athletes/cInfoAthEng.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/DataControls.h"
#include "model/competition/Pages.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "platform/Database.h"
#include "platform/TextFile.h"
#include "printing/reports/PageModel.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/GridTyping.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/StatementLog.h"
#include "testsupport/TestFiles.h"
#include "testsupport/WidgetTexts.h"
#include "workspace/SaisieDonnee.h"
#include "workspace/Workspace.h"
#include "workspace/ui/AthletesPage.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryFormPage.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/FormPanel.h"
#include "workspace/ui/InterrupteurPlage.h"
#include "workspace/ui/MajLicencieDialog.h"
#include "workspace/ui/PopupMenuWidgets.h"
#include "workspace/ui/RechercheAthleteDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;

namespace
{

// The program on a new installation, with one cross-country competition and
// one event whose entry list is shown, driven as a user would.
struct Run {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;
    QString entries; // the key of the event's entries node
    workspace::EntryListPage *page = nullptr;

    Run()
    {
        app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
        // A club and two licensees of the federation's list; the nationalities
        // are those a new base holds (no reference file imported).
        db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069012', 'AC Villeurbanne', 'ARA')");
        db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, sexe, categorie, "
                  "nationalite) VALUES ('123456', 'MARTIN', 'Claire', '069012', '1990-05-04', 'F', 'SE', 'Fra'), "
                  "('654321', 'DURAND', 'Paul', NULL, '2012-01-20', 'M', 'BE', 'Fra')");
        app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
        const QString competition = ws().competition()->key();
        QMenu *popup = rightClick(competition);
        popup->hide();
        app->popups().action("mnuTvwCompetition_sm1(1)")->trigger();
        const QString event = ws().state().tree().selected();
        // The event's node opened, its entries node chosen with the keyboard.
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_Plus);
        QTest::keyClick(tree(), Qt::Key_Down);
        entries = compet()->keyOf(tree()->currentItem());
        page = qobject_cast<workspace::EntryListPage *>(compet()->currentPage());
        // The popup that made the event has gone, as its events say once
        // read: the window is the user's again.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&app->mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(&app->mainWindow()));
    }
    ~Run() { app.reset(); }

    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    workspace::CompetitionWindow *compet() { return app->competitionWindow(); }
    QTreeWidget *tree() { return compet()->tree(); }
    grid::ui::GridView *grid() { return page->grid(); }
    grid::GridModel *model() { return grid()->gridModel(); }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params); }

    void click(const QString &key)
    {
        QTreeWidgetItem *i = compet()->item(key);
        tree()->scrollToItem(i);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(i).center());
    }
    QMenu *rightClick(const QString &key)
    {
        QTreeWidgetItem *i = compet()->item(key);
        const QPoint at = tree()->visualItemRect(i).center();
        QTest::mousePress(tree()->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree()->viewport(), Qt::RightButton, {}, at);
        for (QMenu *m : app->mainWindow().findChildren<QMenu *>())
            if (m->isVisible())
                return m;
        return nullptr;
    }

    // "Nouvel engagement", then the cursor on the field of the new row.
    int newRow(const QString &field)
    {
        QTest::mouseClick(page->button(0), Qt::LeftButton);
        const int row = grid()->currentRow();
        grid()->setCurrentCell(row, model()->column(field));
        grid()->setFocus();
        return row;
    }
    // Types a value into the current cell and presses Enter (into the cell
    // still in edit after a refusal, over its restored value).
    void type(const QString &text)
    {
        QLineEdit *editor = grid()->cellEditor();
        if (!editor) {
            QTest::keyClick(grid(), text.at(0).toLatin1());
            editor = grid()->cellEditor();
            QVERIFY(editor);
        } else {
            QVERIFY(editor->hasSelectedText());
            QTest::keyClick(editor, text.at(0).toLatin1());
        }
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    int entryCount() { return scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(); }
    // An athlete of the competition (its name, sex and licence, then the
    // other fields given) entered in the event with that bib and team.
    qint64 entered(int bib, const QString &nom, const QVariant &licence = {}, const QVariantMap &autres = {},
                   const QVariant &equipe = {})
    {
        QString champs = "nocompetition, nom, sexe, nolicence";
        QString marques = "?, ?, 'M', ?";
        QVariantList valeurs{ws().competition()->NoCompetition(), nom, licence};
        for (auto it = autres.cbegin(); it != autres.cend(); ++it) {
            champs += ", " + it.key();
            marques += ", ?";
            valeurs << it.value();
        }
        const qint64 athlete =
            db().insert(QString("INSERT INTO tAthlete (%1) VALUES (%2)").arg(champs, marques), valeurs);
        db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc) "
                  "VALUES (?, ?, ?, ?, 0)",
                  {ws().epreuve()->NoEpreuveCompetition(), athlete, equipe, bib});
        return athlete;
    }
    // Network use (with automatic bibs or not), this workstation POSTE-A
    // with the bib range 11-50, the runners given entered, the entry list
    // shown.
    void plageDuPosteA(std::initializer_list<int> dossards, bool dossardsAuto)
    {
        db().exec(dossardsAuto ? "UPDATE tCompetition SET utilisationreseau = -1, affectdossardauto = -1"
                               : "UPDATE tCompetition SET utilisationreseau = -1");
        ws().competition()->param().utilisationReseau = true;
        if (dossardsAuto)
            ws().competition()->param().affectDossardAuto = true;
        db().exec("INSERT INTO tGestionReseau (noepreuvecompetitionind, poste, plageinf, plagesup) "
                  "VALUES (?, 'POSTE-A', 11, 50)",
                  {ws().epreuve()->NoEpreuveCompetition()});
        QVERIFY(app->context().settings.store().writeRaw("NomPoste", "POSTE-A"));
        for (int bib : dossards)
            entered(bib, QString("COUREUR %1").arg(bib));
        ws().epreuve()->RefreshParamReseau();
        showEntries();
    }
    // The entry list shown again from the tree.
    void showEntries()
    {
        click(ws().competition()->key());
        click(entries);
        page = qobject_cast<workspace::EntryListPage *>(compet()->currentPage());
        QVERIFY(page);
    }
    // The text of the competition's athletes node.
    QString athletesNode()
    {
        QTreeWidgetItem *i =
            compet()->item(competition::nodeKey(ws().competition()->key(), competition::NodeType::Athletes));
        return i ? i->text(0) : QString();
    }

    // "Mode engagement par fiche": the entry form page.
    workspace::EntryFormPage *toForm()
    {
        QTest::mouseClick(page->button(1), Qt::LeftButton);
        return qobject_cast<workspace::EntryFormPage *>(compet()->currentPage());
    }
    // Types into a field of the form as a user would.
    static void typeIn(workspace::EntryFormPage *form, const QString &tag, const QString &text)
    {
        QWidget *w = form->panel()->control(tag);
        QVERIFY2(w, qPrintable(tag));
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->lineEdit()->setFocus();
            c->lineEdit()->selectAll();
            QTest::keyClicks(c->lineEdit(), text);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, text);
        }
    }
    // "Recherche..." of the entry form: the athlete search.
    workspace::RechercheAthleteDialog *search(workspace::EntryFormPage *form)
    {
        QTest::mouseClick(form->button("cmdActionRechercheAthlete(0)"), Qt::LeftButton);
        return form->findChild<workspace::RechercheAthleteDialog *>();
    }
    QString shown(workspace::EntryFormPage *form, const QString &tag)
    {
        QWidget *w = form->panel()->control(tag);
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        auto *e = qobject_cast<QLineEdit *>(w);
        return e ? e->text() : QString();
    }
};

// The text of a control's label, followed by " *" when a red star stands
// beside the label (not in its text).
QString libelleEtEtoile(const QWidget *panel, const QWidget *control)
{
    for (const QLabel *l : panel->findChildren<QLabel *>()) {
        if (l->buddy() != control)
            continue;
        QString texte = l->text();
        // The star shares a box with the label alone.
        if (l->parentWidget() != panel)
            for (const QLabel *e : l->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (e != l && e->text() == QLatin1String("*") &&
                    e->palette().color(QPalette::WindowText) == QColor(Qt::red))
                    texte += QLatin1String(" *");
        return texte;
    }
    return QStringLiteral("(no label)");
}

// Types a text key by key, letters with accents included.
void clavier(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Each change of a window's enabled state, with the number of boxes shown by
// then.
class EnabledChanges : public QObject
{
public:
    EnabledChanges(QWidget *window, ScriptedInteraction &ui) : m_window(window), m_ui(ui)
    {
        window->installEventFilter(this);
    }
    QList<std::pair<bool, qsizetype>> changes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::EnabledChange)
            changes.append({m_window->isEnabled(), m_ui.messages.size()});
        return false;
    }

private:
    QWidget *m_window;
    ScriptedInteraction &m_ui;
};

} // namespace

class TestEntryPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void licenceFillsTheRowFromTheLicensees();
    void entriesNodeCountsEachNewEntry();
    void duplicateAthleteIsRefused();
    void licenceOfAnAthleteOfTheCompetition_data();
    void licenceOfAnAthleteOfTheCompetition();
    void athleteValuesWantTheRowsAthlete_data();
    void athleteValuesWantTheRowsAthlete();
    void typedValuesAreChecked_data();
    void typedValuesAreChecked();
    void sexTypedGivesTheCompetitionsCategory();
    void categoryWorkedOutFromACellChangedElsewhere_data();
    void categoryWorkedOutFromACellChangedElsewhere();
    void escapeOnARowBeingTyped_data();
    void escapeOnARowBeingTyped();
    void keyTypedAfterTabReplacesTheCell();
    void namesWithQuotesAreStoredAsTyped_data();
    void namesWithQuotesAreStoredAsTyped();
    void nameTypedOverTheRowsAthlete_data();
    void nameTypedOverTheRowsAthlete();
    void licenceAndNameTypedOnANewRow_data();
    void licenceAndNameTypedOnANewRow();
    void ownNameTypedAgainInAPanel_data();
    void ownNameTypedAgainInAPanel();
    void typedBibIsItsDigitsAlone_data();
    void typedBibIsItsDigitsAlone();
    void ownTeamTypedAgainKeepsItsIndex_data();
    void ownTeamTypedAgainKeepsItsIndex();
    void challengeOfATeamShownOnItsRows_data();
    void challengeOfATeamShownOnItsRows();
    void nationalityPickedKeepsItsCode();
    void namesakeOfAnotherCompetitionPickedOnAnEntry_data();
    void namesakeOfAnotherCompetitionPickedOnAnEntry();
    void fillInOnAnEntryAnotherWorkstationChanged_data();
    void fillInOnAnEntryAnotherWorkstationChanged();
    void typingHelpOnAHeldFileIsTold_data();
    void typingHelpOnAHeldFileIsTold();
    void teamTypedIsFoundOrMade();
    void athleteOfTheCompetitionTakesItsOwnClubsTeam();
    void athletePageSavesAndDeletes();
    void athleteListKeepsItsSort();
    void athletePanelLicenceGivesTheNationalityCode_data();
    void athletePanelLicenceGivesTheNationalityCode();
    void athletePanelLicenceKeepsTheCurrentAthlete_data();
    void athletePanelLicenceKeepsTheCurrentAthlete();
    void licenceOnAHeldFileFillsNothing_data();
    void licenceOnAHeldFileFillsNothing();
    void athletePanelLicenceWithABirthUnread();
    void athletePanelOnAHeldFileSaysNothing();
    void unknownNationalityBecomesFrench_data();
    void unknownNationalityBecomesFrench();
    void comboBoxesTypedAndLeft_data();
    void comboBoxesTypedAndLeft();
    void nationalityTypedInAPanel_data();
    void nationalityTypedInAPanel();
    void athletePanelBoxesLeftAndChosen();
    void athletePanelSavesItsClubAndBoxes_data();
    void athletePanelSavesItsClubAndBoxes();
    void entryFormCategoryTypedAndSaved_data();
    void entryFormCategoryTypedAndSaved();
    void athletePanelRefusalsAreTold_data();
    void athletePanelRefusalsAreTold();
    void athletePanelWithoutRowSavesNothing();
    void athleteDeletedGivesThePanelTheNextOne();
    void athletePanelCategoryFollowsTheBoxLeft_data();
    void athletePanelCategoryFollowsTheBoxLeft();
    void athletePanelCategoryTooLongToldOncePerLeave_data();
    void athletePanelCategoryTooLongToldOncePerLeave();
    void entryFormShowsTheCategoryOfTheBirth_data();
    void entryFormShowsTheCategoryOfTheBirth();
    void athletePanelLabels_data();
    void athletePanelLabels();
    void leagueTypedOutsideItsListEmptied_data();
    void leagueTypedOutsideItsListEmptied();
    void formPanelFollowsItsState();
    void entryFormSavesAndClearsItsEntry();
    void entryPagesCaptions();
    void entryFormWithoutEntry_data();
    void entryFormWithoutEntry();
    void entryFormNumberBoxesTakeSixCharacters();
    void entryFormFailuresAreTold();
    void licenceTypedInTheForm_data();
    void licenceTypedInTheForm();
    void licenceInTheFormGivesTheTeamOfAnEntry();
    void licenceQuestionInTheForm_data();
    void licenceQuestionInTheForm();
    void licenceOfAnAthleteOfTheCompetitionReadFromItsRow_data();
    void licenceOfAnAthleteOfTheCompetitionReadFromItsRow();
    void licenceRefusedOnTheListLeavesNothing_data();
    void licenceRefusedOnTheListLeavesNothing();
    void athletePickedAndRefusedLeavesNothingTyped_data();
    void athletePickedAndRefusedLeavesNothingTyped();
    void formSaveRefusedLeavesNothing();
    void newEntryTypedOnKeptOnARefusal_data();
    void newEntryTypedOnKeptOnARefusal();
    void licenseeUpdateWindow();
    void licenseeUpdateOfARowChangedElsewhere_data();
    void licenseeUpdateOfARowChangedElsewhere();
    void licenseeUpdateWindowKeptOpenWhileBusy();
    void licenseeDetailOfAYesNoField_data();
    void licenseeDetailOfAYesNoField();
    void licenseeUpdateListThatCannotBeRead();
    void licenseeUpdateAfterImport();
    void licenseeUpdateTicksByMouse_data();
    void licenseeUpdateTicksByMouse();
    void entryFormBoxesLeft_data();
    void entryFormBoxesLeft();
    void boxesKeptWhileAnotherWindowHasTheFocus_data();
    void boxesKeptWhileAnotherWindowHasTheFocus();
    void searchEntersTickedAthletes();
    void searchDialogFixedAndBackOnTheLicence();
    void entryFormTeamGivesItsLeague_data();
    void entryFormTeamGivesItsLeague();
    void entryFormWritesTheTeamAsShown_data();
    void entryFormWritesTheTeamAsShown();
    void listBoxSavedWithoutLeavingIt_data();
    void listBoxSavedWithoutLeavingIt();
    void teamFoundAccentsAndCaseAside_data();
    void teamFoundAccentsAndCaseAside();
    void insertedEntryTakesTheRowsValues();
    void bibsNeverPastTheLargest_data();
    void bibsNeverPastTheLargest();
    void eachWorkstationTypesInItsOwnRange();
    void entriesCountFollowsTheListUnderARange();
    void rangeDeletedElsewhereBeforeANewEntry();
    void inputLockShowsTheFirstEntry_data();
    void inputLockShowsTheFirstEntry();
    void formFollowsItsGridAfterTheSearch();
    void formRefilledAfterTheAthleteList();
    void panelsFollowTheirRowByPositionAndKey();
    void formOpenedOnAnEmptyListIsCleared();
    void athleteListFilterBar_data();
    void athleteListFilterBar();
    void licenceThenTabOnTheFirstRows();
    void licenceThenTabInTheForm();
    void shortcutsOfTheEntriesNode();
    void ctrlLDropsTheTeamBeingTyped_data();
    void ctrlLDropsTheTeamBeingTyped();
    void ctrlNLeavesTheCellFirst();
    void teamLeftWhileTheListShowsIsNoTeam();
    void deletingAnEntryChecksAndDeletesInOneTransaction();
    void deleteTakesTheRowsSelected_data();
    void deleteTakesTheRowsSelected();
    void severalEntriesDeletedSomeChangedElsewhere_data();
    void severalEntriesDeletedSomeChangedElsewhere();
    void deleteOnAnEmptyListAsksNothing();
    void archiveWritesTheRowBeingTypedFirst();
    void rowTypedIsWrittenBeforeTheListIsReadAgain_data();
    void rowTypedIsWrittenBeforeTheListIsReadAgain();
    void deleteOnTheTeamCells_data();
    void deleteOnTheTeamCells();
    void downOnTheEntryList_data();
    void downOnTheEntryList();
    void licenceReadOnTheEntryList();
    void emptyReadAddsAnEntry_data();
    void emptyReadAddsAnEntry();
    void newEntryOnAHeldBaseIsTold_data();
    void newEntryOnAHeldBaseIsTold();
    void licenceEnteredTwiceLeavesNoEmptyEntry_data();
    void licenceEnteredTwiceLeavesNoEmptyEntry();
    void licenceReadRightAfterARefusedRead_data();
    void licenceReadRightAfterARefusedRead();
    void entryPagesCountTheirEntries();
    void athleteSearchCriteria_data();
    void athleteSearchCriteria();
    void athleteSearchCombosTypeAhead_data();
    void athleteSearchCombosTypeAhead();
    void athleteSearchHeaderSort();
    void athleteSearchListsEachRecordOnce_data();
    void athleteSearchListsEachRecordOnce();
    void athleteSearchShowsEachSourceAsItIsRead();
    void athleteSearchStoppedByEscape_data();
    void athleteSearchStoppedByEscape();
    void workspaceDisabledWhileEnteringFromTheSearch_data();
    void workspaceDisabledWhileEnteringFromTheSearch();
    void bibTypedForAnAthleteOfTheSearch_data();
    void bibTypedForAnAthleteOfTheSearch();
    void entriesSortIsKeptByTheEvent_data();
    void entriesSortIsKeptByTheEvent();
    void entryPerformanceTyped_data();
    void entryPerformanceTyped();
    void entryPerformanceSortsOnItsNumber();
    void commentTypedBeforeTheTeamIsWritten();
    void insertSortsByBibKeepingTheDirection();
    void categoryTypedInTheForm_data();
    void categoryTypedInTheForm();
    void refusedPerformanceKeepsTheOneBefore_data();
    void refusedPerformanceKeepsTheOneBefore();
    void refusedBoxOfTheFormToldOnce_data();
    void refusedBoxOfTheFormToldOnce();
    void leagueOfAnAthleteWithoutDepartmentKept_data();
    void leagueOfAnAthleteWithoutDepartmentKept();
    void insertOnARowWithoutBibMovesNoBib_data();
    void insertOnARowWithoutBibMovesNoBib();
};

void TestEntryPages::licenceFillsTheRowFromTheLicensees()
{
    Run r;
    QVERIFY(r.page);
    QCOMPARE(r.compet()->currentPage()->objectName(), QString("fraPropriete(0)"));
    QCOMPARE(r.model()->rowCount(), 0);
    const int row = r.newRow("nolicence");
    QCOMPARE(r.model()->rowCount(), 1);
    r.type("123456");
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    // The athlete is the competition's own now, with the licensee's data and
    // the club's team, and the entry is written.
    const qint32 no = r.scalar("SELECT noathlete FROM tAthlete WHERE nolicence = '123456'").toInt();
    QVERIFY(no > 0);
    QCOMPARE(r.scalar("SELECT nom FROM tAthlete WHERE noathlete = ?", {no}).toString(), QString("MARTIN"));
    QCOMPARE(r.scalar("SELECT prenom FROM tAthlete WHERE noathlete = ?", {no}).toString(), QString("Claire"));
    QCOMPARE(r.scalar("SELECT sexe FROM tAthlete WHERE noathlete = ?", {no}).toString(), QString("F"));
    QCOMPARE(r.scalar("SELECT nodept FROM tAthlete WHERE noathlete = ?", {no}).toString(), QString("069"));
    QCOMPARE(r.scalar("SELECT nomequipe FROM tEquipe e JOIN tEngagement_Individuel g ON g.noequipe = e.noequipe "
                      "WHERE g.noathlete = ?",
                      {no})
                 .toString(),
             QString("Ac Villeurbanne"));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(r.athletesNode(), QString("Athlète (1)"));
    // The grid shows the row as stored.
    QVERIFY(!r.model()->hasPending());
    QCOMPARE(r.model()->value(row, "nom").toString(), QString("MARTIN"));
    QCOMPARE(r.model()->value(row, "noathlete").toInt(), no);

    // A licence known nowhere on an empty row makes an athlete of that licence.
    r.newRow("nolicence");
    r.type("999999");
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nolicence = '999999'").toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel g JOIN tAthlete a ON a.noathlete = g.noathlete "
                      "WHERE a.nolicence = '999999'")
                 .toInt(),
             1);
}

// The entries node follows each entry made on the page, not only the next
// opening of the competition.
void TestEntryPages::entriesNodeCountsEachNewEntry()
{
    Run r;
    QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (0)"));
    const QStringList licences{"123456", "654321", "999999"};
    for (qsizetype i = 0; i < licences.size(); ++i) {
        r.newRow("nolicence");
        QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (%1)").arg(i + 1));
        r.type(licences[i]);
        QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (%1)").arg(i + 1));
    }
    QCOMPARE(r.entryCount(), 3);
    // The entry form's "Nouvel engagement" counts as well.
    auto *form = r.toForm();
    QVERIFY(form);
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(0)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 4);
    QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (4)"));
}

void TestEntryPages::duplicateAthleteIsRefused()
{
    Run r;
    r.newRow("nolicence");
    r.type("654321");
    const int second = r.newRow("nolicence");
    r.type("654321");
    QCOMPARE(r.ui.lastMessage(), QString("L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"));
    // One athlete, entered once; the second row has no athlete.
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nolicence = '654321'").toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noathlete IS NOT NULL").toInt(), 1);
    QVERIFY(r.model()->value(second, "noathlete").isNull());
    QCOMPARE(r.grid()->currentRow(), second);

    // The licence of a woman already entered, typed on a row that has no
    // athlete, is hers: she is entered once.
    r.newRow("nolicence");
    r.type("123456");
    r.newRow("nolicence");
    r.type("123456");
    QCOMPARE(r.ui.lastMessage(), QString("L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nolicence = '123456'").toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel g JOIN tAthlete a ON a.noathlete = g.noathlete "
                      "WHERE a.nolicence = '123456'")
                 .toInt(),
             1);
}

void TestEntryPages::licenceOfAnAthleteOfTheCompetition_data()
{
    QTest::addColumn<bool>("enteredElsewhere"); // in another event of the competition, else in none
    QTest::newRow("entered in another event") << true;
    QTest::newRow("entered nowhere") << false;
}

// Race day: a woman of the competition (entered in another race, or whose
// entry was deleted) is entered by her licence on an empty row.
void TestEntryPages::licenceOfAnAthleteOfTheCompetition()
{
    QFETCH(bool, enteredElsewhere);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint64 athlete =
        r.db().insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie) "
                      "VALUES (?, '777777', 'LEROY', 'Anne', 'F', 'SE')",
                      {compet});
    if (enteredElsewhere) {
        const qint64 autre = r.db().insert(
            "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross court')", {compet});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 1)",
                    {autre, athlete});
    }
    const int row = r.newRow("nolicence");
    r.type("777777");
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.model()->value(row, "noathlete").toLongLong(), athlete);
    QCOMPARE(r.model()->value(row, "nom").toString(), QString("LEROY"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nolicence = '777777'").toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noathlete = ?", {athlete}).toInt(),
             enteredElsewhere ? 2 : 1);
}

void TestEntryPages::athleteValuesWantTheRowsAthlete_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("first name") << "prenom"
                                << "Anne";
    QTest::newRow("birth") << "anneenaissance"
                           << "1990";
    QTest::newRow("sex") << "sexe"
                         << "F";
    QTest::newRow("category") << "categorie"
                              << "SE";
    QTest::newRow("nationality") << "nationalite"
                                 << "Fra";
    QTest::newRow("department") << "nodept"
                                << "069";
    QTest::newRow("league") << "noligue"
                            << "ARA";
    QTest::newRow("licence type") << "typelicence"
                                  << "A";
    QTest::newRow("challenge") << "typeparticipant"
                               << "X";
}

// On an entry row without athlete (or team), the athlete's (or the team's)
// own values are refused without a word: the row has nowhere to keep them.
void TestEntryPages::athleteValuesWantTheRowsAthlete()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    Run r;
    const int row = r.newRow(field);
    r.type(typed);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    // The cell stays in edit with its text; Escape gives the row back.
    QVERIFY(r.grid()->isEditing());
    QCOMPARE(r.grid()->cellEditor()->text(), typed);
    QCOMPARE(r.grid()->currentRow(), row);
    QTest::keyClick(r.grid()->cellEditor(), Qt::Key_Escape);
    QVERIFY(!r.grid()->isEditing());
    QVERIFY(r.grid()->leaveRow());
    QVERIFY(r.model()->value(row, field).toString().isEmpty());
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), 0);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noequipe IS NOT NULL").toInt(), 0);

    // With its athlete and team, the same value is the athlete's.
    r.grid()->setCurrentCell(row, r.model()->column("nolicence"));
    r.grid()->setFocus();
    r.type("123456");
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    r.grid()->setCurrentCell(row, r.model()->column(field));
    r.grid()->setFocus();
    r.type(typed);
    QVERIFY(!r.grid()->isEditing());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.model()->value(row, field).toString(), typed);
}

void TestEntryPages::typedValuesAreChecked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("bib with a letter") << "dossard"
                                       << "12a"
                                       << "Format de dossard non valide (format numérique)";
    QTest::newRow("over-long entry type") << "typeengagement"
                                          << "EE"
                                          << "La valeur saisie est trop longue";
    QTest::newRow("over-long comment") << "commentaire" << QString(300, 'x') << "La valeur saisie est trop longue";
    // A licence is checked for its form before anyone is looked up.
    QTest::newRow("licence of 11 characters") << "nolicence"
                                              << "12345678901"
                                              << "Format de licence non valide";
    QTest::newRow("licence with an apostrophe") << "nolicence"
                                                << "12'45"
                                                << "Format de licence non valide";
}

void TestEntryPages::typedValuesAreChecked()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Run r;
    const int row = r.newRow(field);
    const QVariant before = r.model()->value(row, field);
    r.type(typed);
    QVERIFY(!r.ui.messages.isEmpty());
    QVERIFY2(r.ui.messages.first().text.startsWith(message), qPrintable(r.ui.messages.first().text));
    // The value never reached the database, and the cursor stays on the row.
    QCOMPARE(r.grid()->currentRow(), row);
    QCOMPARE(r.grid()->currentField(), field);
    QVERIFY(r.grid()->leaveRow());
    const QString table = field == QLatin1String("nolicence") ? "tAthlete" : "tEngagement_Individuel";
    QCOMPARE(r.scalar(QString("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, field), {typed}).toInt(), 0);
    QCOMPARE(r.model()->value(row, field), before);
}

// A sex typed on the entry list gives the athlete the category the
// competition's rules give a woman born that year, whatever was stored.
void TestEntryPages::sexTypedGivesTheCompetitionsCategory()
{
    Run r;
    const qint64 athlete = r.entered(7, "ANCIEN", {}, {{"anneenaissance", "1970"}, {"categorie", "CA"}});
    r.showEntries();
    QCOMPARE(r.model()->rowCount(), 1);
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("sexe"));
    r.type("f");
    QCOMPARE(r.model()->value(0, "sexe").toString(), QString("F"));
    QCOMPARE(r.model()->value(0, "categorie").toString(), QString("VE"));
    QVERIFY(r.grid()->leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT sexe || ':' || categorie FROM tAthlete WHERE noathlete = ?", {athlete}).toString(),
             QString("F:VE"));
}

// The category the list works out from the birth year and the sex holds
// only while both still hold what was read: another workstation's change of
// either leaves the athlete as it wrote him, told once; a change of another
// field of his leaves the category written.
void TestEntryPages::categoryWorkedOutFromACellChangedElsewhere_data()
{
    QTest::addColumn<QString>("typed");  // field=value typed on the list
    QTest::addColumn<QString>("other");  // the other workstation's change of the athlete
    QTest::addColumn<bool>("collision"); // told, nothing of this one's written
    QTest::addColumn<QString>("stored"); // birth:sex:category:nationality afterwards
    QTest::newRow("a sex typed, the birth year changed there") << "sexe=f"
                                                               << "anneenaissance = '2000'" << true << "2000:M:CA:";
    QTest::newRow("a birth year typed, the sex changed there") << "anneenaissance=1990"
                                                               << "sexe = 'F'" << true << "1970:F:CA:";
    QTest::newRow("a sex typed, the nationality changed there") << "sexe=f"
                                                                << "nationalite = 'BEL'" << false << "1970:F:VE:BEL";
}

void TestEntryPages::categoryWorkedOutFromACellChangedElsewhere()
{
    QFETCH(QString, typed);
    QFETCH(QString, other);
    QFETCH(bool, collision);
    QFETCH(QString, stored);
    Run r;
    const qint64 athlete = r.entered(7, "ANCIEN", {}, {{"anneenaissance", "1970"}, {"categorie", "CA"}});
    r.showEntries();
    QCOMPARE(r.model()->rowCount(), 1);
    {
        Database poste;
        poste.open(r.db().path());
        QCOMPARE(poste.exec("UPDATE tAthlete SET " + other + " WHERE noathlete = ?", {athlete}), 1);
    }
    r.ui.messages.clear();
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column(typed.section('=', 0, 0)));
    r.type(typed.section('=', 1));
    r.grid()->leaveRow();
    r.click(r.ws().competition()->key());
    QVERIFY2(r.ui.errorDialogs.isEmpty(), qPrintable(r.ui.errorDialogs.value(0).message));
    if (collision) {
        QVERIFY2(r.ui.messages.size() == 1, qPrintable(r.ui.messageTexts().join("\n----\n")));
        QVERIFY2(r.ui.lastMessage().startsWith("Cette ligne a été modifiée sur un autre poste"),
                 qPrintable(r.ui.lastMessage()));
    } else {
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    }
    QCOMPARE(r.scalar("SELECT COALESCE(CAST(anneenaissance AS TEXT), '') || ':' || sexe || ':' || "
                      "COALESCE(categorie, '') || ':' || COALESCE(nationalite, '') FROM tAthlete WHERE noathlete = ?",
                      {athlete})
                 .toString(),
             stored);
}

void TestEntryPages::escapeOnARowBeingTyped_data()
{
    QTest::addColumn<bool>("birthLeft"); // Tab after the birth date, else Escape in its editor
    QTest::addColumn<int>("escapes");    // Escape keys pressed then
    QTest::addColumn<bool>("kept");      // the first name stays pending
    // The first Escape gives up the cell being typed (after Tab, the next
    // cell's editor), the next one the rest of the row.
    QTest::newRow("in the birth cell, once") << false << 1 << true;
    QTest::newRow("in the birth cell, twice") << false << 2 << false;
    QTest::newRow("after the birth cell, once") << true << 1 << true;
    QTest::newRow("after the birth cell, twice") << true << 2 << false;
}

// Tab opens the next cell with its text selected: a key typed there
// replaces the cell's value (the sex given by default, the unknown
// nationality), as the guide tells to type them, instead of being added
// after it.
void TestEntryPages::keyTypedAfterTabReplacesTheCell()
{
    Run r;
    const int row = r.newRow("nom");
    for (const QString &valeur : {QStringLiteral("DUPONT"), QStringLiteral("Jeanne"), QStringLiteral("1985")}) {
        // Each key to the widget that has the focus then: the first one opens
        // the cell's editor.
        for (const QChar c : valeur)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(r.model()->columnDef(r.grid()->currentIndex().column()).field, QString("sexe"));
    QVERIFY(r.grid()->isEditing());
    QCOMPARE(r.grid()->cellEditor()->selectedText(), QString("M"));
    QTest::keyClick(QApplication::focusWidget(), 'F');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.model()->value(row, "sexe").toString(), QString("F"));
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.scalar("SELECT sexe FROM tAthlete WHERE nom = 'DUPONT'").toString(), QString("F"));
}

// A name typed on a row without athlete makes its athlete and writes the row
// at once; Escape then drops only what was typed after it, and the grid shows
// what the database holds.
void TestEntryPages::escapeOnARowBeingTyped()
{
    QFETCH(bool, birthLeft);
    QFETCH(int, escapes);
    QFETCH(bool, kept);
    Run r;
    const int row = r.newRow("nom");
    const auto keys = [](const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    keys("DUPONT");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!r.model()->hasPending());
    keys("Jeanne");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    keys("1985");
    if (birthLeft)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < escapes; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(!r.grid()->isEditing());
    QCOMPARE(r.model()->hasPending(), kept);
    QCOMPARE(r.model()->value(row, "prenom").toString(), kept ? QString("Jeanne") : QString());
    QCOMPARE(r.model()->value(row, "anneenaissance").toString(), kept && birthLeft ? QString("1985") : QString());

    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), 1);
    QCOMPARE(r.scalar("SELECT a.nom || '/' || COALESCE(a.prenom, '') || '/' || COALESCE(a.anneenaissance, '') "
                      "FROM tEngagement_Individuel g JOIN tAthlete a ON a.noathlete = g.noathlete")
                 .toString(),
             !kept       ? QString("DUPONT//")
             : birthLeft ? QString("DUPONT/Jeanne/1985")
                         : QString("DUPONT/Jeanne/"));
    // Every cell of the row as the grid shows it, then as read again.
    const auto cells = [&](int at) {
        QStringList out;
        const auto texts = r.model()->rowTexts(at, grid::GridModel::Fields::Except, {});
        for (const QString &field : texts.keys())
            out << field + '=' + texts.value(field);
        return out;
    };
    const QStringList shown = cells(row);
    QVERIFY(shown.contains("nom=DUPONT"));
    r.showEntries();
    QCOMPARE(r.model()->rowCount(), 1);
    QCOMPARE(cells(0), shown);
}

void TestEntryPages::namesWithQuotesAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << "D'ARTAGNAN";
    QTest::newRow("double quote") << "LE \"GRAND\"";
    QTest::newRow("percent") << "100%";
}

void TestEntryPages::namesWithQuotesAreStoredAsTyped()
{
    QFETCH(QString, name);
    Run r;
    r.newRow("nom");
    r.type(name);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    // A name typed on a row without licence makes a new athlete of that name.
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nom = ?", {name}).toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel g JOIN tAthlete a ON a.noathlete = g.noathlete "
                      "WHERE a.nom = ?",
                      {name})
                 .toInt(),
             1);
    QCOMPARE(r.scalar("SELECT sexe FROM tAthlete WHERE nom = ?", {name}).toString(), QString("M"));
}

void TestEntryPages::nameTypedOverTheRowsAthlete_data()
{
    QTest::addColumn<QString>("licence");  // of the row's athlete
    QTest::addColumn<QString>("stored");   // its name
    QTest::addColumn<QString>("field");    // the column typed in
    QTest::addColumn<QString>("typed");    // Escape after it when it ends with "<Esc>", else the row left
    QTest::addColumn<QString>("entree");   // the entry's athlete afterwards
    QTest::addColumn<QString>("licensee"); // the licence's holder afterwards
    QTest::addColumn<int>("athletes");
    // Without licence the name is the athlete's own, corrected: the athlete
    // keeps its first name and birth year, and Escape takes the name back.
    QTest::newRow("row without licence") << ""
                                         << "ANCIEN"
                                         << "nom"
                                         << "NOUVEAU"
                                         << "NOUVEAU Jeanne 1985 ()"
                                         << "" << 1;
    QTest::newRow("row without licence, Escape") << ""
                                                 << "ANCIEN"
                                                 << "nom"
                                                 << "NOUVEAU<Esc>"
                                                 << "ANCIEN Jeanne 1985 ()"
                                                 << "" << 1;
    // Over a licensed athlete the name is another runner's: a new athlete
    // takes the entry, made as the name is typed, and the licence keeps its
    // holder's name.
    QTest::newRow("row with a licence") << "112233"
                                        << "ANCIEN"
                                        << "nom"
                                        << "NOUVEAU"
                                        << "NOUVEAU   ()"
                                        << "ANCIEN Jeanne 1985" << 2;
    QTest::newRow("row with a licence, Escape") << "112233"
                                                << "ANCIEN"
                                                << "nom"
                                                << "NOUVEAU<Esc>"
                                                << "NOUVEAU   ()"
                                                << "ANCIEN Jeanne 1985" << 2;
    // The row's own name in other letters, accents or with blanks around it
    // is no change: the licensee keeps the entry, with her first name and
    // year.
    const QString licenciee("ANCIEN Jeanne 1985 (112233)");
    QTest::newRow("licensed, small letters") << "112233"
                                             << "ANCIEN"
                                             << "nom"
                                             << "ancien" << licenciee << "ANCIEN Jeanne 1985" << 1;
    QTest::newRow("licensed, blank after") << "112233"
                                           << "ANCIEN"
                                           << "nom"
                                           << "ancien " << licenciee << "ANCIEN Jeanne 1985" << 1;
    QTest::newRow("licensed, blanks around") << "112233"
                                             << "ANCIEN"
                                             << "nom"
                                             << "  Ancien  " << licenciee << "ANCIEN Jeanne 1985" << 1;
    QTest::newRow("licensed, accent left out") << "112233"
                                               << "ÉMERY"
                                               << "nom"
                                               << "emery "
                                               << "ÉMERY Jeanne 1985 (112233)"
                                               << "ÉMERY Jeanne 1985" << 1;
    QTest::newRow("without licence, accent left out") << ""
                                                      << "ÉMERY"
                                                      << "nom"
                                                      << "EMERY"
                                                      << "ÉMERY Jeanne 1985 ()"
                                                      << "" << 1;
    QTest::newRow("first name, small letters and blank after") << "112233"
                                                               << "ANCIEN"
                                                               << "prenom"
                                                               << "jeanne " << licenciee << "ANCIEN Jeanne 1985" << 1;
    // Another name is stored without its blanks.
    QTest::newRow("licensed, another name with a blank") << "112233"
                                                         << "ANCIEN"
                                                         << "nom"
                                                         << "nouveau "
                                                         << "NOUVEAU   ()"
                                                         << "ANCIEN Jeanne 1985" << 2;
    QTest::newRow("without licence, another name with blanks") << ""
                                                               << "ANCIEN"
                                                               << "nom"
                                                               << " nouveau "
                                                               << "NOUVEAU Jeanne 1985 ()"
                                                               << "" << 1;
    QTest::newRow("another first name with a blank") << "112233"
                                                     << "ANCIEN"
                                                     << "prenom"
                                                     << "marie "
                                                     << "ANCIEN Marie 1985 (112233)"
                                                     << "ANCIEN Marie 1985" << 1;
}

// A name typed over an entry's athlete: another name corrects an athlete
// without licence and names another runner over a licensee; the same name
// (accents, case and the blanks around it aside) is no change.
void TestEntryPages::nameTypedOverTheRowsAthlete()
{
    QFETCH(QString, licence);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, entree);
    QFETCH(QString, licensee);
    QFETCH(int, athletes);
    Run r;
    r.entered(7, stored, licence.isEmpty() ? QVariant() : QVariant(licence),
              {{"prenom", "Jeanne"}, {"anneenaissance", "1985"}});
    r.showEntries();
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column(field));
    const bool escape = typed.endsWith("<Esc>");
    r.type(typed.remove("<Esc>"));
    if (escape)
        QTest::keyClick(r.grid(), Qt::Key_Escape);
    QVERIFY(r.grid()->leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(r.scalar("SELECT a.nom || ' ' || COALESCE(a.prenom, '') || ' ' || COALESCE(a.anneenaissance, '') || "
                      "' (' || COALESCE(a.nolicence, '') || ')' FROM tEngagement_Individuel g "
                      "JOIN tAthlete a ON a.noathlete = g.noathlete")
                 .toString(),
             entree);
    QCOMPARE(r.model()->value(0, "nom").toString(), entree.section(' ', 0, 0));
    if (!licence.isEmpty())
        QCOMPARE(r.scalar("SELECT nom || ' ' || prenom || ' ' || anneenaissance FROM tAthlete WHERE nolicence = ?",
                          {licence})
                     .toString(),
                 licensee);
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nom <> trim(nom) OR prenom <> trim(prenom)").toInt(), 0);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 7").toInt(), 1);
}

void TestEntryPages::licenceAndNameTypedOnANewRow_data()
{
    QTest::addColumn<QStringList>("typed"); // "field=text", in this order, each ended by Enter
    QTest::addColumn<QString>("entree");    // the entry's athlete afterwards: name (licence)
    QTest::addColumn<QString>("others");    // the athletes no entry names: name (licence)
    // An unknown licence gives the row an athlete without a name; the name
    // typed next is that athlete's own (it was no holder's name to keep).
    QTest::newRow("unknown licence, then the name") << QStringList{"nolicence=111", "nom=DUPONT"} << "DUPONT (111)"
                                                    << "";
    QTest::newRow("unknown licence, then the name in small letters")
        << QStringList{"nolicence=111", "nom=dupont "} << "DUPONT (111)"
        << "";
    QTest::newRow("unknown licence, the row left, then the name")
        << QStringList{"nolicence=111", "<leave>", "nom=DUPONT"} << "DUPONT (111)"
        << "";
    QTest::newRow("name, then an unknown licence") << QStringList{"nom=DUPONT", "nolicence=111"} << "DUPONT (111)"
                                                   << "";
    // The name corrected before the row is left.
    QTest::newRow("unknown licence, the name, another name")
        << QStringList{"nolicence=111", "nom=DUPONT", "nom=DURANT"} << "DURANT (111)"
        << "";
    // Another licence over the athlete of an unknown one.
    QTest::newRow("unknown licence, then another unknown") << QStringList{"nolicence=111", "nolicence=222"} << " (222)"
                                                           << "";
    QTest::newRow("unknown licence, then a licensee's")
        << QStringList{"nolicence=111", "nolicence=123456"} << "MARTIN (123456)"
        << "";
}

// A licence and a name typed on the row "Nouvel engagement": the entry ends
// with the athlete typed, and the competition keeps no athlete without a
// name that no entry names (the tree counts them). (An unknown licence then
// a name left an athlete "111" without a name, linked to nothing.)
void TestEntryPages::licenceAndNameTypedOnANewRow()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, entree);
    QFETCH(QString, others);
    Run r;
    r.newRow(typed.first().section('=', 0, 0));
    for (const QString &t : typed) {
        if (t == "<leave>") {
            QVERIFY(r.grid()->leaveRow());
            r.showEntries();
            r.grid()->setFocus();
            r.grid()->setCurrentCell(0, 0);
            continue;
        }
        r.grid()->setCurrentCell(r.grid()->currentRow(), r.model()->column(t.section('=', 0, 0)));
        r.type(t.section('=', 1));
    }
    QVERIFY(r.grid()->leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(r.scalar("SELECT COALESCE(a.nom, '') || ' (' || COALESCE(a.nolicence, '') || ')' "
                      "FROM tEngagement_Individuel g JOIN tAthlete a ON a.noathlete = g.noathlete")
                 .toString(),
             entree);
    QCOMPARE(r.scalar("SELECT COALESCE(group_concat(COALESCE(a.nom, '') || ' (' || COALESCE(a.nolicence, '') || "
                      "')', ', '), '') FROM tAthlete a WHERE NOT EXISTS (SELECT 1 FROM tEngagement_Individuel g "
                      "WHERE g.noathlete = a.noathlete)")
                 .toString(),
             others);
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    QCOMPARE(r.athletesNode(), QString("Athlète (%1)").arg(athletes));
}

void TestEntryPages::ownNameTypedAgainInAPanel_data()
{
    QTest::addColumn<bool>("form"); // the entry form, else the athletes page
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("athlete");      // name first name (licence) of the entry's athlete afterwards
    QTest::addColumn<QStringList>("athletes"); // of the competition afterwards
    const QStringList seule{"ÉMERY Jeanne (112233)"};
    for (const bool form : {false, true}) {
        const QString page = form ? "entry form, " : "athletes page, ";
        // The athlete's own name or first name in other letters, accents or
        // with blanks around it is no change.
        QTest::newRow(qPrintable(page + "name, accent left out")) << form << "nom"
                                                                  << "emery "
                                                                  << "ÉMERY Jeanne (112233)" << seule;
        QTest::newRow(qPrintable(page + "name, blanks around")) << form << "nom"
                                                                << "  Émery  "
                                                                << "ÉMERY Jeanne (112233)" << seule;
        QTest::newRow(qPrintable(page + "first name, blank after")) << form << "prenom"
                                                                    << "jeanne "
                                                                    << "ÉMERY Jeanne (112233)" << seule;
        QTest::newRow(qPrintable(page + "another first name"))
            << form << "prenom"
            << " marie-anne "
            << "ÉMERY Marie-Anne (112233)" << QStringList{"ÉMERY Marie-Anne (112233)"};
    }
    // Another name, without its blanks: on the athletes page the athlete's
    // own, corrected; on the entry form, over a licensed athlete, another
    // runner's, as on the entry list: a new athlete runs with the entry, and
    // the licence keeps its holder and its name.
    QTest::newRow("athletes page, another name") << false << "nom"
                                                 << " durand "
                                                 << "DURAND Jeanne (112233)" << QStringList{"DURAND Jeanne (112233)"};
    QTest::newRow("entry form, another name")
        << true << "nom"
        << " durand "
        << "DURAND Jeanne ()" << QStringList{"ÉMERY Jeanne (112233)", "DURAND Jeanne ()"};
}

// The names saved from the athletes page and the entry form follow the one
// rule of names: the athlete's own, accents, case and the blanks around it
// aside, is no change; another is stored without its blanks, and on the
// entry form, over a licensed athlete, names another runner.
void TestEntryPages::ownNameTypedAgainInAPanel()
{
    QFETCH(bool, form);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, athlete);
    QFETCH(QStringList, athletes);
    Run r;
    r.entered(7, "ÉMERY", "112233",
              {{"prenom", "Jeanne"}, {"anneenaissance", "1985"}, {"categorie", "SE"}, {"nationalite", "Fra"}});
    r.db().exec("UPDATE tAthlete SET sexe = 'F'");
    QPushButton *enregistrer = nullptr;
    if (form) {
        r.showEntries();
        r.grid()->setCurrentCell(0, 0);
        workspace::EntryFormPage *fiche = r.toForm();
        QVERIFY(fiche);
        QCOMPARE(r.shown(fiche, "nom"), QString("ÉMERY"));
        Run::typeIn(fiche, field, typed);
        enregistrer = fiche->button("cmdActionInfoAthleteEngagement(1)");
    } else {
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(page);
        auto *box = qobject_cast<QLineEdit *>(page->panel()->control(field));
        QVERIFY(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        enregistrer = page->button("cmdActionInfoAthlete(1)");
    }
    QVERIFY(enregistrer && enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const QString texte("nom || ' ' || prenom || ' (' || COALESCE(nolicence, '') || ')'");
    QCOMPARE(firstColumn(r.db(), "SELECT " + texte + " FROM tAthlete ORDER BY noathlete"), athletes);
    QCOMPARE(r.scalar("SELECT " + texte +
                      " FROM tAthlete a JOIN tEngagement_Individuel e ON e.noathlete = "
                      "a.noathlete WHERE e.dossard = 7")
                 .toString(),
             athlete);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 1);
}

void TestEntryPages::typedBibIsItsDigitsAlone_data()
{
    QTest::addColumn<bool>("form"); // typed in the entry form, else on the list
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bib");     // the entry's afterwards
    QTest::addColumn<QString>("message"); // the one box shown, empty for none
    const QString depassement(
        "L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6\r\n Source : Quorel Pedral\r\n");
    const QString format("Format de dossard non valide (format numérique)");
    // A bib beyond a bib's range is refused as range bounds are: cut to 32
    // bits, it was stored as another bib.
    for (const char *grand : {"99999999999", "2147483648"})
        QTest::newRow(qPrintable(QString("entry list: ") + grand)) << false << grand << "7" << depassement;
    QTest::newRow("entry list: the largest") << false << "2147483647"
                                             << "2147483647" << QString();
    // A bib is its digits alone: the numeric test took "1e3" as bib 1000
    // and "-5" as a bib.
    for (const char *texte : {"1e3", "1e12", "-5", "-99999999999", "12.0", "0x1A", "1 2", "+5", "inf"})
        QTest::newRow(qPrintable(QString("entry list: ") + texte)) << false << texte << "7" << format;
    QTest::newRow("entry list: blanks around") << false << " 12 "
                                               << "12" << QString();
    QTest::newRow("entry list: leading zero") << false << "012"
                                              << "12" << QString();
    // The form's box takes six characters.
    for (const char *texte : {"1e12", "1e99", "1e3", "-5", "12.0", "0x1A", "1 2"})
        QTest::newRow(qPrintable(QString("entry form: ") + texte)) << true << texte << "7" << format;
    QTest::newRow("entry form: eleven digits") << true << "99999999999"
                                               << "999999" << QString();
    QTest::newRow("entry form: blanks around") << true << " 12 "
                                               << "12" << QString();
}

// A bib typed on the entry list or form is its digits alone, blanks around
// them aside; anything else is refused and the entry keeps its bib.
void TestEntryPages::typedBibIsItsDigitsAlone()
{
    QFETCH(bool, form);
    QFETCH(QString, typed);
    QFETCH(QString, bib);
    QFETCH(QString, message);
    Run r;
    r.entered(7, "ANCIEN", {}, {{"prenom", "Jeanne"}, {"categorie", "SE"}, {"nationalite", "Fra"}});
    r.showEntries();
    r.ui.messages.clear();
    if (form) {
        r.grid()->setCurrentCell(0, 0);
        workspace::EntryFormPage *fiche = r.toForm();
        QVERIFY(fiche);
        Run::typeIn(fiche, "dossard", typed);
        QTest::mouseClick(fiche->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    } else {
        r.grid()->setFocus();
        r.grid()->setCurrentCell(0, r.model()->column("dossard"));
        r.type(typed);
        r.grid()->leaveRow();
    }
    if (message.isEmpty()) {
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    } else {
        QCOMPARE(r.ui.messages.size(), 1);
        QVERIFY2(r.ui.lastMessage().startsWith(message), qPrintable(r.ui.lastMessage()));
    }
    QCOMPARE(r.scalar("SELECT group_concat(dossard) FROM tEngagement_Individuel").toString(), bib);
}

void TestEntryPages::ownTeamTypedAgainKeepsItsIndex_data()
{
    QTest::addColumn<QString>("page"); // "liste", "fiche" or "equipes"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("teams"); // name:index of the teams typed, in key order
    QTest::addColumn<int>("team");      // the entry's, by position in that order
    for (const char *page : {"liste", "fiche", "equipes"}) {
        // The entry's own team in other letters or with blanks around it
        // is no change: no other team of that name takes the entry.
        QTest::newRow(qPrintable(QString(page) + ", small letters and blank after")) << page << "ac nord "
                                                                                     << "Ac Nord:1 Ac Nord:2" << 2;
        QTest::newRow(qPrintable(QString(page) + ", blanks around")) << page << "  AC NORD "
                                                                     << "Ac Nord:1 Ac Nord:2" << 2;
    }
    // Another name, without its blanks: another team on an entry page, the
    // team renamed on the teams page.
    QTest::newRow("liste, another name") << "liste"
                                         << " ac sud "
                                         << "Ac Nord:1 Ac Nord:2 Ac Sud:" << 3;
    QTest::newRow("equipes, another name") << "equipes"
                                           << " Ac Sud "
                                           << "Ac Nord:1 Ac Sud:2" << 2;
}

// A team name typed over an entry's team follows the one rule of names: the
// same name, accents, case and blanks around it aside, keeps its team.
void TestEntryPages::ownTeamTypedAgainKeepsItsIndex()
{
    QFETCH(QString, page);
    QFETCH(QString, typed);
    QFETCH(QString, teams);
    QFETCH(int, team);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Ac Nord', 1)", {compet});
    const qint64 deux = r.db().insert(
        "INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Ac Nord', 2)", {compet});
    r.entered(7, "ANCIEN", {}, {{"prenom", "Jeanne"}, {"categorie", "SE"}, {"nationalite", "Fra"}}, deux);
    r.showEntries();
    if (page == "fiche") {
        r.grid()->setCurrentCell(0, 0);
        workspace::EntryFormPage *fiche = r.toForm();
        QVERIFY(fiche);
        QCOMPARE(r.shown(fiche, "indiceequipe"), QString("2"));
        Run::typeIn(fiche, "nomequipe", typed);
        fiche->panel()->control("commentaire")->setFocus();
        QTest::mouseClick(fiche->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    } else if (page == "equipes") {
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Teams));
        grid::ui::GridView *g = r.compet()->currentPage()->findChild<grid::ui::GridView *>();
        QVERIFY(g);
        g->setCurrentCell(g->gridModel()->rowOfKey(deux), 0);
        taperCellule(*g, g->gridModel()->column("nomequipe"), typed);
        QVERIFY(g->leaveRow());
    } else {
        r.grid()->setFocus();
        r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
        r.type(typed);
        QVERIFY(r.grid()->leaveRow());
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const QStringList equipes = test::firstColumn(
        r.db(), "SELECT nomequipe || ':' || COALESCE(indiceequipe, '') FROM tEquipe WHERE nomequipe LIKE 'Ac %' "
                "ORDER BY noequipe");
    QCOMPARE(equipes.join(' '), teams);
    QCOMPARE(r.scalar("SELECT q.nomequipe || ':' || COALESCE(q.indiceequipe, '') FROM tEngagement_Individuel e "
                      "JOIN tEquipe q ON q.noequipe = e.noequipe")
                 .toString(),
             equipes.value(team - 1));
}

void TestEntryPages::challengeOfATeamShownOnItsRows_data()
{
    QTest::addColumn<bool>("aide"); // picked in the typing-help list, else typed
    QTest::newRow("typed") << false;
    QTest::newRow("picked") << true;
}

// A challenge typed or picked on an entry of a team is the team's: written
// at once, so that the team's other entries show it before the row is left.
void TestEntryPages::challengeOfATeamShownOnItsRows()
{
    QFETCH(bool, aide);
    Run r;
    const QVariant compet = r.ws().competition()->NoCompetition();
    const qint64 equipe = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'ASPTT')", {compet});
    // The list offers the challenges of the competition's teams.
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (?, 'AUTRE', 'ENT')", {compet});
    for (int bib : {7, 8})
        r.entered(bib, QString("COUREUR%1").arg(bib), QString("11%1").arg(bib), {}, equipe);
    r.showEntries();
    QCOMPARE(r.model()->rowCount(), 2);
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("typeparticipant"));
    if (aide) {
        QTest::keyClick(r.grid(), Qt::Key_F3);
        auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
        QVERIFY(liste);
        QTRY_VERIFY(liste->isVisible());
        const QList<int> items = liste->rowsMatching("ENT", Qt::MatchStartsWith);
        QVERIFY(!items.isEmpty());
        liste->setCurrentRow(items.first());
        QTest::keyClick(liste, Qt::Key_Return);
        QTRY_VERIFY(!liste->isVisible());
    } else {
        r.type("ENT");
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT typeparticipant FROM tEquipe WHERE noequipe = ?", {equipe}).toString(), QString("ENT"));
    QCOMPARE(r.model()->value(1, "typeparticipant").toString(), QString("ENT"));
    QCOMPARE(r.grid()->currentRow(), 0);
}

void TestEntryPages::namesakeOfAnotherCompetitionPickedOnAnEntry_data()
{
    QTest::addColumn<QVariant>("club");       // of the namesake
    QTest::addColumn<QVariant>("pratiquant"); // of the namesake
    QTest::addColumn<QString>("athlete");     // the entry's athlete afterwards: club, league, dept, practising
    QTest::addColumn<QString>("equipe");      // the entry's team afterwards (the club's, made in proper case)
    QTest::newRow("known club, practising") << QVariant("069012") << QVariant(-1) << "069012:ARA:069:-1"
                                            << "Ac Villeurbanne";
    QTest::newRow("known club, not practising") << QVariant("069012") << QVariant(0) << "069012:ARA:069:0"
                                                << "Ac Villeurbanne";
    // No club found: no team either; a practising not known is no "not
    // practising".
    QTest::newRow("unknown club, practising not known") << QVariant("099999") << QVariant() << ":::-1"
                                                        << "";
}

// Entry bib 7 is DUPONT Jean's, of team AC Nord; another workstation (its
// own connection on the base) gives the entry another runner or team, or
// deletes it; here a fill-in runs on the entry as read (a namesake picked,
// a licensee's licence, a team typed, Ctrl+L). Nothing is written: no
// athlete made or rewritten, no team made, the entry as the other left it,
// the collision told once.
void TestEntryPages::fillInOnAnEntryAnotherWorkstationChanged_data()
{
    QTest::addColumn<QString>("autre"); // what the other does to the entry: coureur (NOIR), equipe (AC Sud), supprime
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("dit"); // the start of the one box
    const QString coureur("coureur");
    const QString equipe("equipe");
    const QString supprime("supprime");
    const QString modifiee("Cette ligne a été modifiée sur un autre poste");
    const QString supprimee("Cette ligne a été supprimée sur un autre poste");
    QTest::newRow("namesake picked, entry given another runner") << coureur << "aide DUPONT Pierre" << modifiee;
    QTest::newRow("namesake picked, entry deleted") << supprime << "aide DUPONT Pierre" << supprimee;
    QTest::newRow("licensee's licence, entry given another runner") << coureur << "licence 123456" << modifiee;
    QTest::newRow("licensee's licence, entry deleted") << supprime << "licence 123456" << supprimee;
    QTest::newRow("team typed, entry given another team") << equipe << "equipe Zeta" << modifiee;
    QTest::newRow("team typed, entry deleted") << supprime << "equipe Zeta" << supprimee;
    QTest::newRow("Ctrl+L, entry given another team") << equipe << "ctrl+L" << modifiee;
    QTest::newRow("Ctrl+L, entry deleted") << supprime << "ctrl+L" << supprimee;
}

void TestEntryPages::fillInOnAnEntryAnotherWorkstationChanged()
{
    QFETCH(QString, autre);
    QFETCH(QString, saisie);
    QFETCH(QString, dit);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("DELETE FROM tEquipe");
    const qint64 nord = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'AC Nord')", {compet});
    const qint64 sud = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'AC Sud')", {compet});
    r.entered(7, "DUPONT", "111111",
              {{"prenom", "Jean"}, {"nomrecherche", "dupont"}, {"prenomrecherche", "jean"}, {"pratiquant", -1}}, nord);
    const qint64 noir = r.db().insert(
        "INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, nolicence) VALUES (?, 'NOIR', 'Eric', 'M', '777777')",
        {compet});
    const qint64 autreCompet =
        r.db().insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, nomrecherche, prenomrecherche, sexe, "
                "pratiquant) VALUES (?, '222222', 'DUPONT', 'Pierre', 'dupont', 'pierre', 'M', -1)",
                {autreCompet});
    const QVariant entree = r.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 7");
    r.showEntries();
    QCOMPARE(r.model()->rowCount(), 1);
    {
        Database poste;
        poste.open(r.db().path());
        if (autre == "coureur")
            poste.exec("UPDATE tEngagement_Individuel SET noathlete = ? WHERE noengagement = ?", {noir, entree});
        else if (autre == "equipe")
            poste.exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE noengagement = ?", {sud, entree});
        else
            poste.exec("DELETE FROM tEngagement_Individuel WHERE noengagement = ?", {entree});
    }
    const auto lignes = [&r](const QString &sql) { return firstColumn(r.db(), sql); };
    const QString athletes("SELECT noathlete || ':' || nocompetition || ':' || nom || ':' || COALESCE(prenom, '') || "
                           "':' || COALESCE(nolicence, '') FROM tAthlete ORDER BY noathlete");
    const QString equipes("SELECT noequipe || ':' || nomequipe FROM tEquipe ORDER BY noequipe");
    const QString engagements("SELECT dossard || ':' || noathlete || ':' || COALESCE(noequipe, '-') FROM "
                              "tEngagement_Individuel ORDER BY noengagement");
    const QStringList avant[] = {lignes(athletes), lignes(equipes), lignes(engagements)};
    r.ui.messages.clear();
    r.ui.errorDialogs.clear();
    r.grid()->setFocus();
    const QString valeur = saisie.section(' ', 1);
    if (saisie.startsWith("aide")) {
        r.grid()->setCurrentCell(0, r.model()->column("nom"));
        taperCellule(*r.grid(), r.grid()->currentColumn(), "dup", std::nullopt);
        QTest::keyClick(r.grid()->cellEditor(), Qt::Key_F3);
        auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
        QVERIFY(liste);
        QTRY_VERIFY(liste->isVisible());
        const QList<int> trouvees = liste->rowsMatching(valeur, Qt::MatchStartsWith);
        QCOMPARE(trouvees.size(), 1);
        liste->setCurrentRow(trouvees.first());
        QTest::keyClick(liste, Qt::Key_Return);
        QTRY_VERIFY(!liste->isVisible());
    } else if (saisie.startsWith("licence")) {
        r.grid()->setCurrentCell(0, r.model()->column("nolicence"));
        taperCellule(*r.grid(), r.grid()->currentColumn(), valeur);
    } else if (saisie.startsWith("equipe")) {
        r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
        taperCellule(*r.grid(), r.grid()->currentColumn(), valeur);
    } else {
        r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
        QTest::keyClick(r.grid(), Qt::Key_L, Qt::ControlModifier);
    }
    // The row left afterwards says nothing more.
    r.grid()->leaveRow();
    r.click(r.ws().competition()->key());
    QVERIFY2(r.ui.errorDialogs.isEmpty(), qPrintable(r.ui.errorDialogs.value(0).message));
    QVERIFY2(r.ui.messages.size() == 1, qPrintable(r.ui.messageTexts().join("\n----\n")));
    QVERIFY2(r.ui.lastMessage().startsWith(dit), qPrintable(r.ui.lastMessage()));
    QCOMPARE(lignes(athletes), avant[0]);
    QCOMPARE(lignes(equipes), avant[1]);
    QCOMPARE(lignes(engagements), avant[2]);
}

// A namesake of another competition picked in the name's typing help on an
// entry that has its athlete rewrites that athlete with the namesake's data
// (his number kept, his other entries following), and the entry takes the
// team of the namesake's club: no athlete is made.
void TestEntryPages::namesakeOfAnotherCompetitionPickedOnAnEntry()
{
    QFETCH(QVariant, club);
    QFETCH(QVariant, pratiquant);
    QFETCH(QString, athlete);
    QFETCH(QString, equipe);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("UPDATE tCompetition SET controlelicenceaut = 0 WHERE nocompetition = ?", {compet});
    r.ws().competition()->param().controleLicenceAut = false;
    r.db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('075001', 'Paris AC', 'IDF')");
    const qint64 paris = r.db().insert(
        "INSERT INTO tEquipe (nocompetition, nomequipe, noclub, noligue, nodept) VALUES (?, 'Paris AC', '075001', "
        "'IDF', '075')",
        {compet});
    const qint64 jean = r.entered(7, "DUPONT", "111111",
                                  {{"prenom", "Jean"},
                                   {"nomrecherche", "dupont"},
                                   {"prenomrecherche", "jean"},
                                   {"anneenaissance", "1980"},
                                   {"noclub", "075001"},
                                   {"noligue", "IDF"},
                                   {"nodept", "075"},
                                   {"pratiquant", -1},
                                   {"typelicence", "COMP"}},
                                  paris);
    const qint64 autre = r.db().insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, nomrecherche, prenomrecherche, sexe, "
                "anneenaissance, noclub, pratiquant, typelicence, nationalite) VALUES (?, '222222', 'DUPONT', "
                "'Pierre', 'dupont', 'pierre', 'M', '1990', ?, ?, 'COMP', 'Ita')",
                {autre, club, pratiquant});
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    r.showEntries();
    QCOMPARE(r.model()->rowCount(), 1);
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("nom"));
    taperCellule(*r.grid(), r.grid()->currentColumn(), "dup", std::nullopt);
    QTest::keyClick(r.grid()->cellEditor(), Qt::Key_F3);
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> lignes = liste->rowsMatching("DUPONT Pierre", Qt::MatchStartsWith);
    QCOMPARE(lignes.size(), 1);
    liste->setCurrentRow(lignes.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));

    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(r.scalar("SELECT noathlete || ':' || dossard FROM tEngagement_Individuel").toString(),
             QString("%1:7").arg(jean));
    QCOMPARE(r.scalar("SELECT nocompetition || ':' || nom || ':' || prenom || ':' || nolicence || ':' || "
                      "anneenaissance || ':' || nationalite FROM tAthlete WHERE noathlete = ?",
                      {jean})
                 .toString(),
             QString("%1:DUPONT:Pierre:222222:1990:Ita").arg(compet));
    QCOMPARE(r.scalar("SELECT COALESCE(noclub, '') || ':' || COALESCE(noligue, '') || ':' || COALESCE(nodept, '') "
                      "|| ':' || COALESCE(pratiquant, 'null') FROM tAthlete WHERE noathlete = ?",
                      {jean})
                 .toString(),
             athlete);
    QCOMPARE(r.scalar("SELECT COALESCE(q.nomequipe, '') FROM tEngagement_Individuel e LEFT JOIN tEquipe q ON "
                      "q.noequipe = e.noequipe")
                 .toString(),
             equipe);
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nocompetition = ? AND prenom = 'Pierre' AND "
                      "pratiquant IS ?",
                      {autre, pratiquant})
                 .toInt(),
             1);
}

void TestEntryPages::nationalityPickedKeepsItsCode()
{
    Run r;
    // Spain is among the nationalities a new base holds.
    // An athlete without nationality: the list shows them all.
    const qint64 athlete = r.entered(7, "ANCIEN", "123456");
    r.showEntries();
    const int row = 0;
    r.grid()->setCurrentCell(row, r.model()->column("nationalite"));
    r.grid()->setFocus();
    QTest::keyClick(r.grid(), Qt::Key_F3);
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> items = liste->rowsMatching("Esp - Espagne", Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    liste->setCurrentRow(items.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QCOMPARE(r.model()->value(row, "nationalite").toString(), QString("Esp"));
    QVERIFY(r.grid()->leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT nationalite FROM tAthlete WHERE noathlete = ?", {athlete}).toString(), QString("Esp"));
}

// Another workstation holds the file while a typing-help list is read: the
// failure is told through the central handler and no list opens; the file
// free again, the list opens.
void TestEntryPages::typingHelpOnAHeldFileIsTold_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("athletes") << "nom";
    QTest::newRow("nationalities") << "nationalite";
    QTest::newRow("teams") << "nomequipe";
}

void TestEntryPages::typingHelpOnAHeldFileIsTold()
{
    QFETCH(QString, field);
    Run r;
    const qint64 equipe = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'ASPTT')",
                                        {r.ws().competition()->NoCompetition()});
    r.entered(7, "ANCIEN", "123456", {}, equipe);
    schema::refreshAthleteSearchKeys(r.db());
    r.showEntries();
    r.grid()->setCurrentCell(0, r.model()->column(field));
    r.grid()->setFocus();
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    // Refused at once rather than after the wait for the file.
    r.db().exec("PRAGMA busy_timeout = 0");
    HeldFile autre(r.db().path());
    QVERIFY(autre.held());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(r.ui.lastMessage(), QString("La base de données est occupée par un autre poste : rien n'a été "
                                         "enregistré. Recommencez dans quelques instants.\r\n"));
    QVERIFY(!liste->isVisible());
    QVERIFY(autre.release());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QTRY_VERIFY(liste->isVisible());
    QCOMPARE(r.ui.messages.size(), 1);
}

void TestEntryPages::teamTypedIsFoundOrMade()
{
    Run r;
    r.newRow("nolicence");
    r.type("654321");
    const int row = r.grid()->currentRow();
    r.grid()->setCurrentCell(row, r.model()->column("nomequipe"));
    r.type("O'Lyon Running");
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const QVariant team = r.scalar("SELECT noequipe FROM tEquipe WHERE nomequipe = ?", {"O'Lyon Running"});
    QVERIFY(!team.isNull());
    QCOMPARE(r.scalar("SELECT noequipe FROM tEngagement_Individuel").toInt(), team.toInt());
    // The same name on another entry finds that team: it is not made twice.
    r.newRow("nomequipe");
    r.type("O'Lyon Running");
    QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe WHERE nomequipe = ?", {"O'Lyon Running"}).toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(DISTINCT noequipe) FROM tEngagement_Individuel").toInt(), 1);
    QCOMPARE(r.entryCount(), 2);
    // A team picked in the typing help (F3), with its index: that team.
    const qint64 second =
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'O''Lyon Running', 2)",
                      {r.ws().competition()->NoCompetition()});
    const int equipes = r.scalar("SELECT count(*) FROM tEquipe").toInt();
    r.newRow("nomequipe");
    QTest::keyClick(r.grid(), 'O');
    QTest::keyClick(r.grid()->cellEditor(), Qt::Key_F3);
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> items = liste->rowsMatching("O'Lyon Running 2", Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    liste->setCurrentRow(items.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe").toInt(), equipes);
    QCOMPARE(r.scalar("SELECT noequipe FROM tEngagement_Individuel ORDER BY noengagement DESC").toLongLong(), second);
}

void TestEntryPages::unknownNationalityBecomesFrench_data()
{
    QTest::addColumn<bool>("athletes"); // the athletes page, else the entry list
    QTest::newRow("entry list") << false;
    QTest::newRow("athletes") << true;
}

// Moving onto a nationality still unknown ("?") makes it French; the row
// written, the athlete is.
void TestEntryPages::unknownNationalityBecomesFrench()
{
    QFETCH(bool, athletes);
    Run r;
    r.newRow("nolicence");
    r.type("654321");
    QVERIFY(!r.model()->hasPending());
    r.db().exec("UPDATE tAthlete SET nationalite = '?' WHERE nolicence = '654321'");
    grid::ui::GridView *grille = nullptr;
    if (athletes) {
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(page);
        grille = page->grid();
    } else {
        r.click(r.ws().competition()->key());
        r.click(r.entries);
        grille = r.grid();
    }
    grid::GridModel *m = grille->gridModel();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->value(0, "nationalite").toString(), QString("?"));
    grille->setFocus();
    grille->setCurrentCell(0, m->column("nom"));
    QCOMPARE(m->value(0, "nationalite").toString(), QString("?"));
    grille->setCurrentCell(0, m->column("nationalite"));
    QCOMPARE(m->value(0, "nationalite").toString(), QString("Fra"));
    QVERIFY(grille->leaveRow());
    QCOMPARE(r.scalar("SELECT nationalite FROM tAthlete WHERE nolicence = '654321'").toString(), QString("Fra"));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// An athlete already of the competition is entered with the team of its own
// club, even where master clubs are used: no team of the master club is made
// beside it.
void TestEntryPages::athleteOfTheCompetitionTakesItsOwnClubsTeam()
{
    Run r;
    QVERIFY(r.ws().competition()->param().clubMaitre);
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069001', 'Lyon Maître', 'ARA')");
    r.db().exec("UPDATE tClub SET noclubmaitre = '069001' WHERE noclub = '069012'");
    const qint64 equipe = r.db().insert(
        "INSERT INTO tEquipe (nocompetition, nomequipe, noclub, noligue, nodept) VALUES (?, 'AC Villeurbanne', "
        "'069012', 'ARA', '069')",
        {compet});
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie, noclub) VALUES (?, "
                "'777777', 'LEGRAND', 'Luc', 'M', 'SE', '069012')",
                {compet});
    const QString equipes = "SELECT group_concat(nomequipe, ',') FROM (SELECT nomequipe FROM tEquipe WHERE "
                            "nocompetition = ? ORDER BY noequipe)";
    const QString avant = r.scalar(equipes, {compet}).toString();
    r.newRow("nolicence");
    r.type("777777");
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(r.scalar("SELECT noequipe FROM tEngagement_Individuel").toLongLong(), equipe);
    QCOMPARE(r.scalar(equipes, {compet}).toString(), avant);
}

void TestEntryPages::athletePageSavesAndDeletes()
{
    Run r;
    r.newRow("nolicence");
    r.type("654321");
    const qint32 no = r.scalar("SELECT noathlete FROM tAthlete WHERE nolicence = '654321'").toInt();
    // The competition's athletes node, chosen in the tree.
    QTreeWidgetItem *competition = r.tree()->topLevelItem(0);
    QTreeWidgetItem *athletes = nullptr;
    for (int i = 0; i < competition->childCount(); ++i)
        if (competition->child(i)->text(0).startsWith(QString("Athlète")))
            athletes = competition->child(i);
    QVERIFY(athletes);
    r.tree()->setCurrentItem(athletes);
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    QCOMPARE(page->grid()->gridModel()->rowCount(), 1);
    auto *prenom = qobject_cast<QLineEdit *>(page->panel()->control("prenom"));
    QVERIFY(prenom);
    QCOMPARE(prenom->text(), QString("Paul"));
    QPushButton *enregistrer = page->button("cmdActionInfoAthlete(1)");
    QVERIFY(!enregistrer->isVisible());
    // "Supprimer" is never shown: athletes go from the list's popup or Ctrl+S.
    QPushButton *supprimer = page->button("cmdActionInfoAthlete(2)");
    QVERIFY(supprimer && !supprimer->isVisible());

    // A first name with an apostrophe typed in the panel, then "Enregistrer".
    prenom->setFocus();
    prenom->selectAll();
    QTest::keyClicks(prenom, "Jean-Paul D'Arc");
    QVERIFY(enregistrer->isVisible());
    QVERIFY(!supprimer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT prenom FROM tAthlete WHERE noathlete = ?", {no}).toString(),
             QString("Jean-Paul D'Arc")); // a hyphen or an apostrophe starts a word too
    QVERIFY(!enregistrer->isVisible());

    // A licensee's licence typed in the panel fills its fields; the panel's
    // athlete stays the list's, and nothing is written until saved.
    auto *licence = qobject_cast<QLineEdit *>(page->panel()->control("nolicence"));
    QVERIFY(licence);
    licence->setFocus();
    licence->selectAll();
    QTest::keyClicks(licence, "123456");
    QTest::keyClick(licence, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(prenom->text(), QString("Claire"));
    QCOMPARE(qobject_cast<QLineEdit *>(page->panel()->control("anneenaissance"))->text(), QString("04/05/1990"));
    QCOMPARE(r.ws().competition()->infoAthlete().NoAthlete().toInt(), no);
    QCOMPARE(r.scalar("SELECT prenom FROM tAthlete WHERE noathlete = ?", {no}).toString(), QString("Jean-Paul D'Arc"));
    QVERIFY(enregistrer->isVisible());
    // A licence found nowhere empties the athlete fields, and keeps the licence.
    licence->selectAll();
    QTest::keyClicks(licence, "000000");
    QTest::keyClick(licence, Qt::Key_Return);
    QCOMPARE(prenom->text(), QString());
    QCOMPARE(licence->text(), QString("000000"));

    QVERIFY(!supprimer->isVisible());

    // "Supprimer..." of the list's popup, confirmed: the athlete goes, its
    // entry stays without athlete.
    grid::ui::GridView *liste = page->grid();
    const QPoint at = liste->visualRect(liste->gridModel()->index(0, liste->gridModel()->column("nom"))).center();
    QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, at, liste->viewport()->mapToGlobal(at));
    QApplication::sendEvent(liste->viewport(), &clicDroit);
    QMenu *popup = r.app->popups().menu("mnuSaisieListeAthlete");
    QVERIFY(popup && popup->isVisible());
    r.ui.answer(Answer::Yes);
    QAction *suppression = r.app->popups().action("mnuSaisieListeAthlete_sm1(0)");
    QVERIFY(suppression && suppression->isEnabled());
    popup->hide();
    suppression->trigger();
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les athlètes sélectionnés de la compétition.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE noathlete = ?", {no}).toInt(), 0);
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(page->grid()->gridModel()->rowCount(), 0);
}

// The athletes list: the columns of its design, and a header click's sort
// kept through a filter, a save, a new row, a deletion and the page shown
// again.
void TestEntryPages::athleteListKeepsItsSort()
{
    Run r;
    const QVariantMap valide{{"categorie", "SE"}, {"nationalite", "Fra"}};
    r.entered(1, "CHARLIE", "1", valide);
    r.entered(2, "ALPHA", "3", valide);
    r.entered(3, "BRAVO", "2", valide);
    r.entered(4, "DELTA", "4", valide);
    r.db().exec("UPDATE tAthlete SET sexe = 'F' WHERE nom = 'DELTA'");
    const QString node = competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes);
    r.click(node);
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    grid::ui::GridView *g = page->grid();
    const auto noms = [&g] {
        QStringList n;
        for (int row = 0; row < g->gridModel()->rowCount(); ++row)
            n << g->gridModel()->value(row, "nom").toString();
        return n;
    };
    QCOMPARE(noms(), (QStringList{"CHARLIE", "BRAVO", "ALPHA", "DELTA"})); // by licence
    QStringList captions;
    for (int col = 0; col < g->gridModel()->columnCount(); ++col)
        if (!g->isColumnHidden(col))
            captions << g->gridModel()->headerData(col, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"Licence", "Nom", "Prenom", "Naiss.", "Sexe", "Cat.", "Nat.", "Club ZAT", "Ligue",
                                    "Dép.", "Type licence", "Prat.", "P. Lic", "Val. Lic", "Mutation", "Code Mut.",
                                    "Niv. Class", "Situation", "Carte séjour"}));

    // "Nom" clicked.
    QHeaderView *entete = g->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(g->gridModel()->column("nom")) + 5, entete->height() / 2));
    const QStringList parNom{"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
    QCOMPARE(noms(), parNom);
    // A first name saved from the panel.
    auto *prenom = qobject_cast<QLineEdit *>(page->panel()->control("prenom"));
    QVERIFY(prenom);
    prenom->setFocus();
    QTest::keyClicks(prenom, "Jean");
    QTest::mouseClick(page->button("cmdActionInfoAthlete(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(noms(), parNom);
    // A new row: no name yet, first in that sort.
    r.ws().competition()->infoAthlete().Add();
    QCOMPARE(noms(), QStringList{""} + parNom);
    // Deleted again (Ctrl+S).
    r.ui.answer(Answer::Yes);
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(noms(), parNom);
    // "Filtrer" on the men.
    auto *sexe = qobject_cast<QComboBox *>(page->filters()->control("sexe"));
    QVERIFY(sexe);
    sexe->setCurrentIndex(sexe->findText("M"));
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionFiltreListeAthlete(0)"), Qt::LeftButton);
    const QStringList hommes{"ALPHA", "BRAVO", "CHARLIE"};
    QCOMPARE(noms(), hommes);
    // The page left and shown again: filter and sort as they were.
    r.click(r.ws().competition()->key());
    r.click(node);
    page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    g = page->grid();
    QCOMPARE(noms(), hommes);
    QCOMPARE(qobject_cast<QComboBox *>(page->filters()->control("sexe"))->currentText(), QString("M"));
}

// Enter in the licence box of the athlete panel: the nationality shown is
// the item that begins with the licensee's code, letter case aside, cut to
// its code; a code that no item begins leaves the box empty.
void TestEntryPages::athletePanelLicenceGivesTheNationalityCode_data()
{
    QTest::addColumn<QString>("stored"); // the licensee's nationality
    QTest::addColumn<QString>("shown");
    QTest::newRow("small letters") << "fra"
                                   << "Fra";
    QTest::newRow("capitals") << "ESP"
                              << "Esp";
    QTest::newRow("no such nationality") << "XYZ"
                                         << "";
}

void TestEntryPages::athletePanelLicenceGivesTheNationalityCode()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Run r;
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie, nationalite) "
                "VALUES ('880001', 'ÉTRANGER', 'Luis', '1990-01-01', 'M', 'SE', ?)",
                {stored});
    const qint64 athlete = r.entered(1, "ANCIEN", "111111", {{"nationalite", "Ita"}});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    auto *licence = qobject_cast<QLineEdit *>(page->panel()->control("nolicence"));
    auto *nationalite = qobject_cast<QComboBox *>(page->panel()->control("nationalite"));
    QVERIFY(licence && nationalite);
    QCOMPARE(nationalite->currentText(), QString("Ita"));
    licence->setFocus();
    licence->selectAll();
    QTest::keyClicks(licence, "880001");
    QTest::keyClick(licence, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(qobject_cast<QLineEdit *>(page->panel()->control("nom"))->text(), QString("ÉTRANGER"));
    QCOMPARE(nationalite->currentText(), shown);
    if (shown.isEmpty())
        return;
    QTest::mouseClick(page->button("cmdActionInfoAthlete(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT nationalite FROM tAthlete WHERE noathlete = ?", {athlete}).toString(), shown);
}

void TestEntryPages::athletePanelLicenceKeepsTheCurrentAthlete_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QStringList>("shown"); // nom, prenom, naiss., sexe, cat. (of the birth), nationalite
    QTest::addColumn<bool>("saved");        // "Enregistrer" then rewrites the current athlete with them
    QTest::newRow("licensee") << "880001" << QStringList{"MARTIN", "Claire", "04/05/1990", "F", "SE", "Fra"} << true;
    QTest::newRow("athlete of another competition")
        << "555002" << QStringList{"PETIT", "Luc", "1970", "M", "VE", "Fra"} << true;
    QTest::newRow("athlete of this competition")
        << "555001" << QStringList{"LEROY", "Marc", "1985", "M", "VE", "Fra"} << false;
    QTest::newRow("found nowhere") << "000000" << QStringList(6, QString()) << false;
}

// Enter in the licence box of the athletes page's panel fills its athlete
// fields from this competition's athlete, else the licensee, else another
// competition's athlete, or empties every one of them (the licence stays as
// typed). Nothing is written, and the panel's athlete stays the list's
// current one: "Enregistrer" rewrites that athlete, no other is made.
void TestEntryPages::athletePanelLicenceKeepsTheCurrentAthlete()
{
    QFETCH(QString, licence);
    QFETCH(QStringList, shown);
    QFETCH(bool, saved);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie, nationalite) "
                "VALUES ('880001', 'MARTIN', 'Claire', '1990-05-04', 'F', 'SE', 'fra')");
    const qint64 leroy = r.db().insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, anneenaissance, "
                                       "sexe, categorie, nationalite) VALUES (?, '555001', 'LEROY', 'Marc', '1985', "
                                       "'M', 'SE', 'Fra')",
                                       {compet});
    const qint64 other = r.db().insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, anneenaissance, sexe, categorie, "
                "nationalite) VALUES (?, '555002', 'PETIT', 'Luc', '1970', 'M', 'VE', 'Fra')",
                {other});
    const qint64 ancien =
        r.entered(1, "ANCIEN", "111111",
                  {{"prenom", "Jean"}, {"anneenaissance", "1980"}, {"categorie", "SE"}, {"nationalite", "Ita"}});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    grid::GridModel &m = *page->grid()->gridModel();
    page->grid()->setCurrentCell(m.rowOfKey(ancien), 0);
    QCOMPARE(qobject_cast<QLineEdit *>(page->panel()->control("nom"))->text(), QString("ANCIEN"));
    const QString avant = r.scalar("SELECT group_concat(noathlete || nom || COALESCE(nolicence, ''), ',') FROM "
                                   "tAthlete")
                              .toString();
    auto *boite = qobject_cast<QLineEdit *>(page->panel()->control("nolicence"));
    QVERIFY(boite);
    boite->setFocus();
    boite->selectAll();
    QTest::keyClicks(boite, licence);
    QTest::keyClick(boite, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const QStringList tags{"nom", "prenom", "anneenaissance", "sexe", "categorie", "nationalite"};
    for (int i = 0; i < tags.size(); ++i) {
        QWidget *w = page->panel()->control(tags[i]);
        const auto *ligne = qobject_cast<QLineEdit *>(w);
        const auto *liste = qobject_cast<QComboBox *>(w);
        QVERIFY2(ligne || liste, qPrintable(tags[i]));
        QCOMPARE(ligne ? ligne->text() : liste->currentText(), shown[i]);
    }
    QCOMPARE(boite->text(), licence);
    QVERIFY(page->button("cmdActionInfoAthlete(1)")->isVisible());
    // Nothing written yet.
    QCOMPARE(r.scalar("SELECT group_concat(noathlete || nom || COALESCE(nolicence, ''), ',') FROM tAthlete").toString(),
             avant);
    if (!saved)
        return;
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    QTest::mouseClick(page->button("cmdActionInfoAthlete(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(r.scalar("SELECT nom || ':' || nolicence || ':' || sexe FROM tAthlete WHERE noathlete = ?", {ancien})
                 .toString(),
             shown[0] + ":" + licence + ":" + shown[3]);
    QCOMPARE(r.scalar("SELECT nom FROM tAthlete WHERE noathlete = ?", {leroy}).toString(), QString("LEROY"));
}

// Enter in the licence box while another workstation holds the file: the
// fill-in ends without a word and the fields stay as they were; the file
// free again, the licensee fills them.
void TestEntryPages::licenceOnAHeldFileFillsNothing_data()
{
    QTest::addColumn<bool>("form"); // the entry form, else the athletes page
    QTest::newRow("athletes page") << false;
    QTest::newRow("entry form") << true;
}

void TestEntryPages::licenceOnAHeldFileFillsNothing()
{
    QFETCH(bool, form);
    Run r;
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie, nationalite) "
                "VALUES ('880001', 'ÉTRANGER', 'Luis', '1990-01-01', 'M', 'SE', 'Fra')");
    QLineEdit *licence = nullptr;
    QLineEdit *nom = nullptr;
    if (form) {
        auto *fiche = r.toForm();
        QVERIFY(fiche);
        Run::typeIn(fiche, "nom", "ANCIEN");
        Run::typeIn(fiche, "nolicence", "880001");
        licence = qobject_cast<QLineEdit *>(fiche->panel()->control("nolicence"));
        nom = qobject_cast<QLineEdit *>(fiche->panel()->control("nom"));
    } else {
        r.entered(1, "ANCIEN", "111111");
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(page);
        licence = qobject_cast<QLineEdit *>(page->panel()->control("nolicence"));
        nom = qobject_cast<QLineEdit *>(page->panel()->control("nom"));
        QVERIFY(licence);
        licence->setFocus();
        licence->selectAll();
        QTest::keyClicks(licence, "880001");
    }
    QVERIFY(licence && nom);
    QCOMPARE(nom->text(), QString("ANCIEN"));
    // Refused at once rather than after the wait for the file.
    r.db().exec("PRAGMA busy_timeout = 0");
    HeldFile autre(r.db().path());
    QVERIFY(autre.held());
    QTest::keyClick(licence, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(nom->text(), QString("ANCIEN"));
    QCOMPARE(licence->text(), QString("880001"));
    QVERIFY(autre.release());
    QTest::keyClick(licence, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(nom->text(), QString("ÉTRANGER"));
}

// Enter in the licence box of the athlete panel, the athlete found holding a
// birth that cannot be read: shown as stored, the birth box takes the focus
// back as when it is left.
void TestEntryPages::athletePanelLicenceWithABirthUnread()
{
    Run r;
    const qint64 autre = r.db()
                             .query("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross 2024', 1)")
                             .lastInsertId()
                             .toLongLong();
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, anneenaissance, sexe, categorie) "
                "VALUES (?, '555002', 'PETIT', 'Luc', '19x0', 'M', 'VE')",
                {autre});
    r.entered(1, "ANCIEN", "111111", {{"categorie", "SE"}});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(page->window()));
    auto *licence = qobject_cast<QLineEdit *>(page->panel()->control("nolicence"));
    auto *naissance = qobject_cast<QLineEdit *>(page->panel()->control("anneenaissance"));
    QVERIFY(licence && naissance);
    licence->setFocus();
    licence->selectAll();
    QTest::keyClicks(licence, "555002");
    QTRY_COMPARE(QApplication::focusWidget(), licence);
    QTest::keyClick(licence, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(qobject_cast<QLineEdit *>(page->panel()->control("nom"))->text(), QString("PETIT"));
    QCOMPARE(naissance->text(), QString("19x0"));
    QTRY_COMPARE(QApplication::focusWidget(), naissance);
}

// Another workstation holds the file while the athlete panel lists the events
// of the athlete moved to: the panel stops there without a word, and never
// shows the former athlete's events; the file free again, they come back.
void TestEntryPages::athletePanelOnAHeldFileSaysNothing()
{
    Run r;
    r.entered(1, "ANCIEN", "111111");
    r.db().exec("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, ordreedit) VALUES (?, 'Course 1', 1)",
                {r.ws().epreuve()->NoEpreuveCompetition()});
    r.db().exec("INSERT INTO tAthlete (nocompetition, nom, sexe, nolicence) VALUES (?, 'BERNARD', 'M', '222222')",
                {r.ws().competition()->NoCompetition()});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    grid::ui::GridView *liste = page->grid();
    QCOMPARE(liste->gridModel()->rowCount(), 2);
    liste->setCurrentCell(0, liste->gridModel()->column("nom"));
    const competition::FormState &panneau = r.ws().competition()->infoAthlete().panneau();
    auto *nom = qobject_cast<QLineEdit *>(page->panel()->control("nom"));
    QVERIFY(nom);
    QCOMPARE(nom->text(), QString("ANCIEN"));
    QCOMPARE(panneau.rows("epreuves").size(), 1);

    r.db().exec("PRAGMA busy_timeout = 0");
    HeldFile autre(r.db().path());
    QVERIFY(autre.held());
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Down);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(nom->text(), QString("BERNARD"));
    QVERIFY(panneau.rows("epreuves").isEmpty());
    QVERIFY(autre.release());
    QTest::keyClick(liste, Qt::Key_Up);
    QCOMPARE(nom->text(), QString("ANCIEN"));
    QCOMPARE(panneau.rows("epreuves").size(), 1);
    QVERIFY(r.ui.messages.isEmpty());
}

// Every kind of control: what the program writes is shown, what the user does
// goes back into the state, and clearing empties the values but not the
// captions.
// The athlete panel: the birth written in full with its category, a club
// giving its league, department and master club, a league giving the clubs
// of the department shown or of the league, a club typed outside the list
// emptied.
// The combo boxes of the athlete panel, the entry form and the athlete
// list's filter, typed then left with Tab: a department completes as it is
// typed and is emptied when left with a text that no item begins; a sex
// becomes its list's item and gives the category of the birth year shown; a
// situation becomes the first item it begins, and shows its text as its
// tooltip; the filter's team is emptied when no team bears that name.
void TestEntryPages::comboBoxesTypedAndLeft_data()
{
    QTest::addColumn<QString>("page"); // "form", "athletes" (the panel) or "filter"
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping"); // the text before the box is left; empty: not checked
    QTest::addColumn<QString>("left");        // the text once the box is left
    QTest::addColumn<QString>("categorie");   // the category shown then; "-": not checked
    QTest::newRow("form: department") << "form"
                                      << "nodept"
                                      << "9"
                                      << "971"
                                      << "971"
                                      << "-";
    QTest::newRow("panel: department") << "athletes"
                                       << "nodept"
                                       << "9"
                                       << "971"
                                       << "971"
                                       << "-";
    QTest::newRow("panel: department no item begins") << "athletes"
                                                      << "nodept"
                                                      << "9x"
                                                      << "9x"
                                                      << ""
                                                      << "-";
    QTest::newRow("form: department no item begins") << "form"
                                                     << "nodept"
                                                     << "abc"
                                                     << ""
                                                     << ""
                                                     << "-";
    QTest::newRow("competition: department no item begins") << "competition"
                                                            << "nodept"
                                                            << "9x"
                                                            << "9x"
                                                            << ""
                                                            << "-";
    QTest::newRow("form: sex") << "form"
                               << "sexe"
                               << "f"
                               << ""
                               << "F"
                               << "SE";
    QTest::newRow("panel: sex") << "athletes"
                                << "sexe"
                                << "m"
                                << ""
                                << "M"
                                << "SE";
    QTest::newRow("form: sex not in the list") << "form"
                                               << "sexe"
                                               << "x"
                                               << ""
                                               << ""
                                               << "-";
    QTest::newRow("panel: situation") << "athletes"
                                      << "codeetranger"
                                      << "etr"
                                      << ""
                                      << "Etranger non muté"
                                      << "-";
    QTest::newRow("panel: situation not in the list") << "athletes"
                                                      << "codeetranger"
                                                      << "zz"
                                                      << ""
                                                      << ""
                                                      << "-";
    QTest::newRow("filter: team that does not exist") << "filter"
                                                      << "nomequipe"
                                                      << "inconnue"
                                                      << ""
                                                      << ""
                                                      << "-";
    // The filter's items are the teams' names, a blank and their index.
    QTest::newRow("filter: team") << "filter"
                                  << "nomequipe"
                                  << "as"
                                  << "ASPTT "
                                  << "ASPTT "
                                  << "-";
}

void TestEntryPages::comboBoxesTypedAndLeft()
{
    QFETCH(QString, page);
    QFETCH(QString, tag);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, left);
    QFETCH(QString, categorie);
    Run r;
    const qint64 equipe = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'ASPTT')",
                                        {r.ws().competition()->NoCompetition()});
    QWidget *panel = nullptr;
    const auto controle = [&panel](const QString &nom) -> QWidget * {
        if (auto *p = qobject_cast<workspace::FormPanel *>(panel))
            return p->control(nom);
        return panel->findChild<QWidget *>((nom == u"anneenaissance" ? "txt_" : "cbo_") + nom);
    };
    if (page == u"competition") {
        r.click(r.ws().competition()->key());
        panel = r.compet()->currentPage();
        QVERIFY(panel);
    } else if (page == u"form") {
        auto *form = r.toForm();
        QVERIFY(form);
        panel = form->panel();
    } else {
        r.entered(7, "ANCIEN", "123456", {}, equipe);
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *athletes = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(athletes);
        panel = page == u"filter" ? athletes->filters() : athletes->panel();
    }
    panel->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel->window()));
    if (auto *naissance = qobject_cast<QLineEdit *>(controle("anneenaissance"))) {
        naissance->setFocus();
        naissance->selectAll();
        QTest::keyClicks(naissance, "2000");
    }
    auto *combo = qobject_cast<QComboBox *>(controle(tag));
    QVERIFY(combo && combo->lineEdit());
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), typed);
    if (!whileTyping.isEmpty())
        QCOMPARE(combo->currentText(), whileTyping);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    QTRY_VERIFY(!combo->lineEdit()->hasFocus());
    QCOMPARE(combo->currentText(), left);
    if (categorie != u"-")
        QCOMPARE(qobject_cast<QComboBox *>(controle("categorie"))->currentText(), categorie);
    if (tag == u"codeetranger")
        QCOMPARE(combo->toolTip(), left);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// An empty nationality box proposes France when the user comes into it; a
// code typed there replaces it, whether the box was clicked or reached by
// Tab, and is kept when the box is left.
void TestEntryPages::nationalityTypedInAPanel_data()
{
    QTest::addColumn<bool>("athletes"); // the athletes page, else the entry form
    QTest::addColumn<bool>("click");    // the box clicked, else reached by Tab
    QTest::newRow("entry form, clicked") << false << true;
    QTest::newRow("entry form, by Tab") << false << false;
    QTest::newRow("athletes page, clicked") << true << true;
    QTest::newRow("athletes page, by Tab") << true << false;
}

void TestEntryPages::nationalityTypedInAPanel()
{
    QFETCH(bool, athletes);
    QFETCH(bool, click);
    Run r;
    workspace::FormPanel *panel = nullptr;
    if (athletes) {
        r.entered(7, "ANCIEN", "123456");
        r.db().exec("UPDATE tAthlete SET nationalite = NULL");
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(page);
        panel = page->panel();
    } else {
        auto *form = r.toForm();
        QVERIFY(form);
        panel = form->panel();
    }
    panel->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel->window()));
    auto *nationalite = qobject_cast<QComboBox *>(panel->control("nationalite"));
    QVERIFY(nationalite && nationalite->lineEdit());
    QCOMPARE(nationalite->currentText(), QString());
    if (click) {
        QTest::mouseClick(nationalite->lineEdit(), Qt::LeftButton);
    } else {
        // The box before it in the Tab order, then Tab.
        QWidget *avant = nationalite->previousInFocusChain();
        while (avant && !(avant->focusPolicy() & Qt::TabFocus))
            avant = avant->previousInFocusChain();
        QVERIFY(avant);
        avant->setFocus();
        QTest::keyClick(avant, Qt::Key_Tab);
    }
    QTRY_VERIFY(nationalite->lineEdit()->hasFocus());
    QCOMPARE(nationalite->currentText(), QString("Fra - France"));
    // The proposal is selected, so that what is typed replaces it.
    QTRY_COMPARE(nationalite->lineEdit()->selectedText(), QString("Fra - France"));
    QTest::keyClicks(nationalite->lineEdit(), "Esp");
    QTest::keyClick(nationalite->lineEdit(), Qt::Key_Tab);
    QVERIFY(!nationalite->lineEdit()->hasFocus());
    QCOMPARE(nationalite->currentText(), QString("Esp"));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

void TestEntryPages::athletePanelLabels_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("label");
    // The sex and the category stand under one label, with beside it the
    // red star of a field the athlete requires.
    QTest::newRow("sexe") << "sexe"
                          << "catégorie *";
    QTest::newRow("categorie") << "categorie"
                               << "";
    QTest::newRow("nodept") << "nodept"
                            << "dept";
    QTest::newRow("codeetranger") << "codeetranger"
                                  << "situation";
    QTest::newRow("adresse1") << "adresse1"
                              << "adresse 1";
    QTest::newRow("adresse2") << "adresse2"
                              << "adresse 2";
    QTest::newRow("codepostal") << "codepostal"
                                << "cp";
    QTest::newRow("ville") << "ville"
                           << "ville";
    QTest::newRow("tel") << "tel"
                         << "tel";
    QTest::newRow("email") << "email"
                           << "e-mail";
}

void TestEntryPages::athletePanelLabels()
{
    QFETCH(QString, tag);
    QFETCH(QString, label);
    Run r;
    r.newRow("nolicence");
    r.type("654321");
    QTreeWidgetItem *competition = r.tree()->topLevelItem(0);
    for (int i = 0; i < competition->childCount(); ++i)
        if (competition->child(i)->text(0).startsWith(QString("Athlète")))
            r.tree()->setCurrentItem(competition->child(i));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    QWidget *control = page->panel()->control(tag);
    QVERIFY(control);
    QCOMPARE(libelleEtEtoile(page->panel(), control), label);
}

void TestEntryPages::athletePanelBoxesLeftAndChosen()
{
    Run r;
    r.db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069001', 'Lyon Maître', 'ARA'), "
                "('976001', 'Mamoudzou AC', 'MAY'), ('976002', 'Dzaoudzi AC', 'MAY')");
    r.db().exec("UPDATE tClub SET noclubmaitre = '069001' WHERE noclub = '069012'");
    r.newRow("nolicence");
    r.type("654321");
    QTreeWidgetItem *competition = r.tree()->topLevelItem(0);
    for (int i = 0; i < competition->childCount(); ++i)
        if (competition->child(i)->text(0).startsWith(QString("Athlète")))
            r.tree()->setCurrentItem(competition->child(i));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    workspace::FormPanel *panel = page->panel();
    auto *naissance = qobject_cast<QLineEdit *>(panel->control("anneenaissance"));
    auto *nom = qobject_cast<QLineEdit *>(panel->control("nom"));
    auto *club = qobject_cast<QComboBox *>(panel->control("noclub"));
    auto *ligue = qobject_cast<QComboBox *>(panel->control("noligue"));
    auto *dept = qobject_cast<QComboBox *>(panel->control("nodept"));
    auto *categorie = qobject_cast<QComboBox *>(panel->control("categorie"));
    QVERIFY(naissance && nom && club && ligue && dept && categorie);

    // A two-digit year is a year of this century up to 15.
    naissance->setFocus();
    naissance->selectAll();
    QTest::keyClicks(naissance, "12");
    nom->setFocus();
    QCOMPARE(naissance->text(), QString("2012"));
    QVERIFY(!categorie->currentText().isEmpty());
    QVERIFY(page->button("cmdActionInfoAthlete(1)")->isVisible());
    // Not a birth: the cursor stays, no message.
    naissance->setFocus();
    naissance->selectAll();
    QTest::keyClicks(naissance, "1x");
    nom->setFocus();
    QCOMPARE(naissance->text(), QString("1x"));
    QTRY_VERIFY(naissance->hasFocus());
    QVERIFY(r.ui.messages.isEmpty());
    naissance->selectAll();
    QTest::keyClicks(naissance, "2012");

    // A club with a master club: its own league, its department, and the
    // master club shown.
    const auto choisir = [](QComboBox *combo, const QString &debut) {
        const int i = combo->findText(debut, Qt::MatchStartsWith);
        QVERIFY2(i >= 0, qPrintable(debut));
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    };
    // With master clubs in use (a new competition's choice), the master
    // club's row gives the league and no master club is shown.
    auto *maitre = panel->findChild<QLabel *>("lbl_lblNomClubM");
    QVERIFY(maitre);
    QVERIFY(r.ws().competition()->param().clubMaitre);
    choisir(club, "069012");
    QVERIFY(ligue->currentText().startsWith("ARA"));
    QCOMPARE(dept->currentText(), QString("069"));
    QVERIFY(!maitre->isVisibleTo(panel));
    // Without: the club's own row, and its master club shown.
    r.ws().competition()->param().clubMaitre = false;
    choisir(club, "069012");
    QVERIFY(maitre->isVisibleTo(panel));
    QCOMPARE(maitre->text(), QString("069001 - Lyon Maître"));
    choisir(club, "069001");
    QVERIFY(!maitre->isVisibleTo(panel));

    // A league while a department is shown: that department's clubs.
    choisir(ligue, "MAY");
    QCOMPARE(club->count(), 3); // the empty item, 069001 and 069012
    // Without a department: the league's clubs.
    dept->setCurrentIndex(-1);
    dept->setEditText(QString());
    choisir(ligue, "MAY");
    QCOMPARE(club->count(), 3);
    QVERIFY(club->findText("976002", Qt::MatchStartsWith) > 0);
    // A club typed outside the list is emptied when left.
    club->setFocus();
    club->lineEdit()->selectAll();
    QTest::keyClicks(club->lineEdit(), "zzz");
    nom->setFocus();
    QCOMPARE(club->currentText(), QString());
}

void TestEntryPages::athletePanelSavesItsClubAndBoxes_data()
{
    QTest::addColumn<bool>("clubMaitre");
    QTest::addColumn<QString>("club"); // the item chosen by its first characters; empty: the box emptied
    QTest::addColumn<QString>("noclub");
    QTest::addColumn<QString>("noclubreel");
    // The athlete's stored club is 069012 (its own), 069001 its master.
    QTest::newRow("master clubs, a club with a master") << true << "069012"
                                                        << "069001"
                                                        << "069012";
    QTest::newRow("master clubs, the box emptied") << true << ""
                                                   << "069001"
                                                   << "";
    QTest::newRow("no master clubs, a club with a master") << false << "069012"
                                                           << "069012"
                                                           << "069012";
    QTest::newRow("no master clubs, the box emptied") << false << ""
                                                      << ""
                                                      << "";
}

// "Enregistrer" of the athlete panel: the club chosen (its master club
// where master clubs are used), an empty date, an empty text, no status
// chosen and a long category.
void TestEntryPages::athletePanelSavesItsClubAndBoxes()
{
    QFETCH(bool, clubMaitre);
    QFETCH(QString, club);
    QFETCH(QString, noclub);
    QFETCH(QString, noclubreel);
    Run r;
    r.db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069001', 'Lyon Maître', 'ARA')");
    r.db().exec("UPDATE tClub SET noclubmaitre = '069001' WHERE noclub = '069012'");
    const qint64 athlete = r.entered(7, "ANCIEN", {},
                                     {{"anneenaissance", "1990"},
                                      {"categorie", "SE"},
                                      {"nationalite", "Fra"},
                                      {"noclub", "069001"},
                                      {"noclubreel", "069012"},
                                      {"ville", "Lyon"},
                                      {"datemutation", "2020-01-02"},
                                      {"codeetranger", 2}});
    r.ws().competition()->param().clubMaitre = clubMaitre;
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    workspace::FormPanel *panel = page->panel();
    auto *combo = qobject_cast<QComboBox *>(panel->control("noclub"));
    auto *ville = qobject_cast<QLineEdit *>(panel->control("ville"));
    auto *mutation = qobject_cast<QLineEdit *>(panel->control("datemutation"));
    auto *statut = qobject_cast<QComboBox *>(panel->control("codeetranger"));
    QVERIFY(combo && ville && mutation && statut);
    QVERIFY(combo->currentText().startsWith("069012 - "));
    if (club.isEmpty()) {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    } else {
        const int i = combo->findText(club, Qt::MatchStartsWith);
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
    ville->setFocus();
    ville->selectAll();
    QTest::keyClick(ville, Qt::Key_Delete);
    mutation->setFocus();
    mutation->selectAll();
    QTest::keyClick(mutation, Qt::Key_Delete);
    statut->setCurrentIndex(-1);
    QPushButton *enregistrer = page->button("cmdActionInfoAthlete(1)");
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(!enregistrer->isVisible());
    const QVariantMap a = r.db()
                              .rows("SELECT noclub, noclubreel, ville, datemutation, codeetranger, categorie FROM "
                                    "tAthlete WHERE noathlete = ?",
                                    {athlete})
                              .first();
    QCOMPARE(a.value("noclub").toString(), noclub);
    QCOMPARE(a.value("noclub").isNull(), noclub.isEmpty());
    QCOMPARE(a.value("noclubreel").toString(), noclubreel);
    QCOMPARE(a.value("noclubreel").isNull(), noclubreel.isEmpty());
    // An empty text box of a text field stores an empty text; of a date,
    // nothing.
    QVERIFY(!a.value("ville").isNull());
    QCOMPARE(a.value("ville").toString(), QString());
    QVERIFY(a.value("datemutation").isNull());
    QVERIFY(a.value("codeetranger").isNull());
    QCOMPARE(a.value("categorie").toString(), QString("SE"));
}

void TestEntryPages::entryFormCategoryTypedAndSaved_data()
{
    QTest::addColumn<QString>("typed");  // in the category box
    QTest::addColumn<QString>("birth");  // typed before it, empty for none
    QTest::addColumn<QString>("left");   // how the box is left: "", "tab", "enter" or "escape"
    QTest::addColumn<QString>("save");   // "Enregistrer" clicked, "ctrl+m" or "Nouveau"
    QTest::addColumn<QString>("stored"); // the athlete's category; "-": no athlete written, the box told
    // Longer than its field: told, nothing written, however it is left and saved.
    for (const char *left : {"", "tab", "enter", "escape"})
        for (const char *save : {"Enregistrer", "ctrl+m", "Nouveau"})
            QTest::newRow(qPrintable(QString("seniors, %1, %2").arg(left, save))) << "seniors"
                                                                                  << "" << left << save << "-";
    QTest::newRow("seniors born 1990") << "seniors"
                                       << "1990"
                                       << "tab"
                                       << "Enregistrer"
                                       << "-";
    QTest::newRow("six letters") << "abcdef"
                                 << ""
                                 << ""
                                 << "ctrl+m"
                                 << "-";
    // Five characters or fewer: taken as typed, or the category of the
    // birth when there is one.
    QTest::newRow("4b") << "4b"
                        << ""
                        << "tab"
                        << "Enregistrer"
                        << "4b";
    QTest::newRow("4b born 1990") << "4b"
                                  << "1990"
                                  << "enter"
                                  << "ctrl+m"
                                  << "SE";
    QTest::newRow("five letters") << "abcde"
                                  << ""
                                  << ""
                                  << "Enregistrer"
                                  << "abcde";
}

// The entry form's category box: a text longer than the category's field
// is told when the box is left, and refused by the save however the save is
// asked for: nothing of the form is written, the cursor goes back to the
// box, and the category put right is saved.
void TestEntryPages::entryFormCategoryTypedAndSaved()
{
    QFETCH(QString, typed);
    QFETCH(QString, birth);
    QFETCH(QString, left);
    QFETCH(QString, save);
    QFETCH(QString, stored);
    Run r;
    r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard, hc) VALUES (?, 7, 0)",
                {r.ws().epreuve()->NoEpreuveCompetition()});
    r.showEntries();
    r.grid()->setCurrentCell(0, 0);
    workspace::EntryFormPage *form = r.toForm();
    QVERIFY(form);
    form->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->window()));
    Run::typeIn(form, "nom", "NOUVEAU");
    Run::typeIn(form, "sexe", "M");
    Run::typeIn(form, "nationalite", "Fra");
    if (!birth.isEmpty())
        Run::typeIn(form, "anneenaissance", birth);
    Run::typeIn(form, "categorie", typed);
    auto *categorie = qobject_cast<QComboBox *>(form->panel()->control("categorie"));
    QVERIFY(categorie && categorie->lineEdit()->hasFocus());
    QLineEdit *boite = categorie->lineEdit();
    r.ui.messages.clear();
    if (left == u"tab")
        QTest::keyClick(boite, Qt::Key_Tab);
    else if (left == u"enter")
        QTest::keyClick(boite, Qt::Key_Return);
    else if (left == u"escape")
        QTest::keyClick(boite, Qt::Key_Escape);
    QPushButton *enregistrer = form->button("cmdActionInfoAthleteEngagement(1)");
    QVERIFY(enregistrer->isVisible());
    const qsizetype avantSauvegarde = r.ui.messages.size();
    const auto enregistrerFiche = [&] {
        if (save == u"ctrl+m")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
        else if (save == u"Nouveau")
            QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(0)"), Qt::LeftButton);
        else
            QTest::mouseClick(enregistrer, Qt::LeftButton);
    };
    enregistrerFiche();
    // The category of bib 7's athlete, "?" for none.
    const QString lu = "SELECT COALESCE(a.categorie, '?') FROM tEngagement_Individuel e "
                       "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete WHERE e.dossard = 7";
    if (stored != u"-") {
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
        QCOMPARE(r.scalar(lu).toString(), stored);
        return;
    }
    QVERIFY(!r.ui.messages.isEmpty());
    // Told once per attempt to leave the box: by Tab (Enter and Escape
    // leave it not), then once by the save, however it is asked for (a
    // click on the button told it by the box, then by the save).
    QCOMPARE(avantSauvegarde, qsizetype(left == u"tab" ? 1 : 0));
    QCOMPARE(r.ui.messages.size() - avantSauvegarde, 1);
    for (const MessageBox &m : std::as_const(r.ui.messages))
        QCOMPARE(m.text, QString("La valeur saisie est trop longue\r\n(5car.)"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), 0);
    QCOMPARE(r.scalar(lu).toString(), QString("?"));
    QTRY_VERIFY(boite->hasFocus());
    // "Nouveau" hides it, saved or not; no new entry then.
    QCOMPARE(enregistrer->isVisible(), save != u"Nouveau");
    QCOMPARE(r.entryCount(), 1);
    // Put right, it is saved.
    r.ui.messages.clear();
    boite->selectAll();
    QTest::keyClicks(boite, "SE");
    enregistrerFiche();
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar(lu).toString(), QString("SE"));
}

void TestEntryPages::athletePanelRefusalsAreTold_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // its beginning
    QTest::addColumn<QString>("valid");   // typed then, and saved
    const QString sexe("Le code sexe est incorrect: M ou F");
    const QString naissance("Date ou année de naissance non valide.");
    QTest::newRow("sex X") << "sexe"
                           << "X" << sexe << "F";
    QTest::newRow("sex blank") << "sexe"
                               << " " << sexe << "F";
    for (const char *hostile : {".5", "1e3", "+5", "-1", "19x0", "000000"})
        QTest::newRow(qPrintable(QString("birth %1").arg(hostile)))
            << "anneenaissance" << hostile << naissance << "1991";
    QTest::newRow("licence of another athlete") << "nolicence"
                                                << "222222"
                                                << "Le numéro de licence est déjà attribué"
                                                << "333333";
}

// A value the panel's save refuses is told, nothing is written, the cursor
// goes back to its box; the value put right is then saved.
void TestEntryPages::athletePanelRefusalsAreTold()
{
    QFETCH(QString, tag);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, valid);
    Run r;
    const qint64 athlete =
        r.entered(7, "ANCIEN", "111111", {{"anneenaissance", "1990"}, {"categorie", "SE"}, {"nationalite", "Fra"}});
    r.entered(8, "AUTRE", "222222", {{"anneenaissance", "1990"}, {"categorie", "SE"}, {"nationalite", "Fra"}});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    QCOMPARE(page->grid()->gridModel()->value(0, "nom").toString(), QString("ANCIEN"));
    const QString avant = "SELECT nolicence || '|' || anneenaissance || '|' || sexe FROM tAthlete WHERE noathlete = ?";
    const QString stocke = r.scalar(avant, {athlete}).toString();
    QWidget *boite = page->panel()->control(tag);
    QVERIFY(boite);
    auto *ligne = qobject_cast<QLineEdit *>(boite);
    if (!ligne)
        ligne = qobject_cast<QComboBox *>(boite)->lineEdit();
    QVERIFY(ligne);
    const auto taper = [&](const QString &texte) {
        boite->setFocus();
        ligne->selectAll();
        QTest::keyClicks(ligne, texte);
    };
    taper(typed);
    QPushButton *enregistrer = page->button("cmdActionInfoAthlete(1)");
    QVERIFY(enregistrer->isVisible());
    r.ui.messages.clear();
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(!r.ui.messages.isEmpty(), "no message");
    QVERIFY2(r.ui.lastMessage().startsWith(message), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar(avant, {athlete}).toString(), stocke);
    QTRY_VERIFY(boite->hasFocus());
    QVERIFY(enregistrer->isVisible());
    r.ui.messages.clear();
    taper(valid);
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(!enregistrer->isVisible());
    QVERIFY2(r.scalar(avant, {athlete}).toString().contains(valid), qPrintable(r.scalar(avant, {athlete}).toString()));
}

// The list filtered to no row keeps the panel as it was; a change saved
// then is refused, and no athlete is written.
void TestEntryPages::athletePanelWithoutRowSavesNothing()
{
    Run r;
    const qint64 athlete =
        r.entered(7, "ANCIEN", "111111", {{"anneenaissance", "1990"}, {"categorie", "SE"}, {"nationalite", "Fra"}});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    auto *sexe = qobject_cast<QComboBox *>(page->filters()->control("sexe"));
    QVERIFY(sexe);
    sexe->setCurrentIndex(sexe->findText("F"));
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionFiltreListeAthlete(0)"), Qt::LeftButton);
    QCOMPARE(page->grid()->gridModel()->rowCount(), 0);
    QCOMPARE(r.athletesNode(), QString("Athlète (0)"));
    auto *nom = qobject_cast<QLineEdit *>(page->panel()->control("nom"));
    QVERIFY(nom);
    QCOMPARE(nom->text(), QString("ANCIEN"));
    nom->setFocus();
    nom->selectAll();
    QTest::keyClicks(nom, "NOUVEAU");
    QPushButton *enregistrer = page->button("cmdActionInfoAthlete(1)");
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.ui.lastMessage(),
             QString("L'enregistrement a échoué. Aucun athlète n'est sélectionné dans la liste.\r\n"));
    QCOMPARE(r.scalar("SELECT nom FROM tAthlete WHERE noathlete = ?", {athlete}).toString(), QString("ANCIEN"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), 1);
}

// The current athlete deleted: the next one is current, in the list and
// in the panel, whose save then writes that athlete.
void TestEntryPages::athleteDeletedGivesThePanelTheNextOne()
{
    Run r;
    const QVariantMap valide{{"anneenaissance", "1990"}, {"categorie", "SE"}, {"nationalite", "Fra"}};
    const qint64 alpha = r.entered(1, "ALPHA", "111111", valide);
    const qint64 bravo = r.entered(2, "BRAVO", "222222", valide);
    r.entered(3, "CHARLIE", "333333", valide);
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    grid::ui::GridView *liste = page->grid();
    QCOMPARE(liste->gridModel()->value(0, "nom").toString(), QString("ALPHA"));
    auto *nom = qobject_cast<QLineEdit *>(page->panel()->control("nom"));
    QVERIFY(nom);
    QCOMPARE(nom->text(), QString("ALPHA"));
    const QPoint at = liste->visualRect(liste->gridModel()->index(0, liste->gridModel()->column("nom"))).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, at, liste->viewport()->mapToGlobal(at));
    QApplication::sendEvent(liste->viewport(), &clicDroit);
    QMenu *popup = r.app->popups().menu("mnuSaisieListeAthlete");
    QVERIFY(popup);
    r.ui.answer(Answer::Yes);
    popup->hide();
    r.app->popups().action("mnuSaisieListeAthlete_sm1(0)")->trigger();
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE noathlete = ?", {alpha}).toInt(), 0);
    QCOMPARE(liste->gridModel()->rowCount(), 2);
    QCOMPARE(liste->currentRow(), 0);
    QCOMPARE(r.ws().competition()->infoAthlete().NoAthlete().toLongLong(), bravo);
    QCOMPARE(nom->text(), QString("BRAVO"));
    QCOMPARE(r.athletesNode(), QString("Athlète (2)"));
    auto *prenom = qobject_cast<QLineEdit *>(page->panel()->control("prenom"));
    prenom->setFocus();
    prenom->selectAll();
    QTest::keyClicks(prenom, "Zoe");
    QTest::mouseClick(page->button("cmdActionInfoAthlete(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.size() == 1, qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT prenom FROM tAthlete WHERE noathlete = ?", {bravo}).toString(), QString("Zoe"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), 2);
}

void TestEntryPages::athletePanelCategoryFollowsTheBoxLeft_data()
{
    QTest::addColumn<QString>("box");      // left as it is, with Tab
    QTest::addColumn<QString>("stored");   // the athlete's category, born 1990
    QTest::addColumn<bool>("enregistrer"); // shown afterwards
    QTest::newRow("sex, another category") << "sexe"
                                           << "JU" << true;
    QTest::newRow("birth, another category") << "anneenaissance"
                                             << "JU" << true;
    QTest::newRow("sex, the same category") << "sexe"
                                            << "SE" << false;
}

// Leaving the sex or the birth of the athlete panel puts the category they
// give in its box: a category that changes so is a change of the athlete,
// which "Enregistrer" offers to save.
void TestEntryPages::athletePanelCategoryFollowsTheBoxLeft()
{
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(bool, enregistrer);
    Run r;
    const qint64 athlete =
        r.entered(7, "ANCIEN", {}, {{"anneenaissance", "1990"}, {"categorie", stored}, {"nationalite", "Fra"}});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    page->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page->window()));
    workspace::FormPanel *panel = page->panel();
    auto *categorie = qobject_cast<QComboBox *>(panel->control("categorie"));
    QWidget *quitte = panel->control(box);
    QVERIFY(categorie && quitte);
    QCOMPARE(categorie->currentText(), stored);
    QPushButton *bouton = page->button("cmdActionInfoAthlete(1)");
    QVERIFY(!bouton->isVisible());
    auto *combo = qobject_cast<QComboBox *>(quitte);
    QWidget *saisie = combo ? combo->lineEdit() : quitte;
    saisie->setFocus();
    QTRY_VERIFY(saisie->hasFocus());
    QTest::keyClick(saisie, Qt::Key_Tab);
    QVERIFY(!saisie->hasFocus());
    QCOMPARE(categorie->currentText(), QString("SE"));
    QCOMPARE(bouton->isVisible(), enregistrer);
    if (enregistrer)
        QTest::mouseClick(bouton, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT categorie FROM tAthlete WHERE noathlete = ?", {athlete}).toString(), QString("SE"));
}

void TestEntryPages::athletePanelCategoryTooLongToldOncePerLeave_data()
{
    QTest::addColumn<bool>("tab"); // the box left with Tab before the click
    QTest::newRow("a click on Enregistrer") << false;
    QTest::newRow("Tab, then a click on Enregistrer") << true;
}

// The athlete panel's category "SENIOR", six characters: each attempt to
// leave its box tells "La valeur saisie est trop longue" once, the cursor
// back in the box and nothing saved. A click on "Enregistrer" is one attempt
// (the box told it, then the save, and once more after Tab).
void TestEntryPages::athletePanelCategoryTooLongToldOncePerLeave()
{
    QFETCH(bool, tab);
    Run r;
    const qint64 athlete =
        r.entered(7, "ANCIEN", {}, {{"anneenaissance", "1990"}, {"categorie", "SE"}, {"nationalite", "Fra"}});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    page->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page->window()));
    auto *categorie = qobject_cast<QComboBox *>(page->panel()->control("categorie"));
    QVERIFY(categorie);
    QLineEdit *boite = categorie->lineEdit();
    boite->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(boite->hasFocus());
    boite->selectAll();
    QTest::keyClicks(boite, "SENIOR");
    r.ui.messages.clear();
    const QString trop("La valeur saisie est trop longue\r\n(5car.)");
    QStringList attendus;
    if (tab) {
        QTest::keyClick(boite, Qt::Key_Tab);
        attendus << trop;
        QCOMPARE(r.ui.messageTexts(), attendus);
        QTRY_VERIFY(boite->hasFocus());
    }
    QPushButton *enregistrer = page->button("cmdActionInfoAthlete(1)");
    QVERIFY(enregistrer->isVisible());
    // The click as the window system gives it: the press takes the focus.
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    attendus << trop;
    QCOMPARE(r.ui.messageTexts(), attendus);
    QTRY_VERIFY(boite->hasFocus());
    QCOMPARE(categorie->currentText(), QString("SENIOR"));
    QCOMPARE(r.scalar("SELECT categorie FROM tAthlete WHERE noathlete = ?", {athlete}).toString(), QString("SE"));
}

void TestEntryPages::entryFormShowsTheCategoryOfTheBirth_data()
{
    QTest::addColumn<QString>("naissance");
    QTest::addColumn<QString>("shown"); // the category, the athlete's stored JU
    QTest::newRow("a senior") << "1990"
                              << "SE";
    QTest::newRow("no birth: the stored one") << ""
                                              << "JU";
    QTest::newRow("a birth giving none") << QString::number(QDate::currentDate().year() + 2) << "";
}

// The entry form shows the category the athlete's birth and sex give, not the
// stored one, without asking to be saved: the athlete keeps his until saved.
void TestEntryPages::entryFormShowsTheCategoryOfTheBirth()
{
    QFETCH(QString, naissance);
    QFETCH(QString, shown);
    Run r;
    const qint64 athlete = r.entered(7, "ANCIEN", {},
                                     {{"anneenaissance", naissance.isEmpty() ? QVariant() : QVariant(naissance)},
                                      {"categorie", "JU"},
                                      {"nationalite", "Fra"}});
    r.showEntries();
    r.grid()->setCurrentCell(0, 0);
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(r.shown(form, "nom"), QString("ANCIEN"));
    QCOMPARE(r.shown(form, "categorie"), shown);
    QVERIFY(!form->button("cmdActionInfoAthleteEngagement(1)")->isVisible());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT categorie FROM tAthlete WHERE noathlete = ?", {athlete}).toString(), QString("JU"));
}

// Every league box (the athlete panel's, the athlete list filter's, the
// entry form's) left with a text that is none of its items is emptied.
void TestEntryPages::leagueTypedOutsideItsListEmptied_data()
{
    QTest::addColumn<QString>("boite");
    QTest::newRow("athlete panel") << "panel";
    QTest::newRow("athlete list filter") << "filter";
    QTest::newRow("entry form") << "form";
}

void TestEntryPages::leagueTypedOutsideItsListEmptied()
{
    QFETCH(QString, boite);
    Run r;
    r.entered(7, "ANCIEN", "123456");
    workspace::FormPanel *panel = nullptr;
    workspace::FormPanel *autre = nullptr; // holds the box the focus goes to
    if (boite == "form") {
        auto *form = r.toForm();
        QVERIFY(form);
        panel = autre = form->panel();
    } else {
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(page);
        autre = page->panel();
        panel = boite == "panel" ? page->panel() : page->filters();
    }
    panel->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel->window()));
    auto *ligue = qobject_cast<QComboBox *>(panel->control("noligue"));
    auto *nom = autre->control("nom");
    QVERIFY(ligue && ligue->lineEdit() && nom);
    ligue->setFocus();
    ligue->lineEdit()->selectAll();
    QTest::keyClicks(ligue->lineEdit(), "zzz");
    QCOMPARE(ligue->currentText(), QString("zzz"));
    nom->setFocus();
    QCOMPARE(ligue->currentText(), QString());
}

void TestEntryPages::formPanelFollowsItsState()
{
    competition::FormState state;
    state.addFrame("fraCourse(0)", "Course");
    state.addText("nomcourse", 5);
    state.addOption("typeclassement", "Temps", "Place");
    state.addCheckList("categories");
    state.addLabel("lblCourse(2)", "Distance");
    state.addButton("cmdActionCourse(0)", "Enregistrer");
    QCOMPARE(state.tagOfField("NomCourse"), QString("nomcourse"));
    QCOMPARE(state.tagOfField("lblCourse(2)"), QString()); // not a data control
    workspace::FormPanel panel({{"nomcourse", "Nom"}}, 1);
    panel.setState(&state);
    QSignalSpy edited(&panel, &workspace::FormPanel::edited);
    QSignalSpy clicked(&panel, &workspace::FormPanel::clicked);

    reference::PickList categories(reference::PickListKind::ListView);
    categories.addText("SE");
    categories.addText("VE").checked = true;
    state.setItems("categories", categories);
    state.setItemGhosted("categories", 0, true);
    state.setChecked("typeclassement", true);
    state.setText("lblCourse(2)", "Distance (m)");
    state.setText("nomcourse", "Cross long"); // longer than the box takes
    auto *nom = qobject_cast<QLineEdit *>(panel.control("nomcourse"));
    auto *list = qobject_cast<QListWidget *>(panel.control("categories"));
    auto *label = qobject_cast<QLabel *>(panel.control("lblCourse(2)"));
    auto *button = qobject_cast<QPushButton *>(panel.control("cmdActionCourse(0)"));
    auto *place = panel.control("typeclassement")->findChild<QRadioButton *>("opt_typeclassement_1");
    QVERIFY(nom && list && label && button && place);
    QCOMPARE(nom->text(), QString("Cross"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(label->text(), QString("Distance (m)"));
    QCOMPARE(button->text(), QString("Enregistrer"));
    QVERIFY(!place->isChecked());
    QCOMPARE(edited.count(), 0);

    place->click();
    list->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!state.checked("typeclassement"));
    QVERIFY(!state.items("categories")[1].checked);
    QCOMPARE(edited.count(), 2);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toString(), QString("cmdActionCourse(0)"));

    state.setChecked("typeclassement", true);
    state.clear();
    QCOMPARE(nom->text(), QString());
    QCOMPARE(list->count(), 0);
    QVERIFY(!state.checked("typeclassement"));
    QVERIFY(place->isChecked());
    QCOMPARE(label->text(), QString("Distance (m)"));
}

// The form shows the list's entry, saves a change, refuses the athlete of
// another entry of the event, and "Effacer" takes the athlete off the entry
// (after Yes) while its bib stays.
void TestEntryPages::entryFormSavesAndClearsItsEntry()
{
    Run r;
    r.newRow("nolicence");
    r.type("123456");
    r.newRow("nolicence");
    r.type("654321");
    const qint32 claire = r.scalar("SELECT noathlete FROM tAthlete WHERE nolicence = '123456'").toInt();
    r.db().exec("UPDATE tEngagement_Individuel SET dossard = 7 WHERE noathlete = ?", {claire});
    r.grid()->setCurrentCell(0, 0);
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(form->objectName(), QString("fraPropriete(4)"));
    form->grid()->setCurrentCell(form->grid()->gridModel()->rowOfKey(r.scalar(
                                     "SELECT noengagement FROM tEngagement_Individuel WHERE noathlete = ?", {claire})),
                                 0);
    QCOMPARE(r.shown(form, "nom"), QString("MARTIN"));
    QCOMPARE(r.shown(form, "dossard"), QString("7"));
    QPushButton *enregistrer = form->button("cmdActionInfoAthleteEngagement(1)");
    QVERIFY(!enregistrer->isVisible());

    // A comment typed and saved.
    Run::typeIn(form, "commentaire", "Arrivee 10h");
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(!enregistrer->isVisible());
    QCOMPARE(r.scalar("SELECT commentaire FROM tEngagement_Individuel WHERE noathlete = ?", {claire}).toString(),
             QString("Arrivee 10h"));

    // The athlete of the other entry put on this one is refused; nothing changes.
    const QVariant paul = r.scalar("SELECT noathlete FROM tAthlete WHERE nolicence = '654321'");
    r.app->workspace().saisieDonnee().infoAthEng()->fiche().noAthlete = paul;
    Run::typeIn(form, "commentaire", "x");
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(r.ui.lastMessage(), QString("L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"));
    QVERIFY(enregistrer->isVisible());
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noathlete = ?", {paul}).toInt(), 1);
    // "Effacer", answered No then Yes.
    r.ui.answer(Answer::No);
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(4)"), Qt::LeftButton);
    QCOMPARE(r.ui.lastMessage(), QString("Vous allez supprimer l'athlète de l'engagement.\r\nSeul le numéro de "
                                         "dossard sera conservé.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noathlete = ?", {claire}).toInt(), 1);
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(4)"), Qt::LeftButton);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noathlete = ?", {claire}).toInt(), 0);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 7 AND noathlete IS NULL").toInt(),
             1);
    QCOMPARE(r.shown(form, "nom"), QString());
    QCOMPARE(r.shown(form, "dossard"), QString("7"));
    QCOMPARE(r.entryCount(), 2);
}

// "Enregistrer" on a form shown without entry (an empty list) makes the entry
// as it saves it; a refused value leaves neither entry nor athlete behind.
void TestEntryPages::entryPagesCaptions()
{
    Run r;
    // Each page in its frame.
    QCOMPARE(qp::test::caption(r.page->findChild<QGroupBox *>("fraCadre")), QString("Engagement par liste"));
    // The list's buttons; the picture button says what it does in its tooltip.
    const QStringList boutons{"Nouvel engagement", "Mode engagement par fiche", "Imprimer ...", "Supprimer"};
    for (int i = 0; i < boutons.size(); ++i)
        QCOMPARE(qp::test::caption(r.page->button(i)), boutons[i]);
    QCOMPARE(r.page->button(4)->toolTip(), QString("Rafraîchir la liste d'engagés"));
    QCOMPARE(qp::test::caption(r.page->findChild<QWidget *>("chkSaisieAuto(0)")),
             QString("activer la recherche automatique des noms"));
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(qp::test::caption(form->findChild<QGroupBox *>("fraCadre")), QString("Engagement par fiche"));
    // Each field of the form with the caption a user reads beside it.
    const QList<std::pair<const char *, QString>> captions = {
        {"dossard", "dossard"},
        {"nolicence", "licence"},
        {"nom", "nom"},
        {"prenom", "prénom"},
        {"anneenaissance", "naiss."},
        {"sexe", "sexe *"},
        {"categorie", "cat. *"},
        {"nationalite", "nationalite *"},
        {"nomequipe", "équipe"},
        {"indiceequipe", "indice"},
        {"typeparticipant", "challenge"},
        {"noligue", "ligue"},
        {"nodept", "dept"},
        {"typeengagement", "ind (I)"},
        {"perfengagement", "perf engag."},
        {"commentaire", "info. libre"},
        {"hc", "hors concours"},
        {"cotisationpaye", "cotisation payé"},
        {"certifmedicalfourni", "certificat médical fourni"},
        {"invite", "invité"},
        {"adresse1", "adresse 1"},
        {"adresse2", "adresse 2"},
        {"email", "e-mail"},
        {"tel", "tel"},
        {"codepostal", "cp"},
        {"ville", "ville"},
    };
    for (const auto &[tag, expected] : captions) {
        const QWidget *w = form->panel()->control(QString::fromLatin1(tag));
        QVERIFY2(w, tag);
        // The caption alone; a required field has a red star beside it,
        // and only theirs.
        QCOMPARE(qp::test::caption(w), expected.endsWith(" *") ? expected.chopped(2) : expected);
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w))
            QCOMPARE(libelleEtEtoile(form->panel(), w), expected);
    }
}

void TestEntryPages::entryFormWithoutEntry_data()
{
    QTest::addColumn<QString>("dossard");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("bib only") << "12"
                              << ""
                              << "";
    QTest::newRow("name with apostrophe") << "13"
                                          << "D'Arc"
                                          << "";
    QTest::newRow("name with double quote") << "14"
                                            << "Le \"Grand\""
                                            << "";
    QTest::newRow("bad bib") << "1a"
                             << "Durand"
                             << "Format de dossard non valide (format numérique)\r\n";
}

void TestEntryPages::entryFormWithoutEntry()
{
    QFETCH(QString, dossard);
    QFETCH(QString, nom);
    QFETCH(QString, message);
    Run r;
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(form->grid()->gridModel()->rowCount(), 0);
    Run::typeIn(form, "dossard", dossard);
    Run::typeIn(form, "nom", nom);
    Run::typeIn(form, "sexe", "M");
    Run::typeIn(form, "categorie", "SE");
    Run::typeIn(form, "nationalite", "Fra");
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    if (!message.isEmpty()) {
        QCOMPARE(r.ui.lastMessage(), message);
        QCOMPARE(r.entryCount(), 0);
        QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
        return;
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(r.scalar("SELECT dossard FROM tEngagement_Individuel").toString(), dossard);
    const QVariant athlete = r.scalar("SELECT nom FROM tAthlete a JOIN tEngagement_Individuel g ON g.noathlete = "
                                      "a.noathlete");
    QCOMPARE(athlete.isNull() ? QString() : athlete.toString(), nom.toUpper());
    QCOMPARE(form->grid()->gridModel()->rowCount(), 1);
    // The entry the save made is counted at once, on the page and in the tree.
    QCOMPARE(form->findChild<QLabel *>("lblNbEnreg(4)")->text(), QString("1 engagement"));
    QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (1)"));
    // And so is a team it made.
    if (nom.isEmpty())
        return;
    Run::typeIn(form, "nomequipe", "Us Nouvelle");
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const int equipes = r.scalar("SELECT count(*) FROM tEquipe").toInt();
    const QTreeWidgetItem *noeud =
        r.compet()->item(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Teams));
    QVERIFY(noeud);
    QCOMPARE(noeud->text(0), QString("Equipe (%1)").arg(equipes));
}

// The bib and the team's index of the entry form take six characters; a bib
// stored longer is shown whole, and a save keeps it.
void TestEntryPages::entryFormNumberBoxesTakeSixCharacters()
{
    Run r;
    const qint64 athlete = r.entered(1234567, "LONGUET", "111111", {{"categorie", "SE"}, {"nationalite", "Fra"}});
    r.showEntries();
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(r.shown(form, "nom"), QString("LONGUET"));
    QCOMPARE(r.shown(form, "dossard"), QString("1234567"));
    Run::typeIn(form, "commentaire", "x");
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT dossard FROM tEngagement_Individuel WHERE noathlete = ?", {athlete}).toInt(), 1234567);

    // A new entry: seven digits typed, six taken.
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(0)"), Qt::LeftButton);
    QCOMPARE(r.shown(form, "dossard"), QString());
    Run::typeIn(form, "dossard", "7654321");
    Run::typeIn(form, "nom", "Durand");
    Run::typeIn(form, "sexe", "M");
    Run::typeIn(form, "categorie", "SE");
    Run::typeIn(form, "nationalite", "Fra");
    Run::typeIn(form, "nomequipe", "Lyon Athle");
    Run::typeIn(form, "indiceequipe", "1234567");
    QCOMPARE(r.shown(form, "dossard"), QString("765432"));
    QCOMPARE(r.shown(form, "indiceequipe"), QString("123456"));
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT e.dossard FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete "
                      "WHERE a.nom = 'DURAND'")
                 .toInt(),
             765432);
    QCOMPARE(r.scalar("SELECT indiceequipe FROM tEquipe WHERE nomequipe = 'Lyon Athle'").toInt(), 123456);
}

// A failure while the form shows another entry is told through the central
// handler: the lists unread (another workstation holds the file), the form
// is emptied rather than left on the former entry; a field that cannot be
// read, the form is filled up to it.
void TestEntryPages::entryFormFailuresAreTold()
{
    Run r;
    r.entered(1, "ANCIEN", "111111");
    r.entered(2, "BERNARD", "222222", {{"nodept", "069"}});
    r.entered(3, "CARON", "333333");
    r.showEntries();
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(r.shown(form, "nom"), QString("ANCIEN"));
    grid::ui::GridView *g = form->grid();
    g->setFocus();

    r.db().exec("PRAGMA busy_timeout = 0");
    {
        HeldFile autre(r.db().path());
        QVERIFY(autre.held());
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(r.ui.messages.size(), 1);
        QCOMPARE(r.ui.lastMessage(), QString("La base de données est occupée par un autre poste : rien n'a été "
                                             "enregistré. Recommencez dans quelques instants.\r\n"));
        QCOMPARE(r.shown(form, "nom"), QString());
        QCOMPARE(r.shown(form, "dossard"), QString());
    }
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(r.shown(form, "nom"), QString("CARON"));
    QCOMPARE(r.ui.messages.size(), 1);

    // The departments cannot be read: the names are shown, the failure told.
    r.db().exec("ALTER TABLE tDept RENAME TO tDeptAilleurs");
    QTest::keyClick(g, Qt::Key_Up);
    QCOMPARE(r.ui.messages.size(), 2);
    QCOMPARE(r.shown(form, "nom"), QString("BERNARD"));
    QVERIFY(!form->button("cmdActionInfoAthleteEngagement(1)")->isVisible());
}

// Enter in the form's licence box fills the athlete and team fields from this
// competition's athlete, else the licensee, else another competition's
// athlete, writing nothing until "Enregistrer"; a licence found nowhere
// empties them (the licence stays as typed).
void TestEntryPages::licenceTypedInTheForm_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QStringList>("shown"); // nom, prenom, naiss., sexe, nationalite, équipe, dept
    QTest::addColumn<bool>("own");          // this competition's athlete: the form holds its number
    QTest::newRow("licensee with a club")
        << "123456" << QStringList{"MARTIN", "Claire", "04/05/1990", "F", "Fra", "AC Villeurbanne", "069"} << false;
    QTest::newRow("licensee with an apostrophe, no club")
        << "777001" << QStringList{"D'ALMEIDA", "Inès", "20/01/2012", "F", "Fra", "", ""} << false;
    QTest::newRow("athlete of this competition")
        << "555001" << QStringList{"LEROY", "Marc", "1985", "M", "Fra", "AC Villeurbanne", "069"} << true;
    QTest::newRow("athlete of another competition")
        << "555002" << QStringList{"PETIT", "Luc", "1970", "M", "Fra", "", ""} << false;
    QTest::newRow("found nowhere") << "000000" << QStringList(7, QString()) << false;
    QTest::newRow("quotes in the licence") << "1'2\"3" << QStringList(7, QString()) << false;
}

void TestEntryPages::licenceTypedInTheForm()
{
    QFETCH(QString, licence);
    QFETCH(QStringList, shown);
    QFETCH(bool, own);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, sexe, categorie, nationalite) "
                "VALUES ('777001', 'D''ALMEIDA', 'Inès', NULL, '2012-01-20', 'F', 'BE', 'Fra')");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, noclub, anneenaissance, sexe, "
                "categorie, nationalite) VALUES (?, '555001', 'LEROY', 'Marc', '069012', '1985', 'M', 'SE', 'Fra')",
                {compet});
    const qint64 other = r.db()
                             .query("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross 2024', 1)")
                             .lastInsertId()
                             .toLongLong();
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, anneenaissance, sexe, categorie, "
                "nationalite) VALUES (?, '555002', 'PETIT', 'Luc', '1970', 'M', 'VE', 'Fra')",
                {other});
    auto *form = r.toForm();
    QVERIFY(form);
    // What was typed before is replaced, or emptied.
    Run::typeIn(form, "nom", "XXX");
    Run::typeIn(form, "nomequipe", "Equipe");
    Run::typeIn(form, "nolicence", licence);
    QTest::keyClick(form->panel()->control("nolicence"), Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));

    const QStringList tags = {"nom", "prenom", "anneenaissance", "sexe", "nationalite", "nomequipe", "nodept"};
    for (int i = 0; i < tags.size(); ++i)
        QCOMPARE(r.shown(form, tags[i]), shown[i]);
    QCOMPARE(r.shown(form, "nolicence"), licence);
    QVERIFY(form->button("cmdActionInfoAthleteEngagement(1)")->isVisible());
    const QVariant ownNumber =
        r.scalar("SELECT noathlete FROM tAthlete WHERE nolicence = ? AND nocompetition = ?", {licence, compet});
    QCOMPARE(r.ws().saisieDonnee().infoAthEng()->fiche().noAthlete, own ? ownNumber : QVariant());
    // Nothing written yet.
    QCOMPARE(r.entryCount(), 0);
    if (shown.first().isEmpty())
        return;

    // Saved: the entry holds the competition's athlete of that licence, the
    // one found or one copied from where it was found, and its team.
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    Run::typeIn(form, "dossard", "21");
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes + (own ? 0 : 1));
    const QVariantMap entry = r.db()
                                  .rows("SELECT a.nocompetition, a.nolicence, a.nom, a.nomrecherche, t.nomequipe FROM "
                                        "tEngagement_Individuel g JOIN tAthlete a ON a.noathlete = g.noathlete "
                                        "LEFT JOIN tEquipe t ON t.noequipe = g.noequipe WHERE g.dossard = 21")
                                  .value(0);
    QCOMPARE(entry.value("nocompetition").toInt(), compet);
    QCOMPARE(entry.value("nolicence").toString(), licence);
    QCOMPARE(entry.value("nom").toString(), shown[0]);
    QCOMPARE(entry.value("nomrecherche").toString(), shown[0].toLower());
    QCOMPARE(entry.value("nomequipe").toString().toLower(), shown[5].toLower());
}

// An athlete of the competition found by his licence on the entry form
// brings the team of his entry that has one, not his club's team.
void TestEntryPages::licenceInTheFormGivesTheTeamOfAnEntry()
{
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint64 equipe =
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe, nodept) VALUES (?, 'ASPTT', 2, "
                      "'038')",
                      {compet});
    r.entered(7, "LEROY", "555001", {{"prenom", "Marc"}, {"noclub", "069012"}, {"anneenaissance", "1985"}}, equipe);
    auto *form = r.toForm();
    QVERIFY(form);
    Run::typeIn(form, "nolicence", "555001");
    QTest::keyClick(form->panel()->control("nolicence"), Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.shown(form, "nom"), QString("LEROY"));
    QCOMPARE(r.shown(form, "nomequipe"), QString("ASPTT"));
    // The team's name alone: its index is emptied. A team without club
    // gives its own department (emptied, the save would erase the athlete's).
    QCOMPARE(r.shown(form, "indiceequipe"), QString());
    QCOMPARE(r.shown(form, "nodept"), QString("038"));
    QCOMPARE(r.ws().saisieDonnee().infoAthEng()->fiche().noAthlete.toLongLong(),
             r.scalar("SELECT noathlete FROM tAthlete WHERE nolicence = '555001'").toLongLong());
}

// Where the competition checks licences, a licensee who does not practise is
// asked about: refused, the athlete fields stay filled but the team fields
// stay as they were; accepted, the club's team fills them.
void TestEntryPages::licenceQuestionInTheForm_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("team");
    QTest::newRow("refused") << false << "Equipe";
    QTest::newRow("accepted") << true << "AC Villeurbanne";
}

void TestEntryPages::licenceQuestionInTheForm()
{
    QFETCH(bool, accepted);
    QFETCH(QString, team);
    Run r;
    r.ws().competition()->param().controleLicenceAut = true;
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, categorie, pratiquant, typelicence) "
                "VALUES ('888001', 'BLANC', 'Léa', '069012', 'F', 'SE', 0, 'COMP')");
    auto *form = r.toForm();
    QVERIFY(form);
    Run::typeIn(form, "nomequipe", "Equipe");
    Run::typeIn(form, "nolicence", "888001");
    r.ui.answer(accepted ? Answer::Yes : Answer::No);
    QTest::keyClick(form->panel()->control("nolicence"), Qt::Key_Return);
    QVERIFY2(r.ui.lastMessage().endsWith("Voulez-vous engager l'athlète ?"), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.shown(form, "nom"), QString("BLANC"));
    QCOMPARE(r.shown(form, "nomequipe"), team);
    QVERIFY(r.ws().saisieDonnee().infoAthEng()->fiche().noAthlete.isNull());
    QCOMPARE(r.ws().saisieDonnee().infoAthEng()->fiche().pratiquant, !accepted);
    QCOMPARE(r.entryCount(), 0);
}

void TestEntryPages::licenceOfAnAthleteOfTheCompetitionReadFromItsRow_data()
{
    QTest::addColumn<bool>("form"); // the entry form, else the entry list
    QTest::newRow("form") << true;
    QTest::newRow("list") << false;
}

// An athlete of the competition whose row has a licence type but no
// practising flag: the licence test reads his own row, a missing flag
// counts as practising, and a type the competition does not allow asks
// whether to enter him, on the form as on the list.
void TestEntryPages::licenceOfAnAthleteOfTheCompetitionReadFromItsRow()
{
    QFETCH(bool, form);
    Run r;
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie, pratiquant, "
                "typelicence) VALUES (?, '888002', 'NOIR', 'Paul', 'M', 'SE', NULL, 'COMP')",
                {r.ws().competition()->NoCompetition()});
    r.db().exec("UPDATE tCompetition SET TypeLicenceAut = NULL");
    r.ws().competition()->param().controleLicenceAut = true;
    const QString question = "L'athlète n'est pas autorisé à pratiquer (type de licence non autorisé sur la "
                             "compétition, date de validité de la licence dépassée).\r\nVoulez-vous engager "
                             "l'athlète ?";
    r.ui.messages.clear();
    r.ui.answer(Answer::No);
    if (form) {
        auto *page = r.toForm();
        QVERIFY(page);
        Run::typeIn(page, "nolicence", "888002");
        QTest::keyClick(page->panel()->control("nolicence"), Qt::Key_Return);
    } else {
        r.newRow("nolicence");
        r.type("888002");
    }
    QCOMPARE(r.ui.messageTexts(), QStringList{question});
}

void TestEntryPages::licenceRefusedOnTheListLeavesNothing_data()
{
    QTest::addColumn<bool>("newEntry"); // "Nouvel engagement", else over an entry with its athlete
    QTest::newRow("new entry") << true;
    QTest::newRow("entry with its athlete") << false;
}

// "Non" to the licence question on the entry list: no athlete or team is
// made, a new entry made for the athlete goes, an entry that had its
// athlete keeps it.
void TestEntryPages::licenceRefusedOnTheListLeavesNothing()
{
    QFETCH(bool, newEntry);
    Run r;
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, categorie, pratiquant, typelicence) "
                "VALUES ('888001', 'BLANC', 'Léa', '069012', 'F', 'SE', 0, 'COMP')");
    if (!newEntry) {
        r.newRow("nolicence");
        r.type("654321");
        QVERIFY(r.grid()->leaveRow());
    }
    r.ws().competition()->param().controleLicenceAut = true;
    const int entries = r.entryCount();
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    const int teams = r.scalar("SELECT count(*) FROM tEquipe").toInt();
    if (newEntry) {
        r.newRow("nolicence");
        QCOMPARE(r.entryCount(), entries + 1);
    } else {
        r.grid()->setFocus();
        r.grid()->setCurrentCell(0, r.model()->column("nolicence"));
    }
    r.ui.answer(Answer::No);
    r.type("888001");
    QVERIFY2(r.ui.lastMessage().endsWith("Voulez-vous engager l'athlète ?"), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), entries);
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe").toInt(), teams);
    QCOMPARE(r.model()->rowCount(), entries);
    QVERIFY(!r.model()->hasPending());
    if (!newEntry)
        QCOMPARE(r.scalar("SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete")
                     .toString(),
                 QString("DURAND"));
}

void TestEntryPages::athletePickedAndRefusedLeavesNothingTyped_data()
{
    QTest::addColumn<bool>("dejaEngage"); // the athlete picked is entered already, else "Non" to his licence
    QTest::addColumn<bool>("newEntry");   // "Nouvel engagement", else over the entry of MARTIN
    QTest::addColumn<QString>("message");
    const QString deja("L'athlète est déjà présent dans la liste d'engagé(e)s\r\n");
    QTest::newRow("entered already, new entry") << true << true << deja;
    QTest::newRow("entered already, entry with its athlete") << true << false << deja;
    QTest::newRow("licence refused, new entry") << false << true << QString();
    QTest::newRow("licence refused, entry with its athlete") << false << false << QString();
}

// An athlete picked in the typing-help list of the name and refused (entered
// already, "Non" to his licence): the name typed to find him goes with the
// row's edits. The cell is no longer being typed; Enter and leaving the row
// make no athlete of that name and rename nobody. (The name stayed open in
// its cell: the next Enter made an athlete "BLA", or renamed MARTIN.)
void TestEntryPages::athletePickedAndRefusedLeavesNothingTyped()
{
    QFETCH(bool, dejaEngage);
    QFETCH(bool, newEntry);
    QFETCH(QString, message);
    Run r;
    r.entered(1, "MARTIN", "111111", {{"nomrecherche", "martin"}});
    // BLANC entered already; BLONDEL of another competition, not practising.
    r.entered(2, "BLANC", "222222", {{"nomrecherche", "blanc"}});
    const qint64 autre = r.db().insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, nomrecherche, sexe, pratiquant, typelicence) "
                "VALUES (?, '333333', 'BLONDEL', 'blondel', 'M', 0, 'COMP')",
                {autre});
    r.ws().competition()->param().controleLicenceAut = true;
    r.showEntries();
    const QStringList athletes = firstColumn(r.db(), "SELECT nom FROM tAthlete ORDER BY noathlete");
    const QStringList engagements = firstColumn(
        r.db(), "SELECT dossard || ':' || COALESCE(noathlete, '') FROM tEngagement_Individuel ORDER BY dossard");
    if (newEntry) {
        r.newRow("nom");
    } else {
        r.grid()->setFocus();
        r.grid()->setCurrentCell(r.model()->rowOfKey(r.scalar("SELECT noengagement FROM tEngagement_Individuel "
                                                              "WHERE dossard = 1")),
                                 r.model()->column("nom"));
    }
    taperCellule(*r.grid(), r.grid()->currentColumn(), dejaEngage ? "BLA" : "BLO", std::nullopt);
    QTest::keyClick(r.grid()->cellEditor(), Qt::Key_F3);
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> lignes = liste->rowsMatching(dejaEngage ? "BLANC" : "BLONDEL", Qt::MatchStartsWith);
    QVERIFY(!lignes.isEmpty());
    liste->setCurrentRow(lignes.first());
    if (!dejaEngage)
        r.ui.answer(Answer::No);
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    if (dejaEngage)
        QCOMPARE(r.ui.messageTexts(), QStringList{message});
    else
        QVERIFY2(r.ui.lastMessage().endsWith("Voulez-vous engager l'athlète ?"), qPrintable(r.ui.lastMessage()));
    QVERIFY(!r.grid()->cellEditor());
    // Enter, then the row left.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(firstColumn(r.db(), "SELECT nom FROM tAthlete ORDER BY noathlete"), athletes);
    const QStringList apres = firstColumn(
        r.db(), "SELECT dossard || ':' || COALESCE(noathlete, '') FROM tEngagement_Individuel ORDER BY dossard");
    // A new entry made for a refused licence goes; one refused for an
    // athlete entered already stays, without athlete.
    if (newEntry && dejaEngage)
        QCOMPARE(apres.mid(1), engagements);
    else
        QCOMPARE(apres, engagements);
}

// A form save refused on a new entry ("Nouveau"): the entry made for it
// goes, no athlete is made; the form keeps what was typed, and once
// corrected it is saved as one entry.
void TestEntryPages::formSaveRefusedLeavesNothing()
{
    Run r;
    auto *form = r.toForm();
    QVERIFY(form);
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(0)"), Qt::LeftButton);
    QCOMPARE(r.entryCount(), 1);
    Run::typeIn(form, "nom", "Durand");
    Run::typeIn(form, "sexe", "M");
    Run::typeIn(form, "categorie", "SE");
    Run::typeIn(form, "nationalite", "Zz");
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QCOMPARE(r.ui.lastMessage(), QString("Code Nationalité absent ou incorrect.\r\n"));
    QCOMPARE(r.entryCount(), 0);
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(r.shown(form, "nom"), QString("Durand"));
    r.ui.messages.clear();
    Run::typeIn(form, "nationalite", "Fra");
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(
        r.scalar("SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete").toString(),
        QString("DURAND"));
}

// "Mise à jour des licenciés": only the athletes that differ from their
// licensee record are listed; the detail shows what differs; the ticked ones
// are rewritten and leave the list.
void TestEntryPages::newEntryTypedOnKeptOnARefusal_data()
{
    QTest::addColumn<bool>("form");     // refused by the form's save, else a licence refused on the list
    QTest::addColumn<QString>("field"); // written on the new entry's row before, empty for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the entry's field afterwards, empty when the entry went
    for (const bool form : {true, false}) {
        const QString how = form ? QString("form save refused, ") : QString("licence refused, ");
        QTest::newRow(qPrintable(how + "nothing typed")) << form << ""
                                                         << ""
                                                         << "";
        QTest::newRow(qPrintable(how + "bib")) << form << "dossard"
                                               << "14"
                                               << "14";
        QTest::newRow(qPrintable(how + "comment")) << form << "commentaire"
                                                   << "vu"
                                                   << "vu";
    }
}

// The entry "Nouvel engagement" made goes with a refusal (a save of the form,
// a licence read or typed) only while it is as it was made: one the user
// wrote a bib or a comment into stays, with them. (A refused save of the form
// deleted the entry and the bib typed on the list.)
void TestEntryPages::newEntryTypedOnKeptOnARefusal()
{
    QFETCH(bool, form);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Run r;
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, categorie, pratiquant, typelicence) "
                "VALUES ('888001', 'BLANC', 'Léa', '069012', 'F', 'SE', 0, 'COMP')");
    r.ws().competition()->param().controleLicenceAut = true;
    r.newRow(field.isEmpty() ? QString("nolicence") : field);
    QCOMPARE(r.entryCount(), 1);
    if (!field.isEmpty()) {
        r.type(typed);
        QVERIFY(r.grid()->leaveRow());
        QCOMPARE(r.scalar(QString("SELECT %1 FROM tEngagement_Individuel").arg(field)).toString(), typed);
    }
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    workspace::EntryFormPage *fiche = nullptr;
    if (form) {
        fiche = r.toForm();
        QVERIFY(fiche);
        Run::typeIn(fiche, "nom", "Durand");
        Run::typeIn(fiche, "sexe", "M");
        Run::typeIn(fiche, "categorie", "SE");
        Run::typeIn(fiche, "nationalite", "Zz");
        QTest::mouseClick(fiche->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
        QCOMPARE(r.ui.lastMessage(), QString("Code Nationalité absent ou incorrect.\r\n"));
    } else {
        r.grid()->setFocus();
        r.grid()->setCurrentCell(0, r.model()->column("nolicence"));
        r.ui.answer(Answer::No);
        r.type("888001");
        QVERIFY2(r.ui.lastMessage().endsWith("Voulez-vous engager l'athlète ?"), qPrintable(r.ui.lastMessage()));
    }
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(r.entryCount(), stored.isEmpty() ? 0 : 1);
    if (!stored.isEmpty()) {
        QCOMPARE(r.scalar(QString("SELECT %1 FROM tEngagement_Individuel").arg(field)).toString(), stored);
        QVERIFY(r.scalar("SELECT noathlete FROM tEngagement_Individuel").isNull());
    }
    QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (%1)").arg(r.entryCount()));
    if (!form)
        return;
    // Saved again, the form goes into that entry, or makes one.
    r.ui.messages.clear();
    Run::typeIn(fiche, "nationalite", "Fra");
    QTest::mouseClick(fiche->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(
        r.scalar("SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete").toString(),
        QString("DURAND"));
    if (!stored.isEmpty())
        QCOMPARE(r.scalar(QString("SELECT %1 FROM tEngagement_Individuel").arg(field)).toString(), stored);
}

// The window's close box (the window system's request, which comes
// through while the rows are read or updated, as the keys and clicks do
// not) keeps the window open until the work is done, as "Fermer" does,
// which takes no click then: the list is read whole, every athlete ticked
// updated (the window hid over an update that went on out of sight). Done,
// the close box closes it.
void TestEntryPages::licenseeUpdateWindowKeptOpenWhileBusy()
{
    Run r;
    for (const char *licence : {"123456", "654321"}) {
        r.newRow("nolicence");
        r.type(QLatin1String(licence));
    }
    r.db().exec("UPDATE tAthlete SET prenom = 'Clara' WHERE nolicence = '123456'");
    r.db().exec("UPDATE tAthlete SET anneenaissance = '2011' WHERE nolicence = '654321'");
    workspace::MajLicencieDialog d(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    auto *barre = d.findChild<QProgressBar *>("pgb");
    QVERIFY(barre);
    // The close box asked for at the bar's first step of the work, and
    // whether the window was still open after it.
    int demandes = 0;
    QList<bool> ouverte;
    const auto fermer = [&d] {
        QCloseEvent demande;
        QCoreApplication::sendEvent(d.windowHandle(), &demande);
    };
    connect(barre, &QProgressBar::valueChanged, this, [&](int) {
        if (demandes++ == 0)
            QTimer::singleShot(0, &d, [&] {
                fermer();
                ouverte << d.isVisible();
            });
    });
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.count()->text(), QString("2"));
    QCOMPARE(ouverte, QList<bool>{true});
    QVERIFY(d.isVisible());

    demandes = 0;
    d.cocherTout(true);
    r.ui.answer(Answer::Yes);
    d.mettreAJour();
    QCOMPARE(ouverte, (QList<bool>{true, true}));
    QVERIFY(d.isVisible());
    QCOMPARE(d.count()->text(), QString("0"));
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM tAthlete WHERE prenom = 'Clara' OR anneenaissance = '2011'").toInt(), 0);
    fermer();
    QVERIFY(!d.isVisible());
}

void TestEntryPages::licenseeUpdateWindow()
{
    Run r;
    for (const char *licence : {"123456", "654321"}) {
        r.newRow("nolicence");
        r.type(QLatin1String(licence));
    }
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("UPDATE tAthlete SET prenom = 'Clara' WHERE nolicence = '123456'");
    r.db().exec("UPDATE tAthlete SET anneenaissance = '2011' WHERE nolicence = '654321'");
    // Not listed: no licence, a licence the licensees do not have, another name.
    r.db().exec("INSERT INTO tAthlete (nocompetition, nom, sexe) VALUES (?, 'SANS', 'M')", {compet});
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom) VALUES (?, '777777', 'INCONNU')", {compet});
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, sexe) VALUES ('888888', 'VRAI', 'Jo', 'M')");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom) VALUES (?, '888888', 'AUTRE', 'Jo')",
                {compet});

    workspace::MajLicencieDialog d(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    // Nothing is read before the window shows; once it is active the rows
    // come as they are found, the bar at 0 then moving after each athlete.
    QVERIFY(d.count()->text().isEmpty());
    QCOMPARE(d.athletes()->topLevelItemCount(), 0);
    // A fixed border, no minimise nor maximise box.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QVERIFY(d.windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QStringList suite;
    auto *barre = d.findChild<QProgressBar *>("pgb");
    QVERIFY(barre);
    connect(barre, &QProgressBar::valueChanged, this, [&suite](int v) { suite << QString::number(v); });
    connect(d.athletes()->model(), &QAbstractItemModel::rowsInserted, this, [&suite] { suite << "ligne"; });
    const int nombre = r.scalar("SELECT COUNT(*) FROM tAthlete WHERE nocompetition = ?", {compet}).toInt();
    QCOMPARE(nombre, 5);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.count()->text(), QString("2"));
    QCOMPARE(suite, (QStringList{"0", "ligne", "20", "ligne", "40", "60", "80", "100"}));
    QVERIFY(!barre->isVisible());
    {
        const QStringList defauts = qp::test::unusableOnScreen(d, QSize(800, 600));
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
    }
    QTreeWidget *list = d.athletes();
    QCOMPARE(list->topLevelItem(0)->text(1), QString("Clara"));
    QCOMPARE(list->topLevelItem(1)->text(3), QString("2011"));

    // The birth year against the licensee's birth date; equal fields show nothing.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.afficherDetail(list->topLevelItem(1));
    QVERIFY(d.detail()->isVisibleTo(&d));
    const auto line = [&](const QString &champ) -> QTreeWidgetItem * {
        for (int i = 0; i < d.detail()->topLevelItemCount(); ++i)
            if (d.detail()->topLevelItem(i)->text(0) == champ)
                return d.detail()->topLevelItem(i);
        return nullptr;
    };
    // Every licensee field in the row's order (no club: none), the birth
    // date again, under the athlete's birth field, last.
    QStringList champs;
    for (int i = 0; i < d.detail()->topLevelItemCount(); ++i)
        champs << d.detail()->topLevelItem(i)->text(0);
    QCOMPARE(champs, (QStringList{"nolicence",
                                  "nom",
                                  "prenom",
                                  "datenaissance",
                                  "categorie",
                                  "sexe",
                                  "anpremlicence",
                                  "datevalidlicence",
                                  "datemutation",
                                  "codemute",
                                  "niveauclassean_1",
                                  "nationalite",
                                  "codeetranger",
                                  "datecartesejour",
                                  "datepremlicenceclub",
                                  "datemaj",
                                  "officiel",
                                  "entraineur",
                                  "adresse1",
                                  "adresse2",
                                  "codepostal",
                                  "ville",
                                  "pratiquant",
                                  "typelicence",
                                  "anneenaissance"}));
    // The licensee's birth date is not compared under its own name.
    QCOMPARE(line("datenaissance")->text(1), QString("20/01/2012"));
    QVERIFY(line("datenaissance")->text(2).isEmpty());
    QCOMPARE(line("anneenaissance")->text(1), QString("20/01/2012"));
    QCOMPARE(line("anneenaissance")->text(2), QString("2011"));
    QCOMPARE(line("anneenaissance")->foreground(1).color(), QColor(255, 0, 0));
    QVERIFY(line("nom") && line("nom")->text(2).isEmpty());

    // Shown over the list, its athlete's row in bold, as long as it has the
    // focus: a click on another row hides it, the row back to normal type.
    QVERIFY(d.detail()->hasFocus());
    QVERIFY(list->topLevelItem(1)->font(0).bold());
    QVERIFY(list->geometry().intersects(d.detail()->geometry()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    QVERIFY(!d.detail()->isVisible());
    QVERIFY(!list->topLevelItem(1)->font(0).bold());
    QVERIFY(!list->topLevelItem(1)->font(3).bold());

    // Nothing ticked: the message, nothing written.
    r.ui.answer(Answer::Yes);
    d.mettreAJour();
    QCOMPARE(r.ui.lastMessage(), QString("Aucun athlète sélectionné pour la mise à jour"));
    // A tick on one of the highlighted rows ticks them all.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
    d.cocherTout(false);
    list->clearSelection();
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // The list is not read again after the update: a row left unticked stays
    // even when its athlete no longer differs meanwhile.
    r.db().exec("UPDATE tAthlete SET anneenaissance = '2012' WHERE nolicence = '654321'");
    r.ui.answer(Answer::Yes);
    d.mettreAJour();
    QCOMPARE(r.scalar("SELECT prenom FROM tAthlete WHERE nolicence = '123456'").toString(), QString("Claire"));
    QCOMPARE(d.count()->text(), QString("1"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(4), QString("654321"));
}

// Another workstation deletes, re-links or changes an athlete the list read,
// before the update: that athlete is not written (no new athlete in place of
// a deleted one, nothing written over another's), the collision is told once,
// naming the athlete; the other athlete ticked is updated all the same, and
// a field the update does not write, changed there, stays.
void TestEntryPages::licenseeUpdateOfARowChangedElsewhere_data()
{
    QTest::addColumn<QString>("ailleurs"); // the other workstation's statement, ? the athlete MARTIN Clara
    QTest::addColumn<QString>("apres");    // that athlete afterwards; empty: gone
    QTest::addColumn<QString>("dit");      // what is told once; empty: nothing
    QTest::newRow("deleted") << "DELETE FROM tAthlete WHERE noathlete = ?"
                             << ""
                             << "Cette ligne a été supprimée sur un autre poste : rien n'a été enregistré.\r\n"
                                "Athlète « MARTIN Clara », licence 123456 : il n'a pas été mis à jour.";
    QTest::newRow("re-linked") << "UPDATE tAthlete SET nolicence = '888888', nom = 'LEROY', prenom = 'Jean', "
                                  "sexe = 'M' WHERE noathlete = ?"
                               << "888888|LEROY|Jean|M|"
                               << "Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : rien "
                                  "n'a été enregistré.\r\nAthlète « MARTIN Clara », licence 123456 : il n'a pas été "
                                  "mis à jour.\r\n« Nom » vaut maintenant LEROY (avant : MARTIN)\r\n« Prénom » vaut "
                                  "maintenant Jean (avant : Clara)\r\n« Sexe » vaut maintenant M (avant : F)\r\n"
                                  "« N° licence » vaut maintenant 888888 (avant : 123456)";
    QTest::newRow("first name written") << "UPDATE tAthlete SET prenom = 'Clarisse' WHERE noathlete = ?"
                                        << "123456|MARTIN|Clarisse|F|"
                                        << "Cette ligne a été modifiée sur un autre poste depuis que vous l'avez "
                                           "lue : rien n'a été enregistré.\r\nAthlète « MARTIN Clara », licence "
                                           "123456 : il n'a pas été mis à jour.\r\n« Prénom » vaut maintenant "
                                           "Clarisse (avant : Clara)";
    QTest::newRow("a field not written") << "UPDATE tAthlete SET email = 'c@m.fr' WHERE noathlete = ?"
                                         << "123456|MARTIN|Claire|F|c@m.fr"
                                         << "";
    QTest::newRow("nothing") << ""
                             << "123456|MARTIN|Claire|F|"
                             << "";
}

void TestEntryPages::licenseeUpdateOfARowChangedElsewhere()
{
    QFETCH(QString, ailleurs);
    QFETCH(QString, apres);
    QFETCH(QString, dit);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, sexe) VALUES ('888888', 'LEROY', 'Jean', 'M')");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe) VALUES (?, '123456', 'MARTIN', "
                "'Clara', 'F')",
                {compet});
    const qint64 martin = r.scalar("SELECT MAX(noathlete) FROM tAthlete").toLongLong();
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe) VALUES (?, '654321', 'DURAND', "
                "'Pablo', 'M')",
                {compet});
    workspace::MajLicencieDialog d(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.count()->text(), QString("2"));
    if (!ailleurs.isEmpty()) {
        Database poste;
        poste.open(r.db().path());
        poste.exec(ailleurs, {martin});
    }
    const qsizetype avant = r.ui.messages.size() + r.ui.errorDialogs.size();
    d.cocherTout(true);
    r.ui.answer(Answer::Yes);
    d.mettreAJour();

    QStringList dits;
    for (qsizetype i = 0; i < r.ui.messages.size(); ++i)
        dits << r.ui.messages[i].text;
    for (const auto &e : r.ui.errorDialogs)
        dits << e.message;
    dits = dits.mid(avant);
    // The question of the update, then the collision alone.
    QCOMPARE(dits.size(), dit.isEmpty() ? 1 : 2);
    if (!dit.isEmpty())
        QVERIFY2(dits.last().startsWith(dit), qPrintable(dits.last()));
    const auto athlete = [&](const QString &where, const QVariantList &params) {
        const QList<QVariantMap> rows = r.db().rows(
            "SELECT nolicence || '|' || nom || '|' || prenom || '|' || sexe || '|' || IFNULL(email, '') AS t "
            "FROM tAthlete WHERE " +
                where,
            params);
        QStringList out;
        for (const QVariantMap &row : rows)
            out << row.value("t").toString();
        return out.join(", ");
    };
    QCOMPARE(athlete("noathlete = ?", {martin}), apres);
    // No athlete made in place of the one read.
    QCOMPARE(r.scalar("SELECT COUNT(*) FROM tAthlete WHERE nocompetition = ?", {compet}).toInt(),
             apres.isEmpty() ? 1 : 2);
    // The other athlete ticked is updated, and both rows leave the list.
    QCOMPARE(athlete("nolicence = '654321'", {}), QString("654321|DURAND|Paul|M|"));
    QCOMPARE(d.count()->text(), QString("0"));
}

// The detail of a yes/no field ("pratiquant") shows it as the grids do, on
// either side, never its stored -1 or 0; the two texts compared as they are
// shown.
void TestEntryPages::licenseeDetailOfAYesNoField_data()
{
    QTest::addColumn<QVariant>("licencie");
    QTest::addColumn<QVariant>("athlete");
    QTest::addColumn<QString>("refLicence");
    QTest::addColumn<QString>("competition"); // empty: no difference shown
    const QVariant oui(-1), non(0), nul;
    QTest::newRow("both yes") << oui << oui << "Oui"
                              << "";
    QTest::newRow("both no") << non << non << "Non"
                             << "";
    QTest::newRow("licensee no, athlete yes") << non << oui << "Non"
                                              << "Oui";
    QTest::newRow("licensee yes, athlete no") << oui << non << "Oui"
                                              << "Non";
    QTest::newRow("licensee empty, athlete no") << nul << non << ""
                                                << "Non";
    QTest::newRow("licensee yes, athlete empty") << oui << nul << "Oui"
                                                 << "[Vide]";
}

void TestEntryPages::licenseeDetailOfAYesNoField()
{
    QFETCH(QVariant, licencie);
    QFETCH(QVariant, athlete);
    QFETCH(QString, refLicence);
    QFETCH(QString, competition);
    Run r;
    r.newRow("nolicence");
    r.type(QStringLiteral("123456"));
    // Listed for its first name; the field under test beside it.
    r.db().exec("UPDATE tAthlete SET prenom = 'Clara', pratiquant = ? WHERE nolicence = '123456'", {athlete});
    r.db().exec("UPDATE tLicencie SET pratiquant = ? WHERE nolicence = '123456'", {licencie});
    workspace::MajLicencieDialog d(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.count()->text(), QString("1"));
    d.afficherDetail(d.athletes()->topLevelItem(0));
    QTreeWidgetItem *ligne = nullptr;
    for (int i = 0; i < d.detail()->topLevelItemCount(); ++i)
        if (d.detail()->topLevelItem(i)->text(0) == QLatin1String("pratiquant"))
            ligne = d.detail()->topLevelItem(i);
    QVERIFY(ligne);
    QCOMPARE(ligne->text(1), refLicence);
    QCOMPARE(ligne->text(2), competition);
    QCOMPARE(ligne->foreground(1).color() == QColor(255, 0, 0), !competition.isEmpty());
}

// Ticks given with the mouse, as the user gives them: a click on a row's box
// keeps the highlight and gives that row's tick to the highlighted block too,
// the row in it or not; a second click takes them all off.
void TestEntryPages::licenseeUpdateTicksByMouse_data()
{
    QTest::addColumn<QList<int>>("highlighted");
    QTest::addColumn<int>("clicked"); // the row whose box is clicked
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QList<int>>("ticked");
    QTest::newRow("one of the block") << QList<int>{0, 1} << 1 << 1 << QList<int>{0, 1};
    QTest::newRow("outside the block") << QList<int>{0} << 1 << 1 << QList<int>{0, 1};
    QTest::newRow("nothing highlighted") << QList<int>{} << 0 << 1 << QList<int>{0};
    QTest::newRow("one of the block, twice") << QList<int>{0, 1} << 1 << 2 << QList<int>{};
    QTest::newRow("outside the block, twice") << QList<int>{0} << 1 << 2 << QList<int>{};
}

void TestEntryPages::licenseeUpdateTicksByMouse()
{
    QFETCH(QList<int>, highlighted);
    QFETCH(int, clicked);
    QFETCH(int, clicks);
    QFETCH(QList<int>, ticked);
    Run r;
    for (const char *licence : {"123456", "654321"}) {
        r.newRow("nolicence");
        r.type(QLatin1String(licence));
    }
    r.db().exec("UPDATE tAthlete SET prenom = 'Clara' WHERE nolicence = '123456'");
    r.db().exec("UPDATE tAthlete SET anneenaissance = '2011' WHERE nolicence = '654321'");
    workspace::MajLicencieDialog d(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.count()->text(), QString("2"));
    QTreeWidget *list = d.athletes();
    const auto centre = [list](int row) { return list->visualItemRect(list->topLevelItem(row)).center(); };
    // Highlighted with clicks on the rows' texts, as the user does.
    for (qsizetype i = 0; i < highlighted.size(); ++i)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          list->visualRect(list->model()->index(highlighted[i], 1)).center());
    if (highlighted.isEmpty())
        list->clearSelection();
    QCOMPARE(list->selectedItems().size(), highlighted.size());
    // The box of the clicked row.
    QStyleOptionViewItem option;
    option.rect = list->visualItemRect(list->topLevelItem(clicked));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    QPoint box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    box.setY(centre(clicked).y());
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(list->selectedItems().size(), highlighted.size());
    QList<int> coches;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            coches << i;
    QCOMPARE(coches, ticked);
}

// The list cannot be read: the failure is told, the count stays empty and
// the bar is hidden.
void TestEntryPages::licenseeUpdateListThatCannotBeRead()
{
    Run r;
    r.newRow("nolicence");
    r.type(QLatin1String("123456"));
    r.db().exec("PRAGMA foreign_keys = OFF");
    r.db().exec("DROP TABLE tClub");
    workspace::MajLicencieDialog d(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    const qsizetype avant = r.ui.messages.size();
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(r.ui.messages.size(), avant + 1);
    QVERIFY(d.count()->text().isEmpty());
    QVERIFY(!d.findChild<QProgressBar *>("pgb")->isVisible());
    QCOMPARE(d.athletes()->topLevelItemCount(), 0);
}

// The licensee file updated from the menu: a line refused (its sex) before
// the valid line of the same licence, which gives the licensee another club
// and a birth date of another category, its names with blanks around. The
// window lists the athlete, shows what differs, and the update gives the
// athlete the new club and the category of the new birth date.
void TestEntryPages::licenseeUpdateAfterImport()
{
    Run r;
    r.db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069013', 'ES Bron Été', 'ARA')");
    r.newRow("nolicence");
    r.type(QStringLiteral("123456"));
    const QString avant = r.scalar("SELECT categorie FROM tAthlete WHERE nolicence = '123456'").toString();
    QCOMPARE(r.scalar("SELECT noclub FROM tAthlete WHERE nolicence = '123456'").toString(), QString("069012"));

    const auto ligne = [](const QString &sexe) {
        return QStringList{"123456", "  MARTIN  ", "  claire  ", "04/05/1960", "V2", sexe,  "069013",
                           "1975",   "01/09/2024", "",           "",           "",   "FRA", "",
                           "",       "",           "",           "",           "",   "",    "",
                           "",       "",           "O",          "COMP"}
            .join('\t');
    };
    QFile f(r.install.path("licencies.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(toWindows1252(ligne("X") + "\r\n" + ligne("f") + "\r\n"));
    f.close();
    r.ui.answerFile(f.fileName());
    r.ui.answer(Answer::Yes);
    r.ui.answer(Answer::Yes);
    r.app->mainWindow().action(menu::majLicencies(1))->trigger();
    QCOMPARE(r.scalar("SELECT noclub || '|' || nom || '|' || prenom || '|' || sexe FROM tLicencie "
                      "WHERE nolicence = '123456'")
                 .toString(),
             QString("069013|MARTIN|Claire|F"));

    workspace::MajLicencieDialog d(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.count()->text(), QString("1"));
    QTreeWidget *list = d.athletes();
    QCOMPARE(list->topLevelItem(0)->text(0), QString("MARTIN"));
    QCOMPARE(list->topLevelItem(0)->text(5), QString("AC Villeurbanne"));

    d.afficherDetail(list->topLevelItem(0));
    QStringList differents;
    for (int i = 0; i < d.detail()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = d.detail()->topLevelItem(i);
        if (!l->text(2).isEmpty())
            differents << l->text(0) + "=" + l->text(1) + "<" + l->text(2);
    }
    QVERIFY2(differents.contains("noclub=069013<069012"), qPrintable(differents.join(", ")));
    QVERIFY2(differents.contains("anneenaissance=04/05/1960<04/05/1990"), qPrintable(differents.join(", ")));
    // The names, equal once their blanks and case are set aside, do not differ.
    QVERIFY2(!differents.join(',').contains("nom=") && !differents.join(',').contains("prenom="),
             qPrintable(differents.join(", ")));

    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    r.ui.answer(Answer::Yes);
    d.mettreAJour();
    QCOMPARE(d.count()->text(), QString("0"));
    QCOMPARE(r.scalar("SELECT noclub || '|' || anneenaissance || '|' || nom || '|' || prenom FROM tAthlete "
                      "WHERE nolicence = '123456'")
                 .toString(),
             QString("069013|04/05/1960|MARTIN|Claire"));
    const QString apres = r.scalar("SELECT categorie FROM tAthlete WHERE nolicence = '123456'").toString();
    QVERIFY2(apres != avant && !apres.isEmpty(), qPrintable(avant + " -> " + apres));
    // Read again, the athlete no longer differs.
    workspace::MajLicencieDialog encore(athletes::contexteAthlete(*r.ws().competition()), "anneenaissance");
    encore.show();
    QVERIFY(QTest::qWaitForWindowActive(&encore));
    QTRY_COMPARE(encore.count()->text(), QString("0"));
}

// The entry performance shows its digits while it has the focus and the
// competition's format after; a type of entry of two letters is refused as
// the box is left, and the focus goes back to it.
void TestEntryPages::entryFormBoxesLeft_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("onEntry"); // shown when the box gets the focus again
    QTest::addColumn<QString>("message");
    QTest::newRow("time") << "perfengagement"
                          << "10203"
                          << "10203"
                          << "";
    QTest::newRow("status text") << "perfengagement"
                                 << "DNF"
                                 << ""
                                 << "";
    QTest::newRow("empty performance") << "perfengagement"
                                       << ""
                                       << ""
                                       << "";
    // A time of zero is no time: the box is emptied, never 0''.
    QTest::newRow("time of zero") << "perfengagement"
                                  << "000000"
                                  << ""
                                  << "";
    // A number typed is its digits alone, a decimal part between digits:
    // ".5" and "12." are no performance (".5" was a time of zero).
    for (const char *t : {"1e3", ".5", "12."})
        QTest::newRow(qPrintable(QStringLiteral("not a number %1").arg(t))) << "perfengagement" << t << ""
                                                                            << "Format de performance non valide\r\n";
    QTest::newRow("type of two letters") << "typeengagement"
                                         << "EI"
                                         << "EI"
                                         << "La valeur saisie est trop longue\r\n(1car.)";
    QTest::newRow("type of one letter") << "typeengagement"
                                        << "I"
                                        << "I"
                                        << "";
    // Category and participant type: five characters at most, kept as
    // typed whether or not they are in the list.
    QTest::newRow("category of six") << "categorie"
                                     << "ZZZZZZ"
                                     << "ZZZZZZ"
                                     << "La valeur saisie est trop longue\r\n(5car.)";
    QTest::newRow("category of five") << "categorie"
                                      << "ZZZZZ"
                                      << "ZZZZZ"
                                      << "";
    QTest::newRow("participant type of six") << "typeparticipant"
                                             << "YYYYYY"
                                             << "YYYYYY"
                                             << "La valeur saisie est trop longue\r\n(5car.)";
    QTest::newRow("participant type of five") << "typeparticipant"
                                              << "YYYYY"
                                              << "YYYYY"
                                              << "";
}

void TestEntryPages::entryFormBoxesLeft()
{
    QFETCH(QString, tag);
    QFETCH(QString, typed);
    QFETCH(QString, onEntry);
    QFETCH(QString, message);
    Run r;
    auto *form = r.toForm();
    QVERIFY(form);
    Run::typeIn(form, tag, typed);
    QWidget *box = form->panel()->control(tag);
    QVERIFY(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
    form->panel()->control("commentaire")->setFocus();
    QCOMPARE(r.ui.messages.isEmpty() ? QString() : r.ui.lastMessage(), message);
    // A refused box takes the focus back; a refused performance is emptied
    // and the focus goes on.
    QCOMPARE(box->isAncestorOf(QApplication::focusWidget()) || box->hasFocus(),
             !message.isEmpty() && tag != QLatin1String("perfengagement"));
    if (tag == QLatin1String("perfengagement")) {
        const QString formatted = r.shown(form, tag);
        QVERIFY2(typed.isEmpty() || typed == QLatin1String("DNF") ? formatted == typed : formatted != typed,
                 qPrintable(formatted));
        if (typed == QLatin1String("000000")) // no time, never 0''
            QCOMPARE(formatted, QString());
        form->panel()->control(tag)->setFocus();
    }
    QCOMPARE(r.shown(form, tag), onEntry);
}

void TestEntryPages::boxesKeptWhileAnotherWindowHasTheFocus_data()
{
    QTest::addColumn<bool>("fiche"); // the entry form, else the athlete panel of the athletes page
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("typed");
    // Each of them, left, is told, emptied or rewritten.
    QTest::newRow("form, type of entry") << true << "typeengagement"
                                         << "EI";
    QTest::newRow("form, performance") << true << "perfengagement"
                                       << "abc";
    QTest::newRow("form, nationality") << true << "nationalite"
                                       << "Zz";
    QTest::newRow("form, birth year") << true << "anneenaissance"
                                      << "12";
    QTest::newRow("athletes, nationality") << false << "nationalite"
                                           << "Zz";
    QTest::newRow("athletes, birth year") << false << "anneenaissance"
                                          << "12";
}

// Another window taking the focus (another program, or a message of the
// program: the same focus change) and giving it back leaves the box being
// typed as it is, its focus kept: it is left when the user leaves it. (The
// type of entry told "trop longue" as the user went to another program, and
// once more over the save's own refusal after Ctrl+M; the nationality was
// emptied, the year rewritten.)
void TestEntryPages::boxesKeptWhileAnotherWindowHasTheFocus()
{
    QFETCH(bool, fiche);
    QFETCH(QString, tag);
    QFETCH(QString, typed);
    Run r;
    r.newRow("nolicence");
    r.type("654321");
    QVERIFY(r.grid()->leaveRow());
    QWidget *panneau = nullptr;
    if (fiche) {
        panneau = r.toForm()->panel();
    } else {
        QTreeWidgetItem *competition = r.tree()->topLevelItem(0);
        for (int i = 0; i < competition->childCount(); ++i)
            if (competition->child(i)->text(0).startsWith(QString("Athlète")))
                r.tree()->setCurrentItem(competition->child(i));
        auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(page);
        panneau = page->panel();
    }
    QVERIFY(panneau);
    QWidget *w = panneau->findChild<QWidget *>(QStringLiteral("txt_") + tag);
    if (!w)
        w = panneau->findChild<QWidget *>(QStringLiteral("cbo_") + tag);
    QVERIFY2(w, qPrintable(tag));
    QLineEdit *ligne = qobject_cast<QLineEdit *>(w);
    if (auto *c = qobject_cast<QComboBox *>(w))
        ligne = c->lineEdit();
    QVERIFY(ligne);
    ligne->setFocus();
    QTRY_VERIFY(ligne->hasFocus());
    ligne->selectAll();
    QTest::keyClicks(ligne, typed);
    QCOMPARE(ligne->text(), typed);
    r.ui.messages.clear();
    {
        QWidget autre;
        autre.setWindowTitle(QStringLiteral("Autre programme"));
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        QVERIFY(!ligne->hasFocus());
    }
    r.app->mainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.app->mainWindow()));
    QTRY_VERIFY(ligne->hasFocus());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(ligne->text(), typed);
}

// Leaving the team's name or index on the form shows the league and the
// department of the team so named.
void TestEntryPages::entryFormTeamGivesItsLeague_data()
{
    QTest::addColumn<QString>("index"); // typed after the name; none: the name box is left
    QTest::addColumn<QString>("league");
    QTest::addColumn<QString>("department");
    QTest::newRow("name left") << QString() << "ARA"
                               << "001";
    QTest::newRow("name and index left") << "2"
                                         << "MAY"
                                         << "976";
    // An index that names no team leaves what the name gave.
    QTest::newRow("index of no team") << "3"
                                      << "ARA"
                                      << "001";
}

void TestEntryPages::entryFormTeamGivesItsLeague()
{
    QFETCH(QString, index);
    QFETCH(QString, league);
    QFETCH(QString, department);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe, noligue, nodept) "
                "VALUES (?, 'Lyon Athle', NULL, 'ARA', '001'), (?, 'Lyon Athle', 2, 'MAY', '976')",
                {compet, compet});
    auto *form = r.toForm();
    QVERIFY(form);
    Run::typeIn(form, "nomequipe", "Lyon Athle");
    if (!index.isNull())
        Run::typeIn(form, "indiceequipe", index);
    form->panel()->control("commentaire")->setFocus();
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.shown(form, "noligue").left(3), league);
    QCOMPARE(r.shown(form, "nodept"), department);
}

// The entry form writes the team's values as it shows them, an emptied one
// as Null; a team it makes keeps its name as typed.
void TestEntryPages::entryFormWritesTheTeamAsShown_data()
{
    QTest::addColumn<QString>("tag");   // the box changed ("noclub": the club the licence fill-in found)
    QTest::addColumn<QString>("typed"); // its new text, empty to clear it
    QTest::addColumn<QString>("sql");   // read back from the database after the save
    QTest::addColumn<QVariant>("expected");
    const QString equipe = "SELECT q.%1 FROM tEquipe q JOIN tEngagement_Individuel e ON e.noequipe = q.noequipe";
    QTest::newRow("challenge emptied") << "typeparticipant"
                                       << "" << equipe.arg("typeparticipant") << QVariant();
    QTest::newRow("department emptied") << "nodept"
                                        << "" << equipe.arg("nodept") << QVariant();
    QTest::newRow("league emptied") << "noligue"
                                    << "" << equipe.arg("noligue") << QVariant();
    QTest::newRow("club none") << "noclub"
                               << "" << equipe.arg("noclub") << QVariant();
    QTest::newRow("challenge changed") << "typeparticipant"
                                       << "FSGT" << equipe.arg("typeparticipant") << QVariant("FSGT");
    QTest::newRow("new team, as typed")
        << "nomequipe"
        << "athlé club d'oullins"
        << "SELECT q.nomequipe FROM tEquipe q JOIN tEngagement_Individuel e ON e.noequipe = q.noequipe"
        << QVariant("athlé club d'oullins");
}

void TestEntryPages::entryFormWritesTheTeamAsShown()
{
    QFETCH(QString, tag);
    QFETCH(QString, typed);
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    Run r;
    const qint64 equipe =
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept, typeparticipant, noclub) "
                      "VALUES (?, 'Lyon Athle', 'ARA', '069', 'UNSS', '069012')",
                      {r.ws().competition()->NoCompetition()});
    r.entered(5, "MOREL", "555", {{"categorie", "SE"}, {"nationalite", "Fra"}, {"noligue", "ARA"}, {"nodept", "069"}},
              equipe);
    r.showEntries();
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(r.shown(form, "nomequipe"), QString("Lyon Athle"));
    QCOMPARE(r.shown(form, "typeparticipant"), QString("UNSS"));
    if (tag == "noclub") {
        // A licence the fill-in found nowhere: the entry's team has no club.
        r.app->workspace().saisieDonnee().infoAthEng()->fiche().noClub = QVariant();
        Run::typeIn(form, "commentaire", "x");
    } else if (typed.isEmpty()) {
        auto *combo = qobject_cast<QComboBox *>(form->panel()->control(tag));
        QVERIFY(combo && combo->lineEdit());
        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        QCOMPARE(combo->currentText(), QString());
    } else {
        auto *combo = qobject_cast<QComboBox *>(form->panel()->control(tag));
        QVERIFY(combo && combo->lineEdit());
        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        clavier(combo->lineEdit(), typed);
    }
    form->panel()->control("commentaire")->setFocus();
    QPushButton *enregistrer = form->button("cmdActionInfoAthleteEngagement(1)");
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(!enregistrer->isVisible());
    const QVariant stored = r.scalar(sql);
    QVERIFY2(stored.isNull() == expected.isNull(), qPrintable(stored.toString()));
    QCOMPARE(stored.toString(), expected.toString());
}

void TestEntryPages::listBoxSavedWithoutLeavingIt_data()
{
    QTest::addColumn<QString>("page"); // "athletes" (the panel) or "form"
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("fin");     // the key that ends the typing: Enter or Escape
    QTest::addColumn<QString>("sql"); // read back once saved: Null
    const QString athlete = "SELECT %1 FROM tAthlete WHERE nom = 'MOREL'";
    const QString equipe = "SELECT q.%1 FROM tEquipe q JOIN tEngagement_Individuel e ON e.noequipe = q.noequipe";
    for (const auto &[fin, nom] : {std::pair{int(Qt::Key_Return), "Enter"}, std::pair{int(Qt::Key_Escape), "Escape"}}) {
        QTest::newRow(qPrintable(QString("athletes: club, %1").arg(nom)))
            << "athletes"
            << "noclub" << fin << athlete.arg("noclubreel");
        QTest::newRow(qPrintable(QString("athletes: department, %1").arg(nom)))
            << "athletes"
            << "nodept" << fin << athlete.arg("nodept");
        QTest::newRow(qPrintable(QString("form: department, %1").arg(nom))) << "form"
                                                                            << "nodept" << fin << athlete.arg("nodept");
        QTest::newRow(qPrintable(QString("form: the team's department, %1").arg(nom)))
            << "form"
            << "nodept" << fin << equipe.arg("nodept");
        QTest::newRow(qPrintable(QString("form: league, %1").arg(nom))) << "form"
                                                                        << "noligue" << fin << athlete.arg("noligue");
        QTest::newRow(qPrintable(QString("form: the team's league, %1").arg(nom)))
            << "form"
            << "noligue" << fin << equipe.arg("noligue");
    }
}

// "4b" typed in a box bound to its list, ended with Enter or Escape, then
// saved without the box losing the focus: "Enregistrer" of the athletes
// page pressed by a control that takes no focus, Ctrl+M on the entry form.
// The box is left first, as a click on "Enregistrer" leaves it: emptied, as
// no item begins with what it holds, and saved so, without a word. ("4b" was
// saved as the club, and the box went on showing it.)
void TestEntryPages::listBoxSavedWithoutLeavingIt()
{
    QFETCH(QString, page);
    QFETCH(QString, tag);
    QFETCH(int, fin);
    QFETCH(QString, sql);
    Run r;
    r.ws().competition()->param().clubMaitre = false;
    const qint64 equipe =
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept, typeparticipant, noclub) "
                      "VALUES (?, 'Lyon Athle', 'ARA', '069', 'UNSS', '069012')",
                      {r.ws().competition()->NoCompetition()});
    r.entered(5, "MOREL", "555",
              {{"categorie", "SE"},
               {"anneenaissance", "1990"},
               {"nationalite", "Fra"},
               {"noligue", "ARA"},
               {"nodept", "069"},
               {"noclub", "069012"},
               {"noclubreel", "069012"}},
              equipe);
    workspace::FormPanel *panel = nullptr;
    std::function<void()> enregistrer;
    if (page == u"form") {
        r.showEntries();
        auto *form = r.toForm();
        QVERIFY(form);
        panel = form->panel();
        enregistrer = [panel] { QTest::keyClick(panel->focusWidget(), Qt::Key_M, Qt::ControlModifier); };
    } else {
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *athletes = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(athletes);
        panel = athletes->panel();
        enregistrer = [athletes] {
            QPushButton *b = athletes->button("cmdActionInfoAthlete(1)");
            QVERIFY(b->isVisible());
            b->click();
        };
    }
    QVERIFY(!r.scalar(sql).isNull());
    panel->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel->window()));
    auto *combo = qobject_cast<QComboBox *>(panel->control(tag));
    QVERIFY(combo && combo->lineEdit());
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "4b");
    QTest::keyClick(combo->lineEdit(), Qt::Key(fin));
    QVERIFY(combo->hasFocus());
    QCOMPARE(combo->currentText(), QString("4b"));
    enregistrer();
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nom = 'MOREL'").toInt(), 1);
    const QVariant stored = r.scalar(sql);
    QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
    // Shown as saved (the form shows the league of the athlete's club).
    QVERIFY2(combo->currentText().isEmpty() || combo->findText(combo->currentText()) >= 0,
             qPrintable(combo->currentText()));
}

// A team typed or picked on an entry is the competition's team of that
// name, accents and case aside: the import's "Athletic Club De
// Saint-Etienne" is the team typed "Athlétic Club de Saint-Étienne".
void TestEntryPages::teamFoundAccentsAndCaseAside_data()
{
    QTest::addColumn<bool>("form"); // typed in the entry form, else in the entries grid
    QTest::newRow("entries grid") << false;
    QTest::newRow("entry form") << true;
}

void TestEntryPages::teamFoundAccentsAndCaseAside()
{
    QFETCH(bool, form);
    Run r;
    const qint64 equipe = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Athletic Club De "
                                        "Saint-Etienne')",
                                        {r.ws().competition()->NoCompetition()});
    const QString typed = QString::fromUtf8("Athlétic Club de Saint-Étienne");
    if (form) {
        r.entered(5, "MOREL", "555", {{"categorie", "SE"}, {"nationalite", "Fra"}});
        r.showEntries();
        auto *fiche = r.toForm();
        QVERIFY(fiche);
        auto *nom = qobject_cast<QComboBox *>(fiche->panel()->control("nomequipe"));
        QVERIFY(nom && nom->lineEdit());
        nom->lineEdit()->setFocus();
        clavier(nom->lineEdit(), typed);
        fiche->panel()->control("commentaire")->setFocus();
        QTest::mouseClick(fiche->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    } else {
        r.newRow("nomequipe");
        QTest::keyClick(r.grid(), typed.at(0).toLatin1());
        QLineEdit *editor = r.grid()->cellEditor();
        QVERIFY(editor);
        clavier(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(r.grid()->leaveRow());
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe WHERE nomequipe LIKE 'Athl%'").toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 1);
    QCOMPARE(r.scalar("SELECT noequipe FROM tEngagement_Individuel").toLongLong(), equipe);
}

// "Insérer un engagement" on a row, with the values of new entries
// remembered: the new entry takes the row's bib and its team, league,
// department, category and sex, as "Nouvel engagement" would.
void TestEntryPages::insertedEntryTakesTheRowsValues()
{
    Run r;
    r.db().exec("UPDATE tCompetition SET affectdossardauto = -1, memoriserinfoengage = -1");
    r.ws().competition()->param().affectDossardAuto = true;
    r.ws().competition()->param().memoriserInfoEngage = true;
    r.newRow("nolicence");
    r.type("123456"); // bib 1, with the club's team
    r.newRow("nolicence");
    r.type("654321"); // bib 2, no team
    QVERIFY(r.grid()->leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const int durand =
        r.model()->rowOfKey(r.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 2"));
    QVERIFY(durand >= 0);
    QVariantMap kept;
    for (const char *f : {"noequipe", "noligue", "nodept", "categorie", "sexe"})
        kept.insert(f, r.model()->value(durand, f));
    QVERIFY(kept.value("noequipe").isNull());
    QCOMPARE(kept.value("sexe").toString(), QString("M"));
    r.grid()->setCurrentCell(durand, r.model()->column("commentaire"));
    QAction *inserer = r.app->popups().action("mnuSaisieEngage_sm1(0)");
    QVERIFY(inserer && inserer->isEnabled());
    inserer->trigger();
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 3);
    const QVariant nouvelle = r.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE noathlete IS NULL");
    QCOMPARE(r.scalar("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {nouvelle}).toInt(), 2);
    QVERIFY(r.scalar("SELECT noequipe FROM tEngagement_Individuel WHERE noengagement = ?", {nouvelle}).isNull());
    const int row = r.grid()->currentRow();
    QCOMPARE(r.model()->key(row), nouvelle);
    for (auto i = kept.cbegin(); i != kept.cend(); ++i)
        QCOMPARE(r.model()->value(row, i.key()), i.value());
    QCOMPARE(r.grid()->currentField(), QString("nolicence"));
    QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (3)"));
}

// No path makes a bib beyond the largest (2147483647), nor a negative one:
// "Insérer un engagement" would move the largest bib past it (stored so, it
// was read back cut to 32 bits, and "Nouvel engagement" then gave bib
// -2147483647); the bibs stay as they were and the user is told.
void TestEntryPages::bibsNeverPastTheLargest_data()
{
    QTest::addColumn<QVariantList>("bibs");  // of the entries, as stored
    QTest::addColumn<QVariant>("insertAt");  // the row's bib "Insérer" runs on; none: "Nouvel engagement"
    QTest::addColumn<QVariantList>("after"); // the bibs afterwards, in order
    const qint64 plusGrand = 2147483647;
    QTest::newRow("insert below the largest")
        << QVariantList{plusGrand - 1, plusGrand} << QVariant(plusGrand - 1) << QVariantList{plusGrand - 1, plusGrand};
    QTest::newRow("insert on the largest")
        << QVariantList{plusGrand - 1, plusGrand} << QVariant(plusGrand) << QVariantList{plusGrand - 1, plusGrand};
    QTest::newRow("insert below a bib stored past the largest")
        << QVariantList{plusGrand - 1, plusGrand + 1} << QVariant(plusGrand - 1)
        << QVariantList{plusGrand - 1, plusGrand + 1};
    QTest::newRow("new after the largest")
        << QVariantList{plusGrand - 1, plusGrand} << QVariant() << QVariantList{plusGrand - 1, plusGrand};
    QTest::newRow("new after a bib stored past the largest")
        << QVariantList{plusGrand - 1, plusGrand + 1} << QVariant() << QVariantList{plusGrand - 1, plusGrand + 1};
}

void TestEntryPages::bibsNeverPastTheLargest()
{
    QFETCH(QVariantList, bibs);
    QFETCH(QVariant, insertAt);
    QFETCH(QVariantList, after);
    Run r;
    r.db().exec("UPDATE tCompetition SET affectdossardauto = -1");
    r.ws().competition()->param().affectDossardAuto = true;
    for (const QVariant &bib : bibs)
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard, hc) VALUES (?, ?, 0)",
                    {r.ws().epreuve()->NoEpreuveCompetition(), bib});
    r.showEntries();
    r.ui.messages.clear();
    if (insertAt.isNull()) {
        QTest::mouseClick(r.page->button(0), Qt::LeftButton);
    } else {
        const QVariant entree =
            r.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = ?", {insertAt});
        r.grid()->setCurrentCell(r.model()->rowOfKey(entree), r.model()->column("nom"));
        QAction *inserer = r.app->popups().action("mnuSaisieEngage_sm1(0)");
        QVERIFY(inserer && inserer->isEnabled());
        inserer->trigger();
    }
    QCOMPARE(r.ui.messages.size(), 1);
    QVERIFY2(r.ui.lastMessage().contains("Le dossard dépasse le plus grand numéro possible (2147483647)."),
             qPrintable(r.ui.lastMessage()));
    QStringList attendus;
    for (const QVariant &bib : after)
        attendus << bib.toString();
    QCOMPARE(firstColumn(r.db(), "SELECT dossard FROM tEngagement_Individuel ORDER BY dossard"), attendus);
}

// The entries node and the count of the list say the entries the list
// shows: with this workstation's bib range in force, those of the range. A
// new entry or a deletion made them count the whole event ("6 engagements"
// above three rows).
void TestEntryPages::entriesCountFollowsTheListUnderARange()
{
    Run r;
    r.plageDuPosteA({11, 12, 60, 61, 62}, true);
    QVERIFY(!QTest::currentTestFailed());
    const auto compte = [&](int n) {
        QCOMPARE(r.model()->rowCount(), n);
        QCOMPARE(r.compet()->item(r.entries)->text(0), QString("Engagement (%1)").arg(n));
        QCOMPARE(r.page->findChild<QLabel *>("lblNbEnreg(0)")->text(), QString("%1 engagements").arg(n));
    };
    compte(5);
    QTest::mouseClick(&r.page->plageSaisie().bouton(), Qt::LeftButton);
    compte(2);
    r.newRow("dossard");
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.entryCount(), 6);
    compte(3);
    r.ws().commandes().run(QStringLiteral("DeleteEngagement"));
    QCOMPARE(r.entryCount(), 5);
    compte(2);
    // Shown again from the tree, the range still in force.
    r.showEntries();
    compte(2);
}

// This workstation's bib range, in force on its list, deleted by another
// workstation: "Nouvel engagement" draws the event's next bib and the list
// follows, no longer limited to the range, on the new entry, where what is
// typed next goes. Limited to the deleted range, the list did not show the
// new entry, and the bib typed next went onto the entry it stayed on.
void TestEntryPages::rangeDeletedElsewhereBeforeANewEntry()
{
    Run r;
    r.plageDuPosteA({11, 12, 60}, true);
    QVERIFY(!QTest::currentTestFailed());
    QTest::mouseClick(&r.page->plageSaisie().bouton(), Qt::LeftButton);
    QCOMPARE(r.model()->rowCount(), 2);
    r.db().exec("DELETE FROM tGestionReseau");
    r.ui.messages.clear();
    const int row = r.newRow("dossard");
    QCOMPARE(r.model()->rowCount(), 4);
    QCOMPARE(r.model()->value(row, "dossard").toInt(), 61);
    QVERIFY(r.page->plageSaisie().bouton().isHidden());
    r.type("30");
    QVERIFY(r.grid()->leaveRow());
    QVERIFY(r.ui.messages.isEmpty());
    QCOMPARE(firstColumn(r.db(), "SELECT dossard FROM tEngagement_Individuel ORDER BY noengagement"),
             (QStringList{"11", "12", "60", "30"}));
}

void TestEntryPages::eachWorkstationTypesInItsOwnRange()
{
    Run r;
    // Network use with automatic bibs; two workstations, a bib range each.
    QVERIFY(r.page->plageSaisie().bouton().isHidden());
    r.db().exec("UPDATE tCompetition SET utilisationreseau = -1, affectdossardauto = -1");
    r.ws().competition()->param().utilisationReseau = true;
    r.ws().competition()->param().affectDossardAuto = true;
    const qint32 epreuve = r.ws().epreuve()->NoEpreuveCompetition();
    r.db().exec("INSERT INTO tGestionReseau (noepreuvecompetitionind, poste, plageinf, plagesup) "
                "VALUES (?, 'POSTE-A', 11, 50), (?, 'poste-b', 51, 100)",
                {epreuve, epreuve});
    Settings &settings = r.app->context().settings.store();
    struct Poste {
        QString nom;
        QString plage;
        int propose;  // the automatic bib of the first entry
        QString hors; // a bib of the other workstation's range
        QString dans; // another bib of its own range
    };
    for (const Poste &p : {Poste{"POSTE-A", "11->50", 11, "60", "20"}, Poste{"POSTE-B", "51->100", 51, "11", "99"}}) {
        QVERIFY(settings.writeRaw("NomPoste", p.nom));
        r.ws().epreuve()->RefreshParamReseau();
        r.click(r.ws().competition()->key());
        r.click(r.entries);
        r.page = qobject_cast<workspace::EntryListPage *>(r.compet()->currentPage());
        workspace::InterrupteurPlage &plage = r.page->plageSaisie();
        // Held but switched off: nothing can be entered here.
        QVERIFY(!plage.bouton().isHidden());
        QVERIFY(!plage.bouton().isChecked());
        QCOMPARE(plage.libelle().text(), QString("saisie interdite"));
        QVERIFY(!r.page->button(0)->isEnabled());
        QVERIFY(!r.page->button(3)->isEnabled());
        // Nor through the shortcuts.
        const int avant = r.entryCount();
        r.ui.messages.clear();
        QTest::keyClick(r.tree(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(r.tree(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(r.entryCount(), avant);
        QVERIFY(r.ui.messages.isEmpty());
        // Switched on: the list holds only this range's bibs (none yet).
        QTest::mouseClick(&plage.bouton(), Qt::LeftButton);
        QVERIFY(plage.bouton().isChecked());
        QCOMPARE(plage.libelle().text(), "plage saisie limitée: dossard " + p.plage);
        QVERIFY(r.page->button(0)->isEnabled());
        QCOMPARE(r.model()->rowCount(), 0);
        // A new entry takes the first bib of the range; another
        // workstation's bib is refused, one of the range is kept.
        const int row = r.newRow("dossard");
        QCOMPARE(r.model()->value(row, "dossard").toInt(), p.propose);
        r.ui.messages.clear();
        r.type(p.hors);
        QVERIFY(!r.ui.messages.isEmpty());
        QVERIFY(r.ui.messages.first().text.startsWith("Le dossard est en dehors de la plage de saisie définie"));
        r.type(p.dans);
        QVERIFY(r.grid()->leaveRow());
        QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = ?", {p.dans}).toInt(), 1);
        QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = ?", {p.hors}).toInt(), 0);
        if (p.nom == "POSTE-A") {
            // Switched off again before the other workstation's turn.
            QTest::mouseClick(&plage.bouton(), Qt::LeftButton);
            QVERIFY(!r.page->button(0)->isEnabled());
        }
    }
    // Another workstation narrows this one's range: what is typed next meets
    // the new bounds at once, without waiting for the list's refresh.
    r.db().exec("UPDATE tGestionReseau SET plageinf = 61 WHERE poste = 'poste-b'");
    const int row = r.newRow("dossard");
    QCOMPARE(r.model()->value(row, "dossard").toInt(), 100);
    r.ui.messages.clear();
    r.type("55");
    QVERIFY(!r.ui.messages.isEmpty());
    QVERIFY(r.ui.messages.first().text.startsWith("Le dossard est en dehors de la plage de saisie définie"));
    QVERIFY(r.grid()->leaveRow());
    // The entry form page shows the same switch, as it stands.
    workspace::EntryFormPage *form = r.toForm();
    QVERIFY(form);
    QVERIFY(!form->plageSaisie().bouton().isHidden());
    QVERIFY(form->plageSaisie().bouton().isChecked());
    QCOMPARE(form->plageSaisie().libelle().text(), QString("plage saisie limitée: dossard 61->100"));
    // Switched off there: the form's controls are locked.
    QTest::mouseClick(&form->plageSaisie().bouton(), Qt::LeftButton);
    QCOMPARE(form->plageSaisie().libelle().text(), QString("saisie interdite"));
    QVERIFY(!form->button("cmdActionInfoAthleteEngagement(0)")->isEnabled());
    QVERIFY(!form->button("cmdActionRechercheAthlete(0)")->isEnabled());
}

// The input lock of either entry page, switched off or on, shows the
// event's entries again from the first one, whichever was current.
void TestEntryPages::inputLockShowsTheFirstEntry_data()
{
    QTest::addColumn<bool>("fiche");
    QTest::newRow("entry list") << false;
    QTest::newRow("entry form") << true;
}

void TestEntryPages::inputLockShowsTheFirstEntry()
{
    QFETCH(bool, fiche);
    Run r;
    r.plageDuPosteA({11, 12, 13}, false);
    QVERIFY(!QTest::currentTestFailed());
    QTest::mouseClick(&r.page->plageSaisie().bouton(), Qt::LeftButton);
    QVERIFY(r.page->plageSaisie().bouton().isChecked());
    workspace::EntryFormPage *form = fiche ? r.toForm() : nullptr;
    QVERIFY(!fiche || form);
    workspace::InterrupteurPlage &plage = fiche ? form->plageSaisie() : r.page->plageSaisie();
    const grid::Grille grille = fiche ? grid::Grille::EngagementFiche : grid::Grille::EngagementListe;
    competition::DataControls &donnees = r.ws().state().donnees();
    for (const bool allume : {false, true}) {
        donnees.moveTo(grille, 2);
        QCOMPARE(donnees.model(grille)->value(2, "dossard").toInt(), 13);
        QTest::mouseClick(&plage.bouton(), Qt::LeftButton);
        QCOMPARE(plage.bouton().isChecked(), allume);
        QCOMPARE(donnees.currentRow(grille), 0);
        QCOMPARE(donnees.model(grille)->value(0, "dossard").toInt(), 11);
        if (fiche)
            QCOMPARE(r.shown(form, "dossard"), QString("11"));
    }
}

// "Recherche..." of the entry form: athletes found by name, two ticked and
// entered at once; a search that finds nobody says so.
void TestEntryPages::searchEntersTickedAthletes()
{
    Run r;
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, sexe, categorie, nationalite) "
                "VALUES ('223344', 'MARTINEZ', 'Luc', '069012', '1988-07-01', 'M', 'SE', 'Fra')");
    // The search keys the licence file import writes.
    schema::refreshLicenseeSearchKeys(r.db());
    auto *form = r.toForm();
    QVERIFY(form);
    QTest::mouseClick(form->button("cmdActionRechercheAthlete(0)"), Qt::LeftButton);
    auto *d = form->findChild<workspace::RechercheAthleteDialog *>();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QVERIFY(!d->engager()->isVisible());

    QTest::keyClicks(d->nom(), "ZZZ");
    QTest::keyClick(d->nom(), Qt::Key_Return);
    QCOMPARE(r.ui.lastMessage(), QString("Aucun athlète trouvé !"));
    QVERIFY(!d->nbAthletes()->isVisible());

    d->nom()->clear();
    QTest::keyClicks(d->nom(), "mart");
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    QTreeWidget *list = d->athletes();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(d->nbAthletes()->text(), QString("2 athlètes trouvés"));
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(d->engager()->text(), QString("Engager 1 athlète"));
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QVERIFY(d->engager()->isVisible());
    QCOMPARE(d->engager()->text(), QString("Engager 2 athlètes"));
    QTest::mouseClick(d->engager(), Qt::LeftButton);

    QCOMPARE(r.entryCount(), 2);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete "
                      "WHERE a.nolicence IN ('123456', '223344')")
                 .toInt(),
             2);
    QCOMPARE(r.athletesNode(), QString("Athlète (2)"));
}

// "Recherche" keeps its size, and each activation puts the cursor back in
// the licence box.
void TestEntryPages::searchDialogFixedAndBackOnTheLicence()
{
    Run r;
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Recherche"));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    d->nom()->setFocus();
    QCOMPARE(d->focusWidget(), static_cast<QWidget *>(d->nom()));
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(d, &activation);
    QCOMPARE(d->focusWidget(), static_cast<QWidget *>(d->licence()));
}

// After entering from the search, the form shows the entry its grid is on.
void TestEntryPages::formFollowsItsGridAfterTheSearch()
{
    Run r;
    for (const char *licence : {"654321", "999999"}) {
        r.newRow("nolicence");
        r.type(QString::fromLatin1(licence));
    }
    QVERIFY(r.grid()->leaveRow());
    auto *form = r.toForm();
    QVERIFY(form);
    grid::ui::GridView *g = form->grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->gridModel()->index(1, 1)).center());
    QCOMPARE(g->currentRow(), 1);
    const QString second = g->gridModel()->value(1, "nolicence").toString();
    QCOMPARE(r.shown(form, "nolicence"), second);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->licence(), "123456");
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    QCOMPARE(d->athletes()->topLevelItemCount(), 1);
    d->athletes()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(d->engager(), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 3);
    const int row = g->currentRow();
    QVERIFY(row >= 0);
    QCOMPARE(r.shown(form, "nolicence"), g->gridModel()->value(row, "nolicence").toString());
    QCOMPARE(r.shown(form, "nom"), g->gridModel()->value(row, "nom").toString());
}

// Back from the athlete list, the entry form is filled again from its row,
// even on the entry it showed: a name changed in the list shows.
void TestEntryPages::formRefilledAfterTheAthleteList()
{
    Run r;
    r.newRow("nolicence");
    r.type("654321");
    QVERIFY(r.grid()->leaveRow());
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(r.shown(form, "nom"), QString("DURAND"));
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *athletes = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(athletes);
    grid::ui::GridView *g = athletes->grid();
    g->setFocus();
    g->setCurrentCell(0, g->gridModel()->column("nom"));
    QTest::keyClick(g, 'D');
    QVERIFY(g->cellEditor());
    QTest::keyClicks(g->cellEditor(), "URANDAL");
    QTest::keyClick(g->cellEditor(), Qt::Key_Return);
    QVERIFY(g->leaveRow());
    QCOMPARE(r.scalar("SELECT nom FROM tAthlete WHERE nolicence = '654321'").toString(), QString("DURANDAL"));
    r.click(r.entries);
    QCOMPARE(r.compet()->currentPage(), form);
    QCOMPARE(form->grid()->currentRow(), 0);
    QCOMPARE(r.shown(form, "nom"), QString("DURANDAL"));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// The entry form and the athlete panel are filled again when their list's
// current row changes place or record; a reposition on the row they show
// (the same record at the same place) leaves them as typed.
void TestEntryPages::panelsFollowTheirRowByPositionAndKey()
{
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint32 epreuve = r.ws().epreuve()->NoEpreuveCompetition();
    int dossard = 0;
    for (const auto &[nom, sexe] : {std::pair{"CARON", "M"}, std::pair{"ABEL", "F"}, std::pair{"BLANC", "M"}}) {
        ++dossard;
        const qint64 a =
            r.db().insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie) "
                          "VALUES (?, ?, ?, 'Lou', ?, 'SE')",
                          {compet, QString::number(dossard), QString::fromLatin1(nom), QString::fromLatin1(sexe)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc) "
                    "VALUES (?, ?, ?, 0)",
                    {epreuve, a, dossard});
    }
    QTest::mouseClick(r.page->button(4), Qt::LeftButton);
    workspace::EntryFormPage *form = r.toForm();
    QVERIFY(form);
    competition::DataControls &donnees = r.ws().state().donnees();
    QCOMPARE(r.shown(form, "nom"), QString("CARON"));
    QPushButton *enregistrer = form->button("cmdActionInfoAthleteEngagement(1)");
    Run::typeIn(form, "commentaire", "note");
    QVERIFY(enregistrer->isVisible());
    // The same entry made current again where it is: the form as typed.
    donnees.moveTo(grid::Grille::EngagementFiche, 0);
    QCOMPARE(r.shown(form, "commentaire"), QString("note"));
    QVERIFY(enregistrer->isVisible());
    // Sorted by name, the entry moves to the third row: the form is filled
    // again from it, the typing dropped.
    grid::ui::GridView *g = form->grid();
    QHeaderView *entete = g->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(g->gridModel()->column("nom")) + 5, entete->height() / 2));
    QCOMPARE(donnees.currentRow(grid::Grille::EngagementFiche), 2);
    QCOMPARE(r.shown(form, "nom"), QString("CARON"));
    QCOMPARE(r.shown(form, "commentaire"), QString());
    QVERIFY(!enregistrer->isVisible());

    // The athlete panel, on the first athlete of the list (by licence).
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *athletes = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(athletes);
    auto *nom = qobject_cast<QLineEdit *>(athletes->panel()->control("nom"));
    auto *prenom = qobject_cast<QLineEdit *>(athletes->panel()->control("prenom"));
    QVERIFY(nom && prenom);
    QCOMPARE(nom->text(), QString("CARON"));
    prenom->setFocus();
    prenom->selectAll();
    QTest::keyClicks(prenom, "Zoe");
    QPushButton *filtrer = athletes->findChild<QPushButton *>("cmdActionFiltreListeAthlete(0)");
    QVERIFY(filtrer);
    // Filtered on nothing, the list shows the same athlete first: the panel
    // keeps what was typed.
    QTest::mouseClick(filtrer, Qt::LeftButton);
    QCOMPARE(nom->text(), QString("CARON"));
    QCOMPARE(prenom->text(), QString("Zoe"));
    QVERIFY(athletes->button("cmdActionInfoAthlete(1)")->isVisible());
    // Filtered on women, another athlete comes first: the panel shows her.
    auto *sexe = qobject_cast<QComboBox *>(athletes->filters()->control("sexe"));
    QVERIFY(sexe);
    sexe->setCurrentText("F");
    QTest::mouseClick(filtrer, Qt::LeftButton);
    QCOMPARE(athletes->grid()->gridModel()->rowCount(), 1);
    QCOMPARE(nom->text(), QString("ABEL"));
    QCOMPARE(prenom->text(), QString("Lou"));
    QVERIFY(!athletes->button("cmdActionInfoAthlete(1)")->isVisible());
}

// The athlete list's filter bar: each combo as chosen, "Filtrer" lists the
// athletes that match them all; a team is the one chosen, not its namesake
// of another index; no event chosen filters on no event.
void TestEntryPages::athleteListFilterBar_data()
{
    QTest::addColumn<QString>("equipe");
    QTest::addColumn<QString>("challenge");
    QTest::addColumn<QString>("ligue");
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QStringList>("noms");
    struct Cas {
        const char *nom;
        QString equipe, challenge, ligue, sexe, categorie;
        QStringList noms;
    };
    // EMERY has no entry: only the filters on the athlete's own fields
    // leave him out.
    const QList<Cas> cas{
        {"nothing chosen", {}, {}, {}, {}, {}, {"ABEL", "BLANC", "CARON", "DUPIN", "EMERY"}},
        {"team index 1", "AC Ville 1", {}, {}, {}, {}, {"ABEL", "BLANC"}},
        {"team index 2", "AC Ville 2", {}, {}, {}, {}, {"CARON"}},
        {"challenge", {}, "Club", {}, {}, {}, {"CARON"}},
        {"league", {}, {}, "BFC", {}, {}, {"BLANC", "DUPIN"}},
        {"sex", {}, {}, {}, "F", {}, {"ABEL", "DUPIN"}},
        {"league and sex, athlete without entry", {}, {}, "ARA", "M", {}, {"CARON", "EMERY"}},
        {"category", {}, {}, {}, {}, "VE", {"DUPIN"}},
        {"team and league", "AC Ville 1", {}, "BFC", {}, {}, {"BLANC"}},
        // "~": typed in the box rather than chosen; any case matches.
        {"category typed in lower case", {}, {}, {}, {}, "~ve", {"DUPIN"}},
        {"league and sex typed in lower case", {}, {}, "~bfc", "~f", {}, {"DUPIN"}},
        {"challenge typed in lower case", {}, "~club", {}, {}, {}, {"CARON"}},
    };
    for (const Cas &c : cas)
        QTest::newRow(c.nom) << c.equipe << c.challenge << c.ligue << c.sexe << c.categorie << c.noms;
}

void TestEntryPages::athleteListFilterBar()
{
    QFETCH(QString, equipe);
    QFETCH(QString, challenge);
    QFETCH(QString, ligue);
    QFETCH(QString, sexe);
    QFETCH(QString, categorie);
    QFETCH(QStringList, noms);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint32 epreuve = r.ws().epreuve()->NoEpreuveCompetition();
    const qint64 ville1 = r.db().insert(
        "INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'AC Ville', '1')", {compet});
    const qint64 ville2 = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe, typeparticipant) "
                                        "VALUES (?, 'AC Ville', '2', 'Club')",
                                        {compet});
    struct Athlete {
        const char *nom;
        const char *sexe;
        const char *categorie;
        const char *ligue;
        qint64 equipe;
    };
    int dossard = 0;
    for (const Athlete &a : {Athlete{"ABEL", "F", "SE", "ARA", ville1}, Athlete{"BLANC", "M", "SE", "BFC", ville1},
                             Athlete{"CARON", "M", "SE", "ARA", ville2}, Athlete{"DUPIN", "F", "VE", "BFC", 0}}) {
        ++dossard;
        const qint64 no =
            r.db().insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie, noligue) "
                          "VALUES (?, ?, ?, 'Lou', ?, ?, ?)",
                          {compet, QString::number(dossard), QString::fromLatin1(a.nom), QString::fromLatin1(a.sexe),
                           QString::fromLatin1(a.categorie), QString::fromLatin1(a.ligue)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, noequipe) "
                    "VALUES (?, ?, ?, 0, ?)",
                    {epreuve, no, dossard, a.equipe ? QVariant(a.equipe) : QVariant()});
    }
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, categorie, noligue) "
                "VALUES (?, '9', 'EMERY', 'Lou', 'M', 'SE', 'ARA')",
                {compet});
    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *athletes = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(athletes);
    const auto choisir = [athletes](const char *tag, const QString &texte) {
        auto *combo = qobject_cast<QComboBox *>(athletes->filters()->control(QLatin1String(tag)));
        QVERIFY2(combo, tag);
        if (texte.isEmpty())
            return;
        if (texte.startsWith('~')) {
            combo->setEditText(texte.mid(1));
            return;
        }
        const int i = combo->findText(texte);
        QVERIFY2(i >= 0, qPrintable(texte));
        combo->setCurrentIndex(i);
    };
    choisir("nomequipe", equipe);
    choisir("typeparticipant", challenge);
    choisir("noligue", ligue);
    choisir("sexe", sexe);
    choisir("categorie", categorie);
    QTest::mouseClick(athletes->findChild<QPushButton *>("cmdActionFiltreListeAthlete(0)"), Qt::LeftButton);
    grid::GridModel *m = athletes->grid()->gridModel();
    QStringList listes;
    for (int row = 0; row < m->rowCount(); ++row)
        listes << m->value(row, m->column("nom")).toString();
    listes.sort();
    QCOMPARE(listes, noms);
    // The athletes counted as filtered, on the node and under the list.
    const auto n = static_cast<int>(noms.size());
    QCOMPARE(r.athletesNode(), QString("Athlète (%1)").arg(n));
    auto *nombre = qobject_cast<QLineEdit *>(athletes->filters()->control("nbenreg"));
    QVERIFY(nombre);
    QCOMPARE(nombre->text(), QString("%1 athlète%2").arg(n).arg(n > 1 ? "s" : ""));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// "Mode engagement par fiche" on an empty entry list opens an empty form,
// whatever was typed in it before.
void TestEntryPages::formOpenedOnAnEmptyListIsCleared()
{
    Run r;
    workspace::EntryFormPage *form = r.toForm();
    QVERIFY(form);
    Run::typeIn(form, "nom", "Durand");
    QTest::mouseClick(form->button("cmdActionEgagementFiche(1)"), Qt::LeftButton);
    QCOMPARE(r.compet()->currentPage(), r.page);
    QCOMPARE(r.model()->rowCount(), 0);
    QCOMPARE(r.toForm(), form);
    QCOMPARE(r.shown(form, "nom"), QString());
    QVERIFY(!form->button("cmdActionInfoAthleteEngagement(1)")->isVisible());
    QCOMPARE(r.entryCount(), 0);
}

// "Nouvel engagement" on an event without entries, Tab, a licence, Tab: the
// row takes the licensee. Without remembered values the next new row keeps
// the column the last one was left on; from the licence there, the same.
// No entry is left without the athlete whose licence was typed.
void TestEntryPages::licenceThenTabOnTheFirstRows()
{
    Run r;
    QCOMPARE(r.model()->rowCount(), 0);
    const QStringList licences{"123456", "654321"};
    const QStringList noms{"MARTIN", "DURAND"};
    for (int i = 0; i < licences.size(); ++i) {
        QTest::mouseClick(r.page->button(0), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), r.grid());
        const int row = r.grid()->currentRow();
        QVERIFY(r.model()->key(row).isValid());
        QVERIFY(r.model()->value(row, "noathlete").isNull());
        if (i == 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            QCOMPARE(r.grid()->currentField(), QString("nom"));
            r.grid()->setCurrentCell(row, r.model()->column("nolicence"));
        }
        QCOMPARE(r.grid()->currentField(), QString("nolicence"));
        for (const QChar c : licences[i])
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
        QCOMPARE(r.scalar("SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete "
                          "WHERE a.nolicence = ?",
                          {licences[i]})
                     .toString(),
                 noms[i]);
        QCOMPARE(r.grid()->currentField(), QString("nom"));
    }
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.entryCount(), 2);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noathlete IS NULL").toInt(), 0);
}

// The entry form fills the athlete from the licence on Enter only: a licence
// left by Tab (or a click away) fills nothing, and Enter then fills the form.
void TestEntryPages::licenceThenTabInTheForm()
{
    Run r;
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(form->grid()->gridModel()->rowCount(), 0);
    Run::typeIn(form, "nolicence", "123456");
    QTest::keyClick(form->panel()->control("nolicence"), Qt::Key_Tab);
    QCOMPARE(r.shown(form, "nom"), QString());
    QCOMPARE(r.shown(form, "sexe"), QString());
    form->panel()->control("nolicence")->setFocus();
    QTest::keyClick(form->panel()->control("nolicence"), Qt::Key_Return);
    QCOMPARE(r.shown(form, "nom"), QString("MARTIN"));
    QCOMPARE(r.shown(form, "sexe"), QString("F"));
    // Left again: nothing is looked up again.
    Run::typeIn(form, "prenom", "Claire-Marie");
    form->panel()->control("nolicence")->setFocus();
    QTest::keyClick(form->panel()->control("nolicence"), Qt::Key_Tab);
    QCOMPARE(r.shown(form, "prenom"), QString("Claire-Marie"));
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(1)"), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(r.scalar("SELECT a.nolicence || ':' || a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON "
                      "a.noathlete = e.noathlete")
                 .toString(),
             QString("123456:MARTIN"));
}

// The shortcuts of an entries node through the program's own key handling,
// wherever the focus is: on the list Ctrl+N, Ctrl+L and Ctrl+S; F6 to the
// form, whose letters press its buttons; F6 back.
void TestEntryPages::shortcutsOfTheEntriesNode()
{
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("DELETE FROM tEquipe");
    r.tree()->setFocus();
    QTest::keyClick(r.tree(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(QApplication::focusWidget(), r.grid());
    // Ctrl+L on the team column: the team "Non licencié(e)", made once.
    r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(r.grid(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe WHERE nocompetition = ?", {compet}).toInt(), 1);
    }
    QCOMPARE(r.scalar("SELECT t.nomequipe || ':' || t.indiceequipe || ':' || t.classementeq FROM "
                      "tEngagement_Individuel e JOIN tEquipe t ON t.noequipe = e.noequipe")
                 .toString()
                 .toLower(),
             QString("non licencié(e):1:-1"));
    // Elsewhere than on the team column, Ctrl+L does nothing.
    r.db().exec("UPDATE tEngagement_Individuel SET noequipe = NULL");
    r.click(r.entries);
    r.grid()->setCurrentCell(0, r.model()->column("dossard"));
    QTest::keyClick(r.grid(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(r.scalar("SELECT noequipe FROM tEngagement_Individuel").isNull());
    // Ctrl+S asks first.
    r.ui.answer(Answer::No);
    QTest::keyClick(r.tree(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les engagements sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.entryCount(), 1);

    // F6: the form; Ctrl+N a new entry there, F6 back to the list.
    QTest::keyClick(r.tree(), Qt::Key_F6);
    auto *form = qobject_cast<workspace::EntryFormPage *>(r.compet()->currentPage());
    QVERIFY(form);
    QTest::keyClick(r.tree(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.entryCount(), 2);
    // Ctrl+M saves the form ("Enregistrer").
    Run::typeIn(form, "nom", "PETIT");
    Run::typeIn(form, "sexe", "M");
    Run::typeIn(form, "categorie", "SE");
    Run::typeIn(form, "nationalite", "Fra");
    QVERIFY(form->button("cmdActionInfoAthleteEngagement(1)")->isVisible());
    r.ui.messages.clear();
    r.tree()->setFocus();
    QTest::keyClick(r.tree(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(!form->button("cmdActionInfoAthleteEngagement(1)")->isVisible());
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete WHERE nom = 'PETIT'").toInt(), 1);
    QTest::keyClick(r.tree(), Qt::Key_F6);
    QCOMPARE(r.compet()->currentPage(), r.page);
}

void TestEntryPages::ctrlLDropsTheTeamBeingTyped_data()
{
    QTest::addColumn<bool>("athlete");    // the row has its athlete
    QTest::addColumn<QString>("comment"); // the entry's comment once Ctrl+L is done
    QTest::newRow("row with its athlete: its other changes kept") << true << "vu";
    QTest::newRow("row without athlete: its changes dropped") << false << "";
}

// Ctrl+L drops the row's pending changes: a row with its athlete keeps its
// other typed values, a row without athlete loses them; the entry gets the
// team "Non licencié(e)". A team name being typed is made nowhere.
void TestEntryPages::ctrlLDropsTheTeamBeingTyped()
{
    QFETCH(bool, athlete);
    QFETCH(QString, comment);
    Run r;
    r.db().exec("DELETE FROM tEquipe");
    if (athlete) {
        r.entered(1, "MOREAU");
        r.showEntries();
        r.grid()->setFocus();
        r.grid()->setCurrentCell(0, r.model()->column("commentaire"));
    } else {
        r.newRow("commentaire");
    }
    r.type("vu");
    r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
    QVERIFY(r.model()->hasPending());
    QTest::keyClick(r.grid(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    const auto equipe = [&r] {
        return r.scalar("SELECT t.nomequipe FROM tEngagement_Individuel e JOIN tEquipe t ON t.noequipe = e.noequipe")
            .toString()
            .toLower();
    };
    QCOMPARE(equipe(), QString("non licencié(e)"));
    QCOMPARE(r.scalar("SELECT COALESCE(commentaire, '') FROM tEngagement_Individuel").toString(), comment);

    // A team name being typed when Ctrl+L comes.
    r.db().exec("UPDATE tEngagement_Individuel SET noequipe = NULL");
    r.showEntries();
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
    QTest::keyClick(r.grid(), 'Z');
    QLineEdit *editor = r.grid()->cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, "org");
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe WHERE nomequipe LIKE 'Z%'").toInt(), 0);
    QCOMPARE(equipe(), QString("non licencié(e)"));
}

// Ctrl+N first moves the cell one column to the right, which ends the edit
// of the cell being typed (its value is the entry's); on the last column it
// moves one to the left. The athletes grid, which has no new row, moves too.
void TestEntryPages::ctrlNLeavesTheCellFirst()
{
    Run r;
    r.entered(1, "MOREAU");
    r.showEntries();
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("commentaire"));
    QTest::keyClick(r.grid(), 'v');
    QVERIFY(r.grid()->cellEditor());
    QTest::keyClick(r.grid()->cellEditor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.entryCount(), 2);
    QCOMPARE(r.scalar("SELECT commentaire FROM tEngagement_Individuel WHERE dossard = 1").toString(), QString("v"));

    r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
    auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
    QVERIFY(page);
    grid::ui::GridView *g = page->grid();
    int last = -1;
    for (int col = 0; col < g->gridModel()->columnCount(); ++col)
        if (!g->isColumnHidden(col))
            last = col;
    int beforeLast = last - 1;
    while (g->isColumnHidden(beforeLast))
        --beforeLast;
    g->setFocus();
    g->setCurrentCell(0, g->gridModel()->column("nom"));
    QTest::keyClick(g, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(g->currentColumn(), g->gridModel()->column("prenom"));
    g->setCurrentCell(0, last);
    QTest::keyClick(g, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(g->currentColumn(), beforeLast);
}

// A team cell left while the typing-help list shows: the half-typed name is
// no team, the pick will set it (the row's other changes were written as the
// team's edit started).
void TestEntryPages::teamLeftWhileTheListShowsIsNoTeam()
{
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Zorglub AC', 1)", {compet});
    r.entered(1, "MOREAU");
    r.showEntries();
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("commentaire"));
    r.type("vu");
    r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
    QTest::keyClick(r.grid(), 'Z');
    QLineEdit *editor = r.grid()->cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, "or");
    QTest::keyClick(editor, Qt::Key_F3);
    QTRY_VERIFY(r.ws().state().typingHelp().isShown());
    // Leaving the cell with the list shown.
    r.grid()->setCurrentCell(0, r.model()->column("indiceequipe"));
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe WHERE nocompetition = ? AND nomequipe = 'Zor'", {compet}).toInt(),
             0);
    QVERIFY(r.scalar("SELECT noequipe FROM tEngagement_Individuel").isNull());
    QCOMPARE(r.scalar("SELECT commentaire FROM tEngagement_Individuel").toString(), QString("vu"));
    QCOMPARE(r.model()->value(0, "nomequipe").toString(), QString());
}

// Deleting one entry: the check for its results and the deletion are one
// transaction, so that no result can be typed for it in between.
void TestEntryPages::deletingAnEntryChecksAndDeletesInOneTransaction()
{
    Run r;
    r.newRow("nolicence");
    r.type("123456");
    QVERIFY(r.grid()->leaveRow());
    StatementLog log(r.db());
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(r.page->button(3), Qt::LeftButton);
    QCOMPARE(r.entryCount(), 0);
    QVERIFY2(log.inOneTransaction({"SELECT 1 FROM tResultat WHERE noengagement", "DELETE FROM tEngagement_Individuel"}),
             qPrintable(log.statements().join("\n")));
    // One entry deleted: no wait, no reload of the entries node.
    QVERIFY(r.ui.pauses.isEmpty());
}

// The entries and the athletes the user selected, whichever way the
// selection was extended, are the ones deleted.
void TestEntryPages::deleteTakesTheRowsSelected_data()
{
    QTest::addColumn<bool>("athletes"); // the athletes page, else the entry list
    QTest::addColumn<bool>("shiftClick");
    QTest::newRow("entries, Shift+Down") << false << false;
    QTest::newRow("entries, Shift+click") << false << true;
    QTest::newRow("athletes, Shift+Down") << true << false;
    QTest::newRow("athletes, Shift+click") << true << true;
}

void TestEntryPages::deleteTakesTheRowsSelected()
{
    QFETCH(bool, athletes);
    QFETCH(bool, shiftClick);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const QVariant epreuve =
        r.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?", {compet});
    for (int bib = 1; bib <= 4; ++bib) {
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe) VALUES (?, ?, 'P', 'M')",
                    {compet, QStringLiteral("NOM%1").arg(bib)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, "
                    "last_insert_rowid(), ?)",
                    {epreuve, bib});
    }
    const Extension extension = shiftClick ? Extension::ShiftClick : Extension::ShiftDown;
    r.ui.answer(Answer::Yes);
    if (athletes) {
        r.click(competition::nodeKey(r.ws().competition()->key(), competition::NodeType::Athletes));
        auto *page = qobject_cast<workspace::AthletesPage *>(r.compet()->currentPage());
        QVERIFY(page);
        choisirLignes(*page->grid(), 1, 2, extension, page->grid()->gridModel()->column("nom"));
        QTest::keyClick(page->grid(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(firstColumn(r.db(), "SELECT nom FROM tAthlete ORDER BY nom"), (QStringList{"NOM1", "NOM4"}));
        // Several rows deleted: a second's wait, then the list shown again
        // from its first row.
        QCOMPARE(r.ui.pauses, QList<int>{1000});
        QCOMPARE(page->grid()->currentRow(), 0);
        return;
    }
    r.click(r.entries);
    auto *nombre = r.page->findChild<QLabel *>("lblNbEnreg(0)");
    QVERIFY(nombre);
    QCOMPARE(nombre->text(), QString("4 engagements"));
    choisirLignes(*r.grid(), 0, 2, extension, r.model()->column("dossard"));
    QSignalSpy pages(&r.ws().state().pages(), &competition::Pages::visibleChanged);
    // The entries page is loaded again only after a second's wait, the
    // entries already deleted and the pointer back to normal.
    qsizetype pagesAtPause = -1;
    QStringList bibsAtPause;
    Pointer pointerAtPause = Pointer::Busy;
    r.ui.onPause = [&](int) {
        pagesAtPause = pages.size();
        bibsAtPause = firstColumn(r.db(), "SELECT dossard FROM tEngagement_Individuel");
        pointerAtPause = r.ui.pointer;
    };
    QTest::mouseClick(r.page->button(3), Qt::LeftButton);
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les engagements sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(firstColumn(r.db(), "SELECT dossard FROM tEngagement_Individuel"), QStringList{"4"});
    QCOMPARE(r.ui.pauses, QList<int>{1000});
    QCOMPARE(pagesAtPause, 0);
    QCOMPARE(bibsAtPause, QStringList{"4"});
    QCOMPARE(pointerAtPause, Pointer::Default);
    // Several entries deleted: the entries node is selected again, its page
    // loaded anew.
    QVERIFY(!pages.isEmpty());
    QCOMPARE(r.compet()->currentPage(), r.page);
    QCOMPARE(r.ui.pointer, Pointer::Default);
    // The page counts what is left.
    QCOMPARE(nombre->text(), QString("1 engagement"));
}

// Several entries deleted, another workstation having changed or deleted
// some of them since the list read them: each entry still as read goes, one
// changed elsewhere stays, shown as it now stands, and that is told once;
// one deleted elsewhere is gone as asked.
void TestEntryPages::severalEntriesDeletedSomeChangedElsewhere_data()
{
    QTest::addColumn<QString>("other"); // what the other workstation does
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("told"); // the start of what is told, empty for nothing
    QTest::newRow("the comment of bib 2 changed")
        << "UPDATE tEngagement_Individuel SET commentaire = 'vu' WHERE dossard = 2" << QStringList{"2", "4"}
        << "Une de ces lignes a été modifiée sur un autre poste depuis que vous l'avez lue : elle n'a pas été "
           "supprimée.\r\n2 autres lignes ont été supprimées.";
    QTest::newRow("bibs 1 and 3 changed")
        << "UPDATE tEngagement_Individuel SET commentaire = 'vu' WHERE dossard IN (1, 3)" << QStringList{"1", "3", "4"}
        << "2 de ces lignes ont été modifiées sur un autre poste depuis que vous les avez lues : elles n'ont pas "
           "été supprimées.\r\n1 autre ligne a été supprimée.";
    QTest::newRow("all three changed")
        << "UPDATE tEngagement_Individuel SET commentaire = 'vu' WHERE dossard <= 3" << QStringList{"1", "2", "3", "4"}
        << "3 de ces lignes ont été modifiées sur un autre poste depuis que vous les avez lues : rien n'a été "
           "supprimé.";
    QTest::newRow("bib 2 deleted elsewhere")
        << "DELETE FROM tEngagement_Individuel WHERE dossard = 2" << QStringList{"4"} << QString();
}

void TestEntryPages::severalEntriesDeletedSomeChangedElsewhere()
{
    QFETCH(QString, other);
    QFETCH(QStringList, left);
    QFETCH(QString, told);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const QVariant epreuve =
        r.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?", {compet});
    for (int bib = 1; bib <= 4; ++bib) {
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe) VALUES (?, ?, 'P', 'M')",
                    {compet, QStringLiteral("NOM%1").arg(bib)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, "
                    "last_insert_rowid(), ?)",
                    {epreuve, bib});
    }
    r.click(r.entries);
    choisirLignes(*r.grid(), 0, 2, Extension::ShiftDown, r.model()->column("dossard"));
    {
        Database poste;
        poste.open(r.db().path());
        poste.exec(other);
    }
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(r.page->button(3), Qt::LeftButton);
    QCOMPARE(firstColumn(r.db(), "SELECT dossard FROM tEngagement_Individuel ORDER BY dossard"), left);
    QStringList dits;
    for (const auto &m : std::as_const(r.ui.messages))
        dits << m.text;
    QCOMPARE(dits.size(), told.isEmpty() ? 1 : 2); // the confirmation, then what is told
    QVERIFY2(told.isEmpty() || dits.last().startsWith(told), qPrintable(dits.last()));
    // The list shows the entries stored, as they now stand.
    QStringList montres;
    for (int row = 0; row < r.model()->rowCount(); ++row)
        montres << r.model()->value(row, "dossard").toString() + ":" + r.model()->value(row, "commentaire").toString();
    QStringList stockes = firstColumn(r.db(), "SELECT dossard || ':' || ifnull(commentaire, '') FROM "
                                              "tEngagement_Individuel ORDER BY dossard");
    QCOMPARE(montres, stockes);
}

// "Supprimer" on an event without entries asks nothing.
void TestEntryPages::deleteOnAnEmptyListAsksNothing()
{
    Run r;
    QCOMPARE(r.model()->rowCount(), 0);
    r.ui.messages.clear();
    QTest::mouseClick(r.page->button(3), Qt::LeftButton);
    QTest::keyClick(r.tree(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// An archive asked while a row is being typed: the row is written before the
// archive is made, so the archive holds it; the competition is closed.
void TestEntryPages::archiveWritesTheRowBeingTypedFirst()
{
    Run r;
    r.newRow("nolicence");
    r.type("123456");
    r.grid()->setCurrentCell(r.grid()->currentRow(), r.model()->column("commentaire"));
    r.type("tardif");
    QVERIFY(r.model()->hasPending());
    const QString archive = r.install.path("base/Archive/avant.db");
    r.ui.answerFile(archive);
    r.ui.answer(Answer::Ok); // archive written
    r.ui.answer(Answer::No); // competitions kept
    r.app->mainWindow().action(menu::base(0))->trigger();
    QVERIFY2(!r.ws().isOpen(), qPrintable(r.ui.messageTexts().join('|')));
    Database copie;
    copie.openReadOnly(archive);
    QCOMPARE(copie.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE commentaire = 'tardif'").toInt(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE commentaire = 'tardif'").toInt(), 1);
}

void TestEntryPages::rowTypedIsWrittenBeforeTheListIsReadAgain_data()
{
    QTest::addColumn<int>("button"); // of the entry list page
    QTest::newRow("Imprimer ...") << 2;
    QTest::newRow("Mode engagement par fiche") << 1;
    QTest::newRow("refresh") << 4;
}

// A new entry typed with no pause and left on the top row (Up goes
// nowhere): the page's commands that read the entries again write it first,
// so that the print shows it whole and nothing typed is dropped (the print
// had the name alone and the category "?", the form and a refresh dropped
// the first name and the birth).
void TestEntryPages::rowTypedIsWrittenBeforeTheListIsReadAgain()
{
    QFETCH(int, button);
    Run r;
    QTest::mouseClick(r.page->button(0), Qt::LeftButton);
    QCOMPARE(r.grid()->currentField(), QString("dossard"));
    taperSansPause("\t\tDUPONT\tJean\t20/02/2000\tM\t\n");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(r.model()->hasPending());
    QTest::mouseClick(r.page->button(button), Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT a.nom || ' ' || a.prenom || ' ' || a.anneenaissance || ' ' || a.sexe || ' ' || "
                      "a.categorie FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete")
                 .toString(),
             QString("DUPONT Jean 20/02/2000 M SE"));
    if (button == 2) {
        printing::DialogueImpression *dialogue = r.app->fenetresImpression()->dialogue();
        QVERIFY(dialogue && dialogue->isVisible());
        QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
        printing::FenetreEtat *etat = r.app->fenetresImpression()->visualiseur();
        QVERIFY(etat && etat->pages());
        const QString page = etat->pages()->texts(0).join('|');
        QVERIFY2(page.contains("DUPONT Jean") && page.contains("20/02/2000") && page.contains("SEM"), qPrintable(page));
    }
}

// Delete on the team cells of an entry: on the name the entry loses its team
// (the teams stay, and a value typed on the row is written with it); on the
// index it takes the team of that name without index, made when missing, and
// the row's other typed values are dropped.
void TestEntryPages::deleteOnTheTeamCells_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("withoutIndex"); // the competition has "Lyon" without index
    QTest::addColumn<QString>("team");      // the entry's team afterwards, name:index, "-" for none
    QTest::addColumn<QString>("comment");   // the entry's comment afterwards, "-" for none
    QTest::newRow("name") << "nomequipe" << true << "-"
                          << "tardif";
    QTest::newRow("index, the team without index exists") << "indiceequipe" << true << "Lyon:"
                                                          << "-";
    QTest::newRow("index, the team without index is made") << "indiceequipe" << false << "Lyon:"
                                                           << "-";
}

void TestEntryPages::deleteOnTheTeamCells()
{
    QFETCH(QString, field);
    QFETCH(bool, withoutIndex);
    QFETCH(QString, team);
    QFETCH(QString, comment);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("DELETE FROM tEquipe");
    const qint64 lyon2 =
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Lyon', 2)", {compet});
    if (withoutIndex)
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Lyon')", {compet});
    r.newRow("nolicence");
    r.type("654321");
    r.db().exec("UPDATE tEngagement_Individuel SET noequipe = ?", {lyon2});
    QTest::mouseClick(r.page->button(4), Qt::LeftButton);
    const int row = r.grid()->currentRow();
    QCOMPARE(r.model()->value(row, "indiceequipe").toInt(), 2);
    // A comment typed on the row, not yet written, then Delete on the cell.
    r.grid()->setCurrentCell(row, r.model()->column("commentaire"));
    r.type("tardif");
    r.grid()->setCurrentCell(row, r.model()->column(field));
    r.grid()->setFocus();
    QTest::keyClick(r.grid(), Qt::Key_Delete);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT coalesce(t.nomequipe, '-') || CASE WHEN t.noequipe IS NULL THEN '' ELSE ':' || "
                      "coalesce(t.indiceequipe, '') END FROM tEngagement_Individuel e LEFT JOIN tEquipe t ON "
                      "t.noequipe = e.noequipe")
                 .toString(),
             team);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEquipe WHERE nocompetition = ?", {compet}).toInt(), 2);
    QCOMPARE(r.scalar("SELECT coalesce(commentaire, '-') FROM tEngagement_Individuel").toString(), comment);
    // The row shows its team as stored, the cursor where the key was pressed.
    QVERIFY(!r.model()->hasPending());
    const int at = r.grid()->currentRow();
    QCOMPARE(r.grid()->currentField(), field);
    QCOMPARE(r.model()->value(at, "nomequipe").toString(), team == "-" ? QString() : QString("Lyon"));
    QVERIFY(r.model()->value(at, "indiceequipe").isNull());
}

// Down on the entry list: on the last entry a new one, the row being typed
// written first; elsewhere (an empty list, a row above the last) the cursor
// only moves.
void TestEntryPages::downOnTheEntryList_data()
{
    QTest::addColumn<int>("entries");     // entries before
    QTest::addColumn<int>("from");        // the row Down is pressed on
    QTest::addColumn<QString>("comment"); // typed on that row first ("": none)
    QTest::addColumn<int>("after");       // entries after
    QTest::newRow("empty list") << 0 << -1 << "" << 0;
    QTest::newRow("last row") << 2 << 1 << "" << 3;
    QTest::newRow("last row being typed") << 1 << 0 << "tardif" << 2;
    QTest::newRow("row above the last") << 2 << 0 << "" << 2;
}

void TestEntryPages::downOnTheEntryList()
{
    QFETCH(int, entries);
    QFETCH(int, from);
    QFETCH(QString, comment);
    QFETCH(int, after);
    Run r;
    for (int i = 0; i < entries; ++i)
        r.newRow("dossard");
    if (from >= 0)
        r.grid()->setCurrentCell(from, r.model()->column("commentaire"));
    r.grid()->setFocus();
    if (!comment.isEmpty()) {
        r.type(comment);
        r.grid()->setCurrentCell(from, r.model()->column("commentaire"));
    }
    QTest::keyClick(r.grid(), Qt::Key_Down);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), after);
    QCOMPARE(r.model()->rowCount(), after);
    if (!comment.isEmpty())
        QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE commentaire = ?", {comment}).toInt(), 1);
    if (after > entries)
        QCOMPARE(r.model()->key(r.grid()->currentRow()),
                 r.scalar("SELECT max(noengagement) FROM tEngagement_Individuel"));
    else if (from >= 0)
        QCOMPARE(r.grid()->currentRow(), from + 1);
}

// The barcode reader on the entry list: a read is a licence number framed by
// "*". On an empty list the read goes through the hidden box; the next one is
// typed into the grid's current cell, whatever its column. Each read adds an
// entry and fills its athlete in from the licence.
void TestEntryPages::licenceReadOnTheEntryList()
{
    Run r;
    QAction *activer = r.app->mainWindow().action(menu::lecteurCodeBar(0));
    activer->trigger();
    QCOMPARE(r.ws().state().lecteurCbActivate, 2);
    auto *lecteur = r.page->findChild<QLineEdit *>("txtGetLectureLCB");
    QVERIFY(lecteur);
    r.grid()->setFocus();
    QTest::keyClick(r.grid(), '*');
    QVERIFY(lecteur->hasFocus());
    QTest::keyClicks(lecteur, "123456*");
    QTest::keyClick(lecteur, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(lecteur->text(), QString());
    QCOMPARE(QApplication::focusWidget(), r.grid());
    r.grid()->setCurrentCell(0, r.model()->column("commentaire"));
    QTest::keyClick(r.grid(), '*');
    QLineEdit *editor = r.grid()->cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, "654321*");
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 2);
    QCOMPARE(r.scalar("SELECT group_concat(nom, ',') FROM (SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a "
                      "ON a.noathlete = e.noathlete ORDER BY e.noengagement)")
                 .toString(),
             QString("MARTIN,DURAND"));
    // The read was not a comment.
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE commentaire IS NOT NULL").toInt(), 0);
    QVERIFY(!r.model()->hasPending());

    // On an empty list, from any control of the page: a button has the focus.
    r.db().exec("DELETE FROM tEngagement_Individuel");
    r.click(r.ws().competition()->key());
    r.click(r.entries);
    QCOMPARE(r.model()->rowCount(), 0);
    QCOMPARE(r.ws().state().lecteurCbActivate, 2);
    r.page->button(0)->setFocus();
    QTest::keyClick(r.page->button(0), '*');
    QVERIFY(lecteur->hasFocus());
    QTest::keyClicks(lecteur, "123456*");
    QTest::keyClick(lecteur, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
}

// A read of "**" (no code) adds an entry without athlete, whether it lands
// in the hidden box of an empty list or in the grid's current cell: the box
// takes only the stop "*", the start one having moved the focus to it.
void TestEntryPages::emptyReadAddsAnEntry_data()
{
    QTest::addColumn<bool>("emptyList");
    QTest::newRow("into the hidden box") << true;
    QTest::newRow("into the grid") << false;
}

void TestEntryPages::emptyReadAddsAnEntry()
{
    QFETCH(bool, emptyList);
    Run r;
    if (!emptyList) {
        r.entered(1, "MARTIN");
        r.click(r.ws().competition()->key());
        r.click(r.entries);
    }
    QCOMPARE(r.model()->rowCount(), emptyList ? 0 : 1);
    r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    QCOMPARE(r.ws().state().lecteurCbActivate, 2);
    auto *lecteur = r.page->findChild<QLineEdit *>("txtGetLectureLCB");
    QVERIFY(lecteur);
    r.grid()->setFocus();
    if (!emptyList)
        r.grid()->setCurrentCell(0, r.model()->column("commentaire"));
    QTest::keyClick(r.grid(), '*');
    QLineEdit *boite = emptyList ? lecteur : r.grid()->cellEditor();
    QVERIFY(boite);
    QVERIFY(boite->hasFocus());
    QTest::keyClick(boite, '*');
    QTest::keyClick(boite, Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), emptyList ? 1 : 2);
    QCOMPARE(r.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noathlete IS NULL").toInt(), 1);
    QCOMPARE(lecteur->text(), QString());
}

void TestEntryPages::licenceReadRightAfterARefusedRead_data()
{
    QTest::addColumn<bool>("emptyList"); // the refused read goes through the hidden box
    QTest::addColumn<bool>("queued");    // the next read came before the first was read at all
    for (const bool queued : {false, true}) {
        const char *attente = queued ? ", both waiting" : "";
        QTest::newRow(qPrintable(QString("into the grid") + attente)) << false << queued;
        QTest::newRow(qPrintable(QString("through the hidden box") + attente)) << true << queued;
    }
}

// A licence read refused (its athlete already entered), the next licence
// read right after it, at a stretch, while the refusal's box opens or before
// the first read is even handled: the box takes none of its keys, and once
// it is answered the next read makes its entry. (The box took them, or its
// window blocked them: the next athlete was not entered.)
void TestEntryPages::licenceReadRightAfterARefusedRead()
{
    QFETCH(bool, emptyList);
    QFETCH(bool, queued);
    Run r;
    r.entered(7, "MARTIN", "123456");
    if (emptyList)
        r.db().exec("UPDATE tEngagement_Individuel SET noepreuvecompetition = NULL");
    r.showEntries();
    r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    QCOMPARE(r.ws().state().lecteurCbActivate, 2);
    QCOMPARE(r.model()->rowCount(), emptyList ? 0 : 1);
    if (emptyList)
        r.db().exec("UPDATE tEngagement_Individuel SET noepreuvecompetition = ?",
                    {r.ws().epreuve()->NoEpreuveCompetition()});
    // The box as the program shows it, the keys coming as typed.
    SaisieSousBoite saisie;
    taperSousLaPremiereBoite(r.ui, r.app->mainWindow(), saisie, queued ? QString() : QStringLiteral("*654321*\n"));
    r.grid()->setFocus();
    if (queued)
        taperAuClavier(QStringLiteral("*123456*\n*654321*\n"));
    else
        for (const QChar c : QStringLiteral("*123456*\n"))
            toucheA(c, saisie.temps += 30);
    QTRY_VERIFY(saisie.tapee);
    QCOMPARE(saisie.texte.trimmed(), QString("L'athlète est déjà présent dans la liste d'engagé(e)s"));
    QTRY_COMPARE(r.scalar("SELECT group_concat(nom, ',') FROM (SELECT a.nom FROM tEngagement_Individuel e JOIN "
                          "tAthlete a ON a.noathlete = e.noathlete ORDER BY e.noengagement)")
                     .toString(),
                 QString("MARTIN,DURAND"));
    QCOMPARE(r.entryCount(), 2);
    QCOMPARE(r.ui.messages.size(), 1);
}

void TestEntryPages::newEntryOnAHeldBaseIsTold_data()
{
    QTest::addColumn<QString>("comment"); // liste ("Nouvel engagement"), fiche ("Nouveau") or lecture (a read)
    QTest::newRow("entry list") << "liste";
    QTest::newRow("entry form") << "fiche";
    QTest::newRow("licence read") << "lecture";
}

// A new entry while another workstation writes: none is made, and the user
// is told in French that nothing was written (it ended with no word: a
// click that did nothing, a licence read lost).
void TestEntryPages::newEntryOnAHeldBaseIsTold()
{
    QFETCH(QString, comment);
    Run r;
    r.entered(1, "ANCIEN", "111111");
    r.showEntries();
    workspace::EntryFormPage *form = comment == "fiche" ? r.toForm() : nullptr;
    if (comment == "lecture")
        r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    const auto nouvelle = [&] {
        if (comment == "liste") {
            QTest::mouseClick(r.page->button(0), Qt::LeftButton);
        } else if (comment == "fiche") {
            QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(0)"), Qt::LeftButton);
        } else {
            r.grid()->setFocus();
            r.grid()->setCurrentCell(0, r.model()->column("commentaire"));
            QTest::keyClick(r.grid(), '*');
            QLineEdit *editor = r.grid()->cellEditor();
            QVERIFY(editor);
            QTest::keyClicks(editor, "654321*");
            QTest::keyClick(editor, Qt::Key_Return);
        }
    };
    r.db().exec("PRAGMA busy_timeout = 0");
    r.ui.messages.clear();
    {
        HeldFile autre(r.db().path(), HeldFile::Hold::Write);
        QVERIFY(autre.held());
        nouvelle();
        QCOMPARE(r.ui.messageTexts(), QStringList{"La base de données est occupée par un autre poste : rien n'a été "
                                                  "enregistré. Recommencez dans quelques instants.\r\n"});
    }
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), 1);
    // The base free again, the same action makes its entry.
    r.ui.messages.clear();
    nouvelle();
    QCOMPARE(r.ui.messageTexts(), QStringList{});
    QCOMPARE(r.entryCount(), 2);
}

void TestEntryPages::licenceEnteredTwiceLeavesNoEmptyEntry_data()
{
    QTest::addColumn<bool>("firstRead"); // the athlete entered by a read, else typed on "Nouvel engagement"
    QTest::newRow("read twice") << true;
    QTest::newRow("typed, then read") << false;
}

// With the barcode reader, a licence whose athlete is already entered is
// refused and the read leaves no entry behind: the list and its count stay
// as they were, as on the results a refused read leaves no row.
void TestEntryPages::licenceEnteredTwiceLeavesNoEmptyEntry()
{
    QFETCH(bool, firstRead);
    Run r;
    auto *compte = r.page->findChild<QLabel *>("lblNbEnreg(0)");
    QVERIFY(compte);
    if (!firstRead) {
        r.newRow("nolicence");
        r.type("123456");
    }
    r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    const auto lire = [&r] {
        r.grid()->setFocus();
        QTest::keyClick(r.grid(), '*');
        QWidget *cible = QApplication::focusWidget();
        QVERIFY(cible);
        QTest::keyClicks(cible, "123456*");
        QTest::keyClick(cible, Qt::Key_Return);
    };
    if (firstRead)
        lire();
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.entryCount(), 1);
    const int athletes = r.scalar("SELECT count(*) FROM tAthlete").toInt();
    lire();
    QCOMPARE(r.ui.messageTexts(), QStringList{"L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"});
    QCOMPARE(r.entryCount(), 1);
    QCOMPARE(r.model()->rowCount(), 1);
    QCOMPARE(compte->text(), QString("1 engagement"));
    QCOMPARE(r.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(
        r.scalar("SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete").toString(),
        QString("MARTIN"));
    QCOMPARE(QApplication::focusWidget(), r.grid());
    // The next read is taken.
    r.ui.messages.clear();
    r.grid()->setFocus();
    QTest::keyClick(r.grid(), '*');
    QTest::keyClicks(QApplication::focusWidget(), "654321*");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(compte->text(), QString("2 engagements"));
}

// Each entry page says how many entries the event has, as its node does.
void TestEntryPages::entryPagesCountTheirEntries()
{
    Run r;
    auto *liste = r.page->findChild<QLabel *>("lblNbEnreg(0)");
    QVERIFY(liste);
    QCOMPARE(liste->text(), QString("0 engagement"));
    r.newRow("dossard");
    QCOMPARE(liste->text(), QString("1 engagement"));
    r.newRow("dossard");
    QCOMPARE(liste->text(), QString("2 engagements"));
    auto *form = r.toForm();
    QVERIFY(form);
    auto *fiche = form->findChild<QLabel *>("lblNbEnreg(4)");
    QVERIFY(fiche);
    QCOMPARE(fiche->text(), QString("2 engagements"));
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(0)"), Qt::LeftButton);
    QCOMPARE(fiche->text(), QString("3 engagements"));
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(3)"), Qt::LeftButton);
    QCOMPARE(r.entryCount(), 2);
    QCOMPARE(fiche->text(), QString("2 engagements"));
}

// The criteria of the athlete search. A licence is its only criterion: the
// athlete of that licence is found whatever else is typed beside it. A
// category keeps the licensees whose category for the competition's date,
// computed from their birth date, is that one.
void TestEntryPages::athleteSearchCriteria_data()
{
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QString>("found"); // name and where it comes from, "-" for nobody
    // The category shown, in red when it is not the one the athlete has.
    QTest::addColumn<QString>("categSexe");
    QTest::addColumn<bool>("red");
    QTest::newRow("licence of a licensee, another category") << "123456"
                                                             << ""
                                                             << "BE"
                                                             << "MARTIN Claire:Fichier Licencie"
                                                             << "SEF" << false;
    QTest::newRow("licence of a licensee, another name") << "123456"
                                                         << "ZZZ"
                                                         << ""
                                                         << "MARTIN Claire:Fichier Licencie"
                                                         << "SEF" << false;
    QTest::newRow("licence of another competition's athlete, another category") << "555555"
                                                                                << ""
                                                                                << "BE"
                                                                                << "LEROY Anne:Autre cross"
                                                                                << "VEF" << true;
    QTest::newRow("name and category of a licensee") << ""
                                                     << "mart"
                                                     << "SE"
                                                     << "MARTIN Claire:Fichier Licencie"
                                                     << "SEF" << false;
    QTest::newRow("name of a licensee, another category") << ""
                                                          << "mart"
                                                          << "BE"
                                                          << "-"
                                                          << "" << false;
    QTest::newRow("licensee of another category this season") << "444444"
                                                              << ""
                                                              << ""
                                                              << "PETIT Zoé:Fichier Licencie"
                                                              << "SEF" << true;
    // A double quote typed in a name is looked for as two apostrophes.
    QTest::newRow("double quote of a name") << ""
                                            << "d\"arc"
                                            << ""
                                            << "D''ARC Jeanne:Fichier Licencie"
                                            << "SEF" << false;
}

void TestEntryPages::athleteSearchCriteria()
{
    QFETCH(QString, licence);
    QFETCH(QString, nom);
    QFETCH(QString, categorie);
    QFETCH(QString, found);
    QFETCH(QString, categSexe);
    QFETCH(bool, red);
    Run r;
    const qint64 autre =
        r.db().insert("INSERT INTO tCompetition (notypecompet, nomcompetition) VALUES (1, 'Autre cross')");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, nolicence, anneenaissance, sexe, categorie) "
                "VALUES (?, 'LEROY', 'Anne', '555555', '1985', 'F', 'SE')",
                {autre});
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie) "
                "VALUES ('444444', 'PETIT', 'Zoé', '1990-02-02', 'F', 'CA'), "
                "('333333', 'D''''ARC', 'Jeanne', '1990-02-02', 'F', 'SE')");
    schema::refreshLicenseeSearchKeys(r.db());
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->licence(), licence);
    QTest::keyClicks(d->nom(), nom);
    auto *categories = d->findChild<QComboBox *>("cboCategorie");
    QVERIFY(categories);
    QTest::keyClicks(categories->lineEdit(), categorie);
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    // The birth dates of the licensees are read as they are stored.
    QVERIFY(r.ui.errorDialogs.isEmpty());
    if (found == "-") {
        QCOMPARE(r.ui.messageTexts(), QStringList{"Aucun athlète trouvé !"});
        QCOMPARE(d->athletes()->topLevelItemCount(), 0);
        return;
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(d->athletes()->topLevelItemCount(), 1);
    const QTreeWidgetItem *item = d->athletes()->topLevelItem(0);
    QCOMPARE(item->text(0) + ':' + item->text(5), found);
    QCOMPARE(item->text(2), categSexe);
    QCOMPARE(item->foreground(2).color() == QColor(255, 0, 0), red);
}

void TestEntryPages::athleteSearchCombosTypeAhead_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys"); // pressed after the text
    QTest::addColumn<QString>("shown");   // once typed
    QTest::addColumn<QString>("left");    // once the box is left
    QTest::addColumn<bool>("clubListed"); // AC Villeurbanne (069012, ARA) among the clubs then
    const QList<int> none;
    const QList<int> deleteBackspace{Qt::Key_Delete, Qt::Key_Backspace};
    QTest::newRow("league") << "cboNoLigue"
                            << "ara" << none << "ARA - Auvergne-Rhône-Alpes"
                            << "ARA - Auvergne-Rhône-Alpes" << true;
    QTest::newRow("league of no item") << "cboNoLigue"
                                       << "zz" << none << "zz"
                                       << "" << true;
    // The box's index stays on the item found while its text is cut down.
    QTest::newRow("league cut short") << "cboNoLigue"
                                      << "ARA" << deleteBackspace << "AR"
                                      << "" << true;
    QTest::newRow("league without its name") << "cboNoLigue"
                                             << "ARA" << QList<int>{Qt::Key_Delete} << "ARA"
                                             << "" << true;
    // The first of the overseas departments a new base holds: its clubs
    // only, none of which is AC Villeurbanne.
    QTest::newRow("department") << "cboNoDept"
                                << "97" << none << "971"
                                << "971" << false;
    QTest::newRow("department of no item") << "cboNoDept"
                                           << "z" << none << "z"
                                           << "" << true;
    QTest::newRow("club") << "cboNomEquipe"
                          << "0690" << none << "069012 - AC Villeurbanne"
                          << "069012 - AC Villeurbanne" << true;
}

// A key typed in the club, league or department box of the search selects
// the first item beginning with the text; the league or department box left
// with a text that is none of its items is emptied, and the clubs follow
// what it holds: the department's clubs, else the league's, else all.
void TestEntryPages::athleteSearchCombosTypeAhead()
{
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);
    QFETCH(QString, left);
    QFETCH(bool, clubListed);
    Run r;
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    auto *c = d->findChild<QComboBox *>(combo);
    QVERIFY(c);
    QTest::keyClicks(c, typed);
    for (const int key : keys)
        QTest::keyClick(c, Qt::Key(key));
    QCOMPARE(c->currentText(), shown);
    // Left with Tab (the dialog need not be the active window here).
    QFocusEvent depart(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(c, &depart);
    QCOMPARE(c->currentText(), left);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    auto *clubs = d->findChild<QComboBox *>("cboNomEquipe");
    QCOMPARE(clubs->findText("069012 - AC Villeurbanne") >= 0, clubListed);
}

// A click on a header of the athletes found sorts them on that column's
// text, names in French order, ascending; with Shift, descending.
void TestEntryPages::athleteSearchHeaderSort()
{
    Run r;
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie) VALUES "
                "('700001', 'TAUPE', 'Anne', '1990-02-02', 'F', 'SE'), "
                "('700002', 'TANNEUR', 'Marc', '1990-02-02', 'M', 'SE'), "
                "('700003', 'TARIN', 'Luc', '1990-02-02', 'M', 'SE'), "
                "('700004', 'TÉTARD', 'Élise', '1990-02-02', 'F', 'SE'), "
                "('700005', 'TZARA', 'Paul', '1990-02-02', 'M', 'SE'), "
                "('700006', 'TESSIER', 'Jean', '1990-02-02', 'M', 'SE')");
    schema::refreshLicenseeSearchKeys(r.db());
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->nom(), "t");
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    QTreeWidget *liste = d->athletes();
    QCOMPARE(liste->topLevelItemCount(), 6);
    const auto noms = [liste] {
        QStringList out;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            out << liste->topLevelItem(i)->text(0).section(' ', 0, 0);
        return out;
    };
    QHeaderView *entete = liste->header();
    const QPoint colonne(entete->sectionViewportPosition(0) + 5, entete->height() / 2);
    // Names in French order, accents aside.
    const QStringList croissant{"TANNEUR", "TARIN", "TAUPE", "TESSIER", "TÉTARD", "TZARA"};
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, colonne);
    QCOMPARE(noms(), croissant);
    // Clicked again: ascending still.
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, colonne);
    QCOMPARE(noms(), croissant);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier, colonne);
    QCOMPARE(noms(), (QStringList{"TZARA", "TÉTARD", "TESSIER", "TAUPE", "TARIN", "TANNEUR"}));
}

// A search by name lists a person once per competition of the database
// that holds them, and a licensee already of this competition once.
void TestEntryPages::athleteSearchListsEachRecordOnce_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("found"); // name and where it comes from
    QTest::newRow("one licence in two other competitions")
        << "leroy" << QStringList{"LEROY Anne:Autre cross", "LEROY Anne:Cross de printemps"};
    QTest::newRow("a licensee of this competition") << "martin" << QStringList{"MARTIN Claire:ici"};
}

void TestEntryPages::athleteSearchListsEachRecordOnce()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, found);
    Run r;
    for (const char *competition : {"Autre cross", "Cross de printemps"}) {
        const qint64 autre = r.db().insert("INSERT INTO tCompetition (notypecompet, nomcompetition) VALUES (1, ?)",
                                           {QString::fromUtf8(competition)});
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, nolicence, anneenaissance, sexe, categorie) "
                    "VALUES (?, 'LEROY', 'Anne', '555555', '1985', 'F', 'SE')",
                    {autre});
    }
    schema::refreshAthleteSearchKeys(r.db());
    schema::refreshLicenseeSearchKeys(r.db());
    r.newRow("nolicence");
    r.type("123456");
    const QString ici = r.ws().competition()->NomCompetition();
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->nom(), nom);
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    QStringList listed;
    for (int i = 0; i < d->athletes()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = d->athletes()->topLevelItem(i);
        listed << item->text(0) + ':' + (item->text(5) == ici ? QString("ici") : item->text(5));
    }
    QCOMPARE(listed, found);
}

// Three athletes of the competition, two more licensees (after DURAND Paul of
// every run) and an athlete of another competition, all named "DU...".
static void athletesDu(Run &r)
{
    const qint32 ici = r.ws().competition()->NoCompetition();
    const qint64 autre =
        r.db().insert("INSERT INTO tCompetition (notypecompet, nomcompetition) VALUES (1, 'Autre cross')");
    for (const auto &[nom, prenom, competition] : {std::tuple{"DUBOIS", "Anne", qint64(ici)},
                                                   {"DUBOSC", "Marc", qint64(ici)},
                                                   {"DUBRAY", "Luc", qint64(ici)},
                                                   {"DUFOUR", "Zoé", autre}})
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, anneenaissance, sexe, categorie) "
                    "VALUES (?, ?, ?, '1985', 'F', 'SE')",
                    {competition, QString::fromUtf8(nom), QString::fromUtf8(prenom)});
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie) VALUES "
                "('900001', 'DUCHAMP', 'Paul', '1980-01-01', 'M', 'VE'), "
                "('900002', 'DUCLOS', 'Léa', '1990-01-01', 'F', 'SE')");
    schema::refreshAthleteSearchKeys(r.db());
    schema::refreshLicenseeSearchKeys(r.db());
}

static QStringList listed(workspace::RechercheAthleteDialog *d)
{
    QStringList out;
    for (int i = 0; i < d->athletes()->topLevelItemCount(); ++i)
        out << d->athletes()->topLevelItem(i)->text(0);
    return out;
}

// The list takes each source's athletes as soon as that source is read:
// those of the competition show while the licensees are searched, and window
// events go through at every row.
void TestEntryPages::athleteSearchShowsEachSourceAsItIsRead()
{
    Run r;
    athletesDu(r);
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->nom(), "du");
    // At each pass of the window events: the source being read (the number
    // of "ECHAP" notices so far) and the athletes listed then.
    QList<std::pair<int, int>> vus;
    r.ui.onProcessEvents = [&] {
        int source = 0;
        for (const auto &[pane, text] : r.ui.statusTexts)
            source += pane == "Operation" && text.contains("ECHAP");
        vus.append({source, d->athletes()->topLevelItemCount()});
    };
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    r.ui.onProcessEvents = nullptr;
    QCOMPARE(listed(d), (QStringList{"DUBOIS Anne", "DUBOSC Marc", "DUBRAY Luc", "DUCHAMP Paul", "DUCLOS Léa",
                                     "DURAND Paul", "DUFOUR Zoé"}));
    // The first pass of each source, and the number of passes in each: one
    // per row read and one per athlete listed.
    QList<std::pair<int, int>> premiers;
    QMap<int, int> passes;
    for (const auto &[source, liste] : vus) {
        if (!passes.contains(source))
            premiers.append({source, liste});
        ++passes[source];
    }
    QCOMPARE(premiers, (QList<std::pair<int, int>>{{1, 0}, {2, 3}, {3, 6}}));
    QCOMPARE(passes.value(1), 3 + 3);
    QCOMPARE(passes.value(2), 3 + 3);
    QCOMPARE(passes.value(3), 1 + 1);
}

// Escape read after a row stops the search: what was read is listed, the
// sources after it are not searched. Read while a source's athletes are
// listed, it stops that listing, and the next source stops after its first
// row, which is listed.
void TestEntryPages::athleteSearchStoppedByEscape_data()
{
    QTest::addColumn<int>("polls"); // looks at the key before it is pressed
    QTest::addColumn<QStringList>("found");
    QTest::newRow("second row of the competition") << 1 << QStringList{"DUBOIS Anne", "DUBOSC Marc"};
    QTest::newRow("second licensee") << 7
                                     << QStringList{"DUBOIS Anne", "DUBOSC Marc", "DUBRAY Luc", "DUCHAMP Paul",
                                                    "DUCLOS Léa"};
    QTest::newRow("competition's athletes being listed") << 4 << QStringList{"DUBOIS Anne", "DUCHAMP Paul"};
}

void TestEntryPages::athleteSearchStoppedByEscape()
{
    QFETCH(int, polls);
    QFETCH(QStringList, found);
    Run r;
    athletesDu(r);
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->nom(), "du");
    r.ui.pressEscapeOnceAfter(polls);
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    QCOMPARE(listed(d), found);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(d->nbAthletes()->text(), QString::number(found.size()) + " athlètes trouvés");
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
}

// Entering the ticked athletes: the workspace window takes no input while the
// entries are made, and is enabled again before anything is reported, also
// when the run fails.
void TestEntryPages::workspaceDisabledWhileEnteringFromTheSearch_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("entered") << false;
    QTest::newRow("failed") << true;
}

void TestEntryPages::workspaceDisabledWhileEnteringFromTheSearch()
{
    QFETCH(bool, fails);
    Run r;
    if (fails)
        r.db().exec("CREATE TRIGGER refus BEFORE INSERT ON tEngagement_Individuel BEGIN SELECT RAISE(ABORT, 'refus'); "
                    "END");
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->licence(), "123456");
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    QCOMPARE(d->athletes()->topLevelItemCount(), 1);
    d->athletes()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    const qsizetype boxes = r.ui.messages.size();
    EnabledChanges changes(r.compet(), r.ui);
    QTest::mouseClick(d->engager(), Qt::LeftButton);
    QCOMPARE(changes.changes, (QList<std::pair<bool, qsizetype>>{{false, boxes}, {true, boxes}}));
    QVERIFY(r.compet()->isEnabled());
    QCOMPARE(r.entryCount(), fails ? 0 : 1);
    QCOMPARE(r.ui.messages.size(), boxes + (fails ? 1 : 0));
}

void TestEntryPages::bibTypedForAnAthleteOfTheSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("bib");
    QTest::newRow("a number") << "7" << QVariant(7);
    QTest::newRow("blanks around") << " 7 " << QVariant(7);
    QTest::newRow("decimals") << "7.6" << QVariant();
    QTest::newRow("decimal comma") << "7,4" << QVariant();
    QTest::newRow("not a number") << "sept" << QVariant();
}

// The bib asked for an athlete entered from the search is the typed number,
// its digits alone; a text that is no number (decimals included: "7.6" was
// bib 8, a bib nobody typed) gives no bib.
void TestEntryPages::bibTypedForAnAthleteOfTheSearch()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, bib);
    Run r;
    auto *form = r.toForm();
    QVERIFY(form);
    auto *d = r.search(form);
    QVERIFY(d);
    QTest::keyClicks(d->licence(), "123456");
    QTest::mouseClick(d->rechercher(), Qt::LeftButton);
    QCOMPARE(d->athletes()->topLevelItemCount(), 1);
    d->athletes()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QVERIFY(d->affectDossard()->isEnabled());
    d->affectDossard()->setChecked(true);
    r.ui.answerInput(typed);
    QTest::mouseClick(d->engager(), Qt::LeftButton);
    QCOMPARE(r.entryCount(), 1);
    const QVariant stored = r.scalar("SELECT dossard FROM tEngagement_Individuel");
    QCOMPARE(stored.isNull(), bib.isNull());
    if (!bib.isNull())
        QCOMPARE(stored.toInt(), bib.toInt());
}

// A header click sorts the event's entries: both entry pages keep that order,
// after a refresh of the list as after a switch from the form.
void TestEntryPages::entriesSortIsKeptByTheEvent_data()
{
    QTest::addColumn<bool>("onTheForm"); // sorted on the form's grid, then back to the list
    QTest::newRow("list, refreshed") << false;
    QTest::newRow("form, then the list") << true;
}

void TestEntryPages::entriesSortIsKeptByTheEvent()
{
    QFETCH(bool, onTheForm);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint32 epreuve = r.ws().epreuve()->NoEpreuveCompetition();
    int dossard = 0;
    for (const char *nom : {"CARON", "ABEL", "BLANC"}) {
        const qint64 a = r.db().insert(
            "INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) VALUES (?, ?, 'Lou', 'M', 'SE')",
            {compet, QString::fromLatin1(nom)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, ?)",
                    {epreuve, a, ++dossard});
    }
    const auto noms = [](const grid::GridModel *m) {
        QStringList n;
        for (int row = 0; row < m->rowCount(); ++row)
            n << m->value(row, "nom").toString();
        return n.join(',');
    };
    QTest::mouseClick(r.page->button(4), Qt::LeftButton);
    QCOMPARE(noms(r.model()), QString("CARON,ABEL,BLANC"));
    workspace::EntryFormPage *form = onTheForm ? r.toForm() : nullptr;
    grid::ui::GridView *g = form ? form->grid() : r.grid();
    QHeaderView *entete = g->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(g->gridModel()->column("nom")) + 5, entete->height() / 2));
    QCOMPARE(noms(g->gridModel()), QString("ABEL,BLANC,CARON"));
    if (form)
        QTest::mouseClick(form->button("cmdActionEgagementFiche(1)"), Qt::LeftButton);
    else
        QTest::mouseClick(r.page->button(4), Qt::LeftButton);
    QCOMPARE(r.compet()->currentPage(), r.page);
    QCOMPARE(noms(r.model()), QString("ABEL,BLANC,CARON"));

    // The entries print, seen in the preview, follows the grid's order.
    QTest::mouseClick(r.page->button(2), Qt::LeftButton);
    printing::DialogueImpression *dialogue = r.app->fenetresImpression()->dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QCoreApplication::processEvents();
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    printing::FenetreEtat *etat = r.app->fenetresImpression()->visualiseur();
    QVERIFY(etat && etat->pages());
    QStringList imprimes;
    for (const QString &t : etat->pages()->texts(0))
        if (t.trimmed().endsWith(QLatin1String(" Lou"), Qt::CaseInsensitive))
            imprimes << t.section(u' ', 0, 0).toUpper();
    QCOMPARE(imprimes, (QStringList{"ABEL", "BLANC", "CARON"}));
}

void TestEntryPages::entryPerformanceTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "perfengagement:perfengagementn"; "" when refused
    QTest::newRow("a time") << "3245"
                            << "32'45'':3245";
    QTest::newRow("leading zeros") << "03245"
                                   << "32'45'':3245";
    // The event has no race: smaller is better, no performance is 99999999.
    QTest::newRow("status") << "DNF"
                            << "DNF:99999999";
    QTest::newRow("not a performance") << "3x5"
                                       << "";
}

// The entry performance typed on the list is stored in the competition's
// mask with its number beside it, as a time on the results; a text that is
// no performance is told and stays in its cell.
void TestEntryPages::entryPerformanceTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Run r;
    r.entered(7, "ANCIEN");
    r.showEntries();
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("perfengagement"));
    r.type(typed);
    if (stored.isEmpty()) {
        QCOMPARE(r.ui.messageTexts(), QStringList{"Format de performance non valide\r\n"});
        QVERIFY(r.grid()->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    }
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.scalar("SELECT COALESCE(perfengagement, '') || ':' || COALESCE(CAST(perfengagementn AS TEXT), '') "
                      "FROM tEngagement_Individuel")
                 .toString(),
             stored.isEmpty() ? QString(":") : stored);
}

// A header click on "Perf" sorts the entries on the performance's number.
void TestEntryPages::entryPerformanceSortsOnItsNumber()
{
    Run r;
    r.entered(1, "LENT");
    r.entered(2, "VITE");
    r.showEntries();
    r.grid()->setFocus();
    for (const auto &[row, perf] : {std::pair{0, "3245"}, std::pair{1, "955"}}) {
        r.grid()->setCurrentCell(row, r.model()->column("perfengagement"));
        r.type(perf);
        QVERIFY(r.grid()->leaveRow());
    }
    QHeaderView *entete = r.grid()->horizontalHeader();
    QTest::mouseClick(
        entete->viewport(), Qt::LeftButton, {},
        QPoint(entete->sectionViewportPosition(r.model()->column("perfengagement")) + 5, entete->height() / 2));
    QCOMPARE(r.model()->value(0, "nom").toString() + "," + r.model()->value(1, "nom").toString(), QString("VITE,LENT"));
}

// The row's changes are written as the team's cell starts to be typed: the
// comment typed before stays when the team's edit is given up.
void TestEntryPages::commentTypedBeforeTheTeamIsWritten()
{
    Run r;
    r.entered(7, "ANCIEN");
    r.showEntries();
    r.grid()->setFocus();
    r.grid()->setCurrentCell(0, r.model()->column("commentaire"));
    r.type("Blesse");
    QVERIFY(r.model()->hasPending());
    r.grid()->setCurrentCell(0, r.model()->column("nomequipe"));
    QTest::keyClick(r.grid(), 'A');
    QVERIFY(r.grid()->isEditing());
    QVERIFY(!r.model()->hasPending());
    QCOMPARE(r.scalar("SELECT commentaire FROM tEngagement_Individuel").toString(), QString("Blesse"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(r.grid()->leaveRow());
    QCOMPARE(r.scalar("SELECT commentaire FROM tEngagement_Individuel").toString(), QString("Blesse"));
    QCOMPARE(r.model()->value(0, "commentaire").toString(), QString("Blesse"));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// "Insérer un engagement" on a list sorted on another column puts it in bib
// order first, in the direction the list had: sorted by name downwards, the
// bibs come downwards too.
void TestEntryPages::insertSortsByBibKeepingTheDirection()
{
    Run r;
    r.db().exec("UPDATE tCompetition SET affectdossardauto = -1");
    r.ws().competition()->param().affectDossardAuto = true;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint32 epreuve = r.ws().epreuve()->NoEpreuveCompetition();
    int dossard = 0;
    for (const char *nom : {"CARON", "ABEL", "BLANC"}) {
        const qint64 a = r.db().insert(
            "INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) VALUES (?, ?, 'Lou', 'M', 'SE')",
            {compet, QString::fromLatin1(nom)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, ?)",
                    {epreuve, a, ++dossard});
    }
    QTest::mouseClick(r.page->button(4), Qt::LeftButton);
    QHeaderView *entete = r.grid()->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(entete->sectionViewportPosition(r.model()->column("nom")) + 5, entete->height() / 2));
    const auto lignes = [&r] {
        QStringList n;
        for (int row = 0; row < r.model()->rowCount(); ++row)
            n << r.model()->value(row, "dossard").toString() + ' ' + r.model()->value(row, "nom").toString();
        return n.join(',');
    };
    QCOMPARE(lignes(), QString("1 CARON,3 BLANC,2 ABEL"));
    const QVariant abel = r.scalar("SELECT e.noengagement FROM tEngagement_Individuel e JOIN tAthlete a "
                                   "ON a.noathlete = e.noathlete WHERE a.nom = 'ABEL'");
    r.grid()->setCurrentCell(r.model()->rowOfKey(abel), r.model()->column("nom"));
    QAction *inserer = r.app->popups().action("mnuSaisieEngage_sm1(0)");
    QVERIFY(inserer && inserer->isEnabled());
    inserer->trigger();
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(lignes(), QString("4 BLANC,3 ABEL,2 ,1 CARON"));
}

// A category typed on the form is written as typed when the athlete has no
// birth; with a birth and a sex, the category they give is
// written over it, as it is shown, without a word: nothing stored is lost.
void TestEntryPages::categoryTypedInTheForm_data()
{
    QTest::addColumn<QString>("naissance");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no birth: as typed") << ""
                                        << "4b";
    QTest::newRow("a birth and a sex: theirs") << "1990"
                                               << "SE";
}

void TestEntryPages::categoryTypedInTheForm()
{
    QFETCH(QString, naissance);
    QFETCH(QString, stored);
    Run r;
    const qint64 athlete = r.entered(7, "ANCIEN", {},
                                     {{"anneenaissance", naissance.isEmpty() ? QVariant() : QVariant(naissance)},
                                      {"categorie", "SE"},
                                      {"nationalite", "Fra"}});
    r.showEntries();
    auto *form = r.toForm();
    QVERIFY(form);
    Run::typeIn(form, "categorie", "4b");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(r.shown(form, "categorie"), QString("4b"));
    QPushButton *enregistrer = form->button("cmdActionInfoAthleteEngagement(1)");
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT categorie FROM tAthlete WHERE noathlete = ?", {athlete}).toString(), stored);
}

// A performance refused as its box is left is told, and the box shows again
// what it held: saved afterwards, the entry keeps that performance. Emptied,
// the box was saved as no performance at all, the stored one lost for a text
// that was refused.
void TestEntryPages::refusedPerformanceKeepsTheOneBefore_data()
{
    QTest::addColumn<QString>("before"); // typed and left first; none: the stored 30'00'' stays
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("kept"); // in the box after the refusal, then stored
    QTest::addColumn<bool>("ctrlM");   // saved by Ctrl+M in the box, which leaves it first
    for (const bool ctrlM : {false, true}) {
        const char *how = ctrlM ? "Ctrl+M" : "Tab, Enregistrer";
        QTest::addRow("the stored one, %s", how) << QString() << "1e3"
                                                 << "30'00''" << ctrlM;
        QTest::addRow("a status text, %s", how) << QString() << "DNF3"
                                                << "30'00''" << ctrlM;
        QTest::addRow("one typed before, %s", how) << "2512"
                                                   << ".5"
                                                   << "25'12''" << ctrlM;
    }
}

void TestEntryPages::refusedPerformanceKeepsTheOneBefore()
{
    QFETCH(QString, before);
    QFETCH(QString, refused);
    QFETCH(QString, kept);
    QFETCH(bool, ctrlM);
    Run r;
    r.entered(7, "ANCIEN", {}, {{"categorie", "SE"}, {"nationalite", "Fra"}});
    r.db().exec("UPDATE tEngagement_Individuel SET perfengagement = '30''00''''', perfengagementn = 3000");
    r.showEntries();
    auto *form = r.toForm();
    QVERIFY(form);
    QCOMPARE(r.shown(form, "perfengagement"), QString("30'00''"));
    if (!before.isNull()) {
        Run::typeIn(form, "perfengagement", before);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    Run::typeIn(form, "perfengagement", refused);
    if (ctrlM) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(r.ui.messageTexts(), QStringList{"Format de performance non valide\r\n"});
        QCOMPARE(r.shown(form, "perfengagement"), kept);
        QPushButton *enregistrer = form->button("cmdActionInfoAthleteEngagement(1)");
        QVERIFY(enregistrer->isVisible());
        QTest::mouseClick(enregistrer, Qt::LeftButton);
    }
    QCOMPARE(r.ui.messageTexts(), QStringList{"Format de performance non valide\r\n"});
    QCOMPARE(r.scalar("SELECT perfengagement FROM tEngagement_Individuel").toString(), kept);
    QCOMPARE(r.shown(form, "perfengagement"), kept);
}

// A box of the form refused as it is left, the next keys typed with no
// pause: one box tells the refusal, and says that what was typed after it
// was not taken.
void TestEntryPages::refusedBoxOfTheFormToldOnce_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("performance") << "perfengagement"
                                 << "1e3"
                                 << "Format de performance non valide";
    QTest::newRow("type of entry") << "typeengagement"
                                   << "EI"
                                   << "La valeur saisie est trop longue\n(1car.)";
}

void TestEntryPages::refusedBoxOfTheFormToldOnce()
{
    QFETCH(QString, tag);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Run r;
    r.entered(7, "ANCIEN", {}, {{"categorie", "SE"}, {"nationalite", "Fra"}});
    r.showEntries();
    auto *form = r.toForm();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(&r.app->mainWindow()));
    Run::typeIn(form, tag, typed);
    quint64 temps = 100000;
    QString lue;
    r.ui.onMessage = [&](const MessageBox &m) {
        test::montrerBoite(r.app->mainWindow(), m, [&] {
            if (!lue.isNull())
                return;
            // Typed on with no pause: the next box's value, and Tab.
            for (const QChar c : QStringLiteral("99"))
                test::toucheA(c, temps += 30);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            tab.setTimestamp(temps += 30);
            QApplication::sendEvent(QApplication::focusWidget(), &tab);
            QApplication::processEvents();
            lue = test::texteBoiteModale();
        });
    };
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    tab.setTimestamp(temps);
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
    QTRY_VERIFY(!lue.isNull());
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(lue, message + "\nCe qui a été saisi ensuite n'a pas été pris en compte.");
}

// An athlete without department, or whose department is none of the list,
// shows the league stored: the form's next save writes it back, where the
// empty league shown wrote no league at all. A department of the list shows
// its own league.
void TestEntryPages::leagueOfAnAthleteWithoutDepartmentKept_data()
{
    QTest::addColumn<QVariant>("departement");
    QTest::addColumn<QString>("shown");  // the league, then the department shown
    QTest::addColumn<QString>("league"); // stored after the save
    QTest::newRow("no department") << QVariant() << "ARA|"
                                   << "ARA";
    QTest::newRow("a department of none of the list") << QVariant("999") << "ARA|"
                                                      << "ARA";
    QTest::newRow("a department of another league") << QVariant("075") << "I-F|075"
                                                    << "I-F";
}

void TestEntryPages::leagueOfAnAthleteWithoutDepartmentKept()
{
    QFETCH(QVariant, departement);
    QFETCH(QString, shown);
    QFETCH(QString, league);
    Run r;
    const qint64 athlete = r.entered(
        7, "ANCIEN", {}, {{"categorie", "SE"}, {"nationalite", "Fra"}, {"noligue", "ARA"}, {"nodept", departement}});
    r.showEntries();
    auto *form = r.toForm();
    QVERIFY(form);
    const auto montre = [&] { return r.shown(form, "noligue").left(3) + '|' + r.shown(form, "nodept"); };
    QCOMPARE(montre(), shown);
    Run::typeIn(form, "ville", "Lyon");
    QPushButton *enregistrer = form->button("cmdActionInfoAthleteEngagement(1)");
    QVERIFY(enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.scalar("SELECT COALESCE(noligue, '') || '|' || ville FROM tAthlete WHERE noathlete = ?", {athlete})
                 .toString(),
             league + "|Lyon");
    // Shown again after the save.
    QCOMPARE(montre(), shown);
}

// "Insérer" with automatic bibs on a row without bib (an entry typed
// without one): there is no bib there to free, so no runner's bib moves;
// the new entry takes the next bib. Moving every bib up by one changed the
// bib of every runner, who already wore it.
void TestEntryPages::insertOnARowWithoutBibMovesNoBib_data()
{
    QTest::addColumn<bool>("fiche"); // "Insérer" of the form, else the list's popup
    QTest::newRow("entry list") << false;
    QTest::newRow("entry form") << true;
}

void TestEntryPages::insertOnARowWithoutBibMovesNoBib()
{
    QFETCH(bool, fiche);
    Run r;
    r.db().exec("UPDATE tCompetition SET affectdossardauto = -1");
    r.ws().competition()->param().affectDossardAuto = true;
    for (const QVariant &bib : {QVariant(1), QVariant(2), QVariant(), QVariant(3)})
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard, hc) VALUES (?, ?, 0)",
                    {r.ws().epreuve()->NoEpreuveCompetition(), bib});
    const QVariant sans = r.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard IS NULL");
    r.showEntries();
    r.grid()->setCurrentCell(r.model()->rowOfKey(sans), r.model()->column("nom"));
    r.ui.messages.clear();
    if (fiche) {
        auto *form = r.toForm();
        QVERIFY(form);
        QCOMPARE(form->grid()->gridModel()->key(form->grid()->currentRow()), sans);
        QTest::mouseClick(form->button("cmdActionInfoAthleteEngagement(5)"), Qt::LeftButton);
    } else {
        QAction *inserer = r.app->popups().action("mnuSaisieEngage_sm1(0)");
        QVERIFY(inserer && inserer->isEnabled());
        inserer->trigger();
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(test::firstColumn(r.db(), "SELECT COALESCE(dossard, '-') FROM tEngagement_Individuel "
                                       "ORDER BY noengagement"),
             (QStringList{"1", "2", "-", "3", "4"}));
}

QP_PROGRAM_TEST_MAIN(TestEntryPages)
#include "tst_entrypages.moc"
