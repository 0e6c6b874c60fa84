#include "workspace/ui/GridBinding.h"

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/TypingHelpLists.h"
#include "model/competition/DataControls.h"
#include "model/competition/cCompetition.h"
#include "workspace/Workspace.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qp::workspace
{

QVBoxLayout *pageLayout(QWidget &page)
{
    auto *outer = new QVBoxLayout(&page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(&page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return new QVBoxLayout(content);
}

grid::ui::TypingHelpList *typingHelpList(Workspace &workspace, grid::ui::GridView &view, QWidget *parent)
{
    auto *list = new grid::ui::TypingHelpList(
        workspace.state().typingHelp(),
        [&workspace](grid::HelpKind kind, const QString &typed, qsizetype first) {
            athletes::TypingHelpScope scope;
            if (const competition::cCompetition *c = workspace.competition()) {
                scope = {.noCompetition = c->NoCompetition(),
                         .vx = c->param().categorieVx,
                         .mx = c->param().categorieMx,
                         .clubMaitre = c->param().clubMaitre};
            }
            scope.debut = first;
            scope.lignes = grid::kTypingHelpPage;
            return athletes::RemplirAideSaisie(workspace.state().db(), workspace.ui(), kind, typed, scope);
        },
        parent);
    list->setObjectName(QStringLiteral("lstAideSaisie"));
    list->addGrid(&view);
    return list;
}

GridBinding::GridBinding(competition::DataControls &donnees, grid::ui::GridView &view, int index)
    : QObject(&view), m_donnees(donnees), m_view(view), m_index(index)
{
    view.setGridIndex(index);
    connect(&donnees, &competition::DataControls::bound, this, &GridBinding::bound);
    connect(&donnees, &competition::DataControls::moveRequested, this, [this](int i, int row, int column) {
        if (i != m_index || !m_view.gridModel() || row < 0 || row >= m_view.gridModel()->rowCount())
            return;
        m_view.setCurrentCell(row, column >= 0 ? column : std::max(m_view.currentColumn(), 0));
    });
    connect(&donnees, &competition::DataControls::focusRequested, this, [this](int i) {
        if (i == m_index && m_view.isVisible())
            m_view.setFocus();
    });
    connect(&view, &grid::ui::GridView::currentCellMoved, this, [this](const QModelIndex &current) {
        m_donnees.setCurrent(m_index, current.row(), current.column());
        m_donnees.setSelectedRows(m_index, m_view.selectedRowNumbers());
    });
    donnees.setRowLeaver(index, [this] { return m_view.leaveRow(); });
    connect(&view, &grid::ui::GridView::yesNoWritten, this, [this](int row, int column) {
        if (const grid::GridModel *m = m_view.gridModel())
            Q_EMIT m_donnees.yesNoWritten(m_index, row, m->columnDef(column).field);
    });
    bound(index);
}

void GridBinding::bound(int index)
{
    if (index != m_index)
        return;
    grid::GridModel *m = m_donnees.model(index);
    if (m_view.gridModel() != m)
        m_view.setGridModel(m);
}

} // namespace qp::workspace
