#pragma once

#include <QString>

namespace qp
{
class Database;
}
namespace qp::competition
{
class FormState;
}
namespace qp::reference
{
struct AthletesTrouves;
}

namespace qp::athletes
{

class cInfoAthlete;

// What the league box of a panel shows: its code (the athletes page), or
// "code - name" (the entry form), where the code selects the item that
// begins with it. The nationality is always the item that begins with its
// code.
enum class ListesCodes { Codes, CodeEtNom };

// The athlete fields of a panel from the athlete found for a licence (every
// athlete field emptied when none was found; the licence stays as typed):
// dates written dd/MM/yyyy, the birth in full, the club as its number and
// name (its master club where `clubMaitre`), the lists on their item, the
// ticks kept. Database failures are thrown.
void RemplirChampsAthlete(competition::FormState &panneau, Database &db, const reference::AthletesTrouves &trouves,
                          bool clubMaitre, ListesCodes listes);

// A licence number typed in the panel "Information athlète" of the athletes
// page: the athlete fields show the athlete of this competition with that
// licence, else the licensee, else the athlete of another competition (the
// licence stays as typed; found nowhere, they are emptied), the
// nationality cut to its code (emptied when no item begins with it), the
// birth written in full and the category computed. The panel's athlete stays the
// list's current one, whom "Enregistrer" rewrites; nothing is written here.
// Database failures are thrown.
void RemplirInfoAthleteDepuisLicence(cInfoAthlete &info, const QString &licence);

} // namespace qp::athletes
