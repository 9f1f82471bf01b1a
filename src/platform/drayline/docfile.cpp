#include "platform/drayline/docfile.h"
#include "platform/drayline/docjson.h"
#include "platform/drayline/replacingfile.h"

#include "common/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::drayline {

using nlohmann::json;
namespace fs = std::filesystem;

std::string docjson::dateKey(DateTime when)
{
    return common::formatDate(when, "yyyy-mm-ddThh:nn");
}

namespace {

using docjson::bagJson;
using docjson::dateKey;
using docjson::optionalJson;

DateTime dateFromKey(const std::string& text)
{
    auto parsed = common::parseDate(text, common::DateOrder::YearMonthDay);
    if (!parsed) throw std::invalid_argument("not a date: " + text);
    return *parsed;
}

json variantJson(const Variant& v)
{
    switch (v.kind()) {
    case Variant::Kind::Empty:
        return nullptr;
    case Variant::Kind::Bool:
        return v.boolean();
    case Variant::Kind::Integer:
        return v.integer();
    case Variant::Kind::Double:
        return v.real();
    case Variant::Kind::Date:
        return json{{"date", dateKey(v.date())}};
    case Variant::Kind::Text:
        return v.text();
    }
    return nullptr;
}

Variant variantFrom(const json& j)
{
    if (j.is_null()) return {};
    if (j.is_boolean()) return Variant(j.get<bool>());
    if (j.is_number_integer()) return Variant(j.get<long long>());
    if (j.is_number_float()) return Variant(j.get<double>());
    if (j.is_string()) return Variant(j.get<std::string>());
    if (j.is_object() && j.contains("date")) return Variant(dateFromKey(j.at("date").get<std::string>()));
    throw std::invalid_argument("not a property value");
}

PropBag bagFrom(const json& j)
{
    PropBag bag;
    for (const auto& [key, value] : j.items())
        bag.values[key] = variantFrom(value);
    return bag;
}

template <typename T> struct IsFixedArray : std::false_type {
};
template <typename T, size_t N> struct IsFixedArray<std::array<T, N>> : std::true_type {
};
template <typename T> struct IsVector : std::false_type {
};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {
};

[[noreturn]] void outOfRange(const char* key, const json& value)
{
    throw std::out_of_range(std::string("\"") + key + "\" is out of range: " + value.dump());
}

// A whole number of the field's type; a number it cannot hold fails the load instead of being
// cast. A fraction is cut off, as the number would be when set through the member.
template <typename T> T wholeNumber(const json& value, const char* key)
{
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) outOfRange(key, value);
        return static_cast<T>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (!std::in_range<T>(n)) outOfRange(key, value);
        return static_cast<T>(n);
    }
    if (value.is_number_float()) {
        const double n = std::trunc(value.get<double>());
        // Both bounds are exact doubles for every type up to 64 bits: min is a power of two, and
        // max + 1 is one too.
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        const double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!(n >= low && n < high)) outOfRange(key, value);
        return static_cast<T>(n);
    }
    throw std::invalid_argument(std::string("\"") + key + "\" is not a number: " + value.dump());
}

// One value of the file into its field: numbers checked against the field's range, texts and
// flags of the right type only, arrays element by element.
template <typename T> void take(const json& value, const char* key, T& field)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            throw std::invalid_argument(std::string("\"") + key + "\" is not true or false");
        field = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        field = wholeNumber<T>(value, key);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
        const double n = value.get<double>();
        if (!std::isfinite(n)) outOfRange(key, value);
        field = static_cast<T>(n);
    } else if constexpr (IsFixedArray<T>::value) {
        if (!value.is_array() || value.size() > field.size())
            throw std::invalid_argument(std::string("\"") + key + "\" is not a list of " +
                                        std::to_string(field.size()));
        for (size_t i = 0; i < value.size(); ++i)
            take(value[i], key, field[i]);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) throw std::invalid_argument(std::string("\"") + key + "\" is not a list");
        field.assign(value.size(), {});
        for (size_t i = 0; i < value.size(); ++i)
            take(value[i], key, field[i]);
    } else {
        value.get_to(field); // texts: a value of another type fails with the library's type error
    }
}

// Reads a member when the file has it; a member of the wrong type or range fails the load.
template <typename T> void read(const json& j, const char* key, T& field)
{
    if (auto it = j.find(key); it != j.end()) take(*it, key, field);
}

