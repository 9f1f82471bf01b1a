// Reading a chart file into the model: every member checked for its type, its range and, where
// it becomes a drawing size, for a size a page can hold; the lines taken one by one, straight
// from the text a block at a time (linetext.h), so that a chart of many lines never stands in
// memory as a JSON tree, nor as text.
#include "platform/drayline/docfile.h"
#include "platform/drayline/docjson.h"
#include "platform/drayline/docmarks.h"
#include "platform/drayline/lineindex.h"
#include "platform/drayline/linesketch.h"
#include "platform/drayline/linetext.h"
#include "platform/drayline/onepage.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::drayline {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A member the model cannot take; the text names it (and where it is) for the bad-file message.
struct BadMember : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The JSON text of `value` onto `text` until it is longer than `most`: each level nested writes a
// bracket, so this goes no deeper than that, however deep the value is (as a file may nest them).
void appendText(const json& value, std::string& text, size_t most)
{
    const auto dumped = [](const json& scalar) {
        return scalar.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    if (!value.is_structured()) {
        text += dumped(value);
        return;
    }
    text += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (text.size() > most) return;
        if (!std::exchange(first, false)) text += ',';
        if (value.is_object()) text += dumped(it.key()) + ':';
        appendText(*it, text, most);
    }
    text += value.is_array() ? ']' : '}';
}

// What a message shows of a value: enough to find it, never a whole 100 MB text.
std::string shown(const json& value)
{
    constexpr size_t kShown = 40; // characters; a character takes at most four bytes
    std::string text;
    appendText(value, text, 4 * kShown);
    if (common::charCount(text) > kShown) text = common::leftChars(text, kShown) + "...";
    return text;
}

