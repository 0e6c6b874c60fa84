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
inline constexpr qint32 kRecordDeletedNumber = kRowDeletedNumber;
// The engine's number for a row that another workstation changed since this
// one read it (the optimistic lock's collision).
inline constexpr qint32 kRecordChangedNumber = kRowChangedNumber;

using FieldValues = QList<std::pair<QString, QVariant>>;

// The fields that say whose a row is (its entry, athlete, bib, team, relay
// leg): a row re-linked elsewhere is another runner's row, whatever cell is
// written on it.
bool isLinkField(const QString &field);

// What a row held when this workstation read it: the values of some of its
// fields, as read. A write given it changes the row only while it still holds
// every one of them; the check and the write are one statement.
struct RowAsRead {
    FieldValues values;
    bool isEmpty() const { return values.isEmpty(); }
};

// A row that no longer holds what was read: 3167 when another workstation
// deleted it, else 3197 with the fields whose values changed (lower-case,
// in the order read) in `changedFields`.
struct RowCollision {
    qint32 number = kRecordChangedNumber;
    QStringList changedFields;
    bool deleted() const { return number == kRecordDeletedNumber; }
};
// The collision an error of writeRow, checkRow or deleteRow stands for;
// nothing for any other error.
std::optional<RowCollision> collisionOf(const Error &e);

// Writes values into the fields of the same names of a catalogue table (a
// name that is no field of the table is left out), each in its field's
// stored form (booleans -1/0, dates as ISO text), every value bound: an
// UPDATE of the row whose counter key is `key`, or an INSERT when no key is
// given. Answers the row's key. A value its field cannot take throws
// qp::Error 893 ("Valeur incorrecte."), an UPDATE that finds no row 3167.
qint64 writeRow(Database &db, const QString &table, const FieldValues &values, std::optional<qint64> key);
// The same from a field dictionary (lower-case names), in its order.
qint64 writeRow(Database &db, const QString &table, const OrderedDict &values, std::optional<qint64> key);
// The UPDATE of the row `key` made only while the row still holds `asRead`
// (a field of it that is no field of the table is left out): else nothing is
// written and a collision is thrown (see collisionOf), 3167 when the row is
// gone. The values compared are the stored ones, case and accents included.
qint64 writeRow(Database &db, const QString &table, const FieldValues &values, qint64 key, const RowAsRead &asRead);
// The values of `values` that differ from what the row held when read, with
// what it held for them and for its links: what a form writes of the fields
// it shows, so that a field the user left alone is neither written nor
// compared (another workstation may have typed it).
std::pair<FieldValues, RowAsRead> changedSinceRead(const QString &table, const FieldValues &values,
                                                   const FieldValues &read);
// The same check without a write (a row whose joined row is written, or a
// row an action is about to rely on): throws the collision.
void checkRow(Database &db, const QString &table, qint64 key, const RowAsRead &asRead);
// Deletes the row `key` only while it still holds `asRead`: throws the
// collision otherwise (3167 when it is already gone).
void deleteRow(Database &db, const QString &table, qint64 key, const RowAsRead &asRead);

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
