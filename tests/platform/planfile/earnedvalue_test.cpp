// Earned value at the status date, against figures worked out by hand from the records of
// earnedvalue-accruals.xml (status date Wednesday 17 March 2027, 17:00):
//   BCWP: baseline cost times the percent gained up to the status date;
//   BCWS: the baseline's time-phased cost up to the status date (Survey's own records, the others
//         spread evenly over their baseline working days);
//   ACWP: the actual cost recorded up to the status date, plus each task's fixed cost as accrued by
//         then (at the actual start, at the actual finish, or its percent complete of it along the
//         actual work or the percent gained).
// Every alignment must give the same figures in the period that holds the status date, though
// Survey and Wiring record progress on the 18th, inside that week, month, quarter and year.
#include "../../common/testfiles.h"
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace platform::planfile;
using planfiletest::fixture;

namespace {

struct Figures {
    double bcwp, bcws, acwp;
};

const struct {
    const char* name;
    long id;
    Figures at;
} tasks[] = {
    // 10 % a day of 3000 for 8 days; 1200 on the first day then 200 a day; 250 a day for 8 days
    // and the fixed 1000 accrued at the start.
    {"Survey", 1, {3000 * 0.8, 1200 + 7 * 200, 8 * 250 + 1000}},
    // 30 % of 4000; 3 of 10 days of 4000; the fixed 4000 prorated: 30 % of it along the gains.
    {"Fit-out", 2, {4000 * 0.3, 4000 * 3 / 10.0, 4000 * 0.3}},
    // Finished: its 1000 of work and the fixed 500 accrued at its finish on the 5th.
    {"Design", 3, {1500, 1500, 1000 + 500}},
    // 25 % a day for 2 days of 1600; 2 of 4 days; 200 a day of work and the fixed 800 prorated
    // along the actual work (75 % of it over 3 days of work, 200 a day) for 2 days.
    {"Wiring", 4, {1600 * 0.5, 1600 * 2 / 4.0, 2 * 200 + 2 * 200}},
    // 40 % of 500; 3 of 5 days; not finished, so its fixed cost accrued at the end is not spent.
    {"Permits", 5, {500 * 0.4, 500 * 3 / 5.0, 0}},
};

Figures plan()
{
    Figures sum{0, 0, 0};
    for (const auto& task : tasks)
        sum.bcwp += task.at.bcwp, sum.bcws += task.at.bcws, sum.acwp += task.at.acwp;
    return sum;
}

// Within half a percent, as a controller compares a chart with the plan.
void expectClose(const common::Variant& value, double expected, const char* what)
{
    ASSERT_TRUE(value.isNumber()) << what << " holds no number";
    EXPECT_NEAR(value.toDouble(), expected, std::abs(expected) * 0.005 + 1e-9) << what;
}

// The index of the period that holds the status date.
long statusPeriod(const platform::TimeScaleValues& values, common::DateTime status)
{
    for (long i = 1; i <= values.count(); ++i)
        if (values.Item(i).enddate > status) return i;
    return 0;
}

} // namespace

TEST(EarnedValueAtStatusDate, EverySeriesGivesThePlansFiguresInEveryAlignment)
{
    PlanFileFactory factory;
    auto project = factory.bindDocument(fixture("earnedvalue-accruals.xml"));
    auto summary = project->projectsummarytask();
    const auto status = common::makeDate(2027, 3, 17, 17, 0);
    const Figures want = plan();
    const struct {
        const char* what;
        long type;
        double expected;
    } series[] = {
        {"EV", 11, want.bcwp},
        {"AC", 120, want.acwp},
        {"SV", 16, want.bcwp - want.bcws},
        {"CV", 17, want.bcwp - want.acwp},
        {"CV (the cost variance series)", 83, want.bcwp - want.acwp},
        {"SPI", 49, want.bcwp / want.bcws},
        {"CPI", 537, want.bcwp / want.acwp},
    };
    const struct {
        const char* name;
        int unit;
    } alignments[] = {{"yearly", 0}, {"quarterly", 1}, {"monthly", 2}, {"weekly", 3}, {"daily", 4}};
    for (const auto& alignment : alignments) {
        for (const auto& s : series) {
            SCOPED_TRACE(std::string(alignment.name) + " " + s.what);
            const auto values = summary->TimeScaleData("3/1/2027", "3/26/2027", s.type, alignment.unit, 1);
            const long at = statusPeriod(values, status);
            ASSERT_GT(at, 0);
            expectClose(values.Item(at).value, s.expected, s.what);
            // What is earned or spent after the status date is in no period.
            if (at < values.count()) {
                EXPECT_FALSE(values.Item(at + 1).value.isNumber());
            }
        }
    }
    // Planned value runs on to each period's end; at a day's end it is the plan's BCWS.
    const auto daily = summary->TimeScaleData("3/1/2027", "3/26/2027", 12, 4, 1);
    expectClose(daily.Item(statusPeriod(daily, status)).value, want.bcws, "PV");
}

