// The individual results page in the workspace window: reached from the
// race's results node, its buttons and the results commands of the tree and
// grid popups, driven as a secretary does on race day.

#include "core/AppContext.h"
#include "core/Performance.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "jury/ui/FenetreJury.h"
#include "model/competition/DataControls.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResDetDuree.h"
#include "model/results/cResultat.h"
#include "model/teams/cResultatEq.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportPainter.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetresQt.h"
#include "reference/ui/CategoryWindow.h"
#include "rules/EditionResultats.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "shell/StatusPanes.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/GridTyping.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/StatementLog.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryFormPage.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/PageResultatsEquipe.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/PanneauTours.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;
using qp::results::BoutonRes;
using qp::results::ColRes;

namespace
{

// The current cell emptied as `how` says: "suppr" by Delete, "" by its text
// erased, else typed over with `how`, then Enter.
void viderCellule(grid::ui::GridView &grille, const QString &how)
{
    if (how == QLatin1String("suppr")) {
        QTest::keyClick(&grille, Qt::Key_Delete);
        return;
    }
    grille.editCurrent();
    QLineEdit *editor = grille.cellEditor();
    QVERIFY(editor);
    editor->selectAll();
    if (how.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, how);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The program on a new installation with one cross-country competition, one
// event and one race, bibs 1 to 5 entered, the race's results page shown.
struct Run {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;
    QString resultsKey;
    qint32 noCourse = 0;
    workspace::PageResultatsInd *page = nullptr;

    // `vraiesBoites`: the program's own port, its boxes shown as the user
    // sees them (modal, read, answered by keys), instead of the test's.
    explicit Run(bool vraiesBoites = false)
    {
        if (vraiesBoites) {
            shell::ApplicationOptions o;
            o.programFolder = install.programFolder();
            o.settingsFile = install.settingsFile();
            o.clock = [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); };
            app = std::make_unique<Application>(std::move(o));
            app->importerLicencie = {};
            app->importerClub = {};
            app->start();
        } else {
            app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
        }
        app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
        QVERIFY(ws().commandes().run("AddEpreuve"));
        QVERIFY(ws().commandes().run("AddCourse"));
        races::cCourse *course = ws().course();
        QVERIFY(course);
        noCourse = course->NoCourse();
        const QVariant epreuve =
            db().scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {noCourse});
        for (int bib = 1; bib <= 5; ++bib) {
            db().exec("INSERT INTO tAthlete (nocompetition, nom, categorie, sexe) VALUES (?, ?, 'SE', 'M')",
                      {ws().competition()->NoCompetition(), QStringLiteral("COUREUR%1").arg(bib)});
            db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, "
                      "typeengagement) VALUES (?, last_insert_rowid(), ?, 0, 'E')",
                      {epreuve, bib});
        }
        resultsKey = course->resultat().key;
        click(resultsKey);
        page = qobject_cast<workspace::PageResultatsInd *>(compet()->currentPage());
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowActive(&app->mainWindow()));
    }
    ~Run() { app.reset(); }

    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    workspace::CompetitionWindow *compet() { return app->competitionWindow(); }
    QTreeWidget *tree() { return compet()->tree(); }
    grid::ui::GridView &grid() { return page->grille(); }
    grid::GridModel *model() { return grid().gridModel(); }

    void click(const QString &key)
    {
        QTreeWidgetItem *i = compet()->item(key);
        QVERIFY2(i, qPrintable(key));
        tree()->scrollToItem(i);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(i).center());
    }
    void press(BoutonRes b)
    {
        QPushButton &button = page->bouton(b);
        QVERIFY2(button.isVisible() && button.isEnabled(), qPrintable(button.text()));
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    // A list file of the installation's folder, the next file chosen.
    void offerFile(const QString &name, const QByteArray &contents)
    {
        const QString file = install.path(name);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
        out.close();
        ui.answerFile(file);
    }
    // A bib typed into the bib cell of the current row.
    void type(const QString &text) { typeAt(ColRes::dossard, text); }
    // A value typed into a cell of the current row.
    void typeAt(ColRes column, const QString &text)
    {
        grid().setFocus();
        grid().setCurrentCell(grid().currentRow(), static_cast<int>(column));
        QTest::keyClick(&grid(), text.at(0).toLatin1());
        QLineEdit *editor = grid().cellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // A popup item of the tree or of a grid, as its menu starts it.
    void choose(const QString &item)
    {
        QAction *a = app->popups().action(item);
        QVERIFY2(a && a->isEnabled(), qPrintable(item));
        a->trigger();
    }
    // "bib:place" of the race's rows in place order.
    QStringList ranking()
    {
        return firstColumn(db(),
                           "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || COALESCE(CAST(r.place AS TEXT), "
                           "'') FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                           "WHERE r.nocourse = ? ORDER BY r.place, r.noresultat",
                           {noCourse});
    }
    // The athletes' names of the race's rows in place order ("-" for none).
    QStringList names()
    {
        return firstColumn(db(),
                           "SELECT COALESCE(a.nom, '-') FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
                           "e.noengagement = r.noengagement LEFT JOIN tAthlete a ON a.noathlete = e.noathlete "
                           "WHERE r.nocourse = ? ORDER BY r.place, r.noresultat",
                           {noCourse});
    }
    QVariant hc(int bib) { return db().scalar("SELECT hc FROM tEngagement_Individuel WHERE dossard = ?", {bib}); }
    // The race run over one hour (its "Calcul place" shows), the bibs' rows
    // given 1000 m, 2000 m... in that order.
    void distances(const QList<int> &bibs)
    {
        db().exec("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', duree = 10000 WHERE nocourse = ?", {noCourse});
        ws().resultat()->Parent().param().epreuveDuree = true;
        int distance = 0;
        for (int bib : bibs)
            db().exec("UPDATE tResultat SET performancen = ? WHERE noengagement = (SELECT noengagement FROM "
                      "tEngagement_Individuel WHERE dossard = ?)",
                      {distance += 1000, bib});
    }
    // The race run over one hour (start segment 400 m, laps of 1000 m), the
    // bibs given a row each, the results page shown again.
    void lapRace(const QList<int> &bibs)
    {
        races::cCourse &course = ws().resultat()->Parent();
        db().exec("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', distancedepart = 400, distancetour = 1000, "
                  "duree = 10000 WHERE nocourse = ?",
                  {noCourse});
        course.param().epreuveDuree = true;
        course.param().distanceDepart = 400;
        course.param().distanceTour = 1000;
        course.param().duree = 10000;
        for (int bib : bibs)
            db().exec("INSERT INTO tResultat (nocourse, noengagement, performancen) SELECT ?, noengagement, 0 FROM "
                      "tEngagement_Individuel WHERE dossard = ?",
                      {noCourse, bib});
        ws().NodeClick(resultsKey);
    }
    grid::ui::GridView &laps() { return page->tours().grille(); }
    // A passage typed into the current lap's time cell.
    void typeLap(const QString &text)
    {
        laps().setFocus();
        laps().setCurrentCell(laps().currentRow(), static_cast<int>(results::ColTour::performance));
        QTest::keyClick(&laps(), text.at(0).toLatin1());
        QLineEdit *editor = laps().cellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // A click on a header of the lap grid, Shift held for a descending sort.
    void clickLapHeader(results::ColTour column, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *header = laps().horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->sectionViewportPosition(static_cast<int>(column)) + 5, header->height() / 2));
    }
    // The lap grid's "Tour" column, row by row.
    QStringList lapLabels()
    {
        QStringList labels;
        for (int row = 0; row < laps().gridModel()->rowCount(); ++row)
            labels << laps().gridModel()->value(row, results::ColTour::libtour).toString();
        return labels;
    }
    // Bibs 1..n placed in that order through the page; in a race run over a
    // fixed duration "Nouveau" gives no place ("Calcul place" ranks the
    // distances).
    void enter(int n)
    {
        const bool duree =
            db().scalar("SELECT COALESCE(epreuveduree, 0) <> 0 FROM tCourse WHERE nocourse = ?", {noCourse}).toBool();
        for (int bib = 1; bib <= n; ++bib) {
            press(BoutonRes::Nouveau);
            type(QString::number(bib));
            QTRY_COMPARE(ranking().size(), bib);
            QTRY_COMPARE(ranking().constLast(),
                         duree ? QStringLiteral("%1:").arg(bib) : QStringLiteral("%1:%1").arg(bib));
        }
    }
    // Teams of two, bibs 1 and 2 for AC NORD and the others for AC SUD, four
    // finishers typed: the page of the race's team results.
    workspace::PageResultatsEquipe *resultatsDeuxEquipes()
    {
        const qint32 noCompetition = ws().competition()->NoCompetition();
        for (const char *nom : {"AC NORD", "AC SUD"})
            db().exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)", {noCompetition, QString(nom)});
        db().exec("UPDATE tEngagement_Individuel SET noequipe = (SELECT noequipe FROM tEquipe WHERE nomequipe = "
                  "CASE WHEN dossard IN (1, 2) THEN 'AC NORD' ELSE 'AC SUD' END)");
        db().exec("UPDATE tCourse SET nbathleteind = 2, nbathleteeq = 2 WHERE nocourse = ?", {noCourse});
        enter(4);
        click(ws().course()->resultatEq().key);
        return qobject_cast<workspace::PageResultatsEquipe *>(compet()->currentPage());
    }
};

const QString kOccupee = QStringLiteral("Base de données occupée par un autre poste  Veuillez patienter ...");
// What the user is told when the base stayed held past the wait, where the
// page has no words of its own.
const QString kRienEnregistre = QStringLiteral("La base de données est occupée par un autre poste : rien n'a été "
                                               "enregistré. Recommencez dans quelques instants.\r\n");

// One kind of write: what is done before the other workstation holds the
// base, the write itself, whether it went in, and what the user is told
// when the base stays held past the wait.
struct EcritureOccupee {
    std::function<void(Run &)> avant;
    std::function<void(Run &)> ecrire;
    std::function<bool(Run &)> ecrit;
    QString boite;
};

EcritureOccupee ecritureOccupee(const QString &nom)
{
    if (nom == "bib") {
        // A bib typed on a new row of the results grid: its own words.
        return {[](Run &r) { r.press(BoutonRes::Nouveau); }, [](Run &r) { r.type("3"); },
                [](Run &r) { return r.ranking() == QStringList{"3:1"}; },
                "La base de données est occupée par un autre poste : le dossard 3 n'a pas pu être "
                "enregistré.\r\nIl reste dans sa case : tapez-le de nouveau dans quelques instants."};
    }
    if (nom == "delete") {
        // Delete on the bib of a result row: the row loses its entry.
        return {[](Run &r) {
                    r.enter(2);
                    r.grid().setFocus();
                    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
                },
                [](Run &r) { QTest::keyClick(&r.grid(), Qt::Key_Delete); },
                [](Run &r) { return r.ranking().value(0) == "-:1"; }, kRienEnregistre};
    }
    if (nom == "team cell") {
        // A time typed on a row, then a team started on it: the row is
        // written first.
        return {
            [](Run &r) {
                r.enter(1);
                r.grid().setFocus();
                r.grid().setCurrentCell(0, static_cast<int>(ColRes::performance));
                QTest::keyClick(&r.grid(), '3');
                QVERIFY(r.grid().cellEditor());
                QTest::keyClicks(r.grid().cellEditor(), "000");
                QTest::keyClick(r.grid().cellEditor(), Qt::Key_Tab);
                QVERIFY(r.model()->hasPending());
                r.grid().setCurrentCell(0, static_cast<int>(ColRes::nomequipe));
            },
            [](Run &r) { QTest::keyClick(&r.grid(), 'A'); },
            [](Run &r) { return r.db().scalar("SELECT performancen FROM tResultat WHERE place = 1").toInt() == 3000; },
            kRienEnregistre};
    }
    if (nom == "typing help") {
        // A team picked in the typing-help list of the results grid.
        return {[](Run &r) {
                    const QVariant compet = r.ws().competition()->NoCompetition();
                    for (int indice : {1, 2})
                        r.db().exec(
                            "INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'ASPTT', ?)",
                            {compet, indice});
                    r.enter(1);
                    r.grid().setFocus();
                    r.grid().setCurrentCell(0, static_cast<int>(ColRes::nomequipe));
                    QTest::keyClick(&r.grid(), Qt::Key_F3);
                    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
                    QVERIFY(liste);
                    QTRY_VERIFY(liste->isVisible());
                    const QList<int> items = liste->rowsMatching("ASPTT 2", Qt::MatchStartsWith);
                    QVERIFY(!items.isEmpty());
                    liste->setCurrentRow(items.first());
                },
                [](Run &r) {
                    QTest::keyClick(r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie"), Qt::Key_Return);
                },
                [](Run &r) {
                    return r.db()
                               .scalar("SELECT q.indiceequipe FROM tEngagement_Individuel e JOIN tEquipe q ON "
                                       "q.noequipe = e.noequipe WHERE e.dossard = 1")
                               .toInt() == 2;
                },
                kRienEnregistre};
    }
    if (nom == "competition page") {
        // "Enregistrer" on the competition page.
        return {[](Run &r) {
                    r.click(r.ws().competition()->key());
                    QWidget *page = r.compet()->currentPage();
                    QVERIFY(page);
                    auto *poste = page->findChild<QComboBox *>("cbo_multiposte");
                    poste->setCurrentIndex(poste->findText("Monoposte"));
                    page->findChild<QComboBox *>("cbo_niveaucompet")->setCurrentIndex(0);
                    QTest::keyClicks(page->findChild<QLineEdit *>("txt_titrecompetition"), "123456");
                    QTest::keyClicks(page->findChild<QLineEdit *>("txt_lieucompetition"), "Plouha");
                },
                [](Run &r) {
                    auto *enregistrer = r.compet()->currentPage()->findChild<QPushButton *>("cmdActionCompet(0)");
                    QVERIFY(enregistrer && enregistrer->isVisible());
                    QTest::mouseClick(enregistrer, Qt::LeftButton);
                },
                [](Run &r) { return r.db().scalar("SELECT lieucompetition FROM tCompetition").toString() == "Plouha"; },
                kRienEnregistre};
    }
    // "Enregistrer" in the category window ("Compétition" > "Catégories...").
    return {[](Run &r) {
                r.db().exec("INSERT INTO tCategorie VALUES ('AA', 'T', 'AA', 0, 0, 0, 101, 1, 2)");
                r.app->mainWindow().action(menu::competition(3))->trigger();
                auto *w = r.app->mainWindow().findChild<reference::CategoryWindow *>();
                QVERIFY(w);
                QTreeWidget *liste = w->liste();
                QTreeWidgetItem *aa = nullptr;
                for (int i = 0; i < liste->topLevelItemCount(); ++i)
                    if (liste->topLevelItem(i)->data(0, Qt::UserRole).toString() == "AAT_C")
                        aa = liste->topLevelItem(i);
                QVERIFY(aa);
                liste->scrollToItem(aa);
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(aa).center());
                auto *nom = w->findChild<QLineEdit *>("txtNomCategorie");
                nom->selectAll();
                QTest::keyClicks(nom, "Benjamins bis");
            },
            [](Run &r) {
                auto *w = r.app->mainWindow().findChild<reference::CategoryWindow *>();
                QTest::mouseClick(w->findChild<QPushButton *>("cmdActionCateg_0"), Qt::LeftButton);
            },
            [](Run &r) {
                return r.db().scalar("SELECT nomcategorie FROM tCategorie WHERE categorie = 'AA'").toString() ==
                       "Benjamins bis";
            },
            kRienEnregistre};
}

} // namespace

class TestResultsPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageOfTheResultsNode();
    void defaultSortOfThePage_data();
    void defaultSortOfThePage();
    void sortKeptWhenShownAgain_data();
    void sortKeptWhenShownAgain();
    void newRowsAndDeletion();
    void severalRowsDeletedAsRead_data();
    void severalRowsDeletedAsRead();
    void deleteAsksFirstThenShowsTheResultsAgain_data();
    void deleteAsksFirstThenShowsTheResultsAgain();
    void deleteTakesTheRowsSelected_data();
    void deleteTakesTheRowsSelected();
    void treeAndGridCommands_data();
    void treeAndGridCommands();
    void calculationButtons_data();
    void calculationButtons();
    void barcodeReaderMode();
    void readsTypedIntoTheGrid_data();
    void readsTypedIntoTheGrid();
    void readStartedFromAnyControlOfAnEmptyPage();
    void readerBoxDoesNotShow();
    void gridKeysAndPopup_data();
    void gridKeysAndPopup();
    void enterOnTheTimeOfTheLastRow_data();
    void enterOnTheTimeOfTheLastRow();
    void keysTypedOnAfterATimeWarning();
    void readTypedBeforeARefusalIsRead_data();
    void readTypedBeforeARefusalIsRead();
    void resultRangeSwitch();
    void lostResultRange();
    void bibListTellsAPlacedBib();
    void resultsNodeCountsTheRange_data();
    void resultsNodeCountsTheRange();
    void bibListFromTheResultsNode_data();
    void bibListFromTheResultsNode();
    void bibRefusedAtTheCategoryLeavesNoEntry_data();
    void bibRefusedAtTheCategoryLeavesNoEntry();
    void timeListFromTheResultsNode_data();
    void timeListFromTheResultsNode();
    void refusedTimeOfAListWritesNothing();
    void pageOutOfReachWhileThePrintDialogIsShown();
    void bibTypedOnTheGrid_data();
    void bibTypedOnTheGrid();
    void bibZeroMakesOneEntry_data();
    void bibZeroMakesOneEntry();
    void bibTypedOnARowAnotherWorkstationFilled_data();
    void bibTypedOnARowAnotherWorkstationFilled();
    void rowAnotherWorkstationChangedMeanwhile_data();
    void rowAnotherWorkstationChangedMeanwhile();
    void bibTypedWhileAnotherWorkstationWrites_data();
    void bibTypedWhileAnotherWorkstationWrites();
    void newRowWhileAnotherWorkstationWrites();
    void newRowOnTwoWorkstations();
    void timeTypedWhileAnotherWorkstationWrites_data();
    void timeTypedWhileAnotherWorkstationWrites();
    void entryTypedWhileAnotherWorkstationWrites();
    void busyWaitSaidOnlyWhileItLasts_data();
    void busyWaitSaidOnlyWhileItLasts();
    void horsConcoursKeysOnTheResults();
    void horsConcoursKeyOnTheEntryList();
    void athleteTypedOnTheResults_data();
    void athleteTypedOnTheResults();
    void athleteEnteredUnderAnotherBibIsRefused_data();
    void athleteEnteredUnderAnotherBibIsRefused();
    void readerModeFollowsTheEntriesPage();
    void athleteOutsideTheRaceCategories_data();
    void athleteOutsideTheRaceCategories();
    void bibTypedAgainstTheRaceCategories_data();
    void bibTypedAgainstTheRaceCategories();
    void licenceTypedOnAPlacedRow_data();
    void licenceTypedOnAPlacedRow();
    void athletePickedAndRefusedLeavesNothingTyped();
    void refusedLicenseeLeavesNothingOnTheResults_data();
    void refusedLicenseeLeavesNothingOnTheResults();
    void lapDetails();
    void lapFrameFollowsABibTypedOnANewRow();
    void lapTimeEditedAsDigitsAndStatusKept();
    void lapWrittenRewritesTheResult();
    void deleteOnTheBibWhileTyping();
    void rowNotCheckedAgainWhileTheListShows();
    void lapGridDownAndSort_data();
    void lapGridDownAndSort();
    void lapTimesTypedWithDown_data();
    void lapTimesTypedWithDown();
    void lapsShiftedOnlyAsRead_data();
    void lapsShiftedOnlyAsRead();
    void timesTypedWithDown_data();
    void timesTypedWithDown();
    void lapShiftMovesTheChosenLapWhateverTheSort_data();
    void lapShiftMovesTheChosenLapWhateverTheSort();
    void lapAddedAsTheLapsStand_data();
    void lapAddedAsTheLapsStand();
    void lapButtonsBesideARefusedCell_data();
    void lapButtonsBesideARefusedCell();
    void deleteAllDeletesTheRowsRead_data();
    void deleteAllDeletesTheRowsRead();
    void recordMarkOnTheRowAsRead_data();
    void recordMarkOnTheRowAsRead();
    void resultsPrintFromThePage();
    void typedTimeIsWrittenWhenThePageIsLeft_data();
    void typedTimeIsWrittenWhenThePageIsLeft();
    void refusedValueKeepsItsPage();
    void refusedQuitLeavesEveryWindowOpen_data();
    void refusedQuitLeavesEveryWindowOpen();
    void realTimeColumnFollowsTheMode();
    void shortcutsOfTheResultsNode();
    void timeColumnsSortByValue_data();
    void timeColumnsSortByValue();
    void nameColumnsSortInFrenchOrder_data();
    void nameColumnsSortInFrenchOrder();
    void rowsTheSortLeavesEqual_data();
    void rowsTheSortLeavesEqual();
    void competitionQualificationAllOrNone_data();
    void competitionQualificationAllOrNone();
    void qualificationMeetsTheCriteriaInTheGridsSort_data();
    void qualificationMeetsTheCriteriaInTheGridsSort();
    void typedPlaceIsOneOrMore_data();
    void typedPlaceIsOneOrMore();
    void newPlacesDropThePodiums_data();
    void newPlacesDropThePodiums();
    void anEmptiedPlaceKeepsThePodiums_data();
    void anEmptiedPlaceKeepsThePodiums();
    void anEmptiedTeamOnTheOpenRowAsksNothing_data();
    void anEmptiedTeamOnTheOpenRowAsksNothing();
    void placesAndPodiumsGoTogether_data();
    void placesAndPodiumsGoTogether();
    void timeTypedOnARow_data();
    void timeTypedOnARow();
    void statusTypedGivesThePlaceItsCode_data();
    void statusTypedGivesThePlaceItsCode();
    void statusTypedInTheRealTime_data();
    void statusTypedInTheRealTime();
    void performanceTypedAndEditedAgain_data();
    void performanceTypedAndEditedAgain();
    void timeWithoutAthleteIsWrittenAtOnce();
    void cellsWrittenAtOnceWithoutAthlete_data();
    void cellsWrittenAtOnceWithoutAthlete();
    void levelOfTheRowWritten();
    void unknownNationalityBecomesFrench();
    void athleteFieldsTypedOnTheResults_data();
    void athleteFieldsTypedOnTheResults();
    void sexTypedGivesTheCompetitionsCategory();
    void nameTypedOverTheRowsAthlete_data();
    void nameTypedOverTheRowsAthlete();
    void ownNameTypedAgainOnTheResults_data();
    void ownNameTypedAgainOnTheResults();
    void teamTypedOnTheResults_data();
    void teamTypedOnTheResults();
    void deleteOnTheBibUnlinksTheEntry();
    void treeCountsFollowTheRows();
    void teamResultsSortShowsTheFirstRow();
    void teamResultsOfARaceTakeNoShortcut();
    void enterOnTheLastTime_data();
    void enterOnTheLastTime();
    void filterButtonCountsTheRaceFilters();
    void filterEditorClosedShowsTheNewCount();
    void deleteOnTheTeamCells_data();
    void deleteOnTheTeamCells();
    void challengeTypedOnTheResults_data();
    void challengeTypedOnTheResults();
    void typingHelpOnTheResults_data();
    void typingHelpOnTheResults();
    void namesakeOfAnotherCompetitionPickedOnAResult_data();
    void namesakeOfAnotherCompetitionPickedOnAResult();
    void fillInOnAResultAnotherWorkstationChanged_data();
    void fillInOnAResultAnotherWorkstationChanged();
    void bibThenTimeOnANewRow_data();
    void bibThenTimeOnANewRow();
    void finishesTypedFasterThanTheBibsAreFound_data();
    void finishesTypedFasterThanTheBibsAreFound();
    void keysTypedAfterABibNotTaken_data();
    void keysTypedAfterABibNotTaken();
    void keysTypedAfterARefusedTimeNotTaken_data();
    void keysTypedAfterARefusedTimeNotTaken();
    void keysTypedAfterABibNeverAnswerItsBox_data();
    void keysTypedAfterABibNeverAnswerItsBox();
    void adaptedYouthFinishTypedAtTheKeyboard();
    void pageShownTakesTheKeysAtOnce();
    void clearingAsksFirst_data();
    void clearingAsksFirst();
    void numberingKeepsTheGridsRow_data();
    void numberingKeepsTheGridsRow();
};

void TestResultsPages::pageOfTheResultsNode()
{
    Run r;
    // The results node shows the results page of its race, its grid bound to
    // the workspace's results data control.
    QVERIFY(r.page->isVisible());
    QCOMPARE(r.page->objectName(), QString("fraPropriete(6)"));
    QCOMPARE(r.model(), r.ws().state().donnees().model(grid::Grille::Resultats));
    QVERIFY(r.page->saisie());
    QCOMPARE(r.page->saisie()->contexte().noCourse(), r.noCourse);
    // The level column's caption.
    QCOMPARE(r.grid().model()->headerData(static_cast<int>(ColRes::niveaures), Qt::Horizontal).toString(),
             QString("Niv"));
    QVERIFY(r.page->bouton(BoutonRes::Nouveau).isVisible());
    QVERIFY(!r.page->bouton(BoutonRes::CalculPlace).isVisible());
    // Another race's results node: the page follows it.
    QVERIFY(r.ws().commandes().run("AddCourse"));
    races::cCourse *other = r.ws().course();
    QVERIFY(other && other->NoCourse() != r.noCourse);
    r.click(other->resultat().key);
    QCOMPARE(r.page->saisie()->contexte().noCourse(), other->NoCourse());
    QCOMPARE(r.model(), &other->resultat().saisie()->grille());
    QCOMPARE(r.model()->rowCount(), 0);
}

void TestResultsPages::defaultSortOfThePage_data()
{
    QTest::addColumn<bool>("duration");
    QTest::addColumn<QString>("places"); // of bibs 1, 2, 3...; "" none
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("bibs"); // in the grid's order
    QTest::newRow("no result") << false << ""
                               << "noresultat"
                               << "";
    QTest::newRow("every row placed") << false << "2,1,3"
                                      << "place"
                                      << "2,1,3";
    QTest::newRow("a row without place") << false << "2,1,"
                                         << "noresultat"
                                         << "1,2,3";
    QTest::newRow("duration race ranked") << true << "3,1,2"
                                          << "place"
                                          << "2,3,1";
    QTest::newRow("duration race not ranked") << true << ",,"
                                              << "noresultat"
                                              << "1,2,3";
}

// The page opens sorted by place once every row has one, else in the order
// the rows were made, whatever the race.
void TestResultsPages::defaultSortOfThePage()
{
    QFETCH(bool, duration);
    QFETCH(QString, places);
    QFETCH(QString, sort);
    QFETCH(QString, bibs);
    Run r;
    const QStringList p = places.isEmpty() ? QStringList() : places.split(',');
    r.enter(static_cast<int>(p.size()));
    if (duration) {
        r.db().exec("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', duree = 10000 WHERE nocourse = ?",
                    {r.noCourse});
        r.ws().resultat()->Parent().param().epreuveDuree = true;
    }
    for (int i = 0; i < p.size(); ++i)
        r.db().exec("UPDATE tResultat SET place = ? WHERE noengagement = (SELECT noengagement FROM "
                    "tEngagement_Individuel WHERE dossard = ?)",
                    {p[i].isEmpty() ? QVariant() : QVariant(p[i].toInt()), i + 1});
    r.ws().NodeClick(r.resultsKey);
    grid::GridModel *m = r.model();
    QVERIFY(m);
    QCOMPARE(m->sort().field, sort);
    QVERIFY(!m->sort().descending);
    QStringList order;
    for (int row = 0; row < m->rowCount(); ++row)
        order << m->value(row, ColRes::dossard).toString();
    QCOMPARE(order.join(','), bibs);
}

void TestResultsPages::sortKeptWhenShownAgain_data()
{
    QTest::addColumn<bool>("duration");   // the race run over a fixed duration
    QTest::addColumn<QString>("places");  // of bibs 1, 2, 3
    QTest::addColumn<int>("column");      // clicked before the page is left
    QTest::addColumn<bool>("descending"); // Shift held
    QTest::addColumn<QString>("sort");    // when shown again
    QTest::addColumn<bool>("descendingAgain");
    QTest::addColumn<QString>("bibs"); // in the grid's order
    const int place = static_cast<int>(ColRes::place);
    const int nom = static_cast<int>(ColRes::nom);
    QTest::newRow("by place, descending") << false << "1,2,3" << place << true << "place" << true << "3,2,1";
    // By name the first row has a place: by place, the row without one
    // after the placed ones.
    QTest::newRow("by name, first row placed") << false << "1,2," << nom << false << "place" << false << "1,2,3";
    QTest::newRow("by name, first row without place")
        << false << "1,2," << nom << true << "noresultat" << false << "1,2,3";
    QTest::newRow("by bib, every row placed")
        << false << "2,1,3" << static_cast<int>(ColRes::dossard) << true << "place" << false << "2,1,3";
    // Sorted by place descending the rows without place come last: the
    // first row has one, and the sort stays.
    QTest::newRow("by place, descending, a row without place")
        << false << "1,2," << place << true << "place" << true << "2,1,3";
    // Sorted by place ascending a row without place would come first.
    QTest::newRow("by place, a row without place")
        << false << "1,2," << place << false << "noresultat" << false << "1,2,3";
    QTest::newRow("duration race by place, descending")
        << true << "1,2,3" << place << true << "place" << true << "3,2,1";
    QTest::newRow("duration race by place, descending, a row without place")
        << true << "1,2," << place << true << "place" << true << "2,1,3";
}

// The results page shown again chooses its sort from the first row in the
// sort it had: by place once that row has one, a descending place sort kept.
void TestResultsPages::sortKeptWhenShownAgain()
{
    QFETCH(bool, duration);
    QFETCH(QString, places);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QString, sort);
    QFETCH(bool, descendingAgain);
    QFETCH(QString, bibs);
    Run r;
    r.enter(3);
    if (duration)
        r.distances({3, 2, 1});
    const QStringList p = places.split(',');
    for (int i = 0; i < p.size(); ++i)
        r.db().exec("UPDATE tResultat SET place = ? WHERE noengagement = (SELECT noengagement FROM "
                    "tEngagement_Individuel WHERE dossard = ?)",
                    {p[i].isEmpty() ? QVariant() : QVariant(p[i].toInt()), i + 1});
    QHeaderView *entete = r.grid().horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, descending ? Qt::ShiftModifier : Qt::NoModifier,
                      QPoint(entete->sectionViewportPosition(column) + 5, 5));
    QCOMPARE(r.model()->sort(), (grid::Sort{r.model()->columnDef(column).field, descending}));
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    grid::GridModel *m = r.model();
    QVERIFY(m);
    QCOMPARE(m->sort(), (grid::Sort{sort, descendingAgain}));
    QStringList order;
    for (int row = 0; row < m->rowCount(); ++row)
        order << m->value(row, ColRes::dossard).toString();
    QCOMPARE(order.join(','), bibs);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

void TestResultsPages::newRowsAndDeletion()
{
    Run r;
    r.enter(3);
    // The results node counts them.
    QVERIFY(r.compet()->item(r.resultsKey)->text(0).contains("(3)"));
    // The second row deleted through the button: asked, deleted, the places
    // close up and the page is shown again.
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::place));
    r.ui.answer(Answer::Yes);
    r.press(BoutonRes::Supprimer);
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.ranking(), (QStringList{"1:1", "3:2"}));
    QCOMPARE(r.model()->rowCount(), 2);
    QVERIFY(r.compet()->item(r.resultsKey)->text(0).contains("(2)"));
    // Answered No: nothing goes.
    r.ui.answer(Answer::No);
    r.press(BoutonRes::Supprimer);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "3:2"}));
}

// Rows 1 to 3 selected and deleted: a row another workstation changed since
// the page read it is kept and shown as it now stands, the others deleted
// all the same and the race numbered again from the first row left; one
// deleted there is gone as asked. The rows kept are told once.
void TestResultsPages::severalRowsDeletedAsRead_data()
{
    QTest::addColumn<QStringList>("other");   // "bib statement" written elsewhere, ? that bib's row
    QTest::addColumn<QStringList>("ranking"); // bib:place afterwards
    QTest::addColumn<QString>("told");        // the one box, or none
    const QString temps("UPDATE tResultat SET performance = '31''05''''', performancen = 3105 WHERE noresultat = ?");
    const QString supprime("DELETE FROM tResultat WHERE noresultat = ?");
    const QString uneGardee("Une de ces lignes a été modifiée sur un autre poste depuis que vous l'avez lue : elle "
                            "n'a pas été supprimée.\r\n2 autres lignes ont été supprimées.\r\nElle est affichée "
                            "telle qu'elle est maintenant.");
    QTest::newRow("row 2's time changed") << QStringList{"2 " + temps} << QStringList{"2:2"} << uneGardee;
    QTest::newRow("row 2's time changed, row 3 deleted there")
        << QStringList{"2 " + temps, "3 " + supprime} << QStringList{"2:2"} << uneGardee;
    QTest::newRow("rows 1 and 3 changed") << QStringList{"1 " + temps, "3 " + temps} << QStringList{"1:1", "3:2"}
                                          << "2 de ces lignes ont été modifiées sur un autre poste depuis que vous "
                                             "les avez lues : elles n'ont pas été supprimées.\r\n1 autre ligne a "
                                             "été supprimée.\r\nElles sont affichées telles qu'elles sont "
                                             "maintenant.";
    QTest::newRow("row 3 deleted there") << QStringList{"3 " + supprime} << QStringList{} << QString();
}

