/*
 * Checks how columnvalue turns a task's raw field into what a chart cell shows, and how
 * computedays3 writes minutes in the plan's units. A test sets the fake task's values, or plants a
 * failure for one field, then asks by column name and looks at the answer, the messages on the
 * desktop and the reads the task recorded. Settings such as the date format, the separators and
 * the chart type are taken from the program at each ask, so a test can change them between two
 * calls. After an ordinary answer or a reported read error, the status text is expected to be back
 * at "finish".
 */
#include "common/dates.h"
#include "common/text.h"
#include "fieldvalues/columnvalue.h"
#include "testprogram.h"

#include <gtest/gtest.h>

#include <limits>

using common::makeDate;
using common::Variant;
using fieldvalues::columnvalue;
using fieldvalues::computedays3;

namespace {

using fakeplan::TestProgram;

struct ColumnValueTest : ::testing::Test {
    TestProgram t;
    fakeplan::FakeTask task;

    ColumnValueTest()
    {
        // Values are stored under key names: lower case, no blanks, and "percent" for the % sign,
        // so "CV%" reads cvpercent. A field that columnvalue reads but that has no entry here ends
        // the program, so a new case for such a field needs its value added first.
        auto& v = task.properties.values;
        v["baseline1cost"] = 1234.5;
        v["text5"] = "Second floor";
        v["start"] = Variant(makeDate(2025, 3, 14, 8));
        v["finish"] = Variant(makeDate(2025, 3, 14, 17));
        v["baselinefinish"] = Variant(makeDate(2025, 3, 20, 17));
        v["baseline2finish"] = "NA";
        v["actualfinish"] = "NA";
        v["duration"] = 960;
        v["work"] = 0;
        v["durationvariance"] = -480.0;
        v["remainingwork"] = 300.4;
        v["percentcomplete"] = 49.9;
        v["percentworkcomplete"] = 50;
        v["cvpercent"] = -5.5;
        v["physicalpercentcomplete"] = 0;
        v["cpi"] = 1.256;
        v["spi"] = 0.9;
        v["constrainttype"] = 4;
        v["type"] = 1;
        v["status"] = 3;
        v["fixedcostaccrual"] = 2;
        v["enterpriseprojectdate3"] = Variant(makeDate(2025, 5, 2));
        v["enterpriseprojectduration2"] = 2400;
        v["enterprisedate11"] = Variant(makeDate(2025, 5, 9));
        v["duration3estimated"] = true;
        v["uniqueid"] = 17;
        v["notes"] = "Keys from facilities";
    }

