#pragma once

#include "database/SchemaTypes.h"

// The tables and relations of the catalogue, split by kind (internal to the
// catalogue; use Catalogue.h).
namespace qp::schema::detail
{

QList<TableDef> competitionTables();
QList<TableDef> referenceTables();
QList<RelationDef> catalogueRelations();

// Small builders that keep the table lists readable.
FieldDef B(const char *name);  // Boolean
FieldDef Y(const char *name);  // Byte
FieldDef I(const char *name);  // Integer
FieldDef L(const char *name);  // Long
FieldDef D(const char *name);  // Double
FieldDef DT(const char *name); // Date
FieldDef T(const char *name, int size, bool zeroLength = true);
FieldDef M(const char *name, bool zeroLength = true);
FieldDef AUTO(const char *name);
IndexDef PK(const char *name, const QStringList &fields);
IndexDef IX(const char *name, const QStringList &fields);
// A delivered table keyed by a counter: the key field first, "PrimaryKey".
TableDef table(const char *name, const QList<FieldDef> &fields, const QList<IndexDef> &indexes);

// The fields a licence gives, in the same order in tLicencie and tAthlete
// (an athlete is filled from the licensee row field by field).
QList<FieldDef> champsLicence();
// Whether the licensee practises, and the licence's type: after the contact
// fields in both tables.
QList<FieldDef> champsTypeLicence();

} // namespace qp::schema::detail
