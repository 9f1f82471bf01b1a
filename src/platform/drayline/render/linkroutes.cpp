#include "platform/drayline/render/linkroutes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::drayline::render {

namespace {

constexpr double kClear = 0.005;   // inches a route keeps from a text
constexpr double kGap = 0.03;      // inches of level run a link needs before its target
constexpr double kTurn = 0.03;     // what a bend costs, in inches of path
constexpr double kFromAbove = 0.5; // what entering from above or below costs against from the left
constexpr double kCrossing = 1000; // what running through a text costs

bool crosses(Point a, Point b, const Box& box)
{
    return std::max(a.x, b.x) > box.x - kClear && std::min(a.x, b.x) < box.right() + kClear &&
           std::max(a.y, b.y) > box.y - kClear && std::min(a.y, b.y) < box.bottom() + kClear;
}

bool between(double a, double m, double b)
{
    return (a <= m && m <= b) || (b <= m && m <= a);
}

// The path without repeated points and without points in the middle of a straight run, into `out`.
void simplified(const Point* points, size_t count, std::vector<Point>& out)
{
    out.clear();
    for (size_t i = 0; i < count; ++i) {
        const Point& p = points[i];
        if (!out.empty() && out.back().x == p.x && out.back().y == p.y) continue;
        if (out.size() >= 2) {
            const Point& a = out[out.size() - 2];
            const Point& m = out.back();
            const bool upright = a.x == m.x && m.x == p.x && between(a.y, m.y, p.y);
            const bool level = a.y == m.y && m.y == p.y && between(a.x, m.x, p.x);
            if (upright || level) out.pop_back();
        }
        out.push_back(p);
    }
}

int crossingsOf(const std::vector<Point>& path, const std::vector<Box>& obstacles)
{
    int count = 0;
    for (const Box& box : obstacles)
        for (size_t i = 1; i < path.size(); ++i)
            if (crosses(path[i - 1], path[i], box)) {
                ++count;
                break;
            }
    return count;
}

double lengthOf(const std::vector<Point>& path)
{
    double length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y);
    return length;
}

} // namespace

LinkRoute routeLink(const LinkEnd& from, const LinkEnd& to, const std::vector<Box>& obstacles,
                    const Box& area)
{
    const bool sameRow = from.rowTop == to.rowTop;
    const double way = sameRow || to.centre.y >= from.centre.y ? 1 : -1;
    const Point exit{from.centre.x, from.centre.y + way * from.half};
    // The rules between rows the route runs along: below (above) the source row and above
    // (below) the target row; a link within one row goes out below it and comes back in.
    const double sourceRule = way > 0 ? from.rowTop + from.rowHeight : from.rowTop;
    const double targetRule = sameRow ? sourceRule : way > 0 ? to.rowTop : to.rowTop + to.rowHeight;
    const double inside = 1e-9;
    const auto within = [&](double x) { return x >= area.x - inside && x <= area.right() + inside; };

    // Every link of a page tries a dozen paths: they are made in place, and a path whose length
    // and bends alone cost no less than the best so far is not checked against the obstacles,
    // as its crossings could only add to its cost.
    struct Entry {
        Point points[3]; // from the target row's rule in
        size_t count;
        Point direction;
        double cost;
    };
    Entry entries[3];
    size_t entryCount = 0;
    const Point tip{to.centre.x - to.half, to.centre.y};
    // From the left: straight on from the source's column, or turning in just left of the target.
    for (const double x : {exit.x, tip.x - kLinkBack})
        if (x <= tip.x - kGap && within(x))
            entries[entryCount++] = Entry{{{x, targetRule}, {x, tip.y}, tip}, 3, {1, 0}, 0};
    // From the side the link comes from, onto the symbol's top (bottom).
    const double down = targetRule <= to.centre.y ? 1 : -1;
    entries[entryCount++] =
        Entry{{{to.centre.x, targetRule}, {to.centre.x, to.centre.y - down * to.half}, {}},
              2,
              {0, down},
              kFromAbove};

    LinkRoute best;
    double bestCost = std::numeric_limits<double>::infinity();
    std::vector<Point> path;
    path.reserve(7);
    const auto tryColumn = [&](double x) {
        for (size_t k = 0; k < entryCount; ++k) {
            const Entry& e = entries[k];
            Point points[7] = {exit, {exit.x, sourceRule}, {x, sourceRule}, {x, targetRule}};
            for (size_t i = 0; i < e.count; ++i)
                points[4 + i] = e.points[i];
            simplified(points, 4 + e.count, path);
            const double length = lengthOf(path), turns = kTurn * (static_cast<double>(path.size()) - 2);
            if (!(length + turns + e.cost < bestCost)) continue;
            const int crossings = crossingsOf(path, obstacles);
            const double cost = kCrossing * crossings + length + turns + e.cost;
            if (cost < bestCost) {
                bestCost = cost;
                best = LinkRoute{path, e.direction, crossings};
            }
        }
    };
    // The rows between are crossed in the source's column or an entry's; only when those run
    // through something, just beside each thing that stands between the rules.
    tryColumn(exit.x);
    for (size_t k = 0; k < entryCount; ++k)
        tryColumn(entries[k].points[0].x);
    if (best.crossings == 0) return best;
    const double top = std::min(sourceRule, targetRule), bottom = std::max(sourceRule, targetRule);
    for (const Box& box : obstacles)
        if (box.bottom() > top && box.y < bottom)
            for (const double x : {box.x - 2 * kClear, box.right() + 2 * kClear})
                if (within(x)) tryColumn(x);
    return best;
}

} // namespace platform::drayline::render
