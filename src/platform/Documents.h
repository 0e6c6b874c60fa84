#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp
{

// What kind of document is opened: it chooses the messages shown.
enum class TypeDocument : quint8 { Aide = 0, FichierTexte = 1, Programme = 2 };

// Opens a document with the desktop's handler. -1 when the desktop took it;
// otherwise the kind's message is shown and its number returned: a missing
// file gives 0 (help, text file) or 1 (program), a refusal gives 1.
qint32 OuvrirDocument(Interaction &ui, const QString &path, TypeDocument kind);

} // namespace qp
