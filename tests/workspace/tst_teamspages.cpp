/*
 * Drives a competition's teams page with simulated clicks and key presses, then checks the
 * database, the tree captions, the recorded messages and the text of the print preview. Every test
 * builds its own Run, which starts the program on a temporary installation with one fresh
 * competition, so no rows pass from one test to another. Starting rows are written by SQL, before
 * the page is opened where the grid has to show them. Answers to a question are queued before the
 * click or key that raises it. Cell edits stay in the grid until the row is left, so the tests
 * call leaveRow() before they read an edited team back.
 */
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/competition/cCompetition.h"
#include "model/teams/cEquipe.h"
#include "printing/reports/PageModel.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/GridTyping.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PageResultatsEquipe.h"
#include "workspace/ui/TeamsPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;

namespace
{

// The program on a new installation with one cross-country competition,
// driven as a user would: its teams page, and the prints of its teams and
// team results through the print dialog and the viewer.
struct Run {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;
    // Number of the competition the constructor creates, 0 until then. The tree keys and the
    // helper inserts are built on it.
    qint32 compet = 0;

    Run()
    {
        // The clock is held at one moment, so nothing the program derives from the current date
        // can change with the day the tests run.
        app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
        // The club behind 069012, the number team() writes on its rows and the tests type in the
        // club box. Its name and its league ARA are what a team filled from it must receive.
        db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069012', 'AC Villeurbanne', 'ARA')");
        app->mainWindow().action(menu::nouvelleCompetition(0))->trigger();
        compet = ws().competition()->NoCompetition();
        // A new competition comes with its team of unlicensed athletes; these
        // tests start without it.
        db().exec("DELETE FROM tEquipe");
    }
    // Ends the program in the destructor's body, before any member is destroyed, so the scripted
    // answers and the installation it was started with still exist while it closes.
    ~Run() { app.reset(); }

    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    workspace::CompetitionWindow *compet_() { return app->competitionWindow(); }
    QTreeWidget *tree() { return compet_()->tree(); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
    // Key of the teams node in the tree: the competition's number, then _8. Competition 5 gives
    // "5_8".
    QString teamsKey() { return QStringLiteral("%1_8").arg(compet); }

    // Selects a tree node with a real mouse click. A key without an item marks the test as failed,
    // but QVERIFY2 returns from this helper only: the caller goes on and has to check the page it
    // gets.
    void click(const QString &key)
    {
        QTreeWidgetItem *i = compet_()->item(key);
        QVERIFY2(i, qPrintable(key));
        // visualItemRect() is in viewport coordinates, so an item scrolled out of view would give
        // a point the click cannot reach.
        tree()->scrollToItem(i);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(i).center());
    }
    // Opens the teams node and returns its page, or null when the page shown is of another type.
    workspace::TeamsPage *teamsPage()
    {
        click(teamsKey());
        return qobject_cast<workspace::TeamsPage *>(compet_()->currentPage());
    }
    // Adds a team of index 1 and returns its number. League and department are left null, so a
    // test can see them being filled; excluded goes into classementeq, where -1 makes the team an
    // excluded one.
    qint32 team(const QString &name, int excluded = 0)
    {
        db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe, noclub, classementeq) "
                  "VALUES (?, ?, 1, '069012', ?)",
                  {compet, name, excluded});
        return db().scalar("SELECT last_insert_rowid()").toInt();
    }
    // Enters one new athlete with the given team. The athlete has no league or department, which
    // is the "|" the league tests start from.
    void entry(qint32 noEquipe)
    {
        // The first event found will do. With no event the scalar becomes 0, and the insert below
        // then binds a null instead of a reference to event 0.
        const qint32 epreuve =
            db().scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?", {compet})
                .toInt();
        db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe) VALUES (?, 'NOM', 'P', 'M')", {compet});
        const qint32 athlete = db().scalar("SELECT last_insert_rowid()").toInt();
        db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe) VALUES (?, ?, ?)",
                  {epreuve ? QVariant(epreuve) : QVariant(), athlete, noEquipe});
    }
    printing::FenetresQt &fenetres() { return *app->fenetresImpression(); }
    // "Aperçu" in the print dialog: the pages the viewer shows, as text.
    QStringList preview()
    {
        printing::DialogueImpression *d = fenetres().dialogue();
        // An empty list stands for a print that brought up no dialog; teamListPrintWithoutTeams
        // relies on it.
        if (!d || !d->isVisible())
            return {};
        // Lets the events still waiting for the dialog run before it is clicked.
        QCoreApplication::processEvents();
        QTest::mouseClick(d->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
        printing::FenetreEtat *etat = fenetres().visualiseur();
        if (!etat || !etat->pages())
            return {};
        // The texts of all pages in one list, in page order, so that callers can look for an exact
        // text, count it, or compare the positions of two of them.
        QStringList texts;
        for (int p = 0; p < etat->pages()->pageCount(); ++p)
            texts += etat->pages()->texts(p);
        return texts;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot named after a test with _data added
// supplies its rows, and the test runs once for each; rename both together, or the test loses its
// data.
class TestTeamsPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newTeamsAreCountedAndFilledFromTheirClub();
    void clubNumberOfNoClub_data();
    void clubNumberOfNoClub();
    void teamNameTypedOnTheList_data();
    void teamNameTypedOnTheList();
    void teamNameTypingHelp_data();
    void teamNameTypingHelp();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void athletesLeagueFailureIsReported();
    void athletesTakeTheLeagueOfTheirTeam_data();
    void athletesTakeTheLeagueOfTheirTeam();
    void deleteTakesTheRowsSelected_data();
    void deleteTakesTheRowsSelected();
    void deleteLeavesTheFirstTeamCurrent();
    void teamListPrint();
    void teamListPrintWithoutTeams();
    void teamResultsPrints_data();
    void teamResultsPrints();
    void shortcutsOfTheTeamsAndAthletesNodes();
};

// A team written whose league cannot be handed to its athletes: the team
// is written and the failure is told.
void TestTeamsPages::athletesLeagueFailureIsReported()
{
    Run r;
    const qint32 equipe = r.team("Lyon");
    r.entry(equipe);
    // Refuses every update of an athlete with the text "verrou" while tEquipe stays writable,
    // which separates the writing of the team from what follows it. Inserts are not concerned,
    // only updates.
    r.db().exec("CREATE TRIGGER tAthleteVerrouille BEFORE UPDATE ON tAthlete BEGIN SELECT RAISE(ABORT, 'verrou'); "
                "END");
    workspace::TeamsPage *page = r.teamsPage();
    QVERIFY(page);
    grid::ui::GridView *g = page->grid();
    g->setFocus();
    // The category is typed, not the league: writing the row brings the update of the athletes
    // here too, and with it the refusal.
    g->setCurrentCell(0, g->gridModel()->column("categorie"));
    // The first letter is sent to the grid and opens the cell's editor; the second goes to that
    // editor, which gives "SE".
    QTest::keyClick(g, 'S');
    QVERIFY(g->cellEditor());
    QTest::keyClicks(g->cellEditor(), "E");
    QTest::keyClick(g->cellEditor(), Qt::Key_Return);
    // Return ends the cell, not the row: the athletes have not been touched yet, so nothing can
    // have been refused.
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    // The row can be left although the athletes' update fails; the user is not held on a team that
    // has been written.
    QVERIFY(g->leaveRow());
    QCOMPARE(r.db().scalar("SELECT categorie FROM tEquipe WHERE noequipe = ?", {equipe}).toString(), QString("SE"));
    // Told once, with the database's own text in the message.
    QCOMPARE(r.ui.messages.size(), 1);
    QVERIFY2(r.ui.lastMessage().contains("verrou"), qPrintable(r.ui.lastMessage()));
}

// The last column serves twice: it is what the team's athletes must hold at the end, and also what
// the team's own row must hold, so the two have to agree in each case.
void TestTeamsPages::athletesTakeTheLeagueOfTheirTeam_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("escape");      // Escape twice before the row is left
    QTest::addColumn<QString>("athletes"); // "league|department" of the team's athletes then
    // The department brings its league; the league alone keeps the department.
    QTest::newRow("department") << "nodept"
                                << "069" << false << "ARA|069";
    // Typed in small letters and expected in capitals. The team has no department to begin with,
    // so the part after the bar stays empty.
    QTest::newRow("league") << "noligue"
                            << "ara" << false << "ARA|";
    // Nothing reaches the athletes before the team is written.
    QTest::newRow("department, dropped") << "nodept"
                                         << "069" << true << "|";
    // A department refused (and told) is neither the team's nor its athletes'.
    QTest::newRow("department refused") << "nodept"
                                        << "999" << false << "|";
}

