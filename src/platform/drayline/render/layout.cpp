/*
 * Turns a chart document into lists of positioned shapes, measured in inches from the page's top
 * left corner. The constructor works out once what the pages have in common: the vertical bands,
 * the column boxes, the time window and its scale. page() then fills a list by calling the drawing
 * methods in painting order, first the parts that are the same on each page, then the rows of that
 * page's lines. Rows link the methods: cells, symbols and links take their tops and heights from
 * them, and xOf turns dates into positions across the schedule.
 */
#include "platform/drayline/render/layout.h"

#include "platform/drayline/convert.h"
#include "platform/drayline/render/shapes.h"
#include "platform/drayline/render/timescale.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace platform::drayline::render {

namespace {

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kRule{170, 170, 170};
constexpr Colour kFaintRule{215, 215, 215};
constexpr Colour kHeadingBack{235, 235, 235};
constexpr Colour kRed{220, 0, 0};

constexpr double kCellPad = 0.04;    // inches between a cell's text and its column rules
constexpr double kMinSchedule = 1.0; // inches the time scale keeps however wide the columns are
constexpr double kMinPeriod = 0.04;  // inches: narrower heading cells are merged
constexpr double kHairline = 0.005;
constexpr double kTextGap = 0.03; // inches between a symbol and its text
constexpr double kLegendRow = 0.22;
constexpr double kLegendColumn = 2.4;
constexpr double kSymbolShare = 0.6; // of the row height, at global symbol size 1

// A misc switch; a chart that never set it takes the default.
bool miscSwitch(const ChartDocument& doc, std::string_view name, bool byDefault)
{
    // A value that onOff rejects with an AppError counts like one never set, so a malformed switch
    // does not stop the page from being laid out.
    const Variant* value = doc.misc.find(name);
    if (!value || value->isEmpty()) return byDefault;
    try {
        return onOff(*value);
    } catch (const common::AppError&) {
        return byDefault;
    }
}

// A size that is missing, zero or negative gives the default, so the sizes derived from it stay
// positive.
double textPoints(const ChartDocument& doc, int item, double byDefault)
{
    auto it = doc.textItems.find(item);
    if (it == doc.textItems.end() || !it->second.size || *it->second.size <= 0) return byDefault;
    return *it->second.size;
}

// Bit 0 of the style means bold. The test for a positive style matters: -1 has bit 0 set too and
// would otherwise read as bold.
bool boldStyle(int style)
{
    return style > 0 && (style & 1) != 0;
}

// `line` is the chart line the item belongs to, counted from 1; items of the page as a whole carry
// 0.
void add(PageList& list, Role role, int line, Shape shape)
{
    list.items.push_back(Item{role, line, std::move(shape)});
}

// Drops an empty text and a box without area. Callers rely on this: they subtract paddings and
// indents without checking what is left, so a column 0.06 wide less two pads of 0.04 comes here as
// -0.02 and shows nothing.
void text(PageList& list, Role role, int line, std::string value, Box box, double points, Align align,
          bool bold = false, Colour colour = kBlack)
{
    if (value.empty() || box.w <= 0 || box.h <= 0) return;
    add(list, role, line, TextRun{std::move(value), box, points, bold, colour, align});
}

void rule(PageList& list, Role role, Point a, Point b, Colour colour = kRule, double width = kHairline)
{
    add(list, role, 0, LineShape{{a, b}, colour, width, false});
}

// A number the chart does not define gives a default-made symbol. That one is static, so a
// reference or pointer to the result outlives the call, which symbols() needs when it keeps the
// address.
const ToolboxSymbol& toolboxSymbol(const ChartDocument& doc, int number)
{
    static const ToolboxSymbol plain{};
    auto it = doc.toolboxSymbols.find(number);
    return it == doc.toolboxSymbols.end() ? plain : it->second;
}

// As toolboxSymbol does for symbols: an unknown number gives a static, default-made connector.
const ToolboxConnector& toolboxConnector(const ChartDocument& doc, int number)
{
    static const ToolboxConnector plain{};
    auto it = doc.toolboxConnectors.find(number);
    return it == doc.toolboxConnectors.end() ? plain : it->second;
}

// Orders the items of a layer by their colours (fills before outlines of the same colour).
std::int64_t styleKey(const Item& item)
{
    // A colour packs into 24 bits, and a missing one becomes 0x1000000, just above the highest
    // colour. Both fit in 25 bits, so multiplying the fill by 0x2000000 keeps it apart from the
    // outline. Shapes with no fill therefore sort after all filled ones.
    const auto pack = [](const std::optional<Colour>& c) -> std::int64_t {
        return c ? (c->r | (c->g << 8) | (c->b << 16)) : 0x1000000;
    };
    if (const auto* r = std::get_if<RectShape>(&item.shape))
        return pack(r->fill) * 0x2000000 + pack(r->stroke);
    if (const auto* g = std::get_if<GlyphShape>(&item.shape))
        return pack(g->fill) * 0x2000000 + pack(g->outline);
    return 0;
}

bool isBaseline(const ToolboxSymbol& t)
{
    return t.usage == "baseline";
}

// Where a symbol sits within its row, as a share of the row height from the top: level 0 in
// the middle (baseline symbols below it), level 1 above, 2 and higher below.
double levelShare(int level, bool baseline)
{
    // Being a baseline matters only at level 0 or below. Level 2 gives 0.72; level 3 would give
    // 0.94 and is held at 0.9, so all levels from 3 up share one height.
    if (level <= 0) return baseline ? 0.75 : 0.5;
    if (level == 1) return 0.28;
    return std::min(0.9, 0.5 + 0.22 * (level - 1));
}

// The short date beside a symbol, in the chart's order of day and month.
std::string shortDate(const ChartDocument& doc, DateTime when)
{
    // Only format 1 puts the day first; format 2, which the footer writes with the year first,
    // gets month and day here.
    return common::formatDate(when, doc.dateFormat == 1 ? "d/m" : "m/d");
}

} // namespace

