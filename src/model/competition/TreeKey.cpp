/*
 * Builds and takes apart the tree's keys as plain text, without consulting the tree or its
 * objects. A change of type swaps exactly one final character, so each node type must stay a
 * single digit.
 */
#include "model/competition/TreeKey.h"

#include "core/Runtime.h"

#include <QStringList>

namespace qp::competition
{

namespace
{
QChar digit(NodeType type)
{
    return QChar(QLatin1Char('0' + static_cast<int>(type)));
}
} // namespace

QString objectKey(qint64 number, NodeType type, const QString &parentKey)
{
    QString key = QString::number(number) + QLatin1Char('_');
    // The parent's last underscore is kept as separator: 40 under 12_1 becomes 40_12_, then takes
    // its digit.
    if (!parentKey.isEmpty())
        key += parentKey.chopped(1);
    return key + digit(type);
}

QString nodeKey(const QString &key, NodeType type)
{
    return key.isEmpty() ? QString() : key.chopped(1) + digit(type);
}

std::optional<NodeType> nodeType(const QString &key)
{
    if (key.isEmpty())
        return std::nullopt;
    const QChar last = key.back();
    if (last < QLatin1Char('0') || last > QLatin1Char('8'))
        return std::nullopt;
    return static_cast<NodeType>(last.unicode() - '0');
}

bool isNodeType(const QString &key, NodeType type)
{
    return nodeType(key) == type;
}

qint32 keyNumber(const QString &key)
{
    return toLong(val(key)).value_or(0);
}

QString parentObjectKey(const QString &key, NodeType parentType)
{
    const qsizetype cut = key.indexOf(QLatin1Char('_'));
    if (cut < 0 || key.indexOf(QLatin1Char('_'), cut + 1) < 0)
        return {};
    return nodeKey(key.mid(cut + 1), parentType);
}

QString competitionKeyOf(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char('_'));
    if (parts.size() < 2)
        return {};
    // 301_40_12_6 splits into 301, 40, 12 and 6; the part before the last, 12, gives 12_1.
    return parts.at(parts.size() - 2) + QStringLiteral("_1");
}

} // namespace qp::competition
