#include "platform/drayline/render/pagelayout.h"

#include "platform/drayline/render/cellvalues.h"
#include "platform/drayline/render/datagraphs.h"
#include "platform/drayline/render/layoutparts.h"
#include "platform/drayline/render/scaleheadings.h"
#include "platform/drayline/render/shapes.h"
#include "platform/drayline/render/textfit.h"
#include "platform/drayline/render/textshaper.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::drayline::render {

using namespace detail;

namespace {

// The glyphs of every text of the list, shaped here on the layout's thread: the painter, which
// draws the pages one after another, then only places them.
void shapeTexts(std::vector<Item>& items, size_t from = 0)
{
    for (size_t i = from; i < items.size(); ++i)
        if (auto* run = std::get_if<TextRun>(&items[i].shape); run && !run->shaped && !run->text.empty())
            run->shaped = TextShaper::shared().shape(run->text, run->points, run->bold);
}

// A toolbox symbol drawn outside the schedule (a stoplight, a legend sample) as on the lines:
// its shadow under it and its highlight's gleam over it when the toolbox asks for them.
void addToolboxGlyph(PageList& list, Role role, int line, const ToolboxSymbol& tb, const GlyphShape& glyph)
{
    if (tb.shadow) add(list, role, line, shadowOf(glyph, tb.shadowSize, colourOf(tb.shadowColor)));
    add(list, role, line, glyph);
    if (tb.highlight)
        if (const auto gleam = highlightOf(glyph)) add(list, role, line, *gleam);
}

} // namespace

ChartLayout::ChartLayout(const ChartDocument& doc) : ChartLayout(doc, ChartSketch::of(doc), 1, {}, nullptr) {}

// The pages as the read cut them, when it did.
ChartLayout::ChartLayout(const PartialChart& chart)
    : ChartLayout(chart.doc, chart.sketch, chart.firstLine, chart.pageStarts,
                  chart.symbolFacts ? &*chart.symbolFacts : nullptr)
{
}

