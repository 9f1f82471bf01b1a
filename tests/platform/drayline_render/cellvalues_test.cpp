// Amounts as a chart's cells write them: the digits printf's "%.*f" gives, grouped in threes.
#include "platform/drayline/render/cellvalues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace render_test {
namespace {

using platform::drayline::render::Money;
using platform::drayline::render::numberText;

// The amount as printf writes its digits, grouped and signed as a cell shows it.
std::string printfAmount(double value, int decimals, bool currency, bool percent, const Money& money)
{
    decimals = std::clamp(decimals, 0, 6);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    const std::string plain = buffer;
    const size_t point = plain.find('.');
    const std::string whole = plain.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    if (point != std::string::npos) grouped += plain.substr(point);
    const bool negative = value < 0 && std::stod(plain) != 0;
    std::string amount = grouped;
    if (currency) {
        switch (money.position) {
        case 1:
            amount = grouped + money.symbol;
            break;
        case 2:
            amount = money.symbol + " " + grouped;
            break;
        case 3:
            amount = grouped + " " + money.symbol;
            break;
        default:
            amount = money.symbol + grouped;
        }
    }
    return (negative ? "-" : "") + amount + (percent ? "%" : "");
}

TEST(CellAmounts, AreWrittenWithTheDigitsPrintfGives)
{
    // Halves that round either way in binary, amounts that round to nothing, long and huge ones.
    const double values[] = {0,       -0.0,       0.5,         1.5,         2.5,        0.125,      0.375,
                             1.005,   2.675,      -0.004,      -0.0049999,  -0.005,     52594.1667, -12,
                             999.995, 999999.5,   1234567.891, -9876543.21, 1e15 + 0.3, 4.35,       0.045,
                             1e-7,    123.456789, 1.0 / 3,     2.0 / 3,     1e20,       -7.5e18,    1e50};
    Money euro;
    euro.symbol = "EUR";
    for (const double value : values)
        for (int decimals = -1; decimals <= 8; ++decimals)
            for (const int position : {0, 1, 2, 3})
                for (const bool currency : {false, true})
                    for (const bool percent : {false, true}) {
                        euro.position = position;
                        SCOPED_TRACE(std::to_string(value) + " to " + std::to_string(decimals));
                        EXPECT_EQ(numberText(value, decimals, currency, percent, euro),
                                  printfAmount(value, decimals, currency, percent, euro));
                    }
}

} // namespace
} // namespace render_test
