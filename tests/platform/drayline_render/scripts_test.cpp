// Names in the scripts planners write reach the page: each character in a typeface that has it
// (the chart's own, else the one the system falls back to for it), on the display list, in the
// PDF's embedded fonts, in the PNG's pixels and in the SVG; a character no typeface has is drawn
// as the replacement mark, not dropped.
#include "../../common/testfiles.h"
#include "chart.h"
#include "pngpixels.h"

#include "platform/drayline/pictures.h"
#include "platform/drayline/render/textshaper.h"

#include <cairo-ft.h>
#include <pango/pango.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace render_test {
namespace {

namespace fs = std::filesystem;

struct Name {
    const char* script;
    const char* text;
    const char* family; // of the typeface the system has for the script
};
// The set-up's fallback typefaces: Garuda for Thai, WenQuanYi Micro Hei for Chinese, Japanese and
// Korean, Symbola for symbols and emoji.
const Name names[] = {
    {"Thai", "\u0e07\u0e32\u0e19\u0e15\u0e34\u0e14\u0e15\u0e31\u0e49\u0e07", "Garuda"},
    {"Korean", "\uc0ac\ubb34\uc2e4 \uc774\uc804", "WenQuanYi Micro Hei"},
    {"Japanese", "\u4e8b\u52d9\u6240\u306e\u79fb\u8ee2", "WenQuanYi Micro Hei"},
    {"emoji", "Launch \U0001F680", "Symbola"},
};

// The characters of a UTF-8 text, each as its own UTF-8 bytes, blanks left out.
std::vector<std::string> charactersOf(std::string_view text)
{
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        if (text[at] != ' ') out.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

std::string familyOf(cairo_scaled_font_t* font)
{
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    std::string family = face && face->family_name ? face->family_name : "";
    cairo_ft_scaled_font_unlock_face(font);
    return family;
}

std::string poppler(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

class ScriptsTest : public ChartTest {
  protected:
    // One line a name, each with a bar that carries it as its label.
    void chartOfNames(bool withNames = true)
    {
        smallChart(6);
        int line = 0;
        for (const Name& name : names) {
            ++line;
            engine.putcell(line, 1, Variant(withNames ? name.text : ""));
            engine.AddSymbol(line, Variant("03/03/2025"), 3, 2, 2, 0, 0, 8, 0, 0, withNames ? name.text : "");
            engine.AddSymbol(line, Variant("03/10/2025"), 4);
        }
    }

    // The cell's text run on page 1.
    TextRun cellRun(const PageList& page, int line)
    {
        for (const TextRun& run : shapes<TextRun>(page, Role::Cell, line))
            if (run.text == names[line - 1].text) return run;
        ADD_FAILURE() << "no text run for line " << line;
        return {};
    }
};

TEST_F(ScriptsTest, EveryNameIsShapedInATypefaceThatHasItsLetters)
{
    chartOfNames();
    const ChartLayout layout(doc());
    const PageList page = layout.page(1);
    for (int line = 1; line <= static_cast<int>(std::size(names)); ++line) {
        const Name& name = names[line - 1];
        SCOPED_TRACE(name.script);
        const TextRun run = cellRun(page, line);
        const auto shaped =
            run.shaped ? run.shaped : TextShaper::shared().shape(run.text, run.points, run.bold);
        std::set<std::string> families;
        size_t glyphs = 0;
        for (const ShapedRun& part : shaped->runs) {
            families.insert(familyOf(part.font));
            for (const ShapedGlyph& g : part.glyphs) {
                ++glyphs;
                EXPECT_EQ(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG, 0u) << "a character no typeface drew";
                EXPECT_NE(g.glyph, 0u) << "the typeface's empty glyph";
            }
        }
        EXPECT_GT(glyphs, 3u);
        EXPECT_EQ(families.count(name.family), 1u) << "the fallback typeface is not installed (setup.sh)";
        EXPECT_GT(shaped->width, 0);
    }
}

// A character that no typeface has keeps its place as the replacement mark, as wide as the mark:
// one of no assigned block (plane 5 holds none) and the last of the private use plane 16, which no
// typeface of the set-up's has (the tests see no other, tests/fonts/testfonts.cmake), and which
// typefaces that fill the private use area of the first plane leave alone.
TEST_F(ScriptsTest, ACharacterNoTypefaceHasIsDrawnAsTheReplacementMark)
{
    const auto glyphsOf = [](const ShapedText& shaped) {
        std::vector<unsigned long> glyphs;
        for (const ShapedRun& run : shaped.runs)
            for (const ShapedGlyph& g : run.glyphs)
                glyphs.push_back(g.glyph);
        return glyphs;
    };
    const auto marked = TextShaper::shared().shape("A\uFFFDB", 10, false);
    for (const char* text : {"A\U00050000B", "A\U0010FFFDB"}) {
        SCOPED_TRACE(text);
        const auto lone = TextShaper::shared().shape(text, 10, false);
        EXPECT_EQ(glyphsOf(*lone), glyphsOf(*marked));
        EXPECT_DOUBLE_EQ(lone->width, marked->width);
    }
}

TEST_F(ScriptsTest, ThePdfEmbedsTheFallbackTypefacesAndKeepsTheNamesReadable)
{
    chartOfNames();
    const fs::path folder = testfiles::testFolder("drayline-render-scripts");
    const fs::path file = folder / "names.pdf";
    writePdf(doc(), file.string());
    const std::string fonts = poppler("pdffonts '" + file.string() + "'");
    if (fonts.find("emb") == std::string::npos) GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
    for (const char* face : {"DejaVuSans", "Garuda", "WenQuanYiMicroHei", "Symbola"}) {
        const size_t at = fonts.find(face);
        ASSERT_NE(at, std::string::npos) << face << " is not in the PDF:\n" << fonts;
        const std::string row = fonts.substr(at, fonts.find('\n', at) - at);
        EXPECT_NE(row.find("yes yes yes"), std::string::npos) << "not embedded as a subset: " << row;
    }
    // Every character reads back from the page (a reader may put a Thai tone mark after the
    // consonant it stands on, so the characters are looked for one by one).
    const std::string text = poppler("pdftotext '" + file.string() + "' -");
    for (const Name& name : names)
        for (const std::string& character : charactersOf(name.text))
            EXPECT_NE(text.find(character), std::string::npos)
                << name.script << " " << character << " missing from:\n"
                << text;
}

// Names whose glyphs are not one a character: a Thai tone mark the typeface draws in a form no
// character maps to, a syllable of a script no installed typeface has (drawn as replacement marks),
// a letter and a combining accent the typeface draws as one precomposed letter, an emoji with its
// skin tone and right-to-left Hebrew. A reader that copies or searches the page finds each name
// as the plan spells it.
TEST_F(ScriptsTest, ThePdfTextOfEveryNameIsTheNameItself)
{
    const char* const spelled[] = {
        "\u0e2a\u0e31\u0e48\u0e07\u0e0b\u0e37\u0e49\u0e2d\u0e40\u0e1f\u0e2d\u0e23\u0e4c", // Thai: stacked
                                                                                          // marks,
                                                                                          // THANTHAKHAT
        "\u0e1a\u0e23\u0e23\u0e08\u0e38\u0e2a\u0e33\u0e19\u0e31\u0e01\u0e07\u0e32\u0e19", // Thai, with SARA
                                                                                          // AM
        "\u092a\u0930\u0940\u0915\u094d\u0937\u0923",                                     // Devanagari
        "Cafe\u0301 Re\u0301union",       // decomposed accents
        "Launch \U0001F44D\U0001F3FD",    // emoji and skin tone
        "\u05ea\u05db\u05e0\u05d5\u05df", // Hebrew
    };
    smallChart(8);
    engine.setcolumnwidth(1, 4);
    int line = 0;
    for (const char* name : spelled)
        engine.putcell(++line, 1, Variant(name));
    const fs::path file = testfiles::testFolder("drayline-render-scripts") / "spelled.pdf";
    writePdf(doc(), file.string());
    // Read in the order of the drawing, in reading order and as laid out: a reader orders glyphs by
    // their places, and a Thai tone mark stands above the vowel before it.
    for (const char* order : {"-raw", "", "-layout"}) {
        SCOPED_TRACE(order);
        const std::string text = poppler(std::string("pdftotext ") + order + " '" + file.string() + "' -");
        if (text.find("Task") == std::string::npos)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        for (const char* name : spelled)
            EXPECT_NE(text.find(name), std::string::npos) << name << " is not in the PDF's text:\n" << text;
    }
}

// Each name alone on a page: its PNG differs from the page without it, and its SVG writes the name
// in the typeface that has it.
TEST_F(ScriptsTest, ThePngAndTheSvgDrawEachName)
{
    smallChart(6);
    engine.putcell(1, 1, Variant("x"));
    const std::string blank = pixelsOf(renderPagePicture(doc(), 1, "png"));
    ASSERT_FALSE(blank.empty());
    for (const Name& name : names) {
        SCOPED_TRACE(name.script);
        engine.putcell(1, 1, Variant(std::string("x") + name.text));
        EXPECT_NE(pixelsOf(renderPagePicture(doc(), 1, "png")), blank) << "the name left no pixel";
        const std::string svg = renderPagePicture(doc(), 1, "svg");
        EXPECT_NE(svg.find(std::string("','") + name.family + "'"), std::string::npos);
        for (const std::string& character : charactersOf(name.text))
            EXPECT_NE(svg.find(character), std::string::npos) << character;
    }
}

} // namespace
} // namespace render_test
