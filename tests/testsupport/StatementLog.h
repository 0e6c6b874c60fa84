#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qp
{
class Database;
}

namespace qp::test
{

// Every statement one connection runs while the log lives, with whether a
// transaction was open when it started: for the tests that a change is made
// in one transaction.
class StatementLog
{
public:
    explicit StatementLog(Database &db);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // The statements' texts, in order.
    QStringList statements() const;
    // True when a statement containing each fragment ran, in that order,
    // all inside one transaction (none of them alone, no commit or rollback
    // between the first and the last).
    bool inOneTransaction(const QStringList &fragments) const;

private:
    struct Entry {
        QString sql;
        bool inTransaction = false;
    };
    static int trace(unsigned type, void *context, void *statement, void *text);

    Database &m_db;
    std::vector<Entry> m_entries;
};

} // namespace qp::test
