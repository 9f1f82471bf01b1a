// The refresh's cases on small charts made through the engine's members: symbol tags and date
// fields, times, constraints, keys, slips lines, row cells, the unused symbol type and the report.
#include "refreshharness.h"

#include "existingchart/refreshreport.h"
#include "existingchart/rowcells.h"
#include "existingchart/slipsrows.h"
#include "existingchart/symbolrefresh.h"
#include "startup/errorroutine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using refreshtest::Refresh;

// The mark for a symbol whose task the plan lacks. The tests build their own symbols with other
// types (3, 5, 9, 19, 32), so a 29 found afterwards can only have come from the refresh.
constexpr int kUnused = 29;

// GoogleTest builds a new fixture for each test, so chart, plan and counters start fresh there;
// within a test they carry over from case to case. "chart" refers into "r" and must stay declared
// after it, because members are initialised in order of declaration.
struct Cases : ::testing::Test {
    Refresh r;
    platform::DraylineObject& chart = *r.chart;

    // Sets by hand the state the refresh functions read, because most tests here call them line by
    // line instead of running a whole refresh. A test that needs another plan, key field or chart
    // type overwrites these values before its first refresh call.
    void SetUp() override
    {
        auto application = r.plans.create("MSProject.Application");
        application->fileopen(refreshtest::fixture("keys.xml"), true);
        r.p.builder.objprojectnew = application;
        r.p.builder.objproject = application->activeproject();
        r.p.existing.unusedsymboltype = kUnused;
        r.p.wizard.majortypestring = "gantt";
        r.p.wizard.minortypestring = "basicgantt";
        r.p.wizard.starttextfield = "name";
    }
    // A line with one symbol at 01/01/2027 08:00 of type 3 carrying the tag.
    long lineWith(const std::string& tag, int type = 3, const std::string& text = "old text")
    {
        // Line numbers count from 1 while the vector counts from 0, so size + 1 is the next free
        // line. The calls below put content on it, which gives the next call a new number.
        const long line = static_cast<long>(r.document().lines.size()) + 1;
        chart.putcell(line, 1, std::string("line"));
        // The 8 and 0 before the text are the hour and minute, hence the 08:00 seen in the tests.
        // The tag comes last: the task's key, the date field and, optionally, the field that
        // supplies the text.
        chart.AddSymbol(line, std::string("01/01/2027"), type, 0, 0, 0, 0, 0, 8, 0, text, "", "", tag);
        return line;
    }
    std::string when(long line, int symbol = 1)
    {
        // In this format "nn" is the minutes, as "mm" is already the month.
        return common::formatDate(r.symbol(line, symbol).when, "mm/dd/yyyy hh:nn");
    }
};

TEST_F(Cases, SymbolTagsFollowTheirDateFields)
{
    struct Case {
        const char* tag;
        const char* moved; // date and time after the refresh; nullptr: unchanged
        bool marked;
    };
    // A key without a date field ("5") is marked although task 5 exists, as are a key the plan
    // lacks and one that is no number. A known task with an unknown or empty field is left as it
    // was, and so is a symbol without a tag. Blanks around the parts and letter case do not
    // matter.
    const Case cases[] = {
        {"5,finish", "05/07/2027 08:00", false},
        {"5,fn", "05/07/2027 08:00", false},
        {"5,b1f", "05/06/2027 08:00", false},
        {"5,dt10", "05/12/2027 08:00", false},
        {"5,csd", "05/03/2027 08:00", false},
        {"5,rs", "05/04/2027 08:00", false},
        {"5,nosuchfield", nullptr, false},
        {"5,date1", nullptr, false}, // a date the plan leaves empty
        {"5", nullptr, true},
        {"99,finish", nullptr, true},
        {"abc,finish", nullptr, true},
        {"", nullptr, false},
        {" 5 , Finish ", "05/07/2027 08:00", false},
    };
    for (const Case& c : cases) {
        const long line = lineWith(c.tag);
        existingchart::RefreshRowOfSymbols(r.p, line);
        EXPECT_EQ(when(line), c.moved ? c.moved : "01/01/2027 08:00") << c.tag;
        // The highlight goes with a moved date only: a marked symbol changes its type but is not
        // highlighted.
        EXPECT_EQ(r.symbol(line, 1).highlight, c.moved != nullptr) << c.tag;
        EXPECT_EQ(r.symbol(line, 1).toolbox, c.marked ? kUnused : 3) << c.tag;
    }
    // The counter runs on through the whole loop. Seven of the thirteen cases give a new date:
    // finish, fn, b1f, dt10, csd, rs and the padded " 5 , Finish ".
    EXPECT_EQ(r.p.existing.datechanges, 7);
}

