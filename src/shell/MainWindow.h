#pragma once

#include "shell/CommandGuard.h"
#include "shell/MenuState.h"
#include "workspace/Commandes.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QMdiArea;
class QMenu;
class QTimer;

namespace qp
{
class Interaction;
} // namespace qp

namespace qp::shell
{

class StatusPanes;

// fMain, the program's multi-document main window "Quorel Pedral": the menu
// bar, the status bar with its panes, the one-second timer Timer1 and the
// close question. Every item of the menu bar exists from the start; an item
// is usable once its subsystem has given it a command (setCommand) and the
// menu state allows it.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QMdiArea *mdiArea() const { return m_mdi; }
    StatusPanes &statusPanes() const { return *m_panes; }

    // Menus and items by object name (menu::...).
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    QStringList actionNames() const { return m_order; }

    // The port through which the window asks its questions.
    void setInteraction(Interaction *ui) { m_ui = ui; }

    // Gives a menu item its command; the item becomes usable as far as the
    // menu state allows. Commands run one at a time (commandGuard()).
    void setCommand(const QString &name, std::function<void()> command);
    bool hasCommand(const QString &name) const { return m_commands.contains(name); }
    // What the item's command does with the rows being typed in the grids
    // (written first unless set); kept when its command is replaced.
    void setLignes(const QString &name, workspace::LignesEnCours lignes) { m_lignes.insert(name, lignes); }
    workspace::LignesEnCours lignes(const QString &name) const
    {
        return m_lignes.value(name, workspace::LignesEnCours::Ecrites);
    }
    // Runs a command unless another one is running, or unless avantCommande
    // refuses it (a row being typed that could not be written).
    bool runCommand(const std::function<void()> &command,
                    workspace::LignesEnCours lignes = workspace::LignesEnCours::Ecrites);
    // Asked before every menu item's command with what it does with the rows
    // being typed: false, the command does not run.
    std::function<bool(workspace::LignesEnCours)> avantCommande;
    CommandGuard &commandGuard() { return m_guard; }

    // Applies the main menus' states for the menu level (see
    // shell::GestionMenuPrincipal) with the management type of the open
    // competitions (typeGestion; none when not set).
    void GestionMenuPrincipal(int niveau, const QVariantList &liste = {});
    std::function<int()> typeGestion;
    void appliquerEtats(const EtatsMenus &etats);

    // Shows or hides a pane of the status bar.
    void AffichePanneauStatut(bool visible, const QString &key);

    // Timer1 (1000 ms, off at load), lent to the licensee file extraction,
    // and one of its ticks: "Extraction du zip en cours " and one to ten dots.
    QTimer *timer1() const { return m_timer1; }
    void animerExtraction();

    // "Quitter": closes the window without the question.
    void quitter();
    // Asked once the close is confirmed, before any child window closes:
    // false keeps the program running with every window as it was.
    std::function<bool()> beforeClosingChildren;
    // The shut-down sequence, run once the close is accepted and the child
    // windows are closed.
    std::function<void()> onUnload;
    // Whether a window of the program holds the active child window
    // disabled (the print dialog, while it is shown): the main window made
    // active leaves it so.
    std::function<bool()> enfantRetenu;
    // The main window made active again (a dialog or another program closed
    // over it): the workspace reads the settings it follows.
    std::function<void()> onActivation;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    QMenu *addMenu(const QString &name, const QString &caption);
    QMenu *addSubmenu(QMenu *parent, const QString &name, const QString &caption);
    QAction *addItem(QMenu *parent, const QString &name, const QString &caption);
    void registerAction(const QString &name, QAction *action, const QString &parent);
    // A trigger of the action runs the command set under its name, if any.
    void connectCommand(QAction *action, const QString &name);
    bool available(const QString &name) const;
    void refreshAll();
    void fillWindowMenu();

    QMdiArea *m_mdi = nullptr;
    StatusPanes *m_panes = nullptr;
    QTimer *m_timer1 = nullptr;
    int m_points = 0;
    Interaction *m_ui = nullptr;
    CommandGuard m_guard;
    bool m_fromCode = false;

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QStringList> m_children;
    QStringList m_topLevel;
    QStringList m_order;
    QHash<QString, std::function<void()>> m_commands;
    QHash<QString, workspace::LignesEnCours> m_lignes;
    EtatsMenus m_wanted;
};

} // namespace qp::shell
