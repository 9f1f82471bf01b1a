/*
 * Converts between the texts of a plan file and numbers or dates, in both directions. The parsers
 * walk a text with a shared position that readNumber and expect advance, and return nullopt as
 * soon as a required part is missing. Durations are held in minutes and may be negative. Both
 * number readers take a quick path for short whole numbers and leave the rest to strtod. For
 * display, formatDuration divides minutes by the length of a unit and has shortNumber write the
 * figure.
 */
#include "platform/planfile/units.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform::planfile {

namespace {

// Reads a run of digits; false when there is none.
bool readNumber(std::string_view text, size_t& pos, int digits, int& out)
{
    int value = 0;
    size_t start = pos;
    while (pos < text.size() && pos - start < static_cast<size_t>(digits) && text[pos] >= '0' &&
           text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    // The count must be met exactly, so "8:00" fails where two digits are wanted. The result is
    // written only on success, while the position may already have moved.
    if (pos - start != static_cast<size_t>(digits)) return false;
    out = value;
    return true;
}

// Steps past the character only when it is there, so a caller can also use it to test for an
// optional part.
bool expect(std::string_view text, size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

double leadingNumber(const char* text, const char** end)
{
    // Nearly every number of a plan is a whole one standing alone ("500", "-3"): up to 15 digits are
    // exact in a double, so adding them up gives what strtod gives. Anything else (blanks, a sign
    // of +, a fraction, an exponent, hex, text after the digits) is strtod's.
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    std::uint64_t whole = 0;
    const char* const digits = at;
    // Stopping at 16 digits keeps the sum from overflowing and is still enough to show that the
    // text exceeds the 15 digits allowed below.
    while (*at >= '0' && *at <= '9' && at - digits < 16)
        whole = whole * 10 + static_cast<std::uint64_t>(*at++ - '0');
    if (at != digits && at - digits <= 15 && *at == 0) {
        *end = at;
        const double value = static_cast<double>(whole);
        // The sign is applied to the double, not the integer, so "-0" gives negative zero just as
        // strtod does.
        return negative ? -value : value;
    }
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    *end = stop;
    return value;
}

std::optional<common::DateTime> parseIsoDate(std::string_view text)
{
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readNumber(text, pos, 4, year) || !expect(text, pos, '-') || !readNumber(text, pos, 2, month) ||
        !expect(text, pos, '-') || !readNumber(text, pos, 2, day))
        return std::nullopt;
    // The time is optional, and a date alone means midnight. Once the T is there, hour and minute
    // are required.
    if (expect(text, pos, 'T')) {
        if (!readNumber(text, pos, 2, hour) || !expect(text, pos, ':') || !readNumber(text, pos, 2, minute))
            return std::nullopt;
        // Seconds must be two digits when their colon is present, but they are not passed on:
        // 08:00:45 becomes 08:00.
        if (expect(text, pos, ':') && !readNumber(text, pos, 2, second)) return std::nullopt;
        // Fractions of seconds and zone marks do not change a plan's wall time.
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                    std::chrono::day(static_cast<unsigned>(day))};
    // The check above allows day 31 in every month; this one refuses dates such as 30 February.
    if (!ymd.ok()) return std::nullopt;
    return common::makeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day), hour, minute);
}

std::string isoDateText(common::DateTime when)
{
    auto ymd = common::dayOf(when);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:00", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), common::hourOf(when),
                  common::minuteOf(when));
    return buffer;
}

