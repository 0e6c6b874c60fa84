// The commands of the tree's and the grids' popups, driven on a race that
// holds finishers, a DNF and a row nobody typed: what each one asks, what it
// leaves in the base when the answer is No, and what it changes on Yes.

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
#include "shell/AffectDossardDialog.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;
using qp::results::ColRes;

namespace
{

// A cross: one event, one race; bibs 1 to 5 placed 1 to 5 in 10'00'' to
// 14'00'', bib 6 a DNF, and a row nobody typed (no bib, no time).
struct Run {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;
    QString resultsKey;
    qint32 noCourse = 0;
    qint32 noEpreuve = 0;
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
        noEpreuve = db().scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {noCourse}).toInt();
        for (int bib = 1; bib <= 6; ++bib) {
            db().exec("INSERT INTO tAthlete (nocompetition, nom, categorie, sexe) VALUES (?, ?, 'SE', 'M')",
                      {ws().competition()->NoCompetition(), QStringLiteral("COUREUR%1").arg(bib)});
            db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, "
                      "typeengagement) VALUES (?, last_insert_rowid(), ?, 0, 'E')",
                      {noEpreuve, bib});
            const bool dnf = bib == 6;
            db().exec("INSERT INTO tResultat (nocourse, noengagement, place, performance, performancen) SELECT ?, "
                      "noengagement, ?, ?, ? FROM tEngagement_Individuel WHERE dossard = ?",
                      {noCourse, dnf ? 9999991 : bib,
                       dnf ? QStringLiteral("DNF") : QStringLiteral("%1'00''").arg(9 + bib),
                       dnf ? 9999991 : (9 + bib) * 100, bib});
        }
        db().exec("INSERT INTO tResultat (nocourse) VALUES (?)", {noCourse});
        resultsKey = course->resultat().key;
        click(resultsKey);
        page = qobject_cast<workspace::PageResultatsInd *>(app->competitionWindow()->currentPage());
        QVERIFY(page);
    }
    ~Run() { app.reset(); }

    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    QTreeWidget *tree() { return app->competitionWindow()->tree(); }
    grid::ui::GridView &grid() { return page->grille(); }

    void click(const QString &key)
    {
        QTreeWidgetItem *i = app->competitionWindow()->item(key);
        QVERIFY2(i, qPrintable(key));
        tree()->scrollToItem(i);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(i).center());
    }
    void choose(const QString &item)
    {
        QAction *a = app->popups().action(item);
        QVERIFY2(a && a->isEnabled(), qPrintable(item));
        a->trigger();
    }
    // "bib:place:time" of the race's rows, by row number ("-" no bib).
    QStringList rows()
    {
        return firstColumn(db(),
                           "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || COALESCE(CAST(r.place AS TEXT), "
                           "'') || ':' || COALESCE(r.performance, '') || ':' || COALESCE(CAST(r.performancen AS "
                           "TEXT), '') FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = "
                           "r.noengagement WHERE r.nocourse = ? ORDER BY r.noresultat",
                           {noCourse});
    }
};

const QStringList kAvant{"1:1:10'00'':1000",
                         "2:2:11'00'':1100",
                         "3:3:12'00'':1200",
                         "4:4:13'00'':1300",
                         "5:5:14'00'':1400",
                         "6:9999991:DNF:9999991",
                         "-:::"};

} // namespace

class TestTreeCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clearingAsksFirst_data();
    void clearingAsksFirst();
    void timesShiftFromTheCurrentRow_data();
    void timesShiftFromTheCurrentRow();
    void bibTestOfTheEvent_data();
    void bibTestOfTheEvent();
    void bibCommandsOnACompetitionWithoutEvent_data();
    void bibCommandsOnACompetitionWithoutEvent();
    void computationsShowTheirStatus_data();
    void computationsShowTheirStatus();
    void recordMarkOnEveryKindOfRow_data();
    void recordMarkOnEveryKindOfRow();
    void readerOnTheNodesOfAnEkiden();
    void horsConcoursRenumbers_data();
    void horsConcoursRenumbers();
    void reopeningARangeClearsTheWholeRace_data();
    void reopeningARangeClearsTheWholeRace();
    void bibAssignmentOfTheEventOrOfTheCompetition_data();
    void bibAssignmentOfTheEventOrOfTheCompetition();
};

