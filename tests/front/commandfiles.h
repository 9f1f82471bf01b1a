#pragma once
// What the tests of the drayline command share: the command, the example plan, the texts of the
// files a run leaves, and a run on a terminal.
#include "../common/testfiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace frontfiles {

inline const std::string drayline = PRW_DRAYLINE;
inline const std::string examplePlan = std::string(PRW_SOURCE_DIR) + "/examples/office-move.xml";

inline std::string readText(const std::filesystem::path& path)
{
    return testfiles::readAll(path);
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline long countOf(const std::string& text, const std::string& what)
{
    long count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// What a run on a pseudo-terminal of its own (100 columns) sent there, and its exit code (-1 where no
// pseudo-terminal can be opened). Standard output goes to `outputFile` in `folder` when one is
// named, so that the terminal holds what standard error showed; `inChild` prepares the run's
// environment.
struct TerminalRun {
    int exitCode = -1;
    std::string shown;
};
inline TerminalRun onTerminal(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                              const std::string& outputFile = {}, const std::function<void()>& inChild = {})
{
    int terminal = -1;
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child < 0) return {};
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) std::_Exit(126);
        if (inChild) inChild();
        std::vector<char*> argv{const_cast<char*>(drayline.c_str())};
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!outputFile.empty()) {
            const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
        }
        ::execv(drayline.c_str(), argv.data());
        std::_Exit(127);
    }
    TerminalRun run;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got > 0) {
            run.shown.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break; // EIO once the run has closed the terminal
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct Ended {
    int exitCode = -1;
    std::string out, errors;
};

// Command lines run at once (`drayline ARGUMENTS` in a shell), each in its folder, each with its output in
// files there.
class Runs {
  public:
    void start(const std::filesystem::path& folder, const std::string& arguments)
    {
        startCommand(folder, drayline + " " + arguments);
    }
    // The same for a whole command line (another installation's drayline, say).
    void startCommand(const std::filesystem::path& folder, const std::string& commandLine)
    {
        const std::string script = "cd '" + folder.string() + "' && exec " + commandLine + " > '" +
                                   (folder / "out.txt").string() + "' 2> '" + (folder / "err.txt").string() +
                                   "'";
        const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
        runs_.push_back({pid, folder});
    }
    std::vector<Ended> wait()
    {
        std::vector<Ended> done;
        for (const auto& [pid, folder] : runs_) {
            Ended e;
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
                e.exitCode = WEXITSTATUS(status);
            e.out = readText(folder / "out.txt");
            e.errors = readText(folder / "err.txt");
            done.push_back(e);
        }
        runs_.clear();
        return done;
    }

  private:
    std::vector<std::pair<pid_t, std::filesystem::path>> runs_;
};

// The text of a PDF as a reader copies it, or nothing when it cannot be read.
inline std::string pdfText(const std::filesystem::path& pdf)
{
    const std::filesystem::path text = pdf.string() + ".txt";
    const std::string command =
        "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + text.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return readText(text);
}

// The type keys of a `drayline types` listing, each once, in its order.
inline std::vector<std::string> typeKeys(const std::string& listing)
{
    std::vector<std::string> keys;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const std::string key = line.substr(0, line.find(' '));
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

// What a scratch run starts from beside its folder: the settings store the runs find in the user's
// configuration folder (an empty one, or none at all), and whether the desktop's documents folder
// is the scratch folder.
struct Scratch {
    bool emptyStore = true;
    bool documentsHere = false;
};

// A test whose runs are unattended and keep their settings in a scratch store of their own, in a
// folder that goes when the test passed.
class ScratchRunTest : public ::testing::Test {
  protected:
    explicit ScratchRunTest(const std::string& name, Scratch scratch = {})
    {
        folder = testfiles::testFolder(name);
        std::filesystem::create_directories(folder / "config" / "drayline");
        if (scratch.emptyStore)
            writeText(folder / "config" / "drayline" / "zozuve.json", R"({ "drayline": { "zozuve": {} } })");
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::unsetenv("DRAYLINE_SETTINGS");
        ::setenv("DRAYLINE_DESKTOP", "scripted", 1);
        if (scratch.documentsHere) ::setenv("DRAYLINE_DOCUMENTS", folder.c_str(), 1);
    }
    ~ScratchRunTest() override
    {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("DRAYLINE_DESKTOP");
        ::unsetenv("DRAYLINE_DOCUMENTS");
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }
    // The type keys `drayline types --all` lists, asked in a folder of its own.
    std::vector<std::string> listedTypes()
    {
        const std::filesystem::path own = folder / "types";
        std::filesystem::create_directories(own);
        Runs runs;
        runs.start(own, "types --all");
        const auto listing = runs.wait().front();
        EXPECT_EQ(listing.exitCode, 0) << listing.errors;
        return typeKeys(listing.out);
    }
    std::filesystem::path folder;
};

} // namespace frontfiles
