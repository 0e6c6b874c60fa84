#include "core/HelpersSql.h"

namespace qp
{

QString sqlQuoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

SqlInList SqlInList::of(const QStringList &values)
{
    SqlInList list;
    QStringList marks;
    for (const QString &v : values) {
        marks << QStringLiteral("?");
        list.values << v;
    }
    list.placeholders = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    return list;
}

} // namespace qp
