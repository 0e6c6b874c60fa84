/*
 * Gives the upgrade steps their table, index and field operations by forwarding to the schema
 * functions; only ModifierChamp adds checks and turns exceptions into a returned number.
 */
#include "database/PatchBDD.h"

#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/upgrade/StepHelpers.h"
#include "platform/Error.h"

namespace qp::schema
{

bool IsTableExiste(Database &db, const QString &table)
{
    return schema::tableExists(db, table);
}

std::optional<schema::IndexDef> GetIndexChamps(Database &db, const QString &table, const QString &fieldsDescription)
{
    return schema::findIndexByFields(db, table, fieldsDescription);
}

qint32 ModifierChamp(Database &db, const QString &field, const QString &table, qint16 type, qint16 size,
                     bool zeroLength, const std::optional<schema::IndexDef> &index, const QString &newName)
{
    // Both checks throw inside the lambda, so that etape reports them as error numbers like a
    // failure of the change itself.
    return upgrade::etape(nullptr, [&] {
        const auto fieldType = schema::fieldTypeFromCode(type);
        // Checked first, since fieldType is dereferenced below.
        if (!fieldType)
            throw Error(schema::kErrInvalidType, QStringLiteral("Type de champ non valide (%1).").arg(type),
                        QStringLiteral("mCommun_PatchBDD.ModifierChamp"));
        // The index serves only for this check by name; it is not passed on, so its fields and
        // flags as given by the caller have no effect.
        if (index) {
            // The index to re-make must be one of the table's: it follows the field.
            const schema::TableDef t = schema::readTable(db, table);
            if (!t.index(index->name))
                throw Error(schema::kErrNoSuchTable,
                            QStringLiteral("L'index %1 de la table %2 n'existe pas.").arg(index->name, table),
                            QStringLiteral("mCommun_PatchBDD.ModifierChamp"));
        }
        upgrade::modifierChamp(db, table, field, *fieldType, size, zeroLength, newName);
    });
}

} // namespace qp::schema
