// drayline: starts a road of projectrelaywizard from the shell. It writes the invocation values
// the road reads into the settings store, starts the program and passes its exit code on.
#include "front/catalogue.h"
#include "front/child.h"
#include "front/render.h"

#include "builder/dispatch.h"
#include "common/errors.h"
#include "common/text.h"
#include "platform/settingsfile/settingsfile.h"
#include "startup/charttypenames.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int exitUsage = 2;
constexpr int exitUnexpected = 1;

const char* const commandList = R"(usage: drayline COMMAND [ARGUMENTS] [--settings FILE] [--program FILE]

Commands:
  new PLAN.xml [--type KEY] [--out CHART.dya]   build a chart of the plan, no wizard
  wizard PLAN.xml [--out CHART.dya]             open the chart wizard on the plan
  refresh CHART.dya PLAN.xml                    refresh a chart from its changed plan
  export CHART.dya                              make a new plan from a chart
  slides CHART.dya DECK.pptx                    put the chart's pages on slides
  render CHART.dya OUT.pdf|OUT.png|OUT.svg [--page N]
                                                draw a chart's pages
  types [--all]                                 list the chart types by category

"drayline COMMAND --help" tells more of each.
)";

const char* const commonHelp = R"(
Options of every road:
  --settings FILE  the settings store (else $DRAYLINE_SETTINGS, else
                   $XDG_CONFIG_HOME/drayline/zozuve.json). It is your store: only the road's keys
                   are written, every other setting stays. Two runs at once on one store are not
                   supported.
  --program FILE   the projectrelaywizard to start (else the one built beside this command)

Exit codes: 0 the road did its work; 1 the program failed (a settings file that is not JSON, an
unexpected failure); 2 a command line or a file this command refused before writing anything;
3 the road or chart type is not built yet; 4 the run ended on its message without doing its work.
)";

const std::map<std::string, std::string> commandHelp{
    {"new", R"(usage: drayline new PLAN.xml [--type KEY] [--out CHART.dya]

Builds a chart of the plan with no wizard: ProjectInterfaceType "msprojectcustom", invokedfrom
"msprojectcustom", automationname "drayline", sysfolder, MSProjectFileName2 (the plan),
customprojecttemplate (<sysfolder>msp/KEY.dya), majortypestring (the type's category),
minortypestring and ptemplatename (KEY). Message boxes are answered OK and written here.

  --type KEY     the chart type (default "basicgantt"); "drayline types" lists them
  --out FILE     where the chart is kept (default <plan name>.dya here); its pages go beside it as
                 PDF, and a chart it replaces is kept as .bak

The unattended road does not run the wizard's chart options: the wizard path stays "standard", so
the types of the wizard's "short" path (scatter chart, variance stoplights, condensed earned value)
are formatted as the standard path formats them.
)"},
    {"wizard", R"(usage: drayline wizard PLAN.xml [--out CHART.dya]

Opens the chart wizard on the plan: ProjectInterfaceType "build", sysfolder, msprojectfilename. The
category and type chosen last time stay, so the wizard opens on them. It needs windows (a display);
DRAYLINE_DESKTOP is left as you set it.

  --out FILE     where the chart of Finish is kept (default <plan name>.dya here)
)"},
    {"refresh", R"(usage: drayline refresh CHART.dya PLAN.xml

Refreshes the chart from its changed plan: ProjectInterfaceType "refresh", sysfolder,
RefreshdraylineFileName, RefreshMSProjectFileName.
)"},
    {"export", R"(usage: drayline export CHART.dya

Makes a new plan from the chart: ProjectInterfaceType "export", sysfolder, ExportdraylineFileName.
The plan is written beside the chart as <chart name>-export.xml (-2, -3 ... when that name is
taken; no file is replaced). With windows the export options dialog is shown first.
)"},
    {"slides", R"(usage: drayline slides CHART.dya DECK.pptx

Puts each page of the chart on a slide of a new presentation written as DECK.pptx (a file it
replaces is kept as DECK.pptx.bak): ProjectInterfaceType "copytopowerpointfromdrayline", sysfolder,
draylinefilename; the presentation's name goes to the program as DRAYLINE_PRESENTATION. The chart
file is only read.
)"},
    {"render", R"(usage: drayline render CHART.dya OUT.pdf|OUT.png|OUT.svg [--page N]

Draws the chart's pages: every page into one PDF, or page N (default 1) as PNG (96 pixels per
inch) or SVG. The chart is only read; the picture is written under a temporary name and renamed.
No settings are read or written.
)"},
    {"types", R"(usage: drayline types [--all]

Lists the chart categories in the wizard's order and under each its chart types, key and name.
  --all    also the keys the program builds that no list offers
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
    std::map<std::string, std::string> options; // "--type" -> "criticaltasks"; flags -> ""
    bool help = false;
};

CommandLine parse(int argc, char** argv)
{
    static const std::set<std::string> withValue{"--type", "--out", "--page", "--settings", "--program"};
    static const std::map<std::string, std::set<std::string>> allowed{
        {"new", {"--type", "--out"}}, {"wizard", {"--out"}}, {"refresh", {}}, {"export", {}}, {"slides", {}},
        {"render", {"--page"}},       {"types", {"--all"}}};
    CommandLine line;
    line.command = argv[1];
    const auto known = allowed.find(line.command);
    if (known == allowed.end()) refuse("unknown command \"" + line.command + "\"");
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word.rfind("--", 0) == 0) {
            const bool road = line.command != "render" && line.command != "types";
            if (!known->second.count(word) && !(road && (word == "--settings" || word == "--program")))
                refuse("\"" + line.command + "\" has no option " + word);
            if (withValue.count(word)) {
                if (i + 1 >= argc) refuse(word + " needs a value");
                line.options[word] = argv[++i];
            } else {
                line.options[word] = "";
            }
        } else {
            line.arguments.push_back(word);
        }
    }
    return line;
}

