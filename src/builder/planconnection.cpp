/*
 * Connects the build to Microsoft Project and copies the plan's title, dates, units, currency and
 * version into the shared builder state. FileOpenProjectObject is the way in: it either opens the
 * named file or hands over to FileOpenProjectServerObject, which takes the plan the user already
 * has open, and both roads read the plan through GetProjectInformation. The application must be
 * created before the active plan can be bound, and the later functions start from that bound plan.
 * Success is reported through projectopened, which is cleared on entry and set as the last step,
 * so a failure handled along the way leaves it false.
 */
#include "builder/planconnection.h"

#include "common/dates.h"
#include "common/errors.h"
#include "common/text.h"
#include "fieldvalues/regional.h"
#include "platform/desktop.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "startup/registry.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace builder {

namespace {

// Raises an error that carries the name of the missing object, so the handlers here can catch it
// as an AppError. Since it does not return, callers may dereference right after their check.
[[noreturn]] void noObject(const char* source)
{
    throw common::AppError(common::err::objectRequired, "Object required", source);
}

// Reaches the application through the bound plan and not through objprojectnew, so it works only
// after bindActivePlan. The caller gets a plain reference that does not own the application.
platform::ProjectApplication& planApplication(Program& p)
{
    if (!p.builder.objproject) noObject("objproject");
    auto application = p.builder.objproject->application();
    if (!application) noObject("application");
    return *application;
}

// Callers use this inside their try blocks, so a missing chart is reported like any other failed
// step.
platform::DraylineObject& chart(Program& p)
{
    if (!p.builder.objdrayline) noObject("objdrayline");
    return *p.builder.objdrayline;
}

// Microsoft Project under the first programmatic identifier that gives one; the last failure
// (429 when none does) reaches the caller.
std::shared_ptr<platform::ProjectApplication> createProject(Program& p,
                                                            std::initializer_list<const char*> progIds)
{
    // Without the automation service the failure looks the same as a failed creation, under the
    // first identifier. This and the loop below need a list that is not empty.
    if (!p.os.msproject)
        throw common::AppError(common::err::cannotCreateObject, "ActiveX component can't create object",
                               *progIds.begin());
    std::optional<common::AppError> last;
    for (const char* progId : progIds) {
        // An identifier that yields nothing and one that throws are treated alike: the failure is
        // remembered and the next identifier is tried.
        try {
            auto application = p.os.msproject->create(progId);
            if (application) return application;
            last = common::AppError(common::err::cannotCreateObject, "ActiveX component can't create object",
                                    progId);
        } catch (const common::AppError& error) {
            last = error;
        }
    }
    // Reached only when every identifier has failed. Each failure fills `last`, so it holds a
    // value here as long as the list was not empty.
    throw *last;
}

// GaveUp means that the user has been told or has cancelled, so the caller can return without a
// further message.
enum class Opening { Opened, GaveUp };

// Creates Microsoft Project and opens the plan read-only. While Microsoft Project does not open
// it the user is asked to free it and may try again (OK) or give up (Cancel); after a few tries
// the build gives up with a message. A plan file that cannot be read is reported at once:
// trying again cannot help.
Opening openPlanFile(Program& p, const std::string& filename)
{
    std::string lastProblem;
    for (int attempt = 1; attempt <= planOpenAttempts; ++attempt) {
        // Each try asks for the application afresh and replaces the previous one. The call stands
        // outside the try block: if no application can be created, the error goes straight to the
        // caller and is not counted as a failed try.
        p.builder.objprojectnew =
            createProject(p, {"MSProject.Application", "MSProject.Application.9", "MSProject.Application.8"});
        try {
            // A false result and a thrown error both lead to another try; they differ only in the
            // problem text kept for the closing message.
            if (p.builder.objprojectnew->fileopen(filename, true)) return Opening::Opened;
            lastProblem = "Microsoft Project did not open it.";
        } catch (const common::AppError& error) {
            if (error.number == common::err::badFile || error.number == common::err::fileNotFound) {
                startup::handleerror(p, error);
                return Opening::GaveUp;
            }
            lastProblem = error.description;
        }
        // The last failure skips the question, since no try would follow an OK. With a limit of 3
        // the user would be asked after the first and second failures, then shown the closing
        // message.
        if (attempt == planOpenAttempts) break;
        if (p.os.desktop->messageBox(projectBusyMessage, platform::MessageButtons::OKCancel) !=
            platform::MessageAnswer::OK)
            return Opening::GaveUp;
    }
    p.os.desktop->messageBox("The plan " + filename + " could not be opened after " +
                                 std::to_string(planOpenAttempts) + " tries: " + lastProblem +
                                 "  The chart is not built.",
                             platform::MessageButtons::OK);
    return Opening::GaveUp;
}

void bindActivePlan(Program& p)
{
    // Needs objprojectnew to be set. The previous binding is replaced before the check, so after a
    // failure here no plan is bound.
    p.builder.objproject = p.builder.objprojectnew->activeproject();
    if (!p.builder.objproject)
        throw common::AppError(common::err::objectRequired,
                               "Object required: no plan is open in Microsoft Project", "activeproject");
}

void setOpeningStatus(Program& p)
{
    p.startup.statustext = std::string("start") + "filename: " + p.startup.MSProjectFilename;
}

// Judged by parsing and not by the text being filled, so a placeholder that is not a date counts
// as no date.
bool holdsDate(const std::string& text)
{
    return common::parseDate(common::trim(text)).has_value();
}

} // namespace

