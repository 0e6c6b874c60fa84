#include "model/competition/DataControls.h"

#include "grid/GridModel.h"

namespace qp::competition
{

grid::GridModel *DataControls::model(int index) const
{
    return m_bindings.value(index).model.data();
}

void DataControls::bind(int index, grid::GridModel *model)
{
    Binding &b = m_bindings[index];
    const bool changed = b.model.data() != model;
    b.model = model;
    if (changed) {
        b.row = -1;
        b.column = -1;
    }
    b.selected.clear();
    Q_EMIT bound(index);
}

QString DataControls::currentField(int index) const
{
    const Binding b = m_bindings.value(index);
    if (!b.model || b.column < 0 || b.column >= b.model->columnCount())
        return {};
    return b.model->columnDef(b.column).field;
}

void DataControls::setCurrent(int index, int row, int column)
{
    Binding &b = m_bindings[index];
    const bool moved = b.row != row;
    b.row = row;
    b.column = column;
    if (moved)
        Q_EMIT currentRowChanged(index, row);
}

void DataControls::moveTo(int index, int row, const QString &field)
{
    Binding &b = m_bindings[index];
    if (!b.model)
        return;
    if (row >= b.model->rowCount())
        row = b.model->rowCount() - 1;
    const int column = field.isEmpty() ? b.column : b.model->column(field);
    const bool moved = b.row != row;
    b.row = row;
    if (column >= 0)
        b.column = column;
    Q_EMIT moveRequested(index, row, b.column);
    if (moved)
        Q_EMIT currentRowChanged(index, row);
}

bool DataControls::leaveRow(int index)
{
    if (const auto it = m_leavers.constFind(index); it != m_leavers.cend() && *it)
        return (*it)();
    grid::GridModel *m = model(index);
    return !m || !m->hasPending() || m->commitRow().left();
}

} // namespace qp::competition
