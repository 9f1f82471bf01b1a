#include "startup/codenames.h"

#include "common/graphemes.h"
#include "common/text.h"
#include "program/program.h"
#include "startup/registry.h"

namespace startup {

void readdynamiccodenames2(Program& p)
{
    gettitles2(p, readrawsetting(p, "DynamicCodeNames"));
}

void gettitles2(Program& p, const std::string& text)
{
    auto& s = p.startup;
    // The tables grow with the text: every line the user entered keeps its title. A line ends at
    // CR LF as the dialog writes it, or at a bare LF as a settings file edited by hand holds it.
    auto lines = common::split(text, "\n");
    for (auto& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    s.codenamecodes.assign(lines.size(), std::string());
    s.codenametitles.assign(lines.size(), std::string());
    s.codenamecount = static_cast<int>(lines.size()) - 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A code that holds blanks stands in double quotes, as the code-name dialog writes it; its
        // title follows the closing quote and one blank.
        if (line.size() > 2 && line[0] == '"') {
            const auto closing = line.find('"', 1);
            if (closing != std::string::npos && closing > 1 && closing + 1 < line.size() &&
                line[closing + 1] == ' ') {
                s.codenamecodes[i] = line.substr(1, closing - 1);
                s.codenametitles[i] = line.substr(closing + 2);
                continue;
            }
        }
        const auto blank = line.find(' ');
        if (blank == std::string::npos) continue;
        s.codenamecodes[i] = line.substr(0, blank);
        s.codenametitles[i] = line.substr(blank + 1);
    }
}

std::string codenameline(const std::string& code)
{
    return code.find(' ') == std::string::npos ? code + " " : "\"" + code + "\" ";
}

std::string codefieldfor(const std::string& chosen)
{
    return common::trim(chosen).empty() ? "Text1" : chosen;
}

std::size_t codelengthfor(long chosen)
{
    return chosen < 3 || chosen > 20 ? 5 : static_cast<std::size_t>(chosen);
}

std::string rowkeyof(const std::string& code, std::size_t length)
{
    // Whole letters: a Thai code keeps its vowel and tone marks, so that two codes that differ in
    // them are two rows.
    return std::string(common::headOfWholeLetters(code, length));
}

std::string& codefieldof(Program& p)
{
    auto& field = p.wizard.codefield;
    field = codefieldfor(field);
    return field;
}

std::size_t codelengthof(Program& p)
{
    auto& length = p.wizard.codelength;
    const std::size_t used = codelengthfor(length);
    length = static_cast<short>(used);
    return used;
}

std::string rowkeyof(Program& p, const std::string& code)
{
    return rowkeyof(code, codelengthof(p));
}

std::string getcodetitle(Program& p, const std::string& code)
{
    return getcodetitle(p, code, [](const std::string& stored) { return stored; });
}

std::string getcodetitle(Program& p, const std::string& key,
                         const std::function<std::string(const std::string&)>& keyof)
{
    const auto& s = p.startup;
    for (int i = 0; i <= s.codenamecount && i < static_cast<int>(s.codenamecodes.size()); ++i) {
        const std::string& code = s.codenamecodes[static_cast<size_t>(i)];
        // A line without a blank has no code: it names no line, however the lines are keyed.
        if (!code.empty() && common::iequals(keyof(code), key))
            return s.codenametitles[static_cast<size_t>(i)];
    }
    return {};
}

} // namespace startup
