#include "platform/drayline/render/pdfcontent.h"

#include "platform/drayline/render/pdffonts.h"
#include "platform/drayline/render/pdfobjects.h"
#include "platform/drayline/render/shapes.h"
#include "platform/drayline/render/textshaper.h"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::drayline::render {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kThinnest = 0.004; // inches: hairlines stay visible
// A circle's quarter as a cubic curve: its control points lie this share of the radius out.
constexpr double kQuarterCircle = 0.5522847498;

double positive(double inches)
{
    return std::isfinite(inches) && inches > 0.01 ? inches : 0.01;
}

bool inSchedule(Role role)
{
    return role == Role::Bar || role == Role::Symbol || role == Role::SymbolText || role == Role::Link;
}

// Writes the operators. Consecutive items of one style become one path, and the glyphs of
// consecutive texts one text object, so a page of hundreds of items stays a short stream. The
// graphics state written so far is remembered, so a colour or a width is set only when it changes.
class ContentWriter {
  public:
    ContentWriter(PdfFonts& fonts, double pageHeight) : fonts_(fonts), height_(pageHeight * kPointsPerInch)
    {
        out_.reserve(1 << 14);
    }

    void ground(double width)
    {
        fill(Colour{255, 255, 255});
        out_ += "0 0 ";
        number(width * kPointsPerInch);
        number(height_);
        out_ += "re f\n";
    }

    void form(const std::string& name) { out_ += "/" + name + " Do\n"; }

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

    PdfContent finish()
    {
        flush();
        PdfContent content{deflated(out_), {}};
        for (size_t number = 0; number < drawn_.size(); ++number) {
            std::vector<unsigned> glyphs;
            for (size_t g = 0; g < drawn_[number].size(); ++g)
                if (drawn_[number][g]) glyphs.push_back(static_cast<unsigned>(g));
            if (!glyphs.empty()) content.glyphs.emplace_back(static_cast<int>(number), std::move(glyphs));
        }
        return content;
    }

  private:
    // What the operators written so far have set; unknown (none) at the start, as a shared
    // form takes the state of the page that shows it.
    struct State {
        std::optional<Colour> fill, stroke;
        std::optional<double> lineWidth;
        bool dashed = false;
        const PdfFonts::Face* font = nullptr;
        double points = 0;
    };

    // The style of the path being gathered.
    struct PathStyle {
        std::optional<Colour> fill, stroke;
        double lineWidth = 0;
        bool dashed = false;
        bool operator==(const PathStyle&) const = default;
    };

    void number(double value)
    {
        appendNumber(out_, value);
        out_ += ' ';
    }
    void point(double x, double y)
    {
        number(x * kPointsPerInch);
        number(height_ - y * kPointsPerInch);
    }

    void colour(const Colour& c)
    {
        number(c.r / 255.0);
        number(c.g / 255.0);
        number(c.b / 255.0);
    }
    void fill(const Colour& c)
    {
        if (state_.fill == c) return;
        closeGlyphs();
        colour(c);
        out_ += "rg\n";
        state_.fill = c;
    }
    void stroke(const Colour& c)
    {
        if (state_.stroke == c) return;
        colour(c);
        out_ += "RG\n";
        state_.stroke = c;
    }
    void lineWidth(double inches)
    {
        if (state_.lineWidth == inches) return;
        number(inches * kPointsPerInch);
        out_ += "w\n";
        state_.lineWidth = inches;
    }
    void dash(bool dashed)
    {
        if (state_.dashed == dashed) return;
        // 0.06 inch dashes with 0.04 inch gaps.
        out_ += dashed ? "[4.32 2.88] 0 d\n" : "[] 0 d\n";
        state_.dashed = dashed;
    }

    void flush()
    {
        flushPath();
        endText();
    }

    void clip(const Box* box)
    {
        if ((box != nullptr) == clipped_) return;
        flush();
        if (clipped_) {
            out_ += "Q\n";
            state_ = beforeClip_;
        }
        clipped_ = box != nullptr;
        if (!box) return;
        beforeClip_ = state_;
        out_ += "q ";
        rectangle(*box);
        out_ += "W n\n";
    }

    void rectangle(const Box& box)
    {
        point(box.x, box.y + box.h);
        number(box.w * kPointsPerInch);
        number(box.h * kPointsPerInch);
        out_ += "re\n";
    }

    // Starts or continues the path of this style; the state it paints with is set before the
    // path begins, as operators that set it may not stand inside a path.
    void pathOf(const PathStyle& style)
    {
        endText();
        if (pathOpen_ && style == style_) return;
        flushPath();
        style_ = style;
        pathOpen_ = true;
        if (style.fill) fill(*style.fill);
        if (style.stroke) {
            stroke(*style.stroke);
            lineWidth(std::max(kThinnest, style.lineWidth));
            dash(style.dashed);
        }
    }

    void flushPath()
    {
        if (!pathOpen_) return;
        pathOpen_ = false;
        out_ += style_.fill && style_.stroke ? "B\n" : style_.fill ? "f\n" : "S\n";
    }

