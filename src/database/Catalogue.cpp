/*
 * Builds the schema description once and answers questions about it: definitions, sizes, types,
 * quoted names, and whether a value suits its field. Lookups run from catalogue() through table()
 * to field(), so an unknown name stops at the first step that misses it, with error 3265. The
 * value checks take the same path, length before type.
 */
#include "database/Catalogue.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "database/CatalogueTables.h"
#include "database/SchemaSql.h"
#include "database/ValueConversion.h"
#include "platform/Error.h"

namespace qp::schema
{

const SchemaDef &catalogue()
{
    // Built on the first call, which the language guards against concurrent first callers. The
    // references handed out by table() and field() point into it, so callers may keep them while
    // the program runs.
    static const SchemaDef schema = [] {
        SchemaDef s;
        s.tables = detail::competitionTables() + detail::referenceTables();
        s.relations = detail::catalogueRelations();
        return s;
    }();
    return schema;
}

const TableDef &table(const QString &name)
{
    const TableDef *t = catalogue().table(name);
    if (!t)
        throw Error(3265, QStringLiteral("La table %1 n'existe pas.").arg(name), QStringLiteral("schema::table"));
    return *t;
}

const FieldDef &field(const QString &tableName, const QString &fieldName)
{
    // An unknown table has already thrown inside table(); a null here can only mean the field.
    const FieldDef *f = table(tableName).field(fieldName);
    if (!f)
        throw Error(3265, QStringLiteral("Le champ %1 de la table %2 n'existe pas.").arg(fieldName, tableName),
                    QStringLiteral("schema::field"));
    return *f;
}

int fieldSize(const QString &tableName, const QString &fieldName)
{
    return field(tableName, fieldName).maxLength();
}

FieldType fieldType(const QString &tableName, const QString &fieldName)
{
    return field(tableName, fieldName).type;
}

bool valueFits(const QString &tableName, const QString &fieldName, const QVariant &value)
{
    return valueFits(field(tableName, fieldName), value);
}

bool valueFits(const FieldDef &field, const QVariant &value)
{
    const int size = field.maxLength();
    // A size of 0 means no limit, and Null fits anywhere. Otherwise the limit is inclusive: 3
    // characters fit a size of 3, 4 do not.
    if (size <= 0 || !value.isValid() || value.isNull())
        return true;
    // A text is measured in place (an import measures every cell it stores).
    if (value.typeId() == QMetaType::QString)
        return static_cast<const QString *>(value.constData())->size() <= size;
    return value.toString().size() <= size;
}

void checkValueLength(const QString &tableName, const QString &fieldName, const QVariant &value)
{
    if (!valueFits(tableName, fieldName, value))
        raiseMessage(kMessageValueTooLong, QStringLiteral("%1.%2").arg(tableName, fieldName));
}

QString nomSql(const TableDef &t)
{
    return sql::quoteId(t.name);
}

QString nomSql(const TableDef &t, const QString &fieldName)
{
    const FieldDef *f = t.field(fieldName);
    if (!f)
        throw Error(3265, QStringLiteral("Le champ %1 de la table %2 n'existe pas.").arg(fieldName, t.name),
                    QStringLiteral("schema::nomSql"));
    // The catalogue's own spelling is quoted, not the caller's.
    return sql::quoteId(f->name);
}

QVariant checkedValue(const QString &tableName, const QString &fieldName, const QVariant &value)
{
    checkValueLength(tableName, fieldName, value);
    const FieldType type = fieldType(tableName, fieldName);
    // An empty text stays an empty text in a text field; only the other types go on to turn it
    // into Null.
    if (value.isNull() || isTextType(type))
        return value;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    const std::optional<QVariant> converted = convertValue(value, type);
    if (!converted)
        throw rt::error(rt::kTypeMismatch);
    return *converted;
}

} // namespace qp::schema
