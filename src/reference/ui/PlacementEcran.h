#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace qp::reference::ui
{

// Where a popup of `taille` hanging from `ancre` (a field, in global
// coordinates) shows whole on `ecran`: under the field from its left edge,
// moved left where it would pass the right edge, above the field where it
// would pass the bottom, and never before the screen's left or top edge.
QPoint placerSousAncre(const QRect &ecran, const QRect &ancre, const QSize &taille);

// Where a window of `taille` shows whole on `ecran`, centred on `centre`
// (its parent window) as far as the screen allows.
QPoint placerCentre(const QRect &ecran, const QRect &centre, const QSize &taille);

// Sizes a window to its content and centres it on `repere`'s window (the
// screen without one), whole on the screen: placed before it is shown, so
// that it opens where it stays.
void centrerSur(QWidget &fenetre, const QWidget *repere);

// Moves a window already sized so that it shows whole on its screen.
void garderDansEcran(QWidget &fenetre);

} // namespace qp::reference::ui
