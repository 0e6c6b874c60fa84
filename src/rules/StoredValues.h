#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// Readers of stored values for the typed rows of the competition model, with
// the rules of the field dictionaries: a Null whole number reads as 0, a Null
// text as "", a Null flag as false. A value that cannot be converted throws
// the runtime's conversion errors (type mismatch, overflow).
namespace qp::rules::stored
{

qint32 whole(const QVariant &v);
// A whole number kept Null when it is Null.
std::optional<qint32> wholeOrNull(const QVariant &v);
quint8 byte(const QVariant &v);
QString text(const QVariant &v);
bool flag(const QVariant &v);
// A stored date (ISO text, with or without a time); invalid when Null or
// unreadable.
QDate date(const QVariant &v);

} // namespace qp::rules::stored
