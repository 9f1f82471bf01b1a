#include "platform/planfile/mspdiwriter.h"

#include "common/errors.h"
#include "common/utf8.h"
#include "platform/files/replacingfile.h"
#include "platform/planfile/calendar.h"
#include "platform/planfile/fieldids.h"
#include "platform/planfile/plandocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::planfile {

namespace {

// A chart's text can hold anything; the file holds only what XML 1.0 allows, or no reader opens it.
void text(pugi::xml_node parent, const char* name, const std::string& value)
{
    parent.append_child(name).text().set(common::toXmlChars(value).c_str());
}

void number(pugi::xml_node parent, const char* name, long value)
{
    text(parent, name, std::to_string(value));
}

void date(pugi::xml_node parent, const char* name, const Variant& value)
{
    if (value.isDate()) text(parent, name, isoDateText(value.date()));
}

std::string minuteText(int minutes)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:00", minutes / 60 % 100, minutes % 60);
    return buffer;
}

std::string timeText(const Variant& value)
{
    return minuteText(common::hourOf(value.date()) * 60 + common::minuteOf(value.date()));
}

// The days an exception covers, in order: each midnight from its first day to its last that its rule
// takes (a yearly holiday over five years, five days). A rule over more days than a plan's century
// is read no further.
std::vector<common::DateTime> coveredDays(const CalendarException& exception)
{
    constexpr long kDaysRead = 36600;
    std::vector<common::DateTime> days;
    long n = 0;
    for (auto day = common::startOfDay(exception.from); day <= exception.to && n < kDaysRead;
         day = common::addDays(day, 1), ++n)
        if (exceptionCovers(exception, day)) days.push_back(day);
    return days;
}

// The working week of the calendar the file is written with: the plan calendar's working weekdays,
// each working the calendar's day (the standard day when it has none of its own), and the days its
// exceptions change: a day off works nothing, a working day its own times (its weekday's, or the
// standard day, when it gives none).
class WrittenWeek {
  public:
    explicit WrittenWeek(const PlanData& data)
    {
        auto found = data.calendars.find(data.calendarUid);
        const CalendarData* calendar = found == data.calendars.end() ? nullptr : &found->second;
        for (int weekday = 1; weekday <= 7; ++weekday)
            spans_[static_cast<size_t>(weekday)] = weekdayHours(data, data.calendarUid, weekday);
        for (int weekday = 1; weekday <= 7; ++weekday)
            weekMinutes_ += within(weekday, 0, 24 * 60);
        if (calendar)
            for (const CalendarException& exception : calendar->exceptions)
                for (const common::DateTime day : coveredDays(exception)) {
                    std::vector<std::pair<int, int>> hours;
                    if (exception.working) {
                        hours = exception.hours;
                        if (hours.empty()) hours = spans_[static_cast<size_t>(common::weekdayOf(day))];
                        if (hours.empty()) hours = {{8 * 60, 12 * 60}, {13 * 60, 17 * 60}};
                    }
                    changed_[day] = std::move(hours); // a later exception overrides an earlier one
                }
    }

    const std::vector<std::pair<int, int>>& spans(int weekday) const
    {
        return spans_[static_cast<size_t>(weekday)];
    }

    // The working minutes from one date to a later one: the parts of the first and the last day,
    // whole weeks at once, and the days left over; then the working time of the days off between.
    double minutesBetween(common::DateTime from, common::DateTime to) const
    {
        if (to <= from) return 0;
        const common::DateTime firstDay = common::startOfDay(from), lastDay = common::startOfDay(to);
        const int fromMinute = static_cast<int>((from - firstDay).count());
        const int toMinute = static_cast<int>((to - lastDay).count());
        double total = 0;
        if (firstDay == lastDay) {
            total = within(common::weekdayOf(firstDay), fromMinute, toMinute);
        } else {
            total = within(common::weekdayOf(firstDay), fromMinute, 24 * 60) +
                    within(common::weekdayOf(lastDay), 0, toMinute);
            const long between = common::daysBetween(firstDay, lastDay) - 1;
            total += static_cast<double>(between / 7) * weekMinutes_;
            for (long k = 1; k <= between % 7; ++k)
                total += within(common::weekdayOf(common::addDays(lastDay, -k)), 0, 24 * 60);
        }
        for (auto day = changed_.lower_bound(firstDay); day != changed_.end() && day->first <= lastDay;
             ++day) {
            const int a = day->first == firstDay ? fromMinute : 0,
                      b = day->first == lastDay ? toMinute : 24 * 60;
            total += within(day->second, a, b) - within(common::weekdayOf(day->first), a, b);
        }
        return total;
    }

