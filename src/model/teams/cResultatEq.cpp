#include "model/teams/cResultatEq.h"

#include "model/competition/WorkspaceState.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"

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
    return m_parent.state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM tResultatEquipe WHERE NoCourse = ? AND NoFiltre IS NULL"),
                {m_parent.NoCourse()})
        .toInt();
}

} // namespace qp::teams
