// What the roads leave of the files they replace when the disk fills up or the run is killed: the
// chart, its pages and the deck are the old ones or the new ones, whole, and so are their .bak
// files; a run that could not write says why ("No space left on device") and exits 4.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string drayline = PRW_DRAYLINE;
const std::string examplePlan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";
// The example with changed dates: a refresh that changes the chart.
const std::string changedPlan = std::string(PRW_TEST_DATA) + "/existingchart/office-move-changed.xml";

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct RoadRun {
    int exitCode = -1;
    bool signalled = false;
    std::string errors;
};

// Whether a process of the group is still running (one ended but not yet waited for is not).
bool groupLives(pid_t group)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        const std::string stat = readText(entry.path() / "stat");
        // pid (command) state ppid pgrp ...: the command may hold blanks, its end is the last ')'.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1 < stat.size() ? stat.rfind(')') + 1 : 0));
        std::string state;
        long parent = 0, pgrp = 0;
        if (fields >> state >> parent >> pgrp && pgrp == group && state != "Z") return true;
    }
    return false;
}

// The command in `folder`, in a process group of its own so that a kill reaches the program it
// starts too; killed with `signal` after `killAfterMs` when that is not negative.
RoadRun runIn(const fs::path& folder, const std::string& arguments, int killAfterMs = -1,
              int signal = SIGKILL)
{
    const std::string script = "cd '" + folder.string() + "' && exec " + drayline + " " + arguments +
                               " > /dev/null 2> '" + (folder / "err.txt").string() + "'";
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    RoadRun r;
    const int started = posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) return r;
    if (killAfterMs >= 0) {
        ::usleep(static_cast<useconds_t>(killAfterMs) * 1000);
        ::kill(-pid, signal);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The program may outlive the command by a moment after a kill of the group: wait for it.
    for (int waited = 0; waited < 200 && groupLives(pid); ++waited)
        ::usleep(10000);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.signalled = WIFSIGNALED(status);
    r.errors = readText(folder / "err.txt");
    fs::remove(folder / "err.txt");
    return r;
}

