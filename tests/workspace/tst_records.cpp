// Records driven as a user would: detection from the competition's popup,
// the record candidates window (typing help, homologation flag, copy,
// deletion), "Ajouter un record..." on the results grid, the records
// report, and the performance export from the popups.

#include "core/StatusMessage.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/competition/EtatRecords.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/results/cResultat.h"
#include "platform/Zip.h"
#include "printing/Impression.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "rules/CandidatsRecord.h"
#include "shell/Application.h"
#include "shell/FenetreRecord.h"

#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/PageResultatsEkiden.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/PopupMenuWidgets.h"
#include <QScreen>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;
using qp::workspace::ColCandidat;
using qp::workspace::FenetreGestionRecord;

namespace
{

// The program with one cross-country competition, one race of the 10 km
// road event (code 261) and three finishers, and the reference records of
// that event.
struct Run {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;
    qint32 compet = 0;
    qint32 noCourse = 0;
    QString cleCourse;
    QString cleResultats;
    QList<qint32> resultats;

    Run()
    {
        app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
        app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
        QVERIFY(ws().commandes().run("AddEpreuve"));
        QVERIFY(ws().commandes().run("AddCourse"));
        compet = ws().competition()->NoCompetition();
        noCourse = ws().course()->NoCourse();
        cleCourse = ws().course()->key;
        cleResultats = ws().course()->resultat().key;
        db().exec(
            "INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord, codefamille, formatperf, "
            "ordreedit) VALUES ('261', '10 km route', 'C', 'Rd', 'Fo', 'xxhxx''xx''''', 1), "
            "('850', 'Heure', 'D', 'Rd', 'Fo', 'xxxkmxxxm', 2), ('100', '100 m', 'C', 'Rd', 'Sp', 'xx''''xx', 3)");
        db().exec("UPDATE tCourse SET codeappel = '261' WHERE nocourse = ?", {noCourse});
        const QVariant epreuve =
            db().scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {noCourse});
        // Durand beats the departmental and national records, Martin equals
        // the departmental one, Petit beats nothing.
        const QList<std::tuple<QString, QString, int>> coureurs{
            {"DURAND", "Bel", 2750}, {"MARTIN", "FRA", 3000}, {"PETIT", "", 3500}};
        for (const auto &[nom, nat, perf] : coureurs) {
            db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe, nodept, noligue, "
                      "nationalite) VALUES (?, ?, 'Luc', 'SE', 'M', '075', 'IDF', ?)",
                      {compet, nom, nat});
            db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, "
                      "typeengagement) VALUES (?, last_insert_rowid(), ?, 0, 'E')",
                      {epreuve, resultats.size() + 1});
            db().exec(
                "INSERT INTO tResultat (noengagement, nocourse, performancen, performance) "
                "VALUES (last_insert_rowid(), ?, ?, ?)",
                {noCourse, perf, QStringLiteral("00h%1'%2''").arg(perf / 100).arg(perf % 100, 2, 10, QChar('0'))});
            resultats << db().scalar("SELECT last_insert_rowid()").toInt();
        }
        record("D", "075", "E", 3000, "Holder", "Jean");
        record("N", "", "E", 2800, "National", "Paul");
        record("R", "IDF", "E", 2950, "Regional", "Eric");
    }
    ~Run() { app.reset(); }

    void record(const QString &niveau, const QString &ratt, const QString &chrono, int perf, const QString &nom,
                const QString &prenom)
    {
        db().exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance, "
                  "performancen, nom, prenom) VALUES ('261', 'SE', 'M', ?, ?, ?, ?, ?, ?, ?)",
                  {niveau, ratt, chrono, QString::number(perf), perf, nom, prenom});
    }

    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    workspace::CompetitionWindow *competWindow() { return app->competitionWindow(); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    void click(const QString &key)
    {
        QTreeWidget *tree = competWindow()->tree();
        QTreeWidgetItem *i = competWindow()->item(key);
        QVERIFY2(i, qPrintable(key));
        tree->scrollToItem(i);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(i).center());
    }
    // The results grid of the race shown, on the row of result `noResultat`.
    void ligneResultat(qint32 noResultat)
    {
        click(cleResultats);
        grid::GridModel *resultats = ws().state().donnees().model(grid::Grille::Resultats);
        QVERIFY(resultats);
        const int ligne = resultats->rowOfKey(noResultat);
        QVERIFY(ligne >= 0);
        ws().state().donnees().moveTo(grid::Grille::Resultats, ligne);
        ws().state().donnees().setCurrent(grid::Grille::Resultats, ligne, 0);
    }
    void choose(const QString &item)
    {
        QAction *a = app->popups().action(item);
        QVERIFY2(a && a->isEnabled(), qPrintable(item));
        a->trigger();
    }
    FenetreGestionRecord *fenetre() { return app->mainWindow().findChild<FenetreGestionRecord *>(); }
    // "Détecter..." on the competition's popup.
    FenetreGestionRecord *detecter()
    {
        click(QStringLiteral("%1_1").arg(compet));
        choose("mnuTvwCompetition_sm1Rec(0)");
        return fenetre();
    }
    // The same, the candidates grid focused.
    FenetreGestionRecord *detecterDansGrille()
    {
        FenetreGestionRecord *f = detecter();
        if (f)
            f->grille()->setFocus();
        return f;
    }
    // "level|category|label" of the window's rows.
    QStringList lignes(FenetreGestionRecord &f)
    {
        QStringList out;
        grid::GridModel &m = f.modele();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, ColCandidat::nom).toString() + "|" + m.value(r, ColCandidat::record).toString() + "|" +
                       m.value(r, ColCandidat::performanceref).toString();
        return out;
    }
    int ligneDe(FenetreGestionRecord &f, const QString &nom, const QString &niveau)
    {
        for (int r = 0; r < f.modele().rowCount(); ++r)
            if (f.modele().value(r, ColCandidat::nom).toString() == nom &&
                f.modele().value(r, ColCandidat::record).toString() == niveau)
                return r;
        return -1;
    }
};

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void counterTexts_data();
    void counterTexts();
    void manualTimingMask_data();
    void manualTimingMask();
    void detectFromTheCompetitionPopup();
    void competitionWithoutEventClosesTheWindow();
    void detectionWithoutOfficialEventSaysNothing_data();
    void detectionWithoutOfficialEventSaysNothing();
    void levelChosenInTheTypingHelp();
    void homologationDuplicateAndDelete();
    void candidatesMenuActsOnTheSelection();
    void candidateChangedOnAnotherWorkstation_data();
    void candidateChangedOnAnotherWorkstation();
    void deleteKeyClearsNoCandidateCell_data();
    void deleteKeyClearsNoCandidateCell();
    void addARecordFromTheResultsGrid();
    void performanceExportFromThePopups();
    void exportCheckOfRacesWithoutOfficialEvent_data();
    void exportCheckOfRacesWithoutOfficialEvent();
    void aChangedPerformanceDropsItsCandidates_data();
    void aChangedPerformanceDropsItsCandidates();
    void recordsReport();
    void ekidenTeamsClaimRecords();
    void referenceRecordsListedAndSorted();
    void referenceRecordNamesInFrenchOrder();
    void referenceRecordSavedSortsTheList();
    void referenceRecordAddedAndDeleted();
    void referenceRecordReopensUnderItsFamily();
    void referenceRecordRightClickKeepsTheShownRow();
    void referenceRecordSavedWhenItsRowIsGone();
    void referenceRecordsWindowClosedOpensAnew_data();
    void referenceRecordsWindowClosedOpensAnew();
    void referenceRecordsWindowClosedOverARefusedPerformance_data();
    void referenceRecordsWindowClosedOverARefusedPerformance();
    void referenceRecordFilterTakesTheItemBegun_data();
    void referenceRecordFilterTakesTheItemBegun();
    void referenceRecordSavedAsShownKeepsWhatItLacked();
    void referenceRecordDate_data();
    void referenceRecordDate();
    void referenceRecordPerformanceTyped_data();
    void referenceRecordPerformanceTyped();
    void referenceRecordPerformanceTypedOver_data();
    void referenceRecordPerformanceTypedOver();
    void referenceRecordPerformanceUnderAFamilyWithoutEvent();
    void referenceRecordOtherRowClickedAfterThePerformance_data();
    void referenceRecordOtherRowClickedAfterThePerformance();
    void referenceRecordRefusedPerformanceToldOncePerLeave_data();
    void referenceRecordRefusedPerformanceToldOncePerLeave();
};

void TestRecords::counterTexts_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("i");
    QTest::addColumn<QString>("texte");
    QTest::newRow("none") << 0 << 0 << "0 record identifié";
    QTest::newRow("one, none pending") << 1 << 0 << "1 record identifié ,aucun en instance d'homologation";
    QTest::newRow("one, pending") << 1 << 1 << "1 record identifié";
    QTest::newRow("three, one pending") << 3 << 1 << "3 records identifiés ,seulement 1 en instance d'homologation";
    QTest::newRow("three, all pending") << 3 << 3 << "3 records identifiés";
}

void TestRecords::counterTexts()
{
    QFETCH(int, n);
    QFETCH(int, i);
    QFETCH(QString, texte);
    QCOMPARE(rules::TexteNbRecord(n, i), texte);
}

void TestRecords::manualTimingMask_data()
{
    QTest::addColumn<QString>("masque");
    QTest::addColumn<QString>("chrono");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("manual, mask ending in x") << "xx''xx"
                                              << "M"
                                              << "xx''x";
    QTest::newRow("electric") << "xx''xx"
                              << "E"
                              << "xx''xx";
    QTest::newRow("none") << "xx''xx"
                          << ""
                          << "xx''xx";
    QTest::newRow("manual, mask ending otherwise") << "xxhxx'xx''"
                                                   << "M"
                                                   << "xxhxx'xx''";
    QTest::newRow("unknown timing") << "xx''xx"
                                    << "Z"
                                    << "";
}

void TestRecords::manualTimingMask()
{
    QFETCH(QString, masque);
    QFETCH(QString, chrono);
    QFETCH(QString, attendu);
    QCOMPARE(records::GetFormatPerfChrono(masque, chrono), attendu);
}

