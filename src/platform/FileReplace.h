#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace qp
{

// Why a file operation failed, in words for the user (from the system's
// error number: "l'espace disque manque", "l'accès est refusé"...).
QString raisonEchecFichier(int systemError);

// Copies a file to a new file `destination` (which must not exist). On
// failure the partial copy is removed and the reason is returned, in the
// user's words, telling whether the source could not be read or the copy
// could not be written ("l'espace disque manque"...).
std::optional<QString> copierFichier(const QString &source, const QString &destination);

// A file written beside its destination and put in its place by one rename
// once complete. Until then the destination stays as it was; a symbolic link
// there is itself replaced, never the file it points to. The file being
// written has no name (where the file system allows it), so that a program
// killed while writing leaves nothing behind.
class ReplacingFile
{
public:
    // Throws Error (75) when the file cannot be created beside the
    // destination, or when the destination is a folder or a read-only file.
    explicit ReplacingFile(const QString &destination);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Appends bytes; throws Error (75) when they cannot be written.
    void write(QByteArrayView bytes);
    // Writes the rest to the disk and puts the file in the destination's
    // place; throws Error (75), the destination then staying as it was.
    void commit();
    const QString &destination() const { return m_destination; }

private:
    [[noreturn]] void fail(int systemError) const;
    void flushBuffer();
    void discard();

    QString m_destination;
    QByteArray m_buffer;
    QByteArray m_tempName; // the named file being written, when the file system needs one
    int m_fd = -1;
    bool m_committed = false;
};

// Copies `source` into the place of `destination` through a ReplacingFile:
// the destination stays as it was until the copy is whole, then keeps its
// mode; `source` may be on another file system. Throws Error (75).
void remplacerParCopie(const QString &source, const QString &destination);

// Flushes a written file to the disk. Throws Error.
void synchroniser(const QString &path);
// Puts `source` in the place of `destination` in one rename (the folder is
// flushed afterwards), so that the destination is at every moment either the
// old file or the new one. Throws Error.
void remplacer(const QString &source, const QString &destination);
// Removes a file when it exists. Throws Error when it cannot.
void supprimer(const QString &path);
// Whether two paths name the same file.
bool memeFichier(const QString &a, const QString &b);

} // namespace qp