std::string quoted(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

[[noreturn]] void refuse(std::string_view key, std::string_view what, const json& value)
{
    throw BadMember(quoted(key) + " " + std::string(what) + ": " + shown(value));
}

[[noreturn]] void outOfRange(std::string_view key, const json& value)
{
    refuse(key, "is out of range", value);
}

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

DateTime dateFrom(const json& value, std::string_view key)
{
    if (!value.is_string()) refuse(key, "is not a date", value);
    auto parsed = common::parseDate(value.get_ref<const std::string&>(), common::DateOrder::YearMonthDay);
    if (!parsed) refuse(key, "is not a date", value);
    return *parsed;
}

// The number of a numbered member ("legend": {"4": ...}).
int numberKey(const std::string& key, std::string_view member)
{
    int n = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (error != std::errc() || end != key.data() + key.size() || key.empty())
        refuse(member, "has a key that is not a number", json(key));
    return n;
}

const json& listOf(const json& value, std::string_view key)
{
    if (!value.is_array()) refuse(key, "is not a list", value);
    return value;
}

const json& objectOf(const json& value, std::string_view key)
{
    if (!value.is_object()) refuse(key, "is not an object", value);
    return value;
}

// The elements of a list member, each an object, with their number (from 1) for the messages.
template <typename F> void eachObject(const json& j, const char* key, const char* element, F&& one)
{
    auto it = j.find(key);
    if (it == j.end()) return;
    size_t n = 0;
    for (const json& value : listOf(*it, key)) {
        const std::string part = std::string(element) + " " + std::to_string(++n);
        if (!value.is_object()) throw BadMember(part + " is not an object: " + shown(value));
        within(part, [&] { one(value, n - 1); });
    }
}

// The members of an object member whose keys are numbers ("toolboxSymbols": {"3": {...}}).
template <typename F> void eachNumbered(const json& j, const char* key, const char* element, F&& one)
{
    auto it = j.find(key);
    if (it == j.end()) return;
    for (const auto& [name, value] : objectOf(*it, key).items()) {
        const int n = numberKey(name, key);
        const std::string part = std::string(element) + " " + name;
        if (!value.is_object()) throw BadMember(part + " is not an object: " + shown(value));
        within(part, [&, &object = value] { one(object, n); });
    }
}

Variant variantFrom(const json& j, std::string_view key)
{
    if (j.is_null()) return {};
    if (j.is_boolean()) return Variant(j.get<bool>());
    if (j.is_number_integer()) return Variant(j.get<long long>());
    if (j.is_number_float()) return Variant(j.get<double>());
    if (j.is_string()) return Variant(j.get<std::string>());
    if (j.is_object() && j.size() == 1 && j.contains("date")) return Variant(dateFrom(j.at("date"), key));
    refuse(key, "is not a property value", j);
}

PropBag bagFrom(const json& j, std::string_view key)
{
    PropBag bag;
    for (const auto& [name, value] : objectOf(j, key).items())
        bag.values[name] = variantFrom(value, name);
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
template <typename T> struct IsTextMap : std::false_type {
};
template <typename T> struct IsTextMap<std::map<std::string, T>> : std::true_type {
};

// A whole number of the field's type; a number it cannot hold fails the load instead of being
// cast. A fraction is cut off, as the number would be when set through the member.
template <typename T> T wholeNumber(const json& value, std::string_view key)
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
    refuse(key, "is not a number", value);
}

// One value of the file into its field: numbers checked against the field's range, texts and
// flags of the right type only, lists element by element.
template <typename T> void take(const json& value, std::string_view key, T& field)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) refuse(key, "is not true or false", value);
        field = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        field = wholeNumber<T>(value, key);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) refuse(key, "is not a number", value);
        const double n = value.get<double>();
        if (!std::isfinite(n)) outOfRange(key, value);
        field = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) refuse(key, "is not a text", value);
        field = value.get<std::string>();
    } else if constexpr (IsFixedArray<T>::value) {
        if (!value.is_array() || value.size() > field.size())
            refuse(key, "is not a list of " + std::to_string(field.size()), value);
        for (size_t i = 0; i < value.size(); ++i)
            take(value[i], key, field[i]);
    } else if constexpr (IsVector<T>::value) {
        field.assign(listOf(value, key).size(), {});
        for (size_t i = 0; i < value.size(); ++i)
            take(value[i], key, field[i]);
    } else {
        static_assert(IsTextMap<T>::value, "a member of a type the chart file does not hold");
        field.clear();
        for (const auto& [name, item] : objectOf(value, key).items())
            take(item, key, field[name]);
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

using linetext::kLargestFactor;
using linetext::kLargestPoints;
using linetext::kLongestInches;

template <typename T> void checkSize(const json& j, const char* key, const T& field, double high)
{
    if (static_cast<double>(field) > high) outOfRange(key, j.at(key));
}

// A member that becomes a drawing size: a number, at most `high`.
template <typename T> void readSize(const json& j, const char* key, T& field, double high)
{
    read(j, key, field);
    if (j.contains(key)) checkSize(j, key, field, high);
}

template <typename T>
void readOptionalSize(const json& j, const char* key, std::optional<T>& field, double high)
{
    readOptional(j, key, field);
    if (field) checkSize(j, key, *field, high);
}

// A page side: more than nothing and no more than a page can be.
void readPageSide(const json& j, const char* key, double& field)
{
    readSize(j, key, field, kLongestInches);
    if (j.contains(key) && !(field > 0)) outOfRange(key, j.at(key));
}

void readDate(const json& j, const char* key, std::optional<DateTime>& field)
{
    if (auto it = j.find(key); it != j.end() && !it->is_null()) field = dateFrom(*it, key);
}

void readBag(const json& j, const char* key, PropBag& bag)
{
    if (auto it = j.find(key); it != j.end()) within(quoted(key), [&] { bag = bagFrom(*it, key); });
}

Symbol symbolFrom(const json& j)
{
    Symbol s;
    read(j, "id", s.id);
    auto when = j.find("when");
    if (when == j.end()) throw BadMember("\"when\" is missing");
    s.when = dateFrom(*when, "when");
    read(j, "toolbox", s.toolbox);
    read(j, "codes", s.codes);
    read(j, "text", s.text);
    read(j, "tag", s.tag);
    read(j, "notes", s.notes);
    read(j, "hyperlink", s.hyperlink);
    readOptional(j, "color", s.color);
    readOptional(j, "textColor", s.textColor);
    readOptionalSize(j, "size", s.size, kLargestFactor);
    readOptional(j, "textPosition", s.textPosition);
    readOptional(j, "datePosition", s.datePosition);
    readOptional(j, "verticalLevel", s.verticalLevel);
    eachObject(j, "bars", "bar", [&](const json& b, size_t i) {
        if (i >= s.bars.size()) return;
        read(b, "connector", s.bars[i].connector);
        read(b, "target", s.bars[i].target);
        read(b, "pendingIndex", s.bars[i].pendingIndex);
        readOptional(b, "color", s.bars[i].color);
    });
    eachObject(j, "links", "link", [&](const json& l, size_t i) {
        if (i >= s.links.size()) return;
        read(l, "line", s.links[i].line);
        read(l, "target", s.links[i].target);
        read(l, "pendingIndex", s.links[i].pendingIndex);
        read(l, "type", s.links[i].type);
    });
    read(j, "highlight", s.highlight);
    read(j, "rollUp", s.rollUp);
    read(j, "constraint", s.constraint);
    read(j, "constraintType", s.constraintType);
    readBag(j, "extra", s.extra);
    return s;
}

Line lineFrom(const json& j)
{
    Line line;
    eachObject(j, "cells", "cell", [&](const json& c, size_t i) {
        if (i >= line.cells.size()) return;
        read(c, "text", line.cells[i].text);
        read(c, "tag", line.cells[i].tag);
    });
    eachObject(j, "symbols", "symbol", [&](const json& s, size_t) { line.symbols.push_back(symbolFrom(s)); });
    read(j, "outline", line.outline);
    readOptionalSize(j, "height", line.height, kLongestInches);
    read(j, "hyperlink", line.hyperlink);
    readOptional(j, "percent", line.percent);
    eachNumbered(j, "elements", "element", [&](const json& e, int n) {
        LineElement element;
        readOptional(e, "shade", element.shade);
        readOptional(e, "effectShade", element.effectShade);
        read(e, "effect", element.effect);
        readOptional(e, "gridColour", element.gridColour);
        read(e, "gridStyle", element.gridStyle);
        line.elements[n] = element;
    });
    read(j, "rolledUp", line.rolledUp);
    return line;
}

Column columnFrom(const json& j)
{
    Column c;
    readSize(j, "width", c.width, kLongestInches);
    read(j, "hidden", c.hidden);
    read(j, "heading1", c.heading1);
    read(j, "heading2", c.heading2);
    read(j, "tag", c.tag);
    read(j, "smart", c.smart);
    read(j, "textAlign", c.textAlign);
    readSize(j, "fontSize", c.fontSize, kLargestPoints);
    read(j, "fontStyle", c.fontStyle);
    readSize(j, "indent", c.indent, kLongestInches);
    read(j, "decimals", c.decimals);
    read(j, "currency", c.currency);
    readBag(j, "calculation", c.calculation);
    readBag(j, "extra", c.extra);
    return c;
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
    readSize(j, "shadowSize", t.shadowSize, kLargestPoints);
    read(j, "shadowColor", t.shadowColor);
    read(j, "role", t.role);
    readBag(j, "extra", t.extra);
    return t;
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
        for (const auto& [when, value] : objectOf(*it, "values").items())
            take(value, "values", v.values[dateFrom(json(when), "values")]);
    readBag(j, "extra", v.extra);
    return v;
}

[[noreturn]] void badFile(const std::string& fileName, const std::string& why)
{
    throw common::AppError(common::err::badFile,
                           "File: " + fileName + " is not a chart that can be loaded (" + why + ")",
                           "drayline");
}

// The members of the chart outside its lines (and the lines too when `lines` is not given).
ChartDocument documentFrom(const json& j, LineList* lines)
{
    ChartDocument d;
    readPageSide(j, "pageWidth", d.pageWidth);
    readPageSide(j, "pageHeight", d.pageHeight);
    read(j, "linesPerPage", d.linesPerPage);
    read(j, "currentPage", d.currentPage);
    read(j, "titles", d.titles);
    readBag(j, "titleProps", d.titleProps);
    readSize(j, "legendHeight", d.legendHeight, kLongestInches);
    eachNumbered(j, "legend", "legend item", [&](const json& i, int n) {
        LegendItem item;
        read(i, "text1", item.text1);
        read(i, "text2", item.text2);
        read(i, "a", item.a);
        read(i, "b", item.b);
        read(i, "c", item.c);
        d.legend[n] = item;
    });
    eachNumbered(j, "textItems", "text item", [&](const json& t, int n) {
        TextItem item;
        readOptionalSize(t, "size", item.size, kLargestPoints);
        readOptional(t, "style", item.style);
        if (auto it = t.find("extra"); it != t.end()) item.extra = variantFrom(*it, "extra");
        d.textItems[n] = item;
    });
    readSize(j, "globalSymbolSize", d.globalSymbolSize, kLargestFactor);
    readDate(j, "start", d.start);
    readDate(j, "end", d.end);
    readDate(j, "current", d.current);
    read(j, "dateFormat", d.dateFormat);
    eachObject(j, "headings", "heading", [&](const json& h, size_t i) {
        if (i >= d.headings.size()) return;
        read(h, "unit", d.headings[i].unit);
        read(h, "count", d.headings[i].count);
        readBag(h, "props", d.headings[i].props);
    });
    if (auto it = j.find("work"); it != j.end()) {
        const json& w = objectOf(*it, "work");
        within("\"work\"", [&] {
            read(w, "startHour", d.work.startHour);
            read(w, "startMinute", d.work.startMinute);
            read(w, "finishHour", d.work.finishHour);
            read(w, "finishMinute", d.work.finishMinute);
            read(w, "saturday", d.work.saturday);
            read(w, "sunday", d.work.sunday);
            read(w, "weekStart", d.work.weekStart);
        });
    }
    if (auto it = j.find("holidays"); it != j.end())
        for (const auto& h : listOf(*it, "holidays"))
            d.holidays.insert(dateFrom(h, "holidays"));
    eachObject(j, "columns", "column", [&](const json& c, size_t i) {
        if (i < d.columns.size()) d.columns[i] = columnFrom(c);
    });
    if (!lines) {
        eachObject(j, "lines", "line", [&](const json& line, size_t) { d.lines.push_back(lineFrom(line)); });
    } else {
        // The lines were taken as they were parsed; what is left of "lines" was no list of them.
        if (auto it = j.find("lines"); it != j.end()) {
            if (it->is_array()) throw BadMember("\"lines\" is given twice");
            refuse("lines", "is not a list", *it);
        }
        d.lines = std::move(*lines);
    }
    read(j, "nextSymbolId", d.nextSymbolId);
    eachNumbered(j, "toolboxSymbols", "toolbox symbol",
                 [&](const json& t, int n) { d.toolboxSymbols[n] = toolboxSymbolFrom(t); });
    eachNumbered(j, "toolboxConnectors", "toolbox connector",
                 [&](const json& c, int n) { d.toolboxConnectors[n] = connectorFrom(c); });
    eachNumbered(j, "toolboxLinks", "toolbox link", [&](const json& l, int n) {
        ToolboxLink link;
        read(l, "type", link.type);
        read(l, "color", link.color);
        read(l, "roundedCorners", link.roundedCorners);
        readBag(l, "extra", link.extra);
        d.toolboxLinks[n] = link;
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
        for (const auto& [n, codes] : objectOf(*it, "scheduleGrid").items())
            take(codes, "scheduleGrid", d.scheduleGrid[numberKey(n, "scheduleGrid")]);
    readBag(j, "misc", d.misc);
    eachObject(j, "graphs", "graph", [&](const json& g, size_t i) {
        if (i >= d.graphs.size()) return;
        auto& graph = d.graphs[i];
        readSize(g, "height", graph.height, kLongestInches);
        read(g, "show", graph.show);
        read(g, "inSchedule", graph.inSchedule);
        read(g, "lineBar", graph.lineBar);
        read(g, "sets", graph.sets);
        read(g, "lowY", graph.lowY);
        read(g, "incY", graph.incY);
        read(g, "highY", graph.highY);
        readBag(g, "extra", graph.extra);
    });
    eachObject(j, "valueSets", "value set",
               [&](const json& v, size_t) { d.valueSets.push_back(valueSetFrom(v)); });
    read(j, "valueSetAlignment", d.valueSetAlignment);
    read(j, "scheduleTag", d.scheduleTag);
    read(j, "expandedScheduleTag", d.expandedScheduleTag);
    eachObject(j, "freeTextBlocks", "free text block",
               [&](const json& b, size_t) { d.freeTextBlocks.push_back(bagFrom(b, "freeTextBlocks")); });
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
}

// The file's marks: ours, of a version we read, with a chart in it.
void checkFormat(const json& file, const std::string& fileName)
{
    if (!file.is_object() || !file.contains("format") || !file.at("format").is_string() ||
        file.at("format").get<std::string>() != kFormatName)
        badFile(fileName, "not a drayline chart");
    if (!file.contains("version") || !file.at("version").is_number_integer())
        badFile(fileName, "no format version");
    const json& version = file.at("version");
    if (version.get<std::int64_t>() < 1 || version.get<std::int64_t>() > kFormatVersion)
        badFile(fileName, "format version " + version.dump() + " is not supported");
    if (!file.contains("document") || !file.at("document").is_object())
        badFile(fileName, "no chart in the file");
}

ChartDocument readDocument(const json& file, const std::string& fileName, LineList* lines)
{
    checkFormat(file, fileName);
    try {
        return documentFrom(file.at("document"), lines);
    } catch (const BadMember& e) {
        badFile(fileName, e.what());
    } catch (const json::exception&) {
        // Every member is checked before it is read; the library's own words never reach the user.
        badFile(fileName, "a member of the wrong type");
    }
}

// Parses the file's text and takes each line of "document"."lines" into the model as soon as its
// JSON is complete, dropping the JSON: the tree left over holds the rest of the chart only.
class LineStream {
  public:
    template <typename Input> json parse(Input&& in)
    {
        return json::parse(
            std::forward<Input>(in),
            [this](int depth, json::parse_event_t event, json& parsed) { return seen(depth, event, parsed); },
            false);
    }
    LineList lines;
    std::optional<std::string> refused; // why a line cannot be taken, named as the reader names it

  private:
    bool seen(int depth, json::parse_event_t event, json& parsed)
    {
        using Event = json::parse_event_t;
        if (event == Event::key && depth <= 2)
            (depth == 1 ? documentKey_ : memberKey_) = parsed.get<std::string>();
        if (depth == 2 && documentKey_ == "document" && memberKey_ == "lines") {
            if (event == Event::array_start) inLines_ = ++listsSeen_ == 1;
            if (event == Event::array_end) inLines_ = false;
            return true;
        }
        if (!inLines_ || depth != 3) return true;
        if (event != Event::object_end && event != Event::value && event != Event::array_end) return true;
        ++count_;
        if (!refused) take(lines, refused, count_, parsed);
        return false;
    }

    std::string documentKey_, memberKey_;
    bool inLines_ = false;
    int listsSeen_ = 0;
    size_t count_ = 0;

  public:
    // Line `n` of the file, parsed, into `lines`, or why it cannot be taken into `refused`.
    static void take(LineList& lines, std::optional<std::string>& refused, size_t n, const json& parsed)
    {
        const std::string part = "line " + std::to_string(n);
        if (!parsed.is_object()) {
            refused = part + " is not an object: " + shown(parsed);
            return;
        }
        try {
            within(part, [&] { lines.push_back(lineFrom(parsed)); });
        } catch (const BadMember& e) {
            refused = e.what();
        }
    }
};

// The file's text a block at a time: a reader looks at [at(), end()) and moves on with moveTo.
class FileText {
  public:
    // `size`, what the file held when it was measured, makes the first block no larger than it.
    FileText(std::istream& in, size_t size) : in_(in), buffer_(std::min<size_t>(size + 1, 1 << 20)) {}
    const char* at() const { return buffer_.data() + at_; }
    const char* end() const { return buffer_.data() + size_; }
    void moveTo(const char* at) { at_ = static_cast<size_t>(at - buffer_.data()); }
    // Where at() is in the file.
    size_t offset() const { return dropped_ + at_; }
    // Whether the whole file has been read in.
    bool ended() const { return ended_; }
    // Every byte read from here on goes to `hasher` as well, in the file's order.
    void hashInto(ChartHasher& hasher) { hasher_ = &hasher; }
    // Reads on so that at least `want` bytes follow at(), unless the file ends first.
    void ahead(size_t want)
    {
        if (size_ - at_ >= want || ended_) return;
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(at_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(size_), buffer_.begin());
        size_ -= at_;
        dropped_ += at_;
        at_ = 0;
        while (size_ < want) {
            // A block larger than the buffer only for a value that is (a line longer than 1 MB).
            if (size_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
            in_.read(buffer_.data() + size_, static_cast<std::streamsize>(buffer_.size() - size_));
            if (hasher_) hasher_->add(buffer_.data() + size_, static_cast<size_t>(in_.gcount()));
            size_ += static_cast<size_t>(in_.gcount());
            // The end of the file (or a failure to read, which the caller asks the stream about).
            if (!in_) {
                ended_ = true;
                return;
            }
        }
    }

  private:
    std::istream& in_;
    std::vector<char> buffer_;
    size_t at_ = 0, size_ = 0;
    size_t dropped_ = 0; // bytes of the file before the buffer's start
    bool ended_ = false;
    ChartHasher* hasher_ = nullptr;
};

using linetext::Scan;

// Runs `scan` over the text ahead, with more of it for as long as it runs short; Short when the
// file ends first.
template <typename F> Scan scanAhead(FileText& text, F&& scan)
{
    size_t want = 1 << 16;
    for (;;) {
        text.ahead(want);
        const char* at = text.at();
        const Scan got = scan(at, text.end());
        if (got == Scan::Done) text.moveTo(at);
        if (got != Scan::Short || text.ended()) return got;
        want = 2 * static_cast<size_t>(text.end() - text.at());
    }
}

// Finds the first list of lines of the chart (the list that LineStream takes), copying the text
// up to its "[" into `head`: false when the file is not plainly an object whose "document"
// objects and their keys can be read without the JSON reader (which then reads the whole file).
bool findLines(FileText& text, std::string& head)
{
    const auto step = [&](auto&& scan) {
        return scanAhead(text, [&](const char*& at, const char* end) {
                   const char* from = at;
                   const Scan got = scan(at, end);
                   if (got == Scan::Done) head.append(from, at);
                   return got;
               }) == Scan::Done;
    };
    bool closed = false; // the object ended
    const auto open = [&](const char*& at, const char* end) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p != '{') return Scan::Left;
        p = linetext::blanks(p + 1, end);
        if (p == end) return Scan::Short;
        closed = *p == '}';
        at = closed ? p + 1 : p;
        return Scan::Done;
    };
    std::string key;
    char first = 0; // of the member's value
    const auto member = [&](const char*& at, const char* end) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p != '"') return Scan::Left;
        const char* q = ++p;
        while (q < end && *q != '"' && *q != '\\')
            ++q;
        if (q == end) return Scan::Short;
        if (*q == '\\') return Scan::Left;
        key.assign(p, q);
        p = linetext::blanks(q + 1, end);
        if (p == end) return Scan::Short;
        if (*p != ':') return Scan::Left;
        p = linetext::blanks(p + 1, end);
        if (p == end) return Scan::Short;
        first = *p;
        at = p;
        return Scan::Done;
    };
    const auto value = [](const char*& at, const char* end) { return linetext::skipValue(at, end); };
    const auto next = [&](const char*& at, const char* end) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p != ',' && *p != '}') return Scan::Left;
        closed = *p == '}';
        at = p + 1;
        return Scan::Done;
    };
    const auto bracket = [](const char*& at, const char*) {
        ++at; // the "[" the member's value starts with
        return Scan::Done;
    };
    if (!step(open)) return false;
    while (!closed) {
        if (!step(member)) return false;
        if (key == "document") {
            if (first != '{' || !step(open)) return false;
            while (!closed) {
                if (!step(member)) return false;
                if (key == "lines" && first == '[') return step(bracket);
                if (!step(value) || !step(next)) return false;
            }
        } else if (!step(value)) {
            return false;
        }
        if (!step(next)) return false;
    }
    return false;
}

