#pragma once
// A line of the percent complete bar chart, whose time scale reads 0 to 100 percent: a fixed
// window of 100 days from 1 January 2001, one day for each percent. The build draws each line with
// these, and a refresh draws a line again from its changed task.
#include <string>

struct Program;

namespace platform {
class Task;
}

namespace builder {

bool percentbarchart(const std::string& typekey);
// The window's first and last day as the chart's date texts.
std::string percentbarwindowstart(Program& p);
std::string percentbarwindowend(Program& p);
// The task's name in column 3 and its finish in the hidden column 1.
void putoutpercentbarcells(Program& p, platform::Task& task, long line);
// The percent in column 2 and the bar: from the window's start, as many days as the task's whole
// percent (held to 0 to 100), or the "Not Started" symbol for a task at 0. The line's own symbols
// are the caller's to clear first.
void putoutpercentbar(Program& p, platform::Task& task, long line);
// The whole percent the line shows in column 2.
long percentbarshown(Program& p, long line);

} // namespace builder
