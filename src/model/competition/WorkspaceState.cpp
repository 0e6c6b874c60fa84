#include "model/competition/WorkspaceState.h"

#include "core/Clock.h"

namespace qp::competition
{

WorkspaceState::WorkspaceState(ModelServices services) : m_services(std::move(services)) {}

QDate WorkspaceState::today() const
{
    return m_services.clock->today();
}

QList<EkidenLeg> WorkspaceState::ekidenLegs() const
{
    return m_services.ekidenLegs ? m_services.ekidenLegs() : QList<EkidenLeg>{};
}

QString WorkspaceState::nomPoste() const
{
    return m_services.nomPoste ? m_services.nomPoste() : QString();
}

} // namespace qp::competition
