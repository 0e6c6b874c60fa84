#pragma once

// Where the typing-help list of a data grid goes: just under the grid's
// current cell, inside the list's own container. Plain geometry in twips; the
// window layer reads the widgets and applies the result.

#include <QList>
#include <QPointF>

namespace qp::mCommun
{

struct GrilleCourante {
    double grilleLeft = 0; // the grid in its own container
    double grilleTop = 0;
    double colonneLeft = 0; // the current cell, relative to the grid
    double ligneTop = 0;
    double hauteurLigne = 0;
    // Left/Top of each container from the grid's own container up to (not
    // including) the list's container.
    QList<QPointF> conteneurs;
    double conteneurWidth = 0; // the list's container
    double conteneurHeight = 0;
};

struct PlacementListe {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

inline constexpr double kHauteurMaxListe = 3000;
inline constexpr double kMargeBasListe = 350;

// Under the cell, `largeurCaracteres` x 85 + 500 wide, at most 3000 high,
// pulled left to end on the container's right edge and cut 350 twips above
// its bottom (never below 0 high).
PlacementListe PositionnerListeSurGrille(const GrilleCourante &grille, int largeurCaracteres);

} // namespace qp::mCommun
