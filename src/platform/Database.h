#pragma once

#include "platform/Error.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <string_view>
#include <vector>

// The engine's own types, for the statements that talk to it straight.
struct sqlite3;
struct sqlite3_stmt;

namespace qp
{

// Error number given to failures of the SQLite engine (busy file, constraint,
// syntax...). The engine's own text travels in Error::databaseText().
inline constexpr qint32 kDatabaseErrorNumber = 3146; // "ODBC--call failed" in the old engine: any engine failure
inline constexpr qint32 kDatabaseBusyNumber = 3260;  // "Couldn't update; currently locked"
// A row another workstation deleted, or changed since this one read it: the
// write found no row that still holds what was read (the old engine's
// numbers for its optimistic locking).
inline constexpr qint32 kRowDeletedNumber = 3167;
inline constexpr qint32 kRowChangedNumber = 3197;

// The failure given when a database file named by the user or the settings
// does not exist.
inline Error databaseFileNotFound(const QString &path, const QString &source)
{
    return Error(kDatabaseErrorNumber, QStringLiteral("Le fichier %1 est introuvable.").arg(path), source);
}

class Database;

// Whether the failure is the file's rather than the statement's: held by
// another workstation, full, read-only, out of reach or damaged, or no base
// open. The same write may succeed later; a value the engine refused (a
// constraint) would fail again.
bool isFileUnavailable(const Error &e);

// Why the engine could not write the file, when it says: the file, its
// folder or the connection read-only, no room left, or the disk failing the
// write (a size or quota limit, a share gone).
enum class WriteRefusal { None, ReadOnly, Full, InputOutput };
WriteRefusal writeRefusal(const Error &e);

// Told when a connection of this process opens its outermost write
// transaction and when that transaction ends (commit, rollback or close).
// While one is open every other workstation's writes wait on the file, so no
// question or box may be shown then: the tests' interaction port listens here
// to prove it. Set once, before the first transaction; nobody is told without
// one.
class WriteObserver
{
public:
    virtual ~WriteObserver() = default;
    virtual void writeStarted(const Database &db) = 0;
    virtual void writeEnded(const Database &db) = 0;
};

// How a connection waits for a file another workstation holds (its write
// under way, or the file locked whole): the connection tries again after each
// step of the wait, which goes through here, and tells here when the wait has
// lasted a moment (kBusyNoticeMs: a short wait says nothing) and when it ends,
// the statement run or given up. A step lets nothing of the program run
// meanwhile: the connection is inside a statement.
class BusyWaiter
{
public:
    virtual ~BusyWaiter() = default;
    virtual void waitStep(int ms) = 0;
    virtual void waitNoticed() = 0;
    virtual void waitEnded() = 0;
};

// One SQLite connection through QtSql: foreign keys on, a wait for the file
// while another workstation holds it (setBusyTimeout, told to a BusyWaiter),
// the rollback journal (it works on a shared folder), and write transactions
// that nest as savepoints.
// Every value from outside is bound; never concatenate one into SQL.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (and creates when `create`) the file. Throws Error when the file
    // cannot be opened or is not an SQLite database.
    void open(const QString &path, bool create = false);
    // Opens an existing file for reading only: nothing can be written into
    // it. Throws Error as open().
    void openReadOnly(const QString &path);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase &connection() { return m_db; }

