// The colour-coded rollups built the unattended way: a line per task with its name, summaries
// twice as tall without a symbol, every other task a coloured bar on its line's middle.
#include "familyroad.h"

#include "common/text.h"
#include "platform/drayline/render/pagelayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <variant>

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

// The pale palette's thirteen colours, taken in turn.
const std::array<long, 13> colours = {
    rgb(255, 255, 255), rgb(255, 255, 204), rgb(255, 255, 180), rgb(255, 215, 180), rgb(255, 180, 180),
    rgb(153, 255, 204), rgb(153, 255, 153), rgb(255, 207, 62),  rgb(117, 255, 255), rgb(192, 192, 192),
    rgb(206, 174, 242), rgb(255, 255, 108), rgb(147, 255, 147)};

// The chart worked out from the plan read on its own. Every summary line has one height, twice the
// start's line height when the caller knows it.
void expectrollup(Harness& h, const std::string& path, std::optional<double> summaryheight = std::nullopt)
{
    familyroad::PlanTasks plan(path);
    long line = 0, ordinary = 0;
    for (const auto& task : plan.tasks) {
        if (!task) continue;
        ++line;
        const std::string name = task->get("Name").toText(), uid = task->get("UniqueID").toText();
        SCOPED_TRACE(name + " on line " + std::to_string(line));
        ASSERT_LE(line, h.lines());
        const dl::Line& chartline = lineof(h, line);
        const int level = static_cast<int>(task->get("OutlineLevel").toDouble());
        EXPECT_EQ(h.cell(line, 1), name);
        EXPECT_EQ(h.celltag(line, 1), uid);
        EXPECT_EQ(chartline.outline, std::clamp(level, 1, 20));
        if (task->get("Summary").toBool()) {
            if (!summaryheight) summaryheight = chartline.height;
            EXPECT_GT(chartline.height.value_or(0), 0);
            EXPECT_NEAR(chartline.height.value_or(0), summaryheight.value_or(-1), 1e-9);
            EXPECT_TRUE(chartline.symbols.empty());
            continue;
        }
        // A task line takes no more than its bar and label need (a label beside its bar less than
        // one above or below it), so that a page holds as many as fit.
        EXPECT_TRUE(chartline.height && *chartline.height > 0.2 && *chartline.height < 0.75)
            << chartline.height.value_or(0);
        const long colour = colours[static_cast<size_t>(ordinary % 13)];
        ++ordinary;
        const DateTime start = familyroad::date(*task, "start"), finish = familyroad::date(*task, "Finish");
        const dl::Symbol* first = symbolwithtag(chartline, uid + ",Start");
        const dl::Symbol* last = symbolwithtag(chartline, uid + ",Finish");
        ASSERT_TRUE(first && last);
        ASSERT_EQ(chartline.symbols.size(), 2u);
        EXPECT_EQ(first->toolbox, 3);
        EXPECT_EQ(common::formatDate(first->when, "mm/dd/yyyy"), common::formatDate(start, "mm/dd/yyyy"));
        EXPECT_EQ(common::hourOf(first->when), 8);
        EXPECT_EQ(common::minuteOf(first->when), common::minuteOf(finish));
        EXPECT_EQ(first->text[0], "(" + common::str(static_cast<double>(level)) + ") " + name);
        EXPECT_EQ(first->bars[0].connector, 2);
        EXPECT_EQ(first->bars[0].color.value_or(-1), colour);
        EXPECT_EQ(last->toolbox, 4);
        EXPECT_EQ(last->when, finish);
        for (const dl::Symbol* symbol : {first, last}) {
            EXPECT_EQ(symbol->color.value_or(-1), colour);
            EXPECT_EQ(symbol->verticalLevel.value_or(-1), 0); // on the line's middle
        }
    }
    EXPECT_EQ(h.lines(), line);
}

