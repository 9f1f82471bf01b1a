#include "platform/drayline/render/datagraphs.h"

#include "platform/drayline/render/cellvalues.h"
#include "platform/drayline/render/scaleheadings.h"
#include "platform/drayline/render/textfit.h"
#include "platform/drayline/render/textshaper.h"

#include "common/dates.h"
#include "common/text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace platform::drayline::render {

namespace {

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kRule{170, 170, 170};
constexpr Colour kFaintRule{225, 225, 225};
constexpr double kHairline = 0.005;
constexpr double kLabelStrip = 0.6; // inches of axis labels left of the plot
constexpr double kAxisStrip = 0.65; // inches of axis labels right of a graph over the task lines
constexpr double kTick = 0.05;
constexpr double kKeyRow = 0.16;
constexpr double kPad = 0.04;

void add(std::vector<Item>& items, Shape shape)
{
    items.push_back(Item{Role::Graph, 0, std::move(shape)});
}

void text(std::vector<Item>& items, std::string value, Box box, double points, Align align,
          Colour colour = kBlack)
{
    if (value.empty() || box.w <= 0 || box.h <= 0) return;
    add(items, TextRun{std::move(value), box, points, false, colour, align});
}

// A colour between `c` and white, for bars drawn behind the task lines.
Colour pale(Colour c)
{
    auto mix = [](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * 3 / 4); };
    return Colour{mix(c.r), mix(c.g), mix(c.b)};
}

bool flag(const ValueSet& set, const char* name)
{
    auto it = set.show.find(name);
    return it != set.show.end() && it->second;
}

// The unit a set's values are in ("h" for hours of work); empty for money and plain numbers.
std::string valueUnitOf(const ValueSet& set)
{
    const Variant* unit = set.extra.find("Unit");
    return unit ? common::trim(unit->toText()) : std::string();
}

// 1234.5 -> "1,234.5"; at most two decimals, none when the step is whole.
std::string numberText(double value, bool currency, const Money& money, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string digits = buffer;
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    if (point != std::string::npos) {
        std::string fraction = digits.substr(point + 1);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        if (!fraction.empty()) grouped += "." + fraction;
    }
    const bool negative = value < 0 && std::fabs(value) >= 0.5 * std::pow(10.0, -decimals);
    return std::string(negative ? "-" : "") + (currency ? withSymbol(money, grouped) : grouped);
}

struct Scale {
    double low = 0, high = 1, step = 0.2;
    int decimals = 1;
};

int decimalsOf(double step)
{
    int decimals = 0;
    while (decimals < 2 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return decimals;
}

// The graph's own scale when it set one; else 0 (or the lowest value) to a rounded top in 4 to
// 6 steps.
Scale scaleOf(const DataGraph& graph, double lowest, double highest, bool any, bool currency)
{
    Scale s;
    if (graph.highY > graph.lowY) {
        s.low = graph.lowY;
        s.high = graph.highY;
        s.step = graph.incY > 0 && (s.high - s.low) / graph.incY <= 50 ? graph.incY : (s.high - s.low) / 5;
        s.decimals = decimalsOf(s.step);
        return s;
    }
    if (!any) {
        s.decimals = decimalsOf(s.step);
        return s;
    }
    double low = std::min(0.0, lowest), high = std::max(0.0, highest);
    if (high - low <= 0) high = low + 1;
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0, 20.0}) {
        // Money is levelled at whole units of the currency, never "$0.2".
        const double step = currency ? std::max(1.0, factor * magnitude) : factor * magnitude;
        const double from = std::floor(low / step + 1e-9) * step;
        const int steps = static_cast<int>(std::ceil((high - from) / step - 1e-9));
        if (steps <= 6) {
            s.low = from;
            s.step = step;
            s.high = from + step * std::max(steps, 1);
            break;
        }
    }
    s.decimals = decimalsOf(s.step);
    return s;
}

