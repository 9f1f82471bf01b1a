#include "existingchart/exportplan.h"

#include "builder/planconnection.h"
#include "common/errors.h"
#include "common/text.h"
#include "existingchart/exportoutline.h"
#include "existingchart/exportsymbols.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "platform/planweek.h"
#include "program/program.h"
#include "startup/errorroutine.h"
#include "timephased/calendar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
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

// The week a chart that keeps no plan week of its own says: its weekend marks and its working day.
void oldchartweek(platform::DraylineObject& chart, platform::WorkingCalendar& calendar)
{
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
}

// "480-720,780-1020": spans of minutes of the day; nothing when any span is not one.
std::vector<std::pair<int, int>> minutespans(const std::string& text)
{
    std::vector<std::pair<int, int>> spans;
    for (const std::string& span : common::split(text, ",")) {
        const std::vector<std::string> ends = common::split(span, "-");
        if (ends.size() != 2) return {};
        const long from = common::val(ends[0]), to = common::val(ends[1]);
        if (from < 0 || from >= to || to > 24 * 60 || (!spans.empty() && from < spans.back().second))
            return {};
        spans.emplace_back(static_cast<int>(from), static_cast<int>(to));
    }
    return spans;
}

// The plan's week as the chart keeps it: the calendar a new plan is given whole, each weekday's own
// working times and the names of its days off.
struct KeptWeek {
    platform::WorkingCalendar calendar;
    platform::WeekdayHours hours;
    std::map<common::DateTime, std::string> names;
    std::vector<platform::DayException> exceptions; // the plan calendar's, where the chart keeps them
};

// The plan's own week as the build kept it beside the chart's (which the value sets' period may
// have changed): its working weekdays, working times, default times and day and week lengths.
// False for a chart that keeps none (one made before it was kept): the chart's own marks serve.
bool keptcalendar(platform::DraylineObject& chart, KeptWeek& kept)
{
    platform::WorkingCalendar& calendar = kept.calendar;
    const std::string days = chart.getmiscproperty("PlanWorkDays").toText();
    const auto hours = minutespans(chart.getmiscproperty("PlanWorkingTimes").toText());
    if (days.size() != 7 || days.find_first_not_of("01") != std::string::npos) return false;
    for (size_t day = 1; day <= 7; ++day)
        calendar.working[day] = days[day - 1] == '1';
    if (!hours.empty()) calendar.hours = hours;
    // Each weekday's own working times, where the chart keeps them.
    const std::vector<std::string> week =
        common::split(chart.getmiscproperty("PlanWeekdayTimes").toText(), ";");
    if (week.size() == 7)
        for (size_t day = 1; day <= 7; ++day)
            if (calendar.working[day]) kept.hours[day] = minutespans(week[day - 1]);
    const auto defaults = minutespans(chart.getmiscproperty("PlanDefaultTimes").toText());
    if (defaults.size() == 1)
        calendar.defaultStart = defaults[0].first, calendar.defaultFinish = defaults[0].second;
    return true;
}

// The calendar of the plan the chart was built from, as far as the chart keeps it: the week start,
// the working weekdays, the working day and its exceptions (a chart built before they were kept: the
// holidays on working days over the chart's days). A chart that does not
// keep the plan's week apart gives Monday to Friday and the weekend days it marks working, its
// working day with the standard day's hour off at noon when it spans it.
KeptWeek chartcalendar(platform::DraylineObject& chart)
{
    KeptWeek week;
    platform::WorkingCalendar& calendar = week.calendar;
    const long weekstart = chart.getmiscproperty("WeekStartDay").toLong();
    if (weekstart >= 1 && weekstart <= 7) calendar.weekStart = static_cast<int>(weekstart);
    const bool kept = keptcalendar(chart, week);
    if (!kept) oldchartweek(chart, calendar);
    calendar.minutesPerDay = 0;
    for (const auto& [from, to] : calendar.hours)
        calendar.minutesPerDay += to - from;
    calendar.minutesPerWeek =
        calendar.minutesPerDay *
        static_cast<double>(std::count(calendar.working.begin() + 1, calendar.working.end(), true));
    // The plan's day and week as it counted them (a day of 450 minutes over 480 of working time).
    const double day = common::val(chart.getmiscproperty("PlanMinutesPerDay").toText());
    const double weeklength = common::val(chart.getmiscproperty("PlanMinutesPerWeek").toText());
    if (kept && day > 0) calendar.minutesPerDay = day;
    if (kept && weeklength > 0) calendar.minutesPerWeek = weeklength;
    // The plan calendar's exceptions, all of them, where the chart keeps them; else the holidays the
    // chart marks over its days.
    week.exceptions = timephased::exceptionsfromtext(chart.getmiscproperty("PlanExceptions").toText());
    if (!week.exceptions.empty()) return week;
    std::map<common::DateTime, std::string> names; // the plan's names of its days off, where kept
    for (const std::string& entry : common::split(chart.getmiscproperty("PlanHolidayNames").toText(), "\n")) {
        const size_t tab = entry.find('\t');
        const auto day = common::parseDate(entry.substr(0, tab), common::DateOrder::YearMonthDay);
        if (tab != std::string::npos && day)
            names[common::startOfDay(*day)] = common::trim(entry.substr(tab + 1));
    }
    for (const std::string& holiday : common::split(chart.getmiscproperty("holidays").toText(), ",")) {
        const std::string text = common::trim(holiday);
        if (text.empty()) continue;
        const common::DateTime day = common::startOfDay(chartdate(chart, text));
        if (!calendar.working[static_cast<size_t>(common::weekdayOf(day))]) continue;
        calendar.daysOff.push_back(day);
        if (auto named = names.find(day); named != names.end() && !named->second.empty())
            week.names[day] = named->second;
    }
    return week;
}

