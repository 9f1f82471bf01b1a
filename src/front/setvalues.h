#pragma once
// The keys of `--set` whose values the program reads from a short list of its own: a value it
// cannot use would be taken silently as its default, so the command refuses it by name.
#include <string>

namespace front {

// Empty when the program can use `value` for `key` (or knows no list for the key); else what it
// takes ("Daily, Weekly, Monthly, Quarterly or Yearly").
std::string valuesTakenBy(const std::string& key, const std::string& value);

} // namespace front
