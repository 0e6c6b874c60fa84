#pragma once

#include <QFileDevice>
#include <QString>

namespace qp
{

// The rights of a file made in `folder` that every user of the folder must
// be able to rewrite (a shared installation): read by everyone, written by
// its owner and by the group and the others when they write the folder,
// whatever the umask of the user who made it.
QFileDevice::Permissions droitsPartages(const QString &folder);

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
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }

private:
    enum class Attempt { Locked, Busy, Impossible };
    Attempt attempt();

    QString m_path;
    int m_fd = -1;
};

} // namespace qp
