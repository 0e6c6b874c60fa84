#pragma once

class QLineEdit;

namespace qp::reference
{

// A field of a window that holds a whole number: typing or pasting takes
// digits only, so that the value always reads as a number.
void chiffresSeulement(QLineEdit *champ);

} // namespace qp::reference
