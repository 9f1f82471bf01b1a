#pragma once
// Where each chart line's task stands in the new plan's outline, read from what the chart shows:
// the lines' levels, the lines that show nothing, and the lines that name a summary whose children
// the line and the lines after it draw.
#include "common/variant.h"

#include <optional>
#include <vector>

namespace platform {
class DraylineObject;
}

namespace existingchart {

// What a line is to the outline around it.
enum class LineRole {
    own,          // the line draws its own task (or a summary over one subtask per symbol)
    summary,      // the line names a summary; its symbols draw one of the summary's children
    continuation, // a further line of the summary above it: its symbols draw more of its children
};

// The dates the chart holds for a summary elsewhere than on its own line: the bar (and baseline bar)
// its parent's lines draw for it, and the progress of the line that draws only that bar.
struct HeldDates {
    common::Variant start, finish, baselinestart, baselinefinish;
    std::optional<double> percent;
};

struct LinePlace {
    long level = 0; // the task's outline level, 0 for one left unset (20 or more)
    LineRole role = LineRole::own;
    std::string key;            // the task its cells were tagged with when the chart was built
    HeldDates held;             // for a summary line
    std::vector<int> elsewhere; // symbols of other tasks that have lines of their own (timeline summaries)
    // The task a line of a group draws when that task has a line of its own further on (a Compact
    // Gantt's row of a child): the line adds no task, its texts and symbols are that line's task's.
    std::string preview;
    // Whether the line gives a task of its own: a line that shows nothing gives none, nor does a further
    // line of a group whose tasks all have lines of their own.
    bool addstask = true;
};

// The places of lines 1 to the last line (entry 0 unused). The name column names the tasks.
std::vector<LinePlace> outlineplaces(platform::DraylineObject& chart, long lastline, int namecolumn);

} // namespace existingchart
