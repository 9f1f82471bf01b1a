// A chart made into a new plan: the line symbols as task dates, the line cells as task texts, the
// plan's own settings from the chart.
#include "../builder/buildharness.h"

#include "common/errors.h"
#include "common/text.h"
#include "existingchart/exportplan.h"
#include "platform/planfile/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using common::makeDate;
using common::Variant;

// Toolbox symbols of the test charts by their usage.
constexpr int kNormal = 1, kBaseline = 2, kStatus = 3, kComment = 4, kOther = 5;

struct Export : buildtest::Harness {
    std::shared_ptr<platform::Project> plan;
    std::optional<common::EndReason> ended;

    Export()
    {
        const std::pair<int, const char*> usages[] = {{kNormal, "normal"},
                                                      {kBaseline, "baseline"},
                                                      {kStatus, "status"},
                                                      {kComment, "comment"},
                                                      {kOther, "deadline"}};
        for (const auto& [symbol, usage] : usages)
            chart->settoolboxsymbolproperty(symbol, "usage", Variant(usage));
        chart->setstartandenddates(Variant("06/01/2026"), Variant("07/31/2026"));
        plan = plans.create("MSProject.Application")->addProject();
    }
    // A symbol on the line: its date, toolbox symbol, the symbol its bar ends at (0 none), tag.
    void symbol(long line, const char* date, int toolbox, int barTo = 0, const std::string& tag = {},
                const std::string& text = {})
    {
        if (chart->getlastusedline().toLong() < line)
            chart->putcell(line, 1, Variant("line " + std::to_string(line)));
        chart->AddSymbol(line, Variant(date), toolbox, barTo ? 1 : 0, barTo, 0, 0, 0, 0, 0, text, "", "",
                         tag);
    }
    void convert()
    {
        try {
            existingchart::CreateProjectScheduleFromdrayline(p, plan, chart);
        } catch (const common::ProgramEnd& end) {
            ended = end.reason;
        }
    }
    long tasks() { return plan->tasks()->count(); }
    std::shared_ptr<platform::Task> task(long n) { return plan->tasks()->Item(n); }
    std::string tag(long line, int symbol)
    {
        return chart->getsymbolproperty(line, symbol, "symboltag").toText();
    }
};

common::DateTime day(int month, int dayOfMonth)
{
    return makeDate(2026, month, dayOfMonth);
}

std::string dateOf(platform::Task& task, const char* field)
{
    const Variant value = task.get(field);
    return value.isDate() ? common::formatDate(value.date(), "mm/dd") : value.toText();
}

