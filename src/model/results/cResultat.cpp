#include "model/results/cResultat.h"

#include "model/competition/WorkspaceState.h"
#include "model/races/cCourse.h"
#include "platform/Database.h"

namespace qp::results
{

competition::WorkspaceState &cResultat::counterState() const
{
    return m_parent.state();
}

void cResultat::Affiche()
{
    m_parent.state().pages().show(competition::Page::IndividualResults);
}

qint32 cResultat::GetNbResultat() const
{
    return m_parent.state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM tResultat WHERE NoCourse = ?"), {m_parent.NoCourse()})
        .toInt();
}

} // namespace qp::results
