#include "platform/drayline/render/pdfcontent.h"

#include "platform/drayline/render/itemwalk.h"
#include "platform/drayline/render/pdffonts.h"
#include "platform/drayline/render/pdfobjects.h"

#include "common/utf8.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::drayline::render {

namespace {

// A circle's quarter as a cubic curve: its control points lie this share of the radius out.
constexpr double kQuarterCircle = 0.5522847498;

// Writes the operators. The graphics state written so far is remembered, so a colour or a width
// is set only when it changes, and consecutive glyph runs share one text object.
class ContentWriter : public Canvas {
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

    PdfContent finish()
    {
        endText();
        PdfContent content{deflated(out_), {}};
        for (size_t number = 0; number < drawn_.size(); ++number) {
            std::vector<unsigned>& glyphs = drawn_[number].list;
            std::sort(glyphs.begin(), glyphs.end());
            if (!glyphs.empty()) content.glyphs.emplace_back(static_cast<int>(number), std::move(glyphs));
        }
        return content;
    }

    // The state to paint with is set before the path begins: operators that set it may not stand
    // inside a path.
    void beginPath(const PathStyle& style) override
    {
        endText();
        if (style.fill) fill(*style.fill);
        if (style.stroke) {
            stroke(*style.stroke);
            lineWidth(style.lineWidth);
            dash(style.dashed);
        }
    }
    void moveTo(Point p) override
    {
        point(p.x, p.y);
        out_ += "m\n";
    }
    void lineTo(Point p) override
    {
        point(p.x, p.y);
        out_ += "l\n";
    }
    void closePath() override { out_ += "h\n"; }
    void rectangle(const Box& box) override
    {
        point(box.x, box.y + box.h);
        number(box.w * kPointsPerInch);
        number(box.h * kPointsPerInch);
        out_ += "re\n";
    }
    void circle(Point centre, double radius) override
    {
        const double k = radius * kQuarterCircle;
        const double cx = centre.x, cy = centre.y, r = radius;
        moveTo({cx + r, cy});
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
        closePath();
    }
    void endPath(const PathStyle& style) override
    {
        out_ += style.fill && style.stroke ? "B\n" : style.fill ? "f\n" : "S\n";
    }

    void pushClip(const Box& box) override
    {
        endText();
        saved_.push_back(state_);
        out_ += "q ";
        rectangle(box);
        out_ += "W n\n";
    }
    void popClip() override
    {
        endText();
        out_ += "Q\n";
        state_ = saved_.back();
        saved_.pop_back();
    }

