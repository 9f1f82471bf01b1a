#pragma once
// The resource charts: the plan shown by resource (who does what when, one resource, a summary
// line per resource, work variance, overallocated resources) and the resource report, which lists
// each task with its assignments. Each runs inside the chart driver's call and leaves the chart
// open for the driver to finish.
struct Program;

namespace timephased {

// Clears the assignment-row context, so that no assignment line of an earlier chart steers the cells.
void resetassignmentrows(Program& p);

// "tasksbyresource" and "tasksbyresourcedetailed".
void Tasksforeachresource(Program& p);
// "unstartedtasksbyresource": only the assignments whose task has not started.
void unstartedtasksbyresource(Program& p);
// The master-plan form of the three: fixed columns, no task lookup.
void tasksforeachresource2(Program& p);
// "singleresource": the resource named by resourcename.
void resourcegraph1(Program& p);
// "resourcesummary": one line per resource, a bar over the plan for those with assignments.
void ResourceSummary(Program& p);
// "workvariance": work, baseline work and their variance per resource and assignment.
void ResourceVariance(Program& p);
// "overallocated": the overallocated resources with their peak units.
void overallocated(Program& p);
// "tasksbyresource2": each task, then one line per assignment naming its resource.
void resourcereport2(Program& p);

} // namespace timephased
