#include "platform/planfile/planfigures.h"

#include "platform/planfile/elementindex.h"
#include "platform/planfile/plandocument.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace platform::planfile {

namespace {

using common::DateTime;

double numberOf(const Variant& value)
{
    return value.isNumber() ? value.toDouble() : 0;
}

// Some fields of tasks or of assignments, read together.
class FieldSet {
  public:
    FieldSet(std::vector<std::string> keys, const FieldInfo* (*lookup)(const std::string&))
        : keys_(std::move(keys))
    {
        std::vector<const FieldInfo*> infos;
        for (const std::string& key : keys_) {
            const FieldInfo* info = lookup(key);
            if (!info || (info->source != Source::Element && info->source != Source::Baseline)) return;
            infos.push_back(info);
        }
        infos_ = infos;
        finder_.emplace(std::move(infos));
    }

    // The fields' values, in order. Where `direct`, nothing was written to the owner since
    // reading and each field it leaves out has the empty value: the fields are read from the
    // owner's elements in one walk over them. Else each is asked for by its key, as `ask` does.
    template <class Ask>
    void read(pugi::xml_node node, bool direct, Ask ask, std::vector<Variant>& values) const
    {
        values.clear();
        values.reserve(keys_.size());
        if (!direct || !finder_) {
            for (const std::string& key : keys_)
                values.push_back(ask(key));
            return;
        }
        thread_local std::vector<pugi::xml_node> found;
        finder_->find(node, found);
        for (std::size_t i = 0; i < found.size(); ++i)
            values.push_back(found[i] ? valueOf(infos_[i]->kind, found[i].child_value())
                                      : emptyOf(infos_[i]->kind));
    }

  private:
    std::vector<std::string> keys_;
    std::vector<const FieldInfo*> infos_;
    std::optional<ElementFinder> finder_; // none where a field is not an element's
};

std::string baselinePrefix(int baseline)
{
    return baseline == 0 ? "baseline" : "baseline" + std::to_string(baseline);
}

const FieldSet& baselineFields(int baseline, bool tasks)
{
    static const auto sets = [] {
        std::vector<std::pair<FieldSet, FieldSet>> sets;
        for (int n = 0; n < PlanFigures::baselines; ++n) {
            const std::string prefix = baselinePrefix(n);
            std::vector<std::string> keys = {prefix + "start", prefix + "finish", prefix + "cost",
                                             prefix + "work"};
            sets.emplace_back(FieldSet(keys, taskField), FieldSet(keys, assignmentField));
        }
        return sets;
    }();
    const auto& both = sets[static_cast<std::size_t>(baseline)];
    return tasks ? both.first : both.second;
}

// A task without subtasks answers a field it leaves out with the field's empty value (a summary
// sums its subtasks' costs, a synthesized summary answers from the plan); an assignment always.
bool directTask(PlanDocument& plan, long row)
{
    const TaskData& task = plan.taskAt(row);
    return row != summaryRow && task.children.empty() && task.written.empty();
}

constexpr std::uint64_t turned = std::uint64_t{1} << 63;

std::uint64_t numberWord(const Variant& value)
{
    return std::bit_cast<std::uint64_t>(numberOf(value));
}

std::uint64_t dateWord(const Variant& value)
{
    if (!value.isDate()) return 0;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value.date().time_since_epoch().count())) ^
           turned;
}

double numberOfWord(std::uint64_t word)
{
    return std::bit_cast<double>(word);
}

std::optional<DateTime> dateOfWord(std::uint64_t word)
{
    if (word == 0) return std::nullopt;
    return DateTime(std::chrono::minutes(static_cast<std::int64_t>(word ^ turned)));
}

// Keeps an owner's values of a field set in its columns, from `first` on: the dates and numbers
// as `dates` says of each.
void keep(PlanFigures::Columns& columns, std::size_t at, const std::vector<Variant>& values,
          std::initializer_list<bool> dates, std::size_t first = 0)
{
    std::size_t column = 0;
    for (bool date : dates) {
        const Variant& value = values[first + column];
        columns.set(column, at, date ? dateWord(value) : numberWord(value));
        ++column;
    }
}

std::size_t taskIndex(long row)
{
    return row == summaryRow ? 0 : static_cast<std::size_t>(row) + 1;
}

BaselineFigures baselineOf(const PlanFigures::Columns& columns, std::size_t at)
{
    BaselineFigures figures;
    figures.start = dateOfWord(columns.word(0, at));
    figures.finish = dateOfWord(columns.word(1, at));
    figures.cost = numberOfWord(columns.word(2, at));
    figures.work = numberOfWord(columns.word(3, at));
    return figures;
}

const std::initializer_list<bool> baselineDates = {true, true, false, false};

} // namespace

bool PlanFigures::Columns::known(std::size_t at, std::size_t owners)
{
    if (at >= known_.size()) known_.resize(std::max(at + 1, owners), 0);
    return known_[at] != 0;
}

void PlanFigures::Columns::set(std::size_t column, std::size_t at, std::uint64_t word)
{
    auto& values = columns_[column];
    if (at >= values.size()) {
        if (word == 0) return;
        values.resize(std::max(at + 1, known_.size()), 0);
    }
    values[at] = word;
}

void PlanFigures::Columns::clear()
{
    for (auto& values : columns_)
        values = {};
    known_ = {};
}

