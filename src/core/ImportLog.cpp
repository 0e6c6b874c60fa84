#include "core/ImportLog.h"

namespace qp
{

ImportLog::ImportLog(const QString &path, Mode mode) : m_writer(path, mode) {}

void ImportLog::write(const QString &text)
{
    m_writer.write(text);
    m_text += text;
}

void ImportLog::writeLine(const QString &text)
{
    write(text + QStringLiteral("\r\n"));
}

void ImportLog::writeRejectedLine(qint64 lineNumber, const QStringList &reasons, const QString &rawLine,
                                  bool emptyLineBeforeRaw)
{
    QString record = QStringLiteral("\r\nErreur d'importation, ligne %1\r\n").arg(lineNumber);
    for (const QString &reason : reasons)
        record += reason + QStringLiteral("\r\n");
    if (emptyLineBeforeRaw)
        record += QStringLiteral("\r\n");
    record += rawLine + QStringLiteral("\r\n\r\n");
    write(record);
}

void ImportLog::writeCounts(qint64 valid, qint64 invalid)
{
    writeLine(QString(70, QLatin1Char('-')));
    writeLine(QStringLiteral("Nombre d'enreg. lus         : %1").arg(valid + invalid));
    writeLine(QStringLiteral("Nombre d'enreg. valides     : %1").arg(valid));
    writeLine(QStringLiteral("Nombre d'enreg. invalides   : %1").arg(invalid));
}

} // namespace qp
