// The toolbox's highlights and shadows as the layout page's box sets them on every build: a
// light grey shadow under each symbol, a gleam over it, on the lines, in the legend and in the
// stoplight cells alike.
#include "chart.h"
#include "pngpixels.h"

#include "platform/drayline/pictures.h"
#include "platform/drayline/render/shapes.h"

#include <algorithm>
#include <cmath>

namespace render_test {
namespace {

// Equals the ShadowColor that highlightAndShadow sets, so the tests can pick out shadows by their
// fill alone; the two have to change together.
const Colour kShadow{219, 219, 219};

// What the build's last step does when the box is ticked.
void highlightAndShadow(platform::DraylineObject& engine, int symbol)
{
    engine.settoolboxsymbolproperty(symbol, "Highlight", 1);
    engine.settoolboxsymbolproperty(symbol, "ShowShadow", 1);
    engine.settoolboxsymbolproperty(symbol, "ShadowSize", 2);
    // The colour is packed with red in the lowest byte, then green, then blue. For this grey the
    // three bytes are equal.
    engine.settoolboxsymbolproperty(symbol, "ShadowColor", Variant(219 + 219 * 256 + 219 * 65536));
}

// Even-odd test: a ray runs from p towards larger x and each edge it crosses flips the answer. In
// the unit square, (0.5, 0.5) crosses only the side at x = 1 and so is inside. An empty polygon
// gives false, since the loop never runs.
bool inside(const std::vector<Point>& polygon, Point p)
{
    bool in = false;
    // j trails i by one and starts at the last point, so the edge that closes the polygon is
    // tested too.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i], b = polygon[j];
        // An edge counts only when its ends lie on different sides of p.y. That skips level edges,
        // so the division is never by zero, and a corner shared by two edges isn't counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// The glyphs of one line in the order they are drawn.
std::vector<GlyphShape> drawnGlyphs(const PageList& page, Role role, int line)
{
    std::vector<GlyphShape> found;
    // Items come back in page order, which the tests read as paint order: a later glyph covers an
    // earlier one. Shapes other than glyphs are passed over.
    for (const Item& item : page.items)
        if (item.role == role && item.line == line)
            if (const auto* g = std::get_if<GlyphShape>(&item.shape)) found.push_back(*g);
    return found;
}

TEST_F(ChartTest, AHighlightedSymbolHasItsShadowUnderItAndAGleamOverIt)
{
    smallChart();
    engine.AddSymbol(1, Variant("03/05/2025"), 3, 2, 2);
    engine.AddSymbol(1, Variant("03/20/2025"), 4);
    engine.AddSymbol(2, Variant("03/12/2025"), 7); // milestone: black
    for (const int symbol : {3, 4, 7})
        highlightAndShadow(engine, symbol);
    // With red in the lowest byte, 0xFF0000 is blue, not red.
    engine.settoolboxsymbolproperty(3, "FillColor", Variant(0xFF0000)); // blue
    engine.settoolboxsymbolproperty(4, "FillColor", Variant(0xFF0000));
    engine.settoolboxsymbolproperty(7, "FillColor", Variant(0));
    const PageList page = ChartLayout(doc()).page(1);

    struct Case {
        int line;
        Colour fill, gleam; // the gleam 40 % of the way to white
    };
    // Each gleam channel is c + 0.4 * (255 - c): 0 becomes 102, while 255 stays. Black's gleam of
    // 102 therefore can't be mistaken for the shadow's 219.
    for (const Case& c : {Case{1, {0, 0, 255}, {102, 102, 255}}, Case{2, {0, 0, 0}, {102, 102, 102}}}) {
        SCOPED_TRACE(c.line);
        const auto glyphs = drawnGlyphs(page, Role::Symbol, c.line);
        const auto symbols = std::count_if(glyphs.begin(), glyphs.end(),
                                           [&](const GlyphShape& g) { return g.fill == c.fill; });
        const auto symbol =
            std::find_if(glyphs.begin(), glyphs.end(), [&](const GlyphShape& g) { return g.fill == c.fill; });
        const auto shadow = std::find_if(glyphs.begin(), glyphs.end(),
                                         [&](const GlyphShape& g) { return g.fill == kShadow; });
        const auto gleam = std::find_if(glyphs.begin(), glyphs.end(),
                                        [&](const GlyphShape& g) { return g.fill == c.gleam; });
        // The iterators are dereferenced below, so a missing glyph has to end the test here.
        ASSERT_NE(symbol, glyphs.end());
        ASSERT_NE(shadow, glyphs.end());
        ASSERT_NE(gleam, glyphs.end());
        // Shadow, symbol and gleam make three glyphs for each symbol, and nothing else may be
        // drawn as a glyph on the line.
        EXPECT_EQ(glyphs.size(), static_cast<size_t>(3 * symbols));
        EXPECT_LT(shadow - glyphs.begin(), symbol - glyphs.begin());
        EXPECT_GT(gleam - glyphs.begin(), symbol - glyphs.begin());
        // Subtle: 2 points down and right; the gleam a small spot up and left within the symbol.
        EXPECT_NEAR(shadow->centre.x - symbol->centre.x, 2.0 / 72, 1e-9);
        EXPECT_NEAR(shadow->centre.y - symbol->centre.y, 2.0 / 72, 1e-9);
        EXPECT_LT(gleam->size, symbol->size * 0.6);
        EXPECT_LT(gleam->centre.x, symbol->centre.x);
        EXPECT_EQ(gleam->glyph, symbol->glyph);
    }

    // The box unticked: the symbols alone.
    for (const int symbol : {3, 4, 7}) {
        // Only the two switches are cleared; ShadowSize and ShadowColor stay set and must not
        // bring a shadow by themselves.
        engine.settoolboxsymbolproperty(symbol, "Highlight", 0);
        engine.settoolboxsymbolproperty(symbol, "ShowShadow", 0);
    }
    const PageList plain = ChartLayout(doc()).page(1);
    EXPECT_EQ(drawnGlyphs(plain, Role::Symbol, 1).size(), 2u);
    EXPECT_EQ(drawnGlyphs(plain, Role::Symbol, 2).size(), 1u);
}

TEST_F(ChartTest, LegendSamplesShowTheShadowAndTheGleamOfTheirSymbols)
{
    smallChart();
    engine.SetLegendHeight(Variant(0.8));
    engine.setlegendtext(1, "Task");
    engine.setlegendsymbology(1, 3, 0, 0);
    highlightAndShadow(engine, 3);
    engine.settoolboxsymbolproperty(3, "FillColor", Variant(0xFF0000)); // blue
    const auto glyphs = drawnGlyphs(ChartLayout(doc()).page(1), Role::Legend, 0);
    // Exactly three glyphs let the indexes below check the paint order as well: shadow, symbol,
    // gleam.
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].fill, kShadow);
    EXPECT_EQ(glyphs[1].fill, (Colour{0, 0, 255}));
    EXPECT_EQ(glyphs[2].fill, (Colour{102, 102, 255}));
}

TEST_F(ChartTest, AStoplightInItsCellLooksAsItsSymbolDoesOnTheLines)
{
    smallChart();
    engine.settoolboxsymbolproperty(19, "Type", Variant(59));
    engine.settoolboxsymbolproperty(19, "FillColor", Variant(0x00FF00)); // green
    highlightAndShadow(engine, 19);
    engine.setcolumnproperty(11, "SmartColumn", Variant("Stoplight"));
    // This cell is expected to show symbol 19, whose green fill the glyphs below must carry.
    engine.putcell(1, 11, Variant("1"));
    const auto glyphs = drawnGlyphs(ChartLayout(doc()).page(1), Role::Cell, 1);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].fill, kShadow);
    EXPECT_EQ(glyphs[1].fill, (Colour{0, 255, 0}));
    EXPECT_EQ(glyphs[2].fill, (Colour{102, 255, 102}));
}

