#include "platform/planfile/mspdireader.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/planfile/fieldids.h"
#include "platform/planfile/timephasedrecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace platform::planfile {

namespace {

constexpr const char* planNamespace = "http://schemas.microsoft.com/project";
// Plans of a few hundred thousand tasks stay far below this; anything bigger is not a plan.
constexpr std::streamoff largestPlanFile = 512LL * 1024 * 1024;

[[noreturn]] void fail(const std::string& fullname, const std::string& problem)
{
    throw common::AppError(common::err::badFile, "The plan \"" + fullname + "\" cannot be opened: " + problem,
                           "MSProject");
}

long longOf(pugi::xml_node node, const char* name, long fallback)
{
    pugi::xml_node child = node.child(name);
    if (!child) return fallback;
    const char* text = child.child_value();
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text) return fallback;
    return static_cast<long>(value);
}

double doubleOf(pugi::xml_node node, const char* name, double fallback)
{
    pugi::xml_node child = node.child(name);
    if (!child) return fallback;
    const char* text = child.child_value();
    char* end = nullptr;
    double value = std::strtod(text, &end);
    return end == text ? fallback : value;
}

bool flagOf(pugi::xml_node node, const char* name)
{
    std::string text = childText(node, name);
    return text == "1" || common::iequals(text, "true");
}

std::string describeTask(long uid)
{
    return "task with unique id " + std::to_string(uid);
}

void readCalendars(PlanData& plan)
{
    for (pugi::xml_node node : plan.project.child("Calendars").children("Calendar")) {
        CalendarData calendar;
        calendar.uid = longOf(node, "UID", -1);
        calendar.name = childText(node, "Name");
        calendar.baseUid = longOf(node, "BaseCalendarUID", -1);
        for (pugi::xml_node day : node.child("WeekDays").children("WeekDay")) {
            long type = longOf(day, "DayType", -1);
            bool working = flagOf(day, "DayWorking");
            if (type >= 1 && type <= 7) {
                calendar.weekdays[type] = working;
            } else if (type == 0) {
                // Older files keep date exceptions as weekday 0 with a time period.
                pugi::xml_node period = day.child("TimePeriod");
                auto from = parseIsoDate(childText(period, "FromDate"));
                auto to = parseIsoDate(childText(period, "ToDate"));
                if (from && to) calendar.exceptions.push_back(CalendarException{*from, *to, working});
            }
        }
        for (pugi::xml_node node2 : node.child("Exceptions").children("Exception")) {
            pugi::xml_node period = node2.child("TimePeriod");
            auto from = parseIsoDate(childText(period, "FromDate"));
            auto to = parseIsoDate(childText(period, "ToDate"));
            if (!from || !to) continue;
            CalendarException exception{*from, *to, flagOf(node2, "DayWorking")};
            exception.type = static_cast<int>(longOf(node2, "Type", 1));
            exception.period = std::max(1, static_cast<int>(longOf(node2, "Period", 1)));
            exception.daysOfWeek = static_cast<int>(longOf(node2, "DaysOfWeek", 0));
            exception.month = static_cast<int>(longOf(node2, "Month", 0));
            exception.monthDay = static_cast<int>(longOf(node2, "MonthDay", 1));
            exception.monthItem = static_cast<int>(longOf(node2, "MonthItem", 0));
            exception.monthPosition = static_cast<int>(longOf(node2, "MonthPosition", 0));
            calendar.exceptions.push_back(exception);
        }
        if (calendar.uid >= 0) plan.calendars[calendar.uid] = std::move(calendar);
    }
}

void readExtendedNames(PlanData& plan)
{
    for (pugi::xml_node node : plan.project.child("ExtendedAttributes").children("ExtendedAttribute")) {
        long id = longOf(node, "FieldID", -1);
        std::string name = common::keyOf(childText(node, "FieldName"));
        if (id >= 0 && !name.empty()) plan.extendedNames[id] = name;
    }
}

