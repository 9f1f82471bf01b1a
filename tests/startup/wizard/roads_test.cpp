// The wizard's roads from the first page to Finish, as the example's wizard settings start them:
// each road's pages in turn, the choices made on them, and the chart the build keeps.
#include "platform/drayline/engine.h"
#include "startup/startup.h"
#include "wizard/charttextpage.h"
#include "wizard/finaloptionspage.h"
#include "wizardfixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using wizardtest::WizardTest;
using Entries = std::vector<std::string>;

namespace {

const std::string plansFolder = std::string(PRW_SHARED_PLANS) + "/";

// The settings of examples/settings/wizard.json, with the folders run.sh fills in.
std::map<std::string, std::string> exampleWizardSettings()
{
    std::ifstream in(std::string(PRW_SOURCE_DIR) + "/examples/settings/wizard.json");
    const auto json = nlohmann::json::parse(in);
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.at("drayline").at("zozuve").items()) {
        std::string text = value.get<std::string>();
        for (const auto& [mark, folder] :
             {std::pair<std::string, std::string>{"@SYSFOLDER@", wizardtest::systemFolder},
              {"@EXAMPLES@", std::string(PRW_SOURCE_DIR) + "/examples"}}) {
            const auto at = text.find(mark);
            if (at != std::string::npos) text.replace(at, mark.size(), folder);
        }
        values[key] = text;
    }
    return values;
}

struct Road {
    const char* path;
    const char* category; // as the first page lists it; nullptr: the stored type stays
    const char* type;
    std::string plan;
    Entries pages; // the pages the road shows, in order
    // Layout page: a paper from the list and the rows per page with best fit off (0: best fit on)
    const char* paper;
    int rows;
    // Final options page
    const char* tagwith;
    const char* flag;
    const char* outline;
    // The kept chart
    Entries names;        // the task names of its lines, in order (empty: not checked)
    size_t lines;         // how many lines it has
    double width, height; // its page size
    int linesPerPage;
    Entries tags; // the cell tags of its lines (the tag field's values; empty: not checked)
    // Symbol text page: three title lines of one's own typed with Custom on (empty: Custom stays off)
    Entries customTitles;
    Entries titles; // the chart's three title lines
};

// A road is named by its path in the test's messages.
void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.path;
}

struct RoadTest : WizardTest, ::testing::WithParamInterface<Road> {
    void start(const Road& road)
    {
        for (const auto& [key, value] : exampleWizardSettings())
            settings.set(key, value);
        if (!road.plan.empty()) settings.set("msprojectfilename", road.plan);
    }
    void choose(platform::forms::ComboBox& list, const std::string& text)
    {
        const auto& entries = list.entries();
        const auto at = std::find(entries.begin(), entries.end(), text);
        ASSERT_NE(at, entries.end()) << text;
        user.choose(list, static_cast<int>(at - entries.begin()));
    }
    // Walks the road's pages with Next, makes its choices and presses Finish on the last page.
    Entries walk(const Road& road)
    {
        Entries seen;
        for (int step = 0; step < 8; ++step) {
            const Entries shown = shownPages();
            if (shown.size() != 1) {
                ADD_FAILURE() << "pages shown: " << ::testing::PrintToString(shown);
                return seen;
            }
            seen.push_back(shown.front());
            auto* page = dynamic_cast<wizard::WizardPage*>(wizard::pageNamed(p, shown.front()));
            if (shown.front() == "charttext") titleChoices(road);
            if (shown.front() == "FinalOptions") layoutChoices(road);
            if (shown.front() == "FinalOptions2") finalChoices(road);
            if (seen == road.pages) {
                EXPECT_TRUE(ends([&] { user.click(page->Finish); }));
                return seen;
            }
            if (!user.click(page->Next)) return seen;
        }
        return seen;
    }
    void titleChoices(const Road& road)
    {
        if (road.customTitles.empty()) return;
        auto& page = wizard::charttext(p);
        user.click(page.Custom);
        platform::forms::TextBox* boxes[] = {&page.title1override, &page.title2override,
                                             &page.title3override};
        for (size_t line = 0; line < 3; ++line) {
            user.type(*boxes[line], road.customTitles[line]);
            user.leave(*boxes[line]);
        }
    }
    void layoutChoices(const Road& road)
    {
        auto& layout = wizard::FinalOptions(p);
        // Reached straight from the first page, the bar graph's layout page is its last.
        EXPECT_EQ(layout.Next.enabled(), road.path != std::string("percentcompletebargraph"));
        if (road.paper) choose(layout.PaperSizes, road.paper);
        if (road.rows > 0) {
            user.click(layout.SetBestFit);
            EXPECT_TRUE(user.scroll(layout.VScroll1, road.rows));
        }
    }
    void finalChoices(const Road& road)
    {
        auto& final2 = wizard::FinalOptions2(p);
        if (road.tagwith) user.type(final2.TagWith, road.tagwith);
        if (road.flag) choose(final2.Flagged, road.flag);
        if (road.outline) choose(final2.MaxOutlineLevel, road.outline);
    }
    const platform::drayline::ChartDocument* keptChart()
    {
        auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(p.builder.objdrayline.get());
        return engine ? &engine->document() : nullptr;
    }
};

// The tag of each line's first cell: the value of the tag field for the line's task.
Entries cellTags(const platform::drayline::ChartDocument& doc)
{
    Entries tags;
    for (const auto& line : doc.lines)
        tags.push_back(line.cells[0].tag);
    return tags;
}

