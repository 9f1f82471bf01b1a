// The resource charts through the drayline command: each refreshed from a changed plan shows
// what a new chart of that plan shows, and a plan with a material, a cost and a work resource
// reads each one's work in its own unit and never a flag as money.
#include "commandfiles.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::drayline;
using frontfiles::readText;
using frontfiles::writeText;

const std::string threeKinds = std::string(PRW_TEST_DATA) + "/timephased/three-kinds.xml";

struct Finished {
    int exitCode = -1;
    std::string out, errors;
};

// The runs find no settings store of the user's, and keep their documents in the folder.
struct ResourcesTest : frontfiles::ScratchRunTest {
    ResourcesTest() : ScratchRunTest("prw-resources", {.emptyStore = false, .documentsHere = true}) {}
    Finished run(const std::string& arguments)
    {
        const std::string command =
            "cd '" + folder.string() + "' && " + drayline + " " + arguments + " > out.txt 2> err.txt";
        Finished f;
        const int status = std::system(command.c_str());
        if (status != -1 && WIFEXITED(status)) f.exitCode = WEXITSTATUS(status);
        f.out = readText(folder / "out.txt");
        f.errors = readText(folder / "err.txt");
        return f;
    }
};

// The resource chart types `drayline types --all` lists.
std::vector<std::string> resourceTypes(const std::string& listing)
{
    std::vector<std::string> keys;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 9 && line.substr(line.size() - 9) == " resource")
            keys.push_back(line.substr(0, line.find(' ')));
    return keys;
}

// What each line of a chart shows: its cells and its symbols' dates.
std::vector<std::string> shownLines(const fs::path& chart)
{
    const auto doc = platform::drayline::loadDocument(chart.string());
    std::vector<std::string> lines;
    for (const auto& line : doc.lines) {
        std::string text;
        for (const auto& cell : line.cells)
            text += cell.text + "|";
        for (const auto& symbol : line.symbols)
            text += " @" + std::to_string(symbol.when.time_since_epoch().count()) + ":" +
                    std::to_string(symbol.toolbox);
        lines.push_back(text + " level " + std::to_string(line.outline));
    }
    while (!lines.empty() && lines.back().find_first_not_of("| level1") == std::string::npos)
        lines.pop_back();
    return lines;
}

// The cell of a line whose column 1 (or any column) holds `name`, trimmed.
std::string cellBeside(const fs::path& chart, const std::string& name, int column)
{
    const auto doc = platform::drayline::loadDocument(chart.string());
    for (const auto& line : doc.lines)
        for (const auto& cell : line.cells)
            if (cell.text.find(name) != std::string::npos) {
                std::string text = line.cells[static_cast<size_t>(column - 1)].text;
                text.erase(0, text.find_first_not_of(' '));
                return text;
            }
    return "(no line of " + name + ")";
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

// Each resource chart of the fixture refreshed against a plan with a renamed resource, a moved
// finish and more work shows, line for line, what a new chart of the changed plan shows; the
// report counts the lines that changed. A single resource chart whose resource the plan no longer
// has is refused and left as it was.
TEST_F(ResourcesTest, ARefreshedResourceChartShowsWhatANewChartOfTheChangedPlanShows)
{
    const Finished listing = run("types --all");
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    const std::vector<std::string> types = resourceTypes(listing.out);
    ASSERT_GE(types.size(), 8u) << listing.out;

    std::string plan = readText(threeKinds);
    plan = replaced(plan, "<Name>Travel</Name>", "<Name>Site travel</Name>");
    plan = replaced(plan, "<Finish>2027-03-12T17:00:00</Finish><Work>PT40H0M0S</Work>",
                    "<Finish>2027-03-16T17:00:00</Finish><Work>PT56H0M0S</Work>");
    plan = replaced(plan, "<Work>PT40H0M0S</Work><Cost>201500</Cost></Resource>",
                    "<Work>PT56H0M0S</Work><Cost>251500</Cost></Resource>");
    writeText(folder / "changed.xml", plan);

    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        const std::string resource = type == "singleresource" ? " --resource Mason" : "";
        const Finished built = run("new '" + threeKinds + "' --type " + type + resource + " -o chart.dya -q");
        ASSERT_EQ(built.exitCode, 0) << built.errors;
        const std::vector<std::string> before = shownLines(folder / "chart.dya");
        const Finished refreshed = run("refresh chart.dya changed.xml --set makereport=1");
        ASSERT_EQ(refreshed.exitCode, 0) << refreshed.errors;
        EXPECT_NE(refreshed.errors.find("Refresh Complete"), std::string::npos) << refreshed.errors;
        const Finished fresh = run("new changed.xml --type " + type + resource + " -o fresh.dya -q");
        ASSERT_EQ(fresh.exitCode, 0) << fresh.errors;
        const std::vector<std::string> after = shownLines(folder / "chart.dya");
        EXPECT_EQ(after, shownLines(folder / "fresh.dya"));
        EXPECT_NE(after, before);
        // The report says which lines changed, as many as differ.
        const std::string report = readText(folder / "drayrefreshfile.txt");
        std::smatch counts;
        ASSERT_TRUE(
            std::regex_search(report, counts, std::regex("Lines Changed: +([0-9]+) Added: +([0-9]+)")))
            << report;
        EXPECT_GT(std::stoi(counts[1]) + std::stoi(counts[2]), 0);
        EXPECT_EQ(std::stoi(counts[1]) + std::stoi(counts[2]),
                  frontfiles::countOf(report, " changed: ") + frontfiles::countOf(report, " added: "));
    }

    // The resource a single resource chart shows, renamed in the plan: nothing to build it from.
    ASSERT_EQ(
        run("new '" + threeKinds + "' --type singleresource --resource Travel -o single.dya -q").exitCode, 0);
    const std::string kept = readText(folder / "single.dya");
    const Finished refused = run("refresh single.dya changed.xml");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.errors.find("The resource Travel that this chart shows is not in the plan"),
              std::string::npos)
        << refused.errors;
    EXPECT_EQ(readText(folder / "single.dya"), kept);
}