ChartLayout::ChartLayout(const ChartDocument& doc, const ChartSketch& sketch, int firstLine,
                         std::vector<int> starts, const SymbolFacts* facts)
    : doc_(doc), cellTexts_(doc), lines_(doc.lines), firstLine_(firstLine),
      lineCount_(static_cast<int>(sketch.size())),
      pageStarts_(starts.empty() ? pageStarts(doc, sketch) : std::move(starts))
{
    chartPoints_ = textPoints(doc, 1, 10);
    cellPoints_ = textPoints(doc, 2, 8);
    if (auto it = doc.textItems.find(2); it != doc.textItems.end() && it->second.style)
        cellStyle_ = *it->second.style;
    defaultRow_ = scheduleHeight(doc) / std::max(1, doc.linesPerPage);

    // Vertical bands: margin, titles, heading band, task lines, graphs, legend, margin.
    double y = kMargin;
    for (const auto& title : doc.titles)
        if (!title.empty()) y += kTitleLine;
    int headingRows = 0;
    for (const auto& heading : doc.headings)
        if (!common::iequals(heading.unit, "none") && !heading.unit.empty()) ++headingRows;
    headerTop_ = y;
    headerHeight_ = kColumnHeading + kHeadingRow * headingRows;
    const double linesTop = headerTop_ + headerHeight_;
    const double linesHeight = scheduleHeight(doc);
    legendTop_ = linesTop + linesHeight + dataGraphBands(doc);

    // Columns 1..10 left of the time scale, 11..20 right of it.
    double columnsWidth = 0;
    for (const auto& column : doc.columns)
        if (column.width > 0 && !column.hidden) columnsWidth += column.width;
    // A graph over the task lines takes a strip right of the time scale for its levels.
    const double axisStrip = scheduleAxisStrip(doc);
    const double scheduleWidth =
        std::max(kMinSchedule, doc.pageWidth - 2 * kMargin - columnsWidth - axisStrip);
    double x = kMargin;
    tableLeft_ = x;
    for (int c = 1; c <= kColumns; ++c) {
        if (c == 11) {
            schedule_ = Box{x, linesTop, scheduleWidth, linesHeight};
            x += scheduleWidth + axisStrip;
        }
        const Column& column = doc.columns[static_cast<size_t>(c - 1)];
        if (column.width > 0 && !column.hidden) {
            columns_[static_cast<size_t>(c - 1)] = Box{x, linesTop, column.width, linesHeight};
            x += column.width;
        }
    }
    tableRight_ = x;

    // The time window; a chart without one shows its symbols' dates.
    std::optional<DateTime> first = doc.start, last = doc.end;
    if (!first || !last) {
        std::optional<DateTime> low, high;
        if (facts) {
            low = facts->earliest;
            high = facts->latest;
        }
        for (size_t i = 0; i < sketch.size(); ++i)
            for (auto s = sketch.symbolsBegin(i); s != sketch.symbolsEnd(i); ++s) {
                if (!low || s->when < *low) low = s->when;
                if (!high || s->when > *high) high = s->when;
            }
        if (!first)
            first = low ? common::addDays(common::startOfDay(*low), -1) : common::makeDate(2000, 1, 1);
        if (!last) last = high ? common::addDays(common::startOfDay(*high), 2) : common::addDays(*first, 30);
    }
    // The window's end is a day: what falls on it is drawn, up to its midnight.
    if (doc.end) last = common::addDays(common::startOfDay(*last), 1);
    start_ = *first;
    end_ = *last > *first ? *last : common::addDays(*first, 1);
    // The scale begins and ends on its finest heading's own unit: a week the window cuts at either
    // end would be a sliver of a column too narrow for its date.
    std::vector<std::pair<std::string, int>> units;
    for (const auto& heading : doc.headings)
        if (!common::iequals(heading.unit, "none") && !heading.unit.empty())
            units.emplace_back(heading.unit, heading.count);
    std::tie(start_, end_) = wholePeriods(start_, end_, units, doc.work.weekStart);
    // Half the largest symbol is kept inside the time scale at both ends, so that a symbol on
    // the window's first or last day is drawn whole, clear of the columns.
    edgeMargin_ = std::min((facts ? widestSymbol(*facts) : widestSymbol(sketch)) / 2, schedule_.w / 8);
    minutesPerInch_ = static_cast<double>((end_ - start_).count()) / (schedule_.w - 2 * edgeMargin_);

    if (doc.summaryBarDisplay == 2) {
        // The bars span the symbols of the lines below each summary, which facts do not tell.
        if (facts)
            throw std::logic_error("a chart drawing its own summary bars is laid out without its symbols");
        rollUpSummaries(sketch);
    }

    // The furniture every page shares is laid out once.
    frame(furniture_, 0);
    titles(furniture_);
    columnHeadings(furniture_);
    timeScale(furniture_);
    legend(furniture_);
    GraphFrame graphs;
    graphs.schedule = schedule_;
    graphs.tableLeft = tableLeft_;
    graphs.tableRight = tableRight_;
    graphs.bandsTop = linesTop + linesHeight;
    graphs.start = start_;
    graphs.end = end_;
    graphs.margin = edgeMargin_;
    graphs.points = cellPoints_;
    graphs.axisStrip = Box{schedule_.right(), linesTop, axisStrip, linesHeight};
    // The foot's middle, clear of the date at its left and the page number at its right.
    const double footSide = TextShaper::shared().width("Page 888 of 888", footerPoints(), false) + 0.2;
    const Box foot = footerBox();
    graphs.keyBand = Box{foot.x + footSide, foot.y, std::max(0.0, foot.w - 2 * footSide), foot.h};
    for (Item& item : layoutDataGraphs(doc, graphs))
        furniture_.items.push_back(std::move(item));
    shapeTexts(furniture_.items);
}

double ChartLayout::symbolBase(double rowHeight) const
{
    return std::clamp(kSymbolInches * doc_.globalSymbolSize, 0.02,
                      std::max(0.02, rowHeight * kSymbolRowShare));
}

