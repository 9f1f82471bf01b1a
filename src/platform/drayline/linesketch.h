#pragma once
// What the lines of a chart tell about the whole of it, without their cells and texts: enough to cut
// the pages, find the time window and the largest symbol and span the summary bars. A road that
// draws a few pages of a large chart reads every line only this far and builds whole only the
// lines of its pages.
#include "platform/drayline/document.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform::drayline {

// The rule that cuts the pages of a chart whose lines have heights of their own, a line at a time
// from a page's first line on: the pages of `doc` (its lines per page and task lines' area) into
// `starts`.
class PageCutter {
  public:
    PageCutter(const ChartDocument& doc, std::vector<int>& starts);
    // Line `number` (1-based), of that height of its own (none or 0: the page's share) or rolled up.
    void take(int number, bool rolledUp, const std::optional<double>& height);
    // After the last line: a last page that would hold one line alone shares the page before's.
    void finish();
    // The lines a page takes from its first on while none has a height of its own or is rolled up.
    int plainPageLines() const;

  private:
    std::vector<int>& starts_;
    double area_, share_;
    double used_ = 0;
    std::vector<double> before_, last_; // the heights of the last two pages' lines
};
// The first line of every page of `lines` lines cut by lines per page alone.
std::vector<int> evenPageStarts(int lines, int perPage);

struct SymbolSketch {
    DateTime when{};
    int toolbox = 0;
    std::optional<double> size; // the symbol's own factor, as Symbol::size
};

struct LineSketch {
    int outline = 1;
    std::optional<double> height; // as Line::height
    bool rolledUp = false;
    std::uint32_t symbolsEnd = 0; // one past the line's last symbol in ChartSketch::symbols
};

// What a sketch keeps of a symbol, and of a line whose symbols end at `symbolsEnd`.
inline SymbolSketch sketchOf(const Symbol& s)
{
    return SymbolSketch{s.when, s.toolbox, s.size};
}
inline LineSketch sketchOf(const Line& line, std::uint32_t symbolsEnd)
{
    return LineSketch{line.outline, line.height, line.rolledUp, symbolsEnd};
}

class ChartSketch {
  public:
    ChartSketch() = default;
    // Lines and their symbols as lines() and symbols() give them (each line's symbolsEnd ascending,
    // the last one symbols.size()).
    ChartSketch(std::vector<LineSketch> lines, std::vector<SymbolSketch> symbols)
        : lines_(std::move(lines)), symbols_(std::move(symbols))
    {
    }
    void add(const Line& line);
    // A line read as far as its sketch goes, with its symbols.
    void add(LineSketch line, const std::vector<SymbolSketch>& symbols);
    // Every line of `doc`.
    static ChartSketch of(const ChartDocument& doc);
    // Room made at once for this many lines and symbols in all (none taken away).
    void reserve(size_t lines, size_t symbols)
    {
        lines_.reserve(lines);
        symbols_.reserve(symbols);
    }

    size_t size() const { return lines_.size(); }
    const LineSketch& line(size_t index) const { return lines_[index]; }
    // The symbols of line `index` (0-based), as [begin, end).
    const SymbolSketch* symbolsBegin(size_t index) const
    {
        return symbols_.data() + (index == 0 ? 0 : lines_[index - 1].symbolsEnd);
    }
    const SymbolSketch* symbolsEnd(size_t index) const { return symbols_.data() + lines_[index].symbolsEnd; }
    const std::vector<LineSketch>& lines() const { return lines_; }
    const std::vector<SymbolSketch>& symbols() const { return symbols_; }

  private:
    std::vector<LineSketch> lines_;
    std::vector<SymbolSketch> symbols_;
};

// The first line (1-based) of every page of a chart whose head (everything but its lines) is
// `head` and whose lines are sketched in `sketch`: pageStarts(doc) of the whole chart.
std::vector<int> pageStarts(const ChartDocument& head, const ChartSketch& sketch);

// What the symbols of every line tell the layout of any page, for a sketch that holds the lines
// without their symbols: the dates they span, and the largest factor of each toolbox symbol on
// lines of each height (rolled-up lines, which draw none, left out).
struct SymbolFacts {
    std::optional<DateTime> earliest, latest;
    struct Largest {
        std::optional<double> height; // the lines', as LineSketch::height
        int toolbox = 0;
        double factor = 1; // a symbol's own size when above 0, else 1
    };
    std::vector<Largest> largest;
};

// A chart read for a few of its pages: everything but the lines in `doc`, with only the lines
// [firstLine, firstLine + doc.lines.size()) in doc.lines; every line sketched.
struct PartialChart {
    ChartDocument doc;
    ChartSketch sketch;
    int firstLine = 1;
    // pageStarts(doc, sketch), once the read has cut the pages (empty until then).
    std::vector<int> pageStarts;
    // When the sketch holds no symbols (its lines none of them), what they tell the layout.
    std::optional<SymbolFacts> symbolFacts;
    // Writes the line index the read made of the chart (given this sketch); false when it could not
    // be written, which loses nothing. Empty when the read left none to write.
    std::function<bool(const ChartSketch&)> keepIndex;
};

} // namespace platform::drayline