// The plan's figures a line keeps are those of every task it draws as the plan has them now: its
// cells' task and each symbol's, one each however many symbols draw it, in the order first drawn.
TEST_F(Cases, ALineKeepsThePlanFiguresOfEachTaskItDraws)
{
    struct Case {
        const char* cell;              // the cells' task; "" for none
        std::vector<const char*> tags; // the line's symbols
        std::vector<const char*> kept; // the starts of the figures kept
    };
    // Task 5 starts on 05/03 and task 7 on 05/21, so the start dates tell which tasks were kept.
    // In the second case the cells' task 5 comes first and its symbol adds no second entry. In the
    // third, 99 is not in the plan and gives nothing. In the last, the tag "5" names no field, so
    // only the cells' task 7 counts.
    const Case cases[] = {
        {"5", {"5,start", "5,finish"}, {"05/03/2027 08:00"}},
        {"5", {"7,finish", "5,finish", "7,start"}, {"05/03/2027 08:00", "05/21/2027 08:00"}},
        {"", {"99,finish", "7,finish", "5,start"}, {"05/21/2027 08:00", "05/03/2027 08:00"}},
        {"7", {"5", "99,finish"}, {"05/21/2027 08:00"}},
    };
    for (const Case& c : cases) {
        const long line = lineWith(c.tags.front());
        for (size_t n = 1; n < c.tags.size(); ++n)
            chart.AddSymbol(line, std::string("01/01/2027"), 3, 0, 0, 0, 0, 0, 8, 0, "old text", "", "",
                            c.tags[n]);
        if (*c.cell) chart.putcelltag(line, 1, c.cell);
        existingchart::RefreshRowOfSymbols(r.p, line);
        std::vector<std::string> starts;
        // Read after the refresh, since that is what stores the figures on the line.
        for (const auto& figures : chart.getplantasks(line))
            starts.push_back(common::formatDate(figures.start, "mm/dd/yyyy hh:nn"));
        EXPECT_EQ(starts, std::vector<std::string>(c.kept.begin(), c.kept.end())) << c.tags.front();
    }
}

// Task 7 finishes on 05/21/2027 at 17:00. The symbol is first put on that same day at 08:00, so
// only the hour differs and ignoretimes alone decides whether this is a change.
TEST_F(Cases, TimesAreComparedOnlyWhenAskedFor)
{
    for (int ignore : {0, 1}) {
        r.p.existing.ignoretimes = ignore;
        // Both rounds share one counter, so it is reset for the second to be judged by itself.
        r.p.existing.datechanges = 0;
        const long line = lineWith("7,finish");
        chart.setsymbolproperty(line, 1, "Date", std::string("05/21/2027"));
        existingchart::RefreshRowOfSymbols(r.p, line);
        EXPECT_EQ(when(line), ignore ? "05/21/2027 08:00" : "05/21/2027 17:00") << ignore;
        EXPECT_EQ(r.p.existing.datechanges, ignore ? 0 : 1) << ignore;
    }
    // The report text is not cleared between the rounds, so the entry written with ignoretimes 0
    // can still be found after the loop.
    EXPECT_NE(r.p.existing.reporttext.find(" Old Date: 05/21/2027 08:00 New Date: 05/21/2027 17:00"),
              std::string::npos);
}

