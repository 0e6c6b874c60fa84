/*
 * Packs files into a zip, extracts or tests for one member and lists member names, all through
 * libzip. The reading calls open the archive into an owning pointer and find a member by name, and
 * what they read of it passes through one block loop that hands the data to a callback. Failures
 * carry a French sentence for the user and, where libzip is the cause, its own text as detail.
 * Extraction checks names, links, size and disk room before it opens the member, and commits the
 * output only once the member has been read to its end.
 */
#include "platform/Zip.h"

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace qp::zip
{

namespace
{

// Packing and reading both go through here, so a password gives the same bytes on both sides: "é"
// is the single byte 0xE9.
QByteArray encodePassword(const QString &password)
{
    return toWindows1252(password);
}

// Serves when zip_open has failed and there is no archive to ask. The text is copied into a
// QString before zip_error_fini, because the string may belong to the error object.
QString libzipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveError(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// What a libzip failure means, in the user's words; a failure of the system
// says its own reason.
QString zipReason(int code, int systemError = 0)
{
    // These codes have a meaning of their own and win over the system error. The others show the
    // system's reason if there is one, and only then the general sentences further down:
    // ZIP_ER_OPEN with a system error gives that error's reason, without one "l'archive ne peut
    // pas être lue".
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("ce n'est pas une archive zip");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
#ifdef ZIP_ER_COMPRESSED_DATA
    case ZIP_ER_COMPRESSED_DATA:
#endif
        return QStringLiteral("l'archive est endommagée");
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("mot de passe incorrect");
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("mot de passe requis");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("sa méthode de compression n'est pas prise en charge");
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("sa méthode de chiffrement n'est pas prise en charge");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("une archive en plusieurs volumes n'est pas prise en charge");
    case ZIP_ER_MEMORY:
        return QStringLiteral("la mémoire manque");
    default:
        break;
    }
    if (systemError != 0)
        return raisonEchecFichier(systemError);
    switch (code) {
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN:
        return QStringLiteral("l'archive ne peut pas être lue");
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
        return QStringLiteral("l'archive ne peut pas être écrite");
    default:
        return QStringLiteral("erreur d'archive n° %1").arg(code);
    }
}

QString archiveReason(zip_t *archive)
{
    zip_error_t *e = zip_get_error(archive);
    // The system code is passed on only for the type ZIP_ET_SYS. For a zlib failure the same field
    // holds a zlib code, which would be taken for an errno.
    return zipReason(zip_error_code_zip(e), zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0);
}

// The same rule for an error that is not the archive's: one built from zip_open's code, or one
// held by an open member.
QString libzipReason(const zip_error_t &error)
{
    return zipReason(zip_error_code_zip(&error),
                     zip_error_system_type(&error) == ZIP_ET_SYS ? zip_error_code_system(&error) : 0);
}

// Closes a read-only archive (discarding never writes anything).
struct ArchiveCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Callers declare the FilePtr after the ArchivePtr, so it is destroyed first and the member is
// closed while its archive still exists.
struct FileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// Answers null on failure, with the user's sentence in `error`; `detail` is filled only when
// libzip itself refused the archive.
ArchivePtr openForReading(const QString &archivePath, QString &error, QString &detail)
{
    if (!QFileInfo(archivePath).isFile()) {
        error = QStringLiteral("Archive introuvable : %1").arg(archivePath);
        return {};
    }
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!z) {
        zip_error_t e;
        // For a system failure libzip takes the current errno here, so this must come before any
        // call that could change errno.
        zip_error_init_with_code(&e, code);
        error = QStringLiteral("Archive illisible : %1 : %2").arg(archivePath, libzipReason(e));
        zip_error_fini(&e);
        detail = libzipError(code);
        return {};
    }
    return ArchivePtr(z);
}

// Index of a member, found without regard to letter case; -1 when absent.
zip_int64_t locate(zip_t *z, const QString &memberName)
{
    // Zip names are separated by '/': a request for "a\b.txt" is looked up as "a/b.txt". As case
    // is ignored too, the stored name can differ from the one asked for.
    QString name = memberName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return zip_name_locate(z, name.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

bool isSymlink(zip_t *z, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0)
        return false;
    // A Unix entry keeps its st_mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal 120777,
    // a symbolic link. Entries of other systems use these bits otherwise, hence the test on the
    // system first.
    return opsys == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

FilePtr openMember(zip_t *z, zip_uint64_t index, const QString &password, QString &error, QString &detail)
{
    // Kept in a variable so that the pointer from constData() stays valid during the call.
    const QByteArray pw = encodePassword(password);
    // An empty password takes the plain opening, so an encrypted member fails with ZIP_ER_NOPASSWD
    // and the user reads "Mot de passe requis".
    zip_file_t *f =
        password.isEmpty() ? zip_fopen_index(z, index, 0) : zip_fopen_index_encrypted(z, index, 0, pw.constData());
    if (!f) {
        const int code = zip_error_code_zip(zip_get_error(z));
        if (code == ZIP_ER_WRONGPASSWD)
            error = QStringLiteral("Mot de passe incorrect");
        else if (code == ZIP_ER_NOPASSWD)
            error = QStringLiteral("Mot de passe requis");
        else
            error = QStringLiteral("Fichier illisible dans l'archive : ") + archiveReason(z);
        detail = archiveError(z);
    }
    // Null after a failure, with both texts filled; callers test the pointer before reading.
    return FilePtr(f);
}

// After a wrong password, damaged data and badly decrypted data look the same, which is why the
// message for these codes names both causes.
bool isGarbled(int code)
{
#ifdef ZIP_ER_COMPRESSED_DATA
    if (code == ZIP_ER_COMPRESSED_DATA)
        return true;
#endif
    return code == ZIP_ER_CRC || code == ZIP_ER_ZLIB;
}

// Reads a member to its end, handing each block to `sink`; the CRC checked
// at the end is what refuses a wrong password that passed the header byte.
bool readMember(zip_file_t *member, QString &error, QString &detail,
                const std::function<bool(const char *, zip_int64_t)> &sink)
{
    // Reading by blocks of 64 KiB keeps memory use constant whatever the member's size.
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(member, buffer, sizeof buffer);
        if (n < 0) {
            // A wrong password that passed the header byte gives garbled
            // data: the decompressor or the CRC is what refuses it.
            zip_error_t *e = zip_file_get_error(member);
            const int code = zip_error_code_zip(e);
            error = isGarbled(code) ? QStringLiteral("Mot de passe incorrect ou fichier endommagé")
                                    : QStringLiteral("Fichier illisible dans l'archive : ") + libzipReason(*e);
            detail = QString::fromUtf8(zip_file_strerror(member));
            return false;
        }
        if (n == 0)
            return true;
        // A sink that stops the reading sets `error` itself; nothing is filled in for it here.
        if (!sink(buffer, n))
            return false;
    }
}

bool isInside(const QString &canonicalFolder, const QString &canonicalPath)
{
    // The added '/' makes the prefix a whole folder name: "/data/in" holds "/data/in/a" but not
    // "/data/input". The root "/" already ends with one. Both paths must be canonical, as links
    // and ".." are not resolved here.
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder
                                                                               : canonicalFolder + QLatin1Char('/'));
}

// The bytes a user may still write on the disk of `folder`, -1 when unknown.
qint64 freeBytes(const QString &folder, const QStorageInfo &storage)
{
    if (storage.isValid())
        return storage.bytesAvailable();
    struct statvfs disk = {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return -1;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes are 4,096,000 bytes.
    return static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
}

// Rounds up: 1 byte gives 1, 1,048,577 bytes give 2, and 0 stays 0.
qint64 megabytes(qint64 bytes)
{
    constexpr qint64 kMo = qint64(1) << 20;
    return (bytes + kMo - 1) / kMo;
}

} // namespace

Result roomFor(const QString &folder, qint64 bytes, const QString &what)
{
    return roomFor(folder, bytes, what, QStorageInfo(folder));
}

Result roomFor(const QString &folder, qint64 bytes, const QString &what, const QStorageInfo &storage)
{
    const qint64 free = freeBytes(folder, storage);
    // Unknown free space does not stop the extraction. A size equal to the free space is accepted.
    if (free < 0 || bytes <= free)
        return Result::success();
    // The need is rounded up and the free space down, so the message cannot show two equal
    // figures: 1.5 needed with 1.2 free reads 2 against 1.
    return Result::failure(QStringLiteral("Espace disque insuffisant pour extraire %1 : %2 Mo nécessaires, %3 Mo "
                                          "disponibles dans %4")
                               .arg(what)
                               .arg(megabytes(bytes))
                               .arg(free >> 20)
                               .arg(QDir::toNativeSeparators(folder)));
}

bool isSafeMemberName(const QString &memberName)
{
    if (memberName.isEmpty())
        return false;
    QString name = memberName;
    // Both separators are made one before the tests, so "..\x" is cut into ".." and "x" like
    // "../x".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false; // "C:..." is a drive, even without a separator after it
    if (name.endsWith(QLatin1Char('/')))
        return false; // a folder, not a file
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // An empty part comes from a doubled separator, as in "a//b".
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        // A NUL would end the name early wherever it is passed on as a C string.
        if (part.contains(QChar(0)))
            return false;
    }
    return true;
}

