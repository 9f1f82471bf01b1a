#pragma once
// The key form of the names the program asks by again and again: the fields of a task and the
// properties of a chart's members, asked by the same few names for every cell of every line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace common {

// The hash of a map keyed by names that is asked by a view of the name, without a string made for
// the question.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// keyOf(name), worked out once a name and thread and kept: the answer stays valid for the
// thread's life. For names the program itself asks by, whose number is that of its fields and
// properties; a text read from a file is put through keyOf.
const std::string& keyOfName(std::string_view name);

} // namespace common
