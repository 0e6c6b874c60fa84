#pragma once

#include "rules/ContexteCourse.h"
#include "rules/RequeteResultats.h"

#include <QString>
#include <span>
#include <vector>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The numbering rule over rows in ranking order. A status row ("DNF", "DQ",
// "DNS", "NM", in any case) takes its fixed place and uses no number; any
// other row takes the next number, except after a hors-concours row, whose
// number it shares: a hors-concours athlete shows the place of the ranked
// athlete after him without using a place up. A row without performance
// whose place is a status code (its times cleared) keeps that place and uses
// no number either. `compteur` is the number before the first row.
std::vector<qint32> placesNumerotees(std::span<const LigneResultat> rows, qint32 compteur = 0);

// How the race is ordered for its numbering.
enum class ModeNumerotation {
    Performance,  // "Calcul place": by performance
    ApresHc,      // after a hors-concours change or a deletion: by place, then performance
    OrdreAffiche, // in the grid's sort (Ctrl+R, race splitting)
};

struct OptionsNumerotation {
    ModeNumerotation mode = ModeNumerotation::Performance;
    // Count on from the place of the first row (after a deletion, so that
    // the gap closes); otherwise from 1.
    bool depuisPremierePlace = false;
    TriGrille tri{};
    // The race's podiums go in the same transaction: they followed the
    // places now replaced.
    bool supprimerPodiums = false;
};

struct Numerotation {
    int lignes = 0;             // rows numbered
    bool plagesFermees = false; // numbered by closed multi-station ranges
    // "Classement partiel pour les plages clôturées - n° 1,3 seulement" when
    // some ranges are still open; empty otherwise.
    QString information;
};

// Numbers the places of a race in one transaction: either every place is
// written or none. In a competition in network use whose race (not run over
// a fixed duration) has closed result ranges, only the rows of those ranges
// are numbered, by range and position within the range. Throws qp::Error.
Numerotation CalculerPlace(Database &db, const ContexteCourse &course, const OptionsNumerotation &options = {});
// The same for the race `noCourse`, read from the database: the entry point
// of the numbering.
Numerotation CalculerPlace(Database &db, qint32 noCourse, const OptionsNumerotation &options = {},
                           PlagePoste plage = {});

// Numbers the race by performance, then real time, then official time (the
// rows with an entry; a row nobody typed after them, a row with a time and
// no entry keeps its place), in one transaction. Answers the rows numbered.
int CalculerPlaceTempsReel(Database &db, qint32 noCourse);

} // namespace qp::rules
