/*
 * Checks what columnvalue answers when a chart line stands for an assignment, and how getwbsstring
 * finds the task behind a WBS text. One fixture gives a task two assignments and turns assignment
 * mode on, so the answer depends on the current resource held in the program's fields. The other
 * fills the plan's task list with two tasks that a lookup can tell apart. Tests that need another
 * resource, version or plan task set that shared state before they ask, because the calls read it
 * at the time of the question.
 */
#include "common/dates.h"
#include "fieldvalues/assignmentvalues.h"
#include "fieldvalues/columnvalue.h"
#include "testprogram.h"

#include <gtest/gtest.h>

using common::makeDate;
using common::Variant;
using fieldvalues::columnvalue;
using fieldvalues::getwbsstring;

namespace {

using fakeplan::TestProgram;

struct AssignmentValueTest : ::testing::Test {
    TestProgram t;
    fakeplan::FakeTask task;
    std::shared_ptr<fakeplan::FakeAssignment> first;
    std::shared_ptr<fakeplan::FakeAssignment> second;

    AssignmentValueTest()
    {
        auto& tv = task.properties.values;
        tv["duration"] = 960;
        tv["text1"] = "Task text";
        tv["name"] = "Pack the archive";
        tv["percentcomplete"] = 10;
        first = task.addAssignment(1);
        second = task.addAssignment(2);
        for (auto* a : {first.get(), second.get()}) {
            auto& v = a->properties.values;
            double id = v["resourceid"].toDouble();
            v["taskname"] = "Pack the archive";
            v["resourcename"] = id == 1 ? "Ann" : "Bob";
            v["taskid"] = 4;
            // The task's 10 percent and resource 1's 25.5 would give other texts than the expected
            // " 75%", so the answer shows which object was read.
            v["percentworkcomplete"] = id == 1 ? 25.5 : 75.2;
            v["work"] = id == 1 ? 480 : 960;
            v["duration1"] = 480;
            v["baseline1start"] = Variant(makeDate(2025, 3, 3));
            v["finish"] = Variant(makeDate(2025, 3, 14));
            v["baselinefinish"] = "NA";
            v["svpercent"] = 12.5;
            v["notes"] = "assignment note";
        }
        // From here on the program answers for the assignment of resource 2, which is Bob's; a
        // test that wants another one changes these fields before its first ask.
        t.p().fields.assignmentmode = true;
        t.p().fields.currentresourceid = 2;
        t.plan().workUnits = "5";
    }