// The value sets a graph includes, by name.
std::vector<const ValueSet*> setsOf(const ChartDocument& doc, const DataGraph& graph)
{
    std::vector<const ValueSet*> sets;
    for (const auto& name : graph.sets)
        for (const auto& set : doc.valueSets)
            if (!set.name.empty() && common::iequals(common::trim(set.name), common::trim(name))) {
                sets.push_back(&set);
                break;
            }
    return sets;
}

bool holdsOtherThanZero(const ChartDocument& doc, const DataGraph& graph)
{
    for (const ValueSet* set : setsOf(doc, graph))
        for (const auto& [when, value] : set->values)
            if (value != 0) return true;
    return false;
}

bool overSchedule(const DataGraph& graph)
{
    return graphShown(graph) && graph.inSchedule;
}

// One period's value of a set, with the dates it covers.
struct Period {
    DateTime from, to;
    double value;
};

// The set's values in period order from its first to its last stored period, the periods
// between holding 0; a cumulative set shows its running total. Only the periods that end after
// `from` and start before `to` are listed (those before add to the running total), however many
// there are: a plan of centuries has tens of thousands of weeks, and each is drawn.
std::vector<Period> periodsOf(const ValueSet& set, TimeUnit unit, int weekStart, DateTime from, DateTime to)
{
    std::vector<Period> periods;
    if (set.values.empty()) return periods;
    const DateTime last = set.values.rbegin()->first;
    const bool cumulative = flag(set, "graphcumulative");
    double total = 0;
    auto value = set.values.begin();
    for (DateTime start = periodStart(value->first, unit, weekStart); start <= last && start < to;) {
        const DateTime end = periodsAfter(start, unit, 1);
        if (end <= start) break;
        double sum = 0;
        for (; value != set.values.end() && value->first < end; ++value)
            sum += value->second;
        total += sum;
        if (end > from) periods.push_back(Period{start, end, cumulative ? total : sum});
        start = end;
    }
    return periods;
}

class GraphPainter {
  public:
    GraphPainter(const ChartDocument& doc, const GraphFrame& frame, std::vector<Item>& items)
        : doc_(doc), frame_(frame), items_(items)
    {
        unit_ = unitOf(doc.valueSetAlignment).value_or(TimeUnit::Month);
        const double minutes = static_cast<double>((frame.end - frame.start).count());
        minutesPerInch_ = minutes > 0 ? minutes / std::max(0.01, frame.schedule.w - 2 * frame.margin) : 1;
        money_ = moneyOf(doc);
        // The dates at the schedule's edges, a day wider: a period beyond them has nothing to draw.
        const auto edge = std::chrono::minutes(static_cast<long>(std::ceil(frame.margin * minutesPerInch_)));
        shownFrom_ = common::addDays(frame.start - edge, -1);
        shownTo_ = common::addDays(frame.end + edge, 1);
    }

    // A graph in a band of its own: frame, grid, labels, key, the sets.
    void band(const DataGraph& graph, double top)
    {
        const Box plot{frame_.schedule.x, top, frame_.schedule.w, graph.height};
        add(items_, RectShape{Box{frame_.tableLeft, top, frame_.tableRight - frame_.tableLeft, graph.height},
                              std::nullopt, kRule, 0.01});
        draw(graph, Box{plot.x, plot.y + kPad * 2, plot.w, plot.h - kPad * 3}, false);
        key(graph, plot);
    }

    // A graph over the task-line area: its lines behind the bars, its scale from the bottom of
    // the area up to `Height` of it (all of it for a height of 1 or more), its levels in the
    // strip right of the schedule and its sets named in the page's foot. Sets of nothing but
    // zeroes (a plan without costs) draw neither a flat line nor a meaningless axis.
    void overlay(const DataGraph& graph)
    {
        const Box& s = frame_.schedule;
        const double share = std::clamp(graph.height, 0.05, 1.0);
        const Box area{s.x, s.bottom() - s.h * share + kPad, s.w, s.h * share - 2 * kPad};
        const auto drawn = draw(graph, area, true);
        if (!drawn) return;
        // One strip holds one scale: a second graph over the task lines is named, not levelled.
        if (!axisDrawn_) axis(drawn->scale, area, drawn->currency, drawn->unit);
        axisDrawn_ = true;
        for (const ValueSet* set : setsOf(doc_, graph))
            keyed_.push_back({set, graph.lineBar == "line"});
    }

