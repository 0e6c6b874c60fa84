#pragma once

namespace qp::grid
{

// The grids of the program's windows, each named after what it shows. A
// window tells its grids apart by it, and the typing-help list serves its
// armed grids in this order.
enum class Grille {
    EngagementListe,       // the entries of an event, in list mode
    Equipes,               // the teams of the competition
    EngagementFiche,       // the entries of an event, under the entry form
    Athletes,              // the athletes of the competition
    Resultats,             // the individual results of a race
    ResultatsEquipe,       // the team results of a race
    EngagementEkiden,      // the team entries of an Ekiden event
    CompositionRelais,     // the legs of the current Ekiden team entry
    DetailTours,           // the laps of the current result of a fixed-duration race
    QualifCourse,          // the qualification criteria of a race
    ResultatsEquipeEkiden, // the team results of an Ekiden event
    Editeur,               // the one grid of an editor window (label formats, result filters)
};

} // namespace qp::grid
