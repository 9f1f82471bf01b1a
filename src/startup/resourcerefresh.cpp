// The refresh of a resource chart. Its lines are one per resource and per assignment and carry no
// task tags, so the refresh that follows each line's task finds nothing on it: such a chart is
// built again, on itself, from the changed plan with its own type and symbol text fields (and
// its own columns and page, which the build reads from the chart), and the report says which
// lines changed.
#include "builder/chartdriver.h"
#include "builder/dispatchrows.h"
#include "common/text.h"
#include "existingchart/refreshreport.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/startup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace startup {

namespace {

// Beyond this many lines compared by their longest common run, the lines between the first and
// the last that differ count as changed one by one.
constexpr double kMostPairsCompared = 4.0e6;

bool isresourcechart(const std::string& type)
{
    for (const auto& row : builder::resourcerows())
        if (row.key == type) return true;
    return false;
}

// What a line shows: its cells, left to right, and the dates of its symbols.
std::vector<std::string> linetexts(platform::DraylineObject& chart)
{
    std::vector<std::string> texts;
    const long lines = chart.getnumberoflines().toLong();
    for (long line = 1; line <= lines; ++line) {
        std::string text;
        common::ignoringErrors([&] {
            for (int column = 1; column <= 20; ++column) {
                const std::string cell = common::trim(chart.getcelltext(line, column).toText());
                if (cell.empty()) continue;
                text += (text.empty() ? "" : " | ") + cell;
            }
            const long symbols = chart.getnumberofsymbolsinline(line).toLong();
            std::string dates;
            for (int symbol = 1; symbol <= symbols; ++symbol)
                dates +=
                    (dates.empty() ? "" : " - ") + chart.getsymbolproperty(line, symbol, "date").toText();
            if (!dates.empty()) text += (text.empty() ? "[" : " [") + dates + "]";
        });
        texts.push_back(std::move(text));
    }
    // Lines the build leaves empty at the end are no lines of the chart.
    while (!texts.empty() && texts.back().empty())
        texts.pop_back();
    return texts;
}

struct LineChanges {
    long changed = 0, added = 0, removed = 0;
};

// Writes into the report each line that is new, gone or shows something else, and counts them.
LineChanges reportchanges(Program& p, const std::vector<std::string>& before,
                          const std::vector<std::string>& after)
{
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const size_t n = before.size() - head - tail, m = after.size() - head - tail;
    // The lines kept in order, by their longest common run; each gap between two kept lines pairs
    // the gone lines with the new ones as changed lines, the rest added or removed.
    std::vector<std::pair<size_t, size_t>> kept;
    if (n > 0 && m > 0 && static_cast<double>(n) * static_cast<double>(m) <= kMostPairsCompared) {
        std::vector<std::vector<unsigned>> run(n + 1, std::vector<unsigned>(m + 1, 0));
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                run[i][j] = before[head + i] == after[head + j] ? run[i + 1][j + 1] + 1
                                                                : std::max(run[i + 1][j], run[i][j + 1]);
        for (size_t i = 0, j = 0; i < n && j < m;) {
            if (before[head + i] == after[head + j]) {
                kept.emplace_back(i, j);
                ++i, ++j;
            } else if (run[i + 1][j] >= run[i][j + 1]) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    kept.emplace_back(n, m);
    LineChanges changes;
    size_t i = 0, j = 0;
    for (const auto& [keptBefore, keptAfter] : kept) {
        while (i < keptBefore && j < keptAfter) {
            ++changes.changed;
            existingchart::writerefreshreport(p, "Line " + std::to_string(head + j + 1) + " changed: " +
                                                     before[head + i] + " -> " + after[head + j]);
            ++i, ++j;
        }
        for (; i < keptBefore; ++i) {
            ++changes.removed;
            existingchart::writerefreshreport(p, "Line removed: " + before[head + i]);
        }
        for (; j < keptAfter; ++j) {
            ++changes.added;
            existingchart::writerefreshreport(p, "Line " + std::to_string(head + j + 1) +
                                                     " added: " + after[head + j]);
        }
        ++i, ++j;
    }
    return changes;
}

// A refresh that cannot build the chart again says why and how, and leaves the chart as it was.
[[noreturn]] void refuse(Program& p, const std::string& text)
{
    existingchart::writerefreshreport(p, text);
    existingchart::finishrefreshreport(p);
    common::ignoringErrors([&] { p.builder.objdrayline->DisplayMessageBox(text); });
    Endprogram(p, common::EndReason::failed);
}

// The resource a single resource chart shows: its first line is that resource's.
std::string chartresource(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    if (chart.getnumberoflines().toLong() < 1) return {};
    return common::trim(chart.getcelltext(1, 1).toText());
}

bool planhasresource(Program& p, const std::string& name)
{
    auto resources = p.builder.objproject->resources();
    if (!resources) return false;
    for (auto resource : *resources)
        if (resource && common::trim(resource->get("Name").toText()) == name) return true;
    return false;
}

} // namespace

void refreshbybuildingagain(Program& p)
{
    auto& w = p.wizard;
    auto& chart = *p.builder.objdrayline;
    const std::string type = common::trim(w.minortypestring);
    if (!isresourcechart(type)) return;

    if (type == "singleresource") {
        const std::string name = chartresource(p);
        if (name.empty())
            refuse(p, "This Single Resource chart shows no resource, so it cannot be refreshed; the chart is "
                      "left as it was. Build a new Single Resource chart of the resource to show.");
        if (!planhasresource(p, name))
            refuse(p, "The resource " + name + " that this chart shows is not in the plan " +
                          p.startup.MSProjectFilename +
                          "; the chart is left as it was. Build a new Single Resource chart of the "
                          "resource to show.");
        w.resourcename = name;
    }

    const std::vector<std::string> before = linetexts(chart);
    // The chart's own fields, as its schedule tag gives them, whatever the stored choices say.
    const std::string starttextfield = w.starttextfield, finishtextfield = w.finishtextfield;
    w.majortypestring = "resource";
    w.minortypestring = type;
    try {
        prepareunattendedbuild(p);
    } catch (const common::AppError& error) {
        handleerror(p, error);
        Endprogram(p, common::EndReason::failed);
    }
    w.starttextfield = starttextfield;
    w.finishtextfield = finishtextfield;
    p.builder.buildforrefresh = true;
    try {
        builder::buildchart(p);
    } catch (const common::ProgramEnd& end) {
        if (end.reason != common::EndReason::done) throw;
    }

    const LineChanges changes = reportchanges(p, before, linetexts(chart));
    auto& e = p.existing;
    e.reportline = "Refresh Complete. Resource chart built again from the plan. Lines Changed: " +
                   common::str(static_cast<double>(changes.changed)) +
                   " Added: " + common::str(static_cast<double>(changes.added)) +
                   " Removed: " + common::str(static_cast<double>(changes.removed));
    common::ignoringErrors([&] { chart.DisplayMessageBox(e.reportline); });
    existingchart::writerefreshreport(p, e.reportline);
    existingchart::finishrefreshreport(p);
    Endprogram(p, common::EndReason::done);
}

} // namespace startup
