// The dispatch arms of the chart types drawn by the task loop: what each leaves behind, and that
// each builds the example plan, on the program's own template and on the user's.
#include "buildharness.h"

#include "builder/dispatch.h"
#include "builder/dispatchrows.h"
#include "common/text.h"
#include "wizard/pages.h"
#include "wizard/workings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using buildtest::Harness;
using Names = std::vector<std::string>;

// The order counts as well as the names: EveryKeyIsARowOfThisGroupOnly compares this list with the
// keys of builder::tasklooprows() as whole vectors, so a new row needs its key here at the same
// position. The build test below also runs through this list, so a key added here is built on both
// kinds of template.
const std::vector<std::string> taskLoopKeys = {"basicgantt2",
                                               "baselineplusactualswithstatus",
                                               "criticaltasks",
                                               "detailedgantt",
                                               "projectstatusreport",
                                               "roadmap",
                                               "statusline",
                                               "nocolumns",
                                               "multipleprojectstodolist",
                                               "currentplan",
                                               "currentplanplusbaseline",
                                               "stoplightindicators",
                                               "stoplightvariety",
                                               "stoplightusinganumberfield",
                                               "remainingduration",
                                               "costvariance2",
                                               "costandschedulestoplight",
                                               "costvariance",
                                               "budgetvsactual",
                                               "workremainingvsmoneyremaining",
                                               "workremaining",
                                               "roadmapwithindicators",
                                               "variancestoplights",
                                               "variancestoplights2",
                                               "wallsizedgantt",
                                               "weeklystatusreport",
                                               "projectstatusreport8",
                                               "projectstatusreport9",
                                               "projectstatusreport10",
                                               "projectdashboard",
                                               "projectfundingdashboard",
                                               "projectstatusreport1",
                                               "projectstatusreport2",
                                               "projectstatusreport6",
                                               "topleveltasks",
                                               "finishvariance",
                                               "dashboardchart4",
                                               "dashboardchart5",
                                               "slippingtasks",
                                               "unstartedtasks",
                                               "costsummarywithgraph",
                                               "toplevelwithcostpluswork",
                                               "evspipercentagebar",
                                               "spipercentagebar",
                                               "earnedvaluedashboard",
                                               "condensedearnedvalue"};

// The plan behind most of the expected values below, such as line numbers, names, letters and
// costs; a changed task in it changes those results. The std::string around the macro makes the +
// join text.
std::string examplePlan()
{
    return std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
}

const Names allTasks = {"Office move", "Planning",          "Agree budget",    "Choose site",  "Sign lease",
                        "Preparation", "Order furniture",   "Install network", "Pack offices", "Move",
                        "Move day",    "Unpack and set up", "Office open"};

// Builds the example plan as the chart type `key`, on its own template (or the basic Gantt's
// when the type has none), plain or as the user's own template.
std::unique_ptr<Harness> buildExample(const std::string& key, bool customTemplate,
                                      const std::function<void(Harness&)>& before = {},
                                      const std::string& plan = examplePlan())
{
    // The caller owns the harness, so the chart and the program state can still be inspected after
    // the build has ended.
    auto h = std::make_unique<Harness>();
    // The same steps as Harness::openplan, which can't be used here because it puts the test data
    // folder before the name, while this plan comes as a full path. The project must be in
    // p.builder before GetProjectInformation reads it.
    auto application = h->plans.create("MSProject.Application");
    application->fileopen(plan, true);
    h->p.builder.objprojectnew = application;
    h->p.builder.objproject = application->activeproject();
    builder::GetProjectInformation(h->p);

    std::string templateFile = buildtest::systemFolder() + "msp/" + key + ".dya";
    // A key without a template file of its own falls back here instead of failing, so a missing or
    // misnamed file does not show as an error at this point.
    if (!std::filesystem::exists(templateFile))
        templateFile = buildtest::systemFolder() + "msp/basicgantt.dya";
    // The same file is loaded for both kinds of template. What makes a run count as the user's own
    // is the major type "custom" set below, so differences between the two come from the arms and
    // not from the file.
    h->chart->loadfileastemplate(templateFile);
    h->p.wizard.majortypestring = customTemplate ? "custom" : "gantt";
    h->p.wizard.minortypestring = key;
    h->p.wizard.columnleft1 = "name";
    // A starting value that a build may replace: the wallsizedgantt case starts from this 20 and
    // ends with 13 lines per page.
    h->p.builder.linesperpage = 20;
    // Runs last before the build, so a case can override any setting made above and also change
    // the loaded template's columns. An empty function tests false and is skipped; calling it
    // would throw std::bad_function_call.
    if (before) before(*h);
    // build() returns true when the program ended through ProgramEnd and false when buildchart
    // simply returned. A false is recorded as a failure but the harness is still handed back,
    // since the ASSERT macros can't be used in a function that returns a value.
    EXPECT_TRUE(h->build()) << key;
    return h;
}