// The minute of the day the plan's days start and finish at.
int daystart(const platform::WorkingCalendar& calendar)
{
    if (calendar.defaultStart >= 0) return calendar.defaultStart;
    return calendar.hours.empty() ? 8 * 60 : calendar.hours.front().first;
}
int dayfinish(const platform::WorkingCalendar& calendar)
{
    if (calendar.defaultFinish >= 0) return calendar.defaultFinish;
    return calendar.hours.empty() ? 17 * 60 : calendar.hours.back().second;
}

// The plan starts with its first task and finishes with its last, as a plan application has it: the
// days the chart shows before and after them are the chart's own margin. Where the chart keeps the
// span of the plan it was built from, the new plan runs over that span too (a chart of its finishes
// or its milestones alone does not draw where it starts).
void spanthetasks(platform::Project& plan, platform::DraylineObject& chart, const DatedTasks& dated)
{
    std::optional<common::DateTime> first, last;
    const std::vector<std::string> kept = common::split(chart.getmiscproperty("PlanSpan").toText(), "\t");
    if (kept.size() == 2) {
        first = common::parseDate(kept[0], common::DateOrder::YearMonthDay);
        last = common::parseDate(kept[1], common::DateOrder::YearMonthDay);
        if (!first || !last || *last < *first) first = last = std::nullopt;
    }
    auto tasks = plan.tasks();
    for (const long uid : dated) {
        auto task = tasks->UniqueID(uid);
        const Variant start = task->get("start"), finish = task->get("Finish");
        if (start.isDate() && (!first || start.date() < *first)) first = start.date();
        if (finish.isDate() && (!last || finish.date() > *last)) last = finish.date();
    }
    if (first) plan.projectstart(Variant(*first));
    if (last) plan.projectfinish(Variant(*last));
}

// With tagging, the symbols a line draws for tasks with lines of their own name those lines' new
// tasks, with the date field their old tags named.
void tagelsewhere(platform::DraylineObject& chart, const std::vector<LinePlace>& places,
                  const std::map<std::string, long>& linetasks)
{
    for (long line = 1; line < static_cast<long>(places.size()); ++line)
        for (const int symbol : places[static_cast<size_t>(line)].elsewhere) {
            const std::vector<std::string> fields =
                common::split(chart.getsymbolproperty(line, symbol, "symboltag").toText(), ",");
            const auto task = linetasks.find(common::trim(fields.empty() ? std::string() : fields[0]));
            if (task == linetasks.end() || fields.size() < 2) continue;
            chart.setsymbolproperty(line, symbol, "SymbolTag",
                                    Variant(std::to_string(task->second) + "," +
                                            common::lcase(common::trim(fields[1])) + ",name"));
        }
}

// The lines of a group that preview a task drawn on a line of its own: the progress a row shows is
// that task's where its own line shows none; with tagging the row's cells name that task.
void previews(platform::DraylineObject& chart, platform::Project& plan, const std::vector<LinePlace>& places,
              const std::map<std::string, long>& linetasks, bool tagging)
{
    std::map<std::string, long> ownline; // the line of each old key
    for (long line = 1; line < static_cast<long>(places.size()); ++line)
        if (!places[static_cast<size_t>(line)].key.empty())
            ownline.emplace(places[static_cast<size_t>(line)].key, line);
    for (long line = 1; line < static_cast<long>(places.size()); ++line) {
        const LinePlace& place = places[static_cast<size_t>(line)];
        const auto task = linetasks.find(place.preview);
        if (place.preview.empty() || task == linetasks.end()) continue;
        const long own = ownline.at(place.preview);
        if (chart.haspercentcomplete(line).toBool() && !chart.haspercentcomplete(own).toBool() &&
            !shownpercent(chart, own)) {
            const double percent = std::clamp(chart.getpercentcomplete(line).toDouble(), 0.0, 100.0);
            plan.tasks()->UniqueID(task->second)->set("percentcomplete", Variant(static_cast<long>(percent)));
        }
        if (tagging && place.role == LineRole::continuation)
            for (int column = 1; column <= 20; ++column)
                chart.putcelltag(line, column, std::to_string(task->second));
    }
}

