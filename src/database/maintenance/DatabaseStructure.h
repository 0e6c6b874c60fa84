#pragma once

#include <QString>

namespace qp
{
class Database;
class Interaction;
struct Session;
} // namespace qp

namespace qp::maintenance
{

// What start-up, the load of a database file and the about box need of the
// structure of the working database: creating a new file, reading its
// structure version, and the version check that upgrades an older file when
// the user agrees.
class DatabaseStructure
{
public:
    virtual ~DatabaseStructure() = default;

    // Creates a new database file of the program's structure at the path.
    virtual void createDatabase(const QString &path) = 0;
    // The structure version stored in the database ("3.33").
    virtual QString versionStructure(Database &db) = 0;
    // Checks the session's working database (and upgrades it when the user
    // agrees) and sets the session's menu level: 2 usable, 0 not. True when
    // the database is usable.
    virtual bool controlerVersionBdd(Session &session, Interaction &ui) = 0;
};

} // namespace qp::maintenance
