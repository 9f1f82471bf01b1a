// The finish-date milestone charts and the date comparison chart, built through the unattended
// road on their own templates and on templates of the user's, and read back from the kept chart.
#include "milestoneharness.h"

#include "builder/charttags.h"
#include "platform/msproject.h"
#include "wizard/pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using milestonetest::MilestoneRun;
using Symbols = std::vector<int>;
using Texts = std::vector<std::string>;

enum class Builder { finishDates, finishPlusStatus, manyDates };

struct KeyCase {
    const char* key;
    Builder builder;
    // What the arm leaves in the kept chart, own template or custom template.
    std::function<void(MilestoneRun&, bool customTemplate)> armSettings;
};

void nothingChecked(MilestoneRun&, bool) {}

const KeyCase keyCases[] = {
    {"finishdates", Builder::finishDates, nothingChecked},
    {"finishdatesrolledup", Builder::finishDates,
     [](MilestoneRun& r, bool custom) {
         EXPECT_EQ(r.engine().document().toolboxSymbols.at(4).shape == 48, custom);
         EXPECT_EQ(r.engine().document().automaticDependencies, !custom);
         if (custom) {
             EXPECT_EQ(r.engine().document().globalSymbolSize, 1.0);
         }
     }},
    {"projectreport", Builder::finishDates,
     [](MilestoneRun& r, bool custom) { EXPECT_EQ(r.engine().document().automaticDependencies, !custom); }},
    {"datecomparison", Builder::manyDates,
     [](MilestoneRun& r, bool custom) {
         if (custom) {
             EXPECT_EQ(r.engine().document().legendHeight, 1.0);
         }
     }},
    {"datecomparison1", Builder::manyDates, nothingChecked},
    {"finishdates+cost", Builder::finishPlusStatus,
     [](MilestoneRun& r, bool) {
         const auto& column13 = r.engine().document().columns[12];
         EXPECT_EQ(column13.heading1, "Cost");
         EXPECT_EQ(column13.heading2, "Variance");
         // The template's calculation column is brought back at the end of every build, over the
         // arm's "Values".
         EXPECT_EQ(r.chart().getcolumnproperty(13, "SmartColumn").toText(), "Calculation");
     }},
    {"finishdatesplusstatus", Builder::finishPlusStatus,
     [](MilestoneRun& r, bool custom) {
         const auto& document = r.engine().document();
         EXPECT_EQ(r.chart().getcolumnproperty(2, "SmartColumn").toText() == "Values", !custom);
         EXPECT_EQ(document.columns[1].heading1, "Status");
         EXPECT_EQ(document.toolboxSymbols.at(27).shape == 70, custom);
         if (custom) {
             EXPECT_TRUE(document.toolboxSymbols.at(25).highlight);
         }
         if (custom) {
             EXPECT_EQ(r.chart().getcolumnproperty(3, "NumberDecimals").toDouble(), 0);
         }
     }},
};

// The fixture's lines: Planning (summary), Survey (critical, finished, every date), Report
// (summary), Appendix (level 3, started), Sign-off (milestone, not started), Open item (no dates:
// a line without symbols); the blank row uses no line.
const Texts fixtureNames = {"Planning", "Survey", "Report", "Appendix", "Sign-off", "Open item"};

Symbols expectedToolboxes(Builder builder, long line)
{
    const bool summary = line == 1 || line == 3;
    if (summary) return {1, 2};
    if (line == 6) return {};
    if (builder != Builder::manyDates) return {line == 2 ? 4 : 3};
    switch (line) {
    case 2:
        return {3, 4, 5, 6, 7, 8, 9};
    case 4:
        return {3, 4, 7};
    default:
        return {3, 4};
    }
}

// Text fields at their defaults: the start text is the name, the finish text "none".
Texts expectedTags(Builder builder, long line)
{
    const std::string uid[] = {"", "21", "22", "23", "25", "26"};
    if (line == 6) return {};
    const std::string& t = uid[line];
    if (line == 1 || line == 3) return {t + ",start,name", t + ",Finish"};
    if (builder != Builder::manyDates) return {t + ",finish,name"};
    Texts tags = {t + ",start,name", t + ",finish,"};
    if (line == 2)
        for (const char* word :
             {",baselinestart", ",baselinefinish", ",actualstart", ",actualfinish", ",deadline"})
            tags.push_back(t + word);
    if (line == 4) tags.push_back(t + ",actualstart");
    return tags;
}

bool hasStatus(const MilestoneRun& r, const std::string& text)
{
    return std::find(r.desktop.statusTexts.begin(), r.desktop.statusTexts.end(), text) !=
           r.desktop.statusTexts.end();
}

