#include "platform/Database.h"

#include "platform/NameCollation.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>

namespace qp
{

namespace
{
QAtomicInt g_connectionCounter;

bool isBusy(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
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
} // namespace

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
    m_db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                                    : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        const QString text = m_db.lastError().text();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw Error(kDatabaseErrorNumber, text, QStringLiteral("Database::open"), text);
    }
    m_path = path;
    try {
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
    m_depth = 0;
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
    const qint32 number = isBusy(e) ? kDatabaseBusyNumber : kDatabaseErrorNumber;
    throw Error(number, m_lastEngineError, sql, m_lastEngineError);
}

QSqlQuery Database::query(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw Error(kDatabaseErrorNumber, QStringLiteral("Aucune base de données n'est ouverte."),
                    QStringLiteral("Database::query"));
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

int Database::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = query(sql, params);
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = query(sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

QList<QVariantMap> Database::rows(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = query(sql, params);
    QList<QVariantMap> out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toLower(), r.value(i));
        out.append(row);
    }
    return out;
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
    const int primary = code & 0xFF;
    const qint32 number =
        primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? kDatabaseBusyNumber : kDatabaseErrorNumber;
    throw Error(number, text, m_sql, text);
}

int Statement::exec(const QVariantList &values)
{
    bindAll(values);
    int code = sqlite3_step(m_statement);
    while (code == SQLITE_ROW)
        code = sqlite3_step(m_statement);
    if (code != SQLITE_DONE)
        fail(code);
    const int changed = sqlite3_changes(m_connection);
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return changed;
}

void Statement::select(const QVariantList &values)
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_values = values;
    bindAll(m_values);
}

bool Statement::next()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        fail(code);
    return false;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString Statement::text(int column) const
{
    const auto *data = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, column));
    if (!data)
        return {};
    return QString::fromUtf16(data, sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(char16_t)));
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
    // The values outlive the step: the engine reads them in place.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        int code = SQLITE_OK;
        if (v.isNull()) {
            code = sqlite3_bind_null(m_statement, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                code = sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                code = sqlite3_bind_double(m_statement, i + 1, v.toDouble());
                break;
            case QMetaType::QString: {
                const QString &text = *static_cast<const QString *>(v.constData());
                code = sqlite3_bind_text16(m_statement, i + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                                           SQLITE_STATIC);
                break;
            }
            default: {
                const QString text = v.toString();
                code = sqlite3_bind_text16(m_statement, i + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                                           SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (code != SQLITE_OK)
            fail(code);
    }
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

void Database::begin()
{
    if (m_depth == 0)
        query(QStringLiteral("BEGIN IMMEDIATE"));
    else
        query(QStringLiteral("SAVEPOINT qp_sp%1").arg(m_depth));
    ++m_depth;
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
    --m_depth;
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        query(QStringLiteral("ROLLBACK"));
    } else {
        query(QStringLiteral("ROLLBACK TO SAVEPOINT qp_sp%1").arg(m_depth));
        query(QStringLiteral("RELEASE SAVEPOINT qp_sp%1").arg(m_depth));
    }
}

} // namespace qp