void TestTreeCommands::clearingAsksFirst_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after");
    const QString temps = "Vous allez effacer tous les temps de la course.\r\nVoulez-vous continuer ?";
    const QString places = "Vous allez effacer toutes les places de la course.\r\nVoulez-vous continuer ?";
    QTest::newRow("times, No") << "mnuTvwResultatInd_sm1(3)" << int(Answer::No) << temps << kAvant;
    // The DNF's status goes with the times; its code stays as its place,
    // after the ranked rows.
    QTest::newRow("times, Yes") << "mnuTvwResultatInd_sm1(3)" << int(Answer::Yes) << temps
                                << QStringList{"1:1::", "2:2::", "3:3::", "4:4::", "5:5::", "6:9999991::", "-:::"};
    QTest::newRow("places, No") << "mnuTvwResultatInd_sm1(4)" << int(Answer::No) << places << kAvant;
    QTest::newRow("places, Yes") << "mnuTvwResultatInd_sm1(4)" << int(Answer::Yes) << places
                                 << QStringList{"1::10'00'':1000",
                                                "2::11'00'':1100",
                                                "3::12'00'':1200",
                                                "4::13'00'':1300",
                                                "5::14'00'':1400",
                                                "6::DNF:9999991",
                                                "-:::"};
}

// "Effacer des temps..." and "Effacer des places..." of the results node:
// their question first; No leaves the race as it was.
void TestTreeCommands::clearingAsksFirst()
{
    QFETCH(QString, item);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    Run r;
    QCOMPARE(r.rows(), kAvant);
    r.ui.messages.clear();
    r.ui.answer(Answer(answer));
    r.choose(item);
    QCOMPARE(r.ui.messageTexts(), QStringList{question});
    QCOMPARE(r.rows(), after);
}

void TestTreeCommands::timesShiftFromTheCurrentRow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("after");
    // From the third row: towards the end it is left without time and the
    // fifth's time goes to the last row, the one without bib (where the bib
    // missed is typed next); towards the start the last row is left without
    // time. The DNF keeps its status and its place.
    QTest::newRow("towards the end") << "mnuSaisieResultat_sm1(2)"
                                     << QStringList{"1:1:10'00'':1000", "2:2:11'00'':1100", "3:3::",
                                                    "4:4:12'00'':1200", "5:5:13'00'':1300", "6:9999991:DNF:9999991",
                                                    "-::14'00'':1400"};
    QTest::newRow("towards the start") << "mnuSaisieResultat_sm1(3)"
                                       << QStringList{"1:1:10'00'':1000",
                                                      "2:2:11'00'':1100",
                                                      "3:3:13'00'':1300",
                                                      "4:4:14'00'':1400",
                                                      "5:5::",
                                                      "6:9999991:DNF:9999991",
                                                      "-:::"};
}

void TestTreeCommands::timesShiftFromTheCurrentRow()
{
    QFETCH(QString, item);
    QFETCH(QStringList, after);
    Run r;
    r.grid().setFocus();
    r.grid().setCurrentCell(2, static_cast<int>(ColRes::performance));
    QCOMPARE(r.page->saisie()->grille().value(2, ColRes::dossard).toInt(), 3);
    r.ui.messages.clear();
    r.choose(item);
    QCOMPARE(r.ui.messageTexts(), QStringList());
    QCOMPARE(r.rows(), after);
    QCOMPARE(r.grid().currentRow(), 2);
}

void TestTreeCommands::bibTestOfTheEvent_data()
{
    QTest::addColumn<QList<int>>("bibs");
    QTest::addColumn<QString>("report");
    QTest::newRow("all distinct") << QList<int>{1, 2, 3, 4, 5, 6}
                                  << "Pas de doublon sur les dossards de la liste d'engagé(e)s.";
    QTest::newRow("12 twice, 40 three times")
        << QList<int>{12, 40, 12, 40, 7, 40} << "dossard non unique sur %1 (12, 40)";
}

// "Tester l'unicité des dossards" of the entries node: each repeated bib
// once, in an information box.
void TestTreeCommands::bibTestOfTheEvent()
{
    QFETCH(QList<int>, bibs);
    QFETCH(QString, report);
    Run r;
    for (int i = 0; i < bibs.size(); ++i)
        r.db().exec("UPDATE tEngagement_Individuel SET dossard = ? WHERE noathlete = (SELECT noathlete FROM tAthlete "
                    "WHERE nom = ?)",
                    {bibs[i], QStringLiteral("COUREUR%1").arg(i + 1)});
    r.click(r.ws().epreuve()->key);
    r.ui.messages.clear();
    QVERIFY(r.ws().commandes().run("TestUniciteDossardEpreuve"));
    QCOMPARE(r.ui.messageTexts(),
             QStringList{report.contains("%1") ? report.arg(r.ws().epreuve()->NomEpreuve()) : report});
    QCOMPARE(r.ui.messages.constLast().icon, Icon::Information);
    QCOMPARE(r.ui.messages.constLast().buttons, Buttons::Ok);
}