// A team written hands its league and department to the athletes entered
// with it, once its row is written; another team's athletes keep theirs.
void TestTeamsPages::athletesTakeTheLeagueOfTheirTeam()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    QFETCH(QString, athletes);
    Run r;
    const qint32 lyon = r.team("Lyon");
    const qint32 autre = r.team("Autre");
    r.entry(lyon);
    r.entry(lyon);
    r.entry(autre);
    workspace::TeamsPage *page = r.teamsPage();
    QVERIFY(page);
    grid::ui::GridView *g = page->grid();
    grid::GridModel *m = g->gridModel();
    // Found by its number, since the other team is in the grid too and the order of the rows need
    // not be that of the inserts.
    const int ligne = m->rowOfKey(lyon);
    QVERIFY(ligne >= 0);
    g->setFocus();
    g->setCurrentCell(ligne, m->column(field));
    r.ui.messages.clear();
    taperCellule(*g, m->column(field), typed);
    // Sums up a team's athletes in one text. DISTINCT folds equal athletes together, so two of
    // them with the same values give "ARA|069", while a difference between them would give two
    // parts joined by a comma and fail the comparison. COALESCE is needed because a null operand
    // makes the whole concatenation null, and group_concat skips nulls.
    const auto deSesAthletes = [&r](qint32 equipe) {
        return r.db()
            .scalar("SELECT group_concat(DISTINCT COALESCE(a.noligue, '') || '|' || COALESCE(a.nodept, '')) FROM "
                    "tAthlete a JOIN tEngagement_Individuel e ON e.noathlete = a.noathlete WHERE e.noequipe = ?",
                    {equipe})
            .toString();
    };
    // Typed, not yet written: the athletes have nothing yet.
    QCOMPARE(deSesAthletes(lyon), QString("|"));
    // The first Escape leaves the cell's editor if it is still open; the second goes to the grid
    // and drops the change waiting in the row.
    if (escape) {
        if (g->isEditing())
            QTest::keyClick(g->cellEditor(), Qt::Key_Escape);
        QTest::keyClick(g, Qt::Key_Escape);
    }
    // An editor may still be open here, for instance on a department that was refused. It is
    // abandoned so that leaveRow() deals with the row alone.
    if (g->isEditing())
        QTest::keyClick(g->cellEditor(), Qt::Key_Escape);
    QVERIFY(g->leaveRow());
    QCOMPARE(deSesAthletes(lyon), athletes);
    // The other team has an entered athlete as well, which would show an update reaching beyond
    // the team written.
    QCOMPARE(deSesAthletes(autre), QString("|"));
    QCOMPARE(r.db()
                 .scalar("SELECT COALESCE(noligue, '') || '|' || COALESCE(nodept, '') FROM tEquipe WHERE noequipe = ?",
                         {lyon})
                 .toString(),
             athletes);
}