void TestResultsPages::severalRowsDeletedAsRead()
{
    QFETCH(QStringList, other);
    QFETCH(QStringList, ranking);
    QFETCH(QString, told);
    Run r;
    r.enter(3);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:3"}));
    r.grid().setFocus();
    const auto cellule = [&r](int row) {
        return r.grid().visualRect(r.model()->index(row, static_cast<int>(ColRes::place))).center();
    };
    QTest::mouseClick(r.grid().viewport(), Qt::LeftButton, {}, cellule(0));
    QTest::mouseClick(r.grid().viewport(), Qt::LeftButton, Qt::ShiftModifier, cellule(2));
    {
        Database poste;
        poste.open(r.db().path());
        for (const QString &ecrit : std::as_const(other))
            poste.exec(ecrit.section(' ', 1),
                       {r.db().scalar("SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e ON "
                                      "e.noengagement = r.noengagement WHERE e.dossard = ?",
                                      {ecrit.section(' ', 0, 0).toInt()})});
    }
    r.ui.messages.clear();
    r.ui.errorDialogs.clear();
    r.ui.answer(Answer::Yes);
    r.press(BoutonRes::Supprimer);
    QStringList dits = r.ui.messageTexts();
    QVERIFY(!dits.isEmpty());
    QCOMPARE(dits.takeFirst(), QString("Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"));
    for (const auto &d : std::as_const(r.ui.errorDialogs))
        dits << d.message;
    // Told once, whole (the central handler may say more after it).
    QCOMPARE(dits.size(), told.isEmpty() ? 0 : 1);
    QVERIFY2(told.isEmpty() || dits.first().startsWith(told), qPrintable(dits.value(0)));
    QCOMPARE(r.ranking(), ranking);
    // The grid shows the rows kept as they now stand.
    QCOMPARE(r.model()->rowCount(), ranking.size());
    for (int row = 0; row < r.model()->rowCount(); ++row) {
        const QVariant no = r.model()->value(row, ColRes::noresultat);
        QCOMPARE(
            r.model()->value(row, ColRes::performance).toString(),
            r.db().scalar("SELECT COALESCE(performance, '') FROM tResultat WHERE noresultat = ?", {no}).toString());
    }
}

// "Supprimer un n° de dossard..." asks first, even on an empty race; after
// Yes, whatever was deleted, the race's results node is selected again (its
// page shown), under the default pointer.
void TestResultsPages::deleteAsksFirstThenShowsTheResultsAgain_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("empty race, Yes") << 0 << Answer::Yes << 0;
    QTest::newRow("empty race, No") << 0 << Answer::No << 0;
    QTest::newRow("two rows, Yes") << 2 << Answer::Yes << 1;
    QTest::newRow("two rows, No") << 2 << Answer::No << 2;
}

void TestResultsPages::deleteAsksFirstThenShowsTheResultsAgain()
{
    QFETCH(int, rows);
    QFETCH(Answer, answer);
    QFETCH(int, left);
    Run r;
    if (rows > 0)
        r.enter(rows);
    r.click(r.ws().epreuve()->key);
    QVERIFY(r.compet()->currentPage() != r.page);
    r.ui.messages.clear();
    r.ui.answer(answer);
    QVERIFY(r.ws().commandes().run("DeleteResultat"));
    QCOMPARE(r.ui.messageTexts(),
             QStringList{"Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"});
    QCOMPARE(r.ranking().size(), left);
    QCOMPARE(r.compet()->currentPage() == r.page, answer == Answer::Yes);
    QCOMPARE(r.ui.pointer, Pointer::Default);
}

// The results the user selected, whichever way the selection was extended,
// are the ones deleted; the others close up.
void TestResultsPages::deleteTakesTheRowsSelected_data()
{
    QTest::addColumn<bool>("shiftClick");
    QTest::newRow("Shift+Down") << false;
    QTest::newRow("Shift+click") << true;
}

void TestResultsPages::deleteTakesTheRowsSelected()
{
    QFETCH(bool, shiftClick);
    Run r;
    r.enter(5);
    choisirLignes(r.grid(), 1, 3, shiftClick ? Extension::ShiftClick : Extension::ShiftDown,
                  static_cast<int>(ColRes::dossard));
    r.ui.answer(Answer::Yes);
    r.press(BoutonRes::Supprimer);
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.ranking(), (QStringList{"1:1", "5:2"}));
}

void TestResultsPages::treeAndGridCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("row");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("ranking");
    QTest::newRow("insert") << "mnuSaisieResultat_sm1(0)" << 1 << Answer::Yes << QString()
                            << QStringList{"1:1", "-:2", "2:3", "3:4"};
    QTest::newRow("delete") << "mnuSaisieResultat_sm1(1)" << 1 << Answer::Yes
                            << "Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"
                            << QStringList{"1:1", "3:2"};
    QTest::newRow("delete all, No")
        << "mnuTvwResultatInd_sm1(5)" << 0 << Answer::No
        << "ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE (3 résultats).\r\nVoulez-vous continuer ?"
        << QStringList{"1:1", "2:2", "3:3"};
    QTest::newRow("delete all")
        << "mnuTvwResultatInd_sm1(5)" << 0 << Answer::Yes
        << "ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE (3 résultats).\r\nVoulez-vous continuer ?"
        << QStringList{};
    QTest::newRow("clear places") << "mnuTvwResultatInd_sm1(4)" << 0 << Answer::Yes
                                  << "Vous allez effacer toutes les places de la course.\r\nVoulez-vous continuer ?"
                                  << QStringList{"1:", "2:", "3:"};
}

void TestResultsPages::treeAndGridCommands()
{
    QFETCH(QString, item);
    QFETCH(int, row);
    QFETCH(Answer, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(3);
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::place));
    r.ui.messages.clear();
    r.ui.answer(answer);
    r.choose(item);
    if (question.isEmpty())
        QCOMPARE(r.ui.messages.size(), 0);
    else
        QCOMPARE(r.ui.lastMessage(), question);
    QCOMPARE(r.ranking(), ranking);
    // The grid shows what the table holds.
    QCOMPARE(r.model()->rowCount(), ranking.size());
}

void TestResultsPages::calculationButtons_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("teams first") << Answer::Yes;
    QTest::newRow("athletes only") << Answer::No;
}

void TestResultsPages::calculationButtons()
{
    QFETCH(Answer, answer);
    Run r;
    r.enter(2);
    // "Calcul qualif." asks whether the teams come first; either way the
    // race's qualification runs and the grid shows its first row.
    r.ui.messages.clear();
    r.ui.answer(answer);
    r.press(BoutonRes::CalculQualif);
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(r.ui.messages[0].text, QString("Voulez-vous auparavant recalculer les qualifications par équipe ?"));
    QCOMPARE(r.ui.messages[0].buttons, Buttons::YesNo);
    QCOMPARE(r.grid().currentRow(), 0);
    QVERIFY(r.ui.statusTexts.contains(
        QPair<QString, QString>("Operation", "Calcul des équipes et des athlètes qualifiés.  Veuillez patienter ...")));
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
    // "Calcul niveau" runs with its status messages and asks nothing.
    r.ui.messages.clear();
    r.press(BoutonRes::CalculNiveau);
    QCOMPARE(r.ui.messages.size(), 0);
    QVERIFY(
        r.ui.statusTexts.contains(QPair<QString, QString>("Operation", "Calcul des niveaux.  Veuillez patienter ...")));
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2"}));
}

// The first read of an empty race goes to the hidden box whatever control of
// the page has the focus; the box takes the rest of the read.
void TestResultsPages::readStartedFromAnyControlOfAnEmptyPage()
{
    Run r;
    r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    QCOMPARE(r.ws().state().lecteurCbActivate, 1);
    QPushButton &nouveau = r.page->bouton(BoutonRes::Nouveau);
    nouveau.setFocus();
    QVERIFY(nouveau.hasFocus());
    QTest::keyClick(&nouveau, '*');
    QVERIFY(r.page->lecteur().hasFocus());
    QCOMPARE(r.page->lecteur().text(), QString());
    // Its stop character stays in the box.
    QTest::keyClicks(&r.page->lecteur(), "2*");
    QCOMPARE(r.page->lecteur().text(), QString("2*"));
    QTest::keyClick(&r.page->lecteur(), Qt::Key_Return);
    QTRY_COMPARE(r.ranking(), (QStringList{"2:1"}));
    // With rows, "*" goes where the focus is.
    nouveau.setFocus();
    QTest::keyClick(&nouveau, '*');
    QVERIFY(!r.page->lecteur().hasFocus());
}

// The box a read lands in on an empty page does not show, on the results as
// on the entries, whatever it holds: its text and background are the colour
// of the page's buttons, without frame (on the results it was a white strip
// after the buttons, the read showing in it).
void TestResultsPages::readerBoxDoesNotShow()
{
    Run r;
    const auto invisible = [](QLineEdit *boite) {
        QVERIFY(boite);
        QVERIFY(boite->isVisible());
        boite->setText(QStringLiteral("445566*"));
        boite->clearFocus();
        const QColor bouton = boite->parentWidget()->palette().color(QPalette::Button);
        const QImage image = boite->grab().toImage();
        QVERIFY(!image.isNull());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(image.pixelColor(x, y).rgb() == bouton.rgb(),
                         qPrintable(QStringLiteral("%1 at %2,%3 of %4")
                                        .arg(image.pixelColor(x, y).name())
                                        .arg(x)
                                        .arg(y)
                                        .arg(boite->objectName())));
        boite->clear();
    };
    invisible(r.page->findChild<QLineEdit *>(QStringLiteral("txtGetLectureLCB")));
    r.click(r.ws().epreuve()->KeyEngagement());
    auto *liste = qobject_cast<workspace::EntryListPage *>(r.compet()->currentPage());
    QVERIFY(liste);
    invisible(liste->findChild<QLineEdit *>(QStringLiteral("txtGetLectureLCB")));
}

void TestResultsPages::barcodeReaderMode()
{
    Run r;
    QAction *activer = r.app->mainWindow().action(menu::lecteurCodeBar(0));
    StatusPanes &panes = r.app->mainWindow().statusPanes();
    // Off: the reader's start character never reaches the page.
    QTest::keyClick(&r.grid(), '*');
    QCOMPARE(r.page->lecteur().text(), QString());
    QVERIFY(!panes.isPaneVisible("Lcb"));
    // "Activer" on the results node: checked, the pane shows.
    activer->trigger();
    QVERIFY(activer->isChecked());
    QCOMPARE(r.ws().state().lecteurCbActivate, 1);
    QVERIFY(panes.isPaneVisible("Lcb"));
    // The first read of an empty race goes through the hidden box; the next
    // one is typed into the grid's current cell.
    r.grid().setFocus();
    QTest::keyClick(&r.grid(), '*');
    QVERIFY(r.page->lecteur().hasFocus());
    QTest::keyClicks(&r.page->lecteur(), "2*");
    QTest::keyClick(&r.page->lecteur(), Qt::Key_Return);
    QTRY_COMPARE(r.ranking(), (QStringList{"2:1"}));
    QCOMPARE(r.page->lecteur().text(), QString());
    r.type("*4*");
    QTRY_COMPARE(r.ranking(), (QStringList{"2:1", "4:2"}));
    // Elsewhere the reader is off and the wish kept; back on the results
    // node it works again.
    r.click(r.ws().competition()->key());
    QCOMPARE(r.ws().state().lecteurCbActivate, 0);
    QVERIFY(!panes.isPaneVisible("Lcb"));
    QVERIFY(activer->isChecked());
    r.click(r.resultsKey);
    QCOMPARE(r.ws().state().lecteurCbActivate, 1);
    // Switched off from the menu.
    activer->trigger();
    QVERIFY(!activer->isChecked());
    QCOMPARE(r.ws().state().lecteurCbActivate, 0);
    // Asked for on the competition node: it cannot work there.
    r.click(r.ws().competition()->key());
    r.ui.messages.clear();
    activer->trigger();
    QVERIFY(!activer->isChecked());
    QCOMPARE(r.ui.lastMessage(), QString("Placez-vous sur les résultats individuels ou sur les engagements en mode "
                                         "liste d'une course pour activer le lecteur codeBarre."));
}

void TestResultsPages::readsTypedIntoTheGrid_data()
{
    QTest::addColumn<QStringList>("reads"); // each sent with no pause, the events turned between them
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<QStringList>("boxes");
    const QString deja("L'athlète participe déjà à cette course\r\n");
    QTest::newRow("one by one") << QStringList{"*3*\n", "*4*\n", "*5*\n"} << QStringList{"2:1", "3:2", "4:3", "5:4"}
                                << QStringList();
    QTest::newRow("at a stretch") << QStringList{"*3*\n*4*\n*5*\n"} << QStringList{"2:1", "3:2", "4:3", "5:4"}
                                  << QStringList();
    QTest::newRow("a placed runner read again, one by one")
        << QStringList{"*3*\n", "*2*\n", "*4*\n"} << QStringList{"2:1", "3:2", "4:3"} << QStringList{deja};
    QTest::newRow("a placed runner read again, at a stretch")
        << QStringList{"*3*\n*2*\n*4*\n"} << QStringList{"2:1", "3:2", "4:3"} << QStringList{deja};
}

// Once the race has a row, a read is typed into the grid's current cell,
// the new row's bib after the read before: each read gives its row, the
// next read too, whether the reads come one by one or at a stretch, and
// after a read refused. (The bib cell stayed open with the read, then
// vanished with the focus as its row came: the next reads were lost
// without a word.)
void TestResultsPages::readsTypedIntoTheGrid()
{
    QFETCH(QStringList, reads);
    QFETCH(QStringList, ranking);
    QFETCH(QStringList, boxes);
    Run r;
    r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    QCOMPARE(r.ws().state().lecteurCbActivate, 1);
    r.grid().setFocus();
    // The first read of the empty race goes through the hidden box.
    taperSansPause("*2*\n");
    QTRY_COMPARE(r.ranking(), QStringList{"2:1"});
    QCOMPARE(QApplication::focusWidget(), &r.grid());
    QCOMPARE(r.grid().currentField(), QString("dossard"));
    r.ui.messages.clear();
    for (const QString &read : reads) {
        QVERIFY2(QApplication::focusWidget(), qPrintable(read));
        taperSansPause(read);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(r.ranking(), ranking);
    QCOMPARE(r.ui.messageTexts(), boxes);
    // Ready for the next read.
    QVERIFY(!r.grid().isEditing());
    QCOMPARE(QApplication::focusWidget(), &r.grid());
}

void TestResultsPages::gridKeysAndPopup_data()
{
    QTest::addColumn<int>("modifier"); // held with Down
    QTest::newRow("Down") << static_cast<int>(Qt::NoModifier);
    // Ctrl+Down is no shortcut of the workspace: the grid takes it as Down.
    QTest::newRow("Ctrl+Down") << static_cast<int>(Qt::ControlModifier);
}

void TestResultsPages::gridKeysAndPopup()
{
    QFETCH(int, modifier);
    const auto avec = static_cast<Qt::KeyboardModifiers>(modifier);
    Run r;
    r.enter(2);
    // Down from the last row, its bib in: a new row for the next finisher,
    // on its bib column.
    r.grid().setFocus();
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::dossard));
    QTest::keyClick(&r.grid(), Qt::Key_Down, avec);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "-:3"}));
    QCOMPARE(r.grid().currentRow(), 2);
    QCOMPARE(r.grid().currentField(), QString("dossard"));
    // Not again while that row has no bib.
    QTest::keyClick(&r.grid(), Qt::Key_Down, avec);
    QCOMPARE(r.model()->rowCount(), 3);
    // Ctrl+S deletes the current row after the question; Ctrl+N adds one.
    r.ui.answer(Answer::Yes);
    QTest::keyClick(&r.grid(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2"}));
    QTest::keyClick(&r.grid(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "-:3"}));
    // A right click on a selected row offers the results grid's popup.
    r.grid().selectRow(0);
    const QPoint at = r.grid().visualRect(r.model()->index(0, 0)).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, r.grid().viewport()->mapToGlobal(at));
    QApplication::sendEvent(r.grid().viewport(), &menu);
    QMenu *popup = r.app->popups().menu("mnuSaisieResultat");
    QVERIFY(popup && popup->isVisible());
    QVERIFY(r.app->popups().action("mnuSaisieResultat_sm1(0)")->isEnabled());
    popup->hide();
}

// The time typed on the last finisher is below the one above it: its
// warning opens as the next bib and its time are typed, with no pause, some
// while the time was being written (the window's keys not read yet), the
// rest as the box opens. The box takes none of those keys (they were typed
// before it could be read); once it is answered they go on in the grid: the
// next finisher's bib and time, none lost.
void TestResultsPages::keysTypedOnAfterATimeWarning()
{
    Run r;
    r.enter(2);
    r.db().exec("UPDATE tResultat SET performance = '20''00''''', performancen = 2000 WHERE place = 1");
    r.model()->reload();
    quint64 temps = 100000;
    bool tapees = false;
    QString boite;
    r.ui.onMessage = [&](const MessageBox &m) {
        if (!m.text.contains(QStringLiteral("inférieur au temps précédent")))
            return;
        // The box as the program shows it, the keys coming as typed.
        montrerBoite(r.app->mainWindow(), m, [&] {
            boite = texteBoiteModale();
            tapees = true;
            for (const QChar c : QStringLiteral("10\n"))
                toucheA(c, temps += 30);
            QApplication::processEvents();
            // Read, then answered.
            toucheA(QLatin1Char('\n'), temps += 1500);
        });
    };
    r.grid().setFocus();
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::performance));
    taperAuClavier(QStringLiteral("3\n32"));
    for (const QChar c : QStringLiteral("1500\n"))
        toucheA(c, temps += 30);
    QVERIFY(tapees);
    QCOMPARE(boite.trimmed(), QString("Attention le temps saisi est inférieur au temps précédent."));
    QTRY_COMPARE_WITH_TIMEOUT(r.ranking(), (QStringList{"1:1", "2:2", "3:3", "-:4"}), 1000);
    QCOMPARE(firstColumn(r.db(), "SELECT e.dossard || ':' || r.performancen FROM tResultat r JOIN "
                                 "tEngagement_Individuel e ON e.noengagement = r.noengagement ORDER BY r.place"),
             (QStringList{"1:2000", "2:1500", "3:3210"}));
}

void TestResultsPages::readTypedBeforeARefusalIsRead_data()
{
    QTest::addColumn<bool>("emptyRace"); // the refused read goes through the hidden box
    QTest::addColumn<QString>("first");  // the read refused
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<bool>("queued"); // the next read came before the first was read at all
    const QString deja("L'athlète participe déjà à cette course");
    QTest::newRow("into the grid") << false << "2" << deja << QStringList{"1:1", "2:2", "4:3"} << false;
    QTest::newRow("into the grid, both waiting") << false << "2" << deja << QStringList{"1:1", "2:2", "4:3"} << true;
    QTest::newRow("a creation refused")
        << false << "55"
        << "Il n'existe pas d'engagement avec ce numéro de dossard.\nVoulez-vous créer l'engagement ?"
        << QStringList{"1:1", "2:2", "4:3"} << false;
    for (const bool queued : {false, true})
        QTest::newRow(queued ? "through the hidden box, both waiting" : "through the hidden box")
            << true << "55"
            << "Il n'existe pas d'engagement avec ce numéro de dossard.\nVoulez-vous créer l'engagement ?"
            << QStringList{"4:1"} << queued;
}

// A read refused, the next read coming right after it, at a stretch, while
// its box opens or before the first read is even handled: the box takes none
// of the next read's keys and says nothing of them (they are the next
// finisher's, not something typed for the read refused); once it is
// answered, the next read gives its row. (The box took them, or its window
// blocked them, and the next finisher was lost.)
void TestResultsPages::readTypedBeforeARefusalIsRead()
{
    QFETCH(bool, emptyRace);
    QFETCH(QString, first);
    QFETCH(QString, box);
    QFETCH(QStringList, ranking);
    QFETCH(bool, queued);
    Run r;
    if (!emptyRace)
        r.enter(2);
    r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    QCOMPARE(r.ws().state().lecteurCbActivate, 1);
    r.ui.answer(Answer::No); // no entry made for the bib nobody entered
    // The box as the program shows it, the keys coming as typed.
    SaisieSousBoite saisie;
    taperSousLaPremiereBoite(r.ui, r.app->mainWindow(), saisie, queued ? QString() : QStringLiteral("*4*\n"));
    r.grid().setFocus();
    if (!emptyRace)
        r.grid().setCurrentCell(1, static_cast<int>(ColRes::dossard));
    if (queued)
        taperAuClavier(QStringLiteral("*") + first + QStringLiteral("*\n*4*\n"));
    else
        for (const QChar c : QStringLiteral("*") + first + QStringLiteral("*\n"))
            toucheA(c, saisie.temps += 30);
    QTRY_VERIFY(saisie.tapee);
    QCOMPARE(saisie.texte.trimmed(), box);
    QTRY_COMPARE(r.ranking(), ranking);
    QCOMPARE(r.ui.messages.size(), 1);
}

void TestResultsPages::enterOnTheTimeOfTheLastRow_data()
{
    QTest::addColumn<QStringList>("statuses"); // typed on bibs 2, 3... before the time, in the grid
    QTest::addColumn<QString>("typed");        // into the last finisher's time, empty for none
    QTest::addColumn<QStringList>("ranking");
    QTest::newRow("a time") << QStringList{} << "3000" << QStringList{"1:1", "2:2", "-:3"};
    QTest::newRow("DNF typed on the last row") << QStringList{} << "dnf" << QStringList{"1:1", "-:2", "2:9999991"};
    QTest::newRow("a DNF after it, a time typed")
        << QStringList{"DNF"} << "3000" << QStringList{"1:1", "-:2", "2:9999991"};
    QTest::newRow("a DNF and a DQ after it, nothing typed")
        << QStringList{"DNF", "DQ"} << "" << QStringList{"1:1", "-:2", "2:9999991", "3:9999992"};
}

// Enter on the time of the last finisher, its bib in, opens the next
// finisher's row on its bib, also when DNF, DQ, DNS or NM rows follow it
// at the end of the grid.
void TestResultsPages::enterOnTheTimeOfTheLastRow()
{
    QFETCH(QStringList, statuses);
    QFETCH(QString, typed);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(2 + static_cast<int>(statuses.size()) - (statuses.isEmpty() ? 0 : 1));
    // The first finisher timed: a later time is no time below it.
    r.db().exec("UPDATE tResultat SET performance = '20''00''''', performancen = 2000 WHERE place = 1");
    r.model()->reload();
    const auto taper = [&](int row, const QString &text, Qt::Key fin) {
        r.grid().setFocus();
        r.grid().setCurrentCell(row, static_cast<int>(ColRes::performance));
        if (text.isEmpty()) {
            QTest::keyClick(&r.grid(), fin);
            return;
        }
        QTest::keyClick(&r.grid(), text.at(0).toLatin1());
        QTest::keyClicks(r.grid().cellEditor(), text.mid(1));
        QTest::keyClick(r.grid().cellEditor(), fin);
    };
    const auto rangee = [&](int bib) {
        for (int row = 0; row < r.model()->rowCount(); ++row)
            if (r.model()->value(row, ColRes::dossard).toInt() == bib)
                return row;
        return -1;
    };
    for (int i = 0; i < statuses.size(); ++i) {
        taper(rangee(i + 2), statuses.at(i), Qt::Key_Tab);
        QVERIFY(r.grid().leaveRow());
    }
    taper(rangee(statuses.isEmpty() ? 2 : 1), typed, Qt::Key_Return);
    QCOMPARE(r.ranking(), ranking);
    QVERIFY(r.model()->value(r.grid().currentRow(), ColRes::dossard).isNull());
    QCOMPARE(r.grid().currentField(), QString("dossard"));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// The results node counts the rows the page shows: while this
// workstation's range is in force, only that range's.
void TestResultsPages::resultsNodeCountsTheRange_data()
{
    QTest::addColumn<bool>("active"); // the range switched on
    QTest::addColumn<QString>("node");
    QTest::newRow("range in force") << true << "Résultats individuels(2)";
    QTest::newRow("range switched off") << false << "Résultats individuels(3)";
}

void TestResultsPages::resultsNodeCountsTheRange()
{
    QFETCH(bool, active);
    QFETCH(QString, node);
    Run r;
    // Bibs 1 and 2 in range 1, bib 3 in range 2.
    r.db().exec("INSERT INTO tResultat (nocourse, noengagement, noplageresultat, placeplage) SELECT ?, noengagement, "
                "CASE WHEN dossard < 3 THEN 1 ELSE 2 END, dossard FROM tEngagement_Individuel WHERE dossard <= 3",
                {r.noCourse});
    r.db().exec("UPDATE tCompetition SET utilisationreseau = -1");
    r.ws().competition()->param().utilisationReseau = true;
    r.db().exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                "VALUES (?, ?, 1, 0)",
                {r.noCourse, r.ws().state().nomPoste()});
    r.ws().epreuve()->RefreshParamReseau();
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    QVERIFY(r.page->plageSaisie().isVisible());
    if (active)
        QTest::mouseClick(&r.page->plageSaisie(), Qt::LeftButton);
    QCOMPARE(r.page->plageSaisie().isChecked(), active);
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    QCOMPARE(r.compet()->item(r.resultsKey)->text(0), node);
    QCOMPARE(r.model()->rowCount(), active ? 2 : 3);
}

void TestResultsPages::resultRangeSwitch()
{
    Run r;
    QVERIFY(!r.page->plageSaisie().isVisible());
    // Network use, this workstation holding result range 1 of the race.
    r.db().exec("UPDATE tCompetition SET utilisationreseau = -1");
    r.ws().competition()->param().utilisationReseau = true;
    r.db().exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                "VALUES (?, ?, 1, 0)",
                {r.noCourse, r.ws().state().nomPoste()});
    r.ws().epreuve()->RefreshParamReseau();
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    // Held but switched off: typing is forbidden here.
    QVERIFY(r.page->plageSaisie().isVisible());
    QVERIFY(!r.page->plageSaisie().isChecked());
    QCOMPARE(r.page->libellePlage().text(), QString("saisie interdite"));
    QVERIFY(!r.page->bouton(BoutonRes::Nouveau).isEnabled());
    // Switched on: the finishers are typed within the range.
    QTest::mouseClick(&r.page->plageSaisie(), Qt::LeftButton);
    QVERIFY(r.page->plageSaisie().isChecked());
    QCOMPARE(r.page->libellePlage().text(), QString("saisie sur plage n°  1"));
    r.press(BoutonRes::Nouveau);
    r.type("3");
    QTRY_COMPARE(firstColumn(r.db(), "SELECT e.dossard || ':' || r.noplageresultat || ':' || r.placeplage FROM "
                                     "tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement"),
                 (QStringList{"3:1:1"}));
    // Switched off again: locked.
    QTest::mouseClick(&r.page->plageSaisie(), Qt::LeftButton);
    QVERIFY(!r.page->bouton(BoutonRes::Nouveau).isEnabled());
}

// This workstation's range taken over by another one while its open row
// waits: the bib typed there is refused, and the switch no longer shows the
// range in force (its label said "saisie sur plage n°  1" on).
void TestResultsPages::lostResultRange()
{
    Run r;
    r.db().exec("UPDATE tCompetition SET utilisationreseau = -1");
    r.ws().competition()->param().utilisationReseau = true;
    r.db().exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                "VALUES (?, ?, 1, 0)",
                {r.noCourse, r.ws().state().nomPoste()});
    r.ws().epreuve()->RefreshParamReseau();
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    QTest::mouseClick(&r.page->plageSaisie(), Qt::LeftButton);
    QCOMPARE(r.page->libellePlage().text(), QString("saisie sur plage n°  1"));
    r.press(BoutonRes::Nouveau);
    r.db().exec("UPDATE tGestionReseau SET poste = 'POSTE3'");
    r.type("3");
    QCOMPARE(r.ui.lastMessage().trimmed(),
             QString("Ce poste ne tient plus la plage de saisie : la saisie est refusée."));
    QVERIFY(!r.page->plageSaisie().isVisible());
    QVERIFY(!r.page->libellePlage().isVisible());
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tResultat WHERE noengagement IS NOT NULL").toInt(), 0);
}

void TestResultsPages::bibListFromTheResultsNode_data()
{
    QTest::addColumn<QByteArray>("lines"); // the list after its header lines
    QTest::addColumn<bool>("failing");     // the race's fifth place cannot be written
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<QString>("message"); // part of the last box; empty: none after the confirmation
    const QByteArray list("3\r\n55\r\n4\r\n");
    const QByteArray withReject("3\r\n55\r\n\t3200\r\n4\r\n");
    const QStringList kept{"1:1", "2:2", "3:3", "55:4", "4:5"};
    const QStringList untouched{"1:1", "2:2"};
    // A list ends with no end text, "Prêt" alone.
    QTest::newRow("bib not entered") << list << false << kept << "";
    QTest::newRow("failing row") << list << true << untouched << "place refusée";
    // A line without bib is logged; the list ends as usual with the others
    // placed, no count box to answer.
    QTest::newRow("rejected line") << withReject << false << kept << "";
}

// The event's entries grid and count show what the table holds, the given
// entry among them when there is one.
static void entriesFollowTheTable(Run &r, const QVariant &entry)
{
    events::cEpreuve *event = r.ws().epreuve();
    grid::GridModel *entries = event->engagements();
    QVERIFY(entries);
    const int count = r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt();
    QCOMPARE(entries->rowCount(), count);
    QCOMPARE(event->AthleteCount(), count);
    if (!entry.isNull())
        QVERIFY(entries->rowOfKey(entry) >= 0);
}

void TestResultsPages::bibListFromTheResultsNode()
{
    QFETCH(QByteArray, lines);
    QFETCH(bool, failing);
    QFETCH(QStringList, ranking);
    QFETCH(QString, message);
    Run r;
    r.enter(2);
    if (failing)
        r.db().exec("CREATE TRIGGER refus BEFORE INSERT ON tResultat WHEN NEW.place = 5 BEGIN "
                    "SELECT RAISE(ABORT, 'place refusée'); END");
    r.ui.messages.clear();
    r.offerFile("dossards.txt", "Dossard\r\ndossard\r\n" + lines);
    r.ui.answer(Answer::Yes); // the import's confirmation
    r.choose("mnuTvwResultatInd_sm11(0)");
    QVERIFY(r.ui.messages.first().text.startsWith("Ce traitement opère l'importation de dossards dans une course."));
    if (message.isEmpty())
        QCOMPARE(r.ui.messages.size(), 1);
    else
        QVERIFY2(r.ui.lastMessage().contains(message), qPrintable(r.ui.lastMessage()));
    QVERIFY(!r.ui.hasPendingAnswers());
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.model()->rowCount(), ranking.size());
    // Bib 55 had no entry: the event made one, kept only with the list; its
    // entries grid and count show what the table holds.
    const QVariant entry = r.db().scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 55");
    QCOMPARE(!entry.isNull(), ranking.size() == 5);
    entriesFollowTheTable(r, entry);
}

void TestResultsPages::bibRefusedAtTheCategoryLeavesNoEntry_data()
{
    QTest::addColumn<QByteArray>("lines"); // the list after its header lines
    QTest::addColumn<int>("bib");          // the bib the category question names
    QTest::addColumn<Answer>("answer");    // to that question
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<int>("entries"); // the event's entries afterwards (5 before)
    // Bib 55 has no entry: the bib alone has no category the race takes.
    QTest::newRow("unknown bib refused") << QByteArray("3\r\n55\r\n4\r\n") << 55 << Answer::No
                                         << QStringList{"1:1", "2:2", "3:3", "4:4"} << 5;
    QTest::newRow("unknown bib entered anyway")
        << QByteArray("3\r\n55\r\n4\r\n") << 55 << Answer::Yes << QStringList{"1:1", "2:2", "3:3", "55:4", "4:5"} << 6;
    // Bib 5's athlete is a cadet: refused, his entry stays as it was.
    QTest::newRow("entered cadet refused")
        << QByteArray("3\r\n5\r\n4\r\n") << 5 << Answer::No << QStringList{"1:1", "2:2", "3:3", "4:4"} << 5;
}

// A bib list on a race for seniors that checks the categories: a bib refused
// at the category question gets no row, and no entry is left in the event
// for it; one entered anyway gets both.
void TestResultsPages::bibRefusedAtTheCategoryLeavesNoEntry()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, bib);
    QFETCH(Answer, answer);
    QFETCH(QStringList, ranking);
    QFETCH(int, entries);
    Run r;
    r.db().exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
                {QString("SE") + QChar(5), r.noCourse});
    r.db().exec("UPDATE tAthlete SET categorie = 'CA' WHERE nom = 'COUREUR5'");
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.enter(2);
    r.ui.messages.clear();
    r.offerFile("dossards.txt", "Dossard\r\ndossard\r\n" + lines);
    r.ui.answer(Answer::Yes); // the import's confirmation
    r.ui.answer(answer);
    r.choose("mnuTvwResultatInd_sm11(0)");
    QVERIFY(!r.ui.hasPendingAnswers());
    const QString question =
        QString("La catégorie de l'athlète n'est pas autorisée\r\n(Dossard %1)\r\nVoulez-vous engager l'athlète ?")
            .arg(bib);
    QCOMPARE(r.ui.messageTexts().count(question), 1);
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.model()->rowCount(), ranking.size());
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), entries);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = ?", {bib}).toInt(),
             bib == 5 || answer == Answer::Yes ? 1 : 0);
    entriesFollowTheTable(r, {});
}

