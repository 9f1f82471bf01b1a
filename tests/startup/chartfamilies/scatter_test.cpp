// The scatter chart built the unattended way: a thin line per task with its labelled bar, and below
// a task with several children a shaded band over which the children's finishes are dealt in turn.
#include "familyroad.h"

#include "chartfamilies/familysteps.h"
#include "common/text.h"
#include "wizard/charttypespage.h"
#include "wizard/pages.h"
#include "wizard/scatterchoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace {

using buildtest::Harness;
using common::DateTime;
using familyroad::lineof;
using familyroad::symbolwithtag;
namespace dl = platform::drayline;

constexpr long rgb(long r, long g, long b)
{
    return r + 256 * g + 65536 * b;
}

// The two colour tables, entries 1..20.
const std::array<long, 20> strong = {rgb(0, 255, 255), rgb(0, 0, 255),   rgb(0, 255, 0), rgb(255, 0, 0),
                                     rgb(0, 128, 128), rgb(0, 0, 128),   rgb(0, 0, 0),   rgb(128, 0, 128),
                                     rgb(0, 255, 255), rgb(0, 0, 255),   rgb(0, 255, 0), rgb(255, 0, 0),
                                     rgb(0, 128, 128), rgb(0, 255, 255), rgb(0, 0, 255), rgb(0, 255, 0),
                                     rgb(255, 0, 0),   rgb(0, 128, 128), rgb(0, 0, 128), rgb(0, 0, 0)};
const std::array<long, 20> light = {
    rgb(255, 255, 255), rgb(255, 255, 204), rgb(255, 255, 180), rgb(255, 215, 180), rgb(255, 180, 180),
    rgb(153, 255, 204), rgb(153, 255, 153), rgb(255, 207, 62),  rgb(117, 255, 255), rgb(192, 192, 192),
    rgb(206, 174, 242), rgb(255, 255, 108), rgb(147, 255, 147), rgb(255, 255, 255), rgb(255, 255, 204),
    rgb(255, 255, 180), rgb(255, 215, 180), rgb(255, 180, 180), rgb(153, 255, 204), rgb(153, 255, 153)};
constexpr long bandShade = rgb(217, 240, 240);

// A child's text in its symbol's colour, but as dark as reads on the pale band (a contrast of
// 4.5 to 1): cyan, green, red and teal are darkened, the dark colours stay.
long textcolourof(long colour)
{
    const std::pair<long, long> darkened[] = {{rgb(0, 255, 255), rgb(0, 115, 115)},
                                              {rgb(0, 255, 0), rgb(0, 115, 0)},
                                              {rgb(255, 0, 0), rgb(204, 0, 0)},
                                              {rgb(0, 128, 128), rgb(0, 115, 115)}};
    for (const auto& [from, to] : darkened)
        if (from == colour) return to;
    return colour;
}
constexpr long white = rgb(255, 255, 255);

// Entries past 20 wrap round to 1; entry 0 is black.
long entry(const std::array<long, 20>& table, long place)
{
    return place < 1 ? 0 : table[static_cast<size_t>((place - 1) % 20)];
}

// What the n-th symbol of a band line shows (the eighth and later like the seventh): type,
// vertical level, text position, and the text position near the window's edge.
struct Arrangement {
    int type, level, position, near;
};
const Arrangement arrangements[] = {{1, 2, 5, 7}, {2, 1, 4, 7}, {2, 0, 4, 7}, {1, 2, 9, 7},
                                    {2, 1, 7, 4}, {2, 0, 7, 9}, {1, 2, 7, 4}};

std::string day(DateTime when)
{
    return common::formatDate(when, "mm/dd/yyyy");
}

struct Scatter {
    std::string field = "name"; // the label field
    long group = 8;             // the group size the build used: the chart type page's, untouched
};

struct Child {
    std::string uid, text;
    DateTime finish;
};

