// The compact summary charts built the unattended way: compact sequential tasks, compact Gantt,
// condensed finish dates and combination, on their own templates and as custom templates.
#include "familyroad.h"

#include "common/text.h"
#include "startup/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using buildtest::Harness;
using common::DateTime;
using familyroad::lineof;
using familyroad::symbolwithtag;
namespace dl = platform::drayline;

std::vector<std::string> shared(std::initializer_list<const char*> names)
{
    std::vector<std::string> out = {familyroad::example()};
    for (const char* name : names)
        if (auto path = familyroad::sharedplan(name)) out.push_back(*path);
    return out;
}

std::string stem(const std::string& path)
{
    const std::string file = path.substr(path.rfind('/') + 1);
    return file.substr(0, file.find('.'));
}

long colour(long index)
{
    return static_cast<long>(startup::colorfromindex(index).toDouble());
}

// Compact sequential tasks: one line per task in plan order (blank rows blank); a summary's line
// carries its direct children's bars, a task without children its own bar in the colour cycle.
TEST(CompactSequentialTasks, EachPlanGivesOneLinePerTaskWithItsChildrensBars)
{
    for (const std::string& path : shared({"workplan-01145024.xml", "legacy-sample.xml"})) {
        for (const bool custom : {false, true}) {
            SCOPED_TRACE(path + (custom ? " custom" : ""));
            Harness h;
            ASSERT_TRUE(familyroad::build(h, "compactsequentialtasks", path, custom ? "custom" : "summary"));
            EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
            if (!custom) familyroad::savepage(h, "compactsequentialtasks-" + stem(path));
            familyroad::PlanTasks plan(path);
            const long cycle[] = {colour(17), colour(16), colour(15), colour(7)};
            long line = 0, own = 0;
            for (const auto& task : plan.tasks) {
                ++line;
                SCOPED_TRACE(line);
                if (!task) {
                    if (line <= h.lines()) {
                        EXPECT_TRUE(lineof(h, line).symbols.empty());
                        EXPECT_EQ(h.cell(line, 1), "");
                    }
                    continue;
                }
                ASSERT_LE(line, h.lines());
                const dl::Line& chartline = lineof(h, line);
                EXPECT_EQ(h.cell(line, 1), task->get("Name").toText());
                EXPECT_EQ(h.celltag(line, 1), task->get("UniqueID").toText());
                const int level = static_cast<int>(task->get("OutlineLevel").toDouble());
                auto children = task->outlinechildren();
                if (children->count() == 0) {
                    const std::string uid = task->get("UniqueID").toText();
                    const dl::Symbol* start = symbolwithtag(chartline, uid + ",Start");
                    ASSERT_TRUE(start && symbolwithtag(chartline, uid + ",Finish"));
                    EXPECT_EQ(start->bars[0].color, cycle[own++ % 4]);
                    EXPECT_EQ(start->textPosition, 10);
                    EXPECT_EQ(chartline.percent, task->get("percentcomplete").toDouble());
                    continue;
                }
                size_t kept = 0;
                for (const auto& child : children) {
                    if (kept == 62) break;
                    if (child->get("OutlineLevel").toDouble() != level + 1) continue;
                    ++kept;
                    const std::string uid = child->get("UniqueID").toText();
                    const dl::Symbol* start = symbolwithtag(chartline, uid + ",start,name");
                    const dl::Symbol* finish = symbolwithtag(chartline, uid + ",Finish");
                    ASSERT_TRUE(start && finish) << uid;
                    EXPECT_EQ(start->when, familyroad::date(*child, "start"));
                    EXPECT_EQ(start->toolbox, 1);
                    EXPECT_EQ(start->text[0], child->get("Name").toText());
                    EXPECT_EQ(start->textPosition, 10);
                    EXPECT_EQ(finish->when, familyroad::date(*child, "Finish"));
                    EXPECT_EQ(finish->toolbox, 2);
                }
                EXPECT_EQ(chartline.symbols.size(), 2 * kept);
                EXPECT_TRUE(
                    std::is_sorted(chartline.symbols.begin(), chartline.symbols.end(),
                                   [](const dl::Symbol& a, const dl::Symbol& b) { return a.when < b.when; }));
            }
            EXPECT_TRUE(h.document().showLinks);
        }
    }
}

