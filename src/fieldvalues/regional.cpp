/*
 * Writes numbers and money as a RegionalSettings describes, and fills the currency part of those
 * settings from a plan. Both text functions build the unsigned amount first and add the minus sign
 * last, judged on the rounded value, so that a zero never carries a sign.
 */
#include "fieldvalues/regional.h"

#include "common/errors.h"
#include "platform/msproject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fieldvalues {

namespace {

// The magnitude with `digits` decimals and grouped thousands, without a sign.
std::string groupedMagnitude(const RegionalSettings& regional, double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, std::fabs(value));
    std::string text(buffer);
    auto point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: "1234567"
        // gets one before the 2 and one before the 5. The test on i keeps "123456" from starting
        // with one.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += regional.groupSeparator;
        grouped += whole[i];
    }
    // With zero decimals there is no point in the text, so no decimal separator is written.
    if (point == std::string::npos) return grouped;
    return grouped + regional.decimalSeparator + text.substr(point + 1);
}

// Whether the value shows as a negative amount once rounded to its decimals (-0.001 shows as 0.00).
bool showsNegative(double value, int digits)
{
    return value < 0 && std::round(std::fabs(value) * std::pow(10.0, digits)) > 0;
}

} // namespace

std::string twoDecimalText(const RegionalSettings& regional, double value)
{
    return (showsNegative(value, 2) ? "-" : "") + groupedMagnitude(regional, value, 2);
}

std::string currencyText(const RegionalSettings& regional, double value)
{
    const int digits = std::clamp(regional.currencyDigits, 0, 6);
    const std::string amount = groupedMagnitude(regional, value, digits);
    const std::string& symbol = regional.currencySymbol;
    std::string text;
    switch (regional.currencyPosition) {
    case 1:
        text = amount + symbol;
        break;
    case 2:
        text = symbol + " " + amount;
        break;
    case 3:
        text = amount + " " + symbol;
        break;
    default:
        text = symbol + amount;
        break;
    }
    // The sign precedes the symbol and the amount in each layout: -12.5 gives "-$12.50" at
    // position 0 and "-12.50 $" at position 3.
    return (showsNegative(value, digits) ? "-" : "") + text;
}

void takeplancurrency(RegionalSettings& regional, platform::Project& plan)
{
    // Starts from the defaults, not from the current settings, so a value the plan leaves out does
    // not linger from a plan taken earlier.
    RegionalSettings taken;
    try {
        const std::string symbol = plan.get("CurrencySymbol").toText();
        if (!symbol.empty()) taken.currencySymbol = symbol;
        const common::Variant position = plan.get("CurrencySymbolPosition");
        if (position.isNumber() && position.toDouble() >= 0 && position.toDouble() <= 3)
            taken.currencyPosition = static_cast<int>(position.toDouble());
        const common::Variant digits = plan.get("CurrencyDigits");
        if (digits.isNumber() && digits.toDouble() >= 0 && digits.toDouble() <= 6)
            taken.currencyDigits = static_cast<int>(digits.toDouble());
    } catch (const common::AppError&) {
        return; // a plan server that knows no currency: the program's own form stays
    }
    // Reached only when all three reads succeeded, so a failure midway changes nothing. The
    // decimal and group separators are not copied and keep their current values.
    regional.currencySymbol = taken.currencySymbol;
    regional.currencyPosition = taken.currencyPosition;
    regional.currencyDigits = taken.currencyDigits;
}

} // namespace fieldvalues
