#pragma once
// The value forms of plan files: ISO dates, PT durations, and Microsoft Project's duration texts.
#include "common/dates.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::planfile {

// The plan's lengths of the working units, in minutes and days.
struct UnitLengths {
    double minutesPerDay = 480;
    double minutesPerWeek = 2400;
    double daysPerMonth = 20;
};

// The number at the start of a text as std::strtod reads it, `end` set where it stops (at `text`
// when there is none).
double leadingNumber(const char* text, const char** end);

// "2018-10-18T08:00:00" (seconds optional); nullopt for anything else.
std::optional<common::DateTime> parseIsoDate(std::string_view text);
// "2018-10-18T08:00:00"
std::string isoDateText(common::DateTime when);
// "08:00:00" as minutes after midnight; nullopt when not a time.
std::optional<int> parseTimeOfDay(std::string_view text);
// "PT8H30M0S", "-PT1H", "P1DT2H" as minutes; nullopt when not a duration.
std::optional<double> parseDuration(std::string_view text);
// Minutes as "PT8H30M0S".
std::string durationText(double minutes);

// Microsoft Project's duration text of a number of minutes in a unit code: "2 days", "1.5 hrs",
// "3 edays", "1 wk?". The number is rounded to two decimals and always uses "." as decimal point.
// Codes: 3 minutes, 5 hours, 7 days, 9 weeks, 11 months; one more = elapsed; +32 = estimated.
std::string formatDuration(double minutes, long unitCode, const UnitLengths& lengths);
// A number rounded to two decimals without trailing zeros, "." as decimal point: "1.5", "2", "-0.25".
std::string shortNumber(double value);

} // namespace platform::planfile
