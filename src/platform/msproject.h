#pragma once
// Microsoft Project, reached member by member as the program has always called it: the application,
// the plan, its task, resource and assignment collections, the calendar chain and time-scaled data.
//
// Conventions of every member below:
// - Member names keep the letter case the program has always used (`activeproject`, `HoursPerDay`).
// - Task, resource and assignment fields are read by name through get(name): the name is matched
//   without regard to case or blanks ("Baseline1Cost", "baseline 1 cost"). Every field Microsoft
//   Project has answers; where the plan holds nothing the answer is the field's typed empty value
//   (0, False, "" or, for a date, the text "NA"). Only a name Microsoft Project does not have fails,
//   with error 438 (common::err::unknownMember).
// - Dates are date Variants; an unset date is the text "NA". Durations and work are numbers of
//   minutes, money a double in currency units, percentages whole numbers, flags Booleans.
// - Collections count from 1; Item(i) of a blank plan row is nullptr (VB's Nothing).
// - A failing member throws common::AppError. 429 only for an object that cannot be created,
//   438 only for a member that does not exist; a bad index is 9, an unknown unique id 1004,
//   a plan that cannot be opened 1101 (description names the file and the problem).
#include "common/dates.h"
#include "common/errors.h"
#include "common/variant.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using common::Variant;

class Task;
class Resource;
class Assignment;
class Project;
class ProjectApplication;
class ProjectSelection;

// Walks any of the collections below with range-for: Item(1) .. Item(count()), blank rows as nullptr.
// Walk a collection held in a variable (`for (auto t : *tasks)`) or the shared_ptr a member returns
// (`for (auto t : plan->tasks())`, which keeps the collection alive); never `*plan->tasks()`, whose
// temporary ends before the loop runs.
template <typename Collection, typename Element> class ItemIterator {
  public:
    ItemIterator(Collection* owner, long index, std::shared_ptr<Collection> keep = {})
        : owner_(owner), index_(index), keep_(std::move(keep))
    {
    }
    std::shared_ptr<Element> operator*() const { return owner_->Item(index_); }
    ItemIterator& operator++()
    {
        ++index_;
        return *this;
    }
    bool operator!=(const ItemIterator& other) const { return index_ != other.index_; }

  private:
    Collection* owner_;
    long index_;
    std::shared_ptr<Collection> keep_;
};

// A collection of tasks: the plan's `tasks`, a selection's `tasks`, `outlinechildren`, `SuccessorTasks`.
class TaskList {
  public:
    virtual ~TaskList() = default;
    virtual long count() = 0;                             // rows, blank rows included
    virtual std::shared_ptr<Task> Item(long index) = 0;   // 1..count; nullptr for a blank row; else error 9
    virtual std::shared_ptr<Task> UniqueID(long uid) = 0; // the task with that unique id; else error 1004
    virtual std::shared_ptr<Task> Add(const std::string& name) = 0; // appends a task (export); see note below

    ItemIterator<TaskList, Task> begin() { return {this, 1}; }
    ItemIterator<TaskList, Task> end() { return {this, count() + 1}; }
};

// A collection of resources: the plan's `resources` or a selection's `resources`.
class ResourceList {
  public:
    virtual ~ResourceList() = default;
    virtual long count() = 0;                                 // rows, blank rows included
    virtual std::shared_ptr<Resource> Item(long index) = 0;   // 1..count; nullptr for a blank row; else 9
    virtual std::shared_ptr<Resource> UniqueID(long uid) = 0; // the resource with that unique id; else 1004

    ItemIterator<ResourceList, Resource> begin() { return {this, 1}; }
    ItemIterator<ResourceList, Resource> end() { return {this, count() + 1}; }
};

// The `assignments` of a task or of a resource, in the plan's order.
class AssignmentList {
  public:
    virtual ~AssignmentList() = default;
    virtual long count() = 0;
    virtual std::shared_ptr<Assignment> Item(long index) = 0; // 1..count; else error 9

    ItemIterator<AssignmentList, Assignment> begin() { return {this, 1}; }
    ItemIterator<AssignmentList, Assignment> end() { return {this, count() + 1}; }
};

