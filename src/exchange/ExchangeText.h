#pragma once

// The tab-separated exchange text: the labels of the exportable fields, the
// field reader of its lines, the cleaner of imported names and the form in
// which a stored value is written so that it reads back the same.

#include "core/Runtime.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace qp::exchange
{

// The 53 exportable fields, field name -> column label, in column order.
// A new dictionary on each call.
OrderedMap<QString> GetLibelleChampExport();

// The fields of one line, cut at each TAB: an empty line is one empty field,
// a TAB at the end of the line opens one more empty field.
QList<QStringView> LireChampsImport(QStringView line);

// The value of a data field as the import table stores it: spaces at both
// ends removed, and "0" read as the empty text. In a time column (`temps`)
// any zero ("00", "000000") is no time either: with leading zeros it gave a
// time of 0 that ranked first. Elsewhere "00", "00000" are values (a postal
// code, a comment, a telephone of zeros alone were stored empty).
QString valeurImport(QStringView field, bool temps = false);

// The columns of the exchange text that hold times (performances, leg and
// team times, the entry performance).
bool estColonneTemps(QStringView column);

// A name value cleaned for the import table: accents taken off, each letter
// keeping its case (É gives E, é gives e), a few letters the plain alphabet
// lacks spelt out (Ñ N, ß ss, Æ AE, Ø O, Š S, Œ OE), letters, digits, spaces
// and ' ( ) * + - . / _ kept, every other character dropped.
QString NettoyerTexteImport(QStringView text);
// The same for a text held: one of plain letters, digits and spaces alone
// (most names) is its own cleaning, answered without a copy.
QString NettoyerTexteImport(const QString &text);

// The columns whose values the cleaner goes through on import.
bool estColonneNom(const QString &column);

// A text made fit for one field of the exchange text: TAB, CR, LF and a CR LF
// pair each become one space, and a character the Windows-1252 code page
// lacks is folded to its base letter, else "?".
QString texteExport(QStringView text);

// A stored value as the exchange text writes it: Null gives the empty field,
// a number its decimal digits, a date dd/MM/yyyy, a text through texteExport.
// A yes/no field is written "Oui" or "Non": a "0" would read back as empty,
// and an empty yes/no value takes its default on import.
QString valeurExport(const QVariant &value, bool ouiNon = false);

// A stored date (ISO text) as the exchange text writes it, dd/MM/yyyy;
// another text as valeurExport writes it.
QString dateExport(const QVariant &value);

// A yes/no value read from the exchange text: "Oui", "O", "Vrai", "True", -1
// or 1 give true; "Non", "N", "Faux", "False" and 0 false; the empty text and
// anything else nothing.
std::optional<bool> lireOuiNon(const QString &text);

} // namespace qp::exchange
