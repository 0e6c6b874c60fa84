#include "core/HelpersPerfGrille.h"

#include "core/Performance.h"
#include "platform/Error.h"

namespace qp
{

namespace
{
QVariant emptyPerformance(const QString &ordreTri)
{
    const auto vide = GetPerformanceVide(ordreTri);
    return vide ? QVariant(*vide) : QVariant();
}
} // namespace

PerfGrille AffecterPerfGrille(Interaction &ui, const QString &saisie, const QString &masque, const QString &ordreTri)
{
    QString raw = saisie;
    const QString texte = FormaterPerformance(ui, masque, raw, false, false);
    PerfGrille p;
    qint32 code = 0;
    if (GetCodeStatutPerf(texte, code)) {
        p.numerique = emptyPerformance(ordreTri);
        p.texte = texte;
        p.codeStatut = code;
    } else if (!texte.isEmpty()) {
        p.numerique = raw.toLongLong(); // the rounded number the formatting wrote back
        p.texte = texte;
    } else {
        p.numerique = emptyPerformance(ordreTri);
        p.texte = QString("");
    }
    return p;
}

void AffecterPerfGrille(Interaction &ui, QVariantMap &ligne, const QString &saisie, const QString &colTexte,
                        const QString &colNumerique, const QString &colStatut, const QString &masque,
                        const QString &ordreTri)
{
    for (const QString &col : {colTexte, colNumerique, colStatut})
        if (!ligne.contains(col))
            throw Error(3265, QStringLiteral("Élément non trouvé dans cette collection."), col);
    const PerfGrille p = AffecterPerfGrille(ui, saisie, masque, ordreTri);
    ligne[colNumerique] = p.numerique;
    ligne[colTexte] = p.texte;
    if (p.codeStatut)
        ligne[colStatut] = *p.codeStatut;
}

} // namespace qp