// The closing ran. The page is fitted before the titles are set: a plan without a subject clears
// title line 2 afterwards, and the fitted lines then stand for one title line more.
void expectclosed(Harness& h, const std::string& title, const std::string& subject)
{
    EXPECT_FALSE(h.document().showLinks);
    EXPECT_DOUBLE_EQ(h.document().globalSymbolSize, 1.0);
    const double height = h.chart->getscheduleheight().toDouble() - (subject.empty() ? 0.3 : 0);
    EXPECT_EQ(h.document().linesPerPage, static_cast<int>(common::roundHalfEven(height / 1.2)));
    EXPECT_EQ(h.document().titles[0], title);
    EXPECT_EQ(h.document().titles[1], subject);
    EXPECT_EQ(h.p.startup.statustext, "finish");
    EXPECT_EQ(h.p.wizard.maxoutlinelevel, 2);
    EXPECT_TRUE(h.engine().session().keepOpen);
}

// The three keys build one chart in three looks; deeper tasks than the outline limit of 2 are put
// out like all others. The example keeps its two titles throughout: the summaries' lines are twice
// the schedule's height shared by the template's 12 lines.
TEST(ColorCodedRollup, EachKeyBuildsTheExampleInItsLook)
{
    struct Case {
        const char* key;
        int bartype, labelposition;
    };
    for (const Case& c : {Case{"colorcodedrollup1", 7, 13}, Case{"colorcodedrollup2", 3, 12},
                          Case{"colorcodedrollup3", 4, 6}}) {
        SCOPED_TRACE(c.key);
        Harness h;
        ASSERT_TRUE(familyroad::build(h, c.key, familyroad::example(), "gantt"));
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        familyroad::savepage(h, std::string(c.key) + "-office-move");
        expectrollup(h, familyroad::example(), 2 * h.chart->getscheduleheight().toDouble() / 12);
        EXPECT_EQ(h.lines(), 13);
        EXPECT_EQ(h.document().toolboxConnectors.at(2).type, c.bartype);
        EXPECT_EQ(h.document().toolboxSymbols.at(3).textPosition, c.labelposition);
        expectclosed(h, "Office move", "Moving the team to the new office");
        EXPECT_EQ(h.document().columns[0].tag, "name");
        EXPECT_FALSE(h.document().connectorFillToStatus);
    }
}

// Every key fills its pages: a page holds more lines than the 1.2" lines the page fitting counts
// with, also where the labels stand above or below the bars (2 and 3).
TEST(ColorCodedRollup, TheSharedPlansKeepTheLevelAndColourTurnsOverSummaries)
{
    for (const char* name : {"workplan-01145024.xml", "legacy-sample.xml"}) {
        const auto path = familyroad::sharedplan(name);
        if (!path) GTEST_SKIP() << "the shared plans are not here";
        for (const char* key : {"colorcodedrollup1", "colorcodedrollup2", "colorcodedrollup3"}) {
            SCOPED_TRACE(std::string(key) + " " + name);
            Harness h;
            ASSERT_TRUE(familyroad::build(h, key, *path, "gantt"));
            EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
            familyroad::savepage(h, std::string(key) + "-" +
                                        std::string(name).substr(0, std::string(name).size() - 4));
            expectrollup(h, *path);
            const auto [first, end] = dl::pageLines(h.document(), 1);
            EXPECT_GT(end - first, h.document().linesPerPage);
        }
    }
}

