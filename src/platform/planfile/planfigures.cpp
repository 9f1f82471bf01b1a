/*
 * Answers the dates, work and costs of a plan's tasks and assignments from columns of 64-bit
 * words, with one slot for each owner, so that repeated questions need no new read of the plan.
 * Task slots are filled in two ways: ahead of any question from a FileTask through keepFile, or on
 * the first question, from the owner's elements in one walk or else field by field through the
 * plan. State marks per slot tell whether its words may be used now and whether they are the
 * file's. PlanDocument::changed calls clear, which drops the first mark but keeps the second, so
 * file figures are taken up again without a read while nothing was written to their owner. Rows
 * are reordered only together with their baselines, since all these columns share one slot
 * numbering.
 */
#include "platform/planfile/planfigures.h"

#include "platform/planfile/elementindex.h"
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/plandocument.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::planfile {

namespace {

using common::DateTime;

// A value that is no number counts as 0, so an empty field and a written nought give the same
// figure.
double numberOf(const Variant& value)
{
    return value.isNumber() ? value.toDouble() : 0;
}

// Some fields of tasks or of assignments, read together.
class FieldSet {
  public:
    // One key that is unknown, or whose source is neither an element nor a baseline, leaves
    // finder_ empty. The whole set is then asked for key by key, even for an owner that could be
    // read directly.
    FieldSet(std::vector<std::string> keys, const FieldInfo* (*lookup)(const std::string&))
        : keys_(std::move(keys))
    {
        std::vector<const FieldInfo*> infos;
        for (const std::string& key : keys_) {
            const FieldInfo* info = lookup(key);
            if (!info || (info->source != Source::Element && info->source != Source::Baseline)) return;
            infos.push_back(info);
        }
        // A copy is kept because the finder takes the list itself, and read still needs each
        // field's kind in the same order.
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
        // Reused between calls to spare an allocation. Sharing it is sound because this path asks
        // the plan nothing, so no nested read can overwrite it; the path through `ask`, which can
        // nest, has returned by now.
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
    // The first baseline has no number in its keys: 0 gives "baselinecost" once the field is
    // added, 3 gives "baseline3cost".
    return baseline == 0 ? "baseline" : "baseline" + std::to_string(baseline);
}

const FieldSet& baselineFields(int baseline, bool tasks)
{
    // The sets of all baselines are built at the first call, for tasks and assignments alike. The
    // index below is not checked, so callers clamp the baseline number first.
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
    // A single written field is enough to send all of the row's figures through taskValue, not
    // just the one written.
    const TaskData& task = plan.taskAt(row);
    return row != summaryRow && task.children.empty() && task.written.empty();
}

// The top bit, flipped in each date kept, so that word 0 stays free to mean no date. The epoch
// itself, count 0, is kept as 2^63, and a date 90 minutes later as 2^63 + 90.
constexpr std::uint64_t turned = std::uint64_t{1} << 63;

// The number's bits unchanged. 0.0 has all bits zero, so a slot never set reads back as the number
// 0.
std::uint64_t numberWord(const Variant& value)
{
    return std::bit_cast<std::uint64_t>(numberOf(value));
}

std::uint64_t dateWord(DateTime date)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(date.time_since_epoch().count())) ^ turned;
}

std::uint64_t dateWord(const Variant& value)
{
    return value.isDate() ? dateWord(value.date()) : 0;
}

double numberOfWord(std::uint64_t word)
{
    return std::bit_cast<double>(word);
}

std::optional<DateTime> dateOfWord(std::uint64_t word)
{
    // Must come before the bit is flipped back: 0 is the word of a missing date and would
    // otherwise turn into the earliest count there is.
    if (word == 0) return std::nullopt;
    return DateTime(std::chrono::minutes(static_cast<std::int64_t>(word ^ turned)));
}

// Keeps an owner's values of a field set in its columns, from `first` on: the dates and numbers
// as `dates` says of each.
void keep(PlanFigures::Columns& columns, std::size_t at, const std::vector<Variant>& values,
          std::initializer_list<bool> dates, std::size_t first = 0)
{
    // The length of `dates` decides how many values are kept. Those after it in `values` are left
    // for a second call with `first`, as task does for the baseline.
    std::size_t column = 0;
    for (bool date : dates) {
        const Variant& value = values[first + column];
        columns.set(column, at, date ? dateWord(value) : numberWord(value));
        ++column;
    }
}

// The task figures read in one walk, in the order of the columns; after them the baseline's.
const std::vector<std::string>& taskFigureKeys()
{
    // The order is a contract: the constants below, the column numbers in task and the figure
    // numbers of FileTask all count along this list. A key added or moved here has to be followed
    // in each of them.
    static const std::vector<std::string> keys = {"start",
                                                  "finish",
                                                  "actualstart",
                                                  "actualfinish",
                                                  "stop",
                                                  "work",
                                                  "cost",
                                                  "fixedcost",
                                                  "actualcost",
                                                  "actualwork",
                                                  "overtimework",
                                                  "actualovertimework",
                                                  "percentcomplete",
                                                  "baselinestart",
                                                  "baselinefinish",
                                                  "baselinecost",
                                                  "baselinework"};
    return keys;
}

// Positions in taskFigureKeys: "fixedcost" is the 8th key, so 7, and "baselinestart" the 14th, so
// 13. The accrual is no key of the list and takes 17, the place after its last one.
constexpr std::size_t firstBaselineFigure = 13, fixedCostColumn = 7, accrualColumn = 17;

// Kept as the bits of a double like the other numbers, so a code of 0 gives word 0, which task
// reads as no accrual.
std::uint64_t accrualWord(double code)
{
    return std::bit_cast<std::uint64_t>(code);
}

// The project summary has slot 0 and each row the slot after its number, so row 0 is in slot 1.
// PlanDocument::indexOf counts the same way.
std::size_t taskIndex(long row)
{
    return row == summaryRow ? 0 : static_cast<std::size_t>(row) + 1;
}

// Columns 0 to 3 follow the order of the keys in baselineFields, which is also the order of the
// four baseline keys in taskFigureKeys.
BaselineFigures baselineOf(const PlanFigures::Columns& columns, std::size_t at)
{
    BaselineFigures figures;
    figures.start = dateOfWord(columns.word(0, at));
    figures.finish = dateOfWord(columns.word(1, at));
    figures.cost = numberOfWord(columns.word(2, at));
    figures.work = numberOfWord(columns.word(3, at));
    return figures;
}

// Start and finish are dates, cost and work numbers. It matches the column order baselineOf reads.
const std::initializer_list<bool> baselineDates = {true, true, false, false};

// Reads an owner's figures of one baseline into its columns: kept as they are where they are the
// file's and nothing was written since.
template <class Ask>
void readBaseline(PlanFigures::Columns& columns, std::size_t at, const FieldSet& fields, pugi::xml_node node,
                  bool direct, Ask ask)
{
    // The caller has found the slot not known. After a clear the file's words are still in the
    // columns, so for an owner read directly setting the mark again is enough.
    if (direct && columns.asInFile(at)) {
        columns.markKnown(at, true);
        return;
    }
    std::vector<Variant> values;
    fields.read(node, direct, ask, values);
    keep(columns, at, values, baselineDates);
    columns.markKnown(at, direct);
}

} // namespace

