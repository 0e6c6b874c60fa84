/*
 * Keeps the tree as one flat hash of nodes by key, where parents and children refer to each other
 * by key and the roots are listed apart. Adding and removing update both directions of these
 * links, so the walks from the roots reach the nodes in the order they were added. Signals go out
 * once the data has changed, and the setters stay silent when the value is the same.
 */
#include "model/competition/NodeTree.h"

#include "platform/Error.h"

namespace qp::competition
{

namespace
{
const QString kSource = QStringLiteral("tvwCompet");

Error notUnique()
{
    return Error(NodeTree::kKeyNotUnique, QStringLiteral("La clé n'est pas unique dans la collection."), kSource);
}

Error notFound()
{
    return Error(NodeTree::kElementNotFound, QStringLiteral("Élément introuvable."), kSource);
}
} // namespace

NodeTree::NodeTree(QObject *parent) : QObject(parent) {}

void NodeTree::add(const QString &parentKey, const QString &key, const QString &text, const QString &image)
{
    if (key.isEmpty() || m_nodes.contains(key))
        throw notUnique();
    if (!parentKey.isEmpty() && !m_nodes.contains(parentKey))
        throw notFound();
    Node n{key, parentKey, text, image, false, {}};
    m_nodes.insert(key, n);
    if (parentKey.isEmpty())
        m_roots << key;
    else
        m_nodes[parentKey].children << key;
    Q_EMIT nodeAdded(key);
}

// Walks depth first and appends the key before its children's, which gives the parents-first order
// of keysInOrder.
void NodeTree::collect(const QString &key, QStringList &out) const
{
    out << key;
    for (const QString &child : m_nodes.value(key).children)
        collect(child, out);
}

void NodeTree::remove(const QString &key)
{
    if (!m_nodes.contains(key))
        throw notFound();
    // The subtree's keys are gathered before anything is erased, because collect follows the child
    // links held in the nodes themselves.
    QStringList gone;
    collect(key, gone);
    const QString parent = m_nodes.value(key).parent;
    if (parent.isEmpty())
        m_roots.removeOne(key);
    else
        m_nodes[parent].children.removeOne(key);
    for (const QString &k : gone)
        m_nodes.remove(k);
    const bool selectionGone = gone.contains(m_selected);
    // The selection is emptied before the signals, so a slot on nodeRemoved does not read a key
    // that is gone.
    if (selectionGone)
        m_selected.clear();
    Q_EMIT nodeRemoved(key);
    if (selectionGone)
        Q_EMIT selectionChanged(m_selected);
}

void NodeTree::clear()
{
    m_nodes.clear();
    m_roots.clear();
    m_selected.clear();
    // Only cleared is emitted here: a listener that follows the selection must take it as a
    // deselection too.
    Q_EMIT cleared();
}

const NodeTree::Node &NodeTree::node(const QString &key) const
{
    const auto it = m_nodes.constFind(key);
    if (it == m_nodes.cend())
        throw notFound();
    return *it;
}

NodeTree::Node &NodeTree::mutableNode(const QString &key)
{
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        throw notFound();
    return *it;
}

QStringList NodeTree::keysInOrder() const
{
    QStringList out;
    for (const QString &r : m_roots)
        collect(r, out);
    return out;
}

QString NodeTree::rootOf(const QString &key) const
{
    QString k = key;
    // An unknown key throws at the first test, and the climb stops at the node without a parent.
    while (!node(k).parent.isEmpty())
        k = node(k).parent;
    return k;
}

void NodeTree::setText(const QString &key, const QString &text)
{
    Node &n = mutableNode(key);
    if (n.text == text)
        return;
    n.text = text;
    Q_EMIT nodeChanged(key);
}

void NodeTree::setImage(const QString &key, const QString &image)
{
    Node &n = mutableNode(key);
    if (n.image == image)
        return;
    n.image = image;
    Q_EMIT nodeChanged(key);
}

void NodeTree::setExpanded(const QString &key, bool expanded)
{
    Node &n = mutableNode(key);
    if (n.expanded == expanded)
        return;
    n.expanded = expanded;
    Q_EMIT nodeChanged(key);
}

void NodeTree::select(const QString &key)
{
    // An empty key is accepted and removes the selection.
    if (!key.isEmpty() && !m_nodes.contains(key))
        throw notFound();
    if (m_selected == key)
        return;
    m_selected = key;
    Q_EMIT selectionChanged(key);
}

} // namespace qp::competition
