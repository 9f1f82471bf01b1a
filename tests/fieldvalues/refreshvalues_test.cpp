/*
 * Checks the texts that taskfieldvalue gives for single fields of an in-memory task. The fixture
 * fills the task with raw values and sets the program's version; each test then changes a value, a
 * failure or the version and compares the text returned. GoogleTest builds a new fixture for each
 * test, so these changes do not reach the others. Fields that cannot be read are expected to give
 * empty text, with no message on the desktop.
 */
#include "common/dates.h"
#include "fieldvalues/refreshvalues.h"
#include "testprogram.h"

#include <gtest/gtest.h>

using common::makeDate;
using common::Variant;
using fieldvalues::taskfieldvalue;

namespace {

using fakeplan::TestProgram;

struct RefreshValueTest : ::testing::Test {
    TestProgram t;
    fakeplan::FakeTask task;

    RefreshValueTest()
    {
        // Writes into the map directly, past set(), so the names have to be in key form already.
        auto& v = task.properties.values;
        v["baselinecost"] = 1234.5;
        v["baseline1cost"] = 10;
        v["cost1"] = 99.5;
        v["costvariance"] = -25;
        v["physicalpercentcomplete"] = 30;
        v["outlinecode3"] = "A.1";
        v["status"] = 3;
        // Shown as " 49%": the refresh drops the fraction and does not round up to 50.
        v["percentcomplete"] = 49.9;
        v["constrainttype"] = 0;
        v["type"] = 0;
        v["fixedcostaccrual"] = 2;
        v["milestone"] = true;
        v["rollup"] = false;
        v["responsepending"] = true;
        v["hidebar"] = false;
        v["actualovertimecost"] = 12;
        // In minutes; 120 / 60 gives the expected "2 hrs".
        v["actualovertimework"] = 120;
        v["baselinefinish"] = Variant(makeDate(2025, 3, 20));
        v["cpi"] = 1.256;
        t.p().builder.msprojectversion = 12;
        t.p().wizard.majortypestring = "performance";
        t.p().wizard.minortypestring = "schedulevariance";
    }

    // Takes the name by value because taskfieldvalue rewrites its argument.
    Variant value(std::string name) { return taskfieldvalue(t.p(), name, task); }
};

TEST_F(RefreshValueTest, GivesTheRefreshsDisplayTexts)
{
    struct Case {
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"Baseline Cost", "$1,234.50"},
        {"Cost 1", "99.5"},
        {"Cost Variance", "-$25.00"},
        {"% Complete", " 49%"},
        {"Percent Complete", " 49%"},
        {"Constraint Type", "As Soon as Possible"},
        {"Type", "Fixed Units"},
        {"Status", "Future"},
        {"Fixed Cost Accrual", "end"},
        {"Milestone", "True"},
        {"Rollup", "no"},
        {"Response Pending", "Yes"},
        {"Hide Bar", "False"},
        {"Actual Overtime Cost", "$12.00"},
        {"Actual Overtime Work", "2 hrs"},
        {"Baseline Finish", "03/20/2025"}, // always the long date format
        {"CPI", "1.256"},
        {"Contact", "NA"},
        {"Notes", ""},
        {"Task ID", ""},
        {"SV Percent", ""}, // not held; no lone "%"
        {"Enterprise Text 1", ""},
        {"No Such Field", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(c.field), Variant(c.expected)) << c.field;
    EXPECT_TRUE(t.desktop.messages.empty());
}

TEST_F(RefreshValueTest, CodesOutsideTheirTablesGiveEmptyText)
{
    // Replaces the fixture's valid codes. The tables start at different numbers: 0 is a known
    // constraint type and task type, but not a known fixed cost accrual.
    task.properties.values["constrainttype"] = 8;
    task.properties.values["type"] = 3;
    task.properties.values["status"] = 5;
    task.properties.values["fixedcostaccrual"] = 0;
    for (const char* field : {"constrainttype", "type", "status", "fixedcostaccrual"})
        EXPECT_EQ(value(field), Variant("")) << field;
}

TEST_F(RefreshValueTest, PlansBeforeVersion10LackTheGuardedFields)
{
    // The fixture does hold values for fields such as baseline1cost and status, so their empty
    // text comes from the version and not from a missing value.
    t.p().builder.msprojectversion = 9;
    for (const char* field : {"baseline1cost", "physicalpercentcomplete", "outlinecode3", "status", "cpi",
                              "baseline4finish", "taskcalendar"})
        EXPECT_EQ(value(field), Variant("")) << field;
    EXPECT_EQ(value("baselinecost"), Variant("$1,234.50"));
    EXPECT_EQ(value("cost1"), Variant("99.5"));
}

TEST_F(RefreshValueTest, AFailedReadGivesEmptyTextWithoutAMessage)
{
    // The task still holds true for the milestone, but a listed failure is thrown first.
    task.properties.fails.emplace("milestone", common::AppError(1004, "no milestone", "Task"));
    EXPECT_EQ(value("milestone"), Variant(""));
    // Now the read fails as an unknown member, a different error from the 1004 above, with the
    // same result.
    task.properties.values.erase("cost1"); // a member the task lacks
    EXPECT_EQ(value("cost1"), Variant(""));
    EXPECT_TRUE(t.desktop.messages.empty());
}

TEST_F(RefreshValueTest, LeavesTheCallersFieldNameInKeyForm)
{
    std::string name = "Actual Overtime Cost";
    taskfieldvalue(t.p(), name, task);
    EXPECT_EQ(name, "actualovertimecost");
}

} // namespace
