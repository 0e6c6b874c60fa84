#pragma once

#include "database/maintenance/DatabaseStructure.h"
#include "database/maintenance/PresenceMarker.h"

#include <QString>
#include <functional>

namespace qp
{
class Database;
class Interaction;
struct Session;
} // namespace qp

namespace qp::maintenance
{

// The working database of a run: the session's connection together with the
// presence marker beside its file and the structure services. Opening,
// closing, compacting and replacing the file all go through it.
class WorkingDatabase
{
public:
    WorkingDatabase(Session &session, DatabaseStructure &structure);
    ~WorkingDatabase();
    WorkingDatabase(const WorkingDatabase &) = delete;
    WorkingDatabase &operator=(const WorkingDatabase &) = delete;

    Session &session() { return m_session; }
    Database &db();
    DatabaseStructure &structure() { return m_structure; }
    bool isOpen() const;
    // Path of the open file (empty when none is open).
    QString path() const;

    // Opens the file as the working database (the previous one is closed
    // first). Throws Error; nothing is open after a failure.
    void open(const QString &path);
    // Closes the connection and lets the marker go.
    void close();
    // Whether the marker was there when the current file was opened: another
    // session had it open, or an earlier run did not close it.
    bool markerExistedAtOpen() const { return m_markerExisted; }

    // For operations that replace the file: the connection closes and
    // reopens while the marker stays held.
    bool tryExclusive() { return m_marker.tryExclusive(); }
    void releaseExclusive() { m_marker.releaseExclusive(); }
    void closeConnection();
    void reopenConnection();

    // Checks the structure of the open file (structure().controlerVersionBdd)
    // and tells the window layer that the menu level may have changed.
    bool controlerVersionBdd(Interaction &ui);
    std::function<void()> menuLevelChanged;

private:
    Session &m_session;
    DatabaseStructure &m_structure;
    PresenceMarker m_marker;
    QString m_path;
    bool m_markerExisted = false;
};

} // namespace qp::maintenance
