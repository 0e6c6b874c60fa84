#pragma once

#include "database/maintenance/DatabaseStructure.h"

namespace qp
{
class ProgramSettings;
}

namespace qp::shell
{

// The program's structure services for the working database: the new
// database of the catalogue, its structure version property, and the version
// check with the upgrade driver, whose steps read the official reference
// package of the program's folder with the settings' password.
class ProgramStructure : public maintenance::DatabaseStructure
{
public:
    explicit ProgramStructure(const ProgramSettings &settings) : m_settings(settings) {}

    void createDatabase(const QString &path) override;
    QString versionStructure(Database &db) override;
    bool controlerVersionBdd(Session &session, Interaction &ui) override;

private:
    const ProgramSettings &m_settings;
};

} // namespace qp::shell
