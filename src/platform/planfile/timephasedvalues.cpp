#include "platform/planfile/timephasedvalues.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/planfile/calendar.h"
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/plandocument.h"
#include "platform/planfile/timephasedrecords.h"

#include <algorithm>
#include <map>
#include <optional>

namespace platform::planfile {

namespace {

using common::DateTime;

[[noreturn]] void badArgument(const std::string& what)
{
    throw common::AppError(1004, what, "TimeScaleData");
}

DateTime periodStart(DateTime when, int unit, int weekStartDay)
{
    auto ymd = common::dayOf(when);
    int year = static_cast<int>(ymd.year());
    unsigned month = static_cast<unsigned>(ymd.month());
    switch (unit) {
    case 0:
        return common::makeDate(year, 1, 1);
    case 1:
        return common::makeDate(year, (month - 1) / 3 * 3 + 1, 1);
    case 2:
        return common::makeDate(year, month, 1);
    case 3: {
        int back = (common::weekdayOf(when) - 1 - weekStartDay + 14) % 7;
        return common::addDays(common::startOfDay(when), -back);
    }
    default:
        return common::startOfDay(when);
    }
}

DateTime nextPeriod(DateTime start, int unit, int count)
{
    const int months = unit == 0 ? 12 * count : unit == 1 ? 3 * count : unit == 2 ? count : 0;
    if (months == 0) return common::addDays(start, unit == 3 ? 7L * count : count);
    const auto ymd = common::dayOf(start);
    int index =
        static_cast<int>(ymd.year()) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) - 1 + months;
    return common::makeDate(index / 12, static_cast<unsigned>(index % 12 + 1), 1);
}

// What one data type number measures.
enum class Measure {
    Work,
    ActualWork,
    Cost,
    ActualCost,
    BaselineCost,
    BaselineWork,
    FixedCost,
    Bcwp,
    Progress, // work done: the task's percent gained times its work, else its actual work
    OvertimeWork,
    ActualOvertimeWork,
    Zero
};

// The periods of a series: their starts, the last entry the end of the last period.
using Periods = std::vector<DateTime>;

// The working times a spread follows: an owner's calendar, and a second one whose times it also
// keeps to (a task's own calendar beside its resource's), or none.
struct WorkCalendar {
    long uid = -1;
    long also = -1;
};

// A task's or a resource's own calendar, when the file names one it holds; else -1.
long ownCalendar(const PlanData& data, pugi::xml_node node)
{
    if (!node) return -1;
    const pugi::xml_node uid = node.child("CalendarUID");
    const long calendar = uid ? wholeNumberText(uid.child_value()).value_or(-1) : -1;
    return calendar >= 0 && data.calendars.count(calendar) ? calendar : -1;
}

// A task works in its own calendar, else in the plan's.
WorkCalendar taskCalendar(PlanDocument& plan, long row)
{
    const long own = plan.ownCalendars().task(plan.data(), row);
    return {own >= 0 ? own : plan.data().calendarUid};
}

// An assignment works when its resource does and, where its task has a calendar of its own, when
// the task does too (only the task's when the task ignores its resources' calendars).
WorkCalendar assignmentCalendar(PlanDocument& plan, long index)
{
    const PlanData& data = plan.data();
    const AssignmentData& a = data.assignments[static_cast<size_t>(index)];
    const long resource = a.resourceRow >= 0 ? plan.ownCalendars().resource(data, a.resourceRow) : -1;
    if (a.taskRow < 0) return {resource >= 0 ? resource : data.calendarUid};
    const long task = plan.ownCalendars().task(data, a.taskRow);
    if (resource < 0 ||
        (task >= 0 &&
         data.tasks[static_cast<size_t>(a.taskRow)].node.child("IgnoreResourceCalendar").text().as_int() !=
             0))
        return taskCalendar(plan, a.taskRow);
    return {resource, task};
}

class Spreader {
  public:
    // With `until`, only what lies up to that moment is added: earned value and actual cost end at
    // the status date, inside the period that holds it too.
    Spreader(PlanDocument& plan, const Periods& starts, std::vector<double>& values,
             std::optional<DateTime> until = std::nullopt)
        : starts_(starts), values_(values), until_(until), data_(plan.data()), calendar_{data_.calendarUid}
    {
    }

    // The calendar the spreads that follow keep to.
    void follow(WorkCalendar calendar) { calendar_ = calendar; }