// Takes the count label, the tree caption and the table through no team, one and two. The label
// and the caption must follow each creation without the page being opened again.
void TestTeamsPages::newTeamsAreCountedAndFilledFromTheirClub()
{
    Run r;
    workspace::TeamsPage *page = r.teamsPage();
    QVERIFY(page);
    // The word stays singular for 0 and 1 and takes its s from 2 on, as French does; the caption
    // in the tree does not vary.
    QCOMPARE(page->countLabel()->text(), QString("0 équipe"));
    QCOMPARE(r.compet_()->item(r.teamsKey())->text(0), QString("Equipe (0)"));

    // "Nouvelle équipe": a row written at once, current on its first column,
    // the cursor in the club-number box.
    QTest::mouseClick(page->button(0), Qt::LeftButton);
    QCOMPARE(r.count("SELECT count(*) FROM tEquipe WHERE nocompetition = ?", {r.compet}), 1);
    QCOMPARE(page->countLabel()->text(), QString("1 équipe"));
    QCOMPARE(r.compet_()->item(r.teamsKey())->text(0), QString("Equipe (1)"));
    QCOMPARE(page->grid()->currentColumn(), 0);
    // Waited for rather than checked at once, as the focus may move only after the event loop has
    // run.
    QTRY_VERIFY(page->clubBox()->hasFocus());

    // The club number fills the team; leaving the row writes it.
    QTest::keyClicks(page->clubBox(), "069012");
    QTest::keyClick(page->clubBox(), Qt::Key_Return);
    // The box is emptied after a number that was found, just as after an unknown one.
    QVERIFY(page->clubBox()->text().isEmpty());
    QVERIFY(page->grid()->leaveRow());
    const QVariantMap t = r.db().rows("SELECT * FROM tEquipe WHERE nocompetition = ?", {r.compet}).value(0);
    QCOMPARE(t.value("nomequipe").toString(), QString("AC Villeurbanne"));
    QCOMPARE(t.value("noclub").toString(), QString("069012"));
    // The club's row gives no department, yet the team has 069: the first three digits of 069012.
    QCOMPARE(t.value("nodept").toString(), QString("069"));
    QCOMPARE(t.value("noligue").toString(), QString("ARA"));

    // An unknown club changes nothing; the box is emptied for the next
    // number and the grid takes the keys.
    QTest::mouseClick(page->button(0), Qt::LeftButton);
    QTest::keyClicks(page->clubBox(), "999999");
    QTest::keyClick(page->clubBox(), Qt::Key_Return);
    QCOMPARE(page->clubBox()->text(), QString());
    QTRY_VERIFY(page->grid()->hasFocus());
    // The second team was written by the button, so it counts although no club filled it.
    QCOMPARE(page->countLabel()->text(), QString("2 équipes"));
    QCOMPARE(r.compet_()->item(r.teamsKey())->text(0), QString("Equipe (2)"));
}

