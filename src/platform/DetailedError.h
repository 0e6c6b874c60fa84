#pragma once

// A failure whose description gives the reason in the user's words, the
// text of the library that failed (an engine's, a parser's, an archive's)
// kept apart for the import log. Thrown and caught as qp::Error.

#include "platform/Error.h"

#include <QString>

namespace qp
{

class DetailedError : public Error
{
public:
    DetailedError(const Error &error, QString detail) : Error(error), m_detail(std::move(detail)) {}
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

// The library's text an error carries; empty for a plain Error.
inline QString errorDetail(const Error &error)
{
    const auto *detailed = dynamic_cast<const DetailedError *>(&error);
    return detailed ? detailed->detail() : QString();
}

} // namespace qp
