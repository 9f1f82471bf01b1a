// The figures a plan reads once for its time-phased values: the one walk over a task's elements
// finds what the walk by name finds, the working days answer as the calendar does, and a change to
// the plan shows in the values asked for after it.
#include "../../common/testfiles.h"
#include "planfiles.h"
#include "platform/planfile/calendar.h"
#include "platform/planfile/elementindex.h"
#include "platform/planfile/factory.h"
#include "platform/planfile/fieldtable.h"
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/plandocument.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform::planfile;
using common::Variant;
using planfiletest::fixture;
using planfiletest::sharedPlan;
using platform::Project;
using platform::Task;

namespace {

std::vector<std::string> planPaths()
{
    std::vector<std::string> paths = {fixture("office-move.xml"), fixture("timephased.xml"),
                                      fixture("baseline-rest.xml"), fixture("earnedvalue-accruals.xml")};
    if (std::filesystem::is_directory(PRW_SHARED_PLANS))
        for (const auto& entry : std::filesystem::directory_iterator(PRW_SHARED_PLANS))
            if (entry.path().extension() == ".xml") paths.push_back(entry.path().string());
    return paths;
}

// The plan of a file, opened anew: a plan server gives a plan it has open again.
std::shared_ptr<PlanDocument> open(const std::string& path)
{
    static std::vector<std::unique_ptr<PlanFileFactory>> servers;
    servers.push_back(std::make_unique<PlanFileFactory>());
    return std::dynamic_pointer_cast<PlanDocument>(servers.back()->bindDocument(path));
}

// The fields of elements and baselines of one vocabulary, in groups a finder takes.
std::vector<std::vector<const FieldInfo*>> elementFields(const std::vector<std::string>& keys,
                                                         const FieldInfo* (*lookup)(const std::string&))
{
    std::vector<std::vector<const FieldInfo*>> groups(1);
    for (const std::string& key : keys) {
        const FieldInfo* info = lookup(key);
        if (info->source != Source::Element && info->source != Source::Baseline) continue;
        if (groups.back().size() == 64) groups.emplace_back();
        groups.back().push_back(info);
    }
    return groups;
}

void expectFoundAsByName(const std::vector<std::vector<const FieldInfo*>>& groups, pugi::xml_node owner,
                         const std::string& what)
{
    for (const auto& fields : groups) {
        const ElementFinder finder(fields);
        std::vector<pugi::xml_node> found;
        finder.find(owner, found);
        ASSERT_EQ(found.size(), fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(found[i], elementOf(owner, *fields[i]))
                << what << ", <" << fields[i]->element << "> of baseline " << fields[i]->baseline;
        // Asked for some of them, it finds those the same and leaves the others none.
        const std::uint64_t last = std::uint64_t{1} << (fields.size() - 1);
        for (const std::uint64_t wanted :
             {std::uint64_t{0x5555'5555'5555'5555}, std::uint64_t{0xaaaa'aaaa'aaaa'aaaa}, last,
              std::uint64_t{1}, std::uint64_t{0}}) {
            finder.find(owner, found, wanted);
            ASSERT_EQ(found.size(), fields.size());
            for (std::size_t i = 0; i < fields.size(); ++i)
                EXPECT_EQ(found[i], (wanted >> i) & 1 ? elementOf(owner, *fields[i]) : pugi::xml_node())
                    << what << ", <" << fields[i]->element << "> of baseline " << fields[i]->baseline
                    << ", wanted " << std::hex << wanted;
        }
    }
}

// The task fields an element index reads: those of the task's elements and its baselines'.
std::vector<const FieldInfo*> taskElementFields()
{
    std::vector<const FieldInfo*> fields;
    for (const std::string& key : taskFieldKeys())
        if (const FieldInfo* field = taskField(key);
            field->source == Source::Element || field->source == Source::Baseline)
            fields.push_back(field);
    return fields;
}

} // namespace

TEST(PlanFigures, OneWalkFindsEveryFieldsElementAsTheWalkByName)
{
    const auto taskGroups = elementFields(taskFieldKeys(), taskField);
    const auto assignmentGroups = elementFields(assignmentFieldKeys(), assignmentField);
    for (const std::string& path : planPaths()) {
        SCOPED_TRACE(path);
        auto plan = open(path);
        for (std::size_t row = 0; row < plan->data().tasks.size(); ++row)
            expectFoundAsByName(taskGroups, plan->data().tasks[row].node, "task row " + std::to_string(row));
        for (std::size_t index = 0; index < plan->data().assignments.size(); ++index)
            expectFoundAsByName(assignmentGroups, plan->data().assignments[index].node,
                                "assignment " + std::to_string(index));
    }
}

// A task's field read through the index answers as that field read alone, whichever fields were
// asked before it, of that task or of others, in whichever order: its first question reads every
// field asked so far in one walk, and there are more of them than one walk takes.
TEST(PlanFigures, TheIndexAnswersAsAFieldReadAlone)
{
    const std::vector<const FieldInfo*> fields = taskElementFields();
    ASSERT_GT(fields.size(), 64u);
    for (const std::string& path : planPaths()) {
        SCOPED_TRACE(path);
        auto plan = open(path);
        const auto& tasks = plan->data().tasks;
        ElementIndex index;
        for (std::size_t round = 0; round < 2; ++round)
            for (std::size_t n = 0; n < tasks.size(); ++n) {
                const std::size_t row = round == 0 ? n : tasks.size() - 1 - n;
                // Each row asks another share of the fields, from another one on.
                for (std::size_t k = 0; k < fields.size(); k += 1 + (row + round) % 3) {
                    const FieldInfo& field = *fields[(k + row * 7) % fields.size()];
                    ElementIndex alone;
                    EXPECT_EQ(index.value(field, row, tasks[row].node),
                              alone.value(field, row, tasks[row].node))
                        << "row " << row << ", <" << field.element << "> of baseline " << field.baseline;
                }
            }
    }
}

TEST(PlanFigures, FieldsReadAheadOnTheWalkAnswerAsAFieldReadAlone)
{
    const std::vector<const FieldInfo*> fields = taskElementFields();
    // Which fields are read ahead of being asked: none asked yet, some asked already, and more
    // than the walk has room for.
    struct Case {
        const char* name;
        std::size_t askedFirst;
        std::size_t aheadEvery;
    };
    const Case cases[] = {
        {"all read ahead before any is asked", 0, 1},
        {"every third read ahead after ten were asked", 10, 3},
        {"read ahead once the walk is full", 64, 2},
    };
    for (const std::string& path : planPaths()) {
        auto plan = open(path);
        const auto& tasks = plan->data().tasks;
        for (const Case& c : cases) {
            SCOPED_TRACE(path + ": " + c.name);
            ElementIndex index;
            for (std::size_t k = 0; k < c.askedFirst && k < fields.size() && !tasks.empty(); ++k)
                index.value(*fields[k], 0, tasks[0].node);
            for (std::size_t k = 0; k < fields.size(); k += c.aheadEvery)
                index.walkAlso(*fields[k]);
            for (std::size_t row = 0; row < tasks.size(); ++row)
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    const FieldInfo& field = *fields[(k + row * 5) % fields.size()];
                    ElementIndex alone;
                    EXPECT_EQ(index.value(field, row, tasks[row].node),
                              alone.value(field, row, tasks[row].node))
                        << "row " << row << ", <" << field.element << "> of baseline " << field.baseline;
                }
        }
    }
}

