/*
 * Stores named text values in one table, the structure version among them. Only writing creates
 * the table; reading or removing leaves a database without it unchanged.
 */
#include "database/Properties.h"

namespace qp::schema
{

namespace
{
// NOCASE on the key makes names that differ only in ASCII case one property, for lookups as well
// as for conflicts.
void ensurePropertyTable(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS qp_property ("
                           "name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, value TEXT)"));
}
} // namespace

std::optional<QString> property(Database &db, const QString &name)
{
    if (!db.tableExists(QString::fromLatin1(kPropertyTable)))
        return std::nullopt;
    const QList<QVariantMap> rows = db.rows(QStringLiteral("SELECT value FROM qp_property WHERE name = ?"), {name});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariant v = rows.first().value(QStringLiteral("value"));
    // A stored Null comes back as an empty string, so nullopt keeps meaning that the property is
    // absent.
    return v.isNull() ? QString() : v.toString();
}

void setProperty(Database &db, const QString &name, const QString &value)
{
    ensurePropertyTable(db);
    // The conflict on the key turns a second insert into an update, which keeps the name as first
    // spelled.
    db.exec(QStringLiteral("INSERT INTO qp_property (name, value) VALUES (?, ?) "
                           "ON CONFLICT(name) DO UPDATE SET value = excluded.value"),
            {name, value});
}

void removeProperty(Database &db, const QString &name)
{
    if (db.tableExists(QString::fromLatin1(kPropertyTable)))
        db.exec(QStringLiteral("DELETE FROM qp_property WHERE name = ?"), {name});
}

std::optional<QString> structureVersion(Database &db)
{
    return property(db, QString::fromLatin1(kVersionStructure));
}

void setStructureVersion(Database &db, const QString &version)
{
    setProperty(db, QString::fromLatin1(kVersionStructure), version);
}

} // namespace qp::schema
