// The zero-duration tasks chart and the baseline finish chart built the unattended way: a line per
// task with its cells and finish symbol, the baseline finish beside it on the second chart.
#include "familyroad.h"

#include "common/text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using buildtest::Harness;
using familyroad::lineof;
namespace dl = platform::drayline;

std::optional<common::DateTime> dateof(platform::Task& task, const char* field)
{
    const common::Variant value = task.get(field);
    if (!value.isDate()) return std::nullopt;
    return value.date();
}

// Milestones only (summaries and deeper tasks left out), one after the other without gaps: the
// cells, the cell tag, one symbol at the finish (toolbox 3, midnight) tagged "<uid>,Finish".
void expectmilestones(Harness& h, const std::string& path)
{
    familyroad::PlanTasks plan(path);
    long line = 0;
    for (const auto& task : plan.tasks) {
        if (!task || !task->get("Milestone").toBool() || task->get("Summary").toBool()) continue;
        ++line;
        const std::string name = task->get("Name").toText(), uid = task->get("UniqueID").toText();
        SCOPED_TRACE(name + " on line " + std::to_string(line));
        ASSERT_LE(line, h.lines());
        EXPECT_EQ(h.cell(line, 1), name);
        EXPECT_EQ(h.celltag(line, 1), uid);
        const dl::Line& chartline = lineof(h, line);
        ASSERT_EQ(chartline.symbols.size(), 1u);
        const dl::Symbol& symbol = chartline.symbols[0];
        EXPECT_EQ(symbol.toolbox, 3);
        EXPECT_EQ(symbol.when, familyroad::date(*task, "Finish"));
        EXPECT_EQ(symbol.tag, uid + ",Finish");
        EXPECT_EQ(symbol.text[0], name);
        EXPECT_EQ(symbol.hyperlink, task->get("hyperlinkaddress").toText());
        EXPECT_EQ(chartline.hyperlink, task->get("hyperlinkaddress").toText());
    }
    EXPECT_EQ(h.lines(), line);
}

TEST(ZeroDurationTasks, MilestonesOfTheExampleAndTheWorkplan)
{
    struct Case {
        const char* plan;
        long lines;
    };
    for (const Case& c :
         {Case{"office-move.xml", 2}, Case{"workplan-01145024.xml", 8}, Case{"legacy-sample.xml", -1}}) {
        SCOPED_TRACE(c.plan);
        const auto path = std::string(c.plan) == "office-move.xml" ? std::optional(familyroad::example())
                                                                   : familyroad::sharedplan(c.plan);
        if (!path) GTEST_SKIP() << "the shared plans are not here";
        Harness h;
        h.p.wizard.finishtextfield = "name";
        ASSERT_TRUE(familyroad::build(h, "zerodurationtasks", *path, "milestone"));
        // Blank rows give no error box.
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        familyroad::savepage(h, "zerodurationtasks-" +
                                    std::string(c.plan).substr(0, std::string(c.plan).size() - 4));
        expectmilestones(h, *path);
        if (c.lines >= 0) {
            EXPECT_EQ(h.lines(), c.lines);
        }
        EXPECT_TRUE(h.engine().session().keepOpen);
    }
}

// A plan without a milestone says so once and keeps its empty chart; Esc says nothing; a
// custom template builds the same lines.
TEST(ZeroDurationTasks, NoMilestoneEscAndACustomTemplate)
{
    if (const auto path = familyroad::sharedplan("task-costs-2019.xml")) {
        Harness h;
        ASSERT_TRUE(familyroad::build(h, "zerodurationtasks", *path, "milestone"));
        EXPECT_EQ(familyroad::messages(h), std::vector<std::string>{"No zero duration tasks"});
        EXPECT_EQ(h.lines(), 0);
        EXPECT_TRUE(h.engine().session().keepOpen);
    }
    Harness esc;
    esc.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(familyroad::build(esc, "zerodurationtasks", familyroad::example(), "milestone"));
    EXPECT_TRUE(familyroad::messages(esc).empty());
    EXPECT_EQ(esc.lines(), 0); // the third entry's poll stops the walk before the first milestone

    Harness custom;
    custom.p.wizard.finishtextfield = "name";
    ASSERT_TRUE(familyroad::build(custom, "zerodurationtasks", familyroad::example(), "custom"));
    EXPECT_TRUE(familyroad::messages(custom).empty());
    expectmilestones(custom, familyroad::example());
}

