#pragma once
// State owned by existingchart: the refresh, export and PowerPoint copy.
#include "common/variant.h"

#include <memory>
#include <string>

namespace existingchart {

struct State {
};

} // namespace existingchart