TEST(PlanFigures, WorkingDaysAnswerAsTheCalendarDoesDayByDay)
{
    for (const std::string& path : planPaths()) {
        SCOPED_TRACE(path);
        auto plan = open(path);
        const PlanData& data = plan->data();
        std::vector<long> calendars = {data.calendarUid, -1};
        for (const auto& [uid, calendar] : data.calendars)
            calendars.push_back(uid);
        for (long uid : calendars) {
            const WorkingDays days(data, uid);
            for (auto day = common::makeDate(1998, 1, 1); day < common::makeDate(2031, 1, 1);
                 day = common::addDays(day, 1)) {
                const auto ymd = common::dayOf(day);
                ASSERT_EQ(days.works(day), dayWorks(data, uid, static_cast<int>(ymd.year()),
                                                    static_cast<int>(static_cast<unsigned>(ymd.month())),
                                                    static_cast<int>(static_cast<unsigned>(ymd.day()))))
                    << "calendar " << uid << ", " << common::formatDate(day, "yyyy-mm-dd");
            }
        }
    }
}

namespace {

std::optional<common::DateTime> dateOf(const Variant& value)
{
    if (!value.isDate()) return std::nullopt;
    return value.date();
}

double numberOf(const Variant& value)
{
    return value.isNumber() ? value.toDouble() : 0;
}

// The figures of a task as its fields by name give them.
TaskFigures byName(PlanDocument& plan, long row)
{
    TaskFigures figures;
    auto value = [&](const char* key) { return plan.taskValue(row, key); };
    figures.start = dateOf(value("start"));
    figures.finish = dateOf(value("finish"));
    figures.actualStart = dateOf(value("actualstart"));
    figures.actualFinish = dateOf(value("actualfinish"));
    figures.stop = dateOf(value("stop"));
    figures.work = numberOf(value("work"));
    figures.cost = numberOf(value("cost"));
    figures.fixedCost = numberOf(value("fixedcost"));
    figures.actualCost = numberOf(value("actualcost"));
    figures.actualWork = numberOf(value("actualwork"));
    figures.overtimeWork = numberOf(value("overtimework"));
    figures.actualOvertimeWork = numberOf(value("actualovertimework"));
    figures.percentComplete = numberOf(value("percentcomplete"));
    if (figures.fixedCost != 0)
        if (const auto code = static_cast<long>(numberOf(value("fixedcostaccrual")))) figures.accrual = code;
    return figures;
}

void expectSame(const TaskFigures& read, const TaskFigures& named, const std::string& what)
{
    EXPECT_EQ(read.start, named.start) << what;
    EXPECT_EQ(read.finish, named.finish) << what;
    EXPECT_EQ(read.actualStart, named.actualStart) << what;
    EXPECT_EQ(read.actualFinish, named.actualFinish) << what;
    EXPECT_EQ(read.stop, named.stop) << what;
    // Bit for bit: the graphs' values add them up.
    for (const auto& [a, b] : {std::pair{read.work, named.work},
                               {read.cost, named.cost},
                               {read.fixedCost, named.fixedCost},
                               {read.actualCost, named.actualCost},
                               {read.actualWork, named.actualWork},
                               {read.overtimeWork, named.overtimeWork},
                               {read.actualOvertimeWork, named.actualOvertimeWork},
                               {read.percentComplete, named.percentComplete}})
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b))
            << what << ": " << a << " " << b;
    EXPECT_EQ(read.accrual, named.accrual) << what;
}

