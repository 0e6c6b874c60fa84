#pragma once

// A folder of its own for one operation's temporary files. It is made under
// a parent folder with a fixed prefix followed by six random letters, holds
// a lock file while the operation runs, and is removed with everything in it
// when the operation ends. A folder left by a program that was killed keeps
// a lock that no running program holds: the next start removes it
// (removeAbandonedFolders), and never a folder another program still uses.

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qp
{

class PrivateFolder
{
public:
    PrivateFolder(const QString &parent, const QString &prefix);
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    // False when the folder could not be made.
    bool isValid() const { return m_lock != nullptr; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock; // released before the folder goes
};

// Removes the folders of `parent` named `prefix` and six letters or digits
// whose lock no running program holds (on this machine; a lock taken on
// another machine is left alone). Links and files of such a name are left
// alone. Returns how many folders were removed.
int removeAbandonedFolders(const QString &parent, const QString &prefix);

} // namespace qp
