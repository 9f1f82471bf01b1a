// The stoplight cell of the step-by-step Gantt chart and the cost and schedule status cells.
#include "armsbuild.h"

#include "builder/statuscells.h"
#include "common/text.h"
#include "platform/drayline/render/cellvalues.h"
#include "platform/drayline/templates.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using buildtest::Harness;

TEST(StatusCells, CostAndScheduleStatusFollowTheirRules)
{
    Harness h;
    h.openplan("status-cells.xml");
    struct Case {
        long uid;
        std::string cost;
        std::string schedule;
    } cases[] = {{1, " 2", " 2"}, {2, " 3", " 3"}, {3, " 1", " 1"}, {4, " 2", " 2"}};
    for (const auto& c : cases) {
        auto task = h.p.builder.objproject->tasks()->UniqueID(c.uid);
        EXPECT_EQ(builder::coststatusvalue(*task), c.cost) << c.uid;
        EXPECT_EQ(builder::schedulestatusvalue(*task), c.schedule) << c.uid;
    }
}

TEST(StatusCells, TheStoplightCellComparesAsItsKindSays)
{
    Harness h;
    h.openplan("status-cells.xml");
    auto& w = h.p.wizard;
    w.stoplight1 = "number1";
    w.stoplight2 = "start";
    w.stoplight3 = "finish";
    w.stoplight4 = "number2";
    w.stoplight5 = "number3";
    struct Case {
        std::string kind;
        long uid;
        std::string cell;
    } cases[] = {
        {"singlenumber", 1, "1"},
        {"singlenumber", 2, "2"},
        {"singlenumber", 3, "3"},
        {"singlenumber", 4, ""},
        {"SingleNumber", 3, "3"},
        {"comparetwonumbercolumns", 1, "2"},
        {"comparetwonumbercolumns", 2, "1"},
        {"comparetwonumbercolumns", 3, "3"},
        {"comparetwodatecolumns", 1, "3"},
        {"none", 1, ""},
    };
    for (const auto& c : cases) {
        w.stoplighttype = c.kind;
        auto task = h.p.builder.objproject->tasks()->UniqueID(c.uid);
        EXPECT_EQ(builder::stoplightcellvalue(h.p, *task), c.cell) << c.kind << " " << c.uid;
    }
    // Dates compared the other way round, and a date with itself.
    w.stoplighttype = "comparetwodatecolumns";
    w.stoplight2 = "finish";
    w.stoplight3 = "start";
    auto first = h.p.builder.objproject->tasks()->UniqueID(1);
    EXPECT_EQ(builder::stoplightcellvalue(h.p, *first), "1");
    w.stoplight3 = "finish";
    EXPECT_EQ(builder::stoplightcellvalue(h.p, *first), "2");
}

TEST(StatusCells, OnlyTheColumnsTheChartTypeSetUpAreWritten)
{
    Harness h;
    h.openplan("status-cells.xml");
    auto task = h.p.builder.objproject->tasks()->UniqueID(2);
    builder::putoutstatuscells(h.p, *task, 1);
    EXPECT_EQ(h.lines(), 0);

    h.p.builder.coststatuscolumn = 12;
    h.p.builder.schedulestatuscolumn = 11;
    builder::putoutstatuscells(h.p, *task, 1);
    EXPECT_EQ(h.cell(1, 12), " 3");
    EXPECT_EQ(h.cell(1, 11), " 3");
}

// What a type needs of the plan before it has anything to show: the coded charts codes in Text1
// (and the timeline its window), the single-resource and overallocated charts a resource chosen
// and overallocated, the space saver tasks without children, whose cells it fills.
struct PlanFor {
    const char* key;
    const char* plan; // under the test data
    const char* resource = "";
};
const PlanFor plansFor[] = {
    {"codedsymbols", "chartfamilies/coded-tasks.xml"},
    {"codedsymbolswithslips", "chartfamilies/coded-tasks.xml"},
    {"codedpresentationtimeline", "chartfamilies/coded-tasks.xml"},
    {"dynamicrollup", "chartfamilies/coded-rollup.xml"},
    {"singleresource", "timephased/resources.xml", "Crew"},
    {"overallocated", "timephased/resources.xml", "Crew"},
    {"spacesaver", "builder/twelve-tasks.xml"},
};

