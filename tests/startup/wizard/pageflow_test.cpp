// The page flow: which page each button opens under each wizard path, one page shown at a time,
// and the shared position carried from page to page.
#include "wizard/pageflow.h"
#include "wizard/workings.h"
#include "wizardfixture.h"

#include <functional>

using wizardtest::WizardTest;
using Shown = std::vector<std::string>;

namespace {

// One row of the flow table. Rows without setUp leave it as an empty function, which is tested
// before the call because calling an empty one throws.
struct FlowCase {
    const char* path; // the wizard path (for ChartTypes: the type whose path it is)
    const char* page; // the page the button is pressed on
    const char* button;
    const char* opens; // the one page shown afterwards
    std::function<void(Program&)> setUp = {};
};

// Every name other than Next and Back gives Main, so the table has to spell those two exactly.
platform::forms::CommandButton& buttonOf(wizard::WizardPage& page, const std::string& name)
{
    if (name == "Next") return page.Next;
    if (name == "Back") return page.Back;
    return page.Main;
}

// Ticks the box on the data graph page whichever page the case is about: the stoplight page's Back
// looks at the same tick.
void checkGraph1(Program& p)
{
    wizard::Datagraphs(p).ShowGraph1.setValueSilently(1);
}
// Used where graph 2's tick must make no difference: Back from the stoplight page still opens the
// first graph page.
void checkGraph2(Program& p)
{
    wizard::DataGraph2(p).ShowGraph2.setValueSilently(1);
}
// Next on the timeline page reads both date boxes.
void timelineDates(Program& p)
{
    wizard::CodedPresentationTimeline(p).StartDate.setText("09/01/2001");
    wizard::CodedPresentationTimeline(p).FinishDate.setText("11/30/2001");
}
// With this type Back from the layout page still opens the plain coded symbols page, because the
// path decides and not the type.
void slipsType(Program& p)
{
    p.wizard.minortypestring = "codedsymbolswithslips";
}

} // namespace

