// The plan's calendar copied into the chart, the value-set period and the Esc test.
#include "timephasedharness.h"

#include "common/text.h"
#include "timephased/calendar.h"

#include <gtest/gtest.h>

namespace {

using timephasedtest::Harness;
using Calls = std::vector<std::string>;

// The expected detail calls, with the spaced and unspaced property names both listed: calls are
// compared as exact text, so "minutedetail=1" and "minute detail=1" count as two different calls.
const Calls details = {"minutedetail=1", "minute detail=1", "hourly detail=1", "hourlydetail=1"};

// Puts the four detail calls between the two given parts, since the recorded calls are compared in
// order. An empty first part says that no working hours were passed to the chart, as in the
// midnight case.
Calls withDetails(const Calls& before, const Calls& after)
{
    Calls all = before;
    all.insert(all.end(), details.begin(), details.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
}

struct CalendarCase {
    const char* what;
    // Counted 1 for Sunday to 7 for Saturday, the numbering the chart's WeekStartDay is expected
    // in; planxml writes one less into the plan file.
    int weekstart;
    const char* start;
    const char* finish;
    const char* workingDays; // Sunday first
    const char* period;
    Calls expected; // the calls after the alignment
};

// The weekend follows the plan's own Sunday and Saturday; a week starting on either when it is
// off starts on Monday.
TEST(SetCalendarProperties, CopiesHoursWeekStartAndTheWeekendDays)
{
    const char* weekdays = "0111110";
    // "WeekStartDay" and "Weekstartday" are two separate calls: the plan's own day first, then 2
    // (Monday) where that day is off. The weekly row shows that the plan's days decide this, not
    // the chart's flags: worksunday is 1 there, yet the start still moves to Monday. Start day 6
    // is a working Friday, so no second call follows.
    const CalendarCase cases[] = {
        {"Monday to Friday, monthly", 1, "08:00:00", "17:00:00", weekdays, "Monthly",
         withDetails({"workday 8-17"},
                     {"WeekStartDay=1", "worksunday=0", "worksaturday=0", "Weekstartday=2"})},
        {"Monday to Friday, weekly", 1, "08:00:00", "17:00:00", weekdays, "Weekly",
         withDetails({"workday 8-17"},
                     {"WeekStartDay=1", "worksunday=1", "worksaturday=1", "Weekstartday=2"})},
        {"start at midnight", 1, "00:00:00", "17:00:00", weekdays, "Monthly",
         withDetails({}, {"WeekStartDay=1", "worksunday=0", "worksaturday=0", "Weekstartday=2"})},
        {"start not before finish", 2, "17:00:00", "08:00:00", weekdays, "Monthly",
         withDetails({}, {"WeekStartDay=2", "worksunday=0", "worksaturday=0"})},
        {"Monday to Saturday", 1, "08:00:00", "17:00:00", "0111111", "Monthly",
         withDetails({"workday 8-17"},
                     {"WeekStartDay=1", "worksunday=0", "worksaturday=1", "Weekstartday=2"})},
        {"seven working days", 1, "08:00:00", "17:00:00", "1111111", "Monthly",
         withDetails({"workday 8-17"}, {"WeekStartDay=1", "worksunday=1", "worksaturday=1"})},
        {"Sunday to Thursday", 1, "08:00:00", "17:00:00", "1111100", "Monthly",
         withDetails({"workday 8-17"}, {"WeekStartDay=1", "worksunday=1", "worksaturday=0"})},
        {"week starting Saturday", 7, "08:00:00", "17:00:00", weekdays, "Monthly",
         withDetails({"workday 8-17"},
                     {"WeekStartDay=7", "worksunday=0", "worksaturday=0", "Weekstartday=2"})},
        {"week starting Friday", 6, "08:00:00", "17:00:00", weekdays, "Yearly",
         withDetails({"workday 8-17"}, {"WeekStartDay=6", "worksunday=0", "worksaturday=0"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.openplan(timephasedtest::planxml(c.weekstart, c.start, c.finish, c.workingDays));
        h.p.wizard.evalignment = c.period;
        timephased::setcalendarproperties(h.p);
        // Stops the test here when nothing was recorded, because front() and begin() + 1 below
        // need at least one call.
        ASSERT_FALSE(h.chart->calls.empty());
        EXPECT_EQ(h.chart->calls.front(), "alignment " + common::lcase(c.period));
        // Comparing the whole rest of the list also catches an extra, missing or reordered call.
        EXPECT_EQ(Calls(h.chart->calls.begin() + 1, h.chart->calls.end()), c.expected);
    }
}

// The plan's own week is kept beside the chart's weekend, which follows the value sets' period: a
// working Saturday, the working times, the default times to the minute and the day's length.
TEST(KeepPlanCalendar, ThePlansWeekIsKeptWhateverThePeriod)
{
    for (const char* period : {"Weekly", "Monthly"}) {
        SCOPED_TRACE(period);
        Harness h;
        // The default hours differ on purpose from the 08:00 to 17:00 that planxml gives each
        // working day, so the two kept times can't be confused: 8 * 60 = 480 and 17 * 60 = 1020
        // against 9 * 60 = 540 and 17 * 60 + 30 = 1050.
        h.openplan(timephasedtest::planxml(1, "09:00:00", "17:30:00", "0111111"));
        h.p.wizard.evalignment = period;
        timephased::setcalendarproperties(h.p);
        timephased::keepplancalendar(h.p);
        EXPECT_EQ(h.chart->getmiscproperty("worksunday").toLong(), std::string(period) == "Weekly" ? 1 : 0);
        EXPECT_EQ(h.chart->getmiscproperty("PlanWorkDays").toText(), "0111111");
        EXPECT_EQ(h.chart->getmiscproperty("PlanWorkingTimes").toText(), "480-1020");
        EXPECT_EQ(h.chart->getmiscproperty("PlanDefaultTimes").toText(), "540-1050");
        // Neither length is worked out from the times above: 08:00 to 17:00 spans 540 minutes, and
        // six days of 480 would make 2880. planxml writes no minutes per day or week, so these are
        // the values for a plan that gives none.
        EXPECT_EQ(h.chart->getmiscproperty("PlanMinutesPerDay").toLong(), 480);
        EXPECT_EQ(h.chart->getmiscproperty("PlanMinutesPerWeek").toLong(), 2400);
    }
}

TEST(SetValueSetAlignments, ThePeriodChoiceGivesAlignmentUnitAndGraphUnits)
{
    // The choices come in mixed case, while the alignment is expected in lower case and the graph
    // units capitalised.
    struct Case {
        const char* choice;
        Calls calls;
        std::int16_t unit;
        const char* units;
    } cases[] = {
        {"daily", {"alignment daily"}, 4, "Daily"},
        {"Weekly", {"alignment weekly"}, 3, "Weekly"},
        {"MONTHLY", {"alignment monthly"}, 2, "Monthly"},
        {"quarterly", {"alignment quarterly"}, 1, "Quarterly"},
        {"Yearly", {"alignment yearly"}, 0, "Yearly"}, // the store keeps whole years
        {"", {}, 3, "Weekly"},                         // nothing changes: the values set before stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Harness h;
        // Unit 3 and "Weekly" are set beforehand so that the empty choice can be seen to leave
        // them alone. For the "Weekly" row only the recorded alignment call shows that the choice
        // was acted on.
        h.p.timephased.timescaleunit = 3;
        h.p.startup.graphunits = "Weekly";
        h.p.wizard.evalignment = c.choice;
        timephased::setvaluesetalignments(h.p);
        EXPECT_EQ(h.chart->calls, c.calls);
        EXPECT_EQ(h.p.timephased.timescaleunit, c.unit);
        EXPECT_EQ(h.p.startup.graphunits, c.units);
        EXPECT_EQ(h.p.startup.statustext, "finish");
    }
}

TEST(EscapeKeyPressed, AnswersOneOnlyAfterEsc)
{
    Harness h;
    h.chart->ResetEscapeKey();
    EXPECT_EQ(timephased::escapekeypressed(h.p), 0);
    h.desktop.pressEsc();
    EXPECT_EQ(timephased::escapekeypressed(h.p), 1);
}

// A chart may answer the Esc question in its own words: only "TRUE" in any case, blanks around it
// allowed, means Esc; a yes/no answer that is no text means it as its text does.
class AnsweringChart : public timephasedtest::RecordingChart {
  public:
    using RecordingChart::RecordingChart;
    common::Variant answer;
    // Replaces the engine's own check, so the desktop's key state plays no part in these cases.
    common::Variant CheckForEscapeKey() override { return answer; }
};

TEST(EscapeKeyPressed, OnlyTheWordTrueInAnyCaseMeansEsc)
{
    // Only blanks are trimmed, so a leading tab makes the answer 0. The number 1.0 gives 0 as
    // well, though the boolean true gives 1.
    const struct {
        common::Variant answer;
        int pressed;
    } cases[] = {{common::Variant("TRUE"), 1},        {common::Variant("true"), 1},
                 {common::Variant("tRuE"), 1},        {common::Variant("  TRUE "), 1},
                 {common::Variant("FALSE"), 0},       {common::Variant(""), 0},
                 {common::Variant("   "), 0},         {common::Variant("TRUEX"), 0},
                 {common::Variant("TRU"), 0},         {common::Variant("T RUE"), 0},
                 {common::Variant("\tTRUE"), 0},      {common::Variant("4RUE"), 0},
                 {common::Variant("TRU\xc3\x89"), 0}, {common::Variant(true), 1},
                 {common::Variant(false), 0},         {common::Variant(1.0), 0}};
    Harness h;
    auto chart =
        std::make_shared<AnsweringChart>(h.desktop, std::string(PRW_BINARY_DIR) + "/resources/drayline/");
    // Only the builder's chart is exchanged; h.chart still points to the recording chart the
    // harness made. One harness serves every row because the answer is set anew before each
    // question.
    h.p.builder.objdrayline = chart;
    for (const auto& c : cases) {
        // The quotes make answers that are empty or hold only blanks visible in a failure message.
        SCOPED_TRACE("\"" + c.answer.toText() + "\"");
        chart->answer = c.answer;
        EXPECT_EQ(timephased::escapekeypressed(h.p), c.pressed);
    }
}

} // namespace