    // Takes the name by value because columnvalue rewrites the name it is given into its key form;
    // the copy lets a test pass a literal.
    Variant value(std::string name) { return columnvalue(t.p(), task, name); }
};

TEST_F(AssignmentValueTest, AnswersFromTheCurrentResourcesAssignment)
{
    struct Case {
        const char* field;
        Variant expected;
    };
    // Bob's 960 minutes of work at 60 an hour give 16 hrs, while the task's duration of 960 at 480
    // a day gives 2 days. His 75.2 percent loses its fraction and gains a leading blank where a
    // minus would stand.
    const Case cases[] = {
        {"Resource Names", "Bob"},
        {"Name", "Pack the archive"},
        {"ID", 4},
        {"% Complete", " 75%"},
        {"Percent Complete", " 75%"},
        {"Work", "16 hrs"},
        {"Duration", "2 days"},  // from the task
        {"Duration 1", "1 day"}, // from the assignment
        {"Text 1", "Task text"}, // from the task
        {"Baseline 1 Start", "03/03/2025"},
        {"SV%", 12.5},         // as read, no sign added here
        {"CV%", "NA"},         // only a task has it
        {"Total Slack", "NA"}, // not held
        {"Enterprise Text 3", "NA"},
        {"1001", 0}, // the baseline finish is "NA"
        {"Notes", "assignment note"},
        {"none", ""},
        {"Assignment Delay", " "},
        {"SMART COLUMN", Variant()}, // already normalised when it arrives here
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(c.field), c.expected) << c.field;
    EXPECT_TRUE(t.desktop.messages.empty());
    EXPECT_EQ(t.p().startup.statustext, "finish");
}

TEST_F(AssignmentValueTest, NoAssignmentOfTheResourceGivesNA)
{
    // Neither assignment belongs to resource 7, so the fields that need one have nothing to read.
    t.p().fields.currentresourceid = 7;
    EXPECT_EQ(value("Resource Names"), Variant("NA"));
    EXPECT_EQ(value("Work"), Variant("NA"));
    EXPECT_EQ(value("Smart Column"), Variant());
    // The fixed texts read nothing and stand as on any other line.
    EXPECT_EQ(value("none"), Variant(""));
    EXPECT_EQ(value("Assignment"), Variant(""));
    EXPECT_EQ(value("Assignment Delay"), Variant(" "));
}

TEST_F(AssignmentValueTest, AFailedReadGivesNAForThatCellOnly)
{
    // The failure is planted on the assignment that the current resource selects. It must show no
    // message and must leave assignment mode on, or the next cell would give the task's 10 percent
    // in place of 75.
    second->properties.fails.emplace("work", common::AppError(1004, "no work", "Assignment"));
    EXPECT_EQ(value("Work"), Variant("NA"));
    EXPECT_TRUE(t.p().fields.assignmentmode);
    EXPECT_TRUE(t.desktop.messages.empty());
    // The next cell of the line still comes from the assignment, not from the task.
    EXPECT_EQ(value("Percent Complete"), Variant(" 75%"));
}

TEST_F(AssignmentValueTest, WbsOfTheAssignmentsTask)
{
    auto planTask = std::make_shared<fakeplan::FakeTask>();
    planTask->properties.values["uniqueid"] = 40;
    planTask->properties.values["wbs"] = "1.2";
    // A task's ID is its place in this list counted from 1, so the three blank rows put the task
    // at ID 4.
    t.plan().taskList->items = {nullptr, nullptr, nullptr, planTask};
    t.p().builder.msprojectversion = 12;
    t.p().fields.assignmenttaskuniqueid = 40;
    t.p().fields.assignmenttaskid = 4;
    EXPECT_EQ(value("WBS"), Variant("1.2"));
}

TEST_F(AssignmentValueTest, AnAssignmentLineAnswersFromItsOwnAssignment)
{
    auto planTask = std::make_shared<fakeplan::FakeTask>();
    planTask->properties.values["uniqueid"] = 40;
    planTask->properties.values["duration"] = 1440;
    t.plan().taskList->items = {planTask};
    // This ties the assignment to the plan's task of 1440 minutes, which is 3 days of 480; the
    // fixture's own task would give 2 days. Resource 2 is still current, yet the answer is Ann,
    // because the assignment passed in decides.
    first->properties.values["taskuniqueid"] = 40;
    std::string name = "Resource Names";
    EXPECT_EQ(columnvalue(t.p(), *first, name), Variant("Ann"));
    name = "Duration";
    EXPECT_EQ(columnvalue(t.p(), *first, name), Variant("3 days"));
}

struct WbsTest : ::testing::Test {
    TestProgram t;
    std::shared_ptr<fakeplan::FakeTask> byId = std::make_shared<fakeplan::FakeTask>();
    std::shared_ptr<fakeplan::FakeTask> byUid = std::make_shared<fakeplan::FakeTask>();
    WbsTest()
    {
        // Each task's WBS text names the lookup that finds it: ID 1 is the first place in the
        // list, and unique ID 9 belongs to the second.
        byId->properties.values = {{"uniqueid", 1}, {"wbs", "by id"}};
        byUid->properties.values = {{"uniqueid", 9}, {"wbs", "by unique id"}};
        t.plan().taskList->items = {byId, byUid};
    }
};

TEST_F(WbsTest, LooksUpByUniqueIdFromVersion10)
{
    struct Case {
        short version;
        std::int32_t uid;
        std::int32_t id;
        const char* expected;
    };
    // Version 10 is the first to use the unique ID, so 10 and 12 find the second task while 9
    // takes the first.
    const Case cases[] = {
        {12, 9, 1, "by unique id"}, {10, 9, 1, "by unique id"},
        {9, 9, 1, "by id"},   // older plans by ID, although a unique ID is given
        {12, -1, 1, "by id"}, // no unique ID
        {12, 77, 1, "by id"}, // an unknown unique ID falls back to the ID
    };
    for (const auto& c : cases) {
        t.p().builder.msprojectversion = c.version;
        EXPECT_EQ(getwbsstring(t.p(), c.uid, c.id), Variant(c.expected)) << c.version << " " << c.uid;
    }
}

TEST_F(WbsTest, ASecondFailureReachesTheCaller)
{
    // Unique ID 77 is unknown, and ID 5 lies beyond the two rows, so the fallback fails as well
    // and its error is not turned into "NA" here.
    t.p().builder.msprojectversion = 12;
    EXPECT_THROW(getwbsstring(t.p(), 77, 5), common::AppError);
}

} // namespace
