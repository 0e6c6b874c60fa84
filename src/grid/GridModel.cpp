#include "grid/GridModel.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/HelpersGrille.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "database/ValueConversion.h"
#include "reference/GridCells.h"

#include <QDate>
#include <QSqlRecord>

#include <algorithm>
#include <vector>

namespace qp::grid
{

namespace
{
// Filled as the program's libraries load, before main; read only after.
std::vector<TableDeclaree> &registreTables()
{
    static std::vector<TableDeclaree> tables;
    return tables;
}
} // namespace

bool declarerTable(std::type_index colonnes, const char *nom)
{
    std::vector<TableDeclaree> &tables = registreTables();
    if (std::ranges::none_of(tables, [&colonnes](const TableDeclaree &t) { return t.colonnes == colonnes; }))
        tables.push_back({colonnes, nom});
    return true;
}

QList<TableDeclaree> tablesDeclarees()
{
    return QList<TableDeclaree>(registreTables().begin(), registreTables().end());
}

namespace
{

// A fault in a grid's declaration: found when the grid is made, so it shows
// in the first test that builds it.
[[noreturn]] void declarationFault(const QString &what)
{
    throw Error(rt::kInvalidCall, QStringLiteral("Grille mal déclarée : %1").arg(what));
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// A cell that holds nothing: Null, or the empty text of a field that takes one.
bool emptyCell(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool blanksAlone(const QVariant &v)
{
    return v.typeId() == QMetaType::QString && !v.toString().isEmpty() && v.toString().trimmed().isEmpty();
}

bool numeric(schema::FieldType type)
{
    using schema::FieldType;
    return type == FieldType::Byte || type == FieldType::Integer || type == FieldType::Long ||
           type == FieldType::Double;
}

reference::KindChamp kindOf(schema::FieldType type)
{
    switch (type) {
    case schema::FieldType::Byte:
        return reference::KindChamp::Byte;
    case schema::FieldType::Integer:
        return reference::KindChamp::Integer;
    case schema::FieldType::Long:
        return reference::KindChamp::Long;
    case schema::FieldType::Text:
        return reference::KindChamp::Text;
    default:
        return reference::KindChamp::Other;
    }
}

// A value typed into a Yes/No cell: "Oui", "o", "-1", true...
QVariant yesNoValue(const QVariant &typed)
{
    if (typed.isNull())
        return typed;
    if (typed.typeId() == QMetaType::Bool)
        return Database::toStored(typed.toBool());
    const QString t = typed.toString().trimmed().toLower();
    if (t.isEmpty())
        return QVariant();
    if (t == QLatin1String("o") || t == QLatin1String("oui"))
        return Database::toStored(true);
    if (t == QLatin1String("n") || t == QLatin1String("non"))
        return Database::toStored(false);
    return schema::convertValue(t, schema::FieldType::Boolean).value_or(typed);
}

} // namespace

GridModel::GridModel(Database &db, Declaration declaration, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_decl(std::move(declaration))
{
    for (int c = 0; c < m_decl.columns.size(); ++c) {
        if (!m_columnOf.contains(m_decl.columns[c].field))
            m_columnOf.insert(m_decl.columns[c].field, c);
    }
    validate();
    m_keyColumn = column(m_decl.base.key);
    m_sort = m_decl.defaultSort;
}

void GridModel::validate() const
{
    if (m_decl.columns.isEmpty())
        declarationFault(QStringLiteral("aucune colonne"));
    for (const Column &c : m_decl.columns) {
        if (c.field.isEmpty() || c.field != c.field.toLower())
            declarationFault(QStringLiteral("le champ « %1 » doit être en minuscules").arg(c.field));
        if (!c.table.isEmpty())
            schema::field(c.table, c.field); // throws for an unknown field
        if (!c.sortField.isEmpty() && !m_columnOf.contains(c.sortField))
            declarationFault(QStringLiteral("tri sur %1, qui n'est pas une colonne").arg(c.sortField));
    }
    const schema::TableDef &base = schema::table(m_decl.base.table);
    if (!m_columnOf.contains(m_decl.base.key) || !base.hasField(m_decl.base.key))
        declarationFault(QStringLiteral("la clé %1").arg(m_decl.base.key));
    for (const JoinedTable &j : m_decl.joined) {
        const schema::TableDef &t = schema::table(j.table);
        if (!m_columnOf.contains(j.keyColumn) || !t.hasField(j.key) || schema::sameName(j.table, base.name))
            declarationFault(QStringLiteral("la clé %1 de %2").arg(j.keyColumn, j.table));
    }
    // A writable column is written into its own table: the base table or a
    // joined one, never through its key.
    for (const Column &c : m_decl.columns) {
        if (!c.writable)
            continue;
        const bool joined = std::ranges::any_of(
            m_decl.joined, [&c](const JoinedTable &j) { return schema::sameName(j.table, c.table); });
        if ((!schema::sameName(c.table, base.name) && !joined) || c.field == m_decl.base.key)
            declarationFault(QStringLiteral("la colonne modifiable %1").arg(c.field));
    }
    for (const QString &f : m_decl.tieBreak + QStringList{m_decl.defaultSort.field}) {
        if (!f.isEmpty() && !m_columnOf.contains(f))
            declarationFault(QStringLiteral("l'ordre sur %1").arg(f));
    }
}

// ---------------------------------------------------------------------------
// Rows

QString GridModel::orderBy() const
{
    // Names sort in French order; an empty Yes/No cell is a No (a row
    // whose flag was never set sorts with the others, not before them).
    const auto term = [this](const QString &field, bool descending) {
        const QString t = QStringLiteral("\"%1\"").arg(field);
        const Column &c = m_decl.columns[column(field)];
        const QString sens = descending ? QStringLiteral(" DESC") : QString();
        if (c.format == Format::YesNo)
            return QStringLiteral("COALESCE(%1, 0)").arg(t) + sens;
        const QString valeur = (c.name ? t + names::kCollate : t) + sens;
        return c.emptyLast ? QStringLiteral("%1 IS NULL, ").arg(t) + valeur : valeur;
    };
    QStringList terms;
    if (m_decl.leadFor && !m_sort.field.isEmpty())
        for (const Sort &s : m_decl.leadFor(m_sort))
            terms << term(s.field, s.descending);
    if (!m_sort.field.isEmpty())
        terms << term(m_sort.field, m_sort.descending);
    QList<Sort> ties;
    if (m_decl.tieBreakFor) {
        ties = m_decl.tieBreakFor(m_sort);
    } else {
        for (const QString &f : m_decl.tieBreak.isEmpty() ? QStringList{m_decl.base.key} : m_decl.tieBreak)
            ties << Sort{f, false};
    }
    for (const Sort &s : ties) {
        if (s.field != m_sort.field)
            terms << term(s.field, s.descending);
    }
    if (terms.isEmpty())
        terms << term(m_decl.base.key, false);
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

QList<QVariant> GridModel::readRow(const QSqlQuery &q, const QList<int> &at) const
{
    QList<QVariant> row;
    row.reserve(at.size());
    for (int i : at)
        row.append(q.value(i));
    return row;
}

namespace
{
QList<int> queryColumns(const QSqlRecord &record, const QList<Column> &columns)
{
    QList<int> at;
    at.reserve(columns.size());
    for (const Column &c : columns) {
        const int i = record.indexOf(c.field);
        if (i < 0)
            declarationFault(QStringLiteral("la requête n'a pas de colonne %1").arg(c.field));
        at.append(i);
    }
    return at;
}
} // namespace

int GridModel::reload(const QVariant &key)
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT * FROM (") + m_query.select + QStringLiteral(") AS g") + orderBy(),
                             m_query.params);
    QList<QList<QVariant>> rows;
    if (q.next()) {
        const QList<int> at = queryColumns(q.record(), m_decl.columns);
        do {
            rows.append(readRow(q, at));
        } while (q.next());
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_pending.reset();
    m_lastRefusal.reset();
    endResetModel();
    return key.isNull() ? -1 : rowOfKey(key);
}

void GridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_pending.reset();
    m_lastRefusal.reset();
    endResetModel();
}

bool GridModel::refreshRow(const QVariant &key)
{
    const int row = rowOfKey(key);
    if (row < 0)
        return false;
    const std::optional<QList<QVariant>> lu = readByKey(key);
    if (!lu)
        return false;
    m_rows[row] = *lu;
    emitRowChanged(row);
    return true;
}

std::optional<QList<QVariant>> GridModel::readByKey(const QVariant &key)
{
    QVariantList params = m_query.params;
    params << key;
    QSqlQuery q = m_db.query(QStringLiteral("SELECT * FROM (") + m_query.select +
                                 QStringLiteral(") AS g WHERE \"%1\" = ?").arg(m_decl.base.key),
                             params);
    if (!q.next())
        return std::nullopt;
    return readRow(q, queryColumns(q.record(), m_decl.columns));
}

QVariant GridModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_decl.columns.size())
        return {};
    if (m_pending && m_pending->row == row)
        return m_pending->cells.at(column);
    return m_rows.at(row).at(column);
}

schema::FieldValues GridModel::recordOf(int row, const QString &table) const
{
    schema::FieldValues out;
    if (row < 0 || row >= m_rows.size())
        return out;
    const schema::TableDef &def = schema::table(table);
    for (int c = 0; c < m_decl.columns.size(); ++c) {
        const Column &col = m_decl.columns[c];
        if (!schema::sameName(col.table, table) || !def.hasField(col.field) ||
            std::ranges::any_of(out, [&col](const auto &v) { return schema::sameName(v.first, col.field); }))
            continue;
        out.append({col.field, m_rows[row][c]});
    }
    return out;
}

QVariant GridModel::recordValue(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_decl.columns.size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant GridModel::key(int row) const
{
    return recordValue(row, m_keyColumn);
}

int GridModel::rowOfKey(const QVariant &key) const
{
    if (key.isNull())
        return -1;
    const QString wanted = key.toString();
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant &k = m_rows[r][m_keyColumn];
        if (!k.isNull() && k.toString() == wanted)
            return r;
    }
    return -1;
}

bool GridModel::isLastFilledRow(int row, const QString &field) const
{
    return row >= 0 && row == m_rows.size() - 1 && !value(row, column(field)).isNull();
}

// ---------------------------------------------------------------------------
// The pending row

GridModel::Pending &GridModel::pendingFor(int row)
{
    if (row < 0 || row >= m_rows.size())
        throw rt::error(rt::kSubscript);
    if (m_pending && m_pending->row != row)
        throw Error(rt::kInvalidCall, QStringLiteral("Une autre ligne de la grille est en cours de modification."));
    if (!m_pending)
        m_pending = Pending{row, false, m_rows[row]};
    return *m_pending;
}

void GridModel::emitRowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QVariant GridModel::emptyValue(int column) const
{
    const Column &c = m_decl.columns.at(column);
    if (c.table.isEmpty())
        return {};
    const schema::FieldDef &f = schema::field(c.table, c.field);
    return reference::ValeurCelluleEffacee(kindOf(f.type), f.allowZeroLength);
}

std::optional<Finding> GridModel::fitsField(int column, const QVariant &value) const
{
    const Column &c = m_decl.columns.at(column);
    if (c.table.isEmpty() || value.isNull())
        return std::nullopt;
    const schema::FieldDef &f = schema::field(c.table, c.field);
    if (f.isText()) {
        if (!schema::valueFits(c.table, c.field, value))
            return Finding{.message = schema::kMessageValueTooLong, .field = c.field};
        return std::nullopt;
    }
    // A number typed is its digits alone, with one decimal part at most; a
    // sign is none: "-1" was stored as a place ahead of the winner's.
    if (numeric(f.type) && value.typeId() == QMetaType::QString &&
        lireDecimalCellule(value.toString(), std::numeric_limits<double>::max()).refusee())
        return Finding{.message = schema::kMessageValeurIncorrecte, .field = c.field};
    if (!schema::convertValue(value, f.type))
        return Finding{.message = schema::kMessageValeurIncorrecte, .field = c.field};
    return std::nullopt;
}

bool GridModel::setCell(int row, int column, const QVariant &typed)
{
    m_lastRefusal.reset();
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_decl.columns.size())
        return false;
    const Column &def = m_decl.columns[column];
    const bool keysOnly = def.yesNoKeys && def.format == Format::YesNo;
    if ((def.locked && !keysOnly) || (m_pending && m_pending->row != row))
        return false;

