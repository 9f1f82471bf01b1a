// Where a line's symbol texts go among the line's other symbols and the texts placed before them.
#include "platform/drayline/document.h"
#include "platform/drayline/render/labelplacement.h"
#include "platform/drayline/render/layoutparts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace render_test {
namespace {

using namespace platform::drayline;
using namespace platform::drayline::render;
using namespace platform::drayline::render::detail;

constexpr double kPoints = 8;
constexpr double kRowTop = 1, kRowHeight = 0.5, kMiddle = 1.25, kSize = 0.2;

// A symbol of the test's row at `x` with `text` asked right of it, added to the line as drawn and
// as placed.
void addSymbol(Line& line, std::vector<PlacedSymbol>& placed, double x, std::string text)
{
    static const ToolboxSymbol toolbox{};
    Symbol s;
    s.id = static_cast<std::uint32_t>(line.symbols.size() + 1);
    s.text[0] = std::move(text);
    s.textPosition = 3;
    line.symbols.push_back(s);
    placed.push_back(PlacedSymbol{x,
                                  kMiddle,
                                  kSize,
                                  &toolbox,
                                  x - kSize / 2,
                                  x + kSize / 2,
                                  x - kSize / 2,
                                  x + kSize / 2,
                                  std::nullopt,
                                  std::nullopt,
                                  0,
                                  {}});
}

// One row with a named symbol at x 3 (its text asked right of it) and, where given, an unnamed
// neighbour; `page` holds the texts of the lines above. Gives the ink of the symbol's text.
std::optional<Box> labelOf(std::optional<double> neighbourX, PageList& page)
{
    const ChartDocument doc;
    Line line;
    std::vector<PlacedSymbol> placed;
    addSymbol(line, placed, 3, "Foundation work");
    if (neighbourX) addSymbol(line, placed, *neighbourX, "");
    const std::vector<std::string> keys(placed.size());
    const std::vector<std::pair<Box, size_t>> bars;
    const auto groups = symbolGroups(placed, keys, kSize);
    const LabelScene scene{doc,     Box{1, 0, 8, 4},     1,    kRowTop, kRowHeight, false,
                           kPoints, kPoints / 72 * 1.25, line, placed,  keys,       bars,
                           groups};
    const size_t before = page.items.size();
    LineLabels labels{scene, page};
    for (size_t i = 0; i < placed.size(); ++i)
        labels.label(i);
    for (size_t k = before; k < page.items.size(); ++k)
        if (const auto* run = std::get_if<TextRun>(&page.items[k].shape))
            if (run->text == "Foundation work") return inkOf(*run);
    return std::nullopt;
}

TEST(LabelPlacement, ATextStandsOnTheFreeSideAndOverNoNeighbourNorEarlierText)
{
    const Box symbol{3 - kSize / 2, kMiddle - kSize / 2, kSize, kSize};
    {
        // Alone on the line the text stands right of its symbol, as asked.
        PageList page;
        const auto ink = labelOf(std::nullopt, page);
        ASSERT_TRUE(ink);
        EXPECT_GE(ink->x, symbol.right());
        EXPECT_NEAR(ink->y + ink->h / 2, kMiddle, 1e-9);
    }
    {
        // A neighbour too near on the right leaves no room there: the text goes left, short of
        // its own symbol, rather than stand over the neighbour or jump past it.
        PageList page;
        const auto ink = labelOf(3.6, page);
        ASSERT_TRUE(ink);
        EXPECT_LE(ink->right(), symbol.x + 1e-9);
        EXPECT_NEAR(ink->y + ink->h / 2, kMiddle, 1e-9);
    }
    {
        // With the left taken too by a text already on the page, it stands over or under its
        // symbol, clear of the earlier text and of the neighbour.
        PageList page;
        text(page, Role::SymbolText, 0, "Earlier text on the page", Box{1.2, kMiddle - 0.07, 1.6, 0.14},
             kPoints, Align::Right);
        const Box earlier = inkOf(std::get<TextRun>(page.items.front().shape));
        const auto ink = labelOf(3.6, page);
        ASSERT_TRUE(ink);
        const Box neighbour{3.6 - kSize / 2, kMiddle - kSize / 2, kSize, kSize};
        EXPECT_FALSE(overlaps(*ink, earlier));
        EXPECT_FALSE(overlaps(*ink, neighbour));
        EXPECT_TRUE(ink->bottom() <= symbol.y + 1e-9 || ink->y >= symbol.bottom() - 1e-9);
        EXPECT_NEAR(ink->x + ink->w / 2, 3, 1e-6);
    }
}

// A short text (a date) that finds no free place is shown in the room beside its symbol only where
// it shows whole there: in room a hair narrower than itself it would be drawn as the ellipsis
// alone, which says nothing. Neighbours on both sides leave that room; texts of other lines take
// the room over and under the symbol.
TEST(LabelPlacement, AShortTextIsShownWholeOrNotAtAll)
{
    const ChartDocument doc;
    const std::string date = "6/4";
    const double w = inchesOf(date, kPoints);
    for (const double spare : {-0.0005, 0.0005}) {
        SCOPED_TRACE(spare);
        Line line;
        std::vector<PlacedSymbol> placed;
        // The room beside a symbol runs from a gap after it to a gap before its neighbour.
        for (const double x : {2.74 - (w + spare), 3.0, 3.26 + w + spare})
            addSymbol(line, placed, x, x == 3.0 ? date : "");
        PageList page;
        const std::string wide(400, 'M');
        text(page, Role::SymbolText, 0, wide, Box{1, kRowTop, 8, 0.13}, kPoints, Align::Left);
        text(page, Role::SymbolText, 0, wide, Box{1, kRowTop + 0.37, 8, 0.13}, kPoints, Align::Left);
        const std::vector<std::string> keys{"a", "b", "c"};
        const std::vector<std::pair<Box, size_t>> bars;
        const auto groups = symbolGroups(placed, keys, kSize);
        const LabelScene scene{doc,     Box{1, 0, 8, 4},     1,    kRowTop, kRowHeight, false,
                               kPoints, kPoints / 72 * 1.25, line, placed,  keys,       bars,
                               groups};
        LineLabels labels{scene, page};
        labels.label(1);
        std::vector<std::string> shown;
        for (size_t k = 2; k < page.items.size(); ++k)
            if (const auto* run = std::get_if<TextRun>(&page.items[k].shape)) shown.push_back(run->text);
        if (spare < 0)
            EXPECT_TRUE(shown.empty()) << shown.front();
        else
            EXPECT_EQ(shown, std::vector<std::string>{date});
    }
}

} // namespace
} // namespace render_test
