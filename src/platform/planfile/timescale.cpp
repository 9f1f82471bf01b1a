/*
 * Splits a plan's work, cost, baseline or progress figures into consecutive time periods.
 * timeScaleData lays out the period starts, collects the leaf tasks under a row, then lets fill
 * add each leaf to a series of per-period totals. For each leaf, RecordReader first tries the
 * stored timephased records; only when it returns false does fill spread the task's totals over
 * its dates. Both ways end in Spreader, which divides an amount over working days and adds the
 * shares to the shared Series. The earned, cumulative and ratio figures are then computed from
 * whole series, so period boundaries must be complete before anything is spread.
 */
#include "platform/planfile/timescale.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/planfile/calendar.h"
#include "platform/planfile/plandocument.h"
#include "platform/planfile/timephasedrecords.h"

#include <algorithm>
#include <optional>

namespace platform::planfile {

namespace {

using common::DateTime;

// Throws and never returns, so timeScaleData can dereference its parsed dates right after the
// check.
[[noreturn]] void badArgument(const std::string& what)
{
    throw common::AppError(1004, what, "TimeScaleData");
}

// Moves a date back to midnight at the start of the year (0), quarter (1), month (2), week (3) or,
// for the remaining unit, the day that holds it. Since periods begin at midnight, a single day
// never straddles two of them.
DateTime periodStart(DateTime when, int unit, int weekStartDay)
{
    auto ymd = common::dayOf(when);
    int year = static_cast<int>(ymd.year());
    unsigned month = static_cast<unsigned>(ymd.month());
    switch (unit) {
    case 0:
        return common::makeDate(year, 1, 1);
    case 1:
        // Integer division drops to the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 =
        // 7, July.
        return common::makeDate(year, (month - 1) / 3 * 3 + 1, 1);
    case 2:
        return common::makeDate(year, month, 1);
    case 3: {
        // Adding 14 keeps the dividend from going negative, where % would give a negative
        // remainder. With a weekday number of 1 and weekStartDay 1 the sum is 13 and back is 6;
        // without the 14 it would be -1.
        int back = (common::weekdayOf(when) - 1 - weekStartDay + 14) % 7;
        return common::addDays(common::startOfDay(when), -back);
    }
    default:
        return common::startOfDay(when);
    }
}

// Steps count units onward from a period start. The result for months and longer units is the
// first of a month, so start should come from periodStart or an earlier step.
DateTime nextPeriod(DateTime start, int unit, int count)
{
    auto ymd = common::dayOf(start);
    int months = unit == 0 ? 12 * count : unit == 1 ? 3 * count : unit == 2 ? count : 0;
    // Weeks and days have a fixed length and go by day arithmetic; years, quarters and months do
    // not, and go by month number below.
    if (months == 0) return common::addDays(start, unit == 3 ? 7L * count : count);
    // Months are counted from year 0 with January as 0, so the year carries by itself. November
    // 2023 plus 3 months is 2023 * 12 + 10 + 3 = 24289, which divides into year 2024 and remainder
    // 1, February.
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
    // Neither read from records nor spread from totals, so its series stays at zeros.
    Zero
};

// One entry of values belongs to each period, so starts is always one longer once timeScaleData
// has set both up. The starts ascend, which the binary search in Spreader::add relies on.
struct Series {
    std::vector<DateTime> starts; // period starts; the last entry is the end of the last period
    std::vector<double> values;
};

// Adds amounts to the Series it was given and holds only references, so the plan and the series
// must outlive it. Repeated calls accumulate; nothing here resets the values.
class Spreader {
  public:
    Spreader(PlanDocument& plan, Series& series) : plan_(plan), series_(series)
    {
        // Work happens in the plan's default working hours of each working day.
        dayStart_ = common::hourOf(plan.defaultstarttime().date()) * 60 +
                    common::minuteOf(plan.defaultstarttime().date());
        dayFinish_ = common::hourOf(plan.defaultfinishtime().date()) * 60 +
                     common::minuteOf(plan.defaultfinishtime().date());
        // Default times that leave no working span, such as equal ones, would give every day zero
        // minutes, so the whole day counts instead.
        if (dayFinish_ <= dayStart_) dayStart_ = 0, dayFinish_ = 24 * 60;
    }