// A bib list whose bib is already placed: the message names the bib on its
// own line; the pace's status text shows while the rows are written, "Prêt"
// once it is over.
void TestResultsPages::bibListTellsAPlacedBib()
{
    Run r;
    r.enter(2);
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    r.offerFile("dossards.txt", "Dossard\r\ndossard\r\n1\r\n3\r\n");
    r.ui.answer(Answer::Yes); // the import's confirmation
    r.choose("mnuTvwResultatInd_sm11(0)");
    QVERIFY2(r.ui.messageTexts().contains("L'athlète participe déjà à cette course\r\n (Dossard 1)"),
             qPrintable(r.ui.messageTexts().join(" | ")));
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:3"}));
    QStringList operation;
    for (const auto &[pane, text] : std::as_const(r.ui.statusTexts))
        if (pane == "Operation")
            operation << text;
    const QString allure = "Mise à jour de l'allure  Veuillez patienter ...";
    QCOMPARE(operation.value(0), allure);
    QVERIFY2(operation.lastIndexOf(allure) >
                 operation.indexOf("Importation des données du chronomètre en cours.  Veuillez patienter ..."),
             qPrintable(operation.join(" | ")));
    QCOMPARE(operation.last(), QString("Prêt"));
}

void TestResultsPages::timeListFromTheResultsNode_data()
{
    QTest::addColumn<Answer>("missing"); // the answer about bib 40, not in the race
    QTest::addColumn<bool>("failing");   // the inserted bib's row cannot be written
    QTest::addColumn<QStringList>("ranking");
    QTest::newRow("inserted") << Answer::Yes << false
                              << QStringList{"1:1:31'00''", "40:2:31'05''", "2:3:31'10''", "3:4:"};
    QTest::newRow("ignored") << Answer::No << false << QStringList{"1:1:31'00''", "2:2:31'05''", "3:3:31'10''"};
    QTest::newRow("stopped") << Answer::Cancel << false << QStringList{"1:1:31'00''", "2:2:", "3:3:"};
    QTest::newRow("inserted, failing") << Answer::Yes << true << QStringList{"1:1:", "2:2:", "3:3:"};
}

void TestResultsPages::timeListFromTheResultsNode()
{
    QFETCH(Answer, missing);
    QFETCH(bool, failing);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(3);
    if (failing)
        r.db().exec("CREATE TRIGGER refus BEFORE INSERT ON tResultat WHEN NEW.place = 2 BEGIN "
                    "SELECT RAISE(ABORT, 'place refusée'); END");
    r.offerFile("temps.txt", "Dossard\tTemps\r\ndossard\tperformancen\r\n1\t3100\r\n40\t3105\r\n\t3110\r\n");
    r.ui.answer(Answer::Yes); // the import's confirmation
    r.ui.answer(missing);
    r.choose("mnuTvwResultatInd_sm11(1)");
    QVERIFY(r.ui.messages.first().text.startsWith(
        "Ce traitement opère l'importation et la mise à jour des temps dans une course."));
    QVERIFY(r.ui.messages[1].text.startsWith("Le dossard 40 n'a pas été trouvé dans la course."));
    QCOMPARE(firstColumn(r.db(), "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || r.place || ':' || "
                                 "COALESCE(r.performance, '') FROM tResultat r LEFT JOIN tEngagement_Individuel e "
                                 "ON e.noengagement = r.noengagement ORDER BY r.place"),
             ranking);
    // The page shows the race as the import left it.
    QCOMPARE(r.model()->rowCount(), ranking.size());
    // A list shows no end text; a failed one shows its error last.
    const bool success = std::ranges::any_of(
        r.ui.messages, [](const auto &m) { return m.text == "Importation des temps terminée avec succès."; });
    QVERIFY(!success);
    if (failing)
        QVERIFY2(r.ui.lastMessage().contains("place refusée"), qPrintable(r.ui.lastMessage()));
    else
        QVERIFY2(r.ui.lastMessage().startsWith("Le dossard 40 n'a pas été trouvé"), qPrintable(r.ui.lastMessage()));
    // Bib 40, inserted, was entered by the event: its entries grid lists it;
    // a failed list takes the entry back, and the grid follows.
    const QVariant entry = r.db().scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 40");
    QCOMPARE(!entry.isNull(), missing == Answer::Yes && !failing);
    if (missing != Answer::Yes)
        return;
    entriesFollowTheTable(r, entry);
}

// A time of the list that is not digits alone (a negative one) is written
// nowhere, where it would rank first: its row keeps its time, the next time
// goes to the next row, and the line is told in the log with its number.
void TestResultsPages::refusedTimeOfAListWritesNothing()
{
    Run r;
    r.enter(3);
    r.offerFile("temps.txt", "Dossard\tTemps\r\ndossard\tperformancen\r\n1\t3100\r\n\t-500\r\n\t3110\r\n");
    r.ui.answer(Answer::Yes); // the import's confirmation
    r.choose("mnuTvwResultatInd_sm11(1)");
    QCOMPARE(firstColumn(r.db(), "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || r.place || ':' || "
                                 "COALESCE(r.performance, '') || ':' || COALESCE(CAST(r.performancen AS TEXT), '') "
                                 "FROM tResultat r LEFT JOIN tEngagement_Individuel e "
                                 "ON e.noengagement = r.noengagement ORDER BY r.place"),
             (QStringList{"1:1:31'00'':3100", "2:2::99999999", "3:3:31'10'':3110"}));
    QFile log(r.install.path("prog/ErrImport.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringDecoder cp1252("windows-1252");
    const QString lu = cp1252(log.readAll());
    QVERIFY2(lu.contains("ligne 4\r\n     « -500 » n'est pas un nombre (colonne « performancen »)"), qPrintable(lu));
}

// While the print dialog is shown, the page behind it takes no key, even
// once the main window is made active (a click on it): "77" typed then
// opened a bib cell's editor. "Annuler" gives the page back.
void TestResultsPages::pageOutOfReachWhileThePrintDialogIsShown()
{
    Run r;
    r.enter(2);
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::dossard));
    r.press(BoutonRes::Imprimer);
    printing::DialogueImpression *dialogue = r.app->fenetresImpression()->dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QVERIFY(!r.grid().isEnabled());
    QVERIFY(QTest::qWaitForWindowActive(dialogue));
    r.app->mainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.app->mainWindow()));
    // The window system tells the main window once its child is active
    // again, as a click on the page does.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&r.app->mainWindow(), &activation);
    QVERIFY(dialogue->isVisible());
    QVERIFY(!r.grid().isEnabled());
    QTest::keyClicks(&r.grid(), "77");
    QVERIFY(!r.grid().cellEditor());
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(2)"), Qt::LeftButton);
    QVERIFY(!dialogue->isVisible());
    QVERIFY(r.grid().isEnabled());
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2"}));
}

void TestResultsPages::bibTypedOnTheGrid_data()
{
    QTest::addColumn<QString>("bib");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("message"); // the start of the first box shown, empty for none
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("onTheBib");   // the cursor stays on the bib to correct it
    QTest::addColumn<QString>("ensuite"); // the start of the box after it, empty for none
    const QString creation(
        "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?");
    QTest::newRow("entered") << "3" << Answer::Yes << QString() << QStringList{"1:1", "2:2", "3:3"} << 5 << false
                             << QString();
    QTest::newRow("not entered, created")
        << "55" << Answer::Yes << creation << QStringList{"1:1", "2:2", "55:3"} << 6 << false << QString();
    QTest::newRow("not entered, left") << "55" << Answer::No << creation << QStringList{"1:1", "2:2", "-:3"} << 5
                                       << true << QString();
    QTest::newRow("no digits") << "x" << Answer::No << creation << QStringList{"1:1", "2:2", "-:3"} << 5 << true
                               << QString();
    // A number beyond a bib's range is no bib 0 to make an entry of.
    const QString depassement(
        "L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6\r\n Source : Quorel Pedral\r\n");
    for (const char *grand : {"99999999999", "2147483648"})
        QTest::newRow(qPrintable(QString("beyond a bib's range: ") + grand))
            << grand << Answer::Yes << depassement << QStringList{"1:1", "2:2", "-:3"} << 5 << true << QString();
    // A bib is its digits alone: "A4" is no bib 4, and no entry is made of
    // it, even answered Yes (which says so); read by its leading number,
    // "4b" was bib 4, "1e3" made an entry of bib 1000 and "-5" one of bib -5.
    QTest::newRow("letter first") << "A4" << Answer::No << creation << QStringList{"1:1", "2:2", "-:3"} << 5 << true
                                  << QString();
    for (const char *texte : {"A4", "4b", "1e3", "1e12", "-5", "-99999999999", "12.0", "0x1A", "1 2", "+4"})
        QTest::newRow(qPrintable(QString("no bib, Yes: ") + texte))
            << texte << Answer::Yes << creation << QStringList{"1:1", "2:2", "-:3"} << 5 << true
            << "Format de dossard non valide (format numérique)";
    QTest::newRow("blanks around") << " 4 " << Answer::Yes << QString() << QStringList{"1:1", "2:2", "4:3"} << 5
                                   << false << QString();
    QTest::newRow("blanks around, created")
        << " 55 " << Answer::Yes << creation << QStringList{"1:1", "2:2", "55:3"} << 6 << false << QString();
    QTest::newRow("already placed") << "1" << Answer::Yes << "L'athlète participe déjà à cette course"
                                    << QStringList{"1:1", "2:2", "-:3"} << 5 << true << QString();
}

void TestResultsPages::bibTypedOnTheGrid()
{
    QFETCH(QString, bib);
    QFETCH(Answer, answer);
    QFETCH(QString, message);
    QFETCH(QStringList, ranking);
    QFETCH(int, entries);
    QFETCH(bool, onTheBib);
    QFETCH(QString, ensuite);
    Run r;
    // The entries counted as the tree shows them once their node is seen.
    const QString engagements = r.ws().epreuve()->KeyEngagement();
    r.click(engagements);
    QCOMPARE(r.compet()->item(engagements)->text(0), QString("Engagement (5)"));
    r.click(r.resultsKey);
    r.page = qobject_cast<workspace::PageResultatsInd *>(r.compet()->currentPage());
    QVERIFY(r.page);
    r.enter(2);
    r.press(BoutonRes::Nouveau);
    r.ui.messages.clear();
    r.ui.answer(answer);
    r.type(bib);
    // The bib is handled once its cell's edit has closed.
    QTRY_COMPARE(r.ui.messages.size(), (message.isEmpty() ? 0 : 1) + (ensuite.isEmpty() ? 0 : 1));
    QTRY_COMPARE(r.ranking(), ranking);
    if (!message.isEmpty())
        QVERIFY2(r.ui.messages.first().text.startsWith(message), qPrintable(r.ui.messages.first().text));
    if (!ensuite.isEmpty())
        QVERIFY2(r.ui.lastMessage().startsWith(ensuite), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), entries);
    // The entries node counts the entry made.
    QCOMPARE(r.compet()->item(engagements)->text(0), QString("Engagement (%1)").arg(entries));
    // The row stays current and shows what the table holds; the cursor goes
    // on to the time, or stays on a bib that was not taken.
    QCOMPARE(r.grid().currentRow(), 2);
    QCOMPARE(r.model()->value(2, ColRes::dossard).toString(), ranking.last().section(':', 0, 0).replace("-", ""));
    QCOMPARE(r.grid().currentColumn(), static_cast<int>(onTheBib ? ColRes::dossard : ColRes::performance));
    if (entries == 6) {
        // Not hors-concours, as an imported entry.
        QCOMPARE(r.hc(55).isNull() ? QString("Null") : r.hc(55).toString(), QString("0"));
        // Made by the event itself: its entries grid lists the new entry.
        grid::GridModel *list = r.ws().epreuve()->engagements();
        QVERIFY(list);
        QVERIFY(list->rowOfKey(r.db().scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 55")) >=
                0);
    }
}

// Bib 0 is a bib as any other: the entry that wears it is found, so that
// typed twice, or given twice by a bib list, it makes one entry, and the
// second is the runner already placed. (Never looked up, each typing made
// another entry of bib 0, each placed.)
void TestResultsPages::bibZeroMakesOneEntry_data()
{
    QTest::addColumn<QStringList>("typed"); // on new rows, each answered Yes; empty for the list
    QTest::addColumn<bool>("entered");      // an entry of bib 0 was made on the entry list first
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("ranking");
    const QString creation(
        "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?");
    const QString deja("L'athlète participe déjà à cette course");
    for (const char *encore : {"0", "00", " 0 "})
        QTest::newRow(qPrintable(QString("typed 0, then '%1'").arg(encore)))
            << QStringList{"0", encore} << false << QStringList{creation, deja + "\r\n"}
            << QStringList{"1:1", "2:2", "0:3", "-:4"};
    QTest::newRow("typed over an entry of bib 0")
        << QStringList{"0"} << true << QStringList() << QStringList{"1:1", "2:2", "0:3"};
    QTest::newRow("a bib list giving 0 twice")
        << QStringList() << false << QStringList{deja + "\r\n (Dossard 0)"} << QStringList{"1:1", "2:2", "0:3"};
    QTest::newRow("a bib list giving 0 twice over an entry of bib 0")
        << QStringList() << true << QStringList{deja + "\r\n (Dossard 0)"} << QStringList{"1:1", "2:2", "0:3"};
}

void TestResultsPages::bibZeroMakesOneEntry()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, entered);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(2);
    if (entered)
        r.db().exec("UPDATE tEngagement_Individuel SET dossard = 0 WHERE dossard = 5");
    r.ui.messages.clear();
    if (typed.isEmpty()) {
        r.offerFile("dossards.txt", "Dossard\r\ndossard\r\n0\r\n0\r\n");
        r.ui.answer(Answer::Yes); // the import's confirmation
        r.choose("mnuTvwResultatInd_sm11(0)");
        r.ui.messages.removeFirst();
    }
    for (const QString &bib : typed) {
        r.press(BoutonRes::Nouveau);
        r.ui.answer(Answer::Yes);
        const qsizetype avant = r.ui.messages.size();
        r.type(bib);
        QTRY_VERIFY(r.ui.messages.size() > avant || r.model()->value(r.grid().currentRow(), ColRes::dossard) == 0);
    }
    QTRY_COMPARE(r.ranking(), ranking);
    QCOMPARE(r.ui.messageTexts(), boxes);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 0").toInt(), 1);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), entered ? 5 : 6);
}

// Two workstations on one race both see its open row; the other one types
// its bib there first. The bib typed here afterwards, known or to be made,
// is refused and told: the other's finisher keeps the row.
void TestResultsPages::bibTypedOnARowAnotherWorkstationFilled_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ranking");
    QTest::newRow("a bib with its entry") << "3" << QStringList{"1:1", "2:2"};
    QTest::newRow("a bib whose entry is made") << "9" << QStringList{"1:1", "2:2"};
}

void TestResultsPages::bibTypedOnARowAnotherWorkstationFilled()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(1);
    r.press(BoutonRes::Nouveau);
    const qint64 ouverte = r.model()->value(r.grid().currentRow(), ColRes::noresultat).toLongLong();
    r.db().exec("UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel WHERE "
                "dossard = 2), place = 2 WHERE noresultat = ?",
                {ouverte});
    r.ui.messages.clear();
    if (typed == "9")
        r.ui.answer(Answer::Yes); // the entry of bib 9 made
    r.type(typed);
    const QString dit = QString("Cette ligne vient d'être saisie sur un autre poste : le dossard %1 n'y a pas été "
                                "enregistré.")
                            .arg(typed);
    QTRY_VERIFY(r.ui.messageTexts().join('|').contains(dit));
    QCOMPARE(r.ranking(), ranking);
    QVERIFY(r.db().scalar("SELECT performance FROM tResultat WHERE noresultat = ?", {ouverte}).isNull());
    QCOMPARE(r.model()->value(r.grid().currentRow(), ColRes::dossard).toInt(), 2);
}

// Another workstation writes on a result row this one shows (its own
// connection on the base), then this one types on that row and leaves it.
// The row is written only while it holds what this one read: otherwise
// nothing of it is written, the other's values stay, the row is shown as it
// stands and the collision is told once (the next key says nothing more).
void TestResultsPages::rowAnotherWorkstationChangedMeanwhile_data()
{
    QTest::addColumn<QString>("other");    // the other workstation's statement on the row (?: its key)
    QTest::addColumn<QString>("action");   // what is done here on that row
    QTest::addColumn<QString>("told");     // the start of the one box
    QTest::addColumn<QStringList>("rows"); // "bib:performance" of the race's rows afterwards, by noresultat
    const QString modifiee("Cette ligne a été modifiée sur un autre poste");
    const QString supprimee("Cette ligne a été supprimée sur un autre poste");
    const QString premier("1:01'00''");
    // The open row both saw: the other types bib 3 and 10'00'' there first.
    const QString autreDossard3("UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel "
                                "WHERE dossard = 3), performance = '10''00''''', performancen = 1000 WHERE noresultat "
                                "= ?");
    const QStringList ouverte{premier, "2:02'00''", "3:10'00''"};
    QTest::newRow("a time on the open row") << autreDossard3 << "perf 1200" << modifiee << ouverte;
    QTest::newRow("a place on the open row") << autreDossard3 << "place 4" << modifiee << ouverte;
    // Bib 2's row given bib 4 there: what is typed here for bib 2 is not
    // bib 4's.
    const QString autreDossard4("UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel "
                                "WHERE dossard = 4) WHERE noresultat = ?");
    const QStringList relie{premier, "4:02'00''"};
    QTest::newRow("a time on a row given another bib") << autreDossard4 << "perf 2500" << modifiee << relie;
    QTest::newRow("a first name on a row given another bib") << autreDossard4 << "prenom Paul" << modifiee << relie;
    QTest::newRow("Delete on the bib of a row given another bib") << autreDossard4 << "delete" << modifiee << relie;
    QTest::newRow("the hors-concours flag of a row given another bib") << autreDossard4 << "hc" << modifiee << relie;
    QTest::newRow("a bib on a row given another bib") << autreDossard4 << "bib 5"
                                                      << "Cette ligne vient d'être saisie sur un autre poste" << relie;
    // The same time cell corrected on both: the other's is kept, told.
    QTest::newRow("the same time corrected on both")
        << "UPDATE tResultat SET performance = '18''21''''', performancen = 1821 WHERE noresultat = ?"
        << "perf 1822" << modifiee << QStringList{premier, "2:18'21''"};
    // Another cell of the row: both kept, nothing told (Enter on the last
    // row's time opens the next one).
    QTest::newRow("another cell of the row") << "UPDATE tResultat SET qualif = 'q' WHERE noresultat = ?"
                                             << "perf 1822"
                                             << "" << QStringList{premier, "2:18'22''", "-:"};
    // The row deleted there.
    const QString supprime("DELETE FROM tResultat WHERE noresultat = ?");
    QTest::newRow("a time on a deleted row") << supprime << "perf 1200" << supprimee << QStringList{premier};
    QTest::newRow("a bib on a deleted row") << supprime << "bib 5" << supprimee << QStringList{premier};
}

void TestResultsPages::rowAnotherWorkstationChangedMeanwhile()
{
    QFETCH(QString, other);
    QFETCH(QString, action);
    QFETCH(QString, told);
    QFETCH(QStringList, rows);
    Run r;
    r.enter(2);
    // Times that a time typed after them follows.
    r.db().exec("UPDATE tResultat SET performance = '0' || place || '''00''''', performancen = place * 100");
    r.press(BoutonRes::Nouveau);
    // The open row that "Nouveau" made, or bib 2's row (the open row gone).
    const bool ouverte = other.contains("dossard = 3");
    const qint64 cible = r.db()
                             .scalar(ouverte ? "SELECT max(noresultat) FROM tResultat"
                                             : "SELECT noresultat FROM tResultat r JOIN tEngagement_Individuel e ON "
                                               "e.noengagement = r.noengagement WHERE e.dossard = 2")
                             .toLongLong();
    if (!ouverte)
        r.db().exec("DELETE FROM tResultat WHERE noresultat > ?", {cible});
    r.ws().NodeClick(r.resultsKey);
    const int row = r.model()->rowOfKey(cible);
    QVERIFY(row >= 0);
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::dossard));
    {
        Database poste;
        poste.open(r.db().path());
        poste.exec(other, {cible});
    }
    r.ui.messages.clear();
    const QString valeur = action.section(' ', 1);
    if (action.startsWith("perf"))
        r.typeAt(ColRes::performance, valeur);
    else if (action.startsWith("place"))
        r.typeAt(ColRes::place, valeur);
    else if (action.startsWith("prenom"))
        r.typeAt(ColRes::prenom, valeur);
    else if (action.startsWith("bib"))
        r.type(valeur);
    else if (action == "delete")
        QTest::keyClick(&r.grid(), Qt::Key_Delete);
    else if (action == "hc") {
        r.grid().setCurrentCell(row, static_cast<int>(ColRes::hc));
        QTest::keyClick(&r.grid(), Qt::Key_O);
    }
    const auto lignes = [&r] {
        return firstColumn(r.db(),
                           "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || COALESCE(r.performance, '') FROM "
                           "tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE "
                           "r.nocourse = ? ORDER BY r.noresultat",
                           {r.noCourse});
    };
    // A bib is taken once its cell has closed.
    if (action.startsWith("bib"))
        QTRY_VERIFY2(!r.ui.messages.isEmpty(), qPrintable(lignes().join(' ')));
    // The row left (the tree), then left the other ways: told once.
    const QString race = r.ws().state().tree().parentKey(r.resultsKey);
    r.click(race);
    r.click(r.resultsKey);
    r.grid().setFocus();
    QTest::keyClick(&r.grid(), Qt::Key_Down);
    QTest::keyClick(&r.grid(), Qt::Key_Up);
    r.click(race);
    QVERIFY2(r.ui.messages.size() == (told.isEmpty() ? 0 : 1), qPrintable(r.ui.messageTexts().join("\n----\n")));
    if (!told.isEmpty())
        QVERIFY2(r.ui.lastMessage().startsWith(told), qPrintable(r.ui.lastMessage()));
    QCOMPARE(lignes(), rows);
    // Nobody's first name, flag or entry changed here.
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete WHERE prenom = 'Paul'").toInt(), 0);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel WHERE hc <> 0").toInt(), 0);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 5);
}

// Another workstation holds a long write (an import) while a bib is typed:
// the status bar says the base is busy while the program waits, the
// failure is told in French without the engine's statement, and the bib
// stays in its cell; typed again once the file is free, it is taken.
void TestResultsPages::bibTypedWhileAnotherWorkstationWrites_data()
{
    QTest::addColumn<HeldFile::Hold>("hold");
    QTest::newRow("a write under way") << HeldFile::Hold::Write;
    QTest::newRow("the file locked whole") << HeldFile::Hold::File;
}

void TestResultsPages::bibTypedWhileAnotherWorkstationWrites()
{
    QFETCH(HeldFile::Hold, hold);
    Run r;
    r.enter(2);
    r.press(BoutonRes::Nouveau);
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    // The program's own wait for the file runs out at once: its steps go
    // through the scripted port, which never sleeps.
    auto autre = std::make_unique<HeldFile>(r.db().path(), hold);
    QVERIFY(autre->held());
    r.type("3");
    QTRY_COMPARE(r.ui.messages.size(), 1);
    QCOMPARE(
        r.ui.lastMessage(),
        QString("La base de données est occupée par un autre poste : le dossard 3 n'a pas pu être enregistré.\r\nIl "
                "reste dans sa case : tapez-le de nouveau dans quelques instants."));
    // Said while the bib waited, no longer once the wait is over.
    const QString occupee("Base de données occupée par un autre poste  Veuillez patienter ...");
    QVERIFY(r.ui.statusTexts.contains(qMakePair(QString("Operation"), occupee)));
    QCOMPARE(r.ui.operationStatusAtBox.last(), QString("Prêt"));
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
    QVERIFY(r.ui.pointer == Pointer::Default);
    autre.reset();
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "-:3"}));
    // The bib typed is still there, the cursor on it.
    QCOMPARE(r.grid().currentRow(), 2);
    QCOMPARE(r.grid().currentColumn(), static_cast<int>(ColRes::dossard));
    QCOMPARE(r.model()->value(2, ColRes::dossard).toString(), QString("3"));
    r.ui.statusTexts.clear();
    r.type("3");
    QTRY_COMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:3"}));
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(r.grid().currentColumn(), static_cast<int>(ColRes::performance));
    // The file free, nothing is said of it.
    for (const auto &[pane, text] : std::as_const(r.ui.statusTexts))
        QVERIFY2(text != occupee, qPrintable(text));
}

// "Nouveau" while another workstation holds a long write: the wait is said,
// the failure told in French without the engine's statement, no row made;
// the file free, the row is made.
void TestResultsPages::newRowWhileAnotherWorkstationWrites()
{
    Run r;
    r.enter(2);
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    auto autre = std::make_unique<HeldFile>(r.db().path(), HeldFile::Hold::Write);
    QVERIFY(autre->held());
    r.press(BoutonRes::Nouveau);
    QCOMPARE(r.ui.messageTexts(),
             QStringList{QString(
                 "La base de données est occupée par un autre poste : rien n'a été enregistré. Recommencez dans "
                 "quelques instants.")});
    QVERIFY(r.ui.statusTexts.contains(qMakePair(
        QString("Operation"), QString("Base de données occupée par un autre poste  Veuillez patienter ..."))));
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
    autre.reset();
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2"}));
    r.press(BoutonRes::Nouveau);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "-:3"}));
    QCOMPARE(r.ui.messages.size(), 1);
}

// Two workstations typing one race on a shared base without ranges: each "Nouveau" gives its
// own row. The empty row another workstation opened is the one its user is
// typing into: never handed here (both users typed into one row, the second
// refused), nor deleted by a read refused here. This workstation's own empty
// row is still taken again.
void TestResultsPages::newRowOnTwoWorkstations()
{
    Run r;
    r.enter(2);
    r.db().exec("UPDATE tCompetition SET utilisationreseau = -1");
    r.ws().competition()->param().utilisationReseau = true;
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    Database poste;
    poste.open(r.db().path());
    const auto bib = [&r](qint64 no) {
        return r.db().scalar("SELECT e.dossard FROM tResultat r LEFT JOIN tEngagement_Individuel e ON "
                             "e.noengagement = r.noengagement WHERE r.noresultat = ?",
                             {no});
    };
    const auto count = [&r] { return r.db().scalar("SELECT count(*) FROM tResultat").toInt(); };
    // The other workstation presses "Nouveau" first, then this one.
    const qint64 deB = rules::LigneSuivante(poste, rules::chargerContexte(poste, r.noCourse), {});
    r.press(BoutonRes::Nouveau);
    const qint64 deA = r.model()->value(r.grid().currentRow(), ColRes::noresultat).toLongLong();
    QVERIFY(deA != deB);
    QCOMPARE(count(), 4);
    // Pressed again here: this workstation's own empty row, no other.
    r.press(BoutonRes::Nouveau);
    QCOMPARE(r.model()->value(r.grid().currentRow(), ColRes::noresultat).toLongLong(), deA);
    QCOMPARE(count(), 4);
    // Each types its bib on its row: both kept, nothing told.
    poste.exec("UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel WHERE "
               "dossard = 4) WHERE noresultat = ?",
               {deB});
    r.ui.messages.clear();
    r.type("3");
    QTRY_COMPARE(bib(deA).toInt(), 3);
    QCOMPARE(bib(deB).toInt(), 4);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(" | ")));
    // The other opens a row; a read refused here leaves it.
    const qint64 ouverteB = rules::LigneSuivante(poste, rules::chargerContexte(poste, r.noCourse), {});
    r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    r.grid().setFocus();
    r.ui.messages.clear();
    r.type("*1*");
    QTRY_VERIFY(!r.ui.messages.isEmpty());
    QVERIFY(r.db().scalar("SELECT 1 FROM tResultat WHERE noresultat = ?", {ouverteB}).isValid());
    QCOMPARE(count(), 5);
}

// A time typed, its row left while another workstation holds a long write:
// the wait is said, the failure told in French without the engine's
// statement, and the row keeps what was typed, the cursor on it; left again
// once the file is free, it is written.
void TestResultsPages::timeTypedWhileAnotherWorkstationWrites_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("another row clicked") << "row";
    QTest::newRow("Enter on the last time") << "enter";
    QTest::newRow("another node of the tree") << "tree";
}

void TestResultsPages::timeTypedWhileAnotherWorkstationWrites()
{
    QFETCH(QString, way);
    Run r;
    r.enter(2);
    const QString race = r.ws().state().tree().parentKey(r.resultsKey);
    const int performance = static_cast<int>(ColRes::performance);
    // The winner's time first, so that the time typed follows it.
    r.grid().setCurrentCell(0, performance);
    r.typeAt(ColRes::performance, "3000");
    r.grid().setCurrentIndex(r.model()->index(1, performance));
    QVERIFY(!r.model()->hasPending());
    QTest::keyClick(&r.grid(), '3');
    QVERIFY(r.grid().cellEditor());
    QTest::keyClicks(r.grid().cellEditor(), "100");
    const auto leave = [&] {
        if (way == "row") {
            const QRect cell = r.grid().visualRect(r.model()->index(0, performance));
            QTest::mouseClick(r.grid().viewport(), Qt::LeftButton, {}, cell.center());
        } else if (way == "enter") {
            QTest::keyClick(r.grid().cellEditor(), Qt::Key_Return);
        } else {
            r.click(race);
        }
    };
    const auto written = [&r] { return r.db().scalar("SELECT performancen FROM tResultat WHERE place = 2").toInt(); };
    const int avant = written();
    QVERIFY(avant != 3100);
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    // The program's own wait for the file runs out at once: its steps go
    // through the scripted port, which never sleeps.
    auto autre = std::make_unique<HeldFile>(r.db().path(), HeldFile::Hold::Write);
    QVERIFY(autre->held());
    leave();
    QCOMPARE(r.ui.messageTexts(),
             QStringList{QString(
                 "La base de données est occupée par un autre poste : la ligne n'a pas pu être enregistrée.\r\nCe "
                 "qui a été tapé reste dans la ligne : quittez-la de nouveau dans quelques instants pour "
                 "l'enregistrer.")});
    const QString occupee("Base de données occupée par un autre poste  Veuillez patienter ...");
    QVERIFY(r.ui.statusTexts.contains(qMakePair(QString("Operation"), occupee)));
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
    QVERIFY(r.ui.pointer == Pointer::Default);
    autre.reset();
    // Nothing written, nothing lost: the row keeps the time, the cursor on
    // it, the page and the rows as they were.
    QCOMPARE(written(), avant);
    QCOMPARE(r.ws().state().tree().selected(), r.resultsKey);
    QCOMPARE(r.model()->rowCount(), 2);
    QVERIFY(r.model()->hasPending());
    QCOMPARE(r.model()->pendingRow(), 1);
    QCOMPARE(r.grid().currentRow(), 1);
    QCOMPARE(r.model()->value(1, ColRes::performance).toString(), QString("31'00''"));
    // Left again, the file free: written, nothing more said.
    r.ui.statusTexts.clear();
    if (way == "enter") {
        r.grid().setFocus();
        QTest::keyClick(&r.grid(), Qt::Key_Return);
    } else {
        leave();
    }
    QCOMPARE(written(), 3100);
    QCOMPARE(r.ui.messages.size(), 1);
    for (const auto &[pane, text] : std::as_const(r.ui.statusTexts))
        QVERIFY2(text != occupee, qPrintable(text));
}

// The entries list leaves its rows as the results grid does: the wait
// said, the failure in French, the text typed kept in its row.
void TestResultsPages::entryTypedWhileAnotherWorkstationWrites()
{
    Run r;
    r.enter(2);
    r.click(r.ws().epreuve()->KeyEngagement());
    auto *list = qobject_cast<workspace::EntryListPage *>(r.compet()->currentPage());
    QVERIFY(list);
    grid::ui::GridView *view = list->grid();
    grid::GridModel *m = view->gridModel();
    QVERIFY(m->rowCount() >= 2);
    const int commentaire = m->column("commentaire");
    view->setFocus();
    view->setCurrentCell(0, commentaire);
    const QVariant dossard = m->value(0, "dossard");
    QTest::keyClick(view, 'R');
    QVERIFY(view->cellEditor());
    QTest::keyClicks(view->cellEditor(), "etard");
    const auto comment = [&r, &dossard] {
        return r.db()
            .scalar("SELECT COALESCE(commentaire, '') FROM tEngagement_Individuel WHERE dossard = ?", {dossard})
            .toString();
    };
    const auto otherRow = [view, m, commentaire] {
        const QRect cell = view->visualRect(m->index(1, commentaire));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    };
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    auto autre = std::make_unique<HeldFile>(r.db().path(), HeldFile::Hold::Write);
    QVERIFY(autre->held());
    otherRow();
    QCOMPARE(r.ui.messageTexts(),
             QStringList{QString(
                 "La base de données est occupée par un autre poste : la ligne n'a pas pu être enregistrée.\r\nCe "
                 "qui a été tapé reste dans la ligne : quittez-la de nouveau dans quelques instants pour "
                 "l'enregistrer.")});
    QVERIFY(r.ui.statusTexts.contains(qMakePair(
        QString("Operation"), QString("Base de données occupée par un autre poste  Veuillez patienter ..."))));
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
    autre.reset();
    QCOMPARE(comment(), QString());
    QCOMPARE(view->currentRow(), 0);
    QCOMPARE(m->pendingRow(), 0);
    QCOMPARE(m->value(0, commentaire).toString(), QString("Retard"));
    otherRow();
    QCOMPARE(comment(), QString("Retard"));
    QCOMPARE(view->currentRow(), 1);
    QCOMPARE(r.ui.messages.size(), 1);
}

