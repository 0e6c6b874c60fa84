#pragma once

class QKeyEvent;

namespace qp::workspace
{

// The original key code of a Qt key, for the keys the windows that see keys
// first tell apart: the reader's "*", letters, the numeric keypad, function
// keys and the other character keys (codes of 65 and more); 0 for the keys
// below 65 (the main row's digits, space, editing and moving keys).
int codeTouche(const QKeyEvent &key);

// Ctrl held without Shift, Alt or Meta (the numeric keypad's own flag is no
// modifier the user holds).
bool ctrlSeulTenu(const QKeyEvent &key);

} // namespace qp::workspace
