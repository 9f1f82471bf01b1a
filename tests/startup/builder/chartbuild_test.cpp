// A build from the plan to the kept chart: start, the basic Gantt arm, the task loop, the common
// end and the end of the program.
#include "armsbuild.h"
#include "buildharness.h"

#include "builder/charttemplate.h"
#include "builder/dispatch.h"
#include "builder/taskloop.h"
#include "common/text.h"
#include "platform/drayline/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

using buildtest::Harness;
using Names = std::vector<std::string>;

// Readies a harness for a build but does not start it, so a test can still change a wizard field,
// the plan or the Esc count before calling build(). The type key is passed on exactly as given,
// which lets a test hand in one with spaces or capitals. Twenty lines a page holds the plan's
// seven tasks on one page.
void gantt(Harness& h, const std::string& type = "basicgantt")
{
    h.openplan("driver-tasks.xml");
    h.p.wizard.majortypestring = "gantt";
    h.p.wizard.minortypestring = type;
    h.p.wizard.columnleft1 = "name";
    h.p.builder.linesperpage = 20;
}

// Looks through all the status texts put out so far, not just the last one, and needs the whole
// text to match, including the double spaces in "Task:  7 of:  7". Where only the beginning
// matters, the tests use rfind(prefix, 0) instead.
bool shown(const Harness& h, const std::string& text)
{
    return std::find(h.desktop.statusTexts.begin(), h.desktop.statusTexts.end(), text) !=
           h.desktop.statusTexts.end();
}

TEST(ChartBuild, PutsOutOneLinePerSelectedTaskAndEndsWithTheChartKept)
{
    Harness h;
    gantt(h);
    // A true result does not show that a chart was made: build() also answers true after a failure
    // it has reported. The checks on keepOpen and on the empty message list below are what tell
    // the two apart.
    ASSERT_TRUE(h.build());

    EXPECT_EQ(h.names(),
              (Names{"Design", "Draft plans", "Review", "Site work", "Foundations", "Footings", "Handover"}));
    // Each line is tagged with its task's unique id, in every cell.
    const char* uids[] = {"11", "12", "13", "15", "16", "17", "18"};
    // Chart lines count from 1 and the array from 0, hence line - 1. The ids jump from 13 to 15,
    // so a tag taken from the line number instead of the task would be noticed. Columns 1, 7 and
    // 20 stand for the row.
    for (long line = 1; line <= 7; ++line)
        for (int column : {1, 7, 20})
            EXPECT_EQ(h.celltag(line, column), uids[line - 1]) << line;
    // Plan levels raised by one, as level 0 is the project summary's.
    EXPECT_EQ(h.document().lines[0].outline, 2);
    EXPECT_EQ(h.document().lines[5].outline, 4);

    // Eleven fields: six filled and five empty, which still leave their separators at the end. The
    // version comes from the builder's state, so the expected tag follows whatever the opened plan
    // set there.
    EXPECT_EQ(h.document().scheduleTag, "Refreshable,name, none, gantt, basicgantt, " +
                                            std::to_string(h.p.builder.msprojectversion) + ", , , , , ");
    EXPECT_EQ(h.desktop.statusTexts.back(), "Import Complete");
    EXPECT_TRUE(shown(h, "Task:  7 of:  7"));
    EXPECT_TRUE(h.engine().session().keepOpen);
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
    EXPECT_EQ(h.p.startup.statustext, "finish");
}

