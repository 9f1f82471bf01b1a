// The route a link takes between two symbols: the path of least cost among the columns it may
// cross the rows in, checked against every candidate path priced in full.
#include "platform/drayline/render/linkroutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace render_test {
namespace {

using namespace platform::drayline::render;

// Every candidate path made and priced whole, crossings and all: the route the search must find.
LinkRoute everyPathPriced(const LinkEnd& from, const LinkEnd& to, const std::vector<Box>& obstacles,
                          const Box& area)
{
    constexpr double kClear = 0.005, kGap = 0.03, kTurn = 0.03, kFromAbove = 0.5, kCrossing = 1000;
    const auto crosses = [](Point a, Point b, const Box& box) {
        return std::max(a.x, b.x) > box.x - kClear && std::min(a.x, b.x) < box.right() + kClear &&
               std::max(a.y, b.y) > box.y - kClear && std::min(a.y, b.y) < box.bottom() + kClear;
    };
    const auto between = [](double a, double m, double b) {
        return (a <= m && m <= b) || (b <= m && m <= a);
    };
    const auto simplified = [&](const std::vector<Point>& points) {
        std::vector<Point> out;
        for (const Point& p : points) {
            if (!out.empty() && out.back().x == p.x && out.back().y == p.y) continue;
            if (out.size() >= 2) {
                const Point& a = out[out.size() - 2];
                const Point& m = out.back();
                if ((a.x == m.x && m.x == p.x && between(a.y, m.y, p.y)) ||
                    (a.y == m.y && m.y == p.y && between(a.x, m.x, p.x)))
                    out.pop_back();
            }
            out.push_back(p);
        }
        return out;
    };
    const bool sameRow = from.rowTop == to.rowTop;
    const double way = sameRow || to.centre.y >= from.centre.y ? 1 : -1;
    const Point exit{from.centre.x, from.centre.y + way * from.half};
    const double sourceRule = way > 0 ? from.rowTop + from.rowHeight : from.rowTop;
    const double targetRule = sameRow ? sourceRule : way > 0 ? to.rowTop : to.rowTop + to.rowHeight;
    const auto within = [&](double x) { return x >= area.x - 1e-9 && x <= area.right() + 1e-9; };
    struct Entry {
        std::vector<Point> points;
        Point direction;
        double cost;
    };
    std::vector<Entry> entries;
    const Point tip{to.centre.x - to.half, to.centre.y};
    for (const double x : {exit.x, tip.x - kLinkBack})
        if (x <= tip.x - kGap && within(x))
            entries.push_back(Entry{{{x, targetRule}, {x, tip.y}, tip}, {1, 0}, 0});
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
            int crossings = 0;
            for (const Box& box : obstacles)
                for (size_t i = 1; i < path.size(); ++i)
                    if (crosses(path[i - 1], path[i], box)) {
                        ++crossings;
                        break;
                    }
            double length = 0;
            for (size_t i = 1; i < path.size(); ++i)
                length += std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y);
            const double cost =
                kCrossing * crossings + length + kTurn * (static_cast<double>(path.size()) - 2) + e.cost;
            if (cost < bestCost) {
                bestCost = cost;
                best = LinkRoute{std::move(path), e.direction, crossings};
            }
        }
    };
    // The source's column and each entry's first; then, when those cross something, both sides
    // of everything between the two rules.
    std::vector<double> columns{exit.x};
    for (const Entry& e : entries)
        columns.push_back(e.points.front().x);
    for (const double x : columns)
        tryColumn(x);
    if (best.crossings > 0) {
        columns.clear();
        const double top = std::min(sourceRule, targetRule), bottom = std::max(sourceRule, targetRule);
        for (const Box& box : obstacles) {
            if (box.bottom() <= top || box.y >= bottom) continue;
            columns.push_back(box.x - 2 * kClear);
            columns.push_back(box.right() + 2 * kClear);
        }
        for (const double x : columns)
            if (within(x)) tryColumn(x);
    }
    return best;
}

// Links down, up and within a row, to the left and the right, through rows crowded with texts
// and symbols or clear of them, ends near the time scale's edges: the same path, arrowhead and
// crossings as every path priced in full gives.
TEST(LinkRoutes, TheRouteIsTheCheapestOfEveryPathPricedInFull)
{
    const Box area{2, 1, 6, 6};
    std::mt19937 random(5);
    std::uniform_real_distribution<double> across(1.8, 8.2), unit(0, 1);
    std::uniform_int_distribution<int> rowOf(0, 11), crowd(0, 40);
    const double rowHeight = 0.5;
    int crossed = 0;
    for (int scene = 0; scene < 4000; ++scene) {
        const int fromRow = rowOf(random), toRow = scene % 5 == 0 ? fromRow : rowOf(random);
        const auto end = [&](int row) {
            const double top = area.y + row * rowHeight;
            return LinkEnd{{across(random), top + rowHeight * (0.3 + 0.4 * unit(random))},
                           0.03 + 0.05 * unit(random),
                           top,
                           rowHeight};
        };
        const LinkEnd from = end(fromRow), to = end(toRow);
        std::vector<Box> obstacles;
        for (int n = crowd(random); n > 0; --n) {
            const double top = area.y + rowOf(random) * rowHeight + rowHeight * unit(random);
            obstacles.push_back(
                Box{across(random), top, 0.05 + 1.5 * unit(random), 0.05 + 0.3 * unit(random)});
        }
        const LinkRoute found = routeLink(from, to, obstacles, area);
        const LinkRoute priced = everyPathPriced(from, to, obstacles, area);
        ASSERT_EQ(found.path.size(), priced.path.size()) << scene;
        for (size_t i = 0; i < found.path.size(); ++i) {
            EXPECT_EQ(found.path[i].x, priced.path[i].x) << scene << " point " << i;
            EXPECT_EQ(found.path[i].y, priced.path[i].y) << scene << " point " << i;
        }
        EXPECT_EQ(found.direction.x, priced.direction.x) << scene;
        EXPECT_EQ(found.direction.y, priced.direction.y) << scene;
        EXPECT_EQ(found.crossings, priced.crossings) << scene;
        crossed += priced.crossings > 0;
    }
    // The scenes hold links that find no way round, as well as those that do.
    EXPECT_GT(crossed, 0);
}

} // namespace
} // namespace render_test
