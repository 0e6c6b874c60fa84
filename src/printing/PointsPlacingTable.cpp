#include "printing/PointsPlacingTable.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "database/RowWriter.h"

namespace qp::printing
{

namespace
{

int numeroCle(const QString &cle)
{
    return int(val(cle));
}
} // namespace

void PointsPlacingTable::charger(const OrderedMap<qint32> &points)
{
    m_places.clear();
    for (const auto &entry : points)
        m_places.append({entry.first, entry.second});
}

QString PointsPlacingTable::libellePlace(int place)
{
    return place == 1 ? QStringLiteral("1er") : QString::number(place) + QStringLiteral("ème");
}

QString PointsPlacingTable::libelle(const Place &place)
{
    return libellePlace(numeroCle(place.cle));
}

void PointsPlacingTable::AjouterPlace()
{
    if (m_places.isEmpty()) {
        m_places.append({QStringLiteral("1P"), 1});
        return;
    }
    const Place &derniere = m_places.last();
    qint32 points = derniere.points - 1;
    if (points == 0)
        points = 1;
    m_places.append({QString::number(numeroCle(derniere.cle) + 1) + QLatin1Char('P'), points});
}

void PointsPlacingTable::SupprimerDernierePlace()
{
    if (!m_places.isEmpty())
        m_places.removeLast();
}

void PointsPlacingTable::modifier(qsizetype index, const QString &texte)
{
    // Points are their digits alone, with at most one decimal part ("12.5"
    // and "12,5" both 12.5), rounded: read for their leading number, "1e3"
    // gave 1000 points, "+5" 5 and "7 pts" 7, none of them typed as such.
    const NombreCellule lu = lireDecimalCellule(texte);
    const std::optional<qint32> points = lu.lue() && lu.valeur > 0 ? toLong(lu.valeur) : std::nullopt;
    // 0.4 passes "above 0" but would be stored as 0 points: refused as well.
    if (!points || *points <= 0)
        raiseMessage(schema::kMessageValeurIncorrecte);
    m_places[index].points = *points;
}

OrderedMap<qint32> PointsPlacingTable::aEnregistrer() const
{
    OrderedMap<qint32> out;
    for (qsizetype i = 0; i < m_places.size(); ++i)
        out.insert(QString::number(i + 1) + QLatin1Char('P'), m_places.at(i).points);
    return out;
}

} // namespace qp::printing
