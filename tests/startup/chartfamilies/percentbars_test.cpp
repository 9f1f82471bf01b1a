// The percent complete bar chart built the unattended way: every task on a line with its name and
// percent, a bar from 1 January 2001 as many days long as the percent, or "Not Started".
#include "familyroad.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using buildtest::Harness;
using familyroad::lineof;
namespace dl = platform::drayline;

// The lines of a plan whose percents are whole numbers from 0 to 100, as the plan application
// writes them: each shows its task's own figure, as a bar of as many days. Answers how many tasks
// are partly done.
long expectbars(Harness& h, const std::string& path)
{
    familyroad::PlanTasks plan(path);
    const common::DateTime start = common::makeDate(2001, 1, 1);
    long line = 0, partly = 0;
    for (const auto& task : plan.tasks) {
        ++line;
        SCOPED_TRACE("line " + std::to_string(line));
        EXPECT_LE(line, h.lines());
        if (line > h.lines()) return partly;
        const dl::Line& chartline = lineof(h, line);
        if (!task) {
            EXPECT_TRUE(chartline.symbols.empty());
            EXPECT_EQ(h.cell(line, 3), "");
            continue;
        }
        EXPECT_EQ(h.cell(line, 3), task->get("Name").toText());
        EXPECT_EQ(h.celltag(line, 1), task->get("UniqueID").toText());
        EXPECT_EQ(h.cell(line, 1), task->get("Finish").toText());
        const long percent = task->get("percentcomplete").toLong();
        EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
        if (percent > 0 && percent < 100) ++partly;
        EXPECT_EQ(h.cell(line, 2), " " + std::to_string(percent));
        if (percent > 0) {
            EXPECT_EQ(chartline.symbols.size(), 2u);
            if (chartline.symbols.size() != 2u) continue;
            EXPECT_EQ(chartline.symbols[0].when, start);
            EXPECT_EQ(chartline.symbols[1].when, common::addDays(start, percent));
            EXPECT_EQ(chartline.symbols[0].bars[0].connector, 2);
        } else {
            EXPECT_EQ(chartline.symbols.size(), 1u);
            if (chartline.symbols.size() != 1u) continue;
            EXPECT_EQ(chartline.symbols[0].when, start);
            EXPECT_EQ(chartline.symbols[0].toolbox, 5);
            EXPECT_EQ(chartline.symbols[0].text[0], "Not Started");
            EXPECT_EQ(chartline.symbols[0].tag, "");
        }
    }
    EXPECT_EQ(h.lines(), line);
    const auto& d = h.document();
    EXPECT_TRUE(d.columns[0].hidden);
    EXPECT_EQ(d.columns[1].heading1, "%");
    EXPECT_EQ(d.columns[2].heading1, "Task Name");
    EXPECT_TRUE(d.start && d.end);
    if (d.start && d.end) {
        EXPECT_EQ(*d.start, start);
        EXPECT_EQ(*d.end, common::makeDate(2001, 4, 10));
    }
    EXPECT_TRUE(common::iequals(d.headings[0].unit, "custom"));
    EXPECT_TRUE(common::iequals(d.headings[1].unit, "daily"));
    EXPECT_EQ(d.headings[1].count, 3);
    return partly;
}

TEST(PercentCompleteBars, ThePlansGetTheirPercentsAsBars)
{
    // The tasks partly done each plan holds: the example 4, the time-phased plan 10 (at 50 and
    // 60 %), the work plan none (every line "Not Started").
    const std::pair<const char*, long> plans[] = {
        {"office-move.xml", 4}, {"mspditimephased.xml", 10}, {"workplan-01145024.xml", 0}};
    for (const auto& [name, partly] : plans) {
        SCOPED_TRACE(name);
        const auto path = std::string(name) == "office-move.xml" ? std::optional(familyroad::example())
                                                                 : familyroad::sharedplan(name);
        if (!path) GTEST_SKIP() << "the shared plans are not here";
        Harness h;
        ASSERT_TRUE(familyroad::build(h, "percentcompletebargraph", *path, "performance"));
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        familyroad::savepage(h, "percentcompletebargraph-" +
                                    std::string(name).substr(0, std::string(name).size() - 4));
        EXPECT_EQ(expectbars(h, *path), partly);
    }
}

// Percents other planners write: a fraction shows its whole part and gets a bar as long, so that
// a task a fraction of one percent done is started and gets a bar of 0 days; a bar never reaches
// past 100 days nor goes back before its start. Figures worked by hand from 1 January 2001.
TEST(PercentCompleteBars, FractionsAndPercentsPastTheEndsGiveTheBarsOfTheirWholePercent)
{
    struct Row {
        const char* name;
        const char* percent;                 // column 2
        std::optional<common::DateTime> end; // the bar's end; none: "Not Started"
    };
    const Row rows[] = {
        {"Survey", " 37", common::makeDate(2001, 2, 7)},    // 37.6
        {"Fit out", " 100", common::makeDate(2001, 4, 11)}, // 100.5
        {"Wiring", " 0", common::makeDate(2001, 1, 1)},     // 0.4
        {"Signs", " 99", common::makeDate(2001, 4, 10)},    // 99.4
        {"Keys", " 0", std::nullopt},                       // none given
        {"Overrun", " 100", common::makeDate(2001, 4, 11)}, // 250
        {"Refund", " 0", std::nullopt},                     // -3
    };
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "percentcompletebargraph",
                                  std::string(PRW_TEST_DATA) + "/chartfamilies/percent-fractions.xml",
                                  "performance"));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    ASSERT_EQ(h.lines(), 7);
    for (long line = 1; line <= 7; ++line) {
        const Row& row = rows[line - 1];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(h.cell(line, 3), row.name);
        EXPECT_EQ(h.cell(line, 2), row.percent);
        const dl::Line& chartline = lineof(h, line);
        ASSERT_FALSE(chartline.symbols.empty());
        EXPECT_EQ(chartline.symbols[0].when, common::makeDate(2001, 1, 1));
        if (row.end) {
            ASSERT_EQ(chartline.symbols.size(), 2u);
            EXPECT_EQ(chartline.symbols[1].when, *row.end);
        } else {
            ASSERT_EQ(chartline.symbols.size(), 1u);
            EXPECT_EQ(chartline.symbols[0].text[0], "Not Started");
        }
    }
}

// "last task" stands in the hidden column 1 of the last line before the lines are filled: with
// Esc after the third task the walk stops early and the mark stays; a filter no task passes gives
// an empty chart.
TEST(PercentCompleteBars, EscKeepsTheMarkOfTheLastLineAndAFilterLeavesNoLine)
{
    Harness h;
    h.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(familyroad::build(h, "percentcompletebargraph", familyroad::example(), "performance"));
    EXPECT_TRUE(familyroad::messages(h).empty());
    EXPECT_EQ(h.cell(3, 3), "Agree budget");
    EXPECT_EQ(h.cell(4, 3), "");
    EXPECT_EQ(h.cell(13, 1), "last task");

    Harness none;
    none.p.wizard.taskfilterfield = "Flag2";
    ASSERT_TRUE(familyroad::build(none, "percentcompletebargraph", familyroad::example(), "performance"));
    EXPECT_TRUE(familyroad::messages(none).empty());
    for (long line = 1; line <= none.lines(); ++line)
        EXPECT_TRUE(lineof(none, line).symbols.empty());
}

} // namespace
