#include "platform/Database.h"

#include "platform/NameCollation.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <iterator>
#include <sqlite3.h>
#include <utility>

namespace qp
{

namespace
{
QAtomicInt g_connectionCounter;
QAtomicPointer<WriteObserver> g_writeObserver;

// `text` in UTF-8 at `out`, which has room for three bytes a character;
// answers the bytes written. A lone surrogate becomes U+FFFD, as the
// engine's own conversion makes it.
qsizetype versUtf8(QStringView text, char *out)
{
    const qsizetype n = text.size();
    char *o = out;
    const char16_t *u = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = u[i];
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    return o - out;
}

// `text` in UTF-8 into `out`, whose room is kept from one call to the next.
void versUtf8(QStringView text, QByteArray &out)
{
    out.resize(text.size() * 3);
    out.resize(versUtf8(text, out.data()));
}

// The failure the engine reported with `code`: another workstation holding
// the file, or any other engine failure; its own text kept.
Error engineError(int code, const QString &text, const QString &sql)
{
    const int primary = code & 0xFF;
    return Error(primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? kDatabaseBusyNumber : kDatabaseErrorNumber, text,
                 sql, text, code);
}

// The French order of names lives in the program, not in the file: every
// connection gets it here, so that queries can say COLLATE FRANCAIS while the
// stored schema stays readable by any SQLite tool. Qt's driver must use the
// SQLite library we link, or the handle would belong to another copy.
void installNameCollation(QSqlDatabase &db, const QString &path)
{
    const QVariant handle = db.driver()->handle();
    sqlite3 *connection = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        connection = *static_cast<sqlite3 *const *>(handle.constData());
    QSqlQuery q(db);
    const bool sameLibrary = connection && q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next() &&
                             q.value(0).toString() == QLatin1String(sqlite3_libversion());
    q.finish();
    if (!sameLibrary || !collation::install(connection))
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("L'ordre alphabétique des noms ne peut pas être installé sur la base %1.").arg(path),
                    QStringLiteral("Database::open"));
}

// A text column as the database keeps it (UTF-8), converted once: no copy
// of it in the engine's UTF-16. Null for Null; an empty text stays empty.
QString utf8Text(sqlite3_stmt *statement, int column)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    if (!data)
        return {};
    const int size = sqlite3_column_bytes(statement, column);
    return size == 0 ? QStringLiteral("") : QString::fromUtf8(data, size);
}

} // namespace

// Ends, with the call that may have waited for the file, the wait the
// waiter was told of: the status bar says so only while the wait lasts.
class BusyWaitEnd
{
public:
    explicit BusyWaitEnd(Database &db) : m_db(db) {}
    ~BusyWaitEnd() { m_db.endBusyWait(); }
    BusyWaitEnd(const BusyWaitEnd &) = delete;
    BusyWaitEnd &operator=(const BusyWaitEnd &) = delete;

private:
    Database &m_db;
};

// The statements of exec(), scalar() and rows(), prepared once per text.
// A statement is lent out while it runs (a call made meanwhile with the same
// text prepares its own) and comes back reset, its values cleared, so that
// it holds no lock between two calls. Values are bound and read as the Qt
// driver binds and reads those of query(): a Null text, an invalid date or
// an empty byte array are Null, a boolean is 1 or 0, a Null column reads as
// a Null text.
class Database::StatementCache
{
public:
    explicit StatementCache(Database &db, sqlite3 *connection) : m_db(db), m_connection(connection) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    void clear()
    {
        for (sqlite3_stmt *s : std::as_const(m_kept))
            sqlite3_finalize(s);
        m_kept.clear();
    }

