/*
 * Writes import logs and keeps a copy in memory of the same text. The line, block and count
 * methods all end in write, which feeds the file and the copy in one order. noterErreur opens a
 * log of its own for a single error, and noterDetailErreur builds on it to tell the user where to
 * look.
 */
#include "core/ImportLog.h"

#include <QDir>

namespace qp
{

ImportLog::ImportLog(const QString &path, Mode mode) : m_writer(path, mode) {}

void ImportLog::write(const QString &text)
{
    // The file comes first: if the writer throws, m_text does not gain text the file never took.
    m_writer.write(text);
    m_text += text;
}

void ImportLog::writeLine(const QString &text)
{
    write(text + QStringLiteral("\r\n"));
}

namespace
{
// A block of the log: an empty line, its heading, one line per item, an
// empty line (when asked), the line as read and an empty line.
QString block(const QString &heading, const QStringList &items, const QString &rawLine, bool emptyLineBeforeRaw)
{
    QString record = QStringLiteral("\r\n") + heading + QStringLiteral("\r\n");
    for (const QString &item : items)
        record += item + QStringLiteral("\r\n");
    if (emptyLineBeforeRaw)
        record += QStringLiteral("\r\n");
    // The raw line is joined with + and not passed through arg, so a % in the imported data stays
    // as it is.
    return record + rawLine + QStringLiteral("\r\n\r\n");
}
} // namespace

void ImportLog::writeRejectedLine(qint64 lineNumber, const QStringList &reasons, const QString &rawLine,
                                  bool emptyLineBeforeRaw)
{
    write(
        block(QStringLiteral("Erreur d'importation, ligne %1").arg(lineNumber), reasons, rawLine, emptyLineBeforeRaw));
}

void ImportLog::writeWarnedLine(qint64 lineNumber, const QStringList &reasons, const QString &rawLine)
{
    write(block(QStringLiteral("Avertissement, ligne %1").arg(lineNumber), reasons, rawLine, true));
}

void ImportLog::writeCounts(qint64 valid, qint64 invalid)
{
    writeLine(QString(70, QLatin1Char('-')));
    // The total is derived: 95 valid and 5 invalid give 100 read, so a line counted in neither is
    // missing from it.
    writeLine(QStringLiteral("Nombre d'enreg. lus         : %1").arg(valid + invalid));
    writeLine(QStringLiteral("Nombre d'enreg. valides     : %1").arg(valid));
    writeLine(QStringLiteral("Nombre d'enreg. invalides   : %1").arg(invalid));
}

QString texteLigneLog(const QString &ligne)
{
    constexpr qsizetype kLongueurLigneLog = 1000;
    if (ligne.size() <= kLongueurLigneLog)
        return ligne;
    // A line of 1200 characters keeps its first 1000, and the note gives 1200, the length before
    // the cut.
    return ligne.left(kLongueurLigneLog) + QStringLiteral(" [...] (ligne coupée : %1 caractères)").arg(ligne.size());
}

bool noterErreur(const Error &error, const QString &fichierLog, ImportLog::Mode mode)
{
    if (fichierLog.isEmpty())
        return false;
    // Opening, writing and closing share one try, so an Error from the log becomes false and does
    // not replace the error being noted.
    try {
        ImportLog log(fichierLog, mode);
        log.writeLine(error.description());
        if (const QString detail = errorDetail(error); !detail.isEmpty())
            log.writeLine(QStringLiteral("Détail : ") + detail);
        log.writeLine();
        log.close();
    } catch (const Error &) {
        return false;
    }
    return true;
}

QString noterDetailErreur(const Error &error, const QString &fichierLog, ImportLog::Mode mode)
{
    // Without a detail text the test stops before noterErreur, and the log is not even opened.
    if (errorDetail(error).isEmpty() || !noterErreur(error, fichierLog, mode))
        return {};
    return QStringLiteral("Le détail de l'erreur est noté dans le fichier %1.")
        .arg(QDir::toNativeSeparators(fichierLog));
}

} // namespace qp
