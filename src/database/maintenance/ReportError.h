#pragma once

#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QString>

namespace qp::maintenance {

// Shows a failure of a database command in a warning box, the central
// handler's way: the message of its number, a line break and the context,
// and for an engine failure its text and "Erreur base de données.".
void reportError(Interaction &ui, const Error &error, const QString &context = {});

// Raises one of the program's own failures by message number.
[[noreturn]] void raise(int messageNumber);

} // namespace qp::maintenance
