#pragma once

// The leagues ("ligue.txt") and departments ("Departement.txt") of the
// official package into tLigue and tDept. Each file carries its version on
// its first line; tVersion keeps the version last imported (row 1 leagues,
// row 2 departments), so that a file that is not newer changes nothing.
// Rows go by key: the file's rows are added or updated, and the rows the
// file no longer holds are deleted only after the user agreed, since the
// database deletes the competitions that depend on them (the official clubs
// of a deleted league go too). Not the whole table emptied and filled
// again: that would delete every competition and every club, the local ones
// too, for leagues the file brings straight back. Errors (a first line without version, a
// missing field, a value too long, a key given twice) are logged and the
// user decides whether the rest is kept; a line with an error is refused
// whole, its stored row left as it was. A file that gives no row deletes
// nothing: it is refused and told before any question.

#include "reference_import/ImportRun.h"

namespace qp::reference_import
{

struct ReferentielLigneResult {
    ImportOutcome outcome;
    // False when the user refused to delete leagues: the departments are
    // then not imported.
    bool departementsAImporter = true;
};

// Throws Error when the file or the log cannot be used or the engine
// refuses a row (nothing is then kept). AllImported also when the file is
// not newer, when the user refused the deletions or refused to keep the
// result of an import with errors; PartlyImported when errors were kept;
// NothingImported when the file is empty or gives no row.
ReferentielLigneResult ImporterLigues(Database &db, Interaction &ui, const QString &path, const QString &logPath);
ImportOutcome ImporterDepartements(Database &db, Interaction &ui, const QString &path, const QString &logPath);

} // namespace qp::reference_import
