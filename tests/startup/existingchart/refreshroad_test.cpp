// The refresh of a built chart against its changed plan: moved symbols, cells, percent complete,
// tasks gone and tasks appended, the report, and a second refresh that finds nothing to do.
#include "refreshharness.h"

#include "existingchart/refreshreport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using refreshtest::Refresh;
using refreshtest::TempFolder;
namespace fs = std::filesystem;

// The lines of the chart as the file keeps them.
nlohmann::json linesOf(Refresh& r)
{
    return platform::drayline::toJson(r.document())["document"]["lines"];
}

struct RefreshRoad : ::testing::Test {
    TempFolder folder;
    std::string chartPath = folder.file("chart.dya");
    std::string changedPlan = refreshtest::fixture("office-move-changed.xml");

    void SetUp() override { refreshtest::buildExampleChart(chartPath, folder.file("withtext.dya")); }

    // Refreshes the chart file against the plan and saves the result over it.
    void refreshAndKeep(Refresh& r, const std::string& plan)
    {
        r.bind(chartPath, plan);
        r.run();
        ASSERT_EQ(r.ended, common::EndReason::done);
        platform::drayline::saveDocument(r.document(), chartPath, false);
    }
};

TEST_F(RefreshRoad, TheChartFollowsItsChangedPlan)
{
    Refresh r;
    r.p.existing.ignoretimes = 0;
    r.p.existing.appendnewtasks = 1;
    r.chart->setmiscproperty("HighlightMarkedSymbols", 1);
    refreshAndKeep(r, changedPlan);

    // Install network (line 8) finishes two days later, at 15:00: only that symbol moved.
    const auto* finish = r.tagged(8, "8,finish,");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(common::formatDate(finish->when, "mm/dd/yyyy hh:nn"), "03/19/2027 15:00");
    EXPECT_TRUE(finish->highlight);
    EXPECT_EQ(r.highlighted(), 1);
    EXPECT_EQ(r.p.existing.datechanges, 1);

    // Unpack and set up (line 12) is gone from the plan: its symbols show the unused type.
    const int unused = r.p.existing.unusedsymboltype;
    EXPECT_EQ(unused, 29);
    for (const auto& s : r.document().lines[11].symbols)
        EXPECT_EQ(s.toolbox, unused) << s.tag;
    EXPECT_EQ(r.document().toolboxSymbols.at(unused).shape, 59);

    // Cells, percent complete, the tagged Text column.
    EXPECT_EQ(r.cell(4, 4), "Agent: Berg");
    EXPECT_EQ(r.cell(8, 3), r.chart->getcelltext(8, 3).toText());
    EXPECT_EQ(r.chart->getpercentcomplete(7).toDouble(), 80);

    // Label boxes is appended on line 14 with its tags, at the build's level for its plan level.
    ASSERT_EQ(r.lines(), 14);
    EXPECT_EQ(r.celltag(14, 1), "14");
    EXPECT_EQ(r.cell(14, 1), "Label boxes");
    EXPECT_EQ(r.chart->getoutlinelevel(14).toLong(), 4);
    ASSERT_EQ(r.document().lines[13].symbols.size(), 2u);
    EXPECT_EQ(r.symbol(14, 1).tag, "14,start,name");
    EXPECT_EQ(r.symbol(14, 1).toolbox, 3);
    EXPECT_EQ(r.symbol(14, 1).text[0], "Label boxes");
    EXPECT_EQ(r.symbol(14, 2).tag, "14,finish,");
    EXPECT_EQ(r.symbol(14, 2).toolbox, 4);
    EXPECT_EQ(r.p.existing.tasksadded, 1);

    const std::string crlf = "\r\n";
    // With "Highlight Changed Dates" off as it opens, the end says the moved symbol is not drawn so.
    const std::string unhighlighted =
        "The moved symbol is drawn like the others: \"Highlight Changed Dates\" "
        "(highlightchangeddates=1) draws moved symbols on a yellow ground.";
    EXPECT_EQ(r.desktop.clipboardText(),
              crlf + " Old % Complete: 60 New % Complete: 80" + crlf + std::string(40, ' ') + crlf +
                  std::string(51, '-') + crlf + "Row:  8 Symbol:  3 finish Date Change" + crlf +
                  " Old Date: 03/17/2027 17:00 New Date: 03/19/2027 15:00" + crlf +
                  "Refresh Complete. Date Changes:  1 Added:  1" + crlf + unhighlighted);
    ASSERT_FALSE(r.desktop.messages.empty());
    EXPECT_EQ(r.desktop.messages.back().text,
              "Refresh Complete. Date Changes:  1 Added:  1\n" + unhighlighted);
    EXPECT_TRUE(r.engine().session().keepOpen);
}

