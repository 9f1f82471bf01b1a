#include "platform/planfile/mspdireader.h"

#include "common/errors.h"
#include "common/text.h"
#include "common/utf8.h"
#include "platform/planfile/fieldids.h"
#include "platform/planfile/fieldtable.h"
#include "platform/planfile/timephasedrecords.h"
#include "platform/planfile/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <sstream>
#include <utility>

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

// A number element that holds a number its field cannot hold; readDocument names the plan.
struct NumberOutOfRange {
    std::string element;
    std::string text;
};

// Whether the whole part of a finite number fits T. The bounds are exact doubles for every type up
// to 64 bits: min is a power of two and max + 1 is one too.
template <typename T> bool fits(double value)
{
    const double whole = std::trunc(value);
    return whole >= static_cast<double>(std::numeric_limits<T>::min()) &&
           whole < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
}

// A whole-number element, its fraction cut off: the fallback when it is absent or holds no
// number; a number out of the field's range is refused rather than cast.
template <typename T> T wholeOf(pugi::xml_node node, const char* name, T fallback)
{
    pugi::xml_node child = node.child(name);
    if (!child) return fallback;
    const char* text = child.child_value();
    const char* end = nullptr;
    const double value = leadingNumber(text, &end);
    if (end == text) return fallback;
    if (!fits<T>(value)) throw NumberOutOfRange{name, text}; // also nan and inf
    return static_cast<T>(value);
}

long longOf(pugi::xml_node node, const char* name, long fallback)
{
    return wholeOf<long>(node, name, fallback);
}

int intOf(pugi::xml_node node, const char* name, int fallback)
{
    return wholeOf<int>(node, name, fallback);
}

