// Every cell a page shows reads as what it is. Built with `new` (and refreshed), no chart type
// prints the raw text of a double, an exponent ("-2.27373675443232e-13") or more decimals than
// its column gives, nor a bare code (1, 2, 3) in a status column that draws no light, on a plan
// whose figures leave computing residues and on the real plans with costs.
#include "../common/testfiles.h"
#include "commandfiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::pdfText;
using frontfiles::readText;
using frontfiles::Runs;
using frontfiles::writeText;

// The most decimals a column of the chart sets, and no fewer than money's two.
int decimalsGiven(const std::string& chart)
{
    int most = 2;
    static const std::regex decimals(R"re("decimals":\s*([0-9]+))re");
    for (auto it = std::sregex_iterator(chart.begin(), chart.end(), decimals); it != std::sregex_iterator();
         ++it)
        most = std::max(most, std::stoi((*it)[1]));
    return most;
}

// The figures of a page that are no figure as a column writes one: an exponent, or more decimals
// than any column gives (a residue cut with "…" too).
std::vector<std::string> rawFigures(const std::string& text, int decimals)
{
    const std::regex raw("[0-9]\\.?[0-9]*[eE][-+][0-9]+|[0-9]\\.[0-9]{" + std::to_string(decimals + 1) +
                         ",}");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), raw); it != std::sregex_iterator(); ++it) {
        const size_t at = static_cast<size_t>(it->position());
        found.push_back(text.substr(at > 30 ? at - 30 : 0, 60));
    }
    return found;
}

// The cells of a chart file that hold a double's text in exponent form.
std::vector<std::string> exponentCells(const std::string& chart)
{
    static const std::regex cell(R"re("text":"\s*-?[0-9.]+[eE][-+]?[0-9]+")re");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(chart.begin(), chart.end(), cell); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// The cells of the status columns that show a bare code: a column headed "Status" that draws no
// light says its status in words.
std::vector<std::string> statusCodes(const std::string& chart)
{
    std::vector<std::string> found;
    const auto document = nlohmann::json::parse(chart, nullptr, false);
    if (document.is_discarded() || !document.contains("document")) return {"the chart cannot be read"};
    const auto& doc = document["document"];
    static const std::regex code(R"re(\s*-?[0-9]+\s*)re");
    const auto columns = doc.value("columns", nlohmann::json::array());
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        const std::string heading = column.value("heading1", "") + " " + column.value("heading2", "");
        std::string smart = column.value("smart", "");
        std::transform(smart.begin(), smart.end(), smart.begin(), ::tolower);
        if (heading.find("Status") == std::string::npos || column.value("width", 1.0) <= 0 ||
            smart == "stoplight")
            continue;
        for (const auto& line : doc.value("lines", nlohmann::json::array())) {
            const auto cells = line.value("cells", nlohmann::json::array());
            if (i >= cells.size()) continue;
            const std::string text = cells[i].value("text", "");
            if (std::regex_match(text, code)) found.push_back(heading + ": " + text);
        }
    }
    return found;
}

// The first resource the plan names, for the type that shows one.
std::string firstResource(const std::string& plan)
{
    static const std::regex resource(R"re(<Resource>\s*<UID>([1-9][0-9]*)</UID>.*?<Name>([^<]+)</Name>)re");
    std::smatch match;
    return std::regex_search(plan, match, resource) ? match[2].str() : std::string();
}

struct FiguresTest : frontfiles::ScratchRunTest {
    FiguresTest() : ScratchRunTest("prw-figures") {}