template <typename T> void readOptional(const json& j, const char* key, std::optional<T>& field)
{
    if (auto it = j.find(key); it != j.end() && !it->is_null()) {
        T value{};
        take(*it, key, value);
        field = value;
    }
}

void readDate(const json& j, const char* key, std::optional<DateTime>& field)
{
    if (auto it = j.find(key); it != j.end() && !it->is_null()) field = dateFromKey(it->get<std::string>());
}

void readBag(const json& j, const char* key, PropBag& bag)
{
    if (auto it = j.find(key); it != j.end()) bag = bagFrom(*it);
}

json dateJson(const std::optional<DateTime>& value)
{
    return value ? json(dateKey(*value)) : json(nullptr);
}

json symbolJson(const Symbol& s)
{
    json bars = json::array();
    for (const auto& b : s.bars)
        bars.push_back({{"connector", b.connector},
                        {"target", b.target},
                        {"pendingIndex", b.pendingIndex},
                        {"color", optionalJson(b.color)}});
    json links = json::array();
    for (const auto& l : s.links)
        links.push_back(
            {{"line", l.line}, {"target", l.target}, {"pendingIndex", l.pendingIndex}, {"type", l.type}});
    return {{"id", s.id},
            {"when", dateKey(s.when)},
            {"toolbox", s.toolbox},
            {"codes", s.codes},
            {"text", s.text},
            {"tag", s.tag},
            {"notes", s.notes},
            {"hyperlink", s.hyperlink},
            {"color", optionalJson(s.color)},
            {"textColor", optionalJson(s.textColor)},
            {"size", optionalJson(s.size)},
            {"textPosition", optionalJson(s.textPosition)},
            {"datePosition", optionalJson(s.datePosition)},
            {"verticalLevel", optionalJson(s.verticalLevel)},
            {"bars", std::move(bars)},
            {"links", std::move(links)},
            {"highlight", s.highlight},
            {"rollUp", s.rollUp},
            {"constraint", s.constraint},
            {"constraintType", s.constraintType},
            {"extra", bagJson(s.extra)}};
}

Symbol symbolFrom(const json& j)
{
    Symbol s;
    read(j, "id", s.id);
    s.when = dateFromKey(j.at("when").get<std::string>());
    read(j, "toolbox", s.toolbox);
    read(j, "codes", s.codes);
    read(j, "text", s.text);
    read(j, "tag", s.tag);
    read(j, "notes", s.notes);
    read(j, "hyperlink", s.hyperlink);
    readOptional(j, "color", s.color);
    readOptional(j, "textColor", s.textColor);
    readOptional(j, "size", s.size);
    readOptional(j, "textPosition", s.textPosition);
    readOptional(j, "datePosition", s.datePosition);
    readOptional(j, "verticalLevel", s.verticalLevel);
    if (auto it = j.find("bars"); it != j.end())
        for (size_t i = 0; i < it->size() && i < s.bars.size(); ++i) {
            const json& b = it->at(i);
            read(b, "connector", s.bars[i].connector);
            read(b, "target", s.bars[i].target);
            read(b, "pendingIndex", s.bars[i].pendingIndex);
            readOptional(b, "color", s.bars[i].color);
        }
    if (auto it = j.find("links"); it != j.end())
        for (size_t i = 0; i < it->size() && i < s.links.size(); ++i) {
            const json& l = it->at(i);
            read(l, "line", s.links[i].line);
            read(l, "target", s.links[i].target);
            read(l, "pendingIndex", s.links[i].pendingIndex);
            read(l, "type", s.links[i].type);
        }
    read(j, "highlight", s.highlight);
    read(j, "rollUp", s.rollUp);
    read(j, "constraint", s.constraint);
    read(j, "constraintType", s.constraintType);
    readBag(j, "extra", s.extra);
    return s;
}

json lineJson(const Line& line)
{
    json cells = json::array();
    for (const auto& c : line.cells)
        cells.push_back({{"text", c.text}, {"tag", c.tag}});
    json symbols = json::array();
    for (const auto& s : line.symbols)
        symbols.push_back(symbolJson(s));
    json elements = json::object();
    for (const auto& [n, e] : line.elements)
        elements[std::to_string(n)] = {{"shade", optionalJson(e.shade)},
                                       {"effectShade", optionalJson(e.effectShade)},
                                       {"effect", e.effect},
                                       {"gridColour", optionalJson(e.gridColour)},
                                       {"gridStyle", e.gridStyle}};
    return {{"cells", std::move(cells)},       {"symbols", std::move(symbols)},
            {"outline", line.outline},         {"height", optionalJson(line.height)},
            {"hyperlink", line.hyperlink},     {"percent", optionalJson(line.percent)},
            {"elements", std::move(elements)}, {"rolledUp", line.rolledUp}};
}

