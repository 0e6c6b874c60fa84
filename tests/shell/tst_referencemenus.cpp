/*
 * Drives the main window's reference-data and database commands through their menu actions and
 * checks what they open, ask and store. A Program lays out a temporary installation, starts the
 * application over it and gives it a scripted interaction in place of message boxes and file
 * dialogs. Answers are used in the order they were queued, so a test queues them before it
 * triggers an action, then reads the recorded messages and file requests, the open windows and the
 * tables. Windows that delete themselves on closing are followed with QPointer and waited for with
 * QTRY_VERIFY, because the deletion needs the event loop.
 */
#include "core/Settings.h"
#include "database/NewDatabase.h"
#include "database/maintenance/WorkingDatabase.h"
#include "reference_import/ImportFixture.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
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
    // Members are destroyed in reverse order: the application goes first, while the interaction it
    // points to and the files of the installation still exist. Keep app last.
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;

    // Starts the program as part of construction, so whatever start-up reads or asks must be in
    // place beforehand: base is written to the settings unless it is empty, and avant is the hook
    // for further settings and for the answers to start-up questions.
    explicit Program(const QString &base = {}, const std::function<void(Program &)> &avant = {})
    {
        if (!base.isEmpty())
            Settings(install.settingsFile()).writeRaw("base", base);
        // The hook receives a half-built Program: install and ui are ready but app is still null,
        // so it must not call window() or reach for the database.
        if (avant)
            avant(*this);
        ApplicationOptions o;
        o.programFolder = install.programFolder();
        o.settingsFile = install.settingsFile();
        o.interaction = &ui;
        app = std::make_unique<Application>(std::move(o));
        app->start();
    }
    MainWindow &window() { return app->mainWindow(); }
    // Hidden windows are left out, so one that has been closed but not yet deleted does not count.
    // An empty list means that nothing of that name is on screen.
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

// QtTest runs a _data slot first, then the test of the same name once for each row it added. Each
// test builds its own Program, so no installation, setting or queued answer passes from one to the
// next.
class TestReferenceMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clubsOpensTheModalClubWindow();
    void categoriesOpensOneModelessWindow();
    void categoryWindowClosesWithTheProgram();
    void categoryWindowClosesWhenAnotherDatabaseIsLoaded();
    void archiveAndLoadCloseTheOpenCompetitionsFirst_data();
    void archiveAndLoadCloseTheOpenCompetitionsFirst();
    void noUsableDatabaseKeepsBothItemsDisabled();
    void updateMenuImportsTheChosenFile();
    void officialPackageFromTheMenu();
    void licenseeReminderYesImports();
    void licenseeMenusReadLinesOfAFewColumns_data();
    void licenseeMenusReadLinesOfAFewColumns();
    void criteriaFromTheUpdateMenu_data();
    void criteriaFromTheUpdateMenu();
};

void TestReferenceMenus::clubsOpensTheModalClubWindow()
{
    Program p;
    QAction *clubs = p.window().action(menu::competition(2));
    QVERIFY(clubs->isEnabled());

    QString name, title;
    bool modal = false;
    QWidget *parent = nullptr;
    // The timer has to be armed before trigger(), which blocks in the modal window's own event
    // loop; that loop is what fires it. What it sees is copied into locals because the window is
    // closed by the time the comparisons run. If no modal window is up, name stays empty and the
    // first comparison fails.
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
        // One way or the other the window must be closed from here, or trigger() would not return;
        // reject() serves when there is no button of that name.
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
    // A window of its own, not a child of the MDI area: with the check on isWindow() this tells it
    // from the competition windows that live inside the main one.
    QVERIFY(p.window().mdiArea()->subWindowList().isEmpty());
    // Filled from the working database's categories.
    auto *liste = w->findChild<QTreeWidget *>("lvwCategorie");
    QVERIFY(liste);
    QVERIFY(liste->topLevelItemCount() > 0);

    // Asked again: the same window.
    categories->trigger();
    // Compares the widget pointers, so a second window that replaced the first would fail here
    // even though the count would still be one.
    QCOMPARE(p.topLevel("fCategorie"), open);

    // QPointer turns null when the widget is destroyed. Waiting for that shows that closing
    // deletes the window and does not merely hide it, so the next trigger has to build a new one.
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
    // value(0) yields a null pointer on an empty list where first() would assert, so a window that
    // did not open is reported by the check on the next line.
    QPointer<QWidget> w = p.topLevel("fCategorie").value(0);
    QVERIFY(w);
    // This item ends the program. The main window is hidden as soon as trigger() returns, while
    // the category window may need a turn of the event loop before it is gone.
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
    // The file must be a real database of the program's structure for the load to succeed; only
    // then does the working path change and the category window, filled from the previous base,
    // have to go.
    qp::schema::createDatabase(autre);
    p.ui.answerFile(autre);
    p.window().action(menu::base(1))->trigger();
    QCOMPARE(p.app->workingDatabase().path(), autre);
    QTRY_VERIFY(!w);
}

