#include "chart.h"

#include "pngpixels.h"

#include "platform/drayline/render/fastsvg.h"
#include "platform/drayline/render/itemwalk.h"
#include "platform/drayline/render/painter.h"
#include "platform/drayline/render/textshaper.h"

#include "common/errors.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace render_test {
namespace {

class FastSvgTest : public ChartTest {
  protected:
    static pugi::xml_document parsed(const std::string& svg)
    {
        pugi::xml_document xml;
        const auto result = xml.load_buffer(svg.data(), svg.size());
        EXPECT_TRUE(result) << result.description();
        return xml;
    }

    static std::vector<double> numbersOf(const std::string& data)
    {
        std::vector<double> numbers;
        std::istringstream in(data);
        std::string word;
        while (in >> word)
            if (word.find_first_not_of("-0123456789.") == std::string::npos)
                numbers.push_back(std::stod(word));
        return numbers;
    }
};

// A chart's page as a drawing: XML of the page's size whose every glyph outline and clip is defined, and
// whose paths are in points on cairo's grid of 1/256 point (fills) or in inches under the page's
// scale (strokes, so that a line's width is as cairo strokes it).
TEST_F(FastSvgTest, APageDrawsAsSvgWithEveryGlyphAndClipDefined)
{
    smallChart(4);
    engine.settitle1("Site move");
    for (int line = 1; line <= 4; ++line) {
        engine.putcell(line, 1, Variant("Task " + std::to_string(line)));
        engine.AddSymbol(line, Variant("02/2" + std::to_string(line) + "/2025"), 3, 2, 2);
        engine.AddSymbol(line, Variant("03/1" + std::to_string(line) + "/2025"), 4);
    }
    const std::string svg = fastSvg(ChartLayout(doc()).page(1));
    const auto xml = parsed(svg);
    const pugi::xml_node root = xml.child("svg");
    EXPECT_STREQ(root.attribute("width").value(), "792pt");
    EXPECT_STREQ(root.attribute("height").value(), "612pt");
    EXPECT_STREQ(root.attribute("viewBox").value(), "0 0 792 612");

    std::set<std::string> symbols, clips;
    for (const auto& found : xml.select_nodes("//symbol"))
        symbols.insert(found.node().attribute("id").value());
    for (const auto& found : xml.select_nodes("//clipPath"))
        clips.insert(found.node().attribute("id").value());
    EXPECT_GE(xml.select_nodes("//text").size(), 6u); // the title, the heading, four cells
    for (const auto& use : xml.select_nodes("//use"))
        EXPECT_EQ(symbols.count(std::string(use.node().attribute("xlink:href").value()).substr(1)), 1u);
    const auto clipped = xml.select_nodes("//g[@clip-path]");
    EXPECT_FALSE(clipped.empty());
    for (const auto& group : clipped) {
        const std::string url = group.node().attribute("clip-path").value();
        EXPECT_EQ(clips.count(url.substr(5, url.size() - 6)), 1u) << url;
    }

    int strokes = 0;
    for (const auto& found : xml.select_nodes("//g[@id]//path")) {
        const pugi::xml_node path = found.node();
        const std::string style = path.attribute("style").value();
        const bool stroked = style.find("stroke:none") == std::string::npos;
        EXPECT_EQ(std::string(path.attribute("transform").value()), stroked ? "matrix(72,0,0,72,0,0)" : "");
        for (const double v : numbersOf(path.attribute("d").value())) {
            EXPECT_LE(std::abs(v), stroked ? 11.0 : 792.0);
            if (!stroked) {
                EXPECT_NEAR(v * 256, std::round(v * 256), 1e-3) << v;
            }
        }
        strokes += stroked;
    }
    EXPECT_GT(strokes, 0);
}

// Dashes, circles, hatching inside a clip and numbers of every sign come out as cairo writes them.
TEST_F(FastSvgTest, ShapesOfEveryKindAreWritten)
{
    PageList page{2, 1, {}, 0, Box{0.25, 0.25, 1.5, 0.5}};
    page.items.push_back(
        Item{Role::Link, 0, LineShape{{{0.1, 0.1}, {1.9, 0.9}}, Colour{255, 0, 0}, 0.01, true}});
    page.items.push_back(
        Item{Role::Symbol, 0, GlyphShape{Glyph::Circle, {1, 0.5}, 0.2, Colour{0, 0, 255}, Colour{0, 0, 0}}});
    RectShape hatched{Box{-0.5, 0.25, 1, 0.2}, Colour{0, 128, 0}, std::nullopt, 0, false};
    hatched.hatched = true;
    page.items.push_back(Item{Role::Bar, 0, hatched});
    const std::string svg = fastSvg(page);
    const auto xml = parsed(svg);
    EXPECT_NE(svg.find("stroke-dasharray:0.06,0.04;"), std::string::npos);
    EXPECT_NE(svg.find(" A 0.09 0.09 0 1 1 "), std::string::npos) << svg; // the circle's halves, in inches
    EXPECT_NE(svg.find("M -36 18 "), std::string::npos) << svg;           // left of the page, in points
    EXPECT_NE(svg.find("stroke:rgb(255,0,0)"), std::string::npos);
    // The hatch's own clip inside the schedule's.
    EXPECT_FALSE(xml.select_nodes("//g[@clip-path='url(#clip1)']//g[@clip-path='url(#clip2)']").empty())
        << svg;
}

// What the drawing's walk draws, glyph by glyph: where the PNG and the PDF put each.
struct DrawnGlyph {
    cairo_scaled_font_t* font;
    unsigned long glyph;
    double x, y;
};

class GlyphRecorder : public Canvas {
  public:
    std::vector<DrawnGlyph> drawn;
    void beginPath(const PathStyle&) override {}
    void moveTo(Point) override {}
    void lineTo(Point) override {}
    void closePath() override {}
    void rectangle(const Box&) override {}
    void circle(Point, double) override {}
    void endPath(const PathStyle&) override {}
    void pushClip(const Box&) override {}
    void popClip() override {}
    void glyphs(cairo_scaled_font_t* font, const Colour&, const std::vector<PlacedGlyph>& glyphs) override
    {
        for (const PlacedGlyph& g : glyphs)
            drawn.push_back(DrawnGlyph{font, g.glyph, g.x, g.y});
    }
};

std::u32string codePoints(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string fromBase64(const std::string& text)
{
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const size_t v = digits.find(c);
        if (v == std::string::npos) continue;
        bits = bits << 6 | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// A character of the drawing's texts where the drawing puts it, in the family it names first.
struct WrittenCharacter {
    char32_t c;
    double x, y;
    std::string family, style;
};

std::vector<double> listOf(const char* text)
{
    std::vector<double> values;
    std::istringstream in(text);
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

// Every character of the drawing's texts in order. A text's own positions go to its first
// characters, a part's to its own; a part of one character beyond the basic plane has one.
std::vector<WrittenCharacter> writtenCharacters(const pugi::xml_document& xml)
{
    std::vector<WrittenCharacter> out;
    for (const auto& found : xml.select_nodes("//text")) {
        const pugi::xml_node text = found.node();
        const std::string style = text.parent().attribute("style").value();
        const std::smatch family = [&] {
            std::smatch m;
            std::regex_search(style, m, std::regex("font-family:'([^']*)'"));
            return m;
        }();
        const std::string familyName = family.size() > 1 ? family[1].str() : "";
        auto add = [&](const pugi::xml_node positioned, const std::string& characters) {
            const std::u32string points = codePoints(characters);
            const std::vector<double> xs = listOf(positioned.attribute("x").value());
            const std::vector<double> ys = listOf(positioned.attribute("y").value());
            EXPECT_EQ(xs.size(), points.size()) << characters;
            EXPECT_TRUE(ys.size() == 1 || ys.size() == points.size()) << characters;
            for (size_t i = 0; i < points.size() && i < xs.size() && !ys.empty(); ++i)
                out.push_back(
                    WrittenCharacter{points[i], xs[i], ys[std::min(i, ys.size() - 1)], familyName, style});
        };
        for (const pugi::xml_node child : text.children()) {
            if (child.type() == pugi::node_pcdata) add(text, child.value());
            if (std::string(child.name()) == "tspan") add(child, child.child_value());
        }
    }
    return out;
}

// The fonts the drawing embeds, by family: the font file and the weight it is declared with.
std::map<std::string, std::pair<std::string, std::string>> embeddedFonts(const pugi::xml_document& xml)
{
    std::map<std::string, std::pair<std::string, std::string>> fonts;
    const std::string sheet = xml.select_node("//style").node().child_value();
    const std::regex rule(
        R"(@font-face\{font-family:'([^']+)';src:url\(data:font/(ttf|otf);base64,([A-Za-z0-9+/=]+)\) format\('(truetype|opentype)'\);font-weight:(\w+);)");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), rule); it != std::sregex_iterator(); ++it)
        fonts[(*it)[1].str()] = {fromBase64((*it)[3].str()), (*it)[5].str()};
    return fonts;
}

// A glyph's outline in font units, as a text.
std::string outlineOf(FT_Face face, unsigned long glyph)
{
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return "unloadable";
    const FT_Outline& o = face->glyph->outline;
    std::string out = std::to_string(o.n_contours) + ":" + std::to_string(face->glyph->metrics.horiAdvance);
    for (int i = 0; i < o.n_points; ++i)
        out += " " + std::to_string(o.points[i].x) + "," + std::to_string(o.points[i].y);
    return out;
}

// Each text is written as text, character by character at the place its glyph is drawn, in a
// face the drawing embeds that draws the character with that very glyph: a viewer without the
// typeface shows the page as drawn, and the words can be searched and copied. Characters XML
// keeps for itself are escaped; a character beyond the basic plane, a combining mark and a letter
// of another typeface (the shaper's fallback) among them.
TEST_F(FastSvgTest, TextsAreWrittenAsTextInTheFacesTheyAreDrawnIn)
{
    // "é" as e and a combining acute, which the shaper draws as the one glyph of é; "q̃" as q and
    // a tilde placed on it; 𐌀 beyond the basic plane; 𝒜 only in the fallback typeface.
    const std::string words = "Tom & Jerry <e\xcc\x81> \xf0\x90\x8c\x80 q\xcc\x83 \xf0\x9d\x92\x9c office";
    const std::string bold = "Fish \"&\" 'Chips'";
    PageList page{6, 1, {}, 0, std::nullopt};
    page.items.push_back(
        Item{Role::Cell, 1, TextRun{words, Box{0.5, 0.1, 5, 0.3}, 10, false, Colour{0, 0, 255}}});
    page.items.push_back(Item{Role::Cell, 1, TextRun{bold, Box{0.5, 0.5, 5, 0.3}, 9, true, Colour{}}});
    // Written right to left, drawn left to right.
    page.items.push_back(Item{
        Role::Cell, 1, TextRun{"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", Box{3, 0.5, 2, 0.3}, 9, false, Colour{}}});
    const std::string svg = fastSvg(page);
    const auto xml = parsed(svg);

    // The character each glyph drawn stands for, glyph by glyph, by hand: é composed, the tilde
    // its own glyph, the Hebrew word in the order it is drawn.
    const std::u32string perGlyph = U"Tom & Jerry <\u00e9> \U00010300 q\u0303 \U0001D49C office"
                                    U"Fish \"&\" 'Chips'"
                                    U"\u05dd\u05d5\u05dc\u05e9";
    const auto isBold = [](size_t g) { return g >= 29 && g < 45; };
    GlyphRecorder recorder;
    walkItems(page, 0, page.items.size(), recorder);
    ASSERT_EQ(recorder.drawn.size(), perGlyph.size());
    const std::vector<WrittenCharacter> written = writtenCharacters(xml);
    std::u32string got;
    for (const WrittenCharacter& w : written)
        got += w.c;
    ASSERT_EQ(got, perGlyph);

    const auto fonts = embeddedFonts(xml);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    std::map<std::string, FT_Face> faces;
    for (const auto& [family, font] : fonts)
        ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.first.data()),
                                     static_cast<FT_Long>(font.first.size()), 0, &faces[family]),
                  0)
            << family;
    std::set<std::string> families;
    for (size_t g = 0; g < perGlyph.size(); ++g) {
        const DrawnGlyph& drawn = recorder.drawn[g];
        const WrittenCharacter& first = written[g];
        SCOPED_TRACE(testing::Message()
                     << "glyph " << g << " U+" << std::hex << static_cast<unsigned>(first.c));
        EXPECT_NEAR(first.x, drawn.x, 0.006);
        EXPECT_NEAR(first.y, drawn.y, 0.006);
        families.insert(first.family);
        ASSERT_EQ(faces.count(first.family), 1u) << "no font embedded for " << first.family;
        EXPECT_EQ(fonts.at(first.family).second, isBold(g) ? "bold" : "normal");
        EXPECT_EQ(first.style.find("font-weight:bold") != std::string::npos, isBold(g));
        FT_Face system = cairo_ft_scaled_font_lock_face(drawn.font);
        const std::string drawnOutline = outlineOf(system, drawn.glyph);
        cairo_ft_scaled_font_unlock_face(drawn.font);
        FT_Face embedded = faces[first.family];
        EXPECT_EQ(outlineOf(embedded, FT_Get_Char_Index(embedded, first.c)), drawnOutline);
    }
    // The typeface's regular and bold faces and the fallback's, each embedded once.
    EXPECT_EQ(families.size(), 3u);
    EXPECT_EQ(fonts.size(), 3u);
    for (const auto& [family, face] : faces)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_EQ(xml.select_nodes("//use").size(), 0u) << "a glyph of a character kept its outline";
    const auto texts = xml.select_nodes("//text");
    ASSERT_FALSE(texts.empty());
    EXPECT_STREQ(texts[texts.size() - 1].node().attribute("style").value(),
                 "unicode-bidi:bidi-override;direction:ltr;");
    EXPECT_STREQ(texts[0].node().attribute("style").value(), "");
    EXPECT_STREQ(xml.child("svg").attribute("xml:space").value(), "preserve");
}

