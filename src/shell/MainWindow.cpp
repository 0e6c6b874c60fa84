/*
 * Builds the menu bar, status bar and document area of the main window, and decides which menu
 * items can be used and when their commands run. Actions, commands and wanted states are kept in
 * separate tables under the same item name, and refreshAll combines them after each change. A
 * triggered item passes through runCommand, which takes the command guard, has the rows being
 * typed dealt with, then calls the command. Closing takes the same guard and runs the shut-down
 * step only after the last point where the close can be refused.
 */
#include "shell/MainWindow.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "platform/Interaction.h"
#include "shell/Artwork.h"
#include "shell/MenuNames.h"
#include "shell/StatusPanes.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace qp::shell
{

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Quorel Pedral"));
    setWindowIcon(artwork::iconeProgramme());
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    m_panes = new StatusPanes(statusBar());
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &MainWindow::animerExtraction);
    buildMenus();
    // "Quitter" is set as an ordinary command, so it passes through the guard and avantCommande
    // like the others, and it is usable before any subsystem has given a command.
    setCommand(menu::competition(10), [this] { quitter(); });
    refreshAll();
}

MainWindow::~MainWindow() = default;

// The menu and its action share one name, so a state applied to that name shows, hides or disables
// the whole menu. An empty parent name keeps the menu out of m_children.
QMenu *MainWindow::addMenu(const QString &name, const QString &caption)
{
    QMenu *m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m_menus.insert(name, m);
    m_topLevel << name;
    registerAction(name, m->menuAction(), {});
    return m;
}

// Listing the submenu under its parent's object name lets available() walk down the tree, so the
// parent must have been named before this call.
QMenu *MainWindow::addSubmenu(QMenu *parent, const QString &name, const QString &caption)
{
    QMenu *m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m_menus.insert(name, m);
    registerAction(name, m->menuAction(), parent->objectName());
    return m;
}

QAction *MainWindow::addItem(QMenu *parent, const QString &name, const QString &caption)
{
    QAction *a = parent->addAction(caption);
    a->setObjectName(name);
    registerAction(name, a, parent->objectName());
    connectCommand(a, name);
    return a;
}

void MainWindow::connectCommand(QAction *action, const QString &name)
{
    // The command is looked up at each trigger, not when connecting, so setCommand may add,
    // replace or remove it later without a new connection. Qt flips a checkable item before it
    // emits triggered; when runCommand returns false the mark is flipped back.
    connect(action, &QAction::triggered, this, [this, action, name] {
        const auto command = m_commands.value(name);
        // An item that did not run keeps its check mark as it was.
        if (command && !runCommand(command, lignes(name)) && action->isCheckable())
            action->setChecked(!action->isChecked());
    });
}

// m_order records the order of creation, which the QHash of actions does not keep.
void MainWindow::registerAction(const QString &name, QAction *action, const QString &parent)
{
    m_actions.insert(name, action);
    m_order << name;
    if (!parent.isEmpty())
        m_children[parent] << name;
}

