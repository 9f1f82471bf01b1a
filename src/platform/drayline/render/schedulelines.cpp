// The task lines' schedule: bars, symbols, their texts, the summary bars the chart draws
// itself, and the dependency links between lines.
#include "platform/drayline/render/pagelayout.h"

#include "platform/drayline/render/layoutparts.h"
#include "platform/drayline/render/linkroutes.h"
#include "platform/drayline/render/shapes.h"

#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace platform::drayline::render {

using namespace detail;

// Summary bar display 2: the chart draws the summary bars itself. A line without symbols of its
// own whose next lines lie deeper in the outline gets a bar from the first to the last date of
// the lines below it.
void ChartLayout::rollUpSummaries(const ChartSketch& sketch)
{
    summarySpans_.assign(sketch.size(), std::nullopt);
    std::vector<size_t> open; // summaries whose lines below are still coming, outermost first
    for (size_t i = 0; i < sketch.size(); ++i) {
        const LineSketch& line = sketch.line(i);
        while (!open.empty() && sketch.line(open.back()).outline >= line.outline)
            open.pop_back();
        std::optional<DateTime> low, high;
        for (auto s = sketch.symbolsBegin(i); s != sketch.symbolsEnd(i); ++s) {
            if (isBaseline(toolboxSymbol(doc_, s->toolbox))) continue;
            if (!low || s->when < *low) low = s->when;
            if (!high || s->when > *high) high = s->when;
        }
        if (low) {
            for (const size_t at : open) {
                auto& span = summarySpans_[at];
                span = span ? std::make_pair(std::min(span->first, *low), std::max(span->second, *high))
                            : std::make_pair(*low, *high);
            }
        } else {
            open.push_back(i);
        }
    }
}