void FileOpenProjectObject(Program& p)
{
    auto& b = p.builder;
    // Cleared first, so that each early return below reports a plan that was not opened.
    b.projectopened = false;
    if (p.startup.MSProjectFilename == userOpensThePlan) {
        FileOpenProjectServerObject(p);
        if (!b.projectopened) return;
        // The other function has already set the flag on its own success. It is cleared again
        // because minimising Microsoft Project below can still fail.
        b.projectopened = false;
    } else {
        try {
            p.startup.toplevelfunction = "FileOpenProjectObject";
            setOpeningStatus(p);
            chart(p).Activate();
        } catch (const common::AppError& error) {
            // Without the chart nothing can be built: the build does not start on a plan it never opened.
            p.startup.toplevelfunction = "FileOpenProjectObject";
            startup::handleerror(p, error);
            return;
        }
        try {
            // The user already knows why the plan was not opened, so this returns quietly with the
            // flag still false.
            if (openPlanFile(p, p.startup.MSProjectFilename) == Opening::GaveUp) return;
            bindActivePlan(p);
            p.startup.statustext = "Call GetProjectInformation";
            chart(p).DestroyModelessMessage();
        } catch (const common::AppError& error) {
            startup::handleerror(p, error);
            return;
        }
        // Handles failures to read the plan itself and then returns normally, so arriving at the
        // next step does not prove that all the plan's fields were filled.
        GetProjectInformation(p);
    }
    try {
        // Both roads meet here. A failure leaves projectopened false even though the plan is
        // already bound.
        planApplication(p).appminimize();
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        return;
    }
    p.startup.statustext = "finish";
    b.projectopened = true;
}

// Opens no file: it gets hold of the application and binds whatever plan is active there. With no
// active plan, bindActivePlan throws and the flag stays false.
void FileOpenProjectServerObject(Program& p)
{
    auto& b = p.builder;
    b.projectopened = false;
    try {
        setOpeningStatus(p);
        chart(p).minimizewindow();
    } catch (const common::AppError& error) {
        // The failure is reported under the name of the entry function, not of this one.
        p.startup.toplevelfunction = "FileOpenProjectObject";
        startup::handleerror(p, error);
        return;
    }
    try {
        // The inner try covers only the general identifier. If the version 9 identifier fails as
        // well, its error passes to the outer handler. The window is maximised on this fallback
        // road alone, and skipped when there is none.
        try {
            b.objprojectnew = createProject(p, {"MSProject.application"});
        } catch (const common::AppError&) {
            b.objprojectnew = createProject(p, {"MSProject.application.9"});
            if (auto window = b.objprojectnew->ActiveWindow()) window->appmaximize();
        }
        b.objprojectnew->apprestore();
        bindActivePlan(p);
        // GetProjectInformation reads the version once more, with its own fallback.
        common::ignoringErrors([&] { getprojectversion(p); });
        p.startup.statustext = "Call GetProjectInformation";
        // The message is taken down before the plan is read. An error in any step before this one
        // jumps to the handler and skips it.
        chart(p).DestroyModelessMessage();
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        return;
    }
    GetProjectInformation(p);
    p.startup.statustext = "finish";
    b.projectopened = true;
}

