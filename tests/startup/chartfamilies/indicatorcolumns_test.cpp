// The work remaining against money remaining columns, built through the task loop of
// "workremainingvsmoneyremaining": money left of the baseline cost (column 12), work left (13) and
// their difference (11), whole parts; and the percent complete of the line.
#include "familyroad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using buildtest::Harness;

struct Figures {
    const char* task;
    const char* difference; // column 11
    const char* money;      // column 12
    const char* work;       // column 13
    double percent;         // the line's percent complete
};

void expectfigures(Harness& h, const std::vector<Figures>& rows)
{
    ASSERT_EQ(h.lines(), static_cast<long>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const long line = static_cast<long>(i + 1);
        SCOPED_TRACE(rows[i].task);
        EXPECT_EQ(h.cell(line, 1), rows[i].task);
        EXPECT_EQ(h.cell(line, 11), rows[i].difference);
        EXPECT_EQ(h.cell(line, 12), rows[i].money);
        EXPECT_EQ(h.cell(line, 13), rows[i].work);
        EXPECT_EQ(h.document().lines[i].percent.value_or(-1), rows[i].percent);
    }
}

// From version 10 on the work left is 100 less the percent of work done; before it 100 less the
// percent complete. Money left is held to 0..100; a task without a budget has none to compare,
// so its money cells stay blank (not 0 left and 100 short).
TEST(IndicatorColumns, WorkRemainingAgainstMoneyRemaining)
{
    struct Plan {
        const char* file;
        std::vector<Figures> rows;
    };
    const Plan plans[] = {
        {"indicator-figures.xml",
         {{"Quarter spent", "15", "75", "60", 30},
          {"Two thirds left", "16", "66", "50", 50},
          {"Over budget", "-80", "0", "80", 80},
          {"No baseline", "", "", "100", 0},
          {"No baseline but spent", "", "", "90", 10}}},
        {"indicator-figures-v9.xml",
         {{"Quarter spent", "5", "75", "70", 30},
          {"Two thirds left", "16", "66", "50", 50},
          {"Over budget", "-20", "0", "20", 80},
          {"No baseline", "", "", "100", 0},
          {"No baseline but spent", "", "", "90", 10}}},
    };
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.file);
        Harness h;
        ASSERT_TRUE(familyroad::build(h, "workremainingvsmoneyremaining",
                                      buildtest::fixture("../chartfamilies/" + std::string(plan.file)),
                                      "performance"));
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        expectfigures(h, plan.rows);
        // The writer's columns carry no field: the column filling leaves them to it.
        for (int column : {11, 12, 13})
            EXPECT_EQ(h.document().columns[static_cast<size_t>(column - 1)].tag, "leave");
    }
}

// The example over more than a page: the figures stay on their own lines (no stray spacer), and
// the writer's cells are not replaced by the plan's costs.
TEST(IndicatorColumns, TheExampleKeepsItsFiguresOnEveryLine)
{
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "workremainingvsmoneyremaining", familyroad::example(), "performance"));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "workremainingvsmoneyremaining-office-move");
    familyroad::PlanTasks plan(familyroad::example());
    long line = 0;
    for (const auto& task : plan.tasks) {
        ++line;
        SCOPED_TRACE(task->get("Name").toText());
        EXPECT_EQ(h.cell(line, 1), task->get("Name").toText());
        const double baseline = task->get("BaselineCost").toDouble(),
                     actual = task->get("actualcost").toDouble();
        const double work = 100 - task->get("percentworkcomplete").toDouble();
        EXPECT_EQ(h.cell(line, 13), std::to_string(static_cast<long>(work)));
        if (baseline <= 0) {
            EXPECT_EQ(h.cell(line, 12), "");
            EXPECT_EQ(h.cell(line, 11), "");
            continue;
        }
        const double money = std::clamp((baseline - actual) / baseline * 100, 0.0, 100.0);
        EXPECT_EQ(h.cell(line, 12), std::to_string(static_cast<long>(std::floor(money))));
        EXPECT_EQ(h.cell(line, 11), std::to_string(static_cast<long>(std::floor(money) - std::floor(work))));
    }
    EXPECT_EQ(h.lines(), line);
}

} // namespace

namespace {

// The short key is built as the long one and loads a template of its own: its title says what it
// shows, and its headings name the figures under them.
TEST(IndicatorColumns, WorkRemainingShowsWhatTheLongKeyShowsUnderItsHeadings)
{
    std::vector<std::string> plans = {familyroad::example()};
    if (const auto shared = familyroad::sharedplan("task-baselines-2019.xml")) plans.push_back(*shared);
    for (const std::string& plan : plans) {
        SCOPED_TRACE(plan);
        Harness shortkey, longkey;
        ASSERT_TRUE(familyroad::build(shortkey, "workremaining", plan, "performance"));
        ASSERT_TRUE(familyroad::build(longkey, "workremainingvsmoneyremaining", plan, "performance"));
        EXPECT_TRUE(familyroad::messages(shortkey).empty()) << familyroad::messages(shortkey).front();
        EXPECT_EQ(shortkey.document().titles[1], "Work Remaining");
        const auto& columns = shortkey.document().columns;
        EXPECT_EQ(std::string(columns[11].heading1) + " " + columns[11].heading2, "Money Remaining %");
        EXPECT_EQ(std::string(columns[12].heading1) + " " + columns[12].heading2, "Work Remaining %");
        ASSERT_EQ(shortkey.lines(), longkey.lines());
        bool moneyleft = false;
        for (int column : {11, 12, 13}) {
            const auto& a = columns[static_cast<size_t>(column - 1)];
            const auto& b = longkey.document().columns[static_cast<size_t>(column - 1)];
            EXPECT_EQ(a.heading1, b.heading1);
            EXPECT_EQ(a.heading2, b.heading2);
            for (long line = 1; line <= shortkey.lines(); ++line) {
                EXPECT_EQ(shortkey.cell(line, column), longkey.cell(line, column)) << line;
                if (column == 12)
                    moneyleft =
                        moneyleft || (shortkey.cell(line, 12) != "0" && !shortkey.cell(line, 12).empty());
            }
        }
        EXPECT_TRUE(moneyleft);
    }
}

} // namespace
