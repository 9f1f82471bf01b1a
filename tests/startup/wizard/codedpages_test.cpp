// The coded symbols pages: what they show from the settings store, what they store, and the road
// from the first page through them to a coded symbols chart.
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizardfixture.h"

using wizardtest::WizardTest;

namespace {

// The path is built from the PRW_SOURCE_DIR macro, so the build has to define it for this file to
// compile.
const std::string codedPlan = std::string(PRW_SOURCE_DIR) + "/tests/data/chartfamilies/coded-tasks.xml";

// Reads the row names off the built chart, taking the first cell of each line in the chart's own
// order. Without a built chart, or with another kind of engine, the cast gives null and the list
// comes back empty, so the caller's comparison fails instead of the test crashing. Each line needs
// at least one cell, because cells[0] is not checked.
std::vector<std::string> rowNames(Program& p)
{
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    std::vector<std::string> names;
    if (!engine) return names;
    for (const auto& line : engine->document().lines)
        names.push_back(line.cells[0].text);
    return names;
}

} // namespace

TEST_F(WizardTest, TheCodedSymbolsRoadBuildsTheChartFromWhatThePagesShow)
{
    settings.set("msprojectfilename", codedPlan);
    settings.set("majortypestring", "codedsummary");
    settings.set("minortypestring", "codedsymbols");
    settings.set("ptemplatename", "codedsymbols");
    // A false result from ends means that the start-up came back with the program still running,
    // so the wizard's pages can be clicked.
    ASSERT_FALSE(ends([&] { startup::main(p); }));
    // Set after the start-up, because loading the first page restores the stored type and would
    // replace a type chosen earlier.
    p.wizard.minortypestring = "codedsymbols";
    p.wizard.wizardpath = "codedsymbols";
    ASSERT_TRUE(user.click(wizard::ChartTypes(p).Next));
    auto& page = wizard::CodedSymbols(p);
    ASSERT_EQ(shownPages(), std::vector<std::string>{"CodedSymbols"});
    // An empty store: the fields the chart has always used.
    EXPECT_EQ(page.RowName.text(), "text1");
    EXPECT_EQ(page.MilestoneLevel.text(), "number1");
    EXPECT_EQ(page.ToolboxSymbolType.text(), "number2");
    EXPECT_EQ(page.SymbolColor.text(), "number3");
    EXPECT_EQ(page.SymbolSize.text(), "number4");
    EXPECT_EQ(page.SymbolDatePlacement.text(), "number5");
    EXPECT_EQ(page.SymbolTextPlacement.text(), "number6");
    EXPECT_EQ(page.codedsymbolscolumnheading.text(), "Projects");
    EXPECT_EQ(page.codedsymbolsShowBar.value(), 1);

    ASSERT_TRUE(user.click(page.Next));
    EXPECT_EQ(settings.get("codedsymbolsDropDown1"), "text1");
    // The tick is stored with a leading blank, so a comparison with "1" would fail.
    EXPECT_EQ(settings.get("codedsymbolsShowBar"), " 1");
    EXPECT_EQ(shownPages(), std::vector<std::string>{"FinalOptions"});
    ASSERT_TRUE(user.click(wizard::FinalOptions(p).Next));
    auto& final2 = wizard::FinalOptions2(p);
    EXPECT_EQ(shownPages(), std::vector<std::string>{"FinalOptions2"});
    EXPECT_EQ(final2.OptionalFieldLabel.caption(), "Text");
    const auto& offered = final2.OptionalField.entries();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Text 2"), offered.end());
    // The choice is followed into the chart: "Text 2" typed here comes back as "text2" at the end
    // of the first symbol's tag.
    ASSERT_TRUE(user.type(final2.OptionalField, "Text 2"));
    // Finish builds the chart and then ends the program, so the click runs inside ends and the
    // chart is looked at only afterwards.
    EXPECT_TRUE(ends([&] { user.click(final2.Finish); }));

    // "A" and "a" are separate rows and the order is not alphabetical, so merging by letter case
    // or sorting would both fail here. The extra parentheses keep the commas of the list from
    // splitting the macro's arguments.
    EXPECT_EQ(rowNames(p), (std::vector<std::string>{"A", "b", "a"}));
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    ASSERT_TRUE(engine);
    const auto& first = engine->document().lines.at(0).symbols;
    // The count is asserted before first[0] is read, since indexing an empty list is undefined.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].tag, "1,finish,text2");
    EXPECT_EQ(first[0].text[0], "t1");
    EXPECT_EQ(first[0].toolbox, 5);
    EXPECT_EQ(first[0].bars[0].connector, 1);
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(WizardTest, TheCodedSymbolsPageStoresWhatItShowsAndCancelStoresNothing)
{
    // Only the third key is stored. The page shows it spelled as it was stored, "Number 7", and
    // not in the "number7" form of the defaults.
    settings.set("codedsymbolsDropDown3", "Number 7");
    auto& page = wizard::CodedSymbols(p);
    page.show();
    EXPECT_EQ(page.ToolboxSymbolType.text(), "Number 7");
    // With nothing stored the box starts at 1, so a single click brings it to 0.
    ASSERT_TRUE(user.click(page.codedsymbolsShowBar));
    ASSERT_TRUE(user.type(page.RowName, "Text 12"));
    ASSERT_TRUE(user.click(page.Next));
    EXPECT_EQ(settings.get("codedsymbolsShowBar"), " 0");
    EXPECT_EQ(settings.get("codedsymbolsDropDown1"), "Text 12");
    EXPECT_EQ(p.wizard.codedsymbolsshowbar, 0);

    // The next run shows the last save; a change left with Cancel is not stored.
    platform::Services again{&settings, &desktop, &charts, &plans, nullptr};
    // A second Program has none of the first one's variables. What it shows of the earlier choices
    // can only have come through the shared settings.
    Program next(again);
    auto& shown = wizard::CodedSymbols(next);
    shown.show();
    EXPECT_EQ(shown.codedsymbolsShowBar.value(), 0);
    EXPECT_EQ(shown.RowName.text(), "Text 12");
    ASSERT_TRUE(user.type(shown.RowName, "Text 3"));
    EXPECT_TRUE(ends([&] { user.click(shown.Cancel); }));
    EXPECT_EQ(settings.get("codedsymbolsDropDown1"), "Text 12");
}

TEST_F(WizardTest, TheSlipsPageKeepsItsChoicesForTheRunAndStartsEmptyInTheNext)
{
    firstPage(); // the start-up loads the coded pages before the slips page is seen
    p.wizard.minortypestring = "codedsymbolswithslips";
    p.wizard.wizardpath = "codedsymbols";
    auto& page = wizard::CodedSymbolsWithSlips(p);
    page.show();
    EXPECT_EQ(page.RowName.text(), "");
    EXPECT_EQ(page.RowName.listCount(), 30);
    EXPECT_EQ(page.MilestoneLevel.list(29), "Number 30");
    // The index counts from zero, so entry 2 is "Text 3", just as entry 29 above is "Number 30".
    ASSERT_TRUE(user.choose(page.RowName, 2));
    ASSERT_TRUE(user.type(page.MilestoneLevel, "Number 4"));
    ASSERT_TRUE(user.click(page.Next));
    EXPECT_EQ(p.wizard.codedsymbolrowfield, "Text 3");
    EXPECT_EQ(p.wizard.codedsymbollevelfield, "Number 4");
    EXPECT_EQ(wizard::FinalOptions2(p).OptionalFieldLabel.caption(), "Text");
    EXPECT_FALSE(settings.get("codedsymbolsDropDown1")); // the slips page stores nothing
    // The road came from the slips page, but Back under the "codedsymbols" path opens the plain
    // coded symbols page. The slips page is therefore shown by hand below to see that it kept its
    // row field.
    ASSERT_TRUE(user.click(wizard::FinalOptions(p).Back));
    ASSERT_EQ(shownPages(), std::vector<std::string>{"CodedSymbols"});
    page.show();
    EXPECT_EQ(page.RowName.text(), "Text 3");

    platform::Services again{&settings, &desktop, &charts, &plans, nullptr};
    Program next(again);
    auto& fresh = wizard::CodedSymbolsWithSlips(next);
    fresh.show();
    EXPECT_EQ(fresh.RowName.text(), "");
    EXPECT_EQ(fresh.MilestoneLevel.text(), "");
    EXPECT_EQ(fresh.SymbolText.text(), "Name"); // the symbols are labelled with their tasks' names
}
