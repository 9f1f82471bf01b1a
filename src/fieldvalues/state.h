#pragma once
// State owned by fieldvalues: the field value engine's latches and assignment-row context.
#include "common/variant.h"

#include <memory>
#include <string>

namespace fieldvalues {

struct State {
};

} // namespace fieldvalues
