#pragma once

#include "grid/Declaration.h"

#include <QList>
#include <QString>

#include <typeindex>

namespace qp::shell
{

// One grid of the program: its column table (the enum of its columns, which
// its declaration carries) and the page or window that shows it.
struct GrilleProgramme {
    QString proprietaire;
    std::type_index colonnes;
    QList<grid::Column> table; // its columns as declared, in design order
};

// Every grid of the program, each once. A grid added to the program is
// added here: what walks every grid (the typing sweep of the tests) takes
// it from this list and fails on one it cannot reach.
QList<GrilleProgramme> grillesProgramme();

// The owner of the grid of a column table; empty when the list lacks it.
QString proprietaireGrille(std::type_index colonnes);

} // namespace qp::shell
