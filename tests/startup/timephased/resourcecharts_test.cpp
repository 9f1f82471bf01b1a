// The resource charts: the shared steps (date headings, value-set alignment, work texts) and each
// chart type built through the driver on the example, on small fixtures and on real plans, its
// lines compared with the plan read on its own.
#include "../chartfamilies/familyroad.h"
#include "resourceharness.h"

#include "common/text.h"
#include "platform/drayline/render/pagelayout.h"
#include "timephased/resourcechartsteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using common::Variant;
using resourcetest::Harness;
using Names = std::vector<std::string>;

bool isDate(const Variant& value)
{
    return value.isDate();
}

// ---- the shared steps ----

// A harness whose plan spans `days` calendar days.
void setspan(Harness& h, long days)
{
    const auto start = common::makeDate(2027, 3, 1);
    h.p.builder.projectstartdate = common::formatDate(start, "mm/dd/yyyy");
    h.p.builder.projectfinishdate = common::formatDate(common::addDays(start, days), "mm/dd/yyyy");
}

TEST(ResourceChartSteps, DateHeadingsFollowThePlansSpan)
{
    struct Case {
        long span;
        const char* unit1;
        int count1;
        const char* unit2;
        int count2;
    };
    const Case cases[] = {
        {-4, "Daily", 1, "Hourly", 1},       {0, "Monthly", 1, "Weekly", 1},
        {2, "Daily", 1, "Hourly", 1},        {3, "Weekly", 1, "Daily", 1},
        {14, "Weekly", 1, "Daily", 1},       {15, "Monthly", 1, "Daily", 1},
        {31, "Monthly", 1, "Daily", 1},      {32, "Monthly", 1, "Weekly", 1},
        {200, "Monthly", 1, "Weekly", 1},    {201, "Yearly", 3, "quarterly", 4},
        {1900, "Yearly", 3, "quarterly", 4}, {1901, "Yearly", 3, "Custom", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        Harness h;
        setspan(h, c.span);
        h.document().headings[2].unit = "Daily"; // heading 3 was on: it is switched off
        long linecount = 0;
        timephased::setdateheadings(h.p, linecount);
        const auto& headings = h.document().headings;
        EXPECT_EQ(headings[0].unit, c.unit1);
        EXPECT_EQ(headings[0].count, c.count1);
        EXPECT_EQ(headings[1].unit, c.unit2);
        EXPECT_EQ(headings[1].count, c.count2);
        EXPECT_EQ(headings[2].unit, "None");
        EXPECT_EQ(headings[3].unit, "None");
    }
}

TEST(ResourceChartSteps, AShortChartFillsItsPageOnlyFromThreeLines)
{
    struct Case {
        long linecount;
        long chartlines;
        long expectedLinesPerPage;
        long expectedLinecount;
    };
    // The chart's template has 12 lines per page, as the builder's own setting.
    const Case cases[] = {{2, 9, 12, 2}, {5, 9, 9, 9}, {5, 15, 12, 15}, {3, 1, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linecount * 100 + c.chartlines);
        Harness h;
        setspan(h, 30);
        h.p.builder.linesperpage = 12;
        h.chart->setlinesperpage(12);
        for (long line = 1; line <= c.chartlines; ++line)
            h.chart->putcell(line, 1, Variant("x"));
        long linecount = c.linecount;
        timephased::setdateheadings(h.p, linecount);
        EXPECT_EQ(h.chart->getlinesperpage().toDouble(), c.expectedLinesPerPage);
        EXPECT_EQ(linecount, c.expectedLinecount);
        EXPECT_EQ(h.p.builder.linesperpage, 12);
    }
}

TEST(ResourceChartSteps, PercentCompleteBarGraphKeepsItsHeadings)
{
    Harness h;
    setspan(h, 30);
    h.p.wizard.majortypestring = "performance";
    h.p.wizard.minortypestring = "percentcompletebargraph";
    h.document().headings[0].unit = "Yearly";
    long linecount = 5;
    timephased::setdateheadings(h.p, linecount);
    EXPECT_EQ(h.document().headings[0].unit, "Yearly");
    EXPECT_EQ(linecount, 5);
}

TEST(ResourceChartSteps, ValueSetAlignmentFollowsThePlansSpan)
{
    // A plan shorter than a month is aligned by days, as its few values are.
    const std::pair<long, const char*> cases[] = {{0, "Daily"},     {29, "Daily"},     {30, "Daily"},
                                                  {65, "Daily"},    {66, "Weekly"},    {364, "Weekly"},
                                                  {365, "Monthly"}, {1249, "Monthly"}, {1250, "Yearly"}};
    for (const auto& [span, units] : cases) {
        SCOPED_TRACE(span);
        Harness h;
        setspan(h, span);
        timephased::setresourcevaluesetalignment(h.p);
        EXPECT_EQ(h.p.startup.graphunits, units);
        EXPECT_EQ(h.document().valueSetAlignment, common::lcase(units));
    }
}

TEST(ResourceChartSteps, WorkTextInThePlansWorkUnit)
{
    struct Case {
        const char* units;
        double minutes;
        std::int16_t mode;
        const char* separator;
        long hoursperday;
        const char* text;
    };
    const Case cases[] = {
        {"5", 2400, 1, ".", 8, "40 h"},    {"5", 2400, 2, ".", 8, "40"},     {"5", 90, 1, ".", 8, "1.5 h"},
        {"5", 90, 1, ",", 8, "1,5 h"},     {"5", 90, 2, ".", 8, "1.5"},      {"5", 100, 1, ".", 8, "1.67 h"},
        {"5", 100, 2, ".", 8, "1.67"},     {"7", 2400, 1, ".", 8, "5 d"},    {"7", 2400, 2, ".", 8, "5"},
        {"7", 2400, 1, ".", 0, "5 d"},     {"7", 1000, 1, ",", 8, "2,08 d"}, {"3", 90, 1, ".", 8, "90 m"},
        {"3", 90, 2, ".", 8, "90 m"},      {"9", 4800, 1, ".", 8, "2 w"},    {"9", 4800, 2, ".", 8, "2"},
        {"11", 1000, 1, ".", 8, "2.08 d"}, // work reads to two decimals in every unit
        {"5", -120, 1, ".", 8, "-2 h"},    {"5", 0, 1, ".", 8, "0 h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + common::numberText(c.minutes) + " " + c.separator);
        Harness h;
        h.plans.setSeparators(",", c.separator);
        auto application = h.plans.create("MSProject.Application");
        application->fileopen(resourcetest::fixture("resources.xml"), true);
        h.p.builder.objproject = application->activeproject();
        h.p.builder.defaultworkunits = c.units;
        h.p.builder.hoursperday = c.hoursperday;
        EXPECT_EQ(timephased::getworkstring(h.p, Variant(c.minutes), c.mode), c.text);
        EXPECT_EQ(h.p.builder.hoursperday, c.hoursperday < 1 ? 8 : c.hoursperday);
        EXPECT_TRUE(h.desktop.messages.empty());
    }
}

// ---- the charts, against the plan read on its own ----

struct Expected {
    std::string column1;
    int level = 0; // 0: not checked
    std::optional<common::DateTime> start, finish;
    std::string column7;
};

std::optional<common::DateTime> dateOf(const Variant& value)
{
    if (isDate(value)) return value.date();
    return std::nullopt;
}

// Who does what when: per resource its line, then its assignments or "No Assignments".
std::vector<Expected> whodoeswhatwhen(platform::Project& plan)
{
    std::vector<Expected> out;
    for (auto resource : plan.resources()) {
        if (!resource) continue;
        const std::string name = resource->get("Name").toText();
        out.push_back({" " + name, 1, {}, {}, {}});
        auto assignments = resource->assignments();
        if (assignments->count() == 0) out.push_back({" No Assignments", 2, {}, {}, {}});
        for (auto assignment : assignments) {
            auto task = plan.tasks()->Item(assignment->get("taskid").toLong());
            out.push_back({task->get("Name").toText(), 2, dateOf(assignment->get("start")),
                           dateOf(assignment->get("finish")), " " + name});
        }
    }
    return out;
}

void expectLines(Harness& h, const std::vector<Expected>& expected)
{
    ASSERT_EQ(h.lines(), static_cast<long>(expected.size()));
    for (long line = 1; line <= h.lines(); ++line) {
        const Expected& e = expected[static_cast<size_t>(line - 1)];
        SCOPED_TRACE(line);
        EXPECT_EQ(h.cell(line, 1), e.column1);
        if (e.level) {
            EXPECT_EQ(h.level(line), e.level);
        }
        if (!e.column7.empty()) {
            EXPECT_EQ(h.cell(line, 7), e.column7);
        }
        auto symbols = h.linesymbols(line);
        const size_t bars = (e.start ? 1u : 0u) + (e.finish ? 1u : 0u);
        ASSERT_EQ(symbols.size(), bars);
        if (e.start) {
            EXPECT_EQ(symbols[0].first, common::startOfDay(*e.start));
        }
        if (e.finish) {
            EXPECT_EQ(symbols.back().first, common::startOfDay(*e.finish));
        }
    }
}

TEST(TasksByResource, TheExampleShowsEachResourceWithItsAssignments)
{
    Harness h;
    // An assignment line of an earlier chart does not steer the cells.
    h.p.fields.assignmentmode = true;
    h.p.fields.currentresourceid = 4;
    ASSERT_TRUE(h.build("tasksbyresource", resourcetest::exampleplan()));
    EXPECT_TRUE(h.messages().empty());
    expectLines(h, whodoeswhatwhen(*h.plan));
    EXPECT_EQ(h.lines(), 11); // 3 resources, 8 assignments
    EXPECT_EQ(h.cell(1, 12), "168 h");
    EXPECT_EQ(h.cell(2, 2), "1.1.1"); // the task's own columns on the assignment line
    EXPECT_EQ(h.chart->gettitle3().toText(), "Who does what when");
    EXPECT_TRUE(h.engine().session().keepOpen);
    EXPECT_EQ(h.document().lines[0].elements[0].gridStyle, 0);
    EXPECT_EQ(h.document().lines[1].elements[2].gridStyle, 1);
}

TEST(TasksByResource, DetailedAddsTheIdAndResourceColumnsAndNoOutlineLevel)
{
    Harness h;
    ASSERT_TRUE(h.build("tasksbyresourcedetailed", resourcetest::exampleplan()));
    EXPECT_EQ(h.chart->getcolumnproperty(6, "ColumnHeadingLine1").toText(), "ID");
    EXPECT_EQ(h.chart->getcolumnproperty(7, "ColumnHeadingLine1").toText(), "Resource");
    EXPECT_EQ(h.chart->getcolumnproperty(7, "ColumnHeadingLine2").toText(), "Names");
    EXPECT_EQ(h.cell(2, 6), "3");
    EXPECT_EQ(h.cell(2, 7), " Facilities team");
    EXPECT_EQ(h.level(1), 1);
    EXPECT_EQ(h.level(2), 1); // the assignment line keeps the level it was given, none
}

TEST(TasksByResource, UnstartedListsOnlyWhatHasNotStarted)
{
    Harness h;
    ASSERT_TRUE(h.build("unstartedtasksbyresource", resourcetest::fixture("resources.xml")));
    EXPECT_EQ(h.column(1), (Names{" Crew", "Build", " Crew", "Test", " Idle", " No Unstarted Assignments"}));
    EXPECT_EQ(h.cell(1, 11), "Overallocated"); // in place of its cost: a flag, never money
    EXPECT_EQ(h.cell(3, 11), "400");
    EXPECT_EQ(h.cell(2, 2), "2");
    EXPECT_EQ(h.cell(2, 11), " 400");
    EXPECT_EQ(h.cell(2, 12), "40 h");
    EXPECT_EQ(h.cell(2, 7), " Crew");
    EXPECT_EQ(h.chart->gettitle3().toText(), "Unstarted Tasks by Resource");
    // The chart's name once: the line above it says what the chart is about.
    EXPECT_EQ(h.document().titles[1], "Who does what when");
}

// The detailed chart's two more columns cost its time scale little: built the unattended way, it
// keeps its siblings' page, its scale most of their room, and its dates and names show whole.
TEST(TasksByResource, DetailedKeepsTheSiblingsPageAndTimeScale)
{
    std::vector<std::string> plans = {resourcetest::exampleplan()};
    if (resourcetest::haveSharedPlans())
        for (const char* name : {"workplan-01145024.xml", "legacy-sample.xml"})
            plans.push_back(resourcetest::sharedplan(name));
    namespace render = platform::drayline::render;
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan);
        buildtest::Harness sibling, detailed;
        ASSERT_TRUE(familyroad::build(sibling, "tasksbyresource", plan, "resource"));
        ASSERT_TRUE(familyroad::build(detailed, "tasksbyresourcedetailed", plan, "resource"));
        EXPECT_DOUBLE_EQ(detailed.document().pageWidth, sibling.document().pageWidth);
        EXPECT_DOUBLE_EQ(detailed.document().pageWidth, 11);
        const render::ChartLayout ours(detailed.document()), theirs(sibling.document());
        EXPECT_GT(ours.schedule().w, 0.7 * theirs.schedule().w);
        EXPECT_GT(ours.schedule().w, 2.0);
        // The dates and the work of page 1 show as the chart holds them: nothing shortened.
        std::set<std::string> shown;
        for (const auto& item : ours.page(1).items)
            if (const auto* run = std::get_if<render::TextRun>(&item.shape);
                run && item.role == render::Role::Cell)
                shown.insert(run->text);
        const auto [first, end] = platform::drayline::pageLines(detailed.document(), 1);
        for (long line = first; line < end; ++line)
            for (int column : {3, 4, 12}) {
                const std::string text = detailed.cell(line, column);
                if (common::trim(text).empty()) continue;
                EXPECT_EQ(shown.count(text), 1u) << line << " " << text;
            }
    }
}