bool PlanFigures::Columns::known(std::size_t at, std::size_t owners)
{
    // Asking also makes room, which is why some callers drop the answer. The first question sizes
    // the marks for all owners at once, and new slots start at 0, with no mark set.
    if (at >= state_.size()) state_.resize(std::max(at + 1, owners), 0);
    return (state_[at] & knownMark) != 0;
}

void PlanFigures::Columns::set(std::size_t column, std::size_t at, std::uint64_t word)
{
    auto& values = columns_[column];
    if (at >= values.size()) {
        // Past the end a 0 needs no room, so a column in which no owner has a value does not grow.
        // Within the column a 0 is stored, since it may have to replace the figure of an earlier
        // read.
        if (word == 0) return;
        values.resize(std::max(at + 1, state_.size()), 0);
    }
    values[at] = word;
    marked_ = true;
}

void PlanFigures::Columns::clear()
{
    // Changes can come one after another with no figure set between them; the later ones then
    // return here without a walk over the marks.
    if (!std::exchange(marked_, false)) return;
    bool anyInFile = false;
    for (char& state : state_) {
        // Drops the known mark and keeps the in-file one, by which task, assignment and
        // readBaseline can take the slot up again.
        state &= inFileMark;
        anyInFile = anyInFile || state != 0;
    }
    // The columns stay whole as soon as one slot is the file's. Slots left without a mark still
    // hold old words, but these are not answered, as the owner is read again first.
    if (anyInFile) return;
    for (auto& values : columns_)
        values = {};
    state_ = {};
}