void TestReferenceMenus::archiveAndLoadCloseTheOpenCompetitionsFirst_data()
{
    QTest::addColumn<bool>("charger");
    QTest::newRow("archive with reset") << false;
    QTest::newRow("another database loaded") << true;
}

// Left open, the workspace showed the competitions deleted or of the other
// file, and a new competition added to it failed on the rows that were gone.
void TestReferenceMenus::archiveAndLoadCloseTheOpenCompetitionsFirst()
{
    QFETCH(bool, charger);
    Program p;
    // Asks the application for its working database at each call instead of keeping a reference,
    // since the load replaces the base between two counts.
    const auto competitions = [&p] {
        return p.app->workingDatabase().db().scalar("SELECT count(*) FROM tCompetition").toInt();
    };
    p.window().action(menu::nouvelleCompetition(0))->trigger();
    QPointer<QWidget> espace = p.app->competitionWindow();
    QVERIFY(espace && p.app->workspace().isOpen());
    // The compaction item is disabled while a competition is open and comes back once the
    // workspace is closed, which is checked again after the archive or the load.
    QVERIFY(!p.window().action(menu::base(2))->isEnabled());
    p.window().action(menu::competition(3))->trigger();
    QPointer<QWidget> categories = p.topLevel("fCategorie").value(0);
    QVERIFY(categories);

    // Cancelled at its dialog, neither closes anything.
    p.ui.answerFile(QString());
    // Item 1 of the base menu loads a database and item 0 archives the current one, so each row
    // cancels the same command that it then carries out.
    p.window().action(menu::base(charger ? 1 : 0))->trigger();
    QVERIFY(p.app->workspace().isOpen() && espace && categories);

    if (charger) {
        const QString autre = p.install.path("autre.db");
        qp::schema::createDatabase(autre);
        p.ui.answerFile(autre);
        p.ui.answer(Answer::Ok);
        p.window().action(menu::base(1))->trigger();
        QCOMPARE(p.app->workingDatabase().path(), autre);
    } else {
        // The archive command uses four replies in this order: the file to write, then the boxes
        // for the archive written, the reset and the compaction. Yes to the reset is what empties
        // the working base.
        p.ui.answerFile(p.install.path("base/Archive/2025.db"));
        p.ui.answer(Answer::Ok);  // archive written
        p.ui.answer(Answer::Yes); // reset
        p.ui.answer(Answer::Ok);  // compacted
        p.window().action(menu::base(0))->trigger();
        QVERIFY(QFileInfo::exists(p.install.path("base/Archive/2025.db")));
    }
    // Zero on both paths for different reasons: the reset deleted the competition created above,
    // or the base now in use is a new one that had none.
    QCOMPARE(competitions(), 0);
    QVERIFY(!p.app->workspace().isOpen());
    QTRY_VERIFY(!espace && !categories);
    QVERIFY(p.window().action(menu::base(2))->isEnabled());

    // A new competition opens on the base now in use, alone in its tree.
    p.ui.messages.clear();
    p.window().action(menu::nouvelleCompetition(0))->trigger();
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.messageTexts().join('|')));
    QCOMPARE(competitions(), 1);
    // One item for one row in the table. A workspace left over from before would still show the
    // earlier competition and give two.
    QCOMPARE(p.app->competitionWindow()->tree()->topLevelItemCount(), 1);
}

void TestReferenceMenus::noUsableDatabaseKeepsBothItemsDisabled()
{
    Program p("/nonexistent/elsewhere/Vindar.db");
    QVERIFY(!p.app->workingDatabase().isOpen());
    for (int i : {2, 3}) {
        QAction *a = p.window().action(menu::competition(i));
        QVERIFY(!a->isEnabled());
        // QAction ignores trigger() while it is disabled, so neither window may appear. Without an
        // open database there would be nothing to fill them from.
        a->trigger();
    }
    QVERIFY(p.topLevel("fCategorie").isEmpty());
    QVERIFY(p.topLevel("fCommunGestClub").isEmpty());
}

