/*
 * Shows a race's team results page and counts its teams, both through the parent race's state.
 */
#include "model/teams/cResultatEq.h"

#include "model/competition/WorkspaceState.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"
#include "rules/ReglesEquipe.h"
#include "rules/ResultatsEquipe.h"

namespace qp::teams
{

competition::WorkspaceState &cResultatEq::counterState() const
{
    return m_parent.state();
}

void cResultatEq::Affiche()
{
    m_parent.state().pages().show(competition::Page::TeamResults);
}

qint32 cResultatEq::GetNbEquipe() const
{
    Database &db = m_parent.state().db();
    // The rules are asked for again at each count; nothing is kept here between calls.
    return rules::GetNbEquipe(db, rules::LireReglesEquipe(db, m_parent.NoCourse(), false));
}

} // namespace qp::teams