    // Adds `total` over the working time between two dates, in proportion to each working day's share.
    void spread(double total, DateTime from, DateTime to)
    {
        // Skipping zero also saves the walk over the days, one calendar lookup each.
        if (total == 0) return;
        const PlanData& data = plan_.data();
        std::vector<std::pair<DateTime, double>> shares;
        double sum = 0;
        // Starts at midnight so that a partial first day is still visited; the clipping below cuts
        // it to from. The end is exclusive.
        for (DateTime day = common::startOfDay(from); day < to; day = common::addDays(day, 1)) {
            auto ymd = common::dayOf(day);
            // The plan's own calendar decides for every task which days work.
            if (!dayWorks(data, data.calendarUid, static_cast<int>(ymd.year()),
                          static_cast<int>(static_cast<unsigned>(ymd.month())),
                          static_cast<int>(static_cast<unsigned>(ymd.day()))))
                continue;
            // Clips the day's working hours to the span. With hours 8:00 to 17:00 and a span from
            // Monday 13:00 to Tuesday 17:00, both working, the days get 240 and 540 minutes, so a
            // total of 390 splits into 120 and 270.
            DateTime begin = std::max(common::addMinutes(day, dayStart_), from);
            DateTime end = std::min(common::addMinutes(day, dayFinish_), to);
            double minutes = static_cast<double>((end - begin).count());
            // A span that begins after the day's finish or ends before its start makes this
            // negative, and such a day takes no share.
            if (minutes > 0) {
                shares.emplace_back(begin, minutes);
                sum += minutes;
            }
        }
        if (sum == 0) {
            add(from, total); // a milestone, or dates on non-working days only
            return;
        }
        // The sum covers the whole span, including days outside the requested periods, so a task
        // that is half inside the window adds only that half of its total.
        for (const auto& [when, minutes] : shares)
            add(when, total * minutes / sum);
    }

  private:
    // Adds a value to the period holding the moment and drops it when it lies outside the window.
    // The front and back reads need a filled starts list.
    void add(DateTime when, double value)
    {
        const auto& starts = series_.starts;
        if (when < starts.front() || when >= starts.back()) return;
        // upper_bound finds the first start after the moment, and the one before it is the
        // period's own. A moment equal to a start therefore belongs to the period that begins
        // there. The range check above keeps the index within values.
        size_t index =
            static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), when) - starts.begin()) - 1;
        series_.values[index] += value;
    }

    PlanDocument& plan_;
    Series& series_;
    long dayStart_ = 0;
    long dayFinish_ = 24 * 60;
};

// Gathers the tasks without children below a row, or the row itself when it is one. Summary tasks
// are left out because their totals would count their children's again. Blank rows are skipped,
// and the summary row of an empty plan yields no leaves.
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

// Yields nothing for a field whose value is no date, so callers can choose a fallback or leave the
// task out.
std::optional<DateTime> dateField(PlanDocument& plan, long row, const char* key)
{
    Variant value = plan.taskValue(row, key);
    return value.isDate() ? std::optional<DateTime>(value.date()) : std::nullopt;
}

// A value that is not a number counts as 0, which spread then ignores.
double numberField(PlanDocument& plan, long row, const std::string& key)
{
    Variant value = plan.taskValue(row, key);
    return value.isNumber() ? value.toDouble() : 0;
}

double assignmentNumber(PlanDocument& plan, long index, const char* key)
{
    Variant value = plan.assignmentValue(index, key);
    return value.isNumber() ? value.toDouble() : 0;
}

bool hasRecord(const std::vector<TimephasedRecord>& records, std::initializer_list<int> types)
{
    for (const auto& r : records)
        for (int type : types)
            if (r.type == type) return true;
    return false;
}

