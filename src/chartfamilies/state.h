#pragma once
// State owned by chartfamilies: the task chart families' own values.
#include "common/variant.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace chartfamilies {

struct State {
    // The compact Gantt
    std::unordered_set<long> scheduleidlist; // unique IDs of the tasks its counting pass recorded
    bool percentfromnumber17 = false;        // percents come from Number17 (Flag19 of the first task)
    std::string lastnameputout;              // the name last written to column 1
};

} // namespace chartfamilies
