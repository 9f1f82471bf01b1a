// A Compact Gantt through the drayline command: its unique-ID column says what it shows, and a
// refresh against the plan it was built from changes none of its cells.
#include "commandfiles.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::readText;

// The runs find no settings store of the user's, and keep their documents in the folder.
struct CompactGanttTest : frontfiles::ScratchRunTest {
    CompactGanttTest() : ScratchRunTest("prw-compactgantt", {.emptyStore = false, .documentsHere = true}) {}
    int run(const std::string& arguments)
    {
        const std::string command = "cd '" + folder.string() + "' && " + frontfiles::drayline + " " +
                                    arguments + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

std::vector<std::string> cells(const fs::path& chart)
{
    std::vector<std::string> texts;
    for (const auto& line : platform::drayline::loadDocument(chart.string()).lines)
        for (const auto& cell : line.cells)
            texts.push_back(cell.text);
    return texts;
}

} // namespace

TEST_F(CompactGanttTest, ARefreshAgainstTheSamePlanKeepsTheGroupsUniqueIDs)
{
    std::vector<std::string> plans = {frontfiles::examplePlan};
    for (const char* name : {"workplan-01145024.xml", "resource-text-2019.xml"})
        if (fs::exists(fs::path(PRW_SHARED_PLANS) / name))
            plans.push_back((fs::path(PRW_SHARED_PLANS) / name).string());
    for (const std::string& plan : plans) {
        SCOPED_TRACE(plan);
        ASSERT_EQ(run("new '" + plan + "' --type compactgantt -o chart.dya -q"), 0)
            << readText(folder / "err.txt");
        const auto built = platform::drayline::loadDocument((folder / "chart.dya").string());
        EXPECT_EQ(built.columns[1].heading1 + " " + built.columns[1].heading2, "Unique ID");
        const std::vector<std::string> before = cells(folder / "chart.dya");
        ASSERT_EQ(run("refresh chart.dya '" + plan + "' --set RefreshAllColumns=1"), 0)
            << readText(folder / "err.txt");
        EXPECT_NE(readText(folder / "err.txt").find("Date Changes:  0"), std::string::npos)
            << readText(folder / "err.txt");
        EXPECT_EQ(cells(folder / "chart.dya"), before);
    }
}
