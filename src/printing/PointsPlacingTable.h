#pragma once

#include "core/Runtime.h"

#include <QList>
#include <QString>

namespace qp::printing
{

// The points of the placing table, one per place, as the print dialog
// edits them: loaded from the settings, places added and removed at the
// end, points typed in place, saved back numbered 1 to n.
class PointsPlacingTable
{
public:
    struct Place {
        QString cle; // "1P", "2P"... unique in the list
        qint32 points = 0;
    };

    // Loads the settings' points (keys "1P"..., ascending by place).
    void charger(const OrderedMap<qint32> &points);
    const QList<Place> &places() const { return m_places; }
    qsizetype size() const { return m_places.size(); }

    // "1er" for place 1, else the number and "ème".
    static QString libellePlace(int place);
    // The place text of an item: from the number that begins its key.
    static QString libelle(const Place &place);

    // A new place at the end: 1 point for the first one, else one point less
    // than the last place (at least 1). Its key follows the last key, so that
    // keys stay unique after a gap in the settings (1P, 3P, then 4P).
    void AjouterPlace();
    void SupprimerDernierePlace();

    // The points typed for an item: the number that begins the text, rounded
    // half to even. A number that is not above 0, that rounds to 0 or that
    // does not fit 32 bits is refused with message 893 ("Valeur incorrecte."):
    // qp::Error thrown, the item unchanged.
    void modifier(qsizetype index, const QString &texte);

    // What is saved: keys "1P" to "nP" in list order.
    OrderedMap<qint32> aEnregistrer() const;

private:
    QList<Place> m_places;
};

} // namespace qp::printing
