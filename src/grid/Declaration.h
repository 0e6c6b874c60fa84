#pragma once

// What a grid is made of: its columns as the window lays them out, the query
// that gives its rows, the one base table it writes by key, and the checks
// that can refuse a typed value or the leaving of an edited row. See
// src/grid/README.md for how a grid is declared.

#include "core/Finding.h"
#include "grid/HelpKind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace qp::grid
{

class RowEdit;

// How a column shows its value.
enum class Format {
    Text,       // as stored
    YesNo,      // a stored boolean, shown "Oui" or "Non", typed with O or N
    ShortDate,  // a date, shown dd/MM/yyyy
    OneDecimal, // a number, shown with one decimal ("12,5")
    Place       // a place; a DNF, DQ, DNS or NM row's code is not shown
};

// One column of a grid. A column is addressed by its field: the lower-case
// name of the query column it shows (never by its position on screen).
struct Column {
    QString field{};
    // Catalogue table of the field the column shows (a field of the same
    // name): a typed text longer than that field is refused, an emptied cell
    // becomes Null or "" as the field allows. Empty for computed columns.
    QString table{};
    QString caption{}; // header text; empty for the hidden keys and twins
    int width = 80;    // in pixels
    bool visible = true;
    bool locked = false; // shown, never edited
    // Written into its table, by the key of the row: the base table, or a
    // joined table whose key the row holds.
    bool writable = false;
    Format format = Format::Text;
    HelpKind help = HelpKind::None; // typing-help list; the cell editor then has a button
    // A performance shown in its mask is edited as its digits (01h02'03''
    // as 10203, 5km250m as 5250).
    bool editDigits = false;
    // With editDigits: a cell without digits (empty, a status text) is
    // edited as the number of such a text, 99999999, until it is typed over;
    // left without typing, it keeps its value.
    bool editEmptyDigits = false;
    // A name of a person, club, team, race or place: sorted in French order
    // (Émile between Élodie and Eric).
    bool name = false;
    // Field a header click sorts on; empty: the grid rule (a performance
    // shown as text sorts on its numeric twin, lap labels on the lap number).
    QString sortField{};
    // A header click on a column the rows cannot be sorted by does nothing.
    bool sortable = true;
    // A value typed again as it stands is an edit all the same (its check
    // runs): a bib typed again on its own result row is told.
    bool retypeIsEdit = false;
    // Rows without a value come after those that have one, whichever way
    // the column is sorted: the unranked teams after the ranked ones.
    bool emptyLast = false;
    // A locked Yes/No column that the O and N keys still write: no typing,
    // no Delete (a validation flag is never emptied).
    bool yesNoKeys = false;
    // The fields of the row this column's value is worked out from when a
    // check or a fill-in writes it (a limitation masked by its unit, a label
    // built from a layout and a size): it is written only while they still
    // hold what was read. A text kept as typed is built from nothing.
    QStringList builtFrom{};
};

// The rows of a grid: one SELECT written in code (never built from typed
// text) whose output columns are named as the grid's fields, and the values
// bound to its parameters (filters, the competition's number...). The model
// adds the order and, to read one row again, a condition on the key.
struct Query {
    QString select{};
    QVariantList params{};
};

// The one table a grid writes. Its writable columns are written, into the
// fields of the same name, on the row whose key is the key column's value; a
// new row is inserted and gets its key back. Joined columns (a team name
// shown beside an entry) are written only into their own joined table.
struct BaseTable {
    QString table{}; // catalogue table
    QString key{};   // its counter key; also a column of the grid
};

// A table joined into the grid's rows (the athlete of an entry) whose own
// fields may be edited in the grid: its writable columns that changed are
// written into the row of that table whose key is the key column's value,
// with the base row and in the same transaction. A row without that key
// writes none of them (a fill-in first links the row to its athlete or team).
struct JoinedTable {
    QString table{};     // catalogue table
    QString keyColumn{}; // grid field holding the key (noathlete)
    QString key{};       // the table's counter key
};

struct Sort {
    QString field{}; // one of the grid's fields
    bool descending = false;
    bool operator==(const Sort &) const = default;
};

// A typed value about to go into its cell. The check sees the row with the
// typed value already in the cell; it writes the normalised value (upper
// case, a four-digit year) and the derived columns through the RowEdit.
struct CellEdit {
    int column = -1;
    QString field{};
    QVariant before{}; // the cell's value before the edit
    QVariant typed{};  // the typed value ("" already turned into the field's empty value)
};

// Answer of a cell check. Refused: the cell stays in edit with the typed
// text. Refused and restored: the cell gets back its value before the edit.
enum class CellOutcome { Accept, Refuse, RefuseRestore };
struct CellVerdict {
    CellOutcome outcome = CellOutcome::Accept;
    std::optional<Finding> finding{}; // the message to show; none for a silent refusal
    // An accepted value may carry a warning (a time smaller than the row
    // above): it never refuses and is shown once the row is written.
    std::optional<Finding> warning{};
    // Refused: the row's other pending changes are dropped as well (the row
    // as stored comes back).
    bool dropRow = false;

    static CellVerdict accept() { return {}; }
    static CellVerdict refuse(std::optional<Finding> f = std::nullopt) { return {CellOutcome::Refuse, std::move(f)}; }
    static CellVerdict restore(std::optional<Finding> f = std::nullopt)
    {
        return {CellOutcome::RefuseRestore, std::move(f)};
    }
    bool accepted() const { return outcome == CellOutcome::Accept; }
};

// Answer of a row check: a refused row stays in the grid, unwritten, with
// the focus on it (on the column at fault when one is named).
struct RowVerdict {
    bool accepted = true;
    std::optional<Finding> finding{};
    QString faultField{};             // column to make current; empty: the current one stays
    std::optional<Finding> warning{}; // shown once the row is written, as a cell's warning

    static RowVerdict accept() { return {}; }
    static RowVerdict refuse(std::optional<Finding> f = std::nullopt, QString field = {})
    {
        return {false, std::move(f), std::move(field)};
    }
};

// The checks see the edited row and may write derived columns into it (the
// league from the department, the category from the birth year); a refusal
// leaves the row as it was before the check.
using CellCheck = std::function<CellVerdict(RowEdit &row, CellEdit &cell)>;
using RowCheck = std::function<RowVerdict(RowEdit &row)>;

struct Declaration {
    QList<Column> columns{};
    BaseTable base{};
    QList<JoinedTable> joined{};
    Sort defaultSort{};     // the owner's default ChampTri
    QStringList tieBreak{}; // fields ordering rows the sort leaves equal; the key when empty
    // In place of `tieBreak` where the ties follow the sort: the fields, with
    // their directions, that order the rows the sort leaves equal.
    std::function<QList<Sort>(const Sort &sort)> tieBreakFor{};
    // Fields, with their directions, that order the rows before the sort
    // field does (the lap kind before the lap's time); none when empty.
    std::function<QList<Sort>(const Sort &sort)> leadFor{};
    CellCheck cellCheck{}; // empty: every value that fits its field is accepted
    RowCheck rowCheck{};   // empty: every row is written
    // Runs inside the transaction that writes an edited row, once the row
    // has its key: what the row's new values make stale (the podiums of a
    // typed place) goes with them, all or nothing. Asks and shows nothing.
    std::function<void(RowEdit &row, const QVariant &key)> inWrite{};
    // Empty value of a performance's numeric twin: 99999999 (smaller is
    // better) unless the grid's race is run over a fixed duration (0).
    std::function<bool()> fixedDuration{};
    // Set by setColumns<Col>(): the column enum the grid is addressed with.
    std::optional<std::type_index> columnEnum{};

    // Addressing a grid with another grid's column enum is a program fault
    // (qp::Error).
    void checkEnum(const std::type_info &type) const;

    // A column's settings, to adapt the table to the owner (a column shown
    // only in one management type).
    template <typename Col>
    requires std::is_enum_v<Col> Column &column(Col c) { return columns[static_cast<qsizetype>(c)]; }
};

// The columns of a grid addressed by a column enum whose enumerators are the
// columns in design order, ending with Count: one Column per enumerator.
template <typename Col> using ColumnArray = std::array<Column, static_cast<std::size_t>(Col::Count)>;

// The declaration's columns from the grid's column table (QP_GRID_COLUMNS).
template <typename Col> void setColumns(Declaration &d)
{
    const ColumnArray<Col> columns = columnTable(Col{});
    d.columns = QList<Column>(columns.begin(), columns.end());
    d.columnEnum = std::type_index(typeid(Col));
}

// A column table of the program, as its declaration registers it.
struct TableDeclaree {
    std::type_index colonnes;
    const char *nom; // the name of its column enum
};
// Every column table the program's code declares, each once: QP_GRID_COLUMNS
// registers each as the program starts, wherever and however it is written.
QList<TableDeclaree> tablesDeclarees();
// Registers a column table (QP_GRID_COLUMNS does it); answers true.
bool declarerTable(std::type_index colonnes, const char *nom);

// The field of a column of a column table.
template <typename Col>
requires std::is_enum_v<Col> QString field(Col c)
{
    return QString::fromLatin1(fieldName(c));
}

} // namespace qp::grid

