#include "shell/ProgramStructure.h"

#include "core/AppContext.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/upgrade/VersionCheck.h"
#include "reference_import/ReferenceCommands.h"

namespace qp
{

void ProgramStructure::createDatabase(const QString &path)
{
    qp::createDatabase(path);
}

QString ProgramStructure::versionStructure(Database &db)
{
    return schema::structureVersion(db).value_or(QString());
}

qint32 ProgramStructure::controlerVersionBdd(AppContext &ctx)
{
    // The steps that load official references read the package of the
    // program's folder; its copies go with it at the end of the check.
    const auto package = reference_import::paquetOfficiel(ctx);
    UpgradeServices services;
    services.package = package.get();
    return mSpecifique::ControlerVersionBdd(ctx, services);
}

} // namespace qp
