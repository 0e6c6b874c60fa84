#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>

// The table rebuild behind the structure changes (internal to SchemaChange).
namespace qp::schema::detail
{

[[noreturn]] void fail(qint32 number, const QString &text);
// Fails with "no such item" for a field the table does not have.
[[noreturn]] void failNoSuchField(const QString &field, const QString &table);
// The stored name of a table; fails with "no such table" when absent.
QString requireTable(Database &db, const QString &table);
// The enforced relations among `all` whose foreign table is `table`.
QList<RelationDef> enforcedInto(const QList<RelationDef> &all, const QString &table);
// Rebuilds a table inside the caller's transaction, foreign keys off (see
// schema::rebuildTable).
void rebuild(Database &db, const TableDef &target, const QStringList &sourceOf,
             const QList<RelationDef> &relationsInto);

} // namespace qp::schema::detail
