#pragma once

#include "grid/Declaration.h"
#include "model/competition/NodeCounter.h"
#include "model/competition/TypeGestion.h"

#include <QList>
#include <QString>
#include <memory>

namespace qp::competition
{
class cCompetition;
}
namespace qp::grid
{
class GridModel;
}

namespace qp::teams
{

// The teams of a competition, under the node "Equipe (5)", and their page:
// the grid of the teams (edited in place), "Nouvelle équipe", the deletion
// and the club-number box that fills a team from a club. The individual and
// Ekiden variants differ by the management type.
class cEquipe : public competition::NodeCounter
{
public:
    explicit cEquipe(competition::cCompetition &parent);
    ~cEquipe() override;

    virtual TypeGestion typeGestion() const = 0;

    competition::cCompetition &Parent() const { return m_parent; }
    // Key of the teams node: the competition's key ending in 8.
    QString key;

    // Sort of the grid, kept while the competition is open.
    const grid::Sort &tri() const { return m_tri; }
    void setTri(grid::Sort tri) { m_tri = std::move(tri); }

    qint32 EquipeCount() const { return count(); }
    // Stores the count and rewrites the teams node.
    void setEquipeCount(qint32 n) { setCount(n); }
    // The number of teams of the competition.
    qint32 GetNbEquipeEngage() const;
    // Shows the teams page.
    virtual void Affiche();
    // Rebuilds the grid; the team `selected` (not 0) becomes current.
    void Refresh(qint32 selected);
    // "Nouvelle équipe": an empty team written at once and made current on
    // its first column.
    void Add();
    // The athletes of the teams of these grid rows: the entries, or the
    // relay legs of an Ekiden team.
    qint32 GetNbAthlete(const QList<int> &rows) const;
    // Deletes the teams of these grid rows in one transaction; their entries
    // stay, without team. The grid is read again on its first team.
    void Delete(const QList<int> &rows);
    // The club-number box: the current team takes the club's (or its master
    // club's) name, league, number and department; an empty number or one
    // of no club fills nothing. False when there is no current team; the
    // row is written when it is left.
    bool AffecteClub(const QString &noClub);
    // A team picked by name (and index when it is a number) in the typing
    // help of the grid: the current row takes that team's name, index,
    // league, department, club and challenge class. False when there is no
    // such team or no current row; the row is written when it is left.
    bool AffecteEquipe(const QString &nom, const QString &indice);
    // The grid rows the user picked: the selected ones, else the current one.
    QList<int> lignesChoisies() const;

    grid::GridModel &liste();

    qint32 countItself() const override { return GetNbEquipeEngage(); }

protected:
    competition::WorkspaceState &counterState() const override;
    QString counterNodeKey() const override { return key; }

private:
    grid::Sort m_tri{QStringLiteral("nomequipe"), false};
    int currentRow() const;

    competition::cCompetition &m_parent;
    std::unique_ptr<grid::GridModel> m_liste;
};

// The teams of a cross-country or road-race competition.
class cEquipeInd : public cEquipe
{
public:
    using cEquipe::cEquipe;
    TypeGestion typeGestion() const override { return TypeGestion::Individuel; }
};

} // namespace qp::teams
