#pragma once
// The two ends of a chart as the program writes it: the text opens on the document and closes on
// the format and its version. Told byte by byte, in a few steps, however often a chart is read.
#include <optional>
#include <string_view>

namespace platform::drayline {

// True when `head` opens with `{ "document": {`, with any white space between them.
bool opensOnDocument(std::string_view head);

// The version of `tail` when it closes with `}, "format": "<the format>", "version": <1 to 9
// digits> }`, with any white space between them; nothing for any other end.
std::optional<int> closingVersion(std::string_view tail);

} // namespace platform::drayline
