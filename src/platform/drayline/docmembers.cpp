// Reading a chart file's members into the model: every member checked for its type, its range
// and, where it becomes a drawing size, for a size a page can hold.
#include "platform/drayline/docmembers.h"
#include "platform/drayline/docfile.h"
#include "platform/drayline/linetext.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::drayline {

using nlohmann::json;

namespace docmembers {

namespace {

// The JSON text of `value` onto `text` until it is longer than `most`: each level nested writes a
// bracket, so this goes no deeper than that, however deep the value is (as a file may nest them).
void appendText(const json& value, std::string& text, size_t most)
{
    // The replace handler writes a stray byte as U+FFFD. The default one throws a json exception,
    // which readDocument would answer with its general words instead of the message being built
    // here.
    const auto dumped = [](const json& scalar) {
        return scalar.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    // A plain value is appended whole, however long; the limit only stops the walk through lists
    // and objects, and shown() cuts the rest.
    if (!value.is_structured()) {
        text += dumped(value);
        return;
    }
    text += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Returning here leaves the brackets open. That never shows: a text past the limit is also
        // longer than shown() keeps, so its end is cut off anyway.
        if (text.size() > most) return;
        if (!std::exchange(first, false)) text += ',';
        if (value.is_object()) text += dumped(it.key()) + ':';
        appendText(*it, text, most);
    }
    text += value.is_array() ? ']' : '}';
}

} // namespace

// What a message shows of a value: enough to find it, never a whole 100 MB text.
std::string shown(const json& value)
{
    constexpr size_t kShown = 40; // characters; a character takes at most four bytes
    std::string text;
    // The limit is 160 bytes. A text that stopped there has at least 161 bytes, so at least 41
    // characters, and the next line is sure to cut it and add the dots.
    appendText(value, text, 4 * kShown);
    if (common::charCount(text) > kShown) text = common::leftChars(text, kShown) + "...";
    return text;
}

namespace {

std::string quoted(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

// Throws BadMember, which readDocument turns into the error naming the file. Being noreturn, it
// can end functions such as variantFrom and wholeNumber that have no value to give for a wrong
// type.
[[noreturn]] void refuse(std::string_view key, std::string_view what, const json& value)
{
    throw BadMember(quoted(key) + " " + std::string(what) + ": " + shown(value));
}

[[noreturn]] void outOfRange(std::string_view key, const json& value)
{
    refuse(key, "is out of range", value);
}

// Dates are texts in the file, read year first whatever the chart's own date format is. A text
// that does not parse is refused, never replaced by a default date.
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
    // The whole key must be the number: "4x" stops before the end, an empty key gives no number,
    // and one too large for an int gives an error. A minus sign is accepted, so "-1" is -1. "04"
    // and "4" are both 4, and the one stored later wins.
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
    // A missing member calls nothing and leaves the model's defaults, while a null one is refused
    // by listOf as no list.
    auto it = j.find(key);
    if (it == j.end()) return;
    size_t n = 0;
    for (const json& value : listOf(*it, key)) {
        // Messages count from 1 but the callback gets the index from 0: the first bar is "bar 1"
        // in a message and slot 0 in the model.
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
    // The members come in the order of their key texts ("10" before "2"), so a callback must store
    // by the number it is given, not by the order of the calls.
    for (const auto& [name, value] : objectOf(*it, key).items()) {
        const int n = numberKey(name, key);
        const std::string part = std::string(element) + " " + name;
        if (!value.is_object()) throw BadMember(part + " is not an object: " + shown(value));
        within(part, [&, &object = value] { one(object, n); });
    }
}

// Whole numbers are asked for before fractions so that 3 and 3.0 stay different kinds of value. A
// date is an object with the one member "date", which keeps it apart from a text that merely looks
// like one; an object of any other shape is refused.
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
    // The bag is filled apart and then returned, so readBag replaces the old bag as a whole
    // instead of merging into it, and a refused value leaves the old one as it was.
    PropBag bag;
    // Each value is read under its own name, so a refusal names the property and not just the bag.
    for (const auto& [name, value] : objectOf(j, key).items())
        bag.values()[name] = variantFrom(value, name);
    return bag;
}

// These traits let take() pick its branch by the field's type while compiling: the general form
// says no, and the specialisation for the matching container says yes.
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
    // Unsigned is asked first because is_number_integer is true for it too, and a value above the
    // signed 64-bit range would come out wrong through get<int64_t>. For a 32-bit int field
    // 2147483647 passes and 2147483648 is refused.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) outOfRange(key, value);
        return static_cast<T>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        // in_range compares by value across signedness. A plain comparison would turn -1 into a
        // huge number when the field is unsigned.
        if (!std::in_range<T>(n)) outOfRange(key, value);
        return static_cast<T>(n);
    }
    if (value.is_number_float()) {
        // Cutting the fraction before the range check lets 2147483647.9 into a 32-bit int as
        // 2147483647, and -0.5 into an unsigned field as 0.
        const double n = std::trunc(value.get<double>());
        // Both bounds are exact doubles for every type up to 64 bits: min is a power of two, and
        // max + 1 is one too.
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        // For a 64-bit signed type the maximum already rounds up to 2^63 as a double and adding 1
        // leaves it there, so the bound has to be tested with "less than", not "at most".
        const double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        // Written as a negation so that a NaN, which fails every comparison, is refused too. The
        // check must come before the cast, as casting a double outside the type's range is
        // undefined.
        if (!(n >= low && n < high)) outOfRange(key, value);
        return static_cast<T>(n);
    }
    refuse(key, "is not a number", value);
}

