#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp
{
class Database;
} // namespace qp

namespace qp::maintenance
{

// Nationalities of the table in proper case ("FRA" becomes "Fra").
void CorrigerCasseNationalite(Interaction &ui, Database &db, const QString &table);

// Fills the missing nationalities of the table with "Fra", after a question
// when `demander`. Returns -1 nothing to do, 0 declined, -2 applied, any
// other value the number of the error that stopped it.
qint32 AppliquerPatchNationalite(Interaction &ui, Database &db, const QString &version, const QString &table,
                                 bool demander);

// Start-up data patch of the working database: nationalities of athletes and
// qualifiable athletes. Reports its own errors and always returns.
void PatchDonnees(Interaction &ui, Database &db);

} // namespace qp::maintenance
