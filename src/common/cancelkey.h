#pragma once
// The key a status text names for stopping a build ("(ESC to Cancel) Task: 5", "Allocating memory,
// ESC to cancel") is Esc, which the program's own windows watch; where the text reaches a
// terminal nothing watches Esc, and the text names what stops the run there.
#include <string>
#include <string_view>

namespace common {

// `text` with every "ESC to cancel" (any case) naming `key` instead, the rest as it was.
std::string withCancelKey(std::string_view text, std::string_view key);

} // namespace common