// Checks the table from both sides: this group's rows are exactly the listed keys, no other group
// names one of them, and the dispatcher finds an arm for each.
TEST(TaskLoopArms, EveryKeyIsARowOfThisGroupOnly)
{
    const auto rows = builder::tasklooprows();
    std::vector<std::string> keys;
    for (const auto& row : rows)
        keys.emplace_back(row.key);
    // Vector equality covers content, order and length, so a row that is doubled, missing or moved
    // fails here.
    EXPECT_EQ(keys, taskLoopKeys);
    for (const auto& group :
         {builder::ganttrows(), builder::earnedvaluerows(), builder::familyrows(), builder::resourcerows()})
        for (const auto& row : group)
            EXPECT_EQ(std::find(keys.begin(), keys.end(), std::string(row.key)), keys.end()) << row.key;
    // The rows above are only the source of the table; this asks the dispatcher itself, so a group
    // that was not taken into the table would show here.
    for (const auto& key : taskLoopKeys)
        EXPECT_TRUE(builder::hasdispatcharm(key)) << key;
}

TEST(TaskLoopArms, EveryKeyBuildsTheExamplePlanWithoutAnErrorBox)
{
    for (const auto& key : taskLoopKeys) {
        for (bool customTemplate : {false, true}) {
            // A new harness for each key and template, so no setting, message or line of one build
            // can reach the next.
            auto h = buildExample(key, customTemplate);
            // The example's file holds no start variances, so no task of it slips.
            if (key != "slippingtasks") {
                EXPECT_GE(h->lines(), 1) << key << " custom " << customTemplate;
            }
            // The last status text shows that the build got to its end, not just that it returned
            // without a message.
            EXPECT_EQ(h->desktop.statusTexts.back(), "Import Complete") << key;
            EXPECT_TRUE(h->engine().session().keepOpen) << key;
            // The streamed text is evaluated only when the check fails, which is when a message
            // exists, so front() is not called on an empty list.
            EXPECT_TRUE(h->desktop.messages.empty())
                << key << " custom " << customTemplate << ": " << h->desktop.messages.front().text;
        }
    }
}

