#pragma once

// Thin widget ends of the shared helpers: the rules live in src/core.

#include "core/HelpersGrille.h"
#include "platform/Database.h"
#include "reference/ui/PickListWidgets.h"

#include <QMap>
#include <QString>
#include <QVariant>

class QAbstractItemView;
class QComboBox;
class QTreeWidgetItem;
class QWidget;

namespace qp::shell
{

// The combo type-ahead lives with the other pick-list widgets.
using reference::autoCompleterCombo;
using reference::rechercheAutoCombo;

// The named widgets of the window that lie inside the frame, keyed by their
// name without the type prefix, in lower case ("txtNomCourse" ->
// "nomcourse"); the first of two with one key stays.
QMap<QString, QWidget *> getColControlPage(QWidget *window, QWidget *frame);

// Fits every visible column to its contents (and to its header when asked);
// hidden columns stay hidden.
void ajusterColonnesListView(QAbstractItemView *view, bool avecEntetes);

// The root of a tree item (an item without parent is its own root).
QTreeWidgetItem *getNodeRacine(QTreeWidgetItem *item);

// Shows the league and department of a team of the competition in the two
// combo boxes (the first league item whose first three characters are those
// of the team's league; none when no item has them); nothing changes when
// the team is not found.
void afficherLigueDept(Database &db, const EquipeCherchee &equipe, QComboBox *ligue, QComboBox *departement);

} // namespace qp::shell
