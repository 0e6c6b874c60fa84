// A row being typed in a grid of the workspace (cells changed, the row not
// yet left), or a value refused and left in its cell, and every command the
// user can reach from there: the main window's menu items, every popup
// menu's items, the buttons of the page shown and of the tree, the
// workspace's shortcuts, another node of the tree. What each does with the
// row is written here by hand, command by command:
// - a command that reads no row (the help, the about box) starts with the
//   row as it stands, a refused text left in its cell;
// - a command that reads, reloads or changes rows starts once the row is
//   written whole; a row that is refused keeps the cursor, told, and the
//   command does not start;
// - a deletion of the row being typed (or of the result or team whose lap or
//   leg is being typed) starts with the row unwritten: it asks its question
//   and takes the row with what was typed;
// - a shortcut that has no use on that grid starts nothing.
//
// The commands are read from the program's own tables (the main window's
// actions, the popup menus, the page's buttons, the shortcut list of "?"):
// every one is tried, and those that must be there are named here. The
// named commands and the main window's are replaced by a probe that reads
// the base as the command starts, so that no command opens its windows; a
// page button that starts no named command runs its own code, and the base
// is read after it. The deletions themselves run in a test of their own.

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"
#include "shell/Application.h"
#include "shell/HelpCommands.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/GridTyping.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Commandes.h"
#include "workspace/PopupMenus.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

using namespace qp;
using namespace qp::test;
using competition::NodeType;
using competition::Page;
using grid::Grille;

namespace
{

// A grid of the workspace and what is typed there: two cells of its first
// row, the first left with Tab, the second with its editor still open (one
// cell when the grid has one to type).
struct Saisie {
    enum class Course { Cross, Duree, Ekiden };
    Course course = Course::Cross;
    NodeType noeud = NodeType::Entries;
    Grille grille = Grille::EngagementListe;
    QString champ1, champ2;
    // The two typed values joined by " | " as the base holds them, read by
    // the key of the row typed: Null once the row is gone.
    QString requete;
    // A value the cell's check refuses and leaves in the cell, typed after
    // the first cell.
    QString champRefuse, valeurRefusee;
    bool ekiden() const { return course == Course::Ekiden; }
};

// The letters that make each typed value new: "a", "b", ... "z", "ba"...
QString lettres(int n)
{
    QString s;
    do {
        s.prepend(QChar(u'a' + n % 26));
        n /= 26;
    } while (n > 0);
    return s;
}

// The grids swept, each as the user finds it.
const QList<std::pair<const char *, Saisie>> &grillesBalayees()
{
    using C = Saisie::Course;
    static const QString athlete = QStringLiteral("SELECT prenom || ' | ' || nom FROM tAthlete WHERE noathlete = ?");
    static const QList<std::pair<const char *, Saisie>> grilles{
        {"engagements (liste)",
         {C::Cross, NodeType::Entries, Grille::EngagementListe, "prenom", "commentaire",
          "SELECT a.prenom || ' | ' || COALESCE(e.commentaire, '') FROM tEngagement_Individuel e JOIN tAthlete a "
          "ON a.noathlete = "
          "e.noathlete WHERE e.noengagement = ?",
          "perfengagement", "9h"}},
        {"athlètes", {C::Cross, NodeType::Athletes, Grille::Athletes, "prenom", "nom", athlete}},
        {"équipes",
         {C::Cross,
          NodeType::Teams,
          Grille::Equipes,
          "nomequipe",
          {},
          "SELECT nomequipe FROM tEquipe WHERE noequipe = ?"}},
        {"résultats",
         {C::Cross, NodeType::IndividualResults, Grille::Resultats, "prenom", "nom",
          "SELECT a.prenom || ' | ' || a.nom FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
          "r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.noresultat = ?",
          "performance", "9h"}},
        {"tours",
         {C::Duree,
          NodeType::IndividualResults,
          Grille::DetailTours,
          "commentaire",
          {},
          "SELECT COALESCE(commentaire, '') FROM tResultatDetailIndCrDuree WHERE noresultatdetail = ?",
          "performance",
          "9h"}},
        {"critères de qualification",
         {C::Cross,
          NodeType::Race,
          Grille::QualifCourse,
          "nbathleteqind",
          {},
          "SELECT nbathleteqind FROM tQualifCourse WHERE noqualifcourse = ?",
          "perfmin",
          "9h"}},
        {"engagements Ekiden",
         {C::Ekiden,
          NodeType::Entries,
          Grille::EngagementEkiden,
          "commentaire",
          {},
          "SELECT COALESCE(commentaire, '') FROM tEngagementEkiden WHERE noengagement = ?"}},
        {"relayeurs Ekiden",
         {C::Ekiden, NodeType::Entries, Grille::CompositionRelais, "prenom", "nom",
          "SELECT a.prenom || ' | ' || a.nom FROM tCompositionRelais r JOIN tAthlete a ON a.noathlete = r.noathlete "
          "WHERE r.nocompositionrelais = ?"}},
    };
    return grilles;
}

Saisie saisieDe(const char *nom)
{
    for (const auto &[n, s] : grillesBalayees())
        if (qstrcmp(n, nom) == 0)
            return s;
    qFatal("grille inconnue %s", nom);
}

struct Programme {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<shell::Application> app =
        demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    Database &db() { return app->context().session.database; }
    workspace::Workspace &ws() { return app->workspace(); }
    workspace::CompetitionWindow *fenetre() { return app->competitionWindow(); }

    QString noeudGrille; // the node whose page shows the grid
    Saisie saisie;
    int tape = 0; // the values typed so far
    // What the probe read as its command started; the commands run.
    QStringList lancees;
    QString vuAuLancement;

