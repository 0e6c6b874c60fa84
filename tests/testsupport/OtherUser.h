#pragma once

// A second user of one installation, for the tests of files that several
// users share: a step run in a child process under another user than the
// one who made the files it meets.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qp::test
{

// Runs `etape` in a child process and tells whether it answered true. When
// the tests run as root, the child runs as nobody, for whom the files root
// made are another user's. As an ordinary user the child keeps the user: the
// test makes the files it meets read-only instead (rendreEtranger), as
// another user's files are to us.
inline bool commeAutreUtilisateur(const std::function<bool()> &etape)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        ::_exit(etape() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file as another user's made under the usual umask is to the one of
// commeAutreUtilisateur: read by everyone, written by nobody else.
inline bool rendreEtranger(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
}

// A folder every user of the machine reaches and writes: a shared
// installation's base folder, and each folder above it that the test made.
inline bool partagerDossier(const QString &dossier)
{
    const auto tous = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFile::setPermissions(dossier, tous);
}

// The first folder on the way to `dossier`, itself included, that the user
// of commeAutreUtilisateur cannot go through; empty when it reaches it.
inline QString barrierePourAutreUtilisateur(const QString &dossier)
{
    QStringList chemin; // from the root down
    for (QDir d(QFileInfo(dossier).absoluteFilePath());; d.cdUp()) {
        chemin.prepend(d.absolutePath());
        if (d.isRoot())
            break;
    }
    for (const QString &etape : chemin) {
        const QByteArray natif = QFile::encodeName(etape);
        if (!commeAutreUtilisateur([&natif] { return ::access(natif.constData(), X_OK) == 0; }))
            return etape;
    }
    return {};
}

// A temporary folder that the user of commeAutreUtilisateur reaches and
// writes, for the tests of what two users of one installation share: made
// in the system's temporary folder or, when that user cannot go through it
// (a private TMPDIR), in /tmp or /var/tmp. Where none will do, raison()
// says why, for the test to skip.
class DossierTemporairePartage
{
public:
    DossierTemporairePartage()
    {
        QStringList empechements;
        for (const QString &parent : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
            if (!QFileInfo(parent).isDir())
                continue;
            if (const QString barriere = barrierePourAutreUtilisateur(parent); !barriere.isEmpty()) {
                empechements << QStringLiteral("nobody cannot go through %1").arg(barriere);
                continue;
            }
            auto dir = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("qp-partage-XXXXXX")));
            if (dir->isValid() && partagerDossier(dir->path())) {
                m_dir = std::move(dir);
                return;
            }
            empechements << QStringLiteral("no folder shared by every user could be made in %1").arg(parent);
        }
        m_raison = QStringLiteral("No temporary folder that a second user reaches (%1): run these tests with "
                                  "TMPDIR naming one.")
                       .arg(empechements.join(QStringLiteral("; ")));
    }
    bool isValid() const { return m_dir != nullptr; }
    QString raison() const { return m_raison; }
    QString path() const { return m_dir ? m_dir->path() : QString(); }
    QString filePath(const QString &nom) const { return QDir(path()).filePath(nom); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_raison;
};

// A process that has ended: the number it had, which no process holds now.
inline pid_t processusTermine()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

} // namespace qp::test
