#pragma once
// The data graphs of the wizard's preview: what Finish would put under the chart's lines.
#include "common/dates.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Program;
namespace platform {
class Project;
class Task;
} // namespace platform

namespace wizard {

// What the preview asked of the plan, kept while that plan is open: each answer walks every task
// of it.
struct PreviewPlanValues {
    std::weak_ptr<platform::Project> plan; // the plan they are of
    bool spanKnown = false;
    std::shared_ptr<platform::Task> summary;                           // the plan's summary task
    std::optional<std::pair<common::DateTime, common::DateTime>> span; // its start and finish
    std::map<std::string, std::vector<double>> weekly; // value set -> the plan's weekly values over the span
};

// Puts the value sets chosen on both data graph pages onto the preview chart, styled as the build
// styles them and filled with the plan's time-phased values gathered into the preview's weeks (the
// preview's lines are samples, so the graph keeps the plan's shape and totals, not its dates). A
// graph without a chosen set is not shown, as the build shows none.
void previewdatagraphs(Program& p);

} // namespace wizard
