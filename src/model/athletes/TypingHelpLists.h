#pragma once

// The lines of the typing-help lists: what a cell of each kind is offered
// (athletes, teams, departments, leagues, categories, challenges, clubs,
// licensees, nationalities, the fixed lists), with the number each line
// carries for the pick.

#include "grid/HelpKind.h"
#include "reference/PickList.h"

#include <QString>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::athletes
{

// What the lists read beside the typed text.
struct TypingHelpScope {
    qint32 noCompetition = 0; // teams and challenges of this competition
    bool vx = false;          // categories: the veteran ones (Vx)
    bool mx = false;          // categories: the master ones (Mx)
    bool clubMaitre = false;  // clubs: master clubs only
};

// The lines of a kind for the typed text. The athletes (item number: the
// athlete's number, one line per competition the person is entered in) and
// the licensees (item number: the licence read as a number) are read to the
// last row, line by line, letting window events through after each one; a
// press of Escape stops the reading, keeping the lines read. The other kinds
// come from the reference lists. A kind that has no list here
// (the qualifiables' validity criteria) gives no line.
reference::PickList RemplirAideSaisie(Database &db, Interaction &ui, grid::HelpKind kind, const QString &typed,
                                      const TypingHelpScope &scope);

} // namespace qp::athletes
