#include "timephased/calendar.h"

#include "common/dates.h"
#include "common/text.h"
#include "platform/drayline.h"
#include "platform/msproject.h"
#include "platform/planweek.h"
#include "program/program.h"
#include "startup/errorroutine.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace timephased {

namespace {

// The hour of the day of a plan time (0 to 23); a value that holds no date gives 0.
int hourOf(const common::Variant& value)
{
    if (value.isDate()) return static_cast<int>(std::stoi(common::formatDate(value.date(), "h")));
    const auto when = common::parseDate(value.toText(), common::DateOrder::MonthDayYear);
    return when ? std::stoi(common::formatDate(*when, "h")) : 0;
}

struct Period {
    const char* word;
    const char* alignment;
    std::int16_t unit;
    const char* units;
};
constexpr Period periods[] = {
    {"daily", "daily", 4, "Daily"},       {"weekly", "weekly", 3, "Weekly"},
    {"monthly", "monthly", 2, "Monthly"}, {"quarterly", "quarterly", 1, "Quarterly"},
    {"yearly", "yearly", 0, "Yearly"}, // the store keeps whole years
};

} // namespace

void setcalendarproperties(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    auto& plan = *p.builder.objproject;

    int weekstart = static_cast<std::int16_t>(plan.application()->startweekon());
    int starthour = hourOf(plan.defaultstarttime());
    setvaluesetalignments(p);
    if (weekstart == 8) weekstart = 1;
    int finishhour = hourOf(plan.defaultfinishtime());
    if (starthour < finishhour && starthour >= 1 && starthour <= 23 && finishhour >= 2 && finishhour <= 24)
        chart.setworkdaystartendtimes(starthour, 0, finishhour, 0, 0, 0, 0, 0);
    for (const char* detail : {"minutedetail", "minute detail", "hourly detail", "hourlydetail"})
        chart.setmiscproperty(detail, common::Variant(1));
    if (weekstart >= 1 && weekstart <= 7) chart.setmiscproperty("WeekStartDay", common::Variant(weekstart));

    // The weekend follows the plan's own Sunday and Saturday, not the count of working days: a
    // Sunday-to-Thursday plan works on Sunday. With weekly periods the chart counts a day off as
    // working time, so that no week loses days.
    auto calendar = plan.Calendar();
    const auto weekdays = calendar->weekdays();
    auto works = [&](int day) {
        return day <= static_cast<int>(weekdays.count()) && weekdays.Item(day).working();
    };
    const int flag = common::lcase(p.startup.graphunits) == "weekly" ? 1 : 0;
    chart.setmiscproperty("worksunday", common::Variant(works(1) ? 1 : flag));
    chart.setmiscproperty("worksaturday", common::Variant(works(7) ? 1 : flag));
    // A week that would start on its Sunday or Saturday off starts on Monday.
    if ((weekstart == 1 || weekstart == 7) && !works(weekstart))
        chart.setmiscproperty("Weekstartday", common::Variant(2));
}

namespace {

std::string minutespans(const std::vector<std::pair<int, int>>& spans)
{
    std::string text;
    for (const auto& [from, to] : spans)
        text += (text.empty() ? "" : ",") + std::to_string(from) + "-" + std::to_string(to);
    return text;
}

int minuteOfDay(const common::Variant& time)
{
    return time.isDate() ? common::hourOf(time.date()) * 60 + common::minuteOf(time.date()) : -1;
}

} // namespace

void keepplancalendar(Program& p)
{
    auto& chart = *p.builder.objdrayline;
    auto& plan = *p.builder.objproject;
    auto calendar = plan.Calendar();
    std::string days;
    for (int day = 1; day <= 7; ++day)
        days += calendar->weekdayWorking(day) ? '1' : '0';
    chart.setmiscproperty("PlanWorkDays", common::Variant(days));
    // The first working weekday's day (Monday first) for a reader of one day for all, and each
    // weekday's own (a short Friday, a half-day Saturday), Sunday first, a day off empty.
    for (int day : {2, 3, 4, 5, 6, 7, 1}) {
        if (days[static_cast<size_t>(day - 1)] != '1') continue;
        chart.setmiscproperty("PlanWorkingTimes", common::Variant(minutespans(calendar->weekdayHours(day))));
        break;
    }
    std::string week;
    for (int day = 1; day <= 7; ++day)
        week += (day > 1 ? ";" : "") +
                (days[static_cast<size_t>(day - 1)] == '1' ? minutespans(calendar->weekdayHours(day)) : "");
    chart.setmiscproperty("PlanWeekdayTimes", common::Variant(week));
    const int start = minuteOfDay(plan.defaultstarttime()), finish = minuteOfDay(plan.defaultfinishtime());
    if (start >= 0 && start < finish)
        chart.setmiscproperty("PlanDefaultTimes", common::Variant(minutespans({{start, finish}})));
    // Every exception of the plan's calendar, whichever days the chart shows (a plan's Christmas after
    // its last task, the holidays of years before it): there are few, and the export gives them back.
    if (auto* listed = dynamic_cast<platform::CalendarExceptionList*>(calendar.get())) {
        const std::string exceptions = exceptionstext(listed->dayexceptions());
        if (!exceptions.empty()) chart.setmiscproperty("PlanExceptions", common::Variant(exceptions));
    }
    // The plan's own start and finish: a chart that draws only some of its dates (its finishes, its
    // milestones) still says over which days the plan runs.
    const common::Variant planstart = plan.start(), planfinish = plan.Finish();
    if (planstart.isDate() && planfinish.isDate())
        chart.setmiscproperty(
            "PlanSpan", common::Variant(common::formatDate(planstart.date(), "yyyy-mm-dd hh:nn") + "\t" +
                                        common::formatDate(planfinish.date(), "yyyy-mm-dd hh:nn")));
    chart.setmiscproperty("PlanMinutesPerDay", common::Variant(std::lround(plan.HoursPerDay() * 60)));
    chart.setmiscproperty("PlanMinutesPerWeek",
                          common::Variant(std::lround(plan.get("hoursperweek").toDouble() * 60)));
}

