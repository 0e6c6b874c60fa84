#include "reference/PickList.h"

#include <QStringList>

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

qsizetype PickList::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].key == key)
            return i;
    return -1;
}

qsizetype PickList::indexOfTag(const QString &tag) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].tag == tag)
            return i;
    return -1;
}

} // namespace qp::reference
