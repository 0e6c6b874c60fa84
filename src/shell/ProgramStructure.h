#pragma once

#include "database/maintenance/DatabaseStructure.h"

namespace qp
{

// The program's structure services for the working database: the new
// database of the catalogue, its structure version property, and the version
// check with the upgrade driver.
class ProgramStructure : public DatabaseStructure
{
public:
    void createDatabase(const QString &path) override;
    QString versionStructure(Database &db) override;
    qint32 controlerVersionBdd(AppContext &ctx) override;
};

} // namespace qp