    // One run of the statement of that text with its values bound.
    class Run
    {
    public:
        Run(StatementCache &cache, const QString &sql, const QVariantList &params)
            : m_waitEnd(cache.m_db), m_cache(cache), m_sql(sql), m_statement(cache.take(sql))
        {
            try {
                const int count = sqlite3_bind_parameter_count(m_statement);
                if (count != params.size())
                    m_cache.failText(QStringLiteral("Parameter count mismatch"), m_sql);
                // The texts go to the engine in its own UTF-8, written here
                // once for the run: bound in UTF-16 each would be converted
                // into an allocation of the engine's.
                qsizetype room = 0;
                for (const QVariant &v : params)
                    if (v.typeId() == QMetaType::QString)
                        room += static_cast<const QString *>(v.constData())->size() * 3;
                if (room > qsizetype(sizeof m_pile)) {
                    m_tas = std::make_unique<char[]>(static_cast<std::size_t>(room));
                    m_utf8 = m_tas.get();
                }
                for (int i = 0; i < count; ++i) {
                    const int code = bind(i + 1, params.at(i));
                    if (code != SQLITE_OK)
                        m_cache.fail(code, m_sql);
                }
            } catch (...) {
                release();
                throw;
            }
        }
        ~Run() { release(); }
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;

        // Steps to the next row: true on a row, false at the end.
        bool step()
        {
            const int code = sqlite3_step(m_statement);
            if (code == SQLITE_ROW)
                return true;
            if (code != SQLITE_DONE)
                m_cache.fail(code, m_sql);
            return false;
        }
        int columns() const { return sqlite3_column_count(m_statement); }
        QString name(int i) const
        {
            // The driver names a column after its last dot.
            const QString n = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(m_statement, i)));
            return n.mid(n.lastIndexOf(QLatin1Char('.')) + 1);
        }
        QVariant value(int i) const
        {
            switch (sqlite3_column_type(m_statement, i)) {
            case SQLITE_INTEGER:
                return qlonglong(sqlite3_column_int64(m_statement, i));
            case SQLITE_FLOAT:
                return sqlite3_column_double(m_statement, i);
            case SQLITE_BLOB:
                return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, i)),
                                  sqlite3_column_bytes(m_statement, i));
            case SQLITE_NULL:
                return QVariant(QMetaType::fromType<QString>());
            default:
                return utf8Text(m_statement, i);
            }
        }

    private:
        // The statement goes back reset, without its values.
        void release()
        {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
            m_cache.giveBack(m_sql, m_statement);
        }
        int bind(int i, const QVariant &v)
        {
            if (Database::isNullValue(v))
                return sqlite3_bind_null(m_statement, i);
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const auto *bytes = static_cast<const QByteArray *>(v.constData());
                return sqlite3_bind_blob(m_statement, i, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
            }
            case QMetaType::Int:
            case QMetaType::Bool:
                return sqlite3_bind_int(m_statement, i, v.toInt());
            case QMetaType::Double:
                return sqlite3_bind_double(m_statement, i, v.toDouble());
            case QMetaType::UInt:
            case QMetaType::LongLong:
                return sqlite3_bind_int64(m_statement, i, v.toLongLong());
            case QMetaType::QString: {
                const auto *text = static_cast<const QString *>(v.constData());
                char *at = m_utf8 + m_ecrits;
                const qsizetype n = versUtf8(*text, at);
                m_ecrits += n;
                return sqlite3_bind_text(m_statement, i, at, int(n), SQLITE_STATIC);
            }
            default: {
                const QString text = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                                     : v.typeId() == QMetaType::QTime   ? v.toTime().toString(u"hh:mm:ss.zzz")
                                                                        : v.toString();
                return sqlite3_bind_text16(m_statement, i, text.utf16(), int(text.size() * sizeof(char16_t)),
                                           SQLITE_TRANSIENT);
            }
            }
        }
        // First, so that it goes last: the prepare may wait too.
        BusyWaitEnd m_waitEnd;
        StatementCache &m_cache;
        const QString &m_sql;
        sqlite3_stmt *m_statement;
        // The run's texts in UTF-8, one after the other: on the stack when
        // they fit, else in one allocation.
        char m_pile[1024];
        std::unique_ptr<char[]> m_tas;
        char *m_utf8 = m_pile;
        qsizetype m_ecrits = 0;
    };

    int changes() const { return sqlite3_changes(m_connection); }
    qint64 lastInsertId() const { return sqlite3_last_insert_rowid(m_connection); }

