#pragma once
// Boxes that take an entry of their list and nothing else, in the list's own spelling: a text typed
// in another case or with other blanks becomes the entry it names, and one that names no entry is
// refused with a word to the planner, the page staying where it is.
#include "platform/forms.h"

#include <optional>
#include <string>

struct Program;

namespace wizard {

// The first entry of the list that the text names, case and blanks not counting ("actual cost"
// names "Actual Cost"); none when no entry does.
std::optional<std::string> listedentry(platform::forms::ComboBox& list, const std::string& text);
// Puts the list's spelling of the entry the box's text names in its place; false when the text
// names no entry.
bool takelistedentry(platform::forms::ComboBox& list);
// Tells the planner that the box's text is not in its list and what to pick: "Category: "Ganttt"
// is not in the list. Pick a category from the list."
void saynotlisted(Program& p, const std::string& box, const std::string& text, const std::string& pick);

} // namespace wizard
