#include "platform/drayline/document.h"

#include "common/text.h"

#include <algorithm>

namespace platform::drayline {

void PropBag::set(std::string_view name, const Variant& value)
{
    values[common::keyOf(name)] = value;
}

const Variant* PropBag::find(std::string_view name) const
{
    auto it = values.find(common::keyOf(name));
    return it == values.end() ? nullptr : &it->second;
}

Variant PropBag::get(std::string_view name) const
{
    const Variant* value = find(name);
    return value ? *value : Variant{};
}

int pageCount(const ChartDocument& doc)
{
    const long lines = static_cast<long>(doc.lines.size());
    const long perPage = std::max(1, doc.linesPerPage);
    return static_cast<int>((lines + perPage - 1) / perPage);
}

std::pair<int, int> pageLines(const ChartDocument& doc, int page)
{
    const int perPage = std::max(1, doc.linesPerPage);
    const int lines = static_cast<int>(doc.lines.size());
    if (page < 1) return {1, 1};
    const long first = static_cast<long>(page - 1) * perPage + 1;
    if (first > lines) return {lines + 1, lines + 1};
    const long last = std::min<long>(first + perPage, lines + 1);
    return {static_cast<int>(first), static_cast<int>(last)};
}

double scheduleHeight(const ChartDocument& doc)
{
    // Margins, titles, time-scale rows, column headings, legend and the graphs below the
    // schedule take their share of the page; the task lines get what is left.
    constexpr double margins = 1.0, titleLine = 0.3, headingRow = 0.2, columnHeading = 0.4;
    double height = doc.pageHeight - margins - columnHeading - std::max(0.0, doc.legendHeight);
    for (const auto& title : doc.titles)
        if (!title.empty()) height -= titleLine;
    for (const auto& heading : doc.headings)
        if (!common::iequals(heading.unit, "none") && !heading.unit.empty()) height -= headingRow;
    for (const auto& graph : doc.graphs)
        if (graph.show && !graph.inSchedule) height -= std::max(0.0, graph.height);
    return std::max(0.1, height);
}

int symbolIndex(const Line& line, std::uint32_t id)
{
    if (id == 0) return 0;
    for (size_t i = 0; i < line.symbols.size(); ++i)
        if (line.symbols[i].id == id) return static_cast<int>(i) + 1;
    return 0;
}

} // namespace platform::drayline
