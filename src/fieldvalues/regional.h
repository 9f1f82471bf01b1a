#pragma once
// Numbers and money written as the program's one regional setting (fieldvalues::RegionalSettings,
// held in the state) says.
#include "fieldvalues/state.h"

#include <string>

namespace platform {
class Project;
}

namespace fieldvalues {

// 1234.5 -> "1,234.50", -0.5 -> "-0.50".
std::string twoDecimalText(const RegionalSettings& regional, double value);
// 1234.5 -> "$1,234.50", -1234.5 -> "-$1,234.50"; the symbol where the setting puts it, with its
// decimals ("1.234,50 €" on a plan kept in euros after the amount).
std::string currencyText(const RegionalSettings& regional, double value);
// Takes the plan's way of writing money (its currency symbol, where the symbol stands, its
// decimals); what the plan leaves out keeps the program's own form.
void takeplancurrency(RegionalSettings& regional, platform::Project& plan);

} // namespace fieldvalues