void expectArguments(const CommandLine& line, size_t count, const char* what)
{
    if (line.arguments.size() < count) refuse("\"" + line.command + "\" needs " + what);
    if (line.arguments.size() > count) refuse("\"" + line.command + "\" takes only " + what);
}

std::string absolute(const std::string& path)
{
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return (ec ? fs::path(path) : full.lexically_normal()).string();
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

std::string existingFile(const std::string& path, const char* what)
{
    const std::string problem = notAFile(path);
    if (!problem.empty()) refuse(std::string("the ") + what + " " + path + " " + problem);
    return absolute(path);
}

std::string plan(const std::string& path)
{
    if (!common::lcase(path).ends_with(".xml"))
        refuse("the plan " + path + " is not a Microsoft Project XML file (.xml)");
    return existingFile(path, "plan");
}

// A file to be written: its folder must exist and take files.
std::string writable(const std::string& path, const char* what)
{
    const std::string full = absolute(path);
    const fs::path folder = fs::path(full).parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        refuse(std::string("the folder of the ") + what + " " + path + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0)
        refuse(std::string("the folder of the ") + what + " " + path + " cannot be written");
    // Only a file is replaced: a pipe, folder or device under the name is said to be what it is.
    const std::string problem = notAFile(full);
    if (!problem.empty() && problem != "does not exist")
        refuse(std::string("the ") + what + " " + path + " " + problem);
    return full;
}

std::string systemFolder()
{
    return (fs::path(PRW_SYSTEM_FOLDER) / "").string();
}

// The road: its keys into the store, then the program.
struct Road {
    std::map<std::string, std::string> keys;
    std::map<std::string, std::string> environment;
    std::vector<std::string> madeFiles; // told on success
};

int start(const CommandLine& line, Road road)
{
    const auto settingsOption = line.options.find("--settings");
    const std::string store =
        absolute(settingsOption != line.options.end() ? settingsOption->second
                                                      : platform::settingsfile::SettingsFile::defaultPath());
    try {
        platform::settingsfile::SettingsFile settings(store);
        for (const auto& [key, value] : road.keys)
            settings.write("drayline", "zozuve", key, value);
    } catch (const common::AppError& error) {
        std::fprintf(stderr, "drayline: %s\n", error.description.c_str());
        return exitUnexpected;
    }
    road.environment["DRAYLINE_SETTINGS"] = store;
    const auto programOption = line.options.find("--program");
    const std::string program = programOption != line.options.end() ? programOption->second : PRW_PROGRAM;
    const front::ChildResult result = front::runProgram(program, road.environment);
    if (result.exitCode == 0) {
        for (const auto& file : road.madeFiles)
            std::printf("%s\n", file.c_str());
    } else {
        std::fprintf(stderr, "drayline: %s (exit code %d)\n",
                     result.lastMessage.empty() ? "the program ended without a message"
                                                : result.lastMessage.c_str(),
                     result.exitCode);
    }
    return result.exitCode;
}

std::string chartOut(const CommandLine& line, const std::string& planPath)
{
    const auto out = line.options.find("--out");
    const std::string wanted =
        out != line.options.end() ? out->second : fs::path(planPath).stem().string() + ".dya";
    return writable(wanted, "chart");
}

int newChart(const CommandLine& line)
{
    expectArguments(line, 1, "a plan");
    const std::string planPath = plan(line.arguments[0]);
    const auto typeOption = line.options.find("--type");
    const std::string type =
        typeOption != line.options.end() ? common::lcase(typeOption->second) : "basicgantt";
    const std::string category = front::categoryOf(type);
    if (category.empty())
        refuse("no chart category lists the chart type \"" + type + "\" (see \"drayline types\")");
    const std::string templateFile = systemFolder() + "msp/" + type + ".dya";
    std::error_code ec;
    if (!fs::is_regular_file(templateFile, ec))
        refuse("the chart type \"" + type + "\" has no template " + templateFile);
    const std::string chart = chartOut(line, planPath);
    Road road;
    road.keys = {{"ProjectInterfaceType", "msprojectcustom"},
                 {"invokedfrom", "msprojectcustom"},
                 {"automationname", "drayline"},
                 {"sysfolder", systemFolder()},
                 {"MSProjectFileName2", planPath},
                 {"customprojecttemplate", templateFile},
                 {"majortypestring", category},
                 {"minortypestring", type},
                 {"ptemplatename", type}};
    road.environment = {{"DRAYLINE_OUTPUT", chart}, {"DRAYLINE_DESKTOP", "scripted"}};
    road.madeFiles = {chart, fs::path(chart).replace_extension(".pdf").string()};
    return start(line, road);
}

int wizardRoad(const CommandLine& line)
{
    expectArguments(line, 1, "a plan");
    const std::string planPath = plan(line.arguments[0]);
    const std::string chart = chartOut(line, planPath);
    Road road;
    road.keys = {
        {"ProjectInterfaceType", "build"}, {"sysfolder", systemFolder()}, {"msprojectfilename", planPath}};
    road.environment = {{"DRAYLINE_OUTPUT", chart}};
    road.madeFiles = {chart, fs::path(chart).replace_extension(".pdf").string()};
    return start(line, road);
}

int refreshRoad(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a plan");
    const std::string chart = existingFile(line.arguments[0], "chart");
    const std::string planPath = plan(line.arguments[1]);
    Road road;
    road.keys = {{"ProjectInterfaceType", "refresh"},
                 {"sysfolder", systemFolder()},
                 {"RefreshdraylineFileName", chart},
                 {"RefreshMSProjectFileName", planPath}};
    return start(line, road);
}

int exportRoad(const CommandLine& line)
{
    expectArguments(line, 1, "a chart");
    const std::string chart = existingFile(line.arguments[0], "chart");
    Road road;
    road.keys = {
        {"ProjectInterfaceType", "export"}, {"sysfolder", systemFolder()}, {"ExportdraylineFileName", chart}};
    return start(line, road);
}

int slidesRoad(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a presentation");
    const std::string chart = existingFile(line.arguments[0], "chart");
    if (!common::lcase(line.arguments[1]).ends_with(".pptx"))
        refuse("the presentation " + line.arguments[1] + " is not a .pptx file");
    const std::string deck = writable(line.arguments[1], "presentation");
    Road road;
    road.keys = {{"ProjectInterfaceType", "copytopowerpointfromdrayline"},
                 {"sysfolder", systemFolder()},
                 {"draylinefilename", chart}};
    road.environment = {{"DRAYLINE_PRESENTATION", deck}, {"DRAYLINE_DESKTOP", "scripted"}};
    road.madeFiles = {deck};
    return start(line, road);
}

int renderCommand(const CommandLine& line)
{
    expectArguments(line, 2, "a chart and a picture file");
    const std::string chart = existingFile(line.arguments[0], "chart");
    const std::string out = writable(line.arguments[1], "picture");
    const std::string format = common::lcase(fs::path(out).extension().string());
    if (format != ".pdf" && format != ".png" && format != ".svg")
        refuse("the picture " + line.arguments[1] + " is not a .pdf, .png or .svg file");
    int page = 1;
    if (const auto option = line.options.find("--page"); option != line.options.end()) {
        if (!common::isNumeric(option->second) || common::val(option->second) < 1 ||
            common::val(option->second) != static_cast<int>(common::val(option->second)))
            refuse("--page needs a page number, not \"" + option->second + "\"");
        page = static_cast<int>(common::val(option->second));
    }
    std::string problem;
    if (!front::renderChart(chart, out, format.substr(1), page, problem)) {
        std::fprintf(stderr, "drayline: %s\n", problem.c_str());
        return exitUsage;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

int typesCommand(const CommandLine& line)
{
    expectArguments(line, 0, "no arguments");
    std::set<std::string> listed;
    auto nameOf = [](std::string key) { return startup::GetFullUpperCaseText(key).toText(); };
    for (const auto& category : front::categories()) {
        std::printf("%s  %s\n", category.key.c_str(), nameOf(category.key).c_str());
        for (const auto& key : category.typeKeys) {
            std::printf("    %-32s %s\n", key.c_str(), nameOf(key).c_str());
            listed.insert(key);
        }
    }
    if (line.options.count("--all")) {
        std::set<std::string> others;
        for (const auto& [key, arm] : builder::dispatchtable())
            if (!listed.count(std::string(key))) others.insert(std::string(key));
        std::printf("(no list)  keys the program builds that no list offers\n");
        for (const auto& key : others)
            std::printf("    %-32s %s\n", key.c_str(), nameOf(key).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs(commandList, stderr);
        return exitUsage;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        std::fputs(commandList, stdout);
        std::fputs(commonHelp, stdout);
        return 0;
    }
    try {
        const CommandLine line = parse(argc, argv);
        if (line.help) {
            std::fputs(commandHelp.at(line.command).c_str(), stdout);
            if (line.command != "render" && line.command != "types") std::fputs(commonHelp, stdout);
            return 0;
        }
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
