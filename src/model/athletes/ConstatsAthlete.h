#pragma once

// Showing what the athlete writers report, once their write has ended.

#include "core/Finding.h"

#include <QList>

namespace qp
{
class Interaction;
}

namespace qp::athletes
{

// What an athlete was written without: a birth value no category can be
// computed from as the category's error dialog ("GetCategorieCalcul",
// comment 1163), any other finding in its message box.
void AfficherConstatsAthlete(Interaction &ui, const QList<Finding> &constats);

} // namespace qp::athletes
