// The symbology row over the kinds of task: which toolbox symbols, bars and tags each line gets.
#include "builder/symbology.h"

#include "layoutharness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using layouttest::Harness;

// One symbol as the chart holds it, in the order in which the tables below list its values.
struct Sym {
    long toolbox;
    std::string date; // in the chart's date format
    long hour;
    long bar;   // horizontal connector of the bar that starts here (0 none)
    long barto; // symbol the bar ends at (0 none)
    std::string tag;
    std::string text;
};

std::vector<Sym> symbolsof(Harness& h, long line)
{
    // Chart symbols are numbered from 1. Only the first connector slot is read; a second bar from
    // the same symbol needs a separate look at slot 2.
    std::vector<Sym> out;
    for (int i = 1; i <= h.symbols(line); ++i)
        out.push_back({h.symbolnumber(line, i, "symboltype"), h.symboltext(line, i, "date"),
                       h.symbolnumber(line, i, "symbolhour"),
                       h.symbolnumber(line, i, "HorizontalConnectorType", 1),
                       h.symbolnumber(line, i, "HorizontalConnection", 1), h.symboltext(line, i, "symboltag"),
                       h.symboltext(line, i, "SymbolText")});
    return out;
}

void expectsymbols(Harness& h, long line, const std::vector<Sym>& expected)
{
    auto actual = symbolsof(h, line);
    // Without equal counts the loop could run past the end of the shorter list. The assertion ends
    // only this helper, not the test that called it.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("symbol " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].toolbox, expected[i].toolbox);
        EXPECT_EQ(actual[i].date, expected[i].date);
        EXPECT_EQ(actual[i].hour, expected[i].hour);
        EXPECT_EQ(actual[i].bar, expected[i].bar);
        EXPECT_EQ(actual[i].barto, expected[i].barto);
        EXPECT_EQ(actual[i].tag, expected[i].tag);
        EXPECT_EQ(actual[i].text, expected[i].text);
    }
}

// Draws the task of the fixture on line 1 after `setup` has set the options.
void drawrow(Harness& h, long uniqueid, const std::function<void(Program&)>& setup = {})
{
    // The order matters: the plan is opened before its task can be fetched, and the defaults are
    // set before `setup`, so a case names only the options it changes.
    h.openplan("symbology-tasks.xml");
    h.p.wizard.starttextfield = "Name";
    h.p.wizard.finishtextfield = "none";
    h.p.wizard.showlatefinish = 0;
    h.p.wizard.bshowbaseline = 1;
    h.p.wizard.bshowsummary = 1;
    h.p.wizard.colorcriticalred = 0;
    if (setup) setup(h.p);
    auto task = h.task(uniqueid);
    h.startline(1, task);
    long number = 7;
    builder::PutOutSingleRowOfSymbology(h.p, *task, number);
    // Checked for every row drawn through this helper, so a case that expects no symbols must also
    // finish normally and without a message.
    EXPECT_EQ(h.p.startup.statustext, "finish");
    EXPECT_TRUE(h.desktop.messages.empty());
}

