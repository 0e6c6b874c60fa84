/*
 * Writes records as TAB-joined Windows-1252 lines into a replacement file; finish must follow the
 * last record, as it commits the file.
 */
#include "exchange/ExchangeWriter.h"

#include "exchange/ExchangeText.h"
#include "platform/TextFile.h"

namespace qp::exchange
{

// An unfinished writer's temporary file goes with it.
ExchangeWriter::ExchangeWriter(const QString &path) : m_file(path) {}

void ExchangeWriter::writeRecord(const QStringList &values)
{
    // Fitted before the join, so a TAB inside a value cannot shift the columns.
    QStringList fit;
    fit.reserve(values.size());
    for (const QString &value : values)
        fit << texteExport(value);
    m_file.write(toWindows1252(fit.join(QLatin1Char('\t'))) + QByteArrayLiteral("\r\n"));
    ++m_records;
}

void ExchangeWriter::finish()
{
    m_file.commit();
}

} // namespace qp::exchange
