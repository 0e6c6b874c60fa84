#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QString>

// A new working database of the catalogue's structure version.
namespace qp::schema
{

// Creates the database file `path` (which must not exist): every table, index
// and relation of the catalogue, the reference rows the program relies on
// (data/seed/*.tsv, compiled in as resources), and the structure version
// "3.33". The file is built under a temporary name and renamed when complete,
// so a failure leaves no file. Throws qp::Error.
void createDatabase(const QString &path);

// Creates the tables of `s` with their indexes and enforced relations in an
// empty, open database (one transaction); the relations that are not
// enforced are left out.
void createTables(Database &db, const SchemaDef &s);
// Creates every table, index and relation of the catalogue in an empty, open
// database (one transaction).
void createSchema(Database &db);
// Inserts the reference rows and the structure version (one transaction).
void seedDatabase(Database &db);

} // namespace qp::schema
