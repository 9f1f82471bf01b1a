#pragma once
// What the scatter chart takes of the chart type page: the field that labels its tasks and
// children (the wizard's scatterlabelfield, which the page's Next and Finish set) and the group
// size (scattervariable, which its Finish sets).
#include <string>

namespace wizard {

// The group size the chart type page's symbols-per-row list shows as it opens.
inline constexpr int scattergroupsize = 8;

// The chart type page's list ExtraList as the scatter's label field: its text lower-cased without
// blanks when it names a field the scatter can label with ("name", "text1" .. "text30"); empty
// otherwise. The list also holds the plan's resources for the single-resource chart, whose names
// must not become a label field.
std::string scatterlabelfield(const std::string& listed);

} // namespace wizard
