// Values nobody should store typed into the cells of every grid, as a user
// types them. The athlete's own cells: a sex or a birth that is none, names
// with blanks around them, a licensed runner's own name in small letters,
// another name over a licensed runner. Each grid follows the one rule: a
// wrong value is refused with its message and the athlete keeps what it had;
// a name is stored without its blanks; the runner's own name in other
// letters is no change; another name over a licensed runner names another
// runner (the licence keeps its holder's name). The time cells: a zero is no
// time, the cell emptied as Delete empties it; a text that is no time is
// refused and told, the cell keeping its time.
//
// And the sweep of every cell: the same hostile values typed into every
// cell a user can type into, on every grid of the program (taken from the
// program's list of its grids and from their declarations, so that a grid
// or a column added later is swept without being named), driven through
// the pages and windows that show them. For each value and cell: no error
// leaves a handler, nothing is stored that does not read whole, a refused
// value keeps the stored one and is told (where the cell's own rule refuses
// it without a word, so), a licensee keeps its name, and no row with a time
// and nobody is placed.

#include "BancGrilles.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "grid/Declaration.h"
#include "grid/GridModel.h"
#include "grid/Grille.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/AthletesGrid.h"
#include "model/competition/DataControls.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
#include "printing/FiltresResultat.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetreFormatEtiquette.h"
#include "qualification/ui/FenetreQualifiable.h"
#include "shell/Application.h"
#include "shell/GrillesProgramme.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/BancSaisie.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/GridTyping.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/FenetrePodium.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cxxabi.h>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

using namespace qp;
using namespace qp::test;
using grid::Grille;
using grid::ui::GridView;
using namespace test::grilles;

namespace
{

// A column table declared indented, as the program's code may write one:
// it registers itself all the same (everyGridIsListed).
// clang-format off
    #define QP_ESSAI_COLUMNS(X) X(tChrono, commentaire, .caption = "Commentaire")
    QP_GRID_COLUMNS(ColEssai, QP_ESSAI_COLUMNS)
    #undef QP_ESSAI_COLUMNS
// clang-format on

// The kinds of competition whose pages show athletes.
enum class Sorte { Individuel, Ekiden };

// A grid shows the athlete's own cells when one of its columns, shown and
// typed into, is written into the athlete.
bool celluleAthlete(const grid::GridModel &m)
{
    for (int c = 0; c < m.columnCount(); ++c) {
        const grid::Column &col = m.columnDef(c);
        if (col.table == QLatin1String("tAthlete") && col.writable && col.visible && !col.locked)
            return true;
    }
    return false;
}

// The program with a new competition of that kind: one event, its race (or
// its legs), and the licensed runner DUPONT Jean (445566, a man born in
// 1990) wearing bib 11, entered (or on the first leg of a team) and placed.
struct Programme {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<shell::Application> app =
        demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    qint64 dupont = 0;
    races::cCourse *course = nullptr; // the race, or the first leg

    explicit Programme(Sorte sorte)
    {
        app->mainWindow().action(shell::menu::nouvelleCompetition(sorte == Sorte::Ekiden ? 1 : 0))->trigger();
        if (!ws().commandes().run("AddEpreuve"))
            return;
        events::cEpreuve *epreuve = ws().epreuve();
        if (sorte == Sorte::Individuel && !ws().commandes().run("AddCourse"))
            return;
        course = sorte == Sorte::Individuel ? ws().course() : epreuve->courses().items().front();
        dupont = db().insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, anneenaissance, categorie, "
                             "nationalite, nolicence) VALUES (?, 'DUPONT', 'Jean', 'M', '1990', 'SE', 'Fra', '445566')",
                             {ws().competition()->NoCompetition()});
        if (sorte == Sorte::Individuel) {
            const qint64 entree =
                db().insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, "
                            "typeengagement) VALUES (?, ?, 11, 0, 'E')",
                            {epreuve->NoEpreuveCompetition(), dupont});
            db().exec("INSERT INTO tResultat (nocourse, noengagement, place) VALUES (?, ?, 1)",
                      {course->NoCourse(), entree});
        } else {
            const qint64 entree = db().insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)",
                                              {epreuve->NoEpreuveCompetition()});
            const qint64 relais = db().insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, "
                                              "dossard) VALUES (?, ?, 1, 11)",
                                              {entree, dupont});
            db().exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place) VALUES (?, ?, 1)",
                      {course->NoCourse(), relais});
        }
    }
    ~Programme() { app.reset(); }

    workspace::Workspace &ws() { return app->workspace(); }
    Database &db() { return app->context().session.database; }
    workspace::CompetitionWindow &fenetre() { return *app->competitionWindow(); }

    void cliquer(QTreeWidgetItem *noeud)
    {
        QTreeWidget *arbre = fenetre().tree();
        arbre->scrollToItem(noeud);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
    }

    // The page that shows `grille` opened from its node; its view.
    grid::ui::GridView *ouvrir(Grille grille)
    {
        QString cle = competition::nodeKey(course->epreuve().key, competition::NodeType::Entries);
        if (grille == Grille::Resultats || grille == Grille::DetailTours)
            cle = course->resultat().key;
        else if (grille == Grille::Athletes)
            cle = competition::nodeKey(ws().competition()->key(), competition::NodeType::Athletes);
        else if (grille == Grille::QualifCourse)
            cle = course->key;
        QTreeWidgetItem *noeud = fenetre().item(cle);
        if (!noeud)
            return nullptr;
        cliquer(noeud);
        for (auto *v : fenetre().currentPage()->findChildren<grid::ui::GridView *>())
            if (v->grille() == grille && v->isVisible())
                return v;
        return nullptr;
    }

    // "name first name (licence)" of the athletes, in the order they were made.
    QStringList athletes()
    {
        return firstColumn(db(), "SELECT nom || ' ' || COALESCE(prenom, '') || ' (' || COALESCE(nolicence, '') || ')' "
                                 "FROM tAthlete ORDER BY noathlete");
    }
    // "name:sex:birth" of the runner wearing bib 11.
    QString coureur()
    {
        return db()
            .scalar("SELECT a.nom || ':' || COALESCE(a.sexe, '') || ':' || COALESCE(a.anneenaissance, '') "
                    "FROM tAthlete a WHERE a.noathlete IN (SELECT noathlete FROM "
                    "tEngagement_Individuel WHERE dossard = 11 UNION SELECT noathlete FROM tCompositionRelais "
                    "WHERE dossard = 11)")
            .toString();
    }
};

// `typed` typed into the cell of `column` on the view's current row and
// the row left, as a user does (a cell refused is left with Escape): the
// texts of the boxes shown meanwhile.
QStringList taperEtQuitter(Programme &p, grid::ui::GridView &vue, int column, const QString &typed)
{
    p.ui.messages.clear();
    taperCellule(vue, column, typed, Qt::Key_Tab);
    if (vue.isEditing())
        QTest::keyClick(vue.cellEditor(), Qt::Key_Escape);
    if (!vue.leaveRow())
        vue.gridModel()->revertRow();
    return p.ui.messageTexts();
}

// The boxes shown are none, or the one that begins with `message`.
void comparerBoites(const QStringList &boites, const QString &message)
{
    if (message.isEmpty()) {
        QVERIFY2(boites.isEmpty(), qPrintable(boites.join(" | ")));
    } else {
        QCOMPARE(boites.size(), 1);
        QVERIFY2(boites.first().startsWith(message), qPrintable(boites.first()));
    }
}

// Every grid of the two kinds of competition that shows the athlete's cells,
// with the kind that shows it.
const QList<std::pair<Sorte, Grille>> &grillesBalayees()
{
    static const QList<std::pair<Sorte, Grille>> grilles{
        {Sorte::Individuel, Grille::EngagementListe},
        {Sorte::Individuel, Grille::Athletes},
        {Sorte::Individuel, Grille::Resultats},
        {Sorte::Ekiden, Grille::CompositionRelais},
        {Sorte::Ekiden, Grille::Athletes},
        {Sorte::Ekiden, Grille::Resultats},
    };
    return grilles;
}

QString nomGrille(Sorte sorte, Grille grille)
{
    static const QMap<Grille, QString> noms{{Grille::EngagementListe, "entry list"},
                                            {Grille::Athletes, "athletes"},
                                            {Grille::Resultats, "results"},
                                            {Grille::CompositionRelais, "relay legs"}};
    return (sorte == Sorte::Ekiden ? QStringLiteral("ekiden ") : QStringLiteral("cross ")) + noms.value(grille);
}

// A time cell of a grid, made ready with a time of its own: what the page
// needs before it opens, the grid, and the "text:number" the cell stores.
struct CelluleTemps {
    Sorte sorte;
    Grille grille;
    QString field;
    std::function<void(Programme &)> preparer;
    QString stocke; // a query of the text and the number, "text:number"
    QString efface; // what it holds once the cell is emptied
};

// The first leg run in 25'00'', its time typed as the relay's at the end of
// the leg or (`parcours`) leg by leg.
void tempsDuRelais(Programme &p, bool parcours)
{
    p.db().exec("UPDATE tCompetition SET saisietempsparcours = ?", {parcours ? -1 : 0});
    p.ws().competition()->param().saisieTempsParcours = parcours;
    p.db().exec("UPDATE tResultat SET performance = '25''00''''', performancen = 2500, "
                "performanceind = '25''00''''', performanceindn = 2500");
}

const QMap<QString, CelluleTemps> &cellulesTemps()
{
    static const QMap<QString, CelluleTemps> cellules{
        {"cross results, time",
         {Sorte::Individuel, Grille::Resultats, "performance",
          [](Programme &p) { p.db().exec("UPDATE tResultat SET performance = '35''00''''', performancen = 3500"); },
          "SELECT COALESCE(performance, '') || ':' || COALESCE(performancen, '') FROM tResultat", ":99999999"}},
        {"cross results, real time",
         {Sorte::Individuel, Grille::Resultats, "tpsreelformate",
          [](Programme &p) {
              p.app->context().settings.startup.modeTempsReel = true;
              p.db().exec("UPDATE tResultat SET tpsreelformate = '35''10''''', tpsreel = 3510");
          },
          "SELECT COALESCE(tpsreelformate, '') || ':' || COALESCE(tpsreel, '') FROM tResultat", ":99999999"}},
        {"cross laps, lap time",
         {Sorte::Individuel, Grille::DetailTours, "performance",
          [](Programme &p) {
              p.db().exec("UPDATE tCourse SET epreuveduree = -1, ordretri = 'D', distancedepart = 400, "
                          "distancetour = 1000, duree = 10000");
              p.course->param().epreuveDuree = true;
              p.course->param().ordreTri = QStringLiteral("D");
              p.course->param().distanceDepart = 400;
              p.course->param().distanceTour = 1000;
              p.course->param().duree = 10000;
              p.db().exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, performance, "
                          "performancen) SELECT noresultat, 1, 1, '3''12''''', 312 FROM tResultat");
          },
          "SELECT COALESCE(performance, '') || ':' || COALESCE(performancen, '') FROM tResultatDetailIndCrDuree", ":"}},
        {"cross entries, entry performance",
         {Sorte::Individuel, Grille::EngagementListe, "perfengagement",
          [](Programme &p) {
              p.db().exec("UPDATE tEngagement_Individuel SET perfengagement = '35''00''''', perfengagementn = 3500");
          },
          "SELECT COALESCE(perfengagement, '') || ':' || COALESCE(perfengagementn, '') FROM tEngagement_Individuel",
          ":99999999"}},
        {"cross race, minimum for qualification",
         {Sorte::Individuel, Grille::QualifCourse, "perfmin",
          [](Programme &p) {
              p.db().exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, perfmin, perfminn) "
                          "VALUES (?, 'SE', 'M', '40''00''''', 4000)",
                          {p.course->NoCourse()});
          },
          "SELECT COALESCE(perfmin, '') || ':' || COALESCE(perfminn, '') FROM tQualifCourse", ":99999999"}},
        {"ekiden leg results, cumulative time",
         {Sorte::Ekiden, Grille::Resultats, "performance", [](Programme &p) { tempsDuRelais(p, false); },
          "SELECT COALESCE(performance, '') || ':' || COALESCE(performancen, '') FROM tResultat", ":99999999"}},
        {"ekiden leg results, leg time",
         {Sorte::Ekiden, Grille::Resultats, "performanceind", [](Programme &p) { tempsDuRelais(p, true); },
          "SELECT COALESCE(performanceind, '') || ':' || COALESCE(performanceindn, '') FROM tResultat", ":99999999"}},
    };
    return cellules;
}

