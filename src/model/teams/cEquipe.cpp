#include "model/teams/cEquipe.h"

#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"

namespace qp::teams
{

competition::WorkspaceState &cEquipe::counterState() const
{
    return m_parent.state();
}

void cEquipe::Affiche()
{
    m_parent.state().pages().show(competition::Page::Teams);
}

qint32 cEquipe::GetNbEquipeEngage() const
{
    return m_parent.state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM tEquipe WHERE NoCompetition = ?"), {m_parent.NoCompetition()})
        .toInt();
}

} // namespace qp::teams
