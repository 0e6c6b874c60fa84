#include "reference/GridCells.h"

namespace qp
{

namespace mCommun
{

QVariant ValeurCelluleEffacee(KindChamp kind, bool texteVideAutorise)
{
    if (kind == KindChamp::Text && texteVideAutorise)
        return QString("");
    return QVariant();
}

} // namespace mCommun

namespace mSpecifique
{

std::optional<JumeauNumerique> EffacerCelluleGrillePerf(const QString &champ, bool courseDuree)
{
    const QString c = champ.toLower();
    if (c != QLatin1String("perfengagement") && c != QLatin1String("performance") && c != QLatin1String("perfmin"))
        return std::nullopt;
    return JumeauNumerique{c + QLatin1Char('n'), courseDuree ? 0 : 99999999};
}

} // namespace mSpecifique
} // namespace qp