// The key of a custom field: the known id first (file field names may be translated), then the
// name the file gives the id.
std::string extendedKey(const PlanData& plan, long fieldId)
{
    std::string key = taskFieldKeyOfId(fieldId);
    if (!key.empty()) return key;
    auto found = plan.extendedNames.find(fieldId);
    return found == plan.extendedNames.end() ? std::string() : found->second;
}

void readExtendedValues(const PlanData& plan, pugi::xml_node node,
                        std::vector<std::pair<std::string, pugi::xml_node>>& into)
{
    for (pugi::xml_node attribute : node.children("ExtendedAttribute")) {
        std::string key = extendedKey(plan, longOf(attribute, "FieldID", -1));
        if (!key.empty()) into.emplace_back(std::move(key), attribute);
    }
}

TaskData readTask(const PlanData& plan, pugi::xml_node node, long position, const std::string& fullname)
{
    TaskData task;
    task.node = node;
    if (!node.child("UID")) fail(fullname, "task number " + std::to_string(position) + " has no unique id.");
    task.uid = longOf(node, "UID", 0);
    task.id = longOf(node, "ID", position);
    task.isNull = flagOf(node, "IsNull");
    std::string outlineNumber = childText(node, "OutlineNumber");
    long level = longOf(node, "OutlineLevel", -1);
    if (level < 0)
        level = outlineNumber.empty()
                    ? 1
                    : 1 + static_cast<long>(std::count(outlineNumber.begin(), outlineNumber.end(), '.'));
    task.outlineLevel = static_cast<int>(level);
    task.outlineNumber = outlineNumber;
    for (pugi::xml_node link : node.children("PredecessorLink")) {
        LinkData data;
        data.predecessorUid = longOf(link, "PredecessorUID", -1);
        data.type = static_cast<int>(longOf(link, "Type", 1));
        data.lagMinutes = doubleOf(link, "LinkLag", 0) / 10;
        data.lagFormat = longOf(link, "LagFormat", 7);
        data.crossProject = flagOf(link, "CrossProject");
        data.crossProjectName = childText(link, "CrossProjectName");
        task.predecessors.push_back(std::move(data));
    }
    readExtendedValues(plan, node, task.extended);
    return task;
}

void readTasks(PlanData& plan, const std::string& fullname)
{
    long position = 0;
    for (pugi::xml_node node : plan.project.child("Tasks").children("Task")) {
        TaskData task = readTask(plan, node, position, fullname);
        if (task.uid == 0 && !plan.summary && !(node.child("ID") && task.id != 0)) {
            plan.summary = std::move(task);
            plan.summary->outlineLevel = 0;
            continue;
        }
        ++position;
        if (!node.child("ID")) task.id = position;
        plan.tasks.push_back(std::move(task));
    }
    // Rows stand in ID order; files nearly always are already.
    if (!std::is_sorted(plan.tasks.begin(), plan.tasks.end(),
                        [](const TaskData& a, const TaskData& b) { return a.id < b.id; }))
        std::stable_sort(plan.tasks.begin(), plan.tasks.end(),
                         [](const TaskData& a, const TaskData& b) { return a.id < b.id; });
    plan.taskRowByUid.reserve(plan.tasks.size());
    for (size_t row = 0; row < plan.tasks.size(); ++row) {
        long uid = plan.tasks[row].uid;
        if ((plan.summary && plan.summary->uid == uid) || !plan.taskRowByUid.emplace(uid, row).second)
            fail(fullname, "two tasks have the unique id " + std::to_string(uid) + ".");
    }
}

