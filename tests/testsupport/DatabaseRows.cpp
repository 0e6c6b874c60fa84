/*
 * Runs a query and gathers its first column as strings, with a marker that keeps Null apart from
 * empty text.
 */
#include "testsupport/DatabaseRows.h"

#include "platform/Database.h"

namespace qp::test
{

QStringList firstColumn(Database &db, const QString &sql, const QVariantList &params)
{
    QStringList out;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return out;
}

} // namespace qp::test
