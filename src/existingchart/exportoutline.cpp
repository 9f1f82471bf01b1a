#include "existingchart/exportoutline.h"

#include "common/text.h"
#include "existingchart/exportsymbols.h"
#include "platform/drayline.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace existingchart {

using common::Variant;

namespace {

// One symbol as the outline reads it.
struct Mark {
    int symbol = 0;
    std::string usage; // the toolbox usage, lower case
    std::string key;   // the first field of its tag: the task it stands for
    std::string label; // its text lines, trimmed and joined
};

// One line as the outline reads it.
struct Row {
    long level = 0;
    bool shows = false; // a symbol, or a text in a column the chart shows
    std::string name;   // the name column's text, trimmed
    std::string key;    // the first field of the name cell's tag
    std::vector<Mark> marks;
};

std::string firstfield(const std::string& tag)
{
    return common::trim(tag.substr(0, tag.find(',')));
}

// The columns whose texts the chart shows: a hidden column, or one of no width, shows none.
std::array<bool, 21> showncolumns(platform::DraylineObject& chart)
{
    std::array<bool, 21> shown{};
    for (int column = 1; column <= 20; ++column)
        shown[static_cast<size_t>(column)] = chart.getcolumnproperty(column, "Hidden").toLong() == 0 &&
                                             chart.getcolumnproperty(column, "Width").toDouble() > 0;
    return shown;
}

std::vector<Row> readrows(platform::DraylineObject& chart, long lastline, int namecolumn)
{
    const std::array<bool, 21> shown = showncolumns(chart);
    std::map<int, std::string> usages; // by toolbox symbol type
    std::vector<Row> rows(static_cast<size_t>(lastline + 1));
    for (long line = 1; line <= lastline; ++line) {
        Row& row = rows[static_cast<size_t>(line)];
        row.level = chart.getoutlinelevel(line).toLong();
        const long count = chart.getnumberofsymbolsinline(line).toLong();
        row.shows = count > 0;
        for (int column = 1; !row.shows && column <= 20; ++column)
            row.shows = shown[static_cast<size_t>(column)] &&
                        !common::trim(chart.getcelltext(line, column).toText()).empty();
        row.name = common::trim(chart.getcelltext(line, namecolumn).toText());
        row.key = firstfield(chart.getcelltag(line, namecolumn).toText());
        for (int s = 1; s <= count; ++s) {
            Mark mark;
            mark.symbol = s;
            const int type = static_cast<int>(chart.getsymbolproperty(line, s, "SymbolType").toLong());
            auto usage = usages.find(type);
            if (usage == usages.end())
                usage =
                    usages
                        .emplace(type, common::lcase(chart.gettoolboxsymbolproperty(type, "usage").toText()))
                        .first;
            const std::string tag = chart.getsymbolproperty(line, s, "symboltag").toText();
            mark.usage = symbolusage(usage->second, tag);
            mark.key = firstfield(tag);
            for (int n = 1; n <= 3; ++n) {
                const std::string text =
                    common::trim(chart.getsymbolproperty(line, s, "SymbolText", n).toText());
                if (!text.empty()) mark.label += (mark.label.empty() ? "" : " ") + text;
            }
            row.marks.push_back(std::move(mark));
        }
    }
    return rows;
}

bool drawsdates(const Row& row)
{
    return std::any_of(row.marks.begin(), row.marks.end(),
                       [](const Mark& m) { return m.usage == "normal" && !m.key.empty(); });
}

// A line that names a summary: its name, and symbols of tasks that are not the one it names (no
// symbol carries its key, or, on a line whose cells carry none, its name).
bool namesasummary(const Row& row)
{
    if (row.name.empty() || !drawsdates(row)) return false;
    return std::none_of(row.marks.begin(), row.marks.end(), [&](const Mark& m) {
        return row.key.empty() ? m.label == row.name : m.key == row.key;
    });
}

// The lines each task key and each symbol label is drawn on, in order: the nearest line holding a
// summary's symbols is then a search in its own lines, not a walk over the chart for every summary.
class Holders {
  public:
    explicit Holders(const std::vector<Row>& rows)
    {
        for (size_t line = 1; line < rows.size(); ++line)
            for (const Mark& m : rows[line].marks) {
                note(bykey_[m.key], static_cast<long>(line));
                note(bylabel_[m.label], static_cast<long>(line));
            }
    }
    // The nearest line before `at` holding a symbol of the key (of the label when the key is empty),
    // else the nearest after it; 0 for none.
    long nearest(const std::string& key, const std::string& label, long at) const
    {
        const auto& index = key.empty() ? bylabel_ : bykey_;
        const auto lines = index.find(key.empty() ? label : key);
        if (lines == index.end()) return 0;
        const std::vector<long>& in = lines->second;
        const auto after = std::lower_bound(in.begin(), in.end(), at);
        if (after != in.begin()) return *std::prev(after);
        const auto beyond = after != in.end() && *after == at ? std::next(after) : after;
        return beyond == in.end() ? 0 : *beyond;
    }