    // Adds `total` over the working times between two dates, in proportion to each working time's
    // share: work happens when the owner's calendar says, its lunch hour and night shifts as well.
    void spread(double total, DateTime from, DateTime to)
    {
        if (total == 0) return;
        shares_.clear();
        double sum = 0;
        const WorkingDays& days = daysOf(calendar_.uid);
        const WorkingDays* also = calendar_.also >= 0 ? &daysOf(calendar_.also) : nullptr;
        for (DateTime day = common::startOfDay(from); day < to; day = common::addDays(day, 1)) {
            for (const auto& [open, close] : hoursOf(days, also, day)) {
                const DateTime begin = std::max(common::addMinutes(day, open), from);
                const DateTime end = std::min(common::addMinutes(day, close), to);
                const double minutes = static_cast<double>((end - begin).count());
                if (minutes > 0) {
                    shares_.push_back({begin, end});
                    sum += minutes;
                }
            }
        }
        if (sum == 0) {
            at(from, total); // a milestone, or dates outside the working times only
            return;
        }
        for (const auto& [begin, end] : shares_) {
            const DateTime stop = until_ ? std::min(end, *until_) : end;
            if (stop > begin) add(begin, total * static_cast<double>((stop - begin).count()) / sum);
        }
    }

    // Adds `value` at one moment, as a fixed cost accrued at a task's start or finish.
    void at(DateTime when, double value)
    {
        if (!until_ || when <= *until_) add(when, value);
    }

  private:
    const WorkingDays& daysOf(long uid)
    {
        auto found = calendars_.find(uid);
        if (found == calendars_.end()) found = calendars_.try_emplace(uid, data_, uid).first;
        return found->second;
    }
    // A day's working times in one calendar, or in both of two.
    const std::vector<std::pair<int, int>>& hoursOf(const WorkingDays& days, const WorkingDays* also,
                                                    DateTime day)
    {
        const auto& own = days.hours(day);
        if (!also) return own;
        both_.clear();
        for (const auto& [a0, a1] : own)
            for (const auto& [b0, b1] : also->hours(day))
                if (std::min(a1, b1) > std::max(a0, b0))
                    both_.emplace_back(std::max(a0, b0), std::min(a1, b1));
        return both_;
    }
    void add(DateTime when, double value)
    {
        if (when < starts_.front() || when >= starts_.back()) return;
        // The tasks follow each other through the plan more often than not: the period of the last
        // value first.
        if (!(starts_[period_] <= when && when < starts_[period_ + 1]))
            period_ = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), when) -
                                          starts_.begin()) -
                      1;
        values_[period_] += value;
    }

    struct Share {
        DateTime begin, end;
    };
    const Periods& starts_;
    std::vector<double>& values_;
    std::optional<DateTime> until_;
    const PlanData& data_;
    WorkCalendar calendar_;
    std::map<long, WorkingDays> calendars_; // each calendar a spread followed, by UID
    std::vector<Share> shares_;             // the working times of one spread, kept for the next
    std::vector<std::pair<int, int>> both_; // a day's times in two calendars
    size_t period_ = 0;
};

void leavesOf(PlanDocument& plan, long row, std::vector<long>& leaves)
{
    const TaskData& task = plan.taskAt(row);
    if (row != summaryRow && task.children.empty()) {
        if (!task.isNull) leaves.push_back(row);
        return;
    }
    for (long child : task.children)
        leavesOf(plan, child, leaves);
}

bool hasRecord(const std::vector<TimephasedRecord>& records, std::initializer_list<int> types)
{
    for (const auto& r : records)
        for (int type : types)
            if (r.type == type) return true;
    return false;
}

// What records leave out of their owner's figure is spread after them down to this (a hundredth
// of a unit of money, less than a second of work): records kept to the second leave less than a
// minute of work out, which at a rate is money the graph must hold; less is what adding binary
// fractions leaves.
constexpr double kLeftOut = 0.005;

// Reads a leaf task's measure from its own records or its assignments' records. False when
// neither holds records of that measure: the task's totals are spread instead.
class RecordReader {
  public:
    RecordReader(PlanDocument& plan, Spreader& spreader)
        : plan_(plan), figures_(plan.figures()), spreader_(spreader)
    {
    }

    bool read(long row, Measure measure, int baseline)
    {
        select(row);
        switch (measure) {
        case Measure::Work:
            return work(false);
        case Measure::ActualWork:
            return work(true);
        case Measure::Cost:
            return cost(row);
        case Measure::ActualCost:
            return actualCost(row);
        case Measure::BaselineCost:
        case Measure::BaselineWork:
            return baselineValues(row, measure == Measure::BaselineCost, baseline);
        case Measure::Bcwp:
            return gained(row, baselineFigures(row, 0).cost);
        case Measure::Progress:
            return gained(row, task(row).work) || work(true);
        default:
            return false;
        }
    }