// A viewer draws the page as the program draws its pictures: the words of the texts where they
// are drawn. The viewer here has the typeface installed and takes no embedded font; a drawing
// whose texts are left out shows how far apart two pictures of different words lie.
TEST_F(FastSvgTest, AViewerDrawsTheTextsWhereThePictureHasThem)
{
    smallChart(4);
    engine.settitle1("Site move & fit-out");
    for (int line = 1; line <= 4; ++line) {
        engine.putcell(line, 1, Variant("Task " + std::to_string(line) + " \xc3\xa9tude <office>"));
        engine.putcell(line, 2, Variant("03/1" + std::to_string(line) + "/2025"));
        engine.putcell(line, 11, Variant("Lee & Kim"));
        engine.AddSymbol(line, Variant("03/1" + std::to_string(line) + "/2025"), 4);
    }
    const PageList page = ChartLayout(doc()).page(1);
    const std::string svg = fastSvg(page);
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "fastsvg-viewer";
    std::filesystem::create_directories(folder);
    auto viewed = [&](const std::string& drawing, const std::string& name) {
        std::ofstream(folder / (name + ".svg"), std::ios::binary) << drawing;
        const std::string command = "rsvg-convert -w 1056 -h 816 -o '" + (folder / (name + ".png")).string() +
                                    "' '" + (folder / (name + ".svg")).string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return std::string();
        std::ifstream in(folder / (name + ".png"), std::ios::binary);
        return pixelsOf(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    const std::string shown = viewed(svg, "page");
    if (shown.empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const std::string withoutTexts =
        viewed(std::regex_replace(svg, std::regex("<text[^\\n]*</text>"), ""), "bare");
    const std::string drawn = pixelsOf(paintPng(page, 96));
    ASSERT_EQ(shown.size(), drawn.size());
    ASSERT_EQ(withoutTexts.size(), drawn.size());
    // Pixels that differ clearly in grey.
    auto differing = [&](const std::string& a) {
        long count = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            const auto grey = [](const std::string& p, size_t at) {
                return (static_cast<unsigned char>(p[at]) + static_cast<unsigned char>(p[at + 1]) +
                        static_cast<unsigned char>(p[at + 2])) /
                       3;
            };
            count += std::abs(grey(a, i) - grey(drawn, i)) > 100;
        }
        return count;
    };
    const long apart = differing(withoutTexts), near = differing(shown);
    EXPECT_GT(apart, 3000);
    EXPECT_LT(near * 5, apart) << near << " of " << apart;
}

TEST_F(FastSvgTest, APageTooLargeToDrawIsRefused)
{
    PageList page{1e308, 1, {}, 0, std::nullopt};
    EXPECT_THROW(fastSvg(page), common::AppError);
}

} // namespace
} // namespace render_test