// The order of the steps matters: the titles and headings give the schedule's top, the column
// widths give its width, and the scale at the end divides by that width.
ChartLayout::ChartLayout(const ChartDocument& doc) : doc_(doc)
{
    chartPoints_ = textPoints(doc, 1, 10);
    cellPoints_ = textPoints(doc, 2, 8);
    if (auto it = doc.textItems.find(2); it != doc.textItems.end() && it->second.style)
        cellStyle_ = *it->second.style;
    // The lines per page are raised to at least 1 so the division holds. A schedule 6 inches high
    // with 30 lines gives rows of 0.2.
    defaultRow_ = scheduleHeight(doc) / std::max(1, doc.linesPerPage);

    // Vertical bands: margin, titles, heading band, task lines, graphs, legend, margin.
    double y = kMargin;
    // Empty titles take no height. titles() skips the same ones; if the two tests differed, the
    // titles would no longer end where the heading band starts.
    for (const auto& title : doc.titles)
        if (!title.empty()) y += kTitleLine;
    // Counts the headings timeScale() will draw, by the same test. Change both together, since
    // that method divides this height among its rows.
    int headingRows = 0;
    for (const auto& heading : doc.headings)
        if (!common::iequals(heading.unit, "none") && !heading.unit.empty()) ++headingRows;
    headerTop_ = y;
    headerHeight_ = kColumnHeading + kHeadingRow * headingRows;
    const double linesTop = headerTop_ + headerHeight_;
    const double linesHeight = scheduleHeight(doc);
    double graphs = 0;
    // Graphs drawn below the lines push the legend down; a negative height counts as none rather
    // than pulling it up.
    for (const auto& graph : doc.graphs)
        if (graph.show && !graph.inSchedule) graphs += std::max(0.0, graph.height);
    legendTop_ = linesTop + linesHeight + graphs;

    // Columns 1..10 left of the time scale, 11..20 right of it.
    double columnsWidth = 0;
    for (const auto& column : doc.columns)
        if (column.width > 0 && !column.hidden) columnsWidth += column.width;
    // However wide the columns are, the schedule keeps 1 inch. Without this floor the width could
    // reach zero or below and break the scale that divides by it; the table then extends past the
    // right margin instead.
    const double scheduleWidth = std::max(kMinSchedule, doc.pageWidth - 2 * kMargin - columnsWidth);
    double x = kMargin;
    tableLeft_ = x;
    for (int c = 1; c <= kColumns; ++c) {
        // The schedule is slotted in before column 11 is placed, when x has passed all the columns
        // on the left.
        if (c == 11) {
            schedule_ = Box{x, linesTop, scheduleWidth, linesHeight};
            x += scheduleWidth;
        }
        const Column& column = doc.columns[static_cast<size_t>(c - 1)];
        // The same test as in the sum of the widths above. A column that fails it keeps no box,
        // and the methods that draw columns take that as not shown.
        if (column.width > 0 && !column.hidden) {
            columns_[static_cast<size_t>(c - 1)] = Box{x, linesTop, column.width, linesHeight};
            x += column.width;
        }
    }
    tableRight_ = x;

    // The time window; a chart without one shows its symbols' dates.
    std::optional<DateTime> first = doc.start, last = doc.end;
    // Either end may be missing alone, and only the missing one is derived. The scan covers the
    // symbols of all lines, not just one page's, so each page has the same scale. Symbols from 3
    // to 10 March give a window from 2 March to the start of 12 March.
    if (!first || !last) {
        std::optional<DateTime> low, high;
        for (const auto& line : doc.lines)
            for (const auto& symbol : line.symbols) {
                if (!low || symbol.when < *low) low = symbol.when;
                if (!high || symbol.when > *high) high = symbol.when;
            }
        if (!first)
            first = low ? common::addDays(common::startOfDay(*low), -1) : common::makeDate(2000, 1, 1);
        // With no symbols to go by, the window runs 30 days from its first day.
        if (!last) last = high ? common::addDays(common::startOfDay(*high), 2) : common::addDays(*first, 30);
    }
    start_ = *first;
    // An end that is not after the start is replaced by one a day later, which keeps the scale, a
    // divisor in xOf, above zero.
    end_ = *last > *first ? *last : common::addDays(*first, 1);
    // A window of 30 days is 43200 minutes; over 6 inches that makes 7200 minutes to the inch, or
    // 0.2 inches a day.
    minutesPerInch_ = static_cast<double>((end_ - start_).count()) / schedule_.w;
}

