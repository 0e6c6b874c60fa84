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

QString isoText(const QDateTime &dt)
{
    return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(Qt::ISODate);
}

std::optional<QString> dateFromText(const QString &text)
{
    const QString t = text.trimmed();
    for (Qt::DateFormat f : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return t;
    }
    const QDate isoDate = QDate::fromString(t, Qt::ISODate);
    if (isoDate.isValid())
        return t;
    // Dates typed on a French system: day, month, year.
    for (const char *fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
        if (dt.isValid())
            return isoText(dt);
    }
    return std::nullopt;
}

} // namespace

QVariant convertValue(const QVariant &value, FieldType target, bool &ok)
{
    ok = true;
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.typeId();
    const bool isText = id == QMetaType::QString;
    const bool isBlob = id == QMetaType::QByteArray;
    if (isBlob) {
        ok = target == FieldType::Memo || target == FieldType::Text;
        return ok ? QVariant(QString::fromUtf8(value.toByteArray())) : QVariant();
    }
    switch (target) {
    case FieldType::Text:
    case FieldType::Memo: {
        if (id == QMetaType::Double) {
            const double d = value.toDouble();
            if (std::trunc(d) == d && std::fabs(d) < 1e15)
                return QString::number(static_cast<qlonglong>(d));
            return QString::number(d, 'g', 15);
        }
        return value.toString();
    }
    case FieldType::Boolean: {
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return {};
            const auto b = booleanFromText(value.toString());
            if (!b) {
                ok = false;
                return {};
            }
            return *b ? -1 : 0;
        }
        return value.toDouble() != 0.0 ? -1 : 0;
    }
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        double d = 0;
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return {};
            const auto n = toNumber(value.toString());
            if (!n) {
                ok = false;
                return {};
            }
            d = *n;
        } else {
            d = value.toDouble();
        }
        const double r = roundHalfEven(d);
        qint64 min = 0, max = 0;
        integerRange(target, min, max);
        if (r < static_cast<double>(min) || r > static_cast<double>(max)) {
            ok = false;
            return {};
        }
        return static_cast<qlonglong>(r);
    }
    case FieldType::Double: {
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return {};
            const auto n = toNumber(value.toString());
            if (!n) {
                ok = false;
                return {};
            }
            return *n;
        }
        return value.toDouble();
    }
    case FieldType::Date: {
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return {};
            const auto s = dateFromText(value.toString());
            if (!s) {
                ok = false;
                return {};
            }
            return *s;
        }
        // A number is a date serial of the original engine: days since 30/12/1899.
        const double serial = value.toDouble();
        const qint64 ms = std::llround(serial * 86400000.0);
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        return isoText(base.addMSecs(ms));
    }
    }
    ok = false;
    return {};
}

QString needsConversionSql(const QString &c, FieldType target)
{
    switch (target) {
    case FieldType::Text:
    case FieldType::Memo:
        return QStringLiteral("typeof(%1) <> 'text'").arg(c);
    case FieldType::Boolean:
        return QStringLiteral("typeof(%1) <> 'integer' OR %1 NOT IN (0, -1)").arg(c);
    case FieldType::Byte:
        return QStringLiteral("typeof(%1) <> 'integer' OR %1 < 0 OR %1 > 255").arg(c);
    case FieldType::Integer:
        return QStringLiteral("typeof(%1) <> 'integer' OR %1 < -32768 OR %1 > 32767").arg(c);
    case FieldType::Long:
        return QStringLiteral("typeof(%1) <> 'integer' OR %1 < -2147483648 OR %1 > 2147483647").arg(c);
    case FieldType::Double:
        return QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(c);
    case FieldType::Date:
        return QStringLiteral("typeof(%1) <> 'text' OR datetime(%1) IS NULL").arg(c);
    }
    return QStringLiteral("1");
}

} // namespace qp::schema