void TestTeamsPages::clubNumberOfNoClub_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("unknown number") << "999999";
    // No key is sent for an empty text: this row tests Return alone in the box.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("letters") << "abc";
}

// A club number that names no club fills nothing in the team: the box is
// emptied and the teams grid gets the focus, the team's row as it was.
void TestTeamsPages::clubNumberOfNoClub()
{
    QFETCH(QString, typed);
    Run r;
    workspace::TeamsPage *page = r.teamsPage();
    QVERIFY(page);
    QTest::mouseClick(page->button(0), Qt::LeftButton);
    QTRY_VERIFY(page->clubBox()->hasFocus());
    // Leaves a name typed but not yet written in the new row, so the test also shows that a
    // useless club number does not discard an edit in progress.
    page->grid()->setCurrentCell(0, page->grid()->gridModel()->column("nomequipe"));
    QTest::keyClick(page->grid(), 'X');
    QTest::keyClicks(page->grid()->cellEditor(), "YZ");
    QTest::keyClick(page->grid()->cellEditor(), Qt::Key_Return);
    // Puts the focus back in the box, so that finding it on the grid after Return proves that it
    // moved.
    page->clubBox()->setFocus();
    QTRY_VERIFY(page->clubBox()->hasFocus());
    QTest::keyClicks(page->clubBox(), typed);
    QTest::keyClick(page->clubBox(), Qt::Key_Return);
    QCOMPARE(page->clubBox()->text(), QString());
    QTRY_VERIFY(page->grid()->hasFocus());
    QVERIFY(r.ui.messages.isEmpty());
    QVERIFY(page->grid()->leaveRow());
    // The name typed earlier is kept and the club is still null, which COALESCE turns into the
    // empty part after the bar.
    QCOMPARE(
        r.db()
            .scalar("SELECT nomequipe || '|' || COALESCE(noclub, '') FROM tEquipe WHERE nocompetition = ?", {r.compet})
            .toString(),
        QString("XYZ|"));
}

// F3 on the name of a team lists the competition's teams beginning with what
// is typed; the one picked gives its name, not its index.
// The name of a team typed again on the teams list, in other letters,
// without its accents or with blanks around it, is no change: the team keeps
// its stored name. Another name is the team's new one, without its blanks.
void TestTeamsPages::teamNameTypedOnTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("own name, small letters and accent left out") << "etoile sportive"
                                                                 << "Étoile Sportive";
    QTest::newRow("own name, blanks around") << "  Étoile Sportive "
                                             << "Étoile Sportive";
    QTest::newRow("own name in capitals, blank after") << "ÉTOILE SPORTIVE "
                                                       << "Étoile Sportive";
    QTest::newRow("another name with blanks") << " AC Lyon "
                                              << "AC Lyon";
}