// "08:30:00" gives 8 * 60 + 30 = 510. Seconds are read for their form only and do not change the
// result.
std::optional<int> parseTimeOfDay(std::string_view text)
{
    size_t pos = 0;
    int hour = 0, minute = 0, second = 0;
    if (!readNumber(text, pos, 2, hour) || !expect(text, pos, ':') || !readNumber(text, pos, 2, minute))
        return std::nullopt;
    if (expect(text, pos, ':') && !readNumber(text, pos, 2, second)) return std::nullopt;
    // Hour 24 is let through so that "24:00:00" can stand for the end of a day, 1440.
    if (hour > 24 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

// Sums number and unit pairs into minutes: "P1DT2H" is 1440 + 120 = 1560. Days here are 24 hours
// long, not working days.
std::optional<double> parseDuration(std::string_view text)
{
    size_t pos = 0;
    bool negative = expect(text, pos, '-');
    if (!expect(text, pos, 'P')) return std::nullopt;
    double minutes = 0;
    bool inTime = false;
    bool any = false;
    while (pos < text.size()) {
        // The T changes what an M after it means: a minute instead of a month of 43200 minutes,
        // which is 30 days.
        if (text[pos] == 'T') {
            inTime = true;
            ++pos;
            continue;
        }
        size_t start = pos;
        while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '.'))
            ++pos;
        // Each unit needs a number before it and each number a unit after it, so "PTH" and "PT8"
        // are both refused.
        if (pos == start || pos >= text.size()) return std::nullopt;
        const std::string_view digits = text.substr(start, pos - start);
        double value = 0;
        // Whole numbers of up to 15 digits are exact as doubles, so summing their digits gives what
        // the library's reading gives, without a copy of the text for it: a plan holds a duration
        // or more a task.
        if (digits.size() <= 15 && digits.find('.') == std::string_view::npos) {
            long whole = 0;
            for (char digit : digits)
                whole = whole * 10 + (digit - '0');
            value = static_cast<double>(whole);
        } else {
            value = std::strtod(std::string(digits).c_str(), nullptr);
        }
        char unit = text[pos++];
        any = true;
        if (inTime && unit == 'H')
            minutes += value * 60;
        else if (inTime && unit == 'M')
            minutes += value;
        else if (inTime && unit == 'S')
            minutes += value / 60;
        else if (!inTime && unit == 'D')
            minutes += value * 1440;
        else if (!inTime && unit == 'W')
            minutes += value * 10080;
        else if (!inTime && unit == 'M')
            minutes += value * 43200;
        else if (!inTime && unit == 'Y')
            minutes += value * 525600;
        else
            return std::nullopt;
    }
    // Without a single number and unit, as in "P" or "PT", the text is no duration rather than a
    // zero one.
    if (!any || !std::isfinite(minutes)) return std::nullopt; // no duration of a plan is that long
    return negative ? -minutes : minutes;
}

std::string durationText(double minutes)
{
    bool negative = minutes < 0;
    // Rounds to whole seconds once, before splitting, so no part can come out as 60. 90.5 minutes
    // are 5430 seconds and give PT1H30M30S; the sign is written separately because the parts are
    // taken from the absolute value.
    long total = std::lround(std::fabs(minutes) * 60); // seconds
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%sPT%ldH%ldM%ldS", negative ? "-" : "", total / 3600,
                  (total / 60) % 60, total % 60);
    return buffer;
}

std::string shortNumber(double value)
{
    double rounded = std::round(value * 100) / 100;
    if (rounded == 0) rounded = 0; // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    std::string text = buffer;
    // The text always has two decimals, so the zeros stripped stop at the point at the latest:
    // "100.00" becomes "100." and then "100", never "1".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// With the default lengths, 960 minutes in code 7 read "2 days", and 2400 minutes in code 41 read
// "1 wk?", since 41 - 32 = 9 selects weeks.
std::string formatDuration(double minutes, long unitCode, const UnitLengths& lengths)
{
    bool estimated = unitCode >= 35 && unitCode <= 44;
    long code = estimated ? unitCode - 32 : unitCode;
    double length = lengths.minutesPerDay;
    const char* word = "day";
    bool elapsed = false;
    // Working units take their length from the plan's settings where these matter, while elapsed
    // ones use round-the-clock time: a day is 480 minutes by default but 1440 when elapsed.
    switch (code) {
    case 3:
        length = 1, word = "min";
        break;
    case 4:
        length = 1, word = "min", elapsed = true;
        break;
    case 5:
        length = 60, word = "hr";
        break;
    case 6:
        length = 60, word = "hr", elapsed = true;
        break;
    case 7:
        length = lengths.minutesPerDay, word = "day";
        break;
    case 8:
        length = 1440, word = "day", elapsed = true;
        break;
    case 9:
        length = lengths.minutesPerWeek, word = "wk";
        break;
    case 10:
        length = 10080, word = "wk", elapsed = true;
        break;
    case 11:
        length = lengths.minutesPerDay * lengths.daysPerMonth, word = "mon";
        break;
    case 12:
        length = 43200, word = "mon", elapsed = true;
        break;
    default:
        break; // any other code (percent, "no unit") reads in days
    }
    // Plan settings of zero or less would break the division, so such a length falls back to 480
    // minutes.
    if (length <= 0) length = 480;
    double number = minutes / length;
    std::string text = shortNumber(number);
    std::string unit = std::string(elapsed ? "e" : "") + word;
    // Compares at the two decimals shown, so a value printed as 1 also reads as singular: 0.999
    // gives "1 day". The absolute value makes -1 singular too.
    if (std::round(std::fabs(number) * 100) != 100) unit += "s";
    return text + " " + unit + (estimated ? "?" : "");
}

} // namespace platform::planfile
