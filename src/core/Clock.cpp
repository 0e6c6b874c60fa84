#include "core/Clock.h"

namespace qp
{

namespace
{
Clock::Source systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
} // namespace

Clock::Clock() : m_source(systemClock()) {}

Clock::Clock(Source source) : m_source(source ? std::move(source) : systemClock()) {}

void Clock::set(Source source)
{
    m_source = source ? std::move(source) : systemClock();
}

} // namespace qp
