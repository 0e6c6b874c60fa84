#pragma once

// The checks that the reference files share: blank fields, digit codes,
// dates, O/N flags and the field sizes of the schema catalogue.

#include "platform/Error.h"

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
// Whether the value fits a field of `size` characters (0: any).
bool fits(const QString &value, int size);
// The reason that refuses a line whose value is longer than its field of
// `size` characters: cut, the value would be stored as nobody wrote it.
QString raisonTropLong(const QString &field, int size);

// The engine's number for an empty text in a field that takes none.
inline constexpr qint32 kZeroLengthRefused = 3315;
// The engine's number for a key taken twice.
inline constexpr qint32 kDoublon = 3022;
// The engine's refusal of a key taken twice, raised from `source`.
Error erreurDoublon(const QString &source = {});

// Why the database refuses a value for a field of the catalogue: a text
// longer than the field ("La valeur saisie est trop longue"), or an empty
// text where the field takes none. Nothing when the value can be written.
std::optional<Error> valeurRefusee(const QString &table, const QString &field, const QVariant &value);
// The same, throwing the refusal: for the imports that a value their column
// cannot hold fails as a whole.
void exigerValeur(const QString &table, const QString &field, const QVariant &value);

} // namespace qp::reference_import
