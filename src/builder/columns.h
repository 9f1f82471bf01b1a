#pragma once
// The chart grid: the wizard's fields become chart columns with headings, widths and number
// display; the calculated (smart) columns are put aside while lines are put out.
#include <array>
#include <cstdint>
#include <string>

struct Program;

namespace builder {

// Sets up chart columns 1.. for the left fields and 11.. for the right fields, widening the page
// when the columns do not fit.
void SetUpColumns(Program& p);
// The chart column each of the ten column fields (five left, five right, in lower case) goes to:
// the left ones from column 1 on without gaps, the fifth always in column 5, the right ones from
// column 11 on; 0 for a field that names none.
std::array<short, 10> columnplaces(const std::array<std::string, 10>& fields);
// Writes one column's tag, width, headings and the properties of its format code. The width is
// raised to at least 1 inch, the format code replaced by the family the field name shows and the
// field name left without blanks, all in the caller's variables.
void formatsinglecolumn(Program& p, int column, const std::string& heading1, const std::string& heading2,
                        double& width, std::int16_t& formatcode, std::string& fieldname);
// Gives toolbox symbols 1 to 32 a transparent text background.
void settoolboxtrans(Program& p);
// Sets the two text sizes and the symbol size from the height of a line; repairs a page size or
// lines per page that are out of range.
void setfontandsymbolsizes(Program& p);
// 0 switches the smart columns off and remembers them; any other value restores them.
void setresetsmartcolumns(Program& p, std::int16_t& restore);
// The first free column among 11 to 20, or -1.
int findfreecolumn(Program& p);
// A column without width, smart setting or tag.
bool iscolumnfree(Program& p, int column);

} // namespace builder
