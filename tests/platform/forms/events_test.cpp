// The event rules of the forms model when code touches a form.
#include "common/errors.h"
#include "platform/forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace platform::forms;

namespace {

// Collects the names of events in the order they fire, so a test can compare the whole sequence. A
// Log has to be declared before the page that writes to it, because the handlers keep a pointer
// back to it.
struct Log {
    std::vector<std::string> lines;
    std::function<void()> note(const std::string& line)
    {
        // Captures this and a copy of the line: the text may be a temporary, but the Log itself
        // must stay at the same address for as long as a handler can run.
        return [this, line] { lines.push_back(line); };
    }
};

// A page as later pages are written: controls with positions, handlers wired in the constructor.
class SamplePage : public Form {
  public:
    // The base Form and all the controls below are built before this body runs, so handlers can be
    // assigned here. The parameter hides the member of the same name, hence this->log inside the
    // lambda, which captures this and not the parameter.
    explicit SamplePage(Log& log) : Form("SamplePage"), log(log)
    {
        onLoad = [this] {
            this->log.lines.push_back("Load");
            // Replaces the design caption, so a caller that reads "loaded" proves that Load
            // finished before its read was answered; "design" would mean it came too early.
            Status.setCaption("loaded");
        };
        Check1.onClick = this->log.note("Check1_Click");
        Option1.onClick = this->log.note("Option1_Click");
        Option2.onClick = this->log.note("Option2_Click");
        Option3.onClick = this->log.note("Option3_Click");
        Scroll1.onChange = this->log.note("Scroll1_Change");
        List1.onClick = this->log.note("List1_Click");
        List1.onChange = this->log.note("List1_Change");
    }
    // A public method of the page, as other modules call them.
    std::string statusText() { return Status.caption(); }

    Log& log;
    Label Status{*this, "Status", {120, 120, 2000, 255}, "design"};
    CheckBox Check1{*this, "Check1", {120, 480, 2000, 255}, "Check"};
    Frame Frame1{*this, "Frame1", {120, 840, 3000, 1200}, "Left"};
    // The first argument is the container. Option1 and Option2 share Frame1 while Option3 sits in
    // Frame2, which gives the exclusivity test two separate groups. Each frame must be declared
    // before its buttons, since members are built in declaration order.
    OptionButton Option1{Frame1, "Option1", {120, 240, 2000, 255}, "One"};
    OptionButton Option2{Frame1, "Option2", {120, 600, 2000, 255}, "Two"};
    Frame Frame2{*this, "Frame2", {3240, 840, 3000, 1200}, "Right"};
    OptionButton Option3{Frame2, "Option3", {120, 240, 2000, 255}, "Three"};
    VScrollBar Scroll1{*this, "Scroll1", {6400, 120, 255, 1200}};
    ComboBox List1{*this, "List1", {120, 2200, 3000, 315}};
};

} // namespace

TEST(FormLoad, EveryKindOfTouchRunsLoadOnceBeforeItGoesOn)
{
    // One way for code to reach the form, with a name for the failure message. Each function
    // returns the Status caption as seen after the touch.
    struct Touch {
        const char* what;
        std::function<std::string(SamplePage&)> touch;
    };
    const std::vector<Touch> touches = {
        {"a control property", [](SamplePage& p) { return p.Status.caption(); }},
        {"a public method", [](SamplePage& p) { return p.statusText(); }},
        {"Show",
         [](SamplePage& p) {
             p.show();
             return p.Status.caption();
         }},
        {"Hide",
         [](SamplePage& p) {
             p.hide();
             return p.Status.caption();
         }},
        {"setting a control",
         [](SamplePage& p) {
             p.Check1.setEnabled(false);
             return p.Status.caption();
         }},
        {"the form's position",
         [](SamplePage& p) {
             p.left();
             return p.Status.caption();
         }},
    };
    for (const auto& t : touches) {
        Log log;
        SamplePage page(log);
        // Building the page and wiring its handlers must not load it, and asking loaded() must not
        // either, or the touch under test would come too late to matter.
        EXPECT_FALSE(page.loaded()) << t.what;
        EXPECT_EQ(t.touch(page), "loaded") << t.what;
        // Two more touches on a page that is already loaded. The log must still hold the single
        // "Load" from the first one.
        page.Status.caption();
        page.show();
        EXPECT_EQ(log.lines, std::vector<std::string>{"Load"}) << t.what;
    }
}

