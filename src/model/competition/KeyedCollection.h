#pragma once

#include "core/Runtime.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace qp::competition
{

// Error raised when an object is added under a key already used.
inline constexpr qint32 kKeyAlreadyUsed = 457;

// An ordered collection of owned objects, each under its tree key, as the
// collections of the competition model keep their items: position 1 is the
// first one added; an unknown key or a position out of range is an error.
template <typename T> class KeyedCollection
{
public:
    // Adds at the end; throws kKeyAlreadyUsed (nothing added) for a key in use.
    T &add(const QString &key, std::unique_ptr<T> item)
    {
        if (!key.isEmpty() && m_index.contains(key))
            throw Error(kKeyAlreadyUsed, QStringLiteral("Cette clé est déjà associée à un élément de cette collection"),
                        rt::kSource);
        T &ref = *item;
        m_items.push_back({key, std::move(item)});
        if (!key.isEmpty())
            m_index.insert(key, &ref);
        return ref;
    }

    // Takes the object out; throws for an unknown key.
    std::unique_ptr<T> take(const QString &key)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (!key.isEmpty() && it->key == key) {
                std::unique_ptr<T> out = std::move(it->item);
                m_items.erase(it);
                m_index.remove(key);
                return out;
            }
        }
        rt::raise(rt::kInvalidCall);
    }

    T *find(const QString &key) const { return m_index.value(key, nullptr); }
    bool contains(const QString &key) const { return m_index.contains(key); }
    // By key; throws for an unknown key.
    T &item(const QString &key) const
    {
        T *t = find(key);
        if (!t)
            rt::raise(rt::kInvalidCall);
        return *t;
    }
    // By 1-based position; throws when out of range.
    T &item(int position) const
    {
        if (position < 1 || position > count())
            rt::raise(rt::kSubscript);
        return *m_items[static_cast<size_t>(position - 1)].item;
    }
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // The objects in collection order.
    std::vector<T *> items() const
    {
        std::vector<T *> out;
        out.reserve(m_items.size());
        for (const Slot &s : m_items)
            out.push_back(s.item.get());
        return out;
    }

private:
    struct Slot {
        QString key;
        std::unique_ptr<T> item;
    };
    std::vector<Slot> m_items;
    QHash<QString, T *> m_index;
};

} // namespace qp::competition
