#pragma once
// State owned by chartfamilies: the task chart families' own values.
#include "common/variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace chartfamilies {

struct State {
    // The compact Gantt
    std::unordered_set<long> scheduleidlist; // unique IDs of the tasks its counting pass recorded
    bool percentfromnumber17 = false;        // percents come from Number17 (Flag19 of the first task)
    std::string lastnameputout;              // the name last written to column 1
    // The coded symbols charts: the level of a task whose own level is out of range, cycling
    // for the life of the program
    std::int16_t levelcycle = 0;
};

} // namespace chartfamilies