// The refresh of a whole chart keeps what its lines ask alike (date texts, tasks, date fields) from
// line to line: each line must still come out as it does refreshed alone.
TEST_F(Cases, LinesRefreshedTogetherComeOutAsEachRefreshedAlone)
{
    // With times ignored, tasks finishing on one day at different hours could not be told apart,
    // and a wrongly shared date would go unnoticed.
    r.p.existing.ignoretimes = 0;
    r.p.wizard.starttextfield = "name";
    // Each line's symbol tags: tasks finishing on one day at other hours, one task twice, a task
    // the plan lacks, a text field, a date field the refresh does not know, a key that is no number.
    const std::vector<std::vector<std::string>> lines = {
        {"5,finish,name", "6,finish,name"},
        {"6,finish", "5,finish"},
        {"8,bf,name", "8,start"},
        {"5,start,name", "5,finish,name"},
        {"99,finish", "7,finish"},
        {"7,nosuchfield", "abc,finish"},
        {"6,b1f", "6,fn,name"},
        {"7,start", "7,finish"},
    };
    const auto add = [&](const std::vector<std::string>& tags) {
        const long line = lineWith(tags.front());
        for (size_t n = 1; n < tags.size(); ++n)
            chart.AddSymbol(line, std::string("01/01/2027"), 3, 0, 0, 0, 0, 0, 8, 0, "old text", "", "",
                            tags[n]);
        return line;
    };
    std::vector<long> alone, together;
    for (const auto& tags : lines) {
        // These lines are refreshed one at a time before pass.active is set, which makes them the
        // yardstick for the second set.
        alone.push_back(add(tags));
        existingchart::RefreshRowOfSymbols(r.p, alone.back());
        existingchart::RefreshColumnsOnTaskRow(r.p, alone.back());
    }
    // The second set is built from the same tags, dates and texts, so a difference in the outcome
    // can only come from refreshing the lines in one pass.
    for (const auto& tags : lines)
        together.push_back(add(tags));
    // Turns on the keeping of answers between lines. It is switched off again by resetting the
    // whole pass after the loop, which also drops whatever was kept.
    r.p.existing.pass.active = true;
    for (long line : together) {
        existingchart::RefreshRowOfSymbols(r.p, line);
        existingchart::RefreshColumnsOnTaskRow(r.p, line);
    }
    r.p.existing.pass = {};
    // Symbol numbers count from 1 and the tags from 0, hence symbol - 1 in the failure texts.
    for (size_t n = 0; n < lines.size(); ++n)
        for (int symbol = 1; symbol <= static_cast<int>(lines[n].size()); ++symbol) {
            const auto& was = r.symbol(alone[n], symbol);
            const auto& is = r.symbol(together[n], symbol);
            EXPECT_EQ(when(together[n], symbol), when(alone[n], symbol)) << lines[n][symbol - 1];
            EXPECT_EQ(is.highlight, was.highlight) << lines[n][symbol - 1];
            EXPECT_EQ(is.toolbox, was.toolbox) << lines[n][symbol - 1];
            EXPECT_EQ(is.text[0].str(), was.text[0].str()) << lines[n][symbol - 1];
        }
    // The last line's task starts and finishes on one day at two hours.
    EXPECT_EQ(when(together.back(), 1), "05/21/2027 08:00");
    // Fixed values on top of the comparison: if both sets were wrong in the same way, comparing
    // them would not show it. An answer kept by day alone would give both symbols the same hour.
    EXPECT_EQ(when(together.back(), 2), "05/21/2027 17:00");
}

