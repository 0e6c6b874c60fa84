#pragma once

// The upkeep that follows a licence-types import: an obsolete licence type
// (typelicenceobsolete, with the code of its replacement) is replaced in the
// licensees, in the athletes of every competition, and in the licence types
// that competitions admit.

#include "core/Runtime.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

namespace qp::reference_import
{

// Obsolete code in upper case -> replacement code, for the imports that
// bring athletes in; empty when no type is obsolete. The first row of a
// code (by number) wins.
OrderedMap<QString> GetDicoTypesLicenceObsoletes(Database &db);

// Replaces every obsolete type by its replacement in tLicencie and tAthlete,
// in one transaction, so that a failure half way leaves no table half
// replaced. Throws Error (nothing is then changed).
void RemplacerTypesLicenceObsoletes(Database &db);

// Asks first; on Yes replaces the obsolete types and says so. A failure is
// shown in the error dialog. True when the replacement ran.
bool UpdateBDDWithNewTypeLicence(Database &db, Interaction &ui);

// Rewrites the admitted licence types of every competition so that an
// admitted obsolete type becomes its replacement (its bit once), in one
// transaction. A replacement numbered above 30 has no bit in the 32-bit
// mask: the competition then keeps the obsolete type. Throws Error.
void MajTypeLicenceAutCompetitions(Database &db);

} // namespace qp::reference_import
