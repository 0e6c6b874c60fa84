#include "core/DatesNaissance.h"

#include "core/Runtime.h"

#include <QRegularExpression>

namespace qp
{

namespace
{
bool allDigits(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
// A date typed with its year, as the regional settings read one: day first
// (jj/mm/aaaa or jj/mm/aa, with "/", "-" or "." between the parts) or year
// first (aaaa-mm-jj). A date without its year would take the year of the day
// it is typed.
QDate dateAvecAnnee(const QString &t, const QDate &today)
{
    static const QRegularExpression jourDabord(QStringLiteral(R"(^\s*\d{1,2}([/.-])\d{1,2}\1(\d{2}|\d{4})\s*$)"));
    static const QRegularExpression anneeDabord(QStringLiteral(R"(^\s*(\d{4})([/.-])(\d{1,2})\2(\d{1,2})\s*$)"));
    // The form the program writes (jj/mm/aaaa) is told without the
    // expression: an import reads thousands of them.
    const auto chiffre = [&t](qsizetype i) { return t[i] >= u'0' && t[i] <= u'9'; };
    const bool ecrite = t.size() == 10 && t[2] == u'/' && t[5] == u'/' && chiffre(0) && chiffre(1) && chiffre(3) &&
                        chiffre(4) && chiffre(6) && chiffre(7) && chiffre(8) && chiffre(9);
    if (ecrite || jourDabord.match(t).hasMatch())
        return parseDate(t, today);
    const QRegularExpressionMatch m = anneeDabord.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return {};
}
} // namespace

std::optional<DateNaissance> ConvertirDateNaissance(const QString &typed, const QDate &today)
{
    const QDate asTyped = dateAvecAnnee(typed, today);
    if (asTyped.isValid())
        return DateNaissance{typed, false, asTyped};
    if (typed.size() >= 6 && typed.size() <= 8) {
        // ddmmyy or ddmmyyyy
        const QDate joined = parseDate(typed.left(2) + u'/' + typed.mid(2, 2) + u'/' + typed.mid(4), today);
        if (joined.isValid())
            return DateNaissance{formatDate(joined), false, joined};
    }
    // A year alone: digits only (a sign, a decimal point or an exponent make
    // no year).
    if (!allDigits(typed))
        return std::nullopt;
    int year = 0;
    if (typed.size() == 2) {
        const int yy = typed.toInt();
        year = yy <= 15 ? 2000 + yy : 1900 + yy;
    } else if (typed.size() > 4) {
        year = typed.left(4).toInt();
    } else {
        year = typed.toInt();
    }
    const QDate first(year, 1, 1);
    if (!first.isValid())
        return std::nullopt; // year 0
    return DateNaissance{QString::number(year), true, first};
}

std::optional<DateNaissance> IsDateNaissanceValide(const QVariant &value, const QDate &today)
{
    // A date value reads as the workstation writes a date, not in the ISO
    // form of its default text.
    QString text;
    if (value.typeId() == QMetaType::QDate)
        text = formatDate(value.toDate());
    else if (value.typeId() == QMetaType::QDateTime)
        text = formatDate(value.toDateTime().date());
    else
        text = nzText(value);
    return ConvertirDateNaissance(text, today);
}

} // namespace qp