double ChartLayout::widestSymbol(const ChartSketch& sketch) const
{
    // The few toolbox symbols that are baselines, found once rather than for every symbol: by
    // number for the numbers a toolbox has, by a look through the others.
    std::vector<int> baselines;
    std::vector<char> baselineByNumber;
    constexpr int kNumbered = 4096;
    for (const auto& [number, symbol] : doc_.toolboxSymbols)
        if (isBaseline(symbol)) {
            baselines.push_back(number);
            if (number >= 0 && number < kNumbered) {
                if (baselineByNumber.size() <= static_cast<size_t>(number))
                    baselineByNumber.resize(static_cast<size_t>(number) + 1, 0);
                baselineByNumber[static_cast<size_t>(number)] = 1;
            }
        }
    const auto baseline = [&](int toolbox) {
        if (toolbox >= 0 && toolbox < kNumbered)
            return static_cast<size_t>(toolbox) < baselineByNumber.size() &&
                   baselineByNumber[static_cast<size_t>(toolbox)] != 0;
        return std::find(baselines.begin(), baselines.end(), toolbox) != baselines.end();
    };
    double widest = 0;
    for (size_t i = 0; i < sketch.size(); ++i) {
        const LineSketch& line = sketch.line(i);
        if (sketch.symbolsBegin(i) == sketch.symbolsEnd(i) || line.rolledUp) continue;
        // A line's symbols are sized from one base by their own factors, a larger factor never a
        // smaller symbol: the line's largest factor of each kind sizes its widest symbol of that kind.
        double plain = 0, lower = 0;
        for (auto s = sketch.symbolsBegin(i); s != sketch.symbolsEnd(i); ++s) {
            const double factor = s->size && *s->size > 0 ? *s->size : 1.0;
            double& largest = baseline(s->toolbox) ? lower : plain;
            largest = std::max(largest, factor);
        }
        const double height = rowHeight(line.height), base = symbolBase(height);
        if (plain > 0) widest = std::max(widest, symbolSize(base, height, plain, false));
        if (lower > 0) widest = std::max(widest, symbolSize(base, height, lower, true));
    }
    // A chart drawn before its lines are added still leaves room for symbols of the set size.
    return widest > 0 ? widest : symbolBase(defaultRow_);
}

double ChartLayout::widestSymbol(const SymbolFacts& facts) const
{
    // As widestSymbol of the symbols themselves: each line's largest factor of a toolbox symbol
    // sizes its widest symbol of that kind.
    double widest = 0;
    for (const SymbolFacts::Largest& largest : facts.largest) {
        const double height = rowHeight(largest.height), base = symbolBase(height);
        widest = std::max(widest, symbolSize(base, height, largest.factor,
                                             isBaseline(toolboxSymbol(doc_, largest.toolbox))));
    }
    return widest > 0 ? widest : symbolBase(defaultRow_);
}

int ChartLayout::pages() const
{
    return std::max(1, static_cast<int>(pageStarts_.size()));
}

double ChartLayout::xOf(DateTime when) const
{
    return schedule_.x + edgeMargin_ + static_cast<double>((when - start_).count()) / minutesPerInch_;
}

std::optional<Box> ChartLayout::columnBox(int column) const
{
    if (column < 1 || column > kColumns) return std::nullopt;
    return columns_[static_cast<size_t>(column - 1)];
}

double ChartLayout::rowHeight(const Line& line) const
{
    return rowHeight(line.height);
}

double ChartLayout::rowHeight(const std::optional<double>& ownHeight) const
{
    if (ownHeight && *ownHeight > 0) return *ownHeight;
    return defaultRow_;
}

const Line& ChartLayout::line(int number) const
{
    const long at = static_cast<long>(number) - firstLine_;
    if (at < 0 || at >= static_cast<long>(lines_.size()))
        throw common::AppError(common::err::badFile,
                               "Line " + std::to_string(number) + " of the chart was not read for its page.",
                               "drayline");
    return lines_[static_cast<size_t>(at)];
}

