#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qp::reports
{

// Code 39 bar codes, as the bib labels carry them: the value framed by the
// start and stop character "*", so that a reader set to pass them on gives
// "*123*" (the workspace accepts a bib read that way).
namespace code39
{

// The nine element widths (bar, space, bar, ... bar) of a character, each 1
// (narrow) or 3 (wide); nothing for a character Code 39 cannot carry.
std::optional<QList<int>> pattern(QChar c);

// The element widths of the whole code: "*", the value, "*", one narrow
// space between characters. Characters Code 39 cannot carry are left out;
// letters are carried in upper case.
QList<int> elements(const QString &value);

} // namespace code39
} // namespace qp::reports
