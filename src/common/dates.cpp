/*
 * Builds local date-times from calendar parts, takes them apart again, and converts them to and
 * from text. A DateTime is a count of minutes, so the parts come from rounding down to the day and
 * looking at what is left over. Writing walks a format string token by token; reading moves one
 * cursor through the text, checks the parts and hands them to makeDate. Failed reads give an empty
 * optional, and the functions keep no state between calls.
 */
#include "common/dates.h"

#include <array>
#include <cctype>
#include <vector>

namespace common {

using namespace std::chrono;

// Does no checking itself: hours and minutes are added as durations, so hour 24 gives midnight of
// the next day. parseDate checks its parts before calling.
DateTime makeDate(int year, unsigned month, unsigned day, int hour, int minute)
{
    local_days d{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return DateTime{d.time_since_epoch()} + hours{hour} + minutes{minute};
}

year_month_day dayOf(DateTime when)
{
    // floor rounds towards the earlier day, also before 1970, where a plain cast would round
    // towards the later one; the remainder that hourOf and minuteOf use is therefore 0 to 1439.
    return year_month_day{floor<days>(when)};
}

int hourOf(DateTime when)
{
    return static_cast<int>((when - floor<days>(when)).count() / 60);
}

int minuteOf(DateTime when)
{
    return static_cast<int>((when - floor<days>(when)).count() % 60);
}

int weekdayOf(DateTime when)
{
    // c_encoding counts Sunday as 0, hence the added 1.
    return static_cast<int>(weekday{floor<days>(when)}.c_encoding()) + 1;
}

namespace {

void appendNumber(std::string& out, long value, int width)
{
    if (value >= 0 && value < 100000) {
        // Dates are written by the thousand: the digits go straight into the text.
        char digits[8];
        // The digits are gathered lowest first, five at most below 100000, and written out
        // backwards after the zeros: 7 at width 2 gives "07". A number wider than the width is not
        // cut.
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int pad = count; pad < width; ++pad)
            out += '0';
        while (count > 0)
            out += digits[--count];
        return;
    }
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width)
        digits.insert(digits.begin(), '0');
    out += digits;
}

// The caller keeps `at` within the text's size; beyond it the unsigned subtraction would wrap and
// the length check would pass.
bool startsWith(std::string_view text, size_t at, std::string_view token)
{
    if (text.size() - at < token.size()) return false;
    // The tokens are lower-case letters: only their capitals read as them.
    for (size_t i = 0; i < token.size(); ++i) {
        const char c = text[at + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != token[i]) return false;
    }
    return true;
}

// A token of one letter or two: its number as it is for one, in two digits for two; its length.
size_t appendToken(std::string& out, std::string_view format, size_t at, std::string_view twice, long value)
{
    const bool two = startsWith(format, at, twice);
    appendNumber(out, value, two ? 2 : 1);
    return two ? 2 : 1;
}

} // namespace

std::string formatDate(DateTime when, std::string_view format)
{
    auto ymd = dayOf(when);
    const long y = static_cast<int>(ymd.year());
    const long m = static_cast<unsigned>(ymd.month());
    const long d = static_cast<unsigned>(ymd.day());
    std::string out;
    // Each token starts with a letter of its own: the byte at hand says which token can stand there.
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        switch (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) {
        case 'y':
            // The longer token is tried first, or "yyyy" would be read as "yy" twice. A single y
            // is no token and is copied in its own case.
            if (startsWith(format, i, "yyyy")) {
                appendNumber(out, y, 4);
                i += 4;
            } else if (startsWith(format, i, "yy")) {
                appendNumber(out, y % 100, 2);
                i += 2;
            } else {
                out += c;
                i += 1;
            }
            break;
        case 'm':
            // m is the month wherever it stands, even after an hour; minutes are written with n.
            i += appendToken(out, format, i, "mm", m);
            break;
        case 'd':
            i += appendToken(out, format, i, "dd", d);
            break;
        case 'h':
            i += appendToken(out, format, i, "hh", hourOf(when));
            break;
        case 'n':
            i += appendToken(out, format, i, "nn", minuteOf(when));
            break;
        default:
            out += c;
            i += 1;
        }
    }
    return out;
}

