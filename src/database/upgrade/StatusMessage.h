#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp::upgrade
{

inline const QString kPaneOperation = QStringLiteral("Operation");
inline const QString kPret = QStringLiteral("Prêt");

// The "Operation" pane of the status bar: the text, followed by two spaces
// and "Veuillez patienter ..." when the user is asked to wait; the empty text
// shows "Prêt" with the default pointer.
inline void afficheMessageStatut(Interaction &ui, const QString &text, bool patienter)
{
    if (text.isEmpty()) {
        ui.setPointer(Pointer::Default);
        ui.setStatusText(kPaneOperation, kPret);
        return;
    }
    ui.setStatusText(kPaneOperation, patienter ? text + QStringLiteral("  Veuillez patienter ...") : text);
}

} // namespace qp::upgrade