TEST(Symbology, RowsByKindOfTask)
{
    struct Case {
        const char* name;
        long uniqueid;
        std::function<void(Program&)> setup;
        std::vector<Sym> symbols;
    };
    // To read a row: {3, "03/03/2025", 8, 2, 2, ...} is toolbox symbol 3 at 8 o'clock, from which
    // connector 2 runs to symbol 2. End numbers count along the line, so an added symbol shifts
    // the later ones: with the late finish as symbol 3, the baseline bar that ended at 4 ends at
    // 5.
    const std::vector<Case> cases = {
        {"ordinary task with a baseline",
         2,
         {},
         {{3, "03/03/2025", 8, 2, 2, "2,start,name", "Design"},
          {4, "03/07/2025", 17, 5, 0, "2,finish,", ""},
          {5, "03/03/2025", 8, 3, 4, "2,BaselineStart", ""},
          {6, "03/06/2025", 17, 0, 0, "2,BaselineFinish", ""}}},
        {"ordinary task without baselines shown",
         2,
         [](Program& p) { p.wizard.bshowbaseline = 0; },
         {{3, "03/03/2025", 8, 2, 2, "2,start,name", "Design"},
          {4, "03/07/2025", 17, 5, 0, "2,finish,", ""}}},
        {"ordinary task with its late finish",
         2,
         [](Program& p) { p.wizard.showlatefinish = 1; },
         {{3, "03/03/2025", 8, 2, 2, "2,start,name", "Design"},
          {4, "03/07/2025", 17, 5, 3, "2,finish,", ""},
          {9, "03/11/2025", 17, 0, 0, "2,LateFinish", ""},
          {5, "03/03/2025", 8, 3, 5, "2,BaselineStart", ""},
          {6, "03/06/2025", 17, 0, 0, "2,BaselineFinish", ""}}},
        {"finish text field and start text none",
         2,
         [](Program& p) {
             // The word "name" in the tag goes with the text: it moves from the start tag to the
             // finish tag when the text does.
             p.wizard.starttextfield = "none";
             p.wizard.finishtextfield = "Name";
             p.wizard.bshowbaseline = 0;
         },
         {{3, "03/03/2025", 8, 2, 2, "2,start,", ""},
          {4, "03/07/2025", 17, 5, 0, "2,finish,name", "Design"}}},
        {"critical task, plain style",
         3,
         {},
         {{3, "03/10/2025", 8, 2, 2, "3,start,name", "Build"}, {4, "03/14/2025", 17, 5, 0, "3,finish,", ""}}},
        {"critical task in the critical style",
         3,
         [](Program& p) { p.wizard.colorcriticalred = 1; },
         {{15, "03/10/2025", 8, 8, 2, "3,start,name", "Build"},
          {15, "03/14/2025", 17, 8, 0, "3,finish,", ""}}},
        {"summary task with its baseline",
         1,
         {},
         {{1, "03/03/2025", 8, 1, 2, "1,start,name", "Phase"},
          {2, "03/14/2025", 17, 2, 0, "1,finish,", ""},
          {11, "03/03/2025", 8, 6, 4, "1,BaselineStart", ""},
          {12, "03/13/2025", 17, 0, 0, "1,BaselineFinish", ""}}},
        {"summary task without summary bars", 1, [](Program& p) { p.wizard.bshowsummary = 0; }, {}},
        {"summary task on a schedule variance chart",
         1,
         [](Program& p) { p.wizard.minortypestring = "schedulevariance"; },
         {}},
        {"critical milestone with late finish and baseline",
         4,
         [](Program& p) {
             // The critical style changes the milestone from toolbox symbol 7 to 15. Its late
             // finish on 03/18 lies after its finish on 03/14, so a bar with connector 7 runs to
             // symbol 2.
             p.wizard.showlatefinish = 1;
             p.wizard.colorcriticalred = 1;
         },
         // Without a finish text the milestone carries the start text itself, not its baseline.
         {{15, "03/14/2025", 17, 7, 2, "4,start,", "Done"},
          {9, "03/18/2025", 17, 0, 0, "4,LateFinish", ""},
          {8, "03/13/2025", 17, 0, 0, "4,BaselineStart", ""}}},
        {"milestone whose late finish is its finish gets no late-finish bar",
         5,
         [](Program& p) { p.wizard.showlatefinish = 1; },
         {{7, "03/14/2025", 17, 0, 0, "5,start,", "Review"}}},
        {"milestone with late finish mode off",
         4,
         {},
         {{7, "03/14/2025", 17, 0, 0, "4,start,", "Done"},
          {8, "03/13/2025", 17, 0, 0, "4,BaselineStart", ""}}},
        {"task without dates", 6, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        drawrow(h, c.uniqueid, c.setup);
        expectsymbols(h, 1, c.symbols);
    }
}

TEST(Symbology, CriticalTasksGetTheCriticalLinkStyle)
{
    // The link style follows the task being critical, not the colour choice: both settings give 2,
    // and the ordinary task below gives 0.
    for (int red : {0, 1}) {
        Harness h;
        drawrow(h, 3, [red](Program& p) { p.wizard.colorcriticalred = red; });
        for (int symbol : {1, 2})
            EXPECT_EQ(h.symbolnumber(1, symbol, "VerticalConnectorType", 1), 2) << symbol;
    }
    Harness h;
    drawrow(h, 2);
    EXPECT_EQ(h.symbolnumber(1, 1, "VerticalConnectorType", 1), 0);
}

TEST(Symbology, HyperlinkToTheFinishAndNotesToTheFirstSymbol)
{
    struct Case {
        long uniqueid;
        int red;
        const char* hyperlink;
        const char* notes;
    };
    // Summaries and tasks in the critical style get theirs as every other task does.
    const Case cases[] = {{2, 0, "http://example.com/design", "Design notes"},
                          {3, 1, "http://example.com/build", ""},
                          {1, 0, "http://example.com/phase", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uniqueid);
        Harness h;
        drawrow(h, c.uniqueid, [&c](Program& p) { p.wizard.colorcriticalred = c.red; });
        // Symbol 2 is the finish in all three cases. The start is checked to be empty, so that the
        // link is not simply put on every symbol.
        EXPECT_EQ(h.symboltext(1, 2, "SymbolHyperlink"), c.hyperlink);
        EXPECT_EQ(h.symboltext(1, 1, "SymbolHyperlink"), "");
        EXPECT_EQ(h.symboltext(1, 1, "SymbolNotes"), c.notes);
    }
}

TEST(Symbology, PercentCompleteAndDateRange)
{
    Harness h;
    drawrow(h, 2);
    EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), 50);
    EXPECT_EQ(h.p.builder.earliestdate, "03/03/2025");
    EXPECT_EQ(h.p.builder.latestdate, "03/07/2025");

    // A later line widens only the end; the range is compared as dates, not as texts.
    auto milestone = h.task(4);
    // Without the late finish this milestone would end the range at 03/14; with it the end moves
    // to 03/18. The start must stay at 03/03, although the new line begins later.
    h.p.wizard.showlatefinish = 1;
    h.startline(2, milestone);
    long number = 2;
    builder::PutOutSingleRowOfSymbology(h.p, *milestone, number);
    EXPECT_EQ(h.p.builder.earliestdate, "03/03/2025");
    EXPECT_EQ(h.p.builder.latestdate, "03/18/2025");

    // A rolled-up summary task leaves the range alone.
    auto summary = h.task(1);
    // Set by hand to a day after the summary's own start on 03/03. If summaries counted, the call
    // would pull this date back.
    h.p.builder.earliestdate = "03/05/2025";
    h.startline(3, summary);
    builder::PutOutSingleRowOfSymbology(h.p, *summary, number);
    EXPECT_EQ(h.p.builder.earliestdate, "03/05/2025");
}

