// A road says its chart is complete only once the chart is written: where the charting
// application writes a kept chart at once (as the program's own start asks), the build's "Import
// Complete" and the refresh's "Refresh Complete" follow the written file, and a chart that cannot
// be written ends the road on that error with neither.
#include "refreshharness.h"

#include "../../common/testfiles.h"
#include "builder/chartdriver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using refreshtest::TempFolder;
namespace fs = std::filesystem;

using testfiles::readAll;

// Every text the run showed: status texts and message boxes, in order of kind.
std::vector<std::string> shownTexts(const platform::scripted::ScriptedDesktop& desktop)
{
    std::vector<std::string> texts = desktop.statusTexts;
    for (const auto& message : desktop.messages)
        texts.push_back(message.text);
    return texts;
}

bool anyHolds(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

TEST(KeptAtOnce, TheRoadsSayCompleteOnlyAfterTheChartIsWritten)
{
    TempFolder folder;
    const std::string built = folder.file("built.dya");
    refreshtest::buildExampleChart(built, folder.file("withtext.dya"));
    const std::string changedPlan = refreshtest::fixture("office-move-changed.xml");

    struct Case {
        std::string road;
        bool diskFull;
        std::string complete; // the text the road says at its end
    };
    const Case cases[] = {
        {"new", false, "Import Complete"},
        {"new", true, "Import Complete"},
        {"refresh", false, "Refresh Complete"},
        {"refresh", true, "Refresh Complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road + (c.diskFull ? " on a full disk" : ""));
        const std::string output = folder.file(c.road + (c.diskFull ? "-full" : "") + ".dya");
        const std::string pages = fs::path(output).replace_extension(".pdf").string();
        const testfiles::EnvironmentAt at("DRAYLINE_OUTPUT", output);
        refreshtest::Refresh r;
        r.charts.writeKeptChartsAtOnce();
        if (c.diskFull)
            r.charts.setFileWriter([](int, const void*, size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            });
        if (c.road == "new") {
            r.openplan("driver-tasks.xml");
            r.p.wizard.majortypestring = "gantt";
            r.p.wizard.minortypestring = "basicgantt";
            try {
                builder::buildchart(r.p);
            } catch (const common::ProgramEnd& end) {
                r.ended = end.reason;
            }
        } else {
            r.bind(built, changedPlan);
            r.run();
        }
        const auto texts = shownTexts(r.desktop);
        if (c.diskFull) {
            EXPECT_EQ(r.ended, common::EndReason::failed);
            EXPECT_FALSE(anyHolds(texts, c.complete));
            EXPECT_TRUE(anyHolds(texts, pages)) << "the failure names the file";
            EXPECT_FALSE(fs::exists(output));
            EXPECT_FALSE(fs::exists(pages));
            ASSERT_TRUE(r.charts.keepFailure());
            EXPECT_NE(r.charts.keepFailure()->description.find(pages), std::string::npos);
            continue;
        }
        EXPECT_EQ(r.ended, common::EndReason::done);
        // Written before the road ended, and said complete after the save.
        ASSERT_TRUE(fs::exists(output));
        ASSERT_TRUE(fs::exists(pages));
        const auto saving = std::find(texts.begin(), texts.end(), "Saving the chart: " + output);
        ASSERT_NE(saving, texts.end());
        EXPECT_TRUE(std::any_of(saving, texts.end(),
                                [&](const std::string& text) { return text.find(c.complete) == 0; }));
        EXPECT_EQ(r.charts.keptCharts(), std::vector<std::string>{output});
        EXPECT_FALSE(r.charts.keepFailure());
        // The end of the program does not write the same chart again.
        const auto written = fs::last_write_time(output);
        const std::string chart = readAll(output);
        r.charts.finish();
        EXPECT_EQ(fs::last_write_time(output), written);
        EXPECT_EQ(readAll(output), chart);
        EXPECT_EQ(r.charts.keptCharts().size(), 1u);
    }
}

} // namespace