// Steps through the list of lines from just after its "[" to just after its "]", handing each
// line to `read(n, offset)` (n from 1, at the offset in the file where its text starts), which reads
// it from the text and answers Done, or answers what else the text is, leaving it to the JSON
// reader: the line's tree then goes to `parsed(n, tree)`. False when the list is not JSON. From
// the start of line `first` on, it stops after `most` lines.
template <typename Read, typename Parsed>
bool walkLines(FileText& text, Read&& read, Parsed&& parsed, size_t first = 1, size_t most = SIZE_MAX)
{
    bool closed = false; // the list ended
    const auto close = [&](const char*& at, const char* end, bool first) {
        const char* p = linetext::blanks(at, end);
        if (p == end) return Scan::Short;
        if (*p == ']') {
            closed = true;
        } else if (first) {
            return Scan::Done;
        } else if (*p != ',') {
            return Scan::Left;
        }
        at = p + 1;
        return Scan::Done;
    };
    if (scanAhead(text, [&](const char*& at, const char* end) { return close(at, end, true); }) != Scan::Done)
        return false;
    for (size_t n = first; !closed && n - first < most; ++n) {
        if (read(n, text.offset()) != Scan::Done) {
            json tree;
            const Scan span = scanAhead(text, [&](const char*& at, const char* end) {
                const char* from = linetext::blanks(at, end);
                const char* to = from;
                const Scan skipped = linetext::skipValue(to, end);
                if (skipped == Scan::Done) {
                    tree = json::parse(from, to, nullptr, false);
                    at = to;
                }
                return skipped;
            });
            if (span != Scan::Done || tree.is_discarded()) return false;
            parsed(n, tree);
        }
        if (scanAhead(text, [&](const char*& at, const char* end) { return close(at, end, false); }) !=
            Scan::Done)
            return false;
    }
    return true;
}

