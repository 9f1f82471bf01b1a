/*
 * Colours travel through this code as single packed numbers. The two palette lookups send their
 * entry through one shared wrapping step, so an index always falls inside the 21-entry tables.
 * Apart from the tables, a colour can be unpacked, darkened step by step and packed again until
 * its luminance contrasts enough with a ground colour.
 */
#include "chartfamilies/palettes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace chartfamilies {

namespace {

// Red sits in the lowest byte, and readableon unpacks its arguments in that same order, so the two
// must change together.
constexpr long rgb(long r, long g, long b)
{
    return r + 256 * g + 65536 * b;
}

constexpr long black = 0, cyan = rgb(0, 255, 255), blue = rgb(0, 0, 255), green = rgb(0, 255, 0),
               red = rgb(255, 0, 0), teal = rgb(0, 128, 128), navy = rgb(0, 0, 128),
               purple = rgb(128, 0, 128);

constexpr std::array<long, 21> strong = {black, cyan,   blue,  green, red,   teal, navy,
                                         black, purple, cyan,  blue,  green, red,  teal,
                                         cyan,  blue,   green, red,   teal,  navy, black};

// The light palette's own colours; its entries 14 to 20 repeat 1 to 7.
constexpr std::array<long, 14> lightColours = {0,
                                               rgb(255, 255, 255),
                                               rgb(255, 255, 204),
                                               rgb(255, 255, 180),
                                               rgb(255, 215, 180),
                                               rgb(255, 180, 180),
                                               rgb(153, 255, 204),
                                               rgb(153, 255, 153),
                                               rgb(255, 207, 62),
                                               rgb(117, 255, 255),
                                               rgb(192, 192, 192),
                                               rgb(206, 174, 242),
                                               rgb(255, 255, 108),
                                               rgb(147, 255, 147)};

// Entries from 14 on are read 13 places back, so 14 takes colour 1 and 20 takes colour 7; black at
// index 0 is not repeated.
constexpr std::array<long, 21> light = [] {
    std::array<long, 21> table{};
    for (std::size_t entry = 0; entry < table.size(); ++entry)
        table[entry] = lightColours[entry < lightColours.size() ? entry : entry - (lightColours.size() - 1)];
    return table;
}();

// Relative luminance of an RGB value, by the sRGB curve.
double luminance(double r, double g, double b)
{
    const auto linear = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The order of the two luminances doesn't matter, and the added 0.05 keeps the divisor above zero
// for black.
double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

// The first factor to reach 4.5 wins, so the colour loses no more brightness than the 0.05 steps
// require. Pure red on white gives about 4.0 at full strength and 4.4 at 0.95, and passes at 0.9.
// Black is the result when no step passes.
long readableon(long colour, long ground)
{
    const double gl = luminance(ground & 255, (ground >> 8) & 255, (ground >> 16) & 255);
    const double r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
    // The hue stays; only its brightness goes down, in small steps.
    for (double f = 1.0; f > 0; f -= 0.05) {
        const long rr = std::lround(r * f), gg = std::lround(g * f), bb = std::lround(b * f);
        if (contrast(luminance(rr, gg, bb), gl) >= 4.5) return rgb(rr, gg, bb);
    }
    return black;
}

long paletteentry(long entry)
{
    if (entry < 1) return 0;
    // Taking one off before the remainder keeps 20 at 20 (19 % 20 + 1), where a plain remainder
    // would give 0.
    return (entry - 1) % 20 + 1;
}

long strongpalette(long entry)
{
    return strong[static_cast<std::size_t>(paletteentry(entry))];
}

long lightpalette(long entry)
{
    return light[static_cast<std::size_t>(paletteentry(entry))];
}

} // namespace chartfamilies
