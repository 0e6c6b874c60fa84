#pragma once

#include <functional>

namespace qp::workspace
{

class Workspace;

// The result commands of the workspace: the new row of the results page
// (its data-entry event), the row insertion, deletion and time shifts of the
// results grid, the clearing and deletion of a race's results, the levels and
// the qualification of a race, an event or the competition, and the results
// page's place calculation (with the race's podiums deleted). `modeTempsReel`
// answers the program's real-time setting, read at each run.
void ajouterCommandesResultats(Workspace &workspace, std::function<bool()> modeTempsReel);

} // namespace qp::workspace