PageList ChartLayout::page(int page, bool withFurniture) const
{
    PageList list;
    list.width = doc_.pageWidth;
    list.height = doc_.pageHeight;
    if (withFurniture) list.items = furniture_.items;
    list.shared = list.items.size();

    const auto [first, end] = pageLines(pageStarts_, lineCount_, page);
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(std::max(0, end - first)));
    double y = schedule_.y;
    for (int number = first; number < end; ++number) {
        const Line& line = this->line(number);
        if (line.rolledUp) {
            rows.push_back(Row{number, y, 0});
            continue;
        }
        const double h = rowHeight(line);
        rows.push_back(Row{number, y, h});
        y += h;
    }
    // Lines of their own height that together run past the task lines' area are shrunk alike to
    // fit it, so that no line of the page is drawn past its bottom or lost.
    if (const double used = y - schedule_.y; used > schedule_.h && schedule_.h > 0) {
        const double scale = schedule_.h / used;
        for (Row& row : rows) {
            row.top = schedule_.y + (row.top - schedule_.y) * scale;
            row.height *= scale;
        }
        y = schedule_.bottom();
    }
    // Drawn in layers over the whole page, so that the painter can draw each layer's items
    // of one style together: shades, rules, cells, frames, bars, links, symbols, their texts.
    PageList frames;
    for (const Row& row : rows)
        if (row.height > 0) lineStyles(list, frames, row, line(row.number));
    for (const Row& row : rows)
        if (row.height > 0)
            rule(list, Role::Grid, {tableLeft_, row.top + row.height}, {tableRight_, row.top + row.height},
                 kFaintRule);
    for (const Row& row : rows) {
        if (row.height <= 0) continue;
        const Line& line = this->line(row.number);
        cells(list, row, line);
        if (!line.hyperlink.empty())
            list.links.push_back(
                LinkArea{Box{tableLeft_, row.top, tableRight_ - tableLeft_, row.height}, line.hyperlink});
    }
    std::move(frames.items.begin(), frames.items.end(), std::back_inserter(list.items));
    // Vertical rules of the columns and the time scale's frame over the task lines.
    const double bottom = std::max(y, schedule_.bottom());
    list.clip = Box{schedule_.x, schedule_.y, schedule_.w, bottom - schedule_.y};
    for (const auto& box : columns_)
        if (box) rule(list, Role::Grid, {box->right(), headerTop_}, {box->right(), bottom});
    rule(list, Role::Grid, {schedule_.x, headerTop_}, {schedule_.x, bottom});
    rule(list, Role::Grid, {schedule_.right(), headerTop_}, {schedule_.right(), bottom});

    if (doc_.current && miscSwitch(doc_, "Showcurrentdateline", false)) {
        const double x = xOf(*doc_.current);
        if (x >= schedule_.x && x <= schedule_.right())
            add(list, Role::CurrentDate, 0, LineShape{{{x, schedule_.y}, {x, bottom}}, kRed, 0.015, true});
    }
    PageList bars, grounds, glyphs, texts;
    std::vector<std::vector<SymbolSpot>> spots(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].height > 0)
            symbols(bars, grounds, glyphs, texts, spots[r], rows[r], line(rows[r].number));
    // Within a layer the items of one colour go together: each colour is then one path.
    for (PageList* layer : {&bars, &grounds, &glyphs})
        sortByStyle(layer->items);
    std::move(bars.items.begin(), bars.items.end(), std::back_inserter(list.items));
    std::move(glyphs.links.begin(), glyphs.links.end(), std::back_inserter(list.links));
    if (doc_.showLinks) links(list, rows, first, spots, texts);
    for (PageList* layer : {&grounds, &glyphs, &texts})
        std::move(layer->items.begin(), layer->items.end(), std::back_inserter(list.items));
    footer(list, page);
    shapeTexts(list.items, list.shared);
    return list;
}

