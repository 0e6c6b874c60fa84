#include "platform/ExclusiveFileLock.h"

#include "platform/SharedRights.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qp
{

namespace
{

// Whether the descriptor still designates the file at the path: the holder
// before us removes the file as it lets the lock go, and a lock taken on the
// removed file would guard nothing.
bool toujoursLie(int fd, const QByteArray &path)
{
    struct stat ouvert {
    };
    struct stat nomme {
    };
    return ::fstat(fd, &ouvert) == 0 && ::stat(path.constData(), &nomme) == 0 && ouvert.st_dev == nomme.st_dev &&
           ouvert.st_ino == nomme.st_ino;
}

} // namespace

ExclusiveFileLock::ExclusiveFileLock(QString path) : m_path(std::move(path)) {}

ExclusiveFileLock::~ExclusiveFileLock()
{
    unlock();
}

ExclusiveFileLock::Attempt ExclusiveFileLock::attempt(bool attendre)
{
    const QByteArray native = QFile::encodeName(m_path);
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::fchmod(fd, modeFichierPartage(QFileInfo(m_path).absolutePath()));
    } else if (errno == EEXIST) {
        fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        // Another user's file: the lock needs no write.
        if (fd < 0 && errno == EACCES)
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int erreur = errno;
            // Gone meanwhile: its holder let it go.
            if (erreur == ENOENT)
                return Attempt::Busy;
            // Not even readable: no lock file made here stays so past its
            // first instant (its maker then gives it the folder's rights,
            // and checks after locking that it is still there), so it is
            // one that an earlier version left behind. Removed, it makes
            // room for ours; one we cannot remove, we could not replace.
            if (erreur == EACCES && (::unlink(native.constData()) == 0 || errno == ENOENT))
                return Attempt::Busy;
            return Attempt::Impossible;
        }
    } else {
        return Attempt::Impossible;
    }
    // Waiting, the system hands the lock over as soon as its holder lets it
    // go, however long that takes.
    int pris = -1;
    do
        pris = ::flock(fd, attendre ? LOCK_EX : LOCK_EX | LOCK_NB);
    while (pris != 0 && errno == EINTR);
    // A system that keeps no lock there (a share without its lock service)
    // would refuse again at every try: the wait would never end.
    if (pris != 0 && errno != EWOULDBLOCK) {
        ::close(fd);
        return Attempt::Impossible;
    }
    if (pris != 0 || !toujoursLie(fd, native)) {
        ::close(fd);
        return Attempt::Busy;
    }
    m_fd = fd;
    return Attempt::Locked;
}

bool ExclusiveFileLock::tryLock(int timeoutMs)
{
    const QDeadlineTimer echeance(timeoutMs);
    for (;;) {
        switch (essayer()) {
        case Essai::Pris:
            return true;
        case Essai::Impossible:
            return false;
        case Essai::Tenu:
            break;
        }
        if (echeance.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

ExclusiveFileLock::Essai ExclusiveFileLock::essayer()
{
    if (isLocked())
        return Essai::Pris;
    switch (attempt(false)) {
    case Attempt::Locked:
        return Essai::Pris;
    case Attempt::Busy:
        return Essai::Tenu;
    case Attempt::Impossible:
        break;
    }
    return Essai::Impossible;
}

bool ExclusiveFileLock::lock()
{
    // Busy again only when the file we waited on was let go and removed:
    // the next one is opened at once.
    Attempt essai = isLocked() ? Attempt::Locked : Attempt::Busy;
    while (essai == Attempt::Busy)
        essai = attempt(true);
    return essai == Attempt::Locked;
}

void ExclusiveFileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held: whoever opened it meanwhile sees it gone and
    // opens the next one.
    const QByteArray native = QFile::encodeName(m_path);
    if (toujoursLie(m_fd, native))
        ::unlink(native.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace qp
