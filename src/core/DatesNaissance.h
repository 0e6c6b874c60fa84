#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{

// A birth date or birth year as it is stored.
struct DateNaissance {
    QString texte;           // the text to store
    bool anneeSeule = false; // only the year was given
    QDate date;              // 1 January of the year when only the year was given
};

// A typed birth date or birth year. Accepted: a date as the regional
// settings read one, with its year: day first with a year of 2 or 4 digits
// ("15/03/1985", "15/3/85", "15-03-1985", "15.03.1985") or year first
// ("1985-03-15"), kept as typed; ddmmyy
// or ddmmyyyy (stored "dd/MM/yyyy"), a year of 2 digits (00-15 are
// 2000-2015, 16-99 1916-1999), of 1, 3 or 4 digits, or the first four digits
// of a longer number. Nothing for anything else: a date without its year
// ("15/03", "8.5") is refused rather than read in the current year.
std::optional<DateNaissance> ConvertirDateNaissance(const QString &typed, const QDate &today);

// The value read as a birth date or year (Null reads as the empty text, a
// date value as "dd/MM/yyyy"); nothing when it is none.
std::optional<DateNaissance> IsDateNaissanceValide(const QVariant &value, const QDate &today);

} // namespace qp
