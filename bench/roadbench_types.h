#pragma once
// Every chart type the program builds, built by the drayline command's new road at two or more plan
// sizes, with how each type's cost grows against its plan: a type that grows faster than its plan
// shows in one run.
#include "bench/roadbench_roads.h"

#include <filesystem>
#include <vector>

namespace bench {

// Prints one row per chart type of the benchmark's own table (those of choice.types alone, when it
// names any): its CPU seconds at each size, its growth from the first size to the last beside the
// plan's, and its peak memory at the last size. Answers the number of failures: a type of the table
// the program does not list or one the program lists that the table lacks, a build that failed,
// one that grew faster than its plan by half again, or one that reached the memory ceiling.
int runEveryType(const std::filesystem::path& folder, const std::vector<int>& sizes, int runs,
                 const RoadChoice& choice);

} // namespace bench
