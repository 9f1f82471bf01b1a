// The step-by-step Gantt's own pages: the symbology sets on the toolbox, the symbology page's
// preview layout, the optional symbols dialog, the data graph pages and the stoplight page.
#include "common/text.h"
#include "platform/drayline/engine.h"
#include "startup/fieldlists.h"
#include "wizard/datagraphpages.h"
#include "wizard/optionalsymbols.h"
#include "wizard/stopspage.h"
#include "wizard/symbologypages.h"
#include "wizard/symbologysets.h"
#include "wizard/workings.h"
#include "wizardfixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using wizardtest::WizardTest;

namespace {

// Packs a colour with red in the low byte, green in the next and blue above it, so red (255, 0, 0)
// is 255 and grey (192, 192, 192) is 12632256. Toolbox colours read back as plain numbers can then
// be compared directly.
constexpr long rgb(long r, long g, long b)
{
    return r + 256 * g + 65536 * b;
}

// The helpers below read back from the chart engine what the wizard code wrote to it, so the tests
// check the resulting chart and not only the wizard's own variables.
struct SymbologyTest : WizardTest {
    // The wizard as the start-up leaves it, its pages loaded, on the step-by-step template; a test
    // stores what the pages are to load before it starts.
    void start()
    {
        // The bitmaps are fetched before any page loads, as at the start-up.
        startup::setupenterprisefields(p);
        startup::setupnumberfields(p);
        startup::setupdatefields(p);
        p.startup.sysfolder = wizardtest::systemFolder;
        p.startup.objdraywizard = charts.create("drayline");
        p.startup.objdraywizard->use20columns();
        p.startup.wizardchartready = true;
        wizard::initsymbolarrays(p);
        wizard::getbitmapnames(p);
        firstPage();
        // The builder and the start-up share one chart from here on. A test that replaces the
        // chart has to set both pointers again, or the two would work on different charts.
        p.builder.objdrayline = p.startup.objdraywizard;
        p.startup.objdraywizard->loadfileastemplate(wizardtest::systemFolder + "msp/ganttstepbystep.dya");
        wizard::initsymbolarrays(p);
        startup::setupdatefields(p);
    }
    // Looks the engine up at each call, so it follows a test that swaps the chart. The cast is to
    // a reference: a chart of another class throws std::bad_cast instead of giving a null to read
    // through.
    platform::drayline::ChartEngine& engine()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(*p.startup.objdraywizard);
    }
    // Property values come back as variants, so the number is taken from their text; k is the
    // symbol's number in the toolbox.
    long symbol(int k, const char* name)
    {
        return static_cast<long>(
            common::val(p.startup.objdraywizard->gettoolboxsymbolproperty(k, name).toText()));
    }
    // at() throws for a connector the toolbox does not hold, so a set that failed to define one
    // stops the test instead of comparing default values.
    const platform::drayline::ToolboxConnector& connector(int k)
    {
        return engine().document().toolboxConnectors.at(k);
    }
};

} // namespace

