#pragma once

#include "platform/SharedRights.h"

#include <QString>

namespace qp
{

// A lock that one process at a time holds, on a lock file beside what it
// guards. The lock is the system's advisory lock on the file, not the file's
// presence: the system drops it when its holder ends, killed or not, so a
// lock file left behind never stops anyone. Whoever takes the lock next uses
// that file, read-only when another user made it, and removes it on release.
// A lock file is made with the rights of its folder (droitsPartages), so
// that every user who writes the folder can take it.
class ExclusiveFileLock
{
public:
    explicit ExclusiveFileLock(QString path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    // Takes the lock, waiting up to `timeoutMs` while another process holds
    // it; false when it is still held then, or at once when the lock file
    // can be neither opened nor made.
    bool tryLock(int timeoutMs = 0);
    // Takes the lock, waiting as long as another process holds it (one that
    // dies lets it go); false only when the lock file can be neither opened
    // nor made.
    bool lock();
    // One try, without waiting: whether the lock is now ours, held by
    // another process, or impossible to take (its file can be neither
    // opened nor made).
    enum class Essai { Pris, Tenu, Impossible };
    Essai essayer();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }

private:
    enum class Attempt { Locked, Busy, Impossible };
    // With `attendre`, waits while another process holds the lock.
    Attempt attempt(bool attendre);

    QString m_path;
    int m_fd = -1;
};

} // namespace qp