// Range-for over the shared_ptr that a member returns.
inline ItemIterator<TaskList, Task> begin(const std::shared_ptr<TaskList>& list)
{
    return {list.get(), 1, list};
}
inline ItemIterator<TaskList, Task> end(const std::shared_ptr<TaskList>& list)
{
    return {list.get(), list->count() + 1, list};
}
inline ItemIterator<ResourceList, Resource> begin(const std::shared_ptr<ResourceList>& list)
{
    return {list.get(), 1, list};
}
inline ItemIterator<ResourceList, Resource> end(const std::shared_ptr<ResourceList>& list)
{
    return {list.get(), list->count() + 1, list};
}
inline ItemIterator<AssignmentList, Assignment> begin(const std::shared_ptr<AssignmentList>& list)
{
    return {list.get(), 1, list};
}
inline ItemIterator<AssignmentList, Assignment> end(const std::shared_ptr<AssignmentList>& list)
{
    return {list.get(), list->count() + 1, list};
}

// One period of time-scaled data.
struct TimeScaleValue {
    Variant value;            // a number, or the empty text for a period without data
    common::DateTime enddate; // exclusive: the start of the next period
};

// The answer of `TimeScaleData`: `count` periods, `Item`(i) from 1.
class TimeScaleValues {
  public:
    TimeScaleValues() = default;
    explicit TimeScaleValues(std::vector<TimeScaleValue> periods) : periods_(std::move(periods)) {}
    long count() const { return static_cast<long>(periods_.size()); }
    const TimeScaleValue& Item(long index) const; // 1..count; else error 9

  private:
    std::vector<TimeScaleValue> periods_;
};

// A task of the plan (also the project summary task).
class Task {
  public:
    virtual ~Task() = default;
    // Any task field by name (see the conventions at the top); error 438 for a name Project lacks.
    virtual Variant get(const std::string& name) = 0;
    // Writes a field by name (export, refresh flag). Setting `start` keeps the duration, `Finish`
    // changes it; a date text is parsed in the plan's date order. A value the field refuses (a date text that
    // is no date): error 1004.
    virtual void set(const std::string& name, const Variant& value) = 0;

    virtual std::shared_ptr<AssignmentList> assignments() = 0; // this task's assignments, file order
    virtual std::shared_ptr<TaskList> outlinechildren() = 0;   // the direct subtasks, in ID order
    virtual std::shared_ptr<TaskList> SuccessorTasks() = 0;    // tasks that name this one as predecessor
    virtual std::shared_ptr<Project> Parent() = 0;             // the plan that holds the task
    // Time-phased values between two date texts (parsed in the configured date order), for a data
    // type number and a time-scale unit (0 years, 1 quarters, 2 months, 3 weeks, 4 days), `count`
    // units per period (the program passes 1). The summary task answers for the whole plan, another
    // task for itself and its subtasks. A date text that is no date or an unknown unit: error 1004.
    virtual TimeScaleValues TimeScaleData(const std::string& startDate, const std::string& finishDate,
                                          long type, int timescaleUnit, int count = 1) = 0;
};

// A resource of the plan.
class Resource {
  public:
    virtual ~Resource() = default;
    virtual Variant get(const std::string& name) = 0; // `id`, `Name`, `COST`, `work`, `peakunits` ...
    virtual void set(const std::string& name, const Variant& value) = 0;
    virtual std::shared_ptr<AssignmentList> assignments() = 0; // this resource's assignments
};

// One resource's assignment to one task.
class Assignment {
  public:
    virtual ~Assignment() = default;
    // `resourceID`, `taskid`, `taskuniqueid`, `taskname`, `resourcename`, `start`, `work`, `peak` ...
    // "assignments" fails with 438, as Microsoft Project's assignment has no such member.
    virtual Variant get(const std::string& name) = 0;
    virtual void set(const std::string& name, const Variant& value) = 0;
};

