/*
 * Turns the words of a command line into a command, its arguments and its options, and throws
 * Usage for whatever does not fit. commandFirst moves leading options behind the command, because
 * parse takes the first word as the command; parse then holds each option against what that
 * command allows. expectArguments and pageOf work on the parsed line and refuse through the same
 * throw, so a caller gets a usable value or none at all.
 */
#include "front/commandline.h"

#include <optional>
#include <set>

namespace front {

namespace {

// Long names only, as short options are turned into these before parse looks here. An option that
// takes a value but is missing from this set would have its value read as the command by
// commandFirst, or as an argument by parse.
const std::set<std::string> withValue{"--type",    "--out",      "--page", "--settings",
                                      "--program", "--resource", "--set"};

} // namespace

[[noreturn]] void refuse(const std::string& message)
{
    throw Usage{message};
}

bool isRoad(const std::string& command)
{
    return command != "render" && command != "types" && command != "help";
}

// Stops at the first word that is no option, a lone "-" and "--" included. {"-q", "--set", "a=b",
// "new", "p.xml"} becomes {"new", "-q", "--set", "a=b", "p.xml"}.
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
        // Only the form "--set a=b" uses up the next word; in "--set=a=b" the name is shorter than
        // the word, which carries its value itself.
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

// The words must not be empty, since front() is read unchecked; commandFirst never returns an
// empty list.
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
        // The first "=" splits, so "--set=a=b" gives the option "--set" the value "a=b".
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
            // Repeated options keep their values in order; value() answers with the last one.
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
    if (line.arguments.size() > count && count == 0)
        refuse("\"" + line.command + "\" takes no arguments, not \"" + line.arguments[0] + "\"");
    if (line.arguments.size() > count) refuse("\"" + line.command + "\" takes only " + what);
}

int pageOf(const CommandLine& line)
{
    if (!line.has("--page")) return 1;
    const std::string wanted = line.value("--page");
    if (wanted.empty() || wanted.find_first_not_of("0123456789") != std::string::npos)
        refuse("--page needs a page number (digits only), not \"" + wanted + "\"");
    // Leading zeros do not count as digits: "007" has first = 2 and gives 7, while "000" has no
    // other digit and is refused. At most nine digits remain, and 999999999 fits an int, so stoi
    // cannot throw.
    const size_t first = wanted.find_first_not_of('0');
    if (first == std::string::npos) refuse("--page needs a page number from 1, not \"" + wanted + "\"");
    // Past nine digits no chart has the page (it would take more than a file can hold): said as given.
    if (wanted.size() - first > 9) refuse("there is no page " + wanted + ": no chart has that many pages");
    return std::stoi(wanted.substr(first));
}

} // namespace front
