// The shaper sets a text as a pango layout of one line sets it, glyph for glyph: what the pages
// measured and drew before stays as it was, whichever way the text was shaped.
#include "platform/drayline/render/textshaper.h"

#include "platform/drayline/render/shapingcontext.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::drayline::render::ShapedText;
using platform::drayline::render::ShapingContext;
using platform::drayline::render::TextShaper;

// A one-line layout of the shaper's own set-up, asked as pages were set before texts were shaped
// item by item.
class OneLineLayout {
  public:
    struct Glyph {
        unsigned long glyph;
        double advance, dx, dy;
        bool operator==(const Glyph&) const = default;
    };
    struct Set {
        double width, height, left, baseline;
        std::vector<Glyph> glyphs;
    };

    Set set(const std::string& text, double points, bool bold)
    {
        pango_.setFont(points, bold);
        PangoLayout* layout = pango_.layout;
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        Set s{units(logical.width),
              units(logical.height),
              units(logical.x),
              units(pango_layout_get_baseline(layout)),
              {}};
        for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
            const PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(run->data)->glyphs;
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& info = glyphs->glyphs[i];
                s.glyphs.push_back(Glyph{info.glyph, units(info.geometry.width),
                                         units(info.geometry.x_offset), units(info.geometry.y_offset)});
            }
        }
        return s;
    }

  private:
    static double units(int value) { return static_cast<double>(value) / PANGO_SCALE; }

    ShapingContext pango_;
};

// The shaped text's glyphs, run after run.
std::vector<OneLineLayout::Glyph> glyphsOf(const ShapedText& shaped)
{
    std::vector<OneLineLayout::Glyph> glyphs;
    for (const auto& run : shaped.runs)
        for (const auto& g : run.glyphs)
            glyphs.push_back(OneLineLayout::Glyph{g.glyph, g.advance, g.dx, g.dy});
    return glyphs;
}

TEST(TextShaper, SetsATextAsAOneLineLayoutDoes)
{
    const std::vector<std::string> texts = {
        "Task 7.1",
        "03/11/2025",
        "AV To Wa Ty",                        // kerning pairs
        "Office fit flow",                    // ligatures stay letters
        "  two blanks  ",                     // blanks at both ends
        "Caf\u00e9 \u00e9t\u00e9 na\u00efve", // accents
        "Plan \u4e2d\u6587 phase",            // letters the typeface lacks come from another font
        "Budget \u20ac 1.200,50",
        "\u05e9\u05dc\u05d5\u05dd shalom", // right to left beside left to right
        "\u0645\u0631\u062d\u0628\u0627",  // right to left only
        "A\u2026",
        "x",
        "###", // no letter: another script than a name's
        " 100",
        "(1,234.50)",
        "~`!@#$%^&*_+-=[]{}|;:,.<>?/",
        // Texts of printable ASCII are put together from their characters' glyphs where no two
        // neighbours shape otherwise together: kerned pairs inside and at the ends of names,
        // doubled letters, dates, percentages, quotes.
        "Milestone 8.3.4.1",
        "LT Yo. F, r. P. V.",
        "Wall-to-wall",
        "AVAVAV",
        "T.T",
        "'quoted' \"A\"",
        "11/11/2011",
        "0%",
        "Ty",
    };
    OneLineLayout layout;
    for (const double points : {8.0, 7.3, 16.0})
        for (const bool bold : {false, true})
            for (const std::string& text : texts) {
                SCOPED_TRACE(text + " at " + std::to_string(points) + (bold ? " bold" : ""));
                const OneLineLayout::Set want = layout.set(text, points, bold);
                const auto got = TextShaper::shared().shape(text, points, bold);
                EXPECT_EQ(got->width, want.width);
                EXPECT_EQ(got->height, want.height);
                EXPECT_EQ(got->left, want.left);
                EXPECT_EQ(got->baseline, want.baseline);
                EXPECT_EQ(glyphsOf(*got), want.glyphs);
            }
}

// A text pango does not take (it aborts on a NUL) is shaped as the text put right: a control
// character as a blank, a broken or forbidden character as the replacement character.
TEST(TextShaper, TextsPangoDoesNotTakeAreShapedPutRight)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"Project\0Schedule"s, "Project Schedule"},
        {"Office move\0"s, "Office move "},
        {"\0"s, " "},
        {"Esc\x1b\x07", "Esc  "},
        {"Name \xef\xbf\xbe\xef\xbf\xbf", "Name \xef\xbf\xbd\xef\xbf\xbd"},
        {"Caf\xe9", "Caf\xef\xbf\xbd"},
        {"lone \xed\xa0\x80", "lone \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    OneLineLayout layout;
    for (const auto& [text, putRight] : cases) {
        SCOPED_TRACE(putRight);
        const OneLineLayout::Set want = layout.set(putRight, 8, false);
        const auto got = TextShaper::shared().shape(text, 8, false);
        EXPECT_EQ(got->width, want.width);
        EXPECT_EQ(glyphsOf(*got), want.glyphs);
        EXPECT_GT(TextShaper::shared().width(text, 8, true), 0);
    }
}

// Every text of three characters of a set rich in kerned pairs is set as the layout sets it: a
// text put together from its glyphs and its pairs' kernings is never told apart from one shaped
// whole, a glyph kerned with both neighbours included.
TEST(TextShaper, ThreeCharactersOfKernedLettersAreSetAsTheLayoutSetsThem)
{
    const std::string letters = "TAVWYLPFKaekosvy.,:'\"-/% 17";
    OneLineLayout layout;
    for (const auto& [points, bold] : {std::pair{8.0, false}, std::pair{7.3, true}})
        for (const char a : letters)
            for (const char b : letters)
                for (const char c : letters) {
                    const std::string text{a, b, c};
                    SCOPED_TRACE("\"" + text + "\" at " + std::to_string(points));
                    const OneLineLayout::Set want = layout.set(text, points, bold);
                    const auto got = TextShaper::shared().shape(text, points, bold);
                    ASSERT_EQ(got->width, want.width);
                    ASSERT_EQ(got->height, want.height);
                    ASSERT_EQ(got->baseline, want.baseline);
                    ASSERT_EQ(glyphsOf(*got), want.glyphs);
                }
}

} // namespace
