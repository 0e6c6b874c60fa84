/*
 * Keeps for each grid the bound model, the current cell and the last selection set, and links data
 * owners and views through signals and registered callbacks. A callback is used only while its
 * context object is alive; after that the grid's model answers, or the stored selection. Leaving
 * several grids goes through the same per-grid step as leaving one, so the choice between the
 * view's callback and the model's commit is made in one place.
 */
#include "model/competition/DataControls.h"

#include "grid/GridModel.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace qp::competition
{

grid::GridModel *DataControls::model(grid::Grille grille) const
{
    return m_bindings.value(grille).model.data();
}

// Binding the same model again keeps the current cell, while another model resets it to -1, -1.
// The selection is cleared and bound is sent either way; currentRowChanged is not, so a listener
// has to take the reset from bound.
void DataControls::bind(grid::Grille grille, grid::GridModel *model)
{
    Binding &b = m_bindings[grille];
    const bool changed = b.model.data() != model;
    b.model = model;
    if (changed) {
        b.row = -1;
        b.column = -1;
    }
    b.selected.clear();
    Q_EMIT bound(grille);
}

QString DataControls::currentField(grid::Grille grille) const
{
    const Binding b = m_bindings.value(grille);
    if (!b.model || b.column < 0 || b.column >= b.model->columnCount())
        return {};
    return b.model->columnDef(b.column).field;
}

QList<int> DataControls::selectedRows(grid::Grille grille) const
{
    if (const auto it = m_readers.constFind(grille); it != m_readers.cend() && it->context && it->read) {
        QList<int> rows = it->read();
        // The view's selection where it has one; a selection set since (the
        // current row, when the user selected nothing) otherwise.
        if (!rows.isEmpty())
            return rows;
    }
    return m_bindings.value(grille).selected;
}

void DataControls::setCurrent(grid::Grille grille, int row, int column)
{
    Binding &b = m_bindings[grille];
    const bool moved = b.row != row;
    b.row = row;
    b.column = column;
    if (moved)
        Q_EMIT currentRowChanged(grille, row);
}

void DataControls::moveTo(grid::Grille grille, int row, const QString &field)
{
    Binding &b = m_bindings[grille];
    if (!b.model)
        return;
    // With 5 rows, row 9 becomes 4; with an empty model the result is -1, which means no current
    // row.
    if (row >= b.model->rowCount())
        row = b.model->rowCount() - 1;
    const int column = field.isEmpty() ? b.column : b.model->column(field);
    const bool moved = b.row != row;
    b.row = row;
    if (column >= 0)
        b.column = column;
    // Sent even when the row is unchanged, so that the view can follow a change of column alone.
    // The new cell is already stored when listeners run.
    Q_EMIT moveRequested(grille, row, b.column);
    if (moved)
        Q_EMIT currentRowChanged(grille, row);
}

bool DataControls::leaveRow(grid::Grille grille)
{
    if (m_laissees.contains(grille))
        return true;
    if (const auto it = m_leavers.constFind(grille); it != m_leavers.cend() && it->context && it->leave)
        return it->leave();
    grid::GridModel *m = model(grille);
    return !m || !m->hasPending() || m->commitRow().left();
}

bool DataControls::leaveAllRows(const QList<grid::Grille> &sauf)
{
    // The exclusions last for this call only: the previous list comes back on return, also when a
    // row is refused or a callback throws.
    const QScopedValueRollback laissees(m_laissees, sauf);
    QList<grid::Grille> grilles = m_leavers.keys();
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it) {
        if (!grilles.contains(it.key()))
            grilles << it.key();
    }
    // The list merges grids that have a callback with those that only have a model, so it needs
    // sorting before the first refusal can end the walk in grid order.
    std::sort(grilles.begin(), grilles.end());
    return std::ranges::all_of(grilles, [this](grid::Grille g) { return leaveRow(g); });
}

int DataControls::typedRow(grid::Grille grille) const
{
    if (const auto it = m_leavers.constFind(grille); it != m_leavers.cend() && it->context && it->typedRow)
        return it->typedRow();
    const grid::GridModel *m = model(grille);
    return m && m->hasPending() ? m->pendingRow() : -1;
}

void DataControls::dropRow(grid::Grille grille)
{
    if (const auto it = m_leavers.constFind(grille); it != m_leavers.cend() && it->context && it->drop) {
        it->drop();
        return;
    }
    if (grid::GridModel *m = model(grille))
        m->revertRow();
}

void DataControls::dropAllRows()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.model)
            b.model->revertRow();
    }
}

} // namespace qp::competition
