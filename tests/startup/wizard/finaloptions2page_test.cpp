// The final options page: its lists, the status field buttons, and what it stores when it is left.
#include "wizardfixture.h"

using wizardtest::WizardTest;
using Entries = std::vector<std::string>;

namespace {

// A run of its own for each case of a table.
struct CaseRun : WizardTest {
    // TestBody is pure virtual in the test framework's base class, so this empty override is what
    // lets a test body create the fixture as a local object. The runner calls neither SetUp nor
    // TearDown for such an object: it has only its constructor and destructor to rely on.
    void TestBody() override {}
};

struct FinalOptions2Test : WizardTest {
    // Opens the page directly, without walking the road to it. The path is set after the first
    // page has run, and "standard" is what makes Back lead to the layout page.
    wizard::FinalOptions2Page& page()
    {
        firstPage();
        p.wizard.wizardpath = "standard";
        auto& final2 = wizard::FinalOptions2(p);
        final2.show();
        return final2;
    }
    // The name must be that of a command button on the given page: the cast is unchecked and the
    // result is dereferenced at once.
    platform::forms::CommandButton& button(wizard::WizardPage& page, const char* name)
    {
        return *static_cast<platform::forms::CommandButton*>(page.control(name));
    }
};

TEST_F(FinalOptions2Test, ItOpensWithTheTagFieldsAndTheOutlineLevelsInRange)
{
    // The values lie on both sides of each limit: 0 and 21 fall outside 1 to 20 and become 20,
    // while 2 and 20 stay as they are.
    const std::pair<int, const char*> levels[] = {{0, "20"}, {1, "20"}, {2, "2"}, {20, "20"}, {21, "20"}};
    for (const auto& [level, shown] : levels) {
        SCOPED_TRACE(level);
        CaseRun run;
        // The level is set before the page is first touched, because the page takes it over when
        // it loads. Each level needs a new program for the same reason. The corrected level is
        // also written back to the wizard.
        run.p.wizard.maxoutlinelevel = level;
        auto& final2 = wizard::FinalOptions2(run.p);
        EXPECT_EQ(final2.MaxOutlineLevel.text(), shown);
        EXPECT_EQ(run.p.wizard.maxoutlinelevel, std::stoi(shown));
    }
    auto& final2 = page();
    const auto& tags = final2.TagWith.entries();
    // Guards the reads up to tags[30]. UniqueID takes index 0, so each text field's number equals
    // its index.
    ASSERT_GE(tags.size(), 31u);
    EXPECT_EQ(tags[0], "UniqueID");
    EXPECT_EQ(tags[1], "Text1");
    EXPECT_EQ(tags[30], "Text30");
    EXPECT_EQ(final2.TagWith.text(), "UniqueID");
    EXPECT_EQ(final2.MaxOutlineLevel.entries().size(), 20u);
    EXPECT_EQ(final2.MaxOutlineLevel.entries().back(), "20");
}

TEST_F(FinalOptions2Test, LeavingThePageStoresItsChoicesAndTheTagFieldInKeyForm)
{
    auto& final2 = page();
    // The layout page is never left in this test, yet its paper name is expected in
    // papersizestring below: leaving the final page collects it from that page's box as well.
    wizard::FinalOptions(p).PaperSizes.setText("A4(29.7 by 21 cm)");
    ASSERT_TRUE(user.type(final2.TagWith, "Text 5"));
    ASSERT_TRUE(user.type(final2.MaxOutlineLevel, "3"));
    // The index counts from zero and entry 4 is kept as "Flag4", so here the flag's number equals
    // its index.
    ASSERT_TRUE(user.choose(final2.Flagged, 4));
    final2.OptionalField.setText("number4");   // shown only for the status bar and coded symbols
    for (int press = 1; press <= 2; ++press) { // Next stores each time and stays
        ASSERT_TRUE(user.click(final2.Next));
        EXPECT_EQ(shownPages(), Entries{"FinalOptions2"});
        EXPECT_EQ(settings.get("TagWith"), "Text 5");
        // The key form is in lower case and without the blank: "Text 5" becomes "text5", while
        // TagWith keeps the text as typed.
        EXPECT_EQ(settings.get("projectrefreshvariable"), "text5");
        EXPECT_EQ(settings.get("spibarstring"), "number4");
    }
    const auto& w = p.wizard;
    EXPECT_EQ(w.tagwith, "Text 5");
    EXPECT_EQ(p.builder.refreshwith, "Text 5");
    EXPECT_EQ(w.maxoutlinelevel, 3);
    EXPECT_EQ(w.taskfilterfield, "Flag4");
    EXPECT_EQ(w.papersizestring, "A4(29.7 by 21 cm)");
    EXPECT_EQ(p.builder.spibarstring, "number4");
    EXPECT_FALSE(settings.get("spibartype")); // no status button is on

    // Back and Main store the page as well before they go.
    for (const char* name : {"Back", "Main"}) {
        SCOPED_TRACE(name);
        // Hides the pages left over from the presses before, so that the list checked below can
        // hold only what this button opened.
        for (auto* shown : wizard::madePages(p))
            shown->hide();
        final2.show();
        // The button's name makes the text different in each round, so the Main round cannot pass
        // on what Back stored. "Text 1Back" is no field name, which shows that the box's text is
        // stored unchecked.
        ASSERT_TRUE(user.type(final2.TagWith, std::string("Text 1") + name));
        ASSERT_TRUE(user.click(button(final2, name)));
        EXPECT_EQ(settings.get("TagWith"), std::string("Text 1") + name);
        EXPECT_EQ(shownPages(), Entries{std::string(name) == "Back" ? "FinalOptions" : "ChartTypes"});
    }
}

TEST_F(FinalOptions2Test, AStatusButtonResetsTheStatusFieldAndStoresItsDefaultAtOnce)
{
    struct Case {
        bool date;
        Entries first;
        size_t entries;
        const char* field;
        const char* type;
    };
    const Case cases[] = {{true, {"date1", "date2"}, 10, "date1", "date"},
                          {false, {"spi", "number1"}, 21, "spi", "number"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CaseRun run;
        auto& final2 = wizard::FinalOptions2(run.p);
        final2.show();
        // Stored after the page has been shown, so the page has not read these values. The click
        // must replace the field at once and leave "kept" alone until Next.
        run.settings.set("spibarstring", "Number9");
        run.settings.set("spibartype", "kept");
        final2.OptionalField.setText("number7");
        ASSERT_TRUE(run.user.click(c.date ? final2.Option1 : final2.Option2));
        const auto& offered = final2.OptionalField.entries();
        // Asserted first, because the slice below reads two entries from the start of the list.
        ASSERT_EQ(offered.size(), c.entries);
        EXPECT_EQ(Entries(offered.begin(), offered.begin() + 2), c.first);
        EXPECT_EQ(final2.OptionalField.text(), c.field);
        EXPECT_EQ(run.p.builder.spibarstring, c.field);
        EXPECT_EQ(run.p.builder.spibartype, c.type);
        EXPECT_EQ(run.settings.get("spibarstring"), c.field);
        EXPECT_EQ(run.settings.get("spibartype"), "kept"); // the kind is stored when the page is left
        ASSERT_TRUE(run.user.click(final2.Next));
        EXPECT_EQ(run.settings.get("spibartype"), c.type);
    }
}

TEST_F(FinalOptions2Test, AnOutlineLevelThatIsNoWholeNumberIsTheDeepestAndTheBoxSaysSo)
{
    struct Case {
        const char* typed;
        int level;
        const char* shown;
    };
    // Text that is no whole number gives 20, and the box is rewritten to match; 12.5 is not
    // rounded. 99999 gives 20 as well. Blanks around a number do no harm: " 7 " is read as 7 and
    // the box keeps its blanks.
    const Case cases[] = {
        {"abc", 20, "20"}, {"", 20, "20"}, {"12.5", 20, "20"}, {"99999", 20, "20"},
        {" 7 ", 7, " 7 "}, {"0", 0, "0"}, // a whole number stays: the build takes 20 outside 1 to 20
    };
    auto& final2 = page();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Back hid the page in the round before, so it has to be shown again before anything is
        // typed.
        final2.show();
        ASSERT_TRUE(user.type(final2.MaxOutlineLevel, c.typed));
        ASSERT_FALSE(ends([&] { user.click(final2.Back); }));
        EXPECT_EQ(p.wizard.maxoutlinelevel, c.level);
        EXPECT_EQ(final2.MaxOutlineLevel.text(), c.shown);
    }
    EXPECT_TRUE(desktop.messages.empty());
}

// On the "nosize" road the layout page's Next never runs: the status buttons keep their
// design-time state, and the stored kind of status field is not touched.
TEST_F(FinalOptions2Test, OnTheNoSizeRoadTheStatusButtonsAreAsDesigned)
{
    settings.set("spibartype", "date");
    auto& first = firstPage();
    first.show();
    // Finds an entry by its text, so the test does not depend on the order of the list. The
    // assertion leaves only the lambda when the text is missing: the failure is recorded, but the
    // test goes on.
    auto choose = [&](platform::forms::ComboBox& list, const std::string& text) {
        const auto& entries = list.entries();
        const auto at = std::find(entries.begin(), entries.end(), text);
        ASSERT_NE(at, entries.end()) << text;
        user.choose(list, static_cast<int>(at - entries.begin()));
    };
    choose(first.MajorType, "Gantt");
    choose(first.MinorType, "Wall Sized Gantt");
    // The path follows from the two choices alone; nothing in the test sets it.
    ASSERT_EQ(p.wizard.wizardpath, "nosize");
    ASSERT_TRUE(user.click(first.Next));
    ASSERT_TRUE(user.click(wizard::choosecolumns(p).Next));
    ASSERT_TRUE(user.click(wizard::charttext(p).Next));
    ASSERT_EQ(shownPages(), Entries{"FinalOptions2"});
    auto& final2 = wizard::FinalOptions2(p);
    for (auto* option : {&final2.Option1, &final2.Option2}) {
        EXPECT_TRUE(option->visible());
        EXPECT_TRUE(option->enabled());
        EXPECT_FALSE(option->value());
    }
    // With neither button on, leaving the page has no kind to store, so "date" from the start of
    // the test must still be there.
    ASSERT_TRUE(user.click(final2.Next));
    EXPECT_EQ(settings.get("spibartype"), "date");
    ASSERT_TRUE(user.click(final2.Back));
    EXPECT_EQ(shownPages(), Entries{"charttext"});
}

} // namespace
