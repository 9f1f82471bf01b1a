// The chart's dates: time window, current date, time-scale headings and working calendar.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/errors.h"
#include "common/text.h"

#include <algorithm>
#include <chrono>

namespace platform::drayline {

namespace {

// Numbers other than 1 and 2 give the month-first form. dateIn and dateOut both take their layout
// from here, which keeps the reading and writing of dates in step.
std::string_view formatOf(int dateFormat)
{
    switch (dateFormat) {
    case 1:
        return "dd/mm/yyyy";
    case 2:
        return "yyyy/mm/dd";
    default:
        return "mm/dd/yyyy";
    }
}

// Floors the system clock to whole days since its epoch, so the result is midnight UTC, held as
// minutes.
DateTime today()
{
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return DateTime{std::chrono::duration_cast<std::chrono::minutes>(now.time_since_epoch())};
}

} // namespace

// A date value passes through as it is, time included. A text is tried in two orders, and a value
// of another kind, such as a number, ends in the type mismatch error.
DateTime ChartEngine::dateIn(const Variant& value, bool systemForm) const
{
    if (value.isDate()) return value.date();
    if (value.isText()) {
        const std::string text = common::trim(value.text());
        const auto chartOrder = common::dateOrderOf(formatOf(reading().dateFormat));
        // The order tried first decides ambiguous texts: with dateFormat 1, "03/04/2024" is 3
        // April, but 4 March when systemForm is set. The second order serves only texts the first
        // one rejects.
        const auto first = systemForm ? common::DateOrder::MonthDayYear : chartOrder;
        const auto second = systemForm ? chartOrder : common::DateOrder::MonthDayYear;
        if (auto parsed = common::parseDate(text, first)) return *parsed;
        if (auto parsed = common::parseDate(text, second)) return *parsed;
    }
    throw common::AppError(common::err::typeMismatch,
                           "Type mismatch: \"" + value.toText() + "\" is not a date", "drayline");
}

std::string ChartEngine::dateOut(DateTime when) const
{
    return common::formatDate(when, formatOf(reading().dateFormat));
}

std::string ChartEngine::dateOut(const std::optional<DateTime>& when) const
{
    return when ? dateOut(*when) : std::string();
}

// The unit must match one of the lower-case words below; with other text the answer is the start
// of the day itself.
DateTime ChartEngine::periodStart(DateTime when) const
{
    const DateTime day = common::startOfDay(when);
    const auto ymd = common::dayOf(day);
    const std::string& unit = reading().valueSetAlignment;
    if (unit == "weekly") {
        // Adding 7 keeps the remainder from going negative. For weekday 2 and a week that starts
        // on 5, (2 - 5 + 7) % 7 goes back 4 days; on the start day itself it is 0.
        const int back = (common::weekdayOf(day) - std::clamp(reading().work.weekStart, 1, 7) + 7) % 7;
        return common::addDays(day, -back);
    }
    if (unit == "monthly")
        return common::makeDate(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), 1);
    if (unit == "quarterly") {
        // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7,
        // which is July.
        const unsigned month = (static_cast<unsigned>(ymd.month()) - 1) / 3 * 3 + 1;
        return common::makeDate(static_cast<int>(ymd.year()), month, 1);
    }
    if (unit == "yearly") return common::makeDate(static_cast<int>(ymd.year()), 1, 1);
    return day;
}

void ChartEngine::setstartandenddates(const Variant& start, const Variant& end)
{
    // Both dates are read and compared before either is stored, so a bad text or a reversed pair
    // leaves the window as it was. Equal dates pass.
    const DateTime from = dateIn(start);
    const DateTime to = dateIn(end);
    if (to < from)
        throw common::AppError(5,
                               "Invalid procedure call: the end date " + dateOut(to) +
                                   " is before the start date " + dateOut(from),
                               "drayline");
    doc().start = from;
    doc().end = to;
}

void ChartEngine::setstartdate(const Variant& date)
{
    doc().start = dateIn(date);
}

void ChartEngine::SetEndDate(const Variant& date)
{
    doc().end = dateIn(date);
}

Variant ChartEngine::getstartdate()
{
    return Variant(dateOut(reading().start));
}

Variant ChartEngine::getenddate()
{
    return Variant(dateOut(reading().end));
}

void ChartEngine::SetCurrentDate(const Variant& date)
{
    doc().current = dateIn(date);
}

Variant ChartEngine::getcurrentdate()
{
    // The fallback is not stored, so the answer follows the clock until a current date is set.
    return Variant(dateOut(reading().current.value_or(today())));
}

void ChartEngine::SetDateHeading(int row, const std::string& unit, int count)
{
    // Rows count from 1; a row outside the headings is ignored without an error.
    if (row < 1 || row > kHeadingRows) return;
    doc().headings[static_cast<size_t>(row - 1)].unit = unit;
    doc().headings[static_cast<size_t>(row - 1)].count = count;
}

void ChartEngine::setdateheadingproperty(int row, const std::string& name, const Variant& value)
{
    if (row < 1 || row > kHeadingRows) return;
    doc().headings[static_cast<size_t>(row - 1)].props.set(name, value);
}

void ChartEngine::SetHolidayCalendar(const std::string& action, const Variant& date)
{
    const std::string what = common::lcase(common::trim(action));
    // Clearing returns before the date is read, so the date argument may hold anything here.
    if (what == "clear") {
        doc().holidays.clear();
        return;
    }
    // Holidays are kept at midnight, so a day added with one time of day can be removed with
    // another. The date is read before the action is looked at, so a bad date fails even for an
    // unknown action.
    const DateTime day = common::startOfDay(dateIn(date));
    if (what == "add")
        doc().holidays.insert(day);
    else if (what == "remove" || what == "delete")
        doc().holidays.erase(day);
}

void ChartEngine::setworkdaystartendtimes(int startHour, int startMinute, int finishHour, int finishMinute,
                                          int, int, int, int)
{
    // Values out of range move to the nearest limit, so minute 75 becomes 59. Hour 24 is allowed,
    // which lets a day finish at midnight, 1440 minutes.
    doc().work.startHour = std::clamp(startHour, 0, 24);
    doc().work.startMinute = std::clamp(startMinute, 0, 59);
    doc().work.finishHour = std::clamp(finishHour, 0, 24);
    doc().work.finishMinute = std::clamp(finishMinute, 0, 59);
}

Variant ChartEngine::GetdraylineDateFormat()
{
    return Variant(reading().dateFormat);
}

} // namespace platform::drayline