TEST(TasksByResource, AMasterPlanIsLaidOutByFixedColumns)
{
    Harness h;
    ASSERT_TRUE(h.build("tasksbyresourcedetailed", resourcetest::fixture("master.xml")));
    // Resource line: its name in column 7; assignment lines: the task name in column 5, the ID in
    // 6, the dates in 3 and 2, the work in 12 and 4, the resource in 7.
    EXPECT_EQ(h.cell(1, 7), " Crew");
    EXPECT_EQ(h.cell(1, 11), "600");
    EXPECT_EQ(h.cell(2, 5), " Sub A");
    EXPECT_EQ(h.cell(2, 6), "1");
    EXPECT_EQ(h.cell(2, 7), "Crew");
    EXPECT_EQ(h.cell(2, 12), "20 h");
    EXPECT_EQ(h.cell(2, 4), "20 h");
    EXPECT_EQ(h.cell(2, 11), " 200");
    EXPECT_EQ(h.linesymbols(2).size(), 2u);
    EXPECT_EQ(h.lines(), 6); // Crew (2), Crew (1), Idle without a line of its own
    EXPECT_EQ(h.chart->gettitle3().toText(), "Who does what when");

    Harness unstarted;
    ASSERT_TRUE(unstarted.build("unstartedtasksbyresource", resourcetest::fixture("master.xml")));
    EXPECT_EQ(unstarted.column(1), (Names{" Crew", " Sub A", " Crew", " Sub B", " Idle"}));
    EXPECT_EQ(unstarted.cell(1, 11), "Overallocated");
    // A master plan's unstarted chart keeps the title of the other two.
    EXPECT_EQ(unstarted.chart->gettitle3().toText(), "Who does what when");
}

