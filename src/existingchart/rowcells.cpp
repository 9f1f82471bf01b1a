#include "existingchart/rowcells.h"

#include "builder/indicators.h"
#include "builder/percentbarline.h"
#include "builder/specialbars.h"
#include "builder/statuscells.h"
#include "builder/taskline.h"
#include "common/text.h"
#include "existingchart/refreshkeys.h"
#include "existingchart/refreshreport.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"

#include <cmath>
#include <optional>

namespace existingchart {

namespace {

// The line's task: by the first cell tag holding a positive number when lines are keyed by unique
// ID, else by the first cell tag that names a task of the plan.
std::shared_ptr<platform::Task> taskOfLine(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    // Asked once for the line's twenty cells: the refresh's key does not change between them.
    const bool byuniqueid = linesbyuniqueid(p);
    for (int column = 1; column <= 20; ++column) {
        std::string tag;
        if (!common::ignoringErrors([&] { tag = chart.getcelltag(line, column).toText(); })) continue;
        if (tag.empty()) continue; // names no task either way
        if (byuniqueid) {
            const double key = common::roundHalfEven(common::val(common::trim(tag)));
            if (key > 0) return taskbyuniqueid(p, common::numberText(key));
        } else {
            const std::string key = keyfromtag(tag);
            if (key.empty()) continue;
            if (auto task = taskbykey(p, key)) return task;
        }
    }
    return nullptr;
}

} // namespace

// Each choice marks the field it names, "Flag 4" the task's Flag4 too. Mended on purpose: the
// old rule had "Flag 4" mark Flag5, so that two choices marked one field and a refresh set to
// Flag 4 wrote over a planner's own Flag5 while Flag4 stayed clear.
std::optional<std::string> refreshflagproperty(const std::string& choice)
{
    const std::string key = common::keyOf(choice);
    for (int n = 1; n <= 20; ++n)
        if (key == "flag" + std::to_string(n)) return "Flag" + std::to_string(n);
    return std::nullopt;
}

namespace {

// The flag property, once for the lines of a refresh.
std::optional<std::string> refreshflagof(Program& p)
{
    auto& pass = p.existing.pass;
    if (!pass.active) return refreshflagproperty(p.existing.refreshflagfield);
    if (!pass.flagknown) {
        pass.flagproperty = refreshflagproperty(p.existing.refreshflagfield);
        pass.flagknown = true;
    }
    return pass.flagproperty;
}

} // namespace

void setrefreshflag(Program& p, platform::Task& task, bool value)
{
    if (auto field = refreshflagof(p)) task.set(*field, value);
}

bool getrefreshflag(Program& p, platform::Task& task)
{
    auto field = refreshflagof(p);
    return field && task.get(*field).toBool();
}

namespace {

void reportpercent(Program& p, long old, long now)
{
    writerefreshreport(p,
                       " Old % Complete: " + std::to_string(old) + " New % Complete: " + std::to_string(now));
}

// The cells a build of the chart's type works out from the task rather than copying a column's
// field (indicator figures, status numbers, stoplight letters and numbers), in the build's order
// around the tagged cells. Resource charts fill their own cells.
void computedcells(Program& p, platform::Task& task, long line, bool beforetagged)
{
    if (p.wizard.majortypestring == "resource") return;
    auto& chart = *p.builder.objdrayline;
    const std::string& type = p.wizard.minortypestring;
    if (beforetagged) {
        common::ignoringErrors([&] { builder::putoutcomputedcells(p, task, line); });
        return;
    }
    common::ignoringErrors([&] {
        long at = line;
        p.builder.currentline = line;
        builder::putoutspecialindicatorcolumns(p, task, at);
    });
    if (builder::showsfinishstatus(type))
        common::ignoringErrors([&] { chart.putcell(line, 2, builder::finishstatusvalue(task)); });
}

// The percent complete bar chart's line is drawn again from its task: its bar is its percent on
// the chart's own scale of 0 to 100, and the line has no percent complete of its own.
void refreshpercentbarline(Program& p, platform::Task& task, long line)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    if (e.refreshallcolumns == 1)
        common::ignoringErrors([&] { builder::putoutpercentbarcells(p, task, line); });
    if (e.refreshpc != 1) return;
    common::ignoringErrors([&] {
        const long old = builder::percentbarshown(p, line);
        for (long n = chart.getnumberofsymbolsinline(line).toLong(); n > 0; --n)
            chart.deletesymbol(line, 1);
        builder::putoutpercentbar(p, task, line);
        const long now = builder::percentbarshown(p, line);
        if (now != old) reportpercent(p, old, now);
    });
}

// An SPI percentage bar is shaded as the build shades it: to the task's percent complete, then to
// the share of its duration gone by, times the task's SPI; its figures go into columns 11 to 14
// before the tagged columns, as in the build.
void refreshspibar(Program& p, platform::Task& task, long line)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    const bool percent = e.refreshpc == 1;
    common::ignoringErrors([&] {
        const double old = chart.getpercentcomplete(line).toDouble();
        p.builder.currentline = line;
        if (percent) builder::setlinepercentcomplete(p, task);
        long at = line;
        builder::PutOutSPIPercentageBar(p, task, at, percent, e.refreshallcolumns == 1);
        if (!percent) return;
        const double now = chart.getpercentcomplete(line).toDouble();
        const long oldwhole = static_cast<long>(std::trunc(old)),
                   nowwhole = static_cast<long>(std::trunc(now));
        if (nowwhole != oldwhole) reportpercent(p, oldwhole, nowwhole);
        if (now != old) chart.sortsymbols(line);
    });
}

