// A form worked as a user would, through the scripted driver.
#include "platform/scripted/formdriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform::forms;
using platform::scripted::FormDriver;
using platform::scripted::ScriptedDesktop;

namespace {

// A column page in small: a field combo box that validates what was typed when it is left.
class ColumnsPage : public Form {
  public:
    // Wires handlers that write to the page's own log, with the controls already built by their
    // member initialisers. Tests read the log for order, and may replace a handler afterwards.
    ColumnsPage() : Form("choosecolumns")
    {
        columnleft1.onLostFocus = [this] {
            log.push_back("columnleft1_LostFocus");
            const auto& entries = columnleft1.entries();
            // The match is exact, so "baseline  cost" is no entry and the text goes back to the
            // last accepted one, at first "Name". An accepted text becomes the new fallback. With
            // an empty list nothing matches.
            if (std::find(entries.begin(), entries.end(), columnleft1.text()) == entries.end())
                columnleft1.setText(stored);
            else
                stored = columnleft1.text();
        };
        columnleft1.onDropDown = [this] {
            log.push_back("columnleft1_DropDown");
            // Fills the list on first opening; the count check keeps a second opening from adding
            // the entries twice.
            if (columnleft1.listCount() == 0)
                for (auto field : {"none", "Name", "Baseline  Cost", "special"})
                    columnleft1.addItem(field);
        };
        columnleft1.onClick = [this] { log.push_back("columnleft1_Click"); };
        columnleft1.onChange = [this] { log.push_back("columnleft1_Change " + columnleft1.text()); };
        columnleft1.onKeyDown = [this](int keyCode, int) {
            log.push_back("columnleft1_KeyDown " + std::to_string(keyCode));
        };
        Title.onLostFocus = [this] { log.push_back("Title_LostFocus"); };
        // Logs stored and not the combo box text, so the line shows whether LostFocus had already
        // accepted the choice when the click ran.
        Next.onClick = [this] { log.push_back("Next_Click " + stored); };
        Finish.onClick = [this] { log.push_back("Finish_Click"); };
        ShowGraph.onClick = [this] { log.push_back("ShowGraph_Click " + std::to_string(ShowGraph.value())); };
        Lines.onChange = [this] { log.push_back("Lines_Change " + std::to_string(Lines.value())); };
        Option1.onClick = [this] { log.push_back("Option1_Click"); };
        Option2.onClick = [this] { log.push_back("Option2_Click"); };
        MonthView1.onDateClick = [this](common::DateTime date) {
            log.push_back("MonthView1_DateClick " + common::formatDate(date, "mm/dd/yyyy"));
        };
        Picture1.onClick = [this] { log.push_back("Picture1_Click"); };
        onHelpKey = [this](long contextId) { log.push_back("help " + std::to_string(contextId)); };
        // Setting cancel to a nonzero value keeps the form open. The flag is read at each call, so
        // a test can change its answer between two attempts.
        onQueryUnload = [this](int& cancel, int mode) {
            log.push_back("QueryUnload " + std::to_string(mode));
            cancel = keepOpen ? 1 : 0;
        };
        // The change handler is already wired, but narrowing the range moves the value silently,
        // so the log starts empty.
        Lines.setMin(2);
        Lines.setMax(55);
    }

    std::vector<std::string> log;
    // Must agree with the initial text of columnleft1, as it is what a rejected entry falls back
    // to.
    std::string stored = "Name";
    bool keepOpen = false;
    ComboBox columnleft1{*this, "columnleft1", {120, 120, 2400, 315}, "Name"};
    TextBox Title{*this, "Title", {120, 600, 2400, 315}};
    CheckBox ShowGraph{*this, "ShowGraph", {120, 1000, 2400, 255}, "Show graph"};
    OptionButton Option1{*this, "Option1", {120, 1300, 2400, 255}, "Date Field for Status"};
    OptionButton Option2{*this, "Option2", {120, 1600, 2400, 255}, "Number or SPI field for Status"};
    VScrollBar Lines{*this, "Lines", {2700, 120, 255, 900}};
    MonthView MonthView1{*this, "MonthView1", {3200, 120, 2800, 2400}};
    PictureBox Picture1{*this, "Picture1", {3200, 2700, 600, 600}};
    Label Caption1{*this, "Caption1", {120, 2000, 2400, 255}, "Fields"};
    CommandButton Next{*this, "Next", {4000, 3300, 1000, 375}, "Next >"};
    CommandButton Finish{*this, "Finish", {5100, 3300, 1000, 375}, "Finish"};
};

using Log = std::vector<std::string>;

} // namespace