// Task 99 is not in the plan, so a type 3 symbol with this tag would become 29. Type 19 is exempt
// because its toolbox entry has the usage "status", type 32 by its number.
TEST_F(Cases, StatusSymbolsAndType32AreNeverMarked)
{
    chart.settoolboxsymbolproperty(19, "usage", "status");
    const long status = lineWith("99,finish", 19);
    const long type32 = lineWith("99,finish", 32);
    existingchart::RefreshRowOfSymbols(r.p, status);
    existingchart::RefreshRowOfSymbols(r.p, type32);
    EXPECT_EQ(r.symbol(status, 1).toolbox, 19);
    EXPECT_EQ(r.symbol(type32, 1).toolbox, 32);
    // With refreshhighlight at 0 even an ordinary type 3 symbol keeps its type when its task is
    // gone.
    r.p.existing.refreshhighlight = 0;
    const long quiet = lineWith("99,finish");
    existingchart::RefreshRowOfSymbols(r.p, quiet);
    EXPECT_EQ(r.symbol(quiet, 1).toolbox, 3);
}

TEST_F(Cases, AConstraintGoesOntoTheDateFieldsChosen)
{
    // The field name is given with a blank and in small letters, yet it must find the task's
    // Date2.
    r.p.existing.constraintfield = "date 2";
    r.p.existing.constrainttype = 2;
    struct Case {
        const char* datefield;
        const char* tag;
        bool constrained;
    };
    // constraintdatefield is compared with the field in the symbol's tag: "start" does not match
    // "5,finish", while "alldatefields" matches whatever the tag names. A match is not enough,
    // though: task 7 has no Date2, so its symbol gets no constraint.
    for (const Case& c :
         {Case{"alldatefields", "5,finish", true}, Case{"start", "5,finish", false},
          Case{"finish", "5,fn", false} /* only long names match */, Case{"finish", "5,finish", true},
          Case{"alldatefields", "7,finish", false} /* no Date2 */}) {
        r.p.existing.constraintdatefield = c.datefield;
        const long line = lineWith(c.tag);
        existingchart::RefreshRowOfSymbols(r.p, line);
        EXPECT_EQ(r.symbol(line, 1).constraint.empty(), !c.constrained) << c.datefield << " " << c.tag;
        if (c.constrained) {
            EXPECT_EQ(r.symbol(line, 1).constraint, "05/20/2027");
            EXPECT_EQ(r.symbol(line, 1).constraintType, 2);
        }
    }
}

// With refreshwith set to Text1 the first part of a tag is a text, not a unique id. "designphase"
// finds the task whose Text1 is "Design Phase", so blanks and letter case do not count. A comma
// inside a key is written %2c, because a plain comma would end the key.
TEST_F(Cases, TextKeysWithBlanksAndCommasFindTheirTasks)
{
    r.p.builder.refreshwith = "Text1";
    const long blanks = lineWith("designphase,finish,name");
    const long comma = lineWith("site%2cnorth,finish");
    const long none = lineWith("nosuchvalue,finish");
    for (long line : {blanks, comma, none})
        existingchart::RefreshRowOfSymbols(r.p, line);
    EXPECT_EQ(when(blanks), "05/07/2027 08:00");
    EXPECT_EQ(r.symbol(blanks, 1).text[0], "Design");
    EXPECT_EQ(when(comma), "05/14/2027 08:00");
    EXPECT_EQ(r.symbol(none, 1).toolbox, kUnused);
}

// An empty third part and the word "none" both leave the text alone. The empty one does not fall
// back on starttextfield, which the fixture sets to "name".
TEST_F(Cases, AnEmptyTextFieldLeavesTheSymbolText)
{
    const long empty = lineWith("5,finish,", 3, "kept");
    const long none = lineWith("5,finish,none", 3, "kept");
    const long named = lineWith("5,finish,name", 3, "old");
    for (long line : {empty, none, named})
        existingchart::RefreshRowOfSymbols(r.p, line);
    EXPECT_EQ(r.symbol(empty, 1).text[0], "kept");
    EXPECT_EQ(r.symbol(none, 1).text[0], "kept");
    EXPECT_EQ(r.symbol(named, 1).text[0], "Design");
}