    // The first working minute at or after a moment; the moment itself when the week has none.
    common::DateTime firstWorkingFrom(common::DateTime from) const
    {
        if (weekMinutes_ <= 0) return from;
        common::DateTime day = common::startOfDay(from);
        int minute = static_cast<int>((from - day).count());
        for (int n = 0; n < 3660; ++n, day = common::addDays(day, 1), minute = 0) {
            const auto changed = changed_.find(day);
            for (const auto& [start, finish] : changed != changed_.end()
                                                   ? changed->second
                                                   : spans_[static_cast<size_t>(common::weekdayOf(day))])
                if (finish > minute) return common::addMinutes(day, std::max(start, minute));
        }
        return from;
    }

  private:
    // The working minutes of a weekday, or of working times, between two minutes of the day.
    double within(int weekday, int from, int to) const
    {
        return within(spans_[static_cast<size_t>(weekday)], from, to);
    }
    static double within(const std::vector<std::pair<int, int>>& spans, int from, int to)
    {
        double minutes = 0;
        for (const auto& [start, finish] : spans)
            minutes += std::max(0, std::min(to, finish) - std::max(from, start));
        return minutes;
    }

    std::array<std::vector<std::pair<int, int>>, 8> spans_; // 1 Sunday .. 7 Saturday
    double weekMinutes_ = 0;
    std::map<common::DateTime, std::vector<std::pair<int, int>>> changed_; // days the exceptions change
};

// A task as the file holds it. A task with subtasks that was given no dates of its own spans them,
// as a plan application rolls a summary task up: from the earliest start to the latest finish, its
// baseline from the earliest baseline start to the latest baseline finish, its percent complete the
// subtasks' weighted by their working time (their plain mean when none has any), a subtask without
// one counting as not started, as the plan application reads it; none when no subtask has one. One that was
// given dates (a summary line's own bar) keeps them, as the chart shows them. A task nobody dated (a blank
// line, a line of texts alone) starts at the plan's first working moment and lasts no time; it holds no one
// to a date and takes no part in its summary.
struct WrittenTask {
    Variant start, finish, baselineStart, baselineFinish;
    double minutes = 0;
    std::optional<double> work; // minutes, where the task was given its work
    std::optional<long> percent;
    bool undated = false;
};

// Whether the task's field was set since the plan was read or the task added.
bool wasSet(const TaskData& task, const std::string& key)
{
    return task.written.count(writtenKey(taskField(key), key)) > 0;
}

// Whether the task was given a percent complete: a task of a new plan has none until one is set.
bool hasPercent(PlanDocument& plan, long row)
{
    const TaskData& task = plan.taskAt(row);
    return wasSet(task, "percentcomplete") || (task.node && task.node.child("PercentComplete"));
}

