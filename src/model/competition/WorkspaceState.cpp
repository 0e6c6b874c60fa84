#include "model/competition/WorkspaceState.h"

namespace qp::competition
{

WorkspaceState::WorkspaceState(ModelServices services) : m_services(std::move(services)) {}

QDate WorkspaceState::today() const
{
    return m_services.now().date();
}

QList<EkidenLeg> WorkspaceState::ekidenLegs() const
{
    return m_services.ekidenLegs ? m_services.ekidenLegs() : QList<EkidenLeg>{};
}

} // namespace qp::competition
