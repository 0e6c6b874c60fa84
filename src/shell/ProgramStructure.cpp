#include "shell/ProgramStructure.h"

#include "core/AppContext.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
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
    return mSpecifique::ControlerVersionBdd(ctx, services);
}

} // namespace qp
