/*
 * Loads print tables into memory and finds them and their columns by lower-cased name. For each
 * table, load() takes the columns from the schema, reads the rows in rowid order, turns date texts
 * into date values and shares repeated texts, then hands the result to addTable(), which indexes
 * it.
 */
#include "printing/reports/ReportData.h"

#include "database/SchemaReader.h"
#include "database/SchemaSql.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::reports
{

void TableData::indexColumns()
{
    // Cleared first so that no name of an earlier column list survives. Of two names that differ
    // only in case, the later column wins.
    m_index.clear();
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns.at(i).toLower(), i);
}

namespace
{

QVariant dateValue(const QVariant &stored)
{
    if (stored.isNull() || stored.typeId() != QMetaType::QString)
        return stored;
    const QString text = stored.toString();
    // Ten characters are read as a date alone ("2024-05-01" gives a QDate), any other length as a
    // date with a time. A text that does not parse is kept as stored.
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? QVariant(d) : stored;
    }
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    return dt.isValid() ? QVariant(dt) : stored;
}

// Print tables repeat their texts row after row (the race's name, the
// categories, the teams, the times): equal texts of a column share one copy
// rather than each row holding its own. A column whose texts mostly differ
// (names, licences) is left as read once that shows.
class SharedTexts
{
public:
    explicit SharedTexts(qsizetype columns) : m_columns(columns) {}

    void share(int column, QVariant &value)
    {
        Column &c = m_columns[column];
        // A null stays null: an empty text equals it but is not it.
        if (!c.sharing || value.isNull() || value.typeId() != QMetaType::QString)
            return;
        ++c.offered;
        const QString text = value.toString();
        const auto it = c.texts.constFind(text);
        if (it != c.texts.cend()) {
            // Assigning the set's string lets this cell share its buffer, and the copy just read
            // is released.
            value = *it;
            return;
        }
        c.texts.insert(text);
        // Checked only when a new text comes in, from the 257th offered on. With 129 different
        // texts out of 257, 258 > 257 ends the sharing; with 128 it goes on. Rows already read
        // keep their texts when the set is dropped.
        if (c.offered > kTried && c.texts.size() * 2 > c.offered) {
            c.texts = {};
            c.sharing = false;
        }
    }

private:
    static constexpr qsizetype kTried = 256;
    struct Column {
        QSet<QString> texts;
        qsizetype offered = 0;
        bool sharing = true;
    };
    QList<Column> m_columns;
};

} // namespace

ReportData ReportData::load(Database &db, const QStringList &tables)
{
    ReportData data;
    for (const QString &name : tables) {
        // A table asked for twice, even in another case, is loaded once.
        if (data.tableIndex(name) >= 0)
            continue;
        if (!db.tableExists(name))
            throw Error(kDatabaseErrorNumber,
                        QStringLiteral("La table %1 est absente de la base d'impression.").arg(name));
        const schema::TableDef def = schema::readTable(db, name);
        TableData table;
        table.name = name;
        QList<bool> isDate;
        // Filled in step: position i means the same field in the columns, in isDate and in the
        // SELECT.
        for (const schema::FieldDef &f : def.fields) {
            table.columns << f.name;
            isDate << (f.type == schema::FieldType::Date);
        }
        table.indexColumns();

        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                .arg(schema::sql::quoteIds(table.columns), schema::sql::quoteId(name));
        if (!q.exec(sql))
            throw Error(kDatabaseErrorNumber, q.lastError().text(), QStringLiteral("ReportData"),
                        q.lastError().databaseText());
        const int n = table.columns.size();
        SharedTexts shared(n);
        while (q.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i) {
                row[i] = isDate.at(i) ? dateValue(q.value(i)) : q.value(i);
                shared.share(i, row[i]);
            }
            table.rows.append(std::move(row));
        }
        data.addTable(std::move(table));
    }
    return data;
}

void ReportData::addTable(TableData table)
{
    table.indexColumns();
    // The position is taken before the append, so it is the one the table is about to get.
    m_index.insert(table.name.toLower(), int(m_tables.size()));
    m_tables.append(std::move(table));
}

// Null for an unknown name. The pointer leads into m_tables, so a later addTable() may invalidate
// it.
const TableData *ReportData::table(const QString &name) const
{
    const int i = tableIndex(name);
    return i < 0 ? nullptr : &m_tables.at(i);
}

} // namespace qp::reports