// Every key on its own template and on a custom one: the lines of the tasks that pass, the
// symbols of each line with their toolbox numbers and tags, the status cells of the twin, the
// settings of the arm, the status texts, and a kept chart with no message. A date that is not set
// gives no symbol and stops nothing.
TEST(MilestoneCharts, EveryKeyPutsOutOneLinePerTaskWithItsSymbolsAndTags)
{
    for (const KeyCase& c : keyCases) {
        for (const bool custom : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (custom ? " on a custom template" : " on its own template"));
            MilestoneRun r(milestonetest::fixture("milestone-dates.xml"), c.key, custom);
            ASSERT_TRUE(r.start());
            EXPECT_TRUE(r.messages().empty()) << r.messages().front();
            EXPECT_TRUE(r.kept());
            ASSERT_EQ(r.lines(), 6);
            for (long line = 1; line <= 6; ++line) {
                SCOPED_TRACE("line " + std::to_string(line));
                EXPECT_EQ(r.cell(line, 1), fixtureNames[static_cast<size_t>(line - 1)]);
                EXPECT_EQ(r.toolboxes(line), expectedToolboxes(c.builder, line));
                EXPECT_EQ(r.tags(line), expectedTags(c.builder, line));
            }
            if (c.builder == Builder::finishPlusStatus) {
                Texts status;
                for (long line = 1; line <= 6; ++line)
                    status.push_back(r.cell(line, 2));
                EXPECT_EQ(status, (Texts{"In Progress", "Complete", "In Progress", "In Progress",
                                         "Not Started", "Not Started"}));
            }
            // The summary's start shows its name when no finish text field is chosen.
            EXPECT_EQ(r.symbol(1, 1, "SymbolText"), "Planning");
            c.armSettings(r, custom);
            EXPECT_TRUE(hasStatus(r, "(ESC to Cancel) Task: 6 of:  7"));
            EXPECT_EQ(r.desktop.statusTexts.back(), "Import Complete");
        }
    }
}

// The properties of the first symbol of an ordinary task's line: hyperlink, notes, roll-up.
TEST(MilestoneCharts, OrdinaryTasksCarryHyperlinkNotesAndRollUpOnTheirFirstSymbol)
{
    struct Case {
        const char* key;
        const char* rollup; // of Survey's finish symbol
        const char* hour;   // of that symbol: its date's (the date comparison's first is the start)
    };
    for (const Case& c : {Case{"finishdates", "On", "17"}, Case{"finishdatesplusstatus", "Off", "17"},
                          Case{"datecomparison", "Off", "08"}}) {
        SCOPED_TRACE(c.key);
        MilestoneRun r(milestonetest::fixture("milestone-dates.xml"), c.key);
        ASSERT_TRUE(r.start());
        EXPECT_EQ(r.symbol(2, 1, "SymbolHyperlink"), "https://plans.example/survey");
        EXPECT_EQ(r.symbol(2, 1, "SymbolNotes"), "Survey of both floors");
        EXPECT_EQ(r.symbol(2, 1, "RollUpToSummaryBar"), c.rollup);
        EXPECT_EQ(r.chart().getsymbolproperty(2, 1, "SymbolHour").toText(), c.hour);
        // Summary symbols get neither hyperlink nor roll-up.
        EXPECT_EQ(r.symbol(1, 1, "SymbolHyperlink"), "");
        EXPECT_EQ(r.symbol(1, 2, "RollUpToSummaryBar"), "Off");
    }
}

// A text field as the symbols' text: its name lower-cased and without blanks in the tags, its
// value (commas and all) as the text; the summary's start is labelled from the finish text field.
TEST(MilestoneCharts, ATextFieldLabelsTheSymbolsAndNamesItselfInTheTags)
{
    {
        MilestoneRun r(milestonetest::fixture("milestone-dates.xml"), "finishdates");
        r.p.wizard.finishtextfield = "Text 1";
        ASSERT_TRUE(r.start());
        EXPECT_EQ(r.tags(1), (Texts{"21,start,text1", "21,Finish"}));
        EXPECT_EQ(r.symbol(1, 1, "SymbolText"), "Phase one");
        EXPECT_EQ(r.symbol(1, 2, "SymbolText"), "");
        EXPECT_EQ(r.tags(2), (Texts{"22,finish,text1"}));
        EXPECT_EQ(r.symbol(2, 1, "SymbolText"), "North, east");
    }
    {
        MilestoneRun r(milestonetest::fixture("milestone-dates.xml"), "datecomparison");
        r.p.wizard.starttextfield = "Text 1";
        r.p.wizard.finishtextfield = "none";
        ASSERT_TRUE(r.start());
        EXPECT_EQ(r.tags(2)[0], "22,start,text1");
        EXPECT_EQ(r.symbol(2, 1, "SymbolText"), "North, east");
        EXPECT_EQ(r.tags(2)[1], "22,finish,");
        EXPECT_EQ(r.symbol(2, 2, "SymbolText"), "");
        // Not from the start text field: with the finish text "none", the summary shows its name.
        EXPECT_EQ(r.tags(1), (Texts{"21,start,name", "21,Finish"}));
        EXPECT_EQ(r.symbol(1, 1, "SymbolText"), "Planning");
    }
}