    // A cross (one event, one race, over a fixed duration for the laps) or
    // an Ekiden (one event, its legs), with one runner entered, his result
    // and its lap, his team, a criterion of the race.
    void construire(const Saisie &s)
    {
        saisie = s;
        app->mainWindow().action(shell::menu::nouvelleCompetition(s.ekiden() ? 1 : 0))->trigger();
        QVERIFY(ws().competition());
        const qint32 compet = ws().competition()->NoCompetition();
        QVERIFY(ws().commandes().run(QStringLiteral("AddEpreuve")));
        events::cEpreuve *epreuve = ws().epreuve();
        QVERIFY(epreuve);
        const qint32 ep = epreuve->NoEpreuveCompetition();
        const QString cleEpreuve = epreuve->key;
        const qint64 equipe = db().insert(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, "
                                                         "Categorie, Sexe, TypeParticipant) VALUES (?, 'ALPHA', 1, "
                                                         "'SE', 'M', 'CL')"),
                                          {compet});
        const qint64 athlete =
            db().insert(QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, "
                                       "Sexe, AnneeNaissance, Nationalite) VALUES (?, 'DUPONT', 'Jean', "
                                       "'SE', 'M', '1990', 'Fra')"),
                        {compet});
        QString cleCourse;
        if (s.ekiden()) {
            const qint64 entree = db().insert(
                QStringLiteral("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)"),
                {ep, equipe});
            db().exec(QStringLiteral("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, "
                                     "Dossard) VALUES (?, ?, 1, 11)"),
                      {entree, athlete});
        } else {
            QVERIFY(ws().commandes().run(QStringLiteral("AddCourse")));
            races::cCourse *course = ws().course();
            QVERIFY(course);
            cleCourse = course->key;
            const qint64 engagement =
                db().insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, "
                                           "NoEquipe, Dossard, HC, TypeEngagement) VALUES (?, ?, ?, 1, 0, 'E')"),
                            {ep, athlete, equipe});
            const qint64 resultat =
                db().insert(QStringLiteral("INSERT INTO tResultat (NoCourse, NoEngagement, Place, Performance, "
                                           "PerformanceN) VALUES (?, ?, 1, '32''10''''', 3210)"),
                            {course->NoCourse(), engagement});
            db().exec(QStringLiteral("INSERT INTO tQualifCourse (NoCourse, Categorie, Sexe, NbAthleteQInd) VALUES "
                                     "(?, 'SE', 'M', 2)"),
                      {course->NoCourse()});
            if (s.course == Saisie::Course::Duree) {
                db().exec(QStringLiteral("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', distancedepart = "
                                         "400, distancetour = 1000, duree = 10000 WHERE nocourse = ?"),
                          {course->NoCourse()});
                course->param().epreuveDuree = true;
                course->param().ordreTri = QStringLiteral("D");
                course->param().distanceDepart = 400;
                course->param().distanceTour = 1000;
                course->param().duree = 10000;
                db().exec(QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, "
                                         "performance, performancen) VALUES (?, 1, 1, '3''12''''', 312)"),
                          {resultat});
            }
        }
        switch (s.noeud) {
        case NodeType::Entries:
            noeudGrille = competition::nodeKey(cleEpreuve, NodeType::Entries);
            break;
        case NodeType::Athletes:
        case NodeType::Teams:
            noeudGrille = competition::nodeKey(ws().competition()->key(), s.noeud);
            break;
        case NodeType::IndividualResults:
            noeudGrille = competition::nodeKey(cleCourse, NodeType::IndividualResults);
            break;
        default:
            noeudGrille = cleCourse;
            break;
        }
        fenetre()->tree()->expandAll();
        // The page is read anew with the rows made here.
        cliquerNoeud(ws().competition()->key());
        allerALaGrille();
    }

    // Every named command and every menu item of the main window becomes a
    // probe: it reads the base as it starts.
    void sonderLesCommandes()
    {
        for (const QString &nom : ws().commandes().names())
            ws().commandes().add(nom, [this, nom](const QVariantList &) { sonder(nom); });
        shell::MainWindow &w = app->mainWindow();
        for (const QString &nom : w.actionNames()) {
            QAction *a = w.action(nom);
            if (a && !a->menu() && !a->isSeparator())
                w.setCommand(nom, [this, nom] { sonder(nom); });
        }
    }

    void sonder(const QString &nom)
    {
        lancees << nom;
        vuAuLancement = stocke();
    }

    QString stocke() { return db().scalar(saisie.requete, {cle}).toString(); }
    QVariant cle;       // the key of the row typed
    QVariant cleParent; // the key of the team entry whose legs, or of the result whose laps are typed

    void cliquerNoeud(const QString &cle)
    {
        QTreeWidget *arbre = fenetre()->tree();
        QTreeWidgetItem *item = fenetre()->item(cle);
        QVERIFY2(item, qPrintable(cle));
        arbre->scrollToItem(item);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(item).center());
    }

    void allerALaGrille()
    {
        if (ws().state().tree().selected() != noeudGrille)
            cliquerNoeud(noeudGrille);
        // The entries shown by form ("Mode fiche") go back to the list.
        if (!grille() && ws().competitions()) {
            ws().competitions()->setPageEngagement(saisie.ekiden() ? Page::EkidenEntries : Page::EntryList);
            cliquerNoeud(ws().competition()->key());
            cliquerNoeud(noeudGrille);
        }
        QCOMPARE(ws().state().tree().selected(), noeudGrille);
        // The legs shown are those of the team entry typed first, the laps
        // those of the result typed first.
        const std::optional<Grille> parent = saisie.grille == Grille::CompositionRelais ? Grille::EngagementEkiden
                                             : saisie.grille == Grille::DetailTours     ? Grille::Resultats
                                                                                        : std::optional<Grille>();
        if (parent)
            for (grid::ui::GridView *lignes : fenetre()->currentPage()->findChildren<grid::ui::GridView *>())
                if (lignes->grille() == *parent && lignes->gridModel()) {
                    const int ligne = lignes->gridModel()->rowOfKey(cleParent);
                    int colonne = 0;
                    while (lignes->isColumnHidden(colonne))
                        ++colonne;
                    if (!cleParent.isNull() && ligne >= 0 && ligne != lignes->currentRow())
                        QTest::mouseClick(lignes->viewport(), Qt::LeftButton, {},
                                          lignes->visualRect(lignes->gridModel()->index(ligne, colonne)).center());
                    else if (cleParent.isNull() && lignes->currentRow() >= 0)
                        cleParent = lignes->gridModel()->key(lignes->currentRow());
                }
    }

    grid::ui::GridView *grille()
    {
        QWidget *page = fenetre()->currentPage();
        if (!page)
            return nullptr;
        for (grid::ui::GridView *g : page->findChildren<grid::ui::GridView *>())
            if (g->grille() == saisie.grille && g->isVisible())
                return g;
        return nullptr;
    }

    // The key of the first row, the row typed in every case.
    bool trouverLaLigne()
    {
        grid::ui::GridView *g = grille();
        if (!g || !g->gridModel() || g->gridModel()->rowCount() == 0)
            return false;
        if (cle.isNull())
            cle = g->gridModel()->key(0);
        return g->gridModel()->rowOfKey(cle) >= 0;
    }

    // The cells of the row typed, the row not left: what the base must then
    // hold.
    QString taper()
    {
        const QString suite = lettres(++tape);
        if (!trouverLaLigne())
            return QStringLiteral("[pas de ligne]");
        grid::ui::GridView *g = grille();
        grid::GridModel *m = g->gridModel();
        g->setFocus();
        g->setCurrentCell(m->rowOfKey(cle), m->column(saisie.champ1));
        const QString v1 = valeur(saisie.champ1, suite);
        if (saisie.champ2.isEmpty()) {
            taperCellule(*g, m->column(saisie.champ1), v1, std::nullopt);
            return g->isEditing() ? v1 : QStringLiteral("[la cellule n'est pas en cours de saisie]");
        }
        const QString v2 = valeur(saisie.champ2, suite);
        taperCellule(*g, m->column(saisie.champ1), v1, Qt::Key_Tab);
        taperCellule(*g, m->column(saisie.champ2), v2, std::nullopt);
        if (!m->hasPending() || !g->isEditing())
            return QStringLiteral("[la ligne n'est pas en cours de saisie]");
        return v1 + QStringLiteral(" | ") + v2;
    }

    // The first cell typed, then the refused value, its editor open: the
    // text typed as it shows.
    QString taperRefus()
    {
        const QString suite = lettres(++tape);
        if (!trouverLaLigne())
            return QStringLiteral("[pas de ligne]");
        grid::ui::GridView *g = grille();
        grid::GridModel *m = g->gridModel();
        g->setFocus();
        g->setCurrentCell(m->rowOfKey(cle), m->column(saisie.champ1));
        taperCellule(*g, m->column(saisie.champ1), valeur(saisie.champ1, suite), Qt::Key_Tab);
        const qsizetype boites = ui.messages.size();
        taperCellule(*g, m->column(saisie.champRefuse), saisie.valeurRefusee, std::nullopt);
        if (ui.messages.size() != boites)
            return QStringLiteral("[dit en tapant : %1]").arg(ui.messages.at(boites).text);
        return g->currentText();
    }

    QString valeur(const QString &champ, const QString &suite) const
    {
        if (champ == QLatin1String("nbathleteqind"))
            return QString::number(10 + tape);
        if (champ == QLatin1String("prenom"))
            return QStringLiteral("Jean") + suite;
        if (champ == QLatin1String("nom"))
            return QStringLiteral("DUPONT") + suite.toUpper();
        if (champ == QLatin1String("nomequipe"))
            return QStringLiteral("ALPHA") + suite.toUpper();
        return QStringLiteral("note ") + suite;
    }

    // The row typed is still being typed (its cells pending, or the one typed
    // still in its editor), on its node; a refused text still in its cell's
    // editor.
    bool ligneGardee(bool refusee)
    {
        grid::ui::GridView *g = grille();
        if (!g || !g->gridModel() || ws().state().tree().selected() != noeudGrille)
            return false;
        const int ligne = g->gridModel()->rowOfKey(cle);
        if (ligne < 0 || g->typedRow() != ligne)
            return false;
        return !refusee || (g->isEditing() && g->currentText() == saisie.valeurRefusee && g->currentRow() == ligne);
    }

    // What the command left typed goes (the next one types anew).
    void oublierLaSaisie()
    {
        if (grid::ui::GridView *g = grille(); g && g->gridModel()) {
            g->cancelEdit();
            g->gridModel()->revertRow();
        }
    }

    // A key as the user presses it where he is typing.
    void touche(const std::pair<Qt::Key, Qt::KeyboardModifiers> &t)
    {
        grid::ui::GridView *g = grille();
        QWidget *cible = g && g->isEditing() ? static_cast<QWidget *>(g->cellEditor()) : g;
        if (!cible)
            return;
        // The keys go where the focus is: the window brought back to the
        // front first (a search window opened by a button took it).
        QWidget &fenetre = app->mainWindow();
        if (QApplication::activeWindow() != &fenetre) {
            fenetre.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        }
        cible->setFocus();
        QTest::keyClick(cible, t.first, t.second);
    }
};