// Retypes the name of the only team, leaves the cell with Tab and then leaves the row, so both the
// end of the cell and the writing of the row have their chance to alter the name.
void TestTeamsPages::teamNameTypedOnTheList()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Run r;
    const qint32 equipe = r.team("Étoile Sportive");
    workspace::TeamsPage *page = r.teamsPage();
    QVERIFY(page);
    grid::ui::GridView &g = *page->grid();
    g.setCurrentCell(0, 0);
    taperCellule(g, g.gridModel()->column("nomequipe"), typed, Qt::Key_Tab);
    QVERIFY(g.leaveRow());
    // Silence is part of the rule: a team's own name, typed again in another form, must not bring
    // up a message.
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    // Still one row: the typing changed the team in place and added none.
    QCOMPARE(r.count("SELECT count(*) FROM tEquipe"), 1);
    QCOMPARE(r.db().scalar("SELECT nomequipe FROM tEquipe WHERE noequipe = ?", {equipe}).toString(), stored);
}

void TestTeamsPages::teamNameTypingHelp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("row"); // name|index|league|department|club|challenge of the new row
    // Two teams named AC Lyon begin with "ac", and the index at the end of the item tells them
    // apart. Picking the second must put 2 in the index and leave it out of the name. In the next
    // row "se" has to find "Sélection", so neither capitals nor accents count in the search.
    QTest::newRow("a club's team") << "ac"
                                   << "AC Lyon 2"
                                   << "AC Lyon|2|ARA|069|069012|ESP";
    // A department's team has no club: its own department stays.
    QTest::newRow("a department's team") << "se"
                                         << "Sélection Nord 1"
                                         << "Sélection Nord|1|HDF|059||";
}

// A team picked in the typing help of the teams grid gives the new row its
// name, index, league, department, club and challenge (written as the row
// is left).
void TestTeamsPages::teamNameTypingHelp()
{
    QFETCH(QString, typed);
    QFETCH(QString, item);
    QFETCH(QString, row);
    Run r;
    // Same name as the team to be picked, but index 1 and no league, department or challenge:
    // taking this one by mistake would show in the result.
    r.team("AC Lyon");
    r.db().exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe, noligue, nodept, noclub, "
                "typeparticipant) VALUES (?, 'AC Lyon', 2, 'ARA', '069', '069012', 'ESP'), "
                "(?, 'Sélection Nord', 1, 'HDF', '059', NULL, NULL)",
                {r.compet, r.compet});
    workspace::TeamsPage *page = r.teamsPage();
    // Creates the row that receives the pick; the typing below goes into it, not into one of the
    // teams offered.
    QTest::mouseClick(page->button(0), Qt::LeftButton);
    grid::ui::GridView *grille = page->grid();
    grille->setCurrentCell(grille->currentRow(), grille->gridModel()->column("nomequipe"));
    grille->setFocus();
    // The first letter opens the editor from the grid and the others are typed inside it, before
    // F3 asks for the list.
    QTest::keyClick(grille, typed.at(0).toLatin1());
    QVERIFY(grille->cellEditor());
    QTest::keyClicks(grille->cellEditor(), typed.mid(1));
    QTest::keyClick(grille->cellEditor(), Qt::Key_F3);
    auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    // The item must match in full and occur once, so a team listed twice would fail here.
    const QList<int> trouves = liste->rowsMatching(item, Qt::MatchExactly);
    QCOMPARE(trouves.size(), qsizetype(1));
    liste->setCurrentRow(trouves.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QVERIFY(!liste->isVisible());
    QVERIFY(grille->leaveRow());
    QVERIFY2(r.ui.messages.isEmpty(), qPrintable(r.ui.lastMessage()));
    // The team picked now has the same name and index as the new row, so only the key tells them
    // apart in the query.
    const QVariant cle = grille->gridModel()->key(grille->currentRow());
    QCOMPARE(r.db()
                 .scalar("SELECT nomequipe || '|' || COALESCE(CAST(indiceequipe AS TEXT), '') || '|' || "
                         "COALESCE(noligue, '') || '|' || COALESCE(nodept, '') || '|' || COALESCE(noclub, '') || '|' "
                         "|| COALESCE(typeparticipant, '') FROM tEquipe WHERE noequipe = ?",
                         {cle})
                 .toString(),
             row);
}

// Crosses the two things that change the outcome: entries add a sentence to the warning, and the
// answer decides what happens to the rows.
void TestTeamsPages::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("withEntries");
    QTest::addColumn<bool>("yes");
    QTest::newRow("no entry, yes") << false << true;
    QTest::newRow("no entry, no") << false << false;
    QTest::newRow("entries, yes") << true << true;
    QTest::newRow("entries, no") << true << false;
}

