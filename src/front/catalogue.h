#pragma once
// The chart categories and the chart types each offers, as the wizard's first page lists them.
#include <string>
#include <vector>

namespace front {

struct Category {
    std::string key;
    std::vector<std::string> typeKeys;
};

// The eleven categories in list order; Custom lists the user's own templates, so no types.
const std::vector<Category>& categories();
// The first category that lists the type key; empty when none does.
std::string categoryOf(const std::string& typeKey);

} // namespace front