TEST(TasksByResource, EscAfterTheSecondResourceKeepsItsLinesWithoutTitle)
{
    Harness h;
    h.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(h.build("tasksbyresource", resourcetest::exampleplan()));
    EXPECT_EQ(h.lines(), 8); // Facilities team (4), IT team (2), and Movers not reached
    EXPECT_EQ(h.cell(6, 1), " IT team");
    EXPECT_EQ(h.chart->gettitle3().toText(), "");
    EXPECT_TRUE(h.engine().session().keepOpen);
}

TEST(TasksByResource, AnAssignmentThatCannotBeReadIsLeftOutAndReportedOnce)
{
    // Both assignments of the first Crew are put on the plan's blank row, which is no task.
    Harness h;
    const auto folder =
        std::filesystem::temp_directory_path() / ("prw-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ifstream in(resourcetest::fixture("resources.xml"));
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    for (const char* task : {"<TaskUID>1</TaskUID><ResourceUID>1", "<TaskUID>3</TaskUID><ResourceUID>1"})
        xml = common::replaceAll(xml, task, "<TaskUID>2</TaskUID><ResourceUID>1");
    std::ofstream(folder / "broken.xml") << xml;
    ASSERT_TRUE(h.build("tasksbyresource", (folder / "broken.xml").string()));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(h.messages()[0].find("Error #:"), std::string::npos);
    // Crew keeps its line, its two assignments are left out without empty lines.
    EXPECT_EQ(h.column(1), (Names{" Crew", " Crew", "Test", " Idle", " No Assignments"}));
}

// Microsoft Project assigns budget resources to the project summary task, which has no ID of the
// task list: its assignments are listed under their resources as every other one, with no error.
TEST(TasksByResource, TheProjectSummarysAssignmentsAreListed)
{
    if (!resourcetest::haveSharedPlans()) GTEST_SKIP() << "the shared plans are not here";
    for (const char* type : {"tasksbyresource", "unstartedtasksbyresource", "tasksbyresourcedetailed"}) {
        SCOPED_TRACE(type);
        Harness h;
        ASSERT_TRUE(h.build(type, resourcetest::sharedplan("mspdiassignmentfields.xml")));
        EXPECT_TRUE(h.messages().empty()) << h.messages().front();
        if (std::string(type) != "tasksbyresource") continue;
        // Under Budget Work Resource and Budget Cost Resource.
        EXPECT_EQ(h.column(1),
                  (Names{" Resource One", "Task One", " Budget Work Resource", "assignment test",
                         " Budget Cost Resource", "assignment test", " Resource Two", "Task One"}));
    }
}

TEST(SingleResource, ShowsEveryResourceOfTheChosenName)
{
    Harness h;
    h.p.wizard.resourcename = "Crew";
    h.p.wizard.starttextfield = "Name";
    h.p.wizard.finishtextfield = "none";
    ASSERT_TRUE(h.build("singleresource", resourcetest::fixture("resources.xml")));
    EXPECT_EQ(h.column(1), (Names{" Crew", " Design, phase 2", " Build", " Crew", " Test"}));
    EXPECT_EQ(h.cell(2, 2), "1");
    EXPECT_EQ(h.cell(2, 3), "Design, phase 2");
    EXPECT_EQ(h.cell(2, 4), "");
    EXPECT_EQ(h.cell(2, 11), " 200");
    EXPECT_EQ(h.cell(1, 11), "600");
    EXPECT_EQ(h.cell(1, 12), "60 h");
    EXPECT_EQ(h.level(2), 2);
    EXPECT_EQ(h.chart->getcolumnproperty(4, "width").toDouble(), 0); // no finish text: hidden
    EXPECT_TRUE(h.messages().empty());
}

TEST(SingleResource, MessagesForANameThePlanLacks)
{
    struct Case {
        std::string plan;
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {resourcetest::fixture("resources.xml"), "Nobody", "The resource Nobody is not in this Project"},
        {resourcetest::fixture("resources.xml"), "", "No resource is chosen for this chart"},
        {resourcetest::fixture("resources.xml"), "crew", "The resource crew is not in this Project"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.p.wizard.resourcename = c.name;
        ASSERT_TRUE(h.build("singleresource", c.plan));
        EXPECT_EQ(h.messages(), Names{c.message});
        EXPECT_EQ(h.lines(), 0);
    }
}

TEST(SingleResource, TheUnattendedRoadNamesTheResourceInItsSettings)
{
    Harness h;
    h.p.startup.projectinterfacetype = "msprojectcustom";
    h.settings.set("resourcename", " Idle ");
    ASSERT_TRUE(h.build("singleresource", resourcetest::fixture("resources.xml")));
    EXPECT_EQ(h.column(1), Names{" Idle"});
    EXPECT_EQ(h.cell(1, 12), "0 h");
}

TEST(ResourceSummary, OneLinePerResourceWithABarOverThePlan)
{
    Harness h;
    ASSERT_TRUE(h.build("resourcesummary", resourcetest::fixture("resources.xml")));
    EXPECT_EQ(h.column(1), (Names{" Crew", " Crew", " Idle"}));
    EXPECT_EQ(h.column(11), (Names{"600", "400", "0"}));
    EXPECT_EQ(h.column(12), (Names{"60 h", "40 h", "0 h"}));
    const auto bar = h.linesymbols(1);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].first, common::makeDate(2027, 3, 1));
    EXPECT_EQ(bar[1].first, common::makeDate(2027, 3, 26));
    EXPECT_TRUE(h.linesymbols(3).empty()); // Idle has no assignments
    EXPECT_EQ(h.chart->getcolumnproperty(5, "width").toDouble(), 0);
    EXPECT_EQ(h.chart->getcolumnproperty(1, "width").toDouble(), 2);
    EXPECT_EQ(h.chart->getcolumnproperty(1, "ColumnHeadingLine1").toText(), "Resource");
    EXPECT_EQ(h.chart->getcolumnproperty(1, "TextAlign").toDouble(), 1);
}