// The chart worked out from the plan read on its own: each task's line in plan order (blank rows
// take none), its labelled bar; for two or more children the band's lines, each child on line
// (sorted place mod lines), coloured by its place in the group; shades and grids where they belong.
void expectscatter(Harness& h, const std::string& path, const Scatter& s = {})
{
    familyroad::PlanTasks plan(path);
    const DateTime windowstart = chartfamilies::projectstart(h.p),
                   windowend = chartfamilies::projectfinish(h.p);
    const long span = common::daysBetween(windowstart, windowend);
    const long edge = static_cast<long>(common::roundHalfEven(span / 10.0));
    const auto label = [&](platform::Task& task) {
        return task.get(s.field == "name" ? std::string("Name") : "Text" + s.field.substr(4)).toText();
    };
    std::set<long> shaded, gridded;
    long line = 0, lastchild = 0;
    for (const auto& task : plan.tasks) {
        if (!task || task->get("OutlineLevel").toDouble() > h.p.wizard.maxoutlinelevel) continue;
        const long taskline = ++line;
        const std::string name = task->get("Name").toText(), uid = task->get("UniqueID").toText();
        SCOPED_TRACE(name + " on line " + std::to_string(taskline));
        ASSERT_LE(taskline, h.lines());
        const dl::Line& own = lineof(h, taskline);
        const int level = static_cast<int>(task->get("OutlineLevel").toDouble());
        EXPECT_EQ(h.cell(taskline, 2), name);
        EXPECT_EQ(h.celltag(taskline, 1), uid);
        EXPECT_EQ(own.outline, std::clamp(level, 1, 20));
        const DateTime start = familyroad::date(*task, "start"), finish = familyroad::date(*task, "Finish");
        const dl::Symbol* first = symbolwithtag(own, uid + ",Start");
        const dl::Symbol* last = symbolwithtag(own, uid + ",Finish");
        ASSERT_TRUE(first && last);
        // A label with no room beside its bar stands over it, on a line a text line taller (the
        // labels' places are held on the pages by LabelPlaces).
        const bool overbar = first->textPosition.value_or(13) == 12;
        EXPECT_EQ(own.height.value_or(0), overbar ? 0.45 : 0.25);
        EXPECT_EQ(first->toolbox, 15);
        EXPECT_EQ(day(first->when), day(start));
        EXPECT_EQ(common::hourOf(first->when), 8);
        EXPECT_EQ(common::minuteOf(first->when), common::minuteOf(finish));
        EXPECT_EQ(first->text[0], "(" + common::str(static_cast<double>(level)) + ") " + label(*task));
        EXPECT_EQ(first->bars[0].color.value_or(-1), entry(light, level));
        EXPECT_EQ(last->toolbox, 16);
        EXPECT_EQ(last->when, finish);

        std::vector<Child> children;
        for (const auto& child : task->outlinechildren()) {
            if (children.size() == 120) break;
            children.push_back(
                {child->get("UniqueID").toText(), label(*child), familyroad::date(*child, "Finish")});
        }
        if (children.size() > 1) {
            shaded.insert(taskline);
            if (taskline > 1) gridded.insert(taskline - 1);
            for (size_t i = 0; i < children.size(); ++i)
                for (size_t j = i + 1; j < children.size(); ++j)
                    if (common::daysBetween(children[i].finish, children[j].finish) < 0)
                        std::swap(children[i], children[j]);
            const long n = static_cast<long>(children.size());
            const long lines = std::clamp(
                static_cast<long>(common::roundHalfEven(static_cast<double>(n) / s.group + 0.5)), 1L, n);
            for (long j = 0; j < n; ++j) {
                const Child& child = children[static_cast<size_t>(j)];
                const long bandline = taskline + 1 + j % lines;
                SCOPED_TRACE("child " + child.uid + " on band line " + std::to_string(bandline));
                ASSERT_LE(bandline, h.lines());
                const dl::Symbol* symbol =
                    symbolwithtag(lineof(h, bandline), child.uid + ",Finish," + s.field);
                ASSERT_TRUE(symbol);
                EXPECT_EQ(symbol->when, child.finish);
                EXPECT_EQ(symbol->text[0], child.text);
                const long colour = entry(strong, j % s.group + 1);
                EXPECT_EQ(symbol->color.value_or(-1), colour);
                EXPECT_EQ(symbol->textColor.value_or(-1), textcolourof(colour));
                const Arrangement& a = arrangements[std::min<long>(j / lines, 6)];
                EXPECT_EQ(symbol->toolbox, a.type);
                EXPECT_EQ(symbol->verticalLevel.value_or(-1), a.level);
                const bool startedge = j / lines < 4;
                const long days = startedge ? common::daysBetween(windowstart, child.finish)
                                            : common::daysBetween(child.finish, windowend);
                EXPECT_EQ(symbol->textPosition.value_or(-1), span > 0 && days < edge ? a.near : a.position);
            }
            for (long bandline = taskline + 1; bandline <= taskline + lines; ++bandline) {
                const dl::Line& band = lineof(h, bandline);
                // Taller where its labels crowd (the label tests look at where they stand).
                EXPECT_GE(band.height.value_or(0), 0.6);
                EXPECT_EQ(h.cell(bandline, 2), name);
                EXPECT_TRUE(std::is_sorted(band.symbols.begin(), band.symbols.end(),
                                           [](const auto& a, const auto& b) { return a.when < b.when; }));
                shaded.insert(bandline);
            }
            line = taskline + lines;
            lastchild = taskline + 1 + (n - 1) % lines;
        }
        if (lastchild >= 2) gridded.insert(lastchild);
    }
    EXPECT_EQ(h.lines(), line);
    for (long number = 1; number <= std::min(line, h.lines()); ++number) {
        SCOPED_TRACE("styles of line " + std::to_string(number));
        const auto& elements = lineof(h, number).elements;
        for (int element = 0; element <= 2; ++element) {
            const auto it = elements.find(element);
            const bool shade = it != elements.end() && it->second.shade;
            EXPECT_EQ(shade, shaded.count(number) == 1);
            if (shade) {
                EXPECT_EQ(*it->second.shade, bandShade);
                EXPECT_EQ(it->second.effectShade.value_or(-1), white);
                EXPECT_EQ(it->second.effect, 3);
            }
            const bool grid = it != elements.end() && it->second.gridStyle >= 0;
            EXPECT_EQ(grid, gridded.count(number) == 1);
            if (grid) {
                EXPECT_EQ(it->second.gridStyle, 1); // a hairline, a shade darker than the band
                EXPECT_EQ(it->second.gridColour.value_or(-1), 150 + 190 * 256 + 190L * 65536);
            }
        }
    }
}

