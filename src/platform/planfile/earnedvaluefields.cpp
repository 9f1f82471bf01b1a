// The cost and earned-value fields of tasks that a plan file leaves out, worked out the way the
// plan application shows them: a summary task's from its subtasks, a task's earned values from its
// baseline cost, its progress, its actual cost and the plan's status date.
#include "platform/planfile/plandocument.h"

#include <algorithm>

namespace platform::planfile {

std::optional<Variant> PlanDocument::leftOutCost(long row, const std::string& key)
{
    static const char* const summed[] = {"cost", "baselinecost", "actualcost", "bcws", "bcwp", "acwp"};
    if (std::none_of(std::begin(summed), std::end(summed), [&](const char* k) { return key == k; }))
        return std::nullopt;
    const TaskData& task = taskAt(row);
    if (row == summaryRow || !task.children.empty()) {
        double total = 0;
        for (long child : task.children)
            total += taskNumber(child, key.c_str());
        return Variant(total);
    }
    if (key == "acwp") return Variant(taskNumber(row, "actualcost"));
    if (key == "bcwp")
        return Variant(taskNumber(row, "baselinecost") * taskNumber(row, "percentcomplete") / 100);
    if (key == "bcws") {
        // The share of the baseline's span that lies before the status date.
        const double budget = taskNumber(row, "baselinecost");
        Variant from = taskValue(row, "baselinestart"), to = taskValue(row, "baselinefinish");
        if (!from.isDate() || !to.isDate()) from = taskValue(row, "start"), to = taskValue(row, "finish");
        Variant status = statusdate(); // a plan without one is measured at its current date
        if (!status.isDate()) status = currentdate();
        if (budget == 0 || !from.isDate() || !to.isDate() || !status.isDate()) return Variant(0.0);
        if (status.date() >= to.date()) return Variant(budget);
        if (status.date() <= from.date()) return Variant(0.0);
        const double span = static_cast<double>((to.date() - from.date()).count());
        return Variant(budget * static_cast<double>((status.date() - from.date()).count()) / span);
    }
    return std::nullopt; // a task's own cost the file leaves out is none
}

} // namespace platform::planfile