TEST(WorkVariance, SummaryLineThenResourcesAndAssignments)
{
    Harness h;
    h.p.wizard.starttextfield = "none";
    ASSERT_TRUE(h.build("workvariance", resourcetest::fixture("resources.xml")));
    EXPECT_EQ(h.column(1), (Names{"Summary", "Crew", "Design, phase 2", "Build", "Crew", "Test", "Idle"}));
    EXPECT_EQ((std::vector<int>{h.level(1), h.level(2), h.level(3), h.level(5), h.level(6)}),
              (std::vector<int>{1, 2, 3, 2, 3}));
    EXPECT_EQ(h.cell(2, 11), "60 h");
    EXPECT_EQ(h.cell(2, 12), "50 h");
    EXPECT_EQ(h.cell(2, 13), "10"); // the variance as a plain number of hours
    EXPECT_EQ(h.cell(3, 13), "4");
    EXPECT_EQ(h.cell(3, 2), "1");
    EXPECT_EQ(h.linesymbols(3).back().second, 4); // the finish symbol of this chart
    EXPECT_EQ(h.chart->getcolumnproperty(13, "SmartColumn").toText(), "Values");
    EXPECT_EQ(h.chart->getcolumnproperty(2, "ColumnHeadingLine1").toText(), "WBS");

    Harness master;
    ASSERT_TRUE(master.build("workvariance", resourcetest::fixture("master.xml")));
    EXPECT_EQ(master.chart->getcolumnproperty(2, "width").toDouble(), 0);
    EXPECT_EQ(master.cell(3, 2), "");
}