// Never less than 1, so a chart without lines still reads as one page.
int ChartLayout::pages() const
{
    return std::max(1, pageCount(doc_));
}

// The result is not limited to the schedule: a date before the window lies left of it and one
// after the window right of it. Callers clip or skip as they need.
double ChartLayout::xOf(DateTime when) const
{
    return schedule_.x + static_cast<double>((when - start_).count()) / minutesPerInch_;
}

// Columns count from 1. A number out of range and a column that is not shown both give no box.
std::optional<Box> ChartLayout::columnBox(int column) const
{
    if (column < 1 || column > kColumns) return std::nullopt;
    return columns_[static_cast<size_t>(column - 1)];
}

// A line's own height counts only when it is above zero; otherwise the line takes an equal share
// of the schedule.
double ChartLayout::rowHeight(const Line& line) const
{
    if (line.height && *line.height > 0) return *line.height;
    return defaultRow_;
}

PageList ChartLayout::page(int page) const
{
    PageList list;
    list.width = doc_.pageWidth;
    list.height = doc_.pageHeight;
    frame(list, page);
    titles(list);
    columnHeadings(list);
    timeScale(list);
    legend(list);
    // Marks how many items come before anything that depends on the page number. Whatever differs
    // from page to page, the footer included, has to be added after this point.
    list.shared = list.items.size();

    const auto [first, end] = pageLines(doc_, page);
    std::vector<Row> rows;
    // Held at zero because a negative difference cast to size_t would ask for a huge reserve.
    rows.reserve(static_cast<size_t>(std::max(0, end - first)));
    double y = schedule_.y;
    for (int number = first; number < end; ++number) {
        const Line& line = doc_.lines[static_cast<size_t>(number - 1)];
        if (line.rolledUp) {
            // A rolled-up line still gets a row, with height 0, because links() finds a row by its
            // line number less the page's first. Leaving it out would shift every row after it.
            rows.push_back(Row{number, y, 0});
            continue;
        }
        const double h = rowHeight(line);
        rows.push_back(Row{number, y, h});
        y += h;
    }
    // Drawn in layers over the whole page, so that the painter can draw each layer's items
    // of one style together: rules, cells, bars, links, symbols, their texts.
    for (const Row& row : rows)
        if (row.height > 0)
            rule(list, Role::Grid, {tableLeft_, row.top + row.height}, {tableRight_, row.top + row.height},
                 kFaintRule);
    for (const Row& row : rows)
        if (row.height > 0) cells(list, row, doc_.lines[static_cast<size_t>(row.number - 1)]);
    // Vertical rules of the columns and the time scale's frame over the task lines.
    const double bottom = std::max(y, schedule_.bottom());
    for (const auto& box : columns_)
        if (box) rule(list, Role::Grid, {box->right(), headerTop_}, {box->right(), bottom});
    rule(list, Role::Grid, {schedule_.x, headerTop_}, {schedule_.x, bottom});
    rule(list, Role::Grid, {schedule_.right(), headerTop_}, {schedule_.right(), bottom});

    if (doc_.current && miscSwitch(doc_, "Showcurrentdateline", false)) {
        // A current date outside the window draws no line.
        const double x = xOf(*doc_.current);
        if (x >= schedule_.x && x <= schedule_.right())
            add(list, Role::CurrentDate, 0, LineShape{{{x, schedule_.y}, {x, bottom}}, kRed, 0.015, true});
    }
    // Collected over all the rows before anything joins the page's list, since the links have to
    // go between the bars and the symbols.
    PageList bars, glyphs, texts;
    for (const Row& row : rows)
        if (row.height > 0)
            symbols(bars, glyphs, texts, row, doc_.lines[static_cast<size_t>(row.number - 1)]);
    // Within a layer the items of one colour go together: each colour is then one path.
    for (PageList* layer : {&bars, &glyphs})
        std::stable_sort(layer->items.begin(), layer->items.end(),
                         [](const Item& a, const Item& b) { return styleKey(a) < styleKey(b); });
    std::move(bars.items.begin(), bars.items.end(), std::back_inserter(list.items));
    // After the bars and before the symbols, so a link covers the bars it crosses while the
    // symbols and their texts stay on top.
    if (doc_.showLinks) links(list, rows, first);
    for (PageList* layer : {&glyphs, &texts})
        std::move(layer->items.begin(), layer->items.end(), std::back_inserter(list.items));
    footer(list, page);
    return list;
}

