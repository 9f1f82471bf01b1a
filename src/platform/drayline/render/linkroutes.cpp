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

// The path without repeated points and without points in the middle of a straight run.
std::vector<Point> simplified(const std::vector<Point>& points)
{
    std::vector<Point> out;
    for (const Point& p : points) {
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
    return out;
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

    struct Entry {
        std::vector<Point> points; // from the target row's rule in
        Point direction;
        double cost;
    };
    std::vector<Entry> entries;
    const Point tip{to.centre.x - to.half, to.centre.y};
    // From the left: straight on from the source's column, or turning in just left of the target.
    for (const double x : {exit.x, tip.x - kLinkBack})
        if (x <= tip.x - kGap && within(x))
            entries.push_back(Entry{{{x, targetRule}, {x, tip.y}, tip}, {1, 0}, 0});
    // From the side the link comes from, onto the symbol's top (bottom).
    const double down = targetRule <= to.centre.y ? 1 : -1;
    entries.push_back(Entry{
        {{to.centre.x, targetRule}, {to.centre.x, to.centre.y - down * to.half}}, {0, down}, kFromAbove});

    LinkRoute best;
    double bestCost = std::numeric_limits<double>::infinity();
    const auto tryColumn = [&](double x) {
        for (const Entry& e : entries) {
            std::vector<Point> path{exit, {exit.x, sourceRule}, {x, sourceRule}, {x, targetRule}};
            path.insert(path.end(), e.points.begin(), e.points.end());
            path = simplified(path);
            const int crossings = crossingsOf(path, obstacles);
            const double cost = kCrossing * crossings + lengthOf(path) +
                                kTurn * (static_cast<double>(path.size()) - 2) + e.cost;
            if (cost < bestCost) {
                bestCost = cost;
                best = LinkRoute{std::move(path), e.direction, crossings};
            }
        }
    };
    // The rows between are crossed in the source's column or an entry's; only when those run
    // through something, just beside each thing that stands between the rules.
    tryColumn(exit.x);
    for (const Entry& e : entries)
        tryColumn(e.points.front().x);
    if (best.crossings == 0) return best;
    const double top = std::min(sourceRule, targetRule), bottom = std::max(sourceRule, targetRule);
    for (const Box& box : obstacles)
        if (box.bottom() > top && box.y < bottom)
            for (const double x : {box.x - 2 * kClear, box.right() + 2 * kClear})
                if (within(x)) tryColumn(x);
    return best;
}

} // namespace platform::drayline::render
