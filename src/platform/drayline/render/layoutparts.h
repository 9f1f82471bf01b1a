#pragma once
// What the parts of the layout share: the colours and measures of the page and the small
// routines that put items on it. For the layout's own files only.
#include "platform/drayline/convert.h"
#include "platform/drayline/document.h"
#include "platform/drayline/render/displaylist.h"
#include "platform/drayline/render/textfit.h"
#include "platform/drayline/render/textshaper.h"

#include "common/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::drayline::render::detail {

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kRule{170, 170, 170};
inline constexpr Colour kFaintRule{215, 215, 215};
inline constexpr Colour kHeadingBack{235, 235, 235};
inline constexpr Colour kRed{220, 0, 0};

inline constexpr double kCellPad = 0.04;    // inches between a cell's text and its column rules
inline constexpr double kMinSchedule = 1.0; // inches the time scale keeps however wide the columns are
inline constexpr double kMinPeriod = 0.04;  // inches: narrower heading cells are merged
inline constexpr double kHairline = 0.005;
inline constexpr double kTextGap = 0.03; // inches between a symbol and its text
inline constexpr double kLegendRow = 0.22;
inline constexpr double kLegendColumn = 2.4;
inline constexpr double kSymbolInches = 0.2;   // a symbol at global symbol size 1, whatever the row height
inline constexpr double kSymbolRowShare = 0.8; // a symbol never outgrows this share of its row
inline constexpr double kMark = 0.06;          // inches: the mark of a symbol beyond the window's edge

// A misc switch; a chart that never set it takes the default.
inline bool miscSwitch(const ChartDocument& doc, std::string_view name, bool byDefault)
{
    const Variant* value = doc.misc.find(name);
    if (!value || value->isEmpty()) return byDefault;
    try {
        return onOff(*value);
    } catch (const common::AppError&) {
        return byDefault;
    }
}

inline double textPoints(const ChartDocument& doc, int item, double byDefault)
{
    auto it = doc.textItems.find(item);
    if (it == doc.textItems.end() || !it->second.size || *it->second.size <= 0) return byDefault;
    return *it->second.size;
}

inline bool boldStyle(int style)
{
    return style > 0 && (style & 1) != 0;
}

inline void add(PageList& list, Role role, int line, Shape shape)
{
    list.items.push_back(Item{role, line, std::move(shape)});
}

inline void text(PageList& list, Role role, int line, std::string value, Box box, double points, Align align,
                 bool bold = false, Colour colour = kBlack)
{
    if (value.empty() || box.w <= 0 || box.h <= 0) return;
    add(list, role, line,
        TextRun{std::move(value), box, std::max(points, kLegibleFloor), bold, colour, align});
}

// A text fitted to its box: a value whole (smaller, or "###"), a name with an ellipsis.
inline void fitted(PageList& list, Role role, int line, std::string_view value, Box box, double points,
                   Align align, bool bold = false, Colour colour = kBlack,
                   std::optional<Fit> fit = std::nullopt)
{
    if (value.empty() || box.w <= 0 || box.h <= 0) return;
    points = std::max(points, kLegibleFloor);
    Fitted f = fit ? fitText(value, box.w, points, bold, *fit) : fitText(value, box.w, points, bold);
    if (f.text.empty()) return;
    add(list, role, line,
        TextRun{std::move(f.text), box, f.points, bold, colour, align, std::move(f.shaped)});
}

inline double inchesOf(std::string_view value, double points, bool bold = false)
{
    return TextShaper::shared().width(value, points, bold);
}

// Texts whose letters come closer than this touch; they do not stand over each other.
inline constexpr double kTouch = 0.01;

// Where a text's letters stand in its box: the width they take (at most the box's), aligned.
inline Box inkOf(const TextRun& run)
{
    const double w =
        std::min(run.box.w, run.shaped ? run.shaped->width / 72 : inchesOf(run.text, run.points, run.bold));
    const double x = run.align == Align::Left    ? run.box.x
                     : run.align == Align::Right ? run.box.right() - w
                                                 : run.box.x + (run.box.w - w) / 2;
    return Box{x, run.box.y, w, run.box.h};
}

// Whether two text boxes overlap by more than a touch.
inline bool overlaps(const Box& a, const Box& b)
{
    return a.x + kTouch < b.right() && b.x + kTouch < a.right() && a.y + kTouch < b.bottom() &&
           b.y + kTouch < a.bottom();
}

