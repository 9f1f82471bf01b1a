#include "chartfamilies/palettes.h"

#include <array>
#include <cstddef>

namespace chartfamilies {

namespace {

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

constexpr std::array<long, 21> light = [] {
    std::array<long, 21> table{};
    for (std::size_t entry = 0; entry < table.size(); ++entry)
        table[entry] = lightColours[entry < lightColours.size() ? entry : entry - (lightColours.size() - 1)];
    return table;
}();

} // namespace

long paletteentry(long entry)
{
    if (entry < 1) return 0;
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
