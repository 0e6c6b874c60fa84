#pragma once

#include "workspace/Commandes.h"
#include "workspace/PopupMenus.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QWidget;

namespace qp::workspace
{

// The eighteen popup menus as hidden menus of the main window: each item
// starts its command from the workspace's commands, through `runner` (the
// main window's one-command-at-a-time guard), told what the command does with
// the rows being typed. An item is enabled when its command exists and
// nothing disabled it; a submenu when one of its items is.
class PopupMenuWidgets : public QObject
{
    Q_OBJECT
public:
    using Runner = std::function<void(const std::function<void()> &, LignesEnCours)>;

    PopupMenuWidgets(QWidget *owner, Commandes &commandes, std::function<TypeGestion()> typeGestion,
                     Runner runner = {});
    ~PopupMenuWidgets() override;

    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    QAction *action(const QString &name) const { return m_actions.value(name); }

    // Sets the visible state of items by name (the tree popups' rules).
    void setVisible(const std::map<QString, bool> &visible);
    void apply(const std::map<QString, EtatItem> &etats);
    // An item that the workspace disables whatever its command (the bib
    // assignment while the competition locks it).
    void setDisabled(const QString &name, bool disabled);
    // Enabled states from the commands that exist now.
    void refreshEnabled();
    // Brings the states up to date and shows the menu at a point (global
    // coordinates), without waiting.
    void popup(const QString &name, const QPoint &at);

private:
    void build(QMenu *menu, const QList<PopupItem> &items);
    bool refresh(QMenu *menu);

    Commandes &m_commandes;
    std::function<TypeGestion()> m_typeGestion;
    Runner m_runner;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QAction *> m_actions;
    QHash<QAction *, const PopupItem *> m_items;
    QSet<QString> m_disabled;
    QList<QPointer<QMenu>> m_roots;
};

} // namespace qp::workspace
