#pragma once

namespace qp::workspace
{

class Workspace;

// The lap commands of the workspace, on the laps of the current results of a
// race run over a fixed duration: the new lap (its data-entry event), the
// lap grid popup's shifts toward the end and the start, and the deletion of
// a lap typed twice.
void ajouterCommandesTours(Workspace &workspace);

} // namespace qp::workspace
