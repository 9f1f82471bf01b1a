// The layout options page: the paper table, the rows per page and best fit, the legend, what the
// page keeps when it is left, and how its Next prepares the final options page.
#include "platform/drayline/engine.h"
#include "wizard/finaloptionspage.h"
#include "wizardfixture.h"

#include <string>

using wizardtest::WizardTest;

namespace {

// The tests watch three places: the page's boxes, the preview chart that follows them at once, and
// the wizard and builder settings that take most values only when the page is left.
struct LayoutPageTest : WizardTest {
    // The layout page shown over the first page, as the chart type page's Next leaves it.
    wizard::FinalOptionsPage& page()
    {
        firstPage();
        auto& layout = wizard::FinalOptions(p);
        layout.show();
        return layout;
    }
    // The document of the wizard's preview chart, not of the chart that is built at the end. Call
    // page() first: a program whose pages have not been opened has no preview chart, and the empty
    // pointer would be dereferenced. An engine of another kind throws std::bad_cast.
    platform::drayline::ChartDocument& chart()
    {
        return dynamic_cast<platform::drayline::ChartEngine&>(*p.startup.objdraywizard).document();
    }
    // Chooses as a user does, by the index of the exact name, so that the page's own handling of a
    // choice runs. A missing name records a failure, but the calling test goes on.
    void choosePaper(wizard::FinalOptionsPage& layout, const std::string& name)
    {
        const auto& entries = layout.PaperSizes.entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == name) {
                user.choose(layout.PaperSizes, static_cast<int>(i));
                return;
            }
        ADD_FAILURE() << name << " is not listed";
    }
};

} // namespace

TEST_F(LayoutPageTest, APaperChosenFromTheListSizesThePageAndATypedNameOnlyRefreshesIt)
{
    struct Case {
        const char* paper;
        const char* width;
        const char* height;
    };
    auto& layout = page();
    for (const Case& paper :
         {Case{"A4(29.7 by 21 cm)", "11.69", "8.27"}, Case{"Ansi C(22 by 27 in)", "22.0", "27.0"}}) {
        // The table holds inches even where the name gives centimetres: 29.7 / 2.54 is 11.69 and
        // 21 / 2.54 is 8.27. The boxes show the table's own text, so "22.0" keeps its zero.
        choosePaper(layout, paper.paper);
        EXPECT_EQ(layout.pagesizex.text(), paper.width) << paper.paper;
        EXPECT_EQ(layout.pagesizey.text(), paper.height) << paper.paper;
        EXPECT_DOUBLE_EQ(chart().pageWidth, std::stod(paper.width)) << paper.paper;
        EXPECT_DOUBLE_EQ(chart().pageHeight, std::stod(paper.height)) << paper.paper;
    }
    EXPECT_TRUE(layout.picture2.picture().has_value());

    // A name the table does not hold leaves the boxes; what the boxes hold goes to the chart.
    user.type(layout.pagesizex, "30");
    user.type(layout.PaperSizes, "A4");
    // Leaving the box triggers the refresh. "A4" is not the full name in the table, so the height
    // stays at 27.0 from Ansi C and the width at the typed 30, and the chart becomes 30 by 27.
    user.leave(layout.PaperSizes);
    EXPECT_EQ(layout.pagesizex.text(), "30");
    EXPECT_EQ(layout.pagesizey.text(), "27.0");
    EXPECT_DOUBLE_EQ(chart().pageWidth, 30);
    EXPECT_EQ(p.wizard.papersizestring, "Letter Size(11 by 8.5 in)"); // only leaving the page keeps it
    user.click(layout.Back);
    EXPECT_EQ(p.wizard.papersizestring, "A4");
    EXPECT_DOUBLE_EQ(p.builder.pagesizex, 30);
    EXPECT_DOUBLE_EQ(p.builder.pagesizey, 27);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
}

TEST_F(LayoutPageTest, BestFitTakesTheRowsControlsAwayAndGivesThemBack)
{
    auto& layout = page();
    // Reads the three controls anew on each call, so one lambda serves before and after every
    // click.
    auto rowsControls = [&] {
        return std::vector<bool>{layout.LinesPerPage.enabled(), layout.Li.enabled(),
                                 layout.VScroll1.enabled()};
    };
    // Best fit starts ticked. It and the rows controls exclude each other: while it is on, only
    // Shrink can be used; while it is off, only the rows controls can.
    ASSERT_EQ(layout.SetBestFit.value(), 1);
    EXPECT_TRUE(layout.Shrink.enabled());
    EXPECT_EQ(rowsControls(), (std::vector<bool>{false, false, false}));
    user.click(layout.SetBestFit);
    EXPECT_EQ(p.wizard.bestfit, 0);
    EXPECT_FALSE(layout.Shrink.enabled());
    EXPECT_EQ(rowsControls(), (std::vector<bool>{true, true, true}));
    user.click(layout.SetBestFit);
    EXPECT_EQ(p.wizard.bestfit, 1);
    EXPECT_TRUE(layout.Shrink.enabled());
    EXPECT_EQ(rowsControls(), (std::vector<bool>{false, false, false}));
    user.click(layout.Shrink);
    EXPECT_EQ(p.wizard.shrink, 0);
}

