#pragma once

#include "model/competition/NodeCounter.h"
#include "model/competition/TypeGestion.h"

#include <QString>

namespace qp::competition
{
class cCompetition;
}

namespace qp::teams
{

// The teams of a competition, under the node "Equipe (5)": the interface of
// the individual and Ekiden variants, which the competition chooses by the
// management type.
class cEquipe : public competition::NodeCounter
{
public:
    explicit cEquipe(competition::cCompetition &parent) : NodeCounter(QStringLiteral("Equipe"), true), m_parent(parent)
    {
    }

    virtual TypeGestion typeGestion() const = 0;

    competition::cCompetition &Parent() const { return m_parent; }
    // Key of the teams node: the competition's key ending in 8.
    QString key;

    qint32 EquipeCount() const { return count(); }
    // Stores the count and rewrites the teams node.
    void setEquipeCount(qint32 n) { setCount(n); }
    // The number of teams of the competition.
    qint32 GetNbEquipeEngage() const;
    // Shows the teams page.
    virtual void Affiche();

    qint32 countItself() const override { return GetNbEquipeEngage(); }

protected:
    competition::WorkspaceState &counterState() const override;
    QString counterNodeKey() const override { return key; }

private:
    competition::cCompetition &m_parent;
};

// The teams of a cross-country or road-race competition.
class cEquipeInd : public cEquipe
{
public:
    using cEquipe::cEquipe;
    TypeGestion typeGestion() const override { return TypeGestion::Individuel; }
};

} // namespace qp::teams
