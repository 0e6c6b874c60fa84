#pragma once

// A second user of one installation, for the tests of files that several
// users share: a step run in a child process under another user than the
// one who made the files it meets.

#include <QFile>
#include <QString>

#include <functional>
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
