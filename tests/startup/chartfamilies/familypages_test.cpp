// What the family charts show a reader on the example and on plans of the test data: date symbols
// at their dates' times of day, the baseline finish and the finish told apart and named, and an
// empty chart that says what the plan lacks.
#include "familyroad.h"

#include "common/text.h"
#include "platform/msproject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using familyroad::build;
using familyroad::example;
using familyroad::messages;

std::string fixture(const std::string& name)
{
    return std::string(PRW_TEST_DATA) + "/chartfamilies/" + name;
}

// The plan's dates of a field, with their times of day.
std::set<common::DateTime> plandates(const std::string& plan, const char* field)
{
    familyroad::PlanTasks tasks(plan);
    std::set<common::DateTime> out;
    for (const auto& task : *tasks.tasks)
        if (task && task->get(field).isDate()) out.insert(task->get(field).toDate());
    return out;
}

TEST(FamilyPages, DateSymbolsStandAtTheTimeOfDayOfTheirDates)
{
    struct Case {
        const char* key;
        const char* category;
        const char* tagword; // the finish symbols' tags hold it (lower case)
    };
    const Case cases[] = {
        {"finishdates", "milestone", ",finish"},
        {"finishvariance2", "stoplight", ",finish"},
        {"datecomparison", "milestone", ",finish,"},
        {"zerodurationtasks", "milestone", ",finish"},
    };
    for (const std::string& plan : {example(), fixture("milestone-dates.xml"), fixture("two-days.xml")}) {
        const auto finishes = plandates(plan, "Finish");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + " of " + plan);
            buildtest::Harness h;
            ASSERT_TRUE(build(h, c.key, plan, c.category));
            long seen = 0;
            for (const auto& line : h.document().lines)
                for (const auto& symbol : line.symbols) {
                    const std::string tag = common::lcase(symbol.tag);
                    if (tag.find(c.tagword) == std::string::npos ||
                        tag.find("baseline") != std::string::npos || tag.find("actual") != std::string::npos)
                        continue;
                    ++seen;
                    EXPECT_TRUE(finishes.count(symbol.when))
                        << symbol.tag << " at " << common::formatDate(symbol.when, "mm/dd/yyyy hh:nn");
                }
            if (std::string(c.key) != "zerodurationtasks") {
                EXPECT_GT(seen, 0);
            }
        }
    }
}

TEST(FamilyPages, AChartThatWidensItsWindowGetsTheHeadingRowsOfTheWindow)
{
    // A plan of two days has rows of days and hours; the space saver shows ten days either side.
    struct Case {
        const char* key;
        const char* category;
        std::vector<std::string> units;
    };
    const Case cases[] = {
        {"basicgantt", "gantt", {"daily", "hourly"}},
        {"spacesaver", "summary", {"monthly", "daily"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        buildtest::Harness h;
        ASSERT_TRUE(build(h, c.key, fixture("two-days.xml"), c.category));
        std::vector<std::string> units;
        for (const auto& heading : h.document().headings)
            if (!heading.unit.empty() && common::lcase(heading.unit) != "none")
                units.push_back(common::lcase(heading.unit));
        EXPECT_EQ(units, c.units);
    }
}

TEST(FamilyPages, TheBaselineFinishAndTheFinishShowTheirOwnColoursAndEveryLineIsNamed)
{
    buildtest::Harness h;
    ASSERT_TRUE(build(h, "finishvariance2", example(), "stoplight"));
    const auto& doc = h.document();
    // Filled to status, a line without progress would draw both symbols in the after-status white.
    EXPECT_FALSE(doc.symbolFillToStatus);
    EXPECT_NE(doc.toolboxSymbols.at(1).fill, doc.toolboxSymbols.at(2).fill);

    familyroad::PlanTasks tasks(example());
    long line = 0;
    for (const auto& task : *tasks.tasks) {
        if (!task) continue;
        const auto& symbols = familyroad::lineof(h, ++line).symbols;
        SCOPED_TRACE(task->get("Name").toText());
        const bool baseline = task->get("baselinefinish").isDate();
        ASSERT_EQ(symbols.size(), baseline ? 2u : 1u);
        // The line's label rides on the baseline symbol, or on the finish symbol without one.
        const auto named = std::count_if(symbols.begin(), symbols.end(), [&](const auto& s) {
            return s.text[0] == task->get("Name").toText();
        });
        EXPECT_EQ(named, 1);
        const auto& labelled =
            *std::find_if(symbols.begin(), symbols.end(), [](const auto& s) { return !s.text[0].empty(); });
        EXPECT_EQ(labelled.toolbox, baseline ? 1 : 2);
    }
}

TEST(FamilyPages, AChartWithNothingToShowSaysWhatThePlanLacksAndIsKept)
{
    struct Case {
        const char* key;
        const char* category;
        const char* plan;
        std::vector<std::string> said;
    };
    // The example's tasks hold no codes in their text fields and the fixture has no baselines.
    const Case cases[] = {
        {"dynamicrollup", "codedsummary", "example", {"No codes in Text1"}},
        {"codedpresentationtimeline", "codedsummary", "example", {"No codes in Text1"}},
        {"codedsymbols", "codedsummary", "example", {"No codes in Text1"}},
        {"codedsymbolswithslips", "codedsummary", "example", {"No codes in Text1"}},
        {"slippingtasks", "status", "scatter-bands.xml", {"No slipping tasks: the plan has no baselines"}},
        {"dynamicrollup", "codedsummary", "coded-rollup.xml", {}},
        {"slippingtasks", "status", "example", {}},
        // The fixture's only critical task is its project summary.
        {"criticaltasks", "gantt", "scatter-bands.xml", {"No critical tasks"}},
        {"criticaltasks", "gantt", "example", {}},
    };
    for (const Case& c : cases) {
        const std::string plan = std::string(c.plan) == "example" ? example() : fixture(c.plan);
        SCOPED_TRACE(std::string(c.key) + " of " + c.plan);
        buildtest::Harness h;
        ASSERT_TRUE(build(h, c.key, plan, c.category));
        EXPECT_EQ(messages(h), c.said);
        EXPECT_TRUE(h.engine().session().keepOpen);
    }
    // A Row Name left empty on the page is not named as if it had been chosen.
    buildtest::Harness h;
    h.settings.set("codedsymbolsDropDown1", "none");
    ASSERT_TRUE(build(h, "codedsymbolswithslips", example(), "codedsummary"));
    EXPECT_EQ(messages(h), std::vector<std::string>{
                               "No codes: no Row Name was chosen, and Text1, read in its place, holds none"});
}

} // namespace
