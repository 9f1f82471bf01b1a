#include "platform/drayline/render/fastsvg.h"

#include "platform/drayline/render/itemwalk.h"
#include "platform/drayline/render/painter.h"
#include "platform/drayline/render/shapes.h"

#include "common/errors.h"

#include <cairo.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::drayline::render {

namespace {

// A number as cairo's SVG surface writes it: at most six decimals, no trailing zeros.
void number(std::string& out, double value)
{
    if (!std::isfinite(value)) value = 0;
    long long micro = std::llround(value * 1e6);
    if (micro < 0) {
        out += '-';
        micro = -micro;
    }
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, micro / 1000000).ptr;
    out.append(text, end);
    long long fraction = micro % 1000000;
    if (fraction == 0) return;
    char digits[6];
    for (int i = 5; i >= 0; --i, fraction /= 10)
        digits[i] = static_cast<char>('0' + fraction % 10);
    int length = 6;
    while (digits[length - 1] == '0')
        --length;
    out += '.';
    out.append(digits, static_cast<size_t>(length));
}

// A point of a path in points, held to the grid of 1/256 point cairo keeps paths on, so that a
// line falls where cairo's drawing puts it.
double onGrid(double inches)
{
    return std::nearbyint(inches * kPointsPerInch * 256) / 256;
}

void colour(std::string& out, const Colour& c)
{
    out += "rgb(";
    out += std::to_string(c.r);
    out += ',';
    out += std::to_string(c.g);
    out += ',';
    out += std::to_string(c.b);
    out += ')';
}

// The outlines of glyphs, in points from the glyph's origin, as path data; each thread keeps
// those it has made, for the fonts it holds (so no other font takes a known font's address).
class GlyphOutlines {
  public:
    GlyphOutlines() : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)), cr_(cairo_create(surface_))
    {
    }
    ~GlyphOutlines()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        for (cairo_scaled_font_t* font : fonts_)
            cairo_scaled_font_destroy(font);
    }
    GlyphOutlines(const GlyphOutlines&) = delete;
    GlyphOutlines& operator=(const GlyphOutlines&) = delete;

    const std::string& of(cairo_scaled_font_t* font, unsigned long glyph)
    {
        const auto key = std::make_pair(static_cast<const void*>(font), glyph);
        if (auto known = outlines_.find(key); known != outlines_.end()) return known->second;
        if (font != lastFont_) {
            bool held = false;
            for (cairo_scaled_font_t* f : fonts_)
                held = held || f == font;
            if (!held) fonts_.push_back(cairo_scaled_font_reference(font));
            cairo_set_scaled_font(cr_, font);
            lastFont_ = font;
        }
        cairo_new_path(cr_);
        const cairo_glyph_t one{glyph, 0, 0};
        cairo_glyph_path(cr_, &one, 1);
        cairo_path_t* path = cairo_copy_path(cr_);
        std::string data;
        for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data;
             i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            auto point = [&](int at) {
                number(data, d[at].point.x);
                data += ' ';
                number(data, d[at].point.y);
                data += ' ';
            };
            switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                data += "M ";
                point(1);
                break;
            case CAIRO_PATH_LINE_TO:
                data += "L ";
                point(1);
                break;
            case CAIRO_PATH_CURVE_TO:
                data += "C ";
                point(1);
                point(2);
                point(3);
                break;
            case CAIRO_PATH_CLOSE_PATH:
                data += "Z ";
                break;
            }
        }
        cairo_path_destroy(path);
        cairo_new_path(cr_);
        return outlines_.emplace(key, std::move(data)).first->second;
    }

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::vector<cairo_scaled_font_t*> fonts_;
    cairo_scaled_font_t* lastFont_ = nullptr;
    std::map<std::pair<const void*, unsigned long>, std::string> outlines_;
};

// Writes what the walker draws as SVG elements in points: the glyphs and clips used go to the
// drawing's definitions, everything else to its body in order.
class SvgCanvas : public Canvas {
  public:
    explicit SvgCanvas(GlyphOutlines& outlines) : outlines_(outlines) {}

    std::string& definitions() { return defs_; }
    std::string& body() { return body_; }

    void beginPath(const PathStyle&) override { path_.clear(); }
    void moveTo(Point p) override { path_.push_back({'M', onGrid(p.x), onGrid(p.y), 0}); }
    void lineTo(Point p) override { path_.push_back({'L', onGrid(p.x), onGrid(p.y), 0}); }
    void closePath() override { path_.push_back({'Z', 0, 0, 0}); }
    void rectangle(const Box& box) override
    {
        moveTo({box.x, box.y});
        lineTo({box.x + box.w, box.y});
        lineTo({box.x + box.w, box.y + box.h});
        lineTo({box.x, box.y + box.h});
        closePath();
    }
    // Two half turns from angle 0, in the direction cairo_arc turns.
    void circle(Point centre, double radius) override
    {
        moveTo({centre.x + radius, centre.y});
        const double r = radius * kPointsPerInch;
        path_.push_back({'A', onGrid(centre.x - radius), onGrid(centre.y), r});
        path_.push_back({'A', onGrid(centre.x + radius), onGrid(centre.y), r});
        closePath();
    }