// Reads the elements of the list of lines: each line into `lines`, or (the first that cannot be)
// why into `refused`, as LineStream takes them. False when the list is not JSON. From the start of
// line `first` on, it stops after `most` lines.
bool readLines(FileText& text, LineList& lines, std::optional<std::string>& refused, size_t first = 1,
               size_t most = SIZE_MAX)
{
    Line spare; // a line read after one was refused, only to see the text through
    return walkLines(
        text,
        [&](size_t, size_t) {
            Line& line = refused ? (spare = Line{}) : lines.emplace_back();
            bool fresh = true;
            const Scan got = scanAhead(text, [&](const char*& at, const char* end) {
                if (!std::exchange(fresh, false)) line = Line{};
                return linetext::readLine(at, end, line);
            });
            if (got != Scan::Done && !refused) lines.pop_back();
            return got;
        },
        [&](size_t n, const json& tree) {
            if (!refused) LineStream::take(lines, refused, n, tree);
        },
        first, most);
}

// Sketches every line of the list into `sketch`, with the offset where its text starts into
// `offsets`; why the first line that cannot be read cannot into `refused`.
bool sketchLines(FileText& text, ChartSketch& sketch, std::vector<std::uint64_t>& offsets,
                 std::optional<std::string>& refused)
{
    LineSketch line;
    std::vector<SymbolSketch> symbols; // of the line being read
    return walkLines(
        text,
        [&](size_t, size_t offset) {
            offsets.push_back(offset);
            const Scan got = scanAhead(text, [&](const char*& at, const char* end) {
                line = LineSketch{};
                symbols.clear();
                return linetext::sketchLine(at, end, line, symbols);
            });
            if (got == Scan::Done) sketch.add(line, symbols);
            return got;
        },
        [&](size_t n, const json& tree) {
            LineList taken;
            if (!refused) LineStream::take(taken, refused, n, tree);
            sketch.add(taken.empty() ? Line{} : taken.front());
        });
}