void MainWindow::buildMenus()
{
    QMenu *competition = addMenu(menu::kCompetition, QStringLiteral("Compétition"));
    addItem(competition, menu::competition(0), QStringLiteral("Ouvrir..."));
    QMenu *nouvelle = addSubmenu(competition, menu::competition(1), QStringLiteral("Nouvelle compétition"));
    addItem(nouvelle, menu::nouvelleCompetition(0), QStringLiteral("Cross"));
    addItem(nouvelle, menu::nouvelleCompetition(1), QStringLiteral("Ekiden"));
    addItem(nouvelle, menu::nouvelleCompetition(2), QStringLiteral("Hors Stade"));
    addItem(competition, menu::competition(2), QStringLiteral("Clubs..."));
    addItem(competition, menu::competition(3), QStringLiteral("Catégories..."));
    addItem(competition, menu::competition(4), QStringLiteral("Records..."));
    addItem(competition, menu::competition(5), QStringLiteral("Importer..."));
    addItem(competition, menu::competition(6), QStringLiteral("Gestion des qualifiables..."));
    addItem(competition, menu::competition(7), QStringLiteral("Paramètres..."));
    addItem(competition, menu::competition(8), QStringLiteral("Fermer"));
    QAction *separator = competition->addSeparator();
    separator->setObjectName(menu::competition(9));
    // This separator is registered so that a menu state can hide it. Those of the "Mise à jour"
    // menu are not, and no state can reach them.
    registerAction(menu::competition(9), separator, menu::kCompetition);
    addItem(competition, menu::competition(10), QStringLiteral("Quitter"));

    QMenu *maj = addMenu(menu::kMaj, QStringLiteral("Mise à jour"));
    QMenu *licencies = addSubmenu(maj, menu::maj(0), QStringLiteral("Licenciés"));
    addItem(licencies, menu::majLicencies(0), QStringLiteral("Remplacer la base des licenciés..."));
    addItem(licencies, menu::majLicencies(1), QStringLiteral("Mise à jour de la base des licenciés..."));
    addItem(maj, menu::maj(1), QStringLiteral("Clubs..."));
    addItem(maj, menu::maj(2), QStringLiteral("Critères de classement par équipe..."));
    addItem(maj, menu::maj(3), QStringLiteral("Critères de qualification..."));
    maj->addSeparator();
    QMenu *records = addSubmenu(maj, menu::maj(6), QStringLiteral("Records"));
    addItem(records, menu::majRecords(0), QStringLiteral("Remplacer le référentiel..."));
    addItem(records, menu::majRecords(1), QStringLiteral("Ajouter au référentiel..."));
    addItem(maj, menu::maj(7), QStringLiteral("Référentiel DEO..."));
    addItem(maj, menu::maj(8), QStringLiteral("Référentiel Nationalité..."));
    QMenu *prenoms = addSubmenu(maj, menu::maj(9), QStringLiteral("Table des prénoms féminins"));
    addItem(prenoms, menu::majPrenomsF(0), QStringLiteral("Remplacer la table à partir du fichier des licenciés..."));
    addItem(prenoms, menu::majPrenomsF(1), QStringLiteral("Ajouter à la table à partir du fichier des licenciés..."));
    maj->addSeparator();
    addItem(maj, menu::maj(12), QStringLiteral("Référentiels des fichiers fédéraux..."));

    QMenu *chrono = addMenu(menu::kChronometre, QStringLiteral("Chronomètre"));
    addItem(chrono, menu::chronometre(0), QStringLiteral("Course"));
    addItem(chrono, menu::chronometre(1), QStringLiteral("Course en durée"));

    QMenu *lecteur = addMenu(menu::kLecteurCodeBar, QStringLiteral("Lecteur codeBarre"));
    addItem(lecteur, menu::lecteurCodeBar(0), QStringLiteral("Activer"))->setCheckable(true);
    addItem(lecteur, menu::lecteurCodeBar(1), QStringLiteral("Tester la configuration"));

    // This entry sits directly in the menu bar without a menu. It is not in m_topLevel, so it
    // stays disabled until it has a command.
    QAction *fermerImp = menuBar()->addAction(QStringLiteral("Fermer l'impression"));
    fermerImp->setObjectName(menu::kFermerImp);
    registerAction(menu::kFermerImp, fermerImp, {});
    connectCommand(fermerImp, menu::kFermerImp);

    QMenu *base = addMenu(menu::kBase, QStringLiteral("Base"));
    addItem(base, menu::base(0), QStringLiteral("Archiver..."));
    addItem(base, menu::base(1), QStringLiteral("Charger..."));
    addItem(base, menu::base(2), QStringLiteral("Compacter la base de données"));

    QMenu *fenetre = addMenu(menu::kFenetre, QStringLiteral("Fenêtre"));
    // The window list is filled at each opening. Its entries are not registered, so refreshAll
    // never touches actions that the next filling deletes.
    connect(fenetre, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);

    QMenu *aide = addMenu(menu::kAide, QStringLiteral("?"));
    addItem(aide, menu::aide(0), QStringLiteral("Sommaire..."));
    addItem(aide, menu::aide(1), QStringLiteral("Afficher le fichier ErrImport.log"));
    addItem(aide, menu::aide(2), QStringLiteral("Raccourci clavier..."));
    addItem(aide, menu::aide(3), QStringLiteral("A propos de Quorel Pedral..."));

    // Hidden at design: "Fermer" while no workspace is open, "Fermer
    // l'impression" while no preview is open.
    m_wanted[menu::competition(8)].visible = false;
    m_wanted[menu::kFermerImp].visible = false;
}

// An empty function takes the command away, which disables the item again, and possibly the
// submenu that holds it.
void MainWindow::setCommand(const QString &name, std::function<void()> command)
{
    if (command)
        m_commands.insert(name, std::move(command));
    else
        m_commands.remove(name);
    refreshAll();
}

// Returns true once the command has been called, even if it failed and the failure was told; false
// means it was not started. The guard is taken before avantCommande, so writing the typed rows
// already counts as part of the command. Without m_ui, an exception leaves this method.
bool MainWindow::runCommand(const std::function<void()> &command, workspace::LignesEnCours lignes)
{
    CommandGuard::Scope scope(m_guard);
    if (!scope.acquired())
        return false;
    // What is being typed in a grid is written before a command reads or
    // changes the rows (unless it touches none, or deletes the one typed); a
    // row that is refused keeps its cursor, and the command waits for the
    // user.
    if (avantCommande && !avantCommande(lignes))
        return false;
    // A failure the command let through (another workstation holding the
    // file...) is told; it never crosses the event loop.
    if (m_ui)
        reportFailure(*m_ui, command);
    else
        command();
    return true;
}

