#pragma once
// The look of the toolbox symbols and connectors that the summary chart builders draw with, laid
// over a template's plain toolbox (their usage stays: the builders set what they need).
#include "platform/drayline/document.h"

#include <string_view>

namespace platform::drayline {

// Adapts the template of a summary chart type key; other keys are left as they are.
void laySummaryLook(ChartDocument& doc, std::string_view key);

} // namespace platform::drayline