void TestTeamsPages::deleteAsksFirst()
{
    QFETCH(bool, withEntries);
    QFETCH(bool, yes);
    Run r;
    // Not selected, so it has to survive both answers: 1 team is left after yes, 2 after no.
    r.team("Alpha");
    const qint32 bravo = r.team("Bravo");
    if (withEntries) {
        r.entry(bravo);
        r.entry(bravo);
    }
    workspace::TeamsPage *page = r.teamsPage();
    QCOMPARE(page->countLabel()->text(), QString("2 équipes"));
    page->grid()->setCurrentCell(page->grid()->gridModel()->rowOfKey(bravo), 0);
    r.ui.answer(yes ? Answer::Yes : Answer::No);
    QTest::mouseClick(page->button(2), Qt::LeftButton);

    // The warning is built as the program words it, lines parted by \r\n, with the sentence on
    // athletes only when the team has entries.
    QString expected = "Vous allez supprimer les équipes sélectionnées.";
    if (withEntries)
        expected += "\r\nDes athlètes sont rattachés à ces équipes.";
    QCOMPARE(r.ui.lastMessage(), expected + "\r\nVoulez-vous continuer ?");
    QCOMPARE(r.count("SELECT count(*) FROM tEquipe WHERE noequipe = ?", {bravo}), yes ? 0 : 1);
    QCOMPARE(r.count("SELECT count(*) FROM tEquipe"), yes ? 1 : 2);
    // The entries stay, without team when it is gone.
    QCOMPARE(r.count("SELECT count(*) FROM tEngagement_Individuel"), withEntries ? 2 : 0);
    // After yes both entries remain with a null team, giving 2; after no they still point at
    // Bravo, giving 0.
    QCOMPARE(r.count("SELECT count(*) FROM tEngagement_Individuel WHERE noequipe IS NULL"), yes && withEntries ? 2 : 0);
    QCOMPARE(page->countLabel()->text(), QString(yes ? "1 équipe" : "2 équipes"));
    QCOMPARE(r.compet_()->item(r.teamsKey())->text(0), QString(yes ? "Equipe (1)" : "Equipe (2)"));
}

// The teams the user selected, whichever way the selection was extended:
// all of them are deleted, and the warning counts the last one's entries.
void TestTeamsPages::deleteTakesTheRowsSelected_data()
{
    QTest::addColumn<bool>("shiftClick");
    QTest::newRow("Shift+Down") << false;
    QTest::newRow("Shift+click") << true;
}

void TestTeamsPages::deleteTakesTheRowsSelected()
{
    QFETCH(bool, shiftClick);
    Run r;
    r.team("Alpha");
    r.team("Bravo");
    // Charlie alone has an entry. It is the last team of the selection, the one whose entries the
    // warning goes by, so the sentence on athletes must appear.
    r.entry(r.team("Charlie"));
    r.team("Delta");
    workspace::TeamsPage *page = r.teamsPage();
    // Rows 0 to 2 are Alpha, Bravo and Charlie. Delta, on row 3, lies outside the selection and
    // must be the one team remaining.
    choisirLignes(*page->grid(), 0, 2, shiftClick ? Extension::ShiftClick : Extension::ShiftDown,
                  page->grid()->gridModel()->column("nomequipe"));
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(page->button(2), Qt::LeftButton);
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les équipes sélectionnées.\r\nDes athlètes sont rattachés "
                     "à ces équipes.\r\nVoulez-vous continuer ?"));
    QCOMPARE(firstColumn(r.db(), "SELECT nomequipe FROM tEquipe"), QStringList{"Delta"});
}

// After a deletion the grid is read again on its first team, whichever
// team followed the one deleted.
void TestTeamsPages::deleteLeavesTheFirstTeamCurrent()
{
    Run r;
    r.team("Alpha");
    const qint32 bravo = r.team("Bravo");
    r.team("Charlie");
    workspace::TeamsPage *page = r.teamsPage();
    // Bravo is row 1 of three, with a team on either side. A grid that kept its place would stand
    // on Charlie at row 1, so Alpha at row 0 can only come from going back to the top.
    page->grid()->setCurrentCell(page->grid()->gridModel()->rowOfKey(bravo), 0);
    r.ui.answer(Answer::Yes);
    QTest::mouseClick(page->button(2), Qt::LeftButton);
    QCOMPARE(firstColumn(r.db(), "SELECT nomequipe FROM tEquipe ORDER BY nomequipe"),
             (QStringList{"Alpha", "Charlie"}));
    QCOMPARE(page->grid()->currentRow(), 0);
    QCOMPARE(page->grid()->gridModel()->value(0, "nomequipe").toString(), QString("Alpha"));
}

