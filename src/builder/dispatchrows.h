#pragma once
// The rows of the chart-type dispatch, by the kind of builder their arms call.
#include "builder/dispatch.h"

#include <string_view>
#include <vector>

namespace builder {

struct DispatchRow {
    std::string_view key; // the type key, exactly as the dispatch compares it
    DispatchArm arm;
};

std::vector<DispatchRow> ganttrows();       // the basic and step-by-step Gantt charts
std::vector<DispatchRow> tasklooprows();    // chart types drawn by the task loop
std::vector<DispatchRow> earnedvaluerows(); // data-graph and earned-value chart types
std::vector<DispatchRow> familyrows();      // milestone, summary, performance and coded summary charts
std::vector<DispatchRow> resourcerows();    // resource charts

} // namespace builder
