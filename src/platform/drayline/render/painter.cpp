#include "platform/drayline/render/painter.h"

#include "platform/drayline/render/shapes.h"
#include "platform/drayline/render/textshaper.h"

#include "common/errors.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace platform::drayline::render {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kThinnest = 0.004; // inches: hairlines stay visible

[[noreturn]] void fail(const std::string& what)
{
    throw common::AppError(common::err::badFile, what, "drayline");
}

void check(cairo_status_t status, const std::string& what)
{
    if (status != CAIRO_STATUS_SUCCESS) fail(what + ": " + cairo_status_to_string(status));
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws the items of pages onto one cairo context whose user unit is the inch.
// Consecutive items of one style are drawn as one path, and consecutive texts of one font
// and colour as one run of glyphs.
class Painter {
  public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}
    ~Painter()
    {
        releaseFont();
        for (const auto& [shaped, own] : ownFonts_) {
            cairo_scaled_font_destroy(own);
            cairo_scaled_font_destroy(shaped);
        }
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void page(const PageList& list)
    {
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        items(list, 0, list.items.size());
    }

    // Items [from, to) of the list, without the page's white ground. What belongs to the
    // time scale's lines is drawn inside the list's clip, so nothing of it covers the columns.
    void items(const PageList& list, size_t from, size_t to)
    {
        for (size_t i = from; i < std::min(to, list.items.size()); ++i) {
            const Item& item = list.items[i];
            clip(list.clip && inSchedule(item.role) ? &*list.clip : nullptr);
            std::visit([this](const auto& shape) { draw(shape); }, item.shape);
        }
        clip(nullptr);
        flush();
    }

  private:
    static bool inSchedule(Role role)
    {
        return role == Role::Bar || role == Role::Symbol || role == Role::SymbolText || role == Role::Link;
    }

    void clip(const Box* box)
    {
        if ((box != nullptr) == clipped_) return;
        flush();
        if (clipped_) {
            cairo_restore(cr_);
            contextFont_ = fontBeforeClip_;
        }
        clipped_ = box != nullptr;
        if (!box) return;
        fontBeforeClip_ = contextFont_;
        cairo_save(cr_);
        cairo_rectangle(cr_, box->x, box->y, box->w, box->h);
        cairo_clip(cr_);
    }

    // The style of the path being gathered.
    struct PathStyle {
        std::optional<Colour> fill, stroke;
        double lineWidth = 0;
        bool dashed = false;
        bool operator==(const PathStyle&) const = default;
    };

    void colour(const Colour& c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

    void flush()
    {
        flushPath();
        flushText();
    }

    // Starts or continues the path of this style.
    void pathOf(const PathStyle& style)
    {
        flushText();
        if (pathOpen_ && style == style_) return;
        flushPath();
        style_ = style;
        pathOpen_ = true;
        cairo_new_path(cr_);
    }

    void flushPath()
    {
        if (!pathOpen_) return;
        pathOpen_ = false;
        if (style_.fill) {
            colour(*style_.fill);
            if (style_.stroke)
                cairo_fill_preserve(cr_);
            else
                cairo_fill(cr_);
        }
        if (style_.stroke) {
            colour(*style_.stroke);
            cairo_set_line_width(cr_, std::max(kThinnest, style_.lineWidth));
            if (style_.dashed) {
                const double dash[] = {0.06, 0.04};
                cairo_set_dash(cr_, dash, 2, 0);
            }
            cairo_stroke(cr_);
            cairo_set_dash(cr_, nullptr, 0, 0);
        }
        cairo_new_path(cr_);
    }

    void addPoints(const std::vector<Point>& points, bool close)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
                cairo_move_to(cr_, points[i].x, points[i].y);
            else
                cairo_line_to(cr_, points[i].x, points[i].y);
        }
        if (close) cairo_close_path(cr_);
    }

    void draw(const RectShape& r)
    {
        if (!r.fill && !r.stroke) return;
        if (r.hatched && r.fill) {
            hatch(r);
            return;
        }
        pathOf({r.fill, r.stroke, r.stroke ? r.lineWidth : 0, r.dashed});
        cairo_rectangle(cr_, r.box.x, r.box.y, r.box.w, r.box.h);
    }

    // A hatched fill: white, crossed by diagonal lines of the fill colour, then the outline.
    void hatch(const RectShape& r)
    {
        flush();
        cairo_save(cr_);
        cairo_rectangle(cr_, r.box.x, r.box.y, r.box.w, r.box.h);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_fill_preserve(cr_);
        cairo_clip(cr_);
        constexpr double step = 0.04;
        for (double x = r.box.x - r.box.h; x < r.box.right(); x += step) {
            cairo_move_to(cr_, x, r.box.bottom());
            cairo_line_to(cr_, x + r.box.h, r.box.y);
        }
        colour(*r.fill);
        cairo_set_line_width(cr_, 0.008);
        cairo_stroke(cr_);
        cairo_restore(cr_);
        if (r.stroke) {
            RectShape outline = r;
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
            pathOf({std::nullopt, g.outline, outlineWidth * 1.5, false});
            addPoints({{staffX, g.centre.y - g.size * 0.5}, {staffX, g.centre.y + g.size * 0.5}}, false);
        }
        pathOf({g.fill, g.outline, outlineWidth, false});
        if (g.glyph == Glyph::Circle) {
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, g.centre.x, g.centre.y, g.size * 0.45, 0, 2 * M_PI);
            cairo_close_path(cr_);
            return;
        }
        addPoints(glyphOutline(g.glyph, g.centre, g.size), true);
    }

    void releaseFont()
    {
        if (textFont_) cairo_scaled_font_destroy(textFont_);
        textFont_ = nullptr;
    }

    // The font to draw a shaped font's glyphs with on this context, whose unit is the inch: the
    // same face, size and options. Set once, it stays the context's font until another is set,
    // so cairo looks fonts up (under a lock all threads share) only when the font changes.
    // (Telling each writer's fonts apart by a font variation, so that writers never share a
    // font's glyph cache lock, gained nothing measurable, and this cairo leaks every copy of
    // font options that carry a variation.)
    cairo_scaled_font_t* fontOf(cairo_scaled_font_t* shaped)
    {
        for (const auto& [known, own] : ownFonts_)
            if (known == shaped) return own;
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_scaled_font_get_font_options(shaped, options);
        cairo_matrix_t fontMatrix, ctm;
        cairo_scaled_font_get_font_matrix(shaped, &fontMatrix);
        cairo_matrix_scale(&fontMatrix, 1 / kPointsPerInch, 1 / kPointsPerInch);
        cairo_get_matrix(cr_, &ctm);
        cairo_scaled_font_t* own =
            cairo_scaled_font_create(cairo_scaled_font_get_font_face(shaped), &fontMatrix, &ctm, options);
        cairo_font_options_destroy(options);
        // The shaped font is held so that no other font takes its address while it is a key.
        ownFonts_.emplace_back(cairo_scaled_font_reference(shaped), own);
        return own;
    }

    void flushText()
    {
        if (glyphs_.empty()) {
            releaseFont();
            return;
        }
        if (textFont_ != contextFont_) {
            cairo_set_scaled_font(cr_, fontOf(textFont_));
            contextFont_ = textFont_;
        }
        colour(textColour_);
        cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
        glyphs_.clear();
        releaseFont();
    }

    // Gathers the text's glyphs, at their places in points on the page, kept in inches. The layout has fitted
    // the text to its box; should a glyph still stand outside the box, it and the rest are left out, so a
    // text never runs into the next column.
    void draw(const TextRun& t)
    {
        if (t.text.empty() || t.box.w <= 0 || t.box.h <= 0 || t.points <= 0) return;
        flushPath();
        std::shared_ptr<const ShapedText> own;
        const ShapedText& shape =
            t.shaped ? *t.shaped : *(own = TextShaper::shared().shape(t.text, t.points, t.bold));
        const double bx = t.box.x * kPointsPerInch, by = t.box.y * kPointsPerInch;
        const double bw = t.box.w * kPointsPerInch, bh = t.box.h * kPointsPerInch;
        double x = bx;
        if (shape.width <= bw && t.align == Align::Centre)
            x = bx + (bw - shape.width) / 2;
        else if (shape.width <= bw && t.align == Align::Right)
            x = bx + bw - shape.width;
        const double baseline = by + (bh - shape.height) / 2 + shape.baseline;
        const double limit = bx + bw + 0.05;
        double penX = x - shape.left;
        for (const ShapedRun& run : shape.runs) {
            if (run.font != textFont_ || !(t.colour == textColour_)) {
                flushText();
                textFont_ = cairo_scaled_font_reference(run.font);
                textColour_ = t.colour;
            }
            for (const ShapedGlyph& g : run.glyphs) {
                if (penX + g.advance > limit) return; // the rest of the text lies beyond the box
                if (g.glyph != PANGO_GLYPH_EMPTY && !(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                    glyphs_.push_back(cairo_glyph_t{g.glyph, (penX + g.dx) / kPointsPerInch,
                                                    (baseline + g.dy) / kPointsPerInch});
                penX += g.advance;
            }
        }
    }

    cairo_t* cr_;
    std::vector<std::pair<cairo_scaled_font_t*, cairo_scaled_font_t*>> ownFonts_; // shaped, own
    cairo_scaled_font_t* contextFont_ = nullptr;    // the shaped font whose own font is set
    cairo_scaled_font_t* fontBeforeClip_ = nullptr; // the same before the clip's cairo_save
    bool clipped_ = false;
    bool pathOpen_ = false;
    PathStyle style_;
    std::vector<cairo_glyph_t> glyphs_;
    cairo_scaled_font_t* textFont_ = nullptr;
    Colour textColour_;
};

double positive(double inches)
{
    return std::isfinite(inches) && inches > 0.01 ? inches : 0.01;
}

} // namespace

