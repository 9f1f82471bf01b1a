/*
 * Turns the items of a display list, in order, into path and glyph calls on a Canvas. Work is
 * gathered ahead of the canvas: a path stays open while the next shape has the same style, and
 * glyphs pile up while font and colour stay the same. Starting either kind flushes the other, so
 * at most one is pending and items keep their painting order. A clip change flushes both first,
 * and the end of the walk closes the clip and draws what is left.
 */
#include "platform/drayline/render/itemwalk.h"

#include "platform/drayline/render/shapes.h"
#include "platform/drayline/render/textshaper.h"

#include <pango/pango.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace platform::drayline::render {

namespace {

bool inSchedule(Role role)
{
    return role == Role::Bar || role == Role::Symbol || role == Role::SymbolText || role == Role::Link;
}

class Walker {
  public:
    explicit Walker(Canvas& canvas) : canvas_(canvas) {}
    // Gives back the font but draws nothing: items() has flushed by then. A copy would give the
    // same reference back twice, hence none is allowed.
    ~Walker() { holdFont(nullptr); }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    void items(const PageList& list, size_t from, size_t to)
    {
        for (size_t i = from; i < std::min(to, list.items.size()); ++i) {
            const Item& item = list.items[i];
            clip(list.clip && inSchedule(item.role) ? &*list.clip : nullptr);
            std::visit([this](const auto& shape) { draw(shape); }, item.shape);
        }
        clip(nullptr);
        // clip(nullptr) returns early when no clip was open, so the last path or glyphs still need
        // this.
        flush();
    }

  private:
    void flush()
    {
        flushPath();
        flushText();
    }

    void clip(const Box* box)
    {
        // Compares only whether a clip is open, not which box: the walk passes the same one
        // throughout. The flush then paints gathered work under the clip it was gathered in.
        if ((box != nullptr) == clipped_) return;
        flush();
        if (clipped_) canvas_.popClip();
        clipped_ = box != nullptr;
        if (box) canvas_.pushClip(*box);
    }

    // Starts or continues the path of this style.
    void pathOf(const PathStyle& style)
    {
        flushText();
        if (pathOpen_ && style == style_) return;
        flushPath();
        style_ = style;
        if (style_.stroke) style_.lineWidth = std::max(kThinnest, style_.lineWidth);
        pathOpen_ = true;
        canvas_.beginPath(style_);
    }

    void flushPath()
    {
        if (!pathOpen_) return;
        pathOpen_ = false;
        canvas_.endPath(style_);
    }

    void flushText()
    {
        if (glyphs_.empty()) return;
        canvas_.glyphs(textFont_, textColour_, glyphs_);
        glyphs_.clear();
        // The glyphs' texts may point into these, so they go only after the canvas has drawn.
        shapes_.clear();
    }

    // The font of the glyphs gathered is held: the text it came from may be gone before they are drawn.
    void holdFont(cairo_scaled_font_t* font)
    {
        // Call after flushText(), or glyphs still gathered would be drawn in the new font.
        if (textFont_) cairo_scaled_font_destroy(textFont_);
        textFont_ = font ? cairo_scaled_font_reference(font) : nullptr;
    }

