/*
 * Implements the platform's Project interfaces with plain public fields that a test sets and reads
 * back. FakeFactory owns one FakeApplication, which owns the FakeProject; the project points back
 * weakly and holds the task list, whose tasks hold their assignments. Task and assignment reads go
 * through Properties, which logs each name asked for and throws where a failure is listed or no
 * value is set. Opening a plan through the factory or the application makes it the active one, and
 * selectall copies its rows into the selection. Members with nothing behind them throw
 * unknownMember, return a fixed value or do nothing.
 */
#pragma once
// A plan held in memory for tests that need exact control over what Microsoft Project answers:
// properties by name, failing members, the busy plan opening.
#include "common/errors.h"
#include "common/text.h"
#include "platform/msproject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fakeplan {

using common::Variant;

// Builds the error without throwing it, so callers write `throw unknownMember(...)`; overrides
// with a return type then need no dummy return.
inline common::AppError unknownMember(const std::string& name)
{
    return common::AppError(common::err::unknownMember, "Object doesn't support this property or method",
                            name);
}

// Properties by key form of the name; a name not set fails with 438 unless listed in `fails`
// with another error.
class Properties {
  public:
    // Keys must be in key form. set() converts names, but a test that writes into the map directly
    // has to use the converted name, such as "uniqueid", or get() will not find it.
    std::map<std::string, Variant> values;
    // Also keyed by key form. An entry here wins over a value of the same name.
    std::map<std::string, common::AppError> fails;
    // Names in key form, in the order asked, with repeats kept.
    std::vector<std::string> reads;

    // The read is logged before either lookup, so failed reads appear in `reads` too. The error
    // for an unset name carries the name as the caller wrote it, not its key form.
    Variant get(const std::string& name)
    {
        std::string key = common::keyOf(name);
        reads.push_back(key);
        if (auto failure = fails.find(key); failure != fails.end()) throw failure->second;
        if (auto found = values.find(key); found != values.end()) return found->second;
        throw unknownMember(name);
    }
    // Replaces an earlier value but leaves `fails` alone: a member listed there still throws on
    // get() after a set().
    void set(const std::string& name, const Variant& value) { values[common::keyOf(name)] = value; }
};

class FakeAssignment : public platform::Assignment {
  public:
    Properties properties;
    Variant get(const std::string& name) override { return properties.get(name); }
    void set(const std::string& name, const Variant& value) override { properties.set(name, value); }
};

class FakeAssignments : public platform::AssignmentList {
  public:
    std::vector<std::shared_ptr<FakeAssignment>> items;
    long count() override { return static_cast<long>(items.size()); }
    std::shared_ptr<platform::Assignment> Item(long index) override
    {
        // Indexes count from 1 as in Project's collections, so index 1 gives items[0]. On an empty
        // list count() is 0 and every index throws.
        if (index < 1 || index > count())
            throw common::AppError(common::err::subscriptOutOfRange, "Subscript out of range", "assignments");
        return items[static_cast<size_t>(index - 1)];
    }
};

// A task that answers from its properties and its assignment list only. Outline children,
// successors, parent and time-scaled data throw, so a test that reaches them by accident sees an
// error and not an empty result.
class FakeTask : public platform::Task {
  public:
    Properties properties;
    // Created with the task, so a task without assignments gives a list with count 0, not null.
    std::shared_ptr<FakeAssignments> assignmentList = std::make_shared<FakeAssignments>();

    Variant get(const std::string& name) override { return properties.get(name); }
    void set(const std::string& name, const Variant& value) override { properties.set(name, value); }
    std::shared_ptr<platform::AssignmentList> assignments() override { return assignmentList; }
    std::shared_ptr<platform::TaskList> outlinechildren() override { throw unknownMember("outlinechildren"); }
    std::shared_ptr<platform::TaskList> SuccessorTasks() override { throw unknownMember("SuccessorTasks"); }
    std::shared_ptr<platform::Project> Parent() override { throw unknownMember("Parent"); }
    platform::TimeScaleValues TimeScaleData(const std::string&, const std::string&, long, int, int) override
    {
        throw unknownMember("TimeScaleData");
    }

