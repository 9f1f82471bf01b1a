/*
 * Turns a chart into its JSON file text, and saves that text with a digest and, for large charts,
 * a line index. The chart's parts are first written in full and then stripped of members equal to
 * their defaults, while the lines are left to a separate writer. Saving, digesting and measuring
 * share one path: the text streams through a buffer that feeds the digest and, if there is one,
 * the file. A save finishes the new text before it touches the backup, then commits, then writes
 * the index. Two helpers turn given paths into usable ones.
 */
#include "platform/drayline/docfile.h"
#include "platform/drayline/docjson.h"
#include "platform/drayline/lineindex.h"
#include "platform/drayline/onepage.h"
#include "platform/drayline/replacingfile.h"
#include "platform/files/backup.h"

#include "common/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Appends the date as year, month, day, hour and minute in a fixed width of 16 characters. Years
// outside 0 to 9999 do not fit the four digits and go through the general formatter instead.
void docjson::appendDateKey(std::string& out, DateTime when)
{
    const auto day = common::dayOf(when);
    const int year = static_cast<int>(day.year());
    if (year < 0 || year > 9999) {
        out += common::formatDate(when, "yyyy-mm-ddThh:nn");
        return;
    }
    // Every symbol of a chart has one: written digit by digit, as the format would write them.
    const int fields[] = {year / 100,
                          year % 100,
                          static_cast<int>(static_cast<unsigned>(day.month())),
                          static_cast<int>(static_cast<unsigned>(day.day())),
                          common::hourOf(when),
                          common::minuteOf(when)};
    // The separators already stand in the template, and only the digit pairs are overwritten. The
    // year is split in two so that each field has two digits: 5 March 2024, 08:07 is 20, 24, 3, 5,
    // 8, 7 and becomes "2024-03-05T08:07".
    char key[] = "0000-00-00T00:00";
    // Where each pair begins, in the order of the fields; the two lists must stay in step.
    constexpr size_t at[] = {0, 2, 5, 8, 11, 14};
    for (size_t i = 0; i < std::size(fields); ++i) {
        key[at[i]] = static_cast<char>('0' + fields[i] / 10);
        key[at[i] + 1] = static_cast<char>('0' + fields[i] % 10);
    }
    // Leaves out the terminating zero that sizeof counts.
    out.append(key, sizeof key - 1);
}

std::string docjson::dateKey(DateTime when)
{
    std::string key;
    appendDateKey(key, when);
    return key;
}