void TestRecords::detectFromTheCompetitionPopup()
{
    Run r;
    // "Consulter..." before any detection: an empty window.
    r.click(QStringLiteral("%1_1").arg(r.compet));
    r.choose("mnuTvwCompetition_sm1Rec(1)");
    FenetreGestionRecord *f = r.fenetre();
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->compteur()->text(), QString("0 record identifié"));
    QVERIFY(f->grille()->isColumnHidden(static_cast<int>(ColCandidat::vitessevent)));
    // The screen's width less 10 fx, two thirds of its height less 60 fy.
    const QRect ecran = f->screen()->availableGeometry();
    const double fx = std::max(1.0, ecran.width() / 800.0);
    const double fy = std::max(1.0, ecran.height() / 600.0);
    QCOMPARE(f->size(), QSize(qRound(ecran.width() - 10 * fx), qRound((ecran.height() - 60 * fy) * 2 / 3)));

    QCOMPARE(r.detecter(), f); // one window serves every opening
    QCOMPARE(f->windowTitle(), QString("Gestion des records sur ") + r.ws().competition()->NomCompetition());
    QCOMPARE(f->modele().rowCount(), 4);
    QCOMPARE(f->compteur()->text(), QString("4 records identifiés ,aucun en instance d'homologation"));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tResultat WHERE record = 'R'"), 2);
    QCOMPARE(r.count("SELECT detectionrecord FROM tCourse WHERE nocourse = ?", {r.noCourse}), -1);
    QVERIFY(r.ligneDe(*f, "MARTIN", "D") >= 0);
    QVERIFY(r.ligneDe(*f, "PETIT", "D") < 0);
    QVERIFY(r.ui.messages.isEmpty());

    // "Consulter..." from the race: its candidates, the wind column shown.
    r.click(r.cleCourse);
    r.choose("mnuTvwCourse_sm1Rec(1)");
    QCOMPARE(f->modele().rowCount(), 4);
    QVERIFY(!f->grille()->isColumnHidden(static_cast<int>(ColCandidat::vitessevent)));
    QCOMPARE(f->windowTitle(), QString("Gestion des records sur ") + r.ws().course()->NomCourse());

    // Shift and a click on "Nom": descending, the same row current; the
    // next opening sorts on the event again, still descending.
    grid::ui::GridView *vue = f->grille();
    vue->setCurrentCell(r.ligneDe(*f, "MARTIN", "D"), 0);
    const QVariant martin = f->modele().key(vue->currentRow());
    QHeaderView *entete = vue->horizontalHeader();
    const int nom = static_cast<int>(ColCandidat::nom);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(entete->sectionViewportPosition(nom) + 5, 5));
    QCOMPARE(f->modele().sort(), (grid::Sort{"nom", true}));
    QCOMPARE(f->modele().value(0, ColCandidat::nom).toString(), QString("MARTIN"));
    QCOMPARE(f->modele().key(vue->currentRow()), martin);
    r.choose("mnuTvwCourse_sm1Rec(1)");
    QCOMPARE(f->modele().sort(), (grid::Sort{"nomepreuve", true}));

    // The workspace closed: the window goes with its competitions.
    r.app->mainWindow().action(menu::competition(8))->trigger();
    QVERIFY(!f->isVisible());
}

// A competition without any event has no candidates to show: the window
// goes rather than keep the rows of the other competition.
void TestRecords::competitionWithoutEventClosesTheWindow()
{
    Run r;
    FenetreGestionRecord *f = r.detecter();
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->modele().rowCount(), 4);
    r.app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
    const qint32 vide = r.count("SELECT MAX(nocompetition) FROM tCompetition");
    QVERIFY(vide != r.compet);
    r.click(QStringLiteral("%1_1").arg(vide));
    r.choose("mnuTvwCompetition_sm1Rec(1)");
    QCOMPARE(r.ui.messageTexts(), QStringList{"Aucune épreuve sur la compétition !"});
    QVERIFY(!f->isVisible());
}

void TestRecords::detectionWithoutOfficialEventSaysNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("popup");
    QTest::newRow("road races, official events not loaded") << 3 << "DELETE FROM tEpreuve"
                                                            << "mnuTvwCompetition_sm1Rec(0)";
    QTest::newRow("road race without its official event") << 3 << "UPDATE tCourse SET codeappel = NULL"
                                                          << "mnuTvwCourse_sm1Rec(0)";
    QTest::newRow("cross") << 1 << "UPDATE tCourse SET codeappel = NULL"
                           << "mnuTvwCompetition_sm1Rec(0)";
}

// A detection that can find nothing, as no race names an official event,
// reports nothing itself: the window shows what there is.
void TestRecords::detectionWithoutOfficialEventSaysNothing()
{
    QFETCH(int, type);
    QFETCH(QString, sql);
    QFETCH(QString, popup);
    Run r;
    r.db().exec("UPDATE tCompetition SET notypecompet = ? WHERE nocompetition = ?", {type, r.compet});
    r.db().exec(sql);
    r.click(popup.startsWith("mnuTvwCourse") ? r.cleCourse : QStringLiteral("%1_1").arg(r.compet));
    r.choose(popup);
    QCOMPARE(r.ui.messageTexts(), QStringList());
    QVERIFY(r.ui.errorDialogs.isEmpty());
    QVERIFY(r.fenetre() && r.fenetre()->isVisible());
    QCOMPARE(r.fenetre()->modele().rowCount(), 0);
}

void TestRecords::levelChosenInTheTypingHelp()
{
    Run r;
    FenetreGestionRecord *f = r.detecter();
    QVERIFY(f);
    const int ligne = r.ligneDe(*f, "MARTIN", "D");
    QVERIFY(ligne >= 0);
    grid::ui::GridView *vue = f->grille();
    vue->setFocus();
    // F3 on a column without a list does nothing; on "Niveau" the five levels.
    vue->setCurrentCell(ligne, static_cast<int>(ColCandidat::nom));
    QTest::keyClick(vue, Qt::Key_F3);
    QVERIFY(!f->listeAide()->isVisible());
    vue->setCurrentCell(ligne, static_cast<int>(ColCandidat::record));
    QTest::keyClick(vue, Qt::Key_F3);
    grid::ui::TypingHelpList *liste = f->listeAide();
    QVERIFY(liste->isVisible());
    QStringList items;
    for (int i = 0; i < liste->count(); ++i)
        items << liste->itemText(i);
    QCOMPARE(items, (QStringList{"D - départemental", "R - régional", "N - national", "E - Européen", "M - mondial"}));
    liste->setFocus();
    liste->setCurrentRow(2);
    QTest::keyClick(liste, Qt::Key_Return);
    QVERIFY(!liste->isVisible());

    // National: the national record and its holder, the label rebuilt.
    const QVariant cle = f->modele().key(ligne);
    const QVariantMap c = r.db().rows("SELECT * FROM tRecordAthlete WHERE norecordathlete = ?", {cle}).value(0);
    QCOMPARE(c["record"].toString(), QString("N"));
    QCOMPARE(c["performancerefn"].toInt(), 2800);
    QCOMPARE(c["nomref"].toString(), QString("National"));
    QCOMPARE(c["librecord"].toString(), QString("Record National SEM - 10 km route"));

    // Typed in lower case: stored in upper case; no record at that level:
    // the reference fields emptied.
    const int l2 = f->modele().rowOfKey(cle);
    vue->setCurrentCell(l2, static_cast<int>(ColCandidat::record));
    QTest::keyClick(vue, Qt::Key_E);
    QLineEdit *editeur = vue->cellEditor();
    QVERIFY(editeur);
    QTest::keyClick(editeur, Qt::Key_Return);
    const QVariantMap e = r.db().rows("SELECT * FROM tRecordAthlete WHERE norecordathlete = ?", {cle}).value(0);
    QCOMPARE(e["record"].toString(), QString("E"));
    QVERIFY(e["performancerefn"].isNull());
    QVERIFY(e["nomref"].isNull());
    QCOMPARE(e["librecord"].toString(), QString("Record Européen SEM - 10 km route"));

    // A kind typed keeps its case; the label follows it.
    vue->setCurrentCell(f->modele().rowOfKey(cle), static_cast<int>(ColCandidat::typerecord));
    QTest::keyClick(vue, Qt::Key_M, Qt::ShiftModifier);
    editeur = vue->cellEditor();
    QVERIFY(editeur);
    editeur->selectAll();
    QTest::keyClicks(editeur, "Mp");
    QTest::keyClick(editeur, Qt::Key_Return);
    const QVariantMap mp = r.db().rows("SELECT * FROM tRecordAthlete WHERE norecordathlete = ?", {cle}).value(0);
    QCOMPARE(mp["typerecord"].toString(), QString("Mp"));
    QCOMPARE(mp["librecord"].toString(), QString("Meilleure performance Européen SEM - 10 km route"));
}