std::string paintSvg(const PageList& page)
{
    std::string bytes;
    const double w = positive(page.width) * kPointsPerInch, h = positive(page.height) * kPointsPerInch;
    {
        SurfacePtr surface(cairo_svg_surface_create_for_stream(appendBytes, &bytes, w, h));
        check(cairo_surface_status(surface.get()), "The picture cannot be made");
        ContextPtr cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), kPointsPerInch, kPointsPerInch);
        {
            Painter painter(cr.get());
            painter.page(page);
        }
        check(cairo_status(cr.get()), "The picture cannot be drawn");
        cairo_surface_finish(surface.get());
        check(cairo_surface_status(surface.get()), "The picture cannot be written");
    }
    return bytes;
}

std::string paintPng(const PageList& page, double dpi, int maxPixels)
{
    const double w = positive(page.width), h = positive(page.height);
    dpi = std::min(dpi, maxPixels / std::max(w, h));
    const int pw = std::max(1, static_cast<int>(std::lround(w * dpi)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * dpi)));
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph));
    check(cairo_surface_status(surface.get()), "The picture cannot be made");
    {
        ContextPtr cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), pw / w, ph / h);
        {
            Painter painter(cr.get());
            painter.page(page);
        }
        check(cairo_status(cr.get()), "The picture cannot be drawn");
    }
    cairo_surface_flush(surface.get());
    std::string bytes;
    check(cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes),
          "The picture cannot be written");
    return bytes;
}

} // namespace platform::drayline::render
