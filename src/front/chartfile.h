#pragma once
// Whether a file given as a chart is one, told in the command's words.
#include <string>

namespace front {

// Empty when the file at `chart` (named `shown` in messages) is a chart document of a version the
// program reads; else the refusal: a file that is no chart at all is called so, a chart of a later
// version says which. Only the file's marks are read, at the speed of reading it.
std::string notAChart(const std::string& chart, const std::string& shown);

} // namespace front
