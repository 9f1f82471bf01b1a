/*
 * Holds the steps the resource chart builders share, from the guarded start of a build to its
 * close. A builder runs inside buildresourcechart, sets view and time window, then walks the plan
 * with eachresource and eachassignment, which call back for the lines; assignmentbar finishes each
 * assignment line, and setdateheadings and closeresourcechart come after the walk. The steps meet
 * in p.builder, which holds the plan, the chart and the Esc state, so objproject and objdrayline
 * must be set before most of them run. Work figures go through one set of text functions, so that
 * a resource's line and its assignments' lines read alike.
 */
#include "timephased/resourcechartsteps.h"

#include "builder/datetext.h"
#include "builder/planconnection.h"
#include "builder/taskloop.h"
#include "common/dates.h"
#include "common/text.h"
#include "fieldvalues/columnproperties.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/currentfunction.h"
#include "startup/errorroutine.h"
#include "timephased/resourcecharts.h"

#include <cmath>
#include <utility>

namespace timephased {

namespace {

// Throws rather than returning null, so callers can use the reference at once; the error ends in
// the nearest catch, which for bindtaskselection is that of the build.
platform::ProjectApplication& planapplication(Program& p)
{
    if (!p.builder.objproject)
        throw common::AppError(common::err::objectRequired, "Object required", "objproject");
    auto application = p.builder.objproject->application();
    if (!application) throw common::AppError(common::err::objectRequired, "Object required", "application");
    return *application;
}

// Halves go to the even neighbour: 0.125 becomes 12.5, then 12, then 0.12, while 0.375 becomes
// 0.38.
double roundto2(double value)
{
    return common::roundHalfEven(value * 100.0) / 100.0;
}

double numberof(const common::Variant& value)
{
    return value.isNumber() ? value.toDouble() : common::val(value.toText());
}

} // namespace

// 0 stands both for a missing date and for a plan that starts and finishes on the same day;
// callers cannot tell the two apart.
long planspandays(const Program& p)
{
    const auto start = builder::plandate(p.builder.projectstartdate);
    const auto finish = builder::plandate(p.builder.projectfinishdate);
    if (!start || !finish) return 0;
    return common::daysBetween(*start, *finish);
}

std::string blanksigned(double number)
{
    return common::str(number);
}

// linecount goes both ways: builders pass the line of the last resource that has assignments, and
// from 3 on it comes back as the chart's own number of lines.
void setdateheadings(Program& p, long& linecount)
{
    auto& b = p.builder;
    auto& w = p.wizard;
    if (w.majortypestring == "performance" && w.minortypestring == "percentcompletebargraph") return;
    try {
        auto& chart = *b.objdrayline;
        // All four headings are cleared because only the first two are set below; a third or
        // fourth from an earlier chart would otherwise stay.
        for (int heading = 1; heading <= 4; ++heading)
            chart.SetDateHeading(heading, "None", 0);
        long span = planspandays(p);
        // 200 falls in the row below 201, so a plan without a usable span gets months over weeks.
        if (span == 0) span = 200;
        struct Row {
            long below; // the row holds spans below this
            const char* unit1;
            int count1;
            const char* unit2;
            int count2;
        };
        // The rows must stay in rising order, as the first one whose limit lies above the span
        // wins: 20 days passes 3 and 15 and stops at 32, months over days. From 1901 days on no
        // row fits and the custom heading is used.
        static constexpr Row rows[] = {
            {3, "Daily", 1, "Hourly", 1},        {15, "Weekly", 1, "Daily", 1},
            {32, "Monthly", 1, "Daily", 1},      {201, "Monthly", 1, "Weekly", 1},
            {1901, "Yearly", 3, "quarterly", 4},
        };
        const Row* chosen = nullptr;
        for (const auto& row : rows)
            if (span < row.below) {
                chosen = &row;
                break;
            }
        if (chosen) {
            chart.SetDateHeading(1, chosen->unit1, chosen->count1);
            chart.SetDateHeading(2, chosen->unit2, chosen->count2);
        } else {
            chart.SetDateHeading(1, "Yearly", 3);
            chart.SetDateHeading(2, "Custom", 1);
        }
        // Lines per page are only ever lowered here: with 30 per page, a chart of 12 lines gets
        // 12, and one of 40 lines keeps 30. A count below 3 on entry leaves the page alone.
        if (linecount >= 3) {
            linecount = common::clng(chart.getnumberoflines());
            if (linecount < 3) linecount = 3;
            // The chart fills its page; the builder's own lines per page stay as they are.
            if (b.linesperpage > linecount) chart.setlinesperpage(linecount);
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

// The chart gets the unit in small letters and graphunits the same word with a capital. The limits
// belong to the coarser unit: 65 days is daily, 66 weekly, 365 monthly and 1250 yearly.
void setresourcevaluesetalignment(Program& p)
{
    try {
        long span = planspandays(p);
        // A plan shorter than a month shows its few values day by day.
        if (span < 30) span = 1;
        const char* alignment = span < 66     ? "daily"
                                : span < 365  ? "weekly"
                                : span < 1250 ? "monthly"
                                              : "yearly";
        p.builder.objdrayline->setvaluesetdatealignment(alignment);
        std::string units = alignment;
        // The shift between letter cases works only on a small letter, which all four words above
        // start with.
        units[0] = static_cast<char>(units[0] - 'a' + 'A');
        p.startup.graphunits = units;
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
}

// Gives the minutes in one unit of work and the unit's letter. The plan's answers are kept in
// p.builder and asked for again only while the unit code is empty or the hours are below 1.
WorkUnit planworkunit(Program& p)
{
    auto& b = p.builder;
    // Before the build opens the plan (the wizard's preview) the plan the wizard shows answers.
    const auto& plan = b.objproject ? b.objproject : p.startup.objwizardproject;
    if (b.defaultworkunits.empty() && plan) b.defaultworkunits = plan->defaultworkunits();
    if (b.hoursperday < 1 && plan) b.hoursperday = common::clng(common::Variant(plan->HoursPerDay()));
    // Keeps the divisor in getworkstring above zero, also when there is no plan to ask: a day is
    // then 480 minutes.
    if (b.hoursperday < 1) b.hoursperday = 8;
    const double day = 60.0 * static_cast<double>(b.hoursperday);
    if (b.defaultworkunits == "3") return {1, "m"};
    if (b.defaultworkunits == "5") return {60, "h"};
    if (b.defaultworkunits == "9") {
        // A week is the plan's working week, not one working day.
        double hoursperweek = plan ? plan->get("HoursPerWeek").toDouble() : 0;
        // With 8 hours a day the fallback is 40 hours, so a week divides work by 2400 minutes.
        if (hoursperweek < 1) hoursperweek = 5.0 * static_cast<double>(b.hoursperday);
        return {60 * hoursperweek, "w"};
    }
    // Any other code, an empty one included, counts in days.
    return {day, "d"};
}

// Work comes in as minutes. With an 8-hour day, 1000 minutes is 2.0833 days, shown as "2.08 d" in
// mode 1 and "2.08" in the other modes. A failure is handled here and gives an empty text.
std::string getworkstring(Program& p, const common::Variant& work, std::int16_t mode)
{
    try {
        const std::string separator = planapplication(p).decimalseparator();
        const WorkUnit unit = planworkunit(p);
        // A planner reads work to two decimals.
        const double number = roundto2(numberof(work) / unit.minutes);
        // Minutes carry their letter in either mode: a bare number of minutes reads as hours.
        const bool letter = mode == 1 || unit.letter == "m";
        std::string text = blanksigned(number) + (letter ? " " + unit.letter : std::string());
        // The number is written with a point first and takes the plan's separator afterwards; the
        // unit letter holds no point, so it is not touched.
        return common::trim(common::replaceAll(text, ".", separator));
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        return {};
    }
}

// Cost resources give an empty text, work resources go on to getworkstring, and materials are
// counted in units: 150 minutes with the label "t" reads "2.5 t" in mode 1. The type is read
// outside the try, so a failure there reaches the caller.
std::string workstringof(Program& p, platform::Resource& resource, const common::Variant& work,
                         std::int16_t mode)
{
    const long type = resource.get("Type").toLong();
    if (type == kCostResource) return {};
    if (type != kMaterialResource) return getworkstring(p, work, mode);
    try {
        // The plan keeps a material's units as minutes of work, 60 to the unit.
        const std::string separator = planapplication(p).decimalseparator();
        const std::string label = common::trim(resource.get("MaterialLabel").toText());
        const std::string units =
            common::trim(common::replaceAll(blanksigned(roundto2(numberof(work) / 60.0)), ".", separator));
        // The label is joined after the separator was replaced, so a point inside the label stays.
        return mode == 1 && !label.empty() ? units + " " + label : units;
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        return {};
    }
}

// Null means not found or not readable; both callers in this file have to test for it.
std::shared_ptr<platform::Resource> resourceof(Program& p, platform::Assignment& assignment)
{
    std::shared_ptr<platform::Resource> resource;
    common::ignoringErrors([&] {
        resource = p.builder.objproject->resources()->UniqueID(assignment.get("resourceuniqueid").toLong());
    });
    return resource;
}

std::string workstringof(Program& p, platform::Assignment& assignment, const common::Variant& work,
                         std::int16_t mode)
{
    // An assignment whose resource cannot be found is one of work, as its figures say.
    auto resource = resourceof(p, assignment);
    return resource ? workstringof(p, *resource, work, mode) : getworkstring(p, work, mode);
}

// A list already in objresources is walked as it is; the plan's full list is taken, and kept, only
// when there is none.
std::shared_ptr<platform::ResourceList> resourcestowalk(Program& p)
{
    auto& b = p.builder;
    if (!b.objresources) {
        if (!b.objproject)
            throw common::AppError(common::err::objectRequired, "Object required", "objproject");
        b.objresources = b.objproject->resources();
    }
    return b.objresources;
}

void startresourcechart(Program& p, const char* procedure)
{
    startup::setcurrentfunction(p, procedure);
    p.startup.statustext = "start";
    resetassignmentrows(p);
}

// An AppError ends the whole build, so closeresourcechart may not have run; statustext is
// therefore set to "finish" here as well. Other exceptions pass through. tasksforeachresource2
// runs nested in another build and handles its own errors.
void buildresourcechart(Program& p, const char* procedure, const std::function<void()>& build)
{
    startresourcechart(p, procedure);
    try {
        build();
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
    }
}

void showtextfieldcolumns(Program& p)
{
    auto& w = p.wizard;
    if (p.builder.customtemplatemode == 1) return;
    auto& chart = *p.builder.objdrayline;
    // A start field of "none" hides the finish column too, whatever its own setting, just as
    // resourcegraph1 fills column 4 only when column 3 is filled.
    const std::string fields[] = {w.starttextfield, w.starttextfield != "none" ? w.finishtextfield : "none"};
    for (int i = 0; i < 2; ++i) {
        const int column = 3 + i;
        if (common::trim(fields[i]).empty() || fields[i] == "none") {
            chart.setcolumnwidth(column, 0);
            continue;
        }
        // The headings are handed over in p.fields, so they must be copied to the column before
        // the next pass looks up another field.
        fieldvalues::setcolumnproperties(p, fields[i]);
        chart.setcolumnproperty(column, "ColumnHeadingLine1", common::Variant(p.fields.columnheading1));
        chart.setcolumnproperty(column, "ColumnHeadingLine2", common::Variant(p.fields.columnheading2));
    }
}

void bindtaskselection(Program& p)
{
    auto selection = planapplication(p).activeselection();
    if (!selection) throw common::AppError(common::err::objectRequired, "Object required", "activeselection");
    p.builder.objtasks = selection->tasks();
}

// The view comes first, because the selection is that of the view now active.
void applyganttviewandselection(Program& p)
{
    builder::ApplyAGanttView(p);
    bindtaskselection(p);
}

void applyresourceview(Program& p)
{
    // A plan whose tasks cannot all be shown keeps the view it has.
    common::ignoringErrors([&] {
        // A failure here also skips the view change below, which is how the plan keeps its view.
        planapplication(p).outlineshowalltasks();
        builder::ApplyAResourceView(p);
    });
}

// With compare set, a plan whose start and finish give the same date text leaves the chart's
// window as it is; without it the window is set regardless. Tasksforeachresource makes both calls,
// the second after its lines are out.
void setresourcetimewindow(Program& p, bool compare)
{
    auto& b = p.builder;
    auto from = b.objproject->start().toDate();
    auto to = b.objproject->Finish().toDate();
    // A plan that finishes before it starts is shown from its finish to its start.
    if (to < from) std::swap(from, to);
    const std::string start = builder::datetext(p, from);
    const std::string finish = builder::datetext(p, to);
    if (!compare || start != finish) b.objdrayline->setstartandenddates(start, finish);
}

void resourceviewoverplan(Program& p)
{
    applyresourceview(p);
    setresourcetimewindow(p, true);
    setresourcevaluesetalignment(p);
}

// Besides its result it leaves the answer in p.builder, where closeresourcechart reads
// escapepressed later.
bool escapetest(Program& p)
{
    auto& b = p.builder;
    b.escapeanswer = b.objdrayline->CheckForEscapeKey().toText();
    b.escapepressed = b.escapeanswer == "TRUE";
    return b.escapepressed;
}

// Returns false only when Esc stopped the walk, and the builders then skip headings and messages.
// An error thrown by lines is not caught here and ends the walk.
bool eachresource(Program& p, int& shown, const std::function<void(platform::Resource&)>& lines)
{
    for (auto resource : resourcestowalk(p)) {
        if (!resource) continue;
        p.fields.currentresourceid = resource->get("id").toDouble();
        if (escapetest(p)) return false;
        // Counted before the lines are built, so a resource without assignments counts too and 0
        // after a full walk means there was no resource to show.
        ++shown;
        lines(*resource);
    }
    return true;
}

// An assignment that fails costs only its own line and the walk goes on. What the callback has
// already put out stays, so callbacks read their values before they raise the line number.
void eachassignment(Program& p, const std::shared_ptr<platform::AssignmentList>& assignments,
                    const std::function<void(platform::Assignment&)>& line)
{
    for (auto assignment : assignments) {
        try {
            line(*assignment);
        } catch (const common::AppError& error) {
            reportskippedline(p, error);
        }
    }
}

void resourceline(Program& p, platform::Resource& resource, long line, bool grid)
{
    auto& chart = *p.builder.objdrayline;
    chart.putcell(line, 1, " " + resource.get("Name").toText());
    chart.putcell(line, 11, resource.get("COST"));
    chart.putcell(line, 12, workstringof(p, resource, resource.get("work"), 1));
    chart.setoutlinelevel(line, 1);
    if (grid) linegrid(p, line, 0);
}

void costandworkheadings(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    chart.setcolumnproperty(1, "Indent", common::Variant(0.1));
    chart.setcolumnproperty(1, "TextAlign", common::Variant(0));
    chart.setcolumnproperty(12, "ColumnHeadingLine1", common::Variant("Work"));
    chart.setcolumnproperty(11, "ColumnHeadingLine1", common::Variant("Cost"));
}

void linegrid(Program& p, long line, int last)
{
    for (int part = 0; part <= 2; ++part)
        p.builder.objdrayline->settasklinegrid(line, part, 8, last);
}

void addbar(Program& p, long line, const common::Variant& start, const common::Variant& finish,
            int finishsymbol)
{
    auto& chart = *p.builder.objdrayline;
    const auto from = builder::chartdate(p, start);
    const auto to = builder::chartdate(p, finish);
    // An assignment without dates has a line but nothing to draw on it.
    if (from) chart.AddSymbol(line, builder::datetext(p, *from), 3, to ? 2 : 0, to ? 2 : 0);
    if (to) chart.AddSymbol(line, builder::datetext(p, *to), finishsymbol);
}

void rowstatus(Program& p, long line)
{
    startup::showstatus(p, "row: " + blanksigned(static_cast<double>(line)));
}

// A material's work is its units and a cost resource has none: only a work resource's assignment
// keeps figures an export takes as its task's.
void keepassignment(Program& p, long line, platform::Assignment& assignment, const common::Variant& start,
                    const common::Variant& finish)
{
    const auto from = builder::chartdate(p, start);
    const auto to = builder::chartdate(p, finish);
    const auto resource = resourceof(p, assignment);
    // Without both dates and a known resource no figures are kept; the bar is already drawn, as
    // assignmentbar calls addbar first.
    if (!from || !to || !resource) return;
    const long kind = resource->get("type").toLong();
    if (kind == kMaterialResource || kind == kCostResource) return;
    std::shared_ptr<platform::Task> task;
    common::ignoringErrors([&] {
        task = p.builder.objproject->tasks()->UniqueID(common::clng(assignment.get("taskuniqueid")));
    });
    if (!task) return; // an assignment of no task of the plan: its bar's span stands
    platform::PlanTaskFigures figures;
    figures.start = *from;
    figures.finish = *to;
    // The duration is the whole task's, while start, finish and work are this assignment's own.
    figures.duration = task->get("duration").toDouble();
    figures.work = assignment.get("work").toDouble();
    p.builder.objdrayline->addplantask(line, figures);
}

void assignmentbar(Program& p, long line, platform::Assignment& assignment, const common::Variant& start,
                   const common::Variant& finish, int finishsymbol)
{
    addbar(p, line, start, finish, finishsymbol);
    keepassignment(p, line, assignment, start, finish);
    linegrid(p, line, 1);
    rowstatus(p, line);
}

void closeresourcechart(Program& p)
{
    builder::refreshchart(p);
    // A refresh stopped with Esc keeps the chart as it was: its lines half built are not kept.
    if (!(p.builder.buildforrefresh && p.builder.escapepressed)) p.builder.objdrayline->KeepScheduleOpen();
    p.startup.statustext = "finish";
}

// One message stands for all skipped lines while the flag is set: 50 unreadable assignments report
// the first and pass over 49 in silence.
void reportskippedline(Program& p, const common::AppError& error)
{
    auto& t = p.timephased;
    if (t.skippedlinereported) return;
    t.skippedlinereported = true;
    startup::handleerror(p, error);
}

} // namespace timephased
