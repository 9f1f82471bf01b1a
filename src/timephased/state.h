#pragma once
// State owned by timephased: the data graphs', earned-value and resource charts' own values.
#include "common/variant.h"

#include <memory>
#include <string>

namespace timephased {

struct State {
};

} // namespace timephased
