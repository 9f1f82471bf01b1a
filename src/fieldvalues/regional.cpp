#include "fieldvalues/regional.h"

#include <cmath>
#include <cstdio>

namespace fieldvalues {

namespace {

// The magnitude with two decimals and grouped thousands, without a sign.
std::string groupedMagnitude(const RegionalSettings& regional, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(value));
    std::string digits(buffer);
    auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += regional.groupSeparator;
        grouped += whole[i];
    }
    return grouped + regional.decimalSeparator + fraction;
}

// Whether the value shows as a negative amount once rounded to cents (-0.001 shows as 0.00).
bool showsNegative(double value)
{
    return value < 0 && std::round(std::fabs(value) * 100) > 0;
}

} // namespace

std::string twoDecimalText(const RegionalSettings& regional, double value)
{
    return (showsNegative(value) ? "-" : "") + groupedMagnitude(regional, value);
}

std::string currencyText(const RegionalSettings& regional, double value)
{
    return (showsNegative(value) ? "-" : "") + regional.currencySymbol + groupedMagnitude(regional, value);
}

} // namespace fieldvalues