// A weekday of the plan's calendar: `Calendar`.`weekdays`(n).`working`.
class ProjectCalendar;
class CalendarWeekDay {
  public:
    CalendarWeekDay(ProjectCalendar& calendar, int day) : calendar_(&calendar), day_(day) {}
    bool working() const;         // whether the weekday is a working day
    void working(bool isWorking); // makes it one, or not (export)

  private:
    ProjectCalendar* calendar_;
    int day_;
};

// `Calendar`.`weekdays`: count = 7, Item(1) = Sunday .. Item(7) = Saturday.
class CalendarWeekDays {
  public:
    explicit CalendarWeekDays(ProjectCalendar& calendar) : calendar_(&calendar) {}
    long count() const { return 7; }
    CalendarWeekDay Item(int day) const; // 1..7; else error 9
    CalendarWeekDay operator()(int day) const { return Item(day); }

  private:
    ProjectCalendar* calendar_;
};

// `Calendar`.`year`(y).`month`(m).`Day`(d).`working`: a date of the calendar with exceptions applied.
class CalendarDay {
  public:
    explicit CalendarDay(bool isWorking) : working_(isWorking) {}
    bool working() const { return working_; } // False = a non-working day

  private:
    bool working_;
};
class CalendarMonth {
  public:
    CalendarMonth(ProjectCalendar& calendar, int year, int month)
        : calendar_(&calendar), year_(year), month_(month)
    {
    }
    CalendarDay Day(int day) const; // error 9 for a day the month does not have

  private:
    ProjectCalendar* calendar_;
    int year_;
    int month_;
};
class CalendarYear {
  public:
    CalendarYear(ProjectCalendar& calendar, int year) : calendar_(&calendar), year_(year) {}
    CalendarMonth month(int month) const; // 1..12; else error 9

  private:
    ProjectCalendar* calendar_;
    int year_;
};

// The plan's working calendar (its `Calendar`), following its base calendar.
class ProjectCalendar {
  public:
    virtual ~ProjectCalendar() = default;
    virtual std::string Name() = 0;
    virtual bool weekdayWorking(int day) = 0;                  // 1 Sunday .. 7 Saturday
    virtual void weekdayWorking(int day, bool isWorking) = 0;  // export
    virtual bool dayWorking(int year, int month, int day) = 0; // exceptions, then the weekday
    // The weekday's working times, minutes of the day in order; empty when it does not work.
    virtual std::vector<std::pair<int, int>> weekdayHours(int day) = 0;

    CalendarWeekDays weekdays() { return CalendarWeekDays(*this); }
    CalendarYear year(int y) { return CalendarYear(*this, y); }
};

// The working calendar a new plan is written with (export): the week, the working day and the
// dates off, as a chart keeps them of the plan it was built from.
struct WorkingCalendar {
    int weekStart = 1;                                                              // 1 Sunday .. 7 Saturday
    std::array<bool, 8> working{false, false, true, true, true, true, true, false}; // [1] Sunday .. [7]
    std::vector<std::pair<int, int>> hours{{8 * 60, 12 * 60}, {13 * 60, 17 * 60}};  // minutes of the day
    double minutesPerDay = 480, minutesPerWeek = 2400;
    std::vector<common::DateTime> daysOff; // midnights of working weekdays that do not work
    int defaultStart = -1, defaultFinish = -1; // minutes of the day; -1: the working day's bounds
};

// `subprojects`: only the count is used.
struct Subprojects {
    long number = 0;
    long count() const { return number; }
};

// A plan (Microsoft Project's Project object).
class Project {
  public:
    virtual ~Project() = default;

    virtual std::shared_ptr<ProjectApplication> application() = 0; // the application that holds the plan
    virtual std::shared_ptr<TaskList> tasks() = 0;           // all rows in ID order, blank rows included
    virtual std::shared_ptr<ResourceList> resources() = 0;   // all resource rows
    virtual std::shared_ptr<Task> projectsummarytask() = 0;  // task 0 (from the file or made up)
    virtual std::shared_ptr<ProjectCalendar> Calendar() = 0; // the plan's working calendar

