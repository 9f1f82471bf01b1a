#pragma once
// Date texts as the chart takes them: every date given to the chart is written in the chart's
// date format, and date texts read back from the chart or the plan are read in it.
#include "common/dates.h"
#include "common/variant.h"

#include <optional>
#include <string>
#include <string_view>

struct Program;
namespace platform {
class Task;
}

namespace builder {

// The date written in `dateformat`.
std::string datetext(const Program& p, common::DateTime when);
// A date value, or a date text in `dateformat` order; nothing for "NA", an empty text or any
// other text that is not a date.
std::optional<common::DateTime> chartdate(const Program& p, const common::Variant& value);
// A date text of the plan written in the chart's date format ("NA" and other texts as they are).
std::string chartdatetext(const Program& p, const std::string& planDateText);
// A date of the plan information: kept as the program's own date text (month/day/year).
std::optional<common::DateTime> plandate(std::string_view text);
// The same, failing with a type mismatch that names the value when it is not a date.
common::DateTime requireplandate(std::string_view text, const char* what);
// A date field of a task; nothing for "NA" or an empty value.
std::optional<common::DateTime> taskdate(platform::Task& task, const char* name);
// Widens the build's date range (`earliestdate`, `latestdate`) with a task's dates. The bounds
// start as texts that are no dates, which every date widens.
void widendaterange(Program& p, std::optional<common::DateTime> start,
                    std::optional<common::DateTime> finish);
// Character-code comparison with a single blank, as the program tests whether a text is set.
bool sortsafterblank(std::string_view text);

} // namespace builder
