#include "platform/drayline/render/painter.h"

#include "platform/drayline/render/fastpng.h"
#include "platform/drayline/render/itemwalk.h"
#include "platform/drayline/render/keptfonts.h"
#include "platform/drayline/render/smallpng.h"

#include "common/errors.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace platform::drayline::render {

namespace {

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

// Draws display lists on one cairo context whose user unit is the inch.
//
// Given the size of a pixel, a picture's painter clips only what needs it: the walker joins the
// schedule's items of one style into one path and one run of glyphs, which reach across the
// schedule and so would be drawn through a mask of the clip's fractional edges. Such a path is
// parted into what lies well inside the clip, drawn without it (as cairo draws what its clip holds
// whole), and what reaches the clip's edges, drawn clipped.
class Painter : public Canvas {
  public:
    // `band`: the part of the page the surface holds, for a painter that draws a page a band at a
    // time and so can leave out what lies beyond the band.
    explicit Painter(cairo_t* cr, double pixelInches = 0, std::optional<Box> band = std::nullopt)
        : cr_(cr), pixel_(pixelInches), band_(band)
    {
    }
    ~Painter() override
    {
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
        walkItems(list, 0, list.items.size(), *this);
    }

    void beginPath(const PathStyle&) override
    {
        cairo_new_path(cr_);
        steps_.clear();
    }
    void moveTo(Point p) override
    {
        if (recording()) return record({Step::move, {p.x, p.y, 0, 0}});
        cairo_move_to(cr_, p.x, p.y);
    }
    void lineTo(Point p) override
    {
        if (recording()) return record({Step::line, {p.x, p.y, 0, 0}});
        cairo_line_to(cr_, p.x, p.y);
    }
    void closePath() override
    {
        if (recording()) return record({Step::close, {}});
        cairo_close_path(cr_);
    }
    void rectangle(const Box& box) override
    {
        if (recording()) return record({Step::rectangle, box});
        cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
    }
    void circle(Point centre, double radius) override
    {
        if (recording()) return record({Step::circle, {centre.x, centre.y, radius, 0}});
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * M_PI);
        cairo_close_path(cr_);
    }

    void endPath(const PathStyle& style) override
    {
        if (!recording()) return paint(style);
        // Each part of the path (from one move to the next) is drawn or left out, inside the clip
        // or at its edge, whole. A part's dashes start again at its move: leaving one out changes
        // no other.
        const double margin = 2 * pixel_ + (style.stroke ? 6 * style.lineWidth : 0);
        std::vector<std::pair<size_t, size_t>> parts; // [first, end) of steps_
        std::vector<Box> bounds;
        for (size_t first = 0; first < steps_.size();) {
            size_t end = first + 1;
            while (end < steps_.size() && steps_[end].kind != Step::move &&
                   steps_[end].kind != Step::rectangle && steps_[end].kind != Step::circle &&
                   steps_[first].kind != Step::rectangle && steps_[first].kind != Step::circle)
                ++end;
            Box box = steps_[first].bounds();
            for (size_t i = first + 1; i < end; ++i)
                if (steps_[i].kind != Step::close) box = united(box, steps_[i].bounds());
            if (!band_ || meet(*band_, box, margin)) {
                parts.emplace_back(first, end);
                bounds.push_back(box);
            }
            first = end;
        }
        const std::vector<bool> atEdge =
            parting() ? edgeParts(bounds, margin) : std::vector<bool>(bounds.size());
        std::vector<Step> inside, edge;
        for (size_t i = 0; i < parts.size(); ++i) {
            auto& to = atEdge[i] ? edge : inside;
            to.insert(to.end(), steps_.begin() + static_cast<std::ptrdiff_t>(parts[i].first),
                      steps_.begin() + static_cast<std::ptrdiff_t>(parts[i].second));
        }
        steps_.clear();
        // The whole path is filled before any of it is stroked, as when it is painted at once.
        auto paintParts = [&](const PathStyle& part) {
            if (!inside.empty()) {
                replay(inside);
                paint(part);
            }
            if (!edge.empty()) {
                cairo_save(cr_);
                clipTo(*deferred_);
                replay(edge);
                paint(part);
                cairo_restore(cr_);
            }
        };
        if (style.fill) paintParts(PathStyle{style.fill, std::nullopt, 0, false});
        if (style.stroke) paintParts(PathStyle{std::nullopt, style.stroke, style.lineWidth, style.dashed});
    }

