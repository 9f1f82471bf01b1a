// The wizard's fields become chart columns; the smart columns are put aside and come back.
#include "builder/columns.h"

#include "common/text.h"
#include "layoutharness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

namespace {

using layouttest::Harness;

// The properties one chart column should show after the set-up, compared field by field in
// expectcolumn. The texts are compared exactly, so smart must be "none" in lower case and a tag
// must be in its key form.
struct Expected {
    std::string tag;
    double width;
    std::string heading1;
    std::string heading2;
    int align;
    std::string smart;
    int currency;
    std::string decimals; // "" when the column does not set them
};

// Sets the first five fields on each side. Right fields 6 to 10 keep what the harness gave them,
// so a test that needs one sets it itself.
void setfields(Harness& h, const std::array<const char*, 5>& left, const std::array<const char*, 5>& right)
{
    auto& w = h.p.wizard;
    // The wizard keeps its fields as separate members, so these pointers give them an index;
    // writing through them changes the wizard's own strings.
    std::string* l[] = {&w.columnleft1, &w.columnleft2, &w.columnleft3, &w.columnleft4, &w.columnleft5};
    std::string* r[] = {&w.columnright1, &w.columnright2, &w.columnright3, &w.columnright4, &w.columnright5};
    for (size_t i = 0; i < 5; ++i) {
        *l[i] = left[i];
        *r[i] = right[i];
    }
}

// Reads the column back through the chart's properties, not the builder's records, so it proves
// what reached the chart. The checks are EXPECTs, so one wrong property does not hide the others,
// and the trace names the column because every call fails on the same lines.
void expectcolumn(Harness& h, int column, const Expected& e)
{
    SCOPED_TRACE("column " + std::to_string(column));
    auto& chart = *h.chart;
    EXPECT_EQ(chart.getcolumnproperty(column, "ColumnTag").toText(), e.tag);
    EXPECT_DOUBLE_EQ(chart.getcolumnproperty(column, "Width").toDouble(), e.width);
    EXPECT_EQ(chart.getcolumnproperty(column, "ColumnHeadingLine1").toText(), e.heading1);
    EXPECT_EQ(chart.getcolumnproperty(column, "ColumnHeadingLine2").toText(), e.heading2);
    EXPECT_EQ(chart.getcolumnproperty(column, "TextAlign").toLong(), e.align);
    EXPECT_EQ(chart.getcolumnproperty(column, "SmartColumn").toText(), e.smart);
    EXPECT_EQ(chart.getcolumnproperty(column, "DisplayColumnAsCurrency").toLong(), e.currency);
    // An empty text means the decimals are not compared at all, not that they must be empty. The %
    // Complete column is a Values column and still leaves them unchecked.
    if (!e.decimals.empty()) {
        EXPECT_EQ(chart.getcolumnproperty(column, "NumberDecimals").toText(), e.decimals);
    }
}

// A column the set-up passed over: an inch wide, with no tag, no headings and no smart kind.
// Comparing with it shows that a skipped field left nothing behind.
const Expected untouched{"", 1.0, "", "", 0, "none", 0, ""};

// Follows ten fields through SetUpColumns into both column ranges, then checks the records the
// builder keeps for later steps. Columns 1 to 5 serve the left fields and columns from 11 on the
// right ones.
TEST(Columns, FieldsBecomeColumnsWithHeadingsWidthsAndFormats)
{
    Harness h;
    setfields(h, {"Name", "Start", "none", "", "Baseline 1 Cost"},
              {"% Complete", "Number 7", "none", "Text 3", "CPI"});
    // Set to show the difference between the two effects: the field is still turned into its key
    // form, "cost", but gets no column, so column 15 stays untouched.
    h.p.wizard.columnright6 = "Cost";
    builder::SetUpColumns(h.p);
    EXPECT_TRUE(h.desktop.messages.empty());

    // The name column's width comes from its 40 characters: 40 * 0.5 / 6 is about 3.33 inches. The
    // other columns set up here are one inch wide.
    expectcolumn(h, 1, {"name", 40 * 0.5 / 6, "Task name", "", 0, "none", 0, ""});
    EXPECT_DOUBLE_EQ(h.chart->getcolumnproperty(1, "Indent").toDouble(), 0.25);
    expectcolumn(h, 2, {"start", 1.0, "Start", "", 2, "none", 0, ""});
    EXPECT_DOUBLE_EQ(h.chart->getcolumnproperty(2, "Indent").toDouble(), 0.0);
    // Left fields 3 and 4 are unset; the fifth always goes to column 5.
    expectcolumn(h, 3, untouched);
    expectcolumn(h, 4, untouched);
    // The field name is split over the two heading lines, while the tag is the whole name in lower
    // case without spaces. The cost in the name makes it a currency column.
    expectcolumn(h, 5, {"baseline1cost", 1.0, "Baseline 1", "Cost", 2, "Values", 1, ""});
    EXPECT_EQ(h.chart->getcolumnproperty(5, "fontsize").toLong(), -1);

    // Right fields from column 11 on, unset ones skipped without a gap.
    expectcolumn(h, 11, {"%complete", 1.0, "%", "Complete", 2, "Values", 0, ""});
    // A number field is split as well, its heading in lower case and with 2 decimals, whereas Text
    // 3 keeps its number on the first heading line.
    expectcolumn(h, 12, {"number7", 1.0, "number", "7", 2, "Values", 0, "2"});
    expectcolumn(h, 13, {"text3", 1.0, "Text 3", "", 2, "none", 0, ""});
    expectcolumn(h, 14, {"cpi", 1.0, "CPI", "", 2, "Values", 0, "2"});
    // Right fields 6 to 10 are not set up.
    expectcolumn(h, 15, untouched);
    // Four right fields were set, so the next free place is 11 + 4 = 15.
    EXPECT_EQ(h.p.builder.nextcolumn, 15);

    // The column fields are left in key form for the task lines.
    EXPECT_EQ(h.p.wizard.columnleft1, "name");
    EXPECT_EQ(h.p.wizard.columnleft5, "baseline1cost");
    EXPECT_EQ(h.p.wizard.columnright1, "%complete");
    EXPECT_EQ(h.p.wizard.columnright6, "cost");
    EXPECT_EQ(h.p.builder.columncharwidths[0], 40);
    // The name column plus six columns of one inch, two more on the left and four on the right:
    // about 9.33 inches.
    EXPECT_DOUBLE_EQ(h.p.builder.totalcolumnwidth, 40 * 0.5 / 6 + 6.0);
    EXPECT_EQ(h.p.startup.statustext, "finish");
}

// Left fields 1 to 4 close up over unset ones, but the fifth keeps column 5. In the second case
// Duration and Work, the third and fourth fields, land in columns 1 and 2, while Cost stays in
// column 5. Right fields close up from column 11, so a lone fifth one lands there.
TEST(Columns, FieldPlacementTable)
{
    struct Case {
        std::array<const char*, 5> left;
        std::array<const char*, 5> right;
        std::map<int, std::string> tags; // chart column -> tag; every other column has none
    };
    const Case cases[] = {
        {{"none", "none", "none", "none", "none"},
         {"Start", "none", "Finish", "none", "none"},
         {{11, "start"}, {12, "finish"}}},
        {{"none", "none", "Duration", "Work", "Cost"},
         {"none", "none", "none", "none", "none"},
         {{1, "duration"}, {2, "work"}, {5, "cost"}}},
        {{"Name", "Start", "Finish", "Duration", "none"},
         {"none", "none", "none", "none", "Text 1"},
         {{1, "name"}, {2, "start"}, {3, "finish"}, {4, "duration"}, {11, "text1"}}},
    };
    for (const Case& c : cases) {
        // Each case needs its own harness, because SetUpColumns rewrites the field names and
        // leaves columns and counters filled.
        Harness h;
        setfields(h, c.left, c.right);
        builder::SetUpColumns(h.p);
        for (int column = 1; column <= 20; ++column) {
            auto found = c.tags.find(column);
            EXPECT_EQ(h.chart->getcolumnproperty(column, "ColumnTag").toText(),
                      found == c.tags.end() ? "" : found->second)
                << "column " << column << " of " << c.left[0] << "/" << c.right[0];
        }
    }
}

TEST(Columns, SecondLeftFieldCountsAsSetUnlessEmpty)
{
    // The other fields must sort after a blank; the second only has to be there.
    Harness h;
    // Three fields hold a single blank, but only the second left one counts as set. It takes
    // column 1, so the next left column is 2 and the next right one is still 11. The alignment
    // tells the columns apart: 2 for a formatted text column, 0 for one never formatted.
    setfields(h, {" ", " ", "none", "none", "none"}, {" ", "none", "none", "none", "none"});
    builder::SetUpColumns(h.p);
    EXPECT_EQ(h.chart->getcolumnproperty(1, "TextAlign").toLong(), 2); // formatted, as a text column
    EXPECT_EQ(h.chart->getcolumnproperty(2, "TextAlign").toLong(), 0);
    EXPECT_EQ(h.chart->getcolumnproperty(11, "TextAlign").toLong(), 0);
    EXPECT_EQ(h.p.builder.nextleftcolumn, 2);
    EXPECT_EQ(h.p.builder.nextcolumn, 11);
}

// "Later" means later in the list text, percent, cost, number, not later in the field name: "cost
// percent" ends as a currency column without a percent sign, and "textnumber" becomes a Values
// column.
TEST(Columns, FormatFamilyFromTheFieldName)
{
    struct Case {
        const char* field;
        int align;
        int currency;
        const char* smart;
        const char* addpercent; // calculation property, "" when not written
    };
    // The field name decides over the code passed in: a later word of text, percent, cost,
    // number replaces an earlier one, unless the field's own row gives its code.
    const Case cases[] = {
        {"fixed cost", 2, 1, "Values", "0"},
        {"cost percent", 2, 1, "Values", "0"},
        {"percent done", 2, 0, "Values", "1"},
        {"textnumber", 2, 0, "Values", "0"},
        {"my text", 2, 0, "none", ""},
        {"duration", 1, 0, "none", ""},
        // A field whose row gives its code keeps it, as its column headings were chosen.
        {"fixed cost accrual", 2, 0, "none", ""},
        {"outline number", 2, 0, "none", ""},
        {"baseline cost", 2, 1, "Values", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Harness h;
        std::string field = c.field;
        double width = 0.4;
        // The same code goes in for every case, so the differences in the results come from the
        // field name alone.
        std::int16_t code = 1;
        builder::formatsinglecolumn(h.p, 7, "Line 1", "Line 2", width, code, field);
        EXPECT_EQ(h.chart->getcolumnproperty(7, "TextAlign").toLong(), c.align);
        EXPECT_EQ(h.chart->getcolumnproperty(7, "DisplayColumnAsCurrency").toLong(), c.currency);
        EXPECT_EQ(h.chart->getcolumnproperty(7, "SmartColumn").toText(), c.smart);
        // The document's columns count from 0, so index 6 is chart column 7.
        auto& calculation = h.document().columns[6].calculation;
        EXPECT_EQ(calculation.get("AddPercentSign").toText(), c.addpercent);
        EXPECT_DOUBLE_EQ(width, 1.0); // raised to an inch, in the caller's variable
        // The call also changes the caller's field, taking out its spaces: "fixed cost" comes back
        // as "fixedcost".
        EXPECT_EQ(field, common::replaceAll(c.field, " ", ""));
        EXPECT_EQ(h.chart->getcolumnproperty(7, "ColumnTag").toText(), common::keyOf(c.field));
    }
}

// The field names "leave" and "special" mark a column that belongs to the template: its tag, smart
// kind, heading and alignment survive the call.
TEST(Columns, TemplateColumnsKeepTheirContent)
{
    for (const char* kind : {"leave", "special"}) {
        Harness h;
        h.chart->setcolumnproperty(3, "ColumnTag", "templatefield");
        h.chart->setcolumnproperty(3, "SmartColumn", "Stoplight");
        h.chart->setcolumnproperty(3, "ColumnHeadingLine1", "Template");
        h.chart->setcolumnproperty(3, "TextAlign", 1);
        std::string field = kind;
        // Differs from the column's starting width of 1, so the last check would show it if the
        // width were applied.
        double width = 3;
        std::int16_t code = 2;
        builder::formatsinglecolumn(h.p, 3, "Heading", "", width, code, field);
        EXPECT_EQ(h.chart->getcolumnproperty(3, "ColumnTag").toText(), "templatefield");
        EXPECT_EQ(h.chart->getcolumnproperty(3, "SmartColumn").toText(), "Stoplight");
        EXPECT_EQ(h.chart->getcolumnproperty(3, "ColumnHeadingLine1").toText(), "Template");
        EXPECT_EQ(h.chart->getcolumnproperty(3, "TextAlign").toLong(), 1);
        EXPECT_DOUBLE_EQ(h.chart->getcolumnproperty(3, "Width").toDouble(), 1.0);
    }
}

TEST(Columns, PageWidensWhenTheColumnsDoNotFit)
{
    // The page needs the sum of the column widths plus 6 inches. Ten columns of an inch give 16;
    // with a name column it is 9 + 3.33 + 6, about 18.33. A page already wide enough, as the one
    // of 20 inches, keeps its width.
    struct Case {
        double page;
        bool withname;
        double expected;
    };
    // Ten columns of an inch need 16 inches; a name column adds 2 1/3.
    const Case cases[] = {{11, false, 16}, {20, false, 20}, {11, true, 10 * 1.0 - 1.0 + 40 * 0.5 / 6 + 6}};
    for (const Case& c : cases) {
        Harness h;
        setfields(h, {c.withname ? "Name" : "Start", "Finish", "Duration", "Work", "Cost"},
                  {"Text 1", "Text 2", "Text 3", "Text 4", "Text 5"});
        h.p.builder.pagesizex = c.page;
        h.p.builder.pagesizey = 8.5;
        // The page size stands both in the builder and in the chart, so both start equal here and
        // both are checked after the widening.
        h.chart->setpagesize(c.page, 8.5);
        builder::SetUpColumns(h.p);
        EXPECT_DOUBLE_EQ(h.p.builder.pagesizex, c.expected);
        EXPECT_NEAR(common::val(h.chart->getpagewidth().toText()), c.expected, 1e-9);
    }
}

TEST(Columns, FontAndSymbolSizes)
{
    // The symbol size goes up in steps with the schedule height each line gets. The cases at 0.15,
    // 0.2 and 0.25 sit on the band edges.
    struct Case {
        double perline; // inches of schedule per line
        double size;
    };
    const Case cases[] = {{0.1, 0.3}, {0.15, 0.5}, {0.2, 0.5}, {0.22, 0.6}, {0.25, 0.6}, {0.3, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perline);
        Harness h;
        double height = h.chart->getscheduleheight().toDouble();
        // Above one inch, even the widest case, 0.3 inches a line, gives at least 4 lines, since 1
        // / 0.3 rounds up to 4.
        ASSERT_GT(height, 1);
        // Enough lines that each gets at most `perline` inches (the band edges belong to the band below).
        h.p.builder.linesperpage = static_cast<long>(std::ceil(height / c.perline));
        // With only 3 lines the call would put 12 in their place, as the next test shows, and the
        // case would measure another band.
        ASSERT_GE(h.p.builder.linesperpage, 4);
        h.p.builder.chartfontsize = 9;
        builder::setfontandsymbolsizes(h.p);
        EXPECT_DOUBLE_EQ(h.chart->getmiscproperty("symbolsize").toDouble(), c.size);
        EXPECT_DOUBLE_EQ(h.chart->getfontsize(1).toDouble(), 9);
        EXPECT_DOUBLE_EQ(h.chart->getfontsize(2).toDouble(), 8);
    }
}

// A page 2 inches wide becomes 11 and 3 lines become 12 in the builder's values, while the valid
// height of 8.5 is kept.
TEST(Columns, PageAndLinesPerPageRepairedInTheBuildOnly)
{
    Harness h;
    h.chart->setpagesize(2, 8.5);
    h.p.builder.pagesizex = 2;
    h.p.builder.pagesizey = 8.5;
    h.p.builder.linesperpage = 3;
    builder::setfontandsymbolsizes(h.p);
    EXPECT_DOUBLE_EQ(h.p.builder.pagesizex, 11);
    EXPECT_DOUBLE_EQ(h.p.builder.pagesizey, 8.5);
    EXPECT_EQ(h.p.builder.linesperpage, 12);
    EXPECT_DOUBLE_EQ(common::val(h.chart->getpagewidth().toText()), 2); // the page itself is not set here
    EXPECT_EQ(h.p.startup.statustext, "finish");
}

// The call with 0 remembers each column's smart kind and hidden state and sets the kinds to
// "none"; the call with 1 puts both back. The two belong together, in that order, on the same
// program.
TEST(Columns, SmartColumnsAreSwitchedOffAndRestoredExactly)
{
    Harness h;
    auto& chart = *h.chart;
    chart.setcolumnproperty(5, "SmartColumn", "Calculated"); // a template's calculated column 5
    chart.setcolumnproperty(11, "SmartColumn", "Values");
    chart.setcolumnproperty(14, "SmartColumn", "Stoplight");
    chart.setcolumnproperty(3, "Hidden", "Yes");
    chart.setcolumnproperty(12, "Hidden", "Yes");

    std::int16_t off = 0;
    builder::setresetsmartcolumns(h.p, off);
    for (int column = 1; column <= 20; ++column)
        EXPECT_EQ(chart.getcolumnproperty(column, "SmartColumn").toText(), "none") << column;

    // The task lines may show hidden columns; the restore hides them again.
    chart.setcolumnproperty(3, "Hidden", "no");
    chart.setcolumnproperty(12, "Hidden", "no");
    std::int16_t on = 1;
    builder::setresetsmartcolumns(h.p, on);
    EXPECT_EQ(chart.getcolumnproperty(5, "SmartColumn").toText(), "Calculated");
    EXPECT_EQ(chart.getcolumnproperty(11, "SmartColumn").toText(), "Values");
    EXPECT_EQ(chart.getcolumnproperty(14, "SmartColumn").toText(), "Stoplight");
    EXPECT_EQ(chart.getcolumnproperty(1, "SmartColumn").toText(), "none");
    // The hidden state was written as "Yes" and reads back as the number 1. Column 4, never
    // hidden, must not become hidden by the restore.
    EXPECT_EQ(chart.getcolumnproperty(3, "Hidden").toLong(), 1);
    EXPECT_EQ(chart.getcolumnproperty(12, "Hidden").toLong(), 1);
    EXPECT_EQ(chart.getcolumnproperty(4, "Hidden").toLong(), 0);
}

// With nothing put aside, a restore must not write blank remembered values over the chart: column
// 6 keeps its kind and no column becomes hidden.
TEST(Columns, RestoreWithoutSwitchOffChangesNothing)
{
    Harness h;
    h.chart->setcolumnproperty(6, "SmartColumn", "Values");
    std::int16_t on = 1;
    builder::setresetsmartcolumns(h.p, on);
    EXPECT_EQ(h.chart->getcolumnproperty(6, "SmartColumn").toText(), "Values");
    for (int column = 1; column <= 20; ++column)
        EXPECT_EQ(h.chart->getcolumnproperty(column, "Hidden").toLong(), 0);
}

TEST(Columns, FreeColumns)
{
    Harness h;
    auto& chart = *h.chart;
    // No column is free while every column has its width.
    EXPECT_EQ(builder::findfreecolumn(h.p), -1);
    // A column is free when its width is 0, its smart kind is "none" in either case of letters,
    // and its tag is empty or, as with "x", a single letter. Each row that is not free breaks just
    // one of these conditions.
    struct Case {
        int column;
        double width;
        const char* smart;
        const char* tag;
        bool free;
    };
    const Case cases[] = {
        {11, 0, "none", "", true},  {12, 0, "Values", "", false}, {13, 0, "none", "cost", false},
        {14, 0, "none", "x", true}, {15, 1, "none", "", false},   {16, 0, "NONE", "", true},
    };
    for (const Case& c : cases) {
        chart.setcolumnwidth(c.column, c.width);
        chart.setcolumnproperty(c.column, "SmartColumn", c.smart);
        chart.setcolumnproperty(c.column, "ColumnTag", c.tag);
        EXPECT_EQ(builder::iscolumnfree(h.p, c.column), c.free) << c.column;
    }
    // The search returns the lowest free column. Once 11 has a width again, it passes 12, which
    // has a smart kind, and 13, which has a tag, and stops at 14.
    EXPECT_EQ(builder::findfreecolumn(h.p), 11);
    chart.setcolumnwidth(11, 1);
    EXPECT_EQ(builder::findfreecolumn(h.p), 14);
}

TEST(Columns, ToolboxTextIsTransparent)
{
    Harness h;
    // The first and last toolbox symbols are made opaque beforehand, so the check proves that the
    // call reaches both ends of the range.
    for (int symbol : {1, 32})
        h.chart->settoolboxsymbolproperty(symbol, "TextBack", "Opaque");
    builder::settoolboxtrans(h.p);
    for (int symbol : {1, 16, 32})
        EXPECT_EQ(h.chart->gettoolboxsymbolproperty(symbol, "TextBack").toText(), "Transparent");
}

} // namespace
