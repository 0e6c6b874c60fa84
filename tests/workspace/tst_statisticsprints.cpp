// The competition's statistics prints: the tables of counts they build on
// one fixture competition (women and men, an athlete without category,
// status results, participant types, levels, qualification marks, twenty
// races), the print tables and designs they fill, and each entry of the
// competition's "Statistiques" popup through the print dialog to the viewer.

#include "model/competition/ImpressionStatistiques.h"
#include "model/competition/cCompetition.h"
#include "printing/Impression.h"
#include "printing/ImpressionsPreparees.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "rules/TableauxStatistiques.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::test;
using printing::TypeImpression;

namespace
{

// One athlete of the fixture: entered in the cross event, with a result in
// race `course` (1 to 20; 0: no result).
struct Coureur {
    // Nullptr goes into tAthlete as Null. The athlete then has no category column to count in, but
    // still adds to the total of the sex and to the grand total.
    const char *categorie; // nullptr: none
    const char *sexe;
    // Indexes kEquipes and, after initTestCase, m_equipes, which is filled in the same order. 0 is
    // Alpha 1, 1 is Alpha 2 and 2 is Beta.
    int equipe; // index in the fixture's teams
    // Counted from 1, so the race's key is m_courses[course - 1]. At 0 the athlete gets an entry
    // but no row in tResultat, which makes entries and finishers differ.
    int course;
    const char *niveau;
    // Nullptr is stored as Null and "" as an empty mark. The table of qualifiables has to count
    // both as not qualified, so the fixture holds some of each.
    const char *qualif;
    // The foreign status, 1 to 5 matching the five status columns in order. No value is stored as
    // Null, and 0 is stored as 0; neither adds to a status column.
    std::optional<int> etranger;
    // The apostrophe in the default matters: initTestCase gives a place to a performance that
    // holds one. "DNF" and "DQ" hold none, so their Place is Null.
    const char *performance = "10'00''";
};

// The teams: two named "Alpha" (ARA, 069; challenges CL and CD), "Beta"
// (IDF, 075, no challenge).
struct EquipeFixture {
    const char *nom;
    // Tells apart the two teams named "Alpha". Tables by category merge them into one row, while
    // those by participant type and by structure keep a row for each.
    int indice;
    const char *ligue;
    const char *dept;
    // The challenge of the team, written to TypeParticipant. Nullptr becomes Null, so Beta's
    // athlete adds to no challenge column.
    const char *type;
};
// The order is part of the fixture: Coureur::equipe holds positions in this array, and tests name
// Alpha 1 as m_equipes[0]. Append new teams at the end, or renumber the athletes.
const EquipeFixture kEquipes[] = {
    {"Alpha", 1, "ARA", "069", "CL"}, {"Alpha", 2, "ARA", "069", "CD"}, {"Beta", 1, "IDF", "075", nullptr}};

// Race 1: 2 women at level A, 1 at B, 3 men at A; team Alpha 1 has 3
// results marked "qi", 2 "qe" and 5 without a mark there.
const Coureur kCoureurs[] = {
    {"SE", "F", 0, 1, "A", "qi", 1},
    {"SE", "F", 0, 1, "A", "qi", std::nullopt},
    {"JU", "F", 0, 1, "B", "qi", std::nullopt},
    {"SE", "M", 0, 1, "A", "qe", 3},
    {"SE", "M", 0, 1, "A", "qe", 5},
    {"VE", "M", 0, 1, "A", "", std::nullopt},
    {"SE", "M", 0, 1, nullptr, nullptr, std::nullopt},
    {"SE", "M", 0, 1, nullptr, "", std::nullopt},
    {nullptr, "M", 0, 1, nullptr, nullptr, std::nullopt, "DNF"}, // no category, a status result
    {"SE", "F", 0, 1, nullptr, nullptr, 0, "DQ"},
    {"SE", "M", 1, 2, nullptr, nullptr, std::nullopt},
    {"VE", "F", 2, 3, nullptr, "qi", std::nullopt},
    {"SE", "M", 1, 0, nullptr, nullptr, std::nullopt}, // entered, no result
};

// Joins the texts of all the pages into one list, so a test can look for a whole text element
// without knowing which page it fell on. A search in the list needs the complete text, not a part
// of it.
QStringList texts(const reports::PageModel &pages)
{
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p)
        out += pages.texts(p);
    return out;
}

} // namespace

// Runs against one started application. initTestCase fills its database once and the slots then
// share it: tests that need other data add a competition of their own rather than change m_compet,
// whose counts are expected to the unit in many places.
class TestStatisticsPrints : public QObject
{
    Q_OBJECT

    TempInstall m_install;
    // Stands for the user in the application and in the print engines the tests make. It records
    // messages, file requests and progress values, and gives the answers queued in it. Declared
    // before m_app, it outlives the application at destruction, as m_install does.
    ScriptedInteraction m_ui;
    std::unique_ptr<shell::Application> m_app;
    // Holds the print databases and the PDF files. The PDF test also saves here, to see the next
    // file dialog open in this folder.
    QTemporaryDir m_dir;
    // The competition created through the menu command, with the whole fixture in it. It is the
    // open one in the window until the last test creates another.
    qint32 m_compet = 0;
    qint32 m_grande = 0;  // 40 category and sex pairs
    qint32 m_vide = 0;    // no event
    qint32 m_sansNom = 0; // teams without name, made by its first test
    // Keys of the twenty races in order: m_courses[0] is "Course 01".
    QList<qint32> m_courses;
    // Keys of the teams, in the order of kEquipes.
    QList<qint32> m_equipes;

