#pragma once
// Turns the pages of a chart document into display lists. The geometry that is the same on
// every page (margins, column positions, the time window) is worked out once per document,
// so laying out a page costs only the lines on it.
#include "platform/drayline/document.h"
#include "platform/drayline/linesketch.h"
#include "platform/drayline/render/cellvalues.h"
#include "platform/drayline/render/displaylist.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::drayline::render {

namespace detail {
struct PlacedSymbol;
}

// Fixed parts of the page, in inches.
inline constexpr double kMargin = 0.5;
inline constexpr double kTitleLine = 0.3;
inline constexpr double kColumnHeading = 0.4;
inline constexpr double kHeadingRow = 0.2;

class ChartLayout {
  public:
    explicit ChartLayout(const ChartDocument& doc);
    // A chart read for some of its pages: only those pages can be laid out. What the layout takes
    // from every line (the pages, the time window, the largest symbol, the summary bars' spans)
    // comes from the sketch, as it would from the whole chart.
    explicit ChartLayout(const PartialChart& chart);

    // Pages to draw: the chart's pages, at least one (an empty chart still has its frame).
    int pages() const;
    // The display list of page `page` (1-based; out of range gives an empty page). Without
    // furniture the list holds only what is the page's own (its lines and footer), for a
    // painter that draws the shared furniture once.
    PageList page(int page, bool withFurniture = true) const;

    // The time-scale area: x and width of the schedule, y and height of the task lines.
    const Box& schedule() const { return schedule_; }
    // The x of a date on the time scale (outside the window it lies outside the schedule).
    double xOf(DateTime when) const;
    // x and width of a chart column 1..20 (y and height of the line area); none when the
    // column takes no room (width 0 or hidden).
    std::optional<Box> columnBox(int column) const;
    // Height of a line's row.
    double rowHeight(const Line& line) const;
    // Inches the schedule keeps before the window's start and after its end, so that a symbol
    // on the first or last day is drawn whole.
    double edgeMargin() const { return edgeMargin_; }
    DateTime windowStart() const { return start_; }
    DateTime windowEnd() const { return end_; }

  private:
    // `facts`, when given, stands for the symbols of the sketch's lines, which it then holds none of.
    ChartLayout(const ChartDocument& doc, const ChartSketch& sketch, int firstLine, std::vector<int> starts,
                const SymbolFacts* facts);

    struct Row {
        int number; // chart line
        double top, height;
    };

    // Where a line's symbol was drawn, for the links to start and end at.
    struct SymbolSpot {
        std::uint32_t id;
        Point centre;
        double size;
        bool drawn; // false beyond the window
    };

    void frame(PageList& list, int page) const;
    void titles(PageList& list) const;
    void columnHeadings(PageList& list) const;
    void timeScale(PageList& list) const;
    void cells(PageList& list, const Row& row, const Line& line) const;
    // A line's own shades go under everything of the line, its grid frames over its cells.
    void lineStyles(PageList& shades, PageList& frames, const Row& row, const Line& line) const;
    // Bars, the symbols' shadows, the symbols and their texts go to four layers of the page;
    // `spots` gets where the line's symbols were drawn.
    void symbols(PageList& bars, PageList& grounds, PageList& glyphs, PageList& labels,
                 std::vector<SymbolSpot>& spots, const Row& row, const Line& line) const;
    // The steps of symbols(). The bars of a line's symbols go first, so that the symbols sit on
    // top of them; `placed` learns what each symbol's bars and texts cover, and what comes back
    // is the bars as drawn, each with the symbol that starts it, which the texts keep off.
    std::vector<std::pair<Box, size_t>> symbolBars(PageList& bars, std::vector<detail::PlacedSymbol>& placed,
                                                   const Row& row, const Line& line,
                                                   const std::vector<std::string>& keys,
                                                   std::optional<double> percent, bool barsFill) const;
    // A symbol within the window with its shadow, highlight and link; beyond it, once a side, the
    // mark at the frame that tells that the line goes on.
    void symbolGlyph(PageList& grounds, PageList& glyphs, PageList& labels, const Symbol& s,
                     const detail::PlacedSymbol& p, int rowNumber, Colour fill, bool highlightMarked,
                     bool& markedLeft, bool& markedRight) const;
    // The links between the symbols of the page's rows (`spots` row by row), clear of the
    // texts in `labels`.
    void links(PageList& list, const std::vector<Row>& rows, int first,
               const std::vector<std::vector<SymbolSpot>>& spots, const PageList& labels) const;
    void legend(PageList& list) const;
    void footer(PageList& list, int page) const;
    // Where the page's date and number stand, and their size.
    Box footerBox() const;
    double footerPoints() const;

    void rollUpSummaries(const ChartSketch& sketch);
    // Size of a line's symbols at factor 1: the chart's symbol size, kept within the row.
    double symbolBase(double rowHeight) const;
    // Width of the largest symbol any line draws.
    double widestSymbol(const ChartSketch& sketch) const;
    double widestSymbol(const SymbolFacts& facts) const;
    double rowHeight(const std::optional<double>& ownHeight) const;
    // Chart line `number` (1-based), which the layout must hold.
    const Line& line(int number) const;

    const ChartDocument& doc_;
    CellTexts cellTexts_;         // what each cell shows
    const LineList& lines_;       // the lines held: all of them, or those of the pages read
    int firstLine_ = 1;           // the number of lines_[0]
    int lineCount_ = 0;           // lines of the whole chart
    std::vector<int> pageStarts_; // first line of every page, once for all pages
    PageList furniture_;          // frame, titles, headings, time scale and legend
    // Per line, the dates a summary bar the chart draws itself spans (summary bar display 2).
    std::vector<std::optional<std::pair<DateTime, DateTime>>> summarySpans_;
    Box schedule_; // see schedule()
    std::array<std::optional<Box>, kColumns> columns_;
    double tableLeft_ = 0, tableRight_ = 0;
    double headerTop_ = 0, headerHeight_ = 0;
    double legendTop_ = 0;
    DateTime start_{}, end_{}; // the window: what it holds is drawn whole
    double edgeMargin_ = 0;    // inches of the schedule before the window and after it
    double minutesPerInch_ = 1;
    double chartPoints_ = 10, cellPoints_ = 8; // text items 1 (chart) and 2 (cells)
    int cellStyle_ = 0;                        // font style of text item 2
    double defaultRow_ = 0.5;
};

} // namespace platform::drayline::render
