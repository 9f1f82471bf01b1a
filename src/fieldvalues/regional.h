#pragma once
// The program's one regional setting: how two-decimal numbers and money are written.
#include <string>

namespace fieldvalues {

struct RegionalSettings {
    std::string currencySymbol = "$";
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
};

// 1234.5 -> "1,234.50", -0.5 -> "-0.50".
std::string twoDecimalText(const RegionalSettings& regional, double value);
// 1234.5 -> "$1,234.50", -1234.5 -> "-$1,234.50".
std::string currencyText(const RegionalSettings& regional, double value);

} // namespace fieldvalues