    // Adds a task's fixed cost as its accrual says: all at the start, all at the finish, or along
    // the task's dates. Returns the fixed cost.
    double accrueFixedCost(long row)
    {
        const TaskFigures& figures = task(row);
        const double fixed = figures.fixedCost;
        const auto start = figures.start, finish = figures.finish;
        if (fixed == 0 || !start || !finish) return fixed;
        forTask();
        switch (accrual(figures)) {
        case Accrual::Start:
            spreader_.at(*start, fixed);
            break;
        case Accrual::End:
            spreader_.at(*finish, fixed);
            break;
        case Accrual::Prorated:
            spreader_.spread(fixed, *start, *finish);
            break;
        }
        return fixed;
    }
    // Adds the part of a task's fixed cost that its progress has accrued: all of it once the task
    // has started (start accrual) or finished (end accrual), else its percent complete of it along
    // the actual work, the percent gained or the actual dates. Returns the accrued amount.
    double accrueActualFixedCost(long row, DateTime statusDate)
    {
        select(row);
        return actualFixed_ = actualFixedCost(row, statusDate);
    }

  private:
    double actualFixedCost(long row, DateTime statusDate)
    {
        const TaskFigures& figures = task(row);
        const double fixed = figures.fixedCost;
        if (fixed == 0) return 0;
        const auto actualStart = figures.actualStart;
        const auto actualFinish = figures.actualFinish;
        switch (accrual(figures)) {
        case Accrual::Start:
            if (!actualStart) return 0;
            spreader_.at(*actualStart, fixed);
            return fixed;
        case Accrual::End:
            if (!actualFinish) return 0;
            spreader_.at(*actualFinish, fixed);
            return fixed;
        case Accrual::Prorated:
            break;
        }
        const double accrued =
            actualFinish ? fixed : fixed * std::clamp(figures.percentComplete, 0.0, 100.0) / 100;
        if (accrued == 0) return 0;
        double minutes = 0;
        for (long index : assignments_)
            minutes += recordMinutes(index, true);
        if (minutes > 0) {
            for (long index : assignments_)
                spreadRecordsOf(index, {record::actualWork}, accrued / minutes);
            return accrued;
        }
        forTask();
        const auto& own = plan_.taskAt(row).timephased;
        double percent = 0;
        for (const auto& r : own)
            if (r.type == record::percentGained) percent += r.value;
        if (percent > 0) {
            spreadRecords(own, {record::percentGained}, accrued / percent);
            return accrued;
        }
        if (!actualStart) return 0;
        auto to = actualFinish ? actualFinish : figures.stop;
        spreader_.spread(accrued, *actualStart, to.value_or(std::max(*actualStart, statusDate)));
        return accrued;
    }

    enum class Accrual { Start, End, Prorated };
    static Accrual accrual(const TaskFigures& figures)
    {
        // The application's numbers: 1 start, 2 end, 3 prorated.
        return figures.accrual == 1   ? Accrual::Start
               : figures.accrual == 2 ? Accrual::End
                                      : Accrual::Prorated;
    }

  public:
    // The figures of the task read last: each measure asks for them several times.
    const TaskFigures& task(long row)
    {
        if (row != taskRow_) {
            task_ = figures_.task(plan_, row);
            taskRow_ = row;
        }
        return task_;
    }
    // Likewise its figures of one baseline.
    const BaselineFigures& baselineFigures(long row, int number)
    {
        if (row != baselineRow_ || number != baselineNumber_) {
            baseline_ = figures_.taskBaseline(plan_, row, number);
            baselineRow_ = row;
            baselineNumber_ = number;
        }
        return baseline_;
    }

