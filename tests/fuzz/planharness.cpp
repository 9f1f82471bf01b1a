/*
 * Writes the fuzz input to a scratch file, opens it through the plan factory and walks what comes
 * back: the plan's own values and calendar, its tasks and resources with their assignments, and
 * last the time-scaled values. Most reads run in a guard of their own or of a small group, so an
 * AppError ends that group and the walk goes on. Results are turned to text and dropped; nothing
 * is compared, so a finding shows as a crash or as another kind of exception.
 */
#include "harnesses.h"

#include "common/dates.h"
#include "common/errors.h"
#include "platform/msproject.h"
#include "platform/planfile/factory.h"
#include "platform/planfile/fieldtable.h"

#include <functional>

namespace fuzz {

namespace {

// A member that answers a bad value with the program's own error is doing its job.
void tolerant(const std::function<void()>& read)
{
    try {
        read();
    } catch (const common::AppError&) {
    }
}

void readFields(const std::vector<std::string>& keys,
                const std::function<common::Variant(const std::string&)>& get)
{
    // The guard sits inside the loop and covers toText as well, so a key that is refused, or whose
    // value has no text form, does not keep the later keys from being read.
    for (const std::string& key : keys)
        tolerant([&] { (void)get(key).toText(); });
}

std::string dateText(const common::Variant& value)
{
    // A value that is no date passes on as its own text, so the range given to TimeScaleData below
    // need not hold dates.
    return value.isDate() ? common::formatDate(value.date(), "mm/dd/yyyy") : value.toText();
}

void readAssignments(platform::AssignmentList& assignments)
{
    static const std::vector<std::string> keys = platform::planfile::assignmentFieldKeys();
    for (long n = 1; n <= assignments.count(); ++n) {
        std::shared_ptr<platform::Assignment> assignment = assignments.Item(n);
        if (assignment) readFields(keys, [&](const std::string& key) { return assignment->get(key); });
    }
}

void readPlan(platform::Project& plan)
{
    // One guard for the group: the first member that throws an AppError skips those after it.
    tolerant([&] {
        (void)plan.Title();
        (void)plan.fullname();
        (void)plan.version();
        (void)plan.HoursPerDay();
        (void)plan.defaultdurationunits();
        (void)dateText(plan.statusdate());
        (void)dateText(plan.currentdate());
    });
    tolerant([&] {
        std::shared_ptr<platform::ProjectCalendar> calendar = plan.Calendar();
        if (!calendar) return;
        (void)calendar->Name();
        for (int day = 1; day <= 7; ++day)
            (void)calendar->weekdayWorking(day);
        for (int month = 1; month <= 12; ++month)
            (void)calendar->dayWorking(2025, month, 15);
    });

    static const std::vector<std::string> taskKeys = platform::planfile::taskFieldKeys();
    static const std::vector<std::string> resourceKeys = platform::planfile::resourceFieldKeys();
    // The list calls, count and Item here are outside the guards, so an AppError from them ends
    // the whole walk in plan's catch.
    std::shared_ptr<platform::TaskList> tasks = plan.tasks();
    for (long n = 1; n <= tasks->count(); ++n) {
        std::shared_ptr<platform::Task> task = tasks->Item(n);
        if (!task) continue;
        readFields(taskKeys, [&](const std::string& key) { return task->get(key); });
        tolerant([&] { (void)task->outlinechildren()->count(); });
        tolerant([&] { (void)task->SuccessorTasks()->count(); });
        tolerant([&] { readAssignments(*task->assignments()); });
    }
    std::shared_ptr<platform::ResourceList> resources = plan.resources();
    for (long n = 1; n <= resources->count(); ++n) {
        std::shared_ptr<platform::Resource> resource = resources->Item(n);
        if (!resource) continue;
        readFields(resourceKeys, [&](const std::string& key) { return resource->get(key); });
        tolerant([&] { readAssignments(*resource->assignments()); });
    }

    // The time-scaled values of the whole plan, by month, for the kinds the data graphs read.
    tolerant([&] {
        std::shared_ptr<platform::Task> summary = plan.projectsummarytask();
        if (!summary) return;
        const std::string from = dateText(plan.start()), to = dateText(plan.Finish());
        for (long type = 0; type <= 8; ++type)
            tolerant([&] {
                platform::TimeScaleValues values = summary->TimeScaleData(from, to, type, 2);
                for (long n = 1; n <= values.count(); ++n)
                    (void)values.Item(n).value.toText();
            });
    });
}

} // namespace

void plan(const std::uint8_t* data, std::size_t size)
{
    const std::string path = scratchFile("plan.xml", data, size);
    try {
        platform::planfile::PlanFileFactory factory;
        std::shared_ptr<platform::Project> opened = factory.bindDocument(path);
        if (opened) readPlan(*opened);
    } catch (const common::AppError&) {
    }
}

} // namespace fuzz
