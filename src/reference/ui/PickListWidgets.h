#pragma once

#include "reference/PickList.h"

#include <QSize>
#include <QString>

class QComboBox;
class QTableView;
class QTreeWidget;

class QWidget;

namespace qp::reference
{

// Renders the plain pick lists of the list fillers in Qt widgets and reads
// the ticks back. A list view item keeps its key (Qt::UserRole) and tag
// (Qt::UserRole + 1); a combo entry its item data.

inline constexpr int kRoleCle = 0x0100;     // Qt::UserRole
inline constexpr int kRoleTag = 0x0100 + 1; // Qt::UserRole + 1

void afficherListe(QComboBox *combo, const PickList &liste);
// With `avecCoches` every item gets a check box; a ghosted item is greyed.
void afficherListe(QTreeWidget *vue, const PickList &liste, bool avecCoches);
// The ticks and greying of the list onto the view's items, in place (the
// view keeps its scroll and current item).
void afficherCoches(QTreeWidget *vue, const PickList &liste);
// The check boxes of the view back into the list (matched by position).
void lireCoches(const QTreeWidget *vue, PickList &liste);

// Type-ahead of a combo box from its list (letter case ignored): selects
// the first item beginning with the box's text and, in an editable box,
// selects the suggested rest.
void rechercheAutoCombo(QComboBox *combo);
// Whether a key released in a combo box is typing its type-ahead follows:
// not one over a text selected whole (selected by the user, Ctrl+A).
bool toucheQuiComplete(const QComboBox *combo);
// The same, run from a key release only for a letter or a digit, whatever
// modifier is held with it.
void autoCompleterCombo(QComboBox *combo, int qtKey, const QString &text);
// Set once on an editable combo (a second call does nothing): while typing, a
// letter or a digit selects the first item that begins with the text (letter
// case aside) and puts its whole text in the box, the rest selected so that
// the next key replaces it; other keys (erasing, arrows) leave the box alone.
// The line's own completion, which keeps the letter case typed, is off.
void completerEnTapant(QComboBox &combo);

// Places the typing-help list just under the grid's current cell, inside the
// list's own parent: at most 200 pixels high, `caracteres` wide, moved left
// to stay in the parent and shortened above its bottom margin (or put above
// the cell when there is no room below); brought to the front.
// `lignes`, when given, is the room the list's lines take whole: the list is
// then at least that wide, and opens above the cell when they do not all
// show under it and more of them show above.
void PositionnerListeSurGrille(QTableView *grille, QWidget *liste, int caracteres, QSize lignes = {});

// Leaves the grid's edit state without keeping the edit, selects the first
// entry of the list and gives it the focus.
void ReinitialiserCombo(QWidget *liste, QTableView *grille);

} // namespace qp::reference
