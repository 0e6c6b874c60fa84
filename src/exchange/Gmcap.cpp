#include "exchange/Gmcap.h"

#include "core/CelluleFichier.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TabFile.h"
#include "platform/Error.h"

#include <cmath>
#include <limits>
#include <memory>

namespace qp::exchange
{

QStringList colonnesGmcap()
{
    QStringList colonnes(29);
    colonnes[0] = QStringLiteral("nom");
    colonnes[1] = QStringLiteral("prenom");
    colonnes[7] = QStringLiteral("sexe");
    colonnes[9] = QStringLiteral("nolicence");
    colonnes[10] = QStringLiteral("anneenaissance");
    colonnes[11] = QStringLiteral("categorie");
    colonnes[14] = QStringLiteral("nationalite");
    colonnes[15] = QStringLiteral("nomequipe");
    colonnes[26] = QStringLiteral("performancen");
    colonnes[28] = QStringLiteral("place");
    return colonnes;
}

namespace
{

// The digits of a time from whole seconds (3725 -> 10205, 725 -> 1205,
// 59 -> 0059), or the metres as they stand.
QString brutPerformance(qint64 valeur, bool epreuveDuree)
{
    if (epreuveDuree)
        return QString::number(valeur);
    const qint64 h = valeur / 3600;
    const qint64 r = valeur - 3600 * h;
    const qint64 m = r / 60;
    const qint64 c = r - 60 * m;
    return (h > 0 ? QString::number(h) : QString()) +
           QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(c, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> LecteurGmcap::operator()(ImportRow &row, bool &garder)
{
    row.valeurs.insert(QStringLiteral("duree"), QString());
    row.valeurs.insert(QStringLiteral("prenom"), names::cased(row.text(QStringLiteral("prenom"))));
    const QString licence = row.text(QStringLiteral("nolicence")).left(10).trimmed();
    row.valeurs.insert(QStringLiteral("nolicence"), licence);
    const QString annee = row.text(QStringLiteral("anneenaissance"));
    const QString sexe = row.text(QStringLiteral("sexe"));
    QString categorie = QStringLiteral("SE");
    if (val(annee) > 0 && !sexe.isEmpty())
        categorie = m_regles.categorie ? m_regles.categorie(annee, sexe).value_or(QString()) : QString();
    row.valeurs.insert(QStringLiteral("categorie"), categorie);
    row.valeurs.insert(QStringLiteral("nomequipe"), names::cased(row.text(QStringLiteral("nomequipe"))));

    // A place and the seconds are digits alone: any other cell refuses the
    // line, told with its number, where the leading number once read "2e"
    // as a place and "-5" or "12.5" as seconds.
    const QString place = row.text(QStringLiteral("place"));
    const NombreCellule placeLue = lireEntierCellule(place);
    if (placeLue.refusee())
        return QStringLiteral("     ") + raisonCelluleRefusee(placeLue, QStringLiteral("place"));
    if (placeLue.lue() && placeLue.entier > 0) {
        const QString secondes = row.text(QStringLiteral("performancen"));
        const NombreCellule lues = lireEntierCellule(secondes);
        if (lues.refusee())
            return QStringLiteral("     ") + raisonCelluleRefusee(lues, QStringLiteral("performancen"));
        // No seconds (a zero, which the loader reads empty, is none: a time
        // of zero would rank ahead of the winner): the line has no time, as
        // a line of the exchange format without one. It stopped the whole
        // import on a type mismatch.
        if (lues.lue()) {
            qint32 performance = kPerformanceVide;
            try {
                performance = ExtraireNombre(FormaterPerformance(m_regles.epreuveDuree ? kMasqueDistance : kMasqueTemps,
                                                                 brutPerformance(lues.entier, m_regles.epreuveDuree))
                                                 .texte);
            } catch (const Error &e) {
                // Seconds the mask cannot take: told once the import is over,
                // the line kept with the empty performance.
                if (e.number() != customError(1013))
                    throw;
                if (m_regles.performanceNonValide)
                    m_regles.performanceNonValide(row.ligne, secondes);
            }
            row.valeurs.insert(QStringLiteral("performancen"), QString::number(performance));
        }
    }
    // A licence counts as met even on a line then dropped for its place.
    const std::optional<qint64> premiere = m_licences.take(licence, row.ligne);
    // Kept from place "1" on, in text order: no place ("0" reads empty) and
    // "01" are dropped, "1", "2" and "10" kept.
    garder = !place.isEmpty() && QString::compare(place, QStringLiteral("1")) >= 0;
    if (!garder) {
        if (m_regles.ecartee)
            m_regles.ecartee(row.ligne);
        return std::nullopt;
    }
    // A placed line repeating the licence of an earlier line is refused and
    // told with its line: the first line stays the athlete's. It was
    // dropped unsaid, the import ending on the success message.
    if (premiere)
        return keyTwiceReason(QStringLiteral("nolicence"), licence, *premiere);
    return std::nullopt;
}

QString raisonLignesEcarteesGmcap(qint64 sansPlace)
{
    if (sansPlace <= 0)
        return {};
    return (sansPlace == 1 ? QStringLiteral("sa ligne d'athlète n'a pas de place")
                           : QStringLiteral("ses %1 lignes d'athlète n'ont pas de place").arg(sansPlace)) +
           QStringLiteral(" (une ligne sans place, ou de place 0 ou 01, n'est pas un résultat)");
}

ImportTableOptions optionsGmcap(const QStringList &keyColumns, ReglesGmcap regles)
{
    ImportTableOptions options;
    options.keyColumns = keyColumns;
    options.colonnesFixes = colonnesGmcap();
    auto lecteur = std::make_shared<LecteurGmcap>(std::move(regles));
    options.apresLecture = [lecteur](ImportRow &row, bool &garder) { return (*lecteur)(row, garder); };
    return options;
}

} // namespace qp::exchange
