// The earned-value charts filled from the plan: on the example every curve ends where the plan's
// own figures stand, on the shared plans the charts build without an error box; page 1 of each
// key is kept as a picture for a developer to look at.
#include "armsbuild.h"

#include "common/text.h"

#include "platform/drayline/render/layout.h"
#include "platform/drayline/render/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace {

using buildtest::Harness;

const char* const earnedValueKeys[] = {
    "costaccountplan",   "costvariance1",         "currentvsexpectedcosts", "graphbelowschedule",
    "graphonschedule",   "performanceindicators", "performancereview",      "performancereview2",
    "cpispievfields",    "evcpispievfields",      "evplusremainingfunds",   "ev+remainingfunds",
    "dashboardchart6",   "dashboardchart7",       "dashboardchart8",        "dashboardchart9",
    "projectdashboard0",
};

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
    for (const char* key : earnedValueKeys) {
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

// Every earned-value column of every earned-value chart agrees with the chart's own curves: the
// top lines' EV, AC, CV and SV add up to where the curves end at the status date, PV is EV less
// SV, and CPI and SPI are the ratios of the same sums. On the example (one summary line on top)
// and on a plan of five top-level tasks with fixed costs accrued at start, prorated and at end.
TEST(EarnedValueRoad, EveryEarnedValueColumnAgreesWithItsChartsCurves)
{
    const std::string plans[] = {armstest::exampleplan(),
                                 std::string(PRW_TEST_DATA) + "/planfile/earnedvalue-accruals.xml"};
    // The field a column shows: the figure of its earned-value smart kind, else its tag.
    auto fieldOf = [](const platform::drayline::Column& column) {
        static const std::pair<const char*, const char*> smart[] = {
            {"ev-pv", "bcws"}, {"ev-ev", "bcwp"}, {"ev-ac", "acwp"}, {"ev-sv", "sv"},
            {"ev-cv", "cv"},   {"ev-spi", "spi"}, {"ev-cpi", "cpi"}};
        for (const auto& [kind, field] : smart)
            if (common::lcase(column.smart) == kind) return std::string(field);
        return common::lcase(common::replaceAll(column.tag, " ", ""));
    };
    const std::vector<std::string> keys = {std::begin(earnedValueKeys), std::end(earnedValueKeys)};
    int compared = 0; // a chart without an earned-value column compares nothing
    for (const std::string& plan : plans) {
        std::vector<std::string> all = keys;
        all.insert(all.end(), {"earnedvaluedashboard", "condensedearnedvalue"});
        for (const std::string& key : all) {
            SCOPED_TRACE(key + " of " + std::filesystem::path(plan).filename().string());
            Harness h;
            ASSERT_TRUE(armstest::buildtype(h, key, false, {}, plan));
            const auto& doc = h.document();
            const long lines = static_cast<long>(h.chart->getnumberoflines().toDouble());
            std::int32_t top = 99;
            for (long line = 1; line <= lines; ++line)
                top = std::min(top, h.chart->getoutlinelevel(line).toLong());
            std::map<std::string, double> sums;
            std::map<std::string, int> columnOf;
            for (int c = 1; c <= 20; ++c) {
                const std::string field = fieldOf(doc.columns[static_cast<size_t>(c - 1)]);
                if (field == "bcws" || field == "bcwp" || field == "acwp" || field == "cv" || field == "sv" ||
                    field == "cpi" || field == "spi")
                    columnOf[field] = c;
            }
            for (const auto& [field, column] : columnOf)
                for (long line = 1; line <= lines; ++line)
                    if (h.chart->getoutlinelevel(line).toLong() == top) {
                        std::string text = h.cell(line, column);
                        std::erase_if(text, [](char ch) { return ch == '$' || ch == ','; });
                        sums[field] += common::val(text);
                    }
            auto curve = [&](const char* name) -> std::optional<double> {
                for (const auto& set : doc.valueSets)
                    if (common::iequals(set.name, name) && !set.values.empty())
                        return set.values.rbegin()->second;
                return std::nullopt;
            };
            const auto ev = curve("EV"), ac = curve("AC"), cv = curve("CV"), sv = curve("SV");
            auto check = [&](const char* field, std::optional<double> want, double tolerance) {
                if (!columnOf.count(field) || !want) return;
                EXPECT_NEAR(sums[field], *want, tolerance) << field;
                ++compared;
            };
            check("bcwp", ev, 0.5);
            check("acwp", ac, 0.5);
            check("cv", cv, 0.5);
            check("sv", sv, 0.5);
            if (ev && sv) check("bcws", *ev - *sv, 0.5);
            // The ratio columns of the example's one summary line on top are the curves' ratios.
            if (plan == armstest::exampleplan()) {
                if (ev && ac && *ac != 0) check("cpi", *ev / *ac, 0.005);
                if (ev && sv && *ev != *sv) check("spi", *ev / (*ev - *sv), 0.005);
            }
        }
    }
    EXPECT_GT(compared, 0);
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
            EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        }
    }
}

} // namespace
