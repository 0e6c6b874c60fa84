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
// replaces any file of that name only once complete). `size` receives the
// size of the working file afterwards. Returns -1, or the error number after
// its message.
qint32 CompacterFichierBdd(WorkingDatabase &base, Interaction &ui, qint64 &size, const QString &target,
                           const CompactionHooks &hooks = {});

// Growth test at exit: true when the file has grown by 25 % or more over the
// reference size and the user agrees to a compaction.
bool IsCompactageNecessaire(WorkingDatabase &base, Interaction &ui, qint64 referenceSize, qint64 &currentSize);

// Growth of the file over the reference size, in percent, rounded half to
// even; 0 when there is no reference size.
int croissancePourcent(qint64 referenceSize, qint64 currentSize);

// Compaction with the program's status messages; records the new size in
// `TailleBdd` on success. Returns 0 when no database is open, -1 on success,
// else the error number.
qint32 CompacterBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui, const QString &target = {},
                    const CompactionHooks &hooks = {});

void EnregistrerTailleBdd(ProgramSettings &settings, Interaction &ui, qint64 size);

} // namespace qp::maintenance
