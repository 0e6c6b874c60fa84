#pragma once

#include "core/Finding.h"

#include <QList>
#include <QString>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// Rewrites the stored performance texts of the competition's individual
// events in a new performance mask: results, entry performances, team
// cumulative performances and lap details, in one transaction. Empty (0,
// 99999999, Null) and status values keep their texts; races run over a fixed
// duration are left alone, their performances being distances. A value the
// mask refuses is stored as an empty text and listed (message 1013, its
// field, and the row's key as context).
QList<Finding> ConvertirFormatPerf(Database &db, qint32 noCompetition, const QString &formatPerf);

// The competition's athletes moved to the master clubs of their clubs (or
// back to their own clubs), in one transaction.
void UpdateClubAthletes(Database &db, qint32 noCompetition, bool clubMaitre);

// The competition's team of a club, read afresh.
std::optional<qint32> GetNoEquipeClub(Database &db, qint32 noCompetition, const QString &noClub);

// Master clubs switched on: each club team becomes the team of its master
// club (renamed after it) unless the master club has a team already, into
// which its entries are then moved and the team deleted. One transaction:
// on failure no team is left half merged. A team whose club is unknown
// stays as it is.
void MajEquipeClubMaitre(Database &db, qint32 noCompetition);

// Master clubs switched off: the entries of athletes whose licence club is a
// section, placed in a team of a club without master, go to the team of
// their own club, created on first need. One transaction. Emptied teams stay.
void MajEquipeClubReel(Database &db, qint32 noCompetition);

} // namespace qp::rules
