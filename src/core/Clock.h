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

    // The system clock.
    Clock();
    explicit Clock(Source source);

    // Replaces the source (a test's fixed date); an empty source is the system clock.
    void set(Source source);

    QDateTime now() const { return m_source(); }
    QDate today() const { return now().date(); }

private:
    Source m_source;
};

} // namespace qp
