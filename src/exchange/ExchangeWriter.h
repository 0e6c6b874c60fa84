#pragma once

// Writes a file of the exchange text: Windows-1252, CR LF, one record a line,
// values joined by TAB and made fit (texteExport). The lines go to a
// temporary file beside the chosen one, which takes its name only when the
// file is complete: a failed export leaves no half file, and an older file
// of that name stays until then.

#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qp::exchange
{

class ExchangeWriter
{
public:
    // Opens the temporary file; throws Error (75) when it cannot be created.
    explicit ExchangeWriter(const QString &path);
    ~ExchangeWriter();
    ExchangeWriter(const ExchangeWriter &) = delete;
    ExchangeWriter &operator=(const ExchangeWriter &) = delete;

    // One record; each value made fit for the exchange text.
    void writeRecord(const QStringList &values);
    // Closes and gives the temporary file the chosen name; throws Error (75).
    void finish();
    qint64 records() const { return m_records; }

private:
    QString m_path;
    QString m_temporary;
    std::unique_ptr<TextWriter> m_writer;
    qint64 m_records = 0;
    bool m_finished = false;
};

} // namespace qp::exchange