// The cells of the column that shows the task names.
Entries taskNames(const platform::drayline::ChartDocument& doc)
{
    size_t column = 0;
    while (column < doc.columns.size() && doc.columns[column].tag != "name")
        ++column;
    Entries cells;
    if (column == doc.columns.size()) return cells;
    for (const auto& line : doc.lines)
        cells.push_back(line.cells[column].text);
    return cells;
}

Entries numbered(const std::string& stem, int count)
{
    Entries names;
    for (int n = 1; n <= count; ++n)
        names.push_back(stem + std::to_string(n));
    return names;
}

std::vector<Road> roads()
{
    // Only the task named Text5 has a value in Text 5.
    Entries textFiveTags(30);
    textFiveTags[4] = "5";
    return {
        {.path = "standard",
         .category = nullptr,
         .type = nullptr,
         .plan = "",
         .pages = {"ChartTypes", "choosecolumns", "charttext", "FinalOptions", "FinalOptions2"},
         .paper = "Ansi D(34 by 22 in)",
         .rows = 4,
         .tagwith = nullptr,
         .flag = nullptr,
         .outline = "2",
         .names = {"Office move", "Planning", "Preparation", "Move"},
         .lines = 4,
         .width = 34,
         .height = 22,
         .linesPerPage = 4,
         .tags = {"1", "2", "6", "10"},
         .customTitles = {"Office move", "Spring 2027", "Draft"},
         .titles = {"Office move", "Spring 2027", "Draft"}},
        // The wall-sized Gantt skips the layout page and takes its own large page.
        {.path = "nosize",
         .category = "Gantt",
         .type = "Wall Sized Gantt",
         .plan = plansFolder + "task-text-2019.xml",
         .pages = {"ChartTypes", "choosecolumns", "charttext", "FinalOptions2"},
         .paper = nullptr,
         .rows = 0,
         .tagwith = "Text 5",
         .flag = nullptr,
         .outline = nullptr,
         .names = numbered("Text", 30),
         .lines = 30,
         .width = 44,
         .height = 22,
         .linesPerPage = 30,
         .tags = textFiveTags,
         .customTitles = {},
         // The plan has no title and no subject: the title boxes, and so the chart, show none.
         .titles = {"", "", ""}},
        {.path = "nocolumns",
         .category = "Stoplight",
         .type = "Stoplight Indicators",
         .plan = plansFolder + "task-flags-2019.xml",
         .pages = {"ChartTypes", "charttext", "FinalOptions", "FinalOptions2"},
         .paper = "Ansi B(17 by 11 in)",
         .rows = 0,
         .tagwith = nullptr,
         .flag = "Flag1",
         .outline = nullptr,
         .names = {"Flag1"},
         .lines = 1,
         .width = 17,
         .height = 11,
         .linesPerPage = 12,
         .tags = {"1"},
         .customTitles = {},
         .titles = {"", "", ""}},
        // Straight to the layout page, whose Finish is the road's end; the chart has no name column.
        {.path = "percentcompletebargraph",
         .category = "Special",
         .type = "Percent Complete Bar Graph",
         .plan = "",
         .pages = {"ChartTypes", "FinalOptions"},
         .paper = "Legal Size(14 by 8.5 in)",
         .rows = 20,
         .tagwith = nullptr,
         .flag = nullptr,
         .outline = nullptr,
         .names = {},
         .lines = 13,
         .width = 14,
         .height = 8.5,
         .linesPerPage = 20,
         .tags = numbered("", 13),
         .customTitles = {},
         .titles = {"Project Schedule", "Percent Complete Bar Graph", ""}},
    };
}

} // namespace

TEST_P(RoadTest, RunsFromTheFirstPageToAKeptChart)
{
    const Road& road = GetParam();
    // Empty: the example plan of the settings; the shared plans may be absent.
    if (!road.plan.empty() && !std::filesystem::exists(road.plan)) GTEST_SKIP() << "no plan at " << road.plan;
    start(road);
    ASSERT_FALSE(ends([&] { startup::main(p); }));
    EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text;
    auto& first = wizard::ChartTypes(p);
    if (road.category) {
        choose(first.MajorType, road.category);
        choose(first.MinorType, road.type);
    }
    const Entries seen = walk(road);
    EXPECT_EQ(seen, road.pages);
    EXPECT_EQ(p.wizard.wizardpath, road.path);
    for (const auto& message : desktop.messages)
        ADD_FAILURE() << message.text;
    const auto* doc = keptChart();
    ASSERT_NE(doc, nullptr);
    if (!road.names.empty()) {
        EXPECT_EQ(taskNames(*doc), road.names);
    }
    EXPECT_DOUBLE_EQ(doc->pageWidth, road.width);
    EXPECT_DOUBLE_EQ(doc->pageHeight, road.height);
    EXPECT_EQ(doc->lines.size(), road.lines);
    EXPECT_EQ(doc->linesPerPage, road.linesPerPage);
    if (!road.tags.empty()) {
        EXPECT_EQ(cellTags(*doc), road.tags);
    }
    EXPECT_EQ(Entries(doc->titles.begin(), doc->titles.end()), road.titles);
}

INSTANTIATE_TEST_SUITE_P(WizardRoads, RoadTest, ::testing::ValuesIn(roads()),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.path);
                         });
