// The refresh start: the schedule tag read back, the options dialog and its settings.
#include "refreshharness.h"

#include "existingchart/refreshscreen.h"
#include "existingchart/refreshstart.h"

#include <gtest/gtest.h>

namespace {

using platform::forms::UserInput;
using refreshtest::Refresh;

// Each tag goes through gettag on its own harness. The four wizard fields start as "before", so a
// field that gettag leaves alone can be told from one it set to "none".
TEST(RefreshTag, TheScheduleTagGivesTheSymbolFieldsAndTheChartsKeys)
{
    struct Case {
        const char* tag;
        const char* start;
        const char* finish;
        const char* major;
        const char* minor;
        long version;
        // Used only as a flag: a non-null value means that one message is expected, null that none
        // is. The text itself is not compared.
        const char* message;
    };
    // Types may be stored as words or as numbers: 2 with 3 reads back as gantt and criticaltasks,
    // while 2 with 10 has no name for the 10 and keeps it as text. A tag that stops right after
    // its version yields "none" for the start field and takes version 14 instead of its own 12.
    // "non-Refreshable" is still read like a refreshable tag, but "NonRefreshable" and "Non
    // Refreshable" are refused with a message and leave the fields as they were.
    const Case cases[] = {
        {"Refreshable,name, none, gantt, basicgantt, 12, a, b, c, d, e", "name", "none", "gantt",
         "basicgantt", 12, nullptr},
        {"Refreshable,none, none, 2, 3, 9, a, b", "none", "none", "gantt", "criticaltasks", 9, nullptr},
        {"Refreshable,none, none, 2, 10, 9, a, b", "none", "none", "gantt", "10", 9, nullptr},
        {"non-Refreshable,name, none, gantt, basicgantt, 12, a, b", "name", "none", "gantt", "basicgantt", 12,
         nullptr},
        {"Refreshable,name, none, gantt, basicgantt, 12", "none", "none", "gantt", "basicgantt", 14, nullptr},
        {"NonRefreshable,name, none, gantt, basicgantt, 12, a, b", "before", "before", "before", "before", 0,
         existingchart::nonRefreshableMessage},
        {"Non Refreshable,name, none, gantt, basicgantt, 12, a, b", "before", "before", "before", "before", 0,
         existingchart::nonRefreshableMessage},
    };
    for (const Case& c : cases) {
        Refresh r;
        r.p.wizard.starttextfield = r.p.wizard.finishtextfield = "before";
        r.p.wizard.majortypestring = r.p.wizard.minortypestring = "before";
        // 14 differs from the 12 and 9 in the tags, so a chart version of 14 can only have come
        // from here.
        r.p.builder.msprojectversion = 14;
        r.p.startup.projectinterfacetype = "refresh";
        r.p.startup.MSProjectFilename = refreshtest::examplePlan();
        r.chart->setscheduletag(c.tag);
        existingchart::gettag(r.p);
        EXPECT_EQ(r.p.wizard.starttextfield, c.start) << c.tag;
        EXPECT_EQ(r.p.wizard.finishtextfield, c.finish) << c.tag;
        EXPECT_EQ(r.p.wizard.majortypestring, c.major) << c.tag;
        EXPECT_EQ(r.p.wizard.minortypestring, c.minor) << c.tag;
        EXPECT_EQ(r.p.builder.chartversion, c.version) << c.tag;
        EXPECT_EQ(r.desktop.messages.size(), c.message ? 1u : 0u) << c.tag;
        // The plan is expected to be open even after a refused tag.
        EXPECT_TRUE(r.p.builder.objproject) << c.tag;
    }
}

// No schedule tag is set here, so the types must come from the block's TagInfo: major 3 with minor
// 2 reads back as summary and compactgantt.
TEST(RefreshTag, AnOlderChartKeepsItsTagInItsFirstFreeTextBlock)
{
    Refresh r;
    r.p.startup.projectinterfacetype = "refresh";
    r.p.startup.MSProjectFilename = refreshtest::examplePlan();
    auto& doc = r.document();
    doc.freeTextBlocks.resize(1);
    doc.freeTextBlocks[0].set("TagInfo", common::Variant("Refreshable,name,none,3,2,9"));
    existingchart::gettag(r.p);
    EXPECT_EQ(r.p.wizard.majortypestring, "summary");
    EXPECT_EQ(r.p.wizard.minortypestring, "compactgantt");
}

struct Dialog : ::testing::Test {
    // Declared first because chartPath is built from it; members are destroyed in reverse, so the
    // folder is removed after the harness is gone.
    refreshtest::TempFolder folder;
    Refresh r;
    std::string chartPath = folder.file("chart.dya");