TEST(ChartBuild, TheTaskFilterOutlineLimitAndCriticalChartChooseTheLines)
{
    // The limit is held against the plan's own level, not the raised chart level: limit 1 still
    // keeps Design, whose line stands at chart level 2. A filter name that is not known ("abc")
    // lets all tasks through, while a text field ("Text7") selects none here. The conditions add
    // up: Flag5 gives Review and Footings, the critical chart drops Review, and limit 2 drops
    // Footings at level 3, so the last case has no lines.
    struct Case {
        std::string filter;
        int outline;
        std::string type;
        Names names;
    } cases[] = {
        {"Flag1", 20, "basicgantt", {"Design", "Review", "Handover"}},
        {"flag 5", 20, "basicgantt", {"Review", "Footings"}},
        {"FLAG5", 20, "basicgantt", {"Review", "Footings"}},
        {"All Tasks",
         2,
         "basicgantt",
         {"Design", "Draft plans", "Review", "Site work", "Foundations", "Handover"}},
        {"abc", 1, "basicgantt", {"Design", "Site work", "Handover"}},
        {"Text7", 20, "basicgantt", {}},
        {"All Tasks", 20, "criticaltasks", {"Design", "Draft plans", "Site work", "Foundations", "Footings"}},
        {"Flag5", 2, "criticaltasks", {}},
    };
    for (const auto& c : cases) {
        // A new harness for each case, as a build leaves its lines, wizard fields and program
        // state behind.
        Harness h;
        gantt(h, c.type);
        h.p.wizard.taskfilterfield = c.filter;
        h.p.wizard.maxoutlinelevel = c.outline;
        ASSERT_TRUE(h.build());
        EXPECT_EQ(h.names(), c.names) << c.filter << " " << c.outline << " " << c.type;
    }
}

TEST(ChartBuild, AnOutlineLimitOutsideOneToTwentyBecomesTwenty)
{
    for (int limit : {0, 25, -3}) {
        Harness h;
        gantt(h);
        h.p.wizard.maxoutlinelevel = limit;
        ASSERT_TRUE(h.build());
        // The correction is written back to the wizard field itself, so code that reads the limit
        // later sees 20 too. The plan's deepest level is 3, so all seven tasks pass.
        EXPECT_EQ(h.p.wizard.maxoutlinelevel, 20);
        EXPECT_EQ(h.lines(), 7);
    }
}

TEST(ChartBuild, EscAfterTheThirdTaskKeepsThreeLinesWithoutLinksAndStillKeepsTheChart)
{
    Harness h;
    gantt(h);
    // Two polls per task: the loop's and the line's; the fourth task's first poll sees Esc.
    h.desktop.escapeAfterPolls = 7;
    ASSERT_TRUE(h.build());
    EXPECT_EQ(h.names(), (Names{"Design", "Draft plans", "Review"}));
    // Esc ends more than the task loop: the links are left out and the sorting pass does not run,
    // yet the common end still completes and keeps the three lines.
    EXPECT_EQ(h.connectors(), 0);
    EXPECT_TRUE(h.p.builder.escapepressed);
    EXPECT_EQ(h.desktop.statusTexts.back(), "Import Complete");
    EXPECT_TRUE(h.engine().session().keepOpen);
    for (const auto& text : h.desktop.statusTexts)
        EXPECT_EQ(text.rfind("Sorting:", 0), std::string::npos) << text;
}

// The counterpart of the Esc case: it shows that this plan does have links to draw, without which
// a count of 0 connectors there would prove nothing.
TEST(ChartBuild, WithoutEscTheLinksAreDrawn)
{
    Harness h;
    gantt(h);
    ASSERT_TRUE(h.build());
    EXPECT_GE(h.connectors(), 1);
}

TEST(ChartBuild, TheTypeKeyIsTrimmedAndComparedCaseSensitively)
{
    // All three keys end with the full seven lines, including the two that match no arm. The line
    // count therefore cannot show which arm was taken, and hasdispatcharm is asked about the case
    // of the key separately.
    for (const char* key : {" basicgantt ", "BasicGantt", "nosuchtype"}) {
        Harness h;
        gantt(h, key);
        ASSERT_TRUE(h.build());
        EXPECT_EQ(h.lines(), 7) << key;
    }
    EXPECT_TRUE(builder::hasdispatcharm("basicgantt"));
    EXPECT_TRUE(builder::hasdispatcharm("ganttstepbystep"));
    EXPECT_FALSE(builder::hasdispatcharm("BasicGantt"));
}

TEST(ChartBuild, TheStepByStepGanttBuildsItsLines)
{
    for (const char* key : {"ganttstepbystep", "stepbystep"}) {
        Harness h;
        gantt(h, key);
        ASSERT_TRUE(h.build());
        EXPECT_EQ(h.lines(), 7) << key;
        EXPECT_TRUE(h.engine().session().keepOpen) << key;
    }
}

