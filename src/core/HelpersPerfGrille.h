#pragma once

// A performance typed into a grid cell: its text, numeric and status-code
// columns.

#include "platform/Error.h"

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
    std::optional<Error> refus;       // the entry was refused: the message the grid shows
};

// Formats the typed text with the mask. A status text stores the empty
// performance of the order and its code; a performance stores the typed
// number rounded (not the carried time: 9999 stays 9999 while the text shows
// 1h40'39''); an empty entry stores the empty performance and the empty text,
// and so does a refused one, with the refusal ("Format de performance non
// valide") for the grid to show.
PerfGrille AffecterPerfGrille(const QString &saisie, const QString &masque, const QString &ordreTri);

// A text typed into a time cell (smaller is better) that gives no time: one
// that formats as nothing ("0", "99999999") or as a time of zero ("000000",
// "0.4"). A time of zero is no time: a time cell takes it as an emptied cell,
// never as a time of 0 that ranks ahead of the winner (the import of a time
// reads a zero as no time too). An empty text, a status and a text that is no
// performance at all are not this.
bool tempsSansValeur(const QString &saisie, const QString &masque);

// The columns of a grid row that a typed performance fills.
struct ColonnesPerfGrille {
    QString texte;
    QString numerique;
    QString statut;
};

// Writes the performance into the current row of a grid (field name ->
// value); a column missing from the row raises qp::Error.
void AffecterPerfGrille(QVariantMap &ligne, const ColonnesPerfGrille &colonnes, const PerfGrille &perf);

} // namespace qp
