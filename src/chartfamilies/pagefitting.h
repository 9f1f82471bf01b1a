#pragma once
// The closing step of the summary charts: every symbol brought to one size, the lines per page
// worked out from the schedule's height and the chart type's line height, and the chart-wide
// symbol size set.
struct Program;

namespace chartfamilies {

// With the links shown afterwards (space saver, presentation timeline). A line height not above
// zero becomes 0.5, also in the caller's variable.
void dosymbolsizeslppanddates(Program& p, double& lineheight);
// The same with the links hidden afterwards (scatter chart, colour-coded rollups).
void dosymbolsizeslppanddatesScatter(Program& p, double& lineheight);
// The closing of the scatter chart and the colour-coded rollups: the fitting above with lines of
// 1.2", the chart-wide symbol size 1 and the plan's title and subject as title lines 1 and 2.
// With `textlineheight` above 0 a line whose texts stand above or below its symbols gets that
// height instead of the 1.2" (where that is room enough for them), so that a page holds as many
// lines as fit.
void closescatterpage(Program& p, double textlineheight = 0);

} // namespace chartfamilies