TEST(FormDriver, LostFocusOfTheControlLeftRunsBeforeTheClick)
{
    ColumnsPage page;
    FormDriver driver;
    page.show();
    driver.dropDown(page.columnleft1);
    // Index 2 is "Baseline  Cost", present because opening the list has just filled it.
    driver.choose(page.columnleft1, 2);
    driver.click(page.Next);
    // Next_Click carries the new field, which is possible just when LostFocus stored it first. In
    // the other order the line would read "Next_Click Name".
    EXPECT_EQ(page.log, (Log{"columnleft1_DropDown", "columnleft1_Click", "columnleft1_LostFocus",
                             "Next_Click Baseline  Cost"}));
    // The button keeps the focus: a second click has nothing to leave.
    page.log.clear();
    driver.click(page.Finish);
    EXPECT_EQ(page.log, Log{"Finish_Click"});
}

TEST(FormDriver, TypedTextThatIsNoEntryGoesBackOnLostFocus)
{
    // What is typed, and what the box holds once the focus has moved on. Case and the number of
    // blanks count, so two near misses and the empty text all return to "Name".
    struct Case {
        const char* typed;
        const char* afterLeaving;
    };
    const Case cases[] = {{"Baseline  Cost", "Baseline  Cost"},
                          {"baseline  cost", "Name"},
                          {"Baseline Cost", "Name"},
                          {"", "Name"},
                          {"special", "special"}};
    for (const auto& c : cases) {
        ColumnsPage page;
        FormDriver driver;
        page.show();
        // Fills the list that LostFocus checks against; without it even a correct entry would be
        // turned back.
        driver.dropDown(page.columnleft1);
        driver.type(page.columnleft1, c.typed);
        // Typing is not choosing, even when the text is an entry.
        EXPECT_EQ(page.columnleft1.listIndex(), -1) << c.typed;
        // Clicking another control that takes the focus is what makes the combo box run its check.
        driver.click(page.Title);
        EXPECT_EQ(page.columnleft1.text(), c.afterLeaving) << c.typed;
    }
}

TEST(FormDriver, TypingFiresKeyDownBeforeEachCharacterAndChangeAfterIt)
{
    ColumnsPage page;
    FormDriver driver;
    page.show();
    driver.type(page.columnleft1, "Ab");
    // The key code is that of the key, not the character: a small b reports 66, the same as a
    // capital B. Typing starts from an empty box, so the first Change shows "A" and not "NameA".
    EXPECT_EQ(page.log, (Log{"columnleft1_KeyDown 65", "columnleft1_Change A", "columnleft1_KeyDown 66",
                             "columnleft1_Change Ab"}));

    // A KeyDown handler that empties the text (as the type list does) leaves the last key only.
    page.columnleft1.onKeyDown = [&](int, int) { page.columnleft1.setText(""); };
    driver.type(page.columnleft1, "xyz");
    EXPECT_EQ(page.columnleft1.text(), "z");
}