// --- The rows typed into ---------------------------------------------------------

// The kinds of row typed into: the first, one in the middle of the grid,
// and the row opened for a new entry (Ctrl+N, as the page's "Nouveau").
enum class Rang { Premiere, Milieu, Ouverte };

QString nomRang(Rang rang)
{
    switch (rang) {
    case Rang::Premiere:
        return QStringLiteral("première ligne");
    case Rang::Milieu:
        return QStringLiteral("ligne du milieu");
    case Rang::Ouverte:
        return QStringLiteral("ligne ouverte");
    }
    return {};
}

// The row of that kind, made current; -1 when the grid has none (fewer than
// three rows for a middle one, no new row opened by Ctrl+N).
int ligneDuRang(GridView &v, Rang rang)
{
    grid::GridModel &m = *v.gridModel();
    switch (rang) {
    case Rang::Premiere:
        return m.rowCount() > 0 ? 0 : -1;
    case Rang::Milieu:
        if (m.rowCount() < 3)
            return -1;
        v.setCurrentCell(m.rowCount() / 2, 0);
        return m.rowCount() / 2;
    case Rang::Ouverte: {
        v.setFocus();
        QTest::keyClick(&v, Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const int ligne = m.pendingRow();
        return ligne >= 0 && m.isNewRow(ligne) ? ligne : -1;
    }
    }
    return -1;
}

// --- What a stored value must be ----------------------------------------------

// Where a cell's own rule refuses a value without a word, each case named
// alone:
// - a licence number that designates nobody, typed on a row that has its
//   athlete, leaves the row as it was (the athletes list edits the licence
//   itself); a licence number is ten characters at most, without quotes: a
//   longer one is refused and told; on the open row it makes the athlete;
//   emptied on a row that has its athlete, it is no licence typed (the
//   athlete keeps his);
// - an emptied bib on a result row is no bib typed;
// - team points that are no number, or reach the mark of an incomplete
//   team (99999999);
// - a podium place of 0 (or emptied): the place is emptied, and on a row
//   without podium nothing is written.
bool refusEnSilence(const QString &surface, const QString &field, const QString &tape, Rang rang)
{
    if (field == QLatin1String("nolicence"))
        return !surface.endsWith(QStringLiteral(": Athlètes")) && rang != Rang::Ouverte && tape.size() <= 10 &&
               !tape.contains(QLatin1Char('\'')) && !tape.contains(QLatin1Char('"'));
    if (field == QLatin1String("dossard"))
        return tape.isEmpty() && surface.contains(QStringLiteral("Résultats d'une course"));
    if (field == QLatin1String("placecumul"))
        return !nombreSeul(tape) || lireNombre(tape) >= 99999999;
    if (field == QLatin1String("placepodium"))
        return tape.isEmpty() || (entierSeul(tape) && tape.toLongLong() == 0);
    return false;
}

QString typeName(std::type_index t)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> nom(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 ? QString::fromLatin1(nom.get()) : QString::fromLatin1(t.name());
}

// --- A value refused, then what the user does next ---------------------------------

// What the user does once the cell check has refused a value: a key typed
// (sent with no pause after the value), Escape once or twice, Enter, Down,
// Tab, a click on another cell of the row.
enum class Apres { Touche, Echap, EchapDeux, Entree, Bas, Tab, Clic };

const QMap<Apres, QString> &nomsApres()
{
    static const QMap<Apres, QString> noms{
        {Apres::Touche, "a key"},           {Apres::Echap, "Escape"}, {Apres::EchapDeux, "Escape twice"},
        {Apres::Entree, "Enter"},           {Apres::Bas, "Down"},     {Apres::Tab, "Tab"},
        {Apres::Clic, "a click on the row"}};
    return noms;
}

// A hostile value typed over the cell, as a user selects it and types (an
// empty one with Backspace), then Enter; false when the cell has no editor.
bool taperValeur(GridView &v, int ligne, int colonne, const QString &texte, const QString &suite = {})
{
    // The grid's window is the one typed into (the sweep opened others).
    QApplication::setActiveWindow(v.window());
    v.setFocus();
    v.setCurrentCell(ligne, colonne);
    v.editCurrent();
    QLineEdit *e = v.cellEditor();
    if (!e)
        return false;
    e->selectAll();
    if (texte.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        taperTexte(e, texte);
    QTest::keyClick(e, Qt::Key_Return);
    // What follows sent with no pause: each key to where the focus is as
    // it comes.
    if (!suite.isEmpty())
        taperSansPause(suite);
    return true;
}

// The text a cell's editor opens with (a time as its digits).
QString texteEdite(GridView &v, int ligne, int colonne)
{
    v.setCurrentCell(ligne, colonne);
    v.editCurrent();
    const QString t = v.cellEditor() ? v.cellEditor()->text() : QString();
    v.cancelEdit();
    return t;
}

// The row typed into: the first, or the one Ctrl+N opened for a new entry
// (kept pending, or already written by the page); -1 when none.
int ligneTapee(GridView &v, Rang rang)
{
    QApplication::setActiveWindow(v.window());
    if (rang != Rang::Ouverte)
        return ligneDuRang(v, rang);
    grid::GridModel &m = *v.gridModel();
    const int avant = m.rowCount();
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (m.pendingRow() >= 0 && m.isNewRow(m.pendingRow()))
        return m.pendingRow();
    return m.rowCount() > avant ? v.currentRow() : -1;
}

// A refusal of the cell check, written from the cell's rule: the grid (its
// surface's name), the column, the row typed over, the text typed, whether
// the text stays in the cell (refused) or the value before the edit comes
// back (restored), and the boxes it shows, whole (none: a refusal its rule
// makes without a word).
struct RefusAttendu {
    QString surface;
    QString champ;
    Rang rang;
    QString tape;
    bool garde;
    QStringList boites;
};

// The refusals of every grid, one per rule that refuses in a cell: a time
// or a number that is not its digits alone, a code outside its list, a text
// longer than its field, a value the row cannot take yet.
QList<RefusAttendu> refusAttendus()
{
    const QString long300(300, QLatin1Char('x'));
    const QString trop("La valeur saisie est trop longue\r\n");
    const QString perf("Format de performance non valide\r\n");
    const QString incorrecte("Valeur incorrecte.\r\n");
    const QString sexe("Le code sexe est incorrect: M ou F\r\n");
    const QString categorie("Le code catégorie est requis.\r\n");
    const QString naissance("Date ou année de naissance non valide.\r\nLes formats acceptés sont : jj/mm/aaaa - "
                            "jj/mm/aa - jjmmaaaa - jjmmaa - aa - aaaa\r\n");
    const QString nationalite("Code Nationalité absent ou incorrect.\r\n");
    const QString dept("Vous devez choisir un département présent dans la liste\r\n");
    const QString ligue("Vous devez choisir une ligue présente dans la liste\r\n");
    const QString indice("Indice d'équipe non valide\r\n");
    const QString dossard("Format de dossard non valide (format numérique)\r\n");
    const QString licence("Format de licence non valide (10 car., ' et \" interdit)\r\n");
    const QString typeEngagement("Le type d'engagement n'est pas valide: E ou I (E par défaut)\r\n");
    const QString depassement(
        "L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6\r\n Source : Quorel Pedral\r\n");
    const QString course("Le nom de la course est manquant.\r\n");
    constexpr bool garde = true;   // the text typed stays in the cell
    constexpr bool rendue = false; // the value before the edit comes back
    const Rang p = Rang::Premiere;
    const Rang o = Rang::Ouverte;
    QList<RefusAttendu> l;
    const auto cas = [&l](const QString &surface, Rang rang, const QString &champ, const QString &tape, bool reste,
                          const QString &boite = {}) {
        l.append({surface, champ, rang, tape, reste, boite.isEmpty() ? QStringList{} : QStringList{boite}});
    };
    // The athlete's own cells, on a row that has its athlete.
    const auto athlete = [&](const QString &s, bool ligueEtDept) {
        cas(s, p, "sexe", "X", rendue, sexe);
        cas(s, p, "categorie", "", rendue, categorie);
        cas(s, p, "anneenaissance", "4b", rendue, naissance);
        cas(s, p, "nationalite", "X", rendue, nationalite);
        if (ligueEtDept) {
            cas(s, p, "nodept", "X", rendue, dept);
            cas(s, p, "noligue", "X", rendue, ligue);
        }
        cas(s, p, "nom", long300, rendue, trop);
        cas(s, p, "prenom", long300, rendue, trop);
    };
    for (const QString s : {"Cross : Athlètes", "Ekiden : Athlètes"}) {
        athlete(s, true);
        for (const char *nombre : {"codeetranger", "codemute", "datecartesejour", "datemutation", "datevalidlicence"})
            cas(s, p, nombre, "4b", rendue, incorrecte);
        for (const char *texte : {"anpremlicence", "niveauclassean_1", "nolicence", "typelicence"})
            cas(s, p, texte, long300, rendue, trop);
    }
    // The entries, on an entry and on the row of a new one (its athlete's
    // cells and its team's index wait for an athlete and a team: refused
    // without a word).
    const QString liste("Cross : Engagements (liste)");
    athlete(liste, true);
    cas(liste, p, "codeetranger", "4b", rendue, incorrecte);
    cas(liste, p, "indiceequipe", "X", rendue, indice);
    cas(liste, p, "typelicence", long300, rendue, trop);
    cas(liste, p, "typeparticipant", long300, rendue, trop);
    for (const Rang r : {p, o}) {
        cas(liste, r, "dossard", "4b", rendue, dossard);
        cas(liste, r, "dossard", "99999999999", rendue, depassement);
        cas(liste, r, "perfengagement", "1e3", garde, perf);
        cas(liste, r, "perfengagement", long300, rendue, trop);
        cas(liste, r, "nolicence", long300, rendue, licence);
        cas(liste, r, "commentaire", long300, rendue, trop);
        cas(liste, r, "nomequipe", long300, rendue, trop);
        cas(liste, r, "typeengagement", "X", rendue, typeEngagement);
    }
    cas(liste, o, "nom", long300, rendue, trop);
    cas(liste, o, "sexe", "X", garde);
    cas(liste, o, "anneenaissance", "4b", garde);
    cas(liste, o, "indiceequipe", "X", garde);
    // The results of a race and of a leg: a time kept to be mended, a place
    // that is no number, a bib emptied on a placed row (no bib typed).
    for (const QString s : {"Cross : Résultats d'une course ou d'un relais Ekiden",
                            "Ekiden : Résultats d'une course ou d'un relais Ekiden"}) {
        const bool cross = s.startsWith(QLatin1String("Cross"));
        athlete(s, cross);
        cas(s, p, "dossard", "", rendue);
        cas(s, p, "indiceequipe", "X", rendue, indice);
        cas(s, p, "nomequipe", long300, rendue, trop);
        cas(s, p, "typeparticipant", long300, rendue, trop);
        for (const Rang r : {p, o}) {
            cas(s, r, "performance", "1e3", garde, perf);
            cas(s, r, "place", "4b", rendue, incorrecte);
            // A place is 1 or more: 0 ranked ahead of the winner.
            cas(s, r, "place", "0", rendue, incorrecte);
            cas(s, r, "nolicence", long300, rendue, licence);
            cas(s, r, "record", long300, rendue, trop);
        }
        if (cross) {
            cas(s, p, "qualif", long300, rendue, trop);
            cas(s, o, "qualif", long300, rendue, trop);
            cas(s, o, "nomequipe", long300, rendue, trop);
        } else {
            cas(s, o, "nomequipe", "X", garde);
        }
        cas(s, o, "nom", long300, rendue, trop);
        cas(s, o, "sexe", "X", garde);
        cas(s, o, "indiceequipe", "X", garde);
    }
    // The legs of an Ekiden team entry, and the team entries.
    const QString relais("Ekiden : Composition équipe Ekiden");
    athlete(relais, true);
    cas(relais, p, "dossard", "4b", rendue, dossard);
    cas(relais, p, "dossard", "99999999999", rendue, depassement);
    cas(relais, p, "nolicence", long300, rendue, licence);
    const QString equipesEk("Ekiden : Engagements Ekiden");
    cas(equipesEk, p, "sexe", "X", rendue, sexe);
    cas(equipesEk, p, "categorie", "", rendue, categorie);
    cas(equipesEk, p, "indiceequipe", "X", rendue, indice);
    cas(equipesEk, p, "typeparticipant", long300, rendue, trop);
    for (const Rang r : {p, o}) {
        cas(equipesEk, r, "commentaire", long300, rendue, trop);
        cas(equipesEk, r, "nomequipe", long300, rendue, trop);
    }
    for (const char *champ : {"sexe", "categorie", "indiceequipe", "typeparticipant"})
        cas(equipesEk, o, champ, "X", garde);
    // The teams.
    for (const QString s : {"Cross : Equipes", "Ekiden : Equipes"})
        for (const Rang r : {p, o}) {
            cas(s, r, "indiceequipe", "X", rendue, indice);
            cas(s, r, "noclub", long300, rendue, trop);
            cas(s, r, "nodept", "X", rendue, dept);
            cas(s, r, "noligue", "X", rendue, ligue);
            cas(s, r, "nomequipe", long300, rendue, trop);
            cas(s, r, "typeparticipant", long300, rendue, trop);
            if (s.startsWith(QLatin1String("Ekiden"))) {
                cas(s, r, "sexe", "X", rendue, sexe);
                cas(s, r, "categorie", long300, rendue, trop);
            }
        }
    cas("Ekiden : Equipes", p, "categorie", "", rendue, categorie);
    // The race's qualification criteria, its laps, its podiums and records.
    const QString qualif("Cross : Critères de qualification d'une course");
    cas(qualif, p, "categorie", "", rendue, categorie);
    cas(qualif, p, "conditionq", "4b", rendue, incorrecte);
    cas(qualif, p, "nbathleteqind", "4b", rendue, incorrecte);
    cas(qualif, p, "perfmin", "1e3", garde, perf);
    cas(qualif, p, "sexe", "X", rendue, sexe);
    cas(qualif, p, "uniteconditionq", long300, rendue, trop);
    cas("Cross : Détail des tours", p, "performance", "1e3", garde, perf);
    cas("Cross : Détail des tours", p, "commentaire", long300, rendue, trop);
    cas("Cross : Podiums", p, "placepodium", "4b", rendue, incorrecte);
    cas("Cross : Podiums", p, "categoriepodium", long300, rendue, trop);
    cas("Cross : Podiums", p, "niveaupodium", long300, rendue, trop);
    for (const char *champ : {"categorierecord", "record", "typerecord"})
        cas("Cross : Candidats aux records", p, champ, long300, rendue, trop);
    // The team results: a place that is no number; points that are none,
    // refused without a word.
    cas("Cross : Résultats par équipe", p, "place", "4b", garde, incorrecte);
    cas("Cross : Résultats par équipe", p, "place", "00", garde, incorrecte);
    cas("Cross : Résultats par équipe", p, "placecumul", "4b", garde);
    cas("Ekiden : Résultats par équipe Ekiden", p, "place", "4b", garde, incorrecte);
    cas("Ekiden : Résultats par équipe Ekiden", p, "place", "0", garde, incorrecte);
    // The print dialog's editors.
    const QString filtres("Cross : Filtres de résultats");
    cas(filtres, p, "performance", "1e3", rendue, perf);
    cas(filtres, p, "sexe", "X", rendue, sexe);
    for (const char *champ : {"nomfiltre", "typeparticipant", "unitelimitation"})
        cas(filtres, p, champ, long300, rendue, trop);
    // A finisher's place in his range, in network use: 1 or more, as a place.
    const QString reseau("Réseau : Résultats d'une course ou d'un relais Ekiden");
    cas(reseau, p, "placeplage", "0", rendue, incorrecte);
    cas(reseau, p, "placeplage", "4b", rendue, incorrecte);
    cas("Formats d'étiquettes", p, "taillepolice", "4b", rendue, incorrecte);
    cas("Formats d'étiquettes", p, "libformat", long300, garde, trop);
    cas("Formats d'étiquettes", p, "nomformat", long300, garde, trop);
    // The qualifiable athletes.
    const QString qualifiables("Qualifiables");
    cas(qualifiables, p, "sexe", "X", rendue, sexe);
    cas(qualifiables, p, "categorie", "", rendue, categorie);
    cas(qualifiables, p, "anneenaissance", "4b", rendue, naissance);
    cas(qualifiables, p, "nationalite", "X", rendue, nationalite);
    cas(qualifiables, p, "nodept", "X", rendue, dept);
    cas(qualifiables, p, "noligue", "X", rendue, ligue);
    cas(qualifiables, p, "nomcourse", "", rendue, course);
    cas(qualifiables, p, "performance", "1e3", garde, perf);
    cas(qualifiables, p, "performance", "99999999999", rendue, depassement);
    cas(qualifiables, p, "performance", long300, rendue, trop);
    cas(qualifiables, p, "place", "4b", rendue, incorrecte);
    for (const char *champ : {"codeappel", "criterevalid", "lieucompetition", "noclub", "nolicence", "nomcompetition",
                              "nom", "prenom", "qualif"})
        cas(qualifiables, p, champ, long300, rendue, trop);
    return l;
}

// --- Every way out of a cell being typed ---------------------------------------------

// Another node of the tree clicked, its page shown in place of the grid's.
constexpr int kNoeudArbre = 100;

// A cell typed and left: what its rule makes of the value, the box it tells
// (empty for none), whether a refusal keeps the text typed.
enum class Issue { Gardee, Rendue, Prise };

} // namespace

class TestTypedCells : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyGridShowingAthletesIsSwept();
    void hostileValuesTypedIntoTheAthletesCells_data();
    void hostileValuesTypedIntoTheAthletesCells();
    void zeroTypedIntoATimeCell_data();
    void zeroTypedIntoATimeCell();
    void clickAwayFromARefusedTime_data();
    void clickAwayFromARefusedTime();
    void everyGridIsListed();
    void everyGridIsSwept();
    void everyTypedListIsKnown();
    void hostileValuesTypedIntoEveryCell_data();
    void hostileValuesTypedIntoEveryCell();
    void refusedValueThenAKey_data();
    void refusedValueThenAKey();
    void everyWayOutOfATypedCell_data();
    void everyWayOutOfATypedCell();
    void teamTypedWhileTheListShows_data();
    void teamTypedWhileTheListShows();
    void typingHelpListInEveryGrid_data();
    void typingHelpListInEveryGrid();
    void emptiedCellThenEachWayOut_data();
    void emptiedCellThenEachWayOut();
    void init();
    void cleanupTestCase();

private:
    // The sweep's program, made by the first test that needs it.
    Banc &banc();
    std::unique_ptr<Banc> m_banc;
};

