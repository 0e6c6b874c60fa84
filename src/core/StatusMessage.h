#pragma once

#include "platform/Interaction.h"

#include <QString>

namespace qp
{

// Pane keys of the main window's status bar.
inline constexpr const char *kPaneOperation = "Operation";
inline constexpr const char *kPaneProgression = "Progression";

// Message of the running operation in the "Operation" pane. With `attendre`
// the text is followed by two spaces and "Veuillez patienter ...". An empty
// text puts the default pointer back and shows "Prêt".
void AfficheMessageStatut(Interaction &ui, const QString &text, bool attendre);

inline QString pret()
{
    return QStringLiteral("Prêt");
}

} // namespace qp