// The page number is ignored, as the frame must be alike on each page to count among the shared
// items. It stands half a margin in from each edge.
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
    for (size_t i = 0; i < doc_.titles.size(); ++i) {
        if (doc_.titles[i].empty()) continue;
        // The larger bold style goes by a title's place in the list, not by what is shown first:
        // if the first title is empty, the second moves up but keeps the smaller size.
        const double points = i == 0 ? chartPoints_ * 1.6 : chartPoints_ * 1.2;
        text(list, Role::Title, 0, doc_.titles[i], Box{kMargin, y, width, kTitleLine}, points, Align::Centre,
             i == 0);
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
        // At most half the band, so that two heading lines fit. At 9 points a line is 9 / 72 * 1.4
        // = 0.175 inches.
        const double lineH = std::min(band.h / 2, points / 72 * 1.4);
        // A single line is centred on this height; with two, the first ends here and the second
        // starts here.
        const double mid = band.y + band.h / 2;
        if (column.heading2.empty()) {
            text(list, Role::ColumnHeading, 0, column.heading1, Box{inner.x, mid - lineH / 2, inner.w, lineH},
                 points, Align::Centre, true);
        } else {
            text(list, Role::ColumnHeading, 0, column.heading1, Box{inner.x, mid - lineH, inner.w, lineH},
                 points, Align::Centre, true);
            text(list, Role::ColumnHeading, 0, column.heading2, Box{inner.x, mid, inner.w, lineH}, points,
                 Align::Centre, true);
        }
    }
}

void ChartLayout::timeScale(PageList& list) const
{
    std::vector<const DateHeading*> rows;
    for (const auto& heading : doc_.headings)
        if (!common::iequals(heading.unit, "none") && !heading.unit.empty()) rows.push_back(&heading);
    // Drawn before the test for rows, so a chart without date headings still shows the empty band.
    add(list, Role::TimeHeading, 0,
        RectShape{Box{schedule_.x, headerTop_, schedule_.w, headerHeight_}, kHeadingBack, kRule, kHairline});
    if (rows.empty()) return;
    const double rowH = headerHeight_ / static_cast<double>(rows.size());
    // The smaller of 80% of the chart's text size and 70% of the row's height. A chart at 10
    // points with rows of 0.25 inches takes 8, as the row would allow 12.6.
    const double points = std::min(chartPoints_ * 0.8, rowH * 72 * 0.7);
    for (size_t r = 0; r < rows.size(); ++r) {
        const double top = headerTop_ + rowH * static_cast<double>(r);
        const bool lowest = r + 1 == rows.size();
        const auto unit = unitOf(rows[r]->unit);
        if (!unit) continue; // a unit this chart does not know keeps its band empty
        int count = std::max(1, rows[r]->count);
        // Cells too narrow to see are merged, so a long window at a fine unit stays cheap.
        const double cellW = unitMinutes(*unit) * count / minutesPerInch_;
        // Raises the count until a cell is at least kMinPeriod wide. At 7200 minutes to the inch
        // an hour is 0.0083 inches wide, 0.04 / 0.0083 is 4.8, and so each cell spans 5 hours.
        // This also limits how often the loop below runs.
        if (cellW < kMinPeriod) count = static_cast<int>(std::ceil(count * kMinPeriod / cellW));
        if (r > 0) rule(list, Role::TimeHeading, {schedule_.x, top}, {schedule_.right(), top});
        // The period holding the window's start may begin before it, so the first cell can start
        // left of the schedule; x0 and x1 below cut the cells to the part in view.
        DateTime from = periodStart(start_, *unit, doc_.work.weekStart);
        while (from < end_) {
            const DateTime to = periodsAfter(from, *unit, count);
            // Ends the row if a step does not move forward in time; the loop would otherwise never
            // finish.
            if (to <= from) break;
            const double x0 = std::max(schedule_.x, xOf(from));
            const double x1 = std::min(schedule_.right(), xOf(to));
            if (x1 > x0) {
                // The label is chosen for the visible width, so a period cut by the window's edge
                // gets a label for what remains of it. Cells of 0.02 inches or less are left with
                // no text width and show none.
                text(list, Role::TimeHeading, 0, periodLabel(from, *unit, x1 - x0, doc_.dateFormat),
                     Box{x0 + 0.01, top, x1 - x0 - 0.02, rowH}, points, Align::Centre);
            }
            // No rule at the window's end, where page() draws the schedule's right edge.
            if (to < end_) {
                const double x = xOf(to);
                rule(list, Role::TimeHeading, {x, top}, {x, top + rowH});
                // Only the lowest heading row carries its divisions down over the task lines.
                if (lowest) rule(list, Role::Grid, {x, schedule_.y}, {x, schedule_.bottom()}, kFaintRule);
            }
            from = to;
        }
    }
}

