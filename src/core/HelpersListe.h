#pragma once

// Stored item lists: each item followed by the character of code 5, the
// last one included ("A\x05B\x05"). An empty list is the empty text or Null.

#include "core/HelpersSql.h"
#include "core/Runtime.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{

inline constexpr QChar kSeparateurListe = QChar(5);

// The texts of the ticked items, in list order, as an item list; Null when
// none is ticked. Each entry is (text, ticked).
QVariant GetListeCocheeTexte(const QList<QPair<QString, bool>> &items);

// The items, upper-cased, as keys and items of a dictionary; nothing for an
// empty or Null list. A last part without its separator is not taken. The
// same item twice raises error 457 (duplicate key).
std::optional<OrderedMap<QString>> GetDicoFromListe(const QVariant &liste);

// The items joined by "-" for display ("A-B-C"); the empty text for none.
QString GetLibListe(const QVariant &liste);

// An IN list that always starts with the empty value: items A and B give
// ('','A','B'), a list without items (''); an empty or Null list gives an
// empty SqlInList. Bind its values; never paste them.
SqlInList GetSqlInListe(const QVariant &liste);

} // namespace qp
