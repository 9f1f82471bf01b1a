// drayline: starts a road of projectrelaywizard from the shell. The invocation values the road
// reads are handed to the program for this run alone (layered over the user's settings store,
// never written into it); the command starts the program, shows what it says and passes its exit
// code on.
#include "front/catalogue.h"
#include "front/chartfile.h"
#include "front/child.h"
#include "front/installation.h"
#include "front/progress.h"
#include "front/render.h"
#include "front/setvalues.h"

#include "builder/dispatch.h"
#include "common/errors.h"
#include "common/text.h"
#include "common/utf8.h"
#include "existingchart/powerpointcopy.h"
#include "platform/files/replacingfile.h"
#include "platform/planfile/mspdireader.h"
#include "platform/settingsfile/settingsfile.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int exitUsage = 2;
constexpr int exitUnexpected = 1;
constexpr int exitFailed = 4;

const char* const commandList = R"(usage: drayline COMMAND [ARGUMENTS] [OPTIONS]

Commands:
  new PLAN.xml [--type KEY] [-o CHART.dya]  build a chart of the plan, no wizard
  wizard PLAN.xml [-o CHART.dya]            open the chart wizard on the plan
  refresh CHART.dya PLAN.xml                refresh a chart from a changed plan
  export CHART.dya                          make a new plan from a chart
  slides CHART.dya DECK.pptx                put the chart's pages on slides
  render CHART.dya OUT.pdf|OUT.png|OUT.svg [--page N]
                                            draw a chart's pages
  types [--all]                             list the chart types
  help [COMMAND]                            this text, or the help of a command

"drayline help COMMAND" (or "drayline COMMAND --help") tells more of each;
"drayline --version" names the version.
)";

const char* const commonHelp = R"(
Options of every road (new, wizard, refresh, export, slides):
  --settings FILE   the settings store (else $DRAYLINE_SETTINGS, else
                    $XDG_CONFIG_HOME/drayline/zozuve.json). The road's keys go
                    to the program for this run only and are never written
                    there; what the program keeps between runs (the wizard's
                    last choices, the active presentation) is.
  --set KEY=VALUE   one more key for this run (repeatable), as if the store
                    held it
  --program FILE    the projectrelaywizard to start (else the one of this
                    installation)
  -q, --quiet       say nothing but errors
  -v, --verbose     every status text of the program, errors with their detail
                    and the window system's notices
Options take their value as "--opt value" or "--opt=value" ("-oFILE" for -o);
"--" ends the options. These options may also stand before the command
("drayline -q new PLAN.xml"). A store named by --settings or DRAYLINE_SETTINGS
gets no folders made for it; a new one is said to be new.

On a terminal the program's progress is one line rewritten in place (Ctrl-C
stops the run); elsewhere only its phases are written. Runs at once each have
their own keys; one chart or deck changed by two runs at once is refused in
the second.

Exit codes: 0 the road did its work; 1 the program failed (a settings file
that cannot be read, an unexpected failure); 2 a command line or a file this
command refused before writing anything; 4 the run ended without doing its
work (its message says why); 128 + N a signal N ended the run (130 for
Ctrl-C), and the command says which files it had written.
)";