TEST(FormDriver, UserClicksOnCheckAndOptionButtons)
{
    ColumnsPage page;
    FormDriver driver;
    page.show();
    driver.click(page.ShowGraph);
    driver.click(page.ShowGraph);
    driver.click(page.Option1);
    driver.click(page.Option1); // already on: nothing changes
    driver.click(page.Option2);
    // The box already has its new value when Click runs: 1, then 0. Option2 logs one click, and
    // Option1, which shares the form as its container, goes off without a line.
    EXPECT_EQ(page.log, (Log{"ShowGraph_Click 1", "ShowGraph_Click 0", "Option1_Click", "Option2_Click"}));
    EXPECT_FALSE(page.Option1.value());
    EXPECT_TRUE(page.Option2.value());
}

TEST(FormDriver, ScrollPickDateAndPictureClick)
{
    ColumnsPage page;
    FormDriver driver;
    page.show();
    driver.scroll(page.Lines, 40);
    driver.scroll(page.Lines, 40);
    // Held to the maximum of 55, so Change reports 55 and not 99. The repeated 40 above moves
    // nothing and logs nothing.
    driver.scroll(page.Lines, 99);
    driver.pickDate(page.MonthView1, common::makeDate(2026, 2, 28));
    driver.click(page.Picture1);
    EXPECT_EQ(page.log, (Log{"Lines_Change 40", "Lines_Change 55", "MonthView1_DateClick 02/28/2026",
                             "Picture1_Click"}));
    EXPECT_EQ(page.MonthView1.value(), common::makeDate(2026, 2, 28));
}

TEST(FormDriver, ControlsAUserCannotReachDoNothing)
{
    // Each case makes Next unreachable in its own way once the form is shown, and the click must
    // then return false and not reach the handler.
    struct Case {
        const char* what;
        std::function<void(ColumnsPage&)> prepare;
    };
    const std::vector<Case> cases = {
        {"disabled", [](ColumnsPage& p) { p.Next.setEnabled(false); }},
        {"hidden", [](ColumnsPage& p) { p.Next.setVisible(false); }},
        {"on a hidden form", [](ColumnsPage& p) { p.hide(); }},
        {"disabled by the LostFocus it caused",
         [](ColumnsPage& p) {
             // Next is still enabled when the click begins. Moving the focus runs this handler, so
             // the driver has to look at the button again before it fires Click.
             p.columnleft1.onLostFocus = [&p] { p.Next.setEnabled(false); };
             UserInput::focus(p.columnleft1);
         }},
    };
    for (const auto& c : cases) {
        ColumnsPage page;
        FormDriver driver;
        page.show();
        c.prepare(page);
        EXPECT_FALSE(driver.click(page.Next)) << c.what;
        // The name in the line is "Name" because none of the cases changes stored.
        EXPECT_TRUE(std::find(page.log.begin(), page.log.end(), "Next_Click Name") == page.log.end())
            << c.what;
    }
}

TEST(FormDriver, LeaveRunsLostFocusOnceAndLabelsTakeNoFocus)
{
    ColumnsPage page;
    FormDriver driver;
    page.show();
    driver.type(page.Title, "Plan");
    driver.click(page.Caption1); // a label takes no focus: the text box keeps it
    // Takes the focus away without giving it to another control. The click on Next then finds
    // nothing to leave in Title, so Title_LostFocus appears once.
    driver.leave(page.Title);
    driver.click(page.Next);
    EXPECT_EQ(page.log, (Log{"Title_LostFocus", "Next_Click Name"}));
    EXPECT_EQ(page.Title.text(), "Plan");
}

TEST(FormDriver, F1OpensTheTopicOfTheFocusedControl)
{
    ColumnsPage page;
    FormDriver driver;
    // Gives Next a topic while Finish has none, so two presses of F1 log a single help line,
    // carrying the number set here.
    page.Next.setHelpContextId(13);
    page.show();
    driver.pressKey(page.Next, keys::F1);
    driver.pressKey(page.Finish, keys::F1); // no topic of its own
    EXPECT_EQ(page.log, Log{"help 13"});
}