void ChartLayout::cells(PageList& list, const Row& row, const Line& line) const
{
    for (int c = 1; c <= kColumns; ++c) {
        const auto& box = columns_[static_cast<size_t>(c - 1)];
        const Cell& cell = line.cells[static_cast<size_t>(c - 1)];
        if (!box || cell.text.empty()) continue;
        const Column& column = doc_.columns[static_cast<size_t>(c - 1)];
        double points = column.fontSize > 0 ? column.fontSize : cellPoints_;
        // A row 0.1 inches high allows 0.1 * 72 * 0.75 = 5.4 points, whatever the column asks for.
        points = std::min(points, row.height * 72 * 0.75); // a low row gets a smaller font, not a cut one
        // A negative style means the column sets none and takes the chart's cell style.
        const int style = column.fontStyle >= 0 ? column.fontStyle : cellStyle_;
        // Outline level 1 stands at the column's edge and each deeper level adds one indent: 0.1
        // inches at level 3 gives 0.2.
        const double indent = std::max(0.0, column.indent) * std::max(0, line.outline - 1);
        // The indent comes off the width as well as moving the left edge, so the text still ends
        // at the right pad. If nothing is left, text() drops the cell.
        const Box inner{box->x + kCellPad + indent, row.top, box->w - 2 * kCellPad - indent, row.height};
        const Align align = column.textAlign == 1   ? Align::Centre
                            : column.textAlign == 2 ? Align::Right
                                                    : Align::Left;
        text(list, Role::Cell, row.number, cell.text, inner, points, align, boldStyle(style));
    }
}

