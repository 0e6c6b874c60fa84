#pragma once

#include <QString>
#include <QStringList>

namespace qp
{

// What the type-ahead of a combo box does with the typed text.
struct CompletionCombo {
    int index = -1;          // item selected, -1 for none
    QString text;            // the box's text afterwards
    int selectionStart = 0;  // editable box: selected characters (the
    int selectionLength = 0; // suggested rest), or the caret when 0
};

// Type-ahead: the first item whose first characters equal the typed text,
// letter case ignored. In an editable box the rest of the item is selected
// (the caret goes after the item when it is exactly as long as the text);
// with no item found the text stays as typed and no item is selected.
CompletionCombo RechercheAutoCombo(const QString &typed, const QStringList &items, bool editable);

// Whether a released key runs the type-ahead: a letter or a digit (of the
// main keys or of the keypad), given as a Qt key code and the typed text.
// Erasing, arrows and Tab do not.
bool IsToucheAutoCompletion(int qtKey, const QString &text);
} // namespace qp
