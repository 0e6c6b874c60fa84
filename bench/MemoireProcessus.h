#pragma once

// The process's resident memory as Linux tells it (/proc/self), for the
// benchmarks that report what a step holds at its peak.

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>

namespace qp::bench
{

// Starts the peak again from the memory in use (the memory the allocator
// keeps from what ran before given back first, so that a step's own use
// shows).
inline void repartirPic()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A line of the process's status in MB ("VmHWM:" the peak, "VmRSS:" now);
// 0 where the system does not tell.
inline double memoireMo(const char *cle)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &ligne : f.readAll().split('\n'))
        if (ligne.startsWith(cle))
            return ligne.mid(static_cast<qsizetype>(std::strlen(cle))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace qp::bench