// Key -> what its arm leaves: the chart options, the template's adaptations, the loop it ran.
TEST(TaskLoopArms, EachArmLeavesItsSettings)
{
    using Check = std::function<void(Harness&)>;
    using Before = std::function<void(Harness&)>;
    // One row per situation: before prepares the program, check reads what the build left. The
    // plan is last and has a default, so a row names it only when the example plan can't show the
    // effect, as slippingtasks does. Each row needs a check, because the loop calls it without
    // testing it.
    struct Case {
        std::string key;
        bool customTemplate;
        Before before;
        Check check;
        std::string plan = examplePlan();
    } cases[] = {
        {"basicgantt2",
         false,
         {},
         [](Harness& h) {
             // The document's columns count from 0, while cell(), setcolumnproperty and the status
             // column numbers count from 1: columns[10] here is the column that cell(3, 11) reads.
             auto& c = h.document().columns[10];
             EXPECT_EQ(c.textAlign, 1);
             EXPECT_EQ(c.fontStyle, 2);
             EXPECT_EQ(c.fontSize, 9);
             EXPECT_EQ(h.p.wizard.shadetoshowpercentcomplete, 1);
             EXPECT_EQ(h.document().rollUpLevel, 0);
         }},
        {"basicgantt2", true, [](Harness& h) { h.p.wizard.maxoutlinelevel = 3; },
         [](Harness& h) {
             // On the user's template the outline limit becomes the roll-up level: 3 gives 3. The
             // next row shows the exception, where a limit of 20 gives level 0, the same as on the
             // program's own template above.
             EXPECT_EQ(h.document().rollUpLevel, 3);
             EXPECT_EQ(h.p.wizard.bshowsummary, 0);
             EXPECT_EQ(h.p.wizard.baselinesummarysymbols, 0);
         }},
        {"basicgantt2", true, [](Harness& h) { h.p.wizard.maxoutlinelevel = 20; },
         [](Harness& h) { EXPECT_EQ(h.document().rollUpLevel, 0); }},
        {"baselineplusactualswithstatus",
         false,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.bshowsummary, 0);
             EXPECT_EQ(h.p.wizard.bshowbaseline, 1);
         }},
        {"criticaltasks", true, [](Harness& h) { h.p.wizard.showlatefinish = 0; },
         [](Harness& h) { EXPECT_EQ(h.p.wizard.showlatefinish, 1); }},
        {"detailedgantt", true, [](Harness& h) { h.p.wizard.maxoutlinelevel = 2; },
         [](Harness& h) {
             EXPECT_EQ(h.document().rollUpLevel, 2);
             // The misc values are compared as text, hence "0" in quotes.
             EXPECT_EQ(h.document().misc.get("summaryBarIgnoreFillToStatus").toText(), "0");
         }},
        {"projectstatusreport", true, [](Harness& h) { h.p.wizard.maxoutlinelevel = 2; },
         [](Harness& h) { EXPECT_EQ(h.document().rollUpLevel, 2); }},
        {"roadmap",
         true,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.shadetoshowpercentcomplete, 0);
             EXPECT_EQ(h.p.wizard.bshowbaseline, 0);
             EXPECT_EQ(h.p.wizard.bshowsummary, 0);
             EXPECT_TRUE(h.document().showLinks);
         }},
        {"statusline", false, [](Harness& h) { h.p.wizard.shadetoshowpercentcomplete = 0; },
         [](Harness& h) { EXPECT_EQ(h.p.wizard.shadetoshowpercentcomplete, 1); }},
        {"nocolumns",
         true,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.bshowsummary, 0);
             EXPECT_EQ(h.p.wizard.bshowbaseline, 1);
         }},
        // The dependency switch is set after the loop: the links follow the user's choice.
        {"currentplan", false, [](Harness& h) { h.p.wizard.showdependencies = 0; },
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.bshowbaseline, 0);
             // The row started from 0, so this 1 was written during the build, yet the links below
             // are still off. Setting the switch before the loop would turn them on and lose the
             // user's choice.
             EXPECT_EQ(h.p.wizard.showdependencies, 1);
             EXPECT_FALSE(h.document().showLinks);
         }},
        {"currentplan", false, [](Harness& h) { h.p.wizard.showdependencies = 1; },
         [](Harness& h) {
             EXPECT_TRUE(h.document().showLinks);
             // showLinks is a setting of the document; counting the connections proves that links
             // were really drawn.
             EXPECT_GE(h.connectors(), 1);
         }},
        {"currentplanplusbaseline", false, [](Harness& h) { h.p.wizard.showdependencies = 0; },
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.bshowbaseline, 1);
             // The row starts with dependencies off, as the first currentplan row does, but here
             // the connections are drawn all the same: this type does not follow the user's
             // choice.
             EXPECT_GE(h.connectors(), 1);
         }},
        {"stoplightindicators", false, [](Harness& h) { h.p.wizard.showlegend = 0; },
         [](Harness& h) {
             // The row sets 0 first so that the 1 can only come from the build. Other rows use the
             // same method: they start a setting at the opposite of what they expect, so a default
             // can't pass for the arm's work.
             EXPECT_EQ(h.p.wizard.showlegend, 1);
             EXPECT_DOUBLE_EQ(h.document().legendHeight, 1.0);
             // The program's own template shows the letters as lights.
             EXPECT_FALSE(h.document().columns[10].hidden);
             EXPECT_FALSE(h.document().columns[12].hidden);
             EXPECT_EQ(h.document().columns[10].smart, "Stoplight");
             EXPECT_EQ(h.document().columns[12].smart, "Stoplight");
             EXPECT_FALSE(h.document().showLinks);
             // The cell keeps its letter as text even though the column's smart setting shows it
             // as a light, so the status can be checked without looking at the drawing.
             EXPECT_EQ(h.cell(3, 11), "Y"); // Agree budget: at its baseline cost
             EXPECT_EQ(h.cell(3, 13), "C");
         }},
        {"stoplightindicators",
         true,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.starttextfield, "none");
             EXPECT_EQ(h.p.wizard.showlatefinish, 0);
             EXPECT_EQ(h.document().toolboxSymbols[2].textPosition, 7);
             EXPECT_EQ(h.document().toolboxSymbols[4].textPosition, 7);
             // The size is optional; value_or(0) turns an unset size into an ordinary mismatch
             // with 8.
             EXPECT_DOUBLE_EQ(h.document().textItems[2].size.value_or(0), 8);
             // Column 12 does the calculating, between the two letter columns 11 and 13 that are
             // hidden below. On the program's own template, in the row above, those same two
             // columns stay visible.
             EXPECT_EQ(h.document().columns[11].smart, "Calculation");
             // The user's calculated column reads the letters, which stay out of sight.
             EXPECT_TRUE(h.document().columns[10].hidden);
             EXPECT_TRUE(h.document().columns[12].hidden);
         }},
        {"stoplightvariety", true, [](Harness& h) { h.p.wizard.showlatefinish = 0; },
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.showlatefinish, 1); // the links-off steps
             EXPECT_TRUE(h.document().showLinks);
         }},
        {"costvariance2", true, [](Harness& h) { h.p.wizard.showlatefinish = 0; },
         [](Harness& h) { EXPECT_EQ(h.p.wizard.showlatefinish, 1); }},
        {"costandschedulestoplight",
         false,
         {},
         [](Harness& h) {
             EXPECT_DOUBLE_EQ(h.document().globalSymbolSize, 1.15);
             EXPECT_EQ(h.cell(3, 11), "4"); // Agree budget is complete
         }},
        {"costvariance",
         true,
         {},
         [](Harness& h) {
             auto& c = h.document().columns;
             EXPECT_EQ(c[10].heading1, "Budget");
             EXPECT_EQ(c[11].heading1, "Cost");
             EXPECT_EQ(c[11].heading2, "To Date");
             EXPECT_EQ(c[12].heading1, "Cost");
             EXPECT_EQ(c[12].heading2, "Variance");
             EXPECT_EQ(c[12].smart, "Calculation");
             EXPECT_EQ(h.document().toolboxSymbols[1].usage, "baseline");
             EXPECT_EQ(h.p.wizard.showdependencies, 0);
         }},
        {"budgetvsactual",
         true,
         {},
         [](Harness& h) {
             auto& c = h.document().columns;
             EXPECT_EQ(c[10].heading1, "Budget$");
             EXPECT_EQ(c[10].heading2, "");
             EXPECT_EQ(c[11].heading1, "Actual$");
             EXPECT_EQ(c[12].heading1, "Indicator");
             EXPECT_EQ(c[12].calculation.get("SymbolSize").toText(), "1");
         }},
        {"workremaining",
         false,
         {},
         [](Harness& h) {
             // The arm replaces the key it was called with by the longer one, so code that reads
             // minortypestring after the build does not find "workremaining".
             EXPECT_EQ(h.p.wizard.minortypestring, "workremainingvsmoneyremaining");
             // The commas and spaces are part of the search, so the key must stand as a whole
             // entry of the tag and not as a piece of a longer one.
             EXPECT_NE(h.document().scheduleTag.find(", workremainingvsmoneyremaining, "), std::string::npos);
         }},
        {"roadmapwithindicators",
         false,
         {},
         [](Harness& h) {
             EXPECT_DOUBLE_EQ(h.p.builder.pagesizex, 16.0);
             EXPECT_FALSE(h.document().showLinks);
             EXPECT_EQ(h.document().columns[4].smart, "Values");
         }},
        {"variancestoplights",
         false,
         {},
         [](Harness& h) {
             EXPECT_DOUBLE_EQ(h.document().legendHeight, 0.5);
             EXPECT_DOUBLE_EQ(h.document().columns[13].width, 0.14);
             // The same column as columns[13] above: 14 counted from 1 is index 13 counted from 0.
             EXPECT_EQ(h.p.builder.schedulestatuscolumn, 14);
         }},
        {"variancestoplights2",
         false,
         {},
         [](Harness& h) {
             // Columns 12 to 15 are indexes 11 to 14. The loop counts from 1 so that a failure
             // prints the column number used elsewhere.
             for (int column = 12; column <= 15; ++column)
                 EXPECT_EQ(h.document().columns[static_cast<size_t>(column - 1)].smart, "Values") << column;
             EXPECT_TRUE(h.document().columns[3].hidden);
         }},
        // 13 lines: every line on one page.
        {"wallsizedgantt",
         false,
         {},
         [](Harness& h) {
             // The 13 is the example plan's number of tasks and replaces the 20 lines buildExample
             // set, so this value changes with the plan.
             EXPECT_EQ(h.document().linesPerPage, 13);
             EXPECT_EQ(h.p.wizard.colorcriticalred, 1);
             EXPECT_DOUBLE_EQ(h.p.builder.pagesizex, 44.0);
         }},
        {"weeklystatusreport", true, [](Harness& h) { h.p.wizard.showlatefinish = 0; },
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.showlatefinish, 1);
             EXPECT_TRUE(h.document().showLinks);
         }},
        {"projectdashboard", true, [](Harness& h) { h.p.wizard.showlatefinish = 0; },
         [](Harness& h) { EXPECT_EQ(h.p.wizard.showlatefinish, 1); }},
        {"projectstatusreport1",
         false,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.p.builder.schedulestatuscolumn, 13);
             EXPECT_EQ(h.p.builder.coststatuscolumn, 14);
             EXPECT_TRUE(h.document().showLinks);
             // Column 14 is the cost status column checked above. The text is compared untrimmed,
             // so the leading space is part of the expected value.
             EXPECT_EQ(h.cell(3, 14), " 1"); // Agree budget: its cost, nothing spent in the file
         }},
        {"projectstatusreport2", false, [](Harness& h) { h.p.wizard.maxoutlinelevel = 2; },
         [](Harness& h) {
             // The limit of 2 set by the row is overruled, which is why all 13 names follow. With
             // a limit of 2 in force only four would remain, as the topleveltasks row shows.
             EXPECT_EQ(h.p.wizard.maxoutlinelevel, 20);
             EXPECT_EQ(h.names(), allTasks);
             EXPECT_EQ(h.document().columns[1].fontSize, 8);
         }},
        {"topleveltasks",
         false,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.maxoutlinelevel, 2);
             EXPECT_EQ(h.p.builder.schedulestatuscolumn, 11);
             EXPECT_EQ(h.p.builder.coststatuscolumn, 12);
             EXPECT_FALSE(h.document().showLinks);
             // Level 1 is the project line and level 2 its three phases; the nine tasks below them
             // are left out.
             EXPECT_EQ(h.names(), (Names{"Office move", "Planning", "Preparation", "Move"}));
         }},
        {"finishvariance",
         false,
         {},
         [](Harness& h) {
             EXPECT_DOUBLE_EQ(h.document().graphs[0].height, 0.0);
             EXPECT_EQ(h.document().columns[0].smart, "Values");
             EXPECT_EQ(h.document().columns[10].textAlign, 0);
         }},
        {"dashboardchart4", false, {}, [](Harness& h) { EXPECT_EQ(h.p.wizard.wizardpath, "short"); }},
        {"slippingtasks", false, [](Harness& h) { h.p.wizard.maxoutlinelevel = 2; },
         [](Harness& h) {
             // Needs the other plan, since no task of the example slips. Both names must appear
             // although the row starts with an outline limit of 2, which the build raises to 20.
             EXPECT_EQ(h.names(), (Names{"Late, over budget", "Late, under budget"}));
             EXPECT_EQ(h.p.builder.skipdependencies, 1);
             EXPECT_EQ(h.p.wizard.maxoutlinelevel, 20);
             EXPECT_EQ(h.connectors(), 0);
         },
         buildtest::fixture("stoplight-tasks.xml")},
        {"unstartedtasks",
         false,
         {},
         [](Harness& h) {
             // Five of the 13 tasks. names() reads column 1, which is hidden in this chart as
             // checked below, so hiding a column does not remove its text.
             EXPECT_EQ(h.names(),
                       (Names{"Pack offices", "Move", "Move day", "Unpack and set up", "Office open"}));
             EXPECT_TRUE(h.document().columns[0].hidden);
             EXPECT_TRUE(h.document().columns[1].hidden);
             EXPECT_EQ(h.connectors(), 0);
         }},
        {"costsummarywithgraph", false, [](Harness& h) { h.p.wizard.showlatefinish = 1; },
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.baselinesummarysymbols, 1);
             // The reverse of the criticaltasks and costvariance2 rows: here late finish starts on
             // and must end off.
             EXPECT_EQ(h.p.wizard.showlatefinish, 0);
             EXPECT_EQ(h.names(), allTasks);
         }},
        // Its own columns, never the column page's fields laid over them; the earned-value columns
        // show the task's own figures (Agree budget earned what it planned: no schedule variance).
        {"condensedearnedvalue",
         false,
         {},
         [](Harness& h) {
             const auto& c = h.document().columns;
             EXPECT_EQ(c[0].heading1, "EV");
             EXPECT_DOUBLE_EQ(c[0].width, 0.8);
             EXPECT_EQ(c[4].tag, "name");
             // The task name stands in column 5 in this chart, not in column 1, so names() would
             // not return task names here.
             EXPECT_EQ(h.cell(3, 5), "Agree budget");
             EXPECT_EQ(h.cell(3, 11), "0");
             EXPECT_EQ(c[10].smart, "EV-SV");
         }},
        {"toplevelwithcostpluswork",
         true,
         {},
         [](Harness& h) {
             EXPECT_EQ(h.p.wizard.baselinesummarysymbols, 1);
             EXPECT_EQ(h.p.wizard.showdependencies, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + (c.customTemplate ? " on the user's template" : ""));
        auto h = buildExample(c.key, c.customTemplate, c.before, c.plan);
        c.check(*h);
        // Asked of each row after its own check, so an arm that leaves the right settings but
        // shows a message still fails.
        EXPECT_TRUE(h->desktop.messages.empty());
    }
}

