/*
 * Turns lists of field names and values into parameterised INSERT, UPDATE, DELETE and SELECT
 * statements for catalogue tables. A plan pairs the values with field definitions and derived
 * search keys; the same plan then gives the statement's text and its parameters, which must stay
 * in the same order. Guarded writes add the values once read to the WHERE clause, so a row changed
 * elsewhere answers zero rows, and a second query then finds out why. That reason travels inside
 * the error's source text and is unpacked again for the forms, which compare shown values by
 * caption to word their message. Bulk inserts keep one plan and one prepared statement as long as
 * the field names stay identical.
 */
#include "database/RowWriter.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "database/ValueConversion.h"

#include <algorithm>

namespace qp::schema
{

using namespace Qt::StringLiterals;

namespace detail
{

// Key steps are put first, then the given fields, and the first step to claim a field wins. With a
// key K made from NOM, the values nom, K, temps give the steps (0, K, key), (0, NOM), (2, TEMPS):
// the K supplied at position 1 is dropped. The steps point into `table.fields`, so a plan must not
// outlive its table.
QList<EtapeEcriture> planEcriture(const TableDef &table, const FieldValues &values)
{
    // The search keys follow the names written; a key given is never taken
    // (a row copied from another table carries that table's).
    const QList<SearchKey> &keys = searchKeys(table.name);
    struct Source {
        // A reference, not a copy: it points into `keys` or `values`, which both last until the
        // plan is built.
        const QString &name;
        qsizetype index;
        bool cle;
    };
    QList<Source> all;
    all.reserve(values.size() + keys.size());
    // A search key is made when the name it derives from is among the values; a partial update
    // that leaves the name out leaves its key alone. With duplicate names the first one is used,
    // as for the field itself.
    for (const SearchKey &k : keys) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (sameName(values[i].first, k.name)) {
                all.append({k.key, i, true});
                break;
            }
        }
    }
    const auto estCle = [&keys](const QString &name) {
        return std::any_of(keys.cbegin(), keys.cend(), [&name](const SearchKey &k) { return sameName(k.key, name); });
    };
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (keys.isEmpty() || !estCle(values[i].first))
            all.append({values[i].first, i, false});
    }
    // Rows usually give their fields in the table's order: each name is
    // looked for from the field after the previous one found.
    qsizetype suivant = 0;
    // Searches in a circle from `suivant`, so fields given in order are found at the first try and
    // others still are after a wrap. With 5 fields and the last one just found, `suivant` is 5 and
    // the next search starts at 5 % 5 = 0. A table without fields skips the loop, so the modulo
    // never sees zero.
    const auto champ = [&table, &suivant](const QString &name) -> const FieldDef * {
        const qsizetype n = table.fields.size();
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype j = (suivant + i) % n;
            if (sameName(table.fields[j].name, name)) {
                suivant = j + 1;
                return &table.fields[j];
            }
        }
        return nullptr;
    };
    // Each field once, in the order given.
    QList<EtapeEcriture> plan;
    plan.reserve(all.size());
    for (const Source &s : std::as_const(all)) {
        const FieldDef *def = champ(s.name);
        // Skips names the table lacks and automatic counters, which SQLite numbers itself.
        // Comparing pointers is enough to spot a duplicate, since two spellings of one name lead
        // to the same definition.
        if (!def || def->autoIncrement ||
            std::any_of(plan.cbegin(), plan.cend(), [def](const EtapeEcriture &e) { return e.champ == def; }))
            continue;
        plan.append({s.index, def, s.cle});
    }
    return plan;
}

// `values` must have the same names at the same positions as the list the plan was made from,
// because the step finds its value by index. A key step folds the name's text first; a Null name
// gives a Null key.
QVariant valeurEcrite(const EtapeEcriture &etape, const FieldValues &values)
{
    const QVariant &value = values[etape.source].second;
    QVariant cle;
    // An empty name has the empty key, as the refresh gives it.
    if (etape.cle && !value.isNull()) {
        const QString folded = names::fold(value.toString());
        cle = folded.isNull() ? u""_s : folded;
    }
    // Key and plain value both go through the type of the field they are written to. No result
    // means that type refuses the value, and the error carries the field's name.
    std::optional<QVariant> stored = convertValue(etape.cle ? cle : value, etape.champ->type);
    if (!stored)
        throw messageError(kMessageValeurIncorrecte, etape.champ->name);
    return std::move(*stored);
}

} // namespace detail

