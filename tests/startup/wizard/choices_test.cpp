// Every box of the step-by-step Gantt's pages, as the planner leaves it when Finish is pressed, is
// what the built chart shows: one row per choice, walked from the first page to Finish.
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizard/charttextpage.h"
#include "wizard/choosecolumnspage.h"
#include "wizard/datagraphpages.h"
#include "wizard/finaloptionspage.h"
#include "wizard/optionalsymbols.h"
#include "wizard/stopspage.h"
#include "wizard/symbologypages.h"
#include "wizardfixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using wizardtest::WizardTest;
using Doc = platform::drayline::ChartDocument;

namespace {

// Choice's callbacks take the fixture while the fixture takes Choice as its parameter, so one of
// the two has to be declared ahead; a reference to the incomplete type is enough for the
// callbacks' signatures.
struct ChoicesTest;

// Rows are filled by position, in the order of these fields, with plan and before left off where
// their defaults will do. A field added in the middle would shift the values of the rows below.
struct Choice {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Must be met on the way to finishFrom, or be that page itself, since make runs only while
    // this page is the one shown.
    const char* page;       // the page the choice is made on
    const char* finishFrom; // the page whose Finish ends the road
    std::function<void(ChoicesTest&)> make;
    // Gets the fixture as well as the chart, so a check can also compare the settings and the
    // texts still standing in the pages.
    std::function<void(ChoicesTest&, const Doc&)> check;
    std::string plan = wizardtest::examplePlan;
    // Runs after walk has put in its own settings, so it can replace any of them, and before the
    // program starts.
    std::function<void(ChoicesTest&)> before = nullptr; // settings a caller left before the start
};

// GoogleTest finds this by the type's namespace and uses it to print the parameter; otherwise it
// would fall back on a dump of the object's bytes.
void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << choice.name;
}

// The road's pages: the step-by-step Gantt shows every page but the second data graph's unless
// graph 1 is shown.
const std::vector<std::string> road = {"ChartTypes", "choosecolumns", "ChooseSymbology",
                                       "Datagraphs", "DataGraph2",    "stops",
                                       "charttext",  "FinalOptions",  "FinalOptions2"};

// GoogleTest makes a new fixture for each row, so the settings, program and pages a row changes do
// not reach the next one.
struct ChoicesTest : WizardTest, ::testing::WithParamInterface<Choice> {
    // Picks by the entry's exact text rather than a fixed index, so a list that grows or is
    // reordered does not break the rows. A text not in the list fails the test and picks nothing,
    // but the return leaves only this function and the caller carries on.
    void choose(platform::forms::ComboBox& list, const std::string& text)
    {
        const auto& entries = list.entries();
        const auto at = std::find(entries.begin(), entries.end(), text);
        ASSERT_NE(at, entries.end()) << text;
        user.choose(list, static_cast<int>(at - entries.begin()));
    }
    // Next from page to page, the choice made on its page, Finish on the row's last page.
    const Doc* walk(const Choice& choice)
    {
        // The settings have to stand before startup::main, which is expected to open the pages and
        // come back with the program still running.
        settings.set("msprojectfilename", choice.plan);
        settings.set("powerpoint", "no");
        settings.set("majortypestring", "gantt");
        settings.set("minortypestring", "ganttstepbystep");
        if (choice.before) choice.before(*this);
        // A program that ends here has no page left to walk; the null result fails the test in its
        // own assertion.
        if (ends([&] { startup::main(p); })) return nullptr;
        // Bounds the walk so that a page that never gives way cannot loop for ever. The road names
        // nine pages, so twelve steps leave room for a choice that moves between pages by itself.
        for (int step = 0; step < 12; ++step) {
            const auto shown = shownPages();
            // Exactly one page may be open: with none, front() below would have nothing to read,
            // and with two it would be unclear which one the planner is on.
            if (shown.size() != 1) {
                ADD_FAILURE() << "pages shown: " << ::testing::PrintToString(shown);
                return nullptr;
            }
            auto* page = dynamic_cast<wizard::WizardPage*>(wizard::pageNamed(p, shown.front()));
            if (shown.front() == choice.page) {
                // The choice comes before the test for Finish, so a row whose page is also its
                // finishFrom, such as DependenciesOn, chooses and finishes in the same step.
                choice.make(*this);
                // A choice that went on to another page carries on from there.
                if (shownPages() != shown) continue;
            }
            // The name read at the start of the step is still right here, because a choice that
            // changed the page has already gone round the loop.
            if (shown.front() == choice.finishFrom) {
                // Enter finishes on the last page, where no page follows.
                if (shown.front() == road.back()) {
                    EXPECT_TRUE(ends([&] { user.pressEnter(*page); }));
                } else {
                    // On the earlier pages Enter means Next, so finishing early needs a click on
                    // Finish itself.
                    EXPECT_TRUE(ends([&] { user.click(page->Finish); }));
                }
                // The engine is kept behind a more general pointer, and the cast gives null if no
                // chart engine is there. The document returned belongs to p and may be read only
                // while the fixture lives.
                auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
                return engine ? &engine->document() : nullptr;
            }
            // Enter goes on as Next does.
            if (!user.pressEnter(*page)) {
                ADD_FAILURE() << "Next on " << shown.front();
                return nullptr;
            }
        }
        // Reached when all twelve steps are used up without finishFrom being shown.
        ADD_FAILURE() << "no Finish on " << choice.finishFrom;
        return nullptr;
    }
};

