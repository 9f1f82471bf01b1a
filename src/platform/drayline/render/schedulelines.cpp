// The task lines' schedule: bars, symbols, their texts, the summary bars the chart draws
// itself, and the dependency links between lines.
#include "platform/drayline/render/pagelayout.h"

#include "platform/drayline/render/labelplacement.h"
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
    // Whether this line or one beside it draws frames or shades of its own.
    const auto styled = [&](size_t at) {
        return at < static_cast<size_t>(lineCount_) && !this->line(static_cast<int>(at) + 1).elements.empty();
    };
    const bool framed = styled(index) || styled(index + 1) || (index > 0 && styled(index - 1));
    const double baseSize = symbolBase(row.height);

    std::vector<PlacedSymbol> placed;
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
        placed.push_back(PlacedSymbol{x,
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
    const std::vector<std::pair<Box, size_t>> lineBars =
        symbolBars(bars, placed, row, line, keys, percent, barsFill);
    const std::vector<std::pair<double, double>> groups = symbolGroups(placed, keys, baseSize);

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
    const LabelScene scene{doc_,  schedule_, row.number, row.top, row.height, framed, points,
                           lineH, line,      placed,     keys,    lineBars,   groups};
    LineLabels labelsOf{scene, labels};
    for (size_t i = 0; i < line.symbols.size(); ++i) {
        const Symbol& s = line.symbols[i];
        const PlacedSymbol& p = placed[i];
        const ToolboxSymbol& tb = *p.tb;
        // What this pass adds draws or labels this symbol, whichever way the pass leaves.
        const Owned owned{{&grounds, &glyphs, &labels}, s.id};
        Colour fill = colourOf(s.color ? *s.color : tb.fill);
        if (symbolsFill && percent && !done && !isBaseline(tb) && p.x >= statusX)
            fill = colourOf(tb.fillAfterStatus);
        symbolGlyph(grounds, glyphs, labels, s, p, row.number, fill, highlightMarked, markedLeft,
                    markedRight);
        labelsOf.label(i);
    }
}

std::vector<std::pair<Box, size_t>> ChartLayout::symbolBars(PageList& bars, std::vector<PlacedSymbol>& placed,
                                                            const Row& row, const Line& line,
                                                            const std::vector<std::string>& keys,
                                                            std::optional<double> percent,
                                                            bool barsFill) const
{
    const double baseSize = symbolBase(row.height);
    const double left = schedule_.x - 1e-9, right = schedule_.right() + 1e-9;
    const bool done = percent && *percent >= 100;
    std::vector<std::pair<Box, size_t>> lineBars;
    const SymbolNumbers numbers(line);
    for (size_t i = 0; i < line.symbols.size(); ++i) {
        const Symbol& s = line.symbols[i];
        const Owned owned{{&bars}, s.id};
        for (const Bar& bar : s.bars) {
            if (bar.connector <= 0 || bar.target == 0 || bar.target == s.id) continue;
            const int to = numbers.of(bar.target);
            if (to == 0) continue;
            if (doc_.hideBaselineSummaryBar && s.toolbox == doc_.baselineSummarySymbols[0] &&
                bar.connector == doc_.baselineSummarySymbols[1])
                continue;
            const ToolboxConnector& tc = toolboxConnector(doc_, bar.connector);
            PlacedSymbol& end = placed[static_cast<size_t>(to - 1)];
            double x0 = placed[i].x, x1 = end.x;
            if (x1 < x0) std::swap(x0, x1);
            // A bar shorter than its symbols (a task of a day, a week of a long plan) is drawn as
            // long as a symbol, with smaller end symbols just outside its ends: centred on its ends
            // they would cover most of it, and the bar would read as one more triangle between two.
            if (x1 - x0 < baseSize && !isBaseline(*placed[i].tb)) {
                double mid = (x0 + x1) / 2;
                PlacedSymbol& first = placed[i].x <= end.x ? placed[i] : end;
                PlacedSymbol& last = placed[i].x <= end.x ? end : placed[i];
                first.size = std::min(first.size, baseSize * 0.6);
                last.size = std::min(last.size, baseSize * 0.6);
                // Within the window the whole of it stays inside the schedule's frame.
                if (mid >= schedule_.x && mid <= schedule_.right()) {
                    const double lo = mid - baseSize / 2 - first.size, hi = mid + baseSize / 2 + last.size;
                    if (hi - lo <= schedule_.w)
                        mid += std::max(0.0, schedule_.x - lo) + std::min(0.0, schedule_.right() - hi);
                }
                x0 = mid - baseSize / 2;
                x1 = mid + baseSize / 2;
                for (PlacedSymbol* q : {&first, &last}) {
                    q->x = q == &first ? x0 - q->size / 2 : x1 + q->size / 2;
                    q->lo = q->textLo = q->x - q->size / 2;
                    q->hi = q->textHi = q->x + q->size / 2;
                }
            }
            // A bar of one task carries that task's texts round it; a bar that joins two tasks'
            // symbols (a row's bar) belongs to neither, and each keeps its texts by its symbol.
            // The symbol that ends the bar places its texts (not its date) round the whole bar
            // too, so that a name on a finish may stand before the bar's start, by its own bar.
            const bool ownTask = sameTask(keys, i, static_cast<size_t>(to - 1));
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
    return lineBars;
}

void ChartLayout::symbolGlyph(PageList& grounds, PageList& glyphs, PageList& labels, const Symbol& s,
                              const PlacedSymbol& p, int rowNumber, Colour fill, bool highlightMarked,
                              bool& markedLeft, bool& markedRight) const
{
    const ToolboxSymbol& tb = *p.tb;
    if (s.when < start_ || s.when > end_) {
        // Beyond the window: a mark at the frame tells that the line goes on.
        const bool before = s.when < start_;
        bool& marked = before ? markedLeft : markedRight;
        if (!marked && !isBaseline(tb)) {
            marked = true;
            const double edge = before ? schedule_.x : schedule_.right();
            const double inward = before ? kMark : -kMark;
            add(glyphs, Role::Symbol, rowNumber,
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
            add(grounds, Role::Symbol, rowNumber, shadowOf(glyph, tb.shadowSize, colourOf(tb.shadowColor)));
        // A symbol the refresh moved shows on a yellow ground while the chart asks for it.
        if (s.highlight && highlightMarked) {
            const double halo = p.size * 1.7;
            add(grounds, Role::Symbol, rowNumber,
                RectShape{
                    {p.x - halo / 2, p.y - halo / 2, halo, halo}, Colour{255, 230, 0}, Colour{230, 160, 0}});
        }
        add(glyphs, Role::Symbol, rowNumber, glyph);
        // The highlight's gleam lies over every symbol: it goes with the texts, which stand
        // clear of the symbols.
        if (tb.highlight)
            if (const auto gleam = highlightOf(glyph)) add(labels, Role::Symbol, rowNumber, *gleam);
        if (!s.hyperlink.empty())
            glyphs.links.push_back(
                LinkArea{Box{p.x - p.size / 2, p.y - p.size / 2, p.size, p.size}, s.hyperlink});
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
