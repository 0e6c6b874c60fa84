#include "database/RowWriter.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "database/ValueConversion.h"

#include <algorithm>

namespace qp::schema
{

using namespace Qt::StringLiterals;

qint64 writeRow(Database &db, const QString &tableName, const FieldValues &values, std::optional<qint64> key)
{
    const TableDef &table = schema::table(tableName);
    const IndexDef *primary = table.primaryIndex();
    const QString keyField = primary && !primary->fields.isEmpty() ? primary->fields.first() : QString();
    // The search keys follow the names written; a key given is never taken
    // (a row copied from another table carries that table's).
    const QList<SearchKey> &keys = searchKeys(table.name);
    FieldValues all;
    all.reserve(values.size() + keys.size());
    for (const SearchKey &k : keys) {
        for (const auto &[name, value] : values) {
            if (sameName(name, k.name)) {
                // An empty name has the empty key, as the refresh gives it.
                const QString folded = value.isNull() ? QString() : names::fold(value.toString());
                all.append({k.key, value.isNull() ? QVariant() : QVariant(folded.isNull() ? u""_s : folded)});
                break;
            }
        }
    }
    const auto estCle = [&keys](const QString &name) {
        return std::any_of(keys.cbegin(), keys.cend(), [&name](const SearchKey &k) { return sameName(k.key, name); });
    };
    for (const auto &[name, value] : values) {
        if (keys.isEmpty() || !estCle(name))
            all.append({name, value});
    }
    // Rows usually give their fields in the table's order: each name is
    // looked for from the field after the previous one found.
    qsizetype suivant = 0;
    const auto champ = [&table, &suivant](const QString &name) -> const FieldDef * {
        const qsizetype n = table.fields.size();
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype j = (suivant + i) % n;
            if (sameName(table.fields[j].name, name)) {
                suivant = j + 1;
                return &table.fields[j];
            }
        }
        return nullptr;
    };
    // Each field once, in the order given; the statement's text is made of
    // the fields' own names, so that a row of the same fields reuses it.
    QList<const FieldDef *> written;
    written.reserve(all.size());
    QVariantList params;
    params.reserve(all.size() + 1);
    for (const auto &[name, value] : all) {
        const FieldDef *def = champ(name);
        if (!def || def->autoIncrement || written.contains(def))
            continue;
        std::optional<QVariant> stored = convertValue(value, def->type);
        if (!stored)
            throw messageError(kMessageValeurIncorrecte, def->name);
        written << def;
        params << std::move(*stored);
    }
    QString sql;
    if (!key) {
        if (written.isEmpty())
            return db.insert(QStringLiteral("INSERT INTO ") + table.name + QStringLiteral(" DEFAULT VALUES"));
        sql.reserve(32 + table.name.size() + 16 * written.size());
        sql += QLatin1String("INSERT INTO ");
        sql += table.name;
        sql += QLatin1String(" (");
        for (qsizetype i = 0; i < written.size(); ++i) {
            if (i)
                sql += QLatin1Char(',');
            sql += written[i]->name;
        }
        sql += QLatin1String(") VALUES (?");
        for (qsizetype i = 1; i < written.size(); ++i)
            sql += QLatin1String(",?");
        sql += QLatin1Char(')');
        return db.insert(sql, params);
    }
    if (written.isEmpty())
        return *key;
    params << *key;
    sql = QStringLiteral("UPDATE ") + table.name + QStringLiteral(" SET ");
    for (qsizetype i = 0; i < written.size(); ++i)
        sql += (i ? QStringLiteral(" = ?, ") : QString()) + written[i]->name;
    sql += QStringLiteral(" = ? WHERE ") + keyField + QStringLiteral(" = ?");
    if (db.exec(sql, params) == 0)
        throw Error(kRecordDeletedNumber, QStringLiteral("L'enregistrement a été supprimé."), table.name);
    return *key;
}

qint64 writeRow(Database &db, const QString &table, const OrderedDict &values, std::optional<qint64> key)
{
    return writeRow(db, table, FieldValues(values.begin(), values.end()), key);
}

} // namespace qp::schema