// Every node of both kinds of competition opened: the grids bound with the
// athlete's cells are those the sweep below types into, so that a grid
// declared later with such cells fails here until the sweep takes it.
void TestTypedCells::everyGridShowingAthletesIsSwept()
{
    QSet<QString> vues;
    for (const Sorte sorte : {Sorte::Individuel, Sorte::Ekiden}) {
        Programme p(sorte);
        QVERIFY(p.course);
        QTreeWidget *arbre = p.fenetre().tree();
        arbre->expandAll();
        QList<QTreeWidgetItem *> noeuds;
        for (QTreeWidgetItemIterator it(arbre); *it; ++it)
            noeuds << *it;
        for (QTreeWidgetItem *noeud : noeuds) {
            p.cliquer(noeud);
            competition::DataControls &donnees = p.ws().state().donnees();
            for (int g = 0; g <= static_cast<int>(Grille::Editeur); ++g)
                if (const grid::GridModel *m = donnees.model(static_cast<Grille>(g)); m && celluleAthlete(*m))
                    vues << nomGrille(sorte, static_cast<Grille>(g));
        }
    }
    QSet<QString> balayees;
    for (const auto &[sorte, grille] : grillesBalayees())
        balayees << nomGrille(sorte, grille);
    QCOMPARE(vues, balayees);
}

void TestTypedCells::hostileValuesTypedIntoTheAthletesCells_data()
{
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<Grille>("grille");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");      // the start of the one box shown, empty for none
    QTest::addColumn<QString>("coureur");      // name:sex:birth of bib 11's runner then
    QTest::addColumn<QStringList>("athletes"); // of the competition then
    const QString sexe("Le code sexe est incorrect: M ou F");
    const QString naissance("Date ou année de naissance non valide.");
    const QStringList seul{"DUPONT Jean (445566)"};
    const QString inchange("DUPONT:M:1990");
    for (const auto &[sorte, grille] : grillesBalayees()) {
        const QString g = nomGrille(sorte, grille) + ": ";
        const auto ligne = [&](const QString &cas) -> QTestData & {
            return QTest::newRow(qPrintable(g + cas)) << sorte << grille;
        };
        // What is no sex or no birth is refused and told; the athlete keeps its own.
        ligne("sex X") << "sexe"
                       << "X" << sexe << inchange << seul;
        ligne("sex blank") << "sexe"
                           << " " << sexe << inchange << seul;
        ligne("birth 19x8") << "anneenaissance"
                            << "19x8" << naissance << inchange << seul;
        ligne("birth -1") << "anneenaissance"
                          << "-1" << naissance << inchange << seul;
        // A sex or birth that is one is stored as the rule writes it.
        ligne("sex f") << "sexe"
                       << "f" << QString() << "DUPONT:F:1990" << seul;
        // The runner's own name in small letters or with blanks around it
        // is no change: neither renamed nor replaced.
        ligne("own name, small letters, blank after") << "nom"
                                                      << "dupont " << QString() << inchange << seul;
        ligne("own name, blanks around") << "nom"
                                         << "  Dupont " << QString() << inchange << seul;
        ligne("own first name, blanks around") << "prenom"
                                               << " jean " << QString() << inchange << seul;
        // A first name is stored without its blanks, each word with its capital.
        ligne("first name with blanks") << "prenom"
                                        << " jean-pierre " << QString() << inchange
                                        << QStringList{"DUPONT Jean-Pierre (445566)"};
        // A woman's first name given to a man is asked about where the row
        // is checked before it is written; "Non" keeps the row unwritten.
        // The athletes list writes its rows unchecked.
        if (grille == Grille::Athletes)
            ligne("woman's first name on a man")
                << "prenom"
                << "marie" << QString() << inchange << QStringList{"DUPONT Marie (445566)"};
        else
            ligne("woman's first name on a man, answered No")
                << "prenom"
                << "marie"
                << "Ce prénom est présent dans la table des prénoms féminins" << inchange << seul;
        // Another name over a licensed runner names another runner: the
        // licence keeps its holder's name. The athletes list edits the
        // athlete itself: there the name is the athlete's own, corrected.
        if (grille == Grille::Athletes)
            ligne("another name with blanks")
                << "nom"
                << " durand " << QString() << "DURAND:M:1990" << QStringList{"DURAND Jean (445566)"};
        else
            ligne("another name with blanks")
                << "nom"
                << " durand " << QString() << "DURAND:M:" << QStringList{"DUPONT Jean (445566)", "DURAND  ()"};
    }
}