// Runs the toolbox setup once for each row of a table and reads the symbols, connectors and links
// back from the engine.
TEST_F(SymbologyTest, EachSetGivesTheToolboxItsShapesAndColours)
{
    start();
    // The stored number is put in before the setup and the used number is expected after it; the
    // other fields are the shapes, line pattern and packed colours the toolbox must then hold.
    struct Case {
        int stored, used;
        int symbol3type, bar3linepattern;
        long symbol5fill, symbol5outline, bar1fill, bar3fill;
    };
    const long grey = rgb(192, 192, 192), white = rgb(255, 255, 255), brown = rgb(112, 68, 20);
    // Shapes and colours vary independently across the rows: 63 and 72 have the same colours with
    // different shapes, while 3 and 63 have the same shape and line pattern with different
    // colours.
    const std::vector<Case> cases{
        {1, 1, 48, 1, 0, 0, grey, 0},
        {3, 3, 1, 2, white, 0, grey, 0},        // shape 3 in colour scheme 1: white, black outline
        {5, 5, 126, 1, white, white, 0, white}, // shape scheme 5 overrides the colours
        {15, 15, 1, 2, white, 0, rgb(21, 129, 165), rgb(241, 226, 131)},
        {45, 45, 26, 26, 0, 0, 0, rgb(158, 54, 2)},                          // line pattern 27 goes as 26
        {63, 63, 1, 2, brown, brown, rgb(171, 119, 12), rgb(250, 237, 192)}, // not among the white sets
        {72, 72, 107, 4, brown, brown, rgb(171, 119, 12), rgb(250, 237, 192)},
        {0, 1, 48, 1, 0, 0, grey, 0}, // out of range: set 1
        {100, 1, 48, 1, 0, 0, grey, 0},
    };
    // All rows run on one chart, so each setup must overwrite what the row before left. After set
    // 72 has made symbol 5 brown, the row stored as 0 must bring its fill back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The setup reads this number and also corrects it: 0 and 100 both come back as 1, while a
        // valid number such as 45 stays as it is.
        p.wizard.whichsymbology = c.stored;
        wizard::setuptoolboxsymbols(p);
        EXPECT_EQ(p.wizard.whichsymbology, c.used);
        // Symbols 3, 13 and 15 take the same shape from a set, so one expected type serves all
        // three.
        EXPECT_EQ(symbol(3, "type"), c.symbol3type);
        EXPECT_EQ(symbol(13, "type"), c.symbol3type);
        EXPECT_EQ(symbol(15, "type"), c.symbol3type);
        EXPECT_EQ(connector(3).linePattern, c.bar3linepattern);
        EXPECT_EQ(symbol(5, "fillcolor"), c.symbol5fill);
        EXPECT_EQ(symbol(5, "outlinecolor"), c.symbol5outline);
        EXPECT_EQ(static_cast<long>(connector(1).fill), c.bar1fill);
        EXPECT_EQ(static_cast<long>(connector(2).fill), c.bar1fill); // bar 2 always takes bar 1's fill
        EXPECT_EQ(static_cast<long>(connector(3).fill), c.bar3fill);
        // The critical task's items are red in every set; positions are the same for all symbols.
        EXPECT_EQ(symbol(15, "fillcolor"), rgb(255, 0, 0));
        EXPECT_EQ(symbol(16, "outlinecolor"), rgb(255, 0, 0));
        EXPECT_EQ(static_cast<long>(connector(8).fill), rgb(255, 0, 0));
        EXPECT_EQ(symbol(32, "TextPosition"), 13);
        EXPECT_EQ(static_cast<long>(engine().document().toolboxLinks.at(1).color), 0);
    }
    // The replaced line pattern is written back into the set.
    EXPECT_EQ(p.wizard.symbologysets[45].bar3linepattern, 26);
}

TEST_F(SymbologyTest, ACustomTemplateKeepsItsOwnToolbox)
{
    start();
    // A fresh chart replaces the one that got the step-by-step template, so its toolbox starts
    // empty and whatever the setup added would show.
    p.startup.objdraywizard = charts.create("drayline");
    p.builder.objdrayline = p.startup.objdraywizard;
    p.builder.customtemplatemode = 1;
    // A set that exists, so the empty toolbox checked below comes from the custom template mode
    // and not from a missing set.
    p.wizard.whichsymbology = 45;
    wizard::setuptoolboxsymbols(p);
    const auto& doc = engine().document();
    EXPECT_TRUE(doc.toolboxSymbols.empty());
    EXPECT_TRUE(doc.toolboxConnectors.empty());
    EXPECT_TRUE(doc.toolboxLinks.empty());
}

