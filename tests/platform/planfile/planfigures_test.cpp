// The figures a plan reads once for its time-phased values: the one walk over a task's elements
// finds what the walk by name finds, the working days answer as the calendar does, and a change to
// the plan shows in the values asked for after it.
#include "planfiles.h"
#include "platform/planfile/calendar.h"
#include "platform/planfile/elementindex.h"
#include "platform/planfile/factory.h"
#include "platform/planfile/fieldtable.h"
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/plandocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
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
    }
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
    };
    // The first reads its figures from its tasks; the second has records that the tasks' own
    // figures do not change, so a change there need not show.
    for (const char* name : {"office-move.xml", "earnedvalue-accruals.xml"}) {
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(std::string(name) + ", " + what);
            // Changed after its values were read once ...
            auto plan = open(fixture(name));
            const auto before = graphValues(*plan);
            change(*plan);
            const auto after = graphValues(*plan);
            if (std::string(name) == "office-move.xml") {
                EXPECT_NE(after, before) << "the change does not reach the graph values";
            }
            // ... as changed before any was read.
            auto fresh = open(fixture(name));
            change(*fresh);
            EXPECT_EQ(after, graphValues(*fresh));
        }
    }
}
