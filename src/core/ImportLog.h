#pragma once

// The import error logs: ErrImport.log (imports started from the menus) and
// ErrImportRefOff.log (members of the official reference package), both in
// the program's folder, Windows-1252 text with CR LF line ends.

#include "platform/DetailedError.h"
#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

namespace qp
{

// One writer of an import log. An import starts its log afresh (Replace);
// a block added to a log an earlier step wrote appends to it (Append). The
// text this writer wrote is kept, so that a caller can copy it into a
// summary without reading the file back.
class ImportLog
{
public:
    using Mode = TextWriter::Mode;

    // Opens (creates) the log; throws Error when it cannot be written.
    ImportLog(const QString &path, Mode mode);

    void writeLine(const QString &text = {});
    // Text as it stands (its own line ends).
    void write(const QString &text);

    // A rejected line: an empty line, "Erreur d'importation, ligne " and its
    // number, one line per reason, an empty line (unless
    // `emptyLineBeforeRaw` is false), the line as read and an empty line.
    void writeRejectedLine(qint64 lineNumber, const QStringList &reasons, const QString &rawLine,
                           bool emptyLineBeforeRaw = true);
    // A line taken with a warning: the same block, headed "Avertissement,
    // ligne " and its number.
    void writeWarnedLine(qint64 lineNumber, const QStringList &reasons, const QString &rawLine);
    // The closing counts: 70 "-" and the lines read, valid and invalid.
    void writeCounts(qint64 valid, qint64 invalid);

    // Everything this writer wrote.
    const QString &text() const { return m_text; }
    QString path() const { return m_writer.path(); }
    void close() { m_writer.close(); }

private:
    TextWriter m_writer;
    QString m_text;
};

// A line of an imported file as a log shows it: cut after its first
// thousand characters, the cut said.
QString texteLigneLog(const QString &ligne);

// Writes an error's library text (DetailedError) in the import log, after
// its description (at its end, or in its place for an import that had not
// begun it). Returns the line that tells the user where to read it; nothing
// when there is no such text or the log cannot be written.
QString noterDetailErreur(const Error &error, const QString &fichierLog,
                          ImportLog::Mode mode = ImportLog::Mode::Append);
// Writes an error's description, and its library text when it has one, in
// the import log; false when the log cannot be written.
bool noterErreur(const Error &error, const QString &fichierLog, ImportLog::Mode mode = ImportLog::Mode::Append);

} // namespace qp
