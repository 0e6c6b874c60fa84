#pragma once

// The rows of the records report: every record candidate of a competition
// with readable labels and the keys of its order.

#include <QList>
#include <QVariantMap>

namespace qp
{
class Database;
}

namespace qp::rules
{

// One row per candidate of the competition's individual races (of its Ekiden
// team entries in an Ekiden competition), by field of
// the report (lower case): the level as "Départemental SEM - 075" (the sex
// left out of a master category, the department after a departmental record,
// the league after a regional one) with `ordrerecord` 5 (D) to 1 (M), the
// kind, reference event and state as "Record - 10 km route (proposé)", the
// nationality "(Bel)" (empty for French athletes), the name followed by the
// first name, the performance signed so that the best comes first in both
// sort orders, `ordre` the rank of the record category in tCategorie (after
// the others when it is not there). In report order: event code, kind
// (descending), proposed before sent for homologation, sex, level from world
// to departmental, category, performance. Throws qp::Error.
QList<QVariantMap> LignesImpressionRecords(Database &db, qint32 noCompetition);

} // namespace qp::rules
