#pragma once
// Where a dependency link runs between two symbols: upright and level pieces that leave the
// source upwards or downwards, pass other lines along the rules between rows or where no text
// stands, and enter the target from the left, or from above or below where a text stands left
// of it. A link never runs through a symbol or a text when any such way exists.
#include "platform/drayline/render/displaylist.h"

#include <vector>

namespace platform::drayline::render {

// One end of a link: the symbol's centre, half its size, and the row it sits in (y and height).
struct LinkEnd {
    Point centre;
    double half = 0;
    double rowTop = 0, rowHeight = 0;
};

struct LinkRoute {
    std::vector<Point> path; // from the source symbol's edge to the tip of the arrowhead
    Point direction;         // which way the arrowhead points: (1, 0), (0, 1) or (0, -1)
    int crossings = 0;       // obstacles the path runs through (0 unless there was no way round)
};

inline constexpr double kLinkBack = 0.08; // inches a link runs left of its target before it turns in

// The clearest route from `from` to `to` within `area` (the schedule) past `obstacles` (the
// boxes of the symbols and texts in the rows it passes).
LinkRoute routeLink(const LinkEnd& from, const LinkEnd& to, const std::vector<Box>& obstacles,
                    const Box& area);

} // namespace platform::drayline::render
