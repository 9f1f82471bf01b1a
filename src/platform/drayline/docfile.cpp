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

template <typename T, typename F> json numberedJson(const std::map<int, T>& items, F&& one)
{
    json j = json::object();
    for (const auto& [n, item] : items)
        j[std::to_string(n)] = one(item);
    return j;
}

json valueSetJson(const ValueSet& v)
{
    json values = json::object();
    for (const auto& [when, value] : v.values)
        values[dateKey(when)] = value;
    return {{"slot", v.slot},           {"name", v.name}, {"type", v.type},   {"type3Column", v.type3Column},
            {"lineColor", v.lineColor}, {"show", v.show}, {"values", values}, {"extra", bagJson(v.extra)}};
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
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    fs::copy_file(path, path + ".bak", fs::copy_options::overwrite_existing, ec);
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
