#pragma once
// Display names of the chart categories and chart types, by key.
#include "common/variant.h"

#include <span>
#include <string>

namespace startup {

struct ChartTypeName {
    const char* key;
    const char* displayName;
};

// The table of categories and chart types, in the order the lookup searches it.
std::span<const ChartTypeName> charttypenames();

// The display name of a category or chart type key written in any case, with or without blanks;
// the empty text for a key that is not in the table. The key is left in its normal form.
common::Variant GetFullUpperCaseText(std::string& key);

} // namespace startup