    // The key of the graphs over the task lines: one row centred in the page's foot, between
    // its date and its page number.
    void footKey()
    {
        const Box& band = frame_.keyBand;
        if (keyed_.empty() || band.w <= 0 || band.h <= 0) return;
        const double points = std::max(kLegibleFloor, frame_.points * 0.8);
        constexpr double sample = 0.26, gap = 0.15;
        std::vector<double> widths;
        double total = 0;
        for (const Keyed& k : keyed_) {
            const double w = sample + TextShaper::shared().width(k.set->name, points, false) + 0.02;
            if (total + w > band.w) break;
            widths.push_back(w);
            total += w + gap;
        }
        double x = band.x + std::max(0.0, (band.w - (total - gap)) / 2);
        const double mid = band.y + band.h / 2;
        for (size_t i = 0; i < widths.size(); ++i) {
            const Keyed& k = keyed_[i];
            const Colour colour = colourOf(k.set->lineColor);
            if (k.line)
                add(items_, LineShape{{{x, mid}, {x + 0.2, mid}}, colour, 0.02, false});
            else
                add(items_, RectShape{Box{x + 0.04, mid - 0.04, 0.12, 0.08}, colour, std::nullopt});
            text(items_, k.set->name, Box{x + sample, band.y, widths[i] - sample, band.h}, points,
                 Align::Left, colour);
            x += widths[i] + gap;
        }
    }

  private:
    double xOf(DateTime when) const
    {
        return frame_.schedule.x + frame_.margin +
               static_cast<double>((when - frame_.start).count()) / minutesPerInch_;
    }

    // What a graph drew: its scale, and whether its values are money.
    struct Drawn {
        Scale scale;
        bool currency = false;
        std::string unit; // shown after each level: the sets' common unit
    };

    // The graph's sets in `area`; nothing, and no result, for a graph over the task lines whose
    // values in the window are all 0.
    std::optional<Drawn> draw(const DataGraph& graph, Box area, bool over)
    {
        if (area.h <= 0.02) return std::nullopt;
        const auto sets = setsOf(doc_, graph);
        std::vector<std::vector<Period>> series;
        double lowest = 0, highest = 0;
        bool any = false, currency = false, nonZero = false;
        std::optional<std::string> unit;
        for (const ValueSet* set : sets) {
            series.push_back(periodsOf(*set, unit_, doc_.work.weekStart, shownFrom_, shownTo_));
            currency = currency || flag(*set, "currency");
            // Sets of different units share no unit on the axis.
            if (!unit)
                unit = valueUnitOf(*set);
            else if (*unit != valueUnitOf(*set))
                unit = std::string();
            for (const Period& period : series.back()) {
                if (period.to <= frame_.start || period.from >= frame_.end) continue;
                lowest = any ? std::min(lowest, period.value) : period.value;
                highest = any ? std::max(highest, period.value) : period.value;
                any = true;
                nonZero = nonZero || period.value != 0;
            }
        }
        if (over && !nonZero) return std::nullopt;
        const Scale scale = scaleOf(graph, lowest, highest, any, currency);
        auto yOf = [&](double value) {
            const double share =
                (std::clamp(value, scale.low, scale.high) - scale.low) / (scale.high - scale.low);
            return area.bottom() - share * area.h;
        };
        const std::string suffix = currency || !unit || unit->empty() ? std::string() : " " + *unit;
        if (!over) grid(scale, area, yOf, currency, suffix, nonZero);

        const bool bars = graph.lineBar != "line";
        const double labelPoints = std::max(kLegibleFloor, frame_.points * 0.75);
        for (size_t k = 0; k < sets.size(); ++k) {
            const ValueSet& set = *sets[k];
            const Colour colour = colourOf(set.lineColor);
            const bool ignoreZeroes = flag(set, "ignorezeroes");
            const bool numeric = flag(set, "numeric");
            std::vector<Point> points;
            auto flush = [&] {
                if (points.size() >= 2)
                    add(items_, LineShape{points, colour, over ? 0.012 : 0.015, false});
                else if (points.size() == 1)
                    add(items_, RectShape{Box{points[0].x - 0.015, points[0].y - 0.015, 0.03, 0.03}, colour,
                                          std::nullopt});
                points.clear();
            };
            for (const Period& period : series[k]) {
                const double x0 = std::max(frame_.schedule.x, xOf(period.from));
                const double x1 = std::min(frame_.schedule.right(), xOf(period.to));
                if (x1 <= x0) continue;
                if (ignoreZeroes && period.value == 0) {
                    flush();
                    continue;
                }
                const double y = yOf(period.value);
                double mid = (xOf(period.from) + xOf(period.to)) / 2;
                if (bars) {
                    const double gap = (x1 - x0) * 0.1;
                    const double width = (x1 - x0 - 2 * gap) / static_cast<double>(sets.size());
                    const double left = x0 + gap + width * static_cast<double>(k);
                    const double base = yOf(std::clamp(0.0, scale.low, scale.high));
                    mid = left + width / 2;
                    if (period.value != 0 && width > 0)
                        add(items_, RectShape{Box{left, std::min(y, base), width, std::fabs(base - y)},
                                              over ? pale(colour) : colour, std::nullopt});
                } else {
                    // A period the window cuts (the plan's first and last month, week or quarter)
                    // has its point in the part that shows, so that no period in view is lost.
                    if (mid < x0 || mid > x1) mid = (x0 + x1) / 2;
                    points.push_back(Point{mid, y});
                }
                if (numeric && period.value != 0 && x1 - x0 >= 0.3)
                    text(items_, numberText(period.value, flag(set, "currency"), money_, scale.decimals),
                         Box{mid - 0.4, y - 0.16, 0.8, 0.14}, labelPoints, Align::Centre, colour);
            }
            flush();
        }
        return Drawn{scale, currency, suffix};
    }