// Gives the chart its own values, lets the preview overwrite them, and checks that ending the
// preview restores each one.
TEST_F(SymbologyTest, LeavingTheSymbologyPagePutsTheChartBackAsItWas)
{
    start();
    auto& chart = *p.startup.objdraywizard;
    chart.settitle1("Plan");
    // An empty title between two filled ones must come back empty, so the restore cannot treat an
    // empty text as nothing to put back.
    chart.settitle2("");
    chart.settitle3("X");
    // Each of the twenty columns gets its own width, 0.25 for the first up to 5 for the last, so a
    // width restored to the wrong column shows.
    for (int column = 1; column <= 20; ++column)
        chart.setcolumnwidth(column, 0.25 * column);
    chart.setlinesperpage(common::Variant(23));
    chart.setglobalsymbolsize(common::Variant(1.2));
    chart.SetLegendHeight(common::Variant(0.75));
    chart.setmiscproperty("ShowPageNumber", common::Variant(0));

    // The checks that follow prove the preview really changed the chart: the title is blanked, 23
    // lines become 10, and column 3 goes from 0.75 to 0. Without them the restore could pass with
    // nothing to restore.
    wizard::startsymbologypreview(p);
    EXPECT_EQ(chart.gettitle1().toText(), "");
    EXPECT_EQ(common::val(chart.getlinesperpage().toText()), 10);
    EXPECT_EQ(common::val(chart.getcolumnproperty(3, "Width").toText()), 0);
    wizard::endsymbologypreview(p);
    wizard::endsymbologypreview(p); // a second end changes nothing

    EXPECT_EQ(chart.gettitle1().toText(), "Plan");
    EXPECT_EQ(chart.gettitle2().toText(), "");
    EXPECT_EQ(chart.gettitle3().toText(), "X");
    for (int column = 1; column <= 20; ++column)
        EXPECT_DOUBLE_EQ(common::val(chart.getcolumnproperty(column, "Width").toText()), 0.25 * column)
            << column;
    EXPECT_EQ(common::val(chart.getlinesperpage().toText()), 23);
    EXPECT_DOUBLE_EQ(common::val(chart.getmiscproperty("symbolsize").toText()), 1.2);
    EXPECT_DOUBLE_EQ(common::val(chart.getlegendproperty(0, "height").toText()), 0.75);
    EXPECT_EQ(chart.getmiscproperty("ShowPageNumber").toText(), "0");
    // The test does not set this property, so 1 is the value the chart had before the preview,
    // unlike the page number switched off above.
    EXPECT_EQ(common::val(chart.getmiscproperty("ShowCurrentDate").toText()), 1);
}

TEST_F(SymbologyTest, TheSymbologyPageStartsAtTheSetOfTheLastRun)
{
    p.wizard.whichsymbology = 45;
    start();
    auto& page = wizard::ChooseSymbology(p);
    wizard::startsymbologypreview(p);
    page.show();
    EXPECT_EQ(page.VScroll1.value(), 45);
    EXPECT_EQ(page.SetName.text(), "Set 45");
    EXPECT_EQ(p.wizard.whichsymbology, 45);
    // Shape 26 is the one the table in the first test expects for set 45, so the stored set has
    // reached the toolbox and not just the scroll bar and the label.
    EXPECT_EQ(symbol(3, "type"), 26);

    // Moving the bar is enough to change the current set and its label; no button has to confirm
    // it.
    user.scroll(page.VScroll1, 72);
    EXPECT_EQ(p.wizard.whichsymbology, 72);
    EXPECT_EQ(page.SetName.text(), "Set 72");
    // The check box says show and the chart property says hide, so the two values are opposite:
    // unticking gives 0 in the wizard and 1 on the chart.
    user.click(page.baseline);
    EXPECT_EQ(p.wizard.bshowbaseline, 0);
    EXPECT_EQ(p.startup.objdraywizard->getmiscproperty("Hidebaseline").toText(), "1");
    user.click(page.baseline);
    EXPECT_EQ(p.startup.objdraywizard->getmiscproperty("Hidebaseline").toText(), "0");
}