namespace {

using docjson::bagJson;
using docjson::dateKey;
using docjson::optionalJson;

// Each kind maps to the JSON type of its own. A date has none, so it is wrapped in an object,
// which tells it apart from a text that merely looks like a date.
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

json dateJson(const std::optional<DateTime>& value)
{
    return value ? json(dateKey(*value)) : json(nullptr);
}

// The members of `full` that its default does not say: what the file holds of it.
json differing(json full, const json& defaults)
{
    // Erasing returns the next member, so the loop steps forward only when it keeps one. A member
    // that the defaults lack is kept.
    for (auto it = full.begin(); it != full.end();) {
        const auto d = defaults.find(it.key());
        if (d != defaults.end() && *d == *it)
            it = full.erase(it);
        else
            ++it;
    }
    return full;
}

// A list up to its last element that is not `unused`.
json trimmed(json list, const json& unused)
{
    // Only the tail is cut. Unused elements before a used one stay, because an element's place in
    // the list is its number: [{}, {x}, {}] becomes [{}, {x}].
    while (!list.empty() && list.back() == unused)
        list.erase(list.size() - 1);
    return list;
}

// Names every field, defaults included, as leanJson needs the full form of both the item and a
// default one to compare them. A new field must be added here to reach the file. The other writers
// below follow the same pattern.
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

json connectorJson(const ToolboxConnector& c)
{
    return {{"type", c.type}, {"fillPattern", c.fillPattern}, {"linePattern", c.linePattern},
            {"fill", c.fill}, {"outline", c.outline},         {"fillAfterStatus", c.fillAfterStatus},
            {"role", c.role}, {"extra", bagJson(c.extra)}};
}

json toolboxLinkJson(const ToolboxLink& l)
{
    return {{"type", l.type},
            {"color", l.color},
            {"roundedCorners", l.roundedCorners},
            {"extra", bagJson(l.extra)}};
}

json legendItemJson(const LegendItem& i)
{
    return {{"text1", i.text1}, {"text2", i.text2}, {"a", i.a}, {"b", i.b}, {"c", i.c}};
}

json textItemJson(const TextItem& t)
{
    return {
        {"size", optionalJson(t.size)}, {"style", optionalJson(t.style)}, {"extra", variantJson(t.extra)}};
}

json headingJson(const DateHeading& h)
{
    return {{"unit", h.unit}, {"count", h.count}, {"props", bagJson(h.props)}};
}

json graphJson(const DataGraph& g)
{
    return {{"height", g.height},   {"show", g.show},   {"inSchedule", g.inSchedule},
            {"lineBar", g.lineBar}, {"sets", g.sets},   {"lowY", g.lowY},
            {"incY", g.incY},       {"highY", g.highY}, {"extra", bagJson(g.extra)}};
}

json workJson(const WorkTime& w)
{
    return {{"startHour", w.startHour},       {"startMinute", w.startMinute}, {"finishHour", w.finishHour},
            {"finishMinute", w.finishMinute}, {"saturday", w.saturday},       {"sunday", w.sunday},
            {"weekStart", w.weekStart}};
}

// A value set but its values, which the line writer writes straight from the model ("values",
// the last member in the file's order).
json valueSetJson(const ValueSet& v)
{
    return {{"slot", v.slot},           {"name", v.name},
            {"type", v.type},           {"type3Column", v.type3Column},
            {"lineColor", v.lineColor}, {"show", v.show},
            {"extra", bagJson(v.extra)}};
}

// One part of the chart as the file holds it: the members its default (T{}) does not say.
template <typename T> json leanJson(const T& item, json (*full)(const T&))
{
    // Built once for each type T, at the first call. The function passed then fixes the defaults,
    // so a type must always come with the same writer function.
    static const json defaults = full(T{});
    return differing(full(item), defaults);
}

// The numbers become text keys, which the JSON object sorts as text, so "10" comes before "2". An
// item with nothing but defaults still gets an empty object, which records that its number is in
// use.
template <typename T> json numberedJson(const std::map<int, T>& items, json (*full)(const T&))
{
    json j = json::object();
    for (const auto& [n, item] : items)
        j[std::to_string(n)] = leanJson(item, full);
    return j;
}

// A fixed list of parts, up to the last that is not its default.
template <typename T, size_t N> json partsJson(const std::array<T, N>& parts, json (*full)(const T&))
{
    json list = json::array();
    for (const auto& part : parts)
        list.push_back(leanJson(part, full));
    // An element left as {} is one that equals its default, so that is what gets trimmed from the
    // end; a list of defaults alone ends up empty.
    return trimmed(std::move(list), json::object());
}

// The whole chart but its lines, every member written ("lines" left empty).
json everyMember(const ChartDocument& d)
{
    json holidays = json::array();
    for (const auto& h : d.holidays)
        holidays.push_back(dateKey(h));
    json valueSets = json::array();
    // Value sets and free text blocks are not trimmed, so their count survives even when the last
    // ones hold nothing of their own.
    for (const auto& v : d.valueSets)
        valueSets.push_back(leanJson(v, valueSetJson));
    json freeText = json::array();
    for (const auto& b : d.freeTextBlocks)
        freeText.push_back(bagJson(b));
    json grid = json::object();
    for (const auto& [n, codes] : d.scheduleGrid)
        grid[std::to_string(n)] = codes;
    // Every element is a pair that starts with a text, which is what makes the library build an
    // object from the braces rather than an array.
    return {
        {"pageWidth", d.pageWidth},
        {"pageHeight", d.pageHeight},
        {"linesPerPage", d.linesPerPage},
        {"currentPage", d.currentPage},
        {"titles", d.titles},
        {"titleProps", bagJson(d.titleProps)},
        {"legendHeight", d.legendHeight},
        {"legend", numberedJson(d.legend, legendItemJson)},
        {"textItems", numberedJson(d.textItems, textItemJson)},
        {"globalSymbolSize", d.globalSymbolSize},
        {"start", dateJson(d.start)},
        {"end", dateJson(d.end)},
        {"current", dateJson(d.current)},
        {"dateFormat", d.dateFormat},
        {"headings", partsJson(d.headings, headingJson)},
        {"work", leanJson(d.work, workJson)},
        {"holidays", std::move(holidays)},
        {"columns", partsJson(d.columns, columnJson)},
        {"lines", json::array()},
        {"nextSymbolId", d.nextSymbolId},
        {"toolboxSymbols", numberedJson(d.toolboxSymbols, toolboxSymbolJson)},
        {"toolboxConnectors", numberedJson(d.toolboxConnectors, connectorJson)},
        {"toolboxLinks", numberedJson(d.toolboxLinks, toolboxLinkJson)},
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
        {"graphs", partsJson(d.graphs, graphJson)},
        {"valueSets", std::move(valueSets)},
        {"valueSetAlignment", d.valueSetAlignment},
        {"scheduleTag", d.scheduleTag},
        {"expandedScheduleTag", d.expandedScheduleTag},
        {"freeTextBlocks", std::move(freeText)},
        {"lastUsedPlanFile", d.lastUsedPlanFile},
        {"masterSchedule", d.masterSchedule},
    };
}

} // namespace