// Whether the chart draws the kept task over its days: its start and finish on the task's days (a
// chart may draw them at another hour, or at none), a milestone as a milestone.
bool drawnover(const platform::PlanTaskFigures& kept, common::DateTime start, common::DateTime finish)
{
    return common::startOfDay(kept.start) == common::startOfDay(start) &&
           common::startOfDay(kept.finish) == common::startOfDay(finish) &&
           (kept.start == kept.finish) == (start == finish);
}

// The tasks a line made that the chart draws over the days their plan gave them take that plan's
// duration and work: the bar of a task whose work stops and starts again spans days it did not
// work. Where two tasks the line kept over those days disagree, or the chart was changed since
// (other days), the span stands.
void keepplanfigures(platform::Project& plan, platform::DraylineObject& chart, long line, long firstuid,
                     const DatedTasks& dated, std::map<long, platform::PlanTaskFigures>& rolled)
{
    const std::vector<platform::PlanTaskFigures> kept = chart.getplantasks(line);
    if (kept.empty()) return;
    auto tasks = plan.tasks();
    for (auto uid = dated.lower_bound(firstuid); uid != dated.end(); ++uid) {
        auto task = tasks->UniqueID(*uid);
        const Variant start = task->get("start"), finish = task->get("Finish");
        if (!start.isDate() || !finish.isDate()) continue;
        std::optional<platform::PlanTaskFigures> found;
        bool agree = true;
        for (const platform::PlanTaskFigures& figures : kept) {
            if (!drawnover(figures, start.date(), finish.date())) continue;
            if (found && (found->duration != figures.duration || found->work != figures.work)) agree = false;
            found = figures;
        }
        if (!found || !agree) continue;
        task->set("duration", Variant(found->duration));
        task->set("work", Variant(found->work));
    }
    // A line without dates of its own spans the tasks below it in the new plan (a summary): the one
    // task it kept is weighed against that span once every line is a task.
    if (kept.size() == 1 && !dated.count(firstuid)) rolled.emplace(firstuid, kept[0]);
}

// The tasks without dates of their own span their subtasks in the new plan, as its writer rolls
// them up; over the days their line kept, they take its plan's duration and work.
void keeprolledfigures(platform::Project& plan, const DatedTasks& dated,
                       const std::map<long, platform::PlanTaskFigures>& rolled)
{
    if (rolled.empty()) return;
    struct Open {
        std::shared_ptr<platform::Task> task;
        long level = 0;
        std::optional<common::DateTime> first, last;
        bool dated = false; // its own dates, which its subtasks do not widen
    };
    std::vector<Open> open;
    const auto close = [&] {
        Open done = std::move(open.back());
        open.pop_back();
        const long uid = done.task->get("UniqueID").toLong();
        if (const auto kept = rolled.find(uid); kept != rolled.end() && done.first && done.last &&
                                                drawnover(kept->second, *done.first, *done.last)) {
            done.task->set("duration", Variant(kept->second.duration));
            done.task->set("work", Variant(kept->second.work));
        }
        if (open.empty() || !done.first || open.back().dated) return;
        Open& up = open.back();
        if (!up.first || *done.first < *up.first) up.first = done.first;
        if (!up.last || *done.last > *up.last) up.last = done.last;
    };
    auto tasks = plan.tasks();
    for (long row = 1, rows = tasks->count(); row <= rows; ++row) {
        auto task = tasks->Item(row);
        if (!task) continue;
        const long level = task->get("OutlineLevel").toLong();
        while (!open.empty() && open.back().level >= level)
            close();
        Open own{task, level, std::nullopt, std::nullopt, dated.count(task->get("UniqueID").toLong()) > 0};
        if (own.dated) {
            const Variant start = task->get("start"), finish = task->get("Finish");
            if (start.isDate() && finish.isDate()) {
                own.first = start.date();
                own.last = finish.date();
            }
        }
        open.push_back(std::move(own));
    }
    while (!open.empty())
        close();
}

