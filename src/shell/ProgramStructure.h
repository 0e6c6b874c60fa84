#pragma once

#include "database/maintenance/DatabaseStructure.h"
#include "database/upgrade/ReferencePackage.h"

namespace qp::shell
{

// The program's structure services for the working database: the new
// database of the catalogue, its structure version property, and the version
// check with the upgrade driver.
class ProgramStructure : public maintenance::DatabaseStructure
{
public:
    void createDatabase(const QString &path) override;
    QString versionStructure(Database &db) override;
    qint32 controlerVersionBdd(Session &session, Interaction &ui) override;

private:
    // The official reference package is read by the reference import, which
    // is not part of the program yet: an upgrade from before 3.30 stops with
    // "Le référentiel officiel est introuvable".
    upgrade::NoReferencePackage m_package;
};

} // namespace qp::shell
