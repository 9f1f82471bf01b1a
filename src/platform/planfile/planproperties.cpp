// The plan's own members: properties, calendar, collections and the view model.
#include "platform/planfile/plandocument.h"

#include "common/errors.h"
#include "common/text.h"
#include "platform/planfile/application.h"
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <optional>
#include <utility>

namespace platform::planfile {

namespace {

// applyView accepts a name only from these two lists and keeps the spelling written here. Renaming
// an entry therefore changes what callers may ask for, what currentview() returns and what
// inResourceView() matches.
const std::vector<std::string> taskViews = {"Gantt Chart", "Tracking Gantt", "Task Usage", "Calendar",
                                            "Network Diagram"};
const std::vector<std::string> resourceViews = {"Resource Sheet", "Resource Usage", "Resource Graph"};

// A summary figure that comes back as text counts as 0, so the four typed money getters below can
// return a plain double.
double numberOf(const Variant& value)
{
    return value.isNumber() ? value.toDouble() : 0;
}

} // namespace

// ---- Project ----

std::shared_ptr<ProjectApplication> PlanDocument::application()
{
    // The plan holds its application only weakly, so it does not keep it alive. Locking gives the
    // caller a shared owner for as long as it needs one, and a null lock becomes an error instead
    // of a null result.
    auto owner = owner_.lock();
    if (!owner)
        throw common::AppError(common::err::objectRequired, "The application of this plan has ended.",
                               "Project");
    return owner;
}

// Each call makes a new list object over the same plan, so two results must not be compared by
// pointer. shared_from_this needs the plan to be owned by a shared_ptr already; the same holds for
// resources() and Calendar().
std::shared_ptr<TaskList> PlanDocument::tasks()
{
    return std::make_shared<PlanTaskList>(shared_from_this());
}

std::shared_ptr<ResourceList> PlanDocument::resources()
{
    return std::make_shared<PlanResourceList>(shared_from_this());
}

std::shared_ptr<Task> PlanDocument::projectsummarytask()
{
    return taskObject(summaryRow);
}

std::shared_ptr<ProjectCalendar> PlanDocument::Calendar()
{
    return std::make_shared<CalendarObject>(shared_from_this());
}

// A value set by the program wins over the file's element. The key must be spelled exactly as the
// setter writes it, as "title" is for the element Title. An element that is absent reads as empty
// text.
Variant PlanDocument::planText(const char* element, const char* key)
{
    auto written = data_.written.find(key);
    if (written != data_.written.end()) return written->second;
    return Variant(std::string(data_.project.child_value(element)));
}

// Looks in the written values first, as planText does, but an absent element gives the text "NA".
// Callers must therefore ask isDate() before they take date().
Variant PlanDocument::planDate(const char* element, const char* key)
{
    auto written = data_.written.find(key);
    if (written != data_.written.end()) return written->second;
    pugi::xml_node node = data_.project.child(element);
    return node ? valueOf(Kind::Date, node.child_value()) : Variant("NA");
}

// The name is brought to its key form once, and the literals below must be in that form. Most
// branches go through the typed getters, so that a member read by name and one read directly give
// the same answer.
Variant PlanDocument::get(const std::string& name)
{
    std::string key = common::keyOf(name);
    if (key == "title") return Variant(Title());
    if (key == "subject") return Variant(Subject());
    if (key == "author") return Variant(Author());
    // One key serves both lookups: "manager" is sought among the written values under that key,
    // then in the file as the element Manager. A new text member needs both spellings added here.
    if (key == "company" || key == "manager" || key == "category" || key == "keywords")
        return planText(key == "company"    ? "Company"
                        : key == "manager"  ? "Manager"
                        : key == "category" ? "Category"
                                            : "Keywords",
                        key.c_str());
    if (key == "comments") return Variant(Comments());
    if (key == "name" || key == "project") return Variant(project());
    if (key == "fullname") return Variant(fullname());
    if (key == "path") return Variant(Path());
    if (key == "resourcepoolname") return Variant(resourcepoolname());
    if (key == "version") return Variant(version());
    if (key == "start") return start();
    if (key == "finish") return Finish();
    if (key == "projectstart") return projectstart();
    if (key == "projectfinish") return projectfinish();
    if (key == "statusdate") return statusdate();
    if (key == "currentdate") return currentdate();
    if (key == "hoursperday") return Variant(HoursPerDay());
    if (key == "hoursperweek") return Variant(data_.lengths.minutesPerWeek / 60);
    if (key == "dayspermonth") return Variant(data_.lengths.daysPerMonth);
    if (key == "defaultdurationunits") return Variant(defaultdurationunits());
    if (key == "defaultworkunits") return Variant(defaultworkunits());
    if (key == "defaultstarttime") return defaultstarttime();
    if (key == "defaultfinishtime") return defaultfinishtime();
    if (key == "currentview") return Variant(currentview());
    if (key == "bcws") return Variant(BCWS());
    // These come straight from the summary task as it gives them. A text answer stays text here,
    // while "bcws" and the costs pass through numberOf and become 0.
    if (key == "bcwp" || key == "acwp" || key == "cv" || key == "sv") return projectsummarytask()->get(key);
    if (key == "actualcost") return Variant(actualcost());
    if (key == "cost") return Variant(COST());
    if (key == "baselinecost") return Variant(BaselineCost());
    // How the plan writes money; the empty text where the file leaves it out.
    if (key == "currencysymbol") return planText("CurrencySymbol", key.c_str());
    if (key == "currencysymbolposition" || key == "currencydigits") {
        const Variant text =
            planText(key == "currencydigits" ? "CurrencyDigits" : "CurrencySymbolPosition", key.c_str());
        // Text that is no whole number, the empty text of an absent element included, is answered
        // as empty text and not as 0, so a caller can tell "not given" from a real 0.
        const auto number = wholeNumberText(text.toText().c_str());
        return number ? Variant(*number) : Variant("");
    }
    unknownMember(name, "Project");
}

std::string PlanDocument::Title()
{
    return planText("Title", "title").toText();
}
void PlanDocument::Title(const std::string& title)
{
    // Only the written values change; the file's own element keeps its old text, and planText
    // finds this one before it.
    data_.written["title"] = Variant(title);
}
std::string PlanDocument::Subject()
{
    return planText("Subject", "subject").toText();
}
void PlanDocument::Subject(const std::string& subject)
{
    data_.written["subject"] = Variant(subject);
}
std::string PlanDocument::Author()
{
    return planText("Author", "author").toText();
}

// The name comes from the file's Name element, else from the last part of the full path, and loses
// its last extension either way: "C:\Plans\Road.v2.xml" gives "Road.v2". A dot in first place is
// kept, so ".plan" stays whole, and an empty name becomes "Project1".
std::string PlanDocument::project()
{
    std::string name = data_.project.child_value("Name");
    if (name.empty()) {
        name = data_.fullname;
        size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) name = name.substr(slash + 1);
    }
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name.empty() ? "Project1" : name;
}

