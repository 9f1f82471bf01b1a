#pragma once
// The builders of the milestone, summary, performance and coded summary charts, each in a file of
// its own.
struct Program;

namespace chartfamilies {

void ZeroDurationTasks(Program& p);
void TasksBaselinemilestones(Program& p);
void PutOutTasksSpaceSaver(Program& p);
void PutOutTaskssummary1(Program& p);
void PutOutTaskssummaryUpperLower(Program& p);
void PutOutTasksScatter(Program& p);
void ColorCodedTaskRollup(Program& p);
void PutOutTaskssummary2(Program& p);
void TasksMultiLinesummary(Program& p);
void TasksCombosummary(Program& p);
void putoutpercentagebars(Program& p);
void codedmilestonechart(Program& p);
void codedmilestoneChartWithSlips(Program& p);
void codedmilestoneChartDependencies(Program& p);
void codedmilestoneChartEarlyStartLateFinish(Program& p);
void PutOutTasksdynamicrollup(Program& p);
void putouttaskscodedpresentationtimeline(Program& p);

} // namespace chartfamilies
