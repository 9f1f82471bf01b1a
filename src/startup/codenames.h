#pragma once
// The code-name table: titles that the coded summary charts show for each code.
#include <cstddef>
#include <functional>
#include <string>

struct Program;

namespace startup {

// Reads "DynamicCodeNames" from the settings store and fills the code-name tables.
void readdynamiccodenames2(Program& p);
// Splits the text at every line end (CR LF or LF), and each line at its first blank into code and
// title; a line that opens with a code in double quotes has that code, blanks and all.
void gettitles2(Program& p, const std::string& text);
// The start of a line of the table for the code, before its title: the code and a blank, the code
// in double quotes when it holds a blank, so that it reads back whole.
std::string codenameline(const std::string& code);
// The title of the first entry whose code equals the argument without regard to case; "" when none.
std::string getcodetitle(Program& p, const std::string& code);
// The same for a chart whose lines are keyed by `keyof` of a code: the title of the first entry
// whose code gives the line's key ("Design" names the line "Desig" of a five-character key).
std::string getcodetitle(Program& p, const std::string& key,
                         const std::function<std::string(const std::string&)>& keyof);

// How the coded rollups key their rows, for the charts and for the dialog that titles them.
// The code field: an empty name (a build that never showed the page) is the page's first field.
std::string codefieldfor(const std::string& chosen);
// The code length: 3 to 20 characters, else 5.
std::size_t codelengthfor(long chosen);
// The row a code rolls up to: its first `length` characters (a code shorter than that is its own
// row). The rows, their titles and the rows counted for the page all go by this key.
std::string rowkeyof(const std::string& code, std::size_t length);
// The same with the build's choices, which take their defaults here (also in the settings).
std::string& codefieldof(Program& p);
std::size_t codelengthof(Program& p);
std::string rowkeyof(Program& p, const std::string& code);

} // namespace startup
