// Real plans saved by Microsoft Project and other planners, read from the shared sample folder.
#include "planfiles.h"
#include "platform/planfile/factory.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform::planfile;
using common::Variant;
using planfiletest::sharedPlan;

namespace {

// Checks for the folder, not for any file in it, so a folder that lacks one of the named plans
// still lets the tests run.
bool samplesPresent()
{
    return std::filesystem::is_directory(PRW_SHARED_PLANS);
}

// The caller owns the factory and declares it first, so it outlives the plan opened through it.
std::shared_ptr<platform::Project> openShared(PlanFileFactory& factory, const std::string& name)
{
    return factory.bindDocument(sharedPlan(name));
}

// Gives a value one text form, so that a table can hold its expected values as strings. Dates get
// a fixed pattern down to the minute, as in "2014-01-01 09:00"; other values use their own text,
// such as "True" or "3526.25".
std::string shown(const Variant& value)
{
    if (value.isDate()) return common::formatDate(value.date(), "yyyy-mm-dd hh:nn");
    return value.toText();
}

} // namespace

TEST(SharedPlans, EveryPlanOpensWithItsRows)
{
    // GTEST_SKIP returns from the function it stands in, so the check is repeated in each test
    // body; inside a helper it would leave only the helper and the test would go on.
    if (!samplesPresent()) GTEST_SKIP() << "no shared sample plans";
    struct Case {
        const char* file;
        long tasks;
        // Rows that iterate as null; they count in `tasks` too. The last plan has 120 rows, 3 of
        // them blank, which leaves 117 real tasks.
        long blankRows;
        long resources;
        long assignments; // over all task rows
    };
    const Case cases[] = {
        {"assignment-assignments-2019.xml", 3, 0, 3, 3},
        {"calendar-calendars-2019.xml", 0, 0, 2, 0},
        {"legacy-sample.xml", 19, 0, 2, 17},
        {"link-types.xml", 32, 0, 0, 32},
        {"mspdirelations.xml", 5, 0, 0, 5},
        {"mspditimephased.xml", 40, 0, 41, 40},
        {"task-baselines-2019.xml", 110, 0, 0, 110},
        {"task-links-2019.xml", 16, 0, 0, 16},
        {"workplan-01145024.xml", 120, 3, 2, 86},
    };
    for (const Case& c : cases) {
        // A new factory for each plan keeps a case from depending on what an earlier one opened.
        PlanFileFactory factory;
        auto plan = openShared(factory, c.file);
        auto tasks = plan->tasks();
        EXPECT_EQ(tasks->count(), c.tasks) << c.file;
        long blank = 0, assignments = 0;
        for (auto task : tasks) {
            // A blank row has no assignments to ask for, so it has to be counted and passed over
            // before the pointer is used.
            if (!task) {
                ++blank;
                continue;
            }
            assignments += task->assignments()->count();
        }
        EXPECT_EQ(blank, c.blankRows) << c.file;
        EXPECT_EQ(assignments, c.assignments) << c.file;
        EXPECT_EQ(plan->resources()->count(), c.resources) << c.file;
    }
}

TEST(SharedPlans, FieldValuesPerFamily)
{
    if (!samplesPresent()) GTEST_SKIP() << "no shared sample plans";
    struct Case {
        const char* file;
        // Row number handed to Item, which counts from 1.
        long id;
        // Names are accepted with or without spaces: the table has both "Baseline2 Cost" and
        // "Baseline5Work".
        const char* field;
        const char* value;
    };
    // In many of these plans row N holds N in its Nth numbered field, so a read that is off by a
    // row or a field shows up: row 20 has Number20 = 20, and Flag20 is True there but False on row
    // 1. Durations are in minutes: Duration10 on row 10 is 10 days of 480, or 4800.
    const Case cases[] = {
        {"task-costs-2019.xml", 1, "Cost1", "1"},
        {"task-costs-2019.xml", 10, "Cost10", "10"},
        {"task-baselines-2019.xml", 1, "Baseline Cost", "1"},
        {"task-baselines-2019.xml", 3, "Baseline2 Cost", "3"},
        {"task-baselines-2019.xml", 50, "Baseline5Work", "3360"},
        {"task-durations-2019.xml", 1, "Duration1", "480"},
        {"task-durations-2019.xml", 10, "Duration10", "4800"},
        {"task-durations-2019.xml", 18, "Duration1", "1440"}, // an elapsed day
        {"task-dates-2019.xml", 1, "Date1", "2014-01-01 09:00"},
        {"task-finishes-2019.xml", 1, "Finish1", "2014-01-01 09:00"},
        {"task-flags-2019.xml", 1, "Flag1", "True"},
        {"task-flags-2019.xml", 20, "Flag20", "True"},
        {"task-flags-2019.xml", 1, "Flag20", "False"},
        {"task-numbers-2019.xml", 20, "Number20", "20"},
        {"task-text-2019.xml", 1, "Text1", "1"},
        {"task-text-2019.xml", 30, "Text30", "30"},
        {"legacy-sample.xml", 1, "Cost", "3526.25"},
        {"legacy-sample.xml", 1, "Work", "30000"},
        {"workplan-01145024.xml", 2, "Name", "Initiation Phase"},
        {"workplan-01145024.xml", 2, "OutlineLevel", "2"},
        {"workplan-01145024.xml", 2, "Summary", "True"},
        {"workplan-01145024.xml", 5, "Predecessors", "4"},
        {"workplan-01145024.xml", 5, "UniqueIDPredecessors", "197"},
    };
    for (const Case& c : cases) {
        PlanFileFactory factory;
        // The plan and task list pointers are temporaries that end with this statement, while the
        // task is read afterwards; the factory stays in scope until the end of the case.
        auto task = openShared(factory, c.file)->tasks()->Item(c.id);
        // ASSERT rather than EXPECT, because the next line dereferences the task. A missing row
        // ends the whole test, and the cases after it don't run.
        ASSERT_NE(task, nullptr) << c.file << " " << c.id;
        EXPECT_EQ(shown(task->get(c.field)), c.value) << c.file << " task " << c.id << " " << c.field;
    }
}