// `order` gives for each new place the old one, both counted from `offset`. With offset 1 and
// order {2, 0, 1}, slot 1 takes what slot 3 held, slot 2 what slot 1 held and slot 3 what slot 2
// held.
void PlanFigures::Columns::reorder(const std::vector<std::size_t>& order, std::size_t offset)
{
    auto reordered = [&](auto& values) {
        if (values.size() < offset + order.size()) return;
        // Read from a copy, as a slot may be overwritten before the place that needs its old value
        // is reached.
        auto old = values;
        for (std::size_t i = 0; i < order.size(); ++i)
            values[offset + i] = old[offset + order[i]];
    };
    for (auto& values : columns_)
        reordered(values);
    reordered(state_);
    marked_ = true;
}

TaskFigures PlanFigures::task(PlanDocument& plan, long row)
{
    // The row asked last is answered without touching the columns. Whatever changes the columns
    // from outside this method has to reset lastTask_, as clear, keepFileAt and reorderFile do.
    if (lastTask_ && lastTask_->first == row) return lastTask_->second;
    const std::size_t at = taskIndex(row);
    const std::size_t owners = plan.data().tasks.size() + 1;
    // The words kept from the file serve only a task that would be read directly. A summary has to
    // go through taskValue even when its slot was filled from the file, because costs the file
    // leaves out are summed from its subtasks.
    if (!tasks_.known(at, owners) && directTask(plan, row) && tasks_.asInFile(at)) {
        tasks_.markKnown(at, true);
        // Called for the room it makes, before the mark is set; the answer is not needed.
        taskBaselines_[0].known(at, owners);
        taskBaselines_[0].markKnown(at, true);
    }
    if (!tasks_.known(at, owners)) {
        // Taken once, so that the way the values are read and the mark set for them further down
        // agree.
        const bool direct = directTask(plan, row);
        static const FieldSet fields(taskFigureKeys(), taskField);
        std::vector<Variant> values; // not kept between calls: asking the plan may read other figures
        fields.read(
            plan.taskAt(row).node, direct, [&](const std::string& key) { return plan.taskValue(row, key); },
            values);
        keep(tasks_, at, values,
             {true, true, true, true, true, false, false, false, false, false, false, false, false});
        // The accrual only matters to a fixed cost.
        tasks_.set(accrualColumn, at, 0);
        // The accrual costs a separate question, asked only where there is a fixed cost. An answer
        // that is no number is taken as 3, the same default keepFileAt uses.
        if (numberOf(values[fixedCostColumn]) != 0) {
            const Variant code = plan.taskValue(row, "fixedcostaccrual");
            tasks_.set(accrualColumn, at, accrualWord(code.isNumber() ? code.toDouble() : 3.0));
        }
        tasks_.markKnown(at, direct);
        // The baseline's figures come with the task's: earned values weigh against them.
        taskBaselines_[0].known(at, owners);
        // Values 13 to 16 of the same walk go to columns 0 to 3 of baseline 0. This is why
        // taskBaseline calls task for that baseline and has no read of its own.
        keep(taskBaselines_[0], at, values, baselineDates, firstBaselineFigure);
        taskBaselines_[0].markKnown(at, direct);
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
    // Without a word the accrual keeps the default of TaskFigures.
    if (const std::uint64_t accrual = tasks_.word(17, at))
        figures.accrual = static_cast<long>(numberOfWord(accrual));
    lastTask_.emplace(row, figures);
    return figures;
}

std::pair<std::optional<DateTime>, std::optional<DateTime>> PlanFigures::taskDates(PlanDocument& plan,
                                                                                   long row)
{
    const std::size_t at = taskIndex(row);
    const TaskData& data = plan.taskAt(row);
    // A task's dates are its elements' while nothing is written to it, a summary's too: only its
    // costs are summed from its subtasks.
    if (!tasks_.known(at, plan.data().tasks.size() + 1) && !(tasks_.asInFile(at) && data.written.empty())) {
        // A task read as in its file has all its figures read in one walk; a task written to
        // would ask every figure by its key, and only its two dates are wanted here.
        if (directTask(plan, row)) {
            // Reading all the figures here also fills the slot, so a later call for the row's
            // other figures finds them known.
            const TaskFigures figures = task(plan, row);
            return {figures.start, figures.finish};
        }
        // These two dates are not kept, and the slot stays unknown: marking it would make task
        // answer the other figures from words that were not read.
        const Variant start = plan.taskValue(row, "start"), finish = plan.taskValue(row, "finish");
        return {start.isDate() ? std::optional(start.date()) : std::nullopt,
                finish.isDate() ? std::optional(finish.date()) : std::nullopt};
    }
    // Reached also by a summary whose slot is the file's but not known. It is left unmarked, so
    // that task still asks the plan for its costs.
    return {dateOfWord(tasks_.word(0, at)), dateOfWord(tasks_.word(1, at))};
}

AssignmentFigures PlanFigures::assignment(PlanDocument& plan, long index)
{
    const auto at = static_cast<std::size_t>(index);
    const std::size_t owners = plan.data().assignments.size();
    // An assignment has no subtasks to sum, so having nothing written to it is the whole condition
    // for using the file's words again.
    if (!assignments_.known(at, owners) && plan.data().assignments.at(at).written.empty() &&
        assignments_.asInFile(at))
        assignments_.markKnown(at, true);
    if (!assignments_.known(at, owners)) {
        static const FieldSet fields({"start", "finish", "work", "cost", "actualcost"}, assignmentField);
        const AssignmentData& data = plan.data().assignments.at(at);
        std::vector<Variant> values;
        fields.read(
            data.node, data.written.empty(),
            [&](const std::string& key) { return plan.assignmentValue(index, key); }, values);
        keep(assignments_, at, values, {true, true, false, false, false});
        // The second argument tells whether the values came straight from the elements. Values
        // asked through the plan must not pass for the file's after the next clear.
        assignments_.markKnown(at, data.written.empty());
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
    // A number out of range is not refused but moved to the nearest baseline, so -1 answers as 0.
    baseline = std::clamp(baseline, 0, baselines - 1);
    const std::size_t at = taskIndex(row);
    auto& columns = taskBaselines_[static_cast<std::size_t>(baseline)];
    const std::size_t owners = plan.data().tasks.size() + 1;
    if (baseline == 0) {
        // The answer of task is dropped; the call is made because it fills the columns of baseline
        // 0 as well.
        if (!columns.known(at, owners)) task(plan, row); // read with the task's figures
    } else if (!columns.known(at, owners)) {
        readBaseline(columns, at, baselineFields(baseline, true), plan.taskAt(row).node,
                     directTask(plan, row), [&](const std::string& key) { return plan.taskValue(row, key); });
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
        readBaseline(columns, at, baselineFields(baseline, false), data.node, data.written.empty(),
                     [&](const std::string& key) { return plan.assignmentValue(index, key); });
    }
    return baselineOf(columns, at);
}

// Names the element behind each figure, with true where it lies in the task's baseline. The
// position in the list is the figure number the setters take, so the accrual, added last, is
// figure 17.
const std::vector<std::pair<std::string, bool>>& PlanFigures::FileTask::elements()
{
    static const auto elements = [] {
        std::vector<std::pair<std::string, bool>> elements;
        for (const std::string& key : taskFigureKeys()) {
            const FieldInfo* info = taskField(key);
            const bool inBaseline = info->source == Source::Baseline;
            // Checked once, when the list is built: a key from another source, or from a numbered
            // baseline, could not be found by an element name and this flag alone.
            if (!(info->source == Source::Element || (inBaseline && info->baseline == 0)))
                throw std::logic_error("a task figure is read from an element of the task or its baseline");
            elements.emplace_back(info->element, inBaseline);
        }
        // How a fixed cost accrues, as taskValue reads it.
        elements.emplace_back("FixedCostAccrual", false);
        return elements;
    }();
    return elements;
}

bool PlanFigures::FileTask::isDate(int figure)
{
    static const auto dates = [] {
        std::vector<bool> dates;
        for (const std::string& key : taskFigureKeys())
            dates.push_back(taskField(key)->kind == Kind::Date);
        return dates;
    }();
    const auto at = static_cast<std::size_t>(figure);
    // The accrual, figure 17, lies past the keys and so is no date. A negative figure turns into a
    // huge index and is answered false too.
    return at < dates.size() && dates[at];
}

void PlanFigures::FileTask::setDate(int figure, std::optional<DateTime> date)
{
    // A missing date is kept as 0, yet the figure is marked as found below: found says that the
    // element was met, not that it held a date.
    words_[static_cast<std::size_t>(figure)] = date ? dateWord(*date) : 0;
    found_ |= std::uint32_t{1} << figure;
}

// For the figures that are numbers, since numberWord keeps nothing else; dates go through setDate.
// The accrual is told apart before `kinds` is read, which has no entry for it.
void PlanFigures::FileTask::setText(int figure, const char* text)
{
    static const auto kinds = [] {
        std::vector<Kind> kinds;
        for (const std::string& key : taskFigureKeys())
            kinds.push_back(taskField(key)->kind);
        return kinds;
    }();
    const auto at = static_cast<std::size_t>(figure);
    // The accrual's code as taskValue reads it: its whole number, 0 for none.
    words_[at] = at == accrualColumn ? accrualWord(static_cast<double>(wholeNumberText(text).value_or(0)))
                                     : numberWord(valueOf(kinds[at], text));
    found_ |= std::uint32_t{1} << figure;
}

namespace {

// Where a figure of baseline `number` (1 to 10) is kept in a file task: `figure` counts as the
// baseline's figures among elements() do.
std::pair<std::size_t, std::size_t> baselineSlot(int number, int figure)
{
    // Baseline 0 is refused because its figures are kept among the task's own words. For the
    // others, number 3 and figure 15 (the cost) give place {2, 2}.
    if (number < 1 || number >= PlanFigures::baselines || figure < static_cast<int>(firstBaselineFigure) ||
        figure >= static_cast<int>(accrualColumn))
        throw std::logic_error("no such figure of a baseline");
    return {static_cast<std::size_t>(number - 1), static_cast<std::size_t>(figure) - firstBaselineFigure};
}

} // namespace

bool PlanFigures::FileTask::hasBaseline(int number, int figure) const
{
    const auto [baseline, at] = baselineSlot(number, figure);
    return (baselinesFound_[baseline] >> at) & 1;
}

void PlanFigures::FileTask::setBaselineDate(int number, int figure, std::optional<DateTime> date)
{
    const auto [baseline, at] = baselineSlot(number, figure);
    baselineWords_[baseline][at] = date ? dateWord(*date) : 0;
    // One bit for each of the four figures, start lowest. The cast is needed because the bitwise
    // or is worked out in int.
    baselinesFound_[baseline] = static_cast<std::uint8_t>(baselinesFound_[baseline] | (1u << at));
}

void PlanFigures::FileTask::setBaselineText(int number, int figure, const char* text)
{
    const auto [baseline, at] = baselineSlot(number, figure);
    // Each baseline's figure is of the kind of the baseline's own (its cost money, its work minutes).
    baselineWords_[baseline][at] =
        numberWord(valueOf(taskField(taskFigureKeys()[static_cast<std::size_t>(figure)])->kind, text));
    baselinesFound_[baseline] = static_cast<std::uint8_t>(baselinesFound_[baseline] | (1u << at));
}

void PlanFigures::reserveFile(std::size_t tasks)
{
    tasks_.reserve(tasks);
    for (Columns& columns : taskBaselines_)
        columns.reserve(tasks);
}

void PlanFigures::keepFile(long row, const FileTask& task)
{
    keepFileAt(taskIndex(row), task);
}

// Slot 0, the place summaryRow has in the columns, so the file's summary task takes no row number.
void PlanFigures::keepFileSummary(const FileTask& task)
{
    keepFileAt(taskIndex(summaryRow), task);
}

// Marks the slot as the file's but not as known: the first question decides by directTask whether
// the words may be answered as they are.
void PlanFigures::keepFileAt(std::size_t at, const FileTask& task)
{
    const auto word = [&](std::size_t figure) {
        // A figure the file left out becomes 0, which reads back as no date or the number 0.
        return task.has(static_cast<int>(figure)) ? task.words_[figure] : 0;
    };
    // The slot may belong to the row answered last, whose figures would otherwise outlive the new
    // ones.
    lastTask_.reset();
    // Called to make room for the slot. The number of tasks is not known here, so the marks grow
    // to just this slot.
    tasks_.known(at, at + 1);
    for (std::size_t figure = 0; figure < firstBaselineFigure; ++figure)
        tasks_.set(figure, at, word(figure));
    if (std::bit_cast<double>(word(fixedCostColumn)) != 0) // absent: prorated
        tasks_.set(accrualColumn, at, task.has(accrualColumn) ? task.words_[accrualColumn] : accrualWord(3));
    tasks_.markInFile(at);
    taskBaselines_[0].known(at, at + 1);
    for (std::size_t figure = firstBaselineFigure; figure < accrualColumn; ++figure)
        taskBaselines_[0].set(figure - firstBaselineFigure, at, word(figure));
    taskBaselines_[0].markInFile(at);
    for (std::size_t baseline = 1; baseline < baselines; ++baseline) {
        Columns& columns = taskBaselines_[baseline];
        columns.known(at, at + 1);
        // A baseline the task leaves out has no values to keep: a row read with the file holds none.
        if (const std::uint8_t found = task.baselinesFound_[baseline - 1])
            for (std::size_t figure = 0; figure < 4; ++figure)
                columns.set(figure, at,
                            (found >> figure) & 1 ? task.baselineWords_[baseline - 1][figure] : 0);
        // Marked even where nothing was found, so that a later question for this baseline of an
        // unwritten task is answered as empty without another walk over its elements.
        columns.markInFile(at);
    }
}

void PlanFigures::reorderFile(const std::vector<std::size_t>& order)
{
    // The row numbers now stand for other tasks, so the last answer no longer fits its row.
    lastTask_.reset();
    // Offset 1 leaves the project summary in slot 0, so `order` counts rows only. Every baseline
    // gets the same order, or a task would be weighed against another's baseline. Assignments are
    // kept by their own index and are not touched.
    tasks_.reorder(order, 1);
    for (Columns& columns : taskBaselines_)
        columns.reorder(order, 1);
}

void PlanFigures::clear()
{
    // Has to go even when the columns keep the file's words, because the remembered answer carries
    // no mark of where it came from.
    lastTask_.reset();
    tasks_.clear();
    assignments_.clear();
    for (auto& columns : taskBaselines_)
        columns.clear();
    for (auto& columns : assignmentBaselines_)
        columns.clear();
}

} // namespace platform::planfile
