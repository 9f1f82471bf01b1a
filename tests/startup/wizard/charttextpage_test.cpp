// The symbol text and titles page: which field names it takes, the titles it shows and previews,
// and what its buttons keep.
#include "platform/drayline/engine.h"
#include "wizard/workings.h"
#include "wizardfixture.h"

#include <filesystem>

using wizardtest::WizardTest;

namespace {

// A run of its own for each case of a table.
struct CaseRun : WizardTest {
    void TestBody() override {}
};

// The page as the standard road reaches it: the first page loaded, the plan's title and subject
// known, the symbol text fields as the chart type left them.
wizard::ChartTextPage& openPage(WizardTest& t)
{
    // The start-up binds the plan before the first page, whose Load loads this page too.
    t.p.startup.wizardprojecttitle = "Office move";
    t.p.startup.wizardprojectsubject = "Second floor";
    t.firstPage();
    t.p.wizard.wizardpath = "standard";
    t.p.wizard.starttextfield = "Name";
    t.p.wizard.finishtextfield = "none";
    auto& text = wizard::charttext(t.p);
    text.StartText.setText("Name");
    text.FinishText.setText("none");
    text.show();
    return text;
}

// A run of its own for each case of a table.

struct ChartTextTest : WizardTest {
    wizard::ChartTextPage& page() { return openPage(*this); }
    const std::array<std::string, 3>& chartTitles()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(*p.startup.objdraywizard).document().titles;
    }
};

TEST_F(ChartTextTest, ItOpensWithThePlansTitlesOrTheUsersAndTheSymbolTextFields)
{
    const auto folder = std::filesystem::current_path();
    for (int custom : {0, 1}) {
        SCOPED_TRACE(custom);
        CaseRun run;
        auto& s = run.p.startup;
        auto& w = run.p.wizard;
        s.wizardprojecttitle = "Office move";
        s.wizardprojectsubject = "Second floor";
        w.boverridetitle = custom;
        w.title1 = "Board review";
        w.title2 = "Move plan";
        w.title3 = "Draft";
        w.starttextfield = "Actual Cost";
        w.finishtextfield = "none";
        auto& text = wizard::charttext(run.p);
        text.load();
        EXPECT_EQ(s.currentfunction, "load charttext form");
        EXPECT_EQ(text.title1override.text(), custom ? "Board review" : "Office move");
        EXPECT_EQ(text.title2override.text(), custom ? "Move plan" : "Second floor");
        EXPECT_EQ(text.title3override.text(), custom ? "Draft" : "");
        EXPECT_EQ(text.title3override.visible(), custom == 1);
        EXPECT_EQ(text.Custom.value(), 0); // never set from the option
        EXPECT_EQ(text.StartText.text(), "Actual Cost");
        EXPECT_EQ(text.FinishText.text(), "none");
    }
    EXPECT_EQ(std::filesystem::current_path(), folder); // a relative chart path keeps its meaning
}