const std::map<std::string, std::string> commandHelp{
    {"new", R"(usage: drayline new PLAN.xml [--type KEY] [-o CHART.dya] [--resource NAME]

Builds a chart of the plan with no wizard, the chart type formatted as the
wizard formats it. Message boxes are answered OK and written here. The chart
and its pages are printed when written.

  --type KEY       the chart type (default "basicgantt"); "drayline types
                   --all" lists them
  -o, --out FILE   where the chart is kept (a .dya; default <plan name>.dya
                   here); its pages go beside it as PDF, and a chart it
                   replaces is kept as .bak
  --resource NAME  the resource a Single Resource chart shows, one of the
                   plan's resources

The keys it gives the program (which --set cannot change):
ProjectInterfaceType "msprojectcustom", invokedfrom "msprojectcustom",
automationname "drayline", sysfolder, MSProjectFileName2 (the plan),
customprojecttemplate (<sysfolder>msp/KEY.dya), majortypestring (the type's
category), minortypestring and ptemplatename (KEY), resourcename.
)"},
    {"wizard", R"(usage: drayline wizard PLAN.xml [-o CHART.dya]

Opens the chart wizard on the plan. The category and type chosen last time
stay, so the wizard opens on them. It needs windows (a display);
DRAYLINE_DESKTOP is left as you set it.

  -o, --out FILE   where the chart of Finish is kept (a .dya; default
                   <plan name>.dya here)

The keys it gives the program: ProjectInterfaceType "build", sysfolder,
msprojectfilename.
)"},
    {"refresh", R"(usage: drayline refresh CHART.dya PLAN.xml

Refreshes the chart from its changed plan. The chart before it is kept as
.bak; the chart and its pages are printed when written.

The keys it gives the program: ProjectInterfaceType "refresh", sysfolder,
RefreshdraylineFileName, RefreshMSProjectFileName.
)"},
    {"export", R"(usage: drayline export CHART.dya

Makes a new plan from the chart. The plan is written beside the chart as
<chart name>-export.xml (-2, -3 ... when that name is taken; no file is
replaced) and printed. With windows the export options dialog is shown first.

The keys it gives the program: ProjectInterfaceType "export", sysfolder,
ExportdraylineFileName.
)"},
    {"slides", R"(usage: drayline slides CHART.dya DECK.pptx

Puts each page of the chart on a slide of a new presentation written as
DECK.pptx (a file it replaces is kept as DECK.pptx.bak). The chart file is
only read.

The keys it gives the program: ProjectInterfaceType
"copytopowerpointfromdrayline", sysfolder, draylinefilename; the
presentation's name goes to the program as DRAYLINE_PRESENTATION.
)"},
    {"render", R"(usage: drayline render CHART.dya OUT.pdf|OUT.png|OUT.svg [--page N]

Draws the chart's pages: every page into one PDF, or page N alone into a PDF,
or page N (default 1) as PNG (96 pixels per inch) or SVG. The chart is only
read; the picture is written under a temporary name and renamed. No settings
are read or written. Exit code 2 for a file that is not a chart or a page it
does not have, 4 for a picture that cannot be written.
)"},
    {"types", R"(usage: drayline types [--all]

Lists the chart types in the order of the wizard's lists, one a line: the key
(for --type), the name and the category.
  --all    also the keys the program builds that no list offers
)"},
    {"help", R"(usage: drayline help [COMMAND]

Tells the commands, or the options of one command.
)"},
};

struct Usage {
    std::string message;
};

[[noreturn]] void refuse(const std::string& message)
{
    throw Usage{message};
}

struct CommandLine {
    std::string command;
    std::vector<std::string> arguments;
    std::map<std::string, std::vector<std::string>> options; // "--type" -> {"criticaltasks"}; flags -> {""}
    bool help = false;

    bool has(const std::string& option) const { return options.count(option) != 0; }
    std::string value(const std::string& option, const std::string& otherwise = {}) const
    {
        const auto found = options.find(option);
        return found == options.end() ? otherwise : found->second.back();
    }
};

bool isRoad(const std::string& command)
{
    return command != "render" && command != "types" && command != "help";
}

const std::set<std::string> withValue{"--type",    "--out",      "--page", "--settings",
                                      "--program", "--resource", "--set"};

