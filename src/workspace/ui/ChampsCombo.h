#pragma once

#include "reference/ui/PickListWidgets.h"
#include "reference/ui/SaisieAvantBouton.h"

#include <QtCore/qnamespace.h>

#include <functional>

class QComboBox;

namespace qp::workspace
{

// The leaving and typing rules of the combo boxes of the workspace's pages.
// Each is set once per combo (a second call does nothing); a box left for
// its own list, a message or another window is not "left".

// A focus change for the box's own list, a message of the program or
// another window: the box being typed is not left.
using reference::ui::focusStaysWithTheBox;
// While typing: reference::completerEnTapant.
using reference::completerEnTapant;
// Left, the box holds the first item that begins with its text, or nothing;
// `ensuite` then runs (the box's own leave).
void lierALaListe(QComboBox &combo, std::function<void()> ensuite = {});
// The sex box left: its text upper-cased, then bound to its list ("m" gives
// "M", "x" nothing); `ensuite` then runs (the category computed again).
void quitterSexe(QComboBox &combo, std::function<void()> ensuite = {});
// Left without one of its items chosen, the box is emptied.
void viderHorsListe(QComboBox &combo);
// The box's tooltip is its text.
void bulleDuTexte(QComboBox &combo);

} // namespace qp::workspace