namespace
{

// The statement's text is made of the fields' own names, so that a row of
// the same fields reuses it.
QString insertSql(const TableDef &table, const QList<detail::EtapeEcriture> &plan)
{
    // SQL does not accept an empty column list, so a row without usable fields takes the defaults
    // of its table.
    if (plan.isEmpty())
        return QStringLiteral("INSERT INTO ") + table.name + QStringLiteral(" DEFAULT VALUES");
    QString sql;
    sql.reserve(32 + table.name.size() + 16 * plan.size());
    sql += QLatin1String("INSERT INTO ");
    sql += table.name;
    sql += QLatin1String(" (");
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (i)
            sql += QLatin1Char(',');
        sql += plan[i].champ->name;
    }
    // The first placeholder is written here and the loop adds the others, one per field: two
    // fields A and B give `(A,B) VALUES (?,?)`. The plan is not empty at this point.
    sql += QLatin1String(") VALUES (?");
    for (qsizetype i = 1; i < plan.size(); ++i)
        sql += QLatin1String(",?");
    sql += QLatin1Char(')');
    return sql;
}

} // namespace

qint64 writeRow(Database &db, const QString &tableName, const FieldValues &values, std::optional<qint64> key)
{
    const TableDef &table = schema::table(tableName);
    const QList<detail::EtapeEcriture> plan = detail::planEcriture(table, values);
    QVariantList params;
    params.reserve(plan.size() + 1);
    // Values are converted before any SQL runs, so a refused value throws with nothing written.
    for (const detail::EtapeEcriture &etape : plan)
        params << detail::valeurEcrite(etape, values);
    if (!key)
        return db.insert(insertSql(table, plan), params);
    // Nothing to set: the key is answered without a query, so a row that no longer exists goes
    // unnoticed here. The overload taking a RowAsRead does check it.
    if (plan.isEmpty())
        return *key;
    const IndexDef *primary = table.primaryIndex();
    const QString keyField = primary && !primary->fields.isEmpty() ? primary->fields.first() : QString();
    // The key is bound last, matching its placeholder at the end of the WHERE clause.
    params << *key;
    QString sql = QStringLiteral("UPDATE ") + table.name + QStringLiteral(" SET ");
    // Each turn closes the assignment before it, and the text after the loop closes the last: A
    // and B become `SET A = ?, B`, then ` = ? WHERE ...`.
    for (qsizetype i = 0; i < plan.size(); ++i)
        sql += (i ? QStringLiteral(" = ?, ") : QString()) + plan[i].champ->name;
    sql += QStringLiteral(" = ? WHERE ") + keyField + QStringLiteral(" = ?");
    // SQLite counts a matched row even when the new values equal the old ones, so zero means no
    // row has this key. The source is the bare table name, without the collision prefix, so
    // collisionOf does not take this error for a collision.
    if (db.exec(sql, params) == 0)
        throw Error(kRecordDeletedNumber, QStringLiteral("L'enregistrement a été supprimé."), table.name);
    return *key;
}

qint64 writeRow(Database &db, const QString &table, const OrderedDict &values, std::optional<qint64> key)
{
    return writeRow(db, table, FieldValues(values.begin(), values.end()), key);
}

// ---------------------------------------------------------------------------
// Rows written as read

bool isLinkField(const QString &field)
{
    static const QStringList links{u"noengagement"_s, u"noathlete"_s, u"dossard"_s, u"noequipe"_s,
                                   u"nocompositionrelais"_s};
    return std::any_of(links.cbegin(), links.cend(), [&field](const QString &l) { return sameName(l, field); });
}

bool isLinkField(const QString &tableName, const QString &field)
{
    if (isLinkField(field))
        return true;
    // A row that names its runner by the licence alone: another licence
    // typed there elsewhere makes it another runner's row, whatever cell is
    // written on it (a time typed for DUPONT is not MARTIN's).
    if (!sameName(field, u"nolicence"_s))
        return false;
    // The licence counts as a link in a table that has it but no `noathlete`; where both exist,
    // `noathlete` identifies the runner and the licence is an ordinary value.
    const TableDef &table = schema::table(tableName);
    return table.hasField(field) && !table.hasField(u"noathlete"_s);
}