// Traces one chain: showing First starts its Load, reading secondLabel starts Second's Load inside
// it, and hiding thirdLabel starts Third's inside that. Each inner Load ends before the outer one
// goes on, so "First ends" comes last.
TEST(FormLoad, NestsAndCascadesAndDoesNotRerunWhenTouchedDuringItsOwnLoad)
{
    Log log;
    Form first("First"), second("Second"), third("Third");
    Label firstLabel(first, "L", {}), secondLabel(second, "L", {}), thirdLabel(third, "L", {});
    first.onLoad = [&] {
        log.lines.push_back("First begins");
        firstLabel.setCaption("own"); // touching itself during Load
        secondLabel.caption();        // loads the second form in the middle of this Load
        log.lines.push_back("First ends");
    };
    second.onLoad = [&] {
        log.lines.push_back("Second begins");
        thirdLabel.setVisible(false);
        first.caption(); // back to the form whose Load is running: no second Load
        log.lines.push_back("Second ends");
    };
    third.onLoad = log.note("Third");

    first.show();
    // Second and Third were already loaded by the cascade, so showing them now adds no line to the
    // log.
    second.show();
    third.show();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"First begins", "Second begins", "Third", "Second ends",
                                                   "First ends"}));
}

TEST(FormLoad, DesignTimePropertiesNeitherLoadNorFire)
{
    Log log;
    SamplePage page(log);
    {
        // Design mode lasts as long as this object, so it needs a name and its own block: the
        // reads after the closing brace are ordinary touches again.
        auto design = page.designing();
        // Would log Check1_Click outside design mode, since the value moves from 0 to 1. The value
        // set here is still there after the later Load.
        page.Check1.setValue(1);
        page.List1.addItem("Gantt");
        page.Scroll1.setValue(5);
    }
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(page.loaded());
    EXPECT_EQ(page.Check1.value(), 1); // this touch loads
    EXPECT_EQ(log.lines, std::vector<std::string>{"Load"});
}

TEST(FormLoad, EventsFireDuringLoad)
{
    Log log;
    SamplePage page(log);
    // Takes the place of the handler wired in the constructor, so no "Load" line is expected. The
    // check box going from 0 to 1 must be heard even though Load is still running.
    page.onLoad = [&] { page.Check1.setValue(1); };
    page.show();
    EXPECT_EQ(log.lines, std::vector<std::string>{"Check1_Click"});
}

TEST(CodeSets, CheckBoxClickOnlyWhenTheValueChanges)
{
    // A click is expected when the value differs from the start and the set is not silent: 0 to 2
    // clicks, 1 to 1 does not, and 0 to 1 set silently changes the value without a click.
    struct Case {
        int start;
        int set;
        bool silent;
        bool clicked;
    };
    const Case cases[] = {
        {0, 1, false, true}, {1, 0, false, true}, {0, 0, false, false}, {1, 1, false, false},
        {0, 2, false, true}, {0, 1, true, false}, {1, 0, true, false},
    };
    for (const auto& c : cases) {
        Log log;
        SamplePage page(log);
        page.Check1.setValueSilently(c.start);
        // The silent set above is the first touch and so runs Load. Clearing here leaves just what
        // the set under test fires.
        log.lines.clear();
        if (c.silent)
            page.Check1.setValueSilently(c.set);
        else
            page.Check1.setValue(c.set);
        EXPECT_EQ(page.Check1.value(), c.set);
        EXPECT_EQ(!log.lines.empty(), c.clicked)
            << c.start << " -> " << c.set << (c.silent ? " silently" : "");
    }
}

