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
// The same for a field of `table`: there the licence is a link too when the
// table holds no athlete of its own (a qualifiable, an official), since the
// licence alone says who the row is about; an athlete's own row keeps it as
// one of his values (his key says who he is, and a licence corrected
// meanwhile leaves him the same athlete).
bool isLinkField(const QString &table, const QString &field);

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

// The collision of a row found gone (3167), as writeRow throws it.
Error rowDeleted(const QString &table);
// The error told when rows asked to be deleted were changed elsewhere since
// they were read (`changed` of them), kept and shown as they stand: nothing
// deleted, or the `deleted` others deleted.
Error notDeleted(qsizetype changed, const QString &table, qsizetype deleted = 0);

// The fields and values that find one row: its counter key, or the fields of
// a key of its own (a club's number, a category's code and sex).
using RowKey = FieldValues;
RowKey rowKey(const QString &table, qint64 key);
// writeRow, checkRow and deleteRow of a row found by its own key.
void writeRow(Database &db, const QString &table, const FieldValues &values, const RowKey &key,
              const RowAsRead &asRead);
void checkRow(Database &db, const QString &table, const RowKey &key, const RowAsRead &asRead);
// Whether another workstation changed the row since it was read as
// `asRead`: a row it deleted is not (gone as asked); other failures rise.
bool changedElsewhere(Database &db, const QString &table, qint64 key, const RowAsRead &asRead);
void deleteRow(Database &db, const QString &table, const RowKey &key, const RowAsRead &asRead);

// The row as stored now, each field of the table with its value; nothing
// when the row is gone. What a form keeps of the row it fills itself from.
std::optional<FieldValues> readRow(Database &db, const QString &table, const RowKey &key);
std::optional<FieldValues> readRow(Database &db, const QString &table, qint64 key);
// The value of a field among values read (Null when they lack it).
QVariant valueOf(const FieldValues &values, const QString &field);

// The values of `values` that differ from `read` (the row as the form read
// it), written only while the row still holds what was read of them and its
// links: a field the user left alone is neither written nor compared. None
// changed, the row is only checked for its links. Throws the collision;
// answers the values written.
FieldValues writeChanged(Database &db, const QString &table, const FieldValues &values, const RowKey &key,
                         const FieldValues &read);

// What a row held, as `read`, of the fields `written` and of its links: the
// condition of a write of those fields made as the row was read.
RowAsRead asReadOf(const FieldValues &written, const FieldValues &read);
// The same where the form's own writing of a value is not the stored one (a
// text trimmed, a number read from its box): the values of `values` that
// differ from `shown` (what the form gave as it was filled) are written, only
// while the row still holds `read` (the row as stored then) for them and its
// links.
FieldValues writeTyped(Database &db, const QString &table, const FieldValues &values, const FieldValues &shown,
                       const RowKey &key, const FieldValues &read);

// One field another workstation changed, as a form shows it: its caption,
// its value now and as this workstation read it.
struct ChangedField {
    QString caption;
    QString now;
    QString before;
};
// What is done with what the user typed, once the collision is told.
enum class TypedKept {
    InTheBoxes, // kept in its boxes over the row as it now stands, to be saved again
    Dropped,    // not carried over (the row is gone, or another runner's)
};
// A form's values as it shows them, each caption with its value: two
// showings compared give what changed between them (the row read again after
// a collision, against the row as read), the values typed against the row as
// read give what was typed ("« caption » : value").
using ShownValues = QList<std::pair<QString, QString>>;
QList<ChangedField> changedBetween(const ShownValues &before, const ShownValues &now);
QStringList typedOver(const ShownValues &shown, const ShownValues &typed);

// What a form tells of a collision, in French: the sentence of the collision
// (changed, or deleted), the row (`row`, as "Course « 10 km »"), what changed
// there, and what was typed here (each "« caption » : value") and where it is.
QString collisionText(const RowCollision &collision, const QString &row, const QList<ChangedField> &changes,
                      const QStringList &typed, TypedKept kept);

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