// The closing ran: symbols sized, lines of 1.2", links hidden, symbol size 1, the plan's titles.
// The page is fitted before the titles are set: a plan without a subject clears title line 2
// afterwards, and the fitted lines then stand for one title line more.
void expectclosed(Harness& h, const std::string& title, const std::string& subject)
{
    EXPECT_FALSE(h.document().showLinks);
    EXPECT_DOUBLE_EQ(h.document().globalSymbolSize, 1.0);
    const double height = h.chart->getscheduleheight().toDouble() - (subject.empty() ? 0.3 : 0);
    EXPECT_EQ(h.document().linesPerPage, static_cast<int>(common::roundHalfEven(height / 1.2)));
    for (const auto& line : h.document().lines)
        for (const auto& symbol : line.symbols)
            EXPECT_EQ(symbol.size, 0.7);
    EXPECT_EQ(h.document().titles[0], title);
    EXPECT_EQ(h.document().titles[1], subject);
    EXPECT_EQ(h.p.startup.statustext, "finish");
    EXPECT_TRUE(h.engine().session().keepOpen);
}

TEST(Scatter, TheExampleGivesEachSummaryABandOfItsChildrensFinishes)
{
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "scatterchart", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "scatterchart-office-move");
    expectscatter(h, familyroad::example());
    // Office move, its band, Planning, its band, three tasks, Preparation ... 17 lines.
    EXPECT_EQ(h.lines(), 17);
    EXPECT_EQ(lineof(h, 3).symbols.at(0).text[0], "( 2) Planning");
    // The edge rule by hand: the plan runs from 03/01/2027 to 04/07/2027, 37 days, and a label
    // nearer the window's edge than a tenth of that (3.7, rounded 4 days) turns away from it.
    // Agree budget (first of Planning's children, 2 days in) takes the first symbol's near place
    // 7; Planning (first of the plan's summaries, 10 days in) keeps its 5.
    EXPECT_EQ(common::daysBetween(chartfamilies::projectstart(h.p), chartfamilies::projectfinish(h.p)), 37);
    const dl::Symbol* agreeBudget = symbolwithtag(lineof(h, 4), "3,Finish,name");
    const dl::Symbol* planning = symbolwithtag(lineof(h, 2), "2,Finish,name");
    ASSERT_TRUE(agreeBudget && planning);
    EXPECT_EQ(agreeBudget->textPosition.value_or(-1), 7);
    EXPECT_EQ(planning->textPosition.value_or(-1), 5);
    EXPECT_EQ(h.p.wizard.finishtextfield, "name");
    EXPECT_EQ(h.p.wizard.scattervariable, 8); // as the chart type page shows it untouched
    expectclosed(h, "Office move", "Moving the team to the new office");
    // Only the name column shows, under its heading.
    const auto& columns = h.document().columns;
    EXPECT_EQ(columns[1].heading1, "Task Name");
    EXPECT_GT(columns[1].width, 0);
    for (size_t c = 0; c < columns.size(); ++c)
        if (c != 1) {
            EXPECT_EQ(columns[c].width, 0) << "column " << c + 1;
        }
    EXPECT_FALSE(h.document().symbolFillToStatus); // the palette's colours show whole
    EXPECT_EQ(h.document().toolboxSymbols.at(4).shape, 49);
    EXPECT_EQ(h.document().toolboxSymbols.at(5).shape, 3);
    EXPECT_EQ(h.document().toolboxSymbols.at(5).fill, rgb(0, 0, 128));
    EXPECT_NE(
        std::find(h.desktop.statusTexts.begin(), h.desktop.statusTexts.end(), "(ESC to Cancel) Task: 17"),
        h.desktop.statusTexts.end());
}