// The shapes a chart line takes, each as a one-line chart: what its task (and subtasks) get.
TEST(ExportLineSymbols, EachLineShapeGivesItsDates)
{
    struct Expected {
        long task;
        const char* start;
        const char* finish;
        const char* baselineStart;
        const char* baselineFinish;
        bool milestone;
    };
    struct Case {
        const char* what;
        std::function<void(Export&)> draw;
        long tasks;
        std::vector<Expected> expected;
        std::vector<const char*> tags; // of symbols 1.. after a tagged export, "" untouched
    };
    const Case cases[] = {
        {"a bar with a baseline bar, a status and a comment symbol: dated from its bars",
         [](Export& x) {
             x.symbol(1, "06/02/2026", kNormal, 2);
             x.symbol(1, "06/06/2026", kNormal);
             x.symbol(1, "06/01/2026", kBaseline, 4);
             x.symbol(1, "06/05/2026", kBaseline);
             x.symbol(1, "06/03/2026", kStatus);
         },
         1,
         {{1, "06/02", "06/06", "06/01", "06/05", false}},
         {"1,start,name", "1,finish,name", "1,baselinestart,name", "1,baselinefinish,name", ""}},
        {"the same bar among four status and comment symbols: its own task from near and far end",
         [](Export& x) {
             x.symbol(1, "06/02/2026", kNormal, 2);
             x.symbol(1, "06/06/2026", kNormal);
             for (int k = 0; k < 4; ++k)
                 x.symbol(1, "06/03/2026", k % 2 ? kStatus : kComment);
         },
         1,
         {{1, "06/02", "06/06", "NA", "NA", false}},
         {"1,start,name", "1,finish,name", "", "", "", ""}},
        {"two end symbols without their bar: start from the earlier, finish from the later",
         [](Export& x) {
             x.symbol(1, "06/09/2026", kNormal);
             x.symbol(1, "06/04/2026", kNormal);
         },
         1,
         {{1, "06/04", "06/09", "NA", "NA", false}},
         {"1,finish,name", "1,start,name"}},
        {"one normal symbol and a baseline bar: a milestone with its baseline span",
         [](Export& x) {
             x.symbol(1, "06/01/2026", kBaseline, 2);
             x.symbol(1, "06/04/2026", kBaseline);
             x.symbol(1, "06/05/2026", kNormal);
         },
         1,
         {{1, "06/05", "06/05", "06/01", "06/04", true}},
         {"1,baselinestart,name", "1,baselinefinish,name", "1,finish,name"}},
        {"a bar and a baseline start alone, tagged as one (a plan without its baseline finish): the "
         "baseline start is kept",
         [](Export& x) {
             x.symbol(1, "06/02/2026", kNormal, 2);
             x.symbol(1, "06/06/2026", kNormal);
             x.symbol(1, "06/01/2026", kBaseline, 0, "9,BaselineStart");
         },
         1,
         {{1, "06/02", "06/06", "06/01", "NA", false}},
         {"1,start,name", "1,finish,name", "1,baselinestart,name"}},
        {"a milestone and its one baseline symbol, tagged as its start (as a milestone's baseline is "
         "drawn): both baseline ends on it",
         [](Export& x) {
             x.symbol(1, "06/05/2026", kNormal);
             x.symbol(1, "06/04/2026", kBaseline, 0, "9,BaselineStart");
         },
         1,
         {{1, "06/05", "06/05", "06/04", "06/04", true}},
         {"1,finish,name", "1,baselinefinish,name"}},
        {"a milestone and a baseline finish alone: both baseline ends on it",
         [](Export& x) {
             x.symbol(1, "06/05/2026", kNormal);
             x.symbol(1, "06/04/2026", kBaseline, 0, "9,BaselineFinish");
         },
         1,
         {{1, "06/05", "06/05", "06/04", "06/04", true}},
         {"1,finish,name", "1,baselinefinish,name"}},
        {"a lone baseline symbol: no normal symbol, so a subtask with both baseline dates on it",
         [](Export& x) { x.symbol(1, "06/08/2026", kBaseline); },
         2,
         {{2, "06/01", "06/01", "06/08", "06/08", true}},
         {"2,baselinefinish,name"}},
        {"one normal symbol with a bar to a symbol of another use: both dates on the far end, one "
         "moment, so a milestone",
         [](Export& x) {
             x.symbol(1, "06/02/2026", kNormal, 2);
             x.symbol(1, "06/12/2026", kOther);
         },
         1,
         {{1, "06/12", "06/12", "NA", "NA", true}},
         {"1,start,name", "1,finish,name"}},
        {"two normal symbols joined on one date: a milestone",
         [](Export& x) {
             x.symbol(1, "06/09/2026", kNormal, 2);
             x.symbol(1, "06/09/2026", kNormal);
         },
         1,
         {{1, "06/09", "06/09", "NA", "NA", true}},
         {"1,start,name", "1,finish,name"}},
        {"a bar over two days: no milestone",
         [](Export& x) {
             x.symbol(1, "06/09/2026", kNormal, 2);
             x.symbol(1, "06/10/2026", kNormal);
         },
         1,
         {{1, "06/09", "06/10", "NA", "NA", false}},
         {"1,start,name", "1,finish,name"}},
        {"three normal symbols: three milestone subtasks one level down",
         [](Export& x) {
             x.symbol(1, "06/02/2026", kNormal, 0, "17,finish,name", "A");
             x.symbol(1, "06/03/2026", kNormal, 0, "untagged", "B");
             x.symbol(1, "06/04/2026", kNormal, 0, "", "C");
         },
         4,
         {{2, "06/02", "06/02", "NA", "NA", true},
          {3, "06/03", "06/03", "NA", "NA", true},
          {4, "06/04", "06/04", "NA", "NA", true}},
         {"2,finish,name", "3,finish,name", "4,finish,name"}},
        {"no normal symbol: a subtask per bar, far ends not again",
         [](Export& x) {
             x.symbol(1, "06/02/2026", kOther, 2);
             x.symbol(1, "06/05/2026", kOther);
             x.symbol(1, "06/03/2026", kStatus);
         },
         2,
         {{2, "06/02", "06/05", "NA", "NA", false}},
         {"2,start,name", "2,finish,name", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool tagging : {false, true}) {
            Export x;
            x.p.existing.tagforrefresh = tagging;
            c.draw(x);
            const long symbols = x.chart->getnumberofsymbolsinline(1).toLong();
            std::vector<std::string> before;
            for (int s = 1; s <= symbols; ++s)
                before.push_back(x.tag(1, s));
            x.convert();
            ASSERT_FALSE(x.ended);
            ASSERT_EQ(x.tasks(), c.tasks);
            for (const Expected& e : c.expected) {
                const auto task = x.task(e.task);
                auto& t = *task;
                EXPECT_EQ(dateOf(t, "Start"), e.start) << e.task;
                EXPECT_EQ(dateOf(t, "Finish"), e.finish) << e.task;
                EXPECT_EQ(dateOf(t, "BaselineStart"), e.baselineStart) << e.task;
                EXPECT_EQ(dateOf(t, "BaselineFinish"), e.baselineFinish) << e.task;
                EXPECT_EQ(t.get("Milestone").toBool(), e.milestone) << e.task;
            }
            for (int s = 1; s <= symbols; ++s) {
                const std::string expected = tagging && *c.tags[static_cast<size_t>(s - 1)]
                                                 ? std::string(c.tags[static_cast<size_t>(s - 1)])
                                                 : before[static_cast<size_t>(s - 1)];
                EXPECT_EQ(x.tag(1, s), expected) << "symbol " << s << (tagging ? " tagged" : "");
            }
        }
    }
}

// A subtask is named by its symbol's text lines, trimmed (the empty ones are no part of a name), a
// subtask without text by its line; a line without a name by the first label it draws.
TEST(ExportLineSymbols, SubtasksTakeTheSymbolTextsAndTheOldTagsKey)
{
    Export x;
    x.chart->setoutlinelevel(1, 1);
    x.symbol(1, "06/02/2026", kNormal, 0, "17,finish,name", "A");
    x.symbol(1, "06/03/2026", kNormal, 0, "untagged", "B");
    x.symbol(1, "06/04/2026", kNormal, 0, "", "C");
    x.chart->setsymbolproperty(1, 2, "SymbolText", Variant("second"), 2);
    x.chart->AddSymbol(2, Variant("06/05/2026"), kNormal);
    // One level down: at line 1's level a line without a name would be a further line of its group.
    x.chart->setoutlinelevel(2, 2);
    x.chart->AddSymbol(2, Variant("06/06/2026"), kNormal, 0, 0, 0, 0, 0, 0, 0, "  Review  ");
    x.chart->AddSymbol(2, Variant("06/07/2026"), kNormal, 0, 0, 0, 0, 0, 0, 0, "Sign off");
    x.convert();
    ASSERT_EQ(x.tasks(), 8);
    EXPECT_EQ(x.task(2)->get("Name").text(), "A");
    EXPECT_EQ(x.task(3)->get("Name").text(), "B second");
    EXPECT_EQ(x.task(5)->get("Name").text(), "Review");
    EXPECT_EQ(x.task(6)->get("Name").text(), "Review");
    EXPECT_EQ(x.task(7)->get("Name").text(), "Review");
    EXPECT_EQ(x.task(8)->get("Name").text(), "Sign off");
    EXPECT_EQ(x.task(2)->get("Text30").text(), "17");
    EXPECT_EQ(x.task(3)->get("Text30").text(), "");
    EXPECT_EQ(x.task(4)->get("Text30").text(), "");
    for (long n = 2; n <= 4; ++n)
        EXPECT_EQ(x.task(n)->get("OutlineLevel").toLong(), 2) << n;
    EXPECT_EQ(x.task(1)->get("Summary"), Variant(true));
}

TEST(ExportLineSymbols, BarsGiveTheLinesPercentCompleteAndDatesInTheChartsOrder)
{
    Export x;
    x.document().dateFormat = 1; // dd/mm/yyyy
    x.chart->setstartandenddates(Variant("01/06/2026"), Variant("31/07/2026"));
    x.symbol(1, "02/06/2026", kNormal, 2);
    x.symbol(1, "12/06/2026", kNormal);
    x.chart->setpercentcomplete(1, Variant(40));
    x.symbol(2, "03/06/2026", kNormal, 2);
    x.symbol(2, "04/06/2026", kNormal);
    x.chart->setpercentcomplete(2, Variant(-5));
    x.convert();
    ASSERT_EQ(x.tasks(), 2);
    EXPECT_EQ(x.task(1)->get("Start").date(), day(6, 2));
    EXPECT_EQ(common::startOfDay(x.task(1)->get("Finish").date()), day(6, 12));
    EXPECT_EQ(x.task(1)->get("PercentComplete").toLong(), 40);
    EXPECT_EQ(x.task(2)->get("PercentComplete").toLong(), 0);
    // The plan runs from its first task's start to its last task's finish, not over the chart's days.
    EXPECT_EQ(x.plan->projectstart().date(), day(6, 2));
    EXPECT_EQ(common::startOfDay(x.plan->projectfinish().date()), day(6, 12));
}

TEST(ExportLineSymbols, BaselineSymbolsKeepTheirDatesWhenThePlansBaselineIsSaved)
{
    Export x;
    x.symbol(1, "06/02/2026", kNormal, 2);
    x.symbol(1, "06/06/2026", kNormal);
    x.symbol(1, "06/01/2026", kBaseline, 4);
    x.symbol(1, "06/03/2026", kBaseline);
    x.symbol(2, "06/10/2026", kNormal, 2);
    x.symbol(2, "06/11/2026", kNormal);
    x.convert();
    EXPECT_EQ(dateOf(*x.task(1), "BaselineStart"), "06/01");
    EXPECT_EQ(dateOf(*x.task(1), "BaselineFinish"), "06/03");
    // A line without baseline symbols gets its baseline from its dates, as the saved baseline gives.
    EXPECT_EQ(dateOf(*x.task(2), "BaselineStart"), "06/10");
    EXPECT_EQ(dateOf(*x.task(2), "BaselineFinish"), "06/11");
}

// What each line's cells become, and what the plan takes from the chart as a whole.
// The chart's week start, working day, holidays and working Saturday or Sunday become the plan's,
// except where the chart is aligned to weeks or marks both days working: a build for weekly values
// marks both working for its value sets whatever the plan it came from did. The day keeps the hour off at
// noon when it spans it; a holiday on a day the plan does not work anyway is no exception.
TEST(ExportCells, TheCalendarIsThePlansAsFarAsTheChartKeepsIt)
{
    struct Case {
        const char* alignment;
        int saturday, sunday;
        int weekStart;
        int startHour, finishHour;
        std::vector<const char*> holidays;
        bool saturdayWorks, sundayWorks;
        double minutesPerDay;
        std::vector<int> daysOff; // June 2026
    };
    const Case cases[] = {
        {"monthly", 1, 0, 2, 8, 17, {}, true, false, 480, {}},
        {"daily", 1, 1, 1, 9, 17, {"06/10/2026", "06/11/2026"}, false, false, 420, {10, 11}},
        {"monthly", 0, 0, 2, 7, 11, {"06/13/2026", "06/15/2026"}, false, false, 240, {15}},
        {"weekly", 1, 1, 2, 13, 18, {}, false, false, 300, {}},
        {"Weekly", 1, 0, 7, 12, 20, {}, false, false, 480, {}},
        {"quarterly", 0, 1, 2, 17, 9, {}, false, true, 480, {}}, // no working day: the standard one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alignment) + " " + std::to_string(c.startHour) + "-" +
                     std::to_string(c.finishHour));
        Export x;
        x.chart->setvaluesetdatealignment(c.alignment);
        x.chart->setmiscproperty("WorkSaturday", Variant(c.saturday));
        x.chart->setmiscproperty("WorkSunday", Variant(c.sunday));
        x.chart->setmiscproperty("WeekStartDay", Variant(c.weekStart));
        x.chart->setworkdaystartendtimes(c.startHour, 0, c.finishHour, 0, 0, 0, 0, 0);
        for (const char* holiday : c.holidays)
            x.chart->SetHolidayCalendar("Add", Variant(holiday));
        x.convert();
        EXPECT_EQ(x.plan->Calendar()->weekdays()(7).working(), c.saturdayWorks);
        EXPECT_EQ(x.plan->Calendar()->weekdays()(1).working(), c.sundayWorks);
        for (int day = 2; day <= 6; ++day)
            EXPECT_TRUE(x.plan->Calendar()->weekdays()(day).working()) << day;
        EXPECT_EQ(x.plan->application()->startweekon(), c.weekStart);
        EXPECT_EQ(x.plan->HoursPerDay() * 60, c.minutesPerDay);
        const int workingDays = 5 + (c.saturdayWorks ? 1 : 0) + (c.sundayWorks ? 1 : 0);
        EXPECT_EQ(x.plan->get("HoursPerWeek").toDouble() * 60, c.minutesPerDay * workingDays);
        const bool ownDay = c.startHour < c.finishHour;
        EXPECT_EQ(common::hourOf(x.plan->defaultstarttime().date()), ownDay ? c.startHour : 8);
        EXPECT_EQ(common::hourOf(x.plan->defaultfinishtime().date()), ownDay ? c.finishHour : 17);
        for (int d = 8; d <= 16; ++d) {
            const bool off = std::find(c.daysOff.begin(), c.daysOff.end(), d) != c.daysOff.end();
            const bool weekend = common::weekdayOf(day(6, d)) == 1 || common::weekdayOf(day(6, d)) == 7;
            if (!weekend) {
                EXPECT_EQ(x.plan->Calendar()->dayWorking(2026, 6, d), !off) << d;
            }
        }
    }
}

