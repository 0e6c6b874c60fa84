/*
 * Replaces, copies and removes files, and turns system error numbers into French phrases for the
 * user. A ReplacingFile gathers bytes in a buffer and writes them to an unnamed or hidden file in
 * the destination's folder; commit() flushes that file, renames it over the destination, then
 * flushes the folder. Working in the destination's folder keeps the final rename within one file
 * system. copierFichier returns its failure as a phrase, where remplacer, supprimer and
 * ReplacingFile throw Error.
 */
#include "platform/FileReplace.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qp
{

namespace
{
[[noreturn]] void fail(const QString &what, const QString &path)
{
    // Copied before the message is built, since a library call in between may change errno.
    const int err = errno;
    throw Error(err == 0 ? 75 : err,
                QStringLiteral("%1 %2 : %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))),
                QStringLiteral("fichiers"));
}

// A folder that cannot be opened or flushed is passed over in silence: the callers have already
// done their rename by then.
void syncPath(const QByteArray &native, int flags)
{
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

void synchroniser(const QString &path)
{
    // A read-only descriptor is enough: fsync writes out the file's pending data, whichever
    // descriptor wrote it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("Impossible d'ouvrir"), path);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        fail(QStringLiteral("Impossible d'écrire"), path);
}

// rename works only within one file system; across two this throws, and remplacerParCopie is the
// way. The source's content is not flushed here: a caller that needs it to survive a power cut
// calls synchroniser first.
void remplacer(const QString &source, const QString &destination)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) != 0)
        fail(QStringLiteral("Impossible de remplacer"), destination);
    // The new name is a change to the folder, so the folder too must reach the disk.
    syncPath(QFile::encodeName(QFileInfo(destination).absolutePath()), O_RDONLY | O_DIRECTORY);
}

void supprimer(const QString &path)
{
    QFileInfo info(path);
    // exists() follows a link and is false when its target is gone; isSymLink() still sees such a
    // link, so it is removed too.
    if (!info.exists() && !info.isSymLink())
        return;
    if (info.isDir() || !QFile::remove(path))
        throw Error(75, QStringLiteral("Impossible de supprimer %1").arg(path), QStringLiteral("fichiers"));
}

// Gives a fragment without capital or full stop, to be set in parentheses or after a colon.
QString raisonEchecFichier(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("l'espace disque manque");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    case EACCES:
    case EPERM:
        return QStringLiteral("l'accès est refusé");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("le dossier n'existe pas");
    case EISDIR:
        return QStringLiteral("un dossier porte ce nom");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case EIO:
        return QStringLiteral("le disque ne répond pas (erreur d'entrée-sortie)");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers sont ouverts");
    default:
        return QStringLiteral("erreur système n° %1").arg(systemError);
    }
}

namespace
{

constexpr qint64 kReplacingBuffer = 64 * 1024;

// A name beside `destination` that no file has: hidden, after the
// destination's name, with six random letters.
QByteArray siblingName(const QString &destination)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const QFileInfo info(destination);
    QByteArray suffix(6, 'x');
    for (char &c : suffix)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')) + suffix;
}

} // namespace

std::optional<QString> copierFichier(const QString &source, const QString &destination)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return QStringLiteral("il ne peut pas être lu (%1)").arg(raisonEchecFichier(errno));
    const QByteArray target = QFile::encodeName(destination);
    // O_EXCL refuses a name already taken, so the unlink after a failure concerns a copy this call
    // made itself. Mode 0600 leaves the copy to its owner alone, whatever the source's mode.
    const int out = ::open(target.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return QStringLiteral("sa copie ne peut pas être écrite (%1)").arg(raisonEchecFichier(err));
    }
    std::optional<QString> failure;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = QStringLiteral("il ne peut pas être lu (%1)").arg(raisonEchecFichier(errno));
            break;
        }
        if (n == 0)
            break;
        // write() may take fewer bytes than asked: 40000 taken out of 65536 leave 25536 for the
        // next turn. A write of 0 bytes counts as an I/O error, or the loop might never end.
        for (ssize_t done = 0; done < n && !failure;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                failure = QStringLiteral("sa copie ne peut pas être écrite (%1)")
                              .arg(raisonEchecFichier(w < 0 ? errno : EIO));
            else
                done += w;
        }
        if (failure)
            break;
    }
    ::close(in);
    // Some file systems report a failed write only at close. An earlier failure is kept, being the
    // first cause.
    if (::close(out) != 0 && !failure)
        failure = QStringLiteral("sa copie ne peut pas être écrite (%1)").arg(raisonEchecFichier(errno));
    if (failure)
        ::unlink(target.constData());
    return failure;
}