// Condensed finish dates: the first task on line 2; a summary's children as finish symbols at
// noon, staggered by date rank, critical ones red; a task without children its start and finish.
// Combination: the first task on line 1, only the milestone children, texts cut to eight
// characters, no line for level 4, and no empty line but the plan's blank tasks': every page
// shows tasks, none opens on a line of nothing.
TEST(CondensedFinishDates, SummaryLinesStaggerTheirChildrensFinishes)
{
    for (const bool combination : {false, true}) {
        for (const std::string& path : shared({"workplan-01145024.xml", "legacy-sample.xml"})) {
            const std::string key = combination ? "combination" : "condensedfinishdates";
            SCOPED_TRACE(key + " " + path);
            Harness h;
            ASSERT_TRUE(familyroad::build(h, key, path));
            EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
            familyroad::savepage(h, key + "-" + stem(path));
            familyroad::PlanTasks plan(path);
            long line = combination ? 0 : 1;
            std::vector<long> blanks; // lines of the plan's blank tasks
            for (const auto& task : plan.tasks) {
                if (combination && task && task->get("OutlineLevel").toDouble() > 3) continue;
                ++line;
                SCOPED_TRACE(line);
                if (!task) blanks.push_back(line);
                if (task) {
                    ASSERT_LE(line, h.lines());
                    const dl::Line& chartline = lineof(h, line);
                    EXPECT_EQ(h.celltag(line, 1), task->get("UniqueID").toText());
                    auto children = task->outlinechildren();
                    if (children->count() > 0) {
                        EXPECT_EQ(chartline.height, combination ? 0.8 : 0.7);
                        std::vector<const dl::Symbol*> found;
                        for (const auto& child : children) {
                            if (combination && !child->get("Milestone").toBool()) continue;
                            const dl::Symbol* s =
                                symbolwithtag(chartline, child->get("UniqueID").toText() + ",Finish");
                            ASSERT_TRUE(s);
                            const DateTime finish = familyroad::date(*child, "Finish");
                            EXPECT_EQ(s->when, common::makeDate(
                                                   static_cast<int>(common::dayOf(finish).year()),
                                                   static_cast<unsigned>(common::dayOf(finish).month()),
                                                   static_cast<unsigned>(common::dayOf(finish).day()), 12));
                            EXPECT_EQ(s->toolbox, combination ? 7 : 1);
                            const std::string name = child->get("Name").toText();
                            EXPECT_EQ(s->text[0], combination ? common::leftChars(name, 8) : name);
                            EXPECT_EQ(s->color.has_value(), child->get("Critical").toBool());
                            found.push_back(s);
                        }
                        EXPECT_EQ(chartline.symbols.size(), found.size());
                        const int levels[] = {1, 0, 2}, positions[] = {4, 4, 4, 2, 2, 2, 7, 7, 7, 3, 3, 3};
                        for (size_t k = 0; k < chartline.symbols.size(); ++k) {
                            EXPECT_EQ(chartline.symbols[k].verticalLevel, levels[k % 3]) << k;
                            const size_t row = k < 12 ? k : 3 + (k - 3) % 9;
                            EXPECT_EQ(chartline.symbols[k].textPosition, positions[row]) << k;
                        }
                    } else {
                        const std::string uid = task->get("UniqueID").toText();
                        const dl::Symbol* start = symbolwithtag(chartline, uid + ",Start");
                        ASSERT_TRUE(start && symbolwithtag(chartline, uid + ",Finish"));
                        EXPECT_EQ(start->toolbox, combination ? 3 : 2);
                        const std::string name = task->get("Name").toText();
                        EXPECT_EQ(start->text[0], combination ? common::leftChars(name, 8) : name);
                    }
                }
            }
            if (!combination) {
                EXPECT_EQ(h.cell(1, 1), "");
                continue;
            }
            EXPECT_EQ(h.lines(), line);
            const int pages = dl::pageCount(h.document());
            EXPECT_GE(pages, 2);
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE("page " + std::to_string(page));
                const auto [first, end] = dl::pageLines(h.document(), page);
                ASSERT_LT(first, end);
                if (std::find(blanks.begin(), blanks.end(), first) == blanks.end()) {
                    EXPECT_NE(h.cell(first, 1), "");
                }
                for (long at = first; at < end; ++at)
                    EXPECT_EQ(h.cell(at, 10), "");
            }
        }
    }
}

