#pragma once

#include "platform/Database.h"

namespace qp::upgrade
{

// Recomputes the print label LibImpClubMSL of every club of the working
// database in one statement: the club's trimmed name, or, for a club with a
// master club (a blank one names none), the master club's trimmed acronym,
// " - " and the club's trimmed name; cut to 43 characters. Throws qp::Error.
void MajLibelleClubMaitre(Database &working);

} // namespace qp::upgrade