// The task of a key as the line's tags hold it, by unique ID or through the index.
std::shared_ptr<platform::Task> taskOfKey(Program& p, const std::string& tag)
{
    if (!linesbyuniqueid(p)) {
        const std::string key = keyfromtag(tag);
        return key.empty() ? nullptr : taskbykey(p, key);
    }
    const double key = common::roundHalfEven(common::val(common::trim(tag)));
    return key > 0 ? taskbyuniqueid(p, common::numberText(key)) : nullptr;
}

// The task whose bar the line draws: the one its first tagged symbol names.
std::shared_ptr<platform::Task> taskOfBar(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    const long symbols = chart.getnumberofsymbolsinline(line).toLong();
    platform::SymbolSummary summary;
    for (int symbol = 1; symbol <= symbols; ++symbol) {
        if (!chart.getsymbolsummary(line, symbol, summary)) continue;
        const std::string& tag = summary.tag;
        const size_t comma = tag.find(',');
        if (comma != std::string::npos && comma > 0) return taskOfKey(p, tag.substr(0, comma));
    }
    return nullptr;
}

// The progress a line shows, as the build gives it: its task's percent complete on a line with
// symbols. A Compact Gantt line shows the progress of the task whose bar it draws (on a group's
// line a child's, whatever task its cells name, or none), and a task's own line shows none for a
// task not begun.
void refreshlinepercent(Program& p, long line, const std::shared_ptr<platform::Task>& task)
{
    auto& chart = *p.builder.objdrayline;
    if (chart.getnumberofsymbolsinline(line).toLong() < 1) return;
    std::shared_ptr<platform::Task> shown = task;
    const bool compact = compactganttchart(p);
    if (compact) {
        shown = taskOfBar(p, line);
        if (!shown) return;
    }
    const long old = static_cast<long>(std::trunc(chart.getpercentcomplete(line).toDouble()));
    const long now = static_cast<long>(std::trunc(shown->get("percentcomplete").toDouble()));
    if (now == old || now < 0 || now > 100) return;
    const bool ownline = task && task->get("UniqueID").toLong() == shown->get("UniqueID").toLong();
    if (compact && ownline && now == 0 && !chart.haspercentcomplete(line).toBool()) return;
    chart.setpercentcomplete(line, static_cast<double>(now));
    reportpercent(p, old, now);
    chart.sortsymbols(line);
}

// How each column is written again, worked out once for the lines of a refresh: the cells follow
// the columns' tags and kinds, which the refresh of a line does not change.
const std::array<RefreshPass::Column, 21>& refreshedcolumns(Program& p, RefreshPass& pass)
{
    if (pass.columnsknown) return pass.columns;
    for (int column = 1; column <= 20; ++column) {
        RefreshPass::Column& cell = pass.columns[static_cast<size_t>(column)];
        cell = {};
        const std::string& tag = p.existing.columntags[static_cast<size_t>(column)];
        // The dashboards' earned-value columns read the changed plan as the build did.
        std::string figure;
        common::ignoringErrors([&] { figure = builder::earnedvaluecolumnfield(p, column); });
        if (figure.empty()) {
            if (tag.empty() || tag == "leave" || tag == "special") continue;
            const std::string key = fieldvalues::normalizefieldname(tag);
            // A unique ID names its task for good: the cell says which task it shows, which on a
            // group's row (Compact Gantt) is a child, not the task the line is tagged with.
            if (key == "uniqueid") continue;
            // Money, percentages and indices are written as the build writes them, so that the
            // column's format shows them as it showed the built chart's.
            if (fieldvalues::isfigurekey(key)) {
                figure = tag;
            } else {
                cell = {RefreshPass::CellKind::Text, key};
                continue;
            }
        }
        cell = {RefreshPass::CellKind::Figure, figure};
    }
    pass.columnsknown = true;
    return pass.columns;
}

} // namespace

void RefreshColumnsOnTaskRow(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    startup::setcurrentfunction(p, "RefreshColumnsOnTaskRow");
    const auto task = taskOfLine(p, line);
    // A group line of the Compact Gantt names no task in its cells but shows its child's progress.
    if (!task && e.refreshpc == 1 && compactganttchart(p))
        common::ignoringErrors([&] { refreshlinepercent(p, line, nullptr); });
    if (!task) return; // no task: nothing is written and nothing flagged

    if (builder::percentbarchart(p.wizard.minortypestring)) {
        refreshpercentbarline(p, *task, line);
        common::ignoringErrors([&] { setrefreshflag(p, *task, true); });
        return;
    }
    const bool spibars = builder::spipercentagebarchart(p.wizard.minortypestring);
    if (spibars) refreshspibar(p, *task, line);

    if (e.refreshallcolumns == 1) {
        computedcells(p, *task, line, true);
        std::optional<RefreshPass> local;
        const auto& columns = refreshedcolumns(p, e.pass.active ? e.pass : local.emplace());
        for (int column = 1; column <= 20; ++column) {
            const RefreshPass::Column& cell = columns[static_cast<size_t>(column)];
            if (cell.kind == RefreshPass::CellKind::Figure)
                common::ignoringErrors(
                    [&] { chart.putcell(line, column, fieldvalues::cellvalue(p, *task, cell.field)); });
            else if (cell.kind == RefreshPass::CellKind::Text)
                common::ignoringErrors(
                    [&] { chart.putcell(line, column, refreshkeytext(p, cell.field, *task)); });
        }
        computedcells(p, *task, line, false);
    }

    if (e.refreshpc == 1 && !spibars) common::ignoringErrors([&] { refreshlinepercent(p, line, task); });

    common::ignoringErrors([&] { setrefreshflag(p, *task, true); });
}

} // namespace existingchart
