#pragma once

#include "platform/Database.h"
#include "platform/Interaction.h"

namespace qp::upgrade
{

// Recomputes the print label LibImpClubMSL of every club of the working
// database: the club's trimmed name, or, for a club with a master club, the
// master club's trimmed acronym, " - " and the club's trimmed name; cut to
// 43 characters. Returns -1, or the error number after reporting the error
// through the central handler (when `ui` is given).
qint32 MajLibelleClubMaitre(Database &working, Interaction *ui);

} // namespace qp::upgrade