// Reads a leaf task's measure from its own records or its assignments' records. False when
// neither holds records of that measure: the task's totals are spread instead.
class RecordReader {
  public:
    RecordReader(PlanDocument& plan, Spreader& spreader) : plan_(plan), spreader_(spreader) {}

    // Sets up row_ and assignments_ for one task, which the private readers depend on. Each reader
    // must decide to return false before it spreads anything: fill spreads the task's totals after
    // a false, and anything already added would be counted twice.
    bool read(long row, Measure measure, int baseline)
    {
        const TaskData& task = plan_.taskAt(row);
        row_ = row;
        assignments_.clear();
        for (long index : task.assignments) {
            // Assignments without a resource and without work hold the task's duration, not work.
            const AssignmentData& a = plan_.data().assignments[static_cast<size_t>(index)];
            if (a.resourceRow < 0 && assignmentNumber(plan_, index, "work") == 0) continue;
            assignments_.push_back(index);
        }
        switch (measure) {
        case Measure::Work:
            return work(false);
        case Measure::ActualWork:
            return work(true);
        case Measure::Cost:
            return cost(row);
        case Measure::ActualCost:
            return actualCost();
        case Measure::BaselineCost:
        case Measure::BaselineWork:
            return baselineValues(row, measure == Measure::BaselineCost, baseline);
        case Measure::Bcwp:
            return gained(row, numberField(plan_, row, "baselinecost"));
        case Measure::Progress:
            // gained returns false without having added anything, so actual work is read only in
            // its place, never on top of it.
            return gained(row, numberField(plan_, row, "work")) || work(true);
        default:
            return false;
        }
    }

