#pragma once

// The team ranking of a race, from a database and a race number: the rows of
// a ranking brought into line with the race's teams, every team scored and
// the teams numbered. Each operation is one transaction: on an error nothing
// it wrote stays.

#include "core/Finding.h"
#include "rules/ReglesEquipe.h"
#include "rules/ResultatsEquipe.h"

#include <QList>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

struct OptionsClassementEquipe {
    // The stored filter whose ranking is computed; none for the plain ranking.
    std::optional<qint32> noFiltre{};
    // The criteria in force (the page's for the plain ranking; a stored
    // filter's own criteria are read from its row).
    CriteresFiltreEquipe criteres{};
    // The official time takes the place of the performance.
    bool modeTempsReel = false;
};

struct BilanClassementEquipe {
    qint32 equipesCalculees = 0; // rows scored
    qint32 equipesClassees = 0;  // rows given a place
    QList<Finding> findings;     // performances that could not be formatted
};

// Scores every row of the ranking and numbers the teams ("Calcul place").
BilanClassementEquipe CalculerPlace(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                    const CriteresFiltreEquipe &criteres);

// Brings the rows of the ranking into line with the teams that have results
// in the race: missing teams added, rows of teams without results deleted,
// every other row kept with its key. A stored filter's rows are then scored
// and placed, and, unless the filter ranks all teams, those left without a
// place are dropped.
BilanClassementEquipe RemplirResultatEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                            const CriteresFiltreEquipe &criteres);

// The team ranking of a race from its database and number: the rows of the
// ranking rebuilt, scored and numbered, in one transaction. The entry point
// of every caller without a window (imports, race splits, checks).
BilanClassementEquipe ClasserEquipes(Database &db, qint32 noCourse, const OptionsClassementEquipe &options = {});

// Rebuilds, scores and places the rows of every stored filter of the race,
// in name order ("Mettre à jour les résultats filtrés").
BilanClassementEquipe UpdateFiltre(Database &db, const ReglesEquipe &regles);

// UpdatePlaceForEpAdapteJeune: the teams of a race newly saved as an adapted
// youth event ranked again, the plain ranking then every stored filter, in
// one transaction; their former totals (sums of the former places) go first.
BilanClassementEquipe UpdatePlaceForEpAdapteJeune(Database &db, qint32 noCourse, bool modeTempsReel);

} // namespace qp::rules