    // The application's own database, which the rules read. It can be used once initTestCase has
    // started the application, not before.
    Database &db() { return m_app->context().session.database; }
    // Runs one INSERT and returns the key of the new row, for the rows that refer to it. The key
    // is read straight after the statement, because last_insert_rowid() gives the latest insert on
    // the connection.
    qint32 insert(const QString &sql, const QVariantList &params = {})
    {
        db().exec(sql, params);
        return db().scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // Adds a bare competition row directly in the database, with no event and without opening it
    // in the window. Enough for the tests that call the rules or the engine with a competition
    // number.
    qint32 competition(const QString &nom)
    {
        return insert(QStringLiteral("INSERT INTO tCompetition (NomCompetition, LieuCompetition) VALUES (?, 'Lyon')"),
                      {nom});
    }

    // The request the competition's command makes, completed as the print
    // dialog completes it.
    printing::PrintRequest demande(TypeImpression code, qint32 compet, const QString &challenge = {})
    {
        printing::PrintRequest d = printing::PrintRequest::of(code);
        d.noCompetition = compet;
        d.impChallenge = challenge;
        return d;
    }
    // The preparation of `code` into the print database; its pages.
    std::unique_ptr<reports::PageModel> imprimer(printing::cImpression &moteur, const printing::PrintRequest &d,
                                                 std::shared_ptr<reports::ReportDesign> &etat)
    {
        // The qualifiables have a design and a preparation of their own. The other statistics
        // codes share one design and one preparation, which adapts the design to the code.
        const bool qualif = d.code == TypeImpression::StatQualifiable;
        etat = reports::ReportDesign::loadNamed(qualif ? QStringLiteral("crptStat_Qualifiable")
                                                       : QStringLiteral("CrptStat_Categ"));
        // This has to come before the loading and the layout: it writes the print tables that are
        // loaded next and changes the design that is laid out.
        const bool pret = qualif ? competition::PreparerStatQualifiable(db(), moteur, d, *etat)
                                 : competition::PreparerStatistiques(db(), moteur, d, *etat);
        if (!pret)
            return {};
        // Loads the tables the design reads from the engine's print database, not from the
        // application's.
        const reports::ReportData donnees = reports::ReportData::load(moteur.base().bdd(), etat->tablesRead());
        etat->Verify(donnees);
        auto pages = std::make_unique<reports::PageModel>(*reports::layoutReport(*etat, donnees));
        return pages;
    }
    // The rows of a print table in their order, the fields given joined by "|".
    QStringList lignes(printing::cImpression &moteur, const QString &table, const QStringList &champs)
    {
        QStringList out;
        // The order of rowid is the order in which the preparation inserted the rows, which is
        // part of what the tests check.
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(champs.join(QStringLiteral(", ")), table);
        for (const QVariantMap &r : moteur.base().bdd().rows(sql)) {
            QStringList valeurs;
            for (const QString &c : champs)
                valeurs << r.value(c).toString();
            out << valeurs.join(u'|');
        }
        return out;
    }

    workspace::CompetitionWindow *fenetre() { return m_app->competitionWindow(); }
    // Opens the popup of the tree item with this key through real mouse events. Returns null if
    // the tree has no such item or if no menu shows afterwards.
    QMenu *rightClick(const QString &key)
    {
        QTreeWidget *tree = fenetre()->tree();
        QTreeWidgetItem *i = fenetre()->item(key);
        if (!i)
            return nullptr;
        // visualItemRect gives a place in the viewport, so the item must be scrolled into view
        // first for the clicks to land on it.
        tree->scrollToItem(i);
        const QPoint at = tree->visualItemRect(i).center();
        // The left click makes the item current before its menu is asked for, as a user would do.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
        // The popup is found by being visible, not by name. A menu left open from an earlier
        // choice could be taken for it, hence the hide() in choisir.
        for (QMenu *m : m_app->mainWindow().findChildren<QMenu *>())
            if (m->isVisible())
                return m;
        return nullptr;
    }
    // A "Statistiques" entry of the competition's popup; the print dialog it opens.
    printing::DialogueImpression *choisir(const QString &key, int entree)
    {
        QMenu *menu = rightClick(key);
        QAction *a = m_app->popups().action(QStringLiteral("mnuTvwCompetition_sm13(%1)").arg(entree));
        // The entry must be both enabled and visible. triggering a QAction from code would not
        // tell whether the user could see it, so both are checked here, and the warning says which
        // condition failed.
        if (!menu || !a || !a->isEnabled() || !a->isVisible()) {
            qWarning() << "popup" << bool(menu) << bool(a) << (a && a->isEnabled()) << (a && a->isVisible());
            return nullptr;
        }
        // The menu is closed by hand because the action is triggered directly instead of being
        // clicked in it.
        menu->hide();
        a->trigger();
        printing::DialogueImpression *d = m_app->fenetresImpression()->dialogue();
        return d && d->isVisible() ? d : nullptr;
    }
    // "Aperçu": the texts of the viewer's pages.
    QStringList apercu(printing::DialogueImpression *d)
    {
        // Lets the dialog just shown handle its pending events before its button is clicked.
        QCoreApplication::processEvents();
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdPrinter(0)")), Qt::LeftButton);
        // An empty list stands for both no viewer and a viewer without pages.
        // emptyCompetitionSaysSo ignores it and reads the message instead.
        printing::FenetreEtat *etat = m_app->fenetresImpression()->visualiseur();
        if (!etat || !etat->pages())
            return {};
        return texts(*etat->pages());
    }

private Q_SLOTS:
    // Qt Test runs this first, then the tests in the order declared below, each one once per row
    // of its _data function. Some tests depend on that order.
    void initTestCase();

    void categoryColumnsAndRows_data();
    void categoryColumnsAndRows();
    void teamTotalsCountUnnamedTeams_data();
    void teamTotalsCountUnnamedTeams();
    void statusAndChallengeColumns_data();
    void statusAndChallengeColumns();
    void challengeColumnsInFrenchOrder();
    void levelCountsAndPoints();
    void levelsUnderAChallenge();
    void levelWithoutPoints();
    void levelsPastColumnThirty_data();
    void levelsPastColumnThirty();
    void qualifiablesByStructure();
    void raceHeadingOfTheQualifiables_data();
    void raceHeadingOfTheQualifiables();
    void eventWithoutEntries();
    void nothingToPrint_data();
    void nothingToPrint();

    void printTablesAndDesigns_data();
    void printTablesAndDesigns();
    void fortyPairsPrintInTwoBlocks();
    void qualifiablesPrintTable();
    void qualifiablesMoveTheProgress();

    // Must stay before challengeEndsTheTitle: that test leaves challenge CL chosen for the next
    // prints, and the titles expected here for entries 7 and 8 have no challenge ending.
    void popupEntriesReachTheViewer_data();
    void popupEntriesReachTheViewer();
    void challengeEndsTheTitle();
    void pdfNamedAfterThePrintWhereExportsGo();
    // Must stay last: it opens a new competition, and the other popup tests work on whichever one
    // is open, expecting the fixture.
    void emptyCompetitionSaysSo();
};

void TestStatisticsPrints::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The clock is fixed, so nothing the program derives from the current time changes between
    // runs.
    m_app = demarrerProgramme(m_install, m_ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    // Created through the menu command rather than by SQL, so that the competition is also open in
    // the window, where the popup tests right-click it.
    m_app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    m_compet = m_app->workspace().competition()->NoCompetition();
    // Leaves the fixture's teams as the only ones, so that rows and totals by team can be expected
    // exactly.
    db().exec(QStringLiteral("DELETE FROM tEquipe"));
    // Replaces the level points by two known levels, so that points can be worked out by hand:
    // three men at level A make 3 x 10 = 30.
    db().exec(QStringLiteral("DELETE FROM tNiveauPoint"));
    db().exec(QStringLiteral("INSERT INTO tNiveauPoint (Niveau, Point) VALUES ('A', 10), ('B', 5)"));
    const qint32 epreuve =
        insert(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cross')"),
               {m_compet});
    // The number is padded to two digits, "Course 01" to "Course 20", so that the order of the
    // names agrees with OrdreEdit.
    for (int i = 1; i <= 20; ++i)
        m_courses << insert(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, OrdreEdit) "
                                           "VALUES (?, ?, ?)"),
                            {epreuve, QStringLiteral("Course %1").arg(i, 2, 10, QChar(u'0')), i});
    for (const EquipeFixture &e : kEquipes)
        m_equipes << insert(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, NoLigue, "
                                           "NoDept, TypeParticipant) VALUES (?, ?, ?, ?, ?, ?)"),
                            {m_compet, e.nom, e.indice, e.ligue, e.dept, e.type ? QVariant(e.type) : QVariant()});
    // Numbers the athletes from 1. The same number makes the name unique and serves as bib and,
    // where there is one, as place.
    int dossard = 0;
    for (const Coureur &c : kCoureurs) {
        const qint32 athlete = insert(
            QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, Sexe, CodeEtranger) "
                           "VALUES (?, ?, 'P', ?, ?, ?)"),
            {m_compet, QStringLiteral("COUREUR%1").arg(++dossard), c.categorie ? QVariant(c.categorie) : QVariant(),
             c.sexe, c.etranger ? QVariant(*c.etranger) : QVariant()});
        const qint32 engagement =
            insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, NoEquipe, "
                                  "Dossard) VALUES (?, ?, ?, ?)"),
                   {epreuve, athlete, m_equipes[c.equipe], dossard});
        // Athlete 13 has course 0 and stops here: an entry without a result. The place is the bib
        // number if the performance is a time, and Null for "DNF" and "DQ", which still have a
        // result row and count as finishers.
        if (c.course > 0)
            db().exec(QStringLiteral("INSERT INTO tResultat (NoEngagement, NoCourse, Place, Performance, NiveauRes, "
                                     "Qualif) VALUES (?, ?, ?, ?, ?, ?)"),
                      {engagement, m_courses[c.course - 1],
                       QString(c.performance).contains(u'\'') ? QVariant(dossard) : QVariant(), c.performance,
                       c.niveau ? QVariant(c.niveau) : QVariant(), c.qualif ? QVariant(c.qualif) : QVariant()});
    }

    // Twenty categories of both sexes: 40 pairs, their totals, 43 columns.
    m_grande = competition(QStringLiteral("Grande"));
    const qint32 grande =
        insert(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Toutes')"),
               {m_grande});
    // 20 categories x 2 sexes = 40 athletes, one for each pair, so every category column of the
    // event counts 1. They have no team and no result: this competition serves the count of
    // entries per event.
    for (int i = 1; i <= 20; ++i)
        for (const char *sexe : {"F", "M"}) {
            const qint32 athlete = insert(QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Categorie, Sexe) "
                                                         "VALUES (?, 'N', ?, ?)"),
                                          {m_grande, QStringLiteral("C%1").arg(i, 2, 10, QChar(u'0')), sexe});
            db().exec(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete) "
                                     "VALUES (?, ?)"),
                      {grande, athlete});
        }
    // Without an event, none of the statistics has anything to print for it, whatever the code.
    m_vide = competition(QStringLiteral("Vide"));
}

