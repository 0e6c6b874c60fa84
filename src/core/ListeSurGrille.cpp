#include "core/ListeSurGrille.h"

#include "core/Runtime.h"

#include <algorithm>

namespace qp::mCommun
{

PlacementListe PositionnerListeSurGrille(const GrilleCourante &grille, int largeurCaracteres)
{
    PlacementListe p;
    p.left = grille.grilleLeft + roundHalfEven(grille.colonneLeft);
    p.top = grille.grilleTop + roundHalfEven(grille.ligneTop) + grille.hauteurLigne;
    for (const QPointF &c : grille.conteneurs) {
        p.left += c.x();
        p.top += c.y();
    }
    p.height = std::min(grille.conteneurHeight - p.top, kHauteurMaxListe);
    // Wide lists are measured in 32 bits: no overflow for long texts.
    p.width = static_cast<double>(static_cast<qint32>(largeurCaracteres) * 85 + 500);
    if (p.left + p.width > grille.conteneurWidth)
        p.left = grille.conteneurWidth - p.width;
    const double basAutorise = grille.conteneurHeight - kMargeBasListe;
    if (p.top + p.height > basAutorise)
        p.height = basAutorise - p.top;
    // A cell near the bottom edge leaves no room: an empty list rather than a
    // negative height, which a window refuses.
    p.height = std::max(0.0, p.height);
    return p;
}

} // namespace qp::mCommun
