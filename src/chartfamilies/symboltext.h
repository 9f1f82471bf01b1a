#pragma once
// Symbol text placement: which of the toolbox symbols 1 and 2 a just-added date symbol shows, in
// which text slot its text stands, and (second form) on which level of the line it sits and where
// its text goes, so that the texts of many symbols on one line stay readable.
#include <string>

struct Program;

namespace chartfamilies {

// Arranges the line's last symbol by the position code 1..6 that the caller steps through; with
// showuniqueidonsummary2 at 0 the six codes fold to two. Any other code leaves the symbol as it
// was added. The symbol number comes back as the line's last symbol's.
void putoutsymboltext(Program& p, long& line, int& symbol, const std::string& text, int positioncode);
// Arranges the line's last symbol by its number in the line (the eighth and later like the
// seventh), keeping its text inside the time window near the window's start or end. The day
// counts are from the chart start to the symbol, from the symbol to the chart end, and the span.
void putoutsymboltext2(Program& p, long& line, int& symbol, const std::string& text, int daysfromstart,
                       int daystoend, int span);

} // namespace chartfamilies
