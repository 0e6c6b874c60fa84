#pragma once

#include "database/SchemaTypes.h"

#include <QString>
#include <QVariant>

// The schema catalogue of the working database at structure 3.33: every table
// with its fields in order, types, sizes and flags, its indexes, and every
// relation, with the program's own additions (database/OwnAdditions.h). It is
// the single source of truth: a new database is made from it, field sizes are
// asked of it, and the structure upgrade is checked against it.
namespace qp::schema
{

// Structure version that the catalogue describes and that a new database carries.
inline constexpr const char *kStructureVersion = "3.33";

// Message number of "La valeur saisie est trop longue".
inline constexpr int kMessageValueTooLong = 714;

// The whole catalogue (built once, read-only).
const SchemaDef &catalogue();

// A table of the catalogue by name (any case). Throws qp::Error when unknown.
const TableDef &table(const QString &name);
// A field of a catalogue table (any case). Throws qp::Error when unknown.
const FieldDef &field(const QString &table, const QString &field);
// Maximum number of characters of a Text field, 0 for a field without a
// size limit (Memo, numbers, dates). Throws qp::Error for an unknown field.
int fieldSize(const QString &table, const QString &field);
FieldType fieldType(const QString &table, const QString &field);

// True when the value (Null, or its text form) fits the field's size.
bool valueFits(const QString &table, const QString &field, const QVariant &value);
bool valueFits(const FieldDef &field, const QVariant &value);
// Refuses a typed value longer than its field: throws qp::Error with
// qp::customError(714) and "La valeur saisie est trop longue".
void checkValueLength(const QString &table, const QString &field, const QVariant &value);
// A typed value made ready for its field: refused when longer than the field
// (714), an empty text becomes Null for a number or date field, and a value
// that does not convert to the field's type raises Incompatibilité de type (13).
QVariant checkedValue(const QString &table, const QString &field, const QVariant &value);

// Names as they enter SQL text: taken from the catalogue's definitions, so
// that no text from outside reaches a statement, and quoted. A field the
// table lacks throws qp::Error.
QString nomSql(const TableDef &table);
QString nomSql(const TableDef &table, const QString &field);

} // namespace qp::schema