  private:
    AssignmentFigures figuresOf(long index) { return figures_.assignment(plan_, index); }
    void select(long row)
    {
        row_ = row;
        forTask();
        assignments_.clear();
        const bool taskWorks = task(row).work != 0;
        for (long index : plan_.taskAt(row).assignments) {
            // Assignments without a resource hold the task's duration, not work, when they or their
            // task have none.
            const AssignmentData& a = plan_.data().assignments[static_cast<size_t>(index)];
            if (a.resourceRow < 0 && (!taskWorks || figuresOf(index).work == 0)) continue;
            assignments_.push_back(index);
        }
    }
    const AssignmentData& assignment(long index) const
    {
        return plan_.data().assignments[static_cast<size_t>(index)];
    }
    bool anyWithRecords(std::initializer_list<int> types) const
    {
        for (long index : assignments_)
            if (hasRecord(assignment(index).timephased, types)) return true;
        return false;
    }
    // What follows is spread over the working times of the task, or of one of its assignments.
    void forTask() { spreader_.follow(taskCalendar(plan_, row_)); }
    void forAssignment(long index) { spreader_.follow(assignmentCalendar(plan_, index)); }
    // An assignment's records, over its own working times.
    void spreadRecordsOf(long index, std::initializer_list<int> types, double scale = 1)
    {
        forAssignment(index);
        spreadRecords(assignment(index).timephased, types, scale);
    }
    void spreadRecords(const std::vector<TimephasedRecord>& records, std::initializer_list<int> types,
                       double scale = 1)
    {
        for (const auto& r : records)
            for (int type : types)
                if (r.type == type) spreader_.spread(r.value * scale, r.start, r.finish);
    }
    void spreadOverAssignment(long index, double total)
    {
        const AssignmentFigures figures = figuresOf(index);
        auto start = figures.start, finish = figures.finish;
        if (!start || !finish) { // an assignment without dates works its task's
            start = task(row_).start;
            finish = task(row_).finish;
        }
        forAssignment(index);
        if (start && finish) spreader_.spread(total, *start, *finish);
    }
    // Remaining plus actual work, or the actual work alone. Work belongs to the assignments: a
    // task that has any is read through them, even when the file leaves the task's own work out.
    bool work(bool actualOnly)
    {
        if (assignments_.empty()) return false;
        if (actualOnly && !anyWithRecords({record::remainingWork, record::actualWork})) return false;
        for (long index : assignments_) {
            const auto& records = assignment(index).timephased;
            if (hasRecord(records, {record::remainingWork, record::actualWork})) {
                if (actualOnly)
                    spreadRecordsOf(index, {record::actualWork});
                else
                    spreadAssignmentWork(index, 1);
            } else if (!actualOnly) {
                spreadOverAssignment(index, figuresOf(index).work);
            }
        }
        return true;
    }
    // An assignment's work along its records, and the work they leave out (a file that records the
    // actual work and not the remaining) after the last of them up to the assignment's finish, so
    // that no work is lost. `scale` turns minutes into what is spread: 1 for work, a rate for cost.
    void spreadAssignmentWork(long index, double scale)
    {
        const auto& records = assignment(index).timephased;
        spreadRecordsOf(index, {record::remainingWork, record::actualWork}, scale);
        const double rest = figuresOf(index).work - recordMinutes(index, false);
        if (rest < kLeftOut) return;
        std::optional<DateTime> from;
        for (const auto& r : records)
            if (r.type == record::remainingWork || r.type == record::actualWork)
                from = from ? std::max(*from, r.finish) : r.finish;
        if (!from) return;
        const auto finish = figuresOf(index).finish;
        spreader_.spread(rest * scale, *from, finish ? std::max(*finish, *from) : *from);
    }
    // The minutes of work (or of actual work) an assignment's records hold.
    double recordMinutes(long index, bool actualOnly) const
    {
        double minutes = 0;
        for (const auto& r : assignment(index).timephased)
            if (r.type == record::actualWork || (!actualOnly && r.type == record::remainingWork))
                minutes += r.value;
        return minutes;
    }
    // What each assignment costs (or has cost): its own figure, or, when the file gives the
    // assignments none, the task's shared out along their work.
    std::vector<double> assignmentCosts(long row, bool actualOnly)
    {
        std::vector<double> costs, minutes;
        double own = 0, work = 0;
        for (long index : assignments_) {
            const AssignmentFigures figures = figuresOf(index);
            costs.push_back(actualOnly ? figures.actualCost : figures.cost);
            own += costs.back();
            minutes.push_back(recordMinutes(index, actualOnly));
            if (minutes.back() == 0 && !actualOnly) minutes.back() = figures.work;
            work += minutes.back();
        }
        if (own != 0 || work == 0) return costs;
        // The task's figure holds its fixed cost, which is accrued on its own.
        const TaskFigures figures = task(row);
        const double shared =
            actualOnly ? figures.actualCost - actualFixed_ : figures.cost - figures.fixedCost;
        if (shared <= 0) return costs;
        for (size_t i = 0; i < costs.size(); ++i)
            costs[i] = shared * minutes[i] / work;
        return costs;
    }
    // An assignment's cost follows its work period by period; the task's fixed cost its dates.
    bool cost(long row)
    {
        if (!anyWithRecords({record::remainingWork, record::actualWork})) return false;
        const auto costs = assignmentCosts(row, false);
        for (size_t i = 0; i < assignments_.size(); ++i) {
            const long index = assignments_[i];
            const double minutes = std::max(recordMinutes(index, false), figuresOf(index).work);
            if (recordMinutes(index, false) > 0)
                spreadAssignmentWork(index, costs[i] / minutes);
            else
                spreadOverAssignment(index, costs[i]);
        }
        accrueFixedCost(row);
        return true;
    }
    // The assignments' actual cost records, else their actual cost along their actual work.
    bool actualCost(long row)
    {
        if (anyWithRecords({record::actualCost})) {
            for (long index : assignments_)
                spreadRecordsOf(index, {record::actualCost});
            return true;
        }
        if (!anyWithRecords({record::actualWork})) return false;
        const auto costs = assignmentCosts(row, true);
        for (size_t i = 0; i < assignments_.size(); ++i) {
            const double minutes = recordMinutes(assignments_[i], true);
            if (minutes > 0) spreadRecordsOf(assignments_[i], {record::actualWork}, costs[i] / minutes);
        }
        return true;
    }
    // A baseline's records, and what they leave out of the baseline's figure (a file whose records
    // stop short of it, or hold zeros after some days) after the last record that holds a value, up
    // to the baseline's finish, so that the graph totals the baseline as the plan states it. The
    // assignments' records and their own figures come first; what the task's figure holds beyond
    // them follows.
    bool baselineValues(long row, bool costs, int baseline)
    {
        const BaselineFigures& taskBaseline = baselineFigures(row, baseline);
        const double taskTotal = costs ? taskBaseline.cost : taskBaseline.work;
        const int taskType = baselineRecordType(true, costs, baseline);
        const auto& own = plan_.taskAt(row).timephased;
        const Span taskSpan = baselineSpan(taskBaseline, task(row).start, task(row).finish);
        if (hasRecord(own, {taskType})) {
            spreadRecords(own, {taskType});
            spreadRest(taskTotal - recorded(own, taskType), lastRecorded(own, taskType), taskSpan);
            return true;
        }
        const int assignmentType = baselineRecordType(false, costs, baseline);
        if (!anyWithRecords({assignmentType})) return false;
        double spread = 0;
        std::optional<DateTime> last;
        for (long index : assignments_) {
            const auto& records = assignment(index).timephased;
            spreadRecordsOf(index, {assignmentType});
            const double inRecords = recorded(records, assignmentType);
            const BaselineFigures assignmentBaseline = figures_.assignmentBaseline(plan_, index, baseline);
            const double rest = (costs ? assignmentBaseline.cost : assignmentBaseline.work) - inRecords;
            const auto after = lastRecorded(records, assignmentType);
            spreadRest(rest, after,
                       baselineSpan(assignmentBaseline, figuresOf(index).start, figuresOf(index).finish));
            spread += inRecords + std::max(0.0, rest);
            if (after) last = last ? std::max(*last, *after) : after;
        }
        forTask();
        spreadRest(taskTotal - spread, last, taskSpan);
        return true;
    }
    struct Span {
        std::optional<DateTime> start, finish;
    };
    // A baseline's dates, else the owner's own.
    static Span baselineSpan(const BaselineFigures& baseline, std::optional<DateTime> ownStart,
                             std::optional<DateTime> ownFinish)
    {
        return {baseline.start ? baseline.start : ownStart, baseline.finish ? baseline.finish : ownFinish};
    }
    static double recorded(const std::vector<TimephasedRecord>& records, int type)
    {
        double sum = 0;
        for (const auto& r : records)
            if (r.type == type) sum += r.value;
        return sum;
    }
    // The finish of the last record of the type that holds a value.
    static std::optional<DateTime> lastRecorded(const std::vector<TimephasedRecord>& records, int type)
    {
        std::optional<DateTime> last;
        for (const auto& r : records)
            if (r.type == type && r.value != 0) last = last ? std::max(*last, r.finish) : r.finish;
        return last;
    }
    void spreadRest(double rest, std::optional<DateTime> after, const Span& span)
    {
        if (rest < kLeftOut) return;
        const std::optional<DateTime> from = after ? after : span.start;
        if (!from) return;
        spreader_.spread(rest, *from, span.finish ? std::max(*span.finish, *from) : *from);
    }
    // The task's percent gained per span, as a share of `whole`.
    bool gained(long row, double whole)
    {
        const auto& own = plan_.taskAt(row).timephased;
        if (!hasRecord(own, {record::percentGained})) return false;
        spreadRecords(own, {record::percentGained}, whole / 100);
        return true;
    }

