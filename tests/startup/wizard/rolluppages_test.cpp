// The dynamic rollup page with its code-name dialog, and the coded presentation timeline page with
// its date picker: what they show, what they store, and the rollup road to a chart.
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizardfixture.h"

using wizardtest::WizardTest;

namespace {

const std::string rollupPlan = std::string(PRW_SOURCE_DIR) + "/tests/data/chartfamilies/coded-rollup.xml";

} // namespace

// The wizard started on the coded plan with Dynamic Rollup chosen, as the chart type page leaves it.
class RollupPagesTest : public WizardTest {
  protected:
    void openOnTheRollupPlan()
    {
        settings.set("msprojectfilename", rollupPlan);
        settings.set("majortypestring", "codedsummary");
        settings.set("minortypestring", "dynamicrollup");
        settings.set("ptemplatename", "dynamicrollup");
        ASSERT_FALSE(ends([&] { startup::main(p); }));
        p.wizard.minortypestring = "dynamicrollup";
        p.wizard.wizardpath = "dynamicrollup";
    }
};

TEST_F(RollupPagesTest, TheRollupRoadTakesThePagesChoicesAndTheCodeNamesToTheChart)
{
    ASSERT_NO_FATAL_FAILURE(openOnTheRollupPlan());
    ASSERT_TRUE(user.click(wizard::ChartTypes(p).Next));
    auto& page = wizard::DynamicRollup(p);
    ASSERT_EQ(shownPages(), std::vector<std::string>{"DynamicRollup"});
    EXPECT_EQ(page.CodeField.text(), "Text1");
    EXPECT_EQ(page.Length.text(), "4");
    EXPECT_EQ(page.Length.list(0), " 3");
    ASSERT_TRUE(user.type(page.Length, "7"));
    ASSERT_TRUE(user.click(page.MatchingColors));

    ASSERT_TRUE(user.click(page.Command4));
    auto& dialog = wizard::SetCodeNames(p);
    EXPECT_TRUE(page.visible());
    EXPECT_TRUE(dialog.visible());
    // The plan's lines by the seven characters typed: its codes are all shorter.
    EXPECT_EQ(dialog.Codenames.text(), "ABCDE1 \r\nabcde2 \r\nAB \r\nW \r\nMANY ");
    ASSERT_TRUE(user.type(dialog.Codenames, "ABCD Design phase\r\nmany Build phase"));
    ASSERT_TRUE(user.click(dialog.Done));
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(settings.get("dynamiccodenames"), "ABCD Design phase\r\nmany Build phase");

    ASSERT_TRUE(user.choose(page.Length, 1)); // " 4"
    ASSERT_TRUE(user.click(page.Next));
    EXPECT_EQ(p.wizard.codelength, 4);
    EXPECT_EQ(p.wizard.usematchingcolors, 1);
    EXPECT_EQ(p.wizard.codefield, "Text1");
    ASSERT_TRUE(user.click(wizard::FinalOptions(p).Next));
    EXPECT_TRUE(ends([&] { user.click(wizard::FinalOptions2(p).Finish); }));

    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    ASSERT_TRUE(engine);
    std::vector<std::string> names;
    for (const auto& line : engine->document().lines)
        names.push_back(line.cells[0].text);
    EXPECT_EQ(names, (std::vector<std::string>{"Design phase", "AB", "W", "Build phase"}));
    EXPECT_EQ(engine->document().scheduleTag.rfind("non-Refreshable", 0), 0u);
    EXPECT_TRUE(desktop.messages.empty());
}

