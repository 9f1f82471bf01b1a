// Amounts as cells show them: grouped digits, the decimals asked for, the currency and the sign.
#include "platform/drayline/render/cellvalues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace render_test {
namespace {

using namespace platform::drayline::render;

// The amount as printf writes it to its decimals, its whole part grouped by threes, a minus only
// where a digit other than 0 shows.
std::string printed(double value, int decimals, bool currency, bool percent, const Money& money)
{
    // Room for the longest double: 309 digits, a point, 6 decimals and the closing zero make 317.
    char digits[400];
    // Decimals outside 0 to 6 are pulled to the nearer end, so -1 prints as 0 and 8 as 6. The sign
    // is left off here and decided below.
    std::snprintf(digits, sizeof digits, "%.*f", std::clamp(decimals, 0, 6), std::fabs(value));
    std::string text = digits, grouped;
    // Without decimals there is no point, and the whole text is the whole part.
    const size_t point = std::min(text.find('.'), text.size());
    for (size_t i = 0; i < point; ++i) {
        grouped += text[i];
        // A comma goes in where a multiple of three digits is still to come: in 1234567 after the
        // 1, with six left, and after the 4, with three. The first condition keeps one from
        // following the last digit.
        if (i + 1 < point && (point - i - 1) % 3 == 0) grouped += ',';
    }
    grouped += text.substr(point);
    // Judged on the rounded digits: -0.004 to two decimals prints 0.00 and so gets no minus, while
    // to three it is -0.004.
    const bool shown = text.find_first_of("123456789") != std::string::npos;
    std::string out = value < 0 && shown ? "-" : "";
    out += currency ? withSymbol(money, grouped) : grouped;
    return percent ? out + "%" : out;
}

TEST(CellAmounts, AnAmountIsItsPrintedDigitsGroupedWithItsSignAndCurrency)
{
    // 2.675 is held as slightly less and prints as 2.67, so rounding must go by the stored value.
    // 1e20 and 1e50 are beyond any 64-bit integer.
    std::vector<double> values = {0,      -0.0,       0.5,         1.5,        2.5,
                                  0.125,  -0.125,     0.005,       -0.004,     999.995,
                                  1e3,    -1234.5,    1234567.891, 1e14 + 0.5, 999999999999999.0,
                                  -1e-7,  0.045,      1.005,       2.675,      -0.0049999,
                                  -0.005, 52594.1667, 1e20,        -7.5e18,    1e50};
    // The fixed seed gives the same amounts on every run.
    std::mt19937_64 random(9);
    for (const double scale : {1e-3, 1.0, 100.0, 1e5, 1e9, 1e14}) {
        std::uniform_real_distribution<double> spread(-scale, scale);
        for (int i = 0; i < 3000; ++i)
            values.push_back(spread(random));
    }
    // Halves at every place the decimals can cut.
    for (int k = -2000; k <= 2000; ++k)
        for (const double step : {1.0, 0.1, 0.01, 0.001})
            values.push_back((k + 0.5) * step);
    std::vector<Money> euros(4);
    for (int position = 0; position < 4; ++position) {
        euros[static_cast<size_t>(position)].symbol = "EUR";
        euros[static_cast<size_t>(position)].position = position;
    }
    for (const double value : values)
        for (int decimals = -1; decimals <= 8; ++decimals)
            for (const auto& [currency, percent, money] :
                 {std::tuple{false, false, Money{}}, std::tuple{true, false, Money{}},
                  std::tuple{false, true, Money{}}, std::tuple{true, true, euros[0]},
                  std::tuple{true, false, euros[1]}, std::tuple{true, false, euros[2]},
                  std::tuple{true, true, euros[3]}})
                ASSERT_EQ(numberText(value, decimals, currency, percent, money),
                          printed(value, decimals, currency, percent, money))
                    << std::hexfloat << value << " to " << decimals;
}

} // namespace
} // namespace render_test
