#pragma once

#include "platform/Error.h"

#include <QString>

namespace qp
{

// A problem that a silent computation found (a refused value, a bad line):
// the number of its message in the message table, the field it concerns and,
// where there is one, the row or line. The command that ran the computation
// shows it (TraiteErreur with messageError(message)) or logs it.
struct Finding {
    int message = 0;   // message number; customError(message) is its error number
    QString field{};   // lower-case field name, empty when the finding concerns no field
    int row = -1;      // row or line, -1 when none
    QString context{}; // text shown after the message, usually empty

    qint32 errorNumber() const { return customError(message); }
    bool operator==(const Finding &) const = default;
};

} // namespace qp
