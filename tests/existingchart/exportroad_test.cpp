// The export road: the chart named by the settings, the options dialog, one plan or one per listed
// chart, the plans written beside the chart and read back by the plan reader.
#include "refreshharness.h"

#include "../platform/planfile/schemasequence.h"

#include "existingchart/exportscreen.h"
#include "platform/drayline/docfile.h"
#include "platform/planfile/application.h"
#include "platform/planfile/factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using common::Variant;
using platform::forms::UserInput;
using refreshtest::TempFolder;
namespace fs = std::filesystem;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A chart of a few lines saved as a file: column 1 "Task", column 3 "Task" over nothing, column 5
// "Owner" over "Name"; every other heading empty.
void writeChart(const std::string& path, const std::vector<std::string>& names,
                const std::vector<std::string>& listed = {})
{
    platform::scripted::ScriptedDesktop desktop;
    platform::drayline::EngineFactory charts(desktop, buildtest::systemFolder());
    auto chart = charts.create("drayline");
    auto& doc = dynamic_cast<platform::drayline::ChartEngine&>(*chart).document();
    for (auto& column : doc.columns)
        column.heading1 = column.heading2 = "";
    chart->setcolumnproperty(1, "HeadingLine1", Variant("Task"));
    chart->setcolumnproperty(3, "HeadingLine1", Variant("Task"));
    chart->setcolumnproperty(5, "HeadingLine1", Variant("Owner"));
    chart->setcolumnproperty(5, "HeadingLine2", Variant("Name"));
    chart->setstartandenddates(Variant("06/01/2026"), Variant("07/31/2026"));
    chart->settitle1(fs::path(path).stem().string());
    for (size_t n = 0; n < names.size(); ++n) {
        const long line = static_cast<long>(n + 1);
        chart->putcell(line, 1, Variant(names[n]));
        chart->putcell(line, 3, Variant("third " + names[n]));
        chart->putcell(line, 5, Variant("owner " + names[n]));
        chart->putcelltag(line, 1, std::to_string(line + 100));
    }
    auto copy = dynamic_cast<platform::drayline::ChartEngine&>(*chart).document();
    copy.masterSchedule = listed;
    platform::drayline::saveDocument(copy, path, false);
}

struct ExportRoad : ::testing::Test {
    TempFolder folder;
    buildtest::Harness h;
    std::optional<common::EndReason> ended;
    std::string chartPath = folder.file("master.dya");

    void SetUp() override
    {
        writeChart(chartPath, {"Pack", "Move", "Unpack"});
        h.plans.setOutputFolder(folder.path.string());
    }

    existingchart::DRLCreateProjFromDrayForm& open(const std::string& chart)
    {
        h.settings.set("ExportdraylineFileName", chart);
        run([&] { existingchart::showtheform(h.p); });
        return existingchart::exportscreen(h.p);
    }
    void run(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const common::ProgramEnd& end) {
            ended = end.reason;
        }
    }
    void finish()
    {
        h.charts.finish();
        h.plans.finish();
    }
    std::vector<std::string> plansWritten()
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder.path))
            if (entry.path().extension() == ".xml") out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Each file through a reader of its own: a reader keeps a plan it opened once.
    std::shared_ptr<platform::Project> readBack(const std::string& name)
    {
        readers.push_back(std::make_unique<platform::planfile::PlanFileFactory>());
        return readers.back()->bindDocument(folder.file(name));
    }
    std::vector<std::unique_ptr<platform::planfile::PlanFileFactory>> readers;
};