std::vector<WrittenTask> writtenTasks(PlanDocument& plan, const WrittenWeek& week)
{
    struct Rollup {
        std::optional<common::DateTime> first, last, baselineFirst, baselineLast;
        double weighted = 0, minutes = 0, percents = 0;
        long leaves = 0;
        bool anyPercent = false;
        double work = 0;
        bool allWork = true; // every subtask given its work, so that their sum is the summary's
    };
    auto widen = [](std::optional<common::DateTime>& first, std::optional<common::DateTime>& last,
                    const Variant& from, const Variant& to) {
        if (from.isDate() && (!first || from.date() < *first)) first = from.date();
        if (to.isDate() && (!last || to.date() > *last)) last = to.date();
    };
    const PlanData& data = plan.data();
    std::vector<WrittenTask> written(data.tasks.size());
    std::vector<Rollup> rollups(data.tasks.size());
    const Variant planStart = plan.projectstart();
    // Subtasks come after their summary task: from the last row up, each is whole before its parent.
    for (size_t row = data.tasks.size(); row-- > 0;) {
        const TaskData& task = data.tasks[row];
        if (task.isNull) continue;
        const long at = static_cast<long>(row);
        WrittenTask& w = written[row];
        const Rollup& own = rollups[row];
        const bool milestone = plan.taskValue(at, "milestone").toBool();
        const bool rolledUp = task.defaultDates && !task.children.empty() && own.first && own.last;
        w.undated = task.defaultDates && !rolledUp;
        w.start = rolledUp ? Variant(*own.first) : plan.taskValue(at, "start");
        w.finish = rolledUp ? Variant(*own.last) : plan.taskValue(at, "finish");
        if (w.undated && planStart.isDate())
            w.start = w.finish = Variant(week.firstWorkingFrom(planStart.date()));
        // A task given its own duration over its dates (a task whose work stops and starts again
        // works less than its span) keeps it.
        if (task.ownDuration && !w.undated)
            w.minutes = plan.taskValue(at, "duration").toDouble();
        else if (!milestone && !w.undated && w.start.isDate() && w.finish.isDate())
            w.minutes = week.minutesBetween(w.start.date(), w.finish.date());
        if (!w.undated && wasSet(task, "work"))
            w.work = plan.taskValue(at, "work").toDouble();
        else if (rolledUp && own.allWork)
            w.work = own.work; // a summary works what its subtasks work
        w.baselineStart = plan.taskValue(at, "baselinestart");
        w.baselineFinish = plan.taskValue(at, "baselinefinish");
        if (rolledUp && !w.baselineStart.isDate() && !w.baselineFinish.isDate() && own.baselineFirst &&
            own.baselineLast)
            w.baselineStart = Variant(*own.baselineFirst), w.baselineFinish = Variant(*own.baselineLast);
        // A summary given a percent complete of its own (the one its chart line shows) keeps it.
        if (rolledUp && !hasPercent(plan, at)) {
            if (own.leaves > 0 && own.anyPercent)
                w.percent =
                    std::lround(own.minutes > 0 ? own.weighted / own.minutes : own.percents / own.leaves);
        } else if (!w.undated && hasPercent(plan, at)) {
            w.percent = plan.taskValue(at, "percentcomplete").toLong();
        }
        if (task.parent < 0 || w.undated) continue;
        Rollup& up = rollups[static_cast<size_t>(task.parent)];
        widen(up.first, up.last, w.start, w.finish);
        widen(up.baselineFirst, up.baselineLast, w.baselineStart, w.baselineFinish);
        up.work += w.work.value_or(0);
        up.allWork = up.allWork && w.work.has_value();
        if (rolledUp) {
            up.weighted += own.weighted, up.minutes += own.minutes;
            up.percents += own.percents, up.leaves += own.leaves;
            up.anyPercent = up.anyPercent || own.anyPercent;
        } else {
            const double percent = static_cast<double>(w.percent.value_or(0));
            up.weighted += percent * w.minutes, up.minutes += w.minutes;
            up.percents += percent, ++up.leaves;
            up.anyPercent = up.anyPercent || w.percent.has_value();
        }
    }
    return written;
}