// Options of every road may stand before the command, as they do after it ("drayline -q new ...",
// "drayline --settings s.json new ..."): they are moved behind the command, where it reads them.
std::vector<std::string> commandFirst(const std::vector<std::string>& words)
{
    static const std::set<std::string> leading{"--settings", "--program", "--set", "--quiet",
                                               "--verbose",  "-q",        "-v"};
    std::vector<std::string> options;
    size_t at = 0;
    while (at < words.size() && words[at].size() > 1 && words[at][0] == '-' && words[at] != "--") {
        const std::string& word = words[at];
        const std::string name = word.substr(0, word.find('='));
        if (!leading.count(name))
            refuse("the option " + word +
                   " cannot stand before the command (--settings, --set, --program, -q and -v can)");
        options.push_back(word);
        if (withValue.count(name) && name == word) {
            if (at + 1 >= words.size()) refuse(word + " needs a value");
            options.push_back(words[++at]);
        }
        ++at;
    }
    if (at >= words.size())
        refuse("a command is needed after the options (\"drayline help\" lists the commands)");
    std::vector<std::string> ordered{words[at]};
    ordered.insert(ordered.end(), options.begin(), options.end());
    ordered.insert(ordered.end(), words.begin() + static_cast<long>(at) + 1, words.end());
    return ordered;
}

CommandLine parse(const std::vector<std::string>& words)
{
    static const std::map<std::string, std::string> shortNames{
        {"-o", "--out"}, {"-q", "--quiet"}, {"-v", "--verbose"}, {"-h", "--help"}};
    static const std::map<std::string, std::set<std::string>> allowed{
        {"new", {"--type", "--out", "--resource"}},
        {"wizard", {"--out"}},
        {"refresh", {}},
        {"export", {}},
        {"slides", {}},
        {"render", {"--page", "--quiet"}},
        {"types", {"--all"}},
        {"help", {}}};
    static const std::set<std::string> roadOptions{"--settings", "--program", "--set", "--quiet",
                                                   "--verbose"};
    CommandLine line;
    line.command = words.front();
    const auto known = allowed.find(line.command);
    if (known == allowed.end())
        refuse("unknown command \"" + line.command + "\" (\"drayline help\" lists the commands)");
    bool optionsEnded = false;
    for (size_t i = 1; i < words.size(); ++i) {
        std::string word = words[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            line.arguments.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> attached;
        // "-ox.dya" is "-o x.dya", as a short option takes its value.
        if (word.size() > 2 && word[1] != '-')
            if (const auto shortName = shortNames.find(word.substr(0, 2));
                shortName != shortNames.end() && withValue.count(shortName->second)) {
                attached = word.substr(2);
                word = shortName->second;
            }
        if (const auto shortName = shortNames.find(word); shortName != shortNames.end())
            word = shortName->second;
        if (const auto equals = word.find('=');
            !attached && word.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = word.substr(equals + 1);
            word.erase(equals);
        }
        if (word == "--help") {
            line.help = true;
            continue;
        }
        if (!known->second.count(word) && !(isRoad(line.command) && roadOptions.count(word)))
            refuse("\"" + line.command + "\" has no option " + word);
        if (withValue.count(word)) {
            if (!attached) {
                if (i + 1 >= words.size()) refuse(word + " needs a value");
                attached = words[++i];
            }
            line.options[word].push_back(*attached);
        } else {
            if (attached) refuse(word + " takes no value");
            line.options[word].push_back("");
        }
    }
    if (line.has("--quiet") && line.has("--verbose")) refuse("--quiet and --verbose cannot go together");
    return line;
}

void expectArguments(const CommandLine& line, size_t count, const char* what)
{
    if (line.arguments.size() < count) refuse("\"" + line.command + "\" needs " + what);
    if (line.arguments.size() > count) refuse("\"" + line.command + "\" takes only " + what);
}

// The working folder as the system names a folder removed while a process stood in it
// ("/home/me/charts (deleted)"), without that mark; empty when it cannot tell.
std::string removedWorkingFolder()
{
    char target[4096];
    const ssize_t length = ::readlink("/proc/self/cwd", target, sizeof target - 1);
    if (length <= 0) return {};
    std::string folder(target, static_cast<size_t>(length));
    const std::string mark = " (deleted)";
    if (folder.ends_with(mark)) folder.erase(folder.size() - mark.size());
    return folder;
}

// A relative name is found in the working folder; one that was deleted (or moved away) under the
// shell finds nothing, and is said to be gone.
std::string absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    if (!ec) return full.lexically_normal().string();
    if (fs::path(path).is_relative()) {
        const std::string folder = removedWorkingFolder();
        refuse("the working folder" + (folder.empty() ? std::string() : " " + folder) +
               " no longer exists (it was deleted or moved), so " + path +
               " cannot be found in it; change to a folder that exists and try again");
    }
    return path;
}

