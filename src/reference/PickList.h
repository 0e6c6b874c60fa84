#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qp::reference
{

// The plain form of a pick list that the list fillers write and the windows
// render: a list view (items with key, text, tag, icon, check box), a combo
// or list box (texts with an optional integer item data), or a dictionary
// (unique keys with a text item). Domain code fills it; a window shows it.
enum class PickListKind { ListView, Combo, Dictionary };

struct PickItem {
    QString key;                 // list view / dictionary key (empty: none)
    QString text;                // shown text; the item of a dictionary entry
    QString tag;                 // list view tag
    QString icon;                // small-icon image key of a list view item
    std::optional<int> itemData; // combo or list box item data
    bool checked = false;        // list view check box
    bool ghosted = false;        // list view item greyed out
};

class PickList
{
public:
    explicit PickList(PickListKind kind = PickListKind::Combo) : m_kind(kind) {}

    PickListKind kind() const { return m_kind; }
    bool isListView() const { return m_kind == PickListKind::ListView; }
    bool isDictionary() const { return m_kind == PickListKind::Dictionary; }

    void clear()
    {
        m_items.clear();
        selected = -1;
    }
    PickItem &add(PickItem item)
    {
        m_items.append(std::move(item));
        return m_items.last();
    }
    PickItem &addText(const QString &text, std::optional<int> itemData = std::nullopt)
    {
        PickItem item;
        item.text = text;
        item.itemData = itemData;
        return add(std::move(item));
    }

    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    PickItem &operator[](qsizetype i) { return m_items[i]; }
    const PickItem &operator[](qsizetype i) const { return m_items[i]; }
    const QList<PickItem> &items() const { return m_items; }
    QList<PickItem> &items() { return m_items; }
    QStringList texts() const;
    QStringList keys() const;
    // Length of the longest text, for the width of the box that shows the list.
    int longueurMax() const;

    // Index of the first item with that key / tag (exact); nothing when none.
    std::optional<qsizetype> indexOfKey(const QString &key) const;
    std::optional<qsizetype> indexOfTag(const QString &tag) const;
    bool containsKey(const QString &key) const { return indexOfKey(key).has_value(); }

    // Selected entry of a combo box, -1 for none.
    qsizetype selected = -1;

private:
    PickListKind m_kind;
    QList<PickItem> m_items;
};

} // namespace qp::reference
