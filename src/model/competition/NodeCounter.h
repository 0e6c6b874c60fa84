#pragma once

#include <QString>

namespace qp::competition
{

class WorkspaceState;

// An object whose tree node shows a count ("Engagement (12)", "Athlète (3)",
// "Résultats individuels(40)"...): writing the count rewrites the node (when
// it is in the tree), and the object can count itself. The workspace's
// counter events reach every such object through this one class.
class NodeCounter
{
public:
    virtual ~NodeCounter() = default;

    // Stores the count and rewrites the node text, then lets the object show
    // it elsewhere (countShown).
    void setCount(qint32 count);
    qint32 count() const { return m_count; }
    // The count from the database, as the object's own query gives it.
    virtual qint32 countItself() const = 0;

protected:
    // `label` before the count, `spaced`: a blank before the parenthesis.
    NodeCounter(QString label, bool spaced) : m_label(std::move(label)), m_spaced(spaced) {}
    virtual WorkspaceState &counterState() const = 0;
    // The key of the node that shows the count.
    virtual QString counterNodeKey() const = 0;
    // A page's count label, for the objects that have one.
    virtual void countShown(qint32) {}

private:
    QString m_label;
    bool m_spaced;
    qint32 m_count = 0;
};

} // namespace qp::competition