json docjson::bagJson(const PropBag& bag)
{
    // Starts as an object, so an empty bag is written as {} and not as null.
    json j = json::object();
    for (const auto& [key, value] : bag.values())
        j[key] = variantJson(value);
    return j;
}

// Compares with the defaults by hand instead of through leanJson. An optional colour is written
// whenever it is set, whatever its value; the two styles only when they differ from a fresh
// LineElement. An element with nothing to say keeps its number with an empty object.
json docjson::elementsJson(const std::map<int, LineElement>& elements)
{
    json j = json::object();
    for (const auto& [n, e] : elements) {
        json element = json::object();
        if (e.shade) element["shade"] = *e.shade;
        if (e.effectShade) element["effectShade"] = *e.effectShade;
        if (e.effect != LineElement{}.effect) element["effect"] = e.effect;
        if (e.gridColour) element["gridColour"] = *e.gridColour;
        if (e.gridStyle != LineElement{}.gridStyle) element["gridStyle"] = e.gridStyle;
        j[std::to_string(n)] = std::move(element);
    }
    return j;
}

json docjson::fileJson(const ChartDocument& d)
{
    // The default chart is written out once and reused. A member equal to its default leaves no
    // trace in the file, so a changed default also changes what its absence stands for.
    static const json defaults = everyMember(ChartDocument{});
    // The "lines" member is empty on both sides of the comparison, so it always drops out here and
    // has to be put back for a chart with lines.
    json doc = differing(everyMember(d), defaults);
    // The line writer fills the lines in; a chart without lines leaves them out.
    if (!d.lines.empty()) doc["lines"] = json::array();
    return {{"format", std::string(kFormatName)}, {"version", kFormatVersion}, {"document", std::move(doc)}};
}

json toJson(const ChartDocument& d)
{
    // Goes through the text, because the lines exist only in what the line writer produces. The
    // result therefore holds the same content as the file.
    return json::parse(documentText(d));
}

