#pragma once
// One page of a chart as a list of drawing primitives, in inches from the page's top left.
// The layout fills it; the painter draws it; the tests read it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::drayline::render {

struct ShapedText; // textshaper.h

// The display list measures in inches; PDF and cairo surfaces in typographic points.
inline constexpr double kPointsPerInch = 72;

// A page side as the drawers use it: a page of no size (or of a broken size) still gets a
// hundredth of an inch, so that no surface is made of zero or invalid size.
inline double drawableInches(double inches)
{
    return std::isfinite(inches) && inches > 0.01 ? inches : 0.01;
}

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

// A colour as the chart stores it (red + 256 * green + 65536 * blue); values outside
// 0..FFFFFF (system colour codes of older charts) draw black.
inline Colour colourOf(std::int64_t rgb)
{
    if (rgb < 0 || rgb > 0xFFFFFF) return Colour{};
    return Colour{static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                  static_cast<std::uint8_t>((rgb >> 16) & 0xFF)};
}

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

// What a primitive belongs to, so that a reader of the list can find the parts of the chart.
enum class Role {
    Frame,         // page border and band outlines
    Title,         // titles 1..3
    Footer,        // page number and current date
    Legend,        // legend band, its samples and texts
    ColumnHeading, // heading band of the table
    Cell,          // cell texts of the task lines
    Grid,          // row separators, column and time-scale rules
    LineShade,     // a task line's own shade and its shade effect (its grid frames are Grid)
    TimeHeading,   // time-scale heading cells and labels
    CurrentDate,   // the current-date line
    Bar,           // bars between two symbols of a line
    Symbol,        // date symbols
    SymbolText,    // texts and dates beside symbols
    Link,          // dependency links between lines
    Graph,         // data graphs: bands, axes, keys and the value sets' lines and bars
};

// The dozen glyphs that the toolbox shape numbers draw.
enum class Glyph {
    Diamond,
    TriangleUp,
    TriangleDown,
    Circle,
    Square,
    Star,
    Flag,
    SummaryCap, // a bar end pointing down, the classic summary bracket
    Tick,       // a narrow upright bar
    ArrowUp,
    ArrowDown,
    Hexagon,
};

enum class Align { Left, Centre, Right };

struct RectShape {
    Box box;
    std::optional<Colour> fill;
    std::optional<Colour> stroke;
    double lineWidth = 0.01;
    bool hatched = false; // the fill as diagonal lines on white, not solid
    bool dashed = false;  // the outline
};

// An open polyline.
struct LineShape {
    std::vector<Point> points;
    Colour colour;
    double lineWidth = 0.01;
    bool dashed = false;
};

// A closed polygon.
struct PolygonShape {
    std::vector<Point> points;
    std::optional<Colour> fill;
    std::optional<Colour> stroke;
    double lineWidth = 0.01;
};

// A glyph of `size` inches (its bounding square), centred on `centre`.
struct GlyphShape {
    Glyph glyph = Glyph::Diamond;
    Point centre;
    double size = 0.1;
    Colour fill;
    Colour outline;
};

// One line of text, aligned and centred vertically within `box` and clipped to it.
struct TextRun {
    std::string text;
    Box box;
    double points = 8; // font size in points
    bool bold = false;
    Colour colour;
    Align align = Align::Left;
    // Its glyphs as the layout shaped them, so that the painter draws what was measured and
    // shapes nothing itself; none: the painter shapes the text.
    std::shared_ptr<const ShapedText> shaped = {};
};

using Shape = std::variant<RectShape, LineShape, PolygonShape, GlyphShape, TextRun>;

// An area of the page that opens an address when clicked (a link in the PDF).
struct LinkArea {
    Box box;
    std::string address;
};

struct Item {
    Role role = Role::Frame;
    int line = 0; // chart line (1-based) the item belongs to; 0 for page furniture
    Shape shape;
    // The symbol of the line (its id) that the item draws, starts as a bar or labels; 0 for none.
    std::uint32_t symbol = 0;
};

struct PageList {
    double width = 11, height = 8.5;  // inches
    std::vector<Item> items;          // in drawing order
    size_t shared = 0;                // the first `shared` items are the same on every page of the chart
    std::optional<Box> clip = {};     // bars, symbols, their texts and links stay inside it
    std::vector<LinkArea> links = {}; // the task lines' and symbols' hyperlinks
};

} // namespace platform::drayline::render