DateOrder dateOrderOf(std::string_view format)
{
    if (!format.empty() && (format[0] == 'd' || format[0] == 'D')) return DateOrder::DayMonthYear;
    if (!format.empty() && (format[0] == 'y' || format[0] == 'Y')) return DateOrder::YearMonthDay;
    return DateOrder::MonthDayYear;
}

namespace {

struct Reader {
    std::string_view text;
    size_t at = 0;
    void blanks()
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    bool number(long& value, int& digits)
    {
        value = 0;
        digits = 0;
        // Stopping at nine digits keeps the value from overflowing. A tenth digit stays unread and
        // fails the check of whatever should follow.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 9) {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        return digits > 0;
    }
    bool done() const { return at >= text.size(); }
};

bool validDay(long y, long m, long d)
{
    // The ranges are checked before the casts to narrower types; ok() then rejects days the month
    // lacks, such as 30 February.
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    return year_month_day{year{static_cast<int>(y)}, month{static_cast<unsigned>(m)},
                          day{static_cast<unsigned>(d)}}
        .ok();
}

} // namespace

std::optional<DateTime> parseDate(std::string_view text, DateOrder order)
{
    Reader r{text};
    r.blanks();
    std::array<long, 3> part{};
    std::array<int, 3> width{};
    char separator = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (r.done()) return std::nullopt;
            char c = r.text[r.at];
            if (c != '/' && c != '-' && c != '.') return std::nullopt;
            // Both separators must be the same, so "1/2-2025" is refused.
            if (separator && c != separator) return std::nullopt;
            separator = c;
            ++r.at;
        }
        if (!r.number(part[i], width[i])) return std::nullopt;
    }
    long y, m, d;
    // A four-digit first part outranks the order asked for: "2025-03-01" reads as 1 March under
    // any of them.
    if (width[0] == 4 || order == DateOrder::YearMonthDay) {
        y = part[0], m = part[1], d = part[2];
    } else if (order == DateOrder::DayMonthYear) {
        d = part[0], m = part[1], y = part[2];
    } else {
        m = part[0], d = part[1], y = part[2];
    }
    // 29 becomes 2029 and 30 becomes 1930.
    if (width[0] != 4 && width[2] <= 2)
        y += (y < 30) ? 2000 : 1900; // two-digit years, as the system's short dates had them
    if (!validDay(y, m, d)) return std::nullopt;
    long hour = 0, minute = 0, second = 0;
    if (!r.done() && (r.text[r.at] == 'T' || r.text[r.at] == ' ')) {
        ++r.at;
        r.blanks();
        // A date followed by only "T" or blanks counts as having no time and gives midnight.
        if (!r.done()) {
            int digits = 0;
            if (!r.number(hour, digits) || r.done() || r.text[r.at] != ':') return std::nullopt;
            ++r.at;
            if (!r.number(minute, digits)) return std::nullopt;
            if (!r.done() && r.text[r.at] == ':') {
                ++r.at;
                if (!r.number(second, digits)) return std::nullopt;
            }
            r.blanks();
            if (startsWith(r.text, r.at, "pm")) {
                // "8:00 PM" becomes 20 and "12:30 PM" stays 12; below, "12:30 AM" becomes 0.
                if (hour < 12) hour += 12;
                r.at += 2;
            } else if (startsWith(r.text, r.at, "am")) {
                if (hour == 12) hour = 0;
                r.at += 2;
            }
        }
    }
    r.blanks();
    // Anything left unread refuses the whole text. Seconds are checked, then dropped, as a
    // DateTime holds minutes. Hour 24 is let through, so "24:00" becomes the next day's midnight.
    if (!r.done() || hour > 24 || minute > 59 || second > 59) return std::nullopt;
    return makeDate(static_cast<int>(y), static_cast<unsigned>(m), static_cast<unsigned>(d),
                    static_cast<int>(hour), static_cast<int>(minute));
}

long daysBetween(DateTime from, DateTime to)
{
    // Both ends are rounded down first, so 23:59 to 00:01 the next day counts as 1; the result is
    // negative when `to` lies on an earlier day.
    return static_cast<long>((floor<days>(to) - floor<days>(from)).count());
}

DateTime addDays(DateTime when, long count)
{
    // The time of day is kept, since a day here is always 1440 minutes.
    return when + days{count};
}

DateTime addMinutes(DateTime when, long count)
{
    return when + minutes{count};
}

DateTime startOfDay(DateTime when)
{
    return floor<days>(when);
}

} // namespace common
