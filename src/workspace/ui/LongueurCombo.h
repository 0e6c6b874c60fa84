#pragma once

#include <functional>

class QComboBox;

namespace qp
{
class Interaction;
}

namespace qp::workspace
{

// Leaving `combo` with a text longer than `max` characters shows "La valeur
// saisie est trop longue" with "(<max>car.)" below and brings the cursor
// back, the text left as typed, so that the message comes again until the
// text is shortened; a text that fits runs `ensuite` (the combo's own
// leave). Set once per combo: a second call does nothing.
void limiterLongueur(QComboBox &combo, Interaction &ui, int max, std::function<void()> ensuite = {});

// The same for a box whose panel's save refuses a text that long and tells
// it: left for a button of the panel (the box left before the button acts),
// the box says nothing, the save does.
void limiterLongueurAvantSauvegarde(QComboBox &combo, Interaction &ui, int max);

} // namespace qp::workspace