// ---------------------------------------------------------------------------
// The tables

void TestStatisticsPrints::categoryColumnsAndRows_data()
{
    // The enumeration travels as an int, a type QTest columns know without a registration, and is
    // cast back in the test.
    QTest::addColumn<int>("sorte");
    QTest::addColumn<QStringList>("premiere"); // the first body row
    QTest::addColumn<QString>("total");        // the total row
    QTest::addColumn<int>("lignes");           // body rows and the total
    // Women's categories in their order, the women's total, the men's, then
    // the grand total: JUF SEF VEF Tot. F SEM VEM Tot. M Tot.
    QTest::newRow("15 entries per event")
        << int(rules::StatCategorie::EngageEpreuve) << QStringList{"Cross", "1", "3", "1", "5", "6", "1", "8", "13"}
        << "Total ttes épreuves|1|3|1|5|6|1|8|13" << 2;
    // Teams by name: the two "Alpha" share a row.
    QTest::newRow("16 entries per team") << int(rules::StatCategorie::EngageEquipe)
                                         << QStringList{"Alpha", "1", "3", "0", "4", "6", "1", "8", "12"}
                                         << "Total ttes équipes|1|3|1|5|6|1|8|13" << 3;
    // Every race, zeros without results; the athlete without category
    // counts in the men's total and the grand total only, the status
    // results as finishers.
    QTest::newRow("17 finishers per race") << int(rules::StatCategorie::ArrivantCourse)
                                           << QStringList{"Course 01", "1", "3", "0", "4", "4", "1", "6", "10"}
                                           << "Total ttes courses|1|3|1|5|5|1|7|12" << 21;
    QTest::newRow("18 finishers per team")
        << int(rules::StatCategorie::ArrivantEquipe) << QStringList{"Alpha", "1", "3", "0", "4", "5", "1", "7", "11"}
        << "Total ttes équipes|1|3|1|5|5|1|7|12" << 3;
}

// Compares the headings, the number of rows, the first row and the total row. The rows between
// them are covered by their number alone.
void TestStatisticsPrints::categoryColumnsAndRows()
{
    QFETCH(int, sorte);
    QFETCH(QStringList, premiere);
    QFETCH(QString, total);
    QFETCH(int, lignes);
    const auto t = rules::TableauStatCategorie(db(), m_compet, rules::StatCategorie(sorte));
    // The rule returns an empty result when there is nothing to count. QVERIFY leaves the test in
    // that case, before `t` is dereferenced.
    QVERIFY(t);
    // The headings are the same for the four counts, since the fixture has an entry and a result
    // in each category and sex pair it uses.
    QCOMPARE(t->entetes, (QStringList{"JUF", "SEF", "VEF", "Tot. F", "SEM", "VEM", "Tot. M", "Tot."}));
    QCOMPARE(t->lignes.size(), lignes);
    QCOMPARE(QStringList{t->lignes.first().rupture} + t->lignes.first().valeurs, premiere);
    QCOMPARE((QStringList{t->lignes.last().rupture} + t->lignes.last().valeurs).join(u'|'), total);
}

// The total row by team counts every entry or finisher that has a team,
// in a team without name (Null or empty) too, though such a team has no row.
void TestStatisticsPrints::teamTotalsCountUnnamedTeams_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<QString>("total");
    // SEF, Tot. F, SEM, Tot. M, Tot.
    QTest::newRow("16 entries per team") << int(rules::StatCategorie::EngageEquipe) << "Total ttes équipes|1|1|2|2|3";
    QTest::newRow("18 finishers per team")
        << int(rules::StatCategorie::ArrivantEquipe) << "Total ttes équipes|0|0|2|2|2";
}

void TestStatisticsPrints::teamTotalsCountUnnamedTeams()
{
    QFETCH(int, sorte);
    QFETCH(QString, total);
    // A reference to the member, so the first data row creates the competition and the second one
    // finds it again instead of inserting it twice.
    qint32 &compet = m_sansNom;
    if (compet == 0) {
        compet = competition(QStringLiteral("Equipes sans nom"));
        const qint32 epreuve =
            insert(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cross')"),
                   {compet});
        const qint32 course = insert(
            QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse) VALUES (?, 'Court')"), {epreuve});
        // A named team, a team without name, a team with an empty name; the
        // last one's athlete has no result.
        const QList<std::tuple<QVariant, const char *, bool>> equipes{
            {QStringLiteral("Gamma"), "M", true}, {QVariant(), "M", true}, {QString(""), "F", false}};
        for (const auto &[nom, sexe, arrive] : equipes) {
            const qint32 equipe =
                insert(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe) VALUES (?, ?)"), {compet, nom});
            const qint32 athlete = insert(
                QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Categorie, Sexe) VALUES (?, 'N', 'SE', ?)"),
                {compet, sexe});
            const qint32 engagement = insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, "
                                                            "NoAthlete, NoEquipe) VALUES (?, ?, ?)"),
                                             {epreuve, athlete, equipe});
            if (arrive)
                db().exec(QStringLiteral("INSERT INTO tResultat (NoEngagement, NoCourse, Place) VALUES (?, ?, 1)"),
                          {engagement, course});
        }
    }
    const auto t = rules::TableauStatCategorie(db(), compet, rules::StatCategorie(sorte));
    QVERIFY(t);
    // SEF and "Tot. F" are headed for the finishers too, though no woman finished: the columns
    // follow the categories entered, and their counts are then 0.
    QCOMPARE(t->entetes, (QStringList{"SEF", "Tot. F", "SEM", "Tot. M", "Tot."}));
    // One row for "Gamma" and the total row. The two teams without name show in the total alone.
    QCOMPARE(t->lignes.size(), 2);
    QCOMPARE(t->lignes.first().rupture, QString("Gamma"));
    QCOMPARE((QStringList{t->lignes.last().rupture} + t->lignes.last().valeurs).join(u'|'), total);
}

void TestStatisticsPrints::statusAndChallengeColumns_data()
{
    QTest::addColumn<int>("sorte");
    QTest::addColumn<QStringList>("premiere");
    QTest::addColumn<QString>("total");
    // Status 1 to 5, then the challenges CD and CL: finishers per race.
    QTest::newRow("19 per race") << int(rules::StatTypePart::Course)
                                 << QStringList{"Course 01", "1", "0", "1", "0", "1", "0", "10"}
                                 << "Total ttes courses|1|0|1|0|1|1|10";
    // Entries per team: the two "Alpha" are two rows, each under its own type.
    QTest::newRow("20 per team") << int(rules::StatTypePart::Equipe)
                                 << QStringList{"Alpha", "1", "0", "1", "0", "1", "0", "10"}
                                 << "Total ttes équipes|1|0|1|0|1|2|10";
}

