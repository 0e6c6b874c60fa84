#pragma once

namespace qp
{
class Database;
}

namespace qp::test
{

// Makes an open database of the catalogue into one of the same structure
// version as another installation makes it: without the program's own
// additions (database/OwnAdditions.h): no workstation in tChrono, no
// tChronoEtat, no search keys, the names of tEquipe, tAthlete and tJury as
// narrow as the licensees' of old. Rows are kept. Tables the file lacks are
// left alone.
void removeOwnAdditions(Database &db);

} // namespace qp::test
