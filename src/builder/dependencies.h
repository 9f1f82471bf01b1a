#pragma once
// Task dependencies as vertical connectors between the symbols of two chart lines: recorded per
// line while the lines are put out, drawn after the last line.
#include <string>

struct Program;
namespace platform {
class Task;
}

namespace builder {

// Records up to five successors of the task, with their link types, for line `currentline`, and
// the line's own key (plan file and unique id) under which its predecessors find it.
void GetSuccessors(Program& p, platform::Task& task, long& tasknumber);
// Draws every recorded dependency; nothing for a chart type without dependencies or a filtered chart.
void DoSuccessors(Program& p);
// The chart line of successor k (1-5) of the line, or -1 when it is not on the chart.
long targettask(Program& p, long line, int successor);
// Connects the source line's symbol to the target line's symbol by link type ("1" FS, "2" SS,
// "3" SF, "4" FF), in connection slot `successor` of the source symbol.
void AddVerticalConnector(Program& p, long line, int successor, const std::string& linktype, long target);
// Index of the first of the first `count` symbols whose tag holds ",start" (or ",finish") after
// its first character; 0 when there is none.
int GetStartSymbolIndex(Program& p, long line, int count);
int GetFinishSymbolIndex(Program& p, long line, int count);

} // namespace builder