TEST_F(RefreshRoad, ASecondRefreshFindsNothingToDoWithOrWithoutRefreshAllColumns)
{
    {
        Refresh first;
        first.p.existing.appendnewtasks = 1;
        refreshAndKeep(first, changedPlan);
    }
    for (int allcolumns : {1, 0}) {
        Refresh again;
        again.p.existing.appendnewtasks = 1;
        again.p.existing.refreshallcolumns = allcolumns;
        again.p.existing.refreshflagfield = "Flag 9";
        refreshAndKeep(again, changedPlan);
        EXPECT_EQ(again.p.existing.datechanges, 0) << allcolumns;
        EXPECT_EQ(again.p.existing.tasksadded, 0) << allcolumns;
        EXPECT_EQ(again.lines(), 14) << allcolumns;
        EXPECT_EQ(again.highlighted(), 0) << allcolumns;
    }
}

TEST_F(RefreshRoad, SymbolsOfATaskGoneGetTheirTypesBackWhenTheTaskIsFoundAgain)
{
    std::vector<int> before;
    {
        Refresh look;
        look.chart->loadfile(chartPath);
        for (const auto& s : look.document().lines[11].symbols)
            before.push_back(s.toolbox);
    }
    {
        Refresh changed;
        refreshAndKeep(changed, changedPlan);
    }
    Refresh original;
    refreshAndKeep(original, refreshtest::examplePlan());
    std::vector<int> after;
    for (const auto& s : original.document().lines[11].symbols)
        after.push_back(s.toolbox);
    EXPECT_EQ(after, before);
    // Install network moves back.
    EXPECT_EQ(original.p.existing.datechanges, 1);
}

TEST_F(RefreshRoad, EscAtTheFirstPollChangesNothingAndKeepsNothing)
{
    Refresh r;
    r.bind(chartPath, changedPlan);
    const auto before = linesOf(r);
    r.desktop.escapeAfterPolls = 1;
    r.run();
    EXPECT_EQ(r.ended, common::EndReason::failed);
    ASSERT_FALSE(r.desktop.messages.empty());
    EXPECT_EQ(r.desktop.messages.back().text, "drayline Refresh Cancelled");
    EXPECT_TRUE(linesOf(r) == before);
    EXPECT_FALSE(r.engine().session().keepOpen);
    EXPECT_EQ(r.desktop.clipboardText(), "");
}