// A label the build set between blanks (a road map's) keeps them; a text is rewritten, and on a
// presentation timeline reported, only when the task's value differs from what it shows.
TEST_F(Cases, ASymbolTextKeepsItsPaddingAndIsReportedOnlyWhenItChanged)
{
    r.p.wizard.majortypestring = "summary";
    r.p.wizard.minortypestring = "presentationtimeline";
    // Blanks count as padding only when they stand at both ends: "  Old name  " becomes "  Design
    // ", but " 5" and "old " become plain "Design". "  Design  " already shows the task's value,
    // so it is neither rewritten nor reported.
    const struct {
        const char* before;
        const char* after;
        bool reported;
    } cases[] = {
        {"  Old name  ", "  Design  ", true},
        {"  Design  ", "  Design  ", false},
        {"Design", "Design", false},
        {" 5", "Design", true},
        {"old ", "Design", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // Cleared for each case, since the search below would otherwise find an entry left by an
        // earlier one.
        r.p.existing.reporttext.clear();
        const long line = lineWith("5,finish,name", 3, c.before);
        existingchart::RefreshRowOfSymbols(r.p, line);
        EXPECT_EQ(r.symbol(line, 1).text[0], c.after);
        EXPECT_EQ(r.p.existing.reporttext.find("changing symbol text") != std::string::npos, c.reported);
    }
}

// A symbol showing a figure reads as the build's symbol text: the index to two decimals, the
// percentage with its sign, money as money (the example's Order furniture: 60 % of 18,000 earned
// against 11,500 spent).
TEST_F(Cases, FiguresInSymbolTextsReadAsBuilt)
{
    // Replaces the fixture's plan, so key 7 below means a task of the example plan, not the one in
    // keys.xml.
    auto application = r.plans.create("MSProject.Application");
    application->fileopen(refreshtest::examplePlan(), true);
    r.p.builder.objproject = application->activeproject();
    // The index is earned over spent: 60 % of 18,000 is 10,800, and 10,800 / 11,500 = 0.939, shown
    // as 0.94.
    const struct {
        const char* field;
        const char* text;
    } cases[] = {{"cpi", "0.94"}, {"percentcomplete", "60%"}, {"actualcost", "$11,500.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const long line = lineWith(std::string("7,finish,") + c.field, 3, "old");
        existingchart::RefreshRowOfSymbols(r.p, line);
        EXPECT_EQ(common::trim(r.symbol(line, 1).text[0]), c.text);
    }
}

// The line mixes tasks that are found (5, 6, 7, 8), one that is gone (99) and a symbol without a
// tag. Task 6 starts with both a finish and a baseline symbol, task 8 with a finish only, yet both
// end with a pair. Task 8 finishes on 05/05, before its baseline of 05/07, and task 6 on 05/14,
// after its baseline of 05/12, so their finish symbols get different types, 4 and 8.
TEST_F(Cases, SlipsLinesAreRebuiltTaskByTask)
{
    r.p.wizard.minortypestring = "cdsywslps";
    const long line = lineWith("6,finish,name");
    // Only this symbol of task 6 gets a level, yet both symbols rebuilt for the task must stand at
    // 5.
    chart.setsymbolproperty(line, 1, "verticallevel", 5);
    chart.AddSymbol(line, std::string("01/02/2027"), 3, 0, 0, 0, 0, 0, 12, 0, "", "", "", "5,finish,name");
    chart.AddSymbol(line, std::string("01/03/2027"), 5, 0, 0, 0, 0, 0, 12, 0, "", "", "", "6,baselinefinish");
    chart.AddSymbol(line, std::string("01/04/2027"), 9, 0, 0, 0, 0, 0, 12, 0, "", "", "", "");
    chart.AddSymbol(line, std::string("01/05/2027"), 3, 0, 0, 0, 0, 0, 12, 0, "", "", "", "99,finish");
    chart.AddSymbol(line, std::string("01/06/2027"), 3, 0, 0, 0, 0, 0, 12, 0, "", "", "", "7,finish");
    chart.AddSymbol(line, std::string("01/07/2027"), 3, 0, 0, 0, 0, 0, 12, 0, "", "", "", "8,finish");
    existingchart::RefreshRowOfSymbols(r.p, line);

    // Each symbol becomes "tag type month/day level", with -1 for a symbol that has no level. An
    // empty tag leaves the leading blank in " 9 01/04 -1". The list is compared in stored order,
    // which here is also date order.
    std::vector<std::string> shown;
    for (const auto& s : r.document().lines[static_cast<size_t>(line - 1)].symbols)
        shown.push_back(s.tag + " " + std::to_string(s.toolbox) + " " + common::formatDate(s.when, "mm/dd") +
                        " " + std::to_string(s.verticalLevel.value_or(-1)));
    // Untagged and gone symbols stay (the gone one marked); each task found gets its situation's symbols,
    // at the level its symbols had (task 6 at level 5, one the chart gives, not crowded down to 2).
    EXPECT_EQ(shown, (std::vector<std::string>{" 9 01/04 -1", "99,finish 29 01/05 -1",
                                               "8,finish,name 4 05/05 0", "5,finish,name 3 05/07 0",
                                               "8,baselinefinish 5 05/07 0", "6,baselinefinish 5 05/12 5",
                                               "6,finish,name 8 05/14 5", "7,finish,name 7 05/21 0"}));
    // The pairs are joined: baseline to finish for task 6, finish to baseline for task 8.
    const auto& line6 = r.document().lines[static_cast<size_t>(line - 1)];
    // Returns a pointer into the line's own symbols. The cast is needed because all returns of a
    // lambda must deduce one type, and a bare nullptr has another. A tag that is not found would
    // crash the checks below, so they rely on the list above being right.
    auto byTag = [&](const std::string& tag) {
        for (const auto& s : line6.symbols)
            if (s.tag == tag) return &s;
        return static_cast<const platform::drayline::Symbol*>(nullptr);
    };
    // A bar's target is the id of the other symbol, not its place in the line. In both pairs the
    // bar starts at the earlier date.
    EXPECT_EQ(byTag("6,baselinefinish")->bars[0].target, byTag("6,finish,name")->id);
    EXPECT_EQ(byTag("8,finish,name")->bars[0].target, byTag("8,baselinefinish")->id);
}

// The limit is tested on both sides: 256 tasks are rebuilt, 257 are not.
TEST_F(Cases, ASlipsLineOfMoreThan256TasksIsLeftAsItIs)
{
    r.p.wizard.minortypestring = "codedsymbolswithslips";
    for (int tasks : {256, 257}) {
        const long line = lineWith("5,finish,name");
        // lineWith has already placed task 5, so the loop adds tasks - 1 more, each with an id of
        // its own: 1000 to 1254 for 256 tasks.
        for (int id = 1000; id < 1000 + tasks - 1; ++id)
            chart.AddSymbol(line, std::string("01/02/2027"), 3, 0, 0, 0, 0, 0, 12, 0, "", "", "",
                            std::to_string(id) + ",finish");
        existingchart::RefreshRowOfSymbols(r.p, line);
        const auto& symbols = r.document().lines[static_cast<size_t>(line - 1)].symbols;
        // Task 5 finishes on 05/07 and its symbol starts on 01/01, so the new date shows that the
        // line was worked on. For 257 tasks the symbol must not even be moved.
        const bool rebuilt = std::any_of(symbols.begin(), symbols.end(), [](const auto& s) {
            return s.tag == "5,finish,name" && common::formatDate(s.when, "mm/dd") == "05/07";
        });
        EXPECT_EQ(rebuilt, tasks == 256) << tasks;
    }
}

TEST_F(Cases, RowCellsComeFromTheLinesTask)
{
    chart.setcolumnproperty(1, "columntag", std::string("name"));
    chart.setcolumnproperty(2, "columntag", std::string("leave"));
    chart.setcolumnproperty(3, "columntag", std::string("finish"));
    chart.setcolumnproperty(5, "columntag", std::string("text1"));
    // The refresh functions read the tags from this array, so it is filled after the column
    // properties are set. The index is the column number, from 1.
    for (int column = 1; column <= 20; ++column)
        r.p.existing.columntags[static_cast<size_t>(column)] =
            chart.getcolumnproperty(column, "columntag").toText();
    r.p.existing.refreshflagfield = "Flag 4";

    // The symbol has no tag, so the task can only come from a cell. The key sits in column 4,
    // which has no column tag, to show that a key need not be in the first column.
    const long keyInColumn4 = lineWith("");
    chart.putcell(keyInColumn4, 2, std::string("left alone"));
    chart.putcelltag(keyInColumn4, 4, "5");
    const long nokey = lineWith("");
    // With "abc" in all twenty cells the search meets no number anywhere, and column 1 must keep
    // the "line" that lineWith wrote.
    for (int column = 1; column <= 20; ++column)
        chart.putcelltag(nokey, column, "abc");
    existingchart::RefreshColumnsOnTaskRow(r.p, keyInColumn4);
    existingchart::RefreshColumnsOnTaskRow(r.p, nokey);

    EXPECT_EQ(r.cell(keyInColumn4, 1), "Design");
    EXPECT_EQ(r.cell(keyInColumn4, 2), "left alone");
    EXPECT_EQ(r.cell(keyInColumn4, 3), "05/07/2027");
    EXPECT_EQ(r.cell(keyInColumn4, 5), "Design Phase");
    // No column is tagged for progress, so the percentage reaches the line apart from the column
    // cells.
    EXPECT_EQ(r.chart->getpercentcomplete(keyInColumn4).toDouble(), 60);
    EXPECT_NE(r.p.existing.reporttext.find(" Old % Complete: 0 New % Complete: 60"), std::string::npos);
    EXPECT_EQ(r.cell(nokey, 1), "line");
    auto task5 = r.p.builder.objproject->tasks()->UniqueID(5);
    // The setting "Flag 4" must lead to Flag4 despite its blank. Flag5 is read as well, to show
    // that a neighbouring flag stays unset.
    EXPECT_TRUE(task5->get("Flag4").toBool());
    EXPECT_FALSE(task5->get("Flag5").toBool());
    EXPECT_TRUE(existingchart::getrefreshflag(r.p, *task5));
}

// With refreshwith set to WBS the cell tag "1.2" is taken as a task's code instead of a unique id,
// so it must not be read as a number.
TEST_F(Cases, AWbsKeyTakesTheLineOfItsOwnCode)
{
    r.p.builder.refreshwith = "WBS";
    chart.setcolumnproperty(1, "columntag", std::string("name"));
    // Kept in step by hand with the column property above, as this test sets only one column.
    r.p.existing.columntags[1] = "name";
    const long line = lineWith("");
    chart.putcelltag(line, 1, "1.2");
    existingchart::RefreshColumnsOnTaskRow(r.p, line);
    EXPECT_EQ(r.cell(line, 1), "Site work");
}

TEST_F(Cases, TheUnusedSymbolTypeIsTheHighestFreeBelow30)
{
    struct Case {
        std::vector<int> used;
        int answer;
    };
    // allBut12 leaves out 0 as well, so 0 and 12 are both free and the higher one must win. With 0
    // to 29 all in use the answer is 30. allBut0 also fills 30 to 33, and the answer 0 shows that
    // 0 is a valid type and not a sign of failure.
    std::vector<int> allBut12, all, allBut0;
    for (int t = 1; t <= 29; ++t)
        if (t != 12) allBut12.push_back(t);
    for (int t = 0; t <= 29; ++t)
        all.push_back(t);
    for (int t = 1; t <= 33; ++t)
        allBut0.push_back(t);
    allBut0.push_back(57); // beyond the toolbox: takes no place
    for (const Case& c : {Case{allBut12, 12}, Case{all, 30}, Case{allBut0, 0}}) {
        // A new chart for each case, so that types used in one do not count as taken in the next.
        Refresh fresh;
        for (int type : c.used)
            fresh.chart->AddSymbol(1, std::string("01/01/2027"), type, 0, 0, 0, 0, 0, 8, 0, "", "", "", "");
        EXPECT_EQ(existingchart::findunusedsymboltype(fresh.p), c.answer);
    }
}

// An error shows one message box in either mode, but only "refresh" also writes it to the report,
// closes the file and puts the text on the clipboard.
TEST(RefreshReport, ErrorsAreLoggedInRefreshModeOnlyAndReachTheFileAsTheyStand)
{
    // Declared before each round's Refresh, so the folder is still there while a report in it is
    // open.
    refreshtest::TempFolder folder;
    for (const char* mode : {"refresh", "psrefresh"}) {
        Refresh r;
        r.p.startup.projectinterfacetype = mode;
        r.p.existing.makereport = 1;
        r.p.existing.reportfilepath = existingchart::refreshreportpath(folder.path.string());
        existingchart::openrefreshreport(r.p);
        existingchart::writerefreshreport(r.p, "Beginning Refresh");
        r.p.existing.datechanges = 3;
        startup::handleerror(r.p, common::AppError(1004, "The \"plan\" is locked", "tasks"));
        const std::string crlf = "\r\n";
        if (std::string(mode) == "refresh") {
            // On the clipboard a line break comes before each entry; in the file it comes after
            // each one, and the entry stands in quotes. The quotes around "plan" are not doubled
            // in the file, so it cannot be read back as strict CSV.
            EXPECT_EQ(r.desktop.clipboardText(), crlf + "Beginning Refresh" + crlf +
                                                     "Refresh Interrupted due to error. Date Changes:  3" +
                                                     crlf +
                                                     "errorThe \"plan\" is locked number:1004 source: tasks");
            // Opened as binary so that the stream does not turn the line ends into plain newlines,
            // which would make the comparison fail on Windows.
            std::ifstream in(r.p.existing.reportfilepath, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), "\"Beginning Refresh\"" + crlf +
                                      "\"Refresh Interrupted due to error. Date Changes:  3\"" + crlf +
                                      "\"errorThe \"plan\" is locked number:1004 source: tasks\"" + crlf);
            EXPECT_EQ(r.p.existing.reportfile, nullptr);
        } else {
            EXPECT_EQ(r.desktop.clipboardText(), "");
            // This branch closes the report itself and does not count on the error having done so.
            existingchart::closerefreshreport(r.p);
        }
        EXPECT_EQ(r.desktop.messages.size(), 1u);
    }
}

// Goes through the whole refresh with r.run(), unlike the line-by-line tests above. A symbol
// without a tag is not taken for one whose task is gone, so it keeps type 3.
TEST(RefreshReport, AChartWithoutTagsMatchesNothingAndReportsNoChange)
{
    Refresh r;
    r.chart->putcell(1, 1, std::string("untagged"));
    r.chart->AddSymbol(1, std::string("01/01/2027"), 3);
    auto application = r.plans.create("MSProject.Application");
    application->fileopen(refreshtest::fixture("keys.xml"), true);
    r.p.builder.objproject = application->activeproject();
    // Appending is turned off because no line here carries a key: the plan's tasks would otherwise
    // all count as new, and "Added:  0" could not be expected.
    r.p.existing.appendnewtasks = 0;
    r.run();
    EXPECT_EQ(r.ended, common::EndReason::done);
    EXPECT_EQ(r.symbol(1, 1).toolbox, 3);
    EXPECT_EQ(r.desktop.clipboardText(), "\r\nRefresh Complete. Date Changes:  0 Added:  0");
}

} // namespace