// A resource line follows the resource's own fields: Ann's file gives 80 hours of work, all of it
// a variance (no baseline), though her assignment keeps a baseline of 2 hours; the assignment's
// line has its own.
TEST(WorkVariance, AResourceLineTakesTheResourcesOwnFigures)
{
    Harness h;
    h.p.wizard.starttextfield = "none";
    ASSERT_TRUE(h.build("workvariance", resourcetest::fixture("variance.xml")));
    EXPECT_EQ(h.column(1), (Names{"Summary", "Ann", "Survey"}));
    EXPECT_EQ((Names{h.cell(2, 11), h.cell(2, 12), h.cell(2, 13)}), (Names{"80 h", "0 h", "80"}));
    EXPECT_EQ((Names{h.cell(3, 11), h.cell(3, 12), h.cell(3, 13)}), (Names{"80 h", "2 h", "78"}));
}

TEST(Overallocated, OnlyOverallocatedResourcesWithTheirPeakUnits)
{
    Harness h;
    h.p.wizard.starttextfield = "duration";
    h.p.wizard.finishtextfield = "none";
    ASSERT_TRUE(h.build("overallocated", resourcetest::fixture("resources.xml")));
    EXPECT_EQ(h.column(1), (Names{"Crew", "Design, phase 2", "Build"}));
    EXPECT_EQ(h.cell(1, 11), " 150%");
    EXPECT_EQ(h.cell(2, 11), " 150%");
    EXPECT_EQ(h.cell(3, 11), " 100%");
    EXPECT_EQ(h.cell(3, 2), "2");
    EXPECT_EQ(h.chart->gettitle3().toText(), "Overallocated resources");
    EXPECT_EQ(h.document().rollUpLevel, 1);
    EXPECT_EQ(h.p.wizard.starttextfield, "none");
    EXPECT_EQ(h.p.wizard.finishtextfield, "none");

    Harness none;
    ASSERT_TRUE(none.build("overallocated", resourcetest::exampleplan()));
    EXPECT_EQ(none.messages(), Names{"No Overallocated Resources in this Project"});
    EXPECT_EQ(none.lines(), 0);
    EXPECT_EQ(none.document().rollUpLevel, 0);
}