void TestTypedCells::hostileValuesTypedIntoTheAthletesCells()
{
    QFETCH(Sorte, sorte);
    QFETCH(Grille, grille);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, coureur);
    QFETCH(QStringList, athletes);
    Programme p(sorte);
    QVERIFY(p.course);
    // The grids check first names against the table of women's whether or
    // not the competition ticked its use (the entry form's choice): a new
    // competition leaves it unset.
    QVERIFY(!p.ws().competition()->param().prenomFeminin);
    p.db().exec("INSERT OR IGNORE INTO tPrenomF (prenom) VALUES ('Marie')");
    p.ui.answer(Answer::No);
    grid::ui::GridView *vue = p.ouvrir(grille);
    QVERIFY(vue);
    grid::GridModel &m = *vue->gridModel();
    const int ligne = m.rowOfKey(grille == Grille::Athletes ? QVariant(p.dupont) : m.key(0));
    QVERIFY(ligne >= 0);
    QCOMPARE(m.value(ligne, QStringLiteral("nom")).toString(), QStringLiteral("DUPONT"));
    vue->setCurrentCell(ligne, 0);
    comparerBoites(taperEtQuitter(p, *vue, m.column(field), typed), message);
    QCOMPARE(p.coureur(), coureur);
    QCOMPARE(p.athletes(), athletes);
}

void TestTypedCells::zeroTypedIntoATimeCell_data()
{
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // the one box shown, empty for none
    QTest::addColumn<QString>("stocke");  // "text:number" afterwards, empty for the time the cell had
    const QString format("Format de performance non valide");
    for (auto it = cellulesTemps().cbegin(); it != cellulesTemps().cend(); ++it) {
        // A time of zero, or a text that formats as no time, is no time:
        // the cell is emptied without a word, as the Delete key empties it;
        // stored as a time, it ranked ahead of the winner.
        for (const char *zero : {"0", "00", "000000", "0.4", "99999999"})
            QTest::newRow(qPrintable(it.key() + ": " + zero)) << it.key() << zero << QString() << it->efface;
        // A text that is no time is refused and told; the cell keeps its time.
        for (const char *refuse : {"-5", "4b", "1e3"})
            QTest::newRow(qPrintable(it.key() + ": " + refuse)) << it.key() << refuse << format << QString();
        // A time is taken.
        QTest::newRow(qPrintable(it.key() + ": a time")) << it.key() << "3745" << QString() << "37'45'':3745";
    }
}

void TestTypedCells::zeroTypedIntoATimeCell()
{
    QFETCH(QString, cellule);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stocke);
    const CelluleTemps &c = cellulesTemps()[cellule];
    Programme p(c.sorte);
    QVERIFY(p.course);
    c.preparer(p);
    const QString avant = p.db().scalar(c.stocke).toString();
    QVERIFY(!avant.isEmpty());
    grid::ui::GridView *vue = p.ouvrir(c.grille);
    QVERIFY(vue);
    grid::GridModel &m = *vue->gridModel();
    QCOMPARE(m.rowCount(), 1);
    vue->setCurrentCell(0, 0);
    comparerBoites(taperEtQuitter(p, *vue, m.column(c.field), typed), message);
    QCOMPARE(p.db().scalar(c.stocke).toString(), stocke.isEmpty() ? avant : stocke);
}

void TestTypedCells::clickAwayFromARefusedTime_data()
{
    QTest::addColumn<QString>("cellule");
    for (auto it = cellulesTemps().cbegin(); it != cellulesTemps().cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

// A text that is no time, then a click on another cell of the row: the
// refusal is told once, and the cell keeps its editor with what was typed
// and the focus, never shown as stored while another cell is current;
// Escape gives it back the time it holds.
void TestTypedCells::clickAwayFromARefusedTime()
{
    QFETCH(QString, cellule);
    const CelluleTemps &c = cellulesTemps()[cellule];
    Programme p(c.sorte);
    QVERIFY(p.course);
    c.preparer(p);
    const QString avant = p.db().scalar(c.stocke).toString();
    grid::ui::GridView *vue = p.ouvrir(c.grille);
    QVERIFY(vue);
    grid::GridModel &m = *vue->gridModel();
    QCOMPARE(m.rowCount(), 1);
    const int colonne = m.column(c.field);
    const QString montre = m.value(0, colonne).toString();
    QVERIFY(!montre.isEmpty());
    int ailleurs = 0;
    while (ailleurs == colonne || vue->isColumnHidden(ailleurs))
        ++ailleurs;
    vue->setCurrentCell(0, 0);
    p.ui.messages.clear();
    taperCellule(*vue, colonne, QStringLiteral("9h"), std::nullopt);
    const QModelIndex autre = m.index(0, ailleurs);
    vue->scrollTo(autre);
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(autre).center());
    QCOMPARE(p.ui.messageTexts(), QStringList{"Format de performance non valide\r\n"});
    QVERIFY(vue->isEditing());
    QCOMPARE(vue->cellEditor()->text(), QStringLiteral("9h"));
    QCOMPARE(QApplication::focusWidget(), vue->cellEditor());
    QCOMPARE(vue->currentIndex(), m.index(0, colonne));
    QCOMPARE(p.db().scalar(c.stocke).toString(), avant);
    QTest::keyClick(vue->cellEditor(), Qt::Key_Escape);
    QVERIFY(!vue->isEditing());
    QCOMPARE(m.value(0, colonne).toString(), montre);
}

// Every rule of the cell check that refuses, in every grid of the program,
// on its first row and on the row opened for a new one (the refusals and
// their boxes written from the rules, refusAttendus), then each thing a user
// does next. Refused, the cell stays in edit with the text typed; refused
// and restored, it stays in edit with its value before the edit, selected.
// Either way the focus stays in the cell, the refusal is told once (its
// boxes, none more), and nothing refused is stored. A key typed then goes on
// the text kept, or replaces the value given back. Escape leaves the cell, a
// second Escape the row. Enter, Down, Tab or a click tell a text kept once
// more and stay in the cell; a value given back is no edit: they leave it,
// telling nothing.
void TestTypedCells::refusedValueThenAKey_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("rang");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<bool>("garde");
    QTest::addColumn<QStringList>("boitesAttendues");
    QTest::addColumn<Apres>("apres");
    Banc &b = banc();
    for (const RefusAttendu &r : refusAttendus()) {
        const QString nom = QStringLiteral("%1 / %2 / %3 / « %4 »")
                                .arg(r.surface, r.champ, nomRang(r.rang),
                                     r.tape.size() > 20 ? QStringLiteral("300 caracteres") : r.tape);
        int s = 0;
        while (s < b.surfaces.size() && b.surfaces[s].nom != r.surface)
            ++s;
        GridView *v = s < b.surfaces.size() ? b.surfaces[s].ouvrir() : nullptr;
        const int colonne = v ? v->gridModel()->column(r.champ) : -1;
        if (v)
            v->dropRowChanges();
        b.instantane->restaurer();
        // A case whose grid or cell is gone fails rather than vanishes.
        if (colonne < 0) {
            QTest::newRow(qPrintable(nom + QStringLiteral(" : not found")))
                << -1 << 0 << -1 << QString() << false << QStringList{} << Apres::Echap;
            continue;
        }
        for (auto a = nomsApres().cbegin(); a != nomsApres().cend(); ++a)
            QTest::newRow(qPrintable(nom + QStringLiteral(" / ") + a.value()))
                << s << static_cast<int>(r.rang) << colonne << r.tape << r.garde << r.boites << a.key();
    }
}

