#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace qp
{

// The one reader of the date and time: every "today" of the program comes
// from here, so that tests can set the date.
class Clock
{
public:
    using Source = std::function<QDateTime()>;
    // Milliseconds from a fixed but arbitrary point, never moved by a change
    // of the wall clock (daylight saving, a time server): what durations are
    // measured with.
    using Monotonic = std::function<qint64()>;

    // The system clock.
    Clock();
    explicit Clock(Source source);

    // Replaces the source (a test's fixed date); an empty source is the system clock.
    void set(Source source);

    // Replaces the monotonic reading (a test's clock that it advances); an
    // empty one is the system's.
    void setMonotonic(Monotonic monotonic);

    QDateTime now() const { return m_source(); }
    QDateTime nowUtc() const { return m_source().toUTC(); }
    QDate today() const { return now().date(); }
    qint64 monotonicMs() const { return m_monotonic(); }

private:
    Source m_source;
    Monotonic m_monotonic;
};

} // namespace qp