    PlanDocument& plan_;
    PlanFigures& figures_;
    Spreader& spreader_;
    std::vector<long> assignments_;
    long row_ = 0;
    TaskFigures task_;
    long taskRow_ = summaryRow - 1; // no row
    BaselineFigures baseline_;
    long baselineRow_ = summaryRow - 1;
    int baselineNumber_ = -1;
    double actualFixed_ = 0; // what the task's fixed cost accrued, kept out of its shared actual cost
};

// Adds leaf tasks' measures to a series, one task at a time; the calendars a spread follows and the
// figures of the task read last are kept from one task to the next.
class Filler {
  public:
    Filler(PlanDocument& plan, const Periods& starts, std::vector<double>& values,
           std::optional<DateTime> until, DateTime statusDate)
        : plan_(plan), spreader_(plan, starts, values, until), records_(plan, spreader_),
          statusDate_(statusDate)
    {
    }

    void leaf(long row, Measure measure, int baseline)
    {
        // A task's fixed cost is accrued on its own; its cost and actual cost figures hold it.
        double fixed = 0;
        if (measure == Measure::ActualCost) fixed = records_.accrueActualFixedCost(row, statusDate_);
        if (records_.read(row, measure, baseline)) return;
        const TaskFigures& task = records_.task(row);
        const auto start = task.start, finish = task.finish;
        if (!start || !finish) return;
        spreader_.follow(taskCalendar(plan_, row));
        // Without records a task's progress is its actual work.
        const Measure spreadAs = measure == Measure::Progress ? Measure::ActualWork : measure;
        switch (spreadAs) {
        case Measure::Work:
            spreader_.spread(task.work, *start, *finish);
            break;
        case Measure::Cost:
            fixed = records_.accrueFixedCost(row);
            spreader_.spread(std::max(0.0, task.cost - fixed), *start, *finish);
            break;
        case Measure::FixedCost:
            records_.accrueFixedCost(row);
            break;
        case Measure::OvertimeWork:
            spreader_.spread(task.overtimeWork, *start, *finish);
            break;
        case Measure::BaselineCost:
        case Measure::BaselineWork: {
            const BaselineFigures& planned = records_.baselineFigures(row, baseline);
            const double total = spreadAs == Measure::BaselineCost ? planned.cost : planned.work;
            spreader_.spread(total, planned.start.value_or(*start), planned.finish.value_or(*finish));
            break;
        }
        case Measure::ActualWork:
        case Measure::ActualOvertimeWork:
        case Measure::ActualCost: {
            const auto from = task.actualStart;
            if (!from) break;
            auto to = task.actualFinish;
            if (!to) to = task.stop;
            double total = spreadAs == Measure::ActualWork           ? task.actualWork
                           : spreadAs == Measure::ActualOvertimeWork ? task.actualOvertimeWork
                                                                     : task.actualCost;
            if (spreadAs == Measure::ActualCost) total = std::max(0.0, total - fixed);
            spreader_.spread(total, *from, to.value_or(std::max(*from, statusDate_)));
            break;
        }
        case Measure::Bcwp: {
            const double percent = task.percentComplete;
            if (percent <= 0) break;
            auto span = *finish - *start;
            DateTime done = *start + std::chrono::minutes(static_cast<long>(span.count() * percent / 100));
            spreader_.spread(records_.baselineFigures(row, 0).cost * percent / 100, *start,
                             done > *start ? done : *start + std::chrono::minutes(1));
            break;
        }
        case Measure::Progress:
        case Measure::Zero:
            break;
        }
    }