void TestTypedCells::refusedValueThenAKey()
{
    QFETCH(int, surface);
    QFETCH(int, rang);
    QFETCH(int, colonne);
    QFETCH(QString, tape);
    QFETCH(bool, garde);
    QFETCH(QStringList, boitesAttendues);
    QFETCH(Apres, apres);
    QVERIFY2(surface >= 0 && colonne >= 0, "the grid or its column is not shown");
    const int boites = static_cast<int>(boitesAttendues.size());
    Banc &b = banc();
    GridView *v = b.surfaces[surface].ouvrir();
    QVERIFY(v);
    const auto remettre = qScopeGuard([&b, v] { b.remettre(*v); });
    grid::GridModel &m = *v->gridModel();
    const int ligne = ligneTapee(*v, static_cast<Rang>(rang));
    QVERIFY2(ligne >= 0, "no row of that kind");
    QVERIFY2(m.flags(m.index(ligne, colonne)) & Qt::ItemIsEditable, "the cell takes no typing");
    const QString typed = tape;
    const QString montre = m.data(m.index(ligne, colonne)).toString();
    const QString ouvert = texteEdite(*v, ligne, colonne);
    const auto compte = [&b] { return static_cast<int>(b.ui.messages.size() + b.ui.errorDialogs.size()); };
    // Down on the last row goes where it goes without a refusal: the page
    // may add a row there (a team entry, a result).
    const bool derniere = ligne == m.rowCount() - 1;
    const auto changements = [&b, &apres, derniere] {
        QStringList t;
        for (const Changement &c : b.instantane->changements())
            if (!(c.ajoutee && apres == Apres::Bas && derniere))
                t << c.table + QLatin1Char('.') + c.champ + QStringLiteral(" : ") + c.avant.toString() +
                         QStringLiteral(" → ") + c.apres.toString() + (c.ajoutee ? QStringLiteral(" (+)") : QString());
        return t;
    };
    // What the new row's opening wrote (the page adds some rows at once).
    const QStringList ouverture = changements();
    const auto rienStocke = [&]() -> QString {
        const QStringList apresCas = changements();
        return apresCas == ouverture ? QString() : apresCas.join(QStringLiteral("; "));
    };
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    QVERIFY(taperValeur(*v, ligne, colonne, typed, apres == Apres::Touche ? QStringLiteral("7") : QString()));
    const QString dit = b.ui.messageTexts().join(QStringLiteral(" | "));
    // Told once, as its rule says, the cell in edit with the focus.
    QCOMPARE(b.ui.messageTexts(), boitesAttendues);
    QVERIFY2(b.ui.errorDialogs.isEmpty(), "an error dialog shown");
    QVERIFY2(v->isEditing(), "the value was taken");
    QVERIFY(m.lastRefusal());
    QCOMPARE(m.lastRefusal()->outcome, garde ? grid::CellOutcome::Refuse : grid::CellOutcome::RefuseRestore);
    QCOMPARE(v->currentIndex(), m.index(ligne, colonne));
    QCOMPARE(QApplication::focusWidget(), v->cellEditor());
    if (apres == Apres::Touche) {
        // The key goes on what was typed, or replaces the value given back.
        QCOMPARE(v->cellEditor()->text(), garde ? typed + QLatin1Char('7') : QStringLiteral("7"));
        QCOMPARE(compte(), boites);
        return;
    }
    QCOMPARE(v->cellEditor()->text(), garde ? typed : ouvert);
    if (!garde)
        QCOMPARE(v->cellEditor()->selectedText(), ouvert);
    QVERIFY2(rienStocke().isEmpty(), qPrintable(rienStocke()));

    switch (apres) {
    case Apres::Touche:
        break;
    case Apres::Echap:
    case Apres::EchapDeux:
        QTest::keyClick(v->cellEditor(), Qt::Key_Escape);
        QVERIFY(!v->isEditing());
        QCOMPARE(m.data(m.index(ligne, colonne)).toString(), montre);
        QCOMPARE(v->currentIndex(), m.index(ligne, colonne));
        QCOMPARE(compte(), boites);
        if (apres == Apres::EchapDeux) {
            QTest::keyClick(v, Qt::Key_Escape);
            QVERIFY(!m.hasPending() || m.isNewRow(m.pendingRow()));
        }
        break;
    case Apres::Entree:
    case Apres::Bas:
    case Apres::Tab: {
        const Qt::Key k = apres == Apres::Entree ? Qt::Key_Return : apres == Apres::Bas ? Qt::Key_Down : Qt::Key_Tab;
        QTest::keyClick(v->cellEditor(), k);
        QCoreApplication::processEvents();
        if (k == Qt::Key_Down && derniere && !garde) {
            // No row below: the key goes where it goes on a cell not refused
            // (a new row, or nowhere), telling nothing.
            QCOMPARE(compte(), boites);
        } else if (garde) {
            // Told once more (on the last row too, where Down has nowhere
            // to go: it sends the cell as Enter does), the text kept.
            QCOMPARE(compte(), 2 * boites);
            QVERIFY(v->isEditing());
            QCOMPARE(v->currentIndex(), m.index(ligne, colonne));
            QCOMPARE(v->cellEditor()->text(), typed);
        } else {
            QVERIFY2(compte() == boites, qPrintable(b.ui.messageTexts().join(" | ")));
            QVERIFY(v->currentIndex() != m.index(ligne, colonne) || !v->isEditing());
        }
        break;
    }
    case Apres::Clic: {
        const int autre = autreCellule(*v, ligne, colonne);
        if (autre < 0)
            QSKIP("a grid of one cell");
        const QModelIndex cible = m.index(ligne, autre);
        v->scrollTo(cible);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cible).center());
        QCoreApplication::processEvents();
        if (garde) {
            QCOMPARE(compte(), 2 * boites);
            QVERIFY(v->isEditing());
            QCOMPARE(v->currentIndex(), m.index(ligne, colonne));
        } else {
            QCOMPARE(compte(), boites);
            QCOMPARE(v->currentIndex(), cible);
        }
        break;
    }
    }
    QVERIFY2(rienStocke().isEmpty(), qPrintable(rienStocke() + " — " + dit));
    // The row left, nothing refused is stored either.
    if (v->isEditing())
        QTest::keyClick(v->cellEditor(), Qt::Key_Escape);
    if (m.hasPending() && !m.isNewRow(m.pendingRow()))
        QVERIFY(v->leaveRow());
    QVERIFY2(rienStocke().isEmpty(), qPrintable(rienStocke() + " — " + dit));
}

// Every grid of the program, on its first row and on its last, a value
// typed into a cell and the cell left each way: a key that goes to another
// row, from any row (on the first or last too, where it goes nowhere), Enter,
// Tab, Shift+Tab, a click on another cell, on another row or on a header.
// A refused value (each kind its rule has: the text kept, or the value
// before the edit given back) is told once, whatever the way, and keeps the
// user in the cell in edit: the text typed, or its old value selected; the
// key typed next with no pause, before the box could be read, is not taken
// and the box says so; nothing is stored. A value taken is told nothing and
// is in its cell before the way acts: in the base as soon as the way left
// the row.
void TestTypedCells::everyWayOutOfATypedCell_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<bool>("derniere"); // the last row, else the first
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<Issue>("issue");
    QTest::addColumn<QString>("attendu"); // the box of a refusal, the text a value taken shows
    QTest::addColumn<int>("voie");
    QTest::addColumn<bool>("avance"); // a key typed next with no pause
    Banc &b = banc();
    for (int s = 0; s < b.surfaces.size(); ++s) {
        const QString &nom = b.surfaces[s].nom;
        struct Cas {
            QString champ, tape;
            Issue issue;
            QString attendu;
        };
        QList<Cas> cas;
        // The first refusal of each kind its rule makes told in a box.
        bool garde = false;
        bool rendue = false;
        for (const RefusAttendu &r : refusAttendus()) {
            if (r.surface != nom || r.rang != Rang::Premiere || r.boites.size() != 1 || (r.garde ? garde : rendue))
                continue;
            (r.garde ? garde : rendue) = true;
            cas.append({r.champ, r.tape, r.garde ? Issue::Gardee : Issue::Rendue, r.boites.first()});
        }
        for (const ValeurPrise &p : valeursPrises())
            if (p.surface == nom)
                cas.append({p.champ, p.tape, Issue::Prise, p.montre});
        GridView *v = b.surfaces[s].ouvrir();
        const int lignes = v ? v->gridModel()->rowCount() : 0;
        // A grid that takes no typing (the entries under the entry form)
        // has no cell to leave.
        bool saisie = false;
        for (int c = 0; v && c < v->gridModel()->columnCount(); ++c)
            saisie = saisie || (!v->isColumnHidden(c) &&
                                (v->gridModel()->flags(v->gridModel()->index(0, c)) & Qt::ItemIsEditable));
        if (v && lignes > 0 && !saisie)
            continue;
        // A grid that is not driven fails rather than vanishes.
        const bool prise = std::any_of(cas.begin(), cas.end(), [](const Cas &c) { return c.issue == Issue::Prise; });
        if (lignes < 2 || !(garde || rendue) || !prise) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1 : not driven (%2 rows, %3 cases)").arg(nom).arg(lignes).arg(cas.size())))
                << s << false << -1 << QString() << Issue::Prise << QString() << 0;
        }
        if (v)
            for (const Cas &c : cas)
                for (const bool derniere : {false, true})
                    for (const VoieSortie &voie : voiesSortie())
                        for (const bool avance : {false, true}) {
                            // What follows a value taken goes where it goes.
                            if (avance && c.issue == Issue::Prise)
                                continue;
                            QTest::newRow(
                                qPrintable(QStringLiteral("%1 / %2 / %3 / « %4 » / %5%6")
                                               .arg(nom, c.champ,
                                                    derniere ? QStringLiteral("last row") : QStringLiteral("first row"),
                                                    c.tape.size() > 20 ? QStringLiteral("300 caracteres") : c.tape,
                                                    QString::fromLatin1(voie.nom),
                                                    avance ? QStringLiteral(", a key typed on") : QString())))
                                << s << derniere << v->gridModel()->column(c.champ) << c.tape << c.issue << c.attendu
                                << static_cast<int>(voie.voie) << avance;
                        }
        if (v)
            v->dropRowChanges();
        b.instantane->restaurer();
    }
}