  private:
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
    // Adds each record of the given types over its own start and finish. The scale turns the
    // recorded quantity into another, such as minutes of work into money.
    void spreadRecords(const std::vector<TimephasedRecord>& records, std::initializer_list<int> types,
                       double scale = 1)
    {
        for (const auto& r : records)
            for (int type : types)
                if (r.type == type) spreader_.spread(r.value * scale, r.start, r.finish);
    }
    void spreadOverAssignment(long index, double total)
    {
        auto start = plan_.assignmentValue(index, "start"), finish = plan_.assignmentValue(index, "finish");
        // One missing date is enough to replace both, so the span never mixes the assignment's
        // dates with the task's.
        if (!start.isDate() || !finish.isDate()) { // an assignment without dates works its task's
            start = plan_.taskValue(row_, "start");
            finish = plan_.taskValue(row_, "finish");
        }
        if (start.isDate() && finish.isDate()) spreader_.spread(total, start.date(), finish.date());
    }
    // Remaining plus actual work, or the actual work alone. Work belongs to the assignments: a
    // task that has any is read through them, even when the file leaves the task's own work out.
    bool work(bool actualOnly)
    {
        if (assignments_.empty()) return false;
        // Without this an actual-work reading would return true with nothing added, and fill would
        // never fall back to the task's actual work total.
        if (actualOnly && !anyWithRecords({record::remainingWork, record::actualWork})) return false;
        for (long index : assignments_) {
            const auto& records = assignment(index).timephased;
            if (hasRecord(records, {record::remainingWork, record::actualWork})) {
                if (actualOnly)
                    spreadRecords(records, {record::actualWork});
                else
                    spreadRecords(records, {record::remainingWork, record::actualWork});
            } else if (!actualOnly) {
                // Assignments of one task may differ in having records; those without are spread
                // by their total so that their work is not lost beside the others.
                spreadOverAssignment(index, assignmentNumber(plan_, index, "work"));
            }
        }
        return true;
    }
    // An assignment's cost follows its work period by period; the task's fixed cost its dates.
    bool cost(long row)
    {
        if (!anyWithRecords({record::remainingWork, record::actualWork})) return false;
        for (long index : assignments_) {
            const auto& records = assignment(index).timephased;
            const double total = assignmentNumber(plan_, index, "cost");
            double minutes = 0;
            for (const auto& r : records)
                if (r.type == record::remainingWork || r.type == record::actualWork) minutes += r.value;
            // The scale is the cost per recorded minute: a cost of 960 over records of 480 minutes
            // gives 2, so a record of 120 minutes carries 240. Without recorded minutes there is
            // nothing to divide by, and the cost follows the dates.
            if (minutes > 0)
                spreadRecords(records, {record::remainingWork, record::actualWork}, total / minutes);
            else
                spreadOverAssignment(index, total);
        }
        auto start = dateField(plan_, row, "start"), finish = dateField(plan_, row, "finish");
        if (start && finish) spreader_.spread(numberField(plan_, row, "fixedcost"), *start, *finish);
        return true;
    }
    // The assignments' actual cost records, else their actual cost along their actual work.
    bool actualCost()
    {
        // Recorded actual costs on one assignment settle the method for the whole task, so costs
        // derived from work are not mixed with recorded ones.
        if (anyWithRecords({record::actualCost})) {
            for (long index : assignments_)
                spreadRecords(assignment(index).timephased, {record::actualCost});
            return true;
        }
        if (!anyWithRecords({record::actualWork})) return false;
        for (long index : assignments_) {
            const auto& records = assignment(index).timephased;
            double minutes = 0;
            for (const auto& r : records)
                if (r.type == record::actualWork) minutes += r.value;
            if (minutes > 0)
                spreadRecords(records, {record::actualWork},
                              assignmentNumber(plan_, index, "actualcost") / minutes);
        }
        return true;
    }
    // The task's own baseline records win over its assignments' records. Only one of the two is
    // read, since adding both would count the baseline twice.
    bool baselineValues(long row, bool costs, int baseline)
    {
        const int taskType = baselineRecordType(true, costs, baseline);
        const auto& own = plan_.taskAt(row).timephased;
        if (hasRecord(own, {taskType})) {
            spreadRecords(own, {taskType});
            return true;
        }
        const int assignmentType = baselineRecordType(false, costs, baseline);
        if (!anyWithRecords({assignmentType})) return false;
        for (long index : assignments_)
            spreadRecords(assignment(index).timephased, {assignmentType});
        return true;
    }
    // The task's percent gained per span, as a share of `whole`.
    bool gained(long row, double whole)
    {
        const auto& own = plan_.taskAt(row).timephased;
        if (!hasRecord(own, {record::percentGained})) return false;
        // The records hold percentage points, so whole / 100 is the worth of one point. With a
        // whole of 2000, a record of 25 adds 500 over its span.
        spreadRecords(own, {record::percentGained}, whole / 100);
        return true;
    }

    PlanDocument& plan_;
    Spreader& spreader_;
    std::vector<long> assignments_;
    long row_ = 0;
};

