#pragma once

#include "model/competition/NodeCounter.h"

#include <QString>

namespace qp::competition
{
class cCompetition;
}

namespace qp::athletes
{

// The athletes of a competition, under the node "Athlète (120)".
class cInfoAthlete : public competition::NodeCounter
{
public:
    explicit cInfoAthlete(competition::cCompetition &parent)
        : NodeCounter(QStringLiteral("Athlète"), true), m_parent(parent)
    {
    }

    competition::cCompetition &Parent() const { return m_parent; }
    // Key of the athletes node: the competition's key ending in 0.
    QString key;

    qint32 AthleteCount() const { return count(); }
    // Stores the count and rewrites the athletes node.
    void setAthleteCount(qint32 n) { setCount(n); }
    // The number of athletes of the competition.
    virtual qint32 GetNbAthlete() const;
    // Shows the athlete list page.
    virtual void Affiche();

    qint32 countItself() const override { return GetNbAthlete(); }

protected:
    competition::WorkspaceState &counterState() const override;
    QString counterNodeKey() const override { return key; }

private:
    competition::cCompetition &m_parent;
};

} // namespace qp::athletes
