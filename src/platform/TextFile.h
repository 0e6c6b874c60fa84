#pragma once

// Text files exchanged with the federation and other installations: the
// Windows-1252 code page, one record a line, fields separated by TAB. Files
// saved by a spreadsheet or an editor of today come as UTF-8 or UTF-16 as
// well: they are read as what they are.

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace qp
{

// Error numbers of file failures, as the old runtime numbered them.
inline constexpr qint32 kFileNotFoundNumber = 53; // "Fichier introuvable"
inline constexpr qint32 kFileAccessNumber = 75;   // "Erreur d'accès au chemin/fichier"

// Windows-1252 bytes as text. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own code point, so nothing is lost.
QString fromWindows1252(QByteArrayView bytes);
// Text as Windows-1252 bytes; a character the code page lacks becomes '?'.
QByteArray toWindows1252(QStringView text);

// The program's hexadecimal line form: each pair of hexadecimal digits is one
// Windows-1252 byte (a last single digit is a byte of its own; a group that
// is not hexadecimal is the byte 0).
QString decodeHexLine(QStringView line);
// A reference-file line as its fields read: a line without TAB is in the
// hexadecimal form and is decoded, any other line is returned unchanged.
QString referenceLine(const QString &line);

// The fields of a line, cut at each TAB. A TAB at the very end of the line
// opens no further field; an empty line is one empty field.
QList<QStringView> splitFields(QStringView line);

// A byte of a line that its encoding does not read: one of the five bytes
// Windows-1252 leaves without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D),
// or, in a file marked UTF-8, a byte that is no part of a UTF-8 character.
struct UndecodedByte {
    unsigned char byte = 0;
    bool utf8 = false; // the line was to be read as UTF-8
};

// Reads a text file line by line. A line ends with CR LF, LF or a lone CR; a
// last line without end is a line, an empty file has none. The encoding:
// - a UTF-8 byte-order mark: the mark is skipped, every line is UTF-8;
// - a UTF-16 byte-order mark, or NUL bytes in the file's first bytes (UTF-16
//   without mark): the file is UTF-16, little- or big-endian;
// - otherwise Windows-1252, except a line whose bytes are valid UTF-8 with
//   at least one multi-byte character, which is UTF-8 (a Windows-1252 accent
//   followed by plain letters is never valid UTF-8, so no such line misreads).
//   A line holding UTF-8 characters and a byte that is no UTF-8 is refused as
//   in a file marked UTF-8 (read as Windows-1252, "Hélène" became
//   "HÃ©lÃ¨ne"), unless every line before it with such bytes read as
//   Windows-1252 alone: an accented capital followed by a sign (É’, É«) is
//   then two characters of that code page.
// Read as Windows-1252 alone, a UTF-8 file stored "RiviÃ¨res" and its mark
// stuck to the first key; a UTF-16 file read as nothing.
// A UTF-8 mark at the start of a line further on (two files pasted one after
// the other) is no part of the line: kept, it became part of a licence.
// A UTF-16 file that does not decode whole (an odd number of bytes, a byte
// lost or added on the way, which shifts every character after it into
// another script, or half a surrogate pair) is refused at its opening: read,
// it gave "Belgiqu൥…", rows keyed U+FFFD, and lines merged into one.
class LineReader
{
public:
    // Opens the file; throws Error (53 missing, 75 unreadable or a UTF-16
    // file that does not decode).
    explicit LineReader(const QString &path);
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next line, without its end; false at the end of the file.
    // Throws Error (75) when the file cannot be read any further.
    bool readLine(QString &line);
    bool atEnd();
    // Number of the line last read, counted from 1 (0 before the first).
    qint64 lineNumber() const { return m_lineNumber; }
    // The first byte of the line last read that its encoding does not read
    // (the line itself holds it as its own code point, or U+FFFD, for a log
    // to show); nothing when the whole line decoded.
    const std::optional<UndecodedByte> &undecoded() const { return m_undecoded; }
    // Share of the file read so far, 0 to 100.
    int percentRead() const;
    QString path() const { return m_file.fileName(); }

private:
    enum class Encoding { Windows1252, Utf8 };

    bool fill();
    void decodeLine(QByteArrayView bytes, QString &line);

    QFile m_file;
    Encoding m_encoding = Encoding::Windows1252;
    std::optional<UndecodedByte> m_undecoded;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    qint64 m_size = 0;
    qint64 m_lineNumber = 0;
    bool m_eof = false;
    // Without a mark: whether a line so far read as UTF-8 (its bytes UTF-8
    // with a character of several), and whether one read as Windows-1252
    // (bytes that are no UTF-8, and no UTF-8 character beside them).
    bool m_utf8Lines = false;
    bool m_windows1252Lines = false;
};

// Number of lines of a text file, read as LineReader reads them. Throws Error
// when the file cannot be opened or read.
qint64 countLines(const QString &path);

// Writes a Windows-1252 text file with CR LF line ends, created or replaced,
// or appended to. Throws Error (75) when the file cannot be opened or written.
class TextWriter
{
public:
    enum class Mode { Replace, Append };

    TextWriter(const QString &path, Mode mode);
    TextWriter(const TextWriter &) = delete;
    TextWriter &operator=(const TextWriter &) = delete;

    // Text as it stands, line ends included.
    void write(QStringView text);
    void writeLine(QStringView text = {});
    // One record: the values joined by TAB. A TAB, CR or LF inside a value
    // becomes a space, so that a value never splits its record.
    void writeFields(const QStringList &values);
    // Flushes and closes; throws Error when the last bytes cannot be written.
    void close();
    QString path() const { return m_file.fileName(); }

private:
    QFile m_file;
};

} // namespace qp
