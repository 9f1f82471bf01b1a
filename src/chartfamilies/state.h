#pragma once
// State owned by chartfamilies: the task chart families' own values.
#include "common/variant.h"

#include <memory>
#include <string>

namespace chartfamilies {

struct State {
};

} // namespace chartfamilies
