#include "model/races/cCourse.h"

#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "model/teams/cResultatEq.h"
#include "platform/Database.h"

namespace qp::races
{

cCourse::cCourse(cCourses &container) : m_container(container) {}

cCourse::~cCourse() = default;

events::cEpreuve &cCourse::epreuve() const
{
    return m_container.Parent();
}

competition::cCompetition &cCourse::competition() const
{
    return epreuve().competition();
}

competition::WorkspaceState &cCourse::state() const
{
    return epreuve().state();
}

results::cResultat &cCourse::resultat()
{
    if (!m_resultat)
        m_resultat = std::make_unique<results::cResultat>(*this);
    return *m_resultat;
}

teams::cResultatEq &cCourse::resultatEq()
{
    if (!m_resultatEq)
        m_resultatEq = std::make_unique<teams::cResultatEq>(*this);
    return *m_resultatEq;
}

void cCourse::AfficheParam()
{
    state().pages().show(competition::Page::Race);
}

void cCourse::Delete()
{
    state().db().exec(QStringLiteral("DELETE FROM tCourse WHERE NoCourse = ?"), {competition::keyNumber(key)});
    m_container.Remove(*this);
}

} // namespace qp::races
