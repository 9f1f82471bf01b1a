#pragma once
// The code-name table: titles that the coded summary charts show for each code.
#include <functional>
#include <string>

struct Program;

namespace startup {

// Reads "DynamicCodeNames" from the settings store and fills the code-name tables.
void readdynamiccodenames2(Program& p);
// Splits the text at every line end (CR LF or LF), and each line at its first blank into code and
// title.
void gettitles2(Program& p, const std::string& text);
// The title of the first entry whose code equals the argument without regard to case; "" when none.
std::string getcodetitle(Program& p, const std::string& code);
// The same for a chart whose lines are keyed by `keyof` of a code: the title of the first entry
// whose code gives the line's key ("Design" names the line "Desig" of a five-character key).
std::string getcodetitle(Program& p, const std::string& key,
                         const std::function<std::string(const std::string&)>& keyof);

} // namespace startup