namespace
{

// Marks an error's source as a collision. The full form is `collision:TABLE:field1,field2`,
// written by throwCollision and read back by collisionOf, so the two must change together.
const QString kCollisionSource = u"collision:"_s;

// The text begins with ` AND `, so it has to follow a key condition. `params` and `fields` run in
// parallel: entry i of one belongs to entry i of the other, which throwCollision relies on.
struct Condition {
    QString sql;
    QVariantList params;
    QList<const FieldDef *> fields;
};

// Two values of one field, as the field stores them: Null is Null, a text
// its very characters.
bool sameStored(const QVariant &a, const QVariant &b, FieldType type)
{
    if (Database::isNullValue(a) || Database::isNullValue(b))
        return Database::isNullValue(a) && Database::isNullValue(b);
    const std::optional<QVariant> sa = convertValue(a, type);
    const std::optional<QVariant> sb = convertValue(b, type);
    // When one of the two cannot be converted, the raw texts are compared instead of failing.
    if (!sa || !sb)
        return a.toString() == b.toString();
    return sa->toString() == sb->toString();
}

// `field IS ?` for each value read (each field once), compared as stored:
// a Null read wants Null, a text its very characters (the fields compare
// without case, which would take "martin" for "MARTIN").
Condition asReadCondition(const TableDef &table, const RowAsRead &asRead)
{
    Condition c;
    for (const auto &[name, value] : asRead.values) {
        const FieldDef *def = table.field(name);
        // Of two values read for one field the first is kept. changedSinceRead can give a link
        // twice, once as a changed value and once as a link, and this removes the repeat.
        if (!def || def->autoIncrement || c.fields.contains(def))
            continue;
        QVariant stored;
        if (!Database::isNullValue(value)) {
            std::optional<QVariant> v = convertValue(value, def->type);
            // A value its own field cannot hold was never read from it: the
            // row cannot still hold it.
            stored = v ? std::move(*v) : QVariant(u"\x01"_s);
        }
        // `IS` is needed because in SQL `field = NULL` is never true, so a field read as Null
        // would look like a collision every time.
        c.sql += u" AND "_s + def->name + u" IS ?"_s;
        // An explicit collation on either side of a comparison overrides the column's own in
        // SQLite, so putting it after the placeholder is enough.
        if (stored.typeId() == QMetaType::QString)
            c.sql += u" COLLATE BINARY"_s;
        c.params << stored;
        c.fields << def;
    }
    return c;
}

// The row's key as a condition: each of its fields equal to its value, as
// stored.
struct KeyCondition {
    QString sql;
    QVariantList params;
};

// Fields are joined with AND: a key of CODE and SEXE gives `CODE = ? AND SEXE = ?`. It uses `=`,
// unlike asReadCondition, so a Null key value matches no row and text follows the column's own
// collation.
KeyCondition keyCondition(const TableDef &table, const RowKey &key)
{
    KeyCondition k;
    for (const auto &[name, value] : key) {
        const FieldDef *def = table.field(name);
        // A key no field of the table holds is a program fault.
        if (!def)
            throw rt::error(rt::kInvalidCall, table.name + u"."_s + name);
        std::optional<QVariant> stored = convertValue(value, def->type);
        k.sql += (k.sql.isEmpty() ? QString() : u" AND "_s) + def->name + u" = ?"_s;
        k.params << (stored ? std::move(*stored) : value);
    }
    // An empty key would leave the WHERE clause with nothing to pick the row by, so it is refused
    // before a statement is built.
    if (k.sql.isEmpty())
        throw rt::error(rt::kInvalidCall, table.name);
    return k;
}

// Why nothing was found: the row gone, or the fields of the condition that
// no longer hold what was read.
[[noreturn]] void throwCollision(Database &db, const TableDef &table, const KeyCondition &k, const Condition &c)
{
    // Reads the row again by its key alone, without the values once read, to tell a missing row
    // from a changed one. It runs after the failed statement and serves to explain the failure,
    // not to decide it.
    QString select;
    for (const FieldDef *f : c.fields)
        select += (select.isEmpty() ? QString() : u","_s) + f->name;
    const QString where = u" FROM "_s + table.name + u" WHERE "_s + k.sql;
    // With no compared fields there is nothing to select, so a constant stands in and the query
    // just tells whether the row exists.
    const QList<QVariantMap> rows =
        db.rows(u"SELECT "_s + (select.isEmpty() ? u"1 AS present"_s : select) + where, k.params);
    if (rows.isEmpty())
        throw rowDeleted(table.name);
    QStringList changed;
    for (qsizetype i = 0; i < c.fields.size(); ++i) {
        const QVariant now = rows.first().value(c.fields[i]->name.toLower());
        // The row may have changed again between the two statements. If it holds the read values
        // once more, the list stays empty and the error is still thrown, since the write was not
        // made.
        if (!sameStored(now, c.params[i], c.fields[i]->type))
            changed << c.fields[i]->name.toLower();
    }
    throw Error(
        kRecordChangedNumber,
        u"Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : rien n'a été enregistré."_s,
        kCollisionSource + table.name + u":"_s + changed.join(u','));
}

} // namespace