namespace {

// Where a text position code puts a text, as the hour of a clock round the symbol (12 over it, 3
// right of it, 6 under it, 9 left of it). The codes over the symbol read left to right as the
// clock's hours do (10, 11, 12, 1, 2); those under it read left to right too (4, 5, 6, 7, 8), so
// that a bigger code stands further right on both sides: 4 is under and to the left, 7 under and
// to the right. The charts count on that: a label near the time scale's start takes 7, near its
// end 4 or 9, to keep it inside the scale. Any other code is no clock position.
int clockHourOf(int code)
{
    return code >= 4 && code <= 8 ? 12 - code : code;
}

// Marks the items that layers gain while it lives as drawing or labelling one symbol.
class Owned {
  public:
    Owned(std::initializer_list<PageList*> layers, std::uint32_t symbol) : symbol_(symbol)
    {
        for (PageList* layer : layers)
            from_.emplace_back(layer, layer->items.size());
    }
    ~Owned()
    {
        for (auto& [layer, from] : from_)
            for (size_t i = from; i < layer->items.size(); ++i)
                layer->items[i].symbol = symbol_;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

  private:
    std::uint32_t symbol_;
    std::vector<std::pair<PageList*, size_t>> from_;
};

// The key of the task a symbol stands for: its tag's text before the first comma. Two symbols stand
// for one task when their keys are the same or one of them has none; they carry one task's key when
// both have the same, non-empty key.
std::string taskKey(const std::string& tag)
{
    return common::lcase(common::trim(tag.substr(0, tag.find(','))));
}

} // namespace

void ChartLayout::symbols(PageList& bars, PageList& grounds, PageList& glyphs, PageList& labels,
                          std::vector<SymbolSpot>& spots, const Row& row, const Line& ownLine) const
{
    const Line* drawn = &ownLine;
    Line summary;
    bool isSummary = false;
    const size_t index = static_cast<size_t>(row.number - 1);
    if (index < summarySpans_.size() && summarySpans_[index]) {
        // The summary bar the chart draws: the toolbox's summary symbols and connector.
        const auto [from, to] = *summarySpans_[index];
        Symbol start, finish;
        start.id = std::numeric_limits<std::uint32_t>::max() - 1;
        finish.id = std::numeric_limits<std::uint32_t>::max();
        start.when = from;
        finish.when = to;
        start.toolbox = doc_.summarySymbols[0];
        finish.toolbox = doc_.summarySymbols[2];
        start.bars[0] = Bar{doc_.summarySymbols[1], finish.id, 0, std::nullopt};
        summary.symbols = ownLine.symbols;
        summary.symbols.insert(summary.symbols.begin(), {start, finish});
        summary.percent = ownLine.percent;
        drawn = &summary;
        isSummary = true;
    }
    const Line& line = *drawn;
    if (line.symbols.empty()) return;
    // Every symbol's task key, made once: the symbols of a line are compared pair by pair, and a
    // coded chart's line holds a symbol for each task of its code.
    std::vector<std::string> keys;
    keys.reserve(line.symbols.size());
    for (const Symbol& s : line.symbols)
        keys.push_back(taskKey(s.tag));
    const auto sameTask = [&](size_t a, size_t b) {
        return keys[a].empty() || keys[b].empty() || keys[a] == keys[b];
    };
    const auto keyedAlike = [&](size_t a, size_t b) { return !keys[a].empty() && keys[a] == keys[b]; };
    // Whether this line or one beside it draws frames or shades of its own.
    const auto styled = [&](size_t at) {
        return at < static_cast<size_t>(lineCount_) && !this->line(static_cast<int>(at) + 1).elements.empty();
    };
    const bool framed = styled(index) || styled(index + 1) || (index > 0 && styled(index - 1));
    const double baseSize = symbolBase(row.height);
    const double left = schedule_.x - 1e-9, right = schedule_.right() + 1e-9;

    struct Placed {
        double x, y, size;
        const ToolboxSymbol* tb;
        double lo, hi;                   // what the symbol and the bars it starts cover
        double textLo, textHi;           // what its texts go round: also a bar it ends
        std::optional<Box> bar;          // its first bar as drawn
        std::optional<Colour> barColour; // that bar's fill
        double split = 0;                // where its fill gives way to the colour after status
        Colour afterColour;
    };
    std::vector<Placed> placed;
    placed.reserve(line.symbols.size());
    double low = 0, high = 0;
    bool any = false;
    for (const Symbol& s : line.symbols) {
        const ToolboxSymbol& tb = toolboxSymbol(doc_, s.toolbox);
        const bool baseline = isBaseline(tb);
        const double x = xOf(s.when);
        const double y =
            row.top + row.height * levelShare(s.verticalLevel.value_or(tb.verticalLevel), baseline);
        const double size = symbolSize(baseSize, row.height, s, baseline);
        placed.push_back(Placed{x,
                                y,
                                size,
                                &tb,
                                x - size / 2,
                                x + size / 2,
                                x - size / 2,
                                x + size / 2,
                                std::nullopt,
                                std::nullopt,
                                0,
                                {}});
        if (!baseline) {
            low = any ? std::min(low, x) : x;
            high = any ? std::max(high, x) : x;
            any = true;
        }
    }
    // With fill to status a line the builders gave no percent complete has not started.
    const bool fillsToStatus = !(isSummary && miscSwitch(doc_, "summaryBarIgnoreFillToStatus", false));
    const bool barsFill = doc_.connectorFillToStatus && fillsToStatus;
    const bool symbolsFill = doc_.symbolFillToStatus && fillsToStatus;
    const bool highlightMarked = miscSwitch(doc_, "HighlightMarkedSymbols", false);
    std::optional<double> percent = line.percent;
    if (!percent && (barsFill || symbolsFill)) percent = 0.0;
    const bool done = percent && *percent >= 100;

    // Bars first, so that their symbols sit on top of them.
    // The line's bars as drawn, which its texts keep off, each with the symbol that starts it.
    std::vector<std::pair<Box, size_t>> lineBars;
    for (size_t i = 0; i < line.symbols.size(); ++i) {
        const Symbol& s = line.symbols[i];
        const Owned owned{{&bars}, s.id};
        for (const Bar& bar : s.bars) {
            if (bar.connector <= 0 || bar.target == 0 || bar.target == s.id) continue;
            const int to = symbolIndex(line, bar.target);
            if (to == 0) continue;
            if (doc_.hideBaselineSummaryBar && s.toolbox == doc_.baselineSummarySymbols[0] &&
                bar.connector == doc_.baselineSummarySymbols[1])
                continue;
            const ToolboxConnector& tc = toolboxConnector(doc_, bar.connector);
            Placed& end = placed[static_cast<size_t>(to - 1)];
            double x0 = placed[i].x, x1 = end.x;
            if (x1 < x0) std::swap(x0, x1);
            // A bar shorter than its symbols (a task of a day) is drawn as long as a symbol,
            // with smaller end symbols at its ends, so that it shows as a bar.
            if (x1 - x0 < baseSize && !isBaseline(*placed[i].tb)) {
                const double mid = (x0 + x1) / 2;
                x0 = mid - baseSize / 2;
                x1 = mid + baseSize / 2;
                Placed& first = placed[i].x <= end.x ? placed[i] : end;
                Placed& last = placed[i].x <= end.x ? end : placed[i];
                first.x = x0;
                last.x = x1;
                for (Placed* q : {&first, &last}) {
                    q->size = std::min(q->size, baseSize * 0.6);
                    q->lo = q->textLo = q->x - q->size / 2;
                    q->hi = q->textHi = q->x + q->size / 2;
                }
            }
            // A bar of one task carries that task's texts round it; a bar that joins two tasks'
            // symbols (a row's bar) belongs to neither, and each keeps its texts by its symbol.
            // The symbol that ends the bar places its texts (not its date) round the whole bar
            // too, so that a name on a finish may stand before the bar's start, by its own bar.
            const bool ownTask = sameTask(i, static_cast<size_t>(to - 1));
            if (ownTask) {
                placed[i].lo = std::min(placed[i].lo, end.lo);
                placed[i].hi = std::max(placed[i].hi, end.hi);
                placed[i].textLo = end.textLo = std::min({placed[i].textLo, end.textLo, placed[i].lo});
                placed[i].textHi = end.textHi = std::max({placed[i].textHi, end.textHi, placed[i].hi});
            }
            if (x1 < left || x0 > right) continue;
            const double a = std::max(x0, schedule_.x), b = std::min(x1, schedule_.right());
            const bool baseline = isBaseline(*placed[i].tb);
            const double h = std::min(row.height, baseSize * barShare(weightOfConnectorType(tc.type)) *
                                                      (baseline ? 0.6 : 1.0));
            const double y = placed[i].y - h / 2;
            const Colour fill = colourOf(bar.color ? *bar.color : tc.fill);
            const Colour outline = colourOf(tc.outline);
            if (!placed[i].bar && !baseline && ownTask) {
                placed[i].bar = Box{a, y, b - a, h};
                placed[i].barColour = fill;
                placed[i].split = b;
                placed[i].afterColour = colourOf(tc.fillAfterStatus);
                if (barsFill && percent && !done)
                    placed[i].split = std::clamp(x0 + std::max(0.0, *percent) / 100 * (x1 - x0), a, b);
                if (!end.bar) {
                    end.bar = placed[i].bar;
                    end.barColour = placed[i].barColour;
                    end.split = placed[i].split;
                    end.afterColour = placed[i].afterColour;
                }
            }
            // The connector's patterns: fill 0 leaves the bar hollow, 2 and higher hatch it;
            // a line pattern of 2 and higher dashes its outline.
            const bool hollow = tc.fillPattern == 0, hatched = tc.fillPattern >= 2,
                       dashed = tc.linePattern >= 2;
            const auto part = [&](double from, double to, std::optional<Colour> colour,
                                  std::optional<Colour> line) {
                add(bars, Role::Bar, row.number,
                    RectShape{Box{from, y, to - from, h}, hollow ? std::nullopt : colour, line, kHairline,
                              hatched && colour.has_value(), dashed});
                lineBars.emplace_back(Box{from, y, to - from, h}, i);
            };
            // Progress shows on the task's own bars; a baseline is a plan, not progress.
            if (barsFill && percent && !done && !baseline) {
                const double split = std::clamp(x0 + std::max(0.0, *percent) / 100 * (x1 - x0), a, b);
                if (split > a) part(a, split, fill, std::nullopt);
                if (b > split) part(split, b, colourOf(tc.fillAfterStatus), std::nullopt);
                part(a, b, std::nullopt, outline);
            } else {
                part(a, b, fill, outline);
            }
        }
    }

    // A task's symbols side by side on the line, with no other task's between them and no room
    // for a symbol between them (a start and a finish a few hours apart, a bar and its baseline),
    // stand as one group: a text goes round the group, as round a bar, not over its neighbour of
    // the same task. Symbols of a task further apart keep the room between them for their texts.
    std::vector<std::pair<double, double>> groups(placed.size()); // x from, x to, by symbol
    {
        std::vector<size_t> order(placed.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return placed[a].x < placed[b].x; });
        for (size_t from = 0; from < order.size();) {
            double lo = placed[order[from]].textLo, hi = placed[order[from]].textHi;
            size_t to = from + 1;
            while (to < order.size() && keyedAlike(order[from], order[to]) &&
                   placed[order[to]].textLo <= hi + baseSize) {
                lo = std::min(lo, placed[order[to]].textLo);
                hi = std::max(hi, placed[order[to]].textHi);
                ++to;
            }
            for (size_t k = from; k < to; ++k) {
                groups[order[k]] = {lo, hi};
                if (to - from > 1) {
                    placed[order[k]].textLo = lo;
                    placed[order[k]].textHi = hi;
                }
            }
            from = to;
        }
    }

