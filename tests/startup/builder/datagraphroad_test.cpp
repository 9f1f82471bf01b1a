// The step-by-step Gantt with its data graphs through the unattended road: the choices come from
// the settings store, the values from the plan period by period, on the example and on plans
// saved by planners; page 1 of each is kept as a picture for a developer to look at.
#include "buildharness.h"

#include "platform/drayline/docfile.h"
#include "platform/drayline/render/pagelayout.h"
#include "platform/drayline/render/painter.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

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
    h.settings.set("costtype6", "Baseline Work");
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

// What the plan itself says of a field over its whole span: its summary task's own figure (work
// in hours, as the graph holds it in every plan built here). Money arrives in currency units.
double planTotal(const std::string& plan, const std::string& field)
{
    static const std::map<std::string, std::string> own = {{"Cost", "Cost"},
                                                           {"Baseline Cost", "BaselineCost"},
                                                           {"Work", "Work"},
                                                           {"Actual Work", "ActualWork"},
                                                           {"Baseline Work", "BaselineWork"}};
    platform::planfile::PlanFileFactory factory;
    const double total = factory.bindDocument(plan)->projectsummarytask()->get(own.at(field)).toDouble();
    return field.find("Work") != std::string::npos ? total / 60 : total;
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

// Builds the plan on the road and answers the fields whose graph total was compared with the
// plan's own figure: those the plan holds (not 0).
Names buildAndCheck(const std::string& plan)
{
    SCOPED_TRACE(plan);
    Harness h;
    choose(h, plan);
    EXPECT_THROW(startup::DRLMain(h.p), common::ProgramEnd);
    EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
    const auto& doc = h.document();
    EXPECT_EQ(doc.graphs[0].sets, (Names{"Cost", "Baseline Cost"}));
    EXPECT_EQ(doc.graphs[1].sets, (Names{"Work", "Actual Work", "Baseline Work"}));
    EXPECT_EQ(doc.graphs[0].lineBar, "line");
    EXPECT_EQ(doc.graphs[1].lineBar, "bar");
    EXPECT_GT(doc.graphs[0].height, 0);
    EXPECT_GT(doc.graphs[1].height, 0);
    Names compared;
    for (const char* field : {"Cost", "Baseline Cost", "Work", "Actual Work", "Baseline Work"}) {
        const double own = planTotal(plan, field);
        if (own == 0) continue; // the plan says nothing to compare with
        EXPECT_NEAR(storedTotal(doc, field), own, std::abs(own) * 0.001) << field;
        compared.push_back(field);
    }
    keepPicture(h, plan);
    // Saved and read back, the graphs' values are the values built, to the last bit, whether read
    // straight from the text or through the JSON reader.
    const auto saved = std::filesystem::path(PRW_BINARY_DIR) / "pictures" / "datagraphs" /
                       (std::filesystem::path(plan).stem().string() + ".dya");
    platform::drayline::saveDocument(doc, saved.string(), false);
    for (const auto& read : {platform::drayline::loadDocument(saved.string()),
                             platform::drayline::loadDocumentThroughJson(saved.string())}) {
        EXPECT_EQ(read.valueSets.size(), doc.valueSets.size());
        for (size_t n = 0; n < std::min(doc.valueSets.size(), read.valueSets.size()); ++n) {
            EXPECT_EQ(read.valueSets[n].name, doc.valueSets[n].name);
            EXPECT_TRUE(read.valueSets[n].values == doc.valueSets[n].values) << doc.valueSets[n].name;
        }
    }
    // Every plan here counts work in hours.
    EXPECT_EQ(factoryWorkUnits(plan), "5");
    return compared;
}

TEST(DataGraphRoad, TheExampleCarriesItsGraphsFromTheSettings)
{
    // The example's summary task states its cost and baseline cost, not its work.
    EXPECT_EQ(buildAndCheck(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml"),
              (Names{"Cost", "Baseline Cost"}));
}

// Baseline records that hold less than the plan's baseline work: the graph totals the baseline
// work the plan states.
TEST(DataGraphRoad, BaselineRecordsThatStopShortGraphTheWholeBaseline)
{
    EXPECT_EQ(buildAndCheck(std::string(PRW_TEST_DATA) + "/planfile/baseline-rest.xml"),
              (Names{"Work", "Baseline Work"}));
}

// The graphs' totals equal the plans' own figures. Of the shared plans, legacy-sample.xml and
// mspdiassignmentfields.xml carry a cost on their summary task and none a baseline cost (the
// example does); assignment-assignments-2019.xml, legacy-sample.xml, mspdiassignmentfields.xml and
// mspditimephased.xml carry work, all but legacy-sample.xml actual work too.
TEST(DataGraphRoad, SharedPlansWithRecordsCarryGraphsMatchingThePlan)
{
    const std::string folder = std::string(PRW_SHARED_PLANS) + "/";
    if (!std::filesystem::exists(folder + "mspditimephased.xml")) GTEST_SKIP() << "no shared sample plans";
    std::map<std::string, Names> carried;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || name == "calendar-calendars-2019.xml" ||
            name == "resource-text-2019.xml")
            continue; // plans of milestones only hold no work
        for (const auto& field : buildAndCheck(entry.path().string()))
            carried[field].push_back(name);
    }
    for (auto& [field, plans] : carried)
        std::sort(plans.begin(), plans.end());
    EXPECT_EQ(carried["Cost"], (Names{"legacy-sample.xml", "mspdiassignmentfields.xml"}));
    EXPECT_EQ(carried["Work"], (Names{"assignment-assignments-2019.xml", "legacy-sample.xml",
                                      "mspdiassignmentfields.xml", "mspditimephased.xml"}));
    EXPECT_FALSE(carried["Actual Work"].empty());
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