TEST_F(ExportRoad, TheNameColumnIsTheChosenHeadingsColumn)
{
    struct Case {
        const char* what;
        std::function<void(existingchart::DRLCreateProjFromDrayForm&)> act;
        int namecolumn;
    };
    const Case cases[] = {
        {"nothing chosen", [](auto&) {}, 1},
        {"the second entry", [](auto& d) { UserInput::choose(d.ProjectNameField, 1); }, 3},
        {"the third entry", [](auto& d) { UserInput::choose(d.ProjectNameField, 2); }, 5},
        {"a heading typed", [](auto& d) { UserInput::type(d.ProjectNameField, "Owner Name"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        for (const auto& name : plansWritten())
            fs::remove(folder.file(name));
        auto& dialog = open(chartPath);
        ASSERT_TRUE(dialog.visible());
        ASSERT_EQ(dialog.ProjectNameField.listCount(), 3);
        EXPECT_EQ(dialog.ProjectNameField.list(0), "Task ");
        EXPECT_EQ(dialog.ProjectNameField.list(2), "Owner Name");
        EXPECT_EQ(dialog.ProjectNameField.text(), "Select A Column");
        c.act(dialog);
        ended.reset();
        run([&] { UserInput::click(dialog.Command1); });
        EXPECT_EQ(ended, common::EndReason::done);
        EXPECT_EQ(h.p.existing.namecolumn, c.namecolumn);
        finish();
        ASSERT_EQ(plansWritten(), std::vector<std::string>{"master-export.xml"});
        auto plan = readBack("master-export.xml");
        ASSERT_EQ(plan->tasks()->count(), 3);
        EXPECT_EQ(plan->tasks()->Item(2)->get("Name").text(), c.namecolumn == 1   ? "Move"
                                                              : c.namecolumn == 3 ? "third Move"
                                                                                  : "owner Move");
        EXPECT_EQ(plan->tasks()->Item(2)->get("Text5").text(), "owner Move");
        EXPECT_EQ(plan->Comments(), chartPath);
        EXPECT_EQ(plan->Title(), "master");
        fs::remove(folder.file("master-export.xml"));
    }
}

TEST_F(ExportRoad, TheBoxesAreStoredAndTheCompletionNamesThePlan)
{
    const std::string before = readText(chartPath);
    auto& dialog = open(chartPath);
    UserInput::click(dialog.Check2);
    UserInput::click(dialog.Check1);
    UserInput::click(dialog.Check1);
    run([&] { UserInput::click(dialog.Command1); });
    EXPECT_EQ(h.settings.get("generateallschedules"), "0");
    EXPECT_EQ(h.settings.get("resizerows"), "1");
    ASSERT_FALSE(h.desktop.messages.empty());
    const std::string& message = h.desktop.messages.back().text;
    EXPECT_EQ(
        message.rfind(
            "Export Complete.  In Project, the Comments field contains the original drayline file name.", 0),
        0u);
    EXPECT_NE(message.find(folder.file("master-export.xml")), std::string::npos) << message;
    finish();
    // Without tagging the chart is not written again: no backup, the same bytes.
    EXPECT_EQ(readText(chartPath), before);
    EXPECT_FALSE(fs::exists(chartPath + ".bak"));
    EXPECT_FALSE(fs::exists(folder.file("master.pdf")));
}

TEST_F(ExportRoad, CancelAndTheCloseBoxMakeNothing)
{
    for (bool closeBox : {false, true}) {
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        const std::string before = readText(chartPath);
        auto& dialog = open(chartPath);
        ended.reset();
        run([&] {
            if (closeBox)
                UserInput::close(dialog);
            else
                UserInput::click(dialog.Command2);
        });
        EXPECT_EQ(ended, common::EndReason::failed);
        finish();
        EXPECT_TRUE(plansWritten().empty());
        EXPECT_EQ(readText(chartPath), before);
        EXPECT_FALSE(fs::exists(chartPath + ".bak"));
    }
}

TEST_F(ExportRoad, AChartThatCannotBeOpenedIsNamed)
{
    std::ofstream(folder.file("broken.dya")) << "{ not a chart";
    for (const std::string& chart : {folder.file("missing.dya"), folder.file("broken.dya"), std::string()}) {
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        h.desktop.messages.clear();
        ended.reset();
        open(chart);
        EXPECT_EQ(ended, common::EndReason::failed) << chart;
        ASSERT_EQ(h.desktop.messages.size(), 1u) << chart;
        EXPECT_NE(h.desktop.messages[0].text.find(chart.empty() ? "ExportdraylineFileName" : chart),
                  std::string::npos)
            << h.desktop.messages[0].text;
        EXPECT_FALSE(existingchart::exportscreenshown(h.p));
    }
    finish();
    EXPECT_TRUE(plansWritten().empty());
}

TEST_F(ExportRoad, AMasterScheduleMakesOnePlanPerListedChart)
{
    writeChart(folder.file("first.dya"), {"a1", "a2"});
    writeChart(folder.file("second.dya"), {"b1"});
    struct Case {
        const char* what;
        std::vector<std::string> listed;
        bool generateAll;
        std::vector<std::string> plans;
        common::EndReason reason;
    };
    const Case cases[] = {
        {"two listed charts",
         {"first.dya", folder.file("second.dya")},
         true,
         {"first-export.xml", "second-export.xml"},
         common::EndReason::done},
        {"the box not ticked: the master itself",
         {"first.dya", "second.dya"},
         false,
         {"master-export.xml"},
         common::EndReason::done},
        {"one listed chart missing: the others are made, the run says so",
         {"gone.dya", "second.dya"},
         true,
         {"second-export.xml"},
         common::EndReason::failed},
        {"no list: the chart itself", {}, true, {"master-export.xml"}, common::EndReason::done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildtest::Harness fresh;
        std::swap(h.p.existing, fresh.p.existing);
        for (const auto& name : plansWritten())
            fs::remove(folder.file(name));
        writeChart(chartPath, {"m1", "m2", "m3"}, c.listed);
        h.desktop.messages.clear();
        auto& dialog = open(chartPath);
        if (c.generateAll) UserInput::click(dialog.Check1);
        ended.reset();
        run([&] { UserInput::click(dialog.Command1); });
        EXPECT_EQ(ended, c.reason);
        finish();
        EXPECT_EQ(plansWritten(), c.plans);
        for (const auto& name : c.plans) {
            auto plan = readBack(name);
            const std::string stem = name.substr(0, name.find("-export"));
            EXPECT_EQ(plan->Title(), stem) << name;
            EXPECT_EQ(fs::path(plan->Comments()).filename().string(), stem + ".dya") << name;
        }
        if (c.reason == common::EndReason::failed) {
            ASSERT_FALSE(h.desktop.messages.empty());
            EXPECT_NE(h.desktop.messages.back().text.find("gone.dya"), std::string::npos)
                << h.desktop.messages.back().text;
        }
    }
}

// Real plans saved by Microsoft Project, built as basic Gantts, exported with tagging and the chart
// refreshed against the new plan: it finds every line and symbol, nothing moves, nothing is marked
// and nothing is appended.
TEST(ExportRealPlans, ATaggedChartRefreshesAgainstItsNewPlanUnchanged)
{
    const fs::path shared = PRW_SHARED_PLANS;
    std::vector<std::string> plans = {refreshtest::examplePlan()};
    if (fs::is_directory(shared))
        for (const auto& entry : fs::directory_iterator(shared))
            if (entry.path().extension() == ".xml") plans.push_back(entry.path().string());
    for (const std::string& source : plans) {
        SCOPED_TRACE(source);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya");
        refreshtest::buildExampleChart(chartPath, folder.file("withtext.dya"), source, "uniqueid");
        const long lines = static_cast<long>(platform::drayline::loadDocument(chartPath).lines.size());
        {
            buildtest::Harness h;
            h.settings.set("ExportdraylineFileName", chartPath);
            try {
                existingchart::showtheform(h.p);
                auto& dialog = existingchart::exportscreen(h.p);
                UserInput::click(dialog.TagSchedule);
                UserInput::click(dialog.Command1);
            } catch (const common::ProgramEnd& end) {
                EXPECT_EQ(end.reason, common::EndReason::done) << h.desktop.messages.back().text;
            }
            h.charts.finish();
        }
        const std::string planPath = folder.file("chart-export.xml");
        ASSERT_TRUE(fs::exists(planPath));
        platform::planfile::PlanFileFactory reader;
        auto plan = reader.bindDocument(planPath);
        EXPECT_GE(plan->tasks()->count(), lines);

        refreshtest::Refresh r;
        r.p.builder.refreshwith = "uniqueid";
        r.p.existing.appendnewtasks = 1;
        r.p.existing.ignoretimes = 0;
        r.bind(chartPath, planPath);
        r.run();
        EXPECT_EQ(r.ended, common::EndReason::done);
        EXPECT_EQ(r.p.existing.datechanges, 0) << r.desktop.clipboardText();
        EXPECT_EQ(r.p.existing.tasksadded, 0);
        EXPECT_EQ(r.lines(), lines);
        long marked = 0;
        for (const auto& line : r.document().lines)
            for (const auto& s : line.symbols)
                marked += s.toolbox == r.p.existing.unusedsymboltype ? 1 : 0;
        EXPECT_EQ(marked, 0);
    }
}

} // namespace