std::string PlanDocument::fullname()
{
    // project() reads data_.fullname itself and does not call this method, so the two fallbacks
    // cannot run in a circle.
    return data_.fullname.empty() ? project() : data_.fullname;
}

std::string PlanDocument::Path()
{
    // Both slash styles count. "C:\Plans\Road.xml" gives "C:\Plans", and a name without a slash
    // gives empty text.
    size_t slash = data_.fullname.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : data_.fullname.substr(0, slash);
}

// Plan files do not record a resource pool; the plan is its own pool.
std::string PlanDocument::resourcepoolname()
{
    return fullname();
}

std::string PlanDocument::version()
{
    return data_.saveVersion > 0 ? std::to_string(data_.saveVersion) + ".0" : std::string("11.0");
}

// The plan's start and finish as a chart needs them: widened to its tasks' dates where a task
// starts before the file's start or ends after its finish (files saved with a later start date
// than their first tasks, or with manually scheduled tasks outside the plan), so that a chart
// window taken from them holds every task. A file whose finish lies before its start gets the
// span of its tasks; without dated tasks its two dates are swapped. A task added without dates
// holds only the placeholder dates it was added with, which say nothing of the plan's span.
std::pair<Variant, Variant> PlanDocument::spanOfPlanAndTasks()
{
    Variant start = planDate("StartDate", "projectstart"), finish = planDate("FinishDate", "projectfinish");
    std::optional<common::DateTime> first, last;
    for (long row = 0; row < static_cast<long>(data_.tasks.size()); ++row) {
        const TaskData& task = data_.tasks[static_cast<size_t>(row)];
        if (task.isNull || task.defaultDates) continue;
        // A task's dates as its graphs' values read them, the plan's figures read once.
        const auto [from, to] = figures_.taskDates(*this, row);
        // The two ends are tested apart, so a task that has only a start still moves the first
        // date.
        if (from && (!first || *from < *first)) first = from;
        if (to && (!last || *to > *last)) last = to;
    }
    // Ends taken from different tasks can cross: one task with only a start on 10 May and another
    // with only a finish on 3 May. Such a span means nothing, so both ends are dropped and the
    // plan's own dates stand.
    if (first && last && *last < *first) first = last = std::nullopt;
    if (start.isDate() && finish.isDate() && finish.date() < start.date()) {
        if (!first) return {finish, start};
        return {Variant(*first), Variant(*last)};
    }
    // The span only ever grows: a plan of 10 to 20 May with tasks from 8 to 18 May gives 8 to 20
    // May. A plan date that is "NA" is replaced by the tasks' date.
    if (first && (!start.isDate() || *first < start.date())) start = Variant(*first);
    if (last && (!finish.isDate() || *last > finish.date())) finish = Variant(*last);
    return {start, finish};
}