// The cost writer fills columns 11 and 12 with a task's cost and actual cost for any type without a
// writer of its own, wherever a template leaves those columns for it; a column that shows a field
// of its own keeps it.
TEST(TaskLoopArms, TheCostWriterFillsTheColumnsLeftForIt)
{
    // Given as the before step, so it changes the template after loading and ahead of the build.
    // The tag "leave" marks the two columns as having no field of their own, which lets the cost
    // writer fill them.
    const auto costcolumns = [](Harness& h) {
        for (int column : {11, 12}) {
            h.chart->setcolumnproperty(column, "ColumnTag", "leave");
            h.chart->setcolumnproperty(column, "Width", 0.9);
        }
    };
    struct Case {
        std::string key;
        bool customTemplate;
        std::function<void(Harness&)> before;
        bool costcells; // "Agree budget" (line 3) shows its cost and actual cost
    };
    // The first three rows have their columns freed by costcolumns. The basicgantt row is the
    // counterexample: its template is left as loaded, and its key is not one of taskLoopKeys.
    const Case cases[] = {
        {"toplevelwithcostpluswork", true, costcolumns, true},
        {"costvariance2", true, costcolumns, true},
        {"criticaltasks", true, costcolumns, true},
        {"basicgantt", false, {}, false}, // column 11 shows % complete
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto h = buildExample(c.key, c.customTemplate, c.before);
        // An ASSERT ends the whole test, so on a chart with fewer than three lines neither the
        // cells below nor the remaining rows are read.
        ASSERT_GE(h->lines(), 3);
        auto line = h->p.builder.objproject->tasks()->Item(3);
        ASSERT_TRUE(line);
        if (c.costcells) {
            EXPECT_EQ(h->cell(3, 11), line->get("COST").toText());
            EXPECT_EQ(h->cell(3, 12), line->get("actualcost").toText());
        } else {
            EXPECT_NE(h->cell(3, 11), line->get("COST").toText());
        }
    }
}

