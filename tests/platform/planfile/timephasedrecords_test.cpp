// The time-phased records of plan files: each data type reads its own records, records a reader
// cannot trust are left out, placeholder assignments add nothing, and tasks without records are
// spread as their totals say.
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

using namespace platform::planfile;
using planfiletest::fixture;
using planfiletest::sharedPlan;

namespace {

std::vector<double> numbersOf(const platform::TimeScaleValues& values)
{
    std::vector<double> result;
    for (long i = 1; i <= values.count(); ++i) {
        const auto& value = values.Item(i).value;
        result.push_back(value.isNumber() ? std::round(value.toDouble() * 100) / 100 : -1);
    }
    return result;
}

double total(const platform::TimeScaleValues& values)
{
    return planfiletest::seriesTotal(values);
}

using Days = std::vector<double>;

} // namespace

// Days 1 to 12 of March 2027; the 6th and 7th are a weekend.
TEST(TimephasedRecords, EachDataTypeReadsItsOwnRecordsDayByDay)
{
    PlanFileFactory factory;
    auto summary = factory.bindDocument(fixture("timephased.xml"))->projectsummarytask();
    const struct {
        const char* what;
        long type;
        Days days;
    } cases[] = {
        // Remaining and actual work of the assignments; the placeholder's 40 hours add nothing.
        {"work", 0, {480, 480, 480, 480, 480, 0, 0, 480, 480, 480, 480, 480}},
        // "PT0H59M60S" is one hour; a value that is no duration is left out.
        {"actual work", 4, {480, 480, 480, 480, 480, 0, 0, 0, 0, 0, 0, 0}},
        // Assignment costs follow their work, plus Design's fixed cost over its days.
        {"cost", 5, {800, 800, 800, 800, 800, 0, 0, 800, 800, 800, 800, 800}},
        // Design's own baseline cost records, Build's assignment records, Handover spread.
        {"baseline cost", 6, {600, 700, 700, 800, 800, 0, 0, 800, 800, 800, 800, 800}},
        // Design's actual cost records and its fixed 300, prorated along its actual work; Build's
        // actual cost along its actual work.
        {"actual cost", 7, {800, 800, 800, 800, 800, 0, 0, 0, 0, 0, 0, 0}},
        {"baseline work", 10, {480, 480, 480, 480, 480, 0, 0, 480, 480, 480, 480, 480}},
        // Percent gained times the baseline cost, a running total up to the status date and no
        // value after it.
        {"earned value", 11, {600, 1200, 2000, 2800, 3600, -1, -1, -1, -1, -1, -1, -1}},
        {"regular work", 19, {480, 480, 480, 480, 480, 0, 0, 480, 480, 480, 480, 480}},
        // Work done as a share of all work: the 32768 and the unreadable records count nothing.
        {"percent complete", 21, {9, 18, 30, 40, 50, 50, 50, 50, 50, 50, 50, 50}},
        // Design's baseline 1 record spans three days.
        {"baseline 1 cost", 28, {600, 600, 600, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(numbersOf(summary->TimeScaleData("3/1/2027", "3/12/2027", c.type, 4, 1)), c.days);
    }
}

// Baseline records that hold less than the baseline they belong to: what they leave out is spread
// after the last record with a value, up to the baseline's finish, so that the baseline work graph
// totals the plan's baseline work. Survey's assignment records 8 of its 20 hours, then a day of
// none: its other 12 fall on the 2nd and 3rd (9-hour days, 6 hours each). Report's own records hold
// 4 of its 12 hours on the 4th: the other 8 fall on the 5th.
TEST(TimephasedRecords, BaselineRecordsThatStopShortKeepTheBaselinesTotal)
{
    PlanFileFactory factory;
    auto plan = factory.bindDocument(fixture("baseline-rest.xml"));
    auto summary = plan->projectsummarytask();
    const auto baselineWork = summary->TimeScaleData("3/1/2027", "3/5/2027", 10, 4, 1);
    EXPECT_EQ(numbersOf(baselineWork), (Days{480, 360, 360, 240, 480}));
    EXPECT_DOUBLE_EQ(total(baselineWork), summary->get("BaselineWork").toDouble()); // 32 hours
}

TEST(TimephasedRecords, ATasksPercentCompleteEndsAtItsOwn)
{
    PlanFileFactory factory;
    auto plan = factory.bindDocument(fixture("timephased.xml"));
    for (long id : {1L, 2L}) {
        auto task = plan->tasks()->Item(id);
        auto values = task->TimeScaleData("3/1/2027", "3/12/2027", 21, 4, 1);
        EXPECT_DOUBLE_EQ(values.Item(values.count()).value.toDouble(),
                         task->get("PercentComplete").toDouble())
            << id;
    }
}

// Plans saved by planners: the work series totals the plan's work, though placeholder
// assignments hold records of their tasks' durations; a task's days equal its records.
TEST(TimephasedRecords, SharedPlansTotalTheirWork)
{
    if (!std::filesystem::exists(sharedPlan("mspditimephased.xml"))) GTEST_SKIP() << "no shared sample plans";
    for (const char* name : {"mspditimephased.xml", "assignment-assignments-2019.xml",
                             "workplan-01145024.xml", "legacy-sample.xml", "task-baselines-2019.xml"}) {
        SCOPED_TRACE(name);
        PlanFileFactory factory;
        auto plan = factory.bindDocument(sharedPlan(name));
        double work = 0;
        auto tasks = plan->tasks();
        for (long i = 1; i <= tasks->count(); ++i) {
            auto task = tasks->Item(i);
            if (!task || task->get("Summary").toBool()) continue;
            work += task->get("Work").toDouble();
        }
        auto summary = plan->projectsummarytask();
        const std::string from = common::formatDate(plan->start().date(), "mm/dd/yyyy");
        const std::string to = common::formatDate(plan->Finish().date(), "mm/dd/yyyy");
        // Records of seconds add up to a minute or two over a long plan.
        EXPECT_NEAR(total(summary->TimeScaleData(from, to, 0, 4, 1)), work, std::max(1.0, work * 1e-5));
    }
}

TEST(TimephasedRecords, RecordsOfOneTaskGiveItsDays)
{
    if (!std::filesystem::exists(sharedPlan("assignment-assignments-2019.xml")))
        GTEST_SKIP() << "no shared sample plans";
    PlanFileFactory factory;
    auto plan = factory.bindDocument(sharedPlan("assignment-assignments-2019.xml"));
    // Task 2 gained 10, 10 and 5 percent on 4 to 6 January 2016.
    auto task = plan->tasks()->Item(2);
    EXPECT_EQ(numbersOf(task->TimeScaleData("1/4/2016", "1/6/2016", 21, 4, 1)), (Days{10, 20, 25}));
}

// A record over several days is spread over its owner's working times within its span: the
// lunch hour, a resource's night shift, a short day of its calendar, and a task's own calendar
// that its resource's times are kept to. The plan's default start and finish (09:00-17:30) are
// not the calendars' and say nothing of when work is done.
TEST(TimephasedRecords, RecordsOverSeveralDaysKeepToTheirOwnersWorkingTimes)
{
    PlanFileFactory factory;
    auto plan = factory.bindDocument(fixture("working-times.xml"));
    const struct {
        long id;   // 0 the whole plan
        Days days; // minutes, Monday 1 to Friday 5 March 2027
    } cases[] = {
        // 13:00 to 13:00: the afternoon and the next morning, 4 hours each; the short Wednesday
        // holds two hours of the second record, Thursday morning the third.
        {1, {240, 480, 120, 240, 0}},
        // 20:00 to 20:00 on nights of 20:00-04:00: 4 hours before midnight, 4 after.
        {2, {240, 480, 240, 0, 0}},
        // 08:00-12:00 of the task's calendar, Friday's of those from 10:00 as Ann's calendar says.
        {3, {0, 0, 0, 320, 160}},
        {0, {480, 960, 360, 560, 160}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto task = c.id == 0 ? plan->projectsummarytask() : plan->tasks()->Item(c.id);
        EXPECT_EQ(numbersOf(task->TimeScaleData("3/1/2027", "3/5/2027", 0, 4, 1)), c.days);
    }
}

// Records of a day that run from the time the work began to that time the next day, as these plans
// keep them. In mspditimephased, Task 1's resource works 08:00-12:00 and 13:00-17:00 from Thursday
// 20 November 2008, 09:00, to Wednesday 3 December, 12:00; Task 9's works nights (Monday 23:00 to
// Saturday 08:00, 03:00-04:00 free) from Thursday 20 November, 23:00, to Thursday 4 December,
// 02:00. In assignment-assignments-2019, Task 2's resource works 4 January 2016 to Wednesday
// 6 January, 12:00, and its remaining work from 13:00 in records of 13:00 to 13:00. Each day holds
// what its working times hold, and nothing falls on a day off.
TEST(TimephasedRecords, DayRecordsOfSharedPlansGiveTheCalendarsDays)
{
    if (!std::filesystem::exists(sharedPlan("mspditimephased.xml"))) GTEST_SKIP() << "no shared sample plans";
    const struct {
        const char* plan;
        long id;
        const char *from, *to; // the days; the weeks from the Monday before `from`
        const char* monday;
        Days hours, weeks;
    } cases[] = {
        {"mspditimephased.xml",
         1,
         "11/20/2008",
         "12/4/2008",
         "11/17/2008",
         {7, 8, 0, 0, 8, 8, 8, 8, 8, 0, 0, 8, 8, 4, 0},
         {15, 40, 20}},
        {"mspditimephased.xml",
         9,
         "11/20/2008",
         "12/4/2008",
         "11/17/2008",
         {1, 8, 7, 0, 1, 8, 8, 8, 8, 7, 0, 1, 8, 8, 2},
         {16, 40, 19}},
        {"assignment-assignments-2019.xml",
         2,
         "1/4/2016",
         "1/15/2016",
         "1/4/2016",
         {8, 8, 8, 8, 8, 0, 0, 8, 8, 8, 8, 8},
         {40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.plan) + ", task " + std::to_string(c.id));
        PlanFileFactory factory;
        auto task = factory.bindDocument(sharedPlan(c.plan))->tasks()->Item(c.id);
        Days hours;
        for (double minutes : numbersOf(task->TimeScaleData(c.from, c.to, 0, 4, 1)))
            hours.push_back(std::round(minutes / 60 * 100) / 100);
        EXPECT_EQ(hours, c.hours);
        Days weeks;
        for (double minutes : numbersOf(task->TimeScaleData(c.monday, c.to, 0, 3, 1)))
            weeks.push_back(std::round(minutes / 60 * 100) / 100);
        EXPECT_EQ(weeks, c.weeks);
    }
}