// The dialog lists the keys of the plan's lines, as the chart keys them by the page's field and
// length, after the stored table: each key no stored code titles yet, with a blank to type its
// title after. What is left untitled is not stored.
TEST_F(RollupPagesTest, TheCodeNameDialogOffersTheKeysOfThePlansLinesToTitle)
{
    ASSERT_NO_FATAL_FAILURE(openOnTheRollupPlan());
    // Text1 holds ABCDE1, abcde2, AB, ab, W and MANY; "ABCDEFG" titles the line its first
    // characters make, whatever the length.
    const std::string stored = "ABCDEFG Design phase";
    settings.set("DynamicCodeNames", stored);
    auto& page = wizard::DynamicRollup(p);
    page.show();
    auto& dialog = wizard::SetCodeNames(p);
    struct Case {
        const char* length;
        std::string offered;
    } cases[] = {
        {"4", stored + "\r\nAB \r\nW \r\nMANY "},
        {"3", stored + "\r\nAB \r\nW \r\nMAN "},
        {"no number", stored + "\r\nAB \r\nW \r\nMANY "}, // the chart's own 5
        {"10", "ABCDEFG Design phase\r\nABCDE1 \r\nabcde2 \r\nAB \r\nW \r\nMANY "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ASSERT_TRUE(user.type(page.Length, c.length));
        ASSERT_TRUE(user.click(page.Command4));
        EXPECT_EQ(dialog.Codenames.text(), c.offered);
        // Done on what was offered stores the table as it was.
        ASSERT_TRUE(user.click(dialog.Done));
        EXPECT_EQ(settings.get("dynamiccodenames"), stored);
    }

    // A title typed after a key is kept with the table; the keys left bare are not.
    ASSERT_TRUE(user.type(page.Length, "4"));
    ASSERT_TRUE(user.click(page.Command4));
    ASSERT_TRUE(user.type(dialog.Codenames, stored + "\r\nAB \r\nW Week tasks\r\nMANY "));
    ASSERT_TRUE(user.click(dialog.Done));
    EXPECT_EQ(settings.get("dynamiccodenames"), stored + "\r\nW Week tasks");
    // Titled now, W is no longer offered; the table keeps its line breaks.
    ASSERT_TRUE(user.click(page.Command4));
    EXPECT_EQ(dialog.Codenames.text(), stored + "\r\nW Week tasks\r\nAB \r\nMANY ");
    ASSERT_TRUE(user.click(dialog.Done));
    EXPECT_EQ(settings.get("dynamiccodenames"), stored + "\r\nW Week tasks");

    // The chart titles the line as the dialog showed its key.
    ASSERT_TRUE(user.click(page.Next));
    ASSERT_TRUE(user.click(wizard::FinalOptions(p).Next));
    EXPECT_TRUE(ends([&] { user.click(wizard::FinalOptions2(p).Finish); }));
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
    ASSERT_TRUE(engine);
    std::vector<std::string> names;
    for (const auto& line : engine->document().lines)
        names.push_back(line.cells[0].text);
    EXPECT_EQ(names, (std::vector<std::string>{"Design phase", "AB", "Week tasks", "MANY"}));
}

TEST_F(WizardTest, TheCodeNameDialogShowsTheStoredTableAndItsCloseBoxStoresNothing)
{
    settings.set("DynamicCodeNames", "A100 Design phase\r\nA200 Build phase");
    auto& page = wizard::DynamicRollup(p);
    page.show();
    ASSERT_TRUE(user.click(page.Command4));
    auto& dialog = wizard::SetCodeNames(p);
    EXPECT_EQ(dialog.Codenames.text(), "A100 Design phase\r\nA200 Build phase");
    ASSERT_TRUE(user.type(dialog.Codenames, "A300 Test phase"));
    ASSERT_TRUE(user.close(dialog));
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(settings.get("DynamicCodeNames"), "A100 Design phase\r\nA200 Build phase");
    // A length that is no number proposes its leading number, else 0.
    for (auto [typed, length] : {std::pair{"12abc", 12}, std::pair{"", 0}, std::pair{"x", 0}}) {
        ASSERT_TRUE(user.type(page.Length, typed));
        page.getdynamicrollupsettings();
        EXPECT_EQ(p.wizard.codelength, length) << typed;
    }
}

TEST_F(WizardTest, TheTimelinePageStoresItsFieldsAndTheDatesPickedInTheChartsFormat)
{
    settings.set("codedpresentationtimelinemilestonesperrow", " 40");
    settings.set("codedpresentationtimelinestartdate", "01/01/1999");
    p.builder.projectstartdate = "03/03/2025";
    p.builder.projectfinishdate = "04/30/2025";
    p.builder.dateformat = "dd/mm/yyyy";
    p.wizard.wizardpath = "codedpresentationtimeline";
    auto& page = wizard::CodedPresentationTimeline(p);
    page.show();
    EXPECT_EQ(page.MilestonesPerRow.text(), "40");
    EXPECT_EQ(page.CodeField.text(), "Text1");
    EXPECT_EQ(page.SymbologyTypeField.text(), "Number1");
    // The boxes show the plan's dates, not the stored ones.
    EXPECT_EQ(page.StartDate.text(), "03/03/2025");

    // The finish button's picker changes only the finish, in the chart's date format; Cancel
    // changes nothing.
    ASSERT_TRUE(user.click(page.FinishDateButton));
    auto& picker = wizard::SelectDate(p);
    EXPECT_TRUE(picker.visible());
    ASSERT_TRUE(user.pickDate(picker.MonthView1, common::makeDate(2025, 4, 3)));
    EXPECT_FALSE(picker.visible());
    EXPECT_EQ(page.FinishDate.text(), "03/04/2025");
    EXPECT_EQ(p.wizard.codedtimelinefinishdate, "03/04/2025");
    EXPECT_EQ(page.StartDate.text(), "03/03/2025");
    ASSERT_TRUE(user.click(page.StartDateButton));
    EXPECT_EQ(common::formatDate(picker.MonthView1.value(), "yyyy/mm/dd"), "2025/03/03");
    ASSERT_TRUE(user.click(picker.Cancel));
    EXPECT_EQ(page.StartDate.text(), "03/03/2025");

    // A box that holds no date keeps the page, with a message naming it.
    auto& layout = wizard::FinalOptions(p);
    layout.SetBestFit.setValueSilently(1);
    ASSERT_TRUE(user.type(page.StartDate, "soon"));
    ASSERT_TRUE(user.click(page.Next));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find("start date \"soon\""), std::string::npos);
    EXPECT_TRUE(page.visible());

    ASSERT_TRUE(user.type(page.StartDate, "01/03/2025"));
    ASSERT_TRUE(user.choose(page.CodeField, 11)); // "Text 12"
    ASSERT_TRUE(user.type(page.MilestonesPerRow, "30 a line"));
    ASSERT_TRUE(user.click(page.Next));
    EXPECT_EQ(settings.get("codedpresentationtimelineCodeField"), "text12");
    EXPECT_EQ(settings.get("codedpresentationtimelinemilestonesperrow"), " 30");
    EXPECT_EQ(settings.get("codedpresentationtimelinestartdate"), "01/03/2025");
    EXPECT_EQ(settings.get("codedpresentationtimelinefinishdate"), "03/04/2025");
    EXPECT_EQ(layout.SetBestFit.value(), 0);
    EXPECT_EQ(shownPages(), std::vector<std::string>{"FinalOptions"});
}

TEST_F(WizardTest, AMissingMilestonesPerRowShows25AndTheScrollBarSetsTheBox)
{
    auto& page = wizard::CodedPresentationTimeline(p);
    page.show();
    EXPECT_EQ(page.MilestonesPerRow.text(), "25");
    ASSERT_TRUE(user.scroll(page.VScroll1, 60));
    EXPECT_EQ(page.MilestonesPerRow.text(), "60");
}