// One column table per grid: the columns in design order, a row each,
//     X(table, field, settings...)
// `table` the catalogue table of the field (left empty for a computed
// column), `field` the lower-case query column, `settings` designated
// initialisers of Column's other members in their order (.caption, .width,
// .visible, .locked, .writable...). QP_GRID_COLUMNS(Col, LIST) makes of the
// list the column enum, whose enumerators are the fields, then Count; the
// table, columnTable(Col{}); and fieldName(Col). A column is thus named once,
// and the model checks its field against the catalogue when it is made. The
// table registers itself (tablesDeclarees), so that what walks every grid
// finds it.
#define QP_GRID_ENUMERATOR(table_, field_, ...) field_,
#define QP_GRID_FIELD_NAME(table_, field_, ...) #field_,
#define QP_GRID_COLUMN(table_, field_, ...)                                                                            \
    ::qp::grid::Column{.field = QStringLiteral(#field_), .table = QStringLiteral(#table_) __VA_OPT__(, ) __VA_ARGS__},
#define QP_GRID_COLUMNS(Col, LIST)                                                                                     \
    enum class Col { LIST(QP_GRID_ENUMERATOR) Count };                                                                 \
    inline ::qp::grid::ColumnArray<Col> columnTable(Col)                                                               \
    {                                                                                                                  \
        return {{LIST(QP_GRID_COLUMN)}};                                                                               \
    }                                                                                                                  \
    constexpr const char *fieldName(Col c)                                                                             \
    {                                                                                                                  \
        constexpr const char *fields[] = {LIST(QP_GRID_FIELD_NAME)};                                                   \
        return fields[static_cast<int>(c)];                                                                            \
    }                                                                                                                  \
    [[maybe_unused]] static const bool qpTableDeclaree##Col = ::qp::grid::declarerTable(typeid(Col), #Col);
