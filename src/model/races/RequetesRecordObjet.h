#pragma once

// The record queries of the object that record detection, record
// management and the performance export work on: a race (an Ekiden event in
// an Ekiden competition) of the open competitions, or a whole competition.

#include "core/HelpersSql.h"
#include "records/ControleDetection.h"
#include "rules/RequetesRecord.h"

#include <optional>

namespace qp
{
class Database;
}

namespace qp::competition
{
class cCompetitions;
}

namespace qp::races
{

// The candidates query: of the race or Ekiden event `noObjet` when a result
// (`options.noResultat`) or an object is given (the competition then left
// out), else of competition `noCompetition`; nothing when neither is given
// or the object is not open.
std::optional<SqlStatement> GetRequeteRecordObjet(const competition::cCompetitions &competitions, qint32 noCompetition,
                                                  qint32 noObjet, rules::OptionsRequeteRecord options);
// The same candidates for the record management grid, with its wind column
// (`vitessevent`), which no query gives: empty.
std::optional<SqlStatement> GetRequeteGestionRecord(const competition::cCompetitions &competitions,
                                                    qint32 noCompetition, qint32 noObjet);
// The races (Ekiden events) with their detection flag, of the object or of
// the competition.
std::optional<SqlStatement> GetReqEpreuveRecordObjet(const competition::cCompetitions &competitions,
                                                     qint32 noCompetition, qint32 noObjet);

// Where the check before the performance export reads: the races of the
// object (of the competition for object 0) and the status of its candidates.
// The open competitions and the database must outlive the source.
records::SourceDetection sourceDetection(const competition::cCompetitions &competitions, Database &db);

} // namespace qp::races