// The symbols of every line that use the toolbox symbol.
size_t symbolsOf(const Doc& doc, int toolbox)
{
    // Counts symbols, not lines: a line that uses the toolbox symbol twice adds two.
    size_t count = 0;
    for (const auto& line : doc.lines)
        count +=
            static_cast<size_t>(std::count_if(line.symbols.begin(), line.symbols.end(),
                                              [&](const auto& symbol) { return symbol.toolbox == toolbox; }));
    return count;
}

// A plan whose tasks Flag1 to Flag20 each have their own flag set, one flag a task.
const std::string flagsPlan = std::string(PRW_SHARED_PLANS) + "/task-flags-2019.xml";

// The names of the chart's task lines.
std::vector<std::string> lineNames(const Doc& doc)
{
    // The name is the text of a line's first cell. Lines without cells, or with a blank first
    // cell, are left out, so a filter row can compare the whole list with the one task it expects,
    // in chart order.
    std::vector<std::string> names;
    for (const auto& line : doc.lines)
        if (!line.cells.empty() && !line.cells[0].text.empty()) names.push_back(line.cells[0].text);
    return names;
}

// The stoplight column's heading stands over a shown column, and each task line has its light.
void checkStoplight(const Doc& doc, const char* heading)
{
    // A column that has the heading but is hidden or has no width does not count, since the
    // planner would not see it.
    const auto column = std::find_if(doc.columns.begin(), doc.columns.end(), [&](const auto& each) {
        return each.heading1 == heading && !each.hidden && each.width > 0;
    });
    ASSERT_NE(column, doc.columns.end()) << heading;
    // Cells are matched to columns by position, hidden columns included, so the index has to come
    // from the full column list.
    const size_t at = static_cast<size_t>(column - doc.columns.begin());
    size_t lit = 0;
    // A line may hold fewer cells than the chart has columns, hence the bound before the cell is
    // read.
    for (const auto& line : doc.lines)
        if (at < line.cells.size() && !line.cells[at].text.empty()) ++lit;
    // Two lit lines are enough to pass; a line without a text in this column is simply not
    // counted.
    EXPECT_GT(lit, 1u) << heading;
}

// The stoplight column switched on in a mode with its fields and heading, Finish at the end.
Choice stoplightRow(const char* name, platform::forms::OptionButton wizard::StopsPage::*mode, const char* a,
                    const char* b, const char* heading)
{
    // The lambdas copy what they capture because they run long after this function has returned;
    // the texts are held as pointers and so must be string literals. The mode is a pointer to
    // member because the page it belongs to exists only once a row's program is there, where
    // lights.*mode picks the button.
    return {name, "stops", "FinalOptions2",
            [=](ChoicesTest& t) {
                auto& lights = wizard::stops(t.p);
                t.user.click(lights.Stoplight);
                t.user.click(lights.*mode);
                t.choose(lights.stoplightA, a);
                // The single-number mode compares nothing and passes null for b, which must not be
                // turned into a std::string.
                if (b) t.choose(lights.stoplightB, b);
                t.user.type(lights.ColumnHeading, heading);
            },
            [=](ChoicesTest&, const Doc& doc) { checkStoplight(doc, heading); }};
}

