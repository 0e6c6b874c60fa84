#pragma once

#include <QString>
#include <QStringList>

namespace qp
{
class Clock;
class Interaction;
class ProgramSettings;
struct Session;
} // namespace qp

namespace qp::maintenance
{

class WorkingDatabase;

// Writes a compacted copy of the working database to `archivePath`, then
// offers to empty the working base of its competitions; on Yes deletes every
// competition (and what hangs on them), runs `statements`, and compacts the
// working file in place. Returns 0 when no database is open, -1 when the
// archive was written and the competitions kept, -2 when the base was reset,
// else the error number of the archive's compaction. A failure of the reset
// is thrown (nothing of it stays: it runs in one transaction).
qint32 ArchiverReinitialiserBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui,
                                const QString &archivePath, const QStringList &statements);

// Menu "Archiver..." and the season-change reminder: asks for the archive
// file, archives, and records the date of a reset. Reports its own errors.
void ArchiverBdd(WorkingDatabase &base, ProgramSettings &settings, const Clock &clock, Interaction &ui);

// Folder in which the archive and load dialogs start.
QString dossierArchive(const Session &session);

} // namespace qp::maintenance
