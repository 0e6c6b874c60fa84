#pragma once

#include "database/upgrade/UpgradeContext.h"
#include "platform/Interaction.h"

#include <QList>
#include <QString>

// The order of the upgrade steps and the conditions under which the driver
// runs each part of them.
namespace qp::upgrade
{

// Transaction 1: marks "2.2" on an older database, runs step 2.2 when the
// version is "2.2", and step 3.2 (then marks "3.2") when it is older than
// "3.2". Steps newer than `cible` are left out.
void etapesTransaction1(UpgradeContext &ctx, const QString &cible);

// Transaction 2: every step from 3.3 on that is newer than the version read
// when it starts and not newer than `cible`, in ascending order.
void etapesTransaction2(UpgradeContext &ctx, const QString &cible);

// The questions the steps up to `cible` will ask, in the order they come,
// as far as the database tells before anything runs (the female first names
// of step 3.7, the team-ranking criteria of step 3.11): the driver asks them
// before it takes the file, and the steps find their answers.
QList<MessageBox> questionsEtapes(Database &db, const UpgradeServices &services, const QString &cible);

// The status text of a running upgrade.
inline const QString kMessageMiseAJour = QStringLiteral("Mise à jour de la structure de la base de données.");

} // namespace qp::upgrade