TEST(CodeSets, CheckBoxRejectsValuesOutsideItsStates)
{
    Log log;
    SamplePage page(log);
    try {
        page.Check1.setValue(3);
        // Reached if setValue accepts the 3; it ends the test at once, so the check after the
        // catch block runs just for a rejected value.
        FAIL() << "no error";
    } catch (const common::AppError& error) {
        EXPECT_EQ(error.number, 380);
    }
    // The error must come before anything is stored: the box still has its starting value.
    EXPECT_EQ(page.Check1.value(), 0);
}

TEST(CodeSets, OptionButtonsAreExclusiveWithinTheirContainerAndOnlyTheOneSwitchedOnClicks)
{
    // The three flags are the final states of Option1, Option2 and Option3. The events are
    // compared as a full list, so an extra click from a button that was switched off would fail
    // the case.
    struct Case {
        const char* step;
        std::function<void(SamplePage&)> act;
        bool one, two, three;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"switch on", [](SamplePage& p) { p.Option1.setValue(true); }, true, false, false, {"Option1_Click"}},
        {"neighbour goes off silently",
         [](SamplePage& p) {
             p.Option1.setValue(true);
             // Switching Option2 on turns Option1 off, yet the log gains just Option2_Click: the
             // button that loses its state stays quiet.
             p.Option2.setValue(true);
         },
         false,
         true,
         false,
         {"Option1_Click", "Option2_Click"}},
        {"already on",
         [](SamplePage& p) {
             p.Option1.setValue(true);
             p.Option1.setValue(true);
         },
         true,
         false,
         false,
         {"Option1_Click"}},
        {"switched off from code fires nothing",
         [](SamplePage& p) {
             p.Option1.setValue(true);
             // Code may leave a container with no button on. Nothing is logged for it, so the one
             // click in the expected list comes from the line before.
             p.Option1.setValue(false);
         },
         false,
         false,
         false,
         {"Option1_Click"}},
        {"another container is left alone",
         [](SamplePage& p) {
             p.Option3.setValue(true);
             p.Option1.setValue(true);
         },
         true,
         false,
         true,
         {"Option3_Click", "Option1_Click"}},
        {"silent set keeps exclusivity",
         [](SamplePage& p) {
             p.Option1.setValue(true);
             // Silence concerns the event and not the grouping: Option1 still goes off, so the
             // result is the same as for a normal set, minus Option2_Click.
             p.Option2.setValueSilently(true);
         },
         false,
         true,
         false,
         {"Option1_Click"}},
    };
    for (const auto& c : cases) {
        Log log;
        SamplePage page(log);
        page.show();
        log.lines.clear();
        c.act(page);
        EXPECT_EQ(page.Option1.value(), c.one) << c.step;
        EXPECT_EQ(page.Option2.value(), c.two) << c.step;
        EXPECT_EQ(page.Option3.value(), c.three) << c.step;
        EXPECT_EQ(log.lines, c.events) << c.step;
    }
}

