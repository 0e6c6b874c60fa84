#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace qp::competition
{

// The tree of the open competitions, without widgets: the domain objects add,
// rename and remove their nodes here and the workspace window draws it. The
// nodes keep the order in which they were added, as the tree view did (it is
// not sorted). Keys are unique over the whole tree.
class NodeTree : public QObject
{
    Q_OBJECT
public:
    struct Node {
        QString key;
        QString parent; // empty for a root
        QString text;
        QString image; // image key ("Compet_cross", "Epreuve", ...)
        bool expanded = false;
        QStringList children;
    };

    // Error numbers of the tree view that the callers may meet.
    static constexpr qint32 kKeyNotUnique = 35602;
    static constexpr qint32 kElementNotFound = 35601;

    explicit NodeTree(QObject *parent = nullptr);

    // Adds a node as the last child of `parentKey` (a root when empty).
    // Throws kKeyNotUnique for a key already in the tree and
    // kElementNotFound for an unknown parent; nothing is added then.
    void add(const QString &parentKey, const QString &key, const QString &text, const QString &image = {});
    // Removes the node and every node under it; throws kElementNotFound.
    void remove(const QString &key);
    void clear();

    bool contains(const QString &key) const { return m_nodes.contains(key); }
    // The node of a key; throws kElementNotFound.
    const Node &node(const QString &key) const;
    QString text(const QString &key) const { return node(key).text; }
    QString image(const QString &key) const { return node(key).image; }
    QString parentKey(const QString &key) const { return node(key).parent; }
    QStringList children(const QString &key) const { return node(key).children; }
    QStringList roots() const { return m_roots; }
    int count() const { return static_cast<int>(m_nodes.size()); }
    // Every key, parents before their children, in tree order.
    QStringList keysInOrder() const;
    // The root above a node (the node itself for a root); throws kElementNotFound.
    QString rootOf(const QString &key) const;

    void setText(const QString &key, const QString &text);
    void setImage(const QString &key, const QString &image);
    void setExpanded(const QString &key, bool expanded);

    // The highlighted node (empty: none). Selecting shows the node; it does
    // not run the node's selection handling, which belongs to the workspace.
    QString selected() const { return m_selected; }
    void select(const QString &key);

Q_SIGNALS:
    void nodeAdded(const QString &key);
    // The node and its descendants are gone (they are reported once, by the
    // key of the node removed).
    void nodeRemoved(const QString &key);
    void nodeChanged(const QString &key);
    void cleared();
    void selectionChanged(const QString &key);

private:
    Node &mutableNode(const QString &key);
    void collect(const QString &key, QStringList &out) const;

    QHash<QString, Node> m_nodes;
    QStringList m_roots;
    QString m_selected;
};

} // namespace qp::competition