    void addPoints(const std::vector<Point>& points, bool close)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            point(points[i].x, points[i].y);
            out_ += i == 0 ? "m\n" : "l\n";
        }
        if (close) out_ += "h\n";
    }

    void draw(const RectShape& r)
    {
        if (!r.fill && !r.stroke) return;
        if (r.hatched && r.fill) {
            hatch(r);
            return;
        }
        pathOf({r.fill, r.stroke, r.stroke ? r.lineWidth : 0, r.dashed});
        rectangle(r.box);
    }

    // A hatched fill: white, crossed by diagonal lines of the fill colour, then the outline.
    void hatch(const RectShape& r)
    {
        flush();
        const State before = state_;
        out_ += "q\n";
        fill(Colour{255, 255, 255});
        rectangle(r.box);
        out_ += "W f\n";
        constexpr double step = 0.04;
        stroke(*r.fill);
        lineWidth(0.008);
        dash(false);
        for (double x = r.box.x - r.box.h; x < r.box.right(); x += step) {
            point(x, r.box.bottom());
            out_ += "m\n";
            point(x + r.box.h, r.box.y);
            out_ += "l\n";
        }
        out_ += "S\nQ\n";
        state_ = before;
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
            circle(g.centre, g.size * 0.45);
            return;
        }
        addPoints(glyphOutline(g.glyph, g.centre, g.size), true);
    }

    void circle(Point centre, double radius)
    {
        const double k = radius * kQuarterCircle;
        const double cx = centre.x, cy = centre.y, r = radius;
        point(cx + r, cy);
        out_ += "m\n";
        const double quarters[4][6] = {{cx + r, cy + k, cx + k, cy + r, cx, cy + r},
                                       {cx - k, cy + r, cx - r, cy + k, cx - r, cy},
                                       {cx - r, cy - k, cx - k, cy - r, cx, cy - r},
                                       {cx + k, cy - r, cx + r, cy - k, cx + r, cy}};
        for (const auto& q : quarters) {
            point(q[0], q[1]);
            point(q[2], q[3]);
            point(q[4], q[5]);
            out_ += "c\n";
        }
        out_ += "h\n";
    }

    // The embedded font and size of one of the shaper's fonts, remembered for this page.
    PdfFonts::Use useOf(cairo_scaled_font_t* font)
    {
        for (const auto& [known, use] : uses_)
            if (known == font) return use;
        const PdfFonts::Use use = fonts_.use(font);
        uses_.emplace_back(font, use);
        const auto number = static_cast<size_t>(use.face->number);
        if (drawn_.size() <= number) drawn_.resize(number + 1);
        if (drawn_[number].empty()) drawn_[number].assign(use.face->widths.size(), false);
        return use;
    }

    void endText()
    {
        if (!inText_) return;
        closeGlyphs();
        out_ += "ET\n";
        inText_ = false;
    }

    void closeGlyphs()
    {
        if (!inGlyphs_) return;
        out_ += ">] TJ\n";
        inGlyphs_ = false;
    }

    // One glyph with its origin at (x, y) in points from the page's top left. Glyphs that follow
    // each other at the font's own advance are one string; a small step between them is a
    // position correction of the string; any other place starts the glyphs anew.
    void glyph(const PdfFonts::Use& use, unsigned id, double x, double y)
    {
        if (!inText_) {
            flushPath();
            out_ += "BT\n";
            inText_ = true;
        }
        if (state_.font != use.face || state_.points != use.points) {
            closeGlyphs();
            out_ += "/" + use.face->resource + " ";
            number(use.points);
            out_ += "Tf\n";
            state_.font = use.face;
            state_.points = use.points;
        }
        const double pdfY = height_ - y;
        if (inGlyphs_ && std::abs(pdfY - penY_) < 0.001 && std::abs(x - penX_) < 5) {
            if (std::abs(x - penX_) > 0.002) {
                out_ += "> ";
                number((penX_ - x) * 1000 / use.points);
                out_ += "<";
            } else {
                x = penX_; // where the string puts it: a difference left out is not added up
            }
        } else {
            closeGlyphs();
            out_ += "1 0 0 1 ";
            number(x);
            number(pdfY);
            out_ += "Tm [<";
            inGlyphs_ = true;
        }
        static constexpr char hex[] = "0123456789ABCDEF";
        out_ += hex[(id >> 12) & 0xF];
        out_ += hex[(id >> 8) & 0xF];
        out_ += hex[(id >> 4) & 0xF];
        out_ += hex[id & 0xF];
        const double width = id < use.face->widths.size() ? use.face->widths[id] : 0;
        penX_ = x + width * use.points / 1000;
        penY_ = pdfY;
        if (id < drawn_[static_cast<size_t>(use.face->number)].size())
            drawn_[static_cast<size_t>(use.face->number)][id] = true;
    }

    // The text's glyphs as the layout shaped and fitted them; should a glyph still stand outside
    // its box, it and the rest are left out, so a text never runs into the next column.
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
        fill(t.colour); // text is drawn in the fill colour
        for (const ShapedRun& run : shape.runs) {
            const PdfFonts::Use use = useOf(run.font);
            for (const ShapedGlyph& g : run.glyphs) {
                if (penX + g.advance > limit) return; // the rest of the text lies beyond the box
                if (g.glyph != PANGO_GLYPH_EMPTY && !(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                    glyph(use, static_cast<unsigned>(g.glyph), penX + g.dx, baseline + g.dy);
                penX += g.advance;
            }
        }
    }

    PdfFonts& fonts_;
    const double height_; // points
    std::string out_;
    State state_, beforeClip_;
    bool clipped_ = false;
    bool pathOpen_ = false;
    PathStyle style_;
    bool inText_ = false, inGlyphs_ = false;
    double penX_ = 0, penY_ = 0; // where the glyph string's next glyph would stand, in the PDF's points
    std::vector<std::pair<cairo_scaled_font_t*, PdfFonts::Use>> uses_;
    std::vector<std::vector<bool>> drawn_; // by font number, by glyph
};

} // namespace

PdfContent pdfContent(const PageList& list, size_t from, size_t to, PdfFonts& fonts, bool ground,
                      const std::string& form)
{
    ContentWriter writer(fonts, positive(list.height));
    if (ground) writer.ground(positive(list.width));
    if (!form.empty()) writer.form(form);
    writer.items(list, from, to);
    return writer.finish();
}

} // namespace platform::drayline::render
