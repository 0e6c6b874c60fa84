/*
 * Keeps the session's connection, the presence marker and the remembered path in step. Opening
 * takes the marker before the connection and closing lets them go in reverse order, while
 * closeConnection and reopenConnection leave marker and path alone.
 */
#include "database/maintenance/WorkingDatabase.h"

#include "core/Session.h"

#include <QFileInfo>

namespace qp::maintenance
{

// Both objects are held by reference and must outlive this one, whose destructor still closes the
// session's database.
WorkingDatabase::WorkingDatabase(Session &session, DatabaseStructure &structure)
    : m_session(session), m_structure(structure)
{
}

WorkingDatabase::~WorkingDatabase()
{
    close();
}

Database &WorkingDatabase::db()
{
    return m_session.database;
}

bool WorkingDatabase::isOpen() const
{
    return m_session.database.isOpen();
}

QString WorkingDatabase::path() const
{
    return isOpen() ? m_path : QString();
}

void WorkingDatabase::open(const QString &path)
{
    close();
    // A missing file is said as such, before the marker beside it is tried
    // (its folder may be missing too).
    if (!QFileInfo(path).isFile())
        throw databaseFileNotFound(path, QStringLiteral("OuvrirBdd"));
    const bool existed = m_marker.acquire(path);
    try {
        m_session.database.open(path);
    } catch (...) {
        // Without this the marker would stay held for a file that did not open.
        m_marker.release();
        throw;
    }
    m_path = path;
    m_markerExisted = existed;
}

void WorkingDatabase::close()
{
    m_session.database.close();
    m_marker.release();
    m_path.clear();
    m_markerExisted = false;
}

void WorkingDatabase::closeConnection()
{
    m_session.database.close();
}

void WorkingDatabase::reopenConnection()
{
    // Does nothing after close(), which cleared the path.
    if (!m_session.database.isOpen() && !m_path.isEmpty())
        m_session.database.open(m_path);
}

bool WorkingDatabase::controlerVersionBdd(Interaction &ui)
{
    const bool result = m_structure.controlerVersionBdd(m_session, ui);
    if (menuLevelChanged)
        menuLevelChanged();
    return result;
}

} // namespace qp::maintenance
