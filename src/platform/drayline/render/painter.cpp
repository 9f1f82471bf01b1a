#include "platform/drayline/render/painter.h"

#include "platform/drayline/render/fastpng.h"
#include "platform/drayline/render/itemwalk.h"

#include "common/errors.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws display lists on one cairo context whose user unit is the inch.
class Painter : public Canvas {
  public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}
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

    void beginPath(const PathStyle&) override { cairo_new_path(cr_); }
    void moveTo(Point p) override { cairo_move_to(cr_, p.x, p.y); }
    void lineTo(Point p) override { cairo_line_to(cr_, p.x, p.y); }
    void closePath() override { cairo_close_path(cr_); }
    void rectangle(const Box& box) override { cairo_rectangle(cr_, box.x, box.y, box.w, box.h); }
    void circle(Point centre, double radius) override
    {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * M_PI);
        cairo_close_path(cr_);
    }

    void endPath(const PathStyle& style) override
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

    void pushClip(const Box& box) override
    {
        fontsBeforeClip_.push_back(contextFont_);
        cairo_save(cr_);
        cairo_rectangle(cr_, box.x, box.y, box.w, box.h);
        cairo_clip(cr_);
    }

    void popClip() override
    {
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
        for (const PlacedGlyph& g : placed)
            glyphs_.push_back(cairo_glyph_t{g.glyph, g.x / kPointsPerInch, g.y / kPointsPerInch});
        cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
    }

  private:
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
        cairo_scaled_font_t* own =
            cairo_scaled_font_create(cairo_scaled_font_get_font_face(shaped), &fontMatrix, &ctm, options);
        cairo_font_options_destroy(options);
        // The shaped font is held so that no other font takes its address while it is a key.
        ownFonts_.emplace_back(cairo_scaled_font_reference(shaped), own);
        return own;
    }

    cairo_t* cr_;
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

std::string paintSvg(const PageList& page)
{
    checkDrawable(page);
    std::string bytes;
    const double w = drawableInches(page.width) * kPointsPerInch,
                 h = drawableInches(page.height) * kPointsPerInch;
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
                Painter painter(cr.get());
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
    std::string bytes;
    check(cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes),
          "The picture cannot be written");
    return bytes;
}

} // namespace platform::drayline::render
