#pragma once

// The qualification of a race's best teams for the next level.

#include "core/Runtime.h"
#include "rules/ReglesEquipe.h"
#include "rules/ResultatsEquipe.h"

namespace qp
{
class Database;
}

namespace qp::rules
{

// Marks "q" on the first NbEquipeQ placed teams of the ranking as the page
// lists it (`calcul`), or only reads the marks already stored, and answers
// the qualified teams: key the team number (club teams) or name (league and
// department teams) followed by "_K"; value the team's number as text, or
// with automatic composition the number of qualified teams of that key.
// One transaction: on an error no mark changes.
OrderedDict GetQualifEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                            const CriteresFiltreEquipe &criteres, bool calcul);

} // namespace qp::rules