TEST(Symbology, TaskWithoutDatesGetsNoPercentComplete)
{
    Harness h;
    // Uses the step-by-step type, so the path for optional symbols also has to cope with a task
    // that has no dates.
    drawrow(h, 6, [](Program& p) { p.wizard.minortypestring = "ganttstepbystep"; });
    EXPECT_EQ(h.symbols(1), 0);
    EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), 0);
}

TEST(Symbology, OptionalSymbolsOfTheStepByStepGantt)
{
    Harness h;
    // The four optional symbols work in pairs: the first connector joins 1 and 2, the second joins
    // 3 and 4. Here the first pair becomes symbols 3 and 4 of the line, joined by connector 4. The
    // fourth choice gives no symbol, so the late finish has nowhere to run a bar to and shows 0
    // for both bar values.
    drawrow(h, 2, [](Program& p) {
        p.wizard.minortypestring = "ganttstepbystep";
        p.wizard.bshowbaseline = 0;
        p.wizard.ganttoptionalsymbols1 = "Baseline Start";
        p.wizard.ganttoptionalsymbols1type = 20;
        p.wizard.ganttoptionalsymbols2 = "Baseline Finish";
        p.wizard.ganttoptionalsymbols2type = 21;
        p.wizard.optionalconnector1 = 4;
        p.wizard.ganttshowoptionalbar1 = 1; // the bar's box ticked: bar 1 is drawn
        p.wizard.ganttoptionalsymbols3 = "Late Finish";
        p.wizard.ganttoptionalsymbols3type = -3;   // counts as 1
        p.wizard.ganttoptionalsymbols4 = "Text 1"; // no date: no symbol
        p.wizard.ganttoptionalsymbols4type = 23;
        p.wizard.optionalconnector2 = 2;
    });
    // The optional symbols take the hour last given (the finish's).
    expectsymbols(h, 1,
                  {{3, "03/03/2025", 8, 2, 2, "2,start,name", "Design"},
                   {4, "03/07/2025", 17, 5, 0, "2,finish,", ""},
                   {20, "03/03/2025", 17, 4, 4, "2,baselinestart", ""},
                   {21, "03/06/2025", 17, 0, 0, "2,baselinefinish", ""},
                   {1, "03/11/2025", 17, 0, 0, "2,latefinish", ""}});
    // The corrected type is written back into the wizard's choices, not just used for this one
    // line.
    EXPECT_EQ(h.p.wizard.ganttoptionalsymbols3type, 1);
}

