// The cost and earned-value fields of tasks that a plan file leaves out, worked out the way the
// plan application shows them: a summary task's from its subtasks, a task's earned values from its
// baseline cost, its progress, its actual cost and the plan's status date.
#include "platform/planfile/plandocument.h"
#include "platform/planfile/timephasedrecords.h"
#include "platform/planfile/timephasedvalues.h"

#include <algorithm>
#include <cmath>

namespace platform::planfile {

namespace {

const char* const summedKeys[] = {"cost", "baselinecost", "actualcost", "bcws", "bcwp", "acwp", "cv"};
static_assert(std::size(summedKeys) == summedCostFields);

} // namespace

int summedCostSlot(const std::string& key)
{
    const auto which =
        std::find_if(std::begin(summedKeys), std::end(summedKeys), [&](const char* k) { return key == k; });
    return which == std::end(summedKeys) ? -1 : static_cast<int>(which - std::begin(summedKeys));
}

void PlanDocument::walkSummedCosts()
{
    if (summedCostsWalked_) return;
    summedCostsWalked_ = true;
    for (const char* key : summedKeys)
        if (const FieldInfo* field = taskField(key)) taskElements_.walkAlso(*field);
}

double PlanDocument::costNumber(long row, int slot)
{
    // Nothing written to the task: its answer, once found, is the one kept.
    if (taskAt(row).written.empty()) {
        const auto& answers = costAnswers_[static_cast<std::size_t>(slot)];
        const std::size_t at = indexOf(row);
        if (at < answers.size() && !std::isnan(answers[at])) return answers[at];
    }
    return taskNumber(row, summedKeys[slot]);
}

std::optional<Variant> PlanDocument::leftOutCost(long row, const std::string& key)
{
    const int slot = summedCostSlot(key);
    if (slot < 0) return std::nullopt;
    const TaskData& task = taskAt(row);
    const bool summary = row == summaryRow || !task.children.empty();
    // A task's own cost the file leaves out is none; its earned values are worked out below.
    if (!summary && slot < 3) return std::nullopt;
    auto& known = workedCosts_[static_cast<std::size_t>(slot)];
    const std::size_t at = indexOf(row);
    if (at < known.size() && !std::isnan(known[at])) return Variant(known[at]);
    double value = 0;
    if (summary) {
        for (long child : task.children)
            value += costNumber(child, slot);
    } else if (key == "cv") {
        value = costNumber(row, summed::bcwp) - costNumber(row, summed::acwp);
    } else {
        // A task's earned values are its curves' at the status date, so that a column and the
        // chart's graph agree.
        value = earnedValueToStatus(*this, row, key == "bcwp" ? 11 : key == "bcws" ? 12 : 120);
    }
    value = wholeHundredths(value);
    if (at >= known.size()) known.resize(std::max(at + 1, data_.tasks.size() + 1), std::nan(""));
    known[at] = value;
    return Variant(value);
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
            total += own ? *own : costNumber(child, summed::bcws);
        }
        if (recorded) bcws = wholeHundredths(total);
    } else {
        const auto holds = [](const std::vector<TimephasedRecord>& records, int type) {
            return std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.type == type; });
        };
        bool recorded = holds(task.timephased, record::taskBaselineCost);
        for (long index : task.assignments)
            recorded = recorded ||
                       holds(data_.assignments[static_cast<size_t>(index)].timephased, record::baselineCost);
        if (recorded) bcws = wholeHundredths(earnedValueToStatus(*this, row, 12));
    }
    recordedBcws_.emplace(row, bcws);
    return bcws;
}

} // namespace platform::planfile