void TestRecords::homologationDuplicateAndDelete()
{
    Run r;
    FenetreGestionRecord *f = r.detecterDansGrille();
    QVERIFY(f);
    grid::ui::GridView *vue = f->grille();
    const int ligne = r.ligneDe(*f, "MARTIN", "D");
    const QVariant cle = f->modele().key(ligne);

    // O on "IH": validated, the counter follows; O on "A déjà le rec." nothing.
    vue->setCurrentCell(ligne, static_cast<int>(ColCandidat::statutih));
    QTest::keyClick(vue, Qt::Key_O);
    QCOMPARE(r.count("SELECT statutih FROM tRecordAthlete WHERE norecordathlete = ?", {cle}), -1);
    QCOMPARE(f->compteur()->text(), QString("4 records identifiés ,seulement 1 en instance d'homologation"));
    vue->setCurrentCell(ligne, static_cast<int>(ColCandidat::recordegalite));
    QTest::keyClick(vue, Qt::Key_O);
    QVERIFY(!f->modele().hasPending());

    // "Dupliquer": a copy not pending, current and alone selected.
    vue->setCurrentCell(f->modele().rowOfKey(cle), 0);
    f->DupliquerRecord();
    QCOMPARE(f->modele().rowCount(), 5);
    const QVariant copie = f->modele().key(vue->currentRow());
    QVERIFY(copie != cle);
    QCOMPARE(vue->selectedRowNumbers(), QList<int>{vue->currentRow()});
    QCOMPARE(r.count("SELECT statutih FROM tRecordAthlete WHERE norecordathlete = ?", {copie}), 0);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat1 = ?", {r.resultats[1]}), 2);

    // "Supprimer..." on the copy: No keeps it; Yes deletes it alone, the
    // mark stays (the first candidate remains).
    r.ui.answer(Answer::No);
    f->SupprimerRecords();
    QCOMPARE(r.ui.lastMessage(), QString("Vous allez supprimer les records sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(f->modele().rowCount(), 5);
    r.ui.answer(Answer::Yes);
    f->SupprimerRecords();
    QCOMPARE(f->modele().rowCount(), 4);
    QCOMPARE(r.db().scalar("SELECT record FROM tResultat WHERE noresultat = ?", {r.resultats[1]}).toString(),
             QString("R"));

    // Its only candidate deleted: Martin's mark goes.
    vue->clearSelection();
    vue->setCurrentCell(f->modele().rowOfKey(cle), 0);
    r.ui.answer(Answer::No);
    f->SupprimerRecords();
    QCOMPARE(r.db().scalar("SELECT record FROM tResultat WHERE noresultat = ?", {r.resultats[1]}).toString(),
             QString("R"));
    r.ui.answer(Answer::Yes);
    f->SupprimerRecords();
    QVERIFY(r.db().scalar("SELECT record FROM tResultat WHERE noresultat = ?", {r.resultats[1]}).isNull());
    QCOMPARE(f->compteur()->text(), QString("3 records identifiés ,aucun en instance d'homologation"));

    // The popup menu of the grid.
    QCOMPARE(f->menu()->actions().size(), 3);
    QCOMPARE(f->menu()->actions().at(2)->text(), QString("Supprimer..."));
}

// A right click on the candidates grid leaves the current row and the
// selection as they are: "Supprimer..." deletes the rows selected, not the
// row under the pointer; below the rows, with nothing selected, the menu
// opens on the current row.
void TestRecords::candidatesMenuActsOnTheSelection()
{
    Run r;
    FenetreGestionRecord *f = r.detecterDansGrille();
    QVERIFY(f);
    grid::ui::GridView *vue = f->grille();
    grid::GridModel &m = f->modele();
    QCOMPARE(m.rowCount(), 4);
    const auto clicDroit = [vue](const QPoint &at) {
        QTest::mousePress(vue->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, vue->viewport()->mapToGlobal(at));
        QApplication::sendEvent(vue->viewport(), &menu);
        QTest::mouseRelease(vue->viewport(), Qt::RightButton, {}, at);
    };
    const QVariant garde = m.key(0);
    const QVariantList supprimes{m.key(1), m.key(2)};
    vue->setCurrentCell(2, 0);
    vue->clearSelection();
    for (int ligne : {1, 2})
        vue->selectionModel()->select(m.index(ligne, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    clicDroit(vue->visualRect(m.index(0, 2)).center());
    QTRY_VERIFY(f->menu()->isVisible());
    QCOMPARE(vue->currentRow(), 2);
    QCOMPARE(vue->selectedRowNumbers(), (QList<int>{1, 2}));
    f->menu()->hide();
    r.ui.answer(Answer::Yes);
    f->menu()->findChild<QAction *>("mnuRecord1(2)")->trigger();
    QCOMPARE(r.ui.lastMessage(), QString("Vous allez supprimer les records sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecordAthlete WHERE norecordathlete = ?", {garde}), 1);
    for (const QVariant &cle : supprimes)
        QCOMPARE(r.count("SELECT COUNT(*) FROM tRecordAthlete WHERE norecordathlete = ?", {cle}), 0);

    // Nothing selected, a click below the rows: the menu of the current row.
    vue->setCurrentCell(0, 0);
    vue->clearSelection();
    const QPoint dessous(5, vue->viewport()->height() - 3);
    QVERIFY(!vue->indexAt(dessous).isValid());
    clicDroit(dessous);
    QTRY_VERIFY(f->menu()->isVisible());
    f->menu()->hide();
    QCOMPARE(vue->currentRow(), 0);
}

void TestRecords::candidateChangedOnAnotherWorkstation_data()
{
    QTest::addColumn<QString>("commande"); // the popup's item
    QTest::addColumn<QString>("ailleurs"); // the other workstation's SQL on Martin's candidate
    QTest::addColumn<QString>("dit");      // what is told after the question, empty: nothing
    QTest::addColumn<QString>("apres");    // Martin's candidates stored (IH, category), his result's mark
    const QString change = "UPDATE tRecordAthlete SET statutih = -1, categorierecord = 'ES' WHERE norecordathlete = ?";
    const QString suppression = "DELETE FROM tRecordAthlete WHERE norecordathlete = ?";
    QTest::newRow("Supprimer") << "mnuRecord1(2)"
                               << ""
                               << ""
                               << "| -";
    QTest::newRow("Supprimer, changed elsewhere") << "mnuRecord1(2)" << change << "modifiée sur un autre poste"
                                                  << "IH ES | R";
    QTest::newRow("Supprimer, deleted elsewhere") << "mnuRecord1(2)" << suppression << ""
                                                  << "| -";
    QTest::newRow("Dupliquer") << "mnuRecord1(0)"
                               << ""
                               << ""
                               << "- SE, - SE | R";
    QTest::newRow("Dupliquer, changed elsewhere") << "mnuRecord1(0)" << change << "modifiée sur un autre poste"
                                                  << "IH ES | R";
    QTest::newRow("Dupliquer, deleted elsewhere") << "mnuRecord1(0)" << suppression << "supprimée sur un autre poste"
                                                  << "| R";
}

// "Supprimer..." and "Dupliquer" act on a candidate only while it holds what
// the window read: one another workstation changed meanwhile is neither
// deleted (nor its result's mark cleared) nor copied, one it deleted is
// not copied; told once, the rows shown as they stand. One deleted there
// is gone as asked.
void TestRecords::candidateChangedOnAnotherWorkstation()
{
    QFETCH(QString, commande);
    QFETCH(QString, ailleurs);
    QFETCH(QString, dit);
    QFETCH(QString, apres);
    Run r;
    FenetreGestionRecord *f = r.detecterDansGrille();
    QVERIFY(f);
    grid::ui::GridView *vue = f->grille();
    const int ligne = r.ligneDe(*f, "MARTIN", "D");
    QVERIFY(ligne >= 0);
    const QVariant cle = f->modele().key(ligne);
    // A candidate made last on this connection: a copy that inserts nothing
    // would answer its key.
    r.db().exec("INSERT INTO tRecordAthlete (noresultat1, statutih) VALUES (?, 0)", {r.resultats[2]});
    r.db().exec("DELETE FROM tRecordAthlete WHERE noresultat1 = ?", {r.resultats[2]});
    if (!ailleurs.isEmpty()) {
        Database poste;
        poste.open(r.db().path());
        poste.exec(ailleurs, {cle});
    }
    vue->clearSelection();
    vue->setCurrentCell(ligne, 0);
    const qsizetype avant = r.ui.messages.size();
    if (commande == "mnuRecord1(2)")
        r.ui.answer(Answer::Yes);
    f->menu()->findChild<QAction *>(commande)->trigger();
    QStringList dits = r.ui.messageTexts().mid(avant);
    if (commande == "mnuRecord1(2)")
        QCOMPARE(dits.takeFirst(),
                 QString("Vous allez supprimer les records sélectionnés.\r\nVoulez-vous continuer ?"));
    if (dit.isEmpty()) {
        QVERIFY2(dits.isEmpty(), qPrintable(dits.join(" | ")));
    } else {
        QCOMPARE(dits.size(), 1);
        QVERIFY2(dits.first().contains(dit), qPrintable(dits.first()));
    }
    QStringList stockes;
    for (const QVariantMap &c : r.db().rows("SELECT statutih, categorierecord FROM tRecordAthlete WHERE "
                                            "noresultat1 = ? ORDER BY norecordathlete",
                                            {r.resultats[1]}))
        stockes << QString(Database::fromStored(c["statutih"]) ? "IH " : "- ") + c["categorierecord"].toString();
    const QVariant marque = r.db().scalar("SELECT record FROM tResultat WHERE noresultat = ?", {r.resultats[1]});
    QCOMPARE(stockes.join(", ") + (stockes.isEmpty() ? "| " : " | ") + (marque.isNull() ? "-" : marque.toString()),
             apres);
    // The window shows Martin's candidates as stored, the current row one of
    // his when he has one.
    QStringList montres;
    for (int i = 0; i < f->modele().rowCount(); ++i)
        if (f->modele().value(i, ColCandidat::nom).toString() == "MARTIN")
            montres << QString(Database::fromStored(f->modele().value(i, ColCandidat::statutih)) ? "IH " : "- ") +
                           f->modele().value(i, ColCandidat::categorierecord).toString();
    QCOMPARE(montres, stockes);
    if (!stockes.isEmpty())
        QCOMPARE(f->modele().value(vue->currentRow(), ColCandidat::nom).toString(), QString("MARTIN"));
}

void TestRecords::deleteKeyClearsNoCandidateCell_data()
{
    QTest::addColumn<int>("colonne");
    QTest::newRow("Niveau") << static_cast<int>(ColCandidat::record);
    QTest::newRow("Cat. rec.") << static_cast<int>(ColCandidat::categorierecord);
    QTest::newRow("Type") << static_cast<int>(ColCandidat::typerecord);
    QTest::newRow("IH") << static_cast<int>(ColCandidat::statutih);
}

// Delete on a candidate's cell empties nothing; in a cell being typed it
// deletes the character after the caret, as in any text field.
void TestRecords::deleteKeyClearsNoCandidateCell()
{
    QFETCH(int, colonne);
    Run r;
    FenetreGestionRecord *f = r.detecterDansGrille();
    QVERIFY(f);
    grid::ui::GridView *vue = f->grille();
    const int ligne = r.ligneDe(*f, "MARTIN", "D");
    QVERIFY(ligne >= 0);
    const QVariant valeur = f->modele().value(ligne, colonne);
    QVERIFY(!valeur.isNull());
    vue->setCurrentCell(ligne, colonne);
    QTest::keyClick(vue, Qt::Key_Delete);
    QVERIFY(!vue->isEditing());
    QVERIFY(!f->modele().hasPending());
    QCOMPARE(f->modele().value(ligne, colonne), valeur);
    if (colonne == static_cast<int>(ColCandidat::statutih))
        return;

    vue->setCurrentCell(ligne, colonne);
    QTest::keyClick(vue, Qt::Key_N, Qt::ShiftModifier);
    QLineEdit *editeur = vue->cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, "R");
    QTest::keyClick(editeur, Qt::Key_Home);
    QTest::keyClick(editeur, Qt::Key_Delete);
    QVERIFY(vue->isEditing());
    QCOMPARE(editeur->text(), QString("R"));
}

void TestRecords::addARecordFromTheResultsGrid()
{
    Run r;
    // The last row (Petit, no record): marked, and a candidate with no level.
    r.ligneResultat(r.resultats[2]);
    if (QTest::currentTestFailed())
        return;
    r.choose("mnuSaisieResultat_sm1(4)");
    QCOMPARE(r.db().scalar("SELECT record FROM tResultat WHERE noresultat = ?", {r.resultats[2]}).toString(),
             QString("R"));
    FenetreGestionRecord *f = r.fenetre();
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->modele().rowCount(), 1);
    QCOMPARE(f->modele().value(0, ColCandidat::nom).toString(), QString("PETIT"));
    QVERIFY(f->modele().value(0, ColCandidat::record).isNull());
    QCOMPARE(f->modele().value(0, ColCandidat::categorierecord).toString(), QString("SE"));
    QCOMPARE(f->modele().value(0, ColCandidat::typerecord).toString(), QString("Rd"));
    QVERIFY(f->grille()->isColumnHidden(static_cast<int>(ColCandidat::vitessevent)));
    // Not sent for homologation: stored false, its "IH" cell reads "Non".
    const QVariant ih = r.db().scalar("SELECT statutih FROM tRecordAthlete WHERE noresultat1 = ?", {r.resultats[2]});
    QVERIFY(!ih.isNull());
    QCOMPARE(ih.toInt(), 0);
    const QModelIndex cellule = f->modele().index(0, static_cast<int>(ColCandidat::statutih));
    QCOMPARE(f->modele().data(cellule).toString(), QString("Non"));
}

// The performance export from the competition's popup, unvalidated podiums
// first: "Non" stops before the record question; "Oui" goes on to the
// archive. Then the results grid's popup exports its current result alone.
void TestRecords::performanceExportFromThePopups()
{
    Run r;
    for (int i = 0; i < r.resultats.size(); ++i)
        r.db().exec("UPDATE tResultat SET place = ? WHERE noresultat = ?", {i + 1, r.resultats[i]});
    r.db().exec("INSERT INTO tPodium (noresultat1, niveaupodium, categoriepodium, placepodium, statutvalid) "
                "VALUES (?, 'D', 'SE', 1, 0)",
                {r.resultats[0]});
    r.click(QStringLiteral("%1_1").arg(r.compet));
    r.ui.answer(Answer::No);
    r.choose("mnuTvwCompetition_sm16(4)");
    QCOMPARE(r.ui.messages.size(), 1);
    QVERIFY2(r.ui.lastMessage().contains("podium individuel a été détecté sur les courses et aucun validé.La liste"),
             qPrintable(r.ui.lastMessage()));
    QVERIFY(r.ui.lastMessage().endsWith("Voulez-vous continuer ?"));
    QVERIFY(r.ui.fileRequests.isEmpty());

    const QString compet = r.install.path("compet.zip");
    r.ui.answer(Answer::Yes);
    r.ui.answer(Answer::Yes); // the record question
    r.ui.answerFile(compet);
    r.ui.answer(Answer::Yes); // the export's question
    r.choose("mnuTvwCompetition_sm16(4)");
    QVERIFY2(r.ui.lastMessage().endsWith("Tous les enregistrements ont été effectués avec succès."),
             qPrintable(r.ui.messageTexts().join(" | ")));
    QVERIFY(!r.ui.hasPendingAnswers());
    QCOMPARE(r.ui.lastStatus(QString::fromLatin1(kPaneOperation)), pret());
    QCOMPARE(zip::memberNames(compet), QStringList{"compet.xml"});

    r.ligneResultat(r.resultats[1]);
    if (QTest::currentTestFailed())
        return;
    const QString un = r.install.path("un.zip");
    r.ui.answerFile(un);
    r.ui.answer(Answer::Yes);
    r.choose("mnuSaisieResultat_sm1(5)");
    QVERIFY2(r.ui.lastMessage().endsWith("Tous les enregistrements ont été effectués avec succès."),
             qPrintable(r.ui.messageTexts().join(" | ")));
    QVERIFY(r.ui.fileRequests.last().fileName.endsWith("_MARTIN"));
    QTemporaryDir dir;
    QVERIFY(zip::extractFile(un, "un.xml", dir.path(), "kq73-ruv48"));
    QFile xml(dir.filePath("un.xml"));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const QByteArray contenu = xml.readAll();
    QCOMPARE(contenu.count("<RST "), 1);
}

void TestRecords::exportCheckOfRacesWithoutOfficialEvent_data()
{
    QTest::addColumn<bool>("detected"); // a detection visited the race
    QTest::addColumn<QString>("first"); // the question's first sentence
    QTest::newRow("visited") << true << "La détection des records a été effectuée sur toutes les épreuves à exporter";
    QTest::newRow("never visited") << false
                                   << "La détection des records a été effectuée sur 0 épreuve / 1 épreuve à exporter.";
}

// A race without official event (a cross's) is checked before its
// performance export as any race is: whether a detection visited it.
void TestRecords::exportCheckOfRacesWithoutOfficialEvent()
{
    QFETCH(bool, detected);
    QFETCH(QString, first);
    Run r;
    r.db().exec("UPDATE tCourse SET codeappel = NULL, detectionrecord = ?", {detected ? -1 : 0});
    r.click(r.cleCourse);
    r.ui.answer(Answer::No); // the record question
    r.choose("mnuTvwCourse_sm12(2)");
    QCOMPARE(
        r.ui.messageTexts(),
        QStringList{first + "\r\n(0 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?"});
    QVERIFY(r.ui.fileRequests.isEmpty());
}

void TestRecords::aChangedPerformanceDropsItsCandidates_data()
{
    QTest::addColumn<bool>("failing"); // the candidates cannot be deleted
    QTest::newRow("written") << false;
    QTest::newRow("candidates refused") << true;
}

// A performance typed again drops the result's candidates in the row's own
// write: when they cannot go, the performance is not written either.
void TestRecords::aChangedPerformanceDropsItsCandidates()
{
    QFETCH(bool, failing);
    Run r;
    QVERIFY(r.detecter());
    const int candidats = r.count("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat1 = ?", {r.resultats[0]});
    QVERIFY(candidats > 0);
    if (failing)
        r.db().exec("CREATE TRIGGER refus BEFORE DELETE ON tRecordAthlete BEGIN SELECT RAISE(ABORT, 'candidat gardé'); "
                    "END");
    r.click(r.cleResultats);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(r.competWindow()->currentPage());
    QVERIFY(page);
    grid::ui::GridView &vue = page->grille();
    const int ligne = vue.gridModel()->rowOfKey(r.resultats[0]);
    QVERIFY(ligne >= 0);
    // Durand's time typed again: his candidates and mark go, the race is to
    // be detected again; Martin keeps his.
    vue.setFocus();
    vue.setCurrentCell(ligne, vue.gridModel()->column(QStringLiteral("performance")));
    QTest::keyClick(&vue, Qt::Key_3);
    QLineEdit *editeur = vue.cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, "000");
    QTest::keyClick(editeur, Qt::Key_Return);
    QCOMPARE(vue.leaveRow(), !failing);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat1 = ?", {r.resultats[1]}), 1);
    if (failing) {
        // Neither the time nor the candidates changed; the row stays in edit.
        QCOMPARE(r.count("SELECT performancen FROM tResultat WHERE noresultat = ?", {r.resultats[0]}), 2750);
        QCOMPARE(r.count("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat1 = ?", {r.resultats[0]}), candidats);
        QVERIFY(!r.db().scalar("SELECT record FROM tResultat WHERE noresultat = ?", {r.resultats[0]}).isNull());
        QCOMPARE(r.ui.errorDialogs.size() + r.ui.messages.size(), 1);
        vue.gridModel()->revertRow();
        return;
    }
    QCOMPARE(r.count("SELECT performancen FROM tResultat WHERE noresultat = ?", {r.resultats[0]}), 3000);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat1 = ?", {r.resultats[0]}), 0);
    QVERIFY(r.db().scalar("SELECT record FROM tResultat WHERE noresultat = ?", {r.resultats[0]}).isNull());
    QCOMPARE(r.count("SELECT detectionrecord FROM tCourse WHERE nocourse = ?", {r.noCourse}), 0);
    QVERIFY(r.ui.messages.isEmpty());
    QVERIFY(r.ui.errorDialogs.isEmpty());
}

void TestRecords::recordsReport()
{
    Run r;
    QVERIFY(r.detecter());
    r.db().exec("UPDATE tRecordAthlete SET statutih = -1 WHERE record = 'N'");
    QTemporaryDir dir;
    printing::cImpression moteur{r.ui, dir.filePath("posteImpr.db")};
    moteur.base().setAttenteEssai(0);
    const auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptRecord"));
    printing::PrintRequest d = printing::PrintRequest::of(printing::TypeImpression::Records);
    d.noCompetition = r.compet;
    QVERIFY(competition::PreparerRecords(r.db(), moteur, d, *etat));
    QCOMPARE(firstColumn(moteur.base().bdd(), "SELECT titre5 FROM tTitre"), QStringList{"Détection des records"});
    // Proposed first, then by level from national down, best first.
    QCOMPARE(firstColumn(moteur.base().bdd(),
                         "SELECT record || '|' || nom || nationalite || '|' || librecord || '|' || ordrerecord "
                         "FROM tImprime1 ORDER BY rowid"),
             (QStringList{"Régional SEM - IDF|DURAND Luc(Bel)|Record - 10 km route (proposé)|4",
                          "Départemental SEM - 075|DURAND Luc(Bel)|Record - 10 km route (proposé)|5",
                          "Départemental SEM - 075|MARTIN Luc|Record - 10 km route (proposé)|5",
                          "National SEM|DURAND Luc(Bel)|Record - 10 km route (Instance Homologation)|3"}));

    const auto pages = reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
    QVERIFY(pages && pages->pageCount() == 1);
    const QStringList textes = pages->texts(0);
    QVERIFY(textes.contains("Détection des records"));
    QVERIFY(textes.contains("Record - 10 km route (proposé)"));
    const QString pdf = dir.filePath("records.pdf");
    QVERIFY(reports::ReportPainter(*pages).writePdf(pdf));
    const QString texte = pdfText(pdf);
    QVERIFY2(texte.contains("Départemental SEM - 075"), qPrintable(texte));
    QVERIFY(texte.contains("A déjà le record") == false);
    QVERIFY(texte.contains("Nombre de records"));

    // No candidate: nothing to print.
    r.db().exec("DELETE FROM tRecordAthlete");
    QVERIFY(!competition::PreparerRecords(r.db(), moteur, d, *etat));
}

// In an Ekiden competition the team entries claim the records on their
// cumulated time: detected from the competition's popup, shown in the
// candidates window and the records report under the team's name, added by
// "Ajouter un record..." on the team results grid, and dropped with their
// marks when the teams are ranked again.
void TestRecords::ekidenTeamsClaimRecords()
{
    TempInstall install;
    ScriptedInteraction ui;
    auto app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    workspace::Workspace &ws = app->workspace();
    Database &db = app->context().session.database;
    app->mainWindow().action(menu::nouvelleCompetition(1))->trigger();
    QVERIFY(ws.commandes().run("AddEpreuve"));
    events::cEpreuve *epreuve = ws.epreuve();
    QVERIFY(epreuve);
    const qint32 compet = ws.competition()->NoCompetition();
    const qint32 ep = epreuve->NoEpreuveCompetition();
    db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord, codefamille, formatperf, ordreedit) "
            "VALUES ('296', 'Ekiden', 'C', 'Rd', 'Ro', 'xxhxx''xx''''', 1)");
    db.exec("UPDATE tEpreuveCompetitionEk SET codeappel = '296' WHERE noepreuvecompetition = ?", {ep});
    db.exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance, "
            "performancen, nom, prenom) VALUES ('296', 'SE', 'M', 'N', '', 'E', '2h05''00''''', 750000, "
            "'Les Anciens', '')");
    // "L'Equipe" beats the record, "Tenaces" does not.
    QList<qint32> engagements;
    for (const auto &[nom, temps] : QList<std::pair<QString, int>>{{"L'Equipe", 745000}, {"Tenaces", 760000}}) {
        const qint64 equipe = db.insert(
            "INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe) VALUES (?, ?, 'SE', 'M')", {compet, nom});
        engagements << static_cast<qint32>(
            db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, performancecumuln, "
                      "performancecumul, place) VALUES (?, ?, ?, ?, ?)",
                      {ep, equipe, temps, QString::number(temps), engagements.size() + 1}));
    }
    // "Retard" has no time yet.
    const auto sansTemps = static_cast<qint32>(db.insert(
        "INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, (SELECT noequipe FROM tEquipe "
        "WHERE nomequipe = 'Tenaces'))",
        {ep}));
    const auto click = [&](const QString &key) {
        workspace::CompetitionWindow *w = app->competitionWindow();
        QTreeWidgetItem *i = w->item(key);
        QVERIFY2(i, qPrintable(key));
        w->tree()->scrollToItem(i);
        QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {}, w->tree()->visualItemRect(i).center());
    };
    const auto choose = [&](const QString &item) {
        QAction *a = app->popups().action(item);
        QVERIFY2(a && a->isEnabled(), qPrintable(item));
        a->trigger();
    };
    const auto candidats = [&db](qint32 no) {
        return db.scalar("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat2 = ?", {no}).toInt();
    };

    click(QStringLiteral("%1_1").arg(compet));
    choose("mnuTvwCompetition_sm1Rec(0)");
    auto *f = app->mainWindow().findChild<FenetreGestionRecord *>();
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->modele().rowCount(), 1);
    QCOMPARE(f->modele().value(0, ColCandidat::nom).toString(), QString("L'Equipe"));
    QCOMPARE(f->modele().value(0, ColCandidat::record).toString(), QString("N"));
    QCOMPARE(f->modele().value(0, ColCandidat::performanceref).toString(), QString("2h05'00''"));
    QCOMPARE(candidats(engagements[0]), 1);
    QCOMPARE(db.scalar("SELECT record FROM tEngagementEkiden WHERE noengagement = ?", {engagements[0]}).toString(),
             QString("R"));
    QCOMPARE(
        db.scalar("SELECT detectionrecord FROM tEpreuveCompetitionEk WHERE noepreuvecompetition = ?", {ep}).toInt(),
        -1);

    // The records report names the team.
    {
        QTemporaryDir dir;
        printing::cImpression moteur{ui, dir.filePath("posteImpr.db")};
        moteur.base().setAttenteEssai(0);
        const auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptRecord"));
        printing::PrintRequest d = printing::PrintRequest::of(printing::TypeImpression::Records);
        d.noCompetition = compet;
        QVERIFY(competition::PreparerRecords(db, moteur, d, *etat));
        const QStringList noms = firstColumn(moteur.base().bdd(), "SELECT nom FROM tImprime1");
        QCOMPARE(noms.size(), 1);
        QVERIFY2(noms.first().startsWith("L'Equipe"), qPrintable(noms.first()));
    }

    // "Ajouter un record..." on the team results grid: Tenaces marked, one
    // candidate with no level.
    click(epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(app->competitionWindow()->currentPage());
    QVERIFY(page);
    const int ligne = page->modele()->rowOfKey(engagements[1]);
    QVERIFY(ligne >= 0);
    page->grille()->setCurrentCell(ligne, 0);
    choose("mnuSaisieResultatEq_sm1(0)");
    QCOMPARE(db.scalar("SELECT record FROM tEngagementEkiden WHERE noengagement = ?", {engagements[1]}).toString(),
             QString("R"));
    QCOMPARE(candidats(engagements[1]), 1);
    // The window shows the event's candidates, the new one current.
    QVERIFY(f->isVisible());
    QCOMPARE(f->modele().rowCount(), 2);
    const int courant = f->grille()->currentIndex().row();
    QVERIFY(courant >= 0);
    QCOMPARE(f->modele().value(courant, ColCandidat::nom).toString(), QString("Tenaces"));
    QVERIFY(f->modele().value(courant, ColCandidat::record).isNull());

    // A team without time, listed with every team, has no performance to
    // claim a record: told, neither marked nor a candidate.
    auto &criteres = dynamic_cast<ekiden::cEpreuveEk *>(epreuve)->criteresResultats;
    criteres.equipeTouteClasse = true;
    click(QStringLiteral("%1_1").arg(compet));
    click(epreuve->KeyResultatEkiden());
    page = qobject_cast<workspace::PageResultatsEkiden *>(app->competitionWindow()->currentPage());
    QVERIFY(page);
    QVERIFY(page->modele()->rowOfKey(sansTemps) >= 0);
    page->grille()->setCurrentCell(page->modele()->rowOfKey(sansTemps), 0);
    ui.messages.clear();
    choose("mnuSaisieResultatEq_sm1(0)");
    QCOMPARE(ui.messageTexts(),
             QStringList{"Ce résultat n'a pas de performance : il ne peut pas être ajouté aux records."});
    QVERIFY(db.scalar("SELECT record FROM tEngagementEkiden WHERE noengagement = ?", {sansTemps}).isNull());
    QCOMPARE(candidats(sansTemps), 0);
    QCOMPARE(f->modele().rowCount(), 2);
    criteres.equipeTouteClasse = false;
    ui.messages.clear();
    click(QStringLiteral("%1_1").arg(compet));
    click(epreuve->KeyResultatEkiden());
    page = qobject_cast<workspace::PageResultatsEkiden *>(app->competitionWindow()->currentPage());
    QVERIFY(page);

    // The ranking calculated again: every candidate of the event goes with
    // its mark, the event is to be detected again.
    QPushButton *calcul = nullptr;
    for (QPushButton *b : page->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Calcul place"))
            calcul = b;
    QVERIFY(calcul);
    QTest::mouseClick(calcul, Qt::LeftButton);
    QCOMPARE(candidats(engagements[0]) + candidats(engagements[1]), 0);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tEngagementEkiden WHERE record IS NOT NULL").toInt(), 0);
    QCOMPARE(
        db.scalar("SELECT detectionrecord FROM tEpreuveCompetitionEk WHERE noepreuvecompetition = ?", {ep}).toInt(), 0);
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.isEmpty() ? QString() : ui.messages.first().text));
    app.reset();
}

