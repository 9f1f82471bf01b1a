#pragma once
// What the items of a display list mean as paths and glyphs, for both things that draw them:
// the cairo painter of pictures and the PDF writer. So a picture and a PDF page show the same
// thing. Consecutive items of one style become one path and consecutive glyphs of one font and
// colour one run, so that a page of hundreds of items is drawn in a few dozen operations; what
// belongs to the time scale's lines is drawn inside the list's clip, so nothing of it covers the
// columns.
#include "platform/drayline/render/displaylist.h"

#include <cairo.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::drayline::render {

// Lines thinner than this (inches) are drawn this thin, so that hairlines stay visible.
inline constexpr double kThinnest = 0.004;

// How a path is painted: filled, stroked, or both (fill first).
struct PathStyle {
    std::optional<Colour> fill, stroke;
    double lineWidth = 0; // inches, at least kThinnest when stroked
    bool dashed = false;  // dashes of 0.06 inch with gaps of 0.04
    bool operator==(const PathStyle&) const = default;
};

// A glyph at its place, in points from the page's top left.
struct PlacedGlyph {
    unsigned long glyph;
    double x, y;
    bool startsText = false; // the first glyph drawn of its text
    // The text of the glyph's cluster; the glyphs of one cluster share it (the same bytes), and
    // it lives until the canvas has drawn them.
    std::string_view text = {};
};

// What the items are drawn on. Points are in inches from the page's top left.
class Canvas {
  public:
    virtual ~Canvas() = default;
    // A path begins: the style it will be painted with, before its first point.
    virtual void beginPath(const PathStyle& style) = 0;
    virtual void moveTo(Point p) = 0;
    virtual void lineTo(Point p) = 0;
    virtual void closePath() = 0;
    virtual void rectangle(const Box& box) = 0;
    virtual void circle(Point centre, double radius) = 0;
    // The path is painted in the style it began with.
    virtual void endPath(const PathStyle& style) = 0;
    // Drawing stays inside `box` until the matching popClip(); no path is open.
    virtual void pushClip(const Box& box) = 0;
    virtual void popClip() = 0;
    // Glyphs of one of the shaper's fonts in one colour.
    virtual void glyphs(cairo_scaled_font_t* font, const Colour& colour,
                        const std::vector<PlacedGlyph>& glyphs) = 0;
};

// Draws items [from, to) of `list` on `canvas`.
void walkItems(const PageList& list, size_t from, size_t to, Canvas& canvas);

} // namespace platform::drayline::render
