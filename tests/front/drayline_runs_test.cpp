// The drayline command as scripts and terminals meet it: every chart type it offers, runs side by
// side on one store, command lines it refuses, and how it shows the program's progress.
#include "../common/testfiles.h"
#include "bench/plangen.h"
#include "commandfiles.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using frontfiles::countOf;
using frontfiles::drayline;
using frontfiles::examplePlan;
using frontfiles::readText;
using frontfiles::typeKeys;
using frontfiles::writeText;

struct RunsTest : ::testing::Test {
    RunsTest()
    {
        folder = testfiles::testFolder("prw-runs");
        fs::create_directories(folder / "config" / "drayline");
        store = folder / "config" / "drayline" / "zozuve.json";
        writeText(store, R"({ "drayline": { "zozuve": { "chartfontsize": "12" } } })");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::unsetenv("DRAYLINE_SETTINGS");
        // The roads that leave the desktop to the caller get the scripted one: a window would wait.
        ::setenv("DRAYLINE_DESKTOP", "scripted", 1);
    }
    ~RunsTest() override
    {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("DRAYLINE_DESKTOP");
        fs::remove_all(folder);
    }
    frontfiles::Ended run(const std::string& arguments, const fs::path& where = {})
    {
        frontfiles::Runs batch;
        batch.startCommand(where.empty() ? folder : where, drayline + " " + arguments);
        return batch.wait().front();
    }
    fs::path folder, store;
};

// The keys a stored settings file holds in drayline/zozuve.
nlohmann::json storedKeys(const fs::path& store)
{
    const auto json = nlohmann::json::parse(readText(store), nullptr, false);
    if (json.is_discarded() || !json.contains("drayline") || !json["drayline"].contains("zozuve"))
        return nlohmann::json::object();
    return json["drayline"]["zozuve"];
}

// The cell texts of a chart, run together, to tell which plan it was built from.
std::string chartTexts(const fs::path& chart)
{
    return readText(chart);
}

} // namespace

// Every type the program builds, listed or not, builds through `new`; eight at a time, which is
// also how a planner's `make -j` runs them.
TEST_F(RunsTest, EveryChartTypeTheProgramBuildsBuildsThroughNew)
{
    const frontfiles::Ended listing = run("types --all");
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    const std::vector<std::string> keys = typeKeys(listing.out);
    ASSERT_FALSE(keys.empty());
    // Each listed key has a name and a category.
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> parts{std::istream_iterator<std::string>(words), {}};
        EXPECT_GE(parts.size(), 3u) << line;
    }
    // Each type is built over a Basic Gantt, which it keeps as .bak however often it saves.
    const frontfiles::Ended gantt = run("new '" + examplePlan + "' -o found.dya");
    ASSERT_EQ(gantt.exitCode, 0) << gantt.errors;
    const std::string foundChart = readText(folder / "found.dya"),
                      foundPages = readText(folder / "found.pdf");
    std::vector<std::pair<std::string, frontfiles::Ended>> results;
    for (size_t first = 0; first < keys.size(); first += 8) {
        frontfiles::Runs batch;
        std::vector<std::string> started;
        for (size_t i = first; i < std::min(keys.size(), first + 8); ++i) {
            const fs::path own = folder / ("type-" + std::to_string(i));
            fs::create_directories(own);
            writeText(own / "chart.dya", foundChart);
            writeText(own / "chart.pdf", foundPages);
            std::string extra = keys[i] == "singleresource" ? " --resource 'Facilities team'" : "";
            batch.startCommand(own, drayline + " new '" + examplePlan + "' --type '" + keys[i] +
                                        "' -o chart.dya" + extra);
            started.push_back(keys[i]);
        }
        const auto finished = batch.wait();
        for (size_t k = 0; k < finished.size(); ++k)
            results.emplace_back(started[k], finished[k]);
    }
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& [key, result] = results[i];
        SCOPED_TRACE(key);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const fs::path own = folder / ("type-" + std::to_string(i));
        EXPECT_TRUE(fs::exists(own / "chart.dya"));
        EXPECT_TRUE(fs::exists(own / "chart.pdf"));
        EXPECT_NE(result.out.find((own / "chart.dya").string()), std::string::npos) << result.out;
        EXPECT_TRUE(readText(own / "chart.dya.bak") == foundChart);
        EXPECT_TRUE(readText(own / "chart.pdf.bak") == foundPages);
    }
}