TEST_F(WizardTest, EveryButtonOpensThePageOfTheFlowTable)
{
    // A row that opens its own page says that the button leads nowhere: Back and Main on the first
    // page, and Next on the last. Rows for the same button under several paths show where the path
    // decides, as with charttext, whose Back has three different targets.
    const std::vector<FlowCase> cases{
        {"basicgantt", "ChartTypes", "Next", "choosecolumns"},
        {"ganttstepbystep", "ChartTypes", "Next", "choosecolumns"},
        {"wallsizedgantt", "ChartTypes", "Next", "choosecolumns"},
        {"nocolumns", "ChartTypes", "Next", "charttext"},
        {"dynamicrollup", "ChartTypes", "Next", "DynamicRollup"},
        {"codedpresentationtimeline", "ChartTypes", "Next", "CodedPresentationTimeline"},
        {"percentcompletebargraph", "ChartTypes", "Next", "FinalOptions"},
        {"codedsymbolswithslips", "ChartTypes", "Next", "CodedSymbolsWithSlips"},
        {"codedsymbols", "ChartTypes", "Next", "CodedSymbols"},
        {"codedsymbolsespluslf", "ChartTypes", "Next", "CodedSymbols"},
        {"scatterchart", "ChartTypes", "Next", "ChartTypes"}, // "short": Next is disabled
        {"basicgantt", "ChartTypes", "Back", "ChartTypes"},
        {"basicgantt", "ChartTypes", "Main", "ChartTypes"},
        {"standard", "choosecolumns", "Next", "charttext"},
        {"nosize", "choosecolumns", "Next", "charttext"},
        {"full", "choosecolumns", "Next", "ChooseSymbology"},
        {"full", "choosecolumns", "Back", "ChartTypes"},
        {"full", "ChooseSymbology", "Next", "Datagraphs"},
        {"full", "ChooseSymbology", "Back", "choosecolumns"},
        {"full", "Datagraphs", "Next", "DataGraph2", checkGraph1},
        {"full", "Datagraphs", "Next", "stops"},
        {"full", "Datagraphs", "Back", "ChooseSymbology"},
        {"full", "DataGraph2", "Next", "stops"},
        {"full", "DataGraph2", "Back", "Datagraphs"},
        {"full", "stops", "Next", "charttext"},
        // Back comes through the second graph's page as Next goes, by graph 1 alone.
        {"full", "stops", "Back", "DataGraph2", checkGraph1},
        {"full", "stops", "Back", "Datagraphs", checkGraph2},
        {"standard", "charttext", "Next", "FinalOptions"},
        {"nocolumns", "charttext", "Next", "FinalOptions"},
        {"full", "charttext", "Next", "FinalOptions"},
        {"nosize", "charttext", "Next", "FinalOptions2"},
        {"nocolumns", "charttext", "Back", "ChartTypes"},
        {"standard", "charttext", "Back", "choosecolumns"},
        {"full", "charttext", "Back", "stops"},
        {"nosize", "charttext", "Back", "choosecolumns"},
        {"dynamicrollup", "DynamicRollup", "Next", "FinalOptions"},
        {"dynamicrollup", "DynamicRollup", "Back", "ChartTypes"},
        {"codedsymbols", "CodedSymbols", "Next", "FinalOptions"},
        {"codedsymbols", "CodedSymbols", "Back", "ChartTypes"},
        {"codedsymbols", "CodedSymbolsWithSlips", "Next", "FinalOptions"},
        {"codedsymbols", "CodedSymbolsWithSlips", "Back", "ChartTypes"},
        {"codedpresentationtimeline", "CodedPresentationTimeline", "Next", "FinalOptions", timelineDates},
        {"codedpresentationtimeline", "CodedPresentationTimeline", "Back", "ChartTypes"},
        {"standard", "FinalOptions", "Next", "FinalOptions2"},
        {"codedsymbols", "FinalOptions", "Next", "FinalOptions2"},
        {"percentcompletebargraph", "FinalOptions", "Next", "FinalOptions"},
        {"standard", "FinalOptions", "Back", "charttext"},
        {"nocolumns", "FinalOptions", "Back", "charttext"},
        {"full", "FinalOptions", "Back", "charttext"},
        {"dynamicrollup", "FinalOptions", "Back", "DynamicRollup"},
        {"codedpresentationtimeline", "FinalOptions", "Back", "CodedPresentationTimeline"},
        {"codedsymbols", "FinalOptions", "Back", "CodedSymbols", slipsType},
        {"percentcompletebargraph", "FinalOptions", "Back", "ChartTypes"},
        {"standard", "FinalOptions2", "Next", "FinalOptions2"},
        {"nosize", "FinalOptions2", "Back", "charttext"},
        {"standard", "FinalOptions2", "Back", "FinalOptions"},
        {"dynamicrollup", "FinalOptions2", "Back", "FinalOptions"},
    };
    for (const auto& c : cases) {
        // Each case has its own settings, desktop and program, so no page, tick or position
        // carries over from the row before. The program holds pointers to the store and the
        // screen, so both are declared before it and outlive it.
        platform::scripted::MemorySettings store;
        platform::scripted::ScriptedDesktop screen;
        platform::Services os{&store, &screen, nullptr, nullptr, nullptr};
        Program program(os);
        // The services of this program have no chart source, so the preview chart that some pages
        // work on is put in by hand from the fixture's.
        program.startup.objdraywizard = charts.create("drayline");
        platform::scripted::FormDriver driver(&screen);
        const std::string from = c.page;
        // The cast is unchecked, so the table may name only wizard pages. The dialogs that
        // pageNamed also knows, such as OptionalSymbology, are not of this class.
        auto& page = static_cast<wizard::WizardPage&>(*wizard::pageNamed(program, from));
        // The first page's Load restores the stored type: the case's type is chosen after it.
        page.show();
        // The first page works out the path from the chart type when Next is pressed, so only the
        // type is set for it. The other pages read the path directly.
        if (from == "ChartTypes") {
            program.wizard.majortypestring = "gantt";
            program.wizard.minortypestring = c.path;
        } else {
            program.wizard.wizardpath = c.path;
        }
        // Runs last before the click, so a case can override what the lines above have set.
        if (c.setUp) c.setUp(program);
        driver.click(buttonOf(page, c.button));
        std::vector<std::string> shown;
        // A page can be made without having been loaded, and asking loaded first leaves such a
        // page alone.
        for (auto* made : wizard::madePages(program))
            if (made->loaded() && made->visible()) shown.push_back(made->name());
        // Comparing the whole list checks two things at once: the right page opened, and the page
        // that was left is hidden.
        EXPECT_EQ(shown, Shown{c.opens}) << c.path << " " << c.page << " " << c.button;
    }
}

