// The value forms of plan files and the duration texts the application shows.
#include "platform/planfile/mspdireader.h"
#include "platform/planfile/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

using namespace platform::planfile;

TEST(PlanUnits, DurationsReadAsMinutes)
{
    const std::pair<const char*, double> cases[] = {
        {"PT8H0M0S", 480},  {"PT0H30M0S", 30},      {"PT1H0M30S", 60.5},
        {"-PT1H0M0S", -60}, {"P1DT2H", 1440 + 120}, {"PT112H30M0S", 6750},
    };
    for (const auto& [text, minutes] : cases)
        EXPECT_DOUBLE_EQ(parseDuration(text).value(), minutes) << text;
    for (const char* bad : {"", "8H", "PT", "PTxH", "P1H"})
        EXPECT_FALSE(parseDuration(bad).has_value()) << bad;
    EXPECT_EQ(durationText(510), "PT8H30M0S");
}

// A duration's numbers read exactly as the library reads each one, bit for bit: whole numbers up to
// and past the digits a double holds exactly, leading zeros, fractions, in each unit.
TEST(PlanUnits, DurationNumbersReadAsTheLibraryReadsThem)
{
    const char* numbers[] = {"0",
                             "7",
                             "0008",
                             "123456789012345",
                             "999999999999999",
                             "1234567890123456",
                             "9007199254740993",
                             "12345678901234567890",
                             "0.5",
                             "1.",
                             ".25",
                             "3.14159265358979323846"};
    struct Unit {
        const char* before;
        char unit;
        double scale;
    };
    const Unit units[] = {{"PT", 'H', 60},   {"PT", 'M', 1},    {"PT", 'S', 1.0 / 60}, {"P", 'D', 1440},
                          {"P", 'W', 10080}, {"P", 'M', 43200}, {"P", 'Y', 525600}};
    for (const char* number : numbers)
        for (const auto& [before, unit, scale] : units) {
            const std::string text = before + std::string(number) + unit;
            const double read = std::strtod(number, nullptr);
            const double expected = unit == 'S' ? read / 60 : read * scale;
            EXPECT_EQ(parseDuration(text).value(), expected) << text;
        }
}

// A plan's number elements read as strtod reads them, bit for bit, with the same answer for a text
// with no number: whole numbers up to and past the digits a double holds exactly, signs, zeros,
// and the texts a number goes on in (a fraction, an exponent, a hexadecimal number, a blank ahead).
TEST(PlanUnits, NumberElementsReadAsStrtodReadsThem)
{
    const char* texts[] = {"0",
                           "-0",
                           "+0",
                           "7",
                           "-12",
                           "+3",
                           "000123",
                           "999999999999999",
                           "-999999999999999",
                           "1234567890123456",
                           "9007199254740993",
                           "2147483648",
                           "4294967296",
                           "1.5",
                           "2.",
                           "-.5",
                           "1e3",
                           "1E-2",
                           "7e",
                           "0x1A",
                           "0X10",
                           " 42",
                           "\t5",
                           "12abc",
                           "5 ",
                           "",
                           "-",
                           "+",
                           "abc",
                           "nan",
                           "inf",
                           "1e400",
                           "12,5",
                           "3/4"};
    for (const char* text : texts) {
        const double expected = std::strtod(text, nullptr);
        const double read = numberText(text);
        const double shown = std::isfinite(expected) ? expected : 0;
        EXPECT_EQ(std::memcmp(&read, &shown, sizeof read), 0) << '"' << text << "\": " << read;
        const std::optional<long> whole = wholeNumberText(text);
        char* end = nullptr;
        const double number = std::strtod(text, &end);
        if (end == text || !std::isfinite(number) || std::fabs(std::round(number)) > 9e18)
            EXPECT_FALSE(whole.has_value()) << '"' << text << '"';
        else
            EXPECT_EQ(whole, static_cast<long>(std::round(number))) << '"' << text << '"';
    }
}

// A plan's numbers read as strtod reads them, bit for bit and to the same end: whole numbers up to
// and past the digits a double holds exactly, signs, minus zero, and every text that is more than
// digits alone.
TEST(PlanUnits, LeadingNumbersReadAsTheLibraryReadsThem)
{
    const char* texts[] = {"0",
                           "-0",
                           "7",
                           "-3",
                           "0008",
                           "500",
                           "123456789012345",
                           "-999999999999999",
                           "1234567890123456",
                           "9007199254740993",
                           "12345678901234567890",
                           "",
                           "-",
                           "+5",
                           " 12",
                           "12 ",
                           "12abc",
                           "1.5",
                           "1.",
                           ".25",
                           "1e3",
                           "1e",
                           "0x1A",
                           "0x",
                           "inf",
                           "-nan",
                           "1e999",
                           "--1",
                           "5-",
                           "00000000000000001"};
    for (const char* text : texts) {
        char* libraryEnd = nullptr;
        const double library = std::strtod(text, &libraryEnd);
        const char* end = nullptr;
        const double read = leadingNumber(text, &end);
        EXPECT_EQ(end, libraryEnd) << '"' << text << '"';
        EXPECT_EQ(std::memcmp(&read, &library, sizeof read), 0) << '"' << text << '"';
    }
}

TEST(PlanUnits, IsoDates)
{
    EXPECT_EQ(parseIsoDate("2025-03-04T17:30:00").value(), common::makeDate(2025, 3, 4, 17, 30));
    EXPECT_EQ(parseIsoDate("2025-03-04").value(), common::makeDate(2025, 3, 4));
    for (const char* bad : {"", "NA", "2025-02-30T08:00:00", "2025-13-01T00:00:00", "03/04/2025"})
        EXPECT_FALSE(parseIsoDate(bad).has_value()) << bad;
    EXPECT_EQ(isoDateText(common::makeDate(2025, 3, 4, 8, 5)), "2025-03-04T08:05:00");
}

TEST(PlanUnits, DurationTextsInEveryUnit)
{
    UnitLengths lengths; // 480 minutes a day, 2400 a week, 20 days a month
    struct Case {
        double minutes;
        long unit;
        const char* text;
    };
    const Case cases[] = {
        {960, 7, "2 days"},  {480, 7, "1 day"},     {720, 7, "1.5 days"}, {90, 5, "1.5 hrs"},
        {60, 5, "1 hr"},     {45, 3, "45 mins"},    {1, 3, "1 min"},      {2400, 9, "1 wk"},
        {4800, 9, "2 wks"},  {9600, 11, "1 mon"},   {2880, 8, "2 edays"}, {1440, 8, "1 eday"},
        {480, 39, "1 day?"}, {160, 7, "0.33 days"}, {0, 7, "0 days"},     {10080, 10, "1 ewk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDuration(c.minutes, c.unit, lengths), c.text) << c.minutes << " in " << c.unit;
    // Another length of day changes what a day is.
    EXPECT_EQ(formatDuration(900, 7, UnitLengths{450, 2250, 20}), "2 days");
}
