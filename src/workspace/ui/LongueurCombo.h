#pragma once

#include <QList>
#include <QPointer>

#include <functional>

class QAbstractButton;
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
// leave). Left by a click on one of `sauvegardes` (the buttons whose save
// reads the box as leaving it does, and tells), the box says nothing. Set
// once per combo: a second call does nothing.
void limiterLongueur(QComboBox &combo, Interaction &ui, int max, std::function<void()> ensuite = {},
                     QList<QPointer<QAbstractButton>> sauvegardes = {});

// The same for a box whose panel's save refuses a text that long and tells
// it: left for a button of the panel that takes no focus (a shortcut, Enter;
// the box left before the button acts), or by a click on one of `sauvegardes`
// (the buttons whose click saves the panel), the box says nothing, the save
// does: once per attempt to leave.
void limiterLongueurAvantSauvegarde(QComboBox &combo, Interaction &ui, int max,
                                    QList<QPointer<QAbstractButton>> sauvegardes);

} // namespace qp::workspace