private:
    // Statements kept at most: texts built with their values' count (lists
    // of numbers) would otherwise pile up.
    static constexpr qsizetype kKeptMax = 256;

    sqlite3_stmt *take(const QString &sql)
    {
        if (sqlite3_stmt *kept = m_kept.take(sql))
            return kept;
        sqlite3_stmt *s = nullptr;
        const void *tail = nullptr;
        const int code = sqlite3_prepare16_v2(m_connection, sql.utf16(), int(sql.size() * sizeof(char16_t)), &s, &tail);
        if (code != SQLITE_OK) {
            sqlite3_finalize(s);
            fail(code, sql);
        }
        if (!s)
            failText(QStringLiteral("Unable to execute statement"), sql); // nothing but blanks or a comment
        const auto *rest = static_cast<const QChar *>(tail);
        const auto *end = reinterpret_cast<const QChar *>(sql.utf16()) + sql.size();
        if (QStringView(rest, end).trimmed().size() > 0) {
            sqlite3_finalize(s);
            failText(QStringLiteral("Unable to execute multiple statements at a time"), sql);
        }
        return s;
    }

    void giveBack(const QString &sql, sqlite3_stmt *s)
    {
        if (m_kept.contains(sql) || m_kept.size() >= kKeptMax) {
            sqlite3_finalize(s);
            return;
        }
        m_kept.insert(sql, s);
    }

    [[noreturn]] void fail(int code, const QString &sql)
    {
        const QString text = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(m_connection)));
        m_db.m_lastEngineError = text;
        throw engineError(code, text, sql);
    }
    [[noreturn]] void failText(const QString &text, const QString &sql)
    {
        m_db.m_lastEngineError = text;
        throw Error(kDatabaseErrorNumber, text, sql, text);
    }

    Database &m_db;
    sqlite3 *m_connection;
    QHash<QString, sqlite3_stmt *> m_kept;
};