void cannotBeRead(const std::string& path)
{
    throw common::AppError(common::err::badFile, "File: " + path + " cannot be read.", "drayline");
}

// The rest of the chart from its tree, with the lines taken on the way.
ChartDocument withLines(json& file, const std::string& path, LineList& lines)
{
    // "lines" in the tree is empty now; a "lines" that was no list (or came twice) is still there to
    // be refused.
    if (auto document = file.find("document"); document != file.end() && document->is_object())
        if (auto found = document->find("lines");
            found != document->end() && found->is_array() && found->empty())
            document->erase("lines");
    return readDocument(file, path, &lines);
}

// The whole text through the JSON reader, each line a tree as it is parsed.
ChartDocument readThroughJson(std::istream& in, const std::string& path)
{
    LineStream stream;
    json file = stream.parse(in);
    if (in.bad()) cannotBeRead(path);
    if (file.is_discarded()) badFile(path, "not valid JSON");
    checkFormat(file, path);
    if (stream.refused) badFile(path, *stream.refused);
    return withLines(file, path, stream.lines);
}

// The lines straight from the text, and the rest of it (a few kilobytes) through the JSON reader
// with the list of lines left empty: what readThroughJson gives, at a fraction of its cost.
// Nothing when the file is not plainly a chart with lines (readThroughJson then reads it).
// The members after the lines: what follows them read to the end and parsed with what came
// before, once the lines' own pass said whether they were valid and what it refused.
json readAfterLines(FileText& text, std::istream& in, const std::string& path, std::string& rest, bool valid,
                    const std::optional<std::string>& refused)
{
    if (valid) {
        rest += ']';
        for (;; text.ahead(1 << 20)) {
            rest.append(text.at(), text.end());
            text.moveTo(text.end());
            if (text.ended()) break;
        }
    }
    if (in.bad()) cannotBeRead(path);
    if (!valid) badFile(path, "not valid JSON");
    LineStream stream;
    json file = stream.parse(rest);
    if (file.is_discarded()) badFile(path, "not valid JSON");
    checkFormat(file, path);
    if (refused) badFile(path, *refused);
    return file;
}

