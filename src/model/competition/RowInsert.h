#pragma once

#include "core/Runtime.h"

#include <QString>

namespace qp
{
class Database;
}

namespace qp::competition
{

// Inserts one row into a table of the catalogue with the given field values
// (lower-case field names; every other field keeps the table's default) and
// returns the number the database gave its counter key. Table and field names
// are checked against the catalogue (an unknown one throws, nothing written),
// a text longer than its field is refused (714), every value is bound.
qint32 insertRow(Database &db, const QString &table, const OrderedDict &values);

} // namespace qp::competition
