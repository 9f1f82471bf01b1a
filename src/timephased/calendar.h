#pragma once
// The plan's working calendar, its currency and the value-set period, copied into the chart at
// every build.
#include <string>
#include <vector>

struct Program;
namespace fieldvalues {
struct RegionalSettings;
}
namespace platform {
class DraylineObject;
struct DayException;
} // namespace platform

namespace timephased {

// Week start, default working hours and working weekdays of the plan into the chart properties.
void setcalendarproperties(Program& p);
// The plan's own week beside the chart's (whose weekend follows the value sets' period): its working
// weekdays ("PlanWorkDays", Sunday first, "0111110"), working times ("PlanWorkingTimes", minutes of
// the day, "480-720,780-1020", the first working weekday's; "PlanWeekdayTimes", each weekday's own,
// Sunday first, split by ";", a day off empty), default times ("PlanDefaultTimes", "540-1050") and
// minutes per day and week, as chart properties. The export makes its new plan's calendar from them.
// The plan calendar's exceptions too ("PlanExceptions"), whatever days the chart shows: a line each;
// and the plan's start and finish ("PlanSpan", "2027-03-01 08:00<tab>2027-03-19 17:00").
void keepplancalendar(Program& p);
// The exceptions as the chart keeps them, a line each: first and last moment ("2027-12-24 00:00"),
// working (0 or 1), the rule's numbers (type, period, days of week, month, month day, month item,
// month position), the working times ("540-720") and the name, split by tabs; and read back (a
// line that is not one is left out).
std::string exceptionstext(const std::vector<platform::DayException>& exceptions);
std::vector<platform::DayException> exceptionsfromtext(const std::string& text);
// The plan's way of writing money (symbol, its place, decimals) into the chart, for its money
// columns and its graphs.
void setcurrencyproperties(Program& p);
// The same for a chart and a way of writing money of the caller's.
void setcurrencyproperties(platform::DraylineObject& chart, const fieldvalues::RegionalSettings& money);
// The wizard's period choice into the chart's value-set alignment and the time-scale unit.
void setvaluesetalignments(Program& p);
// The periods that choice may name ("Daily" .. "Yearly"; compared without regard to case).
std::vector<std::string> alignmentnames();
// 1 when the user pressed Esc, else 0.
int escapekeypressed(Program& p);

} // namespace timephased