    template <typename YOf>
    void grid(const Scale& scale, const Box& area, YOf yOf, bool currency, const std::string& suffix,
              bool levels)
    {
        // Sets of nothing but zeroes (a plan without costs) get their base line, not levels of
        // a scale they do not have.
        if (!levels) {
            add(items_,
                LineShape{{{area.x, area.bottom()}, {area.right(), area.bottom()}}, kRule, kHairline, false});
            return;
        }
        const double labelPoints = std::max(kLegibleFloor, frame_.points * 0.75);
        const double stripLeft = std::max(frame_.tableLeft, area.x - kLabelStrip);
        const int steps = static_cast<int>(std::round((scale.high - scale.low) / scale.step));
        // A low band labels every second (or third ...) level, so that no two labels touch.
        const double labelH = labelPoints / 72 * 1.3;
        const int every = std::max(1, static_cast<int>(std::ceil(labelH / (area.h / std::max(1, steps)))));
        for (int i = 0; i <= steps; ++i) {
            const double value = scale.low + scale.step * i;
            const double y = yOf(value);
            add(items_,
                LineShape{{{area.x, y}, {area.right(), y}}, i == 0 ? kRule : kFaintRule, kHairline, false});
            if (i % every != 0) continue;
            // A level too wide for the strip is set smaller or reads "###", never cut.
            const double width = area.x - stripLeft - kPad;
            const Fitted fitted = fitText(numberText(value, currency, money_, scale.decimals) + suffix, width,
                                          labelPoints, false, Fit::Value);
            text(items_, fitted.text, Box{stripLeft, y - labelH / 2, width, labelH}, fitted.points,
                 Align::Right);
        }
    }