TEST_F(LayoutPageTest, TheScrollBarShowsTheRowsAtOnceAndTheSettingFollowsOnlyOnLeaving)
{
    auto& layout = page();
    // Set after the page has loaded, so 12 marks the old setting. It must outlast the scrolling
    // and change only with Next.
    p.builder.linesperpage = 12;
    user.click(layout.SetBestFit);
    // The first page puts the rows into the box; the scroll bar steps on from there.
    layout.LinesPerPage.setText("20");
    // One click turns best fit on and the next turns it off again. The scroll bar takes over the
    // 20 from the box on the way, and the rows controls end up enabled for the scroll below.
    user.click(layout.SetBestFit);
    user.click(layout.SetBestFit);
    EXPECT_EQ(layout.VScroll1.value(), 20);
    ASSERT_TRUE(user.scroll(layout.VScroll1, 55));
    EXPECT_EQ(layout.LinesPerPage.text(), "55");
    EXPECT_EQ(chart().linesPerPage, 55);
    EXPECT_EQ(p.builder.linesperpage, 12);
    user.click(layout.Next);
    EXPECT_EQ(p.builder.linesperpage, 55);
}

TEST_F(LayoutPageTest, TheRowsALoadFindsAreKeptToTheScrollBarsRange)
{
    // The range is 4 to 55: 0 and 3 are raised to 4, 300 is cut to 55 and 12 passes through.
    for (const auto& [stored, kept] :
         {std::pair{0L, 4L}, std::pair{3L, 4L}, std::pair{12L, 12L}, std::pair{300L, 55L}}) {
        Program fresh{services};
        // Must come before the page is first touched, because loading the page is what reads the
        // rows. The value kept is also written back here, so the builder never goes on with one
        // that the scroll bar cannot show.
        fresh.builder.linesperpage = stored;
        auto& layout = wizard::FinalOptions(fresh);
        EXPECT_EQ(layout.VScroll1.value(), kept) << stored;
        EXPECT_EQ(layout.LinesPerPage.text(), std::to_string(kept)) << stored;
        EXPECT_EQ(fresh.builder.linesperpage, kept) << stored;
    }
}

TEST_F(LayoutPageTest, LeavingThePageRoundsTheRowsHalfToEvenAndKeepsASizeThatIsNoNumber)
{
    struct Case {
        const char* rows;
        long kept;
    };
    auto& layout = page();
    // Turns best fit off, which enables the rows box for typing.
    user.click(layout.SetBestFit);
    // A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Rounding halves up would
    // give 13 for the first.
    for (const Case& rows : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"20", 20}}) {
        user.type(layout.LinesPerPage, rows.rows);
        user.click(layout.Back);
        EXPECT_EQ(p.builder.linesperpage, rows.kept) << rows.rows;
        layout.show();
    }
    // Makes 14 by 8.5 the last good size, which the bad entries below must leave in place.
    user.type(layout.pagesizex, "14");
    user.type(layout.pagesizey, "8.5");
    user.click(layout.Back);
    layout.show();
    // Zero and negative numbers count as no size, just like text and an empty box. Both boxes are
    // filled each time, so width and height are tested together.
    for (const char* size : {"wide", "", "-3", "0"}) {
        user.type(layout.pagesizex, size);
        user.type(layout.pagesizey, size);
        user.click(layout.Back);
        EXPECT_DOUBLE_EQ(p.builder.pagesizex, 14) << size;
        EXPECT_DOUBLE_EQ(p.builder.pagesizey, 8.5) << size;
        layout.show();
    }
    // A number at the start is enough: "17 in" is read as 17.
    user.type(layout.pagesizex, "17 in");
    user.click(layout.Back);
    EXPECT_DOUBLE_EQ(p.builder.pagesizex, 17);
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
}

TEST_F(LayoutPageTest, TheLegendBoxHidesTheLegendBeforeThePreview)
{
    auto& layout = page();
    // Made visible and enabled by hand, so that the clicks do not depend on what the chosen chart
    // type does with the box.
    layout.Legend.setVisible(true);
    layout.Legend.setEnabled(true);
    ASSERT_EQ(layout.Legend.value(), 1);
    user.click(layout.Legend);
    // The legend is hidden by giving it no height; ticking the box again brings back 0.8.
    EXPECT_DOUBLE_EQ(chart().legendHeight, 0);
    EXPECT_EQ(p.wizard.showlegend, 0);
    user.click(layout.Legend);
    EXPECT_DOUBLE_EQ(chart().legendHeight, 0.8);
    EXPECT_EQ(p.wizard.showlegend, 1);
    user.click(layout.Highlights);
    EXPECT_EQ(p.wizard.highlights, 0);
}