// One value of the file into its field: numbers checked against the field's range, texts and
// flags of the right type only, lists element by element.
template <typename T> void take(const json& value, std::string_view key, T& field)
{
    // bool has to be tested before the whole numbers, since is_integral holds for it as well; this
    // way 0 and 1 are refused for a flag.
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
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, ShortText>) {
        if (!value.is_string()) refuse(key, "is not a text", value);
        field = value.get_ref<const std::string&>();
    } else if constexpr (IsFixedArray<T>::value) {
        // A shorter list is fine: the writer leaves out unused slots at the end. Three elements
        // for five slots fill the first three, and the last two keep what the field held. A longer
        // list fails the load.
        if (!value.is_array() || value.size() > field.size())
            refuse(key, "is not a list of " + std::to_string(field.size()), value);
        for (size_t i = 0; i < value.size(); ++i)
            take(value[i], key, field[i]);
    } else if constexpr (IsVector<T>::value) {
        // The old elements are dropped and the list takes the length of the file's, so an empty
        // list empties the field.
        field.assign(listOf(value, key).size(), {});
        for (size_t i = 0; i < value.size(); ++i)
            take(value[i], key, field[i]);
    } else {
        // A field of a type with no branch above stops the build here instead of being passed over
        // while loading.
        static_assert(IsTextMap<T>::value, "a member of a type the chart file does not hold");
        field.clear();
        // Refusals inside the map name the member that holds it, not the entry.
        for (const auto& [name, item] : objectOf(value, key).items())
            take(item, key, field[name]);
    }
}

// Reads a member when the file has it; a member of the wrong type or range fails the load.
template <typename T> void read(const json& j, const char* key, T& field)
{
    // A missing member leaves the field at its default, which is what lets the writer omit
    // defaults. A null is not the same as missing: take() refuses it for a plain field.
    if (auto it = j.find(key); it != j.end()) take(*it, key, field);
}

template <typename T> void readOptional(const json& j, const char* key, std::optional<T>& field)
{
    // Here null and missing both leave the field as it is, since optionalJson writes null for no
    // value. The value is read into a local first, so the field is set only once it has passed.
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
    // Only the upper bound is tested here. The member must be in the file, as at() throws for a
    // missing key.
    if (static_cast<double>(field) > high) outOfRange(key, j.at(key));
}