namespace {

// A dialog test with bitmaps in a scratch temporary folder.
struct OptionalSymbolsTest : SymbologyTest {
    // The process id in the folder name keeps test processes running side by side apart. The
    // temporary folder is set here, before a test calls start(), because that already fetches the
    // bitmaps.
    OptionalSymbolsTest()
    {
        folder = fs::temp_directory_path() / ("prw-bitmaps-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        desktop.temp = folder.string();
    }
    ~OptionalSymbolsTest() override { fs::remove_all(folder); }
    // Counts the entries directly in the folder, without going into subfolders.
    size_t filesInFolder()
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    fs::path folder;
};

} // namespace

TEST_F(OptionalSymbolsTest, StoredShapesOutOfRangeAreBroughtIntoTheBars)
{
    // Shapes and connectors are corrected differently. Shapes 0 and 40 both fall back to 10 while
    // 20 is kept; connectors go to the nearer end of their range, so 20 becomes 15 and -3 becomes
    // 1.
    settings.set("GanttOptionalSymbols1Type", "0");
    settings.set("GanttOptionalSymbols2Type", "40");
    settings.set("GanttOptionalSymbols3Type", "20");
    settings.set("ganttoptionalconnector1", "20");
    settings.set("ganttoptionalconnector2", "-3");
    start();
    auto& dialog = wizard::OptionalSymbology(p);
    EXPECT_EQ(p.wizard.ganttoptionalsymbols1type, 10);
    EXPECT_EQ(p.wizard.ganttoptionalsymbols2type, 10);
    EXPECT_EQ(p.wizard.ganttoptionalsymbols3type, 20);
    EXPECT_EQ(dialog.vscrolloptionalconnector1.value(), 15);
    EXPECT_EQ(p.wizard.optionalconnector1, 15);
    EXPECT_EQ(p.wizard.optionalconnector2, 1);
    // The shapes are shown from the stored types, not from the bars.
    EXPECT_TRUE(dialog.GanttOptionalSymbols1Type.picture().has_value());

    // The close box keeps what was moved for the run, and stores nothing.
    dialog.show();
    user.scroll(dialog.VScrollOptionalSymbol2, 31);
    // Unlike the scrolled shape, a typed field name does not reach the run's variables through the
    // close box: the first symbol's field stays "none" below.
    user.type(dialog.GanttOptionalSymbols1, "Baseline Start");
    user.close(dialog);
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(p.wizard.ganttoptionalsymbols2type, 31);
    EXPECT_EQ(p.wizard.ganttoptionalsymbols1, "none");
    EXPECT_FALSE(settings.get("GanttOptionalSymbols1").has_value());

    // The closed dialog still holds the typed text, which is why Command1 can store "Baseline
    // Start" without it being typed again.
    dialog.show();
    user.click(dialog.GanttShowOptionalBar1);
    user.click(dialog.Command1);
    EXPECT_EQ(settings.get("GanttOptionalSymbols1").value_or(""), "Baseline Start");
    // Numbers are stored with a leading blank and names without one, so a comparison with plain
    // "31" would fail.
    EXPECT_EQ(settings.get("GanttOptionalSymbols2Type").value_or(""), " 31");
    EXPECT_EQ(settings.get("GanttOptionalSymbols1Type").value_or(""), " 10");
    EXPECT_EQ(settings.get("ganttoptionalconnector1").value_or(""), " 15");
    EXPECT_EQ(settings.get("GanttShowOptionalBar1").value_or(""), " 1");
    EXPECT_EQ(settings.get("GanttOptionalSymbols4").value_or(""), "none");
    EXPECT_FALSE(dialog.visible());
}

TEST_F(OptionalSymbolsTest, TheBitmapsOfTheRunAreDeletedAtTheEndAndNothingElse)
{
    start();
    const fs::path other = folder / "planner-notes.png";
    std::ofstream(other) << "keep";
    // A second fetch writes new files beside the first ones instead of replacing them: 48 and 48
    // bitmaps with the planner's note make 97 files.
    wizard::getbitmapnames(p);
    EXPECT_TRUE(p.startup.tempfilesmade);
    EXPECT_EQ(filesInFolder(), 2 * 48u + 1u); // the start-up's bitmaps and those of a second fetch
    fs::remove(wizard::workings(p).symbolbitmapfiles[7]); // removed by hand: skipped
    // A name that points out of the temporary folder is never deleted.
    const fs::path outside =
        fs::temp_directory_path() / ("prw-outside-" + std::to_string(::getpid()) + ".png");
    std::ofstream(outside) << "keep";
    // The name goes on the run's own list of files made, so being listed is not enough for
    // deletion; the file's place counts too.
    wizard::workings(p).bitmapfilesmade.push_back(outside.string());
    wizard::KillTempFiles(p);
    EXPECT_FALSE(p.startup.tempfilesmade);
    EXPECT_EQ(filesInFolder(), 1u);
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(outside));
    // This file lies beside the scratch folder, so the destructor does not remove it.
    fs::remove(outside);
}

