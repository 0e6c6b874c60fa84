// Values nobody should store typed into the cells of every grid, as a user
// types them. The athlete's own cells: a sex or a birth that is none, names
// with blanks around them, a licensed runner's own name in small letters,
// another name over a licensed runner. Each grid follows the one rule: a
// wrong value is refused with its message and the athlete keeps what it had;
// a name is stored without its blanks; the runner's own name in other
// letters is no change; another name over a licensed runner names another
// runner (the licence keeps its holder's name). The time cells: a zero is no
// time, refused and told, the cell keeping its time.

#include "grid/GridModel.h"
#include "grid/Grille.h"
#include "grid/ui/GridView.h"
#include "model/competition/DataControls.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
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

#include <QAction>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace qp;
using namespace qp::test;
using grid::Grille;

namespace
{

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
    // The competition checks first names against the table of women's.
    p.db().exec("UPDATE tCompetition SET prenomfeminin = -1");
    p.ws().competition()->param().prenomFeminin = true;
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

QP_PROGRAM_TEST_MAIN(TestTypedCells)
#include "tst_typedcells.moc"