    // The value axis of a graph over the task lines: a rule down the schedule's right edge, its
    // levels ticked and labelled in the strip beside it, clear of every cell and bar.
    void axis(const Scale& scale, const Box& area, bool currency, const std::string& suffix)
    {
        const Box& strip = frame_.axisStrip;
        if (strip.w <= kTick + 0.1) return;
        const double labelPoints = std::max(kLegibleFloor, frame_.points * 0.75);
        const double labelH = labelPoints / 72 * 1.3;
        const int steps = static_cast<int>(std::round((scale.high - scale.low) / scale.step));
        const int every = std::max(1, static_cast<int>(std::ceil(labelH / (area.h / std::max(1, steps)))));
        const double x = strip.x;
        add(items_, LineShape{{{x, area.y}, {x, area.bottom()}}, kRule, kHairline, false});
        for (int i = 0; i <= steps; ++i) {
            const double value = scale.low + scale.step * i;
            const double y = area.bottom() - (value - scale.low) / (scale.high - scale.low) * area.h;
            add(items_, LineShape{{{x, y}, {x + kTick, y}}, kRule, kHairline, false});
            if (i % every != 0) continue;
            const double width = strip.w - kTick - 0.04;
            const Fitted fitted = fitText(numberText(value, currency, money_, scale.decimals) + suffix, width,
                                          labelPoints, false, Fit::Value);
            // Kept within the strip's height, so that the lowest label does not reach the band below.
            const double top =
                std::clamp(y - labelH / 2, strip.y, std::max(strip.y, strip.bottom() - labelH));
            text(items_, fitted.text, Box{x + kTick + 0.03, top, width, labelH}, fitted.points, Align::Left);
        }
    }

    // The names of the graph's sets in their colours, left of the labels (or inside the plot
    // when the table leaves no room).
    void key(const DataGraph& graph, const Box& plot)
    {
        const auto sets = setsOf(doc_, graph);
        if (sets.empty()) return;
        const double roomLeft = plot.x - kLabelStrip - frame_.tableLeft;
        double x = roomLeft >= 0.8 ? frame_.tableLeft + 0.08 : plot.x + 0.08;
        const double width = roomLeft >= 0.8 ? roomLeft - 0.12 : std::min(2.0, plot.w / 3);
        double y = plot.y + kPad;
        for (const ValueSet* set : sets) {
            if (y + kKeyRow > plot.bottom()) break;
            const Colour colour = colourOf(set->lineColor);
            const double mid = y + kKeyRow / 2;
            if (graph.lineBar == "line")
                add(items_, LineShape{{{x, mid}, {x + 0.2, mid}}, colour, 0.02, false});
            else
                add(items_, RectShape{Box{x + 0.04, mid - 0.04, 0.12, 0.08}, colour, std::nullopt});
            text(items_, set->name, Box{x + 0.26, y, width - 0.26, kKeyRow},
                 std::max(kLegibleFloor, frame_.points * 0.8), Align::Left, colour);
            y += kKeyRow;
        }
    }

    struct Keyed {
        const ValueSet* set;
        bool line;
    };

    const ChartDocument& doc_;
    const GraphFrame& frame_;
    std::vector<Item>& items_;
    std::vector<Keyed> keyed_;
    bool axisDrawn_ = false;
    TimeUnit unit_ = TimeUnit::Month;
    double minutesPerInch_ = 1;
    DateTime shownFrom_{}, shownTo_{}; // the periods drawn meet these dates
    Money money_;                      // how the chart writes money
};

} // namespace

bool graphShown(const DataGraph& graph)
{
    return graph.drawn();
}

double dataGraphBands(const ChartDocument& doc)
{
    double bands = 0;
    for (const auto& graph : doc.graphs)
        if (graphShown(graph) && !graph.inSchedule) bands += graph.height;
    return bands;
}

double scheduleAxisStrip(const ChartDocument& doc)
{
    for (const auto& graph : doc.graphs)
        if (overSchedule(graph) && holdsOtherThanZero(doc, graph)) return kAxisStrip;
    return 0;
}

std::vector<Item> layoutDataGraphs(const ChartDocument& doc, const GraphFrame& frame)
{
    std::vector<Item> items;
    GraphPainter painter(doc, frame, items);
    for (const auto& graph : doc.graphs)
        if (overSchedule(graph)) painter.overlay(graph);
    painter.footKey();
    double top = frame.bandsTop;
    for (const auto& graph : doc.graphs) {
        if (!graphShown(graph) || graph.inSchedule) continue;
        painter.band(graph, top);
        top += graph.height;
    }
    return items;
}

} // namespace platform::drayline::render
