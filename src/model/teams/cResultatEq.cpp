#include "model/teams/cResultatEq.h"

#include "model/competition/WorkspaceState.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"

namespace qp::teams
{

void cResultatEq::setEquipeCount(qint32 count)
{
    m_count = count;
    competition::NodeTree &tree = m_parent.state().tree();
    if (!key.isEmpty() && tree.contains(key))
        tree.setText(key, QStringLiteral("Résultats par équipe(%1)").arg(count));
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