// Fills one measure's series from every leaf task.
void fill(PlanDocument& plan, const std::vector<long>& leaves, Measure measure, int baseline,
          DateTime statusDate, Series& series)
{
    Spreader spreader(plan, series);
    RecordReader records(plan, spreader);
    // Baseline 0 has no number in its field names: the keys become "baselinestart" for it and
    // "baseline3start" for baseline 3.
    std::string prefix = baseline == 0 ? "baseline" : "baseline" + std::to_string(baseline);
    for (long row : leaves) {
        if (records.read(row, measure, baseline)) continue;
        auto start = dateField(plan, row, "start");
        auto finish = dateField(plan, row, "finish");
        // A task without both dates has no span to fall back on and adds nothing.
        if (!start || !finish) continue;
        // Without records a task's progress is its actual work.
        const Measure spreadAs = measure == Measure::Progress ? Measure::ActualWork : measure;
        switch (spreadAs) {
        case Measure::Work:
            spreader.spread(numberField(plan, row, "work"), *start, *finish);
            break;
        case Measure::Cost:
            spreader.spread(numberField(plan, row, "cost"), *start, *finish);
            break;
        case Measure::FixedCost:
            spreader.spread(numberField(plan, row, "fixedcost"), *start, *finish);
            break;
        case Measure::OvertimeWork:
            spreader.spread(numberField(plan, row, "overtimework"), *start, *finish);
            break;
        case Measure::BaselineCost:
        case Measure::BaselineWork: {
            auto from = dateField(plan, row, (prefix + "start").c_str());
            auto to = dateField(plan, row, (prefix + "finish").c_str());
            double total =
                numberField(plan, row, prefix + (spreadAs == Measure::BaselineCost ? "cost" : "work"));
            // Each missing baseline date is replaced on its own by the task's current one.
            spreader.spread(total, from.value_or(*start), to.value_or(*finish));
            break;
        }
        case Measure::ActualWork:
        case Measure::ActualOvertimeWork:
        case Measure::ActualCost: {
            auto from = dateField(plan, row, "actualstart");
            // No actual start means nothing has been done that could be placed in time.
            if (!from) break;
            auto to = dateField(plan, row, "actualfinish");
            if (!to) to = dateField(plan, row, "stop");
            double total = numberField(plan, row,
                                       spreadAs == Measure::ActualWork           ? "actualwork"
                                       : spreadAs == Measure::ActualOvertimeWork ? "actualovertimework"
                                                                                 : "actualcost");
            // Work still under way with no stop date runs up to the status date. Taking the later
            // of the two keeps the span from turning backwards when the task started after that
            // date; spread then puts the total in the starting period.
            spreader.spread(total, *from, to.value_or(std::max(*from, statusDate)));
            break;
        }
        case Measure::Bcwp: {
            double percent = numberField(plan, row, "percentcomplete");
            if (percent <= 0) break;
            auto span = *finish - *start;
            // Earned value fills the first part of the task's span, measured in elapsed time. At
            // 40 percent of a ten-day span with a baseline cost of 1000, 400 is spread over the
            // first four days.
            DateTime done = *start + std::chrono::minutes(static_cast<long>(span.count() * percent / 100));
            spreader.spread(numberField(plan, row, "baselinecost") * percent / 100, *start,
                            done > *start ? done : *start + std::chrono::minutes(1));
            break;
        }
        // Progress was turned into ActualWork above and is listed only to complete the switch.
        case Measure::Progress:
        case Measure::Zero:
            break;
        }
    }
}

} // namespace

