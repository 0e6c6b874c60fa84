#pragma once

#include "workspace/PopupMenus.h"

#include <map>
#include <optional>

namespace qp::workspace
{

class Workspace;

// The commands of the ranges list of the event page (its popup menu): add,
// change and delete a bib range; add, claim, free, close, reopen and delete a
// result range. Each works on the list's selected line of the current event.
void ajouterCommandesReseau(Workspace &workspace);

// The items of the ranges list's popup for the current event's selected
// line, by name; nothing without a selected line (no popup then).
std::optional<std::map<QString, EtatItem>> etatsPopupReseau(Workspace &workspace);

// The 4 s refresh of the ranges list while an event page is shown in network
// use: the current event reads its ranges again. A failed read leaves the
// list as it was and says nothing (the next refresh tries again).
void RafraichirReseau(Workspace &workspace);

} // namespace qp::workspace