TEST(EarnedValueAtStatusDate, ColumnsLeftOutOfTheFileAgreeWithTheCurves)
{
    PlanFileFactory factory;
    auto project = factory.bindDocument(fixture("earnedvalue-accruals.xml"));
    for (const auto& task : tasks) {
        SCOPED_TRACE(task.name);
        auto line = project->tasks()->Item(task.id);
        expectClose(line->get("BCWP"), task.at.bcwp, "BCWP");
        expectClose(line->get("BCWS"), task.at.bcws, "BCWS");
        expectClose(line->get("ACWP"), task.at.acwp, "ACWP");
        expectClose(line->get("CV"), task.at.bcwp - task.at.acwp, "CV");
        expectClose(line->get("SV"), task.at.bcwp - task.at.bcws, "SV");
    }
    // The summary line's figures are the final values of the chart's own curves.
    auto summary = project->projectsummarytask();
    const Figures want = plan();
    for (const auto& [field, type] :
         {std::pair{"BCWP", 11L}, {"ACWP", 120L}, {"CV", 17L}, {"SV", 16L}, {"CPI", 537L}, {"SPI", 49L}}) {
        SCOPED_TRACE(field);
        const auto curve = summary->TimeScaleData("3/1/2027", "3/26/2027", type, 3, 1);
        const auto last = curve.Item(statusPeriod(curve, common::makeDate(2027, 3, 17, 17, 0))).value;
        ASSERT_TRUE(last.isNumber());
        expectClose(summary->get(field), last.toDouble(), field);
    }
    expectClose(summary->get("CPI"), want.bcwp / want.acwp, "CPI");

    // A summary's figures follow the plan as it changes in memory: Survey's earned value written
    // as none takes its 2400 off the summary's.
    project->tasks()->Item(1)->set("BCWP", common::Variant(0.0));
    expectClose(summary->get("BCWP"), want.bcwp - 3000 * 0.8, "BCWP after a change");
    expectClose(summary->get("CV"), want.bcwp - 3000 * 0.8 - want.acwp, "CV after a change");
}

// Each task's earned values and each summary's sums are worked out once and kept; a change of the
// plan in memory drops them all, but for a custom field written (a refresh marks each task it reads
// in one), which none of them comes from. Survey's baseline cost doubled (its 80 % gained of 6000 in
// place of 3000) after every figure was read once and after custom fields were written between the
// reads: the task, its variance and the summary show the new figures, never the kept ones.
TEST(EarnedValueAtStatusDate, KeptFiguresFollowAChangeOfTheFiguresTheyComeFrom)
{
    PlanFileFactory factory;
    auto project = factory.bindDocument(fixture("earnedvalue-accruals.xml"));
    auto summary = project->projectsummarytask();
    auto survey = project->tasks()->Item(1);
    const Figures want = plan();
    const double surveyCost = tasks[0].at.acwp;
    for (int read = 0; read < 2; ++read) { // the second read answers from what was kept
        expectClose(survey->get("BCWP"), 3000 * 0.8, "BCWP");
        expectClose(survey->get("CV"), 3000 * 0.8 - surveyCost, "CV");
        expectClose(summary->get("BCWP"), want.bcwp, "summary BCWP");
        expectClose(summary->get("CV"), want.bcwp - want.acwp, "summary CV");
        survey->set("Flag17", common::Variant(true));
        project->tasks()->Item(2)->set("Number3", common::Variant(5000.0));
        summary->set("Text1", common::Variant("marked"));
    }
    survey->set("BaselineCost", common::Variant(6000.0));
    expectClose(survey->get("BCWP"), 6000 * 0.8, "BCWP after a change");
    expectClose(survey->get("CV"), 6000 * 0.8 - surveyCost, "CV after a change");
    expectClose(summary->get("BCWP"), want.bcwp + 3000 * 0.8, "summary BCWP after a change");
    expectClose(summary->get("CV"), want.bcwp + 3000 * 0.8 - want.acwp, "summary CV after a change");
    expectClose(summary->get("ACWP"), want.acwp, "summary ACWP after a change");
}

