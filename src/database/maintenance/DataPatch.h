#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp
{
class Database;
} // namespace qp

namespace qp::maintenance
{

// The tables whose rows carry a nationality.
enum class TableNationalite { Athlete, Qualifiable };

// Nationalities of the table in proper case ("FRA" becomes "Fra").
void CorrigerCasseNationalite(Interaction &ui, Database &db, TableNationalite table);

enum class ResultatPatch { RienAFaire, Refuse, Applique };

// Fills the missing nationalities of the table with "Fra", after a question
// (naming the patch's version) when `demander`. Throws qp::Error.
ResultatPatch AppliquerPatchNationalite(Interaction &ui, Database &db, const QString &version, TableNationalite table,
                                        bool demander);

// Start-up data patch of the working database: nationalities of athletes and
// qualifiable athletes. Reports its own errors and always returns.
void PatchDonnees(Interaction &ui, Database &db);

} // namespace qp::maintenance