TEST(ResourceReport, EachTaskThenItsAssignmentsInDaysOfThePlan)
{
    Harness h;
    ASSERT_TRUE(h.build("tasksbyresource2", resourcetest::fixture("resources.xml")));
    EXPECT_EQ(h.column(1), (Names{"Design, phase 2", "", "Build", "", "Test", ""}));
    EXPECT_EQ(h.column(11), (Names{"", "Crew", "", "Crew", "", "Crew"}));
    EXPECT_EQ(h.cell(1, 12), "2.5 Days");
    EXPECT_EQ(h.cell(1, 13), "1.25 Days");
    EXPECT_EQ(h.cell(1, 14), "50");
    EXPECT_EQ(h.cell(2, 14), "50");
    EXPECT_EQ(h.level(1), 1);
    EXPECT_EQ(h.level(2), 2);
    // The started and finished assignment has its actual bar, the others only the planned one.
    const auto symbols = h.linesymbols(2);
    ASSERT_EQ(symbols.size(), 4u);
    EXPECT_EQ(symbols[2].second, 7);
    EXPECT_EQ(symbols[3].first, common::makeDate(2027, 3, 3));
    EXPECT_EQ(h.linesymbols(4).size(), 2u);
}

// The report counts days of eight hours whatever the plan's working day, to three decimals, so
// that every whole hour shows exactly and " Days" stays in the cell.
TEST(ResourceReport, DaysAreEightHoursToThreeDecimals)
{
    if (!resourcetest::haveSharedPlans()) GTEST_SKIP() << "no shared plans";
    Harness h;
    ASSERT_TRUE(h.build("tasksbyresource2", resourcetest::sharedplan("mspditimephased.xml")));
    // Task 1 has 75 hours of work in a plan of 7.5-hour days: 9.375 days of eight hours.
    auto task = h.plan->tasks()->Item(1);
    ASSERT_EQ(task->get("work").toDouble(), 75 * 60);
    ASSERT_EQ(h.plan->HoursPerDay(), 7.5);
    EXPECT_EQ(h.cell(1, 1), task->get("Name").toText());
    EXPECT_EQ(h.cell(1, 12), "9.375 Days");
    for (long line = 1; line <= h.lines(); ++line)
        for (int column : {12, 13}) {
            const std::string cell = h.cell(line, column);
            SCOPED_TRACE(cell);
            ASSERT_GE(cell.size(), 5u);
            EXPECT_EQ(cell.substr(cell.size() - 5), " Days");
            const auto point = cell.find('.');
            if (point != std::string::npos) {
                EXPECT_LE(cell.size() - 5 - point - 1, 3u);
            }
        }
}