void GetProjectInformation(Program& p)
{
    auto& b = p.builder;
    p.startup.statustext = "start";
    // The fields are filled one after another, so an error midway keeps the values read so far and
    // leaves the later fields as they were.
    try {
        if (!b.objproject) noObject("objproject");
        auto& plan = *b.objproject;
        b.projecttitle = plan.Title();
        b.projectcurrentview = plan.currentview();
        // Converted to a whole number, so a day length of 7.5 hours does not keep its fraction.
        b.hoursperday = common::clng(common::Variant(plan.HoursPerDay()));
        b.defaultworkunits = plan.defaultworkunits();
        b.defaultdurationunits = plan.defaultdurationunits();
        b.projectauthor = plan.Author();
        // Money is written in the plan's currency, in its cells and on its graphs.
        fieldvalues::takeplancurrency(p.fields.regional, plan);
        b.projectsubject = plan.Subject();
        b.projectstartdate = plan.start().toText();
        b.projectfinishdate = plan.Finish().toText();
        // This is the last resort of three: the plan's own status date replaces it when it holds a
        // date, and failing that a status date already in the builder state does.
        b.chartcurrentdate = plan.currentdate().toText();
        // The plan's status date comes first: the build sets `statusdate` from it only later, so
        // the plan is asked itself; a status date left by an earlier step serves when it has none.
        const std::string planstatus = plan.statusdate().toText();
        if (holdsDate(planstatus))
            b.chartcurrentdate = planstatus;
        else if (holdsDate(b.statusdate))
            b.chartcurrentdate = b.statusdate;
    } catch (const common::AppError& error) {
        // Returning here skips the steps below, so neither the version nor the task selection is
        // brought up to date for a plan that could not be read.
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
        return;
    }
    // The count is dropped when the function ends; what lasts from the call is the view and
    // selection it sets in Microsoft Project.
    common::Variant count;
    try {
        getprojectversion(p);
        startup::saveregistrysetting(p, "msprojectversion", common::str(b.msprojectversion));
        GetProjectTasks(p, count);
    } catch (const common::AppError&) {
        // When reading or saving the version fails, version 11 is assumed and stored, and the
        // tasks are still gone through. GetProjectTasks handles its own errors, so they do not
        // normally lead here.
        b.msprojectversion = 11;
        startup::saveregistrysetting(p, "msprojectversion", common::str(b.msprojectversion));
        GetProjectTasks(p, count);
    }
    p.startup.statustext = "finish";
}

// Throws to its caller instead of reporting the problem itself. The finish is asked for only when
// the start is a date, so a plan lacking both is described as having no start date.
void requireplandates(Program& p)
{
    if (!p.builder.objproject) noObject("objproject");
    auto& plan = *p.builder.objproject;
    const bool start = holdsDate(plan.start().toText());
    if (start && holdsDate(plan.Finish().toText())) return;
    throw common::AppError(common::err::badFile,
                           "The plan \"" + plan.fullname() +
                               "\" cannot be charted: neither the plan nor any of its tasks has a " +
                               (start ? "finish" : "start") + " date.",
                           "requireplandates");
}

void GetProjectTasks(Program& p, common::Variant& count)
{
    auto& b = p.builder;
    // Set before anything can fail, so an error in the first steps leaves the caller with 0.
    count = 0L;
    try {
        if (IsCurrentViewAresourceView(p, b.projectcurrentview) != 1) {
            auto& application = planApplication(p);
            application.selectall();
            // A resource chart counts the plan's whole task list and leaves at once, without
            // expanding the outline or using the selection.
            if (p.wizard.majortypestring == "resource") {
                count = b.objproject->tasks()->count();
                return;
            }
            auto selection = application.activeselection();
            if (!selection) noObject("activeselection");
            // A first count, kept in case a later step fails. Showing the subtasks can add lines,
            // so everything is selected again and counted once more below: 3 collapsed summary
            // lines hiding 7 tasks may give 3 here and 10 there. Both steps may fail without
            // stopping the count.
            count = selection->tasks()->count();
            common::ignoringErrors([&] { application.outlineshowsubtasks(); });
            common::ignoringErrors([&] { application.selectall(); });
        } else {
            // The selection is read for tasks below, so a task view is applied in place of the
            // resource view.
            ApplyAGanttView(p);
        }
        auto selection = planApplication(p).activeselection();
        if (!selection) noObject("activeselection");
        count = selection->tasks()->count();
    } catch (const common::AppError& error) {
        // The error stops here, and count keeps the last value it was given: 0, or the first
        // selection count.
        startup::handleerror(p, error);
    }
}

