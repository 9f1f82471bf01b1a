// Dependencies: the successors recorded per line become vertical connectors by link type.
#include "builder/dependencies.h"

#include "builder/symbology.h"
#include "layoutharness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using layouttest::Harness;

// Tasks put out in this order; I (unique id 9) is left off the chart.
const long chartorder[] = {1, 2, 3, 4, 5, 6, 7, 8, 10};

void putoutlines(Harness& h, const std::function<void(Program&)>& setup = {})
{
    h.openplan("dependencies-links.xml");
    h.p.wizard.colorcriticalred = 1;
    h.p.wizard.starttextfield = "none";
    h.p.wizard.finishtextfield = "none";
    if (setup) setup(h.p);
    long line = 0;
    for (long uniqueid : chartorder) {
        auto task = h.task(uniqueid);
        h.startline(++line, task);
        long number = line;
        builder::GetSuccessors(h.p, *task, number);
        builder::PutOutSingleRowOfSymbology(h.p, *task, number);
    }
    h.p.builder.tasksputout = line;
}

struct Link {
    int symbol; // source symbol on the line
    int slot;   // connection slot (successor number)
    long line;  // target line
    long targetsymbol;
    long type;
};

void expectlinks(Harness& h, long line, const std::vector<Link>& expected)
{
    // Every slot of every symbol: exactly the expected links and nothing else.
    for (int symbol = 1; symbol <= h.symbols(line); ++symbol) {
        for (int slot = 1; slot <= 5; ++slot) {
            Link want{symbol, slot, 0, 0, 0};
            for (const Link& e : expected)
                if (e.symbol == symbol && e.slot == slot) want = e;
            SCOPED_TRACE("line " + std::to_string(line) + " symbol " + std::to_string(symbol) + " slot " +
                         std::to_string(slot));
            EXPECT_EQ(h.symbolnumber(line, symbol, "VerticalConnectionLineIndex", slot), want.line);
            if (want.line != 0) {
                EXPECT_EQ(h.symbolnumber(line, symbol, "VerticalConnectionSymbolIndex", slot),
                          want.targetsymbol);
                EXPECT_EQ(h.symbolnumber(line, symbol, "VerticalConnectorType", slot), want.type);
            }
        }
    }
}

// A's links: FS from its finish to B's start, SS start to start, FF finish to finish, SF from its
// start to the milestone E (whose finish is its start), FS to F; G, the sixth, is not recorded.
const std::vector<Link> linksofa = {
    {2, 1, 2, 1, 1}, {1, 2, 3, 1, 3}, {2, 3, 4, 2, 5}, {1, 4, 5, 1, 4}, {2, 5, 6, 1, 1},
};

TEST(Dependencies, EachLinkTypeConnectsItsSymbols)
{
    Harness h;
    putoutlines(h);
    builder::DoSuccessors(h.p);
    EXPECT_TRUE(h.desktop.messages.empty());
    EXPECT_TRUE(h.document().showLinks);
    expectlinks(h, 1, linksofa);
    // H links to B; its link to I, which is not on the chart, is skipped.
    expectlinks(h, 8, {{2, 1, 2, 1, 1}});
    // J is critical: its connectors take the critical type.
    expectlinks(h, 9, {{2, 1, 2, 1, 2}});
    for (long line : {2L, 3L, 4L, 5L, 6L, 7L})
        expectlinks(h, line, {});
    EXPECT_EQ(h.p.startup.statustext, "finish");
    EXPECT_EQ(h.desktop.statusTexts.back(), "Pass 2. Task:  9 Of:  9");
}

TEST(Dependencies, SuccessorKeysAndLinkTypes)
{
    Harness h;
    putoutlines(h);
    const std::string file = h.p.builder.objproject->fullname() + "\\";
    EXPECT_EQ(h.p.builder.successorcount[1], 5);
    const char* keys[] = {"2", "3", "4", "5", "6"};
    const char* types[] = {"1", "2", "4", "3", "1"}; // the SS link's lag is dropped with its code
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(h.p.builder.successorkey[1][i], file + keys[i]) << i;
        EXPECT_EQ(h.p.builder.successortype[1][i], types[i]) << i;
    }
    EXPECT_EQ(h.p.builder.successorcount[8], 2);
    EXPECT_EQ(h.p.builder.successorcount[2], 0);
}

