#pragma once
// Periods of the time-scale headings: where they start, how long they are, what they read.
#include "common/dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::drayline::render {

enum class TimeUnit { Hour, Day, Week, Month, Quarter, Year };

// The unit of a heading row's unit name ("Hourly" ... "Yearly", any case; "Custom" counts
// in days); none for "None", an empty or an unknown name.
std::optional<TimeUnit> unitOf(std::string_view name);
// The start of the period that holds `when` (weeks start on weekStart, 1 = Sunday).
common::DateTime periodStart(common::DateTime when, TimeUnit unit, int weekStart);
// `count` units after `when`.
common::DateTime periodsAfter(common::DateTime when, TimeUnit unit, int count);
// The window [start, end) widened to whole periods of its finest heading row (of `units`, the
// rows' unit names and counts), so that the scale begins and ends on a heading's own unit and no
// column is a sliver too narrow for its date. A scale that counts days from the window's start
// ("Custom") and a window without a known unit stay as they are.
std::pair<common::DateTime, common::DateTime>
wholePeriods(common::DateTime start, common::DateTime end,
             const std::vector<std::pair<std::string, int>>& units, int weekStart);
// A unit's usual length in minutes, to judge how wide its cells come out.
double unitMinutes(TimeUnit unit);
// The labels of the period starting at `when`, longest first ("November 2027" ... "N"); the
// heading shows the longest that fits its cells. dateFormat is the chart's (1 = day before month).
std::vector<std::string> periodLabels(common::DateTime when, TimeUnit unit, int dateFormat);
// The labels of a heading cell that merges several periods too narrow to show one by one: the date it starts
// on, with its year in every form, so that no cell reads as a bare day or hour ("1 1 1").
std::vector<std::string> mergedPeriodLabels(common::DateTime when, int dateFormat);

} // namespace platform::drayline::render
