// The earned-value charts filled from the plan: on the example every curve ends where the plan's
// own figures stand, on the shared plans the charts build without an error box; page 1 of each
// key is kept as a picture for a developer to look at.
#include "armsbuild.h"
#include "earnedvaluecolumns.h"

#include "common/text.h"

#include "platform/drayline/render/pagelayout.h"
#include "platform/drayline/render/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <variant>

namespace {

using buildtest::Harness;

// The value of a set at its latest period.
double last(const Harness& h, const std::string& name)
{
    for (const auto& set : const_cast<Harness&>(h).document().valueSets)
        if (common::iequals(set.name, name)) return set.values.empty() ? 0 : set.values.rbegin()->second;
    return -1;
}

void keepPicture(Harness& h, const std::string& name)
{
    const auto folder = std::filesystem::path(PRW_BINARY_DIR) / "pictures" / "earnedvalue";
    std::filesystem::create_directories(folder);
    const platform::drayline::render::ChartLayout layout(h.document());
    std::ofstream(folder / (name + ".png"), std::ios::binary)
        << platform::drayline::render::paintPng(layout.page(1));
}

TEST(EarnedValueRoad, EveryKeyDrawsTheExamplesCurvesEndingAtThePlansFigures)
{
    platform::planfile::PlanFileFactory factory;
    auto plan = factory.bindDocument(armstest::exampleplan());
    auto summary = plan->projectsummarytask();
    const double budget = summary->get("BaselineCost").toDouble();
    const double earned = summary->get("BCWP").toDouble();
    const double spent = summary->get("ACWP").toDouble();
    ASSERT_GT(earned, 0);
    ASSERT_GT(spent, 0);
    for (const std::string& key : evcolumns::chartKeys()) {
        SCOPED_TRACE(key);
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, key));
        EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        EXPECT_NEAR(last(h, "PV"), budget, 0.01);
        EXPECT_NEAR(last(h, "EV"), earned, 0.01);
        EXPECT_NEAR(last(h, "AC"), spent, 0.01);
        // The current date stands at the plan's status date, where earned value and cost end.
        ASSERT_TRUE(h.engine().document().current);
        EXPECT_EQ(common::startOfDay(*h.engine().document().current),
                  common::startOfDay(plan->statusdate().date()));
        keepPicture(h, key);
    }
}

// The line of the example's task of that name (the dashboards show the name in column 5).
long lineOf(Harness& h, const std::string& name, int column = 5)
{
    const long lines = static_cast<long>(h.chart->getnumberoflines().toDouble());
    for (long line = 1; line <= lines; ++line)
        if (common::trim(h.cell(line, column)) == name) return line;
    return 0;
}

double number(Harness& h, long line, int column)
{
    const std::string text = h.cell(line, column);
    return common::cdbl(common::Variant(text));
}

// The dashboards' earned-value columns show the plan's own figures of each line (Order furniture:
// 60 % of its 18000 budget earned against 11500 spent, planned in full by the status date), and
// their graph draws the curves of the same figures.
TEST(EarnedValueRoad, DashboardsFillTheirColumnsAndGraphFromThePlansFigures)
{
    const double planned = 18000, earned = 18000 * 0.6, spent = 11500;
    const struct {
        const char* key;
        std::vector<std::pair<int, double>> columns;
    } cases[] = {
        {"earnedvaluedashboard",
         {{1, planned}, {2, earned}, {12, earned - planned}, {13, earned - spent}, {14, earned / spent}}},
        {"condensedearnedvalue",
         {{1, earned},
          {2, planned},
          {11, earned - planned},
          {12, earned - spent},
          {13, earned / planned},
          {14, earned / spent}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, c.key));
        EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        const long line = lineOf(h, "Order furniture");
        ASSERT_GT(line, 0);
        for (const auto& [column, value] : c.columns) {
            SCOPED_TRACE(column);
            EXPECT_NEAR(number(h, line, column), value, 0.01);
        }
        EXPECT_GT(last(h, "PV"), 0);
        EXPECT_GT(last(h, "EV"), 0);
        EXPECT_GT(last(h, "AC"), 0);
        keepPicture(h, c.key);
    }
}

// Cost Summary With Graph graphs the plan's cost and its baseline cost, period by period.
TEST(EarnedValueRoad, TheCostSummaryGraphsCostAgainstBaselineCost)
{
    platform::planfile::PlanFileFactory factory;
    auto summary = factory.bindDocument(armstest::exampleplan())->projectsummarytask();
    Harness h;
    ASSERT_TRUE(armstest::buildtype(h, "costsummarywithgraph"));
    for (const auto& [set, field] : {std::pair{"Cost", "Cost"}, {"Baseline Cost", "BaselineCost"}}) {
        SCOPED_TRACE(set);
        double total = 0;
        for (const auto& valueSet : h.document().valueSets)
            if (common::iequals(valueSet.name, set))
                for (const auto& [when, value] : valueSet.values)
                    total += value;
        EXPECT_NEAR(total, summary->get(field).toDouble(), 0.01);
    }
    const auto& sets = h.document().graphs[0].sets;
    EXPECT_NE(std::find(sets.begin(), sets.end(), "Cost"), sets.end());
    keepPicture(h, "costsummarywithgraph");
}