void TestStatisticsPrints::statusAndChallengeColumns()
{
    QFETCH(int, sorte);
    QFETCH(QStringList, premiere);
    QFETCH(QString, total);
    const auto t = rules::TableauStatTypePart(db(), m_compet, rules::StatTypePart(sorte));
    QVERIFY(t);
    // Five status columns come first whatever the data, then one column for each participant type
    // of the teams. Beta has no type and adds no column.
    QCOMPARE(t->entetes, (QStringList{"Etr. AELE", "Etr. hors AELE", "Muté", "Etr. AELE muté ou nv. club",
                                      "Etr. hors AELE muté ou nv. club", "CD", "CL"}));
    QCOMPARE(QStringList{t->lignes.first().rupture} + t->lignes.first().valeurs, premiere);
    QCOMPARE((QStringList{t->lignes.last().rupture} + t->lignes.last().valeurs).join(u'|'), total);
    // The first row doesn't show whether the two "Alpha" stay apart, so the second is checked as
    // well. mid(5) skips the status columns and leaves CD and CL: 2 and 0. Four rows: three teams
    // and the total.
    if (sorte == int(rules::StatTypePart::Equipe)) {
        QCOMPARE(t->lignes.size(), 4);
        QCOMPARE(t->lignes[1].rupture, QString("Alpha"));
        QCOMPARE(t->lignes[1].valeurs.mid(5), (QStringList{"2", "0"}));
    }
}

// The participant types head their columns in French order, an accented
// initial among its letter, case aside.
void TestStatisticsPrints::challengeColumnsInFrenchOrder()
{
    const qint32 compet = competition(QStringLiteral("Challenges"));
    const qint32 epreuve = insert(
        QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cross')"), {compet});
    // Inserted in an order that is not the expected one. Comparing character codes would give
    // "Scolaire", "entreprise", "Élite", the exact reverse of the French order, so a plain sort
    // can't pass.
    for (const char *type : {"Scolaire", "Élite", "entreprise"}) {
        const qint32 equipe =
            insert(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, TypeParticipant) "
                                  "VALUES (?, ?, 1, ?)"),
                   {compet, QString::fromUtf8(type), QString::fromUtf8(type)});
        insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)"),
               {epreuve, equipe});
    }
    // The competition has no race and its entries have no athlete, yet both tables must come back
    // with their headings: the type columns come from the teams.
    for (auto sorte : {rules::StatTypePart::Course, rules::StatTypePart::Equipe}) {
        const auto t = rules::TableauStatTypePart(db(), compet, sorte);
        QVERIFY(t);
        QCOMPARE(t->entetes.mid(5), (QStringList{"Élite", "entreprise", "Scolaire"}));
    }
}

void TestStatisticsPrints::levelCountsAndPoints()
{
    // No challenge is given, so the results of all the teams count. "BM" has no column, because no
    // man reached level B.
    const auto t = rules::TableauStatNiveau(db(), m_compet, {});
    QVERIFY(t);
    // Each level with the sex it counts, then its points.
    QCOMPARE(t->entetes, (QStringList{"AF\r10pt", "BF\r5pt", "Tot. F", "AM\r10pt", "Tot. M", "Tot."}));
    // A count row and a points row per race, then the totals.
    QCOMPARE(t->lignes.size(), 2 * 20 + 2);
    QCOMPARE(t->lignes[0].rupture, QString("Course 01"));
    // Women: 2 at A and 1 at B. Men: 3 at A. The total is 6 while the race has ten results, since
    // those without a level are left out.
    QCOMPARE(t->lignes[0].valeurs, (QStringList{"2", "1", "3", "3", "3", "6"}));
    QCOMPARE(t->lignes[1].rupture, QString(15, u' ') + "Nbre points");
    // Each count times the points of its level: 2 x 10 = 20 and 1 x 5 = 5 make 25 for the women, 3
    // x 10 = 30 for the men, 55 in all.
    QCOMPARE(t->lignes[1].valeurs, (QStringList{"20", "5", "25", "30", "30", "55"}));
    // A race without results: zeros.
    QCOMPARE(t->lignes[2].valeurs, (QStringList{"0", "0", "0", "0", "0", "0"}));
    QCOMPARE(t->lignes[3].valeurs, (QStringList{"0", "0", "0", "0", "0", "0"}));
    // Rows 0 to 39 are the twenty races, two rows each, so the two totals are at 40 and 41. They
    // equal race 1, the only race with levels.
    QCOMPARE(t->lignes[40].rupture, QString("Total athlètes"));
    QCOMPARE(t->lignes[40].valeurs, (QStringList{"2", "1", "3", "3", "3", "6"}));
    QCOMPARE(t->lignes[41].rupture, QString(15, u' ') + "Total pt compétition");
    QCOMPARE(t->lignes[41].valeurs, (QStringList{"20", "5", "25", "30", "30", "55"}));
}

void TestStatisticsPrints::levelsUnderAChallenge()
{
    // The levels' athletes are all of challenge CL.
    const auto cl = rules::TableauStatNiveau(db(), m_compet, {QStringLiteral("CL")});
    QVERIFY(cl);
    // The same counts as without a challenge, because every result with a level belongs to Alpha
    // 1.
    QCOMPARE(cl->lignes[0].valeurs, (QStringList{"2", "1", "3", "3", "3", "6"}));
    // A challenge no team has: nothing to print.
    QVERIFY(!rules::TableauStatNiveau(db(), m_compet, {QStringLiteral("XX")}));
    // A challenge with a quote in it is a value, not SQL.
    QVERIFY(!rules::TableauStatNiveau(db(), m_compet, {QStringLiteral("C\"L' OR 1=1")}));
}

// A level with no points of its own: its code alone, worth nothing.
void TestStatisticsPrints::levelWithoutPoints()
{
    const qint32 compet = competition(QStringLiteral("Niveaux"));
    const qint32 epreuve = insert(
        QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Route')"), {compet});
    const qint32 course = insert(
        QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse) VALUES (?, '10 km')"), {epreuve});
    // "Z" has no row in tNiveauPoint, while "A" keeps its 10 points from initTestCase. Don't add
    // points for "Z" there, or this case is no longer tested.
    for (const auto &[sexe, niveau] : {std::pair{"F", "Z"}, std::pair{"M", "A"}}) {
        const qint32 athlete = insert(
            QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Sexe) VALUES (?, 'N', ?)"), {compet, sexe});
        const qint32 engagement = insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, "
                                                        "NoAthlete) VALUES (?, ?)"),
                                         {epreuve, athlete});
        db().exec(QStringLiteral("INSERT INTO tResultat (NoEngagement, NoCourse, NiveauRes) VALUES (?, ?, ?)"),
                  {engagement, course, niveau});
    }
    const auto t = rules::TableauStatNiveau(db(), compet, {});
    QVERIFY(t);
    // "ZF" has no carriage return and no points line, unlike "AM". The woman still counts as 1 in
    // the first row and as 0 in the points row.
    QCOMPARE(t->entetes, (QStringList{"ZF", "Tot. F", "AM\r10pt", "Tot. M", "Tot."}));
    QCOMPARE(t->lignes[0].valeurs, (QStringList{"1", "1", "1", "1", "2"}));
    QCOMPARE(t->lignes[1].valeurs, (QStringList{"0", "0", "10", "10", "10"}));
}