void getregistrysettings(Program& p)
{
    auto& b = p.builder;
    p.startup.statustext = "Start";
    // The settings are read in turn; an error ends the reading, and those not yet reached keep
    // their present values.
    try {
        b.buildercustomtemplatename = startup::getregistrysetting(p, "customptemplatename", "none").toText();
        b.refreshwith = startup::getregistrysetting(p, "projectrefreshvariable", "uniqueid").toText();
        // Lower-cased because GetProjectTasks compares it with "resource" exactly.
        p.wizard.majortypestring =
            common::lcase(startup::getregistrysetting(p, "majortypestring", "gantt").toText());
        // For any other starting point the file name already held is kept.
        if (p.startup.invokedfrom == "msproject")
            p.startup.MSProjectFilename = startup::getregistrysetting(p, "MSProjectFilename2", " ").toText();
        b.graphcumulative1 = common::valShort(startup::getregistrysetting(p, "graphcum1", "0").toText());
        b.graphcumulative2 = common::valShort(startup::getregistrysetting(p, "graphcum2", "0").toText());
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

std::int16_t IsCurrentViewAresourceView(Program& p, const std::string& viewname)
{
    // A missing plan or a failing view list gives 0, the same as a view that is not listed, and
    // GetProjectTasks then takes the task road. Names must match exactly, case included.
    try {
        if (!p.builder.objproject) return 0;
        for (const auto& view : p.builder.objproject->resourceViewList())
            if (view == viewname) return 1;
    } catch (const common::AppError&) {
    }
    return 0;
}

// Does its best and no more: a missing plan, an empty list or a refused view ends the attempt
// silently, so callers cannot assume that the view has changed.
void ApplyAGanttView(Program& p)
{
    common::ignoringErrors([&] {
        if (!p.builder.objproject) noObject("objproject");
        auto views = p.builder.objproject->TaskViewList();
        if (views.empty())
            throw common::AppError(common::err::subscriptOutOfRange, "Subscript out of range",
                                   "TaskViewList");
        planApplication(p).viewapply(views.front());
    });
}

// Takes the first view on the list, like ApplyAGanttView, but lets each failure reach the caller.
void ApplyAResourceView(Program& p)
{
    if (!p.builder.objproject) noObject("objproject");
    auto views = p.builder.objproject->resourceViewList();
    if (views.empty())
        throw common::AppError(common::err::subscriptOutOfRange, "Subscript out of range",
                               "resourceViewList");
    planApplication(p).viewapply(views.front());
}

void getprojectversion(Program& p)
{
    auto& b = p.builder;
    // The application is asked first and the plan itself second. If the plan fails too, the error
    // goes to the caller; GetProjectInformation then falls back on version 11.
    try {
        b.projectversiontext = planApplication(p).version();
    } catch (const common::AppError&) {
        if (!b.objproject) noObject("objproject");
        b.projectversiontext = b.objproject->version();
    }
    b.msprojectversion = parseprojectversion(b.projectversiontext);
}

// Looks only at the leading characters: "9.0" gives 9 and "11.0" gives 11. A text with none of the
// known beginnings, such as "15.0", gives 10.
std::int16_t parseprojectversion(const std::string& versiontext)
{
    std::string_view text(versiontext);
    if (text.substr(0, 1) == "9") return 9;
    if (text.substr(0, 1) == "8") return 8;
    for (std::int16_t major : {10, 11, 12, 13, 14})
        if (text.substr(0, 2) == std::to_string(major)) return major;
    return 10;
}

} // namespace builder