void TestTeamsPages::teamListPrint()
{
    Run r;
    // Inserted out of alphabetical order, so a print in the order of the inserts would fail the
    // comparison of positions below.
    r.team("Zèbre");
    r.team("Alpha", -1);
    r.team("Bravo");
    workspace::TeamsPage *page = r.teamsPage();
    QTest::mouseClick(page->button(1), Qt::LeftButton);
    const QStringList texts = r.preview();
    QVERIFY(texts.contains("Liste des équipes"));
    // In the grid's order, the excluded team marked.
    const qsizetype a = texts.indexOf("Alpha"), b = texts.indexOf("Bravo"), z = texts.indexOf("Zèbre");
    // indexOf() gives -1 for a text not found; a >= 0 followed by the strict chain therefore also
    // proves that all three names are printed.
    QVERIFY(a >= 0 && a < b && b < z);
    // Alpha alone was added with -1, so the mark must appear exactly once.
    QCOMPARE(texts.count("Oui"), 1);
    QVERIFY(texts.contains("3"));
}

void TestTeamsPages::teamListPrintWithoutTeams()
{
    // Run has already removed the team that comes with a new competition, so the list to print is
    // really empty.
    Run r;
    workspace::TeamsPage *page = r.teamsPage();
    QTest::mouseClick(page->button(1), Qt::LeftButton);
    QVERIFY(r.preview().isEmpty());
    QCOMPARE(r.ui.lastMessage(), QString("Aucune donnée à imprimer !"));
}

void TestTeamsPages::teamResultsPrints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("realTime"); // ranked on times, the real-time setting on
    QTest::addColumn<QStringList>("shown");
    // Alpha's members finish 1st and 2nd, Bravo's 3rd and 4th, hence one text of places for each
    // team. The detailed print names the members instead, from A1 to B4.
    QTest::newRow("simple") << "cmdActionResEq(1)" << false << QStringList{"Comptent", "1 (1), 2 (2)", "3 (3), 4 (4)"};
    QTest::newRow("detailed") << "cmdActionResEq(2)" << false << QStringList{"Athlète", "DUPONT A1", "DUPONT B4"};
    // The members' official times, as the page ranked them.
    QTest::newRow("detailed, real time") << "cmdActionResEq(2)" << true << QStringList{"Athlète", "30'01''", "30'04''"};
}