double doubleOf(pugi::xml_node node, const char* name, double fallback)
{
    pugi::xml_node child = node.child(name);
    if (!child) return fallback;
    const char* text = child.child_value();
    const char* end = nullptr;
    double value = leadingNumber(text, &end);
    if (end != text && !std::isfinite(value)) throw NumberOutOfRange{name, text};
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

// The outline levels a chart holds; tasks nested deeper are left off every chart.
constexpr int deepestChartedLevel = 20;
// The earliest year a chart reads back from its own date texts.
constexpr int earliestYear = 100;
// The latest: a chart's time scale runs on some days past the plan's last date, and its date texts
// have four-digit years, so a date of the year 9999 would give a time scale no chart can read back.
constexpr int latestYear = 9998;

// What the reader makes of a task's element of one name: whether it holds a date (checked), is a
// Baseline, or holds one of the figures the plan keeps (PlanFigures), among the task's own
// elements or among those of its Baseline of number 0.
struct ElementRole {
    bool date = false;
    bool baseline = false;
    int figure = -1;
    int baselineFigure = -1;
    bool link = false;      // a PredecessorLink
    bool attribute = false; // an ExtendedAttribute
};

// The first link and the first extended attribute of a task, met on the walk over its elements:
// the rest of each list follows from there, so that no second and third walk looks for them.
struct TaskLists {
    pugi::xml_node link;
    pugi::xml_node attribute;
};

// The roles of a task's elements by name, found without making a string of the name: a plan's
// tasks hold some fifty elements each.
class ElementRoles {
  public:
    ElementRoles()
    {
        for (const std::string& key : taskFieldKeys()) {
            const FieldInfo* info = taskField(key);
            if (info && info->kind == Kind::Date &&
                (info->source == Source::Element || info->source == Source::Baseline))
                add(info->element).date = true;
        }
        add("Baseline").baseline = true;
        add("PredecessorLink").link = true;
        add("ExtendedAttribute").attribute = true;
        const auto& figures = PlanFigures::FileTask::elements();
        for (std::size_t figure = 0; figure < figures.size(); ++figure) {
            ElementRole& role = add(figures[figure].first);
            (figures[figure].second ? role.baselineFigure : role.figure) = static_cast<int>(figure);
        }
    }

    // The role of an element of that name, none for an element the reader passes over.
    const ElementRole* find(const char* name) const
    {
        const std::size_t length = std::strlen(name);
        for (const Entry& entry : buckets_[bucketOf(name[0], length)])
            if (entry.name.size() == length && std::memcmp(entry.name.data(), name, length) == 0)
                return &entry.role;
        return nullptr;
    }

  private:
    struct Entry {
        std::string name;
        ElementRole role;
    };
    static std::size_t bucketOf(char first, std::size_t length)
    {
        return (static_cast<unsigned char>(first) * 8 + length) % buckets;
    }
    ElementRole& add(const std::string& name)
    {
        auto& bucket = buckets_[bucketOf(name.empty() ? '\0' : name[0], name.size())];
        for (Entry& entry : bucket)
            if (entry.name == name) return entry.role;
        return bucket.emplace_back(Entry{name, {}}).role;
    }
    static constexpr std::size_t buckets = 128;
    std::array<std::vector<Entry>, buckets> buckets_;
};

const ElementRoles& taskElementRoles()
{
    static const ElementRoles roles;
    return roles;
}

// What is wrong with a date element's text, empty when it is a date every road can use (or no
// date at all); `date` becomes the date it holds.
std::string dateProblem(const char* text, std::optional<common::DateTime>& date)
{
    date.reset();
    if (*text == 0) return {};
    date = parseIsoDate(text);
    if (!date) return std::string("\"") + text + "\" is not a date";
    if (static_cast<int>(common::dayOf(*date).year()) < earliestYear)
        return std::string("\"") + text + "\" lies before the year " + std::to_string(earliestYear);
    if (static_cast<int>(common::dayOf(*date).year()) > latestYear)
        return std::string("\"") + text + "\" lies after the year " + std::to_string(latestYear);
    return {};
}

std::string dateProblem(const char* text)
{
    std::optional<common::DateTime> date;
    return dateProblem(text, date);
}

// Every date of a task is read once here, so that no road meets a date it cannot use later, and
// each road refuses the same plan with the same words. The task's figures are read in the same
// walk over its elements.
void readTaskElements(pugi::xml_node node, long uid, const std::string& fullname,
                      PlanFigures::FileTask& figures, TaskLists& lists)
{
    const ElementRoles& roles = taskElementRoles();
    std::optional<common::DateTime> date;
    auto check = [&](pugi::xml_node element, const char* within) {
        const std::string problem = dateProblem(element.child_value(), date);
        if (!problem.empty())
            fail(fullname, std::string("the <") + within + element.name() + "> of the " + describeTask(uid) +
                               ": " + problem + ".");
    };
    auto keep = [&](int figure, pugi::xml_node element, bool dated) {
        if (figures.has(figure)) return; // the first of its name holds it
        if (!PlanFigures::FileTask::isDate(figure))
            figures.setText(figure, element.child_value());
        else
            figures.setDate(figure, dated ? date : parseIsoDate(element.child_value()));
    };
    figures.clear();
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const ElementRole* role = roles.find(child.name());
        if (!role) continue;
        if (role->link || role->attribute) {
            pugi::xml_node& first = role->link ? lists.link : lists.attribute;
            if (!first) first = child;
            continue;
        }
        if (role->baseline) {
            std::optional<long> number; // the Baseline's, read when a figure asks
            for (pugi::xml_node inner : child.children()) {
                if (inner.type() != pugi::node_element) continue;
                const ElementRole* innerRole = roles.find(inner.name());
                if (!innerRole) continue;
                if (innerRole->date) check(inner, "Baseline><");
                const int figure = innerRole->baselineFigure;
                if (figure < 0) continue;
                if (!number) number = wholeNumberText(child.child_value("Number")).value_or(0);
                if (*number == 0) {
                    keep(figure, inner, innerRole->date);
                } else if (*number > 0 && *number < PlanFigures::baselines) {
                    const int n = static_cast<int>(*number);
                    if (figures.hasBaseline(n, figure)) continue; // the first of its number holds it
                    if (PlanFigures::FileTask::isDate(figure))
                        figures.setBaselineDate(n, figure,
                                                innerRole->date ? date : parseIsoDate(inner.child_value()));
                    else
                        figures.setBaselineText(n, figure, inner.child_value());
                }
            }
            continue;
        }
        if (role->date) check(child, "");
        if (role->figure >= 0) keep(role->figure, child, role->date);
    }
}

void checkPlanDates(pugi::xml_node project, const std::string& fullname)
{
    for (const char* name : {"StartDate", "FinishDate", "StatusDate", "CurrentDate"}) {
        const std::string problem = dateProblem(project.child_value(name));
        if (!problem.empty()) fail(fullname, std::string("the plan's <") + name + ">: " + problem + ".");
    }
}