TEST_F(SymbologyTest, DataGraphPagesLoadTheStoredGraphs)
{
    start();
    {
        // These references live in an inner block because the pages are destroyed just after it;
        // using them later would read freed objects.
        auto& one = wizard::Datagraphs(p);
        auto& two = wizard::DataGraph2(p);
        one.load();
        EXPECT_EQ(one.ShowGraph1.value(), 0);
        EXPECT_EQ(two.ShowGraph2.value(), 0);
        EXPECT_TRUE(one.graph1line.value());
        EXPECT_TRUE(one.first.enabled());
        EXPECT_TRUE(two.first.enabled());
        EXPECT_FALSE(one.second.enabled());
        EXPECT_FALSE(one.Graph1Type.enabled());
        EXPECT_FALSE(two.third.enabled());
    }
    // Dropping both pages makes the next calls create them again, and only then are the settings
    // stored below loaded.
    wizard::workings(p).datagraphsPage.reset();
    wizard::workings(p).dataGraph2Page.reset();
    settings.set("graph1type", "Line"); // only "line" is a line graph
    settings.set("costtype1", "cost1");
    settings.set("costtype2", "c2"); // too short to count, still shown
    settings.set("graphcum1", " 1");
    auto& one = wizard::Datagraphs(p);
    auto& two = wizard::DataGraph2(p);
    one.show();
    EXPECT_EQ(one.ShowGraph1.value(), 1);
    // Only "cost1" counts as a value set, as "c2" is too short, yet "c2" is still shown and the
    // third list is enabled after it.
    EXPECT_EQ(p.wizard.graph1valuesets, 1);
    EXPECT_TRUE(one.Graph1Type.value());
    EXPECT_EQ(one.second.text(), "c2");
    EXPECT_TRUE(one.third.enabled());
    EXPECT_EQ(one.cum1.value(), 1);
    EXPECT_FALSE(two.second.enabled());
    EXPECT_GT(engine().document().graphs.at(0).height, 0.0); // the preview shows graph 1

    // Unchecking graph 1 clears its lists; the save keeps them as "none" and the type as "bar".
    user.click(one.ShowGraph1);
    EXPECT_EQ(one.first.text(), "none");
    // The cumulative choice is not cleared with the lists: it is saved as " 1" although graph 1 is
    // unchecked.
    one.savedgsettings();
    EXPECT_EQ(settings.get("costtype1").value_or(""), "none");
    EXPECT_EQ(settings.get("Graph1Type").value_or(""), "bar");
    EXPECT_EQ(settings.get("graphcum1").value_or(""), " 1");
}

