#pragma once
// The marks of a chart file (its format, its version, whether it holds a document) read without
// reading the document: a chart as the program writes it is told by its two ends, any other text
// by one pass that only matches brackets and quotes inside the members, so that telling a chart
// from any other file costs little even for a chart of many lines.
#include <nlohmann/json.hpp>

#include <istream>

namespace platform::drayline {

// The top-level members "format" and "version" as the file holds them, and "document" as an
// empty object when it is one (as the file holds it when it is a plain value); a discarded value
// when the text is no JSON object at its top level. `in` must be able to seek; throws
// std::ios_base::failure when it fails to read.
nlohmann::json chartMarks(std::istream& in);

} // namespace platform::drayline