namespace
{
shell::FenetreRecord *ouvrirRecords(Run &r)
{
    r.app->mainWindow().action(menu::competition(4))->trigger();
    auto *f = r.app->mainWindow().findChild<shell::FenetreRecord *>();
    return f && f->isVisible() ? f : nullptr;
}

QStringList colonne(const shell::FenetreRecord &f, int c)
{
    QStringList out;
    for (int i = 0; i < f.liste()->topLevelItemCount(); ++i)
        out << f.liste()->topLevelItem(i)->text(c);
    return out;
}

void clicEnTete(shell::FenetreRecord &f, int c)
{
    QHeaderView *h = f.liste()->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
}

// The window active, its performance box entered with a click; null when
// the box did not take the focus.
QLineEdit *performanceEntree(shell::FenetreRecord *f)
{
    QApplication::setActiveWindow(f);
    QLineEdit *perf = f->performance();
    perf->setFocus(Qt::MouseFocusReason);
    return perf->hasFocus() ? perf : nullptr;
}

// "Nouveau" in the window's menu: a record of `nom` on the 10 km.
void nouveauRecordSur10km(shell::FenetreRecord *f, const QString &nom)
{
    f->menu()->actions().at(0)->trigger();
    f->famille(0)->setCurrentIndex(2); // Fond: the 10 km, "xxhxx'xx''"
    f->nom()->setText(nom);
}
} // namespace