// Found once until the plan changes: the start and the finish are asked one after the other, and
// each walks every task.
Variant PlanDocument::start()
{
    if (!span_) span_ = spanOfPlanAndTasks();
    return span_->first;
}
Variant PlanDocument::Finish()
{
    if (!span_) span_ = spanOfPlanAndTasks();
    return span_->second;
}
Variant PlanDocument::projectstart()
{
    // This gives the widened start, which may differ from the date last set: with projectstart set
    // to 10 May and a task starting on 8 May, it returns 8 May.
    return start();
}
Variant PlanDocument::projectfinish()
{
    return Finish();
}

void PlanDocument::projectstart(const Variant& date)
{
    changed();
    // spanOfPlanAndTasks looks under this same key, so the date set here takes the place of the
    // file's StartDate the next time the span is found.
    data_.written["projectstart"] = Variant(dateOf(date, "projectstart"));
}

void PlanDocument::projectfinish(const Variant& date)
{
    changed();
    data_.written["projectfinish"] = Variant(dateOf(date, "projectfinish"));
}

Variant PlanDocument::statusdate()
{
    return planDate("StatusDate", "statusdate");
}

Variant PlanDocument::currentdate()
{
    Variant date = planDate("CurrentDate", "currentdate");
    // Without a date in the plan this falls back to the clock in the options, so two calls may
    // differ.
    return date.isDate() ? date : Variant(options_->now());
}

// Takes the status date, then the current date, but never the clock. An empty result tells
// earnedValueToStatus that its reader measures at a moving moment and must not be kept.
std::optional<common::DateTime> PlanDocument::heldStatusDate()
{
    Variant date = statusdate();
    if (!date.isDate()) date = planDate("CurrentDate", "currentdate");
    if (!date.isDate()) return std::nullopt;
    return date.date();
}

void PlanDocument::statusdate(const Variant& date)
{
    changed();
    data_.written["statusdate"] = Variant(dateOf(date, "statusdate"));
}

void PlanDocument::currentdate(const Variant& date)
{
    changed();
    data_.written["currentdate"] = Variant(dateOf(date, "currentdate"));
}

double PlanDocument::HoursPerDay()
{
    return data_.lengths.minutesPerDay / 60;
}

long PlanDocument::defaultdurationunits()
{
    long code = data_.durationFormat;
    // Codes 35 to 44 map onto 3 to 12, so 39 becomes 7. Whatever is still outside 3 to 12 is
    // answered as 7.
    if (code >= 35 && code <= 44) code -= 32; // estimated forms name the same unit
    return code >= 3 && code <= 12 ? code : 7;
}

std::string PlanDocument::defaultworkunits()
{
    // Plan files number work units 1 minutes .. 5 months; the application uses the duration codes.
    switch (data_.workFormat) {
    // A format n from 1 to 5 becomes 2n + 1, so 4 gives "9"; any other format is answered as 2 is.
    // The result is text, unlike the number from defaultdurationunits.
    case 1:
        return "3";
    case 2:
        return "5";
    case 3:
        return "7";
    case 4:
        return "9";
    case 5:
        return "11";
    default:
        return "5";
    }
}

Variant PlanDocument::defaultstarttime()
{
    // A time that is absent or cannot be read counts as 480 minutes, 08:00. The date part, 30
    // December 1899, is day zero of automation dates, so the value stands for a time of day alone:
    // 510 minutes give 08:30.
    int minutes = parseTimeOfDay(data_.project.child_value("DefaultStartTime")).value_or(8 * 60);
    return Variant(common::makeDate(1899, 12, 30, minutes / 60, minutes % 60));
}