// Closes whatever modal window a page button opened (a search window, a
// file chooser of the program's own), as the user does with Escape.
struct FermeModales {
    QTimer t;
    FermeModales()
    {
        t.setInterval(0);
        QObject::connect(&t, &QTimer::timeout, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        t.start();
    }
};

QList<const workspace::PopupItem *> itemsDe(const QList<workspace::PopupItem> &items)
{
    QList<const workspace::PopupItem *> tous;
    for (const workspace::PopupItem &i : items) {
        if (i.isSubmenu())
            tous << itemsDe(i.items);
        else
            tous << &i;
    }
    return tous;
}

// --- What each command does with the row typed -------------------------------

enum class Attendu {
    Lancee,         // it reads no row: it starts with the row as typed
    Ecrite,         // the row is written first; refused, it does not start, told
    Supprimee,      // it deletes the row typed: it starts with the row unwritten
    Rien,           // it has no use here: the row stays typed, nothing told
    CelluleQuittee, // it ends the cell's edit and starts nothing else
};

// The main window's items, by object name: every item of the menu bar but
// the window list, and no other.
QStringList itemsDuMenu()
{
    using namespace shell::menu;
    QStringList noms{shell::menu::competition(0)};
    for (int i = 0; i < 3; ++i)
        noms << nouvelleCompetition(i);
    for (int i : {2, 3, 4, 5, 6, 7, 8, 10})
        noms << shell::menu::competition(i);
    noms << majLicencies(0) << majLicencies(1);
    for (int i : {1, 2, 3, 7, 8, 12})
        noms << maj(i);
    noms << majRecords(0) << majRecords(1) << majPrenomsF(0) << majPrenomsF(1);
    noms << chronometre(0) << chronometre(1) << lecteurCodeBar(0) << lecteurCodeBar(1) << kFermerImp;
    for (int i = 0; i < 3; ++i)
        noms << base(i);
    for (int i = 0; i < 4; ++i)
        noms << aide(i);
    return noms;
}

// The items that read no row of the grids: the help, the import log, the
// shortcuts, the about box, the test of the barcode reader (a label scanned
// into a box of its own), closing the print preview.
const QStringList &menusSansLignes()
{
    using namespace shell::menu;
    static const QStringList noms{aide(0), aide(1), aide(2), aide(3), lecteurCodeBar(1), kFermerImp};
    return noms;
}

// The items the menu state keeps from the user while a competition is open:
// "Fermer l'impression" without a preview, the compaction, the new
// competitions of the other kind.
QStringList horsDePortee(bool ekiden)
{
    using namespace shell::menu;
    QStringList noms{kFermerImp, base(2)};
    if (ekiden)
        noms << nouvelleCompetition(0) << nouvelleCompetition(2);
    else
        noms << nouvelleCompetition(1);
    return noms;
}

// The popup menus with the number of their items (submenus aside).
const std::map<QString, int> &menusSurgissants()
{
    static const std::map<QString, int> menus{
        {"mnuSaisieEngage", 3},    {"mnuSaisieResultat", 6},     {"mnuSaisieResultatEq", 1},
        {"mnuSaisieEquipeInd", 1}, {"mnuSaisieListeAthlete", 1}, {"mnuSaisieAthleteRelais", 9},
        {"mnuSaisieResDetail", 3}, {"mnuSaisieQualifCourse", 1}, {"mnuLvwCompetition", 1},
        {"mnuLvwCategAut", 2},     {"mnuTvwCompetition", 36},    {"mnuTvwEquipe", 1},
        {"mnuTvwEpreuve", 10},     {"mnuTvwCourse", 12},         {"mnuTvwEngagementInd", 5},
        {"mnuTvwResultatInd", 9},  {"mnuTvwResultatEq", 5},      {"mnulvwGestionReseau", 9},
    };
    return menus;
}

// The popup items out of reach in the workspace: the opening dialog's.
const QStringList kPopupsHorsDePortee{QStringLiteral("mnuLvwCompetition_sm1(0)")};

// The commands that delete rows, with the grids whose row typed goes with
// them: the entries chosen (and the legs of a team entry among them), the
// results chosen or all of them (and their laps), the teams, the athletes,
// the current lap, the criteria selected.
const std::map<QString, QList<Grille>> &commandesDeSuppression()
{
    static const std::map<QString, QList<Grille>> commandes{
        {"DeleteEngagement",
         {Grille::EngagementListe, Grille::EngagementFiche, Grille::EngagementEkiden, Grille::CompositionRelais}},
        {"DeleteResultat", {Grille::Resultats, Grille::DetailTours}},
        {"DeleteAllResultat", {Grille::Resultats, Grille::DetailTours}},
        {"DeleteEquipe", {Grille::Equipes}},
        {"DeleteAthlete", {Grille::Athletes}},
        {"DeleteTourDetail", {Grille::DetailTours}},
        {"DeleteQualifCourse", {Grille::QualifCourse}},
    };
    return commandes;
}

// The page buttons that replace the rows typed with others: "Importer
// critères qualification" (the race's criteria become those proposed).
const QStringList kRemplacements{QStringLiteral("cmdActionQualifCourse(1)")};

// The page buttons that delete rows: the command they start, or (none) the
// grid whose current row their own code deletes.
const std::map<QString, std::pair<QString, QList<Grille>>> &boutonsDeSuppression()
{
    static const std::map<QString, std::pair<QString, QList<Grille>>> boutons{
        {"cmdActionEngagement(3)", {"DeleteEngagement", {}}},
        {"cmdActionInfoAthleteEngagement(3)", {"DeleteEngagement", {}}},
        {"cmdActionEngagementEk(1)", {"DeleteEngagement", {}}},
        {"cmdActionResInd(2)", {"DeleteResultat", {}}},
        {"cmdActionEquipe(2)", {"DeleteEquipe", {}}},
        {"cmdActionInfoAthlete(2)", {"DeleteAthlete", {}}},
        {"cmdActionInfoAthleteEk(1)", {{}, {Grille::CompositionRelais}}},
        {"cmdActionResDetail(2)", {{}, {Grille::DetailTours}}},
    };
    return boutons;
}

Attendu attenduCommande(const QString &commande, Grille typee)
{
    const auto it = commandesDeSuppression().find(commande);
    return it != commandesDeSuppression().end() && it->second.contains(typee) ? Attendu::Supprimee : Attendu::Ecrite;
}

// The buttons each page offers (those reachable as it opens), by name.
QStringList boutonsDeLaPage(Grille grille)
{
    QStringList b{QStringLiteral("cmdActionComp")};
    const auto serie = [&b](const char *tableau, std::initializer_list<int> indices) {
        for (int i : indices)
            b << QStringLiteral("%1(%2)").arg(QLatin1String(tableau)).arg(i);
    };
    switch (grille) {
    case Grille::EngagementListe:
        serie("cmdActionEngagement", {0, 1, 2, 3, 4});
        serie("chkSaisieAuto", {0});
        break;
    case Grille::Athletes:
        serie("cmdActionFiltreListeAthlete", {0});
        break;
    case Grille::Equipes:
        serie("cmdActionEquipe", {0, 1, 2});
        break;
    case Grille::Resultats:
        // "Imprimer détail..." and "Calcul place" belong to races over a
        // fixed duration.
        serie("cmdActionResInd", {0, 1, 2, 5, 6, 7});
        break;
    case Grille::DetailTours:
        serie("cmdActionResInd", {0, 1, 2, 3, 4, 5, 6, 7});
        serie("cmdActionResDetail", {0, 1, 2, 3, 4});
        break;
    case Grille::QualifCourse:
        serie("cmdActionQualifCourse", {0, 1});
        break;
    case Grille::EngagementEkiden:
    case Grille::CompositionRelais:
        serie("cmdActionEngagementEk", {0, 1, 2});
        serie("cmdActionInfoAthleteEk", {0, 1});
        serie("cmdActionRechercheAthlete", {0});
        break;
    default:
        break;
    }
    return b;
}

// The workspace's shortcuts as the program lists them ("?" >
// "Raccourci clavier..."): each key with what it does on the grid typed.
struct Raccourci {
    QString nom;
    Qt::Key touche;
    Qt::KeyboardModifiers modificateurs;
};
QList<Raccourci> raccourcis()
{
    QList<Raccourci> r;
    static const QRegularExpression ligne(QStringLiteral("^(Ctrl\\+)?(F\\d+|[A-Z]) :"));
    for (const QString &l : shell::GetTexteRaccourciClavier().split(QStringLiteral("\r\n"))) {
        const QRegularExpressionMatch m = ligne.match(l);
        if (!m.hasMatch())
            continue;
        const QString t = m.captured(2);
        const Qt::Key touche = t.size() > 1 ? static_cast<Qt::Key>(Qt::Key_F1 + t.mid(1).toInt() - 1)
                                            : static_cast<Qt::Key>(Qt::Key_A + (t.at(0).unicode() - u'A'));
        r << Raccourci{m.captured(0).chopped(2), touche,
                       m.captured(1).isEmpty() ? Qt::NoModifier : Qt::KeyboardModifiers(Qt::ControlModifier)};
    }
    return r;
}

// The shortcuts' keys table, with the page whose keys each node hands on
// (the results node: the results grid's, under which the laps are typed;
// the Ekiden entries: the legs' grid when it has the focus).
Attendu attenduRaccourci(const QString &nom, Grille g)
{
    if (nom == QLatin1String("Ctrl+E"))
        return Attendu::Ecrite; // the entry's athlete erased, on every grid
    if (nom == QLatin1String("Ctrl+S")) {
        static const QList<Grille> suppression{Grille::EngagementListe, Grille::EngagementEkiden, Grille::Equipes,
                                               Grille::Athletes,        Grille::Resultats,        Grille::DetailTours};
        return suppression.contains(g) ? Attendu::Supprimee : Attendu::Rien;
    }
    if (nom == QLatin1String("Ctrl+N")) {
        // The cell moves first on every grid, then a new row where there is one.
        static const QList<Grille> nouvelle{Grille::EngagementListe, Grille::Equipes, Grille::Resultats,
                                            Grille::DetailTours, Grille::EngagementEkiden};
        return nouvelle.contains(g) ? Attendu::Ecrite : Attendu::CelluleQuittee;
    }
    if (nom == QLatin1String("Ctrl+R"))
        return g == Grille::Resultats || g == Grille::DetailTours ? Attendu::Ecrite : Attendu::Rien;
    if (nom == QLatin1String("F6"))
        return g == Grille::EngagementListe ? Attendu::Ecrite : Attendu::Rien;
    // Ctrl+L: the team column only, where nothing is typed here.
    return Attendu::Rien;
}

} // namespace

