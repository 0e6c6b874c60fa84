#pragma once

#include "database/SchemaTypes.h"
#include "database/upgrade/StepHelpers.h"
#include "platform/Database.h"

#include <QString>
#include <optional>

namespace qp::upgrade
{

// Replaces a field of the table by the new field at the same place, keeping
// its values; the new type is the original engine's type code (1 Boolean,
// 2 Byte, 3 Integer, 4 Long, 7 Double, 8 Date, 10 Text, 12 Memo). Throws
// qp::Error (nothing changed then).
void ModifierChamp(Database &db, const QString &field, const QString &table, const NouveauChamp &nouveau);

} // namespace qp::upgrade
