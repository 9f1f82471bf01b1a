#include "platform/drayline/render/fastsvg.h"

#include "platform/drayline/render/itemwalk.h"
#include "platform/drayline/render/painter.h"
#include "platform/drayline/render/pdffonts.h"
#include "platform/drayline/render/shapes.h"

#include "common/errors.h"
#include "common/utf8.h"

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

// A position of a text's character, to a hundredth of a point: finer than any viewer places a
// glyph, and a page's texts hold thousands of them.
void position(std::string& out, double points)
{
    number(out, std::round(points * 100) / 100);
}

// A character as an XML text holds it; empty when XML or a drawing's text cannot hold it (a
// control character, which a viewer would show as a blank), so that its glyph is drawn instead.
std::string xmlCharacter(char32_t c)
{
    std::string out;
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        break;
    }
    if (c < 0x20) return out;
    common::appendCharacter(out, c);
    if (!common::isXmlChars(out)) out.clear();
    return out;
}

void appendBase64(std::string& out, std::string_view bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const auto v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const auto v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16 |
                       (two ? static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8 : 0u);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += two ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

// A font's name as a CSS text in quotes holds it.
std::string cssName(std::string_view name)
{
    std::string out;
    for (const char c : name)
        out += std::string_view("'\"\\<>&;{}").find(c) == std::string_view::npos &&
                       static_cast<unsigned char>(c) >= ' '
                   ? c
                   : '-';
    return out;
}

// Whether a character is of a script written right to left.
bool rightToLeft(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// The faces a drawing's texts are embedded in, read once for the whole program (a font file is
// read and its maps made only once, however many pictures a deck has); each drawing cuts down
// its own part of them.
PdfFonts& embeddedFaces()
{
    static PdfFonts* faces = new PdfFonts; // held for the process's life, as the shaper's fonts are
    return *faces;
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

    // Glyphs that stand for characters are written as texts in the embedded face, each at the
    // place it was drawn; one text holds a text's glyphs on one baseline that follow each other
    // closely. A glyph that stands for no character (of a shaping rule) keeps its outline.
    void glyphs(cairo_scaled_font_t* font, const Colour& c, const std::vector<PlacedGlyph>& placed) override
    {
        if (placed.empty()) return;
        const int face = faceOf(font);
        TextFace* text = textFaceOf(font);
        body_ += "<g style=\"fill:";
        colour(body_, c);
        body_ += ";fill-opacity:1;";
        if (text) {
            body_ += "font-family:'";
            families_.emplace_back(body_.size(), text->onPage);
            body_ += "','";
            body_ += cssName(text->face->family);
            body_ += "',sans-serif;font-size:";
            number(body_, text->points);
            body_ += "px;";
            if (text->face->bold) body_ += "font-weight:bold;";
            if (text->face->italic) body_ += "font-style:italic;";
        }
        body_ += "\">\n";
        for (const PlacedGlyph& g : placed) {
            if (text && addCharacters(*text, g)) continue;
            body_ += "  <use xlink:href=\"#";
            body_ += symbolOf(font, face, g.glyph);
            body_ += "\" x=\"";
            number(body_, g.x);
            body_ += "\" y=\"";
            number(body_, g.y);
            body_ += "\"/>\n";
        }
        endText();
        body_ += "</g>\n";
    }

    // The glyph symbols, for the definitions.
    const std::string& symbols() const { return symbols_; }

    // The body with the names of the embedded faces put in.
    void appendBody(std::string& out) const
    {
        size_t from = 0;
        for (const auto& [at, face] : families_) {
            out.append(body_, from, at - from);
            out += pageFaces_[static_cast<size_t>(face)].name;
            from = at;
        }
        out.append(body_, from, std::string::npos);
    }

    // The faces the texts are written in, each cut down to the characters written, as a style
    // sheet of fonts. A face that cannot be cut down is left out: its texts show in the typeface
    // named after it.
    std::string fontFaces()
    {
        std::string out;
        for (PageFace& used : pageFaces_) {
            std::string file;
            try {
                file = PdfFonts::subset(*used.face, used.written, PdfFonts::Purpose::drawing);
            } catch (const common::AppError&) {
                continue;
            }
            const bool cff = used.face->outlinesAreCff;
            out += "@font-face{font-family:'" + used.name + "';src:url(data:font/" + (cff ? "otf" : "ttf") +
                   ";base64,";
            appendBase64(out, file);
            out += cff ? ") format('opentype');" : ") format('truetype');";
            out += used.face->bold ? "font-weight:bold;" : "font-weight:normal;";
            out += used.face->italic ? "font-style:italic}\n" : "font-style:normal}\n";
        }
        return out;
    }

    // Gives the embedded faces their names, once the page is walked: what they hold is known.
    void nameFaces()
    {
        for (PageFace& used : pageFaces_)
            used.name = PdfFonts::subsetTag(*used.face, used.written) + "+" + cssName(used.face->fontName);
    }

  private:
    // One of the shaper's fonts as the page's texts use it: in which embedded face, at what size.
    struct TextFace {
        cairo_scaled_font_t* font;
        const PdfFonts::Face* face; // none: the font is drawn as outlines only
        double points;
        int onPage; // the face's index in pageFaces_
    };
    // An embedded face of the page and the glyphs its texts use.
    struct PageFace {
        const PdfFonts::Face* face;
        std::vector<bool> written;
        std::string name;
    };
    // A character of the open text at its place.
    struct Placed {
        std::string xml;
        double x, y;
        bool astral, rightToLeft;
    };

    TextFace* textFaceOf(cairo_scaled_font_t* font)
    {
        for (TextFace& known : textFaces_)
            if (known.font == font) return known.face ? &known : nullptr;
        TextFace made{font, nullptr, 0, -1};
        try {
            const PdfFonts::Use use = embeddedFaces().use(font);
            made.face = use.face;
            made.points = use.points;
        } catch (const common::AppError&) {
            // A font whose file cannot be read is drawn as outlines, as before texts were written.
        }
        if (made.face) {
            for (size_t i = 0; i < pageFaces_.size() && made.onPage < 0; ++i)
                if (pageFaces_[i].face == made.face) made.onPage = static_cast<int>(i);
            if (made.onPage < 0) {
                made.onPage = static_cast<int>(pageFaces_.size());
                pageFaces_.push_back(PageFace{made.face, std::vector<bool>(made.face->unicode.size()), {}});
            }
        }
        textFaces_.push_back(made);
        return made.face ? &textFaces_.back() : nullptr;
    }

    // The glyph's characters added to the open text (which it may close and open anew); false
    // when the glyph stands for no character a text can hold.
    bool addCharacters(TextFace& text, const PlacedGlyph& g)
    {
        const PdfFonts::Face& face = *text.face;
        if (g.glyph >= face.unicode.size() || face.unicode[g.glyph] == 0) return false;
        const char32_t c = face.unicode[g.glyph];
        const double advance = face.widths[g.glyph] * text.points / 1000;

        const std::string xml = xmlCharacter(c);
        if (xml.empty()) return false;

        const bool follows = !open_.empty() && !g.startsText &&
                             std::abs(g.x - openPenX_) <= text.points / 4 &&
                             (std::abs(g.y - openBaseline_) < 0.01 || advance == 0);
        if (!follows) {
            endText();
            openBaseline_ = g.y;
        }
        open_.push_back(Placed{xml, g.x, g.y, c > 0xFFFF, rightToLeft(c)});
        pageFaces_[static_cast<size_t>(text.onPage)].written[g.glyph] = true;
        openPenX_ = g.x + advance;
        return true;
    }

    // Writes the open text. Viewers count the characters that positions go to differently past
    // a character beyond the basic plane (one or two), so such a character and each part after it
    // take positions of their own.
    void endText()
    {
        if (open_.empty()) return;
        body_ += "  <text";
        // The characters stand in the order they are drawn, left to right, each at its place: a
        // viewer that reordered those of a right-to-left script would move them.
        for (const Placed& p : open_)
            if (p.rightToLeft) {
                body_ += " style=\"unicode-bidi:bidi-override;direction:ltr;\"";
                break;
            }
        size_t from = 0;
        bool first = true;
        while (from < open_.size()) {
            size_t to = from + 1;
            if (!open_[from].astral)
                while (to < open_.size() && !open_[to].astral)
                    ++to;
            if (!first) body_ += "<tspan";
            body_ += " x=\"";
            bool sameY = true;
            for (size_t i = from; i < to; ++i) {
                if (i > from) body_ += ' ';
                position(body_, open_[i].x);
                sameY = sameY && open_[i].y == open_[from].y;
            }
            body_ += "\" y=\"";
            for (size_t i = from; i < (sameY ? from + 1 : to); ++i) {
                if (i > from) body_ += ' ';
                position(body_, open_[i].y);
            }
            body_ += "\">";
            for (size_t i = from; i < to; ++i)
                body_ += open_[i].xml;
            if (!first) body_ += "</tspan>";
            first = false;
            from = to;
        }
        body_ += "</text>\n";
        open_.clear();
    }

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
    std::vector<TextFace> textFaces_;
    std::vector<PageFace> pageFaces_;
    std::vector<std::pair<size_t, int>> families_; // where in the body a face's name goes
    std::vector<Placed> open_;                     // the open text's characters
    double openBaseline_ = 0, openPenX_ = 0;
};

} // namespace

std::string fastSvg(const PageList& page)
{
    checkDrawable(page);
    thread_local GlyphOutlines outlines;
    SvgCanvas canvas(outlines);
    walkItems(page, 0, page.items.size(), canvas);
    canvas.nameFaces();
    const std::string fonts = canvas.fontFaces();
    std::string out;
    std::string w, h;
    number(w, drawableInches(page.width) * kPointsPerInch);
    number(h, drawableInches(page.height) * kPointsPerInch);
    out.reserve(fonts.size() + canvas.symbols().size() + canvas.definitions().size() + canvas.body().size() +
                1024);
    // Blanks in texts are characters with places of their own: none may be dropped or merged.
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xml:space=\"preserve\" width=\"" +
           w + "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " + w + " " + h + "\" version=\"1.1\">\n<defs>\n";
    if (!fonts.empty()) out += "<style type=\"text/css\"><![CDATA[\n" + fonts + "]]></style>\n";
    out += "<g>\n";
    out += canvas.symbols();
    out += "</g>\n";
    out += canvas.definitions();
    out += "</defs>\n<g id=\"surface1\">\n<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
           "\" style=\"fill:rgb(100%,100%,100%);fill-opacity:1;stroke:none;\"/>\n";
    canvas.appendBody(out);
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace platform::drayline::render