// A command tried with the row being typed (`refusee`: its refused value
// left in its cell): the faults of what it did against what it should do.
void essayer(Programme &p, bool refusee, const QString &nom, Attendu attendu, const std::function<void()> &lancer,
             bool nommee, QStringList &fautes)
{
    p.allerALaGrille();
    if (!p.trouverLaLigne()) {
        fautes << nom + QStringLiteral(" : pas de ligne à taper");
        return;
    }
    p.oublierLaSaisie();
    const QString avant = p.stocke();
    const QString tape = refusee ? p.taperRefus() : p.taper();
    if (tape.startsWith(QLatin1Char('[')) || (refusee && tape != p.saisie.valeurRefusee)) {
        fautes << QStringLiteral("%1 : la saisie montre « %2 »").arg(nom, tape);
        p.oublierLaSaisie();
        return;
    }
    p.lancees.clear();
    p.vuAuLancement.clear();
    const qsizetype boites = p.ui.messages.size();
    // A question the command asks (a deletion, a count again) is answered
    // No: the row typed stays to be read.
    p.ui.answer(Answer::No);
    lancer();
    QCoreApplication::processEvents();
    p.ui.forgetAnswers();
    const bool lancee = !p.lancees.isEmpty();
    const QString dit = p.ui.messages.size() > boites ? p.ui.messages.at(boites).text : QString();
    const QString apres = p.stocke();
    QStringList vu;
    const auto base = [&] {
        if (apres != avant)
            vu << QStringLiteral("la base a « %1 »").arg(apres);
    };
    const auto gardee = [&] {
        if (!p.ligneGardee(refusee))
            vu << QStringLiteral("la ligne n'est plus en saisie");
    };
    switch (attendu) {
    case Attendu::Lancee:
    case Attendu::Supprimee:
        if (!lancee && nommee)
            vu << QStringLiteral("pas lancée");
        if (lancee && p.vuAuLancement != avant)
            vu << QStringLiteral("lancée sur « %1 »").arg(p.vuAuLancement);
        if (!dit.isEmpty())
            vu << QStringLiteral("a dit « %1 »").arg(dit);
        base();
        gardee();
        break;
    case Attendu::Ecrite:
        if (refusee) {
            if (lancee)
                vu << QStringLiteral("lancée");
            if (dit.isEmpty())
                vu << QStringLiteral("rien dit");
            base();
            gardee();
        } else {
            const QString lu = lancee ? p.vuAuLancement : nommee ? QStringLiteral("[pas lancée]") : apres;
            if (lu != tape)
                vu << QStringLiteral("« %1 » au lieu de « %2 »%3")
                          .arg(lu, tape, dit.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(dit));
        }
        break;
    case Attendu::Rien:
        if (lancee)
            vu << QStringLiteral("lancée");
        if (!dit.isEmpty())
            vu << QStringLiteral("a dit « %1 »").arg(dit);
        base();
        gardee();
        break;
    case Attendu::CelluleQuittee:
        if (lancee)
            vu << QStringLiteral("lancée");
        if (refusee) {
            // The cell's check refuses the value as the cell is left.
            if (dit.isEmpty())
                vu << QStringLiteral("rien dit");
            base();
            gardee();
        } else {
            // The cell left as with Tab (its fill-in may write the row).
            if (!dit.isEmpty())
                vu << QStringLiteral("a dit « %1 »").arg(dit);
            if (grid::ui::GridView *g = p.grille(); !g || g->isEditing())
                vu << QStringLiteral("la cellule est encore en saisie");
        }
        break;
    }
    if (!vu.isEmpty())
        fautes << QStringLiteral("%1%2 : %3")
                      .arg(nom, refusee ? QStringLiteral(" (refusée)") : QString(), vu.join(QStringLiteral(", ")));
    p.oublierLaSaisie();
}

class TestTypedRowCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCommandMeetsTheRowTyped_data();
    void everyCommandMeetsTheRowTyped();
    void deletionsAskThenTakeTheRowTyped_data();
    void deletionsAskThenTakeTheRowTyped();
    void severalDeletedKeepTheRowTypedTheySkip_data();
    void severalDeletedKeepTheRowTypedTheySkip();
    void athletePanelFollowsTheRowWritten();
    void athletePanelSavedOverANameTypedInTheGrid();
};

void TestTypedRowCommands::everyCommandMeetsTheRowTyped_data()
{
    QTest::addColumn<Saisie>("saisie");
    QTest::addColumn<bool>("refusee"); // a refused value left in its cell
    for (const auto &[nom, saisie] : grillesBalayees()) {
        QTest::addRow("%s", nom) << saisie << false;
        // A refusal that keeps the typed text in its cell (the other
        // refusals give the cell its stored value back, told, and leave the
        // row as it shows).
        if (!saisie.champRefuse.isEmpty())
            QTest::addRow("%s, valeur refusée", nom) << saisie << true;
    }
}

void TestTypedRowCommands::everyCommandMeetsTheRowTyped()
{
    QFETCH(Saisie, saisie);
    QFETCH(bool, refusee);
    Programme p;
    p.construire(saisie);
    if (QTest::currentTestFailed())
        return;
    p.sonderLesCommandes();
    QStringList fautes;
    const auto manque = [&fautes](const QString &quoi, const QStringList &attendus, const QStringList &vus) {
        for (const QString &n : attendus)
            if (!vus.contains(n))
                fautes << QStringLiteral("%1 %2 : pas essayé").arg(quoi, n);
    };

    // The main window's items, every one of the registry: those the menu
    // state hides or disables are out of the user's reach.
    shell::MainWindow &w = p.app->mainWindow();
    QStringList menus, horsDeLaMain, tousLesMenus;
    for (const QString &nom : w.actionNames()) {
        QAction *a = w.action(nom);
        if (!a || a->menu() || a->isSeparator())
            continue;
        tousLesMenus << nom;
        if (!a->isVisible() || !a->isEnabled()) {
            horsDeLaMain << nom;
            continue;
        }
        menus << nom;
        essayer(
            p, refusee, QStringLiteral("menu ") + a->text(),
            menusSansLignes().contains(nom) ? Attendu::Lancee : Attendu::Ecrite, [a] { a->trigger(); }, true, fautes);
    }
    manque(QStringLiteral("menu"), itemsDuMenu(), tousLesMenus);
    // Exactly those: an item added later is named here with its class (it
    // ran under the default one unnoticed).
    {
        QStringList attendus = itemsDuMenu(), vus = tousLesMenus;
        attendus.sort();
        vus.sort();
        if (vus != attendus)
            fautes << QStringLiteral("menus : %1 au lieu de %2")
                          .arg(vus.join(QLatin1Char(',')), attendus.join(QLatin1Char(',')));
    }
    // "Fermer l'impression", shown while a print preview is open, tried as
    // the preview shows it.
    {
        const int niveau = p.app->context().session.niveauMenu;
        w.GestionMenuPrincipal(niveau, {1});
        QAction *a = w.action(shell::menu::kFermerImp);
        if (!a || !a->isVisible() || !a->isEnabled())
            fautes << QStringLiteral("menu Fermer l'impression : pas montré avec un aperçu");
        else
            essayer(
                p, refusee, QStringLiteral("menu %1 (aperçu ouvert)").arg(a->text()), Attendu::Lancee,
                [a] { a->trigger(); }, true, fautes);
        w.GestionMenuPrincipal(niveau);
    }
    {
        QStringList attendus = horsDePortee(saisie.ekiden()), vus = horsDeLaMain;
        attendus.sort();
        vus.sort();
        if (vus != attendus)
            fautes << QStringLiteral("menus hors de portée : %1 au lieu de %2")
                          .arg(vus.join(QLatin1Char(',')), attendus.join(QLatin1Char(',')));
    }

    // Every popup menu's items, every one of the registry.
    QStringList popups, popupsHorsDeLaMain;
    std::map<QString, int> comptes;
    for (const workspace::PopupMenu &m : workspace::popupMenus())
        for (const workspace::PopupItem *item : itemsDe(m.items)) {
            ++comptes[m.name];
            p.app->popups().refreshEnabled();
            QAction *a = p.app->popups().action(item->name);
            if (!a || !a->isEnabled()) {
                popupsHorsDeLaMain << item->name;
                continue;
            }
            popups << item->name;
            essayer(
                p, refusee, QStringLiteral("popup %1/%2 « %3 »").arg(m.name, item->name, item->caption),
                attenduCommande(item->command, saisie.grille), [a] { a->trigger(); }, true, fautes);
        }
    if (comptes != menusSurgissants()) {
        QStringList vus;
        for (const auto &[nom, n] : comptes)
            vus << QStringLiteral("%1 %2").arg(nom).arg(n);
        fautes << QStringLiteral("menus surgissants : ") + vus.join(QStringLiteral(", "));
    }
    if (popupsHorsDeLaMain != kPopupsHorsDePortee)
        fautes << QStringLiteral("popups hors de portée : ") + popupsHorsDeLaMain.join(QLatin1Char(','));

    // The buttons of the page shown and the tree's refresh button. A button
    // whose own code deletes the row typed runs last: the row then goes.
    QList<QPointer<QAbstractButton>> boutons;
    QStringList noms, suppressionsFinales, remplacementsFinals;
    {
        const FermeModales fermer;
        boutons = {static_cast<QAbstractButton *>(p.fenetre()->refresh())};
        noms = QStringList{p.fenetre()->refresh()->objectName()};
        for (QAbstractButton *b : p.fenetre()->currentPage()->findChildren<QAbstractButton *>())
            // The buttons the user can reach: shown where the page is not
            // scrolled past them.
            if (b->isVisible() && b->isEnabled() && b->visibleRegion().contains(b->rect().center()) &&
                !qobject_cast<grid::ui::GridView *>(b->parentWidget())) {
                boutons << b;
                noms << (b->objectName().isEmpty() ? b->text() : b->objectName());
            }
        for (qsizetype i = 0; i < boutons.size(); ++i) {
            const QString nom = noms.at(i);
            // Refused, the row typed stays to try the next button.
            if (kRemplacements.contains(nom) && !refusee) {
                remplacementsFinals << nom;
                continue;
            }
            const auto suppression = boutonsDeSuppression().find(nom);
            Attendu attendu = Attendu::Ecrite;
            if (suppression != boutonsDeSuppression().end()) {
                if (suppression->second.first.isEmpty()) {
                    if (suppression->second.second.contains(saisie.grille)) {
                        suppressionsFinales << nom;
                        continue;
                    }
                } else {
                    attendu = attenduCommande(suppression->second.first, saisie.grille);
                }
            }
            const QPointer<QAbstractButton> b = boutons.at(i);
            essayer(
                p, refusee, QStringLiteral("bouton ") + nom, attendu,
                [b] {
                    if (b && b->isVisible() && b->isEnabled())
                        QTest::mouseClick(b, Qt::LeftButton);
                },
                false, fautes);
        }
    }
    manque(QStringLiteral("bouton"), boutonsDeLaPage(saisie.grille), noms);

    // The shortcuts, as the program lists them for the user.
    QStringList touches;
    for (const Raccourci &r : raccourcis()) {
        touches << r.nom;
        essayer(
            p, refusee, QStringLiteral("raccourci ") + r.nom, attenduRaccourci(r.nom, saisie.grille),
            [&p, r] {
                p.touche({r.touche, r.modificateurs});
            },
            false, fautes);
    }
    manque(QStringLiteral("raccourci"),
           {QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+E"), QStringLiteral("Ctrl+L"),
            QStringLiteral("Ctrl+R"), QStringLiteral("F6")},
           touches);

    // Another node of the tree.
    essayer(
        p, refusee, QStringLiteral("autre nœud"), Attendu::Ecrite,
        [&p] { p.cliquerNoeud(competition::nodeKey(p.ws().competition()->key(), NodeType::Competition)); }, false,
        fautes);

    // The buttons that replace the rows typed: written first, the row goes
    // with the others, nothing typed left, nothing told.
    for (const QString &nom : std::as_const(remplacementsFinals)) {
        const QPointer<QAbstractButton> b = boutons.at(noms.indexOf(nom));
        p.allerALaGrille();
        const qsizetype boites = p.ui.messages.size();
        p.taper();
        QTest::mouseClick(b, Qt::LeftButton);
        const grid::ui::GridView *g = p.grille();
        if (!g || g->typedRow() >= 0 || g->isEditing() || p.ui.messages.size() != boites)
            fautes << QStringLiteral("bouton %1 : une saisie reste, ou dite").arg(nom);
    }

    // The buttons that delete the current row typed by their own code, without
    // a question: it is gone from the base and the grid, with nothing typed
    // left. Enabled on some rows only ("Supprimer" of the laps: the last
    // one), elsewhere they are tried by the deletions' own test.
    for (const QString &nom : std::as_const(suppressionsFinales)) {
        const QPointer<QAbstractButton> b = boutons.at(noms.indexOf(nom));
        p.allerALaGrille();
        const qsizetype boites = p.ui.messages.size();
        if (refusee)
            p.taperRefus();
        else
            p.taper();
        if (!b->isEnabled()) {
            p.oublierLaSaisie();
            continue;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        const grid::ui::GridView *g = p.grille();
        QStringList vu;
        if (!p.db().scalar(p.saisie.requete, {p.cle}).isNull())
            vu << QStringLiteral("encore dans la base");
        if (!g || g->gridModel()->rowOfKey(p.cle) >= 0)
            vu << QStringLiteral("encore dans la grille");
        if (g && (g->typedRow() >= 0 || g->isEditing()))
            vu << QStringLiteral("une saisie reste");
        if (p.ui.messages.size() != boites)
            vu << QStringLiteral("a dit « %1 »").arg(p.ui.messages.at(boites).text);
        if (!vu.isEmpty())
            fautes << QStringLiteral("bouton %1%2 : %3")
                          .arg(nom, refusee ? QStringLiteral(" (refusée)") : QString(), vu.join(QStringLiteral(", ")));
    }

    qDebug().noquote() << QStringLiteral("%1 menus, %2 popups, %3 boutons, %4 raccourcis")
                              .arg(menus.size())
                              .arg(popups.size())
                              .arg(noms.size())
                              .arg(touches.size());
    // Every fault, each on its line (the check's message is cut short).
    for (const QString &f : std::as_const(fautes))
        qDebug().noquote() << f;
    QVERIFY2(fautes.isEmpty(), qPrintable(QString::number(fautes.size()) + QStringLiteral(" commandes :\n") +
                                          fautes.join(QLatin1Char('\n'))));
}

void TestTypedRowCommands::deletionsAskThenTakeTheRowTyped_data()
{
    QTest::addColumn<QString>("grille");
    QTest::addColumn<bool>("refusee");
    QTest::addColumn<QString>("voie");     // "bouton <name>", "popup <name>" or "Ctrl+S"
    QTest::addColumn<QString>("question"); // none: it deletes at once
    // The deletion refused after the question (an entry with a result): the
    // message; the row then stays as typed.
    QTest::addColumn<QString>("refus");
    const QString continuer = QStringLiteral("\r\nVoulez-vous continuer ?");
    const QString engagements = QStringLiteral("Vous allez supprimer les engagements sélectionnés.") + continuer;
    const QString resultats = QStringLiteral("Vous allez supprimer les résultats sélectionnés.") + continuer;
    const QString tous = QStringLiteral("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE (1 "
                                        "résultats).") +
                         continuer;
    const QString tour = QStringLiteral("Attention, cette fonctionnalité est destinée à supprimer un tour qui apparaît "
                                        "en double. Aucun décalage ne sera effectué.") +
                         continuer;
    const QString equipes = QStringLiteral("Vous allez supprimer les équipes sélectionnées.\r\nDes athlètes sont "
                                           "rattachés à ces équipes.") +
                            continuer;
    const QString athletes =
        QStringLiteral("Vous allez supprimer les athlètes sélectionnés de la compétition.") + continuer;
    const struct {
        const char *grille;
        QString voie;
        QString question;
    } cas[] = {
        {"engagements (liste)", QStringLiteral("bouton cmdActionEngagement(3)"), engagements},
        {"engagements (liste)", QStringLiteral("popup mnuSaisieEngage_sm1(2)"), engagements},
        {"engagements (liste)", QStringLiteral("Ctrl+S"), engagements},
        {"résultats", QStringLiteral("bouton cmdActionResInd(2)"), resultats},
        {"résultats", QStringLiteral("popup mnuSaisieResultat_sm1(1)"), resultats},
        {"résultats", QStringLiteral("Ctrl+S"), resultats},
        {"résultats", QStringLiteral("popup mnuTvwResultatInd_sm1(5)"), tous},
        {"tours", QStringLiteral("bouton cmdActionResDetail(2)"), {}},
        {"tours", QStringLiteral("popup mnuSaisieResDetail_sm1(2)"), tour},
        {"tours", QStringLiteral("bouton cmdActionResInd(2)"), resultats},
        {"critères de qualification", QStringLiteral("popup mnuSaisieQualifCourse_sm1(0)"), {}},
        {"équipes", QStringLiteral("bouton cmdActionEquipe(2)"), equipes},
        {"équipes", QStringLiteral("popup mnuSaisieEquipeInd_sm1(0)"), equipes},
        {"équipes", QStringLiteral("Ctrl+S"), equipes},
        {"athlètes", QStringLiteral("popup mnuSaisieListeAthlete_sm1(0)"), athletes},
        {"athlètes", QStringLiteral("Ctrl+S"), athletes},
        {"engagements Ekiden", QStringLiteral("bouton cmdActionEngagementEk(1)"), engagements},
        {"engagements Ekiden", QStringLiteral("Ctrl+S"), engagements},
        {"relayeurs Ekiden", QStringLiteral("bouton cmdActionInfoAthleteEk(1)"), {}},
        {"relayeurs Ekiden", QStringLiteral("bouton cmdActionEngagementEk(1)"), engagements},
    };
    for (const auto &c : cas) {
        // A row typed and a value refused by the button; by the other ways,
        // the value refused where the grid has one.
        const bool refusable = !saisieDe(c.grille).champRefuse.isEmpty();
        for (const bool refusee : {false, true}) {
            if (refusee ? !refusable : refusable && !c.voie.startsWith(QLatin1String("bouton ")))
                continue;
            QTest::addRow("%s, %s%s", c.grille, qPrintable(c.voie), refusee ? ", valeur refusée" : "")
                << QString::fromUtf8(c.grille) << refusee << c.voie << c.question << QString();
        }
    }
    // An entry with a result is not deleted: what was typed on it stays.
    for (const bool refusee : {false, true})
        QTest::addRow("engagement avec résultat%s", refusee ? ", valeur refusée" : "")
            << QStringLiteral("engagements (liste)") << refusee << QStringLiteral("bouton cmdActionEngagement(3)")
            << engagements << QStringLiteral("Suppression impossible: l'athlète possède des résultats\r\n");
}

// A deletion of the row being typed (or of the result or team entry whose
// lap or leg is being typed), from its button, its popup or Ctrl+S: it asks
// its question at once, the refused value left as typed; No keeps the row
// as typed; Yes takes it, with what was typed, from the base and the grid.
void TestTypedRowCommands::deletionsAskThenTakeTheRowTyped()
{
    QFETCH(QString, grille);
    QFETCH(bool, refusee);
    QFETCH(QString, voie);
    QFETCH(QString, question);
    QFETCH(QString, refus);
    Programme p;
    p.construire(saisieDe(grille.toUtf8().constData()));
    if (QTest::currentTestFailed())
        return;
    // An entry is deleted only without results.
    if (grille == QLatin1String("engagements (liste)") && refus.isEmpty())
        p.db().exec(QStringLiteral("DELETE FROM tResultat"));
    const auto lancer = [&] {
        if (voie == QLatin1String("Ctrl+S")) {
            p.touche({Qt::Key_S, Qt::ControlModifier});
        } else if (voie.startsWith(QLatin1String("popup "))) {
            p.app->popups().refreshEnabled();
            QAction *a = p.app->popups().action(voie.mid(6));
            QVERIFY(a && a->isEnabled());
            a->trigger();
        } else {
            auto *b = p.fenetre()->currentPage()->findChild<QAbstractButton *>(voie.mid(7));
            QVERIFY(b && b->isVisible() && b->isEnabled());
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    };
    QVERIFY(p.trouverLaLigne());
    // The row is there to be typed.
    QVERIFY(!p.db().scalar(p.saisie.requete, {p.cle}).isNull());
    const QString avant = p.stocke();
    const QString tape = refusee ? p.taperRefus() : p.taper();
    QCOMPARE(tape.startsWith(QLatin1Char('[')), false);
    p.ui.messages.clear();
    if (!question.isEmpty()) {
        p.ui.answer(Answer::No);
        lancer();
        QCOMPARE(p.ui.messageTexts(), QStringList{question});
        QCOMPARE(p.stocke(), avant);
        QVERIFY(p.ligneGardee(refusee));
        p.ui.messages.clear();
    }
    p.ui.answer(Answer::Yes);
    lancer();
    p.ui.forgetAnswers();
    if (!refus.isEmpty()) {
        QCOMPARE(p.ui.messageTexts(), (QStringList{question, refus}));
        QCOMPARE(p.stocke(), avant);
        QVERIFY(p.ligneGardee(refusee));
        return;
    }
    QCOMPARE(p.ui.messageTexts(), question.isEmpty() ? QStringList() : QStringList{question});
    QVERIFY2(p.db().scalar(p.saisie.requete, {p.cle}).isNull(), qPrintable(p.stocke()));
    if (const grid::ui::GridView *g = p.grille()) {
        QVERIFY(g->gridModel()->rowOfKey(p.cle) < 0);
        QCOMPARE(g->typedRow(), -1);
        QVERIFY(!g->isEditing());
    }
}

void TestTypedRowCommands::severalDeletedKeepTheRowTypedTheySkip_data()
{
    QTest::addColumn<QString>("grille");
    QTest::addColumn<bool>("refusee");  // a value the cell refuses left in its cell
    QTest::addColumn<bool>("resultat"); // the row typed has a result: it is skipped
    QTest::newRow("engagements (liste)") << QStringLiteral("engagements (liste)") << false << true;
    QTest::newRow("engagements (liste), valeur refusée") << QStringLiteral("engagements (liste)") << true << true;
    QTest::newRow("engagements (liste), sans résultat") << QStringLiteral("engagements (liste)") << false << false;
    QTest::newRow("engagements Ekiden") << QStringLiteral("engagements Ekiden") << false << true;
    QTest::newRow("relayeurs Ekiden") << QStringLiteral("relayeurs Ekiden") << false << true;
    QTest::newRow("relayeurs Ekiden, sans résultat") << QStringLiteral("relayeurs Ekiden") << false << false;
}

// Two entries (or team entries) selected, the one being typed (or whose leg
// is) with a result, "Supprimer", "Oui": the other is deleted and the one
// typed stays as typed, as when it alone is refused, without a word; left,
// it is written. Without a result it goes with what was typed, as the other
// does. (The list was read again and what was typed dropped without a word.)
void TestTypedRowCommands::severalDeletedKeepTheRowTypedTheySkip()
{
    QFETCH(QString, grille);
    QFETCH(bool, refusee);
    QFETCH(bool, resultat);
    Programme p;
    const Saisie saisie = saisieDe(grille.toUtf8().constData());
    p.construire(saisie);
    if (QTest::currentTestFailed())
        return;
    const bool ekiden = saisie.ekiden();
    const qint32 ep = p.ws().epreuve()->NoEpreuveCompetition();
    const QString table = ekiden ? QStringLiteral("tEngagementEkiden") : QStringLiteral("tEngagement_Individuel");
    const auto existe = [&](const QVariant &no) {
        return !p.db().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE noengagement = ?").arg(table), {no}).isNull();
    };
    // The other row chosen, without result; the result of the row typed.
    QVariant autre;
    if (ekiden) {
        autre = p.db().insert(QStringLiteral("INSERT INTO tEngagementEkiden (NoEpreuveCompetition) VALUES (?)"), {ep});
        if (resultat)
            p.db().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Place, Performance, "
                                       "PerformanceN) SELECT (SELECT MIN(NoCourse) FROM tCourse WHERE "
                                       "NoEpreuveCompetitionEk = ?), NoCompositionRelais, 1, '15''00''''', 1500 "
                                       "FROM tCompositionRelais"),
                        {ep});
    } else {
        const qint64 athlete = p.db().insert(QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, "
                                                            "Categorie, Sexe) VALUES (?, 'MARTIN', 'Paul', 'SE', 'M')"),
                                             {p.ws().competition()->NoCompetition()});
        autre = p.db().insert(QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, "
                                             "Dossard, HC, TypeEngagement) VALUES (?, ?, 2, 0, 'E')"),
                              {ep, athlete});
        if (!resultat)
            p.db().exec(QStringLiteral("DELETE FROM tResultat"));
    }
    p.cliquerNoeud(p.ws().competition()->key());
    p.allerALaGrille();
    QVERIFY(p.trouverLaLigne());
    const QString avant = p.stocke();
    // The rows chosen: the one typed (for a leg, its team entry), current,
    // and the other.
    const Grille choisie = saisie.grille == Grille::CompositionRelais ? Grille::EngagementEkiden : saisie.grille;
    grid::ui::GridView *choix = nullptr;
    for (grid::ui::GridView *v : p.fenetre()->currentPage()->findChildren<grid::ui::GridView *>())
        if (v->grille() == choisie)
            choix = v;
    QVERIFY(choix && choix->gridModel());
    grid::GridModel *mc = choix->gridModel();
    const QVariant choisi = choisie == saisie.grille ? p.cle : p.cleParent;
    QVERIFY(mc->rowOfKey(autre) >= 0 && mc->rowOfKey(choisi) >= 0);
    const auto choisirAutre = [&] {
        const int r = mc->rowOfKey(autre);
        choix->selectionModel()->select(QItemSelection(mc->index(r, 0), mc->index(r, mc->columnCount() - 1)),
                                        QItemSelectionModel::Select);
    };
    grid::ui::GridView *g = p.grille();
    QVERIFY(g);
    grid::GridModel *m = g->gridModel();
    QString tape;
    if (choix != g) {
        choisirAutre();
        tape = refusee ? p.taperRefus() : p.taper();
    } else {
        // The last cell typed once the other row is chosen, its editor open.
        g->setFocus();
        g->setCurrentCell(m->rowOfKey(p.cle), m->column(saisie.champ1));
        const QString suite = lettres(++p.tape);
        QString champ = saisie.champ1;
        QString valeur = p.valeur(saisie.champ1, suite);
        tape = valeur;
        if (refusee || !saisie.champ2.isEmpty()) {
            taperCellule(*g, m->column(saisie.champ1), valeur, Qt::Key_Tab);
            champ = refusee ? saisie.champRefuse : saisie.champ2;
            valeur = refusee ? saisie.valeurRefusee : p.valeur(saisie.champ2, suite);
            tape += QStringLiteral(" | ") + valeur;
        }
        g->setCurrentCell(m->rowOfKey(p.cle), m->column(champ));
        choisirAutre();
        QTest::keyClick(g, valeur.at(0).toLatin1());
        QVERIFY(g->cellEditor());
        QTest::keyClicks(g->cellEditor(), valeur.mid(1));
    }
    QCOMPARE(tape.startsWith(QLatin1Char('[')), false);
    QCOMPARE(choix->selectedRowNumbers().size(), 2);
    QVERIFY(existe(autre));
    p.ui.messages.clear();
    p.ui.answer(Answer::Yes);
    auto *b = p.fenetre()->currentPage()->findChild<QAbstractButton *>(
        ekiden ? QStringLiteral("cmdActionEngagementEk(1)") : QStringLiteral("cmdActionEngagement(3)"));
    QVERIFY(b && b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    p.ui.forgetAnswers();
    QCOMPARE(
        p.ui.messageTexts(),
        QStringList{QStringLiteral("Vous allez supprimer les engagements sélectionnés.\r\nVoulez-vous continuer ?")});
    // The other is gone, from the base and the grid.
    QVERIFY(!existe(autre));
    g = p.grille();
    QVERIFY(g && g->gridModel());
    for (grid::ui::GridView *v : p.fenetre()->currentPage()->findChildren<grid::ui::GridView *>())
        if (v->grille() == choisie)
            QVERIFY(v->gridModel()->rowOfKey(autre) < 0);
    if (!resultat) {
        // The row typed went too, with what was typed.
        QVERIFY(p.db().scalar(p.saisie.requete, {p.cle}).isNull());
        QCOMPARE(g->typedRow(), -1);
        return;
    }
    QVERIFY(existe(choisi));
    QCOMPARE(p.stocke(), avant);
    QVERIFY(p.ligneGardee(refusee));
    QVERIFY(g->isEditing());
    if (refusee)
        return;
    // Left, the row is written as typed.
    QVERIFY(g->leaveRow());
    QCOMPARE(p.stocke(), tape);
}