    const QVariant before = value(row, column);
    QVariant v = def.format == Format::YesNo ? yesNoValue(typed) : typed;
    // Blanks alone are no value: the cell is emptied as Delete empties it,
    // before any check or fill-in sees them. Stored, " " showed nothing and
    // yet was a category, a licence or a time's text that no search, count
    // or ranking took for none; seen by a check, it made a podium on a row
    // without one or offered an entry for a team nobody named.
    bool emptied = v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
    if (emptied)
        v = emptyValue(column);
    // An unchanged cell is not an edit, nor an empty one emptied: Null and
    // the empty text are both nothing (the row Ctrl+N opened asked for the
    // entry of a team nobody named).
    if ((sameValue(v, before) || (emptied && emptyCell(before))) && !def.retypeIsEdit)
        return true;

    // The check works on a copy, so that a refusal leaves the row untouched.
    Pending tentative = m_pending ? *m_pending : Pending{row, false, m_rows[row]};
    tentative.cells[column] = v;
    RowEdit edit(m_decl, row, tentative.cells, m_rows[row], tentative.isNew);
    CellEdit cell{column, def.field, before, v};
    CellVerdict verdict;
    if (m_decl.cellCheck) {
        try {
            verdict = m_decl.cellCheck(edit, cell);
            if (!verdict.accepted()) {
                m_lastRefusal = CellRefusal{row, column, verdict.outcome, std::move(verdict.finding)};
                if (verdict.dropRow)
                    discardChanges();
                return false;
            }
        } catch (const Error &e) {
            // A check that cannot be made refuses the value.
            m_lastRefusal = CellRefusal{row, column, CellOutcome::RefuseRestore, std::nullopt, e};
            return false;
        }
    }
    if (std::optional<Finding> f = fitsField(column, tentative.cells[column])) {
        m_lastRefusal = CellRefusal{row, column, CellOutcome::RefuseRestore, std::move(f)};
        return false;
    }
    if (!emptied && blanksAlone(tentative.cells[column])) {
        // Blanks alone that a check wrote back (a typed text it kept as
        // typed) are no value either.
        tentative.cells[column] = emptyValue(column);
        emptied = true;
    }
    if (verdict.warning)
        m_warning = verdict.warning;
    if (emptied) {
        // An emptied performance also empties its numeric twin.
        const bool duree = m_decl.fixedDuration && m_decl.fixedDuration();
        if (const auto twin = reference::EffacerCelluleGrillePerf(def.field, duree);
            twin && this->column(twin->champ) >= 0)
            tentative.cells[this->column(twin->champ)] = twin->valeur;
    }
    // The cells the check wrote besides the one typed are worked out, not typed.
    for (int c = 0; c < tentative.cells.size(); ++c)
        if (c != column && (!m_pending || !sameValue(tentative.cells[c], m_pending->cells[c])) &&
            !sameValue(tentative.cells[c], m_rows[row][c]))
            tentative.asTyped.remove(c);
    if (sameValue(tentative.cells[column], v))
        tentative.asTyped.insert(column);
    else
        tentative.asTyped.remove(column);
    m_pending = std::move(tentative);
    emitRowChanged(row);
    emit valueWritten(row, column);
    return true;
}

