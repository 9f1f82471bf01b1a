/*
 * Answers which days of a plan's calendars work, during which times, and which exception takes a
 * day off. A question about a date goes to the exceptions first, from the calendar itself through
 * its bases and from the last exception of each to the first, and falls back to the weekday when
 * none covers it. WorkingDays serves walks over many days: it settles the seven weekdays once and
 * joins the spans that exceptions reach, so that only days inside a span walk the chain again. It
 * holds a reference to the plan, which must outlive it.
 */
#include "platform/planfile/calendar.h"

#include "common/dates.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace platform::planfile {

namespace {

// A uid the plan has no calendar for gives null, which is what ends a walk along baseUid. The
// pointer leads into the plan's own map, so it holds only while that calendar stays there.
const CalendarData* calendarOf(const PlanData& plan, long uid)
{
    auto found = plan.calendars.find(uid);
    return found == plan.calendars.end() ? nullptr : &found->second;
}

// A calendar and its base calendars in turn, until `visit` says stop. A chain that loops is walked
// no further than as many steps as the plan has calendars: by then each of its calendars was
// visited, and a second visit would only find again what the first found. (Asked for every day a
// graph spreads over, so it keeps no set of calendars seen.)
template <class Visit> void eachOfChain(const PlanData& plan, long calendarUid, Visit visit)
{
    std::size_t steps = plan.calendars.size();
    for (const CalendarData* calendar = calendarOf(plan, calendarUid); calendar && steps > 0;
         calendar = calendarOf(plan, calendar->baseUid), --steps)
        if (!visit(*calendar)) return;
}

int daysInMonth(int year, int month)
{
    using namespace std::chrono;
    // The month must be 1 to 12 here; dayWorks and dayOffName test it before they ask. Leap years
    // come out of the calendar arithmetic: February 2024 gives 29.
    return static_cast<int>(static_cast<unsigned>(
        year_month_day_last(std::chrono::year(year),
                            month_day_last(std::chrono::month(static_cast<unsigned>(month))))
            .day()));
}

bool isWeekend(int weekday)
{
    return weekday == 1 || weekday == 7;
}

// Whether the day is the n-th (0 first .. 3 fourth, 4 last) of its kind in its month.
bool positionMatches(const CalendarException& rule, int year, int month, int day)
{
    auto matchesItem = [&](int d) {
        int weekday =
            common::weekdayOf(common::makeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(d)));
        switch (rule.monthItem) {
        case 0:
            return true;
        case 1:
            return !isWeekend(weekday);
        case 2:
            return isWeekend(weekday);
        // From 3 on the item is one weekday, shifted by two: 3 gives 1, Sunday, and 9 gives 7,
        // Saturday.
        default:
            return weekday == rule.monthItem - 2;
        }
    };
    if (!matchesItem(day)) return false;
    int last = daysInMonth(year, month);
    // The last of its kind is the one no later day of the month matches: with Fridays on the 24th
    // and the 31st, the 24th fails because the 31st still follows.
    if (rule.monthPosition >= 4) {
        for (int d = day + 1; d <= last; ++d)
            if (matchesItem(d)) return false;
        return true;
    }
    // Counts the matching days before this one, so position 0 means none before. For the third
    // Monday (item 4, position 2) in a month with Mondays on 1, 8 and 15, day 15 finds two before
    // it and matches.
    int before = 0;
    for (int d = 1; d < day; ++d)
        before += matchesItem(d) ? 1 : 0;
    return before == rule.monthPosition;
}

} // namespace