    // The list and the caller share the new assignment, so properties set on the returned pointer
    // later are seen through Item() as well.
    std::shared_ptr<FakeAssignment> addAssignment(double resourceId)
    {
        auto a = std::make_shared<FakeAssignment>();
        a->properties.set("resourceID", resourceId);
        assignmentList->items.push_back(a);
        return a;
    }
};

class FakeTasks : public platform::TaskList {
  public:
    std::vector<std::shared_ptr<FakeTask>> items; // by ID from 1; nullptr for a blank row
    long count() override { return static_cast<long>(items.size()); }
    std::shared_ptr<platform::Task> Item(long index) override
    {
        if (index < 1 || index > count())
            throw common::AppError(common::err::subscriptOutOfRange, "Subscript out of range", "tasks");
        // A blank row comes back as a null pointer without an error, so callers must test the task
        // before using it.
        return items[static_cast<size_t>(index - 1)];
    }
    std::shared_ptr<platform::Task> UniqueID(long uid) override
    {
        // Looks straight into each task's values, so the search leaves no trace in `reads` and
        // ignores `fails`. The count() test comes before operator[], which would otherwise add an
        // empty "uniqueid" entry to a task that has none. With duplicate IDs the first row wins.
        for (auto& task : items)
            if (task && task->properties.values.count("uniqueid") &&
                task->properties.values["uniqueid"].toDouble() == static_cast<double>(uid))
                return task;
        throw common::AppError(1004, "The argument value is not valid.", "UniqueID");
    }
    std::shared_ptr<platform::Task> Add(const std::string&) override { throw unknownMember("Add"); }
};

class FakeSelection : public platform::ProjectSelection {
  public:
    // A list of its own, separate from the plan's, but the tasks in it are the same objects.
    std::shared_ptr<FakeTasks> selected = std::make_shared<FakeTasks>();
    std::shared_ptr<platform::TaskList> tasks() override { return selected; }
    std::shared_ptr<platform::ResourceList> resources() override { throw unknownMember("resources"); }
};

// FakeProject refers to the application and FakeApplication holds projects, so one of them has to
// be declared ahead.
class FakeApplication;

class FakeProject : public platform::Project {
  public:
    // Weak because the application already owns the project; a shared pointer here would close a
    // cycle and neither would be freed.
    std::weak_ptr<FakeApplication> owner;
    std::shared_ptr<FakeTasks> taskList = std::make_shared<FakeTasks>();
    std::string title = "Office move", author = "Planner", subject = "Moving";
    std::string view = "Gantt Chart";
    std::vector<std::string> taskViews = {"Gantt Chart", "Tracking Gantt"};
    std::vector<std::string> resourceViews = {"Resource Sheet", "Resource Usage"};
    double hoursPerDay = 8;
    long durationUnits = 7;
    std::string workUnits = "5";
    std::string savedVersion = "12.0";
    Variant startDate = Variant(common::makeDate(2025, 3, 3, 8));
    Variant finishDate = Variant(common::makeDate(2025, 6, 27, 17));
    Variant current = Variant(common::makeDate(2025, 4, 1, 8));
    Variant status = Variant("NA"); // the plan's status date
    // Affects reading only; the title can still be set while this is true.
    bool failTitle = false;
    bool failVersion = false;