TEST(Dependencies, LinkCodesInThePlanFolderAreNotTakenForLinks)
{
    // A folder whose name holds "SS" or "FS" must not cut the keys.
    Harness h;
    putoutlines(h, [](Program& p) { p.builder.taskprojectfile = "/home/CLASSES/FSplans/plan.xml"; });
    EXPECT_EQ(h.p.builder.successorkey[1][1], "/home/CLASSES/FSplans/plan.xml\\3");
    EXPECT_EQ(h.p.builder.successortype[1][1], "2");
    builder::DoSuccessors(h.p);
    expectlinks(h, 1, linksofa);
}

TEST(Dependencies, LinesAreFoundWhateverFieldTagsThem)
{
    Harness h;
    putoutlines(h, [](Program& p) { p.builder.refreshwith = "Name"; });
    EXPECT_EQ(h.symboltext(1, 1, "symboltag"), "a,start,");
    builder::DoSuccessors(h.p);
    expectlinks(h, 1, linksofa);
}

TEST(Dependencies, NoLinksWhenSkippedOrFiltered)
{
    struct Case {
        const char* name;
        std::function<void(Program&)> setup;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"skipped for the chart type", [](Program& p) { p.builder.skipdependencies = 1; }, false},
        {"a task filter", [](Program& p) { p.wizard.taskfilterfield = "Flag 1"; }, false},
        {"All Tasks is no filter", [](Program& p) { p.wizard.taskfilterfield = "All Tasks"; }, true},
        {"a short filter text is no filter", [](Program& p) { p.wizard.taskfilterfield = "abc"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        putoutlines(h);
        c.setup(h.p);
        h.desktop.statusTexts.clear();
        builder::DoSuccessors(h.p);
        EXPECT_EQ(h.symbolnumber(1, 2, "VerticalConnectionLineIndex", 1), c.drawn ? 2 : 0);
        EXPECT_EQ(!h.desktop.statusTexts.empty(), c.drawn);
    }
}

TEST(Dependencies, LinksHiddenWhenTheChartDoesNotShowThem)
{
    Harness h;
    putoutlines(h);
    h.p.wizard.showdependencies = 0;
    builder::DoSuccessors(h.p);
    EXPECT_FALSE(h.document().showLinks);
    EXPECT_EQ(h.symbolnumber(1, 2, "VerticalConnectionLineIndex", 1), 2);
}

TEST(Dependencies, LineWithoutTaggedSymbolsGetsNoConnector)
{
    Harness h;
    putoutlines(h);
    // Line 1 loses its start symbol's tag: nothing starts from it.
    h.chart->setsymbolproperty(1, 1, "SymbolTag", "1,BaselineStart");
    builder::DoSuccessors(h.p);
    expectlinks(h, 1, {});
    EXPECT_EQ(builder::targettask(h.p, 1, 1), 2);
    EXPECT_EQ(builder::targettask(h.p, 1, 6), -1);
    EXPECT_EQ(builder::targettask(h.p, 8, 2), -1);
}

TEST(Dependencies, ALinkRunsBetweenTheFirstStartAndFinishSymbolsTheTagsName)
{
    // The two symbols' tags of lines 1 and 2 in every order the words can stand: a finish before
    // the start, one symbol naming both, a word at the very start of a tag (which names nothing),
    // no finish, no start. Each link of line 1 must join the symbols GetStartSymbolIndex and
    // GetFinishSymbolIndex name, its finish standing in for a missing finish.
    const std::pair<const char*, const char*> tagpairs[] = {
        {"1,start", "1,finish"},        {"1,finish", "1,start"}, {"1,start,finish", "1,finish"},
        {"1,finish", "1,start,finish"}, {",start", "1,finish"},  {"1,BaselineStart", "1,start"},
        {"1,finish", "1,finish"},       {"1,start", "1,start"},  {",finish,start", "1,start,finish"},
    };
    struct Slot {
        int slot;
        long line;
        bool fromfinish, tofinish;
        long connector;
    };
    const Slot slots[] = {
        {1, 2, true, false, 1}, {2, 3, false, false, 3}, {3, 4, true, true, 5},
        {4, 5, false, true, 4}, {5, 6, true, false, 1},
    };
    for (const auto& [first, second] : tagpairs) {
        for (bool targettoo : {false, true}) {
            SCOPED_TRACE(std::string(first) + " | " + second +
                         (targettoo ? " on lines 1 and 2" : " on line 1"));
            Harness h;
            putoutlines(h);
            ASSERT_EQ(h.symbols(1), 2);
            h.chart->setsymbolproperty(1, 1, "SymbolTag", first);
            h.chart->setsymbolproperty(1, 2, "SymbolTag", second);
            if (targettoo) {
                ASSERT_EQ(h.symbols(2), 2);
                h.chart->setsymbolproperty(2, 1, "SymbolTag", second);
                h.chart->setsymbolproperty(2, 2, "SymbolTag", first);
            }
            const auto ends = [&](long line) {
                const int count = h.symbols(line);
                const int start = builder::GetStartSymbolIndex(h.p, line, count);
                const int finish = builder::GetFinishSymbolIndex(h.p, line, count);
                return std::pair<int, int>{start, finish == 0 ? start : finish};
            };
            std::vector<Link> expected;
            const auto [start, finish] = ends(1);
            for (const Slot& s : slots) {
                const auto [targetstart, targetfinish] = ends(s.line);
                if (start != 0 && finish != 0 && targetfinish != 0)
                    expected.push_back({s.fromfinish ? finish : start, s.slot, s.line,
                                        s.tofinish ? targetfinish : targetstart, s.connector});
            }
            builder::DoSuccessors(h.p);
            expectlinks(h, 1, expected);
        }
    }
}

// Every sample plan: each task put out as a line, and every recorded successor that is on the
// chart reached by a connector from its source line.
TEST(Dependencies, SamplePlans)
{
    const std::filesystem::path folder = PRW_SHARED_PLANS;
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no sample plans at " << folder;
    long plans = 0;
    long connectors = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Harness h;
        auto application = h.plans.create("MSProject.Application");
        ASSERT_TRUE(application->fileopen(entry.path().string(), true));
        h.p.builder.objprojectnew = application;
        h.p.builder.objproject = application->activeproject();
        h.p.builder.taskprojectfile = h.p.builder.objproject->fullname();
        long line = 0;
        auto tasks = h.p.builder.objproject->tasks();
        for (auto task : *tasks) {
            if (!task) continue;
            h.startline(++line, task);
            long number = line;
            builder::GetSuccessors(h.p, *task, number);
            builder::PutOutSingleRowOfSymbology(h.p, *task, number);
        }
        h.p.builder.tasksputout = line;
        builder::DoSuccessors(h.p);
        EXPECT_TRUE(h.desktop.messages.empty()) << h.desktop.messages.front().text;
        for (long source = 1; source <= line; ++source) {
            for (int k = 1; k <= h.p.builder.successorcount[static_cast<size_t>(source)]; ++k) {
                long target = builder::targettask(h.p, source, k);
                ASSERT_GE(target, 1) << "line " << source << " successor " << k; // every task is on the chart
                int count = static_cast<int>(h.symbols(source));
                if (builder::GetStartSymbolIndex(h.p, source, count) == 0 || h.symbols(target) == 0)
                    continue; // a line without symbols (no dates, a hidden summary) has nothing to join
                bool found = false;
                for (int symbol = 1; symbol <= count && !found; ++symbol)
                    found = h.symbolnumber(source, symbol, "VerticalConnectionLineIndex", k) == target;
                EXPECT_TRUE(found) << "line " << source << " successor " << k << " to line " << target;
                connectors += found ? 1 : 0;
            }
        }
        ++plans;
    }
    EXPECT_GT(plans, 0);
    EXPECT_GT(connectors, 100); // the link-type and work plans alone hold more
}

} // namespace
