/*
 * Drives the operation pane: a non-empty text leaves the pointer alone, and `attendre` has no
 * effect on an empty one.
 */
#include "core/StatusMessage.h"

namespace qp
{

void AfficheMessageStatut(Interaction &ui, const QString &text, bool attendre)
{
    const QString pane = QString::fromLatin1(kPaneOperation);
    if (text.isEmpty()) {
        ui.setPointer(Pointer::Default);
        ui.setStatusText(pane, pret());
        return;
    }
    ui.setStatusText(pane, attendre ? text + QStringLiteral("  Veuillez patienter ...") : text);
}

} // namespace qp