Line lineFrom(const json& j)
{
    Line line;
    if (auto it = j.find("cells"); it != j.end())
        for (size_t i = 0; i < it->size() && i < line.cells.size(); ++i) {
            read(it->at(i), "text", line.cells[i].text);
            read(it->at(i), "tag", line.cells[i].tag);
        }
    if (auto it = j.find("symbols"); it != j.end())
        for (const auto& s : *it)
            line.symbols.push_back(symbolFrom(s));
    read(j, "outline", line.outline);
    readOptional(j, "height", line.height);
    read(j, "hyperlink", line.hyperlink);
    readOptional(j, "percent", line.percent);
    if (auto it = j.find("elements"); it != j.end())
        for (const auto& [key, e] : it->items()) {
            LineElement element;
            readOptional(e, "shade", element.shade);
            readOptional(e, "effectShade", element.effectShade);
            read(e, "effect", element.effect);
            readOptional(e, "gridColour", element.gridColour);
            read(e, "gridStyle", element.gridStyle);
            line.elements[std::stoi(key)] = element;
        }
    read(j, "rolledUp", line.rolledUp);
    return line;
}

json columnJson(const Column& c)
{
    return {{"width", c.width},
            {"hidden", c.hidden},
            {"heading1", c.heading1},
            {"heading2", c.heading2},
            {"tag", c.tag},
            {"smart", c.smart},
            {"textAlign", c.textAlign},
            {"fontSize", c.fontSize},
            {"fontStyle", c.fontStyle},
            {"indent", c.indent},
            {"decimals", c.decimals},
            {"currency", c.currency},
            {"calculation", bagJson(c.calculation)},
            {"extra", bagJson(c.extra)}};
}

Column columnFrom(const json& j)
{
    Column c;
    read(j, "width", c.width);
    read(j, "hidden", c.hidden);
    read(j, "heading1", c.heading1);
    read(j, "heading2", c.heading2);
    read(j, "tag", c.tag);
    read(j, "smart", c.smart);
    read(j, "textAlign", c.textAlign);
    read(j, "fontSize", c.fontSize);
    read(j, "fontStyle", c.fontStyle);
    read(j, "indent", c.indent);
    read(j, "decimals", c.decimals);
    read(j, "currency", c.currency);
    readBag(j, "calculation", c.calculation);
    readBag(j, "extra", c.extra);
    return c;
}

json toolboxSymbolJson(const ToolboxSymbol& t)
{
    return {{"shape", t.shape},
            {"fill", t.fill},
            {"outline", t.outline},
            {"fillAfterStatus", t.fillAfterStatus},
            {"textPosition", t.textPosition},
            {"datePosition", t.datePosition},
            {"verticalLevel", t.verticalLevel},
            {"usage", t.usage},
            {"textBack", t.textBack},
            {"dateBack", t.dateBack},
            {"highlight", t.highlight},
            {"shadow", t.shadow},
            {"shadowSize", t.shadowSize},
            {"shadowColor", t.shadowColor},
            {"role", t.role},
            {"extra", bagJson(t.extra)}};
}

ToolboxSymbol toolboxSymbolFrom(const json& j)
{
    ToolboxSymbol t;
    read(j, "shape", t.shape);
    read(j, "fill", t.fill);
    read(j, "outline", t.outline);
    read(j, "fillAfterStatus", t.fillAfterStatus);
    read(j, "textPosition", t.textPosition);
    read(j, "datePosition", t.datePosition);
    read(j, "verticalLevel", t.verticalLevel);
    read(j, "usage", t.usage);
    read(j, "textBack", t.textBack);
    read(j, "dateBack", t.dateBack);
    read(j, "highlight", t.highlight);
    read(j, "shadow", t.shadow);
    read(j, "shadowSize", t.shadowSize);
    read(j, "shadowColor", t.shadowColor);
    read(j, "role", t.role);
    readBag(j, "extra", t.extra);
    return t;
}

