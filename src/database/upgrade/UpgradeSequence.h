#pragma once

#include "database/upgrade/UpgradeContext.h"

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

// The status text of a running upgrade.
inline const QString kMessageMiseAJour = QStringLiteral("Mise à jour de la structure de la base de données.");

} // namespace qp::upgrade
