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
    explicit cInfoAthlete(competition::cCompetition &parent) : m_parent(parent) {}

    competition::cCompetition &Parent() const { return m_parent; }
    // Key of the athletes node: the competition's key ending in 0.
    QString key;

    qint32 AthleteCount() const { return m_count; }
    // Stores the count and rewrites the athletes node.
    void setAthleteCount(qint32 count);
    // The number of athletes of the competition.
    virtual qint32 GetNbAthlete() const;
    // Shows the athlete list page.
    virtual void Affiche();

    void setCount(qint32 count) override { setAthleteCount(count); }
    qint32 count() const override { return m_count; }
    qint32 countItself() const override { return GetNbAthlete(); }

private:
    competition::cCompetition &m_parent;
    qint32 m_count = 0;
};

} // namespace qp::athletes