  private:
    PlanDocument& plan_;
    Spreader spreader_;
    RecordReader records_;
    DateTime statusDate_;
};

// Fills one measure's series from every leaf task.
void fill(PlanDocument& plan, const std::vector<long>& leaves, Measure measure, int baseline,
          DateTime statusDate, const Periods& starts, std::vector<double>& values,
          std::optional<DateTime> until)
{
    Filler filler(plan, starts, values, until, statusDate);
    for (long row : leaves)
        filler.leaf(row, measure, baseline);
}

// Earned values are measured at the status date; a plan without one at its current date.
DateTime statusDateOf(PlanDocument& plan)
{
    Variant status = plan.statusdate();
    return status.isDate() ? status.date() : plan.currentdate().date();
}

} // namespace

template <typename NodeOf>
long OwnCalendars::find(std::vector<long>& known, std::size_t rows, long row, NodeOf nodeOf,
                        const PlanData& data)
{
    const auto at = static_cast<std::size_t>(row);
    if (known.size() < rows) known.resize(rows, unknown);
    if (known[at] == unknown) known[at] = ownCalendar(data, nodeOf());
    return known[at];
}

long OwnCalendars::task(const PlanData& data, long row)
{
    return find(
        tasks_, data.tasks.size(), row, [&] { return data.tasks[static_cast<size_t>(row)].node; }, data);
}

long OwnCalendars::resource(const PlanData& data, long row)
{
    return find(
        resources_, data.resources.size(), row, [&] { return data.resources[static_cast<size_t>(row)].node; },
        data);
}

