#include "shell/ProgramStructure.h"

#include "core/Session.h"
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

qint32 ProgramStructure::controlerVersionBdd(Session &session, Interaction &ui)
{
    UpgradeServices services;
    services.package = &m_package;
    return mSpecifique::ControlerVersionBdd(session.database, ui, services, session.niveauMenu);
}

} // namespace qp
