/*
 * Checks a field change before handing it to the shared helper, so that a bad request is refused
 * before the table is touched.
 */
#include "database/upgrade/PatchBDD.h"

#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/upgrade/StepHelpers.h"
#include "platform/Error.h"

namespace qp::upgrade
{

void ModifierChamp(Database &db, const QString &field, const QString &table, const NouveauChamp &nouveau)
{
    // The type comes first because this test needs no database read.
    if (!schema::fieldTypeFromCode(int(nouveau.type)))
        throw Error(schema::kErrInvalidType, QStringLiteral("Type de champ non valide (%1).").arg(int(nouveau.type)),
                    QStringLiteral("ModifierChamp"));
    if (nouveau.index) {
        // The index to re-make must be one of the table's: it follows the field.
        const schema::TableDef t = schema::readTable(db, table);
        if (!t.index(nouveau.index->name))
            throw Error(schema::kErrNoSuchTable,
                        QStringLiteral("L'index %1 de la table %2 n'existe pas.").arg(nouveau.index->name, table),
                        QStringLiteral("ModifierChamp"));
    }
    // The helper takes the table before the field, the reverse of this function; both are QString,
    // so the compiler would not notice a swap.
    modifierChamp(db, table, field, nouveau);
}

} // namespace qp::upgrade
