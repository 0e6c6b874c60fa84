#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QStringList>

// Reads the structure of a SQLite database back into the catalogue's own
// types, and compares two structures.
//
// How the catalogue is written in SQLite (see also SchemaWriter):
// - declared column types carry the type and size: BOOLEAN, TINYINT (Byte),
//   SMALLINT (Integer), INTEGER (Long), DOUBLE, DATETIME, TEXT(n), LONGTEXT (Memo);
//   text columns are COLLATE NOCASE;
// - "required" is NOT NULL; a text that refuses the empty text carries
//   CHECK ("field" <> ''); primary key columns are NOT NULL as well;
// - the primary index is the table's PRIMARY KEY, named by its CONSTRAINT;
//   other indexes are SQLite indexes named "<table>__<index>" (index names
//   are per table in the original engine, global in SQLite);
// - enforced relations are FOREIGN KEY constraints of the foreign table,
//   named by their CONSTRAINT; relations that are not enforced are rows of
//   our own table `qp_relation`.
// Tables whose name starts with "qp_" or "sqlite_" are ours and not read.
namespace qp::schema
{

inline constexpr const char *kRelationTable = "qp_relation";

// One table, names as stored. Throws qp::Error when it does not exist.
TableDef readTable(Database &db, const QString &table);
// Every table of the database (in name order) and every relation.
SchemaDef readSchema(Database &db);
// Relations stored in the database (enforced and recorded ones).
QList<RelationDef> readRelations(Database &db);

// The differences between an expected and an actual structure, one text per
// difference ("tCourse: field 7 is nomcourse, expected categorieaut"); empty
// when they match. Names are compared without regard to case; field order,
// types, sizes, zero-length and required flags, auto-increment, default
// values, indexes (name, fields in order, primary, unique) and relations
// (name, tables, fields, attributes) are compared.
QStringList compareSchema(const SchemaDef &expected, const SchemaDef &actual);
QStringList compareTable(const TableDef &expected, const TableDef &actual);

} // namespace qp::schema