void GridModel::setValue(int row, int column, const QVariant &value)
{
    if (column < 0 || column >= m_decl.columns.size())
        throw rt::error(rt::kSubscript);
    Pending &p = pendingFor(row);
    p.cells[column] = value;
    p.asTyped.remove(column);
    emitRowChanged(row);
}

void GridModel::clearCell(int row, int column)
{
    if (column < 0 || column >= m_decl.columns.size() || m_decl.columns[column].locked)
        return;
    Pending &p = pendingFor(row);
    p.cells[column] = emptyValue(column);
    const bool duree = m_decl.fixedDuration && m_decl.fixedDuration();
    if (const auto twin = reference::EffacerCelluleGrillePerf(m_decl.columns[column].field, duree);
        twin && this->column(twin->champ) >= 0)
        p.cells[this->column(twin->champ)] = twin->valeur;
    emitRowChanged(row);
}

RowCommit GridModel::commitRow()
{
    if (!m_pending)
        return {};
    const int row = m_pending->row;
    {
        RowEdit edit(m_decl, row, m_pending->cells, m_rows[row], m_pending->isNew);
        bool anyChange = false;
        for (int c = 0; c < m_decl.columns.size() && !anyChange; ++c)
            anyChange = edit.changed(c);
        if (!anyChange) {
            // A new row left without a value goes away; an unchanged row has nothing to write.
            revertRow();
            return {};
        }
        if (m_decl.rowCheck) {
            std::optional<RowVerdict> verdict;
            try {
                verdict = m_decl.rowCheck(edit);
            } catch (const Error &e) {
                emitRowChanged(row);
                return {.status = RowCommit::Status::Failed, .error = e};
            }
            emitRowChanged(row); // the check may have written derived columns
            if (verdict->warning)
                m_warning = verdict->warning;
            if (!verdict->accepted) {
                return {RowCommit::Status::Refused, verdict->faultField.isEmpty() ? -1 : column(verdict->faultField),
                        std::move(verdict->finding), std::nullopt};
            }
        }
    }
    try {
        writePending();
    } catch (const Error &e) {
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e))
            return collided(e, *c);
        return {RowCommit::Status::Failed, -1, std::nullopt, e};
    }
    emit rowWritten(row);
    RowCommit written{.status = RowCommit::Status::Written};
    written.warning = std::exchange(m_warning, std::nullopt);
    return written;
}