// Both the number and the source prefix must match, because the same numbers are also used by
// errors that are not collisions of this kind, such as those of notDeleted.
std::optional<RowCollision> collisionOf(const Error &e)
{
    if ((e.number() != kRecordDeletedNumber && e.number() != kRecordChangedNumber) ||
        !e.source().startsWith(kCollisionSource))
        return std::nullopt;
    RowCollision c{.number = e.number()};
    // The search starts after the prefix, which has a colon of its own. In `collision:T:nom,temps`
    // the prefix takes 10 characters, the next colon is at 11, and the fields start at 12. A
    // deleted row has no second colon and gives no fields.
    const qsizetype colon = e.source().indexOf(u':', kCollisionSource.size());
    if (colon >= 0) {
        const QString fields = e.source().mid(colon + 1);
        // Splitting an empty text would give a list of one empty name instead of an empty list.
        if (!fields.isEmpty())
            c.changedFields = fields.split(u',');
    }
    return c;
}

// Builds the error and leaves the throwing to the caller. The source carries the collision prefix
// but no field list.
Error rowDeleted(const QString &table)
{
    return Error(kRecordDeletedNumber, u"Cette ligne a été supprimée sur un autre poste : rien n'a été enregistré."_s,
                 kCollisionSource + table);
}

// Picks the wording from the two counts: `changed` chooses singular or plural, and `deleted` above
// zero adds how many others went. With 1 and 3 it says one row was kept and "3 autres lignes ont
// été supprimées." The source is the bare table name, so collisionOf answers nothing for it.
Error notDeleted(qsizetype changed, const QString &table, qsizetype deleted)
{
    if (deleted > 0) {
        // The others went as asked: only the rows changed since are kept.
        const QString autres =
            deleted == 1 ? u"1 autre ligne a été supprimée."_s : u"%1 autres lignes ont été supprimées."_s.arg(deleted);
        return Error(kRecordChangedNumber,
                     changed == 1
                         ? u"Une de ces lignes a été modifiée sur un autre poste depuis que vous l'avez lue : elle "
                           u"n'a pas été supprimée.\r\n"_s +
                               autres + u"\r\nElle est affichée telle qu'elle est maintenant."_s
                         : u"%1 de ces lignes ont été modifiées sur un autre poste depuis que vous les avez lues : "
                           u"elles n'ont pas été supprimées.\r\n"_s.arg(changed) +
                               autres + u"\r\nElles sont affichées telles qu'elles sont maintenant."_s,
                     table);
    }
    return Error(kRecordChangedNumber,
                 changed == 1
                     ? u"Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : rien n'a été "
                       u"supprimé.\r\nElle est affichée telle qu'elle est maintenant."_s
                     : u"%1 de ces lignes ont été modifiées sur un autre poste depuis que vous les avez lues : rien "
                       u"n'a été supprimé.\r\nElles sont affichées telles qu'elles sont maintenant."_s.arg(changed),
                 table);
}

// Uses the first field of the primary index, which suits tables numbered by one counter. A row
// found by several fields needs its RowKey built by the caller.
RowKey rowKey(const QString &tableName, qint64 key)
{
    const IndexDef *primary = schema::table(tableName).primaryIndex();
    return {{primary && !primary->fields.isEmpty() ? primary->fields.first() : QString(), key}};
}

