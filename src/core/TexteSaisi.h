#pragma once

#include <QString>

namespace qp
{

// A box's text as its window reads it: blanks alone are an empty box, so
// that whatever the window does with nothing typed it does with them (told
// where empty is told, taken as nothing where empty is). Any other text is
// kept as typed.
inline QString texteSaisi(const QString &texte)
{
    // Read as an emptied box reads (an empty text, not none): a text field
    // stores an empty text from it.
    if (texte.isEmpty() || !texte.trimmed().isEmpty())
        return texte;
    return QString::fromLatin1("");
}

} // namespace qp
