#pragma once

#include <QtGlobal>

namespace qp::competition
{

// An object whose tree node shows a count ("Engagement (12)", "Athlète (3)",
// "Résultats individuels(40)"...): writing the count rewrites the node, and
// the object can count itself. The workspace's counter events reach every
// such object through this one interface.
class NodeCounter
{
public:
    virtual ~NodeCounter() = default;
    // Stores the count and rewrites the node text (and the page's count label).
    virtual void setCount(qint32 count) = 0;
    virtual qint32 count() const = 0;
    // The count from the database, as the object's own query gives it.
    virtual qint32 countItself() const = 0;
};

} // namespace qp::competition