  private:
    void paint(const PathStyle& style)
    {
        if (style.fill) {
            colour(*style.fill);
            if (style.stroke)
                cairo_fill_preserve(cr_);
            else
                cairo_fill(cr_);
        }
        if (style.stroke) {
            colour(*style.stroke);
            cairo_set_line_width(cr_, style.lineWidth);
            if (style.dashed) {
                const double dash[] = {0.06, 0.04};
                cairo_set_dash(cr_, dash, 2, 0);
            }
            cairo_stroke(cr_);
            cairo_set_dash(cr_, nullptr, 0, 0);
        }
        cairo_new_path(cr_);
    }

  public:
    void pushClip(const Box& box) override
    {
        // The first clip of a picture's painter waits for what is drawn in it.
        if (pixel_ > 0 && clips_.empty()) {
            deferred_ = box;
            clips_.push_back(false);
            return;
        }
        fontsBeforeClip_.push_back(contextFont_);
        cairo_save(cr_);
        if (deferred_ && clips_.size() == 1) clipTo(*deferred_);
        clipTo(box);
        clips_.push_back(true);
    }

    void popClip() override
    {
        const bool saved = clips_.back();
        clips_.pop_back();
        if (!saved) {
            deferred_.reset();
            return;
        }
        cairo_restore(cr_);
        contextFont_ = fontsBeforeClip_.back();
        fontsBeforeClip_.pop_back();
    }

    void glyphs(cairo_scaled_font_t* font, const Colour& c, const std::vector<PlacedGlyph>& placed) override
    {
        if (font != contextFont_) {
            cairo_set_scaled_font(cr_, fontOf(font));
            contextFont_ = font;
        }
        colour(c);
        glyphs_.clear();
        edgeGlyphs_.clear();
        const Box reach = glyphReach(font);
        for (const PlacedGlyph& g : placed) {
            const double x = g.x / kPointsPerInch, y = g.y / kPointsPerInch;
            // A glyph beyond the band draws nothing on it.
            if (band_ && !meet(*band_, Box{x + reach.x, y + reach.y, reach.w, reach.h}, 2 * pixel_)) continue;
            glyphs_.push_back(cairo_glyph_t{g.glyph, x, y});
        }
        // Glyphs drawn together are composited as one mask: a run is drawn clipped, or not, whole.
        if (parting() && !glyphsInside(reach)) std::swap(glyphs_, edgeGlyphs_);
        if (!glyphs_.empty()) cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
        if (!edgeGlyphs_.empty()) {
            cairo_save(cr_);
            clipTo(*deferred_);
            cairo_show_glyphs(cr_, edgeGlyphs_.data(), static_cast<int>(edgeGlyphs_.size()));
            cairo_restore(cr_);
        }
    }

  private:
    // A step of a path drawn inside the clip that waits: kept until the path is painted.
    struct Step {
        enum Kind { move, line, close, rectangle, circle } kind;
        Box at; // a point (x, y); a rectangle; a circle's centre (x, y) and radius (w)
        Box bounds() const
        {
            if (kind == rectangle) return at;
            if (kind == circle) return Box{at.x - at.w, at.y - at.w, 2 * at.w, 2 * at.w};
            return Box{at.x, at.y, 0, 0};
        }
    };

