#include "builder/schedulelayout.h"

#include "builder/columns.h"
#include "builder/datetext.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "platform/planweek.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace builder {

namespace {

// The plan's start and finish in order. A plan that finishes before it starts is taken from its
// finish to its start, so that its chart still shows the plan's own dates.
std::pair<common::DateTime, common::DateTime> planspan(const Program& p)
{
    auto start = requireplandate(p.builder.projectstartdate, "start");
    auto finish = requireplandate(p.builder.projectfinishdate, "finish");
    if (finish < start) std::swap(start, finish);
    return {start, finish};
}

struct HeadingRows {
    const char* unit1;
    int count1;
    const char* unit2;
    int count2;
};

// Date heading rows 1 and 2 by the plan's span in days.
// Whether the window is the plan's span, or the span with the margin `SetTheStartAndEndDates` gives.
bool isplanwindow(common::DateTime start, common::DateTime finish, common::DateTime windowstart,
                  common::DateTime windowend)
{
    const auto first = common::startOfDay(windowstart), last = common::startOfDay(windowend);
    const auto from = common::startOfDay(start), to = common::startOfDay(finish);
    if (first == from && last == to) return true;
    return first == common::addDays(from, -10) && last == common::addDays(to, 10);
}

HeadingRows headingrowsfor(long span)
{
    if (span <= 2) return {"Daily", 1, "Hourly", 1};
    if (span <= 14) return {"Weekly", 1, "Daily", 1};
    if (span <= 31) return {"Monthly", 1, "Daily", 1};
    if (span <= 200) return {"Monthly", 1, "Weekly", 1};
    if (span <= 800) return {"Yearly", 1, "Monthly", 1};
    return {"Yearly", 3, "quarterly", 1};
}

common::DateTime requirechartdate(const Program& p, const common::Variant& value, const char* what)
{
    auto when = chartdate(p, value);
    if (!when)
        throw common::AppError(common::err::typeMismatch,
                               std::string("Type mismatch: the line's ") + what + " \"" + value.toText() +
                                   "\" is not a date",
                               "setexpectedpercentcomplete");
    return *when;
}

} // namespace

