#pragma once
// The refresh driver: walks every line of the bound chart, refreshing its symbols, cells and
// percent complete from the bound plan, appends the plan's tasks that the chart lacks, resets the
// date range when asked, reports what changed and ends the program.
#include <cstdint>

struct Program;

namespace existingchart {

// Runs the refresh with the options the dialog set; ends the program (done, or failed after an
// error or Esc, when the chart is not kept).
[[noreturn]] void RefreshTheUsersChart(Program& p);
// Sets projectstartdate and projectfinishdate from the plan; with "Reset Date Range" the chart's
// time window becomes the plan's.
void RecomputeDateRanges(Program& p);
// The highest toolbox symbol type below 30 that no symbol of the chart uses; 30 when all are used.
std::int16_t findunusedsymboltype(Program& p);

} // namespace existingchart
