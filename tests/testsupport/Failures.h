#pragma once

#include "platform/Error.h"

namespace qp::test
{

// The number of the qp::Error that the call throws; 0 when it throws none.
template <typename F> qint32 numeroErreur(F &&appel)
{
    try {
        appel();
        return 0;
    } catch (const Error &e) {
        return e.number();
    }
}

} // namespace qp::test
