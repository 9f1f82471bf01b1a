#pragma once
// Field headings and format codes: the two heading lines and the format code of a column's field.
#include <string>

struct Program;

namespace fieldvalues {

// Sets columnheading1, columnheading2 and columnformat (2 text, 3 currency, 5 percent, 6 number,
// 7 cost performance index) from the field name alone; nothing carries over between calls.
void setcolumnproperties(Program& p, const std::string& fieldname);

} // namespace fieldvalues