Database::Database() : m_connectionName(QStringLiteral("qp_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

Database::~Database()
{
    close();
}

void Database::open(const QString &path, bool create)
{
    openWith(path, create, false);
}

void Database::openReadOnly(const QString &path)
{
    openWith(path, false, true);
}

void Database::openWith(const QString &path, bool create, bool readOnly)
{
    close();
    if (!create && !QFileInfo::exists(path))
        throw databaseFileNotFound(path, QStringLiteral("Database::open"));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    // The wait for another workstation's file is the connection's own
    // (onBusy), set up once the file is open.
    m_db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY")
                                    : QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!m_db.open()) {
        const QString text = m_db.lastError().text();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw Error(kDatabaseErrorNumber, text, QStringLiteral("Database::open"), text);
    }
    m_path = path;
    try {
        if (sqlite3 *connection = nativeHandle())
            m_statements = std::make_unique<StatementCache>(*this, connection);
        installBusyHandler();
        // Reading the schema proves the file is a database ("file is not a database" otherwise).
        query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        installNameCollation(m_db, path);
        // A schema that came with the file runs only harmless functions.
        query(QStringLiteral("PRAGMA trusted_schema = OFF"));
        query(QStringLiteral("PRAGMA foreign_keys = ON"));
        if (!readOnly)
            query(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    // The kept statements go before the connection they belong to.
    m_statements.reset();
    if (m_db.isValid()) {
        if (m_db.isOpen()) {
            if (m_depth > 0) {
                QSqlQuery q(m_db);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            m_db.close();
        }
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    setDepth(0);
    m_path.clear();
}

bool Database::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Database::fail(const QSqlQuery &q, const QString &sql)
{
    const QSqlError e = q.lastError();
    m_lastEngineError = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    throw engineError(e.nativeErrorCode().toInt(), m_lastEngineError, sql);
}

QSqlQuery Database::query(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw Error(kDatabaseErrorNumber, QStringLiteral("Aucune base de données n'est ouverte."),
                    QStringLiteral("Database::query"));
    const BusyWaitEnd waitEnd(*this);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q, sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        fail(q, sql);
    return q;
}

Database::StatementCache &Database::statements(const QString &source)
{
    if (!isOpen() || !m_statements)
        throw Error(kDatabaseErrorNumber, QStringLiteral("Aucune base de données n'est ouverte."), source);
    return *m_statements;
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    StatementCache &cache = statements(QStringLiteral("Database::exec"));
    // One step, as the driver runs a statement: a write is done by then.
    StatementCache::Run run(cache, sql, params);
    run.step();
    return cache.changes();
}

qint64 Database::insert(const QString &sql, const QVariantList &params)
{
    StatementCache &cache = statements(QStringLiteral("Database::insert"));
    StatementCache::Run run(cache, sql, params);
    run.step();
    return cache.lastInsertId();
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    StatementCache::Run run(statements(QStringLiteral("Database::scalar")), sql, params);
    if (run.step())
        return run.value(0);
    return {};
}

QList<QVariantMap> Database::rows(const QString &sql, const QVariantList &params)
{
    StatementCache::Run run(statements(QStringLiteral("Database::rows")), sql, params);
    QList<QVariantMap> out;
    QStringList names;
    while (run.step()) {
        if (names.isEmpty()) {
            for (int i = 0; i < run.columns(); ++i)
                names << run.name(i).toLower();
        }
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), run.value(i));
        out.append(row);
    }
    return out;
}

void Database::setBusyTimeout(int ms)
{
    m_busyTimeout = std::max(0, ms);
    // Set again: a "PRAGMA busy_timeout" would have put the engine's own
    // wait in place of ours.
    installBusyHandler();
}

void Database::installBusyHandler()
{
    if (sqlite3 *connection = isOpen() ? nativeHandle() : nullptr)
        sqlite3_busy_handler(connection, &Database::onBusy, this);
}

int Database::onBusy(void *self, int count)
{
    auto &db = *static_cast<Database *>(self);
    // The engine counts each lock it waits for from 0; a wait already told
    // stays told until the call ends.
    if (count == 0) {
        db.m_busyWaited = 0;
        db.m_busySteps = 0;
    }
    if (db.m_busyWaited >= db.m_busyTimeout)
        return 0;
    // Nothing may leave this callback into the engine.
    try {
        if (!db.m_busyNoticed && db.m_busyWaited >= kBusyNoticeMs && db.m_busyWaiter) {
            db.m_busyNoticed = true;
            db.m_busyWaiter->waitNoticed();
        }
        // Short steps first (another workstation's write is mostly short),
        // then longer ones.
        static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};
        constexpr int kStepCount = int(std::size(kSteps));
        const int step =
            std::min(db.m_busySteps < kStepCount ? kSteps[db.m_busySteps] : 50, db.m_busyTimeout - db.m_busyWaited);
        ++db.m_busySteps;
        db.m_busyWaited += step;
        if (db.m_busyWaiter)
            db.m_busyWaiter->waitStep(step);
        else
            QThread::msleep(static_cast<unsigned long>(step));
    } catch (...) {
        return 0;
    }
    return 1;
}

void Database::endBusyWait()
{
    m_busyWaited = 0;
    m_busySteps = 0;
    if (!std::exchange(m_busyNoticed, false) || !m_busyWaiter)
        return;
    try {
        m_busyWaiter->waitEnded();
    } catch (...) {
    }
}

sqlite3 *Database::nativeHandle() const
{
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

Statement::Statement(Database &db, const QString &sql) : m_db(db), m_sql(sql)
{
    const BusyWaitEnd waitEnd(m_db);
    if (!db.isOpen() || !(m_connection = db.nativeHandle()))
        throw Error(kDatabaseErrorNumber, QStringLiteral("Aucune base de données n'est ouverte."),
                    QStringLiteral("Statement"));
    const int code =
        sqlite3_prepare16_v2(m_connection, sql.utf16(), int(sql.size() * sizeof(char16_t)), &m_statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

void Statement::fail(int code)
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_connection));
    m_db.m_lastEngineError = text;
    if (m_statement)
        sqlite3_reset(m_statement);
    throw engineError(code, text, m_sql);
}

int Statement::exec(const QVariantList &values)
{
    // Cleared after the run, failed or not: the next run finds every
    // parameter Null.
    const auto effacer = qScopeGuard([this] { clearBindings(); });
    bindAll(values);
    return execBound();
}

qint64 Statement::insert(const QVariantList &values)
{
    exec(values);
    return sqlite3_last_insert_rowid(m_connection);
}

void Statement::select(const QVariantList &values)
{
    sqlite3_reset(m_statement);
    clearBindings();
    m_values = values;
    bindAll(m_values);
}

bool Statement::next()
{
    const BusyWaitEnd waitEnd(m_db);
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        fail(code);
    return false;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(m_statement, column)));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

Statement::Kind Statement::kind(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Text;
    }
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString Statement::text(int column) const
{
    // The database keeps UTF-8: read as it is, converted once here.
    return utf8Text(m_statement, column);
}

QByteArrayView Statement::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!data)
        return {};
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return integer(column);
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    default:
        return text(column);
    }
}