    // Passes a copy, since columnvalue changes the caller's text; the tests about that change call
    // it directly.
    Variant value(std::string name) { return columnvalue(t.p(), task, name); }
};

TEST_F(ColumnValueTest, ConvertsEachKindOfField)
{
    struct Case {
        const char* field;
        Variant expected;
    };
    // Percentages are rounded down, not to the nearest: 49.9 gives 49 and -5.5 gives -6. A number
    // not below zero keeps a blank where the minus would stand. "1001" counts the days from the
    // finish to the baseline finish, here 14 to 20 March, so 6. The spelling of smartcolumn
    // matters in this mode: in lower case it gives an empty Variant, as "SmartColumn" it gives
    // "NA".
    const Case cases[] = {
        {"Baseline 1 Cost", 1234.5},
        {"TEXT 5", "Second floor"},
        {"uniqueid", 17},
        {"Start", "03/14/2025"},
        {"Actual Finish", "NA"}, // an unset date stays Microsoft Project's "NA"
        {"Baseline Finish", "03/20/2025"},
        {"Duration", "2 days"},
        {"Work", "0 days"}, // zero work is written in days, whatever the units
        {"Duration Variance", "-1 day"},
        {"Remaining Work", "5 hrs"},
        {"Percent Complete", " 49"},
        {"% Complete", " 49%"},
        {"Percent Work Complete", " 50%"},
        {"CV%", "-6%"},
        {"Physical % Complete", " 0%"},
        {"CPI", "1.26"},
        {"SPI", "0.90"}, // the indices read as ratios, to two decimals
        {"Constraint Type", "Start no Earlier Than"},
        {"Type", "Fixed Duration"},
        {"Status", "Future Task"},
        {"Fixed Cost Accrual", "End"},
        {"Assignment", ""},
        {"Assignment Delay", " "},
        {"Assignment Units", " "},
        {"1001", 6L},
        {"Enterprise Project Date 3", "05/02/2025"},
        {"Enterprise Project Duration 2", "5 days"},
        {"Enterprise Date 11", "05/09/2025"},
        {"Duration 3 Estimated", true},
        {"None", ""},
        {" n O n e ", ""},
        {"smartcolumn", Variant()},
        {"SmartColumn", "NA"},
        {"No Such Field", "NA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value(c.field), c.expected) << c.field;
    }
    EXPECT_TRUE(t.desktop.messages.empty());
    EXPECT_EQ(t.p().startup.statustext, "finish");
}

TEST_F(ColumnValueTest, LeavesTheCallersFieldNameInKeyForm)
{
    std::string name = "Baseline 1 Cost";
    columnvalue(t.p(), task, name);
    // A caller that still needs the name as the user wrote it has to keep its own copy.
    EXPECT_EQ(name, "baseline1cost");
    std::string other = "baseline1cost";
    EXPECT_EQ(columnvalue(t.p(), task, other), columnvalue(t.p(), task, name));
}

TEST_F(ColumnValueTest, CodesOutsideTheirTablesGiveNA)
{
    auto& v = task.properties.values;
    // These codes lie just outside their tables or further off. Constraint types start at 0 and
    // accrual codes at 1, so 0 is a valid code for the first and not for the second.
    const std::pair<const char*, int> cases[] = {
        {"constrainttype", 8}, {"constrainttype", -1}, {"type", 3}, {"status", 5}, {"fixedcostaccrual", 0}};
    for (auto [field, code] : cases) {
        v[field] = code;
        EXPECT_EQ(value(field), Variant("NA")) << field << " " << code;
    }
    v["constrainttype"] = 0;
    EXPECT_EQ(value("constrainttype"), Variant("As Soon As Possible"));
    v["fixedcostaccrual"] = 3;
    EXPECT_EQ(value("fixedcostaccrual"), Variant("Prorated"));
}

TEST_F(ColumnValueTest, ScheduleVarianceChartShowsBaselineFinishesInShortDates)
{
    // Both type strings are needed for the short form: with "costvariance" the same field goes
    // back to the full date. The short date has neither year nor leading zeros, an unset baseline
    // stays "NA", and the plain finish keeps its full date.
    t.p().wizard.majortypestring = "performance";
    t.p().wizard.minortypestring = "schedulevariance";
    EXPECT_EQ(value("baselinefinish"), Variant("3/20"));
    EXPECT_EQ(value("baseline2finish"), Variant("NA"));
    EXPECT_EQ(value("finish"), Variant("03/14/2025"));
    t.p().wizard.minortypestring = "costvariance";
    EXPECT_EQ(value("baselinefinish"), Variant("03/20/2025"));
}

TEST_F(ColumnValueTest, DatesFollowTheChartsDateFormat)
{
    // Day 14 cannot be read as a month, so a swap of day and month would show in the text.
    t.p().builder.dateformat = "dd/mm/yyyy";
    EXPECT_EQ(value("start"), Variant("14/03/2025"));
    t.p().builder.dateformat = "yyyy/mm/dd";
    EXPECT_EQ(value("start"), Variant("2025/03/14"));
}

TEST_F(ColumnValueTest, DaysToBaselineFinishAreZeroWithoutABaseline)
{
    task.properties.values["baselinefinish"] = "NA";
    EXPECT_EQ(value("1001"), Variant(0));
    // The baseline lies 4 days and 9 hours before the finish of 14 March, 17:00. The answer is -4,
    // so the part of a day does not push it to -5.
    task.properties.values["baselinefinish"] = Variant(makeDate(2025, 3, 10, 8));
    EXPECT_EQ(value("1001"), Variant(-4L));
}

TEST_F(ColumnValueTest, TwoDecimalsFollowTheProgramsRegionalSetting)
{
    task.properties.values["cpi"] = 1234.5;
    EXPECT_EQ(value("cpi"), Variant("1,234.50"));
    // Swapping the two separators shows that they come from the program's own setting: 1234.5
    // turns from "1,234.50" into "1.234,50".
    t.p().fields.regional.decimalSeparator = ",";
    t.p().fields.regional.groupSeparator = ".";
    EXPECT_EQ(value("cpi"), Variant("1.234,50"));
}

TEST_F(ColumnValueTest, OneFailedNotesReadSwitchesNotesOffForTheBuild)
{
    EXPECT_EQ(value("notes"), Variant("Keys from facilities"));
    // Unlike other failed reads, this one shows no message; it clears notesavailable instead.
    task.properties.fails.emplace("notes", common::AppError(1004, "notes unavailable", "notes"));
    EXPECT_EQ(value("notes"), Variant("NA"));
    EXPECT_FALSE(t.p().fields.notesavailable);
    // The field could be read again now, so the "NA" that follows comes from the flag alone.
    // Clearing the record of reads lets the last check see just that ask.
    task.properties.fails.clear();
    task.properties.reads.clear();
    EXPECT_EQ(value("notes"), Variant("NA"));
    EXPECT_TRUE(task.properties.reads.empty()); // nothing is read any more
    EXPECT_TRUE(t.desktop.messages.empty());
}

TEST_F(ColumnValueTest, AFailedReadShowsTheErrorMessageNamingTheRow)
{
    task.properties.fails.emplace("text5", common::AppError(1004, "The field is not available", "Task"));
    EXPECT_EQ(value("Text 5"), Variant("NA"));
    ASSERT_EQ(t.desktop.messages.size(), 1u);
    EXPECT_NE(t.desktop.messages[0].text.find("Desc: The field is not available"), std::string::npos);
    // Of the two blanks before 12, the first follows the colon and the second is the place of the
    // sign.
    EXPECT_NE(t.desktop.messages[0].text.find("currentrow:  12"), std::string::npos);
    EXPECT_EQ(t.p().startup.statustext, "finish");
}

// While a task's line is drawn, a field it read once is answered again without a second read, in
// the same key form; a read that showed an error is read, and shown, each time; another task and
// the time after the line read afresh; a cell keeps nothing for the asks after it.
TEST_F(ColumnValueTest, ALineReadsEachFieldOfItsTaskOnceUnlessTheReadFailed)
{
    auto& line = t.p().fields.line;
    // Answers are kept for the task named here; without it, every ask reads the task again.
    line.task = &task;
    std::string name = "Text 5";
    EXPECT_EQ(columnvalue(t.p(), task, name), Variant("Second floor"));
    // The first ask has read the field and the line now keeps it, so after this an empty record
    // means that the answer came from the line.
    task.properties.reads.clear();
    name = "Text 5";
    EXPECT_EQ(columnvalue(t.p(), task, name), Variant("Second floor"));
    EXPECT_EQ(name, "text5");
    EXPECT_TRUE(task.properties.reads.empty());
    EXPECT_EQ(t.p().startup.statustext, "finish");
    // A cell takes what the line read, but what a cell reads is not kept.
    EXPECT_EQ(fieldvalues::cellvalue(t.p(), task, "Text 5"), Variant("Second floor"));
    EXPECT_TRUE(task.properties.reads.empty());
    EXPECT_EQ(fieldvalues::cellvalue(t.p(), task, "cpi"), Variant("1.26"));
    EXPECT_EQ(task.properties.reads.size(), 1u);
    // The cell's read of cpi was not kept, so this ask reads a second time and the count goes from
    // 1 to 2.
    EXPECT_EQ(value("cpi"), Variant("1.26"));
    EXPECT_EQ(task.properties.reads.size(), 2u);

    // This field has not been asked for on this line yet, so no kept value can hide the failure.
    // Each ask then adds its own message, 1 and then 2.
    task.properties.fails.emplace("baseline1cost",
                                  common::AppError(1004, "The field is not available", "Task"));
    for (int ask = 1; ask <= 2; ++ask) {
        EXPECT_EQ(value("Baseline 1 Cost"), Variant("NA"));
        EXPECT_EQ(t.desktop.messages.size(), static_cast<std::size_t>(ask));
    }

    // The line still belongs to the first task, whose kept text for the same key must not answer
    // for this one.
    fakeplan::FakeTask other;
    other.properties.values["text5"] = "Roof";
    name = "Text 5";
    EXPECT_EQ(columnvalue(t.p(), other, name), Variant("Roof"));

    // Once the line is over, the changed value must come through in place of the kept "Second
    // floor".
    line.task = nullptr;
    task.properties.values["text5"] = "Third floor";
    EXPECT_EQ(value("Text 5"), Variant("Third floor"));
}

TEST_F(ColumnValueTest, TheErrorMessageNamesEveryRowAsTheNumberTextWritesIt)
{
    // Blank before a row not below zero, a minus otherwise, and an exponent from 10^15 on; the
    // message's two blanks after the status end the row, so a longer number cannot pass for it.
    const long rows[] = {0,
                         1,
                         9,
                         10,
                         -1,
                         -10,
                         123456,
                         999'999'999'999'999,
                         -999'999'999'999'999,
                         1'000'000'000'000'000,
                         -1'000'000'000'000'000,
                         std::numeric_limits<long>::max(),
                         std::numeric_limits<long>::min()};
    task.properties.fails.emplace("text5", common::AppError(1004, "The field is not available", "Task"));
    for (const long row : rows) {
        // Starts each row with no messages, so that the single one found below belongs to this
        // row.
        t.desktop.messages.clear();
        t.p().builder.currentrow = row;
        EXPECT_EQ(value("Text 5"), Variant("NA"));
        ASSERT_EQ(t.desktop.messages.size(), 1u);
        // The expected text is built with the same number writer: row 0 gives "currentrow:  0"
        // with two blanks, row -1 gives "currentrow: -1" with one.
        const std::string named = " currentrow: " + common::str(static_cast<double>(row)) + "  ";
        EXPECT_NE(t.desktop.messages[0].text.find(named), std::string::npos)
            << row << ": " << t.desktop.messages[0].text;
        EXPECT_EQ(t.p().startup.statustext, "finish");
    }
}

TEST_F(ColumnValueTest, AMemberThePlanLacksEndsTheProgram)
{
    // A missing member is not the same as a failed read: after its message the program ends with
    // ProgramEnd, where a failed read would give "NA" and go on.
    task.properties.values.erase("text5");
    EXPECT_THROW(value("text5"), common::ProgramEnd);
    ASSERT_EQ(t.desktop.messages.size(), 1u);
    EXPECT_NE(t.desktop.messages[0].text.find("Possible registration error."), std::string::npos);
}

TEST_F(ColumnValueTest, ABlankPlanRowTakesTheFailurePath)
{
    std::string name = "Text 5";
    // A blank row of the plan is a null task. The name is still turned into its key form before
    // the failure is met, and one message is shown.
    std::shared_ptr<platform::Task> blank;
    EXPECT_EQ(columnvalue(t.p(), blank, name), Variant("NA"));
    EXPECT_EQ(name, "text5");
    EXPECT_EQ(t.desktop.messages.size(), 1u);
}

TEST_F(ColumnValueTest, AssignmentModeAnswersEveryNameFromTheAssignment)
{
    // The mode is checked before the name is matched to a task field, so the task's own "Second
    // floor" is not used.
    t.p().fields.assignmentmode = true;
    // The task has no assignments: every field is "NA", even "none", which the task chain would
    // have answered with the empty text.
    EXPECT_EQ(value("none"), Variant("NA"));
    EXPECT_EQ(value("Text 5"), Variant("NA"));
    EXPECT_EQ(value("Smart Column"), Variant());
}

// Kind 1 writes in the plan's duration units and kind 2 in its work units, which the plan holds as
// text. Form 1 asks for a text with the unit, form 2 for the bare number.
struct Days3Case {
    std::int32_t minutes;
    std::int16_t kind;
    std::int16_t form;
    long durationUnits;
    const char* workUnits;
    Variant expected;
};

TEST(Computedays3, WritesMinutesInThePlansUnits)
{
    // The cases show the unit codes at work: 3 is minutes, 5 hours, 7 days, 9 weeks and 11 months.
    // A day has 480 minutes, a week 2400 and a month 9600, so 19200 is 2 mons. Zero is settled
    // before any unit is chosen and comes back as text in both forms. A minus is put in front of
    // the finished text, which is why it stands alone when there is no unit.
    const Days3Case cases[] = {
        {0, 1, 1, 5, "5", "0 days"},
        {0, 2, 1, 3, "3", "0 days"},
        {0, 1, 2, 7, "5", "0"},
        {960, 1, 1, 7, "5", "2 days"},
        {960, 2, 1, 7, "5", "16 hrs"},
        {90, 1, 1, 3, "5", "90 mins"},
        {4800, 1, 1, 9, "5", "2 wks"},
        {19200, 2, 1, 7, "11", "2 mons"},
        {-1200, 1, 1, 7, "5", "-2.5 days"},
        {-1200, 1, 2, 7, "5", -2.5},
        {1200, 1, 2, 7, "5", 2.5},
        // No unit to write in: no text, and no number in it.
        {480, 1, 1, 0, "5", ""},
        {-480, 1, 1, -1, "5", "-"},
        {-480, 1, 2, 0, "5", 0.0},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t.plan().durationUnits = c.durationUnits;
        t.plan().workUnits = c.workUnits;
        EXPECT_EQ(computedays3(t.p(), c.minutes, c.kind, c.form), c.expected)
            << c.minutes << " kind " << c.kind << " form " << c.form << " units " << c.durationUnits;
        EXPECT_EQ(t.p().startup.statustext, "finish");
    }
}

TEST(Computedays3, KeepsThePlansUnitsInThePlanInformation)
{
    TestProgram t;
    t.plan().durationUnits = 9;
    t.plan().workUnits = "3";
    // The answer is not used; the call is made for its side effect of copying both units into the
    // builder, although kind 2 needs the work units alone.
    computedays3(t.p(), 60, 2, 1);
    EXPECT_EQ(t.p().builder.defaultdurationunits, 9);
    EXPECT_EQ(t.p().builder.defaultworkunits, "3");
}

TEST(Computedays3, WorkUnitsThatAreNoNumberShowTheErrorMessage)
{
    TestProgram t;
    // The units text has to be read as a number before a unit can be chosen. When that fails the
    // answer is an empty Variant, not "NA", and the error is shown here without reaching the
    // caller.
    t.plan().workUnits = "hours";
    EXPECT_EQ(computedays3(t.p(), 60, 2, 1), Variant());
    EXPECT_EQ(t.desktop.messages.size(), 1u);
    EXPECT_EQ(t.p().startup.statustext, "finish");
}

} // namespace
