#pragma once
// The finish-date milestone charts and the date comparison chart: one chart line per selected task
// with its column cells and date symbols, the finish of an ordinary task (or all its dates side by
// side) and the start and finish of a summary task.
struct Program;

namespace chartfamilies {

// "finishdates", "finishdatesrolledup", "projectreport": the finish of each task, critical ones
// with their own symbol, rolled up to the summary bar.
void FinishDates(Program& p);
// "finishdates+cost", "finishdatesplusstatus": FinishDates with a status cell in column 2 ("1"
// complete, "2" not started, "3" in progress).
void FinishPlusStatus(Program& p);
// "datecomparison", "datecomparison1": start, finish, baseline, actual and deadline symbols of each
// task, each one only where the task has that date.
void ManyDates(Program& p);

} // namespace chartfamilies
