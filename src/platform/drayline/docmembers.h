#pragma once
// What the chart reader's passes over the text share with the reading of the chart's members:
// the refusal of a member, a line from its tree, and the chart from its tree.
#include "platform/drayline/document.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace platform::drayline::docmembers {

// A member the model cannot take; the text names it (and where it is) for the bad-file message.
struct BadMember : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a message shows of a value: enough to find it, never a whole 100 MB text.
std::string shown(const nlohmann::json& value);

// Runs `read` for a part of the chart, naming the part in front of what it refuses
// ("line 3, symbol 2: "when" is not a date: 123").
template <typename F> void within(const std::string& part, F&& read)
{
    try {
        read();
    } catch (const BadMember& e) {
        const std::string inner = e.what();
        throw BadMember(part + (inner.starts_with('"') ? ": " : ", ") + inner);
    }
}

Line lineFrom(const nlohmann::json& j);

[[noreturn]] void badFile(const std::string& fileName, const std::string& why);

// The file's marks: ours, of a version we read, with a chart in it.
void checkFormat(const nlohmann::json& file, const std::string& fileName);

// The chart of the file's tree, checked for its marks first, with the lines in `lines` when given.
ChartDocument readDocument(const nlohmann::json& file, const std::string& fileName, LineList* lines);

} // namespace platform::drayline::docmembers