TEST(Highlight, TheGleamStaysInsideEveryGlyphAndThinOrWhiteSymbolsHaveNone)
{
    const Point centre{2, 3};
    const double size = 0.4;
    for (const Glyph glyph :
         {Glyph::Diamond, Glyph::TriangleUp, Glyph::TriangleDown, Glyph::Circle, Glyph::Square, Glyph::Star,
          Glyph::SummaryCap, Glyph::ArrowUp, Glyph::ArrowDown, Glyph::Hexagon}) {
        SCOPED_TRACE(static_cast<int>(glyph));
        const GlyphShape symbol{glyph, centre, size, Colour{200, 0, 0}, Colour{}};
        const auto gleam = highlightOf(symbol);
        ASSERT_TRUE(gleam.has_value());
        if (glyph == Glyph::Circle) {
            // A circle is checked by radii: the distance between the centres plus the gleam's
            // radius may not exceed the symbol's radius, here 0.2.
            EXPECT_LE(std::hypot(gleam->centre.x - centre.x, gleam->centre.y - centre.y) + gleam->size / 2,
                      size / 2);
            continue;
        }
        const auto outline = glyphOutline(glyph, centre, size);
        // The gleam's outline is built from the symbol's own glyph at the gleam's centre and size,
        // and each of its points must fall within the symbol's outline.
        for (const Point& p : glyphOutline(glyph, gleam->centre, gleam->size))
            EXPECT_TRUE(inside(outline, p)) << p.x << " " << p.y;
    }
    for (const Glyph glyph : {Glyph::Flag, Glyph::Tick})
        EXPECT_FALSE(highlightOf(GlyphShape{glyph, centre, size, Colour{200, 0, 0}, Colour{}}).has_value());
    // White moved towards white is still white, so a gleam would not be seen.
    EXPECT_FALSE(highlightOf(GlyphShape{Glyph::Diamond, centre, size, Colour{255, 255, 255}, Colour{}}));
}