void finishplan(Program& p, platform::Project& plan, platform::DraylineObject& chart)
{
    auto& e = p.existing;
    auto application = plan.application();
    if (e.hasbaselinesymbols) {
        application->baselinesave(true);
        // Saving the baseline copies every task's dates; the baseline symbols' own dates win, and a
        // task whose line draws one end of its baseline keeps that end alone.
        for (const auto& [uid, dates] : e.exportbaselines) {
            auto task = plan.tasks()->UniqueID(uid);
            task->set("baselinestart", dates.first.isEmpty() ? Variant("NA") : dates.first);
            task->set("baselinefinish", dates.second.isEmpty() ? Variant("NA") : dates.second);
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
        if (hasdata != "Yes" && common::charCount(heading) <= 1) continue;
        int width = 10;
        setuptable(p, plan, "text" + std::to_string(column), heading, width);
    }
    int width = 10;
    setuptable(p, plan, "name", columnheading(chart, e.namecolumn), width);
    plan.Title(chart.gettitle1().toText());
    plan.Subject(chart.gettitle2().toText());
    const KeptWeek week = chartcalendar(chart);
    const platform::WorkingCalendar& calendar = week.calendar;
    plan.workingcalendar(calendar);
    // A plan that takes them has each weekday's own hours and its holidays' names too.
    if (auto* details = dynamic_cast<platform::PlanWeek*>(&plan)) {
        details->weekdetails(week.hours, week.names);
        if (!week.exceptions.empty()) details->dayexceptions(week.exceptions);
    }
    // The date the chart was drawn at (its footer's) is the plan's status date, at the day's end.
    const common::DateTime status = common::addMinutes(
        common::startOfDay(chartdate(chart, chart.getcurrentdate().toText())), dayfinish(calendar));
    plan.statusdate(Variant(status));
    plan.currentdate(Variant(status));
    application->TableApply("afentry1");

    // Until its tasks say otherwise the plan runs from the chart's first day when its days start to
    // its last day when they end (a chart without lines too); a chart without a date range leaves
    // the plan's own.
    const std::string finish = chart.getenddate().toText(), start = chart.getstartdate().toText();
    if (!common::trim(finish).empty())
        plan.projectfinish(
            Variant(common::addMinutes(common::startOfDay(chartdate(chart, finish)), dayfinish(calendar))));
    if (!common::trim(start).empty())
        plan.projectstart(
            Variant(common::addMinutes(common::startOfDay(chartdate(chart, start)), daystart(calendar))));
    const long lastline = chart.getlastusedline().toLong();
    if (lastline >= 1) {
        application->appminimize();
        chart.RemoveSymbolCommands("On");
        const std::vector<LinePlace> places = outlineplaces(chart, lastline, e.namecolumn);
        DatedTasks dated;
        std::map<std::string, long> linetasks;            // the new task of each line's old key
        std::map<long, platform::PlanTaskFigures> rolled; // the one task each undated line kept
        for (long line = 1; line <= lastline; ++line) {
            startup::showstatus(p, "Scanning Row: " + common::str(static_cast<double>(line)));
            if (common::ucase(chart.CheckForEscapeKey().toText()) == "TRUE") {
                chart.DisplayMessageBox("Cancelled");
                chart.KeepScheduleOpen();
                chart.maximizewindow();
                e.exportcancelled = true;
                return;
            }
            const LinePlace& place = places[static_cast<size_t>(line)];
            // A further line of a group whose tasks are drawn on lines of their own adds none.
            if (!place.addstask) continue;
            const long level = place.level;
            const long symbolcount = chart.getnumberofsymbolsinline(line).toLong();
            auto task = plan.tasks()->Add(std::string());
            ++e.exporttaskcount;
            if (!place.key.empty()) linetasks.emplace(place.key, task->get("UniqueID").toLong());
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
            // The cell's padding is no part of a name, and a name of blanks is none.
            task->set("Name", Variant(common::trim(cells[static_cast<size_t>(e.namecolumn)])));
            if (level > 0) task->set("OutlineLevel", Variant(level));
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
            // A summary the line names has the dates the chart holds for it (none: its children's).
            if (place.role == LineRole::summary) sethelddates(p, *task, place.held, dated);
            // Its subtasks stand one below the task, wherever the plan's outline put it.
            SetTaskDatesFromSymbols(p, plan, chart, line, task, task->get("OutlineLevel").toLong(),
                                    symbolcount, place, dated);
            // The line's tasks are the newest: their unique ids count on from its own.
            keepplanfigures(plan, chart, line, task->get("UniqueID").toLong(), dated, rolled);
        }
        spanthetasks(plan, chart, dated);
        keeprolledfigures(plan, dated, rolled);
        previews(chart, plan, places, linetasks, e.tagforrefresh);
        if (e.tagforrefresh) tagelsewhere(chart, places, linetasks);
    } else {
        // A chart without lines still says over which days its plan ran, where it keeps that.
        spanthetasks(plan, chart, {});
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
