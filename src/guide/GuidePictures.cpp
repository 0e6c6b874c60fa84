/*
 * Runs the program itself on a temporary installation, with a fixed clock and message boxes
 * answered unattended, and saves its windows as PNG files. Seance starts the program and reaches
 * its menus and tree; Photographe draws windows and keeps the names of the pictures written. Two
 * fixtures, a cross and an Ekiden, are filled through commands, SQL and the rules code. Their
 * workspace is then closed and reopened, so that the tree is built from the written rows before
 * its nodes are drawn. dessinerImages runs both on one Seance; a picture that fails is logged and
 * left out.
 */
#include "guide/GuidePictures.h"

#include "exchange/ImportDriver.h"
#include "model/athletes/Contextes.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/events/EntryImport.h"
#include "model/events/cEpreuve.h"
#include "model/races/ParamCourse.h"
#include "model/races/cCourse.h"
#include "model/results/ListesChrono.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/SilentInteraction.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "rules/AffectationDossards.h"
#include "rules/ClassementEkiden.h"
#include "rules/ClassementEquipe.h"
#include "rules/ContexteCourse.h"
#include "rules/Numerotation.h"
#include "rules/TempsEkiden.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/PageResultatsIndBase.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace qp::guide
{

namespace
{

// The port of the guide's run: nothing is asked, every box takes its default
// button and is written to the error output, so that a changed window that
// now asks something shows in the build's log.
class InteractionMuette : public SilentInteraction
{
public:
    Answer message(const MessageBox &box) override
    {
        QTextStream(stderr) << "guide : message « " << box.text << " »" << Qt::endl;
        return SilentInteraction::message(box);
    }
};

// Size of the main window and, later, of the print preview, so that both pictures have the same
// proportions.
const QSize kFenetrePrincipale(1180, 800);
// Runners are dealt to the clubs in turn, by index modulo four. The Ekiden repeats three of these
// names as its teams.
const QStringList kClubs{QStringLiteral("AC Vindar"), QStringLiteral("US Pedral"), QStringLiteral("EA Quorel"),
                         QStringLiteral("SA Bellerive")};
// Must not be longer than kPrenoms: the entry file reads both lists with the same index, without a
// bound check on the second. Both hold twenty names. The number of names is also the number of
// runners in the cross, so a change here shifts the bibs that the finish list in creerCross relies
// on.
const QStringList kNoms =
    QStringLiteral("MARTIN BERNARD PETIT DURAND LEROY MOREAU SIMON LAURENT LEFEBVRE MICHEL GARCIA DAVID BERTRAND "
                   "ROUX VINCENT FOURNIER MOREL GIRARD ANDRE MERCIER")
        .split(QLatin1Char(' '));
const QStringList kPrenoms = QStringLiteral("Lucas Hugo Louis Nathan Théo Jules Émile Arthur Paul Léo Gabriel Adam "
                                            "Raphaël Noé Tom Victor Sacha Maël Simon Oscar")
                                 .split(QLatin1Char(' '));

// The entry file of the cross: five runners of each club.
QByteArray fichierEngagementsCross()
{
    QByteArray t =
        "l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\ttypeengagement\r\n";
    // Nine tab-separated fields, in the order of the header line. The bib is left empty because
    // AffecterDossards gives it later, and the team index is empty too. For i = 10 the row holds
    // licence 1200471, GARCIA Gabriel, birth year 1989 and the third club, EA Quorel.
    for (int i = 0; i < kNoms.size(); ++i)
        t += QStringLiteral("\t%1\t%2\t%3\tM\t%4\t%5\t\tE\r\n")
                 .arg(1200301 + i * 17)
                 .arg(kNoms[i], kPrenoms[i])
                 .arg(1988 + i % 9)
                 .arg(kClubs[i % kClubs.size()])
                 .toUtf8();
    // The federation's files are in the Windows code page.
    QStringEncoder cp1252("windows-1252");
    // The rows were gathered as UTF-8, so they are decoded before being encoded again: the é of
    // "Théo" goes from two bytes to one.
    return cp1252.encode(QString::fromUtf8(t));
}

// Draws widgets into PNG files of one folder. A name enters m_faites once its file is written; any
// failure goes through manque, which writes to the error output and does not throw, so the
// following pictures are still tried.
class Photographe
{
public:
    explicit Photographe(QString dossier) : m_dossier(std::move(dossier)) {}

    void sauver(QWidget *w, const QString &nom)
    {
        // Callers may pass a window that did not open: a null pointer counts as a missing picture,
        // not as an error.
        if (!w) {
            manque(nom, QStringLiteral("fenêtre absente"));
            return;
        }
        // Pending layout and page changes are handled first; without this the picture could show
        // the window as it was before the last click.
        QApplication::processEvents();
        const QPixmap image = w->grab();
        // save() returns false when the folder is absent or cannot be written, so that case is
        // reported like an empty picture.
        if (image.isNull() || !image.save(QDir(m_dossier).filePath(nom + QStringLiteral(".png"))))
            manque(nom, QStringLiteral("image non écrite"));
        else
            m_faites << nom;
    }
    void manque(const QString &nom, const QString &pourquoi)
    {
        QTextStream(stderr) << "guide : image " << nom << " non faite (" << pourquoi << ")" << Qt::endl;
    }
    // A window a menu action opens: a modal one is drawn and closed from
    // inside its own loop, any other is found among the windows and child
    // windows that were not shown before, drawn, and closed.
    // `preparer` fills the window before it is drawn (a filter applied).
    void fenetreOuverte(shell::MainWindow &principale, const std::function<void()> &ouvrir, const QString &nom,
                        const std::function<void(QWidget *)> &preparer = {})
    {
        // Taken before the action runs, so that windows already up, such as a print dialog left
        // open, are not mistaken for the new one. A window visible at this point cannot be found
        // as new afterwards, which is why each one drawn here is closed. The pointers are
        // compared, not followed.
        const QSet<QWidget *> avant = visibles(principale);
        bool faite = false;
        // A timer of this scope: gone with it, it never fires on a later call.
        QTimer modal;
        modal.setSingleShot(true);
        // If ouvrir() opens a modal window, it does not return until that window closes, so the
        // drawing has to happen in the modal window's own event loop, where this timer fires. The
        // lambda captures locals by reference, which holds because the timer dies with this scope.
        // With no modal window active it does nothing, and the search below takes over.
        QObject::connect(&modal, &QTimer::timeout, &principale, [&] {
            if (QWidget *modale = QApplication::activeModalWidget()) {
                if (preparer)
                    preparer(modale);
                QApplication::processEvents();
                sauver(modale, nom);
                faite = true;
                // Ends the modal loop, which lets ouvrir() return; without it the run would wait
                // for a user.
                modale->close();
            }
        });
        // Started before ouvrir(), since nothing after that call runs while a modal window is up.
        // A delay of 0 fires as soon as an event loop turns.
        modal.start(0);
        ouvrir();
        QApplication::processEvents();
        if (faite)
            return;
        // The action is expected to open one window: the search stops at the first new one, and a
        // QSet has no order to choose by.
        for (QWidget *w : visibles(principale))
            if (!avant.contains(w)) {
                if (preparer)
                    preparer(w);
                QApplication::processEvents();
                sauver(w, nom);
                w->close();
                QApplication::processEvents();
                return;
            }
        manque(nom, QStringLiteral("aucune fenêtre ne s'est ouverte"));
    }
    const QStringList &faites() const { return m_faites; }

private:
    // The windows on screen apart from the main one: visible top-level widgets, and the child
    // windows of the MDI area, which Qt does not list as top-level. The QMdiSubWindow itself is
    // returned, not its content, so its title bar is in the picture and close() acts on the whole
    // child window.
    static QSet<QWidget *> visibles(shell::MainWindow &principale)
    {
        QSet<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &principale)
                out.insert(w);
        for (QMdiSubWindow *s : principale.mdiArea()->subWindowList())
            if (s->isVisible())
                out.insert(s);
        return out;
    }

    QString m_dossier;
    QStringList m_faites;
};

// The program on its temporary installation, and what the pictures need of it.
class Seance
{
public:
    // Builds a complete installation under racine, with its folders and settings file, so that no
    // setting of the user's own enters the pictures. The program is started and its window sized
    // before the constructor returns, hence the other methods can use m_app without testing it.
    explicit Seance(const QString &racine)
    {
        QDir(racine).mkpath(QStringLiteral("prog"));
        QDir(racine).mkpath(QStringLiteral("base"));
        m_racine = racine;
        shell::ApplicationOptions o;
        o.programFolder = racine + QStringLiteral("/prog");
        o.settingsFile = racine + QStringLiteral("/parametres.ini");
        o.interaction = &m_ui;
        // A fixed day: the pictures do not change with the date of the build.
        o.clock = [] { return QDateTime(QDate(2025, 11, 16), QTime(10, 30)); };
        m_app = std::make_unique<shell::Application>(std::move(o));
        // Both are emptied after construction and before start(), so the program starts with
        // neither of them set.
        m_app->importerLicencie = {};
        m_app->importerClub = {};
        m_app->start();
        shell::MainWindow &w = m_app->mainWindow();
        // A maximized window would not take the size asked for, so it is put back to normal before
        // the resize.
        w.showNormal();
        w.resize(kFenetrePrincipale);
        QApplication::processEvents();
    }
    ~Seance()
    {
        // Child windows first, then the program.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &m_app->mainWindow())
                w->close();
        m_app.reset();
    }

    shell::Application &app() { return *m_app; }
    shell::MainWindow &principale() { return m_app->mainWindow(); }
    workspace::Workspace &ws() { return m_app->workspace(); }
    Database &db() { return m_app->context().session.database; }
    Interaction &ui() { return m_ui; }
    const QString &racine() const { return m_racine; }

    // Triggers a menu action by name. A missing or disabled action is logged and the run goes on,
    // so callers look at the resulting state (the competition, the windows) rather than at a
    // return value. When the action opens a modal window, this does not return until that window
    // is closed.
    void menu(const QString &nom)
    {
        if (QAction *a = principale().action(nom); a && a->isEnabled())
            a->trigger();
        else
            QTextStream(stderr) << "guide : menu " << nom << " indisponible" << Qt::endl;
        QApplication::processEvents();
    }
    // Selects a tree node by its key, as a click would, and lets its page appear. False means that
    // there is no workspace window or no such node; callers then skip the picture. After true,
    // competitionWindow() is known not to be null, which imagesCross relies on when it reads the
    // current page.
    bool cliquer(const QString &cle)
    {
        workspace::CompetitionWindow *f = m_app->competitionWindow();
        QTreeWidgetItem *i = f ? f->item(cle) : nullptr;
        if (!i) {
            QTextStream(stderr) << "guide : nœud " << cle << " absent" << Qt::endl;
            return false;
        }
        f->tree()->expandAll();
        f->tree()->setCurrentItem(i);
        f->tree()->scrollToItem(i);
        QApplication::processEvents();
        return true;
    }
    // The workspace window filling the main window.
    void agrandirEspace()
    {
        if (workspace::CompetitionWindow *f = m_app->competitionWindow())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget())) {
                // The print commands work on the active child window.
                principale().activateWindow();
                // Activation is granted by the window system some time after it is asked for. The
                // wait is limited to ten rounds, so that a platform that never activates the
                // window does not hang the run.
                for (int i = 0; i < 10 && !principale().isActiveWindow(); ++i)
                    QApplication::processEvents();
                sub->showMaximized();
                principale().mdiArea()->setActiveSubWindow(sub);
                QApplication::processEvents();
                if (!principale().mdiArea()->currentSubWindow())
                    QTextStream(stderr) << "guide : espace inactif " << principale().isActiveWindow() << Qt::endl;
            }
        QApplication::processEvents();
    }

