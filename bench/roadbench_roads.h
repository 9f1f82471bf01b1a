#pragma once
// The roads of the drayline command timed side by side on synthetic plans: new, refresh,
// export, slides, render of one page and render of every page.
#include <filesystem>
#include <vector>

namespace bench {

// Prints one row per size and road, each road a child process of its own, with its ratio to
// new; answers the number of roads that failed. The plans and charts go under `folder`.
int runRoads(const std::filesystem::path& folder, const std::vector<int>& sizes, int runs);

} // namespace bench
