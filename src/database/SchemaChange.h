#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

// Structure changes of a SQLite database in the terms of the original
// engine's object model: create tables, add, change, reorder and drop fields,
// create and drop indexes and relations.
//
// SQLite changes a column's type, position or constraints, and adds a
// foreign key, only by rebuilding the table (create the new table, copy the
// rows with their rowid, drop the old one, rename, re-create its indexes and
// relations under their names, keep its counter, then PRAGMA
// foreign_key_check). A rebuild needs foreign keys off, otherwise dropping
// the old table would cascade-delete the rows of the tables that depend on
// it; and foreign keys can only be switched outside a transaction. So:
// - called outside any transaction, an operation switches foreign keys off,
//   runs in its own transaction and switches them on again;
// - called inside a transaction (an upgrade), the caller must have switched
//   them off first with ForeignKeysOff, before beginning the transaction;
//   an operation that must rebuild throws otherwise. Each operation runs in
//   a savepoint: it is done entirely or not at all.
// Every operation throws qp::Error on failure.
namespace qp::schema
{

// Error numbers of the original engine that these operations keep.
inline constexpr qint32 kErrNoSuchTable = 3265;   // "Item not found in this collection"
inline constexpr qint32 kErrFieldExists = 3191;   // field defined more than once
inline constexpr qint32 kErrTableExists = 3010;   // table already exists
inline constexpr qint32 kErrInvalidType = 3259;   // invalid field data type
inline constexpr qint32 kErrFieldInIndex = 3280;  // field is part of an index or relation
inline constexpr qint32 kErrConversion = 3421;    // data type conversion error
inline constexpr qint32 kErrIntegrity = 3201;     // a related record is required
inline constexpr qint32 kErrForeignKeysOn = 3734; // structure change needs exclusive, constraint-free use

// RAII: switches foreign keys off for structure changes, back on when it ends.
// Must be created outside any transaction (SQLite ignores the switch inside).
class ForeignKeysOff
{
public:
    explicit ForeignKeysOff(Database &db);
    ~ForeignKeysOff();
    ForeignKeysOff(const ForeignKeysOff &) = delete;
    ForeignKeysOff &operator=(const ForeignKeysOff &) = delete;

private:
    Database &m_db;
    bool m_wasOn = false;
};

bool foreignKeysEnabled(Database &db);

// --- Tables -----------------------------------------------------------------

// True when the database has a table of that name, compared without regard
// to case (our own qp_ tables included).
bool tableExists(Database &db, const QString &table);
// The stored name of a table ("tRECORD" for "trecord"); empty when absent.
QString storedTableName(Database &db, const QString &table);

// Creates a table with its fields in order, its primary index and its other
// indexes; relations are created separately (createRelation). Fails with
// kErrTableExists when a table of that name exists.
void createTable(Database &db, const TableDef &table);
// Creates a table together with the enforced relations into it (its foreign
// keys), in one statement: no rebuild needed.
void createTable(Database &db, const TableDef &table, const QList<RelationDef> &relationsInto);
// Drops a table and the recorded relations that name it.
void dropTable(Database &db, const QString &table);

// --- Fields -----------------------------------------------------------------

// Adds a field at the end of the field order.
void addField(Database &db, const QString &table, const FieldDef &field);
// Adds a field right after a named field (its ordinal position + 1).
void addFieldAfter(Database &db, const QString &table, const FieldDef &field, const QString &afterField);
// Adds a field at an ordinal position (0 = first; past the end = last).
void addFieldAt(Database &db, const QString &table, const FieldDef &field, int position);
// Sets the order of the fields: those `order` names (any case, each once)
// come first, in that order; the fields it leaves out follow in their former
// order. A name the table lacks fails.
void setFieldOrder(Database &db, const QString &table, const QStringList &order);
// Drops a field. Fails with kErrFieldInIndex when an index or relation uses it.
void dropField(Database &db, const QString &table, const QString &field);

// Replaces a field by a field of a new type and size at the same position,
// under `newName` when not empty (else under `field` written as passed),
// keeping every value converted to the new type. Only the new definition's
// type, size and zero-length flag are kept (not required, not the default).
// Indexes and relations over the field follow it. A value that cannot be
// converted (a text that is not a number for a numeric field, a number out of
// the type's range, a text that is not a date) fails the change with
// kErrConversion and nothing is changed; Text values longer than the new
// size are kept whole (sizes are enforced on input, not by the database).
void changeField(Database &db, const QString &table, const QString &field, const FieldDef &newDefinition);

// Sets a field's zero-length flag.
void setAllowZeroLength(Database &db, const QString &table, const QString &field, bool allow);

// --- Indexes ----------------------------------------------------------------

// Creates an index (a primary index replaces the table's key: rebuild).
void createIndex(Database &db, const QString &table, const IndexDef &index);
void dropIndex(Database &db, const QString &table, const QString &indexName);
// The first index of the table whose lower-cased fields description equals
// `fieldsDescription` (compared as given: "+nolicence"). Throws for a table
// that does not exist.
std::optional<IndexDef> findIndexByFields(Database &db, const QString &table, const QString &fieldsDescription);

// --- Relations --------------------------------------------------------------

// Creates a relation. Enforced (attributes without 2): a foreign key of the
// foreign table (rebuild), whose primary field must be the primary table's
// key or a unique index; existing rows must satisfy it. Not enforced: a row
// of qp_relation, with no check.
void createRelation(Database &db, const RelationDef &relation);
void dropRelation(Database &db, const QString &name);

// Records a relation that is not enforced: a row of qp_relation (the table is
// made when missing), with no check.
void recordRelation(Database &db, const RelationDef &relation);

// --- Whole table ------------------------------------------------------------

// Rebuilds `table` to the definition `target` (same table name, any case).
// `sourceOf` maps each target field (by position) to the current field it
// takes its values from; an empty text means a new, empty field. Values are
// converted as changeField says. `relationsInto` are the enforced relations
// whose foreign table is this one, as they must be after the rebuild.
// The building block of the operations above, exposed for exact reshaping.
void rebuildTable(Database &db, const TableDef &target, const QStringList &sourceOf,
                  const QList<RelationDef> &relationsInto);

} // namespace qp::schema