TEST_F(SymbologyTest, DataGraphButtonsSaveExceptMain)
{
    start();
    auto& one = wizard::Datagraphs(p);
    one.show();
    // The count is taken before the number fields are added, because initnums appends its 57
    // entries to this list while the graph lists start empty. The second call must add nothing, or
    // the counts would be 114 higher.
    const int stoplights = wizard::stops(p).stoplightB.listCount(); // the date fields of the load
    one.initnums();
    one.initnums(); // once a run
    EXPECT_EQ(one.first.listCount(), 57);
    EXPECT_EQ(wizard::DataGraph2(p).third.listCount(), 57);
    EXPECT_EQ(wizard::stops(p).stoplightB.listCount(), stoplights + 57);

    user.type(one.first, "Cost 1");
    // Main has to be tried first: it leaves the page without storing, which could not be seen once
    // Cancel has stored the field.
    user.click(one.Main);
    EXPECT_FALSE(settings.get("costtype1").has_value());
    one.show();
    // Cancel saves before it ends the program. The typed "Cost 1" outlived the return to the main
    // page and is stored as "cost1", in lower case and without the blank.
    EXPECT_TRUE(ends([&] { user.click(one.Cancel); }));
    EXPECT_EQ(settings.get("costtype1").value_or(""), "cost1");
}

TEST_F(SymbologyTest, TheStoplightPageShowsItsColumnAndRemembersTheFieldsOfEachMode)
{
    startup::setupnumberfields(p);
    settings.set("stoplightnumberfieldA", "Cost1");
    p.wizard.stoplighttype = "SingleNumber";
    start();
    auto& page = wizard::stops(p);
    page.show();
    EXPECT_GT(page.stoplightA.listCount(), 20); // number fields although no mode is chosen
    EXPECT_EQ(page.ColumnHeading.text(), "Stoplight");

    auto& chart = *p.startup.objdraywizard;
    // Each click toggles the column: shown, hidden, then shown again. The third click is needed
    // because the mode buttons are disabled while the stoplight is off.
    user.click(page.Stoplight);
    EXPECT_EQ(p.wizard.stoplightcolumn, 1);
    EXPECT_EQ(chart.getcolumnproperty(11, "hidden").toText(), "0");
    user.click(page.Stoplight);
    EXPECT_EQ(chart.getcolumnproperty(11, "hidden").toText(), "1");
    EXPECT_FALSE(page.SingleNumber.enabled());
    user.click(page.Stoplight);

    // The heading goes to the chart when the box is left, and the single letter is refused where
    // "Health" is taken.
    user.type(page.ColumnHeading, "X");
    user.leave(page.ColumnHeading);
    EXPECT_NE(chart.getcolumnproperty(11, "ColumnHeadingLine1").toText(), "X");
    user.type(page.ColumnHeading, "Health");
    user.leave(page.ColumnHeading);
    EXPECT_EQ(chart.getcolumnproperty(11, "ColumnHeadingLine1").toText(), "Health");

    user.click(page.CompareTwoDateColumns);
    EXPECT_EQ(page.stoplightA.text(), "none");
    // These names are typed, not chosen from the list. Picks from the list survive a change of
    // mode by themselves, while typed text needs a save in that mode, as the end of this test
    // shows.
    user.type(page.stoplightA, "Finish");
    user.type(page.stoplightB, "Baseline Finish");
    user.click(page.SingleNumber);
    // The number field comes from the setting stored before the start, not from what was typed in
    // the date mode.
    EXPECT_EQ(page.stoplightA.text(), "Cost1");
    EXPECT_FALSE(page.stoplightB.enabled());
    page.savestoplightsettings();
    EXPECT_EQ(p.wizard.stoplight1, "Cost1");
    EXPECT_EQ(p.wizard.stoplight2, page.stoplightB.text()); // disabled, still copied
    EXPECT_EQ(p.wizard.stoplight4, page.stoplightB.text());
    EXPECT_EQ(settings.get("ganttstoplighttitle").value_or(""), "Health");

    // The date fields typed before the mode changed were not kept; those saved in a mode are.
    user.click(page.CompareTwoDateColumns);
    user.type(page.stoplightA, "Start");
    page.savestoplightsettings();
    user.click(page.SingleNumber);
    user.click(page.CompareTwoDateColumns);
    EXPECT_EQ(page.stoplightA.text(), "Start");
    EXPECT_EQ(settings.get("stoplightdatefieldA").value_or(""), "Start");
}
