// The cost and earned-value fields of tasks that a plan file leaves out, worked out the way the
// plan application shows them: a summary task's from its subtasks, a task's earned values from its
// baseline cost, its progress, its actual cost and the plan's status date.
#include "platform/planfile/plandocument.h"
#include "platform/planfile/timephasedrecords.h"
#include "platform/planfile/timephasedvalues.h"

#include <algorithm>

namespace platform::planfile {

std::optional<Variant> PlanDocument::leftOutCost(long row, const std::string& key)
{
    static const char* const summed[] = {"cost", "baselinecost", "actualcost", "bcws", "bcwp", "acwp", "cv"};
    if (std::none_of(std::begin(summed), std::end(summed), [&](const char* k) { return key == k; }))
        return std::nullopt;
    const TaskData& task = taskAt(row);
    if (row == summaryRow || !task.children.empty()) {
        const auto known = summedCosts_.find({row, key});
        if (known != summedCosts_.end()) return Variant(known->second);
        double total = 0;
        for (long child : task.children)
            total += taskNumber(child, key.c_str());
        summedCosts_.emplace(std::make_pair(row, key), total);
        return Variant(total);
    }
    // A task's earned values are its curves' at the status date, so that a column and the chart's
    // graph agree.
    if (key == "bcwp") return Variant(earnedValueToStatus(*this, row, 11));
    if (key == "bcws") return Variant(earnedValueToStatus(*this, row, 12));
    if (key == "acwp") return Variant(earnedValueToStatus(*this, row, 120));
    if (key == "cv") return Variant(taskNumber(row, "bcwp") - taskNumber(row, "acwp"));
    return std::nullopt; // a task's own cost the file leaves out is none
}

std::optional<double> PlanDocument::recordedBcws(long row)
{
    if (const auto known = recordedBcws_.find(row); known != recordedBcws_.end()) return known->second;
    const TaskData& task = taskAt(row);
    std::optional<double> bcws;
    if (row == summaryRow || !task.children.empty()) {
        double total = 0;
        bool recorded = false;
        for (long child : task.children) {
            const auto own = recordedBcws(child);
            recorded = recorded || own.has_value();
            total += own ? *own : taskNumber(child, "bcws");
        }
        if (recorded) bcws = total;
    } else {
        const auto holds = [](const std::vector<TimephasedRecord>& records, int type) {
            return std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.type == type; });
        };
        bool recorded = holds(task.timephased, record::taskBaselineCost);
        for (long index : task.assignments)
            recorded = recorded ||
                       holds(data_.assignments[static_cast<size_t>(index)].timephased, record::baselineCost);
        if (recorded) bcws = earnedValueToStatus(*this, row, 12);
    }
    recordedBcws_.emplace(row, bcws);
    return bcws;
}

} // namespace platform::planfile
