#pragma once

// The screen rules of the windows' sizes applied to real widgets (pixels),
// and the reading of the windows' control names.

#include "core/Layout.h"

#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace qp::shell
{

struct ControlName {
    QString name;
    int index = -1; // a member of a control array, else -1
};

// A widget's object name read as a control name: "dbgDonnee(6)" or
// "dbgDonnee_6" are member 6 of the array "dbgDonnee"; any other name is a
// plain control. Nothing for an empty name or one of Qt's own.
std::optional<ControlName> parseControlName(const QString &objectName);

// "Full screen" for a screen of that size (pixels): the size of a large
// working window, within `zone` when one is given (the area that holds the
// window, so that it stays whole on a small screen).
QSize taillePleinEcran(const QSize &ecran, const QSize &zone = {});
// The size of each list of the opening dialog on a screen of that size.
QSize tailleListesOuvrir(const QSize &ecran);

// Centres the window on its screen (an axis where it is as large as the
// screen or larger is left alone).
void centrerForm(QWidget *window);

} // namespace qp::shell
