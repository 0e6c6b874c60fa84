#include "database/maintenance/PresenceMarker.h"

#include "platform/Error.h"
#include "platform/SharedRights.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qp::maintenance
{

namespace
{

// Open-file-description locks: they conflict between two opens of the same
// file even inside one process (a test can play two workstations) and are not
// dropped when another descriptor of the file is closed.
bool setLock(int fd, short type)
{
    struct flock fl {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
#ifdef F_OFD_SETLK
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
#else
    return ::fcntl(fd, F_SETLK, &fl) == 0;
#endif
}

// True while the descriptor still designates the file at the path (another
// session may have removed the marker between our open and our lock).
bool stillLinked(int fd, const QByteArray &path)
{
    struct stat a {
    };
    struct stat b {
    };
    if (::fstat(fd, &a) != 0 || ::stat(path.constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the marker, made when missing with the rights of its folder so that
// every user of the installation joins it whoever made it. -1 with errno
// ENOENT when it went between two steps.
int ouvrirMarqueur(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        partagerFichier(path);
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    // Another user's marker made by an earlier version, written by its maker
    // alone: held shared all the same (reading is enough for that).
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

PresenceMarker::~PresenceMarker()
{
    release();
}

QString PresenceMarker::markerPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lck");
}

bool PresenceMarker::acquire(const QString &databasePath)
{
    release();
    const QString path = markerPath(databasePath);
    const QByteArray native = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    // A session that is closing holds the marker exclusively for an instant
    // before removing it; an operation that replaces the file holds it longer.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ouvrirMarqueur(path);
        if (fd < 0 && errno == ENOENT)
            continue;
        if (fd < 0)
            throw Error(kFileInUseNumber,
                        QStringLiteral("Le fichier %1 ne peut pas être créé.").arg(QFileInfo(path).fileName()),
                        QStringLiteral("PresenceMarker"));
        if (setLock(fd, F_RDLCK)) {
            if (stillLinked(fd, native)) {
                m_fd = fd;
                m_path = path;
                return existed;
            }
            ::close(fd);
            continue;
        }
        ::close(fd);
        QThread::msleep(20);
    }
    throw Error(kFileInUseNumber,
                QStringLiteral("La base de données %1 est en cours d'utilisation...").arg(databasePath),
                QStringLiteral("PresenceMarker"));
}

void PresenceMarker::release()
{
    if (m_fd < 0)
        return;
    if (setLock(m_fd, F_WRLCK))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool PresenceMarker::tryExclusive()
{
    return m_fd >= 0 && setLock(m_fd, F_WRLCK);
}

void PresenceMarker::releaseExclusive()
{
    if (m_fd >= 0)
        setLock(m_fd, F_RDLCK);
}

} // namespace qp::maintenance
