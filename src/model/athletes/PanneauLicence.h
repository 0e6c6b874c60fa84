#pragma once

#include <QString>

namespace qp::athletes
{

class cInfoAthlete;

// A licence number typed in the panel "Information athlète" of the athletes
// page: the athlete fields show the athlete of this competition with that
// licence, else the licensee, else the athlete of another competition (the
// licence stays as typed; found nowhere, they are emptied), the birth
// written in full and the category computed. The panel's athlete stays the
// list's current one, whom "Enregistrer" rewrites; nothing is written here.
// Database failures are thrown.
void RemplirInfoAthleteDepuisLicence(cInfoAthlete &info, const QString &licence);

} // namespace qp::athletes
