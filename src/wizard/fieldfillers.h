#pragma once
// The fillers of the pages' field lists: each knows its boxes and appends its entries in order.
#include <cstdint>
#include <string>

struct Program;

namespace platform::forms {
class ComboBox;
}

namespace wizard {

// The box of a list code (1 to 14), nullptr for a code without one.
platform::forms::ComboBox* boxOfListCode(Program& p, std::int16_t code);

// The field list from "none" to "special" into the box of the code, once per run per code.
void setfields(Program& p, std::int16_t code);
// The field list without "none", appended at every call.
void setenterprisefields(Program& p, std::int16_t code);
// The final options page's status field: every field name of three or more characters.
void setallfieldsdropdown(Program& p);
// The status field of the SPI percentage bar: "spi" and the numbers, or the dates; the option
// buttons are set without their Click.
void setspidropdown(Program& p);
// The coded pages' number and text lists.
void setnumberfields(Program& p);
// The date lists of the stoplight page and the optional symbols dialog.
void setdatefields(Program& p);
// A list left with a text that is none of its entries (case and blanks count) shows the setting
// again, silently.
void keepListedText(platform::forms::ComboBox& box, const std::string& setting);

} // namespace wizard