QList<int> GridModel::writableColumns(const QString &table) const
{
    QList<int> columns;
    for (int c = 0; c < m_decl.columns.size(); ++c) {
        if (m_decl.columns[c].writable && schema::sameName(m_decl.columns[c].table, table))
            columns.append(c);
    }
    return columns;
}

bool GridModel::builtFromRow(const Pending &p, int column) const
{
    return !m_decl.columns[column].builtFrom.isEmpty() && !p.asTyped.contains(column);
}

schema::RowAsRead GridModel::asRead(const Pending &p, const QString &table, const QList<int> &written) const
{
    const int row = p.row;
    // What is written, and what says whose the row is: the rest of the row
    // is another workstation's to type meanwhile.
    // A value worked out from other fields of the row holds only while they
    // do: they are checked as read with it.
    QStringList sources;
    for (int c : written)
        if (builtFromRow(p, c))
            sources += m_decl.columns[c].builtFrom;
    schema::RowAsRead held;
    for (int c = 0; c < m_decl.columns.size(); ++c) {
        const Column &col = m_decl.columns[c];
        if (!schema::sameName(col.table, table) || !schema::table(table).hasField(col.field) ||
            (!written.contains(c) && !schema::isLinkField(table, col.field) && !sources.contains(col.field)))
            continue;
        if (std::ranges::any_of(held.values, [&col](const auto &v) { return v.first == col.field; }))
            continue;
        held.values.append({col.field, m_rows[row][c]});
    }
    return held;
}

