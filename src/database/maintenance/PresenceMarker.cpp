#include "database/maintenance/PresenceMarker.h"

#include "platform/Error.h"
#include "platform/SharedRights.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qp::maintenance
{

namespace
{

// Open-file-description locks: they conflict between two opens of the same
// file even inside one process (a test can play two workstations) and are not
// dropped when another descriptor of the file is closed.
struct flock fichierEntier(short type)
{
    struct flock fl {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return fl;
}

bool setLock(int fd, short type)
{
    struct flock fl = fichierEntier(type);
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

// Whether a session other than the one of `fd` holds the file (a read-only
// descriptor may ask, though it cannot hold it exclusively). A refused
// question counts as held.
bool autreDetenteur(int fd)
{
    struct flock fl = fichierEntier(F_WRLCK);
#ifdef F_OFD_GETLK
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return true;
#else
    if (::fcntl(fd, F_GETLK, &fl) != 0)
        return true;
#endif
    return fl.l_type != F_UNLCK;
}

bool ouvertEnEcriture(int fd)
{
    return (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
}

// A folder whose system keeps no hard links (some network shares).
bool sansLiensDurs(int erreur)
{
    return erreur == EPERM || erreur == ENOTSUP || erreur == EOPNOTSUPP || erreur == ENOSYS;
}

// Makes the missing marker. Opened with O_CREAT, it would first appear with
// the maker's umask and only then get the folder's rights: a second user
// opening it in between could only read it, and could then never hold it
// exclusively nor remove it. So it is made complete under a name of its own
// and linked to its name, which fails when another session made it first.
// -1 with errno EEXIST when one did.
int creerMarqueur(const QString &path, const std::function<void()> &afterCreation)
{
    const QByteArray native = QFile::encodeName(path);
    const FichierPartageNeuf neuf = creerFichierPartageNeuf(path);
    if (neuf.fd < 0)
        return -1;
    const int lie = ::link(neuf.nom.constData(), native.constData());
    const int erreur = errno;
    ::unlink(neuf.nom.constData());
    int fd = neuf.fd;
    if (lie != 0) {
        ::close(neuf.fd);
        if (!sansLiensDurs(erreur)) {
            errno = erreur;
            return -1;
        }
        // Such a share gives its files the rights of its mount whatever we
        // ask: made in place, the marker is as shared as it can be.
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                    modeFichierPartage(QFileInfo(path).absolutePath()));
        if (fd < 0)
            return -1;
        partagerFichier(path);
    }
    if (afterCreation)
        afterCreation();
    return fd;
}

// Opens the marker, made when missing. A marker that an earlier version made
// for its maker alone is opened read-only (reading is enough to hold it
// shared). -1 with errno ENOENT or EEXIST when it came or went between two
// steps.
int ouvrirMarqueur(const QString &path, const std::function<void()> &afterCreation)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = creerMarqueur(path, afterCreation);
    return fd;
}

// Swaps the files of two names in one step.
bool echanger(const QByteArray &a, const QByteArray &b)
{
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
}

// Replaces the marker `ancien` (open read-only, held shared, under `path`)
// with one that every user writes, held exclusively: its descriptor, or -1
// when another session holds the marker or the folder refuses.
//
// A session may open the marker and hold it between our look and the
// replacement: it would then hold a file that no longer has the name,
// invisible to the others. So the new marker and the earlier one swap names
// (the earlier one keeps the new one's name until we have looked again), and
// swap back when someone holds the earlier one. A folder whose system cannot
// swap keeps the earlier marker.
int remplacerMarqueur(int ancien, const QString &path, const std::function<void()> &beforeReplacement)
{
    const QByteArray native = QFile::encodeName(path);
    const FichierPartageNeuf neuf = creerFichierPartageNeuf(path);
    if (neuf.fd < 0)
        return -1;
    const auto renoncer = [&neuf] {
        ::unlink(neuf.nom.constData());
        ::close(neuf.fd);
        return -1;
    };
    // A new marker no wider than the earlier one gains nothing.
    if (!neuf.droitsPoses || !setLock(neuf.fd, F_WRLCK) || autreDetenteur(ancien))
        return renoncer();
    if (beforeReplacement)
        beforeReplacement();
    if (!echanger(neuf.nom, native))
        return renoncer();
    // Whoever opens the new one meanwhile waits on our exclusive hold and,
    // should it be swapped back, finds it gone and opens the name again.
    if (!stillLinked(ancien, neuf.nom) || autreDetenteur(ancien)) {
        // Back under its name: the new one is ours alone and goes; when
        // the swap back fails, neither name is touched again.
        if (echanger(neuf.nom, native))
            return renoncer();
        ::close(neuf.fd);
        return -1;
    }
    ::unlink(neuf.nom.constData());
    return neuf.fd;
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

bool PresenceMarker::acquire(const QString &databasePath, const PresenceMarkerHooks &hooks)
{
    release();
    const QString path = markerPath(databasePath);
    const QByteArray native = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    // A session that is closing holds the marker exclusively for an instant
    // before removing it; an operation that replaces the file holds it longer.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ouvrirMarqueur(path, hooks.afterCreation);
        if (fd < 0 && (errno == ENOENT || errno == EEXIST))
            continue;
        if (fd < 0)
            throw Error(kFileInUseNumber,
                        QStringLiteral("Le fichier %1 ne peut pas être créé.").arg(QFileInfo(path).fileName()),
                        QStringLiteral("PresenceMarker"));
        if (setLock(fd, F_RDLCK)) {
            if (stillLinked(fd, native)) {
                m_fd = fd;
                m_path = path;
                elargir(hooks.beforeReplacement);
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

// A marker held read-only is one that an earlier version made for its maker
// alone: replaced when nobody else holds it, so that this session can hold
// it exclusively and remove it.
void PresenceMarker::elargir(const std::function<void()> &beforeReplacement)
{
    if (m_fd < 0 || ouvertEnEcriture(m_fd))
        return;
    const int neuf = remplacerMarqueur(m_fd, m_path, beforeReplacement);
    if (neuf < 0)
        return;
    setLock(neuf, F_RDLCK);
    ::close(m_fd);
    m_fd = neuf;
}

void PresenceMarker::release()
{
    if (m_fd < 0)
        return;
    elargir();
    if (setLock(m_fd, F_WRLCK))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool PresenceMarker::tryExclusive()
{
    elargir();
    return m_fd >= 0 && setLock(m_fd, F_WRLCK);
}

void PresenceMarker::acquireExclusive(const QString &databasePath)
{
    acquire(databasePath);
    if (tryExclusive())
        return;
    release();
    throw Error(kFileInUseNumber,
                QStringLiteral("La base de données %1 est en cours d'utilisation...").arg(databasePath),
                QStringLiteral("PresenceMarker"));
}

void PresenceMarker::releaseExclusive()
{
    if (m_fd >= 0)
        setLock(m_fd, F_RDLCK);
}

} // namespace qp::maintenance
