#pragma once

// The qualification criteria grid of the race page, over the race's rows of
// tQualifCourse.

#include "grid/Declaration.h"

#include <QString>

namespace qp::races
{

// The qualification modes of the race page: the race's own criteria, which
// the grid edits, or the criteria proposed for parameters changed on the page
// and not saved yet (grid hidden and locked).
enum class ModeQualif : quint8 { Propres = 0, Proposes = 1 };

// The criteria grid of the race page, in its design order: the race's rows
// of tQualifCourse, written by key (the Ekiden key of the rows never).
#define QP_QUALIF_COLUMNS(X)                                                                                           \
    X(tQualifCourse, categorie, .caption = "Catégorie", .width = 70, .writable = true,                                 \
      .help = grid::HelpKind::Categories)                                                                              \
    X(tQualifCourse, sexe, .caption = "Sexe", .width = 45, .writable = true)                                           \
    X(tQualifCourse, nbathleteqind, .caption = "Nb. athlete qualif.", .width = 110, .writable = true)                  \
    X(tQualifCourse, perfmin, .caption = "Perf. min.", .width = 90, .writable = true, .editDigits = true)              \
    X(tQualifCourse, conditionq, .caption = "Condition qualif.", .width = 100, .writable = true)                       \
    X(tQualifCourse, uniteconditionq, .caption = "Type condition", .width = 100, .writable = true,                     \
      .help = grid::HelpKind::ConditionUnits)                                                                          \
    X(tQualifCourse, noqualifcourse, .caption = "_noqualifcourse", .visible = false, .locked = true)                   \
    X(tQualifCourse, nocourse, .caption = "_nocourse", .visible = false, .locked = true)                               \
    X(tQualifCourse, perfminn, .caption = "_perfminn", .visible = false, .writable = true)

QP_GRID_COLUMNS(QualifCol, QP_QUALIF_COLUMNS)

struct OptionsGrilleQualif {
    QString formatPerf{};       // the competition's performance mask
    bool epreuveDuree = false;  // a race over a fixed duration: the minimum is a distance covered
    grid::CellCheck controle{}; // the central check of the other cells; empty: none
};

// The criteria grid: the race's rows of tQualifCourse, written by key. A
// typed minimum performance is stored formatted with its numeric twin; the
// Ekiden key of the rows is never written.
grid::Declaration grilleQualif(const OptionsGrilleQualif &options);
grid::Query requeteQualif(qint32 noCourse);
// The criteria of an Ekiden event, shown on the page of each of its legs.
grid::Query requeteQualifEkiden(qint32 noEpreuveEk);

} // namespace qp::races
