#pragma once

#include "core/Runtime.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

namespace qp::schema
{

// Message number of "Valeur incorrecte.": a value that its field's type
// cannot take (letters in a number).
inline constexpr int kMessageValeurIncorrecte = 893;
// The engine's number for a row that another workstation deleted meanwhile.
inline constexpr qint32 kRecordDeletedNumber = 3167;

using FieldValues = QList<std::pair<QString, QVariant>>;

// Writes values into the fields of the same names of a catalogue table (a
// name that is no field of the table is left out), each in its field's
// stored form (booleans -1/0, dates as ISO text), every value bound: an
// UPDATE of the row whose counter key is `key`, or an INSERT when no key is
// given. Answers the row's key. A value its field cannot take throws
// qp::Error 893 ("Valeur incorrecte."), an UPDATE that finds no row 3167.
qint64 writeRow(Database &db, const QString &table, const FieldValues &values, std::optional<qint64> key);
// The same from a field dictionary (lower-case names), in its order.
qint64 writeRow(Database &db, const QString &table, const OrderedDict &values, std::optional<qint64> key);

namespace detail
{
// One value written: the position of the value it comes from, its field,
// and whether it is the search key of that value (a name).
struct EtapeEcriture {
    qsizetype source = 0;
    const FieldDef *champ = nullptr;
    bool cle = false;
};
// The values writeRow writes for rows of these names, in its order.
QList<EtapeEcriture> planEcriture(const TableDef &table, const FieldValues &values);
// The stored form of the value of one step (throws 893 as writeRow).
QVariant valeurEcrite(const EtapeEcriture &etape, const FieldValues &values);
} // namespace detail

// New rows of one table written as writeRow writes them, through one
// prepared statement while the rows give the same fields (the rows of an
// import): the statement's text, the fields and the search keys are worked
// out once, not row by row.
class RowInserter
{
public:
    RowInserter(Database &db, const QString &table);
    ~RowInserter();
    RowInserter(const RowInserter &) = delete;
    RowInserter &operator=(const RowInserter &) = delete;

    // Inserts a row; answers its key.
    qint64 insert(const FieldValues &values);
    // The same for values already in their fields' stored form (as
    // convertValue gives them): written as they are, only the search keys
    // made.
    qint64 insertStockees(const FieldValues &values);

private:
    qint64 inserer(const FieldValues &values, bool stockees);
    Database &m_db;
    const TableDef &m_table;
    QStringList m_noms; // the names of the rows the statement is for
    QList<detail::EtapeEcriture> m_plan;
    std::unique_ptr<Statement> m_statement;
    QVariantList m_params;
};

} // namespace qp::schema
