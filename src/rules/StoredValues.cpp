/*
 * Converts database variants to plain C++ values, each reader settling Null itself or through the
 * helper it calls; byte() builds on whole().
 */
#include "rules/StoredValues.h"

#include "core/Runtime.h"
#include "platform/Database.h"

#include <QDateTime>

namespace qp::rules::stored
{

qint32 whole(const QVariant &v)
{
    return v.isNull() ? 0 : CLng(v);
}

std::optional<qint32> wholeOrNull(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return CLng(v);
}

quint8 byte(const QVariant &v)
{
    const qint32 n = whole(v);
    // Tested before the cast, which would wrap silently: 256 would become 0.
    if (n < 0 || n > 255)
        rt::raise(rt::kOverflow);
    return static_cast<quint8>(n);
}

QString text(const QVariant &v)
{
    return nzText(v);
}

bool flag(const QVariant &v)
{
    return Database::fromStored(v);
}

QDate date(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // The first ten characters hold yyyy-MM-dd, so "2024-03-05 14:30:00" parses as 2024-03-05.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace qp::rules::stored