// Every earned-value column of every earned-value chart agrees with the chart's own curves, on the
// example (one summary line on top) and on a plan of five top-level tasks with fixed costs accrued
// at start, prorated and at end.
TEST(EarnedValueRoad, EveryEarnedValueColumnAgreesWithItsChartsCurves)
{
    const std::string plans[] = {armstest::exampleplan(),
                                 std::string(PRW_TEST_DATA) + "/planfile/earnedvalue-accruals.xml"};
    int compared = 0; // a chart without an earned-value column compares nothing
    for (const std::string& plan : plans)
        for (const std::string& key : evcolumns::chartKeys()) {
            SCOPED_TRACE(key + " of " + std::filesystem::path(plan).filename().string());
            Harness h;
            ASSERT_TRUE(armstest::buildtype(h, key, false, {}, plan));
            compared += evcolumns::expectColumnsAgreeWithCurves(h, plan == armstest::exampleplan());
        }
    EXPECT_GT(compared, 0);
}

// An index with nothing to divide by is no figure: on the example, tasks not started yet have no
// actual cost and no planned value, and their CPI and SPI cells are blank, where every task with
// a divisor shows its index. Over every earned-value chart that shows either column.
TEST(EarnedValueRoad, AnIndexWithNothingToDivideByIsBlank)
{
    const auto zero = [](std::string text) {
        std::erase_if(text, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
        return !text.empty() && text.find_first_not_of('0') == std::string::npos;
    };
    int blanks = 0, figures = 0;
    for (const std::string& key : evcolumns::chartKeys()) {
        SCOPED_TRACE(key);
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, key));
        const auto columns = evcolumns::earnedValueColumns(h);
        const long lines = static_cast<long>(h.chart->getnumberoflines().toDouble());
        for (const auto& [index, divisor] : {std::pair{"cpi", "acwp"}, {"spi", "bcws"}}) {
            if (!columns.count(index) || !columns.count(divisor)) continue;
            for (long line = 1; line <= lines; ++line) {
                const std::string by = h.cell(line, columns.at(divisor)),
                                  shown = h.cell(line, columns.at(index));
                if (by.empty()) continue; // a spacer line
                SCOPED_TRACE(std::string(index) + " on line " + std::to_string(line) + " beside " + by);
                if (zero(by)) {
                    EXPECT_EQ(shown, "");
                    ++blanks;
                } else {
                    EXPECT_NE(shown, "");
                    ++figures;
                }
            }
        }
    }
    EXPECT_GT(blanks, 0);
    EXPECT_GT(figures, 0);
}

// The texts page 1 shows.
std::vector<std::string> pageTexts(Harness& h)
{
    std::vector<std::string> texts;
    const platform::drayline::render::ChartLayout layout(h.document());
    for (const auto& item : layout.page(1).items)
        if (const auto* run = std::get_if<platform::drayline::render::TextRun>(&item.shape))
            texts.push_back(run->text);
    return texts;
}

// A plan kept in pounds shows its money in pounds: the dashboard's money columns and the levels
// of its graph, and no dollar anywhere on the page. The plan holds 5,052.00 of cost (409,000 and
// 96,200 hundredths on its two assignments), all of it baseline-free, and 299.08 spent.
TEST(EarnedValueRoad, APlanInPoundsShowsItsMoneyInPounds)
{
    const std::string plan = std::string(PRW_SHARED_PLANS) + "/mspdiassignmentfields.xml";
    if (!std::filesystem::exists(plan)) GTEST_SKIP() << "no shared plans";
    // The dashboard's AC column holds the plan's actual cost, CPI SPI EV Fields' CV column its
    // cost variance.
    for (const auto& [key, money] :
         {std::pair{"earnedvaluedashboard", "£299.08"}, {"cpispievfields", "-£299.08"}}) {
        SCOPED_TRACE(key);
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, key, false, {}, plan));
        EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        EXPECT_EQ(h.p.fields.regional.currencySymbol, "£");
        const auto texts = pageTexts(h);
        ASSERT_FALSE(texts.empty());
        int pounds = 0;
        for (const auto& text : texts) {
            EXPECT_EQ(text.find('$'), std::string::npos) << text;
            if (text.rfind("£", 0) == 0 || text.rfind("-£", 0) == 0) ++pounds;
        }
        EXPECT_GT(pounds, 0);
        EXPECT_NE(std::find(texts.begin(), texts.end(), money), texts.end()) << money;
        keepPicture(h, std::string(key) + "-pounds");
    }
}

