#include "platform/PrivateFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qp
{

namespace
{
const QString kPrivateFolderLock = QStringLiteral("verrou.lock");
constexpr qint64 kPrivateFolderGrace = 60; // seconds

// A lock is never stale by its age: an operation may last long, and a lock
// of another machine cannot be checked from here.
std::unique_ptr<QLockFile> privateFolderLock(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kPrivateFolderLock));
    lock->setStaleLockTime(0);
    return lock;
}
} // namespace

PrivateFolder::PrivateFolder(const QString &parent, const QString &prefix)
    : m_dir(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    auto lock = privateFolderLock(m_dir.path());
    if (lock->tryLock(0))
        m_lock = std::move(lock);
}

int removeAbandonedFolders(const QString &parent, const QString &prefix)
{
    const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(prefix) +
                                  QStringLiteral("[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir dir(parent);
    for (const QString &entry : dir.entryList({prefix + QStringLiteral("*")},
                                              QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!name.match(entry).hasMatch())
            continue;
        const QString folder = dir.filePath(entry);
        if (QFileInfo(folder).isSymLink())
            continue;
        // A folder made a moment ago may not have its lock yet.
        const QFileInfo lockFile(QDir(folder).filePath(kPrivateFolderLock));
        if (!lockFile.exists() &&
            QFileInfo(folder).lastModified().secsTo(QDateTime::currentDateTime()) < kPrivateFolderGrace)
            continue;
        auto lock = privateFolderLock(folder);
        if (!lock->tryLock(0))
            continue;
        lock->unlock();
        if (QDir(folder).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace qp
