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
    explicit cResultat(races::cCourse &parent)
        : NodeCounter(QStringLiteral("Résultats individuels"), false), m_parent(parent)
    {
    }

    races::cCourse &Parent() const { return m_parent; }
    // Key of the results node: the race's key ending in 3.
    QString key;

    qint32 AthleteCount() const { return count(); }
    // Stores the count and rewrites the results node.
    void setAthleteCount(qint32 n) { setCount(n); }
    // The number of results of the race.
    virtual qint32 GetNbResultat() const;
    // Shows the results page.
    virtual void Affiche();

    qint32 countItself() const override { return GetNbResultat(); }

protected:
    competition::WorkspaceState &counterState() const override;
    QString counterNodeKey() const override { return key; }

private:
    races::cCourse &m_parent;
};

} // namespace qp::results