TEST(ExportCells, LinesBecomeTasksWithTheirTextsAndLevels)
{
    Export x;
    x.chart->setcolumnproperty(2, "HeadingLine1", Variant("Owner"));
    x.chart->setcolumnproperty(3, "HeadingLine1", Variant("Task"));
    x.chart->settitle1("Office move");
    x.chart->settitle2("Spring");
    x.chart->setmiscproperty("WorkSaturday", Variant(1));
    x.chart->putcell(1, 1, Variant("Phase"));
    x.chart->setoutlinelevel(1, 3);
    x.chart->putcell(2, 1, Variant("Pack\tboxes\nnow"));
    x.chart->putcell(2, 2, Variant(std::string(150, 'x') + std::string(150, 'y')));
    x.chart->putcell(2, 3, Variant(std::string(253, 'a') + "\xC3\xA9\xC3\xA9"));
    x.chart->setoutlinelevel(2, 4);
    x.chart->putcell(4, 1, Variant("After a blank line"));
    x.chart->setoutlinelevel(4, 20);
    x.chart->putcelltag(2, 1, "7");
    x.p.existing.namecolumn = 3;
    x.p.existing.resizerowsflag = true;
    x.convert();

    ASSERT_EQ(x.tasks(), 3); // the blank line 3 is no task
    EXPECT_EQ(x.plan->Title(), "Office move");
    EXPECT_EQ(x.plan->Subject(), "Spring");
    EXPECT_TRUE(x.plan->Calendar()->weekdays()(7).working());
    EXPECT_FALSE(x.plan->Calendar()->weekdays()(1).working());
    // The first line starts the outline, the others keep their places below it.
    EXPECT_EQ(x.task(1)->get("OutlineLevel").toLong(), 1);
    EXPECT_EQ(x.task(1)->get("Text1").text(), "Phase");
    EXPECT_EQ(x.task(2)->get("Text1").text(), "Pack boxes now");
    EXPECT_EQ(x.task(2)->get("OutlineLevel").toLong(), 2);
    EXPECT_EQ(x.task(2)->get("Text2").text(), std::string(150, 'x') + std::string(104, 'y'));
    EXPECT_EQ(x.task(2)->get("Text3").text(), std::string(253, 'a') + "\xC3\xA9"); // whole characters
    EXPECT_EQ(x.task(2)->get("Name").text(), x.task(2)->get("Text3").text());
    EXPECT_EQ(x.task(1)->get("Name").text(), "Phase"); // its name cell empty: the text it shows
    EXPECT_EQ(x.task(3)->get("Name").text(), "After a blank line");
    EXPECT_EQ(x.task(3)->get("OutlineLevel").toLong(), 1); // level 20: where a new task stands
    EXPECT_EQ(x.task(1)->get("Estimated"), Variant(false));
    // Without tagging the chart keeps its cell tags.
    EXPECT_EQ(x.chart->getcelltag(2, 1).toText(), "7");

    const auto& journal = x.plans.application()->journal();
    auto journaled = [&](const std::string& text) {
        return std::find(journal.begin(), journal.end(), text) != journal.end();
    };
    // The longest cell of line 2 has 300 characters: ten rows, the most there are.
    EXPECT_TRUE(journaled("setrowheight(10, 2, True)"));
    EXPECT_TRUE(journaled("TableApply(afentry1)"));
    long columns = 0;
    for (const auto& line : journal)
        columns += line.rfind("TableEdit(AFEntry1", 0) == 0 ? 1 : 0;
    EXPECT_EQ(columns, 3); // text1 (it holds data), text2 (its heading) and the name; not text3
}

