#pragma once

#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "grid/Declaration.h"
#include "grid/RowEdit.h"
#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace qp::grid
{

// Outcome of leaving an edited row.
struct RowCommit {
    enum class Status {
        Unchanged, // nothing to write (no pending row, or no change)
        Written,   // the row is in the database
        Refused,   // the row check refused it: it stays pending
        Failed     // the database refused it: it stays pending, `error` says why
    };
    Status status = Status::Unchanged;
    int faultColumn = -1;             // Refused: the column at fault, -1 for none
    std::optional<Finding> finding{}; // Refused: the message to show
    std::optional<Error> error{};     // Failed
    std::optional<Finding> warning{}; // Written: the warning kept while the row was edited
    // Failed because another workstation changed or deleted the row since it
    // was read: the row now (-1 when gone), and the value typed here in
    // `faultColumn` where the other typed too, to show in its cell's editor.
    int row = -1;
    QString retype{};

    bool left() const { return status == Status::Unchanged || status == Status::Written; }
};

// The last refusal of a typed value, for the view that shows its message.
struct CellRefusal {
    int row = -1;
    int column = -1;
    CellOutcome outcome = CellOutcome::Refuse;
    std::optional<Finding> finding{};
    std::optional<Error> error{}; // the check itself failed (a lookup in the database)
};

// The one table model of every grid: the rows of a query in memory, one
// pending row (the row being edited, whose changes are not yet written), the
// cell check on each typed value and the row check when the row is left,
// then the write of the writable columns into the base table by key.
//
// The view drives it: setData() for a typed value, commitRow() when the
// user leaves the row, revertRow() to drop its changes. submit() and
// revert(), which Qt's views call when a cell editor closes, do nothing: a
// row is written when it is left, not when a cell is.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Checks the declaration against itself and the schema catalogue (a
    // fault there is a program fault: qp::Error).
    GridModel(Database &db, Declaration declaration, QObject *parent = nullptr);

    const Declaration &declaration() const { return m_decl; }
    const Column &columnDef(int column) const { return m_decl.columns.at(column); }
    // Column showing the field, -1 when none.
    int column(const QString &field) const { return m_columnOf.value(field, -1); }
    // Column of an enumerator of the grid's column enum; another grid's
    // enumerator is a program fault (qp::Error).
    template <typename Col>
    requires std::is_enum_v<Col>
    int column(Col c) const
    {
        m_decl.checkEnum(typeid(Col));
        return static_cast<int>(c);
    }

    // --- Rows --------------------------------------------------------------
    // The query of the rows (the owner's filters); read by reload().
    void setQuery(Query query) { m_query = std::move(query); }
    const Query &query() const { return m_query; }
    // Reads the rows again in the current sort order; a pending row is
    // dropped. Returns the row of `key` (-1 when absent or not given).
    int reload(const QVariant &key = {});
    // Drops every row (a page that shows nothing).
    void clear();
    // Reads the row of `key` again after the program wrote it in the
    // database (a pending edit of that row is kept). False when the grid
    // does not hold it.
    bool refreshRow(const QVariant &key);

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const { return value(row, column(field)); }
    template <typename Col>
    requires std::is_enum_v<Col> QVariant value(int row, Col c)
    const { return value(row, column(c)); }
    // The value as read from the database (before the pending edit).
    QVariant recordValue(int row, int column) const;
    // What the grid read of a row for the fields of one table (the base or a
    // joined one), each field once: what a form filled from the row compares
    // its write with.
    schema::FieldValues recordOf(int row, const QString &table) const;
    QVariant key(int row) const;
    int rowOfKey(const QVariant &key) const;
    // True when the row is the last one and its `field` is not Null (the
    // grid keys add a row only below a filled last row).
    bool isLastFilledRow(int row, const QString &field) const;

    // --- The pending row ---------------------------------------------------
    bool hasPending() const { return m_pending.has_value(); }
    int pendingRow() const { return m_pending ? m_pending->row : -1; }
    bool isNewRow(int row) const { return m_pending && m_pending->row == row && m_pending->isNew; }

    // A typed value: cell check, then the field's size and type; accepted,
    // it goes into the pending row. False when refused (lastRefusal() says
    // how) or when the column cannot be edited.
    bool setCell(int row, int column, const QVariant &typed);
    // The program's own write into a cell (a fill-in, a derived value): no
    // check; the row becomes pending.
    void setValue(int row, int column, const QVariant &value);
    // Clears a cell as the Delete key does: Null, or "" where the field
    // accepts an empty text; a performance also resets its numeric twin.
    void clearCell(int row, int column);
    // The edited row's values and record, for a fill-in that reads and
    // writes several cells; nothing when the row is out of range.
    template <typename F> auto editRow(int row, F &&f);

    // Drops the pending changes and keeps the row (a new row stays, empty):
    // a fill-in then writes its keys and the values it kept.
    void discardChanges();

    // The cells of the row as text (Null reads ""), by field in column
    // order: only the listed fields, or every field but them.
    enum class Fields { Only, Except };
    OrderedMap<QString> rowTexts(int row, Fields which, const QStringList &fields) const;
    // Writes back the texts that differ from the row's cells; an empty text
    // becomes Null. The row becomes pending when anything is written.
    void setRowTexts(int row, const OrderedMap<QString> &texts);

    // Leaves the pending row: row check, then write. A refused or failed row
    // stays pending.
    RowCommit commitRow();
    // Drops the pending changes; a new row that was never written goes away.
    void revertRow();
    // A new row at the end (the key Null), pending with the given values by
    // field, and its row; nothing when the pending row could not be left first.
    std::optional<int> appendRow(const QVariantMap &initial = {});
    // Deletes the rows from the base table by key, in one transaction, and
    // from the grid. A failure leaves both unchanged and is thrown. A row is
    // deleted only while it holds what the grid read of it: one changed
    // elsewhere since is kept and shown as it stands, the others deleted,
    // and the collision thrown once (schema::notDeleted); one already
    // deleted elsewhere is gone as asked. `avant` runs in the same
    // transaction before each row's deletion (what refers to it let go), and
    // is undone for a row kept.
    void deleteRows(QList<int> rows, const std::function<void(const QVariant &key)> &avant = {});
    // Takes the rows of the keys out of the grid, the base untouched (their
    // owner deleted them); the pending row, not among them, stays as typed.
    void forgetRows(const QList<QVariant> &keys);

    const std::optional<CellRefusal> &lastRefusal() const { return m_lastRefusal; }

    // A warning met while the row was edited (by a check, or by the page
    // after a value went into its cell): it refuses nothing and comes with
    // the next row written, so that it is shown after the write.
    void keepWarning(const Finding &warning) { m_warning = warning; }
    const std::optional<Finding> &keptWarning() const { return m_warning; }
    // The kept warning, shown now by the page (no longer kept for the write).
    std::optional<Finding> takeWarning() { return std::exchange(m_warning, std::nullopt); }

    // Changes a column's settings at run time (caption, width, visible,
    // locked, format, list); its field, table and writing stay.
    void setColumn(int column, Column settings);

    // --- Sort --------------------------------------------------------------
    const Sort &sort() const { return m_sort; }
    // Sets the sort without reading the rows (the owner's stored sort).
    void setSort(const Sort &sort);
    // The header click: sorts on the column's sort field, keeping the row of
    // `key` current. Nothing on an empty grid (the sort stays as it was) or
    // when the pending row cannot be left; else the row of the key.
    std::optional<int> sortByColumn(int column, bool descending, const QVariant &key);
    // (The field it sorts on: headerSortField below.)

    // --- QAbstractTableModel -----------------------------------------------
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool submit() override { return true; }
    void revert() override {}

    // The text a cell shows for a value, in the column's format.
    static QString displayText(const Column &column, const QVariant &value);

signals:
    // A typed value went into its cell (the fill-ins start from here).
    void valueWritten(int row, int column);
    // A row was written to the database.
    void rowWritten(int row);

private:
    struct Pending {
        int row = -1;
        bool isNew = false;
        QList<QVariant> cells;
        // The cells that hold the text typed into them as it stands: built
        // from nothing else of the row (a label typed by hand).
        QSet<int> asTyped{};
    };
    // Whether the pending value of `column` was worked out from the row's
    // other cells (by a check or a fill-in), as its declaration says.
    bool builtFromRow(const Pending &p, int column) const;

    void validate() const;
    QVariant emptyValue(int column) const;
    std::optional<Finding> fitsField(int column, const QVariant &value) const;
    Pending &pendingFor(int row);
    // The writable columns written into a table (the base or a joined one).
    QList<int> writableColumns(const QString &table) const;
    void writePending();
    // What the row held when read, for a write into `table` of the columns
    // `written`: their values and the row's links.
    schema::RowAsRead asRead(const Pending &p, const QString &table, const QList<int> &written) const;
    // The pending row after a write that found it changed or deleted
    // elsewhere: read again, what is told.
    RowCommit collided(const Error &e, const schema::RowCollision &collision);
    QString orderBy() const;
    QList<QVariant> readRow(const QSqlQuery &q, const QList<int> &at) const;
    std::optional<QList<QVariant>> readByKey(const QVariant &key);
    void emitRowChanged(int row);

    Database &m_db;
    Declaration m_decl;
    QHash<QString, int> m_columnOf;
    int m_keyColumn = -1;
    Query m_query;
    Sort m_sort;
    QList<QList<QVariant>> m_rows;
    std::optional<Pending> m_pending;
    std::optional<CellRefusal> m_lastRefusal;
    std::optional<Finding> m_warning;
};

template <typename F> auto GridModel::editRow(int row, F &&f)
{
    Pending &p = pendingFor(row);
    RowEdit edit(m_decl, row, p.cells, m_rows[row], p.isNew);
    if constexpr (std::is_void_v<decltype(f(edit))>) {
        f(edit);
        emitRowChanged(row);
    } else {
        auto result = f(edit);
        emitRowChanged(row);
        return result;
    }
}

// The field a header click on `column` orders the rows by: the column's own
// sort field, else the grid rule (a performance shown as text sorts on its
// numeric twin, lap labels on the lap number) when the grid has that field,
// else the field shown.
QString headerSortField(const QList<Column> &columns, int column);

} // namespace qp::grid