void ChartLayout::frame(PageList& list, int) const
{
    add(list, Role::Frame, 0,
        RectShape{Box{kMargin / 2, kMargin / 2, doc_.pageWidth - kMargin, doc_.pageHeight - kMargin},
                  std::nullopt, kRule, 0.01});
}

void ChartLayout::titles(PageList& list) const
{
    double y = kMargin;
    const double width = doc_.pageWidth - 2 * kMargin;
    // The titles' background colour, behind all of them.
    if (const Variant* back = doc_.titleProps.find("Backgroundcolor"); back && !back->isEmpty()) {
        const auto lines =
            std::count_if(doc_.titles.begin(), doc_.titles.end(), [](const auto& t) { return !t.empty(); });
        try {
            if (lines > 0)
                add(list, Role::Title, 0,
                    RectShape{Box{kMargin, y, width, kTitleLine * static_cast<double>(lines)},
                              colourOf(static_cast<std::int64_t>(back->toDouble())), std::nullopt});
        } catch (const std::exception&) {
            // a colour that is not a number leaves the titles on white
        }
    }
    for (size_t i = 0; i < doc_.titles.size(); ++i) {
        if (doc_.titles[i].empty()) continue;
        const double points = i == 0 ? chartPoints_ * 1.6 : chartPoints_ * 1.2;
        fitted(list, Role::Title, 0, doc_.titles[i], Box{kMargin, y, width, kTitleLine}, points,
               Align::Centre, i == 0, kBlack, Fit::Name);
        y += kTitleLine;
    }
}

void ChartLayout::columnHeadings(PageList& list) const
{
    const double points = std::min(chartPoints_, 9.0);
    for (int c = 1; c <= kColumns; ++c) {
        const auto& box = columns_[static_cast<size_t>(c - 1)];
        if (!box) continue;
        const Column& column = doc_.columns[static_cast<size_t>(c - 1)];
        const Box band{box->x, headerTop_, box->w, headerHeight_};
        add(list, Role::ColumnHeading, 0, RectShape{band, kHeadingBack, kRule, kHairline});
        const Box inner{band.x + kCellPad, band.y, band.w - 2 * kCellPad, band.h};
        std::vector<std::string> lines;
        for (const std::string* heading : {&column.heading1, &column.heading2})
            if (!heading->empty()) lines.push_back(*heading);
        if (lines.empty()) continue;
        // A heading that does not fit is set smaller; a heading of one line may take two.
        const auto sizeToFit = [&](const std::vector<std::string>& words) {
            double widest = 0;
            for (const auto& line : words)
                widest = std::max(widest, inchesOf(line, points, true));
            if (widest <= inner.w) return points;
            return std::max(kLegibleFloor, std::floor(points * inner.w / widest * 10) / 10);
        };
        double size = sizeToFit(lines);
        if (size < points && lines.size() == 1)
            if (const auto two = splitInTwo(lines[0])) {
                const std::vector<std::string> split{two->first, two->second};
                const double splitSize = sizeToFit(split);
                if (splitSize > size) {
                    lines = split;
                    size = splitSize;
                }
            }
        const double lineH = std::min(band.h / 2, size / 72 * 1.4);
        const double top = band.y + band.h / 2 - lineH * static_cast<double>(lines.size()) / 2;
        for (size_t i = 0; i < lines.size(); ++i)
            fitted(list, Role::ColumnHeading, 0, lines[i],
                   Box{inner.x, top + lineH * static_cast<double>(i), inner.w, lineH}, size, Align::Centre,
                   true, kBlack, Fit::Name);
    }
}

