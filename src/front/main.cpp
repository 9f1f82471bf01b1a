// drayline: starts a road of projectrelaywizard from the shell. The invocation values the road
// reads are handed to the program for this run alone (layered over the user's settings store,
// never written into it); the command starts the program, shows what it says and passes its exit
// code on.
#include "front/catalogue.h"
#include "front/commandline.h"
#include "front/filechecks.h"
#include "front/helptexts.h"
#include "front/installation.h"
#include "front/memory.h"
#include "front/render.h"
#include "front/roadrun.h"
#include "front/roads.h"

#include "common/text.h"
#include "platform/drayline/onepage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace front;

// Whether the render draws one page of a chart small enough to be read without a line index: it then
// touches too little memory for huge pages to save what starting the command again costs. A page of
// a larger chart, or every page of any chart, keeps them.
bool drawsOnePageOfSmallChart(const CommandLine& line)
{
    if (line.arguments.size() != 2) return false;
    if (!line.has("--page") && common::lcase(fs::path(line.arguments[1]).extension().string()) == ".pdf")
        return false;
    std::error_code ec;
    const auto size = fs::file_size(line.arguments[0], ec);
    return !ec && size < platform::drayline::kIndexedChartBytes;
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
    RoadFiles files;
    files.read(line.arguments[0], "chart");
    files.written(line.arguments[1], "picture");
    if (page != 0) files.lineIndexOf(chart, line.arguments[0]);
    files.expectNothingReadIsWritten();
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
        if (!type.sameChartAs.empty()) name = "same chart as " + type.sameChartAs;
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

// `argv` is the command's own, for a road it does itself to start itself again.
int command(std::vector<std::string> words, char** argv)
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
        if (line.command == "render") {
            // The road this command does itself sets up its memory as the program does its own.
            if (!drawsOnePageOfSmallChart(line)) front::workWithHugePages(argv);
            return renderCommand(line);
        }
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
    return printedOr(command(std::vector<std::string>(argv + 1, argv + argc), argv));
}