Variant PlanDocument::defaultfinishtime()
{
    int minutes = parseTimeOfDay(data_.project.child_value("DefaultFinishTime")).value_or(17 * 60);
    return Variant(common::makeDate(1899, 12, 30, minutes / 60, minutes % 60));
}

Subprojects PlanDocument::subprojects()
{
    // The count is optional so that a plan with no subprojects is remembered too; a plain 0 could
    // not be told from "not counted yet", and every call would walk the tasks again.
    if (!subprojectCount_) {
        long count = 0;
        for (const TaskData& task : data_.tasks)
            if (!task.isNull && std::strcmp(task.node.child_value("IsSubproject"), "1") == 0) ++count;
        subprojectCount_ = count;
    }
    Subprojects result;
    result.number = *subprojectCount_;
    return result;
}

std::string PlanDocument::currentview()
{
    return currentView_;
}
std::vector<std::string> PlanDocument::TaskViewList()
{
    return taskViews;
}
std::vector<std::string> PlanDocument::resourceViewList()
{
    return resourceViews;
}

double PlanDocument::BCWS()
{
    return numberOf(projectsummarytask()->get("bcws"));
}
double PlanDocument::actualcost()
{
    return numberOf(projectsummarytask()->get("actualcost"));
}
double PlanDocument::COST()
{
    return numberOf(projectsummarytask()->get("cost"));
}
double PlanDocument::BaselineCost()
{
    return numberOf(projectsummarytask()->get("baselinecost"));
}

void PlanDocument::AutoSplitTasks(bool split)
{
    data_.written["autosplittasks"] = Variant(split);
}

// Replaces the plan calendar's week, hours and days off together. It also clears the hours per
// weekday and the names of days off, so weekdetails and dayexceptions must be called after it, not
// before.
void PlanDocument::workingcalendar(const WorkingCalendar& calendar)
{
    changed();
    // Indexing makes the entry when the plan holds no calendar under this UID, which is why the
    // UID and a name are filled in next.
    CalendarData& own = data_.calendars[data_.calendarUid];
    own.uid = data_.calendarUid;
    if (own.name.empty()) own.name = "Standard";
    own.baseUid = -1;
    for (int day = 1; day <= 7; ++day)
        own.weekdays[day] = calendar.working[static_cast<size_t>(day)];
    own.hours = calendar.hours;
    for (auto& hours : own.dayHours)
        hours.clear();
    setdaysoff(calendar.daysOff, {});
    // Weekdays arrive as 1 to 7 and are kept as 0 to 6, the form periodStart counts weeks with. A
    // value out of range is clamped first: 0 becomes 1 and is kept as 0, 9 becomes 7 and is kept
    // as 6.
    data_.weekStartDay = std::clamp(calendar.weekStart, 1, 7) - 1;
    data_.lengths.minutesPerDay = calendar.minutesPerDay;
    data_.lengths.minutesPerWeek = calendar.minutesPerWeek;
    // The default times are the working day's bounds, as the plan's own reading of them sees them.
    if (!calendar.hours.empty()) {
        // Writes into the plan's XML and not into the written values, because defaultstarttime and
        // defaultfinishtime parse the element. 510 minutes become "08:30:00"; the remainder by 100
        // holds the hours to two digits.
        auto time = [&](const char* name, int minutes) {
            pugi::xml_node node = data_.project.child(name);
            if (!node) node = data_.project.append_child(name);
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:00", minutes / 60 % 100, minutes % 60);
            node.text().set(text);
        };
        // A negative default means none was given, and the first working time's start is used, as
        // the last one's end is below. Hours of 480 to 720 and 780 to 1020 give 08:00:00 and
        // 17:00:00, which relies on the list being in time order.
        time("DefaultStartTime",
             calendar.defaultStart >= 0 ? calendar.defaultStart : calendar.hours.front().first);
        time("DefaultFinishTime",
             calendar.defaultFinish >= 0 ? calendar.defaultFinish : calendar.hours.back().second);
    }
}

