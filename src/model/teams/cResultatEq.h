#pragma once

#include "model/competition/NodeCounter.h"
#include "rules/ResultatsEquipe.h"

#include <QString>

namespace qp::races
{
class cCourse;
}

namespace qp::teams
{

// The team results of a race, under the race's node "Résultats par
// équipe(8)" (cross and road races; Ekiden legs have no such node).
class cResultatEq : public competition::NodeCounter
{
public:
    explicit cResultatEq(races::cCourse &parent)
        : NodeCounter(QStringLiteral("Résultats par équipe"), false), m_parent(parent)
    {
    }

    races::cCourse &Parent() const { return m_parent; }
    // Key of the team-results node: the race's key ending in 7.
    QString key;

    // What its page shows, kept for the prints of the ranking.
    rules::VueResultatsEquipe vue;

    qint32 EquipeCount() const { return count(); }
    // Stores the count and rewrites the node when the race has one.
    void setEquipeCount(qint32 n) { setCount(n); }
    // The number of unfiltered team results of the race.
    virtual qint32 GetNbEquipe() const;
    // Shows the team results page.
    virtual void Affiche();

    qint32 countItself() const override { return GetNbEquipe(); }

protected:
    competition::WorkspaceState &counterState() const override;
    QString counterNodeKey() const override { return key; }

private:
    races::cCourse &m_parent;
};

} // namespace qp::teams