void writeCalendar(PlanDocument& plan, const WrittenWeek& week, pugi::xml_node calendars)
{
    const PlanData& data = plan.data();
    pugi::xml_node calendar = calendars.append_child("Calendar");
    number(calendar, "UID", data.calendarUid);
    auto found = data.calendars.find(data.calendarUid);
    text(calendar, "Name", found == data.calendars.end() ? "Standard" : found->second.name);
    number(calendar, "IsBaseCalendar", 1);
    number(calendar, "BaseCalendarUID", -1);
    pugi::xml_node weekDays = calendar.append_child("WeekDays");
    for (int day = 1; day <= 7; ++day) {
        pugi::xml_node weekDay = weekDays.append_child("WeekDay");
        number(weekDay, "DayType", day);
        const auto& spans = week.spans(day);
        number(weekDay, "DayWorking", spans.empty() ? 0 : 1);
        if (spans.empty()) continue;
        pugi::xml_node times = weekDay.append_child("WorkingTimes");
        for (const auto& [from, to] : spans) {
            pugi::xml_node time = times.append_child("WorkingTime");
            text(time, "FromTime", minuteText(from));
            text(time, "ToTime", minuteText(to));
        }
    }
    if (found == data.calendars.end()) return;
    // Every exception of the calendar, recurring ones with their rule and working ones with their times.
    pugi::xml_node exceptions;
    for (const CalendarException& off : found->second.exceptions) {
        if (!exceptions) exceptions = calendar.append_child("Exceptions");
        pugi::xml_node exception = exceptions.append_child("Exception");
        const bool plain = off.type == 1 && off.period == 1;
        number(exception, "EnteredByOccurrences", 0);
        pugi::xml_node period = exception.append_child("TimePeriod");
        text(period, "FromDate", isoDateText(common::startOfDay(off.from)));
        text(period, "ToDate", isoDateText(off.to));
        number(exception, "Occurrences",
               plain ? 1 : static_cast<long>(std::max<size_t>(1, coveredDays(off).size())));
        text(exception, "Name", !off.name.empty() ? off.name : off.working ? "Working" : "Nonworking");
        number(exception, "Type", off.type);
        if (!plain) {
            number(exception, "Period", off.period);
            if (off.type == 6 || off.type == 8) number(exception, "DaysOfWeek", off.daysOfWeek);
            if (off.type == 3 || off.type == 5) {
                number(exception, "MonthItem", off.monthItem);
                number(exception, "MonthPosition", off.monthPosition);
            }
            if (off.type == 2 || off.type == 3) number(exception, "Month", off.month);
            if (off.type == 2 || off.type == 4) number(exception, "MonthDay", off.monthDay);
        }
        number(exception, "DayWorking", off.working ? 1 : 0);
        if (!off.working || off.hours.empty()) continue;
        pugi::xml_node times = exception.append_child("WorkingTimes");
        for (const auto& [from, to] : off.hours) {
            pugi::xml_node time = times.append_child("WorkingTime");
            text(time, "FromTime", minuteText(from));
            text(time, "ToTime", minuteText(to));
        }
    }
}

void writeTask(PlanDocument& plan, pugi::xml_node tasks, long row, const WrittenTask& dates,
               const std::vector<long>& fieldIds)
{
    pugi::xml_node task = tasks.append_child("Task");
    number(task, "UID", plan.taskValue(row, "uniqueid").toLong());
    number(task, "ID", plan.taskValue(row, "id").toLong());
    text(task, "Name", plan.taskValue(row, "name").toText());
    number(task, "Type", 1); // fixed duration: the dates drawn are the dates kept
    if (row == summaryRow) {
        number(task, "OutlineLevel", 0);
        text(task, "Notes", plan.taskValue(row, "notes").toText());
        return;
    }
    text(task, "WBS", plan.taskValue(row, "wbs").toText());
    text(task, "OutlineNumber", plan.taskValue(row, "outlinenumber").toText());
    number(task, "OutlineLevel", plan.taskValue(row, "outlinelevel").toLong());
    const bool summary = plan.taskValue(row, "summary").toBool();
    const Variant& start = dates.start;
    date(task, "Start", start);
    date(task, "Finish", dates.finish);
    text(task, "Duration", durationText(dates.minutes));
    number(task, "DurationFormat", 7);
    if (dates.work) text(task, "Work", durationText(*dates.work));
    number(task, "Estimated", plan.taskValue(row, "estimated").toBool() ? 1 : 0);
    number(task, "Milestone", plan.taskValue(row, "milestone").toBool() ? 1 : 0);
    number(task, "Summary", summary ? 1 : 0);
    if (dates.percent) number(task, "PercentComplete", *dates.percent);
    date(task, "ActualStart", plan.taskValue(row, "actualstart"));
    date(task, "ActualFinish", plan.taskValue(row, "actualfinish"));
    // A start that was set holds the task there, as setting a start does in Microsoft Project
    // ("start no earlier than"), so planners that schedule the plan again keep its dates.
    if (!summary && !dates.undated && start.isDate()) {
        number(task, "ConstraintType", 4);
        text(task, "ConstraintDate", isoDateText(start.date()));
    }
    for (int n = 1; n <= 30; ++n) {
        std::string value = plan.taskValue(row, "text" + std::to_string(n)).toText();
        if (value.empty()) continue;
        pugi::xml_node attribute = task.append_child("ExtendedAttribute");
        number(attribute, "FieldID", fieldIds[static_cast<size_t>(n)]);
        text(attribute, "Value", value);
    }
    if (dates.baselineStart.isDate() || dates.baselineFinish.isDate()) {
        pugi::xml_node baseline = task.append_child("Baseline");
        number(baseline, "Number", 0);
        date(baseline, "Start", dates.baselineStart);
        date(baseline, "Finish", dates.baselineFinish);
    }
}

