#pragma once

// The qualification of a race: its best teams, then the athletes, those of
// the qualified teams first (Calcul des qualifications).

#include "rules/Qualification.h"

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
};

// Qualifies the first NbEquipeQ teams of the race's plain ranking, then its
// athletes, each qualified team taking its members under the race's
// composition rules. One transaction: on an error no mark changes.
Qualification CalculQualif(Database &db, qint32 noCourse, const OptionsCalculQualif &options = {});

} // namespace qp::rules
