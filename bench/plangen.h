#pragma once
// Synthetic plans for the benchmarks: Microsoft Project XML with a realistic mix of tasks.
#include <string>

namespace bench {

// A plan of `tasks` tasks: outline levels up to 5 with summary tasks, milestones, about one link per
// task, baselines, a few custom fields, resources and assignments. The same seed gives the same plan.
std::string generatePlan(int tasks, unsigned seed = 1);

// The same plan with every tenth task's finish a day later, as a plan changed since its chart was built.
std::string movedFinishes(std::string plan);

} // namespace bench