// The shallowest line that draws something starts the outline at 1 and every line keeps its depth
// below it; a line that shows nothing (a blank separator, a spacer marked only in a column the chart
// hides) is no task and no one's summary; the plan puts a task no deeper than one below the task
// before.
TEST(ExportCells, TheOutlineKeepsEachLinesDepthBelowTheShallowest)
{
    constexpr int kSpacer = 100; // a line at no level whose only text is an "x" in a hidden column
    struct Case {
        const char* what;
        std::vector<int> levels; // of lines 1..; negative: a blank line at that level
        std::vector<long> expected;
    };
    const Case cases[] = {
        {"a chart of a whole plan, one level down", {2, 3, 4, 4, 3, 2}, {1, 2, 3, 3, 2, 1}},
        {"siblings below a deep first line stay siblings", {3, 3, 4, 3}, {1, 1, 2, 1}},
        {"a first line deeper than the shallowest", {3, 2, 3, 3}, {1, 1, 2, 2}},
        {"a blank separator deeper than every line", {-8, 2, 3, 3, -8, 2, 3}, {1, 2, 2, 1, 2}},
        {"a blank line at the end", {2, 3, -1}, {1, 2}},
        {"blank lines only", {-3, -5}, {}},
        {"spacers at no level after groups", {2, 3, 3, kSpacer, 2, 3, kSpacer}, {1, 2, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Export x;
        x.chart->setcolumnproperty(10, "Width", Variant(0));
        for (size_t n = 0; n < c.levels.size(); ++n) {
            const long line = static_cast<long>(n + 1);
            if (c.levels[n] == kSpacer) {
                x.chart->putcell(line, 10, Variant("x"));
                continue;
            }
            if (c.levels[n] > 0)
                x.chart->putcell(line, 2, Variant("task " + std::to_string(line)));
            else
                x.chart->putcell(line, 2, Variant("   ")); // blanks: the line exists, shows nothing
            x.chart->setoutlinelevel(line, std::abs(c.levels[n]));
        }
        x.convert();
        ASSERT_EQ(x.tasks(), static_cast<long>(c.expected.size()));
        for (size_t n = 0; n < c.expected.size(); ++n)
            EXPECT_EQ(x.task(static_cast<long>(n + 1))->get("OutlineLevel").toLong(), c.expected[n]) << n + 1;
    }
}

// The plan's week as the build kept it serves whatever the chart's weekend marks (a build for
// weekly values marks Saturday and Sunday working): its working days, working times, default times
// and day length; the chart's date is the plan's status date at the end of its day.
TEST(ExportCells, TheKeptPlanWeekAndTheChartsDateMakeThePlans)
{
    Export x;
    x.chart->setvaluesetdatealignment("weekly");
    x.chart->setmiscproperty("WorkSaturday", Variant(1));
    x.chart->setmiscproperty("WorkSunday", Variant(1));
    x.chart->setworkdaystartendtimes(9, 0, 17, 0, 0, 0, 0, 0);
    x.chart->setmiscproperty("PlanWorkDays", Variant("0111111"));
    x.chart->setmiscproperty("PlanWorkingTimes", Variant("420-690,750-960"));
    x.chart->setmiscproperty("PlanDefaultTimes", Variant("450-990"));
    x.chart->setmiscproperty("PlanMinutesPerDay", Variant(450));
    x.chart->setmiscproperty("PlanMinutesPerWeek", Variant(2700));
    x.chart->SetHolidayCalendar("Add", Variant("06/13/2026")); // a Saturday
    x.chart->SetHolidayCalendar("Add", Variant("06/14/2026")); // a Sunday, off anyway
    x.chart->SetCurrentDate(Variant("06/17/2026"));
    x.symbol(1, "06/02/2026", kNormal);
    x.convert();
    auto calendar = x.plan->Calendar();
    EXPECT_FALSE(calendar->weekdayWorking(1));
    const std::vector<std::pair<int, int>> hours = {{7 * 60, 11 * 60 + 30}, {12 * 60 + 30, 16 * 60}};
    for (int weekday = 2; weekday <= 7; ++weekday) {
        EXPECT_TRUE(calendar->weekdayWorking(weekday)) << weekday;
        EXPECT_EQ(calendar->weekdayHours(weekday), hours) << weekday;
    }
    EXPECT_FALSE(calendar->dayWorking(2026, 6, 13));
    EXPECT_TRUE(calendar->dayWorking(2026, 6, 20));
    EXPECT_EQ(x.plan->HoursPerDay(), 7.5);
    EXPECT_EQ(x.plan->get("HoursPerWeek").toDouble(), 45);
    EXPECT_EQ(x.plan->defaultstarttime().date(), common::makeDate(1899, 12, 30, 7, 30));
    EXPECT_EQ(x.plan->defaultfinishtime().date(), common::makeDate(1899, 12, 30, 16, 30));
    EXPECT_EQ(x.plan->statusdate().date(), common::addMinutes(day(6, 17), 16 * 60 + 30));
    EXPECT_EQ(x.plan->projectstart().date(), day(6, 2)); // its one task's start
}

TEST(ExportCells, RowHeightsFollowTheLongestCell)
{
    const std::pair<size_t, long> cases[] = {{10, 0}, {11, 2}, {15, 2}, {25, 4}, {35, 4}, {300, 10}};
    for (const auto& [length, rows] : cases) {
        Export x;
        x.chart->putcell(1, 5, Variant(std::string(length, 'w')));
        x.p.existing.resizerowsflag = true;
        x.convert();
        const auto& journal = x.plans.application()->journal();
        const auto call = std::find_if(journal.begin(), journal.end(),
                                       [](const std::string& l) { return l.rfind("setrowheight", 0) == 0; });
        if (rows == 0)
            EXPECT_EQ(call, journal.end()) << length;
        else
            EXPECT_EQ(call == journal.end() ? "" : *call,
                      "setrowheight(" + std::to_string(rows) + ", 1, True)")
                << length;
    }
}

TEST(ExportCells, AChartWithoutLinesGivesAnEmptyPlanAndEscStopsAtALine)
{
    Export empty;
    empty.chart->settitle1("Nothing yet");
    empty.convert();
    EXPECT_FALSE(empty.ended);
    EXPECT_EQ(empty.tasks(), 0);
    EXPECT_EQ(empty.plan->Title(), "Nothing yet");
    EXPECT_TRUE(empty.engine().session().keepOpen);
    // It spans the chart's days, as a plan that a chart can be built from again.
    ASSERT_TRUE(empty.plan->projectstart().isDate());
    EXPECT_EQ(empty.plan->projectstart().date(), common::addMinutes(day(6, 1), 8 * 60));
    ASSERT_TRUE(empty.plan->projectfinish().isDate());
    EXPECT_EQ(empty.plan->projectfinish().date(), common::addMinutes(day(7, 31), 17 * 60));
    // One that keeps the span of the plan it was built from spans that.
    Export kept;
    kept.chart->setmiscproperty("PlanSpan", Variant("2026-06-10 09:00\t2026-06-12 13:00"));
    kept.convert();
    ASSERT_TRUE(kept.plan->projectstart().isDate());
    EXPECT_EQ(kept.plan->projectstart().date(), common::addMinutes(day(6, 10), 9 * 60));
    ASSERT_TRUE(kept.plan->projectfinish().isDate());
    EXPECT_EQ(kept.plan->projectfinish().date(), common::addMinutes(day(6, 12), 13 * 60));

    Export x;
    for (long line = 1; line <= 6; ++line)
        x.symbol(line, "06/02/2026", kNormal);
    x.desktop.escapeAfterPolls = 5;
    x.convert();
    EXPECT_FALSE(x.ended);
    EXPECT_TRUE(x.p.existing.exportcancelled);
    EXPECT_EQ(x.tasks(), 4);
    ASSERT_FALSE(x.desktop.messages.empty());
    EXPECT_EQ(x.desktop.messages.back().text, "Cancelled");
}

// A chart of summaries drawn as groups: a summary's bar on its parent's line, and a group of lines
// for it, its name on the first of them beside its first child's bar and a line for each further
// child. The summary takes the dates and progress of its own bar, stands above its children, the
// bar its parent's group draws for it is that summary (no second task), and the plan runs from its
// first task's start to its last task's finish, not over the chart's margin.
TEST(ExportCells, ASummaryNamedBesideItsFirstChildStandsAboveItsGroup)
{
    Export x;
    auto line = [&](long at, const char* name, const char* key, int level) {
        if (*name) x.chart->putcell(at, 1, Variant(name));
        if (*key) x.chart->putcelltag(at, 1, key);
        x.chart->setoutlinelevel(at, level);
    };
    auto bar = [&](long at, const char* from, const char* to, const std::string& key, const char* label) {
        const int first = static_cast<int>(x.chart->getnumberofsymbolsinline(at).toLong()) + 1;
        x.chart->AddSymbol(at, Variant(from), kNormal, 1, first + 1, 0, 0, 0, 8, 0, label, "", "",
                           key + ",Start");
        x.chart->AddSymbol(at, Variant(to), kNormal, 0, 0, 0, 0, 0, 17, 0, "", "", "", key + ",Finish");
    };
    line(1, "Office", "100", 2);
    bar(1, "06/02/2026", "06/12/2026", "1", "Move");
    x.chart->setpercentcomplete(1, Variant(25));
    line(2, " ", "", 9); // a spacer
    line(3, "Move", "1", 3);
    bar(3, "06/02/2026", "06/05/2026", "2", "Pack");
    x.chart->setpercentcomplete(3, Variant(40));
    line(4, "", "", 3);
    bar(4, "06/08/2026", "06/12/2026", "3", "Carry");
    x.chart->setpercentcomplete(4, Variant(0));
    x.convert();
    struct Expected {
        const char* name;
        long level;
        bool summary;
        const char* start;
        const char* finish;
        long percent; // -1: none
    };
    const Expected expected[] = {
        {"Office", 1, true, "", "", -1},
        {"Move", 2, true, "06/02", "06/12", 25},
        {"Pack", 3, false, "06/02", "06/05", 40},
        {"Carry", 3, false, "06/08", "06/12", 0},
    };
    ASSERT_EQ(x.tasks(), 4); // the spacer is no task
    for (long n = 1; n <= 4; ++n) {
        const Expected& e = expected[n - 1];
        SCOPED_TRACE(n);
        auto task = x.task(n);
        EXPECT_EQ(task->get("Name").toText(), e.name);
        EXPECT_EQ(task->get("OutlineLevel").toLong(), e.level);
        EXPECT_EQ(task->get("Summary").toBool(), e.summary);
        if (*e.start) {
            EXPECT_EQ(dateOf(*task, "Start"), e.start);
            EXPECT_EQ(dateOf(*task, "Finish"), e.finish);
        }
        if (e.percent >= 0) {
            EXPECT_EQ(task->get("PercentComplete").toLong(), e.percent);
        }
    }
    EXPECT_EQ(x.plan->projectstart().date(), common::addMinutes(day(6, 2), 8 * 60));
    EXPECT_EQ(x.plan->projectfinish().date(), common::addMinutes(day(6, 12), 17 * 60));
}

// A summary's bar may be drawn on more than one line (its parent's group and another's): the summary
// takes the dates and progress of the nearest line before its own that draws it, the nearest after it
// when none is before, and, on a line whose cells carry no key, of the bar labelled with its name.
TEST(ExportCells, ASummaryTakesItsBarFromTheNearestLineThatDrawsIt)
{
    struct Line {
        const char* name;
        const char* key;
        int level;
        const char* from; // the bar of task 1 ("Move") the line draws, "" none
        const char* to;
        long percent;
    };
    // The group of "Move": its name beside its first child's bar, a line for its second child.
    const Line group[] = {{"Move", "1", 3, "", "", 40}, {"", "", 3, "", "", 0}};
    const Line office = {"Office", "100", 2, "06/02/2026", "06/12/2026", 25};
    const Line yard = {"Yard", "200", 2, "06/01/2026", "06/15/2026", 70};
    struct Case {
        const char* what;
        std::vector<Line> lines;
        bool keyless; // the group's cells carry no key
    };
    const Case cases[] = {
        {"before and after", {office, group[0], group[1], yard}, false},
        {"two before", {yard, office, group[0], group[1]}, false},
        {"after only", {group[0], group[1], office}, false},
        {"by its name", {office, group[0], group[1], yard}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Export x;
        long at = 0;
        for (const Line& l : c.lines) {
            ++at;
            if (*l.name) x.chart->putcell(at, 1, Variant(l.name));
            if (*l.key && !(c.keyless && std::string(l.key) == "1")) x.chart->putcelltag(at, 1, l.key);
            x.chart->setoutlinelevel(at, l.level);
            auto bar = [&](const char* from, const char* to, const std::string& key, const char* label) {
                const int first = static_cast<int>(x.chart->getnumberofsymbolsinline(at).toLong()) + 1;
                x.chart->AddSymbol(at, Variant(from), kNormal, 1, first + 1, 0, 0, 0, 8, 0, label, "", "",
                                   key + ",Start");
                x.chart->AddSymbol(at, Variant(to), kNormal, 0, 0, 0, 0, 0, 17, 0, "", "", "",
                                   key + ",Finish");
            };
            if (*l.from)
                bar(l.from, l.to, "1", "Move");
            else if (*l.name)
                bar("06/03/2026", "06/05/2026", "2", "Pack");
            else
                bar("06/08/2026", "06/11/2026", "3", "Carry");
            x.chart->setpercentcomplete(at, Variant(l.percent));
        }
        x.convert();
        std::shared_ptr<platform::Task> move;
        for (long n = 1; n <= x.tasks(); ++n)
            if (x.task(n)->get("Name").toText() == "Move") move = x.task(n);
        ASSERT_TRUE(move);
        EXPECT_TRUE(move->get("Summary").toBool());
        EXPECT_EQ(dateOf(*move, "Start"), "06/02");
        EXPECT_EQ(dateOf(*move, "Finish"), "06/12");
        EXPECT_EQ(move->get("PercentComplete").toLong(), 25);
    }
}

TEST(ExportCells, TaggingPutsTheNewTasksIdIntoTheLinesCells)
{
    Export x;
    x.chart->putcell(1, 1, Variant("First"));
    x.chart->putcell(2, 1, Variant("Second"));
    x.chart->putcelltag(2, 1, "old");
    x.p.existing.tagforrefresh = true;
    x.convert();
    for (int column : {1, 7, 20})
        EXPECT_EQ(x.chart->getcelltag(2, column).toText(), "2") << column;
}

} // namespace