TEST(CodeSets, ScrollBarClampsAndFiresChangeOnlyWhenTheValueMoves)
{
    // The value is first held to the range and then compared with the old one. From 10 in 2..55,
    // setting 80 gives 55 and a change; from 55, setting 90 gives 55 again and no change. With min
    // 250 and max 5 the range runs backwards, and 300 still stops at 250 and 1 at 5.
    struct Case {
        int min, max, start, set, expected;
        bool changed;
    };
    const Case cases[] = {
        {2, 55, 10, 20, 20, true}, {2, 55, 10, 10, 10, false}, {2, 55, 10, 80, 55, true},
        {2, 55, 10, -4, 2, true},  {2, 55, 55, 90, 55, false}, {250, 5, 20, 300, 250, true},
        {250, 5, 20, 1, 5, true},
    };
    for (const auto& c : cases) {
        Log log;
        SamplePage page(log);
        page.Scroll1.setMin(c.min);
        page.Scroll1.setMax(c.max);
        // Set after min and max so that the start is held to this case's range. What the set-up
        // logs is cleared on the next line.
        page.Scroll1.setValue(c.start);
        log.lines.clear();
        page.Scroll1.setValue(c.set);
        EXPECT_EQ(page.Scroll1.value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_EQ(!log.lines.empty(), c.changed) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(CodeSets, NarrowingTheRangeClampsTheValueSilently)
{
    Log log;
    SamplePage page(log);
    page.Scroll1.setValue(100);
    log.lines.clear();
    // Pulls 100 down to 55 without a Change, unlike setValue, which reports a value that moves.
    page.Scroll1.setMax(55);
    EXPECT_EQ(page.Scroll1.value(), 55);
    page.Scroll1.setMax(80);
    // Widening the range to 80 must not bring back the old value, or 80 would be read here. The
    // value is still 55, below the new minimum, and is lifted to 70.
    page.Scroll1.setMin(70);
    EXPECT_EQ(page.Scroll1.value(), 70);
    EXPECT_TRUE(log.lines.empty());
}

TEST(CodeSets, ComboTextFiresNothingAndListIndexFollowsTheFirstExactMatch)
{
    // The index expected after the text is set from code; -1 means that no entry equals it. Four
    // entries come before the numbered ones, so "Field 1299" stands at 4 + 1299 = 1303.
    struct Case {
        const char* text;
        int listIndex;
    };
    // Case and blanks count; a duplicate entry matches its first occurrence.
    const Case cases[] = {
        {"Baseline  Cost", 1},
        {"Baseline Cost", -1},
        {"baseline  cost", -1},
        {"Name", 0},
        {"Name ", -1},
        {"Flag1", 2},
        {"", -1},
        {"Field 1299", 1303},
    };
    Log log;
    SamplePage page(log);
    for (auto entry : {"Name", "Baseline  Cost", "Flag1", "Flag1"})
        page.List1.addItem(entry);
    for (int i = 0; i < 1300; ++i)
        page.List1.addItem("Field " + std::to_string(i));
    log.lines.clear();
    for (const auto& c : cases) {
        page.List1.setText(c.text);
        EXPECT_EQ(page.List1.listIndex(), c.listIndex) << '"' << c.text << '"';
        // The text is kept as given even when it matches no entry.
        EXPECT_EQ(page.List1.text(), c.text);
    }
    // Works the other way round: the index sets the text, and -1 empties it. The log check below
    // covers these calls as well as the setText calls.
    page.List1.setListIndex(2);
    EXPECT_EQ(page.List1.text(), "Flag1");
    page.List1.setListIndex(-1);
    EXPECT_EQ(page.List1.text(), "");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(page.List1.listCount(), 1304);
}

TEST(CodeSets, ComboRejectsIndexesOutsideItsListAndClearEmptiesEverything)
{
    Log log;
    SamplePage page(log);
    page.List1.addItem("Daily");
    page.List1.setText("Weekly");
    // Turns a step into its error number, with 0 for a step that succeeds. Exceptions of other
    // types pass through and fail the test.
    auto errorOf = [](const std::function<void()>& step) -> long {
        try {
            step();
        } catch (const common::AppError& error) {
            return error.number;
        }
        return 0;
    };
    // The list has one entry, so 1 is the first index past its end. Choosing such an index gives
    // 380, while reading the entry there gives 381.
    EXPECT_EQ(errorOf([&] { page.List1.setListIndex(1); }), 380);
    EXPECT_EQ(errorOf([&] { page.List1.list(1); }), 381);
    EXPECT_EQ(errorOf([&] { page.List1.list(-1); }), 381);
    // The rejected index must leave the typed text alone, although "Weekly" is not an entry.
    EXPECT_EQ(page.List1.text(), "Weekly");
    page.List1.clear();
    EXPECT_EQ(page.List1.listCount(), 0);
    EXPECT_EQ(page.List1.text(), "");
    EXPECT_EQ(page.List1.listIndex(), -1);
}

TEST(Pictures, LoadPictureKnowsItsFormatsAndReportsBadFiles)
{
    Log log;
    SamplePage page(log);
    PictureBox box(page, "Picture1", {0, 0, 600, 600});
    const std::string folder = testing::TempDir();
    auto write = [&](const std::string& name, const std::string& bytes) {
        // Binary mode keeps the line-end bytes as written. The temporary stream closes at the end
        // of this statement, so the file is complete before its path is returned.
        std::ofstream(folder + name, std::ios::binary) << bytes;
        return folder + name;
    };
    // The length is passed because the bytes contain zeros; without it the string would end at the
    // first one.
    box.loadPicture(write("symbol.bmp", std::string("BM\x36\0\0\0", 6)));
    EXPECT_EQ(box.picture()->format, "bmp");
    box.loadPicture(write("preview.png", "\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(box.picture()->format, "png");

    auto errorOf = [&](const std::string& path) -> long {
        try {
            box.loadPicture(path);
        } catch (const common::AppError& error) {
            return error.number;
        }
        return 0;
    };
    EXPECT_EQ(errorOf(folder + "missing.bmp"), 53);
    // The name ends in .bmp but the content is plain text, so the format must come from the bytes
    // and not from the extension.
    EXPECT_EQ(errorOf(write("notes.bmp", "just text")), 481);
    EXPECT_EQ(box.picture()->format, "png"); // a failed load keeps the picture shown
}

TEST(Host, TheHostHearsOfChangesAndModalShowReturnsWhenTheDialogHidesItself)
{
    // Stands in for the window system and writes down each call. It is declared before the forms
    // because they hold its address and still call it when they are destroyed.
    struct RecordingHost : FormHost {
        std::vector<std::string> calls;
        std::function<void(Form&)> whileModal;
        void show(Form& f) override { calls.push_back("show " + f.name()); }
        void hide(Form& f) override { calls.push_back("hide " + f.name()); }
        void showModal(Form& f, Form* owner) override
        {
            calls.push_back("modal " + f.name() + " over " + (owner ? owner->name() : "none"));
            // Plays the user while the dialog is open. It must be set before showModal, since
            // calling an empty std::function throws.
            whileModal(f);
            calls.push_back(f.visible() ? "returned shown" : "returned hidden");
        }
        void refreshForm(Form& f) override { calls.push_back("form " + f.name()); }
        void refresh(Control& c) override { calls.push_back("refresh " + c.name()); }
        void forget(Form& f) override { calls.push_back("forget " + f.name()); }
    } host;

    Form page("CodedPresentationTimeline", &host);
    TextBox startDate(page, "StartDate", {});
    {
        Form picker("SelectDate", &host);
        MonthView monthView1(picker, "MonthView1", {});
        // Refreshing the picked date comes before this handler, then the text box refreshes, then
        // the dialog hides, which is the order the expected list checks.
        monthView1.onDateClick = [&](common::DateTime date) {
            startDate.setText(common::formatDate(date, "mm/dd/yyyy"));
            picker.hide();
        };
        host.whileModal = [&](Form&) { UserInput::pickDate(monthView1, common::makeDate(2025, 3, 14)); };
        page.show();
        picker.showModal(&page);
        EXPECT_FALSE(picker.visible());
    }
    // The picker has left its block, so "forget SelectDate" is already logged. The page is still
    // alive and has no such line yet.
    EXPECT_EQ(startDate.text(), "03/14/2025");
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"show CodedPresentationTimeline",
                                        "modal SelectDate over CodedPresentationTimeline",
                                        "refresh MonthView1", "refresh StartDate", "hide SelectDate",
                                        "returned hidden", "forget SelectDate"}));
}