// A member that becomes a drawing size: a number, at most `high`.
template <typename T> void readSize(const json& j, const char* key, T& field, double high)
{
    read(j, key, field);
    // The size is checked only when the file gave it; a default from the model is not measured
    // against the limit.
    if (j.contains(key)) checkSize(j, key, field, high);
}

template <typename T>
void readOptionalSize(const json& j, const char* key, std::optional<T>& field, double high)
{
    // The field should be empty when called. One that already held a value while the file lacks
    // the member would send checkSize looking for a key that is not there.
    readOptional(j, key, field);
    if (field) checkSize(j, key, *field, high);
}

// A page side: more than nothing and no more than a page can be.
void readPageSide(const json& j, const char* key, double& field)
{
    readSize(j, key, field, kLongestInches);
    // Zero and negative sides are refused along with those that are too long; a file without the
    // member keeps the default side.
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
    // The date is the one member a symbol must have; the others fall back to their defaults when
    // missing.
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
        // The place in the list is the slot number, so an empty bar before a used one has to stay
        // in the file. Elements past the last slot are passed over without an error, though
        // eachObject still requires them to be objects.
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

// A task of the plan a line keeps: every member there, its dates as a symbol's.
PlanTask planTaskFrom(const json& j)
{
    // Checked up front because read() would quietly leave a missing duration or work at its
    // default. It also means that the at() calls below find their keys.
    for (const char* key : {"duration", "finish", "start", "work"})
        if (!j.contains(key)) throw BadMember("\"" + std::string(key) + "\" is missing");
    PlanTask task;
    task.start = dateFrom(j.at("start"), "start");
    task.finish = dateFrom(j.at("finish"), "finish");
    read(j, "duration", task.duration);
    read(j, "work", task.work);
    return task;
}

} // namespace

// Builds one line from its JSON object, starting from the defaults of Line. Cells go into fixed
// slots, with extra ones passed over, while symbols and plan tasks are added in the order of the
// file. A refusal anywhere inside throws, so a half-read line is never returned.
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
        // The element is built from defaults and stored whole, so nothing from an earlier entry
        // with the same number remains.
        line.elements[n] = element;
    });
    read(j, "rolledUp", line.rolledUp);
    eachObject(j, "planTasks", "plan task",
               [&](const json& t, size_t) { line.planTasks.push_back(planTaskFrom(t)); });
    return line;
}

namespace {

Column columnFrom(const json& j)
{
    // Starts from a plain Column. As documentFrom puts the result over the whole slot, a member
    // the file omits gets the default of Column, not whatever the new document held in that slot.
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
    // The keys of this object are dates. Each is wrapped as a JSON text so that dateFrom checks it
    // and words a refusal as for any other date. Two keys that read as the same date share one
    // entry, and the later one wins.
    if (auto it = j.find("values"); it != j.end())
        for (const auto& [when, value] : objectOf(*it, "values").items())
            take(value, "values", v.values[dateFrom(json(when), "values")]);
    readBag(j, "extra", v.extra);
    return v;
}

} // namespace

// Turns any reason for refusing a chart into the one AppError that callers see, with the file's
// name in it. Being noreturn, it lets readDocument end in a catch block without returning a
// document.
[[noreturn]] void badFile(const std::string& fileName, const std::string& why)
{
    throw common::AppError(common::err::badFile,
                           "File: " + fileName + " is not a chart that can be loaded (" + why + ")",
                           "drayline");
}