    void SetUp() override
    {
        refreshtest::buildExampleChart(chartPath, folder.file("withtext.dya"));
        r.settings.set("RefreshdraylineFileName", chartPath);
        r.settings.set("RefreshMSProjectFileName", refreshtest::fixture("office-move-changed.xml"));
        r.p.startup.projectinterfacetype = "refresh";
    }
    // The chart the refresh bound by its path.
    platform::drayline::ChartEngine& bound()
    {
        // The cast is to a reference, so a chart of another class throws std::bad_cast instead of
        // giving a null pointer.
        return dynamic_cast<platform::drayline::ChartEngine&>(*r.p.builder.objdrayline);
    }
    // RefreshMain returns with the dialog open and waiting, so a test can set its controls before
    // pressing a button. Settings or chart edits that the dialog should pick up must be made
    // before this call.
    existingchart::Refreshscreen& start()
    {
        existingchart::RefreshMain(r.p);
        return existingchart::refreshscreen(r.p);
    }
    // Gives the reason the program ended with, or nullopt when the click returned normally.
    std::optional<common::EndReason> press(platform::forms::Control& button)
    {
        try {
            UserInput::click(button);
        } catch (const common::ProgramEnd& end) {
            return end.reason;
        }
        return std::nullopt;
    }
};

// SetUp stores just the two file names, so the boxes show their built-in defaults. The minor type
// comes from the tag that the build left in the chart.
TEST_F(Dialog, TheFirstRunShowsTheDefaults)
{
    auto& d = start();
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.Combo1.text(), "UniqueID");
    EXPECT_EQ(d.refreshflagfield.text(), "Flag 17");
    for (auto* box : {&d.RefreshAllColumns, &d.RefreshPC, &d.RefreshSymbolText, &d.IgnoreTimes,
                      &d.HighlightObsoleteMilestones})
        EXPECT_EQ(box->value(), 1) << box->name();
    for (auto* box : {&d.AppendTasks, &d.ResetDates, &d.highlightchangeddates, &d.MakeReport})
        EXPECT_EQ(box->value(), 0) << box->name();
    EXPECT_FALSE(d.ConstraintDateFieldDateField.enabled());
    EXPECT_FALSE(d.ConstraintType.enabled());
    EXPECT_EQ(r.p.wizard.minortypestring, "basicgantt");
}

TEST_F(Dialog, ATextKeyDisablesRefreshAllColumnsAndTheConstraintListsFollowTheirField)
{
    auto& d = start();
    UserInput::choose(d.Combo1, 5);
    EXPECT_EQ(d.Combo1.text(), "Text5");
    EXPECT_FALSE(d.RefreshAllColumns.enabled());
    // Disabling the box does not clear it: its value stays 1.
    EXPECT_EQ(d.RefreshAllColumns.value(), 1);
    UserInput::choose(d.ConstraintField, 3);
    EXPECT_TRUE(d.ConstraintDateFieldDateField.enabled());
    EXPECT_TRUE(d.ConstraintType.enabled());
    // Entry 0 stands for no constraint field, which disables the type list again.
    UserInput::choose(d.ConstraintField, 0);
    EXPECT_FALSE(d.ConstraintType.enabled());
}

TEST_F(Dialog, RefreshWritesTheSettingsAndRunsTheRefresh)
{
    auto& d = start();
    UserInput::click(d.MakeReport);
    // The click alone stores the setting, before OK is pressed. Numbers are stored with a leading
    // space, so a comparison with "1" would fail.
    EXPECT_EQ(r.settings.get("MakeReport"), " 1");
    UserInput::choose(d.ConstraintField, 2);
    UserInput::choose(d.ConstraintDateFieldDateField, 12); // "Baseline 1 Finish"
    r.desktop.documents = folder.path.string();
    // The report was switched on above, so its path must point into the test's folder before OK
    // starts the run.
    r.p.existing.reportfilepath = folder.file("drayrefreshfile.txt");
    EXPECT_EQ(press(d.OKButton), common::EndReason::done);
    // The date field's name is stored in lower case without its spaces, while the constraint field
    // below keeps its space.
    EXPECT_EQ(r.p.existing.constraintdatefield, "baseline1finish");
    EXPECT_EQ(r.p.existing.constraintfield, "date 2");
    EXPECT_EQ(r.settings.get("refreshwith"), "uniqueid");
    EXPECT_EQ(r.settings.get("refreshPC"), " 1");
    EXPECT_EQ(r.settings.get("refreshhighlight"), " 1");
    // The changed plan moves one finish symbol, which is the single change counted.
    EXPECT_EQ(r.p.existing.datechanges, 1);
    EXPECT_TRUE(bound().session().keepOpen);
}

