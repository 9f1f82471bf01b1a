// A task line's own shade, shade effect and grid frames (settasklineshade,
// settasklineshadeeffects, settasklinegrid). Element 0 is the whole line, element 1 its cells
// (the columns left and right of the time scale), element 2 its part of the time scale; they are
// drawn in that order, so that a later element lies over an earlier one.
#include "platform/drayline/render/layoutparts.h"
#include "platform/drayline/render/pagelayout.h"

#include <vector>

namespace platform::drayline::render {

using namespace detail;

namespace {

constexpr int kGlossEffect = 3; // the effect colour fades over the shade's upper half
constexpr int kGlossStrips = 4; // the fade, drawn as strips
constexpr int kDashedGrid = 2;  // a dashed hairline
constexpr int kStrongGrid = 3;  // a solid rule of one point
constexpr double kStrongRule = 1.0 / 72;

Colour mix(Colour over, Colour under, double share)
{
    const auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a * share + b * (1 - share) + 0.5);
    };
    return Colour{channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b)};
}

} // namespace

void ChartLayout::lineStyles(PageList& shades, PageList& frames, const Row& row, const Line& line) const
{
    if (line.elements.empty()) return;
    const auto boxesOf = [&](int element) {
        std::vector<Box> boxes;
        const auto span = [&](double left, double right) {
            if (right > left) boxes.push_back(Box{left, row.top, right - left, row.height});
        };
        if (element == 0) span(tableLeft_, tableRight_);
        if (element == 1) {
            span(tableLeft_, schedule_.x);
            span(schedule_.right(), tableRight_);
        }
        if (element == 2) span(schedule_.x, schedule_.right());
        return boxes;
    };
    for (const auto& [element, style] : line.elements) {
        const std::vector<Box> boxes = boxesOf(element);
        for (const Box& box : boxes) {
            if (style.shade)
                add(shades, Role::LineShade, row.number, RectShape{box, colourOf(*style.shade), {}});
            if (style.effect == kGlossEffect && style.effectShade) {
                const Colour under = style.shade ? colourOf(*style.shade) : kWhite;
                const Colour over = colourOf(*style.effectShade);
                const double strip = box.h / 2 / kGlossStrips;
                for (int i = 0; i < kGlossStrips; ++i) {
                    const double share = 1.0 - (i + 0.5) / kGlossStrips;
                    add(shades, Role::LineShade, row.number,
                        RectShape{Box{box.x, box.y + strip * i, box.w, strip}, mix(over, under, share), {}});
                }
            }
            if (style.gridStyle >= 0 && style.gridColour) {
                RectShape frame{box, std::nullopt, colourOf(*style.gridColour), kHairline};
                if (style.gridStyle == kStrongGrid) frame.lineWidth = kStrongRule;
                frame.dashed = style.gridStyle == kDashedGrid;
                add(frames, Role::Grid, row.number, frame);
            }
        }
    }
}

} // namespace platform::drayline::render