void TestTypedCells::everyWayOutOfATypedCell()
{
    QFETCH(int, surface);
    QFETCH(bool, derniere);
    QFETCH(int, colonne);
    QFETCH(QString, tape);
    QFETCH(Issue, issue);
    QFETCH(QString, attendu);
    QFETCH(int, voie);
    QFETCH(bool, avance);
    QVERIFY2(colonne >= 0, "not driven");
    Banc &b = banc();
    GridView *v = b.montrerDeNouveau(surface);
    QVERIFY(v);
    QPointer<GridView> vue(v);
    const auto remettre = qScopeGuard([&b, &vue] { b.laisser(vue); });
    grid::GridModel &m = *v->gridModel();
    QVERIFY(m.rowCount() >= 2);
    const int ligne = derniere ? m.rowCount() - 1 : 0;
    QVERIFY2(m.flags(m.index(ligne, colonne)) & Qt::ItemIsEditable, "the cell takes no typing");
    QVariant cle = m.key(ligne);
    QSet<QString> cles;
    for (int r = 0; r < m.rowCount(); ++r)
        cles.insert(m.key(r).toString());
    const QString ouvert = texteEdite(*v, ligne, colonne);
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    QApplication::setActiveWindow(v->window());
    v->setFocus();
    v->setCurrentCell(ligne, colonne);
    v->editCurrent();
    QLineEdit *e = v->cellEditor();
    QVERIFY(e);
    e->selectAll();
    if (tape.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        taperTexte(e, tape);
    const bool refus = issue != Issue::Prise;
    sortirDeLaCellule(*v, ligne, colonne, static_cast<Voie>(voie), avance);
    // A row not in the base yet (a podium to make) is known by the key it
    // was written under.
    for (int r = 0; cle.isNull() && r < m.rowCount(); ++r)
        if (!m.key(r).isNull() && !cles.contains(m.key(r).toString()))
            cle = m.key(r);
    QVERIFY(vue);
    const auto changements = [&b] {
        QStringList t;
        for (const Changement &c : b.instantane->changements())
            t << c.table + QLatin1Char('.') + c.champ + QStringLiteral(" : ") + c.avant.toString() +
                     QStringLiteral(" → ") + c.apres.toString();
        return t.join(QStringLiteral("; "));
    };
    if (refus) {
        // Told once, with what became of the key typed after it.
        const QString note = !avance ? QString()
                             : m.columnDef(colonne).field == QLatin1String("dossard")
                                 ? QStringLiteral("Ce qui a été saisi après ce dossard n'a pas été pris en compte.")
                                 : QStringLiteral("Ce qui a été saisi ensuite n'a pas été pris en compte.");
        QCOMPARE(b.ui.messageTexts(), QStringList{attendu + note});
        QVERIFY2(b.ui.errorDialogs.isEmpty(), "an error dialog shown");
        QVERIFY2(v->isEditing(), "the cell was left");
        QCOMPARE(v->currentIndex(), m.index(ligne, colonne));
        QCOMPARE(QApplication::focusWidget(), v->cellEditor());
        if (issue == Issue::Gardee) {
            QCOMPARE(v->cellEditor()->text(), tape);
        } else {
            QCOMPARE(v->cellEditor()->text(), ouvert);
            QCOMPARE(v->cellEditor()->selectedText(), ouvert);
        }
        QVERIFY2(b.instantane->changements().isEmpty(), qPrintable(changements()));
        return;
    }
    QVERIFY2(b.ui.messages.isEmpty() && b.ui.errorDialogs.isEmpty(),
             qPrintable(b.ui.messageTexts().join(QStringLiteral(" | "))));
    const int ici = cle.isNull() ? (m.hasPending() ? m.pendingRow() : -1) : m.rowOfKey(cle);
    QVERIFY(ici >= 0);
    QCOMPARE(m.data(m.index(ici, colonne)).toString(), attendu);
    // Gone to another row, the row typed is in the base.
    if (v->currentRow() != ici)
        QVERIFY2(!m.hasPending() || m.pendingRow() != ici, "the row left unwritten");
    if (v->isEditing())
        v->cancelEdit();
    if (m.hasPending() && m.pendingRow() == ici) {
        QVERIFY(v->leaveRow());
        if (cle.isNull())
            cle = m.key(ici);
    }
    const int lue = m.reload(cle);
    QVERIFY(lue >= 0);
    QCOMPARE(m.data(m.index(lue, colonne)).toString(), attendu);
    QVERIFY2(b.ui.messages.isEmpty(), qPrintable(b.ui.messageTexts().join(QStringLiteral(" | "))));
}

// A team name typed on the entry list while its typing-help list shows (F3
// opened it on what was typed), the cell then left any way but into the
// list: the name is no team to look up or make, the pick sets the team; the
// row's changes typed since its cell opened are dropped, the entry keeps its
// team.
void TestTypedCells::teamTypedWhileTheListShows_data()
{
    QTest::addColumn<int>("voie");
    QTest::addColumn<bool>("parLaListe"); // Down into the list first, then the way from there
    for (const VoieSortie &v : voiesSortie()) {
        // Down goes into the list.
        if (v.voie != Voie::Bas)
            QTest::newRow(v.nom) << static_cast<int>(v.voie) << false;
        // The list's own keys move in it; Shift+Tab goes back into the cell.
        if (v.voie == Voie::Tab || v.voie == Voie::ClicCellule || v.voie == Voie::ClicLigne ||
            v.voie == Voie::ClicEntete)
            QTest::newRow(qPrintable(QStringLiteral("into the list, then ") + QString::fromLatin1(v.nom)))
                << static_cast<int>(v.voie) << true;
    }
    QTest::newRow("another node of the tree") << kNoeudArbre << false;
    QTest::newRow("into the list, then another node of the tree") << kNoeudArbre << true;
}

void TestTypedCells::teamTypedWhileTheListShows()
{
    QFETCH(int, voie);
    QFETCH(bool, parLaListe);
    Banc &b = banc();
    b.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Zorro Club')", {b.cross});
    int s = 0;
    while (s < b.surfaces.size() && b.surfaces[s].nom != QLatin1String("Cross : Engagements (liste)"))
        ++s;
    QVERIFY(s < b.surfaces.size());
    GridView *v = b.surfaces[s].ouvrir();
    QVERIFY(v);
    QPointer<GridView> vue(v);
    const auto remettre = qScopeGuard([&b, &vue] {
        if (vue)
            b.remettre(*vue);
        b.instantane->restaurer();
    });
    grid::GridModel &m = *v->gridModel();
    const int colonne = m.column(QStringLiteral("nomequipe"));
    const QVariant cle = m.key(0);
    const QString equipe = m.data(m.index(0, colonne)).toString();
    const int commentaire = m.column(QStringLiteral("commentaire"));
    const QString equipes = b.scalar("SELECT group_concat(noequipe) FROM tEngagement_Individuel").toString();
    QApplication::setActiveWindow(v->window());
    v->setFocus();
    // A comment typed on the row first: written as the team's cell opens,
    // it stays.
    v->setCurrentCell(0, commentaire);
    taperCellule(*v, commentaire, QStringLiteral("Vu"), Qt::Key_Tab);
    v->setCurrentCell(0, colonne);
    v->editCurrent();
    QVERIFY(v->cellEditor());
    v->cellEditor()->selectAll();
    taperTexte(v->cellEditor(), QStringLiteral("Zor"));
    QTest::keyClick(v->cellEditor(), Qt::Key_F3);
    QTRY_VERIFY(v->isHelpShown());
    grid::ui::TypingHelpList *liste = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *l = qobject_cast<grid::ui::TypingHelpList *>(w); l && v->isHelpList(l))
            liste = l;
    QVERIFY(liste);
    QVERIFY(liste->itemText(0).startsWith(QStringLiteral("Zorro Club")));
    if (parLaListe) {
        QTest::keyClick(v->cellEditor(), Qt::Key_Down);
        QVERIFY(liste->hasFocus());
    }
    if (voie == kNoeudArbre)
        b.cliquer(b.compet()->keyOf(b.compet()->tree()->topLevelItem(0)));
    else
        sortirDeLaCellule(*v, 0, colonne, static_cast<Voie>(voie), false);
    QVERIFY(vue);
    if (v->isVisible() && v->isEditing())
        QTest::keyClick(v->cellEditor(), Qt::Key_Escape);
    if (v->isVisible() && m.hasPending())
        v->leaveRow();
    v = b.surfaces[s].ouvrir();
    QVERIFY(v && v->gridModel() == &m);
    QCOMPARE(b.scalar("SELECT count(*) FROM tEquipe WHERE nomequipe LIKE 'zor'").toInt(), 0);
    QCOMPARE(b.scalar("SELECT group_concat(noequipe) FROM tEngagement_Individuel").toString(), equipes);
    const int lue = m.reload(cle);
    QVERIFY(lue >= 0);
    QCOMPARE(m.data(m.index(lue, colonne)).toString(), equipe);
    QCOMPARE(m.data(m.index(lue, commentaire)).toString(), QStringLiteral("Vu"));
    QVERIFY2(b.ui.messages.isEmpty(), qPrintable(b.ui.messageTexts().join(QStringLiteral(" | "))));
}

void TestTypedCells::typingHelpListInEveryGrid_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("choisir"); // a line picked (Down, Enter), else the list left (Down, Escape)
    Banc &b = banc();
    for (int s = 0; s < b.surfaces.size(); ++s) {
        GridView *v = b.surfaces[s].ouvrir();
        if (!v)
            continue;
        const grid::GridModel &m = *v->gridModel();
        for (int c = 0; c < m.columnCount(); ++c) {
            if (v->isColumnHidden(c) || !(m.flags(m.index(0, c)) & Qt::ItemIsEditable) ||
                m.columnDef(c).help == grid::HelpKind::None || !b.surfaces[s].balayee(m.columnDef(c).field))
                continue;
            for (const bool choisir : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1 / %2 / %3")
                                             .arg(b.surfaces[s].nom, m.columnDef(c).field,
                                                  choisir ? QStringLiteral("picked") : QStringLiteral("left"))))
                    << s << c << choisir;
        }
        b.instantane->restaurer();
    }
}

// The typing-help list of every cell that has one, in every grid of the
// program, opened by the cell's button over the first row, the cell's own
// text typed again (what the name lists start from): it shows lines, and
// Down goes into it. A line clicked goes into the cell (a nationality as its
// code, a name or a team fills the row), is never refused, and the row is
// written without a word. Escape in the list drops what was typed in the
// row, the list hidden and the grid given the focus: nothing is stored.
void TestTypedCells::typingHelpListInEveryGrid()
{
    QFETCH(int, surface);
    QFETCH(int, colonne);
    QFETCH(bool, choisir);
    Banc &b = banc();
    GridView *v = b.surfaces[surface].ouvrir();
    QVERIFY(v);
    const auto remettre = qScopeGuard([&b, v] { b.remettre(*v); });
    grid::GridModel &m = *v->gridModel();
    const grid::Column def = m.columnDef(colonne);
    QApplication::setActiveWindow(v->window());
    v->setFocus();
    v->setCurrentCell(0, colonne);
    const QString montre = m.data(m.index(0, colonne)).toString();
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    v->editCurrent();
    QLineEdit *e = v->cellEditor();
    QVERIFY(e);
    // The name lists start from what the cell holds: its first letters.
    // (the licensees', from the whole name).
    if (grid::usesTypedText(def.help)) {
        e->selectAll();
        taperTexte(e, def.help == grid::HelpKind::Licensees ? montre : montre.left(3));
    }
    QAction *bouton = e->findChild<QAction *>(QStringLiteral("boutonListe"));
    QVERIFY2(bouton, "no button in a cell with a list");
    bouton->trigger();
    // The qualifiables window's reference lists have nothing to show where
    // the fixture's reference tables hold no licensee of that name or no
    // club of that number: the list stays hidden.
    if ((def.help == grid::HelpKind::Licensees &&
         b.scalar("SELECT count(*) FROM tLicencie WHERE nom = ?", {montre}).toInt() == 0) ||
        (def.help == grid::HelpKind::Clubs &&
         b.scalar("SELECT count(*) FROM tClub WHERE noclub LIKE ?", {montre.left(3) + "%"}).toInt() == 0)) {
        QCoreApplication::processEvents();
        QVERIFY(!v->isHelpShown());
        return;
    }
    // A long list is read with the window's events let through.
    QTRY_VERIFY(v->isHelpShown());
    // The list that serves this grid (each window has its own).
    grid::ui::TypingHelpList *liste = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *l = qobject_cast<grid::ui::TypingHelpList *>(w); l && v->isHelpList(l))
            liste = l;
    QVERIFY(liste);
    QVERIFY2(liste->count() > 0, qPrintable("an empty list for « " + montre.left(3) + " »"));
    if (!choisir) {
        QTest::keyClick(v->cellEditor() ? static_cast<QWidget *>(v->cellEditor()) : v, Qt::Key_Down);
        QVERIFY(liste->hasFocus());
        QCOMPARE(liste->currentRow(), 0);
        QTest::keyClick(liste, Qt::Key_Escape);
        QVERIFY(!liste->isVisible());
        QVERIFY(!v->isEditing());
        QVERIFY(!m.hasPending() || m.isNewRow(m.pendingRow()));
        QCOMPARE(m.data(m.index(0, colonne)).toString(), montre);
        QVERIFY(b.instantane->changements().isEmpty());
        QVERIFY2(b.ui.messages.isEmpty(), qPrintable(b.ui.messageTexts().join(" | ")));
        return;
    }
    // A click on the line, the cell still being typed into, picks it (as in
    // a drop-down list; Enter in the list is the same pick).
    const QString ligne = liste->itemText(0);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(liste->model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    QVERIFY(!liste->isVisible());
    // A name picked fills the row from the athlete, licensee or team it
    // names, which has its own refusals (an athlete already in the race).
    if (def.help == grid::HelpKind::Athletes || def.help == grid::HelpKind::Teams ||
        def.help == grid::HelpKind::Licensees)
        return;
    QVERIFY2(b.ui.messages.isEmpty() && b.ui.errorDialogs.isEmpty(),
             qPrintable("« " + ligne + " » : " + b.ui.messageTexts().join(" | ")));
    QVERIFY2(!v->isEditing(), qPrintable("« " + ligne + " » refused"));
    if (v->gridModel() == &m && m.rowCount() > 0) {
        // The line's value in the cell (a nationality's code); a list whose
        // lines name their value ("69 - Rhône") gives the code at its head.
        const QString dans = m.data(m.index(0, colonne)).toString();
        QVERIFY2(ligne.isEmpty() ? dans.isEmpty() : !dans.isEmpty() && ligne.startsWith(dans, Qt::CaseInsensitive),
                 qPrintable("« " + ligne + " » gave « " + dans + " »"));
    }
    if (v->gridModel() == &m && m.hasPending())
        QVERIFY2(v->leaveRow(), qPrintable("« " + ligne + " » : " + b.ui.messageTexts().join(" | ")));
    QVERIFY2(b.ui.messages.isEmpty(), qPrintable("« " + ligne + " » : " + b.ui.messageTexts().join(" | ")));
}

// --- A cell emptied, then each way out ------------------------------------------

