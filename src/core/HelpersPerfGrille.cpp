/*
 * Turns the text typed into a grid cell into a PerfGrille, then writes that into the row's
 * columns. The two steps are separate overloads, so a caller can look at the refusal before it
 * stores anything. tempsSansValeur runs the same formatter but only answers whether the text
 * amounts to no time.
 */
#include "core/HelpersPerfGrille.h"

#include "core/Performance.h"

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

PerfGrille AffecterPerfGrille(const QString &saisie, const QString &masque, const QString &ordreTri)
{
    PerfGrille p;
    PerformanceFormatee f;
    try {
        f = FormaterPerformanceSaisie(masque, saisie);
    } catch (const Error &e) {
        // The formatted text is still empty here, so a refusal goes on to the last branch below
        // and is stored as an emptied cell.
        p.refus = e;
    }
    if (const auto code = GetCodeStatutPerf(f.texte)) {
        p.numerique = emptyPerformance(ordreTri);
        p.texte = f.texte;
        p.codeStatut = *code;
    } else if (!f.texte.isEmpty()) {
        p.numerique = f.brut.toLongLong(); // the rounded number, not the carried time
        p.texte = f.texte;
    } else {
        p.numerique = emptyPerformance(ordreTri);
        p.texte = QString("");
    }
    return p;
}

bool tempsSansValeur(const QString &saisie, const QString &masque)
{
    const QString texte = saisie.trimmed();
    // Ruled out first, as neither counts as a time without value.
    if (texte.isEmpty() || GetCodeStatutPerf(texte))
        return false;
    try {
        const PerformanceFormatee f = FormaterPerformanceSaisie(masque, texte);
        return f.texte.isEmpty() || f.brut.toLongLong() == 0;
    } catch (const Error &) {
        return false;
    }
}

void AffecterPerfGrille(QVariantMap &ligne, const ColonnesPerfGrille &colonnes, const PerfGrille &perf)
{
    // All three columns are checked before the first write, so a missing one leaves the row
    // unchanged; the status column is required even when there is no code to store.
    for (const QString &col : {colonnes.texte, colonnes.numerique, colonnes.statut})
        if (!ligne.contains(col))
            throw Error(3265, QStringLiteral("Élément non trouvé dans cette collection."), col);
    ligne[colonnes.numerique] = perf.numerique;
    ligne[colonnes.texte] = perf.texte;
    if (perf.codeStatut)
        ligne[colonnes.statut] = *perf.codeStatut;
}

} // namespace qp