// The level print holds 32 columns: no level is taken once the next free
// column is past 30, and the grand total takes the next one. A sex whose
// last level falls on column 30 gets no total: the grand total takes
// column 31.
void TestStatisticsPrints::levelsPastColumnThirty_data()
{
    QTest::addColumn<int>("femmes"); // levels reached by women, L01 worth 99 points, L02 98 ...
    QTest::addColumn<int>("hommes");
    QTest::addColumn<QStringList>("fin"); // the last headings, the points left out
    QTest::addColumn<int>("colonnes");
    QTest::addColumn<QStringList>("total"); // count and points of the grand total
    // 10 levels, "Tot. F", 10 levels, "Tot. M" and "Tot." make 23 columns. L01 to L10 are worth 99
    // down to 90, which is 10 x 100 - 55 = 945 for each sex, 1890 for both.
    QTest::newRow("every column fits") << 10 << 10 << QStringList{"L10M", "Tot. M", "Tot."} << 23
                                       << QStringList{"20", QString::number(2 * (1000 - 55))};
    // L01 to L31 fill columns 0 to 30, then "Tot." takes column 31: 32 columns. The count stays at
    // 40, as every athlete counts, but the points are those of the 31 levels shown: 3100 - 496 =
    // 2604.
    QTest::newRow("one sex, cut after column 30")
        << 40 << 0 << QStringList{"L30F", "L31F", "Tot."} << 32 << QStringList{"40", QString::number(3100 - 496)};
    // The women's levels take columns 0 to 19 and their total column 20, so the men's L01 to L10
    // take 21 to 30. Points: 1790 for the women and 945 for the men, 2735 in all.
    QTest::newRow("the second sex cut") << 20 << 20 << QStringList{"L09M", "L10M", "Tot."} << 32
                                        << QStringList{"40", QString::number(2000 - 210 + 1000 - 55)};
    // L30F is on column 29 and "Tot. F" on column 30, so no column is left for the five men. They
    // are counted in the 35, but their points are not in the 2535.
    QTest::newRow("a sex's total on column 30")
        << 30 << 5 << QStringList{"L30F", "Tot. F", "Tot."} << 32 << QStringList{"35", QString::number(3000 - 465)};
    // L31F takes column 30 itself, so "Tot. F" is left out and "Tot." follows at once. Same
    // columns and points as the cut after column 30, with 31 athletes in place of 40.
    QTest::newRow("a sex's last level on column 30")
        << 31 << 0 << QStringList{"L30F", "L31F", "Tot."} << 32 << QStringList{"31", QString::number(3100 - 496)};
}