// On the user's own template the arm sets up the toolbox first; the chart is the same.
// Each task has a line of its own, the rows standing one height apart: on page 1 of the three
// looks, on the example and on shared plans of one level and of many, every bar sits on its
// row's middle (to a point) and its label within the row, clear of the rules above and below.
TEST(ColorCodedRollup, BarsAndLabelsSitOnTheirRowsMiddle)
{
    namespace render = platform::drayline::render;
    constexpr double point = 1.0 / 72;
    std::vector<std::string> plans{familyroad::example()};
    for (const char* name : {"workplan-01145024.xml", "task-baselines-2019.xml", "legacy-sample.xml"})
        if (auto plan = familyroad::sharedplan(name)) plans.push_back(*plan);
    for (const char* key : {"colorcodedrollup1", "colorcodedrollup2", "colorcodedrollup3"})
        for (const std::string& plan : plans) {
            SCOPED_TRACE(std::string(key) + " on " + plan);
            Harness h;
            ASSERT_TRUE(familyroad::build(h, key, plan, "gantt"));
            const render::ChartLayout layout(h.document());
            const render::PageList page = layout.page(1);
            std::map<int, std::pair<double, double>> rows; // line: top, bottom, from its cells
            for (const render::Item& item : page.items)
                if (const auto* run = std::get_if<render::TextRun>(&item.shape);
                    run && item.role == render::Role::Cell)
                    rows[item.line] = {run->box.y, run->box.bottom()};
            long bars = 0;
            for (const render::Item& item : page.items) {
                const auto row = rows.find(item.line);
                if (row == rows.end()) continue;
                const auto [top, bottom] = row->second;
                SCOPED_TRACE("line " + std::to_string(item.line));
                if (const auto* bar = std::get_if<render::RectShape>(&item.shape);
                    bar && item.role == render::Role::Bar) {
                    EXPECT_NEAR(bar->box.y + bar->box.h / 2, (top + bottom) / 2, point);
                    ++bars;
                } else if (const auto* run = std::get_if<render::TextRun>(&item.shape);
                           run && item.role == render::Role::SymbolText) {
                    EXPECT_GE(run->box.y, top + point) << run->text;
                    EXPECT_LE(run->box.bottom(), bottom - point) << run->text;
                }
            }
            EXPECT_GT(bars, 2);
        }
}

TEST(ColorCodedRollup, ACustomTemplateBuildsTheSameLines)
{
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "colorcodedrollup2", familyroad::example(), "custom"));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    expectrollup(h, familyroad::example());
}

TEST(ColorCodedRollup, EscAfterTheThirdTaskKeepsItsLinesAndCloses)
{
    Harness h;
    h.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(familyroad::build(h, "colorcodedrollup1", familyroad::example(), "gantt"));
    EXPECT_TRUE(familyroad::messages(h).empty());
    ASSERT_EQ(h.lines(), 3);
    EXPECT_EQ(h.cell(3, 1), "Agree budget");
    EXPECT_EQ(lineof(h, 3).symbols.size(), 2u);
    expectclosed(h, "Office move", "Moving the team to the new office");
}

// With the Flag1 filter Alpha's children are left out; the undated task fails once and keeps an
// empty line; the blank row takes none.
TEST(ColorCodedRollup, TheFilterAppliesAndAnUndatedTaskFailsOnce)
{
    Harness h;
    h.p.wizard.taskfilterfield = "Flag1";
    ASSERT_TRUE(familyroad::build(h, "colorcodedrollup1",
                                  buildtest::fixture("../chartfamilies/summary-filtered.xml"), "gantt"));
    const auto shown = familyroad::messages(h);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"NA\" is not a date"), std::string::npos) << shown[0];
    ASSERT_EQ(h.lines(), 4);
    EXPECT_EQ(h.cell(1, 1), "Alpha");
    EXPECT_TRUE(lineof(h, 1).symbols.empty());
    EXPECT_EQ(h.cell(2, 1), "");
    EXPECT_EQ(h.cell(3, 1), "Beta");
    EXPECT_EQ(lineof(h, 3).symbols.at(0).verticalLevel.value_or(-1), 0);
    EXPECT_EQ(h.cell(4, 1), "Gamma");
    EXPECT_EQ(lineof(h, 4).symbols.at(0).verticalLevel.value_or(-1), 0);
    expectclosed(h, "Summary filtered", "");
}

} // namespace
