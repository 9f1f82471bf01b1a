#pragma once
// Texts shaped by pango once and kept: the layout measures them to fit them in their boxes,
// the painter draws the same glyphs, so what was measured is what is drawn. One shaper serves
// the whole program; it may be used from several threads at once, each shaping with pango
// objects of its own.
#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::drayline::render {

// The typeface of every text of a chart.
inline constexpr const char* kFontFamily = "DejaVu Sans";

// No glyph of the typeface that shows is narrower than this part of its size (a hair space).
inline constexpr double kNarrowestGlyph = 0.1;
// More of one text than any page could show: a longer text (a document pasted into a cell) is
// shaped only this far, so that time and memory stay bounded by the page, not by the text.
inline constexpr size_t kLongestShapedText = 4096;

// The first `characters` characters of a UTF-8 text (all of it when it has fewer).
std::string_view headOf(std::string_view text, size_t characters);
// The head of `text` that can show in `inches` at `points`, and one character more: a text cut
// here does not fit whole.
std::string_view showableHead(std::string_view text, double inches, double points);

// A glyph of a shaped text, in points from the pen position. The shaper may draw several
// characters as one glyph, one as several, or a mark in a form no character maps to: each glyph
// knows the bytes [from, to) of the text its cluster stands for, so a PDF reads back the text
// itself whatever glyphs were chosen.
struct ShapedGlyph {
    unsigned long glyph;
    double advance, dx, dy;
    std::uint32_t from = 0, to = 0;
};

// Glyphs in one font.
struct ShapedRun {
    cairo_scaled_font_t* font; // one reference held by the run
    std::vector<ShapedGlyph> glyphs;
};

// A text as pango shaped it, in points from its left end and its top.
struct ShapedText {
    double width = 0, height = 0, left = 0, baseline = 0;
    std::vector<ShapedRun> runs;
    std::string text; // as shaped: what the glyphs' clusters index

    ShapedText() = default;
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;
    ~ShapedText();
};

class TextShaper {
  public:
    static TextShaper& shared();

    // The text shaped at `points` (typographic points, 72 to the inch), as far as kLongestShapedText.
    std::shared_ptr<const ShapedText> shape(std::string_view text, double points, bool bold);
    // Its width in inches.
    double width(std::string_view text, double points, bool bold);

  private:
    TextShaper() = default;
    std::shared_ptr<const ShapedText> shapeNew(std::string_view text, double points, bool bold);

    // Two generations: when the newer is full the older is dropped, so texts in use stay
    // while a long chart's one-off names come and go, and memory stays bounded. The texts are
    // spread over shards by their hash, each with its own lock, so that threads shaping at once
    // seldom wait for each other; a copy per thread would look up and hold every one-off name
    // twice.
    static constexpr size_t kShards = 64;
    static constexpr size_t kGeneration = 16384 / kShards;
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, std::shared_ptr<const ShapedText>> newer, older;
    };
    std::array<Shard, kShards> shards_;
};

} // namespace platform::drayline::render