TEST_F(ChartTextTest, ALeftSymbolTextListKeepsOnlyAnExactEntry)
{
    struct Case {
        bool startList; // else the finish list
        bool droppedDown;
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {
        {true, false, "Actual Cost", "Name"}, // the start list is empty before its first drop-down
        {true, true, "Actual Cost", "Actual Cost"},
        {true, true, "name", "Name"},          // case counts
        {true, true, "Actual Finish", "Name"}, // and blanks: the entry is "Actual  Finish"
        {true, true, "Actual  Finish", "Actual  Finish"},
        {false, true, "% complete", "none"},
        {false, true, "% Complete", "% Complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CaseRun fresh;
        auto& text = openPage(fresh);
        if (c.droppedDown) {
            ASSERT_TRUE(fresh.user.dropDown(text.StartText));
        }
        auto& list = c.startList ? text.StartText : text.FinishText;
        ASSERT_TRUE(fresh.user.type(list, c.typed));
        ASSERT_TRUE(fresh.user.leave(list));
        EXPECT_EQ(list.text(), c.shown);
        EXPECT_EQ(fresh.p.wizard.starttextfield, "Name"); // leaving sets nothing
        EXPECT_EQ(fresh.p.wizard.finishtextfield, "none");
    }
}

TEST_F(ChartTextTest, TheFirstStartDropDownFillsTheThreeSymbolTextListsOnce)
{
    auto& text = page();
    auto& optional = wizard::FinalOptions2(p).OptionalField;
    optional.clear();
    ASSERT_TRUE(user.dropDown(text.StartText));
    const size_t fields = text.StartText.entries().size();
    ASSERT_GT(fields, 100u);
    EXPECT_EQ(text.StartText.entries().front(), "none");
    EXPECT_EQ(text.FinishText.entries().size(), fields); // filled once, by the first page's Next or here
    EXPECT_EQ(optional.entries().size(), fields);
    EXPECT_TRUE(wizard::workings(p).charttextfieldsfilled);
    ASSERT_TRUE(user.dropDown(text.StartText));
    EXPECT_EQ(text.StartText.entries().size(), fields);
    EXPECT_EQ(optional.entries().size(), fields);
}

TEST_F(ChartTextTest, CustomShowsTheUsersTitlesAndOffShowsThePlansWithABlankThirdLine)
{
    p.wizard.title1 = "Board review";
    p.wizard.title2 = "Move plan";
    p.wizard.title3 = "Draft";
    auto& text = page();
    const auto before = chartTitles();
    ASSERT_TRUE(user.click(text.Custom));
    EXPECT_EQ(p.wizard.boverridetitle, 1);
    EXPECT_EQ(text.title1override.text(), "Board review");
    EXPECT_EQ(text.title2override.text(), "Move plan");
    EXPECT_EQ(text.title3override.text(), "Draft");
    EXPECT_TRUE(text.title3override.visible());
    ASSERT_TRUE(user.click(text.Custom));
    EXPECT_EQ(p.wizard.boverridetitle, 0);
    EXPECT_EQ(text.title1override.text(), "Office move");
    EXPECT_EQ(text.title2override.text(), "Second floor");
    EXPECT_EQ(text.title3override.text(), " ");
    EXPECT_TRUE(text.title3override.visible());
    for (auto* box : {&text.title1override, &text.title2override, &text.title3override})
        EXPECT_TRUE(box->enabled());
    EXPECT_EQ(chartTitles(), before); // the click does not preview
}

TEST_F(ChartTextTest, LeavingATitleBoxPreviewsTheBoxesAndKeepsThemOnlyWhileCustomIsChecked)
{
    auto& text = page();
    text.Picture3.setPicture(platform::Picture{"png", "old"});
    ASSERT_TRUE(user.type(text.title1override, "Board review"));
    ASSERT_TRUE(user.leave(text.title1override));
    EXPECT_EQ(chartTitles(), (std::array<std::string, 3>{"Board review", "Second floor", ""}));
    ASSERT_TRUE(text.Picture3.picture());
    EXPECT_NE(text.Picture3.picture()->bytes, "old"); // the preview was drawn again
    EXPECT_EQ(p.wizard.title1, "");                   // Custom is off

    ASSERT_TRUE(user.click(text.Custom));
    ASSERT_TRUE(user.type(text.title2override, "Weekly look"));
    ASSERT_TRUE(user.type(text.title3override, ""));
    ASSERT_TRUE(user.leave(text.title3override));
    EXPECT_EQ(chartTitles(), (std::array<std::string, 3>{"", "Weekly look", ""}));
    EXPECT_EQ(p.wizard.title2, "Weekly look");
    EXPECT_EQ(p.wizard.title3, "");
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ChartTextTest, BackAndMainKeepNothingAndNextKeepsThePage)
{
    struct Case {
        const char* button;
        const char* opens;
        bool kept;
    };
    const Case cases[] = {
        {"Back", "choosecolumns", false}, {"Main", "ChartTypes", false}, {"Next", "FinalOptions", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CaseRun fresh;
        auto& text = openPage(fresh);
        fresh.user.dropDown(text.StartText);
        ASSERT_TRUE(fresh.user.type(text.StartText, "Actual Cost"));
        ASSERT_TRUE(fresh.user.type(text.FinishText, "% Complete"));
        ASSERT_TRUE(fresh.user.type(text.title1override, "Board review"));
        ASSERT_TRUE(fresh.user.click(*static_cast<platform::forms::CommandButton*>(text.control(c.button))));
        EXPECT_EQ(fresh.shownPages(), std::vector<std::string>{c.opens});
        const auto& w = fresh.p.wizard;
        EXPECT_EQ(w.starttextfield, c.kept ? "Actual Cost" : "Name");
        EXPECT_EQ(w.finishtextfield, c.kept ? "% Complete" : "none");
        EXPECT_EQ(w.title1, c.kept ? "Board review" : "");
        EXPECT_EQ(w.title2, c.kept ? "Second floor" : ""); // the boxes, whether or not Custom is on
    }
}

} // namespace