// Black or white, whichever reads on `back`.
inline Colour contrastOn(Colour back)
{
    return 0.299 * back.r + 0.587 * back.g + 0.114 * back.b < 140 ? kWhite : kBlack;
}

// A heading of one line split at the blank nearest its middle; none when it has no blank.
inline std::optional<std::pair<std::string, std::string>> splitInTwo(const std::string& text)
{
    size_t best = std::string::npos;
    for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1))
        if (best == std::string::npos || std::abs(static_cast<double>(i) - text.size() / 2.0) <
                                             std::abs(static_cast<double>(best) - text.size() / 2.0))
            best = i;
    if (best == std::string::npos || best == 0 || best + 1 >= text.size()) return std::nullopt;
    return std::make_pair(text.substr(0, best), text.substr(best + 1));
}

inline void rule(PageList& list, Role role, Point a, Point b, Colour colour = kRule, double width = kHairline)
{
    add(list, role, 0, LineShape{{a, b}, colour, width, false});
}

// A symbol's size on its row: its line's base size times its own factor (a baseline's smaller),
// never taller than the row.
inline double symbolSize(double base, double rowHeight, const std::optional<double>& ownSize, bool baseline)
{
    const double factor = ownSize && *ownSize > 0 ? *ownSize : 1.0;
    return std::clamp(base * factor * (baseline ? 0.6 : 1.0), 0.02, std::max(0.02, rowHeight));
}
inline double symbolSize(double base, double rowHeight, const Symbol& s, bool baseline)
{
    return symbolSize(base, rowHeight, s.size, baseline);
}

inline const ToolboxSymbol& toolboxSymbol(const ChartDocument& doc, int number)
{
    static const ToolboxSymbol plain{};
    auto it = doc.toolboxSymbols.find(number);
    return it == doc.toolboxSymbols.end() ? plain : it->second;
}

inline const ToolboxConnector& toolboxConnector(const ChartDocument& doc, int number)
{
    static const ToolboxConnector plain{};
    auto it = doc.toolboxConnectors.find(number);
    return it == doc.toolboxConnectors.end() ? plain : it->second;
}

// Orders the items of a layer by their colours (fills before outlines of the same colour).
inline std::int64_t styleKey(const Item& item)
{
    const auto pack = [](const std::optional<Colour>& c) -> std::int64_t {
        return c ? (c->r | (c->g << 8) | (c->b << 16)) : 0x1000000;
    };
    if (const auto* r = std::get_if<RectShape>(&item.shape))
        return pack(r->fill) * 0x2000000 + pack(r->stroke);
    if (const auto* g = std::get_if<GlyphShape>(&item.shape))
        return pack(g->fill) * 0x2000000 + pack(g->outline);
    return 0;
}

// The items in the order of their style keys, items of one key in the order they came: the keys
// are worked out once and each item is moved once, where sorting the items themselves would move
// each of them many times.
inline void sortByStyle(std::vector<Item>& items)
{
    std::vector<std::pair<std::int64_t, std::uint32_t>> order(items.size());
    bool inOrder = true;
    for (size_t i = 0; i < items.size(); ++i) {
        order[i] = {styleKey(items[i]), static_cast<std::uint32_t>(i)};
        inOrder = inOrder && (i == 0 || order[i - 1].first <= order[i].first);
    }
    if (inOrder) return;
    std::sort(order.begin(), order.end()); // by key, then by place: as a stable sort by key
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const auto& [key, at] : order)
        sorted.push_back(std::move(items[at]));
    items = std::move(sorted);
}

inline bool isBaseline(const ToolboxSymbol& t)
{
    return t.usage == "baseline";
}

// Where a symbol sits within its row, as a share of the row height from the top: level 0 in
// the middle (baseline symbols below it), level 1 above, 2 and higher below.
inline double levelShare(int level, bool baseline)
{
    if (level <= 0) return baseline ? 0.75 : 0.5;
    if (level == 1) return 0.28;
    return std::min(0.9, 0.5 + 0.22 * (level - 1));
}

// The short date beside a symbol, in the chart's order of day and month.
inline std::string shortDate(const ChartDocument& doc, DateTime when)
{
    return common::formatDate(when, doc.dateFormat == 1 ? "d/m" : "m/d");
}

} // namespace platform::drayline::render::detail
