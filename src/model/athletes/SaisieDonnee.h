#pragma once

#include "core/Runtime.h"

namespace qp
{
class Database;
}

namespace qp::athletes
{

// The team of a competition whose name is `champs`'s "nomequipe" and whose
// index is its "indiceequipe" (none when absent): its number when it exists;
// otherwise a new team of the competition with every value of `champs`
// (lower-case tEquipe field names; the name in proper case), whose number is
// returned.
qint32 AddEquipeIfNotExist(Database &db, qint32 noCompetition, const OrderedDict &champs);

} // namespace qp::athletes