// The SPI percentage bar builds with the user's stored status field, which it never overwrites, and
// leaves the final options page alone (the page shows the kind from spibartype when it opens).
TEST(TaskLoopArms, TheSpiBarKeepsTheUsersStatusField)
{
    struct Case {
        std::string key;
        std::string typeBefore;
    } cases[] = {
        {"spipercentagebar", "number"},
        {"evspipercentagebar", "number"},
        {"spipercentagebar", "date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " " + c.typeBefore);
        auto h = buildExample(c.key, false, [&](Harness& h) {
            h.settings.set("spibartype", "number");
            h.settings.set("spibarstring", "Number1");
            // Set apart from the stored "number" above. In the third row the program starts with
            // "date" and must end with "number", which shows that the stored choice is read and
            // wins over what was in memory.
            h.p.builder.spibartype = c.typeBefore;
        });
        EXPECT_FALSE(wizard::workings(h->p).finalOptions2Page);
        EXPECT_EQ(h->p.builder.spibartype, "number");
        EXPECT_EQ(h->p.builder.spibarstring, "Number1");
        // The stored setting is checked as well as the program's copy, because a build could use
        // the right field and still write something else back. A missing setting becomes "" and
        // fails the comparison.
        EXPECT_EQ(h->settings.get("spibarstring").value_or(""), "Number1");
        // Both keys end as this one, so the schedule tag below carries the same entry whichever of
        // them was chosen.
        EXPECT_EQ(h->p.wizard.minortypestring, "evspipercentagebar");
        EXPECT_NE(h->document().scheduleTag.find(", evspipercentagebar, "), std::string::npos);
        EXPECT_EQ(h->document().summaryBarDisplay, 0);
        EXPECT_TRUE(h->document().symbolFillToStatus);
    }
    // Without stored choices the defaults are read.
    auto h = buildExample("spipercentagebar", false);
    // A new harness without the stored settings of the loop above; otherwise "Number1" would be
    // found and the default not reached.
    EXPECT_EQ(h->p.builder.spibartype, "number");
    EXPECT_EQ(h->p.builder.spibarstring, "spi");
}

// Each task line of the SPI percentage bar charts gets its bar: the share of its days passed by the
// chart's current date, scaled by the task's SPI (Order furniture earned 10800 of the 18000 it had
// planned by then: 0.6).
TEST(TaskLoopArms, TheSpiBarsScaleEachLinesExpectedProgressByItsSpi)
{
    for (const char* key : {"spipercentagebar", "evspipercentagebar"}) {
        SCOPED_TRACE(key);
        auto h = buildExample(key, false);
        long line = 0;
        // Looks the task up by name, so the test does not depend on its line number. The loop
        // stops at the first match, and line stays 0 when there is none, which the assertion below
        // catches before any cell is read.
        for (long l = 1; l <= static_cast<long>(h->chart->getnumberoflines().toDouble()) && !line; ++l)
            if (common::trim(h->cell(l, 1)) == "Order furniture") line = l;
        ASSERT_GT(line, 0);
        const double ratio = common::cdbl(common::Variant(h->cell(line, 13)));
        // With a ratio of 0 the expected bar would be 0 too, and an empty result could pass; a
        // positive ratio makes the comparison mean something.
        ASSERT_GT(ratio, 0);
        // Column 13 holds a fraction and column 14 a percentage with a ceiling of 100. A ratio of
        // 0.5 gives 0.5 * 0.6 * 100 = 30, while a ratio of 2 would give 120 and is held at 100.
        EXPECT_NEAR(common::cdbl(common::Variant(h->cell(line, 14))), std::min(100.0, ratio * 0.6 * 100),
                    0.01);
    }
}

} // namespace