// The combination's symbol texts are the names' first eight characters, whatever their script:
// "Überprüfung ..." gives "Überprüf", where a cut after eight bytes split the "ü" and the chart
// could not be saved.
TEST(CondensedFinishDates, TheCombinationCutsNamesInAnyScriptAfterEightCharacters)
{
    Harness h;
    ASSERT_TRUE(
        familyroad::build(h, "combination", std::string(PRW_TEST_DATA) + "/chartfamilies/many-scripts.xml"));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "combination-many-scripts");
    std::set<std::string> texts;
    for (const auto& line : h.document().lines)
        for (const auto& symbol : line.symbols)
            if (!symbol.text[0].empty()) texts.insert(symbol.text[0]);
    const std::set<std::string> expected = {
        "Entwürfe",         // 8 characters: whole
        "Łódź",             // 4
        "Ωμέγα",            // 5
        "設計図面の確認済", // 9, cut
        "Abnahme ",         // 60, cut after the blank
        "🚀 Start",          // 7
        "Überprüf",         // 254
        "Ąę",               // 2
        "Übergabe",         // "Übergabe an den Kunden 🎉"
    };
    EXPECT_EQ(texts, expected);
}

// Compact Gantt on the example: plain lines at height 0.2 for the tasks without children, blocks
// for the summaries whose children are on the chart; unique IDs in column 2.
TEST(CompactGantt, TheExampleGivesBlocksForTheSummaries)
{
    Harness h;
    ASSERT_TRUE(familyroad::build(h, "compactgantt", familyroad::example()));
    EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
    familyroad::savepage(h, "compactgantt-office-move");
    EXPECT_TRUE(h.document().showLinks);
    // Office move: head line 1 (" ", level 9), its name line 2 with Planning's bar, Preparation on
    // 3, Move on 4; then Planning (the next task) on line 5 as a block of its own ...
    EXPECT_EQ(h.cell(1, 1), " ");
    EXPECT_EQ(lineof(h, 1).outline, 9);
    EXPECT_EQ(lineof(h, 1).height, 0.2);
    EXPECT_EQ(h.cell(2, 1), "Office move");
    EXPECT_EQ(h.cell(2, 2), "2");
    const dl::Symbol* planning = symbolwithtag(lineof(h, 2), "2,Start");
    ASSERT_TRUE(planning);
    EXPECT_EQ(planning->toolbox, 3);
    EXPECT_TRUE(symbolwithtag(lineof(h, 3), "6,Start"));
    EXPECT_TRUE(symbolwithtag(lineof(h, 4), "10,Finish"));
    // Every task without children has a plain line with its name and unique ID.
    familyroad::PlanTasks plan(familyroad::example());
    for (const auto& task : plan.tasks) {
        if (task->outlinechildren()->count() > 0) continue;
        const std::string name = task->get("Name").toText(), uid = task->get("UniqueID").toText();
        SCOPED_TRACE(name);
        long found = 0;
        for (long line = 1; line <= h.lines(); ++line)
            if (h.cell(line, 1) == name) found = line;
        ASSERT_GT(found, 0);
        EXPECT_EQ(h.cell(found, 2), uid);
        EXPECT_EQ(lineof(h, found).height, 0.2);
        EXPECT_EQ(h.celltag(found, 1), uid);
        const bool milestone = task->get("Milestone").toBool();
        const dl::Symbol* start = symbolwithtag(lineof(h, found), uid + ",Start");
        ASSERT_TRUE(start);
        EXPECT_EQ(start->toolbox, milestone ? 7 : 3);
        EXPECT_EQ(symbolwithtag(lineof(h, found), uid + ",Finish") != nullptr, !milestone);
        const bool baseline = task->get("baselinestart").isDate();
        EXPECT_EQ(symbolwithtag(lineof(h, found), uid + ",BaselineStart") != nullptr, baseline);
    }
}