void readCalendars(PlanData& plan)
{
    for (pugi::xml_node node : plan.project.child("Calendars").children("Calendar")) {
        CalendarData calendar;
        calendar.uid = longOf(node, "UID", -1);
        calendar.name = childText(node, "Name");
        calendar.baseUid = longOf(node, "BaseCalendarUID", -1);
        // The working times of a weekday or an exception, minutes of the day in order.
        auto workingtimes = [](pugi::xml_node holder) {
            std::vector<std::pair<int, int>> spans;
            for (pugi::xml_node time : holder.child("WorkingTimes").children("WorkingTime")) {
                const auto from = parseTimeOfDay(childText(time, "FromTime"));
                auto to = parseTimeOfDay(childText(time, "ToTime"));
                // A day that works to midnight gives its end as 00:00.
                if (to && *to == 0) to = 24 * 60;
                if (from && to && *from < *to) spans.emplace_back(*from, *to);
            }
            return spans;
        };
        for (pugi::xml_node day : node.child("WeekDays").children("WeekDay")) {
            long type = longOf(day, "DayType", -1);
            bool working = flagOf(day, "DayWorking");
            if (type >= 1 && type <= 7) {
                calendar.weekdays[type] = working;
                calendar.dayHours[type] = workingtimes(day);
            } else if (type == 0) {
                // Older files keep date exceptions as weekday 0 with a time period.
                pugi::xml_node period = day.child("TimePeriod");
                auto from = parseIsoDate(childText(period, "FromDate"));
                auto to = parseIsoDate(childText(period, "ToDate"));
                if (!from || !to) continue;
                CalendarException exception{*from, *to, working};
                if (working) exception.hours = workingtimes(day);
                calendar.exceptions.push_back(exception);
            }
        }
        for (pugi::xml_node node2 : node.child("Exceptions").children("Exception")) {
            pugi::xml_node period = node2.child("TimePeriod");
            auto from = parseIsoDate(childText(period, "FromDate"));
            auto to = parseIsoDate(childText(period, "ToDate"));
            if (!from || !to) continue;
            CalendarException exception{*from, *to, flagOf(node2, "DayWorking")};
            exception.type = intOf(node2, "Type", 1);
            exception.period = std::max(1, intOf(node2, "Period", 1));
            exception.daysOfWeek = intOf(node2, "DaysOfWeek", 0);
            exception.month = intOf(node2, "Month", 0);
            exception.monthDay = intOf(node2, "MonthDay", 1);
            exception.monthItem = intOf(node2, "MonthItem", 0);
            exception.monthPosition = intOf(node2, "MonthPosition", 0);
            exception.name = childText(node2, "Name");
            if (exception.working) exception.hours = workingtimes(node2);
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

// The attributes from the first of them on, in file order.
void readExtendedValuesFrom(const PlanData& plan, pugi::xml_node first,
                            std::vector<std::pair<std::string, pugi::xml_node>>& into)
{
    for (pugi::xml_node attribute = first; attribute;
         attribute = attribute.next_sibling("ExtendedAttribute")) {
        std::string key = extendedKey(plan, longOf(attribute, "FieldID", -1));
        if (!key.empty()) into.emplace_back(std::move(key), attribute);
    }
}

void readExtendedValues(const PlanData& plan, pugi::xml_node node,
                        std::vector<std::pair<std::string, pugi::xml_node>>& into)
{
    readExtendedValuesFrom(plan, node.child("ExtendedAttribute"), into);
}

TaskData readTask(const PlanData& plan, pugi::xml_node node, long position, const std::string& fullname,
                  PlanFigures::FileTask& figures)
{
    TaskData task;
    task.node = node;
    if (!node.child("UID")) fail(fullname, "task number " + std::to_string(position) + " has no unique id.");
    task.uid = longOf(node, "UID", 0);
    TaskLists lists;
    readTaskElements(node, task.uid, fullname, figures, lists);
    task.id = longOf(node, "ID", position);
    task.isNull = flagOf(node, "IsNull");
    std::string outlineNumber = childText(node, "OutlineNumber");
    int level = intOf(node, "OutlineLevel", -1);
    if (level < 0)
        level = outlineNumber.empty()
                    ? 1
                    : 1 + static_cast<int>(std::min<std::ptrdiff_t>(
                              std::count(outlineNumber.begin(), outlineNumber.end(), '.'), 1000));
    task.outlineLevel = level;
    task.outlineNumber = outlineNumber;
    for (pugi::xml_node link = lists.link; link; link = link.next_sibling("PredecessorLink")) {
        LinkData data;
        data.predecessorUid = longOf(link, "PredecessorUID", -1);
        data.type = intOf(link, "Type", 1);
        data.lagMinutes = doubleOf(link, "LinkLag", 0) / 10;
        data.lagFormat = longOf(link, "LagFormat", 7);
        data.crossProject = flagOf(link, "CrossProject");
        data.crossProjectName = childText(link, "CrossProjectName");
        task.predecessors.push_back(std::move(data));
    }
    readExtendedValuesFrom(plan, lists.attribute, task.extended);
    return task;
}

// The number of elements named `name` under `parent`: room for that many rows is made at once, so a
// table of 100,000 is not moved (and held twice) as it grows.
size_t countOf(pugi::xml_node parent, const char* name)
{
    const auto children = parent.children(name);
    return static_cast<size_t>(std::distance(children.begin(), children.end()));
}

void readTasks(PlanData& plan, const std::string& fullname)
{
    long position = 0;
    const std::size_t count = countOf(plan.project.child("Tasks"), "Task");
    plan.tasks.reserve(count);
    plan.figures.reserveFile(count + 1);
    PlanFigures::FileTask figures;
    for (pugi::xml_node node : plan.project.child("Tasks").children("Task")) {
        TaskData task = readTask(plan, node, position, fullname, figures);
        if (task.uid == 0 && !plan.summary && !(node.child("ID") && task.id != 0)) {
            plan.summary = std::move(task);
            plan.summary->outlineLevel = 0;
            plan.figures.keepFileSummary(figures);
            continue;
        }
        ++position;
        if (!node.child("ID")) task.id = position;
        plan.figures.keepFile(static_cast<long>(plan.tasks.size()), figures);
        plan.tasks.push_back(std::move(task));
    }
    // Rows stand in ID order; files nearly always are already.
    const auto byId = [&](std::size_t a, std::size_t b) { return plan.tasks[a].id < plan.tasks[b].id; };
    std::vector<std::size_t> order(plan.tasks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!std::is_sorted(order.begin(), order.end(), byId)) {
        std::stable_sort(order.begin(), order.end(), byId);
        std::vector<TaskData> sorted;
        sorted.reserve(plan.tasks.size());
        for (std::size_t row : order)
            sorted.push_back(std::move(plan.tasks[row]));
        plan.tasks = std::move(sorted);
        plan.figures.reorderFile(order);
    }
    plan.taskRowByUid.reserve(plan.tasks.size());
    for (size_t row = 0; row < plan.tasks.size(); ++row) {
        long uid = plan.tasks[row].uid;
        if ((plan.summary && plan.summary->uid == uid) || !plan.taskRowByUid.emplace(uid, row).second)
            fail(fullname, "two tasks have the unique id " + std::to_string(uid) + ".");
    }
}

// Parents, children, places among siblings and a sound outline level for every row. Outline
// numbers are made only when asked for: a plan nested a hundred thousand levels deep would
// otherwise hold numbers as long as its depth for every task.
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
        task.outlinePosition = ++counters[static_cast<size_t>(level - 1)];
        if (!stack.empty()) {
            task.parent = stack.back();
            plan.tasks[static_cast<size_t>(stack.back())].children.push_back(static_cast<long>(row));
        }
        stack.push_back(static_cast<long>(row));
    }
}

// A link to a task the plan does not hold is left out (the plan is still worth charting) and
// counted for the notice.
void buildLinks(PlanData& plan, const std::string& fullname)
{
    long leftOut = 0;
    for (size_t row = 0; row < plan.tasks.size(); ++row) {
        auto& links = plan.tasks[row].predecessors;
        for (auto link = links.begin(); link != links.end();) {
            if (link->crossProject) {
                ++link;
                continue;
            }
            auto found = plan.taskRowByUid.find(link->predecessorUid);
            if (found == plan.taskRowByUid.end()) {
                ++leftOut;
                link = links.erase(link);
                continue;
            }
            if (link->type < 0 || link->type > 3)
                fail(fullname, "the " + describeTask(plan.tasks[row].uid) + " has a link of unknown type " +
                                   std::to_string(link->type) + ".");
            plan.tasks[static_cast<size_t>(found->second)].successors.push_back(static_cast<long>(row));
            ++link;
        }
    }
    if (leftOut > 0)
        plan.notices.push_back(
            "The plan \"" + fullname + "\": " + std::to_string(leftOut) +
            (leftOut == 1 ? " link names a predecessor that the plan does not hold; it was left out."
                          : " links name predecessors that the plan does not hold; they were left out."));
}

// Tasks nested deeper than a chart holds are counted for the notice.
void countDeepTasks(PlanData& plan, const std::string& fullname)
{
    const auto deep = std::count_if(plan.tasks.begin(), plan.tasks.end(), [](const TaskData& task) {
        return !task.isNull && task.outlineLevel > deepestChartedLevel;
    });
    if (deep > 0)
        plan.notices.push_back("The plan \"" + fullname + "\": " + std::to_string(deep) +
                               (deep == 1 ? " task lies" : " tasks lie") + " below outline level " +
                               std::to_string(deepestChartedLevel) + " and " + (deep == 1 ? "is" : "are") +
                               " left out: a chart holds " + std::to_string(deepestChartedLevel) +
                               " outline levels.");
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
    plan.assignments.reserve(countOf(plan.project.child("Assignments"), "Assignment"));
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

// The XML reader checks no characters: a name in another encoding, or one holding a reference such
// as &#xFFFE;, would reach the charts (whose files take only UTF-8) and the text shaper. A plan's
// texts are put right once, here, by the rule of every text that goes into XML or is drawn.
void putTextsRight(pugi::xml_node root)
{
    for (pugi::xml_node node = root; node;) {
        if (*node.value() && !common::isXmlChars(node.value())) {
            const std::string right = common::toXmlChars(node.value());
            node.type() == pugi::node_element ? (void)node.text().set(right.c_str())
                                              : (void)node.set_value(right.c_str());
        }
        for (pugi::xml_attribute attribute : node.attributes())
            if (!common::isXmlChars(attribute.value()))
                attribute.set_value(common::toXmlChars(attribute.value()).c_str());
        // Depth first, without recursion: a plan may nest deep.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        node = node && node != root ? node.next_sibling() : pugi::xml_node();
    }
}

// `textsRight` when every text of the parsed plan is known to be right already (textsAreRight).
PlanData readDocument(PlanData plan, const std::string& fullname, bool textsRight)
{
    pugi::xml_node root = plan.document->document_element();
    if (!root || std::strcmp(root.name(), "Project") != 0 ||
        std::strcmp(root.attribute("xmlns").as_string(planNamespace), planNamespace) != 0)
        fail(fullname, std::string("it is XML but not a Microsoft Project plan (the root element is \"") +
                           (root ? root.name() : "") + "\").");
    if (!textsRight) putTextsRight(root);
    plan.project = root;
    plan.fullname = fullname;
    try {
        plan.lengths.minutesPerDay = doubleOf(root, "MinutesPerDay", 480);
        plan.lengths.minutesPerWeek = doubleOf(root, "MinutesPerWeek", 2400);
        plan.lengths.daysPerMonth = doubleOf(root, "DaysPerMonth", 20);
        if (plan.lengths.minutesPerDay <= 0) plan.lengths.minutesPerDay = 480;
        if (plan.lengths.minutesPerWeek <= 0) plan.lengths.minutesPerWeek = plan.lengths.minutesPerDay * 5;
        if (plan.lengths.daysPerMonth <= 0) plan.lengths.daysPerMonth = 20;
        plan.durationFormat = longOf(root, "DurationFormat", 7);
        plan.workFormat = longOf(root, "WorkFormat", 2);
        plan.weekStartDay = intOf(root, "WeekStartDay", 0);
        plan.calendarUid = longOf(root, "CalendarUID", 1);
        plan.saveVersion = longOf(root, "SaveVersion", 0);
        readExtendedNames(plan);
        checkPlanDates(root, fullname);
        readCalendars(plan);
        readTasks(plan, fullname);
        buildOutline(plan);
        countDeepTasks(plan, fullname);
        buildLinks(plan, fullname);
        readResources(plan, fullname);
        readAssignments(plan, fullname);
        readTimephasedRecords(plan);
    } catch (const NumberOutOfRange& bad) {
        fail(fullname,
             "the value \"" + bad.text + "\" of <" + bad.element + "> is not a number a plan can hold.");
    }
    return plan;
}

} // namespace

std::string outlineNumberOf(const PlanData& plan, long row)
{
    const TaskData& task = plan.tasks[static_cast<size_t>(row)];
    if (!task.outlineNumber.empty() || task.outlinePosition == 0) return task.outlineNumber;
    std::vector<int> positions;
    for (long at = row; at >= 0; at = plan.tasks[static_cast<size_t>(at)].parent)
        positions.push_back(plan.tasks[static_cast<size_t>(at)].outlinePosition);
    std::string number;
    for (auto position = positions.rbegin(); position != positions.rend(); ++position)
        number += (number.empty() ? "" : ".") + std::to_string(*position);
    return number;
}

std::string childText(pugi::xml_node node, const char* name)
{
    return node.child(name).child_value();
}

std::optional<long> wholeNumberText(const char* text)
{
    const char* end = nullptr;
    const double value = leadingNumber(text, &end);
    if (end == text) return std::nullopt;
    const double rounded = std::round(value);
    if (!fits<long>(rounded)) return std::nullopt;
    return static_cast<long>(rounded);
}

double numberText(const char* text)
{
    const char* end = nullptr;
    const double value = leadingNumber(text, &end);
    return std::isfinite(value) ? value : 0;
}

namespace {

// The text of an element that holds only text is kept in the element itself, not in a node of
// its own beneath it: a plan is nearly all such elements, and this halves the nodes it takes.
constexpr unsigned planParse = pugi::parse_default | pugi::parse_embed_pcdata;

void checkParsed(const pugi::xml_parse_result& result, const std::string& fullname)
{
    if (!result)
        fail(fullname, std::string("it is not a readable XML file (") + result.description() + " at byte " +
                           std::to_string(result.offset) + ").");
}

// Whether the character reference at `at` ("&#" and its digits) names a character XML allows. One
// the reader would not take at all is let through: a reference is the one way the reader makes a
// character the bytes do not hold, and only one it takes can make a wrong one.
bool referenceIsRight(std::string_view xml, std::size_t at)
{
    std::size_t digit = at + 2;
    const bool hex = digit < xml.size() && xml[digit] == 'x';
    if (hex) ++digit;
    unsigned long point = 0;
    for (; digit < xml.size() && xml[digit] != ';'; ++digit) {
        const char c = xml[digit];
        const int value = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (value < 0 || point > 0x10FFFF) return false;
        point = point * (hex ? 16 : 10) + static_cast<unsigned long>(value);
    }
    if (point < 0x20) return point == '\t' || point == '\n' || point == '\r';
    return point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF) && point != 0xFFFE && point != 0xFFFF;
}

// Whether the texts a plan parses to need no putting right, told from the file's bytes before they
// are parsed (a parse in place changes them): a file of UTF-8 whose every character XML allows and
// whose character references each name one too parses only to such texts. One pass over the bytes
// instead of a walk over every node.
bool bytesAreRight(std::string_view xml)
{
    for (std::size_t at = xml.find("&#"); at != std::string_view::npos; at = xml.find("&#", at + 2))
        if (!referenceIsRight(xml, at)) return false;
    return common::isXmlChars(xml);
}

bool textsAreRight(bool bytesRight, const pugi::xml_parse_result& result)
{
    return bytesRight && result.encoding == pugi::encoding_utf8;
}

} // namespace

