#include "shell/ProgramStructure.h"

#include "core/AppContext.h"

namespace qp {

void ProgramStructure::createDatabase(const QString &path)
{
    Database db;
    db.open(path, true);
}

QString ProgramStructure::versionStructure(Database &) { return {}; }

qint32 ProgramStructure::controlerVersionBdd(AppContext &ctx)
{
    ctx.niveauMenu = 2;
    return -1;
}

} // namespace qp