// Rows out of ID order, a summary task, elements given twice, a baseline 0 given twice (the first
// without a cost), baseline 1 before it and given twice (the second adds a finish and work),
// baseline 10 with work and cost only, and a fixed cost with and without its accrual.
const char* const shuffledPlan = R"(<?xml version="1.0"?>
<Project xmlns="http://schemas.microsoft.com/project">
<StartDate>2024-01-01T08:00:00</StartDate><FinishDate>2024-03-01T17:00:00</FinishDate>
<StatusDate>2024-01-20T17:00:00</StatusDate>
<Tasks>
<Task><UID>0</UID><ID>0</ID><Name>Plan</Name><Start>2024-01-01T08:00:00</Start><Finish>2024-03-01T17:00:00</Finish><OutlineLevel>0</OutlineLevel><Cost>500000</Cost></Task>
<Task><UID>3</UID><ID>3</ID><Name>C</Name><OutlineLevel>2</OutlineLevel><Start>2024-01-10T08:00:00</Start><Finish>2024-01-20T17:00:00</Finish><Start>2023-01-01T08:00:00</Start><Cost>12345</Cost><Cost>99</Cost><FixedCost>5000</FixedCost><FixedCostAccrual>1</FixedCostAccrual><PercentComplete>37.5</PercentComplete><Work>PT80H0M0S</Work>
<Baseline><Number>1</Number><Start>2024-02-01T08:00:00</Start><Cost>777</Cost></Baseline>
<Baseline><Number>1</Number><Start>2024-02-02T08:00:00</Start><Cost>888</Cost><Finish>2024-02-09T17:00:00</Finish><Work>PT16H0M0S</Work></Baseline>
<Baseline><Number>10</Number><Work>PT24H0M0S</Work><Cost>10.5</Cost></Baseline>
<Baseline><Number>0</Number><Start>2024-01-09T08:00:00</Start></Baseline>
<Baseline><Number>0</Number><Start>2024-01-08T08:00:00</Start><Cost>4400</Cost><Finish>2024-01-22T17:00:00</Finish><Work>PT8H0M0S</Work></Baseline></Task>
<Task><UID>1</UID><ID>1</ID><Name>A</Name><OutlineLevel>1</OutlineLevel><Start>2024-01-02T08:00:00</Start><Finish>2024-02-20T17:00:00</Finish><Cost>1</Cost></Task>
<Task><UID>2</UID><ID>2</ID><Name>B</Name><OutlineLevel>2</OutlineLevel><Start>2024-01-03T08:00:00</Start><Finish>2024-01-09T17:00:00</Finish><FixedCost>2500</FixedCost><ActualStart>2024-01-03T08:00:00</ActualStart><ActualCost>1000</ActualCost><ActualWork>PT4H0M0S</ActualWork><OvertimeWork>PT2H0M0S</OvertimeWork><ActualOvertimeWork>PT1H0M0S</ActualOvertimeWork><Stop>2024-01-05T17:00:00</Stop><PercentComplete>40</PercentComplete></Task>
<Task><UID>5</UID><ID>5</ID><Name>E</Name><OutlineLevel>1</OutlineLevel><Start>2024-02-01T08:00:00</Start><Finish>2024-02-01T08:00:00</Finish><ActualFinish>2024-02-01T08:00:00</ActualFinish></Task>
<Task><UID>4</UID><ID>4</ID><Name>D</Name><OutlineLevel>2</OutlineLevel><Finish>2024-02-10T17:00:00</Finish><FixedCost>-300</FixedCost><FixedCostAccrual>2</FixedCostAccrual></Task>
</Tasks></Project>
)";