    // Where a glyph of the font may draw, from its origin: within its advance, its ascent and its
    // descent, each taken whole again to its sides. Nothing when the painter leaves nothing out.
    Box glyphReach(cairo_scaled_font_t* font) const
    {
        if (pixel_ <= 0) return {};
        cairo_font_extents_t extents{};
        cairo_scaled_font_extents(font, &extents);
        const double advance = extents.max_x_advance / kPointsPerInch,
                     ascent = extents.ascent / kPointsPerInch, descent = extents.descent / kPointsPerInch;
        return Box{-advance, -2 * ascent, 3 * advance, 2 * (ascent + descent)};
    }

    // Whether the glyphs about to be drawn lie well inside the clip that waits.
    bool glyphsInside(const Box& reach) const
    {
        for (const cairo_glyph_t& g : glyphs_)
            if (!holds(*deferred_, Box{g.x + reach.x, g.y + reach.y, reach.w, reach.h}, 2 * pixel_))
                return false;
        return true;
    }

    // A clip waits while it is the only one, for the painter that knows a pixel's size.
    bool parting() const { return deferred_ && clips_.size() == 1; }
    // Paths are kept until they are painted, to be parted, except inside a clip of cairo's.
    bool recording() const { return pixel_ > 0 && clips_.size() <= 1; }
    void record(const Step& step) { steps_.push_back(step); }

    static Box united(const Box& a, const Box& b)
    {
        const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return Box{x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
    }
    // Whether `box` with `margin` on every side lies within `clip`.
    static bool holds(const Box& clip, const Box& box, double margin)
    {
        return box.x - margin >= clip.x && box.y - margin >= clip.y && box.right() + margin <= clip.right() &&
               box.bottom() + margin <= clip.bottom();
    }

    static bool meet(const Box& a, const Box& b, double margin)
    {
        return a.x - margin <= b.right() && b.x - margin <= a.right() && a.y - margin <= b.bottom() &&
               b.y - margin <= a.bottom();
    }
    // Which parts of a path are drawn clipped: those not held well inside the clip, and with them
    // every part that comes near one of those, so that no two parts whose edges share a pixel are
    // drawn apart.
    std::vector<bool> edgeParts(const std::vector<Box>& bounds, double margin) const
    {
        std::vector<bool> atEdge(bounds.size());
        std::vector<size_t> edges;
        for (size_t i = 0; i < bounds.size(); ++i)
            if (!holds(*deferred_, bounds[i], margin)) {
                atEdge[i] = true;
                edges.push_back(i);
            }
        for (size_t next = 0; next < edges.size(); ++next)
            for (size_t i = 0; i < bounds.size(); ++i)
                if (!atEdge[i] && meet(bounds[i], bounds[edges[next]], margin)) {
                    atEdge[i] = true;
                    edges.push_back(i);
                }
        return atEdge;
    }

    void clipTo(const Box& box)
    {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
        cairo_clip(cr_);
    }

    void replay(const std::vector<Step>& steps)
    {
        cairo_new_path(cr_);
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::move:
                cairo_move_to(cr_, step.at.x, step.at.y);
                break;
            case Step::line:
                cairo_line_to(cr_, step.at.x, step.at.y);
                break;
            case Step::close:
                cairo_close_path(cr_);
                break;
            case Step::rectangle:
                cairo_rectangle(cr_, step.at.x, step.at.y, step.at.w, step.at.h);
                break;
            case Step::circle:
                cairo_new_sub_path(cr_);
                cairo_arc(cr_, step.at.x, step.at.y, step.at.w, 0, 2 * M_PI);
                cairo_close_path(cr_);
                break;
            }
        }
    }

    void colour(const Colour& c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

    // The font to draw a shaped font's glyphs with on this context, whose unit is the inch: the
    // same face, size and options. Set once, it stays the context's font until another is set,
    // so cairo looks fonts up (under a lock all threads share) only when the font changes.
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
        // Painters on other threads get the same font from cairo: it is kept, so that none drops it.
        cairo_scaled_font_t* own = keptFont(
            cairo_scaled_font_create(cairo_scaled_font_get_font_face(shaped), &fontMatrix, &ctm, options));
        cairo_font_options_destroy(options);
        // The shaped font is held so that no other font takes its address while it is a key.
        ownFonts_.emplace_back(cairo_scaled_font_reference(shaped), own);
        return own;
    }

    cairo_t* cr_;
    const double pixel_;            // inches of a pixel; 0: every clip is cairo's at once
    const std::optional<Box> band_; // what the surface holds of the page
    std::optional<Box> deferred_;   // the clip that waits for what is drawn in it
    std::vector<bool> clips_;       // per clip pushed: whether it saved the context
    std::vector<Step> steps_;       // the open path's steps while the clip waits
    std::vector<cairo_glyph_t> edgeGlyphs_;
    std::vector<std::pair<cairo_scaled_font_t*, cairo_scaled_font_t*>> ownFonts_; // shaped, own
    cairo_scaled_font_t* contextFont_ = nullptr;        // the shaped font whose own font is set
    std::vector<cairo_scaled_font_t*> fontsBeforeClip_; // the same before each clip's cairo_save
    std::vector<cairo_glyph_t> glyphs_;
};

} // namespace

