#include "rules/PlagesExclusion.h"

#include "core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace qp::rules
{

namespace
{
// The leading number of a text, as a whole number kept within 64 bits.
qint64 nombreEnTete(const QString &texte)
{
    const double v = std::trunc(val(texte));
    if (v >= 9.0e18)
        return Q_INT64_C(9000000000000000000);
    if (v <= -9.0e18)
        return -Q_INT64_C(9000000000000000000);
    return static_cast<qint64>(v);
}

bool chiffres(QStringView texte)
{
    return !texte.isEmpty() && std::all_of(texte.begin(), texte.end(),
                                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A run of digits that a bib field holds (leading zeros allowed).
bool dossardPossible(QStringView texte)
{
    qsizetype i = 0;
    while (i < texte.size() - 1 && texte[i] == QLatin1Char('0'))
        ++i;
    const QStringView utile = texte.mid(i);
    return utile.size() < 10 || (utile.size() == 10 && utile <= QLatin1StringView("2147483647"));
}
} // namespace

PlagesExclusion PlagesExclusion::depuisTexte(const QString &texte)
{
    PlagesExclusion out;
    const QStringList items = texte.split(QLatin1Char(';'));
    for (qsizetype n = 0; n < items.size(); ++n) {
        const QString &item = items[n];
        // The last piece of a text without a closing ";" is an item too; an
        // empty text holds none.
        if (item.isEmpty() && n == items.size() - 1)
            continue;
        Plage p;
        p.inf = nombreEnTete(item);
        const qsizetype tiret = item.indexOf(QLatin1Char('-'));
        p.sup = tiret < 0 ? p.inf : nombreEnTete(item.mid(tiret + 1));
        if (p.inf > 0)
            out.m_plages.append(p);
    }
    std::stable_sort(out.m_plages.begin(), out.m_plages.end(),
                     [](const Plage &a, const Plage &b) { return a.inf < b.inf; });
    return out;
}

qint64 PlagesExclusion::GetDossardSuivant(qint64 precedent) const
{
    qint64 candidat = precedent + 1;
    for (const Plage &p : m_plages) {
        if (p.inf > candidat)
            break;
        if (candidat <= p.fin())
            candidat = p.fin() + 1;
    }
    return candidat;
}

std::optional<Finding> IsSaisieValide(const QString &premierDossard, const QString &plageExclusion)
{
    const QString premier = premierDossard.trimmed();
    if (!chiffres(premier) || !dossardPossible(premier))
        return Finding{kMessageFormatDossard, kChampPremierDossard};

    const QString &texte = plageExclusion;
    if (texte.isEmpty())
        return std::nullopt;
    const Finding refus{kMessagePlageExclusion, kChampPlageExclusion};
    if (texte.front() < QLatin1Char('1') || texte.front() > QLatin1Char('9'))
        return refus;
    if (texte.back() == QLatin1Char(';') || texte.back() == QLatin1Char('-'))
        return refus;
    // Digits only between the separators, each number a possible bib; blanks
    // after the last are none of them, as after a number typed anywhere
    // ("5;10-20 " was refused, its last range read whole).
    qsizetype fin = texte.size();
    while (fin > 0 && texte[fin - 1].isSpace())
        --fin;
    for (const QString &item : texte.left(fin).split(QLatin1Char(';'))) {
        for (const QString &nombre : item.split(QLatin1Char('-'))) {
            if (nombre.isEmpty())
                continue;
            if (!chiffres(nombre) || !dossardPossible(nombre))
                return refus;
        }
    }
    return std::nullopt;
}

} // namespace qp::rules
