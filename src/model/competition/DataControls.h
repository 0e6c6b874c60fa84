#pragma once

#include "grid/Grille.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace qp::grid
{
class GridModel;
}

namespace qp::competition
{

// The data controls of the workspace (datDonnee): for each grid, the model
// its owner bound to it and the current cell the user is on. The
// domain objects bind their models and ask for a row to become current; the
// grid views follow, and tell back where the user is.
class DataControls : public QObject
{
    Q_OBJECT
public:
    explicit DataControls(QObject *parent = nullptr) : QObject(parent) {}

    grid::GridModel *model(grid::Grille grille) const;
    // The owner binds its model (nullptr: the grid shows nothing).
    void bind(grid::Grille grille, grid::GridModel *model);

    // The current cell, as the view reports it; -1 when none.
    int currentRow(grid::Grille grille) const { return m_bindings.value(grille).row; }
    int currentColumn(grid::Grille grille) const { return m_bindings.value(grille).column; }
    QString currentField(grid::Grille grille) const;
    // The view reports the cell the user moved to.
    void setCurrent(grid::Grille grille, int row, int column);

    // The rows the user selected (ascending): read from the grid's view when
    // asked, else the rows set last.
    QList<int> selectedRows(grid::Grille grille) const;
    void setSelectedRows(grid::Grille grille, QList<int> rows) { m_bindings[grille].selected = std::move(rows); }
    // The view of the grid reads its selection itself; the reader goes with
    // `context` (the view's side). A view extends its selection after it has
    // moved the current cell (Shift+Down, Shift+click), so a copy taken when
    // the cell moves would miss the last row.
    using SelectionReader = std::function<QList<int>()>;
    void setSelectionReader(grid::Grille grille, QObject *context, SelectionReader reader)
    {
        m_readers.insert(grille, {context, std::move(reader)});
    }

    // The owner makes a row current (the column of `field` when given, else
    // the column stays): the view moves there without the leaving checks.
    void moveTo(grid::Grille grille, int row, const QString &field = {});
    // Gives the grid the focus (when it is shown).
    void focus(grid::Grille grille) { Q_EMIT focusRequested(grille); }
    // Closes the cell being edited in the grid's view, its text dropped: the
    // row's other values are the owner's to keep or drop.
    void cancelEdit(grid::Grille grille) { Q_EMIT cancelEditRequested(grille); }

    // Leaves the edited row of the grid as the user does (cell check of the
    // open editor, row check, write); false when it is refused. Without a
    // view, the model's own commit.
    bool leaveRow(grid::Grille grille);
    // The view of the grid leaves its rows itself, drops what was typed in
    // them (the cell being edited with the row) and tells which row is being
    // typed (a cell changed in its editor, not yet sent, counts); all go with
    // `context` (the view's side), so that a closed window leaves none behind.
    using RowLeaver = std::function<bool()>;
    using RowDropper = std::function<void()>;
    using TypedRowReader = std::function<int()>;
    void setRowLeaver(grid::Grille grille, QObject *context, RowLeaver leaver, RowDropper dropper = {},
                      TypedRowReader typedRow = {})
    {
        m_leavers.insert(grille, {context, std::move(leaver), std::move(dropper), std::move(typedRow)});
    }
    // The row being typed in the grid, -1 when none: without a view, the
    // model's pending row.
    int typedRow(grid::Grille grille) const;
    // Leaves the edited row of every grid, in the order of the grids; false
    // at the first one refused (its message shown, the row kept), the grids
    // after it untouched. The rows of `sauf` are left alone, even by a grid
    // that leaves them with its own (a deletion takes them as typed).
    bool leaveAllRows(const QList<grid::Grille> &sauf = {});
    // The row being typed in the grid (the view's cell being edited with it)
    // dropped, unwritten: it is being deleted.
    void dropRow(grid::Grille grille);
    // Drops the edited row of every grid (the rows shown are going away).
    void dropAllRows();

Q_SIGNALS:
    void bound(qp::grid::Grille grille);
    void moveRequested(qp::grid::Grille grille, int row, int column);
    void focusRequested(qp::grid::Grille grille);
    void cancelEditRequested(qp::grid::Grille grille);
    // The current row of the grid changed (by the user or by its owner).
    void currentRowChanged(qp::grid::Grille grille, int row);
    // The user answered a Yes/No cell of the row with O or N (it is written).
    void yesNoWritten(qp::grid::Grille grille, int row, const QString &field);

private:
    struct Binding {
        QPointer<grid::GridModel> model;
        int row = -1;
        int column = -1;
        QList<int> selected;
    };
    QMap<grid::Grille, Binding> m_bindings;
    struct Leaver {
        QPointer<QObject> context;
        RowLeaver leave;
        RowDropper drop;
        TypedRowReader typedRow;
    };
    QMap<grid::Grille, Leaver> m_leavers;
    QList<grid::Grille> m_laissees; // the rows leaveAllRows leaves alone
    struct Reader {
        QPointer<QObject> context;
        SelectionReader read;
    };
    QMap<grid::Grille, Reader> m_readers;
};

} // namespace qp::competition
