/*
 * Builds the popup menus from their definitions and keeps their items' enabled and visible states.
 * Building fills lookups by name and by action; a triggered item runs its command through the
 * runner when there is one. The enabled state is computed again from two sources, the commands
 * that exist and the set of disabled names, whenever that set changes or a menu is about to show.
 */
#include "workspace/ui/PopupMenuWidgets.h"

#include "workspace/Commandes.h"

#include <QMenu>
#include <QWidget>

namespace qp::workspace
{

PopupMenuWidgets::PopupMenuWidgets(QWidget *owner, Commandes &commandes, std::function<TypeGestion()> typeGestion,
                                   Runner runner)
    : QObject(owner), m_commandes(commandes), m_typeGestion(std::move(typeGestion)), m_runner(std::move(runner))
{
    for (const PopupMenu &def : popupMenus()) {
        auto *m = new QMenu(def.caption, owner);
        m->setObjectName(def.name);
        m_menus.insert(def.name, m);
        m_roots << m;
        build(m, def.items);
    }
    refreshEnabled();
}

// An owner that deletes a menu first leaves its QPointer null, and deleting null does nothing.
PopupMenuWidgets::~PopupMenuWidgets()
{
    // The menus belong to the owner window; they go with this object, whose
    // items' actions they call.
    for (const QPointer<QMenu> &m : m_roots)
        delete m.data();
}

void PopupMenuWidgets::build(QMenu *menu, const QList<PopupItem> &items)
{
    for (const PopupItem &item : items) {
        QAction *a = nullptr;
        if (item.isSubmenu()) {
            QMenu *sub = menu->addMenu(item.caption);
            sub->setObjectName(item.name);
            a = sub->menuAction();
            m_menus.insert(item.name, sub);
            build(sub, item.items);
        } else {
            a = menu->addAction(item.caption);
            // The lambda and m_items keep the item's address, not a copy: the definitions must
            // outlive this object.
            const PopupItem *def = &item;
            connect(a, &QAction::triggered, this, [this, def] {
                const auto run = [this, def] {
                    // The management type is asked for when the item is triggered, so the
                    // arguments follow the state at that moment.
                    m_commandes.run(def->command, def->argsFor(m_typeGestion ? m_typeGestion() : TypeGestion::Aucune));
                };
                if (m_runner)
                    m_runner(run, m_commandes.garde(def->command).lignes);
                else
                    run();
            });
        }
        a->setObjectName(item.name);
        m_actions.insert(item.name, a);
        m_items.insert(a, &item);
    }
}

void PopupMenuWidgets::setVisible(const std::map<QString, bool> &visible)
{
    for (const auto &[name, v] : visible)
        if (QAction *a = m_actions.value(name))
            a->setVisible(v);
}

void PopupMenuWidgets::apply(const std::map<QString, EtatItem> &etats)
{
    for (const auto &[name, e] : etats) {
        if (QAction *a = m_actions.value(name)) {
            a->setVisible(e.visible);
            if (!e.enabled)
                m_disabled.insert(name);
            else
                m_disabled.remove(name);
        }
    }
    refreshEnabled();
}

void PopupMenuWidgets::setDisabled(const QString &name, bool disabled)
{
    if (disabled)
        m_disabled.insert(name);
    else
        m_disabled.remove(name);
    refreshEnabled();
}

// Works from the leaves up: a submenu with two items, one of whose commands exists, is enabled
// unless its own name is in m_disabled. An empty submenu is disabled.
bool PopupMenuWidgets::refresh(QMenu *menu)
{
    bool any = false;
    for (QAction *a : menu->actions()) {
        const PopupItem *item = m_items.value(a);
        if (!item)
            continue;
        bool enabled = false;
        if (QMenu *sub = a->menu())
            enabled = refresh(sub);
        else
            enabled = m_commandes.has(item->command);
        enabled = enabled && !m_disabled.contains(item->name);
        a->setEnabled(enabled);
        any = any || enabled;
    }
    return any;
}

void PopupMenuWidgets::refreshEnabled()
{
    for (const QPointer<QMenu> &m : m_roots)
        if (m)
            refresh(m);
}

void PopupMenuWidgets::popup(const QString &name, const QPoint &at)
{
    QMenu *m = menu(name);
    if (!m)
        return;
    // Commands may have been added since the last refresh, so the states are computed again before
    // showing.
    refreshEnabled();
    m->popup(at);
}

} // namespace qp::workspace
