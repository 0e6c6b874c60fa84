#include "platform/SharedRights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qp
{

QFileDevice::Permissions droitsPartages(const QString &folder)
{
    const QFileDevice::Permissions dossier = QFileInfo(folder).permissions();
    QFileDevice::Permissions droits = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOwner | QFileDevice::WriteUser;
    for (const QFileDevice::Permission ecriture : {QFileDevice::WriteGroup, QFileDevice::WriteOther})
        if (dossier.testFlag(ecriture))
            droits |= ecriture;
    return droits;
}

mode_t modeFichierPartage(const QString &folder)
{
    const QFileDevice::Permissions droits = droitsPartages(folder);
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH}};
    for (const auto &[droit, bit] : bits)
        if (droits.testFlag(droit))
            mode |= bit;
    return mode;
}

bool partagerFichier(const QString &path)
{
    return QFile::setPermissions(path, droitsPartages(QFileInfo(path).absolutePath()));
}

FichierPartageNeuf creerFichierPartageNeuf(const QString &path)
{
    FichierPartageNeuf neuf;
    neuf.nom = QFile::encodeName(path) + QByteArrayLiteral(".XXXXXX");
    // Made for its maker alone (whatever the umask), so that nobody opens it
    // before it has its rights.
    neuf.fd = ::mkostemp(neuf.nom.data(), O_CLOEXEC);
    if (neuf.fd < 0)
        return neuf;
    // Rights that cannot be set are no failure: such a file system gives
    // every file the rights of its mount, whoever asks.
    neuf.droitsPoses = ::fchmod(neuf.fd, modeFichierPartage(QFileInfo(path).absolutePath())) == 0;
    return neuf;
}

bool creerDossierPartage(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath() || !creerDossierPartage(parent))
        return false;
    if (!QDir().mkdir(info.absoluteFilePath()))
        return QFileInfo(folder).isDir(); // made meanwhile by another user
    mode_t mode = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
    const QFileDevice::Permissions droits = droitsPartages(parent);
    if (droits.testFlag(QFileDevice::WriteGroup))
        mode |= S_IWGRP;
    if (droits.testFlag(QFileDevice::WriteOther))
        mode |= S_IWOTH;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    // The set-group bit the system gave the folder from its parent keeps the
    // group of the files made in it.
    struct stat fait {
    };
    if (::stat(native.constData(), &fait) == 0)
        mode |= fait.st_mode & S_ISGID;
    // A file system that keeps no rights of its own (a share, a FAT key)
    // refuses the change: the folder is there all the same, and is used.
    ::chmod(native.constData(), mode);
    return QFileInfo(folder).isDir();
}

} // namespace qp
