/*
 * Puts a script-like object surface over one plan: tasks, resources, assignments, their
 * collections and the calendar. The objects here hold the plan and a row, an index or a list of
 * them, and keep no field values themselves, so reads and writes go through to the plan's data.
 * Collections turn a caller's position, counted from 1, or a unique id into a plan row and ask the
 * plan for the object. Edits to resources, assignments and weekdays made here call the plan's
 * changed(), while task edits go through setTaskValue.
 */
#include "platform/planfile/objects.h"

#include "common/errors.h"
#include "common/namekeys.h"
#include "common/text.h"
#include "platform/planfile/calendar.h"
#include "platform/planfile/timephasedvalues.h"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace platform::planfile {

namespace {

// Being noreturn, this can stand as a bare guard: the code after it may index straight away, since
// a bad position has already thrown.
[[noreturn]] void outOfRange(const char* collection)
{
    throw common::AppError(common::err::subscriptOutOfRange, "The index is outside the collection.",
                           collection);
}

// The UniqueID lookups end in this call with no return after it, which is sound only while it
// throws on each path.
[[noreturn]] void noSuchUid(long uid, const char* collection)
{
    throw common::AppError(1004, "No item has the unique id " + std::to_string(uid) + ".", collection);
}

// Weekdays run from 1 for Sunday to 7 for Saturday, so 0 and 8 both throw before a day is used as
// a key.
void checkDay(int day)
{
    if (day < 1 || day > 7) outOfRange("weekdays");
}

} // namespace

// ---- TaskObject ----

Variant TaskObject::get(const std::string& name)
{
    // A name's key form and its field, found once a name and thread: a build asks every task for
    // the same few names, and finding the two one after the other hashed the name twice a question.
    struct Named {
        const std::string* key; // keyOfName's, valid for the thread's life
        const FieldInfo* field; // of the field table, which never changes
    };
    // One map per thread needs no lock. It gains an entry for each distinct spelling asked for and
    // is not emptied while the thread runs, which suits a small, repeating set of names.
    thread_local std::unordered_map<std::string, Named, common::NameHash, std::equal_to<>> named;
    auto found = named.find(std::string_view(name));
    if (found == named.end()) {
        const std::string& key = common::keyOfName(name);
        found = named.emplace(name, Named{&key, taskField(key)}).first;
    }
    return plan_->taskValue(row_, *found->second.key, found->second.field);
}

void TaskObject::set(const std::string& name, const Variant& value)
{
    plan_->setTaskValue(row_, common::keyOfName(name), value);
}

std::shared_ptr<AssignmentList> TaskObject::assignments()
{
    // The summary task is no row of the tasks vector, so the plan keeps its assignments in a list
    // of their own.
    const std::vector<long>& indices =
        row_ == summaryRow ? plan_->data().summaryAssignments : plan_->taskAt(row_).assignments;
    return std::make_shared<IndexAssignmentList>(plan_, indices);
}

std::shared_ptr<TaskList> TaskObject::outlinechildren()
{
    return std::make_shared<RowTaskList>(plan_, plan_->taskAt(row_).children);
}

std::shared_ptr<TaskList> TaskObject::SuccessorTasks()
{
    std::vector<long> rows;
    // Each link is compared only with the last row kept, so links to one task must stand side by
    // side to merge: 4, 4, 7 gives 4, 7. The summary task answers an empty list.
    if (row_ != summaryRow)
        for (long successor : plan_->taskAt(row_).successors)
            if (rows.empty() || rows.back() != successor) // two links to one task count once
                rows.push_back(successor);
    return std::make_shared<RowTaskList>(plan_, std::move(rows));
}

// Answers the plan that holds the task, not the summary task above it in the outline.
std::shared_ptr<Project> TaskObject::Parent()
{
    return plan_;
}