void ChartLayout::timeScale(PageList& list) const
{
    std::vector<const DateHeading*> rows;
    for (const auto& heading : doc_.headings)
        if (!common::iequals(heading.unit, "none") && !heading.unit.empty()) rows.push_back(&heading);
    add(list, Role::TimeHeading, 0,
        RectShape{Box{schedule_.x, headerTop_, schedule_.w, headerHeight_}, kHeadingBack, kRule, kHairline});
    if (rows.empty()) return;
    const double rowH = headerHeight_ / static_cast<double>(rows.size());
    const double points = std::min(chartPoints_ * 0.8, rowH * 72 * 0.7);
    constexpr double pad = 0.02; // inches each side of a heading label
    const double windowLeft = xOf(start_), windowRight = xOf(end_);
    for (size_t r = 0; r < rows.size(); ++r) {
        const double top = headerTop_ + rowH * static_cast<double>(r);
        const bool lowest = r + 1 == rows.size();
        const auto unit = unitOf(rows[r]->unit);
        if (!unit) continue; // a unit this chart does not know keeps its band empty
        // A "custom" row counts the days from the window's start (0, 10, 20 ...): a scale of its own,
        // such as the percent complete bar chart's 100 days for 0 to 100 percent.
        const bool counting = common::iequals(rows[r]->unit, "custom");
        int count = std::max(1, rows[r]->count);
        // Cells too narrow to see are merged, so a long window at a fine unit stays cheap.
        const double cellW = unitMinutes(*unit) * count / minutesPerInch_;
        if (cellW < kMinPeriod) count = static_cast<int>(std::ceil(count * kMinPeriod / cellW));
        // A merged cell is labelled by its date with the year: the unit's own short forms (the
        // day of the month, the hour, the month's letter, the quarter's number) would read alike
        // in every cell. Years carry their year already.
        const bool merged = count > std::max(1, rows[r]->count) && *unit != TimeUnit::Year;
        if (r > 0) rule(list, Role::TimeHeading, {schedule_.x, top}, {schedule_.right(), top});

        struct Period {
            std::vector<std::string> labels; // longest first
            double x0, x1;                   // the part within the window
            bool whole;                      // the period lies wholly within the window
        };
        std::vector<Period> periods;
        DateTime from = periodStart(start_, *unit, doc_.work.weekStart);
        while (from < end_) {
            const DateTime to = periodsAfter(from, *unit, count);
            if (to <= from) break;
            // Labels stand within the window; the margins belong to the first and last periods.
            const double x0 = xOf(from), x1 = xOf(to);
            const double a = std::max(windowLeft, x0), b = std::min(windowRight, x1);
            if (b > a)
                periods.push_back(Period{
                    counting ? std::vector<std::string>{std::to_string(common::daysBetween(start_, from))}
                    : merged ? mergedPeriodLabels(from, doc_.dateFormat)
                             : periodLabels(from, *unit, doc_.dateFormat),
                    a, b, x0 >= windowLeft - 1e-9 && x1 <= windowRight + 1e-9});
            if (to < end_) {
                const double x = xOf(to);
                rule(list, Role::TimeHeading, {x, top}, {x, top + rowH});
                if (lowest) rule(list, Role::Grid, {x, schedule_.y}, {x, schedule_.bottom()}, kFaintRule);
            }
            from = to;
        }
        if (periods.empty()) continue;

        // The longest form every whole period can show; when not even the shortest fits,
        // every second (fourth, ...) period is labelled, with the room of the ones it stands for.
        const size_t forms = periods.front().labels.size();
        const auto room = [&](size_t i, size_t step) {
            const size_t last = std::min(periods.size(), i + step) - 1;
            return periods[last].x1 - periods[i].x0 - 2 * pad;
        };
        std::optional<std::pair<size_t, size_t>> chosen; // step, form
        // Counted days are labelled in steps of 1, 2, 5, 10, 20, 50 ...
        const auto nextstep = [counting](size_t step) {
            if (!counting) return step * 2;
            size_t decade = 1;
            while (decade * 10 <= step)
                decade *= 10;
            const size_t lead = step / decade;
            return (lead == 1 ? 2 : lead == 2 ? 5 : 10) * decade;
        };
        for (size_t step = 1; !chosen && step <= std::max<size_t>(1, periods.size()); step = nextstep(step)) {
            for (size_t form = 0; !chosen && form < forms; ++form) {
                bool all = true;
                for (size_t i = 0; all && i < periods.size(); i += step) {
                    if (!periods[i].whole || i + step > periods.size()) continue;
                    all = inchesOf(periods[i].labels[form], points) <= room(i, step);
                }
                if (all) chosen = std::make_pair(step, form);
            }
        }
        if (!chosen) continue;
        const auto [step, form] = *chosen;
        for (size_t i = 0; i < periods.size(); i += step) {
            const Period& period = periods[i];
            const std::string& label = period.labels[std::min(form, period.labels.size() - 1)];
            // A period cut by the window's edge shows its label only where it fits.
            const double space = room(i, step);
            if (inchesOf(label, points) > space) continue;
            add(list, Role::TimeHeading, 0,
                TextRun{label, Box{period.x0 + pad, top, space, rowH}, points, false, kBlack,
                        step == 1 && !counting ? Align::Centre : Align::Left});
        }
    }
}

