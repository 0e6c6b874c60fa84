// Another workstation holds the base while this one writes, on each kind of
// write a secretary makes: the wait is said in the status bar only while it
// really lasts, a short one says nothing, and a base held past the wait is
// told in French, without the statement that waited. The program is run
// whole; the waits go through the port's blocked wait, which is the test's
// clock (nothing sleeps).

#include "core/AppContext.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/competition/cCompetition.h"
#include "model/races/cCourse.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "reference/ui/CategoryWindow.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PageResultatsInd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;
using qp::results::BoutonRes;
using qp::results::ColRes;

namespace
{

const QString kOccupee = QStringLiteral("Base de données occupée par un autre poste  Veuillez patienter ...");
// What the user is told when the base stayed held past the wait, where the
// page has no words of its own.
const QString kRienEnregistre = QStringLiteral("La base de données est occupée par un autre poste : rien n'a été "
                                               "enregistré. Recommencez dans quelques instants.\r\n");

// The program on a new installation with one cross-country competition, one
// event and one race, bibs 1 to 5 entered, two teams, the race's results
// page shown.
struct Run {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;
    QString resultsKey;
    qint32 noCourse = 0;
    workspace::PageResultatsInd *page = nullptr;

    Run()
    {
        app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
        app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
        QVERIFY(ws().commandes().run("AddEpreuve"));
        QVERIFY(ws().commandes().run("AddCourse"));
        races::cCourse *course = ws().course();
        QVERIFY(course);
        noCourse = course->NoCourse();
        const QVariant noCompet = ws().competition()->NoCompetition();
        const QVariant epreuve =
            db().scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {noCourse});
        for (int bib = 1; bib <= 5; ++bib) {
            db().exec("INSERT INTO tAthlete (nocompetition, nom, categorie, sexe) VALUES (?, ?, 'SE', 'M')",
                      {noCompet, QStringLiteral("COUREUR%1").arg(bib)});
            db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, "
                      "typeengagement) VALUES (?, last_insert_rowid(), ?, 0, 'E')",
                      {epreuve, bib});
        }
        for (int indice : {1, 2})
            db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'ASPTT', ?)",
                      {noCompet, indice});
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
    grid::ui::GridView &grid() { return page->grille(); }
    grid::GridModel *model() { return grid().gridModel(); }

    void click(const QString &key)
    {
        QTreeWidget *tree = compet()->tree();
        QTreeWidgetItem *i = compet()->item(key);
        QVERIFY2(i, qPrintable(key));
        tree->scrollToItem(i);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(i).center());
    }
    void press(BoutonRes b) { QTest::mouseClick(&page->bouton(b), Qt::LeftButton); }
    // Bibs 1..n placed in that order through the page.
    void enter(int n)
    {
        for (int bib = 1; bib <= n; ++bib) {
            press(BoutonRes::Nouveau);
            type(ColRes::dossard, QString::number(bib));
            QTRY_COMPARE(db().scalar("SELECT count(*) FROM tResultat WHERE noengagement IS NOT NULL").toInt(), bib);
        }
    }
    // A value typed into a cell of the current row, ended by `fin`.
    void type(ColRes column, const QString &text, Qt::Key fin = Qt::Key_Return)
    {
        grid().setFocus();
        grid().setCurrentCell(grid().currentRow(), static_cast<int>(column));
        QTest::keyClick(&grid(), text.at(0).toLatin1());
        QLineEdit *editor = grid().cellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, fin);
    }
    QString bibOfPlace(int place)
    {
        return db()
            .scalar("SELECT COALESCE(CAST(e.dossard AS TEXT), '-') FROM tResultat r LEFT JOIN tEngagement_Individuel "
                    "e ON e.noengagement = r.noengagement WHERE r.nocourse = ? AND r.place = ?",
                    {noCourse, place})
            .toString();
    }
    QWidget *competitionPage()
    {
        click(ws().competition()->key());
        return compet()->currentPage();
    }
};

// One kind of write: what is done before the other workstation holds the
// base, the write itself, whether it went in, and what the user is told
// when the base stays held past the wait.
struct Ecriture {
    std::function<void(Run &)> avant;
    std::function<void(Run &)> ecrire;
    std::function<bool(Run &)> ecrit;
    QString boite;
};

Ecriture ecriture(const QString &nom)
{
    if (nom == "bib") {
        // A bib typed on a new row of the results grid: its own words.
        return {[](Run &r) { r.press(BoutonRes::Nouveau); }, [](Run &r) { r.type(ColRes::dossard, "3"); },
                [](Run &r) { return r.bibOfPlace(1) == "3"; },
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
                [](Run &r) { return r.bibOfPlace(1) == "-"; }, kRienEnregistre};
    }
    if (nom == "team cell") {
        // A time typed on a row, then a team started on it: the row is
        // written first.
        return {
            [](Run &r) {
                r.enter(1);
                r.grid().setCurrentCell(0, static_cast<int>(ColRes::performance));
                r.type(ColRes::performance, "3000", Qt::Key_Tab);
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
                    QWidget *page = r.competitionPage();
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

class TestBusyBase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void waitSaidOnlyWhileItLasts_data();
    void waitSaidOnlyWhileItLasts();
};

void TestBusyBase::waitSaidOnlyWhileItLasts_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("releasedAfter"); // ms of the wait, -1 never
    for (const char *write : {"bib", "delete", "team cell", "typing help", "competition page", "categories"}) {
        QTest::addRow("%s, short wait", write) << write << 150;
        QTest::addRow("%s, a wait that lasts", write) << write << 3000;
        QTest::addRow("%s, held past the wait", write) << write << -1;
    }
}

void TestBusyBase::waitSaidOnlyWhileItLasts()
{
    QFETCH(QString, write);
    QFETCH(int, releasedAfter);
    const Ecriture e = ecriture(write);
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

QTEST_MAIN(TestBusyBase)
#include "tst_busybase.moc"
