#pragma once
// The symbology row: the date symbols and bars of one task on the chart line being filled.

struct Program;
namespace platform {
class Task;
}

namespace builder {

// Draws the task's summary bar, milestone or task bar with baselines, late finish, the critical
// style, hyperlink, notes, percent complete and, on the step-by-step Gantt chart, the optional
// date symbols, on `currentline`. The task number is only shown in the status text.
void PutOutSingleRowOfSymbology(Program& p, platform::Task& task, long& tasknumber);
// The row of the baseline-plus-actuals chart: every task as a task bar, its baseline bar and its
// fifth finish date.
void PutOutSingleRowOfSymbologyBCC(Program& p, platform::Task& task, long& tasknumber);

} // namespace builder
