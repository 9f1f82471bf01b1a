// A Compact Gantt through the drayline command: its unique-ID column says what it shows, a refresh
// against the plan it was built from changes none of its cells, and one against a changed plan
// shows the progress and names a new chart of that plan shows.
#include "../common/testfiles.h"
#include "commandfiles.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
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

// What each line shows of its task: its percent complete (none: -1) and each symbol's tag with its
// first text, in the order of their tags (a refresh sorts a line's symbols by date).
std::vector<std::string> progressAndNames(const fs::path& chart)
{
    std::vector<std::string> shown;
    for (const auto& line : platform::drayline::loadDocument(chart.string()).lines) {
        std::vector<std::string> symbols;
        for (const auto& symbol : line.symbols)
            symbols.push_back(symbol.tag + "=" + symbol.text[0]);
        std::sort(symbols.begin(), symbols.end());
        std::string text = line.percent ? std::to_string(*line.percent) : std::string("-1");
        for (const auto& symbol : symbols)
            text += " " + symbol;
        shown.push_back(text);
    }
    return shown;
}

// The task's element of a plan's text with one of its members given another value.
std::string withMember(std::string plan, const std::string& task, const std::string& member,
                       const std::string& value)
{
    const size_t at = plan.find("<Name>" + task + "</Name>");
    const size_t from = plan.find("<" + member + ">", at);
    const size_t to = plan.find("</" + member + ">", from);
    if (at == std::string::npos || from == std::string::npos || to == std::string::npos) return {};
    return plan.replace(from, to - from, "<" + member + ">" + value);
}

} // namespace

// Choose site, a child drawn on a group line that carries no cells, and Agree budget, a child
// drawn on the line of its summary's cells, take new progress; Install network's bar shrinks to a
// day, too short for its name at its start. The refreshed chart shows each line's progress as a new
// chart of the changed plan does (the child's, not the summary's of the line's cells) and the name
// at the end of the bar a new chart puts it at.
TEST_F(CompactGanttTest, ARefreshShowsTheProgressAndNamesANewChartOfTheChangedPlanShows)
{
    std::string changed = readText(frontfiles::examplePlan);
    changed = withMember(changed, "Choose site", "PercentComplete", "60");
    changed = withMember(changed, "Agree budget", "PercentComplete", "40");
    changed = withMember(changed, "Install network", "Finish", "2027-03-12T17:00:00");
    ASSERT_FALSE(changed.empty());
    frontfiles::writeText(folder / "changed.xml", changed);
    ASSERT_EQ(run("new '" + frontfiles::examplePlan + "' --type compactgantt -o chart.dya -q"), 0)
        << readText(folder / "err.txt");
    const std::vector<std::string> built = progressAndNames(folder / "chart.dya");
    ASSERT_EQ(run("refresh chart.dya changed.xml"), 0) << readText(folder / "err.txt");
    ASSERT_EQ(run("new changed.xml --type compactgantt -o fresh.dya -q"), 0) << readText(folder / "err.txt");
    const std::vector<std::string> fresh = progressAndNames(folder / "fresh.dya");
    EXPECT_EQ(progressAndNames(folder / "chart.dya"), fresh);
    EXPECT_NE(fresh, built);
}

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
