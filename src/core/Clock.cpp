/*
 * Supplies the system's wall-clock and elapsed-time readers, and falls back on them whenever an
 * empty function is given, so that now() and monotonicMs() need no check.
 */
#include "core/Clock.h"

#include <QElapsedTimer>

namespace qp
{

namespace
{
Clock::Source systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
Clock::Monotonic systemMonotonic()
{
    return [] {
        // Shared by all the readers made here; the timer starts at the first reading.
        static const QElapsedTimer depart = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return depart.elapsed();
    };
}
} // namespace

Clock::Clock() : m_source(systemClock()), m_monotonic(systemMonotonic()) {}

Clock::Clock(Source source) : m_source(source ? std::move(source) : systemClock()), m_monotonic(systemMonotonic()) {}

void Clock::setMonotonic(Monotonic monotonic)
{
    m_monotonic = monotonic ? std::move(monotonic) : systemMonotonic();
}

void Clock::set(Source source)
{
    m_source = source ? std::move(source) : systemClock();
}

} // namespace qp