// A file whose own BCWS says otherwise than its baseline cost records (Survey's 2400 against the
// 2600 its records hold to the status date; the summary's 0, as plans that never computed it keep
// it): the PV and SV columns are the curves' figures, so that a column and its curve agree.
TEST(EarnedValueAtStatusDate, PlannedValueColumnsAgreeWithTheRecordsTheirCurvesShow)
{
    std::string text = testfiles::readAll(fixture("earnedvalue-accruals.xml"));
    const auto insertAfter = [&](const std::string& anchor, const std::string& what) {
        const size_t at = text.find(anchor);
        ASSERT_NE(at, std::string::npos) << anchor;
        text.insert(at + anchor.size(), what);
    };
    insertAfter("<Name>Survey</Name>", "<BCWS>240000</BCWS>");
    insertAfter("<Name>Earned value accruals</Name>", "<BCWS>0.00</BCWS>");
    const std::string path =
        (std::filesystem::temp_directory_path() / ("prw-bcws-" + std::to_string(::getpid()) + ".xml"))
            .string();
    std::ofstream(path) << text;
    PlanFileFactory factory;
    auto project = factory.bindDocument(path);
    std::filesystem::remove(path);
    const auto status = common::makeDate(2027, 3, 17, 17, 0);
    const Figures want = plan();
    auto survey = project->tasks()->Item(1);
    expectClose(survey->get("BCWS"), 1200 + 7 * 200, "Survey's BCWS");
    expectClose(survey->get("SV"), 3000 * 0.8 - (1200 + 7 * 200), "Survey's SV");
    auto summary = project->projectsummarytask();
    expectClose(summary->get("BCWS"), want.bcws, "BCWS");
    expectClose(summary->get("SV"), want.bcwp - want.bcws, "SV");
    const auto daily = summary->TimeScaleData("3/1/2027", "3/26/2027", 12, 4, 1);
    expectClose(daily.Item(statusPeriod(daily, status)).value, summary->get("BCWS").toDouble(), "PV curve");
    const auto variance = summary->TimeScaleData("3/1/2027", "3/26/2027", 16, 4, 1);
    expectClose(variance.Item(statusPeriod(variance, status)).value, summary->get("SV").toDouble(),
                "SV curve");
}

// The fixed cost of each task lies where its accrual puts it: Design's 500 at its finish on the
// 5th, Survey's 1000 at its start on the 8th, Fit-out's 4000 over its ten days, Wiring's 800 over
// its four and Permits' 500 at its finish on the 19th.
TEST(EarnedValueAtStatusDate, FixedCostsLieWhereTheirAccrualPutsThem)
{
    PlanFileFactory factory;
    auto summary = factory.bindDocument(fixture("earnedvalue-accruals.xml"))->projectsummarytask();
    const auto fixedCost = summary->TimeScaleData("3/1/2027", "3/26/2027", 9, 4, 1);
    const struct {
        int day;
        double value;
    } days[] = {{1, 0},    {5, 500}, {8, 1000}, {12, 0}, {15, 400}, {16, 400 + 200}, {19, 400 + 200 + 500},
                {22, 400}, {26, 400}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.day);
        EXPECT_NEAR(fixedCost.Item(d.day).value.toDouble(), d.value, 0.01);
    }
}

