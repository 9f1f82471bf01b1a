#pragma once
// The palette of small colour numbers the charts use.
#include "common/variant.h"

namespace startup {

// The RGB colour (red + 256 green + 65536 blue) of a palette index; the index is clamped to 0..18
// and the clamped value written back.
common::Variant colorfromindex(long& index);

} // namespace startup
