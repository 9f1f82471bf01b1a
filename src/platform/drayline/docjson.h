#pragma once
// The JSON forms of the chart model that the chart file and the line writer share.
#include "platform/drayline/document.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace platform::drayline::docjson {

// The JSON text of a value. A text that is not whole UTF-8 (a byte of another encoding) has each
// stray byte written as U+FFFD, the way the chart reader puts such texts right, instead of being
// refused: the chart is still saved.
inline std::string jsonText(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
// A number as jsonText writes it (the shortest text that reads back to it, "null" for no number),
// appended without making a tree of it: a chart's value sets hold hundreds of thousands.
inline void appendReal(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 64> digits;
    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), static_cast<size_t>(end - digits.data()));
}
// A date as the file holds it: "yyyy-mm-ddThh:nn".
std::string dateKey(DateTime when);
// The same into `key`, for a date of the years 0-9999 (false, and nothing written, for another).
inline constexpr std::size_t dateKeyLength = 16;
bool dateKeyInto(DateTime when, char (&key)[dateKeyLength]);
nlohmann::json bagJson(const PropBag& bag);
template <typename T> nlohmann::json optionalJson(const std::optional<T>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}
// The file without its lines: the members their defaults do not say; "lines", when the chart has
// any, is left empty for the line writer to fill.
nlohmann::json fileJson(const ChartDocument& doc);
// A line's element styles as the file holds them.
nlohmann::json elementsJson(const std::map<int, LineElement>& elements);

// Slots of a fixed list that hold nothing: the file leaves them out after the last one in use.
inline bool unused(int code)
{
    return code == 0;
}
inline bool unused(const std::string& text)
{
    return text.empty();
}
inline bool unused(const Cell& cell)
{
    return cell.text.empty() && cell.tag.empty();
}
inline bool unused(const Bar& bar)
{
    return bar.connector == 0 && bar.target == 0 && bar.pendingIndex == 0 && !bar.color;
}
inline bool unused(const Link& link)
{
    return link.line == 0 && link.target == 0 && link.pendingIndex == 0 && link.type == 0;
}
// How many slots of the list the file holds.
template <typename T, size_t N> size_t slotsWritten(const std::array<T, N>& slots)
{
    size_t n = N;
    while (n > 0 && unused(slots[n - 1]))
        --n;
    return n;
}

} // namespace platform::drayline::docjson