// A task's cost runs as its fixed cost accrues: prorated over the task's working days it runs with
// the baseline cost of a task on budget (Fit-out: its 4000 over ten days, 400 a day), or beside its
// work (Wiring: 200 of work and 200 of its 800 fixed a day for four days); at the end it stands on
// the finish day (Design: 200 of work a day as its baseline, and its 500 on the 5th).
TEST(EarnedValueAtStatusDate, CostRunsAsItsFixedCostAccrues)
{
    PlanFileFactory factory;
    auto project = factory.bindDocument(fixture("earnedvalue-accruals.xml"));
    const struct {
        const char* name;
        long id;
        std::vector<std::pair<int, double>> days; // day of March, cost; the others as baseline cost
    } cases[] = {
        {"Fit-out", 2, {{15, 400}, {26, 400}}},
        {"Wiring", 4, {{16, 400}, {17, 400}, {18, 400}, {19, 400}}},
        {"Design", 3, {{1, 200}, {2, 200}, {3, 200}, {4, 200}, {5, 700}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = project->tasks()->Item(c.id);
        const auto cost = line->TimeScaleData("3/1/2027", "3/26/2027", 5, 4, 1);
        const auto baseline = line->TimeScaleData("3/1/2027", "3/26/2027", 6, 4, 1);
        ASSERT_EQ(cost.count(), baseline.count());
        double total = 0;
        for (long day = 1; day <= cost.count(); ++day) {
            SCOPED_TRACE(day);
            const double value = cost.Item(day).value.toDouble();
            total += value;
            double expected = baseline.Item(day).value.toDouble();
            for (const auto& [d, v] : c.days)
                if (d == day) expected = v;
            EXPECT_NEAR(value, expected, 0.01);
        }
        EXPECT_NEAR(total, line->get("Cost").toDouble(), 0.01);
    }
}

namespace {

// How many of a plan file's money units make one currency unit, settled from the plan itself: a
// task without a fixed cost costs what its assignments cost, so its own `Cost` in the file against
// the sum of its assignments' costs as the program reads them gives the file's unit. 0 when no task
// of the plan costs anything.
double fileUnitsPerCurrencyUnit(const pugi::xml_document& file, platform::Project& project)
{
    for (const pugi::xpath_node& node : file.select_nodes("/Project/Tasks/Task")) {
        const pugi::xml_node task = node.node();
        const double own = task.child("Cost").text().as_double();
        if (own == 0 || task.child("Summary").text().as_bool() ||
            task.child("FixedCost").text().as_double() != 0)
            continue;
        double assigned = 0;
        for (auto assignment : project.tasks()->UniqueID(task.child("UID").text().as_llong())->assignments())
            assigned += assignment->get("Cost").toDouble();
        if (assigned != 0) return own / assigned;
    }
    return 0;
}

} // namespace

// The real plans carry their own BCWP and ACWP on every task and on the project's summary task. For
// every task that carries them, the earned-value and actual-cost series at the plan's status date
// (its current date when it has none), daily and weekly, equal the figures the file holds, brought
// to currency units. Only non-zero figures count: plans whose figures are all zero show nothing.
TEST(EarnedValueAtStatusDate, SharedPlansSeriesEqualTheFilesOwnFigures)
{
    if (!std::filesystem::is_directory(PRW_SHARED_PLANS)) GTEST_SKIP() << "no shared sample plans";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PRW_SHARED_PLANS)) {
        if (entry.path().extension() != ".xml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        pugi::xml_document file;
        ASSERT_TRUE(file.load_file(entry.path().c_str()));
        PlanFileFactory factory;
        auto project = factory.bindDocument(entry.path().string());
        const double unit = fileUnitsPerCurrencyUnit(file, *project);
        const common::Variant statusdate = project->statusdate();
        const auto status = statusdate.isDate() ? statusdate.date() : project->currentdate().date();
        const std::string from = common::formatDate(common::addDays(status, -14), "m/d/yyyy");
        const std::string to = common::formatDate(common::addDays(status, 14), "m/d/yyyy");
        for (const pugi::xpath_node& node : file.select_nodes("/Project/Tasks/Task")) {
            const pugi::xml_node task = node.node();
            if (task.child("IsNull").text().as_bool()) continue; // a blank row
            const long uid = task.child("UID").text().as_llong(-1);
            auto line = uid == 0 ? project->projectsummarytask() : project->tasks()->UniqueID(uid);
            for (const auto& [field, type] : {std::pair{"BCWP", 11L}, {"ACWP", 120L}}) {
                const double own = task.child(field).text().as_double();
                if (own == 0) continue;
                SCOPED_TRACE(std::string(field) + " of task " + std::to_string(uid));
                ASSERT_GT(unit, 0) << "the plan holds money but no task whose cost settles its unit";
                for (const int period : {3, 4}) {
                    SCOPED_TRACE(period == 3 ? "weekly" : "daily");
                    const auto values = line->TimeScaleData(from, to, type, period, 1);
                    const long at = statusPeriod(values, status);
                    ASSERT_GT(at, 0);
                    const common::Variant value = values.Item(at).value;
                    ASSERT_TRUE(value.isNumber());
                    EXPECT_NEAR(value.toDouble(), own / unit, std::abs(own / unit) * 0.005);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0) << "the shared plans hold no non-zero BCWP or ACWP: nothing was compared";
}

namespace {

// The last value of a series that holds one at or before period `upTo` (1-based); 0 when none.
double lastValue(const platform::TimeScaleValues& values, long upTo)
{
    for (long i = std::min(upTo, values.count()); i >= 1; --i)
        if (values.Item(i).value.isNumber()) return values.Item(i).value.toDouble();
    return 0;
}

// A field's total over the plan's tasks without subtasks, as the plan gives each (work in minutes).
double fieldTotal(platform::Project& project, const char* field)
{
    double total = 0;
    auto tasks = project.tasks();
    for (long i = 1; i <= tasks->count(); ++i)
        if (auto task = tasks->Item(i); task && task->outlinechildren()->count() == 0)
            total += task->get(field).toDouble();
    return total;
}

} // namespace

// On every plan with costs and at several status dates (the plan's own, then a third and two thirds
// into it and a week after its finish, set as a controller sets one), the earned-value curves at
// the status date are the project line's columns to the cent: EV its BCWP, PV its BCWS, AC its
// ACWP, daily and weekly (PV daily: it runs on to each period's end). And each data graph over the
// plan's dates totals the plan's own figure over its tasks, to the cent and, for work, to what an
// hour shows to the hundredth: cost, baseline cost, actual cost, work, baseline work, actual work.
// work-seconds.xml records work to the second and leaves less than a minute of it out, which at
// its rate is money.
TEST(EarnedValueAtStatusDate, CurvesEndOnTheColumnsAndGraphsTotalThePlansFigures)
{
    std::vector<std::string> paths = {fixture("earnedvalue-accruals.xml"), fixture("timephased.xml"),
                                      fixture("baseline-rest.xml"), fixture("work-seconds.xml")};
    if (std::filesystem::is_directory(PRW_SHARED_PLANS))
        for (const auto& entry : std::filesystem::directory_iterator(PRW_SHARED_PLANS))
            if (entry.path().extension() == ".xml") paths.push_back(entry.path().string());
    for (const std::string& path : paths) {
        const std::string name = std::filesystem::path(path).filename().string();
        PlanFileFactory factory;
        auto project = factory.bindDocument(path);
        auto summary = project->projectsummarytask();
        if (fieldTotal(*project, "Cost") == 0 && fieldTotal(*project, "Baseline Cost") == 0) continue;
        const auto start = summary->get("Start"), finish = summary->get("Finish");
        ASSERT_TRUE(start.isDate() && finish.isDate()) << name;
        const std::string from = common::formatDate(start.date(), "m/d/yyyy");
        const std::string to = common::formatDate(finish.date(), "m/d/yyyy");
        const struct {
            const char* field;
            long type;
            bool cumulative;
            double within; // half of what the graph shows: a hundredth of money, of an hour
        } graphs[] = {{"Cost", 3, true, 0.005},          {"Baseline Cost", 12, true, 0.005},
                      {"Actual Cost", 7, false, 0.005},  {"Work", 2, true, 0.3},
                      {"Baseline Work", 10, false, 0.3}, {"Actual Work", 4, false, 0.3}};
        for (const auto& g : graphs) {
            const auto values = summary->TimeScaleData(from, to, g.type, 3, 1);
            const double total =
                g.cumulative ? lastValue(values, values.count()) : planfiletest::seriesTotal(values);
            EXPECT_NEAR(total, fieldTotal(*project, g.field), g.within)
                << name << ": the graph of " << g.field;
        }
        const common::Variant own = project->statusdate();
        const auto span = finish.date() - start.date();
        // None: the plan's own, as the file gives it.
        const std::vector<std::optional<common::DateTime>> statusDates = {
            std::nullopt, start.date() + span / 3, start.date() + span * 2 / 3,
            common::addDays(finish.date(), 7)};
        for (const auto& status : statusDates) {
            // Set at the end of a working day, as a controller sets it.
            if (status)
                project->statusdate(
                    common::Variant(common::addMinutes(common::startOfDay(*status), 17 * 60)));
            const common::Variant set = project->statusdate();
            const common::DateTime at = set.isDate() ? set.date() : project->currentdate().date();
            const std::string when = name + " at " + common::formatDate(at, "yyyy-mm-dd hh:nn");
            const std::string first =
                common::formatDate(common::addDays(std::min(start.date(), at), -7), "m/d/yyyy");
            const std::string last =
                common::formatDate(common::addDays(std::max(finish.date(), at), 7), "m/d/yyyy");
            for (const auto& [field, type] : {std::pair{"BCWP", 11L}, {"BCWS", 12L}, {"ACWP", 120L}})
                for (const int unit : {4, 3}) {
                    if (type == 12 && unit == 3) continue;
                    const auto values = summary->TimeScaleData(first, last, type, unit, 1);
                    // Planned value at the start of a working day is that of the day before's end.
                    const bool dayStart = at - common::startOfDay(at) <= std::chrono::hours(8);
                    const long period = statusPeriod(values, at) - (type == 12 && dayStart ? 1 : 0);
                    EXPECT_NEAR(lastValue(values, period), summary->get(field).toDouble(), 0.005)
                        << when << ": the " << (unit == 4 ? "daily" : "weekly") << " curve against " << field;
                }
        }
    }
}

namespace {

// The cost and earned-value fields a chart's columns ask of every task, the summaries among them.
const char* const costFields[] = {"Cost", "Baseline Cost", "Actual Cost", "BCWS", "BCWP", "ACWP", "CV",
                                  "SV",   "CPI",           "SPI",         "EAC",  "VAC"};

// Every task's lines, the project summary task's first.
std::vector<std::shared_ptr<platform::Task>> linesOf(platform::Project& project)
{
    std::vector<std::shared_ptr<platform::Task>> lines{project.projectsummarytask()};
    auto tasks = project.tasks();
    for (long i = 1; i <= tasks->count(); ++i)
        if (auto task = tasks->Item(i)) lines.push_back(task);
    return lines;
}

// A value as its kind and its bits, so that two answers compare exactly.
std::string exactly(const common::Variant& value)
{
    if (value.isEmpty()) return "empty";
    if (value.isNumber()) {
        char text[40];
        std::snprintf(text, sizeof text, "%a", value.toDouble());
        return text;
    }
    return value.toText();
}

// What a plan answers for one field of each task, asked of a document that was asked nothing else.
std::vector<std::string> askedAlone(const std::string& path, const char* field,
                                    const std::function<void(platform::Project&)>& change)
{
    PlanFileFactory factory;
    auto project = factory.bindDocument(path);
    change(*project);
    std::vector<std::string> answers;
    for (const auto& line : linesOf(*project))
        answers.push_back(exactly(line->get(field)));
    return answers;
}

} // namespace

// A document keeps what it worked out of each task's costs and earned values until the plan
// changes. Asked every field of every task in the order a chart asks (the last task first, each
// summary after its subtasks or before them, fields interleaved), and again after a change, it
// answers each bit for bit as a document asked that field alone: nothing kept under one field or
// task answers for another, and a change forgets what it moved.
TEST(EarnedValueAtStatusDate, FiguresKeptAnswerAsAPlanAskedOneFieldAlone)
{
    std::vector<std::string> paths = {fixture("earnedvalue-accruals.xml"), fixture("timephased.xml"),
                                      fixture("baseline-rest.xml"), fixture("working-times.xml")};
    for (const char* shared : {"mspditimephased.xml", "mspdiassignmentfields.xml", "workplan-01145024.xml",
                               "task-costs-2019.xml", "calendar-calendars-2019.xml"})
        if (std::filesystem::exists(planfiletest::sharedPlan(shared)))
            paths.push_back(planfiletest::sharedPlan(shared));
    const struct {
        const char* what;
        std::function<void(platform::Project&)> change;
    } changes[] = {
        {"as read", [](platform::Project&) {}},
        // A status date moved works the earned values out at it, the file's own or not.
        {"status date moved", [](platform::Project& p) { p.statusdate(common::Variant("3/10/2027")); }},
        // Progress on the first task without subtasks moves its earned value and every summary's.
        {"progress written",
         [](platform::Project& p) {
             for (const auto& line : linesOf(p))
                 if (line->get("Summary").toBool() == false) {
                     line->set("PercentComplete", common::Variant(40));
                     line->set("BaselineCost", common::Variant(1234.5));
                     return;
                 }
         }},
    };
    for (const std::string& path : paths) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::filesystem::path(path).filename().string() + ", " + change.what);
            PlanFileFactory factory;
            auto project = factory.bindDocument(path);
            auto lines = linesOf(*project);
            // Asked once before the change too, so that what was kept must be forgotten.
            for (const auto& line : lines)
                line->get("BCWP");
            change.change(*project);
            std::map<std::string, std::vector<std::string>> answers;
            for (auto line = lines.rbegin(); line != lines.rend(); ++line)
                for (const char* field : costFields)
                    answers[field].push_back(exactly((*line)->get(field)));
            for (const char* field : costFields) {
                SCOPED_TRACE(field);
                std::vector<std::string> alone = askedAlone(path, field, change.change);
                std::reverse(alone.begin(), alone.end());
                EXPECT_EQ(answers[field], alone);
            }
        }
    }
}
