#pragma once
// State owned by wizard: the wizard's page choices, handed to the builders as module state.
#include "common/variant.h"

#include <memory>
#include <string>

namespace wizard {

struct State {
};

} // namespace wizard
