#pragma once

// What the teams page does with the teams of a competition beyond its grid:
// deleting a team, counting its athletes, copying its league and department
// onto them, and the count label.

#include "grid/Declaration.h"
#include "model/competition/TypeGestion.h"

#include <QString>

namespace qp
{
class Database;
}

namespace qp::teams
{

// The columns of the teams grid: every field of the team, written in place.
#define QP_EQUIPE_COLUMNS(X)                                                                                           \
    X(tEquipe, nomequipe, .caption = "Nom", .width = 180, .writable = true, .help = grid::HelpKind::Teams,             \
      .name = true)                                                                                                    \
    X(tEquipe, indiceequipe, .caption = "N°", .width = 35, .writable = true)                                           \
    X(tEquipe, noligue, .caption = "Ligue", .width = 45, .writable = true, .help = grid::HelpKind::Leagues)            \
    X(tEquipe, nodept, .caption = "Dept", .width = 45, .writable = true, .help = grid::HelpKind::Departments)          \
    X(tEquipe, noclub, .caption = "Club ZAT", .width = 70, .writable = true)                                           \
    X(tEquipe, categorie, .caption = "Categ.", .width = 45, .writable = true, .help = grid::HelpKind::Categories)      \
    X(tEquipe, sexe, .caption = "Sx", .width = 30, .writable = true)                                                   \
    X(tEquipe, typeparticipant, .caption = "Challenge", .width = 70, .writable = true,                                 \
      .help = grid::HelpKind::ParticipantTypes)                                                                        \
    X(tEquipe, classementeq, .caption = "Exclure du classement", .width = 120, .writable = true,                       \
      .format = grid::Format::YesNo)                                                                                   \
    X(tEquipe, noequipe, .visible = false, .locked = true)

QP_GRID_COLUMNS(EquipeCol, QP_EQUIPE_COLUMNS)

// The teams grid: every field of the team edited in place; an individual
// competition hides the category and sex and shows the exclusion from the
// ranking, an Ekiden competition the other way round.
grid::Declaration equipesGrid(TypeGestion gestion);
// The teams of the competition (the grid adds the order).
grid::Query equipesQuery(qint32 noCompetition);

// "0 équipe", "1 équipe", "3 équipes".
QString LibelleNbEquipe(qint32 n);

// The athletes of a team: its entries (individual competitions) or the
// relay legs of its team entries (Ekiden).
qint32 GetNbAthlete(Database &db, qint32 noEquipe, TypeGestion gestion);

// Detaches the team's entries, which keep their rows, and deletes the team,
// in one transaction.
void SupprimerEquipe(Database &db, qint32 noEquipe, TypeGestion gestion);
// The team's entries detached (their rows kept), before the team goes.
void DetacherEquipe(Database &db, qint32 noEquipe, TypeGestion gestion);

// Every athlete entered for the team in the competition's individual events
// takes the team's league and department; the number of athletes changed.
qint32 UpdateLigueDeptAthFromEq(Database &db, qint32 noEquipe);

} // namespace qp::teams