TaskFigures PlanFigures::task(PlanDocument& plan, long row)
{
    const std::size_t at = taskIndex(row);
    if (!tasks_.known(at, plan.data().tasks.size() + 1)) {
        static const FieldSet fields({"start", "finish", "actualstart", "actualfinish", "stop", "work",
                                      "cost", "fixedcost", "actualcost", "actualwork", "overtimework",
                                      "actualovertimework", "percentcomplete", "baselinestart",
                                      "baselinefinish", "baselinecost", "baselinework"},
                                     taskField);
        std::vector<Variant> values; // not kept between calls: asking the plan may read other figures
        fields.read(
            plan.taskAt(row).node, directTask(plan, row),
            [&](const std::string& key) { return plan.taskValue(row, key); }, values);
        keep(tasks_, at, values,
             {true, true, true, true, true, false, false, false, false, false, false, false, false});
        // The accrual only matters to a fixed cost.
        if (numberOf(values[7]) != 0) {
            const Variant code = plan.taskValue(row, "fixedcostaccrual");
            tasks_.set(17, at, std::bit_cast<std::uint64_t>(code.isNumber() ? code.toDouble() : 3.0));
        }
        tasks_.markKnown(at);
        // The baseline's figures come with the task's: earned values weigh against them.
        taskBaselines_[0].known(at, plan.data().tasks.size() + 1);
        keep(taskBaselines_[0], at, values, baselineDates, 13);
        taskBaselines_[0].markKnown(at);
    }
    TaskFigures figures;
    figures.start = dateOfWord(tasks_.word(0, at));
    figures.finish = dateOfWord(tasks_.word(1, at));
    figures.actualStart = dateOfWord(tasks_.word(2, at));
    figures.actualFinish = dateOfWord(tasks_.word(3, at));
    figures.stop = dateOfWord(tasks_.word(4, at));
    figures.work = numberOfWord(tasks_.word(5, at));
    figures.cost = numberOfWord(tasks_.word(6, at));
    figures.fixedCost = numberOfWord(tasks_.word(7, at));
    figures.actualCost = numberOfWord(tasks_.word(8, at));
    figures.actualWork = numberOfWord(tasks_.word(9, at));
    figures.overtimeWork = numberOfWord(tasks_.word(10, at));
    figures.actualOvertimeWork = numberOfWord(tasks_.word(11, at));
    figures.percentComplete = numberOfWord(tasks_.word(12, at));
    if (const std::uint64_t accrual = tasks_.word(17, at))
        figures.accrual = static_cast<long>(numberOfWord(accrual));
    return figures;
}

AssignmentFigures PlanFigures::assignment(PlanDocument& plan, long index)
{
    const auto at = static_cast<std::size_t>(index);
    if (!assignments_.known(at, plan.data().assignments.size())) {
        static const FieldSet fields({"start", "finish", "work", "cost", "actualcost"}, assignmentField);
        const AssignmentData& data = plan.data().assignments.at(at);
        std::vector<Variant> values;
        fields.read(
            data.node, data.written.empty(),
            [&](const std::string& key) { return plan.assignmentValue(index, key); }, values);
        keep(assignments_, at, values, {true, true, false, false, false});
        assignments_.markKnown(at);
    }
    AssignmentFigures figures;
    figures.start = dateOfWord(assignments_.word(0, at));
    figures.finish = dateOfWord(assignments_.word(1, at));
    figures.work = numberOfWord(assignments_.word(2, at));
    figures.cost = numberOfWord(assignments_.word(3, at));
    figures.actualCost = numberOfWord(assignments_.word(4, at));
    return figures;
}

BaselineFigures PlanFigures::taskBaseline(PlanDocument& plan, long row, int baseline)
{
    baseline = std::clamp(baseline, 0, baselines - 1);
    const std::size_t at = taskIndex(row);
    auto& columns = taskBaselines_[static_cast<std::size_t>(baseline)];
    if (baseline == 0) {
        task(plan, row); // read with the task's figures
    } else if (!columns.known(at, plan.data().tasks.size() + 1)) {
        std::vector<Variant> values;
        baselineFields(baseline, true)
            .read(
                plan.taskAt(row).node, directTask(plan, row),
                [&](const std::string& key) { return plan.taskValue(row, key); }, values);
        keep(columns, at, values, baselineDates);
        columns.markKnown(at);
    }
    return baselineOf(columns, at);
}

BaselineFigures PlanFigures::assignmentBaseline(PlanDocument& plan, long index, int baseline)
{
    baseline = std::clamp(baseline, 0, baselines - 1);
    const auto at = static_cast<std::size_t>(index);
    auto& columns = assignmentBaselines_[static_cast<std::size_t>(baseline)];
    if (!columns.known(at, plan.data().assignments.size())) {
        const AssignmentData& data = plan.data().assignments.at(at);
        std::vector<Variant> values;
        baselineFields(baseline, false)
            .read(
                data.node, data.written.empty(),
                [&](const std::string& key) { return plan.assignmentValue(index, key); }, values);
        keep(columns, at, values, baselineDates);
        columns.markKnown(at);
    }
    return baselineOf(columns, at);
}

void PlanFigures::clear()
{
    tasks_.clear();
    assignments_.clear();
    for (auto& columns : taskBaselines_)
        columns.clear();
    for (auto& columns : assignmentBaselines_)
        columns.clear();
}

} // namespace platform::planfile