    // Every type built on the plan (and refreshed from it, when `refresh`), each page checked.
    void expectFiguresOnEveryType(const fs::path& planPath, bool refresh)
    {
        const std::string plan = readText(planPath);
        ASSERT_FALSE(plan.empty()) << planPath;
        const std::vector<std::string> keys = listedTypes();
        ASSERT_GT(keys.size(), 50u);
        const std::string name = planPath.stem().string();
        const std::string resource = firstResource(plan);
        std::vector<fs::path> owns;
        for (const auto& key : keys) {
            owns.push_back(folder / name / key);
            fs::create_directories(owns.back());
            writeText(owns.back() / "plan.xml", plan);
        }
        std::vector<std::string> roads = {"new"};
        if (refresh) roads.push_back("refresh");
        long checked = 0;
        for (const auto& road : roads) {
            std::vector<int> codes;
            for (size_t first = 0; first < keys.size(); first += 8) {
                Runs runs;
                for (size_t i = first; i < std::min(keys.size(), first + 8); ++i) {
                    const std::string& key = keys[i];
                    if (road == "new")
                        runs.start(owns[i],
                                   "-q new plan.xml --type '" + key + "' -o chart.dya" +
                                       (key == "singleresource" ? " --resource '" + resource + "'" : ""));
                    else
                        runs.start(owns[i], "-q refresh chart.dya plan.xml");
                }
                for (const auto& ended : runs.wait())
                    codes.push_back(ended.exitCode);
            }
            for (size_t i = 0; i < keys.size(); ++i) {
                if (codes[i] != 0 || !fs::exists(owns[i] / "chart.pdf")) continue;
                SCOPED_TRACE(name + " " + keys[i] + " after " + road);
                const std::string chart = readText(owns[i] / "chart.dya");
                // Tasks By Resource 2 writes work in days to three decimals, so that every whole
                // hour shows exactly (6.875 Days); its figures are held to that.
                const int decimals = std::max(decimalsGiven(chart), keys[i] == "tasksbyresource2" ? 3 : 0);
                for (const auto& found : rawFigures(pdfText(owns[i] / "chart.pdf"), decimals))
                    ADD_FAILURE() << "a raw figure on the page: " << found;
                for (const auto& found : exponentCells(chart))
                    ADD_FAILURE() << "a raw figure in a cell: " << found;
                for (const auto& found : statusCodes(chart))
                    ADD_FAILURE() << "a bare status code: " << found;
                ++checked;
            }
        }
        // The money charts are among those built: the check saw pages.
        EXPECT_GT(checked, static_cast<long>(keys.size()) / 2);
    }
};

// Pence that are no binary fraction (0.10 + 0.20 against 0.30), work of 6 and 12 minutes, and a
// finished task whose baseline records sum to 2510.9599999999996 against its earned value of
// 2510.96: every variance is nought and prints as £0.00, on the first build and after a refresh.
TEST_F(FiguresTest, EveryTypeShowsFiguresOnAPlanThatLeavesResidues)
{
    expectFiguresOnEveryType(fs::path(PRW_TEST_DATA) / "front" / "residue-figures.xml", true);
}

// A chart kept by a build that wrote a residue into its money cells draws the figure the residue
// stands for, "£0.00", not the double's text cut with "…".
TEST_F(FiguresTest, AChartKeptWithARawResidueDrawsItsFigure)
{
    const fs::path own = folder / "kept";
    fs::create_directories(own);
    writeText(own / "plan.xml", readText(fs::path(PRW_TEST_DATA) / "front" / "residue-figures.xml"));
    Runs runs;
    runs.start(own, "-q new plan.xml --type earnedvaluedashboard -o chart.dya");
    ASSERT_EQ(runs.wait().front().exitCode, 0);
    const std::string chart = readText(own / "chart.dya");
    const std::string kept =
        std::regex_replace(chart, std::regex(R"re("text":"0")re"), R"re("text":"-2.27373675443232e-13")re");
    ASSERT_NE(kept, chart);
    writeText(own / "kept.dya", kept);
    runs.start(own, "render kept.dya kept.pdf");
    ASSERT_EQ(runs.wait().front().exitCode, 0);
    const std::string page = pdfText(own / "kept.pdf");
    EXPECT_EQ(rawFigures(page, 2), std::vector<std::string>());
    EXPECT_NE(page.find("£0.00"), std::string::npos);
}

TEST_F(FiguresTest, EveryTypeShowsFiguresOnTheRealPlansWithCosts)
{
    if (!fs::is_directory(PRW_SHARED_PLANS)) GTEST_SKIP() << "no shared plans at " << PRW_SHARED_PLANS;
    for (const char* plan : {"legacy-sample.xml", "mspdiassignmentfields.xml", "task-baselines-2019.xml"}) {
        const fs::path path = fs::path(PRW_SHARED_PLANS) / plan;
        if (!fs::exists(path)) continue;
        SCOPED_TRACE(plan);
        expectFiguresOnEveryType(path, false);
    }
}

} // namespace