namespace
{

// What empties the cell: blanks alone typed over its text, its text erased
// (nothing typed), or the Delete key.
enum class Vide { Blancs, Rien, Suppr };
// How the cell (and the row) is then left.
enum class Sortie { Entree, Bas, Tab, ClicAutreLigne, QuitterPage };
// The rows typed into: a row that stands (a placed finisher, a podium), a
// row without podium, the row Ctrl+N opens, the new line Down opens under
// the last row.
enum class LigneVidee { Placee, SansPodium, Ouverte, Nouvelle };

const QStringList kNomsVide{"blanks", "nothing", "Delete"};
const QStringList kNomsSortie{"Enter", "Down", "Tab", "a click on another row", "the page left"};
const QStringList kNomsLigneVidee{"a placed row", "a row without podium", "the row Ctrl+N opens",
                                  "the new line under the last"};

// The row of that kind, made current; -1 when the grid has none.
int ligneVidee(GridView &v, LigneVidee ligne)
{
    grid::GridModel &m = *v.gridModel();
    switch (ligne) {
    case LigneVidee::Placee:
        return ligneTapee(v, Rang::Premiere);
    case LigneVidee::SansPodium: {
        const int podium = m.column(QStringLiteral("nopodium"));
        if (podium < 0 || m.column(QStringLiteral("placepodium")) < 0)
            return -1;
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.value(r, podium).isNull()) {
                v.setCurrentCell(r, 0);
                return r;
            }
        return -1;
    }
    case LigneVidee::Ouverte:
        return ligneTapee(v, Rang::Ouverte);
    case LigneVidee::Nouvelle: {
        const int avant = m.rowCount();
        if (avant == 0)
            return -1;
        QApplication::setActiveWindow(v.window());
        v.setFocus();
        v.setCurrentCell(avant - 1, 0);
        QTest::keyClick(&v, Qt::Key_Down);
        QCoreApplication::processEvents();
        if (m.pendingRow() >= 0 && m.isNewRow(m.pendingRow()))
            return m.pendingRow();
        return m.rowCount() > avant ? v.currentRow() : -1;
    }
    }
    return -1;
}

// Rows added to or removed from a table, "table +rowid" or "table -rowid".
QStringList lignesAjouteesOtees(Instantane &instantane)
{
    QStringList out;
    for (const Changement &c : instantane.changements())
        if (c.ajoutee || c.otee)
            out << QStringLiteral("%1 %2%3").arg(c.table, c.ajoutee ? "+" : "-").arg(c.ligne);
    out.sort();
    return out;
}

} // namespace

// Every cell a user can type into, on every row kind of every grid: emptied
// by blanks alone, by its text erased or by Delete, then left by each way
// out (Enter, Down, Tab, a click on another row, the page left). An empty
// cell asks for no row: no result, entry, podium, team or athlete is made
// or deleted (blanks alone do what Delete does: a podium made of them on a
// row without one, an entry offered for a team nobody named; a place
// emptied deleted the race's podiums). Down on the last row asks for a new
// line where the grid adds one. Each cell is emptied the three ways, the way
// out turning with them, so that each row kind meets every pair.
void TestTypedCells::emptiedCellThenEachWayOut_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("vide");
    QTest::addColumn<int>("sortie");
    Banc &b = banc();
    for (int s = 0; s < b.surfaces.size(); ++s) {
        for (const LigneVidee ligne :
             {LigneVidee::Placee, LigneVidee::SansPodium, LigneVidee::Ouverte, LigneVidee::Nouvelle}) {
            GridView *v = b.surfaces[s].ouvrir();
            const int r = v ? ligneVidee(*v, ligne) : -1;
            QList<int> colonnes;
            if (r >= 0) {
                const grid::GridModel &m = *v->gridModel();
                for (int c = 0; c < m.columnCount(); ++c)
                    if (!v->isColumnHidden(c) && (m.flags(m.index(r, c)) & Qt::ItemIsEditable) &&
                        b.surfaces[s].balayee(m.columnDef(c).field))
                        colonnes << c;
            }
            if (v)
                v->dropRowChanges();
            b.instantane->restaurer();
            for (const int c : colonnes)
                for (int vide = 0; vide < kNomsVide.size(); ++vide)
                    for (int sortie = 0; sortie < kNomsSortie.size(); ++sortie)
                        QTest::newRow(qPrintable(QStringLiteral("%1 / %2 / %3 / %4 / %5")
                                                     .arg(b.surfaces[s].nom, kNomsLigneVidee[int(ligne)],
                                                          v->gridModel()->columnDef(c).field, kNomsVide[vide],
                                                          kNomsSortie[sortie])))
                            << s << int(ligne) << c << vide << sortie;
        }
    }
}

void TestTypedCells::emptiedCellThenEachWayOut()
{
    QFETCH(int, surface);
    QFETCH(int, ligne);
    QFETCH(int, colonne);
    QFETCH(int, vide);
    QFETCH(int, sortie);
    Banc &b = banc();
    GridView *v = b.montrerDeNouveau(surface);
    QVERIFY(v);
    QPointer<GridView> vue(v);
    const auto remettre = qScopeGuard([&b, &vue] { b.laisser(vue); });
    grid::GridModel &m = *v->gridModel();
    const int r = ligneVidee(*v, static_cast<LigneVidee>(ligne));
    QVERIFY(r >= 0);
    // What opening the row made (Ctrl+N writes some rows at once).
    const QStringList ouverture = lignesAjouteesOtees(*b.instantane);
    const bool derniere = r == m.rowCount() - 1;
    const QString base = m.declaration().base.table;
    const QString champ = m.columnDef(colonne).field;
    const bool temps = base == QLatin1String("tResultat") && !m.value(r, colonne).isNull() &&
                       (champ == QLatin1String("performance") || champ == QLatin1String("performanceind") ||
                        champ == QLatin1String("tpsreelformate"));
    const grid::Column def = m.columnDef(colonne);
    const QVariant cle = m.key(r);
    const QString montre = m.data(m.index(r, colonne)).toString();
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    QApplication::setActiveWindow(v->window());
    v->setFocus();
    v->setCurrentCell(r, colonne);
    QWidget *cible = v;
    if (static_cast<Vide>(vide) == Vide::Suppr) {
        QTest::keyClick(v, Qt::Key_Delete);
    } else {
        v->editCurrent();
        if (QLineEdit *e = v->cellEditor()) {
            e->selectAll();
            if (static_cast<Vide>(vide) == Vide::Blancs)
                QTest::keyClicks(e, QStringLiteral(" "));
            else
                QTest::keyClick(e, Qt::Key_Backspace);
            cible = e;
        } else if (static_cast<Vide>(vide) == Vide::Blancs) {
            QTest::keyClick(v, Qt::Key_Space);
        }
    }
    switch (static_cast<Sortie>(sortie)) {
    case Sortie::Entree:
        QTest::keyClick(cible, Qt::Key_Return);
        break;
    case Sortie::Bas:
        QTest::keyClick(cible, Qt::Key_Down);
        break;
    case Sortie::Tab:
        QTest::keyClick(cible, Qt::Key_Tab);
        break;
    case Sortie::ClicAutreLigne: {
        const int autre = r == 0 ? 1 : 0;
        if (autre < m.rowCount()) {
            const QModelIndex i = m.index(autre, colonne);
            v->scrollTo(i);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        }
        break;
    }
    case Sortie::QuitterPage:
        if (b.compet() && b.compet()->isAncestorOf(v)) {
            // Another node of the tree: its page replaces this one.
            QTreeWidget *arbre = b.compet()->tree();
            QTreeWidgetItem *autre = arbre->topLevelItem(0);
            if (autre == arbre->currentItem() && autre->childCount() > 0)
                autre = autre->child(0);
            QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(autre).center());
        } else {
            // The grid's own window closed (a window of the main one: its
            // frame, never the program).
            QWidget *fenetre = v->window();
            for (QWidget *w = v; w; w = w->parentWidget())
                if (auto *cadre = qobject_cast<QMdiSubWindow *>(w)) {
                    fenetre = cadre;
                    break;
                }
            fenetre->close();
        }
        break;
    }
    QCoreApplication::processEvents();
    // What the way out told, before the row is left again below.
    const QList<MessageBox> dites = b.ui.messages;
    const qsizetype erreurs = b.ui.errorDialogs.size();
    // The row left for good, where the way out left only the cell.
    if (vue && vue->isVisible()) {
        if (vue->isEditing())
            QTest::keyClick(vue->cellEditor(), Qt::Key_Escape);
        if (vue->gridModel()->hasPending() && !vue->leaveRow())
            vue->dropRowChanges();
        QCoreApplication::processEvents();
    }
    QStringList apres = lignesAjouteesOtees(*b.instantane);
    // A time emptied is no longer the one a record was claimed for: the
    // result's candidates go with it.
    if (temps)
        apres.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("tRecordAthlete -")); });
    // Team points emptied rank the race's teams again: the team podiums
    // followed the former ranking.
    if (champ == QLatin1String("placecumul") && !montre.isEmpty())
        apres.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("tPodium -")); });
    // Down on the last row asks for the grid's next line.
    if (static_cast<Sortie>(sortie) == Sortie::Bas && derniere)
        apres.removeIf([&](const QString &l) {
            return l.startsWith(base + QStringLiteral(" +"), Qt::CaseInsensitive) && !ouverture.contains(l);
        });
    QVERIFY2(apres == ouverture,
             qPrintable(QStringLiteral("%1 → %2 ; %3")
                            .arg(ouverture.join(", "), apres.join(", "), b.ui.messageTexts().join(" | ").left(200))));
    // Nothing is asked: an empty cell is no value to question. A cell or a
    // row its rule keeps from being emptied says so once as it is left.
    const QString dit = b.ui.messageTexts().join(QStringLiteral(" | "));
    QVERIFY2(dites.size() + erreurs <= 1, qPrintable(dit));
    for (const MessageBox &boite : b.ui.messages)
        QVERIFY2(boite.buttons == Buttons::Ok, qPrintable("asked: " + boite.text));
    // What is stored reads whole (no blank stored for an empty cell), and the
    // cell holds nothing, or what it held when its rule keeps it.
    const QString illisible = b.valeursIllisibles(def);
    QVERIFY2(illisible.isEmpty(), qPrintable(illisible + " — " + dit));
    if (vue && !cle.isNull()) {
        grid::GridModel &lu = *vue->gridModel();
        const int ici = lu.reload(cle);
        // (The qualifiables' validity code is worked out again as the row
        // is written.)
        if (ici >= 0 && champ != QLatin1String("criterevalid")) {
            const QString stocke = lu.data(lu.index(ici, colonne)).toString();
            QVERIFY2(stocke.isEmpty() || stocke == montre,
                     qPrintable(QStringLiteral("« %1 » stored for « %2 » — %3").arg(stocke, montre, dit)));
        }
    }
}

Banc &TestTypedCells::banc()
{
    if (!m_banc) {
        m_banc = std::make_unique<Banc>();
        m_banc->preparer();
    }
    return *m_banc;
}

void TestTypedCells::cleanupTestCase()
{
    m_banc.reset();
}

void TestTypedCells::init()
{
    // An error that leaves a handler is told by the program's application
    // object: here it fails the row that let it out.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Erreur non traitée")));
}

