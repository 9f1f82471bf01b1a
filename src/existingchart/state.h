#pragma once
// State owned by existingchart: the refresh, export and PowerPoint copy.
#include "common/variant.h"

#include <memory>
#include <string>

namespace platform {
class DraylineObject;
class PowerPointApplication;
} // namespace platform

namespace existingchart {

struct State {
    std::shared_ptr<platform::DraylineObject> objdraypowerpoint;    // the chart being copied to slides
    std::shared_ptr<platform::PowerPointApplication> objpowerpoint; // the presentation program of the copy
    bool powerpointcopystarted = false; // the copy runs once a process, however many roads reach it
};

} // namespace existingchart
