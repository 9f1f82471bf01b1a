#pragma once
// The chart driver: one build of the chart from the settings held in memory.
struct Program;

namespace builder {

// Clears and prepares the chart, runs the chart type's arm, finishes the chart and ends the program.
void buildchart(Program& p);

} // namespace builder