void TestTeamsPages::teamResultsPrints()
{
    QFETCH(QString, button);
    QFETCH(bool, realTime);
    QFETCH(QStringList, shown);
    Run r;
    // Set before the page is opened and the teams are ranked. The race's own classementpt follows
    // the same flag below, "T" with it and "P" without.
    r.app->context().settings.startup.modeTempsReel = realTime;
    // A race of four finishers, two teams of two scoring two.
    r.db().exec("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross')", {r.compet});
    const qint32 epreuve = r.db().scalar("SELECT last_insert_rowid()").toInt();
    r.db().exec("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, classementpt, nbathleteind, nbathleteeq, "
                "nbhind, nbfind, nbetrangeraut, nbqeq, epreuveduree, epadaptejeune) "
                "VALUES (?, 'Seniors', ?, 2, 2, -1, -1, -1, 0, 0, 0)",
                {epreuve, realTime ? "T" : "P"});
    const qint32 course = r.db().scalar("SELECT last_insert_rowid()").toInt();
    // Index 0 is Alpha and 1 is Bravo; the loop below picks from this list by place.
    const QList<qint32> equipes = {r.team("Alpha"), r.team("Bravo")};
    // Places 1 and 2 become A1 and A2 of Alpha, 3 and 4 become B3 and B4 of Bravo. The bib equals
    // the place, and all four share the name DUPONT, so the first name identifies them.
    for (int place = 1; place <= 4; ++place) {
        const QString nom = place <= 2 ? QStringLiteral("A%1").arg(place) : QStringLiteral("B%1").arg(place);
        r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) VALUES (?, 'DUPONT', ?, 'M', "
                    "'SE')",
                    {r.compet, nom});
        const qint32 athlete = r.db().scalar("SELECT last_insert_rowid()").toInt();
        r.db().exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, "
                    "typeengagement, hc) VALUES (?, ?, ?, ?, 'E', 0)",
                    {epreuve, athlete, equipes[place <= 2 ? 0 : 1], place});
        const qint32 engagement = r.db().scalar("SELECT last_insert_rowid()").toInt();
        // The official time is written as digits of minutes and seconds: 3000 + 1 prints as
        // 30'01'' and 3000 + 4 as 30'04''. performancen runs from 100 to 400, so a print using it
        // instead could not show those times.
        r.db().exec("INSERT INTO tResultat (noengagement, nocourse, place, performancen, tpsofficiel) VALUES (?, ?, ?, "
                    "?, ?)",
                    {engagement, course, place, place * 100, 3000 + place});
    }
    // The event and its race were added by SQL, behind the program's back; the list is read again
    // so that the node opened next is known.
    r.ws().RefreshListeCompet();
    // Key of the race's team results: race, event and competition numbers, then _7.
    const QString key = QStringLiteral("%1_%2_%3_7").arg(course).arg(epreuve).arg(r.compet);
    r.ws().NodeClick(key);
    auto *page = qobject_cast<workspace::PageResultatsEquipe *>(r.compet_()->currentPage());
    QVERIFY(page);
    // Ranks the teams first. The count that follows checks that both received a place before
    // anything is printed.
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(r.count("SELECT count(*) FROM tResultatEquipe WHERE place IS NOT NULL"), 2);

    QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
    const QStringList texts = r.preview();
    QVERIFY(texts.contains("Résultats par équipe : Seniors"));
    // Each text must match a whole printed item; on failure the message gives everything the
    // preview held.
    for (const QString &t : shown)
        QVERIFY2(texts.contains(t), qPrintable(t + " / " + texts.join('|')));
    // The names are printed with their index, and the winning team comes first.
    QVERIFY(texts.indexOf("Alpha 1") < texts.indexOf("Bravo 1"));
}

// The shortcuts through the program's own key handling, the focus in the
// tree: Ctrl+N a new team, Ctrl+S the teams' and the athletes' deletion.
void TestTeamsPages::shortcutsOfTheTeamsAndAthletesNodes()
{
    Run r;
    workspace::TeamsPage *page = r.teamsPage();
    QVERIFY(page);
    // The shortcuts are tested from the tree, where the selected node decides what they act on.
    r.tree()->setFocus();
    QTest::keyClick(r.tree(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(r.count("SELECT count(*) FROM tEquipe WHERE nocompetition = ?", {r.compet}), 1);
    QTRY_VERIFY(page->clubBox()->hasFocus());
    r.ui.answer(Answer::Yes);
    // Sent to the tree itself, although the new team has just moved the focus to the club box.
    QTest::keyClick(r.tree(), Qt::Key_S, Qt::ControlModifier);
    // The new team has no entries, so the sentence on athletes is absent.
    QCOMPARE(r.ui.lastMessage(), QString("Vous allez supprimer les équipes sélectionnées.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.count("SELECT count(*) FROM tEquipe WHERE nocompetition = ?", {r.compet}), 0);

    // Added before the athletes node is opened, so that its page has a row to delete.
    r.db().exec("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe) VALUES (?, 'NOM', 'P', 'M')", {r.compet});
    r.click(QStringLiteral("%1_0").arg(r.compet));
    // Refused on purpose: the wording of the question shows that the same keys now act on the
    // athletes, and the athlete must still be there afterwards.
    r.ui.answer(Answer::No);
    QTest::keyClick(r.tree(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(r.ui.lastMessage(),
             QString("Vous allez supprimer les athlètes sélectionnés de la compétition.\r\nVoulez-vous continuer ?"));
    QCOMPARE(r.count("SELECT count(*) FROM tAthlete WHERE nocompetition = ?", {r.compet}), 1);
}

// Supplies the program's entry point. The moc file is included after it because the Q_OBJECT class
// is declared in this source file rather than in a header.
QP_PROGRAM_TEST_MAIN(TestTeamsPages)
#include "tst_teamspages.moc"