// Names go to the program as JSON text, which holds UTF-8 only.
void expectUtf8Name(const std::string& path, const std::string& what)
{
    if (!common::isUtf8(path))
        refuse("the " + what + " " + path + " has a name that is not UTF-8 text; rename it and try again");
}

// What the path names when that is no file a road can read or replace; empty for a file.
std::string notAFile(const std::string& path)
{
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
    case fs::file_type::regular:
        return {};
    case fs::file_type::not_found:
    case fs::file_type::none:
        return "does not exist";
    case fs::file_type::directory:
        return "is a folder, not a file";
    case fs::file_type::fifo:
        return "is a pipe, not a file";
    case fs::file_type::socket:
        return "is a socket, not a file";
    case fs::file_type::character:
    case fs::file_type::block:
        return "is a device, not a file";
    default:
        return "is not a regular file";
    }
}

std::string existingFile(const std::string& path, const std::string& what)
{
    const std::string full = absolute(path);
    const std::string problem = notAFile(path);
    if (!problem.empty()) refuse("the " + what + " " + path + " " + problem);
    expectUtf8Name(path, what);
    return full;
}

// The chart a road or `render` is given: a chart document, said to be none in the command's words
// before anything starts. Only its marks are read here; what a chart holds is the reader's.
std::string chartFile(const std::string& path)
{
    const std::string chart = existingFile(path, "chart");
    if (const std::string problem = front::notAChart(chart, path); !problem.empty()) refuse(problem);
    return chart;
}

std::string plan(const std::string& path)
{
    if (!common::lcase(path).ends_with(".xml"))
        refuse("the plan " + path + " is not a Microsoft Project XML file (.xml)");
    return existingFile(path, "plan");
}

// The folder a file is written in (through its links, where the file they point to is replaced)
// must exist and take files; a link that leads nowhere a file can be made is refused by name.
void expectWritableFolder(const std::string& path, const std::string& what)
{
    const std::string full = absolute(path);
    const std::string written = platform::files::writtenPath(full);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(written, ec)))
        refuse("the " + what + " " + path + " is a symbolic link that leads back to itself");
    const fs::path folder = fs::path(written).parent_path();
    const std::string of = "the folder " + folder.string() + " of the " + what + " " + path +
                           (written == full ? std::string() : " (a link to " + written + ")");
    if (!fs::is_directory(folder, ec)) refuse(of + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0) refuse(of + " cannot be written");
}

// A file to be written: its folder must exist and take files.
std::string writable(const std::string& path, const std::string& what)
{
    expectUtf8Name(path, what);
    const std::string full = absolute(path);
    expectWritableFolder(path, what);
    // Only a file is replaced: a pipe, folder or device under the name is said to be what it is.
    const std::string problem = notAFile(full);
    if (!problem.empty() && problem != "does not exist") refuse("the " + what + " " + path + " " + problem);
    return full;
}

// A file a save keeps beside another (its backup, a chart's pages): `role` names it in the
// message ("its backup (.bak)"), `goes` where it goes ("the backup of the chart c.dya goes to").
struct Beside {
    std::string path, role, goes;
};

