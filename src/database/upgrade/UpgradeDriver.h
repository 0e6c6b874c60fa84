#pragma once

#include "database/upgrade/UpgradeContext.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qp::upgrade
{

// Brings `db` to the program's structure version. Reopens the file
// exclusively, runs steps 2.2 and 3.2 in transaction 1 (marking "2.2" and
// "3.2"), steps 3.3 to 3.33 that are newer than the stored version in
// transaction 2, and stores the program's version with it; then reopens the
// file shared (also after a failure). Interactive: hourglass pointer, status
// texts, success message, and a failure reported through the central handler
// with "Mise à jour de la base de données impossible." added. Silent: nothing
// shown but the questions of the steps. No box is shown while a transaction
// is open: a step's question undoes the transaction, is asked, and the steps
// run again with the answer; what the steps tell is shown once the file is
// reopened shared, before the success message. Nothing on success; else the
// failure that stopped it (already reported when interactive).
std::optional<Error> MiseAJourStructureBdd(Database &db, Interaction &ui, const UpgradeServices &services,
                                           bool interactif);

// Every step version in the order the driver runs them.
const QStringList &versionsEtapes();

// Runs the steps from the stored version up to `cible` (a step version) in
// one transaction, without question of the driver's own (the steps' questions
// stay), and stores `cible`. Gives the test fixtures the structure of an
// intermediate version. Throws qp::Error.
void mettreAJourJusqua(Database &db, Interaction &ui, const UpgradeServices &services, const QString &cible);

} // namespace qp::upgrade