// Twelve children of one summary, several on one day: two band lines at group 10, three at 5.
TEST(Scatter, TheLegacySampleDealsTwelveChildrenByGroupSize)
{
    const auto path = familyroad::sharedplan("legacy-sample.xml");
    if (!path) GTEST_SKIP() << "the shared plans are not here";
    for (const auto& [group, bandlines] : {std::pair{10, 2L}, std::pair{5, 3L}}) {
        SCOPED_TRACE("group " + std::to_string(group));
        Harness h;
        h.p.wizard.scattervariable = static_cast<std::int16_t>(group);
        ASSERT_TRUE(familyroad::build(h, "scatterchart", *path));
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        if (group == 10) familyroad::savepage(h, "scatterchart-legacy-sample");
        expectscatter(h, *path, {"name", group});
        long longest = 0, run = 0;
        for (const auto& line : h.document().lines) {
            run = line.height.value_or(0) >= 0.6 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_EQ(longest, bandlines);
    }
}

TEST(Scatter, TheWorkplanKeepsSixLevelsAndNoLinesForBlankRows)
{
    const auto path = familyroad::sharedplan("workplan-01145024.xml");
    if (!path) GTEST_SKIP() << "the shared plans are not here";
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "scatterchart", *path));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "scatterchart-workplan-01145024");
    expectscatter(h, *path);
}

TEST(Scatter, TextFieldsLabelTheTasks)
{
    const auto path = familyroad::sharedplan("task-text-2019.xml");
    if (!path) GTEST_SKIP() << "the shared plans are not here";
    Harness h;
    h.p.wizard.starttextfield = "text1";
    ASSERT_TRUE(familyroad::build(h, "scatterchart", *path));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "scatterchart-task-text-2019");
    expectscatter(h, *path, {"text1", 8});
}