void ChartLayout::cells(PageList& list, const Row& row, const Line& line) const
{
    for (int c = 1; c <= kColumns; ++c) {
        const auto& box = columns_[static_cast<size_t>(c - 1)];
        if (!box) continue;
        const Column& column = doc_.columns[static_cast<size_t>(c - 1)];
        std::string shown = cellTexts_.shown(line, c);
        if (shown.empty()) continue;
        double points = column.fontSize > 0 ? column.fontSize : cellPoints_;
        points = std::min(points, row.height * 72 * 0.75); // a low row gets a smaller font, not a cut one
        const int style = column.fontStyle >= 0 ? column.fontStyle : cellStyle_;
        const double indent = std::max(0.0, column.indent) * std::max(0, line.outline - 1);
        const Box inner{box->x + kCellPad + indent, row.top, box->w - 2 * kCellPad - indent, row.height};
        Align align = column.textAlign == 1   ? Align::Centre
                      : column.textAlign == 2 ? Align::Right
                                              : Align::Left;
        if (cellTexts_.stoplight(c)) {
            // The light the value stands for, as the legend shows it; a finished task's 4 (or
            // "C") reads as a tick.
            if (const auto light = stoplightSymbol(column, shown)) {
                const ToolboxSymbol& tb = toolboxSymbol(doc_, *light);
                const bool withNumber =
                    column.calculation.find("DisplaynumberAlso") &&
                    common::keyOf(column.calculation.get("DisplaynumberAlso").toText()) == "1";
                // A light alone takes its column's whole width, pads and all: in a narrow light
                // column (a seventh of an inch) the padded width would leave a speck.
                const double room = withNumber ? inner.w : box->w;
                const double size = std::min({symbolBase(row.height), room * 0.8, row.height * 0.8});
                const double cx = withNumber ? inner.x + size / 2 : inner.x + inner.w / 2;
                addToolboxGlyph(list, Role::Cell, row.number, tb,
                                GlyphShape{glyphOfShape(tb.shape),
                                           {cx, row.top + row.height / 2},
                                           size,
                                           colourOf(tb.fill),
                                           colourOf(tb.outline)});
                if (!withNumber) continue;
                fitted(list, Role::Cell, row.number, shown,
                       Box{inner.x + size + kTextGap, row.top, inner.w - size - kTextGap, row.height}, points,
                       Align::Left, boldStyle(style));
                continue;
            }
            if (shown == "4" || common::keyOf(shown) == "c") {
                shown = "\u2713";
                align = Align::Centre;
            }
        }
        fitted(list, Role::Cell, row.number, shown, inner, points, align, boldStyle(style));
    }
}