    // Runs one statement with bound positional parameters; throws Error.
    QSqlQuery query(const QString &sql, const QVariantList &params = {});
    // Runs a statement and returns the number of rows it changed.
    int exec(const QString &sql, const QVariantList &params = {});
    // Runs an INSERT and returns the new row's key.
    qint64 insert(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Rows of a query as maps from lower-case column name to value.
    QList<QVariantMap> rows(const QString &sql, const QVariantList &params = {});
    // exec(), insert(), scalar() and rows() keep each statement prepared for the next
    // call of the same text (the many small look-ups of an import or a
    // ranking are parsed once); values are bound and read as query() binds
    // and reads them.

    bool tableExists(const QString &table);
    QStringList tables();

    // Transactions: depth 0 starts BEGIN IMMEDIATE, deeper levels are savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // The one listener of the process (see WriteObserver); null to stop.
    static void setWriteObserver(WriteObserver *observer);

    // How long in all a statement waits for a file another workstation holds
    // before it fails with kDatabaseBusyNumber; 0 fails at once. Kept through
    // close() and open().
    void setBusyTimeout(int ms);
    int busyTimeout() const { return m_busyTimeout; }
    // Who waits and is told of the waits (the status bar); null: the
    // connection sleeps, telling nobody. Kept through close() and open().
    void setBusyWaiter(BusyWaiter *waiter) { m_busyWaiter = waiter; }
    BusyWaiter *busyWaiter() const { return m_busyWaiter; }
    // A wait for the file says so once it has lasted this long.
    static constexpr int kBusyNoticeMs = 300;
    static constexpr int kDefaultBusyTimeoutMs = 10000;

    // Text of the last engine failure of this connection (empty when none).
    QString lastEngineError() const { return m_lastEngineError; }

    // Converts a boolean to its stored form: -1 true, 0 false.
    static int toStored(bool b) { return b ? -1 : 0; }
    // Reads a stored boolean: any non-zero number is true, Null is false.
    static bool fromStored(const QVariant &v) { return !v.isNull() && v.toLongLong() != 0; }
    // Whether exec(), scalar(), rows() and insert() bind the value as Null:
    // an invalid value, a Null text, byte array, date, time or date-time.
    static bool isNullValue(const QVariant &v);

private:
    friend class Statement;
    [[noreturn]] void fail(const QSqlQuery &q, const QString &sql);
    void openWith(const QString &path, bool create, bool readOnly);
    // Moves the depth, telling the observer when the outermost level opens or ends.
    void setDepth(int depth);
    // The engine's own connection under the driver's.
    sqlite3 *nativeHandle() const;
    // The engine's busy handler: one step of the wait, or 0 to give up.
    static int onBusy(void *self, int count);
    void installBusyHandler();
    // Tells the waiter that a wait it was told of has ended.
    void endBusyWait();
    friend class BusyWaitEnd;
    class StatementCache;
    friend class StatementCache;
    StatementCache &statements(const QString &source);
    std::unique_ptr<StatementCache> m_statements;
    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;
    int m_depth = 0;
    QString m_lastEngineError;
    int m_busyTimeout = kDefaultBusyTimeoutMs;
    BusyWaiter *m_busyWaiter = nullptr;
    // The wait under way: how long so far, and whether it was told.
    int m_busyWaited = 0;
    int m_busySteps = 0;
    bool m_busyNoticed = false;
};

// A writing statement prepared once and run many times with new values (the
// rows of an import): the engine parses it once, and the values go to it
// straight, without the copies of a query object. A byte array is bound as
// UTF-8 text. Throws Error as Database::query.
class Statement
{
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Runs with the values bound in order; returns the number of rows changed.
    int exec(const QVariantList &values);
    // Runs an INSERT with the values bound in order; returns the new row's key.
    qint64 insert(const QVariantList &values);

    // A row bound value by value, then run by execBound(): a column of a
    // reading statement is bound as the engine holds it, with no conversion
    // or copy (rows copied between two databases): run before the source
    // steps on. Indexes from 0; a value stays bound for the next runs until
    // bound again or cleared.
    void bind(int index, const QVariant &value);
    void bindColumn(int index, const Statement &source, int column);
    // A text bound in UTF-8 without a value of its own (the fields of a line
    // read): answers the bytes bound, which stay until the index is bound
    // again. bindUtf8 binds bytes the caller keeps until the run.
    std::string_view bindText(int index, QStringView text);
    void bindUtf8(int index, std::string_view utf8);
    void clearBindings();
    int execBound();

    // A reading statement: select() binds the values, next() steps to each
    // row in turn, and the accessors read the current row's columns straight
    // from the engine (the long reads of a whole race).
    void select(const QVariantList &values);
    bool next();
    int columnCount() const;
    // The column's name as the statement gives it.
    QString columnName(int column) const;
    bool isNull(int column) const;
    // How the engine holds the column in the current row.
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const; // "" for Null
    // The column's text as the engine holds it (UTF-8), until the next step;
    // a null view for Null.
    QByteArrayView utf8(int column) const;
    QVariant value(int column) const;

private:
    [[noreturn]] void fail(int code);
    void bindAll(const QVariantList &values);
    int bindOne(int index, const QVariant &value);
    QVariantList m_values;
    // The texts of the current values in UTF-8, the database's own form: the
    // engine keeps them as they are, and the buffers serve row after row.
    std::vector<QByteArray> m_utf8;
    Database &m_db;
    QString m_sql;
    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    // Every parameter is Null (a statement just prepared, or its values
    // cleared): a run binds only the values that are not.
    bool m_parametresNuls = true;
};

// RAII write transaction: rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    void rollback()
    {
        m_done = true;
        m_db.rollback();
    }

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace qp