json connectorJson(const ToolboxConnector& c)
{
    return {{"type", c.type}, {"fillPattern", c.fillPattern}, {"linePattern", c.linePattern},
            {"fill", c.fill}, {"outline", c.outline},         {"fillAfterStatus", c.fillAfterStatus},
            {"role", c.role}, {"extra", bagJson(c.extra)}};
}

ToolboxConnector connectorFrom(const json& j)
{
    ToolboxConnector c;
    read(j, "type", c.type);
    read(j, "fillPattern", c.fillPattern);
    read(j, "linePattern", c.linePattern);
    read(j, "fill", c.fill);
    read(j, "outline", c.outline);
    read(j, "fillAfterStatus", c.fillAfterStatus);
    read(j, "role", c.role);
    readBag(j, "extra", c.extra);
    return c;
}

template <typename T, typename F> json numberedJson(const std::map<int, T>& items, F&& one)
{
    json j = json::object();
    for (const auto& [n, item] : items)
        j[std::to_string(n)] = one(item);
    return j;
}

template <typename T, typename F>
void readNumbered(const json& j, const char* key, std::map<int, T>& items, F&& one)
{
    if (auto it = j.find(key); it != j.end())
        for (const auto& [n, item] : it->items())
            items[std::stoi(n)] = one(item);
}

json valueSetJson(const ValueSet& v)
{
    json values = json::object();
    for (const auto& [when, value] : v.values)
        values[dateKey(when)] = value;
    return {{"slot", v.slot},           {"name", v.name}, {"type", v.type},   {"type3Column", v.type3Column},
            {"lineColor", v.lineColor}, {"show", v.show}, {"values", values}, {"extra", bagJson(v.extra)}};
}

ValueSet valueSetFrom(const json& j)
{
    ValueSet v;
    read(j, "slot", v.slot);
    read(j, "name", v.name);
    read(j, "type", v.type);
    read(j, "type3Column", v.type3Column);
    read(j, "lineColor", v.lineColor);
    read(j, "show", v.show);
    if (auto it = j.find("values"); it != j.end())
        for (const auto& [when, value] : it->items())
            take(value, "values", v.values[dateFromKey(when)]);
    readBag(j, "extra", v.extra);
    return v;
}

[[noreturn]] void badFile(const std::string& fileName, const std::string& why)
{
    throw common::AppError(common::err::badFile,
                           "File: " + fileName + " is not a chart that can be loaded (" + why + ")",
                           "drayline");
}

} // namespace

json docjson::bagJson(const PropBag& bag)
{
    json j = json::object();
    for (const auto& [key, value] : bag.values)
        j[key] = variantJson(value);
    return j;
}