// A baseline's figures of a task as its fields by name give them.
BaselineFigures baselineByName(PlanDocument& plan, long row, int baseline)
{
    const std::string prefix = baseline == 0 ? "baseline" : "baseline" + std::to_string(baseline);
    auto value = [&](const char* key) { return plan.taskValue(row, prefix + key); };
    return {dateOf(value("start")), dateOf(value("finish")), numberOf(value("cost")),
            numberOf(value("work"))};
}

} // namespace

// What the reader keeps of each task's figures is what its fields by name give: a task without
// subtasks all of them and those of every baseline, a summary task its dates.
TEST(PlanFigures, TheFiguresReadWithThePlanAreThoseOfItsFields)
{
    const auto folder = testfiles::testFolder("planfigures");
    const auto shuffled = (folder / "shuffled.xml").string();
    std::ofstream(shuffled) << shuffledPlan;
    std::vector<std::string> paths = planPaths();
    paths.push_back(shuffled);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto plan = open(path);
        // The fields by name first: the figures are then those read with the file, not a walk
        // the fields started.
        std::vector<TaskFigures> named;
        std::vector<std::vector<BaselineFigures>> namedBaselines;
        std::vector<std::pair<std::optional<common::DateTime>, std::optional<common::DateTime>>> dates;
        std::vector<long> rows = {summaryRow};
        for (long row = 0; row < static_cast<long>(plan->data().tasks.size()); ++row)
            rows.push_back(row);
        for (long row : rows) {
            named.push_back(byName(*plan, row));
            dates.emplace_back(named.back().start, named.back().finish);
            namedBaselines.emplace_back();
            for (int baseline = 0; baseline < PlanFigures::baselines; ++baseline)
                namedBaselines.back().push_back(baselineByName(*plan, row, baseline));
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const long row = rows[i];
            const std::string what = "row " + std::to_string(row);
            EXPECT_EQ(plan->figures().taskDates(*plan, row), dates[i]) << what;
            if (row != summaryRow && plan->taskAt(row).children.empty())
                expectSame(plan->figures().task(*plan, row), named[i], what);
            for (int baseline = 0; baseline < PlanFigures::baselines; ++baseline) {
                const std::string which = what + ", baseline " + std::to_string(baseline);
                const BaselineFigures read = plan->figures().taskBaseline(*plan, row, baseline);
                const BaselineFigures& want = namedBaselines[i][static_cast<std::size_t>(baseline)];
                EXPECT_EQ(read.start, want.start) << which;
                EXPECT_EQ(read.finish, want.finish) << which;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(read.cost), std::bit_cast<std::uint64_t>(want.cost))
                    << which;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(read.work), std::bit_cast<std::uint64_t>(want.work))
                    << which;
            }
        }
    }
    std::filesystem::remove_all(folder);
}