TEST(ChartBuild, AFailedBuildIsReportedOnceEndsTheProgramAndKeepsNothing)
{
    Harness h;
    gantt(h);
    // A plan that went away after it was opened: the build's first plan read fails.
    h.p.builder.objproject.reset();
    // The failure does not come out as a false result or an exception; it shows only in the
    // message and in keepOpen staying false.
    ASSERT_TRUE(h.build());
    ASSERT_EQ(h.desktop.messages.size(), 1u);
    EXPECT_NE(h.desktop.messages[0].text.find("Error #:  424"), std::string::npos)
        << h.desktop.messages[0].text;
    EXPECT_FALSE(h.engine().session().keepOpen);

    // A second call in the same process does not build again.
    h.openplan("driver-tasks.xml");
    // The plan is open again, so a missing plan can no longer be what stops the build. No lines
    // and still just one message show that the second call did nothing, rather than failing once
    // more.
    ASSERT_TRUE(h.build());
    EXPECT_EQ(h.desktop.messages.size(), 1u);
    EXPECT_EQ(h.lines(), 0);
    EXPECT_FALSE(h.engine().session().keepOpen);
}

TEST(ChartBuild, TheAliasesOfTheFinishVarianceChartAreRecordedAsIt)
{
    Harness h;
    gantt(h, "aheadbehindschedule");
    ASSERT_TRUE(h.build());
    // The wizard's key itself is replaced, and the schedule tag written by the build carries the
    // new key, so a later refresh reads finishvariance2 and not the alias.
    EXPECT_EQ(h.p.wizard.minortypestring, "finishvariance2");
    // The baseline finish chart is built and kept under the key it was recorded as.
    EXPECT_TRUE(h.desktop.messages.empty());
    EXPECT_TRUE(h.engine().session().keepOpen);
    EXPECT_NE(h.document().scheduleTag.find("finishvariance2"), std::string::npos);
}

// Twelve tasks on twelve lines a page: the road maps end on their one full page, no empty page
// after it.
TEST(ChartBuild, ARoadMapWhoseTasksFillTheLastPageEndsOnIt)
{
    for (const char* key : {"roadmap", "roadmapwithindicators"}) {
        SCOPED_TRACE(key);
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, key, false, {}, buildtest::fixture("twelve-tasks.xml")));
        // Confirms what the page count relies on: with twelve lines a page, twelve tasks fill page
        // 1 exactly. With any other page size the check for a single page would not test the
        // boundary.
        EXPECT_EQ(h.chart->getlinesperpage().toLong(), 12);
        EXPECT_EQ(h.lines(), 12);
        EXPECT_EQ(h.chart->getnumberofpages().toLong(), 1);
        EXPECT_EQ(common::trim(h.cell(12, 1)), "Step 12");
    }
}

TEST(ClearChartPages, DeletesEveryPageOfALongChartAndLeavesAOneLineChart)
{
    struct Case {
        long lines;
        long perPage;
        long linesAfter;
    } cases[] = {{30, 10, 0}, {5, 10, 0}, {1, 10, 1}, {0, 10, 0}};
    // Thirty lines at ten a page make three pages, so clearing only the first would leave 20. Five
    // lines are a page partly filled. A chart of one line is left as it is, and an empty chart
    // must pass through without trouble.
    for (const auto& c : cases) {
        Harness h;
        h.chart->setlinesperpage(common::Variant(c.perPage));
        // Writing a cell is enough to make its line exist, so this loop sets the length of the
        // chart; for 0 lines it does not run.
        for (long line = 1; line <= c.lines; ++line)
            h.chart->putcell(line, 1, common::Variant("x"));
        builder::clearchartpages(h.p, *h.chart);
        EXPECT_EQ(h.lines(), c.linesAfter) << c.lines;
    }
}

