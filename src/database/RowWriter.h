#pragma once

#include "core/Runtime.h"
#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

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

} // namespace qp::schema
