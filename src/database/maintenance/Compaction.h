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

// Points where a copy can be interrupted, for the tests that prove the
// target survives an interruption.
struct CompactionHooks {
    std::function<void()> afterCopy; // the compacted copy is written, the target not yet replaced
};

// Compacts the working database. With an empty target the file is compacted
// in place by the engine itself (VACUUM): the same file keeps its owner and
// permissions, the change is atomic, and a connection of any other tool
// holding the file makes it refused as in use (kFileInUseNumber). With a
// target, a compacted copy is written beside it, checked, and replaces any
// file of that name only once complete. Gives the size of the working file
// afterwards; throws qp::Error (nothing shown).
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

// Compaction with the program's hourglass and status messages: its success
// or failure message is shown once the file is back in use, before "Prêt";
// records the new size in `TailleBdd`. The engine's work runs to its end.
// True when the file was compacted (false without an open database, or
// after a failure shown).
bool CompacterBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui, const QString &target = {},
                  const CompactionHooks &hooks = {});

void EnregistrerTailleBdd(ProgramSettings &settings, Interaction &ui, qint64 size);

} // namespace qp::maintenance