// The optional symbols dialog from the symbology page: two pairs of date symbols, each shape
// stepped on, bar 1 ticked (bar 2 as `bar2`) with its connector stepped on, then Done.
void optionalDates(ChoicesTest& t, bool bar2)
{
    auto& page = wizard::ChooseSymbology(t.p);
    ASSERT_TRUE(t.user.click(page.OptionalSymbols));
    auto& dialog = wizard::OptionalSymbology(t.p);
    ASSERT_TRUE(dialog.visible());
    // Lists 1 and 2 form the first pair and lists 3 and 4 the second; each pair has its own bar.
    t.choose(dialog.GanttOptionalSymbols1, "Baseline Start");
    t.choose(dialog.GanttOptionalSymbols2, "Baseline Finish");
    t.choose(dialog.GanttOptionalSymbols3, "Start");
    t.choose(dialog.GanttOptionalSymbols4, "Finish");
    // Four different shapes, so that each symbol can be told apart in the chart:
    // checkOptionalDates looks for toolbox symbols 20, 22, 24 and 26, and changes here have to be
    // made there too.
    t.user.scroll(dialog.VScrollOptionalSymbol1, 20);
    t.user.scroll(dialog.VScrollOptionalSymbol2, 22);
    t.user.scroll(dialog.VScrollOptionalSymbol3, 24);
    t.user.scroll(dialog.VScrollOptionalSymbol4, 26);
    // A click flips the box, so it is made only when the box is not yet as wanted. Bar 1 always
    // ends ticked.
    if (dialog.GanttShowOptionalBar1.value() == 0) t.user.click(dialog.GanttShowOptionalBar1);
    // With bar2 false the wanted value is 0, so the box is clicked only if it stands at 1.
    if (dialog.GanttShowOptionalBar2.value() != (bar2 ? 1 : 0)) t.user.click(dialog.GanttShowOptionalBar2);
    t.user.scroll(dialog.vscrolloptionalconnector1, 5);
    // Stepped on even when bar 2 stays unticked, so that the check can tell that the 9 set here is
    // then kept out of the chart.
    t.user.scroll(dialog.VScrolloptionalconnector2, 9);
    ASSERT_TRUE(t.user.click(dialog.Command1));
    EXPECT_FALSE(dialog.visible());
}

// The symbols of every line with the toolbox symbol and the connector of their first bar.
std::vector<int> barsOf(const Doc& doc, int toolbox)
{
    // Gives one entry for each matching symbol and reads bars[0] directly, so each such symbol
    // must have at least one bar.
    std::vector<int> bars;
    for (const auto& line : doc.lines)
        for (const auto& symbol : line.symbols)
            if (symbol.toolbox == toolbox) bars.push_back(symbol.bars[0].connector);
    return bars;
}

// Reads back what optionalDates set. The connector is looked for on the first symbol of each pair,
// 20 and 24; the second ones, 22 and 26, only have to be drawn.
void checkOptionalDates(const Doc& doc, bool bar2)
{
    const auto first = barsOf(doc, 20);
    // all_of is true for an empty list, so without this a chart with none of these symbols would
    // pass the next check.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int bar) { return bar == 5; }))
        << ::testing::PrintToString(first);
    EXPECT_FALSE(barsOf(doc, 22).empty());
    const auto third = barsOf(doc, 24);
    ASSERT_FALSE(third.empty());
    // With bar2 true each connector must be 9; with it false each must be 0, although the slider
    // was moved to 9.
    EXPECT_TRUE(std::all_of(third.begin(), third.end(), [&](int bar) { return bar == (bar2 ? 9 : 0); }))
        << ::testing::PrintToString(third);
    EXPECT_FALSE(barsOf(doc, 26).empty());
}

// Shows graph 1 with one set, cumulative, as bars or lines. The single click on ShowGraph1 counts
// on the page opening with the graph off, as NoGraphLeavesNoGraph expects too.
void graphWith(ChoicesTest& t, const char* set, bool bar)
{
    auto& graphs = wizard::Datagraphs(t.p);
    t.user.click(graphs.ShowGraph1);
    t.choose(graphs.first, set);
    t.user.click(graphs.cum1);
    // The two buttons differ in type, so one is cast to their common base to give the conditional
    // a single type.
    t.user.click(bar ? static_cast<platform::forms::Control&>(graphs.Graph1Type) : graphs.graph1line);
}

// Counterpart of graphWith: the graph must hold exactly the one set, and the cumulative tick must
// show both in the chart's value set and in the saved setting.
void checkGraph(ChoicesTest& t, const Doc& doc, const char* set, const char* kind)
{
    const auto& graph = doc.graphs.at(0);
    EXPECT_TRUE(graph.show);
    EXPECT_GT(graph.height, 0.0);
    EXPECT_EQ(graph.sets, std::vector<std::string>{set});
    EXPECT_EQ(graph.lineBar, kind);
    const auto found = std::find_if(doc.valueSets.begin(), doc.valueSets.end(),
                                    [&](const auto& values) { return values.name == set; });
    ASSERT_NE(found, doc.valueSets.end());
    // The tick is kept with the set of values, not with the graph, so the set is looked up by name
    // first. at() throws if the flag is missing, which fails the test as well.
    EXPECT_TRUE(found->show.at("graphcumulative"));
    // The setting is saved as text with a leading blank, so "1" alone would not match. A missing
    // setting becomes an empty text and fails the comparison.
    EXPECT_EQ(t.settings.get("graphcum1").value_or(""), " 1");
}