bool exceptionCovers(const CalendarException& rule, common::DateTime day)
{
    // The day asked about is a midnight, so the start is taken back to its own midnight; an
    // exception starting at 08:00 would otherwise miss its first day.
    common::DateTime from = common::startOfDay(rule.from);
    if (day < from || day > rule.to) return false;
    auto ymd = common::dayOf(day);
    int year = static_cast<int>(ymd.year());
    int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    int dayOfMonth = static_cast<int>(static_cast<unsigned>(ymd.day()));
    auto fromYmd = common::dayOf(from);
    // Counts calendar months and ignores the day within them: from 15 November 2023 to any day of
    // February 2024 is 12 + 2 - 11 = 3.
    int monthsApart = (year - static_cast<int>(fromYmd.year())) * 12 + month -
                      static_cast<int>(static_cast<unsigned>(fromYmd.month()));
    long daysApart = common::daysBetween(from, day);
    switch (rule.type) {
    // The yearly rules hold their month from 0, so 0 is January. They do not look at the period
    // and match in each year between the two ends.
    case 2:
        return rule.month + 1 == month && rule.monthDay == dayOfMonth;
    case 3:
        return rule.month + 1 == month && positionMatches(rule, year, month, dayOfMonth);
    // A month without that day is passed over: day 31 matches nothing in April.
    case 4:
        return rule.monthDay == dayOfMonth && monthsApart % rule.period == 0;
    case 5:
        return monthsApart % rule.period == 0 && positionMatches(rule, year, month, dayOfMonth);
    case 6:
    case 8: {
        int weekday = common::weekdayOf(day);
        // A weekly rule without days marks the weekday it starts on.
        int days = rule.daysOfWeek ? rule.daysOfWeek : 1 << (common::weekdayOf(from) - 1);
        // Bit 0 is Sunday and bit 6 Saturday, so Monday and Wednesday are 2 + 8 = 10. Weeks run
        // from the start day, not from a fixed weekday: for a start on Wednesday and a period of
        // 2, the Monday 5 days on counts (5 / 7 = 0), the one 12 days on does not (1), and the one
        // 19 days on does again (2).
        return (days & (1 << (weekday - 1))) != 0 && (daysApart / 7) % rule.period == 0;
    }
    default:
        return daysApart % rule.period == 0; // daily, by day count, or a plain date range
    }
}

bool weekdayWorks(const PlanData& plan, long calendarUid, int weekday)
{
    std::optional<bool> works;
    eachOfChain(plan, calendarUid, [&](const CalendarData& calendar) {
        works = calendar.weekdays[weekday];
        // Tests whether the calendar says anything, not what it says: a weekday marked as not
        // working ends the walk just as a working one does.
        return !works;
    });
    return works.value_or(weekday >= 2 && weekday <= 6);
}

std::vector<std::pair<int, int>> weekdayHours(const PlanData& plan, long calendarUid, int weekday)
{
    if (!weekdayWorks(plan, calendarUid, weekday)) return {};
    std::set<long> seen;
    for (const CalendarData* calendar = calendarOf(plan, calendarUid);
         calendar && seen.insert(calendar->uid).second; calendar = calendarOf(plan, calendar->baseUid)) {
        // The nearest calendar with times decides, the weekday's own times before the calendar's
        // general ones. A calendar that states the weekday but has no times ends the search, so
        // its base's times are not taken and the standard day applies.
        if (!calendar->dayHours[weekday].empty()) return calendar->dayHours[weekday];
        if (!calendar->hours.empty()) return calendar->hours;
        if (calendar->weekdays[weekday].has_value()) break;
    }
    return {{8 * 60, 12 * 60}, {13 * 60, 17 * 60}};
}

bool dayWorks(const PlanData& plan, long calendarUid, int year, int month, int day)
{
    // The order matters: daysInMonth is reached only with a valid month. A date that does not
    // exist, such as 30 February, does not work.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
    common::DateTime date = common::makeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The calendar's own exceptions win over those of its base calendars.
    std::optional<bool> works;
    eachOfChain(plan, calendarUid, [&](const CalendarData& calendar) {
        for (auto rule = calendar.exceptions.rbegin(); rule != calendar.exceptions.rend(); ++rule)
            if (exceptionCovers(*rule, date)) {
                // A day off is an answer too, so the result is optional: false stops the walk, and
                // only a date without a covering exception falls through to its weekday.
                works = rule->working;
                return false;
            }
        return true;
    });
    return works ? *works : weekdayWorks(plan, calendarUid, common::weekdayOf(date));
}

