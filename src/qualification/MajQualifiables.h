#pragma once

// Changes of many qualifiable rows at once, each in one transaction: on a
// failure nothing is kept and the failure is thrown.

#include "qualification/RequeteQualifiables.h"

#include <QSet>

namespace qp
{
class Database;
}

namespace qp::qualification
{

// Deletes the rows of the filter (every row without one); answers how many.
qint64 SupprimerQualifiables(Database &db, const FiltreQualifiables *filtre);

// Deletes the rows of those numbers; answers how many.
qint64 SupprimerLignes(Database &db, const QList<qint64> &lignes);

// Master clubs on: each row's club replaced by its master club, when it has
// one (only `lignes` when given). Off: each row whose licence is in the
// licensee table with another club gets the licensee's club back (every
// row). Answers the rows changed.
qint64 MajClubQualifiables(Database &db, bool clubMaitre, const QSet<qint64> *lignes);

} // namespace qp::qualification