void TestResultsPages::horsConcoursKeysOnTheResults()
{
    Run r;
    r.enter(3);
    r.grid().setFocus();
    const int hcColumn = static_cast<int>(ColRes::hc);
    r.grid().setCurrentCell(1, hcColumn);
    // Ctrl+O, as O: bib 2 runs hors concours; the next finisher shares its
    // place, and the cursor stays on its flag.
    QTest::keyClick(&r.grid(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(r.hc(2).toInt(), -1);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:2"}));
    QCOMPARE(r.model()->value(r.grid().currentRow(), ColRes::dossard).toInt(), 2);
    QCOMPARE(r.grid().currentColumn(), hcColumn);
    QCOMPARE(r.model()->value(r.grid().currentRow(), ColRes::hc).toInt(), -1);
    // Ctrl+N on the flag adds a row and leaves the flag alone.
    QTest::keyClick(&r.grid(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.hc(2).toInt(), -1);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:2", "-:3"}));
    // N on bib 2's flag: ranked again, the places follow.
    r.grid().setCurrentCell(1, hcColumn);
    QCOMPARE(r.model()->value(1, ColRes::dossard).toInt(), 2);
    QTest::keyClick(&r.grid(), Qt::Key_N);
    QCOMPARE(r.hc(2).toInt(), 0);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:3", "-:4"}));
    // A row without entry has no flag to change.
    r.grid().setCurrentCell(3, hcColumn);
    QTest::keyClick(&r.grid(), Qt::Key_O);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:3", "-:4"}));
}

void TestResultsPages::horsConcoursKeyOnTheEntryList()
{
    Run r;
    r.enter(3);
    r.click(r.ws().epreuve()->KeyEngagement());
    auto *list = qobject_cast<workspace::EntryListPage *>(r.compet()->currentPage());
    QVERIFY(list);
    grid::ui::GridView *view = list->grid();
    grid::GridModel *m = view->gridModel();
    int row = -1;
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->value(i, "dossard").toInt() == 2)
            row = i;
    QVERIFY(row >= 0);
    view->setFocus();
    view->setCurrentCell(row, m->column("hc"));
    // O on the entry's flag: the event's race is renumbered at once.
    QTest::keyClick(view, Qt::Key_O);
    QCOMPARE(r.hc(2).toInt(), -1);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:2"}));
    QTest::keyClick(view, Qt::Key_N);
    QCOMPARE(r.hc(2).toInt(), 0);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:3"}));
    // Ctrl+O answers as O does.
    QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(r.hc(2).toInt(), -1);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:2"}));
}

void TestResultsPages::athleteTypedOnTheResults_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("message"); // the start of the last box
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("entries");
    const QString creation(
        "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?");
    const int licence = static_cast<int>(ColRes::nolicence);
    QTest::newRow("licence, entered") << licence << "777777" << Answer::Yes << creation
                                      << QStringList{"COUREUR1", "COUREUR2", "MARTIN"} << 6;
    QTest::newRow("licence, not entered")
        << licence << "777777" << Answer::No << creation << QStringList{"COUREUR1", "COUREUR2", "-"} << 5;
    // Refused also when the entry was wanted: the athlete is placed already.
    QTest::newRow("licence of a placed athlete")
        << licence << "111111" << Answer::Yes << "L'athlète participe déjà à cette course"
        << QStringList{"COUREUR1", "COUREUR2", "-"} << 5;
    QTest::newRow("new name") << static_cast<int>(ColRes::nom) << "NOUVEAU" << Answer::Yes << creation
                              << QStringList{"COUREUR1", "COUREUR2", "NOUVEAU"} << 6;
}

void TestResultsPages::athleteTypedOnTheResults()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(Answer, answer);
    QFETCH(QString, message);
    QFETCH(QStringList, names);
    QFETCH(int, entries);
    Run r;
    r.db().exec("UPDATE tAthlete SET nolicence = '111111' WHERE nom = 'COUREUR1'");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nom, nolicence, categorie, sexe) VALUES (?, 'MARTIN', "
                "'777777', 'SE', 'M')",
                {r.ws().competition()->NoCompetition()});
    r.enter(2);
    r.press(BoutonRes::Nouveau);
    r.ui.messages.clear();
    r.ui.answer(answer);
    r.typeAt(static_cast<ColRes>(column), typed);
    QTRY_COMPARE(r.names(), names);
    QVERIFY(!r.ui.messages.isEmpty());
    QVERIFY2(r.ui.lastMessage().startsWith(message), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), entries);
    // The row shows its athlete, or nothing of what was typed.
    QCOMPARE(r.model()->value(2, ColRes::nom).toString(), names.last() == "-" ? QString() : names.last());
    QCOMPARE(r.model()->rowCount(), 3);
}

void TestResultsPages::athleteEnteredUnderAnotherBibIsRefused_data()
{
    QTest::addColumn<int>("row");       // 1: bib 2's row; 2: the row "Nouveau" opened
    QTest::addColumn<bool>("parNom");   // picked by name in the typing-help list, else her licence typed
    QTest::addColumn<Answer>("answer"); // to the entry to make
    QTest::addColumn<QStringList>("messages");
    const QString creation(
        "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?");
    const QString deja("L'athlète est déjà présent dans la liste d'engagé(e)s\r\n");
    QTest::newRow("licence over another runner's bib") << 1 << false << Answer::Yes << QStringList{deja};
    QTest::newRow("name over another runner's bib") << 1 << true << Answer::Yes << QStringList{deja};
    QTest::newRow("licence on a row without entry, Oui") << 2 << false << Answer::Yes << QStringList{creation, deja};
    QTest::newRow("licence on a row without entry, Non") << 2 << false << Answer::No << QStringList{creation, deja};
}

// COUREUR4, entered with bib 4 and not yet placed, typed on bib 2's row or
// on a row without entry, is refused and told (627): bib 2 stays COUREUR2's
// and no second entry is made for her, so that her own bib typed next
// places her once. (Bib 2's entry became hers, COUREUR2's gone, and bib 4
// typed later placed her a second time.)
void TestResultsPages::athleteEnteredUnderAnotherBibIsRefused()
{
    QFETCH(int, row);
    QFETCH(bool, parNom);
    QFETCH(Answer, answer);
    QFETCH(QStringList, messages);
    Run r;
    r.db().exec("UPDATE tAthlete SET nolicence = '444444', nomrecherche = lower(nom) WHERE nom = 'COUREUR4'");
    r.enter(2);
    const QStringList engagements =
        firstColumn(r.db(), "SELECT e.dossard || ':' || a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON "
                            "a.noathlete = e.noathlete ORDER BY e.dossard");
    if (row == 2)
        r.press(BoutonRes::Nouveau);
    else
        r.grid().setCurrentCell(row, 0);
    QCOMPARE(r.grid().currentRow(), row);
    r.ui.messages.clear();
    r.ui.answer(answer);
    if (parNom) {
        r.grid().setFocus();
        r.grid().setCurrentCell(row, static_cast<int>(ColRes::nom));
        taperCellule(r.grid(), r.grid().currentColumn(), "COUREUR4", std::nullopt);
        QTest::keyClick(r.grid().cellEditor(), Qt::Key_F3);
        auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
        QVERIFY(liste);
        QTRY_VERIFY(liste->isVisible());
        const QList<int> lignes = liste->rowsMatching("COUREUR4", Qt::MatchStartsWith);
        QVERIFY(!lignes.isEmpty());
        liste->setCurrentRow(lignes.first());
        QTest::keyClick(liste, Qt::Key_Return);
        QTRY_VERIFY(!liste->isVisible());
    } else {
        r.typeAt(ColRes::nolicence, "444444");
    }
    QTRY_COMPARE(r.ui.messageTexts(), messages);
    r.ui.forgetAnswers();
    QCOMPARE(firstColumn(r.db(), "SELECT e.dossard || ':' || a.nom FROM tEngagement_Individuel e JOIN tAthlete a "
                                 "ON a.noathlete = e.noathlete ORDER BY e.dossard"),
             engagements);
    QCOMPARE(r.names(), row == 2 ? (QStringList{"COUREUR1", "COUREUR2", "-"}) : (QStringList{"COUREUR1", "COUREUR2"}));
    // Her own bib, typed next, places her once.
    if (row != 2)
        r.press(BoutonRes::Nouveau);
    r.grid().setCurrentCell(2, 0);
    r.ui.messages.clear();
    r.type("4");
    QTRY_COMPARE(r.names(), (QStringList{"COUREUR1", "COUREUR2", "COUREUR4"}));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(" | ")));
}

void TestResultsPages::readerModeFollowsTheEntriesPage()
{
    Run r;
    QAction *activer = r.app->mainWindow().action(menu::lecteurCodeBar(0));
    StatusPanes &panes = r.app->mainWindow().statusPanes();
    r.click(r.ws().epreuve()->KeyEngagement());
    auto *list = qobject_cast<workspace::EntryListPage *>(r.compet()->currentPage());
    QVERIFY(list);
    activer->trigger();
    QCOMPARE(r.ws().state().lecteurCbActivate, 2);
    // The form takes no read: the reader goes off, the wish stays.
    QTest::mouseClick(list->button(1), Qt::LeftButton);
    auto *form = qobject_cast<workspace::EntryFormPage *>(r.compet()->currentPage());
    QVERIFY(form);
    QCOMPARE(r.ws().state().lecteurCbActivate, 0);
    QVERIFY(!panes.isPaneVisible("Lcb"));
    QVERIFY(activer->isChecked());
    // Back to the list: on again.
    auto *liste = form->findChild<QPushButton *>("cmdActionEgagementFiche(1)");
    QVERIFY(liste);
    QTest::mouseClick(liste, Qt::LeftButton);
    QCOMPARE(r.ws().state().lecteurCbActivate, 2);
    QVERIFY(panes.isPaneVisible("Lcb"));
}

// On a finisher's row, a runner picked in the typing-help list of the name
// who has a result of the race already is refused (637): the name typed to
// find him goes with the row's edits. Enter and leaving the row then rename
// nobody. (The name stayed open in its cell: Enter and the row left renamed
// the finisher "COU".)
void TestResultsPages::athletePickedAndRefusedLeavesNothingTyped()
{
    Run r;
    r.db().exec("UPDATE tAthlete SET nomrecherche = lower(nom)");
    r.enter(2);
    r.ui.messages.clear();
    const QStringList athletes = firstColumn(r.db(), "SELECT nom FROM tAthlete ORDER BY noathlete");
    r.grid().setFocus();
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::nom));
    taperCellule(r.grid(), r.grid().currentColumn(), "COU", std::nullopt);
    QTest::keyClick(r.grid().cellEditor(), Qt::Key_F3);
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> lignes = liste->rowsMatching("COUREUR1", Qt::MatchStartsWith);
    QVERIFY(!lignes.isEmpty());
    liste->setCurrentRow(lignes.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QCOMPARE(r.ui.messageTexts(), QStringList{"L'athlète participe déjà à cette course\r\n"});
    QVERIFY(!r.grid().cellEditor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(firstColumn(r.db(), "SELECT nom FROM tAthlete ORDER BY noathlete"), athletes);
    QCOMPARE(r.names(), (QStringList{"COUREUR1", "COUREUR2"}));
}

void TestResultsPages::athleteOutsideTheRaceCategories_data()
{
    QTest::addColumn<Answer>("exception"); // the answer to the category question
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("type"); // the entry type of MARTIN's entry, "-" for none
    QTest::newRow("entered anyway") << Answer::Yes << QStringList{"COUREUR1", "MARTIN"} << "I";
    QTest::newRow("refused") << Answer::No << QStringList{"COUREUR1", "-"} << "-";
}

void TestResultsPages::athleteOutsideTheRaceCategories()
{
    QFETCH(Answer, exception);
    QFETCH(QStringList, names);
    QFETCH(QString, type);
    Run r;
    // A race for cadets that checks the categories; a senior typed on it.
    r.db().exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
                {QString("CA") + QChar(5), r.noCourse});
    r.db().exec("INSERT INTO tAthlete (nocompetition, nom, nolicence, categorie, sexe) VALUES (?, 'MARTIN', "
                "'777777', 'SE', 'M')",
                {r.ws().competition()->NoCompetition()});
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.ui.answer(Answer::Yes); // COUREUR1 (a senior too) entered anyway
    r.press(BoutonRes::Nouveau);
    r.type("1");
    QTRY_COMPARE(r.names(), (QStringList{"COUREUR1"}));
    r.press(BoutonRes::Nouveau);
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes); // the entry is wanted
    r.ui.answer(exception);
    r.typeAt(ColRes::nolicence, "777777");
    QTRY_COMPARE(r.ui.messages.size(), 2);
    QCOMPARE(r.ui.messages[1].text,
             QString("La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?"));
    QTRY_COMPARE(r.names(), names);
    const QVariant entry = r.db().scalar("SELECT e.typeengagement FROM tEngagement_Individuel e JOIN tAthlete a ON "
                                         "a.noathlete = e.noathlete WHERE a.nom = 'MARTIN'");
    QCOMPARE(entry.isNull() ? QString("-") : entry.toString(), type);
}

void TestResultsPages::bibTypedAgainstTheRaceCategories_data()
{
    QTest::addColumn<bool>("checked");          // the race checks its categories
    QTest::addColumn<QString>("sexe");          // the race's sex
    QTest::addColumn<QString>("categorie");     // the category of bib 3's athlete (a man)
    QTest::addColumn<QList<Answer>>("answers"); // to the category question, asked once when given
    QTest::addColumn<QString>("linked");        // the new row's bib, "-" for none
    QTest::addColumn<QString>("type");          // bib 3's entry type afterwards
    const QList<Answer> none;
    QTest::newRow("not checked, category outside") << false << ""
                                                   << "CA" << none << "3"
                                                   << "E";
    QTest::newRow("not checked, sex other") << false << "F"
                                            << "SE" << none << "3"
                                            << "E";
    QTest::newRow("allowed") << true << "M"
                             << "SE" << none << "3"
                             << "E";
    QTest::newRow("allowed, race of no sex") << true << ""
                                             << "SE" << none << "3"
                                             << "E";
    QTest::newRow("category outside, Non") << true << ""
                                           << "CA" << QList<Answer>{Answer::No} << "-"
                                           << "E";
    QTest::newRow("category outside, Oui") << true << ""
                                           << "CA" << QList<Answer>{Answer::Yes} << "3"
                                           << "I";
    QTest::newRow("sex other, Non") << true << "F"
                                    << "SE" << QList<Answer>{Answer::No} << "-"
                                    << "E";
    QTest::newRow("sex other, Oui") << true << "F"
                                    << "SE" << QList<Answer>{Answer::Yes} << "3"
                                    << "I";
}

// A bib typed on a new result row of a race for seniors: the race's check
// asks once whether an athlete outside its categories or sex is entered
// anyway; "Non" leaves the row as it was, "Oui" links it and makes the entry
// individual. A race that does not check never asks.
void TestResultsPages::bibTypedAgainstTheRaceCategories()
{
    QFETCH(bool, checked);
    QFETCH(QString, sexe);
    QFETCH(QString, categorie);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, linked);
    QFETCH(QString, type);
    Run r;
    r.db().exec("UPDATE tCourse SET controlecateg = ?, categorieaut = ?, sexe = ? WHERE nocourse = ?",
                {checked ? -1 : 0, QString("SE") + QChar(5), sexe.isEmpty() ? QVariant() : QVariant(sexe), r.noCourse});
    r.db().exec("UPDATE tAthlete SET categorie = ? WHERE nom = 'COUREUR3'", {categorie});
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.press(BoutonRes::Nouveau);
    r.type("1");
    QTRY_COMPARE(r.ranking(), (QStringList{"1:1"}));
    r.press(BoutonRes::Nouveau);
    r.ui.messages.clear();
    for (Answer a : answers)
        r.ui.answer(a);
    r.type("3");
    QTRY_COMPARE(r.ui.messages.size(), answers.size());
    QTRY_COMPARE(r.ranking(), (QStringList{"1:1", linked + ":2"}));
    QVERIFY(!r.ui.hasPendingAnswers());
    QCOMPARE(r.ui.messages.size(), answers.size());
    if (!answers.isEmpty())
        QCOMPARE(r.ui.messages.first().text,
                 QString("La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?"));
    QCOMPARE(r.db().scalar("SELECT typeengagement FROM tEngagement_Individuel WHERE dossard = 3").toString(), type);
    QVERIFY(!r.model()->hasPending());
    QCOMPARE(r.model()->value(1, ColRes::dossard).toString(), linked == "-" ? QString() : linked);
}

void TestResultsPages::licenceTypedOnAPlacedRow_data()
{
    QTest::addColumn<QString>("licence");   // typed on the row of bib 1 (MARTIN's, licence 111111)
    QTest::addColumn<bool>("refused");      // "L'athlète participe déjà à cette course"
    QTest::addColumn<QStringList>("names"); // the race's runners afterwards
    QTest::newRow("its own licence again") << "111111" << true << QStringList{"MARTIN", "COUREUR2"};
    QTest::newRow("a placed runner's") << "222222" << true << QStringList{"MARTIN", "COUREUR2"};
    QTest::newRow("a runner not placed") << "333333" << false << QStringList{"DURAND", "COUREUR2"};
}

// A licence typed on a row that has its entry changes the entry's athlete,
// the entry keeping its number and bib; the licence of a runner who has a
// result in the race is refused, that of the row's own runner too.
void TestResultsPages::licenceTypedOnAPlacedRow()
{
    QFETCH(QString, licence);
    QFETCH(bool, refused);
    QFETCH(QStringList, names);
    Run r;
    const QVariant competition = r.ws().competition()->NoCompetition();
    r.db().exec("UPDATE tAthlete SET nom = 'MARTIN', nolicence = '111111' WHERE nom = 'COUREUR1'");
    r.db().exec("UPDATE tAthlete SET nolicence = '222222' WHERE nom = 'COUREUR2'");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nom, nolicence, categorie, sexe) VALUES (?, 'DURAND', "
                "'333333', 'SE', 'M')",
                {competition});
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.press(BoutonRes::Nouveau);
    r.type("1");
    QTRY_COMPARE(r.ranking(), (QStringList{"1:1"}));
    r.press(BoutonRes::Nouveau);
    r.type("2");
    QTRY_COMPARE(r.ranking(), (QStringList{"1:1", "2:2"}));
    const QString entries = "SELECT group_concat(noengagement || '/' || dossard, ' ') FROM tEngagement_Individuel";
    const QString before = r.db().scalar(entries).toString();
    r.ui.messages.clear();
    r.grid().setCurrentCell(0, 0);
    r.typeAt(ColRes::nolicence, licence);
    if (refused)
        QTRY_COMPARE(r.ui.messageTexts(), QStringList{"L'athlète participe déjà à cette course\r\n"});
    QTRY_COMPARE(r.names(), names);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2"}));
    QCOMPARE(r.db().scalar(entries).toString(), before);
    QCOMPARE(r.model()->value(0, ColRes::nolicence).toString(), refused ? QString("111111") : QString("333333"));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete WHERE nolicence IN ('111111', '222222', '333333')").toInt(),
             3);
    if (!refused)
        QVERIFY(r.ui.messages.isEmpty());
}

void TestResultsPages::refusedLicenseeLeavesNothingOnTheResults_data()
{
    QTest::addColumn<QList<Answer>>("answers"); // licence, entry, category questions in turn
    QTest::addColumn<bool>("kept");
    QTest::newRow("entered") << QList<Answer>{Answer::Yes, Answer::Yes, Answer::Yes} << true;
    QTest::newRow("licence refused") << QList<Answer>{Answer::No} << false;
    QTest::newRow("entry not wanted") << QList<Answer>{Answer::Yes, Answer::No} << false;
    QTest::newRow("category refused") << QList<Answer>{Answer::Yes, Answer::Yes, Answer::No} << false;
}

// A licensee typed on a result row without entry becomes an athlete of the
// competition (with its club's team) only when it is entered: a "Non" to
// the licence, the entry or the category question leaves nothing made.
void TestResultsPages::refusedLicenseeLeavesNothingOnTheResults()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, kept);
    Run r;
    r.db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069012', 'AC Villeurbanne', 'ARA')");
    r.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, categorie, pratiquant, typelicence) "
                "VALUES ('888001', 'BLANC', 'Luc', '069012', 'M', 'SE', 0, 'COMP')");
    r.db().exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
                {QString("CA") + QChar(5), r.noCourse});
    r.click(r.ws().competition()->key());
    r.ws().competition()->param().controleLicenceAut = true;
    r.click(r.resultsKey);
    const int athletes = r.db().scalar("SELECT count(*) FROM tAthlete").toInt();
    const int teams = r.db().scalar("SELECT count(*) FROM tEquipe").toInt();
    r.press(BoutonRes::Nouveau);
    r.ui.messages.clear();
    for (Answer a : answers)
        r.ui.answer(a);
    r.typeAt(ColRes::nolicence, "888001");
    QTRY_COMPARE(r.ui.messages.size(), answers.size());
    QVERIFY2(r.ui.messages.first().text.endsWith("Voulez-vous engager l'athlète ?"), qPrintable(r.ui.lastMessage()));
    QTRY_COMPARE(r.names(), QStringList{kept ? "BLANC" : "-"});
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete").toInt(), athletes + (kept ? 1 : 0));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEquipe").toInt(), teams + (kept ? 1 : 0));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), kept ? 6 : 5);
    QCOMPARE(r.model()->rowCount(), 1);
    QVERIFY(!r.model()->hasPending());
    QCOMPARE(r.model()->value(0, ColRes::nom).toString(), kept ? QString("BLANC") : QString());
}

// A lap written rewrites its result's performance from the laps (the
// distance covered, the last passage's time), once its row is written:
// not while it is typed, nor when it is dropped.
void TestResultsPages::lapWrittenRewritesTheResult()
{
    Run r;
    r.lapRace({1});
    workspace::PanneauTours &tours = r.page->tours();
    grid::ui::GridView &laps = tours.grille();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    const auto resultat = [&r] {
        return r.db()
            .scalar("SELECT COALESCE(performance, '') || ':' || COALESCE(performancen, '') || ':' || "
                    "COALESCE(performanceindn, '') FROM tResultat WHERE nocourse = ?",
                    {r.noCourse})
            .toString();
    };
    const QString avant = resultat();
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    r.typeLap("312");
    QCOMPARE(resultat(), avant);
    // Dropped: nothing changes.
    if (laps.isEditing())
        QTest::keyClick(laps.cellEditor(), Qt::Key_Escape);
    QTest::keyClick(&laps, Qt::Key_Escape);
    QVERIFY(!laps.gridModel()->hasPending());
    QCOMPARE(resultat(), avant);
    // Written: the result follows its laps.
    laps.setCurrentCell(0, static_cast<int>(results::ColTour::performance));
    r.typeLap("312");
    QVERIFY(laps.leaveRow());
    const QStringList apres = resultat().split(':');
    QCOMPARE(apres.size(), 3);
    QCOMPARE(apres[2], QString("312"));
    QVERIFY2(apres[1].toLongLong() > 0, qPrintable(resultat()));
    QCOMPARE(ExtraireNombre(apres[0]), apres[1].toLongLong());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

// The lap time cell opens as the digits of its time, and a status text
// typed there stays as its text (no performance for the lap).
void TestResultsPages::lapTimeEditedAsDigitsAndStatusKept()
{
    Run r;
    r.lapRace({1});
    workspace::PanneauTours &tours = r.page->tours();
    grid::ui::GridView &laps = tours.grille();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    QCOMPARE(laps.gridModel()->rowCount(), 1);
    r.typeLap("312");
    QVERIFY(laps.leaveRow());
    QCOMPARE(laps.gridModel()->value(0, results::ColTour::performance).toString(), QString("3'12''"));
    laps.setCurrentCell(0, static_cast<int>(results::ColTour::performance));
    laps.editCurrent();
    QVERIFY(laps.cellEditor());
    QCOMPARE(laps.cellEditor()->text(), QString("312"));
    QTest::keyClick(laps.cellEditor(), Qt::Key_Escape);

    r.ui.messages.clear();
    r.typeLap("DNF");
    QVERIFY(laps.leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(
        r.db()
            .scalar("SELECT d.performance || ':' || d.performancen FROM tResultatDetailIndCrDuree d JOIN tResultat r "
                    "ON r.noresultat = d.noresultat WHERE r.nocourse = ?",
                    {r.noCourse})
            .toString(),
        QString("DNF:99999999"));
}

// Delete on the bib of a result row being typed: the row loses its entry,
// the typed text goes with the edit.
void TestResultsPages::deleteOnTheBibWhileTyping()
{
    Run r;
    r.enter(1);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    QTest::keyClick(&r.grid(), '4');
    QLineEdit *editor = r.grid().cellEditor();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Delete);
    QVERIFY(!r.grid().isEditing());
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tResultat WHERE nocourse = ?", {r.noCourse}).toInt(), 1);
    QVERIFY(r.db().scalar("SELECT noengagement FROM tResultat WHERE nocourse = ?", {r.noCourse}).isNull());
}

// While the typing-help list shows, a result row written is not checked
// again: a first name of the female table on a man asks nothing then.
void TestResultsPages::rowNotCheckedAgainWhileTheListShows()
{
    Run r;
    r.db().exec("UPDATE tCompetition SET prenomfeminin = -1");
    r.db().exec("INSERT INTO tPrenomF (prenom) VALUES ('Marie')");
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.enter(1);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::prenom));
    r.typeAt(ColRes::prenom, "Marie");
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::categorie));
    r.ui.messages.clear();
    QTest::keyClick(&r.grid(), Qt::Key_F3);
    QTRY_VERIFY(r.ws().state().typingHelp().isShown());
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.db().scalar("SELECT prenom FROM tAthlete WHERE nom = 'COUREUR1'").toString(), QString("Marie"));
}

void TestResultsPages::lapFrameFollowsABibTypedOnANewRow()
{
    Run r;
    r.lapRace({});
    workspace::PanneauTours &tours = r.page->tours();
    QCOMPARE(tours.title(), QString("Resultat détail du dossard :       (lg du tour : 1000m)"));
    // A bib typed on a new row: the frame names it at once, and the laps
    // typed next are that result's.
    r.press(BoutonRes::Nouveau);
    r.type("2");
    QTRY_COMPARE(r.ranking(), QStringList{"2:"}); // no place before "Calcul place" in a race run over a duration
    QTRY_COMPARE(tours.title(), QString("Resultat détail du dossard : 2      (lg du tour : 1000m)"));
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    r.typeLap("200");
    QVERIFY(tours.grille().leaveRow());
    QCOMPARE(r.db()
                 .scalar("SELECT COUNT(*) FROM tResultatDetailIndCrDuree d JOIN tResultat r ON r.noresultat = "
                         "d.noresultat JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE "
                         "e.dossard = 2")
                 .toInt(),
             1);
}

void TestResultsPages::lapDetails()
{
    Run r;
    // The race becomes a one-hour race with bibs 1 and 2 in.
    r.lapRace({1, 2});
    workspace::PanneauTours &tours = r.page->tours();
    QVERIFY(tours.isVisible());
    QVERIFY(r.page->bouton(BoutonRes::ImprimerDetail).isVisible());
    grid::ui::GridView &laps = tours.grille();
    auto bouton = [&](results::BoutonTour b) { return &tours.bouton(b); };
    auto performance = [&](int bib) {
        return r.db()
            .scalar("SELECT r.performancen || ':' || r.performance FROM tResultat r JOIN tEngagement_Individuel e ON "
                    "e.noengagement = r.noengagement WHERE e.dossard = ?",
                    {bib})
            .toString();
    };

    // The first result's laps: the frame says whose they are.
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    const QString bib0 = r.model()->value(0, ColRes::dossard).toString();
    QVERIFY2(tours.title().startsWith("Resultat détail du dossard : " + bib0), qPrintable(tours.title()));
    QCOMPARE(laps.gridModel()->rowCount(), 0);
    QVERIFY(!bouton(results::BoutonTour::Supprimer)->isEnabled());
    // "Nouveau tour", a passage typed; Down on the last lap asks for the next.
    QTest::mouseClick(bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    QCOMPARE(laps.gridModel()->rowCount(), 1);
    r.typeLap("200");
    QTest::keyClick(&laps, Qt::Key_Down);
    QCOMPARE(laps.gridModel()->rowCount(), 2);
    r.typeLap("600");
    // "Dernier tour": the final partial lap, whose passage is a distance.
    QTest::mouseClick(bouton(results::BoutonTour::DernierTour), Qt::LeftButton);
    QCOMPARE(laps.gridModel()->rowCount(), 3);
    r.typeLap("350");
    QVERIFY(laps.leaveRow());
    grid::GridModel &g = *laps.gridModel();
    QStringList vues;
    for (int row = 0; row < g.rowCount(); ++row)
        vues << QStringList{g.value(row, results::ColTour::libtour).toString(),
                            g.value(row, results::ColTour::performance).toString(),
                            g.value(row, results::ColTour::allurevitesse).toString().replace(',', '.'),
                            g.value(row, results::ColTour::cumul).toString()}
                    .join('|');
    QCOMPARE(vues, (QStringList{"400 m|2'00''|12.0|0km400", "Tour n° 1|6'00''|15.0|1km400", "Final|350m||1km750"}));
    // The speed column shows, the pace column does not (the competition's unit is km/h).
    QVERIFY(!laps.isColumnHidden(static_cast<int>(results::ColTour::allurevitesse)));
    QVERIFY(laps.isColumnHidden(static_cast<int>(results::ColTour::alluretemps)));
    // The result's distance, in the table and on its row of the results grid.
    QCOMPARE(performance(bib0.toInt()), QString("1750:1km750m"));
    QCOMPARE(r.model()->value(0, ColRes::performance).toString(), QString("1km750m"));
    // A final lap in: no lap can be added; "Supprimer" on the last lap only.
    QVERIFY(!bouton(results::BoutonTour::NouveauTour)->isEnabled());
    QVERIFY(!bouton(results::BoutonTour::DernierTour)->isEnabled());
    laps.setCurrentCell(1, static_cast<int>(results::ColTour::performance));
    QVERIFY(!bouton(results::BoutonTour::Supprimer)->isEnabled());
    laps.setCurrentCell(2, static_cast<int>(results::ColTour::performance));
    QVERIFY(bouton(results::BoutonTour::Supprimer)->isEnabled());

    // The second result's row shows its own laps (none); back on the first,
    // its three laps.
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::dossard));
    QCOMPARE(laps.gridModel()->rowCount(), 0);
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    QCOMPARE(laps.gridModel()->rowCount(), 3);

    // "Imprimer détail..." on the results page: the race's lap details,
    // seen in the preview and on a PDF.
    r.press(BoutonRes::ImprimerDetail);
    printing::FenetresQt &fenetres = *r.app->fenetresImpression();
    printing::DialogueImpression *dialogue = fenetres.dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QCoreApplication::processEvents();
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    printing::FenetreEtat *etat = fenetres.visualiseur();
    QVERIFY(etat && etat->pages());
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath("detail.pdf");
    reports::ReportPainter(*etat->pages()).writePdf(pdf);
    const QString texte = pdfText(pdf);
    for (const QString &attendu : {QStringLiteral("Résultats course en durée"), QStringLiteral("COUREUR") + bib0,
                                   QStringLiteral("1km750m"), QStringLiteral("Tour n° 1"), QStringLiteral("Final")})
        QVERIFY2(texte.contains(attendu), qPrintable(attendu + " not in: " + texte.left(800)));

    // "Imprimer..." of the lap frame: the current result's laps alone.
    QTest::mouseClick(bouton(results::BoutonTour::Imprimer), Qt::LeftButton);
    dialogue = fenetres.dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QCoreApplication::processEvents();
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    etat = fenetres.visualiseur();
    QVERIFY(etat && etat->pages());
    QStringList textes;
    for (int p = 0; p < etat->pages()->pageCount(); ++p)
        textes += etat->pages()->texts(p);
    QVERIFY2(textes.join(' ').contains("Tour n° 1"), qPrintable(textes.join(' ')));

    // The lap grid's popup: an empty lap inserted before lap 1 moves the
    // later passages one lap on, and taken out again brings them back; a lap
    // typed twice is deleted after a warning, the distance follows.
    auto numeros = [&] {
        return firstColumn(r.db(), "SELECT notour || ':' || typetour || ':' || COALESCE(performancen, '-') FROM "
                                   "tResultatDetailIndCrDuree ORDER BY notour");
    };
    laps.setCurrentCell(1, static_cast<int>(results::ColTour::performance));
    r.choose("mnuSaisieResDetail_sm1(0)");
    QCOMPARE(numeros(), (QStringList{"0:0:200", "1:1:-", "2:1:600", "3:2:350"}));
    QCOMPARE(laps.currentRow(), 1);
    r.choose("mnuSaisieResDetail_sm1(1)");
    QCOMPARE(numeros(), (QStringList{"0:0:200", "1:1:600", "2:2:350"}));
    laps.setCurrentCell(2, static_cast<int>(results::ColTour::performance));
    r.ui.answer(Answer::Yes);
    {
        // The lap and the result's distance go in one transaction.
        StatementLog log(r.db());
        r.choose("mnuSaisieResDetail_sm1(2)");
        QVERIFY2(log.inOneTransaction({"DELETE FROM tResultatDetailIndCrDuree", "UPDATE tResultat SET performancen"}),
                 qPrintable(log.statements().join('\n')));
    }
    QVERIFY(r.ui.lastMessage().startsWith("Attention, cette fonctionnalité est destinée à supprimer un tour"));
    QCOMPARE(numeros(), (QStringList{"0:0:200", "1:1:600"}));
    QCOMPARE(performance(bib0.toInt()), QString("1400:1km400m"));
    QCOMPARE(r.model()->value(0, ColRes::performance).toString(), QString("1km400m"));

    // Deleting the result deletes its laps.
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::place));
    r.ui.answer(Answer::Yes);
    r.press(BoutonRes::Supprimer);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tResultatDetailIndCrDuree").toInt(), 0);
}