WorkingDays::WorkingDays(const PlanData& plan, long calendarUid)
    : plan_(plan), calendarUid_(calendarUid), standardDay_{{8 * 60, 12 * 60}, {13 * 60, 17 * 60}}
{
    for (int weekday = 1; weekday <= 7; ++weekday) {
        weekdays_[static_cast<std::size_t>(weekday)] = weekdayWorks(plan, calendarUid, weekday);
        weekdayHours_[static_cast<std::size_t>(weekday)] = weekdayHours(plan, calendarUid, weekday);
    }
    // Every calendar's, not only the chain's: a day outside them all is one no exception covers.
    for (const auto& [uid, calendar] : plan.calendars)
        for (const CalendarException& exception : calendar.exceptions)
            if (exception.to >= common::startOfDay(exception.from))
                reached_.emplace_back(common::startOfDay(exception.from), exception.to);
    // Sorting by start serves both the joining below and the binary search in works and hours.
    std::sort(reached_.begin(), reached_.end());
    std::vector<std::pair<common::DateTime, common::DateTime>> joined;
    // The searches look at one span only, so spans must not overlap. The larger end is kept
    // because a span may lie inside the one before: days 1 to 10 and 3 to 5 join to 1 to 10, not 1
    // to 5.
    for (const auto& span : reached_)
        if (!joined.empty() && span.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    reached_ = std::move(joined);
}

bool WorkingDays::works(common::DateTime day) const
{
    // The last span that begins at or before the day reaches it, if any does.
    auto after = std::upper_bound(reached_.begin(), reached_.end(), day,
                                  [](common::DateTime when, const auto& span) { return when < span.first; });
    // Being inside a span only means that an exception may cover the day. A recurring rule leaves
    // gaps, and the span may come from a calendar outside the chain, so dayWorks decides.
    if (after != reached_.begin() && day <= std::prev(after)->second) {
        const auto ymd = common::dayOf(day);
        return dayWorks(plan_, calendarUid_, static_cast<int>(ymd.year()),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())));
    }
    return weekdays_[static_cast<std::size_t>(common::weekdayOf(day))];
}

const std::vector<std::pair<int, int>>& WorkingDays::hours(common::DateTime day) const
{
    // The result is a reference, so an empty answer needs an object that outlives the call. The
    // other answers refer to this object or to the plan's exceptions and last no longer than
    // those.
    static const std::vector<std::pair<int, int>> none;
    const auto& ownHours = weekdayHours_[static_cast<std::size_t>(common::weekdayOf(day))];
    auto after = std::upper_bound(reached_.begin(), reached_.end(), day,
                                  [](common::DateTime when, const auto& span) { return when < span.first; });
    if (after == reached_.begin() || day > std::prev(after)->second) return ownHours;
    // The calendar's own exceptions win over those of its base calendars, a later one over an
    // earlier one, as dayWorks answers.
    const CalendarException* covering = nullptr;
    eachOfChain(plan_, calendarUid_, [&](const CalendarData& calendar) {
        for (auto rule = calendar.exceptions.rbegin(); rule != calendar.exceptions.rend(); ++rule)
            if (exceptionCovers(*rule, day)) {
                covering = &*rule;
                return false;
            }
        return true;
    });
    // A working exception without times borrows the weekday's. On a Sunday that is normally off
    // there are none to borrow, so the standard day stands in.
    if (!covering) return ownHours;
    if (!covering->working) return none;
    if (!covering->hours.empty()) return covering->hours;
    return ownHours.empty() ? standardDay_ : ownHours;
}

std::string dayOffName(const PlanData& plan, long calendarUid, int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return {};
    const common::DateTime date =
        common::makeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::set<long> seen;
    for (const CalendarData* calendar = calendarOf(plan, calendarUid);
         calendar && seen.insert(calendar->uid).second; calendar = calendarOf(plan, calendar->baseUid)) {
        // The first covering exception settles the answer: one that makes the day work gives an
        // empty name, even if a base calendar names a holiday on that date.
        for (auto rule = calendar->exceptions.rbegin(); rule != calendar->exceptions.rend(); ++rule)
            if (exceptionCovers(*rule, date)) return rule->working ? std::string() : rule->name;
    }
    return {};
}

std::vector<CalendarException> chainExceptions(const PlanData& plan, long calendarUid)
{
    std::vector<const CalendarData*> chain;
    eachOfChain(plan, calendarUid, [&](const CalendarData& calendar) {
        // eachOfChain may come round to a calendar again when the chain loops: with three
        // calendars in the plan and two based on each other, its third step is the first calendar
        // once more. Stopping here keeps exceptions from being listed twice.
        if (std::find(chain.begin(), chain.end(), &calendar) != chain.end()) return false;
        chain.push_back(&calendar);
        return true;
    });
    std::vector<CalendarException> exceptions;
    for (auto calendar = chain.rbegin(); calendar != chain.rend(); ++calendar)
        exceptions.insert(exceptions.end(), (*calendar)->exceptions.begin(), (*calendar)->exceptions.end());
    return exceptions;
}

} // namespace platform::planfile