TimeScaleValues TaskObject::TimeScaleData(const std::string& startDate, const std::string& finishDate,
                                          long type, int timescaleUnit, int count)
{
    return timeScaleData(*plan_, row_, startDate, finishDate, type, timescaleUnit, count);
}

// ---- ResourceObject ----

Variant ResourceObject::get(const std::string& name)
{
    return plan_->resourceValue(row_, common::keyOf(name));
}

void ResourceObject::set(const std::string& name, const Variant& value)
{
    std::string key = common::keyOf(name);
    // The name is checked before anything is stored, so an unknown field throws and leaves both
    // the written values and the plan's state as they were.
    if (!resourceField(key))
        throw common::AppError(common::err::unknownMember, "The resource has no field \"" + name + "\".",
                               "Resource");
    plan_->data().resources[static_cast<size_t>(row_)].written[key] = value;
    plan_->changed();
}

std::shared_ptr<AssignmentList> ResourceObject::assignments()
{
    return std::make_shared<IndexAssignmentList>(
        plan_, plan_->data().resources[static_cast<size_t>(row_)].assignments);
}

// ---- AssignmentObject ----

Variant AssignmentObject::get(const std::string& name)
{
    return plan_->assignmentValue(index_, common::keyOf(name));
}

void AssignmentObject::set(const std::string& name, const Variant& value)
{
    std::string key = common::keyOf(name);
    // As for resources, the check comes first: a refused name adds no entry to the written values.
    if (!assignmentField(key))
        throw common::AppError(common::err::unknownMember, "The assignment has no field \"" + name + "\".",
                               "Assignment");
    plan_->data().assignments[static_cast<size_t>(index_)].written[key] = value;
    plan_->changed();
}

// ---- collections ----

long PlanTaskList::count()
{
    return static_cast<long>(plan_->data().tasks.size());
}

std::shared_ptr<Task> PlanTaskList::Item(long index)
{
    // Position 1 is row 0, and an empty plan refuses every index. Blank rows count as positions
    // too, so a position always matches its row plus one.
    if (index < 1 || index > count()) outOfRange("Tasks");
    return plan_->taskObject(index - 1);
}

std::shared_ptr<Task> PlanTaskList::UniqueID(long uid)
{
    const PlanData& data = plan_->data();
    auto found = data.taskRowByUid.find(uid);
    // A blank row is passed over even when its id is in the map. The plan's own rows are tried
    // before the summary task, so a task row that carries id 0 wins over it.
    if (found != data.taskRowByUid.end() && !data.tasks[static_cast<size_t>(found->second)].isNull)
        return plan_->taskObject(found->second);
    if (uid == 0) return plan_->projectsummarytask();
    noSuchUid(uid, "Tasks");
}

std::shared_ptr<Task> PlanTaskList::Add(const std::string& name)
{
    return plan_->taskObject(plan_->addTask(name));
}

long RowTaskList::count()
{
    return static_cast<long>(rows_.size());
}

std::shared_ptr<Task> RowTaskList::Item(long index)
{
    if (index < 1 || index > count()) outOfRange("Tasks");
    // The position picks an entry of the list, and that entry is the plan row: with rows 4 and 9,
    // Item(2) gives the task at row 9.
    return plan_->taskObject(rows_[static_cast<size_t>(index - 1)]);
}

std::shared_ptr<Task> RowTaskList::UniqueID(long uid)
{
    // Searches this list alone, so a task elsewhere in the plan is not found. The summary row is
    // let through before the blank test, which applies to ordinary rows.
    for (long row : rows_)
        if (plan_->taskAt(row).uid == uid && (row == summaryRow || !plan_->taskAt(row).isNull))
            return plan_->taskObject(row);
    noSuchUid(uid, "Tasks");
}

// Overrides the shared interface but always throws: the list is a selection of existing rows, and
// a new task belongs to the plan.
std::shared_ptr<Task> RowTaskList::Add(const std::string&)
{
    throw common::AppError(1004, "Tasks can only be added to the plan's own task collection.", "Tasks");
}

