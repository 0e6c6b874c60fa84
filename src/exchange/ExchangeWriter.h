#pragma once

// Writes a file of the exchange text: Windows-1252, CR LF, one record a line,
// values joined by TAB and made fit (texteExport). The lines go to a
// temporary file beside the chosen one, which takes the chosen name in one
// step only when the file is complete: a failed export leaves no half file,
// an older file of that name stays whole until then, and no file of the
// user's is ever written over but the chosen one (a link of that name is
// replaced, not the file it points to).

#include "platform/FileReplace.h"

#include <QString>
#include <QStringList>

namespace qp::exchange
{

class ExchangeWriter
{
public:
    // Opens the temporary file; throws Error (75) when it cannot be created
    // (or the chosen name is a folder or a read-only file).
    explicit ExchangeWriter(const QString &path);
    ExchangeWriter(const ExchangeWriter &) = delete;
    ExchangeWriter &operator=(const ExchangeWriter &) = delete;

    // One record; each value made fit for the exchange text.
    void writeRecord(const QStringList &values);
    // Gives the temporary file the chosen name, replacing an older file;
    // throws Error (75), the older file then staying as it was.
    void finish();
    qint64 records() const { return m_records; }

private:
    ReplacingFile m_file;
    qint64 m_records = 0;
};

} // namespace qp::exchange
