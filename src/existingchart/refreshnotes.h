#pragma once
// What a refresh with its options as they stand left unseen, said at its end with how to have it
// otherwise: moved symbols drawn as any other while "Highlight Changed Dates" is off, and moved
// symbols past the chart's dates, kept while "Reset Dates" is off, which stand as arrows at the
// time scale's edge (each named).
#include <string>
#include <vector>

struct Program;

namespace existingchart {

// The notes, one a line; none when the refresh left nothing unseen. The symbols outside the chart's
// dates are named up to `namedAtMost`, the others counted. Asks the chart for its dates.
std::vector<std::string> refreshnotes(Program& p, size_t namedAtMost);

} // namespace existingchart