void GridModel::writePending()
{
    Pending &p = *m_pending;
    const QVariant old = m_rows[p.row][m_keyColumn];
    // A row of the query without its base row (a left join) gets one at its
    // first write.
    const bool insertion = p.isNew || old.isNull();
    schema::FieldValues values;
    QList<int> written;
    for (int c : writableColumns(m_decl.base.table)) {
        // A new row gives what it has; an existing one what changed.
        if (insertion ? p.cells[c].isNull() : sameValue(p.cells[c], m_rows[p.row][c]))
            continue;
        values.append({m_decl.columns[c].field, p.cells[c]});
        written.append(c);
    }
    Transaction t(m_db);
    // Each row is written only while it still holds what this workstation
    // read of it: another workstation's value typed meanwhile, or the row
    // given to another runner, is never written over. The rows it is joined
    // through are checked too, so that a name typed goes to the runner the
    // row still belongs to.
    QVariant key;
    if (insertion)
        key = schema::writeRow(m_db, m_decl.base.table, values, std::nullopt);
    else
        key =
            schema::writeRow(m_db, m_decl.base.table, values, old.toLongLong(), asRead(p, m_decl.base.table, written));
    for (const JoinedTable &j : m_decl.joined) {
        const QVariant joinedKey = p.cells[column(j.keyColumn)];
        // Only the joined row the row had when it was read: a key the row was
        // given since names another row, whose fields are not the cells'.
        if (joinedKey.isNull() || !sameValue(joinedKey, m_rows[p.row][column(j.keyColumn)]))
            continue;
        schema::FieldValues joinedValues;
        QList<int> joinedWritten;
        for (int c : writableColumns(j.table)) {
            if (!sameValue(p.cells[c], m_rows[p.row][c])) {
                joinedValues.append({m_decl.columns[c].field, p.cells[c]});
                joinedWritten.append(c);
            }
        }
        const schema::RowAsRead held = asRead(p, j.table, joinedWritten);
        if (joinedValues.isEmpty() && held.isEmpty())
            continue;
        schema::writeRow(m_db, j.table, joinedValues, joinedKey.toLongLong(), held);
    }
    if (m_decl.inWrite) {
        RowEdit edit(m_decl, p.row, p.cells, m_rows[p.row], p.isNew);
        m_decl.inWrite(edit, key);
    }
    t.commit();
    // Read the row back: joined columns (names shown beside keys) follow.
    QList<QVariant> rowWritten = p.cells;
    rowWritten[m_keyColumn] = key;
    if (std::optional<QList<QVariant>> reread = readByKey(key))
        rowWritten = std::move(*reread);
    const int row = p.row;
    m_rows[row] = std::move(rowWritten);
    m_pending.reset();
    emitRowChanged(row);
}