// A tag field whose values hold "," or "%": written encoded into every tag, read back whole.
TEST(MilestoneCharts, TagValuesWithCommasOrPercentSignsAreEncoded)
{
    MilestoneRun r(milestonetest::fixture("milestone-dates.xml"), "finishdates");
    r.settings.set("projectrefreshvariable", "Text1");
    ASSERT_TRUE(r.start());
    EXPECT_EQ(r.tags(2), (Texts{"North%2c east,finish,name"}));
    EXPECT_EQ(r.celltag(2, 1), "North%2c east");
    EXPECT_EQ(builder::tagvaluefromtag(r.celltag(2, 1)), "North, east");
    EXPECT_EQ(r.tags(4), (Texts{"50%25 draft,finish,name"}));
    EXPECT_EQ(builder::tagvaluefromtag(r.celltag(4, 1)), "50% draft");
}

// The tasks of a sample plan that a filter lets through, counted from the plan itself.
long passing(const std::string& plan, const std::function<bool(platform::Task&)>& passes)
{
    platform::planfile::PlanFileFactory plans;
    long count = 0;
    const auto project = plans.bindDocument(plan);
    for (const auto& task : project->tasks())
        if (task && passes(*task)) ++count;
    return count;
}

TEST(MilestoneCharts, OutlineLevelsAndTaskFiltersChooseTheLines)
{
    if (!std::filesystem::exists(milestonetest::samplePlan("workplan-01145024.xml")))
        GTEST_SKIP() << "the sample plans are not here";
    struct Case {
        const char* plan;
        const char* key;
        int maxoutlinelevel;
        const char* filter;
        std::function<bool(platform::Task&)> passes;
    };
    auto level = [](int most) {
        return [most](platform::Task& t) { return t.get("OutlineLevel").toDouble() <= most; };
    };
    auto every = [](platform::Task&) { return true; };
    const Case cases[] = {
        {"workplan-01145024.xml", "finishdates", 1, "All Tasks", level(1)},
        {"workplan-01145024.xml", "datecomparison", 2, "All Tasks", level(2)},
        {"workplan-01145024.xml", "finishdatesplusstatus", 20, "All Tasks", every},
        {"task-flags-2019.xml", "finishdates", 20, "Flag1",
         [](platform::Task& t) { return t.get("Flag1").toBool(); }},
        // Three characters are no filter; a name the program does not know lets no task pass.
        {"task-flags-2019.xml", "finishdates+cost", 20, "Fla", every},
        {"task-flags-2019.xml", "datecomparison", 20, "Flag99", [](platform::Task&) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plan) + " " + c.key + " " + c.filter + " " +
                     std::to_string(c.maxoutlinelevel));
        const std::string plan = milestonetest::samplePlan(c.plan);
        MilestoneRun r(plan, c.key);
        // The start-up's first touch of the layout page loads the final options page, whose Load
        // opens at level 20: the level chosen on it comes after.
        wizard::FinalOptions(r.p).load();
        r.p.wizard.maxoutlinelevel = c.maxoutlinelevel;
        r.p.wizard.taskfilterfield = c.filter;
        ASSERT_TRUE(r.start());
        EXPECT_TRUE(r.messages().empty()) << r.messages().front();
        EXPECT_TRUE(r.kept());
        const long expected = passing(plan, c.passes);
        EXPECT_EQ(r.p.builder.currentrow, expected);
        if (expected > 0) {
            EXPECT_EQ(r.lines(), expected);
        }
        for (long line = 1; line <= expected; ++line)
            ASSERT_GE(r.symbols(line), 1) << "line " << line;
    }
}