std::optional<ChartDocument> readLinesFirst(std::istream& in, const std::string& path, size_t size)
{
    FileText text(in, size);
    std::string rest;
    if (!findLines(text, rest)) return std::nullopt;
    LineList lines;
    std::optional<std::string> refused;
    const bool valid = readLines(text, lines, refused);
    json file = readAfterLines(text, in, path, rest, valid, refused);
    return withLines(file, path, lines);
}

// The length of the file read by `in`, read a block at a time (a file that cannot be read fails it),
// each block into `hasher` when there is one.
size_t sizeOf(std::ifstream& in, ChartHasher* hasher)
{
    std::vector<char> block(1 << 16);
    size_t size = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        if (hasher) hasher->add(block.data(), static_cast<size_t>(in.gcount()));
        size += static_cast<size_t>(in.gcount());
    }
    // The end of the file ends the reading (eof and fail); anything else is a failure to read.
    if (in.eof() && !in.bad()) in.clear(std::ios::eofbit);
    return size;
}

// Opens the chart at `path` and reads it with `read` from its start, given its size; every byte of it
// goes to `hasher` first, when there is one.
template <typename F> auto readChart(const std::string& path, F&& read, ChartHasher* hasher = nullptr)
{
    if (path.empty())
        throw common::AppError(common::err::fileNotFound, "File: (no name) does not exist.", "drayline");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw common::AppError(common::err::fileNotFound, "File: " + path + " does not exist.", "drayline");
    // The text is read a block at a time, never held whole: a chart of many lines is tens of
    // megabytes.
    std::vector<char> buffer(1 << 16);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    in.open(path, std::ios::binary);
    const size_t size = sizeOf(in, hasher);
    if (!in) cannotBeRead(path);
    if (size == 0) badFile(path, "the file is empty");
    in.clear();
    in.seekg(0, std::ios::beg);
    return read(in, size);
}

} // namespace

