#pragma once
// Where a line's symbol texts and dates go: round their symbols or bars, clear of the line's other
// symbols and bars and of the texts the page holds, near enough to be read as their own symbol's.
// For the layout's own files only.
#include "platform/drayline/document.h"
#include "platform/drayline/render/boxindex.h"
#include "platform/drayline/render/displaylist.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::drayline::render::detail {

// A symbol of a line as the layout placed it.
struct PlacedSymbol {
    double x, y, size;
    const ToolboxSymbol* tb;
    double lo, hi;                   // what the symbol and the bars it starts cover
    double textLo, textHi;           // what its texts go round: also a bar it ends
    std::optional<Box> bar;          // its first bar as drawn
    std::optional<Colour> barColour; // that bar's fill
    double split = 0;                // where its fill gives way to the colour after status
    Colour afterColour;
};

// Two symbols stand for one task when their task keys are the same or one of them has none; they
// carry one task's key when both have the same, non-empty key.
inline bool sameTask(const std::vector<std::string>& keys, size_t a, size_t b)
{
    return keys[a].empty() || keys[b].empty() || keys[a] == keys[b];
}
inline bool keyedAlike(const std::vector<std::string>& keys, size_t a, size_t b)
{
    return !keys[a].empty() && keys[a] == keys[b];
}

// Where each symbol of a line stands among its symbols, found by its id: counted from 1 as
// symbolIndex counts (the first of symbols that share an id), 0 for an id the line lacks. Made once
// a line, so that each bar finds its end without a walk over the line.
class SymbolNumbers {
  public:
    explicit SymbolNumbers(const Line& line);
    int of(std::uint32_t id) const;

  private:
    std::vector<std::pair<std::uint32_t, int>> numbers_; // by id, then by place
};

// Where a text position code puts a text, as the hour of a clock round the symbol (see the
// definition); any other code is no clock position.
int clockHourOf(int code);

// A task's symbols side by side on the line, with no other task's between them and no room for a
// symbol between them (a start and a finish a few hours apart, a bar and its baseline), stand as
// one group: a text goes round the group, as round a bar, not over its neighbour of the same task.
// Symbols of a task further apart keep the room between them for their texts. Gives each symbol's
// group (x from, x to) and widens the texts' span of the grouped symbols to their group's.
std::vector<std::pair<double, double>> symbolGroups(std::vector<PlacedSymbol>& placed,
                                                    const std::vector<std::string>& keys, double baseSize);

// What one line's labels are placed among.
struct LabelScene {
    const ChartDocument& doc;
    Box schedule;             // the time scale's area
    int rowNumber;            // the chart line
    double rowTop, rowHeight; // its row
    bool framed;              // the row or one beside it draws frames or shades of its own
    double points, lineH;     // the texts' size, and the height of one text line
    const Line& line;         // the line as drawn (with the summary bar the chart draws)
    const std::vector<PlacedSymbol>& placed;
    const std::vector<std::string>& keys;                 // every symbol's task key
    const std::vector<std::pair<Box, size_t>>& lineBars;  // the bars drawn, by starting symbol
    const std::vector<std::pair<double, double>>& groups; // x from, x to of each symbol's group
};

// Places the texts of one line's symbols, symbol by symbol, on `labels`, which holds the texts of
// the lines above.
class LineLabels {
  public:
    LineLabels(const LabelScene& scene, PageList& labels);
    // Symbol `i`'s texts and its date.
    void label(size_t i);

  private:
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

    Arrangement arrange(const std::vector<std::string>& texts, int position, Colour colour,
                        bool intoBar) const;
    std::vector<Box> inkBoxes(const std::vector<std::string>& texts, const Arrangement& a) const;
    // The width of each of `texts` at the line's size.
    const std::vector<double>& widthsOf(const std::vector<std::string>& texts) const;
    bool clearOf(const Box& block, const std::optional<Box>& own) const;
    std::optional<double> thinBarRoom(const Box& bar, double widest, double blockH) const;
    bool isFree(const std::vector<std::string>& texts, const Arrangement& a, bool inRow) const;
    bool overNeighbour(const std::vector<std::string>& texts, const Arrangement& a, bool clock) const;
    bool place(const std::vector<std::string>& texts, int position, Colour colour);
    // What the texts being placed go round.
    void around(double from, double to);
    // Whether symbol `k` is one of the other symbols of the line a text of the symbol being
    // labelled stands clear of, and one it stands nearer its own symbol than.
    bool isOther(size_t k) const;
    bool isNearOther(size_t k) const;
    // A text shown in `ink`, which stands over a symbol or bar of another task or nearer another
    // task's symbol than its own.
    bool byOtherTask(const Box& ink) const;

    const LabelScene& scene_;
    PageList& labels_;
    double left_, right_;
    // The line's symbols, by the box each is drawn in; the same by what each and the bars it
    // starts cover, ordered for the nearest on the right and on the left; the line's bars; the
    // symbol texts the page holds so far, this line's and those of the lines above.
    BoxIndex symbolsAt_, spansRight_, spansLeft_, barsAt_, takenAt_;
    // The texts each symbol shows, and the symbols at the other end of its own task's bars.
    std::vector<std::vector<std::string>> shownTexts_;
    std::vector<std::vector<size_t>> partners_;
    // The texts last measured, and their widths.
    mutable std::vector<std::string> measured_;
    mutable std::vector<double> widths_;
    // The symbol being labelled.
    size_t i_ = 0;
    double lo_ = 0, hi_ = 0;
    Box ownBox_;
};

} // namespace platform::drayline::render::detail