Result compressFile(const QString &filePath, const QString &archivePath, const QString &password)
{
    return compressFiles(QStringList{filePath}, archivePath, password);
}

// The whole list is checked before the archive is opened, so a missing file or a name clash leaves
// an archive already there as it was. Members are stored under their bare file names, without
// folders.
Result compressFiles(const QStringList &filePaths, const QString &archivePath, const QString &password)
{
    if (filePaths.isEmpty())
        return Result::failure(QStringLiteral("Aucun fichier à compresser"));
    QStringList names;
    for (const QString &path : filePaths) {
        if (!QFileInfo(path).isFile())
            return Result::failure(QStringLiteral("Fichier introuvable : %1").arg(path));
        // Two files of one name would leave only the last in the archive.
        const QString name = QFileInfo(path).fileName();
        // Case is ignored as in locate(), which could not tell "Note.txt" from "NOTE.TXT".
        if (names.contains(name, Qt::CaseInsensitive))
            return Result::failure(QStringLiteral("Deux fichiers portent le nom %1").arg(name));
        names << name;
    }
    int code = 0;
    // An existing archive is treated as empty, not added to.
    zip_t *z = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString reason = libzipReason(e);
        zip_error_fini(&e);
        return Result::failure(QStringLiteral("Impossible de créer l'archive %1 : %2").arg(archivePath, reason),
                               libzipError(code));
    }

    const QByteArray pw = encodePassword(password);
    // The reason is read before zip_discard, since the error lives in the archive. After this call
    // `z` is gone, so each use returns at once.
    auto fail = [z](const QString &what) {
        Result r = Result::failure(QStringLiteral("%1 : %2").arg(what, archiveReason(z)), archiveError(z));
        zip_discard(z);
        return r;
    };
    for (const QString &path : filePaths) {
        // Only names the file, from its start to its end: libzip reads the content in zip_close,
        // so the files must remain in place until then.
        zip_source_t *source = zip_source_file(z, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return fail(path);
        const QString memberName = QFileInfo(path).fileName();
        const zip_int64_t index =
            zip_file_add(z, memberName.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns the source only once zip_file_add has succeeded; after a failure it
            // is still ours to free.
            zip_source_free(source);
            return fail(path);
        }
        if (!password.isEmpty() &&
            zip_file_set_encryption(z, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE, pw.constData()) != 0)
            return fail(path);
    }
    // libzip writes a temporary file and renames it over the archive on close.
    if (zip_close(z) != 0)
        return fail(QStringLiteral("Impossible d'écrire l'archive %1").arg(archivePath));
    // A successful zip_close has freed `z`; a failed one leaves it open, and fail() discards it.
    return Result::success();
}

