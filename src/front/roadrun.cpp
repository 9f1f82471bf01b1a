#include "front/roadrun.h"

#include "front/child.h"
#include "front/filechecks.h"
#include "front/installation.h"
#include "front/progress.h"
#include "front/setvalues.h"

#include "common/text.h"
#include "common/utf8.h"
#include "platform/files/replacingfile.h"
#include "platform/settingsfile/settingsfile.h"

#include <nlohmann/json.hpp>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace front {

namespace {

// The program a road starts: --program must name one that can be run.
std::string programOf(const CommandLine& line)
{
    if (!line.has("--program")) return front::programPath();
    const std::string program = line.value("--program");
    const std::string problem = notAFile(program);
    if (!problem.empty()) refuse("the program " + program + " " + problem);
    if (::access(program.c_str(), X_OK) != 0)
        refuse("the program " + program + " cannot be run (it is not executable)");
    return program;
}

// The settings store of a road. One the user names (--settings, DRAYLINE_SETTINGS) gets no
// folders made for it, so that a mistyped name is not taken as a new, empty store; a new one is
// said to be new.
std::string settingsStore(const CommandLine& line, bool quiet)
{
    const char* fromEnvironment = std::getenv("DRAYLINE_SETTINGS");
    const bool named = line.has("--settings") || (fromEnvironment && *fromEnvironment);
    const std::string store =
        absolute(line.value("--settings", platform::settingsfile::SettingsFile::defaultPath()));
    expectUtf8Name(store, "settings file");
    if (!named) return store;
    const std::string problem = notAFile(store);
    if (problem.empty()) return store;
    if (problem != "does not exist") refuse("the settings file " + store + " " + problem);
    expectWritableFolder(store, "settings file");
    if (!quiet)
        std::fprintf(stderr,
                     "drayline: the settings file %s does not exist yet: this run starts from the "
                     "default settings\n",
                     store.c_str());
    return store;
}

// What a file was before a run, to tell whether the run wrote it.
struct Stamp {
    bool exists = false;
    struct stat status {};
    static Stamp of(const std::string& path)
    {
        Stamp stamp;
        stamp.exists = ::stat(path.c_str(), &stamp.status) == 0;
        return stamp;
    }
    bool sameAs(const Stamp& other) const
    {
        if (exists != other.exists) return false;
        if (!exists) return true;
        return status.st_ino == other.status.st_ino && status.st_size == other.status.st_size &&
               status.st_mtim.tv_sec == other.status.st_mtim.tv_sec &&
               status.st_mtim.tv_nsec == other.status.st_mtim.tv_nsec;
    }
};

// The keys the command gives a road, and those --set adds; --set does not change the road itself.
void addSetKeys(const CommandLine& line, Road& road)
{
    const auto found = line.options.find("--set");
    if (found == line.options.end()) return;
    for (const auto& assignment : found->second) {
        const auto equals = assignment.find('=');
        const std::string key = common::trim(assignment.substr(0, equals));
        if (equals == std::string::npos || key.empty())
            refuse("--set needs KEY=VALUE, not \"" + assignment + "\"");
        const std::string value = assignment.substr(equals + 1);
        if (!common::isUtf8(key) || !common::isUtf8(value))
            refuse("--set " + assignment + " is not UTF-8 text");
        if (const std::string taken = front::valuesTakenBy(key, value); !taken.empty())
            refuse("--set " + key + " takes " + taken + ", not \"" + value + "\"");
        for (const auto& [roadKey, roadValue] : road.keys)
            if (common::iequals(roadKey, key))
                refuse("--set cannot change " + roadKey + ": \"drayline " + line.command +
                       "\" sets it itself");
        road.keys[key] = value;
    }
}

struct Talking {
    front::Talk talk = front::Talk::normal;
    bool terminal = false;
    int width = 80;
};

Talking talkingOf(const CommandLine& line)
{
    Talking t;
    if (line.has("--quiet")) t.talk = front::Talk::quiet;
    if (line.has("--verbose")) t.talk = front::Talk::verbose;
    t.terminal = ::isatty(STDERR_FILENO) == 1;
    winsize size{};
    if (t.terminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        t.width = size.ws_col;
    return t;
}

// A run a signal ended says what became of each of its files: the program writes each whole or
// not at all, so a file is new, as it was before the run, or not made. A chart whose pages were
// put in place but not the chart itself is said to be the old one beside new pages.
void tellWhatTheSignalLeft(int signal, const Road& road, const std::vector<std::string>& written,
                           const std::vector<std::pair<std::string, bool>>& notWritten)
{
    std::vector<std::string> said;
    for (const auto& file : written)
        said.push_back(file + " written");
    for (const auto& [file, existed] : notWritten)
        said.push_back(file + (existed ? " as it was before the run" : " not made"));
    std::string text = std::string("drayline: stopped by a signal (") + ::strsignal(signal) + ")";
    if (!said.empty()) text += ": " + joined(said, ", ");
    if (road.chartWithPages && road.madeFiles.size() == 2) {
        const auto isWritten = [&](const std::string& file) {
            return std::find(written.begin(), written.end(), file) != written.end();
        };
        const std::string& chart = road.madeFiles[0];
        const std::string& pages = road.madeFiles[1];
        if (isWritten(pages) && !isWritten(chart))
            text += "; the pages are of the new chart but the chart is the old one: run the command again "
                    "to have both new";
        else if (isWritten(chart) && !isWritten(pages))
            text += "; the chart is new but its pages are not: run the command again to have both new";
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

// What the program left of its own temporaries when it did not end in its own good order (a
// kill -9, a crash): beside each file of the road, and beside the file its link points to.
void removeTemporariesOfTheProgram(const Road& road, int pid)
{
    if (pid <= 0) return;
    std::set<std::string> folders;
    for (const auto& file : road.madeFiles) {
        folders.insert(fs::path(file).parent_path().string());
        folders.insert(fs::path(platform::files::writtenPath(file)).parent_path().string());
    }
    for (const auto& folder : folders)
        platform::files::removeTemporariesOf(folder, pid);
}

} // namespace

std::string joined(const std::vector<std::string>& items, const std::string& last)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
    return text;
}

int printedOr(int code, const std::vector<std::string>& written)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
    const std::string cause = errno == EBADF ? "it is closed"
                              : errno != 0   ? std::strerror(errno)
                                             : "a write failed";
    std::clearerr(stdout);
    std::string text = "drayline: standard output cannot be written (" + cause + ")";
    if (!written.empty()) text += ": the run wrote " + joined(written, ", ");
    std::fprintf(stderr, "%s\n", text.c_str());
    return code == 0 ? exitUnexpected : code;
}

int start(const CommandLine& line, Road& road)
{
    addSetKeys(line, road);
    const std::string program = programOf(line);
    const std::string store = settingsStore(line, line.has("--quiet"));
    road.files.readAndWritten(store, "settings file");
    road.files.expectNothingReadIsWritten();
    nlohmann::json runKeys = nlohmann::json::object();
    for (const auto& [key, value] : road.keys)
        runKeys["drayline"]["zozuve"][key] = value;
    road.environment["DRAYLINE_SETTINGS"] = store;
    road.environment["DRAYLINE_RUN_SETTINGS"] = runKeys.dump();
    std::vector<Stamp> before;
    for (const auto& file : road.madeFiles)
        before.push_back(Stamp::of(file));
    const Talking talking = talkingOf(line);
    front::Progress progress(stderr, talking.talk, talking.terminal, talking.width);
    for (const auto& question : road.answered)
        progress.answered(question);
    const front::ChildLines lines{[&](const std::string& text) { progress.status(text); },
                                  [&](const std::string& text) { progress.message(text); }};
    const front::ChildEnd end = front::runProgram(program, road.environment, lines);
    removeTemporariesOfTheProgram(road, end.pid);
    const bool said = progress.finish(end.exitCode != 0);
    std::vector<std::string> written;
    std::vector<std::pair<std::string, bool>> notWritten; // and whether it was there before
    for (size_t i = 0; i < road.madeFiles.size(); ++i) {
        if (Stamp::of(road.madeFiles[i]).sameAs(before[i]))
            notWritten.emplace_back(road.madeFiles[i], before[i].exists);
        else
            written.push_back(road.madeFiles[i]);
    }
    if (road.namedByTheRun)
        for (const auto& made : road.namedByTheRun())
            written.push_back(made);
    if (end.signal != 0) {
        tellWhatTheSignalLeft(end.signal, road, written, notWritten);
    } else if (end.exitCode == 0 && written.empty() && !road.madeFiles.empty()) {
        // The road announces its files: a program that says it did its work and wrote none of them
        // did not (a --program that is some other program).
        const std::string files = road.namedByTheRun ? "no plan beside " + road.madeFiles[0]
                                                     : "none of " + joined(road.madeFiles, " and ");
        std::fprintf(stderr, "drayline: the program %s ended with exit code 0 but wrote %s\n",
                     program.c_str(), files.c_str());
        return exitUnexpected;
    } else if (end.exitCode == 0) {
        if (talking.talk != front::Talk::quiet)
            for (const auto& made : written)
                std::printf("%s\n", made.c_str());
        return printedOr(0, written);
    } else if (!said) {
        std::fprintf(stderr, "drayline: the program ended with exit code %d and no message\n", end.exitCode);
    }
    return end.exitCode;
}

} // namespace front
