#include "existingchart/rowcells.h"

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

namespace existingchart {

namespace {

// The line's task: by the first cell tag holding a positive number when lines are keyed by unique
// ID, else by the first cell tag that names a task of the plan.
std::shared_ptr<platform::Task> taskOfLine(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    for (int column = 1; column <= 20; ++column) {
        std::string tag;
        if (!common::ignoringErrors([&] { tag = chart.getcelltag(line, column).toText(); })) continue;
        if (linesbyuniqueid(p)) {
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

std::optional<std::string> refreshflagproperty(const std::string& choice)
{
    const std::string key = common::keyOf(choice);
    for (int n = 1; n <= 20; ++n)
        if (key == "flag" + std::to_string(n)) return "Flag" + std::to_string(n);
    return std::nullopt;
}

void setrefreshflag(Program& p, platform::Task& task, bool value)
{
    if (auto field = refreshflagproperty(p.existing.refreshflagfield)) task.set(*field, value);
}

bool getrefreshflag(Program& p, platform::Task& task)
{
    auto field = refreshflagproperty(p.existing.refreshflagfield);
    return field && task.get(*field).toBool();
}

void RefreshColumnsOnTaskRow(Program& p, long line)
{
    auto& chart = *p.builder.objdrayline;
    auto& e = p.existing;
    startup::setcurrentfunction(p, "RefreshColumnsOnTaskRow");
    const auto task = taskOfLine(p, line);
    if (!task) return; // no task: nothing is written and nothing flagged

    if (e.refreshallcolumns == 1)
        for (int column = 1; column <= 20; ++column) {
            const std::string& tag = e.columntags[static_cast<size_t>(column)];
            // The dashboards' earned-value columns read the changed plan as the build did.
            std::string figure;
            common::ignoringErrors([&] { figure = builder::earnedvaluecolumnfield(p, column); });
            if (figure.empty()) {
                if (tag.empty() || tag == "leave" || tag == "special") continue;
                // A unique ID names its task for good: the cell says which task it shows, which on
                // a group's row (Compact Gantt) is a child, not the task the line is tagged with.
                if (fieldvalues::normalizefieldname(tag) == "uniqueid") continue;
                // Money, percentages and indices are written as the build writes them, so that the
                // column's format shows them as it showed the built chart's.
                if (fieldvalues::isfigurekey(fieldvalues::normalizefieldname(tag))) figure = tag;
            }
            if (!figure.empty()) {
                common::ignoringErrors(
                    [&] { chart.putcell(line, column, fieldvalues::cellvalue(p, *task, figure)); });
                continue;
            }
            common::ignoringErrors([&] { chart.putcell(line, column, refreshfieldtext(p, tag, *task)); });
        }

    if (e.refreshpc == 1)
        common::ignoringErrors([&] {
            const long old = static_cast<long>(std::trunc(chart.getpercentcomplete(line).toDouble()));
            const long now = static_cast<long>(std::trunc(task->get("percentcomplete").toDouble()));
            if (chart.getnumberofsymbolsinline(line).toLong() >= 1 && now != old && now >= 0 && now <= 100) {
                chart.setpercentcomplete(line, static_cast<double>(now));
                writerefreshreport(p, " Old % Complete: " + std::to_string(old) +
                                          " New % Complete: " + std::to_string(now));
                chart.sortsymbols(line);
            }
        });

    common::ignoringErrors([&] { setrefreshflag(p, *task, true); });
}

} // namespace existingchart