Result extractFile(const QString &archivePath, const QString &memberName, const QString &destinationFolder,
                   const QString &password, qint64 maxSize)
{
    if (!isSafeMemberName(memberName))
        return Result::failure(QStringLiteral("Nom de fichier refusé dans l'archive : %1").arg(memberName));
    QString error;
    QString detail;
    ArchivePtr z = openForReading(archivePath, error, detail);
    if (!z)
        return Result::failure(error, detail);
    const zip_int64_t found = locate(z.get(), memberName);
    if (found < 0)
        return Result::failure(QStringLiteral("Fichier absent de l'archive : %1").arg(memberName));
    const auto index = static_cast<zip_uint64_t>(found);
    // The name in the archive is checked as well as the caller's, since the two may differ in
    // case. A link is refused because its data is a path, not a file's content.
    const QString storedName = QString::fromUtf8(zip_get_name(z.get(), index, ZIP_FL_ENC_GUESS));
    if (!isSafeMemberName(storedName) || isSymlink(z.get(), index))
        return Result::failure(QStringLiteral("Fichier refusé dans l'archive : %1").arg(storedName));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), index, 0, &st) != 0)
        return Result::failure(QStringLiteral("Fichier illisible dans l'archive : ") + archiveReason(z.get()),
                               archiveError(z.get()));
    // A negative maxSize means no limit, and 0 lets only empty members through. The sign is tested
    // before the cast, which would turn -1 into a huge limit.
    const auto tooLarge = [&](zip_uint64_t size) { return maxSize >= 0 && size > static_cast<zip_uint64_t>(maxSize); };
    const QString tooLargeText = QStringLiteral("Fichier trop volumineux dans l'archive : %1 (plus de %2 Mo)")
                                     .arg(storedName)
                                     .arg(megabytes(maxSize));
    // A declared size over the limit is refused before any folder is created.
    if ((st.valid & ZIP_STAT_SIZE) && tooLarge(st.size))
        return Result::failure(tooLargeText);

    // The target keeps the caller's relative path, checked to stay inside the
    // destination once links in the existing folders are resolved.
    QString relative = memberName;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The folder must exist before the next step: canonicalFilePath() answers an empty string for
    // a missing path.
    if (!QDir().mkpath(destinationFolder))
        return Result::failure(QStringLiteral("Dossier inaccessible : %1").arg(destinationFolder));
    const QString root = QFileInfo(destinationFolder).canonicalFilePath();
    const QString target = QDir(root).filePath(relative);
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return Result::failure(QStringLiteral("Dossier inaccessible : %1").arg(parent));
    const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
    // If "x" in the destination is a link to another folder, the member "x/a.txt" has that other
    // folder as its canonical parent and is refused.
    if (root.isEmpty() || !isInside(root, canonicalParent))
        return Result::failure(QStringLiteral("Chemin hors du dossier de destination : %1").arg(memberName));
    const QFileInfo targetInfo(target);
    // The check above covers only the parent, so a link standing at the target itself is tested
    // here. A folder of that name cannot give way to a file.
    if (targetInfo.isSymLink() || targetInfo.isDir())
        return Result::failure(QStringLiteral("Destination refusée : %1").arg(target));
    // Room is measured at the parent, which may lie on another disk than the root. The unsigned
    // size is capped at INT64_MAX, as a larger one would turn negative and pass for small.
    if (st.valid & ZIP_STAT_SIZE) {
        if (const Result room =
                roomFor(parent, static_cast<qint64>(std::min<zip_uint64_t>(st.size, INT64_MAX)), storedName);
            !room)
            return room;
    }

    // Opened before the output is created, so a password refused here ends the call without a new
    // file being started.
    FilePtr member = openMember(z.get(), index, password, error, detail);
    if (!member)
        return Result::failure(error, detail);
    try {
        ReplacingFile out(target);
        zip_uint64_t total = 0;
        if (!readMember(member.get(), error, detail, [&](const char *data, zip_int64_t n) {
                // The stored size may lie: the bytes themselves are counted,
                // and a member holding more than it declares is refused.
                total += static_cast<zip_uint64_t>(n);
                // Tested before the block is written: with a limit of 100,000 bytes, a first block
                // of 65,536 passes and a second full one, making 131,072, is refused.
                if (tooLarge(total)) {
                    error = tooLargeText;
                    return false;
                }
                if ((st.valid & ZIP_STAT_SIZE) && total > st.size) {
                    error = QStringLiteral("Fichier endommagé dans l'archive : %1 (taille déclarée dépassée)")
                                .arg(storedName);
                    return false;
                }
                out.write(QByteArrayView(data, n));
                return true;
            }))
            return Result::failure(error, detail);
        // Reached only after the member has been read to its end, CRC included.
        out.commit();
    } catch (const Error &e) {
        return Result::failure(e.description());
    }
    // The time is set last, on the file in its final place, as later writing would change it.
    // ReadWrite keeps the content, where WriteOnly alone would empty it. Failing to set the time
    // does not fail the extraction.
    if (st.valid & ZIP_STAT_MTIME) {
        QFile done(target);
        if (done.open(QIODevice::ReadWrite))
            done.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
    }
    return Result::success(true);
}

