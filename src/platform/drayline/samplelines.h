#pragma once
// The few task lines a chart type template carries, drawn in the type's look, so that the wizard's
// preview of a template shows what the type puts out. A build clears them with the template's pages.
#include "platform/drayline/document.h"

#include <string_view>

namespace platform::drayline {

// Adds the sample lines of a chart type key to its template (its columns laid out already).
// Lines 2 and 4 are task lines whose symbol 2 is the start (toolbox 3), carrying the task bar,
// and whose symbol 4 is the finish (toolbox 4): the symbology page restyles them in place.
void laySampleLines(ChartDocument& doc, std::string_view key);

} // namespace platform::drayline