void TestResultsPages::lapGridDownAndSort_data()
{
    QTest::addColumn<int>("modifier"); // held with Down
    QTest::newRow("Down") << static_cast<int>(Qt::NoModifier);
    QTest::newRow("Ctrl+Down") << static_cast<int>(Qt::ControlModifier);
}

// Down (Ctrl+Down alike) on the last lap asks for the next one; a click on
// the "Temps" header sorts the laps by kind, then on their number: the final
// lap's distance never sits among the times.
void TestResultsPages::lapGridDownAndSort()
{
    QFETCH(int, modifier);
    Run r;
    r.lapRace({1});
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    workspace::PanneauTours &tours = r.page->tours();
    grid::ui::GridView &laps = tours.grille();
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    r.typeLap("200");
    QTest::keyClick(&laps, Qt::Key_Down, static_cast<Qt::KeyboardModifiers>(modifier));
    QCOMPARE(laps.gridModel()->rowCount(), 2);
    r.typeLap("600");
    QTest::mouseClick(&tours.bouton(results::BoutonTour::DernierTour), Qt::LeftButton);
    r.typeLap("350");
    QVERIFY(laps.leaveRow());
    r.clickLapHeader(results::ColTour::performance);
    QCOMPARE(r.lapLabels(), (QStringList{"400 m", "Tour n° 1", "Final"}));
    // The sort chosen stays with the race's laps when its results are
    // shown again.
    r.clickLapHeader(results::ColTour::performance, Qt::ShiftModifier);
    QCOMPARE(r.lapLabels(), (QStringList{"Final", "Tour n° 1", "400 m"}));
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    QCOMPARE(r.lapLabels(), (QStringList{"Final", "Tour n° 1", "400 m"}));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

void TestResultsPages::lapTimesTypedWithDown_data()
{
    QTest::addColumn<QString>("keys");     // after "Nouveau tour"; ↓ Down, ⏎ Enter
    QTest::addColumn<QStringList>("laps"); // notour:typetour:performancen written
    QTest::addColumn<QString>("refused");  // the text left in the cell, with its box
    QTest::newRow("three passages") << "140↓520↓900⏎" << QStringList{"0:0:140", "1:1:520", "2:1:900"} << QString();
    // A passage refused: Down raises no lap, the text stays to be mended.
    QTest::newRow("a passage refused") << "140↓5x0↓" << QStringList{"0:0:140", "1:1:-"} << "5x0";
}

// Passages typed one after the other, Down after each while its cell is still
// open: each is written on its lap and Down on the last lap raises the next.
void TestResultsPages::lapTimesTypedWithDown()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, laps);
    QFETCH(QString, refused);
    Run r;
    r.lapRace({1});
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    workspace::PanneauTours &tours = r.page->tours();
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    for (const QChar c : keys) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        if (c == u'↓')
            QTest::keyClick(w, Qt::Key_Down);
        else if (c == u'⏎')
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, c.toLatin1());
    }
    if (refused.isEmpty()) {
        QVERIFY(r.laps().leaveRow());
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    } else {
        QVERIFY(r.laps().cellEditor());
        QCOMPARE(r.laps().cellEditor()->text(), refused);
        QCOMPARE(r.ui.messageTexts(), QStringList{"Format de performance non valide\r\n"});
    }
    QCOMPARE(firstColumn(r.db(), "SELECT notour || ':' || typetour || ':' || COALESCE(performancen, '-') FROM "
                                 "tResultatDetailIndCrDuree ORDER BY notour"),
             laps);
}

void TestResultsPages::lapsShiftedOnlyAsRead_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<int>("tour"); // the lap another workstation changes (the current one is the 2nd)
    QTest::addColumn<bool>("supprime");
    QTest::addColumn<QStringList>("laps"); // notour:typetour:performancen afterwards
    QTest::addColumn<QString>("dit");      // what is told (nothing when empty)
    const QString modifiee("Cette ligne a été modifiée sur un autre poste");
    const QString supprimee("Cette ligne a été supprimée sur un autre poste");
    QTest::newRow("toward the start, the current lap's time changed")
        << "DecaleTourHaut" << 1 << false << QStringList{"0:0:300", "1:1:777", "2:1:900"} << modifiee;
    QTest::newRow("toward the start, a later lap's time changed")
        << "DecaleTourHaut" << 2 << false << QStringList{"0:0:300", "1:1:600", "2:1:777"} << modifiee;
    QTest::newRow("toward the start, the current lap deleted")
        << "DecaleTourHaut" << 1 << true << QStringList{"0:0:300", "2:1:900"} << supprimee;
    QTest::newRow("toward the start, the lap before changed")
        << "DecaleTourHaut" << 0 << false << QStringList{"0:0:777", "1:1:900"} << QString();
    QTest::newRow("toward the end, the current lap's time changed")
        << "DecaleTourBas" << 1 << false << QStringList{"0:0:300", "1:1:777", "2:1:900"} << modifiee;
    QTest::newRow("toward the end, a later lap's time changed")
        << "DecaleTourBas" << 2 << false << QStringList{"0:0:300", "1:1:600", "2:1:777"} << modifiee;
    QTest::newRow("toward the end, the current lap deleted")
        << "DecaleTourBas" << 1 << true << QStringList{"0:0:300", "2:1:900"} << supprimee;
    QTest::newRow("toward the end, the lap before changed")
        << "DecaleTourBas" << 0 << false << QStringList{"0:0:777", "1:1:-", "2:1:600", "3:1:900"} << QString();
}

// The laps' times shifted from the 2nd lap, after another workstation changed
// or deleted a lap since the lap grid read them: a lap the shift deletes or
// renumbers is written only while it holds what the grid showed; else nothing
// is written (the result's distance included), that is told once and the
// laps are shown as they stand. A lap the shift leaves alone lets it run.
void TestResultsPages::lapsShiftedOnlyAsRead()
{
    QFETCH(QString, commande);
    QFETCH(int, tour);
    QFETCH(bool, supprime);
    QFETCH(QStringList, laps);
    QFETCH(QString, dit);
    Run r;
    r.lapRace({1});
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    workspace::PanneauTours &tours = r.page->tours();
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    r.typeLap("300");
    QTest::keyClick(&r.laps(), Qt::Key_Down);
    r.typeLap("600");
    QTest::keyClick(&r.laps(), Qt::Key_Down);
    r.typeLap("900");
    QVERIFY(r.laps().leaveRow());
    const auto etat = [&r] {
        return firstColumn(r.db(), "SELECT notour || ':' || typetour || ':' || COALESCE(performancen, '-') FROM "
                                   "tResultatDetailIndCrDuree ORDER BY notour");
    };
    QCOMPARE(etat(), (QStringList{"0:0:300", "1:1:600", "2:1:900"}));
    r.laps().setCurrentCell(1, static_cast<int>(results::ColTour::performance));
    const QVariant cle =
        r.db().scalar("SELECT noresultatdetail FROM tResultatDetailIndCrDuree WHERE notour = ?", {tour});
    {
        Database poste;
        poste.open(r.db().path());
        poste.exec(supprime ? QString("DELETE FROM tResultatDetailIndCrDuree WHERE noresultatdetail = ?")
                            : QString("UPDATE tResultatDetailIndCrDuree SET performance = '7''77''''', "
                                      "performancen = 777 WHERE noresultatdetail = ?"),
                   {cle});
    }
    const auto resultat = [&r] {
        return r.db()
            .scalar("SELECT performancen || ':' || performanceindn FROM tResultat WHERE nocourse = ?", {r.noCourse})
            .toString();
    };
    const QString avant = resultat();
    r.ui.messages.clear();
    r.ui.errorDialogs.clear();
    QVERIFY(r.ws().commandes().run(commande));
    QCOMPARE(etat(), laps);
    QStringList dits;
    for (const auto &m : r.ui.messages)
        if (m.text.contains("autre poste"))
            dits << m.text;
    for (const auto &e : r.ui.errorDialogs)
        if (e.message.contains("autre poste"))
            dits << e.message;
    if (dit.isEmpty()) {
        QCOMPARE(dits, QStringList{});
        return;
    }
    QCOMPARE(dits.size(), 1);
    QVERIFY2(dits.first().contains(dit), qPrintable(dits.first()));
    // Nothing written: the result keeps its distance; the laps shown as they
    // stand.
    QCOMPARE(resultat(), avant);
    QStringList montres;
    grid::GridModel *m = r.laps().gridModel();
    for (int row = 0; row < m->rowCount(); ++row)
        montres << QStringLiteral("%1:%2:%3")
                       .arg(m->value(row, results::ColTour::notour).toString(),
                            m->value(row, results::ColTour::typetour).toString(),
                            m->value(row, results::ColTour::performancen).toString());
    QCOMPARE(montres, laps);
}

void TestResultsPages::timesTypedWithDown_data()
{
    QTest::addColumn<int>("row");          // the row whose time is typed (bibs 1 and 2 in)
    QTest::addColumn<QString>("keys");     // ↓ Down; typed with no pause
    QTest::addColumn<QStringList>("rows"); // bib:place:performancen written
    QTest::addColumn<QString>("current");  // row:column of the cursor afterwards
    QTest::addColumn<QString>("refused");  // the text left in the cell, told at each Down
    QTest::newRow("last row") << 1 << "3210↓" << QStringList{"1:1:2000", "2:2:3210", "-:3:-"} << "2:dossard"
                              << QString();
    QTest::newRow("last row, the next bib")
        << 1 << "3210↓4" << QStringList{"1:1:2000", "2:2:3210", "4:3:-"} << "2:dossard" << QString();
    QTest::newRow("a row above") << 0 << "1900↓" << QStringList{"1:1:1900", "2:2:-"} << "1:performance" << QString();
    // Refused: no row is added, the text stays to be mended.
    QTest::newRow("time refused") << 1 << "1e3↓" << QStringList{"1:1:2000", "2:2:-"} << "1:performance"
                                  << "1e3";
    QTest::newRow("time refused, Down again") << 1 << "1e3↓↓" << QStringList{"1:1:2000", "2:2:-"} << "1:performance"
                                              << "1e3";
}

// A time typed and Down while its cell is still open, as a fast typist
// does: the time is written, and Down on the last finisher's row opens the
// next finisher's, on its bib.
void TestResultsPages::timesTypedWithDown()
{
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QStringList, rows);
    QFETCH(QString, current);
    QFETCH(QString, refused);
    Run r;
    r.enter(2);
    // The first finisher timed: a later time is no time below it.
    r.db().exec("UPDATE tResultat SET performance = '20''00''''', performancen = 2000 WHERE place = 1");
    r.model()->reload();
    r.grid().setFocus();
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::performance));
    for (const QChar c : keys) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        if (c == u'↓')
            QTest::keyClick(w, Qt::Key_Down);
        else
            QTest::keyClick(w, c.toLatin1());
    }
    if (refused.isEmpty()) {
        QVERIFY(r.grid().leaveRow());
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    } else {
        QVERIFY(r.grid().cellEditor());
        QCOMPARE(r.grid().cellEditor()->text(), refused);
        QCOMPARE(r.ui.messages.size(), keys.count(u'↓'));
    }
    QTRY_COMPARE(
        firstColumn(r.db(),
                    "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || COALESCE(CAST(r.place AS TEXT), "
                    "'-') || ':' || COALESCE(CAST(NULLIF(r.performancen, 99999999) AS TEXT), '-') FROM tResultat r "
                    "LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE "
                    "r.nocourse = ? "
                    "ORDER BY r.place",
                    {r.noCourse}),
        rows);
    QCOMPARE(QStringLiteral("%1:%2").arg(r.grid().currentRow()).arg(r.grid().currentField()), current);
}

void TestResultsPages::lapShiftMovesTheChosenLapWhateverTheSort_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("laps"); // notour:typetour:performancen afterwards
    QTest::addColumn<QString>("current");  // the lap made current: label and time
    QTest::newRow("towards the start") << "mnuSaisieResDetail_sm1(1)" << QStringList{"0:0:200", "1:1:600"}
                                       << "400 m|2'00''";
    QTest::newRow("towards the end") << "mnuSaisieResDetail_sm1(0)"
                                     << QStringList{"0:0:200", "1:1:600", "2:1:-", "3:1:950"} << "Tour n° 2|";
}

// The laps sorted on "Temps" with Shift (the last lap on top), the user on
// "Tour n° 2": the shift works on that lap, not on the one that held its row
// in the lap order.
void TestResultsPages::lapShiftMovesTheChosenLapWhateverTheSort()
{
    QFETCH(QString, item);
    QFETCH(QStringList, laps);
    QFETCH(QString, current);
    Run r;
    r.lapRace({1});
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    workspace::PanneauTours &tours = r.page->tours();
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    for (const QString &time : {QStringLiteral("200"), QStringLiteral("600"), QStringLiteral("950")}) {
        if (time != QLatin1String("200"))
            QTest::keyClick(&r.laps(), Qt::Key_Down);
        r.typeLap(time);
    }
    QVERIFY(r.laps().leaveRow());
    r.clickLapHeader(results::ColTour::performance, Qt::ShiftModifier);
    QCOMPARE(r.lapLabels(), (QStringList{"Tour n° 2", "Tour n° 1", "400 m"}));
    r.laps().setCurrentCell(0, static_cast<int>(results::ColTour::performance));
    r.choose(item);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(firstColumn(r.db(), "SELECT notour || ':' || typetour || ':' || COALESCE(performancen, '-') FROM "
                                 "tResultatDetailIndCrDuree ORDER BY notour"),
             laps);
    // Back in the lap order.
    QCOMPARE(r.lapLabels().size(), laps.size());
    QCOMPARE(r.lapLabels().constFirst(), QString("400 m"));
    grid::GridModel &g = *r.laps().gridModel();
    const int row = r.laps().currentRow();
    QVERIFY(row >= 0);
    QCOMPARE(g.value(row, results::ColTour::libtour).toString() + '|' +
                 g.value(row, results::ColTour::performance).toString(),
             current);
}

void TestResultsPages::lapAddedAsTheLapsStand_data()
{
    QTest::addColumn<bool>("finalHere");    // "Dernier tour" 350 typed here, then the laps sorted Shift+"Temps"
    QTest::addColumn<QStringList>("other"); // the other workstation's statements (?: the result's key)
    QTest::addColumn<QString>("action");    // ↓ Down on the grid's last row, "Nouveau tour", "Dernier tour"
    QTest::addColumn<QString>("told");      // the start of the one box; empty: none
    QTest::addColumn<QStringList>("laps");  // notour:typetour:performancen afterwards
    const QStringList deux{"0:0:200", "1:1:600"};
    const QStringList avecFinal = deux + QStringList{"2:2:350"};
    const QString dernier("Le dernier tour est déjà saisi pour ce dossard");
    const QStringList finalAilleurs{"INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, performance, "
                                    "performancen) VALUES (?, 2, 2, '350m', 350)"};
    // The final lap is the last lap, whatever row the sort shows last.
    QTest::newRow("Down on the sorted grid after the final lap")
        << true << QStringList() << "↓" << QString() << avecFinal;
    // Another workstation's final lap: no lap after it, told.
    for (const char *action : {"↓", "Nouveau tour", "Dernier tour"})
        QTest::newRow(qPrintable(QStringLiteral("%1 after a final lap typed elsewhere").arg(action)))
            << false << finalAilleurs << action << dernier << avecFinal;
    // Another workstation's lap: the new one comes after it.
    QTest::newRow("Nouveau tour after a lap typed elsewhere")
        << false
        << QStringList{"INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, performance, "
                       "performancen) VALUES (?, 2, 1, '9''00''''', 900)"}
        << "Nouveau tour" << QString() << deux + QStringList{"2:1:900", "3:1:-"};
    // The result gone, or another runner's: no lap on it.
    const QStringList supprime{"DELETE FROM tResultatDetailIndCrDuree WHERE noresultat = ?",
                               "DELETE FROM tResultat WHERE noresultat = ?"};
    for (const char *action : {"Nouveau tour", "Dernier tour"})
        QTest::newRow(qPrintable(QStringLiteral("%1 on a result deleted elsewhere").arg(action)))
            << false << supprime << action << "Cette ligne a été supprimée sur un autre poste" << QStringList();
    QTest::newRow("Nouveau tour on a result given another runner")
        << false
        << QStringList{"UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel WHERE "
                       "dossard = 4) WHERE noresultat = ?"}
        << "Nouveau tour"
        << "Cette ligne a été modifiée sur un autre poste" << deux;
}

// A lap is added after the laps as stored, never after a final lap, never
// to a result no longer there or another runner's; the frame then shows the
// laps as they stand.
void TestResultsPages::lapAddedAsTheLapsStand()
{
    QFETCH(bool, finalHere);
    QFETCH(QStringList, other);
    QFETCH(QString, action);
    QFETCH(QString, told);
    QFETCH(QStringList, laps);
    Run r;
    r.lapRace({1});
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    workspace::PanneauTours &tours = r.page->tours();
    QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    r.typeLap("200");
    QTest::keyClick(&r.laps(), Qt::Key_Down);
    r.typeLap("600");
    if (finalHere) {
        QTest::mouseClick(&tours.bouton(results::BoutonTour::DernierTour), Qt::LeftButton);
        r.typeLap("350");
    }
    QVERIFY(r.laps().leaveRow());
    if (finalHere) {
        r.clickLapHeader(results::ColTour::performance, Qt::ShiftModifier);
        QCOMPARE(r.lapLabels(), (QStringList{"Final", "Tour n° 1", "400 m"}));
    }
    const qint64 noResultat = r.db().scalar("SELECT noresultat FROM tResultat").toLongLong();
    {
        Database poste;
        poste.open(r.db().path());
        for (const QString &sql : other)
            poste.exec(sql, {noResultat});
    }
    r.ui.messages.clear();
    if (action == "↓") {
        r.laps().setFocus();
        r.laps().setCurrentCell(r.laps().gridModel()->rowCount() - 1, static_cast<int>(results::ColTour::performance));
        QTest::keyClick(&r.laps(), Qt::Key_Down);
    } else {
        QTest::mouseClick(&tours.bouton(action == "Nouveau tour" ? results::BoutonTour::NouveauTour
                                                                 : results::BoutonTour::DernierTour),
                          Qt::LeftButton);
    }
    QVERIFY(r.laps().leaveRow());
    QVERIFY2(r.ui.messages.size() == (told.isEmpty() ? 0 : 1), qPrintable(r.ui.messageTexts().join("\n----\n")));
    if (!told.isEmpty())
        QVERIFY2(r.ui.lastMessage().startsWith(told), qPrintable(r.ui.lastMessage()));
    QCOMPARE(firstColumn(r.db(), "SELECT notour || ':' || typetour || ':' || COALESCE(performancen, '-') FROM "
                                 "tResultatDetailIndCrDuree ORDER BY notour"),
             laps);
    // The frame shows them.
    QCOMPARE(r.laps().gridModel()->rowCount(), laps.size());
}

void TestResultsPages::lapButtonsBesideARefusedCell_data()
{
    QTest::addColumn<bool>("inTheLaps"); // "1e3" in lap 0's time, else in results row 0's birth year
    QTest::addColumn<QString>("way");    // a button of the lap frame, or "row 1" of the results grid clicked
    for (const char *way : {"Nouveau tour", "Dernier tour", "Maj allure"})
        QTest::newRow(qPrintable(QStringLiteral("results cell, %1").arg(way))) << false << way;
    for (const char *way : {"row 1", "Nouveau tour", "Dernier tour"})
        QTest::newRow(qPrintable(QStringLiteral("lap cell, %1").arg(way))) << true << way;
}

// A refused cell of the results grid or of the lap grid keeps the user in
// it, told once, whatever is clicked beside it: no lap added or changed, the
// results grid on the same row, the refused text still in its cell.
void TestResultsPages::lapButtonsBesideARefusedCell()
{
    QFETCH(bool, inTheLaps);
    QFETCH(QString, way);
    Run r;
    r.lapRace({1, 2});
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    workspace::PanneauTours &tours = r.page->tours();
    if (inTheLaps)
        QTest::mouseClick(&tours.bouton(results::BoutonTour::NouveauTour), Qt::LeftButton);
    const auto laps = [&r] {
        return firstColumn(r.db(), "SELECT noresultat || ':' || notour || ':' || typetour || ':' || "
                                   "COALESCE(performancen, '-') FROM tResultatDetailIndCrDuree ORDER BY 1");
    };
    const QStringList avant = laps();
    grid::ui::GridView &grille = inTheLaps ? r.laps() : r.grid();
    grille.setFocus();
    grille.setCurrentCell(0, inTheLaps ? static_cast<int>(results::ColTour::performance)
                                       : static_cast<int>(ColRes::anneenaissance));
    QTest::keyClick(&grille, '1');
    QVERIFY(grille.cellEditor());
    QTest::keyClicks(grille.cellEditor(), "e3");
    r.ui.messages.clear();
    if (way == "row 1") {
        const QModelIndex cellule = r.model()->index(1, static_cast<int>(ColRes::dossard));
        r.grid().scrollTo(cellule);
        QTest::mouseClick(r.grid().viewport(), Qt::LeftButton, {}, r.grid().visualRect(cellule).center());
    } else {
        const results::BoutonTour b = way == "Nouveau tour"   ? results::BoutonTour::NouveauTour
                                      : way == "Dernier tour" ? results::BoutonTour::DernierTour
                                                              : results::BoutonTour::MajAllure;
        QTest::mouseClick(&tours.bouton(b), Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    QVERIFY2(r.ui.messages.size() == 1, qPrintable(r.ui.messageTexts().join("\n----\n")));
    // A refused lap time stays as typed; the birth year gets its old value
    // back, the user still in its cell.
    if (inTheLaps) {
        QVERIFY(grille.cellEditor());
        QCOMPARE(grille.cellEditor()->text(), QString("1e3"));
    } else {
        QCOMPARE(grille.currentColumn(), static_cast<int>(ColRes::anneenaissance));
        QVERIFY(grille.hasFocus() || (grille.cellEditor() && grille.cellEditor()->hasFocus()));
    }
    QCOMPARE(r.grid().currentRow(), 0);
    QCOMPARE(laps(), avant);
    QCOMPARE(r.laps().gridModel()->rowCount(), avant.size());
}

void TestResultsPages::deleteAllDeletesTheRowsRead_data()
{
    QTest::addColumn<QString>("other");       // the other workstation's statement (?: the race)
    QTest::addColumn<QString>("told");        // the start of the box after the question; empty: none
    QTest::addColumn<QStringList>("ranking"); // bib:place afterwards
    const QString modifiee("Cette ligne a été modifiée sur un autre poste");
    QTest::newRow("nothing done elsewhere") << QString() << QString() << QStringList();
    QTest::newRow("a finish typed elsewhere")
        << "INSERT INTO tResultat (nocourse, noengagement, place, performance, performancen) SELECT ?, noengagement, "
           "3, '12''00''''', 1200 FROM tEngagement_Individuel WHERE dossard = 3"
        << "Un résultat saisi sur un autre poste" << QStringList{"3:3"};
    QTest::newRow("a time typed elsewhere")
        << "UPDATE tResultat SET performance = '12''00''''', performancen = 1200 WHERE place = 2 AND nocourse = ?"
        << modifiee << QStringList{"1:1", "2:2"};
    QTest::newRow("a row given another runner elsewhere")
        << "UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 4) "
           "WHERE place = 2 AND nocourse = ?"
        << modifiee << QStringList{"1:1", "4:2"};
    QTest::newRow("a row deleted elsewhere")
        << "DELETE FROM tResultat WHERE place = 2 AND nocourse = ?" << QString() << QStringList();
}

// "Supprimer les résultats..." deletes the rows the question counted, each
// only while it holds what the page read: a row changed elsewhere keeps
// every row, a finish typed elsewhere is kept; either is told once.
void TestResultsPages::deleteAllDeletesTheRowsRead()
{
    QFETCH(QString, other);
    QFETCH(QString, told);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(2);
    if (!other.isEmpty()) {
        Database poste;
        poste.open(r.db().path());
        poste.exec(other, {r.noCourse});
    }
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes);
    r.choose("mnuTvwResultatInd_sm1(5)");
    QVERIFY2(r.ui.messages.size() == (told.isEmpty() ? 1 : 2), qPrintable(r.ui.messageTexts().join("\n----\n")));
    QVERIFY2(r.ui.messages[0].text.contains("(2 résultats)"), qPrintable(r.ui.messages[0].text));
    if (!told.isEmpty())
        QVERIFY2(r.ui.lastMessage().startsWith(told), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.model()->rowCount(), ranking.size());
}

void TestResultsPages::recordMarkOnTheRowAsRead_data()
{
    QTest::addColumn<QString>("other");  // the other workstation's statement on bib 1's row (?: its key)
    QTest::addColumn<QString>("told");   // the start of the one box; empty: none
    QTest::addColumn<QString>("marked"); // the bibs whose result holds the record mark
    QTest::newRow("nothing done elsewhere") << QString() << QString() << "1";
    QTest::newRow("the row given another runner")
        << "UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 4) "
           "WHERE noresultat = ?"
        << "Cette ligne a été modifiée sur un autre poste" << QString();
    QTest::newRow("another time on the row")
        << "UPDATE tResultat SET performance = '11''00''''', performancen = 1100 WHERE noresultat = ?"
        << "Cette ligne a été modifiée sur un autre poste" << QString();
    QTest::newRow("the row deleted") << "DELETE FROM tResultat WHERE noresultat = ?"
                                     << "Cette ligne a été supprimée sur un autre poste" << QString();
}

// "Ajouter un record..." marks the runner and time the row shows: changed or
// deleted elsewhere, nothing is marked, it is told once and no record
// window opens.
void TestResultsPages::recordMarkOnTheRowAsRead()
{
    QFETCH(QString, other);
    QFETCH(QString, told);
    QFETCH(QString, marked);
    Run r;
    r.enter(2);
    r.db().exec("UPDATE tResultat SET performance = '10''00''''', performancen = 1000");
    r.model()->reload();
    const int row = r.model()->rowOfKey(
        r.db().scalar("SELECT noresultat FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                      "r.noengagement WHERE e.dossard = 1"));
    QVERIFY(row >= 0);
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::place));
    QCOMPARE(r.model()->value(row, ColRes::dossard).toInt(), 1);
    if (!other.isEmpty()) {
        Database poste;
        poste.open(r.db().path());
        poste.exec(other, {r.model()->key(row)});
    }
    r.ui.messages.clear();
    r.choose("mnuSaisieResultat_sm1(4)");
    QVERIFY2(r.ui.messages.size() == (told.isEmpty() ? 0 : 1), qPrintable(r.ui.messageTexts().join("\n----\n")));
    if (!told.isEmpty())
        QVERIFY2(r.ui.lastMessage().startsWith(told), qPrintable(r.ui.lastMessage()));
    QCOMPARE(firstColumn(r.db(), "SELECT e.dossard FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                                 "r.noengagement WHERE r.record = 'R'")
                 .join(','),
             marked);
    auto *fenetre = r.app->mainWindow().findChild<workspace::FenetreGestionRecord *>();
    QCOMPARE(fenetre && fenetre->isVisible(), !marked.isEmpty());
}

// "Imprimer..." of the results page, as the program wires it: the dialog
// knows the competition (an individual one: the team ranking can go under
// the results) and the sheet carries the competition's heading lines.
void TestResultsPages::resultsPrintFromThePage()
{
    Run r;
    r.db().exec("UPDATE tCompetition SET nomcompetition = 'Cross de Vindar', lieucompetition = 'Vindar'");
    r.enter(3);
    r.press(BoutonRes::Imprimer);
    printing::FenetresQt &fenetres = *r.app->fenetresImpression();
    printing::DialogueImpression *dialogue = fenetres.dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(dialogue->findChild<QCheckBox *>("chkAffichClEq(0)")->isVisibleTo(dialogue));
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    printing::FenetreEtat *etat = fenetres.visualiseur();
    QVERIFY(etat && etat->pages());
    const QStringList textes = etat->pages()->texts(0);
    QVERIFY2(textes.contains(QStringLiteral("Cross de Vindar")), qPrintable(textes.join('|')));
    // The race's rows by place.
    QCOMPARE(textes.filter(QStringLiteral("COUREUR")).join('|').remove(' '),
             QStringLiteral("COUREUR1|COUREUR2|COUREUR3"));
    QVERIFY(r.ui.messages.isEmpty());
}

// A time typed into a row (Enter: the cell shows it, the row not yet
// written) is written before the page goes, whatever takes it away.
void TestResultsPages::typedTimeIsWrittenWhenThePageIsLeft_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("another node of the tree") << "tree";
    QTest::newRow("right click on another node") << "right click";
    QTest::newRow("new competition from the menu") << "new competition";
    QTest::newRow("workspace closed from the menu") << "close";
    QTest::newRow("program ended") << "quit";
    // Not a leave, but the print reads the rows written.
    QTest::newRow("results printed from the page") << "print";
    // Nor these, which read the rows again.
    QTest::newRow("Calcul qualif. from the page") << "qualif";
    QTest::newRow("Calcul niveau from the page") << "niveau";
    QTest::newRow("places cleared") << "clear places";
}

void TestResultsPages::typedTimeIsWrittenWhenThePageIsLeft()
{
    QFETCH(QString, way);
    Run r;
    r.enter(2);
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    r.typeAt(ColRes::performance, "3059");
    QCOMPARE(r.model()->value(0, ColRes::performance).toString(), QString("30'59''"));
    QVERIFY(r.model()->hasPending());
    const QString race = r.ws().state().tree().parentKey(r.resultsKey);
    const QString path = r.db().path();
    r.ui.messages.clear();
    if (way == "tree") {
        r.click(race);
        QCOMPARE(r.ws().state().tree().selected(), race);
    } else if (way == "right click") {
        QTreeWidgetItem *i = r.compet()->item(race);
        const QPoint at = r.tree()->visualItemRect(i).center();
        QTest::mousePress(r.tree()->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(r.tree()->viewport(), Qt::RightButton, {}, at);
        for (QMenu *m : r.app->mainWindow().findChildren<QMenu *>())
            m->hide();
        QCOMPARE(r.ws().state().tree().selected(), race);
    } else if (way == "new competition") {
        r.app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
        QCOMPARE(r.ws().competitions()->Count(), 2);
    } else if (way == "close") {
        r.app->mainWindow().action(menu::competition(8))->trigger();
        QVERIFY(!r.ws().isOpen());
    } else if (way == "print") {
        r.press(BoutonRes::Imprimer);
        QVERIFY(!r.model()->hasPending());
        r.app->fenetresImpression()->fermerOptions();
    } else if (way == "qualif") {
        r.ui.answer(Answer::No); // the teams' qualification first?
        r.press(BoutonRes::CalculQualif);
    } else if (way == "niveau") {
        r.press(BoutonRes::CalculNiveau);
    } else if (way == "clear places") {
        r.ui.answer(Answer::Yes);
        r.choose("mnuTvwResultatInd_sm1(4)");
    } else {
        r.ui.answer(Answer::Yes); // "Vous allez quitter Quorel Pedral."
        QVERIFY(r.app->mainWindow().close());
    }
    QVERIFY2(r.ui.messages.size() == (way == "quit" || way == "qualif" || way == "clear places" ? 1 : 0),
             qPrintable(r.ui.messageTexts().join(" | ")));
    Database lu;
    lu.openReadOnly(path);
    QCOMPARE(lu.scalar("SELECT performance || ':' || performancen FROM tResultat r JOIN tEngagement_Individuel e ON "
                       "e.noengagement = r.noengagement WHERE e.dossard = 1")
                 .toString(),
             QString("30'59'':3059"));
}

// A value the cell check refuses stays in its cell: the page is not left, the
// tree stays on its node, and the message is said once.
void TestResultsPages::refusedValueKeepsItsPage()
{
    Run r;
    r.enter(1);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::performance));
    QTest::keyClick(&r.grid(), '1');
    QTest::keyClicks(r.grid().cellEditor(), "2x");
    const QString race = r.ws().state().tree().parentKey(r.resultsKey);
    r.ui.messages.clear();
    r.click(race);
    QCOMPARE(r.ui.messageTexts(), QStringList{"Format de performance non valide\r\n"});
    QCOMPARE(r.compet()->currentPage(), r.page);
    QCOMPARE(r.ws().state().tree().selected(), r.resultsKey);
    QCOMPARE(r.compet()->keyOf(r.tree()->currentItem()), r.resultsKey);
    QVERIFY(r.grid().cellEditor());
    // Corrected, the page is left and the time is in.
    QLineEdit *editor = r.grid().cellEditor();
    editor->selectAll();
    QTest::keyClicks(editor, "3100");
    r.click(race);
    QCOMPARE(r.ws().state().tree().selected(), race);
    QCOMPARE(r.db().scalar("SELECT performancen FROM tResultat WHERE nocourse = ?", {r.noCourse}).toInt(), 3100);
}

// A quit that a window refuses (a value refused in a grid, the jury's
// question cancelled) closes none of them.
void TestResultsPages::refusedQuitLeavesEveryWindowOpen_data()
{
    QTest::addColumn<bool>("juryCancels");
    QTest::newRow("value refused in the results grid") << false;
    QTest::newRow("jury's question cancelled") << true;
}