json docjson::fileJson(const ChartDocument& d, bool withLines)
{
    json lines = json::array();
    if (withLines)
        for (const auto& line : d.lines)
            lines.push_back(lineJson(line));
    json columns = json::array();
    for (const auto& c : d.columns)
        columns.push_back(columnJson(c));
    json legend = numberedJson(d.legend, [](const LegendItem& i) {
        return json{{"text1", i.text1}, {"text2", i.text2}, {"a", i.a}, {"b", i.b}, {"c", i.c}};
    });
    json textItems = numberedJson(d.textItems, [](const TextItem& t) {
        return json{{"size", optionalJson(t.size)},
                    {"style", optionalJson(t.style)},
                    {"extra", variantJson(t.extra)}};
    });
    json headings = json::array();
    for (const auto& h : d.headings)
        headings.push_back({{"unit", h.unit}, {"count", h.count}, {"props", bagJson(h.props)}});
    json holidays = json::array();
    for (const auto& h : d.holidays)
        holidays.push_back(dateKey(h));
    json graphs = json::array();
    for (const auto& g : d.graphs)
        graphs.push_back({{"height", g.height},
                          {"show", g.show},
                          {"inSchedule", g.inSchedule},
                          {"lineBar", g.lineBar},
                          {"sets", g.sets},
                          {"lowY", g.lowY},
                          {"incY", g.incY},
                          {"highY", g.highY},
                          {"extra", bagJson(g.extra)}});
    json valueSets = json::array();
    for (const auto& v : d.valueSets)
        valueSets.push_back(valueSetJson(v));
    json freeText = json::array();
    for (const auto& b : d.freeTextBlocks)
        freeText.push_back(bagJson(b));
    json grid = json::object();
    for (const auto& [n, codes] : d.scheduleGrid)
        grid[std::to_string(n)] = codes;

    json doc = {
        {"pageWidth", d.pageWidth},
        {"pageHeight", d.pageHeight},
        {"linesPerPage", d.linesPerPage},
        {"currentPage", d.currentPage},
        {"titles", d.titles},
        {"titleProps", bagJson(d.titleProps)},
        {"legendHeight", d.legendHeight},
        {"legend", std::move(legend)},
        {"textItems", std::move(textItems)},
        {"globalSymbolSize", d.globalSymbolSize},
        {"start", dateJson(d.start)},
        {"end", dateJson(d.end)},
        {"current", dateJson(d.current)},
        {"dateFormat", d.dateFormat},
        {"headings", std::move(headings)},
        {"work",
         {{"startHour", d.work.startHour},
          {"startMinute", d.work.startMinute},
          {"finishHour", d.work.finishHour},
          {"finishMinute", d.work.finishMinute},
          {"saturday", d.work.saturday},
          {"sunday", d.work.sunday},
          {"weekStart", d.work.weekStart}}},
        {"holidays", std::move(holidays)},
        {"columns", std::move(columns)},
        {"lines", std::move(lines)},
        {"nextSymbolId", d.nextSymbolId},
        {"toolboxSymbols", numberedJson(d.toolboxSymbols, toolboxSymbolJson)},
        {"toolboxConnectors", numberedJson(d.toolboxConnectors, connectorJson)},
        {"toolboxLinks", numberedJson(d.toolboxLinks,
                                      [](const ToolboxLink& l) {
                                          return json{{"type", l.type},
                                                      {"color", l.color},
                                                      {"roundedCorners", l.roundedCorners},
                                                      {"extra", bagJson(l.extra)}};
                                      })},
        {"summarySymbols", d.summarySymbols},
        {"baselineSummarySymbols", d.baselineSummarySymbols},
        {"toolboxProps", bagJson(d.toolboxProps)},
        {"toolboxShown", d.toolboxShown},
        {"showLinks", d.showLinks},
        {"symbolFillToStatus", d.symbolFillToStatus},
        {"connectorFillToStatus", d.connectorFillToStatus},
        {"hideBaselineSummaryBar", d.hideBaselineSummaryBar},
        {"automaticDependencies", d.automaticDependencies},
        {"summaryBarDisplay", d.summaryBarDisplay},
        {"rollUpLevel", d.rollUpLevel},
        {"autosizeRows", optionalJson(d.autosizeRows)},
        {"scheduleGrid", std::move(grid)},
        {"misc", bagJson(d.misc)},
        {"graphs", std::move(graphs)},
        {"valueSets", std::move(valueSets)},
        {"valueSetAlignment", d.valueSetAlignment},
        {"scheduleTag", d.scheduleTag},
        {"expandedScheduleTag", d.expandedScheduleTag},
        {"freeTextBlocks", std::move(freeText)},
        {"lastUsedPlanFile", d.lastUsedPlanFile},
    };
    // Only a master schedule holds the list: the files of other charts stay as they were.
    if (!d.masterSchedule.empty()) doc["masterSchedule"] = d.masterSchedule;
    return {{"format", std::string(kFormatName)}, {"version", kFormatVersion}, {"document", std::move(doc)}};
}

json toJson(const ChartDocument& d)
{
    return docjson::fileJson(d, true);
}