// A material resource's work reads in its material label, a cost resource shows no work, and the
// overallocated mason's flag is no amount of money, on every resource chart and through the
// export of each.
TEST_F(ResourcesTest, EachKindOfResourceShowsItsWorkInItsOwnUnitAndNoFlagAsMoney)
{
    const Finished listing = run("types --all");
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    for (const std::string& type : resourceTypes(listing.out)) {
        SCOPED_TRACE(type);
        const bool single = type == "singleresource";
        for (const std::string& who :
             single ? std::vector<std::string>{"คอนกรีต", "Travel", "Mason"} : std::vector<std::string>{""}) {
            const Finished built = run("new '" + threeKinds + "' --type " + type +
                                       (single ? " --resource '" + who + "'" : "") + " -o kinds.dya -q");
            ASSERT_EQ(built.exitCode, 0) << built.errors;
            // The work column of a resource's own line: 12 tons of concrete, no work of a cost.
            const int work = type == "workvariance" ? 11 : 12;
            if (type != "overallocated" && (!single || who == "คอนกรีต")) {
                EXPECT_EQ(cellBeside(folder / "kinds.dya", "คอนกรีต", work), "12 tons");
            }
            if (type != "overallocated" && (!single || who == "Travel")) {
                EXPECT_EQ(cellBeside(folder / "kinds.dya", "Travel", work), "");
            }
            const Finished pages = run("render kinds.dya kinds.pdf");
            ASSERT_EQ(pages.exitCode, 0) << pages.errors;
            ASSERT_EQ(std::system(("pdftotext -layout '" + (folder / "kinds.pdf").string() + "' '" +
                                   (folder / "kinds.txt").string() + "'")
                                      .c_str()),
                      0);
            const std::string shown = readText(folder / "kinds.txt");
            EXPECT_EQ(shown.find("£1.00"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("$"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("12 h"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("1.5 Days"), std::string::npos) << shown;
        }
        if (type == "unstartedtasksbyresource") {
            EXPECT_EQ(cellBeside(folder / "kinds.dya", "Mason", 11), "Overallocated");
        }
        const Finished exported = run("export kinds.dya -q");
        ASSERT_EQ(exported.exitCode, 0) << exported.errors;
        const std::string plan = readText(folder / "kinds-export.xml");
        // The export keeps the cells as the chart shows them.
        EXPECT_EQ(plan.find("12 h"), std::string::npos);
        if (type != "overallocated" && !single) {
            EXPECT_NE(plan.find("12 tons"), std::string::npos);
        }
        fs::remove(folder / "kinds-export.xml");
    }
}