    for (size_t i = 0; i < line.symbols.size(); ++i) {
        const Symbol& s = line.symbols[i];
        spots.push_back(
            SymbolSpot{s.id, {placed[i].x, placed[i].y}, placed[i].size, s.when >= start_ && s.when <= end_});
    }

    // Symbols from the point the percent complete reaches on are not reached yet; at 0 % even
    // the first one is not.
    const double statusX =
        any && percent ? *percent <= 0 ? low - 1 : low + std::max(0.0, *percent) / 100 * (high - low) : 0;
    const double points = std::max(kLegibleFloor, std::min({cellPoints_ * 0.9, row.height * 72 * 0.6,
                                                            std::max(kLegibleFloor, baseSize * 72 * 0.8)}));
    const double lineH = points / 72 * 1.25;
    bool markedLeft = false, markedRight = false;
    // The texts each symbol shows, and the symbols at the other end of its own task's bars.
    std::vector<std::vector<std::string>> shownTexts(line.symbols.size());
    std::vector<std::vector<size_t>> partners(line.symbols.size());
    for (size_t i = 0; i < line.symbols.size(); ++i)
        for (const Bar& bar : line.symbols[i].bars) {
            const int to =
                bar.connector > 0 && bar.target != line.symbols[i].id ? symbolIndex(line, bar.target) : 0;
            if (to == 0 || !sameTask(i, static_cast<size_t>(to - 1))) continue;
            partners[i].push_back(static_cast<size_t>(to - 1));
            partners[static_cast<size_t>(to - 1)].push_back(i);
        }
    // The symbol texts the page holds so far, this line's and those of the lines above: a text
    // goes where it stands over none of them.
    std::vector<Box> taken;
    for (const Item& item : labels.items)
        if (const auto* run = std::get_if<TextRun>(&item.shape); run && item.role == Role::SymbolText)
            taken.push_back(inkOf(*run));
    for (size_t i = 0; i < line.symbols.size(); ++i) {
        const Symbol& s = line.symbols[i];
        const Placed& p = placed[i];
        const ToolboxSymbol& tb = *p.tb;
        // What this pass adds draws or labels this symbol, whichever way the pass leaves.
        const Owned owned{{&grounds, &glyphs, &labels}, s.id};
        Colour fill = colourOf(s.color ? *s.color : tb.fill);
        if (symbolsFill && percent && !done && !isBaseline(tb) && p.x >= statusX)
            fill = colourOf(tb.fillAfterStatus);
        if (s.when < start_ || s.when > end_) {
            // Beyond the window: a mark at the frame tells that the line goes on.
            const bool before = s.when < start_;
            bool& marked = before ? markedLeft : markedRight;
            if (!marked && !isBaseline(tb)) {
                marked = true;
                const double edge = before ? schedule_.x : schedule_.right();
                const double inward = before ? kMark : -kMark;
                add(glyphs, Role::Symbol, row.number,
                    PolygonShape{
                        {{edge, p.y}, {edge + inward, p.y - kMark / 2}, {edge + inward, p.y + kMark / 2}},
                        fill,
                        colourOf(tb.outline)});
            }
        } else {
            // The shadow and the highlight's ground lie under the symbols: a layer of their own,
            // drawn before the symbols' (within a layer items are ordered by colour).
            const GlyphShape glyph{glyphOfShape(tb.shape), {p.x, p.y}, p.size, fill, colourOf(tb.outline)};
            if (tb.shadow)
                add(grounds, Role::Symbol, row.number,
                    shadowOf(glyph, tb.shadowSize, colourOf(tb.shadowColor)));
            // A symbol the refresh moved shows on a yellow ground while the chart asks for it.
            if (s.highlight && highlightMarked) {
                const double halo = p.size * 1.7;
                add(grounds, Role::Symbol, row.number,
                    RectShape{{p.x - halo / 2, p.y - halo / 2, halo, halo},
                              Colour{255, 230, 0},
                              Colour{230, 160, 0}});
            }
            add(glyphs, Role::Symbol, row.number, glyph);
            // The highlight's gleam lies over every symbol: it goes with the texts, which stand
            // clear of the symbols.
            if (tb.highlight)
                if (const auto gleam = highlightOf(glyph)) add(labels, Role::Symbol, row.number, *gleam);
            if (!s.hyperlink.empty())
                glyphs.links.push_back(
                    LinkArea{Box{p.x - p.size / 2, p.y - p.size / 2, p.size, p.size}, s.hyperlink});
        }
        // A symbol beyond the window still labels the part of its bar within it.
        if (p.textHi < left || p.textLo > right) continue;
        // What the texts being placed go round: the whole bar for the symbol's texts, the bar
        // it starts (or the symbol alone) for its date.
        double lo = 0, hi = 0;
        const auto around = [&](double from, double to) {
            lo = std::max(from, schedule_.x);
            hi = std::min(to, schedule_.right());
        };

        // The line's other symbols: those that neither end a bar of this one nor start a bar
        // that ends here. A text stands over none of them, and nearer its own symbol than any
        // of them but a baseline's, so that it is read as this symbol's.
        std::vector<std::pair<Box, size_t>> others;
        std::vector<Box> nearOthers;
        for (size_t k = 0; k < placed.size(); ++k) {
            if (k == i || placed[k].x < left || placed[k].x > right) continue;
            const Symbol& o = line.symbols[k];
            const bool joined =
                std::any_of(s.bars.begin(), s.bars.end(), [&](const Bar& b) { return b.target == o.id; }) ||
                std::any_of(o.bars.begin(), o.bars.end(), [&](const Bar& b) { return b.target == s.id; });
            if (joined) continue;
            const Placed& q = placed[k];
            const Box box{q.x - q.size / 2, q.y - q.size / 2, q.size, q.size};
            others.emplace_back(box, k);
            if (!isBaseline(*q.tb) && !keyedAlike(i, k)) nearOthers.push_back(box);
        }
        const Box ownBox = [&] {
            Box box{p.x - p.size / 2, p.y - p.size / 2, p.size, p.size};
            if (p.bar) {
                const double x0 = std::min(box.x, p.bar->x), x1 = std::max(box.right(), p.bar->right());
                const double y0 = std::min(box.y, p.bar->y), y1 = std::max(box.bottom(), p.bar->bottom());
                box = Box{x0, y0, x1 - x0, y1 - y0};
            }
            // The group of the task's symbols side by side is its own, as its bar is.
            const double x0 = std::min(box.x, groups[i].first), x1 = std::max(box.right(), groups[i].second);
            return Box{x0, box.y, x1 - x0, box.h};
        }();
        // Gaps are measured from the letters, which take less height than the text's line.
        const auto gapBetween = [&](const Box& text, const Box& b) {
            const Box a{text.x, text.y + text.h * 0.2, text.w, text.h * 0.6};
            const double dx = std::max({0.0, a.x - b.right(), b.x - a.right()});
            const double dy = std::max({0.0, a.y - b.bottom(), b.y - a.bottom()});
            return std::hypot(dx, dy);
        };
        // Whether a block of texts would stand clear of the line's bars (but the symbol's own),
        // of its other symbols and of the texts placed so far.
        const auto clearOf = [&](const Box& block, const std::optional<Box>& own) {
            const auto ownPart = [&](const Box& b) {
                return own && std::abs(b.y - own->y) < 1e-9 && b.x >= own->x - 1e-9 &&
                       b.right() <= own->right() + 1e-9;
            };
            for (const auto& [b, from] : lineBars)
                if (!ownPart(b) && overlaps(block, b)) return false;
            // Two texts on one level keep a blank's width apart, so that they read as two.
            for (const Box& b : taken)
                if (overlaps(block, Box{b.x - kTextGap, b.y, b.w + 2 * kTextGap, b.h})) return false;
            for (const auto& [b, k] : others)
                if (overlaps(block, b)) return false;
            const double mine = gapBetween(block, ownBox);
            for (const Box& b : nearOthers)
                if (gapBetween(block, b) + kTouch < mine) return false;
            return true;
        };
        // The top of a text block centred under a thin bar, or over it, where that room lies in
        // the row and is clear.
        const auto thinBarRoom = [&](const Box& bar, double widest, double blockH) -> std::optional<double> {
            const double x = bar.x + (bar.w - widest) / 2;
            for (const double top : {bar.bottom(), bar.y - blockH})
                if (top >= row.top - kTouch && top + blockH <= row.top + row.height + kTouch &&
                    clearOf(Box{x, top, widest, blockH}, bar))
                    return top;
            return std::nullopt;
        };
        // Where a block of texts goes for a text position: its box (x and width), its top, its
        // alignment and colour, and whether the texts fit it whole.
        struct Arrangement {
            Box box;
            double top = 0;
            Align align = Align::Left;
            Colour colour;
            bool whole = true;
            bool insideBar = false; // on the bar, in the colour that reads on it
        };
        const auto arrange = [&](const std::vector<std::string>& texts, int position, Colour colour,
                                 bool intoBar) {
            double dx = 1, dy = 0;
            if (position >= 1 && position <= 12) {
                const double angle = position * std::numbers::pi / 6;
                dx = std::sin(angle);
                dy = -std::cos(angle);
            }
            const double reach = p.size / 2 + kTextGap;
            const double ay = p.y + dy * reach;
            const double blockH = lineH * static_cast<double>(texts.size());
            double top = ay - blockH / 2;
            if (dy < -0.3)
                top = ay - blockH;
            else if (dy > 0.3)
                top = ay;
            double widest = 0;
            for (const auto& t : texts)
                widest = std::max(widest, inchesOf(t, points));
            // Beside the symbol a text has the room up to the nearest of the line's other
            // symbols (and their bars) and of the texts already placed; it never jumps past them,
            // where it would stand by someone else's symbol.
            double rightEnd = schedule_.right(), leftEnd = schedule_.x;
            if (std::abs(dy) <= 0.3) {
                std::vector<std::pair<double, double>> blockers; // x from, x to
                for (const Placed& q : placed)
                    if (&q != &p && q.x >= left && q.x <= right && q.y + q.size / 2 > top &&
                        q.y - q.size / 2 < top + blockH)
                        blockers.emplace_back(q.lo, q.hi);
                for (const Box& b : taken)
                    if (b.bottom() > top + kTouch && b.y < top + blockH - kTouch)
                        blockers.emplace_back(b.x, b.right());
                for (const auto& [from, to] : blockers) {
                    if (to > hi) rightEnd = std::min(rightEnd, from - kTextGap);
                    if (from < lo) leftEnd = std::max(leftEnd, to + kTextGap);
                }
            }
            const Box nearRight{hi + kTextGap, 0, rightEnd - (hi + kTextGap), 0};
            const Box nearLeft{leftEnd, 0, lo - kTextGap - leftEnd, 0};
            Arrangement a{nearRight, top, Align::Left, colour, true};
            Box& box = a.box;
            Align& align = a.align;
            if (std::abs(dy) <= 0.3) {
                // Beside the bar, on its side when there is room before the next thing on the
                // line, else on the other side, else inside the bar where it fits, else on the
                // roomier side, shortened.
                const bool wantRight = dx > 0;
                const Box& own = wantRight ? nearRight : nearLeft;
                const Box& other = wantRight ? nearLeft : nearRight;
                bool onLeft = false;
                const auto take = [&](const Box& b) {
                    box = b;
                    onLeft = &b == &nearLeft;
                };
                if (widest <= own.w) {
                    take(own);
                } else if (widest <= other.w) {
                    take(other);
                } else if (intoBar && p.bar && widest <= p.bar->w - 2 * kTextGap && p.bar->h < points / 72 &&
                           thinBarRoom(*p.bar, widest, blockH)) {
                    // A bar too thin to hold the text: the text goes under it, centred, or over
                    // it where the room below is not free.
                    a.top = *thinBarRoom(*p.bar, widest, blockH);
                    box = Box{p.bar->x + kTextGap, 0, p.bar->w - 2 * kTextGap, 0};
                    align = Align::Centre;
                } else if (intoBar && p.bar &&
                           (widest <= p.bar->right() - p.split - 2 * kTextGap ||
                            widest <= p.split - p.bar->x - 2 * kTextGap)) {
                    // Inside: within the part after the status or the part before it where
                    // it fits, so that one colour stands behind it, in the colour that reads;
                    // across both, one part would hide the letters on it.
                    const double from = p.bar->x, to = p.bar->right();
                    if (widest <= to - p.split - 2 * kTextGap) {
                        box = Box{p.split + kTextGap, 0, to - p.split - 2 * kTextGap, 0};
                        a.colour = contrastOn(p.afterColour);
                    } else {
                        box = Box{from + kTextGap, 0, p.split - from - 2 * kTextGap, 0};
                        a.colour = contrastOn(*p.barColour);
                    }
                    a.insideBar = true;
                    align = Align::Centre;
                } else {
                    take(own.w >= other.w ? own : other);
                    a.whole = false;
                }
                if (onLeft) align = Align::Right;
            } else if (std::abs(dx) <= 0.3) {
                // Above or below: centred on the bar, kept within the window.
                const double w = std::min(widest, schedule_.w);
                const double x = std::clamp((lo + hi) / 2 - w / 2, schedule_.x, schedule_.right() - w);
                box = Box{x, 0, w + 1e-6, 0};
                align = Align::Centre;
                a.whole = widest <= schedule_.w;
            } else if (dx > 0) {
                const double ax = p.x + dx * reach;
                box = Box{ax, 0, schedule_.right() - ax, 0};
                a.whole = widest <= box.w;
            } else {
                const double ax = p.x + dx * reach;
                box = Box{schedule_.x, 0, ax - schedule_.x, 0};
                align = Align::Right;
                a.whole = widest <= box.w;
            }
            return a;
        };
        // The boxes the texts' letters take in an arrangement, one per text.
        const auto inkBoxes = [&](const std::vector<std::string>& texts, const Arrangement& a) {
            std::vector<Box> boxes;
            for (size_t t = 0; t < texts.size(); ++t) {
                const Box line{a.box.x, a.top + lineH * static_cast<double>(t), a.box.w, lineH};
                const double w = std::min(line.w, inchesOf(texts[t], points));
                boxes.push_back(Box{a.align == Align::Left    ? line.x
                                    : a.align == Align::Right ? line.right() - w
                                                              : line.x + (line.w - w) / 2,
                                    line.y, w, line.h});
            }
            return boxes;
        };
        // Free: the texts fit whole, within the task lines' area, each with its middle within
        // its row (a text that hangs into the next line stands by that line's symbols), its
        // letters wholly within it where the row or a neighbour is framed or shaded (the frame
        // would strike them through) or where the row is asked to hold them (inRow), over no
        // text placed before.
        // A text line of blanks only spaces the block's texts away from the symbol (an upper or
        // lower label's second row): it holds no letters, and stands over nothing.
        const auto blank = [](const std::string& t) { return common::trim(t).empty(); };
        const auto isFree = [&](const std::vector<std::string>& texts, const Arrangement& a, bool inRow) {
            if (!a.whole || a.box.w <= 0) return false;
            const std::vector<Box> inks = inkBoxes(texts, a);
            for (size_t t = 0; t < texts.size(); ++t) {
                if (blank(texts[t])) continue;
                const Box& ink = inks[t];
                if (ink.y < schedule_.y - kTouch || ink.bottom() > schedule_.bottom() + kTouch) return false;
                const double middle = ink.y + ink.h / 2, half = framed  ? ink.h * 0.3
                                                                : inRow ? ink.h * 0.15
                                                                        : 0;
                if (middle - half < row.top || middle + half > row.top + row.height) return false;
                if (!clearOf(ink, p.bar)) return false;
            }
            return true;
        };
        // Texts at their position: 13 is right of the symbol for texts and "not shown" for the
        // date; 1..12, as clock hours (clockHourOf), go round the symbol. A symbol that starts a bar
        // places them round the whole bar. Where the position is taken by other texts they go to
        // the mirrored positions round the symbol, else beside it, else beside it on its side,
        // shortened to the room there when no place is free, or left out when that room shows
        // no more than a few letters.
        auto place = [&](const std::vector<std::string>& texts, int position, Colour colour) -> bool {
            if (texts.empty()) return false;
            const bool clock = position >= 1 && position <= 12;
            std::vector<int> candidates{position};
            if (clock && position != 3 && position != 9) {
                for (const int other : {(24 - position) % 12, (18 - position) % 12, (position + 6) % 12}) {
                    const int code = other == 0 ? 12 : other;
                    if (std::find(candidates.begin(), candidates.end(), code) == candidates.end())
                        candidates.push_back(code);
                }
                const bool rightFirst = position <= 6 || position == 12;
                candidates.push_back(rightFirst ? 3 : 9);
                candidates.push_back(rightFirst ? 9 : 3);
            }
            // Then a text row of its own over or under the symbol, where the line's height has
            // room for one: on a crowded line the room beside is taken by the neighbours. A text
            // beside its symbol by position 13 takes it too, rather than be cut short.
            for (const int code : {12, 6})
                if (std::find(candidates.begin(), candidates.end(), code) == candidates.end())
                    candidates.push_back(code);
            // A place whose letters stay within the row comes first: a text that reaches into
            // the line above or below is read with that line. Only a row with no such place (a
            // crowded coded row) lets a text hang half out of it.
            std::optional<Arrangement> chosen;
            // A text asked to stand beside its symbol (no clock position) goes over or under it
            // only where it reaches over no other task's symbol there: stretched over a
            // neighbour it would be read as the neighbour's, and is better shortened beside.
            const auto overNeighbour = [&](const std::vector<std::string>& texts, const Arrangement& a) {
                if (clock) return false;
                const std::vector<Box> inks = inkBoxes(texts, a);
                for (size_t k = 0; k < placed.size(); ++k) {
                    if (k == i || keyedAlike(i, k)) continue;
                    const double from = placed[k].x - placed[k].size / 2,
                                 to = placed[k].x + placed[k].size / 2;
                    for (size_t t = 0; t < texts.size(); ++t)
                        if (!blank(texts[t]) && inks[t].x < to && from < inks[t].right()) return true;
                }
                return false;
            };
            for (const bool inRow : {true, false}) {
                for (const int code : candidates) {
                    Arrangement a = arrange(texts, code, colour, true);
                    if (code != position && overNeighbour(texts, a)) continue;
                    if (isFree(texts, a, inRow)) {
                        chosen = a;
                        break;
                    }
                }
                if (chosen) break;
            }
            // A tall row crowded over and under the symbol (several labels of symbols days apart)
            // still has room further up or down: the text stands a row or more away, centred on
            // its symbol, rather than be left out.
            for (int rows = 1; !chosen && rows <= 8; ++rows)
                for (const int code : {12, 6}) {
                    Arrangement a = arrange(texts, code, colour, true);
                    a.top += (code == 12 ? -1 : 1) * lineH * rows;
                    if (!overNeighbour(texts, a) && isFree(texts, a, true)) {
                        chosen = a;
                        break;
                    }
                }
            if (!chosen) {
                const bool rightSide = !clock || position <= 6 || position == 12;
                chosen = arrange(texts, rightSide ? 3 : 9, colour, false);
            }
            const Arrangement& a = *chosen;
            // Where no place is free, a text may stand over its own task's bars, never over
            // another task's symbols or bars: it would be read as theirs.
            const std::vector<Box> inks = inkBoxes(texts, a);
            for (size_t t = 0; t < texts.size(); ++t) {
                if (blank(texts[t])) continue;
                const Box& ink = inks[t];
                for (const auto& [b, from] : lineBars)
                    if (!sameTask(i, from) && overlaps(ink, b)) return false;
                for (const auto& [b, k] : others)
                    if (!sameTask(i, k) &&
                        (overlaps(ink, b) || (!isBaseline(*placed[k].tb) &&
                                              gapBetween(ink, b) + kTouch < gapBetween(ink, ownBox))))
                        return false;
            }
            if (!a.whole) {
                // A text cut to its first letter or two says nothing of whose symbol it is.
                const auto shows = [&](const std::string& t) {
                    const std::string head = common::leftChars(t, 3);
                    return head.size() >= t.size() || inchesOf(head + "\u2026", points) <= a.box.w;
                };
                if (!std::all_of(texts.begin(), texts.end(), shows)) return false;
            }
            // A text background that is not transparent is a colour (white unless one is given).
            std::optional<Colour> back;
            if (!common::iequals(tb.textBack, "transparent") && !tb.textBack.empty()) {
                back = kWhite;
                try {
                    back = colourOf(static_cast<std::int64_t>(Variant(tb.textBack).toDouble()));
                } catch (const std::exception&) {
                }
            }
            for (size_t t = 0; t < texts.size(); ++t) {
                const Box line{a.box.x, a.top + lineH * static_cast<double>(t), a.box.w, lineH};
                if (blank(texts[t])) continue;
                // A text on its own bar takes the bar as its ground: a box would cut the bar and
                // hide a text coloured to read on the bar (white on a dark one).
                if (back && !a.insideBar)
                    add(labels, Role::SymbolText, row.number, RectShape{inks[t], back, std::nullopt});
                taken.push_back(inks[t]);
                fitted(labels, Role::SymbolText, row.number, texts[t], line, points, a.align, false, a.colour,
                       Fit::Name);
            }
            return true;
        };
        std::vector<std::string> texts;
        for (const auto& t : s.text)
            if (!t.empty()) texts.push_back(t);
        // Both ends of a task's own bar may carry its name: the bar shows it once.
        const bool shownByBar = std::any_of(partners[i].begin(), partners[i].end(), [&](size_t k) {
            return !texts.empty() && shownTexts[k] == texts;
        });
        const Colour textColour = s.textColor ? colourOf(*s.textColor) : kBlack;
        around(p.textLo, p.textHi);
        if (!shownByBar && place(texts, clockHourOf(s.textPosition.value_or(tb.textPosition)), textColour))
            shownTexts[i] = texts;
        const int datePosition = clockHourOf(s.datePosition.value_or(tb.datePosition));
        around(p.lo, p.hi);
        if (datePosition >= 1 && datePosition <= 12 && hi >= lo)
            place({shortDate(doc_, s.when)}, datePosition, textColour);
    }
}