// Columns a type fills for its own use and keeps out of sight.
struct WorkColumn {
    const char* key;
    int column;
    const char* why;
};
const WorkColumn workColumns[] = {
    {"percentcompletebargraph", 1, "the task's finish: the bars stand on a fixed window"},
    {"spacesaver", 10, "marks the lines a group of packed children takes"},
    {"evspipercentagebar", 13, "the SPI the bar stands for"},
    {"evspipercentagebar", 14, "the bar's length, the SPI as a percent"},
    {"unstartedtasks", 1, "the type hides its name column: each bar carries its name"},
    {"unstartedtasks", 2, "the type hides its start column: the bar starts there"},
    {"tasksbyresource", 7, "the resource: its own line above names it"},
    {"unstartedtasksbyresource", 7, "the resource: its own line above names it"},
};

bool isWorkColumn(const std::string& key, int column)
{
    for (const auto& w : workColumns)
        if (key == w.key && column == w.column) return true;
    return false;
}

// On the program's own template of every type, every cell the type writes lies in a column that
// shows it (but for the work columns above), no shown column is left empty,
// and a stoplight column shows each of its cells as a light that the legend names.
TEST(StatusCells, EveryTemplateShowsTheCellsItsTypeWrites)
{
    for (const std::string& key : platform::drayline::templateTypeKeys()) {
        SCOPED_TRACE(key);
        Harness h;
        std::string plan = armstest::exampleplan();
        for (const auto& needs : plansFor) {
            if (key != needs.key) continue;
            plan = std::string(PRW_TEST_DATA) + "/" + needs.plan;
            h.p.wizard.resourcename = needs.resource;
        }
        if (key == "codedpresentationtimeline") {
            h.p.wizard.codedtimelinestartdate = "03/03/2025";
            h.p.wizard.codedtimelinefinishdate = "03/26/2025";
        }
        ASSERT_TRUE(armstest::buildtype(h, key, false, {}, plan));
        EXPECT_TRUE(armstest::messages(h).empty()) << armstest::messages(h).front();
        const auto& doc = h.document();
        std::set<int> legendSymbols;
        for (const auto& [number, item] : doc.legend)
            if (!item.text1.empty()) legendSymbols.insert(item.a);
        for (int column = 1; column <= 20; ++column) {
            const auto& c = doc.columns[static_cast<size_t>(column - 1)];
            const bool shown = c.width > 0 && !c.hidden;
            bool written = false;
            bool showsValues = false; // what the page shows, calculated columns worked out
            for (const auto& line : doc.lines) {
                written = written || !line.cells[static_cast<size_t>(column - 1)].text.empty();
                showsValues =
                    showsValues || !platform::drayline::render::shownText(doc, line, column).empty();
            }
            EXPECT_TRUE(shown || !written || isWorkColumn(key, column))
                << "column " << column << " is written but not shown";
            EXPECT_FALSE(shown && isWorkColumn(key, column)) << "work column " << column << " is shown";
            // Headed or not: an empty strip beside the lines (a light column that draws no light) is
            // a fault of the template.
            EXPECT_TRUE(showsValues || !shown) << "column " << column << " shows nothing";
            if (!shown || common::keyOf(c.smart) != "stoplight") continue;
            for (const auto& line : doc.lines) {
                const std::string& text = line.cells[static_cast<size_t>(column - 1)].text;
                if (text.empty()) continue;
                const auto light = platform::drayline::render::stoplightSymbol(c, text);
                ASSERT_TRUE(light.has_value())
                    << "column " << column << " shows \"" << text << "\" as no light";
                EXPECT_TRUE(legendSymbols.count(*light))
                    << "column " << column << ": light " << *light << " is not in the legend";
            }
        }
    }
}

} // namespace