    // Defined after FakeApplication, because turning its pointer into a base pointer needs the
    // complete class.
    std::shared_ptr<platform::ProjectApplication> application() override;
    std::shared_ptr<platform::TaskList> tasks() override { return taskList; }
    std::shared_ptr<platform::ResourceList> resources() override { throw unknownMember("resources"); }
    std::shared_ptr<platform::Task> projectsummarytask() override
    {
        throw unknownMember("projectsummarytask");
    }
    std::shared_ptr<platform::ProjectCalendar> Calendar() override { throw unknownMember("Calendar"); }
    // Unlike a task, the project has no properties by name, so each lookup fails with the name
    // asked for.
    Variant get(const std::string& name) override { throw unknownMember(name); }
    std::string Title() override
    {
        if (failTitle) throw common::AppError(1004, "The plan cannot give its title", "Title");
        return title;
    }
    void Title(const std::string& t) override { title = t; }
    std::string Subject() override { return subject; }
    void Subject(const std::string& s) override { subject = s; }
    std::string Author() override { return author; }
    std::string project() override { return "plan"; }
    std::string fullname() override { return "plan.xml"; }
    std::string Path() override { return "."; }
    std::string resourcepoolname() override { return ""; }
    std::string version() override
    {
        if (failVersion) throw unknownMember("version");
        return savedVersion;
    }
    // start() and projectstart() share startDate, as Finish() and projectfinish() share
    // finishDate; a test that changes one field changes both answers.
    Variant start() override { return startDate; }
    Variant Finish() override { return finishDate; }
    Variant projectstart() override { return startDate; }
    // This and the other empty date setters drop their value, so later reads still give the field.
    // Tests change dates by assigning the field itself.
    void projectstart(const Variant&) override {}
    void statusdate(const Variant&) override {}
    void currentdate(const Variant&) override {}
    Variant projectfinish() override { return finishDate; }
    void projectfinish(const Variant&) override {}
    Variant statusdate() override { return status; }
    Variant currentdate() override { return current; }
    double HoursPerDay() override { return hoursPerDay; }
    long defaultdurationunits() override { return durationUnits; }
    std::string defaultworkunits() override { return workUnits; }
    Variant defaultstarttime() override { return Variant(common::makeDate(2025, 1, 1, 8)); }
    Variant defaultfinishtime() override { return Variant(common::makeDate(2025, 1, 1, 17)); }
    platform::Subprojects subprojects() override { return {}; }
    std::string currentview() override { return view; }
    std::vector<std::string> TaskViewList() override { return taskViews; }
    std::vector<std::string> resourceViewList() override { return resourceViews; }
    double BCWS() override { return 0; }
    double actualcost() override { return 0; }
    double COST() override { return 0; }
    double BaselineCost() override { return 0; }
    void AutoSplitTasks(bool) override {}
    void workingcalendar(const platform::WorkingCalendar&) override {}
    void Comments(const std::string&) override {}
    std::string Comments() override { return ""; }
};

// Writes minutes as Microsoft Project does in the common units: 7 days, 5 hours, 3 minutes,
// 9 weeks, 11 months (8-hour days, 5-day weeks, 20-day months).
inline std::string formatMinutes(double minutes, long units)
{
    // The singular is used only when the amount is exactly 1: in days, 480 minutes take " day",
    // while 960, 720 (one and a half) and 0 take " days".
    auto amount = [&](double per, const char* one, const char* many) {
        double n = minutes / per;
        return common::numberText(n) + (n == 1 ? one : many);
    };
    switch (units) {
    case 3:
        return amount(1, " min", " mins");
    case 5:
        return amount(60, " hr", " hrs");
    case 9:
        return amount(2400, " wk", " wks");
    case 11:
        return amount(9600, " mon", " mons");
    // Serves 7 and any unit code not listed above, so an unknown code is written in days and does
    // not fail.
    default:
        return amount(480, " day", " days");
    }
}