// Called while the tests are being registered, before any fixture or program exists. For that
// reason the rows hold only lambdas, which look up their pages from t.p when the row runs.
std::vector<Choice> choices()
{
    return {
        {"GraphOfActualCostAsBarsFinishedOnItsPage", "Datagraphs", "Datagraphs",
         [](ChoicesTest& t) { graphWith(t, "Actual Cost", true); },
         [](ChoicesTest& t, const Doc& doc) { checkGraph(t, doc, "Actual Cost", "bar"); }},
        {"GraphOfBaselineCostAsLinesFinishedAtTheEnd", "Datagraphs", "FinalOptions2",
         [](ChoicesTest& t) { graphWith(t, "Baseline Cost", false); },
         [](ChoicesTest& t, const Doc& doc) { checkGraph(t, doc, "Baseline Cost", "line"); }},
        {"NoGraphLeavesNoGraph", "Datagraphs", "FinalOptions2", [](ChoicesTest&) {},
         [](ChoicesTest&, const Doc& doc) {
             // The first graph's entry is in the document even when no graph was asked for; it is
             // recognised as absent by its zero height and empty sets.
             EXPECT_EQ(doc.graphs.at(0).height, 0.0);
             EXPECT_TRUE(doc.graphs.at(0).sets.empty());
         }},
        {"SecondGraph", "Datagraphs", "FinalOptions2",
         [](ChoicesTest& t) {
             // The second graph's page is on the road only when graph 1 is shown, so graph 1 is
             // set up first.
             graphWith(t, "Actual Cost", false);
             // The choice moves to the next page itself. The walk then sees that the page has
             // changed and carries on from DataGraph2 without making the choice again.
             t.user.click(wizard::Datagraphs(t.p).Next);
             auto& two = wizard::DataGraph2(t.p);
             t.user.click(two.ShowGraph2);
             t.choose(two.first, "Cost");
             t.user.click(two.Graph2Type);
         },
         [](ChoicesTest&, const Doc& doc) {
             EXPECT_GT(doc.graphs.at(1).height, 0.0);
             // Graph 1 was given "Actual Cost" as lines and graph 2 "Cost" as bars, so settings
             // that landed on the wrong graph would show.
             EXPECT_EQ(doc.graphs.at(1).sets, std::vector<std::string>{"Cost"});
             EXPECT_EQ(doc.graphs.at(1).lineBar, "bar");
         }},
        {"DependenciesOff", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             // The box is ticked first if need be, so the click that follows is sure to untick it:
             // from 0 it goes to 1 and back to 0, from 1 straight to 0.
             if (page.ShowDependencies.value() == 0) t.user.click(page.ShowDependencies);
             t.user.click(page.ShowDependencies);
         },
         [](ChoicesTest& t, const Doc& doc) {
             EXPECT_FALSE(doc.showLinks);
             EXPECT_EQ(t.settings.get("showdependencies").value_or(""), " 0");
         }},
        {"DependenciesOn", "ChooseSymbology", "ChooseSymbology",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             if (page.ShowDependencies.value() == 0) t.user.click(page.ShowDependencies);
         },
         [](ChoicesTest&, const Doc& doc) { EXPECT_TRUE(doc.showLinks); }},
        {"BaselineOff", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             // Brought to ticked first, as in DependenciesOff, so that the row really switches the
             // baseline off whatever the page opened with.
             if (page.baseline.value() == 0) t.user.click(page.baseline);
             t.user.click(page.baseline);
         },
         [](ChoicesTest&, const Doc& doc) {
             // Toolbox symbols 5 and 11 are the ones looked for as the baseline. Neither may
             // appear here, while BaselineOn is content with at least one of the two.
             EXPECT_EQ(symbolsOf(doc, 5), 0u);
             EXPECT_EQ(symbolsOf(doc, 11), 0u);
         }},
        {"BaselineOn", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             if (page.baseline.value() == 0) t.user.click(page.baseline);
         },
         [](ChoicesTest&, const Doc& doc) { EXPECT_GT(symbolsOf(doc, 5) + symbolsOf(doc, 11), 0u); }},
        {"CriticalTasksRed", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             if (page.COLORCRITICALRED.value() == 0) t.user.click(page.COLORCRITICALRED);
         },
         [](ChoicesTest&, const Doc& doc) { EXPECT_GT(symbolsOf(doc, 15), 0u); }},
        {"CriticalTasksPlain", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             // Clicked only when ticked, so the box ends off either way. Together with
             // CriticalTasksRed, on the same plan, this shows that symbol 15 depends on the box
             // and not on the plan.
             if (page.COLORCRITICALRED.value() == 1) t.user.click(page.COLORCRITICALRED);
         },
         [](ChoicesTest&, const Doc& doc) { EXPECT_EQ(symbolsOf(doc, 15), 0u); }},
        {"ShadingOff", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             if (page.ShadeSymbolsAndBars.value() == 1) t.user.click(page.ShadeSymbolsAndBars);
         },
         [](ChoicesTest&, const Doc& doc) {
             // Switching off has to clear both fills, the symbols' and the connectors'; ShadingOn
             // looks at the symbols' alone.
             EXPECT_FALSE(doc.symbolFillToStatus);
             EXPECT_FALSE(doc.connectorFillToStatus);
         }},
        {"ShadingOn", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             if (page.ShadeSymbolsAndBars.value() == 0) t.user.click(page.ShadeSymbolsAndBars);
         },
         [](ChoicesTest&, const Doc& doc) { EXPECT_TRUE(doc.symbolFillToStatus); }},
        {"CurrentDateLineOff", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::ChooseSymbology(t.p);
             if (page.DateLine.value() == 1) t.user.click(page.DateLine);
         },
         [](ChoicesTest&, const Doc& doc) {
             const auto* shown = doc.misc.find("ShowCurrentDateLine");
             // The entry must be there and hold 0; a missing entry is a failure and does not count
             // as the line being off.
             ASSERT_NE(shown, nullptr);
             EXPECT_EQ(shown->toDouble(), 0.0);
         }},
        {"SymbologySet", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) { t.user.scroll(wizard::ChooseSymbology(t.p).VScroll1, 45); },
         [](ChoicesTest&, const Doc& doc) { EXPECT_EQ(doc.toolboxSymbols.at(3).shape, 26); }},
        {"StoplightColumn", "stops", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& lights = wizard::stops(t.p);
             t.user.click(lights.Stoplight);
             t.user.click(lights.CompareTwoDateColumns);
             t.choose(lights.stoplightA, "Finish");
             t.choose(lights.stoplightB, "Baseline Finish");
             t.user.type(lights.ColumnHeading, "Health");
         },
         [](ChoicesTest&, const Doc& doc) {
             // Looks at the column only; StoplightTwoDateColumnsLit compares the same two fields
             // and counts the lights too.
             EXPECT_TRUE(std::any_of(doc.columns.begin(), doc.columns.end(), [](const auto& column) {
                 return column.heading1 == "Health" && !column.hidden && column.width > 0;
             }));
         }},
        // The boxes show the plan's title and subject; no box is left before Finish.
        {"TitlesAsShown", "charttext", "charttext", [](ChoicesTest&) {},
         [](ChoicesTest& t, const Doc& doc) {
             auto& page = wizard::charttext(t.p);
             EXPECT_EQ(doc.titles[0], page.title1override.text());
             EXPECT_EQ(doc.titles[1], page.title2override.text());
             // Guards against a box and a chart that agree only because both fell back on this
             // general title.
             EXPECT_NE(doc.titles[0], "Project Schedule");
         }},
        {"CustomTitlesTypedNotLeft", "charttext", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::charttext(t.p);
             t.user.click(page.Custom);
             t.user.type(page.title1override, "Move");
             t.user.type(page.title2override, "Spring");
             // Typed last, with no other control used before the walk presses Enter, so the text
             // has to be taken up although nothing here leaves the box.
             t.user.type(page.title3override, "Draft");
         },
         [](ChoicesTest&, const Doc& doc) {
             // The extra parentheses keep the macro from splitting the braced list at its commas.
             EXPECT_EQ(doc.titles, (std::array<std::string, 3>{"Move", "Spring", "Draft"}));
         }},
        {"StartSymbolText", "charttext", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& page = wizard::charttext(t.p);
             // The list is opened before the pick, as choose searches the entries as they stand at
             // that moment.
             t.user.dropDown(page.StartText);
             t.choose(page.StartText, "Resource Names");
         },
         [](ChoicesTest&, const Doc& doc) {
             // The comma is part of the search, so the field must follow another item in the tag.
             EXPECT_NE(doc.scheduleTag.find(",resourcenames"), std::string::npos) << doc.scheduleTag;
         }},
        {"PaperAndRows", "FinalOptions", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& layout = wizard::FinalOptions(t.p);
             t.choose(layout.PaperSizes, "Ansi B(17 by 11 in)");
             // Best fit is switched off before the rows are set, so that the six rows a page are
             // the planner's own number.
             if (layout.SetBestFit.value() == 1) t.user.click(layout.SetBestFit);
             t.user.scroll(layout.VScroll1, 6);
         },
         [](ChoicesTest&, const Doc& doc) {
             // Width comes first, as in the entry's text: 17 by 11 inches.
             EXPECT_EQ(doc.pageWidth, 17.0);
             EXPECT_EQ(doc.pageHeight, 11.0);
             EXPECT_EQ(doc.linesPerPage, 6);
         }},
        // The step-by-step Gantt keeps its legend: the box shows it ticked, and cannot be changed.
        {"LegendAsTheBoxShowsIt", "FinalOptions", "FinalOptions",
         [](ChoicesTest& t) { t.user.click(wizard::FinalOptions(t.p).Legend); },
         [](ChoicesTest& t, const Doc& doc) {
             // Compares two truths, so it holds for either state of the box as long as the chart
             // has a legend exactly when the box is ticked.
             EXPECT_EQ(doc.legendHeight > 0, wizard::FinalOptions(t.p).Legend.value() == 1);
         }},
        // The plan's only task of the first level holds all the others.
        {"OutlineLevel", "FinalOptions2", "FinalOptions2",
         [](ChoicesTest& t) { t.choose(wizard::FinalOptions2(t.p).MaxOutlineLevel, "1"); },
         [](ChoicesTest&, const Doc& doc) { EXPECT_EQ(doc.lines.size(), 1u); }},
        {"TagField", "FinalOptions2", "FinalOptions2",
         [](ChoicesTest& t) { t.user.type(wizard::FinalOptions2(t.p).TagWith, "ID"); },
         [](ChoicesTest&, const Doc& doc) {
             // The second line is read next, so there must be more than one.
             ASSERT_GT(doc.lines.size(), 1u);
             // Lines are counted from 0, so lines[1] is the second line, whose ID is 2.
             EXPECT_EQ(doc.lines[1].cells[0].tag, "2");
         }},
        {"GraphOverTheSchedule", "Datagraphs", "FinalOptions2",
         [](ChoicesTest& t) {
             graphWith(t, "Actual Cost", false);
             t.user.click(wizard::Datagraphs(t.p).Dg1overlay);
         },
         [](ChoicesTest&, const Doc& doc) { EXPECT_TRUE(doc.graphs.at(0).inSchedule); }},
        {"HighlightsAndShadowsOff", "FinalOptions", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& layout = wizard::FinalOptions(t.p);
             if (layout.Highlights.value() == 1) t.user.click(layout.Highlights);
         },
         [](ChoicesTest&, const Doc& doc) {
             // A single toolbox symbol with either effect fails this row, while
             // HighlightsAndShadowsOn needs only one that has either.
             EXPECT_TRUE(
                 std::none_of(doc.toolboxSymbols.begin(), doc.toolboxSymbols.end(), [](const auto& entry) {
                     return entry.second.highlight || entry.second.shadow;
                 }));
         }},
        {"HighlightsAndShadowsOn", "FinalOptions", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& layout = wizard::FinalOptions(t.p);
             if (layout.Highlights.value() == 0) t.user.click(layout.Highlights);
         },
         [](ChoicesTest&, const Doc& doc) {
             EXPECT_TRUE(
                 std::any_of(doc.toolboxSymbols.begin(), doc.toolboxSymbols.end(), [](const auto& entry) {
                     return entry.second.highlight || entry.second.shadow;
                 }));
         }},
        // The stoplight page in each of its modes: the column, its heading and a light a task.
        stoplightRow("StoplightOneNumberColumn", &wizard::StopsPage::SingleNumber, "Cost", nullptr, "Money"),
        stoplightRow("StoplightTwoNumberColumns", &wizard::StopsPage::CompareTwoNumberColumns, "Cost",
                     "Baseline Cost", "Budget"),
        stoplightRow("StoplightTwoDateColumnsLit", &wizard::StopsPage::CompareTwoDateColumns, "Finish",
                     "Baseline Finish", "On time"),
        // The optional date symbols: every pair, shape and connector; a bar whose box is not
        // ticked is not drawn.
        {"OptionalDatesAndBothBars", "ChooseSymbology", "FinalOptions2",
         [](ChoicesTest& t) { optionalDates(t, true); },
         [](ChoicesTest&, const Doc& doc) { checkOptionalDates(doc, true); }},
        {"OptionalDatesWithoutTheSecondBar", "ChooseSymbology", "ChooseSymbology",
         [](ChoicesTest& t) { optionalDates(t, false); },
         [](ChoicesTest&, const Doc& doc) { checkOptionalDates(doc, false); }},
        // The final options' flag filter keeps the tasks with that flag set.
        {"FlagFilter", "FinalOptions2", "FinalOptions2",
         [](ChoicesTest& t) { t.choose(wizard::FinalOptions2(t.p).Flagged, "Flag3"); },
         [](ChoicesTest&, const Doc& doc) { EXPECT_EQ(lineNames(doc), std::vector<std::string>{"Flag3"}); },
         flagsPlan},
        // The Custom category: the planner's own template, built with its flag filter.
        {"CustomTemplateWithItsFlag", "ChartTypes", "ChartTypes",
         [](ChoicesTest& t) {
             auto& first = wizard::ChartTypes(t.p);
             t.choose(first.MajorType, "Custom");
             ASSERT_TRUE(first.Finish.enabled());
             // The entry is the bare file name of the template whose full path the row's last
             // callback puts into the settings.
             t.choose(first.MinorType, "basicgantt.dya");
             // The list's entry has two blanks before the 5 and must be matched as it is, while
             // the task in the plan is named Flag5.
             t.choose(first.ExtraList, "Flag  5");
         },
         [](ChoicesTest& t, const Doc& doc) {
             EXPECT_EQ(lineNames(doc), std::vector<std::string>{"Flag5"});
             EXPECT_NE(doc.scheduleTag.find("custom"), std::string::npos) << doc.scheduleTag;
             EXPECT_EQ(t.p.wizard.customptemplatename, wizardtest::systemFolder + "msp/basicgantt.dya");
         },
         flagsPlan,
         [](ChoicesTest& t) {
             // Has to be there before the start for the Custom category to offer the template. The
             // path is closed by a bar.
             t.settings.set("customtemplates", wizardtest::systemFolder + "msp/basicgantt.dya|");
         }},
        // The column picked stays picked across Back and Next, and is the chart's.
        {"ColumnsKeptAcrossBack", "choosecolumns", "FinalOptions2",
         [](ChoicesTest& t) {
             auto& columns = wizard::choosecolumns(t.p);
             t.user.dropDown(columns.columnleft4);
             t.choose(columns.columnleft4, "Resource Names");
             // Back and Next end on choosecolumns again, so the walk finds the page it started the
             // step with and goes on without repeating the choice.
             t.user.click(columns.Back);
             t.user.click(wizard::ChartTypes(t.p).Next);
             // Checked while the page is still open, which tells a pick lost on the page from one
             // lost while the chart is built.
             EXPECT_EQ(columns.columnleft4.text(), "Resource Names");
         },
         [](ChoicesTest&, const Doc& doc) {
             EXPECT_TRUE(std::any_of(doc.columns.begin(), doc.columns.end(),
                                     [](const auto& column) { return column.tag == "resourcenames"; }));
         }},
    };
}

} // namespace

