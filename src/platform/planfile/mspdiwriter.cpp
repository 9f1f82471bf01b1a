#include "platform/planfile/mspdiwriter.h"

#include "common/errors.h"
#include "platform/files/replacingfile.h"
#include "platform/planfile/calendar.h"
#include "platform/planfile/fieldids.h"
#include "platform/planfile/plandocument.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace platform::planfile {

namespace {

// XML 1.0 holds no control characters but tab, line feed and carriage return, and only whole
// UTF-8 characters: a chart's text can hold anything, the file must stay readable.
std::string xmlText(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t at = 0; at < value.size();) {
        const auto lead = static_cast<unsigned char>(value[at]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        bool whole = length > 0 && at + length <= value.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(value[at + k]) & 0xC0) == 0x80;
        if (!whole) {
            out += '?';
            ++at;
            continue;
        }
        if (length == 1 && lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
            out += ' ';
        else
            out.append(value, at, length);
        at += length;
    }
    return out;
}

void text(pugi::xml_node parent, const char* name, const std::string& value)
{
    parent.append_child(name).text().set(xmlText(value).c_str());
}

void number(pugi::xml_node parent, const char* name, long value)
{
    text(parent, name, std::to_string(value));
}

void date(pugi::xml_node parent, const char* name, const Variant& value)
{
    if (value.isDate()) text(parent, name, isoDateText(value.date()));
}

std::string timeText(const Variant& value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:00", common::hourOf(value.date()),
                  common::minuteOf(value.date()));
    return buffer;
}

// The working minutes between two dates, counted in whole working days of the plan's calendar.
double workingMinutes(PlanDocument& plan, const Variant& start, const Variant& finish)
{
    if (!start.isDate() || !finish.isDate() || finish.date() <= start.date()) return 0;
    const PlanData& data = plan.data();
    long days = 0;
    for (auto day = common::startOfDay(start.date()); day <= finish.date(); day = common::addDays(day, 1)) {
        auto ymd = common::dayOf(day);
        if (dayWorks(data, data.calendarUid, static_cast<int>(ymd.year()),
                     static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))))
            ++days;
    }
    return static_cast<double>(std::max(days, 1L)) * data.lengths.minutesPerDay;
}

void writeCalendar(PlanDocument& plan, pugi::xml_node calendars)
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
        bool working = weekdayWorks(data, data.calendarUid, day);
        number(weekDay, "DayWorking", working ? 1 : 0);
        if (!working) continue;
        pugi::xml_node times = weekDay.append_child("WorkingTimes");
        for (const auto& [from, to] :
             {std::pair{"08:00:00", "12:00:00"}, std::pair{"13:00:00", "17:00:00"}}) {
            pugi::xml_node time = times.append_child("WorkingTime");
            text(time, "FromTime", from);
            text(time, "ToTime", to);
        }
    }
}

void writeTask(PlanDocument& plan, pugi::xml_node tasks, long row, const std::vector<long>& fieldIds)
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
    Variant start = plan.taskValue(row, "start"), finish = plan.taskValue(row, "finish");
    bool milestone = plan.taskValue(row, "milestone").toBool();
    date(task, "Start", start);
    date(task, "Finish", finish);
    text(task, "Duration", durationText(milestone ? 0 : workingMinutes(plan, start, finish)));
    number(task, "DurationFormat", 7);
    number(task, "Estimated", plan.taskValue(row, "estimated").toBool() ? 1 : 0);
    number(task, "Milestone", milestone ? 1 : 0);
    number(task, "Summary", summary ? 1 : 0);
    number(task, "PercentComplete", plan.taskValue(row, "percentcomplete").toLong());
    date(task, "ActualStart", plan.taskValue(row, "actualstart"));
    date(task, "ActualFinish", plan.taskValue(row, "actualfinish"));
    // A start that was set holds the task there, as setting a start does in Microsoft Project
    // ("start no earlier than"), so planners that schedule the plan again keep its dates.
    if (!summary && start.isDate()) {
        number(task, "ConstraintType", 4);
        text(task, "ConstraintDate", isoDateText(start.date()));
    }
    Variant baselineStart = plan.taskValue(row, "baselinestart"),
            baselineFinish = plan.taskValue(row, "baselinefinish");
    if (baselineStart.isDate() || baselineFinish.isDate()) {
        pugi::xml_node baseline = task.append_child("Baseline");
        number(baseline, "Number", 0);
        date(baseline, "Start", baselineStart);
        date(baseline, "Finish", baselineFinish);
    }
    for (int n = 1; n <= 30; ++n) {
        std::string value = plan.taskValue(row, "text" + std::to_string(n)).toText();
        if (value.empty()) continue;
        pugi::xml_node attribute = task.append_child("ExtendedAttribute");
        number(attribute, "FieldID", fieldIds[static_cast<size_t>(n)]);
        text(attribute, "Value", value);
    }
}

std::string planFileText(PlanDocument& plan, const std::string& fileName)
{
    PlanData& data = plan.data();
    pugi::xml_document document;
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

    std::vector<long> fieldIds(31, 0);
    for (int n = 1; n <= 30; ++n)
        fieldIds[static_cast<size_t>(n)] = taskFieldIdOf("text" + std::to_string(n));
    pugi::xml_node attributes = project.append_child("ExtendedAttributes");
    for (int n = 1; n <= 30; ++n) {
        pugi::xml_node attribute = attributes.append_child("ExtendedAttribute");
        number(attribute, "FieldID", fieldIds[static_cast<size_t>(n)]);
        text(attribute, "FieldName", "Text" + std::to_string(n));
        auto alias = data.written.find("alias:text" + std::to_string(n));
        if (alias != data.written.end()) text(attribute, "Alias", alias->second.toText());
    }
    writeCalendar(plan, project.append_child("Calendars"));
    pugi::xml_node tasks = project.append_child("Tasks");
    writeTask(plan, tasks, summaryRow, fieldIds);
    for (long row = 0; row < static_cast<long>(data.tasks.size()); ++row)
        if (!data.tasks[static_cast<size_t>(row)].isNull) writeTask(plan, tasks, row, fieldIds);

    std::ostringstream bytes;
    document.save(bytes, "\t", pugi::format_default, pugi::encoding_utf8);
    return bytes.str();
}

} // namespace

void writePlanFile(PlanDocument& plan, const std::string& path)
{
    const std::string bytes = planFileText(plan, std::filesystem::path(path).filename().string());
    files::ReplacingFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

std::string writeNewPlanFile(PlanDocument& plan, const std::string& folder, const std::string& stem)
{
    const std::filesystem::path base = std::filesystem::path(folder) / stem;
    const std::string bytes = planFileText(plan, stem + ".xml");
    files::ReplacingFile file(base.string() + ".xml");
    file.write(bytes.data(), bytes.size());
    file.finishWriting();
    for (int n = 1;; ++n) {
        const std::string name = base.string() + (n == 1 ? "" : "-" + std::to_string(n)) + ".xml";
        if (file.commitAsNew(name)) return name;
    }
}

} // namespace platform::planfile
