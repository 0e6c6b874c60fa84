#include "shell/ProgramStructure.h"

#include "core/AppContext.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/SearchKeys.h"
#include "database/upgrade/VersionCheck.h"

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
    UpgradeServices services;
    services.package = &m_package;
    const qint32 result = mSpecifique::ControlerVersionBdd(ctx, services);
    // A usable database: licensees written by another tool since the last
    // run get their search keys.
    if (result == -1 && ctx.database.isOpen())
        schema::refreshLicenseeSearchKeys(ctx.database);
    return result;
}

} // namespace qp
