/*
 * Records the SQL a SQLite connection starts, through the library's statement trace hook. The
 * constructor registers the object as the hook's context, trace() appends to m_entries as each
 * statement begins, and the destructor unhooks, so the Database must outlive the log. The queries
 * only read what has been recorded so far.
 */
#include "testsupport/StatementLog.h"

#include "platform/Database.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace qp::test
{

namespace
{
sqlite3 *handle(Database &db)
{
    // The variant stores a sqlite3 pointer, so constData() is the address of that pointer, hence
    // the double indirection.
    const QVariant h = db.connection().driver()->handle();
    return h.isValid() ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
}
} // namespace

StatementLog::StatementLog(Database &db) : m_db(db)
{
    if (sqlite3 *h = handle(db))
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &StatementLog::trace, this);
}

StatementLog::~StatementLog()
{
    if (sqlite3 *h = handle(m_db))
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
}

int StatementLog::trace(unsigned type, void *context, void *statement, void *)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    auto *self = static_cast<StatementLog *>(context);
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    // Text as prepared, placeholders unexpanded. BEGIN is traced while autocommit is still on, so
    // it counts as outside; COMMIT counts as inside.
    self->m_entries.push_back(
        {QString::fromUtf8(sqlite3_sql(stmt)), sqlite3_get_autocommit(sqlite3_db_handle(stmt)) == 0});
    return 0;
}

QStringList StatementLog::statements() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << (e.inTransaction ? QStringLiteral("[T] ") : QStringLiteral("[ ] ")) + e.sql;
    return out;
}

bool StatementLog::inOneTransaction(const QStringList &fragments) const
{
    std::size_t at = 0;
    std::size_t first = m_entries.size();
    for (const QString &fragment : fragments) {
        while (at < m_entries.size() && !m_entries[at].sql.contains(fragment, Qt::CaseInsensitive))
            ++at;
        if (at == m_entries.size() || !m_entries[at].inTransaction)
            return false;
        if (first == m_entries.size())
            first = at;
        // ROLLBACK TO a savepoint leaves the transaction open, so it passes.
        for (std::size_t i = first; i < at; ++i) {
            const QString sql = m_entries[i].sql.trimmed().toUpper();
            if (sql.startsWith(QLatin1String("COMMIT")) || sql.startsWith(QLatin1String("END")) ||
                (sql.startsWith(QLatin1String("ROLLBACK")) && !sql.contains(QLatin1String(" TO "))))
                return false;
        }
        // Equal fragments need distinct statements.
        ++at;
    }
    return !fragments.isEmpty();
}

} // namespace qp::test