TEST(CompactGantt, SharedPlansBuildWithoutAnErrorBox)
{
    for (const std::string& path :
         shared({"workplan-01145024.xml", "legacy-sample.xml", "task-baselines-2019.xml"})) {
        for (const bool custom : {false, true}) {
            SCOPED_TRACE(path + (custom ? " custom" : ""));
            Harness h;
            ASSERT_TRUE(familyroad::build(h, "compactgantt", path, custom ? "custom" : "summary"));
            EXPECT_TRUE(familyroad::messages(h).empty()) << familyroad::messages(h).front();
            if (!custom) familyroad::savepage(h, "compactgantt-" + stem(path));
            EXPECT_TRUE(h.document().showLinks);
            // No placeholder is left visible.
            for (long line = 1; line <= h.lines(); ++line)
                EXPECT_NE(h.cell(line, 1), "..") << line;
        }
    }
}

// The window holds every symbol the chart puts out, the last finishes too (the plan's own span
// ends at the start of its last day, where a finish at noon or 17:00 would fall past the edge).
TEST(CompactSummaries, TheWindowHoldsEverySymbol)
{
    std::vector<std::string> paths{familyroad::example()};
    for (const std::string& path : shared({"workplan-01145024.xml", "task-text-2019.xml"}))
        paths.push_back(path);
    for (const char* key : {"condensedfinishdates", "compactgantt"})
        for (const std::string& path : paths) {
            SCOPED_TRACE(std::string(key) + " on " + stem(path));
            Harness h;
            ASSERT_TRUE(familyroad::build(h, key, path));
            EXPECT_GT(familyroad::expectsymbolsinwindow(h), 0);
        }
}

// Esc at the third poll: the lines so far stay and the chart is closed (links on).
TEST(CompactSummaries, EscKeepsTheLinesSoFarAndClosesTheChart)
{
    for (const char* key :
         {"compactsequentialtasks", "compactgantt", "condensedfinishdates", "combination"}) {
        SCOPED_TRACE(key);
        Harness h;
        h.desktop.escapeAfterPolls = 3;
        ASSERT_TRUE(familyroad::build(h, key, familyroad::example()));
        EXPECT_TRUE(familyroad::messages(h).empty());
        long named = 0;
        for (long line = 1; line <= h.lines(); ++line)
            if (!common::trim(h.cell(line, 1)).empty()) ++named;
        EXPECT_GE(named, 1);
        EXPECT_LE(named, 4);
        if (std::string(key) != "condensedfinishdates" && std::string(key) != "combination") {
            EXPECT_TRUE(h.document().showLinks);
        }
        EXPECT_TRUE(h.engine().session().keepOpen);
    }
}

// An empty selection or a filter no task passes: no line, no error box, the chart kept.
TEST(CompactSummaries, AFilterNoTaskPassesKeepsAnEmptyChart)
{
    for (const char* key : {"compactsequentialtasks", "condensedfinishdates", "combination"}) {
        SCOPED_TRACE(key);
        Harness h;
        h.p.wizard.taskfilterfield = "Flag20";
        ASSERT_TRUE(familyroad::build(h, key, familyroad::example()));
        EXPECT_TRUE(familyroad::messages(h).empty());
        for (const auto& line : h.document().lines)
            EXPECT_TRUE(line.symbols.empty());
        EXPECT_TRUE(h.engine().session().keepOpen);
    }
}

} // namespace