// Parents, children, outline numbers and a sound outline level for every row.
void buildOutline(PlanData& plan)
{
    std::vector<long> stack; // rows of the open outline path
    std::vector<int> counters{0};
    for (size_t row = 0; row < plan.tasks.size(); ++row) {
        TaskData& task = plan.tasks[row];
        if (task.isNull) continue;
        int level = std::max(1, task.outlineLevel);
        // A level deeper than one below the task before cannot be; it joins the deepest open level.
        level = std::min(level, static_cast<int>(stack.size()) + 1);
        task.outlineLevel = level;
        stack.resize(static_cast<size_t>(level - 1));
        counters.resize(static_cast<size_t>(level), 0);
        ++counters[static_cast<size_t>(level - 1)];
        if (!stack.empty()) {
            task.parent = stack.back();
            plan.tasks[static_cast<size_t>(stack.back())].children.push_back(static_cast<long>(row));
        }
        stack.push_back(static_cast<long>(row));
        if (task.outlineNumber.empty()) {
            std::string number;
            for (int i = 0; i < level; ++i)
                number += (i ? "." : "") + std::to_string(counters[static_cast<size_t>(i)]);
            task.outlineNumber = number;
        }
    }
}

void buildLinks(PlanData& plan, const std::string& fullname)
{
    for (size_t row = 0; row < plan.tasks.size(); ++row) {
        for (const LinkData& link : plan.tasks[row].predecessors) {
            if (link.crossProject) continue;
            auto found = plan.taskRowByUid.find(link.predecessorUid);
            if (found == plan.taskRowByUid.end())
                fail(fullname, "the " + describeTask(plan.tasks[row].uid) +
                                   " links to a predecessor with unique id " +
                                   std::to_string(link.predecessorUid) + " that the plan does not hold.");
            if (link.type < 0 || link.type > 3)
                fail(fullname, "the " + describeTask(plan.tasks[row].uid) + " has a link of unknown type " +
                                   std::to_string(link.type) + ".");
            plan.tasks[static_cast<size_t>(found->second)].successors.push_back(static_cast<long>(row));
        }
    }
}

void readResources(PlanData& plan, const std::string& fullname)
{
    long position = 0;
    for (pugi::xml_node node : plan.project.child("Resources").children("Resource")) {
        ResourceData resource;
        resource.node = node;
        resource.uid = longOf(node, "UID", -1);
        if (resource.uid == 0 && childText(node, "Name").empty())
            continue; // the unnamed placeholder resource that some planners write
        ++position;
        resource.id = longOf(node, "ID", position);
        resource.isNull = flagOf(node, "IsNull");
        readExtendedValues(plan, node, resource.extended);
        if (!plan.resourceRowByUid.emplace(resource.uid, static_cast<long>(plan.resources.size())).second)
            fail(fullname, "two resources have the unique id " + std::to_string(resource.uid) + ".");
        plan.resources.push_back(std::move(resource));
    }
}

void readAssignments(PlanData& plan, const std::string& fullname)
{
    constexpr long unassigned = -65535;
    for (pugi::xml_node node : plan.project.child("Assignments").children("Assignment")) {
        AssignmentData assignment;
        assignment.node = node;
        assignment.uid = longOf(node, "UID", -1);
        long taskUid = longOf(node, "TaskUID", -1);
        long resourceUid = longOf(node, "ResourceUID", unassigned);
        if (plan.summary && taskUid == plan.summary->uid) {
            assignment.taskRow = -2;
        } else {
            auto task = plan.taskRowByUid.find(taskUid);
            if (task == plan.taskRowByUid.end())
                fail(fullname, "assignment " + std::to_string(assignment.uid) +
                                   " names a task with unique id " + std::to_string(taskUid) +
                                   " that the plan does not hold.");
            assignment.taskRow = task->second;
        }
        auto resource = plan.resourceRowByUid.find(resourceUid);
        if (resource != plan.resourceRowByUid.end())
            assignment.resourceRow = resource->second;
        else if (resourceUid != unassigned && resourceUid != 0)
            fail(fullname, "assignment " + std::to_string(assignment.uid) +
                               " names a resource with unique id " + std::to_string(resourceUid) +
                               " that the plan does not hold.");
        long index = static_cast<long>(plan.assignments.size());
        if (assignment.taskRow >= 0)
            plan.tasks[static_cast<size_t>(assignment.taskRow)].assignments.push_back(index);
        else
            plan.summaryAssignments.push_back(index);
        if (assignment.resourceRow >= 0)
            plan.resources[static_cast<size_t>(assignment.resourceRow)].assignments.push_back(index);
        plan.assignments.push_back(std::move(assignment));
    }
}