TEST(SharedPlans, LinksWithTypesAndLags)
{
    if (!samplesPresent()) GTEST_SKIP() << "no shared sample plans";
    PlanFileFactory factory;
    auto tasks = openShared(factory, "task-links-2019.xml")->tasks();
    // A plain finish-to-start link is the bare row number, as in "1". A lag brings the type with
    // it, "3FS+1 day", and the unit is singular or plural by its amount.
    const std::pair<long, const char*> predecessors[] = {
        {2, "1"},          {4, "3FS+1 day"},    {6, "5FS+2 days"},   {8, "7FS+1 wk"},
        {10, "9FS+2 wks"}, {12, "11SF+2 days"}, {14, "13SS+2 days"}, {16, "15FF+2 days"},
    };
    for (const auto& [id, text] : predecessors)
        EXPECT_EQ(tasks->Item(id)->get("Predecessors").toText(), text) << id;
    // The same link seen from its other end: row 4 lists "3FS+1 day" as predecessor, so row 3
    // lists row 4 with the same type and lag.
    EXPECT_EQ(tasks->Item(3)->get("Successors").toText(), "4FS+1 day");
    EXPECT_EQ(tasks->Item(3)->SuccessorTasks()->count(), 1);

    PlanFileFactory other;
    auto relations = openShared(other, "mspdirelations.xml")->tasks();
    EXPECT_EQ(relations->Item(3)->get("Predecessors").toText(), "2SS+1 day");
    // Any type but finish-to-start is written even without a lag.
    EXPECT_EQ(relations->Item(4)->get("Predecessors").toText(), "3FF");
    EXPECT_EQ(relations->Item(5)->get("Predecessors").toText(), "4SF");
}

TEST(SharedPlans, CalendarsAndAssignments)
{
    if (!samplesPresent()) GTEST_SKIP() << "no shared sample plans";
    PlanFileFactory factory;
    auto plan = openShared(factory, "legacy-sample.xml");
    auto calendar = plan->Calendar();
    EXPECT_EQ(calendar->Name(), "Standard");
    // Microsoft Project numbers weekdays from Sunday as 1, which makes 7 a Saturday and 2 a
    // Monday.
    EXPECT_FALSE(calendar->weekdays()(7).working());
    EXPECT_TRUE(calendar->weekdays()(2).working());
    // One assignment on either row is enough, but both rows must exist, since neither pointer is
    // checked.
    EXPECT_EQ(
        plan->tasks()->Item(1)->assignments()->count() + plan->tasks()->Item(2)->assignments()->count() > 0,
        true);

    PlanFileFactory other;
    auto work = openShared(other, "workplan-01145024.xml");
    // Blank rows keep their place in the numbering, so asking for one gives null and not the next
    // task.
    auto blank = work->tasks()->Item(21);
    EXPECT_EQ(blank, nullptr);
    // An assignment without a resource still belongs to its task.
    bool unassigned = false;
    // One assignment whose resourceID reads as 0 is enough; blank rows are null here too.
    for (auto task : work->tasks())
        if (task)
            for (auto assignment : task->assignments())
                unassigned = unassigned || assignment->get("resourceID").toDouble() == 0;
    EXPECT_TRUE(unassigned);
}

TEST(SharedPlans, EveryTaskFieldReadsFromEveryPlan)
{
    if (!samplesPresent()) GTEST_SKIP() << "no shared sample plans";
    // Only reading is tested, not the values, so a field that is empty in some plan still passes.
    const char* fields[] = {"Start",        "Finish",
                            "Duration",     "Work",
                            "Cost",         "BaselineFinish",
                            "Status",       "CPI",
                            "WBS",          "ResourceNames",
                            "Successors",   "Predecessors",
                            "Text5",        "Number3",
                            "Flag19",       "OutlineCode2",
                            "TaskCalendar", "FixedCostAccrual",
                            "SV%",          "TotalSlack",
                            "Notes",        "UniqueIDSuccessors"};
    // Takes every .xml file directly in the folder, without its subfolders, so a plan added there
    // is covered with no change here. The messages name the file because the order of iteration is
    // unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(PRW_SHARED_PLANS)) {
        if (entry.path().extension() != ".xml") continue;
        PlanFileFactory factory;
        auto plan = factory.bindDocument(entry.path().string());
        for (auto task : plan->tasks()) {
            if (!task) continue;
            for (const char* field : fields)
                EXPECT_NO_THROW(task->get(field)) << entry.path().filename() << " " << field;
        }
    }
}

// link-types.xml was saved with a start date a week after its first tasks; the plan's start is
// its first task's, so that a chart of it shows every task.
TEST(SharedPlans, StartHoldsTheTasksBeforeTheSavedStart)
{
    if (!samplesPresent()) GTEST_SKIP() << "no shared sample plans";
    PlanFileFactory factory;
    auto plan = openShared(factory, "link-types.xml");
    // A week after the first tasks would be about 2014-08-18, so a start taken straight from the
    // file fails here.
    EXPECT_EQ(shown(plan->start()), "2014-08-11 08:00");
    EXPECT_EQ(shown(plan->Finish()), "2014-08-25 17:00");
}
