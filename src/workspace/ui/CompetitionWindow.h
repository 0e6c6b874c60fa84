#pragma once

#include "model/competition/Pages.h"
#include "reference/ui/ElidedLabel.h"
#include "workspace/ui/PageRegistry.h"
#include "workspace/ui/TreeIcons.h"

#include <QHash>
#include <QWidget>
#include <array>

class QLabel;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp::workspace
{

class PopupMenuWidgets;
class Workspace;

// fCompet, "Gestion des courses": the competition workspace's window, a child
// of the main window. It draws the workspace's tree and shows the page of the
// selected node; a click on a node, the refresh button and a right click in
// the tree go back to the workspace. Closing it closes the workspace.
class CompetitionWindow : public QWidget
{
    Q_OBJECT
public:
    CompetitionWindow(Workspace &workspace, PopupMenuWidgets &popups, const PageRegistry &pages,
                      QWidget *parent = nullptr);
    ~CompetitionWindow() override;

    Workspace &workspace() const { return m_ws; }
    QTreeWidget *tree() const { return m_tree; }
    QLabel *titre() const { return m_titre; }
    QToolButton *refresh() const { return m_refresh; }
    QWidget *page(competition::Page page) const { return m_pages[static_cast<size_t>(page)]; }
    // The visible page, null when none is.
    QWidget *currentPage() const;
    QTreeWidgetItem *item(const QString &key) const { return m_items.value(key); }
    QString keyOf(const QTreeWidgetItem *item) const;
    // The typing-help timer: it runs only with automatic name search on and
    // while a page with typing help is shown.
    const QTimer *timerAideSaisie() const;
    QTimer *timerRefreshReseau() const { return m_refreshReseau; }

    // The popup of the selected node (the tree's right click), at a point
    // in global coordinates.
    void popupArbre(const QPoint &at);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A press on a button of the window whose row being typed could not be
    // written: the press goes no further.
    bool boutonRetenu(QObject *watched, QEvent *event);
    QSplitter *m_splitter = nullptr;
    bool m_largeurArbreDonnee = false;
    void build(const PageRegistry &pages);
    void nodeAdded(const QString &key);
    void nodeRemoved(const QString &key);
    void nodeChanged(const QString &key);
    void treeCleared();
    void selectionChanged(const QString &key);
    void pageVisibleChanged();
    void timersChanged();
    void forget(QTreeWidgetItem *item);

    Workspace &m_ws;
    PopupMenuWidgets &m_popups;
    TreeIcons m_icons;
    reference::ui::ElidedLabel *m_titre = nullptr;
    QToolButton *m_refresh = nullptr;
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_nothing = nullptr;
    std::array<QWidget *, competition::kPageCount> m_pages{};
    QHash<QString, QTreeWidgetItem *> m_items;
    QTimer *m_refreshReseau = nullptr;
    bool m_syncing = false;
};

} // namespace qp::workspace
