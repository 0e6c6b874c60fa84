#include "shell/ProgramStructure.h"

#include "core/Session.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/upgrade/VersionCheck.h"

namespace qp::shell
{

void ProgramStructure::createDatabase(const QString &path)
{
    schema::createDatabase(path);
}

QString ProgramStructure::versionStructure(Database &db)
{
    return schema::structureVersion(db).value_or(QString());
}

qint32 ProgramStructure::controlerVersionBdd(Session &session, Interaction &ui)
{
    upgrade::UpgradeServices services;
    services.package = &m_package;
    return upgrade::ControlerVersionBdd(session.database, ui, services, session.niveauMenu);
}

} // namespace qp::shell
