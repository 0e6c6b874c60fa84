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

} // namespace qp::workspace
