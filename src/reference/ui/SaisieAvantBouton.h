#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

namespace qp::reference::ui
{

// The box being typed in a window is left before a button of the window
// acts, as a click that takes the focus to the button leaves it: Enter on a
// dialog's default button, a shortcut or a control that takes no focus
// press a button while the box keeps the focus, and the box's leaving rules
// (an item of its list or nothing, a time put in its form, a refusal told)
// did not run before the button read it ("4b" was saved as a club). Once the
// button has acted the box takes the focus back, unless the button gave it
// elsewhere. A grid's cell being typed ends its own way, and a button that
// takes no focus on a click leaves the box as it is. Set once per window.
void quitterSaisieAvantBoutons(QWidget &fenetre);

// A focus change for the box's own list, a message of the program or
// another window (the user away, then back): the box being typed is not
// left. Its leaving rule waits for the user's next leave. One reading for
// every window.
bool focusStaysWithTheBox(Qt::FocusReason reason);

} // namespace qp::reference::ui