void TestRecords::referenceRecordsListedAndSorted()
{
    Run r;
    r.db().exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance, "
                "performancen, nom, prenom) VALUES ('100', 'JU', 'F', 'N', '', 'E', '11''''50', 1150, 'Vite', 'Ana')");
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    QCOMPARE(f->compteur()->text(), QString("record"));
    QVERIFY(!f->cadreMaj()->isVisible());
    // The screen's height less 1000 twips (66.7 pixels); the design's width
    // within the screen.
    const QRect ecran = f->screen()->availableGeometry();
    QCOMPARE(f->size(), QSize(qMin(1000, ecran.width() - 20), qRound(ecran.height() - 1000 / 15.0)));

    // No filter: every record, by event code, category, sex and level.
    f->Filtrer();
    QCOMPARE(f->compteur()->text(), QString("4 records"));
    QCOMPARE(colonne(*f, shell::FenetreRecord::CodeAppel), (QStringList{"100", "261", "261", "261"}));
    QCOMPARE(colonne(*f, shell::FenetreRecord::Niveau), (QStringList{"N", "D", "N", "R"}));
    QVERIFY(f->cadreMaj()->isVisible());
    QCOMPARE(f->nom()->text(), QString("Vite"));

    // Family and level filters; nothing found hides the frame.
    f->famille(1)->setCurrentIndex(2); // Fond
    f->Filtrer();
    QCOMPARE(f->compteur()->text(), QString("3 records"));
    f->niveau(1)->setCurrentIndex(2); // National
    QVERIFY(!f->rattachement(1)->isVisible());
    f->Filtrer();
    QCOMPARE(f->compteur()->text(), QString("1 record"));
    f->sexe(1)->setCurrentIndex(1); // F
    f->Filtrer();
    QCOMPARE(f->compteur()->text(), QString("0 record"));
    QVERIFY(!f->cadreMaj()->isVisible());
    QVERIFY(!f->menu()->actions().at(1)->isEnabled());

    // "Perf." sorts on the numeric twin, then the other way.
    f->niveau(1)->setCurrentIndex(-1);
    f->sexe(1)->setCurrentIndex(-1);
    f->Filtrer();
    clicEnTete(*f, shell::FenetreRecord::Performance);
    QCOMPARE(colonne(*f, shell::FenetreRecord::Performance), (QStringList{"2800", "2950", "3000"}));
    clicEnTete(*f, shell::FenetreRecord::Performance);
    QCOMPARE(colonne(*f, shell::FenetreRecord::Performance), (QStringList{"3000", "2950", "2800"}));
}