// Rebuilds the exception list from scratch and does not call changed() itself; both callers here
// do so first.
void PlanDocument::setdaysoff(const std::vector<common::DateTime>& daysOff,
                              const std::map<common::DateTime, std::string>& names)
{
    CalendarData& own = data_.calendars[data_.calendarUid];
    // Days off in a row are one exception, from the first midnight to the last day's 23:59.
    own.exceptions.clear();
    // The days are cut to midnight, sorted and freed of duplicates because the loop below compares
    // each day only with the last exception made.
    std::vector<common::DateTime> days;
    for (const common::DateTime day : daysOff)
        days.push_back(common::startOfDay(day));
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (const common::DateTime day : days) {
        const common::DateTime last = common::addMinutes(day, 24 * 60 - 1);
        // Names are found by midnight, so the map's keys must be the start of their day. Days
        // without a name share the empty one and can join each other.
        const auto named = names.find(day);
        const std::string name = named == names.end() ? std::string() : named->second;
        // With 24 and 25 December under one name, the first exception ends on the 24th at 23:59; a
        // day later equals the 25th at 23:59, so it is stretched. A different name starts a new
        // exception, so each holiday keeps its own.
        if (!own.exceptions.empty() && common::addDays(own.exceptions.back().to, 1) == last &&
            own.exceptions.back().name == name) {
            own.exceptions.back().to = last;
        } else {
            CalendarException off{day, last};
            off.name = name;
            own.exceptions.push_back(off);
        }
    }
}

// Sets the hours per weekday and gives names to the days off already held. Every exception is
// rebuilt as a plain day off, losing its own hours and repeat pattern, so dayexceptions has to
// come afterwards.
void PlanDocument::weekdetails(const WeekdayHours& hours,
                               const std::map<common::DateTime, std::string>& names)
{
    changed();
    CalendarData& own = data_.calendars[data_.calendarUid];
    for (int day = 1; day <= 7; ++day)
        own.dayHours[day] = hours[static_cast<size_t>(day)];
    // The exceptions are unfolded into single days before setdaysoff clears them. One that runs
    // from 24 December 00:00 to 25 December 23:59 gives two days, which may then part again under
    // different names.
    std::vector<common::DateTime> days;
    for (const CalendarException& off : own.exceptions)
        for (auto day = common::startOfDay(off.from); day <= off.to; day = common::addDays(day, 1))
            days.push_back(day);
    setdaysoff(days, names);
}

// Takes the place of all exceptions held, days off from setdaysoff included. Entries are kept in
// the order given, neither sorted nor joined, and a period below 1 is kept as 1.
void PlanDocument::dayexceptions(const std::vector<DayException>& exceptions)
{
    changed();
    CalendarData& own = data_.calendars[data_.calendarUid];
    own.exceptions.clear();
    for (const DayException& e : exceptions) {
        CalendarException kept{e.from, e.to, e.working};
        kept.type = e.type, kept.period = std::max(1, e.period), kept.daysOfWeek = e.daysOfWeek;
        kept.month = e.month, kept.monthDay = e.monthDay, kept.monthItem = e.monthItem;
        kept.monthPosition = e.monthPosition, kept.name = e.name, kept.hours = e.hours;
        own.exceptions.push_back(kept);
    }
}

// The plan's comments are the notes of its summary task.
void PlanDocument::Comments(const std::string& text)
{
    changed();
    // The text is stored with the summary row and not among the plan's own written values, so
    // planText would not find it; reading has to go through Comments().
    taskAt(summaryRow).written[writtenKey(taskField("notes"), "notes")] = Variant(text);
}

std::string PlanDocument::Comments()
{
    return taskValue(summaryRow, "notes").toText();
}

// ---- views ----

bool PlanDocument::inResourceView() const
{
    // An exact comparison is enough for a view set by applyView, which stores the list's own
    // spelling.
    return std::find(resourceViews.begin(), resourceViews.end(), currentView_) != resourceViews.end();
}

void PlanDocument::applyView(const std::string& name)
{
    // Case and outer blanks are ignored: " gantt chart " selects "Gantt Chart". An unknown name
    // throws and leaves the current view as it was.
    for (const auto* list : {&taskViews, &resourceViews})
        for (const std::string& view : *list)
            if (common::iequals(view, common::trim(name))) {
                currentView_ = view;
                return;
            }
    throw common::AppError(1004, "The view \"" + name + "\" does not exist.", "ViewApply");
}

std::vector<long> PlanDocument::visibleRows() const
{
    std::vector<long> rows;
    rows.reserve(data_.tasks.size() + 1);
    if (options_->showProjectSummaryTask) rows.push_back(summaryRow);
    // Rows are indexes into data_.tasks in their stored order, after the summary row if it is
    // shown. Null rows are included, so a caller that reads a task must check isNull itself.
    for (size_t row = 0; row < data_.tasks.size(); ++row)
        rows.push_back(static_cast<long>(row));
    return rows;
}

} // namespace platform::planfile