void TestReferenceMenus::updateMenuImportsTheChosenFile()
{
    Program p;
    // These items are only checked for being enabled; the import itself is run through one of
    // them, the nationalities, further down.
    for (const QString &item : {menu::majLicencies(0), menu::majLicencies(1), menu::maj(1), menu::majRecords(0),
                                menu::majRecords(1), menu::maj(7), menu::maj(8), menu::maj(12)})
        QVERIFY2(p.window().action(item)->isEnabled(), qPrintable(item));
    const QString fichier =
        refimport::ecrireFichier(p.install.path("import/nat.txt"), {"FRA\tFRANCE", "BEL\tBelgique"});
    p.ui.answerFile(fichier);
    // Start-up may already have put up boxes, so the count taken here is the index of the first
    // one that belongs to this import.
    const int avant = p.ui.messages.size();
    p.window().action(menu::maj(8))->trigger();
    // A reference into the recorded list: read it before the next command adds a request, which
    // could move the elements.
    const FileRequest &choix = p.ui.fileRequests.last();
    QCOMPARE(choix.title, QString("Importation"));
    QCOMPARE(choix.folder, p.install.root() + "/ImportExport");
    QCOMPARE(choix.filter, QString("*.txt (*.txt)"));
    QCOMPARE(p.ui.messages[avant].text,
             QString("Ce traitement opère l'importation du référentiel Nationalité.\r\nVoulez-vous continuer ?"));
    QCOMPARE(p.ui.lastMessage(), QString("Importation du fichier terminée.\r\nLe référentiel Nationalité a été "
                                         "importé avec succès."));
    Database &db = p.app->context().session.database;
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tNationalite").toInt(), 2);
    // The folder of the chosen file becomes the default for later imports, kept with its closing
    // slash; before this the dialog opened in ImportExport under the installation's root.
    QCOMPARE(p.app->context().settings.GetRepertoireDefaultImport(), p.install.path("import/"));

    // The next import opens in that folder; the licensees also take zips.
    p.window().action(menu::majLicencies(0))->trigger();
    QCOMPARE(p.ui.fileRequests.last().folder, p.install.path("import/"));
    QCOMPARE(p.ui.fileRequests.last().filter, QString("*.txt (*.txt);;*.Zip (*.zip)"));
}

void TestReferenceMenus::officialPackageFromTheMenu()
{
    Program p;
    // The package has to lie in the program folder before the command runs, since no file name is
    // scripted for it. The second folder holds the members it is made from.
    refimport::ecrirePaquet(p.install.programFolder(), p.install.path("membres"), refimport::paquetPropre());
    p.window().action(menu::maj(12))->trigger();
    QCOMPARE(p.ui.lastMessage(), QString("Mise à jour des référentiels officiels terminée avec succès."));
    Database &db = p.app->context().session.database;
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tEpreuve").toInt(), 1);
    // Real-time mode is off when its setting is absent, as it is in this installation, so finding
    // it on comes from the import.
    QVERIFY(p.app->context().settings.startup.modeTempsReel);
}

void TestReferenceMenus::criteriaFromTheUpdateMenu_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("table");
    // Put into both expected texts, after "importation des" in the question and after "Tous les"
    // in the result, so the wording must fit the two sentences.
    QTest::addColumn<QString>("quoi");
    QTest::newRow("team ranking") << 2 << "tClassementEquipe"
                                  << "critères de classement par équipe";
    QTest::newRow("qualification") << 3 << "tClassementQualif"
                                   << "critères de qualification";
}

void TestReferenceMenus::criteriaFromTheUpdateMenu()
{
    QFETCH(int, item);
    QFETCH(QString, table);
    QFETCH(QString, quoi);
    Program p;
    QVERIFY(p.window().action(menu::maj(item))->isEnabled());
    // Four lines are written but two rows are expected: the first two are headings, the captions
    // and then the column names, and only the SE and CA lines are data.
    const QString fichier =
        refimport::ecrireFichier(p.install.path("import/crit.txt"),
                                 {"Cat\tSx\tType\tNiv\tCross", "categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross",
                                  "SE\tM\t1\tDep\tCC", "CA\tF\t1\tDep\tCL"});
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes);
    const int avant = p.ui.messages.size();
    p.window().action(menu::maj(item))->trigger();
    QCOMPARE(p.ui.fileRequests.last().title, QString("Importation"));
    QCOMPARE(p.ui.messages[avant].text,
             QString("Ce traitement opère l'importation des %1.\r\nVoulez-vous continuer ?").arg(quoi));
    QCOMPARE(p.ui.lastMessage(),
             QString("Importation du fichier terminée.\r\nTous les %1 ont été importés avec succès.").arg(quoi));
    Database &db = p.app->context().session.database;
    QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 2);
}