  private:
    static void note(std::vector<long>& lines, long line)
    {
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
    std::unordered_map<std::string, std::vector<long>> bykey_, bylabel_;
};

// The dates the chart holds for the summary of a line: the symbols of its key on the nearest line
// before it (after it when none is before) that draws them; on a line whose cells carry no key, those
// of the key of the nearest symbol labelled with its name.
HeldDates helddates(platform::DraylineObject& chart, const std::vector<Row>& rows, const Holders& holders,
                    long at)
{
    const Row& head = rows[static_cast<size_t>(at)];
    std::string key = head.key;
    const long found = holders.nearest(key, head.name, at);
    HeldDates held;
    if (found == 0) return held;
    const Row& row = rows[static_cast<size_t>(found)];
    if (key.empty())
        for (const Mark& m : row.marks)
            if (m.label == head.name && !m.key.empty()) {
                key = m.key;
                break;
            }
    if (key.empty()) return held;
    auto widen = [](Variant& first, Variant& last, const Variant& when) {
        if (!first.isDate() || when.date() < first.date()) first = when;
        if (!last.isDate() || when.date() > last.date()) last = when;
    };
    bool alone = true; // the line draws that task alone: its progress is the task's
    for (const Mark& m : row.marks) {
        if (m.usage != "normal" && m.usage != "baseline") continue;
        if (m.key != key) {
            alone = false;
            continue;
        }
        const Variant when = symboldate(chart, found, m.symbol);
        if (m.usage == "normal")
            widen(held.start, held.finish, when);
        else
            widen(held.baselinestart, held.baselinefinish, when);
    }
    if (alone && chart.haspercentcomplete(found).toBool())
        held.percent = chart.getpercentcomplete(found).toDouble();
    return held;
}

} // namespace

// A chart draws a plan one level down (its level 1 holds the plan's summary task), and a chart of
// part of a plan starts deeper still, so the levels are moved up until the shallowest line that
// shows something stands at 1; every line keeps its depth below it. Cutting the first line alone to
// 1 and leaving the others (1, 3, 3 for a chart of 3, 3, 3) would bend the outline wherever the first
// line is not the shallowest. A line that shows nothing (a blank separator, a spacer whose only text
// is a mark in a hidden column) takes no part: it is not counted for the shallowest and is no task. A line
// that names a summary whose children it draws (a group of a compact chart) stands above them: the
// child on its own line and the lines of the group after it, which name nothing, one level below.
std::vector<LinePlace> outlineplaces(platform::DraylineObject& chart, long lastline, int namecolumn)
{
    const std::vector<Row> rows = readrows(chart, lastline, namecolumn);
    const Holders holders(rows);
    std::vector<LinePlace> places(static_cast<size_t>(lastline + 1));
    long shallowest = 0;
    for (long line = 1; line <= lastline; ++line) {
        const Row& row = rows[static_cast<size_t>(line)];
        if (row.shows && row.level < 20 && (shallowest == 0 || row.level < shallowest))
            shallowest = std::max(1L, row.level);
    }
    const long shift = std::max(0L, shallowest - 1);
    for (long line = 1; line <= lastline; ++line) {
        const long level = rows[static_cast<size_t>(line)].level;
        places[static_cast<size_t>(line)].level = level >= 20 ? 0 : std::max(1L, level - shift);
        places[static_cast<size_t>(line)].key = rows[static_cast<size_t>(line)].key;
    }
    // A line of its own task (one of its symbols carries its key) that also draws the dates of tasks
    // with lines of their own (a summary's line showing its children's finishes) leaves those to them.
    std::set<std::string> ownlines;
    for (long line = 1; line <= lastline; ++line)
        if (const Row& row = rows[static_cast<size_t>(line)]; !row.key.empty()) ownlines.insert(row.key);
    // A summary's group whose cells carry no key (a Space Saver's) is the line of the task its parent's
    // group draws under the summary's name: that bar is the summary, no second task.
    std::map<std::string, std::string> labelled; // a label drawn for one task only -> that task
    std::set<std::string> twice;
    for (long line = 1; line <= lastline; ++line)
        for (const Mark& m : rows[static_cast<size_t>(line)].marks) {
            if (m.label.empty() || m.key.empty()) continue;
            auto [at, added] = labelled.emplace(m.label, m.key);
            if (!added && at->second != m.key) twice.insert(m.label);
        }
    for (long line = 1; line <= lastline; ++line) {
        const Row& row = rows[static_cast<size_t>(line)];
        if (!row.key.empty() || !row.shows || !namesasummary(row) || twice.count(row.name)) continue;
        const auto drawn = labelled.find(row.name);
        if (drawn == labelled.end() || ownlines.count(drawn->second)) continue;
        places[static_cast<size_t>(line)].key = drawn->second;
        ownlines.insert(drawn->second);
    }
    for (long line = 1; line <= lastline; ++line) {
        const Row& row = rows[static_cast<size_t>(line)];
        const bool own = !row.key.empty() && std::any_of(row.marks.begin(), row.marks.end(),
                                                         [&](const Mark& m) { return m.key == row.key; });
        if (!own) continue;
        for (const Mark& m : row.marks)
            if (!m.key.empty() && m.key != row.key && ownlines.count(m.key))
                places[static_cast<size_t>(line)].elsewhere.push_back(m.symbol);
    }
    // A line of a group whose dates are all one task's, a task with a line of its own: a preview.
    auto previewof = [&](const Row& row, LinePlace& place) {
        std::string key;
        for (const Mark& m : row.marks) {
            if (m.usage != "normal" && m.usage != "baseline") continue;
            if (m.key.empty() || (!key.empty() && m.key != key)) return;
            key = m.key;
        }
        if (key.empty() || key == row.key || !ownlines.count(key)) return;
        place.preview = key;
        for (const Mark& m : row.marks)
            place.elsewhere.push_back(m.symbol);
    };
    // The symbols of a group's line that draw tasks with lines of their own (a Space Saver packs each
    // child into its summary's group and gives it a line of its own as well) leave those tasks to
    // their lines; a further line of the group that draws no other task gives none.
    auto packedelsewhere = [&](const Row& row, LinePlace& place) {
        bool others = false;
        for (const Mark& m : row.marks) {
            const bool drawn = !m.key.empty() && m.key != row.key && ownlines.count(m.key);
            if (drawn &&
                std::find(place.elsewhere.begin(), place.elsewhere.end(), m.symbol) == place.elsewhere.end())
                place.elsewhere.push_back(m.symbol);
            if (!drawn && (m.usage == "normal" || m.usage == "baseline")) others = true;
        }
        if (place.role == LineRole::continuation && (!others || !place.preview.empty()))
            place.addstask = false;
        return others;
    };
    // The names of the tasks drawn on lines of their own.
    std::set<std::string> ownnames;
    for (long line = 1; line <= lastline; ++line)
        if (const Row& row = rows[static_cast<size_t>(line)]; !row.key.empty() && !row.name.empty())
            ownnames.insert(row.name);
    for (long line = 1; line <= lastline; ++line) {
        const Row& row = rows[static_cast<size_t>(line)];
        if (!row.shows || !namesasummary(row)) continue;
        LinePlace& head = places[static_cast<size_t>(line)];
        head.role = LineRole::summary;
        head.held = helddates(chart, rows, holders, line);
        previewof(row, head);
        // A line of no task's own that repeats the name of a task drawn on a line of its own beside
        // children that have lines of their own too (a scatter chart's row of a summary's band) adds
        // no second task.
        if (!packedelsewhere(row, head) && row.key.empty() && ownnames.count(row.name)) head.addstask = false;
        for (long next = line + 1; next <= lastline; ++next) {
            const Row& more = rows[static_cast<size_t>(next)];
            if (!more.shows || !more.name.empty() || more.marks.empty() || more.level != row.level) break;
            LinePlace& place = places[static_cast<size_t>(next)];
            place.role = LineRole::continuation;
            if (head.level > 0) place.level = head.level + 1;
            previewof(more, place);
            packedelsewhere(more, place);
            line = next;
        }
    }
    // A line that shows nothing (a blank separator, a spacer) is no task.
    for (long line = 1; line <= lastline; ++line)
        if (!rows[static_cast<size_t>(line)].shows) places[static_cast<size_t>(line)].addstask = false;
    return places;
}

} // namespace existingchart