    // Glyphs that follow each other at the font's own advance are one string; a small step
    // between them is a position correction of the string; any other place starts anew. A
    // cluster whose glyphs the character map reads back as other characters than its text (a
    // mark in a form no character maps to, letters drawn as one glyph, a character no typeface
    // has) is marked with its text as the text a reader copies or searches.
    void glyphs(cairo_scaled_font_t* font, const Colour& colour,
                const std::vector<PlacedGlyph>& placed) override
    {
        const PdfFonts::Use use = useOf(font);
        fill(colour); // text is drawn in the fill colour
        if (!inText_) {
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
        Drawn& drawn = drawn_[static_cast<size_t>(use.face->number)];
        for (size_t from = 0; from < placed.size();) {
            size_t to = from + 1;
            while (to < placed.size() && !placed[to].startsText &&
                   placed[to].text.data() == placed[from].text.data() &&
                   placed[to].text.size() == placed[from].text.size())
                ++to;
            const bool marked = !readsBack(*use.face, placed, from, to);
            if (marked) {
                closeGlyphs();
                out_ += "/Span <</ActualText " + pdfTextString(placed[from].text) + ">> BDC\n";
            }
            for (size_t i = from; i < to; ++i)
                glyph(use, placed[i], drawn);
            if (marked) {
                closeGlyphs();
                out_ += "EMC\n";
            }
            from = to;
        }
    }

  private:
    // The glyphs a page draws of each font: a mark by glyph, and the list of those marked, so that
    // a page of a few dozen glyphs is not answered by a walk over the thousands of the typeface.
    struct Drawn {
        std::vector<bool> seen;
        std::vector<unsigned> list;
    };

    void glyph(const PdfFonts::Use& use, const PlacedGlyph& g, Drawn& drawn)
    {
        const auto id = static_cast<unsigned>(g.glyph);
        double x = g.x;
        const double y = height_ - g.y;
        if (inGlyphs_ && std::abs(y - penY_) < 0.001 && std::abs(x - penX_) < 5) {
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
            number(y);
            out_ += "Tm [<";
            inGlyphs_ = true;
        }
        appendHex16(out_, id);
        const double width = id < use.face->widths.size() ? use.face->widths[id] : 0;
        penX_ = x + width * use.points / 1000;
        penY_ = y;
        if (id < drawn.seen.size() && !drawn.seen[id]) {
            drawn.seen[id] = true;
            drawn.list.push_back(id);
        }
    }

    // Whether a reader takes the text of glyphs [from, to), one cluster, from the character map
    // as the cluster's text: one glyph that the map gives the cluster's one character (as a glyph
    // without a cluster reads: whatever the map gives it). Several glyphs of one cluster (stacked
    // marks) a reader puts in the order of their places, which is not always the text's.
    static bool readsBack(const PdfFonts::Face& face, const std::vector<PlacedGlyph>& placed, size_t from,
                          size_t to)
    {
        const std::string_view text = placed[from].text;
        if (text.empty()) return true;
        if (to - from != 1) return false;
        if (text.size() == 1)
            return PdfFonts::textOf(face, static_cast<unsigned>(placed[from].glyph)) ==
                   static_cast<unsigned char>(text[0]);
        const common::Character c = common::characterOf(text, 0);
        return c.length == text.size() &&
               PdfFonts::textOf(face, static_cast<unsigned>(placed[from].glyph)) == c.point;
    }

    // What the operators written so far have set; unknown (none) at the start, as a shared
    // form takes the state of the page that shows it.
    struct State {
        std::optional<Colour> fill, stroke;
        std::optional<double> lineWidth;
        bool dashed = false;
        const PdfFonts::Face* font = nullptr;
        double points = 0;
    };

    void number(double value)
    {
        char buffer[kNumberRoom + 1];
        char* end = writeNumber(buffer, value);
        *end++ = ' ';
        out_.append(buffer, end);
    }
    // A path is mostly points: both numbers go into the content at once.
    void point(double x, double y)
    {
        char buffer[2 * kNumberRoom + 2];
        char* end = writeNumber(buffer, x * kPointsPerInch);
        *end++ = ' ';
        end = writeNumber(end, height_ - y * kPointsPerInch);
        *end++ = ' ';
        out_.append(buffer, end);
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

    // The embedded font and size of one of the shaper's fonts, remembered for this page.
    PdfFonts::Use useOf(cairo_scaled_font_t* font)
    {
        for (const auto& [known, use] : uses_)
            if (known == font) return use;
        const PdfFonts::Use use = fonts_.use(font);
        uses_.emplace_back(font, use);
        const auto number = static_cast<size_t>(use.face->number);
        if (drawn_.size() <= number) drawn_.resize(number + 1);
        if (drawn_[number].seen.empty()) drawn_[number].seen.assign(use.face->widths.size(), false);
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

    PdfFonts& fonts_;
    const double height_; // points
    std::string out_;
    State state_;
    std::vector<State> saved_; // by each open clip
    bool inText_ = false, inGlyphs_ = false;
    double penX_ = 0, penY_ = 0; // where the glyph string's next glyph would stand, in the PDF's points
    std::vector<std::pair<cairo_scaled_font_t*, PdfFonts::Use>> uses_;
    std::vector<Drawn> drawn_; // by font number
};

} // namespace

PdfContent pdfContent(const PageList& list, size_t from, size_t to, PdfFonts& fonts, bool ground,
                      const std::string& form)
{
    ContentWriter writer(fonts, drawableInches(list.height));
    if (ground) writer.ground(drawableInches(list.width));
    if (!form.empty()) writer.form(form);
    walkItems(list, from, to, writer);
    return writer.finish();
}

} // namespace platform::drayline::render