TEST_F(Dialog, ATextKeyStoredEarlierIsShownAndTheBuildsTagFieldStandsInWhenNoneWasStored)
{
    r.settings.set("projectrefreshvariable", "Text3");
    EXPECT_EQ(start().Combo1.text(), "Text3");
    // A second harness is needed because the first has already opened its dialog. With both keys
    // stored, refreshwith wins: text5 is shown, not Text3.
    Refresh again;
    again.settings.set("RefreshdraylineFileName", chartPath);
    again.settings.set("RefreshMSProjectFileName", refreshtest::fixture("office-move-changed.xml"));
    again.settings.set("projectrefreshvariable", "Text3");
    again.settings.set("refreshwith", "text5");
    again.settings.set("appendnewtasks", " 1");
    again.p.startup.projectinterfacetype = "refresh";
    existingchart::RefreshMain(again.p);
    auto& d = existingchart::refreshscreen(again.p);
    EXPECT_EQ(d.Combo1.text(), "text5");
    EXPECT_FALSE(d.RefreshAllColumns.enabled());
    // The stored " 1" for appendnewtasks is not brought back; the box opens unticked.
    EXPECT_EQ(d.AppendTasks.value(), 0);
}

TEST_F(Dialog, AScatterChartRefreshesNeitherPercentNorSymbolTexts)
{
    auto doc = platform::drayline::loadDocument(chartPath);
    // The blank fields after the version matter: a tag that ends at its version loses its start
    // field, as the tag cases above show.
    doc.scheduleTag = "Refreshable,name, none, summary, scatterchart, 14, , , , , ";
    platform::drayline::saveDocument(doc, chartPath, false);
    auto& d = start();
    EXPECT_FALSE(d.RefreshPC.enabled());
    EXPECT_FALSE(d.RefreshSymbolText.enabled());
    // The options themselves are cleared along with the disabled boxes, so the refresh sees 0 for
    // both.
    EXPECT_EQ(r.p.existing.refreshpc, 0);
    EXPECT_EQ(r.p.existing.refreshsymboltext, 0);
}

TEST_F(Dialog, CancelLeavesTheChartAndKeepsNothing)
{
    auto& d = start();
    EXPECT_EQ(press(d.CancelButton), common::EndReason::cancelled);
    EXPECT_FALSE(bound().session().keepOpen);
    // The key is written when OK is pressed, so after Cancel the setting is still absent.
    EXPECT_FALSE(r.settings.get("refreshwith"));
}

TEST_F(Dialog, AChartOrPlanThatCannotBeOpenedIsNamed)
{
    struct Case {
        std::string chart, plan, named;
    };
    // One path is missing in each case and the other is good, so the message must name the one
    // that failed.
    const Case cases[] = {
        {folder.file("missing.dya"), refreshtest::examplePlan(), folder.file("missing.dya")},
        {chartPath, folder.file("missing.xml"), folder.file("missing.xml")}};
    for (const Case& c : cases) {
        Refresh fresh;
        fresh.settings.set("RefreshdraylineFileName", c.chart);
        fresh.settings.set("RefreshMSProjectFileName", c.plan);
        fresh.p.startup.projectinterfacetype = "refresh";
        EXPECT_THROW(existingchart::RefreshMain(fresh.p), common::ProgramEnd);
        // Stops the test here if the count is wrong, since the next check indexes the first
        // message.
        ASSERT_EQ(fresh.desktop.messages.size(), 1u);
        EXPECT_NE(fresh.desktop.messages[0].text.find(c.named), std::string::npos)
            << fresh.desktop.messages[0].text;
    }
}

TEST_F(Dialog, APickedPlanThatIsCancelledEndsTheRefresh)
{
    // With this interface type the plan is asked for in a file dialog, although SetUp stored a
    // plan name. The nullopt answer queued below is the user cancelling that dialog.
    r.p.startup.projectinterfacetype = "psrefresh";
    r.desktop.fileDialogAnswers.push_back(std::nullopt);
    EXPECT_THROW(existingchart::RefreshMain(r.p), common::ProgramEnd);
    ASSERT_FALSE(r.desktop.messages.empty());
    EXPECT_EQ(r.desktop.messages.back().text, existingchart::noPlanChosenMessage);
}

} // namespace
