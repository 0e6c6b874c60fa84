#include "model/athletes/cInfoAthlete.h"

#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"

namespace qp::athletes
{

void cInfoAthlete::setAthleteCount(qint32 count)
{
    m_count = count;
    competition::NodeTree &tree = m_parent.state().tree();
    if (tree.contains(key))
        tree.setText(key, QStringLiteral("Athlète (%1)").arg(count));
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
