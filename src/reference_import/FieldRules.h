#pragma once

// The checks that the reference files share: blank fields, digit codes,
// dates, O/N flags and the field sizes of the schema catalogue.

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace qp::reference_import
{

// Every reason of a rejected line starts with five spaces.
inline const QString kIndent = QStringLiteral("     ");

// A field that holds nothing but spaces.
bool isBlank(QStringView field);
// Exactly `count` ASCII digits (a club number, a call code, a year).
bool isDigits(QStringView field, qsizetype count);
// Text that the runtime reads as a number.
bool isNumber(QStringView field);

// The date rule of the federation's files: a date as the workstation writes
// it (day first, with its year), else eight digits read as year, month, day.
// Nothing when the text is no valid date.
std::optional<QDate> readDate(QStringView field);
// A date as the database stores it.
QString storedDate(const QDate &date);

// An O/N flag read from its first character, either case: true for O,
// false for N, nothing for anything else.
std::optional<bool> readFlag(QStringView field);

// An official call code (three digits) and a sex (F or M, either case)
// of the levels and records files: the value to store, or the reason that
// refuses the field.
struct Champ {
    QString valeur;
    QString refus; // empty when the field is accepted
};
Champ codeAppel(QStringView field);
Champ sexe(QStringView field);

// ASCII letters in lower case, as the database compares keys (NOCASE).
QString keyFold(QStringView key);

// The size of a Text field of the catalogue (0: no limit).
int fieldSize(const char *table, const char *field);
// The reason given when a value is longer than its field.
QString tooLongReason(const QString &field, int size);
// Whether the value fits a field of `size` characters (0: any).
bool fits(const QString &value, int size);

// A name, an address or a contact longer than its field is kept cut to the
// field rather than losing the whole line; a code is not (cut, it would name
// something else). The value to store, and the note the log keeps of a cut
// (empty when the value fits).
struct Coupe {
    QString valeur;
    QString note;
};
Coupe cutToFit(const QString &field, const QString &value, int size);

// A phone or fax number as written by hand ("05 54 16 95 96",
// "05.54.16.95.96", "05-54-16-95-96"): the separators dropped.
QString phoneNumber(QStringView field);

} // namespace qp::reference_import
