/*
 * Turns shape numbers and connector types into drawable glyphs and bar weights, and works out the
 * geometry that goes with them. The numbers are looked up in two fixed tables, with a default for
 * numbers outside them. A glyph's outline starts as a shape around the origin, which is then
 * multiplied by the size and moved to the centre, with y growing downwards. Shadow and highlight
 * are not outlines but further glyph shapes derived from a symbol, so they can be outlined in the
 * same way. Apart from the constant tables no state is kept, and the functions can be called in
 * any order.
 */
#include "platform/drayline/render/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::drayline::render {

namespace {

using G = Glyph;
using B = BarWeight;

// The numbers the templates and the symbology sets use have been given a fitting glyph
// (milestones diamonds and stars, summary ends caps, baseline ends ticks, stoplights circles);
// the others run through the dozen in turn so that every number draws something.
// clang-format off
constexpr std::array<Glyph, 128> kShapes = {
    /*   1 */ G::Diamond, G::TriangleDown, G::TriangleUp, G::Circle, G::Circle, G::Star, G::Flag, G::SummaryCap,
    /*   9 */ G::Tick, G::ArrowUp, G::ArrowDown, G::Star, G::Circle, G::TriangleUp, G::TriangleDown, G::Circle,
    /*  17 */ G::Square, G::Star, G::Flag, G::SummaryCap, G::Tick, G::ArrowUp, G::ArrowDown, G::Hexagon,
    /*  25 */ G::Diamond, G::SummaryCap, G::TriangleDown, G::Tick, G::TriangleUp, G::Star, G::Circle, G::SummaryCap,
    /*  33 */ G::Tick, G::ArrowUp, G::ArrowDown, G::Hexagon, G::Diamond, G::Star, G::Star, G::SummaryCap,
    /*  41 */ G::Diamond, G::Star, G::ArrowDown, G::ArrowUp, G::Flag, G::Flag, G::Circle, G::Diamond,
    /*  49 */ G::Star, G::Star, G::Circle, G::Circle, G::Square, G::Star, G::Flag, G::SummaryCap,
    /*  57 */ G::Tick, G::ArrowUp, G::Circle, G::Hexagon, G::Diamond, G::TriangleUp, G::TriangleDown, G::Circle,
    /*  65 */ G::Square, G::Star, G::Flag, G::SummaryCap, G::Tick, G::ArrowUp, G::ArrowDown, G::Hexagon,
    /*  73 */ G::Diamond, G::TriangleUp, G::TriangleDown, G::Circle, G::Square, G::Star, G::Flag, G::SummaryCap,
    /*  81 */ G::Tick, G::ArrowUp, G::ArrowDown, G::Hexagon, G::Diamond, G::TriangleUp, G::TriangleDown, G::Circle,
    /*  89 */ G::Square, G::Star, G::Flag, G::SummaryCap, G::Tick, G::ArrowUp, G::ArrowDown, G::Hexagon,
    /*  97 */ G::Diamond, G::TriangleUp, G::TriangleDown, G::Circle, G::Square, G::Star, G::Flag, G::SummaryCap,
    /* 105 */ G::Square, G::Square, G::Hexagon, G::Hexagon, G::Diamond, G::TriangleUp, G::TriangleDown, G::Circle,
    /* 113 */ G::Square, G::Star, G::Flag, G::SummaryCap, G::Tick, G::Tick, G::ArrowDown, G::Hexagon,
    /* 121 */ G::Diamond, G::TriangleUp, G::TriangleDown, G::Circle, G::Circle, G::Diamond, G::Flag, G::SummaryCap,
};
// clang-format on

// Task and summary bars medium or thick, baseline bars thin, the late-finish connector a line.
// clang-format off
constexpr std::array<BarWeight, 50> kConnectorTypes = {
    /*   1 */ B::Medium, B::Line, B::Thin, B::Thick, B::Medium, B::Line, B::Medium, B::Thin, B::Thin, B::Thin,
    /*  11 */ B::Thin, B::Thick, B::Medium, B::Medium, B::Thin, B::Thick, B::Medium, B::Line, B::Medium, B::Medium,
    /*  21 */ B::Medium, B::Line, B::Thick, B::Thick, B::Medium, B::Line, B::Thin, B::Thick, B::Medium, B::Line,
    /*  31 */ B::Thin, B::Thick, B::Thin, B::Line, B::Thin, B::Thick, B::Medium, B::Line, B::Thin, B::Thick,
    /*  41 */ B::Medium, B::Line, B::Thin, B::Thick, B::Medium, B::Line, B::Thin, B::Thin, B::Medium, B::Line,
};
// clang-format on

std::vector<Point> scaled(std::initializer_list<Point> unit, Point centre, double size)
{
    // Unit outlines run from -0.5 to 0.5 on both axes, y downwards.
    std::vector<Point> points;
    points.reserve(unit.size());
    for (const Point& p : unit)
        points.push_back({centre.x + p.x * size, centre.y + p.y * size});
    return points;
}

// Corners lie at equal angles on a circle of `radius` times `size`, the first at angle `turn` to
// the right of the centre. As y runs downwards, growing angles go clockwise on the page.
std::vector<Point> regular(int corners, double radius, double turn, Point centre, double size)
{
    std::vector<Point> points;
    for (int i = 0; i < corners; ++i) {
        const double a = turn + 2 * std::numbers::pi * i / corners;
        points.push_back({centre.x + std::cos(a) * radius * size, centre.y + std::sin(a) * radius * size});
    }
    return points;
}

} // namespace