void TestTreeCommands::bibCommandsOnACompetitionWithoutEvent_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("question");
    QTest::newRow("assign") << "mnuTvwCompetition_sm10(0)"
                            << "Vous allez affecter des dossards aux athlètes de façon automatique.\r\nLes anciens "
                               "dossards seront perdus !\r\nVoulez-vous continuer ?";
    QTest::newRow("delete") << "mnuTvwCompetition_sm10(2)"
                            << "Vous allez supprimer les dossards pour la compétition.\r\nVoulez-vous continuer ?";
}

// A competition without any event: the question, then nothing changes and
// nothing more is said; the other competition's bibs are kept.
void TestTreeCommands::bibCommandsOnACompetitionWithoutEvent()
{
    QFETCH(QString, item);
    QFETCH(QString, question);
    Run r;
    const QStringList bibs = firstColumn(r.db(), "SELECT dossard FROM tEngagement_Individuel ORDER BY dossard");
    r.app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
    QCOMPARE(r.ws().competition()->epreuves().Count(), 0);
    r.ui.messages.clear();
    r.ui.answer(Answer::Yes);
    r.choose(item);
    QCOMPARE(r.ui.messageTexts(), QStringList{question});
    QCOMPARE(r.ui.errorDialogs.size(), 0);
    QCOMPARE(firstColumn(r.db(), "SELECT dossard FROM tEngagement_Individuel ORDER BY dossard"), bibs);
}

void TestTreeCommands::computationsShowTheirStatus_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("status");
    QTest::newRow("levels") << "CalculNiveauCourse"
                            << "Calcul des niveaux.";
    QTest::newRow("race qualification") << "CalculQualifCourse"
                                        << "Calcul des équipes et des athlètes qualifiés.";
    QTest::newRow("event qualification") << "CalculQualifEpreuve"
                                         << "Calcul des équipes et des athlètes qualifiés.";
    QTest::newRow("competition qualification") << "CalculQualifCompet"
                                               << "Calcul des équipes et des athlètes qualifiés.";
}

// Each computation: its text as a busy status under the hourglass, then
// "Prêt" and the default pointer; no box. The DNF and the row nobody typed
// keep their places.
void TestTreeCommands::computationsShowTheirStatus()
{
    QFETCH(QString, commande);
    QFETCH(QString, status);
    Run r;
    r.ui.messages.clear();
    r.ui.statusTexts.clear();
    r.ui.pointerAtStatus.clear();
    QVERIFY(r.ws().commandes().run(commande, {true}));
    QStringList operation;
    for (const auto &[pane, text] : std::as_const(r.ui.statusTexts))
        if (pane == "Operation")
            operation << text;
    QCOMPARE(operation, (QStringList{status + "  Veuillez patienter ...", "Prêt"}));
    QCOMPARE(r.ui.pointer, Pointer::Default);
    QCOMPARE(r.ui.messageTexts(), QStringList());
    QCOMPARE(r.rows(), kAvant);
}

void TestTreeCommands::recordMarkOnEveryKindOfRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("record");
    QTest::newRow("finisher") << 1 << true;
    QTest::newRow("DNF") << 5 << false;
    QTest::newRow("row nobody typed") << 6 << false;
}

// "Ajouter un record..." of the results grid: a finisher's row is marked and
// its candidate listed in the record window; a DNF or a row nobody typed has
// no performance to be a record: told, nothing stored, no window.
void TestTreeCommands::recordMarkOnEveryKindOfRow()
{
    QFETCH(int, row);
    QFETCH(bool, record);
    Run r;
    r.grid().setFocus();
    r.grid().setCurrentCell(row, static_cast<int>(ColRes::performance));
    r.ui.messages.clear();
    r.choose("mnuSaisieResultat_sm1(4)");
    QStringList marques(7, "-");
    if (record)
        marques[row] = "R";
    QCOMPARE(firstColumn(r.db(), "SELECT COALESCE(record, '-') FROM tResultat ORDER BY noresultat"), marques);
    QCOMPARE(r.db().scalar("SELECT COUNT(*) FROM tRecordAthlete").toInt(), record ? 1 : 0);
    auto *f = r.app->mainWindow().findChild<workspace::FenetreGestionRecord *>();
    QCOMPARE(f && f->isVisible(), record);
    QCOMPARE(r.ui.messageTexts(),
             record ? QStringList()
                    : QStringList{"Ce résultat n'a pas de performance : il ne peut pas être ajouté aux records."});
    QCOMPARE(r.rows(), kAvant);
}

