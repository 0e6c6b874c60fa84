#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QString>
#include <optional>

// The shared schema operations under the names and contracts the upgrade
// steps use. They forward to qp::schema (SchemaChange.h) and the steps' own
// helpers (upgrade/StepHelpers.h).
namespace qp::schema
{

// True when the database has a table of that name, compared without regard to case.
bool IsTableExiste(Database &db, const QString &table);

// The first index of the table whose lower-cased fields description equals
// the text (callers pass "+" and the field name in lower case); nullopt when
// none. A table that does not exist throws qp::Error (no trap of its own).
std::optional<schema::IndexDef> GetIndexChamps(Database &db, const QString &table, const QString &fieldsDescription);

// Replaces a field by a field of the new type code (1 Boolean, 2 Byte,
// 3 Integer, 4 Long, 7 Double, 8 Date, 10 Text, 12 Memo) at the same place,
// keeping its values. `size` 0 sets no size (Text gets the default size and
// refuses the empty text); otherwise Text takes the size and `zeroLength`.
// `index`: an index of the table to re-make (kept with its name and flags),
// or nullopt. `newName` "" keeps `field` as passed. Returns -1 on success,
// otherwise the error number (nothing changed then).
qint32 ModifierChamp(Database &db, const QString &field, const QString &table, qint16 type, qint16 size,
                     bool zeroLength, const std::optional<schema::IndexDef> &index, const QString &newName);

} // namespace qp::schema