std::string exceptionstext(const std::vector<platform::DayException>& exceptions)
{
    std::string text;
    for (const platform::DayException& e : exceptions) {
        std::string name = e.name;
        for (char& c : name)
            if (c >= 0 && c < ' ') c = ' ';
        text += common::formatDate(e.from, "yyyy-mm-dd hh:nn") + "\t" +
                common::formatDate(e.to, "yyyy-mm-dd hh:nn");
        for (const int number : {e.working ? 1 : 0, e.type, e.period, e.daysOfWeek, e.month, e.monthDay,
                                 e.monthItem, e.monthPosition})
            text += "\t" + std::to_string(number);
        text += "\t" + minutespans(e.hours) + "\t" + name + "\n";
    }
    return text;
}

std::vector<platform::DayException> exceptionsfromtext(const std::string& text)
{
    std::vector<platform::DayException> exceptions;
    for (const std::string& line : common::split(text, "\n")) {
        const std::vector<std::string> fields = common::split(line, "\t");
        if (fields.size() != 12) continue;
        const auto from = common::parseDate(fields[0], common::DateOrder::YearMonthDay);
        const auto to = common::parseDate(fields[1], common::DateOrder::YearMonthDay);
        if (!from || !to || *to < *from) continue;
        platform::DayException e;
        e.from = *from, e.to = *to;
        int* numbers[] = {&e.type,     &e.period,    &e.daysOfWeek,   &e.month,
                          &e.monthDay, &e.monthItem, &e.monthPosition};
        e.working = common::val(fields[2]) == 1;
        for (size_t n = 0; n < 7; ++n)
            *numbers[n] = static_cast<int>(common::val(fields[n + 3]));
        for (const std::string& span : common::split(fields[10], ",")) {
            const std::vector<std::string> ends = common::split(span, "-");
            const long a = ends.size() == 2 ? common::val(ends[0]) : -1,
                       b = ends.size() == 2 ? common::val(ends[1]) : -1;
            if (a >= 0 && a < b && b <= 24 * 60)
                e.hours.emplace_back(static_cast<int>(a), static_cast<int>(b));
        }
        e.name = fields[11];
        exceptions.push_back(e);
    }
    return exceptions;
}

void setcurrencyproperties(Program& p)
{
    setcurrencyproperties(*p.builder.objdrayline, p.fields.regional);
}

void setcurrencyproperties(platform::DraylineObject& chart, const fieldvalues::RegionalSettings& money)
{
    chart.setmiscproperty("CurrencySymbol", common::Variant(money.currencySymbol));
    chart.setmiscproperty("CurrencySymbolPosition", common::Variant(money.currencyPosition));
    chart.setmiscproperty("CurrencyDigits", common::Variant(money.currencyDigits));
}

void setvaluesetalignments(Program& p)
{
    try {
        const std::string choice = common::lcase(p.wizard.evalignment);
        for (const auto& period : periods) {
            if (choice != period.word) continue;
            p.builder.objdrayline->setvaluesetdatealignment(period.alignment);
            p.timephased.timescaleunit = period.unit;
            p.startup.graphunits = period.units;
            break;
        }
    } catch (const common::AppError& error) {
        startup::handleerror(p, error);
    }
    p.startup.statustext = "finish";
}

std::vector<std::string> alignmentnames()
{
    std::vector<std::string> names;
    for (const auto& period : periods)
        names.emplace_back(period.units);
    return names;
}

int escapekeypressed(Program& p)
{
    // Asked once a period of every series: a text answer is read in place. Only the four letters
    // themselves, in either case, upper-case to "TRUE".
    const common::Variant answer = p.builder.objdrayline->CheckForEscapeKey();
    if (!answer.isText()) return common::ucase(common::trim(answer.toText())) == "TRUE" ? 1 : 0;
    std::string_view text = answer.text();
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() != 4) return 0;
    for (std::size_t i = 0; i < 4; ++i)
        if ((text[i] & ~0x20) != "TRUE"[i]) return 0;
    return 1;
}

} // namespace timephased