    void addPoints(const std::vector<Point>& points, bool close)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
                canvas_.moveTo(points[i]);
            else
                canvas_.lineTo(points[i]);
        }
        if (close) canvas_.closePath();
    }

    void draw(const RectShape& r)
    {
        if (!r.fill && !r.stroke) return;
        if (r.hatched && r.fill) {
            hatch(r);
            return;
        }
        // Without a stroke the width becomes 0, so fills that differ only in an unused width share
        // a path.
        pathOf({r.fill, r.stroke, r.stroke ? r.lineWidth : 0, r.dashed});
        canvas_.rectangle(r.box);
    }

    // A hatched fill: white, crossed by diagonal lines of the fill colour, then the outline.
    void hatch(const RectShape& r)
    {
        pathOf({Colour{255, 255, 255}, std::nullopt, 0, false});
        canvas_.rectangle(r.box);
        // The white ground is painted before the clip opens, as pushClip() wants no open path.
        flush();
        canvas_.pushClip(r.box);
        pathOf({std::nullopt, r.fill, 0.008, false});
        constexpr double step = 0.04;
        // Each line rises at 45 degrees, so the first starts the box's height left of it and ends
        // at its top left corner. A box at x 1, 0.2 wide and 0.1 high, gets starts from 0.9 to
        // 1.18; the clip cuts what sticks out.
        for (double x = r.box.x - r.box.h; x < r.box.right(); x += step) {
            canvas_.moveTo({x, r.box.bottom()});
            canvas_.lineTo({x + r.box.h, r.box.y});
        }
        flushPath();
        canvas_.popClip();
        if (r.stroke) {
            RectShape outline = r;
            // With no fill, draw() takes its plain branch instead of coming back here.
            outline.fill.reset();
            draw(outline);
        }
    }

    void draw(const LineShape& l)
    {
        if (l.points.size() < 2) return;
        pathOf({std::nullopt, l.colour, l.lineWidth, l.dashed});
        addPoints(l.points, false);
    }

    void draw(const PolygonShape& p)
    {
        if (p.points.size() < 3 || (!p.fill && !p.stroke)) return;
        pathOf({p.fill, p.stroke, p.stroke ? p.lineWidth : 0, false});
        addPoints(p.points, true);
    }

    void draw(const GlyphShape& g)
    {
        const double outlineWidth = std::max(kThinnest, g.size * 0.06);
        if (g.glyph == Glyph::Flag) {
            const double staffX = g.centre.x - g.size * 0.35;
            // The staff is stroked only, half as thick again as the outline, so it is a path of
            // its own, painted before the flag.
            pathOf({std::nullopt, g.outline, outlineWidth * 1.5, false});
            addPoints({{staffX, g.centre.y - g.size * 0.5}, {staffX, g.centre.y + g.size * 0.5}}, false);
        }
        pathOf({g.fill, g.outline, outlineWidth, false});
        if (g.glyph == Glyph::Circle) {
            canvas_.circle(g.centre, g.size * 0.45);
            return;
        }
        addPoints(glyphOutline(g.glyph, g.centre, g.size), true);
    }

    // Gathers the text's glyphs at their places. The layout has fitted the text to its box;
    // should a glyph still stand outside the box, it and the rest are left out, so a text never
    // runs into the next column.
    void draw(const TextRun& t)
    {
        if (t.text.empty() || t.box.w <= 0 || t.box.h <= 0 || t.points <= 0) return;
        flushPath();
        // Its glyphs point into its text: one the list holds lives while the list is walked, one
        // shaped here is held until they are drawn.
        std::shared_ptr<const ShapedText> held;
        if (!t.shaped) held = TextShaper::shared().shape(t.text, t.points, t.bold);
        const ShapedText& shape = t.shaped ? *t.shaped : *held;
        if (held) shapes_.push_back(held);
        const double bx = t.box.x * kPointsPerInch, by = t.box.y * kPointsPerInch;
        const double bw = t.box.w * kPointsPerInch, bh = t.box.h * kPointsPerInch;
        double x = bx;
        // A text wider than its box starts at the left edge whatever its alignment. In a box from
        // 72, 144 points wide, a text of 100 starts at 94 centred and at 116 on the right.
        if (shape.width <= bw && t.align == Align::Centre)
            x = bx + (bw - shape.width) / 2;
        else if (shape.width <= bw && t.align == Align::Right)
            x = bx + bw - shape.width;
        const double baseline = by + (bh - shape.height) / 2 + shape.baseline;
        // The slack of 0.05 point keeps rounding from dropping the last glyph of a text that just
        // fits.
        const double limit = bx + bw + 0.05;
        double penX = x - shape.left;
        bool first = true;
        for (const ShapedRun& run : shape.runs) {
            if (run.font != textFont_ || !(t.colour == textColour_)) {
                flushText();
                holdFont(run.font);
                textColour_ = t.colour;
                // The flush lets go of this text's shape too once earlier runs are drawn, but the
                // coming glyphs still point into it.
                if (held && shapes_.empty()) shapes_.push_back(held);
            }
            for (const ShapedGlyph& g : run.glyphs) {
                if (penX + g.advance > limit) return; // the rest of the text lies beyond the box
                // Empty and unknown glyphs are not drawn, yet the pen moves on, so later ones keep
                // their places.
                if (g.glyph != PANGO_GLYPH_EMPTY && !(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                    glyphs_.push_back(PlacedGlyph{g.glyph, penX + g.dx, baseline + g.dy,
                                                  std::exchange(first, false), clusterOf(shape, g)});
                penX += g.advance;
            }
        }
    }

    static std::string_view clusterOf(const ShapedText& shape, const ShapedGlyph& g)
    {
        // An empty range, or one past the text's end, gives an empty view.
        if (g.from >= g.to || g.to > shape.text.size()) return {};
        return std::string_view(shape.text).substr(g.from, g.to - g.from);
    }

    Canvas& canvas_;
    bool clipped_ = false;
    bool pathOpen_ = false;
    PathStyle style_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<std::shared_ptr<const ShapedText>> shapes_; // of the glyphs gathered
    cairo_scaled_font_t* textFont_ = nullptr;
    Colour textColour_;
};

} // namespace

// Each call has its own walker, so nothing is joined across two calls.
void walkItems(const PageList& list, size_t from, size_t to, Canvas& canvas)
{
    Walker walker(canvas);
    walker.items(list, from, to);
}

} // namespace platform::drayline::render