private:
    // Declared before m_app, which is given its address in the options. Members are destroyed in
    // reverse order, so the port outlives the program even when the constructor throws and ~Seance
    // does not run.
    InteractionMuette m_ui;
    QString m_racine;
    std::unique_ptr<shell::Application> m_app;
};

// The cross: one event, one race of twenty runners from four clubs, bibs
// from 101, nineteen finishers in place order, the teams ranked.
struct Cross {
    qint32 noCompetition = 0;
    QString cleCompetition, cleEpreuve, cleEngagements, cleCourse, cleResultats, cleEquipes;
};

// Creates the competition through the program's own commands, completes it by SQL, then imports
// entries, gives bibs, records the finish and ranks, each step reading what the one before it
// wrote. Throws Error when the competition, its event or its race cannot be created. If the
// reopened tree lacks the competition's node, the keys below it are returned unset.
Cross creerCross(Seance &s)
{
    Cross c;
    s.menu(shell::menu::nouvelleCompetition(0));
    competition::cCompetition *compet = s.ws().competition();
    if (!compet || !s.ws().commandes().run(QStringLiteral("AddEpreuve")) ||
        !s.ws().commandes().run(QStringLiteral("AddCourse")))
        throw Error(0, QStringLiteral("La compétition des images ne peut être créée."));
    Database &db = s.db();
    c.noCompetition = compet->NoCompetition();
    db.exec(QStringLiteral("UPDATE tCompetition SET nomcompetition = ?, titrecompetition = ?, lieucompetition = ?, "
                           "organisateur = ?, debutcompetition = ? WHERE nocompetition = ?"),
            {QStringLiteral("Cross de Vindar"), QStringLiteral("Cross départemental de Vindar"),
             QStringLiteral("Vindar"), QStringLiteral("AC Vindar"), QDate(2025, 11, 16), c.noCompetition});
    events::cEpreuve *epreuve = s.ws().epreuve();
    races::cCourse *course = s.ws().course();
    // The numbers are copied out because they remain valid when the workspace is closed and
    // reopened below; the event and race objects are not used after that.
    const qint32 noEpreuve = epreuve->NoEpreuveCompetition();
    const qint32 noCourse = course->NoCourse();
    db.exec(QStringLiteral("UPDATE tEpreuveCompetitionInd SET nomepreuve = ? WHERE noepreuvecompetition = ?"),
            {QStringLiteral("Cross long"), noEpreuve});
    races::SaisieCourse saisie{.nomCourse = QStringLiteral("Seniors hommes"), .distance = QStringLiteral("8000")};
    saisie.sexe = QStringLiteral("M");
    saisie.nbAthleteInd = QStringLiteral("4");
    saisie.nbAthleteEq = QStringLiteral("3");
    races::EnregistrerCourse(db, noCourse, saisie, false);

    const QString fichier = s.racine() + QStringLiteral("/engagements.txt");
    {
        QFile f(fichier);
        if (f.open(QIODevice::WriteOnly))
            f.write(fichierEngagementsCross());
    }
    // The competition's date was written after the object was read: the
    // categories are computed on it.
    athletes::CompetitionRules regles = athletes::reglesCompetition(*compet);
    regles.debutCompetition = QDate(2025, 11, 16);
    events::ImportEngagements importer({db, s.ui(), regles}, noEpreuve);
    exchange::ContexteFichier contexte;
    contexte.Fichier = fichier;
    exchange::ImporterFichierTexte(db, s.ui(), contexte, importer,
                                   {.fichierLog = s.racine() + QStringLiteral("/ErrImport.log")});
    // Seniors: what the federation's file would have said.
    db.exec(QStringLiteral("UPDATE tAthlete SET categorie = 'SE' WHERE nocompetition = ?"), {c.noCompetition});
    rules::OptionsAffectation options;
    options.affectation = true;
    // Twenty runners numbered from 101 take the bibs up to 120, and the finish list below is
    // written for that range.
    options.dossFirst = 101;
    options.tri = rules::TriAffectation::EquipeNomPrenom;
    rules::AffecterDossards(db, rules::DemandeAffectation{noEpreuve, 0, false}, options);

    QList<results::LigneDossardTemps> arrivee;
    // Bibs in finishing order, mixing the blocks of five that start at 101, 106, 111 and 116. Bib
    // 120 is absent: that runner is entered but has no finish.
    const QList<qint32> ordre{101, 106, 111, 102, 107, 116, 112, 103, 108, 117,
                              113, 104, 109, 118, 114, 105, 110, 115, 119};
    for (int i = 0; i < ordre.size(); ++i) {
        // Finishers are 7 seconds apart from 26:12, and the time is stored as minutes and seconds
        // side by side, MMSS. The first has 1572 s, stored as 2612; the eighth has 1621 s, that is
        // 27:01, stored as 2701, so the minute is carried correctly.
        const int secondes = 26 * 60 + 12 + 7 * i;
        arrivee << results::LigneDossardTemps{
            .ligne = i + 1, .dossard = ordre[i], .performancen = secondes / 60 * 100 + secondes % 60};
    }
    results::ImportDossard(db, rules::chargerContexte(db, noCourse), arrivee, [](qint32) { return false; });
    rules::CalculerPlace(db, noCourse);
    rules::ClasserEquipes(db, noCourse);

    // Reference records of the cross's distance (the regional one beaten by
    // the first three), and two officials.
    db.exec(QStringLiteral("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("8KC"), QStringLiteral("8 km cross"), QStringLiteral("C"), QStringLiteral("Mp")});
    // The code 8KC ties three tables together: the event row above, this race and the records
    // below. It has to be the same in all of them for the race to meet its records.
    db.exec(QStringLiteral("UPDATE tCourse SET codeappel = ? WHERE nocourse = ?"), {QStringLiteral("8KC"), noCourse});
    // Performances use the same MMSS form as the finish times. The regional 2630 falls between the
    // third finisher (2612, 2619, 2626) and the fourth (2633), so changing the start time or the
    // 7-second gap changes who beats it. The national 2418 stays out of reach.
    const QList<std::tuple<QString, QString, int, QString, QString>> records{
        {QStringLiteral("SE"), QStringLiteral("N"), 2418, QStringLiteral("LEGRAND"), QStringLiteral("Paul")},
        {QStringLiteral("SE"), QStringLiteral("R"), 2630, QStringLiteral("FAURE"), QStringLiteral("Marc")},
        {QStringLiteral("MA"), QStringLiteral("N"), 2545, QStringLiteral("BLANC"), QStringLiteral("Yves")}};
    // The text and the number come from one value so that they cannot differ: 2418 gives 24'18''.
    // The seconds are padded to two digits, so 2605 would read 26'05'' and not 26'5''.
    for (const auto &[categorie, niveau, perf, nom, prenom] : records)
        db.exec(QStringLiteral("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, "
                               "performance, performancen, nom, prenom) VALUES (?, ?, 'M', ?, '', 'E', ?, ?, ?, ?)"),
                {QStringLiteral("8KC"), categorie, niveau,
                 QStringLiteral("%1'%2''").arg(perf / 100).arg(perf % 100, 2, 10, QLatin1Char('0')), perf, nom,
                 prenom});
    const QList<std::tuple<QString, QString, QString, QString>> jury{
        {QStringLiteral("1100231"), QStringLiteral("ROBIN"), QStringLiteral("Claire"), QStringLiteral("Juge arbitre")},
        {QStringLiteral("1100877"), QStringLiteral("CARON"), QStringLiteral("Luc"), QStringLiteral("Chronométreur")}};
    for (const auto &[licence, nom, prenom, fonction] : jury)
        db.exec(QStringLiteral("INSERT INTO tJury (nocompetition, nolicence, nom, prenom, fonction, datejury) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {c.noCompetition, licence, nom, prenom, fonction, QDate(2025, 11, 16)});

    // The tree made again from what was written.
    s.menu(shell::menu::competition(8));
    // The closed window goes before the new one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.app().ouvrirEspace({c.noCompetition}, 0);
    s.agrandirEspace();
    // Read again, because the earlier pointer belonged to the workspace just closed.
    compet = s.ws().competition();
    c.cleCompetition = compet->key();
    if (!s.cliquer(c.cleCompetition))
        return c;
    // The keys of the race's nodes, as the tree holds them.
    c.cleEpreuve = competition::objectKey(noEpreuve, competition::NodeType::Event, c.cleCompetition);
    // Keys are built downwards, each from its parent's key: objectKey takes a database number, for
    // an event or a race, while nodeKey takes just the kind of node, for the pages beneath them.
    c.cleEngagements = competition::nodeKey(c.cleEpreuve, competition::NodeType::Entries);
    c.cleCourse = competition::objectKey(noCourse, competition::NodeType::Race, c.cleEpreuve);
    c.cleResultats = competition::nodeKey(c.cleCourse, competition::NodeType::IndividualResults);
    c.cleEquipes = competition::nodeKey(c.cleCourse, competition::NodeType::RaceTeamResults);
    return c;
}

void imagesCross(Seance &s, Photographe &photo)
{
    const Cross c = creerCross(s);
    // Fetched after creerCross, which replaces the workspace window; a pointer taken earlier would
    // be to the closed one.
    workspace::CompetitionWindow *espace = s.app().competitionWindow();
    s.cliquer(c.cleCompetition);
    photo.sauver(&s.principale(), QStringLiteral("fenetre-principale"));
    photo.sauver(espace, QStringLiteral("competition"));
    if (s.cliquer(c.cleEpreuve))
        photo.sauver(espace, QStringLiteral("epreuve"));
    if (s.cliquer(c.cleCourse))
        photo.sauver(espace, QStringLiteral("course"));
    if (s.cliquer(c.cleEngagements)) {
        photo.sauver(espace, QStringLiteral("engagements"));
        if (auto *liste = qobject_cast<workspace::EntryListPage *>(espace->currentPage())) {
            // The entry form appears inside the workspace window, so the same window is drawn
            // again rather than searched for with fenetreOuverte.
            liste->button(1)->click();
            QApplication::processEvents();
            photo.sauver(espace, QStringLiteral("fiche-engagement"));
        }
    }
    if (s.cliquer(c.cleEquipes))
        photo.sauver(espace, QStringLiteral("resultats-equipes"));
    if (s.cliquer(c.cleResultats)) {
        photo.sauver(espace, QStringLiteral("arrivee"));
        // The print dialog of the results, then its preview.
        if (auto *page = qobject_cast<workspace::PageResultatsIndBase *>(espace->currentPage()))
            page->bouton(results::BoutonRes::Imprimer).click();
        QApplication::processEvents();
        printing::FenetresQt *fenetres = s.app().fenetresImpression();
        printing::DialogueImpression *dialogue = fenetres ? fenetres->dialogue() : nullptr;
        // The click returns with the dialog still open, so it is drawn directly here, without the
        // timer that modal windows need.
        if (dialogue && dialogue->isVisible()) {
            photo.sauver(dialogue, QStringLiteral("impression"));
            if (auto *apercu = dialogue->findChild<QPushButton *>(QStringLiteral("cmdPrinter(0)")))
                apercu->click();
            QApplication::processEvents();
            printing::FenetreEtat *etat = fenetres->visualiseur();
            if (etat)
                etat->resize(kFenetrePrincipale);
            // A null etat is passed on purpose: sauver then reports the preview as missing, while
            // the calls around it are guarded.
            photo.sauver(etat, QStringLiteral("apercu"));
            if (etat)
                etat->close();
        } else {
            photo.manque(QStringLiteral("impression"), QStringLiteral("dialogue non ouvert"));
        }
    }

    // The windows of the competition and of the reference tables.
    shell::MainWindow &w = s.principale();
    // From here each window is opened, drawn and closed in turn. The records and jury windows show
    // the rows that creerCross inserted, so they depend on that fixture being complete.
    photo.fenetreOuverte(
        w, [&] { s.menu(shell::menu::chronometre(0)); }, QStringLiteral("chrono"));
    photo.fenetreOuverte(
        w, [&] { s.ws().commandes().run(QStringLiteral("GestionJury")); }, QStringLiteral("jury"));
    // "Records sur la compétition" > "Détecter...": the first three beat the
    // regional record.
    photo.fenetreOuverte(
        w, [&] { s.ws().commandes().run(QStringLiteral("GestionRecordCompet"), {true}); }, QStringLiteral("records"),
        [](QWidget *fenetre) { fenetre->resize(1100, 520); });
    photo.fenetreOuverte(
        w, [&] { s.ws().commandes().run(QStringLiteral("GestionPodiumCompet"), {0}); }, QStringLiteral("podiums"));
    photo.fenetreOuverte(
        w, [&] { s.menu(shell::menu::competition(6)); }, QStringLiteral("qualifiables"));
    photo.fenetreOuverte(
        w, [&] { s.menu(shell::menu::competition(2)); }, QStringLiteral("clubs"));
    photo.fenetreOuverte(
        w, [&] { s.menu(shell::menu::competition(3)); }, QStringLiteral("categories"));
}

// The Ekiden: one event of six legs, three teams of six runners, the third
// stopping after the fifth leg, their places computed.
void imagesEkiden(Seance &s, Photographe &photo)
{
    // The cross's workspace is closed first. This holds too when the cross stopped on an error
    // halfway, since dessinerImages still calls this function.
    s.menu(shell::menu::competition(8));
    // Objects released with deleteLater wait for the event loop; sending these events now destroys
    // the closed window before the next competition is created.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.menu(shell::menu::nouvelleCompetition(1));
    competition::cCompetition *compet = s.ws().competition();
    if (!compet || !s.ws().commandes().run(QStringLiteral("AddEpreuve")) || !s.ws().epreuve()) {
        photo.manque(QStringLiteral("ekiden-equipes"), QStringLiteral("Ekiden non créé"));
        return;
    }
    Database &db = s.db();
    const qint32 noCompetition = compet->NoCompetition();
    const qint32 noEpreuve = s.ws().epreuve()->NoEpreuveCompetition();
    db.exec(QStringLiteral("UPDATE tCompetition SET nomcompetition = ?, lieucompetition = ?, debutcompetition = ? "
                           "WHERE nocompetition = ?"),
            {QStringLiteral("Ekiden de Vindar"), QStringLiteral("Vindar"), QDate(2025, 11, 16), noCompetition});
    db.exec(QStringLiteral("UPDATE tEpreuveCompetitionEk SET nomepreuve = ? WHERE noepreuvecompetition = ?"),
            {QStringLiteral("Ekiden open"), noEpreuve});
    // The race number of each leg, in running order. The legs came with the event, so their count
    // is read and not assumed; index k - 1 is leg k here and in arrivees.
    QList<qint32> relais;
    {
        QSqlQuery q =
            db.query(QStringLiteral("SELECT nocourse FROM tCourse WHERE noepreuvecompetitionek = ? ORDER BY ordreedit"),
                     {noEpreuve});
        while (q.next())
            relais << q.value(0).toInt();
    }
    // Team name, sex, seconds per leg and number of legs run. Every runner of a team takes the
    // same time: 25:00, 25:30 and 24:00.
    const QList<std::tuple<QString, QString, int, int>> equipes{
        {QStringLiteral("AC Vindar"), QStringLiteral("M"), 1500, 6},
        {QStringLiteral("US Pedral"), QStringLiteral("F"), 1530, 6},
        {QStringLiteral("EA Quorel"), QStringLiteral("M"), 1440, 5}};
    int dossard = 0;
    int coureur = 0;
    // Each leg's finish as the bibs and times of its changeover.
    QList<QList<rules::TempsDossard>> arrivees(relais.size(), {});
    for (const auto &[nom, sexe, secondes, courus] : equipes) {
        const qint64 equipe = db.insert(QStringLiteral("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, "
                                                       "sexe) VALUES (?, ?, 'SE', ?)"),
                                        {noCompetition, nom, sexe});
        const qint64 engagement =
            db.insert(QStringLiteral("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)"),
                      {noEpreuve, equipe});
        // Bibs are the team's ten plus the leg: 11 to 16, 21 to 26 and 31 to 36. They stay
        // distinct up to ten legs, as an eleventh would give 21 to the first team.
        dossard += 10;
        // coureur runs on from team to team, so the eighteen runners of six legs get different
        // names; the modulo covers longer relays.
        for (int k = 1; k <= relais.size(); ++k, ++coureur) {
            const qint64 athlete = db.insert(
                QStringLiteral("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe) VALUES (?, ?, ?, ?)"),
                {noCompetition, kNoms.value(coureur % kNoms.size()), kPrenoms.value(coureur % kPrenoms.size()), sexe});
            db.exec(QStringLiteral("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                                   "VALUES (?, ?, ?, ?)"),
                    {engagement, athlete, k, dossard + k});
            // The runner is entered in the team but gets no time: bib 36 is in the composition and
            // in no finish list. The loop's increments still run, so the names keep advancing.
            if (k > courus)
                continue;
            // The time at a changeover counts from the start of the race and is stored as HHMMSS.
            // The second team at leg 3 has 4590 s, that is 1:16:30: 10000 + 1600 + 30 gives 11630.
            const int cumul = secondes * k;
            arrivees[k - 1] << rules::TempsDossard{dossard + k,
                                                   cumul / 3600 * 10000 + cumul % 3600 / 60 * 100 + cumul % 60};
        }
    }
    // Typed as a bib and time list on each leg, in the order of arrival: the
    // program writes the team's time and the runner's.
    for (qsizetype k = 0; k < relais.size(); ++k) {
        // The teams were added in list order, not by time. HHMMSS numbers sort like the times
        // themselves, so leg 1 becomes 31 (2400), 11 (2500), 21 (2530).
        std::sort(arrivees[k].begin(), arrivees[k].end(),
                  [](const rules::TempsDossard &a, const rules::TempsDossard &b) { return a.temps < b.temps; });
        rules::ImportDossardsRelais(db, relais.at(k), arrivees.at(k));
        rules::CalculerPlaceRelais(db, relais.at(k));
    }
    // Called once for the whole event, after the loop has given every leg its times and places.
    rules::CalculerPlaceEkiden(db, noEpreuve);

    s.menu(shell::menu::competition(8));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.app().ouvrirEspace({noCompetition}, 0);
    s.agrandirEspace();
    workspace::CompetitionWindow *espace = s.app().competitionWindow();
    const QString cleCompetition = competition::objectKey(noCompetition, competition::NodeType::Competition);
    const QString cleEpreuve = competition::objectKey(noEpreuve, competition::NodeType::Event, cleCompetition);
    if (s.cliquer(competition::nodeKey(cleEpreuve, competition::NodeType::Entries)))
        photo.sauver(espace, QStringLiteral("ekiden-equipes"));
    // The second leg: the team's time and the runner's differ there.
    if (relais.size() > 1) {
        // For the first team, the second leg ends at 50:00 for the team after 25:00 by the runner;
        // on the first leg the two times would be equal.
        const QString cleRelais = competition::objectKey(relais.at(1), competition::NodeType::Race, cleEpreuve);
        if (s.cliquer(competition::nodeKey(cleRelais, competition::NodeType::IndividualResults)))
            photo.sauver(espace, QStringLiteral("ekiden-parcours"));
    }
}

} // namespace

// The full set of picture names, kept by hand: a name drawn above must be added here as well,
// since dessinerImages does not read this list. The order is not the drawing order. The list is
// built on the first call and the reference stays valid.
const QStringList &nomsImages()
{
    static const QStringList noms{QStringLiteral("fenetre-principale"),
                                  QStringLiteral("competition"),
                                  QStringLiteral("epreuve"),
                                  QStringLiteral("course"),
                                  QStringLiteral("engagements"),
                                  QStringLiteral("fiche-engagement"),
                                  QStringLiteral("arrivee"),
                                  QStringLiteral("resultats-equipes"),
                                  QStringLiteral("impression"),
                                  QStringLiteral("apercu"),
                                  QStringLiteral("ekiden-equipes"),
                                  QStringLiteral("ekiden-parcours"),
                                  QStringLiteral("chrono"),
                                  QStringLiteral("jury"),
                                  QStringLiteral("records"),
                                  QStringLiteral("podiums"),
                                  QStringLiteral("qualifiables"),
                                  QStringLiteral("clubs"),
                                  QStringLiteral("categories")};
    return noms;
}

// Creates the folder if needed, draws both fixtures and returns the names of the files written,
// which may be fewer than nomsImages(). It needs a running QApplication.
QStringList dessinerImages(const QString &dossier)
{
    QDir().mkpath(dossier);
    Photographe photo(dossier);
    // Declared outside the block that holds the Seance, so the program has closed its database and
    // files before the folder is deleted.
    QTemporaryDir racine;
    {
        Seance s(racine.path());
        // A fixture the program no longer accepts leaves its pictures out
        // (the guide's test names them) rather than stopping the build.
        for (const auto &images : {imagesCross, imagesEkiden})
            try {
                // Each fixture has its own try, so an Error in the cross does not prevent the
                // Ekiden, and pictures already written still count. Other exception types are not
                // caught here.
                images(s, photo);
            } catch (const Error &e) {
                QTextStream(stderr) << "guide : " << e.description() << Qt::endl;
            }
    }
    return photo.faites();
}

} // namespace qp::guide