// A submenu is available as soon as one item below it has a command, at any depth: a command on
// majLicencies(1) alone opens maj(0). Top-level menus and the named separator need none.
bool MainWindow::available(const QString &name) const
{
    if (m_topLevel.contains(name) || name == menu::competition(9))
        return true;
    if (m_children.contains(name)) {
        for (const QString &child : m_children.value(name))
            if (available(child))
                return true;
        return false;
    }
    return m_commands.contains(name);
}

void MainWindow::refreshAll()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        // The count test comes first because at() throws for a name without a wanted state. A
        // field left unset counts as true, but a wanted enabled of true cannot enable an item that
        // has no command.
        const EtatMenu wanted = m_wanted.count(it.key()) ? m_wanted.at(it.key()) : EtatMenu{};
        it.value()->setVisible(wanted.visible.value_or(true));
        it.value()->setEnabled(wanted.enabled.value_or(true) && available(it.key()));
    }
}

// States are merged, not replaced: a field left unset keeps its earlier value. Applying only
// enabled = false to a hidden item leaves it hidden.
void MainWindow::appliquerEtats(const EtatsMenus &etats)
{
    for (const auto &[name, etat] : etats) {
        EtatMenu &wanted = m_wanted[name];
        if (etat.enabled)
            wanted.enabled = etat.enabled;
        if (etat.visible)
            wanted.visible = etat.visible;
    }
    refreshAll();
}

void MainWindow::GestionMenuPrincipal(int niveau, const QVariantList &liste)
{
    // The shell:: prefix is needed: inside the class, the bare name means this method, not the
    // free function that computes the states.
    appliquerEtats(shell::GestionMenuPrincipal(niveau, liste, typeGestion ? typeGestion() : 0));
}

void MainWindow::AffichePanneauStatut(bool visible, const QString &key)
{
    m_panes->setPaneVisible(key, visible);
}

void MainWindow::animerExtraction()
{
    const QString text = QStringLiteral("Extraction du zip en cours ") + QString(m_points + 1, QLatin1Char('.'));
    if (m_ui)
        AfficheMessageStatut(*m_ui, text, false);
    else
        m_panes->setText(QString::fromLatin1(kPaneOperation), text);
    // m_points runs from 0 to 9 and the text shows one dot more: at 9 it shows ten, then the count
    // returns to 0 and the next tick shows one.
    m_points = (m_points + 1) % 10;
}

void MainWindow::fillWindowMenu()
{
    QMenu *fenetre = m_menus.value(menu::kFenetre);
    fenetre->clear();
    const auto windows = m_mdi->subWindowList();
    for (QMdiSubWindow *w : windows) {
        QString title = w->windowTitle();
        // A single ampersand in an action's text marks a shortcut letter and is not displayed;
        // doubled, it appears as written in the title.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *a = fenetre->addAction(title);
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
    }
}

void MainWindow::quitter()
{
    // The flag must be set around close(), which delivers the close event before it returns: the
    // guard is already busy with this very command, and closeEvent would refuse otherwise. It is
    // cleared afterwards so that, if the close was refused, the next one asks the question again.
    m_fromCode = true;
    close();
    m_fromCode = false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Not while a command runs (it lets window events through); "Quitter"
    // is itself a command and closes from code.
    if (m_guard.busy() && !m_fromCode) {
        event->ignore();
        return;
    }
    // Held until the end of the close, so that no menu command starts while the question is open
    // or the children are closing. Under "Quitter" the guard is already taken, which is why
    // acquired() is not tested here.
    CommandGuard::Scope scope(m_guard);
    // No question is asked while the desktop session is being saved, nor when no port has been
    // set.
    const bool ask = !m_fromCode && !qApp->isSavingSession();
    if (ask && m_ui &&
        m_ui->message(QStringLiteral("Vous allez quitter Quorel Pedral.\r\nVoulez-vous continuer ?"), Buttons::YesNo,
                      Icon::Question, DefaultButton::Second) != Answer::Yes) {
        event->ignore();
        return;
    }
    if (beforeClosingChildren && !beforeClosingChildren()) {
        event->ignore();
        return;
    }
    // The child windows close first, each with its own close handling; one
    // that refuses keeps the program running.
    m_mdi->closeAllSubWindows();
    // A window still listed has refused to close. Children that closed before it are not reopened.
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    if (onUnload)
        onUnload();
    m_timer1->stop();
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; isActiveWindow()
    // keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_panes->ajusterLargeurs();
        // The child a print dialog disabled stays so while the dialog is
        // shown: enabled by a click on the main window, it took the keys
        // typed then (a bib cell's editor opened on "77", a file name went
        // into a place cell).
        QMdiSubWindow *active = m_mdi->activeSubWindow();
        // With enfantRetenu unset, no window holds the child, and it is enabled again.
        if (active && active->isVisible() && !(enfantRetenu && enfantRetenu()))
            active->setEnabled(true);
        if (onActivation)
            onActivation();
    }
}

} // namespace qp::shell
