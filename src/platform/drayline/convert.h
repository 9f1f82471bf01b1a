#pragma once
// How the engine reads the values callers pass: switches, numbers and colours.
#include "platform/drayline/document.h"

#include "common/namekeys.h"
#include "common/text.h"

#include <string>
#include <string_view>

namespace platform::drayline {

// "on", "yes", "true" or a non-zero number -> true; "off", "no", "false", 0 or empty -> false.
bool onOff(const Variant& value);
// A number; a text that is not one fails with error 13 naming the property.
double numberOf(const Variant& value, std::string_view property);
// A whole number (halves to even); error 13 or 6 naming the property.
int wholeOf(const Variant& value, std::string_view property);
// A colour (red + 256 * green + 65536 * blue).
Rgb colourOf(const Variant& value, std::string_view property);
// A number as the members answer it: a whole number when it has no fraction.
Variant numberVariant(double value);
// The letter case does not matter and blanks are ignored in property names; the program asks by
// the same few names for every line, so each name's key is worked out once.
inline const std::string& propertyKey(std::string_view name)
{
    return common::keyOfName(name);
}

} // namespace platform::drayline
