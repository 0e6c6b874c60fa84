/*
 * Inserts one row into a table described by the schema catalogue and returns its new number. Field
 * names are checked against the catalogue and quoted, while values are bound as parameters in the
 * same order as the columns.
 */
#include "model/competition/RowInsert.h"

#include "database/Catalogue.h"
#include "database/SchemaSql.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace qp::competition
{

qint32 insertRow(Database &db, const QString &table, const OrderedDict &values)
{
    const schema::TableDef &def = schema::table(table);
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const auto &[name, value] : values) {
        const schema::FieldDef *f = def.field(name);
        // An unknown field throws before any SQL runs, so no row is written.
        if (!f)
            throw Error(3265, QStringLiteral("Le champ %1 de la table %2 n'existe pas.").arg(name, def.name),
                        QStringLiteral("insertRow"));
        schema::checkValueLength(def.name, f->name, value);
        columns << f->name;
        marks << QStringLiteral("?");
        // Only a bool meant for a Boolean field is converted to its stored form; other values,
        // such as a Null, are bound unchanged.
        params << (f->type == schema::FieldType::Boolean && value.typeId() == QMetaType::Bool
                       ? QVariant(Database::toStored(value.toBool()))
                       : value);
    }
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(schema::sql::quoteId(def.name))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(schema::sql::quoteId(def.name), schema::sql::quoteIds(columns), marks.join(QLatin1String(", ")));
    const QSqlQuery q = db.query(sql, params);
    // Gives 0 when the insert id does not convert to a number.
    return toLong(q.lastInsertId().toDouble()).value_or(0);
}

} // namespace qp::competition
