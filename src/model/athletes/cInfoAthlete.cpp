#include "model/athletes/cInfoAthlete.h"

#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"

namespace qp::athletes
{

competition::WorkspaceState &cInfoAthlete::counterState() const
{
    return m_parent.state();
}

void cInfoAthlete::Affiche()
{
    m_parent.state().pages().show(competition::Page::Athletes);
}

qint32 cInfoAthlete::GetNbAthlete() const
{
    return m_parent.state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM tAthlete WHERE NoCompetition = ?"), {m_parent.NoCompetition()})
        .toInt();
}

} // namespace qp::athletes
