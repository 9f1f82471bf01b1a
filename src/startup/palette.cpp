/*
 * Looks up a small colour number in a fixed table and packs the colour into one number.
 */
#include "startup/palette.h"

#include <array>

namespace startup {

namespace {

struct Rgb {
    long red, green, blue;
};

constexpr std::array<Rgb, 19> palette{{
    {255, 255, 255}, {0, 255, 255}, {255, 0, 255}, {0, 0, 255},   {255, 255, 0},
    {0, 255, 0},     {255, 0, 0},   {192, 192, 192}, {128, 128, 128}, {0, 128, 128},
    {128, 0, 128},   {0, 0, 128},   {128, 128, 0}, {0, 128, 0},   {128, 0, 0},
    {255, 255, 128}, {0, 255, 128}, {128, 255, 255}, {0, 0, 0},
}};

} // namespace

common::Variant colorfromindex(long& index)
{
    if (index < 0)
        index = 0;
    // 18 is the last of the 19 entries, so this bound moves with the table.
    if (index > 18)
        index = 18;
    const Rgb& c = palette[static_cast<size_t>(index)];
    // Index 1 gives 0 + 255 * 256 + 255 * 65536 = 16776960.
    return common::Variant(c.red + c.green * 256 + c.blue * 65536);
}

} // namespace startup