// A click on "Nom" or "Club" sorts the names in French order, accents and
// case aside: Élodie between abel and Émile, Eric after Émile.
void TestRecords::referenceRecordNamesInFrenchOrder()
{
    Run r;
    r.db().exec("DELETE FROM tRecord");
    for (const QString &nom : {QStringLiteral("Zoé"), QStringLiteral("Émile"), QStringLiteral("abel"),
                               QStringLiteral("Eric"), QStringLiteral("élodie")})
        r.db().exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance, "
                    "performancen, nom, prenom, nomclub) VALUES ('261', 'SE', 'M', 'N', '', 'E', '3000', 3000, ?, "
                    "'Luc', ?)",
                    {nom, nom});
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    const QStringList francais{"abel", "élodie", "Émile", "Eric", "Zoé"};
    clicEnTete(*f, shell::FenetreRecord::Nom);
    QCOMPARE(colonne(*f, shell::FenetreRecord::Nom), francais);
    clicEnTete(*f, shell::FenetreRecord::Nom);
    QCOMPARE(colonne(*f, shell::FenetreRecord::Nom), (QStringList{"Zoé", "Eric", "Émile", "élodie", "abel"}));
    clicEnTete(*f, shell::FenetreRecord::Club);
    QCOMPARE(colonne(*f, shell::FenetreRecord::Club), francais);
}

// A save turns the list's sort on: without a header clicked, by event code,
// so that a record added at the end of the list goes to its place.
void TestRecords::referenceRecordSavedSortsTheList()
{
    Run r;
    r.db().exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance, "
                "performancen, nom, prenom) VALUES ('850', 'SE', 'M', 'N', '', 'E', '20km000m', -20000, 'Heure', "
                "'Jo')");
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QCOMPARE(colonne(*f, shell::FenetreRecord::CodeAppel), (QStringList{"261", "261", "261", "850"}));
    f->menu()->actions().at(0)->trigger();
    f->famille(0)->setCurrentIndex(2); // Fond: its first event, the 10 km
    QCOMPARE(f->epreuve()->currentData().toString(), QString("261"));
    f->niveau(0)->setCurrentIndex(2); // National
    f->nom()->setText("NOUVEAU");
    f->performance()->setText("1h02'03''");
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(colonne(*f, shell::FenetreRecord::CodeAppel), (QStringList{"261", "261", "261", "261", "850"}));
    QCOMPARE(f->liste()->currentItem()->text(shell::FenetreRecord::Nom), QString("NOUVEAU"));
}

void TestRecords::referenceRecordDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the box once left; empty: erased
    QTest::addColumn<QDate>("stored");
    QTest::newRow("dd/MM/yyyy") << "01/02/2020"
                                << "01/02/2020" << QDate(2020, 2, 1);
    QTest::newRow("d/M/yyyy") << "1/2/2020"
                              << "1/2/2020" << QDate(2020, 2, 1);
    QTest::newRow("dots, two-digit year") << "1.2.20"
                                          << "1.2.20" << QDate(2020, 2, 1);
    QTest::newRow("no year: this year's") << "12/3"
                                          << "12/3" << QDate(2025, 3, 12);
    QTest::newRow("no such day") << "31/02/2020"
                                 << "" << QDate();
    QTest::newRow("letters") << "abc"
                             << "" << QDate();
}

// The date box takes a date written as the regional settings read it, day
// first; a text that is no date is erased when the box is left.
void TestRecords::referenceRecordDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, stored);
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    f->menu()->actions().at(0)->trigger();
    f->famille(0)->setCurrentIndex(2);
    f->nom()->setText("DATE");
    f->performance()->setText("1h02'03''");
    f->date()->setText(typed);
    QFocusEvent sortie(QEvent::FocusOut);
    QCoreApplication::sendEvent(f->date(), &sortie);
    QCOMPARE(f->date()->text(), shown);
    f->Enregistrer();
    const QVariant date = r.db().scalar("SELECT daterecord FROM tRecord WHERE nom = 'DATE'");
    QCOMPARE(date.isNull() ? QDate() : QDate::fromString(date.toString().left(10), Qt::ISODate), stored);
}

void TestRecords::referenceRecordPerformanceTypedOver_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "performance:performancen" once saved; empty: the record as it was
    // A time is its digits alone: the box shows it in the event's mask.
    QTest::newRow("digits") << "4500"
                            << "45'00'':4500";
    // A decimal number is rounded to the whole seconds, as any typed time.
    QTest::newRow("decimal") << "12,7"
                             << "13'':13";
    // Anything else is refused when the box is left, and never saved by
    // "Enregistrer" afterwards: a sign, an exponent, a decimal part without
    // digits before it, letters after digits; and a time of zero, which is
    // no time.
    for (const char *refuse : {"1e3", "+5", ".5", "12.", "4b", "abc", "0", "000000"})
        QTest::newRow(refuse) << refuse << QString();
}

// The performance typed over a reference record's, as a user types it: the
// box entered and left, then "Enregistrer".
void TestRecords::referenceRecordPerformanceTypedOver()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QTreeWidgetItem *item = f->liste()->topLevelItem(0);
    QVERIFY(item);
    f->AfficherItem(item);
    const QString cle = item->text(shell::FenetreRecord::NoRecord);
    const QString requete("SELECT performance || ':' || performancen FROM tRecord WHERE norecord = ?");
    const QString avant = r.db().scalar(requete, {cle}).toString();
    QVERIFY(!avant.isEmpty());
    r.ui.messages.clear();
    f->activateWindow();
    f->performance()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f->performance(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->performance(), typed);
    QTest::keyClick(f->performance(), Qt::Key_Tab);
    if (f->boutonEnregistrer()->isVisibleTo(f))
        QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(r.db().scalar(requete, {cle}).toString(), stored.isEmpty() ? avant : stored);
    // A value refused is told.
    QCOMPARE(r.ui.messages.isEmpty(), !stored.isEmpty());
}

void TestRecords::referenceRecordAddedAndDeleted()
{
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    const int avant = r.count("SELECT COUNT(*) FROM tRecord");

    // Added: 1h02'03'' of the 10 km is 10203.
    f->menu()->actions().at(0)->trigger();
    QCOMPARE(f->liste()->topLevelItemCount(), 4);
    QVERIFY(!f->boutonEnregistrer()->isVisibleTo(f));
    f->famille(0)->setCurrentIndex(2); // Fond: its first event, the 10 km
    QCOMPARE(f->epreuve()->currentText(), QString("10 km route"));
    QCOMPARE(f->formatPerf()->text(), QString("xxhxx'xx''"));
    // A family without events empties the event box, and choosing one
    // again offers its events.
    f->famille(0)->setCurrentIndex(5); // Marche
    QCOMPARE(f->epreuve()->count(), 0);
    QCOMPARE(f->epreuve()->currentIndex(), -1);
    QCOMPARE(f->formatPerf()->text(), QString());
    f->famille(0)->setCurrentIndex(2);
    QCOMPARE(f->epreuve()->currentData().toString(), QString("261"));
    QCOMPARE(f->formatPerf()->text(), QString("xxhxx'xx''"));
    f->chrono(1)->click(); // manuel: a mask that does not end in x stays
    QCOMPARE(f->formatPerf()->text(), QString("xxhxx'xx''"));
    f->chrono(0)->click();
    f->categorie(0)->setCurrentIndex(f->categorie(0)->findText("SE"));
    f->niveau(0)->setCurrentIndex(2); // National
    f->nom()->setText("NOUVEAU");
    f->performance()->setText("1h02'03''");
    f->perfFocusIn();
    QCOMPARE(f->performance()->text(), QString("10203"));
    QVERIFY(f->perfFocusOut());
    QCOMPARE(f->performance()->text(), QString("1h02'03''"));
    QVERIFY(f->boutonEnregistrer()->isVisibleTo(f));
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord"), avant + 1);
    const QVariantMap nouveau = r.db().rows("SELECT * FROM tRecord WHERE nom = 'NOUVEAU'").value(0);
    QCOMPARE(nouveau["performancen"].toInt(), 10203);
    QCOMPARE(nouveau["codeappel"].toString(), QString("261"));
    QCOMPARE(nouveau["record"].toString(), QString("N"));
    QCOMPARE(nouveau["chrono"].toString(), QString("E"));
    QVERIFY(!f->boutonEnregistrer()->isVisibleTo(f));

    // The hour event ranks the other way: the same digits stored negative.
    f->menu()->actions().at(0)->trigger();
    f->famille(0)->setCurrentIndex(2);
    f->epreuve()->setCurrentIndex(f->epreuve()->findData("850"));
    f->nom()->setText("HEURE");
    f->performance()->setText("10km203m");
    f->Enregistrer();
    QCOMPARE(r.db().scalar("SELECT performancen FROM tRecord WHERE nom = 'HEURE'").toInt(), -10203);

    // Without performance: saved with 99999999, signed by the event's order.
    f->menu()->actions().at(0)->trigger();
    f->famille(0)->setCurrentIndex(2);
    f->epreuve()->setCurrentIndex(f->epreuve()->findData("850"));
    f->nom()->setText("SANSPERF");
    f->performance()->clear();
    r.ui.messages.clear();
    f->Enregistrer();
    QVERIFY(r.ui.messages.isEmpty());
    QCOMPARE(r.db().scalar("SELECT performancen FROM tRecord WHERE nom = 'SANSPERF'").toInt(), -99999999);
    QVERIFY(!f->boutonEnregistrer()->isVisibleTo(f));

    // Deleted: No keeps it, Yes removes it from the table and the list.
    f->Filtrer();
    QTreeWidgetItem *heure = nullptr;
    for (int i = 0; i < f->liste()->topLevelItemCount(); ++i)
        if (f->liste()->topLevelItem(i)->text(shell::FenetreRecord::Nom) == "HEURE")
            heure = f->liste()->topLevelItem(i);
    QVERIFY(heure);
    f->AfficherItem(heure);
    r.ui.answer(Answer::No);
    QVERIFY(!f->SupprimerRecord());
    QCOMPARE(r.ui.lastMessage(), QString("Vous allez supprimer un record.\rVoulez-vous continuer ?"));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord WHERE nom = 'HEURE'"), 1);
    r.ui.answer(Answer::Yes);
    QVERIFY(f->SupprimerRecord());
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord WHERE nom = 'HEURE'"), 0);
    QCOMPARE(f->compteur()->text(), QString("5 records"));

    // Another file loaded meanwhile: the list is not its rows, nothing is
    // saved into it and the window closes.
    const QString autre = r.install.root() + "/base/Autre.db";
    QVERIFY(QFile::copy(r.db().path(), autre));
    const QString fichier = r.db().path();
    r.db().close();
    r.db().open(autre);
    f->nom()->setText("AILLEURS");
    f->Enregistrer();
    QVERIFY(!f->isVisible());
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord WHERE nom = 'AILLEURS'"), 0);
    r.db().close();
    r.db().open(fichier);
}