Glyph glyphOfShape(int shape)
{
    // The range is tested before the subtraction and cast below, as 0 would otherwise become a
    // huge index. Numbers count from 1 and the table from 0: shape 9 reads entry 8, a tick.
    if (shape < 1 || shape > static_cast<int>(kShapes.size())) return Glyph::Diamond;
    return kShapes[static_cast<size_t>(shape - 1)];
}

BarWeight weightOfConnectorType(int type)
{
    // Same guard and same shift by one as for shapes: type 4 reads entry 3, a thick bar.
    if (type < 1 || type > static_cast<int>(kConnectorTypes.size())) return BarWeight::Medium;
    return kConnectorTypes[static_cast<size_t>(type - 1)];
}

double barShare(BarWeight weight)
{
    switch (weight) {
    case BarWeight::Line:
        return 0.15;
    case BarWeight::Thin:
        return 0.35;
    case BarWeight::Medium:
        return 0.6;
    case BarWeight::Thick:
        return 0.8;
    }
    // Reached only by a value that is none of the enumerators; it gets the share of a medium bar.
    return 0.6;
}

std::vector<Point> glyphOutline(Glyph glyph, Point centre, double size)
{
    switch (glyph) {
    case Glyph::Diamond:
        return scaled({{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}}, centre, size);
    case Glyph::TriangleUp:
        return scaled({{0, -0.5}, {0.5, 0.45}, {-0.5, 0.45}}, centre, size);
    case Glyph::TriangleDown:
        return scaled({{-0.5, -0.45}, {0.5, -0.45}, {0, 0.5}}, centre, size);
    case Glyph::Circle:
        // The size is not in this result, so a caller has to take the circle's extent from
        // elsewhere.
        return {centre};
    case Glyph::Square:
        return scaled({{-0.4, -0.4}, {0.4, -0.4}, {0.4, 0.4}, {-0.4, 0.4}}, centre, size);
    case Glyph::Star: {
        // Ten corners 36 degrees apart, starting straight up, with tips at 0.5 of the size
        // alternating with notches at 0.2. At size 1 around the origin the first is (0, -0.5) and
        // the second about (0.12, -0.16).
        std::vector<Point> points;
        for (int i = 0; i < 10; ++i) {
            const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
            const double r = (i % 2 == 0 ? 0.5 : 0.2) * size;
            points.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
        }
        return points;
    }
    case Glyph::Flag:
        return scaled({{-0.35, -0.5}, {0.45, -0.3}, {-0.35, -0.05}}, centre, size);
    case Glyph::SummaryCap:
        return scaled({{-0.4, -0.3}, {0.4, -0.3}, {0.4, 0.1}, {0, 0.5}, {-0.4, 0.1}}, centre, size);
    case Glyph::Tick:
        return scaled({{-0.12, -0.5}, {0.12, -0.5}, {0.12, 0.5}, {-0.12, 0.5}}, centre, size);
    case Glyph::ArrowUp:
        return scaled({{0, -0.5}, {0.45, 0}, {0.18, 0}, {0.18, 0.5}, {-0.18, 0.5}, {-0.18, 0}, {-0.45, 0}},
                      centre, size);
    case Glyph::ArrowDown:
        return scaled({{-0.18, -0.5}, {0.18, -0.5}, {0.18, 0}, {0.45, 0}, {0, 0.5}, {-0.45, 0}, {-0.18, 0}},
                      centre, size);
    case Glyph::Hexagon:
        // With no turn two corners point left and right and the top and bottom are flat, so the
        // hexagon is as wide as `size` but only about 0.87 of it high.
        return regular(6, 0.5, 0, centre, size);
    }
    return {centre};
}

