#pragma once

// What a user reads on a window: the caption that names each control, and
// the controls a user could not reach because they lie outside the window.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace qp::test
{

// The caption a user reads for a control: its own text (button, check box,
// label), its title (frame), its first column header (list), otherwise the
// label the form layout shows beside it (or whose buddy it is). Empty when
// none.
QString caption(const QWidget *control);

// The controls of `window` shown on screen (visible, with a size) whose
// rectangle does not lie wholly inside the part of the window that shows
// them: the window itself, or the viewport of a scroll area with no
// horizontal scroll bar for the controls inside it. Each named by its
// object name (or class) and its rectangle, for a failure message.
QStringList controlsOutside(const QWidget &window);

// A window shown on a screen of that size (800x600, say) at its natural size
// or the screen's, whichever is smaller: what keeps a user from using it (a
// minimum size larger than the screen, controls outside the window).
QStringList unusableOnScreen(QWidget &window, const QSize &screen);

} // namespace qp::test