// The first name typed in the athletes grid and written by "Filtrer": the
// panel under the grid shows it, and a save of the panel keeps it (the panel
// showed the name read before, and its "Enregistrer" wrote it back over the
// row).
void TestTypedRowCommands::athletePanelFollowsTheRowWritten()
{
    Programme p;
    p.construire({Saisie::Course::Cross,
                  NodeType::Athletes,
                  Grille::Athletes,
                  "prenom",
                  {},
                  "SELECT prenom || ' ' || pratiquant FROM tAthlete WHERE noathlete = ?"});
    QWidget *page = p.fenetre()->currentPage();
    grid::ui::GridView *g = p.grille();
    QVERIFY(page && g);
    p.cle = g->gridModel()->key(0);
    g->setFocus();
    g->setCurrentCell(0, g->gridModel()->column(QStringLiteral("prenom")));
    taperCellule(*g, g->gridModel()->column(QStringLiteral("prenom")), QStringLiteral("Paul"), std::nullopt);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("cmdActionFiltreListeAthlete(0)")), Qt::LeftButton);
    auto *prenom = page->findChild<QLineEdit *>(QStringLiteral("txt_prenom"));
    QVERIFY(prenom);
    QCOMPARE(prenom->text(), QString("Paul"));
    // A field of the panel changed, then saved.
    auto *pratiquant = page->findChild<QAbstractButton *>(QStringLiteral("chk_pratiquant"));
    QVERIFY(pratiquant);
    pratiquant->click();
    QPushButton *enregistrer = page->findChild<QPushButton *>(QStringLiteral("cmdActionInfoAthlete(1)"));
    QVERIFY(enregistrer && enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    QCOMPARE(p.stocke(), QString("Paul -1"));
}

