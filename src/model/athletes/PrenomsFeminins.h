#pragma once

// The table of female first names (tPrenomF) and the check of a first name
// against the athlete's sex.

#include <QString>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::athletes
{

// Whether the table holds the first name (accents and letter case aside).
// Database failures are thrown.
bool IsPrenomFeminin(Database &db, const QString &prenom);

// Adds the first name, in proper case, when the table does not hold it. A
// failure is reported; false then.
bool AjouterPrenomFeminin(Database &db, Interaction &ui, const QString &prenom);

// ControlePrenomSexe: a man whose first name is in the table, or a woman
// whose first name is not, asks whether to go on (for a woman, whether to
// add the name to the table as well). True: go on; false: the user cancelled.
// Any other sex goes on without asking.
bool ControlePrenomSexe(Database &db, Interaction &ui, const QString &sexe, const QString &prenom);

} // namespace qp::athletes