TEST(Symbology, UnusedFirstOptionalSymbolSwitchesOffItsPartnerForTheBuild)
{
    Harness h;
    drawrow(h, 2, [](Program& p) {
        p.wizard.minortypestring = "ganttstepbystep";
        p.wizard.bshowbaseline = 0;
        p.wizard.ganttoptionalsymbols1 = "none";
        p.wizard.ganttoptionalsymbols2 = "Baseline Finish";
        p.wizard.optionalconnector1 = 4;
    });
    EXPECT_EQ(h.symbols(1), 2);
    // The switch-off is also written into the wizard's own fields, so lines drawn later in the
    // same build see the changed values too.
    EXPECT_EQ(h.p.wizard.ganttoptionalsymbols2, "none");
    EXPECT_EQ(h.p.wizard.optionalconnector1, 0);
}

TEST(Symbology, BaselinePlusActualsRow)
{
    Harness h;
    drawrow(h, 2, [](Program& p) {
        p.wizard.minortypestring = "baselineplusactualswithstatus";
        p.wizard.bshowbaseline = 0; // the twin draws the baseline whatever this says
    });
    // The baseline takes toolbox symbols 11 and 12 with connector 6, as a summary's baseline does,
    // instead of the 5, 6 and connector 3 of an ordinary task.
    expectsymbols(h, 1,
                  {{3, "03/03/2025", 8, 2, 2, "2,start,name", "Design"},
                   {4, "03/07/2025", 17, 5, 0, "2,finish,", ""},
                   {11, "03/03/2025", 8, 6, 4, "2,BaselineStart", ""},
                   {12, "03/06/2025", 17, 0, 0, "2,BaselineFinish", ""},
                   {16, "03/12/2025", 17, 0, 0, "2,finish5", ""}});
    // The second bar runs from the baseline start to the fifth finish.
    EXPECT_EQ(h.symbolnumber(1, 3, "HorizontalConnection", 2), 5);
    EXPECT_EQ(h.symbolnumber(1, 3, "HorizontalConnectorType", 2), 7);
    EXPECT_TRUE(h.document().symbolFillToStatus);
    EXPECT_DOUBLE_EQ(h.chart->getpercentcomplete(1).toDouble(), 50);

    // With the late finish on, its bar ends at a late-finish symbol of its own.
    Harness l;
    drawrow(l, 2, [](Program& p) {
        p.wizard.minortypestring = "baselineplusactualswithstatus";
        p.wizard.showlatefinish = 1;
    });
    expectsymbols(l, 1,
                  {{3, "03/03/2025", 8, 2, 2, "2,start,name", "Design"},
                   {4, "03/07/2025", 17, 5, 3, "2,finish,", ""},
                   {9, "03/11/2025", 17, 0, 0, "2,LateFinish", ""},
                   {11, "03/03/2025", 8, 6, 5, "2,BaselineStart", ""},
                   {12, "03/06/2025", 17, 0, 0, "2,BaselineFinish", ""},
                   {16, "03/12/2025", 17, 0, 0, "2,finish5", ""}});
    // The late finish takes number 3, so the baseline start becomes symbol 4 and the fifth finish
    // symbol 6; the end of the second bar has to follow.
    EXPECT_EQ(l.symbolnumber(1, 4, "HorizontalConnection", 2), 6);

    // Without a baseline the fifth finish stands alone: no second bar from another symbol.
    Harness b;
    drawrow(b, 3, [](Program& p) { p.wizard.minortypestring = "baselineplusactualswithstatus"; });
    ASSERT_EQ(b.symbols(1), 3);
    EXPECT_EQ(b.symbolnumber(1, 3, "symboltype"), 16);
    // Checks all three symbols, because a bar drawn from a wrongly numbered start could hang on
    // any of them.
    for (int symbol = 1; symbol <= 3; ++symbol)
        EXPECT_EQ(b.symbolnumber(1, symbol, "HorizontalConnectorType", 2), 0) << symbol;

    // A milestone is drawn as a task bar; a summary above the outline limit is skipped.
    Harness m;
    drawrow(m, 4, [](Program& p) { p.wizard.minortypestring = "baselineplusactualswithstatus"; });
    // On other charts the same milestone is drawn with toolbox symbol 7.
    EXPECT_EQ(m.symbolnumber(1, 1, "symboltype"), 3);
    Harness s;
    drawrow(s, 1, [](Program& p) { p.wizard.minortypestring = "baselineplusactualswithstatus"; });
    EXPECT_EQ(s.symbols(1), 0);
}

} // namespace
