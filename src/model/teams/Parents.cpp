/*
 * Builds the team and athlete nodes of a competition and the results nodes of a race, and creates
 * a race's team results on demand. Adding a race runs in a fixed order: keys on its results
 * objects, the race into the collection, its nodes into the tree, then the counts. That path
 * touches the team results only when the state is individual.
 */
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "model/teams/cEquipe.h"
#include "model/teams/cResultatEq.h"

// What the objects above need of the objects of this folder: they stand
// below it in the model's order and see only their declarations.

namespace qp::competition
{

void cCompetitions::AddNodesEquipeAthlete(cCompetition &c)
{
    NodeTree &tree = m_state.tree();
    teams::cEquipe &equipe = c.equipe();
    tree.add(c.key(), equipe.key, {}, QStringLiteral("Equipe"));
    equipe.setEquipeCount(equipe.GetNbEquipeEngage());
    athletes::cInfoAthlete &athletes = c.infoAthlete();
    tree.add(c.key(), athletes.key, {}, QStringLiteral("Athlete"));
    athletes.setAthleteCount(athletes.GetNbAthlete());
}

} // namespace qp::competition

namespace qp::races
{

using competition::NodeType;

teams::cResultatEq &cCourse::resultatEq()
{
    // Any call creates the object if there is none yet, even one that only sets its key; the
    // isIndividuel() tests below keep insertion from doing so for other competitions.
    if (!m_resultatEq)
        m_resultatEq = competition::posseder(std::make_unique<teams::cResultatEq>(*this));
    return *m_resultatEq;
}

cCourse &cCourses::insert(std::unique_ptr<cCourse> c)
{
    c->resultat().key = competition::nodeKey(c->key, NodeType::IndividualResults);
    if (state().isIndividuel())
        c->resultatEq().key = competition::nodeKey(c->key, NodeType::RaceTeamResults);
    // Copied before the move, since c must not be read once handed over; the steps after it go
    // through added.
    const QString key = c->key;
    cCourse &added = m_items.add(key, std::move(c));
    AddNodeCourse(added);
    added.resultat().setAthleteCount(added.resultat().GetNbResultat());
    if (state().isIndividuel())
        added.resultatEq().setEquipeCount(added.resultatEq().GetNbEquipe());
    return added;
}

void cCourses::AddNodeCourse(cCourse &c)
{
    competition::NodeTree &tree = state().tree();
    // The race node goes in before its results nodes, which name its key as their parent.
    tree.add(m_parent.key, c.key, {}, {});
    UpdateTxtNode(c.key);
    UpdateImgNode(c.key);
    tree.add(c.key, c.resultat().key, {}, QStringLiteral("ResultatInd"));
    if (state().isIndividuel())
        tree.add(c.key, c.resultatEq().key, {}, QStringLiteral("ResultatEq"));
}

} // namespace qp::races