void ChartLayout::legend(PageList& list) const
{
    if (doc_.legendHeight <= 0) return;
    const Box band{kMargin, legendTop_, doc_.pageWidth - 2 * kMargin, doc_.legendHeight};
    add(list, Role::Legend, 0, RectShape{band, std::nullopt, kRule, 0.01});
    const double rowH = std::min(kLegendRow, band.h);
    const int perColumn = std::max(1, static_cast<int>((band.h - 0.04) / rowH));
    const double points = std::min(cellPoints_, rowH * 72 * 0.7);
    const double sample = 0.5; // inches of symbology before the texts
    const double textGap = 0.08;
    // The items shown, in order, with their words; each column is as wide as its widest words
    // need (never narrower than the usual column), so that no key is cut beside the next.
    struct Shown {
        const LegendItem* item;
        std::string words;
    };
    std::vector<Shown> shown;
    for (const auto& [number, item] : doc_.legend) {
        if (item.text1.empty() && item.text2.empty() && item.a <= 0) continue;
        std::string words = item.text1;
        if (!item.text2.empty()) words += words.empty() ? item.text2 : " " + item.text2;
        shown.push_back(Shown{&item, std::move(words)});
    }
    std::vector<double> columnX;
    for (size_t first = 0; first < shown.size(); first += perColumn) {
        double widest = 0;
        for (size_t i = first; i < std::min(shown.size(), first + perColumn); ++i)
            widest = std::max(widest, inchesOf(shown[i].words, points));
        const double x = columnX.empty() ? band.x + 0.1 : columnX.back();
        columnX.push_back(x);
        columnX.push_back(x + std::max(kLegendColumn, sample + 0.2 + widest + 0.02));
    }
    for (size_t slot = 0; slot < shown.size(); ++slot) {
        const LegendItem& item = *shown[slot].item;
        const size_t column = slot / perColumn;
        const double x = columnX[2 * column], columnEnd = columnX[2 * column + 1];
        const double y = band.y + 0.02 + rowH * static_cast<double>(slot % perColumn);
        if (x + 0.5 > band.right()) break; // the band is full
        const double cy = y + rowH / 2, size = rowH * 0.6;
        const double xa = x + size / 2, xc = x + sample - size / 2;
        if (item.b > 0) {
            const ToolboxConnector& tc = toolboxConnector(doc_, item.b);
            const double h = size * barShare(weightOfConnectorType(tc.type));
            add(list, Role::Legend, 0,
                RectShape{Box{xa, cy - h / 2, xc - xa, h}, colourOf(tc.fill), colourOf(tc.outline),
                          kHairline});
        }
        for (const int symbol : {item.a, item.c}) {
            if (symbol <= 0) continue;
            const ToolboxSymbol& tb = toolboxSymbol(doc_, symbol);
            // A sample looks as the symbol does on the lines, shadow and highlight included.
            addToolboxGlyph(list, Role::Legend, 0, tb,
                            GlyphShape{glyphOfShape(tb.shape),
                                       {symbol == item.a ? xa : xc, cy},
                                       size,
                                       colourOf(tb.fill),
                                       colourOf(tb.outline)});
            if (item.b <= 0) break; // without a bar the item shows one symbol
        }
        const double tx = x + sample + textGap;
        fitted(list, Role::Legend, 0, shown[slot].words,
               Box{tx, y, std::min(columnEnd - x - sample - 0.2, band.right() - tx), rowH}, points,
               Align::Left, false, kBlack, Fit::Name);
    }
}

Box ChartLayout::footerBox() const
{
    return Box{kMargin, doc_.pageHeight - kMargin, doc_.pageWidth - 2 * kMargin, kMargin * 0.45};
}

double ChartLayout::footerPoints() const
{
    return std::min(8.0, chartPoints_);
}

void ChartLayout::footer(PageList& list, int page) const
{
    const Box box = footerBox();
    const double points = footerPoints();
    if (miscSwitch(doc_, "ShowPageNumber", true))
        text(list, Role::Footer, 0, "Page " + std::to_string(page) + " of " + std::to_string(pages()), box,
             points, Align::Right);
    if (miscSwitch(doc_, "ShowCurrentDate", true) && doc_.current)
        text(list, Role::Footer, 0,
             common::formatDate(*doc_.current, doc_.dateFormat == 1   ? "dd/mm/yyyy"
                                               : doc_.dateFormat == 2 ? "yyyy/mm/dd"
                                                                      : "mm/dd/yyyy"),
             box, points, Align::Left);
}

} // namespace platform::drayline::render
