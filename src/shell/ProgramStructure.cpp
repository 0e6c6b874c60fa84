#include "shell/ProgramStructure.h"

#include "core/Session.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/SearchKeys.h"
#include "database/upgrade/VersionCheck.h"
#include "reference_import/ReferenceCommands.h"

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
    // Its extracted copies go with it at the end of the check.
    const auto package = reference_import::paquetOfficiel(session, m_settings, ui);
    upgrade::UpgradeServices services;
    services.package = package.get();
    const qint32 result = upgrade::ControlerVersionBdd(session.database, ui, services, session.niveauMenu);
    // A usable database: licensees written by another tool since the last
    // run get their search keys.
    if (result == -1 && session.database.isOpen())
        schema::refreshLicenseeSearchKeys(session.database);
    return result;
}

} // namespace qp::shell