// A right click on another row opens the menu without taking the highlight
// from the record the update frame shows: "Supprimer le record" deletes the
// row seen highlighted (it deleted the shown record while the right-clicked
// row was highlighted).
// A record comes back under the family it was saved under: a family
// without events keeps no event of the family chosen before it, so nothing
// is saved under it.
void TestRecords::referenceRecordReopensUnderItsFamily()
{
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    const int avant = r.count("SELECT COUNT(*) FROM tRecord");

    f->menu()->actions().at(0)->trigger();
    f->famille(0)->setCurrentIndex(0); // Sprint: the 100 m
    QCOMPARE(f->epreuve()->currentData().toString(), QString("100"));
    f->famille(0)->setCurrentIndex(5); // Marche: no event
    f->categorie(0)->setCurrentIndex(f->categorie(0)->findText("SE"));
    f->nom()->setText("MARCHEUR");
    r.ui.messages.clear();
    f->Enregistrer();
    QCOMPARE(r.ui.lastMessage(), QString("Choisissez l'épreuve du record."));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord"), avant);

    // Saved under "Fond", shown again under "Fond", after the save and after
    // the next "Filtrer".
    f->famille(0)->setCurrentIndex(2);
    f->Enregistrer();
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord WHERE nom = 'MARCHEUR' AND codeappel = '261'"), 1);
    QCOMPARE(f->famille(0)->currentText(), QString("Fond"));
    f->Filtrer();
    QTreeWidgetItem *item = nullptr;
    for (int i = 0; i < f->liste()->topLevelItemCount(); ++i)
        if (f->liste()->topLevelItem(i)->text(shell::FenetreRecord::Nom) == "MARCHEUR")
            item = f->liste()->topLevelItem(i);
    QVERIFY(item);
    f->AfficherItem(item);
    QCOMPARE(f->famille(0)->currentText(), QString("Fond"));
    QCOMPARE(f->epreuve()->currentText(), QString("10 km route"));
}

void TestRecords::referenceRecordRightClickKeepsTheShownRow()
{
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QTreeWidget *liste = f->liste();
    QVERIFY(liste->topLevelItemCount() >= 2);
    QTreeWidgetItem *premiere = liste->topLevelItem(0);
    QTreeWidgetItem *seconde = liste->topLevelItem(1);
    const int montre = premiere->text(shell::FenetreRecord::NoRecord).toInt();
    const int autre = seconde->text(shell::FenetreRecord::NoRecord).toInt();
    QCOMPARE(liste->currentItem(), premiere);

    // The right click as the window system gives it: the press, then the
    // context menu it brings.
    QWindow *fenetre = f->windowHandle();
    QVERIFY(fenetre);
    const QPoint sur = liste->viewport()->mapTo(f, liste->visualItemRect(seconde).center());
    QTest::mouseClick(fenetre, Qt::RightButton, {}, sur);
    QTRY_VERIFY(f->menu()->isVisible());
    QCOMPARE(liste->currentItem(), premiere);
    QCOMPARE(liste->selectedItems(), (QList<QTreeWidgetItem *>{premiere}));

    r.ui.answer(Answer::Yes);
    f->menu()->findChild<QAction *>(QStringLiteral("mnuRecord1(1)"))->trigger();
    f->menu()->close();
    QCOMPARE(r.ui.lastMessage(), QString("Vous allez supprimer un record.\rVoulez-vous continuer ?"));
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord WHERE norecord = ?", {montre}), 0);
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord WHERE norecord = ?", {autre}), 1);
}

// A record shown while its row goes (a reference records import empties
// the table, another workstation deletes it): "Enregistrer" adds it again
// as a new record, and the list's row names that one.
void TestRecords::referenceRecordSavedWhenItsRowIsGone()
{
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QTreeWidgetItem *montre = f->liste()->currentItem();
    QVERIFY(montre);
    const int ancien = montre->text(shell::FenetreRecord::NoRecord).toInt();
    const QString epreuve = montre->text(shell::FenetreRecord::CodeAppel);
    r.db().exec("DELETE FROM tRecord");
    f->nom()->setText("REVENU");
    QVERIFY(f->boutonEnregistrer()->isVisibleTo(f));
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QVERIFY(r.ui.messages.isEmpty());
    const QList<QVariantMap> lignes = r.db().rows("SELECT * FROM tRecord");
    QCOMPARE(lignes.size(), 1);
    QCOMPARE(lignes.first()["nom"].toString(), QString("REVENU"));
    QCOMPARE(lignes.first()["codeappel"].toString(), epreuve);
    const int nouveau = lignes.first()["norecord"].toInt();
    QVERIFY(nouveau != ancien);
    QVERIFY(!f->boutonEnregistrer()->isVisibleTo(f));
    QCOMPARE(f->liste()->currentItem()->text(shell::FenetreRecord::NoRecord).toInt(), nouveau);
    // Saved again: the same row, no third one.
    f->prenom()->setText("Lou");
    f->Enregistrer();
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord"), 1);
    QCOMPARE(r.db().scalar("SELECT prenom FROM tRecord WHERE norecord = ?", {nouveau}).toString(), QString("Lou"));
}

// "Fermer" and the close box unload the window: "Records..." then opens it as
// at its first opening (no list, no record shown, no new-record row left
// over), not as it was left.
void TestRecords::referenceRecordsWindowClosedOpensAnew_data()
{
    QTest::addColumn<QString>("fermeture"); // "Fermer", the close box or Escape
    QTest::addColumn<bool>("ajoutEnCours"); // "Ajouter un record" left unsaved
    QTest::newRow("Fermer, a record shown") << "Fermer" << false;
    QTest::newRow("Fermer, a new record unsaved") << "Fermer" << true;
    QTest::newRow("close box, a new record unsaved") << "case" << true;
    QTest::newRow("Escape, a record shown") << "Echap" << false;
}

void TestRecords::referenceRecordsWindowClosedOpensAnew()
{
    QFETCH(QString, fermeture);
    QFETCH(bool, ajoutEnCours);
    Run r;
    QPointer<shell::FenetreRecord> f = ouvrirRecords(r);
    QVERIFY(f);
    f->famille(1)->setCurrentIndex(2); // Fond
    f->Filtrer();
    QVERIFY(f->liste()->topLevelItemCount() > 0);
    if (ajoutEnCours)
        f->AjouterRecord();
    QVERIFY(f->cadreMaj()->isVisible());
    const int records = r.count("SELECT COUNT(*) FROM tRecord");
    if (fermeture == "Fermer")
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdFermer")), Qt::LeftButton);
    else if (fermeture == "case")
        f->close();
    else
        QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(!f || !f->isVisible());

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::FenetreRecord *g = ouvrirRecords(r);
    QVERIFY(g);
    QCOMPARE(g->liste()->topLevelItemCount(), 0);
    QCOMPARE(g->compteur()->text(), QString("record"));
    QVERIFY(!g->cadreMaj()->isVisible());
    QVERIFY(!g->menu()->actions().at(1)->isEnabled());
    QCOMPARE(g->famille(1)->currentText(), QString());
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord"), records);
}

void TestRecords::referenceRecordsWindowClosedOverARefusedPerformance_data()
{
    QTest::addColumn<QString>("fermeture"); // "Fermer", the close box or Escape
    QTest::addColumn<QString>("tape");
    QTest::newRow("Fermer") << "Fermer"
                            << "1e3";
    QTest::newRow("close box") << "case"
                               << ".5";
    QTest::newRow("Escape") << "Echap"
                            << "+5";
}

// The window closed while the performance box holds a text it refuses:
// closed at once, as it closes over any unsaved change, nothing told and
// nothing written (a box said the performance was not valid over the window
// being closed, and "Fermer", its click taken by that box, never closed it).
void TestRecords::referenceRecordsWindowClosedOverARefusedPerformance()
{
    QFETCH(QString, fermeture);
    QFETCH(QString, tape);
    Run r;
    QPointer<shell::FenetreRecord> f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QVERIFY(f->cadreMaj()->isVisible());
    const QList<QVariantMap> avant = r.db().rows("SELECT * FROM tRecord ORDER BY norecord");
    QLineEdit *perf = performanceEntree(f);
    QVERIFY(perf);
    QTest::keyClick(perf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(perf, tape);
    r.ui.messages.clear();
    if (fermeture == "Fermer") {
        // The click as the window system gives it: the press takes the focus.
        const QPushButton *b = f->findChild<QPushButton *>(QStringLiteral("cmdFermer"));
        QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, b->mapTo(f, b->rect().center()));
    } else if (fermeture == "case") {
        f->close();
    } else {
        QTest::keyClick(perf, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();
    QVERIFY(!f || !f->isVisible());
    QCOMPARE(r.ui.messageTexts(), QStringList());
    QCOMPARE(r.db().rows("SELECT * FROM tRecord ORDER BY norecord"), avant);
}

void TestRecords::referenceRecordFilterTakesTheItemBegun_data()
{
    QTest::addColumn<int>("combo"); // 0 family, 1 sex, 2 level
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("choisi"); // once the combo is left; empty: erased
    // Typed, its completion taken off (Backspace): the item it begins.
    QTest::newRow("level, Nat") << 2 << "Nat"
                                << "National";
    QTest::newRow("level, lower case") << 2 << "eur"
                                       << "Européen";
    QTest::newRow("family, fo") << 0 << "fo"
                                << "Fond";
    QTest::newRow("family, begun by no item") << 0 << "xyz"
                                              << "";
    QTest::newRow("sex, f") << 1 << "f"
                            << "F";
}

// A filter's combo left with a text that begins an item: that item is
// chosen, as typing chooses it, and filters; a text that begins no item is
// erased (the beginning of an item was erased too).
void TestRecords::referenceRecordFilterTakesTheItemBegun()
{
    QFETCH(int, combo);
    QFETCH(QString, tape);
    QFETCH(QString, choisi);
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    QComboBox *c = combo == 0 ? f->famille(1) : combo == 1 ? f->sexe(1) : f->niveau(1);
    QApplication::setActiveWindow(f);
    c->setFocus(Qt::MouseFocusReason);
    QVERIFY(c->hasFocus());
    QTest::keyClicks(c, tape);
    if (c->lineEdit()->hasSelectedText())
        QTest::keyClick(c, Qt::Key_Backspace);
    QCOMPARE(c->currentText(), tape.left(c->currentText().size()));
    QTest::keyClick(c, Qt::Key_Tab);
    QCOMPARE(c->currentText(), choisi);
    QCOMPARE(c->currentIndex(), choisi.isEmpty() ? -1 : c->findText(choisi));
    f->Filtrer();
    // The records listed are those of the item chosen.
    const QMap<QString, QString> colonneSql{
        {"National", "record = 'N'"},
        {"Européen", "record = 'E'"},
        {"Fond", "codeappel IN (SELECT codeappel FROM tEpreuve WHERE codefamille = 'Fo')"},
        {"F", "sexe = 'F'"},
        {"", "1 = 1"}};
    QCOMPARE(f->liste()->topLevelItemCount(),
             r.count("SELECT COUNT(*) FROM tRecord WHERE " + colonneSql.value(choisi)));
}

// The filter's level changed while a record is shown offers "Enregistrer";
// saved so, the record is written as its frame shows it: a club it never
// had stays without one (it became an empty text at each save), a club
// typed is written.
void TestRecords::referenceRecordSavedAsShownKeepsWhatItLacked()
{
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QTreeWidgetItem *item = f->liste()->topLevelItem(0);
    QVERIFY(item);
    const QString cle = item->text(shell::FenetreRecord::NoRecord);
    const QString requete("SELECT * FROM tRecord WHERE norecord = ?");
    const QList<QVariantMap> avant = r.db().rows(requete, {cle});
    QVERIFY(avant.value(0).value("nomclub").isNull());
    QVERIFY(!f->boutonEnregistrer()->isVisibleTo(f));
    f->niveau(1)->setCurrentIndex(f->niveau(1)->findText("National"));
    QVERIFY(f->boutonEnregistrer()->isVisibleTo(f));
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(r.ui.messageTexts(), QStringList());
    QCOMPARE(r.db().rows(requete, {cle}), avant);
    // No value, not an empty text (equal to it as a text).
    QVERIFY(r.db().scalar("SELECT nomclub IS NULL FROM tRecord WHERE norecord = ?", {cle}).toBool());

    f->club()->setEditText("AC Paris");
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(r.db().scalar("SELECT nomclub FROM tRecord WHERE norecord = ?", {cle}).toString(), QString("AC Paris"));
}

void TestRecords::referenceRecordPerformanceTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the box once left; empty: refused
    QTest::addColumn<int>("number");
    QTest::newRow("digits") << "4500"
                            << "45'00''" << 4500;
    QTest::newRow("blanks around") << " 10203 "
                                   << "1h02'03''" << 10203;
    QTest::newRow("status") << "dnf"
                            << "DNF" << 99999999;
    // No performance: a sign, an exponent, a lone separator, letters, and
    // zero however it is written, as "0" is.
    for (const char *t : {"1e3", "+5", "-5", ".5", "12.", "abc", "0", "000000", "99999999"})
        QTest::newRow(t) << t << "" << 0;
}

// The performance box takes a performance alone: what it refuses when it is
// left is refused again by "Enregistrer", and no record is written ("1e3"
// was saved as 13, ".5" as a record of 0'').
void TestRecords::referenceRecordPerformanceTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, number);
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    nouveauRecordSur10km(f, "SAISI");
    f->performance()->setText(typed);
    r.ui.messages.clear();
    QCOMPARE(f->perfFocusOut(), !shown.isEmpty());
    const QStringList refus{"Saisie de performance non valide !"};
    QCOMPARE(r.ui.messageTexts(), shown.isEmpty() ? refus : QStringList());
    QCOMPARE(f->performance()->text(), shown.isEmpty() ? typed : shown);
    r.ui.messages.clear();
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(r.ui.messageTexts(), shown.isEmpty() ? refus : QStringList());
    const QList<QVariantMap> lignes = r.db().rows("SELECT performance, performancen FROM tRecord WHERE nom = 'SAISI'");
    QCOMPARE(lignes.size(), shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty()) {
        QCOMPARE(lignes.first()["performance"].toString(), shown);
        QCOMPARE(lignes.first()["performancen"].toInt(), number);
    }
}