void TestResultsPages::refusedQuitLeavesEveryWindowOpen()
{
    QFETCH(bool, juryCancels);
    Run r;
    r.enter(1);
    MainWindow &w = r.app->mainWindow();
    w.action(menu::competition(6))->trigger(); // "Gestion des qualifiables..."
    jury::FenetreJury *jury = nullptr;
    if (juryCancels) {
        // The jury window holds the competition's window while it is open.
        QVERIFY(r.ws().commandes().run("GestionJury"));
        jury = r.app->fenetreJury();
        QVERIFY(jury);
        jury->actionMenu(0)->trigger();
        auto *licence = jury->findChild<QLineEdit *>("txtLicence");
        QTest::keyClicks(licence, "123");
        QTest::keyClick(licence, Qt::Key_Return);
    } else {
        w.action(menu::chronometre(0))->trigger();
        w.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(r.compet()->parentWidget()));
        r.grid().setFocus();
        r.grid().setCurrentCell(0, static_cast<int>(ColRes::performance));
        QTest::keyClick(&r.grid(), '1');
        QVERIFY(r.grid().cellEditor());
        QTest::keyClicks(r.grid().cellEditor(), "2x");
    }
    const QList<QMdiSubWindow *> fenetres = w.mdiArea()->subWindowList();
    QCOMPARE(fenetres.size(), 3);
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes); // "Vous allez quitter Quorel Pedral."
    if (juryCancels)
        r.ui.answer(Answer::Cancel);
    QVERIFY(!w.close());
    QCOMPARE(r.ui.lastMessage(), juryCancels ? QString("Voulez-vous enregistrer vos modifications ?")
                                             : QString("Format de performance non valide\r\n"));
    QCOMPARE(w.mdiArea()->subWindowList(), fenetres);
    for (QMdiSubWindow *sub : fenetres)
        QVERIFY2(sub->isVisible(), qPrintable(sub->widget()->objectName()));
    QVERIFY(r.ws().isOpen());
    QCOMPARE(r.app->fenetreJury(), jury);
}

// The real-time column is typed only in real-time mode; the time typed is
// stored with its number.
void TestResultsPages::realTimeColumnFollowsTheMode()
{
    Run r;
    r.enter(1);
    const int column = static_cast<int>(ColRes::tpsreelformate);
    QVERIFY(r.model()->columnDef(column).locked);
    r.app->context().settings.startup.modeTempsReel = true;
    const QString race = r.ws().state().tree().parentKey(r.resultsKey);
    r.click(race);
    r.click(r.resultsKey);
    QVERIFY(!r.model()->columnDef(column).locked);
    r.grid().setCurrentCell(0, column);
    r.typeAt(ColRes::tpsreelformate, "3105");
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.db()
                 .scalar("SELECT tpsreelformate || ':' || tpsreel FROM tResultat WHERE nocourse = ?", {r.noCourse})
                 .toString(),
             QString("31'05'':3105"));
    // Off again: locked at the next showing.
    r.app->context().settings.startup.modeTempsReel = false;
    r.click(race);
    r.click(r.resultsKey);
    QVERIFY(r.model()->columnDef(column).locked);
    // Switched while another window is in front (the parameters file
    // imported over a dialog), the grid shown follows it as the main window
    // is made active again, its node not clicked.
    for (const bool mode : {true, false}) {
        {
            QWidget autre;
            autre.show();
            autre.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&autre));
            r.app->context().settings.startup.modeTempsReel = mode;
        }
        r.app->mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&r.app->mainWindow()));
        QCOMPARE(r.model()->columnDef(column).locked, !mode);
    }
}

// A header click on the official or the real time orders the rows by the
// time's value (as texts, 10'05'' came before 9'58''); the rows without
// that time first, as an empty text sorts.
void TestResultsPages::timeColumnsSortByValue_data()
{
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("champ");
    QTest::newRow("Tps officiel") << int(ColRes::tpsofficielformate) << "tpsofficiel";
    QTest::newRow("Tps réel") << int(ColRes::tpsreelformate) << "tpsreel";
}

void TestResultsPages::timeColumnsSortByValue()
{
    QFETCH(int, colonne);
    QFETCH(QString, champ);
    Run r;
    r.enter(4);
    // Bibs 1 to 3 timed 10'05'', 9'58'' and 1h00'00''; bib 4 without.
    for (const auto &[bib, temps, texte] :
         {std::tuple{1, 1005, "10'05''"}, {2, 958, "9'58''"}, {3, 10000, "1h00'00''"}})
        r.db().exec(QStringLiteral("UPDATE tResultat SET %1 = ?, %1formate = ? WHERE noengagement = (SELECT "
                                   "noengagement FROM tEngagement_Individuel WHERE dossard = ?)")
                        .arg(champ),
                    {temps, QString::fromUtf8(texte), bib});
    r.click(r.resultsKey);
    const auto ordre = [&r] {
        QStringList bibs;
        for (int row = 0; row < r.model()->rowCount(); ++row)
            bibs << r.model()->value(row, ColRes::dossard).toString();
        return bibs;
    };
    emit r.grid().horizontalHeader()->sectionClicked(colonne);
    QCOMPARE(ordre(), (QStringList{"4", "2", "1", "3"}));
}

// The workspace's shortcuts on a results node, through the program's own
// key handling, wherever the focus is: Ctrl+N a new row, Ctrl+R the places
// in the grid's order, Ctrl+S the deletion; a key no shortcut uses goes on.
void TestResultsPages::shortcutsOfTheResultsNode()
{
    Run r;
    r.enter(2);
    // The rows shown in reverse bib order, then Ctrl+R with the focus in the
    // tree: the places follow the grid.
    r.model()->sortByColumn(static_cast<int>(ColRes::dossard), true, {});
    r.tree()->setFocus();
    QTest::keyClick(r.tree(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(r.ranking(), (QStringList{"2:1", "1:2"}));
    // Ctrl+N: a new row after the last place, the grid given the focus.
    r.tree()->setFocus();
    QTest::keyClick(r.tree(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.ranking(), (QStringList{"2:1", "1:2", "-:3"}));
    QCOMPARE(QApplication::focusWidget(), &r.grid());
    // Ctrl+S from the grid asks, then deletes the current row.
    r.grid().setCurrentCell(2, static_cast<int>(ColRes::place));
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes);
    QTest::keyClick(&r.grid(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.ranking(), (QStringList{"2:1", "1:2"}));
    // Ctrl+Shift+N is no shortcut.
    r.tree()->setFocus();
    QTest::keyClick(r.tree(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(r.ranking().size(), 2);
}

void TestResultsPages::nameColumnsSortInFrenchOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending"); // Shift held on the header
    QTest::addColumn<QStringList>("ranking");
    // Bibs 1 to 4 named "ZOLA", "ÉTIENNE", "EVRARD", "dupont".
    const QStringList french{"4:1", "2:2", "3:3", "1:4"};
    const QStringList reversed{"1:1", "3:2", "2:3", "4:4"};
    QTest::newRow("name") << int(ColRes::nom) << false << french;
    QTest::newRow("name, descending") << int(ColRes::nom) << true << reversed;
    QTest::newRow("first name") << int(ColRes::prenom) << false << french;
    QTest::newRow("team") << int(ColRes::nomequipe) << false << french;
}

// A header click on a name column shows the rows in French order, accents
// and case aside, and Ctrl+R numbers the places in that order.
void TestResultsPages::nameColumnsSortInFrenchOrder()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(4);
    const QStringList noms{"ZOLA", "ÉTIENNE", "EVRARD", "dupont"};
    const QVariant competition = r.ws().competition()->NoCompetition();
    for (int bib = 1; bib <= 4; ++bib) {
        const QString nom = noms.at(bib - 1);
        const QVariant athlete = r.db().scalar("SELECT noathlete FROM tEngagement_Individuel WHERE dossard = ?", {bib});
        r.db().exec("UPDATE tAthlete SET nom = ?, prenom = ? WHERE noathlete = ?", {nom, nom, athlete});
        const qint64 equipe = r.db().insert(
            "INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, ?, 1)", {competition, nom});
        r.db().exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE dossard = ?", {equipe, bib});
    }
    r.click(r.resultsKey);
    r.page = qobject_cast<workspace::PageResultatsInd *>(r.compet()->currentPage());
    QVERIFY(r.page);
    QHeaderView *entete = r.grid().horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, descending ? Qt::ShiftModifier : Qt::NoModifier,
                      QPoint(entete->sectionViewportPosition(column) + 5, 5));
    QCOMPARE(r.model()->sort().field, r.model()->columnDef(column).field);
    QStringList shown;
    for (int row = 0; row < r.model()->rowCount(); ++row)
        shown << QStringLiteral("%1:%2").arg(r.model()->value(row, ColRes::dossard).toString()).arg(row + 1);
    QCOMPARE(shown, ranking);
    QTest::keyClick(&r.grid(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(r.ranking(), ranking);
}

void TestResultsPages::rowsTheSortLeavesEqual_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<bool>("duree");    // run over a fixed duration
    QTest::addColumn<QString>("setup"); // run on the race's rows before the sort
    QTest::addColumn<QStringList>("ranking");
    // Without places, the greatest distance first.
    QTest::newRow("duration race by place")
        << "place" << false << true << "UPDATE tResultat SET place = NULL" << QStringList{"4:1", "3:2", "2:3", "1:4"};
    // One sex: by performance, the fastest first.
    QTest::newRow("by sex") << "sexe" << false << false << "UPDATE tResultat SET performancen = 500 - 100 * place"
                            << QStringList{"4:1", "3:2", "2:3", "1:4"};
    // A row without entry has no flag: a No, sorted by its performance.
    QTest::newRow("by entry flag") << "hc" << false << false
                                   << "UPDATE tResultat SET performancen = 500 - 100 * place, noengagement = CASE "
                                      "WHEN place = 1 THEN NULL ELSE noengagement END"
                                   << QStringList{"4:1", "3:2", "2:3", "-:4"};
    // Descending by range: ranges in order, each by its place descending.
    QTest::newRow("by range, descending")
        << "noplageresultat" << true << false
        << "UPDATE tResultat SET noplageresultat = (place + 1) / 2, placeplage = 2 - place % 2"
        << QStringList{"2:1", "1:2", "4:3", "3:4"};
}

// The rows the sort leaves equal come as the sort says (the greatest
// distance first in a race over a fixed duration; a range's rows by their
// place in it), and Ctrl+R numbers them in the order shown.
void TestResultsPages::rowsTheSortLeavesEqual()
{
    QFETCH(QString, field);
    QFETCH(bool, descending);
    QFETCH(bool, duree);
    QFETCH(QString, setup);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(4);
    if (duree)
        r.distances({1, 2, 3, 4});
    r.db().exec(setup + " WHERE nocourse = ?", {r.noCourse});
    r.ws().NodeClick(r.resultsKey);
    r.page = qobject_cast<workspace::PageResultatsInd *>(r.compet()->currentPage());
    QVERIFY(r.page);
    const int column = r.model()->column(field);
    QHeaderView *entete = r.grid().horizontalHeader();
    if (r.grid().isColumnHidden(column)) {
        // The range columns show in network use only.
        r.model()->setSort({field, descending});
        r.model()->reload();
    } else {
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, descending ? Qt::ShiftModifier : Qt::NoModifier,
                          QPoint(entete->sectionViewportPosition(column) + 5, 5));
    }
    QCOMPARE(r.model()->sort(), (grid::Sort{field, descending}));
    QStringList shown;
    for (int row = 0; row < r.model()->rowCount(); ++row) {
        const QVariant dossard = r.model()->value(row, ColRes::dossard);
        shown << QStringLiteral("%1:%2").arg(dossard.isNull() ? QString("-") : dossard.toString()).arg(row + 1);
    }
    QCOMPARE(shown, ranking);
    r.grid().setFocus();
    QTest::keyClick(&r.grid(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(r.ranking(), ranking);
}

void TestResultsPages::qualificationMeetsTheCriteriaInTheGridsSort_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("descending");  // the criteria sorted on the number of qualified
    QTest::addColumn<QString>("expected"); // of bibs 1 to 3, in place order
    for (const char *way : {"results page", "team results page", "race's command", "event's command",
                            "competition's command", "results import"}) {
        QTest::newRow(qPrintable(QString("%1, descending").arg(way))) << way << true << "qi qi qi";
        QTest::newRow(qPrintable(QString("%1, ascending").arg(way))) << way << false << "qi  ";
    }
}

// Two criteria of one category and sex: the first in the order of the
// race's criteria grid holds, as the Ekiden qualification and the print of
// the qualified take it, not the first made.
void TestResultsPages::qualificationMeetsTheCriteriaInTheGridsSort()
{
    QFETCH(QString, way);
    QFETCH(bool, descending);
    QFETCH(QString, expected);
    Run r;
    races::cCourse *course = r.ws().course();
    QVERIFY(course);
    for (int dossard = 1; dossard <= 3; ++dossard)
        r.db().exec("INSERT INTO tResultat (nocourse, noengagement, place, performancen) "
                    "SELECT ?, noengagement, ?, ? FROM tEngagement_Individuel WHERE dossard = ?",
                    {r.noCourse, dossard, 3000 + dossard, dossard});
    // Made first: one qualified; then three.
    r.db().exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) VALUES (?, 'SE', 'M', 1), "
                "(?, 'SE', 'M', 3)",
                {r.noCourse, r.noCourse});
    r.click(course->key);
    auto *grille = r.compet()->currentPage()->findChild<grid::ui::GridView *>("dbgDonnee(18)");
    QVERIFY(grille);
    const int colonne = grille->gridModel()->column(QStringLiteral("nbathleteqind"));
    QHeaderView *entete = grille->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, descending ? Qt::ShiftModifier : Qt::NoModifier,
                      QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
    QCOMPARE(grille->gridModel()->value(0, QStringLiteral("nbathleteqind")).toInt(), descending ? 3 : 1);
    r.ui.messages.clear();
    if (way == "results page") {
        r.click(r.resultsKey);
        r.page = qobject_cast<workspace::PageResultatsInd *>(r.compet()->currentPage());
        QVERIFY(r.page);
        r.ui.answer(Answer::No); // the teams' qualification first?
        r.press(BoutonRes::CalculQualif);
        r.ui.messages.clear();
    } else if (way == "team results page") {
        r.click(course->resultatEq().key);
        auto *bouton = r.compet()->currentPage()->findChild<QPushButton *>("cmdActionResEq(4)");
        QVERIFY(bouton);
        QTest::mouseClick(bouton, Qt::LeftButton);
    } else if (way == "race's command") {
        QVERIFY(r.ws().commandes().run("CalculQualifCourse", {true}));
    } else if (way == "event's command") {
        QVERIFY(r.ws().commandes().run("CalculQualifEpreuve"));
    } else if (way == "results import") {
        // A race with a call code is qualified by the import of its results.
        r.db().exec("UPDATE tCourse SET codeappel = 'SEM' WHERE nocourse = ?", {r.noCourse});
        QByteArray fichier = "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tindiceequipe\tnoclub\tsexe\t"
                             "categorie\tplace\tperformancen\r\n";
        for (int dossard = 1; dossard <= 3; ++dossard)
            fichier +=
                QString("%1\t\tCOUREUR%1\t\t\t\t\tM\tSE\t%1\t%2\r\n").arg(dossard).arg(3000 + dossard).toLatin1();
        r.offerFile("resultats.txt", fichier);
        r.ui.answer(Answer::Yes); // the confirmation
        r.ui.answer(Answer::Yes); // the race's results replaced
        QVERIFY(r.ws().commandes().run("ImporterResultatInd", {0}));
        QCOMPARE(r.ui.lastMessage(), QString("Importation des résultats terminée avec succès."));
        r.ui.messages.clear();
    } else {
        QVERIFY(r.ws().commandes().run("CalculQualifCompet"));
    }
    QCOMPARE(r.db()
                 .scalar("SELECT group_concat(q, ' ') FROM (SELECT COALESCE(qualif, '') AS q FROM tResultat "
                         "WHERE nocourse = ? ORDER BY place)",
                         {r.noCourse})
                 .toString(),
             expected);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
}

void TestResultsPages::competitionQualificationAllOrNone_data()
{
    QTest::addColumn<int>("polls");
    QTest::addColumn<QString>("expected");
    QTest::newRow("left to run") << -1 << "qi  qi ";
    QTest::newRow("Escape before the first race") << 0 << "qi  qi ";
    QTest::newRow("Escape after the first race") << 1 << "qi  qi ";
}

// "Calcul des qualifications" of the competition qualifies every race in one
// transaction; Escape does not stop it, and nothing is asked or told.
void TestResultsPages::competitionQualificationAllOrNone()
{
    QFETCH(int, polls);
    QFETCH(QString, expected);
    Run r;
    const qint32 premiere = r.noCourse;
    r.click(r.ws().epreuve()->key);
    QVERIFY(r.ws().commandes().run("AddCourse"));
    const qint32 seconde = r.ws().course()->NoCourse();
    QVERIFY(seconde != premiere);
    // Two runners in each race, one qualified per race.
    int dossard = 0;
    for (const qint32 course : {premiere, seconde}) {
        r.db().exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) VALUES (?, 'SE', 'M', 1)",
                    {course});
        for (int place = 1; place <= 2; ++place)
            r.db().exec("INSERT INTO tResultat (nocourse, noengagement, place, performancen, qualif) "
                        "SELECT ?, noengagement, ?, ?, 'old' FROM tEngagement_Individuel WHERE dossard = ?",
                        {course, place, 3000 + place, ++dossard});
    }
    r.ui.messages.clear();
    r.ui.pressEscapeAfter(polls);
    QVERIFY(r.ws().commandes().run("CalculQualifCompet"));
    QCOMPARE(r.db()
                 .scalar("SELECT group_concat(q, ' ') FROM (SELECT COALESCE(qualif, '') AS q FROM tResultat "
                         "ORDER BY nocourse, place)")
                 .toString(),
             expected);
    QCOMPARE(r.ui.messageTexts(), QStringList{});
    QVERIFY(!r.ui.progressVisible);
    QCOMPARE(r.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(r.ui.pointer, Pointer::Default);
}

// A new place, typed by hand or renumbered, leaves the race's podiums
// behind: they go with the places that replace them.
void TestResultsPages::typedPlaceIsOneOrMore_data()
{
    QTest::addColumn<bool>("teams"); // the race's team results, else its results
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("ranking"); // the places afterwards
    const QStringList coureurs{"1:1", "2:2", "3:3"};
    const QStringList equipes{"AC NORD:1", "AC SUD:2"};
    for (const bool teams : {false, true}) {
        const QString grille = teams ? QStringLiteral("team results: ") : QStringLiteral("results: ");
        const QStringList avant = teams ? equipes : coureurs;
        // A place is 1 or more: a place of 0 ranked the row ahead of the
        // winner, printed first and gave a team no points; a status's code
        // made a finisher with his time a DNF, DQ, DNS or NM.
        for (const char *refuse : {"0", "00", "000000", "9999991", "9999994", "-1", "4b"})
            QTest::newRow(qPrintable(grille + refuse)) << teams << refuse << false << avant;
        QTest::newRow(qPrintable(grille + "1"))
            << teams << "1" << true
            << (teams ? QStringList{"AC NORD:1", "AC SUD:1"} : QStringList{"1:1", "3:1", "2:2"});
        QTest::newRow(qPrintable(grille + "07"))
            << teams << "07" << true
            << (teams ? QStringList{"AC NORD:1", "AC SUD:7"} : QStringList{"1:1", "2:2", "3:7"});
        QTest::newRow(qPrintable(grille + "9999990"))
            << teams << "9999990" << true
            << (teams ? QStringList{"AC NORD:1", "AC SUD:9999990"} : QStringList{"1:1", "2:2", "3:9999990"});
    }
}

// A place typed on the results of a race or on its team results: a
// number of 1 or more, below the codes of the statuses, is taken; any other
// text is refused and told, the place kept, and the podiums with it.
void TestResultsPages::typedPlaceIsOneOrMore()
{
    QFETCH(bool, teams);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QStringList, ranking);
    Run r;
    grid::ui::GridView *grille = &r.grid();
    QString lu;
    if (teams) {
        auto *page = r.resultatsDeuxEquipes();
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
        grille = page->grille();
        lu = "SELECT nomequipe || ':' || place FROM tResultatEquipe WHERE nocourse = ? ORDER BY place, nomequipe";
    } else {
        r.enter(3);
        lu = "SELECT e.dossard || ':' || r.place FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
             "r.noengagement WHERE r.nocourse = ? ORDER BY r.place, e.dossard";
    }
    r.db().exec("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) SELECT noresultat, place, -1 FROM "
                "tResultat WHERE nocourse = ?",
                {r.noCourse});
    const int podiums = r.db().scalar("SELECT count(*) FROM tPodium").toInt();
    grid::GridModel &m = *grille->gridModel();
    const int ligne = m.rowCount() - 1;
    QCOMPARE(m.value(ligne, "place").toInt(), teams ? 2 : 3);
    r.ui.messages.clear();
    grille->setFocus();
    grille->setCurrentCell(ligne, m.column("place"));
    QTest::keyClick(grille, typed.at(0).toLatin1());
    QLineEdit *editor = grille->cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, typed.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    if (taken) {
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
        QVERIFY(grille->leaveRow());
    } else {
        QCOMPARE(r.ui.messages.size(), 1);
        QCOMPARE(r.ui.lastMessage(), QString("Valeur incorrecte.\r\n"));
        // The cell gives its place back.
        QCOMPARE(m.value(ligne, "place").toInt(), teams ? 2 : 3);
        QTest::keyClick(grille->cellEditor() ? static_cast<QWidget *>(grille->cellEditor()) : grille, Qt::Key_Escape);
        grille->leaveRow();
    }
    QCOMPARE(firstColumn(r.db(), lu, {r.noCourse}), ranking);
    // A place typed over a finisher's drops the race's podiums (not a
    // team's); a place refused drops none.
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tPodium").toInt(), taken && !teams ? 0 : podiums);
}

void TestResultsPages::newPlacesDropThePodiums_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("ranking");
    QTest::newRow("place typed") << "typed" << QStringList{"2:2", "1:3", "3:3"};
    QTest::newRow("hors concours answered") << "hc" << QStringList{"1:1", "2:2", "3:2"};
    QTest::newRow("renumbered in the grid's order") << "ctrl+r" << QStringList{"3:1", "2:2", "1:3"};
    QTest::newRow("hors-concours bib linked") << "hc bib" << QStringList{"1:1", "2:2", "3:3", "4:4"};
}

void TestResultsPages::newPlacesDropThePodiums()
{
    QFETCH(QString, how);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(3);
    r.db().exec("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) SELECT noresultat, place, 0 FROM "
                "tResultat WHERE nocourse = ?",
                {r.noCourse});
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tPodium").toInt(), 3);
    r.grid().setFocus();
    if (how == "typed") {
        r.grid().setCurrentCell(0, static_cast<int>(ColRes::place));
        r.typeAt(ColRes::place, "3");
        QVERIFY(r.grid().leaveRow());
    } else if (how == "hc") {
        r.grid().setCurrentCell(1, static_cast<int>(ColRes::hc));
        QTest::keyClick(&r.grid(), Qt::Key_O);
    } else if (how == "hc bib") {
        r.db().exec("UPDATE tEngagement_Individuel SET hc = -1 WHERE dossard = 4");
        r.press(BoutonRes::Nouveau);
        r.type("4");
        QTRY_COMPARE(r.db().scalar("SELECT count(*) FROM tResultat WHERE noengagement IS NOT NULL").toInt(), 4);
    } else {
        r.model()->sortByColumn(static_cast<int>(ColRes::dossard), true, {});
        QTest::keyClick(&r.grid(), Qt::Key_R, Qt::ControlModifier);
    }
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tPodium").toInt(), 0);
}

// A place emptied (Delete, blanks alone, its text erased) types no place:
// the race's podiums stay, the validated ones too, on a finisher's row as on
// the row "Nouveau" left open.
void TestResultsPages::anEmptiedPlaceKeepsThePodiums_data()
{
    QTest::addColumn<QString>("how"); // "suppr", or the text typed over the place
    QTest::addColumn<bool>("open");   // on the row "Nouveau" opened, else the winner's
    QTest::addColumn<QStringList>("ranking");
    for (const bool open : {false, true}) {
        const QStringList ranking = open ? QStringList{"-:", "1:1", "2:2", "3:3"} : QStringList{"1:", "2:2", "3:3"};
        const QString row = open ? QStringLiteral("open row") : QStringLiteral("finisher");
        QTest::newRow(qPrintable(row + ", Delete")) << "suppr" << open << ranking;
        QTest::newRow(qPrintable(row + ", blanks")) << "   " << open << ranking;
        QTest::newRow(qPrintable(row + ", erased")) << "" << open << ranking;
    }
}

void TestResultsPages::anEmptiedPlaceKeepsThePodiums()
{
    QFETCH(QString, how);
    QFETCH(bool, open);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(3);
    r.db().exec("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) SELECT noresultat, place, "
                "CASE WHEN place < 3 THEN -1 ELSE 0 END FROM tResultat WHERE nocourse = ?",
                {r.noCourse});
    r.grid().setFocus();
    if (open) {
        r.press(BoutonRes::Nouveau);
        QCOMPARE(r.ranking().size(), 4);
    } else {
        r.grid().setCurrentCell(0, 0);
    }
    r.grid().setCurrentCell(r.grid().currentRow(), static_cast<int>(ColRes::place));
    viderCellule(r.grid(), how);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.db().scalar("SELECT count(*) || ':' || sum(statutvalid <> 0) FROM tPodium").toString(), QString("3:2"));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(" | ")));
}

// The team of the row Ctrl+N opens, emptied (blanks alone, its text erased,
// Delete) then left: nothing is asked and no entry, team or row is made.
void TestResultsPages::anEmptiedTeamOnTheOpenRowAsksNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("blanks") << "  ";
    QTest::newRow("erased") << "";
    QTest::newRow("Delete") << "suppr";
}

void TestResultsPages::anEmptiedTeamOnTheOpenRowAsksNothing()
{
    QFETCH(QString, how);
    Run r;
    r.enter(2);
    const auto compte = [&r] {
        return r.db()
            .scalar("SELECT (SELECT count(*) FROM tResultat) || ':' || (SELECT count(*) FROM "
                    "tEngagement_Individuel) || ':' || (SELECT count(*) FROM tEquipe)")
            .toString();
    };
    r.grid().setFocus();
    QTest::keyClick(&r.grid(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.ranking().size(), 3);
    const QString ouvert = compte();
    r.ui.messages.clear();
    // Yes, were it asked: the question's default made an entry of nobody.
    r.ui.answer(Answer::Yes);
    r.grid().setCurrentCell(r.grid().currentRow(), static_cast<int>(ColRes::nomequipe));
    viderCellule(r.grid(), how);
    QVERIFY(!QTest::currentTestFailed());
    QCoreApplication::processEvents();
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(" | ")));
    QCOMPARE(compte(), ouvert);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tResultat WHERE noengagement IS NULL").toInt(), 1);
}

void TestResultsPages::placesAndPodiumsGoTogether_data()
{
    QTest::addColumn<bool>("failing"); // the podiums cannot be deleted
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<int>("podiums");
    QTest::newRow("written") << false << QStringList{"2:1", "3:2", "1:3"} << 0;
    QTest::newRow("podiums refused") << true << QStringList{"1:1", "2:2", "3:3"} << 3;
}

// "Calcul place" numbers the places and deletes the podiums that followed
// them in one write: when the podiums cannot go, the places stay as they were.
void TestResultsPages::placesAndPodiumsGoTogether()
{
    QFETCH(bool, failing);
    QFETCH(QStringList, ranking);
    QFETCH(int, podiums);
    Run r;
    r.enter(3);
    r.distances({1, 3, 2});
    r.db().exec("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) SELECT noresultat, place, 0 FROM "
                "tResultat WHERE nocourse = ?",
                {r.noCourse});
    if (failing)
        r.db().exec("CREATE TRIGGER refus BEFORE DELETE ON tPodium BEGIN SELECT RAISE(ABORT, 'podium gardé'); END");
    r.ws().NodeClick(r.resultsKey);
    r.ui.messages.clear();
    r.press(BoutonRes::CalculPlace);
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tPodium").toInt(), podiums);
    QCOMPARE(r.ui.errorDialogs.size(), failing ? 1 : 0);
    if (failing)
        QVERIFY2(r.ui.errorDialogs.first().message.contains("podium gardé"),
                 qPrintable(r.ui.errorDialogs.first().message));
}

void TestResultsPages::timeTypedOnARow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("official"); // "tpsofficiel:tpsofficielformate" once written
    QTest::addColumn<QVariant>("above");   // the number of the first row's time
    const QVariant trente(3000);
    QTest::newRow("below the row above") << 1 << "2959" << true << "2959:29'59''" << trente;
    QTest::newRow("above the row above") << 1 << "3001" << false << "3001:30'01''" << trente;
    QTest::newRow("first row") << 0 << "2500" << false << "2500:25'00''" << trente;
    QTest::newRow("status") << 1 << "DNF" << false << ":" << trente;
    // A row above left without time holds the empty 99999999: a time is
    // below it; a row above with no number at all tells nothing.
    QTest::newRow("row above without time") << 1 << "845" << true << "845:8'45''" << QVariant(99999999);
    QTest::newRow("row above without number") << 1 << "845" << false << "845:8'45''" << QVariant();
}

// A time typed below the one of the row above is told as soon as it is
// typed, the row still in edit; the official time follows the time typed.
void TestResultsPages::timeTypedOnARow()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(bool, warned);
    QFETCH(QString, official);
    QFETCH(QVariant, above);
    Run r;
    // Not on the last row, where Enter on the time asks for the next one.
    r.enter(3);
    r.db().exec("UPDATE tResultat SET performance = ?, performancen = ? WHERE place = 1",
                {above == QVariant(3000) ? QVariant("30'00''") : QVariant(), above});
    r.model()->reload();
    r.grid().setFocus();
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::performance));
    const QVariant noResultat = r.model()->value(row, ColRes::noresultat);
    r.ui.messages.clear();
    r.typeAt(ColRes::performance, typed);
    QVERIFY(r.model()->hasPending());
    QCOMPARE(r.ui.messageTexts(),
             warned ? QStringList{"Attention le temps saisi est inférieur au temps précédent.\r\n"} : QStringList{});
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.ui.messages.size(), warned ? 1 : 0);
    QCOMPARE(r.db()
                 .scalar("SELECT COALESCE(CAST(tpsofficiel AS TEXT), '') || ':' || COALESCE(tpsofficielformate, '') "
                         "FROM tResultat WHERE noresultat = ?",
                         {noResultat})
                 .toString(),
             official);
}

void TestResultsPages::statusTypedGivesThePlaceItsCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("place");
    QTest::newRow("DNF") << "DNF"
                         << "DNF" << 9999991;
    QTest::newRow("dq") << "dq"
                        << "DQ" << 9999992;
    QTest::newRow("DNS") << "DNS"
                         << "DNS" << 9999993;
    QTest::newRow("NM") << "NM"
                        << "NM" << 9999994;
    QTest::newRow("a time") << "3100"
                            << "31'00''" << 2;
}

// A status typed in "Perf." stays as its text, with the empty performance,
// and the row's place takes the status's code.
void TestResultsPages::statusTypedGivesThePlaceItsCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, place);
    Run r;
    r.enter(3);
    r.grid().setFocus();
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::performance));
    const QVariant noResultat = r.model()->value(1, ColRes::noresultat);
    r.typeAt(ColRes::performance, typed);
    QCOMPARE(r.model()->value(1, ColRes::place).toInt(), place);
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.db()
                 .scalar("SELECT performance || ':' || performancen || ':' || place FROM tResultat WHERE "
                         "noresultat = ?",
                         {noResultat})
                 .toString(),
             QStringLiteral("%1:%2:%3").arg(shown).arg(place < 9999991 ? 3100 : 99999999).arg(place));
}

void TestResultsPages::statusTypedInTheRealTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "tpsreelformate:tpsreel:place" once written
    QTest::newRow("DNF") << "DNF"
                         << "DNF:99999999:9999991";
    QTest::newRow("dq") << "dq"
                        << "DQ:99999999:9999992";
    QTest::newRow("a time") << "3105"
                            << "31'05'':3105:1";
}

// A status typed in "Tps réel" stays as its text, the real time takes the
// empty performance and the row's place the status's code, as in "Perf.".
void TestResultsPages::statusTypedInTheRealTime()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Run r;
    r.enter(1);
    r.app->context().settings.startup.modeTempsReel = true;
    const QString race = r.ws().state().tree().parentKey(r.resultsKey);
    r.click(race);
    r.click(r.resultsKey);
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::tpsreelformate));
    r.typeAt(ColRes::tpsreelformate, typed);
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.db()
                 .scalar("SELECT COALESCE(tpsreelformate, '') || ':' || COALESCE(CAST(tpsreel AS TEXT), '') || ':' "
                         "|| place FROM tResultat WHERE nocourse = ?",
                         {r.noCourse})
                 .toString(),
             stored);
}

void TestResultsPages::performanceTypedAndEditedAgain_data()
{
    QTest::addColumn<bool>("duree"); // a race run over a fixed duration: a distance
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("number");
    QTest::newRow("time") << false << "3059"
                          << "30'59''" << 3059;
    QTest::newRow("distance") << true << "12345"
                              << "12km345m" << 12345;
}

// The performance is shown in its mask (the distance mask for a race run
// over a fixed duration) and edited again as its digits.
void TestResultsPages::performanceTypedAndEditedAgain()
{
    QFETCH(bool, duree);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, number);
    Run r;
    if (duree) {
        r.db().exec("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', duree = 10000 WHERE nocourse = ?",
                    {r.noCourse});
        r.ws().resultat()->Parent().param().epreuveDuree = true;
        r.ws().NodeClick(r.resultsKey);
    }
    r.enter(1);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::performance));
    r.typeAt(ColRes::performance, typed);
    QCOMPARE(r.model()->value(0, ColRes::performance).toString(), shown);
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.db().scalar("SELECT performance || ':' || performancen FROM tResultat").toString(),
             shown + ":" + QString::number(number));
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::performance));
    r.grid().editCurrent();
    QVERIFY(r.grid().cellEditor());
    QCOMPARE(r.grid().cellEditor()->text(), typed);
}