void FormatTheSchedule(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    p.startup.statustext = "start";
    try {
        chart.setpagesize(b.pagesizex, b.pagesizey);
        const char* fill = p.wizard.shadetoshowpercentcomplete == 1 ? "on" : "off";
        chart.setconnectorfilltostatus(fill);
        chart.setsymbolfilltostatus(fill);
        if (p.wizard.minortypestring == "wallsizedgantt") b.linesperpage = 200;
        if (b.linesperpage <= 2 || b.linesperpage >= 300) {
            chart.setlinesperpage(20);
            b.linesperpage = 20;
        } else {
            chart.setlinesperpage(b.linesperpage);
        }
        if (p.wizard.wizardpath != "nocolumns") SetUpColumns(p);
        checkschedulewidth(p);
        setfontandsymbolsizes(p);
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

double columnspagewidth(Program& p)
{
    double total = 0;
    for (int column = 1; column <= 20; ++column)
        total += common::cdbl(p.builder.objdrayline->getcolumnproperty(column, "width"));
    return total * 1.3;
}

void checkschedulewidth(Program& p)
{
    auto& b = p.builder;
    const double total = columnspagewidth(p);
    if (total > b.pagesizex) b.objdrayline->setpagesize(total, b.pagesizey);
}

void getdateformat(Program& p)
{
    auto& b = p.builder;
    p.startup.statustext = "start";
    try {
        switch (common::cint(b.objdrayline->GetdraylineDateFormat())) {
        case 0:
            b.dateformat = "mm/dd/yyyy";
            b.shortdateformat = "m/d";
            break;
        case 1:
            b.dateformat = "dd/mm/yyyy";
            b.shortdateformat = "d/m";
            break;
        case 2:
            b.dateformat = "yyyy/mm/dd";
            b.shortdateformat = "m/d";
            break;
        default:
            break;
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

void PutOutTitle(Program& p)
{
    auto& b = p.builder;
    p.startup.statustext =
        "Title:" + b.projecttitle + " Author: " + b.projectauthor + " Subject: " + b.projectsubject;
    // Title errors stop the titles quietly; the build goes on.
    common::ignoringErrors([&] {
        getdateformat(p);
        auto& chart = *b.objdrayline;
        chart.settitle3("");
        std::string title = b.projecttitle;
        if (title.empty() && b.objproject) title = b.objproject->project();
        chart.settitle1(title);
        if (!b.projectsubject.empty()) chart.settitle2("Subject: " + b.projectsubject);
    });
    p.startup.statustext = "finish";
}

namespace {

// The window with its margin of ten days round the span; the plan's non-working days go with it.
// Errors of the plan's dates are reported and leave the window as it stands.
void setwindowround(Program& p, const std::function<std::pair<common::DateTime, common::DateTime>()>& span)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    common::DateTime windowstart{};
    common::DateTime windowend{};
    bool fallback = false;
    try {
        p.startup.statustext = "start: " + b.projectstartdate + " finish: " + b.projectfinishdate;
        auto [start, finish] = span();
        p.startup.statustext = "start: " + datetext(p, start) + " finish: " + datetext(p, finish);
        getdateformat(p);
        docalendarstuff(p);
        windowstart = common::addDays(common::startOfDay(start), -10);
        windowend = common::addDays(common::startOfDay(finish), 10);
        try {
            chart.setstartandenddates(datetext(p, windowstart), datetext(p, windowend));
        } catch (const common::AppError&) {
            fallback = true;
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
        p.startup.statustext = "finish";
        return;
    }
    if (fallback) {
        // Second attempt: an early start first, so that the end can be set, then the real start.
        // Errors here are the caller's.
        chart.setstartdate(datetext(p, common::makeDate(1980, 1, 1)));
        chart.SetEndDate(datetext(p, windowend));
        chart.setstartdate(datetext(p, windowstart));
    }
    p.startup.statustext = "finish";
}

} // namespace

void SetTheStartAndEndDates(Program& p)
{
    setwindowround(p, [&] { return planspan(p); });
}

void SetTheStartAndEndDatesRound(Program& p, common::DateTime start, common::DateTime finish)
{
    if (finish < start) std::swap(start, finish);
    setwindowround(p, [&] { return std::pair{start, finish}; });
}

void SetTheStartAndEndDatesRoundTheSymbols(Program& p)
{
    setwindowround(p, [&] {
        auto [start, finish] = planspan(p);
        auto& chart = *p.builder.objdrayline;
        const long lines = chart.getnumberoflines().toLong();
        for (long line = 1; line <= lines; ++line) {
            const long symbols = chart.getnumberofsymbolsinline(line).toLong();
            for (int symbol = 1; symbol <= symbols; ++symbol) {
                const auto when = chartdate(p, chart.getsymbolproperty(line, symbol, "date"));
                if (!when) continue;
                start = std::min(start, *when);
                finish = std::max(finish, *when);
            }
        }
        return std::pair{start, finish};
    });
}

void docalendarstuff(Program& p)
{
    auto& b = p.builder;
    p.startup.statustext = "start";
    try {
        getdateformat(p);
        if (!b.objproject)
            throw common::AppError(common::err::objectRequired, "Object required: no plan is open",
                                   "docalendarstuff");
        auto [start, finish] = planspan(p);
        auto calendar = b.objproject->Calendar();
        // A Saturday or Sunday the plan works is examined as well: its holidays are the plan's too.
        const bool sunday = calendar->weekdayWorking(1), saturday = calendar->weekdayWorking(7);
        auto* namer = dynamic_cast<platform::DayOffNames*>(calendar.get());
        const auto last = common::startOfDay(finish);
        std::string names; // "2027-03-17<tab>Founders day", a line each, for the export
        for (auto day = common::startOfDay(start); day <= last; day = common::addDays(day, 1)) {
            // The day class is the weekday: Monday to Friday are examined, so the plan's
            // non-working weekdays (and its holidays on them) become the chart's holidays.
            int dayclass = common::weekdayOf(day);
            if ((dayclass < 2 || dayclass > 6) && !(dayclass == 1 && sunday) && !(dayclass == 7 && saturday))
                continue;
            auto ymd = common::dayOf(day);
            bool working = calendar->year(static_cast<int>(ymd.year()))
                               .month(static_cast<int>(static_cast<unsigned>(ymd.month())))
                               .Day(static_cast<int>(static_cast<unsigned>(ymd.day())))
                               .working();
            if (working) continue;
            b.objdrayline->SetHolidayCalendar("Add", datetext(p, day));
            if (!namer) continue;
            std::string name = namer->dayOffName(static_cast<int>(ymd.year()),
                                                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                                                 static_cast<int>(static_cast<unsigned>(ymd.day())));
            for (char& c : name)
                if (c >= 0 && c < ' ') c = ' ';
            if (!common::trim(name).empty())
                names += common::formatDate(day, "yyyy-mm-dd") + "\t" + name + "\n";
        }
        if (!names.empty()) b.objdrayline->setmiscproperty("PlanHolidayNames", common::Variant(names));
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

void setdateheadings2(Program& p)
{
    auto& b = p.builder;
    auto& chart = *b.objdrayline;
    p.startup.statustext = "start";
    if (p.wizard.majortypestring == "performance" && p.wizard.minortypestring == "percentcompletebargraph") {
        p.startup.statustext = "finish";
        return;
    }
    try {
        for (int row = 1; row <= 4; ++row)
            chart.SetDateHeading(row, "None", 0);
        const auto [start, finish] = planspan(p);
        auto spanof = [](common::DateTime from, common::DateTime to) {
            const long days = common::daysBetween(from, to);
            return days == 0 ? 200 : days;
        };
        const long span = spanof(start, finish);
        HeadingRows rows = headingrowsfor(span);
        // The rows follow the plan's span, whether the chart shows the span itself or the span
        // with its ten days either side. A builder that moved the window elsewhere (round the
        // symbols of a coded chart, the resource charts' own window) gets the rows of the window
        // it shows; so does a plan of hours shown in the wider window, whose hourly row would
        // crowd twenty days and more into the width the rule gives two.
        const auto windowstart = chartdate(p, chart.getstartdate());
        const auto windowend = chartdate(p, chart.getenddate());
        if (windowstart && windowend && *windowstart < *windowend) {
            const long window = spanof(*windowstart, *windowend);
            if (!isplanwindow(start, finish, *windowstart, *windowend) || (span <= 2 && window > 2))
                rows = headingrowsfor(window);
        }
        chart.SetDateHeading(1, rows.unit1, rows.count1);
        chart.SetDateHeading(2, rows.unit2, rows.count2);
        if (b.tasksputout >= 3) {
            long lines = common::clng(chart.getnumberoflines());
            if (lines < 3) lines = 3;
            b.tasksputout = lines;
            if (b.linesperpage > lines) chart.setlinesperpage(lines);
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

void setsymbolshadows(Program& p)
{
    if (p.wizard.highlights != 1) return;
    auto& chart = *p.builder.objdrayline;
    const long shadow = 219 + 219 * 256 + 219 * 65536;
    for (int symbol = 1; symbol <= 32; ++symbol) {
        chart.settoolboxsymbolproperty(symbol, "Highlight", 1);
        chart.settoolboxsymbolproperty(symbol, "ShowShadow", 1);
        chart.settoolboxsymbolproperty(symbol, "ShadowSize", 2);
        chart.settoolboxsymbolproperty(symbol, "ShadowColor", shadow);
    }
}

void setexpectedpercentcomplete(Program& p, long line, double factor, bool percent, bool figures)
{
    auto& chart = *p.builder.objdrayline;
    if (common::clng(chart.getnumberofsymbolsinline(line)) < 2) return;
    common::Variant starttext = chart.gettaskstartdate(line);
    common::Variant endtext = chart.gettaskenddate(line);
    common::Variant currenttext = chart.getcurrentdate();
    if (starttext.toText().size() < 3) return;
    auto start = requirechartdate(p, starttext, "start");
    auto end = requirechartdate(p, endtext, "end");
    auto current = requirechartdate(p, currenttext, "current date");
    // Before the line's start nothing is expected yet.
    long elapsed = std::max(0L, common::daysBetween(start, current));
    long duration = std::labs(common::daysBetween(start, end));
    if (duration < 1) return;
    double ratio = static_cast<double>(elapsed) / static_cast<double>(duration);
    double expected = std::clamp(ratio * factor * 100.0, 0.0, 100.0);
    if (percent && expected < 100) chart.setpercentcomplete(line, expected);
    if (!figures) return;
    chart.putcell(line, 11, duration);
    chart.putcell(line, 12, elapsed);
    chart.putcell(line, 13, ratio);
    chart.putcell(line, 14, expected);
}

} // namespace builder