// A plan with no task but its own summary builds every type and keeps the chart; a chart left with
// no line says why, so that no empty grid passes for a build that lost the plan's tasks.
TEST_F(RunsTest, EveryChartTypeOnAPlanWithNoTasksSaysSoAndKeepsTheChart)
{
    const frontfiles::Ended listing = run("types --all");
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    const std::vector<std::string> keys = typeKeys(listing.out);
    const std::string plan = std::string(PRW_TEST_DATA) + "/front/no-tasks.xml";
    std::vector<std::pair<std::string, frontfiles::Ended>> results;
    for (size_t first = 0; first < keys.size(); first += 8) {
        frontfiles::Runs batch;
        for (size_t i = first; i < std::min(keys.size(), first + 8); ++i) {
            const fs::path own = folder / ("empty-" + keys[i]);
            fs::create_directories(own);
            batch.startCommand(own, drayline + " new '" + plan + "' --type '" + keys[i] + "' -o chart.dya" +
                                        (keys[i] == "singleresource" ? " --resource Ann" : ""));
        }
        const auto finished = batch.wait();
        for (size_t k = 0; k < finished.size(); ++k)
            results.emplace_back(keys[first + k], finished[k]);
    }
    long said = 0;
    for (const auto& [key, result] : results) {
        SCOPED_TRACE(key);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        const fs::path chart = folder / ("empty-" + key) / "chart.dya";
        ASSERT_TRUE(fs::exists(chart));
        EXPECT_TRUE(fs::exists(folder / ("empty-" + key) / "chart.pdf"));
        const auto document = nlohmann::json::parse(readText(chart), nullptr, false);
        ASSERT_FALSE(document.is_discarded());
        const bool noLines = document["document"].value("lines", nlohmann::json::array()).empty();
        const bool says =
            result.errors.find("The plan has no tasks: the chart has no lines") != std::string::npos;
        // The resource charts show the plan's resource on a line of its own, and say nothing.
        EXPECT_EQ(says, noLines) << result.errors;
        said += says;
    }
    EXPECT_GT(said, static_cast<long>(keys.size()) / 2);
}

// Eight builds at once on one store, each on its own plan in its own folder: each chart is built
// from its own plan, the store keeps what it held and takes none of the runs' keys.
TEST_F(RunsTest, RunsSideBySideEachBuildTheirOwnPlan)
{
    const std::string example = readText(examplePlan);
    const std::string firstName = "<Name>Agree budget</Name>";
    ASSERT_NE(example.find(firstName), std::string::npos);
    frontfiles::Runs batch;
    for (int i = 0; i < 8; ++i) {
        const fs::path own = folder / ("run-" + std::to_string(i));
        fs::create_directories(own);
        std::string plan = example;
        plan.replace(plan.find(firstName), firstName.size(),
                     "<Name>Marker plan " + std::to_string(i) + "</Name>");
        writeText(own / "plan.xml", plan);
        batch.startCommand(own,
                           drayline + " new plan.xml --type " + (i % 2 ? "criticaltasks" : "basicgantt"));
    }
    const auto finished = batch.wait();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(finished[i].exitCode, 0) << finished[i].errors;
        const std::string chart = chartTexts(folder / ("run-" + std::to_string(i)) / "plan.dya");
        for (int other = 0; other < 8; ++other)
            EXPECT_EQ(chart.find("Marker plan " + std::to_string(other)) != std::string::npos, other == i)
                << other;
    }
    const nlohmann::json keys = storedKeys(store);
    EXPECT_EQ(keys.value("chartfontsize", ""), "12");
    for (const char* roadKey : {"ProjectInterfaceType", "MSProjectFileName2", "customprojecttemplate",
                                "minortypestring", "sysfolder"})
        EXPECT_FALSE(keys.contains(roadKey)) << roadKey;
    for (const auto& entry : fs::directory_iterator(store.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // Renders and exports of the charts at once; a refresh of a chart another run is changing is
    // refused, and the chart is left to that run.
    frontfiles::Runs more;
    for (int i = 0; i < 8; ++i) {
        const fs::path own = folder / ("run-" + std::to_string(i));
        more.startCommand(own, drayline + (i % 2 ? " export plan.dya" : " render plan.dya pages.pdf"));
    }
    for (const auto& f : more.wait())
        EXPECT_EQ(f.exitCode, 0) << f.errors;
    const fs::path busy = folder / "run-0" / "plan.dya";
    const std::string before = readText(busy);
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const frontfiles::Ended refused = run("refresh plan.dya plan.xml", folder / "run-0");
    ::close(held);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find("another drayline run"), std::string::npos) << refused.errors;
    EXPECT_EQ(readText(busy), before);
    const frontfiles::Ended refreshed = run("refresh plan.dya plan.xml", folder / "run-1");
    EXPECT_EQ(refreshed.exitCode, 0) << refreshed.errors;
}