TEST_F(ChartTest, ThePictureShowsTheShadowAndTheGleam)
{
    smallChart(2); // tall rows: large symbols
    engine.AddSymbol(1, Variant("03/15/2025"), 7);
    engine.settoolboxsymbolproperty(7, "FillColor", Variant(255)); // red
    highlightAndShadow(engine, 7);
    // This layout supplies the positions at which the picture's pixels are read below.
    const PageList page = ChartLayout(doc()).page(1);
    const auto glyphs = drawnGlyphs(page, Role::Symbol, 1);
    const auto gleam = std::find_if(glyphs.begin(), glyphs.end(), [](const GlyphShape& g) {
        return g.fill == Colour{255, 102, 102};
    });
    const auto symbol = std::find_if(glyphs.begin(), glyphs.end(), [](const GlyphShape& g) {
        return g.fill == Colour{255, 0, 0};
    });
    ASSERT_NE(gleam, glyphs.end());
    ASSERT_NE(symbol, glyphs.end());

    const std::string png = renderPagePicture(doc(), 1, "png");
    const std::string pixels = pixelsOf(png);
    ASSERT_FALSE(pixels.empty());
    // A PNG holds its width in bytes 16 to 19, highest byte first: 0, 0, 3, 32 gives 3 * 256 + 32
    // = 800.
    const int width = static_cast<int>(png.size() > 24 ? (static_cast<unsigned char>(png[16]) << 24) |
                                                             (static_cast<unsigned char>(png[17]) << 16) |
                                                             (static_cast<unsigned char>(png[18]) << 8) |
                                                             static_cast<unsigned char>(png[19])
                                                       : 0);
    // Layout positions are in inches, so this scale turns them into pixels on both axes.
    const double dpi = width / doc().pageWidth;
    const auto rgbAt = [&](Point p) {
        // Rows follow each other without padding, four bytes a pixel. At 100 dpi and a width of
        // 800, the point (2, 1) is column 200 of row 100, at byte 4 * (100 * 800 + 200) = 320800.
        // The point must lie on the page, as the index isn't checked.
        const size_t at = 4 * (static_cast<size_t>(std::lround(p.y * dpi)) * static_cast<size_t>(width) +
                               static_cast<size_t>(std::lround(p.x * dpi)));
        // cairo's pixels are little-endian ARGB words: blue, green, red, alpha.
        return Colour{static_cast<std::uint8_t>(pixels[at + 2]), static_cast<std::uint8_t>(pixels[at + 1]),
                      static_cast<std::uint8_t>(pixels[at])};
    };
    EXPECT_EQ(rgbAt(gleam->centre), (Colour{255, 102, 102}));
    // Just beyond the symbol's lower right edge, inside its shadow.
    const double edge = symbol->size / 4 + 1.0 / 72;
    // On a diamond, size / 4 both ways from the centre lies on the edge. One point more is past
    // it, yet short of the shadow's edge, which is shifted by two. With size 0.4 the edge is at
    // 0.1, the sample at about 0.114 and the shadow's edge at about 0.128.
    EXPECT_EQ(rgbAt({symbol->centre.x + edge, symbol->centre.y + edge}), kShadow);
}

} // namespace
} // namespace render_test
