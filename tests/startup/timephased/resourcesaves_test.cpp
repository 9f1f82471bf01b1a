// A resource chart is kept at once in its own closing steps and again at the build's common end,
// as the program's own start asks: the .bak the run leaves is the chart it found, never its own
// first save, and a chart built where there was none leaves no .bak at all.
#include "../../common/testfiles.h"
#include "resourceharness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using testfiles::readAll;

TEST(ResourceChartSaves, EachTypeKeepsTheChartItFoundOnce)
{
    const fs::path root = fs::temp_directory_path() / ("prw-resourcesaves-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string found = "{\"the chart\": \"found\"}\n", foundPages = "%PDF the pages found";
    for (const std::string& key : resourcetest::resourceKeys) {
        for (const bool chartThere : {true, false}) {
            SCOPED_TRACE(key + (chartThere ? " over a chart" : " in an empty folder"));
            const fs::path folder = root / (key + (chartThere ? "-over" : "-empty"));
            fs::create_directories(folder);
            if (chartThere) {
                std::ofstream(folder / "chart.dya", std::ios::binary) << found;
                std::ofstream(folder / "chart.pdf", std::ios::binary) << foundPages;
            }
            const testfiles::EnvironmentAt output("DRAYLINE_OUTPUT", (folder / "chart.dya").string());
            resourcetest::Harness h;
            h.charts.writeKeptChartsAtOnce();
            h.p.wizard.resourcename = "Crew";
            ASSERT_TRUE(h.build(key, resourcetest::fixture("resources.xml")));
            h.charts.finish();
            ASSERT_NE(readAll(folder / "chart.dya"), found);
            EXPECT_EQ(readAll(folder / "chart.pdf").rfind("%PDF-", 0), 0u);
            if (chartThere) {
                EXPECT_EQ(readAll(folder / "chart.dya.bak"), found);
                EXPECT_EQ(readAll(folder / "chart.pdf.bak"), foundPages);
            } else {
                EXPECT_FALSE(fs::exists(folder / "chart.dya.bak"));
                EXPECT_FALSE(fs::exists(folder / "chart.pdf.bak"));
            }
        }
    }
    fs::remove_all(root);
}

} // namespace
