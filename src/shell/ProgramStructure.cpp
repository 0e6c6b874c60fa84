#include "shell/ProgramStructure.h"

#include "core/Session.h"
#include "database/NewDatabase.h"
#include "database/OwnAdditions.h"
#include "database/Properties.h"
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

bool ProgramStructure::controlerVersionBdd(Session &session, Interaction &ui)
{
    // Its extracted copies go with it at the end of the check.
    const auto package = reference_import::paquetOfficiel(session, m_settings, ui);
    upgrade::UpgradeServices services;
    services.package = package.get();
    const bool utilisable = upgrade::ControlerVersionBdd(session, ui, services);
    // A usable database gets the program's own additions it lacks (a file of
    // this version made elsewhere), its version unchanged, and the search
    // keys of the rows written by another tool since the last run.
    if (utilisable && session.database.isOpen())
        schema::ensureOwnAdditions(session.database);
    return utilisable;
}

} // namespace qp::shell
