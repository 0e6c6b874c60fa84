/*
 * Stores a count, rewrites the object's tree node as its label and the count in parentheses, and
 * calls countShown even when there is no such node.
 */
#include "model/competition/NodeCounter.h"

#include "model/competition/WorkspaceState.h"

namespace qp::competition
{

void NodeCounter::setCount(qint32 count)
{
    m_count = count;
    NodeTree &tree = counterState().tree();
    const QString key = counterNodeKey();
    if (!key.isEmpty() && tree.contains(key))
        tree.setText(key, m_label + (m_spaced ? QStringLiteral(" (") : QStringLiteral("(")) + QString::number(count) +
                              QLatin1Char(')'));
    countShown(count);
}

} // namespace qp::competition
