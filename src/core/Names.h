#pragma once

#include "core/HelpersSql.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVariant>

// How names of people, clubs, teams, leagues and departments are ordered,
// compared and searched: as a French reader expects, Émile between Élodie and
// Eric, "élodie" the same name as "Élodie" and "ELODIE" (and " ELODIE ": the
// blanks around a name are no part of it), "em" finding "Émile".
//
//   Order:    "ORDER BY Nom" + names::kCollate + ", Prenom" + names::kCollate
//   Same:     auto c = names::sameAs(names::folded(u"Nom"), nom);
//             sql += " AND " + c.sql; params += c.params;
//   Prefix:   auto c = names::startsWith(names::folded(u"Nom"), typed);
//             over the licensees, the stored keys use their index instead:
//             names::startsWith(u"nomrecherche", typed)
//             (see database/SearchKeys.h, which also keeps them in step)
//   In C++:   names::compare(a, b), names::same(a, b), names::fold(a)
//
// The collation and the fold function exist only on the program's
// connections (platform/Database registers them): they never go into the
// stored schema (column definitions, indexes, views, triggers), which stays
// COLLATE NOCASE so that any SQLite tool still opens, reads and writes it.
namespace qp::names
{

// " COLLATE FRANCAIS", to follow a name column in ORDER BY or a comparison.
inline constexpr QLatin1StringView kCollate{" COLLATE FRANCAIS"};

// The primary form of a column or expression in SQL ("qp_pli(Nom)"): the
// name without accents, case and the blanks around it, for sameAs() and
// startsWith().
QString folded(QStringView column);

// The primary form of a person's name and first name joined by one blank
// ("qp_pli(Nom) || ' ' || qp_pli(Prenom)"), each without its blanks around,
// and the whole without the joining blank when either is missing: for
// sameAs().
QString foldedFullName(QStringView nameColumn, QStringView firstNameColumn);

// "<folded> is the same name as `value`" with its bound value; `folded` is
// folded(column), foldedFullName() or a stored key column. The blanks
// around the value are left out, as folded() leaves out the column's.
SqlStatement sameAs(QStringView folded, const QString &value);
// "<folded> begins with the typed text", accents and case aside; wildcard
// characters in `typed` are plain characters, the blanks before it no part
// of it.
SqlStatement startsWith(QStringView folded, const QString &typed);

// The same order and comparisons in C++ (lists built in memory); fold()
// leaves the blanks around the name out, as folded(), and so does same().
QString fold(QStringView name);
int compare(QStringView a, QStringView b);
bool same(QStringView a, QStringView b);
// What a name typed over a stored one changes: nothing when both are the
// same name (the stored one is given back, its accents with it), else the
// typed one stands.
QVariant typedOver(const QVariant &typed, const QVariant &stored);

// How a first name, a team's or a club's name is written wherever it is
// stored, shown or printed: each word's first letter in capitals, the rest in
// small letters, a word beginning after a space, a hyphen or an apostrophe
// ("jean-noël o'neill" -> "Jean-Noël O'Neill"), without the blanks around
// it. Codes and labels keep the runtime's proper case (core/Runtime.h), where
// only a space starts a word.
QString cased(const QString &name);

} // namespace qp::names