RowCommit GridModel::collided(const Error &e, const schema::RowCollision &collision)
{
    // Nothing was written. The row is shown as it now stands; what was typed
    // here is told, and a value typed where the other workstation typed too
    // waits in its cell to be typed again (the row is no longer what the
    // user saw when typing it).
    Pending p = *m_pending;
    const int row = p.row;
    const QList<QVariant> before = m_rows[row];
    QList<int> typed;
    for (int c = 0; c < m_decl.columns.size(); ++c)
        if (!sameValue(p.cells[c], before[c]) && !m_decl.columns[c].locked && m_decl.columns[c].visible)
            typed.append(c);
    const auto texte = [this](int c, const QVariant &v) {
        const QString t = displayText(m_decl.columns[c], v);
        return t.isEmpty() ? QStringLiteral("vide") : t;
    };
    const auto saisies = [&] {
        QStringList l;
        for (int c : std::as_const(typed))
            l << QStringLiteral("« %1 » : %2").arg(m_decl.columns[c].caption, texte(c, p.cells[c]));
        return l.join(QStringLiteral(", "));
    };
    const std::optional<QList<QVariant>> now = collision.deleted() ? std::nullopt : readByKey(before[m_keyColumn]);
    RowCommit out{.status = RowCommit::Status::Failed, .row = row};
    if (!now) {
        QString text = QStringLiteral("Cette ligne a été supprimée sur un autre poste : rien n'a été enregistré.");
        if (!typed.isEmpty())
            text += kCrLf + QStringLiteral("Votre saisie (%1) n'a pas été enregistrée.").arg(saisies());
        out.error = Error(kRowDeletedNumber, text, e.source());
        m_pending.reset();
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        out.row = -1;
        return out;
    }
    const QList<QVariant> &lu = *now;
    bool relinked = false;
    for (int c = 0; c < m_decl.columns.size(); ++c)
        if (!sameValue(lu[c], before[c]) && schema::sameName(m_decl.columns[c].table, m_decl.base.table) &&
            schema::isLinkField(m_decl.base.table, m_decl.columns[c].field))
            relinked = true;
    // What changed, as the grid shows it; of a row given another runner, what
    // says who he is and what the row holds of its own.
    QStringList changes;
    for (int c = 0; c < m_decl.columns.size(); ++c) {
        const Column &col = m_decl.columns[c];
        if (sameValue(lu[c], before[c]) || !col.visible || col.caption.isEmpty())
            continue;
        if (relinked && !schema::sameName(col.table, m_decl.base.table) && !schema::isLinkField(col.table, col.field) &&
            !col.name)
            continue;
        changes << QStringLiteral("« %1 » vaut maintenant %2 (avant : %3)")
                       .arg(col.caption, texte(c, lu[c]), texte(c, before[c]));
    }
    QString text = QStringLiteral("Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : rien "
                                  "n'a été enregistré.");
    if (!changes.isEmpty())
        text += kCrLf + changes.join(kCrLf);
    m_rows[row] = lu;
    if (relinked) {
        // The row is another runner's now: nothing typed for the one it was
        // is left on it.
        if (!typed.isEmpty())
            text += kCrLf + QStringLiteral("Elle n'est plus celle que vous avez saisie : votre saisie (%1) n'y a "
                                           "pas été reportée.")
                                .arg(saisies());
        m_pending.reset();
        emitRowChanged(row);
        out.error = Error(kRowChangedNumber, text, e.source());
        return out;
    }
    // A value worked out here from a field the other workstation changed
    // (a limitation masked under the unit it replaced) means nothing on the
    // row as it now stands, nor do the cells typed with it: nothing typed is
    // kept to be written over it. The first cell typed waits in its editor,
    // to be typed again under the row's new values.
    bool sourceChanged = false;
    for (int c = 0; c < m_decl.columns.size() && !sourceChanged; ++c) {
        if (sameValue(p.cells[c], before[c]) || !builtFromRow(p, c))
            continue;
        for (const QString &f : m_decl.columns[c].builtFrom) {
            const int s = column(f);
            if (s >= 0 && !sameValue(lu[s], before[s]))
                sourceChanged = true;
        }
    }
    if (sourceChanged) {
        if (!typed.isEmpty()) {
            out.faultColumn = typed.first();
            out.retype = nzText(p.cells[out.faultColumn]);
            text += kCrLf + QStringLiteral("Votre saisie (%1) n'a pas été enregistrée : elle dépendait d'une valeur "
                                           "changée sur l'autre poste. Elle est restée dans sa case : tapez-la de "
                                           "nouveau pour l'enregistrer sur la ligne telle qu'elle est.")
                                .arg(saisies());
        }
        m_pending.reset();
        emitRowChanged(row);
        out.error = Error(kRowChangedNumber, text, e.source());
        return out;
    }
    // The cells both typed show the other's value, this one's waits in the
    // cell's editor; the cells only this one typed stay typed.
    Pending kept{row, false, lu, p.asTyped};
    for (int c = 0; c < m_decl.columns.size(); ++c) {
        if (sameValue(p.cells[c], before[c]))
            continue;
        if (sameValue(lu[c], before[c])) {
            kept.cells[c] = p.cells[c];
        } else if (typed.contains(c) && out.faultColumn < 0 && !sameValue(lu[c], p.cells[c])) {
            out.faultColumn = c;
            out.retype = nzText(p.cells[c]);
        }
    }
    if (out.faultColumn >= 0)
        text += kCrLf + QStringLiteral("Votre saisie « %1 » est restée dans sa case : tapez-la de nouveau pour "
                                       "qu'elle remplace celle de l'autre poste.")
                            .arg(out.retype);
    if (std::ranges::any_of(typed, [&](int c) { return !sameValue(kept.cells[c], lu[c]); })) {
        m_pending = std::move(kept);
        text += kCrLf + QStringLiteral("Vos autres saisies de cette ligne y restent : elles seront enregistrées "
                                       "quand vous la quitterez.");
    } else {
        m_pending.reset();
    }
    emitRowChanged(row);
    out.error = Error(kRowChangedNumber, text, e.source());
    return out;
}

