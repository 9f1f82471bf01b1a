#pragma once
// What the scatter chart reads of the chart type page: the field that labels its tasks and
// children. The group size is the wizard's scattervariable, which the page's Finish sets.
#include <string>

struct Program;

namespace wizard {

// The group size the chart type page's symbols-per-row list shows as it opens.
inline constexpr int scattergroupsize = 8;

// The text of the page's list ExtraList, lower-cased without blanks, when it names a field the
// scatter can label with ("name", "text1" .. "text30"); empty otherwise. The list also holds the
// plan's resources for the single-resource chart, whose names must not become a label field.
std::string scatterlabelfield(Program& p);

} // namespace wizard