TEST_F(WizardTest, MainOnEveryPageButTheFirstOpensTheChartTypePage)
{
    for (auto name : wizard::pageNames()) {
        // The names include dialogs, for which the cast gives null. They have no Main button and
        // are passed over.
        auto* page = dynamic_cast<wizard::WizardPage*>(wizard::pageNamed(p, name));
        if (!page || name == "ChartTypes") continue;
        p.wizard.wizardpath = "standard";
        page->show();
        user.click(page->Main);
        EXPECT_EQ(shownPages(), Shown{"ChartTypes"}) << name;
        // The first page would otherwise still be showing in the next round and would hide a Main
        // button that opens nothing.
        wizard::ChartTypes(p).hide();
    }
}

TEST_F(WizardTest, BackFromTheColumnPageReturnsWhereTheFirstPageStoodAndMainWhereTheColumnPageWas)
{
    using platform::forms::UserInput;
    auto& first = wizard::ChartTypes(p);
    auto& columns = wizard::choosecolumns(p);
    p.wizard.majortypestring = "gantt";
    p.wizard.minortypestring = "basicgantt";
    // The same walk is made twice, first ending with Back and then with Main.
    for (bool back : {true, false}) {
        first.show();
        // The first page is moved to a known place in each round, since the round before has
        // changed where it stands. Next hands that place to the column page.
        UserInput::moveForm(first, 1500, 1200);
        user.click(first.Next);
        ASSERT_EQ(shownPages(), Shown{"choosecolumns"});
        EXPECT_EQ(columns.left(), 1500);
        EXPECT_EQ(columns.top(), 1200);
        UserInput::moveForm(columns, 6000, 4500);
        user.click(back ? columns.Back : columns.Main);
        ASSERT_EQ(shownPages(), Shown{"ChartTypes"});
        // The column page was dragged to 6000, 4500 before it was left. Back ignores the drag and
        // returns to 1500, 1200, while Main takes the new place along. The shared position ends up
        // the same as the page's.
        EXPECT_EQ(first.left(), back ? 1500 : 6000) << (back ? "Back" : "Main");
        EXPECT_EQ(first.top(), back ? 1200 : 4500);
        EXPECT_EQ(p.startup.wizardleft, back ? 1500 : 6000);
    }
}

TEST_F(WizardTest, APageDraggedOntoASecondScreenKeepsItsPlace)
{
    using platform::forms::UserInput;
    auto& columns = wizard::choosecolumns(p);
    columns.show();
    // The place lies far beyond a single screen. It must be carried over unchanged and not be
    // pulled back into the main screen.
    UserInput::moveForm(columns, 40000, 36000);
    user.click(columns.Main);
    EXPECT_EQ(wizard::ChartTypes(p).left(), 40000);
    EXPECT_EQ(wizard::ChartTypes(p).top(), 36000);
}

TEST_F(WizardTest, TheFinalOptionsPageStandsWhereTheLayoutPageFirstStoodAndBackReturnsToTheDraggedPlace)
{
    using platform::forms::UserInput;
    p.wizard.wizardpath = "standard";
    auto& text = wizard::charttext(p);
    auto& layout = wizard::FinalOptions(p);
    auto& final2 = wizard::FinalOptions2(p);
    text.show();
    UserInput::moveForm(text, 2000, 1000);
    user.click(text.Next);
    ASSERT_EQ(shownPages(), Shown{"FinalOptions"});
    EXPECT_EQ(layout.left(), 2000);
    UserInput::moveForm(layout, 7000, 3000);
    user.click(layout.Next);
    ASSERT_EQ(shownPages(), Shown{"FinalOptions2"});
    // The final page opens at 2000, 1000, where the layout page came up, although that page was
    // dragged to 7000, 3000 before Next.
    EXPECT_EQ(final2.left(), 2000);
    EXPECT_EQ(final2.top(), 1000);
    UserInput::moveForm(final2, 9000, 5000);
    user.click(final2.Back);
    ASSERT_EQ(shownPages(), Shown{"FinalOptions"});
    // Back gives the layout page its own last place. The final page's drag to 9000, 5000 is not
    // carried back.
    EXPECT_EQ(layout.left(), 7000);
    EXPECT_EQ(layout.top(), 3000);
}

