#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

namespace qp
{

// A database file handed in from outside (loaded, an archive, an exchange
// file) may hold code of its own that would run inside the program's writes:
// its schema may hold no trigger or view but those named in `ours` (this
// program creates none today). Throws Error naming the first other one.
// Every connection is opened with trusted_schema off as well, so that what
// such a schema calls is limited to harmless functions.
void refuserSchemaEtranger(Database &db, const QString &shownName, const QString &source, const QStringList &ours = {});

} // namespace qp
