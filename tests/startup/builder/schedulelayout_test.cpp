// Page, lines per page, date format, titles, the time window with the plan's holidays, the date
// headings, shadows and the expected percent complete of a line.
#include "builder/schedulelayout.h"

#include "builder/planconnection.h"
#include "buildharness.h"
#include "common/dates.h"
#include "common/text.h"
#include "../../builder/layoutharness.h"
#include "startup/fieldlists.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

using common::makeDate;
using layouttest::Harness;

// The chart and the build each keep a lines-per-page figure, and the two can differ after
// formatting. Each case therefore checks them separately.
TEST(ScheduleLayout, LinesPerPageAndFillSwitches)
{
    struct Case {
        long linesperpage;
        const char* type;
        int shade;
        long chartlines; // what the chart is given
        long statelines; // what the build keeps
    };
    // 299 and 300 fix the upper limit: 299 is kept, while 300 falls back to 20. At the lower end 2
    // falls back to 20 as well, but 3 still reaches the chart. A wallsizedgantt ignores the
    // requested 12 and gets 200.
    const Case cases[] = {
        {2, "basicgantt", 1, 20, 20},
        {300, "basicgantt", 0, 20, 20},
        {299, "basicgantt", 1, 299, 299},
        {12, "wallsizedgantt", 1, 200, 200},
        {12, "basicgantt", 0, 12, 12},
        // Three lines reach the chart; the size step then repairs the build's own count.
        {3, "basicgantt", 1, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.linesperpage) + " " + c.type);
        Harness h;
        h.p.builder.linesperpage = c.linesperpage;
        h.p.wizard.minortypestring = c.type;
        h.p.wizard.shadetoshowpercentcomplete = c.shade;
        h.p.wizard.wizardpath = "nocolumns";
        builder::FormatTheSchedule(h.p);
        EXPECT_EQ(h.chart->getlinesperpage().toLong(), c.chartlines);
        EXPECT_EQ(h.p.builder.linesperpage, c.statelines);
        // One wizard switch drives both fill settings, so symbols and connectors must turn on and
        // off together.
        EXPECT_EQ(h.document().symbolFillToStatus, c.shade == 1);
        EXPECT_EQ(h.document().connectorFillToStatus, c.shade == 1);
        EXPECT_EQ(h.p.startup.statustext, "finish");
        EXPECT_TRUE(h.desktop.messages.empty());
    }
}

// The need is 20 × 1 inch × 1.3 = 26 inches. A page of 24 is therefore widened to 26, while one of
// 30 is already wide enough and must not shrink.
TEST(ScheduleLayout, PageWidensToOnePointThreeTimesTheColumns)
{
    // Twenty columns of one inch: 26 inches are needed.
    for (double page : {24.0, 30.0}) {
        Harness h;
        h.p.builder.pagesizex = page;
        h.p.builder.pagesizey = 8.5;
        // The page size is held twice, in the build's state and in the chart. Both start equal
        // here, so the checks below can show that the call changes the chart's width alone.
        h.chart->setpagesize(page, 8.5);
        builder::checkschedulewidth(h.p);
        EXPECT_DOUBLE_EQ(common::val(h.chart->getpagewidth().toText()), page < 26 ? 26.0 : page);
        EXPECT_DOUBLE_EQ(common::val(h.chart->getpageheight().toText()), 8.5);
        EXPECT_DOUBLE_EQ(h.p.builder.pagesizex, page); // the page set-up reads the width back itself
    }
}

TEST(ScheduleLayout, DateFormatFollowsTheChartSetting)
{
    struct Case {
        int setting;
        const char* format;
        const char* shortformat;
    };
    // Each case starts from "dd/mm/yyyy" and "x/y". Setting 1 expects the long format it started
    // with, so there it is the short format, turned from "x/y" into "d/m", that proves the setting
    // was applied. Setting 2 puts the year first but still shortens to month and day.
    const Case cases[] = {{0, "mm/dd/yyyy", "m/d"},
                          {1, "dd/mm/yyyy", "d/m"},
                          {2, "yyyy/mm/dd", "m/d"},
                          {7, "dd/mm/yyyy", "x/y"}}; // unknown: both stay
    for (const Case& c : cases) {
        Harness h;
        h.p.builder.dateformat = "dd/mm/yyyy";
        h.p.builder.shortdateformat = "x/y";
        h.document().dateFormat = c.setting;
        builder::getdateformat(h.p);
        EXPECT_EQ(h.p.builder.dateformat, c.format) << c.setting;
        EXPECT_EQ(h.p.builder.shortdateformat, c.shortformat) << c.setting;
    }
}