TEST(FormDriver, TheCloseBoxAsksQueryUnload)
{
    ColumnsPage page;
    FormDriver driver;
    page.show();
    page.keepOpen = true;
    // The return value tells whether the form closed. Here the handler cancels, so the form stays
    // visible; the second attempt asks again and goes through, which gives two QueryUnload lines.
    EXPECT_FALSE(driver.close(page));
    EXPECT_TRUE(page.visible());
    page.keepOpen = false;
    EXPECT_TRUE(driver.close(page));
    EXPECT_FALSE(page.visible());
    EXPECT_EQ(page.log, (Log{"QueryUnload 0", "QueryUnload 0"}));
}

TEST(FormDriver, EscAndMessageBoxesGoThroughTheScriptedDesktop)
{
    ScriptedDesktop desktop;
    FormDriver driver(&desktop);
    ColumnsPage page;
    // Replaces the logging handler with one that opens a message box. The scripted desktop records
    // the text and the driver hands it back through messages().
    page.Next.onClick = [&] { desktop.messageBox("No Custom Templates Are Defined Yet"); };
    page.show();
    driver.click(page.Next);
    EXPECT_FALSE(desktop.escapePressed());
    driver.pressEsc();
    // Reading the key press uses it up: one pressEsc gives true once, and the next read is false
    // again.
    EXPECT_TRUE(desktop.escapePressed());
    EXPECT_FALSE(desktop.escapePressed());
    // Must stop the test on failure, since the next line indexes the first message.
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(driver.messages()[0].text, "No Custom Templates Are Defined Yet");

    FormDriver withoutDesktop;
    // pressEsc needs a desktop to receive the key, so a driver built without one throws.
    // pressEscape, used below, takes a form and works without a desktop.
    EXPECT_THROW(withoutDesktop.pressEsc(), std::logic_error);
}

TEST(FormDriver, EnterPressesTheFirstDefaultButtonAUserCanReachAndEscTheCancelButton)
{
    ColumnsPage page;
    page.show();
    FormDriver user;
    page.Next.setDefault(true);
    // Marking a second default button does not unmark the first. Enter picks Next while it can be
    // reached and falls through to Finish once Next is disabled.
    page.Finish.setDefault(true);
    EXPECT_FALSE(user.pressEscape(page)); // no cancel button yet
    page.Finish.setCancel(true);
    user.type(page.Title, "Move");
    page.log.clear();
    EXPECT_TRUE(user.pressEnter(page));
    // Enter moves the focus like a mouse click would: Title runs its LostFocus before Next is
    // pressed.
    EXPECT_EQ(page.log, (Log{"Title_LostFocus", "Next_Click Name"}));
    page.Next.setEnabled(false); // the last page: Enter finishes
    page.log.clear();
    EXPECT_TRUE(user.pressEnter(page));
    EXPECT_EQ(page.log, (Log{"Finish_Click"}));
    page.log.clear();
    EXPECT_TRUE(user.pressEscape(page));
    EXPECT_EQ(page.log, (Log{"Finish_Click"}));
    page.hide();
    // Finish is still an enabled default button, but on a hidden form there is nothing to press.
    EXPECT_FALSE(user.pressEnter(page));
}

TEST(FormDriver, TabGoesRowByRowAsTheControlsStandThenToTheControlsPutLast)
{
    ColumnsPage page;
    // Asks for the order afresh at each call, so the same helper serves before and after
    // setTabLast.
    auto names = [&] {
        std::vector<std::string> order;
        for (auto* control : page.tabOrder())
            order.push_back(control->name());
        return order;
    };
    // The scroll bar and the month view stand on the first row, right of the combo box.
    EXPECT_EQ(names(), (Log{"columnleft1", "Lines", "MonthView1", "Title", "ShowGraph", "Option1", "Option2",
                            "Caption1", "Picture1", "Next", "Finish"}));
    // The listed controls go to the end in the order given here, so Finish now comes before Next,
    // against their positions.
    page.setTabLast({&page.Finish, &page.Next});
    const auto order = names();
    // The size is unsigned, so subtracting 2 from a shorter list would wrap round to a huge index.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], "Finish");
    EXPECT_EQ(order.back(), "Next");
}