PlanData readDocument(PlanData plan, const std::string& fullname)
{
    pugi::xml_node root = plan.document->document_element();
    if (!root || std::strcmp(root.name(), "Project") != 0 ||
        std::strcmp(root.attribute("xmlns").as_string(planNamespace), planNamespace) != 0)
        fail(fullname, std::string("it is XML but not a Microsoft Project plan (the root element is \"") +
                           (root ? root.name() : "") + "\").");
    plan.project = root;
    plan.fullname = fullname;
    plan.lengths.minutesPerDay = doubleOf(root, "MinutesPerDay", 480);
    plan.lengths.minutesPerWeek = doubleOf(root, "MinutesPerWeek", 2400);
    plan.lengths.daysPerMonth = doubleOf(root, "DaysPerMonth", 20);
    if (plan.lengths.minutesPerDay <= 0) plan.lengths.minutesPerDay = 480;
    if (plan.lengths.minutesPerWeek <= 0) plan.lengths.minutesPerWeek = plan.lengths.minutesPerDay * 5;
    if (plan.lengths.daysPerMonth <= 0) plan.lengths.daysPerMonth = 20;
    plan.durationFormat = longOf(root, "DurationFormat", 7);
    plan.workFormat = longOf(root, "WorkFormat", 2);
    plan.weekStartDay = static_cast<int>(longOf(root, "WeekStartDay", 0));
    plan.calendarUid = longOf(root, "CalendarUID", 1);
    plan.saveVersion = longOf(root, "SaveVersion", 0);
    readExtendedNames(plan);
    readCalendars(plan);
    readTasks(plan, fullname);
    buildOutline(plan);
    buildLinks(plan, fullname);
    readResources(plan, fullname);
    readAssignments(plan, fullname);
    readTimephasedRecords(plan);
    return plan;
}

} // namespace

std::string childText(pugi::xml_node node, const char* name)
{
    return node.child(name).child_value();
}

namespace {

void checkParsed(const pugi::xml_parse_result& result, const std::string& fullname)
{
    if (!result)
        fail(fullname, std::string("it is not a readable XML file (") + result.description() + " at byte " +
                           std::to_string(result.offset) + ").");
}

} // namespace

// The default parse keeps DOCTYPE declarations out and expands only the five predefined
// entities: no external entity is ever fetched.
PlanData readPlanText(std::string_view xml, const std::string& fullname)
{
    PlanData plan;
    checkParsed(plan.document->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto),
                fullname);
    return readDocument(std::move(plan), fullname);
}

PlanData readPlanFile(const std::string& diskPath, const std::string& fullname)
{
    std::ifstream in(diskPath, std::ios::binary);
    if (!in) fail(fullname, "the file does not exist or cannot be read.");
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) fail(fullname, "the file cannot be read.");
    if (size > largestPlanFile) fail(fullname, "the file is too large to be a plan.");
    in.seekg(0, std::ios::beg);
    if (size == 0) fail(fullname, "the file is empty.");
    // The file is read into memory the document then parses in place and keeps: a large plan is
    // not held twice.
    const size_t length = static_cast<size_t>(size);
    std::unique_ptr<char, void (*)(void*)> bytes(
        static_cast<char*>(pugi::get_memory_allocation_function()(length)),
        pugi::get_memory_deallocation_function());
    if (!bytes) fail(fullname, "the file is too large to be read.");
    if (!in.read(bytes.get(), size)) fail(fullname, "the file cannot be read.");
    PlanData plan;
    checkParsed(plan.document->load_buffer_inplace_own(bytes.release(), length, pugi::parse_default,
                                                       pugi::encoding_auto),
                fullname);
    return readDocument(std::move(plan), fullname);
}

} // namespace platform::planfile