// A plan in March 2025 in each of the chart's three date formats: the window runs from ten days
// before to ten days after the plan, and every non-working Monday to Friday becomes a holiday.
TEST(ScheduleLayout, WindowAndHolidaysInEveryDateFormat)
{
    struct Case {
        int setting;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {0, "02/19/2025", "04/10/2025"}, {1, "19/02/2025", "10/04/2025"}, {2, "2025/02/19", "2025/04/10"}};
    // The holidays are held as dates, not text, so one set serves all three formats. A build that
    // mixed up day and month would turn 7 March into 3 July and fail here. All five days fall on a
    // Monday or a Friday.
    const std::set<common::DateTime> holidays{makeDate(2025, 3, 7), makeDate(2025, 3, 14),
                                              makeDate(2025, 3, 17), makeDate(2025, 3, 21),
                                              makeDate(2025, 3, 28)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Harness h;
        h.openplan("schedulelayout-march2025.xml");
        // The project dates are text read from the open plan, so openplan has to come first.
        h.p.builder.projectstartdate = h.p.builder.objproject->start().toText();
        h.p.builder.projectfinishdate = h.p.builder.objproject->Finish().toText();
        h.document().dateFormat = c.setting;
        builder::SetTheStartAndEndDates(h.p);
        // The text after << is evaluated only when the check fails, that is when there is at least
        // one message, so front() is never called on an empty list.
        EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
        EXPECT_EQ(h.chart->getstartdate().toText(), c.start);
        EXPECT_EQ(h.chart->getenddate().toText(), c.end);
        EXPECT_EQ(h.document().holidays, holidays);
        EXPECT_EQ(h.p.startup.statustext, "finish");
    }
}

// The start is 31 March and the finish 1 March. The expected window is the one the dates give in
// the right order: 1 March less ten days is 19 February, and 31 March plus ten days is 10 April.
// The hours of the day leave no trace in it, and the holidays are still found.
TEST(ScheduleLayout, PlanThatEndsBeforeItStartsIsShownBetweenItsOwnDates)
{
    Harness h;
    h.openplan("schedulelayout-march2025.xml");
    h.p.builder.projectstartdate = "03/31/2025 17:00";
    h.p.builder.projectfinishdate = "03/01/2025 08:00";
    builder::SetTheStartAndEndDates(h.p);
    EXPECT_EQ(h.chart->getstartdate().toText(), "02/19/2025");
    EXPECT_EQ(h.chart->getenddate().toText(), "04/10/2025");
    EXPECT_EQ(h.document().holidays.size(), 5u);
    // The heading rows are those of the plan's 30 days, shown with ten days either side.
    builder::setdateheadings2(h.p);
    // A span taken as finish minus start would be negative here. Monthly over Daily is what 30
    // days give when the dates are in order.
    EXPECT_EQ(h.document().headings[0].unit, "Monthly");
    EXPECT_EQ(h.document().headings[1].unit, "Daily");
}

TEST(ScheduleLayout, PlanDatesThatAreNoDatesAreReported)
{
    Harness h;
    h.openplan("schedulelayout-march2025.xml");
    h.p.builder.projectstartdate = "NA";
    h.p.builder.projectfinishdate = "03/31/2025";
    // A known window in another year is set first, so that an untouched window can be told from a
    // newly computed one.
    h.chart->setstartandenddates("01/01/2024", "12/31/2024");
    builder::SetTheStartAndEndDates(h.p);
    // Exactly one message is required, and the check is fatal because the next line reads the
    // first entry.
    ASSERT_EQ(h.desktop.messages.size(), 1u);
    EXPECT_NE(h.desktop.messages[0].text.find("\"NA\" is not a date"), std::string::npos);
    EXPECT_EQ(h.chart->getstartdate().toText(), "01/01/2024"); // the window stays as it was
    // The bad date is reported without an exception, and the step still runs to its normal end
    // status.
    EXPECT_EQ(h.p.startup.statustext, "finish");
}

