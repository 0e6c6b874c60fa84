// A row being typed in a grid of the workspace (cells changed, the row not
// yet left) and every command the user can reach from there: the main
// window's menu items, every popup menu's items, the buttons of the page
// shown and of the tree, another node of the tree. Each command starts only
// once the row is written whole; a row that is refused keeps the cursor and
// the command does not start.
//
// The commands are read from the program's own tables (the main window's
// actions, the popup menus, the workspace's named commands, the page's
// buttons): one added later is swept unnamed. The named commands and the
// main window's are replaced by a probe that reads the base as the command
// starts, so that no command opens its windows; a page button that starts no
// named command runs its own code, and the base is read after it.

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"
#include "shell/Application.h"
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

namespace
{

// A grid of the workspace and what is typed there: two cells of its first
// row, the first left with Tab, the second with its editor still open.
struct Saisie {
    bool ekiden = false;
    NodeType noeud = NodeType::Entries;
    grid::Grille grille = grid::Grille::EngagementListe;
    QString champ1, champ2;
    // The two typed values joined by " | " as the base holds them, read by
    // the key of the row typed.
    QString requete;
    // A value the cell's check refuses, typed after the first cell.
    QString champRefuse, valeurRefusee;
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

    // A cross (one event, one race) or an Ekiden (one event, its legs),
    // with one runner entered, his result, his team, a criterion of the race.
    void construire(const Saisie &s)
    {
        saisie = s;
        app->mainWindow().action(shell::menu::nouvelleCompetition(s.ekiden ? 1 : 0))->trigger();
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
        if (s.ekiden) {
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
            db().exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoEngagement, Place, Performance, "
                                     "PerformanceN) VALUES (?, ?, 1, '32''10''''', 3210)"),
                      {course->NoCourse(), engagement});
            db().exec(QStringLiteral("INSERT INTO tQualifCourse (NoCourse, Categorie, Sexe, NbAthleteQInd) VALUES "
                                     "(?, 'SE', 'M', 2)"),
                      {course->NoCourse()});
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
        allerALaGrille();
        // Every named command and every menu item of the main window is
        // a probe: it reads the base as it starts.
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
    QVariant cleEquipe; // the key of the team entry whose legs are typed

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
            ws().competitions()->setPageEngagement(saisie.ekiden ? Page::EkidenEntries : Page::EntryList);
            cliquerNoeud(ws().competition()->key());
            cliquerNoeud(noeudGrille);
        }
        QCOMPARE(ws().state().tree().selected(), noeudGrille);
        // The legs shown are those of the team entry typed first.
        if (saisie.grille == grid::Grille::CompositionRelais)
            for (grid::ui::GridView *equipes : fenetre()->currentPage()->findChildren<grid::ui::GridView *>())
                if (equipes->grille() == grid::Grille::EngagementEkiden && equipes->gridModel()) {
                    const int ligne = equipes->gridModel()->rowOfKey(cleEquipe);
                    if (!cleEquipe.isNull() && ligne >= 0 && ligne != equipes->currentRow())
                        QTest::mouseClick(equipes->viewport(), Qt::LeftButton, {},
                                          equipes->visualRect(equipes->gridModel()->index(ligne, 0)).center());
                    else if (cleEquipe.isNull() && equipes->currentRow() >= 0)
                        cleEquipe = equipes->gridModel()->key(equipes->currentRow());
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

    // The two cells of the first row typed, the row not left: what the base
    // must then hold.
    QString taper()
    {
        const QString suite = lettres(++tape);
        grid::ui::GridView *g = grille();
        if (!g || !g->gridModel() || g->gridModel()->rowCount() == 0)
            return QStringLiteral("[pas de grille]");
        grid::GridModel *m = g->gridModel();
        if (cle.isNull())
            cle = m->key(0);
        const int ligne = m->rowOfKey(cle);
        if (ligne < 0)
            return QStringLiteral("[ligne absente]");
        g->setFocus();
        g->setCurrentCell(ligne, m->column(saisie.champ1));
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
        grid::ui::GridView *g = grille();
        if (!g || !g->gridModel())
            return QStringLiteral("[pas de grille]");
        grid::GridModel *m = g->gridModel();
        const int ligne = m->rowOfKey(cle);
        if (ligne < 0)
            return QStringLiteral("[ligne absente]");
        g->setFocus();
        g->setCurrentCell(ligne, m->column(saisie.champ1));
        taperCellule(*g, m->column(saisie.champ1), valeur(saisie.champ1, suite), Qt::Key_Tab);
        taperCellule(*g, m->column(saisie.champRefuse), saisie.valeurRefusee, std::nullopt);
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

// The page buttons that delete the current row of a grid without a question.
const std::map<grid::Grille, QStringList> kSuppressions{
    {grid::Grille::CompositionRelais, {QStringLiteral("cmdActionInfoAthleteEk(1)")}}};

QList<const workspace::PopupItem *> itemsDe(const QList<workspace::PopupItem> &items)
{
    QList<const workspace::PopupItem *> tous;
    for (const workspace::PopupItem &i : items) {
        if (i.isSubmenu())
            tous << itemsDe(i.items);
        else if (!i.command.isEmpty())
            tous << &i;
    }
    return tous;
}

} // namespace

// A command run while the row typed is refused: the refusal is told, the
// command does not start, the row keeps its cursor and what was typed, the
// base holds what it held.
void commandeRefusee(Programme &p, const QString &nom, const std::function<void()> &lancer, QStringList &fautes)
{
    if (p.cle.isNull())
        p.taper(), p.cle = p.grille()->gridModel()->key(p.grille()->currentRow());
    if (grid::ui::GridView *g = p.grille(); g && g->gridModel()->hasPending()) {
        g->cancelEdit();
        g->gridModel()->revertRow();
    }
    const QString avant = p.stocke();
    const QString tape = p.taperRefus();
    if (tape != p.saisie.valeurRefusee) {
        fautes << QStringLiteral("%1 : la saisie refusée montre « %2 »").arg(nom, tape);
        return;
    }
    p.lancees.clear();
    const qsizetype boites = p.ui.messages.size();
    p.ui.answer(Answer::No);
    lancer();
    QCoreApplication::processEvents();
    p.ui.forgetAnswers();
    grid::ui::GridView *g = p.grille();
    QStringList vu;
    if (!p.lancees.isEmpty())
        vu << QStringLiteral("lancée");
    if (p.ui.messages.size() == boites)
        vu << QStringLiteral("rien dit");
    if (p.stocke() != avant)
        vu << QStringLiteral("la base a « %1 »").arg(p.stocke());
    if (!g || !g->isEditing() || g->currentText() != p.saisie.valeurRefusee ||
        g->gridModel()->rowOfKey(p.cle) != g->currentRow() || p.ws().state().tree().selected() != p.noeudGrille)
        vu << QStringLiteral("le curseur a quitté la ligne (« %1 » en saisie : %2, ligne %3, nœud %4)")
                  .arg(g ? g->currentText() : QString())
                  .arg(g && g->isEditing() ? QStringLiteral("oui") : QStringLiteral("non"))
                  .arg(g ? g->currentRow() : -1)
                  .arg(p.ws().state().tree().selected());
    if (!vu.isEmpty())
        fautes << QStringLiteral("%1 (ligne refusée) : %2").arg(nom, vu.join(QStringLiteral(", ")));
    if (g) {
        g->cancelEdit();
        g->gridModel()->revertRow();
    }
}

class TestTypedRowCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandsStartWithTheRowWritten_data();
    void commandsStartWithTheRowWritten();
    void athletePanelFollowsTheRowWritten();
};

void TestTypedRowCommands::commandsStartWithTheRowWritten_data()
{
    QTest::addColumn<Saisie>("saisie");
    QTest::addColumn<bool>("refusee"); // the row typed is refused
    const QString athlete = QStringLiteral("SELECT prenom || ' | ' || nom FROM tAthlete WHERE noathlete = ?");
    const QList<std::pair<const char *, Saisie>> grilles{
        {"engagements (liste)",
         {false, NodeType::Entries, grid::Grille::EngagementListe, "prenom", "commentaire",
          "SELECT a.prenom || ' | ' || e.commentaire FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = "
          "e.noathlete WHERE e.noengagement = ?",
          "perfengagement", "9h"}},
        {"athlètes", {false, NodeType::Athletes, grid::Grille::Athletes, "prenom", "nom", athlete}},
        {"équipes",
         {false,
          NodeType::Teams,
          grid::Grille::Equipes,
          "nomequipe",
          {},
          "SELECT nomequipe FROM tEquipe WHERE noequipe = ?"}},
        {"résultats",
         {false, NodeType::IndividualResults, grid::Grille::Resultats, "prenom", "nom",
          "SELECT a.prenom || ' | ' || a.nom FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
          "r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.noresultat = ?",
          "performance", "9h"}},
        {"engagements Ekiden",
         {true,
          NodeType::Entries,
          grid::Grille::EngagementEkiden,
          "commentaire",
          {},
          "SELECT commentaire FROM tEngagementEkiden WHERE noengagement = ?"}},
        {"relayeurs Ekiden",
         {true, NodeType::Entries, grid::Grille::CompositionRelais, "prenom", "nom",
          "SELECT a.prenom || ' | ' || a.nom FROM tCompositionRelais r JOIN tAthlete a ON a.noathlete = r.noathlete "
          "WHERE r.nocompositionrelais = ?"}},
    };
    for (const auto &[nom, saisie] : grilles) {
        QTest::addRow("%s", nom) << saisie << false;
        // A refusal that keeps the typed text in its cell (the other
        // refusals give the cell its stored value back, told, and leave the
        // row as it shows).
        if (!saisie.champRefuse.isEmpty())
            QTest::addRow("%s, ligne refusée", nom) << saisie << true;
    }
}

void TestTypedRowCommands::commandsStartWithTheRowWritten()
{
    QFETCH(Saisie, saisie);
    QFETCH(bool, refusee);
    Programme p;
    p.construire(saisie);
    if (QTest::currentTestFailed())
        return;
    QStringList fautes;
    const auto commande = [&](const QString &nom, const std::function<void()> &lancer, bool nommee) {
        p.allerALaGrille();
        if (refusee) {
            commandeRefusee(p, nom, lancer, fautes);
            return;
        }
        const QString attendu = p.taper();
        p.lancees.clear();
        p.vuAuLancement.clear();
        const qsizetype boites = p.ui.messages.size();
        // A question the command asks (a deletion, a count again) is
        // answered No: the row typed stays to be read.
        p.ui.answer(Answer::No);
        lancer();
        QCoreApplication::processEvents();
        p.ui.forgetAnswers();
        QString vu;
        if (!p.lancees.isEmpty())
            vu = p.vuAuLancement;
        else if (nommee)
            vu = QStringLiteral("[pas lancée]");
        else
            vu = p.stocke();
        if (vu != attendu)
            fautes << QStringLiteral("%1 : « %2 » au lieu de « %3 »%4")
                          .arg(nom, vu, attendu,
                               p.ui.messages.size() > boites
                                   ? QStringLiteral(" [") + p.ui.messages.at(boites).text + QLatin1Char(']')
                                   : QString());
        // What the command left typed goes (the next one types anew).
        if (grid::ui::GridView *g = p.grille(); g && g->gridModel() && g->gridModel()->hasPending()) {
            g->cancelEdit();
            g->gridModel()->revertRow();
        }
    };

    // The main window's menu items (the menus, separators, and items the
    // menu state hides or disables aside: the user cannot reach them).
    shell::MainWindow &w = p.app->mainWindow();
    int menus = 0;
    for (const QString &nom : w.actionNames()) {
        QAction *a = w.action(nom);
        if (!a || a->menu() || a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        ++menus;
        commande(
            QStringLiteral("menu ") + a->text(), [a] { a->trigger(); }, true);
    }
    // Every popup menu's items.
    int popups = 0;
    for (const workspace::PopupMenu &m : workspace::popupMenus())
        for (const workspace::PopupItem *item : itemsDe(m.items)) {
            p.app->popups().refreshEnabled();
            QAction *a = p.app->popups().action(item->name);
            if (!a || !a->isEnabled())
                continue;
            ++popups;
            commande(
                QStringLiteral("popup %1/%2").arg(m.name, item->name), [a] { a->trigger(); }, true);
        }
    // The buttons of the page shown and the tree's refresh button.
    QStringList boutons;
    const auto suppression = kSuppressions.find(saisie.grille);
    const QStringList suppressions = suppression == kSuppressions.end() ? QStringList() : suppression->second;
    QList<QPointer<QAbstractButton>> tous;
    QStringList noms;
    {
        const FermeModales fermer;
        tous = {static_cast<QAbstractButton *>(p.fenetre()->refresh())};
        noms = QStringList{p.fenetre()->refresh()->objectName()};
        for (QAbstractButton *b : p.fenetre()->currentPage()->findChildren<QAbstractButton *>())
            // The buttons the user can reach: shown where the page is not
            // scrolled past them.
            if (b->isVisible() && b->isEnabled() && b->visibleRegion().contains(b->rect().center()) &&
                !qobject_cast<grid::ui::GridView *>(b->parentWidget())) {
                tous << b;
                noms << (b->objectName().isEmpty() ? b->text() : b->objectName());
            }
        // A button that deletes the row typed runs last: the row then goes,
        // written first or not.
        for (qsizetype i = 0, fin = tous.size(); i < fin; ++i)
            if (suppressions.contains(noms.at(i))) {
                tous << tous.takeAt(i);
                noms << noms.takeAt(i);
                --fin;
                --i;
            }
        for (qsizetype i = 0; i < tous.size(); ++i) {
            const QPointer<QAbstractButton> b = tous.at(i);
            const QString nom = noms.at(i);
            if (suppressions.contains(nom))
                continue;
            boutons << nom;
            commande(
                QStringLiteral("bouton ") + nom,
                [b] {
                    if (b && b->isVisible() && b->isEnabled())
                        QTest::mouseClick(b, Qt::LeftButton);
                },
                false);
        }
    }
    // Another node of the tree.
    commande(
        QStringLiteral("autre nœud"),
        [&p] { p.cliquerNoeud(competition::nodeKey(p.ws().competition()->key(), NodeType::Competition)); }, false);
    // The buttons that delete the row typed: it is gone from the base and
    // the grid, with nothing typed left pending.
    for (qsizetype i = 0; i < tous.size(); ++i) {
        if (!suppressions.contains(noms.at(i)) || !tous.at(i))
            continue;
        p.allerALaGrille();
        if (refusee)
            p.taperRefus();
        else
            p.taper();
        QTest::mouseClick(tous.at(i), Qt::LeftButton);
        const grid::ui::GridView *g = p.grille();
        if (!p.db().scalar(p.saisie.requete, {p.cle}).isNull() || !g || g->gridModel()->rowOfKey(p.cle) >= 0 ||
            g->gridModel()->hasPending())
            fautes << QStringLiteral("bouton %1 : la ligne n'est pas supprimée").arg(noms.at(i));
    }

    QVERIFY2(menus > 20 && popups > 50 && !boutons.isEmpty(),
             qPrintable(QStringLiteral("%1 menus, %2 popups, %3").arg(menus).arg(popups).arg(boutons.join(", "))));
    // Every fault, each on its line (the check's message is cut short).
    for (const QString &f : std::as_const(fautes))
        qDebug().noquote() << f;
    QVERIFY2(fautes.isEmpty(), qPrintable(QString::number(fautes.size()) + QStringLiteral(" commandes :\n") +
                                          fautes.join(QLatin1Char('\n'))));
}

// The first name typed in the athletes grid and written by "Filtrer": the
// panel under the grid shows it, and a save of the panel keeps it (the panel
// showed the name read before, and its "Enregistrer" wrote it back over the
// row).
void TestTypedRowCommands::athletePanelFollowsTheRowWritten()
{
    Programme p;
    p.construire({false,
                  NodeType::Athletes,
                  grid::Grille::Athletes,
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

QP_PROGRAM_TEST_MAIN(TestTypedRowCommands)
#include "tst_typedrowcommands.moc"