void Statement::bindAll(const QVariantList &values)
{
    if (m_utf8.size() < static_cast<std::size_t>(values.size()))
        m_utf8.resize(static_cast<std::size_t>(values.size()));
    // A Null value is bound already when every parameter is Null (most
    // fields of an imported row are empty).
    const bool nuls = m_parametresNuls;
    m_parametresNuls = false;
    for (int i = 0; i < values.size(); ++i) {
        if (nuls && values[i].isNull())
            continue;
        if (const int code = bindOne(i, values[i]); code != SQLITE_OK)
            fail(code);
    }
}

// The values outlive the step: the engine reads them in place.
int Statement::bindOne(int i, const QVariant &v)
{
    if (v.isNull())
        return sqlite3_bind_null(m_statement, i + 1);
    switch (v.typeId()) {
    // The most common numbers read where they are (a conversion through the
    // type system costs more than the binding).
    case QMetaType::Int:
        return sqlite3_bind_int64(m_statement, i + 1, *static_cast<const int *>(v.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(m_statement, i + 1, *static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(m_statement, i + 1, v.toDouble());
    case QMetaType::QString: {
        // Converted here into a buffer kept for the next rows: the
        // engine would convert it into a new allocation each time.
        const QString &text = *static_cast<const QString *>(v.constData());
        QByteArray &utf8 = m_utf8[static_cast<std::size_t>(i)];
        versUtf8(text, utf8);
        return sqlite3_bind_text(m_statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    }
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_text(m_statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(m_statement, i + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                                   SQLITE_TRANSIENT);
    }
    }
}

void Statement::bind(int index, const QVariant &value)
{
    m_parametresNuls = false;
    if (m_utf8.size() <= static_cast<std::size_t>(index))
        m_utf8.resize(static_cast<std::size_t>(index) + 1);
    if (const int code = bindOne(index, value); code != SQLITE_OK)
        fail(code);
}

bool Database::isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

std::string_view Statement::bindText(int index, QStringView text)
{
    m_parametresNuls = false;
    if (m_utf8.size() <= static_cast<std::size_t>(index))
        m_utf8.resize(static_cast<std::size_t>(index) + 1);
    QByteArray &utf8 = m_utf8[static_cast<std::size_t>(index)];
    versUtf8(text, utf8);
    if (const int code = sqlite3_bind_text(m_statement, index + 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        code != SQLITE_OK)
        fail(code);
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

void Statement::bindUtf8(int index, std::string_view utf8)
{
    m_parametresNuls = false;
    if (const int code = sqlite3_bind_text(m_statement, index + 1, utf8.data(), int(utf8.size()), SQLITE_STATIC);
        code != SQLITE_OK)
        fail(code);
}

void Statement::bindColumn(int index, const Statement &source, int column)
{
    m_parametresNuls = false;
    // A text or blob is bound where the source holds it, without a copy:
    // it stays there until the source steps.
    sqlite3_stmt *const from = source.m_statement;
    int code = SQLITE_OK;
    switch (sqlite3_column_type(from, column)) {
    case SQLITE_NULL:
        code = sqlite3_bind_null(m_statement, index + 1);
        break;
    case SQLITE_INTEGER:
        code = sqlite3_bind_int64(m_statement, index + 1, sqlite3_column_int64(from, column));
        break;
    case SQLITE_FLOAT:
        code = sqlite3_bind_double(m_statement, index + 1, sqlite3_column_double(from, column));
        break;
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(from, column));
        code = sqlite3_bind_text(m_statement, index + 1, text, sqlite3_column_bytes(from, column), SQLITE_STATIC);
        break;
    }
    default:
        code = sqlite3_bind_blob(m_statement, index + 1, sqlite3_column_blob(from, column),
                                 sqlite3_column_bytes(from, column), SQLITE_STATIC);
        break;
    }
    if (code != SQLITE_OK)
        fail(code);
}

int Statement::execBound()
{
    const BusyWaitEnd waitEnd(m_db);
    int code = sqlite3_step(m_statement);
    while (code == SQLITE_ROW)
        code = sqlite3_step(m_statement);
    if (code != SQLITE_DONE)
        fail(code);
    const int changed = sqlite3_changes(m_connection);
    sqlite3_reset(m_statement);
    return changed;
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(m_statement);
    m_parametresNuls = true;
}

bool Database::tableExists(const QString &table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

QStringList Database::tables()
{
    QStringList out;
    QSqlQuery q = query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void Database::setWriteObserver(WriteObserver *observer)
{
    g_writeObserver.storeRelease(observer);
}

void Database::setDepth(int depth)
{
    const int before = m_depth;
    m_depth = depth;
    WriteObserver *observer = g_writeObserver.loadAcquire();
    if (!observer)
        return;
    if (before == 0 && depth > 0)
        observer->writeStarted(*this);
    else if (before > 0 && depth == 0)
        observer->writeEnded(*this);
}

WriteRefusal writeRefusal(const Error &e)
{
    if (e.number() != kDatabaseErrorNumber)
        return WriteRefusal::None;
    switch (e.engineCode() & 0xFF) {
    case SQLITE_READONLY:
        return WriteRefusal::ReadOnly;
    case SQLITE_FULL:
        return WriteRefusal::Full;
    case SQLITE_IOERR:
        return WriteRefusal::InputOutput;
    default:
        return WriteRefusal::None;
    }
}

bool isFileUnavailable(const Error &e)
{
    if (e.number() == kDatabaseBusyNumber)
        return true;
    if (e.number() != kDatabaseErrorNumber)
        return false;
    switch (e.engineCode() & 0xFF) {
    case 0: // no connection at all
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

void Database::begin()
{
    if (m_depth == 0)
        query(QStringLiteral("BEGIN IMMEDIATE"));
    else
        query(QStringLiteral("SAVEPOINT qp_sp%1").arg(m_depth));
    setDepth(m_depth + 1);
}

void Database::commit()
{
    if (m_depth <= 0)
        throw Error(kDatabaseErrorNumber, QStringLiteral("Aucune transaction n'est en cours."),
                    QStringLiteral("Database::commit"));
    if (m_depth == 1)
        query(QStringLiteral("COMMIT"));
    else
        query(QStringLiteral("RELEASE SAVEPOINT qp_sp%1").arg(m_depth - 1));
    setDepth(m_depth - 1);
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    setDepth(m_depth - 1);
    if (m_depth == 0) {
        query(QStringLiteral("ROLLBACK"));
    } else {
        query(QStringLiteral("ROLLBACK TO SAVEPOINT qp_sp%1").arg(m_depth));
        query(QStringLiteral("RELEASE SAVEPOINT qp_sp%1").arg(m_depth));
    }
}

} // namespace qp