// The field ids of Text1..Text30, by their number.
std::vector<long> textFieldIds()
{
    std::vector<long> ids(31, 0);
    for (int n = 1; n <= 30; ++n)
        ids[static_cast<size_t>(n)] = taskFieldIdOf("text" + std::to_string(n));
    return ids;
}

// Everything of the file but the plan's tasks: the project, its fields, its calendar and the
// summary task, a small tree whatever the plan's size. Answers the Tasks element.
pugi::xml_node buildPlanFile(PlanDocument& plan, const std::string& fileName, pugi::xml_document& document)
{
    PlanData& data = plan.data();
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node project = document.append_child("Project");
    project.append_attribute("xmlns") = "http://schemas.microsoft.com/project";
    number(project, "SaveVersion", 14);
    text(project, "Name", fileName);
    text(project, "Title", plan.Title());
    text(project, "Subject", plan.Subject());
    text(project, "Author", plan.Author());
    date(project, "StartDate", plan.projectstart());
    date(project, "FinishDate", plan.projectfinish());
    number(project, "CalendarUID", data.calendarUid);
    text(project, "DefaultStartTime", timeText(plan.defaultstarttime()));
    text(project, "DefaultFinishTime", timeText(plan.defaultfinishtime()));
    number(project, "MinutesPerDay", static_cast<long>(data.lengths.minutesPerDay));
    number(project, "MinutesPerWeek", static_cast<long>(data.lengths.minutesPerWeek));
    number(project, "DaysPerMonth", static_cast<long>(data.lengths.daysPerMonth));
    number(project, "DurationFormat", data.durationFormat);
    number(project, "WorkFormat", data.workFormat);
    number(project, "WeekStartDay", data.weekStartDay);
    date(project, "StatusDate", plan.statusdate());
    if (data.written.count("currentdate") || data.project.child("CurrentDate"))
        date(project, "CurrentDate", plan.currentdate());

    const std::vector<long> fieldIds = textFieldIds();
    pugi::xml_node attributes = project.append_child("ExtendedAttributes");
    for (int n = 1; n <= 30; ++n) {
        pugi::xml_node attribute = attributes.append_child("ExtendedAttribute");
        number(attribute, "FieldID", fieldIds[static_cast<size_t>(n)]);
        text(attribute, "FieldName", "Text" + std::to_string(n));
        auto alias = data.written.find("alias:text" + std::to_string(n));
        if (alias != data.written.end()) text(attribute, "Alias", alias->second.toText());
    }
    const WrittenWeek week(data);
    writeCalendar(plan, week, project.append_child("Calendars"));
    pugi::xml_node tasks = project.append_child("Tasks");
    writeTask(plan, tasks, summaryRow, WrittenTask{}, fieldIds);
    return tasks;
}

