// The presentation timeline as its user meets it through `new` on plans of one level and many: its
// key shows the colours its page draws, and every page names the tasks it draws.
#include "../common/testfiles.h"
#include "commandfiles.h"
#include "platform/drayline/engine.h"
#include "platform/scripted/desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using frontfiles::readText;
using frontfiles::Runs;
using frontfiles::writeText;

struct TimelineTest : frontfiles::ScratchRunTest {
    TimelineTest() : ScratchRunTest("prw-timeline") {}
};

// Each plan's timeline: the bars and symbols keep the colours the key shows (not filled to
// progress, which would draw an unstarted task's bar grey and its symbols white), and on every
// page each task line is named there: by its own symbol's label or on its summary's line.
TEST_F(TimelineTest, EveryPageNamesItsTasksInTheColoursOfItsKey)
{
    std::vector<fs::path> plans = {frontfiles::examplePlan};
    for (const char* plan :
         {"workplan-01145024.xml", "task-baselines-2019.xml", "legacy-sample.xml", "link-types.xml"})
        if (fs::exists(fs::path(PRW_SHARED_PLANS) / plan)) plans.push_back(fs::path(PRW_SHARED_PLANS) / plan);
    long pagesSeen = 0;
    for (const fs::path& plan : plans) {
        SCOPED_TRACE(plan.filename().string());
        const fs::path own = folder / plan.stem();
        fs::create_directories(own);
        Runs runs;
        runs.start(own, "-q new '" + plan.string() + "' --type presentationtimeline -o chart.dya");
        const auto ended = runs.wait().front();
        ASSERT_EQ(ended.exitCode, 0) << ended.errors;

        platform::scripted::ScriptedDesktop desktop;
        platform::drayline::ChartEngine chart(desktop, "");
        chart.loadfile((own / "chart.dya").string());
        const auto& doc = chart.document();
        EXPECT_FALSE(doc.symbolFillToStatus);
        EXPECT_FALSE(doc.connectorFillToStatus);

        // The tasks named on each page, and the tasks whose lines stand there.
        const long lines = chart.getnumberoflines().toLong();
        std::vector<std::set<std::string>> named, drawn;
        for (long line = 1; line <= lines; ++line) {
            const auto page = static_cast<size_t>(chart.getpageoftaskline(line).toLong());
            if (named.size() < page + 1) named.resize(page + 1), drawn.resize(page + 1);
            const auto& l = doc.lines[static_cast<size_t>(line - 1)];
            // A label stands in any of a symbol's text lines (the lower one between blanks).
            for (const auto& symbol : l.symbols)
                for (const auto& text : symbol.text)
                    if (text.view().find_first_not_of(' ') != std::string::npos)
                        named[page].insert(text.str());
            if (!l.cells[0].text.empty()) drawn[page].insert(l.cells[0].text);
        }
        for (size_t page = 1; page < drawn.size(); ++page) {
            ++pagesSeen;
            for (const auto& task : drawn[page])
                EXPECT_TRUE(named[page].count(task)) << "page " << page << " does not name " << task;
        }
    }
    // The example's two pages at least; more with the shared plans, where they are.
    EXPECT_GT(pagesSeen, plans.size() > 1 ? 2 : 1);
}

} // namespace
