#pragma once

#include <QString>

namespace qp::reference
{

// The pattern that matches the texts beginning with `prefix` taken
// literally, for "x LIKE ? ESCAPE '\'": %, _ and \ typed by the user are
// escaped. LIKE compares without regard to case, as the original engine did.
inline QString likePrefix(const QString &prefix)
{
    QString p;
    p.reserve(prefix.size() + 2);
    for (const QChar c : prefix) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

// The condition that goes with likePrefix().
inline QString likePrefixCondition(const QString &column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

} // namespace qp::reference
