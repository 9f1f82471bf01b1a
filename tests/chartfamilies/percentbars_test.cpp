// The percent complete bar chart built the unattended way: every task on a line with its name and
// percent, a bar from 1 January 2001 as many days long as the percent, or "Not Started".
#include "familyroad.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using buildtest::Harness;
using familyroad::lineof;
namespace dl = platform::drayline;

// Reads the plan again from its file and walks its tasks beside the chart's lines, so the expected
// values come from the plan and not from the chart. An ASSERT that fails leaves only this helper;
// the calling test goes on with its next plan.
void expectbars(Harness& h, const std::string& path)
{
    familyroad::PlanTasks plan(path);
    const common::DateTime start = common::makeDate(2001, 1, 1);
    long line = 0;
    for (const auto& task : plan.tasks) {
        // Chart lines count from 1, and an empty entry of the plan takes up a line too, so the
        // count rises before the entry is looked at.
        ++line;
        SCOPED_TRACE("line " + std::to_string(line));
        ASSERT_LE(line, h.lines());
        const dl::Line& chartline = lineof(h, line);
        if (!task) {
            EXPECT_TRUE(chartline.symbols.empty());
            EXPECT_EQ(h.cell(line, 3), "");
            continue;
        }
        EXPECT_EQ(h.cell(line, 3), task->get("Name").toText());
        EXPECT_EQ(h.celltag(line, 1), task->get("UniqueID").toText());
        EXPECT_EQ(h.cell(line, 1), task->get("Finish").toText());
        // Part percents are cut off and the range is held to 0 to 100: 45.9 counts as 45, and 0.5
        // as 0, which makes the task "Not Started".
        const int percent =
            static_cast<int>(std::clamp(std::floor(task->get("percentcomplete").toDouble()), 0.0, 100.0));
        EXPECT_EQ(h.cell(line, 2), " " + std::to_string(percent));
        if (percent > 0) {
            // The count must hold before the symbols are indexed. A percent of 40 puts the second
            // symbol on 10 February 2001, 40 days after the first.
            ASSERT_EQ(chartline.symbols.size(), 2u);
            EXPECT_EQ(chartline.symbols[0].when, start);
            EXPECT_EQ(chartline.symbols[1].when, common::addDays(start, percent));
            EXPECT_EQ(chartline.symbols[0].bars[0].connector, 2);
        } else {
            ASSERT_EQ(chartline.symbols.size(), 1u);
            EXPECT_EQ(chartline.symbols[0].when, start);
            EXPECT_EQ(chartline.symbols[0].toolbox, 5);
            EXPECT_EQ(chartline.symbols[0].text[0], "Not Started");
            EXPECT_EQ(chartline.symbols[0].tag, "");
        }
    }
    // The check inside the loop finds only a chart with too few lines; this one finds lines left
    // over after the last task.
    EXPECT_EQ(h.lines(), line);
    const auto& d = h.document();
    EXPECT_TRUE(d.columns[0].hidden);
    EXPECT_EQ(d.columns[1].heading1, "%");
    EXPECT_EQ(d.columns[2].heading1, "Task Name");
    ASSERT_TRUE(d.start && d.end);
    EXPECT_EQ(*d.start, start);
    // The same end is expected for each plan, 99 days after the start, whatever its percents are.
    EXPECT_EQ(*d.end, common::makeDate(2001, 4, 10));
    EXPECT_TRUE(common::iequals(d.headings[0].unit, "custom"));
    EXPECT_TRUE(common::iequals(d.headings[1].unit, "daily"));
    EXPECT_EQ(d.headings[1].count, 3);
}

TEST(PercentCompleteBars, ThePlansGetTheirPercentsAsBars)
{
    for (const char* name : {"office-move.xml", "mspditimephased.xml", "workplan-01145024.xml"}) {
        SCOPED_TRACE(name);
        const auto path = std::string(name) == "office-move.xml" ? std::optional(familyroad::example())
                                                                 : familyroad::sharedplan(name);
        // The skip returns from the whole test, so the names after a plan that is not found are
        // not tried either.
        if (!path) GTEST_SKIP() << "the shared plans are not here";
        Harness h;
        ASSERT_TRUE(familyroad::build(h, "percentcompletebargraph", *path, "performance"));
        // The text after << is worked out only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        // The last four characters, ".xml", are cut off, which gives
        // "percentcompletebargraph-office-move" for the first plan.
        familyroad::savepage(h, "percentcompletebargraph-" +
                                    std::string(name).substr(0, std::string(name).size() - 4));
        expectbars(h, *path);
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
    // Holds both for a chart without lines and for one whose lines carry no symbols.
    for (long line = 1; line <= none.lines(); ++line)
        EXPECT_TRUE(lineof(none, line).symbols.empty());
}

} // namespace
