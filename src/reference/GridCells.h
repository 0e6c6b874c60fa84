#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace qp::reference
{

// Storage kinds of a grid column's field that decide its empty value.
enum class KindChamp { Byte, Integer, Long, Text, Other };

// The value a cleared grid cell takes: Null for whole-number fields, the
// empty text for a text field that accepts it, Null otherwise.
QVariant ValeurCelluleEffacee(KindChamp kind, bool texteVideAutorise);

// A cleared performance cell also resets its numeric twin: for the fields
// "perfengagement", "performance" and "perfmin", the twin's name and the
// empty performance (0 in a fixed-duration race, 99999999 otherwise).
struct JumeauNumerique {
    QString champ;
    qint32 valeur;
};
std::optional<JumeauNumerique> EffacerCelluleGrillePerf(const QString &champ, bool courseDuree);

} // namespace qp::reference
