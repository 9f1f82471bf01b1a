// Keeping a chart when the disk is full or an earlier run was killed: a kept chart and its pages
// replace the old ones only together and only when written in full, and the temporaries a
// killed run left are cleared by the next save.
#include "../../common/testfiles.h"
#include "fixture.h"

#include "platform/drayline/docfile.h"

#include "common/errors.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace drayline_test {
namespace {

using common::Variant;
using platform::drayline::FileWriter;

using testfiles::readAll;

using testfiles::diskWithRoomFor;

// The process id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class DraylineSavingTest : public DraylineEngineTest {
  protected:
    void SetUp() override
    {
        DraylineEngineTest::SetUp();
        if (const char* old = std::getenv("DRAYLINE_OUTPUT")) savedOutput = old;
        setenv("DRAYLINE_OUTPUT", output.c_str(), 1);
    }
    void TearDown() override
    {
        if (savedOutput)
            setenv("DRAYLINE_OUTPUT", savedOutput->c_str(), 1);
        else
            unsetenv("DRAYLINE_OUTPUT");
    }

    // Keeps a chart of `lines` lines through a factory of its own, writing through `writer`.
    void keep(const std::string& text, long lines, FileWriter writer = {})
    {
        platform::drayline::EngineFactory charts(desktop, DRAYLINE_SYSTEM_FOLDER);
        if (writer) charts.setFileWriter(std::move(writer));
        auto kept = charts.create("drayline");
        for (long line = 1; line <= lines; ++line) {
            kept->putcell(line, 1, Variant(text + " " + std::to_string(line)));
            kept->AddSymbol(line, Variant("03/10/2025"), 3);
        }
        kept->KeepScheduleOpen();
        charts.finish();
    }

    std::vector<std::string> temporaries()
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path folder = freshFolder("out");
    std::string output = (folder / "chart.dya").string();
    std::string pages = (folder / "chart.pdf").string();
    std::optional<std::string> savedOutput;
};

// Wherever the disk fills, in the pages or in the chart after them, the old chart and its own
// pages stay as they were, nothing is left half written, and the failure names the file.
TEST_F(DraylineSavingTest, AFullDiskLeavesTheOldChartWithItsOwnPages)
{
    keep("old", 3);
    const std::string oldChart = readAll(output), oldPages = readAll(pages);
    ASSERT_EQ(oldPages.rfind("%PDF", 0), 0u);

    // What the new chart's pages take, measured on a disk with room.
    const fs::path measured = freshFolder("measured");
    setenv("DRAYLINE_OUTPUT", (measured / "chart.dya").c_str(), 1);
    keep("new", 40);
    const size_t newPages = fs::file_size(measured / "chart.pdf");
    setenv("DRAYLINE_OUTPUT", output.c_str(), 1);

    struct Case {
        const char* what;
        size_t room;
        const std::string* named;
    };
    const Case cases[] = {
        {"no room at all", 0, &pages},
        {"room for the first 4 KB of the pages", 4096, &pages},
        {"room for all but the last byte of the pages", newPages - 1, &pages},
        {"room for the pages and a little of the chart", newPages + 100, &output},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            keep("new", 40, diskWithRoomFor(c.room));
            ADD_FAILURE() << "the full disk was not reported";
        } catch (const common::AppError& e) {
            EXPECT_EQ(e.number, common::err::badFile);
            EXPECT_NE(e.description.find(*c.named), std::string::npos) << e.description;
            EXPECT_NE(e.description.find(std::strerror(ENOSPC)), std::string::npos) << e.description;
        }
        EXPECT_EQ(readAll(output), oldChart);
        EXPECT_EQ(readAll(pages), oldPages);
        EXPECT_FALSE(fs::exists(output + ".bak"));
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
}

// Temporaries that killed runs left beside the chart and its pages (in the names of this and of
// earlier versions) are removed by the next save; one of a run still going is left alone.
TEST_F(DraylineSavingTest, TheNextSaveClearsTheTemporariesOfAKilledRun)
{
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    for (const std::string& name : {"chart.dya.tmp-" + dead, "chart.pdf.tmp" + dead, "chart.pdf.tmp-" + dead,
                                    "chart.dya.tmp-" + alive, std::string("chart.dya.tmp-notes")})
        std::ofstream(folder / name) << "left behind";
    keep("new", 2);
    auto left = temporaries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"chart.dya.tmp-" + alive, std::string("chart.dya.tmp-notes")}));
    EXPECT_EQ(platform::drayline::loadDocument(output).lines.size(), 2u);
    EXPECT_EQ(readAll(pages).rfind("%PDF", 0), 0u);
}

} // namespace
} // namespace drayline_test

namespace drayline_test {
namespace {

// A chart whose name is a link (to a file beside it, in another folder, or through a second
// link) is written where the links end: the links stay links, and the backup and the pages go
// beside the chart they point to.
TEST_F(DraylineSavingTest, AChartReachedThroughLinksIsWrittenWhereTheyEnd)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link -> what it names
    };
    const fs::path kept = folder.string() + "-kept"; // another folder
    const std::string elsewhere = "../" + kept.filename().string() + "/real.dya";
    const Case cases[] = {
        {"beside", {{"chart.dya", "real.dya"}}},
        {"elsewhere", {{"chart.dya", elsewhere}}},
        {"absolute", {{"chart.dya", ""}}},
        {"chained", {{"chart.dya", "middle.dya"}, {"middle.dya", elsewhere}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::remove_all(kept);
        fs::create_directories(folder);
        fs::create_directories(kept);
        const fs::path real = std::string(c.name) == "beside" ? folder / "real.dya" : kept / "real.dya";
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to.empty() ? real : fs::path(to), folder / link);
        keep("old", 1);
        keep("new", 3);
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / link)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
        EXPECT_EQ(platform::drayline::loadDocument(real.string()).lines.size(), 3u);
        EXPECT_EQ(platform::drayline::loadDocument(real.string() + ".bak").lines.size(), 1u);
        EXPECT_EQ(readAll(fs::path(real).replace_extension(".pdf")).rfind("%PDF", 0), 0u);
        EXPECT_TRUE(temporaries().empty());
    }
    fs::remove_all(kept);
}

// Ctrl-C or SIGTERM while a file is being written removes its temporary before the run ends, and
// the signal still ends the run.
TEST_F(DraylineSavingTest, AnInterruptedRunRemovesItsTemporaries)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::drayline::ReplacingFile pdf(pages);
            platform::drayline::ReplacingFile chart(output);
            chart.write("{", 1);
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(temporaries().empty());
        EXPECT_FALSE(fs::exists(output));
    }
}

} // namespace
} // namespace drayline_test
