#include "platform/FileReplace.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qp
{

namespace
{
[[noreturn]] void fail(const QString &what, const QString &path)
{
    const int err = errno;
    throw Error(err == 0 ? 75 : err,
                QStringLiteral("%1 %2 : %3").arg(what, path, QString::fromLocal8Bit(std::strerror(err))),
                QStringLiteral("fichiers"));
}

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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("Impossible d'ouvrir"), path);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        fail(QStringLiteral("Impossible d'écrire"), path);
}

void remplacer(const QString &source, const QString &destination)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) != 0)
        fail(QStringLiteral("Impossible de remplacer"), destination);
    syncPath(QFile::encodeName(QFileInfo(destination).absolutePath()), O_RDONLY | O_DIRECTORY);
}

void supprimer(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (info.isDir() || !QFile::remove(path))
        throw Error(75, QStringLiteral("Impossible de supprimer %1").arg(path), QStringLiteral("fichiers"));
}

bool memeFichier(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

} // namespace qp
