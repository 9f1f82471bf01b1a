#pragma once
// The roads of the drayline command timed side by side on synthetic plans: the floor, new,
// refresh, export, slides, render of the first page of a chart as new wrote it, of the first and of
// the last page of a chart drawn before (its line index beside it) and of every page.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bench {

struct RoadChoice {
    std::string command;            // the drayline command to time; empty = this build's
    std::set<std::string> skipped;  // roads left out ("slides", "render all", ...)
    std::vector<std::string> types; // the chart types new builds and the other roads start from
    double ceilingMb = 900;         // the peak memory no road may reach (MB of 2^20 bytes)
};

// Prints one row per size, chart type and road, each road a child process of its own, with its
// peak memory and its ratio to new and to the floor program; answers the number of roads that
// failed or reached the memory ceiling. The plans and charts go under `folder`.
int runRoads(const std::filesystem::path& folder, const std::vector<int>& sizes, int runs,
             const RoadChoice& choice);

} // namespace bench
