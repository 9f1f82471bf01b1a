#pragma once
// The field ids by which plan files name custom task fields (ExtendedAttribute/FieldID).
#include <string>

namespace platform::planfile {

// The field key ("text1", "cost4", "outlinecode2") of a task custom field id; empty when unknown.
std::string taskFieldKeyOfId(long fieldId);
// The field id of a task custom field key; 0 when unknown.
long taskFieldIdOf(const std::string& key);

} // namespace platform::planfile