// What a save writes beside `path` (where its links end) must have a name the folder takes and a
// file or nothing under that name, or the save fails only after the work of the whole run: the
// backup, and for a chart its pages and their backup, are looked at before anything starts.
void expectRoomBeside(const std::string& path, const std::string& what, bool withPages)
{
    const fs::path written = platform::files::writtenPath(absolute(path));
    std::vector<Beside> beside{{written.string() + ".bak", "its backup (.bak)",
                                "the backup of the " + what + " " + path + " goes to"}};
    if (withPages) {
        const std::string pages = fs::path(written).replace_extension(".pdf").string();
        beside.push_back({pages, "its pages (.pdf)", "the pages of the " + what + " " + path + " go to"});
        beside.push_back({pages + ".bak", "the backup of its pages (.pdf.bak)",
                          "the backup of the pages of the " + what + " " + path + " goes to"});
    }
    const size_t longest = platform::files::longestName(written.parent_path().string());
    const size_t name = written.filename().string().size();
    for (const auto& file : beside) {
        const size_t length = fs::path(file.path).filename().string().size();
        if (length > longest)
            refuse("the " + what + " " + path + " has too long a name: " + file.role + " would have " +
                   std::to_string(length) + " bytes, and a file name here has at most " +
                   std::to_string(longest) + "; give it a name of at most " +
                   std::to_string(name > length - longest ? name - (length - longest) : 0) + " bytes");
        const std::string problem = notAFile(file.path);
        if (!problem.empty() && problem != "does not exist")
            refuse(file.goes + " " + file.path + ", which " + problem);
    }
}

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

// "--page N": a page number in digits only.
int pageOf(const CommandLine& line)
{
    if (!line.has("--page")) return 1;
    const std::string wanted = line.value("--page");
    if (wanted.empty() || wanted.find_first_not_of("0123456789") != std::string::npos)
        refuse("--page needs a page number (digits only), not \"" + wanted + "\"");
    const size_t first = wanted.find_first_not_of('0');
    if (first == std::string::npos) refuse("--page needs a page number from 1, not \"" + wanted + "\"");
    // Past nine digits no chart has the page; the count of its pages says so.
    return wanted.size() - first > 9 ? std::numeric_limits<int>::max() : std::stoi(wanted.substr(first));
}

// Held while a run changes a file: a second run on the same file is refused, not queued.
class FileInUse {
  public:
    FileInUse() = default;
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;
    ~FileInUse()
    {
        for (int fd : held_)
            ::close(fd);
    }
    // A file that does not exist yet has nothing to guard.
    void take(const std::string& path, const std::string& what)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            refuse("the " + what + " " + path +
                   " is being changed by another drayline run; try again when that run has ended");
        }
        held_.push_back(fd);
    }

  private:
    std::vector<int> held_;
};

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

