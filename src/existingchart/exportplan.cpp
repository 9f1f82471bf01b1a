#include "existingchart/exportplan.h"

#include "builder/planconnection.h"
#include "common/errors.h"
#include "common/text.h"
#include "existingchart/exportsymbols.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace existingchart {

using common::Variant;

namespace {

constexpr size_t kLongestFieldText = 254; // characters a task text field takes

// The heading of a chart column: its two heading lines, trimmed, with a blank between them.
std::string columnheading(platform::DraylineObject& chart, int column)
{
    return common::trim(chart.getcolumnproperty(column, "HeadingLine1").toText()) + " " +
           common::trim(chart.getcolumnproperty(column, "HeadingLine2").toText());
}

// Control characters become blanks (the length stays), and the text is cut to what a field holds.
std::string cleanedcell(const std::string& text)
{
    std::string cleaned = text;
    for (char& c : cleaned)
        if (c >= 1 && c <= 31) c = ' ';
    return common::leftChars(cleaned, kLongestFieldText);
}

// Rows of text a task of that longest text needs: a tenth of it plus one, halves to even, 1 to 10.
long rowheightof(size_t longest)
{
    if (longest <= 10) return 1;
    return std::min(10L, static_cast<long>(common::roundHalfEven(static_cast<double>(longest) / 10.0 + 1.0)));
}

// The calendar of the plan the chart was built from, as far as the chart keeps it: the week start,
// Monday to Friday and the weekend days it marks working, its working day and its holidays on
// working days. The day keeps the standard day's hour off at noon when it spans it.
platform::WorkingCalendar chartcalendar(platform::DraylineObject& chart)
{
    platform::WorkingCalendar calendar;
    const long weekstart = chart.getmiscproperty("WeekStartDay").toLong();
    if (weekstart >= 1 && weekstart <= 7) calendar.weekStart = static_cast<int>(weekstart);
    // A build for weekly values (the program's default period) marks the chart's Saturday and Sunday
    // working whatever the plan's were, so that no week of its value sets loses days; a resource
    // chart then aligns its values to its own period. Both days marked, or a chart aligned to weeks,
    // say nothing of the plan it was built from: the new plan keeps its weekend off.
    const bool saturday = common::val(chart.getmiscproperty("WorkSaturday").toText()) == 1;
    const bool sunday = common::val(chart.getmiscproperty("WorkSunday").toText()) == 1;
    const bool weekly = common::lcase(chart.getmiscproperty("valuesetdatealignment").toText()) == "weekly";
    const bool marked = weekly || (saturday && sunday);
    calendar.working[7] = !marked && saturday;
    calendar.working[1] = !marked && sunday;

    const long start = chart.getmiscproperty("workdaystart").toLong();
    const long finish = chart.getmiscproperty("workdayfinish").toLong();
    constexpr int noon = 12 * 60, afternoon = 13 * 60;
    if (start >= 0 && start < finish && finish <= 24 * 60) {
        const int from = static_cast<int>(start), to = static_cast<int>(finish);
        if (from < noon && to > afternoon)
            calendar.hours = {{from, noon}, {afternoon, to}};
        else
            calendar.hours = {{from, to}};
    }
    calendar.minutesPerDay = 0;
    for (const auto& [from, to] : calendar.hours)
        calendar.minutesPerDay += to - from;
    calendar.minutesPerWeek =
        calendar.minutesPerDay *
        static_cast<double>(std::count(calendar.working.begin() + 1, calendar.working.end(), true));

    for (const std::string& holiday : common::split(chart.getmiscproperty("holidays").toText(), ",")) {
        const std::string text = common::trim(holiday);
        if (text.empty()) continue;
        const common::DateTime day = common::startOfDay(chartdate(chart, text));
        if (calendar.working[static_cast<size_t>(common::weekdayOf(day))]) calendar.daysOff.push_back(day);
    }
    return calendar;
}

void finishplan(Program& p, platform::Project& plan, platform::DraylineObject& chart)
{
    auto& e = p.existing;
    auto application = plan.application();
    if (e.hasbaselinesymbols) {
        application->baselinesave(true);
        // Saving the baseline copies every task's dates; the baseline symbols' own dates win.
        for (const auto& [uid, dates] : e.exportbaselines) {
            auto task = plan.tasks()->UniqueID(uid);
            if (!dates.first.isEmpty()) task->set("baselinestart", dates.first);
            if (!dates.second.isEmpty()) task->set("baselinefinish", dates.second);
        }
    }
    std::vector<Variant> timescale(21);
    timescale[20] = Variant(2);
    application->TimescaleEdit(timescale);
    application->TimescaleEdit({Variant(0), Variant(1), Variant(0), Variant(4), Variant(1), Variant(1),
                                Variant(1), Variant(1), Variant(true), Variant(true), Variant(),
                                Variant(true), Variant(false), Variant(false)});
    plan.AutoSplitTasks(false);
    chart.KeepScheduleOpen();
    application->ZoomTimescale({Variant(), Variant(true)});
    application->appmaximize();
}

void convert(Program& p, platform::Project& plan, platform::DraylineObject& chart,
             const std::shared_ptr<platform::DraylineObject>& chartobject)
{
    auto& e = p.existing;
    auto application = plan.application();
    application->selectall();
    builder::ApplyAGanttView(p);
    chart.use20columns();
    application->TableEdit(
        {Variant("Entry"), Variant(true), Variant(true), Variant(false), Variant("AFEntry1")});
    p.startup.objdraywizard = chartobject;

    for (int column = 1; column <= 20; ++column) {
        const std::string hasdata = chart.getcolumnproperty(column, "doescolumnhavedata").toText();
        const std::string heading = columnheading(chart, column);
        if (column == e.namecolumn) continue;
        if (hasdata != "Yes" && heading.size() <= 1) continue;
        int width = 10;
        setuptable(p, plan, "text" + std::to_string(column), heading, width);
    }
    int width = 10;
    setuptable(p, plan, "name", columnheading(chart, e.namecolumn), width);
    plan.Title(chart.gettitle1().toText());
    plan.Subject(chart.gettitle2().toText());
    plan.workingcalendar(chartcalendar(chart));
    application->TableApply("afentry1");

    const long lastline = chart.getlastusedline().toLong();
    if (lastline >= 1) {
        application->appminimize();
        // A chart without a date range leaves the plan's own.
        const std::string finish = chart.getenddate().toText(), start = chart.getstartdate().toText();
        if (!common::trim(finish).empty()) plan.projectfinish(Variant(chartdate(chart, finish)));
        if (!common::trim(start).empty()) plan.projectstart(Variant(chartdate(chart, start)));
        chart.RemoveSymbolCommands("On");
        long outlineshift = 0;
        for (long line = 1; line <= lastline; ++line) {
            startup::showstatus(p, "Scanning Row: " + common::str(static_cast<double>(line)));
            if (common::ucase(chart.CheckForEscapeKey().toText()) == "TRUE") {
                chart.DisplayMessageBox("Cancelled");
                chart.KeepScheduleOpen();
                chart.maximizewindow();
                e.exportcancelled = true;
                return;
            }
            // The outline starts at the first line's level: a chart shows a plan's tasks one level
            // down, and the plan's outline must not be bent by cutting its first line alone.
            long level = chart.getoutlinelevel(line).toLong();
            if (line == 1) outlineshift = std::max(0L, level - 1);
            level = std::max(1L, level - outlineshift);
            const long symbolcount = chart.getnumberofsymbolsinline(line).toLong();
            auto task = plan.tasks()->Add(std::string());
            ++e.exporttaskcount;
            task->set("estimated", Variant("No"));
            std::array<std::string, 21> cells;
            size_t longest = 0;
            for (int column = 1; column <= 20; ++column) {
                const std::string raw = chart.getcelltext(line, column).toText();
                longest = std::max(longest, common::charCount(raw));
                cells[static_cast<size_t>(column)] = cleanedcell(raw);
            }
            // A new task's texts are empty: only the cells that hold text are set, so that a plan of
            // many lines does not keep an empty text per column and task.
            for (int column = 1; column <= 20; ++column)
                if (!cells[static_cast<size_t>(column)].empty())
                    task->set("Text" + std::to_string(column), Variant(cells[static_cast<size_t>(column)]));
            task->set("Name", Variant(cells[static_cast<size_t>(e.namecolumn)]));
            if (level < 20) task->set("OutlineLevel", Variant(level));
            if (e.resizerowsflag) {
                const long rows = rowheightof(longest);
                if (rows > 1) application->setrowheight(rows, task->get("UniqueID").toLong(), true);
            }
            // The chart keeps its cell tags unless it is tagged for a refresh against the new plan:
            // then its lines name the new tasks, as its symbols do.
            if (e.tagforrefresh) {
                const std::string id = std::to_string(task->get("UniqueID").toLong());
                for (int column = 1; column <= 20; ++column)
                    chart.putcelltag(line, column, id);
            }
            SetTaskDatesFromSymbols(p, plan, chart, line, task, level, symbolcount);
        }
    }
    finishplan(p, plan, chart);
}

} // namespace

void setuptable(Program& p, platform::Project& plan, const std::string& fieldname, const std::string& title,
                int& width)
{
    (void)p;
    if (width < 0 || width > 50) width = 20;
    plan.application()->TableEdit({Variant("AFEntry1"), Variant(true), Variant(fieldname == "text1"),
                                   Variant(true), Variant(), Variant(), Variant(fieldname), Variant(title),
                                   Variant(width), Variant(0), Variant(true), Variant(false), Variant(),
                                   Variant(), Variant(-1)});
}

void CreateProjectScheduleFromdrayline(Program& p, std::shared_ptr<platform::Project>& plan,
                                       std::shared_ptr<platform::DraylineObject>& chart)
{
    auto& e = p.existing;
    e.exporttaskcount = 0;
    e.hasbaselinesymbols = false;
    e.exportcancelled = false;
    e.exportbaselines.clear();
    try {
        convert(p, *plan, *chart, chart);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        startup::Endprogram(p, common::EndReason::failed);
    }
}

} // namespace existingchart
