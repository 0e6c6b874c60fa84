#pragma once

#include <QDate>

namespace qp::reference
{

// The calendar of the athletics season: the day and month on which a season
// starts and the day and month on which the age categories change. The
// workstation's settings give them (1 November and 1 January unless changed);
// the computations take them as arguments.
struct SeasonCalendar {
    int seasonStartMonth = 11;
    int seasonStartDay = 1;
    int categoryChangeMonth = 1;
    int categoryChangeDay = 1;
};

// A date built like the runtime's date constructor: a day or month beyond the
// end rolls over, so 29 February of a common year is 1 March.
inline QDate dateSerial(int year, int month, int day)
{
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

} // namespace qp::reference