std::vector<std::string> temporariesIn(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

struct BackupsTest : ::testing::Test {
    BackupsTest()
    {
        root = fs::temp_directory_path() / ("prw-backups-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "made" / "config" / "drayline");
        ::setenv("XDG_CONFIG_HOME", (root / "made" / "config").c_str(), 1);
        ::unsetenv("DRAYLINE_SETTINGS");
        ::setenv("DRAYLINE_DESKTOP", "scripted", 1);
        // What the roads start from: a chart of the example with its pages, and a deck of it.
        const fs::path made = root / "made";
        fs::copy_file(examplePlan, made / "plan.xml");
        EXPECT_EQ(runIn(made, "new plan.xml -o chart.dya -q").exitCode, 0);
        EXPECT_EQ(runIn(made, "slides chart.dya deck.pptx -q").exitCode, 0);
        chart = readText(made / "chart.dya");
        pages = readText(made / "chart.pdf");
        deck = readText(made / "deck.pptx");
    }
    ~BackupsTest() override
    {
        if (mounted) ::umount2(disk().c_str(), MNT_DETACH);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("DRAYLINE_DESKTOP");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path disk() const { return root / "disk"; }
    bool smallDisk(size_t bytes)
    {
        fs::create_directories(disk());
        const std::string options = "size=" + std::to_string(bytes);
        mounted = ::mount("tmpfs", disk().c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted;
    }
    // The files a road finds: the chart, its pages and the deck, each with an older backup.
    void lay(const fs::path& folder)
    {
        fs::copy_file(root / "made" / "plan.xml", folder / "plan.xml", fs::copy_options::overwrite_existing);
        fs::copy_file(changedPlan, folder / "changed.xml", fs::copy_options::overwrite_existing);
        writeText(folder / "chart.dya", chart);
        writeText(folder / "chart.pdf", pages);
        writeText(folder / "deck.pptx", deck);
        writeText(folder / "chart.dya.bak", "an older chart");
        writeText(folder / "chart.pdf.bak", "older pages");
        writeText(folder / "deck.pptx.bak", "an older deck");
    }
    fs::path root;
    bool mounted = false;
    std::string chart, pages, deck;
};

struct Road {
    const char* name;
    const char* arguments;
    std::vector<std::string> replaced; // the files it replaces, each kept as .bak
};

const std::vector<Road> roads{
    {"new", "new plan.xml -o chart.dya", {"chart.dya", "chart.pdf"}},
    {"refresh", "refresh chart.dya changed.xml", {"chart.dya", "chart.pdf"}},
    {"slides", "slides chart.dya deck.pptx", {"deck.pptx"}},
};

// On a disk with little room left, at every fill: a road either does its work, each file it
// replaced kept whole as .bak, or says the disk is full and leaves every file and backup as it was.
TEST_F(BackupsTest, AFullDiskLeavesWholeFilesAndBackups)
{
    if (!smallDisk(2 * 1024 * 1024)) GTEST_SKIP() << "no disk of 2 MB can be mounted here (not root?)";
    const size_t laid = chart.size() + pages.size() + deck.size() + 64 * 1024;
    ASSERT_LT(laid, 1500u * 1024) << "the example's files no longer fit the small disk";
    int failed = 0, done = 0;
    for (const Road& road : roads) {
        for (const size_t left : {4u << 10, 24u << 10, 60u << 10, 120u << 10, 250u << 10, 500u << 10}) {
            SCOPED_TRACE(std::string(road.name) + " with " + std::to_string(left >> 10) + " KB left");
            for (const auto& entry : fs::directory_iterator(disk()))
                fs::remove_all(entry.path());
            lay(disk());
            const size_t available = fs::space(disk()).available;
            if (available <= left) continue;
            writeText(disk() / "filler", std::string(available - left, 'x'));
            std::vector<std::string> before, backupsBefore;
            for (const auto& file : road.replaced) {
                before.push_back(readText(disk() / file));
                backupsBefore.push_back(readText(disk() / (file + ".bak")));
            }
            const RoadRun r = runIn(disk(), road.arguments);
            EXPECT_EQ(r.errors.find("Input/output error"), std::string::npos) << r.errors;
            for (size_t k = 0; k < road.replaced.size(); ++k) {
                const std::string& file = road.replaced[k];
                if (r.exitCode == 0) {
                    EXPECT_TRUE(readText(disk() / (file + ".bak")) == before[k]) << file;
                } else {
                    EXPECT_TRUE(readText(disk() / file) == before[k]) << file;
                    EXPECT_TRUE(readText(disk() / (file + ".bak")) == backupsBefore[k]) << file;
                }
            }
            if (r.exitCode == 0) {
                ++done;
            } else {
                ++failed;
                EXPECT_EQ(r.exitCode, 4) << r.errors;
                EXPECT_NE(r.errors.find(std::strerror(ENOSPC)), std::string::npos) << r.errors;
            }
            EXPECT_TRUE(temporariesIn(disk()).empty()) << temporariesIn(disk()).front();
        }
    }
    // The fills reach both sides: runs that did their work and runs the disk stopped.
    EXPECT_GT(failed, 0);
    EXPECT_GT(done, 0);
}

// Whether a file is a whole one of its kind: a chart that reads as JSON, pages with their end of
// file, a deck with the zip's closing record.
bool whole(const std::string& name, const std::string& bytes)
{
    if (name.ends_with(".dya")) return !nlohmann::json::parse(bytes, nullptr, false).is_discarded();
    if (name.ends_with(".pdf"))
        return bytes.rfind("%PDF-", 0) == 0 &&
               bytes.find("%%EOF", bytes.size() > 32 ? bytes.size() - 32 : 0) != std::string::npos;
    const std::string closing("PK\x05\x06", 4);
    return bytes.rfind("PK", 0) == 0 && bytes.size() >= 22 &&
           bytes.compare(bytes.size() - 22, 4, closing) == 0;
}

// A road killed (kill -9) or stopped with Ctrl-C at any moment: each file it replaces is the one it
// found or a whole new one, its backup the older one or the file found, and the next run does its
// work and clears what the killed one left.
TEST_F(BackupsTest, AKilledRoadLeavesWholeFilesAndBackups)
{
    const fs::path folder = root / "killed";
    fs::create_directories(folder);
    std::mt19937 random(11);
    for (const Road& road : roads) {
        // How long the road takes, to stop it anywhere along the way.
        lay(folder);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(runIn(folder, road.arguments).exitCode, 0);
        const int took = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count());
        for (const int signal : {SIGKILL, SIGINT}) {
            for (int run = 0; run < 4; ++run) {
                const int after = std::uniform_int_distribution<int>(took / 3, took + 20)(random);
                SCOPED_TRACE(std::string(road.name) + ", " + strsignal(signal) + " after " +
                             std::to_string(after) + " of " + std::to_string(took) + " ms");
                lay(folder);
                std::vector<std::string> found, older;
                for (const auto& file : road.replaced) {
                    found.push_back(readText(folder / file));
                    older.push_back(readText(folder / (file + ".bak")));
                }
                runIn(folder, road.arguments, after, signal);
                for (size_t k = 0; k < road.replaced.size(); ++k) {
                    const std::string& file = road.replaced[k];
                    const std::string now = readText(folder / file),
                                      backup = readText(folder / (file + ".bak"));
                    EXPECT_TRUE(now == found[k] || whole(file, now))
                        << file << " of " << now.size() << " bytes";
                    EXPECT_TRUE(backup == older[k] || backup == found[k])
                        << file << ".bak of " << backup.size() << " bytes";
                    // A file replaced has its backup.
                    if (now != found[k]) {
                        EXPECT_TRUE(backup == found[k]) << file;
                    }
                }
                const RoadRun next = runIn(folder, road.arguments);
                EXPECT_EQ(next.exitCode, 0) << next.errors;
                EXPECT_TRUE(temporariesIn(folder).empty()) << temporariesIn(folder).front();
            }
        }
    }
}

} // namespace