// Every column table the program declares (each registers itself, however
// its declaration is written) is in the program's list of its grids, and the
// list holds no other.
void TestTypedCells::everyGridIsListed()
{
    QStringList manquantes;
    int declarees = 0;
    bool essaiVu = false;
    for (const grid::TableDeclaree &t : grid::tablesDeclarees()) {
        // This file's own table, declared indented: registered as any.
        if (t.colonnes == std::type_index(typeid(ColEssai))) {
            essaiVu = true;
            continue;
        }
        ++declarees;
        if (shell::proprietaireGrille(t.colonnes).isEmpty())
            manquantes << typeName(t.colonnes);
    }
    QVERIFY2(essaiVu, "a column table declared indented is not registered");
    QVERIFY2(manquantes.isEmpty(), qPrintable("not listed: " + manquantes.join(", ")));
    QCOMPARE(declarees, shell::grillesProgramme().size());
}

// Every grid of the program's list was reached by the sweep.
void TestTypedCells::everyGridIsSwept()
{
    QStringList nonAtteintes;
    for (const shell::GrilleProgramme &g : shell::grillesProgramme()) {
        const bool atteinte = std::any_of(banc().surfaces.begin(), banc().surfaces.end(),
                                          [&](const Surface &s) { return s.colonnes == g.colonnes; });
        if (!atteinte)
            nonAtteintes << g.proprietaire;
    }
    QVERIFY2(nonAtteintes.isEmpty(), qPrintable("not driven: " + nonAtteintes.join(", ")));
}

// Every source of the program that lets a list's cells be typed into (an
// item made editable, a view's edit keys) is one whose lists a sweep drives:
// the grids, through the program's list of its grids (this file); the
// chronometer's list, a plain table (tst_chrono, cellLeftEachWay); the print
// dialog's placing-table points (tst_typedboxes). A list made editable
// elsewhere fails here until a sweep drives it.
void TestTypedCells::everyTypedListIsKnown()
{
    const QString sources = qEnvironmentVariable("QP_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY(QDir(sources).exists());
    const QRegularExpression saisie(
        QStringLiteral("ItemIsEditable|setEditTriggers\\((?!QAbstractItemView::NoEditTriggers\\))|"
                       "openPersistentEditor|editItem\\("));
    const QSet<QString> connues{QStringLiteral("grid/GridModel.cpp"), QStringLiteral("grid/ui/GridView.cpp"),
                                QStringLiteral("timing/ui/ChronoModel.cpp"),
                                QStringLiteral("timing/ui/ChronoWindow.cpp"),
                                QStringLiteral("printing/ui/DialogueImpression.cpp")};
    QStringList inconnues;
    QDirIterator it(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString relatif = QDir(sources).relativeFilePath(chemin);
        if (saisie.match(QString::fromUtf8(f.readAll())).hasMatch() && !connues.contains(relatif))
            inconnues << relatif;
    }
    inconnues.sort();
    QVERIFY2(inconnues.isEmpty(), qPrintable("lists typed into that no sweep drives: " + inconnues.join(", ")));
}

void TestTypedCells::hostileValuesTypedIntoEveryCell_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<int>("rang");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("valeur");
    Banc &b = banc();
    const QList<ValeurHostile> vs = valeursHostiles();
    for (int s = 0; s < b.surfaces.size(); ++s) {
        if (!b.surfaces[s].ouvrir()) {
            QTest::newRow(qPrintable(b.surfaces[s].nom + " : not driven")) << s << 0 << -1 << -1;
            continue;
        }
        for (const Rang rang : {Rang::Premiere, Rang::Milieu, Rang::Ouverte}) {
            GridView *v = b.surfaces[s].ouvrir();
            const int ligne = v ? ligneDuRang(*v, rang) : -1;
            if (ligne >= 0) {
                const grid::GridModel &m = *v->gridModel();
                for (int c = 0; c < m.columnCount(); ++c) {
                    if (v->isColumnHidden(c) || !(m.flags(m.index(ligne, c)) & Qt::ItemIsEditable) ||
                        !b.surfaces[s].balayee(m.columnDef(c).field))
                        continue;
                    for (int i = 0; i < vs.size(); ++i)
                        QTest::newRow(
                            qPrintable(QStringLiteral("%1 / %2 / %3 / « %4 »")
                                           .arg(b.surfaces[s].nom, m.columnDef(c).field, nomRang(rang), vs[i].nom)))
                            << s << static_cast<int>(rang) << c << i;
                }
                v->dropRowChanges();
            }
            b.instantane->restaurer();
        }
    }
}

void TestTypedCells::hostileValuesTypedIntoEveryCell()
{
    QFETCH(int, surface);
    QFETCH(int, rang);
    QFETCH(int, colonne);
    QFETCH(int, valeur);
    QVERIFY2(colonne >= 0, "not driven");
    Banc &b = banc();
    GridView *v = b.surfaces[surface].ouvrir();
    QVERIFY(v);
    const auto remettre = qScopeGuard([&b, v] {
        if (v->isEditing())
            QTest::keyClick(v->cellEditor(), Qt::Key_Escape);
        v->dropRowChanges();
        b.ui.messages.clear();
        b.ui.errorDialogs.clear();
        b.instantane->restaurer();
    });
    grid::GridModel &m = *v->gridModel();
    const grid::Column def = m.columnDef(colonne);
    const int ligne = ligneDuRang(*v, static_cast<Rang>(rang));
    QVERIFY2(ligne >= 0, "not driven");
    const QVariant cleLigne = m.key(ligne);
    const QString montre = m.data(m.index(ligne, colonne)).toString();
    ValeurHostile val = valeursHostiles().at(valeur);
    if (val.nomPropre && def.name && !montre.trimmed().isEmpty())
        val.texte = montre.toLower() + QLatin1Char(' ');
    const QStringList licencies = b.licencies();

    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    // Typed over the cell's text, as a user selects it and types; emptied
    // with Backspace (Delete clears the cell, as its key does). A cell
    // without editor (a Yes/No cell) takes its keys directly.
    v->setFocus();
    v->setCurrentCell(ligne, colonne);
    v->editCurrent();
    const bool editeur = v->cellEditor() != nullptr;
    if (QLineEdit *e = v->cellEditor()) {
        e->selectAll();
        if (val.texte.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            taperTexte(e, val.texte);
        QTest::keyClick(e, Qt::Key_Return);
    } else {
        QTest::keyClicks(v, val.texte);
    }
    // What the value starts once the edit has closed (a bib's fill-in).
    QCoreApplication::processEvents();
    if (v->isEditing())
        QTest::keyClick(v->cellEditor(), Qt::Key_Escape);
    if (!v->leaveRow())
        v->dropRowChanges();
    QCoreApplication::processEvents();

    // What the grid shows once it has read the base again: a row that had
    // no key (the open row, a podium row without its podium) read by the
    // key it was written under, nothing stored when it was not.
    const bool sansCle = cleLigne.isNull();
    const QVariant cleApres = sansCle && ligne < m.rowCount() ? m.key(ligne) : cleLigne;
    const int apres = sansCle && cleApres.isNull() ? -1 : m.reload(cleApres);
    const QString stocke = apres >= 0 ? m.data(m.index(apres, colonne)).toString()
                           : sansCle  ? montre
                                      : QStringLiteral("(ligne ôtée)");
    const bool change = stocke != montre;
    const bool dit = !b.ui.messages.isEmpty() || !b.ui.errorDialogs.isEmpty();
    const QString cas = QStringLiteral("« %1 » → « %2 » (avant « %3 »)%4")
                            .arg(val.texte.left(20), stocke.left(20), montre.left(20),
                                 dit ? " : " + b.ui.messageTexts().join(" | ").left(160) : QString());

    // Nothing stored that does not read whole, in any table the case wrote.
    const QString illisible = b.valeursIllisibles(def);
    QVERIFY2(illisible.isEmpty(), qPrintable(illisible + " — " + cas));
    // A refused value keeps the stored one and is told, but where the cell's
    // own rule refuses it without a word.
    const QString tape = val.texte.trimmed();
    if (!change && editeur) {
        const bool meme = tape.compare(montre.trimmed(), Qt::CaseInsensitive) == 0;
        QVERIFY2(meme || dit || refusEnSilence(b.surfaces[surface].nom, def.field, tape, static_cast<Rang>(rang)),
                 qPrintable("refused without a word: " + cas));
    }
    // A changed value reads whole: a time or a number its digits alone (a
    // time of zero empties its cell), a text as typed, never cut.
    if (change && editeur && !def.table.isEmpty()) {
        const schema::FieldDef &f = schema::field(def.table, def.field);
        if (def.editDigits) {
            // A time of zero is no time: stored neither as text nor as its
            // number, it would rank ahead of the winner.
            const int jumeau = m.column(def.field + QLatin1Char('n'));
            const QVariant nombre = apres >= 0 && jumeau >= 0 ? m.value(apres, jumeau) : QVariant();
            QVERIFY2(nombre.isNull() || nombre.toLongLong() != 0, qPrintable("a time of 0 stored: " + cas));
            if (tempsNul(tape))
                QVERIFY2(stocke.isEmpty(), qPrintable("a time of zero stored: " + cas));
            else if (stocke.isEmpty())
                QVERIFY2(tape.isEmpty(), qPrintable("emptied by what is a time: " + cas));
            else
                QVERIFY2(nombreSeul(tape) && ExtraireNombre(stocke) == qRound64(lireNombre(tape)),
                         qPrintable("stored from what is no time: " + cas));
        } else if (!stocke.isEmpty() && (!f.isText() || def.format == grid::Format::Place)) {
            QVERIFY2(nombreSeul(tape) && stocke.toDouble() == lireNombre(tape),
                     qPrintable("stored from what is no number: " + cas));
        } else if (!stocke.isEmpty() && def.field != QLatin1String("anneenaissance")) {
            // (A birth of more than four digits is the year of its first
            // four, as the birth rule reads it.)
            QVERIFY2(!(tape.startsWith(stocke, Qt::CaseInsensitive) && tape.size() > stocke.size()),
                     qPrintable("stored cut: " + cas));
        }
    }
    // A place stored is 1 or more and below the statuses' codes: 0 ranked
    // the row ahead of the winner, a code (shown as no place) made a
    // finisher a DNF.
    if (editeur && apres >= 0 &&
        (def.table == QLatin1String("tResultat") || def.table == QLatin1String("tResultatEquipe")) &&
        (def.field == QLatin1String("place") || def.field == QLatin1String("placeplage"))) {
        const QVariant place = m.value(apres, colonne);
        QVERIFY2(place.isNull() || !change || (place.toLongLong() >= 1 && place.toLongLong() < kCodeDNF),
                 qPrintable("a place of " + place.toString() + " stored: " + cas));
    }
    // A licensee keeps its name, whatever is typed over it but on the
    // athletes list, where the athlete itself is corrected (an emptied
    // cell is emptied, as Delete empties it).
    if (b.surfaces[surface].colonnes != typeid(athletes::AthleteCol) && !tape.isEmpty())
        QCOMPARE(b.licencies(), licencies);
    // No row with a time and nobody is placed (the results grid's new line,
    // which waits for its bib, holds its place and no time).
    const QString places =
        b.scalar("SELECT group_concat(nocourse || ':' || place || ':' || COALESCE(performance, ''), ' ; ') FROM "
                 "tResultat WHERE place IS NOT NULL AND noengagement IS NULL AND nocompositionrelais IS NULL AND "
                 "COALESCE(performance, '') <> ''")
            .toString();
    QVERIFY2(places.isEmpty(), qPrintable("placed with nobody: " + places + " — " + cas));
}

QP_PROGRAM_TEST_MAIN(TestTypedCells)
#include "tst_typedcells.moc"
