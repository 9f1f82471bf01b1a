#pragma once
// The data graphs of a chart: value sets drawn as lines or bars on the time scale, in bands
// under the task lines or over the task-line area. Worked out once per chart: the graphs show
// the whole time window and are the same on every page.
#include "platform/drayline/document.h"
#include "platform/drayline/render/displaylist.h"

#include <vector>

namespace platform::drayline::render {

// Where the graphs stand on a page.
struct GraphFrame {
    Box schedule;                         // the time-scale area of the task lines
    double tableLeft = 0, tableRight = 0; // the table's left and right edges
    double bandsTop = 0;                  // the first band starts here, under the task lines
    DateTime start{}, end{};              // the time window
    double margin = 0;                    // inches of the schedule before the window and after it
    double points = 8;                    // font size of axis labels and the key
    // A graph over the task lines labels its levels in this strip right of the schedule and
    // names its sets in this band of the page's foot, so that neither covers a task's texts.
    Box axisStrip;
    Box keyBand;
};

// True for a graph that is drawn: "Showgraph" on and a height above 0.
bool graphShown(const DataGraph& graph);
// The height of the bands under the task lines; graphs over the schedule take none.
double dataGraphBands(const ChartDocument& doc);
// The width of the strip a graph over the task lines takes right of the schedule for its value
// axis: none when no such graph is drawn or its sets hold nothing but zeroes.
double scheduleAxisStrip(const ChartDocument& doc);
// Items of every drawn graph: bands with frame, grid, axis labels, key and the sets' lines or
// bars, and the graphs plotted over the task-line area.
std::vector<Item> layoutDataGraphs(const ChartDocument& doc, const GraphFrame& frame);

} // namespace platform::drayline::render