// A valid 30'00'' typed for an event, then a family without events chosen
// ("Relais": no event, no mask): "Enregistrer" refuses for want of an
// event, not for the performance, and the box, entered and left, reads its
// own text as its digits (it said "Saisie de performance non valide !" at
// each focus change, the list's highlight moving away from the record).
void TestRecords::referenceRecordPerformanceUnderAFamilyWithoutEvent()
{
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    const int avant = r.count("SELECT COUNT(*) FROM tRecord");
    nouveauRecordSur10km(f, "RELAYEUR");
    QLineEdit *perf = performanceEntree(f);
    QVERIFY(perf);
    QTest::keyClicks(perf, "3000");
    QTest::keyClick(perf, Qt::Key_Tab);
    QCOMPARE(perf->text(), QString("30'00''"));
    f->famille(0)->setCurrentIndex(f->famille(0)->findText("Relais"));
    QCOMPARE(f->epreuve()->currentIndex(), -1);
    QCOMPARE(f->formatPerf()->text(), QString());
    QCOMPARE(perf->text(), QString("30'00''"));

    r.ui.messages.clear();
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(r.ui.messageTexts(), QStringList{"Choisissez l'épreuve du record."});
    QCOMPARE(r.count("SELECT COUNT(*) FROM tRecord"), avant);
    QCOMPARE(perf->text(), QString("30'00''"));
    // Entered: its digits; left: written with the mask shown, none here.
    for (int fois = 0; fois < 2; ++fois) {
        perf->setFocus(Qt::MouseFocusReason);
        QCOMPARE(perf->text(), QString("3000"));
        QTest::keyClick(perf, Qt::Key_Tab);
        QVERIFY(!perf->hasFocus());
        QCOMPARE(perf->text(), QString("3000"));
    }
    QCOMPARE(r.ui.messages.size(), 1);

    // Its event chosen again, the box entered and left: saved.
    f->famille(0)->setCurrentIndex(2);
    perf->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(perf, Qt::Key_Tab);
    QCOMPARE(perf->text(), QString("30'00''"));
    QTest::mouseClick(f->boutonEnregistrer(), Qt::LeftButton);
    QCOMPARE(r.ui.messages.size(), 1);
    QCOMPARE(r.db().rows("SELECT codeappel, performance, performancen FROM tRecord WHERE nom = 'RELAYEUR'").value(0),
             (QVariantMap{{"codeappel", "261"}, {"performance", "30'00''"}, {"performancen", 3000}}));
}

void TestRecords::referenceRecordOtherRowClickedAfterThePerformance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a performance") << "4500" << false;
    QTest::newRow("no performance") << "1e3" << true;
}

// A click on another row of the list once a performance is typed: a valid
// one is written and the row clicked shown; a refused one keeps the focus
// in the box, and the frame and the highlight their record (the highlight
// went to the row clicked while the frame held the other record).
void TestRecords::referenceRecordOtherRowClickedAfterThePerformance()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QTreeWidget *liste = f->liste();
    QVERIFY(liste->topLevelItemCount() >= 2);
    QTreeWidgetItem *premiere = liste->topLevelItem(0);
    QTreeWidgetItem *seconde = liste->topLevelItem(1);
    QCOMPARE(liste->currentItem(), premiere);
    QLineEdit *perf = performanceEntree(f);
    QVERIFY(perf);
    QTest::keyClick(perf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(perf, typed);
    r.ui.messages.clear();

    // The click as the window system gives it: the press takes the focus.
    QWindow *fenetre = f->windowHandle();
    QVERIFY(fenetre);
    QTest::mouseClick(fenetre, Qt::LeftButton, {},
                      liste->viewport()->mapTo(f, liste->visualItemRect(seconde).center()));
    QTreeWidgetItem *montre = refused ? premiere : seconde;
    QTRY_COMPARE(liste->currentItem(), montre);
    QCoreApplication::processEvents();
    QCOMPARE(liste->currentItem(), montre);
    QCOMPARE(liste->selectedItems(), QList<QTreeWidgetItem *>{montre});
    QCOMPARE(f->nom()->text(), montre->text(shell::FenetreRecord::Nom));
    QCOMPARE(r.ui.messageTexts(), refused ? QStringList{"Saisie de performance non valide !"} : QStringList());
    QCOMPARE(perf->hasFocus(), refused);
    if (refused)
        QCOMPARE(perf->text(), typed);
}

void TestRecords::referenceRecordRefusedPerformanceToldOncePerLeave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tab");      // the box left with Tab first
    QTest::addColumn<bool>("ailleurs"); // another window activated, then this one again
    QTest::newRow("a click on Enregistrer") << "abc" << false << false;
    QTest::newRow("Tab, then a click on Enregistrer") << "abc" << true << false;
    QTest::newRow("another window, then a click on Enregistrer") << "abc" << false << true;
    QTest::newRow("another window, then Tab") << "1e3" << true << true;
}

// The performance box holds a text it refuses: each attempt to leave it
// tells "Saisie de performance non valide !" once, the text kept and the
// cursor back in the box, nothing saved. A click on "Enregistrer" is one
// attempt (it was told by the box, then by the save); another window taking
// the focus is none: nothing told while the user is away, the focus not
// pulled back (the warning came at every try, the focus taken back from the
// other window), and the next leave tells it once.
void TestRecords::referenceRecordRefusedPerformanceToldOncePerLeave()
{
    QFETCH(QString, typed);
    QFETCH(bool, tab);
    QFETCH(bool, ailleurs);
    Run r;
    shell::FenetreRecord *f = ouvrirRecords(r);
    QVERIFY(f);
    f->Filtrer();
    QVERIFY(f->cadreMaj()->isVisible());
    const QList<QVariantMap> avant = r.db().rows("SELECT * FROM tRecord ORDER BY norecord");
    QLineEdit *perf = performanceEntree(f);
    QVERIFY(perf);
    QTest::keyClick(perf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(perf, typed);
    r.ui.messages.clear();
    const QStringList refus{"Saisie de performance non valide !"};
    if (ailleurs) {
        QWidget autre;
        autre.setWindowTitle(QStringLiteral("Autre programme"));
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        QVERIFY(!perf->hasFocus());
        QCOMPARE(QApplication::activeWindow(), &autre);
        QCOMPARE(r.ui.messageTexts(), QStringList());
        autre.close();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTRY_VERIFY(perf->hasFocus());
        QCOMPARE(r.ui.messageTexts(), QStringList());
        QCOMPARE(perf->text(), typed);
    }
    QStringList attendus;
    if (tab) {
        QTest::keyClick(perf, Qt::Key_Tab);
        attendus << refus;
        QCOMPARE(r.ui.messageTexts(), attendus);
        QVERIFY(perf->hasFocus());
        QCOMPARE(perf->text(), typed);
    }
    if (!tab || !ailleurs) {
        // The click as the window system gives it: the press takes the focus.
        const QPushButton *b = f->boutonEnregistrer();
        QVERIFY(b->isVisible());
        QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, b->mapTo(f, b->rect().center()));
        attendus << refus;
        QCOMPARE(r.ui.messageTexts(), attendus);
        QTRY_VERIFY(perf->hasFocus());
        QCOMPARE(perf->text(), typed);
    }
    QCOMPARE(r.db().rows("SELECT * FROM tRecord ORDER BY norecord"), avant);
}

QP_PROGRAM_TEST_MAIN(TestRecords)

#include "tst_records.moc"