// The path is made absolute at once, so a later change of working directory does not move the
// destination. A throw from a constructor skips the destructor, so nothing may be left open or
// named on these failures.
ReplacingFile::ReplacingFile(const QString &destination) : m_destination(QFileInfo(destination).absoluteFilePath())
{
    const QByteArray target = QFile::encodeName(m_destination);
    struct stat st {
    };
    // lstat looks at a link itself, which is neither a folder nor a regular file: it passes both
    // checks, and the new file gets 0666 less the mask.
    const bool exists = ::lstat(target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        fail(EISDIR);
    // A read-only file is not written over, whoever runs the program.
    if (exists && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        fail(EACCES);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_destination).absolutePath());
    // The mask drops the file type and keeps the permission bits: 0100640 gives 0640.
    const mode_t mode = exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0666;
#ifdef O_TMPFILE
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#endif
    if (m_fd < 0) {
        // A file system without unnamed files: a hidden name beside it.
        for (int essai = 0; essai < 100 && m_fd < 0; ++essai) {
            // m_tempName is set only on this path; commit() takes an empty one to mean an unnamed
            // file. Another name is drawn only when this one is taken (EEXIST).
            m_tempName = siblingName(m_destination);
            m_fd = ::open(m_tempName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            const int err = errno;
            m_tempName.clear();
            fail(err);
        }
    }
    // The old file's permissions go to the new one (the mask may have cut them).
    if (exists && S_ISREG(st.st_mode))
        ::fchmod(m_fd, mode);
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

// An unnamed file vanishes when its descriptor closes; a named one must be unlinked. The fields
// are reset, so a second call does nothing.
void ReplacingFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_committed && !m_tempName.isEmpty())
        ::unlink(m_tempName.constData());
    m_tempName.clear();
}

// The Error's number is 75 whatever the cause; the system's number only chooses the phrase.
void ReplacingFile::fail(int systemError) const
{
    throw Error(75,
                QStringLiteral("Le fichier %1 ne peut pas être écrit : %2.")
                    .arg(QDir::toNativeSeparators(m_destination), raisonEchecFichier(systemError)),
                QStringLiteral("fichiers"));
}

// The whole buffer goes out once it reaches 64 KiB: 60 KiB held and 10 more make one flush of 70.
// A write error can therefore surface at a later call, or in commit().
void ReplacingFile::write(QByteArrayView bytes)
{
    m_buffer.append(bytes);
    if (m_buffer.size() >= kReplacingBuffer)
        flushBuffer();
}

void ReplacingFile::flushBuffer()
{
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.constData() + done, static_cast<size_t>(m_buffer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += n;
    }
    m_buffer.clear();
}

// The content is flushed before the rename, or a power cut could leave the destination's name on
// an incomplete file. A second call throws, the descriptor being closed.
void ReplacingFile::commit()
{
    if (m_fd < 0)
        fail(EBADF);
    flushBuffer();
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (m_tempName.isEmpty()) {
        // The unnamed file gets a hidden name beside the destination, then
        // takes the destination's place.
        const QByteArray proc = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
        int err = 0;
        for (int essai = 0; essai < 100; ++essai) {
            const QByteArray name = siblingName(m_destination);
            // linkat never replaces an existing name, hence a hidden name first and a rename
            // after.
            if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(m_fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0) {
                m_tempName = name;
                err = 0;
                break;
            }
            err = errno;
            if (err != EEXIST)
                break;
        }
        if (m_tempName.isEmpty())
            fail(err == 0 ? EIO : err);
    }
    ::close(m_fd);
    m_fd = -1;
    const QByteArray target = QFile::encodeName(m_destination);
    if (std::rename(m_tempName.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(m_tempName.constData());
        m_tempName.clear();
        fail(err);
    }
    m_committed = true;
    m_tempName.clear();
    syncPath(QFile::encodeName(QFileInfo(m_destination).absolutePath()), O_RDONLY | O_DIRECTORY);
}

// The source is opened first, so an unreadable one leaves the destination's folder untouched. A
// throw midway destroys `sortie` uncommitted, which drops the partial copy.
void remplacerParCopie(const QString &source, const QString &destination)
{
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly))
        throw Error(75,
                    QStringLiteral("Le fichier %1 ne peut pas être lu : %2.")
                        .arg(QDir::toNativeSeparators(source), entree.errorString()),
                    QStringLiteral("fichiers"));
    ReplacingFile sortie(destination);
    QByteArray bloc(kReplacingBuffer, Qt::Uninitialized);
    for (;;) {
        const qint64 lu = entree.read(bloc.data(), bloc.size());
        if (lu < 0)
            throw Error(75,
                        QStringLiteral("Le fichier %1 ne peut pas être lu : %2.")
                            .arg(QDir::toNativeSeparators(source), entree.errorString()),
                        QStringLiteral("fichiers"));
        if (lu == 0)
            break;
        sortie.write(QByteArrayView(bloc.constData(), lu));
    }
    sortie.commit();
}

// Canonical paths resolve links, so a link and its target compare equal. A missing file has no
// canonical path; the absolute paths are then compared as text.
bool memeFichier(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace qp