long PlanResourceList::count()
{
    return static_cast<long>(plan_->data().resources.size());
}

std::shared_ptr<Resource> PlanResourceList::Item(long index)
{
    if (index < 1 || index > count()) outOfRange("Resources");
    return plan_->resourceObject(index - 1);
}

std::shared_ptr<Resource> PlanResourceList::UniqueID(long uid)
{
    const PlanData& data = plan_->data();
    auto found = data.resourceRowByUid.find(uid);
    if (found != data.resourceRowByUid.end()) return plan_->resourceObject(found->second);
    noSuchUid(uid, "Resources");
}

long RowResourceList::count()
{
    return static_cast<long>(rows_.size());
}

std::shared_ptr<Resource> RowResourceList::Item(long index)
{
    if (index < 1 || index > count()) outOfRange("Resources");
    return plan_->resourceObject(rows_[static_cast<size_t>(index - 1)]);
}

std::shared_ptr<Resource> RowResourceList::UniqueID(long uid)
{
    // Walks the listed rows instead of the plan's id map, which would also find resources outside
    // this list.
    for (long row : rows_)
        if (plan_->data().resources[static_cast<size_t>(row)].uid == uid) return plan_->resourceObject(row);
    noSuchUid(uid, "Resources");
}

long IndexAssignmentList::count()
{
    return static_cast<long>(indices_.size());
}

std::shared_ptr<Assignment> IndexAssignmentList::Item(long index)
{
    if (index < 1 || index > count()) outOfRange("Assignments");
    return plan_->assignmentObject(indices_[static_cast<size_t>(index - 1)]);
}

// ---- calendar ----

std::string CalendarObject::Name()
{
    // A plan whose calendar id matches no calendar still answers a name, the same one the plan
    // writer puts in the file.
    auto found = plan_->data().calendars.find(plan_->data().calendarUid);
    return found == plan_->data().calendars.end() ? "Standard" : found->second.name;
}

bool CalendarObject::weekdayWorking(int day)
{
    checkDay(day);
    return weekdayWorks(plan_->data(), plan_->data().calendarUid, day);
}

void CalendarObject::weekdayWorking(int day, bool isWorking)
{
    checkDay(day);
    plan_->changed(); // the earned values kept are spread over the working days
    PlanData& data = plan_->data();
    // Indexing the map creates the calendar when the plan has none under this id. The empty name
    // marks such a new entry, which then gets its id and name; a calendar already named keeps
    // both.
    CalendarData& calendar = data.calendars[data.calendarUid];
    if (calendar.name.empty()) {
        calendar.uid = data.calendarUid;
        calendar.name = "Standard";
    }
    calendar.weekdays[day] = isWorking;
}

bool CalendarObject::dayWorking(int year, int month, int day)
{
    return dayWorks(plan_->data(), plan_->data().calendarUid, year, month, day);
}

std::vector<std::pair<int, int>> CalendarObject::weekdayHours(int day)
{
    checkDay(day);
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function of the same name.
    return planfile::weekdayHours(plan_->data(), plan_->data().calendarUid, day);
}

std::string CalendarObject::dayOffName(int year, int month, int day)
{
    return planfile::dayOffName(plan_->data(), plan_->data().calendarUid, year, month, day);
}

std::vector<DayException> CalendarObject::dayexceptions()
{
    std::vector<DayException> listed;
    // The values fill DayException by position, so their order must follow its fields; from and
    // to, for one, could be swapped without a compile error. No exceptions give an empty list.
    for (const CalendarException& e : chainExceptions(plan_->data(), plan_->data().calendarUid))
        listed.push_back(DayException{e.from, e.to, e.working, e.hours, e.type, e.period, e.daysOfWeek,
                                      e.month, e.monthDay, e.monthItem, e.monthPosition, e.name});
    return listed;
}

} // namespace platform::planfile