// The reader of an Ekiden competition: its entries page is no entry list,
// so the reader stays off there (and says where it works); a leg's results
// take bibs as a race's do.
void TestTreeCommands::readerOnTheNodesOfAnEkiden()
{
    TempInstall install;
    ScriptedInteraction ui;
    auto app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    workspace::Workspace &ws = app->workspace();
    app->mainWindow().action(menu::nouvelleCompetition(1))->trigger();
    QVERIFY(ws.commandes().run("AddEpreuve"));
    events::cEpreuve *epreuve = ws.epreuve();
    QVERIFY(epreuve);
    QAction *activer = app->mainWindow().action(menu::lecteurCodeBar(0));
    const auto click = [&](const QString &key) {
        workspace::CompetitionWindow *w = app->competitionWindow();
        QTreeWidgetItem *i = w->item(key);
        QVERIFY2(i, qPrintable(key));
        w->tree()->scrollToItem(i);
        QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {}, w->tree()->visualItemRect(i).center());
    };
    click(epreuve->KeyEngagement());
    ui.messages.clear();
    activer->trigger();
    QCOMPARE(ws.state().lecteurCbActivate, 0);
    QVERIFY(!activer->isChecked());
    QCOMPARE(ui.messageTexts(), QStringList{"Placez-vous sur les résultats individuels ou sur les engagements en mode "
                                            "liste d'une course pour activer le lecteur codeBarre."});
    races::cCourse *leg = epreuve->courses().items().front();
    click(leg->resultat().key);
    activer->trigger();
    QCOMPARE(ws.state().lecteurCbActivate, 1);
    QVERIFY(activer->isChecked());
    app.reset();
}

void TestTreeCommands::horsConcoursRenumbers_data()
{
    QTest::addColumn<int>("grille");
    QTest::newRow("entry list") << int(grid::Grille::EngagementListe);
    QTest::newRow("entry form") << int(grid::Grille::EngagementFiche);
    QTest::newRow("results") << int(grid::Grille::Resultats);
}

// An entry made hors-concours from an entries grid or the results grid: the
// race's places numbered again, the runner beside the next one's place; the
// DNF and the row nobody typed keep theirs. Made a runner again: as before.
void TestTreeCommands::horsConcoursRenumbers()
{
    QFETCH(int, grille);
    Run r;
    r.db().exec("UPDATE tEngagement_Individuel SET hc = -1 WHERE dossard = 2");
    r.ui.messages.clear();
    r.ws().state().modifWhenHc(grid::Grille(grille));
    QCOMPARE(r.rows(), (QStringList{"1:1:10'00'':1000", "2:2:11'00'':1100", "3:2:12'00'':1200", "4:3:13'00'':1300",
                                    "5:4:14'00'':1400", "6:9999991:DNF:9999991", "-:::"}));
    r.db().exec("UPDATE tEngagement_Individuel SET hc = 0 WHERE dossard = 2");
    r.ws().state().modifWhenHc(grid::Grille(grille));
    QCOMPARE(r.rows(), kAvant);
    QCOMPARE(r.ui.messageTexts(), QStringList());
}

void TestTreeCommands::reopeningARangeClearsTheWholeRace_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("cloture");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("No") << int(Answer::No) << "-1" << kAvant;
    QTest::newRow("Yes") << int(Answer::Yes) << "0"
                         << QStringList{"1::10'00'':1000",
                                        "2::11'00'':1100",
                                        "3::12'00'':1200",
                                        "4::13'00'':1300",
                                        "5::14'00'':1400",
                                        "6::DNF:9999991",
                                        "-:::"};
}