// The date comparison on the sample plans that hold baselines, actual dates and Text fields:
// each line carries a symbol for every date its task has, and none for a date it lacks.
TEST(MilestoneCharts, DateComparisonPutsOutTheDatesEachTaskHas)
{
    for (const char* name : {"task-baselines-2019.xml", "mspditimephased.xml", "task-text-2019.xml"}) {
        const std::string plan = milestonetest::samplePlan(name);
        if (!std::filesystem::exists(plan)) GTEST_SKIP() << "the sample plans are not here";
        SCOPED_TRACE(name);
        MilestoneRun r(plan, "datecomparison");
        ASSERT_TRUE(r.start());
        EXPECT_TRUE(r.messages().empty()) << r.messages().front();
        platform::planfile::PlanFileFactory plans;
        long line = 0;
        const auto project = plans.bindDocument(plan);
        for (const auto& task : project->tasks()) {
            if (!task) continue;
            ++line;
            Symbols expected;
            if (task->get("Summary").toBool()) {
                expected = {1, 2};
            } else {
                const std::pair<const char*, int> dates[] = {
                    {"start", 3},       {"finish", 4},       {"baselinestart", 5}, {"baselinefinish", 6},
                    {"actualstart", 7}, {"actualfinish", 8}, {"deadline", 9}};
                for (const auto& [field, toolbox] : dates)
                    if (task->get(field).isDate()) expected.push_back(toolbox);
            }
            EXPECT_EQ(r.toolboxes(line), expected) << "line " << line;
        }
        EXPECT_EQ(r.lines(), line);
    }
}

// Esc while the third task is put out: its line is complete, the fourth task gets no line, and
// the chart is finished and kept.
TEST(MilestoneCharts, EscKeepsTheLinesAlreadyPutOut)
{
    for (const char* key : {"finishdates", "finishdatesplusstatus", "datecomparison"}) {
        SCOPED_TRACE(key);
        MilestoneRun r(milestonetest::fixture("milestone-dates.xml"), key);
        r.desktop.escapeAfterPolls = 3;
        ASSERT_TRUE(r.start());
        EXPECT_EQ(r.lines(), 3);
        EXPECT_EQ(r.p.builder.currentrow, 4);
        EXPECT_EQ(r.toolboxes(3), (Symbols{1, 2}));
        EXPECT_EQ(r.celltag(3, 1), "23");
        EXPECT_FALSE(hasStatus(r, "(ESC to Cancel) Task: 4 of:  7"));
        EXPECT_TRUE(r.kept());
        EXPECT_EQ(r.desktop.statusTexts.back(), "Import Complete");
    }
}

// A failure inside the loop: one message, and the chart is kept with the lines before it.
TEST(MilestoneCharts, AFailureStopsTheChartAtItsTaskAndKeepsTheLinesBefore)
{
    for (const char* key : {"finishdates", "finishdates+cost", "datecomparison1"}) {
        SCOPED_TRACE(key);
        MilestoneRun r(milestonetest::fixture("milestone-dates.xml"), key);
        r.desktop.failAtStatus = "(ESC to Cancel) Task: 2 of:  7";
        ASSERT_TRUE(r.start());
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(
            r.messages()[0].rfind("Error #:  6 Desc: The status line is gone Source: statusline  Task: 2", 0),
            0u)
            << r.messages()[0];
        EXPECT_EQ(r.lines(), 2);
        EXPECT_EQ(r.p.startup.statustext, "finish");
        EXPECT_TRUE(r.kept());
        EXPECT_EQ(r.desktop.statusTexts.back(), "Import Complete");
    }
}

} // namespace

namespace {

// Finish on the wizard with Milestone / "Finish Dates": the wizard's chart, holding the type's
// template, becomes the kept chart of the example plan.
TEST(MilestoneCharts, FinishOnTheWizardBuildsTheFinishDatesOfTheExample)
{
    const std::string plan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
    MilestoneRun r(plan, "finishdates");
    auto chart = r.charts.create("drayline");
    chart->loadfileastemplate(milestonetest::systemFolder() + "msp/finishdates.dya");
    r.p.startup.objdraywizard = chart;
    r.p.startup.sysfolder = milestonetest::systemFolder();
    r.settings.set("MSProjectFileName", plan);
    r.p.wizard.majortypestring = "milestone";
    r.p.wizard.minortypestring = "finishdates";
    EXPECT_THROW(startup::StartDRL(r.p), common::ProgramEnd);

    EXPECT_EQ(r.p.builder.objdrayline, chart);
    EXPECT_TRUE(r.messages().empty()) << r.messages().front();
    EXPECT_TRUE(r.kept());
    const long tasks = passing(plan, [](platform::Task&) { return true; });
    EXPECT_EQ(r.lines(), tasks);
    for (long line = 1; line <= tasks; ++line)
        EXPECT_GE(r.symbols(line), 1) << "line " << line;
    EXPECT_EQ(r.desktop.statusTexts.back(), "Import Complete");
}

} // namespace
