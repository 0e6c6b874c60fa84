#pragma once

#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QString>
#include <optional>

namespace qp::upgrade
{

// The field that replaces another under ModifierChamp.
struct NouveauChamp {
    // Type code of the original engine: 1 Boolean, 2 Byte, 3 Integer, 4 Long,
    // 7 Double, 8 Date, 10 Text, 12 Memo.
    qint16 type = 10;
    // 0 sets no size (Text gets the default size and refuses the empty text);
    // otherwise Text takes this size and `texteVideAutorise`.
    qint16 taille = 0;
    bool texteVideAutorise = false;
    // An index of the table to re-make (kept with its name and flags).
    std::optional<schema::IndexDef> index;
    // Empty: the field keeps `field` as passed.
    QString nouveauNom;
};

// Replaces a field of the table by the new field at the same place, keeping
// its values. Throws qp::Error (nothing changed then).
void ModifierChamp(Database &db, const QString &field, const QString &table, const NouveauChamp &nouveau);

} // namespace qp::upgrade
