#include "database/SchemaReader.h"

#include "database/SchemaSql.h"
#include "platform/Error.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace qp::schema
{

namespace
{

const QString kSourceSchema = QStringLiteral("schema::readSchema");

// Marks the tables that are bookkeeping, not data: SQLite's internal ones and those with the qp_
// prefix. They stay out of readSchema, so they do not appear as unexpected tables in a comparison.
bool isOurOwn(const QString &table)
{
    return table.startsWith(QLatin1String("qp_"), Qt::CaseInsensitive) ||
           table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// Expects the text between the outer quotes, already stripped, and undoes the doubling SQL uses
// for an inner quote: a""b becomes a"b.
QString unquote(const QString &quoted)
{
    QString s = quoted;
    s.replace(QLatin1String("\"\""), QLatin1String("\""));
    return s;
}

// The fields of a table whose CHECK refuses an empty text (CHECK ("name" <>
// '')), the name quoted (inner quotes doubled) or bare, case folded: the
// table's SQL read once, not a pattern made and run for each of its fields.
QSet<QString> fieldsRefusingEmptyText(const QString &tableSql)
{
    // Group 1 is either a quoted name, with its quotes, or a bare one. The closing parenthesis
    // must follow the empty text directly, so a CHECK with a further condition, such as one joined
    // by AND, is not recognised.
    static const QRegularExpression re(
        QStringLiteral("CHECK\\s*\\(\\s*(\"(?:[^\"]|\"\")*\"|[^\\s\"()<>]+)\\s*<>\\s*''\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (auto it = re.globalMatch(tableSql); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Dropping the first and last character removes the quotes: "Nom" has 5 characters, and
        // mid(1, 3) leaves Nom, stored as nom. readTable must fold its field names the same way
        // before it looks them up.
        names.insert((name.startsWith(QLatin1Char('"')) ? unquote(name.mid(1, name.size() - 2)) : name).toCaseFolded());
    }
    return names;
}

// Looks for a named key constraint in the table's SQL, with the name in double quotes. A key
// declared without one gets the name PrimaryKey, so the index still has a name to be found and
// dropped by.
QString primaryKeyName(const QString &tableSql)
{
    static const QRegularExpression re(QStringLiteral("CONSTRAINT\\s+\"((?:[^\"]|\"\")*)\"\\s+PRIMARY\\s+KEY"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tableSql);
    return m.hasMatch() ? unquote(m.captured(1)) : QStringLiteral("PrimaryKey");
}

// A table as SQLite keeps it: the name in its stored spelling and the text of its CREATE TABLE
// statement, which the pattern searches here depend on.
struct StoredTable {
    QString name;
    QString sql;
};

StoredTable storedTable(Database &db, const QString &table)
{
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {table});
    // An unknown table stops here with an exception, so readTable does not return an empty
    // definition for it.
    if (rows.isEmpty())
        throw Error(3265, QStringLiteral("La table %1 n'existe pas.").arg(table), kSourceSchema);
    return {rows.first().value(QStringLiteral("name")).toString(),
            rows.first().value(QStringLiteral("sql")).toString()};
}

QList<RelationDef> foreignKeysOf(Database &db, const StoredTable &child)
{
    static const QRegularExpression named(
        QStringLiteral(
            "CONSTRAINT\\s+\"((?:[^\"]|\"\")*)\"\\s+FOREIGN\\s+KEY\\s*\\(\\s*\"((?:[^\"]|\"\")*)\"\\s*\\)\\s*"
            "REFERENCES\\s+\"((?:[^\"]|\"\")*)\""),
        QRegularExpression::CaseInsensitiveOption);
    // For a constraint "R1" on field "NoClient" that references "Client", the entry is
    // "noclient|client" -> "R1".
    QHash<QString, QString> names; // "field|parent" in lower case -> relation name
    for (auto it = named.globalMatch(child.sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        names.insert(unquote(m.captured(2)).toLower() + QLatin1Char('|') + unquote(m.captured(3)).toLower(),
                     unquote(m.captured(1)));
    }
    QList<RelationDef> out;
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT * FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {child.name});
    for (const QVariantMap &row : rows) {
        RelationDef r;
        r.table = row.value(QStringLiteral("table")).toString();
        r.field = row.value(QStringLiteral("to")).toString();
        r.foreignTable = child.name;
        r.foreignField = row.value(QStringLiteral("from")).toString();
        // Starts as a plain enforced relation, since 2 is the attribute of those that are not.
        // Only CASCADE adds a flag; other actions, such as SET NULL, leave the value unchanged.
        r.attributes = 0;
        if (row.value(QStringLiteral("on_update")).toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) ==
            0)
            r.attributes |= kRelationCascadeUpdate;
        if (row.value(QStringLiteral("on_delete")).toString().compare(QLatin1String("CASCADE"), Qt::CaseInsensitive) ==
            0)
            r.attributes |= kRelationCascadeDelete;
        // A foreign key without a matching name gets parent and child joined: parent Client and
        // child Facture give "ClientFacture".
        r.name = names.value(r.foreignField.toLower() + QLatin1Char('|') + r.table.toLower(), r.table + child.name);
        out << r;
    }
    return out;
}

} // namespace

TableDef readTable(Database &db, const QString &table)
{
    const StoredTable stored = storedTable(db, table);
    TableDef def;
    def.name = stored.name;

    const QList<QVariantMap> cols =
        db.rows(QStringLiteral("SELECT * FROM pragma_table_info(?) ORDER BY cid"), {stored.name});
    QList<QPair<int, QString>> keyColumns;
    for (const QVariantMap &c : cols) {
        const int pk = c.value(QStringLiteral("pk")).toInt();
        if (pk > 0)
            keyColumns << qMakePair(pk, c.value(QStringLiteral("name")).toString());
    }
    // Pairs sort by their number first, which restores key order where it differs from column
    // order. For columns A, B and a key (B, A), the list starts as (2, A), (1, B) and becomes (1,
    // B), (2, A).
    std::sort(keyColumns.begin(), keyColumns.end());
    const bool counter =
        keyColumns.size() == 1 && stored.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    const QSet<QString> refusingEmptyText = fieldsRefusingEmptyText(stored.sql);
    for (const QVariantMap &c : cols) {
        FieldDef f;
        f.name = c.value(QStringLiteral("name")).toString();
        const sql::DeclaredType declared = sql::parseDeclaredType(c.value(QStringLiteral("type")).toString());
        f.type = declared.type;
        f.size = declared.size;
        const bool inKey = c.value(QStringLiteral("pk")).toInt() > 0;
        f.autoIncrement = counter && inKey && f.type == FieldType::Long;
        // A key field is not reported as required, even if it is declared NOT NULL; the primary
        // index already says so.
        f.required = c.value(QStringLiteral("notnull")).toInt() != 0 && !inKey;
        const QVariant dflt = c.value(QStringLiteral("dflt_value"));
        if (!dflt.isNull())
            f.defaultValue = sql::parseLiteral(dflt.toString());
        // A text field accepts an empty text unless the table's SQL has a CHECK against it.
        if (f.isText())
            f.allowZeroLength = !refusingEmptyText.contains(f.name.toCaseFolded());
        def.fields << f;
    }

    // The key is listed as an index of its own, ahead of the others. createIndex keeps the same
    // order when it adds a key.
    if (!keyColumns.isEmpty()) {
        IndexDef pk;
        pk.name = primaryKeyName(stored.sql);
        pk.primary = true;
        pk.unique = true;
        for (const auto &k : keyColumns)
            pk.fields << k.second;
        def.indexes << pk;
    }

    // Other indexes in creation order.
    const QList<QVariantMap> idx =
        db.rows(QStringLiteral("SELECT m.name AS name, l.\"unique\" AS isunique FROM sqlite_master m "
                               "JOIN pragma_index_list(?) l ON l.name = m.name "
                               "WHERE m.type = 'index' AND l.origin = 'c' ORDER BY m.rowid"),
                {stored.name});
    for (const QVariantMap &row : idx) {
        const QString sqliteName = row.value(QStringLiteral("name")).toString();
        IndexDef index;
        index.name = sql::indexNameFromSqlite(stored.name, sqliteName);
        // An index whose name does not yield a table-specific part is listed under its full SQLite
        // name.
        if (index.name.isEmpty())
            index.name = sqliteName;
        index.unique = row.value(QStringLiteral("isunique")).toInt() != 0;
        // Sorted by seqno because the order of the fields is part of an index's meaning: (A, B)
        // and (B, A) are different indexes.
        const QList<QVariantMap> ic =
            db.rows(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {sqliteName});
        for (const QVariantMap &c : ic)
            index.fields << c.value(QStringLiteral("name")).toString();
        def.indexes << index;
    }
    return def;
}

QList<RelationDef> readRelations(Database &db)
{
    QList<RelationDef> out;
    // In LIKE an underscore stands for any one character, so it is escaped; otherwise a table
    // named "sqlitedata" would be left out as well.
    const QList<QVariantMap> tables =
        db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                               "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    for (const QVariantMap &t : tables) {
        const StoredTable st{t.value(QStringLiteral("name")).toString(), t.value(QStringLiteral("sql")).toString()};
        if (isOurOwn(st.name))
            continue;
        out << foreignKeysOf(db, st);
    }
    // Relations that are not enforced have no trace in the tables' SQL and come from qp_relation,
    // which may not exist yet. They follow the enforced ones, with their attributes as recorded.
    if (db.tableExists(QString::fromLatin1(kRelationTable))) {
        const QList<QVariantMap> rows = db.rows(QStringLiteral(
            "SELECT name, tablename, field, foreigntable, foreignfield, attributes FROM qp_relation ORDER BY name"));
        for (const QVariantMap &row : rows) {
            RelationDef r;
            r.name = row.value(QStringLiteral("name")).toString();
            r.table = row.value(QStringLiteral("tablename")).toString();
            r.field = row.value(QStringLiteral("field")).toString();
            r.foreignTable = row.value(QStringLiteral("foreigntable")).toString();
            r.foreignField = row.value(QStringLiteral("foreignfield")).toString();
            r.attributes = row.value(QStringLiteral("attributes")).toInt();
            out << r;
        }
    }
    return out;
}

SchemaDef readSchema(Database &db)
{
    SchemaDef schema;
    for (const QString &name : db.tables()) {
        if (isOurOwn(name))
            continue;
        schema.tables << readTable(db, name);
    }
    schema.relations = readRelations(db);
    return schema;
}

namespace
{

// Puts a default into a form that can be both compared and printed. Invalid and null values give
// the same text, and the type is ignored, so the number 0 and the text "0" count as equal.
QString show(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("(none)");
}

// Sums up in one phrase the properties compareTable checks together, so a message shows both sides
// in full. The empty text flag appears as z or no-z, for text fields only.
QString describeField(const FieldDef &f)
{
    QString s = f.name + QLatin1Char(' ') + fieldTypeName(f.type, f.size);
    if (f.isText())
        s += f.allowZeroLength ? QStringLiteral(" z") : QStringLiteral(" no-z");
    if (f.required)
        s += QStringLiteral(" required");
    if (f.autoIncrement)
        s += QStringLiteral(" counter");
    return s;
}

} // namespace

// An empty list means that no difference was found. Fields are compared by position, since their
// order is part of the definition, but indexes by name.
QStringList compareTable(const TableDef &expected, const TableDef &actual)
{
    QStringList diffs;
    const QString t = expected.name;
    const int n = std::max(expected.fields.size(), actual.fields.size());
    // One extra field shifts those after it. Expected A, B, C against actual A, X, B, C reports
    // field 1 as X instead of B, field 2 as B instead of C, and C as unexpected at 3.
    for (int i = 0; i < n; ++i) {
        if (i >= expected.fields.size()) {
            diffs << QStringLiteral("%1: unexpected field %2 at %3").arg(t, actual.fields[i].name).arg(i);
            continue;
        }
        const FieldDef &e = expected.fields[i];
        if (i >= actual.fields.size()) {
            diffs << QStringLiteral("%1: missing field %2 at %3").arg(t, e.name).arg(i);
            continue;
        }
        const FieldDef &a = actual.fields[i];
        // Two different fields share this position, so comparing their types and defaults would
        // only add noise.
        if (!sameName(e.name, a.name)) {
            diffs << QStringLiteral("%1: field %2 is %3, expected %4").arg(t).arg(i).arg(a.name, e.name);
            continue;
        }
        // The size counts for Text only, and the empty text flag only for text fields, as they
        // carry no meaning elsewhere.
        const bool typeDiffers = e.type != a.type || (e.type == FieldType::Text && e.size != a.size) ||
                                 (e.isText() && e.allowZeroLength != a.allowZeroLength) || e.required != a.required ||
                                 e.autoIncrement != a.autoIncrement;
        if (typeDiffers)
            diffs << QStringLiteral("%1.%2: is %3, expected %4").arg(t, e.name, describeField(a), describeField(e));
        if (show(e.defaultValue) != show(a.defaultValue))
            diffs << QStringLiteral("%1.%2: default %3, expected %4")
                         .arg(t, e.name, show(a.defaultValue), show(e.defaultValue));
    }

    for (const IndexDef &e : expected.indexes) {
        const IndexDef *a = actual.index(e.name);
        if (!a) {
            diffs << QStringLiteral("%1: missing index %2 (%3)").arg(t, e.name, e.fieldsDescription());
            continue;
        }
        if (a->fieldsDescription().toLower() != e.fieldsDescription().toLower())
            diffs << QStringLiteral("%1: index %2 is %3, expected %4")
                         .arg(t, e.name, a->fieldsDescription(), e.fieldsDescription());
        // At most one of these two messages is given per index. Uniqueness is compared only when
        // neither index is primary, as a key is unique anyway.
        if (a->primary != e.primary)
            diffs << QStringLiteral("%1: index %2 %3 primary")
                         .arg(t, e.name, e.primary ? QStringLiteral("should be") : QStringLiteral("should not be"));
        else if (!e.primary && a->unique != e.unique)
            diffs << QStringLiteral("%1: index %2 %3 unique")
                         .arg(t, e.name, e.unique ? QStringLiteral("should be") : QStringLiteral("should not be"));
    }
    for (const IndexDef &a : actual.indexes)
        if (!expected.index(a.name))
            diffs << QStringLiteral("%1: unexpected index %2 (%3)").arg(t, a.name, a.fieldsDescription());
    return diffs;
}

// Tables and relations are matched by name, in both directions: first what is expected but absent
// or different, then what exists without being expected. A renamed relation therefore gives two
// lines, one missing and one unexpected.
QStringList compareSchema(const SchemaDef &expected, const SchemaDef &actual)
{
    QStringList diffs;
    for (const TableDef &e : expected.tables) {
        const TableDef *a = actual.table(e.name);
        if (!a)
            diffs << QStringLiteral("missing table %1").arg(e.name);
        else
            diffs << compareTable(e, *a);
    }
    for (const TableDef &a : actual.tables)
        if (!expected.table(a.name))
            diffs << QStringLiteral("unexpected table %1").arg(a.name);

    for (const RelationDef &e : expected.relations) {
        const RelationDef *a = actual.relation(e.name);
        if (!a) {
            diffs << QStringLiteral("missing relation %1 (%2.%3 -> %4.%5)")
                         .arg(e.name, e.table, e.field, e.foreignTable, e.foreignField);
            continue;
        }
        if (!sameName(a->table, e.table) || !sameName(a->field, e.field) ||
            !sameName(a->foreignTable, e.foreignTable) || !sameName(a->foreignField, e.foreignField))
            diffs << QStringLiteral("relation %1 is %2.%3 -> %4.%5, expected %6.%7 -> %8.%9")
                         .arg(e.name, a->table, a->field, a->foreignTable, a->foreignField, e.table, e.field,
                              e.foreignTable, e.foreignField);
        // Checked apart from the ends, so a relation that differs in both gives two lines.
        if (a->attributes != e.attributes)
            diffs << QStringLiteral("relation %1 has attributes %2, expected %3")
                         .arg(e.name)
                         .arg(a->attributes)
                         .arg(e.attributes);
    }
    for (const RelationDef &a : actual.relations)
        if (!expected.relation(a.name))
            diffs << QStringLiteral("unexpected relation %1 (%2.%3 -> %4.%5)")
                         .arg(a.name, a.table, a.field, a.foreignTable, a.foreignField);
    return diffs;
}

} // namespace qp::schema