// A time typed on a row that has no athlete yet is written as soon as the
// cell is left.
void TestResultsPages::timeWithoutAthleteIsWrittenAtOnce()
{
    Run r;
    r.enter(1);
    r.press(BoutonRes::Nouveau);
    r.typeAt(ColRes::performance, "3200");
    QTRY_VERIFY(!r.model()->hasPending());
    QCOMPARE(r.db().scalar("SELECT performancen FROM tResultat WHERE noengagement IS NULL").toInt(), 3200);
}

void TestResultsPages::cellsWrittenAtOnceWithoutAthlete_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("athlete");   // typed on the row of an athlete, else on a new row
    QTest::addColumn<QString>("stored"); // "performancen:qualif" of the row then ("" while pending)
    QTest::newRow("time, no athlete") << int(ColRes::performance) << "3200" << false << "3200:";
    QTest::newRow("qualification, no athlete") << int(ColRes::qualif) << "Q" << false << "99999999:Q";
    QTest::newRow("time, athlete") << int(ColRes::performance) << "3200" << true << "";
    QTest::newRow("qualification, athlete") << int(ColRes::qualif) << "Q" << true << "";
}

// A time or a qualification typed on a row without athlete is written as
// soon as its cell is left; on an athlete's row the row stays in edit
// until the row is left.
void TestResultsPages::cellsWrittenAtOnceWithoutAthlete()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(bool, athlete);
    QFETCH(QString, stored);
    Run r;
    r.enter(1);
    if (athlete)
        r.grid().setCurrentCell(0, column);
    else
        r.press(BoutonRes::Nouveau);
    const int row = r.grid().currentRow();
    // Left with Tab: Enter on the last finisher's time opens the next row.
    taperCellule(r.grid(), column, typed, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(r.model()->hasPending(), athlete);
    const QVariant key = r.model()->key(row);
    const QString inBase =
        key.isNull() ? QString()
                     : r.db()
                           .scalar("SELECT COALESCE(performancen, '') || ':' || COALESCE(qualif, '') FROM tResultat "
                                   "WHERE noresultat = ?",
                                   {key})
                           .toString();
    if (athlete)
        QVERIFY2(!inBase.contains(typed), qPrintable(inBase));
    else
        QCOMPARE(inBase, stored);
}

// A row written on a race with an official event code gets its level.
void TestResultsPages::levelOfTheRowWritten()
{
    Run r;
    r.db().exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut, n1, r1, d1) VALUES ('CRO', 'M', 'SE', 3000, "
                "3200, 3400)");
    r.db().exec("UPDATE tCourse SET codeappel = 'CRO' WHERE nocourse = ?", {r.noCourse});
    r.db().exec("UPDATE tCompetition SET debutcompetition = '2025-03-10'");
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.enter(1);
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::performance));
    r.typeAt(ColRes::performance, "3100");
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.db().scalar("SELECT niveaures FROM tResultat WHERE noengagement IS NOT NULL").toString(), QString("R1"));
    QCOMPARE(r.model()->value(0, ColRes::niveaures).toString(), QString("R1"));
}

// Moving onto a nationality still unknown ("?") makes it French.
void TestResultsPages::unknownNationalityBecomesFrench()
{
    Run r;
    r.db().exec("UPDATE tAthlete SET nationalite = '?' WHERE nom = 'COUREUR1'");
    r.enter(1);
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::nationalite));
    QCOMPARE(r.model()->value(0, ColRes::nationalite).toString(), QString("Fra"));
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.db().scalar("SELECT nationalite FROM tAthlete WHERE nom = 'COUREUR1'").toString(), QString("Fra"));
}

void TestResultsPages::athleteFieldsTypedOnTheResults_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Answer>("answer"); // to the race's category question, when asked
    QTest::addColumn<QStringList>("messages");
    // "nom:prenom:anneenaissance:categorie" of bib 1's athlete once the row is
    // left; the first name "Jean" is typed on the row before.
    QTest::addColumn<QString>("athlete");
    const QString question("La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?");
    QTest::newRow("birth year outside the race, kept")
        << static_cast<int>(ColRes::anneenaissance) << "2012" << Answer::Yes << QStringList{question}
        << "COUREUR1:Jean:2012:BE";
    // "Non": every pending change of the row goes, the first name too.
    QTest::newRow("birth year outside the race, refused")
        << static_cast<int>(ColRes::anneenaissance) << "2012" << Answer::No << QStringList{question} << "COUREUR1:::SE";
    QTest::newRow("birth year within the race") << static_cast<int>(ColRes::anneenaissance) << "1990" << Answer::Yes
                                                << QStringList{} << "COUREUR1:Jean:1990:SE";
}

// The athlete's own fields typed on a result row are the athlete's; a birth
// year, category or sex that takes the runner out of the race's categories
// is asked about.
void TestResultsPages::athleteFieldsTypedOnTheResults()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(Answer, answer);
    QFETCH(QStringList, messages);
    QFETCH(QString, athlete);
    Run r;
    r.db().exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
                {QString("SE") + QChar(5), r.noCourse});
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    r.enter(1);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::prenom));
    r.typeAt(ColRes::prenom, "Jean");
    r.grid().setCurrentCell(0, column);
    r.ui.messages.clear();
    r.ui.answer(answer);
    r.typeAt(static_cast<ColRes>(column), typed);
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.ui.messageTexts(), messages);
    QCOMPARE(r.db()
                 .scalar("SELECT a.nom || ':' || COALESCE(a.prenom, '') || ':' || COALESCE(a.anneenaissance, '') || "
                         "':' || a.categorie FROM tAthlete a "
                         "JOIN tEngagement_Individuel e ON e.noathlete = a.noathlete WHERE e.dossard = 1")
                 .toString(),
             athlete);
    QCOMPARE(r.ranking(), QStringList{"1:1"});
}

// A sex typed on a result row gives the athlete the category the
// competition's rules give a woman born that year, whatever was stored.
void TestResultsPages::sexTypedGivesTheCompetitionsCategory()
{
    Run r;
    r.db().exec("UPDATE tAthlete SET anneenaissance = '1970', categorie = 'CA' WHERE nom = 'COUREUR1'");
    r.enter(1);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::sexe));
    r.ui.messages.clear();
    r.typeAt(ColRes::sexe, "f");
    QCOMPARE(r.model()->value(0, ColRes::sexe).toString(), QString("F"));
    QCOMPARE(r.model()->value(0, ColRes::categorie).toString(), QString("VE"));
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.db().scalar("SELECT sexe || ':' || categorie FROM tAthlete WHERE nom = 'COUREUR1'").toString(),
             QString("F:VE"));
}

void TestResultsPages::nameTypedOverTheRowsAthlete_data()
{
    QTest::addColumn<QString>("licence"); // of the row's athlete
    QTest::addColumn<bool>("escape");     // Escape once the name is typed, else the row left
    QTest::addColumn<QString>("entree");  // name:sex:category:licence:team of the entry's athlete
    QTest::addColumn<int>("made");        // athletes made
    // Without licence the name is the athlete's own, corrected (Escape
    // takes it back). Over a licensed athlete it names another runner: a
    // new athlete, made as the name is typed, takes the entry and its team;
    // the licence keeps its holder's name.
    QTest::newRow("without licence, row left") << "" << false << "NOUVEAU:F:ES:-:AC NORD" << 0;
    QTest::newRow("without licence, Escape") << "" << true << "COUREUR1:F:ES:-:AC NORD" << 0;
    QTest::newRow("licensed, row left") << "111111" << false << "NOUVEAU:F:?:-:AC NORD" << 1;
    QTest::newRow("licensed, Escape") << "111111" << true << "NOUVEAU:F:?:-:AC NORD" << 1;
    // A licence without a name (an unknown one typed) has no holder's name
    // to keep: the name is its athlete's own.
    QTest::newRow("licence without a name, row left")
        << "111111<sans nom>" << false << "NOUVEAU:F:ES:111111:AC NORD" << 0;
}

void TestResultsPages::nameTypedOverTheRowsAthlete()
{
    QFETCH(QString, licence);
    QFETCH(bool, escape);
    QFETCH(QString, entree);
    QFETCH(int, made);
    const bool sansNom = licence.endsWith("<sans nom>");
    licence.remove("<sans nom>");
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    const qint64 equipe =
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'AC NORD')", {compet});
    r.db().exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE dossard = 1", {equipe});
    r.db().exec("UPDATE tAthlete SET nolicence = ?, sexe = 'F', categorie = 'ES' WHERE nom = 'COUREUR1'",
                {licence.isEmpty() ? QVariant() : QVariant(licence)});
    if (sansNom)
        r.db().exec("UPDATE tAthlete SET nom = NULL WHERE nolicence = ?", {licence});
    r.enter(1);
    const int athletes = r.db().scalar("SELECT count(*) FROM tAthlete").toInt();
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::nom));
    r.ui.messages.clear();
    r.typeAt(ColRes::nom, "NOUVEAU");
    if (escape)
        QTest::keyClick(&r.grid(), Qt::Key_Escape);
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.names(), QStringList{entree.section(':', 0, 0)});
    QCOMPARE(r.model()->value(0, ColRes::nom).toString(), entree.section(':', 0, 0));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete").toInt(), athletes + made);
    QCOMPARE(r.db()
                 .scalar("SELECT a.nom || ':' || a.sexe || ':' || COALESCE(a.categorie, '-') || ':' || "
                         "COALESCE(a.nolicence, '-') || ':' || COALESCE(q.nomequipe, '-') FROM tEngagement_Individuel "
                         "e JOIN tAthlete a ON a.noathlete = e.noathlete LEFT JOIN tEquipe q ON q.noequipe = "
                         "e.noequipe WHERE e.dossard = 1")
                 .toString(),
             entree);
    if (!licence.isEmpty())
        QCOMPARE(r.db().scalar("SELECT nom FROM tAthlete WHERE nolicence = ?", {licence}).toString(),
                 sansNom ? QString("NOUVEAU") : QString("COUREUR1"));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete WHERE COALESCE(nom, '') = ''").toInt(), 0);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 5);
    QCOMPARE(r.ranking(), QStringList{"1:1"});
}

void TestResultsPages::ownNameTypedAgainOnTheResults_data()
{
    QTest::addColumn<QString>("licence"); // of the row's athlete
    QTest::addColumn<QString>("stored");  // its name
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entree"); // name:first name:year:licence of the entry's athlete
    QTest::addColumn<int>("made");       // athletes made
    // The row's own name in other letters, accents or with blanks around
    // it is no change: the licensee keeps the entry and the result.
    QTest::newRow("licensed, small letters") << "111111"
                                             << "COUREUR1"
                                             << "coureur1"
                                             << "COUREUR1:Jean:1990:111111" << 0;
    QTest::newRow("licensed, blank after") << "111111"
                                           << "COUREUR1"
                                           << "coureur1 "
                                           << "COUREUR1:Jean:1990:111111" << 0;
    QTest::newRow("licensed, blanks around") << "111111"
                                             << "COUREUR1"
                                             << "  Coureur1  "
                                             << "COUREUR1:Jean:1990:111111" << 0;
    QTest::newRow("licensed, accent left out") << "111111"
                                               << "ÉLODIE"
                                               << "elodie "
                                               << "ÉLODIE:Jean:1990:111111" << 0;
    QTest::newRow("licensed, accent typed") << "111111"
                                            << "ELODIE"
                                            << "Élodie"
                                            << "ELODIE:Jean:1990:111111" << 0;
    QTest::newRow("without licence, blank after") << ""
                                                  << "COUREUR1"
                                                  << "coureur1 "
                                                  << "COUREUR1:Jean:1990:-" << 0;
    QTest::newRow("without licence, accent left out") << ""
                                                      << "ÉLODIE"
                                                      << "ELODIE"
                                                      << "ÉLODIE:Jean:1990:-" << 0;
    // Another name stays another runner's (a licensee) or a correction (no
    // licence), stored without its blanks.
    QTest::newRow("licensed, another name") << "111111"
                                            << "COUREUR1"
                                            << " nouveau "
                                            << "NOUVEAU:::-" << 1;
    QTest::newRow("without licence, another name") << ""
                                                   << "COUREUR1"
                                                   << "nouveau "
                                                   << "NOUVEAU:Jean:1990:-" << 0;
}

// The name typed over a result's athlete follows the one rule of names:
// the same name, accents, case and the blanks around it aside, is no
// change; another name is stored without its blanks.
void TestResultsPages::ownNameTypedAgainOnTheResults()
{
    QFETCH(QString, licence);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, entree);
    QFETCH(int, made);
    Run r;
    r.db().exec("UPDATE tAthlete SET nom = ?, prenom = 'Jean', anneenaissance = '1990', nolicence = ? "
                "WHERE nom = 'COUREUR1'",
                {stored, licence.isEmpty() ? QVariant() : QVariant(licence)});
    r.enter(1);
    const int athletes = r.db().scalar("SELECT count(*) FROM tAthlete").toInt();
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::nom));
    r.ui.messages.clear();
    r.typeAt(ColRes::nom, typed);
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete").toInt(), athletes + made);
    QCOMPARE(r.db()
                 .scalar("SELECT a.nom || ':' || COALESCE(a.prenom, '') || ':' || COALESCE(a.anneenaissance, '') || "
                         "':' || COALESCE(a.nolicence, '-') FROM tResultat s JOIN tEngagement_Individuel e ON "
                         "e.noengagement = s.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete WHERE "
                         "e.dossard = 1")
                 .toString(),
             entree);
    QCOMPARE(r.model()->value(0, ColRes::nom).toString(), entree.section(':', 0, 0));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tAthlete WHERE nom <> trim(nom)").toInt(), 0);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 5);
}

void TestResultsPages::teamTypedOnTheResults_data()
{
    QTest::addColumn<bool>("entry"); // typed on bib 1's row, else on a row without entry
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("team"); // of the row's entry, "-" for no entry
    QTest::addColumn<int>("entries");
    const QString creation(
        "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?");
    QTest::newRow("row of an entry") << true << Answer::Yes << QStringList{} << "ASPTT" << 5;
    QTest::newRow("row without entry, made") << false << Answer::Yes << QStringList{creation} << "ASPTT" << 6;
    QTest::newRow("row without entry, not made") << false << Answer::No << QStringList{creation} << "-" << 5;
}

// A team typed on a result row is the team of the row's entry: found or
// made, never a renamed team; a row without entry is offered one.
void TestResultsPages::teamTypedOnTheResults()
{
    QFETCH(bool, entry);
    QFETCH(Answer, answer);
    QFETCH(QStringList, messages);
    QFETCH(QString, team);
    QFETCH(int, entries);
    Run r;
    r.enter(1);
    if (!entry)
        r.press(BoutonRes::Nouveau);
    const int row = entry ? 0 : 1;
    r.grid().setFocus();
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::nomequipe));
    r.ui.messages.clear();
    r.ui.answer(answer);
    r.typeAt(ColRes::nomequipe, "ASPTT");
    QTRY_COMPARE(r.ui.messages.size(), messages.size());
    QTRY_COMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), entries);
    QCOMPARE(r.ui.messageTexts(), messages);
    QTRY_COMPARE(r.db()
                     .scalar("SELECT COALESCE(upper(q.nomequipe), '-') FROM tResultat res LEFT JOIN "
                             "tEngagement_Individuel e ON e.noengagement = res.noengagement LEFT JOIN tEquipe q ON "
                             "q.noequipe = e.noequipe WHERE res.nocourse = ? ORDER BY res.place LIMIT 1 OFFSET ?",
                             {r.noCourse, row})
                     .toString(),
                 team);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEquipe WHERE upper(nomequipe) = 'ASPTT'").toInt(),
             team == "-" ? 0 : 1);
    // An entry made here is not hors-concours, as an imported entry.
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel WHERE hc IS NULL").toInt(), 0);
}

// Delete on the bib cell takes the result away from its entry; the entry
// keeps its bib.
void TestResultsPages::deleteOnTheBibUnlinksTheEntry()
{
    Run r;
    r.enter(2);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::dossard));
    QTest::keyClick(&r.grid(), Qt::Key_Delete);
    QCOMPARE(r.ranking(), (QStringList{"-:1", "2:2"}));
    QVERIFY(!r.model()->hasPending());
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 1").toInt(), 1);
}

void TestResultsPages::enterOnTheLastTime_data()
{
    QTest::addColumn<bool>("reader");
    QTest::addColumn<QStringList>("ranking");
    QTest::newRow("reader off: the next row") << false << QStringList{"1:1", "2:2", "-:3"};
    QTest::newRow("reader on: saved") << true << QStringList{"1:1", "2:2"};
}

// Enter on the time of the last row: the next finisher's row, on its bib;
// with the barcode reader on the row is saved and no row is added.
void TestResultsPages::enterOnTheLastTime()
{
    QFETCH(bool, reader);
    QFETCH(QStringList, ranking);
    Run r;
    r.enter(2);
    if (reader)
        r.app->mainWindow().action(menu::lecteurCodeBar(0))->trigger();
    r.grid().setFocus();
    r.grid().setCurrentCell(1, static_cast<int>(ColRes::performance));
    r.typeAt(ColRes::performance, "3100");
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.db().scalar("SELECT performancen FROM tResultat WHERE place = 2").toInt(), 3100);
    if (!reader) {
        QCOMPARE(r.grid().currentRow(), 2);
        QCOMPARE(r.grid().currentField(), QString("dossard"));
    }
}

// The print-filter button counts the race's stored filters.
// The race's two nodes count their rows as they come and go: the finishers
// typed, and the rows of the plain team ranking, an incomplete team (which
// the page does not list) among them.
void TestResultsPages::treeCountsFollowTheRows()
{
    Run r;
    const auto texte = [&r](const QString &key) { return r.compet()->item(key)->text(0); };
    r.enter(3);
    QCOMPARE(texte(r.resultsKey), QString("Résultats individuels(3)"));
    // A new row nobody has typed into yet is no result.
    r.press(BoutonRes::Nouveau);
    QCOMPARE(texte(r.resultsKey), QString("Résultats individuels(3)"));
    r.ui.answer(Answer::Yes);
    r.press(BoutonRes::Supprimer);
    QCOMPARE(texte(r.resultsKey), QString("Résultats individuels(3)"));

    // Two teams of two: bibs 1 and 2 complete, bib 3 alone.
    const qint32 compet = r.ws().competition()->NoCompetition();
    for (const char *nom : {"AC NORD", "AC SUD"})
        r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)", {compet, QString(nom)});
    r.db().exec("UPDATE tEngagement_Individuel SET noequipe = (SELECT noequipe FROM tEquipe WHERE nomequipe = "
                "CASE WHEN dossard IN (1, 2) THEN 'AC NORD' ELSE 'AC SUD' END)");
    r.db().exec("UPDATE tCourse SET nbathleteind = 2, nbathleteeq = 2 WHERE nocourse = ?", {r.noCourse});
    const QString equipes = r.ws().course()->resultatEq().key;
    r.click(equipes);
    QWidget *page = r.compet()->currentPage();
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tResultatEquipe WHERE nocourse = ?", {r.noCourse}).toInt(), 2);
    QCOMPARE(texte(equipes), QString("Résultats par équipe(2)"));
    r.click(r.resultsKey);
    QCOMPARE(texte(equipes), QString("Résultats par équipe(2)"));
}

// A header click on the race's team results shows them from their first
// row, whichever row was current.
void TestResultsPages::teamResultsSortShowsTheFirstRow()
{
    Run r;
    auto *page = r.resultatsDeuxEquipes();
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    grid::ui::GridView &grille = *page->grille();
    grid::GridModel &modele = *grille.gridModel();
    QCOMPARE(modele.rowCount(), 2);
    QCOMPARE(modele.value(0, "nomequipe").toString(), QString("AC NORD"));
    grille.setFocus();
    grille.setCurrentCell(0, modele.column("place"));
    QHeaderView *entete = grille.horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(entete->sectionViewportPosition(modele.column("nomequipe")) + 5, entete->height() / 2));
    QCOMPARE(modele.value(1, "nomequipe").toString(), QString("AC NORD"));
    QCOMPARE(grille.currentRow(), 0);
}

// The team results of a race take no Ctrl+letter: the workspace keeps its
// shortcuts for the pages that have them, and a race's teams are ranked by
// "Calcul place" alone.
void TestResultsPages::teamResultsOfARaceTakeNoShortcut()
{
    Run r;
    auto *page = r.resultatsDeuxEquipes();
    QVERIFY(page);
    grid::ui::GridView &grille = *page->grille();
    grid::GridModel &modele = *grille.gridModel();
    const auto classees = [&r] {
        return r.db()
            .scalar("SELECT count(*) FROM tResultatEquipe WHERE nocourse = ? AND place IS NOT NULL", {r.noCourse})
            .toInt();
    };
    QCOMPARE(modele.rowCount(), 0);
    QCOMPARE(classees(), 0);
    r.ui.messages.clear();
    for (QWidget *focus : {static_cast<QWidget *>(&grille), static_cast<QWidget *>(r.tree())}) {
        focus->setFocus();
        for (Qt::Key key : {Qt::Key_R, Qt::Key_N, Qt::Key_S, Qt::Key_E})
            QTest::keyClick(focus, key, Qt::ControlModifier);
        QCOMPARE(modele.rowCount(), 0);
        QCOMPARE(classees(), 0);
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    }
    // The button ranks them.
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(modele.rowCount(), 2);
}

void TestResultsPages::filterButtonCountsTheRaceFilters()
{
    Run r;
    QCOMPARE(r.page->bouton(BoutonRes::Filtre).text(), QString("Filtre(s) impression (0)..."));
    for (const char *nom : {"Dames", "Hommes"})
        r.db().exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (?, ?)", {r.noCourse, QString(nom)});
    r.click(r.ws().competition()->key());
    r.click(r.resultsKey);
    QCOMPARE(r.page->bouton(BoutonRes::Filtre).text(), QString("Filtre(s) impression (2)..."));
}

// The filter editor closed, the race's results page shows again: its button
// counts the filters just added.
void TestResultsPages::filterEditorClosedShowsTheNewCount()
{
    Run r;
    QTest::mouseClick(&r.page->bouton(BoutonRes::Filtre), Qt::LeftButton);
    printing::FenetreFiltreResultat *editeur = r.app->fenetresImpression()->filtresResultat();
    QVERIFY(editeur && editeur->isVisible());
    auto *ajouter = editeur->findChild<QPushButton *>("cmdAction(0)");
    QVERIFY(ajouter);
    QTest::mouseClick(ajouter, Qt::LeftButton);
    QTest::mouseClick(ajouter, Qt::LeftButton);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tFiltreIndiv WHERE nocourse = ?", {r.noCourse}).toInt(), 2);
    QTest::mouseClick(editeur->findChild<QPushButton *>("cmdAction(1)"), Qt::LeftButton);
    QVERIFY(!editeur->isVisible());
    auto *page = qobject_cast<workspace::PageResultatsInd *>(r.compet()->currentPage());
    QVERIFY(page);
    QCOMPARE(page->bouton(BoutonRes::Filtre).text(), QString("Filtre(s) impression (2)..."));
}

void TestResultsPages::deleteOnTheTeamCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("plain");   // the team's name without index exists already
    QTest::addColumn<QString>("team"); // "name:index" of bib 1's entry's team, "-" for none
    QTest::addColumn<int>("made");     // teams added by the key
    QTest::newRow("name: no team") << static_cast<int>(ColRes::nomequipe) << false << "-" << 0;
    QTest::newRow("index: the team without index, made")
        << static_cast<int>(ColRes::indiceequipe) << false << "Asptt:" << 1;
    QTest::newRow("index: the team without index, found")
        << static_cast<int>(ColRes::indiceequipe) << true << "ASPTT:" << 0;
}

// Delete on the team's name or index of a result row changes the team of
// the row's entry, never the team itself: no team, or the team of that name
// without index.
void TestResultsPages::deleteOnTheTeamCells()
{
    QFETCH(int, column);
    QFETCH(bool, plain);
    QFETCH(QString, team);
    QFETCH(int, made);
    Run r;
    const QVariant compet = r.ws().competition()->NoCompetition();
    const qint64 second =
        r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'ASPTT', 2)", {compet});
    if (plain)
        r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'ASPTT')", {compet});
    r.db().exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE dossard = 1", {second});
    r.enter(1);
    QCOMPARE(r.model()->value(0, ColRes::nomequipe).toString(), QString("ASPTT"));
    const int teams = r.db().scalar("SELECT count(*) FROM tEquipe").toInt();
    r.grid().setFocus();
    r.grid().setCurrentCell(0, column);
    r.ui.messages.clear();
    QTest::keyClick(&r.grid(), Qt::Key_Delete);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QVERIFY(!r.model()->hasPending());
    QCOMPARE(r.db()
                 .scalar("SELECT COALESCE(q.nomequipe || ':' || COALESCE(CAST(q.indiceequipe AS TEXT), ''), '-') "
                         "FROM tEngagement_Individuel e LEFT JOIN tEquipe q ON q.noequipe = e.noequipe WHERE "
                         "e.dossard = 1")
                 .toString(),
             team);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEquipe").toInt(), teams + made);
    QCOMPARE(r.db().scalar("SELECT indiceequipe FROM tEquipe WHERE noequipe = ?", {second}).toInt(), 2);
    QCOMPARE(r.model()->value(0, ColRes::nomequipe).toString(), team.section(':', 0, 0).replace('-', QString()));
    QCOMPARE(r.ranking(), QStringList{"1:1"});
}

void TestResultsPages::challengeTypedOnTheResults_data()
{
    QTest::addColumn<bool>("team");         // bib 1's entry has a team
    QTest::addColumn<QString>("challenge"); // of the team once the row is left
    QTest::newRow("row of a team") << true << "ENT";
    QTest::newRow("row without team") << false << "-";
}

// The challenge typed on a result row is the team's; a row without team
// has none to take it.
void TestResultsPages::challengeTypedOnTheResults()
{
    QFETCH(bool, team);
    QFETCH(QString, challenge);
    Run r;
    const qint64 equipe = r.db().insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, "
                                        "'ASPTT', 1)",
                                        {r.ws().competition()->NoCompetition()});
    if (team)
        r.db().exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE dossard IN (1, 2)", {equipe});
    r.enter(2);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::typeparticipant));
    r.ui.messages.clear();
    r.typeAt(ColRes::typeparticipant, "ENT");
    // Refused, the cell stays in edit: Escape gives the row back as it was.
    if (!team) {
        QVERIFY(r.grid().cellEditor());
        QTest::keyClick(r.grid().cellEditor(), Qt::Key_Escape);
    } else {
        // Written at once: the team's other row shows it, the cursor stays.
        QCOMPARE(r.db().scalar("SELECT typeparticipant FROM tEquipe WHERE noequipe = ?", {equipe}).toString(),
                 challenge);
        QCOMPARE(r.model()->value(1, ColRes::typeparticipant).toString(), challenge);
        QCOMPARE(r.grid().currentRow(), 0);
    }
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(
        r.db().scalar("SELECT COALESCE(typeparticipant, '-') FROM tEquipe WHERE noequipe = ?", {equipe}).toString(),
        challenge);
}

void TestResultsPages::typingHelpOnTheResults_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("item");   // picked in the list
    QTest::addColumn<QString>("stored"); // of bib 1's entry once the row is left
    QTest::newRow("team with its index") << static_cast<int>(ColRes::nomequipe) << "ASPTT 2"
                                         << "team ASPTT:2";
    QTest::newRow("category") << static_cast<int>(ColRes::categorie) << "VE"
                              << "category VE";
    // A nationality keeps its code, the first 3 characters of the line.
    QTest::newRow("nationality") << static_cast<int>(ColRes::nationalite) << "Esp - Espagne"
                                 << "nationality Esp";
}

// F3 on a column of the results grid opens its typing help; a team picked
// links the row's entry to that team (with its index), another pick goes
// into the cell.
void TestResultsPages::typingHelpOnTheResults()
{
    QFETCH(int, column);
    QFETCH(QString, item);
    QFETCH(QString, stored);
    Run r;
    const QVariant compet = r.ws().competition()->NoCompetition();
    for (int indice : {1, 2})
        r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'ASPTT', ?)",
                    {compet, indice});
    // Spain is among the nationalities a new base holds.
    r.enter(1);
    const int teams = r.db().scalar("SELECT count(*) FROM tEquipe").toInt();
    r.grid().setFocus();
    r.grid().setCurrentCell(0, column);
    QTest::keyClick(&r.grid(), Qt::Key_F3);
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> items = liste->rowsMatching(item, Qt::MatchStartsWith);
    QVERIFY2(!items.isEmpty(), qPrintable(item));
    liste->setCurrentRow(items.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QVERIFY(r.grid().leaveRow());
    const QString entree =
        r.db()
            .scalar("SELECT 'team ' || COALESCE(q.nomequipe || ':' || CAST(q.indiceequipe AS TEXT), "
                    "'-') || ' category ' || a.categorie || ' nationality ' || COALESCE(a.nationalite, '-') "
                    "FROM tEngagement_Individuel e JOIN tAthlete "
                    "a ON a.noathlete = e.noathlete LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
                    "WHERE e.dossard = 1")
            .toString();
    QVERIFY2(entree.contains(stored), qPrintable(entree));
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEquipe").toInt(), teams);
}

void TestResultsPages::namesakeOfAnotherCompetitionPickedOnAResult_data()
{
    QTest::addColumn<bool>("avecEngagement"); // the result of bib 1's entry, else a result without entry
    QTest::addColumn<QString>("message");     // the first shown
    QTest::addColumn<QString>("coureurs");    // the competition's athletes afterwards
    QTest::addColumn<QString>("lie");         // the result's athlete afterwards
    // The athlete of the row already has this result in the race: refused,
    // and nothing of the namesake is written over him.
    QTest::newRow("own result of an athlete") << true << "L'athlète participe déjà à cette course"
                                              << "COUREUR1,COUREUR2,COUREUR3"
                                              << "COUREUR1";
    // No athlete on the row: a new one of the competition, entered on "Oui".
    QTest::newRow("result without entry")
        << false << "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?"
        << "COUREUR1,COUREUR2,COUREUR3,COUREUR1 Pierre"
        << "COUREUR1 Pierre";
}

// A namesake of another competition picked in the name's typing help on a
// result row: on the result of an athlete already in the race the pick is
// refused and the athlete keeps his data; on a result without entry a new
// athlete of the competition is made from the namesake and entered.
void TestResultsPages::namesakeOfAnotherCompetitionPickedOnAResult()
{
    QFETCH(bool, avecEngagement);
    QFETCH(QString, message);
    QFETCH(QString, coureurs);
    QFETCH(QString, lie);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    r.db().exec("DELETE FROM tEngagement_Individuel WHERE dossard > 3");
    r.db().exec("DELETE FROM tAthlete WHERE nom > 'COUREUR3'");
    r.db().exec("UPDATE tAthlete SET nomrecherche = lower(nom), pratiquant = -1");
    const qint64 autre = r.db().insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, nomrecherche, prenomrecherche, sexe, "
                "categorie, pratiquant, nationalite) VALUES (?, '222222', 'COUREUR1', 'Pierre', 'coureur1', "
                "'pierre', 'M', 'SE', NULL, 'Ita')",
                {autre});
    if (avecEngagement) {
        r.enter(1);
    } else {
        r.db().exec("INSERT INTO tResultat (nocourse, place) VALUES (?, 1)", {r.noCourse});
        r.click(r.ws().competition()->key());
        r.click(r.resultsKey);
        r.page = qobject_cast<workspace::PageResultatsInd *>(r.compet()->currentPage());
        QVERIFY(r.page);
    }
    QCOMPARE(r.model()->rowCount(), 1);
    r.ui.messages.clear();
    if (!avecEngagement)
        r.ui.answer(Answer::Yes);
    r.grid().setFocus();
    r.grid().setCurrentCell(0, static_cast<int>(ColRes::nom));
    taperCellule(r.grid(), r.grid().currentColumn(), "cou", std::nullopt);
    QTest::keyClick(r.grid().cellEditor(), Qt::Key_F3);
    auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> lignes = liste->rowsMatching("COUREUR1 Pierre", Qt::MatchStartsWith);
    QCOMPARE(lignes.size(), 1);
    liste->setCurrentRow(lignes.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QVERIFY2(!r.ui.messages.isEmpty(), "nothing asked nor told");
    QVERIFY2(r.ui.messages.first().text.startsWith(message), qPrintable(r.ui.messages.first().text));
    QCOMPARE(r.db()
                 .scalar("SELECT group_concat(nom || COALESCE(' ' || prenom, ''), ',') FROM (SELECT nom, prenom FROM "
                         "tAthlete WHERE nocompetition = ? ORDER BY noathlete)",
                         {compet})
                 .toString(),
             coureurs);
    QCOMPARE(r.db()
                 .scalar("SELECT a.nom || COALESCE(' ' || a.prenom, '') FROM tResultat r JOIN tEngagement_Individuel "
                         "e ON e.noengagement = r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete")
                 .toString(),
             lie);
    // The runners keep practising; the namesake's unknown practising is no "not practising".
    QCOMPARE(
        r.db().scalar("SELECT count(*) FROM tAthlete WHERE nocompetition = ? AND pratiquant = 0", {compet}).toInt(), 0);
}

