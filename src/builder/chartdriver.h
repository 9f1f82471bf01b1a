#pragma once
// The chart driver: one build of the chart from the settings held in memory.
#include <memory>
#include <string>

struct Program;

namespace platform {
class DraylineObject;
}

namespace builder {

// Clears and prepares the chart, runs the chart type's arm, finishes the chart and ends the program.
// A build runs once per process: a failure is reported once and ends the program.
[[noreturn]] void buildchart(Program& p);

// True when the chart's symbology choices (date line, dependencies, shading, critical tasks,
// baseline) are the planner's, from the symbology page of this run's road: the build keeps them.
bool symbologychosen(const Program& p);
// Deletes the chart's pages; a one-page chart of at most one line stays as it is.
void clearchartpages(Program& p, platform::DraylineObject& chart);
// Resets the chart and the counters before the dispatch.
void initchartbuild(Program& p);
// The page set-up most arms run first.
void setupchartpage(Program& p);
// Page size, task loop and time window of the cost-summary charts.
void setpagesizeandtasks(Program& p);
// Transparent symbol texts, links off, baseline and late-finish symbols on.
void linksoff(Program& p);
// The builder draws on the wizard's charting-application object.
void usehostaschart(Program& p);
// The plan's start and finish as the chart's window, in order: a plan whose finish lies before its
// start is shown from its finish to its start.
void setplanwindow(Program& p, platform::DraylineObject& chart);

} // namespace builder