void checkDrawable(const PageList& page)
{
    const double w = drawableInches(page.width) * kPointsPerInch,
                 h = drawableInches(page.height) * kPointsPerInch;
    if (w > kMaxDrawingPoints || h > kMaxDrawingPoints) {
        std::ostringstream size;
        size << page.width << " x " << page.height;
        fail("The page cannot be drawn: it is " + size.str() + " inches, larger than a drawing can be");
    }
}

namespace {

// A picture packed for speed is drawn a band of rows at a time into memory its thread keeps,
// each band packed as soon as it is drawn: however large the picture, it takes the memory of a
// band, and drawing it touches no memory new to the program.
std::string paintBands(const PageList& page, int pw, int ph, double w, double h)
{
    constexpr int kBandRows = 256; // a band of a page picture stays in the processor's cache
    const int rows = std::min(ph, kBandRows);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, pw);
    if (stride <= 0) fail("The picture cannot be made: it is too wide");
    thread_local std::vector<unsigned char> band;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(rows);
    if (band.size() < bytes) band.resize(bytes);
    FastPngWriter writer(pw, ph);
    for (int top = 0; top < ph; top += rows) {
        const int count = std::min(rows, ph - top);
        SurfacePtr surface(
            cairo_image_surface_create_for_data(band.data(), CAIRO_FORMAT_RGB24, pw, count, stride));
        check(cairo_surface_status(surface.get()), "The picture cannot be made");
        {
            ContextPtr cr(cairo_create(surface.get()));
            cairo_translate(cr.get(), 0, -top);
            cairo_scale(cr.get(), pw / w, ph / h);
            {
                const double inchesPerRow = h / ph;
                Painter painter(cr.get(), std::max(w / pw, inchesPerRow),
                                Box{0, top * inchesPerRow, w, count * inchesPerRow});
                painter.page(page);
            }
            check(cairo_status(cr.get()), "The picture cannot be drawn");
        }
        cairo_surface_flush(surface.get());
        writer.rows(band.data(), count, stride);
    }
    return writer.finish();
}

} // namespace

std::string paintPng(const PageList& page, double dpi, int maxPixels, PngPacking packing)
{
    const double w = drawableInches(page.width), h = drawableInches(page.height);
    dpi = std::min(dpi, maxPixels / std::max(w, h));
    const int pw = std::max(1, static_cast<int>(std::lround(w * dpi)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * dpi)));
    if (packing == PngPacking::fast) return paintBands(page, pw, ph, w, h);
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
    return smallPng(surface.get());
}

} // namespace platform::drayline::render
