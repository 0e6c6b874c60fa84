#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qp
{
class Database;
}

namespace qp::test
{

// The first column of a query's rows as texts, in the query's order; Null
// reads "<null>".
QStringList firstColumn(Database &db, const QString &sql, const QVariantList &params = {});

} // namespace qp::test