TEST_P(ChoicesTest, ReachesTheChart)
{
    const Choice& choice = GetParam();
    // A plan that is not on this machine skips the row instead of failing it.
    if (!std::filesystem::exists(choice.plan)) GTEST_SKIP() << "no plan " << choice.plan;
    const Doc* doc = walk(choice);
    ASSERT_NE(doc, nullptr);
    // An assertion that fails inside check leaves only check, so the messages below are still
    // reported.
    choice.check(*this, *doc);
    // Any message the program put up on the way fails the row, even when the chart is right.
    for (const auto& message : desktop.messages)
        ADD_FAILURE() << message.text;
}

// The row's name replaces GoogleTest's running number, so a row can be picked by name in a test
// filter.
INSTANTIATE_TEST_SUITE_P(StepByStepGantt, ChoicesTest, ::testing::ValuesIn(choices()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// What a chart shows of its table: the headings of its shown columns and the texts of its cells.
struct Table {
    std::vector<std::string> headings;
    std::vector<std::string> cells;
    // Compares both lists element by element, so the order of columns and lines counts as well as
    // the texts.
    bool operator==(const Table&) const = default;
};

// Copies the texts out, so the result stays good after the chart is gone. Cells go in line by line
// and blank ones are dropped: a line of "A", "" and "C" adds "A" and "C". Cells are matched to
// columns by position, so a line may not have more cells than there are columns.
Table tableOf(const Doc& doc)
{
    Table table;
    for (const auto& column : doc.columns)
        if (!column.hidden && column.width > 0) table.headings.push_back(column.heading1);
    for (const auto& line : doc.lines)
        for (size_t column = 0; column < line.cells.size(); ++column)
            if (!doc.columns[column].hidden && doc.columns[column].width > 0 &&
                !line.cells[column].text.empty())
                table.cells.push_back(line.cells[column].text);
    return table;
}

// Lets a failed comparison of two tables print their texts.
void PrintTo(const Table& table, std::ostream* out)
{
    *out << ::testing::PrintToString(table.headings) << " " << ::testing::PrintToString(table.cells);
}

// Finds the chart as the end of ChoicesTest's walk does, for any program. The pointer is good only
// as long as p lives, and is null when no chart engine is there.
const Doc* keptChart(Program& p)
{
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    return engine ? &engine->document() : nullptr;
}

} // namespace

// The single-resource chart through the wizard's pages is the chart built without them.
TEST_F(WizardTest, TheSingleResourceChartOfTheWizardIsTheChartOfAnUnattendedBuild)
{
    // Declared outside the block because the first program is destroyed at the block's end; only
    // this copy of its table is kept for the comparison.
    Table unattended;
    {
        // The empty TestBody makes the fixture a class that can be created by hand, giving a
        // second program beside this test's own. GoogleTest does not call SetUp or TearDown on
        // such an object.
        struct Direct : programtest::ProgramTest {
            void TestBody() override {}
        } direct;
        direct.settings.set("ProjectInterfaceType", "msprojectcustom");
        direct.settings.set("invokedfrom", "msprojectcustom");
        direct.settings.set("automationname", "drayline");
        direct.settings.set("MSProjectFileName2", wizardtest::examplePlan);
        direct.settings.set("customprojecttemplate", wizardtest::systemFolder + "msp/singleresource.dya");
        direct.settings.set("majortypestring", "resource");
        direct.settings.set("minortypestring", "singleresource");
        direct.settings.set("ptemplatename", "singleresource");
        // Names the resource outright; the wizard's run below has to pick the same one from its
        // list or the tables would differ.
        direct.settings.set("resourcename", "Facilities team");
        // The unattended build must run to its end inside startup::main, whereas the wizard's
        // start further down must not end, as its pages wait for the planner.
        EXPECT_TRUE(direct.ends([&] { startup::main(direct.p); }));
        for (const auto& message : direct.desktop.messages)
            ADD_FAILURE() << message.text;
        const Doc* doc = keptChart(direct.p);
        ASSERT_NE(doc, nullptr);
        unattended = tableOf(*doc);
        // Two empty tables would be equal, so the reference must have some content for the
        // comparison to mean anything.
        ASSERT_FALSE(unattended.cells.empty());
    }
    settings.set("msprojectfilename", wizardtest::examplePlan);
    settings.set("powerpoint", "no");
    settings.set("majortypestring", "resource");
    settings.set("minortypestring", "singleresource");
    settings.set("ptemplatename", "singleresource");
    ASSERT_FALSE(ends([&] { startup::main(p); }));
    auto& resources = wizard::ChartTypes(p).ExtraList;
    const auto& names = resources.entries();
    const auto facilities = std::find(names.begin(), names.end(), "Facilities team");
    ASSERT_NE(facilities, names.end());
    user.choose(resources, static_cast<int>(facilities - names.begin()));
    // Six steps at most, so a page that does not give way cannot hold the test for ever.
    for (int step = 0; step < 6; ++step) {
        const auto shown = shownPages();
        ASSERT_EQ(shown.size(), 1u);
        auto* page = dynamic_cast<wizard::WizardPage*>(wizard::pageNamed(p, shown.front()));
        ASSERT_NE(page, nullptr);
        // Finishes on the last page, or earlier on a page that offers no Next, so the test need
        // not know which pages this chart type shows.
        if (shown.front() == "FinalOptions2" || !page->Next.enabled()) {
            EXPECT_TRUE(ends([&] { user.click(page->Finish); }));
            break;
        }
        ASSERT_TRUE(user.click(page->Next)) << shown.front();
    }
    const Doc* doc = keptChart(p);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(tableOf(*doc), unattended);
}