void ChartLayout::links(PageList& list, const std::vector<Row>& rows, int first,
                        const std::vector<std::vector<SymbolSpot>>& spots, const PageList& labels) const
{
    PageList heads; // the arrowheads follow all the lines, so each kind is drawn together
    const auto indexOf = [&](int number) -> std::optional<size_t> {
        const long index = number - first;
        if (index < 0 || index >= static_cast<long>(rows.size()))
            return std::nullopt; // the other end is on another page
        if (rows[static_cast<size_t>(index)].height <= 0) return std::nullopt;
        return static_cast<size_t>(index);
    };
    // Where the symbols' texts stand, row by row, so that the links can pass them by.
    std::vector<std::vector<Box>> textsOf(rows.size());
    for (const Item& item : labels.items) {
        const auto at = indexOf(item.line);
        if (!at) continue;
        if (const auto* run = std::get_if<TextRun>(&item.shape)) {
            textsOf[*at].push_back(inkOf(*run));
        } else if (const auto* back = std::get_if<RectShape>(&item.shape)) {
            textsOf[*at].push_back(back->box);
        }
    }
    const auto linkColour = [&](int type) {
        auto it = doc_.toolboxLinks.find(type);
        if (type > 1 && it != doc_.toolboxLinks.end()) return colourOf(it->second.color);
        if (type == 2) return kRed; // critical
        auto plain = doc_.toolboxLinks.find(1);
        return plain == doc_.toolboxLinks.end() ? kBlack : colourOf(plain->second.color);
    };
    // A link ends at a symbol drawn on the page; one beyond the window has none.
    const auto endOf = [&](size_t r, std::uint32_t id) -> std::optional<LinkEnd> {
        for (const SymbolSpot& spot : spots[r])
            if (spot.id == id && spot.drawn)
                return LinkEnd{spot.centre, spot.size / 2, rows[r].top, rows[r].height};
        return std::nullopt;
    };
    std::vector<Box> passed;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (row.height <= 0) continue;
        for (const Symbol& s : line(row.number).symbols) {
            for (const Link& link : s.links) {
                if (link.line <= 0 || link.target == 0) continue;
                const auto target = indexOf(link.line);
                if (!target) continue;
                const auto source = endOf(r, s.id), end = endOf(*target, link.target);
                if (!source || !end) continue;
                // What stands in the rows the link passes: texts, and symbols other than its ends.
                passed.clear();
                for (size_t k = std::min(r, *target); k <= std::max(r, *target); ++k) {
                    passed.insert(passed.end(), textsOf[k].begin(), textsOf[k].end());
                    for (const SymbolSpot& spot : spots[k])
                        if (spot.drawn && !(k == r && spot.id == s.id) &&
                            !(k == *target && spot.id == link.target))
                            passed.push_back(Box{spot.centre.x - spot.size / 2, spot.centre.y - spot.size / 2,
                                                 spot.size, spot.size});
                }
                LinkRoute route = routeLink(*source, *end, passed, schedule_);
                if (route.path.size() < 2) continue;
                const Point tip = route.path.back(), d = route.direction;
                const Colour colour = linkColour(link.type);
                add(list, Role::Link, row.number, LineShape{std::move(route.path), colour, 0.008, false});
                const double head = 0.04;
                const Point base{tip.x - d.x * head, tip.y - d.y * head};
                const Point across{-d.y * head / 2, d.x * head / 2};
                add(heads, Role::Link, row.number,
                    PolygonShape{
                        {tip, {base.x + across.x, base.y + across.y}, {base.x - across.x, base.y - across.y}},
                        colour,
                        std::nullopt});
            }
        }
    }
    std::move(heads.items.begin(), heads.items.end(), std::back_inserter(list.items));
}

} // namespace platform::drayline::render
