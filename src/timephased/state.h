#pragma once
// State owned by timephased: the data graphs', earned-value and resource charts' own values.
#include "common/variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace timephased {

struct State {
    std::int16_t timescaleunit = 0;   // time-scale unit of every time-phased read: 0 years .. 4 days
    bool remainingfunds = false;      // the earned-value chart shows the remaining funds
    std::string firstweeklydate;      // first weekly slot date of the value-set store, read before a fill
    bool skippedlinereported = false; // a resource chart skipped a failing line and said so once
    std::string evstatusline;         // the per-period status text last shown by a series
    bool evstopped = false;           // Esc stopped the earned-value fills; the chart is finished as it is
};

} // namespace timephased
