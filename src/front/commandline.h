#pragma once
// The command line of drayline: the command, its arguments and options, read as the shell gave
// them; a line the command cannot take is refused before anything starts.
#include <map>
#include <string>
#include <vector>

namespace front {

constexpr int exitUsage = 2;
constexpr int exitUnexpected = 1;
constexpr int exitFailed = 4;

// A refusal of the command line or of a file it names, said as "drayline: <message>" (exit 2).
struct Usage {
    std::string message;
};

[[noreturn]] void refuse(const std::string& message);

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

// Whether the command starts a road of the program (render, types and help are the command's own).
bool isRoad(const std::string& command);

// Options of every road may stand before the command, as they do after it ("drayline -q new ...",
// "drayline --settings s.json new ..."): they are moved behind the command, where it reads them.
std::vector<std::string> commandFirst(const std::vector<std::string>& words);
CommandLine parse(const std::vector<std::string>& words);

// The command takes exactly `count` arguments, `what` naming them in the refusal.
void expectArguments(const CommandLine& line, size_t count, const char* what);

// "--page N": a page number in digits only.
int pageOf(const CommandLine& line);

} // namespace front