// The text of a tree, or of one element of it, as the file holds it.
struct ToText final : pugi::xml_writer {
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// The plan's text goes to the file as it is made, in the file's own gathered writes: no copy of the
// whole text is held beside the document.
struct ToFile final : pugi::xml_writer {
    explicit ToFile(files::ReplacingFile& into) : file(into) {}
    void write(const void* data, size_t size) override { file.write(data, size); }
    files::ReplacingFile& file;
};

} // namespace

// The XML writer checks no characters, and a file holding one XML 1.0 does not allow is a file no
// other reader opens: it is read back, a line at a time, before it takes its name.
void checkXmlCharacters(const std::string& path, const std::string& target)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::vector<char> chunk(1 << 20);
    long line = 1;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk.data(), static_cast<size_t>(in.gcount()));
        // Up to the last line end, so that no character is cut between two reads.
        const size_t end = in ? text.rfind('\n') + 1 : text.size();
        if (end == 0) continue;
        const std::string_view whole(text.data(), end);
        if (!common::isXmlChars(whole)) {
            size_t at = 0;
            for (size_t next; (next = whole.find('\n', at)) != std::string_view::npos; at = next + 1, ++line)
                if (!common::isXmlChars(whole.substr(at, next + 1 - at))) break;
            throw common::AppError(common::err::badFile,
                                   "File: " + target + " cannot be written: its line " +
                                       std::to_string(line) + " would hold a character XML does not allow.",
                                   "MSProject");
        }
        line += static_cast<long>(std::count(whole.begin(), whole.end(), '\n'));
        text.erase(0, end);
    }
    if (in.bad() || !in.eof())
        throw common::AppError(common::err::badFile,
                               "File: " + target + " cannot be read back after it was written.", "MSProject");
}

namespace {

// The tree of one task at a time is held, not that of the whole plan, which took more memory
// than the chart it was made from: the tasks are written one by one where the file closes its
// Tasks element, each as it would stand inside the whole tree.
void savePlanFile(PlanDocument& plan, const std::string& fileName, files::ReplacingFile& file)
{
    pugi::xml_document document;
    const pugi::xml_node tasks = buildPlanFile(plan, fileName, document);
    ToText head;
    document.save(head, "\t", pugi::format_default, pugi::encoding_utf8);
    // No text inside the tree holds a raw "<": the last closing tag of Tasks is the element's own.
    const std::string closing = "\t</" + std::string(tasks.name()) + ">";
    const size_t end = head.text.rfind(closing);
    if (end == std::string::npos)
        throw common::AppError(common::err::badFile, "The plan " + fileName + " could not be made.",
                               "planfile");
    file.write(head.text.data(), end);

    const PlanData& data = plan.data();
    const std::vector<long> fieldIds = textFieldIds();
    const std::vector<WrittenTask> written = writtenTasks(plan, WrittenWeek(data));
    ToFile writer(file);
    pugi::xml_document one;
    for (long row = 0; row < static_cast<long>(data.tasks.size()); ++row) {
        if (data.tasks[static_cast<size_t>(row)].isNull) continue;
        writeTask(plan, one, row, written[static_cast<size_t>(row)], fieldIds);
        one.first_child().print(writer, "\t", pugi::format_default, pugi::encoding_utf8, 2);
        one.reset();
    }
    file.write(head.text.data() + end, head.text.size() - end);
    file.finishWriting();
    checkXmlCharacters(file.temporary(), file.target());
}

} // namespace

void writePlanFile(PlanDocument& plan, const std::string& path)
{
    files::ReplacingFile file(path);
    savePlanFile(plan, std::filesystem::path(path).filename().string(), file);
    file.commit();
}

std::string writeNewPlanFile(PlanDocument& plan, const std::string& folder, const std::string& stem)
{
    const std::filesystem::path base = std::filesystem::path(folder) / stem;
    files::ReplacingFile file(base.string() + ".xml", {}, files::Replaces::nothing);
    savePlanFile(plan, stem + ".xml", file);
    for (int n = 1;; ++n) {
        const std::string name = base.string() + (n == 1 ? "" : "-" + std::to_string(n)) + ".xml";
        if (file.commitAsNew(name)) return name;
    }
}

} // namespace platform::planfile