namespace {

// Streams text through a buffer into a ReplacingFile and a digest, or only into the digest when there
// is no file. The file keeps a failed write's error for finishWriting() to report; the text goes on
// into the digest to its end, so that the digest is whole either way.
class FileBuffer : public std::streambuf {
  public:
    FileBuffer(ReplacingFile* file, ChartHasher& digest) : file_(file), digest_(digest)
    {
        // The whole array is the put area, so overflow() is called only once it is full.
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    // The stream's pointers lead into this object's own array; a copy would go on writing into the
    // original's.
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

  protected:
    // Where the text stands (the only seek there is): how many bytes were written.
    pos_type seekoff(off_type off, std::ios_base::seekdir way, std::ios_base::openmode which) override
    {
        // Asking a stream for its position arrives here as a move of 0 from the current place.
        // Other moves fail with -1, since drained text cannot be reached again.
        if (off != 0 || way != std::ios_base::cur || !(which & std::ios_base::out))
            return pos_type(off_type(-1));
        // Bytes already passed on plus those still waiting: after one full buffer of 65536 and 10
        // more characters the position is 65546.
        return pos_type(static_cast<off_type>(drained_ + static_cast<size_t>(pptr() - pbase())));
    }
    int_type overflow(int_type c) override
    {
        // Draining comes first, as it makes the room into which the character that did not fit is
        // then stored.
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        // Turns an end-of-file argument into another value, because returning it would signal
        // failure.
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

  private:
    bool drain()
    {
        // The length must be taken before setp() resets the pointers. The reset leaves the bytes
        // in place, so the digest and the file can still read them from the start of the array.
        const size_t length = static_cast<size_t>(pptr() - pbase());
        setp(buffer_, buffer_ + sizeof buffer_);
        drained_ += length;
        digest_.add(buffer_, length);
        if (length > 0 && file_) file_->write(buffer_, length);
        return true;
    }

    ReplacingFile* file_;
    ChartHasher& digest_;
    size_t drained_ = 0;
    char buffer_[1 << 16];
};

} // namespace

// The text ends without the line break that writeChart adds, so it is one byte shorter than the
// file.
std::string documentText(const ChartDocument& doc)
{
    std::ostringstream out;
    writeJson(out, doc);
    return out.str();
}

namespace {

// The chart's file as writeDocument writes it, into `file` when there is one, and its digest.
std::string writeChart(const ChartDocument& doc, ReplacingFile* file, WrittenChart* written = nullptr)
{
    ChartHasher digest;
    FileBuffer buffer(file, digest);
    std::ostream out(&buffer);
    // The index is filled only for a caller that passed a WrittenChart to receive it.
    writeJson(out, doc, written ? &written->index : nullptr);
    // The closing line break goes through the same buffer, so it counts in the digest and in its
    // size.
    out << '\n';
    // Must come before the digest is read: text still waiting in the buffer would otherwise be
    // missing from both the hash and the file.
    out.flush();
    const ChartHash hash = digest.hash();
    if (written) written->hash = hash;
    return hash.text();
}

} // namespace

// Runs the same writer without a file, so the digest matches the one writeDocument returns for the
// same chart, and the two can be compared.
std::string documentDigest(const ChartDocument& doc)
{
    return writeChart(doc, nullptr);
}

std::string writeDocument(const ChartDocument& doc, ReplacingFile& file, WrittenChart* written)
{
    return writeChart(doc, &file, written);
}

void indexWrittenChart(const std::string& path, const ChartDocument& doc, const WrittenChart& written)
{
    // Charts below the size limit get no index. The size is that of the written bytes, taken from
    // the digest.
    if (written.hash.size >= kIndexedChartBytes) writeLineIndex(path, written.hash, written.index, doc.lines);
}

void saveDocument(const ChartDocument& doc, const std::string& path, bool keepBackup,
                  const FileWriter& writer)
{
    const fs::path target(path);
    std::error_code ec;
    // A bare file name has no parent folder to make. With the error code passed, a folder that
    // cannot be made does not throw at this point.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    ReplacingFile file(path, writer);
    WrittenChart written;
    writeDocument(doc, file, &written);
    // Reports a write that failed earlier, before the backup and the existing chart are touched.
    file.finishWriting();
    // Has to run before commit(), while the path still holds the previous chart.
    if (keepBackup) platform::files::keepBackupOf(path, writer);
    file.commit();
    // Comes last, so an index is written only for a chart that is already in place; its hash ties
    // it to that text.
    indexWrittenChart(path, doc, written);
}

std::string portablePath(std::string path)
{
    for (auto& c : path)
        if (c == '\\') c = '/';
    return path;
}

// A path that exists as given wins, then the same path under the system folder. With
// "charts\a.json" and "/srv/sys" the second try is "/srv/sys/charts/a.json". If neither exists,
// the given path comes back with forward slashes and no error, so the caller must still expect a
// missing file.
std::string resolveChartPath(const std::string& path, const std::string& systemFolder)
{
    const std::string given = portablePath(path);
    std::error_code ec;
    // Absolute paths are not looked up in the system folder, since joining one to it would simply
    // replace the folder.
    if (given.empty() || fs::exists(given, ec) || systemFolder.empty() || fs::path(given).is_absolute())
        return given;
    const fs::path inSystem = fs::path(portablePath(systemFolder)) / given;
    if (fs::exists(inSystem, ec)) return inSystem.string();
    return given;
}

} // namespace platform::drayline
