#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp
{

// What kind of document is opened: it chooses the messages shown.
enum class TypeDocument : quint8 { Aide = 0, FichierTexte = 1, Programme = 2 };

// Opens a document with the desktop's handler; true when the desktop took
// it. A text file is shown in a read-only window of the program (true), or
// the reason it cannot be read is said. Otherwise the kind's message for a
// missing file or for a refusal is shown.
bool OuvrirDocument(Interaction &ui, const QString &path, TypeDocument kind);

} // namespace qp
