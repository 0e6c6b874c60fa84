#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp::upgrade
{

// Before an export writes `path`: when the file exists, asks whether to
// overwrite it; Yes returns true and leaves the file to the export, which
// replaces it only once its new file is complete (a read-only file is not
// forced: the refusal is thrown as qp::Error), No returns false. A file that
// does not exist returns true without a question.
bool ConfirmerEcrasementFichier(Interaction &ui, const QString &path);

} // namespace qp::upgrade
