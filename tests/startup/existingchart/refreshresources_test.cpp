// A resource chart's refresh builds its lines again on the chart: Esc during that build keeps
// the chart as it was, and keeps nothing half built.
#include "refreshharness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using refreshtest::Refresh;
using refreshtest::TempFolder;

const std::string threeKinds = std::string(PRW_TEST_DATA) + "/timephased/three-kinds.xml";

// The chart of the type built from the plan without the wizard, saved as a chart file.
void buildResourceChart(const std::string& chartPath, const std::string& type)
{
    buildtest::Harness h;
    h.settings.set("ProjectInterfaceType", "msprojectcustom");
    h.settings.set("invokedfrom", "msprojectcustom");
    h.settings.set("MSProjectFileName2", threeKinds);
    h.settings.set("customprojecttemplate", buildtest::systemFolder() + "msp/" + type + ".dya");
    h.settings.set("majortypestring", "resource");
    h.p.wizard.minortypestring = type;
    try {
        startup::DRLMain(h.p);
    } catch (const common::ProgramEnd&) {
    }
    platform::drayline::saveDocument(h.document(), chartPath, false);
}

// What each line shows: its cells, then its symbols' types and moments (their ids are the file's own).
std::vector<std::string> shown(const platform::drayline::ChartDocument& doc)
{
    std::vector<std::string> lines;
    for (const auto& line : doc.lines) {
        std::string text;
        for (const auto& cell : line.cells)
            text += cell.text + "|";
        for (const auto& symbol : line.symbols)
            text += " " + std::to_string(symbol.toolbox) + "@" +
                    std::to_string(symbol.when.time_since_epoch().count());
        lines.push_back(text);
    }
    return lines;
}

} // namespace

TEST(RefreshResources, EscWhileTheChartIsBuiltAgainKeepsItAsItWas)
{
    for (const char* type : {"tasksbyresource", "resourcesummary", "overallocated"}) {
        SCOPED_TRACE(type);
        TempFolder folder;
        const std::string chartPath = folder.file("chart.dya");
        buildResourceChart(chartPath, type);
        const std::vector<std::string> before = shown(platform::drayline::loadDocument(chartPath));
        ASSERT_FALSE(before.empty());

        for (const bool escape : {true, false}) {
            SCOPED_TRACE(escape ? "Esc" : "no Esc");
            Refresh r;
            r.bind(chartPath, threeKinds);
            r.p.wizard.majortypestring = "resource";
            r.p.wizard.minortypestring = type;
            if (escape) r.desktop.escapeAfterPolls = 1;
            r.run();
            ASSERT_TRUE(r.ended.has_value());
            if (escape) {
                EXPECT_EQ(*r.ended, common::EndReason::failed);
                EXPECT_FALSE(r.engine().session().keepOpen);
                bool said = false;
                for (const auto& message : r.desktop.messages)
                    said = said || message.text.find("drayline Refresh Cancelled") != std::string::npos;
                EXPECT_TRUE(said);
            } else {
                // Built again from the same plan: the same lines, kept.
                EXPECT_EQ(*r.ended, common::EndReason::done);
                EXPECT_TRUE(r.engine().session().keepOpen);
                EXPECT_EQ(shown(r.document()), before);
            }
        }
    }
}
