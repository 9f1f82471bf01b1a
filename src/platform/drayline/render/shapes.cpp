#include "platform/drayline/render/shapes.h"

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
    if (shape < 1 || shape > static_cast<int>(kShapes.size())) return Glyph::Diamond;
    return kShapes[static_cast<size_t>(shape - 1)];
}

BarWeight weightOfConnectorType(int type)
{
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
        return {centre};
    case Glyph::Square:
        return scaled({{-0.4, -0.4}, {0.4, -0.4}, {0.4, 0.4}, {-0.4, 0.4}}, centre, size);
    case Glyph::Star: {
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
        return regular(6, 0.5, 0, centre, size);
    }
    return {centre};
}

} // namespace platform::drayline::render
