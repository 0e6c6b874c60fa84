#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace qp
{

// A typed birth date or birth year, read into the text to store, whether
// only the year was given (1, else 0) and the date (1 January of the year
// when only the year was given). Accepted: a date typed day first
// ("15/03/1985", "15/3/85", kept as typed), ddmmyy or ddmmyyyy (stored
// "dd/MM/yyyy"), a year of 2 digits (00-15 are 2000-2015, 16-99 1916-1999),
// of 1, 3 or 4 digits, or the first four digits of a longer number. Anything
// else gives the empty text (and leaves the flag and the date unchanged). A
// date typed without its year is of the year of `today`.
QString ConvertirDateNaissance(const QString &typed, qint32 &anneeSeule, QDate &date, const QDate &today);

// Whether the value (Null reads as the empty text, a date value as
// "dd/MM/yyyy") is a birth date or year; any failure gives false.
bool IsDateNaissanceValide(const QVariant &value, qint32 &anneeSeule, const QDate &today);

} // namespace qp