void GridModel::revertRow()
{
    if (!m_pending)
        return;
    const int row = m_pending->row;
    const bool isNew = m_pending->isNew;
    m_pending.reset();
    if (isNew) {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    } else {
        emitRowChanged(row);
    }
}

void GridModel::discardChanges()
{
    if (!m_pending)
        return;
    m_pending->cells = m_rows[m_pending->row];
    emitRowChanged(m_pending->row);
}

OrderedMap<QString> GridModel::rowTexts(int row, Fields which, const QStringList &fields) const
{
    OrderedMap<QString> texts;
    for (int c = 0; c < m_decl.columns.size(); ++c) {
        const QString &f = m_decl.columns[c].field;
        if (fields.contains(f) == (which == Fields::Only) && !texts.contains(f))
            texts.insert(f, nzText(value(row, c)));
    }
    return texts;
}

void GridModel::setRowTexts(int row, const OrderedMap<QString> &texts)
{
    for (const auto &[field, text] : texts) {
        const int c = column(field);
        if (c < 0 || nzText(value(row, c)) == text)
            continue;
        pendingFor(row).cells[c] = text.isEmpty() ? QVariant() : QVariant(text);
    }
    emitRowChanged(row);
}

std::optional<int> GridModel::appendRow(const QVariantMap &initial)
{
    if (m_pending && !commitRow().left())
        return std::nullopt;
    const int row = m_rows.size();
    QList<QVariant> record(m_decl.columns.size());
    Pending p{row, true, record};
    for (auto it = initial.cbegin(); it != initial.cend(); ++it) {
        const int c = column(it.key());
        if (c < 0)
            throw Error(rt::kSubscript, QStringLiteral("La grille n'a pas de colonne %1.").arg(it.key()));
        p.cells[c] = it.value();
    }
    beginInsertRows({}, row, row);
    m_rows.append(record);
    m_pending = std::move(p);
    endInsertRows();
    return row;
}

void GridModel::deleteRows(QList<int> rows, const std::function<void(const QVariant &key)> &avant)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // A row is deleted only while it holds what was read of it: a finish or a
    // runner another workstation typed there meanwhile is never deleted
    // unseen; it is kept and told, the others go as asked. A row already
    // deleted there is gone as asked.
    QList<int> changed;
    QList<int> gone;
    qsizetype supprimees = 0; // rows of the base among them
    {
        Transaction t(m_db);
        for (int r : rows) {
            const QVariant k = key(r);
            if (k.isNull()) {
                gone.append(r); // never written: it leaves the grid alone
                continue;
            }
            schema::RowAsRead held;
            for (int c = 0; c < m_decl.columns.size(); ++c) {
                const QString &f = m_decl.columns[c].field;
                if (c != m_keyColumn && schema::sameName(m_decl.columns[c].table, m_decl.base.table) &&
                    std::ranges::none_of(held.values, [&f](const auto &v) { return v.first == f; }))
                    held.values.append({f, m_rows[r][c]});
            }
            // What is done before the row goes is undone with it when it stays.
            Transaction ligne(m_db);
            try {
                if (avant)
                    avant(k);
                schema::deleteRow(m_db, m_decl.base.table, k.toLongLong(), held);
                ligne.commit();
            } catch (const Error &e) {
                const std::optional<schema::RowCollision> c = schema::collisionOf(e);
                if (!c)
                    throw;
                if (!c->deleted()) {
                    changed.append(r);
                    continue;
                }
                ligne.commit();
            }
            gone.append(r);
            ++supprimees;
        }
        t.commit();
    }
    // The rows changed elsewhere are shown as they stand.
    for (int r : std::as_const(changed)) {
        if (m_pending && m_pending->row == r)
            continue;
        if (const std::optional<QList<QVariant>> lu = readByKey(key(r))) {
            m_rows[r] = *lu;
            emitRowChanged(r);
        }
    }
    for (auto it = gone.crbegin(); it != gone.crend(); ++it) {
        if (*it < 0 || *it >= m_rows.size())
            continue;
        if (m_pending && m_pending->row == *it)
            m_pending.reset();
        beginRemoveRows({}, *it, *it);
        m_rows.removeAt(*it);
        if (m_pending && m_pending->row > *it)
            --m_pending->row;
        endRemoveRows();
    }
    if (!changed.isEmpty())
        throw schema::notDeleted(changed.size(), m_decl.base.table, supprimees);
}

