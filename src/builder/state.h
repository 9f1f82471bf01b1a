#pragma once
// State owned by the chart builder: the objects it draws on and reads from, the line and page
// being filled, and the chart options.
#include "common/variant.h"

#include <memory>
#include <string>

namespace platform {
class DraylineObject;
}

namespace builder {

struct State {
    std::shared_ptr<platform::DraylineObject> objdrayline; // the charting application, builder side
    long currentline = 0;                                  // the chart line being filled
    long currentrow = 0;                                   // the row being filled on summary charts
    long linesperpage = 0;                                 // lines on one chart page
    int currentpage = 1;                                   // the chart page being filled
};

} // namespace builder
