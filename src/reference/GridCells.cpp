/*
 * Gives the value of a cleared grid cell and, for performance fields, the reset of its numeric
 * twin.
 */
#include "reference/GridCells.h"

namespace qp::reference
{

QVariant ValeurCelluleEffacee(KindChamp kind, bool texteVideAutorise)
{
    if (kind == KindChamp::Text && texteVideAutorise)
        return QString("");
    return QVariant();
}

std::optional<JumeauNumerique> EffacerCelluleGrillePerf(const QString &champ, bool courseDuree)
{
    // Lower case is also kept in the result: "PerfMin" gives "perfminn".
    const QString c = champ.toLower();
    if (c != QLatin1String("perfengagement") && c != QLatin1String("performance") && c != QLatin1String("perfmin"))
        return std::nullopt;
    return JumeauNumerique{c + QLatin1Char('n'), courseDuree ? 0 : 99999999};
}

} // namespace qp::reference
