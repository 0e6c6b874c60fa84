#pragma once

// A performance typed into a grid cell: its text, numeric and status-code
// columns.

#include "platform/Interaction.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp
{

struct PerfGrille {
    QVariant numerique;               // the number to sort on (Null: no empty performance for the order)
    QString texte;                    // the masked text, a status text or ""
    std::optional<qint32> codeStatut; // set for a status text only; otherwise the column keeps its value
};

// Formats the typed text with the mask (an invalid entry shows "Format de
// performance non valide"). A status text stores the empty performance of the
// order and its code; a performance stores the typed number rounded (not the
// carried time: 9999 stays 9999 while the text shows 1h40'39''); an empty or
// refused entry stores the empty performance and the empty text.
PerfGrille AffecterPerfGrille(Interaction &ui, const QString &saisie, const QString &masque, const QString &ordreTri);

// The same written into the current row of a grid (field name -> value); a
// column missing from the row raises qp::Error.
void AffecterPerfGrille(Interaction &ui, QVariantMap &ligne, const QString &saisie, const QString &colTexte,
                        const QString &colNumerique, const QString &colStatut, const QString &masque,
                        const QString &ordreTri);

} // namespace qp