void writeRow(Database &db, const QString &tableName, const FieldValues &values, const RowKey &key,
              const RowAsRead &asRead)
{
    const TableDef &table = schema::table(tableName);
    const QList<detail::EtapeEcriture> plan = detail::planEcriture(table, values);
    // With no field to set there is no UPDATE to carry the condition, so the row is checked by a
    // SELECT and a collision is still reported.
    if (plan.isEmpty()) {
        checkRow(db, tableName, key, asRead);
        return;
    }
    QVariantList params;
    params.reserve(plan.size() + key.size() + asRead.values.size());
    QString sql = u"UPDATE "_s + table.name + u" SET "_s;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        sql += (i ? u" = ?, "_s : QString()) + plan[i].champ->name;
        params << detail::valeurEcrite(plan[i], values);
    }
    const KeyCondition k = keyCondition(table, key);
    const Condition c = asReadCondition(table, asRead);
    // The parameters follow the placeholders: values set, key, then values read. Writing A and B
    // over a row read with A gives `SET A = ?, B = ? WHERE K = ? AND A IS ?`.
    sql += u" = ? WHERE "_s + k.sql + c.sql;
    params << k.params;
    params << c.params;
    // Zero rows means the key or one of the read values no longer matches. As the test is part of
    // the UPDATE, no other write can slip in between check and change.
    if (db.exec(sql, params) == 0)
        throwCollision(db, table, k, c);
}

qint64 writeRow(Database &db, const QString &tableName, const FieldValues &values, qint64 key, const RowAsRead &asRead)
{
    writeRow(db, tableName, values, rowKey(tableName, key), asRead);
    return key;
}

// If the row was read as nom DUPONT, temps 10, noathlete 5 and the form gives nom DUPONT, temps
// 12, the first part is temps 12 and the second is temps 10 with noathlete 5. The name is neither
// written nor compared.
std::pair<FieldValues, RowAsRead> changedSinceRead(const QString &tableName, const FieldValues &values,
                                                   const FieldValues &read)
{
    const TableDef &table = schema::table(tableName);
    const auto readValue = [&read](const QString &name) -> std::optional<QVariant> {
        for (const auto &[n, v] : read)
            if (sameName(n, name))
                return v;
        return std::nullopt;
    };
    std::pair<FieldValues, RowAsRead> out;
    for (const auto &[name, value] : values) {
        const std::optional<QVariant> was = readValue(name);
        const FieldDef *def = table.field(name);
        // A value is dropped when it was read and is the same once stored. A name absent from
        // `read` counts as changed and is written without a comparison, as there is nothing to
        // compare it with.
        if (was && def && sameStored(*was, value, def->type))
            continue;
        out.first.append({name, value});
        if (was)
            out.second.values.append({name, *was});
    }
    // Links are added even when they are not written, so a row moved to another runner meanwhile
    // refuses the write.
    for (const auto &[name, value] : read)
        if (isLinkField(tableName, name))
            out.second.values.append({name, value});
    return out;
}

namespace
{

// `statement` (up to its FROM) on the row while it holds what was read;
// `done` tells from the statement's text and values whether the row answered.
template <typename Done>
void onRowAsRead(Database &db, const QString &tableName, const RowKey &key, const RowAsRead &asRead,
                 const QString &statement, Done done)
{
    const TableDef &table = schema::table(tableName);
    const KeyCondition k = keyCondition(table, key);
    const Condition c = asReadCondition(table, asRead);
    // Key values come before the read values, in the order of the two conditions in the text.
    QVariantList params = k.params;
    params << c.params;
    if (!done(statement + u" FROM "_s + table.name + u" WHERE "_s + k.sql + c.sql, params))
        throwCollision(db, table, k, c);
}

} // namespace

void checkRow(Database &db, const QString &tableName, const RowKey &key, const RowAsRead &asRead)
{
    // A row that matches answers 1, a valid value; no row gives an invalid one, which onRowAsRead
    // turns into a collision.
    onRowAsRead(db, tableName, key, asRead, u"SELECT 1"_s,
                [&db](const QString &sql, const QVariantList &params) { return db.scalar(sql, params).isValid(); });
}

