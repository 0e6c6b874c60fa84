#pragma once

// What the athletes' checks and writers read of the workspace's selection:
// the rules of the selected competition and the bibs of its selected event.

#include "model/athletes/Athlete.h"
#include "model/athletes/CellCheck.h"
#include "rules/Validation.h"

namespace qp::competition
{
class cCompetition;
}
namespace qp::events
{
class cEpreuve;
}

namespace qp::athletes
{

// The competition's start date, category options and master-club setting,
// with the settings' season calendar and today's date.
CompetitionRules reglesCompetition(const competition::cCompetition &competition);
AthleteContext contexteAthlete(const competition::cCompetition &competition);

// The central check within the competition, with the bibs of the event
// when one is given: this workstation's range in network use, uniqueness
// over the event or the competition as the event decides. The range is read
// afresh (another workstation may have changed it); a failed read throws
// qp::Error, so that no bib goes unchecked.
rules::ValidationContext contexteValidation(const competition::cCompetition &competition, events::cEpreuve *epreuve);

// The cell check of the workspace grids in that competition and event.
CellContext contexteCellule(const competition::cCompetition &competition, events::cEpreuve *epreuve);

} // namespace qp::athletes