void GridModel::forgetRows(const QList<QVariant> &keys)
{
    for (const QVariant &k : keys) {
        const int r = rowOfKey(k);
        if (r < 0)
            continue;
        if (m_pending && m_pending->row == r)
            m_pending.reset();
        beginRemoveRows({}, r, r);
        m_rows.removeAt(r);
        if (m_pending && m_pending->row > r)
            --m_pending->row;
        endRemoveRows();
    }
}

void GridModel::setColumn(int column, Column settings)
{
    if (column < 0 || column >= m_decl.columns.size())
        throw rt::error(rt::kSubscript);
    // What the column is and where it is written stay.
    settings.field = m_decl.columns[column].field;
    settings.table = m_decl.columns[column].table;
    settings.writable = m_decl.columns[column].writable;
    m_decl.columns[column] = std::move(settings);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// ---------------------------------------------------------------------------
// Sort

void GridModel::setSort(const Sort &sort)
{
    if (!sort.field.isEmpty() && !m_columnOf.contains(sort.field))
        declarationFault(QStringLiteral("l'ordre sur %1").arg(sort.field));
    m_sort = sort;
}

std::optional<int> GridModel::sortByColumn(int column, bool descending, const QVariant &key)
{
    if (m_rows.isEmpty() || column < 0 || column >= m_decl.columns.size())
        return std::nullopt;
    if (m_pending && !commitRow().left())
        return std::nullopt;
    if (!m_decl.columns[column].sortable)
        return std::nullopt;
    m_sort = Sort{headerSortField(m_decl.columns, column), descending};
    return reload(key);
}

QString headerSortField(const QList<Column> &columns, int column)
{
    const Column &c = columns.at(column);
    const QString field = c.sortField.isEmpty() ? GetChampTriNumerique(c.field) : c.sortField;
    return std::ranges::any_of(columns, [&field](const Column &o) { return o.field == field; }) ? field : c.field;
}

// ---------------------------------------------------------------------------
// QAbstractTableModel

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_decl.columns.size());
}

QString GridModel::displayText(const Column &column, const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (column.format) {
    case Format::YesNo:
        return Database::fromStored(value) ? QStringLiteral("Oui") : QStringLiteral("Non");
    case Format::ShortDate: {
        QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
        if (!d.isValid())
            d = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? formatDate(d) : value.toString();
    }
    case Format::OneDecimal: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QString::number(d, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) : value.toString();
    }
    case Format::Place: {
        // The status codes sort the rows after the ranked ones; the row's
        // performance says the status, and a code is no place to read.
        bool ok = false;
        const qint64 place = value.toLongLong(&ok);
        return ok && place >= kCodeDNF ? QString() : value.toString();
    }
    case Format::Text:
        break;
    }
    return value.toString();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_decl.columns.size())
        return {};
    const Column &c = m_decl.columns[index.column()];
    const QVariant v = value(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(c, v);
    case Qt::EditRole:
        if (c.format == Format::YesNo)
            return v.isNull() ? QVariant() : QVariant(Database::fromStored(v));
        return c.format == Format::Text ? QVariant(nzText(v)) : QVariant(displayText(c, v));
    case Qt::UserRole:
        return v;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_decl.columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_decl.columns[section].caption;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!m_decl.columns[index.column()].locked)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return setCell(index.row(), index.column(), value);
}

} // namespace qp::grid
