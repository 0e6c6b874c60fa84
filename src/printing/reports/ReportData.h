#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qp
{
class Database;
}

namespace qp::reports
{

// One table of the print database held in memory, rows in print order
// (the order the preparation wrote them: rowid). Column lookups ignore case.
struct TableData {
    QString name;
    QStringList columns;
    QList<QVector<QVariant>> rows;

    int column(const QString &name) const { return m_index.value(name.toLower(), -1); }
    void indexColumns();

private:
    QHash<QString, int> m_index;
};

// The tables a report reads. A design reads its detail rows from one table
// and single-row heading tables (tTitre, tTitre2) from the others.
class ReportData
{
public:
    // Reads the named tables of the print database, each ORDER BY rowid.
    // Date columns come back as dates. A table that does not exist raises
    // qp::Error naming it.
    static ReportData load(Database &db, const QStringList &tables);

    // Tables given in memory (tests, benchmarks).
    void addTable(TableData table);

    int tableIndex(const QString &name) const { return m_index.value(name.toLower(), -1); }
    const TableData &table(int index) const { return m_tables.at(index); }
    const TableData *table(const QString &name) const;
    qsizetype tableCount() const { return m_tables.size(); }

private:
    QList<TableData> m_tables;
    QHash<QString, int> m_index;
};

} // namespace qp::reports
