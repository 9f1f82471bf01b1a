#pragma once
// The JSON forms of the chart model that the chart file and the line writer share.
#include "platform/drayline/document.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace platform::drayline::docjson {

// A date as the file holds it: "yyyy-mm-ddThh:nn".
std::string dateKey(DateTime when);
nlohmann::json bagJson(const PropBag& bag);
template <typename T> nlohmann::json optionalJson(const std::optional<T>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}
// The whole file; without its lines, "lines" is left empty for the line writer to fill.
nlohmann::json fileJson(const ChartDocument& doc, bool withLines);

} // namespace platform::drayline::docjson