TEST_F(WizardTest, TheFirstPageShownWithItselfStaysWhereItStandsAndSetCodeNamesOpensBesideItsPage)
{
    auto& first = wizard::ChartTypes(p);
    first.move(3000, 2000);
    // The page is both the one left and the one opened. It must come out visible and unmoved, so
    // hiding the page that is left must not win over showing the one that opens.
    wizard::showwizardform(p, first, first, 1);
    EXPECT_EQ(shownPages(), Shown{"ChartTypes"});
    EXPECT_EQ(p.startup.wizardleft, 3000);
    EXPECT_EQ(p.startup.wizardtop, 2000);

    auto& rollup = wizard::DynamicRollup(p);
    rollup.show();
    // This button opens a dialog and not the next page, so the page below it has to stay visible.
    user.click(rollup.Command4);
    EXPECT_TRUE(rollup.visible());
    EXPECT_TRUE(wizard::SetCodeNames(p).visible());
}

TEST_F(WizardTest, HelpOpensEachPagesTopic)
{
    p.startup.helpfile = "drayline\\projecthelp.chm";
    // Topic 0 marks the page whose help button asks for nothing. Some topics are shared: both data
    // graph pages ask for 12, and both coded symbols pages for 9.
    const std::vector<std::pair<const char*, long>> topics{
        {"ChartTypes", 5},         {"choosecolumns", 6}, {"ChooseSymbology", 8},
        {"Datagraphs", 12},        {"DataGraph2", 12},   {"stops", 18},
        {"charttext", 4},          {"FinalOptions", 7},  {"FinalOptions2", 16},
        {"DynamicRollup", 11},     {"CodedSymbols", 9},  {"CodedSymbolsWithSlips", 9},
        {"OptionalSymbology", 15}, {"SetCodeNames", 11}, {"CodedPresentationTimeline", 0}};
    for (const auto& [name, topic] : topics) {
        // Cleared for each form, so the count below is that of this click alone.
        desktop.helpRequests.clear();
        auto* form = wizard::pageNamed(p, name);
        form->show();
        // The button is fetched by name because the table also holds dialogs, which do not share
        // the pages' class. Every form listed must have a command button with this name, as
        // neither the cast nor the result is checked.
        user.click(*static_cast<platform::forms::CommandButton*>(form->control("Helpbutton")));
        if (topic == 0) {
            EXPECT_TRUE(desktop.helpRequests.empty()) << name;
        } else {
            ASSERT_EQ(desktop.helpRequests.size(), 1u) << name;
            EXPECT_EQ(desktop.helpRequests[0], std::make_pair(p.startup.helpfile, topic)) << name;
        }
        form->hide();
    }
}

TEST_F(WizardTest, APagesCloseBoxEndsTheProgramLikeCancelAndADialogsCloseBoxOnlyHidesIt)
{
    for (auto name : wizard::pageNames()) {
        auto* form = wizard::pageNamed(p, name);
        form->show();
        // The class decides what to expect, so one flag serves both checks below. For a page,
        // closing ends the program and leaves the form visible; for a dialog, the program goes on
        // and the form is hidden.
        const bool page = dynamic_cast<wizard::WizardPage*>(form) != nullptr;
        EXPECT_EQ(ends([&] { user.close(*form); }), page) << name;
        EXPECT_EQ(form->visible(), page) << name;
        // Pages are still visible after the close box, so each is put away before the next form is
        // shown.
        form->hide();
    }
}

TEST_F(WizardTest, ABuildHidesOnlyThePagesThatWereLoaded)
{
    // The four pages stand at different stages: this one is shown, the text page is loaded but not
    // shown, the data graph page is only made, and the stoplight page does not exist yet.
    wizard::ChartTypes(p).show();
    wizard::charttext(p).load();
    wizard::Datagraphs(p); // made, never touched
    wizard::hidepages(p);
    EXPECT_TRUE(shownPages().empty());
    // Hiding a page must not load it or make it on the way. The data graph page therefore stays
    // unloaded, and the pointer to the stoplight page stays empty.
    EXPECT_FALSE(wizard::workings(p).datagraphsPage->loaded());
    EXPECT_FALSE(wizard::workings(p).stopsPage);
}
