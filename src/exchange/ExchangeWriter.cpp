#include "exchange/ExchangeWriter.h"

#include "exchange/ExchangeText.h"
#include "platform/TextFile.h"

namespace qp::exchange
{

namespace
{
Error echec(const QString &path, const QString &raison)
{
    return Error(kFileAccessNumber, QStringLiteral("Le fichier %1 ne peut pas être écrit (%2).").arg(path, raison),
                 QStringLiteral("ExporterTexte"));
}
} // namespace

// An unfinished writer's temporary file goes with it (QSaveFile discards
// what was not committed).
ExchangeWriter::ExchangeWriter(const QString &path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw echec(path, m_file.errorString());
}

void ExchangeWriter::writeRecord(const QStringList &values)
{
    QStringList fit;
    fit.reserve(values.size());
    for (const QString &value : values)
        fit << texteExport(value);
    const QByteArray line = toWindows1252(fit.join(QLatin1Char('\t'))) + QByteArrayLiteral("\r\n");
    if (m_file.write(line) != line.size())
        throw echec(m_file.fileName(), m_file.errorString());
    ++m_records;
}

void ExchangeWriter::finish()
{
    if (!m_file.commit())
        throw echec(m_file.fileName(), m_file.errorString());
}

} // namespace qp::exchange
