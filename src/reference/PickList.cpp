/*
 * Holds the read-only scans of a pick list, each walking the items from first to last.
 */
#include "reference/PickList.h"

#include <QStringList>
#include <algorithm>

namespace qp::reference
{

QStringList PickList::texts() const
{
    QStringList out;
    for (const PickItem &i : m_items)
        out << i.text;
    return out;
}

QStringList PickList::keys() const
{
    QStringList out;
    for (const PickItem &i : m_items)
        out << i.key;
    return out;
}

int PickList::longueurMax() const
{
    // Counts UTF-16 units, as QString does, and stays 0 for an empty list.
    qsizetype n = 0;
    for (const PickItem &i : m_items)
        n = std::max(n, i.text.size());
    return static_cast<int>(n);
}

std::optional<qsizetype> PickList::indexOfKey(const QString &key) const
{
    // Letter case counts. Items without a key have an empty one, so searching for an empty key
    // finds the first of them.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].key == key)
            return i;
    return std::nullopt;
}

std::optional<qsizetype> PickList::indexOfTag(const QString &tag) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].tag == tag)
            return i;
    return std::nullopt;
}

} // namespace qp::reference