    // The application's selection, also asked of the plan itself (the resource charts do).
    virtual std::shared_ptr<ProjectSelection> activeselection();
    // Any plan property by name, as the typed members below answer it (error 438 for an unknown name).
    virtual Variant get(const std::string& name) = 0;

    virtual std::string Title() = 0;
    virtual void Title(const std::string& title) = 0;
    virtual std::string Subject() = 0;
    virtual void Subject(const std::string& subject) = 0;
    virtual std::string Author() = 0;
    virtual std::string project() = 0;  // the plan's name, without extension
    virtual std::string fullname() = 0; // the path as opened (the program's form)
    virtual std::string Path() = 0;     // the folder of fullname
    virtual std::string resourcepoolname() = 0;
    virtual std::string version() = 0; // the version that saved the plan

    virtual Variant start() = 0;  // the plan's start date
    virtual Variant Finish() = 0; // the plan's finish date
    virtual Variant projectstart() = 0;
    virtual void projectstart(const Variant& date) = 0; // a date or date text (export)
    virtual Variant projectfinish() = 0;
    virtual void projectfinish(const Variant& date) = 0;
    virtual Variant statusdate() = 0;  // a date, or the text "NA" when none is set
    virtual Variant currentdate() = 0; // a date: the plan's, else today
    virtual void statusdate(const Variant& date) = 0; // export
    virtual void currentdate(const Variant& date) = 0;

    virtual double HoursPerDay() = 0;
    virtual long defaultdurationunits() = 0;    // unit code: 3 min, 5 h, 7 d, 9 w, 11 mo (+1 elapsed)
    virtual std::string defaultworkunits() = 0; // unit code as text: "3", "5", "7", "9", "11"
    virtual Variant defaultstarttime() = 0;     // a date whose time of day is the default start
    virtual Variant defaultfinishtime() = 0;    // a date whose time of day is the default finish
    virtual Subprojects subprojects() = 0;      // inserted projects

    virtual std::string currentview() = 0;                   // the current view's name
    virtual std::vector<std::string> TaskViewList() = 0;     // task views, "Gantt Chart" first
    virtual std::vector<std::string> resourceViewList() = 0; // resource views, "Resource Sheet" first

    // Earned-value totals on the plan itself: the project summary task's values.
    virtual double BCWS() = 0;
    virtual double actualcost() = 0;
    virtual double COST() = 0;
    virtual double BaselineCost() = 0;

    virtual void AutoSplitTasks(bool split) = 0; // export
    // The plan's calendar, week start, default times and day and week lengths (export).
    virtual void workingcalendar(const WorkingCalendar& calendar) = 0;
    virtual void Comments(const std::string& text) = 0; // export: the chart's path
    virtual std::string Comments() = 0;
};

// The window of the application, as `ActiveWindow`.
class ProjectWindow {
  public:
    virtual ~ProjectWindow() = default;
    virtual void appmaximize() = 0;
};

// `activeselection`: the selected rows of the current view.
class ProjectSelection {
  public:
    virtual ~ProjectSelection() = default;
    virtual std::shared_ptr<TaskList> tasks() = 0; // selected task rows in view order; blank rows nullptr
    virtual std::shared_ptr<ResourceList> resources() = 0; // selected resources (task view: their resources)
};

// The Microsoft Project application.
class ProjectApplication {
  public:
    virtual ~ProjectApplication() = default;

    virtual std::shared_ptr<ProjectApplication> application() = 0; // itself
    // Opens a plan file; a plan already open under that full name is only activated. True on success;
    // a missing or unreadable file raises 1101 naming the file and the problem (no plan is opened).
    virtual bool fileopen(const std::string& path, bool readOnly) = 0;
    // The File Open dialog: False when the user cancels, else as fileopen(path, True).
    virtual bool fileopen() = 0;
    virtual std::shared_ptr<Project> activeproject() = 0; // nullptr when no plan is open
    virtual std::shared_ptr<ProjectSelection> activeselection() = 0;
    virtual std::shared_ptr<Project> addProject() = 0; // `Projects`.`Add`: a new empty active plan

