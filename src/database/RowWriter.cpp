#include "database/RowWriter.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "database/ValueConversion.h"

namespace qp::schema
{

using namespace Qt::StringLiterals;

qint64 writeRow(Database &db, const QString &tableName, const FieldValues &values, std::optional<qint64> key)
{
    const TableDef &table = schema::table(tableName);
    const IndexDef *primary = table.primaryIndex();
    const QString keyField = primary && !primary->fields.isEmpty() ? primary->fields.first() : QString();
    QStringList fields;
    QVariantList params;
    // The search keys follow the names written; a key given is never taken
    // (a row copied from another table carries that table's).
    FieldValues all;
    for (const SearchKey &k : searchKeys(table.name)) {
        for (const auto &[name, value] : values) {
            if (sameName(name, k.name)) {
                // An empty name has the empty key, as the refresh gives it.
                const QString folded = value.isNull() ? QString() : names::fold(value.toString());
                all.append({k.key, value.isNull() ? QVariant() : QVariant(folded.isNull() ? u""_s : folded)});
                break;
            }
        }
    }
    for (const auto &[name, value] : values) {
        if (!isSearchKey(table.name, name))
            all.append({name, value});
    }
    for (const auto &[name, value] : all) {
        const FieldDef *def = table.field(name);
        if (!def || def->autoIncrement || fields.contains(def->name))
            continue;
        const std::optional<QVariant> stored = convertValue(value, def->type);
        if (!stored)
            throw messageError(kMessageValeurIncorrecte, def->name);
        fields << def->name;
        params << *stored;
    }
    if (!key) {
        const QString sql = fields.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.name)
                                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(table.name, fields.join(QLatin1Char(',')),
                                                        QStringList(fields.size(), "?").join(','));
        return db.insert(sql, params);
    }
    if (fields.isEmpty())
        return *key;
    params << *key;
    const int changed = db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                    .arg(table.name, fields.join(QStringLiteral(" = ?, ")), keyField),
                                params);
    if (changed == 0)
        throw Error(kRecordDeletedNumber, QStringLiteral("L'enregistrement a été supprimé."), table.name);
    return *key;
}

qint64 writeRow(Database &db, const QString &table, const OrderedDict &values, std::optional<qint64> key)
{
    return writeRow(db, table, FieldValues(values.begin(), values.end()), key);
}

} // namespace qp::schema
