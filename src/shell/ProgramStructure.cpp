#include "shell/ProgramStructure.h"

#include "core/AppContext.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"

namespace qp {

void ProgramStructure::createDatabase(const QString &path) { qp::createDatabase(path); }

QString ProgramStructure::versionStructure(Database &db) { return schema::structureVersion(db).value_or(QString()); }

qint32 ProgramStructure::controlerVersionBdd(AppContext &ctx)
{
    ctx.niveauMenu = 2;
    return -1;
}

} // namespace qp