void TestStatisticsPrints::levelsPastColumnThirty()
{
    QFETCH(int, femmes);
    QFETCH(int, hommes);
    QFETCH(QStringList, fin);
    QFETCH(int, colonnes);
    QFETCH(QStringList, total);
    // Gives L01 to L40 their points, 99 down to 60. The test runs once per data row on the same
    // database, so NOT EXISTS keeps each level single after the first run.
    for (int i = 1; i <= 40; ++i)
        db().exec(QStringLiteral("INSERT INTO tNiveauPoint (Niveau, Point) SELECT ?, ? "
                                 "WHERE NOT EXISTS (SELECT 1 FROM tNiveauPoint WHERE Niveau = ?)"),
                  {QStringLiteral("L%1").arg(i, 2, 10, QChar(u'0')), 100 - i,
                   QStringLiteral("L%1").arg(i, 2, 10, QChar(u'0'))});
    const qint32 compet = competition(QStringLiteral("Niveaux %1 %2").arg(femmes).arg(hommes));
    const qint32 epreuve = insert(
        QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Route')"), {compet});
    const qint32 course = insert(
        QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse) VALUES (?, '10 km')"), {epreuve});
    // Each sex reaches levels L01 up to its number, one athlete per level. With 0 the inner loop
    // doesn't run and that sex has no column.
    for (const auto &[sexe, nombre] : {std::pair{"F", femmes}, std::pair{"M", hommes}})
        for (int i = 1; i <= nombre; ++i) {
            const qint32 athlete = insert(
                QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Sexe) VALUES (?, 'N', ?)"), {compet, sexe});
            const qint32 engagement = insert(QStringLiteral("INSERT INTO tEngagement_Individuel "
                                                            "(NoEpreuveCompetition, NoAthlete) VALUES (?, ?)"),
                                             {epreuve, athlete});
            db().exec(QStringLiteral("INSERT INTO tResultat (NoEngagement, NoCourse, NiveauRes) VALUES (?, ?, ?)"),
                      {engagement, course, QStringLiteral("L%1").arg(i, 2, 10, QChar(u'0'))});
        }
    const auto t = rules::TableauStatNiveau(db(), compet, {});
    QVERIFY(t);
    QCOMPARE(t->entetes.size(), colonnes);
    QStringList derniers;
    // Keeps the part of the heading before the carriage return, so "L10M\r90pt" is compared as
    // "L10M".
    for (const QString &e : t->entetes.mid(colonnes - 3))
        derniers << e.section(u'\r', 0, 0);
    QCOMPARE(derniers, fin);
    // The race's rows, then the totals: every column counted, the grand
    // total over every level reached, its points those of the levels shown.
    QCOMPARE(t->lignes.size(), 4);
    QCOMPARE(t->lignes[2].valeurs.size(), colonnes);
    // The last value of each total row is the grand total: the count from row 2, the points from
    // row 3.
    QCOMPARE((QStringList{t->lignes[2].valeurs.last(), t->lignes[3].valeurs.last()}), total);

    // One block of columns in the print tables.
    printing::cImpression moteur(m_ui, m_dir.filePath(QStringLiteral("niveaux%1_%2.db").arg(femmes).arg(hommes)));
    moteur.base().setAttenteEssai(0);
    std::shared_ptr<reports::ReportDesign> etat;
    QVERIFY(imprimer(moteur, demande(TypeImpression::StatNiveau, compet), etat));
    // Two rows for the race and two for the totals, each written once. A second block of columns
    // would have doubled them, and the next check would find rows where bloc is not 1.
    QCOMPARE(moteur.base().bdd().scalar("SELECT COUNT(*) FROM tImprime1").toInt(), 4);
    QCOMPARE(moteur.base().bdd().scalar("SELECT COUNT(*) FROM tImprime1 WHERE bloc <> 1").toInt(), 0);
    // Fields are numbered from chp0, so the last of 32 headings is in chp31, the last field of the
    // heading row.
    QCOMPARE(moteur.base().bdd().scalar(QStringLiteral("SELECT chp%1 FROM tImprime12").arg(colonnes - 1)).toString(),
             QString("Tot."));
}

void TestStatisticsPrints::qualifiablesByStructure()
{
    const auto t = rules::TableauStatQualifiable(db(), m_compet, {});
    QVERIFY(t);
    // Sixteen of the twenty races, then the total of all.
    QCOMPARE(t->entetes.size(), 17);
    QCOMPARE(t->entetes.first(), QString("course 01"));
    QCOMPARE(t->entetes[15], QString("course 16"));
    QCOMPARE(t->entetes.last(), QString("Total"));
    using N = rules::TableauQualifiable::Niveau;
    // Each row is written as level, league, department, then team name with its index: 0 is a
    // league, 1 a department, 2 a team. Null parts become empty, which leaves the two blanks of "0
    // ARA  ". The total row has level 0 and "Total" in the place of the league.
    QStringList structure;
    for (const auto &l : t->lignes)
        structure << QString::number(int(l.niveau)) + u' ' + l.noLigue + u' ' + l.noDept.toString() + u' ' +
                         l.nomEquipe.toString() + l.indiceEquipe.toString();
    // A league, its department, its teams; the next league; the total.
    QCOMPARE(structure, (QStringList{"0 ARA  ", "1 ARA 069 ", "2 ARA 069 Alpha1", "2 ARA 069 Alpha2", "0 IDF  ",
                                     "1 IDF 075 ", "2 IDF 075 Beta1", "0 Total  "}));
    const auto &alpha1 = t->lignes[2];
    QCOMPARE(alpha1.niveau, N::Equipe);
    // "I" counts the results marked "qi" and "E" those marked "qe". The other five of the team's
    // ten results, marked Null or "" and including the two status results, are in "NQ".
    QCOMPARE(alpha1.qualifies[0], QString("I:3 E:2"));
    QCOMPARE(alpha1.nonQualifies[0], QString("NQ:5"));
    // No result of the team in race 2: both fields empty.
    QVERIFY(alpha1.qualifies[1].isEmpty() && alpha1.nonQualifies[1].isEmpty());
    QCOMPARE(t->lignes[3].nonQualifies[1], QString("NQ:1"));
    // The league counts its teams; the total column every race.
    QCOMPARE(t->lignes[0].qualifies[16], QString("I:3 E:2"));
    QCOMPARE(t->lignes[0].nonQualifies[16], QString("NQ:6"));
    // Beta ran race 3 only, qualified alone: "I:1 " with its blank.
    QCOMPARE(t->lignes[6].qualifies[2], QString("I:1 "));
    // The league ARA's 3 "I" and Beta's one make 4. The twelve results are all there: 4 + 2 + 6.
    QCOMPARE(t->lignes.last().qualifies[16], QString("I:4 E:2"));
    QCOMPARE(t->lignes.last().nonQualifies[16], QString("NQ:6"));
    // Under a challenge: only the teams of that type.
    const auto cd = rules::TableauStatQualifiable(db(), m_compet, {QStringLiteral("CD")});
    QVERIFY(cd);
    QCOMPARE(cd->lignes.size(), 4);
    QCOMPARE(cd->lignes.last().nonQualifies[16], QString("NQ:1"));
}

// The heading has at most eleven characters. The first ten are put in lower case; an eleventh that
// ends the name is kept as it is; with more, a full stop takes its place.
void TestStatisticsPrints::raceHeadingOfTheQualifiables_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("entete");
    QTest::newRow("ten") << "Cross COUR"
                         << "cross cour";
    QTest::newRow("eleven, the last in its own case") << "Cross CourT"
                                                      << "cross courT";
    // Twelve characters: "Cross Cour" is kept in lower case, and the full stop replaces the two
    // that remain.
    QTest::newRow("twelve") << "Cross Courts"
                            << "cross cour.";
    QTest::newRow("long") << "Cross long des Espoirs"
                          << "cross long.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStatisticsPrints::raceHeadingOfTheQualifiables()
{
    QFETCH(QString, nom);
    QFETCH(QString, entete);
    QCOMPARE(rules::EnteteCourseQualifiable(nom), entete);
}

// Events, a race, no entry: no category, sex or level to count; the status
// columns and the races' headings still print, with their total rows.
void TestStatisticsPrints::eventWithoutEntries()
{
    const qint32 compet = competition(QStringLiteral("Sans engagés"));
    const qint32 epreuve = insert(
        QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cross')"), {compet});
    db().exec(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse) VALUES (?, 'Cross court')"),
              {epreuve});
    // The category columns come from the entries, so without any there is no column at all and the
    // rule returns no table, even though the event and its race exist.
    for (auto sorte : {rules::StatCategorie::EngageEpreuve, rules::StatCategorie::EngageEquipe,
                       rules::StatCategorie::ArrivantCourse, rules::StatCategorie::ArrivantEquipe})
        QVERIFY(!rules::TableauStatCategorie(db(), compet, sorte));
    QVERIFY(!rules::TableauStatNiveau(db(), compet, {}));
    const auto parCourse = rules::TableauStatTypePart(db(), compet, rules::StatTypePart::Course);
    QVERIFY(parCourse);
    // The five status columns, and no challenge column since the competition has no team. The two
    // rows are the race and the total.
    QCOMPARE(parCourse->entetes.size(), 5);
    QCOMPARE(parCourse->lignes.size(), 2);
    QCOMPARE(parCourse->lignes.last().valeurs, (QStringList{"0", "0", "0", "0", "0"}));
    const auto parEquipe = rules::TableauStatTypePart(db(), compet, rules::StatTypePart::Equipe);
    QVERIFY(parEquipe);
    QCOMPARE(parEquipe->lignes.size(), 1);
    QCOMPARE(parEquipe->lignes.first().rupture, QString("Total ttes équipes"));
    const auto qualifiables = rules::TableauStatQualifiable(db(), compet, {});
    QVERIFY(qualifiables);
    // "Cross court" has eleven characters, so its heading is whole, without a full stop. With no
    // team, the total is the only row.
    QCOMPARE(qualifiables->entetes, (QStringList{"cross court", "Total"}));
    QCOMPARE(qualifiables->lignes.size(), 1);
    QCOMPARE(qualifiables->lignes.first().noLigue, QString("Total"));
}

void TestStatisticsPrints::nothingToPrint_data()
{
    QTest::addColumn<int>("code");
    // The codes reach both preparations: 23 goes through the one for the qualifiables, the others
    // through the one for the shared design.
    for (int code : {15, 16, 17, 18, 19, 20, 22, 23})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

// A competition without event prints nothing: the engine then says "Aucune
// donnée à imprimer !".
void TestStatisticsPrints::nothingToPrint()
{
    QFETCH(int, code);
    printing::cImpression moteur(m_ui, m_dir.filePath(QStringLiteral("vide.db")));
    moteur.base().setAttenteEssai(0);
    std::shared_ptr<reports::ReportDesign> etat;
    // A null result means that the preparation itself returned false, before any loading or
    // layout. The message that follows is checked from the popup in emptyCompetitionSaysSo.
    QVERIFY(!imprimer(moteur, demande(TypeImpression(code), m_vide), etat));
}

// ---------------------------------------------------------------------------
// The print tables and the designs

void TestStatisticsPrints::printTablesAndDesigns_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("entete"); // a heading of the first block
    QTest::addColumn<QString>("valeur"); // a row as the page shows it
    QTest::addColumn<int>("nombre");     // rows of tImprime1
    QTest::newRow("15") << 15 << "Nombre d'engagé(e)s par épreuve et par catégories"
                        << "Tot. F"
                        << "Cross" << 2;
    QTest::newRow("16") << 16 << "Nombre d'engagé(e)s par équipe et par catégories"
                        << "VEM"
                        << "Beta" << 3;
    QTest::newRow("17") << 17 << "Nombre d'arrivants par course et par catégories"
                        << "JUF"
                        << "Course 20" << 21;
    QTest::newRow("18") << 18 << "Nombre d'arrivants par équipe et par catégories"
                        << "Tot."
                        << "Alpha" << 3;
    QTest::newRow("19") << 19 << "Nombre d'étrangers, de mutés et challenges par course"
                        << "Muté"
                        << "Total ttes courses" << 21;
    QTest::newRow("20") << 20 << "Nombre d'étrangers, de mutés et challenges par équipe"
                        << "CL"
                        << "Total ttes équipes" << 4;
    // 20 races with two rows each and two total rows make 42. The heading holds a carriage return,
    // which the page shows as a line break.
    QTest::newRow("22") << 22 << "Niveau des courses sur la compétition"
                        << "BF\r5pt"
                        << "Total athlètes" << 42;
}

// Follows one print through its stages: the title, headings and rows in the print tables, the
// sections and orientation of the design, the texts of the laid-out pages, and the text read back
// from the PDF.
void TestStatisticsPrints::printTablesAndDesigns()
{
    QFETCH(int, code);
    QFETCH(QString, titre);
    QFETCH(QString, entete);
    QFETCH(QString, valeur);
    QFETCH(int, nombre);
    printing::cImpression moteur(m_ui, m_dir.filePath(QStringLiteral("stat%1.db").arg(code)));
    moteur.base().setAttenteEssai(0);
    std::shared_ptr<reports::ReportDesign> etat;
    const auto pages = imprimer(moteur, demande(TypeImpression(code), m_compet), etat);
    QVERIFY(pages);
    Database &base = moteur.base().bdd();
    QCOMPARE(base.scalar("SELECT titre5 FROM tTitre").toString(), titre);
    // The headings are a single row, one field for each column. The 32 fields are read, and the
    // unused ones come out empty.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM tImprime12").toInt(), 1);
    QStringList chp;
    for (int n = 0; n < 32; ++n)
        chp << QStringLiteral("chp%1").arg(n);
    QVERIFY(lignes(moteur, "tImprime12", chp).first().split(u'|').contains(entete));
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM tImprime1").toInt(), nombre);
    // These prints have at most 8 columns, so they fit in one block and the rows are not repeated.
    QCOMPARE(base.scalar("SELECT COUNT(*) FROM tImprime1 WHERE bloc <> 1").toInt(), 0);
    // The status and challenge headings have their own band.
    const bool typesPart = code == 19 || code == 20;
    // The two bands exclude each other: one of them is suppressed and the other printed, according
    // to the code.
    QCOMPARE(etat->suppress("Section3"), !typesPart);
    QCOMPARE(etat->suppress("Section6"), typesPart);
    QCOMPARE(etat->PaperOrientation(), QPageLayout::Portrait);

    const QStringList textes = texts(*pages);
    const QString tout = textes.join(u'\n');
    QVERIFY2(textes.contains(titre), qPrintable(tout.left(400)));
    QVERIFY2(textes.contains(valeur), qPrintable(tout));
    // A carriage return in a heading starts its second line.
    QVERIFY2(textes.contains(QString(entete).replace(u'\r', u'\n')), qPrintable(tout.left(600)));
    const QString pdf = m_dir.filePath(QStringLiteral("stat%1.pdf").arg(code));
    reports::ReportPainter(*pages).writePdf(pdf);
    const QString lu = pdfText(pdf);
    QVERIFY2(lu.contains(titre), qPrintable(lu.left(600)));
    // The text read from a PDF may separate the two lines of a heading, so its first line alone is
    // accepted too. "BF\r5pt" passes as "BF".
    QVERIFY2(lu.contains(QString(entete).replace(u'\r', u'\n')) || lu.contains(entete.section(u'\r', 0, 0)),
             qPrintable(lu.left(600)));
    QVERIFY2(lu.contains(valeur), qPrintable(lu.left(600)));
}

// More columns than a print holds: the rows come again with the next
// columns under their own headings, none lost.
void TestStatisticsPrints::fortyPairsPrintInTwoBlocks()
{
    const auto t = rules::TableauStatCategorie(db(), m_grande, rules::StatCategorie::EngageEpreuve);
    QVERIFY(t);
    // 20 women's categories, "Tot. F" at index 20, 20 men's categories at 21 to 40, "Tot. M" at 41
    // and "Tot." at 42.
    QCOMPARE(t->entetes.size(), 43);
    QCOMPARE(t->entetes[20], QString("Tot. F"));
    QCOMPARE(t->entetes.last(), QString("Tot."));

    printing::cImpression moteur(m_ui, m_dir.filePath(QStringLiteral("grande.db")));
    moteur.base().setAttenteEssai(0);
    std::shared_ptr<reports::ReportDesign> etat;
    const auto pages = imprimer(moteur, demande(TypeImpression::StatEngageEpreuve, m_grande), etat);
    QVERIFY(pages);
    // A block holds 32 columns. Block 1 takes columns 0 to 31, ending with C11M at 21 + 10 = 31.
    // Block 2 takes 32 to 42, so C12M is in its chp0, "Tot." in chp10 with the value 40, and chp31
    // is empty. All the rows of a block come before the next block.
    QCOMPARE(
        lignes(moteur, "tImprime1", {"rupture", "bloc", "chp0", "chp10", "chp31", "entete0", "entete10", "entete31"}),
        (QStringList{"Toutes|1|1|1|1|C01F|C11F|C11M", "Total ttes épreuves|1|1|1|1|C01F|C11F|C11M",
                     "Toutes|2|1|40||C12M|Tot.|", "Total ttes épreuves|2|1|40||C12M|Tot.|"}));
    // So many columns print across the page.
    QCOMPARE(etat->PaperOrientation(), QPageLayout::Landscape);
    // The heading row holds the first block's headings.
    QCOMPARE(moteur.base().bdd().scalar("SELECT chp31 FROM tImprime12").toString(), QString("C11M"));
    const QStringList textes = texts(*pages);
    for (const char *attendu : {"C01F", "C11M", "C12M", "Tot. M", "Tot."})
        QVERIFY2(textes.contains(QString(attendu)), attendu);
    // The event's row is printed once in each block, so its name is there twice.
    QCOMPARE(textes.count("Toutes"), 2);
    QCOMPARE(textes.count("40"), 2); // the grand total, on the event's row and the total row
}

void TestStatisticsPrints::qualifiablesPrintTable()
{
    printing::cImpression moteur(m_ui, m_dir.filePath(QStringLiteral("qualif.db")));
    moteur.base().setAttenteEssai(0);
    std::shared_ptr<reports::ReportDesign> etat;
    // Challenge CL leaves Alpha 1 as the only team. The orientation is set on the request here,
    // and the preparation must carry it over to the design.
    printing::PrintRequest d = demande(TypeImpression::StatQualifiable, m_compet, QStringLiteral("CL"));
    d.orientation = QPageLayout::Landscape;
    const auto pages = imprimer(moteur, d, etat);
    QVERIFY(pages);
    QCOMPARE(etat->PaperOrientation(), QPageLayout::Landscape);
    Database &base = moteur.base().bdd();
    QCOMPARE(base.scalar("SELECT titre5 FROM tTitre").toString(),
             QString("Nombre de qualifiables par structure et par course - Challenge : CL"));
    // Sixteen races in chp0 to chp15 and the total of all in chp16: one heading field for each
    // pair of count fields below.
    QCOMPARE(lignes(moteur, "tImprime12", {"chp0", "chp15", "chp16"}), QStringList{"course 01|course 16|Total"});
    // Each level in its own block: league 0-33, department 34-67, team 68-101.
    QCOMPARE(lignes(moteur, "tImprime1",
                    {"noligue", "nodept", "noequipe", "nomequipe", "chp0", "chp1", "chp34", "chp35", "chp68", "chp69",
                     "chp100", "chp101"}),
             (QStringList{"ARA||||I:3 E:2|NQ:5||||||", "ARA|069|||||I:3 E:2|NQ:5||||",
                          QString("ARA|069|%1|Alpha|||||I:3 E:2|NQ:5|I:3 E:2|NQ:5").arg(m_equipes[0]),
                          "Total||||I:3 E:2|NQ:5||||||"}));
    const QStringList textes = texts(*pages);
    // The page joins the team's name and index, "Alpha 1", and puts "Dépt" before the department,
    // neither of which is in the print table in that form.
    for (const char *attendu : {"ARA", "Dépt 069", "Alpha 1", "course 01", "I:3 E:2", "NQ:5", "Total"})
        QVERIFY2(textes.contains(QString(attendu)), qPrintable(attendu + (" in " + textes.join(u'|').left(500))));
    const QString pdf = m_dir.filePath(QStringLiteral("qualif.pdf"));
    reports::ReportPainter(*pages).writePdf(pdf);
    const QString lu = pdfText(pdf);
    for (const char *attendu : {"Challenge : CL", "I:3 E:2", "NQ:5", "Alpha 1"})
        QVERIFY2(lu.contains(QString(attendu)), qPrintable(attendu + (" in " + lu.left(600))));
}

// The qualifiables' progress display follows the teams read, to the end.
void TestStatisticsPrints::qualifiablesMoveTheProgress()
{
    printing::cImpression moteur(m_ui, m_dir.filePath(QStringLiteral("progression.db")));
    moteur.base().setAttenteEssai(0);
    // The progress is shown by ImpressionsPreparees around the preparation, so this test registers
    // the print there and calls Imprime instead of the helper imprimer.
    printing::ImpressionsPreparees preparees(db(), m_ui);
    preparees.ajouter(TypeImpression::StatQualifiable, QStringLiteral("crptStat_Qualifiable"),
                      QStringLiteral("Préparation de l'impression des statistiques."),
                      competition::PreparerStatQualifiable);
    // The values are recorded for the whole run, and earlier prints may have left some. They are
    // dropped so that the list holds this print alone.
    m_ui.progressValues.clear();
    QVERIFY(preparees.Imprime(moteur, demande(TypeImpression::StatQualifiable, m_compet)));
    // Alpha 1, Alpha 2 and Beta: each team row moves it a third.
    QCOMPARE(m_ui.progressValues, (QList<int>{0, 33, 66, 100}));
    QVERIFY(!m_ui.progressVisible);
}

// ---------------------------------------------------------------------------
// From the popup

void TestStatisticsPrints::popupEntriesReachTheViewer_data()
{
    QTest::addColumn<int>("entree");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("valeur");
    QTest::newRow("15") << 0 << "Nombre d'engagé(e)s par épreuve et par catégories"
                        << "Cross";
    QTest::newRow("16") << 1 << "Nombre d'engagé(e)s par équipe et par catégories"
                        << "Beta";
    QTest::newRow("17") << 2 << "Nombre d'arrivants par course et par catégories"
                        << "Course 20";
    QTest::newRow("18") << 3 << "Nombre d'arrivants par équipe et par catégories"
                        << "Alpha";
    QTest::newRow("19") << 4 << "Nombre d'étrangers, de mutés et challenges par course"
                        << "Course 07";
    QTest::newRow("20") << 5 << "Nombre d'étrangers, de mutés et challenges par équipe"
                        << "Beta";
    // Entry 7 is print 22: entry 6 of the submenu has no row here, so from this point the index
    // and the code are no longer 15 apart.
    QTest::newRow("22") << 7 << "Niveau des courses sur la compétition"
                        << "Total athlètes";
    QTest::newRow("23") << 8 << "Nombre de qualifiables par structure et par course"
                        << "I:3 E:2";
}

void TestStatisticsPrints::popupEntriesReachTheViewer()
{
    QFETCH(int, entree);
    QFETCH(QString, titre);
    QFETCH(QString, valeur);
    // Cleared first, so that the last check sees messages from this print alone. A print that
    // succeeds shows none.
    m_ui.messages.clear();
    printing::DialogueImpression *d = choisir(m_app->workspace().competition()->key(), entree);
    QVERIFY(d);
    const QStringList textes = apercu(d);
    // On failure the messages are printed before the texts, since an error message explains an
    // empty viewer better than the missing title does.
    QVERIFY2(textes.contains(titre), qPrintable(m_ui.messageTexts().join(u'|') + textes.join(u'|').left(300)));
    QVERIFY2(textes.contains(valeur), qPrintable(textes.join(u'|').left(600)));
    QVERIFY2(m_ui.messages.isEmpty(), qPrintable(m_ui.lastMessage()));
}

void TestStatisticsPrints::challengeEndsTheTitle()
{
    // The two prints that take a challenge: the levels and the qualifiables. The others have no
    // challenge in their title.
    for (int entree : {7, 8}) {
        printing::DialogueImpression *d = choisir(m_app->workspace().competition()->key(), entree);
        QVERIFY(d);
        auto *challenge = d->findChild<QComboBox *>(QStringLiteral("cboTypeParticipant(9)"));
        QVERIFY(challenge);
        const int cl = challenge->findText(QStringLiteral("CL"));
        QVERIFY2(cl >= 0, qPrintable(QString::number(challenge->count())));
        challenge->setCurrentIndex(cl);
        // setCurrentIndex alone doesn't send activated(), which Qt keeps for a choice made by the
        // user. Without this line the dialog would not be told of the new challenge.
        Q_EMIT challenge->activated(cl); // as a choice in the list does
        const QStringList textes = apercu(d);
        const QString attendu = (entree == 7 ? QStringLiteral("Niveau des courses sur la compétition")
                                             : QStringLiteral("Nombre de qualifiables par structure et par course")) +
                                QStringLiteral(" - Challenge : CL");
        QVERIFY2(textes.contains(attendu), qPrintable(textes.join(u'|').left(400)));
    }
    // The next print shows the challenge chosen last, and prints it.
    printing::DialogueImpression *d = choisir(m_app->workspace().competition()->key(), 7);
    QVERIFY(d);
    QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("cboTypeParticipant(9)"))->currentText(), QString("CL"));
    QVERIFY(apercu(d).contains("Niveau des courses sur la compétition - Challenge : CL"));
}