// The road: its keys for the program, then the program.
struct Road {
    std::map<std::string, std::string> keys;
    std::map<std::string, std::string> environment;
    std::vector<std::string> madeFiles; // told on success, those the run wrote
    // Files the run made under names it chose itself (an export's plan), once it is over.
    std::function<std::vector<std::string>()> namedByTheRun;
    std::vector<std::string> answered; // questions of the program's the command line answers
    bool chartWithPages = false;       // madeFiles are a chart and its pages, replaced one after the other
    FileInUse inUse;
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

std::string joined(const std::vector<std::string>& items, const std::string& last)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
    return text;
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

// `code`, unless what the command printed failed to reach its standard output (a full disk, an
// output the shell closed): a script that reads the paths would go on without them, so that is a
// failure, said once, in one line naming what was written all the same.
int printedOr(int code, const std::vector<std::string>& written = {})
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

std::string pagesOf(const std::string& chart)
{
    return fs::path(chart).replace_extension(".pdf").string();
}

std::string chartOut(const CommandLine& line, const std::string& planPath)
{
    const std::string wanted =
        line.has("--out") ? line.value("--out") : fs::path(planPath).stem().string() + ".dya";
    if (common::lcase(fs::path(wanted).extension().string()) != ".dya")
        refuse("the chart " + wanted + " is not a chart document (.dya); its pages go beside it as .pdf");
    const std::string chart = writable(wanted, "chart");
    expectRoomBeside(wanted, "chart", true);
    return chart;
}

// The names of the plan's resources, as the wizard's list shows them.
std::vector<std::string> resourceNames(const std::string& planPath)
{
    std::vector<std::string> names;
    try {
        const auto planData = platform::planfile::readPlanFile(planPath, planPath);
        for (const auto& resource : planData.resources) {
            const std::string name = platform::planfile::childText(resource.node, "Name");
            if (!name.empty()) names.push_back(name);
        }
    } catch (const common::AppError& error) {
        refuse(error.description);
    }
    return names;
}

// The types built by the arm that shows one resource, the one `--resource` names.
std::vector<std::string> typesTakingAResource()
{
    const auto& table = builder::dispatchtable();
    const auto arm = table.find("singleresource");
    std::set<std::string> keys;
    for (const auto& [key, built] : table)
        if (arm != table.end() && built == arm->second &&
            !front::templateOf(front::systemFolder(), std::string(key)).empty())
            keys.insert(std::string(key));
    return {keys.begin(), keys.end()};
}

std::string resourceOf(const CommandLine& line, const std::string& planPath, const std::string& type)
{
    const bool wanted = line.has("--resource");
    const std::vector<std::string> taking = typesTakingAResource();
    const bool takes = std::find(taking.begin(), taking.end(), type) != taking.end();
    if (wanted && !takes)
        refuse("the chart type \"" + type + "\" does not show one resource; --resource is for " +
               joined(taking, " and "));
    if (!takes) return {};
    const std::vector<std::string> names = resourceNames(planPath);
    const std::string name = line.value("--resource");
    for (const auto& known : names)
        if (wanted && known == name) return name;
    if (names.empty()) refuse("the plan " + planPath + " has no resources");
    std::string list;
    for (const auto& known : names)
        list += (list.empty() ? "" : ", ") + known;
    if (!wanted)
        refuse("the chart type \"" + type + "\" needs --resource NAME, one of the plan's resources: " + list);
    refuse("the plan has no resource \"" + name + "\"; its resources: " + list);
}

int newChart(const CommandLine& line)
{
    expectArguments(line, 1, "a plan");
    const std::string planPath = plan(line.arguments[0]);
    const std::string type = common::lcase(line.value("--type", "basicgantt"));
    const std::string category = front::categoryOf(type);
    if (category.empty())
        refuse("the program builds no chart type \"" + type + "\" (see \"drayline types --all\")");
    const std::string templateFile = front::templateOf(front::systemFolder(), type);
    if (templateFile.empty())
        refuse("the chart type \"" + type +
               "\" is built only from a custom template of that type; the program has "
               "no template for it");
    const std::string chart = chartOut(line, planPath);
    const std::string resource = resourceOf(line, planPath, type);
    Road road;
    road.keys = {{"ProjectInterfaceType", "msprojectcustom"},
                 {"invokedfrom", "msprojectcustom"},
                 {"automationname", "drayline"},
                 {"sysfolder", front::systemFolder()},
                 {"MSProjectFileName2", planPath},
                 {"customprojecttemplate", templateFile},
                 {"majortypestring", category},
                 {"minortypestring", type},
                 {"ptemplatename", type}};
    if (!resource.empty()) road.keys["resourcename"] = resource;
    road.environment = {{"DRAYLINE_OUTPUT", chart}, {"DRAYLINE_DESKTOP", "scripted"}};
    road.madeFiles = {chart, pagesOf(chart)};
    road.chartWithPages = true;
    road.inUse.take(chart, "chart");
    return start(line, road);
}

int wizardRoad(const CommandLine& line)
{
    expectArguments(line, 1, "a plan");
    const std::string planPath = plan(line.arguments[0]);
    const std::string chart = chartOut(line, planPath);
    Road road;
    road.keys = {{"ProjectInterfaceType", "build"},
                 {"sysfolder", front::systemFolder()},
                 {"msprojectfilename", planPath}};
    road.environment = {{"DRAYLINE_OUTPUT", chart}};
    road.madeFiles = {chart, pagesOf(chart)};
    road.chartWithPages = true;
    road.inUse.take(chart, "chart");
    return start(line, road);
}

int refreshRoad(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a plan");
    const std::string chart = chartFile(line.arguments[0]);
    expectWritableFolder(chart, "chart");
    expectRoomBeside(line.arguments[0], "chart", true);
    const std::string planPath = plan(line.arguments[1]);
    Road road;
    road.keys = {{"ProjectInterfaceType", "refresh"},
                 {"sysfolder", front::systemFolder()},
                 {"RefreshdraylineFileName", chart},
                 {"RefreshMSProjectFileName", planPath}};
    road.inUse.take(chart, "chart");
    road.madeFiles = {chart, pagesOf(chart)};
    road.chartWithPages = true;
    return start(line, road);
}

// The plans beside the chart named as an export names them (<chart name>-export*.xml).
std::set<std::string> exportedPlans(const std::string& chart)
{
    std::set<std::string> plans;
    const fs::path folder = fs::path(chart).parent_path();
    const std::string stem = fs::path(chart).stem().string() + "-export";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) == 0 && common::lcase(entry.path().extension().string()) == ".xml")
            plans.insert(entry.path().string());
    }
    return plans;
}

