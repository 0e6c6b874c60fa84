#pragma once

#include "core/HelpersSql.h"
#include "rules/ContexteCourse.h"
#include "rules/LignesClassees.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The sort of the results grid: a column of the results query, ascending or
// descending. A field outside the query's columns sorts by place.
struct TriGrille {
    QString champ = QStringLiteral("place");
    bool decroissant = false;
};

// The orders the results of a race are read in.
enum class OrdreResultats {
    Grille,       // the grid's sort (TriGrille)
    Performance,  // performancen (descending then by last-lap time in a duration race)
    PlacePerf,    // place, performance, creation: the renumbering after a change
    PlageEtPlace, // noplageresultat, placeplage: the closed ranges
    PlaceHc,      // the place field, then hc: the insertion
    PlaceField,   // the place field alone: the time shifts
    Place,        // place, then hc: the time list of a duration race
    ListeChrono,  // place, hc, range, position in range: the bib and time lists
    NoResultat,   // creation order
};

struct SelectionResultats {
    OrdreResultats ordre = OrdreResultats::Grille;
    TriGrille tri{};
    // Only the rows of this workstation's range while it is in force.
    bool restreindrePlage = true;
    // Only the rows of these ranges (empty: every range).
    QList<qint16> plages{};
    // Only the rows that have a place.
    bool avecPlace = false;
};

// One row of the results query as the computations read it.
struct LigneResultat {
    qint64 noResultat = 0;
    QVariant noEngagement;
    QVariant dossard;
    QString performance;
    QVariant performancen;
    QVariant performanceindn;
    QVariant place;
    QVariant placePlage;
    QVariant noPlage;
    QVariant tpsReel;
    QVariant tpsOfficiel;
    QString niveau;
    bool hc = false;
    QString categorie;
    QString sexe;

    // No performance at all: no text, and no number or the empty one (0 or
    // 99999999).
    bool sansPerformance() const;
};

// The runners of the Ekiden team entries in the columns of an individual
// entry (nocompositionrelais, noengagement, noathlete, dossard, noequipe,
// typeengagement, hc): a leg's result stands for its team entry through them.
QString sqlRelayeurs();

// The results query of a race: every result of the race, with its entry,
// athlete and team columns (the grid's form, `pourGrille`) or the columns
// of LigneResultat, in the chosen order.
SqlStatement sqlResultats(const ContexteCourse &c, const SelectionResultats &s, bool pourGrille = false);

// The grid's form without order (the grid orders by its own sort), only
// the range's rows while this workstation's range is in force.
SqlStatement sqlGrilleResultats(const ContexteCourse &c);

std::vector<LigneResultat> lireResultats(Database &db, const ContexteCourse &c, const SelectionResultats &s);

// What the bib and time lists read of each row: its key, its entry's bib,
// its place, its performance's text (a status: "DNF", "DQ", ...), its
// result range and whether somebody typed it (conditionLigneSaisie()).
struct RangListe {
    qint64 noResultat = 0;
    QVariant dossard;
    QVariant place;
    QString performance{};
    QVariant noPlage{};
    bool saisie = true;
    bool hc = false; // the entry is hors-concours
};
std::vector<RangListe> lireRangsListe(Database &db, const ContexteCourse &c, const SelectionResultats &s);

// What a numbering reads of a row's performance (`r` the row of
// tResultat): its text when it is short enough to be a status text, an
// empty text when the row has no performance at all (no text, no number),
// Null otherwise.
QString colonneStatutNumerotation();

// The results query with only what a numbering reads, in this order:
// `noresultat`, the performance as colonneStatutNumerotation() reads it,
// `place`, the entry's `hc`, 1 when somebody typed the row, else 0
// (conditionLigneSaisie()), and 1 when the row is in a result range.
SqlStatement sqlNumerotation(const ContexteCourse &c, const SelectionResultats &s);

// The ORDER BY clause of a selection (with its leading blank).
QString ordreSql(const ContexteCourse &c, const SelectionResultats &s);

} // namespace qp::rules
