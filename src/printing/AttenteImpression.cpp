/*
 * Ties the busy display of a long step to an object's lifetime: construction sets it up,
 * destruction takes it down, and avancer in between reports progress and whether to go on.
 */
#include "printing/AttenteImpression.h"

#include "core/StatusMessage.h"
#include "platform/Interaction.h"

namespace qp::printing
{

AttenteImpression::AttenteImpression(Interaction &ui, const QString &message) : m_ui(ui)
{
    m_ui.resetEscape();
    m_ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(m_ui, message, true);
    m_ui.showProgress(100);
}

AttenteImpression::~AttenteImpression()
{
    m_ui.hideProgress();
    AfficheMessageStatut(m_ui, QString(), false);
    m_ui.setPointer(Pointer::Default);
}

bool AttenteImpression::avancer(qsizetype fait, qsizetype total)
{
    // An empty total counts as finished; 3 of 8 gives 37, the division truncating.
    const int pourcent = total > 0 ? int(fait * 100 / total) : 100;
    if (pourcent != m_pourcent) {
        m_pourcent = pourcent;
        m_ui.setProgress(pourcent);
    }
    m_ui.processEvents();
    return !m_ui.escapePressed();
}

QString AttenteImpression::interrompue()
{
    return QStringLiteral("Impression interrompue.");
}

} // namespace qp::printing
