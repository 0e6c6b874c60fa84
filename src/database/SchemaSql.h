#pragma once

#include "database/SchemaTypes.h"

#include <QString>
#include <QVariant>

// How catalogue definitions are written as SQLite statements, and read back
// from declared types (used by the schema writer, reader and changes).
namespace qp::schema::sql
{

// "name" with inner quotes doubled: identifiers always go quoted.
QString quoteId(const QString &name);
// The names quoted and joined with ", " (a column list).
QString quoteIds(const QStringList &names);
// A literal for a DEFAULT clause ('text' or a number).
QString literal(const QVariant &value);
// Reads a DEFAULT clause's text back ("'001'" gives 001, "1" gives 1).
QVariant parseLiteral(const QString &text);

// Declared type of a field: BOOLEAN, TINYINT, SMALLINT, INTEGER, DOUBLE,
// DATETIME, TEXT(n), LONGTEXT. These names keep SQLite's type affinity right
// (a Memo must have TEXT affinity, so "MEMO" would not do).
QString declaredType(const FieldDef &field);
// Type and size from a declared type, also for types we did not write
// (VARCHAR(n), INT, REAL...).
struct DeclaredType {
    FieldType type = FieldType::Memo;
    int size = 0; // a Text's size, else 0
};
DeclaredType parseDeclaredType(const QString &declared);

// Name of the SQLite index that holds index `index` of `table`.
QString sqliteIndexName(const QString &table, const QString &index);
// The index's name from a SQLite index name of `table` (empty when it is not ours).
QString indexNameFromSqlite(const QString &table, const QString &sqliteName);

// Whether the field is the table's single-field Long primary key, which
// SQLite keeps as the rowid itself.
bool isRowidKey(const TableDef &table, const FieldDef &field);

// CREATE TABLE statement of `table` under `sqlName` with the foreign keys of
// the enforced relations in `relationsInto`. Throws qp::Error for a counter
// field that is not the table's single primary key field.
QString createTableSql(const TableDef &table, const QString &sqlName, const QList<RelationDef> &relationsInto);
QString columnSql(const TableDef &table, const FieldDef &field);
// CREATE INDEX statement of a non-primary index.
QString createIndexSql(const QString &table, const IndexDef &index);

} // namespace qp::schema::sql