// The chart type page's list names the label field, unless it names something else (the list
// also holds the plan's resources) or the chart is built from a custom template.
TEST(Scatter, TheLabelFieldComesFromTheChartTypePage)
{
    struct Case {
        const char* listed;
        const char* category;
        const char* field;
    };
    const Case cases[] = {
        {"Text 2", "summary", "text2"}, {"Name", "summary", "name"},  {"Facilities team", "summary", "text3"},
        {"Text31", "summary", "text3"}, {"Text2", "custom", "text3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listed) + " / " + c.category);
        Harness h;
        h.p.wizard.starttextfield = "text3";
        // As the chart type page's Next or Finish leaves it.
        h.p.wizard.scatterlabelfield = wizard::scatterlabelfield(c.listed);
        ASSERT_TRUE(familyroad::build(h, "scatterchart", familyroad::example(), c.category));
        EXPECT_EQ(h.p.wizard.starttextfield, c.field);
        const dl::Symbol* child = symbolwithtag(lineof(h, 2), "2,Finish," + std::string(c.field));
        EXPECT_TRUE(child);
    }
}

// 25 children finishing one a day in reverse outline order: at group 10 three band lines, the
// sorted children 1, 4, 7 ... on the first, the colours 1..10 and again from 1; group sizes 0 (the
// chart type page's 8 as it opens, four band lines), 25 (colours past the table's 20 wrap round) and
// 300 draw too. Of the chain nested to level 21 the outline limit keeps level 20, whose bar takes
// the palette's last entry.
TEST(Scatter, TwentyFiveChildrenAndTheDeepestOutline)
{
    const std::string path = buildtest::fixture("../chartfamilies/scatter-bands.xml");
    struct Case {
        int group;      // as the wizard holds it
        long used;      // as the build uses it
        long bandlines; // of Release's 25 children
    };
    for (const Case& c : {Case{10, 10, 3}, Case{0, 8, 4}, Case{25, 25, 2}, Case{300, 300, 1}}) {
        SCOPED_TRACE("group " + std::to_string(c.group));
        Harness h;
        h.p.wizard.scattervariable = static_cast<std::int16_t>(c.group);
        ASSERT_TRUE(familyroad::build(h, "scatterchart", path));
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        EXPECT_EQ(h.p.wizard.scattervariable, c.used);
        if (c.group == 10) familyroad::savepage(h, "scatterchart-bands");
        expectscatter(h, path, {"name", c.used});
        // Part 25 finishes first: it opens the first band line, Part 24 the second.
        EXPECT_EQ(lineof(h, 2).symbols.front().text[0], "Part 25");
        if (c.bandlines > 1) {
            EXPECT_EQ(lineof(h, 3).symbols.front().text[0], "Part 24");
        }
        EXPECT_EQ(h.cell(1 + c.bandlines + 1, 2), "Part 01");
        const dl::Line& deepest = h.document().lines.back();
        EXPECT_EQ(h.cell(h.lines(), 2), "Deep 20");
        ASSERT_EQ(deepest.symbols.size(), 2u);
        EXPECT_EQ(deepest.symbols[0].bars[0].color.value_or(-1), rgb(153, 255, 153));
        EXPECT_EQ(deepest.outline, 20);
    }
}

TEST(Scatter, EscAfterTheThirdTaskKeepsItsLinesAndCloses)
{
    Harness h;
    h.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(familyroad::build(h, "scatterchart", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty());
    // Office move and its band, Planning and its band, Agree budget.
    ASSERT_EQ(h.lines(), 5);
    EXPECT_EQ(h.cell(5, 2), "Agree budget");
    EXPECT_EQ(lineof(h, 5).symbols.size(), 2u);
    expectclosed(h, "Office move", "Moving the team to the new office");
}

// With the Flag1 filter: Alpha's children are all filtered out (its line is shaded, no band), the
// undated task fails once with a message and its line is taken over by Beta, the blank row takes
// no line. A filter no task passes leaves an empty chart with its titles.
TEST(Scatter, FilteredChildrenAnUndatedTaskAndAFilterNoTaskPasses)
{
    Harness h;
    h.p.wizard.taskfilterfield = "Flag1";
    ASSERT_TRUE(
        familyroad::build(h, "scatterchart", buildtest::fixture("../chartfamilies/summary-filtered.xml")));
    const auto shown = familyroad::messages(h);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"NA\" is not a date"), std::string::npos) << shown[0];
    ASSERT_EQ(h.lines(), 3);
    EXPECT_EQ(h.cell(1, 2), "Alpha");
    EXPECT_TRUE(lineof(h, 1).elements.at(0).shade);
    EXPECT_EQ(h.cell(2, 2), "Beta");
    EXPECT_EQ(lineof(h, 2).symbols.size(), 2u);
    EXPECT_EQ(h.cell(3, 2), "Gamma");
    expectclosed(h, "Summary filtered", "");

    Harness none;
    none.p.wizard.taskfilterfield = "Flag2";
    ASSERT_TRUE(familyroad::build(none, "scatterchart", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(none).empty());
    EXPECT_EQ(none.lines(), 0);
    expectclosed(none, "Office move", "Moving the team to the new office");
}

} // namespace
