#pragma once

#include <QString>
#include <QStringList>

class QStorageInfo;

namespace qp::zip
{

// Outcome of an archive operation: `ok` false carries a reason in French,
// and the archive library's own text in `detail` when it said something.
// For a membership test, `found` tells whether the member is there.
struct Result {
    bool ok = false;
    bool found = false;
    QString error;
    QString detail{};

    static Result success(bool found = false) { return {true, found, {}}; }
    static Result failure(QString reason, QString detail = {})
    {
        return {false, false, std::move(reason), std::move(detail)};
    }
    explicit operator bool() const { return ok; }
};

// Archives are zip files. A non-empty password protects each member with the
// traditional PKWARE encryption, which every zip tool reads (and which the
// federation's packages use); an empty password means no protection.
// Passwords are encoded in Windows-1252, as the archives made on Windows.

// Writes a new archive holding `filePath` under its own file name. An
// existing archive at `archivePath` is replaced only once the new one is
// complete (written to a temporary file first).
Result compressFile(const QString &filePath, const QString &archivePath, const QString &password);

// Same with several files, each under its own file name.
Result compressFiles(const QStringList &filePaths, const QString &archivePath, const QString &password);

// Extracts the member `memberName` (found without regard to letter case) into
// `destinationFolder`, keeping its relative path. Refused: a member name that
// is absolute, holds a drive or a ".." component, a symbolic link, and any
// path that would land outside the destination folder. A wrong password, a
// damaged member (CRC) or a write failure fail and leave no partial file.
// With `maxSize` (bytes, -1 for none) a larger member is refused before and
// while it is read; one larger than the free space of the destination's disk
// is refused before anything is written. The file takes the member's
// modification time.
Result extractFile(const QString &archivePath, const QString &memberName, const QString &destinationFolder,
                   const QString &password, qint64 maxSize = -1);

// Whether the archive holds `memberName` (without regard to letter case).
// A non-empty password is also checked against a protected member: a wrong
// one fails. An archive that cannot be read fails.
Result containsFile(const QString &archivePath, const QString &memberName, const QString &password);

// Names of the members of an archive, in archive order (empty on failure,
// with the reason in `error` when given).
QStringList memberNames(const QString &archivePath, QString *error = nullptr);

// Whether `bytes` fit in the free space of the disk holding `folder`; the
// failure names `what` and both sizes (in Mo).
Result roomFor(const QString &folder, qint64 bytes, const QString &what);
// Same with the folder's disk as Qt read it: invalid where the mount table
// cannot be read (a chroot, some containers), the free space then comes
// from the folder itself. Room is assumed only when neither tells.
Result roomFor(const QString &folder, qint64 bytes, const QString &what, const QStorageInfo &storage);

// Whether a member name is a safe relative path: not empty, not absolute,
// no drive letter, no "." or ".." component ('/' and '\' both separate).
bool isSafeMemberName(const QString &memberName);

} // namespace qp::zip
