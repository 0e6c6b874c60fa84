/*
 * Keeps the fields offered for export with their label, tick and rank, and turns the ticked ones
 * into the chosen columns. Ranks start at 1 and follow the list positions; deplacer renumbers and
 * sorts again to keep it so, because resultat goes through the list as it stands.
 */
#include "exchange/ChoixExport.h"

#include <algorithm>

namespace qp::exchange
{

ChoixExport::ChoixExport(const OrderedMap<QString> &champs)
{
    int ordre = 0;
    for (const auto &[champ, libelle] : champs)
        m_champs.append({champ, libelle, ++ordre, false});
}

void ChoixExport::cocher(int position, bool coche)
{
    if (position >= 0 && position < m_champs.size())
        m_champs[position].coche = coche;
}

void ChoixExport::cocherTout(bool coche)
{
    for (ChampExport &c : m_champs)
        c.coche = coche;
}

bool ChoixExport::deplacer(int source, int cible)
{
    const int n = static_cast<int>(m_champs.size());
    if (source < 0 || cible < 0 || source >= n || cible >= n || source == cible ||
        m_champs.at(source).libelle == m_champs.at(cible).libelle)
        return false;
    // Saved first, because the shift below changes the target's own rank. Moving position 3 to 1
    // turns ranks 2 and 3 into 3 and 4, and the moved field takes 2.
    const int ordreCible = m_champs.at(cible).ordre;
    if (cible < source) {
        for (int i = cible; i < source; ++i)
            ++m_champs[i].ordre;
    } else {
        for (int i = source + 1; i <= cible; ++i)
            --m_champs[i].ordre;
    }
    m_champs[source].ordre = ordreCible;
    std::stable_sort(m_champs.begin(), m_champs.end(),
                     [](const ChampExport &a, const ChampExport &b) { return a.ordre < b.ordre; });
    return true;
}

ColonnesPersonnalisees ChoixExport::resultat() const
{
    ColonnesPersonnalisees r;
    for (const ChampExport &c : m_champs)
        if (c.coche)
            r.colonnes.insert(c.champ, c.libelle);
    r.tri = m_tri;
    return r;
}

QString ChoixExport::texteOrdre(int ordre)
{
    return QStringLiteral("%1").arg(ordre, 2, 10, QLatin1Char('0'));
}

} // namespace qp::exchange
