/*
 * Turns the loosely typed values that callers pass into switches, numbers and colours, and numbers
 * back into values. The switch and colour readers rest on the number reader, so a bad value fails
 * with an error that names the property.
 */
#include "platform/drayline/convert.h"

#include "common/errors.h"
#include "common/text.h"

#include <cmath>

namespace platform::drayline {

bool onOff(const Variant& value)
{
    if (value.isText()) {
        const std::string word = common::lcase(common::trim(value.text()));
        if (word == "on" || word == "yes" || word == "true") return true;
        if (word == "off" || word == "no" || word == "false" || word.empty()) return false;
    }
    // Other texts are read as numbers, so "1" is on and "maybe" fails.
    return numberOf(value, "switch") != 0;
}

double numberOf(const Variant& value, std::string_view property)
{
    try {
        return common::cdbl(value);
    } catch (const common::AppError& e) {
        // The error number is kept, so callers can still tell a mismatch from an overflow.
        throw common::AppError(e.number,
                               e.description + ": \"" + value.toText() + "\" is not a number for " +
                                   std::string(property),
                               "drayline");
    }
}

int wholeOf(const Variant& value, std::string_view property)
{
    try {
        return common::clng(value);
    } catch (const common::AppError& e) {
        throw common::AppError(e.number,
                               e.description + ": \"" + value.toText() + "\" is not a whole number for " +
                                   std::string(property),
                               "drayline");
    }
}

Rgb colourOf(const Variant& value, std::string_view property)
{
    const double number = numberOf(value, property);
    if (number < 0 || number > 0xFFFFFFFF)
        throw common::AppError(
            common::err::overflow,
            "Overflow: " + value.toText() + " is not a colour for " + std::string(property), "drayline");
    // The cast cuts off a fraction: 255.9 becomes 255.
    return static_cast<Rgb>(number);
}

Variant numberVariant(double value)
{
    // 2.0 answers 2, while 2.5 stays a fraction. The size limit keeps the cast within long long
    // and leaves infinity as a double.
    if (std::floor(value) == value && std::fabs(value) < 1e15) return Variant(static_cast<long long>(value));
    return Variant(value);
}

} // namespace platform::drayline