int exportRoad(const CommandLine& line)
{
    expectArguments(line, 1, "a chart");
    const std::string chart = chartFile(line.arguments[0]);
    expectRoomBeside(line.arguments[0], "chart", true);
    // The new plan goes beside the chart as it is named.
    if (::access(fs::path(chart).parent_path().c_str(), W_OK) != 0)
        refuse("the folder " + fs::path(chart).parent_path().string() + " of the chart " + line.arguments[0] +
               " cannot be written, and the new plan goes beside the chart");
    Road road;
    road.keys = {{"ProjectInterfaceType", "export"},
                 {"sysfolder", front::systemFolder()},
                 {"ExportdraylineFileName", chart}};
    road.inUse.take(chart, "chart");
    road.madeFiles = {chart, pagesOf(chart)}; // tagged for a later refresh
    road.chartWithPages = true;
    const std::set<std::string> before = exportedPlans(chart);
    road.namedByTheRun = [&] {
        std::vector<std::string> made;
        for (const auto& madePlan : exportedPlans(chart))
            if (!before.count(madePlan)) made.push_back(madePlan);
        return made;
    };
    return start(line, road);
}

int slidesRoad(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a presentation");
    const std::string chart = chartFile(line.arguments[0]);
    if (!common::lcase(line.arguments[1]).ends_with(".pptx"))
        refuse("the presentation " + line.arguments[1] + " is not a .pptx file");
    const std::string deck = writable(line.arguments[1], "presentation");
    expectRoomBeside(line.arguments[1], "presentation", false);
    Road road;
    road.keys = {{"ProjectInterfaceType", "copytopowerpointfromdrayline"},
                 {"sysfolder", front::systemFolder()},
                 {"draylinefilename", chart}};
    road.environment = {{"DRAYLINE_PRESENTATION", deck}, {"DRAYLINE_DESKTOP", "scripted"}};
    road.madeFiles = {deck};
    road.answered = {existingchart::newPresentationQuestion}; // the deck named is the new one
    road.inUse.take(deck, "presentation");
    return start(line, road);
}

int renderCommand(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a picture file");
    const std::string chart = chartFile(line.arguments[0]);
    const std::string out = writable(line.arguments[1], "picture");
    const std::string format = common::lcase(fs::path(out).extension().string());
    if (format != ".pdf" && format != ".png" && format != ".svg")
        refuse("the picture " + line.arguments[1] + " is not a .pdf, .png or .svg file");
    // Without --page a PDF holds every page.
    const int page = line.has("--page") ? pageOf(line) : format == ".pdf" ? 0 : 1;
    std::string problem;
    switch (front::renderChart(chart, out, format.substr(1), page, problem)) {
    case front::Rendered::done:
        break;
    case front::Rendered::refused:
        std::fprintf(stderr, "drayline: %s\n", problem.c_str());
        return exitUsage;
    case front::Rendered::notWritten:
        std::fprintf(stderr, "drayline: %s\n", problem.c_str());
        return exitFailed;
    }
    if (!line.has("--quiet")) std::printf("%s\n", out.c_str());
    return printedOr(0, {out});
}

