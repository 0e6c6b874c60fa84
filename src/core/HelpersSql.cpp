/*
 * Turns values into SQL text: a quoted literal, or question marks that travel with the values to
 * bind.
 */
#include "core/HelpersSql.h"

namespace qp
{

QString sqlQuoted(const QString &value)
{
    QString doubled = value;
    // The inner apostrophes are doubled before the outer ones are added, or those would be doubled
    // too: l'eau becomes 'l''eau'.
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

SqlInList SqlInList::of(const QStringList &values)
{
    QVariantList variants;
    variants.reserve(values.size());
    for (const QString &v : values)
        variants << v;
    return ofValues(variants);
}

SqlInList SqlInList::ofValues(const QVariantList &values)
{
    SqlInList list;
    list.values = values;
    list.placeholders =
        QLatin1Char('(') + QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return list;
}

} // namespace qp