// Command lines the command refuses, before it writes anything; and the conventions of a command.
TEST_F(RunsTest, CommandLinesAreRefusedWithAReasonBeforeAnythingIsWritten)
{
    fs::copy_file(examplePlan, folder / "plan.xml");
    std::string oddName = "plan-\xff\xfe.xml";
    fs::copy_file(examplePlan, folder / oddName);
    struct Case {
        std::string arguments;
        std::string message; // on standard error, once
    };
    const std::vector<Case> refused{
        {"new plan.xml --out chart.pdf", "not a chart document (.dya)"},
        {"new plan.xml --out=chart.txt", "not a chart document (.dya)"},
        {"new plan.xml --type nosuchtype", "nosuchtype"},
        {"new plan.xml --type singleresource", "Facilities team"},
        {"new plan.xml --type singleresource --resource Nobody", "no resource \"Nobody\""},
        {"new plan.xml --set ProjectInterfaceType=export", "cannot change ProjectInterfaceType"},
        {"new plan.xml --set novalue", "KEY=VALUE"},
        {"new plan.xml --quiet --verbose", "cannot go together"},
        {"new plan.xml --type", "--type needs a value"},
        {"new plan.xml --all", "no option --all"},
        {"new '" + oddName + "'", "not UTF-8"},
        {"new plan.xml -o 'chart-\xff.dya'", "not UTF-8"},
        {"new -- --type.xml", "--type.xml does not exist"},
        {"refresh plan.xml", "needs a chart and a plan"},
        {"help frobnicate", "unknown command"},
        {"frobnicate", "unknown command"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments);
        const std::string storeBefore = readText(store);
        const frontfiles::Ended r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << r.errors;
        EXPECT_EQ(countOf(r.errors, c.message), 1) << r.errors;
        EXPECT_EQ(countOf(r.errors, "\n"), 1) << r.errors; // one line
        EXPECT_EQ(readText(store), storeBefore);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        std::vector<std::string> expected{"config", "err.txt", "out.txt", "plan.xml", oddName};
        std::sort(files.begin(), files.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
    }

    struct Accepted {
        std::string arguments;
        std::string out; // on standard output
    };
    const std::vector<Accepted> accepted{
        {"--version", "drayline "},
        {"help", "usage: drayline COMMAND"},
        {"help new", "usage: drayline new"},
        {"new --help", "usage: drayline new"},
        {"types", "basicgantt"},
        {"new plan.xml --type=criticaltasks --out=crit.dya", "crit.pdf"},
        {"new plan.xml -o single.dya --type singleresource --resource 'Facilities team'", "single.dya"},
        {"new plan.xml -o set.dya --set chartfontsize=9", "set.dya"},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.arguments);
        const frontfiles::Ended r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
    // --set reaches the program for that run only; the store keeps its own value.
    EXPECT_EQ(storedKeys(store).value("chartfontsize", ""), "12");
    // A failure says its cause once, in one line; the detail only with --verbose.
    writeText(folder / "broken.xml", "<Project>");
    const frontfiles::Ended failed = run("new broken.xml -o broken.dya");
    EXPECT_EQ(failed.exitCode, 4);
    EXPECT_EQ(countOf(failed.errors, "broken.xml"), 1) << failed.errors;
    EXPECT_EQ(failed.errors.find("Source:"), std::string::npos) << failed.errors;
    const frontfiles::Ended detailed = run("new broken.xml -o broken.dya --verbose");
    EXPECT_EQ(detailed.exitCode, 4);
    EXPECT_NE(detailed.errors.find("Source:"), std::string::npos) << detailed.errors;
    EXPECT_FALSE(fs::exists(folder / "broken.dya"));
}

namespace {

// A run on a pseudo-terminal: what it wrote there, and its exit code.
frontfiles::Ended onTerminal(const fs::path& folder, const std::vector<std::string>& arguments)
{
    const frontfiles::TerminalRun run = frontfiles::onTerminal(folder, arguments, "terminal-out.txt");
    return {run.exitCode, readText(folder / "terminal-out.txt"), run.shown};
}

} // namespace

// A build of thousands of tasks: on a terminal one line rewritten in place, on a pipe its phases,
// with --quiet nothing, with --verbose every status text.
TEST_F(RunsTest, ProgressIsOneLineOnATerminalAndThePhasesOnAPipe)
{
    constexpr int tasks = 3000; // a new phase is drawn at once, so its first count shows however fast
    writeText(folder / "big.xml", bench::generatePlan(tasks));
    const frontfiles::Ended terminal = onTerminal(folder, {"new", "big.xml", "-o", "tty.dya"});
    EXPECT_EQ(terminal.exitCode, 0) << terminal.errors;
    EXPECT_LE(countOf(terminal.errors, "\n"), 3) << terminal.errors; // the line, closed at the end
    EXPECT_GE(countOf(terminal.errors, "\r"), 2) << terminal.errors; // rewritten in place
    EXPECT_NE(terminal.errors.find("%"), std::string::npos) << terminal.errors;
    // to the end: the chart is said to be done once it is written
    EXPECT_NE(terminal.errors.find("Import Complete"), std::string::npos) << terminal.errors;
    EXPECT_NE(terminal.out.find("tty.pdf"), std::string::npos) << terminal.out;

    struct Case {
        std::string options;
        long mostLines, leastLines;
    };
    const std::vector<Case> cases{
        {"", 20, 3},                    // the phases
        {" --quiet", 0, 0},             // nothing but errors
        {" --verbose", 1000000, tasks}, // every status text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const frontfiles::Ended piped = run("new big.xml -o pipe.dya" + c.options);
        EXPECT_EQ(piped.exitCode, 0) << piped.errors;
        const long lines = countOf(piped.errors, "\n");
        EXPECT_LE(lines, c.mostLines) << piped.errors.substr(0, 2000);
        EXPECT_GE(lines, c.leastLines) << piped.errors.substr(0, 2000);
        EXPECT_EQ(piped.errors.find('\r'), std::string::npos);
        if (c.options.empty()) {
            EXPECT_NE(piped.errors.find("Import Complete"), std::string::npos) << piped.errors;
            EXPECT_NE(piped.errors.find("pipe.pdf"), std::string::npos) << piped.errors; // the saving phase
        }
    }
}

// `cmake --install` puts the command, the program and its system folder under one prefix; the
// installed command builds a chart from any folder with what it finds there.
TEST_F(RunsTest, AnInstalledCommandWorksFromAnyFolder)
{
    const fs::path prefix = folder / "prefix";
    const std::string install = std::string("'") + PRW_CMAKE + "' --install '" + PRW_BINARY_DIR +
                                "' --prefix '" + prefix.string() + "' > '" +
                                (folder / "install.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << readText(folder / "install.txt");
    for (const char* installed : {"bin/drayline", "libexec/projectrelaywizard/projectrelaywizard",
                                  "share/projectrelaywizard/drayline/msp/basicgantt.dya"})
        EXPECT_TRUE(fs::exists(prefix / installed)) << installed;
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    fs::copy_file(examplePlan, elsewhere / "plan.xml");
    frontfiles::Runs batch;
    batch.startCommand(elsewhere,
                       "'" + (prefix / "bin" / "drayline").string() + "' new plan.xml --type criticaltasks");
    const frontfiles::Ended r = batch.wait().front();
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(fs::exists(elsewhere / "plan.dya"));
    EXPECT_TRUE(fs::exists(elsewhere / "plan.pdf"));
}

// Each summary chart made into a plan and built again from that plan shows the same days: the plan
// runs over its tasks and the chart's margin is the chart's own (a plan starting on the chart's
// first day gave the second chart a wider window and a weekly scale). A Presentation Timeline, whose
// tasks the plan holds once each, draws the same texts.
TEST_F(RunsTest, ASummaryChartBuiltAgainFromItsExportShowsTheSameDays)
{
    const frontfiles::Ended listing = run("types");
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    std::vector<std::string> keys;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 8 && line.substr(line.size() - 8) == " summary")
            keys.push_back(line.substr(0, line.find(' ')));
    ASSERT_GE(keys.size(), 5u);
    ASSERT_NE(std::find(keys.begin(), keys.end(), "compactgantt"), keys.end());
    auto pdfText = [&](const fs::path& pdf) {
        const fs::path text = fs::path(pdf).replace_extension(".txt");
        const std::string command = "pdftotext '" + pdf.string() + "' '" + text.string() + "' 2>/dev/null";
        return std::system(command.c_str()) == 0 ? readText(text) : std::string("(no pdftotext)");
    };
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const fs::path own = folder / ("again-" + key);
        fs::create_directories(own);
        const frontfiles::Ended first =
            run("new '" + examplePlan + "' --type " + key + " -o first.dya -q", own);
        ASSERT_EQ(first.exitCode, 0) << first.errors;
        const frontfiles::Ended made = run("export first.dya -q", own);
        ASSERT_EQ(made.exitCode, 0) << made.errors;
        const frontfiles::Ended again = run("new first-export.xml --type " + key + " -o second.dya -q", own);
        ASSERT_EQ(again.exitCode, 0) << again.errors;
        const auto before = platform::drayline::loadDocument((own / "first.dya").string());
        const auto after = platform::drayline::loadDocument((own / "second.dya").string());
        EXPECT_EQ(before.start, after.start);
        EXPECT_EQ(before.end, after.end);
        if (key == "presentationtimeline") {
            EXPECT_EQ(pdfText(own / "first.pdf"), pdfText(own / "second.pdf"));
        }
    }
}
