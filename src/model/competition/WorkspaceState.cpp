/*
 * Answers the domain objects' questions by forwarding them to the services given at construction.
 * An optional callback that is absent gives an empty, default or false answer; the clock has no
 * such fallback and must be set before today is called.
 */
#include "model/competition/WorkspaceState.h"

#include "core/Clock.h"

namespace qp::competition
{

WorkspaceState::WorkspaceState(ModelServices services) : m_services(std::move(services))
{
    // The typing-help pause runs while a page with typing help is shown.
    QObject::connect(&m_pages, &Pages::timersChanged, &m_typingHelp,
                     [this] { m_typingHelp.setPageShown(m_pages.aideSaisie()); });
}

void WorkspaceState::attachSteps(grid::Declaration &declaration, grid::Grille grille)
{
    // gridSteps is read at each check, not captured here, so steps set or cleared after the
    // declaration was attached take effect at once. Capturing this means the state must outlive
    // the declaration's use.
    declaration.cellCheck = [this, grille](grid::RowEdit &row, grid::CellEdit &cell) {
        return gridSteps ? gridSteps->cellCheck(grille, row, cell) : grid::CellVerdict::accept();
    };
    declaration.rowCheck = [this, grille](grid::RowEdit &row) {
        return gridSteps ? gridSteps->rowCheck(grille, row) : grid::RowVerdict::accept();
    };
}

QDate WorkspaceState::today() const
{
    return m_services.clock->today();
}

reference::SeasonCalendar WorkspaceState::calendrierSaison() const
{
    return m_services.calendrierSaison ? m_services.calendrierSaison() : reference::SeasonCalendar{};
}

QList<EkidenLeg> WorkspaceState::ekidenLegs() const
{
    return m_services.ekidenLegs ? m_services.ekidenLegs() : QList<EkidenLeg>{};
}

QString WorkspaceState::nomPoste() const
{
    return m_services.nomPoste ? m_services.nomPoste() : QString();
}

bool WorkspaceState::modeTempsReel() const
{
    return m_services.modeTempsReel && m_services.modeTempsReel();
}

} // namespace qp::competition
