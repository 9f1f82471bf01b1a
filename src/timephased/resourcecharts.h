#pragma once
// The resource charts. None of them draws yet: each resets the assignment-row context, says that
// its chart type does not draw yet and ends the program.
struct Program;

namespace timephased {

// Clears the assignment-row context, so that no assignment line of an earlier chart steers the cells.
void resetassignmentrows(Program& p);

void ResourceSummary(Program& p);
void resourcegraph1(Program& p);
void Tasksforeachresource(Program& p);
void unstartedtasksbyresource(Program& p);
void ResourceVariance(Program& p);
void overallocated(Program& p);
void resourcereport2(Program& p);

} // namespace timephased