TEST(TaskLoopArms, EarnedValueColumnsKeepTheirTagsAndCalculations)
{
    // The column numbers count from 1, as getcolumnproperty expects: column 5 of
    // condensedearnedvalue is the columns[4] whose tag is checked as "name" in
    // EachArmLeavesItsSettings.
    struct Case {
        const char* key;
        int column;
        const char* tag;
    } cases[] = {
        {"earnedvaluedashboard", 1, "leave"},
        {"earnedvaluedashboard", 3, "actualcost"},
        {"earnedvaluedashboard", 11, "percentcomplete"},
        {"condensedearnedvalue", 4, "baselinecost"},
        {"condensedearnedvalue", 5, "name"},
        {"condensedearnedvalue", 15, "percentcomplete"},
    };
    for (const auto& c : cases) {
        auto h = buildExample(c.key, false);
        EXPECT_EQ(h->chart->getcolumnproperty(c.column, "ColumnTag").toText(), c.tag) << c.key << c.column;
    }
    // The dashboard's calculated columns are set before the smart columns are put aside, so they stay.
    auto dashboard = buildExample("earnedvaluedashboard", false);
    EXPECT_EQ(dashboard->chart->getcolumnproperty(4, "SmartColumn").toText(), "EV-BAC");
    EXPECT_EQ(dashboard->p.wizard.wizardpath, "short");
    // On the user's own template this type ends as not refreshable. The temporary harness lives
    // until the flag has been read.
    EXPECT_FALSE(buildExample("condensedearnedvalue", true)->p.builder.chartrefreshable);
}