const std::vector<long>& PlanDocument::summaryLeaves()
{
    if (!summaryLeaves_) {
        summaryLeaves_.emplace();
        summaryLeaves_->reserve(data_.tasks.size());
        leavesOf(*this, summaryRow, *summaryLeaves_);
    }
    return *summaryLeaves_;
}

// The earned values of one task after another to the status date, in one period that holds them
// all: the columns and the summaries above ask each task's, and a fresh spread per task found its
// calendars, its figures and the status date again.
class EarnedToStatus {
  public:
    EarnedToStatus(PlanDocument& plan, DateTime statusDate)
        : statusDate(statusDate), filler_(plan, whole_, values_, statusDate, statusDate)
    {
    }

    double measure(const std::vector<long>& leaves, Measure measure)
    {
        values_[0] = 0;
        for (long row : leaves)
            filler_.leaf(row, measure, 0);
        return values_[0];
    }

    const DateTime statusDate;

  private:
    const Periods whole_{common::makeDate(1900, 1, 1), common::makeDate(3000, 1, 1)};
    std::vector<double> values_{0};
    Filler filler_;
};

double earnedValueToStatus(PlanDocument& plan, long row, long type)
{
    const Measure measure = type == 11    ? Measure::Bcwp
                            : type == 12  ? Measure::BaselineCost
                            : type == 120 ? Measure::ActualCost
                                          : Measure::Zero;
    std::vector<long> leaves;
    leavesOf(plan, row, leaves);
    auto& kept = plan.earnedToStatus();
    if (kept) return kept->measure(leaves, measure);
    // A plan without a status or current date measures at the clock's minute, which moves: only a
    // date the plan holds is kept.
    const std::optional<DateTime> held = plan.heldStatusDate();
    auto reader = std::make_shared<EarnedToStatus>(plan, held ? *held : statusDateOf(plan));
    if (held) kept = reader;
    return reader->measure(leaves, measure);
}