TEST(ScheduleLayout, DateHeadingsBySpan)
{
    struct Case {
        const char* start;
        const char* finish;
        const char* unit1;
        int count1;
        const char* unit2;
    };
    // The cases sit on both sides of each limit, counted in days from start to finish. A span of 2
    // gives hours and 3 gives days; 14 is still Weekly and 15 is Monthly. 30 days and some hours
    // keep Daily below, while 32 gives Weekly. 200 is still Monthly and 201 is Yearly; 800 keeps
    // single years over months, and 801 goes to steps of three years over quarters.
    const Case cases[] = {
        {"03/01/2025", "03/01/2025", "Monthly", 1, "Weekly"}, // a span of 0 counts as 200
        {"03/01/2025", "03/03/2025", "Daily", 1, "Hourly"},
        {"03/01/2025", "03/04/2025", "Weekly", 1, "Daily"},
        {"03/01/2025", "03/15/2025", "Weekly", 1, "Daily"},
        {"03/01/2025", "03/16/2025", "Monthly", 1, "Daily"},
        {"03/01/2025 08:00", "03/31/2025 17:00", "Monthly", 1, "Daily"},
        {"03/01/2025", "04/02/2025", "Monthly", 1, "Weekly"},
        {"01/01/2025", "07/20/2025", "Monthly", 1, "Weekly"},
        {"01/01/2025", "07/21/2025", "Yearly", 1, "Monthly"},
        {"01/01/2025", "03/12/2027", "Yearly", 1, "Monthly"},
        {"01/01/2025", "03/13/2027", "Yearly", 3, "quarterly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.finish);
        Harness h;
        // Rows three and four are filled beforehand, so that "None" below shows they were cleared
        // and were not simply empty from the start.
        h.document().headings[2].unit = "Daily";
        h.document().headings[3].unit = "Weekly";
        h.p.builder.projectstartdate = c.start;
        h.p.builder.projectfinishdate = c.finish;
        builder::setdateheadings2(h.p);
        // The document's rows count from 0, whereas the chart's SetDateHeading counts from 1.
        const auto& rows = h.document().headings;
        EXPECT_EQ(rows[0].unit, c.unit1);
        EXPECT_EQ(rows[0].count, c.count1);
        EXPECT_EQ(rows[1].unit, c.unit2);
        EXPECT_EQ(rows[1].count, 1);
        EXPECT_EQ(rows[2].unit, "None");
        EXPECT_EQ(rows[3].unit, "None");
    }
}

// The rows follow the plan's span when the chart shows the span or the span with its ten days
// either side; a window a builder moved elsewhere gives its own rows, and so does the wider window
// of a plan of hours.
TEST(ScheduleLayout, DateHeadingsFollowThePlanUnlessABuilderMovedTheWindow)
{
    struct Case {
        const char* what;
        const char* start; // the plan
        const char* finish;
        const char* windowstart;
        const char* windowend;
        const char* unit1;
        const char* unit2;
    };
    // Each widened window would give other rows if its own span decided. March with its margins
    // spans 50 days, which would put Weekly in the second row, but the plan's 30 days give Daily.
    // The two-week plan spans 11 days, hence Weekly over Daily, while the window from January to
    // June spans 180 days and gives Monthly over Weekly. The two-day plan with margins spans 21
    // days, hence Monthly over Daily.
    const Case cases[] = {
        {"March with ten days either side", "03/01/2025", "03/31/2025", "02/19/2025", "04/10/2025", "Monthly",
         "Daily"},
        {"two weeks with ten days either side", "03/03/2025", "03/14/2025", "02/21/2025", "03/24/2025",
         "Weekly", "Daily"},
        {"two weeks, the plan's own window", "03/03/2025", "03/14/2025", "03/03/2025", "03/14/2025", "Weekly",
         "Daily"},
        {"two weeks, a window round symbols far outside", "03/03/2025", "03/14/2025", "01/01/2025",
         "06/30/2025", "Monthly", "Weekly"},
        // Hours for the plan's two days would crowd the 22 days shown: the window's rows.
        {"two days, the plan's own window", "03/04/2025", "03/05/2025", "03/04/2025", "03/05/2025", "Daily",
         "Hourly"},
        {"two days with ten days either side", "03/04/2025", "03/05/2025", "02/22/2025", "03/15/2025",
         "Monthly", "Daily"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.p.builder.projectstartdate = c.start;
        h.p.builder.projectfinishdate = c.finish;
        // The window is set directly instead of through SetTheStartAndEndDates, so that plan and
        // window can be varied independently.
        h.chart->setstartandenddates(c.windowstart, c.windowend);
        builder::setdateheadings2(h.p);
        EXPECT_EQ(h.document().headings[0].unit, c.unit1);
        EXPECT_EQ(h.document().headings[1].unit, c.unit2);
    }
    // The March plan through the window the build sets: 19 February to 10 April, rows by March.
    Harness h;
    h.openplan("schedulelayout-march2025.xml");
    h.p.builder.projectstartdate = h.p.builder.objproject->start().toText();
    h.p.builder.projectfinishdate = h.p.builder.objproject->Finish().toText();
    // The window has to be set before the headings are chosen, because the choice compares the
    // chart's window with the plan's dates.
    builder::SetTheStartAndEndDates(h.p);
    builder::setdateheadings2(h.p);
    EXPECT_EQ(h.chart->getstartdate().toText(), "02/19/2025");
    EXPECT_EQ(h.document().headings[0].unit, "Monthly");
    EXPECT_EQ(h.document().headings[0].count, 1);
    EXPECT_EQ(h.document().headings[1].unit, "Daily");
    EXPECT_EQ(h.document().headings[1].count, 1);
}

TEST(ScheduleLayout, DateHeadingsTrimLinesPerPageToTheLinesPutOut)
{
    struct Case {
        long lines;
        long tasksputout;
        long chartlines;
        long tasksafter;
    };
    // 5 lines put out on 12 per page: 5 per page; 2 put out: nothing changes; 3 put out on a
    // chart of 2 lines: at least 3.
    const Case cases[] = {{5, 5, 5, 5}, {2, 2, 12, 2}, {2, 3, 3, 3}, {20, 20, 12, 20}};
    // The last case has more lines than fit on a page: 20 lines leave the 12 per page alone, so
    // the figure is lowered to fit a short chart but not raised for a long one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Harness h;
        h.p.builder.projectstartdate = "03/01/2025";
        h.p.builder.projectfinishdate = "03/31/2025";
        // One cell in each line is enough to give the chart that many lines.
        for (long line = 1; line <= c.lines; ++line)
            h.chart->putcell(line, 1, "x");
        // Both figures start at 12. The trim goes to the chart, and the build's own count has to
        // keep its 12, as checked below.
        h.chart->setlinesperpage(12);
        h.p.builder.linesperpage = 12;
        h.p.builder.tasksputout = c.tasksputout;
        builder::setdateheadings2(h.p);
        EXPECT_EQ(h.chart->getlinesperpage().toLong(), c.chartlines);
        EXPECT_EQ(h.p.builder.linesperpage, 12);
        EXPECT_EQ(h.p.builder.tasksputout, c.tasksafter);
    }
}

TEST(ScheduleLayout, PercentCompleteBarGraphKeepsItsHeadings)
{
    Harness h;
    h.p.wizard.majortypestring = "performance";
    h.p.wizard.minortypestring = "percentcompletebargraph";
    h.p.builder.projectstartdate = "03/01/2025";
    h.p.builder.projectfinishdate = "03/31/2025";
    // A count of 2 serves as a marker. The plan's 30 days would otherwise give Monthly with a
    // count of 1, so finding Daily and 2 afterwards shows that neither the unit nor the count was
    // written.
    h.chart->SetDateHeading(1, "Daily", 2);
    builder::setdateheadings2(h.p);
    EXPECT_EQ(h.document().headings[0].unit, "Daily");
    EXPECT_EQ(h.document().headings[0].count, 2);
}

TEST(ScheduleLayout, Titles)
{
    {
        // No title: the plan's name; no subject: line 2 as the template has it; line 3 cleared.
        Harness h;
        h.openplan("schedulelayout-march2025.xml");
        h.chart->settitle2("Template subject");
        h.chart->settitle3("Template line 3");
        builder::PutOutTitle(h.p);
        // The name used in place of a missing title is the plan's file name without its extension.
        EXPECT_EQ(h.chart->gettitle1().toText(), "schedulelayout-march2025");
        EXPECT_EQ(h.chart->gettitle2().toText(), "Template subject");
        EXPECT_EQ(h.chart->gettitle3().toText(), "");
        EXPECT_EQ(h.p.startup.statustext, "finish");
    }
    {
        Harness h;
        h.openplan("schedulelayout-march2025.xml");
        h.p.builder.projecttitle = "Office move";
        // The subject is put out behind the prefix "Subject: ", whereas the title goes out as it
        // is.
        h.p.builder.projectsubject = "Phase 2";
        builder::PutOutTitle(h.p);
        EXPECT_EQ(h.chart->gettitle1().toText(), "Office move");
        EXPECT_EQ(h.chart->gettitle2().toText(), "Subject: Phase 2");
    }
}

TEST(ScheduleLayout, SymbolShadowsOnlyWithHighlights)
{
    for (int highlights : {0, 1}) {
        Harness h;
        h.p.wizard.highlights = highlights;
        builder::setsymbolshadows(h.p);
        // Three toolbox symbols spread over the numbers 1 to 32 stand in for the whole set.
        for (int symbol : {1, 17, 32}) {
            EXPECT_EQ(h.chart->gettoolboxsymbolproperty(symbol, "ShowShadow").toLong(), highlights);
            EXPECT_EQ(h.chart->gettoolboxsymbolproperty(symbol, "Highlight").toLong(), highlights);
            // Size and colour are checked only when shadows are on; with highlights off, the two
            // switches at 0 are what counts.
            if (highlights == 1) {
                EXPECT_EQ(h.chart->gettoolboxsymbolproperty(symbol, "ShadowSize").toLong(), 2);
                // The colour is packed into one number, each part weighted 256 times the one
                // before. Three equal parts of 219 make a light grey, 14408667.
                EXPECT_EQ(h.chart->gettoolboxsymbolproperty(symbol, "ShadowColor").toLong(),
                          219 + 219 * 256 + 219 * 65536);
            }
        }
    }
}

// A line of ten days: the share of it that has passed, times the factor, as a percentage.
TEST(ScheduleLayout, ExpectedPercentComplete)
{
    // The cells belong to columns 11 to 14: the length in days, the days passed, the share passed,
    // and the percentage after the factor. The shading is checked apart from them because it does
    // not always equal the percentage.
    struct Case {
        const char* current;
        double factor;
        double shaded; // 0: no shading
        const char* cells[4];
    };
    // On 7 March 4 of 10 days have passed, a share of 0.4, which gives 40 percent. A factor of 3
    // would make 120, so the cell is capped at 100 and the line stays unshaded; 0.5 gives 20. On
    // 18 March the share is 1.5, written uncapped, while the percentage stops at 100. The factor
    // leaves the share cell unchanged.
    const Case cases[] = {
        {"03/07/2025", 1, 40, {"10", "4", "0.4", "40"}},  {"03/07/2025", 3, 0, {"10", "4", "0.4", "100"}},
        {"03/18/2025", 1, 0, {"10", "15", "1.5", "100"}}, {"03/07/2025", 0.5, 20, {"10", "4", "0.4", "20"}},
        {"03/01/2025", 1, 0, {"10", "0", "0", "0"}}, // before the start nothing is expected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " x" + std::to_string(c.factor));
        Harness h;
        // Two symbols ten days apart give the line its length, and the current date has to be set
        // before the call that measures against it.
        h.chart->AddSymbol(1, "03/03/2025", 3);
        h.chart->AddSymbol(1, "03/13/2025", 4);
        h.chart->SetCurrentDate(c.current);
        builder::setexpectedpercentcomplete(h.p, 1, c.factor);
        EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), c.shaded);
        for (int column = 11; column <= 14; ++column)
            EXPECT_EQ(h.chart->getcelltext(1, column).toText(), c.cells[column - 11]) << column;
    }
    {
        // A line of one symbol is left alone.
        Harness h;
        // With a single symbol there is no second date to measure a length to, so neither the
        // cells nor the shading may be written.
        h.chart->AddSymbol(1, "03/03/2025", 7);
        h.chart->SetCurrentDate("03/07/2025");
        builder::setexpectedpercentcomplete(h.p, 1, 1);
        EXPECT_EQ(h.chart->getcelltext(1, 11).toText(), "");
        EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), 0);
    }
}

