#pragma once

#include "core/Finding.h"

#include <QList>
#include <QString>

namespace qp
{
class Database;
}

namespace qp::competition
{

// Rewrites the stored performance texts of the competition's individual
// events in a new performance mask: results, entry performances, team
// cumulative performances and lap details, in one transaction. Empty (0,
// 99999999, Null) and status values keep their texts; races run over a fixed
// duration are left alone, their performances being distances. A value the
// mask refuses is stored as an empty text and listed (message 1013, its
// field, and the row's key as context).
QList<Finding> ConvertirFormatPerf(Database &db, qint32 noCompetition, const QString &formatPerf);

} // namespace qp::competition