// An absent member is a success holding false; an unreadable archive or a refused password is a
// failure. Without a password, an encrypted member is reported as present from its name alone.
Result containsFile(const QString &archivePath, const QString &memberName, const QString &password)
{
    QString error;
    QString detail;
    ArchivePtr z = openForReading(archivePath, error, detail);
    if (!z)
        return Result::failure(error, detail);
    const zip_int64_t found = locate(z.get(), memberName);
    if (found < 0)
        return Result::success(false);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(found), 0, &st) != 0)
        return Result::failure(QStringLiteral("Fichier illisible dans l'archive : ") + archiveReason(z.get()),
                               archiveError(z.get()));
    // The method field means something only when its bit in `valid` is set.
    const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    if (encrypted && !password.isEmpty()) {
        // The header check is one byte (one wrong password in 256 passes it):
        // only reading the member through its CRC proves the password.
        FilePtr member = openMember(z.get(), static_cast<zip_uint64_t>(found), password, error, detail);
        // The sink drops the data: the reading serves only to reach the CRC.
        if (!member || !readMember(member.get(), error, detail, [](const char *, zip_int64_t) { return true; }))
            return Result::failure(error, detail);
    }
    return Result::success(true);
}

// An empty list can mean an empty archive or a failure. `error` is written only on failure, so the
// caller should pass it in empty to tell them apart.
QStringList memberNames(const QString &archivePath, QString *error)
{
    QString reason;
    QString detail;
    ArchivePtr z = openForReading(archivePath, reason, detail);
    if (!z) {
        if (error)
            *error = reason;
        return {};
    }
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // An entry whose name cannot be had is skipped, so a position in the list is not always
        // the entry's index in the archive.
        if (name)
            names << QString::fromUtf8(name);
    }
    return names;
}

} // namespace qp::zip