void checkRow(Database &db, const QString &tableName, qint64 key, const RowAsRead &asRead)
{
    checkRow(db, tableName, rowKey(tableName, key), asRead);
}

// Runs checkRow and turns its collision into an answer: a changed row gives true, a deleted or
// untouched one false.
bool changedElsewhere(Database &db, const QString &tableName, qint64 key, const RowAsRead &asRead)
{
    try {
        checkRow(db, tableName, key, asRead);
    } catch (const Error &e) {
        const std::optional<RowCollision> collision = collisionOf(e);
        // Errors that are not collisions, such as a failed query, pass through unchanged instead
        // of being taken for an answer.
        if (!collision)
            throw;
        return !collision->deleted();
    }
    return false;
}

void deleteRow(Database &db, const QString &tableName, const RowKey &key, const RowAsRead &asRead)
{
    // The condition is in the DELETE itself, so a row changed just before it stays in place and
    // the zero count raises the collision.
    onRowAsRead(db, tableName, key, asRead, u"DELETE"_s,
                [&db](const QString &sql, const QVariantList &params) { return db.exec(sql, params) != 0; });
}

void deleteRow(Database &db, const QString &tableName, qint64 key, const RowAsRead &asRead)
{
    deleteRow(db, tableName, rowKey(tableName, key), asRead);
}

std::optional<FieldValues> readRow(Database &db, const QString &tableName, const RowKey &key)
{
    const TableDef &table = schema::table(tableName);
    const KeyCondition k = keyCondition(table, key);
    QString select;
    for (const FieldDef &f : table.fields)
        select += (select.isEmpty() ? QString() : u","_s) + f.name;
    const QList<QVariantMap> rows =
        db.rows(u"SELECT "_s + select + u" FROM "_s + table.name + u" WHERE "_s + k.sql, k.params);
    if (rows.isEmpty())
        return std::nullopt;
    FieldValues out;
    out.reserve(table.fields.size());
    // Values come out in the table's field order under lower-case names, whatever case the
    // catalogue uses, because the row's map is looked up by lower-case name.
    for (const FieldDef &f : table.fields)
        out.append({f.name.toLower(), rows.first().value(f.name.toLower())});
    return out;
}

std::optional<FieldValues> readRow(Database &db, const QString &tableName, qint64 key)
{
    return readRow(db, tableName, rowKey(tableName, key));
}

// The first match wins, without regard to case. A missing field and one holding Null both read as
// Null, so the caller cannot tell them apart.
QVariant valueOf(const FieldValues &values, const QString &field)
{
    for (const auto &[name, value] : values)
        if (sameName(name, field))
            return value;
    return {};
}

// `read` serves twice: it decides which values changed and gives the condition of the write. When
// no value changed, writeRow falls back to checkRow.
FieldValues writeChanged(Database &db, const QString &table, const FieldValues &values, const RowKey &key,
                         const FieldValues &read)
{
    auto [changed, asRead] = changedSinceRead(table, values, read);
    writeRow(db, table, changed, key, asRead);
    return changed;
}

// Two references are needed: `shown` tells what the user altered, `read` what the database held.
// If a box shows a trimmed text, comparing it with the stored one would report a change nobody
// typed, and using it as the condition would report a false collision.
FieldValues writeTyped(Database &db, const QString &table, const FieldValues &values, const FieldValues &shown,
                       const RowKey &key, const FieldValues &read)
{
    const FieldValues changed = changedSinceRead(table, values, shown).first;
    writeRow(db, table, changed, key, asReadOf(changed, read));
    return changed;
}

RowAsRead asReadOf(const FieldValues &written, const FieldValues &read)
{
    RowAsRead asRead;
    // Links are left out here because the next loop adds them from `read`, whether written or not.
    for (const auto &[name, value] : written)
        for (const auto &[n, v] : read)
            if (sameName(n, name) && !isLinkField(n))
                asRead.values.append({name, v});
    for (const auto &[name, value] : read)
        if (isLinkField(name))
            asRead.values.append({name, value});
    return asRead;
}