TimeScaleValues timeScaleData(PlanDocument& plan, long row, const std::string& startDate,
                              const std::string& finishDate, long type, int unit, int count)
{
    auto from = common::parseDate(common::trim(startDate), plan.options().dateOrder);
    auto to = common::parseDate(common::trim(finishDate), plan.options().dateOrder);
    if (!from || !to)
        badArgument("The dates \"" + startDate + "\" and \"" + finishDate + "\" are not both dates.");
    if (unit < 0 || unit > 4) badArgument("The time-scale unit " + std::to_string(unit) + " does not exist.");
    count = std::max(1, count);
    if (*to < *from) std::swap(*from, *to);

    // Counted first: a plan of many years holds tens of thousands of weeks, and each vector below
    // is made once at its size.
    const DateTime first = periodStart(*from, unit, plan.data().weekStartDay);
    size_t periods = 0;
    for (DateTime start = first; start <= *to; start = nextPeriod(start, unit, count))
        ++periods;
    Periods starts;
    starts.reserve(periods + 1);
    for (DateTime start = first; start <= *to; start = nextPeriod(start, unit, count))
        starts.push_back(start);
    starts.push_back(nextPeriod(starts.back(), unit, count));

    std::vector<long> own;
    if (row != summaryRow) leavesOf(plan, row, own);
    const std::vector<long>& leaves = row == summaryRow ? plan.summaryLeaves() : own;
    const DateTime statusDate = statusDateOf(plan);

    const auto minutesOf = [](DateTime when) {
        return static_cast<std::int64_t>(when.time_since_epoch().count());
    };
    auto measured = [&](Measure measure, int baseline = 0, std::optional<DateTime> until = std::nullopt) {
        // The whole plan's series are kept, each task's not: a chart may ask every task for its own.
        std::vector<std::int64_t> key;
        if (row == summaryRow) {
            key = {static_cast<std::int64_t>(measure),
                   baseline,
                   until ? 1 : 0,
                   until ? minutesOf(*until) : 0,
                   minutesOf(statusDate),
                   unit,
                   count,
                   minutesOf(starts.front()),
                   static_cast<std::int64_t>(periods)};
            if (auto kept = plan.measuredSeries().find(key); kept != plan.measuredSeries().end())
                return kept->second;
        }
        std::vector<double> values(periods, 0.0);
        fill(plan, leaves, measure, baseline, statusDate, starts, values, until);
        if (row == summaryRow) plan.measuredSeries().emplace(std::move(key), values);
        return values;
    };
    // Earned values stop at the status date.
    auto untilStatus = [&](std::vector<double> values) {
        for (size_t i = 0; i < periods; ++i)
            if (starts[i] >= statusDate) values[i] = 0;
        return values;
    };
    auto cumulative = [](std::vector<double> values) {
        for (size_t i = 1; i < values.size(); ++i)
            values[i] += values[i - 1];
        return values;
    };
    // The answer, each period's value written in place.
    std::vector<TimeScaleValue> result(periods);
    for (size_t i = 0; i < periods; ++i)
        result[i].enddate = starts[i + 1];
    auto plain = [&](const std::vector<double>& numbers) {
        for (size_t i = 0; i < periods; ++i)
            result[i].value = Variant(numbers[i]);
    };
    // Periods that begin after the status date hold no value.
    auto toStatus = [&](const std::vector<double>& numbers) {
        for (size_t i = 0; i < periods; ++i)
            result[i].value = starts[i] >= statusDate ? Variant("") : Variant(numbers[i]);
    };
    // A ratio of two series, none where the bottom one is 0; performance to date (`toStatusOnly`):
    // the indices end at the status date.
    auto ratio = [&](const std::vector<double>& top, const std::vector<double>& bottom, double scale,
                     bool toStatusOnly) {
        for (size_t i = 0; i < periods; ++i)
            result[i].value = bottom[i] == 0 || (toStatusOnly && starts[i] >= statusDate)
                                  ? Variant("")
                                  : Variant(top[i] / bottom[i] * scale);
    };
    auto bcwp = [&] { return untilStatus(measured(Measure::Bcwp, 0, statusDate)); };
    auto bcws = [&] { return measured(Measure::BaselineCost); };
    // The planned value the variances and the schedule index weigh against: the status date's.
    auto bcwsToStatus = [&] { return measured(Measure::BaselineCost, 0, statusDate); };
    auto acwp = [&] { return untilStatus(measured(Measure::ActualCost, 0, statusDate)); };
    auto difference = [&](std::vector<double> a, const std::vector<double>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            a[i] -= b[i];
        return untilStatus(a);
    };

    if (type >= 27 && type <= 46) {
        int baseline = static_cast<int>((type - 27) / 2) + 1;
        plain(measured((type - 27) % 2 == 0 ? Measure::BaselineWork : Measure::BaselineCost, baseline));
    } else {
        switch (type) {
        case 0:
            plain(measured(Measure::Work));
            break;
        case 2:
            plain(cumulative(measured(Measure::Work)));
            break;
        case 3:
            plain(cumulative(measured(Measure::Cost)));
            break;
        case 4:
        case 52:
        case 53:
            plain(measured(Measure::ActualWork));
            break;
        case 5:
            plain(measured(Measure::Cost));
            break;
        case 6:
            plain(measured(Measure::BaselineCost));
            break;
        case 7:
            plain(measured(Measure::ActualCost));
            break;
        case 9:
            plain(measured(Measure::FixedCost));
            break;
        case 10:
            plain(measured(Measure::BaselineWork));
            break;
        case 14:
            plain(measured(Measure::OvertimeWork));
            break;
        case 15:
            plain(measured(Measure::ActualOvertimeWork));
            break;
        case 19: {
            auto work = measured(Measure::Work);
            const auto overtime = measured(Measure::OvertimeWork);
            for (size_t i = 0; i < work.size(); ++i)
                work[i] -= overtime[i];
            plain(work);
            break;
        }
        // The earned values are running totals to each period's end, as the plan application gives
        // them; what is earned or spent ends at the status date.
        case 11:
            toStatus(cumulative(bcwp()));
            break;
        case 12:
            plain(cumulative(bcws()));
            break;
        case 13:
        case 16:
            toStatus(cumulative(difference(bcwp(), bcwsToStatus())));
            break;
        case 17:
        case 83:
            toStatus(cumulative(difference(bcwp(), acwp())));
            break;
        case 21: {
            double total = 0;
            for (long leaf : leaves)
                total += plan.figures().task(plan, leaf).work;
            ratio(cumulative(measured(Measure::Progress)), std::vector<double>(periods, total), 100, false);
            break;
        }
        case 49:
        case 538:
            ratio(cumulative(bcwp()), cumulative(bcwsToStatus()), 1, true);
            break;
        case 537:
            ratio(cumulative(bcwp()), cumulative(acwp()), 1, true);
            break;
        case 50:
            ratio(cumulative(difference(bcwp(), acwp())), cumulative(bcwp()), 100, true);
            break;
        case 51:
            ratio(cumulative(difference(bcwp(), bcwsToStatus())), cumulative(bcwsToStatus()), 100, true);
            break;
        case 120:
            toStatus(cumulative(acwp()));
            break;
        default:
            plain(measured(Measure::Zero));
            break; // overallocation, budgets: nothing a file spreads
        }
    }

    return TimeScaleValues(std::move(result));
}

} // namespace platform::planfile
