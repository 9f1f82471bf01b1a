// A value set's values by period: written in any order, they answer as an ordered map of the same
// writes does (each period once, its last value, in date order).
#include "platform/drayline/periodvalues.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace drayline_test {
namespace {

using common::DateTime;
using common::makeDate;
using platform::drayline::PeriodValues;

// Counts whole weeks from 3 March 2025. n may be negative: week(-1) is 24 February 2025.
DateTime week(int n)
{
    return makeDate(2025, 3, 3) + std::chrono::days{7 * n};
}

TEST(PeriodValuesTest, WritesInAnyOrderAnswerAsAnOrderedMapOfThem)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> writes; // week, value
    };
    // Each list is applied from left to right. The third, for example, must end as week 0 with 5
    // and week 3 with 7: the -1 written in between is replaced too.
    const Case cases[] = {
        {"in order", {{0, 1}, {1, 2}, {2, 3}, {5, 4}}},
        {"backwards", {{9, 1}, {7, 2}, {4, 3}, {0, 4}}},
        {"a period written again keeps its last value", {{0, 1}, {3, 2}, {0, 5}, {3, -1}, {3, 7}}},
        {"between those held", {{0, 1}, {10, 2}, {5, 3}, {2, 4}, {7, 5}, {5, 6}}},
        {"the first written again last", {{4, 1}, {5, 2}, {6, 3}, {4, 0}}},
        {"one period", {{2, 8}}},
    };
    for (const Case& c : cases) {
        std::map<DateTime, double> expected;
        PeriodValues values;
        for (const auto& [n, value] : c.writes) {
            expected[week(n)] = value;
            values[week(n)] = value;
        }
        const std::vector<std::pair<DateTime, double>> held(values.begin(), values.end()),
            wanted(expected.begin(), expected.end());
        EXPECT_EQ(held, wanted) << c.what;
        EXPECT_EQ(values.size(), expected.size()) << c.what;
        // Reading the last entry is valid because every case writes at least one period.
        EXPECT_EQ(values.rbegin()->first, expected.rbegin()->first) << c.what;
        // The writes lie in weeks 0 to 10, so this range also asks for a period before the first,
        // one after the last and the gaps between.
        for (int n = -1; n <= 11; ++n) {
            const auto found = values.find(week(n));
            const auto there = expected.find(week(n));
            // This has to be an ASSERT: if the two disagreed, the lines below could read through
            // an end iterator.
            ASSERT_EQ(found == values.end(), there == expected.end()) << c.what << ", week " << n;
            if (there != expected.end()) {
                EXPECT_EQ(found->second, there->second) << c.what << ", week " << n;
            }
        }
    }
}

TEST(PeriodValuesTest, AnUnwrittenPeriodAskedByIndexIsMadeZeroAndClearingEmpties)
{
    PeriodValues values{{week(3), 2.5}, {week(1), 1.5}};
    EXPECT_EQ(values.begin()->first, week(1));
    // Asking by index inserts week 2, which is why the size below is 3 and not 2.
    EXPECT_EQ(values[week(2)], 0);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(values, (PeriodValues{{week(1), 1.5}, {week(2), 0}, {week(3), 2.5}}));
    // A period holding zero is not equal to a period that is absent.
    EXPECT_FALSE(values == (PeriodValues{{week(1), 1.5}, {week(3), 2.5}}));
    values.clear();
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(values.find(week(1)), values.end());
}

} // namespace
} // namespace drayline_test
