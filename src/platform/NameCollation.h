#pragma once

#include <string>
#include <string_view>

struct sqlite3;

// The engine of the French order of names, on UTF-8 texts as SQLite hands
// them over. Code that writes queries or compares names uses core/Names.h;
// this is what it stands on.
//
// Each character has a primary form (its letter without accent and case:
// É, È, Ê, Ë give e, Ç gives c, Œ gives oe, Æ ae, ß ss, ’ '), an accent
// weight and a case rank. Two names compare by their primary forms, then by
// their accents (none, acute, grave, circumflex, diaeresis, cedilla, others),
// then by case (capital first), then byte by byte: the order is total, so a
// sort is the same on every run. The blanks around a name are left out of
// every level but the last, so "  Section" sorts among the S.
namespace qp::collation
{

// Name of the collation registered on every connection, and of the SQL
// function that gives the primary form of a text (Null for Null).
inline constexpr char kCollationName[] = "FRANCAIS";
inline constexpr char kFoldFunction[] = "qp_pli";

// Negative, zero or positive as a sorts before, with or after b.
int compare(std::string_view a, std::string_view b);
// Appends the primary form of `text` to `out`, without the blanks around
// it. Two names are the same name, accents, case and those blanks aside,
// when their primary forms are equal; and the byte order of primary forms
// is the first level of compare().
void fold(std::string_view text, std::string &out);
// The same, every character kept: the blanks around the text too (a typed
// beginning of a name keeps the blank that ends a word).
void foldEvery(std::string_view text, std::string &out);

// Registers the collation and the function on an open connection. Returns
// false when SQLite refuses.
bool install(sqlite3 *connection);

} // namespace qp::collation