TEST(TaskSelection, TheFilterKnowsTheFlagsAndAllTasks)
{
    Harness h;
    h.openplan("driver-tasks.xml");
    // These two locals keep the tasks alive while the table below holds plain pointers to them.
    // Review has Flag1 and Flag5 set, Draft plans has neither of them.
    auto review = h.p.builder.objproject->tasks()->UniqueID(13);
    auto draft = h.p.builder.objproject->tasks()->UniqueID(12);
    struct Case {
        std::string filter;
        platform::Task* task;
        std::string result;
    } cases[] = {
        {"", draft.get(), "True"},          {"abc", draft.get(), "True"},
        {"All Tasks", draft.get(), "True"}, {"Flag1", draft.get(), "False"},
        {"Flag1", review.get(), "True"},    {"flag 5", review.get(), "True"},
        {"Flag 19", draft.get(), "False"},  {"Text5", review.get(), ""},
        {"Flag5", nullptr, "True"},
    };
    // The answer is compared as text because it is not always a yes or no: Text5 gives an empty
    // text, neither "True" nor "False". Without a task the answer is "True", even with a flag as
    // the filter.
    for (const auto& c : cases) {
        h.p.wizard.taskfilterfield = c.filter;
        EXPECT_EQ(builder::GetSelectFlag(h.p, c.task).toText(), c.result) << c.filter;
    }
}

TEST(TaskSelection, OutlineLevelsAreRaisedByOneAndClamped)
{
    Harness h;
    for (long line = 1; line <= 3; ++line)
        h.chart->putcell(line, 1, common::Variant("x"));
    struct Case {
        long line;
        int level;
        int set;
        int chartLevel;
    } cases[] = {{1, 0, 1, 1}, {2, 25, 20, 20}, {3, 4, 5, 5}, {9, 2, 2, 0}};
    for (const auto& c : cases) {
        long line = c.line;
        // The level is handed over in a variable of its own because the function writes the
        // corrected value back into it.
        int level = c.level;
        builder::setfixoutlinelevel(h.p, line, level);
        EXPECT_EQ(level, c.set) << c.line;
        if (c.chartLevel > 0) {
            EXPECT_EQ(h.chart->getoutlinelevel(c.line).toLong(), c.chartLevel) << c.line;
        }
    }
    EXPECT_EQ(h.lines(), 3);
}

} // namespace

namespace {

TEST(ChartTypeTemplate, TheTypeNameBecomesTheKeyAndAMissingTemplateIsReportedWithTheChartKept)
{
    Harness h;
    if (!std::filesystem::exists(buildtest::systemFolder() + "msp/ganttstepbystep.dya"))
        GTEST_SKIP() << "the chart templates are not built";
    std::string name = "Gantt Step By Step";
    builder::loadcharttypetemplate(h.p, name);
    EXPECT_EQ(name, "ganttstepbystep");
    EXPECT_TRUE(h.desktop.messages.empty());
    EXPECT_NE(h.engine().session().loadedPath.find("ganttstepbystep.dya"), std::string::npos);

    // A mark in the open chart: if the failed load below had replaced or emptied the chart, the
    // text would be gone.
    h.chart->putcell(1, 1, common::Variant("kept"));
    std::string missing = "No Such Type";
    builder::loadcharttypetemplate(h.p, missing);
    // The name is turned into its key even when no template of that key is found.
    EXPECT_EQ(missing, "nosuchtype");
    ASSERT_EQ(h.desktop.messages.size(), 1u);
    EXPECT_EQ(h.cell(1, 1), "kept");
}

TEST(ChartTypeTemplate, ABuildOnEveryTemplateKeepsNoneOfItsSampleLines)
{
    if (!std::filesystem::exists(buildtest::systemFolder() + "msp/basicgantt.dya"))
        GTEST_SKIP() << "the chart templates are not built";
    for (const auto& key : platform::drayline::templateTypeKeys()) {
        SCOPED_TRACE(key);
        Harness h;
        h.chart->loadfileastemplate(buildtest::systemFolder() + "msp/" + key + ".dya");
        // The sample names: texts of words without digits (not the dates, amounts and status
        // letters a build may well write too).
        std::set<std::string> samples;
        // Collected before the build, while the chart holds nothing but the template. Only texts
        // with a space and no digit count, so "Site survey" would be taken, but "Survey" or "Phase
        // 2" would not.
        auto sample = [&](const std::string& text) {
            if (text.find(' ') != std::string::npos && text.find_first_of("0123456789") == std::string::npos)
                samples.insert(text);
        };
        for (const auto& line : h.document().lines) {
            for (const auto& cell : line.cells)
                sample(cell.text);
            for (const auto& symbol : line.symbols)
                sample(symbol.text[0]);
        }
        // With no samples gathered, the comparisons after the build would pass without testing
        // anything.
        ASSERT_FALSE(samples.empty());
        armstest::buildloaded(h, key);
        // A type that does not draw yet keeps no chart; every other chart is the plan's alone.
        if (!h.engine().session().keepOpen) continue;
        for (const auto& line : h.document().lines) {
            for (const auto& cell : line.cells)
                EXPECT_EQ(samples.count(cell.text), 0u) << cell.text;
            for (const auto& symbol : line.symbols)
                EXPECT_EQ(samples.count(symbol.text[0]), 0u) << symbol.text[0];
        }
    }
}

} // namespace