namespace {

// Every graph value of the plan's summary task that the changes below touch, week by week.
std::vector<double> graphValues(Project& plan)
{
    auto summary = plan.projectsummarytask();
    const std::string from = "1/1/2000", to = "12/31/2030";
    std::vector<double> values;
    for (long type : {0L, 5L, 6L, 7L, 11L, 12L}) {
        const auto series = summary->TimeScaleData(from, to, type, 3, 1);
        for (long i = 1; i <= series.count(); ++i) {
            const Variant& value = series.Item(i).value;
            values.push_back(value.isNumber() ? value.toDouble() : -1);
        }
    }
    return values;
}

// Each task's earned values at the status date and the summary task's, as the plan gives them:
// those a file leaves out are worked out once per task and kept.
std::vector<double> earnedValues(Project& plan)
{
    std::vector<std::shared_ptr<Task>> tasks = {plan.projectsummarytask()};
    for (long i = 1; i <= plan.tasks()->count(); ++i)
        if (auto task = plan.tasks()->Item(i)) tasks.push_back(task);
    std::vector<double> values;
    for (const auto& task : tasks)
        for (const char* field : {"BCWS", "BCWP", "ACWP"})
            values.push_back(task->get(field).toDouble());
    return values;
}

// The values a change must reach.
std::vector<double> planValues(Project& plan)
{
    std::vector<double> values = graphValues(plan);
    for (double value : earnedValues(plan))
        values.push_back(value);
    return values;
}

std::shared_ptr<Task> firstLeaf(Project& plan)
{
    auto tasks = plan.tasks();
    for (long i = 1; i <= tasks->count(); ++i)
        if (auto task = tasks->Item(i);
            task && task->outlinechildren()->count() == 0 && task->get("Duration").toDouble() > 0)
            return task;
    return nullptr;
}

} // namespace

TEST(PlanFigures, AChangeToThePlanShowsInTheValuesAskedForAfterIt)
{
    const struct {
        const char* what;
        std::function<void(Project&)> change;
        const char* shownIn = "office-move.xml"; // a plan whose values the change must reach
    } changes[] = {
        {"a task's cost", [](Project& p) { firstLeaf(p)->set("Cost", Variant(12345.0)); }},
        {"a task's start",
         [](Project& p) {
             auto task = firstLeaf(p);
             task->set("Start", Variant(common::addDays(task->get("Start").date(), 14)));
         }},
        {"a task's percent complete", [](Project& p) { firstLeaf(p)->set("PercentComplete", Variant(60L)); }},
        {"a task's actual cost",
         [](Project& p) {
             auto task = firstLeaf(p);
             task->set("ActualStart", task->get("Start"));
             task->set("ActualCost", Variant(777.0));
         }},
        {"a task's baseline", [](Project& p) { firstLeaf(p)->set("BaselineCost", Variant(4321.0)); }},
        {"an assignment's work",
         [](Project& p) {
             for (long i = 1; i <= p.tasks()->count(); ++i)
                 if (auto task = p.tasks()->Item(i); task && task->assignments()->count() > 0) {
                     task->assignments()->Item(1)->set("Work", Variant(60.0 * 99));
                     return;
                 }
             FAIL() << "no task with an assignment";
         }},
        {"a task added",
         [](Project& p) {
             auto task = p.tasks()->Add("Added");
             task->set("Cost", Variant(999.0));
             task->set("Work", Variant(60.0 * 16));
         }},
        // Values are spread over the working days. The status date of earnedvalue-accruals.xml is a
        // Wednesday.
        {"two weekdays made days off",
         [](Project& p) {
             p.Calendar()->weekdayWorking(4, false);
             p.Calendar()->weekdayWorking(3, false);
         },
         "earnedvalue-accruals.xml"},
    };
    // The first reads its figures from its tasks; the second has records that the tasks' own
    // figures do not change, so a change there need not show.
    for (const char* name : {"office-move.xml", "earnedvalue-accruals.xml"}) {
        for (const auto& [what, change, shownIn] : changes) {
            SCOPED_TRACE(std::string(name) + ", " + what);
            // Changed after its values were read once ...
            auto plan = open(fixture(name));
            const auto before = planValues(*plan);
            change(*plan);
            const auto after = planValues(*plan);
            if (std::string(name) == shownIn) {
                EXPECT_NE(after, before) << "the change does not reach the values";
            }
            // ... as changed before any was read.
            auto fresh = open(fixture(name));
            change(*fresh);
            EXPECT_EQ(after, planValues(*fresh));
        }
    }
}
