#pragma once
// The chart templates of the system folder (msp/<type key>.dya and msp/projectwizard.dya),
// made from one table so that every chart type has its template and they never drift apart.
#include "platform/drayline/document.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::drayline {

// Every chart type key the wizard offers, in the order of the display-name table.
const std::vector<std::string>& templateTypeKeys();
// The template of a chart type key; "projectwizard" gives the wizard's own chart.
ChartDocument makeTemplate(std::string_view key);
// Writes msp/<key>.dya for every key and msp/projectwizard.dya under `systemFolder`.
void writeTemplates(const std::string& systemFolder);

// The names of the nine earned-value series, slots 1..9.
const std::vector<std::string>& earnedValueSetNames();

} // namespace platform::drayline
