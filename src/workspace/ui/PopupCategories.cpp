/*
 * Opens a category list's popup when the right mouse button is released over it. An event filter
 * on the list's viewport checks the click, tells the workspace which list was hit, then calls the
 * caller's opener with the global position. Other events go on to the list untouched.
 */
#include "workspace/ui/PopupCategories.h"

#include "model/competition/cCompetition.h"
#include "workspace/Workspace.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTreeWidget>

namespace qp::workspace
{

namespace
{

class ClicDroit : public QObject
{
public:
    ClicDroit(Workspace &ws, QTreeWidget &liste, int index, std::function<void(const QPoint &)> ouvrir)
        : QObject(&liste), m_ws(ws), m_liste(liste), m_index(index), m_ouvrir(std::move(ouvrir))
    {
        // Mouse events of a scroll area reach its viewport, so a filter on the list itself would
        // miss them.
        liste.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A disabled list (the workspace behind the jury or a print) drops
        // the click; the filter, which sees it, opens no menu either.
        if (mouse->button() != Qt::RightButton || m_liste.topLevelItemCount() == 0 || !m_liste.viewport()->isEnabled())
            return false;
        const competition::cCompetition *c = m_ws.competition();
        if (!c || c->CpteInChallengeNat())
            return false;
        m_ws.popupCategAutDepuis(m_index);
        m_ouvrir(mouse->globalPosition().toPoint());
        return true;
    }

private:
    Workspace &m_ws;
    QTreeWidget &m_liste;
    int m_index;
    std::function<void(const QPoint &)> m_ouvrir;
};

} // namespace

void popupSurListeCategories(Workspace &ws, QTreeWidget &liste, int index, std::function<void(const QPoint &)> ouvrir)
{
    // Owned by the list, its QObject parent, and deleted with it; the workspace is held by
    // reference and must outlive the list.
    new ClicDroit(ws, liste, index, std::move(ouvrir));
}

} // namespace qp::workspace