// application() hands out shared_from_this(), so the object must be owned by a shared_ptr, as
// FakeFactory makes it; on a stack object the call would throw std::bad_weak_ptr.
class FakeApplication : public platform::ProjectApplication,
                        public std::enable_shared_from_this<FakeApplication> {
  public:
    std::shared_ptr<FakeProject> plan;   // the plan fileopen makes active
    // Null until an opening succeeds or a test assigns it.
    std::shared_ptr<FakeProject> active; // activeproject
    std::shared_ptr<FakeSelection> selection = std::make_shared<FakeSelection>();
    std::string versionText = "12.0";
    bool failVersion = false;
    int busyOpenings = 0;             // fileopen fails this many times first
    long selectAllCount = -1;         // rows selectall selects (-1: all)
    std::vector<std::string> journal; // members called, in order

    std::shared_ptr<platform::ProjectApplication> application() override { return shared_from_this(); }
    bool fileopen(const std::string& path, bool readOnly) override
    {
        // Logged before the busy check, so refused attempts count as well: with busyOpenings at 2,
        // the third call succeeds and the journal holds three entries.
        journal.push_back("fileopen " + path + (readOnly ? " readonly" : ""));
        if (busyOpenings > 0) {
            --busyOpenings;
            throw common::AppError(1100, "The application is busy", "fileopen");
        }
        // The path is only logged; whichever file is asked for, the prepared plan becomes active.
        active = plan;
        return true;
    }
    // Stands for the user choosing a file: it logs "fileopen dialog readonly" and is refused while
    // busy like the other overload.
    bool fileopen() override { return fileopen("dialog", true); }
    std::shared_ptr<platform::Project> activeproject() override { return active; }
    std::shared_ptr<platform::ProjectSelection> activeselection() override { return selection; }
    std::shared_ptr<platform::Project> addProject() override { throw unknownMember("addProject"); }
    void selectall() override
    {
        journal.push_back("selectall");
        // Without an active plan the call is still logged, but the earlier selection stays as it
        // was.
        if (!active) return;
        auto& rows = active->taskList->items;
        long n = selectAllCount < 0 ? static_cast<long>(rows.size()) : selectAllCount;
        // Replaces the former selection with the first n rows, blank rows included. With five rows
        // and a selectAllCount of 2, rows 1 and 2 are selected; 0 empties the selection.
        selection->selected->items.assign(rows.begin(), rows.begin() + n);
    }
    void viewapply(const std::string& name) override
    {
        journal.push_back("viewapply " + name);
        // The project's currentview() reports the new name from here on. The name is not checked
        // against the view lists.
        if (active) active->view = name;
    }
    void outlineshowalltasks() override { journal.push_back("outlineshowalltasks"); }
    void outlineshowsubtasks() override { journal.push_back("outlineshowsubtasks"); }
    bool find(const std::string&, const std::string&, const Variant&) override { return false; }
    std::string durationformat(double minutes, long units) override { return formatMinutes(minutes, units); }
    std::string version() override
    {
        if (failVersion) throw unknownMember("version");
        return versionText;
    }
    std::string listseparator() override { return ","; }
    std::string decimalseparator() override { return "."; }
    int startweekon() override { return 1; }
    void appminimize() override { journal.push_back("appminimize"); }
    void appmaximize() override { journal.push_back("appmaximize"); }
    void apprestore() override { journal.push_back("apprestore"); }
    std::shared_ptr<platform::ProjectWindow> ActiveWindow() override { return nullptr; }
    void WindowState(int) override {}
    void Visible(bool) override {}
    void TableEdit(const std::vector<Variant>&) override {}
    void TableApply(const std::string&) override {}
    void setrowheight(long, long, bool) override {}
    void TimescaleEdit(const std::vector<Variant>&) override {}
    void ZoomTimescale(const std::vector<Variant>&) override {}
    void baselinesave(bool) override {}
    std::vector<std::string> writeNewPlans(const std::string&) override { return {}; }
};

inline std::shared_ptr<platform::ProjectApplication> FakeProject::application()
{
    // lock() gives null if the owner was never set or the application is already gone, so a
    // project built on its own throws here.
    auto app = owner.lock();
    if (!app) throw common::AppError(common::err::objectRequired, "Object required", "application");
    return app;
}

// Creates the one application under the identifiers in `accepted` (any case); others fail with 429.
class FakeFactory : public platform::ProjectFactory {
  public:
    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    // Entries must be in lower case: only the identifier asked for is converted before the
    // comparison.
    std::vector<std::string> accepted = {"msproject.application"};
    std::vector<std::string> asked;

    FakeFactory()
    {
        app->plan = std::make_shared<FakeProject>();
        // Without this link the plan's application() would throw. `active` is left null, so a test
        // has to open the plan or set it.
        app->plan->owner = app;
    }
    std::shared_ptr<platform::ProjectApplication> create(const std::string& progId) override
    {
        // Logs identifiers as given, before the check, so refused ones are listed too.
        asked.push_back(progId);
        for (const auto& id : accepted)
            if (common::lcase(progId) == id) return app;
        throw common::AppError(common::err::cannotCreateObject, "ActiveX component can't create object",
                               progId);
    }
    std::shared_ptr<platform::Project> bindDocument(const std::string& path) override
    {
        // Goes through fileopen, so the journal and the busy count apply here too, and a busy
        // error passes on to the caller.
        app->fileopen(path, true);
        return app->active;
    }
};

} // namespace fakeplan
