#pragma once

// The screen layout applied to real widgets: the window's named widgets are
// copied into a control tree (twips, 15 per pixel), the layout rules run,
// and the geometry, containers and visibility come back.

#include "core/Layout.h"

#include <QVariantList>

#include <optional>

class QWidget;

namespace qp::shell
{

struct ControlName {
    QString name;
    int index = -1; // a member of a control array, else -1 as in layout::Control
};

// A widget's object name read as a control name: "dbgDonnee(6)" or
// "dbgDonnee_6" are member 6 of the array "dbgDonnee"; any other name is a
// plain control. Nothing for an empty name or one of Qt's own.
std::optional<ControlName> parseControlName(const QString &objectName);

// The window's tree: every descendant widget with an object name, under the
// nearest named ancestor (the window itself at the top). The window's size is
// its outer size (frame included).
layout::Window readLayout(QWidget *window);

// Writes the tree back to the widgets read by readLayout (a control moved to
// another container is re-parented); negative sizes become 0.
void writeLayout(QWidget *window, const layout::Window &tree);

// Lays the window out for the screen it is on (or the primary screen):
// RedimensionnerForm with the workspace's management type and the arguments
// of the results-page option.
void redimensionnerForm(QWidget *window, int typeGestion, const QVariantList &arguments = {});

// Centres the window on its screen (an axis where it is as large as the
// screen or larger is left alone).
void centrerForm(QWidget *window);

} // namespace qp::shell