// "Réouvrir la plage de résultats" on the closed range of bibs 1 to 3, the
// range of bibs 4 to 6 held by this workstation: after its question, the
// range reopened and every place of the race erased, not only the range's.
void TestTreeCommands::reopeningARangeClearsTheWholeRace()
{
    QFETCH(int, answer);
    QFETCH(QString, cloture);
    QFETCH(QStringList, after);
    Run r;
    r.ws().competition()->param().utilisationReseau = true;
    const QString resultat = "INSERT INTO tGestionReseau (NoCourse, Poste, NoPlageResultat, PlageResultatCloture) "
                             "VALUES (?, ?, ?, ?)";
    r.db().exec(resultat, {r.noCourse, "", 1, -1});
    const qint32 fermee = r.db().scalar("SELECT last_insert_rowid()").toInt();
    r.db().exec(resultat, {r.noCourse, r.ws().state().nomPoste(), 2, 0});
    r.db().exec("UPDATE tResultat SET noplageresultat = CASE WHEN noengagement IN (SELECT noengagement FROM "
                "tEngagement_Individuel WHERE dossard <= 3) THEN 1 ELSE 2 END WHERE nocourse = ?",
                {r.noCourse});
    const QString epreuve = r.ws().epreuve()->key;
    r.click(r.ws().competition()->key());
    r.click(epreuve);
    events::cEpreuve *e = r.ws().epreuve();
    QVERIFY(e);
    e->listeReseau().selectionner(QString::number(fermee) + "_CP");
    QVERIFY(e->listeReseau().ligneSelectionnee());
    r.ui.messages.clear();
    r.ui.answer(Answer(answer));
    QVERIFY(r.ws().commandes().run("OpenPlageResultatGestionReseau"));
    QCOMPARE(r.ui.messageTexts(),
             QStringList{"Vous allez effacer toutes les places de la course.\r\nVoulez-vous continuer ?"});
    QCOMPARE(
        r.db().scalar("SELECT PlageResultatCloture FROM tGestionReseau WHERE NoGestionReseau = ?", {fermee}).toString(),
        cloture);
    QCOMPARE(r.rows(), after);
    QVERIFY(r.ui.errorDialogs.isEmpty());
}

void TestTreeCommands::bibAssignmentOfTheEventOrOfTheCompetition_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("premier");
    QTest::addColumn<QStringList>("bibs");
    // The second event's entries alone, from 100; or every entry of the
    // competition in one run, from 1, each bib once.
    QTest::newRow("entries of the event")
        << "mnuTvwEngagementInd_sm10(0)"
        << "100" << QStringList{"COUREUR1:1", "COUREUR2:2", "COUREUR3:3", "COUREUR4:4",
                                "COUREUR5:5", "COUREUR6:6", "DEUX1:100",  "DEUX2:101"};
    QTest::newRow("competition") << "mnuTvwCompetition_sm10(0)"
                                 << "1" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
}

// "Affecter les dossards sur l'engagement..." and "... sur la compétition...":
// the question, the options dialog, then the bibs of the event's entries or
// of the whole competition's; the race's rows keep their entries.
void TestTreeCommands::bibAssignmentOfTheEventOrOfTheCompetition()
{
    QFETCH(QString, item);
    QFETCH(QString, premier);
    QFETCH(QStringList, bibs);
    Run r;
    const QString competition = r.ws().competition()->key();
    QVERIFY(r.ws().commandes().run("AddEpreuve"));
    events::cEpreuve *deux = r.ws().epreuve();
    QVERIFY(deux);
    const qint32 noDeux = deux->NoEpreuveCompetition();
    const QString entries = deux->KeyEngagement();
    for (int i = 1; i <= 2; ++i) {
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, categorie, sexe) VALUES (?, ?, 'SE', 'F')",
                    {r.ws().competition()->NoCompetition(), QStringLiteral("DEUX%1").arg(i)});
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, hc, typeengagement) "
                    "VALUES (?, last_insert_rowid(), 0, 'E')",
                    {noDeux});
    }
    r.click(item.startsWith("mnuTvwCompetition") ? competition : entries);
    const QStringList lies = firstColumn(r.db(), "SELECT COALESCE(CAST(noengagement AS TEXT), '-') FROM tResultat "
                                                 "ORDER BY noresultat");
    r.ui.answer(Answer::Yes);
    bool dialogue = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<AffectDossardDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        dialogue = true;
        d->txtDossard(0)->setText(premier);
        QTest::mouseClick(d->cmdAction(0), Qt::LeftButton);
    });
    r.choose(item);
    QVERIFY(dialogue);
    if (item.startsWith("mnuTvwCompetition"))
        QCOMPARE(firstColumn(r.db(), "SELECT COALESCE(CAST(dossard AS TEXT), '-') FROM tEngagement_Individuel "
                                     "ORDER BY dossard"),
                 bibs);
    else
        QCOMPARE(firstColumn(r.db(), "SELECT a.nom || ':' || COALESCE(CAST(e.dossard AS TEXT), '-') FROM "
                                     "tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete ORDER "
                                     "BY a.nom"),
                 bibs);
    QCOMPARE(firstColumn(r.db(), "SELECT COALESCE(CAST(noengagement AS TEXT), '-') FROM tResultat ORDER BY "
                                 "noresultat"),
             lies);
}

QP_PROGRAM_TEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
