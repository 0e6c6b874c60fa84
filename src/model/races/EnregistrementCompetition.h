#pragma once

namespace qp::competition
{
class cCompetition;
class PageCompetition;
} // namespace qp::competition

namespace qp::races
{

// Saves the competition's parameter page into its row (cCompetition.Update):
// the page's checks (the first refusal is shown and the cursor put in its
// control), the national cross challenge switched on (races checked, then
// split) or off (sub-races deleted), the row written with bound values (a
// row gone meanwhile is added again), then the cascades of the changed
// settings, in order: performance texts, athletes' categories, athletes'
// clubs and club teams, team composition. The competition then holds the
// saved row and its node the new name. False when a check refused the page
// or an error stopped the save (reported).
bool Update(competition::cCompetition &competition, competition::PageCompetition &page);

} // namespace qp::races
