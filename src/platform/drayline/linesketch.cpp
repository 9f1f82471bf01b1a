#include "platform/drayline/linesketch.h"

#include <algorithm>

namespace platform::drayline {

void ChartSketch::add(const Line& line)
{
    for (const Symbol& s : line.symbols)
        symbols_.push_back(sketchOf(s));
    lines_.push_back(sketchOf(line, static_cast<std::uint32_t>(symbols_.size())));
}

void ChartSketch::add(LineSketch line, const std::vector<SymbolSketch>& symbols)
{
    symbols_.insert(symbols_.end(), symbols.begin(), symbols.end());
    line.symbolsEnd = static_cast<std::uint32_t>(symbols_.size());
    lines_.push_back(line);
}

ChartSketch ChartSketch::of(const ChartDocument& doc)
{
    // Made to size at once: while a vector doubles it holds its old and new room together, which on
    // a chart of 100,000 lines is tens of megabytes at the time the most is held (its pages drawn).
    ChartSketch sketch;
    sketch.lines_.reserve(doc.lines.size());
    size_t symbols = 0;
    for (const Line& line : doc.lines)
        symbols += line.symbols.size();
    sketch.symbols_.reserve(symbols);
    for (const Line& line : doc.lines)
        sketch.add(line);
    return sketch;
}

std::vector<int> pageStarts(const ChartDocument& head, const ChartSketch& sketch)
{
    bool ownHeights = false;
    for (size_t i = 0; i < sketch.size() && !ownHeights; ++i)
        ownHeights = sketch.line(i).height && *sketch.line(i).height > 0;
    if (!ownHeights) return evenPageStarts(static_cast<int>(sketch.size()), head.linesPerPage);
    std::vector<int> starts;
    PageCutter cutter(head, starts);
    for (size_t i = 0; i < sketch.size(); ++i)
        cutter.take(static_cast<int>(i) + 1, sketch.line(i).rolledUp, sketch.line(i).height);
    cutter.finish();
    return starts;
}

} // namespace platform::drayline
