// The resource summary (a line per resource, a bar over the plan for those with work), the work
// variance (work against baseline work), the overallocated resources, and the resource report,
// which lists the plan task by task with one line per assignment.
#include "timephased/resourcecharts.h"

#include "builder/charttags.h"
#include "builder/columns.h"
#include "builder/datetext.h"
#include "builder/planconnection.h"
#include "builder/taskloop.h"
#include "common/text.h"
#include "fieldvalues/assignmentvalues.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "timephased/resourcechartsteps.h"

#include <vector>

namespace timephased {

namespace {

using common::Variant;

std::string percenttext(const Variant& units)
{
    return blanksigned(units.toDouble() * 100.0) + "%";
}

// Work in days of eight hours, whatever the plan's working day, as the report has always counted
// them ("5 Days", "1.25 Days"). Three decimals show every whole hour exactly (6.875 for 55 hours);
// an unrounded quotient ("18.3822222...") would run past the cell and lose its " Days".
std::string daystext(Program& p, const Variant& minutes)
{
    const double days = common::roundHalfEven(minutes.toDouble() / 480.0 * 1000.0) / 1000.0;
    return common::replaceAll(common::numberText(days), ".", p.fields.regional.decimalSeparator) + " Days";
}

// Work, baseline work and their variance of a resource or an assignment line. The variance is the
// difference of the two figures beside it, so that the line never contradicts itself.
template <typename Owner> void putworkcells(Program& p, long line, Owner& owner)
{
    auto& chart = *p.builder.objdrayline;
    const Variant work = owner.get("work"), baseline = owner.get("BaselineWork");
    const auto minutes = [](const Variant& value) {
        return value.isNumber() ? value.toDouble() : common::val(value.toText());
    };
    chart.putcell(line, 11, workstringof(p, owner, work, 1));
    chart.putcell(line, 12, workstringof(p, owner, baseline, 1));
    chart.putcell(line, 13, workstringof(p, owner, Variant(minutes(work) - minutes(baseline)), 2));
}

} // namespace

void ResourceSummary(Program& p)
{
    auto& b = p.builder;
    buildresourcechart(p, "ResourceSummary", [&] {
        auto& chart = *b.objdrayline;
        b.objtasks = b.objproject->tasks();
        resourceviewoverplan(p);
        chart.setcolumnwidth(7, 1.2);
        int shown = 0;
        p.fields.assignmentmode = true;

        long lastline = 0;
        long line = 0;
        const bool walked = eachresource(p, shown, [&](platform::Resource& resource) {
            resourceline(p, resource, ++line, true);
            lastline = line;
            costandworkheadings(p);
            // The bar spans the plan's window, not the resource's own first and last assignment.
            if (resource.assignments()->count() != 0)
                addbar(p, line, Variant(builder::chartdatetext(p, b.projectstartdate)),
                       Variant(builder::chartdatetext(p, b.projectfinishdate)));
        });

        if (walked) {
            setdateheadings(p, lastline);
            builder::refreshchart(p);
            if (shown == 0) {
                chart.DisplayMessageBox("No Resources in this Project");
            } else {
                for (int column = 2; column <= 10; ++column)
                    chart.setcolumnwidth(column, 0);
                chart.setcolumnproperty(1, "Textalign", Variant(1));
                chart.setcolumnproperty(1, "ColumnHeadingLine1", Variant("Resource"));
                chart.setcolumnproperty(1, "ColumnHeadingLine2", Variant(""));
                chart.setcolumnwidth(1, 2);
                chart.Refresh();
            }
        }
        closeresourcechart(p);
    });
}

void ResourceVariance(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& f = p.fields;
    buildresourcechart(p, "ResourceVariance", [&] {
        auto& chart = *b.objdrayline;
        common::ignoringErrors([&] {
            builder::ApplyAResourceView(p);
            b.objproject->application()->outlineshowalltasks();
        });
        setresourcetimewindow(p, false);
        chart.use20columns();
        builder::setfontandsymbolsizes(p);
        chart.setcolumnproperty(13, "SmartColumn", Variant("None"));
        showtextfieldcolumns(p);

        long line = 1;
        chart.putcell(1, 1, Variant("Summary"));
        chart.setoutlinelevel(1, 1);
        linegrid(p, 1, 0);

        int shown = 0;
        const bool masterplan = b.objproject->subprojects().count() > 1;
        if (masterplan) chart.setcolumnproperty(2, "Width", Variant(0));
        // A plan that is its own resource pool finds the assignment's task by its unique ID.
        const bool bytaskid = b.objproject->fullname() != b.objproject->resourcepoolname();

        chart.ResetEscapeKey();
        bool escaped = false;
        for (auto resource : resourcestowalk(p)) {
            if (!resource) continue;
            ++line;
            chart.putcell(line, 1, resource->get("Name"));
            chart.putcell(line, 2, Variant(" "));
            chart.setoutlinelevel(line, 2);
            putworkcells(p, line, *resource);

            eachassignment(p, resource->assignments(), [&](platform::Assignment& assignment) {
                const std::string taskname = assignment.get("taskname").toText();
                const Variant start = assignment.get("start");
                const Variant finish = assignment.get("Finish");
                f.assignmenttaskid = common::clng(assignment.get("taskid"));
                const std::int32_t taskuniqueid = common::clng(assignment.get("taskuniqueid"));
                std::string starttext, finishtext, wbs;
                if (!masterplan) {
                    auto tasks = b.objproject->tasks();
                    // The project summary task (ID 0, a budget resource's) is found by its unique ID.
                    auto task = bytaskid && f.assignmenttaskid != 0 ? tasks->Item(f.assignmenttaskid)
                                                                    : tasks->UniqueID(taskuniqueid);
                    if (!task) throw common::AppError(91, "The plan has no task for the assignment", "tasks");
                    b.objtask = task;
                    if (w.starttextfield != "none") {
                        starttext = fieldvalues::columnvalue(p, *task, w.starttextfield).toText();
                        if (w.finishtextfield != "none")
                            finishtext = fieldvalues::columnvalue(p, *task, w.finishtextfield).toText();
                    }
                    wbs = task->get("wbs").toText();
                }
                ++line;
                chart.putcell(line, 1, taskname);
                if (!masterplan) {
                    if (w.starttextfield != "none") {
                        chart.putcell(line, 3, starttext);
                        if (w.finishtextfield != "none") chart.putcell(line, 4, finishtext);
                    }
                    chart.putcell(line, 2, wbs);
                }
                chart.setoutlinelevel(line, 3);
                putworkcells(p, line, assignment);
                assignmentbar(p, line, assignment, start, finish, 4);
            });
            if (escapetest(p)) {
                escaped = true;
                break;
            }
            ++shown;
        }

        if (!escaped) {
            chart.setcolumnproperty(13, "SmartColumn", Variant("Values"));
            // The chart's own last line, so that a short chart fills its page as the others do.
            long lastline = line;
            setdateheadings(p, lastline);
            chart.setcolumnproperty(2, "ColumnHeadingLine1", Variant("WBS"));
            chart.setcolumnproperty(2, "ColumnHeadingLine2", Variant(""));
            builder::refreshchart(p);
            if (shown == 0) chart.DisplayMessageBox("No Resources in this Project");
        }
        closeresourcechart(p);
    });
}

void overallocated(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& f = p.fields;
    buildresourcechart(p, "overallocated", [&] {
        auto& chart = *b.objdrayline;
        bindtaskselection(p);
        chart.setmiscproperty("SummaryBarIgnoreFillToStatus", Variant(0));
        applyresourceview(p);
        // The schedule tag written at the end of the build carries the fields as changed here.
        if (w.starttextfield != "none") {
            w.starttextfield = w.finishtextfield;
            w.finishtextfield = "none";
        }
        setresourcetimewindow(p, false);
        chart.use20columns();
        builder::setfontandsymbolsizes(p);
        int shown = 0;
        setresourcevaluesetalignment(p);
        chart.ResetEscapeKey();

        long lastresourceline = 0;
        long line = 0;
        bool escaped = false;
        for (auto resource : resourcestowalk(p)) {
            if (!resource || !resource->get("overallocated").toBool()) continue;
            if (escapetest(p)) {
                escaped = true;
                break;
            }
            ++shown;
            auto assignments = resource->assignments();
            if (assignments->count() < 1) continue;
            ++line;
            chart.putcell(line, 1, resource->get("Name"));
            chart.putcell(line, 11, percenttext(resource->get("peakunits")));
            chart.putcell(line, 12, workstringof(p, *resource, resource->get("work"), 1));
            chart.setoutlinelevel(line, 1);
            linegrid(p, line, 0);
            lastresourceline = line;
            eachassignment(p, assignments, [&](platform::Assignment& assignment) {
                const std::string taskname = assignment.get("taskname").toText();
                f.assignmenttaskid = common::clng(assignment.get("taskid"));
                f.assignmenttaskuniqueid = common::clng(assignment.get("taskuniqueid"));
                const Variant start = assignment.get("start");
                const Variant finish = assignment.get("Finish");
                const std::string wbs =
                    fieldvalues::getwbsstring(p, f.assignmenttaskuniqueid, f.assignmenttaskid).toText();
                ++line;
                chart.putcell(line, 1, taskname);
                chart.putcell(line, 2, wbs);
                chart.setoutlinelevel(line, 2);
                chart.putcell(line, 11, percenttext(assignment.get("peak")));
                chart.putcell(line, 12, workstringof(p, assignment, assignment.get("work"), 1));
                assignmentbar(p, line, assignment, start, finish);
            });
        }

        if (!escaped) {
            setdateheadings(p, lastresourceline);
            builder::refreshchart(p);
            if (shown == 0) {
                chart.DisplayMessageBox("No Overallocated Resources in this Project");
            } else {
                chart.settitle3("Overallocated resources");
                chart.RollUpTaskLines(1);
            }
        } else {
            chart.RollUpTaskLines(1);
        }
        closeresourcechart(p);
    });
}

namespace {

struct ReportLine {
    std::string name; // column 1 of a task line, column 11 (the resource) of an assignment line
    std::string work;
    std::string actualwork;
    Variant percent;
    int level = 1;
    Variant start, finish, actualstart, actualfinish;
    bool assignment = false;
    std::shared_ptr<platform::Assignment> source; // an assignment line's
};

// The lines of one task, read in full before any is put out, so that a task that cannot be read
// leaves no half of itself on the chart.
std::vector<ReportLine> reportlines(Program& p, platform::Task& task)
{
    std::vector<ReportLine> lines;
    ReportLine head;
    head.name = task.get("Name").toText();
    head.work = daystext(p, task.get("work"));
    head.actualwork = daystext(p, task.get("ActualWork"));
    head.percent = task.get("percentcomplete");
    head.level = common::clng(task.get("OutlineLevel"));
    lines.push_back(head);
    for (auto assignment : task.assignments()) {
        ReportLine line;
        line.assignment = true;
        line.name = assignment->get("resourcename").toText();
        // Days count a work resource's hours; a material's units and a cost's nothing read as
        // the other resource charts show them.
        auto resource = resourceof(p, *assignment);
        const long type = resource ? resource->get("Type").toLong() : 0;
        const bool work = type != kMaterialResource && type != kCostResource;
        line.work = work ? daystext(p, assignment->get("work"))
                         : workstringof(p, *resource, assignment->get("work"), 1);
        line.actualwork = work ? daystext(p, assignment->get("ActualWork"))
                               : workstringof(p, *resource, assignment->get("ActualWork"), 1);
        line.percent = assignment->get("percentworkcomplete");
        line.level = head.level + 1;
        line.start = assignment->get("start");
        line.finish = assignment->get("Finish");
        line.actualstart = assignment->get("actualstart");
        line.actualfinish = assignment->get("Actualfinish");
        line.source = assignment;
        lines.push_back(line);
    }
    return lines;
}

} // namespace

void resourcereport2(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    resetassignmentrows(p);
    long line = 0;
    for (auto task : b.objproject->tasks()) {
        if (!task) continue;
        std::vector<ReportLine> lines;
        try {
            lines = reportlines(p, *task);
        } catch (const common::AppError& error) {
            // One task that cannot be read is left out; the others still make the report.
            reportskippedline(p, error);
            continue;
        }
        for (const auto& item : lines) {
            ++line;
            if (item.assignment) {
                chart.putcell(line, 11, item.name);
            } else {
                chart.putcell(line, 1, item.name);
            }
            chart.putcell(line, 12, item.work);
            chart.putcell(line, 13, item.actualwork);
            chart.putcell(line, 14, item.percent);
            if (item.assignment) {
                addbar(p, line, item.start, item.finish);
                keepassignment(p, line, *item.source, item.start, item.finish);
                chart.setoutlinelevel(line, item.level);
                if (!isNA(item.actualstart) && !isNA(item.actualfinish)) {
                    if (auto from = builder::chartdate(p, item.actualstart))
                        chart.AddSymbol(line, builder::datetext(p, *from), 7, 4, 4);
                    if (auto to = builder::chartdate(p, item.actualfinish))
                        chart.AddSymbol(line, builder::datetext(p, *to), 8);
                }
            } else {
                chart.setoutlinelevel(line, item.level);
                builder::keepplantask(p, line, *task); // the task's line spans its assignments'
            }
        }
    }
}

} // namespace timephased