// Bib 2's result, of team AC NORD; another workstation (its own connection
// on the base) moves the result to bib 4's entry, gives bib 2's entry
// another runner or team, or deletes the result; here an athlete or a team
// is filled in on that row as read. Nothing is written: no athlete made or
// rewritten, no team made, the entries and results as the other left them,
// the collision told once.
void TestResultsPages::fillInOnAResultAnotherWorkstationChanged_data()
{
    QTest::addColumn<QString>("autre"); // UPDATE or DELETE of the other; ?: bib 2's result, then its entry
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("dit"); // the start of the one box
    const QString deplace("UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel WHERE "
                          "dossard = 4) WHERE noresultat = ?1");
    const QString coureur("UPDATE tEngagement_Individuel SET noathlete = (SELECT noathlete FROM tAthlete WHERE nom = "
                          "'COUREUR5') WHERE noengagement = ?2");
    const QString equipe("UPDATE tEngagement_Individuel SET noequipe = (SELECT noequipe FROM tEquipe WHERE nomequipe "
                         "= 'AC SUD') WHERE noengagement = ?2");
    const QString supprime("DELETE FROM tResultat WHERE noresultat = ?1");
    const QString modifiee("Cette ligne a été modifiée sur un autre poste");
    const QString supprimee("Cette ligne a été supprimée sur un autre poste");
    QTest::newRow("namesake picked, result moved to another entry") << deplace << "aide" << modifiee;
    QTest::newRow("namesake picked, entry given another runner") << coureur << "aide" << modifiee;
    QTest::newRow("namesake picked, result deleted") << supprime << "aide" << supprimee;
    QTest::newRow("Delete on the team, entry given another team") << equipe << "effacer nomequipe" << modifiee;
    QTest::newRow("Delete on the index, entry given another team") << equipe << "effacer indiceequipe" << modifiee;
    QTest::newRow("team typed, entry given another team") << equipe << "equipe ZORRO" << modifiee;
    QTest::newRow("team typed, result moved to another entry") << deplace << "equipe ZORRO" << modifiee;
    QTest::newRow("team typed, result deleted") << supprime << "equipe ZORRO" << supprimee;
}

void TestResultsPages::fillInOnAResultAnotherWorkstationChanged()
{
    QFETCH(QString, autre);
    QFETCH(QString, saisie);
    QFETCH(QString, dit);
    Run r;
    const qint32 compet = r.ws().competition()->NoCompetition();
    for (const char *nom : {"AC NORD", "AC SUD"})
        r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)", {compet, QString(nom)});
    r.db().exec("UPDATE tEngagement_Individuel SET noequipe = (SELECT noequipe FROM tEquipe WHERE nomequipe = "
                "CASE WHEN dossard IN (1, 2) THEN 'AC NORD' ELSE 'AC SUD' END)");
    r.db().exec("UPDATE tAthlete SET nomrecherche = lower(nom), pratiquant = -1");
    const qint64 autreCompet =
        r.db().insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    r.db().exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, nomrecherche, prenomrecherche, sexe, "
                "categorie, pratiquant) VALUES (?, '222222', 'DUPONT', 'Pierre', 'dupont', 'pierre', 'M', 'SE', -1)",
                {autreCompet});
    r.enter(4);
    const QVariant entree = r.db().scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 2");
    const QVariant resultat = r.db().scalar("SELECT noresultat FROM tResultat WHERE noengagement = ?", {entree});
    const int row = r.model()->rowOfKey(resultat);
    QVERIFY(row >= 0);
    {
        Database poste;
        poste.open(r.db().path());
        QString sql = autre;
        QVariantList params;
        if (sql.contains("?1"))
            params << resultat;
        if (sql.contains("?2"))
            params << entree;
        poste.exec(sql.replace("?1", "?").replace("?2", "?"), params);
    }
    const auto lignes = [&r](const QString &sql) { return firstColumn(r.db(), sql); };
    const QString athletes("SELECT noathlete || ':' || nocompetition || ':' || nom || ':' || COALESCE(prenom, '') || "
                           "':' || COALESCE(nolicence, '') FROM tAthlete ORDER BY noathlete");
    const QString equipes("SELECT noequipe || ':' || nomequipe || ':' || COALESCE(indiceequipe, '-') FROM tEquipe "
                          "ORDER BY noequipe");
    const QString engagements("SELECT dossard || ':' || noathlete || ':' || COALESCE(noequipe, '-') FROM "
                              "tEngagement_Individuel ORDER BY noengagement");
    const QString resultats("SELECT noresultat || ':' || COALESCE(noengagement, '-') FROM tResultat ORDER BY "
                            "noresultat");
    const QStringList avant[] = {lignes(athletes), lignes(equipes), lignes(engagements), lignes(resultats)};
    r.ui.messages.clear();
    r.ui.errorDialogs.clear();
    r.grid().setFocus();
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::nom));
    if (saisie == "aide") {
        taperCellule(r.grid(), r.grid().currentColumn(), "dup", std::nullopt);
        QTest::keyClick(r.grid().cellEditor(), Qt::Key_F3);
        auto *liste = r.page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
        QVERIFY(liste);
        QTRY_VERIFY(liste->isVisible());
        const QList<int> trouvees = liste->rowsMatching("DUPONT Pierre", Qt::MatchStartsWith);
        QCOMPARE(trouvees.size(), 1);
        liste->setCurrentRow(trouvees.first());
        QTest::keyClick(liste, Qt::Key_Return);
        QTRY_VERIFY(!liste->isVisible());
    } else if (saisie.startsWith("effacer")) {
        r.grid().setCurrentCell(row, r.model()->column(saisie.section(' ', 1)));
        QTest::keyClick(&r.grid(), Qt::Key_Delete);
    } else {
        r.typeAt(ColRes::nomequipe, saisie.section(' ', 1));
    }
    // The row left afterwards says nothing more.
    r.click(r.ws().state().tree().parentKey(r.resultsKey));
    QVERIFY2(r.ui.errorDialogs.isEmpty(), qPrintable(r.ui.errorDialogs.value(0).message));
    QVERIFY2(r.ui.messages.size() == 1, qPrintable(r.ui.messageTexts().join("\n----\n")));
    QVERIFY2(r.ui.lastMessage().startsWith(dit), qPrintable(r.ui.lastMessage()));
    QCOMPARE(lignes(athletes), avant[0]);
    QCOMPARE(lignes(equipes), avant[1]);
    QCOMPARE(lignes(engagements), avant[2]);
    QCOMPARE(lignes(resultats), avant[3]);
}

void TestResultsPages::bibThenTimeOnANewRow_data()
{
    QTest::addColumn<int>("key"); // that ends the bib's cell
    QTest::newRow("Tab") << static_cast<int>(Qt::Key_Tab);
    QTest::newRow("Enter") << static_cast<int>(Qt::Key_Return);
}

// A bib, then the key to the next cell, then the time, typed at a stretch:
// the cursor stays where the key took it while the bib finds its entry, so
// that the time goes into "Perf.", not into the bib.
void TestResultsPages::bibThenTimeOnANewRow()
{
    QFETCH(int, key);
    Run r;
    r.press(BoutonRes::Nouveau);
    QCOMPARE(r.grid().currentField(), QString("dossard"));
    QTest::keyClick(&r.grid(), '1');
    QTest::keyClick(r.grid().cellEditor(), static_cast<Qt::Key>(key));
    // The typed bib is taken up once the event loop turns, before the next
    // key comes in.
    QCoreApplication::processEvents();
    QCOMPARE(r.grid().currentField(), QString("performance"));
    r.ui.messages.clear();
    QTest::keyClick(&r.grid(), '3');
    QTest::keyClicks(r.grid().cellEditor(), "000");
    QTest::keyClick(r.grid().cellEditor(), Qt::Key_Tab);
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.ranking(), QStringList{"1:1"});
    QCOMPARE(r.db().scalar("SELECT performancen FROM tResultat").toInt(), 3000);
}

void TestResultsPages::finishesTypedFasterThanTheBibsAreFound_data()
{
    QTest::addColumn<QString>("keys"); // "\n" Enter, "\t" Tab
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<QList<int>>("times");
    QTest::newRow("bib, Enter, time") << "41\n3000\t" << QStringList{"41:1"} << QList<int>{3000};
    QTest::newRow("bib, Tab, time") << "41\t3000\t" << QStringList{"41:1"} << QList<int>{3000};
    QTest::newRow("two finishers at a stretch")
        << "41\n3000\n42\n3100\t" << QStringList{"41:1", "42:2"} << QList<int>{3000, 3100};
}

// Keys come faster than a bib finds its entry: each key is sent with no
// event processing in between, as a fast typist's keys reach the window in
// one batch. The keys wait for the bib: the time goes into its row, and an
// entry that exists is never offered for creation.
void TestResultsPages::finishesTypedFasterThanTheBibsAreFound()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, ranking);
    QFETCH(QList<int>, times);
    Run r;
    const QVariant epreuve =
        r.db().scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {r.noCourse});
    for (int bib : {41, 42}) {
        const qint64 athlete =
            r.db().insert("INSERT INTO tAthlete (nocompetition, nom, categorie, sexe) VALUES (?, ?, 'SE', 'M')",
                          {r.ws().competition()->NoCompetition(), QStringLiteral("COUREUR%1").arg(bib)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, "
                    "typeengagement) VALUES (?, ?, ?, 0, 'E')",
                    {epreuve, athlete, bib});
    }
    r.press(BoutonRes::Nouveau);
    QCOMPARE(r.grid().currentField(), QString("dossard"));
    r.ui.messages.clear();
    taperSansPause(keys);
    QTRY_COMPARE(r.ranking(), ranking);
    QVERIFY(r.grid().leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.ranking(), ranking);
    QList<int> stored;
    for (const QString &t : firstColumn(r.db(),
                                        "SELECT r.performancen FROM tResultat r JOIN tEngagement_Individuel e "
                                        "ON e.noengagement = r.noengagement WHERE r.nocourse = ? ORDER BY e.dossard",
                                        {r.noCourse}))
        stored << t.toInt();
    QCOMPARE(stored, times);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 7);
}

void TestResultsPages::keysTypedAfterABibNotTaken_data()
{
    QTest::addColumn<QString>("refus"); // what refuses the bib: placed, entry, category or busy
    // Typed at a stretch on a new row, after bibs 1 and 2; those after a "|"
    // while the program waited on the base, read once it turns again.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box"); // the one box shown, whole
    QTest::addColumn<QStringList>("ranking");
    QTest::addColumn<QString>("cell"); // the bib cell of the last row, the cursor on it
    // The first box's note, the line it shows when a key typed ahead is
    // taken from it: a question says what No drops, a refusal what it dropped.
    QTest::addColumn<QString>("note");
    const QString apres("Ce qui a été saisi après ce dossard n'a pas été pris en compte.");
    const QString siNon("Si vous répondez Non, ce qui a été saisi après ce dossard ne sera pas pris en compte.");
    const QString placed = "L'athlète participe déjà à cette course\r\n";
    QTest::newRow("already placed, then its time")
        << "placed"
        << "1\n3000\t" << placed + apres << QStringList{"1:1", "2:2", "-:3"} << "" << apres;
    // A finisher typed, then the same bib again and the next one: the next
    // one is never placed without a word.
    QTest::newRow("already placed, then the next bib")
        << "placed"
        << "3\n3000\n3\n4\n"
        << placed + apres << QStringList{"1:1", "2:2", "3:3", "-:4"} << "" << apres;
    QTest::newRow("already placed, nothing typed after") << "placed"
                                                         << "1\n"
                                                         << placed << QStringList{"1:1", "2:2", "-:3"} << "" << apres;
    QTest::newRow("no entry, No") << "entry"
                                  << "99\n3000\t"
                                  << "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer "
                                     "l'engagement ?\r\n" +
                                         siNon
                                  << QStringList{"1:1", "2:2", "-:3"} << "" << siNon;
    const QString creation("Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer "
                           "l'engagement ?\r\n" +
                           siNon + " | ");
    // Yes makes no entry of a text that holds no number: said, with what was
    // typed after it (the question said only No drops it).
    QTest::newRow("no number, Yes") << "create"
                                    << "4b\n3000\t"
                                    << creation + "Format de dossard non valide (format numérique)\r\n" + apres
                                    << QStringList{"1:1", "2:2", "-:3"} << "" << siNon;
    // The entry asked for cannot be written: the base held by another
    // workstation, or any failure of the event's writer.
    QTest::newRow("no entry, Yes, busy base")
        << "create busy"
        << "99\n3000\t"
        << creation +
               "La base de données est occupée par un autre poste : le dossard 99 n'a pas pu être enregistré.\r\nIl "
               "reste dans sa case : tapez-le de nouveau dans quelques instants.\r\n" +
               apres
        << QStringList{"1:1", "2:2", "-:3"} << "99" << siNon;
    QTest::newRow("no entry, Yes, the event refuses it")
        << "create refused"
        << "99\n3000\t"
        << creation +
               "L'erreur suivante s'est déclenchée:\r\n\r\nentrée refusée\r\n No : 3146\r\n Source : INSERT INTO "
               "tEngagement_Individuel (noepreuvecompetition,dossard,noequipe,hc) VALUES (?,?,?,?)\r\n" +
               apres + "\r\nentrée refusée\r\nErreur base de données."
        << QStringList{"1:1", "2:2", "-:3"} << "" << siNon;
    // Beyond a bib's range: refused as a bib is.
    QTest::newRow("bib beyond range")
        << "overflow"
        << "99999999999\n3000\t"
        << "L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6\r\n Source : Quorel "
           "Pedral\r\n" +
               apres
        << QStringList{"1:1", "2:2", "-:3"} << "" << apres;
    QTest::newRow("category refused")
        << "category"
        << "3\n3000\t"
        << "La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?\r\n" + siNon
        << QStringList{"1:1", "2:2", "-:3"} << "" << siNon;
    // The bib stays in its cell to be typed again.
    QTest::newRow("busy base") << "busy"
                               << "3\n3000\t"
                               << "La base de données est occupée par un autre poste : le dossard 3 n'a pas pu être "
                                  "enregistré.\r\nIl reste dans sa case : tapez-le de nouveau dans quelques "
                                  "instants.\r\n" +
                                      apres
                               << QStringList{"1:1", "2:2", "-:3"} << "3" << apres;
    // Its time typed while the program waited: the box tells it too (the box
    // used to drop it unseen).
    QTest::newRow("busy base, the time typed during the wait")
        << "busy"
        << "3\n|3000\t"
        << "La base de données est occupée par un autre poste : le dossard 3 n'a pas pu être enregistré.\r\nIl reste "
           "dans sa case : tapez-le de nouveau dans quelques instants.\r\n" +
               apres
        << QStringList{"1:1", "2:2", "-:3"} << "3" << apres;
}

// Keys typed at a stretch after a bib that is then not taken, whatever
// refuses it: they were its time or the next finisher, and never go into
// the bib's cell the cursor comes back to (a time there became a bib, its
// entry made or placed without a question). The refusal says they are not
// taken; once it is told, keys go on as ever.
void TestResultsPages::keysTypedAfterABibNotTaken()
{
    QFETCH(QString, refus);
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QStringList, ranking);
    QFETCH(QString, cell);
    QFETCH(QString, note);
    Run r;
    r.enter(2);
    // Their times, under those typed next.
    for (int row : {0, 1}) {
        r.grid().setCurrentCell(row, static_cast<int>(ColRes::performance));
        taperCellule(r.grid(), static_cast<int>(ColRes::performance), row == 0 ? "2000" : "2500", Qt::Key_Tab);
        QVERIFY(r.grid().leaveRow());
    }
    QCOMPARE(firstColumn(r.db(), "SELECT performance FROM tResultat ORDER BY place"),
             (QStringList{"20'00''", "25'00''"}));
    if (refus == "category") {
        // A race for cadets; the seniors typed on it are asked about.
        r.db().exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
                    {QString("CA") + QChar(5), r.noCourse});
        r.click(r.ws().competition()->key());
        r.click(r.resultsKey);
        r.ui.answer(Answer::No);
    }
    if (refus == "entry")
        r.ui.answer(Answer::No);
    if (refus.startsWith("create"))
        r.ui.answer(Answer::Yes);
    if (refus == "create refused")
        r.db().exec("CREATE TRIGGER refus BEFORE INSERT ON tEngagement_Individuel BEGIN "
                    "SELECT RAISE(ABORT, 'entrée refusée'); END");
    r.press(BoutonRes::Nouveau);
    std::unique_ptr<HeldFile> autre;
    if (refus == "busy" || refus == "create busy") {
        autre = std::make_unique<HeldFile>(r.db().path(), HeldFile::Hold::Write);
        QVERIFY(autre->held());
    }
    r.grid().setFocus();
    QCOMPARE(boitesApresSaisie(r.ui, keys), box);
    QCOMPARE(r.ui.messages.first().noteSaisieAvance, note);
    autre.reset();
    QCOMPARE(r.ranking(), ranking);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 5);
    const int last = static_cast<int>(ranking.size()) - 1;
    QCOMPARE(r.grid().currentRow(), last);
    QCOMPARE(r.grid().currentField(), QString("dossard"));
    QVERIFY(!r.grid().isEditing());
    QCOMPARE(r.model()->value(last, ColRes::dossard).toString(), cell);
    // The bib corrected is taken, its time typed after it.
    r.ui.messages.clear();
    if (refus == "category")
        r.ui.answer(Answer::Yes);
    taperSansPause("5\n3100\t");
    QTRY_COMPARE(r.ranking().constLast(), QStringLiteral("5:%1").arg(ranking.size()));
    QVERIFY(r.grid().leaveRow());
    QCOMPARE(r.db()
                 .scalar("SELECT r.performancen FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement "
                         "= r.noengagement WHERE e.dossard = 5")
                 .toInt(),
             3100);
    QCOMPARE(r.ui.messages.size(), refus == "category" ? 1 : 0);
}

void TestResultsPages::keysTypedAfterARefusedTimeNotTaken_data()
{
    // Typed at a stretch on a new row after bibs 1 and 2 (a bib, its time
    // refused, what follows); those after a "|" while the program waited on
    // the base, read once it turns again.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box"); // the one box shown, whole
    const QString refus("Format de performance non valide\r\n");
    const QString note("Ce qui a été saisi ensuite n'a pas été pris en compte.");
    QTest::newRow("the next time typed on") << "3\n1e3\n1108\n" << refus + note;
    QTest::newRow("the next bib typed on") << "3\n1e3\n4\n" << refus + note;
    QTest::newRow("typed during a wait") << "3\n1e3\n|1108\n" << refus + note;
    QTest::newRow("nothing typed after") << "3\n1e3\n" << refus;
    QTest::newRow("a letter in the time") << "3\n31x5\n1108\n" << refus + note;
}

// A time refused, the keys typed on after it with no pause (the next time,
// the next bib) are dropped: they were meant for what follows it, never for
// the cell that keeps the refused text. Its box says so; the cell stays in
// edit with what was typed, the bib placed without a time, nothing else.
void TestResultsPages::keysTypedAfterARefusedTimeNotTaken()
{
    QFETCH(QString, keys);
    QFETCH(QString, box);
    Run r;
    r.enter(2);
    r.db().exec("UPDATE tResultat SET performance = '20''00''''', performancen = 2000");
    r.model()->reload();
    r.press(BoutonRes::Nouveau);
    r.grid().setFocus();
    QCOMPARE(boitesApresSaisie(r.ui, keys), box);
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "3:3"}));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tResultat WHERE performancen <> 99999999").toInt(), 2);
    QVERIFY(r.grid().isEditing());
    QCOMPARE(r.grid().currentField(), QString("performance"));
    const QString tape = keys.section(QLatin1Char('\n'), 1, 1);
    QCOMPARE(r.grid().cellEditor()->text(), tape);
    QCOMPARE(QApplication::focusWidget(), r.grid().cellEditor());
    // Once told, keys go on as ever: the time mended is taken.
    r.ui.messages.clear();
    r.grid().cellEditor()->selectAll();
    taperSansPause("5000\n");
    QTRY_COMPARE(r.db()
                     .scalar("SELECT r.performancen FROM tResultat r JOIN tEngagement_Individuel e ON "
                             "e.noengagement = r.noengagement WHERE e.dossard = 3")
                     .toInt(),
                 5000);
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.messageTexts().join(" | ")));
}

void TestResultsPages::keysTypedAfterABibNeverAnswerItsBox_data()
{
    QTest::addColumn<QString>("bib");
    QTest::addColumn<QString>("box"); // its text, its note under it
    const QString note("Ce qui a été saisi après ce dossard n'a pas été pris en compte.");
    QTest::newRow("already placed") << "1"
                                    << "L'athlète participe déjà à cette course\n" + note;
    QTest::newRow("no entry") << "99"
                              << "Il n'existe pas d'engagement avec ce numéro de dossard.\nVoulez-vous créer "
                                 "l'engagement ?\nSi vous répondez Non, ce qui a été saisi après ce dossard ne sera "
                                 "pas pris en compte.";
}

// The program's own boxes, keys typed as the keyboard gives them, each with
// its time: a bib, then its time and Return at a stretch. The box the bib
// opens comes while the keys after it are typed: they never answer it (its
// Return closed it before anyone read it, the time gone without a word); the
// box says so, and waits for a key typed once it can be read.
void TestResultsPages::keysTypedAfterABibNeverAnswerItsBox()
{
    QFETCH(QString, bib);
    QFETCH(QString, box);
    Run r(true);
    r.enter(2);
    r.press(BoutonRes::Nouveau);
    r.grid().setFocus();
    // A key pressed and released as the keyboard gives it, with its time,
    // to the widget that has the focus.
    ulong temps = 100000;
    const auto taper = [&temps](QChar c) {
        const bool entree = c == QLatin1Char('\n');
        const int touche = entree ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        const QString texte = entree ? QStringLiteral("\r") : QString(c);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            if (QWidget *cible = QApplication::focusWidget()) {
                QKeyEvent e(type, touche, Qt::NoModifier, texte);
                e.setTimestamp(temps);
                QApplication::sendEvent(cible, &e);
            }
    };
    bool prete = false;
    bool ouverte = false;
    QString texte;
    // The box watched for as the keys are handled: once it shows with the
    // focus, the keys typed after the bib reach it.
    QTimer guet;
    guet.setInterval(0);
    connect(&guet, &QTimer::timeout, this, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || !QApplication::focusWidget() || QApplication::focusWidget()->window() != m)
            return;
        guet.stop();
        prete = true;
        auto *mb = qobject_cast<QMessageBox *>(m);
        // Its time and Return, typed at a stretch after the bib while the
        // box opens.
        for (const QChar c : QStringLiteral("3000\n")) {
            temps += 30;
            taper(c);
        }
        QCoreApplication::processEvents();
        ouverte = mb && QApplication::activeModalWidget() == mb;
        texte = mb ? mb->text() : QString();
        // Read, it is answered after a pause: No to a question.
        temps += 1500;
        taper(box.contains(QLatin1Char('?')) ? QLatin1Char('n') : QLatin1Char('\n'));
        QCoreApplication::processEvents();
        if (QWidget *reste = QApplication::activeModalWidget())
            reste->close();
    });
    guet.start();
    for (const QChar c : bib + QLatin1Char('\n')) {
        temps += 30;
        taper(c);
    }
    QTRY_VERIFY(prete);
    QVERIFY2(ouverte, "a key typed before the box could be read answered it");
    QCOMPARE(texte, box);
    // Nothing of the keys typed after the bib was taken: no time, no entry,
    // the bib not placed again.
    QCOMPARE(r.ranking(), (QStringList{"1:1", "2:2", "-:3"}));
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tResultat WHERE performancen = 3000").toInt(), 0);
    QCOMPARE(r.db().scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 5);
}

// An adapted youth race places every finisher 1. Bibs typed at the keyboard
// (bib, Enter to the time, Enter to the next row) stay in the order they
// were typed, an entry made on the entry list among imported ones and the
// new row not yet linked included: the typed bibs never land in other cells.
void TestResultsPages::adaptedYouthFinishTypedAtTheKeyboard()
{
    Run r;
    // Bib 6 made on the entry list as a late runner is.
    r.click(competition::nodeKey(r.ws().epreuve()->key, competition::NodeType::Entries));
    auto *liste = qobject_cast<workspace::EntryListPage *>(r.compet()->currentPage());
    QVERIFY(liste);
    QTest::mouseClick(liste->button(0), Qt::LeftButton);
    liste->grid()->setFocus();
    liste->grid()->setCurrentCell(liste->grid()->currentRow(), liste->grid()->gridModel()->column("dossard"));
    QTest::keyClick(liste->grid(), '6');
    QTest::keyClick(liste->grid()->cellEditor(), Qt::Key_Return);
    QVERIFY(liste->grid()->leaveRow());
    QCOMPARE(r.hc(6).isNull() ? QString("Null") : r.hc(6).toString(), QString("0"));

    r.db().exec("UPDATE tCourse SET epadaptejeune = -1 WHERE nocourse = ?", {r.noCourse});
    r.ws().course()->param().epAdapteJeune = true;
    r.click(r.resultsKey);
    r.page = qobject_cast<workspace::PageResultatsInd *>(r.compet()->currentPage());
    QVERIFY(r.page);
    r.press(BoutonRes::Nouveau);
    for (const char bib : {'2', '6', '1'}) {
        QCOMPARE(r.grid().currentField(), QString("dossard"));
        QTest::keyClick(&r.grid(), bib);
        QTest::keyClick(r.grid().cellEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(r.grid().currentField(), QString("performance"));
        QTest::keyClick(&r.grid(), Qt::Key_Return);
    }
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    QCOMPARE(r.grid().currentRow(), 3);
    QCOMPARE(r.grid().currentField(), QString("dossard"));
    QStringList grille;
    for (int row = 0; row < r.model()->rowCount(); ++row)
        grille << r.model()->value(row, ColRes::dossard).toString() + ':' +
                      r.model()->value(row, ColRes::place).toString() + ':' +
                      r.model()->value(row, ColRes::qualif).toString() + ':' +
                      r.model()->value(row, ColRes::nom).toString();
    QCOMPARE(grille, (QStringList{"2:1::COUREUR2", "6:1::", "1:1::COUREUR1", ":1::"}));
}

// The results page reached through the tree takes the keys at once: the grid
// has the focus, on its first row, so a finish is typed without a click into
// the grid.
void TestResultsPages::pageShownTakesTheKeysAtOnce()
{
    Run r;
    r.enter(3);
    r.click(r.ws().course()->key);
    QVERIFY(!r.grid().isVisible());
    r.click(r.resultsKey);
    QTRY_COMPARE(QApplication::focusWidget(), &r.grid());
    QCOMPARE(r.grid().currentRow(), 0);
    // Ctrl+N on the grid: the next finisher's row, its bib typed at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(r.model()->rowCount(), 4);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    QVERIFY(r.grid().cellEditor());
    QTest::keyClick(r.grid().cellEditor(), Qt::Key_Return);
    QTRY_COMPARE(r.ranking().constLast(), QString("4:4"));
    // Rows read again by a command of the race (its places cleared): the
    // first row is current.
    r.grid().setCurrentCell(2, static_cast<int>(ColRes::performance));
    r.ui.answer(Answer::Yes);
    QVERIFY(r.ws().commandes().run("EffacerPlaceRes"));
    QCOMPARE(r.grid().currentRow(), 0);
    QCOMPARE(r.grid().currentColumn(), static_cast<int>(ColRes::performance));
}

void TestResultsPages::clearingAsksFirst_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<QStringList>("rows"); // "bib:place:time" by bib
    const QString temps = QStringLiteral("Vous allez effacer tous les temps de la course.\r\nVoulez-vous continuer ?");
    const QString places =
        QStringLiteral("Vous allez effacer toutes les places de la course.\r\nVoulez-vous continuer ?");
    const QStringList intacts{"1:1:501", "2:2:502", "3:3:503"};
    QTest::newRow("times, No") << "mnuTvwResultatInd_sm1(3)" << temps << int(Answer::No) << intacts;
    QTest::newRow("times, Yes") << "mnuTvwResultatInd_sm1(3)" << temps << int(Answer::Yes)
                                << QStringList{"1:1:-", "2:2:-", "3:3:-"};
    QTest::newRow("places, No") << "mnuTvwResultatInd_sm1(4)" << places << int(Answer::No) << intacts;
    QTest::newRow("places, Yes") << "mnuTvwResultatInd_sm1(4)" << places << int(Answer::Yes)
                                 << QStringList{"1:-:501", "2:-:502", "3:-:503"};
}

// "Effacer des temps..." and "Effacer des places..." ask first: No leaves the
// race as it was, Yes clears every time, or every place, and nothing else.
void TestResultsPages::clearingAsksFirst()
{
    QFETCH(QString, item);
    QFETCH(QString, question);
    QFETCH(int, reponse);
    QFETCH(QStringList, rows);
    Run r;
    r.enter(3);
    r.db().exec("UPDATE tResultat SET performancen = 500 + place WHERE nocourse = ?", {r.noCourse});
    r.ui.answer(Answer(reponse));
    const qsizetype boites = r.ui.messages.size();
    r.choose(item);
    QCOMPARE(r.ui.messages.size(), boites + 1);
    QCOMPARE(r.ui.lastMessage(), question);
    QVERIFY(!r.ui.hasPendingAnswers());
    QCOMPARE(firstColumn(r.db(),
                         "SELECT e.dossard || ':' || COALESCE(CAST(r.place AS TEXT), '-') || ':' || "
                         "COALESCE(CAST(r.performancen AS TEXT), '-') FROM tResultat r JOIN tEngagement_Individuel e "
                         "ON e.noengagement = r.noengagement WHERE r.nocourse = ? ORDER BY e.dossard",
                         {r.noCourse}),
             rows);
}

void TestResultsPages::numberingKeepsTheGridsRow_data()
{
    QTest::addColumn<bool>("ctrlR");
    QTest::newRow("Calcul place") << false;
    QTest::newRow("Ctrl+R") << true;
}

// A numbering goes back to the row the grid stood on (its position, the rows
// now in place order), the cursor in its column.
void TestResultsPages::numberingKeepsTheGridsRow()
{
    QFETCH(bool, ctrlR);
    Run r;
    r.enter(4);
    r.distances({1, 3, 2, 4});
    r.ws().NodeClick(r.resultsKey);
    QTRY_COMPARE(r.model()->rowCount(), 4);
    r.grid().setFocus();
    r.grid().setCurrentCell(2, static_cast<int>(ColRes::performance));
    if (ctrlR)
        QTest::keyClick(&r.grid(), Qt::Key_R, Qt::ControlModifier);
    else
        r.press(BoutonRes::CalculPlace);
    if (!ctrlR)
        QCOMPARE(r.ranking(), (QStringList{"4:1", "2:2", "3:3", "1:4"}));
    QCOMPARE(r.grid().currentRow(), 2);
    QCOMPARE(r.grid().currentColumn(), static_cast<int>(ColRes::performance));
    QTRY_COMPARE(QApplication::focusWidget(), &r.grid());
}

// Another workstation holds the base while this one writes, on each kind of
// write a secretary makes (the waits go through the port's blocked wait,
// the test's clock: nothing sleeps).
void TestResultsPages::busyWaitSaidOnlyWhileItLasts_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("releasedAfter"); // ms of the wait, -1 never
    for (const char *write : {"bib", "delete", "team cell", "typing help", "competition page", "categories"}) {
        QTest::addRow("%s, short wait", write) << write << 150;
        QTest::addRow("%s, a wait that lasts", write) << write << 3000;
        QTest::addRow("%s, held past the wait", write) << write << -1;
    }
}

void TestResultsPages::busyWaitSaidOnlyWhileItLasts()
{
    QFETCH(QString, write);
    QFETCH(int, releasedAfter);
    const EcritureOccupee e = ecritureOccupee(write);
    Run r;
    e.avant(r);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!e.ecrit(r));
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    auto autre = std::make_unique<HeldFile>(r.db().path(), HeldFile::Hold::Write);
    QVERIFY(autre->held());
    int attendu = 0;
    int ditApres = -1; // the wait when the status bar first said it
    QString ditALaLiberation;
    Pointer pointeurALaLiberation = Pointer::Default;
    r.ui.onWaitBlocked = [&](int ms) {
        if (ditApres < 0 && r.ui.lastStatus("Operation") == kOccupee)
            ditApres = attendu;
        attendu += ms;
        if (releasedAfter >= 0 && attendu >= releasedAfter && autre) {
            ditALaLiberation = r.ui.lastStatus("Operation");
            pointeurALaLiberation = r.ui.pointer;
            autre.reset();
        }
    };
    e.ecrire(r);
    if (releasedAfter < 0) {
        QTRY_COMPARE(r.ui.messages.size(), 1);
        const QString boite = r.ui.lastMessage();
        QVERIFY2(boite.startsWith(e.boite), qPrintable(boite));
        for (const char *moteur : {"No :", "Source", "locked", "INSERT", "UPDATE", "BEGIN", "Erreur base"})
            QVERIFY2(!boite.contains(moteur), qPrintable(boite));
        // Said while it waited; over by the time the box opens.
        QVERIFY(ditApres >= 0);
        QVERIFY(r.ui.operationStatusAtBox.last() != kOccupee);
        // Ten seconds of waiting, then given up: nothing written.
        QCOMPARE(attendu, 10000);
        QVERIFY(!e.ecrit(r));
    } else {
        QTRY_VERIFY(e.ecrit(r));
        QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
        QVERIFY(!autre);
        if (releasedAfter < 200) {
            // A short wait says nothing.
            QCOMPARE(ditApres, -1);
            for (const auto &[pane, text] : std::as_const(r.ui.statusTexts))
                QVERIFY2(text != kOccupee, qPrintable(text));
        } else {
            QCOMPARE(ditALaLiberation, kOccupee);
            QVERIFY(pointeurALaLiberation == Pointer::Busy);
        }
    }
    if (ditApres >= 0)
        QVERIFY2(ditApres >= 200 && ditApres <= 1000, qPrintable(QString::number(ditApres)));
    QVERIFY(r.ui.lastStatus("Operation") != kOccupee);
    QVERIFY(r.ui.pointer == Pointer::Default);
}

QP_PROGRAM_TEST_MAIN(TestResultsPages)
#include "tst_resultspages.moc"
