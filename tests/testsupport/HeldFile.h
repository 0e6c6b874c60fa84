#pragma once

// Another workstation holding a base file: a connection of its own in an
// exclusive transaction, which stops the program's reads and writes of that
// file until it is released (or the holder goes out of scope). Holding a
// write only (a long import under way), it stops the program's writes and
// lets its reads through.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace qp::test
{

class HeldFile
{
public:
    enum class Hold { File, Write };
    explicit HeldFile(const QString &path, Hold hold = Hold::File)
        : m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre poste")))
    {
        m_db.setDatabaseName(path);
        m_held = m_db.open() && QSqlQuery(m_db).exec(hold == Hold::File ? QStringLiteral("BEGIN EXCLUSIVE")
                                                                        : QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~HeldFile()
    {
        release();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("autre poste"));
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // Whether the file is held.
    bool held() const { return m_held; }
    // Lets the file go; false when the transaction could not be ended.
    bool release()
    {
        if (!m_held)
            return true;
        m_held = false;
        return QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    }

private:
    QSqlDatabase m_db;
    bool m_held = false;
};

} // namespace qp::test