// Graph On Schedule writes each line's CV and SV into columns 2 and 3 and a task's baseline cost,
// ACWP, BCWP and BCWS into 11 to 14, in the plan's money: on the user's template, whose columns are
// left for them, and on its own, whose columns show them (Order furniture: budget 18000 planned in
// full by the status date, 60 % of it earned against 11500 spent).
TEST(EarnedValueRoad, GraphOnScheduleWritesItsEarnedValueCells)
{
    for (const bool customTemplate : {true, false}) {
        SCOPED_TRACE(customTemplate ? "custom" : "plain");
        Harness h;
        h.chart->loadfileastemplate(buildtest::systemFolder() + "msp/graphonschedule.dya");
        if (customTemplate) {
            for (const int column : {2, 3, 11, 12, 13, 14})
                h.chart->setcolumnproperty(column, "ColumnTag", "leave");
        }
        ASSERT_TRUE(armstest::buildloaded(h, "graphonschedule", customTemplate));
        EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        const long task = lineOf(h, "Order furniture", 1), summary = lineOf(h, "Preparation", 1);
        ASSERT_GT(task, 0);
        ASSERT_GT(summary, 0);
        const std::pair<int, double> cells[] = {{2, -700},   {3, -7200},  {11, 18000},
                                                {12, 11500}, {13, 10800}, {14, 18000}};
        for (const auto& [column, value] : cells) {
            SCOPED_TRACE(column);
            std::string text = h.cell(task, column);
            std::erase_if(text, [](char c) { return c == '$' || c == ','; });
            EXPECT_NEAR(common::cdbl(common::Variant(text)), value, 0.01) << h.cell(task, column);
            // The own template's columns show a summary line's figures as well.
            if (column <= 3 || !customTemplate) {
                EXPECT_FALSE(h.cell(summary, column).empty());
            }
        }
        if (customTemplate) {
            EXPECT_EQ(h.cell(task, 2), "-$700.00");
            EXPECT_EQ(h.cell(task, 11), "$18,000.00");
            EXPECT_EQ(h.cell(summary, 11), ""); // a summary line gets only its variances
            EXPECT_EQ(h.cell(summary, 14), "");
        }
    }
}

// The SPI percentage bars show each task's schedule index in its bar; they graph no curve, so
// they draw no graph frame and no PV/EV key under the schedule.
TEST(EarnedValueRoad, TheSpiPercentageBarsDrawNoEmptyGraph)
{
    for (const char* key : {"evspipercentagebar", "spipercentagebar"}) {
        SCOPED_TRACE(key);
        Harness h;
        ASSERT_TRUE(armstest::buildtype(h, key, false, "evspipercentagebar"));
        EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        for (const auto& graph : h.document().graphs) {
            EXPECT_TRUE(graph.sets.empty());
            EXPECT_EQ(graph.height, 0);
        }
        const auto texts = pageTexts(h);
        for (const char* name : {"PV", "EV"})
            EXPECT_EQ(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
        keepPicture(h, key);
    }
}

TEST(EarnedValueRoad, SharedPlansBuildWithoutAnErrorBox)
{
    if (!std::filesystem::is_directory(PRW_SHARED_PLANS)) GTEST_SKIP() << "no shared plans";
    for (const auto& entry : std::filesystem::directory_iterator(PRW_SHARED_PLANS)) {
        if (entry.path().extension() != ".xml") continue;
        for (const char* key : {"cpispievfields", "evplusremainingfunds", "graphonschedule"}) {
            SCOPED_TRACE(entry.path().filename().string() + " " + key);
            Harness h;
            const std::string file = buildtest::systemFolder() + "msp/" + key + ".dya";
            h.chart->loadfileastemplate(file);
            auto application = h.plans.create("MSProject.Application");
            application->fileopen(entry.path().string(), true);
            h.p.builder.objprojectnew = application;
            h.p.builder.objproject = application->activeproject();
            builder::GetProjectInformation(h.p);
            h.p.wizard.majortypestring = "gantt";
            h.p.wizard.minortypestring = key;
            EXPECT_TRUE(h.build());
            // A plan without tasks (the calendar and resource samples) says so, and nothing else.
            std::vector<std::string> expected;
            if (h.p.builder.objproject->tasks()->count() == 0)
                expected.push_back("The plan has no tasks: the chart has no lines");
            EXPECT_EQ(armstest::messages(h), expected);
        }
    }
}

} // namespace
