#pragma once

// The places of a fixed set of names (a table's fields), for the writers
// that look a row's fields up by name some hundred times a row: an import
// of thousands of lines spent more in the general hash (every letter of the
// name hashed, a probe that compares whole names) than in its own checks.
// Here a name's slot comes from its length and three of its letters, and a
// slot is checked by one comparison. Names are compared as they are (no
// case folding).

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace qp
{

class FieldIndex
{
public:
    // Gives `name` its place; a name given twice keeps its first place. An
    // empty name is no name.
    void insert(const QString &name, qsizetype place)
    {
        if (name.isEmpty() || find(name) >= 0)
            return;
        // At most half the slots taken: a probe ends soon on an empty one.
        if (2 * (m_count + 1) > static_cast<qsizetype>(m_slots.size()))
            grow();
        put(name, place);
    }

    // The place of `name`; -1 when it has none.
    qsizetype find(QStringView name) const
    {
        if (m_slots.empty() || name.isEmpty())
            return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = slotOf(name) & mask;; i = (i + 1) & mask) {
            const std::pair<QString, qsizetype> &slot = m_slots[i];
            if (slot.first.isEmpty())
                return -1;
            if (QStringView(slot.first) == name)
                return slot.second;
        }
    }

    qsizetype size() const { return m_count; }

private:
    static std::size_t slotOf(QStringView name)
    {
        const auto n = static_cast<std::size_t>(name.size());
        return n * 131 + std::size_t(name.front().unicode()) * 31 + std::size_t(name[name.size() / 2].unicode()) * 7 +
               std::size_t(name.back().unicode());
    }

    void put(const QString &name, qsizetype place)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = slotOf(name) & mask;
        while (!m_slots[i].first.isEmpty())
            i = (i + 1) & mask;
        m_slots[i] = {name, place};
        ++m_count;
    }

    void grow()
    {
        std::vector<std::pair<QString, qsizetype>> before;
        before.swap(m_slots);
        m_slots.resize(before.empty() ? 16 : 2 * before.size());
        m_count = 0;
        for (const auto &[name, place] : before)
            if (!name.isEmpty())
                put(name, place);
    }

    std::vector<std::pair<QString, qsizetype>> m_slots;
    qsizetype m_count = 0;
};

} // namespace qp