// "Enregistrer en PDF ..." proposes the print's title as the file's name,
// in the exchange folder; the next one opens where the last one went, as an
// export's dialog does.
void TestStatisticsPrints::pdfNamedAfterThePrintWhereExportsGo()
{
    // Clears the default export folder, so that the first dialog opens in the installation's own
    // "ImportExport" whatever was exported before.
    QVERIFY(m_app->context().settings.SetRepertoireDefaultExport(m_ui, QString()));
    printing::DialogueImpression *d = choisir(m_app->workspace().competition()->key(), 0);
    QVERIFY(d);
    QVERIFY(!apercu(d).isEmpty());
    printing::FenetreEtat *etat = m_app->fenetresImpression()->visualiseur();
    // Saves the print shown by the viewer under the name given. A failed QVERIFY2 in a lambda
    // leaves the lambda and not the test, so the test goes on to its next check, though it is
    // marked as failed.
    const auto enregistrer = [&](const QString &nom) {
        const QString pdf = m_dir.filePath(nom);
        // The answer must be queued before the click, because the file dialog asks for it while
        // the click is being handled.
        m_ui.answerFile(pdf);
        QTest::mouseClick(etat->findChild<QPushButton *>(QStringLiteral("cmdPdf")), Qt::LeftButton);
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf));
    };
    enregistrer(QStringLiteral("premier.pdf"));
    // The name proposed is the print's title with ".pdf", not the name the test answers with.
    // fileRequests keeps what the program asked for.
    QCOMPARE(m_ui.fileRequests.last().fileName, QString("Nombre d'engagé(e)s par épreuve et par catégories.pdf"));
    // Both sides go through absolutePath(), so that a different way of writing the same folder
    // doesn't fail the comparison.
    QCOMPARE(QDir(m_ui.fileRequests.last().folder).absolutePath(), QDir(m_install.path("ImportExport")).absolutePath());
    enregistrer(QStringLiteral("second.pdf"));
    // "premier.pdf" was saved in m_dir, so that is where the second dialog opens.
    QCOMPARE(QDir(m_ui.fileRequests.last().folder).absolutePath(), QDir(m_dir.path()).absolutePath());
}

void TestStatisticsPrints::emptyCompetitionSaysSo()
{
    // A new competition, no event.
    m_app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    const QString key = m_app->workspace().competition()->key();
    QVERIFY(m_app->workspace().competition()->NoCompetition() != m_compet);
    // One entry for each kind of table behind the shared preparation: entries, finishers,
    // participant types and levels.
    for (int entree : {0, 2, 4, 7}) {
        m_ui.messages.clear();
        printing::DialogueImpression *d = choisir(key, entree);
        QVERIFY(d);
        // The pages are of no interest here: what counts is that the message comes exactly once,
        // with no other beside it.
        apercu(d);
        QCOMPARE(m_ui.messageTexts(), QStringList{"Aucune donnée à imprimer !"});
    }
}

// Supplies the program's main for this class. The .moc include must follow the class, because
// Q_OBJECT is used in a source file and not in a header.
QP_PROGRAM_TEST_MAIN(TestStatisticsPrints)
#include "tst_statisticsprints.moc"
