#include "database/PatchBDD.h"

#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "platform/Error.h"

namespace qp::mCommun_PatchBDD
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
    try {
        const auto fieldType = schema::fieldTypeFromCode(type);
        if (!fieldType)
            throw Error(schema::kErrInvalidType, QStringLiteral("Type de champ non valide (%1).").arg(type),
                        QStringLiteral("mCommun_PatchBDD.ModifierChamp"));
        if (index) {
            // The index to re-make must be one of the table's: it follows the field.
            const schema::TableDef t = schema::readTable(db, table);
            if (!t.index(index->name))
                throw Error(schema::kErrNoSuchTable,
                            QStringLiteral("L'index %1 de la table %2 n'existe pas.").arg(index->name, table),
                            QStringLiteral("mCommun_PatchBDD.ModifierChamp"));
        }
        schema::FieldDef def;
        def.name = newName.isEmpty() ? field : newName;
        def.type = *fieldType;
        if (size != 0) {
            def.size = size;
            def.allowZeroLength = zeroLength;
        } else {
            def.size = *fieldType == schema::FieldType::Text ? schema::kDefaultTextSize : 0;
            def.allowZeroLength = false;
        }
        schema::changeField(db, table, field, def);
        return -1;
    } catch (const Error &e) {
        return e.number();
    }
}

} // namespace qp::mCommun_PatchBDD