GlyphShape shadowOf(const GlyphShape& symbol, int points, Colour colour)
{
    // At least one point, so a shadow asked for with zero or negative points still shows beside
    // its symbol.
    const double offset = std::max(1, points) / kPointsPerInch;
    return GlyphShape{
        symbol.glyph, {symbol.centre.x + offset, symbol.centre.y + offset}, symbol.size, colour, colour};
}

std::optional<GlyphShape> highlightOf(const GlyphShape& symbol)
{
    // The gleam is the glyph shrunk towards a point up and left of its middle from which the
    // whole glyph is in sight (any point of a convex glyph; the middle's part of a star, the
    // shaft's end of an arrow): shrunk so, it stays within the glyph.
    Point towards;
    switch (symbol.glyph) {
    case Glyph::Flag:
    case Glyph::Tick:
        return std::nullopt;
    case Glyph::Diamond:
    case Glyph::Circle:
    case Glyph::Hexagon:
        towards = {-0.15, -0.15};
        break;
    case Glyph::Square:
        towards = {-0.2, -0.2};
        break;
    case Glyph::TriangleUp:
        // Slightly below the middle, as this triangle narrows upwards; x is still to the left.
        towards = {-0.1, 0.05};
        break;
    case Glyph::TriangleDown:
        towards = {-0.15, -0.2};
        break;
    case Glyph::SummaryCap:
        towards = {-0.2, -0.15};
        break;
    case Glyph::Star:
        // About 0.085 of the size from the middle, well inside the notches at 0.2, so no notch
        // hides a tip from it.
        towards = {-0.06, -0.06};
        break;
    case Glyph::ArrowUp:
        // Has to stay within the shaft's width (0.18 either side) and not below y = 0, where the
        // head's barbs end; from lower down the barbs' undersides would cut off part of the head.
        towards = {-0.12, -0.02};
        break;
    case Glyph::ArrowDown:
        // The up arrow's point mirrored: here the head lies below y = 0, so the point must not be
        // above it.
        towards = {-0.12, 0.02};
        break;
    }
    const Colour white{255, 255, 255};
    // Lightening white gives white again, so the gleam could not be seen.
    if (symbol.fill == white) return std::nullopt;
    constexpr double share = 0.45;  // of the symbol's size
    constexpr double lighter = 0.4; // of the way to white
    const auto light = [&](std::uint8_t c) {
        // Rounded, not cut off: 101 gives 162.6 and so 163. Results run from 102 for 0 to 255 for
        // 255, so they fit the byte.
        return static_cast<std::uint8_t>(std::lround(c + (255 - c) * lighter));
    };
    const Colour gleam{light(symbol.fill.r), light(symbol.fill.g), light(symbol.fill.b)};
    const double s = symbol.size;
    const Point fixed{symbol.centre.x + towards.x * s, symbol.centre.y + towards.y * s};
    // Moving the centre by the same share as the size keeps `fixed` in place while the rest closes
    // in on it. A diamond of size 1 at the origin has `fixed` at (-0.15, -0.15); the gleam has
    // size 0.45 and its centre at (-0.0825, -0.0825).
    return GlyphShape{
        symbol.glyph,
        {fixed.x + (symbol.centre.x - fixed.x) * share, fixed.y + (symbol.centre.y - fixed.y) * share},
        s * share,
        gleam,
        gleam};
}

} // namespace platform::drayline::render