namespace {

// The members of the chart outside its lines (and the lines too when `lines` is not given).
ChartDocument documentFrom(const json& j, LineList* lines)
{
    // Everything is read into this local document, so a member refused halfway throws it away and
    // the caller never gets a partly filled chart.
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
        // extra may be a value of any kind a property can have, so it goes through variantFrom and
        // not through take(); a null gives an empty Variant.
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
        // Headings are read in place, unlike columns: a member missing from the file keeps the
        // value the new document has in that slot.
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
    // Without a list from the caller the lines are still in the tree and are read from it here,
    // each named by its number if it is refused.
    if (!lines) {
        eachObject(j, "lines", "line", [&](const json& line, size_t) { d.lines.push_back(lineFrom(line)); });
    } else {
        // The lines were taken as they were parsed; what is left of "lines" was no list of them.
        if (auto it = j.find("lines"); it != j.end()) {
            if (it->is_array()) throw BadMember("\"lines\" is given twice");
            refuse("lines", "is not a list", *it);
        }
        // The caller's list is moved from at this point, so it must not be relied on afterwards,
        // even when a later member fails the load.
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
    // The keys are numbers as for eachNumbered, but that helper insists on objects as values, so
    // the loop is written out here.
    if (auto it = j.find("scheduleGrid"); it != j.end())
        for (const auto& [n, codes] : objectOf(*it, "scheduleGrid").items())
            take(codes, "scheduleGrid", d.scheduleGrid[numberKey(n, "scheduleGrid")]);
    readBag(j, "misc", d.misc);
    eachObject(j, "graphs", "graph", [&](const json& g, size_t i) {
        // Graphs past the last slot are passed over, and those that fit are read in place over the
        // new document's values.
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
    // Must come after the lines are in and linesPerPage is at least 1, as pageCount is given the
    // document as it stands. The inner max keeps the upper bound from falling below 1, which
    // std::clamp requires. In a chart of three pages, page 9 becomes 3 and page 0 becomes 1.
    d.currentPage = std::clamp(d.currentPage, 1, std::max(1, pageCount(d)));
    std::uint32_t highest = 0;
    for (const auto& line : d.lines)
        for (const auto& s : line.symbols)
            highest = std::max(highest, s.id);
    // Keeps new symbols from getting an id already in use. With ids 4 and 9 in the lines, a stored
    // 5 becomes 10, while a stored 20 stays. A chart without symbols gets at least 1.
    d.nextSymbolId = std::max(d.nextSymbolId, highest + 1);
    return d;
}

} // namespace

// The file's marks: ours, of a version we read, with a chart in it.
void checkFormat(const json& file, const std::string& fileName)
{
    // Each test guards the one after it: at() is reached only when the key is there, and get()
    // only for a text. A discarded value is no object, so a text that failed to parse ends here
    // too.
    if (!file.is_object() || !file.contains("format") || !file.at("format").is_string() ||
        file.at("format").get<std::string>() != kFormatName)
        badFile(fileName, "not a drayline chart");
    if (!file.contains("version") || !file.at("version").is_number_integer())
        badFile(fileName, "no format version");
    const json& version = file.at("version");
    // A version too large for a signed 64-bit number turns negative in get() and so is refused by
    // the lower bound; the message still prints it as the file has it.
    if (version.get<std::int64_t>() < 1 || version.get<std::int64_t>() > kFormatVersion)
        badFile(fileName, "format version " + version.dump() + " is not supported");
    // Only the type is looked at, so the empty object that chartMarks gives in place of the
    // document passes as well.
    if (!file.contains("document") || !file.at("document").is_object())
        badFile(fileName, "no chart in the file");
}

ChartDocument readDocument(const json& file, const std::string& fileName, LineList* lines)
{
    // The marks are checked before any member, so a foreign file is reported as no chart, and one
    // of a newer version by its version, instead of by the first member that does not fit.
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

} // namespace docmembers

// Passing no list of lines tells readDocument that the tree is complete and the lines are to be
// read from it.
ChartDocument fromJson(const json& file, const std::string& fileName)
{
    return docmembers::readDocument(file, fileName, nullptr);
}

} // namespace platform::drayline