// Draws one line into three lists that page() merges later. It first places all the symbols, then
// draws the bars between them, then the symbols with their texts. `placed` runs parallel to
// line.symbols and keeps the symbols outside the window too, because a bar in view may start or
// end at one.
void ChartLayout::symbols(PageList& bars, PageList& glyphs, PageList& labels, const Row& row,
                          const Line& line) const
{
    if (line.symbols.empty()) return;
    const double baseSize = std::clamp(row.height * kSymbolShare * doc_.globalSymbolSize, 0.02, row.height);
    // The small tolerance keeps a symbol that stands exactly on the window's edge from being lost
    // to rounding.
    const double left = schedule_.x - 1e-9, right = schedule_.right() + 1e-9;

    struct Placed {
        double x, y, size;
        const ToolboxSymbol* tb;
    };
    std::vector<Placed> placed;
    placed.reserve(line.symbols.size());
    double low = 0, high = 0;
    bool any = false;
    for (const Symbol& s : line.symbols) {
        const ToolboxSymbol& tb = toolboxSymbol(doc_, s.toolbox);
        const bool baseline = isBaseline(tb);
        const double x = xOf(s.when);
        // The symbol's own level goes before its toolbox entry's. links() works out the same
        // height, so the two have to change together.
        const double y =
            row.top + row.height * levelShare(s.verticalLevel.value_or(tb.verticalLevel), baseline);
        // A size that is missing, zero or negative leaves the symbol at the usual size.
        const double factor = s.size && *s.size > 0 ? *s.size : 1.0;
        const double size = std::clamp(baseSize * factor * (baseline ? 0.6 : 1.0), 0.02, row.height);
        placed.push_back(Placed{x, y, size, &tb});
        // Baseline symbols stay out of the span from low to high, since progress is measured over
        // the task's own dates.
        if (!baseline) {
            low = any ? std::min(low, x) : x;
            high = any ? std::max(high, x) : x;
            any = true;
        }
    }
    const std::optional<double> percent = line.percent;
    // From 100 percent on, nothing is left to show in the colour after status, so bars and symbols
    // take their plain fill.
    const bool done = percent && *percent >= 100;

    // Bars first, so that their symbols sit on top of them.
    for (size_t i = 0; i < line.symbols.size(); ++i) {
        const Symbol& s = line.symbols[i];
        for (const Bar& bar : s.bars) {
            if (bar.connector <= 0 || bar.target == 0 || bar.target == s.id) continue;
            // symbolIndex counts from 1 and gives 0 for an id the line lacks, hence the step back
            // by one when the result is used.
            const int to = symbolIndex(line, bar.target);
            if (to == 0) continue;
            if (doc_.hideBaselineSummaryBar && s.toolbox == doc_.baselineSummarySymbols[0] &&
                bar.connector == doc_.baselineSummarySymbols[1])
                continue;
            const ToolboxConnector& tc = toolboxConnector(doc_, bar.connector);
            // The target may be dated before the symbol the bar starts from; the swap makes x0 the
            // left end for the clipping and the progress below.
            double x0 = placed[i].x, x1 = placed[static_cast<size_t>(to - 1)].x;
            if (x1 < x0) std::swap(x0, x1);
            if (x1 < left || x0 > right) continue;
            // Only the drawn part is cut to the schedule. x0 and x1 keep the true ends, which the
            // progress needs.
            const double a = std::max(x0, schedule_.x), b = std::min(x1, schedule_.right());
            const bool baseline = isBaseline(*placed[i].tb);
            // The thickness comes from the line's base size, not the symbol's own, so resizing one
            // symbol leaves its bar alone.
            const double h = std::min(row.height, baseSize * barShare(weightOfConnectorType(tc.type)) *
                                                      (baseline ? 0.6 : 1.0));
            // Centred on the starting symbol; a target at another level does not tilt or move the
            // bar.
            const double y = placed[i].y - h / 2;
            const Colour fill = colourOf(bar.color ? *bar.color : tc.fill);
            const Colour outline = colourOf(tc.outline);
            // Progress shows on the task's own bars; a baseline is a plan, not progress.
            if (doc_.connectorFillToStatus && percent && !done && !baseline) {
                // Measured along the whole bar, then limited to the part in view. A bar from 2 to
                // 6 at 25 percent splits at 3; if the schedule starts at 3.5, the split moves to
                // 3.5 and only the colour after status is drawn.
                const double split = std::clamp(x0 + std::max(0.0, *percent) / 100 * (x1 - x0), a, b);
                if (split > a)
                    add(bars, Role::Bar, row.number, RectShape{Box{a, y, split - a, h}, fill, std::nullopt});
                if (b > split)
                    add(bars, Role::Bar, row.number,
                        RectShape{Box{split, y, b - split, h}, colourOf(tc.fillAfterStatus), std::nullopt});
                // One outline round both parts, without a fill. Having none, it sorts behind the
                // filled bars in page() and so is painted over them.
                add(bars, Role::Bar, row.number,
                    RectShape{Box{a, y, b - a, h}, std::nullopt, outline, kHairline});
            } else {
                add(bars, Role::Bar, row.number, RectShape{Box{a, y, b - a, h}, fill, outline, kHairline});
            }
        }
    }

    // Unlike a bar's split, this is measured over the whole span of the line's symbols: from 2 to
    // 6 at 50 percent gives 4, and symbols at 4 or later take the colour after status. The 0 for a
    // line with no such symbols is not used, as baseline symbols skip the test.
    const double statusX = any && percent ? low + std::max(0.0, *percent) / 100 * (high - low) : 0;
    const bool highlightMarked = miscSwitch(doc_, "HighlightMarkedSymbols", false);
    // At most 60% of the row height, so texts shrink with low rows. Cells at 8 points give 7.2
    // here, and a text line of 7.2 / 72 * 1.25 = 0.125 inches.
    const double points = std::min(cellPoints_ * 0.9, row.height * 72 * 0.6);
    const double lineH = points / 72 * 1.25;
    for (size_t i = 0; i < line.symbols.size(); ++i) {
        const Symbol& s = line.symbols[i];
        const Placed& p = placed[i];
        // A symbol outside the window goes with its texts and date, though its bars may still
        // show.
        if (p.x < left || p.x > right) continue;
        const ToolboxSymbol& tb = *p.tb;
        Colour fill = colourOf(s.color ? *s.color : tb.fill);
        if (doc_.symbolFillToStatus && percent && !done && !isBaseline(tb) && p.x >= statusX)
            fill = colourOf(tb.fillAfterStatus);
        // A symbol the refresh moved shows on a yellow ground while the chart asks for it.
        if (s.highlight && highlightMarked) {
            const double halo = p.size * 1.7;
            add(glyphs, Role::Symbol, row.number,
                RectShape{
                    {p.x - halo / 2, p.y - halo / 2, halo, halo}, Colour{255, 230, 0}, Colour{230, 160, 0}});
        }
        add(glyphs, Role::Symbol, row.number,
            GlyphShape{glyphOfShape(tb.shape), {p.x, p.y}, p.size, fill, colourOf(tb.outline)});

        // Texts and the date at their positions: 13 is right of the symbol for texts and
        // "not shown" for the date; 1..12 go round the symbol like the hours of a clock.
        auto place = [&](const std::vector<std::string>& texts, int position, Colour colour) {
            if (texts.empty()) return;
            double dx = 1, dy = 0;
            if (position >= 1 && position <= 12) {
                // Clockwise from the top, with y growing downward: hour 3 gives dx 1 and dy 0,
                // hour 12 gives dx 0 and dy -1, which is above the symbol.
                const double angle = position * std::numbers::pi / 6;
                dx = std::sin(angle);
                dy = -std::cos(angle);
            }
            const double reach = p.size / 2 + kTextGap;
            const double ax = p.x + dx * reach, ay = p.y + dy * reach;
            const double blockH = lineH * static_cast<double>(texts.size());
            // Upper hours put the block's foot on the anchor, lower hours its top, and hours 3 and
            // 9 its middle. Hours 2 and 4 have a dy of 0.5 either way, so the limit of 0.3 only
            // absorbs the rounding in the sine and cosine.
            double top = ay - blockH / 2;
            if (dy < -0.3)
                top = ay - blockH;
            else if (dy > 0.3)
                top = ay;
            // Texts on the right or left get a box reaching to the schedule's edge and are aligned
            // towards the symbol.
            Align align = Align::Centre;
            double bx = 0, bw = 0;
            if (dx > 0.3) {
                align = Align::Left;
                bx = ax;
                bw = schedule_.right() - ax;
            } else if (dx < -0.3) {
                align = Align::Right;
                bx = schedule_.x;
                bw = ax - schedule_.x;
            } else {
                // Above or below, the box reaches equally far both ways, as far as the nearer
                // edge, so that the text's centre stays on the symbol. At the very edge the width
                // falls to zero and text() shows nothing.
                const double half = std::min(ax - schedule_.x, schedule_.right() - ax);
                bx = ax - half;
                bw = 2 * half;
            }
            for (size_t t = 0; t < texts.size(); ++t)
                text(labels, Role::SymbolText, row.number, texts[t],
                     Box{bx, top + lineH * static_cast<double>(t), bw, lineH}, points, align, false, colour);
        };
        // Empty texts are left out so that they do not open blank lines in the block or push it
        // off its anchor.
        std::vector<std::string> texts;
        for (const auto& t : s.text)
            if (!t.empty()) texts.push_back(t);
        const Colour textColour = s.textColor ? colourOf(*s.textColor) : kBlack;
        place(texts, s.textPosition.value_or(tb.textPosition), textColour);
        const int datePosition = s.datePosition.value_or(tb.datePosition);
        // Any other code hides the date, whereas the texts above fall back to the right of the
        // symbol.
        if (datePosition >= 1 && datePosition <= 12)
            place({shortDate(doc_, s.when)}, datePosition, textColour);
    }
}