TEST_F(LayoutPageTest, TheFirstTouchBeforeTheSettingsAndTheChartSaysNothingAndBreaksNothing)
{
    // As the start-up ticks the highlights box first: no settings read, no wizard chart yet.
    ASSERT_FALSE(p.startup.objdraywizard);
    auto& layout = wizard::FinalOptions(p);
    // Setting the value is itself a first touch, so it loads the page. Loading must cope with the
    // missing preview chart and must neither throw nor put up a message.
    EXPECT_NO_THROW(layout.Highlights.setValue(1));
    EXPECT_TRUE(layout.loaded());
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
    auto& final2 = wizard::FinalOptions2(p);
    EXPECT_EQ(final2.TagWith.text(), "UniqueID");
    EXPECT_EQ(final2.TagWith.list(final2.TagWith.listCount() - 1), "WBS");
    EXPECT_EQ(final2.MaxOutlineLevel.text(), "20");
    // The coded pages' number lists are filled on the way.
    EXPECT_GT(wizard::CodedSymbols(p).MilestoneLevel.listCount(), 0);
}

TEST_F(LayoutPageTest, NextForTheSpiBarShowsTheStoredStatusFieldAndLeavesItStored)
{
    settings.set("spibartype", "Date");
    settings.set("spibarstring", "date7");
    auto& layout = page();
    // Set after page() has opened the first page, whose loading would otherwise restore the stored
    // type over it.
    p.wizard.minortypestring = "evspipercentagebar";
    user.click(layout.Next);
    auto& final2 = wizard::FinalOptions2(p);
    ASSERT_TRUE(final2.visible());
    EXPECT_FALSE(layout.visible());
    EXPECT_TRUE(final2.Option1.value());
    EXPECT_FALSE(final2.Option2.value());
    // The list's type is spelled out because the option buttons and the field list are of
    // different classes, and the compiler cannot find a common pointer type from bare braces.
    for (platform::forms::Control* status : std::initializer_list<platform::forms::Control*>{
             &final2.Option1, &final2.Option2, &final2.OptionalField})
        EXPECT_TRUE(status->visible() && status->enabled()) << status->name();
    // A click on the date button would reset the field to "date1". Next turns the same button on
    // but has to keep the stored "date7".
    EXPECT_EQ(final2.OptionalField.text(), "date7");
    EXPECT_EQ(final2.OptionalField.list(1), "date1");
    // The builder gets the kind in lower case, while the store keeps "Date" as it was written.
    EXPECT_EQ(p.builder.spibartype, "date");
    EXPECT_EQ(p.builder.spibarstring, "date7");
    EXPECT_EQ(settings.get("spibarstring").value_or(""), "date7");
    EXPECT_EQ(settings.get("spibartype").value_or(""), "Date");
}

TEST_F(LayoutPageTest, NextLabelsTheOptionalFieldByTheChartType)
{
    struct Case {
        const char* type;
        const char* label;
        bool fieldShown;
    };
    auto& layout = page();
    auto& final2 = wizard::FinalOptions2(p);
    for (const Case& road :
         {Case{"evspipercentagebar", "Status Field:", true}, Case{"codedsymbols", "Text", true},
          Case{"basicgantt", "Optional Field", false}}) {
        p.wizard.minortypestring = road.type;
        // An out-of-range level put into the box beforehand: Next has to replace it with 20 for
        // every chart type.
        final2.MaxOutlineLevel.setText("0");
        layout.show();
        user.click(layout.Next);
        EXPECT_EQ(final2.OptionalFieldLabel.caption(), road.label) << road.type;
        EXPECT_EQ(final2.OptionalField.visible(), road.fieldShown) << road.type;
        // Compared through std::string because two char pointers would be compared by address and
        // not by text.
        EXPECT_EQ(final2.Option1.visible(), road.type == std::string("evspipercentagebar")) << road.type;
        EXPECT_EQ(final2.MaxOutlineLevel.text(), "20") << road.type;
        final2.hide();
    }
    // The coded symbols chart offers every field name as its text.
    p.wizard.minortypestring = "codedsymbols";
    layout.show();
    user.click(layout.Next);
    const auto& fields = final2.OptionalField.entries();
    EXPECT_NE(std::find(fields.begin(), fields.end(), "Name"), fields.end());
}