// Returns one value per period for a row, covering the period of the earlier date through that of
// the later one. The dates may come in either order; a text that is no date or a unit outside 0 to
// 4 throws.
TimeScaleValues timeScaleData(PlanDocument& plan, long row, const std::string& startDate,
                              const std::string& finishDate, long type, int unit, int count)
{
    auto from = common::parseDate(common::trim(startDate), plan.options().dateOrder);
    auto to = common::parseDate(common::trim(finishDate), plan.options().dateOrder);
    if (!from || !to)
        badArgument("The dates \"" + startDate + "\" and \"" + finishDate + "\" are not both dates.");
    if (unit < 0 || unit > 4) badArgument("The time-scale unit " + std::to_string(unit) + " does not exist.");
    // A count of 0 or less would keep nextPeriod from advancing, and the loop below would never
    // end.
    count = std::max(1, count);
    if (*to < *from) std::swap(*from, *to);

    Series series;
    // The first start is at or before from, so at least one period always exists and back() below
    // is valid. Only the first start is aligned to the unit; later ones follow in steps of count.
    for (DateTime start = periodStart(*from, unit, plan.data().weekStartDay); start <= *to;
         start = nextPeriod(start, unit, count))
        series.starts.push_back(start);
    // Closes the last period. Spreader::add needs this upper bound, and the result pairs every
    // value with the next start.
    series.starts.push_back(nextPeriod(series.starts.back(), unit, count));
    size_t periods = series.starts.size() - 1;
    series.values.assign(periods, 0);

    std::vector<long> leaves;
    leavesOf(plan, row, leaves);
    Variant status = plan.statusdate();
    DateTime statusDate = status.isDate() ? status.date() : plan.currentdate().date();

    // Fills a fresh copy each time, so the shared series keeps its zeros and one measure never
    // leaks into another. Every call walks all leaves again.
    auto measured = [&](Measure measure, int baseline = 0) {
        Series copy = series;
        fill(plan, leaves, measure, baseline, statusDate, copy);
        return copy.values;
    };
    // Earned values stop at the status date.
    auto untilStatus = [&](std::vector<double> values) {
        // A period counts by its start: one that begins before the status date is kept whole even
        // when the date falls inside it.
        for (size_t i = 0; i < periods; ++i)
            if (series.starts[i] >= statusDate) values[i] = 0;
        return values;
    };
    auto cumulative = [](std::vector<double> values) {
        for (size_t i = 1; i < values.size(); ++i)
            values[i] += values[i - 1];
        return values;
    };
    // A period with a zero divisor gets an empty text instead of a number.
    auto ratio = [&](const std::vector<double>& top, const std::vector<double>& bottom, double scale) {
        std::vector<Variant> result;
        for (size_t i = 0; i < periods; ++i)
            result.push_back(bottom[i] != 0 ? Variant(top[i] / bottom[i] * scale) : Variant(""));
        return result;
    };

    std::vector<Variant> values;
    auto plain = [&](const std::vector<double>& numbers) {
        for (double number : numbers)
            values.emplace_back(number);
    };
    auto bcwp = [&] { return untilStatus(measured(Measure::Bcwp)); };
    auto bcws = [&] { return measured(Measure::BaselineCost); };
    auto acwp = [&] { return untilStatus(measured(Measure::ActualCost)); };
    auto difference = [&](std::vector<double> a, const std::vector<double>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            a[i] -= b[i];
        return untilStatus(a);
    };

    if (type >= 27 && type <= 46) {
        // Types 27 to 46 come in pairs of work and cost for baselines 1 to 10. Type 32 gives (32 -
        // 27) / 2 + 1 = 3, and the odd remainder selects the cost.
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
        case 11:
            plain(bcwp());
            break;
        case 12:
            plain(bcws());
            break;
        case 13:
        case 16:
            plain(difference(bcwp(), bcws()));
            break;
        case 17:
        case 83:
            plain(difference(bcwp(), acwp()));
            break;
        // Progress so far as a percentage of all the leaves' work: 240 minutes done by a period's
        // end out of 960 give 25. When the leaves hold no work at all, every period is blank.
        case 21: {
            double total = 0;
            for (long leaf : leaves)
                total += numberField(plan, leaf, "work");
            values = ratio(cumulative(measured(Measure::Progress)), std::vector<double>(periods, total), 100);
            break;
        }
        case 49:
        case 538:
            // Both sides are summed before dividing, because a ratio of running totals differs
            // from a running total of ratios.
            values = ratio(cumulative(bcwp()), cumulative(bcws()), 1);
            break;
        case 537:
            values = ratio(cumulative(bcwp()), cumulative(acwp()), 1);
            break;
        case 50:
            values = ratio(cumulative(difference(bcwp(), acwp())), cumulative(bcwp()), 100);
            break;
        case 51:
            values = ratio(cumulative(difference(bcwp(), bcws())), cumulative(bcws()), 100);
            break;
        case 120:
            plain(acwp());
            break;
        default:
            plain(measured(Measure::Zero));
            break; // overallocation, budgets: nothing a file spreads
        }
    }

    std::vector<TimeScaleValue> result;
    // Each branch above leaves exactly one value per period, which this indexing depends on; a new
    // type must do the same.
    for (size_t i = 0; i < periods; ++i)
        result.push_back(TimeScaleValue{values[i], series.starts[i + 1]});
    return TimeScaleValues(std::move(result));
}

} // namespace platform::planfile
