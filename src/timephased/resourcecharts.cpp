// Who does what when: per resource a line with its cost and work, then one line per assignment
// with the assigned task's columns and a bar over the assignment; the master-plan form of these
// charts; and the chart of one resource chosen by name.
#include "timephased/resourcecharts.h"

#include "builder/columns.h"
#include "builder/datetext.h"
#include "builder/planconnection.h"
#include "builder/schedulelayout.h"
#include "builder/taskline.h"
#include "builder/taskloop.h"
#include "common/text.h"
#include "fieldvalues/assignmentvalues.h"
#include "fieldvalues/columnvalue.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"
#include "timephased/resourcechartsteps.h"

#include <algorithm>

namespace timephased {

namespace {

using common::Variant;

// The detailed chart's task column gives up room for its two columns no further than this.
constexpr double kNarrowestTaskColumn = 2.0;

// What a line needs of an assignment, read before its line is put out, so that an assignment
// that cannot be read puts out nothing.
struct AssignmentRead {
    std::int32_t taskid = 0;
    std::int32_t taskuniqueid = 0;
    std::string taskname;
    Variant start;
    Variant finish;
};

AssignmentRead readassignment(platform::Assignment& assignment)
{
    AssignmentRead read;
    read.taskuniqueid = common::clng(assignment.get("taskuniqueid"));
    read.taskid = common::clng(assignment.get("taskid"));
    read.taskname = assignment.get("taskname").toText();
    read.start = assignment.get("start");
    read.finish = assignment.get("Finish");
    return read;
}

// The task an assignment belongs to. One of the project summary task (ID 0: a budget resource's
// assignment) has no row of the task list: its unique ID finds it.
std::shared_ptr<platform::Task> taskwithid(Program& p, std::int32_t id, std::int32_t uniqueid)
{
    auto tasks = p.builder.objproject->tasks();
    auto task = id == 0 ? tasks->UniqueID(uniqueid) : tasks->Item(id);
    if (!task) throw common::AppError(91, "The plan has no task with the ID " + std::to_string(id), "tasks");
    return task;
}

// An overallocated resource's line says so in place of its cost. The mark is a flag, not an
// amount: in the column of money a number would read as money ("$1.00"), so it is a word.
void markoverallocated(Program& p, long line)
{
    p.builder.objdrayline->putcell(line, 11, Variant("Overallocated"));
}

void setsubprojectcount(Program& p, long& subprojects)
{
    subprojects = p.builder.objproject->subprojects().count();
}

// The single-plan form of the tasks-by-resource charts; `unstarted` lists only the assignments
// whose task has not started.
void tasksbyresource(Program& p, bool unstarted)
{
    auto& b = p.builder;
    auto& f = p.fields;
    const bool detailed = !unstarted && p.wizard.minortypestring == "tasksbyresourcedetailed";
    buildresourcechart(p, unstarted ? "unstartedtasksbyresource" : "Tasksforeachresource", [&] {
        auto& chart = *b.objdrayline;
        if (unstarted) {
            builder::ApplyAGanttView(p);
        } else if (common::lcase(b.objproject->currentview()).find("gantt") == std::string::npos) {
            // The user's own task selection counts only in a Gantt view.
            builder::ApplyAGanttView(p);
            b.objproject->application()->selectall();
        }
        bindtaskselection(p);
        long subprojects = 0;
        setsubprojectcount(p, subprojects);
        if (subprojects > 1) {
            tasksforeachresource2(p);
            p.startup.statustext = "finish";
            return;
        }
        resourceviewoverplan(p);
        chart.use20columns();
        int shown = 0;
        f.assignmentmode = true;
        if (detailed) {
            double width = 0.5;
            std::int16_t alignment = 1;
            std::string fieldname = "id";
            builder::formatsinglecolumn(p, 6, "ID", " ", width, alignment, fieldname);
            width = 1.0;
            alignment = 1;
            fieldname = "resourcenames";
            builder::formatsinglecolumn(p, 7, "Resource", "Names", width, alignment, fieldname);
            // The two columns come after the page was fitted to the wizard's columns. They take
            // their room from the task column first (down to 2"), so that the chart keeps the
            // page and the time scale of its siblings where it can.
            const double over = (builder::columnspagewidth(p) - b.pagesizex) / 1.3;
            const double task = common::cdbl(chart.getcolumnproperty(1, "width"));
            if (over > 0 && task > kNarrowestTaskColumn)
                chart.setcolumnwidth(1, std::max(kNarrowestTaskColumn, task - over));
            builder::checkschedulewidth(p);
        }

        long lastresourceline = 0;
        long line = 0;
        const bool walked = eachresource(p, shown, [&](platform::Resource& resource) {
            auto assignments = resource.assignments();
            const std::string name = resource.get("Name").toText();
            if (assignments->count() < 1) {
                resourceline(p, resource, ++line, false);
                ++line;
                chart.putcell(line, 1, unstarted ? " No Unstarted Assignments" : " No Assignments");
                chart.setoutlinelevel(line, 2);
                return;
            }
            resourceline(p, resource, ++line, true);
            if (unstarted && resource.get("overallocated").toBool()) markoverallocated(p, line);
            lastresourceline = line;
            if (!unstarted) costandworkheadings(p);
            eachassignment(p, assignments, [&](platform::Assignment& assignment) {
                const AssignmentRead read = readassignment(assignment);
                f.assignmenttaskuniqueid = read.taskuniqueid;
                f.assignmenttaskid = read.taskid;
                auto task = taskwithid(p, read.taskid, read.taskuniqueid);
                if (unstarted && !isNA(task->get("actualstart"))) return;
                ++line;
                b.objtask = task;
                f.assignmentmode = false;
                b.currentline = line;
                builder::PutOutColumnValues(p, *task, line);
                f.assignmenttaskuniqueid = read.taskuniqueid;
                if (unstarted) chart.putcell(line, 2, task->get("wbs"));
                chart.putcell(line, 7, " " + name);
                if (unstarted) {
                    chart.putcell(line, 11, blanksigned(assignment.get("COST").toDouble()));
                    chart.putcell(line, 12, workstringof(p, assignment, assignment.get("work"), 1));
                }
                if (!detailed) chart.setoutlinelevel(line, 2);
                assignmentbar(p, line, assignment, read.start, read.finish);
            });
        });

        if (walked) {
            setdateheadings(p, lastresourceline);
            builder::refreshchart(p);
            if (shown >= 1) {
                setresourcetimewindow(p, false);
                chart.Refresh();
                chart.settitle3("Who does what when");
                if (unstarted) chart.settitle3("Unstarted Tasks by Resource");
            } else {
                chart.DisplayMessageBox("Nothing to show in this Project");
            }
        }
        closeresourcechart(p);
    });
}

// The chart columns of the master-plan form, 0 for an item that is not put out.
struct MasterColumns {
    int resourcename;
    int taskname;
    int cost;
    int work;
    int secondwork;
    int taskid;
    int start;
    int finish;
};

MasterColumns mastercolumns(const std::string& key)
{
    if (key == "tasksbyresourcedetailed") return {7, 5, 11, 12, 4, 6, 3, 2};
    if (key == "unstartedtasksbyresource") return {1, 1, 0, 0, 0, 0, 0, 0};
    return {1, 1, 11, 12, 0, 0, 0, 0};
}

} // namespace

void resetassignmentrows(Program& p)
{
    auto& f = p.fields;
    f.assignmentmode = false;
    f.currentresourceid = 0;
    f.assignmenttaskuniqueid = 0;
    f.assignmenttaskid = 0;
}

void Tasksforeachresource(Program& p)
{
    tasksbyresource(p, false);
}

void unstartedtasksbyresource(Program& p)
{
    tasksbyresource(p, true);
}

void tasksforeachresource2(Program& p)
{
    auto& b = p.builder;
    auto& f = p.fields;
    const std::string key = p.wizard.minortypestring;
    const MasterColumns c = mastercolumns(key);
    const bool detailed = key == "tasksbyresourcedetailed";
    const bool unstarted = key == "unstartedtasksbyresource";
    buildresourcechart(p, "tasksforeachresource2", [&] {
        auto& chart = *b.objdrayline;
        bindtaskselection(p);
        resourceviewoverplan(p);
        chart.use20columns();
        int shown = 0;
        f.assignmentmode = true;

        long lastresourceline = 0;
        long line = 0;
        const bool walked = eachresource(p, shown, [&](platform::Resource& resource) {
            auto assignments = resource.assignments();
            const std::string name = resource.get("Name").toText();
            ++line;
            if (c.resourcename) chart.putcell(line, c.resourcename, " " + name);
            if (unstarted && resource.get("overallocated").toBool()) markoverallocated(p, line);
            if (c.cost) chart.putcell(line, c.cost, resource.get("COST"));
            if (c.work) chart.putcell(line, c.work, workstringof(p, resource, resource.get("work"), 1));
            chart.setoutlinelevel(line, 1);
            if (assignments->count() < 1) return;
            linegrid(p, line, 0);
            lastresourceline = line;
            eachassignment(p, assignments, [&](platform::Assignment& assignment) {
                const AssignmentRead read = readassignment(assignment);
                // The subprojects' tasks are not looked up: the assignment says whether it started.
                if (unstarted && !isNA(assignment.get("actualstart"))) return;
                f.assignmenttaskuniqueid = read.taskuniqueid;
                f.assignmenttaskid = read.taskid;
                const Variant cost = assignment.get("COST");
                const std::string work = c.work || c.secondwork
                                             ? workstringof(p, assignment, assignment.get("work"), 1)
                                             : std::string();
                ++line;
                b.currentline = line;
                f.assignmentmode = true;
                chart.putcell(line, c.taskname, " " + read.taskname);
                if (c.cost) chart.putcell(line, c.cost, blanksigned(cost.toDouble()));
                if (c.work) chart.putcell(line, c.work, work);
                if (c.secondwork) chart.putcell(line, c.secondwork, work);
                if (c.taskid) chart.putcell(line, c.taskid, Variant(static_cast<long>(read.taskid)));
                if (detailed) chart.putcell(line, c.resourcename, name);
                if (c.start) chart.putcell(line, c.start, read.start);
                if (c.finish) chart.putcell(line, c.finish, read.finish);
                if (!detailed) chart.setoutlinelevel(line, 2);
                assignmentbar(p, line, assignment, read.start, read.finish);
            });
        });

        if (walked) {
            setdateheadings(p, lastresourceline);
            builder::refreshchart(p);
            if (shown >= 1)
                chart.settitle3("Who does what when"); // a master plan's charts share one title
            else
                chart.DisplayMessageBox("No Resources in this Project");
        }
        closeresourcechart(p);
    });
}

void resourcegraph1(Program& p)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    auto& f = p.fields;
    buildresourcechart(p, "resourcegraph1", [&] {
        auto& chart = *b.objdrayline;
        // Without the wizard the resource is named in the settings of the unattended road.
        if (p.startup.projectinterfacetype == "msprojectcustom")
            w.resourcename =
                common::trim(startup::getregistrysetting(p, "resourcename", w.resourcename).toText());
        applyganttviewandselection(p);
        showtextfieldcolumns(p);
        resourceviewoverplan(p);
        int shown = 0;
        long resourcesinplan = 0;
        builder::refreshchart(p);
        chart.ResetEscapeKey();
        long subprojects = 0;
        setsubprojectcount(p, subprojects);

        long lastresourceline = 0;
        long line = 0;
        bool escaped = false;
        for (auto resource : resourcestowalk(p)) {
            if (!resource) continue;
            ++resourcesinplan;
            if (resource->get("Name").toText() != w.resourcename) continue;
            if (escapetest(p)) {
                escaped = true;
                break;
            }
            ++shown;
            auto assignments = resource->assignments();
            const bool hasassignments = assignments->count() >= 1;
            resourceline(p, *resource, ++line, hasassignments);
            if (!hasassignments) continue;
            lastresourceline = line;
            eachassignment(p, assignments, [&](platform::Assignment& assignment) {
                const AssignmentRead read = readassignment(assignment);
                f.assignmenttaskuniqueid = read.taskuniqueid;
                f.assignmenttaskid = read.taskid;
                std::string starttext, finishtext, wbs;
                b.objtask = nullptr;
                if (w.starttextfield != "none") {
                    f.assignmentmode = true;
                    starttext = fieldvalues::columnvalue(p, assignment, w.starttextfield).toText();
                    if (w.finishtextfield != "none") {
                        f.assignmentmode = true;
                        finishtext = fieldvalues::columnvalue(p, assignment, w.finishtextfield).toText();
                    }
                }
                if (subprojects == 0)
                    wbs = fieldvalues::getwbsstring(p, read.taskuniqueid, read.taskid).toText();
                ++line;
                chart.putcell(line, 1, " " + read.taskname);
                if (w.starttextfield != "none") {
                    chart.putcell(line, 3, starttext);
                    if (w.finishtextfield != "none") chart.putcell(line, 4, finishtext);
                }
                if (subprojects > 0)
                    chart.setcolumnproperty(2, "width", Variant(0));
                else
                    chart.putcell(line, 2, wbs);
                chart.setoutlinelevel(line, 2);
                chart.putcell(line, 11, blanksigned(assignment.get("COST").toDouble()));
                chart.putcell(line, 12, workstringof(p, assignment, assignment.get("work"), 1));
                assignmentbar(p, line, assignment, read.start, read.finish);
            });
        }

        if (!escaped) {
            setdateheadings(p, lastresourceline);
            builder::refreshchart(p);
            if (shown == 0) {
                // A plan with resources but none of that name says which name it missed.
                chart.DisplayMessageBox(resourcesinplan == 0 ? std::string("No Resources in this Project")
                                        : w.resourcename.empty()
                                            ? std::string("No resource is chosen for this chart")
                                            : "The resource " + w.resourcename + " is not in this Project");
            } else {
                chart.Refresh();
            }
        }
        closeresourcechart(p);
    });
}

} // namespace timephased
