/*
 * Checks how dates are written, read and counted, with makeDate building the values to compare
 * against. formatDate replaces the tokens of a pattern and leaves other letters alone; parseDate
 * gives an empty result for a text that is no valid date, so its result is tested before it is
 * used. The day helpers work on calendar days and not on spans of 24 hours.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

using common::DateOrder;
using common::makeDate;

TEST(Dates, FormatsOfTheChart)
{
    // Month and minute have one digit, so "m" and "mm", or "n" and "nn", give different texts.
    auto leap = makeDate(2024, 2, 29, 14, 7);
    // The longer token is taken first: "mmm" is "mm" and then "m", which gives "02" and "2".
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {{"mm/dd/yyyy", "02/29/2024"},
                 {"dd/mm/yyyy", "29/02/2024"},
                 {"yyyy/mm/dd", "2024/02/29"},
                 {"m/d", "2/29"},
                 {"d/m", "29/2"},
                 {"hh", "14"},
                 {"nn", "07"},
                 {"h", "14"},
                 // Tokens in capitals, a lone or a third "y", letters no token starts with, a token
                 // cut short at the end, and a minute after an hour.
                 {"DD.MM.YYYY", "29.02.2024"},
                 {"Yyy", "24y"},
                 {"yyyyy", "2024y"},
                 {"y", "y"},
                 {"Week of d mmm", "Week of 29 022"},
                 {"mmmm", "0202"},
                 {"dddd", "2929"},
                 {"hhn", "147"},
                 {"n", "7"},
                 {"H:NN", "14:07"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(common::formatDate(leap, c.format), c.text) << c.format;
}

TEST(Dates, ParsingInEachOrder)
{
    // The order decides only when the year stands last: "03/04/2025" is 4 March or 3 April, but
    // "2025/03/04" is 4 March in both orders.
    struct Case {
        const char* text;
        DateOrder order;
        int y;
        unsigned m, d;
        int hour, minute;
    } cases[] = {
        {"03/04/2025", DateOrder::MonthDayYear, 2025, 3, 4, 0, 0},
        {"03/04/2025", DateOrder::DayMonthYear, 2025, 4, 3, 0, 0},
        {"2025/03/04", DateOrder::MonthDayYear, 2025, 3, 4, 0, 0},
        {"2025/03/04", DateOrder::DayMonthYear, 2025, 3, 4, 0, 0},
        {"1/1/1980", DateOrder::MonthDayYear, 1980, 1, 1, 0, 0},
        {"2/29/2024 8:30 PM", DateOrder::MonthDayYear, 2024, 2, 29, 20, 30},
        {"2025-03-01T08:00:00", DateOrder::MonthDayYear, 2025, 3, 1, 8, 0},
        {"12/31/99", DateOrder::MonthDayYear, 1999, 12, 31, 0, 0},
    };
    for (const auto& c : cases) {
        auto parsed = common::parseDate(c.text, c.order);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, makeDate(c.y, c.m, c.d, c.hour, c.minute)) << c.text;
    }
}

TEST(Dates, TextsThatAreNotDatesAreRefused)
{
    // No order is passed, and "13/1/2024" is refused because the default takes the month first.
    for (const char* text : {"", "NA", "2/30/2023", "13/1/2024", "1/2", "1/2/2024x", "1-2/2024", "25:00"})
        EXPECT_FALSE(common::parseDate(text)) << text;
    EXPECT_TRUE(common::parseDate("2/29/2024"));
    EXPECT_FALSE(common::parseDate("2/29/2023"));
}

TEST(Dates, WholeDaysCountMidnightsCrossed)
{
    // Only 26 hours apart, but two midnights lie between them because 2024 has a 29 February.
    EXPECT_EQ(common::daysBetween(makeDate(2024, 2, 28, 23, 0), makeDate(2024, 3, 1, 1, 0)), 2);
    EXPECT_EQ(common::daysBetween(makeDate(2024, 3, 1, 1, 0), makeDate(2024, 3, 1, 23, 0)), 0);
    EXPECT_EQ(common::daysBetween(makeDate(2025, 1, 10), makeDate(2025, 1, 1)), -9);
    EXPECT_EQ(common::addDays(makeDate(2024, 2, 28), 1), makeDate(2024, 2, 29));
    // Tuesday being 3 means that the count starts with Sunday as 1.
    EXPECT_EQ(common::weekdayOf(makeDate(2026, 12, 15)), 3); // a Tuesday
}
