// The step-by-step Gantt's road from the symbology page to a built chart: the chosen set, the
// data graph, the stoplight column and the optional symbols all reach the chart.
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizard/datagraphpages.h"
#include "wizard/stopspage.h"
#include "wizard/symbologypages.h"
#include "wizardfixture.h"

using wizardtest::WizardTest;

TEST_F(WizardTest, TheFullRoadBuildsTheChartWithEveryChoice)
{
    settings.set("msprojectfilename", wizardtest::examplePlan);
    settings.set("powerpoint", "no");
    settings.set("majortypestring", "gantt");
    settings.set("minortypestring", "ganttstepbystep");
    // The start-up has to leave the wizard open at the first page with the stored type. The test
    // then walks the pages in order and asserts that each one is visible before it is used, so a
    // wrong turn stops the test where it happens.
    ASSERT_FALSE(ends([&] { startup::main(p); }));
    auto& types = wizard::ChartTypes(p);
    ASSERT_TRUE(types.visible());
    ASSERT_EQ(p.wizard.minortypestring, "ganttstepbystep");
    user.click(types.Next);
    auto& columns = wizard::choosecolumns(p);
    ASSERT_TRUE(columns.visible());
    user.click(columns.Next);

    auto& symbology = wizard::ChooseSymbology(p);
    ASSERT_TRUE(symbology.visible());
    EXPECT_TRUE(symbology.OptionalSymbols.visible());
    EXPECT_FALSE(symbology.Schedulepic.picture()->bytes.empty()); // the preview
    // The chosen set is followed to the end: 45 is expected in whichsymbology, and the chart's
    // toolbox entries checked below belong to that set.
    ASSERT_TRUE(user.scroll(symbology.VScroll1, 45));
    user.click(symbology.COLORCRITICALRED);
    user.click(symbology.baseline);
    user.click(symbology.baseline);
    // The optional symbols open in a dialog beside the road. Once its Command1 has been clicked,
    // the road goes on with the symbology page's own Next.
    user.click(symbology.OptionalSymbols);
    auto& dialog = wizard::OptionalSymbology(p);
    ASSERT_TRUE(dialog.visible());
    for (auto* shape : {&dialog.GanttOptionalSymbols1Type, &dialog.GanttOptionalSymbols4Type,
                        &dialog.ganttoptionalconnector1})
        EXPECT_TRUE(shape->picture().has_value()) << shape->name();
    user.type(dialog.GanttOptionalSymbols1, "Baseline Start");
    user.type(dialog.GanttOptionalSymbols2, "Baseline Finish");
    user.click(dialog.GanttShowOptionalBar1);
    user.click(dialog.Command1);
    user.click(symbology.Next);

    auto& graphs = wizard::Datagraphs(p);
    ASSERT_TRUE(graphs.visible());
    // Without this tick Next would skip the second graph's page and open the stoplight page.
    user.click(graphs.ShowGraph1);
    user.type(graphs.first, "Cost");
    user.dropDown(graphs.first);
    user.type(graphs.second, "Baseline Cost");
    user.click(graphs.Next);
    auto& graph2 = wizard::DataGraph2(p);
    ASSERT_TRUE(graph2.visible());
    // Nothing is chosen for graph 2; the page is only passed through.
    user.click(graph2.Next);

    auto& lights = wizard::stops(p);
    ASSERT_TRUE(lights.visible());
    user.click(lights.Stoplight);
    user.click(lights.CompareTwoDateColumns);
    user.type(lights.stoplightA, "Finish");
    user.type(lights.stoplightB, "Baseline Finish");
    user.type(lights.ColumnHeading, "Health");
    user.leave(lights.ColumnHeading);
    // Finish builds from this page, so the text, layout and final options pages are never opened
    // and their settings must be usable without a visit.
    EXPECT_TRUE(ends([&] { user.click(lights.Finish); }));

    EXPECT_EQ(p.wizard.whichsymbology, 45);
    // The graph fields are stored in key form, "Baseline Cost" as "baselinecost". The optional
    // symbol's field below keeps the text as it was typed.
    EXPECT_EQ(settings.get("costtype1").value_or(""), "cost");
    EXPECT_EQ(settings.get("costtype2").value_or(""), "baselinecost");
    EXPECT_EQ(settings.get("GanttOptionalSymbols1").value_or(""), "Baseline Start");
    EXPECT_EQ(p.wizard.stoplight1, "Finish");
    EXPECT_EQ(p.wizard.stoplight2, "Baseline Finish");
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    ASSERT_NE(engine, nullptr);
    const auto& doc = engine->document();
    // The at() calls throw when the chart has fewer entries, so a chart that was not filled fails
    // the test instead of being read past its end.
    EXPECT_EQ(doc.toolboxSymbols.at(3).shape, 26);
    EXPECT_EQ(doc.toolboxConnectors.at(3).linePattern, 26);
    EXPECT_GT(doc.lines.size(), 5u);
    // The stoplight column, where the build found room for it.
    bool stoplight = false;
    // A column that has the heading but is hidden does not count, since the build may add the
    // column and find no room for it.
    for (const auto& column : doc.columns)
        stoplight = stoplight || (column.heading1 == "Health" && !column.hidden);
    EXPECT_TRUE(stoplight);
    // The optional symbols of the first task with a baseline.
    bool optional = false;
    // One symbol with the chosen toolbox number on any line is enough, because tasks without a
    // baseline have no dates to place it at.
    for (const auto& line : doc.lines)
        for (const auto& symbol : line.symbols)
            optional = optional || symbol.toolbox == p.wizard.ganttoptionalsymbols1type;
    EXPECT_TRUE(optional);
    // Graphs count from zero in the document, so entry 0 is the page's graph 1.
    EXPECT_TRUE(doc.graphs.at(0).show);
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
}
