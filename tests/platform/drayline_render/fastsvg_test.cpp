#include "chart.h"

#include "platform/drayline/render/fastsvg.h"
#include "platform/drayline/render/textshaper.h"

#include "common/errors.h"

#include <pugixml.hpp>

#include <cmath>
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

// A chart's page as a drawing: XML of the page's size whose every glyph and clip is defined, and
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
    const auto uses = xml.select_nodes("//use");
    EXPECT_GT(uses.size(), 20u);
    for (const auto& use : uses)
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

TEST_F(FastSvgTest, APageTooLargeToDrawIsRefused)
{
    PageList page{1e308, 1, {}, 0, std::nullopt};
    EXPECT_THROW(fastSvg(page), common::AppError);
}

} // namespace
} // namespace render_test