ChartDocument fromJson(const json& file, const std::string& fileName)
{
    if (!file.is_object() || !file.contains("format") || !file.at("format").is_string() ||
        file.at("format").get<std::string>() != kFormatName)
        badFile(fileName, "not a drayline chart");
    if (!file.contains("version") || !file.at("version").is_number_integer())
        badFile(fileName, "no format version");
    const json& versionValue = file.at("version");
    if (!versionValue.is_number_integer() || versionValue.get<std::int64_t>() < 1 ||
        versionValue.get<std::int64_t>() > kFormatVersion)
        badFile(fileName, "format version " + versionValue.dump() + " is not supported");
    if (!file.contains("document") || !file.at("document").is_object())
        badFile(fileName, "no chart in the file");
    try {
        const json& j = file.at("document");
        ChartDocument d;
        read(j, "pageWidth", d.pageWidth);
        read(j, "pageHeight", d.pageHeight);
        read(j, "linesPerPage", d.linesPerPage);
        read(j, "currentPage", d.currentPage);
        read(j, "titles", d.titles);
        readBag(j, "titleProps", d.titleProps);
        read(j, "legendHeight", d.legendHeight);
        readNumbered(j, "legend", d.legend, [](const json& i) {
            LegendItem item;
            read(i, "text1", item.text1);
            read(i, "text2", item.text2);
            read(i, "a", item.a);
            read(i, "b", item.b);
            read(i, "c", item.c);
            return item;
        });
        readNumbered(j, "textItems", d.textItems, [](const json& t) {
            TextItem item;
            readOptional(t, "size", item.size);
            readOptional(t, "style", item.style);
            if (auto it = t.find("extra"); it != t.end()) item.extra = variantFrom(*it);
            return item;
        });
        read(j, "globalSymbolSize", d.globalSymbolSize);
        readDate(j, "start", d.start);
        readDate(j, "end", d.end);
        readDate(j, "current", d.current);
        read(j, "dateFormat", d.dateFormat);
        if (auto it = j.find("headings"); it != j.end())
            for (size_t i = 0; i < it->size() && i < d.headings.size(); ++i) {
                read(it->at(i), "unit", d.headings[i].unit);
                read(it->at(i), "count", d.headings[i].count);
                readBag(it->at(i), "props", d.headings[i].props);
            }
        if (auto it = j.find("work"); it != j.end()) {
            read(*it, "startHour", d.work.startHour);
            read(*it, "startMinute", d.work.startMinute);
            read(*it, "finishHour", d.work.finishHour);
            read(*it, "finishMinute", d.work.finishMinute);
            read(*it, "saturday", d.work.saturday);
            read(*it, "sunday", d.work.sunday);
            read(*it, "weekStart", d.work.weekStart);
        }
        if (auto it = j.find("holidays"); it != j.end())
            for (const auto& h : *it)
                d.holidays.insert(dateFromKey(h.get<std::string>()));
        if (auto it = j.find("columns"); it != j.end())
            for (size_t i = 0; i < it->size() && i < d.columns.size(); ++i)
                d.columns[i] = columnFrom(it->at(i));
        if (auto it = j.find("lines"); it != j.end())
            for (const auto& line : *it)
                d.lines.push_back(lineFrom(line));
        read(j, "nextSymbolId", d.nextSymbolId);
        readNumbered(j, "toolboxSymbols", d.toolboxSymbols, toolboxSymbolFrom);
        readNumbered(j, "toolboxConnectors", d.toolboxConnectors, connectorFrom);
        readNumbered(j, "toolboxLinks", d.toolboxLinks, [](const json& l) {
            ToolboxLink link;
            read(l, "type", link.type);
            read(l, "color", link.color);
            read(l, "roundedCorners", link.roundedCorners);
            readBag(l, "extra", link.extra);
            return link;
        });
        read(j, "summarySymbols", d.summarySymbols);
        read(j, "baselineSummarySymbols", d.baselineSummarySymbols);
        readBag(j, "toolboxProps", d.toolboxProps);
        read(j, "toolboxShown", d.toolboxShown);
        read(j, "showLinks", d.showLinks);
        read(j, "symbolFillToStatus", d.symbolFillToStatus);
        read(j, "connectorFillToStatus", d.connectorFillToStatus);
        read(j, "hideBaselineSummaryBar", d.hideBaselineSummaryBar);
        read(j, "automaticDependencies", d.automaticDependencies);
        read(j, "summaryBarDisplay", d.summaryBarDisplay);
        read(j, "rollUpLevel", d.rollUpLevel);
        readOptional(j, "autosizeRows", d.autosizeRows);
        if (auto it = j.find("scheduleGrid"); it != j.end())
            for (const auto& [n, codes] : it->items())
                take(codes, "scheduleGrid", d.scheduleGrid[std::stoi(n)]);
        readBag(j, "misc", d.misc);
        if (auto it = j.find("graphs"); it != j.end())
            for (size_t i = 0; i < it->size() && i < d.graphs.size(); ++i) {
                const json& g = it->at(i);
                auto& graph = d.graphs[i];
                read(g, "height", graph.height);
                read(g, "show", graph.show);
                read(g, "inSchedule", graph.inSchedule);
                read(g, "lineBar", graph.lineBar);
                read(g, "sets", graph.sets);
                read(g, "lowY", graph.lowY);
                read(g, "incY", graph.incY);
                read(g, "highY", graph.highY);
                readBag(g, "extra", graph.extra);
            }
        if (auto it = j.find("valueSets"); it != j.end())
            for (const auto& v : *it)
                d.valueSets.push_back(valueSetFrom(v));
        read(j, "valueSetAlignment", d.valueSetAlignment);
        read(j, "scheduleTag", d.scheduleTag);
        read(j, "expandedScheduleTag", d.expandedScheduleTag);
        if (auto it = j.find("freeTextBlocks"); it != j.end())
            for (const auto& b : *it)
                d.freeTextBlocks.push_back(bagFrom(b));
        read(j, "lastUsedPlanFile", d.lastUsedPlanFile);
        read(j, "masterSchedule", d.masterSchedule);
        // Keep the invariants the members rely on even for a hand-edited file.
        if (d.linesPerPage < 1) d.linesPerPage = 1;
        d.currentPage = std::clamp(d.currentPage, 1, std::max(1, pageCount(d)));
        std::uint32_t highest = 0;
        for (const auto& line : d.lines)
            for (const auto& s : line.symbols)
                highest = std::max(highest, s.id);
        d.nextSymbolId = std::max(d.nextSymbolId, highest + 1);
        return d;
    } catch (const common::AppError&) {
        throw;
    } catch (const std::exception& e) {
        badFile(fileName, e.what());
    }
}

