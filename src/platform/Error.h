#pragma once

#include <QString>
#include <exception>

namespace qp
{

// Base of the program's own error numbers: a failure with message number n
// carries kErrorBase + n (0x8004027D is message 637).
inline constexpr qint32 kErrorBase = static_cast<qint32>(0x80040000u);

inline constexpr qint32 customError(int messageNumber)
{
    return kErrorBase + messageNumber;
}

// A failure carried up to the central error handler: its number (a custom
// number or an engine's), its description and where it came from. When the
// database engine raised it, `databaseText` holds the engine's own text.
class Error : public std::exception
{
public:
    Error(qint32 number, QString description, QString source = {}, QString databaseText = {}, int engineCode = 0)
        : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
          m_databaseText(std::move(databaseText)), m_engineCode(engineCode), m_utf8(m_description.toUtf8())
    {
    }

    qint32 number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    const QString &databaseText() const { return m_databaseText; }
    bool fromDatabase() const { return !m_databaseText.isEmpty(); }
    // The engine's own result code (SQLite's), 0 when the engine did not raise it.
    int engineCode() const { return m_engineCode; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    qint32 m_number;
    QString m_description;
    QString m_source;
    QString m_databaseText;
    int m_engineCode;
    QByteArray m_utf8;
};

} // namespace qp
