#include "database/ValueConversion.h"

#include "core/Runtime.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace qp::schema
{

namespace
{

bool integerRange(FieldType t, qint64 &min, qint64 &max)
{
    switch (t) {
    case FieldType::Byte:
        min = 0;
        max = 255;
        return true;
    case FieldType::Integer:
        min = std::numeric_limits<qint16>::min();
        max = std::numeric_limits<qint16>::max();
        return true;
    case FieldType::Long:
        min = std::numeric_limits<qint32>::min();
        max = std::numeric_limits<qint32>::max();
        return true;
    default:
        return false;
    }
}

std::optional<bool> booleanFromText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("vrai") || t == QLatin1String("oui") ||
        t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("faux") || t == QLatin1String("non") ||
        t == QLatin1String("no"))
        return false;
    if (const auto d = toNumber(t))
        return *d != 0.0;
    return std::nullopt;
}

// A whole number typed or read: blanks around it, a minus sign maybe, then
// ASCII digits alone. The numeric test took "1e3" as 1000 and "12.5" as 12,
// storing what nobody typed. Nothing beyond 64 bits (the caller checks the
// field's range).
std::optional<qint64> wholeFromText(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    const bool negative = t.startsWith(u'-');
    const QStringView digits = negative ? t.mid(1) : t;
    if (digits.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return negative ? -n : n;
}

QString isoText(const QDateTime &dt)
{
    return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(Qt::ISODate);
}

std::optional<QString> dateFromText(const QString &text)
{
    const QString t = text.trimmed();
    // A date alone first: a date and time is read in local time, which
    // looks the time zone up on each call (an import converts thousands).
    const QDate isoDate = parseIsoDate(t);
    if (isoDate.isValid())
        return t;
    for (Qt::DateFormat f : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return t;
    }
    // Dates typed on a French system: day, month, year (a year is needed
    // here: no clock decides it), then maybe a clock time.
    const QDate noYear;
    if (const QDate d = parseDate(t, noYear); d.isValid())
        return d.toString(Qt::ISODate);
    // A clock time alone is the engine's time of day: on its zero date.
    const QDate zeroDate(1899, 12, 30);
    if (const QTime h = parseTime(t); h.isValid())
        return QDateTime(zeroDate, h).toString(Qt::ISODate);
    if (const qsizetype space = t.indexOf(u' '); space > 0) {
        const QDate d = parseDate(t.left(space), noYear);
        const QTime h = parseTime(t.mid(space + 1));
        if (d.isValid() && h.isValid())
            return isoText(QDateTime(d, h));
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariant> convertValue(const QVariant &value, FieldType target)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.typeId();
    // A text into a text field, the most common case: as it is.
    if (id == QMetaType::QString && isTextType(target))
        return value;
    if (id == QMetaType::QByteArray) {
        if (!isTextType(target))
            return std::nullopt;
        return QVariant(QString::fromUtf8(value.toByteArray()));
    }
    if (isTextType(target)) {
        if (id == QMetaType::Double) {
            const double d = value.toDouble();
            if (std::trunc(d) == d && std::fabs(d) < 1e15)
                return QVariant(QString::number(static_cast<qlonglong>(d)));
            return QVariant(QString::number(d, 'g', 15));
        }
        return QVariant(value.toString());
    }
    // Into any other type a blank text is Null; another text must read as the type.
    const bool isText = id == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    if (isText && text.trimmed().isEmpty())
        return QVariant();
    switch (target) {
    case FieldType::Boolean: {
        const std::optional<bool> b = isText ? booleanFromText(text) : std::optional(value.toDouble() != 0.0);
        if (!b)
            return std::nullopt;
        return QVariant(*b ? -1 : 0);
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        qint64 min = 0, max = 0;
        integerRange(target, min, max);
        if (isText) {
            const std::optional<qint64> n = wholeFromText(text);
            if (!n || *n < min || *n > max)
                return std::nullopt;
            return QVariant(static_cast<qlonglong>(*n));
        }
        const double r = roundHalfEven(value.toDouble());
        if (r < static_cast<double>(min) || r > static_cast<double>(max))
            return std::nullopt;
        return QVariant(static_cast<qlonglong>(r));
    }
    case FieldType::Double: {
        const std::optional<double> d = isText ? toNumber(text) : std::optional(value.toDouble());
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case FieldType::Date: {
        if (isText) {
            const auto s = dateFromText(text);
            if (!s)
                return std::nullopt;
            return QVariant(*s);
        }
        if (id == QMetaType::QDate) {
            if (!value.toDate().isValid())
                return std::nullopt;
            return QVariant(value.toDate().toString(Qt::ISODate));
        }
        if (id == QMetaType::QTime) {
            if (!value.toTime().isValid())
                return std::nullopt;
            return QVariant(QDateTime(QDate(1899, 12, 30), value.toTime()).toString(Qt::ISODate));
        }
        if (id == QMetaType::QDateTime) {
            if (!value.toDateTime().isValid())
                return std::nullopt;
            return QVariant(isoText(value.toDateTime()));
        }
        // A number is a date serial of the original engine: days since 30/12/1899.
        const double serial = value.toDouble();
        const qint64 ms = std::llround(serial * 86400000.0);
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        return QVariant(isoText(base.addMSecs(ms)));
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return std::nullopt;
}

QString needsConversionSql(const QString &c, FieldType target)
{
    qint64 min = 0, max = 0;
    if (integerRange(target, min, max))
        return QStringLiteral("typeof(%1) <> 'integer' OR %1 < %2 OR %1 > %3").arg(c).arg(min).arg(max);
    switch (target) {
    case FieldType::Text:
    case FieldType::Memo:
        return QStringLiteral("typeof(%1) <> 'text'").arg(c);
    case FieldType::Boolean:
        return QStringLiteral("typeof(%1) <> 'integer' OR %1 NOT IN (0, -1)").arg(c);
    case FieldType::Double:
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(c);
    case FieldType::Date:
        return QStringLiteral("typeof(%1) <> 'text' OR datetime(%1) IS NULL").arg(c);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        break;
    }
    return QStringLiteral("1");
}

} // namespace qp::schema