struct LegendItem {
    int item;
    const char* text1;
    const char* text2;
    int a, b, c; // symbology; all 0 when the item is not written
};

// Legend items 4/5 for optional symbols 1 and 2, 9/10 for symbols 3 and 4.
TEST(ScheduleLayout, DateSymbolLegend)
{
    struct Case {
        const char* name;
        std::array<const char*, 4> fields;
        int bar1, bar2;
        std::vector<LegendItem> items;
    };
    // An unused first symbol suppresses everything, even with later fields filled and both bars
    // on. A bar merges a pair into one item: 21, 6, 22 is the first symbol's type, the connector
    // and the second symbol's type. Without a bar each date gets its own item, with 1 and 1 in the
    // other two places. In the last case "Text 1" gets no item either, and "Deadline" is dropped
    // because "Cost" before it is not a date.
    const std::vector<Case> cases = {
        {"first symbol unused: nothing at all", {"none", "Start", "Baseline Finish", "Deadline"}, 1, 1, {}},
        {"first symbol alone",
         {"Baseline Start", "none", "none", "none"},
         0,
         0,
         {{4, "Baseline Start", "", 21, 1, 1}}},
        {"a pair joined by a bar",
         {"Baseline Start", "Baseline Finish", "none", "none"},
         1,
         0,
         {{4, "Baseline Start", "Baseline Finish", 21, 6, 22}}},
        {"a pair without a bar, and the second pair joined",
         {"Baseline Start", "Deadline", "Early Start", "Early Finish"},
         0,
         1,
         {{4, "Baseline Start", "", 21, 1, 1},
          {5, "Deadline", "", 22, 1, 1},
          {9, "Early Start", "Early Finish", 23, 7, 24}}},
        {"second pair without a date in its first field is left alone",
         {"Baseline Start", "Text 1", "Cost", "Deadline"},
         0,
         0,
         {{4, "Baseline Start", "", 21, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        startup::setupdatefields(h.p);
        auto& w = h.p.wizard;
        w.ganttoptionalsymbols1 = c.fields[0];
        w.ganttoptionalsymbols2 = c.fields[1];
        w.ganttoptionalsymbols3 = c.fields[2];
        w.ganttoptionalsymbols4 = c.fields[3];
        // The four types and two connectors are all different, so an expected triple such as 23,
        // 7, 24 shows exactly which settings it was built from.
        w.ganttoptionalsymbols1type = 21;
        w.ganttoptionalsymbols2type = 22;
        w.ganttoptionalsymbols3type = 23;
        w.ganttoptionalsymbols4type = 24;
        w.ganttshowoptionalbar1 = c.bar1;
        w.ganttshowoptionalbar2 = c.bar2;
        w.optionalconnector1 = 6;
        w.optionalconnector2 = 7;
        builder::setdatesymbollegend(h.p);
        // All four items are checked in every case, and one the case does not list must be empty,
        // so an unwanted legend entry fails as surely as a missing one.
        for (int item : {4, 5, 9, 10}) {
            LegendItem expected{item, "", "", 0, 0, 0};
            for (const auto& e : c.items)
                if (e.item == item) expected = e;
            SCOPED_TRACE(item);
            EXPECT_EQ(h.chart->getlegendproperty(item, "text1").toText(), expected.text1);
            EXPECT_EQ(h.chart->getlegendproperty(item, "text2").toText(), expected.text2);
            const auto& legend = h.document().legend;
            // Looking the item up with find keeps the check from adding an entry, and an absent
            // item counts as three zeros.
            auto found = legend.find(item);
            int a = found == legend.end() ? 0 : found->second.a;
            int b = found == legend.end() ? 0 : found->second.b;
            int cc = found == legend.end() ? 0 : found->second.c;
            EXPECT_EQ(a, expected.a);
            EXPECT_EQ(b, expected.b);
            EXPECT_EQ(cc, expected.c);
        }
    }
}

// The basic Gantt of the example plan, built from start to end: its columns, headings, time scale
// and symbols.
TEST(ScheduleLayout, BasicGanttOfTheExamplePlan)
{
    buildtest::Harness h;
    auto application = h.plans.create("MSProject.Application");
    ASSERT_TRUE(application->fileopen(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", true));
    // The build works on the application and project held in its state, so both are stored before
    // GetProjectInformation reads the plan's details and before the build starts.
    h.p.builder.objprojectnew = application;
    h.p.builder.objproject = application->activeproject();
    builder::GetProjectInformation(h.p);
    auto& w = h.p.wizard;
    w.majortypestring = "gantt";
    w.minortypestring = "basicgantt";
    w.columnleft1 = "Name";
    w.columnleft2 = "Start";
    w.columnleft3 = "Finish";
    w.columnright1 = "% Complete";
    h.p.builder.linesperpage = 20;
    ASSERT_TRUE(h.build());
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;

    auto& chart = *h.chart;
    // These lists count from 0 and the chart's columns from 1, hence column - 1 below. A tag is
    // the short lower-case field name, while the heading is the text shown: the field "Name" is
    // headed "Task name".
    const char* tags[] = {"name", "start", "finish"};
    const char* headings[] = {"Task name", "Start", "Finish"};
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(chart.getcolumnproperty(column, "ColumnTag").toText(), tags[column - 1]);
        EXPECT_EQ(chart.getcolumnproperty(column, "ColumnHeadingLine1").toText(), headings[column - 1]);
    }
    // The first right-hand column lands in column 11, however few columns are used on the left.
    EXPECT_EQ(chart.getcolumnproperty(11, "ColumnTag").toText(), "%complete");
    // The smart column of the percentages came back at the end of the build.
    EXPECT_EQ(chart.getcolumnproperty(11, "SmartColumn").toText(), "Values");
    ASSERT_GE(h.lines(), 3);
    EXPECT_EQ(h.cell(1, 1), "Office move");
    EXPECT_EQ(h.cell(1, 2), "03/01/2027");
    EXPECT_EQ(h.cell(1, 3), "04/07/2027");

    // Five weeks of plan: months over weeks, and a window that holds the plan.
    EXPECT_EQ(h.document().headings[0].unit, "Monthly");
    // From 1 March to 7 April is 37 days, past the 32 at which weeks replace days in the second
    // row.
    EXPECT_EQ(h.document().headings[1].unit, "Weekly");
    // Both ends of the window are optional values, so they must be present before they are
    // dereferenced below.
    ASSERT_TRUE(h.document().start && h.document().end);
    // The window may be wider than the plan, so its ends are compared as limits and not as exact
    // dates.
    EXPECT_LE(*h.document().start, common::makeDate(2027, 3, 1));
    EXPECT_GE(*h.document().end, common::makeDate(2027, 4, 7));

    // Every line has its symbols; the milestones are drawn as milestones, and links are drawn.
    long milestones = 0;
    for (long line = 1; line <= h.lines(); ++line) {
        EXPECT_GT(chart.getnumberofsymbolsinline(line).toLong(), 0) << line;
        // Symbols within a line count from 1, like the lines themselves. Those of type 7 are
        // counted as milestones over the whole chart.
        for (int symbol = 1; symbol <= chart.getnumberofsymbolsinline(line).toLong(); ++symbol)
            milestones += chart.getsymbolproperty(line, symbol, "symboltype").toLong() == 7 ? 1 : 0;
    }
    // The number of milestones is exact because the example plan fixes it; for links it is enough
    // that some were drawn.
    EXPECT_EQ(milestones, 2);
    EXPECT_GT(h.connectors(), 0);
}

} // namespace
