#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

enum class ResultatArchivage {
    NonArchivee,   // no database open, or the archive's compaction failed (shown)
    Archivee,      // the archive was written and the competitions kept
    Reinitialisee, // the archive was written and the working base reset
};

// Writes a compacted copy of the working database to `archivePath`, then
// offers to empty the working base of its competitions; on Yes deletes every
// competition (and what hangs on them) and the qualifiable athletes, and
// compacts the working file in place. A failure of the reset is thrown
// (nothing of it stays: it runs in one transaction).
ResultatArchivage ArchiverReinitialiserBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui,
                                           const QString &archivePath);

// Menu "Archiver..." and the season-change reminder: asks for the archive
// file, archives, and records the date of a reset. Reports its own errors.
// `libererBase`, when given, runs once the file is chosen, before the
// archive is written: it closes the open competitions (writing what is being
// typed, so that the archive holds it and a reset cannot delete rows still
// shown); its false (a window kept open) ends the archive with nothing done.
void ArchiverBdd(WorkingDatabase &base, ProgramSettings &settings, const Clock &clock, Interaction &ui,
                 const std::function<bool()> &libererBase = {});

// Folder in which the archive and load dialogs start.
QString dossierArchive(const Session &session);

} // namespace qp::maintenance
