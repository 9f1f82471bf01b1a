#pragma once
// The rows that the symbology row does not draw (road map, ahead/behind, SPI percentage bar) and
// the percent complete of a line.
#include <string>

struct Program;
namespace platform {
class Task;
}

namespace builder {

// Gives `currentline` the percent complete of `objtask` (0 to 100 only); a task that has not
// started and starts after the chart's current date gets none.
void DraySetPercentComplete(Program& p);
// The same for a task that the caller holds (the rows draw the task they were given).
void setlinepercentcomplete(Program& p, platform::Task& task);
// A road-map line: two start and two finish symbols joined by two bars, the name on the first.
void PutOutRoadMap(Program& p, platform::Task& task, long& tasknumber);
// An ahead/behind line: the task's finish and its baseline finish.
void PutOutAheadBehind(Program& p, platform::Task& task, long& tasknumber);
// An SPI percentage-bar line (the task number is the line): the expected percent complete scaled
// by the task's SPI value and its figures, or the bar-end symbols moved to the task's date; a
// refresh asks for the bar (percent) or the figures alone.
void PutOutSPIPercentageBar(Program& p, platform::Task& task, long& tasknumber, bool percent = true,
                            bool figures = true);
// The bar's kind ("number" or "date") and its field, from the stored choices.
void readspibarsettings(Program& p);
// The chart types that draw such bars.
bool spipercentagebarchart(const std::string& typekey);
void putoutspipercentagebardate(Program& p, platform::Task& task, long& line);

} // namespace builder