ChartDocument loadDocument(const std::string& path)
{
    if (path.empty())
        throw common::AppError(common::err::fileNotFound, "File: (no name) does not exist.", "drayline");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw common::AppError(common::err::fileNotFound, "File: " + path + " does not exist.", "drayline");
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in && !in.eof())
        throw common::AppError(common::err::badFile, "File: " + path + " cannot be read.", "drayline");
    const std::string text = buffer.str();
    if (text.empty()) badFile(path, "the file is empty");
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) badFile(path, "not valid JSON");
    return fromJson(j, path);
}

namespace {

// Streams text into a ReplacingFile through a buffer; a failed write ends the stream (badbit) and
// the file keeps the error for finishWriting() to report.
class FileBuffer : public std::streambuf {
  public:
    explicit FileBuffer(ReplacingFile& file) : file_(file) { setp(buffer_, buffer_ + sizeof buffer_); }
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

  protected:
    int_type overflow(int_type c) override
    {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

  private:
    bool drain()
    {
        const size_t length = static_cast<size_t>(pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        return length == 0 || file_.write(buffer_, length);
    }

    ReplacingFile& file_;
    char buffer_[1 << 16];
};

} // namespace

std::string documentText(const ChartDocument& doc)
{
    std::ostringstream out;
    writeJson(out, doc);
    return out.str();
}

void writeDocument(const ChartDocument& doc, ReplacingFile& file)
{
    FileBuffer buffer(file);
    std::ostream out(&buffer);
    writeJson(out, doc);
    out << '\n';
    out.flush();
}

void keepBackupOf(const std::string& path)
{
    // A chart reached through a link keeps its backup beside the file the link points to.
    const std::string file = platform::files::writtenPath(path);
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    fs::copy_file(file, file + ".bak", fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw common::AppError(common::err::badFile,
                               "File: " + path + " cannot be kept as " + path + ".bak (" + ec.message() +
                                   "); it was not replaced.",
                               "drayline");
}

void saveDocument(const ChartDocument& doc, const std::string& path, bool keepBackup,
                  const FileWriter& writer)
{
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    ReplacingFile file(path, writer);
    writeDocument(doc, file);
    file.finishWriting();
    if (keepBackup) keepBackupOf(path);
    file.commit();
}

std::string portablePath(std::string path)
{
    for (auto& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string resolveChartPath(const std::string& path, const std::string& systemFolder)
{
    const std::string given = portablePath(path);
    std::error_code ec;
    if (given.empty() || fs::exists(given, ec) || systemFolder.empty() || fs::path(given).is_absolute())
        return given;
    const fs::path inSystem = fs::path(portablePath(systemFolder)) / given;
    if (fs::exists(inSystem, ec)) return inSystem.string();
    return given;
}

} // namespace platform::drayline
