// The boxes of a line found by where they stand: every question answers as a look at every box
// would, on grids of one cell and of many, with boxes beyond the grid's area, of no width, and
// wider than the area.
#include "platform/drayline/render/boxindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace render_test {
namespace {

using platform::drayline::render::Box;
using platform::drayline::render::detail::BoxIndex;
using Entry = BoxIndex::Entry;

// Whether two boxes share a point (a box of no width too).
bool meets(const Box& a, const Box& b)
{
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

TEST(BoxIndex, EveryQuestionAnswersAsALookAtEveryBoxWould)
{
    const Box area{1, 0.5, 8, 6};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-1, 11), y(-0.5, 7.5), small(0, 0.3), wide(0, 12);
    const size_t grids[][2] = {{1, 1}, {7, 1}, {64, 16}, {400, 90}};
    for (const auto& grid : grids) {
        for (const auto order :
             {BoxIndex::Order::added, BoxIndex::Order::leastLoFirst, BoxIndex::Order::mostHiFirst}) {
            SCOPED_TRACE(testing::Message()
                         << grid[0] << " x " << grid[1] << " cells, order " << static_cast<int>(order));
            BoxIndex index(area, grid[0], grid[1]);
            std::vector<Entry> entries;
            for (std::uint32_t k = 0; k < 3000; ++k) {
                const double w = k % 17 == 0 ? wide(random) : k % 23 == 0 ? 0 : small(random);
                const Box box{x(random), y(random), w, small(random)};
                // Some stand for a span wider than their box (a symbol and the bar it starts).
                const double reach = k % 3 == 0 ? wide(random) / 4 : 0;
                entries.push_back(Entry{box, box.x - (k % 2 ? reach : 0), box.right() + reach, k});
                index.add(entries.back(), k % 5 == 0 ? 0.03 : 0);
            }
            index.order(order);
            for (int q = 0; q < 400; ++q) {
                const Box part{x(random), y(random), q % 9 == 0 ? 0 : small(random) * 3, small(random) * 4};
                // A question that says yes only to some of the boxes it meets.
                const auto chosen = [&](const Entry& e) { return e.item % 4 != 1; };
                bool expected = false;
                for (const Entry& e : entries)
                    expected = expected || (chosen(e) && meets(part, e.box));
                const bool found =
                    index.any(part, [&](const Entry& e) { return chosen(e) && meets(part, e.box); });
                EXPECT_EQ(found, expected) << "query " << q;
                double least = std::numeric_limits<double>::infinity(), most = -least;
                for (const Entry& e : entries)
                    if (chosen(e) && e.box.y < part.bottom() && part.y < e.box.bottom()) {
                        if (e.hi > part.x) least = std::min(least, e.lo);
                        if (e.lo < part.x) most = std::max(most, e.hi);
                    }
                const auto level = [&](const Entry& e) {
                    return chosen(e) && e.box.y < part.bottom() && part.y < e.box.bottom();
                };
                // What is answered where no box qualifies stands apart from every coordinate.
                constexpr double none = 12345;
                const double inf = std::numeric_limits<double>::infinity();
                EXPECT_EQ(index.leastLoPast(part.x, part.y, part.bottom(), none, level),
                          least == inf ? none : least)
                    << "query " << q;
                EXPECT_EQ(index.mostHiBefore(part.x, part.y, part.bottom(), -none, level),
                          most == -inf ? -none : most)
                    << "query " << q;
            }
        }
    }
}

} // namespace
} // namespace render_test
