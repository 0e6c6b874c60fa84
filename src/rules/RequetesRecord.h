#pragma once

// The queries that record detection and record management read from a race:
// the record candidates, the results to test against the reference records
// and the races with their detection flag. Every value is bound; sorts and
// filters come from fixed lists.

#include "core/HelpersSql.h"

#include <QList>
#include <QString>
#include <optional>

namespace qp::rules
{

// The columns of the record candidates that a caller may sort on (the
// columns of the record management grid).
enum class TriRecord {
    NoRecordAthlete,
    NoResultat1,
    NoResultat2,
    PerformanceRef,
    PerformanceRefN,
    Record,
    CategorieRecord,
    NomRef,
    PrenomRef,
    TypeRecord,
    StatutIH,
    LibRecord,
    Nom,
    Prenom,
    Categorie,
    Sexe,
    Nationalite,
    NoDept,
    NoLigue,
    NomClub,
    NomEpreuve,
    CodeAppel,
    OrdreTri,
    NomEpreuveRef,
    RecordEgalite,
    Performance,
    PerformanceN,
};

// The sort of a column named as the query names it (any letter case);
// nothing for a name that is not a column of the candidates.
std::optional<TriRecord> triRecord(const QString &colonne);

// Which candidates, besides the scope. A list that is given but empty keeps
// no candidate.
struct FiltreRecord {
    std::optional<QList<qint32>> noResultat1; // candidates of these individual results
    std::optional<QList<qint32>> noResultat2; // candidates of these Ekiden team entries
    bool statutIHSeulement = false;           // validated candidates only
};

// The record candidates query. Scope: the one result `noResultat` when it is
// not 0, else the whole competition `noCompetition` when it is not 0, else the
// race asked. `autreTri`, when given, is the order as it stands (never
// descending); otherwise `tri` with `triDecroissant`; neither: no order.
struct OptionsRequeteRecord {
    qint32 noCompetition = 0;
    std::optional<TriRecord> tri;
    bool triDecroissant = false;
    FiltreRecord filtre;
    std::optional<TriRecord> autreTri;
    qint32 noResultat = 0;
    // Leaves out, in a competition that counts for the national cross
    // challenge, every race that is not a sub-race of a split.
    bool restrictionChallengeCross = false;
};

// The queries of the individual races, for race `noCourse` or, when
// `noCompetition` is not 0, for the competition. The club of a candidate is
// the real club's print label when the competition prints those labels
// (`impLibClubMSL`), else the club's name.
SqlStatement RequeteRecordInd(const OptionsRequeteRecord &options, qint32 noCourse, bool impLibClubMSL);
SqlStatement RequeteResForRecordInd(qint32 noCompetition, qint32 noCourse);
SqlStatement RequeteEpreuveRecordInd(qint32 noCompetition, qint32 noCourse);

// The same queries for the team entries of the Ekiden events: a team stands
// as the athlete (its name as `Nom`, its category, sex, league and
// department), its cumulated time as the performance. Scope: the team of
// the leg result `options.noResultat` when it is not 0, else the
// competition's events when `noCompetition` is not 0, else event `noEpreuve`.
SqlStatement RequeteRecordEkiden(const OptionsRequeteRecord &options, qint32 noEpreuve);
SqlStatement RequeteResForRecordEkiden(qint32 noCompetition, qint32 noEpreuve);
SqlStatement RequeteEpreuveRecordEkiden(qint32 noCompetition, qint32 noEpreuve);

} // namespace qp::rules
