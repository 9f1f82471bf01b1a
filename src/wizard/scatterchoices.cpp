/*
 * Reduces a list entry to a label field key, so that "Text 12" gives "text12" while "Text 31"
 * gives an empty string.
 */
#include "wizard/scatterchoices.h"

#include "common/text.h"

#include <algorithm>
#include <cctype>

namespace wizard {

namespace {

bool labelfield(const std::string& field)
{
    if (field == "name") return true;
    // At most two characters can follow "text", so stoi below cannot overflow.
    if (field.size() < 5 || field.size() > 6 || field.compare(0, 4, "text") != 0) return false;
    const std::string digits = field.substr(4);
    // "text05" is refused.
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        digits[0] == '0')
        return false;
    const int number = std::stoi(digits);
    return number >= 1 && number <= 30;
}

} // namespace

std::string scatterlabelfield(const std::string& listed)
{
    const std::string field = common::lcase(common::replaceAll(listed, " ", ""));
    return labelfield(field) ? field : std::string();
}

} // namespace wizard