TEST_F(RefreshRoad, TheReportFileHoldsOneQuotedRecordPerLine)
{
    Refresh r;
    r.p.existing.makereport = 1;
    r.desktop.documents = folder.path.string();
    r.p.existing.reportfilepath = existingchart::refreshreportpath(r.desktop.documents);
    refreshAndKeep(r, changedPlan);
    std::ifstream in(folder.file("drayrefreshfile.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string crlf = "\r\n";
    EXPECT_EQ(text.str().rfind("\"Beginning Refresh\"" + crlf +
                                   "\"Microsoft Project file name: " + changedPlan + "\"" + crlf,
                               0),
              0u)
        << text.str();
    EXPECT_NE(text.str().find("\"Refresh Complete. Date Changes:  1 Added:  0\"" + crlf), std::string::npos);
}

TEST_F(RefreshRoad, AReportFileThatCannotBeCreatedIsNamedAndNothingChanges)
{
    Refresh r;
    r.bind(chartPath, changedPlan);
    const auto before = linesOf(r);
    r.p.existing.makereport = 1;
    r.p.existing.reportfilepath = folder.file("no-such-folder/drayrefreshfile.txt");
    r.run();
    EXPECT_EQ(r.ended, common::EndReason::failed);
    ASSERT_FALSE(r.desktop.messages.empty());
    EXPECT_NE(r.desktop.messages.back().text.find(r.p.existing.reportfilepath), std::string::npos);
    EXPECT_TRUE(linesOf(r) == before);
    EXPECT_FALSE(r.engine().session().keepOpen);
}

// A coded symbols with slips chart of the coded tasks, kept as a chart file; the refresh then
// rebuilds each line's symbols from the plan.
struct SlipsRefresh : ::testing::Test {
    TempFolder folder;
    std::string chartPath = folder.file("slips.dya");
    std::string plan = std::string(PRW_TEST_DATA) + "/chartfamilies/coded-tasks.xml";

    void SetUp() override
    {
        buildtest::Harness h;
        h.settings.set("ProjectInterfaceType", "msprojectcustom");
        h.settings.set("invokedfrom", "msprojectcustom");
        h.settings.set("MSProjectFileName2", plan);
        h.settings.set("customprojecttemplate", buildtest::systemFolder() + "msp/codedsymbolswithslips.dya");
        h.settings.set("majortypestring", "codedsummary");
        h.p.wizard.majortypestring = "codedsummary";
        h.p.wizard.minortypestring = "codedsymbolswithslips";
        h.p.wizard.codedsymbolrowfield = "Text 1";
        h.p.wizard.codedsymbollevelfield = "number1";
        h.p.wizard.starttextfield = "Text2";
        try {
            startup::DRLMain(h.p);
        } catch (const common::ProgramEnd&) {
        }
        platform::drayline::saveDocument(h.document(), chartPath, false);
    }

    // The plan with one text replaced (the first after the anchor), written beside the chart.
    std::string changed(const std::string& from, const std::string& to, const std::string& anchor = "<Tasks>")
    {
        std::ifstream in(plan);
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        const size_t at = xml.find(from, xml.find(anchor));
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) xml.replace(at, from.size(), to);
        const std::string path = folder.file("changed.xml");
        std::ofstream(path) << xml;
        return path;
    }

    void refresh(Refresh& r, const std::string& planPath)
    {
        r.bind(chartPath, planPath);
        r.p.wizard.majortypestring = "codedsummary";
        r.p.wizard.minortypestring = "codedsymbolswithslips";
        r.p.wizard.starttextfield = "Text2";
        r.p.existing.ignoretimes = 0;
        r.run();
        ASSERT_EQ(r.ended, common::EndReason::done);
    }
};

// Alpha one finishes on 3/10 against its baseline of 3/7; moved to 3/12 its late finish symbol
// moves, and the report counts and names it. Its baseline did not move.
TEST_F(SlipsRefresh, AFinishThatMovedIsCountedAndReported)
{
    Refresh r;
    refresh(r, changed("<Finish>2025-03-10T17:00:00</Finish>", "<Finish>2025-03-12T17:00:00</Finish>"));
    EXPECT_EQ(r.p.existing.datechanges, 1) << r.desktop.clipboardText();
    const auto* finish = r.tagged(1, "1,finish,text2");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(common::formatDate(finish->when, "mm/dd/yyyy"), "03/12/2025");
    EXPECT_TRUE(finish->highlight);
    EXPECT_EQ(r.highlighted(), 1);
    const std::string report = r.desktop.clipboardText();
    EXPECT_NE(report.find(" finish Date Change\r\n Old Date: 03/10/2025 12:00 New Date: 03/12/2025 12:00"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Refresh Complete. Date Changes:  1 Added:  0"), std::string::npos) << report;
}

// Alpha two finished on its baseline (one baseline symbol); finishing two days later it shows the
// baseline joined to a late finish: one date change, the finish's.
TEST_F(SlipsRefresh, AFinishThatLeavesItsBaselineIsOneChange)
{
    Refresh r;
    refresh(r, changed("<Finish>2025-03-14T17:00:00</Finish>", "<Finish>2025-03-18T17:00:00</Finish>",
                       "<Name>Alpha two</Name>"));
    EXPECT_EQ(r.p.existing.datechanges, 1) << r.desktop.clipboardText();
    const auto* finish = r.tagged(1, "3,finish,text2");
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->highlight);
    EXPECT_NE(r.desktop.clipboardText().find(" finish Date Change\r\n Old Date: 03/14/2025 12:00 New Date: "
                                             "03/18/2025 12:00"),
              std::string::npos)
        << r.desktop.clipboardText();
}

TEST_F(SlipsRefresh, TheUnchangedPlanMovesNothing)
{
    Refresh r;
    refresh(r, plan);
    EXPECT_EQ(r.p.existing.datechanges, 0) << r.desktop.clipboardText();
    EXPECT_EQ(r.highlighted(), 0);
}

// Real plans saved by Microsoft Project, built as basic Gantts and refreshed against themselves:
// nothing may move, be marked or be appended, whether lines are keyed by unique ID or by WBS.
TEST(RefreshRealPlans, AnUnchangedPlanChangesNothing)
{
    const fs::path plans = PRW_SHARED_PLANS;
    if (!fs::is_directory(plans)) GTEST_SKIP() << "no shared plans at " << plans;
    for (const auto& entry : fs::directory_iterator(plans)) {
        if (entry.path().extension() != ".xml") continue;
        for (const char* key : {"uniqueid", "WBS"}) {
            TempFolder folder;
            const std::string chartPath = folder.file("chart.dya");
            refreshtest::buildExampleChart(chartPath, folder.file("withtext.dya"), entry.path().string(),
                                           key);
            Refresh r;
            r.p.builder.refreshwith = key;
            r.p.existing.appendnewtasks = 1;
            r.p.existing.ignoretimes = 0;
            r.bind(chartPath, entry.path().string());
            const long lines = r.lines();
            r.run();
            const std::string where = entry.path().filename().string() + " by " + key;
            EXPECT_EQ(r.ended, common::EndReason::done) << where;
            EXPECT_EQ(r.p.existing.datechanges, 0) << where << r.desktop.clipboardText();
            EXPECT_EQ(r.p.existing.tasksadded, 0) << where;
            EXPECT_EQ(r.lines(), lines) << where;
            long marked = 0;
            for (const auto& line : r.document().lines)
                for (const auto& s : line.symbols)
                    marked += s.toolbox == r.p.existing.unusedsymboltype ? 1 : 0;
            EXPECT_EQ(marked, 0) << where;
        }
    }
}

} // namespace