// Every resource key on the example, the fixtures and the shared plans: a kept chart without an
// error message.
TEST(ResourceCharts, EveryKeyBuildsEveryPlanIntoAKeptChart)
{
    std::vector<std::string> plans = {resourcetest::exampleplan(), resourcetest::fixture("resources.xml"),
                                      resourcetest::fixture("master.xml")};
    if (resourcetest::haveSharedPlans())
        for (const char* name : {"mspditimephased.xml", "legacy-sample.xml", "resource-text-2019.xml",
                                 "workplan-01145024.xml", "task-costs-2019.xml"})
            plans.push_back(resourcetest::sharedplan(name));
    for (const auto& plan : plans)
        for (const auto& key : resourcetest::resourceKeys) {
            SCOPED_TRACE(plan + " " + key);
            Harness h;
            h.p.wizard.resourcename = "Resource 2";
            ASSERT_TRUE(h.build(key, plan));
            for (const auto& message : h.messages())
                EXPECT_EQ(message.find("Error #"), std::string::npos) << message;
            EXPECT_TRUE(h.engine().session().keepOpen);
            EXPECT_FALSE(h.document().scheduleTag.empty());
        }
}

TEST(ResourceCharts, RealPlansMatchThePlanReadOnItsOwn)
{
    if (!resourcetest::haveSharedPlans()) GTEST_SKIP() << "no shared plans";
    for (const char* name : {"mspditimephased.xml", "resource-text-2019.xml", "workplan-01145024.xml"}) {
        SCOPED_TRACE(name);
        Harness h;
        ASSERT_TRUE(h.build("tasksbyresource", resourcetest::sharedplan(name)));
        expectLines(h, whodoeswhatwhen(*h.plan));
    }
}

TEST(ResourceCharts, APlanWithoutNamedResourcesGivesEachChartsMessageAndNoLines)
{
    if (!resourcetest::haveSharedPlans()) GTEST_SKIP() << "no shared plans";
    const std::pair<const char*, const char*> cases[] = {
        {"tasksbyresource", "Nothing to show in this Project"},
        {"unstartedtasksbyresource", "Nothing to show in this Project"},
        {"singleresource", "No Resources in this Project"},
        {"resourcesummary", "No Resources in this Project"},
        {"overallocated", "No Overallocated Resources in this Project"},
    };
    for (const auto& [key, message] : cases) {
        SCOPED_TRACE(key);
        Harness h;
        ASSERT_TRUE(h.build(key, resourcetest::sharedplan("task-costs-2019.xml")));
        EXPECT_EQ(h.messages(), Names{message});
        EXPECT_EQ(h.lines(), 0);
    }
    Harness variance;
    ASSERT_TRUE(variance.build("workvariance", resourcetest::sharedplan("task-costs-2019.xml")));
    EXPECT_EQ(variance.messages(), Names{"No Resources in this Project"});
    EXPECT_EQ(variance.column(1), Names{"Summary"});
}

} // namespace
