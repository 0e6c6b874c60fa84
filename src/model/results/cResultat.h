#pragma once

#include "model/competition/NodeCounter.h"

#include <QString>

namespace qp::races
{
class cCourse;
}

namespace qp::results
{

// The individual results of a race, under the race's results node
// "Résultats individuels(40)".
class cResultat : public competition::NodeCounter
{
public:
    explicit cResultat(races::cCourse &parent) : m_parent(parent) {}

    races::cCourse &Parent() const { return m_parent; }
    // Key of the results node: the race's key ending in 3.
    QString key;

    qint32 AthleteCount() const { return m_count; }
    // Stores the count and rewrites the results node.
    void setAthleteCount(qint32 count);
    // The number of results of the race.
    virtual qint32 GetNbResultat() const;
    // Shows the results page.
    virtual void Affiche();

    void setCount(qint32 count) override { setAthleteCount(count); }
    qint32 count() const override { return m_count; }
    qint32 countItself() const override { return GetNbResultat(); }

private:
    races::cCourse &m_parent;
    qint32 m_count = 0;
};

} // namespace qp::results