void TestReferenceMenus::licenseeReminderYesImports()
{
    QString fichier;
    // The reminder is asked inside start(), which the constructor calls, so everything is prepared
    // in the hook. It works on q because p is not yet constructed, and fichier is declared first
    // so that it can be filled here and outlive the program.
    Program p({}, [&](Program &q) {
        Settings(q.install.settingsFile()).writeRaw("IntervalMaj", "15");
        fichier =
            refimport::ecrireFichier(q.install.path("LICENCE.txt"), {"1\tDUPONT\tJean\t15/03/1990\tSE\tM\t075012",
                                                                     "2\tMARTIN\tLea\t01/02/2001\tES\tF\t075012"});
        // The file is given a date of its own, 6 January 2025, to tell it from today. The last
        // check expects 06/01/2025: the recorded update date is the file's, not the day of the
        // import. setFileTime() needs the file open.
        QFile f(fichier);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2025, 1, 6), QTime(8, 0)), QFileDevice::FileModificationTime);
        q.ui.answer(Answer::Yes); // update the licensee file
        q.ui.answerFile(fichier);
        q.ui.answer(Answer::Yes); // the import's confirmation
        q.ui.answer(Answer::Ok);  // its result
        q.ui.answer(Answer::No);  // the club file: not now
    });
    // The messages are read by position, so the order counts: licensee reminder, confirmation,
    // result, then the club reminder that was answered No.
    QCOMPARE(p.ui.messages[0].text, QString("Votre fichier licenciés n'a jamais été mis à jour.\r\nVoulez-vous mettre "
                                            "à jour le fichier ?"));
    QVERIFY(p.ui.messages[1].text.startsWith("Ce traitement opère l'importation des Licenciés."));
    QCOMPARE(p.ui.messages[2].text,
             QString("Importation du fichier terminée.\r\nTous les licenciés ont été importés avec succès."));
    QVERIFY(p.ui.messages[3].text.startsWith("Votre fichier clubs n'a jamais été mis à jour."));
    Database &db = p.app->context().session.database;
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tLicencie").toInt(), 2);
    QCOMPARE(p.app->context().settings.GetMajLicence(), QString("06/01/2025"));
}

// A line of a licence and a surname is a licensee's line: the menus import
// it; a file whose lines hold no TAB at all has no valid line and changes
// nothing.
void TestReferenceMenus::licenseeMenusReadLinesOfAFewColumns_data()
{
    QTest::addColumn<int>("item"); // 0 replace, 1 update
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("apres"); // the licence numbers and names afterwards
    QTest::addColumn<QString>("fin");   // the last box
    const QString fait = "Importation du fichier terminée.\r\nTous les licenciés ont été importés avec succès.";
    // The expected text joins licence and surname without a space, row after row: the line a, TAB,
    // b becomes ab. A replace leaves the file's rows alone; the update below also keeps 111DUPONT
    // and 222MARTIN.
    QTest::newRow("replace, two columns") << 0 << QStringList{"a\tb", "c\td"} << "ab,cd" << fait;
    QTest::newRow("update, two columns") << 1 << QStringList{"a\tb", "c\td"} << "111DUPONT,222MARTIN,ab,cd" << fait;
    // Encoded lines are read decoded.
    QTest::newRow("replace, encoded") << 0 << QStringList{refimport::hexa("9\tX\tY")} << "9X" << fait;
    // Even a replace keeps the two earlier licensees when the file gives no valid line, so the
    // table must not be emptied before the file has been found usable.
    QTest::newRow("replace, no TAB at all") << 0 << QStringList{"DUPONT", "MARTIN"} << "111DUPONT,222MARTIN"
                                            << "L'importation n'a pas été effectuée !";
    // Blank lines are no lines: the file is empty.
    QTest::newRow("replace, blank lines") << 0 << QStringList{"", " \t"} << "111DUPONT,222MARTIN"
                                          << "Fichier d'importation vide !";
}

void TestReferenceMenus::licenseeMenusReadLinesOfAFewColumns()
{
    QFETCH(int, item);
    QFETCH(QStringList, lignes);
    QFETCH(QString, apres);
    QFETCH(QString, fin);
    Program p;
    Database &db = p.app->context().session.database;
    // Two licensees are there beforehand, so that a replace shows by their absence and a refused
    // import by their presence.
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('111', 'DUPONT', 'Jean'), ('222', 'MARTIN', "
            "'Lea')");
    const QString fichier = refimport::ecrireFichier(p.install.path("import/autre.txt"), lignes);
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes); // the import's confirmation
    p.window().action(menu::majLicencies(item))->trigger();
    // Only the end is compared, so a row need not give any text that comes before it in the same
    // box.
    QVERIFY2(p.ui.lastMessage().endsWith(fin), qPrintable(p.ui.lastMessage()));
    // The inner query sorts on the table's first column, which gives group_concat a steady order;
    // without it the joined text could change with the storage order.
    QCOMPARE(
        db.scalar("SELECT group_concat(nolicence || nom, ',') FROM (SELECT * FROM tLicencie ORDER BY 1)").toString(),
        apres);
}

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included below, after the definition.
QP_PROGRAM_TEST_MAIN(TestReferenceMenus)
#include "tst_referencemenus.moc"