// Draws each link as three legs: out to the right of its symbol, up or down to the target's
// height, then across to the target. A link is drawn only when both its lines have a visible row
// on this page.
void ChartLayout::links(PageList& list, const std::vector<Row>& rows, int first) const
{
    PageList heads; // the arrowheads follow all the lines, so each kind is drawn together
    const auto rowOf = [&](int number) -> const Row* {
        // Works because page() adds one row for every line number from `first` on, rolled-up lines
        // included; those have no height and give no row here.
        const long index = number - first;
        if (index < 0 || index >= static_cast<long>(rows.size()))
            return nullptr; // the other end is on another page
        const Row& row = rows[static_cast<size_t>(index)];
        return row.height > 0 ? &row : nullptr;
    };
    // Types above 1 use their own toolbox colour if there is one. Without it type 2 is red, and
    // the rest take the colour of type 1, or black if that is missing as well.
    const auto linkColour = [&](int type) {
        auto it = doc_.toolboxLinks.find(type);
        if (type > 1 && it != doc_.toolboxLinks.end()) return colourOf(it->second.color);
        if (type == 2) return kRed; // critical
        auto plain = doc_.toolboxLinks.find(1);
        return plain == doc_.toolboxLinks.end() ? kBlack : colourOf(plain->second.color);
    };
    const auto yOf = [&](const Row& row, const Symbol& s) {
        const ToolboxSymbol& tb = toolboxSymbol(doc_, s.toolbox);
        return row.top + row.height * levelShare(s.verticalLevel.value_or(tb.verticalLevel), isBaseline(tb));
    };
    for (const Row& row : rows) {
        if (row.height <= 0) continue;
        const Line& line = doc_.lines[static_cast<size_t>(row.number - 1)];
        for (const Symbol& s : line.symbols) {
            for (const Link& link : s.links) {
                if (link.line <= 0 || link.target == 0) continue;
                const Row* target = rowOf(link.line);
                if (!target) continue;
                // The index is in range, since rowOf has already found this line among the page's
                // rows.
                const Line& other = doc_.lines[static_cast<size_t>(link.line - 1)];
                const int index = symbolIndex(other, link.target);
                if (index == 0) continue;
                const Symbol& t = other.symbols[static_cast<size_t>(index - 1)];
                const double half =
                    std::clamp(row.height * kSymbolShare * doc_.globalSymbolSize, 0.02, row.height) / 2;
                const double xs = xOf(s.when) + half, ys = yOf(row, s);
                const double xt =
                    xOf(t.when) -
                    std::clamp(target->height * kSymbolShare * doc_.globalSymbolSize, 0.02, target->height) /
                        2;
                const double yt = yOf(*target, t);
                // A link with either end outside the schedule is left out whole, not clipped.
                if (std::min(xs, xt) < schedule_.x || std::max(xs, xt) > schedule_.right()) continue;
                // The vertical leg stands 0.06 inches right of the start even when the target
                // begins further left; the last leg then runs back.
                const double elbow = xs + 0.06;
                const Colour colour = linkColour(link.type);
                add(list, Role::Link, row.number,
                    LineShape{{{xs, ys}, {elbow, ys}, {elbow, yt}, {xt, yt}}, colour, 0.008, false});
                const double head = 0.04;
                // The head points the way the last leg runs. With the elbow at 3.06 and the target
                // at 3.02 it points left, its base at 3.06.
                const double dir = xt >= elbow ? 1 : -1;
                add(heads, Role::Link, row.number,
                    PolygonShape{
                        {{xt, yt}, {xt - dir * head, yt - head / 2}, {xt - dir * head, yt + head / 2}},
                        colour,
                        std::nullopt});
            }
        }
    }
    std::move(heads.items.begin(), heads.items.end(), std::back_inserter(list.items));
}

