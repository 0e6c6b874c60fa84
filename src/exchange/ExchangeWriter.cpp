#include "exchange/ExchangeWriter.h"

#include "exchange/ExchangeText.h"

#include <QFile>
#include <QFileInfo>

namespace qp::exchange
{

ExchangeWriter::ExchangeWriter(const QString &path)
    : m_path(path), m_temporary(path + QStringLiteral(".tmp")),
      m_writer(std::make_unique<TextWriter>(m_temporary, TextWriter::Mode::Replace))
{
}

ExchangeWriter::~ExchangeWriter()
{
    if (!m_finished) {
        try {
            m_writer.reset();
        } catch (...) {
        }
        QFile::remove(m_temporary);
    }
}

void ExchangeWriter::writeRecord(const QStringList &values)
{
    QStringList fit;
    fit.reserve(values.size());
    for (const QString &value : values)
        fit << texteExport(value);
    m_writer->writeLine(fit.join(QLatin1Char('\t')));
    ++m_records;
}

void ExchangeWriter::finish()
{
    m_writer->close();
    m_writer.reset();
    if (QFileInfo::exists(m_path) && !QFile::remove(m_path))
        throw Error(kFileAccessNumber, QStringLiteral("Le fichier %1 ne peut pas être remplacé.").arg(m_path),
                    QStringLiteral("ExporterTexte"));
    if (!QFile::rename(m_temporary, m_path))
        throw Error(kFileAccessNumber, QStringLiteral("Le fichier %1 ne peut pas être écrit.").arg(m_path),
                    QStringLiteral("ExporterTexte"));
    m_finished = true;
}

} // namespace qp::exchange