// The default parse keeps DOCTYPE declarations out and expands only the five predefined
// entities: no external entity is ever fetched.
PlanData readPlanText(std::string_view xml, const std::string& fullname)
{
    PlanData plan;
    const bool bytesRight = bytesAreRight(xml);
    const pugi::xml_parse_result result =
        plan.document->load_buffer(xml.data(), xml.size(), planParse, pugi::encoding_auto);
    checkParsed(result, fullname);
    return readDocument(std::move(plan), fullname, textsAreRight(bytesRight, result));
}

PlanData readPlanFile(const std::string& diskPath, const std::string& fullname)
{
    // What the path names is looked at first: opening a pipe would wait for a writer for ever.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(diskPath, ec);
    switch (status.type()) {
    case std::filesystem::file_type::regular:
        break;
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
        fail(fullname, "the file does not exist or cannot be read.");
    case std::filesystem::file_type::directory:
        fail(fullname, "it is a folder, not a plan file.");
    case std::filesystem::file_type::fifo:
        fail(fullname, "it is a pipe, not a plan file.");
    case std::filesystem::file_type::socket:
        fail(fullname, "it is a socket, not a plan file.");
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        fail(fullname, "it is a device, not a plan file.");
    default:
        fail(fullname, "it is not a regular file.");
    }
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
    const bool bytesRight = bytesAreRight(std::string_view(bytes.get(), length));
    PlanData plan;
    const pugi::xml_parse_result result =
        plan.document->load_buffer_inplace_own(bytes.release(), length, planParse, pugi::encoding_auto);
    checkParsed(result, fullname);
    return readDocument(std::move(plan), fullname, textsAreRight(bytesRight, result));
}

} // namespace platform::planfile