    void endPath(const PathStyle& style) override
    {
        if (path_.empty() || (!style.fill && !style.stroke)) return;
        body_ += "<path style=\"";
        if (style.fill) {
            body_ += "fill-rule:nonzero;fill:";
            colour(body_, *style.fill);
            body_ += ";fill-opacity:1;";
        } else {
            body_ += "fill:none;";
        }
        if (style.stroke) {
            body_ += "stroke-width:";
            number(body_, style.lineWidth);
            body_ += ";stroke-linecap:butt;stroke-linejoin:miter;stroke:";
            colour(body_, *style.stroke);
            body_ += ";stroke-opacity:1;stroke-miterlimit:10;";
            if (style.dashed) {
                // The painter's dashes: 0.06 inch with gaps of 0.04.
                body_ += "stroke-dasharray:";
                number(body_, 0.06);
                body_ += ',';
                number(body_, 0.04);
                body_ += ';';
            }
        } else {
            body_ += "stroke:none;";
        }
        body_ += "\" d=\"";
        // A stroked path is written in inches under the page's scale, as cairo writes it, so that
        // its pen is the same.
        const double unit = style.stroke ? 1 / kPointsPerInch : 1;
        for (const Segment& segment : path_) {
            body_ += segment.command;
            body_ += ' ';
            if (segment.command == 'Z') continue;
            if (segment.command == 'A') {
                number(body_, segment.radius * unit);
                body_ += ' ';
                number(body_, segment.radius * unit);
                body_ += " 0 1 1 ";
            }
            number(body_, segment.x * unit);
            body_ += ' ';
            number(body_, segment.y * unit);
            body_ += ' ';
        }
        body_ += style.stroke ? "\" transform=\"matrix(72,0,0,72,0,0)\"/>\n" : "\"/>\n";
        path_.clear();
    }

    void pushClip(const Box& box) override
    {
        const std::string id = "clip" + std::to_string(++clips_);
        defs_ += "<clipPath id=\"" + id + "\">\n<rect x=\"";
        number(defs_, onGrid(box.x));
        defs_ += "\" y=\"";
        number(defs_, onGrid(box.y));
        defs_ += "\" width=\"";
        number(defs_, onGrid(box.w));
        defs_ += "\" height=\"";
        number(defs_, onGrid(box.h));
        defs_ += "\"/>\n</clipPath>\n";
        body_ += "<g clip-path=\"url(#" + id + ")\">\n";
    }

    void popClip() override { body_ += "</g>\n"; }

    void glyphs(cairo_scaled_font_t* font, const Colour& c, const std::vector<PlacedGlyph>& placed) override
    {
        if (placed.empty()) return;
        const int face = faceOf(font);
        body_ += "<g style=\"fill:";
        colour(body_, c);
        body_ += ";fill-opacity:1;\">\n";
        for (const PlacedGlyph& g : placed) {
            body_ += "  <use xlink:href=\"#";
            body_ += symbolOf(font, face, g.glyph);
            body_ += "\" x=\"";
            number(body_, g.x);
            body_ += "\" y=\"";
            number(body_, g.y);
            body_ += "\"/>\n";
        }
        body_ += "</g>\n";
    }

    // The glyph symbols, for the definitions.
    const std::string& symbols() const { return symbols_; }

  private:
    int faceOf(cairo_scaled_font_t* font)
    {
        for (size_t i = 0; i < faces_.size(); ++i)
            if (faces_[i] == font) return static_cast<int>(i);
        faces_.push_back(font);
        return static_cast<int>(faces_.size() - 1);
    }

    const std::string& symbolOf(cairo_scaled_font_t* font, int face, unsigned long glyph)
    {
        const auto key = std::make_pair(face, glyph);
        if (auto known = symbolIds_.find(key); known != symbolIds_.end()) return known->second;
        std::string id = "glyph" + std::to_string(face) + "-" + std::to_string(symbolIds_.size() + 1);
        symbols_ += "<symbol overflow=\"visible\" id=\"" + id + "\">\n<path style=\"stroke:none;\" d=\"";
        symbols_ += outlines_.of(font, glyph);
        symbols_ += "\"/>\n</symbol>\n";
        return symbolIds_.emplace(key, std::move(id)).first->second;
    }

    // A step of the open path, in points on cairo's grid (an arc's radius in points).
    struct Segment {
        char command; // M, L, A (half a circle) or Z
        double x, y, radius;
    };

    GlyphOutlines& outlines_;
    std::vector<Segment> path_;
    std::string defs_, body_, symbols_;
    int clips_ = 0;
    std::vector<cairo_scaled_font_t*> faces_;
    std::map<std::pair<int, unsigned long>, std::string> symbolIds_;
};

} // namespace

std::string fastSvg(const PageList& page)
{
    checkDrawable(page);
    thread_local GlyphOutlines outlines;
    SvgCanvas canvas(outlines);
    walkItems(page, 0, page.items.size(), canvas);
    std::string out;
    std::string w, h;
    number(w, drawableInches(page.width) * kPointsPerInch);
    number(h, drawableInches(page.height) * kPointsPerInch);
    out.reserve(canvas.symbols().size() + canvas.definitions().size() + canvas.body().size() + 512);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           w + "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " + w + " " + h +
           "\" version=\"1.1\">\n<defs>\n<g>\n";
    out += canvas.symbols();
    out += "</g>\n";
    out += canvas.definitions();
    out += "</defs>\n<g id=\"surface1\">\n<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
           "\" style=\"fill:rgb(100%,100%,100%);fill-opacity:1;stroke:none;\"/>\n";
    out += canvas.body();
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace platform::drayline::render