ChartDocument fromJson(const json& file, const std::string& fileName)
{
    return readDocument(file, fileName, nullptr);
}

ChartDocument loadDocument(const std::string& path)
{
    return readChart(path, [&](std::ifstream& in, size_t size) {
        if (auto doc = readLinesFirst(in, path, size)) return std::move(*doc);
        in.clear();
        in.seekg(0, std::ios::beg);
        return readThroughJson(in, path);
    });
}

void checkChartFile(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec))
        throw common::AppError(
            common::err::fileNotFound,
            "File: " + (path.empty() ? std::string("(no name)") : path) + " does not exist.", "drayline");
    std::ifstream in(path, std::ios::binary);
    if (!in) cannotBeRead(path);
    if (fs::file_size(path, ec) == 0 && !ec) badFile(path, "the file is empty");
    json marks;
    try {
        marks = chartMarks(in);
    } catch (const std::ios_base::failure&) {
        cannotBeRead(path);
    }
    if (marks.is_discarded()) badFile(path, "not valid JSON");
    checkFormat(marks, path);
}

ChartDocument loadDocumentThroughJson(const std::string& path)
{
    return readChart(path, [&](std::ifstream& in, size_t) { return readThroughJson(in, path); });
}

namespace {

// The lines of page `page` of `chart` (whose head and sketch are read) and the line either side of
// them, whose looks the page draws by, read whole from where `offsets` say they start.
void readPageLines(std::ifstream& in, const std::string& path, size_t size, int page,
                   const std::vector<std::uint64_t>& offsets, PartialChart& chart)
{
    const std::vector<int> starts = pageStarts(chart.doc, chart.sketch);
    if (page < 1 || static_cast<size_t>(page) > starts.size()) return;
    const auto [first, end] = drayline::pageLines(starts, static_cast<int>(offsets.size()), page);
    const int from = std::max(1, first - 1), to = std::min(static_cast<int>(offsets.size()), end);
    in.clear();
    in.seekg(static_cast<std::streamoff>(offsets[static_cast<size_t>(from - 1)]), std::ios::beg);
    FileText lines(in, size);
    std::optional<std::string> refused;
    const bool read = readLines(lines, chart.doc.lines, refused, static_cast<size_t>(from),
                                static_cast<size_t>(to - from + 1));
    if (in.bad()) cannotBeRead(path);
    if (!read) badFile(path, "not valid JSON");
    if (refused) badFile(path, *refused);
    chart.firstLine = from;
}

// The chart's head and what follows its lines read from the file, and its lines' sketch taken from
// `index`, which is the chart's. Nothing when the file is not plainly a chart with lines after all.
std::optional<PartialChart> readByIndex(std::ifstream& in, const std::string& path, size_t size,
                                        LineIndex& index)
{
    FileText text(in, size);
    std::string rest;
    if (!findLines(text, rest)) return std::nullopt;
    if (!index.offsets.empty() && index.offsets.front() != text.offset()) return std::nullopt;
    in.clear();
    in.seekg(static_cast<std::streamoff>(index.linesEnd), std::ios::beg);
    FileText after(in, size);
    json file = readAfterLines(after, in, path, rest, true, std::nullopt);
    PartialChart chart;
    LineList none;
    chart.doc = withLines(file, path, none);
    chart.sketch = std::move(index.sketch);
    return chart;
}

} // namespace