// Every selected task: the baseline finish (toolbox 1) where the task has one, the finish
// (toolbox 2), both at midnight and tagged; the status counts every entry of the plan.
void expectbaselines(Harness& h, const std::string& path, bool customtemplate = false)
{
    familyroad::PlanTasks plan(path);
    long line = 0, entries = 0;
    for (const auto& task : plan.tasks) {
        ++entries;
        if (!task) continue;
        ++line;
        const std::string name = task->get("Name").toText(), uid = task->get("UniqueID").toText();
        SCOPED_TRACE(name + " on line " + std::to_string(line));
        ASSERT_LE(line, h.lines());
        EXPECT_EQ(h.cell(line, 1), name);
        EXPECT_EQ(h.celltag(line, 1), uid);
        const dl::Line& chartline = lineof(h, line);
        EXPECT_EQ(chartline.outline,
                  std::clamp(static_cast<int>(task->get("OutlineLevel").toDouble()) + 1, 1, 20));
        if (customtemplate && task->get("Summary").toBool()) {
            EXPECT_TRUE(chartline.symbols.empty());
            continue;
        }
        std::vector<std::pair<std::string, int>> expected;
        if (const auto baseline = dateof(*task, "baselinefinish")) {
            expected.push_back({uid + ",BaselineFinish", 1});
            const dl::Symbol* symbol = nullptr;
            for (const auto& s : chartline.symbols)
                if (s.tag == uid + ",BaselineFinish") symbol = &s;
            ASSERT_TRUE(symbol);
            EXPECT_EQ(symbol->when, *baseline);
        }
        expected.push_back({uid + ",Finish", 2});
        ASSERT_EQ(chartline.symbols.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(chartline.symbols[i].tag, expected[i].first);
            EXPECT_EQ(chartline.symbols[i].toolbox, expected[i].second);
        }
        EXPECT_EQ(chartline.symbols.back().when, familyroad::date(*task, "Finish"));
    }
    EXPECT_EQ(h.lines(), line);
    const std::string last = "(ESC to Cancel) Task:" + common::str(static_cast<double>(line)) +
                             " of: " + common::str(static_cast<double>(entries));
    EXPECT_NE(std::find(h.desktop.statusTexts.begin(), h.desktop.statusTexts.end(), last),
              h.desktop.statusTexts.end())
        << last;
}

// The three keys build the baseline finish chart; the example has baselines, the workplan blank
// rows and none, the baselines plan few.
TEST(BaselineFinish, TheKeysAndThePlans)
{
    for (const char* key : {"finishvariance2", "aheadbehindschedule", "baseline+scheduledfinish"}) {
        SCOPED_TRACE(key);
        Harness h;
        ASSERT_TRUE(familyroad::build(h, key, familyroad::example(), "stoplight", "finishvariance2"));
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        EXPECT_EQ(h.p.wizard.minortypestring, "finishvariance2");
        EXPECT_NE(h.document().scheduleTag.find("finishvariance2"), std::string::npos);
        expectbaselines(h, familyroad::example());
        if (std::string(key) == "finishvariance2") familyroad::savepage(h, "finishvariance2-office-move");
    }
    for (const char* name : {"workplan-01145024.xml", "task-baselines-2019.xml", "legacy-sample.xml"}) {
        SCOPED_TRACE(name);
        const auto path = familyroad::sharedplan(name);
        if (!path) GTEST_SKIP() << "the shared plans are not here";
        Harness h;
        ASSERT_TRUE(familyroad::build(h, "finishvariance2", *path, "stoplight"));
        EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
        familyroad::savepage(h,
                             "finishvariance2-" + std::string(name).substr(0, std::string(name).size() - 4));
        expectbaselines(h, *path);
    }
}

// The legend keys the baseline finish only where the chart draws one: a plan without baselines
// keys its finishes alone.
TEST(BaselineFinish, TheLegendKeysABaselineFinishOnlyWhereOneIsDrawn)
{
    std::vector<std::pair<std::string, bool>> plans = {{familyroad::example(), true}};
    for (const char* name : {"legacy-sample.xml", "mspdirelations.xml", "task-baselines-2019.xml"})
        if (const auto path = familyroad::sharedplan(name)) plans.emplace_back(*path, name[0] == 't');
    for (const auto& [path, baselines] : plans) {
        SCOPED_TRACE(path);
        Harness h;
        ASSERT_TRUE(familyroad::build(h, "finishvariance2", path, "stoplight"));
        bool drawn = false;
        for (const auto& line : h.document().lines)
            for (const auto& symbol : line.symbols)
                drawn = drawn || symbol.toolbox == 1;
        EXPECT_EQ(drawn, baselines);
        bool keyed = false, finish = false;
        for (const auto& [number, item] : h.document().legend) {
            keyed = keyed || item.text1 == "Baseline Finish";
            finish = finish || item.text1 == "Finish";
        }
        EXPECT_EQ(keyed, drawn);
        EXPECT_TRUE(finish);
    }
}

// On a custom template a summary keeps its cells and its indent but gets no symbol; Esc after the
// third poll keeps three lines; a filter no task passes leaves an empty chart without a message.
TEST(BaselineFinish, CustomTemplateEscAndFilter)
{
    Harness custom;
    ASSERT_TRUE(familyroad::build(custom, "finishvariance2", familyroad::example(), "custom"));
    EXPECT_TRUE(familyroad::messages(custom).empty());
    expectbaselines(custom, familyroad::example(), true);

    Harness esc;
    esc.desktop.escapeAfterPolls = 3;
    ASSERT_TRUE(familyroad::build(esc, "finishvariance2", familyroad::example(), "stoplight"));
    EXPECT_TRUE(familyroad::messages(esc).empty());
    EXPECT_EQ(esc.lines(), 3);
    EXPECT_EQ(esc.cell(3, 1), "Agree budget");

    Harness none;
    none.p.wizard.taskfilterfield = "Flag2";
    ASSERT_TRUE(familyroad::build(none, "finishvariance2", familyroad::example(), "stoplight"));
    EXPECT_TRUE(familyroad::messages(none).empty());
    EXPECT_EQ(none.lines(), 0);
}

} // namespace
