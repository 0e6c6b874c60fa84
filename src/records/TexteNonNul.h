#pragma once

#include <QString>

namespace qp::records
{

// An absent text as the empty text, never Null: bound so, it compares with
// the stored "" and is stored as "".
inline QString texteNonNul(const QString &s)
{
    return s.isNull() ? QString("") : s;
}

} // namespace qp::records
