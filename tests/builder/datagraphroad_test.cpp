// The step-by-step Gantt with its data graphs through the unattended road: the choices come from
// the settings store, the values from the plan period by period, on the example and on plans
// saved by planners; page 1 of each is kept as a picture for a developer to look at.
#include "buildharness.h"

#include "platform/drayline/render/layout.h"
#include "platform/drayline/render/painter.h"
#include "startup/startup.h"
#include "timephased/valuesets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using buildtest::Harness;
using Names = std::vector<std::string>;

void choose(Harness& h, const std::string& plan)
{
    h.settings.set("ProjectInterfaceType", "msprojectcustom");
    h.settings.set("invokedfrom", "msprojectcustom");
    h.settings.set("MSProjectFileName2", plan);
    h.settings.set("customprojecttemplate", buildtest::systemFolder() + "msp/ganttstepbystep.dya");
    h.settings.set("majortypestring", "gantt");
    h.settings.set("ptemplatename", "ganttstepbystep");
    h.settings.set("costtype1", "Cost");
    h.settings.set("costtype2", "Baseline Cost");
    h.settings.set("graph1type", "line");
    h.settings.set("costtype4", "Work");
    h.settings.set("costtype5", "Actual Work");
    h.settings.set("graph2type", "bar");
    h.p.wizard.minortypestring = "ganttstepbystep";
}

double storedTotal(const platform::drayline::ChartDocument& doc, const std::string& name)
{
    for (const auto& set : doc.valueSets)
        if (set.name == name) {
            double total = 0;
            for (const auto& [when, value] : set.values)
                total += value;
            return total;
        }
    return -1;
}

// The plan read on its own, over the window the chart was filled for.
double planTotal(const std::string& plan, Harness& built, const std::string& field)
{
    platform::planfile::PlanFileFactory factory;
    std::string name = field;
    const auto values = factory.bindDocument(plan)->projectsummarytask()->TimeScaleData(
        built.p.builder.projectstartdate, built.p.builder.projectfinishdate,
        timephased::gettimescaledfieldnumber(name), built.p.timephased.timescaleunit, 1);
    double total = 0;
    for (long i = 1; i <= values.count(); ++i)
        if (values.Item(i).value.isNumber()) total += values.Item(i).value.toDouble();
    // The plan reads work in minutes; the graph holds it in the plan's work unit, hours in every
    // plan built here.
    const bool work = field.find("Work") != std::string::npos;
    return work ? total / 60 : total;
}

void keepPicture(Harness& h, const std::string& plan)
{
    const auto folder = std::filesystem::path(PRW_BINARY_DIR) / "pictures" / "datagraphs";
    std::filesystem::create_directories(folder);
    const platform::drayline::render::ChartLayout layout(h.document());
    std::ofstream(folder / (std::filesystem::path(plan).stem().string() + ".png"), std::ios::binary)
        << platform::drayline::render::paintPng(layout.page(1));
}

std::string factoryWorkUnits(const std::string& plan)
{
    platform::planfile::PlanFileFactory factory;
    return factory.bindDocument(plan)->defaultworkunits();
}

// Builds the plan on the road and answers the work its graph 2 holds.
double buildAndCheck(const std::string& plan)
{
    SCOPED_TRACE(plan);
    Harness h;
    choose(h, plan);
    EXPECT_THROW(startup::DRLMain(h.p), common::ProgramEnd);
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
    const auto& doc = h.document();
    EXPECT_EQ(doc.graphs[0].sets, (Names{"Cost", "Baseline Cost"}));
    EXPECT_EQ(doc.graphs[1].sets, (Names{"Work", "Actual Work"}));
    EXPECT_EQ(doc.graphs[0].lineBar, "line");
    EXPECT_EQ(doc.graphs[1].lineBar, "bar");
    EXPECT_GT(doc.graphs[0].height, 0);
    EXPECT_GT(doc.graphs[1].height, 0);
    for (const char* field : {"Cost", "Baseline Cost", "Work", "Actual Work"})
        EXPECT_NEAR(storedTotal(doc, field), planTotal(plan, h, field), 1e-6) << field;
    // Every plan here counts work in hours.
    EXPECT_EQ(factoryWorkUnits(plan), "5");
    keepPicture(h, plan);
    return storedTotal(doc, "Work");
}

TEST(DataGraphRoad, TheExampleCarriesItsGraphsFromTheSettings)
{
    EXPECT_GT(buildAndCheck(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml"), 0);
}

TEST(DataGraphRoad, SharedPlansWithRecordsCarryGraphsMatchingThePlan)
{
    const std::string folder = std::string(PRW_SHARED_PLANS) + "/";
    if (!std::filesystem::exists(folder + "mspditimephased.xml")) GTEST_SKIP() << "no shared sample plans";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || name == "calendar-calendars-2019.xml" ||
            name == "resource-text-2019.xml")
            continue;
        buildAndCheck(entry.path().string()); // plans of milestones only hold no work
    }
}

// The overlay box of the data-graph page puts graph 1 over the schedule.
TEST(DataGraphRoad, TheOverlayChoicePutsGraphOneOverTheSchedule)
{
    Harness h;
    choose(h, std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml");
    h.settings.set("DG1Overlay", " 1");
    EXPECT_THROW(startup::DRLMain(h.p), common::ProgramEnd);
    EXPECT_TRUE(h.document().graphs[0].inSchedule);
    EXPECT_FALSE(h.document().graphs[1].inSchedule);
    EXPECT_EQ(h.document().graphs[0].height, 0.4);
}

} // namespace
