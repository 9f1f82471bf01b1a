// The README's main command: the example plan built unattended into a kept chart and its PDF.
#include "buildharness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ReadmeCommand, BuildsTheExamplePlanIntoAChartWhoseLinesAreThePlansTasks)
{
    const fs::path program = fs::path(PRW_BINARY_DIR) / "src/app/projectrelaywizard";
    const fs::path templates = fs::path(PRW_BINARY_DIR) / "resources/drayline/msp/basicgantt.dya";
    if (!fs::exists(program) || !fs::exists(templates))
        GTEST_SKIP() << "the program or its templates are not built in " << PRW_BINARY_DIR;

    // The process id keeps two runs at the same time out of each other's folder. Removing
    // leftovers first means that a chart found later was written by this run.
    const fs::path work = fs::temp_directory_path() / ("prw-readme-" + std::to_string(::getpid()));
    fs::remove_all(work);
    // The script takes both folders from environment variables, and the single quotes keep a path
    // with spaces in one piece.
    const std::string command = "BUILD_DIR='" + std::string(PRW_BINARY_DIR) + "' WORK_DIR='" + work.string() +
                                "' '" + PRW_SOURCE_DIR + "/examples/run.sh' >/dev/null 2>&1";
    // This is fatal because the steps below would read files that a failed script may not have
    // written.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(fs::exists(work / "chart.dya"));
    EXPECT_GT(fs::file_size(work / "chart.pdf"), 0u);

    // The chart's lines against the plan's rows: every task, in plan order, by name.
    buildtest::Harness h;
    auto chart = h.charts.bind((work / "chart.dya").string());
    auto application = h.plans.create("MSProject.Application");
    ASSERT_TRUE(application->fileopen(std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml", true));
    std::vector<std::string> planNames;
    auto tasks = application->activeproject()->tasks();
    // Null entries are skipped on the plan's side, so the two lists can be compared index by
    // index.
    for (const auto& task : *tasks)
        if (task) planNames.push_back(task->get("Name").toText());
    std::vector<std::string> chartNames;
    const long lines = chart->getnumberoflines().toLong();
    for (long line = 1; line <= lines; ++line)
        chartNames.push_back(chart->getcelltext(line, 1).toText());
    EXPECT_EQ(chartNames, planNames);
    // A search from position 0 backwards can match only at the very start, so 0 means the tag
    // begins with this prefix.
    EXPECT_EQ(chart->getscheduletag().toText().rfind("Refreshable,", 0), 0u);
    fs::remove_all(work);
}

} // namespace
