#pragma once

namespace qp
{
class Database;
}

// Beside the structure of its version, the program keeps a few additions of
// its own, which the catalogue holds and a new database has:
// - the chronometer's records name the workstation that took them
//   (tChrono.poste, indexed) and each workstation keeps its clock in
//   tChronoEtat, so that several chronometers share one database and a
//   restart mid-race resumes the clock;
// - the licensees and the athletes carry their search keys
//   (database/SearchKeys.h);
// - a team takes its club's name, an athlete and a jury member their
//   licensee's names: tEquipe.nomequipe, tAthlete.nom and .prenom,
//   tJury.nom and .prenom are as wide as those.
// A database of the program's structure version made elsewhere, or upgraded
// to it, lacks them; they come in when it is opened, its structure version
// unchanged.
namespace qp::schema
{

// Adds what the open database lacks of the additions above, then brings its
// search keys in step; tables the file lacks are left alone, and a database
// that has them all is not written to. Must be called outside any
// transaction. Throws qp::Error; a failure leaves the database as it was.
void ensureOwnAdditions(Database &db);

} // namespace qp::schema