PartialChart loadPage(const std::string& path, int page, std::uintmax_t indexedFrom)
{
    // The index is taken only for the chart it was made of: the hash of the whole file says so. It is
    // made as the file is measured, in the pass every read of a chart makes.
    ChartHasher measured;
    return readChart(
        path,
        [&](std::ifstream& in, size_t size) {
            const auto rewind = [&] {
                in.clear();
                in.seekg(0, std::ios::beg);
            };
            const bool indexed = size >= indexedFrom;
            if (indexed) {
                if (std::optional<LineIndex> index = readLineIndex(path, measured.hash())) {
                    if (std::optional<PartialChart> chart = readByIndex(in, path, size, *index)) {
                        readPageLines(in, path, size, page, index->offsets, *chart);
                        return std::move(*chart);
                    }
                    rewind();
                }
            }
            PartialChart chart;
            FileText text(in, size);
            ChartHasher sketched;
            if (indexed) text.hashInto(sketched);
            std::string rest;
            if (!findLines(text, rest)) {
                // Not plainly a chart with lines: read whole, the way loadDocument reads it.
                rewind();
                chart.doc = readThroughJson(in, path);
                chart.sketch = ChartSketch::of(chart.doc);
                return chart;
            }
            LineIndex index;
            std::optional<std::string> refused;
            const bool valid = sketchLines(text, index.sketch, index.offsets, refused);
            index.linesEnd = text.offset();
            json file = readAfterLines(text, in, path, rest, valid, refused);
            LineList none;
            chart.doc = withLines(file, path, none);
            // The index of the bytes just sketched, when they are the bytes measured before (a file
            // changed in between is left without one).
            if (indexed && sketched.hash() == measured.hash()) writeLineIndex(path, measured.hash(), index);
            chart.sketch = std::move(index.sketch);
            readPageLines(in, path, size, page, index.offsets, chart);
            return chart;
        },
        &measured);
}

} // namespace platform::drayline
