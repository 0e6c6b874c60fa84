#include "core/DatesNaissance.h"

#include "core/Runtime.h"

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
} // namespace

QString ConvertirDateNaissance(const QString &typed, qint32 &anneeSeule, QDate &date, const QDate &today)
{
    const QDate asTyped = parseDate(typed, today);
    if (asTyped.isValid()) {
        anneeSeule = 0;
        date = asTyped;
        return typed;
    }
    if (typed.size() >= 6 && typed.size() <= 8) {
        // ddmmyy or ddmmyyyy
        const QDate joined = parseDate(typed.left(2) + u'/' + typed.mid(2, 2) + u'/' + typed.mid(4), today);
        if (joined.isValid()) {
            anneeSeule = 0;
            date = joined;
            return formatDate(joined);
        }
    }
    // A year alone: digits only (a sign, a decimal point or an exponent make
    // no year).
    if (!allDigits(typed))
        return QString("");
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
        return QString(""); // year 0
    anneeSeule = 1;
    date = first;
    return QString::number(year);
}

bool IsDateNaissanceValide(const QVariant &value, qint32 &anneeSeule, const QDate &today)
{
    try {
        // A date value reads as the workstation writes a date, not in the
        // ISO form of its default text.
        QString text;
        if (value.typeId() == QMetaType::QDate)
            text = formatDate(value.toDate());
        else if (value.typeId() == QMetaType::QDateTime)
            text = formatDate(value.toDateTime().date());
        else
            text = nzText(value);
        QDate date;
        return !ConvertirDateNaissance(text, anneeSeule, date, today).isEmpty();
    } catch (...) {
        return false;
    }
}

} // namespace qp
