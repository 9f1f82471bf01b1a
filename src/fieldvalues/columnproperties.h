#pragma once
// Field headings and format codes: the two heading lines and the format code of a column's field.
#include <cstdint>
#include <optional>
#include <string>

struct Program;

namespace fieldvalues {

// Sets columnheading1, columnheading2 and columnformat (2 text, 3 currency, 5 percent, 6 number,
// 7 cost performance index) from the field name alone; nothing carries over between calls.
void setcolumnproperties(Program& p, const std::string& fieldname);
// The format code the field table gives the field's own row; nothing where the field's name decides.
std::optional<std::int16_t> tableformatcode(const std::string& fieldname);

} // namespace fieldvalues
