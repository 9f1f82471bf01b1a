#pragma once
// Whether a text can go into a JSON text as it is.
#include <string_view>

namespace common {

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isUtf8(std::string_view text);

} // namespace common