void ChartLayout::legend(PageList& list) const
{
    if (doc_.legendHeight <= 0) return;
    const Box band{kMargin, legendTop_, doc_.pageWidth - 2 * kMargin, doc_.legendHeight};
    add(list, Role::Legend, 0, RectShape{band, std::nullopt, kRule, 0.01});
    const double rowH = std::min(kLegendRow, band.h);
    // A band 1 inch high holds (1 - 0.04) / 0.22 = 4.36, so 4 whole rows a column; a very low band
    // still gets one.
    const int perColumn = std::max(1, static_cast<int>((band.h - 0.04) / rowH));
    const double points = std::min(cellPoints_, rowH * 72 * 0.7);
    const double sample = 0.5; // inches of symbology before the texts
    int slot = 0;
    for (const auto& [number, item] : doc_.legend) {
        // Entries with nothing to show take no slot, so they leave no gap.
        if (item.text1.empty() && item.text2.empty() && item.a <= 0) continue;
        // Slots fill a column downward before the next begins, by whole-number division: with 4
        // rows, slot 5 is the second row of the second column.
        const double x = band.x + 0.1 + kLegendColumn * (slot / perColumn);
        const double y = band.y + 0.02 + rowH * (slot % perColumn);
        ++slot;
        // Slots only move right from here, so no later entry could fit either.
        if (x + 0.5 > band.right()) break; // the band is full
        const double cy = y + rowH / 2, size = rowH * 0.6;
        // Centres of the two end symbols, each half a symbol inside the sample's width; the bar
        // runs between them.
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
            add(list, Role::Legend, 0,
                GlyphShape{glyphOfShape(tb.shape),
                           {symbol == item.a ? xa : xc, cy},
                           size,
                           colourOf(tb.fill),
                           colourOf(tb.outline)});
            if (item.b <= 0) break; // without a bar the item shows one symbol
        }
        std::string words = item.text1;
        if (!item.text2.empty()) words += words.empty() ? item.text2 : " " + item.text2;
        const double tx = x + sample + 0.08;
        // The words stop short of the next legend column, and of the band's right edge where that
        // comes first.
        text(list, Role::Legend, 0, words,
             Box{tx, y, std::min(kLegendColumn - sample - 0.2, band.right() - tx), rowH}, points,
             Align::Left);
    }
}

// The date and the page number share one box below the bottom margin's edge, aligned to opposite
// sides. Both show unless the chart switches them off.
void ChartLayout::footer(PageList& list, int page) const
{
    const Box box{kMargin, doc_.pageHeight - kMargin, doc_.pageWidth - 2 * kMargin, kMargin * 0.45};
    const double points = std::min(8.0, chartPoints_);
    if (miscSwitch(doc_, "ShowPageNumber", true))
        text(list, Role::Footer, 0, "Page " + std::to_string(page) + " of " + std::to_string(pages()), box,
             points, Align::Right);
    // This is the current date stored in the chart, not the clock's; a chart without one shows no
    // date.
    if (miscSwitch(doc_, "ShowCurrentDate", true) && doc_.current)
        text(list, Role::Footer, 0,
             common::formatDate(*doc_.current, doc_.dateFormat == 1   ? "dd/mm/yyyy"
                                               : doc_.dateFormat == 2 ? "yyyy/mm/dd"
                                                                      : "mm/dd/yyyy"),
             box, points, Align::Left);
}

} // namespace platform::drayline::render