// One workstation, two editors of one athlete: a town typed in the panel, then
// a first name typed in the grid's row and not left, then the panel's
// "Enregistrer": the grid's row is written first and the panel writes only
// the town, so both are stored (the panel wrote every field it showed, the
// first name it read before over the one typed in the grid).
void TestTypedRowCommands::athletePanelSavedOverANameTypedInTheGrid()
{
    Programme p;
    p.construire({Saisie::Course::Cross,
                  NodeType::Athletes,
                  Grille::Athletes,
                  "prenom",
                  {},
                  "SELECT prenom || ' ' || COALESCE(ville, '') FROM tAthlete WHERE noathlete = ?"});
    QWidget *page = p.fenetre()->currentPage();
    grid::ui::GridView *g = p.grille();
    QVERIFY(page && g);
    p.cle = g->gridModel()->key(0);
    auto *ville = page->findChild<QLineEdit *>(QStringLiteral("txt_ville"));
    QVERIFY(ville);
    ville->setFocus();
    ville->selectAll();
    QTest::keyClicks(ville, QStringLiteral("Rennes"));
    g->setFocus();
    g->setCurrentCell(0, g->gridModel()->column(QStringLiteral("prenom")));
    taperCellule(*g, g->gridModel()->column(QStringLiteral("prenom")), QStringLiteral("Paul"), std::nullopt);
    QPushButton *enregistrer = page->findChild<QPushButton *>(QStringLiteral("cmdActionInfoAthlete(1)"));
    QVERIFY(enregistrer && enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    QCOMPARE(p.stocke(), QString("Paul Rennes"));
    // The panel shows both, as stored.
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("txt_prenom"))->text(), QString("Paul"));
    QCOMPARE(ville->text(), QString("Rennes"));
}

QP_PROGRAM_TEST_MAIN(TestTypedRowCommands)
#include "tst_typedrowcommands.moc"
