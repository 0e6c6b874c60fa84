#pragma once

// The qualification of a race: its best teams, then the athletes, those of
// the qualified teams first (Calcul des qualifications).

#include "rules/Qualification.h"
#include "rules/ReglesEquipe.h"

#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

struct OptionsCalculQualif {
    // Compute the teams' qualification again; otherwise the marks stored
    // on the plain ranking are read.
    bool calculEquipes = true;
    bool modeTempsReel = false;
    // The team ranking whose teams qualify: a stored filter's, or the plain
    // ranking; listed under these criteria, as the team results page does.
    std::optional<qint32> noFiltre;
    CriteresFiltreEquipe criteres;
    // The order of the race's criteria grid, which picks the criterion of
    // a category and sex.
    TriQualif triCriteres{};
};

// Qualifies the first NbEquipeQ teams of the race's ranking, then its
// athletes, each qualified team taking its members under the race's
// composition rules. One transaction: on an error no mark changes.
Qualification CalculQualif(Database &db, qint32 noCourse, const OptionsCalculQualif &options = {});

} // namespace qp::rules
