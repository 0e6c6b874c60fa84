/*
 * Turns a value into the bar and space widths of a Code 39 symbol. elements() puts "*" at both
 * ends, asks pattern() for the nine widths of each character and joins them with narrow gaps.
 * pattern() reads one constant table, built on first use, and answers nothing for a character that
 * is not in it, which elements() then leaves out.
 */
#include "printing/reports/Code39.h"

#include <QHash>

namespace qp::reports::code39
{

namespace
{

// Bars and spaces from left to right, n narrow and w wide; three of the nine
// are wide in every character.
const QHash<QChar, const char *> &table()
{
    static const QHash<QChar, const char *> t = {
        {QLatin1Char('0'), "nnnwwnwnn"}, {QLatin1Char('1'), "wnnwnnnnw"}, {QLatin1Char('2'), "nnwwnnnnw"},
        {QLatin1Char('3'), "wnwwnnnnn"}, {QLatin1Char('4'), "nnnwwnnnw"}, {QLatin1Char('5'), "wnnwwnnnn"},
        {QLatin1Char('6'), "nnwwwnnnn"}, {QLatin1Char('7'), "nnnwnnwnw"}, {QLatin1Char('8'), "wnnwnnwnn"},
        {QLatin1Char('9'), "nnwwnnwnn"}, {QLatin1Char('A'), "wnnnnwnnw"}, {QLatin1Char('B'), "nnwnnwnnw"},
        {QLatin1Char('C'), "wnwnnwnnn"}, {QLatin1Char('D'), "nnnnwwnnw"}, {QLatin1Char('E'), "wnnnwwnnn"},
        {QLatin1Char('F'), "nnwnwwnnn"}, {QLatin1Char('G'), "nnnnnwwnw"}, {QLatin1Char('H'), "wnnnnwwnn"},
        {QLatin1Char('I'), "nnwnnwwnn"}, {QLatin1Char('J'), "nnnnwwwnn"}, {QLatin1Char('K'), "wnnnnnnww"},
        {QLatin1Char('L'), "nnwnnnnww"}, {QLatin1Char('M'), "wnwnnnnwn"}, {QLatin1Char('N'), "nnnnwnnww"},
        {QLatin1Char('O'), "wnnnwnnwn"}, {QLatin1Char('P'), "nnwnwnnwn"}, {QLatin1Char('Q'), "nnnnnnwww"},
        {QLatin1Char('R'), "wnnnnnwwn"}, {QLatin1Char('S'), "nnwnnnwwn"}, {QLatin1Char('T'), "nnnnwnwwn"},
        {QLatin1Char('U'), "wwnnnnnnw"}, {QLatin1Char('V'), "nwwnnnnnw"}, {QLatin1Char('W'), "wwwnnnnnn"},
        {QLatin1Char('X'), "nwnnwnnnw"}, {QLatin1Char('Y'), "wwnnwnnnn"}, {QLatin1Char('Z'), "nwwnwnnnn"},
        {QLatin1Char('-'), "nwnnnnwnw"}, {QLatin1Char('.'), "wwnnnnwnn"}, {QLatin1Char(' '), "nwwnnnwnn"},
        {QLatin1Char('*'), "nwnnwnwnn"}, {QLatin1Char('$'), "nwnwnwnnn"}, {QLatin1Char('/'), "nwnwnnnwn"},
        {QLatin1Char('+'), "nwnnnwnwn"}, {QLatin1Char('%'), "nnnwnwnwn"}};
    return t;
}

} // namespace

std::optional<QList<int>> pattern(QChar c)
{
    // Upper case first, so "a" finds the entry of "A": wnnnnwnnw becomes 3 1 1 1 1 3 1 1 3,
    // fifteen units wide.
    const char *p = table().value(c.toUpper(), nullptr);
    if (!p)
        return std::nullopt;
    QList<int> out;
    for (int i = 0; i < 9; ++i)
        out << (p[i] == 'w' ? 3 : 1);
    return out;
}

QList<int> elements(const QString &value)
{
    QList<int> out;
    const QString framed = QLatin1Char('*') + value + QLatin1Char('*');
    for (qsizetype i = 0; i < framed.size(); ++i) {
        const QChar c = framed.at(i);
        // Inside the frame, "*" would read as the end of the code.
        if (c == QLatin1Char('*') && i != 0 && i != framed.size() - 1)
            continue;
        const auto p = pattern(c);
        if (!p)
            continue;
        // Added only once the character is known to print, so one left out brings no second gap.
        // Nine widths and a gap make ten, so the next character starts on a bar again. "12" gives
        // four characters and three gaps, 39 widths; an empty value still gives the two "*", 19
        // widths.
        if (!out.isEmpty())
            out << 1; // the gap between characters
        out << *p;
    }
    return out;
}

} // namespace qp::reports::code39