namespace {

TEST(VariantLoops, SlippingAndUnstartedTasksTakeTheirOwnTasksWithoutLinksOrSorting)
{
    // The loops are called directly instead of through build(), so the test itself supplies what
    // they work on: the task selection, the left column and its tag.
    struct Case {
        void (*loop)(Program&);
        Names names;
    } cases[] = {
        {builder::PutOutSlippingTasks, {"Started, slipped", "Not started, slipped"}},
        {builder::PutOutUnstartedTasks, {"Not started, on time", "Not started, slipped"}},
    };
    for (const auto& c : cases) {
        Harness h;
        h.openplan("variant-tasks.xml");
        h.p.wizard.columnleft1 = "name";
        h.p.builder.objtasks = h.p.builder.objproject->application()->activeselection()->tasks();
        h.chart->setcolumnproperty(1, "ColumnTag", common::Variant("name"));
        c.loop(h.p);
        EXPECT_EQ(h.names(), c.names);
        EXPECT_EQ(h.p.wizard.bshowsummary, 1);
        EXPECT_EQ(h.connectors(), 0);
        // The first number counts the lines put out. The second is 0 because the loop is called on
        // its own here; a full build of seven tasks shows "7 of:  7".
        EXPECT_TRUE(shown(h, "Task:  2 of:  0"));
        for (const auto& text : h.desktop.statusTexts)
            EXPECT_EQ(text.rfind("Sorting:", 0), std::string::npos) << text;
    }
}

} // namespace

namespace {

TEST(SymbolSorting, TheStatusLineShowsAboutTwoHundredSortingSteps)
{
    // A plan of 1,000 tasks written for the test: the sorting pass steps by five lines.
    const std::filesystem::path plan =
        std::filesystem::temp_directory_path() / ("prw-sorting-" + std::to_string(::getpid()) + ".xml");
    {
        // The inner block closes the stream, so the whole plan is on disk before it is opened
        // below. The process id in the file name keeps test runs at the same time apart.
        std::ofstream out(plan);
        out << "<?xml version=\"1.0\"?><Project "
               "xmlns=\"http://schemas.microsoft.com/project\"><Name>s.xml</Name>"
               "<StartDate>2025-03-03T08:00:00</StartDate><FinishDate>2025-03-04T17:00:00</"
               "FinishDate><Tasks>";
        for (int task = 1; task <= 1000; ++task)
            out << "<Task><UID>" << task << "</UID><ID>" << task << "</ID><Name>T" << task
                << "</Name><OutlineLevel>1</OutlineLevel><Start>2025-03-03T08:00:00</Start>"
                   "<Finish>2025-03-04T17:00:00</Finish></Task>";
        out << "</Tasks></Project>";
    }
    Harness h;
    auto application = h.plans.create("MSProject.Application");
    ASSERT_TRUE(application->fileopen(plan.string(), true));
    h.p.builder.objproject = application->activeproject();
    builder::GetProjectInformation(h.p);
    h.p.wizard.minortypestring = "basicgantt";
    ASSERT_TRUE(h.build());
    std::filesystem::remove(plan);

    EXPECT_EQ(h.lines(), 1000);
    std::vector<std::string> sorting;
    for (const auto& text : h.desktop.statusTexts)
        if (text.rfind("Sorting:", 0) == 0) sorting.push_back(text);
    ASSERT_EQ(sorting.size(), 200u);
    EXPECT_EQ(sorting[0], "Sorting:  1");
    EXPECT_EQ(sorting[1], "Sorting:  6");
    EXPECT_EQ(sorting[2], "Sorting:  11");
}

} // namespace