// The characters of a UTF-8 text, as a terminal gives them a column each.
size_t columnsOf(const std::string& text)
{
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int typesCommand(const CommandLine& line)
{
    expectArguments(line, 0, "no arguments");
    struct Row {
        std::string key, name, category;
    };
    std::vector<Row> rows;
    size_t keyWidth = 0, nameWidth = 0;
    for (const auto& type : front::listedTypes(front::systemFolder(), line.has("--all"))) {
        std::string name = type.name.empty() ? "-" : type.name;
        for (size_t i = 0; i < type.sameName.size(); ++i)
            name += (i == 0 ? " (same name as " : ", ") + type.sameName[i] +
                    (i + 1 == type.sameName.size() ? ")" : "");
        keyWidth = std::max(keyWidth, columnsOf(type.key));
        nameWidth = std::max(nameWidth, columnsOf(name));
        rows.push_back({type.key, name, type.category});
    }
    // Each column as wide as its longest entry, so that every category stands in its column.
    for (const auto& row : rows)
        std::printf("%s%s %s%s %s\n", row.key.c_str(),
                    std::string(keyWidth - columnsOf(row.key), ' ').c_str(), row.name.c_str(),
                    std::string(nameWidth - columnsOf(row.name), ' ').c_str(), row.category.c_str());
    return 0;
}

int helpCommand(const CommandLine& line)
{
    if (line.arguments.size() > 1) refuse("\"help\" takes only a command");
    if (line.arguments.empty()) {
        std::fputs(commandList, stdout);
        std::fputs(commonHelp, stdout);
        return 0;
    }
    const auto help = commandHelp.find(line.arguments[0]);
    if (help == commandHelp.end())
        refuse("unknown command \"" + line.arguments[0] + "\" (\"drayline help\" lists the commands)");
    std::fputs(help->second.c_str(), stdout);
    if (isRoad(help->first)) std::fputs(commonHelp, stdout);
    return 0;
}

// A standard descriptor the shell closed ("drayline new x.xml >&-") is held on /dev/null opened for
// reading, so that no file or pipe the command opens takes its number and gets what is meant for
// the terminal, while a write to it fails as a write to a closed descriptor does.
void holdClosedStandardDescriptors()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int held = ::open("/dev/null", O_RDONLY);
            if (held >= 0 && held != fd) {
                ::dup2(held, fd);
                ::close(held);
            }
        }
}

int command(std::vector<std::string> words)
{
    const std::string& first = words.front();
    if (first == "--help" || first == "-h") words.front() = "help";
    if (first == "--version") {
        std::printf("drayline %s\n", PRW_VERSION);
        return 0;
    }
    try {
        const CommandLine line = parse(commandFirst(words));
        if (line.help) {
            CommandLine asked;
            asked.command = "help";
            asked.arguments = {line.command};
            return helpCommand(asked);
        }
        if (line.command == "help") return helpCommand(line);
        if (line.command == "new") return newChart(line);
        if (line.command == "wizard") return wizardRoad(line);
        if (line.command == "refresh") return refreshRoad(line);
        if (line.command == "export") return exportRoad(line);
        if (line.command == "slides") return slidesRoad(line);
        if (line.command == "render") return renderCommand(line);
        return typesCommand(line);
    } catch (const Usage& usage) {
        std::fprintf(stderr, "drayline: %s\n", usage.message.c_str());
        return exitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drayline: %s\n", error.what());
        return exitUnexpected;
    }
}

} // namespace

int main(int argc, char** argv)
{
    holdClosedStandardDescriptors();
    if (argc < 2) {
        std::fputs(commandList, stderr);
        return exitUsage;
    }
    return printedOr(command(std::vector<std::string>(argv + 1, argv + argc)));
}
