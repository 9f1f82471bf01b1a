// A task line's own shade, shade effect and grid frames on the page: element 0 the whole line,
// element 1 its cells, element 2 its part of the time scale.
#include "chart.h"

#include <algorithm>

namespace render_test {
namespace {

constexpr long rgb(long r, long g, long b)
{
    return r + 256 * g + 65536 * b;
}

double brightness(const Colour& c)
{
    return c.r + c.g + c.b;
}

size_t firstIndex(const PageList& page, Role role)
{
    for (size_t i = page.shared; i < page.items.size(); ++i)
        if (page.items[i].role == role) return i;
    return page.items.size();
}

size_t lastIndex(const PageList& page, Role role)
{
    size_t last = 0;
    for (size_t i = page.shared; i < page.items.size(); ++i)
        if (page.items[i].role == role) last = i;
    return last;
}

TEST_F(ChartTest, LineShadesAndGridsCoverTheirElements)
{
    smallChart();
    for (int line = 1; line <= 3; ++line)
        engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
    engine.AddSymbol(3, Variant("03/05/2025"), 3, 2, 2);
    engine.AddSymbol(3, Variant("03/10/2025"), 4);
    for (int element = 0; element <= 2; ++element) {
        engine.settasklineshade(1, element, rgb(217, 240, 240));
        engine.settasklineshadeeffects(1, element, rgb(255, 255, 255), 3);
        engine.settasklinegrid(2, element, 0, 3);
    }
    engine.settasklineshade(3, 2, rgb(255, 0, 0));
    engine.settasklinegrid(3, 1, rgb(0, 0, 255), 2);

    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    const Box& schedule = layout.schedule();
    const double rowH = scheduleHeight(doc()) / 4;
    const double left = kMargin, right = layout.columnBox(11)->right();
    const auto sameBox = [](const Box& a, const Box& b) {
        return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.w - b.w) < 1e-9 &&
               std::abs(a.h - b.h) < 1e-9;
    };

    // Line 1: the whole line, its cells left and right of the time scale and the time scale, each
    // shaded, the white fading over the upper half of each (four strips, lightest at the top).
    const auto shades = shapes<RectShape>(page, Role::LineShade, 1);
    const Box whole{left, schedule.y, right - left, rowH};
    const Box leftCells{left, schedule.y, schedule.x - left, rowH};
    const Box rightCells{schedule.right(), schedule.y, right - schedule.right(), rowH};
    const Box scale{schedule.x, schedule.y, schedule.w, rowH};
    std::vector<Box> shaded;
    for (const RectShape& r : shades)
        if (r.fill == Colour{217, 240, 240}) shaded.push_back(r.box);
    ASSERT_EQ(shaded.size(), 4u);
    EXPECT_TRUE(sameBox(shaded[0], whole));
    EXPECT_TRUE(sameBox(shaded[1], leftCells));
    EXPECT_TRUE(sameBox(shaded[2], rightCells));
    EXPECT_TRUE(sameBox(shaded[3], scale));
    ASSERT_EQ(shades.size(), 4u + 4 * 4);
    // The strips over the whole line follow its shade.
    for (int i = 0; i < 4; ++i) {
        const RectShape& strip = shades[static_cast<size_t>(1 + i)];
        EXPECT_NEAR(strip.box.y, schedule.y + i * rowH / 8, 1e-9);
        EXPECT_NEAR(strip.box.h, rowH / 8, 1e-9);
        EXPECT_GT(brightness(*strip.fill), brightness(Colour{217, 240, 240}));
        if (i > 0) {
            EXPECT_LT(brightness(*strip.fill), brightness(*shades[static_cast<size_t>(i)].fill));
        }
    }

    // Line 2: black frames of one point round each element; line 3: a red time scale and a
    // dashed blue frame round its cells.
    std::vector<RectShape> frames;
    for (const Item& item : page.items)
        if (item.role == Role::Grid && item.line == 2)
            if (const auto* r = std::get_if<RectShape>(&item.shape)) frames.push_back(*r);
    ASSERT_EQ(frames.size(), 4u);
    const double row2 = schedule.y + rowH;
    EXPECT_TRUE(sameBox(frames[0].box, Box{left, row2, right - left, rowH}));
    EXPECT_TRUE(sameBox(frames[3].box, Box{schedule.x, row2, schedule.w, rowH}));
    for (const RectShape& frame : frames) {
        EXPECT_FALSE(frame.fill);
        EXPECT_EQ(frame.stroke, (Colour{0, 0, 0}));
        EXPECT_NEAR(frame.lineWidth, 1.0 / 72, 1e-12);
        EXPECT_FALSE(frame.dashed);
    }
    const auto red = shapes<RectShape>(page, Role::LineShade, 3);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_TRUE(sameBox(red[0].box, Box{schedule.x, schedule.y + 2 * rowH, schedule.w, rowH}));
    std::vector<RectShape> dashed;
    for (const Item& item : page.items)
        if (item.role == Role::Grid && item.line == 3)
            if (const auto* r = std::get_if<RectShape>(&item.shape)) dashed.push_back(*r);
    ASSERT_EQ(dashed.size(), 2u);
    EXPECT_TRUE(dashed[0].dashed);
    EXPECT_EQ(dashed[0].stroke, (Colour{0, 0, 255}));

    // Shades lie under the cells and the bars, frames over the cells and under the bars; a line
    // with no style of its own gets none.
    EXPECT_LT(lastIndex(page, Role::LineShade), firstIndex(page, Role::Cell));
    size_t firstFrame = page.items.size();
    for (size_t i = page.shared; i < page.items.size(); ++i)
        if (page.items[i].role == Role::Grid && page.items[i].line > 0) firstFrame = std::min(firstFrame, i);
    EXPECT_GT(firstFrame, lastIndex(page, Role::Cell));
    EXPECT_LT(firstFrame, firstIndex(page, Role::Bar));
    EXPECT_TRUE(shapes<RectShape>(page, Role::LineShade, 4).empty());
}

} // namespace
} // namespace render_test
