#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp::upgrade
{

// Before an export writes `path`: when the file exists, asks whether to
// overwrite it; Yes deletes it (a read-only file is not forced: the failure
// is thrown as qp::Error) and returns true, No returns false and leaves it.
// A file that does not exist returns true without a question.
bool ConfirmerEcrasementFichier(Interaction &ui, const QString &path);

} // namespace qp::upgrade