// Captions are matched exactly, and one present in a single list is ignored. The result follows
// the order of `now`.
QList<ChangedField> changedBetween(const ShownValues &before, const ShownValues &now)
{
    QList<ChangedField> out;
    for (const auto &[caption, value] : now)
        for (const auto &[c, v] : before)
            if (c == caption && v != value)
                out.append({caption, value, v});
    return out;
}

// Lists the captions whose typed text differs from the shown one, in the order typed: Temps
// changed from 10 to 12 gives `« Temps » : 12`, and a box emptied gives `vide`.
QStringList typedOver(const ShownValues &shown, const ShownValues &typed)
{
    QStringList out;
    for (const auto &[caption, value] : typed)
        for (const auto &[c, v] : shown)
            if (c == caption && v != value)
                out << u"« %1 » : %2"_s.arg(caption, value.isEmpty() ? u"vide"_s : value);
    return out;
}

QString collisionText(const RowCollision &collision, const QString &row, const QList<ChangedField> &changes,
                      const QStringList &typed, TypedKept kept)
{
    const auto shown = [](const QString &v) { return v.isEmpty() ? u"vide"_s : v; };
    QStringList lines;
    lines << (collision.deleted()
                  ? u"Cette ligne a été supprimée sur un autre poste : rien n'a été enregistré."_s
                  : u"Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : rien n'a été "
                    u"enregistré."_s);
    if (!row.isEmpty())
        lines << row;
    // A deleted row has no present values to show, so `changes` is ignored for it; what was typed
    // is still listed below.
    if (!collision.deleted())
        for (const ChangedField &c : changes)
            lines << u"« %1 » vaut maintenant %2 (avant : %3)"_s.arg(c.caption, shown(c.now), shown(c.before));
    if (!typed.isEmpty()) {
        if (kept == TypedKept::InTheBoxes)
            lines << u"Votre saisie (%1) est restée dans sa case : enregistrez de nouveau pour qu'elle remplace "
                     u"celle de l'autre poste."_s.arg(typed.join(u", "_s));
        else
            lines << u"Votre saisie (%1) n'a pas été enregistrée."_s.arg(typed.join(u", "_s));
    }
    return lines.join(u"\r\n"_s);
}

// The database and the table definition are held by reference and must outlive the inserter; the
// plan also points into that definition.
RowInserter::RowInserter(Database &db, const QString &table) : m_db(db), m_table(schema::table(table)) {}

RowInserter::~RowInserter() = default;

qint64 RowInserter::insert(const FieldValues &values)
{
    return inserer(values, false);
}

qint64 RowInserter::insertStockees(const FieldValues &values)
{
    return inserer(values, true);
}

// The plan stores positions, so it is reused when the names are the same, in the same order and
// the same case; anything else prepares a new statement. Rows that alternate between two sets of
// fields therefore prepare one per row.
qint64 RowInserter::inserer(const FieldValues &values, bool stockees)
{
    const bool memesChamps = m_statement && m_noms.size() == values.size() &&
                             std::equal(m_noms.cbegin(), m_noms.cend(), values.cbegin(),
                                        [](const QString &n, const auto &v) { return n == v.first; });
    if (!memesChamps) {
        // The old statement goes first: if planning or preparing throws, none is left, and the
        // next call starts afresh instead of pairing an old statement with a new plan.
        m_statement.reset();
        m_plan = detail::planEcriture(m_table, values);
        m_noms.clear();
        for (const auto &v : values)
            m_noms << v.first;
        m_statement = std::make_unique<Statement>(m_db, insertSql(m_table, m_plan));
    }
    m_params.clear();
    for (const detail::EtapeEcriture &etape : std::as_const(m_plan)) {
        // Bound as every other write binds it: a Null text is Null.
        if (stockees && !etape.cle) {
            // These values skip convertValue, so no type check happens here and the caller must
            // pass them already in stored form. Search keys still take the path below, since they
            // are derived from the name.
            const QVariant &v = values[etape.source].second;
            m_params << (Database::isNullValue(v) ? QVariant() : v);
            continue;
        }
        // A refused value throws before the insert, so that row is not written. The statement and
        // plan remain valid for the next row, whose parameters start from an empty list.
        QVariant v = detail::valeurEcrite(etape, values);
        m_params << (Database::isNullValue(v) ? QVariant() : std::move(v));
    }
    return m_statement->insert(m_params);
}

} // namespace qp::schema
