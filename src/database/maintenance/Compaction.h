#pragma once

#include <QString>
#include <functional>

namespace qp
{
class Interaction;
class ProgramSettings;
} // namespace qp

namespace qp::maintenance
{

class WorkingDatabase;

// Points where a compaction can be interrupted, for the tests that prove the
// working file survives an interruption.
struct CompactionHooks {
    std::function<void()> afterCopy; // the compacted copy is written, the working file not yet replaced
};

// Compacts the working database. With an empty target the file is compacted
// in place: a compacted copy is written beside it, checked, and then takes
// the file's place in one rename, so a failure at any point leaves the
// original file whole. With a target, a compacted copy is written there (and
// replaces any file of that name only once complete). Gives the size of the
// working file afterwards; throws qp::Error (nothing shown).
qint64 CompacterFichierBdd(WorkingDatabase &base, const QString &target, const CompactionHooks &hooks = {});

// The growth test at exit: whether a compaction is wanted, and the size of
// the working file it read.
struct BesoinCompactage {
    bool necessaire = false;
    qint64 tailleActuelle = 0;
    explicit operator bool() const { return necessaire; }
};
// Wanted when the file has grown by 25 % or more over the reference size and
// the user agrees to a compaction.
BesoinCompactage IsCompactageNecessaire(WorkingDatabase &base, Interaction &ui, qint64 referenceSize);

// Growth of the file over the reference size, in percent, rounded half to
// even; 0 when there is no reference size.
int croissancePourcent(qint64 referenceSize, qint64 currentSize);

// Compaction with the program's status messages and its success or failure
// message; records the new size in `TailleBdd`. True when the file was
// compacted (false without an open database, or after a failure shown).
bool CompacterBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui, const QString &target = {},
                  const CompactionHooks &hooks = {});

void EnregistrerTailleBdd(ProgramSettings &settings, Interaction &ui, qint64 size);

} // namespace qp::maintenance