    // Views and selection
    virtual void selectall() = 0;                        // selects every row of the current view
    virtual void viewapply(const std::string& name) = 0; // a name not in the view lists: error 1101
    virtual void outlineshowalltasks() = 0;
    virtual void outlineshowsubtasks() = 0;
    // find(field, "equals", value): selects the first row whose field shows the value; True when found.
    virtual bool find(const std::string& field, const std::string& test, const Variant& value) = 0;

    // Texts of the application
    virtual std::string durationformat(double minutes, long units) = 0; // "2 days", "1.5 hrs"
    virtual std::string version() = 0;                                  // "11.0"
    virtual std::string listseparator() = 0;                            // ","
    virtual std::string decimalseparator() = 0;                         // "."
    virtual int startweekon() = 0;                                      // 1 Sunday .. 7 Saturday

    // Window state: no failure; recorded only
    virtual void appminimize() = 0;
    virtual void appmaximize() = 0;
    virtual void apprestore() = 0;
    virtual std::shared_ptr<ProjectWindow> ActiveWindow() = 0;
    virtual void WindowState(int state) = 0;
    virtual void Visible(bool visible) = 0;

    // Export members with no effect on a plan file: recorded in the journal with their arguments.
    virtual void TableEdit(const std::vector<Variant>& arguments) = 0; // 15 or 5 arguments, empty = omitted
    virtual void TableApply(const std::string& name) = 0;
    virtual void setrowheight(long rows, long taskUniqueId, bool useUniqueId) = 0;
    virtual void TimescaleEdit(const std::vector<Variant>& arguments) = 0;
    virtual void ZoomTimescale(const std::vector<Variant>& arguments) = 0;
    // Copies Start, Finish, Duration, Work and Cost of every task into baseline 0.
    virtual void baselinesave(bool all) = 0;

    // Writes the plans made by addProject and not written yet into the folder, each named after
    // the file stem of its Comments, never over a file already there; answers the paths written.
    // A plan that cannot be written raises 1101 naming it; the plans before it stay written.
    virtual std::vector<std::string> writeNewPlans(const std::string& folder) = 0;
};

// Creates the application by programmatic identifier, or binds a plan by its path.
// Note: plans made through addProject (tasks.Add and the setters marked "export") live in memory, as
// in Microsoft Project, which leaves them open and unsaved, until writeNewPlans writes them; the
// implementation writes any left unwritten when the program ends.
class ProjectFactory {
  public:
    virtual ~ProjectFactory() = default;
    // "MSProject.Application", ".9" and ".8" forms, any case: the one application; else error 429.
    virtual std::shared_ptr<ProjectApplication> create(const std::string& progId) = 0;
    // The plan at that path, opened when it is not open yet; errors as fileopen.
    virtual std::shared_ptr<Project> bindDocument(const std::string& path) = 0;
};

// ---- inline members of the small value types ----

inline const TimeScaleValue& TimeScaleValues::Item(long index) const
{
    if (index < 1 || index > count()) throw common::AppError(9, "Subscript out of range", "TimeScaleData");
    return periods_[static_cast<std::size_t>(index - 1)];
}

inline std::shared_ptr<ProjectSelection> Project::activeselection()
{
    return application()->activeselection();
}

inline bool CalendarWeekDay::working() const
{
    return calendar_->weekdayWorking(day_);
}
inline void CalendarWeekDay::working(bool isWorking)
{
    calendar_->weekdayWorking(day_, isWorking);
}

inline CalendarWeekDay CalendarWeekDays::Item(int day) const
{
    if (day < 1 || day > 7) throw common::AppError(9, "Subscript out of range", "weekdays");
    return CalendarWeekDay(*calendar_, day);
}

inline CalendarDay CalendarMonth::Day(int day) const
{
    if (day < 1 || day > 31) throw common::AppError(9, "Subscript out of range", "Day");
    return CalendarDay(calendar_->dayWorking(year_, month_, day));
}

inline CalendarMonth CalendarYear::month(int month) const
{
    if (month < 1 || month > 12) throw common::AppError(9, "Subscript out of range", "month");
    return CalendarMonth(*calendar_, year_, month);
}

} // namespace platform
